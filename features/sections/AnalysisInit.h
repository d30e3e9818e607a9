// Start and end of the target of cross sections, curves, structural forces and
// tables. Starts the scene builders (and what they start) first.
#pragma once

namespace qvx {

void initializeAnalysis();
void finalizeAnalysis();

}  // namespace qvx
