#include "visualization/core/PlotRecIndexedLinePieces.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "core/Box.h"
#include "runtime/CheckedMath.h"
#include "visualization/core/PlotRecLines.h"

namespace qvx {

namespace plot_rec_indexed_line_pieces {

constexpr std::uint32_t kEmptySlot = 0xFFFFFFFF;

// A vertex as its bits: its place and the colour of the pieces that end there.
struct TVertexKey {
  std::uint32_t Bits[4];
  friend bool operator==(const TVertexKey&, const TVertexKey&) = default;
};

TVertexKey KeyOf(const float* APoint, TColor AColor) {
  TVertexKey key{};
  std::memcpy(key.Bits, APoint, 3 * sizeof(float));
  key.Bits[3] = AColor;
  return key;
}

std::size_t HashOf(const TVertexKey& AKey) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL;
  for (const std::uint32_t bits : AKey.Bits) h = (h ^ bits) * 0xFF51AFD7ED558CCDULL;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

}  // namespace plot_rec_indexed_line_pieces

namespace pilp = plot_rec_indexed_line_pieces;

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
  const std::int32_t firstVertex = FVertexCount;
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
  // The ends' vertices, found by place and colour in an open table of the vertices made here.
  const std::size_t slots = std::bit_ceil(static_cast<std::size_t>(pieces) * 4);
  std::vector<std::uint32_t> table(slots, pilp::kEmptySlot);
  std::vector<TColor> colours;
  colours.reserve(static_cast<std::size_t>(pieces) * 2);
  const float* ends = ASource.GetVectorPointer();
  for (std::int32_t i = 0; i < pieces; ++i) {
    const TColor color = ASource.GetColorAt(i);
    for (std::int32_t e = 0; e < 2; ++e) {
      const float* point = ends + (static_cast<std::size_t>(i) * 2 + static_cast<std::size_t>(e)) * 3;
      const pilp::TVertexKey key = pilp::KeyOf(point, color);
      std::size_t at = pilp::HashOf(key) & (slots - 1);
      std::uint32_t vertex = pilp::kEmptySlot;
      for (;; at = (at + 1) & (slots - 1)) {
        const std::uint32_t found = table[at];
        if (found == pilp::kEmptySlot) break;
        const std::size_t local = found - static_cast<std::uint32_t>(firstVertex);
        if (pilp::KeyOf(FVertices.data() + static_cast<std::size_t>(found) * 3, colours[local]) == key) {
          vertex = found;
          break;
        }
      }
      if (vertex == pilp::kEmptySlot) {
        vertex = static_cast<std::uint32_t>(FVertexCount++);
        std::memcpy(FVertices.data() + static_cast<std::size_t>(vertex) * 3, point, 3 * sizeof(float));
        colours.push_back(color);
        table[at] = vertex;
      }
      FIndices[(static_cast<std::size_t>(firstPiece + i)) * 2 + static_cast<std::size_t>(e)] = vertex;
    }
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
  std::memcpy(FVertices.data() + static_cast<std::size_t>(AFirstVertex) * 3, APart.FVertices.data(),
              static_cast<std::size_t>(APart.FVertexCount) * 3 * sizeof(float));
  const auto offset = static_cast<std::uint32_t>(AFirstVertex);
  std::uint32_t* indices = FIndices.data() + static_cast<std::size_t>(AFirstPiece) * 2;
  for (std::size_t k = 0; k < static_cast<std::size_t>(APart.FCount) * 2; ++k) indices[k] = APart.FIndices[k] + offset;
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
