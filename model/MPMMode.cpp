/*
 * Holds the mode in one process-wide flag, which is false until InitializeMPMMode or SetMPMMode
 * stores a value.
 */
#include "model/MPMMode.h"

#include <atomic>

#include "core/HiddenSettings.h"

namespace qvx {

namespace mpm_mode_detail {
std::atomic<bool>& Mode() {
  static std::atomic<bool> mode{false};
  return mode;
}
}  // namespace mpm_mode_detail

// Relaxed order keeps the flag itself free of data races but orders no other memory.
bool IsMPMMode() { return mpm_mode_detail::Mode().load(std::memory_order_relaxed); }

void InitializeMPMMode() { SetMPMMode(GetHiddenSetting("MPM_MODE")); }

void SetMPMMode(bool AValue) { mpm_mode_detail::Mode().store(AValue, std::memory_order_relaxed); }

}  // namespace qvx
