// The colour-manager entry a structure type is drawn in (before its material's
// colour, where it has one, takes over).
#pragma once

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

// -1 for a type drawn without colour (node fixities).
int StructureTypeColorEntry(TStructureType AType);

}  // namespace qvx
