// Start and end of the cross sections: the process-wide cache of material-point
// trees, the maker of cross-section points the project manager uses, the
// node and stress-point search, the cross-section view kinds and the classes
// of centre lines known to the command language.
#pragma once

namespace qvx {

void initializeSections();
void finalizeSections();

}  // namespace qvx
