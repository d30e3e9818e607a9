#pragma once

namespace qvx {

// Start and end of the result-file loaders (initialises the layers below first):
// the project directory becomes the class the lower layers create project
// directories with, and the input and mesh file loaders join the step data
// loader's table of loader classes.
void initializeResultFiles();
void finalizeResultFiles();

}  // namespace qvx
