#include "materials/framework/core/MaterialXAssociatedParameterGroup.h"

#include "materials/framework/core/MaterialXClient_Abstract.h"

namespace qvx {

bool TMXAssociatedParameterGroupClass::IsEnabled() const {
  const auto& client = MaterialXClient();
  return (client.Is2D() && IsAvailableIn2D()) || (client.Is3D() && IsAvailableIn3D());
}

}  // namespace qvx
