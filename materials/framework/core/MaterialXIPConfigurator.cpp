#include "materials/framework/core/MaterialXIPConfigurator.h"

#include "runtime/Format.h"

namespace qvx {

namespace materialx_ip_configurator {
[[noreturn]] void raiseDuplicate(const char* AKind, const std::string& AIPName) {
  throw EConfiguratorException(Format(
      "Cannot register %s function for %s. Duplicate entries are not allowed in MaterialX IP Configuration Registry",
      {AKind, AIPName}));
}
}  // namespace materialx_ip_configurator

void TIPConfigurationFunctor::SetVisibilityGetter(TVisibilityFunction AValue) {
  if (FVisibilityGetter) materialx_ip_configurator::raiseDuplicate("visibility", FIPName);
  FVisibilityGetter = std::move(AValue);
}

void TIPConfigurationFunctor::SetMutabilityGetter(TMutabilityFunction AValue) {
  if (FMutabilityGetter) materialx_ip_configurator::raiseDuplicate("mutability", FIPName);
  FMutabilityGetter = std::move(AValue);
}

void TIPConfigurationFunctor::SetValidEnumsGetter(TValidEnumsFunction AValue) {
  if (FValidEnumsGetter) materialx_ip_configurator::raiseDuplicate("valid enumeration", FIPName);
  FValidEnumsGetter = std::move(AValue);
}

}  // namespace qvx
