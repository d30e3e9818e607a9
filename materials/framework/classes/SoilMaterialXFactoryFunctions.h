// The factory functions of soil and interface materials: they name the family's three
// top-level collection classes; everything else (building and repairing the
// trees below them) is the base's.
#pragma once

#include "materials/framework/core/MaterialXFactoryFunctions.h"

namespace qvx {

class TSoilMaterialXFactoryFunctions : public TMaterialXFactoryFunctions {
  QVX_MX_CLASS(TSoilMaterialXFactoryFunctions, TMaterialXFactoryFunctions)

public:
  TMXPropertyCollection* CreateUserMXPropertyCollection(TQvxObservableObject* AParent) const override;
  TMXPropertyCollection* CreateInternalMXPropertyCollection(TQvxObservableObject* AParent) const override;
  TMXPropertyCollection* CreateGlobalMXPropertyCollection(TQvxObservableObject* AParent) const override;
};

}  // namespace qvx
