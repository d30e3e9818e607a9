#include "ui/commandline/qt/MainFormTabStrip.h"

#include "ui/commandline/qt/CustomTabsFrame.h"

namespace qvx {

namespace {
// The strip's height in pixels: an 8-point caption with room for the arrows.
constexpr int kStripHeight = 26;
}  // namespace

TMainFormTabStrip::TMainFormTabStrip(QWidget* AParent) : FFrame(new TframeCustomTabs(AParent)) {
  FFrame->setObjectName(QStringLiteral("frCustomTabs"));
  FFrame->setFixedHeight(kStripHeight);
}

QWidget* TMainFormTabStrip::Widget() const { return FFrame; }
int TMainFormTabStrip::TabsCount() const { return FFrame->Strip().TabsCount(); }
int TMainFormTabStrip::AddTab(const std::string& ACaption, TColor AColor) {
  return FFrame->Strip().AddTab(ACaption, AColor);
}
int TMainFormTabStrip::AddSeparatorTab() { return FFrame->Strip().AddSeparatorTab(); }
int TMainFormTabStrip::ActiveTabIndex() const { return FFrame->Strip().ActiveTabIndex(); }
void TMainFormTabStrip::SetActiveTabIndex(int AIndex) { FFrame->Strip().SetActiveTabIndex(AIndex); }
std::string TMainFormTabStrip::TabCaption(int AIndex) const { return FFrame->Strip().GetCustomTab(AIndex).Caption(); }
void TMainFormTabStrip::SetTabCaption(int AIndex, const std::string& ACaption) {
  FFrame->Strip().GetCustomTab(AIndex).SetCaption(ACaption);
}
// Shown or hidden by the form's wish: the frame's own flag, not whether the form is on screen.
bool TMainFormTabStrip::IsStripVisible() const { return !FFrame->isHidden(); }
void TMainFormTabStrip::SetStripVisible(bool AVisible) { FFrame->setVisible(AVisible); }

std::unique_ptr<IMainFormTabStripWidget> CreateMainFormTabStrip(QWidget* AParent) {
  return std::make_unique<TMainFormTabStrip>(AParent);
}

}  // namespace qvx
