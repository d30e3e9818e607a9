// Which report items of the catalogue the program's self tests exercised on
// which kinds of project, and the report of the combinations still missing:
// "............. Model ..." then, for every soil item offered for the model
// view, its description, its missing (call type, project type) pairs as
// "***<tab>call<tab>project" lines and its recorded tests; then the same for
// the cross sections, with the cross-section kind in each line.
//
// RegisterSelfTests() makes the process-wide recorder and offers its report
// through the developer menu's "Result used in unittests"; it also registers
// the tetrahedron's cuts, the distance measurement suites and the report items'
// values on the self tests' project (which records what it exercised) under "Test".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "runtime/Object.h"
#include "selftest/SelfTestFramework.h"

namespace qvx {

class TProjectManager;
class TReportInformation;
class TReportInfoManager_Abstract;

enum class TTestType : std::uint8_t { ttModel, ttCrossSection };

struct TTestData {
  TTestType TestType = TTestType::ttModel;
  std::string ModelName;
  std::int32_t StepNr = 0;
  TCallType CallType = TCallType::cltUndefined;
  TAnalysisType AnalysisType = TAnalysisType::atUndefined;
  TProjectType ProjectType = TProjectType::ptUndefined;
  TCrossSectionType CrossSectionType = TCrossSectionType::cstNone;

  // Tab-separated, with a leading tab: call type, project type, model and step (a cross section's kind first).
  std::string ToString() const;
};

class TTestCoverage : public TObject {
public:
  // Sized to the catalogue's items (none without a catalogue).
  explicit TTestCoverage(const TReportInfoManager_Abstract* ACatalogue);
  std::string ClassName() const override { return "TTestCoverage"; }

  // ERangeError for an item the catalogue does not hold.
  void AddModelTest(const TReportInformation& AItem, const TProjectManager& AProject);
  void AddCrossSectionTest(const TReportInformation& AItem, const TProjectManager& AProject,
                           TCrossSectionType ACrossSectionType);
  // The same with the project's facts given.
  void AddTest(const TReportInformation& AItem, const TTestData& ATest);

  // The report, each line ended by CR LF.
  std::string ToString() const override;

private:
  const TReportInfoManager_Abstract* FCatalogue = nullptr;  // not owned
  std::vector<std::vector<TTestData>> FModelTest;
};

// The process-wide recorder (null until RegisterSelfTests). A rebuilt report catalogue (the start builds it
// again once the language is chosen) gets a recorder of its own, sized to its items.
TTestCoverage* TestCoverage();

// The project the suites that exercise report items work on: the main window's active project. Without one
// (the default) those suites record nothing.
using TSelfTestProject = std::function<TProjectManager*()>;
void SetSelfTestProject(TSelfTestProject AProject);
TProjectManager* SelfTestProject();

// "Test/TTestReportItemValues", registered by RegisterSelfTests: on the self tests' project, every report
// item of the model view offered for the project's call type and project type whose leading contour type
// has a value at the first node of the first soil element is recorded as a model test of that project.
//
// Its cross-section test cuts the project's mesh through the middle of its bounds with each kind of cross
// section the project's dimension offers (a 2D project: the 2D line; a 3D project: horizontal, vertical,
// free plane and 3D line) and records, as a cross-section test of that kind, every report item offered for
// the kind, the call type and the project type whose leading contour type gives a value at a cut point or is
// hidden by the cut's result filter on an element the cut meets (whose points then have none).
class TTestReportItemValues : public TSelfTestCase {
public:
  void TestModelValues();
  void TestCrossSectionValues();
};
// Makes the recorder for the installed catalogue and offers its report to the developer menu, then
// registers "Test/TTestTetraCS" and "Test/TestTMeasurementInfo"; the finalisation takes the recorder and
// the report back.
void RegisterSelfTests();
void FinalizeSelfTests();

}  // namespace qvx
