#include "materials/soil/CommonMX_APG_Damping.h"

namespace qvx {

void CommonMX_APG_Register_Damping() {}

}  // namespace qvx
