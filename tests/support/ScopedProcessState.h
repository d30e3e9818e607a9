// Resets the process-wide state a test may touch and restores it afterwards: an
// empty in-memory registry, a fresh toggle folder with an empty toggle cache, and
// quiet headless prompts that record what was asked.
//
//   ScopedProcessState state;
//   state.Prompts.Service().QueueAnswer(IDNO);
//   state.Toggles.CreateToggleFile("MPM_MODE");
#pragma once

#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedToggles.h"

namespace qvx::test {

struct ScopedProcessState {
  ScopedRegistry Registry;
  ScopedToggles Toggles;
  ScopedPrompts Prompts;
};

}  // namespace qvx::test
