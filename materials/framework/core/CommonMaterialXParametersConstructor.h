// The base of the parameters constructors of groups that soils and structural
// materials share (client geometry, damping).
#pragma once

#include "materials/framework/core/MaterialXParametersConstructor.h"

namespace qvx {

class TCMXParametersConstructor : public TMXParametersConstructor {
public:
  using TMXParametersConstructor::TMXParametersConstructor;
  std::string ClassName() const override { return "TCMXParametersConstructor"; }
};

}  // namespace qvx
