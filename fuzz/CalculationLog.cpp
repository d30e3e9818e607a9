// Calculation logs (INI text the calculation kernel writes): opened, refreshed,
// asked about their steps, changed and saved, then opened again. What a save
// writes must read back the same (the general section's values and its error
// parameters); the waits between tries of a save take no time here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "fuzz/support/FuzzSupport.h"
#include "project/manager/KernelLogFile.h"
#include "project/manager/ProjMgrInit.h"

namespace calculation_log_fuzz {

using namespace qvx;

void NoWait(std::int32_t) {}

// Asks about the list's last step and the one after it, and saves the last.
void AskAboutSteps(TKernelLogFile& ALog) {
  const std::int32_t count = ALog.StepListCount();
  for (const std::int32_t step : {count - 1, count}) {
    try {
      ALog.RefreshStep(step);
      ALog.SetStepLeadNr(step, ALog.GetStepLeadNr(step) + 1);
      if (step == count - 1) ALog.SaveStep(step);
    } catch (const Exception&) {
      // A step outside the list (-1 for an empty one): the list's index error.
    }
  }
}

}  // namespace calculation_log_fuzz

QVX_FUZZ_TARGET(CalculationLog, AData, ASize) {
  using namespace qvx;
  using namespace calculation_log_fuzz;
  fuzz::InitializeOnce([] { initializeProjMgr(); });
  const std::string file = fuzz::WriteTemporaryFile("data.log", AData, ASize);

  TKernelLogFile log(file, NoWait);
  AskAboutSteps(log);
  log.AddErrorParam(log.GetErrorParam(0) + " |\"");
  log.SetCalcMode(log.CalcMode());
  log.General().SetCalcType(TKernelLogFile::CalcTypeToStr(TKernelLogFile::StrToCalcType(log.General().CalcType())));
  if (!log.SaveGeneral()) __builtin_trap();  // the file can always be replaced here

  // What was saved reads back the same.
  TKernelLogFile again(file, NoWait);
  const TGeneralLogSection& saved = log.General();
  const TGeneralLogSection& read = again.General();
  if (read.ErrorParams() != saved.ErrorParams() || read.Version() != saved.Version() ||
      read.ErrorCode() != saved.ErrorCode() || read.StepsCount() != saved.StepsCount() ||
      read.ErrorMsg() != saved.ErrorMsg() || read.CalcMode() != saved.CalcMode() || read.CalcType() != saved.CalcType())
    __builtin_trap();

  again.RemoveAllSteps();
  return 0;
}
