// Runs a fuzz target's entry once for each input named on the command line (a
// file, or every file of a folder, in name order), as libFuzzer would: the
// recorded inputs of fuzz/seeds and fuzz/regressions replayed in a plain build,
// so that a fault found once stays found.
//
//   qvx_fuzz_replay_<k> <Name> <file or folder>...
//
// The program holds several targets; the first argument names the one to run
// (an unknown name exits with 2). A missing folder is skipped. A fault ends the
// program like any crash; otherwise it exits with 0.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"

namespace {

int Replay(qvx::fuzz::TTargetEntry ATarget, const std::filesystem::path& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ATarget(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const qvx::fuzz::TTargetEntry target = argc > 1 ? qvx::fuzz::FindTarget(argv[1]) : nullptr;
  if (!target) {
    std::fprintf(stderr, "usage: %s <target> <file or folder>...; its targets: %s\n", argv[0],
                 qvx::fuzz::TargetNames().c_str());
    return 2;
  }
  int inputs = 0;
  for (int i = 2; i < argc; ++i) {
    const fs::path path(argv[i]);
    std::error_code ec;
    std::vector<fs::path> files;
    if (fs::is_directory(path, ec)) {
      for (const auto& entry : fs::directory_iterator(path, ec))
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
    } else if (fs::is_regular_file(path, ec)) {
      files.push_back(path);
    }
    for (const auto& file : files) {
      std::printf("%s\n", file.c_str());
      std::fflush(stdout);
      Replay(target, file);
      ++inputs;
    }
  }
  std::printf("%d inputs replayed\n", inputs);
  return 0;
}
