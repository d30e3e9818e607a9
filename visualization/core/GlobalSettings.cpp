/*
 * Keeps two process-wide settings objects in function-local static pointers and copies six
 * booleans between one of them and the registry. Initialize makes both objects, and making a
 * TGlobalSettings already reads the registry, so GlobalSettings() hands out loaded values from
 * then on. Reading and writing each walk a table that ties a value name to its field and its
 * changed flag, so a new setting needs a row under the same name in both tables. Finalize destroys
 * both objects, after which the accessors return null.
 */
#include "visualization/core/GlobalSettings.h"

#include <array>
#include <memory>
#include <utility>

#include "platform/os/Registry.h"
#include "runtime/Exceptions.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/ManipulatorSettings.h"

namespace qvx {

namespace global_settings {

std::unique_ptr<TGlobalSettings>& Instance() {
  static std::unique_ptr<TGlobalSettings> instance;
  return instance;
}

std::unique_ptr<TManipulatorSettings>& ManipulatorInstance() {
  static std::unique_ptr<TManipulatorSettings> instance;
  return instance;
}

}  // namespace global_settings

TGlobalSettings::TGlobalSettings() { ReadFromRegistry(); }

bool TGlobalSettings::ReadFromRegistry() {
  // In the order the values are read and written.
  const std::array<std::tuple<const char*, bool*, bool*>, 6> values{{
      {"DisplayClusterBorder", &FDisplayClusterBorder, &FDisplayClusterBorderChanged},
      {"StressForNonporus", &FStressForNonporus, &FStressForNonporusChanged},
      {"DisplayNodes", &FDisplayNodes, &FDisplayNodesChanged},
      {"DisplayStressPoints", &FDisplayStressPoints, &FDisplayStressPointsChanged},
      {"DisplayDisabledStructures", &FDisplayDisabledStructures, &FDisplayDisabledStructuresChanged},
      {"DisplayReactionForces", &FDisplayReactionForces, &FDisplayReactionForcesChanged},
  }};
  TRegistry registry(true);
  if (!registry.OpenKeyReadOnly(TGlobalGUIDefinitionsRegistry::GetGlobalSettingsKey())) return false;
  try {
    for (const auto& [name, value, changed] : values) {
      // An absent value leaves the field alone, so on the first read the default from the class
      // stays. The flag is cleared either way.
      if (registry.ValueExists(name)) *value = registry.ReadBool(name);
      *changed = false;
    }
  } catch (const Exception&) {
    // Rows before the failing one are already stored with their flags cleared; the failing row and
    // those after it keep both field and flag.
    return false;
  }
  return true;
}

void TGlobalSettings::WriteToRegistry() {
  TRegistry registry(false);
  if (!registry.OpenKey(TGlobalGUIDefinitionsRegistry::GetGlobalSettingsKey(), true)) return;
  const std::array<std::tuple<const char*, bool, bool*>, 6> values{{
      {"DisplayClusterBorder", FDisplayClusterBorder, &FDisplayClusterBorderChanged},
      {"StressForNonporus", FStressForNonporus, &FStressForNonporusChanged},
      {"DisplayNodes", FDisplayNodes, &FDisplayNodesChanged},
      {"DisplayStressPoints", FDisplayStressPoints, &FDisplayStressPointsChanged},
      {"DisplayDisabledStructures", FDisplayDisabledStructures, &FDisplayDisabledStructuresChanged},
      {"DisplayReactionForces", FDisplayReactionForces, &FDisplayReactionForcesChanged},
  }};
  for (const auto& [name, value, changed] : values) {
    registry.WriteBool(name, value);
    *changed = false;
  }
}

void TVistarRegistrySettingsInitializer::Initialize() {
  auto& instance = global_settings::Instance();
  if (!instance) instance = std::make_unique<TGlobalSettings>();
  auto& manipulators = global_settings::ManipulatorInstance();
  if (!manipulators) manipulators = std::make_unique<TManipulatorSettings>();
}

void TVistarRegistrySettingsInitializer::Finalize() {
  // Freed in the reverse of the order in Initialize. Pointers handed out earlier by the accessors
  // dangle from here on.
  global_settings::ManipulatorInstance().reset();
  global_settings::Instance().reset();
}

TGlobalSettings* GlobalSettings() { return global_settings::Instance().get(); }

TManipulatorSettings* ManipulatorSettings() { return global_settings::ManipulatorInstance().get(); }

}  // namespace qvx
