#include "materials/structural/StructMX_APG_AnchorProperties.h"

namespace qvx {

void StructMX_APG_Register_AnchorProperties() {}

}  // namespace qvx
