/*
 * Checks the strain record's principal values, directions and derived quantities, and then the
 * buffer that computes strains at stress points from node displacements. The record tests compare
 * with states whose result is known by hand or with the eigenvalue equation. The buffer tests
 * build a mesh, fill the node displacements from a formula, call CalculateStrains and read the
 * strains back by stress point ID. Components come in the order Exx, Eyy, Ezz, Gxy, Gyz, Gzx,
 * where the shears are engineering shears, twice the tensor components.
 */
#include "model/datamodel/StrainBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "runtime/Exceptions.h"
#include "model/GenInfo.h"
#include "model/datamodel/NodeVectorBuffers.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedLoopThreads.h"

namespace qvx {
namespace strain_buffer_test {

using P = TQvxPointRec;
// An absolute bound, for results that do not go through the arc sine.
constexpr double Tolerance = 1e-12;
// The principal values come through an arc sine, which loses digits next to
// ±1 (uniaxial states): about 1e-8 of the strain's size.
constexpr double PrincipalTolerance = 1e-10;

// --- the strain record ------------------------------------------------------------------------

// A v = λ v for the principal directions and values of the strain tensor, and
// the directions are of unit length and orthogonal.
void ExpectEigenPairs(const TStrainRec& S) {
  // Needs no expected vectors: a direction may come with either sign, and for equal principal
  // values the choice within their plane is free.
  double e[3];
  S.DeterminePrincipalStrains(e[0], e[1], e[2]);
  P d[3];
  S.DeterminePrincipalDirections(d[0], d[1], d[2]);
  // The engineering shears are halved to give the symmetric tensor; with the full values the
  // products below would not match.
  const double a[3][3] = {{S.Exx, S.Gxy / 2, S.Gzx / 2}, {S.Gxy / 2, S.Eyy, S.Gyz / 2}, {S.Gzx / 2, S.Gyz / 2, S.Ezz}};
  for (int i = 0; i < 3; ++i) {
    const double v[3] = {d[i].X, d[i].Y, d[i].Z};
    for (int r = 0; r < 3; ++r)
      EXPECT_NEAR(a[r][0] * v[0] + a[r][1] * v[1] + a[r][2] * v[2], e[i] * v[r], 1e-9) << i << " " << r;
    EXPECT_NEAR(d[i].Length(), 1.0, Tolerance);
    // The modulo closes the cycle, so the pairs 0-1, 1-2 and 2-0 are covered.
    EXPECT_NEAR(P::Dot(d[i], d[(i + 1) % 3]), 0.0, 1e-9);
  }
}

TEST(StrainRecord, PrincipalStrainsOfTypicalStates) {
  struct TCase {
    const char* Name;
    TStrainRec Strain;
    double E1, E2, E3;
  };
  // In pure shear the tensor component is 0.02 / 2 = 0.01, which gives ±0.01. In the last case the
  // yz block has the mean 0.004 / 2 = 0.002 and the radius sqrt(0.002² + 0.003²) = sqrt(13e-6),
  // while x contributes the 0 in between.
  const TCase cases[] = {
      {"uniaxial", {0.01, 0, 0, 0, 0, 0}, 0, 0, 0.01},
      {"pure shear", {0, 0, 0, 0.02, 0, 0}, -0.01, 0, 0.01},
      {"isotropic", {0.001, 0.001, 0.001, 0, 0, 0}, 0.001, 0.001, 0.001},
      {"biaxial", {-0.003, 0.002, 0, 0, 0, 0}, -0.003, 0, 0.002},
      {"shear out of plane", {0, 0, 0.004, 0, 0.006, 0}, 0.002 - std::sqrt(13e-6), 0, 0.002 + std::sqrt(13e-6)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_NEAR(c.Strain.Eps1(), c.E1, PrincipalTolerance);
    EXPECT_NEAR(c.Strain.Eps2(), c.E2, PrincipalTolerance);
    EXPECT_NEAR(c.Strain.Eps3(), c.E3, PrincipalTolerance);
    ExpectEigenPairs(c.Strain);
  }
  ExpectEigenPairs({0.0012, -0.0031, 0.0007, 0.0025, -0.0014, 0.0009});
  // Nearly isotropic: the values 1e-3 and 1e-3 ± 5e-10 almost coincide, yet the directions must
  // still come out as orthogonal unit vectors.
  ExpectEigenPairs({1e-3, 1e-3, 1e-3, 1e-9, 0, 0});
}

// A tensor R diag(λ) Rᵀ of known principal values at every scale: incremental
// strains are as exact as large ones, and huge values do not overflow.
TEST(StrainRecord, PrincipalValuesDoNotDependOnTheTensorsScale) {
  // Rotations about z by 30°, then about x by 50°.
  const double c1 = std::cos(std::numbers::pi / 6), s1 = std::sin(std::numbers::pi / 6);
  const double c2 = std::cos(5 * std::numbers::pi / 18), s2 = std::sin(5 * std::numbers::pi / 18);
  // The columns are the principal directions, so column k belongs to value k of the tensor built
  // below.
  const double r[3][3] = {{c1, -s1, 0}, {c2 * s1, c2 * c1, -s2}, {s2 * s1, s2 * c1, c2}};
  const auto tensor = [&](const std::array<double, 3>& ALambda, double AScale) {
    // Must start at zero, as the products are summed into it.
    std::array<std::array<double, 3>, 3> a{};
    for (std::size_t i = 0; i < 3; ++i)
      for (std::size_t j = 0; j < 3; ++j)
        for (std::size_t k = 0; k < 3; ++k) a[i][j] += r[i][k] * ALambda[k] * AScale * r[j][k];
    return a;
  };
  // Values are listed in ascending order because the results are compared by position. Two shapes
  // have a repeated value, one at the lower and one at the upper end, which puts the arc sine's
  // argument at its limits.
  const std::array<double, 3> shapes[] = {{0, 0, 1}, {-0.4, 0.1, 1}, {-1, 0, 1}, {0.2, 0.3, 0.3}};
  // At 1e-300 a square already underflows to zero and at 1e300 it overflows. At 1e150 the square
  // still fits in a double, but a product of three components does not.
  for (const double scale : {1e-300, 1e-150, 1e-12, 1e-7, 1e-5, 1.0, 1e6, 1e100, 1e150, 1e300}) {
    for (const auto& lambda : shapes) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", values " << lambda[0] << " " << lambda[1] << " "
                                      << lambda[2]);
      const auto a = tensor(lambda, scale);
      // These shears are plain tensor components, not engineering shears, so nothing is halved
      // here.
      const TPrincipalValues p = PrincipalValuesFromInvariants(a[0][0], a[1][1], a[2][2], a[0][1], a[1][2], a[2][0]);
      // Dividing by the scale makes the bound relative, so one tolerance serves the whole range.
      // The mean needs only the trace and is held to a much tighter bound.
      for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(p.Values[k] / scale, lambda[k], 1e-7) << k;
      EXPECT_NEAR(p.Mean / scale, (lambda[0] + lambda[1] + lambda[2]) / 3, 1e-12);
    }
  }
  // A uniaxial strain of 1e-7 (the arc sine loses digits next to ±1: a relative 1e-8).
  const TStrainRec uniaxial{1e-7, 0, 0, 0, 0, 0};
  EXPECT_NEAR(uniaxial.Eps1(), 0.0, 1e-15);
  EXPECT_NEAR(uniaxial.Eps2(), 0.0, 1e-15);
  EXPECT_NEAR(uniaxial.Eps3(), 1e-7, 1e-15);
  // Zero stays zero; a value that is no number stays none.
  EXPECT_EQ(PrincipalValuesFromInvariants(0, 0, 0, 0, 0, 0).Values, (std::array<double, 3>{0, 0, 0}));
  EXPECT_TRUE(std::isnan(PrincipalValuesFromInvariants(NAN, 1, 0, 0, 0, 0).Mean));
}

TEST(StrainRecord, DiagonalStrainsKeepTheAxesInTheOrderOfTheirValues) {
  // Eyy is the smallest value, then Ezz, then Exx, so the directions must come out as y, z, x
  // rather than in the order of the axes.
  const TStrainRec s{0.003, 0.001, 0.002, 0, 0, 0};
  double e1, e2, e3;
  // Small strains are sorted like large ones.
  const TStrainRec tiny{3e-11, 1e-11, 2e-11, 0, 0, 0};
  tiny.DeterminePrincipalStrains(e1, e2, e3);
  EXPECT_NEAR(e1, 1e-11, 1e-20);
  EXPECT_NEAR(e2, 2e-11, 1e-20);
  EXPECT_NEAR(e3, 3e-11, 1e-20);
  // Below the deviator threshold (relative to the tensor) the diagonal is
  // taken as it stands, but still in ascending order.
  const TStrainRec isotropic{3e-3 + 2e-16, 3e-3, 3e-3 + 1e-16, 0, 0, 0};
  isotropic.DeterminePrincipalStrains(e1, e2, e3);
  // Exact equality is meant: the results have to be the diagonal entries themselves, not values
  // recomputed through the invariants.
  EXPECT_EQ(e1, isotropic.Eyy);
  EXPECT_EQ(e2, isotropic.Ezz);
  EXPECT_EQ(e3, isotropic.Exx);
  // The directions are ordered by the values.
  EXPECT_EQ(s.Dir1().Y, 1.0);
  EXPECT_EQ(s.Dir2().Z, 1.0);
  EXPECT_EQ(s.Dir3().X, 1.0);
  const TStrainRec iso{0.001, 0.001, 0.001, 0, 0, 0};
  // With three equal values nothing has to be reordered, and the axes stay x, y, z.
  const TTensor t = iso.Tensor();
  EXPECT_EQ(t.T1.X, 1.0);
  EXPECT_EQ(t.T2.Y, 1.0);
  EXPECT_EQ(t.T3.Z, 1.0);
}

TEST(StrainRecord, DerivedQuantities) {
  const TStrainRec uniaxial{0.01, 0, 0, 0, 0, 0};
  // The squared differences of the principal values 0, 0 and 0.01 add up to 0.0002; the result is
  // 2/3 of 0.01.
  EXPECT_NEAR(uniaxial.DeviatoricStrain(), std::sqrt(2.0 / 9.0 * 0.0002), Tolerance);
  // With 0 as the smallest and 0.01 as the largest value, (0 - 0.01) / 2 gives -0.005 and (0 +
  // 0.01) / 2 gives 0.005.
  EXPECT_NEAR(uniaxial.GetEpsMin2(), -0.005, PrincipalTolerance);
  EXPECT_NEAR(uniaxial.GetEpsSum2(), 0.005, PrincipalTolerance);

  const TStrainRec shear{0, 0, 0, 0.02, 0, 0};
  const P d1 = shear.Dir1();
  // The direction of the smallest value lies along (1, -1) or its opposite, so only the magnitude
  // and the relation of X to Y are fixed. Reversing the shear turns it to (1, 1), and the angle
  // changes from -45° to 45°.
  EXPECT_NEAR(std::fabs(d1.X), std::sqrt(0.5), Tolerance);
  EXPECT_NEAR(d1.X, -d1.Y, Tolerance);
  EXPECT_NEAR(shear.GetAngle(), -std::numbers::pi / 4, Tolerance);
  EXPECT_NEAR((TStrainRec{0, 0, 0, -0.02, 0, 0}.GetAngle()), std::numbers::pi / 4, Tolerance);

  const TStrainRec volume{0.1, 0.1, 0.1, 0, 0, 0};
  EXPECT_NEAR(volume.VolumetricStrain(false), 0.3, Tolerance);
  // The flag selects the finite form: 1.1³ - 1 = 0.331 instead of the sum 0.3. The void ratios
  // follow as 1.5 · 1.3 - 1 = 0.95 and 1.5 · 1.331 - 1 = 0.9965.
  EXPECT_NEAR(volume.VolumetricStrain(true), 0.331, Tolerance);
  EXPECT_NEAR(volume.GetVoidRatio(0.5, false), 0.95, Tolerance);
  EXPECT_NEAR(volume.GetVoidRatio(0.5, true), 0.9965, Tolerance);

  // The middle direction vertical: no rotation; along z: a right angle to x.
  EXPECT_EQ((TStrainRec{-0.01, 0, 0.01, 0, 0, 0}.GetRotation()), 0.0);
  // The middle value is Ezz = 0.02 here, so its direction is z; in the state above it is Eyy = 0.
  EXPECT_NEAR((TStrainRec{0.01, 0.03, 0.02, 0, 0, 0}.GetRotation()), std::numbers::pi / 2, Tolerance);

  TStrainRec sum;
  // Doubling and halving are exact in binary, which allows the comparison without a tolerance.
  sum.WeightAdd(2, {1, 2, 3, 4, 5, 6});
  sum.Multiply(0.5);
  EXPECT_EQ(sum, (TStrainRec{1, 2, 3, 4, 5, 6}));
  sum.Clear();
  EXPECT_EQ(sum, TStrainRec{});
}

// --- strains from displacements -------------------------------------------------------------

// The displacement field u = G x + b.
P Linear(const P& X) {
  // The shears of the expected strain are sums of two opposite entries: Gxy = -0.02 + 0.5 = 0.48,
  // Gyz = 0.25 - 0.04 = 0.21, Gzx = 0.003 + 0. The constants 0.1 and -1 only shift the body and
  // must leave no trace in the strain.
  return {0.01 * X.X - 0.02 * X.Y + 0.003 * X.Z + 0.1, 0.5 * X.X + 0.25 * X.Z, -0.04 * X.Y + 0.07 * X.Z - 1};
}
// Its strain: the symmetric part of G with engineering shears.
constexpr TStrainRec LinearStrain{0.01, 0, 0.07, 0.48, 0.21, 0.003};

void FillNodes(TBufNodeVectorData& ABuffer, const TNodeList& ANodes, P (*AField)(const P&)) {
  // Sizes the buffer for the node IDs up to the count, so it has to come before the vectors are
  // set.
  ABuffer.PrepareNodeFilling(ANodes.Count());
  for (const TNode node : ANodes) {
    const P v = AField(node.Coord());
    ABuffer.SetVector(node.ID(), v.X, v.Y, v.Z);
  }
}

void ExpectStrain(const TStrainRec& Actual, const TStrainRec& Expected, double ATolerance = Tolerance) {
  EXPECT_NEAR(Actual.Exx, Expected.Exx, ATolerance);
  EXPECT_NEAR(Actual.Eyy, Expected.Eyy, ATolerance);
  EXPECT_NEAR(Actual.Ezz, Expected.Ezz, ATolerance);
  EXPECT_NEAR(Actual.Gxy, Expected.Gxy, ATolerance);
  EXPECT_NEAR(Actual.Gyz, Expected.Gyz, ATolerance);
  EXPECT_NEAR(Actual.Gzx, Expected.Gzx, ATolerance);
}

// The node and stress point counts have to fit the mesh: 10 and 4 for the box meshes, 6 and 3 for
// the triangle strip, 15 and 12 for the large triangle.
QvxPtr<TGenInfo> GenInfoFor(bool AIs3D, std::int32_t ANodes, std::int32_t AStressPoints,
                            TAnalysisType AAnalysis = TAnalysisType::atPlaneStrain) {
  QvxPtr<TGenInfo> info = TGenInfo::CreateWithStorageUnits(nullptr, nullptr);
  info->SetIs3D(AIs3D);
  info->SetNrNodesPerElement(ANodes);
  info->SetNrStressPointsPerElement(AStressPoints);
  info->SetAnalysisType(AAnalysis);
  return info;
}

template <class TCheck>
void ForEachStressPoint(const TSoilElemList& AElements, TCheck ACheck) {
  // Element and point positions count from 0, while the buffer is read by the point's ID. Filtered
  // elements are visited as well.
  for (std::int32_t e = 0; e < AElements.Count(); ++e) {
    const TSoilElem& element = *AElements.Items(e);
    for (std::int32_t k = 0; k < element.NrStressPoints(); ++k) ACheck(e, *element.GetStressPoint(k));
  }
}

TEST(StrainBuffer, LinearDisplacementsGiveTheirConstantStrainInTetrahedra) {
  test::TSoilMesh mesh;
  test::BuildBoxMesh(mesh, {2, 1, 2});
  const auto info = GenInfoFor(true, 10, 4);
  TBufNodeVectorData displacements;
  FillNodes(displacements, mesh.Nodes, Linear);
  TBufStrainData strains;
  strains.CalculateStrains(displacements, mesh.Elements, *info);
  // The capacity is one element's worth above the number of points, so IDs that count from 1 up to
  // 4 per element still fall inside.
  EXPECT_EQ(strains.StressPointCapacity(), (mesh.Elements.Count() + 1) * 4u);
  ForEachStressPoint(mesh.Elements, [&](std::int32_t, const TStressPoint& AP) {
    ExpectStrain(strains.StressPointStrain(AP.ID()), LinearStrain);
  });
}

TEST(StrainBuffer, PlaneStrainHasNoOutOfPlaneStrainAndAxisymmetryAddsTheHoopStrain) {
  test::TSoilMesh mesh;
  test::BuildTriangleStrip(mesh, 4);
  TBufNodeVectorData displacements;
  TBufStrainData strains;

  const auto plane = GenInfoFor(false, 6, 3);
  // The field also has a z displacement that varies with y, which in 3D would add to Gyz; in plane
  // strain it must have no effect.
  FillNodes(displacements, mesh.Nodes, Linear);
  strains.CalculateStrains(displacements, mesh.Elements, *plane);
  ForEachStressPoint(mesh.Elements, [&](std::int32_t, const TStressPoint& AP) {
    ExpectStrain(strains.StressPointStrain(AP.ID()), {0.01, 0, 0, 0.48, 0, 0});
  });

  // A purely radial field u = c r: the radial and the hoop strain are both c.
  constexpr double c = 0.002;
  const auto axisymmetric = GenInfoFor(false, 6, 3, TAnalysisType::atAxisymmetric);
  FillNodes(displacements, mesh.Nodes, [](const P& X) { return P{c * X.X, 0, 0}; });
  // X is the radius, so the hoop strain is u / r = c X / X = c, stored as Ezz. The run reuses the
  // buffer and replaces the plane strain results.
  strains.CalculateStrains(displacements, mesh.Elements, *axisymmetric);
  ForEachStressPoint(mesh.Elements, [&](std::int32_t, const TStressPoint& AP) {
    ExpectStrain(strains.StressPointStrain(AP.ID()), {c, 0, c, 0, 0, 0});
  });
}

TEST(StrainBuffer, FifteenNodeTrianglesReproduceLinearFieldsToo) {
  test::TSoilMesh mesh;
  // An irregular triangle with straight edges keeps the mapping linear, so the strain is the same
  // constant at the 12 stress points.
  test::AddStraightTriangle15(mesh, {P{1, 0, 0}, P{3, 0.5, 0}, P{1.5, 2, 0}});
  const auto info = GenInfoFor(false, 15, 12);
  TBufNodeVectorData displacements;
  FillNodes(displacements, mesh.Nodes, Linear);
  TBufStrainData strains;
  strains.CalculateStrains(displacements, mesh.Elements, *info);
  ForEachStressPoint(mesh.Elements, [&](std::int32_t, const TStressPoint& AP) {
    ExpectStrain(strains.StressPointStrain(AP.ID()), {0.01, 0, 0, 0.48, 0, 0});
  });
}

TEST(StrainBuffer, FilteredElementsKeepTheirPreviousStrains) {
  test::TSoilMesh mesh;
  test::BuildBoxMesh(mesh, {1, 1, 1});
  const auto info = GenInfoFor(true, 10, 4);
  TBufNodeVectorData displacements;
  TBufStrainData strains;
  FillNodes(displacements, mesh.Nodes, Linear);
  strains.CalculateStrains(displacements, mesh.Elements, *info);
  // The filter is set between two runs with different fields. Element 2 must still show the first
  // field's strain, so a second run may not clear the buffer.
  mesh.Elements.Items(2)->SetIsFiltered(true);
  FillNodes(displacements, mesh.Nodes, [](const P& X) { return P{0.5 * X.X, 0, 0}; });
  strains.CalculateStrains(displacements, mesh.Elements, *info);
  ForEachStressPoint(mesh.Elements, [&](std::int32_t AElement, const TStressPoint& AP) {
    ExpectStrain(strains.StressPointStrain(AP.ID()), AElement == 2 ? LinearStrain : TStrainRec{0.5, 0, 0, 0, 0, 0});
  });

  strains.Clear();
  EXPECT_EQ(strains.StressPointCapacity(), 0u);
  // An empty list changes nothing.
  TSoilElemList empty(false);
  // An early return is what keeps the capacity at 0; the usual size of one extra element would
  // make it 4.
  strains.CalculateStrains(displacements, empty, *info);
  EXPECT_EQ(strains.StressPointCapacity(), 0u);
}

TEST(StrainBuffer, ErrorsOfIdsAndElementKinds) {
  test::TSoilMesh mesh;
  test::BuildBoxMesh(mesh, {1, 1, 1});
  TBufStrainData strains;
  TBufNodeVectorData displacements;
  displacements.PrepareNodeFilling(mesh.Nodes.Count() - 1);  // the last node has no displacement
  EXPECT_THROW(strains.CalculateStrains(displacements, mesh.Elements, *GenInfoFor(true, 10, 4)), ERangeError);
  EXPECT_THROW(strains.StressPointStrain(1000), ERangeError);
  EXPECT_THROW(strains.StressPointStrain(-1), ERangeError);
  EXPECT_THROW(strains.CalculateStrains(displacements, mesh.Elements, *GenInfoFor(true, 7, 4)), Exception);
}

TEST(StrainBufferConcurrency, StrainsDoNotDependOnTheThreadCount) {
  test::TSoilMesh mesh;
  test::BuildBoxMesh(mesh, {3, 2, 3});
  const auto info = GenInfoFor(true, 10, 4);
  TBufNodeVectorData displacements;
  // A field with products, squares and exponentials gives strains that vary over the mesh, so
  // values stored under a wrong ID would show.
  FillNodes(displacements, mesh.Nodes, [](const P& X) {
    return P{std::sin(X.X * X.Y), X.Z * X.Z * X.X, std::exp(-X.Y) + X.Z};
  });
  TBufStrainData one, eight;
  {
    // The inner block ends the setting of one thread before the next block asks for eight.
    test::ScopedLoopThreads threads(1);
    one.CalculateStrains(displacements, mesh.Elements, *info);
  }
  {
    test::ScopedLoopThreads threads(8);
    eight.CalculateStrains(displacements, mesh.Elements, *info);
  }
  // Compared exactly: a point's strain may not depend on the order in which threads finish, not
  // even in the last digit.
  for (std::int32_t id = 1; id <= mesh.StressPoints.Count(); ++id)
    ASSERT_EQ(one.StressPointStrain(id), eight.StressPointStrain(id)) << id;
  // And the field is not constant, so the elements differ.
  EXPECT_NE(one.StressPointStrain(1), one.StressPointStrain(mesh.StressPoints.Count()));
}

}  // namespace strain_buffer_test
}  // namespace qvx
