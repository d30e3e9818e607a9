// Which of the main form's plot-type buttons a view's plot types show: every
// offered type but the node and stress-point labels, which stay in the menus.
#pragma once

#include <vector>

#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {

std::vector<TPlotType> ShownPlotTypeButtons(TPlotTypes AAvailable);

}  // namespace qvx
