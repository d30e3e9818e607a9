// A batch of triangles whose corners index one array of vertices under one
// normal (the shading bands of a 2D view): triangles that meet at a place in
// one colour share the vertex there, so each vertex is x, y, z in single
// precision and each triangle three 32-bit vertex numbers; colours and
// element sides are kept as runs of consecutive triangles that share them.
// It draws and picks the pixels of the triangle batch it is made from; a pick
// hands out triangle i as that batch would (its side and its three corners).
//
// Parts made side by side (each from the triangles of one block of elements)
// are joined in order: Extend makes room for a part (and takes its runs),
// CopyFrom writes its vertices and corners, the copies of several parts
// running side by side.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotRecArrays.h"

namespace qvx {

class TPlotRecTris;
class TTriDummyPlotRecs;

namespace shared_vertices {
struct TVertexStore;
}

// Element sides made when they are asked for: a batch of many elements then
// keeps one key per element instead of a side each. The same key gives the
// same side every time.
class TElementSideSource {
public:
  virtual ~TElementSideSource() = default;
  // The key a side handed to the triangles stands for (nullptr for none).
  virtual const void* KeyOf(const T3DElemSide* ASide) const = 0;
  // The side of AKey, made on the first request.
  virtual T3DElemSide* SideOf(const void* AKey) = 0;
};

class TPlotRecIndexedTris : public TPlotRec {
public:
  // Alpha of every vertex of a transparent batch (as triangle batches).
  static constexpr std::uint8_t kTransparentAlpha = 89;

  // No triangles, no side, depth sensitive and depth leading.
  TPlotRecIndexedTris(bool AIsTransparent, bool ATwoSided);
  ~TPlotRecIndexedTris() override;
  std::string ClassName() const override { return "TPlotRecIndexedTris"; }
  bool IsTwoSided() const override { return FIsTwoSided; }
  // One picking colour per triangle.
  int GetNrSubItems() const override { return FCount; }
  // Triangle AIndex as picking reports it, made on the first request;
  // ERangeError outside the triangles.
  TPlotRec* GetSubItem(int AIndex) override;

  bool TwoSided() const { return FIsTwoSided; }
  void SetTwoSided(bool AValue) { FIsTwoSided = AValue; }
  // The normal of every triangle.
  const TQvxPointRec& Normal() const { return FNormal; }
  void SetNormal(const TQvxPointRec& AValue) { FNormal = AValue; }

  // From here on sides are kept as the keys of ASource and made by it when
  // asked for; only before the first triangle (EInvalidOperation after).
  void SetSideSource(std::shared_ptr<TElementSideSource> ASource);
  const std::shared_ptr<TElementSideSource>& SideSource() const { return FSideSource; }

  // Appends the Count triangles of ASource as it stores them (corners in
  // stored order, colours, sides), each corner at the vertex of its place and
  // colour, made when there is none yet. Contour batches (values instead of
  // colours) raise EInvalidOperation.
  void AddTris(const TPlotRecTris& ASource);
  // Room for AVertices vertices and ATriangles triangles in all (never less than there is).
  void Reserve(std::int32_t AVertices, std::int32_t ATriangles);
  // Room for APart after what there is, its runs taken: answers where the
  // part's first triangle and first vertex go.
  std::pair<std::int32_t, std::int32_t> Extend(const TPlotRecIndexedTris& APart);
  // Writes APart's vertices and corners into the room Extend made for it;
  // ERangeError beyond the counts.
  void CopyFrom(const TPlotRecIndexedTris& APart, std::int32_t AFirstTriangle, std::int32_t AFirstVertex);
  // No spare room beyond the triangles, vertices and runs.
  void FitToCount();

  std::int32_t Count() const { return FCount; }
  std::int32_t VertexCount() const;
  // x, y, z of each vertex (followed by those of line pieces drawn on them);
  // ERangeError when there is none.
  const float* GetVertexPointer() const;
  // The vertices, shared with line pieces drawn on them: once those have
  // vertices of their own, the triangles take no more (EInvalidOperation).
  const std::shared_ptr<shared_vertices::TVertexStore>& VertexStore() const { return FStore; }
  // The three vertex numbers of each triangle; ERangeError when there is none.
  const std::uint32_t* GetIndexPointer() const { return FIndices.First(); }
  // Corner ACorner (0 to 2, in stored order) of triangle ATriangle; ERangeError outside them.
  TQvxPointRec CornerAt(std::int32_t ATriangle, std::int32_t ACorner) const;
  // The colour and side of triangle AIndex; ERangeError outside the triangles.
  TColor GetColorAt(std::int32_t AIndex) const;
  T3DElemSide* GetElementSide(std::int32_t AIndex) const;
  // Whether triangle AIndex has a side, without making it; ERangeError outside the triangles.
  bool HasElementSide(std::int32_t AIndex) const;
  // RGBA per vertex (each in the colour of the triangles that meet there) with the given alpha.
  void FillVertexColours(std::vector<std::uint8_t>& ABytes, std::uint8_t AAlpha) const;
  // x, y, z of the three corners of every triangle, in order (as a triangle batch keeps them).
  void FillCorners(std::vector<float>& AValues) const;

protected:
  // Every vertex; nothing for an empty batch.
  void DoExpandBoundingBox(TBox& ABoundingBox) const override;

private:
  // The triangles from a colour run's first up to the next one's share a
  // colour, those from a side run's first up to the next one's a side (the
  // side itself, or its key with a side source). Apart, as colours change
  // seldom and sides element by element.
  struct TColorRun {
    std::int32_t First;
    TColor Color;
  };
  const void* SideAt(std::int32_t AIndex) const;
  void AddColorRun(std::int32_t AFirst, TColor AColor);
  void AddSideRun(std::int32_t AFirst, const void* ASide);
  void Resize(std::int32_t AVertices, std::int32_t ATriangles);
  // EInvalidOperation once line pieces drawn on the vertices have their own after them.
  void CheckNoGuests() const;
  // A picked triangle: a one-triangle batch of its corners and the record picking reports.
  struct TPicked {
    std::unique_ptr<TPlotRecTris> Corners;
    std::unique_ptr<TTriDummyPlotRecs> Record;
  };

  bool FIsTwoSided = false;
  TQvxPointRec FNormal;
  std::int32_t FCount = 0;
  std::shared_ptr<shared_vertices::TVertexStore> FStore;
  plot_rec_arrays::TPodArray<std::uint32_t> FIndices;
  std::vector<TColorRun> FColorRuns;
  std::vector<std::int32_t> FSideFirsts;
  std::vector<const void*> FSides;
  std::shared_ptr<TElementSideSource> FSideSource;
  std::unordered_map<std::int32_t, TPicked> FPicked;
};

}  // namespace qvx
