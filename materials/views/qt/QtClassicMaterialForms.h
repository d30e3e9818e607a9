// The two "Material sets" forms over a project's classic materials, read-only,
// modeless, on top, freed when closed; each shows values in its own copy of the
// units. TfrmVistarMaterials: the set types, grouping and materials tree on the
// left (TfrmMaterialSelection), the focused material's pages in the middle
// (TMaterialView), Next and Close. TfrmVistarMultiMaterials: the material
// groups on the left, the selected group's materials side by side in one view;
// its display-units, print set-up, print and copy buttons are hidden.
//
//   auto* form = new TfrmVistarMaterials(owner, list, {}, &units, true);
//   form->show();
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

#include "core/Observers.h"
#include "objects/SystemOfUnits.h"
#include "runtime/ClassInfo.h"

class QAction;
class QListWidget;
class QPushButton;

namespace Ui {
class TfrmVistarMaterials;
class TfrmVistarMultiMaterials;
}  // namespace Ui

namespace qvx {

class TMaterialView;
class TMaterialsGroup;
class TMaterialsGroupList;
class TFormPropertyPanel;
class TPagePrinter;
class TQvxMaterial;
class TQvxMaterialClass;
class TQvxMaterialList;
class TQvxMaterialListFilter;
class TdmUnitsSelector;
class TfrmMaterialSelection;

// The distinct classes of the list's materials in the order they first appear.
std::vector<const TQvxMaterialClass*> ClassicMaterialClassesOf(const TQvxMaterialList* AMaterials);

class TfrmVistarMaterials : public QWidget {
public:
  TfrmVistarMaterials(QWidget* AOwner, TQvxMaterialList* AProjectMaterials, std::function<void()> APageSetup,
                      const TSystemOfUnits* ASystemOfUnits, bool AReadOnly = true);
  ~TfrmVistarMaterials() override;

  TfrmMaterialSelection* SelectionFrame() const { return FMaterialSelectionFrame; }
  // The view of the focused material; null when none is focused.
  TMaterialView* MaterialView() const { return FMaterialView.get(); }
  QPushButton* NextButton() const;
  const std::vector<const TQvxMaterialClass*>& MaterialClasses() const { return FMaterialClasses; }
  const TSystemOfUnits& PresentationSystemOfUnits() const { return FPresentationSystemOfUnits; }
  // Shows the material's pages (null: none); the material shown already is kept as it is.
  void ShowMaterial(TQvxMaterial* AMaterial);
  int ViewsCreated() const { return FViewsCreated; }

private:
  void updateNext();

  std::unique_ptr<Ui::TfrmVistarMaterials> FUi;
  bool FReadOnly;
  TQvxMaterialList* FProjectMaterials;
  std::function<void()> FPrinterPageSetupProcedure;
  std::vector<const TQvxMaterialClass*> FMaterialClasses;
  TfrmMaterialSelection* FMaterialSelectionFrame = nullptr;
  std::unique_ptr<TMaterialView> FMaterialView;
  std::unique_ptr<TObserver> FNextObserver;
  std::unique_ptr<TFormPropertyPanel> FPanel;
  TSystemOfUnits FPresentationSystemOfUnits;
  TSystemOfUnits FProjectSystemOfUnits;
  int FViewsCreated = 0;
};

class TfrmVistarMultiMaterials : public QWidget {
public:
  TfrmVistarMultiMaterials(QWidget* AOwner, TQvxMaterialList* AProjectMaterials, std::function<void()> APageSetup,
                           const TSystemOfUnits* ASystemOfUnits, bool AReadOnly = true);
  ~TfrmVistarMultiMaterials() override;

  QListWidget* GroupList() const;
  TMaterialsGroup* SelectedGroup() const;
  // Shows the selected group's materials side by side (nothing without selection).
  void ShowSelectedGroup();
  TMaterialView* MaterialView() const { return FMaterialView.get(); }
  const TQvxMaterialListFilter* MaterialListFilter() const { return FMaterialListFilter.get(); }
  QPushButton* NextButton() const;
  TdmUnitsSelector* UnitsSelector() const { return FUnitsSelector.get(); }
  TSystemOfUnits& PresentationSystemOfUnits() { return FPresentationSystemOfUnits; }

private:
  void updateNext();
  void fillGroups();
  void rebuildGroups();

  std::unique_ptr<Ui::TfrmVistarMultiMaterials> FUi;
  bool FReadOnly;
  TQvxMaterialList* FProjectMaterials;
  std::function<void()> FPrinterPageSetupProcedure;
  // The printer "Print setup..." chose; null: each print asks.
  std::shared_ptr<TPagePrinter> FChosenPrinter;
  std::unique_ptr<TMaterialsGroupList> FMaterialGroups;
  std::unique_ptr<TQvxMaterialListFilter> FMaterialListFilter;
  std::unique_ptr<TMaterialView> FMaterialView;
  std::unique_ptr<TObserver> FNextObserver;
  std::unique_ptr<TFormPropertyPanel> FPanel;
  TSystemOfUnits FPresentationSystemOfUnits;
  TSystemOfUnits FProjectSystemOfUnits;
  std::unique_ptr<TdmUnitsSelector> FUnitsSelector;
  std::unique_ptr<TObserver> FListObserver;
};

}  // namespace qvx
