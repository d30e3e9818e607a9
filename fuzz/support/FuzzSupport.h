// What the fuzz targets share: the entry each target registers under its name,
// a private temporary folder per process (for readers that read files by name),
// and a once-only start of the units a target needs. Each target is
// fuzz/<Name>.cpp with its QVX_FUZZ_TARGET(<Name>, data, size); see fuzz/README.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define QVX_FUZZ_LEAK_CHECK 1
#include <sanitizer/lsan_interface.h>
#endif
#endif

namespace qvx::fuzz {

// A target's entry: called once for each input, as libFuzzer calls LLVMFuzzerTestOneInput.
using TTargetEntry = int (*)(const std::uint8_t* AData, std::size_t ASize);

// Registers a target of this program under its name (at start-up, by
// QVX_FUZZ_TARGET). A second target of one name ends the program with a message.
bool RegisterTarget(const char* AName, TTargetEntry AEntry);

// The entry of the target of that name, or nullptr.
TTargetEntry FindTarget(std::string_view AName);

// The names of this program's targets, in name order, separated by ", ".
std::string TargetNames();

// A folder of this process, made on first use and removed at exit, with a
// trailing "/".
const std::string& TemporaryFolder();

// Writes the bytes to TemporaryFolder() + AName (replacing the file, making its
// folders) and returns the path.
std::string WriteTemporaryFile(std::string_view AName, const std::uint8_t* AData, std::size_t ASize);

// Runs AInitialize once per process (the units the target's reader needs). What it allocates lives
// as long as the process, so the leak checker does not count it.
template <class F>
void InitializeOnce(F&& AInitialize) {
  static const bool done = [&] {
#ifdef QVX_FUZZ_LEAK_CHECK
    const __lsan::ScopedDisabler processLifetime;
#endif
    AInitialize();
    return true;
  }();
  (void)done;
}

}  // namespace qvx::fuzz

// Defines the entry of the target AName (the file's name without ".cpp") with
// parameters AData and ASize, followed by its body. Several targets are built
// into one program (fuzz/CMakeLists.txt); the program runs the one it is asked for.
#define QVX_FUZZ_TARGET(AName, AData, ASize)                                      \
  static int QvxFuzzTarget_##AName(const std::uint8_t* AData, std::size_t ASize); \
  [[maybe_unused]] static const bool kQvxFuzzTargetRegistered_##AName =           \
      ::qvx::fuzz::RegisterTarget(#AName, &QvxFuzzTarget_##AName);                \
  static int QvxFuzzTarget_##AName(const std::uint8_t* AData, std::size_t ASize)
