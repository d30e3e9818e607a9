/*
 * Builds a constant table of mesh elements on first use and answers queries about nodes,
 * integration points and shape functions from it. Entries come from literal coordinate arrays:
 * simplices derive their shape functions from the node positions, quadrilaterals use products of
 * the line rules, and interfaces copy a base entry that must be filled before them. Lookups index
 * the table by the numeric value of the type, and a slot left unfilled stands for an unknown type.
 * Extrapolation to the nodes either picks the points that coincide with nodes or fits a linear
 * field through the points.
 */
#include "platform/quadrix/ElementTopology.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <utility>

namespace quadrix {

namespace element_topology {

using namespace qvx::TProjectDB;

constexpr std::size_t MethodCount = qvx::TProjectDB::ValueCount<TIntegrationMethodType>();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Two local positions closer than this in every coordinate are the same place.
constexpr double SamePlace = 1e-12;

enum class TFamily : std::uint8_t { Point, Line, Triangle, Tetrahedron, Quad };

struct TRule {
  // Stays −1 when the element has no such rule. It is kept apart from Coords because a point
  // element has one integration point but no coordinates.
  int Count = -1;
  std::vector<double> Coords;
};

struct TElement {
  // −1 marks a slot the catalogue never filled; Shape refuses such an entry, and Nodes stays 0 for
  // it.
  int Dim = -1;
  int Nodes = 0;
  TFamily Family = TFamily::Point;
  // Interfaces: the element whose nodes they pair.
  bool Interface = false;
  TMeshElementType Base = metNone;
  // Lagrange simplices (points, lines, triangles, tetrahedra): the polynomial
  // order and, per node, its barycentric position times the order.
  int Order = 0;
  // Filled by Simplex only; it is empty for quadrilaterals, and for interfaces, which evaluate
  // their base element instead.
  std::vector<std::array<int, 4>> MultiIndex;
  std::vector<double> Coords;
  std::array<TRule, MethodCount> Rules;
};

// --- node positions -----------------------------------------------------------

// clang-format off
constexpr double LineNodes0[] = {0};
constexpr double LineNodes1[] = {-1, 1};
constexpr double LineNodes2[] = {-1, 1, 0};
constexpr double LineNodes4[] = {-1, 1, 0, -0.5, 0.5};
constexpr double TriangleNodes1[] = {0, 0,  1, 0,  0, 1};
// Serves both as node positions and as Newton–Cotes points, as do the other triangle and
// tetrahedron node tables, so reordering one moves the nodes and the points together.
constexpr double TriangleNodes2[] = {0, 0,  1, 0,  0, 1,
                                     0.5, 0,  0.5, 0.5,  0, 0.5};
constexpr double TriangleNodes4[] = {0, 0,  1, 0,  0, 1,
                                     0.5, 0,  0.5, 0.5,  0, 0.5,
                                     0.25, 0,  0.75, 0,  0.75, 0.25,  0.25, 0.75,  0, 0.75,  0, 0.25,
                                     0.25, 0.25,  0.5, 0.25,  0.25, 0.5};
constexpr double TetrahedronNodes1[] = {0, 0, 0,  0, 0, 1,  1, 0, 0,  0, 1, 0};
constexpr double TetrahedronNodes2[] = {0, 0, 0,  0, 0, 1,  1, 0, 0,  0, 1, 0,
                                        0, 0, 0.5,  0.5, 0, 0.5,  0.5, 0, 0,  0, 0.5, 0,  0, 0.5, 0.5,  0.5, 0.5, 0};
constexpr double QuadNodes1[] = {-1, -1,  1, -1,  1, 1,  -1, 1};
constexpr double QuadNodes2[] = {-1, -1,  1, -1,  1, 1,  -1, 1,
                                 0, -1,  1, 0,  0, 1,  -1, 0};
// clang-format on

// --- integration points -------------------------------------------------------

constexpr double LineGauss1[] = {0};
constexpr double LineGauss2[] = {-0.5773502691896257, 0.5773502691896257};
constexpr double LineGauss4[] = {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563, 0.8611363115940526};
constexpr double LineGauss6[] = {-0.9324695142031521, -0.6612093864662645, -0.2386191860831969,
                                 0.2386191860831969,  0.6612093864662645,  0.9324695142031521};
constexpr double LineNewtonCotes1[] = {-1, 1};
constexpr double LineNewtonCotes2[] = {-1, 0, 1};
constexpr double LineNewtonCotes4[] = {-1, -0.5, 0, 0.5, 1};

constexpr double TriangleGauss1[] = {1.0 / 3.0, 1.0 / 3.0};
constexpr double SpP = 0.166666666666667, SpQ = 0.666666666666667;
constexpr double TriangleGauss2[] = {SpP, SpQ, SpP, SpP, SpQ, SpP};
// Pairs (ξ, η) whose order is binding: Triangle15Stencils refers to these points by position, so
// its point 2 is (0.063, 0.063), the one nearest the corner at the origin.
constexpr double TriangleGauss4[] = {
    0.063089014491502, 0.873821971016996, 0.063089014491502, 0.063089014491502, 0.873821971016996, 0.063089014491502,
    0.24928674517091,  0.501426509658179, 0.24928674517091,  0.24928674517091,  0.501426509658179, 0.24928674517091,
    0.053145049844816, 0.636502499121399, 0.053145049844816, 0.310352451033785, 0.310352451033785, 0.053145049844816,
    0.636502499121399, 0.053145049844816, 0.636502499121399, 0.310352451033785, 0.310352451033785, 0.636502499121399};

constexpr double TetrahedronGauss1[] = {0.25, 0.25, 0.25};
constexpr double SpA = 0.1381966011250105, SpB = 0.5854101966249684;
constexpr double TetrahedronGauss2[] = {SpA, SpA, SpA, SpA, SpA, SpB, SpB, SpA, SpA, SpA, SpB, SpA};

// The integration points (numbered from 1; 0 ends a row) each node of the
// 15-node triangle takes its value from, as the calculation kernel does it:
// corners and quarter points the three points nearest to them, side midpoints
// the two pairs of points that lie mirrored about the side's normal through
// them, inner nodes the three inner points.
constexpr int Triangle15Stencils[15][4] = {
    {2, 8, 9, 0}, {3, 10, 11, 0}, {1, 7, 12, 0},  {5, 6, 9, 10}, {4, 6, 11, 12}, {4, 5, 7, 8},  // 1 to 6
    {2, 8, 9, 0}, {3, 10, 11, 0}, {3, 10, 11, 0}, {1, 7, 12, 0}, {1, 7, 12, 0},  {2, 8, 9, 0},  // 7 to 12
    {4, 5, 6, 0}, {4, 5, 6, 0},   {4, 5, 6, 0},                                                 // 13 to 15
};

std::vector<double> Copy(std::span<const double> values) { return {values.begin(), values.end()}; }

// The count follows from the array length, so 24 numbers in two dimensions make 12 points; dim
// must not be 0.
TRule Rule(std::span<const double> coords, int dim) { return {static_cast<int>(coords.size()) / dim, Copy(coords)}; }

// The line rules in ξ times the same rules in η, ξ running fastest.
TRule Tensor(std::span<const double> line) {
  TRule rule;
  rule.Count = static_cast<int>(line.size() * line.size());
  // The two-point rule with values −g and g gives four points in the order (−g, −g), (g, −g), (−g,
  // g), (g, g).
  for (const double eta : line)
    for (const double xi : line) {
      rule.Coords.push_back(xi);
      rule.Coords.push_back(eta);
    }
  return rule;
}

std::size_t Index(TIntegrationMethodType method) { return static_cast<std::size_t>(method); }

using TRuleEntry = std::pair<TIntegrationMethodType, std::span<const double>>;

// Methods absent from the table keep their default count of −1, which is how an element declares
// that it lacks a rule.
void SetRules(std::array<TRule, MethodCount>& rules, int dim, std::span<const TRuleEntry> table) {
  for (const auto& [method, points] : table) rules[Index(method)] = Rule(points, dim);
}

constexpr TRuleEntry LineRules[] = {{imtGaussOrder1, LineGauss1},
                                    {imtGaussOrder2, LineGauss2},
                                    {imtGaussOrder4, LineGauss4},
                                    {imtGaussOrder6, LineGauss6},
                                    {imtNewtonCotesOrder1, LineNewtonCotes1},
                                    {imtNewtonCotesOrder2, LineNewtonCotes2},
                                    {imtNewtonCotesOrder4, LineNewtonCotes4}};

// Barycentric coordinates of a local position: line
// ((1 − ξ)/2, (1 + ξ)/2), triangle (1 − ξ − η, ξ, η), tetrahedron
// (1 − ξ − η − ζ, ξ, η, ζ).
std::array<double, 4> Barycentric(TFamily family, const double* x) {
  switch (family) {
    case TFamily::Line: return {(1 - x[0]) / 2, (1 + x[0]) / 2, 0, 0};
    case TFamily::Triangle: return {1 - x[0] - x[1], x[0], x[1], 0};
    case TFamily::Tetrahedron: return {1 - x[0] - x[1] - x[2], x[0], x[1], x[2]};
    // Reached for points, which have no coordinates: x is not read here and may be null.
    default: return {1, 0, 0, 0};
  }
}

TElement Simplex(TFamily family, int dim, int order, std::span<const double> coords) {
  TElement e;
  e.Family = family;
  e.Dim = dim;
  e.Order = order;
  e.Coords = Copy(coords);
  // A point has one node but an empty coordinate array, so its count cannot be derived by
  // division.
  e.Nodes = dim == 0 ? 1 : static_cast<int>(coords.size()) / dim;
  for (int n = 0; n < e.Nodes; ++n) {
    const auto b = Barycentric(family, e.Coords.data() + n * dim);
    std::array<int, 4> m{};
    // Scales the barycentric position to whole steps on the node grid. Node 7 of the 15-node
    // triangle at (0.75, 0) has (0.25, 0.75, 0), which times order 4 gives (1, 3, 0). The entries
    // of a node add up to the order.
    for (std::size_t k = 0; k < 4; ++k) m[k] = static_cast<int>(std::lround(b[k] * order));
    e.MultiIndex.push_back(m);
  }
  return e;
}

TElement Line(std::span<const double> coords) {
  // A line of order p has p + 1 nodes, so five nodes give order 4. The single middle node gives
  // order 0, for which the shape function is the constant 1.
  TElement e = Simplex(TFamily::Line, 1, static_cast<int>(coords.size()) - 1, coords);
  SetRules(e.Rules, 1, LineRules);
  return e;
}

TElement Triangle(int order, std::span<const double> coords) {
  TElement e = Simplex(TFamily::Triangle, 2, order, coords);
  // Every triangle gets all of these rules whatever its own order, so a 3-node triangle can be
  // asked for the 12-point rule too.
  const TRuleEntry rules[] = {{imtGaussOrder1, TriangleGauss1},       {imtGaussOrder2, TriangleGauss2},
                              {imtGaussOrder4, TriangleGauss4},       {imtNewtonCotesOrder1, TriangleNodes1},
                              {imtNewtonCotesOrder2, TriangleNodes2}, {imtNewtonCotesOrder4, TriangleNodes4}};
  SetRules(e.Rules, 2, rules);
  return e;
}

TElement Tetrahedron(int order, std::span<const double> coords) {
  TElement e = Simplex(TFamily::Tetrahedron, 3, order, coords);
  const TRuleEntry rules[] = {{imtGaussOrder1, TetrahedronGauss1},
                              {imtGaussOrder2, TetrahedronGauss2},
                              {imtNewtonCotesOrder1, TetrahedronNodes1},
                              {imtNewtonCotesOrder2, TetrahedronNodes2}};
  SetRules(e.Rules, 3, rules);
  return e;
}

TElement Quad(std::span<const double> coords) {
  TElement e;
  e.Family = TFamily::Quad;
  e.Dim = 2;
  e.Coords = Copy(coords);
  e.Nodes = static_cast<int>(coords.size()) / 2;
  // Each line rule of n points becomes n² points: the six-point Gauss rule gives 36.
  for (const auto& [method, points] : LineRules) e.Rules[Index(method)] = Tensor(points);
  return e;
}

TElement Point() {
  TElement e = Simplex(TFamily::Point, 0, 0, {});
  // Every method first gets one point without coordinates; the two methods that mean no
  // integration are then taken out again.
  for (std::size_t m = 0; m < MethodCount; ++m) e.Rules[m].Count = 1;
  e.Rules[Index(imtNone)].Count = -1;
  e.Rules[Index(imtNoIntegration)].Count = -1;
  return e;
}

TElement InterfaceOf(TMeshElementType base, const TElement& b) {
  TElement e;
  e.Family = b.Family;
  e.Dim = b.Dim;
  e.Nodes = 2 * b.Nodes;
  e.Interface = true;
  e.Base = base;
  e.Rules = b.Rules;
  // Each base node is written twice in a row, so node k becomes nodes 2k and 2k + 1 at the same
  // place: the line nodes −1, 1 turn into −1, −1, 1, 1.
  for (int n = 0; n < b.Nodes; ++n)
    for (int side = 0; side < 2; ++side)
      for (int d = 0; d < b.Dim; ++d) e.Coords.push_back(b.Coords[static_cast<std::size_t>(n * b.Dim + d)]);
  return e;
}

using TCatalogue = std::array<TElement, 256>;

// The 256 slots cover every value of a one-byte enumeration, so types outside the known ones still
// land on a valid, unfilled entry.
TCatalogue BuildCatalogue() {
  TCatalogue c;
  auto at = [&c](TMeshElementType type) -> TElement& { return c[static_cast<std::size_t>(type)]; };
  at(metNodeOrder0) = Point();
  at(metLineOrder0) = Line(LineNodes0);
  at(metLineOrder1) = Line(LineNodes1);
  at(metLineOrder2) = Line(LineNodes2);
  at(metLineOrder4) = Line(LineNodes4);
  at(metTriangleOrder1) = Triangle(1, TriangleNodes1);
  at(metTriangleOrder2) = Triangle(2, TriangleNodes2);
  at(metTriangleOrder4) = Triangle(4, TriangleNodes4);
  at(metTetrahedronOrder1) = Tetrahedron(1, TetrahedronNodes1);
  at(metTetrahedronOrder2) = Tetrahedron(2, TetrahedronNodes2);
  at(metQuadFirstOrder) = Quad(QuadNodes1);
  at(metQuadSecondOrder) = Quad(QuadNodes2);
  const std::pair<TMeshElementType, TMeshElementType> interfaces[] = {{metPointInterface, metNodeOrder0},
                                                                      {metLineInterfaceOrder1, metLineOrder1},
                                                                      {metLineInterfaceOrder2, metLineOrder2},
                                                                      {metLineInterfaceOrder4, metLineOrder4},
                                                                      {metTriangleInterfaceOrder1, metTriangleOrder1},
                                                                      {metTriangleInterfaceOrder2, metTriangleOrder2}};
  // Runs last because InterfaceOf copies the coordinates and rules of the base; a base still
  // unfilled here would yield an interface without nodes.
  for (const auto& [type, base] : interfaces) at(type) = InterfaceOf(base, at(base));
  return c;
}

const TCatalogue& Catalogue() {
  // Initialised once, even when several threads make the first call, and constant afterwards. The
  // spans and pointers handed out refer into it and so remain valid until static objects are
  // destroyed at exit.
  static const TCatalogue catalogue = BuildCatalogue();
  return catalogue;
}

const TElement& ElementOf(TMeshElementType type) { return Catalogue()[static_cast<std::size_t>(type)]; }

const TRule* RuleOf(TMeshElementType type, TIntegrationMethodType method) {
  const auto m = static_cast<std::size_t>(method);
  // Guards the rule array against method values beyond the enumeration. An unknown element type
  // needs no test of its own, since its rules all have a count of −1.
  if (m >= MethodCount) return nullptr;
  const TRule& rule = ElementOf(type).Rules[m];
  return rule.Count > 0 ? &rule : nullptr;
}

// Lagrange functions of a simplex of order p: for the node with barycentric
// position m/p, N = Π over the corners v of Π_{a < m_v} (p·λ_v − a)/(a + 1).
void SimplexShape(const TElement& e, const double* x, double* values) {
  const auto lambda = Barycentric(e.Family, x);
  const double p = e.Order;
  for (std::size_t n = 0; n < e.MultiIndex.size(); ++n) {
    double v = 1;
    // A simplex has one corner more than its dimension. Each factor vanishes on a grid line below
    // the node, which makes the function 1 at its own node and 0 at the others. For the middle
    // node of a quadratic line, with index (1, 1), the value at ξ = 0 is (2 · 0.5) · (2 · 0.5) =
    // 1; for the end node with index (2, 0) it is 1 · (1 − 1) / 2 = 0.
    for (std::size_t k = 0; k <= static_cast<std::size_t>(e.Dim); ++k)
      for (int a = 0; a < e.MultiIndex[n][k]; ++a) v *= (p * lambda[k] - a) / (a + 1);
    values[n] = v;
  }
}

// Bilinear functions of the 4-node and serendipity functions of the 8-node quadrilateral.
void QuadShape(const TElement& e, const double* x, double* values) {
  for (int n = 0; n < e.Nodes; ++n) {
    const double xi = e.Coords[static_cast<std::size_t>(2 * n)], eta = e.Coords[static_cast<std::size_t>(2 * n + 1)];
    const double a = 1 + x[0] * xi, b = 1 + x[1] * eta;
    double v;
    // The exact comparisons with 0 are sound because the node tables hold literal zeros; they tell
    // mid-side nodes from corners. The last factor of the corner formula makes it vanish at the
    // mid-side nodes: for corner (−1, −1) at (0, −1) it is 0 + 1 − 1 = 0, while at the corner
    // itself 2 · 2 · 1 / 4 = 1.
    if (e.Nodes == 4) v = a * b / 4;
    else if (xi == 0) v = (1 - x[0] * x[0]) * b / 2;
    else if (eta == 0) v = a * (1 - x[1] * x[1]) / 2;
    else v = a * b * (x[0] * xi + x[1] * eta - 1) / 4;
    values[n] = v;
  }
}

// Needs room for as many values as the element has nodes. The recursion goes one level deep, since
// no base element is itself an interface.
bool Shape(const TElement& e, const double* x, double* values) {
  if (e.Dim < 0) return false;
  // Tested before the family, because an interface carries the family of its base but no
  // multi-indices of its own.
  if (e.Interface) {
    std::array<double, MaxNodes> base{};
    Shape(ElementOf(e.Base), x, base.data());
    // Halving keeps the sum of all values at 1: in the middle of a first-order line interface the
    // base gives 0.5 and 0.5, and the four nodes get 0.25 each.
    for (int n = 0; n < e.Nodes / 2; ++n) values[2 * n] = values[2 * n + 1] = base[static_cast<std::size_t>(n)] / 2;
    return true;
  }
  if (e.Family == TFamily::Quad) QuadShape(e, x, values);
  else SimplexShape(e, x, values);
  return true;
}

// Solves the small system A·x = b (size n ≤ 4) by elimination with partial
// pivoting; false when A is singular.
bool Solve(std::array<std::array<double, 4>, 4> a, std::array<double, 4>& b, std::size_t n) {
  // The matrix is a private copy used as scratch space, while b is overwritten with the solution.
  // After a false return b may be partly eliminated and must not be used.
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < n; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    // An absolute limit, which suits the entries seen here: sums of products of local coordinate
    // differences of order one.
    if (std::fabs(a[pivot][col]) < 1e-12) return false;
    std::swap(a[pivot], a[col]);
    std::swap(b[pivot], b[col]);
    for (std::size_t r = col + 1; r < n; ++r) {
      const double f = a[r][col] / a[col][col];
      for (std::size_t k = col; k < n; ++k) a[r][k] -= f * a[col][k];
      b[r] -= f * b[col];
    }
  }
  // Back-substitution from the last unknown; the decrement sits inside the test so that the
  // unsigned index stops after 0 without wrapping.
  for (std::size_t col = n; col-- > 0;) {
    for (std::size_t k = col + 1; k < n; ++k) b[col] -= a[col][k] * b[k];
    b[col] /= a[col][col];
  }
  return true;
}

// Every node lies on an integration point: each node takes that point's value.
bool SelectCoincidentPoints(const TElement& e, const TRule& rule, std::vector<double>& matrix) {
  // Expects a matrix of zeros and sets a single 1 per node, at the first point that matches. For
  // the 3-node line with three Newton–Cotes points, nodes at −1, 1, 0 pick points 0, 2, 1. With
  // dimension 0 there is nothing to compare and point 0 matches at once. On false, rows of earlier
  // nodes may already hold ones.
  const auto S = static_cast<std::size_t>(rule.Count), D = static_cast<std::size_t>(e.Dim);
  for (std::size_t n = 0; n < static_cast<std::size_t>(e.Nodes); ++n) {
    bool found = false;
    for (std::size_t s = 0; s < S && !found; ++s) {
      found = true;
      for (std::size_t d = 0; d < D; ++d)
        found = found && std::fabs(e.Coords[n * D + d] - rule.Coords[s * D + d]) <= SamePlace;
      if (found) matrix[n * S + s] = 1;
    }
    if (!found) return false;
  }
  return true;
}

// The least-squares linear field through the points (those of APoints, numbered
// from 0, or all of them when it is empty), taken at node n: the smallest
// weights that give a linear field's value at the node exactly; the mean of
// the points where no linear field is determined.
void FitLinearFieldAtNode(const TElement& e, const TRule& rule, std::size_t n, std::span<const std::size_t> APoints,
                          std::vector<double>& matrix) {
  // B counts the unknowns of the linear field: a constant and one slope per coordinate.
  const auto S = static_cast<std::size_t>(rule.Count), D = static_cast<std::size_t>(e.Dim), B = D + 1;
  // Positions taken from the node, which keeps the normal equations well conditioned.
  const double* node = e.Coords.data() + n * D;
  auto basis = [&](const double* x) {
    std::array<double, 4> b{1, 0, 0, 0};
    for (std::size_t d = 0; d < D; ++d) b[d + 1] = x[d] - node[d];
    return b;
  };
  // Declared outside the branch because APoints may refer to it until the function ends.
  std::vector<std::size_t> all;
  if (APoints.empty()) {
    for (std::size_t s = 0; s < S; ++s) all.push_back(s);
    APoints = all;
  }
  std::array<std::array<double, 4>, 4> normal{};
  for (const std::size_t s : APoints) {
    const auto b = basis(rule.Coords.data() + s * D);
    for (std::size_t i = 0; i < B; ++i)
      for (std::size_t j = 0; j < B; ++j) normal[i][j] += b[i] * b[j];
  }
  // The right-hand side is the basis at the node itself, where all differences are 0. Solving for
  // c and weighting each point by b · c gives weights that sum to 1 and reproduce linear fields.
  // For the two-point Gauss line and node −1 they are about 1.366 and −0.366.
  std::array<double, 4> c{1, 0, 0, 0};
  const bool solved = Solve(normal, c, B);
  for (const std::size_t s : APoints) {
    // Applies when the points do not fix all slopes. With a single Gauss point the system is
    // singular and the weight is 1, so every node takes that value.
    double w = 1.0 / static_cast<double>(APoints.size());
    if (solved) {
      const auto b = basis(rule.Coords.data() + s * D);
      w = 0;
      for (std::size_t i = 0; i < B; ++i) w += b[i] * c[i];
    }
    matrix[n * S + s] = w;
  }
}

void FitLinearField(const TElement& e, const TRule& rule, std::vector<double>& matrix) {
  for (std::size_t n = 0; n < static_cast<std::size_t>(e.Nodes); ++n) FitLinearFieldAtNode(e, rule, n, {}, matrix);
}

// Each node of the 15-node triangle fitted to the points near it.
void FitTriangle15(const TElement& e, const TRule& rule, std::vector<double>& matrix) {
  for (std::size_t n = 0; n < std::size(Triangle15Stencils); ++n) {
    // Turns the point numbers, which start at 1, into indices from 0 and skips the padding: {2, 8,
    // 9, 0} becomes 1, 7, 8. Points outside the row keep weight 0, so the matrix must arrive
    // zeroed. Three points fix the plane exactly; the rows of four are fitted by least squares.
    std::array<std::size_t, 4> points{};
    std::size_t count = 0;
    for (const int p : Triangle15Stencils[n])
      if (p > 0) points[count++] = static_cast<std::size_t>(p - 1);
    FitLinearFieldAtNode(e, rule, n, std::span<const std::size_t>(points.data(), count), matrix);
  }
}

}  // namespace element_topology

int Dimension(TMeshElementType AType) { return element_topology::ElementOf(AType).Dim; }

int NodeCount(TMeshElementType AType) { return element_topology::ElementOf(AType).Nodes; }

std::span<const double> NodeCoordinates(TMeshElementType AType) { return element_topology::ElementOf(AType).Coords; }

int IntegrationPointCount(TMeshElementType AType, TIntegrationMethodType AMethod) {
  const auto* rule = element_topology::RuleOf(AType, AMethod);
  return rule ? rule->Count : -1;
}

// Empty both when there is no rule and for point elements, which do have one;
// IntegrationPointCount tells the two apart.
std::span<const double> IntegrationPointCoordinates(TMeshElementType AType, TIntegrationMethodType AMethod) {
  const auto* rule = element_topology::RuleOf(AType, AMethod);
  return rule ? std::span<const double>(rule->Coords) : std::span<const double>();
}

bool ShapeFunctions(TMeshElementType AType, const double ALocal[3], double* AValues) {
  return element_topology::Shape(element_topology::ElementOf(AType), ALocal, AValues);
}

void Interpolate(TMeshElementType AType, const double* ANodalValues, int AComponents, const double ALocal[3],
                 double AResult[3]) {
  // Set before any check, so an early return and the components beyond AComponents both leave NaN
  // behind.
  for (int c = 0; c < 3; ++c) AResult[c] = element_topology::NaN;
  std::array<double, MaxNodes> n{};
  if (!ANodalValues || AComponents < 1 || !ShapeFunctions(AType, ALocal, n.data())) return;
  const auto stride = static_cast<std::size_t>(AComponents);
  const auto nodes = static_cast<std::size_t>(NodeCount(AType));
  // At most three components are read, yet the stride stays the full AComponents: with six per
  // node, component 1 of node 2 is at index 2 · 6 + 1 = 13.
  for (std::size_t c = 0; c < std::min<std::size_t>(stride, 3); ++c) {
    double sum = 0;
    for (std::size_t i = 0; i < nodes; ++i) sum += n[i] * ANodalValues[i * stride + c];
    AResult[c] = sum;
  }
}

std::vector<double> ExtrapolationMatrix(TMeshElementType AType, TIntegrationMethodType AMethod) {
  using namespace element_topology;
  const TRule* rule = RuleOf(AType, AMethod);
  if (!rule) return {};
  const TElement& e = ElementOf(AType);
  const auto S = static_cast<std::size_t>(rule->Count);
  // Starts at zero because point selection and the 15-node triangle write just their nonzero
  // weights. For that triangle with 12 points it holds 15 × 12 = 180 entries.
  std::vector<double> matrix(static_cast<std::size_t>(e.Nodes) * S, 0.0);
  if (AType == metTriangleOrder4 && AMethod == imtGaussOrder4) {
    FitTriangle15(e, *rule, matrix);
    return matrix;
  }
  // Succeeds only if every node has a point. A 3-node line with two Newton–Cotes points fails at
  // its middle node and is fitted instead: the ends still take their own point, and the middle
  // gets 0.5 of each.
  if (SelectCoincidentPoints(e, *rule, matrix)) return matrix;
  std::fill(matrix.begin(), matrix.end(), 0.0);
  FitLinearField(e, *rule, matrix);
  return matrix;
}

}  // namespace quadrix
