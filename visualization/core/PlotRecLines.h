// The linear and small solid plot records: single lines, growable batches of
// line pieces (mesh lines, iso-lines, diagram outlines), pipes for beams,
// anchors and cluster borders, disks for point-like model objects, spheres,
// torus segments with arrow heads (rotations), the model axes and cross-section
// lines and planes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Poly.h"
#include "runtime/Enum.h"
#include "visualization/core/FaceLineRuns.h"
#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotRecArrays.h"

namespace qvx {

// A line from its start to its end point; one of width 0 is drawn as a thin line.
class TPlotRecLine : public TModelPlotRec {
public:
  TPlotRecLine() : TModelPlotRec(nullptr) {}
  std::string ClassName() const override { return "TPlotRecLine"; }
  // Exactly when LineWidth is 0.
  bool IsLinear() const override { return LineWidth() == 0; }

  void SetLineProperties(const TQvxPointRec& AStartPoint, const TQvxPointRec& AEndPoint, TPenStyle ALineStyle);
  const TQvxPointRec& StartPoint() const { return FStartPoint; }
  const TQvxPointRec& EndPoint() const { return FEndPoint; }
  TPenStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TPenStyle AValue) { FLineStyle = AValue; }

protected:
  void DoExpandBoundingBox(TBox& ABoundingBox) const override;

private:
  TPenStyle FLineStyle = TPenStyle::psSolid;
  TQvxPointRec FStartPoint;
  TQvxPointRec FEndPoint;
};

// A batch of line pieces with one colour and one element side per piece, its
// arrays handed to OpenGL as they are. Access is checked against the arrays'
// allocated length (the capacity). No sub-items: picking reports the batch.
class TPlotRecLinePieces : public TModelPlotRec {
public:
  // Alpha of every end point of a transparent batch.
  static constexpr std::uint8_t kTransparentAlpha = 204;

  // Line width 0, capacity 100.
  TPlotRecLinePieces();
  std::string ClassName() const override { return "TPlotRecLinePieces"; }

  // EListError "List capacity out of bounds" below the count.
  void SetCapacity(std::int32_t ACapacity) { FBatch.SetCapacity(ACapacity); }
  // The capacity becomes the count, for a batch of at least the first
  // capacity (100) pieces; smaller ones keep theirs.
  void ReleaseSpareRoom() override;
  // Stores P1 then P2, the side and the colour as given; a full batch grows first.
  void AddLine(const TQvxPointRec& P1, const TQvxPointRec& P2, TColor AColor, T3DElemSide* AElemSide);
  // Makes ACount more pieces, to be written by CopyLinesFrom, and answers the
  // first of them; a batch without room grows to exactly what it then holds.
  std::int32_t ExtendLines(std::int32_t ACount) { return FBatch.Extend(ACount); }
  // Room for ASource's pieces, made ready for them: copies of several sources
  // so extended may then run side by side.
  std::int32_t ExtendLines(const TPlotRecLinePieces& ASource) { return FBatch.ExtendFrom(ASource.FBatch); }
  // Writes the pieces of ASource as it stores them into the pieces from AFirst
  // on, which ExtendLines made; ERangeError beyond the count.
  void CopyLinesFrom(const TPlotRecLinePieces& ASource, std::int32_t AFirst) {
    FBatch.CopyFrom(ASource.FBatch, AFirst);
  }
  void AppendLines(const TPlotRecLinePieces& ASource) { CopyLinesFrom(ASource, ExtendLines(ASource)); }

  // x, y, z of both end points of each piece; ERangeError for a batch of capacity 0.
  const float* GetVectorPointer() const { return FBatch.VectorPointer(); }
  // RGBA per end point of the Count pieces, rebuilt on every call: alpha 204
  // when transparent, else 255. ERangeError when empty.
  const std::uint8_t* GetColourPointer();
  // The same bytes of pieces AFirst .. AFirst + ACount - 1 into ATarget (8 bytes a piece), for a batch
  // drawn in parts; ERangeError beyond the count.
  void FillColours(std::int32_t AFirst, std::int32_t ACount, std::uint8_t* ATarget) const;
  // 0, 1, 2, ... one per end point, rebuilt on every call. ERangeError when empty.
  const std::uint32_t* GetIndexPointer() { return FBatch.IndexPointer(); }
  float GetVectorValueAt(std::int32_t Index) const { return FBatch.VectorAt(Index); }
  TColor GetColorAt(std::int32_t Index) const { return FBatch.ColorAt(Index); }
  T3DElemSide* GetElementSide(std::int32_t Index) const { return FBatch.ElementSideAt(Index); }

  std::int32_t Count() const { return FBatch.Count(); }
  std::int32_t Capacity() const { return FBatch.Capacity(); }

  // The runs of pieces that outline faces facing one way (TFaceLineGrouper
  // files them), in rising order; a frame leaves out those whose faces it sees
  // almost edge on. Pieces outside every run are always drawn.
  void AddFaceLineRun(const TFaceLineRun& ARun) { FFaceLineRuns.push_back(ARun); }
  const std::vector<TFaceLineRun>& FaceLineRuns() const { return FFaceLineRuns; }

protected:
  // All end points; nothing for an empty batch.
  void DoExpandBoundingBox(TBox& ABoundingBox) const override { FBatch.ExpandBoundingBox(ABoundingBox); }

private:
  plot_rec_arrays::TBatchArrays<2> FBatch;
  std::vector<TFaceLineRun> FFaceLineRuns;
};

// A pipe from its start to its end point; LineWidth is its thickness.
class TPlotRecPipe : public TModelPlotRec {
public:
  TPlotRecPipe(const TQvxPointRec& AStartPoint, const TQvxPointRec& AEndPoint, TColor AColor, double ALineWidth,
               T3DElemSide* AElemSide);
  std::string ClassName() const override { return "TPlotRecPipe"; }
  const TQvxPointRec& StartPoint() const { return FStartPoint; }
  const TQvxPointRec& EndPoint() const { return FEndPoint; }

protected:
  void DoExpandBoundingBox(TBox& ABoundingBox) const override;

private:
  TQvxPointRec FStartPoint;
  TQvxPointRec FEndPoint;
};

class TPlotRecPipeSelected : public TPlotRecPipe {
public:
  TPlotRecPipeSelected(const TQvxPointRec& AStartPoint, const TQvxPointRec& AEndPoint, bool AIsTransparent,
                       TColor AColor, double ALineWidth, T3DElemSide* AElemSide);
  std::string ClassName() const override { return "TPlotRecPipeSelected"; }
};

// A cluster-border pipe with the normals at its two ends.
class TPlotRecSoftClusterPipe : public TPlotRecPipe {
public:
  TPlotRecSoftClusterPipe(const TQvxPointRec& AStartPoint, const TQvxPointRec& AEndPoint, const TQvxPointRec& ANormal1,
                          const TQvxPointRec& ANormal2, TColor AColor, double ALineWidth, T3DElemSide* AElemSide);
  std::string ClassName() const override { return "TPlotRecSoftClusterPipe"; }
  const TQvxPointRec& Normal1() const { return FNormal1; }
  const TQvxPointRec& Normal2() const { return FNormal2; }

private:
  TQvxPointRec FNormal1;
  TQvxPointRec FNormal2;
};

// A disk at its centre, drawn between the start and end point of the base:
// a short segment along its normal, or its extent in the XY plane.
class TPlotRecDisk : public TModelObjectPlotRec {
public:
  std::string ClassName() const override { return "TPlotRecDisk"; }

  // With a normal N the segment C ± N·R/6 (length R/3 for a unit normal);
  // without one, from C − (R, R, 0) to C + (R, R, 0).
  void SetDiskProperties(const TQvxPointRec& ACenterPoint, double ARadius, bool AIsFilled, const TQvxPoint* Normal,
                         bool AsSymbol);
  const TQvxPointRec& CenterPoint() const { return FCenterPoint; }
  double Radius() const { return FRadius; }
  void SetRadius(double AValue) { FRadius = AValue; }
  bool IsFilled() const { return FIsFilled; }
  void SetIsFilled(bool AValue) { FIsFilled = AValue; }
  bool AsSymbol() const { return FAsSymbol; }

private:
  TQvxPointRec FCenterPoint;
  double FRadius = 1.0;
  bool FIsFilled = true;
  bool FAsSymbol = false;
};

class TPlotRecDiskSelected : public TPlotRecDisk {
public:
  std::string ClassName() const override { return "TPlotRecDiskSelected"; }
};

// A sphere (the sample-point marker is one of radius 1 sized by the symbol factor).
class TPlotRecSphere : public TPlotRec {
public:
  TPlotRecSphere(const TQvxPointRec& P, double ARadius) : TPlotRec(nullptr), FRadius(ARadius), FP(P) {}
  std::string ClassName() const override { return "TPlotRecSphere"; }
  double Radius() const { return FRadius; }
  const TQvxPointRec& P() const { return FP; }

protected:
  void DoExpandBoundingBox(TBox& ABoundingBox) const override;

private:
  double FRadius = 0;
  TQvxPointRec FP;
};

// An arc about its centre in its local frame, from angle Start to Stop
// (radians), with arrow heads at either end. It keeps none of the record
// defaults: colour 0, neither depth sensitive nor depth leading.
class TPlotRecTorusSegmentWithArrows : public TPlotRec {
public:
  TPlotRecTorusSegmentWithArrows(const TQvxPointRec& P, const TQvxPointRec& ALocalAxis1,
                                 const TQvxPointRec& ALocalAxis2, const TQvxPointRec& ALocalAxis3, double ARadius,
                                 double ALineWidth, double AStart, double AStop);
  std::string ClassName() const override { return "TPlotRecTorusSegmentWithArrows"; }
  const TQvxPointRec& P() const { return FP; }
  const TQvxPointRec& LocalAxis1() const { return FLocalAxis1; }
  const TQvxPointRec& LocalAxis2() const { return FLocalAxis2; }
  const TQvxPointRec& LocalAxis3() const { return FLocalAxis3; }
  double Stop() const { return FStop; }
  double Start() const { return FStart; }
  double Radius() const { return FRadius; }
  bool IsStartArrowVisible() const { return FIsStartArrowVisible; }
  void SetIsStartArrowVisible(bool AValue) { FIsStartArrowVisible = AValue; }
  bool IsStopArrowVisible() const { return FIsStopArrowVisible; }
  void SetIsStopArrowVisible(bool AValue) { FIsStopArrowVisible = AValue; }

protected:
  void DoExpandBoundingBox(TBox& ABoundingBox) const override;

private:
  TQvxPointRec FP;
  TQvxPointRec FLocalAxis1;
  TQvxPointRec FLocalAxis2;
  TQvxPointRec FLocalAxis3;
  double FStop = 0;
  double FStart = 0;
  double FRadius = 0;
  bool FIsStartArrowVisible = true;
  bool FIsStopArrowVisible = true;
};

// Marks that the plot shows the model axes, which their renderers draw.
class TPlotRec2DModelAxis : public TPlotRec {
public:
  std::string ClassName() const override { return "TPlotRec2DModelAxis"; }

protected:
  void DoExpandBoundingBox(TBox&) const override {}
};

class TPlotRec3DModelAxis : public TPlotRec {
public:
  std::string ClassName() const override { return "TPlotRec3DModelAxis"; }

protected:
  void DoExpandBoundingBox(TBox&) const override {}
};

// How a cross section is shown: its line, or its area.
#define QVX_PRCS_TYPE(X) X(prcsline) X(prcsArea)
QVX_ENUM(TPRCSType, std::uint8_t, QVX_PRCS_TYPE)
#undef QVX_PRCS_TYPE

// A cross section's line or plane, as the polygon of its corners.
class TPlotRecCrossSec : public THelperPlotRec {
public:
  explicit TPlotRecCrossSec(std::int32_t CrossSectionNumber) : FCrossSecIndex(CrossSectionNumber) {}
  std::string ClassName() const override { return "TPlotRecCrossSec"; }

  TPoly& Poly() { return FPoly; }
  const TPoly& Poly() const { return FPoly; }
  TPenStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TPenStyle AValue) { FLineStyle = AValue; }
  std::int32_t CrossSecIndex() const { return FCrossSecIndex; }
  void SetCrossSecIndex(std::int32_t AValue) { FCrossSecIndex = AValue; }
  TPRCSType PRCSType() const { return FPRCSType; }
  void SetPRCSType(TPRCSType Value) { FPRCSType = Value; }

protected:
  void DoExpandBoundingBox(TBox& ABoundingBox) const override;

private:
  TPoly FPoly;
  TPenStyle FLineStyle = TPenStyle::psSolid;
  std::int32_t FCrossSecIndex = 0;
  TPRCSType FPRCSType = TPRCSType::prcsArea;
};

}  // namespace qvx
