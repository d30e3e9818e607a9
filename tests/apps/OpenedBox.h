// A sample box of one cell written into a folder of its own and opened
// without windows on the file route, with the toggles, prompts and registry
// kept to the test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/headless/HeadlessProject.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx::test {

struct TOpenedBox {
  ScopedToggles Toggles;
  ScopedPrompts Prompts;
  ScopedRegistry Registry;
  ScopedTempFolder Folder;
  THeadlessOpenResult Opened;
  // AToggles are switched on before the box opens.
  explicit TOpenedBox(std::int32_t APhases = TSampleProjectSpec().Phases,
                      const std::vector<std::string>& AToggles = {}) {
    for (const std::string& toggle : AToggles) Toggles.CreateToggleFile(toggle);
    TSampleProjectSpec spec;
    spec.Box = {1, 1, 1};
    spec.Phases = APhases;
    Opened = OpenProjectHeadless(WriteSampleProject(Folder.Folder(), "box", spec), TProjectRoute::prFiles);
  }
};

}  // namespace qvx::test
