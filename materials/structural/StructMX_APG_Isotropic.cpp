#include "materials/structural/StructMX_APG_Isotropic.h"

namespace qvx {

void StructMX_APG_Register_Isotropic() {}

}  // namespace qvx
