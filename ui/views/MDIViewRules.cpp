/*
 * Composes the caption of a view window and a plain-text outline of its menus. The caption is
 * gathered from the project's state and then joined from its parts; the outline flattens two menu
 * trees into lines and splices one into the other. Nothing is kept between calls.
 */
#include "ui/views/MDIViewRules.h"

#include <algorithm>

#include "model/datamodel/MshGeometry.h"
#include "project/manager/ProjectManager.h"
#include "runtime/Format.h"
#include "platform/os/KnownFolders.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

// Each addition wraps the caption so far: project "A" with description "B" gives "A - B", then
// "TESSIK >>> A - B", and the database form goes around that.
std::string ComposeViewCaption(const std::string& AProjectName, const std::string& ADescription, bool AIsTessik,
                               const std::string& ALocation) {
  std::string caption = AProjectName + " - " + FormattedTextToReadableText(ADescription);
  if (AIsTessik) caption = "TESSIK >>> " + caption;
  if (!ALocation.empty()) caption = Format("USING NEXTGEN DB, %s - %s", {caption, ALocation});
  return caption;
}

std::string DetermineViewCaption(const TProjectManager& AProject, const std::string& ADescription,
                                 const TDatabaseLocationDescriber& ADescribeLocation) {
  const bool tessik = AProject.DataModel() && AProject.DataModel()->IsTessik();
  std::string location;
  // An empty describer must not be called; location then stays empty and the database form is left
  // out.
  if (AProject.IsNDMEnabled() && ADescribeLocation) {
    const std::string home =
        IncludeTrailingPathDelimiter(AProject.HomeProjectDirectoryName()) + AProject.DatabaseFileName();
    const std::string temp =
        IncludeTrailingPathDelimiter(AProject.ProjectTempDirectoryName()) + AProject.DatabaseFileName();
    location = ADescribeLocation(home, temp, AProject.HasBeenSaved());
  }
  return ComposeViewCaption(AProject.ProjectName(), ADescription, tessik, location);
}

void CollectMenuCaptions(const std::vector<TMenuOutlineItem>& AItems, std::vector<std::string>& ALines,
                         const std::string& APrefix) {
  for (const TMenuOutlineItem& item : AItems) {
    if (!item.Visible) continue;
    if (item.IsSeparator) {
      const std::string line = APrefix + "-";
      // A separator directly under its parent is dropped: after "+File" the prefix "++" is not
      // found, whereas after "++Open" the line "++-" is added.
      if (!ALines.empty() && ALines.back().find(APrefix) != std::string::npos && ALines.back() != line)
        ALines.push_back(line);
      continue;
    }
    // An item without a caption is skipped along with its sub-items.
    if (item.Caption.empty()) continue;
    ALines.push_back(APrefix + item.Caption);
    CollectMenuCaptions(item.Items, ALines, APrefix + "+");
  }
}

std::string MenuOutline(const std::vector<TMenuOutlineItem>& AMainMenu, const std::vector<TMenuOutlineItem>& AViewMenu,
                        const std::string& AWindowCaption) {
  std::vector<std::string> lines;
  CollectMenuCaptions(AMainMenu, lines);
  std::vector<std::string> viewLines;
  CollectMenuCaptions(AViewMenu, viewLines);
  // Matches a whole top-level line. When none matches, find returns end() and the view's lines are
  // appended.
  const auto window = std::find(lines.begin(), lines.end(), "+" + AWindowCaption);
  lines.insert(window, viewLines.begin(), viewLines.end());
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

}  // namespace qvx
