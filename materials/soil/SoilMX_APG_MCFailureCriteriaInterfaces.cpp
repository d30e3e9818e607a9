#include "materials/soil/SoilMX_APG_MCFailureCriteriaInterfaces.h"

namespace qvx {

void SoilMX_APG_Register_MCFailureCriteriaInterfaces() {}

}  // namespace qvx
