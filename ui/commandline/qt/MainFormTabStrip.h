// The main form's strip of tabs over the painted tab frame (CustomTabsFrame.h):
// what the program hands the main form (TMainFormServices::CreateCustomTabs).
//
//   services.CreateCustomTabs = CreateMainFormTabStrip;
#pragma once

#include <memory>

#include "ui/views/qt/MainFormServices.h"

namespace qvx {

class TframeCustomTabs;

class TMainFormTabStrip final : public IMainFormTabStripWidget {
public:
  // The frame is made as a child of the parent, which owns it.
  explicit TMainFormTabStrip(QWidget* AParent);

  TframeCustomTabs& Frame() const { return *FFrame; }

  QWidget* Widget() const override;
  int TabsCount() const override;
  int AddTab(const std::string& ACaption, TColor AColor) override;
  int AddSeparatorTab() override;
  int ActiveTabIndex() const override;
  void SetActiveTabIndex(int AIndex) override;
  std::string TabCaption(int AIndex) const override;
  void SetTabCaption(int AIndex, const std::string& ACaption) override;
  bool IsStripVisible() const override;
  void SetStripVisible(bool AVisible) override;

private:
  TframeCustomTabs* FFrame = nullptr;
};

std::unique_ptr<IMainFormTabStripWidget> CreateMainFormTabStrip(QWidget* AParent);

}  // namespace qvx
