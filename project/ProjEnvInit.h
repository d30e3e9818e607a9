#pragma once

namespace qvx {

// Start and end of the project environment and data-model definitions
// (initialises the object model first).
void initializeProjEnv();
void finalizeProjEnv();

}  // namespace qvx
