// Start and end of the curves: the curve quantity names (translated, so after
// the user-interface language is chosen).
#pragma once

namespace qvx {

void initializeCurves();
void finalizeCurves();

}  // namespace qvx
