#include "materials/structural/StructMX_APG_BeamCableProperties.h"

namespace qvx {

void StructMX_APG_Register_BeamCableProperties() {}

}  // namespace qvx
