// The side panel of the material forms: the property controls' panel widget
// (TQtPropertyControlPanel) in place of the form's designed right-hand panel,
// made the controls' parent at width 0; Release lets the controls forget it
// when it is still theirs.
#pragma once

#include <QSplitter>
#include <QStyle>

#include "materials/views/editors/MaterialPropertyControls.h"
#include "materials/views/qt/QtMaterialPropertyXYList.h"

namespace qvx {

class TFormPropertyPanel {
public:
  // ADesigned (a widget of ASplitter) is replaced and freed.
  TFormPropertyPanel(QSplitter* ASplitter, QWidget* ADesigned) : FPanel(new TQtPropertyControlPanel) {
    FPanel->setObjectName("pnlRight");
    FPanel->setAutoFillBackground(true);
    FPanel->setStyleSheet("background-color: white;");
    const int index = ASplitter->indexOf(ADesigned);
    if (index >= 0) delete ASplitter->replaceWidget(index, FPanel);
    else FPanel->setParent(ASplitter);
    FPanel->SetPanelWidth(0);
    TMaterialPropertyControls::SetParentControl(FPanel);
  }
  ~TFormPropertyPanel() { Release(); }
  TFormPropertyPanel(const TFormPropertyPanel&) = delete;
  TFormPropertyPanel& operator=(const TFormPropertyPanel&) = delete;

  void Release() {
    if (TMaterialPropertyControls::ParentControl() != FPanel) return;
    TMaterialPropertyControls::ReleaseCurrentControl();
    TMaterialPropertyControls::SetParentControl(nullptr);
  }
  TQtPropertyControlPanel* Panel() const { return FPanel; }
  void SetPanelWidth(int AWidth) { FPanel->SetPanelWidth(AWidth); }

private:
  TQtPropertyControlPanel* FPanel;  // a child of the splitter
};

}  // namespace qvx
