#include "materials/structural/StructMX_APG_MaterialSet.h"

namespace qvx {

void StructMX_APG_Register_MaterialSet() {}

}  // namespace qvx
