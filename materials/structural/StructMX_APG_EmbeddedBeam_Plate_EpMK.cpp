#include "materials/structural/StructMX_APG_EmbeddedBeam_Plate_EpMK.h"

namespace qvx {

void StructMX_APG_Register_EmbeddedBeam_Plate_EpMK() {}

}  // namespace qvx
