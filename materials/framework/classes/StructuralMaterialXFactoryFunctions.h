// The factory functions of the seven structural material classes: they name the family's three
// top-level collection classes; everything else (building and repairing the
// trees below them) is the base's.
#pragma once

#include "materials/framework/core/MaterialXFactoryFunctions.h"

namespace qvx {

class TStructuralMaterialXFactoryFunctions : public TMaterialXFactoryFunctions {
  QVX_MX_CLASS(TStructuralMaterialXFactoryFunctions, TMaterialXFactoryFunctions)

public:
  TMXPropertyCollection* CreateUserMXPropertyCollection(TQvxObservableObject* AParent) const override;
  TMXPropertyCollection* CreateInternalMXPropertyCollection(TQvxObservableObject* AParent) const override;
  TMXPropertyCollection* CreateGlobalMXPropertyCollection(TQvxObservableObject* AParent) const override;
};

}  // namespace qvx
