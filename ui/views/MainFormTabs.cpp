/*
 * Fills an empty tab strip once and later renames its last tab, with the tab count as the only
 * sign that the setup was done.
 */
#include "ui/views/MainFormTabs.h"

#include "core/Translate.h"

namespace qvx {

bool SetUpMainFormTabs(IMainFormTabStrip& AStrip, TOpenMode AOpenMode) {
  // On a later call this also leaves the strip's visibility untouched.
  if (AStrip.TabsCount() > 0) return false;
  AStrip.SetActiveTabIndex(AStrip.AddTab(TranslateText("Vistar"), kVistarTabColor));
  AStrip.AddSeparatorTab();
  AStrip.SetStripVisible(false);
  if (AOpenMode == TOpenMode::smAutomation) {
    AStrip.AddTab(TranslateText("Close"), kCloseTabColor);
    AStrip.SetStripVisible(true);
  }
  return true;
}

void MarkMainFormTabsForUpdate(IMainFormTabStrip& AStrip) {
  if (const int count = AStrip.TabsCount(); count > 0) AStrip.SetTabCaption(count - 1, TranslateText("Update"));
}

}  // namespace qvx
