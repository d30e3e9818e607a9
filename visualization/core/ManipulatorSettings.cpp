/*
 * Loads and saves two mouse flags in the registry; the member defaults are in place before the
 * constructor reads, so a failed read still leaves usable values.
 */
#include "visualization/core/ManipulatorSettings.h"

#include "platform/os/Registry.h"
#include "runtime/Exceptions.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/GlobalSettings.h"

namespace qvx {

TManipulatorSettings::TManipulatorSettings() { ReadFromRegistry(); }

bool TManipulatorSettings::ReadFromRegistry() {
  TRegistry registry(true);
  if (!registry.OpenKeyReadOnly(TGlobalGUIDefinitionsRegistry::GetSettingsManKey())) return false;
  try {
    // Testing for existence first keeps a missing value from ending the read as an error, so the
    // second one is still tried.
    if (registry.ValueExists(kPanDefault)) FPanDefault = registry.ReadBool(kPanDefault);
    if (registry.ValueExists(kMiddleMouseInvertMan)) FMiddleMouseInvertMan = registry.ReadBool(kMiddleMouseInvertMan);
  } catch (const Exception&) {
    return false;
  }
  return true;
}

void TManipulatorSettings::WriteToRegistry() const {
  TRegistry registry(false);
  if (!registry.OpenKey(TGlobalGUIDefinitionsRegistry::GetSettingsManKey(), true)) return;
  registry.WriteBool(kPanDefault, FPanDefault);
  registry.WriteBool(kMiddleMouseInvertMan, FMiddleMouseInvertMan);
}

}  // namespace qvx
