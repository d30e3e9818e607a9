#include "materials/soil/SoilMX_APG_HSSmall.h"

namespace qvx {

void SoilMX_APG_Register_HSSmall() {}

}  // namespace qvx
