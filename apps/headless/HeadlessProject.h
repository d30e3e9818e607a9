// Opening a project without windows: the road the viewer takes to show a
// project, as one call that the program (for a project on its command line)
// and tests and benchmarks use alike.
//
// OpenProjectHeadless makes the viewer's project manager for the project file
// with call type 10 (the project file itself: the last phase with results and
// its last step are shown), standalone, and loads it on the route asked; a
// step that cannot be read leaves it on the nearest step that can be, which
// the result, a message ("Data model status") and the description say:
//
// - the route is the hidden toggle ENABLE_NDM, which the whole program asks on
//   every use (step changes included): the call sets it for the route and
//   leaves it so, so that the project goes on loading on its route; opening
//   another project on the other route in the same process changes it for both;
// - materials come from the framework's material file of the project, or
//   from the classic material file while the toggle USE_LEGACY_MATERIALS is
//   on (the call leaves the toggle as it finds it);
// - message boxes of the loading go to the prompt service in place (the
//   program's default one writes them out; tests record them).
//
// The units must have been started (initializeUnits). Every failure is in the
// result, never an exception: a project manager that could not be made (no
// manager), a load that failed (Loaded false, with the loader's problems or
// the error raised, as UserMessageText gives them, and a hint at the other
// route when the project holds only what that route reads).
//
//   initializeUnits();
//   THeadlessOpenResult opened = OpenProjectHeadless("/data/box.q3d", TProjectRoute::prDatabase);
//   if (opened.Loaded) std::puts(DescribeOpenedProject(opened).c_str());
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "project/manager/VistarProjectManager.h"

namespace qvx {

enum class TProjectRoute : std::uint8_t { prFiles, prDatabase };

// "files" or "database".
const char* ProjectRouteName(TProjectRoute ARoute);

// A message of the program's units as the user reads it: without the call
// stack a worker's failure carries (that goes to the log), line ends as "\n",
// control bytes escaped (EscapeControlCharacters), no blank lines at its end.
std::string UserMessageText(const std::string& AMessage);

struct THeadlessOpenResult {
  // The project file as it was named.
  std::string ProjectFile;
  TProjectRoute Route = TProjectRoute::prFiles;
  std::unique_ptr<TVistarProjectManager> Manager;
  bool Loaded = false;
  // Why the open failed: the loader's problems or the error raised (empty when loaded), as UserMessageText gives them.
  std::string Problems;
  // The step that could not be read, when the project opened on another one instead (the nearest that reads, the
  // steps before it first), and why, as UserMessageText gives it; -1 and empty when the step chosen loaded.
  std::int32_t DamagedStep = -1;
  std::string DamagedStepProblems;
  // Wall-clock seconds from making the project manager to the loaded step.
  double Seconds = 0.0;
};

// Opens the project (AStepOrPhase as TVistarProjectManager::InitializeProject takes it).
THeadlessOpenResult OpenProjectHeadless(const std::string& AProjectFile, TProjectRoute ARoute,
                                        std::int32_t AStepOrPhase = -1);

// The report of an opened project, lines ending in "\n": file and title, kind
// and route, how materials are read, the phases (number, name and steps), the
// step shown (and the step that could not be read, when the open showed
// another), the largest total displacement with its node, the extremes of
// the effective normal stresses σ'xx, σ'yy, σ'zz with their units, and the
// time the open took. Loads the stresses' result group when the step does
// not hold it yet (with AStresses dsReadOnly, a run that ends after the
// description, the stresses are read from the step file where it holds them
// at the stress points, and the group is not loaded). On a route whose step results come only from the
// database (2D projects on the database route), the values are asked of the
// result data at the soil elements' nodes and stress points, through the
// database's result providers. For a project that was not opened: "The
// project FILE was not opened (route: R):" and the problems.
enum class TDescriptionStresses { dsLoadGroup, dsReadOnly };
std::string DescribeOpenedProject(const THeadlessOpenResult& AOpened,
                                  TDescriptionStresses AStresses = TDescriptionStresses::dsLoadGroup);

}  // namespace qvx
