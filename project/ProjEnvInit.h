#pragma once

namespace qvx {

// Start and end of the project environment and data-model definitions
// (initialises the storage layer first).
void initializeProjEnv();
void finalizeProjEnv();

}  // namespace qvx
