// Initialises every target of the program in layer order, as the program's
// start does; finalizeUnits() ends them in reverse. main() and the test
// environments call these; no registry fills itself from a static constructor.
#pragma once

namespace qvx {

void initializeUnits();
void finalizeUnits();

}  // namespace qvx
