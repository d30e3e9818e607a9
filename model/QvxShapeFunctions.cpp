/*
 * Evaluates interpolation polynomials for three element kinds and derives shape values, local
 * derivatives, extrapolation weights and Jacobian terms from them. The kind selects a polynomial
 * routine that writes values, independent partials or both; the partials then go through one
 * chain-rule step before a caller sees them. Position tables and extrapolation matrices are
 * function-local statics built on first use, and two of the three matrices read the position
 * tables. The Jacobian routines keep no state, so a caller evaluates the shape functions first and
 * passes the results in. The class at the end runs the same routines once per node and stress
 * point and then hands out copies.
 */
#include "model/QvxShapeFunctions.h"

#include <cstddef>

#include "core/Math3D.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/ShapeData2D.h"
#include "model/ShapeDataTetra.h"

namespace qvx {

namespace qvx_shape_functions {

using enum TSoilElemType;

// Does not return, which lets the kind switches below end in a default case without a return
// value.
[[noreturn]] void RaiseUnexpectedElementType(TSoilElemType AKind) {
  throw Exception(Format("Fatal error: unexpected element type: %d", {static_cast<int>(Ord(AKind))}));
}

[[noreturn]] void RaiseRangeError() { throw ERangeError("Range check error"); }

// Partial derivatives with respect to independent variables, combined into the
// derivatives the kinds define: for triangles ζ depends on ξ and η, for the
// tetrahedron L depends on ξ, η and ζ.
struct TPartials {
  double X = 0, Y = 0, Z = 0, L = 0;
};

// t(4t − 1)(4t − 2)(4t − 3)/6 and its derivative.
inline double Corner15(double t) { return t * (4 * t - 1) * (4 * t - 2) * (4 * t - 3) / 6.0; }
// With u = 4t the corner function is u(u − 1)(u − 2)(u − 3)/24. Its u-derivative is 4u³ − 18u² +
// 22u − 6, and the factor 4 from du/dt turns the 24 into 6. At t = 1, u = 4 gives 50/6.
inline double Corner15Derivative(double t) {
  const double u = 4 * t;
  return (((4 * u - 18) * u + 22) * u - 6) / 6.0;
}
// 4st(4s − 1)(4t − 1): mid-side nodes of the 15-node triangle.
inline double Mid15(double s, double t) { return 4 * s * t * (4 * s - 1) * (4 * t - 1); }
// Mid15 is symmetric in its arguments, so this one derivative serves both: swapping the arguments
// gives the derivative by t.
inline double Mid15DerivativeS(double s, double t) { return 4 * t * (4 * t - 1) * (8 * s - 1); }
// (8/3)st(4t − 1)(4t − 2): quarter points of the 15-node triangle.
inline double Quarter15(double s, double t) { return 8.0 / 3.0 * s * t * (4 * t - 1) * (4 * t - 2); }
inline double Quarter15DerivativeS(double s, double t) { return 8.0 / 3.0 * t * (4 * t - 1) * (4 * t - 2); }
// Quarter15 is not symmetric: it equals 1 at s = 0.25, t = 0.75. The argument order therefore
// tells which corner the node is nearer to, and each argument needs its own derivative. The
// bracket is the derivative of t(4t − 1)(4t − 2) = 16t³ − 12t² + 2t.
inline double Quarter15DerivativeT(double s, double t) { return 8.0 / 3.0 * s * ((48 * t - 24) * t + 2); }

// Independent partials of the 15-node triangle's functions in (ξ, η, ζ) → X, Y, Z.
void Triangle15Partials(double x, double y, double z, TShapeArray* N, std::array<TPartials, 15>* P) {
  // Either output may be null, so a caller pays only for what it asks for. x, y and z are treated
  // as independent here; nothing checks that they add up to 1.
  if (N) {
    auto& n = *N;
    n[0] = Corner15(z);
    n[1] = Corner15(x);
    n[2] = Corner15(y);
    n[3] = Mid15(z, x);
    n[4] = Mid15(x, y);
    n[5] = Mid15(y, z);
    n[6] = Quarter15(x, z);
    n[7] = Quarter15(z, x);
    n[8] = Quarter15(y, x);
    n[9] = Quarter15(x, y);
    n[10] = Quarter15(z, y);
    n[11] = Quarter15(y, z);
    // The factor 32 makes each inner function 1 at its own node: for node 13, x = y = 0.25 and z =
    // 0.5 give 32 · 0.03125 = 1, times 4 · 0.5 − 1 = 1.
    const double xyz32 = 32 * x * y * z;
    n[12] = xyz32 * (4 * z - 1);
    n[13] = xyz32 * (4 * x - 1);
    n[14] = xyz32 * (4 * y - 1);
  }
  if (!P) return;
  auto& p = *P;
  // The assignments below set only the partials that are not zero, so the rest must be cleared
  // first.
  p.fill({});
  p[0].Z = Corner15Derivative(z);
  p[1].X = Corner15Derivative(x);
  p[2].Y = Corner15Derivative(y);
  // Mid15(s, t): ∂s = Mid15DerivativeS(s, t), ∂t = Mid15DerivativeS(t, s).
  p[3].Z = Mid15DerivativeS(z, x), p[3].X = Mid15DerivativeS(x, z);
  p[4].X = Mid15DerivativeS(x, y), p[4].Y = Mid15DerivativeS(y, x);
  p[5].Y = Mid15DerivativeS(y, z), p[5].Z = Mid15DerivativeS(z, y);
  // Quarter15(s, t).
  p[6].X = Quarter15DerivativeS(x, z), p[6].Z = Quarter15DerivativeT(x, z);
  p[7].Z = Quarter15DerivativeS(z, x), p[7].X = Quarter15DerivativeT(z, x);
  p[8].Y = Quarter15DerivativeS(y, x), p[8].X = Quarter15DerivativeT(y, x);
  p[9].X = Quarter15DerivativeS(x, y), p[9].Y = Quarter15DerivativeT(x, y);
  p[10].Z = Quarter15DerivativeS(z, y), p[10].Y = Quarter15DerivativeT(z, y);
  p[11].Y = Quarter15DerivativeS(y, z), p[11].Z = Quarter15DerivativeT(y, z);
  // 32xyz(4w − 1) for w = z, x, y.
  const double yz = 32 * y * z, xz = 32 * x * z, xy = 32 * x * y, xyz = 32 * x * y * z;
  // The product rule adds 4 · 32xyz to the partial of the coordinate that also appears in the
  // bracket: z here, x and y in the next two rows.
  p[12] = {yz * (4 * z - 1), xz * (4 * z - 1), xy * (4 * z - 1) + 4 * xyz, 0};
  p[13] = {yz * (4 * x - 1) + 4 * xyz, xz * (4 * x - 1), xy * (4 * x - 1), 0};
  p[14] = {yz * (4 * y - 1), xz * (4 * y - 1) + 4 * xyz, xy * (4 * y - 1), 0};
}

// Writes six values and leaves the later entries alone, so the caller must pass a zeroed array.
// The partials, by contrast, are cleared for all 15 entries.
void Triangle6Partials(double x, double y, double z, TShapeArray* N, std::array<TPartials, 15>* P) {
  if (N) {
    auto& n = *N;
    n[0] = z * (2 * z - 1);
    n[1] = x * (2 * x - 1);
    n[2] = y * (2 * y - 1);
    n[3] = 4 * z * x;
    n[4] = 4 * x * y;
    n[5] = 4 * y * z;
  }
  if (!P) return;
  auto& p = *P;
  p.fill({});
  p[0].Z = 4 * z - 1;
  p[1].X = 4 * x - 1;
  p[2].Y = 4 * y - 1;
  p[3].Z = 4 * x, p[3].X = 4 * z;
  p[4].X = 4 * y, p[4].Y = 4 * x;
  p[5].Y = 4 * z, p[5].Z = 4 * y;
}

void Tetra10Partials(double x, double y, double z, TShapeArray* N, std::array<TPartials, 15>* P) {
  // L is computed here, not passed in, yet the partials below treat it as a fourth independent
  // variable. Its dependence on x, y and z enters later, in Combine.
  const double L = 1 - x - y - z;
  if (N) {
    auto& n = *N;
    n[0] = L * (2 * L - 1);
    n[1] = z * (2 * z - 1);
    n[2] = x * (2 * x - 1);
    n[3] = y * (2 * y - 1);
    n[4] = 4 * z * L;
    n[5] = 4 * x * z;
    n[6] = 4 * x * L;
    n[7] = 4 * y * L;
    n[8] = 4 * y * z;
    n[9] = 4 * x * y;
  }
  if (!P) return;
  auto& p = *P;
  p.fill({});
  // Derivative of L(2L − 1) by L alone; the three local derivatives of node 1 all come from this
  // one number.
  p[0].L = 4 * L - 1;
  p[1].Z = 4 * z - 1;
  p[2].X = 4 * x - 1;
  p[3].Y = 4 * y - 1;
  p[4].Z = 4 * L, p[4].L = 4 * z;
  p[5].X = 4 * z, p[5].Z = 4 * x;
  p[6].X = 4 * L, p[6].L = 4 * x;
  p[7].Y = 4 * L, p[7].L = 4 * y;
  p[8].Y = 4 * z, p[8].Z = 4 * y;
  p[9].X = 4 * y, p[9].Y = 4 * x;
}

using TPartialsFunction = void (*)(double, double, double, TShapeArray*, std::array<TPartials, 15>*);

// The returned routines share one signature, so values and derivatives go through the same kind
// check. An unsupported kind raises here, before any polynomial is evaluated.
TPartialsFunction PartialsOf(TSoilElemType AKind) {
  switch (AKind) {
    case set3DTetra10Nodes: return &Tetra10Partials;
    case set2DTriangle6Nodes: return &Triangle6Partials;
    case set2DTriangle15Nodes: return &Triangle15Partials;
    default: RaiseUnexpectedElementType(AKind);
  }
}

// Applies the chain rule for the dependent coordinate, whose derivative by each independent one is
// −1. For node 1 of the 6-node triangle at ζ = 1, the partial by ζ is 3, so the row becomes (−3,
// −3, 0). Rows beyond the kind's nodes have zero partials and stay zero.
TShapeDerivativeArray Combine(TSoilElemType AKind, const std::array<TPartials, 15>& P) {
  TShapeDerivativeArray d{};
  if (AKind == set3DTetra10Nodes) {
    for (std::size_t i = 0; i < 15; ++i) d[i] = {P[i].X - P[i].L, P[i].Y - P[i].L, P[i].Z - P[i].L};
  } else {
    for (std::size_t i = 0; i < 15; ++i) d[i] = {P[i].X - P[i].Z, P[i].Y - P[i].Z, 0.0};
  }
  return d;
}

// --- position tables --------------------------------------------------------

constexpr double SpP = 0.166666666666667, SpQ = 0.666666666666667;
// For the tetrahedron a point's three stored coordinates and its implied L consist of SpA three
// times and SpB once, which add up to 1.
constexpr double SpA = 0.1381966011250105, SpB = 0.5854101966249684;

// The lengths of these lists are also the node and stress-point counts reported for a kind, and
// they bound the loops that fill the class tables.
struct TPositionTables {
  TLocalPositions Triangle6Nodes, Triangle15Nodes, TetraNodes;
  TLocalPositions Triangle6StressPoints, TetraStressPoints, Triangle15StressPoints;
};

// Copies positions 0 to ACount − 1 in the order of the shape data; that order must match the node
// order of the shape functions, since both are indexed alike.
TLocalPositions PositionsOf(const TShapeData& AShape, int ACount) {
  TLocalPositions result;
  result.reserve(static_cast<std::size_t>(ACount));
  for (int i = 0; i < ACount; ++i) result.push_back(AShape.GetShapeLocations(i));
  return result;
}

TPositionTables BuildPositionTables() {
  TPositionTables t;
  {
    const auto shape = CreateShapeData2DDeformed6Nodes();
    t.Triangle6Nodes = PositionsOf(*shape, shape->NrNodeIndices());
  }
  {
    const TShapeData2DDeformed15Nodes shape;
    t.Triangle15Nodes = PositionsOf(shape, shape.NrNodeIndices());
  }
  {
    // All ten nodes: the shape data counts only the four corners among its node
    // indices, but every node of the quadratic element has a row in the tables.
    const auto shape = CreateShapeDataTetra();
    t.TetraNodes = PositionsOf(*shape, 10);
  }
  // The triangle rows hold all three area coordinates, ζ included. Row order matters: column s of
  // an extrapolation matrix refers to row s here. Point 2 has the large ζ and so lies nearest to
  // node 1.
  t.Triangle6StressPoints = {{SpP, SpQ, SpP}, {SpP, SpP, SpQ}, {SpQ, SpP, SpP}};
  // The points follow the order of corner nodes 1 to 4: the first is nearest to the corner with L
  // = 1, then those of ζ, ξ and η. BuildTetraMatrix relies on this order for its columns.
  t.TetraStressPoints = {{SpA, SpA, SpA}, {SpA, SpA, SpB}, {SpB, SpA, SpA}, {SpA, SpB, SpA}};
  // Points 1 to 3 lie near the corners, 4 to 6 are the inner ones and 7 to 12 lie along the sides.
  // The stencils below refer to these positions by number, so reordering the rows means
  // renumbering the stencils.
  t.Triangle15StressPoints = {
      {0.063089014491502, 0.873821971016996, 0.063089014491502},
      {0.063089014491502, 0.063089014491502, 0.873821971016996},
      {0.873821971016996, 0.063089014491502, 0.063089014491502},
      {0.24928674517091, 0.501426509658179, 0.24928674517091},
      {0.24928674517091, 0.24928674517091, 0.501426509658179},
      {0.501426509658179, 0.24928674517091, 0.24928674517091},
      {0.053145049844816, 0.636502499121399, 0.310352451033785},
      {0.053145049844816, 0.310352451033785, 0.636502499121399},
      {0.310352451033785, 0.053145049844816, 0.636502499121399},
      {0.636502499121399, 0.053145049844816, 0.310352451033785},
      {0.636502499121399, 0.310352451033785, 0.053145049844816},
      {0.310352451033785, 0.636502499121399, 0.053145049844816},
  };
  return t;
}

const TPositionTables& PositionTables() {
  // Initialised once, at the first call, even when several threads arrive together. References
  // into the tables stay valid until the program ends.
  static const TPositionTables tables = BuildPositionTables();
  return tables;
}

// --- extrapolation matrices -------------------------------------------------

TExtrapolationMatrix BuildTriangle6Matrix() {
  // These are the values of 2a − 1/3 for an area coordinate a of 0, 0.5 and 1, which is the weight
  // of a stress point in the linear field through all three. Each row adds up to 1, so a constant
  // stress is reproduced: −1/3 + 5/3 − 1/3 at a corner.
  constexpr double m = -1.0 / 3.0, t = 2.0 / 3.0, f = 5.0 / 3.0;
  // Rows past the sixth and columns past the third stay zero, so the matrix can be applied at its
  // full size.
  TExtrapolationMatrix x{};
  const double rows[6][3] = {{m, f, m}, {m, m, f}, {f, m, m}, {m, t, t}, {t, m, t}, {t, t, m}};
  for (std::size_t n = 0; n < 6; ++n)
    for (std::size_t s = 0; s < 3; ++s) x[n][s] = rows[n][s];
  return x;
}

// s(t) = (t − a)/(b − a) of the node coordinates 0, 0.5 and 1.
double TetraS(double t) {
  // With a = SpA and b = SpB, s(0) = −0.1382/0.4472 ≈ −0.309. The comparisons are exact and
  // anything else counts as 1, so the argument must be exactly 0, 0.5 or 1.
  if (t == 0.0) return -0.30901699437494745;
  if (t == 0.5) return 0.8090169943749475;
  return 1.9270509831248424;
}

TExtrapolationMatrix BuildTetraMatrix() {
  TExtrapolationMatrix x{};
  const auto& nodes = PositionTables().TetraNodes;
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    const double X = TetraS(nodes[n].X), Y = TetraS(nodes[n].Y), Z = TetraS(nodes[n].Z);
    // The four weights add up to 1 and follow the stress-point order L, ζ, ξ, η. Node 1 has all
    // coordinates 0, so its first weight is 1 + 3 · 0.309 ≈ 1.927 and the others are about −0.309.
    x[n][0] = 1 - X - Y - Z;
    x[n][1] = Z;
    x[n][2] = X;
    x[n][3] = Y;
  }
  return x;
}

// The stress points (numbered from 1; 0 ends a row) each node of the 15-node
// triangle takes its value from: corners and quarter points the three points
// nearest to them, side midpoints the two pairs of points that lie mirrored
// about the side's normal through them, inner nodes the three inner points.
constexpr int Triangle15Stencils[15][4] = {
    {2, 8, 9, 0}, {3, 10, 11, 0}, {1, 7, 12, 0},  {5, 6, 9, 10}, {4, 6, 11, 12}, {4, 5, 7, 8},  // 1 to 6
    {2, 8, 9, 0}, {3, 10, 11, 0}, {3, 10, 11, 0}, {1, 7, 12, 0}, {1, 7, 12, 0},  {2, 8, 9, 0},  // 7 to 12
    {4, 5, 6, 0}, {4, 5, 6, 0},   {4, 5, 6, 0},                                                 // 13 to 15
};

// The weights of a stencil's points for a node: of all weights that give a
// linear field's value at the node exactly (Σ w = 1, Σ w·p = node), the
// smallest (w = Aᵀ (A Aᵀ)⁻¹ b with the rows 1, ξ, η of A, taken from the node
// so that b = (1, 0, 0)): for three points the only ones, for the mirrored
// pairs equal weights within each pair.
TExtrapolationMatrix BuildTriangle15Matrix() {
  const auto& points = PositionTables().Triangle15StressPoints;
  const auto& nodes = PositionTables().Triangle15Nodes;
  TExtrapolationMatrix x{};
  for (std::size_t n = 0; n < 15; ++n) {
    // Measuring from the node turns the condition Σ w·p = node into Σ w·(p − node) = 0, which
    // leaves a right-hand side of (1, 0, 0).
    const auto row = [&](const TQvxPointRec& p) {
      return std::array<double, 3>{1.0, p.X - nodes[n].X, p.Y - nodes[n].Y};
    };
    // Sums the outer products of the stencil's rows into A Aᵀ. It is a 3 × 3 matrix for three
    // points as for four, and it can be inverted as long as the points do not lie on one line.
    TMatrix3x3 normal{};
    for (const int s : Triangle15Stencils[n]) {
      if (s == 0) break;
      const auto a = row(points[static_cast<std::size_t>(s - 1)]);
      for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) normal[i][j] += a[i] * a[j];
    }
    const TMatrix3x3 inverse = TMath3D::InvertMatrix(normal);
    // Multiplying the inverse by (1, 0, 0) just picks its first column.
    const std::array<double, 3> y{inverse[0][0], inverse[1][0], inverse[2][0]};
    for (const int s : Triangle15Stencils[n]) {
      if (s == 0) break;
      const auto a = row(points[static_cast<std::size_t>(s - 1)]);
      // Each weight is the point's own row times y; points outside the stencil keep weight 0. Node
      // 13 takes about 0.9943 from point 5 and 0.0028 each from points 4 and 6. Node 4 takes about
      // 0.6355 each from points 9 and 10 and −0.1355 each from points 5 and 6, because it lies
      // outside them all.
      x[n][static_cast<std::size_t>(s - 1)] = a[0] * y[0] + a[1] * y[1] + a[2] * y[2];
    }
  }
  return x;
}

// Each kind has its own static inside its case, so asking for one matrix does not build the
// others.
const TExtrapolationMatrix& ExtrapolationMatrixOf(TSoilElemType AKind) {
  switch (AKind) {
    case set3DTetra10Nodes: {
      static const TExtrapolationMatrix m = BuildTetraMatrix();
      return m;
    }
    case set2DTriangle6Nodes: {
      static const TExtrapolationMatrix m = BuildTriangle6Matrix();
      return m;
    }
    case set2DTriangle15Nodes: {
      static const TExtrapolationMatrix m = BuildTriangle15Matrix();
      return m;
    }
    default: RaiseUnexpectedElementType(AKind);
  }
}

// --- Jacobian ---------------------------------------------------------------

using TMatrix3 = std::array<std::array<double, 3>, 3>;

void CheckNodes(int ACount, std::span<const double> X, std::span<const double> Y, std::span<const double> Z) {
  // The negative test has to come before the cast to an unsigned type. The loops behind this check
  // index the spans without bounds checks of their own; spans longer than ACount are accepted and
  // their tails ignored.
  if (ACount < 0 || ACount > MaxShapeNodes) RaiseRangeError();
  const auto n = static_cast<std::size_t>(ACount);
  if (X.size() < n || Y.size() < n || Z.size() < n) RaiseRangeError();
}

// Rows run over the local directions and columns over x, y, z. The derivatives of triangles have a
// zero third column, so the last row of J is then zero.
TMatrix3 Jacobian(int ACount, const TShapeDerivativeArray& D, std::span<const double> X, std::span<const double> Y,
                  std::span<const double> Z) {
  TMatrix3 J{};
  for (std::size_t d = 0; d < static_cast<std::size_t>(ACount); ++d)
    for (std::size_t r = 0; r < 3; ++r) {
      J[r][0] += D[d][r] * X[d];
      J[r][1] += D[d][r] * Y[d];
      J[r][2] += D[d][r] * Z[d];
    }
  return J;
}

// Expansion along the first row. It is negative when the node order mirrors the element, and no
// caller here takes the absolute value.
double Determinant(const TMatrix3& J) {
  return J[0][0] * (J[1][1] * J[2][2] - J[1][2] * J[2][1]) - J[0][1] * (J[1][0] * J[2][2] - J[1][2] * J[2][0]) +
         J[0][2] * (J[1][0] * J[2][1] - J[1][1] * J[2][0]);
}

}  // namespace qvx_shape_functions

// --- kind-selected routines -------------------------------------------------

TShapeArray GetShapeFunctionValues(TSoilElemType Kind, double Xi, double Eta, double Zeta) {
  // Must start zeroed: the 6-node and 10-node routines write only their own entries.
  TShapeArray n{};
  qvx_shape_functions::PartialsOf(Kind)(Xi, Eta, Zeta, &n, nullptr);
  return n;
}

TShapeDerivativeArray GetShapeFunctionDerivatives(TSoilElemType Kind, double Xi, double Eta, double Zeta) {
  std::array<qvx_shape_functions::TPartials, 15> p;
  // For triangles Zeta must be 1 − Xi − Eta as passed by the caller; the substitution in Combine
  // affects the derivatives, not the point at which they are evaluated.
  qvx_shape_functions::PartialsOf(Kind)(Xi, Eta, Zeta, nullptr, &p);
  return qvx_shape_functions::Combine(Kind, p);
}

TExtrapolationMatrix GetNodeExtrapolationMatrix(TSoilElemType Kind) {
  // Returns a copy of the shared matrix, so a caller may change its own.
  return qvx_shape_functions::ExtrapolationMatrixOf(Kind);
}

// Taken from the length of the position table, so the first call may build the tables and an
// unsupported kind raises.
int GetShapeNodeCount(TSoilElemType Kind) { return static_cast<int>(NodeLocalCoordinates(Kind).size()); }

int GetStressPointCount(TSoilElemType Kind) { return static_cast<int>(StressPointLocalCoordinates(Kind).size()); }

// Hands out a reference into the shared static tables, so nothing is copied and the reference does
// not expire while the program runs.
const TLocalPositions& NodeLocalCoordinates(TSoilElemType Kind) {
  const auto& t = qvx_shape_functions::PositionTables();
  switch (Kind) {
    case TSoilElemType::set3DTetra10Nodes: return t.TetraNodes;
    case TSoilElemType::set2DTriangle6Nodes: return t.Triangle6Nodes;
    case TSoilElemType::set2DTriangle15Nodes: return t.Triangle15Nodes;
    default: qvx_shape_functions::RaiseUnexpectedElementType(Kind);
  }
}

const TLocalPositions& StressPointLocalCoordinates(TSoilElemType Kind) {
  const auto& t = qvx_shape_functions::PositionTables();
  switch (Kind) {
    case TSoilElemType::set3DTetra10Nodes: return t.TetraStressPoints;
    case TSoilElemType::set2DTriangle6Nodes: return t.Triangle6StressPoints;
    case TSoilElemType::set2DTriangle15Nodes: return t.Triangle15StressPoints;
    default: qvx_shape_functions::RaiseUnexpectedElementType(Kind);
  }
}

TShapeArray GetWedge15ShapeFunctionValues(double Xi, double Eta, double Zeta) {
  const double x = Xi, y = Eta, z = Zeta, L = 1 - Xi - Eta;
  const double lo = 1 - z, hi = 1 + z;
  TShapeArray n{};
  // The bracket is 2 − 2L + z written without L. At node 1 (L = 1, z = −1) it is −1, giving −0.5 ·
  // 2 · −1 = 1; at the vertical midpoint z = 0 it vanishes.
  n[0] = -0.5 * L * lo * (2 * x + 2 * y + z);
  n[1] = -0.5 * x * lo * (2 * L + 2 * y + z);
  n[2] = -0.5 * y * lo * (2 - 2 * y + z);
  n[3] = -0.5 * L * hi * (2 * x + 2 * y - z);
  n[4] = -0.5 * x * hi * (2 * L + 2 * y - z);
  n[5] = -0.5 * y * hi * (2 - 2 * y - z);
  n[6] = 2 * L * x * lo;
  n[7] = 2 * x * y * lo;
  n[8] = 2 * y * L * lo;
  // The product (1 − z)(1 + z) is 1 at mid-height and 0 on both faces, so the vertical midpoints
  // have no influence there.
  n[9] = L * lo * hi;
  n[10] = x * lo * hi;
  n[11] = y * lo * hi;
  n[12] = 2 * L * x * hi;
  n[13] = 2 * x * y * hi;
  n[14] = 2 * y * L * hi;
  return n;
}

TShapeArray GetTriangle3ShapeFunctionValues(double Xi, double Eta, double Zeta) {
  TShapeArray n{};
  // Zeta is used as passed, not derived from the other two; the three values add up to 1 only if
  // the arguments do.
  n[0] = Zeta;
  n[1] = Xi;
  n[2] = Eta;
  return n;
}

double GetJacobianDeterminant3D(int Count, const TShapeDerivativeArray& Derivatives, std::span<const double> X,
                                std::span<const double> Y, std::span<const double> Z) {
  qvx_shape_functions::CheckNodes(Count, X, Y, Z);
  // With the derivatives of a triangle the result is 0, because the third row of J is zero; this
  // routine needs derivatives in three local directions.
  return qvx_shape_functions::Determinant(qvx_shape_functions::Jacobian(Count, Derivatives, X, Y, Z));
}

TCartesianDerivativeArray GetCartesianDerivatives3D(int Count, const TShapeDerivativeArray& Derivatives,
                                                    std::span<const double> X, std::span<const double> Y,
                                                    std::span<const double> Z) {
  qvx_shape_functions::CheckNodes(Count, X, Y, Z);
  const auto J = qvx_shape_functions::Jacobian(Count, Derivatives, X, Y, Z);
  // One determinant serves all nine entries below, each of which divides by it.
  const double det = qvx_shape_functions::Determinant(J);
  // Inverse through the adjugate (transposed cofactors) divided by the determinant.
  qvx_shape_functions::TMatrix3 inv;
  inv[0][0] = (J[1][1] * J[2][2] - J[1][2] * J[2][1]) / det;
  inv[0][1] = (J[0][2] * J[2][1] - J[0][1] * J[2][2]) / det;
  inv[0][2] = (J[0][1] * J[1][2] - J[0][2] * J[1][1]) / det;
  inv[1][0] = (J[1][2] * J[2][0] - J[1][0] * J[2][2]) / det;
  inv[1][1] = (J[0][0] * J[2][2] - J[0][2] * J[2][0]) / det;
  inv[1][2] = (J[0][2] * J[1][0] - J[0][0] * J[1][2]) / det;
  inv[2][0] = (J[1][0] * J[2][1] - J[1][1] * J[2][0]) / det;
  inv[2][1] = (J[0][1] * J[2][0] - J[0][0] * J[2][1]) / det;
  inv[2][2] = (J[0][0] * J[1][1] - J[0][1] * J[1][0]) / det;
  // Local derivatives equal J times the Cartesian ones, so each column is the inverse times that
  // node's local row. Columns from Count on stay zero.
  TCartesianDerivativeArray result{};
  for (std::size_t d = 0; d < static_cast<std::size_t>(Count); ++d)
    for (std::size_t r = 0; r < 3; ++r)
      result[r][d] = inv[r][0] * Derivatives[d][0] + inv[r][1] * Derivatives[d][1] + inv[r][2] * Derivatives[d][2];
  return result;
}

TCartesianDerivativeArray GetCartesianDerivatives2D(TAnalysisType AnalysisType, int Count, const TShapeArray& Values,
                                                    const TShapeDerivativeArray& Derivatives, std::span<const double> X,
                                                    std::span<const double> Y, std::span<const double> Z) {
  // Z must also hold Count entries, although its values do not affect the 2D result.
  qvx_shape_functions::CheckNodes(Count, X, Y, Z);
  const auto J = qvx_shape_functions::Jacobian(Count, Derivatives, X, Y, Z);
  const double J11 = J[0][0], J12 = J[0][1], J21 = J[1][0], J22 = J[1][1];
  // For a straight-sided triangle with corners (0, 0), (2, 0) and (0, 3), J is diagonal with 2 and
  // 3, so f = 1/6, i11 = 1/2 and i22 = 1/3.
  const double f = 1.0 / (J11 * J22 - J12 * J21);
  const double i11 = f * J22, i12 = -f * J12, i21 = -f * J21, i22 = f * J11;
  TCartesianDerivativeArray result{};
  const auto n = static_cast<std::size_t>(Count);
  for (std::size_t d = 0; d < n; ++d) {
    result[0][d] = i11 * Derivatives[d][0] + i12 * Derivatives[d][1];
    result[1][d] = i21 * Derivatives[d][0] + i22 * Derivatives[d][1];
  }
  if (AnalysisType == TAnalysisType::atAxisymmetric) {
    double r = 0.0;
    // The radius is interpolated from the x coordinates, so Values must belong to the same local
    // point as Derivatives.
    for (std::size_t d = 0; d < n; ++d) r += Values[d] * X[d];
    // At the axis r is 0 and the division would give infinite or NaN entries; the floor keeps them
    // finite, and it also replaces a negative radius.
    if (r < 1e-10) r = 1e-10;
    for (std::size_t d = 0; d < n; ++d) result[2][d] = Values[d] / r;
  }
  return result;
}

// --- TQvxShapeFunctions -----------------------------------------------------

TQvxShapeFunctions::TQvxShapeFunctions(TSoilElemType AElemType) : FElemType(AElemType) {
  // Raises for an unsupported kind before any table is filled.
  const auto& nodes = NodeLocalCoordinates(AElemType);
  const auto& points = StressPointLocalCoordinates(AElemType);
  const bool triangle = AElemType != TSoilElemType::set3DTetra10Nodes;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    const auto& p = nodes[k];
    // For triangles ζ is derived from the first two coordinates, so the third coordinate of the
    // node table is not used. The stress points below pass their stored Z, which already holds ζ.
    const double zeta = triangle ? 1 - p.X - p.Y : p.Z;
    FNDH[k] = GetShapeFunctionValues(AElemType, p.X, p.Y, zeta);
    FNDdH[k] = GetShapeFunctionDerivatives(AElemType, p.X, p.Y, zeta);
  }
  for (std::size_t k = 0; k < points.size(); ++k) {
    const auto& p = points[k];
    FGPH[k] = GetShapeFunctionValues(AElemType, p.X, p.Y, p.Z);
    FGPdH[k] = GetShapeFunctionDerivatives(AElemType, p.X, p.Y, p.Z);
  }
}

TShapeArray TQvxShapeFunctions::GetNodeShapeFunction(int AIndex) const {
  // The limit is the array size, not the node count of the kind: index 7 on a 6-node triangle
  // passes and returns a row of zeros.
  if (AIndex < 1 || AIndex > MaxShapeNodes) qvx_shape_functions::RaiseRangeError();
  return FNDH[static_cast<std::size_t>(AIndex - 1)];
}

TShapeDerivativeArray TQvxShapeFunctions::GetNodeDerivativeShapeFunction(int AIndex) const {
  if (AIndex < 1 || AIndex > MaxShapeNodes) qvx_shape_functions::RaiseRangeError();
  return FNDdH[static_cast<std::size_t>(AIndex - 1)];
}

TShapeArray TQvxShapeFunctions::GetStressPointShapeFunction(int AIndex) const {
  // Index 5 is accepted for a tetrahedron too, although it has four points, and yields zeros.
  if (AIndex < 1 || AIndex > MaxStressPoints) qvx_shape_functions::RaiseRangeError();
  return FGPH[static_cast<std::size_t>(AIndex - 1)];
}

TShapeDerivativeArray TQvxShapeFunctions::GetStressPointDerivativeShapeFunction(int AIndex) const {
  if (AIndex < 1 || AIndex > MaxStressPoints) qvx_shape_functions::RaiseRangeError();
  return FGPdH[static_cast<std::size_t>(AIndex - 1)];
}

// Covers the position tables only; each extrapolation matrix is still built when it is first
// requested.
void InitializeQvxShapeFunctions() { (void)qvx_shape_functions::PositionTables(); }

}  // namespace qvx
