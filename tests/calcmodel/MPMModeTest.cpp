#include <gtest/gtest.h>

#include "model/MPMMode.h"
#include "tests/support/ScopedMPMMode.h"
#include "tests/support/ScopedToggles.h"

namespace qvx::mpm_mode_test {

TEST(MPMMode, ReadOnceFromTheToggleWhenTheModelStarts) {
  test::ScopedMPMMode restore(IsMPMMode());
  test::ScopedToggles toggles;
  InitializeMPMMode();
  EXPECT_FALSE(IsMPMMode());
  toggles.CreateToggleFile("MPM_MODE");
  // The toggle file alone changes nothing until the model starts again.
  EXPECT_FALSE(IsMPMMode());
  ResetHiddenSetting("MPM_MODE");
  InitializeMPMMode();
  EXPECT_TRUE(IsMPMMode());
}

}  // namespace qvx::mpm_mode_test
