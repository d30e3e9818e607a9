// The line cross section of a 2D model over the strip of 6-node triangles with
// linear result fields: chains on the line, ordered along it and subdivided;
// lines through nodes, along sides (found on the retry) and past the ends of
// finite lines; the line integrals of a linear stress against their closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "features/sections/MeshCrossSection2D.h"
#include "model/datamodel/SoilElements.h"
#include "tests/support/CrossSectionFixtures.h"

namespace qvx {
namespace cross_section_2d_test {

using namespace qvx::test;
using R = TQvxPointRec;

struct Strip2D : ::testing::Test {
  ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = CreateDataModel();
  TAnalyticFields Fields;
  void SetUp() override {
    BuildCrossSectionStrip2D(*Model);
    Fields.Install(Results.Last());
  }
  std::unique_ptr<TBaseCrossSection> Cut(const R& AP1, const R& AP2, bool AInfinite) {
    auto section = TBaseCrossSection::CreateFromCSPoints(
        Model.get(), 0, TCrossSectionPoints::Create2DCSPoints(AP1, AP2, AInfinite), TCSDataMode::csdmSoil, nullptr);
    section->BuildCrossSectionList(1e-12);
    return section;
  }
};

// The chains run along the line from AFrom to ATo without gap or overlap,
// every point on the line, the points of each chain ordered.
void ExpectChains(const TBaseCrossSection& ASection, const R& AFrom, const R& ATo) {
  const TCrossSectionSoilElemList& list = ASection.CrossSectionSoilElemList();
  ASSERT_GT(list.Count(), 0);
  const R u = (ATo - AFrom).Normalized();
  double length = 0, last = -1e300;
  for (int i = 0; i < list.Count(); ++i) {
    const TCrossSectionSoilElem& chain = *list.Items(i);
    ASSERT_GE(chain.NrPoints(), 2);
    if (i > 0) {
      EXPECT_LT(R::Distance(list.Items(i - 1)->GetPoint(list.Items(i - 1)->NrPoints() - 1)->Coord(),
                            chain.GetPoint(0)->Coord()),
                1e-9)
          << "gap before " << i;
    }
    for (const TCrossSectionSoilElemPoint* p : chain.Points()) {
      const double s = R::Dot(p->Coord() - AFrom, u);
      EXPECT_GE(s, last - 1e-9);
      last = s;
      EXPECT_LT((p->Coord() - AFrom - s * u).Length(), 1e-9);
    }
    length += R::Distance(chain.GetPoint(0)->Coord(), chain.GetPoint(chain.NrPoints() - 1)->Coord());
  }
  EXPECT_LT(R::Distance(list.Items(0)->GetPoint(0)->Coord(), AFrom), 1e-9);
  EXPECT_LT(
      R::Distance(list.Items(list.Count() - 1)->GetPoint(list.Items(list.Count() - 1)->NrPoints() - 1)->Coord(), ATo),
      1e-9);
  EXPECT_NEAR(length, R::Distance(AFrom, ATo), 1e-9);
}

// A square of two 6-node triangles from a nanometre to a kilometre (and far
// from the origin): lines across it give the chains they give across the unit
// square, scaled.
TEST(CrossSection2DOfASquare, CutsAlikeAtEveryScale) {
  const struct {
    const char* Name;
    R P1, P2;  // in units of the square's side, from its corner
    bool Infinite;
  } lines[] = {
      {"oblique, infinite", {0.1, 0.2, 0}, {0.9, 0.55, 0}, true},
      {"across the diagonal", {0.2, 0.9, 0}, {0.8, 0.05, 0}, true},
      {"finite, ending inside", {0.15, 0.3, 0}, {0.7, 0.6, 0}, false},
  };
  const auto cut = [](double ASize, const R& AOrigin, const R& AP1, const R& AP2, bool AInfinite) {
    ScopedFakeResultData results;
    auto model = CreateDataModel();
    const R a = AOrigin, b = AOrigin + R{ASize, 0, 0}, c = AOrigin + R{ASize, ASize, 0}, d = AOrigin + R{0, ASize, 0};
    std::vector<std::vector<R>> triangles;
    for (const auto& corners : {CornersFirstTriangle(a, b, c), CornersFirstTriangle(a, c, d)})
      triangles.emplace_back(corners.begin(), corners.end());
    BuildTrianglesModel(*model, triangles);
    model->InitializeXZDiagonal();
    auto section = TBaseCrossSection::CreateFromCSPoints(
        model.get(), 0, TCrossSectionPoints::Create2DCSPoints(AOrigin + ASize * AP1, AOrigin + ASize * AP2, AInfinite),
        TCSDataMode::csdmSoil, nullptr);
    section->BuildCrossSectionList(1e-12);
    std::vector<double> lengths;
    for (const TCrossSectionSoilElem* chain : section->CrossSectionSoilElemList())
      lengths.push_back(R::Distance(chain->GetPoint(0)->Coord(), chain->GetPoint(chain->NrPoints() - 1)->Coord()) /
                        ASize);
    return lengths;
  };
  for (const auto& line : lines) {
    const std::vector<double> unit = cut(1.0, {}, line.P1, line.P2, line.Infinite);
    ASSERT_FALSE(unit.empty()) << line.Name;
    for (const auto& [size, origin] : {std::pair{1e-6, R{}}, std::pair{1e-9, R{}}, std::pair{1e-3, R{2e-3, -1e-3, 0}},
                                       std::pair{1e3, R{}}, std::pair{10.0, R{5e5, 6e6, 0}}}) {
      SCOPED_TRACE(testing::Message() << line.Name << ", size " << size);
      const std::vector<double> lengths = cut(size, origin, line.P1, line.P2, line.Infinite);
      ASSERT_EQ(lengths.size(), unit.size());
      for (std::size_t i = 0; i < unit.size(); ++i) EXPECT_NEAR(lengths[i], unit[i], 1e-6) << "chain " << i;
    }
  }
}

TEST_F(Strip2D, CutsAcrossAlongAndThroughNodes) {
  for (const TStripLine& line : CrossSectionStripLines) {
    SCOPED_TRACE(line.Name);
    const auto section = Cut(line.P1, line.P2, line.Infinite);
    EXPECT_EQ(section->CrossSectionType(), TCrossSectionType::cst2D);
    ExpectChains(*section, line.From, line.To);
  }
}

TEST_F(Strip2D, ChainsAreSubdividedAndEvaluatedExactly) {
  const auto section = Cut({0.3, 0.2, 0}, {3.6, 0.9, 0}, false);
  section->CalculateValuesForCrossSectionSoilElemList({TContourType::ctUx, TContourType::ctUy}, false, 0);
  for (const TCrossSectionSoilElem* chain : section->CrossSectionSoilElemList()) {
    // Subdivided: round(|P0 P1| / diagonal × 50 + 1) points per segment.
    EXPECT_GT(chain->NrPoints(), 2);
    for (const TCrossSectionSoilElemPoint* p : chain->Points()) {
      EXPECT_NEAR(p->X(), Fields.Displacement(p->Coord()).X, 1e-12);
      EXPECT_NEAR(p->Y(), Fields.Displacement(p->Coord()).Y, 1e-12);
    }
  }
}

TEST_F(Strip2D, DefinitionAndNormal) {
  const auto section = Cut({0, 0.5, 0}, {4, 0.5, 0}, true);
  EXPECT_EQ(section->Normal(), (R{0, 1, 0}));
  EXPECT_EQ(section->Gamma(), 0.5);
  const TCrossSectionPoints points = section->GetCSPoints();
  EXPECT_EQ(points.CSType, TCrossSectionType::cst2D);
  EXPECT_TRUE(points.IsInfinite);
  const auto clone = section->Clone();
  clone->BuildCrossSectionList(1e-12);
  EXPECT_EQ(clone->CrossSectionSoilElemList().Count(), section->CrossSectionSoilElemList().Count());
  // No structure cuts, no outline.
  EXPECT_EQ(section->GetCrossSectionContour()->Count(), 0);
  // A line that only touches a corner of the strip cuts nothing.
  EXPECT_EQ(Cut({-1, 1, 0}, {1, -1, 0}, false)->CrossSectionSoilElemList().Count(), 0);
}

TEST_F(Strip2D, LineIntegralsOfALinearStressEqualTheirClosedForms) {
  for (const TStripLine& line : CrossSectionStripLines) {
    SCOPED_TRACE(line.Name);
    const auto section = Cut(line.P1, line.P2, line.Infinite);
    section->CalculateValuesForCrossSectionSoilElemList({TContourType::ctSigyyE}, false, 0);
    const TFunctionSampler slot0 = [](const TCrossSectionSoilElemPoint& P) { return P.X(); };
    const double expectedForce = StripLineForce(Fields, line);
    const double expectedMoment = StripLineMoment(Fields, line);
    EXPECT_NEAR(section->IntegrateLineValuesForce(slot0), expectedForce, 1e-12 * std::fabs(expectedForce));
    EXPECT_NEAR(section->IntegrateLineValuesMoment(section->StartPoint(), slot0), expectedMoment,
                1e-12 * std::fabs(expectedMoment) + 1e-12);
  }
}

}  // namespace cross_section_2d_test
}  // namespace qvx
