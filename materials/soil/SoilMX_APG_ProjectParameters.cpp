#include "materials/soil/SoilMX_APG_ProjectParameters.h"

namespace qvx {

void SoilMX_APG_Register_ProjectParameters() {}

}  // namespace qvx
