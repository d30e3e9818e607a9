// Start and end of the scene builders' target: the plots' enumerations and
// classes, the project manager's plot services and the model view's kind in the
// registry of view kinds. Starts the visualization core first.
#pragma once

namespace qvx {

void initializeScene();
void finalizeScene();

}  // namespace qvx
