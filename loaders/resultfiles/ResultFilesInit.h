#pragma once

namespace qvx {

// Start and end of the result-file loaders (initialises the layers below first):
// the project directory becomes the class the lower layers create project
// directories with.
void initializeResultFiles();
void finalizeResultFiles();

}  // namespace qvx
