// The stat() of TCoarseFileTimes (CoarseFileTimes.h): the C library's, with the times cut to the second while a
// guard lives.
#include "tests/support/CoarseFileTimes.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace qvx::test {

std::atomic<int>& CoarseFileTimesDepth() {
  static std::atomic<int> depth{0};
  return depth;
}

namespace coarse_file_times {

std::atomic<bool> answered{false};

using TStat = int (*)(const char*, struct stat*);

TStat RealStat() {
  static const TStat real = reinterpret_cast<TStat>(::dlsym(RTLD_NEXT, "stat"));
  return real;
}

}  // namespace coarse_file_times

bool TCoarseFileTimes::Active() {
  coarse_file_times::answered = false;
  struct stat info {};
  ::stat("/", &info);
  return coarse_file_times::answered.load();
}

}  // namespace qvx::test

extern "C" int stat(const char* __restrict APath, struct stat* __restrict AInfo) noexcept {
  using namespace qvx::test;
  const coarse_file_times::TStat real = coarse_file_times::RealStat();
  const int result = real ? real(APath, AInfo) : -1;
  coarse_file_times::answered = true;
  if (result == 0 && CoarseFileTimesDepth().load() > 0) {
    AInfo->st_atim.tv_nsec = 0;
    AInfo->st_mtim.tv_nsec = 0;
    AInfo->st_ctim.tv_nsec = 0;
  }
  return result;
}
