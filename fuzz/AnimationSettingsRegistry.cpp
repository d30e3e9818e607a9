// The animation settings as the "Create animation" dialog reads them from the
// registry (any bytes as the key file that holds "Vistar\AnimationSettings"):
// read with the typed reads of their twelve values, true or false and never
// raising; settings read whole are written back and read again the same.
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/RegistryFuzzing.h"
#include "platform/os/PlatformOsInit.h"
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
  fuzz::InitializeOnce([] {
    initializePlatformOs();
    // The program's settings live below "Software\Fuzz", in the key file of that key.
    SetQueltoRootKeyFunction([] { return std::string("\\Software\\Fuzz"); });
  });
  const auto store = fuzz::KeyFileStore("animation-registry", AData, ASize);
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
