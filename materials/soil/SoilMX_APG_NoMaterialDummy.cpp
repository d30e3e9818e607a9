#include "materials/soil/SoilMX_APG_NoMaterialDummy.h"

namespace qvx {

void SoilMX_APG_Register_NoMaterialDummy() {}

}  // namespace qvx
