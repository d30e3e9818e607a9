// The model-information menus of a window for one open project, and what
// their items run: a model-information table (shown when it has data), an
// information tree, the material-set forms, or a structures table. The window
// hands in a menu to fill (TProjectTablesMenu) and the forms it can show
// (TProjectTablesForms); the items' handlers are kept by item, and an item the
// window takes away must be forgotten (ForgetMenuItem) before it is freed. The
// open model-table forms follow the project's step changes.
//
//   TProjectTables tables(forms, project);
//   tables.FillModelMenus(projectMenu);   // "Input nodes", ..., "Rigid body results"
//   tables.Update();                      // after the model changed
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "features/tables/TabelDataModel.h"
#include "features/tables/TreeNodeInfo.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Object.h"
#include "visualization/core/MenuEntry.h"

namespace qvx {

class TDataModel;
class TReportInformation;
class TVisualizationProject_Abstract;

// Where the project tables append their entries: an item with a caption, an
// image index and a click handler, and separators.
class TProjectTablesMenu {
public:
  virtual ~TProjectTablesMenu() = default;
  virtual TMenuEntry& AddItem(const std::string& ACaption, std::int32_t AImageIndex, TMenuClickEvent AOnClick) = 0;
  virtual void AddSeparator() = 0;
};

// An open model-table form, as the project tables follow it.
class TModelTableFormRef {
public:
  virtual ~TModelTableFormRef() = default;
  virtual bool Visible() const = 0;
  virtual void ReInitializeTableDataModel() = 0;
};

// What the items show, each owned by the window.
class TProjectTablesForms {
public:
  virtual ~TProjectTablesForms() = default;
  // Shows the data in a model-table form; the form (alive until FormClosed).
  virtual TModelTableFormRef* ShowModelTable(std::unique_ptr<TTabelDataModel> AData) = 0;
  virtual void ShowTree(std::unique_ptr<TRootTreeNodeInfo> ATree) = 0;
  virtual void ShowWarning(const std::string& AText, const std::string& ACaption) = 0;
  // A structures table view of the report item over the structures (global IDs).
  virtual void ShowStructuresTable(const TReportInformation* AReportItem, TModelComponentSet AComponents,
                                   const std::vector<std::int32_t>& AStructureIndices) = 0;
  // The material-set forms of all load cases or of the current one; false: none can be shown.
  virtual bool CanShowMaterials() const { return false; }
  virtual void ShowMaterials(bool AAllLoadCases) {}
};

class TProjectTables : public TObject {
public:
  // The report items of the structures tables, by their catalogue IDs.
  static constexpr std::int32_t kVirtualInterfaceThicknessItem = 455, kDrainsItem = 148, kWellsItem = 479,
                                kAddedMassItem = 1830, kFixedEndAnchorsItem3D = 355, kFixedEndAnchorsItem2D = 550,
                                kNodeToNodeAnchorsItem2D = 424, kNodeToNodeAnchorsItem3D = 493;
  // Image indexes of the view menus' image list.
  static constexpr std::int32_t kTableImage = 2, kGeneralInformationImage = 5, kCalculationImage = 9;

  // Neither is owned; the step-changed handler goes with the object.
  TProjectTables(TProjectTablesForms& AForms, TVisualizationProject_Abstract* AProjectManager);
  ~TProjectTables() override;
  TProjectTables(const TProjectTables&) = delete;
  TProjectTables& operator=(const TProjectTables&) = delete;
  std::string ClassName() const override { return "TProjectTables"; }

  void FillModelMenus(TProjectTablesMenu& AParentMenu);
  void FillStructureMenus(TProjectTablesMenu& AParentMenu);
  void FillCSStructureMenus(TProjectTablesMenu& AParentMenu);
  void FillCrossSectionMenus(TProjectTablesMenu& AParentMenu);
  // Shows or hides the items that depend on the model's content.
  void Update();

  // Structures tables of the structure views (ASelectionOnly: the selected structures only).
  void ShowAddedMass(bool ASelectionOnly);
  void ShowDrains(bool ASelectionOnly);
  void ShowFixedAnchors(bool ASelectionOnly);
  void ShowNodeToNodeAnchors(bool ASelectionOnly);
  void ShowWells(bool ASelectionOnly);

  // Runs the item's handler; Exception "No handler registered for menu-item \"%s\"." without one.
  void MenuItemClick(TMenuEntry& ASender);
  // The window takes the item away: its handler goes, and a kept item is null again.
  void ForgetMenuItem(const TMenuEntry* AItem);
  // A model-table form closed.
  void FormClosed(TModelTableFormRef* AForm);
  int HandlerCount() const { return static_cast<int>(FMenuItemHandlers.size()); }
  const std::vector<TModelTableFormRef*>& ShownForms() const { return FShownForms; }
  // The global IDs of the structures of the types (the selected ones only with ASelectionOnly).
  std::vector<std::int32_t> GetStructureIndices(TStructureTypeSet ATypes, bool ASelectionOnly) const;

  // The items Update maintains; null until made.
  TMenuEntry* mnuLoadInformation = nullptr;
  TMenuEntry* mnuMovingLoadInformation = nullptr;
  TMenuEntry* mnuWaterLoads = nullptr;
  TMenuEntry* mnuPresDispInformation = nullptr;
  TMenuEntry* mnuVirtualInterfaceThickness = nullptr;
  TMenuEntry* mnuConnectionsInformation = nullptr;
  TMenuEntry* mnuSafetyDataInformation = nullptr;
  TMenuEntry* mnuRigidBodyConfiguration = nullptr;
  TMenuEntry* mnuRigidBodyResults = nullptr;

private:
  using TMenuItemHandler = std::function<void()>;
  TMenuEntry& AddMenu(TProjectTablesMenu& AParent, const std::string& ACaption, TTableDataModelClass ATableDataClass,
                      std::int32_t AImageIndex = kTableImage);
  TMenuEntry& AddMenuItem(TProjectTablesMenu& AParent, const std::string& ACaption, TMenuItemHandler AHandler,
                          std::int32_t AImageIndex = kTableImage);
  void AddMaterialItems(TProjectTablesMenu& AParentMenu);
  void ShowTable(const std::string& ACaption, TTableDataModelClass ATableDataClass);
  void ShowStructuresTable(TStructureTypeSet ATypes, const std::string& ACaption, std::int32_t AReportItemID,
                           TModelComponentType AComponent, bool ASelectionOnly);
  void FillStructureItems(TProjectTablesMenu& AParentMenu, bool AWithInputNodes, bool AWithRigidBodies);
  void VirtualInterfaceThicknessClick();
  void ProjectManagerStepChanged(TDataModel* const& AModel, const std::int32_t& APhase, const std::int32_t& AStep);
  bool IsResults() const;
  bool IsSelection() const;
  bool Is3D() const;
  TDataModel* DataModel() const;

  TProjectTablesForms& FForms;
  TVisualizationProject_Abstract* FProjectManager = nullptr;  // not owned
  std::unordered_map<const TMenuEntry*, TMenuItemHandler> FMenuItemHandlers;
  std::vector<TModelTableFormRef*> FShownForms;  // not owned
};

}  // namespace qvx
