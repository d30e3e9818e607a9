#pragma once

namespace qvx {

// Start and end of the operating-system layer (initialises the runtime first).
void initializePlatformOs();
void finalizePlatformOs();

}  // namespace qvx
