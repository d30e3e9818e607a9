#include "materials/structural/StructMX_APG_Discontinuity_MC.h"

namespace qvx {

void StructMX_APG_Register_Discontinuity_MC() {}

}  // namespace qvx
