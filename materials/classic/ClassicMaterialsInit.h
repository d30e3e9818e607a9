#pragma once

namespace qvx {

// Start and end of the classic material sets (starts the calculation model
// first): the mode switches, the scan of the user-defined soil-model libraries
// and the program's material client (vertical axis y, 2D, until a project says
// otherwise). The program starts it after every other target's registrations.
void initializeClassicMaterials();
void finalizeClassicMaterials();

}  // namespace qvx
