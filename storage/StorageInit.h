#pragma once

namespace qvx {

// Start and end of the settings and structured storage (initialises the layers below first).
void initializeStorage();
void finalizeStorage();

}  // namespace qvx
