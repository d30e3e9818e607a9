// The rules of a view window that need no widgets: its caption and the text
// outline of its menus merged into the main form's.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qvx {

class TProjectManager;

// Describes the copy of the project database a view uses (the file in the
// home folder when AUseHome, else the one in the temporary folder): "PROJECT
// DIR, <time>" or "TEMP DIR, <time>".
using TDatabaseLocationDescriber =
    std::function<std::string(const std::string& AHomeFile, const std::string& ATempFile, bool AUseHome)>;

// The caption of a view of the project: "<project> - <description as plain
// text>", "TESSIK >>> " in front for a project of the new calculation kernel,
// and, with the project database in use and a describer given, "USING NEXTGEN
// DB, <caption> - <location>".
std::string DetermineViewCaption(const TProjectManager& AProject, const std::string& ADescription,
                                 const TDatabaseLocationDescriber& ADescribeLocation);
// The same from its parts (ALocation empty: no database form).
std::string ComposeViewCaption(const std::string& AProjectName, const std::string& ADescription, bool AIsTessik,
                               const std::string& ALocation);

// A menu item as the outline sees it.
struct TMenuOutlineItem {
  std::string Caption;
  bool Visible = true;
  bool IsSeparator = false;
  std::vector<TMenuOutlineItem> Items;
};

// The lines of the visible items, depth first: "+" per depth (menu-bar items
// one) before the caption; a separator as prefix + "-" only when the line
// before holds that prefix and is not that separator already.
void CollectMenuCaptions(const std::vector<TMenuOutlineItem>& AItems, std::vector<std::string>& ALines,
                         const std::string& APrefix = "+");
// The main form's lines with the view menu's lines inserted before the line
// of the Window menu (AWindowCaption; at the end when there is none), joined
// by CRLF.
std::string MenuOutline(const std::vector<TMenuOutlineItem>& AMainMenu, const std::vector<TMenuOutlineItem>& AViewMenu,
                        const std::string& AWindowCaption);

}  // namespace qvx
