// What the cross-section view windows reach of the windows above them: the
// table items of cuts (the tables' windows). Those targets install the hooks
// when they start and take them away when they end; a window hides the menu
// item of a hook that is not installed. The cross-section curves open through
// the curves' opener (OpenCsCurvesView), with the result menus of the window
// that CsCurvesResultMenusOf copies.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "visualization/core/CrossSectionCurves.h"

namespace qvx {

class TMenuEntry;
class TViewMenus;

struct TCrossSectionWindowHooks {
  // Fills the menu with the table items of soil cuts, and of structure cuts.
  std::function<void(TMenuEntry& AMenu)> FillCrossSectionMenus;
  std::function<void(TMenuEntry& AMenu)> FillCSStructureMenus;
};

// The window's menus of these captions as they are now, in order (a caption
// the window lacks is left out): the result menus of its curves.
std::vector<TCsCurvesResultMenu> CsCurvesResultMenusOf(const TViewMenus& AMenus,
                                                       std::initializer_list<std::string_view> ACaptions);

// The installed hooks (empty until the windows above start).
TCrossSectionWindowHooks& CrossSectionWindowHooks();

}  // namespace qvx
