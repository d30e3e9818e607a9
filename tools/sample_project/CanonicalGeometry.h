// The geometry of the canonical test models, with nothing but the standard
// library, so that every form of a model (in memory, project database, block
// files) is built from the same numbers and a test can compare them:
//
// - Two 10-node tetrahedra sharing a face: corners (0,0,0), (1,0,0), (0,1,0),
//   (0,0,1) (nodes 1 to 4) and (1,1,1) (node 5) across their shared face;
//   mid-edge nodes on the edge midpoints, numbered 6 on as they first appear.
// - A strip of six-node triangles over the cells [i, i+1] × [0, 1], two per
//   cell, numbered from 1 along x; the first half in cluster 1, the rest in
//   cluster 2. Nodes on the half-cell grid, x fastest.
// - A box of NX × NY × NZ unit cells, each cut into six 10-node tetrahedra
//   along its main diagonal; nodes numbered x fastest on the half-cell grid
//   ((2NX+1)(2NY+1)(2NZ+1) nodes), elements cell by cell, x fastest.
//
// Node numbers count from 1; node orders are the stored ones (tetrahedron:
// corners, then mid-edge nodes of edges 0-1, 1-2, 2-0, 0-3, 1-3, 2-3; triangle:
// corners, then mid-side nodes of sides 0-1, 1-2, 2-0). Results: a linear
// displacement field (so strains are constant) and constant stresses per element.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qvx::sample::canonical {

struct TPoint {
  double X = 0;
  double Y = 0;
  double Z = 0;
  bool operator==(const TPoint&) const = default;
};

// Mid-edge nodes 4 to 9 of a 10-node tetrahedron lie between these corners.
inline constexpr int TetraMidEdges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
// Mid-side nodes 3 to 5 of a 6-node triangle.
inline constexpr int TriangleMidSides[3][2] = {{0, 1}, {1, 2}, {2, 0}};

struct TMesh {
  int Dimension = 3;
  int NodesPerElement = 10;
  std::vector<TPoint> Nodes;                // node k at index k - 1
  std::vector<std::uint64_t> Connectivity;  // NodesPerElement node numbers per element
  std::vector<std::int32_t> Clusters;       // per element, from 1

  std::uint64_t NodeCount() const { return Nodes.size(); }
  std::uint64_t ElementCount() const { return Connectivity.size() / static_cast<std::size_t>(NodesPerElement); }
  const TPoint& Node(std::uint64_t ANumber) const { return Nodes[ANumber - 1]; }
  // Coordinates, Dimension values per node.
  std::vector<double> Coordinates() const {
    std::vector<double> values;
    values.reserve(Nodes.size() * static_cast<std::size_t>(Dimension));
    for (const TPoint& p : Nodes) {
      values.push_back(p.X);
      values.push_back(p.Y);
      if (Dimension == 3) values.push_back(p.Z);
    }
    return values;
  }
};

namespace canonical_geometry {

inline TPoint Mid(const TPoint& A, const TPoint& B) { return {(A.X + B.X) / 2, (A.Y + B.Y) / 2, (A.Z + B.Z) / 2}; }

// The node at exactly that position, added when there is none yet.
inline std::uint64_t NodeAt(TMesh& AMesh, const TPoint& APoint) {
  for (std::size_t i = 0; i < AMesh.Nodes.size(); ++i)
    if (AMesh.Nodes[i] == APoint) return i + 1;
  AMesh.Nodes.push_back(APoint);
  return AMesh.Nodes.size();
}

inline void AddTetra(TMesh& AMesh, const std::array<TPoint, 4>& ACorners, std::int32_t ACluster) {
  for (const TPoint& c : ACorners) AMesh.Connectivity.push_back(NodeAt(AMesh, c));
  for (const auto& e : TetraMidEdges)
    AMesh.Connectivity.push_back(
        NodeAt(AMesh, Mid(ACorners[static_cast<std::size_t>(e[0])], ACorners[static_cast<std::size_t>(e[1])])));
  AMesh.Clusters.push_back(ACluster);
}

}  // namespace canonical_geometry

// The two tetrahedra: 14 nodes; the first in cluster 1, the second in cluster 2.
inline TMesh TwoTetrahedra() {
  TMesh mesh;
  const TPoint corners[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
  for (const TPoint& c : corners) mesh.Nodes.push_back(c);
  canonical_geometry::AddTetra(mesh, {corners[0], corners[1], corners[2], corners[3]}, 1);
  // Corners 1 and 2 swapped against the shared face's order keep the volume positive.
  canonical_geometry::AddTetra(mesh, {corners[4], corners[2], corners[1], corners[3]}, 2);
  return mesh;
}

// The shared face of the two tetrahedra as a 6-node triangle (corners 2, 3, 4
// of the first element's order and the mid-side nodes between them).
inline std::array<std::uint64_t, 6> TwoTetrahedraSharedFace() {
  const TMesh mesh = TwoTetrahedra();
  const auto& c = mesh.Connectivity;
  // Element 1: corners 1 (node 2), 2 (node 3), 3 (node 4); mid-edges 1-2 (index 5), 2-3 (index 9), 1-3 (index 8).
  return {c[1], c[2], c[3], c[5], c[9], c[8]};
}

// The triangle strip of ACount triangles.
inline TMesh TriangleStrip(std::int32_t ACount = 4) {
  TMesh mesh;
  mesh.Dimension = 2;
  mesh.NodesPerElement = 6;
  const std::int32_t cells = (ACount + 1) / 2;
  const std::int32_t columns = 2 * cells + 1;
  for (std::int32_t j = 0; j < 3; ++j)
    for (std::int32_t i = 0; i < columns; ++i) mesh.Nodes.push_back({0.5 * i, 0.5 * j, 0.0});
  auto node = [&](std::int32_t i, std::int32_t j) { return static_cast<std::uint64_t>(1 + i + columns * j); };
  // The corners of the lower and the upper triangle of a cell, in half cells.
  constexpr std::int32_t Corners[2][3][2] = {{{0, 0}, {2, 0}, {2, 2}}, {{0, 0}, {2, 2}, {0, 2}}};
  for (std::int32_t t = 0; t < ACount; ++t) {
    const auto& c = Corners[t % 2];
    const std::int32_t x = 2 * (t / 2);
    for (std::size_t k = 0; k < 3; ++k) mesh.Connectivity.push_back(node(x + c[k][0], c[k][1]));
    for (const auto& side : TriangleMidSides) {
      const auto& a = c[side[0]];
      const auto& b = c[side[1]];
      mesh.Connectivity.push_back(node(x + (a[0] + b[0]) / 2, (a[1] + b[1]) / 2));
    }
    mesh.Clusters.push_back(t < (ACount + 1) / 2 ? 1 : 2);
  }
  return mesh;
}

// The node number of the strip's node at half-cell position (AI, AJ).
inline std::uint64_t TriangleStripNode(std::int32_t ACount, std::int32_t AI, std::int32_t AJ) {
  const std::int32_t columns = 2 * ((ACount + 1) / 2) + 1;
  return static_cast<std::uint64_t>(1 + AI + columns * AJ);
}

// A plane cluster with a hole: 3 × 3 unit cells over [0, 3] × [0, 3], two
// six-node triangles per cell as in the strip, cells numbered x fastest; the
// middle cell (the hole of cluster 1) is cluster 2. Nodes on the half-cell
// grid of 7 × 7, x fastest.
inline constexpr std::int32_t ClusterWithHoleColumns = 7;

inline std::uint64_t ClusterWithHoleNode(std::int32_t AI, std::int32_t AJ) {
  return static_cast<std::uint64_t>(1 + AI + ClusterWithHoleColumns * AJ);
}

inline TMesh ClusterWithHole() {
  TMesh mesh;
  mesh.Dimension = 2;
  mesh.NodesPerElement = 6;
  for (std::int32_t j = 0; j < ClusterWithHoleColumns; ++j)
    for (std::int32_t i = 0; i < ClusterWithHoleColumns; ++i) mesh.Nodes.push_back({0.5 * i, 0.5 * j, 0.0});
  constexpr std::int32_t Corners[2][3][2] = {{{0, 0}, {2, 0}, {2, 2}}, {{0, 0}, {2, 2}, {0, 2}}};
  for (std::int32_t cy = 0; cy < 3; ++cy)
    for (std::int32_t cx = 0; cx < 3; ++cx)
      for (const auto& c : Corners) {
        for (std::size_t k = 0; k < 3; ++k)
          mesh.Connectivity.push_back(ClusterWithHoleNode(2 * cx + c[k][0], 2 * cy + c[k][1]));
        for (const auto& side : TriangleMidSides) {
          const auto& a = c[side[0]];
          const auto& b = c[side[1]];
          mesh.Connectivity.push_back(ClusterWithHoleNode(2 * cx + (a[0] + b[0]) / 2, 2 * cy + (a[1] + b[1]) / 2));
        }
        mesh.Clusters.push_back(cx == 1 && cy == 1 ? 2 : 1);
      }
  return mesh;
}

struct TBoxSize {
  std::int32_t NX = 1;
  std::int32_t NY = 1;
  std::int32_t NZ = 1;

  std::uint64_t ElementCount() const { return 6ull * NX * NY * NZ; }
  std::uint64_t NodeCount() const { return (2ull * NX + 1) * (2ull * NY + 1) * (2ull * NZ + 1); }
};

// The position of box node ANumber.
inline TPoint BoxNode(const TBoxSize& ASize, std::uint64_t ANumber) {
  const std::uint64_t gx = 2ull * ASize.NX + 1, gy = 2ull * ASize.NY + 1;
  const std::uint64_t index = ANumber - 1;
  return {0.5 * static_cast<double>(index % gx), 0.5 * static_cast<double>(index / gx % gy),
          0.5 * static_cast<double>(index / (gx * gy))};
}

// The ten node numbers of box element AElement (from 1). The six tetrahedra of
// a cell follow the paths from its lowest to its highest corner along the axes
// in each order; the odd orders are turned (corners 1 and 2 exchanged) to keep
// every volume positive.
inline std::array<std::uint64_t, 10> BoxElementNodes(const TBoxSize& ASize, std::uint64_t AElement) {
  constexpr std::int32_t Orders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
  const std::uint64_t gx = 2ull * ASize.NX + 1, gy = 2ull * ASize.NY + 1;
  const std::uint64_t index = AElement - 1;
  const auto t = static_cast<std::int32_t>(index % 6);
  const std::uint64_t cell = index / 6;
  const auto cx = static_cast<std::int64_t>(cell % static_cast<std::uint64_t>(ASize.NX));
  const auto cy =
      static_cast<std::int64_t>(cell / static_cast<std::uint64_t>(ASize.NX) % static_cast<std::uint64_t>(ASize.NY));
  const auto cz =
      static_cast<std::int64_t>(cell / (static_cast<std::uint64_t>(ASize.NX) * static_cast<std::uint64_t>(ASize.NY)));
  std::array<std::array<std::int64_t, 3>, 4> corners{};
  corners[0] = {2 * cx, 2 * cy, 2 * cz};
  for (std::size_t s = 0; s < 3; ++s) {
    corners[s + 1] = corners[s];
    corners[s + 1][static_cast<std::size_t>(Orders[t][s])] += 2;
  }
  if (t >= 3) std::swap(corners[1], corners[2]);
  auto node = [&](const std::array<std::int64_t, 3>& p) {
    return 1 + static_cast<std::uint64_t>(p[0]) +
           gx * (static_cast<std::uint64_t>(p[1]) + gy * static_cast<std::uint64_t>(p[2]));
  };
  std::array<std::uint64_t, 10> nodes{};
  for (std::size_t c = 0; c < 4; ++c) nodes[c] = node(corners[c]);
  for (std::size_t e = 0; e < 6; ++e) {
    const auto& a = corners[static_cast<std::size_t>(TetraMidEdges[e][0])];
    const auto& b = corners[static_cast<std::size_t>(TetraMidEdges[e][1])];
    nodes[4 + e] = node({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
  }
  return nodes;
}

// The whole box as a mesh (cluster 1); for large boxes use BoxNode and BoxElementNodes.
inline TMesh BoxMesh(const TBoxSize& ASize) {
  TMesh mesh;
  mesh.Nodes.reserve(ASize.NodeCount());
  for (std::uint64_t n = 1; n <= ASize.NodeCount(); ++n) mesh.Nodes.push_back(BoxNode(ASize, n));
  mesh.Connectivity.reserve(ASize.ElementCount() * 10);
  for (std::uint64_t e = 1; e <= ASize.ElementCount(); ++e)
    for (const std::uint64_t n : BoxElementNodes(ASize, e)) mesh.Connectivity.push_back(n);
  mesh.Clusters.assign(ASize.ElementCount(), 1);
  return mesh;
}

// The displacement at a point after step AStep: a linear field, so that
// strains are constant and every interpolation of it is exact. In 2D the z
// component is 0.
inline TPoint Displacement(const TPoint& APoint, double AStep, int ADimension = 3) {
  const double s = 0.001 * AStep;
  if (ADimension == 2) return {s * (APoint.X + 2 * APoint.Y), s * (-2 * APoint.X + APoint.Y), 0.0};
  return {s * (APoint.X + 2 * APoint.Y + 3 * APoint.Z), s * (-2 * APoint.X + APoint.Y + 0.5 * APoint.Z),
          s * (0.5 * APoint.X - APoint.Y + 2 * APoint.Z)};
}

// Component AComponent of the stress of element AElement (from 1): constant
// over the element, exact in single precision, and different per element.
inline double Stress(std::uint64_t AElement, int AComponent) {
  return -10.0 * (AComponent + 1) - 0.25 * static_cast<double>((AElement - 1) % 8);
}

}  // namespace qvx::sample::canonical
