#pragma once

namespace qvx {

// Start and end of the calculation model (initialises the layers below first).
void initializeCalcModel();
void finalizeCalcModel();

}  // namespace qvx
