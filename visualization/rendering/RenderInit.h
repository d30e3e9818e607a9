#pragma once

namespace qvx {

// Start and end of the OpenGL rendering (initialises the layers below first).
// The start registers the OpenGL renderer as the maker of the views' renderers.
void initializeRender();
void finalizeRender();

}  // namespace qvx
