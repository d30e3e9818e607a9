#pragma once

namespace qvx {

// Start and end of the result-variable mapping table: fills the table from its
// generated rows and installs its query for the loaders' start-up checks
// (initialises the project environment first); finalizing frees it.
void initializeVarMapping();
void finalizeVarMapping();

}  // namespace qvx
