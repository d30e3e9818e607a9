#include "materials/structural/StructMX_APG_Cable_Ep.h"

namespace qvx {

void StructMX_APG_Register_Cable_Ep() {}

}  // namespace qvx
