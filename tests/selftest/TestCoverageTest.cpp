// The coverage report of the self tests: the missing (call type, project type)
// pairs of an item with nothing recorded, an item offered for none of the
// covered call types, project types 3 and 4, one "2D" cross-section line per
// call type, recorded tests replacing their "***" lines, an item outside the
// catalogue, and the developer menu's hook.
#include "selftest/TestCoverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/CheckedMath.h"
#include "tests/support/ReportCatalogue.h"
#include "features/reports/ReportCatalogue.h"
#include "tests/support/DatabaseRouteFixtures.h"
#include "features/sections/SectionsInit.h"
#include "results/ResultsInit.h"
#include "tests/support/SelfTestRegistryScope.h"
#include "ui/views/DevelopMenuRules.h"

using namespace qvx;

namespace test_coverage_test {

// The lines of the report between the item's description and the next line without a leading "***" or tab.
std::vector<std::string> SectionOf(const std::string& AReport, const std::string& ADescription, int AOccurrence = 0) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < AReport.size()) {
    const std::size_t end = AReport.find("\r\n", at);
    lines.push_back(AReport.substr(at, end - at));
    at = end + 2;
  }
  std::vector<std::string> section;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != ADescription || AOccurrence-- > 0) continue;
    for (std::size_t k = i + 1; k < lines.size() && (lines[k].rfind("***", 0) == 0 || lines[k].rfind("\t", 0) == 0);
         ++k)
      section.push_back(lines[k]);
    return section;
  }
  return {std::string("(no section)")};
}

TReportInformation* AddItem(test::ScopedReportCatalogue& ACatalogue, std::int32_t AID, const char* ADescription,
                            std::initializer_list<TCallType> ACalls, std::initializer_list<std::uint8_t> AProjects,
                            std::initializer_list<TCrossSectionType> ASections) {
  TReportInformation* item =
      ACatalogue->Add(test::MakeImageItem(AID, ADescription, {}, false, TScaleGroup::sgUndefined));
  item->FCallTypeSet = TCallTypeSet(ACalls);
  item->FProjectTypeSet = {};
  for (const std::uint8_t project : AProjects) item->FProjectTypeSet.Include(static_cast<TProjectType>(project));
  item->FCrossSectionModeSet = TCrossSectionSet(ASections);
  item->FStructureTypeSet = TStructureTypeSet({TStructureType::fsSoil});
  return item;
}

std::string Call(TCallType AType) { return CallTypeNames()[AType]; }
std::string Project(std::uint8_t AType) { return GetProjectTypeDisplayName(static_cast<TProjectType>(AType)); }

}  // namespace test_coverage_test

using namespace test_coverage_test;

TEST(TestCoverage, NothingRecordedListsEveryApplicableCombination) {
  test::ScopedReportCatalogue catalogue;
  AddItem(catalogue, 9001, "Model only", {TCallType::cltGeneratedMesh, TCallType::cltCalculationResults}, {2, 8},
          {TCrossSectionType::cstNone});
  AddItem(catalogue, 9002, "No covered call", {TCallType::cltWaterPreview}, {2, 3}, {TCrossSectionType::cstNone});
  AddItem(catalogue, 9003, "Two 2D types", {TCallType::cltPreview}, {3, 4}, {TCrossSectionType::cstNone});
  AddItem(catalogue, 9004, "Sections",
          {TCallType::cltGeneratedMesh, TCallType::cltPreview, TCallType::cltCalculationResults}, {5},
          {TCrossSectionType::cstNone, TCrossSectionType::cst2D});
  auto* structures =
      AddItem(catalogue, 9005, "Not soil", {TCallType::cltGeneratedMesh}, {2}, {TCrossSectionType::cstNone});
  structures->FStructureTypeSet = TStructureTypeSet({TStructureType::fsPlate2D});
  TTestCoverage coverage(&*catalogue);
  const std::string report = coverage.ToString();
  EXPECT_EQ(report.rfind("............. Model .........................\r\n", 0), 0u);
  EXPECT_NE(report.find("\r\n............. Cross Section .........................\r\n"), std::string::npos);
  EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
  // Sorted by text: the call types' names in their order here.
  const std::string generated = Call(TCallType::cltGeneratedMesh), results = Call(TCallType::cltCalculationResults);
  std::vector<std::string> expected{"***\t" + results + "\t" + Project(2), "***\t" + results + "\t" + Project(8),
                                    "***\t" + generated + "\t" + Project(2), "***\t" + generated + "\t" + Project(8)};
  std::sort(expected.begin(), expected.end(),
            [](const std::string& A, const std::string& B) { return CompareTextAscii(A, B) < 0; });
  EXPECT_EQ(SectionOf(report, "Model only"), expected);
  EXPECT_TRUE(SectionOf(report, "No covered call").empty());
  EXPECT_EQ(SectionOf(report, "Two 2D types"),
            std::vector<std::string>{"***\t" + Call(TCallType::cltPreview) + "\t" + Project(3)});
  EXPECT_EQ(SectionOf(report, "Not soil"), std::vector<std::string>{"(no section)"});
  // The model-only item has no cross-section part; the 2D item has one "2D" line per call type.
  EXPECT_EQ(SectionOf(report, "Model only", 1), std::vector<std::string>{"(no section)"});
  const std::vector<std::string> sections = SectionOf(report, "Sections", 1);
  ASSERT_EQ(sections.size(), 3u);
  for (const std::string& line : sections) EXPECT_EQ(line.rfind("***\t2D\t", 0), 0u) << line;
}

TEST(TestCoverage, RecordedTestsReplaceTheirMissingLinesAndAreListed) {
  test::ScopedReportCatalogue catalogue;
  TReportInformation* item = AddItem(catalogue, 9001, "Covered", {TCallType::cltCalculationResults}, {2, 5},
                                     {TCrossSectionType::cstNone, TCrossSectionType::cstHorizontal});
  TTestCoverage coverage(&*catalogue);
  TTestData model;
  model.ModelName = "box.q3d";
  model.StepNr = 7;
  model.CallType = TCallType::cltCalculationResults;
  model.ProjectType = static_cast<TProjectType>(2);
  coverage.AddTest(*item, model);
  TTestData section = model;
  section.TestType = TTestType::ttCrossSection;
  section.CrossSectionType = TCrossSectionType::cstHorizontal;
  coverage.AddTest(*item, section);
  const std::string results = Call(TCallType::cltCalculationResults);
  EXPECT_EQ(model.ToString(), "\t" + results + "\t" + Project(2) + "\tbox.q3d\t7");
  EXPECT_EQ(section.ToString(), "\tHorizontal\t" + results + "\t" + Project(2) + "\tbox.q3d\t7");
  const std::string report = coverage.ToString();
  const std::vector<std::string> modelPart = SectionOf(report, "Covered");
  ASSERT_EQ(modelPart.size(), 3u);
  EXPECT_EQ(modelPart[0], "***\t" + results + "\t" + Project(5));
  const std::vector<std::string> sectionPart = SectionOf(report, "Covered", 1);
  // Project type 2 (3D): every kind but 2D, Horizontal recorded; project type 5 (2D): 2D alone.
  EXPECT_EQ(std::count_if(sectionPart.begin(), sectionPart.end(),
                          [](const std::string& ALine) { return ALine.rfind("***", 0) == 0; }),
            4);
  EXPECT_EQ(std::count(sectionPart.begin(), sectionPart.end(), section.ToString()), 1);
  // An item the catalogue does not hold.
  TReportInformation stranger;
  stranger.FID = 123456;
  EXPECT_THROW(coverage.AddTest(stranger, model), ERangeError);
}

TEST(TestCoverage, TheSelfTestsOfferTheReportToTheDeveloperMenu) {
  test::SelfTestRegistryScope scope;
  test::ScopedReportCatalogue catalogue;
  EXPECT_EQ(TestCoverage(), nullptr);
  RegisterSelfTests();
  ASSERT_NE(TestCoverage(), nullptr);
  ASSERT_TRUE(static_cast<bool>(DevelopMenuHooks().TestCoverageReport));
  EXPECT_EQ(DevelopMenuHooks().TestCoverageReport(), TestCoverage()->ToString());
  FinalizeSelfTests();
  EXPECT_EQ(TestCoverage(), nullptr);
  EXPECT_FALSE(static_cast<bool>(DevelopMenuHooks().TestCoverageReport));
}

// The report items' suite records, on the self tests' project, the model items whose leading contour type has
// a value there: the written strip's total displacements at its calculation results; an item of another call
// type stays missing, and without a project nothing is recorded. A rebuilt catalogue gets a recorder of its own.
TEST(TestCoverage, TheReportItemsSuiteRecordsWhatItExercisedOnTheProject) {
  test::SelfTestRegistryScope scope;
  test::ScopedReportCatalogue catalogue;
  initializeResults();
  {
    test::TDatabaseRoute strip(test::TriangleStripDatabase(), ptQuelto2DX, 1);
    TProjectManager* project = strip.Project().Manager.get();
    TReportInformation* preview = catalogue->Add(
        test::MakeImageItem(900, "Preview only", {TContourType::ctUtot}, false, TScaleGroup::sgUndefined));
    preview->FCallTypeSet = TCallTypeSet({TCallType::cltPreview});
    preview->FProjectTypeSet = {};
    preview->FProjectTypeSet.Include(static_cast<TProjectType>(5));
    preview->FCrossSectionModeSet = TCrossSectionSet({TCrossSectionType::cstNone});
    preview->FStructureTypeSet = TStructureTypeSet({TStructureType::fsSoil});
    RegisterSelfTests();
    const auto runItems = [] {
      return RunSelfTestSuite(SelfTestRegistry(), [](const std::string& APath) {
        return APath.find("TTestReportItemValues") != std::string::npos;
      });
    };
    const std::string untouched = TestCoverage()->ToString();
    EXPECT_EQ(runItems().Passed, 2);  // no project: nothing to do (the model and the cross-section test)
    EXPECT_EQ(TestCoverage()->ToString(), untouched);

    SetSelfTestProject([project] { return project; });
    const TSelfTestRunResult run = runItems();
    SetSelfTestProject({});
    EXPECT_EQ(run.Run, 2);
    EXPECT_EQ(run.Passed, 2);
    const std::string report = TestCoverage()->ToString();
    const std::string recorded = "\t" + Call(TCallType::cltCalculationResults) + "\t" +
                                 Project(static_cast<std::uint8_t>(ptQuelto2DX)) + "\t" +
                                 std::filesystem::path(project->ProjectFileName()).filename().string() + "\t" +
                                 std::to_string(project->StepNr());
    const std::vector<std::string> displacements =
        SectionOf(report, catalogue->TotalDisplacements().DescriptionWithUnits());
    EXPECT_NE(std::find(displacements.begin(), displacements.end(), recorded), displacements.end()) << report;
    EXPECT_EQ(SectionOf(report, preview->DescriptionWithUnits()),
              std::vector<std::string>{"***\t" + Call(TCallType::cltPreview) + "\t" + Project(5)});

    // The catalogue built again: a recorder of its items, nothing recorded yet.
    OnReportCatalogueRebuilt().Fire();
    EXPECT_EQ(SectionOf(TestCoverage()->ToString(), catalogue->TotalDisplacements().DescriptionWithUnits()).size(),
              SectionOf(untouched, catalogue->TotalDisplacements().DescriptionWithUnits()).size());
    FinalizeSelfTests();
  }
  finalizeResults();
}

// The cross-section test cuts the self tests' project through its middle with each kind its dimension offers and
// records the items evaluated there: the strip (2D) its 2D line, the two tetrahedra (3D) the plane kinds and the 3D
// line; the kinds not cut stay listed as missing. The databases' clusters carry no material, so that the cut's
// filter hides the displacements on every element (its points have none): an item so hidden counts as evaluated.
TEST(TestCoverage, TheReportItemsSuiteRecordsTheCrossSectionsCutThroughTheProject) {
  struct TCase {
    const test::TCanonicalDatabase& Database;
    TProjectType Type;
    std::vector<TCrossSectionType> Recorded;
  };
  test::ScopedReportCatalogue catalogue;
  initializeResults();
  initializeSections();
  for (const TCase& c :
       {TCase{test::TriangleStripDatabase(), ptQuelto2DX, {TCrossSectionType::cst2D}},
        TCase{test::TwoTetrahedraDatabase(),
              ptQuelto3DComplete,
              {TCrossSectionType::cstHorizontal, TCrossSectionType::cstVertical, TCrossSectionType::cst3DLine}}}) {
    test::SelfTestRegistryScope scope;
    test::TDatabaseRoute route(c.Database, c.Type, 1);
    TProjectManager* project = route.Project().Manager.get();
    RegisterSelfTests();
    const std::string untouched = TestCoverage()->ToString();
    SetSelfTestProject([project] { return project; });
    const TSelfTestRunResult run = RunSelfTestSuite(SelfTestRegistry(), [](const std::string& APath) {
      return APath.find("TTestReportItemValues") != std::string::npos;
    });
    SetSelfTestProject({});
    EXPECT_EQ(run.Run, 2);
    EXPECT_EQ(run.Passed, 2);
    const std::string report = TestCoverage()->ToString();
    EXPECT_NE(report, untouched);
    const TReportInformation& item = catalogue->TotalDisplacements();
    // The item's second part is its cross-section part.
    const std::vector<std::string> part = SectionOf(report, item.DescriptionWithUnits(), 1);
    const std::string call = Call(TCallType::cltCalculationResults);
    const std::string type = Project(static_cast<std::uint8_t>(c.Type));
    for (const TCrossSectionType kind : c.Recorded) {
      if (!item.FCrossSectionModeSet.Contains(kind)) continue;
      TTestData recorded;
      recorded.TestType = TTestType::ttCrossSection;
      recorded.CrossSectionType = kind;
      recorded.CallType = TCallType::cltCalculationResults;
      recorded.ProjectType = c.Type;
      recorded.ModelName = std::filesystem::path(project->ProjectFileName()).filename().string();
      recorded.StepNr = project->StepNr();
      EXPECT_NE(std::find(part.begin(), part.end(), recorded.ToString()), part.end()) << recorded.ToString() << " in\n"
                                                                                      << report;
      const std::string name = recorded.ToString().substr(1, recorded.ToString().find('\t', 1) - 1);
      EXPECT_EQ(std::find(part.begin(), part.end(), "***\t" + name + "\t" + call + "\t" + type), part.end()) << name;
    }
    FinalizeSelfTests();
  }
  finalizeSections();
  finalizeResults();
}
