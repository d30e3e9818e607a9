// Start and end of the model explorer's target: the targets below it, then the
// registration of the controller and source-to-cut mapping classes (the command language knows them by
// type name) and the auto mapping's class registry.
#pragma once

namespace qvx {

void initializeControllers();
void finalizeControllers();

}  // namespace qvx
