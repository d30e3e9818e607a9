#pragma once

namespace qvx {

// Start and end of the project manager and loading (initialises the layers below first).
void initializeProjMgr();
void finalizeProjMgr();

}  // namespace qvx
