#include "visualization/core/PlotRecLineBatch.h"

#include <cmath>

#include "core/Box.h"
#include "runtime/CheckedMath.h"

namespace qvx {

namespace plot_rec_line_batch {

constexpr std::int32_t kFloatsPerLine = 6;

// Whether a box takes the point in (as TBox decides).
bool IsBoxPoint(const TQvxPointRec& APoint) { return std::isfinite(APoint.SqrLength()); }

}  // namespace plot_rec_line_batch

namespace plb = plot_rec_line_batch;

TPlotRecLineBatch::TPlotRecLineBatch(TColor AColor, TPenStyle AStyle, double ALineWidth, T3DElemSide* AElemSide)
    : TModelPlotRec(nullptr), FLineStyle(AStyle) {
  SetBasicProperties(AColor, ALineWidth);
  SetElemSide(AElemSide);
}

void TPlotRecLineBatch::AddLine(const TQvxPointRec& P1, const TQvxPointRec& P2) {
  const std::size_t capacity = FVectors.size() / plb::kFloatsPerLine;
  if (static_cast<std::size_t>(FCount) == capacity) {
    const std::int32_t grown = capacity == 0 ? plot_rec_arrays::kInitialCapacity
                                             : plot_rec_arrays::GrownCapacity(static_cast<std::int32_t>(capacity));
    FVectors.ResizeForOverwrite(plot_rec_arrays::Slots(grown, plb::kFloatsPerLine));
  }
  float* ends = FVectors.data() + static_cast<std::size_t>(FCount) * plb::kFloatsPerLine;
  plot_rec_arrays::PutPoint(ends, P1);
  plot_rec_arrays::PutPoint(ends + 3, P2);
  Include(P1);
  Include(P2);
  ++FCount;
}

void TPlotRecLineBatch::FitToCount() {
  FVectors.ResizeForOverwrite(plot_rec_arrays::Slots(FCount, plb::kFloatsPerLine));
}

TQvxPointRec TPlotRecLineBatch::PointAt(std::int32_t AIndex, std::int32_t AEnd) const {
  CheckIndex(AIndex, static_cast<std::size_t>(FCount));
  const float* at = FVectors.data() + static_cast<std::size_t>(AIndex) * plb::kFloatsPerLine + 3 * AEnd;
  return {at[0], at[1], at[2]};
}

TPlotRec* TPlotRecLineBatch::GetSubItem(int AIndex) {
  CheckIndex(AIndex, static_cast<std::size_t>(FCount));
  std::unique_ptr<TPlotRecLine>& line = FPicked[AIndex];
  if (!line) {
    line = std::make_unique<TPlotRecLine>();
    line->SetBasicProperties(*this);
    line->SetIsTransparent(IsTransparent());
    line->SetIsDepthSensitive(IsDepthSensitive());
    line->SetIsDepthLeading(IsDepthLeading());
    line->SetElemSide(ElemSide());
    line->SetLineProperties(StartPoint(AIndex), EndPoint(AIndex), FLineStyle);
  }
  return line.get();
}

void TPlotRecLineBatch::Include(const TQvxPointRec& APoint) {
  if (!plb::IsBoxPoint(APoint)) return;
  if (!FHasBox) {
    FLow = FHigh = APoint;
    FHasBox = true;
    return;
  }
  FLow = {std::fmin(FLow.X, APoint.X), std::fmin(FLow.Y, APoint.Y), std::fmin(FLow.Z, APoint.Z)};
  FHigh = {std::fmax(FHigh.X, APoint.X), std::fmax(FHigh.Y, APoint.Y), std::fmax(FHigh.Z, APoint.Z)};
}

void TPlotRecLineBatch::DoExpandBoundingBox(TBox& ABoundingBox) const {
  if (!FHasBox) return;
  // Corner by corner, coordinate by coordinate: as growing the box by every
  // point would (a corner may combine coordinates of different points).
  ABoundingBox.SetMinX(std::fmin(ABoundingBox.MinX(), FLow.X));
  ABoundingBox.SetMinY(std::fmin(ABoundingBox.MinY(), FLow.Y));
  ABoundingBox.SetMinZ(std::fmin(ABoundingBox.MinZ(), FLow.Z));
  ABoundingBox.SetMaxX(std::fmax(ABoundingBox.MaxX(), FHigh.X));
  ABoundingBox.SetMaxY(std::fmax(ABoundingBox.MaxY(), FHigh.Y));
  ABoundingBox.SetMaxZ(std::fmax(ABoundingBox.MaxZ(), FHigh.Z));
}

}  // namespace qvx
