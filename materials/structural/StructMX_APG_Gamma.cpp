#include "materials/structural/StructMX_APG_Gamma.h"

namespace qvx {

void StructMX_APG_Register_Gamma() {}

}  // namespace qvx
