// Where a point lies in a soil element: the barycentric coordinates of the
// point in a triangle or tetrahedron (the element's corners, or one of the
// sub-simplices that give a curved element's first guess), whether it lies in
// it, and the local coordinates of a curved element by its shape functions,
// which also decide whether the point lies in it.
//
// Tolerances are relative: a point counts as in a simplex while it lies no
// farther outside it than the element's location tolerance, a small fraction
// of the element's size plus a few units in the last place of its coordinates.
// Elements of a millimetre and of a kilometre, at the origin or at map
// coordinates far from it, thus treat the points on their faces, edges and
// nodes alike, and so do the containment test and the local coordinates: a
// point a simplex contains always gets its coordinates there.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx::element_location {

// The share of an element's size (its longest corner edge) in its location tolerance.
inline constexpr double SizeTolerance = 1e-10;
// The multiple of the rounding unit of the element's largest coordinate in its location tolerance.
inline constexpr double RoundingTolerance = 64 * std::numeric_limits<double>::epsilon();
// A triangle whose doubled area, or a tetrahedron whose sixfold volume, is at
// most this share of the square (cube) of its longest edge is degenerate.
inline constexpr double DegenerateRatio = 1e-12;

// The location tolerance (a distance) of the element with these corners.
double LocationTolerance(std::span<const TQvxPointRec> ACorners);

enum class TSimplexLocation : std::uint8_t { slDegenerate, slOutside, slInside };

// The barycentric coordinates of P (projected onto the triangle's plane) in
// the triangle (A, B, C), in that order; slInside when P lies in the
// triangle or within ATolerance of it. ALambda is set unless the triangle is
// degenerate.
TSimplexLocation TriangleCoordinates(const TQvxPointRec& P, const TQvxPointRec& A, const TQvxPointRec& B,
                                     const TQvxPointRec& C, double ATolerance, std::array<double, 3>& ALambda);
// The same for the tetrahedron (A, B, C, D), of either orientation.
TSimplexLocation TetrahedronCoordinates(const TQvxPointRec& P, const TQvxPointRec& A, const TQvxPointRec& B,
                                        const TQvxPointRec& C, const TQvxPointRec& D, double ATolerance,
                                        std::array<double, 4>& ALambda);
bool IsDegenerateTriangle(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C);
bool IsDegenerateTetrahedron(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C,
                             const TQvxPointRec& D);

// Newton steps from the local coordinates given (found on a sub-simplex of the
// element) to those that the element's shape functions (of AKind, over the node
// positions APositions) map onto P within ATolerance. True with the refined
// coordinates; false, the coordinates left as they are, when the steps do not
// get there (a point too far outside the element). For triangles Zeta is not
// used and stays as it is.
bool RefineLocalCoordinates(TSoilElemType AKind, std::span<const TQvxPointRec> APositions, const TQvxPointRec& P,
                            double ATolerance, double& Xi, double& Eta, double& Zeta);

// How far the element of AKind over the node positions APositions may reach
// beyond the simplex of its corners: the largest distance of a mid-side (or
// inner) node from where the corners alone would put it, times the most the
// shape functions of those nodes add up to in the element. 0 for an element
// whose nodes lie where its corners put them.
double CurvedReach(TSoilElemType AKind, std::span<const TQvxPointRec> APositions);

// The points a curved element's location answers for.
enum class TLocationAcceptance : std::uint8_t {
  // The points in the element, as its shape functions map them.
  laInElement,
  // Those and the points of its flat pieces (the sub-simplices it is drawn
  // with): a point picked on the element as drawn.
  laInElementOrFlatPieces,
  // Any point: the local coordinates the shape functions map onto it, or
  // where their steps do not reach it those of the nearest flat piece.
  laAnywhere
};

// Where a point lies by the element's own shape functions.
struct TIsoparametricLocation {
  // Newton's steps found local coordinates that the shape functions map onto the point.
  bool Reached = false;
  // Those coordinates lie in the element, or no farther outside it than the tolerance (a distance).
  bool Inside = false;
};

// The local coordinates of P in the element of AKind over APositions, by
// Newton's steps from the coordinates given (a first guess, such as those of a
// flat sub-simplex), and whether they lie in it: each volume (area) coordinate
// over the length of its gradient is the point's distance from the element's
// face (side) where that coordinate is 0, and none may lie more than
// ATolerance below 0. When reached the coordinates are those found, in the
// element or not; otherwise they stay as they are.
TIsoparametricLocation LocateInElement(TSoilElemType AKind, std::span<const TQvxPointRec> APositions,
                                       const TQvxPointRec& P, double ATolerance, double& Xi, double& Eta, double& Zeta);

// Whether the element of AKind over APositions maps its local coordinates
// affinely onto positions: every node lies where its corners put it, within
// the element's location tolerance. Then a point between two others has the
// local coordinates between theirs, and the element covers its corner cell.
bool IsAffineMap(TSoilElemType AKind, std::span<const TQvxPointRec> APositions);

// The volume (tetrahedron) or area (triangle) that the element of AKind over
// APositions covers: the Jacobian determinant of its map integrated over the
// reference element, by a rule exact for the kinds' polynomial maps. The
// magnitude of the oriented measure, so that either node order gives it.
double IntegratedMeasure(TSoilElemType AKind, std::span<const TQvxPointRec> APositions);

}  // namespace qvx::element_location
