// What the cross-section view windows hand the windows above them: the result
// menus of a window (CsCurvesResultMenusOf) that the cross-section curves copy,
// opened through the curves' opener (OpenCsCurvesView). The cuts' table items
// come from the model tables' maker of the view windows (ProjectTablesMaker).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "visualization/core/CrossSectionCurves.h"

namespace qvx {

class TViewMenus;

// The window's menus of these captions as they are now, in order (a caption
// the window lacks is left out): the result menus of its curves.
std::vector<TCsCurvesResultMenu> CsCurvesResultMenusOf(const TViewMenus& AMenus,
                                                       std::initializer_list<std::string_view> ACaptions);

}  // namespace qvx
