// What the cross-section view windows reach of the windows above them: the
// cross-section curves view (the curves' windows) and the table items of cuts
// (the tables' windows). Those targets install the hooks when they start and
// take them away when they end; a window hides the menu item of a hook that is
// not installed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "visualization/core/CrossSectionCurves.h"

namespace qvx {

class TFrmMDIViewBase_Virtual;
class TMenuEntry;

struct TCrossSectionWindowHooks {
  // Asks for the steps and opens the cross-section curves of the factory for
  // the window; AResultMenus names the result menus the curves offer.
  std::function<void(TFrmMDIViewBase_Virtual& AWindow, TCrossSectionCurveDataFactory AFactory,
                     const std::vector<std::string>& AResultMenus)>
      OpenCsCurvesView;
  // Fills the menu with the table items of soil cuts, and of structure cuts.
  std::function<void(TMenuEntry& AMenu)> FillCrossSectionMenus;
  std::function<void(TMenuEntry& AMenu)> FillCSStructureMenus;
};

// The installed hooks (empty until the windows above start).
TCrossSectionWindowHooks& CrossSectionWindowHooks();

}  // namespace qvx
