/*
 * Looks up each caption in the window's menus and converts the entries found; a caption listed
 * twice gives two menus, an empty list none.
 */
#include "features/sections/CrossSectionWindowHooks.h"

#include "ui/views/ViewMenus.h"

namespace qvx {

std::vector<TCsCurvesResultMenu> CsCurvesResultMenusOf(const TViewMenus& AMenus,
                                                       std::initializer_list<std::string_view> ACaptions) {
  std::vector<TCsCurvesResultMenu> menus;
  for (const std::string_view caption : ACaptions)
    if (const TMenuEntry* entry = AMenus.Find(caption)) menus.push_back(CsCurvesResultMenuOf(*entry));
  return menus;
}

}  // namespace qvx
