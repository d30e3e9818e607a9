#pragma once

namespace qvx {

// Start and end of the core utilities (initialises the layers below first).
void initializeCore();
void finalizeCore();

}  // namespace qvx
