// The structures of a sample written with TSampleProjectSpec::Structures, on
// the soil's own nodes (no node of their own, so the mesh keeps its counts):
//
// - the box: a plate wall of 6-node triangles across the box at the middle
//   grid plane of x (chain 1), over its whole width and height; a geogrid of
//   6-node triangles behind the wall, one cell below the top; a node-to-node
//   anchor from the wall, one cell below the top, to a node further back and
//   lower; a fixed-end anchor on the wall one cell above the foot; an embedded
//   beam of 3-node lines down the grid line at the back corner of the box
//   (x and y of its last cell), through the whole height;
// - the strip: a plate of 3-node lines along its whole top edge and a
//   node-to-node anchor from the top of the second cell edge down to the foot
//   two cells further.
//
// Triangles are given in contour order (corner, middle, corner, middle,
// corner, middle) along the faces the box's tetrahedra share (diagonal from
// the lower to the higher corner), lines as start, middle, end.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/sample_project/CanonicalGeometry.h"

namespace qvx::sample {

struct TSampleFixedAnchor {
  std::int32_t Node = 0;
  // Its direction (unit vector, into the soil behind the wall) and its equivalent length.
  std::array<double, 3> Direction{};
  double Length = 0.0;
};

struct TSampleEmbeddedBeamElement {
  std::array<std::int32_t, 3> Nodes{};
  // The soil element (box numbering, from 1) that holds the element's line.
  std::int32_t SoilElement = 0;
};

struct TSampleStructureLayout {
  std::vector<std::array<std::int32_t, 6>> PlateTriangles;  // 3D
  std::vector<std::array<std::int32_t, 3>> PlateLines;      // 2D
  std::vector<std::array<std::int32_t, 6>> GeogridTriangles;
  std::vector<std::array<std::int32_t, 2>> Anchors;
  std::vector<TSampleFixedAnchor> FixedAnchors;
  std::vector<TSampleEmbeddedBeamElement> EmbeddedBeam;
};

namespace sample_structures {

// The two triangles of a cell face over its 3 × 3 half-cell grid (u, v), in contour order.
inline constexpr std::int32_t FaceTriangles[2][6][2] = {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 1}},
                                                        {{0, 0}, {1, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}};

}  // namespace sample_structures

inline TSampleStructureLayout BoxStructureLayout(const canonical::TBoxSize& ABox) {
  using namespace sample_structures;
  TSampleStructureLayout layout;
  const std::int32_t gx = 2 * ABox.NX + 1, gy = 2 * ABox.NY + 1;
  const auto node = [&](std::int32_t i, std::int32_t j, std::int32_t k) { return 1 + i + gx * (j + gy * k); };
  // The wall: the plane of x at grid index wall, cells along y (u) and z (v).
  const std::int32_t wall = 2 * (ABox.NX / 2);
  for (std::int32_t b = 0; b < ABox.NZ; ++b)
    for (std::int32_t a = 0; a < ABox.NY; ++a)
      for (const auto& triangle : FaceTriangles) {
        std::array<std::int32_t, 6>& t = layout.PlateTriangles.emplace_back();
        for (std::size_t p = 0; p < 6; ++p) t[p] = node(wall, 2 * a + triangle[p][0], 2 * b + triangle[p][1]);
      }
  // The geogrid behind the wall (from the wall to the box's end in x), one cell below the top.
  const std::int32_t level = 2 * (ABox.NZ - 1);
  for (std::int32_t b = 0; b < ABox.NY; ++b)
    for (std::int32_t a = wall / 2; a < ABox.NX; ++a)
      for (const auto& triangle : FaceTriangles) {
        std::array<std::int32_t, 6>& t = layout.GeogridTriangles.emplace_back();
        for (std::size_t p = 0; p < 6; ++p) t[p] = node(2 * a + triangle[p][0], 2 * b + triangle[p][1], level);
      }
  // The anchors in the middle of the wall's width.
  const std::int32_t middle = 2 * (ABox.NY / 2);
  const std::int32_t far = std::min(wall + 4, 2 * ABox.NX);
  layout.Anchors.push_back({node(wall, middle, level), node(far, middle, std::max(level - 2, 0))});
  layout.FixedAnchors.push_back({node(wall, middle, std::min(2, 2 * ABox.NZ)), {1.0, 0.0, 0.0}, 3.0});
  // The embedded beam down the grid line at the low corner of the back cells;
  // the cell's third tetrahedron (its path starts along z) holds that edge.
  const std::int32_t cx = ABox.NX - 1, cy = ABox.NY - 1;
  for (std::int32_t cz = 0; cz < ABox.NZ; ++cz) {
    const std::int32_t cell = cx + ABox.NX * (cy + ABox.NY * cz);
    layout.EmbeddedBeam.push_back(
        {{node(2 * cx, 2 * cy, 2 * cz + 2), node(2 * cx, 2 * cy, 2 * cz + 1), node(2 * cx, 2 * cy, 2 * cz)},
         6 * cell + 3});
  }
  return layout;
}

// The strip of ACells cells (node (i, j) at half-cell i along x and j up).
inline TSampleStructureLayout StripStructureLayout(std::int32_t ACells) {
  TSampleStructureLayout layout;
  const std::int32_t columns = 2 * ACells + 1;
  const auto node = [&](std::int32_t i, std::int32_t j) { return 1 + i + columns * j; };
  for (std::int32_t c = 0; c < ACells; ++c)
    layout.PlateLines.push_back({node(2 * c, 2), node(2 * c + 1, 2), node(2 * c + 2, 2)});
  layout.Anchors.push_back({node(2, 2), node(std::min(6, 2 * ACells), 0)});
  return layout;
}

}  // namespace qvx::sample
