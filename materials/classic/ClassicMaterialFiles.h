// The classic material sets as the step data loader uses them: the material
// client's switches, reading the material file into the data model's list,
// read-only properties, presentation units and default structural colours.
#pragma once

#include "materials/classic/LegacyMaterialTools.h"

namespace qvx {

// Puts the classic material sets in place for the data loader (or takes them
// away). initializeClassicMaterials installs them.
void InstallClassicMaterialFiles(bool AInstall);
// The default colour of a colour index for the structural materials of a list
// read from files (the colour manager's defaults in the program). Without one
// the colours are left as they are.
void SetDefaultMaterialColorLookup(TColorOfIndexFunc ALookup);

}  // namespace qvx
