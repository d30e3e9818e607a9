#pragma once

#include <cstdint>
#include <functional>

namespace qvx {

// Start and end of the classic material sets (starts the calculation model
// first): the mode switches, the scan of the user-defined soil-model libraries
// and the program's material client (vertical axis y, 2D, until a project says
// otherwise). The program starts it after every other target's registrations.
void initializeClassicMaterials();
void finalizeClassicMaterials();

// The default colour of a colour index for the structural materials of a list
// read from files (the colour manager's defaults in the program). Without one
// the colours are left as they are.
void SetDefaultMaterialColorLookup(std::function<std::int32_t(std::int32_t AColorIndex)> ALookup);

}  // namespace qvx
