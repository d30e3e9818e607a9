// Interpolation over the soil elements whose results the program shows: the
// 10-node tetrahedron, the 6-node triangle and the 15-node triangle. For each
// kind: shape-function values and local derivatives at any local position, the
// stress points (integration points) at which the calculation kernel stores
// stresses, the matrices that extrapolate stress-point values to the nodes, and
// the Jacobian terms that turn local derivatives into Cartesian ones (strains
// from nodal displacements, with the hoop term of axisymmetric models). Two
// further interpolations serve single callers: the 15-node wedge of legacy 3D
// result files and the linear 3-node triangle of geogrid stress points.
//
// Local coordinates:
// - Triangles take three area coordinates ξ, η, ζ with ζ = 1 − ξ − η, and the
//   caller passes ζ. ξ runs from node 1 to node 2, η from node 1 to node 3.
// - The tetrahedron takes three independent coordinates ξ, η, ζ; its fourth
//   volume coordinate is L = 1 − ξ − η − ζ.
// - The wedge takes area coordinates ξ, η of its cross-section (L = 1 − ξ − η)
//   and ζ from −1 (bottom face) to +1 (top face).
//
// Node orders (numbered from 1 as the shape functions are; element-local node
// indices elsewhere are these numbers minus 1):
// - 6-node triangle: 1 (0, 0), 2 (1, 0), 3 (0, 1); mid-side nodes 4 (1-2),
//   5 (2-3), 6 (3-1).
// - 15-node triangle: corners 1, 2, 3; mid-side nodes 4, 5, 6 as above; quarter
//   points 7 (0.25, 0), 8 (0.75, 0), 9 (0.75, 0.25), 10 (0.25, 0.75),
//   11 (0, 0.75), 12 (0, 0.25); inner nodes 13 (0.25, 0.25), 14 (0.5, 0.25),
//   15 (0.25, 0.5).
// - 10-node tetrahedron: 1 (0, 0, 0), 2 (0, 0, 1), 3 (1, 0, 0), 4 (0, 1, 0);
//   mid-edge nodes 5 (1-2), 6 (2-3), 7 (1-3), 8 (1-4), 9 (2-4), 10 (3-4).
//
// The fixed-size arrays are 0-based: entry i of a shape array is N(i + 1).
#pragma once

#include <array>
#include <span>
#include <vector>

#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

// Most nodes of a shape array, most stress points, most rows of an extrapolation matrix.
inline constexpr int MaxShapeNodes = 15;
inline constexpr int MaxStressPoints = 12;
inline constexpr int MaxExtrapolationNodes = 18;

// Values N1..N15 (entry i is N(i + 1)); entries beyond the kind's nodes are zero.
using TShapeArray = std::array<double, MaxShapeNodes>;
// Row i: ∂N(i+1)/∂ξ, ∂N(i+1)/∂η, ∂N(i+1)/∂ζ. For triangles these are total
// derivatives with ζ = 1 − ξ − η substituted, and the third column is zero.
using TShapeDerivativeArray = std::array<std::array<double, 3>, MaxShapeNodes>;
// Entry [n][s]: the weight of stress point s + 1 in the value at node n + 1.
using TExtrapolationMatrix = std::array<std::array<double, MaxStressPoints>, MaxExtrapolationNodes>;
// Row 0 ∂N/∂x, row 1 ∂N/∂y, row 2 ∂N/∂z in 3D (in 2D the axisymmetric hoop term);
// column d belongs to node d + 1.
using TCartesianDerivativeArray = std::array<std::array<double, MaxShapeNodes>, 3>;
// Local positions (ξ, η, ζ).
using TLocalPositions = std::vector<TQvxPointRec>;

// Every kind-selected operation accepts set3DTetra10Nodes, set2DTriangle6Nodes and
// set2DTriangle15Nodes only; any other kind raises Exception
// "Fatal error: unexpected element type: %d" with the kind's ordinal.
TShapeArray GetShapeFunctionValues(TSoilElemType Kind, double Xi, double Eta, double Zeta);
TShapeDerivativeArray GetShapeFunctionDerivatives(TSoilElemType Kind, double Xi, double Eta, double Zeta);
TExtrapolationMatrix GetNodeExtrapolationMatrix(TSoilElemType Kind);

// Number of nodes (10, 6, 15) and stress points (4, 3, 12) of a kind.
int GetShapeNodeCount(TSoilElemType Kind);
int GetStressPointCount(TSoilElemType Kind);
// Local positions of the kind's nodes and stress points (in the orders above).
const TLocalPositions& NodeLocalCoordinates(TSoilElemType Kind);
const TLocalPositions& StressPointLocalCoordinates(TSoilElemType Kind);

// The 15-node wedge: bottom corners 1, 2, 3 at ζ = −1 (area corners L, ξ, η),
// top corners 4, 5, 6 at ζ = +1; bottom edge midpoints 7 (1-2), 8 (2-3), 9 (3-1);
// vertical edge midpoints 10 (1-4), 11 (2-5), 12 (3-6); top edge midpoints
// 13 (4-5), 14 (5-6), 15 (6-4).
TShapeArray GetWedge15ShapeFunctionValues(double Xi, double Eta, double Zeta);
// The linear triangle: N1 = ζ, N2 = ξ, N3 = η.
TShapeArray GetTriangle3ShapeFunctionValues(double Xi, double Eta, double Zeta);

// Jacobian terms over the first Count nodes (X[d], Y[d], Z[d] are the
// coordinates of node d + 1). A Count above 15, or coordinate arrays shorter
// than Count, raise ERangeError. A singular Jacobian is not guarded: the
// Cartesian derivatives then hold infinite or NaN entries.
//
// det J with J(r, c) = Σd ∂Nd/∂ξr · xd,c.
double GetJacobianDeterminant3D(int Count, const TShapeDerivativeArray& Derivatives, std::span<const double> X,
                                std::span<const double> Y, std::span<const double> Z);
TCartesianDerivativeArray GetCartesianDerivatives3D(int Count, const TShapeDerivativeArray& Derivatives,
                                                    std::span<const double> X, std::span<const double> Y,
                                                    std::span<const double> Z);
// Rows 0 and 1 from the inverse of J's upper-left 2 × 2 block; row 2 is zero,
// except for atAxisymmetric, where it holds Nd / r with the radius
// r = Σd Nd · Xd floored at 1e-10.
TCartesianDerivativeArray GetCartesianDerivatives2D(TAnalysisType AnalysisType, int Count, const TShapeArray& Values,
                                                    const TShapeDerivativeArray& Derivatives, std::span<const double> X,
                                                    std::span<const double> Y, std::span<const double> Z);

// The names under which the strain code asks for the same derivatives.
inline TCartesianDerivativeArray CalculateGlobalDerivatives3D(int ANodeCount, const TShapeArray& /*N*/,
                                                              const TShapeDerivativeArray& D, std::span<const double> X,
                                                              std::span<const double> Y, std::span<const double> Z) {
  return GetCartesianDerivatives3D(ANodeCount, D, X, Y, Z);
}
inline TCartesianDerivativeArray CalculateGlobalDerivatives2D(TAnalysisType AAnalysisType, int ANodeCount,
                                                              const TShapeArray& N, const TShapeDerivativeArray& D,
                                                              std::span<const double> X, std::span<const double> Y,
                                                              std::span<const double> Z) {
  return GetCartesianDerivatives2D(AAnalysisType, ANodeCount, N, D, X, Y, Z);
}

// Values and derivatives of one kind at its nodes and stress points, computed
// once by the constructor, so that strain computation over many elements
// evaluates no polynomials. Immutable after construction; safe to share
// between threads.
class TQvxShapeFunctions {
public:
  // Raises the unexpected-element-type error for an unsupported kind.
  explicit TQvxShapeFunctions(TSoilElemType AElemType);

  TSoilElemType ElemType() const { return FElemType; }

  // Row AIndex (1-based) of the node tables; AIndex outside 1..15 raises ERangeError.
  TShapeArray GetNodeShapeFunction(int AIndex) const;
  TShapeDerivativeArray GetNodeDerivativeShapeFunction(int AIndex) const;
  // Row AIndex (1-based) of the stress-point tables; AIndex outside 1..12 raises
  // ERangeError; rows beyond the kind's stress points are zero.
  TShapeArray GetStressPointShapeFunction(int AIndex) const;
  TShapeDerivativeArray GetStressPointDerivativeShapeFunction(int AIndex) const;

private:
  TSoilElemType FElemType = TSoilElemType::set3DTetra10Nodes;
  std::array<TShapeArray, MaxShapeNodes> FNDH{};
  std::array<TShapeDerivativeArray, MaxShapeNodes> FNDdH{};
  std::array<TShapeArray, MaxStressPoints> FGPH{};
  std::array<TShapeDerivativeArray, MaxStressPoints> FGPdH{};
};

// Builds the position tables (they are otherwise built on first use).
void InitializeQvxShapeFunctions();

}  // namespace qvx
