// Start and end of the analysis library (qvx_analysis): the scene builders
// (and what they start) first, then each feature from its own folder: cross
// sections, curves, structural forces and tables.
#pragma once

namespace qvx {

void initializeAnalysis();
void finalizeAnalysis();

}  // namespace qvx
