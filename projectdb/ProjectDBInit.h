#pragma once

namespace qvx {

// Start and end of the project-database layer (initialises the layers below first).
void initializeProjectDB();
void finalizeProjectDB();

}  // namespace qvx
