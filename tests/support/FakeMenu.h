// A window's main menu for the report menus' tests: the menu tree in memory.
// Own entries (a window's menu design) are added with AddOwn; the report
// catalogue inserts its report entries through the menu interface.
//
//   test::TFakeMenu menu;
//   menu.AddOwn("&Window", 1000);           // a fixed entry, kept at the end
//   manager.UpdateMainMenu(menu, onClick);
//   menu.Find("&Deformations")->Count();
#pragma once

#include "features/reports/ReportMenus.h"
#include "visualization/core/MemoryMenuEntry.h"

namespace qvx::test {

using TFakeMenu = TMemoryMenuEntry;

}  // namespace qvx::test
