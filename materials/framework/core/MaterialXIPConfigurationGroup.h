// The configuration group of a parameter group: a class that only lists rules,
// handing one visibility, mutability or valid-enumeration function per derived
// property name to a registration procedure. Never instantiated; the registries
// call its three listings once per registration for a parameter group class.
#pragma once

#include <functional>
#include <string>

#include "materials/framework/core/MaterialXClassReferences.h"
#include "materials/framework/core/MaterialXIPConfigurator.h"

namespace qvx {

template <class T>
using TFunctionRegistrationProc = std::function<void(const std::string& APropertyName, const T& AFunction)>;

class TMXIPConfigurationGroup : public ClassInfo {
public:
  static const TMXIPConfigurationGroup& StaticClassType();

  // Each lists nothing here.
  virtual void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {}
  virtual void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {}
  virtual void EnumValidEnumsFunctions(const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const {}

protected:
  using ClassInfo::ClassInfo;
};

using TMXIPConfigurationGroupClass = const TMXIPConfigurationGroup*;

}  // namespace qvx
