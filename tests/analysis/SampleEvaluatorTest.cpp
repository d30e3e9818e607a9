// The sample evaluators of centre-line segments: which contour types each
// gives, how it prepares a secondary cross section (once), and its forces and
// moments on the cuts of a pile, a 3D wall and a 2D wall against their closed
// forms.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "features/forces/SampleEvaluatorCenterLine2D.h"
#include "features/forces/SampleEvaluatorCenterLine3D.h"
#include "features/sections/CrossSectionLine.h"
#include "features/sections/CrossSectionPoints.h"
#include "runtime/Exceptions.h"
#include "tests/support/PileFixtures.h"

namespace qvx {
namespace sample_evaluator_test {

using namespace qvx::test;
using R = TQvxPointRec;
using enum TContourType;

void ExpectRelative(double AActual, double AExpected, const std::string& AWhat) {
  EXPECT_NEAR(AActual, AExpected, 1e-10 * std::max(1.0, std::fabs(AExpected))) << AWhat;
}

std::string MessageOf(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Exception& E) {
    return E.Message();
  }
  return "(nothing raised)";
}

// A linear field f along x over [1, 2] (at fixed y and z): its integral and its
// moment about x = 1.5 with the lever along +x.
double Integral(const std::function<double(double)>& F) { return F(1.5); }
double Moment(const std::function<double(double)>& F) { return (F(2) - F(1)) / 12; }

// --- contour types ----------------------------------------------------------------------------------------

TEST(SampleEvaluator, EachKindAcceptsItsOwnContourTypes) {
  TSampleEvaluatorCenterLine2D plane(nullptr, false);
  TSampleEvaluatorCenterLine3D beam(nullptr, true);
  TSampleEvaluatorCenterLine3DCrossSection plate(nullptr, false);
  EXPECT_EQ(static_cast<int>(plane.ContourType()), 0);
  EXPECT_EQ(beam.ContourType(), ctLinearStructureN);
  EXPECT_EQ(plate.ContourType(), ctPlaneStructureN11);
  EXPECT_TRUE(beam.UseSmoothing());
  EXPECT_FALSE(plane.UseSmoothing());

  const struct {
    TSampleEvaluator* Evaluator;
    std::vector<int> Supported;
  } kinds[] = {{&plane, {120, 122, 123}},
               {&beam, {104, 107, 108, 115, 116}},
               {&plate, {112, 113, 114, 115, 116, 117, 118, 119}}};
  for (const auto& kind : kinds)
    for (int ordinal = 100; ordinal <= 125; ++ordinal) {
      const bool expected = std::find(kind.Supported.begin(), kind.Supported.end(), ordinal) != kind.Supported.end();
      EXPECT_EQ(kind.Evaluator->IsSupportedContourType(static_cast<TContourType>(ordinal)), expected)
          << kind.Evaluator->ClassName() << " " << ordinal;
    }
  EXPECT_FALSE(beam.IsSupportedContourType(ctLinearStructureM1));

  // A refused contour type leaves the old one.
  EXPECT_EQ(MessageOf([&] { beam.SetContourType(ctLinearStructureQ12); }),
            "Contour type provided is not supported 105");
  EXPECT_EQ(beam.ContourType(), ctLinearStructureN);
  beam.SetContourType(ctPlaneStructureQ13);
  EXPECT_EQ(beam.ContourType(), ctPlaneStructureQ13);
  EXPECT_EQ(MessageOf([&] { plane.SetContourType(ct2DNz); }), "Contour type provided is not supported 121");
  EXPECT_EQ(static_cast<int>(plane.ContourType()), 0);
  EXPECT_EQ(MessageOf([&] { plate.SetContourType(ct2DNx); }), "Contour type provided is not supported 120");

  EXPECT_EQ(plane.GetRequiredContourTypes(), (std::vector<TContourType>{ctTotNormalStress, ctTotShearStress}));
  EXPECT_EQ(beam.GetRequiredContourTypes(),
            (std::vector<TContourType>{ctTotNormalStress, ctVerticalShearStress, ctHorizontalShearStress}));
  EXPECT_EQ(plate.GetRequiredContourTypes(),
            (std::vector<TContourType>{ctSigxxT, ctSigyyT, ctSigxy, ctSigzx, ctSigyz}));
}

// --- the pile -------------------------------------------------------------------------------------------

// A vertical pile: axis 1 along z, axes 2 and 3 along x and y.
const TLocalAxes PileAxes{{R{0, 0, 1}, R{1, 0, 0}, R{0, 1, 0}}};

struct PileSection : ::testing::Test {
  TPileBox Box;
  std::unique_ptr<TBaseCrossSection> Cut(const R& P) {
    auto section = TBaseCrossSection::CreateFromCSPoints(
        &Box.Model(), 0, TCrossSectionPoints::CreateFreeCSPoints(P, P + PileAxes[1], P + PileAxes[2]),
        TCSDataMode::csdmBoth, &Box.Filter);
    section->BuildCrossSectionList(1e-12);
    return section;
  }
  double Evaluate(TSampleEvaluator& AEvaluator, TContourType AContourType, const R& P) {
    AEvaluator.SetContourType(AContourType);
    auto section = Cut(P);
    const TCrossSectionSoilElemPoint sample(nullptr, P);
    return AEvaluator.Evaluate(sample, PileAxes, *section);
  }
};

TEST_F(PileSection, ForcesAndMomentsEqualTheirClosedForms) {
  TSampleEvaluatorCenterLine3D beam(&Box.Project, false);
  const TAnalyticFields& F = Box.Fields;
  for (const double z : {0.3, 1.3, 2.71}) {
    const R P{1.5, 1.5, z};
    // The total normal stress on the cut and its changes along x and y.
    const auto sigma = [&](const R& X) { return F.Stress(X).Szz + F.ActivePorePressure(X); };
    const double N = sigma(P);
    const double M2 = (sigma({2, 1.5, z}) - sigma({1, 1.5, z})) / 12;
    const double M3 = (sigma({1.5, 2, z}) - sigma({1.5, 1, z})) / 12;
    ExpectRelative(Evaluate(beam, ctLinearStructureN, P), N, "N");
    ExpectRelative(Evaluate(beam, ctLinearStructureM2, P), M2, "M2");
    ExpectRelative(Evaluate(beam, ctLinearStructureM3, P), M3, "M3");
    ExpectRelative(Evaluate(beam, ctPlaneStructureQ13, P), F.Stress(P).Szx, "Q13");
    ExpectRelative(Evaluate(beam, ctPlaneStructureQ23, P), F.Stress(P).Syz, "Q23");
  }
  // Everything the evaluator needed was asked of the project.
  for (const TContourType type : {ctTotNormalStress, ctVerticalShearStress, ctHorizontalShearStress})
    EXPECT_NE(std::find(Box.Project.PreparedContourTypes().begin(), Box.Project.PreparedContourTypes().end(), type),
              Box.Project.PreparedContourTypes().end());
  // The moment is about the sample point: off the pile's axis it changes by N times the offset.
  const R off{1.25, 1.5, 1.3};
  ExpectRelative(Evaluate(beam, ctLinearStructureM2, off),
                 Evaluate(beam, ctLinearStructureM2, {1.5, 1.5, 1.3}) + 0.25 * Evaluate(beam, ctLinearStructureN, off),
                 "M2 about an offset point");
}

TEST_F(PileSection, ASectionIsEvaluatedOnceAndAnEmptyCutGivesZero) {
  TSampleEvaluatorCenterLine3D beam(&Box.Project, false);
  const R P{1.5, 1.5, 1.3};
  auto section = Cut(P);
  const TCrossSectionSoilElemPoint sample(nullptr, P);
  const double first = beam.Evaluate(sample, PileAxes, *section);
  // The stresses change; the section keeps the values it computed.
  Box.Results.Last().NodeStress = [](const TNode&) { return TStressRec{0, 0, 0, 0, 0, 0}; };
  EXPECT_EQ(beam.Evaluate(sample, PileAxes, *section), first);
  section->InvalidateEvaluation();
  Box.Results.Last().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode&) { return 0.0; };
  EXPECT_EQ(beam.Evaluate(sample, PileAxes, *section), 0.0);

  // A cut above the box has no element: every force and moment is 0.
  const R above{1.5, 1.5, 5};
  auto empty = Cut(above);
  EXPECT_EQ(empty->CrossSectionSoilElemList().Count(), 0);
  for (const TContourType type :
       {ctLinearStructureN, ctLinearStructureM2, ctLinearStructureM3, ctPlaneStructureQ13, ctPlaneStructureQ23}) {
    beam.SetContourType(type);
    EXPECT_EQ(beam.Evaluate(TCrossSectionSoilElemPoint(nullptr, above), PileAxes, *empty), 0.0);
  }
}

// --- the 3D wall ---------------------------------------------------------------------------------------------

TEST(WallSection, PlateForcesPerUnitWidthEqualTheirClosedForms) {
  TWallBox Box;
  const TAnalyticFields& F = Box.Fields;
  // A vertical centre line in the mid-plane x = 1.5 of the wall, in the cross-section plane y = 1.5.
  const R d{0, 0, 1}, n{0, 1, 0};
  const R t = R::Cross(d, n);  // (-1, 0, 0): across the wall
  const TLocalAxes plateAxes{{d, n, R::Cross(d, n)}};
  TSampleEvaluatorCenterLine3DCrossSection plate(&Box.Project, false);
  for (const double z : {0.4, 1.3}) {
    const R P{1.5, 1.5, z};
    auto section = TBaseCrossSection::CreateFromCSPoints(&Box.Model(), 0,
                                                         TCrossSectionPoints::Create3DLineCSPoints(P - t, P + t, true),
                                                         TCSDataMode::csdmBoth, &Box.Filter);
    auto& line = dynamic_cast<TCrossSectionLine&>(*section);
    line.SetUseOnlyTheClosestBorderPoint(true);
    line.SetEvaluatorFactory([&](TDataModel* AModel, const TResultFilter* AFilter, TSoilElem* AElement, bool ASmooth) {
      return std::make_unique<TCrossSectionEvaluator3DPlaneStructure>(AModel, AFilter, AElement, ASmooth, plateAxes);
    });
    section->BuildCrossSectionList(1e-12);
    ASSERT_GT(section->CrossSectionSoilElemList().Count(), 0);

    // The stresses in the plate's axes along the line (x from 1 to 2); the lever runs along t = -x.
    const auto at = [&](double x) { return R{x, 1.5, z}; };
    const auto total = [&](const R& X, double S) { return S + F.ActivePorePressure(X); };
    const std::function<double(double)> s11 = [&](double x) { return total(at(x), F.Stress(at(x)).Szz); };
    const std::function<double(double)> s22 = [&](double x) { return total(at(x), F.Stress(at(x)).Syy); };
    const std::function<double(double)> s12 = [&](double x) { return F.Stress(at(x)).Syz; };
    const std::function<double(double)> s13 = [&](double x) { return -F.Stress(at(x)).Szx; };
    const std::function<double(double)> s23 = [&](double x) { return -F.Stress(at(x)).Sxy; };
    const struct {
      TContourType Type;
      double Expected;
    } cases[] = {{ctPlaneStructureN11, Integral(s11)}, {ctPlaneStructureN22, Integral(s22)},
                 {ctPlaneStructureQ12, Integral(s12)}, {ctPlaneStructureQ13, Integral(s13)},
                 {ctPlaneStructureQ23, Integral(s23)}, {ctPlaneStructureM11, -Moment(s11)},
                 {ctPlaneStructureM22, -Moment(s22)},  {ctPlaneStructureM12, -Moment(s12)}};
    for (const auto& c : cases) {
      plate.SetContourType(c.Type);
      ExpectRelative(plate.Evaluate(TCrossSectionSoilElemPoint(nullptr, P), plateAxes, *section), c.Expected,
                     "contour type " + std::to_string(static_cast<int>(c.Type)));
    }
  }
}

// --- the 2D wall -----------------------------------------------------------------------------------------------

struct StripCase {
  const char* Name;
  TAnalysisType Analysis;
};

// A vertical wall: axis 1 along y, axis 2 across it along x.
const TLocalAxes WallAxes2D{{R{0, 1, 0}, R{1, 0, 0}, R{0, 0, 1}}};

std::unique_ptr<TBaseCrossSection> CutStrip(TWallStrip& AStrip, const R& P) {
  auto section = TBaseCrossSection::CreateFromCSPoints(
      &AStrip.Model(), 0,
      TCrossSectionPoints::Create2DCSPoints(P - 0.5 * WallAxes2D[1], P + 0.5 * WallAxes2D[1], false),
      TCSDataMode::csdmBoth, &AStrip.Filter);
  section->BuildCrossSectionList(1e-12);
  return section;
}

TEST(WallStrip, PlaneStrainForcesEqualTheirClosedForms) {
  TWallStrip strip(TAnalysisType::atPlaneStrain);
  const TAnalyticFields& F = strip.Fields;
  TSampleEvaluatorCenterLine2D wall(&strip.Project, false);
  const R P{1.5, 0.37, 0};
  auto section = CutStrip(strip, P);
  ASSERT_GT(section->CrossSectionSoilElemList().Count(), 0);
  // Before a contour type is set, the integral is 0.
  EXPECT_EQ(wall.Evaluate(TCrossSectionSoilElemPoint(nullptr, P), WallAxes2D, *section), 0.0);

  // The cut runs along +x, so its normal is +y: σn = σyy + p and τ = -σxy.
  const auto at = [&](double x) { return R{x, P.Y, 0}; };
  const std::function<double(double)> normal = [&](double x) {
    return F.Stress(at(x)).Syy + F.ActivePorePressure(at(x));
  };
  const std::function<double(double)> shear = [&](double x) { return -F.Stress(at(x)).Sxy; };
  const struct {
    TContourType Type;
    double Expected;
  } cases[] = {{ct2DNx, Integral(normal)}, {ct2DQ, Integral(shear)}, {ct2DM, Moment(normal)}};
  for (const auto& c : cases) {
    wall.SetContourType(c.Type);
    ExpectRelative(wall.Evaluate(TCrossSectionSoilElemPoint(nullptr, P), WallAxes2D, *section), c.Expected,
                   "contour type " + std::to_string(static_cast<int>(c.Type)));
  }
}

TEST(WallStrip, AxisymmetricForcesAreWeightedByTheRadius) {
  TWallStrip strip(TAnalysisType::atAxisymmetric);
  // Stresses that change across the strip (along y) only, so that each force
  // times the radius stays linear along the cut and the integrals are exact.
  TAnalyticFields& F = strip.Fields;
  for (TQvxPointRec& gradient : F.SigmaGradient) gradient.X = 0;
  F.Install(strip.Results.Last());
  TSampleEvaluatorCenterLine2D wall(&strip.Project, false);
  const R P{1.5, 0.37, 0};
  auto section = CutStrip(strip, P);
  const double normal = F.Stress(P).Syy + F.ActivePorePressure(P), shear = -F.Stress(P).Sxy;
  // ∫ x dx = 1.5 and ∫ (x - 1.5) x dx = 1/12 over [1, 2].
  const struct {
    TContourType Type;
    double Expected;
  } cases[] = {{ct2DNx, 1.5 * normal}, {ct2DQ, 1.5 * shear}, {ct2DM, normal / 12}};
  for (const auto& c : cases) {
    wall.SetContourType(c.Type);
    ExpectRelative(wall.Evaluate(TCrossSectionSoilElemPoint(nullptr, P), WallAxes2D, *section), c.Expected,
                   "contour type " + std::to_string(static_cast<int>(c.Type)));
  }
}

}  // namespace sample_evaluator_test
}  // namespace qvx
