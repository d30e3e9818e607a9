// The phase loader of a preview of intermediate results: while the kernel is
// still calculating a phase, the phase list holds only that phase, with the
// step range the calculation log names at this moment. Every call reads the
// log and the project information again, so the list follows the kernel.
#pragma once

#include <string>

#include "project/manager/KernelLogFile.h"
#include "project/manager/PhaseLoader.h"

namespace qvx {

class TProjectDir;

class TPhaseLoader_FromLog : public TPhaseLoader_Abstract {
public:
  // The directory is not owned. The sleeper paces the retries of opening the
  // log (an empty one sleeps for real).
  explicit TPhaseLoader_FromLog(TProjectDir* AProjectDir, TKernelLogSleeper ASleeper = {})
      : FProjectDir(AProjectDir), FSleeper(std::move(ASleeper)) {}
  std::string ClassName() const override { return "TPhaseLoader_FromLog"; }

  TProjectDir* ProjectDir() const { return FProjectDir; }

protected:
  // Appends the phase whose intermediate results are on disk (the phase of the
  // project information whose number the directory names), with steps 1 to the
  // log's step count, results when the last step's file exists, and no start
  // phase. False, appending nothing, without the log, without a readable
  // project information or without such a phase. A log that exists but stays
  // unreadable raises the log's error.
  bool DoPopulatePhases(TPhaseDataList& APhaseDataList) override;

private:
  TProjectDir* FProjectDir = nullptr;  // not owned
  TKernelLogSleeper FSleeper;
};

}  // namespace qvx
