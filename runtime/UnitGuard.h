// Counts initialisations of one target, so that its initialize/finalize pair does
// its work once: on the first initialise and on the matching last finalise.
#pragma once

#include <mutex>

namespace qvx {

class UnitGuard {
public:
  // True when the caller is the first to initialise.
  bool Enter() {
    std::lock_guard lock(FMutex);
    return FCount++ == 0;
  }
  // True when the caller is the last to finalise.
  bool Leave() {
    std::lock_guard lock(FMutex);
    if (FCount == 0) return false;
    return --FCount == 0;
  }
  bool Initialized() const {
    std::lock_guard lock(FMutex);
    return FCount > 0;
  }

private:
  mutable std::mutex FMutex;
  int FCount = 0;
};

}  // namespace qvx
