// The classic material sets as the step data loader uses them: the material
// client's switches, reading the material file into the data model's list,
// read-only properties, presentation units and default structural colours.
#pragma once

#include "materials/classic/ClassicMaterialsInit.h"
#include "materials/classic/LegacyMaterialTools.h"

namespace qvx {

// Puts the classic material sets in place for the data loader (or takes them
// away). initializeClassicMaterials installs them.
void InstallClassicMaterialFiles(bool AInstall);

}  // namespace qvx
