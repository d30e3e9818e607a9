#pragma once

namespace qvx {

// Start and end of the visualization core (initialises the layers below first).
// The start registers the colours, then the plot types and fixed texts, then
// the view flags' names, each translated for the language chosen by then.
void initializeVisCore();
void finalizeVisCore();

}  // namespace qvx
