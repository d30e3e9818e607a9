// The model-information menus of a window over Qt: the project tables fill a
// menu of the window's main menu, their items open model-table and tree
// forms owned by the window, warnings in message boxes, structures tables
// through the view factory, and the material-set forms once their maker is
// set. A handler goes with its menu item's action; a model-table form that
// closes is followed no more.
//
//   FProjectTables = std::make_unique<TQtProjectTables>(this, project);
//   FProjectTables->FillModelMenus(FMainMenu->AddMenu(TranslateText("&Project")));
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "features/tables/ProjectTables.h"
#include "ui/views/qt/ViewFactoryMakers.h"

class QObject;
class QWidget;

namespace qvx {

class TQtMenuEntry;
class TVisualizationProject_Abstract;

// Opens the material-set forms of all load cases or of the current one, owned by AOwner.
using TMaterialSetFormsMaker =
    std::function<void(QWidget* AOwner, TVisualizationProject_Abstract* AProjectManager, bool AAllLoadCases)>;
// The items of the material-set forms are hidden while no maker is set.
void SetMaterialSetFormsMaker(TMaterialSetFormsMaker AMaker);
const TMaterialSetFormsMaker& MaterialSetFormsMaker();
// The program's maker: tells the material client the project's dimension and whether its type allows flow,
// then opens, through the material views' service, the classic forms with USE_LEGACY_MATERIALS on, else the
// framework's: one material at a time for all load cases, a group side by side for the current one. The forms
// get the data model's list and the presentation units of its general information; nothing opens without
// a data model or while the service is empty.
void OpenMaterialSetForms(QWidget* AOwner, TVisualizationProject_Abstract* AProjectManager, bool AAllLoadCases);

class TQtProjectTables final : public TProjectTablesMenus {
public:
  // AOwnerForm owns the menu items and the forms; neither it nor the project is owned.
  TQtProjectTables(QWidget* AOwnerForm, TVisualizationProject_Abstract* AProjectManager);
  ~TQtProjectTables() override;
  TQtProjectTables(const TQtProjectTables&) = delete;
  TQtProjectTables& operator=(const TQtProjectTables&) = delete;

  void FillModelMenus(TQtMenuEntry& AParentMenu) override;
  void FillStructureMenus(TQtMenuEntry& AParentMenu) override;
  void FillCSStructureMenus(TQtMenuEntry& AParentMenu) override;
  void FillCrossSectionMenus(TQtMenuEntry& AParentMenu) override;
  void Update() override { FTables->Update(); }
  void ShowAddedMass(bool ASelectionOnly) override { FTables->ShowAddedMass(ASelectionOnly); }
  void ShowDrains(bool ASelectionOnly) override { FTables->ShowDrains(ASelectionOnly); }
  void ShowFixedAnchors(bool ASelectionOnly) override { FTables->ShowFixedAnchors(ASelectionOnly); }
  void ShowNodeToNodeAnchors(bool ASelectionOnly) override { FTables->ShowNodeToNodeAnchors(ASelectionOnly); }
  void ShowWells(bool ASelectionOnly) override { FTables->ShowWells(ASelectionOnly); }
  TProjectTables& Tables() { return *FTables; }

private:
  class TForms;
  class TMenu;
  std::unique_ptr<QObject> FContext;  // the connections' context: they go with this object
  std::unique_ptr<TForms> FForms;
  std::unique_ptr<TProjectTables> FTables;
};

}  // namespace qvx
