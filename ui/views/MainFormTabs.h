// The main form's strip of tabs as the view windows set it up: on the first
// activation the strip gets the orange "Vistar" tab (active) and a separator
// and stays hidden; a project opened by automation adds the green "Close"
// tab and shows the strip. While points are chosen before the calculation,
// the last tab reads "Update" once the selection or the curve points change.
//
//   SetUpMainFormTabs(strip, project.OpenMode());
//   if (project.NodeSelectionMode() == TNodeSelectionMode::nsmPreCalc) MarkMainFormTabsForUpdate(strip);
#pragma once

#include <string>

#include "core/SystemColors.h"
#include "project/ProjectEnvironmentDefinitions.h"

namespace qvx {

// What the views need of the strip; the main form's Qt strip implements it.
class IMainFormTabStrip {
public:
  virtual ~IMainFormTabStrip() = default;
  virtual int TabsCount() const = 0;
  // The new tab's index; both its looks get the colour.
  virtual int AddTab(const std::string& ACaption, TColor AColor) = 0;
  virtual int AddSeparatorTab() = 0;
  virtual int ActiveTabIndex() const = 0;
  virtual void SetActiveTabIndex(int AIndex) = 0;
  virtual std::string TabCaption(int AIndex) const = 0;
  virtual void SetTabCaption(int AIndex, const std::string& ACaption) = 0;
  virtual bool IsStripVisible() const = 0;
  virtual void SetStripVisible(bool AVisible) = 0;
};

// The colours of the strip's own tabs (0x00BBGGRR).
inline constexpr TColor kVistarTabColor = 0x000083E9;  // red 233, green 131, blue 0
inline constexpr TColor kCloseTabColor = 0x0028BE69;   // red 105, green 190, blue 40

// A strip without tabs gets its first ones; a strip with tabs stays as it is.
// True when the tabs were made now.
bool SetUpMainFormTabs(IMainFormTabStrip& AStrip, TOpenMode AOpenMode);
// The last tab of the strip reads "Update" (translated); nothing without tabs.
void MarkMainFormTabsForUpdate(IMainFormTabStrip& AStrip);

}  // namespace qvx
