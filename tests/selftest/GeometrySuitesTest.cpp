// The geometry suites as the program registers them: at the root the centre
// line's and the cylinder fit's suites around the run-time ones, under "Test"
// the tetrahedron's cuts and the distance measurement; every test passes and
// checks something; a moved or missing tetrahedron and a wrong expectation of
// a measurement fail with the suites' messages.
#include "selftest/GeometrySuites.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "model/Nodes.h"
#include "model/datamodel/MshGeometry.h"
#include "selftest/RuntimeChecks.h"
#include "selftest/TestCoverage.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/SelfTestRegistryScope.h"

using namespace qvx;

namespace geometry_suites_test {

std::vector<std::string> Names(const TSelfTestSuite& ASuite) {
  std::vector<std::string> names;
  for (const auto& suite : ASuite.Suites()) names.push_back(suite->Name());
  for (const TSelfTest& test : ASuite.Tests()) names.push_back(test.Name);
  return names;
}

// The outcome of one test run as the runner runs it: set up, method, torn down.
struct TOutcome {
  bool Passed = false;
  std::string Message;
};
TOutcome RunOne(const TSelfTest& ATest) {
  TOutcome outcome;
  const std::unique_ptr<TSelfTestCase> testCase = ATest.Make();
  testCase->SetUp();
  try {
    ATest.Method(*testCase);
    outcome.Passed = true;
  } catch (const Exception& E) {
    outcome.Message = std::string(E.ClassName()) + ": " + E.Message();
  }
  testCase->TearDown();
  return outcome;
}

// The tetrahedron moved by (X, 0, Z) quarters after the set-up.
template <int X, int Z>
class TShiftedTetraCS : public TTestTetraCS {
public:
  void SetUp() override {
    TTestTetraCS::SetUp();
    for (const TNode node : DataModel()->Nodes()) node.SetCoord(node.Coord() + TQvxPointRec{X * 0.25, 0, Z * 0.25});
  }
};

}  // namespace geometry_suites_test

using namespace geometry_suites_test;

TEST(GeometrySuites, RegisteredInTheProgramsOrderAndAllPass) {
  test::SelfTestRegistryScope scope;
  test::ScopedReportCatalogue catalogue;
  initializeSelfTests();
  RegisterSelfTests();
  const TSelfTestSuite& root = SelfTestRegistry();
  EXPECT_EQ(Names(root), (std::vector<std::string>{"TTestCenterLineHelpers", "TestKnownMarlinBugs", "TTestCylinderFit",
                                                   "TTestGenericsCollectionsPatched", "TTestResultGroup", "Test"}));
  EXPECT_EQ(Names(*root.Suites()[5]),
            (std::vector<std::string>{"TTestTetraCS", "TestTMeasurementInfo", "TTestReportItemValues"}));
  EXPECT_EQ(Names(*root.Suites()[5]->Suites()[0]),
            (std::vector<std::string>{"TestCSNormal3Sides", "TestCSNormal4Sides", "TestCSHorizontal", "TestCSPoint",
                                      "TestCSLine", "TestCSPartial", "TestCSMiss", "TestCSSoilElem"}));
  EXPECT_EQ(Names(*root.Suites()[5]->Suites()[1]),
            (std::vector<std::string>{"XOrientedLine", "HorizontalLines", "Convenience", "VerticalLines",
                                      "TestIsVertical", "OrientationDeg"}));
  EXPECT_EQ(Names(*root.Suites()[2]),
            (std::vector<std::string>{"TestCalculateProjectedStartAndEndPoint", "TestBoundingBox",
                                      "TestDetermineBestCylinderFit", "TestOrthogonalLeastSquaresFitStable"}));

  // Every geometry test passes (the run-time suites have their own test).
  for (const std::size_t index : {std::size_t{0}, std::size_t{2}, std::size_t{5}}) {
    std::vector<const TSelfTestSuite*> suites{root.Suites()[index].get()};
    if (index == 5) suites = {root.Suites()[5]->Suites()[0].get(), root.Suites()[5]->Suites()[1].get()};
    for (const TSelfTestSuite* suite : suites)
      for (const TSelfTest& t : suite->Tests()) {
        const TOutcome outcome = RunOne(t);
        EXPECT_TRUE(outcome.Passed) << suite->Name() << "." << t.Name << ": " << outcome.Message;
      }
  }
  const TSelfTestRunResult all = RunSelfTestSuite(root);
  EXPECT_EQ(all.Run, 4 + 1 + 4 + 8 + 6 + 2);
  EXPECT_EQ(all.ErrorCount(), 0);
  // The unattended run counts the "Test" suites too.
  EXPECT_EQ(RunSelfTestSuite(root, [](const std::string& APath) { return APath.rfind("Test/", 0) == 0; }).Run, 16);
}

TEST(GeometrySuites, TheTetrahedronsCutsFailWhereTheGeometryDiffers) {
  test::SelfTestRegistryScope scope;
  const auto run = [](auto AMethod, auto AMake) {
    return RunOne({"", AMake, [AMethod](TSelfTestCase& ACase) { (static_cast<TTestTetraCS&>(ACase).*AMethod)(); }});
  };
  const auto fresh = [] { return std::make_unique<TTestTetraCS>(); };
  // Moved by 1 towards -x: the finite four-sided section ends inside it and cuts nothing.
  const auto shifted = [] { return std::make_unique<TShiftedTetraCS<-4, 0>>(); };
  EXPECT_TRUE(run(&TTestTetraCS::TestCSNormal4Sides, fresh).Passed);
  const TOutcome four = run(&TTestTetraCS::TestCSNormal4Sides, shifted);
  EXPECT_FALSE(four.Passed);
  EXPECT_EQ(four.Message, "ETestFailure: One element expected, expected: <1> but was: <0>");
  EXPECT_FALSE(run(&TTestTetraCS::TestCSSoilElem, shifted).Passed);
  // Moved 1000 up: no horizontal section meets it.
  const auto away = [] { return std::make_unique<TShiftedTetraCS<0, 4000>>(); };
  const TOutcome horizontal = run(&TTestTetraCS::TestCSHorizontal, away);
  EXPECT_FALSE(horizontal.Passed);
  EXPECT_NE(horizontal.Message.find("ETestFailure: One element expected, expected: <1> but was: <0>"),
            std::string::npos)
      << horizontal.Message;
  EXPECT_TRUE(run(&TTestTetraCS::TestCSMiss, away).Passed);
  // Every test starts from a fresh tetrahedron: the cuts of one leave the next untouched.
  TTestTetraCS reused;
  for (int i = 0; i < 2; ++i) {
    reused.SetUp();
    reused.TestCSSoilElem();
    reused.TestCSHorizontal();
    reused.TearDown();
  }
}

TEST(GeometrySuites, AMeasurementThatDiffersFailsWithItsMessage) {
  TestTMeasurementInfo suite;
  const auto& configurations = TestTMeasurementInfo::Configurations();
  ASSERT_EQ(configurations.size(), 10u);
  for (const auto& c : configurations) EXPECT_NO_THROW(suite.CheckConfiguration(c)) << c.Description;
  const auto failure = [&](TestTMeasurementInfo::TTestConfig AConfig) {
    try {
      suite.CheckConfiguration(AConfig);
    } catch (const ETestFailure& E) {
      return E.Message();
    }
    return std::string("passed");
  };
  TestTMeasurementInfo::TTestConfig c = configurations[0];
  c.Deformation.Z += 1e-9;
  EXPECT_EQ(failure(c).rfind("Incorrect component 2 Deformation inclined downward, expected: <", 0), 0u) << failure(c);
  // The deformation across the line is checked exactly.
  c = configurations[8];
  c.DeformationPerp = std::nextafter(c.DeformationPerp, 2.0);
  EXPECT_EQ(failure(c).rfind("DeformationPerp specific case found during testing", 0), 0u) << failure(c);
  c = configurations[5];
  c.ElongationUpdatedMesh = 0;
  EXPECT_EQ(failure(c).rfind("ElongationUpdatedMesh upward deforming towards positive x", 0), 0u) << failure(c);
}

TEST(GeometrySuites, TheAxesCompareAsTextOfFourDecimals) {
  TTestCenterLineHelpers suite;
  EXPECT_NO_THROW(suite.CheckEquals(TQvxPointRec{0, 1, 0}.ToString(), TQvxPointRec{0.00004, 1, 0}.ToString()));
  try {
    suite.CheckEquals(TQvxPointRec{0, 1, 0}.ToString(), TQvxPointRec{0.00006, 1, 0}.ToString(), "axis");
    FAIL();
  } catch (const ETestFailure& E) {
    EXPECT_EQ(E.Message(), "axis, expected: <(0.0000, 1.0000, 0.0000)> but was: <(0.0001, 1.0000, 0.0000)>");
  }
}
