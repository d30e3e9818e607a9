// Caps the size of the files this process writes while the guard lives, so that a
// test can make a save fail midway, as a full disk would. SIGXFSZ is ignored
// meanwhile: a write past the cap then fails with EFBIG instead of ending the process.
//
//   ScopedFileSizeLimit limit(4096);
//   EXPECT_THROW(tree->SaveToFile(file), Exception);
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

namespace qvx::test {

class ScopedFileSizeLimit {
public:
  explicit ScopedFileSizeLimit(rlim_t ABytes) {
    if (::getrlimit(RLIMIT_FSIZE, &FSaved) != 0) throw std::runtime_error("cannot read the file size limit");
    FSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = FSaved;
    limit.rlim_cur = ABytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      std::signal(SIGXFSZ, FSavedHandler);
      throw std::runtime_error("cannot set the file size limit");
    }
  }
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FSaved);
    std::signal(SIGXFSZ, FSavedHandler);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
  rlimit FSaved{};
  void (*FSavedHandler)(int) = SIG_DFL;
};

}  // namespace qvx::test
