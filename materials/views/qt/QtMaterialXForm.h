// The program's "Material sets" form on Qt: the project's MaterialX materials,
// one at a time. The left panel picks a set type and a material (the sets
// selection frame), the middle shows the material's tabs (a view frame per
// material, kept while the form lives), the bottom has Next and Close. The
// form works on copies of the project's materials and its own copy of the
// units, read-only; it is modeless, stays on top and frees itself when closed.
//
//   auto* form = new TfrmVistarMaterialX(project->Materials(), &units);
//   form->show();
#pragma once

#include <map>
#include <memory>

#include <QWidget>

#include "core/Observers.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "objects/SystemOfUnits.h"

class QLabel;
class QPushButton;
class QStatusBar;

namespace qvx {

class TfrMaterialXGroup;
class TfrmMaterialXSetsSelection;
class TVistarMaterialXViewFrame;

class TfrmVistarMaterialX : public QWidget {
public:
  TfrmVistarMaterialX(TQvxMaterialXList* AMaterialsX, const TSystemOfUnits* ASystemOfUnits, bool AReadOnly = true,
                      QWidget* AParent = nullptr)
      : TfrmVistarMaterialX(AMaterialsX, ASystemOfUnits, AReadOnly, AParent, false) {}
  ~TfrmVistarMaterialX() override;

  TQvxMaterialXList* ProjectMaterials() const { return FProjectMaterials.get(); }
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
  void showFrame(TVistarMaterialXViewFrame* AFrame, const std::string& AStatus);

  bool FReadOnly;
  QvxPtr<TQvxMaterialXList> FProjectMaterials;
  TSystemOfUnits FPresentationSystemOfUnits;
  QWidget* FMiddle;
  TfrmMaterialXSetsSelection* FSelection = nullptr;
  TfrMaterialXGroup* FGroupFrame = nullptr;
  std::map<TQvxMaterialX*, TVistarMaterialXViewFrame*> FMaterialTreeViews;           // children of FMiddle
  std::map<TQvxMaterialXList*, TVistarMaterialXViewFrame*> FMaterialGroupTreeViews;  // children of FMiddle
  TVistarMaterialXViewFrame* FShown = nullptr;
  std::unique_ptr<TObserver> FNextObserver;
  QPushButton* FNext;
  QPushButton* FClose;
  QStatusBar* FStatusBar;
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
