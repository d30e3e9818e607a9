#pragma once

namespace qvx {

// Start and end of the object model (initialises the core first).
void initializeObjects();
void finalizeObjects();

}  // namespace qvx
