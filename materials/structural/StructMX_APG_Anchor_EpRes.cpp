#include "materials/structural/StructMX_APG_Anchor_EpRes.h"

namespace qvx {

void StructMX_APG_Register_Anchor_EpRes() {}

}  // namespace qvx
