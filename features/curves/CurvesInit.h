// Start and end of the curves: the curve quantity names (translated, so after
// the user-interface language is chosen), the curve point classes of the
// command language, and the curves' services to the project manager.
#pragma once

namespace qvx {

void initializeCurves();
void finalizeCurves();

}  // namespace qvx
