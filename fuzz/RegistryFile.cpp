// Key files of the registry (one JSON file per key, holding the keys below it):
// read, every key and value walked, then changed and written back.
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/RegistryFuzzing.h"
#include "platform/os/PlatformOsInit.h"
#include "platform/os/Registry.h"

namespace registry_file_fuzz {

using namespace qvx;

constexpr TRegistryRoot kUser = TRegistryRoot::HKEY_CURRENT_USER;
// Keys and values read per input at most.
constexpr int kVisitBudget = 20000;

void Walk(TFileRegistryStore& AStore, const std::string& APath, int& ABudget) {
  if (--ABudget < 0) return;
  AStore.KeyExists(kUser, APath);
  for (const std::string& name : AStore.GetValueNames(kUser, APath)) {
    if (--ABudget < 0) return;
    AStore.ReadValue(kUser, APath, name);
  }
  for (const std::string& key : AStore.GetKeyNames(kUser, APath)) Walk(AStore, APath + "\\" + key, ABudget);
}

}  // namespace registry_file_fuzz

QVX_FUZZ_TARGET(RegistryFile, AData, ASize) {
  using namespace qvx;
  using namespace registry_file_fuzz;
  fuzz::InitializeOnce([] { initializePlatformOs(); });
  // Keys below "Software\Fuzz" live in the file of that key.
  const auto shared = fuzz::KeyFileStore("registry", AData, ASize);
  TFileRegistryStore& store = *shared;
  int budget = kVisitBudget;
  Walk(store, "Software\\Fuzz", budget);
  // A change is a read-modify-write of the whole file.
  if (store.WriteValue(kUser, "Software\\Fuzz", "added", TRegistryValue::Int(7)) &&
      store.ReadValue(kUser, "Software\\Fuzz", "Added").value_or(TRegistryValue{}).Integer != 7)
    __builtin_trap();  // a value written is read back
  return 0;
}
