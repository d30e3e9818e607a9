// Fuzz target: the advanced import settings file that a user can place in the toggles folder.
// Any bytes must give settings (or none), never a crash or a hang.

#include "geombridge/DebugToggles.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include "fuzz/support/FuzzSupport.h"

QVX_FUZZ_TARGET(GeomBridgeImportSettings, data, size) {
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  const qvx::DiscreteImportSettings settings = qvx::parseDiscreteImportSettings(input);
  (void)settings;
  return 0;
}
