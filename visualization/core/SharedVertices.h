// The vertices that indexed batches share: each vertex is a place (x, y, z in
// single precision) in one colour, and the ends or corners met at the same
// place in the same colour take the same vertex while it is among the recent
// ones. Batches are filled element by element, so the neighbours of an end or
// corner were met shortly before; one met again after its vertex has left the
// recent ones gets a vertex of its own at the same place and in the same
// colour, which draws the same pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/CanvasRestorer.h"
#include "visualization/core/PlotRecArrays.h"

namespace qvx::shared_vertices {

// The vertices a triangle batch shares with the line pieces drawn on it (the
// outlines of the same elements): the triangles' vertices first, then those
// of the pieces' ends that are no corner. Each is x, y, z in single precision.
struct TVertexStore {
  plot_rec_arrays::TPodArray<float> Values;
  // The triangles' vertices, and the pieces' own after them.
  std::int32_t HostCount = 0;
  std::int32_t GuestCount = 0;
  // Whether a batch of pieces is drawn on the triangles (one at the most).
  bool HasGuest = false;
};

// The vertices of an array by place (their x, y, z bits), to find the vertex
// an end drawn at exactly that place can take; of several at one place the
// least is found. Many vertices are entered side by side when AThreaded.
class TPlaceTable {
public:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

  TPlaceTable(const float* AVertices, std::int32_t ACount, bool AThreaded = false);
  // The least vertex at APoint (three floats); kNone when there is none.
  std::uint32_t Find(const float* APoint) const {
    std::size_t at = Hash(APoint);
    while (FSlots[at] != kNone) {
      if (Same(FSlots[at], APoint)) return FSlots[at];
      at = (at + 1) & (FSlots.size() - 1);
    }
    return kNone;
  }

private:
  // Enters AVertex while other threads enter others.
  void Enter(std::uint32_t AVertex);
  std::size_t Hash(const float* APoint) const {
    std::uint32_t bits[3];
    std::memcpy(bits, APoint, sizeof(bits));
    const std::uint64_t h =
        bits[0] * 0x9E3779B97F4A7C15ULL ^ bits[1] * 0xC2B2AE3D27D4EB4FULL ^ bits[2] * 0x165667B19E3779F9ULL;
    return static_cast<std::size_t>(h >> 32) & (FSlots.size() - 1);
  }
  bool Same(std::uint32_t AVertex, const float* APoint) const {
    return std::memcmp(FVertices + static_cast<std::size_t>(AVertex) * 3, APoint, 3 * sizeof(float)) == 0;
  }

  const float* FVertices;
  std::vector<std::uint32_t> FSlots;
};

// Writes a part's AVertexCount vertices (x, y, z each) to AVertexTarget and
// its AIndexCount vertex numbers to AIndexTarget, the numbers moved by AFirstVertex.
inline void CopyPart(float* AVertexTarget, const float* AVertices, std::int32_t AVertexCount,
                     std::uint32_t* AIndexTarget, const std::uint32_t* AIndices, std::size_t AIndexCount,
                     std::int32_t AFirstVertex) {
  if (AVertexCount > 0)
    std::memcpy(AVertexTarget, AVertices, static_cast<std::size_t>(AVertexCount) * 3 * sizeof(float));
  const auto offset = static_cast<std::uint32_t>(AFirstVertex);
  for (std::size_t k = 0; k < AIndexCount; ++k) AIndexTarget[k] = AIndices[k] + offset;
}

class TVertexIndexer {
public:
  // AVertices keeps x, y, z of each vertex and has room for as many more from
  // AVertexCount on as there will be points asked for.
  TVertexIndexer(plot_rec_arrays::TPodArray<float>& AVertices, std::int32_t& AVertexCount)
      : FVertices(AVertices), FVertexCount(AVertexCount), FRecent(kRecentSlots) {}

  // The vertex of APoint (three floats) in AColor, made at the end when none of the recent ones is it.
  std::uint32_t VertexOf(const float* APoint, TColor AColor) {
    TSlot key{};
    std::memcpy(key.Bits, APoint, 3 * sizeof(float));
    key.Bits[3] = AColor;
    key.Vertex = 1;
    TSlot& slot = FRecent[Hash(key) & (kRecentSlots - 1)];
    if (slot.Vertex != 0 && std::memcmp(slot.Bits, key.Bits, sizeof(key.Bits)) == 0) return slot.Vertex - 1;
    const auto vertex = static_cast<std::uint32_t>(FVertexCount++);
    std::memcpy(FVertices.data() + static_cast<std::size_t>(vertex) * 3, APoint, 3 * sizeof(float));
    slot = key;
    slot.Vertex = vertex + 1;
    return vertex;
  }

private:
  static constexpr std::size_t kRecentSlots = 8192;

  // A recent vertex (its number + 1; 0 for an empty slot) with its place and colour.
  struct TSlot {
    std::uint32_t Bits[4];
    std::uint32_t Vertex;
  };
  static std::size_t Hash(const TSlot& AKey) {
    const std::uint64_t h = AKey.Bits[0] * 0x9E3779B97F4A7C15ULL ^ AKey.Bits[1] * 0xC2B2AE3D27D4EB4FULL ^
                            AKey.Bits[2] * 0x165667B19E3779F9ULL ^ AKey.Bits[3] * 0xFF51AFD7ED558CCDULL;
    return static_cast<std::size_t>(h >> 40);
  }

  plot_rec_arrays::TPodArray<float>& FVertices;
  std::int32_t& FVertexCount;
  std::vector<TSlot> FRecent;
};

}  // namespace qvx::shared_vertices
