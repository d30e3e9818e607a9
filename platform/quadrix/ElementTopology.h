// Element topology of the mesh element types of the project database: node
// counts, the dimension of the local coordinates, local node and
// integration-point coordinates, shape functions, and the matrices that
// extrapolate integration-point values to the nodes. The element-topology
// library (QuadrixApi.h) answers the program from these tables; the project
// database library uses the extrapolation matrices. Links nothing of the
// program.
//
// Local coordinates:
// - Lines: ξ from −1 (node 0) to +1 (node 1).
// - Triangles: (ξ, η) with node 0 at (0, 0), node 1 at (1, 0), node 2 at (0, 1).
// - Tetrahedra: (ξ, η, ζ) with corners 0 (0, 0, 0), 1 (0, 0, 1), 2 (1, 0, 0),
//   3 (0, 1, 0).
// - Quadrilaterals: (ξ, η) in [−1, 1]², corners counter-clockwise from (−1, −1).
// - Points (the node and the point interface): no coordinates (dimension 0).
//
// Node orders (0-based):
// - LineOrder1: 0, 1 ends. LineOrder2: ends, 2 middle. LineOrder4: ends,
//   2 middle, 3 quarter point near 0, 4 quarter point near 1. LineOrder0: one
//   node in the middle.
// - TriangleOrder1: the corners. TriangleOrder2: corners, then mid-side nodes
//   3 (0-1), 4 (1-2), 5 (2-0). TriangleOrder4: corners, mid-side nodes 3, 4, 5,
//   quarter points 6 (¼, 0), 7 (¾, 0), 8 (¾, ¼), 9 (¼, ¾), 10 (0, ¾), 11 (0, ¼),
//   inner nodes 12 (¼, ¼), 13 (½, ¼), 14 (¼, ½).
// - TetrahedronOrder1: the corners. TetrahedronOrder2: corners, then mid-edge
//   nodes 4 (0-1), 5 (1-2), 6 (2-0), 7 (0-3), 8 (1-3), 9 (2-3).
// - QuadFirstOrder: the corners. QuadSecondOrder: corners, then mid-side nodes
//   4 (0-1), 5 (1-2), 6 (2-3), 7 (3-0).
// - Interfaces (LineInterfaceOrder1/2/4, TriangleInterfaceOrder1/2,
//   PointInterface) pair the nodes of their base element (LineOrder1/2/4,
//   TriangleOrder1/2, NodeOrder0): nodes 2k and 2k + 1 lie at base node k, the
//   even ones on one face, the odd ones on the other. Each takes half of the
//   base node's shape function, so values interpolate to the middle surface.
//
// Integration points (in this order):
// - Lines: GaussOrder1/2/4/6 give 1, 2, 4, 6 Gauss–Legendre points,
//   NewtonCotesOrder1/2/4 give 2, 3, 5 equally spaced points, each from ξ = −1
//   upwards.
// - Triangles: GaussOrder1 the centroid; GaussOrder2 (ξ, η) = (p, q), (p, p),
//   (q, p) with p = 0.166666666666667, q = 0.666666666666667; GaussOrder4 the
//   12 points of the 15-node soil element; NewtonCotesOrder1/2/4 the nodes of
//   TriangleOrder1/2/4.
// - Tetrahedra: GaussOrder1 the centroid; GaussOrder2 (a, a, a), (a, a, b),
//   (b, a, a), (a, b, a) with a = 0.1381966011250105, b = 0.5854101966249684;
//   NewtonCotesOrder1/2 the nodes of TetrahedronOrder1/2.
// - Quadrilaterals: the line rules in ξ times the line rules in η, ξ running
//   fastest.
// - Points: one point for every method.
// - Interfaces: the rules of their base element.
// imtNone and imtNoIntegration have no points for any element type, nor has a
// method the table above does not name.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/tabulon/ProjectDBVocabulary.h"

namespace quadrix {

using qvx::TProjectDB::TIntegrationMethodType;
using qvx::TProjectDB::TMeshElementType;

// Most nodes of an element type.
inline constexpr int MaxNodes = 15;

// Dimension of the local coordinates (0 to 3); −1 for a type not in the catalogue
// (metNone, metNoElement, and bytes past the enumeration).
int Dimension(TMeshElementType AType);
// Number of nodes; 0 for a type not in the catalogue.
int NodeCount(TMeshElementType AType);
// Dimension × NodeCount local coordinates, node after node; empty for points
// and unknown types.
std::span<const double> NodeCoordinates(TMeshElementType AType);

// Number of integration points; −1 when the combination has none.
int IntegrationPointCount(TMeshElementType AType, TIntegrationMethodType AMethod);
// Dimension × IntegrationPointCount local coordinates, point after point.
std::span<const double> IntegrationPointCoordinates(TMeshElementType AType, TIntegrationMethodType AMethod);

// Writes the NodeCount shape-function values at local position ALocal (the
// coordinates beyond the type's dimension are not read) to AValues; false,
// writing nothing, for a type not in the catalogue.
bool ShapeFunctions(TMeshElementType AType, const double ALocal[3], double* AValues);

// Interpolates nodal values at ALocal: AComponents values per node, node after
// node, in ANodalValues; AResult[c] = Σ N_i · value(i, c) for the first
// min(AComponents, 3) components, NaN for the others (all NaN for an unknown type).
void Interpolate(TMeshElementType AType, const double* ANodalValues, int AComponents, const double ALocal[3],
                 double AResult[3]);

// Weights that extrapolate integration-point values to the nodes, node-major:
// entry [n × S + s] is the weight of point s in the value at node n (S points).
// Integration points that lie on the nodes pass their values on; the 12 points
// of the 15-node triangle use the calculation kernel's own table; every other
// rule fits the values with a linear field in the local coordinates (least
// squares; exact interpolation when there are dimension + 1 points) and takes
// its values at the nodes. Empty when the combination has no points.
std::vector<double> ExtrapolationMatrix(TMeshElementType AType, TIntegrationMethodType AMethod);

}  // namespace quadrix
