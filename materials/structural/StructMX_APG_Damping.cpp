#include "materials/structural/StructMX_APG_Damping.h"

namespace qvx {

void StructMX_APG_Register_Damping() {}

}  // namespace qvx
