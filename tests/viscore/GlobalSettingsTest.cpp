/*
 * Checks the global display settings: their defaults, the changed marks of single flags, and the
 * way through the registry and back. A TGlobalSettings object reads the registry when it is built,
 * so the scoped registry has to stand before it. WriteToRegistry stores the values and clears the
 * changed marks.
 */
#include "visualization/core/GlobalSettings.h"

#include <gtest/gtest.h>

#include "platform/os/Registry.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {
namespace global_settings_test {

TEST(GlobalSettingsTest, AFirstRunHasTheDefaults) {
  test::ScopedRegistry registry;
  TGlobalSettings settings;
  EXPECT_TRUE(settings.StressForNonporus());
  EXPECT_TRUE(settings.DisplayClusterBorder());
  EXPECT_FALSE(settings.DisplayNodes());
  EXPECT_FALSE(settings.DisplayStressPoints());
  EXPECT_FALSE(settings.DisplayDisabledStructures());
  EXPECT_FALSE(settings.DisplayReactionForces());
  EXPECT_FALSE(settings.ReadFromRegistry());  // no key yet
}

TEST(GlobalSettingsTest, ChangedFlagsAndTheRegistryRoundTrip) {
  test::ScopedRegistry registry;
  TGlobalSettings settings;
  settings.SetDisplayNodes(false);
  EXPECT_FALSE(settings.DisplayNodesChanged());  // the same value is no change
  settings.SetDisplayNodes(true);
  settings.SetStressForNonporus(false);
  EXPECT_TRUE(settings.DisplayNodesChanged());
  EXPECT_TRUE(settings.StressForNonporusChanged());
  settings.WriteToRegistry();
  EXPECT_FALSE(settings.DisplayNodesChanged());
  EXPECT_FALSE(settings.StressForNonporusChanged());
  EXPECT_TRUE(settings.DisplayNodes());

  TGlobalSettings again;
  EXPECT_TRUE(again.DisplayNodes());
  EXPECT_FALSE(again.StressForNonporus());
  EXPECT_TRUE(again.DisplayClusterBorder());

  // A value of another type ends the reading with false; what was read stays.
  TRegistry raw;
  ASSERT_TRUE(raw.OpenKey(TGlobalGUIDefinitionsRegistry::GetGlobalSettingsKey(), false));
  // Replaces the stored number by a string under the same name. StressForNonporus still comes out
  // false, which differs from its default of true, so it must have been read from the store.
  raw.WriteString("DisplayNodes", "yes");
  TGlobalSettings broken;
  EXPECT_FALSE(broken.ReadFromRegistry());
  EXPECT_FALSE(broken.StressForNonporus());

  // The shared object exists only between Initialize and Finalize; outside that span
  // GlobalSettings() returns null.
  TVistarRegistrySettingsInitializer::Initialize();
  ASSERT_NE(GlobalSettings(), nullptr);
  EXPECT_FALSE(GlobalSettings()->StressForNonporus());
  TVistarRegistrySettingsInitializer::Finalize();
  EXPECT_EQ(GlobalSettings(), nullptr);
}

}  // namespace global_settings_test
}  // namespace qvx
