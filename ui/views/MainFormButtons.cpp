/*
 * Tests each value of the plot-type enum against the offered set, so the buttons come out in enum
 * order, whatever the set holds.
 */
#include "ui/views/MainFormButtons.h"

#include "runtime/Enum.h"

namespace qvx {

std::vector<TPlotType> ShownPlotTypeButtons(TPlotTypes AAvailable) {
  std::vector<TPlotType> shown;
  for (std::size_t i = 0; i < EnumCount<TPlotType>(); ++i) {
    const auto type = static_cast<TPlotType>(i);
    if (!AAvailable.Contains(type) || type == TPlotType::ptNodeLabels || type == TPlotType::ptStressPointLabels)
      continue;
    shown.push_back(type);
  }
  return shown;
}

}  // namespace qvx
