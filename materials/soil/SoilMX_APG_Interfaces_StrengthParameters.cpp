#include "materials/soil/SoilMX_APG_Interfaces_StrengthParameters.h"

namespace qvx {

void SoilMX_APG_Register_Interfaces_StrengthParameters() {}

}  // namespace qvx
