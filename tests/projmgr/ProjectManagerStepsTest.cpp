/*
 * Drives a test project manager against small project folders written to a temporary directory,
 * and checks what it says about calculation steps: their names and texts, their times, and which
 * step or phase it goes to. Phases written to the project-information file reach the manager's
 * list only when a test calls ReadPhases, so step lookups made before that find nothing. Step
 * times come from step files on disk or, on the database route, from phase results that a loader
 * fills in. For step changes the test manager records each step and phase pair it is asked to go
 * to and gives back an answer set by the test.
 */
#include <gtest/gtest.h>

#include <bit>

#include <filesystem>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/NumberFormat.h"
#include "runtime/Exceptions.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/PhaseLoader.h"
#include "tests/support/ProjectManagerFixtures.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace project_manager_steps_test {

using test::ScopedTempFolder;
using test::TProjectFolder;
using test::TTestProjectManager;
using test::TVPIPhaseSpec;
using TChange = std::pair<std::int32_t, std::int32_t>;

// The phases of the project-information file, read into the manager's list.
void ReadPhases(TTestProjectManager& AManager) {
  // Emptying the list first means that what a test sees afterwards comes from the file as it is
  // now, not from an earlier read.
  AManager.PhaseList()->Clear();
  // A failed ASSERT_TRUE returns from this helper only. The calling test is marked as failed but
  // runs on with whatever phases the list then holds.
  ASSERT_TRUE(TPhaseLoader_FileBased::LoadVPIPhases(AManager.ProjectDir(), AManager.ProjectDir()->VPI(),
                                                    *AManager.PhaseList()));
}

// --- Texts ------------------------------------------------------------------------------------------------

TEST(ProjectManagerStepsTest, StepNameAndDescriptionsFollowTheCallType) {
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  // A phase is given as number, parent number, description, first step and last step. Excavation
  // is therefore phase 2, a child of phase 0, with steps 2 to 15, and -1 gives the initial phase
  // no parent.
  project.WriteVPI({{0, -1, "Initial", 1, 1}, {2, 0, "Excavation", 2, 15}});
  struct Case {
    TCallType CallType;
    std::int32_t Step;
    std::int32_t Phase;
    const char* StepName;
    const char* Description;
    bool WithFileListText;
    const char* CallTypeName;
  };
  // Names have at least three digits: step 7 gives 007, while 1234 stays as it is. The two
  // previews have step -1 and show the phase number instead, 002, but for calculation results step
  // -1 gives XXX. Phase 9 is not in the project, so its description is empty although the step
  // name is still given.
  const Case cases[] = {
      {TCallType::cltGeneratedMesh, 15, 2, "0", "", false, "Generated mesh"},
      {TCallType::cltMeshPointSelection, 15, 2, "0", "", false, "Select nodes and stress points"},
      {TCallType::cltWaterPreview, -1, 2, "002", "Excavation", false, "Water preview"},
      {TCallType::cltPreview, -1, 2, "002", "Excavation", false, "Staged construction preview"},
      {TCallType::cltCalculationResults, 15, 2, "015", "Excavation (2/15)", true, "Calculation results"},
      {TCallType::cltCalculationResults, 7, 0, "007", "Initial (0/7)", true, "Calculation results"},
      {TCallType::cltCalculationResults, 1234, 9, "1234", "", true, "Calculation results"},
      {TCallType::cltCalculationResults, -1, 2, "XXX", "Excavation (2/-1)", true, "Calculation results"},
      {TCallType::cltCurveResults, 15, 2, "015", "", false, "Results for curves"},
      {TCallType::cltProjectFile, 15, 2, "015", "", true, ""},
      {TCallType::cltPreviewIntermediateResults, 15, 2, "015", "Excavation (2/15)", true,
       "Preview intermediate results"},
  };
  for (const Case& c : cases) {
    // The row number is the distance from the start of the table, which works only because c is a
    // reference into it. A loop over copies would give a meaningless number in the failure
    // messages.
    const int row = static_cast<int>(&c - cases);
    TTestProjectManager manager(project.ProjectFile(), c.CallType);
    ReadPhases(manager);
    // MoveTo takes the step first and the phase second, the same order as the recorded step
    // changes further down.
    manager.MoveTo(c.Step, c.Phase);
    EXPECT_EQ(manager.StepName(), c.StepName) << row;
    EXPECT_EQ(manager.GetPhaseStepDescription(), c.Description) << row;
    EXPECT_EQ(manager.CallTypeName(), c.CallTypeName) << row;
    // The recent-files entry names a project file that exists: the home folder's, else the one beside the data
    // folder (not "dam.q3dat/dam.q3d").
    std::string home = manager.ProjectDir()->HomeProjectDir();
    // The slash is added only where the folder name lacks one, because a doubled slash would make
    // the text comparison below fail.
    if (home.back() != '/') home += '/';
    std::string file = home + manager.HomeProjectName() + ".q3d";
    if (!std::filesystem::exists(file)) file = project.ProjectFile();
    const std::string fileListText = c.WithFileListText ? file + " (step " + std::string(c.StepName) + ")" : "";
    EXPECT_EQ(manager.FileListText(), fileListText) << row;
  }

  // Without a data model.
  TTestProjectManager bare(project.ProjectFile(), TCallType::cltCalculationResults, nullptr, false);
  // Having no data model gives the same XXX as a negative step number, while the other texts
  // simply stay empty.
  EXPECT_EQ(bare.StepName(), "XXX");
  EXPECT_EQ(bare.GetPhaseStepDescription(), "");
  EXPECT_EQ(bare.FileListText(), "");
  EXPECT_EQ(bare.CallTypeName(), "");
  EXPECT_EQ(bare.AnalysisTypeName(), "");
}

// --- Step times ---------------------------------------------------------------------------------------------

TEST(ProjectManagerStepsTest, StaticAndDynamicStepTimesComeFromTheStepFile) {
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  project.WriteVPI({{0, -1, "Initial", 1, 3}});
  const auto values = test::StepTimeValues;
  // The arguments pick out which value is read. Under the PLAS header a first argument of 1.0
  // yields the time 12.5, and 0.0 yields no time at all. Under DYNA the third argument, 0.35, is
  // the time even though the first is 0.0. The 99.0 in the static sets would show up if the
  // dynamic value were taken by mistake.
  const std::vector<double> loaded = values(1.0, 12.5, 99.0), unloaded = values(0.0, 12.5, 99.0),
                            dynamic = values(0.0, 12.5, 0.35);
  test::WriteStepFileWithTimes(project, 1, "VERSION9.10 PLAS", &loaded);
  test::WriteStepFileWithTimes(project, 2, "VERSION9.10 PLAS", &unloaded);
  test::WriteStepFileWithTimes(project, 3, "VERSION9.10 DYNA", &dynamic);
  TTestProjectManager manager(project.ProjectFile(), TCallType::cltCalculationResults);
  const TGenInfo& info = *manager.DataModel()->GenInfo();
  const std::string timeUnit = info.QuantityTypeToString(TQuantityType_DataModel::qtdmTime);
  // The expected times pass through the project's own unit conversion, so the comparisons hold
  // whatever presentation units are in use. Static and dynamic times are separate quantities and
  // are converted as such.
  const double time = info.GetPresentationValueFromStorage(12.5, TQuantityType_DataModel::qtdmTime);
  const double dynamicTime = info.GetPresentationValueFromStorage(0.35, TQuantityType_DataModel::qtdmDynamicTime);

  EXPECT_EQ(manager.GetStepTime(1), time);
  EXPECT_FALSE(manager.IsStepDynamic(1));
  EXPECT_EQ(manager.GetFormattedStepTime(1), "(Time " + FloatToFormattedText(time, 4) + " " + timeUnit + ")");
  // In a caller's format the first %s receives the number with its formatting and the second the
  // unit.
  EXPECT_EQ(manager.GetFormattedStepTime(1, "%s|%s"), FloatToFormattedText(time, 4) + "|" + timeUnit);

  // NaN means that the step has no time. It has to be tested with isnan, since NaN compares
  // unequal even to itself. The formatted text is then empty, without brackets or unit.
  EXPECT_TRUE(std::isnan(manager.GetStepTime(2)));
  EXPECT_EQ(manager.GetFormattedStepTime(2), "");

  EXPECT_EQ(manager.GetStepTime(3), dynamicTime);
  EXPECT_TRUE(manager.IsStepDynamic(3));
  EXPECT_EQ(manager.GetFormattedStepTime(3), "(Time " + FloatToFormattedText(dynamicTime, 4) + " s)");

  // A missing step file is no failure: no time.
  EXPECT_TRUE(std::isnan(manager.GetStepTime(4)));
  EXPECT_FALSE(manager.IsStepDynamic(4));

  // The answers stay cached for the life of the project.
  test::WriteStepFileWithTimes(project, 2, "VERSION9.10 PLAS", &loaded);
  // By now step 2 has a file with a time and step 4 has a file at all, yet both go on answering
  // NaN. The absence of a time is cached just as a real time would be, so a step file written
  // later is not noticed by this manager.
  test::WriteStepFileWithTimes(project, 4, "VERSION9.10 PLAS", &loaded);
  EXPECT_TRUE(std::isnan(manager.GetStepTime(2)));
  EXPECT_TRUE(std::isnan(manager.GetStepTime(4)));
}

TEST(ProjectManagerStepsTest, AMissingOrShortTimeBlockFailsNamingFileAndBlockAndIsNotCached) {
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  TTestProjectManager manager(project.ProjectFile(), TCallType::cltCalculationResults);
  // Ten values end before value 16, which is where the static time stands according to the message
  // checked in the next test. Seventeen values do include that one, but under the DYNA header they
  // are still too few.
  const std::vector<double> shortStatic(10, 1.0), shortDynamic(17, 1.0), good = test::StepTimeValues(1, 4, 0);
  struct Case {
    const char* Header;
    const std::vector<double>* Values;
  };
  // The null pointer stands for a step file written without the time block, the other two rows for
  // a block that is too short.
  const Case cases[] = {{"VERSION9.10 PLAS", nullptr}, {"VERSION9.10 PLAS", &shortStatic}, {"DYNA", &shortDynamic}};
  for (const Case& c : cases) {
    // Each row overwrites the file of the same step 5 and asks the same manager again. This works
    // only while a failure leaves nothing in the cache, otherwise later rows would not read their
    // own file.
    const std::string file = test::WriteStepFileWithTimes(project, 5, c.Header, c.Values);
    try {
      manager.GetStepTime(5);
      // ADD_FAILURE records the problem and lets the loop go on, so one row without an error does
      // not hide the result of the others.
      ADD_FAILURE() << "no error for " << (c.Values ? c.Values->size() : 0) << " values";
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message().find(file), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find("MULTIPN"), std::string::npos) << e.Message();
    }
  }
  // After three failures the same step answers 4.0 as soon as its file is good. An unreadable
  // block is thus tried again, unlike an absent step file, whose NaN is kept.
  test::WriteStepFileWithTimes(project, 5, "VERSION9.10 PLAS", &good);
  EXPECT_EQ(manager.GetStepTime(5),
            manager.DataModel()->GenInfo()->GetPresentationValueFromStorage(4.0, TQuantityType_DataModel::qtdmTime));
}

// A step time no calculation writes (an infinity, a NaN with a payload) is no time of the step: the step is
// unreadable, said naming its file and block, as its load would refuse it.
TEST(ProjectManagerStepsTest, AStepTimeNoCalculationWritesMakesTheStepUnreadable) {
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  project.WriteVPI({{0, -1, "Initial", 1, 2}});
  TTestProjectManager manager(project.ProjectFile(), TCallType::cltCalculationResults);
  const struct {
    std::int32_t Step;
    // The time is held as raw bits because an ordinary floating-point literal cannot express a NaN
    // with a chosen payload. bit_cast carries the bits over unchanged.
    std::uint64_t Time;
  } cases[] = {{1, 0x7FF0000000000000ull}, {2, 0x7FF8000000000077ull}};
  for (const auto& c : cases) {
    std::vector<double> values = test::StepTimeValues(1.0, std::bit_cast<double>(c.Time), 0.0);
    const std::string file = test::WriteStepFileWithTimes(project, c.Step, "VERSION9.10 PLAS", &values);
    // StepProblem returns the failure as text instead of throwing, so no catch is needed here.
    const std::string problem = manager.StepProblem(c.Step);
    EXPECT_NE(problem.find(file), std::string::npos) << problem;
    EXPECT_NE(problem.find("Block \"MULTIPNR\": value 16 of 26 is neither a finite number"), std::string::npos)
        << problem;
  }
}

TEST(ProjectManagerStepsTest, OnTheDatabaseRouteStepTimesComeFromThePhaseResults) {
  ScopedTempFolder folder;
  test::ScopedToggles toggles;
  test::ScopedPrompts prompts;
  TProjectFolder project(folder.Folder(), "dam");
  TVPIPhaseSpec quake{1, 0, "Quake", 3, 4};
  // A CalcType of 4 makes the phase dynamic, so steps 3 and 4 are dynamic and steps 1 and 2 of the
  // initial phase are not.
  quake.CalcType = 4;
  project.WriteVPI({{0, -1, "Initial", 1, 2}, quake});
  // Only the last step of each phase gets a file. Step 3 lies within the Quake phase but has no
  // result, which the last check of the test relies on.
  for (const int step : {2, 4}) project.WriteStepFile(step);
  // An empty database file is enough, but it must be there before a manager is made: with
  // ENABLE_NDM set, creation throws when the file does not exist.
  project.WriteDataFile(".db", "");
  toggles.CreateToggleFile("ENABLE_NDM");
  for (const TCallType callType : {TCallType::cltCalculationResults, TCallType::cltCurveResults}) {
    TTestProjectManager manager(project.ProjectFile(), callType);
    ReadPhases(manager);
    // The step files stand for the database's steps here: every step result gets its times.
    class TTimesLoader : public TDataLoader {
    public:
      using TDataLoader::TDataLoader;
      std::string ClassName() const override { return "TTimesLoader"; }

    protected:
      bool DoLoad(std::int32_t, std::int32_t) override { return true; }
      bool DoLoadPhaseResults(TPhaseResults& APhaseResults) override {
        for (int i = 0; i < APhaseResults.Steps().Count(); ++i) {
          TStepResult* step = APhaseResults.GetStepResults(APhaseResults.Steps().Items(i));
          step->Reached()->SetSumMTime(10.0 * step->StepNr());
          // Both times are set on every step, so the choice between them is left to the manager.
          // Step 2 must answer 20.0 and not 1.0, step 4 must answer 2.0 and not 40.0.
          step->Reached()->SetSumMDynTime(0.5 * step->StepNr());
        }
        return true;
      }
    };
    // The loader is built from the manager's own data model and project directory, so it can be
    // put in place only after the manager exists. The manager owns it from then on.
    manager.SetDataLoader(std::make_unique<TTimesLoader>(manager.DataModel(), manager.ProjectDir(), nullptr, false));
    // For curve results the answer is NaN although the loader would give step 2 a time.
    if (callType == TCallType::cltCurveResults) {
      EXPECT_TRUE(std::isnan(manager.GetStepTime(2)));
      continue;
    }
    const TGenInfo& info = *manager.DataModel()->GenInfo();
    EXPECT_EQ(manager.GetStepTime(2), info.GetPresentationValueFromStorage(20.0, TQuantityType_DataModel::qtdmTime));
    EXPECT_FALSE(manager.IsStepDynamic(2));
    EXPECT_EQ(manager.GetStepTime(4),
              info.GetPresentationValueFromStorage(2.0, TQuantityType_DataModel::qtdmDynamicTime));
    EXPECT_TRUE(manager.IsStepDynamic(4));
    EXPECT_TRUE(std::isnan(manager.GetStepTime(3)));  // no result for the step
  }
}

// --- Changing steps and phases -----------------------------------------------------------------------------

class StepChangeTest : public ::testing::Test {
protected:
  // The gaps are deliberate. Step 3 belongs to both Dig (3 to 5) and Alternative (3 to 3), step 4
  // lies within Dig but has no file, and only phase 1 gets a phase file, which a preview needs.
  void SetUp() override {
    TVPIPhaseSpec second{1, 0, "Dig", 3, 5};
    FProject.WriteVPI({{0, -1, "Initial", 1, 2}, second, {2, 0, "Alternative", 3, 3}});
    for (const int step : {1, 2, 3, 5}) FProject.WriteStepFile(step);
    FProject.WritePhaseFile(1);
  }

  // The folder must be declared before the project: members are built in this order, and the
  // project takes its path from the folder.
  ScopedTempFolder FFolder;
  TProjectFolder FProject{FFolder.Folder(), "dam"};
};

TEST_F(StepChangeTest, SetStepNrChangesToEveryExistingStepOfThatNumber) {
  TTestProjectManager manager(FProject.ProjectFile(), TCallType::cltCalculationResults);
  EXPECT_EQ(manager.SetStepNr(1), ceStepNotFound);  // no phases yet
  ReadPhases(manager);
  // The 5 is the last step of Dig, which is in the middle of the list. The last phase listed ends
  // at step 3.
  EXPECT_EQ(manager.GetMaxStepNr(), 5);

  EXPECT_EQ(manager.SetStepNr(2), ceNone);
  EXPECT_EQ(manager.StepChanges(), (std::vector<TChange>{{2, 0}}));
  EXPECT_EQ(manager.StepNr(), 2);
  // Step 3 exists in two phases: both are passed, the last answer counts.
  manager.ClearStepChanges();
  // An error answer also shows that the first phase's failure does not stop the second from being
  // tried.
  manager.StepChangeAnswer = ceDataModelError;
  EXPECT_EQ(manager.SetStepNr(3), ceDataModelError);
  EXPECT_EQ(manager.StepChanges(), (std::vector<TChange>{{3, 1}, {3, 2}}));
  // Step 4 has no step file yet.
  manager.ClearStepChanges();
  EXPECT_EQ(manager.SetStepNr(4), ceStepNotFound);
  EXPECT_TRUE(manager.StepChanges().empty());

  // The cached list keeps the steps of the moment it was made.
  manager.StepChangeAnswer = ceNone;
  manager.EnableCachedStepList();
  FProject.WriteStepFile(4);
  EXPECT_EQ(manager.SetStepNr(4), ceStepNotFound);
  manager.DisableCachedStepList();
  // The phases are not read again here. Without the cached list the step files are looked up at
  // the time of the call, so the new file for step 4 counts at once.
  EXPECT_EQ(manager.SetStepNr(4), ceNone);
  EXPECT_EQ(manager.StepChanges(), (std::vector<TChange>{{4, 1}}));
}

TEST_F(StepChangeTest, SetPhaseNrGoesToThePhasesLastStep) {
  TTestProjectManager manager(FProject.ProjectFile(), TCallType::cltCalculationResults);
  ReadPhases(manager);
  manager.MoveTo(2, 0);
  // Phase 0 is already the current one, so the call succeeds without asking for a step change.
  EXPECT_EQ(manager.SetPhaseNr(0), ceNone);
  EXPECT_TRUE(manager.StepChanges().empty());
  EXPECT_EQ(manager.SetPhaseNr(1), ceNone);
  EXPECT_EQ(manager.StepChanges(), (std::vector<TChange>{{5, 1}}));

  // A preview needs the phase's preview data.
  TTestProjectManager preview(FProject.ProjectFile(), TCallType::cltPreview);
  ReadPhases(preview);
  preview.MoveTo(-1, 0);
  // Phase 2 is in the list but has no phase file, and phase 8 is not in the list at all. Both give
  // the same answer.
  EXPECT_EQ(preview.SetPhaseNr(2), ceStepNotFound);
  EXPECT_EQ(preview.SetPhaseNr(8), ceStepNotFound);
  EXPECT_EQ(preview.SetPhaseNr(1), ceNone);
  // A preview also passes on the phase's last step, although it was itself placed at step -1.
  EXPECT_EQ(preview.StepChanges(), (std::vector<TChange>{{5, 1}}));
}

TEST(ProjectManagerStepsTest, MaxStepOfAnEmptyPhaseListIsZero) {
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  TTestProjectManager manager(project.ProjectFile(), TCallType::cltCalculationResults);
  EXPECT_EQ(manager.GetMaxStepNr(), 0);
  manager.EnableCachedStepList();
  // Without phases there is nothing to cache, so asking for the cached list leaves the manager
  // without one.
  EXPECT_FALSE(manager.HasCachedStepList());
}

}  // namespace project_manager_steps_test
}  // namespace qvx
