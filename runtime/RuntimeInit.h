// Start and end of the runtime layer. Each target has such a pair: its
// initialize function first initialises the targets below it, then fills its own
// registries; calling it again does nothing. finalize runs in reverse.
#pragma once

namespace qvx {

void initializeRuntime();
void finalizeRuntime();

}  // namespace qvx
