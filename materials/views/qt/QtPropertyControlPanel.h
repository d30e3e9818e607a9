// The side panel of the material forms as the property controls see it: a
// widget whose width the controls set (0 hides it). The form that makes one
// makes it the controls' parent panel; when the form goes, the panel lets go
// of the controls' registry if it is still their parent.
#pragma once

#include <QPointer>
#include <QWidget>

#include "materials/views/editors/MaterialPropertyControls.h"

namespace qvx {

class TQtPropertyControlPanel final : public IPropertyControlPanel {
public:
  explicit TQtPropertyControlPanel(QWidget* APanel) : FPanel(APanel) {}
  ~TQtPropertyControlPanel() override { Release(); }
  TQtPropertyControlPanel(const TQtPropertyControlPanel&) = delete;
  TQtPropertyControlPanel& operator=(const TQtPropertyControlPanel&) = delete;

  // Makes this panel the controls' parent, at width 0.
  void Install() {
    SetPanelWidth(0);
    TMaterialPropertyControls::SetParentControl(this);
  }
  // The controls forget the panel, when it is theirs (their current control goes first).
  void Release() {
    if (TMaterialPropertyControls::ParentControl() != this) return;
    TMaterialPropertyControls::ReleaseCurrentControl();
    TMaterialPropertyControls::SetParentControl(nullptr);
  }
  int PanelWidth() const override { return FPanel && FPanel->isVisible() ? FPanel->width() : 0; }
  void SetPanelWidth(int AWidth) override {
    if (!FPanel) return;
    FPanel->setVisible(AWidth > 0);
    if (AWidth > 0) FPanel->setFixedWidth(AWidth);
  }

private:
  QPointer<QWidget> FPanel;
};

}  // namespace qvx
