// Whether the program runs in material-point mode. The answer is read once,
// from the hidden toggle MPM_MODE, when the calculation model starts, and stays
// fixed for the run: declarations and phase rules that depend on it are built
// from it once.
#pragma once

namespace qvx {

bool IsMPMMode();

// Unit start: reads the toggle.
void InitializeMPMMode();
// Replaces the mode read at start (test fixtures restore the former value).
void SetMPMMode(bool AValue);

}  // namespace qvx
