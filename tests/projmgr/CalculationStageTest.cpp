#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/Format.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObjectManager.h"
#include "model/CalcInfo.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "project/manager/CalculationStage.h"
#include "tests/support/FakeDataLoaderServices.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ProjectFolderFiles.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/ScriptedVistarProjectManager.h"

namespace qvx {
namespace calculation_stage_test {

using test::MessageOf;
using test::TScriptedVistarProjectManager;

std::vector<std::string> NamesOf(TQvxObservableObjectList* AList) {
  std::vector<std::string> names;
  for (int i = 0; i < AList->Count(); ++i) names.push_back(AList->GetItem(i)->Name());
  return names;
}

// The staged project (see WriteStagedProject) opened on step 7 over the scripted loader.
class CalculationStageTest : public ::testing::Test {
protected:
  TCalculationStep* Step(std::int32_t AStepNr) const { return FStaged.Step(AStepNr); }
  TCalculationPhase* Phase(std::int32_t APhaseNr) const { return FStaged.Phase(APhaseNr); }

  test::StagedProjectSetting FStaged;
  TScriptedVistarProjectManager* FManager = &FStaged.Manager();
};

TEST_F(CalculationStageTest, PhasesWithResultsOrPreviewDataGetStagesAndStepsInOrder) {
  EXPECT_EQ(NamesOf(FManager->Phases()), (std::vector<std::string>{"InitialPhase", "Excavation", "Preview"}));
  EXPECT_EQ(NamesOf(FManager->Steps()), (std::vector<std::string>{"Step_1", "Step_5", "Step_6", "Step_7"}));

  TCalculationPhase* excavation = Phase(1);
  EXPECT_EQ(NamesOf(excavation->GetSteps()), (std::vector<std::string>{"Step_5", "Step_6", "Step_7"}));
  EXPECT_EQ(excavation->GetStepIndices(), (std::vector<std::int32_t>{5, 6, 7}));
  EXPECT_EQ(Step(6)->ParentPhase(), excavation);
  EXPECT_EQ(Step(6)->GetStepIndices(), std::vector<std::int32_t>{6});
  EXPECT_EQ(excavation->ClassType().GetObjectTypeName(), "Phase");
  EXPECT_EQ(Step(6)->ClassType().GetObjectTypeName(), "Step");
  // The command language's read-only view of a phase and a step.
  EXPECT_EQ(excavation->Property<TIPText>("Identification")->GetValue(), "Dig [Excavation]");
  EXPECT_EQ(excavation->Property<TIPInteger>("Number")->GetValue(), 1);
  EXPECT_EQ(excavation->Property<TIPQvxObject>("Steps")->GetValue(), excavation->GetSteps());
  EXPECT_EQ(Step(6)->Property<TIPInteger>("ID")->GetValue(), 6);
  for (const char* name : {"Steps", "Identification", "InputSettings", "Reached", "Number"})
    EXPECT_TRUE(excavation->GetIntrinsicPropertyByName(name)->ReadOnly()) << name;
  // A phase's steps are found by their identifier among the project's objects, without a name there.
  TUniqueIDRegister* identifiers = FManager->ObjectManager()->DefaultUIDRegister();
  EXPECT_EQ(identifiers->Get(excavation->GetSteps()->UniqueID()), excavation->GetSteps());
  EXPECT_EQ(excavation->GetSteps()->ObjectManager(), nullptr);

  // Preview data only: a stage without steps, its step range still listed.
  TCalculationPhase* preview = Phase(2);
  EXPECT_EQ(preview->GetSteps()->Count(), 0);
  EXPECT_EQ(preview->GetInfo(), nullptr);
  EXPECT_EQ(preview->GetReached(), nullptr);
  EXPECT_EQ(preview->GetStepIndices(), (std::vector<std::int32_t>{8, 9}));
  // Neither results nor preview data: no stage.
  EXPECT_EQ(Phase(3), nullptr);
  EXPECT_EQ(Step(10), nullptr);
}

TEST_F(CalculationStageTest, APhaseStageIsMadeOnceOnDemandAndItsStepsAreFound) {
  TPhaseData* planned = FManager->PhaseList()->GetPhaseData(3);
  EXPECT_EQ(FManager->GetCalculationPhase(planned), nullptr);
  // The phase gets results later (a calculation went on).
  planned->SetHasResults(true);
  TCalculationPhase* stage = FManager->GetCalculationPhase(planned);
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(FManager->GetCalculationPhase(planned), stage);
  EXPECT_EQ(FManager->Phases()->Count(), 4);
  EXPECT_EQ(FManager->Phases()->Last(), stage);
  ASSERT_NE(Step(10), nullptr);
  EXPECT_EQ(Step(10)->ParentPhase(), stage);
  EXPECT_EQ(FManager->Steps()->Last(), Step(10));
  // A known phase gives its stage.
  EXPECT_EQ(FManager->GetCalculationPhase(FManager->PhaseList()->GetPhaseData(1)), Phase(1));
  // A stage taken away (a command deleted it) is found no more, nor listed by its phase.
  FManager->Steps()->Remove(Step(6));
  EXPECT_EQ(Step(6), nullptr);
  EXPECT_EQ(NamesOf(Phase(1)->GetSteps()), (std::vector<std::string>{"Step_5", "Step_7"}));
  FManager->Phases()->Remove(Phase(2));
  EXPECT_EQ(Phase(2), nullptr);
}

TEST_F(CalculationStageTest, CurrentStagesFollowTheProjectAndChangingAStageMovesIt) {
  for (const std::int32_t step : {1, 5, 7}) EXPECT_EQ(GetCurrentStage(Step(step)), Step(7));
  EXPECT_EQ(GetCurrentStage(Phase(0)), Phase(1));
  EXPECT_EQ(ChangeStage(Step(5)), ceNone);
  EXPECT_EQ(FManager->StepNr(), 5);
  EXPECT_EQ(GetCurrentStage(Step(7)), Step(5));
  // A phase stage moves the project to the phase's last step.
  EXPECT_EQ(ChangeStage(Phase(0)), ceNone);
  EXPECT_EQ(FManager->StepNr(), 1);
  EXPECT_EQ(GetCurrentStage(Phase(1)), Phase(0));
  EXPECT_EQ(FManager->Calls,
            (std::vector<std::string>{"BeforeStepChange 5 1", "Reload 5 1", "StepChanged 5 1", "Update",
                                      "BeforeStepChange 1 0", "Reload 1 0", "StepChanged 1 0", "Update"}));
}

TEST_F(CalculationStageTest, ExecuteInStageComesBackToTheStageThatWasCurrent) {
  std::vector<std::string>& calls = FManager->Calls;
  const auto record = [&] { calls.push_back(Format("Proc at %d", {FManager->StepNr()})); };

  // On the current stage the procedure just runs.
  EXPECT_TRUE(ExecuteInStage(Step(7), record));
  EXPECT_EQ(calls, std::vector<std::string>{"Proc at 7"});

  calls.clear();
  EXPECT_TRUE(ExecuteInStage(Step(5), record));
  EXPECT_EQ(test::CallsOf(calls, "Reload", "Proc"),
            (std::vector<std::string>{"Reload 5 1", "Proc at 5", "Reload 7 1"}));

  // A procedure that raises: the step before is back when the exception arrives.
  calls.clear();
  std::int32_t stepWhenCaught = -1;
  try {
    ExecuteInStage(Step(1), [&] {
      record();
      throw std::runtime_error("picture failed");
    });
  } catch (const std::runtime_error&) {
    stepWhenCaught = FManager->StepNr();
  }
  EXPECT_EQ(stepWhenCaught, 7);
  EXPECT_EQ(test::CallsOf(calls, "Reload", "Proc"),
            (std::vector<std::string>{"Reload 1 0", "Proc at 1", "Reload 7 1"}));

  // A change the project refuses: the procedure does not run.
  calls.clear();
  FManager->Loader()->FailReload = true;
  EXPECT_FALSE(ExecuteInStage(Step(6), record));
  EXPECT_TRUE(test::CallsOf(calls, "Proc").empty());
  EXPECT_EQ(FManager->StepNr(), 7);
}

TEST_F(CalculationStageTest, WithoutACurrentStageExecuteInStageLeavesTheProjectWhereItIs) {
  // Step 9 of the preview phase has no stage.
  FManager->DataModel()->SetStepNr(9);
  bool ran = false;
  EXPECT_FALSE(ExecuteInStage(Step(5), [&] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_EQ(FManager->StepNr(), 9);
}

TEST_F(CalculationStageTest, InfoNamesInputSettingsAndAStepsValuesAreMadeOnce) {
  TCalculationStep* step = Step(5);
  TQvxObject* info = step->GetSubObjectByIdentifier("Info");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info, step->GetIntrinsicPropertyByName("InputSettings"));
  TCalcInfo* calcInfo = step->GetInfo();
  ASSERT_NE(calcInfo, nullptr);
  EXPECT_EQ(calcInfo->Name(), "InputSettings_5");
  EXPECT_EQ(static_cast<TIPQvxObject*>(info)->GetValue(), calcInfo);
  ASSERT_NE(step->GetReached(), nullptr);
  EXPECT_EQ(step->GetReached()->ParentStep(), step);
  // Asked once: later requests keep the objects callers hold.
  const std::size_t loads = FStaged.Fakes().Script.CallsOf("Result3D.Load").size();
  EXPECT_EQ(step->GetInfo(), calcInfo);
  EXPECT_EQ(FStaged.Fakes().Script.CallsOf("Result3D.Load").size(), loads);
  // A phase answers with its last step's values.
  EXPECT_EQ(Phase(1)->GetReached(), Step(7)->GetReached());
  EXPECT_EQ(Phase(1)->GetSubObjectByIdentifier("Info"), Phase(1)->GetIntrinsicPropertyByName("InputSettings"));
}

TEST(CalculationStageOperationsTest, AStageThatCannotBeQueriedIsRefusedByName) {
  TUniqueIDRegister ids;
  TQvxObjectManager objects(&ids);
  QvxPtr<TCalculationStage> stage = TCalculationStage::Create(&objects);
  EXPECT_EQ(MessageOf([&] { ChangeStage(stage.get()); }),
            R"(Cannot call ChangeStage on object of type "TCalculationStage".)");
  EXPECT_EQ(MessageOf([&] { GetCurrentStage(stage.get()); }),
            R"(Cannot call GetCurrentStage on object of type "TCalculationStage".)");
  EXPECT_EQ(MessageOf([&] { ExecuteInStage(stage.get(), [] {}); }),
            R"(Cannot call GetCurrentStage on object of type "TCalculationStage".)");
  // A step stage outside a viewer's project manager cannot tell the current stage.
  QvxPtr<TCalculationStep> step = TCalculationStep::Create(&objects, static_cast<TProjectManager*>(nullptr),
                                                           static_cast<TCalculationPhase*>(nullptr), 3);
  EXPECT_EQ(MessageOf([&] { GetCurrentStage(step.get()); }), "Invalid class typecast");
  EXPECT_EQ(step->GetInfo(), nullptr);
}

}  // namespace calculation_stage_test
}  // namespace qvx
