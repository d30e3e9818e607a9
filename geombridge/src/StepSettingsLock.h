#pragma once

// Open CASCADE keeps the STEP translation parameters (the length units among them) for the whole
// process: STEP files are read and written one at a time, each under this lock from setting the
// parameters to the end of the read or write.

#include <mutex>

namespace qvx {

inline std::mutex& stepSettingsMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace qvx
