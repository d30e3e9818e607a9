// Start and end of the command interpreter's target: the targets below it, then
// the registration of its object classes (groups are re-created by type name),
// of the accessors of the base objects and of the base extra property supplier.
#pragma once

namespace qvx {

void initializeCommands();
void finalizeCommands();

}  // namespace qvx
