// The inside of libspinefind: a skeleton as a graph of points with their
// distance to the boundary, the skeletons CGAL makes of a closed surface and
// of a plane region, and the chains the library answers with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace spinefind {

struct TVec {
  double X = 0, Y = 0, Z = 0;
};

inline TVec operator-(const TVec& A, const TVec& B) { return {A.X - B.X, A.Y - B.Y, A.Z - B.Z}; }
inline TVec operator+(const TVec& A, const TVec& B) { return {A.X + B.X, A.Y + B.Y, A.Z + B.Z}; }
inline TVec operator*(double S, const TVec& A) { return {S * A.X, S * A.Y, S * A.Z}; }
inline double Dot(const TVec& A, const TVec& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }
double Length(const TVec& A);

struct TSkeleton {
  std::vector<TVec> Points;
  // Per point its distance to the structure's boundary (the local radius).
  std::vector<double> Radius;
  std::vector<std::pair<std::size_t, std::size_t>> Edges;
};

using TChain = std::vector<TVec>;

// The skeleton of the closed 2-manifold surface of the triangles (indices into
// APoints) by mean-curvature-flow contraction; false, with nothing made and
// AReason saying why, when the triangles form no closed 2-manifold, their
// points are degenerate (collinear, coplanar or coincident points, triangles
// without area, parts without volume: refused before CGAL sees them), the
// contraction outgrows its budget or CGAL fails.
bool SkeletonOfClosedSurface(const std::vector<TVec>& APoints,
                             const std::vector<std::array<std::int32_t, 3>>& ATriangles, TSkeleton& ASkeleton,
                             std::string& AReason);
// The skeleton of the plane region (z ignored) bounded by the edges (indices
// into APoints; every boundary point starts one edge and ends one) by its
// interior straight skeleton, the bisectors between skeleton nodes only;
// false, with AReason saying why, when the edges form no simple polygons or
// too many, or CGAL fails.
bool SkeletonOfPlaneRegion(const std::vector<TVec>& APoints, const std::vector<std::array<std::int32_t, 2>>& AEdges,
                           TSkeleton& ASkeleton, std::string& AReason);

// The chains of every connected part of the skeleton, after its spurs
// (chains from an end to a branch point shorter than twice the radius there)
// are pruned and its chains split where they turn by more than 50 degrees
// over four times the local radius (a corner rounded off over a few radii is
// one bend): one list of chains per part, each chain of at least two points.
std::vector<std::vector<TChain>> ChainsOfSkeleton(const TSkeleton& ASkeleton);

// The straight axis of the points: their orthogonal least-squares line from
// the smallest to the largest projection; empty for fewer than two distinct points.
TChain AxisOfPoints(const std::vector<TVec>& APoints);

// How far from the volume's axis (as a share of the structure's largest
// distance from it) every point of a chain may lie for the chain to count as straight.
constexpr double StraightChainTolerance = 0.1;

// The one chain of a straight, elongated volume (the tetrahedra, four indices
// into APoints each): the volume's principal axis through its centroid (the
// axis of its largest second moment), from end to end of the volume and in
// the chain's direction, where the volume's spread along it is more than its
// spread across it (both directions together) and every point of the chain lies within
// StraightChainTolerance of the structure's reach from it; else the chain as it is.
// The skeleton of a contracted surface wanders about the axis and stops short
// of a prism's ends; the principal axis of a prism is its centroid line.
TChain StraightenChain(const TChain& AChain, const std::vector<TVec>& APoints,
                       const std::vector<std::int32_t>& ATetrahedra);

}  // namespace spinefind
