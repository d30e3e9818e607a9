#include "materials/soil/SoilMX_APG_GeneralPropertiesDamping.h"

namespace qvx {

void SoilMX_APG_Register_GeneralPropertiesDamping() {}

}  // namespace qvx
