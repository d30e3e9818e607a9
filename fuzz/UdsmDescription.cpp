// The description a user-defined soil-model library's describer prints (JSON):
// whatever the bytes, reading gives a library within the limits (at most 1000
// models, parameters and state variables, texts of at most 255 characters) or
// the reader's error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/CoreInit.h"
#include "fuzz/support/FuzzSupport.h"
#include "materials/classic/UserDLLs.h"
#include "runtime/Exceptions.h"

namespace {

bool WithinLimits(const qvx::TUserParamArray& AParams) {
  return AParams.size() <= static_cast<std::size_t>(qvx::kMaxUserDLLEntries);
}

}  // namespace

QVX_FUZZ_TARGET(UdsmDescription, AData, ASize) {
  qvx::fuzz::InitializeOnce([] { qvx::initializeCore(); });
  try {
    const qvx::TUserDLL library =
        qvx::ParseUserDLLDescription(std::string_view(reinterpret_cast<const char*>(AData), ASize), "fuzzed64.so");
    if (library.Models.size() > static_cast<std::size_t>(qvx::kMaxUserDLLEntries)) __builtin_trap();
    for (const qvx::TUserModel& model : library.Models)
      if (!WithinLimits(model.Parameters) || !WithinLimits(model.StateVariables)) __builtin_trap();
  } catch (const qvx::Exception&) {}
  return 0;
}
