// What every start-up test needs around it: its own registry, toggles (with
// AUTOMATED_TESTS_RUNNING on unless asked otherwise), temporary folder and
// marker folder, a command line of its own, and the handler's state, services
// and catalogue writers cleared again afterwards.
#pragma once

#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "platform/os/NamedMarkers.h"
#include "tests/support/ScopedCommandLine.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "ui/shell/AppStartHandler.h"

namespace qvx::test {

class StartScope {
public:
  explicit StartScope(std::vector<std::string> AWords = {}, std::string AExeName = "/opt/viewer/ResultViewer3D",
                      bool AAutomatedTests = true)
      : FTmp("TMPDIR", FFolder.MakeFolder("tmp")),
        FRuntime("XDG_RUNTIME_DIR", FFolder.MakeFolder("run")),
        FCommandLine(std::move(AWords), std::move(AExeName)) {
    SetNamedMarkerFolder(FFolder.MakeFolder("markers"));
    SetHiddenSetting("AUTOMATED_TESTS_RUNNING", AAutomatedTests);
    SetAppStartServices({});
    SetCatalogueWriters({});
  }
  ~StartScope() {
    TAppStartHandler::ResetState();
    FinalizeTranslation();
    SetAppStartServices({});
    SetCatalogueWriters({});
    SetNamedMarkerFolder("");
  }
  StartScope(const StartScope&) = delete;
  StartScope& operator=(const StartScope&) = delete;

  const ScopedTempFolder& Folder() const { return FFolder; }
  ScopedRegistry& Registry() { return FRegistry; }

private:
  ScopedTempFolder FFolder;
  ScopedRegistry FRegistry;
  ScopedToggles FToggles;
  ScopedEnv FTmp;
  ScopedEnv FRuntime;
  ScopedCommandLine FCommandLine;
};

}  // namespace qvx::test
