#include "materials/soil/SoilMX_APG_SOV_SSC.h"

namespace qvx {

void SoilMX_APG_Register_SOV_SSC() {}

}  // namespace qvx
