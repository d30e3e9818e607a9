/*
 * Keeps one process-wide flag in an atomic, so threads may read it while another sets it.
 */
#include "project/StartupFlags.h"

#include <atomic>

#include "core/HiddenSettings.h"

namespace qvx {

namespace startup_flags {
std::atomic<bool> AllowMultipleInstances{false};
}

bool GetAllowMultipleInstances() { return startup_flags::AllowMultipleInstances.load(); }

void SetAllowMultipleInstances(bool AValue) { startup_flags::AllowMultipleInstances.store(AValue); }

// Overwrites whatever value was set before.
void ReadAllowMultipleInstancesToggle() { SetAllowMultipleInstances(GetHiddenSetting("ALLOW_MULTIPLE_INSTANCES")); }

}  // namespace qvx
