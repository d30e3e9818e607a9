#include "materials/framework/core/MaterialXClassReferences.h"

#include "materials/framework/core/MaterialXFactoryFunctions.h"
#include "materials/framework/core/MaterialXIPConfigurationGroup.h"

namespace qvx {

const TMXIPConfigurationGroup& TMXIPConfigurationGroup::StaticClassType() {
  static const TMXIPConfigurationGroup info("TMXIPConfigurationGroup", nullptr);
  return info;
}

const TMaterialXFactoryFunctions& TMaterialXFactoryFunctions::StaticClassType() {
  static const TMaterialXFactoryFunctions info("TMaterialXFactoryFunctions", nullptr);
  return info;
}

}  // namespace qvx
