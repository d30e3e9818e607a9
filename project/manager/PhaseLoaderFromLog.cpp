/*
 * Builds a list entry for the phase still being calculated, taking its description from the
 * project information and its step range from the kernel log.
 */
#include "project/manager/PhaseLoaderFromLog.h"

#include <memory>

#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "project/CaseInsensitiveFiles.h"
#include "project/VistarProjectInformation.h"
#include "loaders/resultfiles/ProjectDir.h"

namespace qvx {

bool TPhaseLoader_FromLog::DoPopulatePhases(TPhaseDataList& APhaseDataList) {
  if (!FProjectDir) return false;
  const std::string logFileName = FProjectDir->LOG();
  if (!FileExistsIgnoringCase(logFileName)) return false;
  TKernelLogFile log(logFileName, FSleeper);

  std::unique_ptr<TPhaseData> phase;
  {
    TVistarProjectInformation information;
    if (LoadProjectInformationFile(FProjectDir->VPI(), information)) {
      const int count = information.PhaseList().Count();
      for (int i = 0; i < count; ++i) {
        // Asked per entry: the kernel may start writing the file while the list is walked.
        if (FProjectDir->PreviewIntermediateResultsPhaseID() != information.PhaseList().GetPhase(i).PhaseNr()) continue;
        phase = TPhaseLoader_FileBased::CreatePhaseDataFromVPI(FProjectDir, information, i);
        break;
      }
    }
  }
  if (!phase) return false;

  // These values replace those read from the project information. The last step must be set before
  // the results test, which uses it: a log with 7 steps gives 1 to 7 and checks the file of step
  // 7.
  phase->SetFirstStepNr(1);
  phase->SetLastStepNr(log.GetStepsCount());
  phase->SetHasResults(FileExistsIgnoringCase(FProjectDir->GetXXX(phase->LastStepNr())));
  // Its start phase is not added here, so keeping the number could make BuildParentReferences
  // throw.
  phase->Parameters().StartPhaseNr = -1;
  APhaseDataList.Add(phase.release());
  return true;
}

}  // namespace qvx
