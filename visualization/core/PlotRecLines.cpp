/*
 * Fills in the simple line, pipe, disk, sphere, arc and cross-section records and reports the
 * space each takes up. Constructors and setters store the geometry, and the DoExpandBoundingBox
 * overrides later grow a caller's box from it. Line pieces differ in that they delegate storage,
 * growth and colour bytes to a shared batch array, with this code deciding when to grow and which
 * alpha to use.
 */
#include "visualization/core/PlotRecLines.h"

#include "core/Box.h"
#include "runtime/CheckedMath.h"
#include "runtime/Lists.h"
#include "visualization/core/PlotRecArrays.h"

namespace qvx {

namespace plot_rec_lines {

// Grows ABox by the points C − R·(1, 1, 1) and C + R·(1, 1, 1).
void ExpandByCube(TBox& ABox, const TQvxPointRec& ACenter, double ARadius) {
  // Two opposite corners are enough to span the cube: centre (1, 2, 3) with radius 2 gives (-1, 0,
  // 1) and (3, 4, 5).
  const TQvxPointRec extent(ARadius, ARadius, ARadius);
  ABox.ExpandToContain(ACenter - extent);
  ABox.ExpandToContain(ACenter + extent);
}

}  // namespace plot_rec_lines

// --- lines -----------------------------------------------------------------------------------

void TPlotRecLine::SetLineProperties(const TQvxPointRec& AStartPoint, const TQvxPointRec& AEndPoint,
                                     TPenStyle ALineStyle) {
  FStartPoint = AStartPoint;
  FEndPoint = AEndPoint;
  FLineStyle = ALineStyle;
}

void TPlotRecLine::DoExpandBoundingBox(TBox& ABoundingBox) const {
  ABoundingBox.ExpandToContain(FStartPoint);
  ABoundingBox.ExpandToContain(FEndPoint);
}

TPlotRecLinePieces::TPlotRecLinePieces() : TModelPlotRec(nullptr) {
  SetLineWidth(0);
  SetCapacity(plot_rec_arrays::kInitialCapacity);
}

// Growth has to come before Append, which hands back the place of the new piece's six floats. Both
// points are written there at once, P1 in floats 0 to 2 and P2 in 3 to 5, before another growth
// could move the array.
void TPlotRecLinePieces::AddLine(const TQvxPointRec& P1, const TQvxPointRec& P2, TColor AColor,
                                 T3DElemSide* AElemSide) {
  if (FBatch.Full()) SetCapacity(plot_rec_arrays::GrownCapacity(FBatch.Capacity()));
  float* points = FBatch.Append(AColor, AElemSide);
  plot_rec_arrays::PutPoint(points, P1);
  plot_rec_arrays::PutPoint(points + 3, P2);
}

// With 250 pieces in room for 400, the capacity drops to 250; with 60 pieces in room for 100
// nothing happens. A batch that is exactly full is skipped too, which spares a pointless resize.
void TPlotRecLinePieces::ReleaseSpareRoom() {
  // A batch keeps at least its first capacity, from which a full one grows again.
  if (Count() >= plot_rec_arrays::kInitialCapacity && Capacity() > Count()) SetCapacity(Count());
}

const std::uint8_t* TPlotRecLinePieces::GetColourPointer() {
  // Transparency is read at the call, so a change to it shows in the bytes only after the pointer
  // is asked for again. Alpha 204 of 255 is 80 % opacity.
  return FBatch.ColourPointer(GetIsTransparent() ? kTransparentAlpha : plot_rec_arrays::kOpaqueAlpha);
}

void TPlotRecLinePieces::FillColours(std::int32_t AFirst, std::int32_t ACount, std::uint8_t* ATarget) const {
  // The alpha is chosen exactly as in GetColourPointer; if the two differed, a batch drawn in
  // parts would not match one drawn whole. ATarget belongs to the caller and needs 40 bytes for 5
  // pieces.
  FBatch.FillColours(AFirst, ACount, GetIsTransparent() ? kTransparentAlpha : plot_rec_arrays::kOpaqueAlpha, ATarget);
}

// --- pipes -----------------------------------------------------------------------------------

TPlotRecPipe::TPlotRecPipe(const TQvxPointRec& AStartPoint, const TQvxPointRec& AEndPoint, TColor AColor,
                           double ALineWidth, T3DElemSide* AElemSide)
    : TModelPlotRec(AElemSide), FStartPoint(AStartPoint), FEndPoint(AEndPoint) {
  SetBasicProperties(AColor, ALineWidth);
}

// Only the two ends of the axis count here; the thickness of the pipe does not widen the box.
void TPlotRecPipe::DoExpandBoundingBox(TBox& ABoundingBox) const {
  ABoundingBox.ExpandToContain(FStartPoint);
  ABoundingBox.ExpandToContain(FEndPoint);
}

TPlotRecPipeSelected::TPlotRecPipeSelected(const TQvxPointRec& AStartPoint, const TQvxPointRec& AEndPoint,
                                           bool AIsTransparent, TColor AColor, double ALineWidth,
                                           T3DElemSide* AElemSide)
    : TPlotRecPipe(AStartPoint, AEndPoint, AColor, ALineWidth, AElemSide) {
  SetIsTransparent(AIsTransparent);
}

TPlotRecSoftClusterPipe::TPlotRecSoftClusterPipe(const TQvxPointRec& AStartPoint, const TQvxPointRec& AEndPoint,
                                                 const TQvxPointRec& ANormal1, const TQvxPointRec& ANormal2,
                                                 TColor AColor, double ALineWidth, T3DElemSide* AElemSide)
    : TPlotRecPipe(AStartPoint, AEndPoint, AColor, ALineWidth, AElemSide), FNormal1(ANormal1), FNormal2(ANormal2) {}

// --- disks, spheres and torus segments -------------------------------------------------------

void TPlotRecDisk::SetDiskProperties(const TQvxPointRec& ACenterPoint, double ARadius, bool AIsFilled,
                                     const TQvxPoint* Normal, bool AsSymbol) {
  FCenterPoint = ACenterPoint;
  if (Normal != nullptr) {
    // A centre at the origin, radius 3 and normal (0, 0, 1) give a segment from (0, 0, -0.5) to
    // (0, 0, 0.5). The normal is not scaled to unit length, so a longer one stretches the segment.
    const TQvxPointRec half = (ARadius / 6) * Normal->AsQvxPointRec();
    StartPoint().SetPoint(ACenterPoint - half);
    EndPoint().SetPoint(ACenterPoint + half);
  } else {
    // Without a normal the same disk runs from (-3, -3, 0) to (3, 3, 0), the diagonal of its
    // square in the XY plane. These ends are computed only here; SetRadius does not move them.
    const TQvxPointRec extent(ARadius, ARadius, 0);
    StartPoint().SetPoint(ACenterPoint - extent);
    EndPoint().SetPoint(ACenterPoint + extent);
  }
  FRadius = ARadius;
  FIsFilled = AIsFilled;
  FAsSymbol = AsSymbol;
}

void TPlotRecSphere::DoExpandBoundingBox(TBox& ABoundingBox) const {
  plot_rec_lines::ExpandByCube(ABoundingBox, FP, FRadius);
}

TPlotRecTorusSegmentWithArrows::TPlotRecTorusSegmentWithArrows(const TQvxPointRec& P, const TQvxPointRec& ALocalAxis1,
                                                               const TQvxPointRec& ALocalAxis2,
                                                               const TQvxPointRec& ALocalAxis3, double ARadius,
                                                               double ALineWidth, double AStart, double AStop)
    : TPlotRec(TZeroFields{}),
      FP(P),
      FLocalAxis1(ALocalAxis1),
      FLocalAxis2(ALocalAxis2),
      FLocalAxis3(ALocalAxis3),
      FStop(AStop),
      FStart(AStart),
      FRadius(ARadius) {
  // The base constructor used here takes no width, so it is set once the base is built.
  SetLineWidth(ALineWidth);
}

// The cube encloses the full circle whatever the angles and axes, so a short arc gets a box larger
// than it needs.
void TPlotRecTorusSegmentWithArrows::DoExpandBoundingBox(TBox& ABoundingBox) const {
  plot_rec_lines::ExpandByCube(ABoundingBox, FP, FRadius);
}

void TPlotRecCrossSec::DoExpandBoundingBox(TBox& ABoundingBox) const { ABoundingBox.ExpandToContain(&FPoly); }

}  // namespace qvx
