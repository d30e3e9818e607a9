// A file system whose time stamps step by a whole second (FAT, some network shares), as the test process sees
// it: while a TCoarseFileTimes lives, stat() answers every file's times cut to the second before, so that two
// changes of a file within one second leave its times as they were. Its stat() is defined in
// CoarseFileTimes.cpp, which a test program links and exports (so that the libraries it loads call it too):
//
//   add the source to the program and link it with "LINKER:--export-dynamic-symbol=stat"
//
// Only stat() is cut; the times a file is given with utimensat() stay as given.
#pragma once

#include <atomic>

namespace qvx::test {

std::atomic<int>& CoarseFileTimesDepth();

class TCoarseFileTimes {
public:
  TCoarseFileTimes() { ++CoarseFileTimesDepth(); }
  ~TCoarseFileTimes() { --CoarseFileTimesDepth(); }
  TCoarseFileTimes(const TCoarseFileTimes&) = delete;
  TCoarseFileTimes& operator=(const TCoarseFileTimes&) = delete;

  // Whether the stat() of CoarseFileTimes.cpp answers for the process (false in a program that does not link it
  // or a library that binds stat() to the C library's own).
  static bool Active();
};

}  // namespace qvx::test
