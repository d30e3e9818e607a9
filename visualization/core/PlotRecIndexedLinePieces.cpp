#include "visualization/core/PlotRecIndexedLinePieces.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Box.h"
#include "runtime/CheckedMath.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/SharedVertices.h"

namespace qvx {

TPlotRecIndexedLinePieces::TPlotRecIndexedLinePieces() : TModelPlotRec(nullptr) { SetLineWidth(0); }

void TPlotRecIndexedLinePieces::Resize(std::int32_t AVertices, std::int32_t APieces) {
  FVertices.ResizeForOverwrite(plot_rec_arrays::Slots(AVertices, 3));
  FIndices.ResizeForOverwrite(plot_rec_arrays::Slots(APieces, 2));
  if (FPerPiece) {
    FColors.ResizeForOverwrite(plot_rec_arrays::Slots(APieces, 1));
    FSides.ResizeForOverwrite(plot_rec_arrays::Slots(APieces, 1));
  }
}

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
  // Every end its own vertex at the most; the room left over goes at the end.
  Resize(CheckedAdd(FVertexCount, CheckedMul(pieces, 2)), CheckedAdd(FCount, pieces));
  // The colours and sides as the source keeps them.
  for (std::int32_t i = 0; i < pieces && !FPerPiece; ++i) {
    const TColor color = ASource.GetColorAt(i);
    T3DElemSide* side = ASource.GetElementSide(i);
    if (FCount + i == 0) {
      FColor = color;
      FSide = side;
    } else if (color != FColor || side != FSide) {
      Diversify();
    }
  }
  if (FPerPiece)
    for (std::int32_t i = 0; i < pieces; ++i) {
      FColors[static_cast<std::size_t>(firstPiece + i)] = ASource.GetColorAt(i);
      FSides[static_cast<std::size_t>(firstPiece + i)] = ASource.GetElementSide(i);
    }
  // The ends' vertices, found by place and colour among the recent ones.
  shared_vertices::TVertexIndexer indexer(FVertices, FVertexCount);
  const float* ends = ASource.GetVectorPointer();
  for (std::int32_t i = 0; i < pieces; ++i) {
    const TColor color = ASource.GetColorAt(i);
    for (std::size_t e = 0; e < 2; ++e)
      FIndices[static_cast<std::size_t>(firstPiece + i) * 2 + e] =
          indexer.VertexOf(ends + (static_cast<std::size_t>(i) * 2 + e) * 3, color);
  }
  FCount = CheckedAdd(FCount, pieces);
  FitToCount();
}

std::pair<std::int32_t, std::int32_t> TPlotRecIndexedLinePieces::Extend(const TPlotRecIndexedLinePieces& APart) {
  const std::pair<std::int32_t, std::int32_t> first{FCount, FVertexCount};
  if (APart.FCount == 0) return first;
  if (FCount == 0 && !APart.FPerPiece) {
    FColor = APart.FColor;
    FSide = APart.FSide;
  } else if (APart.FPerPiece || APart.FColor != FColor || APart.FSide != FSide) {
    Diversify();
  }
  const std::int32_t vertices = CheckedAdd(FVertexCount, APart.FVertexCount);
  const std::int32_t pieces = CheckedAdd(FCount, APart.FCount);
  Reserve(vertices, pieces);
  FVertexCount = vertices;
  FCount = pieces;
  return first;
}

void TPlotRecIndexedLinePieces::CopyFrom(const TPlotRecIndexedLinePieces& APart, std::int32_t AFirstPiece,
                                         std::int32_t AFirstVertex) {
  if (AFirstPiece < 0 || AFirstVertex < 0 || CheckedAdd(AFirstPiece, APart.FCount) > FCount ||
      CheckedAdd(AFirstVertex, APart.FVertexCount) > FVertexCount)
    RaiseRangeError();
  if (APart.FCount == 0) return;
  shared_vertices::CopyPart(FVertices.data() + static_cast<std::size_t>(AFirstVertex) * 3, APart.FVertices.data(),
                            APart.FVertexCount, FIndices.data() + static_cast<std::size_t>(AFirstPiece) * 2,
                            APart.FIndices.data(), static_cast<std::size_t>(APart.FCount) * 2, AFirstVertex);
  if (!FPerPiece) return;
  for (std::int32_t i = 0; i < APart.FCount; ++i) {
    FColors[static_cast<std::size_t>(AFirstPiece + i)] = APart.GetColorAt(i);
    FSides[static_cast<std::size_t>(AFirstPiece + i)] = APart.GetElementSide(i);
  }
}

void TPlotRecIndexedLinePieces::Reserve(std::int32_t AVertices, std::int32_t APieces) {
  const auto vertices = static_cast<std::int32_t>(FVertices.size() / 3);
  const auto pieces = static_cast<std::int32_t>(FIndices.size() / 2);
  if (AVertices > vertices || APieces > pieces) Resize(std::max(AVertices, vertices), std::max(APieces, pieces));
}

void TPlotRecIndexedLinePieces::FitToCount() { Resize(FVertexCount, FCount); }

TQvxPointRec TPlotRecIndexedLinePieces::VertexAt(std::uint32_t AVertex) const {
  const float* at = &FVertices.At(static_cast<std::int64_t>(AVertex) * 3);
  return {at[0], at[1], at[2]};
}

std::pair<TQvxPointRec, TQvxPointRec> TPlotRecIndexedLinePieces::PieceAt(std::int32_t AIndex) const {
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
  ABytes.assign(static_cast<std::size_t>(FVertexCount) * 4, 0);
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
  plot_rec_arrays::ExpandByPoints(ABoundingBox, FVertices.data(), static_cast<std::size_t>(FVertexCount));
}

}  // namespace qvx
