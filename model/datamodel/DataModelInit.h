#pragma once

namespace qvx {

// Start and end of the data model (starts the calculation model first).
void initializeDataModel();
void finalizeDataModel();

}  // namespace qvx
