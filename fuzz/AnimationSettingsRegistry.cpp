// The animation settings as the "Create animation" dialog reads them from the
// registry (any bytes as the key file that holds "Vistar\AnimationSettings"):
// read with the typed reads of their twelve values, true or false and never
// raising; settings read whole are written back and read again the same.
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/os/PlatformOsInit.h"
#include "platform/os/Registry.h"
#include "ui/views/AnimationSettings.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace animation_settings_registry_fuzz {

using namespace qvx;

bool Same(const TAnimationSettings& A, const TAnimationSettings& B) {
  return A.ImageWidth == B.ImageWidth && A.ImageHeight == B.ImageHeight && A.LockAspectRatio == B.LockAspectRatio &&
         A.ShowAnimation == B.ShowAnimation && A.ShowTitle == B.ShowTitle && A.ShowRulers == B.ShowRulers &&
         A.RotateCamera == B.RotateCamera && A.UseCurrentLegendAndDeformation == B.UseCurrentLegendAndDeformation &&
         A.ShowLegend == B.ShowLegend && A.Compressor == B.Compressor && A.RotationSteps == B.RotationSteps &&
         A.AnimationSpeed == B.AnimationSpeed;
}

}  // namespace animation_settings_registry_fuzz

QVX_FUZZ_TARGET(AnimationSettingsRegistry, AData, ASize) {
  using namespace qvx;
  using namespace animation_settings_registry_fuzz;
  const std::string base = fuzz::TemporaryFolder() + "animation-registry/";
  fuzz::InitializeOnce([&] {
    initializePlatformOs();
    std::filesystem::create_directories(base + "HKCU/Software");
    // The program's settings live below "Software\Fuzz", in the key file of that key.
    SetQueltoRootKeyFunction([] { return std::string("\\Software\\Fuzz"); });
  });
  auto store = std::make_shared<TFileRegistryStore>(
      std::array<std::filesystem::path, 3>{base + "HKCR", base + "HKCU", base + "HKLM"}, 2);
  fuzz::WriteTemporaryFile("animation-registry/HKCU/Software/Fuzz.json", AData, ASize);
  const std::shared_ptr<IRegistryStore> previous = SetRegistryStore(store);
  TAnimationSettings read;
  read.SetDefaults(640, 480);
  if (read.ReadFromRegistry()) {
    bool written = true;
    try {
      read.WriteToRegistry();
    } catch (const Exception&) {
      written = false;  // a key file the store cannot write back is refused with its error
    }
    if (written) {
      TAnimationSettings again;
      if (!again.ReadFromRegistry() || !Same(read, again)) __builtin_trap();
    }
  }
  SetRegistryStore(previous);
  return 0;
}
