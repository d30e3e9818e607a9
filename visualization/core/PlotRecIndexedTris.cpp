/*
 * Keeps triangles as three indices each into a vertex store, with colours and element sides as
 * runs of neighbouring triangles that share them. AddTris indexes a plain batch; finished parts
 * are joined by Extend, which adds runs and counts in order, and then by CopyFrom, which fills in
 * vertices and indices. The store may also carry the vertices of line pieces after the triangles',
 * and from then on no vertices can be added. Lookups by triangle search the runs, and picking
 * rebuilds a single triangle as a plain batch.
 */
#include "visualization/core/PlotRecIndexedTris.h"

#include <algorithm>
#include <cstring>

#include "core/Box.h"
#include "runtime/CheckedMath.h"
#include "runtime/Exceptions.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/SharedVertices.h"

namespace qvx {

namespace plot_rec_indexed_tris {

constexpr std::int32_t kCorners = 3;

}  // namespace plot_rec_indexed_tris

namespace pit = plot_rec_indexed_tris;

TPlotRecIndexedTris::TPlotRecIndexedTris(bool AIsTransparent, bool ATwoSided)
    : TPlotRec(nullptr), FIsTwoSided(ATwoSided), FStore(std::make_shared<shared_vertices::TVertexStore>()) {
  SetIsTransparent(AIsTransparent);
}

TPlotRecIndexedTris::~TPlotRecIndexedTris() = default;

std::int32_t TPlotRecIndexedTris::VertexCount() const { return FStore->HostCount; }

const float* TPlotRecIndexedTris::GetVertexPointer() const { return FStore->Values.First(); }

// Line pieces refer to their vertices by position in the shared array, straight after the
// triangles'. One more triangle vertex would take the first of those places and leave the line
// indices pointing at the wrong ones.
void TPlotRecIndexedTris::CheckNoGuests() const {
  if (FStore->GuestCount > 0)
    throw EInvalidOperation("A triangle batch takes no more vertices once line pieces have theirs after them.");
}

void TPlotRecIndexedTris::Resize(std::int32_t AVertices, std::int32_t ATriangles) {
  // The vertices of line pieces drawn on the triangles' stay after them.
  FStore->Values.ResizeForOverwrite(plot_rec_arrays::Slots(CheckedAdd(AVertices, FStore->GuestCount), 3));
  FIndices.ResizeForOverwrite(plot_rec_arrays::Slots(ATriangles, pit::kCorners));
}

void TPlotRecIndexedTris::Reserve(std::int32_t AVertices, std::int32_t ATriangles) {
  // Room for the triangles alone: an array of 30 floats holds 10 vertices, and with 4 of them the
  // line pieces' this gives 6.
  const auto vertices = static_cast<std::int32_t>(FStore->Values.size() / 3) - FStore->GuestCount;
  const auto triangles = static_cast<std::int32_t>(FIndices.size() / pit::kCorners);
  // Only a wish for more vertices is refused; room for more triangles can be made with line pieces
  // present.
  if (AVertices > vertices) CheckNoGuests();
  if (AVertices > vertices || ATriangles > triangles)
    Resize(std::max(AVertices, vertices), std::max(ATriangles, triangles));
}

void TPlotRecIndexedTris::FitToCount() {
  Resize(FStore->HostCount, FCount);
  FColorRuns.shrink_to_fit();
  FSideFirsts.shrink_to_fit();
  FSides.shrink_to_fit();
}

// A run stores just its first triangle and ends where the next begins, so runs have to be added in
// rising order. Five triangles of colour 7 and three of colour 9 give {0, 7} and {5, 9}.
void TPlotRecIndexedTris::AddColorRun(std::int32_t AFirst, TColor AColor) {
  if (FColorRuns.empty() || FColorRuns.back().Color != AColor) FColorRuns.push_back({AFirst, AColor});
}

// FSideFirsts and FSides grow together, entry by entry. A null side gets a run too, otherwise
// triangles without a side would fall into the run before them.
void TPlotRecIndexedTris::AddSideRun(std::int32_t AFirst, const void* ASide) {
  if (!FSides.empty() && FSides.back() == ASide) return;
  FSideFirsts.push_back(AFirst);
  FSides.push_back(ASide);
}

// Vertices are shared by place and colour, so two triangles with a common edge need 4 vertices in
// one colour but 6 in two. Room from an earlier Reserve does not outlast the call, which ends by
// trimming.
void TPlotRecIndexedTris::AddTris(const TPlotRecTris& ASource) {
  if (dynamic_cast<const TPlotRecContourTris*>(&ASource))
    throw EInvalidOperation("Contour triangle batches cannot be indexed.");
  const std::int32_t triangles = ASource.Count();
  if (triangles == 0) return;
  CheckNoGuests();
  const std::int32_t first = FCount;
  // Every corner its own vertex at the most; the room left over goes at the end.
  Resize(CheckedAdd(FStore->HostCount, CheckedMul(triangles, pit::kCorners)), CheckedAdd(FCount, triangles));
  shared_vertices::TVertexIndexer indexer(FStore->Values, FStore->HostCount);
  const float* corners = ASource.GetVectorPointer();
  ASource.ForEachColourAndSide([&](std::int32_t AFrom, std::int32_t ATo, TColor AColor, T3DElemSide* ASide) {
    AddColorRun(first + AFrom, AColor);
    // With a source the run keeps the side's key, without one the pointer itself; GetElementSide
    // has to read it back the same way.
    AddSideRun(first + AFrom, FSideSource ? FSideSource->KeyOf(ASide) : ASide);
    for (auto k = static_cast<std::size_t>(AFrom) * pit::kCorners; k < static_cast<std::size_t>(ATo) * pit::kCorners;
         ++k)
      FIndices[static_cast<std::size_t>(first) * pit::kCorners + k] = indexer.VertexOf(corners + k * 3, AColor);
  });
  FCount = CheckedAdd(FCount, triangles);
  FitToCount();
}

// Entries already in FSides would be read wrongly under another source. Setting the same source
// again is accepted even on a filled batch.
void TPlotRecIndexedTris::SetSideSource(std::shared_ptr<TElementSideSource> ASource) {
  if (FCount > 0 && ASource != FSideSource)
    throw EInvalidOperation("The side source of a triangle batch is set before its first triangle.");
  FSideSource = std::move(ASource);
}

// The checks come before the first change, so a refused part leaves the batch as it was. The
// answer is the pair of positions CopyFrom expects, and its second number is also where line
// pieces drawn on the part find their corners.
std::pair<std::int32_t, std::int32_t> TPlotRecIndexedTris::Extend(const TPlotRecIndexedTris& APart) {
  const std::pair<std::int32_t, std::int32_t> first{FCount, FStore->HostCount};
  if (APart.FCount == 0) return first;
  // Keys mean nothing without their source, sides nothing as keys.
  if (APart.FSideSource != FSideSource)
    throw EInvalidOperation("Triangle batches with different side sources cannot be joined.");
  CheckNoGuests();
  const std::int32_t vertices = CheckedAdd(FStore->HostCount, APart.FStore->HostCount);
  const std::int32_t triangles = CheckedAdd(FCount, APart.FCount);
  Reserve(vertices, triangles);
  // FCount must still be the old count here, as it shifts the part's runs: a run from 3 joined
  // after 8 triangles starts at 11. A first run that matches the last one here merges into it.
  for (const TColorRun& run : APart.FColorRuns) AddColorRun(CheckedAdd(FCount, run.First), run.Color);
  for (std::size_t r = 0; r < APart.FSides.size(); ++r)
    AddSideRun(CheckedAdd(FCount, APart.FSideFirsts[r]), APart.FSides[r]);
  FStore->HostCount = vertices;
  FCount = triangles;
  return first;
}

// Writes only the part's own ranges and leaves runs and counts alone, as Extend has dealt with
// them. Line pieces' vertices in the part's store are not taken along.
void TPlotRecIndexedTris::CopyFrom(const TPlotRecIndexedTris& APart, std::int32_t AFirstTriangle,
                                   std::int32_t AFirstVertex) {
  if (AFirstTriangle < 0 || AFirstVertex < 0 || CheckedAdd(AFirstTriangle, APart.FCount) > FCount ||
      CheckedAdd(AFirstVertex, APart.FStore->HostCount) > FStore->HostCount)
    RaiseRangeError();
  if (APart.FCount == 0) return;
  shared_vertices::CopyPart(
      FStore->Values.data() + static_cast<std::size_t>(AFirstVertex) * 3, APart.FStore->Values.data(),
      APart.FStore->HostCount, FIndices.data() + static_cast<std::size_t>(AFirstTriangle) * pit::kCorners,
      APart.FIndices.data(), static_cast<std::size_t>(APart.FCount) * pit::kCorners, AFirstVertex);
}

TColor TPlotRecIndexedTris::GetColorAt(std::int32_t AIndex) const {
  CheckIndex(AIndex, static_cast<std::size_t>(FCount));
  // Finds the first run starting after AIndex; the one before it holds the triangle. With runs
  // from 0 and 5, triangle 5 gives the end and so the second run. Stepping back needs a first run
  // that starts at 0.
  const auto after = std::upper_bound(FColorRuns.begin(), FColorRuns.end(), AIndex,
                                      [](std::int32_t AItem, const TColorRun& ARun) { return AItem < ARun.First; });
  return (after - 1)->Color;
}

// Answers the entry as stored, a key or a side, so HasElementSide can test for null without asking
// the source.
const void* TPlotRecIndexedTris::SideAt(std::int32_t AIndex) const {
  CheckIndex(AIndex, static_cast<std::size_t>(FCount));
  const auto after = std::upper_bound(FSideFirsts.begin(), FSideFirsts.end(), AIndex);
  return FSides[static_cast<std::size_t>(after - FSideFirsts.begin()) - 1];
}

T3DElemSide* TPlotRecIndexedTris::GetElementSide(std::int32_t AIndex) const {
  const void* side = SideAt(AIndex);
  if (side == nullptr) return nullptr;
  if (FSideSource) return FSideSource->SideOf(side);
  // Without a source the runs keep the sides AddTris was handed.
  return const_cast<T3DElemSide*>(static_cast<const T3DElemSide*>(side));
}

bool TPlotRecIndexedTris::HasElementSide(std::int32_t AIndex) const { return SideAt(AIndex) != nullptr; }

TQvxPointRec TPlotRecIndexedTris::CornerAt(std::int32_t ATriangle, std::int32_t ACorner) const {
  CheckIndex(ATriangle, static_cast<std::size_t>(FCount));
  CheckIndex(ACorner, pit::kCorners);
  const std::uint32_t vertex =
      FIndices[static_cast<std::size_t>(ATriangle) * pit::kCorners + static_cast<std::size_t>(ACorner)];
  const float* at = &FStore->Values.At(static_cast<std::int64_t>(vertex) * 3);
  return {at[0], at[1], at[2]};
}

void TPlotRecIndexedTris::FillVertexColours(std::vector<std::uint8_t>& ABytes, std::uint8_t AAlpha) const {
  ABytes.assign(static_cast<std::size_t>(FStore->HostCount) * 4, 0);
  for (std::size_t r = 0; r < FColorRuns.size(); ++r) {
    const auto from = static_cast<std::size_t>(FColorRuns[r].First);
    // The last run has no successor and ends at FCount.
    const auto to = static_cast<std::size_t>(r + 1 < FColorRuns.size() ? FColorRuns[r + 1].First : FCount);
    for (std::size_t k = from * pit::kCorners; k < to * pit::kCorners; ++k) {
      std::uint8_t* target = ABytes.data() + static_cast<std::size_t>(FIndices[k]) * 4;
      plot_rec_arrays::PutRGB(target, FColorRuns[r].Color);
      target[3] = AAlpha;
    }
  }
}

// Undoes the sharing: each triangle gets nine floats of its own, so two triangles give 18 even if
// they share an edge.
void TPlotRecIndexedTris::FillCorners(std::vector<float>& AValues) const {
  AValues.resize(static_cast<std::size_t>(FCount) * pit::kCorners * 3);
  for (std::size_t k = 0; k < static_cast<std::size_t>(FCount) * pit::kCorners; ++k)
    std::memcpy(AValues.data() + k * 3, FStore->Values.data() + static_cast<std::size_t>(FIndices[k]) * 3,
                3 * sizeof(float));
}

// The record is built on the first request for a triangle and kept in FPicked, so later requests
// get the same one. The batch owns it; callers must not delete it.
TPlotRec* TPlotRecIndexedTris::GetSubItem(int AIndex) {
  CheckIndex(AIndex, static_cast<std::size_t>(FCount));
  TPicked& picked = FPicked[AIndex];
  if (!picked.Record) {
    // The corners as a triangle batch keeps them: AddTri stores its points last to first.
    picked.Corners = std::make_unique<TPlotRecTris>(IsTransparent(), FIsTwoSided, true);
    picked.Corners->SetNormal(FNormal);
    picked.Corners->AddTri(CornerAt(AIndex, 2), CornerAt(AIndex, 1), CornerAt(AIndex, 0), GetColorAt(AIndex),
                           GetElementSide(AIndex));
    // The record works on the one-triangle batch through a plain pointer, hence the index 0 and
    // the two being kept together in one entry.
    picked.Record = std::make_unique<TTriDummyPlotRecs>(picked.Corners.get(), 0, GetElementSide(AIndex));
  }
  return picked.Record.get();
}

void TPlotRecIndexedTris::DoExpandBoundingBox(TBox& ABoundingBox) const {
  // Stops at HostCount, so line pieces drawn on the triangles do not widen this box.
  plot_rec_arrays::ExpandByPoints(ABoundingBox, FStore->Values.data(), static_cast<std::size_t>(FStore->HostCount));
}

}  // namespace qvx
