// Opens a block file as a reader (cache on demand) or a writer (no cache),
// writes "held" or "refused" to the ready file, keeps the file open for the
// given time, and ends (exit code 0 when it held the file, 1 when refused).
//   qvx_test_block_file_holder read|write <file> <ready file> <milliseconds>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "loaders/BlockFile.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const bool write = std::strcmp(argv[1], "write") == 0;
  std::unique_ptr<qvx::TBinaryFile> file;
  bool held = true;
  try {
    file = std::make_unique<qvx::TBinaryFile>(argv[2], write ? qvx::cmNoCache : qvx::cmCacheOnDemand,
                                              qvx::imIndexOnDemand);
  } catch (const std::exception&) {
    held = false;
  }
  const std::string ready = argv[3];
  { std::ofstream(ready + ".part") << (held ? "held" : "refused"); }
  std::filesystem::rename(ready + ".part", ready);
  if (held) std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argv[4])));
  return held ? 0 : 1;
}
