// Unit start and end of the structural-forces windows: the view factory's row
// of them, the radii dialog, the centre-line points window and the centre-line
// tools' creators.
#pragma once

namespace qvx {

void initializeForcesQt();
void finalizeForcesQt();

}  // namespace qvx
