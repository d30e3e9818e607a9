// Key files of the registry as fuzz inputs: a file store of its own over a
// folder of the process's temporary folder, whose key "Software\Fuzz" (and
// every key below it) lives in the key file the input is.
//
//   fuzz::InitializeOnce([] { initializePlatformOs(); });
//   const auto store = fuzz::KeyFileStore("typed-registry", AData, ASize);
//   const std::shared_ptr<IRegistryStore> previous = SetRegistryStore(store);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/os/Registry.h"

namespace qvx::fuzz {

// The store of the three roots below TemporaryFolder() + AFolder, its key
// files two levels deep, with the input as the file of HKCU's "Software\Fuzz".
inline std::shared_ptr<TFileRegistryStore> KeyFileStore(const std::string& AFolder, const std::uint8_t* AData,
                                                        std::size_t ASize) {
  const std::string base = TemporaryFolder() + AFolder + "/";
  std::filesystem::create_directories(base + "HKCU/Software");
  auto store = std::make_shared<TFileRegistryStore>(
      std::array<std::filesystem::path, 3>{base + "HKCR", base + "HKCU", base + "HKLM"}, 2);
  WriteTemporaryFile(AFolder + "/HKCU/Software/Fuzz.json", AData, ASize);
  return store;
}

}  // namespace qvx::fuzz
