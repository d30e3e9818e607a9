// What the fuzz targets share: a private temporary folder per process (for
// readers that read files by name), and a once-only start of the units a target
// needs. Each target is fuzz/<Name>.cpp with its LLVMFuzzerTestOneInput; see
// fuzz/README.md.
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

// The entry libFuzzer (and the replay program of the tests) calls for each input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize);

namespace qvx::fuzz {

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
