// Triangle records, most of a plot's surface: growable batches of triangles
// with one colour and one element side per triangle (soil faces, structure
// surfaces, force diagrams), the contour variant that carries one texture
// value per vertex for a one-dimensional colour map, and single triangles and
// quadrilaterals (selected faces, area texts).
//
// A batch keeps its vertices, normals and colours in arrays that renderers
// hand to OpenGL as they are; a batch whose triangles share one normal keeps
// no per-vertex normals at all. For picking it answers one dummy record per
// triangle, made on first request and kept until the batch goes.
//
// Array access is checked against the arrays' allocated length, which for the
// per-triangle arrays is the capacity, not the count: between count and
// capacity the getters answer the zero value of an unfilled slot.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/Enum.h"
#include "visualization/core/GlobalVisualizationDefinitions.h"
#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotRecArrays.h"

namespace qvx {

class TPoly;
class TTriDummyPlotRecs;

class TPlotRecTris : public TPlotRec {
public:
  // Alpha of every vertex of a transparent batch.
  static constexpr std::uint8_t kTransparentAlpha = 89;

  // Capacity 100, no side, depth sensitive and depth leading.
  TPlotRecTris(bool AIsTransparent, bool ATwoSided, bool AOneNormal);
  ~TPlotRecTris() override;

  std::string ClassName() const override { return "TPlotRecTris"; }
  bool IsTwoSided() const override { return FIsTwoSided; }
  // One picking colour per triangle.
  int GetNrSubItems() const override { return FBatch.Count(); }
  // The dummy record of triangle Index, made on the first request (without
  // side beyond the count); ERangeError outside the capacity.
  TPlotRec* GetSubItem(int Index) override;

  // Resizes the arrays to ACapacity triangles, keeping the stored ones.
  // EListError "List capacity out of bounds" below the count.
  virtual void SetCapacity(std::int32_t ACapacity);
  // The capacity becomes the count, for a batch of at least the first
  // capacity (100) triangles; smaller ones keep theirs.
  void ReleaseSpareRoom() override;

  // Stores the corners as P3, P2, P1 (vertex 0 is P3) and, unless OneNormal,
  // the unit normal of P1, P2, P3 on all three; the colour as given (no RGB
  // resolution). A full batch grows first.
  void AddTri(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, TColor AColor,
              T3DElemSide* AElemSide);
  // The corners and (unless OneNormal) the vertex normals in the given order.
  void AddNormaledTri(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, const TQvxPointRec& N1,
                      const TQvxPointRec& N2, const TQvxPointRec& N3, TColor AColor, T3DElemSide* AElemSide);
  // The triangles P1, P2, P3 and P3, P4, P1.
  void AddQuad(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, const TQvxPointRec& P4,
               TColor AColor, T3DElemSide* AElemSide);
  // Makes ACount more triangles, to be written by CopyTrisFrom, and answers the
  // first of them; a batch without room grows to exactly what it then holds.
  // Several sources may then be copied in at once, each into its own triangles.
  std::int32_t ExtendTris(std::int32_t ACount);
  // Room for ASource's triangles, made ready for them: copies of several
  // sources so extended may then run side by side.
  std::int32_t ExtendTris(const TPlotRecTris& ASource);
  // Writes the triangles of ASource as it stores them (vertices, normals,
  // colours, sides) into the triangles from AFirst on, which ExtendTris made.
  // Contour batches carry values instead of colours: EInvalidOperation when
  // either batch is one.
  void CopyTrisFrom(const TPlotRecTris& ASource, std::int32_t AFirst);
  // ExtendTris and CopyTrisFrom in one (nothing changes for a contour batch).
  void AppendTris(const TPlotRecTris& ASource);

  // x, y, z of the three vertices of each triangle (at least Capacity triangles;
  // Count filled); ERangeError for a batch of capacity 0.
  const float* GetVectorPointer() const;
  // One normal per vertex, laid out as the vertices; null under OneNormal,
  // which keeps none (ERangeError for a batch of capacity 0 otherwise).
  const float* GetNormalPointer() const;
  // RGBA per vertex of the Count triangles, rebuilt on every call: alpha 89
  // for a transparent batch, 255 for an opaque one. ERangeError when empty.
  const std::uint8_t* GetColourPointer();
  // The same bytes of triangles AFirst .. AFirst + ACount - 1 into ATarget (12 bytes a triangle), for a
  // batch drawn in parts; ERangeError beyond the count.
  void FillColours(std::int32_t AFirst, std::int32_t ACount, std::uint8_t* ATarget) const;
  // 0, 1, 2, ... one per vertex of the Count triangles, rebuilt on every call.
  // ERangeError when empty.
  const std::uint32_t* GetIndexPointer();

  float GetVectorValueAt(std::int32_t Index) const;
  // With OneNormal, component Index mod 3 of the shared normal.
  float GetNormalValueAt(std::int32_t Index) const;
  TColor GetColorAt(std::int32_t Index) const;
  // AVisit(first, end, colour, side) for each stretch of triangles [first, end)
  // that share a colour and side, in order.
  template <class TVisit>
  void ForEachColourAndSide(TVisit&& AVisit) const {
    FBatch.ForEachStretch(AVisit);
  }
  T3DElemSide* GetElementSide(std::int32_t Index) const;
  // The dummy record of triangle Index; null until made.
  TTriDummyPlotRecs* GetPlotRec(std::int32_t Index) const;

  std::int32_t Count() const { return FBatch.Count(); }
  std::int32_t Capacity() const { return FBatch.Capacity(); }
  bool TwoSided() const { return FIsTwoSided; }
  void SetTwoSided(bool AValue) { FIsTwoSided = AValue; }
  bool OneNormal() const { return FOneNormal; }
  // Switching the shared normal off gives the stored triangles zero normals;
  // switching it on drops their normals.
  void SetOneNormal(bool AValue);
  // The normal all triangles share under OneNormal (flat parts: cross sections, 2D models).
  const TQvxPointRec& Normal() const { return FNormal; }
  void SetNormal(const TQvxPointRec& AValue) { FNormal = AValue; }
  // Drawn with a polygon offset of that factor and units.
  bool UsePolygonOffset() const { return FUsePolygonOffset; }
  void SetUsePolygonOffset(bool AValue) { FUsePolygonOffset = AValue; }
  std::int32_t PolygonOffsetValue() const { return FPolygonOffsetValue; }
  void SetPolygonOffsetValue(std::int32_t AValue) { FPolygonOffsetValue = AValue; }

protected:
  // Every vertex; nothing for an empty batch.
  void DoExpandBoundingBox(TBox& ABoundingBox) const override;

  // Files a triangle with its vertices and vertex normals, in this order; a full batch grows first.
  void StoreTriangle(TColor AColor, T3DElemSide* AElemSide, const TQvxPointRec& V0, const TQvxPointRec& V1,
                     const TQvxPointRec& V2, const TQvxPointRec& N0, const TQvxPointRec& N1, const TQvxPointRec& N2);
  // The values of the stored triangles in an array of APerTriangle values per triangle.
  std::size_t Filled(std::int32_t APerTriangle) const { return FBatch.Filled(APerTriangle); }

private:
  bool FIsTwoSided = false;
  // Vertices, sides and colours.
  plot_rec_arrays::TBatchArrays<3> FBatch;
  // At least the capacity's normals, or none under OneNormal.
  plot_rec_arrays::TPodArray<float> FNormals;
  // The dummy records made so far, by triangle (picking asks for a few).
  std::unordered_map<std::int32_t, std::unique_ptr<TTriDummyPlotRecs>> FDummys;
  bool FOneNormal = false;
  TQvxPointRec FNormal;
  bool FUsePolygonOffset = false;
  std::int32_t FPolygonOffsetValue = 0;
};

// A batch contoured through a colour texture: one value per vertex, expected
// in 0..1 ((value - legend minimum) / (legend maximum - legend minimum)),
// and no colours.
class TPlotRecContourTris : public TPlotRecTris {
public:
  TPlotRecContourTris(bool AIsTransparent, bool ATwoSided, bool AOneNormal);
  std::string ClassName() const override { return "TPlotRecContourTris"; }
  void SetCapacity(std::int32_t ACapacity) override;

  // Corners as P3, P2, P1 with their values V3, V2, V1; unless OneNormal the
  // unit normal of P1, P2, P3 on all three.
  void AddTri(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, double V1, double V2, double V3,
              T3DElemSide* AElemSide);
  // Everything in the given order.
  void AddNormaledTri(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, const TQvxPointRec& N1,
                      const TQvxPointRec& N2, const TQvxPointRec& N3, double V1, double V2, double V3,
                      T3DElemSide* AElemSide);
  // The triangles P1, P2, P3 and P3, P4, P1 with their values.
  void AddQuad(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, const TQvxPointRec& P4,
               double V1, double V2, double V3, double V4, T3DElemSide* AElemSide);

  float GetValueAt(std::int32_t Index) const;
  // ERangeError for a batch of capacity 0.
  const float* GetValuesPointer() const;

  // Copies the map entry by entry.
  void SetContourMap(const TColorMap& AContourMap);
  const TColorMap& ContourMap() const { return FContourMap; }
  // AWidth entries resampled from the stored map (entry i is entry L·i div
  // AWidth of a map of length L). ERangeError for a width above 0 on an empty map.
  TColorMap GetContourMap(std::int32_t AWidth) const;

private:
  // The values of the vertices of the triangle added last.
  void PutValues(double A0, double A1, double A2);

  plot_rec_arrays::TPodArray<float> FValues;
  TColorMap FContourMap;
};

// One triangle of a batch as picking reports it: its side and description.
class TTriDummyPlotRecs : public TModelPlotRec {
public:
  TTriDummyPlotRecs(TPlotRecTris* AOwner, std::int32_t AIndex, T3DElemSide* AElementSide);
  std::string ClassName() const override { return "TTriDummyPlotRecs"; }

  // The three stored vertices of the triangle, in stored order.
  std::unique_ptr<TPoly> GetPoly() const;
  TPlotRecTris* Owner() const { return FOwner; }
  std::int32_t Index() const { return FIndex; }

protected:
  void DoExpandBoundingBox(TBox&) const override {}

private:
  TPlotRecTris* FOwner = nullptr;
  std::int32_t FIndex = 0;
};

// Whether an area text's triangle is drawn with its text or the text alone.
#define QVX_AREA_FORMAT(X) X(afArea) X(afTextOnly)
QVX_ENUM(TAreaFormat, std::uint8_t, QVX_AREA_FORMAT)
#undef QVX_AREA_FORMAT

// A single triangle with its own corners.
class TPlotRecTriangle : public TModelPlotRec {
public:
  // Line width 0, the colour resolved to RGB; not depth leading when it is
  // transparent on a plate or interface side.
  TPlotRecTriangle(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3, TColor AColor,
                   bool AIsTransparent, bool ATwoSided, T3DElemSide* AElemSide);
  std::string ClassName() const override { return "TPlotRecTriangle"; }

  // Two-sided exactly for phreatic-surface, model-surface, plate, interface,
  // geogrid and added-mass sides.
  void SetElemSide(T3DElemSide* Value) override;
  bool IsTwoSided() const override { return FIsTwoSided; }
  void AddPoints(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3);

  const TQvxPointRec& P1() const { return FP1; }
  const TQvxPointRec& P2() const { return FP2; }
  const TQvxPointRec& P3() const { return FP3; }
  bool TwoSided() const { return FIsTwoSided; }
  void SetTwoSided(bool AValue) { FIsTwoSided = AValue; }
  TMaterialInfoText MaterialInfoText() const { return FMaterialInfoText; }
  void SetMaterialInfoText(TMaterialInfoText AValue) { FMaterialInfoText = AValue; }
  TAreaFormat AreaFormat() const { return FAreaFormat; }
  void SetAreaFormat(TAreaFormat AValue) { FAreaFormat = AValue; }

protected:
  void DoExpandBoundingBox(TBox& ABoundingBox) const override;

private:
  TMaterialInfoText FMaterialInfoText = TMaterialInfoText::mitNone;
  TAreaFormat FAreaFormat = TAreaFormat::afArea;
  bool FIsTwoSided = false;
  TQvxPointRec FP1;
  TQvxPointRec FP2;
  TQvxPointRec FP3;
};

// A triangle that carries an area text.
class TPlotRecTriText : public TPlotRecTriangle {
public:
  using TPlotRecTriangle::TPlotRecTriangle;
  std::string ClassName() const override { return "TPlotRecTriText"; }
};

// A quadrilateral that carries an area text.
class TPlotRecQuadText : public TPlotRecTriangle {
public:
  TPlotRecQuadText(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3, const TQvxPointRec& AP4,
                   TColor AColor, bool AIsTransparent, bool ATwoSided, T3DElemSide* AElemSide);
  std::string ClassName() const override { return "TPlotRecQuadText"; }
  using TPlotRecTriangle::AddPoints;
  void AddPoints(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3, const TQvxPointRec& AP4);
  const TQvxPointRec& P4() const { return FP4; }

protected:
  // All four corners.
  void DoExpandBoundingBox(TBox& ABoundingBox) const override;

private:
  TQvxPointRec FP4;
};

// A triangle drawn by the selection renderer.
class TPlotRecTriangleSelected : public TPlotRecTriangle {
public:
  using TPlotRecTriangle::TPlotRecTriangle;
  std::string ClassName() const override { return "TPlotRecTriangleSelected"; }
};

}  // namespace qvx
