// Every cut reads its quantities on its own plane: a uniform stress and strain
// field whose principal axes are none of the model's, cut with every kind of
// cut in several orientations (horizontal, vertical both ways and askew, free
// tilted, free in a horizontal and a vertical plane, lines through the box
// along and across its axes, lines through the plane strip), as the cut's view
// shows it: at every point the normal stress n·σ·n, the shears d1·σ·n and
// d2·σ·n in the cut's own directions, the normal strain n·ε·n and the shear
// strains 2 d·ε·n, with n and the directions worked out here from the cut's
// points; and the equivalent force of the normal stress, σ_N times the cut's
// area or length.
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "features/sections/MeshCrossSection.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/CrossSectionViewFixtures.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {
namespace cross_section_cut_quantities_test {

using namespace qvx::test;
using namespace qvx::test::cross_section_fixtures;
using R = TQvxPointRec;
using P = TCrossSectionPoints;
using enum TContourType;

R Unit(const R& V) { return (1.0 / V.Length()) * V; }

// The cut's frame (direction 1, direction 2, normal) as the cut's definition gives it.
TLocalAxes ExpectedFrame(const P& APoints) {
  const R ez{0, 0, 1};
  switch (APoints.CSType) {
    case TCrossSectionType::cstHorizontal: return {{R{1, 0, 0}, R{0, 1, 0}, ez}};
    case TCrossSectionType::cstVertical:
    case TCrossSectionType::cst2D: {
      // Direction 2 from the first point to the second in plan, the normal to its left, direction 1 up.
      const R along = Unit(R{APoints.P2.X - APoints.P1.X, APoints.P2.Y - APoints.P1.Y, 0});
      return {{ez, along, R{-along.Y, along.X, 0}}};
    }
    case TCrossSectionType::cstFree: {
      // Direction 2 towards the third point, the normal that of the three points, direction 1 = d2 × n.
      const R a = Unit(APoints.P2 - APoints.P1), d2 = Unit(APoints.P3 - APoints.P1);
      const R n = Unit(R::Cross(a, d2));
      return {{R::Cross(d2, n), d2, n}};
    }
    default: {
      // A line: direction 2 along it, the normal across it (from y, or z for a line near y), direction 1 = d2 × n.
      const R u = Unit(APoints.P2 - APoints.P1);
      const R n = Unit(R::Cross(u, std::fabs(u.Y) < 0.9 ? R{0, 1, 0} : ez));
      return {{R::Cross(u, n), u, n}};
    }
  }
}

struct TCut {
  const char* Name;
  P Points;
  double Measure;  // the cut's area in the box, or its length in the box or the strip
};

const double Root2 = std::sqrt(2.0);
const TCut BoxCuts[] = {
    {"horizontal", P::CreateHorizontalCSPoints(1.5), 9},
    {"horizontal through element faces", P::CreateHorizontalCSPoints(1.0), 9},
    {"vertical facing -x", P::CreateVerticalCSPoints({1.5, -1, 0}, {1.5, 4, 0}, true), 9},
    {"vertical facing +x", P::CreateVerticalCSPoints({1.5, 4, 0}, {1.5, -1, 0}, true), 9},
    {"vertical facing y", P::CreateVerticalCSPoints({-1, 1.2, 0}, {4, 1.2, 0}, true), 9},
    {"vertical along the diagonal", P::CreateVerticalCSPoints({0, 0, 0}, {3, 3, 0}, true), 9 * Root2},
    {"vertical askew", P::CreateVerticalCSPoints({2.5, 0, 0}, {0, 1.25, 0}, true), 3 * std::hypot(2.5, 1.25)},
    {"free, tilted", P::CreateFreeCSPoints({0, 0, 1}, {3, 0, 2}, {0, 3, 1.5}), 9 * std::sqrt(1 + 1.0 / 9 + 1.0 / 36)},
    {"free, tilted the other way", P::CreateFreeCSPoints({0, 3, 1.5}, {3, 0, 2}, {0, 0, 1}),
     9 * std::sqrt(1 + 1.0 / 9 + 1.0 / 36)},
    {"free in a horizontal plane", P::CreateFreeCSPoints({0, 0, 1.5}, {1, 0, 1.5}, {0, 1, 1.5}), 9},
    {"free in a vertical plane", P::CreateFreeCSPoints({0, 0, 0}, {3, 3, 0}, {0, 0, 1}), 9 * Root2},
    {"line askew", P::Create3DLineCSPoints({0, 0.37, 0.61}, {3, 1.52, 2.13}, false),
     R::Distance({0, 0.37, 0.61}, {3, 1.52, 2.13})},
    {"line up", P::Create3DLineCSPoints({1.3, 1.7, 0}, {1.3, 1.7, 3}, false), 3},
    {"line along y", P::Create3DLineCSPoints({0.7, 0, 1.1}, {0.7, 3, 1.1}, false), 3},
    {"line along x", P::Create3DLineCSPoints({3, 1.1, 2.3}, {0, 1.1, 2.3}, false), 3},
};
const TCut StripCuts[] = {
    {"horizontal, infinite", P::Create2DCSPoints({0.5, 0.37, 0}, {3.5, 0.37, 0}, true), 4},
    {"horizontal, backwards", P::Create2DCSPoints({3.5, 0.37, 0}, {0.5, 0.37, 0}, true), 4},
    {"vertical", P::Create2DCSPoints({1.5, -1, 0}, {1.5, 2, 0}, false), 1},
    {"diagonal", P::Create2DCSPoints({0, 0, 0}, {4, 1, 0}, false), std::sqrt(17.0)},
};

// A uniform field whose principal axes are none of the model's; a plane model's without out-of-plane shears.
void MakeUniform(TAnalyticFields& AFields, bool A2D) {
  AFields.Sigma0 = {-600, -900, -1200, 60, A2D ? 0.0 : 30.0, A2D ? 0.0 : -15.0};
  AFields.SigmaGradient = {};
  AFields.P0 = -20;
  AFields.PGradient = 0;
  // Total strains (0.006, 0.004, 0.012) with the engineering shears 0.002, -0.003 and 0.021.
  AFields.B = {{{0.006, 0.002, 0}, {0, 0.004, A2D ? 0.0 : -0.003}, {A2D ? 0.0 : 0.021, 0, A2D ? 0.0 : 0.012}}};
}

struct TExpected {
  TContourType Type;
  double Value;
};

// The values the cut must show, from the tensors and the frame alone.
std::vector<TExpected> ExpectedValues(const TAnalyticFields& AFields, const TLocalAxes& AFrame, bool A2D) {
  const TFieldMatrix S = StressMatrix(AFields.Stress({}));
  const TFieldMatrix E = StrainMatrix(AFields.Strain(ctEps)), dE = StrainMatrix(AFields.Strain(ctdEps)),
                     pE = StrainMatrix(AFields.Strain(ctPEps));
  const R d1 = AFrame[0], d2 = AFrame[1], n = AFrame[2];
  std::vector<TExpected> values = {{ctEffNormalStress, Between(n, S, n)},
                                   {ctTotNormalStress, Between(n, S, n) + AFields.P0},
                                   {ctHorizontalShearStress, Between(d2, S, n)},
                                   {ctTotalNormalStrain, Between(n, E, n)},
                                   {ctIncrementalNormalStrain, Between(n, dE, n)},
                                   {ctPhaseNormalStrain, Between(n, pE, n)},
                                   {ctTotalHorizontalShearStrain, 2 * Between(d2, E, n)}};
  if (A2D) {
    const R t{-n.Y, n.X, 0};
    values.push_back({ctTotShearStress, Between(t, S, n)});
    values.push_back({ctTotalShearStrain, 2 * Between(t, E, n)});
  } else {
    values.push_back({ctVerticalShearStress, Between(d1, S, n)});
    values.push_back({ctTotalVerticalShearStrain, 2 * Between(d1, E, n)});
    values.push_back({ctIncrementalVerticalShearStrain, 2 * Between(d1, dE, n)});
  }
  return values;
}

void ExpectEveryCutReadsItsOwnPlane(bool A2D, std::span<const TCut> ACuts) {
  TCrossSectionViews views(A2D);
  MakeUniform(views.Fields, A2D);
  views.Fields.Install(views.Results());
  for (const TCut& cut : ACuts) {
    SCOPED_TRACE(cut.Name);
    const TLocalAxes frame = ExpectedFrame(cut.Points);
    for (const TExpected& expected : ExpectedValues(views.Fields, frame, A2D)) {
      SCOPED_TRACE(ContourTypeIdentifiers()[expected.Type]);
      const auto view = views.Show(cut.Points, 0, expected.Type);
      const TBaseCrossSection& section = view->CrossSectionData();
      // The cut's own frame: its normal and the directions of its shears.
      for (int k = 0; k < 3; ++k) EXPECT_LT(R::Distance(section.LocalAxes()[k], frame[k]), 1e-12) << k;
      EXPECT_LT(R::Distance(section.Normal(), frame[2]), 1e-12);
      // The point farthest from the value (a NaN is farthest of all).
      int points = 0;
      double worst = 0.0, worstValue = expected.Value;
      for (const TCrossSectionSoilElem* polygon : section.CrossSectionSoilElemList())
        for (const TCrossSectionSoilElemPoint* point : polygon->Points()) {
          ++points;
          const double deviation = std::fabs(point->Scalar() - expected.Value);
          if (!(deviation <= worst)) worst = deviation, worstValue = point->Scalar();
        }
      ASSERT_GT(points, 0);
      const double scale = std::fabs(expected.Value) > 1 ? std::fabs(expected.Value) : 1e-3;
      EXPECT_LE(worst, 1e-11 * scale) << "a point reads " << worstValue << " for " << expected.Value;
      // The equivalent force of a normal stress (and of a plane model's shear): the value over the cut.
      const TEquivalentForcesRec& forces = *view->EquivalentForces();
      if (expected.Type == ctEffNormalStress || expected.Type == ctTotNormalStress ||
          expected.Type == ctTotShearStress) {
        EXPECT_TRUE(forces.Present);
        if (forces.Present) {
          EXPECT_NEAR(forces.Force, expected.Value * cut.Measure, 1e-10 * std::fabs(expected.Value * cut.Measure));
        }
      }
    }
    if (A2D) continue;
    // Both shears together are the traction's part in the plane, whichever the directions.
    const TFieldMatrix S = StressMatrix(views.Fields.Stress({}));
    const R n = frame[2];
    const R traction{Between({1, 0, 0}, S, n), Between({0, 1, 0}, S, n), Between({0, 0, 1}, S, n)};
    const double normal = R::Dot(traction, n), tau1 = Between(frame[0], S, n), tau2 = Between(frame[1], S, n);
    EXPECT_NEAR(tau1 * tau1 + tau2 * tau2, R::Dot(traction, traction) - normal * normal, 1e-9);
  }
}

TEST(CrossSectionCutQuantities, EveryCutOfTheBoxReadsTheTensorOnItsOwnPlane) {
  ExpectEveryCutReadsItsOwnPlane(false, BoxCuts);
}

TEST(CrossSectionCutQuantities, EveryLineOfThePlaneStripReadsTheTensorOnItsOwnNormal) {
  ExpectEveryCutReadsItsOwnPlane(true, StripCuts);
}

}  // namespace cross_section_cut_quantities_test
}  // namespace qvx
