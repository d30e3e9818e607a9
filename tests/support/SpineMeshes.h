// Structures as the arrays the centre-line library reads: volumes of unit
// cells in space and regions of unit cells in the plane, each cell of the
// volume cut at its half into 8 sub-cubes of 6 tetrahedra (as a ten-node
// tetrahedron's eight sub-tetrahedra refine it), each cell of a region into 4
// squares of 2 triangles. The boundary (contour) is the faces or edges no
// other cell shares, turned outwards.
//
//   TSpineMesh pile = VolumeOfCells(ColumnCells(0, 0, 2, 10));  // a 2 x 2 x 10 pile
//   generateCenterLines(pile.Points.data(), pile.PointCount(), pile.Contour.data(), ...);
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace qvx::test {

struct TSpineMesh {
  std::vector<double> Points;  // x, y, z per point
  std::vector<std::int32_t> Contour;
  std::vector<std::int32_t> Mesh;
  std::uint64_t PointCount() const { return Points.size() / 3; }
};

using TCell = std::array<int, 3>;

// The cells of a W x W column from cell (AX, AY) through AHeight cells.
inline std::set<TCell> ColumnCells(int AX, int AY, int AW, int AHeight) {
  std::set<TCell> cells;
  for (int i = 0; i < AW; ++i)
    for (int j = 0; j < AW; ++j)
      for (int k = 0; k < AHeight; ++k) cells.insert({AX + i, AY + j, k});
  return cells;
}

namespace spine_meshes {

class TGridPoints {
public:
  std::int32_t At(int AI, int AJ, int AK, TSpineMesh& AMesh) {
    const auto [found, added] = FIndex.try_emplace({AI, AJ, AK}, static_cast<std::int32_t>(AMesh.PointCount()));
    if (added) AMesh.Points.insert(AMesh.Points.end(), {0.5 * AI, 0.5 * AJ, 0.5 * AK});
    return found->second;
  }

private:
  std::map<std::tuple<int, int, int>, std::int32_t> FIndex;
};

inline double Volume(const TSpineMesh& AMesh, const std::array<std::int32_t, 4>& ATet) {
  const auto p = [&](int k, int c) { return AMesh.Points[3 * static_cast<std::size_t>(ATet[k]) + c]; };
  double u[3], v[3], w[3];
  for (int c = 0; c < 3; ++c) {
    u[c] = p(1, c) - p(0, c);
    v[c] = p(2, c) - p(0, c);
    w[c] = p(3, c) - p(0, c);
  }
  return u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) + u[2] * (v[0] * w[1] - v[1] * w[0]);
}

}  // namespace spine_meshes

// The volume of the cells (unit cubes at their integer corners).
inline TSpineMesh VolumeOfCells(const std::set<TCell>& ACells) {
  using namespace spine_meshes;
  constexpr int Orders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
  TSpineMesh mesh;
  TGridPoints grid;
  std::map<std::array<std::int32_t, 3>, std::pair<int, std::array<std::int32_t, 3>>> faces;
  for (const TCell& cell : ACells)
    for (int s = 0; s < 8; ++s) {
      const int base[3] = {2 * cell[0] + (s & 1), 2 * cell[1] + (s >> 1 & 1), 2 * cell[2] + (s >> 2 & 1)};
      for (const auto& order : Orders) {
        int corner[3] = {base[0], base[1], base[2]};
        std::array<std::int32_t, 4> tet{};
        tet[0] = grid.At(corner[0], corner[1], corner[2], mesh);
        for (int k = 0; k < 3; ++k) {
          ++corner[order[k]];
          tet[static_cast<std::size_t>(k + 1)] = grid.At(corner[0], corner[1], corner[2], mesh);
        }
        if (Volume(mesh, tet) < 0) std::swap(tet[1], tet[2]);
        mesh.Mesh.insert(mesh.Mesh.end(), tet.begin(), tet.end());
        const std::array<std::array<std::int32_t, 3>, 4> sides = {
            {{tet[0], tet[2], tet[1]}, {tet[0], tet[1], tet[3]}, {tet[0], tet[3], tet[2]}, {tet[1], tet[2], tet[3]}}};
        for (const auto& side : sides) {
          auto key = side;
          std::sort(key.begin(), key.end());
          auto& entry = faces[key];
          ++entry.first;
          entry.second = side;
        }
      }
    }
  for (const auto& [key, entry] : faces)
    if (entry.first == 1) mesh.Contour.insert(mesh.Contour.end(), entry.second.begin(), entry.second.end());
  return mesh;
}

// The plane region of the cells (unit squares at their integer corners, the
// third coordinate not read), z 0; the contour holds its boundary edges.
inline TSpineMesh RegionOfCells(const std::set<TCell>& ACells) {
  using namespace spine_meshes;
  TSpineMesh mesh;
  TGridPoints grid;
  std::map<std::pair<std::int32_t, std::int32_t>, std::pair<int, std::array<std::int32_t, 2>>> edges;
  for (const TCell& cell : ACells)
    for (int s = 0; s < 4; ++s) {
      const int i = 2 * cell[0] + (s & 1), j = 2 * cell[1] + (s >> 1);
      const std::int32_t a = grid.At(i, j, 0, mesh), b = grid.At(i + 1, j, 0, mesh), c = grid.At(i + 1, j + 1, 0, mesh),
                         d = grid.At(i, j + 1, 0, mesh);
      for (const std::array<std::int32_t, 3>& t : {std::array<std::int32_t, 3>{a, b, c}, {a, c, d}}) {
        mesh.Mesh.insert(mesh.Mesh.end(), t.begin(), t.end());
        for (int e = 0; e < 3; ++e) {
          const std::int32_t from = t[static_cast<std::size_t>(e)], to = t[static_cast<std::size_t>((e + 1) % 3)];
          auto& entry = edges[{std::min(from, to), std::max(from, to)}];
          ++entry.first;
          entry.second = {from, to};
        }
      }
    }
  for (const auto& [key, entry] : edges)
    if (entry.first == 1) mesh.Contour.insert(mesh.Contour.end(), entry.second.begin(), entry.second.end());
  return mesh;
}

}  // namespace qvx::test
