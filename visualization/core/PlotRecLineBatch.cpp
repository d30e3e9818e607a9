/*
 * Collects lines as floats for drawing and tracks their bounding box from the points as given. A
 * batch is in one of two states: with ends of its own in FVectors, or indexed, with FStore and
 * FIndices set and FVectors empty. IndexVertices moves it to the second state, and KeepEnds moves
 * it back before a line is added or a new lookup starts. Readers such as PointAt and FillEnds test
 * FStore to choose where coordinates come from. Picked lines are built on request and stay owned
 * by the batch.
 */
#include "visualization/core/PlotRecLineBatch.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "core/Box.h"
#include "core/QvxTasks.h"
#include "runtime/CheckedMath.h"
#include "visualization/core/SharedVertices.h"

namespace qvx {

namespace plot_rec_line_batch {

constexpr std::int32_t kFloatsPerLine = 6;
// Below this many ends one thread looks them all up.
constexpr int kThreadedFrom = 1 << 15;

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
  if (FStore) KeepEnds();
  // The capacity is not stored but derived from the array's length: 600 floats are room for 100
  // lines, so the 101st line makes the array grow.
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
  // An indexed batch is left alone: its FVectors is empty on purpose, and FIndices was made with
  // exactly two numbers per line.
  if (!FStore) FVectors.ResizeForOverwrite(plot_rec_arrays::Slots(FCount, plb::kFloatsPerLine));
}

// The numbers found in APlaces are later used to read AStore, so both must describe the same
// vertices. They are gathered in a local array and stored only once every end is found.
bool TPlotRecLineBatch::IndexVertices(std::shared_ptr<const shared_vertices::TVertexStore> AStore,
                                      const shared_vertices::TPlaceTable& APlaces) {
  if (FCount == 0 || !AStore) return false;
  if (FStore) KeepEnds();
  plot_rec_arrays::TPodArray<std::uint32_t> indices;
  indices.ResizeForOverwrite(plot_rec_arrays::Slots(FCount, 2));
  std::atomic<bool> missed = false;
  // Ends from AFirst to ALast (inclusive); an end where the one before is (the next line of a border) is not looked up
  // again.
  const auto find = [&](int AFirst, int ALast) {
    for (int k = AFirst; k <= ALast && !missed.load(std::memory_order_relaxed); ++k) {
      const float* end = FVectors.data() + static_cast<std::size_t>(k) * 3;
      // The test k > AFirst keeps a thread inside its own range, as the slot before AFirst may
      // belong to another thread and not be written yet. For lines A-B and B-C, the second B takes
      // the number of the first.
      if (k > AFirst && std::memcmp(end, end - 3, 3 * sizeof(float)) == 0) {
        indices[static_cast<std::size_t>(k)] = indices[static_cast<std::size_t>(k) - 1];
        continue;
      }
      const std::uint32_t vertex = APlaces.Find(end);
      if (vertex == shared_vertices::TPlaceTable::kNone) missed = true;
      indices[static_cast<std::size_t>(k)] = vertex;
    }
  };
  const int ends = CheckedMul(FCount, 2);
  if (ends < plb::kThreadedFrom) find(0, ends - 1);
  else TQvxTaskController::ExecuteThreadedLoopNoProgress("Line ends", find, ends, plb::kThreadedFrom / 8, tppNormal);
  // After a miss the loops stop early and leave slots unwritten, so the local array must be
  // dropped here.
  if (missed) return false;
  FStore = std::move(AStore);
  FIndices = std::move(indices);
  FVectors.Clear();
  return true;
}

void TPlotRecLineBatch::FillEnds(std::vector<float>& AValues) const {
  AValues.resize(static_cast<std::size_t>(FCount) * plb::kFloatsPerLine);
  if (!FStore) {
    if (FCount > 0) std::memcpy(AValues.data(), FVectors.data(), AValues.size() * sizeof(float));
    return;
  }
  for (std::size_t k = 0; k < static_cast<std::size_t>(FCount) * 2; ++k)
    std::memcpy(AValues.data() + k * 3, FStore->Values.data() + static_cast<std::size_t>(FIndices[k]) * 3,
                3 * sizeof(float));
}

// The ends are copied out through FStore and FIndices, so both may be released only afterwards.
// FVectors then has no spare room, and an AddLine that follows grows it.
void TPlotRecLineBatch::KeepEnds() {
  std::vector<float> ends;
  FillEnds(ends);
  FVectors.ResizeForOverwrite(ends.size());
  if (!ends.empty()) std::memcpy(FVectors.data(), ends.data(), ends.size() * sizeof(float));
  FStore.reset();
  FIndices.Clear();
}

const float* TPlotRecLineBatch::GetVertexPointer() const {
  if (!FStore) RaiseRangeError();
  return FStore->Values.First();
}

TQvxPointRec TPlotRecLineBatch::PointAt(std::int32_t AIndex, std::int32_t AEnd) const {
  CheckIndex(AIndex, static_cast<std::size_t>(FCount));
  const std::size_t end = static_cast<std::size_t>(AIndex) * 2 + static_cast<std::size_t>(AEnd);
  const float* at =
      FStore ? &FStore->Values.At(static_cast<std::int64_t>(FIndices[end]) * 3) : FVectors.data() + end * 3;
  return {at[0], at[1], at[2]};
}

TPlotRec* TPlotRecLineBatch::GetSubItem(int AIndex) {
  // Checked before the map is touched, because operator[] would insert an entry for an index
  // outside the lines.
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
  // NaN, infinite and huge coordinates are skipped: 1e200 squared overflows a double, so such a
  // point never reaches the corners.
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
  // Without a usable point FLow and FHigh hold no real corners and must not widen the box.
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
