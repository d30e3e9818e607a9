// The values of the keys the recent-files list and the animation settings
// read (any bytes as the key file that holds "Vistar\MRU" and
// "Vistar\AnimationSettings"), each read with every typed read: a read of the
// value's own type answers, another raises the registry's error; a Boolean is
// an integer other than 0, a real number a binary value of 8 bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/RegistryFuzzing.h"
#include "platform/os/PlatformOsInit.h"
#include "platform/os/Registry.h"

namespace registry_typed_values_fuzz {

using namespace qvx;

// Values read per key at most.
constexpr std::size_t kValueBudget = 4096;

// Whether the read answers (true) or raises the registry's error (false).
template <class F>
bool Answers(F&& ARead) {
  try {
    ARead();
    return true;
  } catch (const ERegistryException&) {
    return false;
  }
}

void ReadEveryValue(TRegistry& ARegistry) {
  const std::vector<std::string> names = ARegistry.GetValueNames();
  for (std::size_t i = 0; i < names.size() && i < kValueBudget; ++i) {
    const std::string& name = names[i];
    if (!ARegistry.ValueExists(name)) __builtin_trap();
    const TRegDataType type = ARegistry.GetDataType(name);
    const bool text = type == TRegDataType::rdString || type == TRegDataType::rdExpandString;
    const bool integer = type == TRegDataType::rdInteger, binary = type == TRegDataType::rdBinary;
    if (Answers([&] { ARegistry.ReadString(name); }) != text) __builtin_trap();
    std::int32_t number = 0;
    if (Answers([&] { number = ARegistry.ReadInteger(name); }) != integer) __builtin_trap();
    bool flag = false;
    if (Answers([&] { flag = ARegistry.ReadBool(name); }) != integer) __builtin_trap();
    if (integer && flag != (number != 0)) __builtin_trap();
    std::vector<std::uint8_t> bytes;
    if (Answers([&] { bytes = ARegistry.ReadBinaryData(name); }) != binary) __builtin_trap();
    if (Answers([&] { ARegistry.ReadFloat(name); }) != (binary && bytes.size() == 8)) __builtin_trap();
  }
}

}  // namespace registry_typed_values_fuzz

QVX_FUZZ_TARGET(RegistryTypedValues, AData, ASize) {
  using namespace qvx;
  using namespace registry_typed_values_fuzz;
  fuzz::InitializeOnce([] { initializePlatformOs(); });
  TRegistry registry(fuzz::KeyFileStore("typed-registry", AData, ASize), true);
  registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
  for (const char* key : {"\\Software\\Fuzz\\Vistar\\MRU", "\\Software\\Fuzz\\Vistar\\AnimationSettings"})
    if (registry.OpenKeyReadOnly(key)) ReadEveryValue(registry);
  // A value missing: a text reads as empty, the others raise.
  if (registry.OpenKeyReadOnly("\\Software\\Fuzz\\Vistar\\MRU") && !registry.ValueExists("missing value")) {
    if (!registry.ReadString("missing value").empty()) __builtin_trap();
    if (Answers([&] { registry.ReadInteger("missing value"); })) __builtin_trap();
  }
  return 0;
}
