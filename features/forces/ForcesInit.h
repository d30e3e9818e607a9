// Start and end of the structural forces: the classes the command language
// names and the list converter of the criteria objects. Safe to call more
// than once; the last end undoes the first start.
#pragma once

namespace qvx {

void initializeForces();
void finalizeForces();

}  // namespace qvx
