#include "materials/soil/CommonMX_APG_ClientGeometry.h"

namespace qvx {

void CommonMX_APG_Register_ClientGeometry() {}

}  // namespace qvx
