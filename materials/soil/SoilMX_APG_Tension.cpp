#include "materials/soil/SoilMX_APG_Tension.h"

namespace qvx {

void SoilMX_APG_Register_Tension() {}

}  // namespace qvx
