// Opening a project of calculated results at a step that can be read: when the
// step the open chose (the last step of the last phase with results, or the
// step asked for) cannot be loaded, the project opens on the nearest step that
// can be, the steps before it first (the last first), then those after it. The
// main window, the headless open and the scripting server's open all take this
// road, so that a project whose last step is cut short opens on every route at
// the same step and tells which step is damaged.
//
//   TReadableStepOpen opened = OpenAtReadableStep(make, -1);
//   if (opened.Project && opened.FailedStep >= 0) say(opened.FallbackText());
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TVistarProjectManager;

struct TReadableStepOpen {
  // The loaded project; null when no step could be shown (or the first load failed for another reason than a step
  // of results, or no other step exists: then FirstAttempt is the project that failed).
  std::unique_ptr<TVistarProjectManager> Project;
  // The project of the failed first load when no other step was tried, else the last retry that failed (when none
  // succeeded); its loader holds the problems.
  std::unique_ptr<TVistarProjectManager> FirstAttempt;
  // The step that could not be read (-1 when the first load succeeded or failed before a step of results).
  std::int32_t FailedStep = -1;
  // The problems of the first load, as its loader gave them.
  std::string Problems;
  // "Step <failed> could not be read; the project is shown at step <shown>." (empty without a fallback).
  std::string FallbackText() const;
};

// AMake makes a new project manager of the call type given (not yet initialised); AStepOrPhase as
// TVistarProjectManager::InitializeProject takes it. The retries are made silently (the first failure has said what
// is damaged) with the call type of calculated results; a retry that fails with the same problems as the first
// load shows that the step was not at fault, and ends them. A project opened on another step keeps the failed step
// as unreadable, with the first load's problems, so that choosing it again says so without loading it.
TReadableStepOpen OpenAtReadableStep(const std::function<std::unique_ptr<TVistarProjectManager>(TCallType)>& AMake,
                                     TCallType ACallType, std::int32_t AStepOrPhase);

}  // namespace qvx
