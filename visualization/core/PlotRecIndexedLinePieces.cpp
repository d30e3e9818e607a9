/*
 * Turns plain line pieces into pairs of indices over a vertex store that can be shared with a
 * triangle batch. The store holds the triangles' vertices (the host's) first and the pieces' own
 * (the guest's) after them, so an index below HostCount names a corner and a higher one an own
 * vertex. Pieces come in through AddPieces, or from finished parts: Extend settles counts and
 * colours part by part, then CopyFrom fills the ranges it gave out. The getters go through the
 * indices to reach places.
 */
#include "visualization/core/PlotRecIndexedLinePieces.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Box.h"
#include "runtime/CheckedMath.h"
#include "runtime/Exceptions.h"
#include "visualization/core/PlotRecIndexedTris.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/SharedVertices.h"

namespace qvx {

TPlotRecIndexedLinePieces::TPlotRecIndexedLinePieces()
    : TModelPlotRec(nullptr), FStore(std::make_shared<shared_vertices::TVertexStore>()) {
  SetLineWidth(0);
}

std::int32_t TPlotRecIndexedLinePieces::VertexCount() const {
  return CheckedAdd(FStore->HostCount, FStore->GuestCount);
}

std::int32_t TPlotRecIndexedLinePieces::OwnVertexCount() const { return FStore->GuestCount; }

const float* TPlotRecIndexedLinePieces::GetVertexPointer() const { return FStore->Values.First(); }

// Both batches then hold the one store, so it lives as long as either of them. Calling again with
// the same triangles changes nothing, where it would otherwise stop at the guest mark it set
// itself. The switch lets go of the former store, whose vertices any existing indices would need,
// hence the check for pieces first.
void TPlotRecIndexedLinePieces::DrawOn(const TPlotRecIndexedTris& ATriangles) {
  if (FCount > 0) throw EInvalidOperation("Line pieces are drawn on triangles before their first piece.");
  const std::shared_ptr<shared_vertices::TVertexStore>& store = ATriangles.VertexStore();
  if (store == FStore) return;
  if (store->HasGuest) throw EInvalidOperation("Other line pieces are drawn on these triangles.");
  store->HasGuest = true;
  FStore = store;
  // Kept apart from HostCount, since triangles that are still empty count as drawn on too.
  FDrawnOn = true;
}

// The array holds the host's vertices as well: 10 host and 6 own vertices take 16 · 3 = 48 floats.
// The counts stay as they are; callers raise them.
void TPlotRecIndexedLinePieces::Resize(std::int32_t AVertices, std::int32_t APieces) {
  FStore->Values.ResizeForOverwrite(plot_rec_arrays::Slots(CheckedAdd(FStore->HostCount, AVertices), 3));
  FIndices.ResizeForOverwrite(plot_rec_arrays::Slots(APieces, 2));
  if (FPerPiece) {
    FColors.ResizeForOverwrite(plot_rec_arrays::Slots(APieces, 1));
    FSides.ResizeForOverwrite(plot_rec_arrays::Slots(APieces, 1));
  }
}

// Sized by the room in FIndices, not by FCount, because a later Reserve that finds enough room
// resizes nothing. Only the FCount pieces already there get the common pair; whoever adds pieces
// writes the rest.
void TPlotRecIndexedLinePieces::Diversify() {
  if (FPerPiece) return;
  FPerPiece = true;
  FColors.ResizeForOverwrite(FIndices.size() / 2);
  FSides.ResizeForOverwrite(FIndices.size() / 2);
  std::fill_n(FColors.data(), FCount, FColor);
  std::fill_n(FSides.data(), FCount, FSide);
}

void TPlotRecIndexedLinePieces::AddPieces(const TPlotRecLinePieces& ASource) {
  const std::int32_t pieces = ASource.Count();
  if (pieces == 0) return;
  const std::int32_t firstPiece = FCount;
  const std::int32_t host = FStore->HostCount;
  // Every end its own vertex at the most; the room left over goes at the end.
  Resize(CheckedAdd(FStore->GuestCount, CheckedMul(pieces, 2)), CheckedAdd(FCount, pieces));
  // The colours and sides as the source keeps them.
  for (std::int32_t i = 0; i < pieces && !FPerPiece; ++i) {
    const TColor color = ASource.GetColorAt(i);
    T3DElemSide* side = ASource.GetElementSide(i);
    // True only for the first piece of an empty batch, which sets the pair the others are compared
    // with. With colours 5, 5, 9 and one side, the third piece diversifies the batch and ends the
    // loop.
    if (FCount + i == 0) {
      FColor = color;
      FSide = side;
    } else if (color != FColor || side != FSide) {
      Diversify();
    }
  }
  // Starts again at the source's first piece, as Diversify filled only the pieces before this
  // call.
  if (FPerPiece)
    for (std::int32_t i = 0; i < pieces; ++i) {
      FColors[static_cast<std::size_t>(firstPiece + i)] = ASource.GetColorAt(i);
      FSides[static_cast<std::size_t>(firstPiece + i)] = ASource.GetElementSide(i);
    }
  // Each vertex of the triangles' is taken by the pieces of one colour only
  // (each vertex has one colour): those ending there before claimed it.
  std::unique_ptr<shared_vertices::TPlaceTable> corners;
  std::vector<std::uint8_t> claimed;
  std::vector<TColor> claimedColor;
  if (host > 0) {
    corners = std::make_unique<shared_vertices::TPlaceTable>(FStore->Values.data(), host);
    claimed.assign(static_cast<std::size_t>(host), 0);
    claimedColor.resize(static_cast<std::size_t>(host));
    // Claims of earlier calls are read back from the pieces themselves, so none need to be stored
    // between calls.
    for (std::int32_t i = 0; i < firstPiece; ++i)
      for (std::size_t e = 0; e < 2; ++e) {
        const std::uint32_t v = FIndices[static_cast<std::size_t>(i) * 2 + e];
        if (v >= static_cast<std::uint32_t>(host)) continue;
        claimed[v] = 1;
        claimedColor[v] = GetColorAt(i);
      }
  }
  // Answers the host vertex at the place of AEnd, or kNone when there is none or another colour
  // holds it. If a red and then a blue piece end at corner 5, red claims it and blue goes on to
  // the indexer; sharing it would show both ends in the colour written last.
  auto cornerOf = [&](const float* AEnd, TColor AColor) {
    if (!corners) return shared_vertices::TPlaceTable::kNone;
    const std::uint32_t v = corners->Find(AEnd);
    if (v == shared_vertices::TPlaceTable::kNone) return v;
    if (!claimed[v]) {
      claimed[v] = 1;
      claimedColor[v] = AColor;
    } else if (claimedColor[v] != AColor) {
      return shared_vertices::TPlaceTable::kNone;
    }
    return v;
  };
  // The other ends' vertices, found by place and colour among the recent ones.
  std::int32_t vertices = CheckedAdd(host, FStore->GuestCount);
  shared_vertices::TVertexIndexer indexer(FStore->Values, vertices);
  const float* ends = ASource.GetVectorPointer();
  for (std::int32_t i = 0; i < pieces; ++i) {
    const TColor color = ASource.GetColorAt(i);
    for (std::size_t e = 0; e < 2; ++e) {
      const float* end = ends + (static_cast<std::size_t>(i) * 2 + e) * 3;
      std::uint32_t v = cornerOf(end, color);
      if (v == shared_vertices::TPlaceTable::kNone) v = indexer.VertexOf(end, color);
      FIndices[static_cast<std::size_t>(firstPiece + i) * 2 + e] = v;
    }
  }
  // What vertices has grown by belongs to the pieces; ends placed on corners add nothing.
  FStore->GuestCount = vertices - host;
  FCount = CheckedAdd(FCount, pieces);
  FitToCount();
}

// The part's pieces count from here on, but their indices are unwritten until CopyFrom, so nothing
// may read them in between. Settling colours and room here leaves CopyFrom nothing to resize.
std::pair<std::int32_t, std::int32_t> TPlotRecIndexedLinePieces::Extend(const TPlotRecIndexedLinePieces& APart) {
  const std::pair<std::int32_t, std::int32_t> first{FCount, FStore->GuestCount};
  if (APart.FCount == 0) return first;
  if (APart.FDrawnOn && !FDrawnOn)
    throw EInvalidOperation("Line pieces drawn on triangles join only pieces drawn on triangles.");
  if (FCount == 0 && !APart.FPerPiece) {
    FColor = APart.FColor;
    FSide = APart.FSide;
  } else if (APart.FPerPiece || APart.FColor != FColor || APart.FSide != FSide) {
    Diversify();
  }
  const std::int32_t vertices = CheckedAdd(FStore->GuestCount, APart.FStore->GuestCount);
  const std::int32_t pieces = CheckedAdd(FCount, APart.FCount);
  Reserve(vertices, pieces);
  FStore->GuestCount = vertices;
  FCount = pieces;
  return first;
}

void TPlotRecIndexedLinePieces::CopyFrom(const TPlotRecIndexedLinePieces& APart, std::int32_t AFirstPiece,
                                         std::int32_t AFirstVertex, std::int32_t ATrianglesFirstVertex) {
  const std::int32_t partHost = APart.FStore->HostCount;
  if (AFirstPiece < 0 || AFirstVertex < 0 || ATrianglesFirstVertex < 0 ||
      CheckedAdd(AFirstPiece, APart.FCount) > FCount ||
      CheckedAdd(AFirstVertex, APart.FStore->GuestCount) > FStore->GuestCount ||
      CheckedAdd(ATrianglesFirstVertex, partHost) > FStore->HostCount)
    RaiseRangeError();
  if (APart.FCount == 0) return;
  const std::int32_t own = CheckedAdd(FStore->HostCount, AFirstVertex);
  if (APart.FStore->GuestCount > 0)
    std::memcpy(FStore->Values.data() + static_cast<std::size_t>(own) * 3,
                APart.FStore->Values.data() + static_cast<std::size_t>(partHost) * 3,
                static_cast<std::size_t>(APart.FStore->GuestCount) * 3 * sizeof(float));
  // The part's corners move with its triangles, its own vertices with it.
  const auto host = static_cast<std::uint32_t>(partHost);
  const auto toCorners = static_cast<std::uint32_t>(ATrianglesFirstVertex);
  // Cannot fall below zero, as the check above ensures HostCount is at least partHost. With
  // partHost 4, HostCount 10, AFirstVertex 3 and ATrianglesFirstVertex 6, own is 13, toCorners 6
  // and toOwn 9: index 2 becomes 8, and index 5, the part's second own vertex, becomes 14.
  const auto toOwn = static_cast<std::uint32_t>(own) - host;
  std::uint32_t* target = FIndices.data() + static_cast<std::size_t>(AFirstPiece) * 2;
  for (std::size_t k = 0; k < static_cast<std::size_t>(APart.FCount) * 2; ++k) {
    const std::uint32_t v = APart.FIndices[k];
    target[k] = v < host ? v + toCorners : v + toOwn;
  }
  // With one common pair, Extend has already made sure that the part has the same.
  if (!FPerPiece) return;
  for (std::int32_t i = 0; i < APart.FCount; ++i) {
    FColors[static_cast<std::size_t>(AFirstPiece + i)] = APart.GetColorAt(i);
    FSides[static_cast<std::size_t>(AFirstPiece + i)] = APart.GetElementSide(i);
  }
}

void TPlotRecIndexedLinePieces::Reserve(std::int32_t AVertices, std::int32_t APieces) {
  const auto vertices = static_cast<std::int32_t>(FStore->Values.size() / 3) - FStore->HostCount;
  const auto pieces = static_cast<std::int32_t>(FIndices.size() / 2);
  // Taking the larger of each keeps a request for more pieces from cutting the vertex room, and
  // the other way round.
  if (AVertices > vertices || APieces > pieces) Resize(std::max(AVertices, vertices), std::max(APieces, pieces));
}

void TPlotRecIndexedLinePieces::FitToCount() { Resize(FStore->GuestCount, FCount); }

TQvxPointRec TPlotRecIndexedLinePieces::VertexAt(std::uint32_t AVertex) const {
  const float* at = &FStore->Values.At(static_cast<std::int64_t>(AVertex) * 3);
  return {at[0], at[1], at[2]};
}

std::pair<TQvxPointRec, TQvxPointRec> TPlotRecIndexedLinePieces::PieceAt(std::int32_t AIndex) const {
  // Checked against FCount, not the array size, as Reserve can leave spare slots after the last
  // piece.
  CheckIndex(AIndex, static_cast<std::size_t>(FCount));
  const auto at = static_cast<std::size_t>(AIndex) * 2;
  return {VertexAt(FIndices[at]), VertexAt(FIndices[at + 1])};
}

TColor TPlotRecIndexedLinePieces::GetColorAt(std::int32_t AIndex) const {
  CheckIndex(AIndex, static_cast<std::size_t>(FCount));
  return FPerPiece ? FColors[static_cast<std::size_t>(AIndex)] : FColor;
}

T3DElemSide* TPlotRecIndexedLinePieces::GetElementSide(std::int32_t AIndex) const {
  CheckIndex(AIndex, static_cast<std::size_t>(FCount));
  return FPerPiece ? FSides[static_cast<std::size_t>(AIndex)] : FSide;
}

void TPlotRecIndexedLinePieces::FillVertexColours(std::vector<std::uint8_t>& ABytes, std::uint8_t AAlpha) const {
  // Vertices where no piece ends, such as untaken corners of the triangles, stay zero in all four
  // bytes.
  ABytes.assign(static_cast<std::size_t>(VertexCount()) * 4, 0);
  for (std::int32_t i = 0; i < FCount; ++i) {
    const TColor color = GetColorAt(i);
    for (std::size_t e = 0; e < 2; ++e) {
      std::uint8_t* target =
          ABytes.data() + static_cast<std::size_t>(FIndices[static_cast<std::size_t>(i) * 2 + e]) * 4;
      plot_rec_arrays::PutRGB(target, color);
      target[3] = AAlpha;
    }
  }
}

void TPlotRecIndexedLinePieces::DoExpandBoundingBox(TBox& ABoundingBox) const {
  const float* values = FStore->Values.data();
  // Every own vertex is an end; of the triangles' only those the pieces take.
  if (FStore->HostCount == 0) {
    plot_rec_arrays::ExpandByPoints(ABoundingBox, values, static_cast<std::size_t>(FStore->GuestCount));
    return;
  }
  plot_rec_arrays::ExpandByPointsOf(ABoundingBox, values, static_cast<std::size_t>(FCount) * 2,
                                    [this](std::size_t AEnd) { return FIndices[AEnd]; });
}

}  // namespace qvx
