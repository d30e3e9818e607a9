// The base of the parameters constructors of soil parameter groups, with the
// declaration operations the soil groups share.
#pragma once

#include "materials/framework/core/MaterialXParametersConstructor.h"

namespace qvx {

class TSMXParametersConstructor : public TMXParametersConstructor {
public:
  using TMXParametersConstructor::TMXParametersConstructor;
  std::string ClassName() const override { return "TSMXParametersConstructor"; }

protected:
  // The derived "K0Primary" (caption "K_0,x#"): the stored "K0PrimaryDirect"
  // while the stored "K0Determination" is manual, else AGetValue (the model's
  // automatic K0). Typing a value freezes the secondary K0, makes the
  // determination manual and stores the value.
  TQvxIntrinsicPropertyDeclaration* AddK0PrimaryDeclaration(TGetIPDoubleValue AGetValue);
};

}  // namespace qvx
