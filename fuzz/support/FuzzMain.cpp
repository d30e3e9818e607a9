// The libFuzzer entries of a program that holds several targets: the program
// runs the target its name gives. Each target's program is a link
// fuzz_<Name> to the program that holds it (fuzz/CMakeLists.txt).
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/support/FuzzSupport.h"

namespace {

qvx::fuzz::TTargetEntry gTarget = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  std::string_view program = *AArgc > 0 ? (*AArgv)[0] : "";
  if (const auto slash = program.rfind('/'); slash != std::string_view::npos) program.remove_prefix(slash + 1);
  constexpr std::string_view prefix = "fuzz_";
  const std::string_view name = program.starts_with(prefix) ? program.substr(prefix.size()) : program;
  gTarget = qvx::fuzz::FindTarget(name);
  if (!gTarget) {
    std::fprintf(stderr, "fuzz: this program holds no target \"%.*s\"; run it as fuzz_<Name>, one of: %s\n",
                 static_cast<int>(name.size()), name.data(), qvx::fuzz::TargetNames().c_str());
    std::exit(2);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) { return gTarget(AData, ASize); }
