// Program-wide flags that the start-up code sets once from hidden toggles and
// that lower units read.
#pragma once

namespace qvx {

// Whether several instances of the program may run side by side (hidden toggle
// ALLOW_MULTIPLE_INSTANCES). Then each instance may be given its own folder for
// temporary project copies with the command-line key "tempdir". False until the
// start-up code sets it.
bool GetAllowMultipleInstances();
void SetAllowMultipleInstances(bool AValue);
// Sets the flag from the hidden toggle; the start-up code calls it once.
void ReadAllowMultipleInstancesToggle();

}  // namespace qvx
