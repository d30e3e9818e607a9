// Start and end of the cross sections: the process-wide cache of material-point
// trees, and the maker of cross-section points the project manager uses.
#pragma once

namespace qvx {

void initializeSections();
void finalizeSections();

}  // namespace qvx
