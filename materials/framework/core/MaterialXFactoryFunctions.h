// The factory functions of a material class: the class that builds and repairs
// the tree of property collections under the materials of that class. Never
// instantiated; a material class registers its factory-functions class.
#pragma once

#include "materials/framework/core/MaterialXClassReferences.h"

namespace qvx {

class TMaterialXFactoryFunctions : public ClassInfo {
public:
  static const TMaterialXFactoryFunctions& StaticClassType();

protected:
  using ClassInfo::ClassInfo;
};

using TMaterialXFactoryFunctionsClass = const TMaterialXFactoryFunctions*;

}  // namespace qvx
