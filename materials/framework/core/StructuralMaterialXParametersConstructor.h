// The base of the parameters constructors of structural parameter groups.
#pragma once

#include "materials/framework/core/MaterialXParametersConstructor.h"

namespace qvx {

class TStructMXParametersConstructor : public TMXParametersConstructor {
public:
  using TMXParametersConstructor::TMXParametersConstructor;
  std::string ClassName() const override { return "TStructMXParametersConstructor"; }
};

}  // namespace qvx
