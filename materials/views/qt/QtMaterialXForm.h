// The program's "Material sets" form on Qt: the project's MaterialX materials,
// one at a time. The left panel picks a set type and a material (the sets
// selection frame), the middle shows the material's tabs (a view frame per
// material, kept while the form lives), the bottom has Next and Close. The
// form works on copies of the project's materials and its own copy of the
// units, read-only; it is modeless, stays on top and frees itself when closed.
// Its layout is MaterialXForm.ui; the print, print set-up, print all and copy
// buttons print and copy the shown page. The sets tree's popup copies the
// material under the mouse as its definition line and pastes such a line onto
// it: the form's copy takes the pasted values (its name, colour and comments
// stay), the project's material never does.
//
//   auto* form = new TfrmVistarMaterialX(project->Materials(), &units);
//   form->show();
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QWidget>

#include "core/Observers.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "objects/SystemOfUnits.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;

namespace Ui {
class TfrmVistarMaterialX;
}

namespace qvx {

class TfrMaterialXGroup;
class TfrMaterialXSelection;
class TfrmMaterialXSetsSelection;
class TMaterialXGroupGenerator;
class TVistarMaterialXViewFrame;
class TFormPropertyPanel;
class TPagePrinter;

class TfrmVistarMaterialX : public QWidget {
public:
  TfrmVistarMaterialX(TQvxMaterialXList* AMaterialsX, const TSystemOfUnits* ASystemOfUnits, bool AReadOnly = true,
                      QWidget* AParent = nullptr)
      : TfrmVistarMaterialX(AMaterialsX, ASystemOfUnits, AReadOnly, AParent, false) {}
  ~TfrmVistarMaterialX() override;

  TQvxMaterialXList* ProjectMaterials() const { return FProjectMaterials.get(); }
  // The host of the left panel, which answers for the frame inside it.
  TfrMaterialXSelection* SelectionHost() const { return FHost; }
  // The groups of the copies: the generator's in the single form, the group frame's in the multi form.
  std::vector<TQvxMaterialXList*> GetMaterialGroups() const;
  // The caller's page set-up, kept; "Print setup..." runs it when set, else chooses the printer of the form's
  // next prints.
  std::function<void()> PrinterPageSetupProc;
  // What the form's buttons do: the shown material's page (or every material's, one a page) printed, the
  // printer chosen, the shown page's picture and values copied.
  void Print(bool AAllMaterials);
  void PrintSetup();
  void CopyToClipboard();
  // The form's actions by name ("actCopyToClipboard", "actPrint", "actPrintAll", "actNext",
  // "actPrintSetup", "actClose"); null for another name.
  QAction* Action(const char* AName) const;
  // The sets tree's popup ("&Copy", "&Paste"); null in the multi-material form.
  QMenu* MaterialPopup() const { return FMaterialPopup; }
  // The material's definition line on the clipboard.
  void CopyMaterial(TQvxMaterialX* AMaterial);
  // The clipboard's definition line carried onto the form's material, which is shown again; false, after
  // the error box, when the clipboard holds no material of its class.
  bool PasteMaterial(TQvxMaterialX* AMaterial);
  // The left panel of the single form; null in the multi-material form.
  TfrmMaterialXSetsSelection* SelectionFrame() const { return FSelection; }
  // The left panel of the multi-material form; null in the single form.
  TfrMaterialXGroup* GroupFrame() const { return FGroupFrame; }
  // The frame of the material shown; null before one is.
  TVistarMaterialXViewFrame* SelectedMaterialTreeViewFrame() const { return FShown; }
  int KeptFrameCount() const { return static_cast<int>(FMaterialTreeViews.size()); }
  QPushButton* NextButton() const { return FNext; }
  // Shows the frame of the material (null: nothing changes).
  void ShowMaterial(TQvxMaterialX* AMaterial);
  // Shows the group's materials side by side (null: nothing changes).
  void ShowMaterialGroup(TQvxMaterialXList* AGroup);
  void NextTab();

protected:
  TfrmVistarMaterialX(TQvxMaterialXList* AMaterialsX, const TSystemOfUnits* ASystemOfUnits, bool AReadOnly,
                      QWidget* AParent, bool AMultiMaterial);

private:
  void updateNext();
  void hideFrame();
  void showFrame(TVistarMaterialXViewFrame* AFrame, const std::string& AStatus);

  std::unique_ptr<Ui::TfrmVistarMaterialX> FUi;
  bool FReadOnly;
  QvxPtr<TQvxMaterialXList> FProjectMaterials;
  TSystemOfUnits FPresentationSystemOfUnits;
  TSystemOfUnits FProjectSystemOfUnits;
  std::unique_ptr<TMaterialXGroupGenerator> FMaterialGroupGenerator;
  QWidget* FMiddle;
  TfrMaterialXSelection* FHost = nullptr;
  TfrmMaterialXSetsSelection* FSelection = nullptr;
  TfrMaterialXGroup* FGroupFrame = nullptr;
  std::map<TQvxMaterialX*, TVistarMaterialXViewFrame*> FMaterialTreeViews;           // children of FMiddle
  std::map<TQvxMaterialXList*, TVistarMaterialXViewFrame*> FMaterialGroupTreeViews;  // children of FMiddle
  TVistarMaterialXViewFrame* FShown = nullptr;
  std::unique_ptr<TObserver> FNextObserver;
  std::unique_ptr<TFormPropertyPanel> FPanel;
  QPushButton* FNext = nullptr;
  QStatusBar* FStatusBar = nullptr;
  QMenu* FMaterialPopup = nullptr;
  // The material the popup was opened for (one of the copies).
  TQvxMaterialX* FPopupMaterial = nullptr;
  // The printer "Print setup..." chose; null: each print asks.
  std::shared_ptr<TPagePrinter> FChosenPrinter;
};

// The multi-material form: a group of materials of one type (soils: of one
// type and model) side by side, picked from the sorted list of groups.
class TfrmVistarMultiMaterialX : public TfrmVistarMaterialX {
public:
  TfrmVistarMultiMaterialX(TQvxMaterialXList* AMaterialsX, const TSystemOfUnits* ASystemOfUnits, bool AReadOnly = true,
                           QWidget* AParent = nullptr)
      : TfrmVistarMaterialX(AMaterialsX, ASystemOfUnits, AReadOnly, AParent, true) {}
};

}  // namespace qvx
