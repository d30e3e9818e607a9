// The cross-section base over a test kind: identity and cloning, creation from
// a definition record, the borders and bounds, evaluation once per build (in
// blocks on the task controller, with the values of the sequential order;
// material-point polygons through the material-point tools), and the
// integrals: exact for linear values times linear arms, weighted by the radius
// in axisymmetric models, skipping inactive and filtered elements.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "features/sections/MeshCrossSection.h"
#include "model/GenInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/SoilElements.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/MaterialPointFixtures.h"
#include "tests/support/TestCrossSectionKind.h"

namespace qvx {
namespace cross_section_base_test {

using namespace qvx::test;

// A filter that tells its copies apart.
class TMarkedFilter : public TSoilElemFilter {
public:
  explicit TMarkedFilter(int AMark) : Mark(AMark) {}
  std::unique_ptr<TSoilElemFilter> Clone() const override { return std::make_unique<TMarkedFilter>(Mark + 1); }
  int Mark;
};

int MarkOf(const TBaseCrossSection& ASection) {
  const auto* filter = dynamic_cast<const TMarkedFilter*>(&ASection.Filter());
  return filter ? filter->Mark : -1;
}

struct BoxSection : ::testing::Test {
  ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = CreateDataModel();
  TAnalyticFields Fields;

  void SetUp() override {
    BuildCrossSectionBox(*Model);
    Fields.Install(Results.Last());
  }
  // A horizontal section of the test kind at height AZ.
  std::unique_ptr<TTestCrossSectionKind> Horizontal(double AZ, std::uint8_t ANumber = 0,
                                                    const TSoilElemFilter* AFilter = nullptr) {
    return std::make_unique<TTestCrossSectionKind>(Model.get(), ANumber, TQvxPointRec{0, 0, AZ}, TQvxPointRec{1, 0, AZ},
                                                   TQvxPointRec{0, 0, 1}, AFilter);
  }
  const TBox& Bounds() { return Model->GeometryBounds(); }
};

TEST_F(BoxSection, LettersClonesAndCreation) {
  const TMarkedFilter filter(10);
  auto section = Horizontal(1.5, 2, &filter);
  EXPECT_EQ(section->ID(), u'C');
  EXPECT_EQ(MarkOf(*section), 11);  // a copy; the caller keeps its filter
  section->SetCrossSectionNumber(0);
  EXPECT_EQ(section->ID(), u'A');
  EXPECT_EQ(section->Source().CSType, TCrossSectionType::cstNone);
  EXPECT_EQ(section->CrossSectionSoilElemList().Count(), 0);
  section->SetDataMode(TCSDataMode::csdmBoth);
  section->BuildCrossSectionList(1e-12);
  // Clone(nil): a copy of the filter; Clone(F): F itself. Lists empty, mode kept.
  const auto copy = section->Clone();
  EXPECT_EQ(MarkOf(*copy), 12);
  EXPECT_EQ(copy->CrossSectionSoilElemList().Count(), 0);
  EXPECT_EQ(copy->DataMode(), TCSDataMode::csdmBoth);
  EXPECT_EQ(copy->Gamma(), 1.5);
  auto own = std::make_unique<TMarkedFilter>(50);
  const TSoilElemFilter* ownAddress = own.get();
  const auto adopted = section->Clone(std::move(own));
  EXPECT_EQ(&adopted->Filter(), ownAddress);
  // From a record: nil for cstNone, the kind's maker otherwise, an error without one.
  TTestCrossSectionKind::ScopedHorizontalMaker maker;
  const auto cleared = TBaseCrossSection::CreateFromCSPoints(Model.get(), 0, {}, TCSDataMode::csdmSoil, nullptr);
  ASSERT_NE(cleared, nullptr);  // a cleared record is horizontal at 0
  EXPECT_EQ(cleared->Gamma(), 0.0);
  TCrossSectionPoints none;
  none.CSType = TCrossSectionType::cstNone;
  EXPECT_EQ(TBaseCrossSection::CreateFromCSPoints(Model.get(), 0, none, TCSDataMode::csdmSoil, nullptr), nullptr);
  const auto made = TBaseCrossSection::CreateFromCSPoints(
      Model.get(), 1, TCrossSectionPoints::CreateHorizontalCSPoints(2.25), TCSDataMode::csdmStructure, &filter);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Gamma(), 2.25);
  EXPECT_EQ(made->Source().CSType, TCrossSectionType::cstHorizontal);
  EXPECT_EQ(made->Source().Height(), 2.25);
  EXPECT_EQ(made->DataMode(), TCSDataMode::csdmStructure);
  EXPECT_EQ(made->ID(), u'B');
  EXPECT_EQ(made->CrossSectionSoilElemList().Count(), 0);
  const TBaseCrossSection::TKindMaker saved = TBaseCrossSection::SetKindMaker(TCrossSectionType::cstFree, {});
  EXPECT_THROW(TBaseCrossSection::CreateFromCSPoints(
                   Model.get(), 0, TCrossSectionPoints::CreateFreeCSPoints({}, {}, {}), TCSDataMode::csdmSoil, nullptr),
               EArgumentException);
  TBaseCrossSection::SetKindMaker(TCrossSectionType::cstFree, saved);
}

TEST_F(BoxSection, BordersAndBounds) {
  auto section = Horizontal(1.5);
  double lo = 0, hi = 0, current = 0;
  section->GetBorders(lo, hi, current);
  EXPECT_EQ(lo, Bounds().Min().Z());
  EXPECT_EQ(hi, Bounds().Max().Z());
  EXPECT_EQ(current, 1.5);
  // Above the model: the range widens to the current offset.
  auto above = Horizontal(10);
  above->GetBorders(lo, hi, current);
  EXPECT_EQ(lo, Bounds().Min().Z());
  EXPECT_EQ(hi, 10);
  // Moving shifts the plane along its normal and empties the lists.
  section->BuildCrossSectionList(1e-12);
  ASSERT_GT(section->CrossSectionSoilElemList().Count(), 0);
  section->CalculateBounds();
  EXPECT_EQ(section->MinZ(), 1.5);
  EXPECT_EQ(section->MaxZ(), 1.5);
  EXPECT_EQ(section->MinX(), Bounds().Min().X());
  EXPECT_EQ(section->MaxY(), Bounds().Max().Y());
  section->Move(0.25);
  EXPECT_EQ(section->Gamma(), 1.75);
  EXPECT_EQ(section->StartPoint().Z, 1.75);
  EXPECT_EQ(section->CrossSectionSoilElemList().Count(), 0);
}

TEST_F(BoxSection, AnEmptyCutIntegratesToZero) {
  auto section = Horizontal(50);
  section->BuildCrossSectionList(1e-12);
  section->CalculateBounds();
  EXPECT_EQ(section->CrossSectionSoilElemList().Count(), 0);
  EXPECT_EQ(section->MinX(), 1e200);
  EXPECT_EQ(section->MaxZ(), -1e200);
  section->CalculateValuesForCrossSectionSoilElemList({TContourType::ctUx}, false, 0);
  EXPECT_TRUE(section->GetResults(TContourType::ctUx).empty());
  const auto one = [](const TCrossSectionSoilElemPoint&) { return 1.0; };
  EXPECT_EQ(section->IntegratePlaneValuesForce(one), 0.0);
  EXPECT_EQ(section->IntegratePlaneValuesMoment({}, {1, 0, 0}, one), 0.0);
  EXPECT_EQ(section->IntegrateLineValuesForce(one), 0.0);
  EXPECT_EQ(section->IntegrateLineValuesMoment({}, one), 0.0);
}

TEST_F(BoxSection, PlaneIntegralsOfALinearStressEqualTheirClosedForms) {
  auto section = Horizontal(1.5);
  section->BuildCrossSectionList(1e-12);
  // σ = c0 + cx·x + cy·y over the square [x0, x1] × [y0, y1].
  const double c0 = 3.0, cx = -2.0, cy = 0.5;
  const auto sigma = [&](const TCrossSectionSoilElemPoint& P) { return c0 + cx * P.Coord().X + cy * P.Coord().Y; };
  const double x0 = Bounds().Min().X(), x1 = Bounds().Max().X(), y0 = Bounds().Min().Y(), y1 = Bounds().Max().Y();
  const double w = x1 - x0, h = y1 - y0;
  const double N = c0 * w * h + cx * h * (x1 * x1 - x0 * x0) / 2 + cy * w * (y1 * y1 - y0 * y0) / 2;
  EXPECT_NEAR(section->IntegratePlaneValuesForce(sigma), N, 1e-12 * std::abs(N));
  // M about the anchor (a, 0, 1.5) with the arm along x: ∫ σ (x - a) dA.
  const double a = 0.7;
  const double x2 = (x1 * x1 * x1 - x0 * x0 * x0) / 3, xm = (x1 * x1 - x0 * x0) / 2, ym = (y1 * y1 - y0 * y0) / 2;
  const double M = c0 * h * (xm - a * w) + cx * h * (x2 - a * xm) + cy * ym * (xm - a * w);
  EXPECT_NEAR(section->IntegratePlaneValuesMoment({a, 0, 1.5}, {1, 0, 0}, sigma), M, 1e-12 * std::abs(M));
  // Inactive or filtered elements are cut and evaluated, but not integrated.
  const int polygons = section->CrossSectionSoilElemList().Count();
  double inactiveArea = 0.0;
  TCrossSectionSoilElem& first = *section->CrossSectionSoilElemList().Items(0);
  first.SoilElem()->SetIsActive(false);
  TCrossSectionSoilElem& second = *section->CrossSectionSoilElemList().Items(1);
  second.SoilElem()->SetIsFiltered(true);
  for (const TCrossSectionSoilElem* p : {&first, &second})
    for (int t = 0; t < p->NrTriangles(); ++t) {
      const auto& A = p->GetTrianglePoint(t, 0)->Coord();
      const auto& B = p->GetTrianglePoint(t, 1)->Coord();
      const auto& C = p->GetTrianglePoint(t, 2)->Coord();
      inactiveArea += 0.5 * std::abs((B.X - A.X) * (C.Y - A.Y) - (C.X - A.X) * (B.Y - A.Y));
    }
  const auto one = [](const TCrossSectionSoilElemPoint&) { return 1.0; };
  EXPECT_NEAR(section->IntegratePlaneValuesForce(one), w * h - inactiveArea, 1e-12 * w * h);
  section->CalculateValuesForCrossSectionSoilElemList({TContourType::ctUx}, false, 0);
  EXPECT_EQ(section->CrossSectionSoilElemList().Count(), polygons);
  EXPECT_EQ(first.GetPoint(0)->ValueCount(), 1);
}

TEST_F(BoxSection, PlaneMomentIsExactPerTriangle) {
  // One 6-point triangle: ∫ f g dA = A/12 (Σ f_i g_i + Σ f_i Σ g_i) for linear f and g.
  TSoilElem& element = *Model->SoilElementList().Items(0);
  auto section = Horizontal(0.0);
  const std::vector<TQvxPointRec> corners = {{0, 0, 0}, {2, 0.5, 0}, {0.5, 1.5, 0}};
  section->Polygons = [&](TCrossSectionSoilElemList& AList) {
    auto polygon = std::make_unique<TCrossSectionSoilElem>(&element);
    for (const auto& c : corners) polygon->AddPoint(std::make_unique<TCrossSectionSoilElemPoint>(&element, c));
    for (int k = 0; k < 3; ++k) {
      const auto& p = corners[static_cast<std::size_t>(k)];
      const auto& q = corners[static_cast<std::size_t>((k + 1) % 3)];
      polygon->AddPoint(
          std::make_unique<TCrossSectionSoilElemPoint>(&element, TQvxPointRec{(p.X + q.X) / 2, (p.Y + q.Y) / 2, 0}));
    }
    AList.Add(polygon.release());
  };
  section->BuildCrossSectionList(1e-12);
  const auto f = [](const TCrossSectionSoilElemPoint& P) { return 1.0 + 2.0 * P.Coord().X - P.Coord().Y; };
  const TQvxPointRec anchor{0.3, -0.2, 0}, dir{0.6, 0.8, 0};
  const auto g = [&](const TQvxPointRec& X) { return dir.X * (X.X - anchor.X) + dir.Y * (X.Y - anchor.Y); };
  const auto fv = [&](const TQvxPointRec& X) { return 1.0 + 2.0 * X.X - X.Y; };
  const double area = 0.5 * std::abs(2 * 1.5 - 0.5 * 0.5);
  double sfg = 0, sf = 0, sg = 0;
  for (const auto& c : corners) {
    sfg += fv(c) * g(c);
    sf += fv(c);
    sg += g(c);
  }
  const double exact = area / 12 * (sfg + sf * sg);
  EXPECT_NEAR(section->IntegratePlaneValuesMoment(anchor, dir, f), exact, 1e-13 * std::abs(exact));
}

// Line sections over hand-made chains of points.
struct LineSection : BoxSection {
  std::unique_ptr<TTestCrossSectionKind> Line(const std::vector<std::vector<TQvxPointRec>>& AChains) {
    TSoilElem* element = Model->SoilElementList().Items(0);
    auto section = std::make_unique<TTestCrossSectionKind>(Model.get(), 0, TQvxPointRec{0, 0, 0}, TQvxPointRec{3, 4, 0},
                                                           TQvxPointRec{0, 0, 1}, nullptr);
    section->Polygons = [AChains, element](TCrossSectionSoilElemList& AList) {
      for (const auto& chain : AChains) {
        auto polygon = std::make_unique<TCrossSectionSoilElem>(element);
        for (const auto& p : chain) polygon->AddPoint(std::make_unique<TCrossSectionSoilElemPoint>(element, p));
        AList.Add(polygon.release());
      }
    };
    section->BuildCrossSectionList(1e-12);
    return section;
  }
};

TEST_F(LineSection, ForceAndMomentAreExactForLinearTimesLinear) {
  // A chain of two segments, a single point (adds nothing) and a lone segment.
  const std::vector<std::vector<TQvxPointRec>> chains = {
      {{0, 0, 0}, {1.5, 2, 0}, {3, 4, 0}}, {{9, 9, 0}}, {{0.5, 0, 0}, {0.5, 1, 0}}};
  auto section = Line(chains);
  const auto f = [](const TCrossSectionSoilElemPoint& P) { return 2.0 + P.Coord().X - 0.5 * P.Coord().Y; };
  const auto fv = [](const TQvxPointRec& X) { return 2.0 + X.X - 0.5 * X.Y; };
  const TQvxPointRec anchor{1, 1, 0};
  const TQvxPointRec dir{0.6, 0.8, 0};  // (P2 - P1) normalised
  double N = 0, M = 0;
  for (const auto& chain : chains)
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
      const auto &P = chain[i], &Q = chain[i + 1];
      const double L = std::hypot(Q.X - P.X, Q.Y - P.Y);
      // Simpson's rule is exact for the quadratic f·arm.
      const auto arm = [&](double t) {
        return dir.X * (P.X + t * (Q.X - P.X) - anchor.X) + dir.Y * (P.Y + t * (Q.Y - P.Y) - anchor.Y);
      };
      const auto fAt = [&](double t) { return fv({P.X + t * (Q.X - P.X), P.Y + t * (Q.Y - P.Y), 0}); };
      N += L * (fAt(0) + 4 * fAt(0.5) + fAt(1)) / 6;
      M += L * (fAt(0) * arm(0) + 4 * fAt(0.5) * arm(0.5) + fAt(1) * arm(1)) / 6;
    }
  EXPECT_NEAR(section->IntegrateLineValuesForce(f), N, 1e-13 * std::abs(N));
  EXPECT_NEAR(section->IntegrateLineValuesMoment(anchor, f), M, 1e-13 * std::abs(M));
}

TEST_F(LineSection, AxisymmetricModelsWeightByTheRadius) {
  Model->GenInfo()->SetAnalysisType(TAnalysisType::atAxisymmetric);
  auto section = Line({{{0, 0, 0}, {0, 2, 0}}, {{1, 0, 0}, {3, 0, 0}}});
  const auto f = [](const TCrossSectionSoilElemPoint& P) { return 1.0 + P.Coord().X; };
  // The segment on the axis adds nothing; the other 0.5 · 2 · (2 · 1 + 4 · 3).
  EXPECT_DOUBLE_EQ(section->IntegrateLineValuesForce(f), 14.0);
  Model->GenInfo()->SetAnalysisType(TAnalysisType::atPlaneStrain);
  EXPECT_DOUBLE_EQ(section->IntegrateLineValuesForce(f), 0.5 * 2 * 2 + 0.5 * 2 * 6);
}

TEST_F(BoxSection, EvaluatesOncePerBuildWithTheSequentialValues) {
  // A larger box so that the polygons are evaluated in several blocks.
  Model = CreateDataModel();
  BuildCrossSectionBox(*Model, TBoxSize{6, 6, 3});
  Fields.Install(Results.Last());
  auto section = Horizontal(1.25);
  section->BuildCrossSectionList(1e-12);
  ASSERT_GT(section->CrossSectionSoilElemList().Count(), 128);
  const std::vector<TContourType> types = {TContourType::ctUx, TContourType::ctUz};
  section->CalculateValuesForCrossSectionSoilElemList(types, false, 0);
  std::vector<double> expected;
  for (const TCrossSectionSoilElem* polygon : section->CrossSectionSoilElemList()) {
    TCrossSectionEvaluator evaluator(Model.get(), nullptr, polygon->SoilElem(), section->Normal(), false);
    for (const TCrossSectionSoilElemPoint* point : polygon->Points()) {
      const TQvxPointRec& l = point->LocalPos();
      expected.push_back(evaluator.CalculateCrossSectionPointValue(
          TContourType::ctUz, polygon->SoilElem()->GetShapeArray(l.X, l.Y, l.Z), 0));
      EXPECT_NEAR(point->GetValue(0), Fields.NodeValue(TContourType::ctUx, point->Coord()), 1e-12);
    }
  }
  EXPECT_EQ(section->GetResults(TContourType::ctUz), expected);
  EXPECT_TRUE(section->GetResults(TContourType::ctUy).empty());
  // Asking again with other types changes nothing until invalidated.
  section->CalculateValuesForCrossSectionSoilElemList({TContourType::ctUy}, false, 0);
  EXPECT_EQ(section->EvaluatedResultTypes(), types);
  EXPECT_TRUE(section->GetResults(TContourType::ctUy).empty());
  section->InvalidateEvaluation();
  section->CalculateValuesForCrossSectionSoilElemList({TContourType::ctUy}, false, 0);
  EXPECT_FALSE(section->GetResults(TContourType::ctUy).empty());
  // A build invalidates too.
  section->BuildCrossSectionList(1e-12);
  EXPECT_TRUE(section->EvaluatedResultTypes().empty());
}

// The two canonical tetrahedra as material-point elements of clusters 1 and 2 (each with its soil), holding the
// material points of TwoTetrahedraMaterialPoints (element e the points 100 e + k), and a section of the test kind
// whose polygons are those of the elements its filter keeps, each of the midpoints of the edges to the fourth
// corner of both tetrahedra (so that each polygon has points near the other element).
struct MaterialPointElements : ::testing::Test {
  ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = CreateDataModel();
  TMaterialPointKernel Kernel = TwoTetrahedraMaterialPoints();
  std::vector<TQvxPointRec> Positions;

  void SetUp() override {
    std::vector<TTetraOfModel> tetrahedra;
    std::int32_t cluster = 0;
    for (const auto& c : CanonicalTetrahedronCorners()) {
      TTetraOfModel t;
      t.Corners = c;
      t.Cluster = ++cluster;
      t.MPM = true;
      tetrahedra.push_back(t);
      for (std::size_t k = 0; k < 3; ++k)
        Positions.push_back({(c[k].X + c[3].X) / 2, (c[k].Y + c[3].Y) / 2, (c[k].Z + c[3].Z) / 2});
    }
    BuildTetrahedraModel(*Model, tetrahedra);
    InstallMaterialPoints(*Model, Results.Last(), Kernel);
  }
  std::unique_ptr<TTestCrossSectionKind> Section(const TSoilElemFilter* AFilter = nullptr) {
    auto section = std::make_unique<TTestCrossSectionKind>(Model.get(), 0, TQvxPointRec{}, TQvxPointRec{1, 0, 0},
                                                           TQvxPointRec{0, 0, 1}, AFilter);
    TTestCrossSectionKind& kind = *section;
    section->Polygons = [this, &kind](TCrossSectionSoilElemList& AList) {
      for (TSoilElem* element : Model->SoilElementList()) {
        if (kind.Filter().ShouldSkip(element)) continue;
        auto polygon = std::make_unique<TCrossSectionSoilElem>(element);
        for (const auto& p : Positions) polygon->AddPoint(std::make_unique<TCrossSectionSoilElemPoint>(element, p));
        AList.Add(polygon.release());
      }
    };
    section->BuildCrossSectionList(1e-12);
    return section;
  }
  // The mean of the quantity over the material points of the elements AShown accepts (every element without
  // it) among those within 1 of the point: the nearest ten of them, or of all when AAmongAll; NaN for none.
  double Mean(TContourType AType, const TQvxPointRec& AAt, const std::function<bool(std::int64_t)>& AShown = {},
              bool AAmongAll = false) const {
    auto nearest = TMaterialPointsTemporaryInterface::CreateMaterialPointsList_PointsInSphere(
        Kernel.Mesh, Kernel.Results, Model->StepNr(), AAt.X, AAt.Y, AAt.Z, 1.0, AAmongAll ? 10 : 0);
    double sum = 0;
    int count = 0;
    for (const auto& p : nearest) {
      if (count == 10) break;
      if (AShown && !AShown(static_cast<std::int64_t>(p.FMaterialPoint.FID / 100))) continue;
      sum += MaterialPointValue(AType, p.FCoord);
      ++count;
    }
    return count > 0 ? sum / count : NAN;
  }
};

void ExpectNearOrNaN(double AActual, double AExpected, const TQvxPointRec& AAt) {
  if (std::isnan(AExpected)) EXPECT_TRUE(std::isnan(AActual)) << AAt.ToString() << " reads " << AActual;
  else EXPECT_NEAR(AActual, AExpected, 1e-12) << AAt.ToString();
}

TEST_F(MaterialPointElements, TakeTheMeanOfTheNearestMaterialPoints) {
  const auto section = Section();
  ASSERT_EQ(section->CrossSectionSoilElemList().Count(), 2);
  section->CalculateValuesForCrossSectionSoilElemList({TContourType::ctUx, TContourType::ctSigxxE}, false, 0);
  for (const TCrossSectionSoilElem* polygon : section->CrossSectionSoilElemList())
    for (const TCrossSectionSoilElemPoint* point : polygon->Points())
      for (const auto& [slot, type] : {std::pair{0, TContourType::ctUx}, std::pair{1, TContourType::ctSigxxE}})
        ExpectNearOrNaN(point->GetValue(slot), Mean(type, point->Coord()), point->Coord());
  // Each material point met was asked once per quantity, whatever the positions sharing it.
  ASSERT_NE(section->MaterialPointTools(), nullptr);
  EXPECT_GT(section->MaterialPointTools()->ContributingMaterialPointCount(), 0u);
  EXPECT_EQ(Results.Last().MaterialPointScalarCalls,
            2 * static_cast<int>(section->MaterialPointTools()->ContributingMaterialPointCount()));
}

// Skips the elements of cluster 2.
class TSkipCluster2 : public TSoilElemFilter {
public:
  std::unique_ptr<TSoilElemFilter> Clone() const override { return std::make_unique<TSkipCluster2>(); }
  bool ShouldSkip(const TSoilElem* AElement) const override {
    return TSoilElemFilter::ShouldSkip(AElement) || (AElement->Cluster() && AElement->Cluster()->ID() == 2);
  }
};

// A hidden element's value enters no shown point, as at every other element: the material points of an element
// the cut leaves out (a hidden cluster) do not enter the points of the other one, which take the mean of their
// own nearest ones; those of an element that hides a quantity (the stresses of a non-porous soil) leave that
// quantity's mean at the other element's points, and the element's own points have none of it.
TEST_F(MaterialPointElements, AHiddenElementsMaterialPointsEnterNoShownPoint) {
  const auto inFirst = [](std::int64_t AElement) { return AElement == 0; };
  {
    SCOPED_TRACE("cluster 2 left out");
    const TSkipCluster2 filter;
    const auto section = Section(&filter);
    ASSERT_EQ(section->CrossSectionSoilElemList().Count(), 1);
    section->CalculateValuesForCrossSectionSoilElemList({TContourType::ctUx, TContourType::ctSigxxE}, false, 0);
    int nearTheOther = 0;
    for (const TCrossSectionSoilElemPoint* point : section->CrossSectionSoilElemList().Items(0)->Points()) {
      const TQvxPointRec& c = point->Coord();
      nearTheOther += Mean(TContourType::ctUx, c) != Mean(TContourType::ctUx, c, inFirst) ? 1 : 0;
      for (const auto& [slot, type] : {std::pair{0, TContourType::ctUx}, std::pair{1, TContourType::ctSigxxE}})
        ExpectNearOrNaN(point->GetValue(slot), Mean(type, c, inFirst), c);
    }
    ASSERT_GT(nearTheOther, 0);  // the fixture puts points near both elements' material points
  }
  {
    SCOPED_TRACE("cluster 2 without stresses");
    TCluster& second = *Model->Clusters().Items(1);
    dynamic_cast<TFakeMaterialX&>(*second.MaterialX()).Set("DrainageType", 4);  // non-porous
    const std::int32_t number = second.SoilMatNo();
    second.SetSoilMatNo(number + 1);  // the cluster reads its material's facts anew
    second.SetSoilMatNo(number);
    Model->SetShowStressForNonPorous(false);
    const auto section = Section();
    ASSERT_EQ(section->CrossSectionSoilElemList().Count(), 2);
    section->CalculateValuesForCrossSectionSoilElemList({TContourType::ctUx, TContourType::ctSigxxE}, false, 0);
    for (const TCrossSectionSoilElem* polygon : section->CrossSectionSoilElemList()) {
      const bool first = polygon->SoilElem()->Cluster()->ID() == 1;
      for (const TCrossSectionSoilElemPoint* point : polygon->Points()) {
        const TQvxPointRec& c = point->Coord();
        ExpectNearOrNaN(point->GetValue(0), Mean(TContourType::ctUx, c), c);
        ExpectNearOrNaN(point->GetValue(1), first ? Mean(TContourType::ctSigxxE, c, inFirst, true) : NAN, c);
      }
    }
  }
}

}  // namespace cross_section_base_test
}  // namespace qvx

namespace qvx {
namespace cross_section_base_test {

// A kind that records the structure cuts asked of it and makes a two-point
// cut of each, with the results interpolated between the structure's first
// two nodes.
class TRecordingKind : public TTestCrossSectionKind {
public:
  using TTestCrossSectionKind::TTestCrossSectionKind;
  struct TCall {
    TStructure* Structure;
    char Kind;  // 'p'oint, 's'egment, 'f'ace
    std::int32_t Index;
  };
  std::vector<TCall> Calls;

  void CutPointStructure(TStructure& AStructure) override { Record(AStructure, 'p', 0); }
  void CutStructureSegment(TStructure& AStructure, std::int32_t AIndex) override { Record(AStructure, 's', AIndex); }
  void CutStructureFace(TStructure& AStructure, std::int32_t AIndex) override { Record(AStructure, 'f', AIndex); }

private:
  void Record(TStructure& AStructure, char AKind, std::int32_t AIndex) {
    Calls.push_back({&AStructure, AKind, AIndex});
    auto cut = std::make_unique<TCrossSectionStructure>(&AStructure, 2);
    const std::int32_t last = AStructure.Nodes().Count() - 1;
    InterpolateStructureResults(cut->GetPoint(0).StructureResults, AStructure, 0, std::min(1, last), 0.25);
    cut->GetPoint(1).Coord = {100.0 + Calls.size(), 0, 0};  // cuts of one structure never meet
    CrossSectionStructureList().Add(cut.release());
  }
};

TEST(CrossSectionStructures, CutsTheStructureKindsAndTwinsDiscontinuities) {
  ScopedFakeResultData results;
  auto model = CreateDataModel();
  BuildTwoTetrahedraModel(*model);
  results.Last().StructureNodeValue = [](TContourType AType, const TStructure*, const TNode& ANode) {
    return static_cast<double>(static_cast<int>(AType)) + ANode.Coord().X + 10 * ANode.Coord().Z;
  };
  TRecordingKind section(model.get(), 0, {0, 0, 0.5}, {1, 0, 0.5}, {0, 0, 1}, nullptr);
  section.SetDataMode(TCSDataMode::csdmBoth);
  section.BuildStructureList(model->StructureList());
  std::vector<TStructureType> cutTypes;
  for (const auto& call : section.Calls) cutTypes.push_back(call.Structure->StructureType());
  const auto cuts = [&](TStructureType AType) { return std::count(cutTypes.begin(), cutTypes.end(), AType); };
  for (const TStructureType type : {TStructureType::fsPointLoad, TStructureType::fsLineLoad,
                                    TStructureType::fsWDistLoad, TStructureType::fsRigidBody})
    EXPECT_EQ(cuts(type), 0) << EnumName(type);
  EXPECT_GT(cuts(TStructureType::fsPlate), 0);
  EXPECT_GT(cuts(TStructureType::fsInterface), 0);
  EXPECT_GT(cuts(TStructureType::fsNodeToNodeAnchor), 0);
  // The discontinuity is cut on both sides: itself, then its reversed twin.
  ASSERT_EQ(section.WallStructures().Count(), 1);
  const TStructure& twin = *section.WallStructures().Items(0);
  TStructure* wall = nullptr;
  for (const auto& call : section.Calls)
    if (call.Structure->StructureType() == TStructureType::fsDiscontinuity3D && call.Structure != &twin)
      wall = call.Structure;
  ASSERT_NE(wall, nullptr);
  EXPECT_GT(std::count_if(section.Calls.begin(), section.Calls.end(),
                          [&](const TRecordingKind::TCall& c) { return c.Structure == &twin; }),
            0);
  // A one-element anchor is cut as one segment (node 0 to node 1).
  for (const auto& call : section.Calls)
    if (call.Structure->StructureType() == TStructureType::fsNodeToNodeAnchor) {
      EXPECT_EQ(call.Kind, 's');
      EXPECT_EQ(call.Index, 0);
    }
  // Rebuilding clears the cuts and adds the twins of that build.
  const int cutCount = section.CrossSectionStructureList().Count();
  section.BuildStructureList(model->StructureList());
  EXPECT_EQ(section.CrossSectionStructureList().Count(), cutCount);
  EXPECT_EQ(section.WallStructures().Count(), 2);
}

TEST(CrossSectionStructures, InterpolatesTheStructureNodeResults) {
  ScopedFakeResultData results;
  auto model = CreateDataModel();
  BuildTwoTetrahedraModel(*model);
  results.Last().StructureNodeValue = [](TContourType AType, const TStructure*, const TNode& ANode) {
    return static_cast<double>(static_cast<int>(AType)) + ANode.Coord().X + 10 * ANode.Coord().Z;
  };
  TRecordingKind section(model.get(), 0, {0, 0, 0.5}, {1, 0, 0.5}, {0, 0, 1}, nullptr);
  TStructure* anchor = nullptr;
  TStructure* wall = nullptr;
  for (TStructure* s : model->StructureList()) {
    if (s->StructureType() == TStructureType::fsNodeToNodeAnchor) anchor = s;
    if (s->StructureType() == TStructureType::fsDiscontinuity3D) wall = s;
  }
  ASSERT_NE(anchor, nullptr);
  ASSERT_NE(wall, nullptr);
  TStructureResults r;
  section.InterpolateStructureResults(r, *anchor, 0, 1, 0.25);  // csdmSoil: nothing
  EXPECT_TRUE(std::all_of(r.begin(), r.end(), [](double v) { return std::isnan(v); }));
  section.SetDataMode(TCSDataMode::csdmStructure);
  section.InterpolateStructureResults(r, *anchor, 0, 1, 0.25);
  const TQvxPointRec a = anchor->Nodes().Items(0).Coord(), b = anchor->Nodes().Items(1).Coord();
  const auto expected = [&](int AOrdinal) { return AOrdinal + 0.75 * (a.X + 10 * a.Z) + 0.25 * (b.X + 10 * b.Z); };
  for (int ordinal : {1, 4, 23, 88, 753}) EXPECT_NEAR(r[static_cast<std::size_t>(ordinal)], expected(ordinal), 1e-12);
  for (int ordinal : {0, 24, 174, 741}) EXPECT_TRUE(std::isnan(r[static_cast<std::size_t>(ordinal)])) << ordinal;
  // A discontinuity keeps all its structure-node results while it carries
  // forces, only the displacement-type ones without.
  ASSERT_GT(wall->Forces().Count(), 0);
  section.InterpolateStructureResults(r, *wall, 0, 1, 0.5);
  EXPECT_FALSE(std::isnan(r[4]));
  EXPECT_FALSE(std::isnan(r[88]));
  wall->Forces().Clear();
  section.InterpolateStructureResults(r, *wall, 0, 1, 0.5);
  EXPECT_FALSE(std::isnan(r[4]));
  EXPECT_TRUE(std::isnan(r[88]));
}

TEST_F(BoxSection, AFailingEvaluationIsAskedAgain) {
  auto section = Horizontal(1.5);
  section->BuildCrossSectionList(1e-12);
  Results.Last().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode&) -> double {
    throw EConvertError("no value");
  };
  EXPECT_THROW(section->CalculateValuesForCrossSectionSoilElemList({TContourType::ctUx}, false, 0), EConvertError);
  EXPECT_TRUE(section->EvaluatedResultTypes().empty());
  Fields.Install(Results.Last());
  section->CalculateValuesForCrossSectionSoilElemList({TContourType::ctUx}, false, 0);
  EXPECT_EQ(section->EvaluatedResultTypes(), std::vector<TContourType>{TContourType::ctUx});
}

}  // namespace cross_section_base_test
}  // namespace qvx

namespace qvx {
namespace cross_section_base_test {

TEST_F(BoxSection, PointsFollowTheResultCoordinates) {
  auto section = Horizontal(1.5);
  section->BuildCrossSectionList(1e-12);
  std::vector<TQvxPointRec> before;
  for (const TCrossSectionSoilElem* polygon : section->CrossSectionSoilElemList())
    for (const TCrossSectionSoilElemPoint* point : polygon->Points()) before.push_back(point->Coord());
  // The result data place every node 0.5 higher and 0.1·x further in y.
  Results.Last().SoilNodeValue = [](TContourType AType, const TSoilElem*, const TNode& ANode) {
    const TQvxPointRec c = ANode.Coord();
    return AType == TContourType::ctX ? c.X : AType == TContourType::ctY ? c.Y + 0.1 * c.X : c.Z + 0.5;
  };
  section->SetDataMode(TCSDataMode::csdmStructure);
  section->UpdatePointCoordinates();  // nothing for a structure section
  EXPECT_EQ(section->CrossSectionSoilElemList().Items(0)->GetPoint(0)->Coord().Z, 1.5);
  section->SetDataMode(TCSDataMode::csdmSoil);
  section->UpdatePointCoordinates();
  std::size_t i = 0;
  for (const TCrossSectionSoilElem* polygon : section->CrossSectionSoilElemList())
    for (const TCrossSectionSoilElemPoint* point : polygon->Points()) {
      const TQvxPointRec& b = before[i++];
      EXPECT_NEAR(point->Coord().X, b.X, 1e-12);
      EXPECT_NEAR(point->Coord().Y, b.Y + 0.1 * b.X, 1e-12);
      EXPECT_NEAR(point->Coord().Z, 2.0, 1e-12);
    }
  // Each polygon's points take what the results answer for the nodes of its own element.
  const auto lift = [](const TSoilElem* AElement) { return 0.01 * AElement->GlobalID().AsOneBasedIndex(); };
  Results.Last().SoilNodeValue = [&](TContourType AType, const TSoilElem* AElement, const TNode& ANode) {
    const TQvxPointRec c = ANode.Coord();
    return AType == TContourType::ctX ? c.X : AType == TContourType::ctY ? c.Y : c.Z + lift(AElement);
  };
  section->UpdatePointCoordinates();
  i = 0;
  for (const TCrossSectionSoilElem* polygon : section->CrossSectionSoilElemList())
    for (const TCrossSectionSoilElemPoint* point : polygon->Points()) {
      const TQvxPointRec& b = before[i++];
      EXPECT_NEAR(point->Coord().X, b.X, 1e-12);
      EXPECT_NEAR(point->Coord().Y, b.Y, 1e-12);
      EXPECT_NEAR(point->Coord().Z, 1.5 + lift(polygon->SoilElem()), 1e-12);
    }
}

TEST_F(BoxSection, ThePhreaticLineLivesUntilTheListsAreEmptied) {
  auto section = Horizontal(1.5);
  TCSPhreaticLine* line = section->GetPhreaticLine();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(section->GetPhreaticLine(), line);
  line->AddLinepiece({0, 0, 0}, {1, 2, 3});
  ASSERT_EQ(line->NrLines(), 1);
  EXPECT_EQ(line->GetLine(0)->Count(), 2);
  EXPECT_EQ(line->GetLine(0)->Items(1)->Z(), 3.0);
  section->EmptyCrossSectionLists();
  EXPECT_EQ(section->GetPhreaticLine()->NrLines(), 0);
}

TEST(CrossSectionStructures, ResultsOfTheStructureCutsByFilter) {
  ScopedFakeResultData results;
  auto model = CreateDataModel();
  BuildTwoTetrahedraModel(*model);
  results.Last().StructureNodeValue = [](TContourType AType, const TStructure*, const TNode&) {
    return static_cast<double>(static_cast<int>(AType));
  };
  TRecordingKind section(model.get(), 0, {0, 0, 0.5}, {1, 0, 0.5}, {0, 0, 1}, nullptr);
  section.SetDataMode(TCSDataMode::csdmBoth);
  section.BuildStructureList(model->StructureList());
  int points = 0, anchorPoints = 0;
  for (const TCrossSectionStructure* cut : section.CrossSectionStructureList()) {
    points += cut->NrPoints();
    if (cut->Structure()->StructureType() == TStructureType::fsNodeToNodeAnchor) anchorPoints += cut->NrPoints();
  }
  ASSERT_GT(anchorPoints, 0);
  const std::vector<double> all = section.GetResults(TContourType::ctUx);
  EXPECT_EQ(static_cast<int>(all.size()), points);
  // Entry ctUx of each cut point's results, in cut and point order.
  std::vector<double> expected;
  for (const TCrossSectionStructure* cut : section.CrossSectionStructureList())
    for (int i = 0; i < cut->NrPoints(); ++i)
      expected.push_back(cut->GetPoint(i).StructureResults[static_cast<std::size_t>(TContourType::ctUx)]);
  ASSERT_EQ(all.size(), expected.size());
  for (std::size_t i = 0; i < all.size(); ++i)
    EXPECT_TRUE(all[i] == expected[i] || (std::isnan(all[i]) && std::isnan(expected[i])));
  EXPECT_NE(std::find(all.begin(), all.end(), static_cast<double>(static_cast<int>(TContourType::ctUx))), all.end());
  const TOptional<std::function<bool(const TStructure&)>> noAnchors(std::function<bool(const TStructure&)>(
      [](const TStructure& S) { return S.StructureType() != TStructureType::fsNodeToNodeAnchor; }));
  EXPECT_EQ(static_cast<int>(section.GetResults(TContourType::ctUx, noAnchors).size()), points - anchorPoints);
}

}  // namespace cross_section_base_test
}  // namespace qvx
