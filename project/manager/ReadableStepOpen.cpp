#include "project/manager/ReadableStepOpen.h"

#include <algorithm>
#include <vector>

#include "core/Translate.h"
#include "loaders/resultfiles/DataLoader.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/MshGeometry.h"
#include "platform/os/Prompts.h"
#include "project/manager/PhaseDataListOperations.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Format.h"

namespace qvx {

namespace readable_step_open {

// Every existing step of the project but AFailed: those before it, the last first, then those after it.
std::vector<std::int32_t> OtherSteps(TVistarProjectManager& AProject, std::int32_t AFailed) {
  std::vector<std::int32_t> before, after;
  if (AProject.PhaseList())
    if (const std::unique_ptr<TObjectList<TStep>> steps =
            TPhaseDataListOperations(AProject.PhaseList())
                .CreateExistingStepsList(AProject.IsNDMEnabled(), AProject.DBFacade(), AProject.ProjectDir(),
                                         ssAllExistingInPhase))
      for (std::int32_t i = 0; i < steps->Count(); ++i) {
        const std::int32_t step = steps->Items(i)->StepNr().FValue;
        if (step != AFailed && step >= 0) (step < AFailed ? before : after).push_back(step);
      }
  std::sort(before.rbegin(), before.rend());
  std::sort(after.begin(), after.end());
  before.insert(before.end(), after.begin(), after.end());
  before.erase(std::unique(before.begin(), before.end()), before.end());
  return before;
}

}  // namespace readable_step_open

std::string TReadableStepOpen::FallbackText() const {
  if (!Project || FailedStep < 0) return {};
  return Format(TranslateText("Step %d could not be read; the project is shown at step %d."),
                {FailedStep, Project->StepNr()});
}

TReadableStepOpen OpenAtReadableStep(const std::function<std::unique_ptr<TVistarProjectManager>(TCallType)>& AMake,
                                     TCallType ACallType, std::int32_t AStepOrPhase) {
  TReadableStepOpen result;
  std::unique_ptr<TVistarProjectManager> project = AMake(ACallType);
  if (project->InitializeProject(AStepOrPhase)) {
    result.Project = std::move(project);
    return result;
  }
  result.Problems = project->DataLoader() ? project->DataLoader()->LoadProblems() : std::string();
  const TCallType shown = project->DataModel() ? project->DataModel()->CallType() : TCallType::cltUndefined;
  const std::vector<std::int32_t> candidates = shown == TCallType::cltCalculationResults
                                                   ? readable_step_open::OtherSteps(*project, project->StepNr())
                                                   : std::vector<std::int32_t>{};
  if (candidates.empty()) {
    result.FirstAttempt = std::move(project);
    return result;
  }
  const std::int32_t failed = project->StepNr();
  // One project at a time: the failed one is freed before a retry is made.
  project.reset();
  // The retries say nothing: the first failure has told what is damaged.
  const std::shared_ptr<IPromptService> prompts = SetPromptService(std::make_shared<THeadlessPromptService>(false));
  struct TRestore {
    std::shared_ptr<IPromptService> Prompts;
    ~TRestore() { SetPromptService(Prompts); }
  } restore{prompts};
  for (const std::int32_t step : candidates) {
    result.FirstAttempt.reset();
    std::unique_ptr<TVistarProjectManager> retry = AMake(TCallType::cltCalculationResults);
    retry->SetShowsStepAsked(true);
    if (retry->InitializeProject(step)) {
      // The step selector marks the step that failed; choosing it again says so without loading it.
      retry->NoteUnreadableStep(failed, result.Problems);
      result.Project = std::move(retry);
      result.FailedStep = failed;
      return result;
    }
    const std::string again = retry->DataLoader() ? retry->DataLoader()->LoadProblems() : std::string();
    // The last failed retry stands for the project that failed: its loader holds the problems to tell.
    result.FirstAttempt = std::move(retry);
    if (again == result.Problems) break;
  }
  return result;
}

}  // namespace qvx
