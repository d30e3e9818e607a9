// Start and end of the command interpreter's target: the targets below it, then
// the registration of its object classes (groups are re-created by type name).
#pragma once

namespace qvx {

void initializeCommands();
void finalizeCommands();

}  // namespace qvx
