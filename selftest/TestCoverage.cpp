/*
 * Keeps a record of the report items that tests have evaluated and turns it into a list of the
 * combinations nobody has exercised yet. The recorder, the project source and the key of the
 * catalogue handler are process-wide and reached through small accessor functions. The two tests
 * ask SelfTestProject for a project, evaluate the items the catalogue offers for it and pass those
 * that gave a result to the recorder. ToString then compares those records with what the catalogue
 * offers. RegisterSelfTests has to run before the tests, because without a recorder they return at
 * once.
 */
#include "selftest/TestCoverage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <array>
#include <filesystem>
#include <memory>

#include "features/reports/ReportCatalogue.h"
#include "features/sections/CrossSectionPoints.h"
#include "features/sections/MeshCrossSection.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilElements.h"
#include "project/manager/ProjectManager.h"
#include "runtime/AsciiText.h"
#include "runtime/CheckedMath.h"
#include "selftest/GeometrySuites.h"
#include "ui/views/DevelopMenuRules.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {

namespace test_coverage {

// The tolerance the program's cross sections cut the mesh with.
constexpr double kCutTolerance = 1e-12;

// The call types the report expects to see covered. Their order does not show in the report, since
// the missing lines are sorted by text afterwards.
constexpr std::array<TCallType, 3> kCallTypes{TCallType::cltGeneratedMesh, TCallType::cltPreview,
                                              TCallType::cltCalculationResults};
// Ordinals of TProjectType that the report expects to see covered. A project of another type leads
// to no "***" line, yet tests recorded on it are still printed.
constexpr std::array<std::uint8_t, 5> kProjectTypes{2, 3, 4, 5, 8};

// Whether the cut's result filter hides the quantity on an element the cut meets (its material has no such
// result, or it lies in a rigid body): the cut's points there give none, as the views leave the element out.
bool HiddenOnTheCut(const TBaseCrossSection& ASection, TContourType AContourType) {
  for (const TCrossSectionSoilElem* polygon : ASection.CrossSectionSoilElemList()) {
    const TSoilElem* element = polygon->SoilElem();
    // The null and IsMPM tests come first, so the filter is asked about real, non-MPM elements.
    // One hidden element is enough to answer true for the whole cut.
    if (element && !element->IsMPM() && ASection.ResultFilter().IsResultFiltered(AContourType, *element)) return true;
  }
  return false;
}

// Ordinals 3, 4 and 5 count as 2D. Of kProjectTypes that leaves 2 and 8, for which the report
// expects the cut kinds other than cst2D.
bool Is2D(TProjectType AType) {
  const auto ordinal = static_cast<std::uint8_t>(AType);
  return ordinal == 3 || ordinal == 4 || ordinal == 5;
}

std::string CrossSectionName(TCrossSectionType AType) {
  switch (AType) {
    case TCrossSectionType::cstHorizontal: return "Horizontal";
    case TCrossSectionType::cstVertical: return "Vertical";
    case TCrossSectionType::cstFree: return "Free";
    case TCrossSectionType::cst2D: return "2D";
    case TCrossSectionType::cst3DLine: return "3DLine";
    default: return "";
  }
}

std::string CallName(TCallType AType) { return CallTypeNames()[AType]; }
std::string ProjectName(TProjectType AType) { return GetProjectTypeDisplayName(AType); }

// The sort is stable, so lines that compare equal keep the order in which they were added.
void SortByText(std::vector<std::string>& ALines) {
  std::stable_sort(ALines.begin(), ALines.end(),
                   [](const std::string& A, const std::string& B) { return CompareTextAscii(A, B) < 0; });
}

// The static sits inside the function and is made at the first call, so it does not depend on the
// order in which other files' statics are initialised. The reference lets callers replace or reset
// the recorder in place.
std::unique_ptr<TTestCoverage>& Recorder() {
  static std::unique_ptr<TTestCoverage> recorder;
  return recorder;
}

// The handler of the catalogue's rebuilds (0: none).
std::int32_t& RebuiltKey() {
  static std::int32_t key = 0;
  return key;
}

TSelfTestProject& Project() {
  static TSelfTestProject project;
  return project;
}

}  // namespace test_coverage

namespace tc = test_coverage;

// A model test starts with a tab and the call type; a cross-section test puts its kind in between,
// so cstFree starts with a tab, "Free" and a tab. The analysis type is kept in the record but is
// not printed.
std::string TTestData::ToString() const {
  std::string text = "\t";
  if (TestType == TTestType::ttCrossSection) text += tc::CrossSectionName(CrossSectionType) + "\t";
  return text + tc::CallName(CallType) + "\t" + tc::ProjectName(ProjectType) + "\t" + ModelName + "\t" +
         std::to_string(StepNr);
}

// The number of slots is fixed here, one per catalogue item by position. A catalogue with other
// items therefore needs a new recorder.
TTestCoverage::TTestCoverage(const TReportInfoManager_Abstract* ACatalogue)
    : FCatalogue(ACatalogue), FModelTest(ACatalogue ? static_cast<std::size_t>(ACatalogue->Count()) : 0) {}

// The item is found by its FID and not by its address. A missing catalogue gives index -1 and ends
// in the same range error as an index past the slots made by the constructor.
void TTestCoverage::AddTest(const TReportInformation& AItem, const TTestData& ATest) {
  const std::int32_t index = FCatalogue ? FCatalogue->IndexOfID(AItem.FID) : -1;
  if (index < 0 || static_cast<std::size_t>(index) >= FModelTest.size()) RaiseRangeError();
  FModelTest[static_cast<std::size_t>(index)].push_back(ATest);
}

namespace test_coverage {

// Just the file name of the project is kept, without its folder: "models/slope.dat" is recorded as
// "slope.dat". The facts are copied, so the record stays valid after the project is closed.
TTestData FactsOf(const TProjectManager& AProject, TTestType AType, TCrossSectionType ACrossSection) {
  TTestData test;
  test.TestType = AType;
  test.ModelName = std::filesystem::path(AProject.ProjectFileName()).filename().string();
  test.StepNr = AProject.StepNr();
  test.CallType = AProject.GetCallType();
  test.AnalysisType = AProject.AnalysisType();
  test.ProjectType = AProject.ProjectType();
  test.CrossSectionType = ACrossSection;
  return test;
}

}  // namespace test_coverage

void TTestCoverage::AddModelTest(const TReportInformation& AItem, const TProjectManager& AProject) {
  AddTest(AItem, tc::FactsOf(AProject, TTestType::ttModel, TCrossSectionType::cstNone));
}

void TTestCoverage::AddCrossSectionTest(const TReportInformation& AItem, const TProjectManager& AProject,
                                        TCrossSectionType ACrossSectionType) {
  AddTest(AItem, tc::FactsOf(AProject, TTestType::ttCrossSection, ACrossSectionType));
}

std::string TTestCoverage::ToString() const {
  std::vector<std::string> lines;
  // The smaller of the two sizes bounds both loops, so an index taken from the catalogue is also
  // valid in FModelTest.
  const std::int32_t count = FCatalogue ? std::min<std::int32_t>(FCatalogue->Count(), FModelTest.size()) : 0;
  // The covered pairs of an item, project type 4 left out where 3 is there.
  const auto forPairs = [](const TReportInformation& AItem, const auto& AVisit) {
    for (const TCallType call : tc::kCallTypes) {
      if (!AItem.FCallTypeSet.Contains(call)) continue;
      for (const std::uint8_t ordinal : tc::kProjectTypes) {
        const auto project = static_cast<TProjectType>(ordinal);
        if (!AItem.FProjectTypeSet.Contains(project)) continue;
        // An item offered for 3, 4 and 8 is visited for 3 and 8, while one offered for 4 and 8 is
        // visited for both.
        if (ordinal == 4 && AItem.FProjectTypeSet.Contains(static_cast<TProjectType>(3))) continue;
        AVisit(call, project);
      }
    }
  };
  // Tests of both types are returned, so an item listed in both sections prints the same recorded
  // lines in each.
  const auto recorded = [&](std::int32_t AIndex) {
    std::vector<std::string> texts;
    for (const TTestData& test : FModelTest[static_cast<std::size_t>(AIndex)]) texts.push_back(test.ToString());
    tc::SortByText(texts);
    return texts;
  };
  lines.push_back("............. Model .........................");
  for (std::int32_t i = 0; i < count; ++i) {
    const TReportInformation& item = FCatalogue->Items(i);
    if (!item.FStructureTypeSet.Contains(TStructureType::fsSoil) ||
        !item.FCrossSectionModeSet.Contains(TCrossSectionType::cstNone))
      continue;
    lines.push_back(item.DescriptionWithUnits());
    std::vector<std::string> missing;
    forPairs(item, [&](TCallType ACall, TProjectType AProject) {
      // The return leaves the visitor for this pair alone, so the line below is reached when no
      // recorded test matches. One test on any model and any step covers the pair.
      for (const TTestData& test : FModelTest[static_cast<std::size_t>(i)])
        if (test.TestType == TTestType::ttModel && test.ProjectType == AProject && test.CallType == ACall) return;
      missing.push_back("***\t" + tc::CallName(ACall) + "\t" + tc::ProjectName(AProject));
    });
    tc::SortByText(missing);
    for (std::string& line : missing) lines.push_back(std::move(line));
    for (std::string& line : recorded(i)) lines.push_back(std::move(line));
  }
  lines.push_back("............. Cross Section .........................");
  for (std::int32_t i = 0; i < count; ++i) {
    const TReportInformation& item = FCatalogue->Items(i);
    if (!item.FStructureTypeSet.Contains(TStructureType::fsSoil)) continue;
    // An item is left out here when its mode set is exactly cstNone. One offered for cstNone and
    // cstFree appears in both sections.
    TCrossSectionSet onlyModel;
    onlyModel.Include(TCrossSectionType::cstNone);
    if (item.FCrossSectionModeSet == onlyModel) continue;
    lines.push_back(item.DescriptionWithUnits());
    std::vector<std::string> missing;
    forPairs(item, [&](TCallType ACall, TProjectType AProject) {
      for (std::uint8_t k = static_cast<std::uint8_t>(TCrossSectionType::cstHorizontal);
           k <= static_cast<std::uint8_t>(TCrossSectionType::cst3DLine); ++k) {
        const auto kind = static_cast<TCrossSectionType>(k);
        // A 2D project type is paired with cst2D alone and the others with every kind in the range
        // except cst2D. An uncovered pair can thus give one line for ordinal 3 but several for
        // ordinal 8.
        if (tc::Is2D(AProject) != (kind == TCrossSectionType::cst2D)) continue;
        bool found = false;
        for (const TTestData& test : FModelTest[static_cast<std::size_t>(i)])
          found = found || (test.TestType == TTestType::ttCrossSection && test.ProjectType == AProject &&
                            test.CallType == ACall && test.CrossSectionType == kind);
        if (!found)
          missing.push_back("***\t" + tc::CrossSectionName(kind) + "\t" + tc::CallName(ACall) + "\t" +
                            tc::ProjectName(AProject));
      }
    });
    tc::SortByText(missing);
    for (std::string& line : missing) lines.push_back(std::move(line));
    for (std::string& line : recorded(i)) lines.push_back(std::move(line));
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The recorder stays the owner. A catalogue rebuild or FinalizeSelfTests destroys it, so fetch the
// pointer again instead of keeping it.
TTestCoverage* TestCoverage() { return tc::Recorder().get(); }

void SetSelfTestProject(TSelfTestProject AProject) { tc::Project() = std::move(AProject); }

// The function is called on every request, so a change of the active project is seen by the next
// test. It gives null while no function has been set.
TProjectManager* SelfTestProject() { return tc::Project() ? tc::Project()() : nullptr; }

void TTestReportItemValues::TestModelValues() {
  TProjectManager* project = SelfTestProject();
  TDataModel* model = project ? project->DataModel() : nullptr;
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  TTestCoverage* coverage = TestCoverage();
  // Without a project, catalogue, recorder or soil element the test ends before its first check
  // and counts as passed.
  if (!model || !catalogue || !coverage || model->SoilElementList().Count() == 0) return;
  TSoilElem* element = model->SoilElementList()[0];
  if (element->NodeCount() == 0) return;
  const TNode node = element->Node(0);
  for (std::int32_t i = 0; i < catalogue->Count(); ++i) {
    const TReportInformation& item = catalogue->Items(i);
    // The item must pass the filter of the report's model section and must also be offered for
    // this project's own call type and project type, so what is recorded belongs to a pair the
    // item is offered for.
    if (!item.FStructureTypeSet.Contains(TStructureType::fsSoil) ||
        !item.FCrossSectionModeSet.Contains(TCrossSectionType::cstNone) ||
        !item.FCallTypeSet.Contains(project->GetCallType()) || !item.FProjectTypeSet.Contains(project->ProjectType()))
      continue;
    const TContourType contourType = item.GetLeadingContourType();
    if (contourType == TReportInformation::kNoLeadingContourType) continue;
    double value = std::numeric_limits<double>::quiet_NaN();
    try {
      value = model->GetSoilNodeContourTypeData(contourType, element, node, nullptr, 0, 0, false, nullptr);
    } catch (const Exception&) {
      continue;  // the project has no value of it: it stays missing
    }
    // NaN passes this check but is not recorded, so the item stays missing. Infinity raises
    // ETestFailure, which also ends the loop: the items after it are not recorded in this run.
    Check(!std::isinf(value), "the value of " + item.DescriptionWithUnits());
    if (std::isfinite(value)) coverage->AddModelTest(item, *project);
  }
}

// Works in three steps: find the bounds of the mesh, make one cut per kind through their middle,
// and evaluate each matching item on each cut. A cut that cannot be built does not stop the
// others.
void TTestReportItemValues::TestCrossSectionValues() {
  TProjectManager* project = SelfTestProject();
  TDataModel* model = project ? project->DataModel() : nullptr;
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  TTestCoverage* coverage = TestCoverage();
  if (!model || !catalogue || !coverage || model->SoilElementList().Count() == 0) return;
  // The bounds of the soil elements' corners (the model's geometry bounds are not made on every route).
  TQvxPointRec low, high;
  bool any = false;
  for (std::int32_t e = 0; e < model->SoilElementList().Count(); ++e) {
    const TSoilElem* element = model->SoilElementList()[e];
    for (std::int32_t n = 0; n < element->NodeCount(); ++n) {
      const TQvxPointRec p = element->Node(n).Coord();
      // While any is false the first corner becomes both low and high, so the unset starting
      // values do not enter the minimum or maximum.
      low = any ? TQvxPointRec{std::min(low.X, p.X), std::min(low.Y, p.Y), std::min(low.Z, p.Z)} : p;
      high = any ? TQvxPointRec{std::max(high.X, p.X), std::max(high.Y, p.Y), std::max(high.Z, p.Z)} : p;
      any = true;
    }
  }
  if (!any) return;
  // Bounds of 0 to 10 in X and -6 to 0 in Y give a middle of X 5 and Y -3.
  const TQvxPointRec mid{(low.X + high.X) / 2, (low.Y + high.Y) / 2, (low.Z + high.Z) / 2};
  std::vector<TCrossSectionPoints> cuts;
  if (!model->Is3D()) {
    cuts.push_back(TCrossSectionPoints::Create2DCSPoints({low.X, mid.Y, 0}, {high.X, mid.Y, 0}, true));
  } else {
    cuts.push_back(TCrossSectionPoints::CreateHorizontalCSPoints(mid.Y));
    cuts.push_back(TCrossSectionPoints::CreateVerticalCSPoints({low.X, mid.Y, mid.Z}, {high.X, mid.Y, mid.Z}, true));
    // The third point lies above the middle of the first two along Y, so the three are not on one
    // line as long as the mesh has some extent in Y and in X or Z.
    cuts.push_back(TCrossSectionPoints::CreateFreeCSPoints({low.X, mid.Y, low.Z}, {high.X, mid.Y, high.Z},
                                                           {mid.X, high.Y, mid.Z}));
    cuts.push_back(TCrossSectionPoints::Create3DLineCSPoints(low, high, true));
  }
  for (const TCrossSectionPoints& cut : cuts) {
    std::unique_ptr<TBaseCrossSection> section;
    try {
      section = TBaseCrossSection::CreateFromCSPoints(model, 1, cut, TCSDataMode::csdmSoil, nullptr);
      if (section) section->BuildCrossSectionList(tc::kCutTolerance);
    } catch (const Exception&) {
      continue;  // a kind the program does not make, or a mesh it cannot cut: its items stay missing
    }
    // A cut that meets no soil element has no values to judge, so it neither fails the test nor
    // covers an item.
    if (!section || section->CrossSectionSoilElemList().Count() == 0) continue;
    for (std::int32_t i = 0; i < catalogue->Count(); ++i) {
      const TReportInformation& item = catalogue->Items(i);
      if (!item.FStructureTypeSet.Contains(TStructureType::fsSoil) || !item.FCrossSectionModeSet.Contains(cut.CSType) ||
          !item.FCallTypeSet.Contains(project->GetCallType()) || !item.FProjectTypeSet.Contains(project->ProjectType()))
        continue;
      const TContourType contourType = item.GetLeadingContourType();
      if (contourType == TReportInformation::kNoLeadingContourType) continue;
      std::vector<double> values;
      try {
        // One section serves all items of a cut, so its evaluation is invalidated before the next
        // contour type is calculated.
        section->InvalidateEvaluation();
        section->CalculateValuesForCrossSectionSoilElemList({contourType}, false, 0);
        values = section->GetResults(contourType);
      } catch (const Exception&) {
        continue;  // the project has no value of it in a cross section: it stays missing
      }
      // An empty result and NaN both pass. A single infinite value fails the test and ends it for
      // the remaining items and cuts.
      const bool infinite = std::any_of(values.begin(), values.end(), [](double v) { return std::isinf(v); });
      Check(!infinite, "the cross-section values of " + item.DescriptionWithUnits());
      // The item was evaluated on the cut where it gives a value at a point, or where the cut meets an element
      // that hides it (its points there have none).
      if (std::any_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); }) ||
          tc::HiddenOnTheCut(*section, contourType))
        coverage->AddCrossSectionTest(item, *project, cut.CSType);
    }
  }
}

void RegisterSelfTests() {
  tc::Recorder() = std::make_unique<TTestCoverage>(GetReportInfoManager());
  // The recorder's entries are the catalogue's items: a new catalogue, a new recorder.
  if (tc::RebuiltKey() == 0)
    tc::RebuiltKey() = OnReportCatalogueRebuilt().Add([] {
      // The new recorder starts empty, so tests recorded before the rebuild are dropped with the
      // old one. RebuiltKey keeps this handler from being added a second time when
      // RegisterSelfTests runs again.
      if (tc::Recorder()) tc::Recorder() = std::make_unique<TTestCoverage>(GetReportInfoManager());
    });
  // The recorder is looked up when the menu asks for the report. A pointer captured here would
  // dangle after the first catalogue rebuild.
  DevelopMenuHooks().TestCoverageReport = [] { return TestCoverage() ? TestCoverage()->ToString() : std::string(); };
  RegisterTetraCSSuite();
  RegisterMeasurementInfoSuite();
  RegisterSelfTestCase<TTestReportItemValues>(
      "Test", "TTestReportItemValues",
      {{"TestModelValues", &TTestReportItemValues::TestModelValues},
       {"TestCrossSectionValues", &TTestReportItemValues::TestCrossSectionValues}});
}

// The menu hook and the rebuild handler go before the recorder they use. Setting the key back to 0
// lets a later RegisterSelfTests add the handler again.
void FinalizeSelfTests() {
  DevelopMenuHooks().TestCoverageReport = {};
  if (tc::RebuiltKey() != 0) OnReportCatalogueRebuilt().Remove(tc::RebuiltKey());
  tc::RebuiltKey() = 0;
  tc::Recorder().reset();
}

}  // namespace qvx
