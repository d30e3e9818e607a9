#include "materials/structural/StructMX_APG_Discontinuity_MaterialSet.h"

namespace qvx {

void StructMX_APG_Register_Discontinuity_MaterialSet() {}

}  // namespace qvx
