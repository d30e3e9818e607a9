/*
 * Fills a project's table and information menus and carries out their clicks. Items either open a
 * table model through ShowTable or run a callback that does its work when clicked, so the content
 * follows the project at that moment. Some items that depend on the model are kept in fields:
 * Update shows or hides them, and ForgetMenuItem must drop one that goes away. Opened tables are
 * remembered until FormClosed and refreshed after a step change. The structure tables collect
 * their structures, warn if there are none, and otherwise hand them to the forms with a report
 * item.
 */
#include "features/tables/ProjectTables.h"

#include <algorithm>

#include "core/MulticastEvent.h"
#include "core/Translate.h"
#include "features/tables/AreaVolumeInfoBuilder.h"
#include "features/tables/ConnectionsInfoBuilder.h"
#include "features/tables/ProjectInfoBuilder.h"
#include "features/tables/RigidBodyConfigurationsBuilder.h"
#include "features/tables/TableDataActiveStructures.h"
#include "features/tables/TableDataInputNodes.h"
#include "features/tables/TableDataLoadDisplacements.h"
#include "features/tables/TableDataRigidBodyResults.h"
#include "features/tables/TableDataStepInfo.h"
#include "model/CalcInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureLoads.h"
#include "project/manager/SelectionManager.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace project_tables {

// The model holds structures of the type.
bool HasStructures(const TDataModel* ADataModel, TStructureType AType) {
  // The const_cast is there because GetStructureTypeList is called on a non-const model; only the
  // count is read. A null model counts as having none.
  return ADataModel && const_cast<TDataModel*>(ADataModel)->GetStructureTypeList(AType).Count() > 0;
}

// One enabled moving load is enough, so the search stops at the first. List items that are no
// TStructureLoad are skipped through the null result of the cast.
bool HasMovingLoads(const TDataModel* ADataModel) {
  if (!ADataModel) return false;
  for (const TStructureType type : {TStructureType::fsPointLoad, TStructureType::fsLineLoad}) {
    const TStructureList& list = const_cast<TDataModel*>(ADataModel)->GetStructureTypeList(type);
    for (int i = 0; i < list.Count(); ++i) {
      const auto* load = dynamic_cast<const TStructureLoad*>(list.Items(i));
      if (load && load->Enabled() && load->IsMovingLoad()) return true;
    }
  }
  return false;
}

// Null is an accepted input: ForgetMenuItem sets item fields to null, and Update passes the fields
// on without a test.
void SetShown(TMenuEntry* AItem, bool AShown) {
  if (!AItem) return;
  AItem->SetVisible(AShown);
  AItem->SetEnabled(AShown);
}

// The result points into the catalogue and is not the caller's to delete. It is null when there is
// no catalogue or the ID is not in it, and ShowStructuresTable passes that null on to the forms.
const TReportInformation* ReportItemOfID(std::int32_t AID) {
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  if (!catalogue) return nullptr;
  const std::int32_t index = catalogue->IndexOfID(AID);
  return index < 0 ? nullptr : &catalogue->Items(index);
}

}  // namespace project_tables

using namespace project_tables;

TProjectTables::TProjectTables(TProjectTablesForms& AForms, TVisualizationProject_Abstract* AProjectManager)
    : FForms(AForms), FProjectManager(AProjectManager) {
  TMulticastEventManager::Register(this);
  if (FProjectManager) FProjectManager->OnStepChanged().AddHandler({this, &TProjectTables::ProjectManagerStepChanged});
}

TProjectTables::~TProjectTables() { TMulticastEventManager::Unregister(this); }

TDataModel* TProjectTables::DataModel() const { return FProjectManager ? FProjectManager->GetDataModel() : nullptr; }

bool TProjectTables::Is3D() const { return FProjectManager && FProjectManager->GetIs3D(); }

// Without a project manager the call type counts as undefined, so IsResults and IsSelection are
// both false. They are also both false for other call types, a third state in which FillModelMenus
// adds the load items but not the calculation items.
bool TProjectTables::IsResults() const {
  const TCallType call = FProjectManager ? FProjectManager->GetCallType() : TCallType::cltUndefined;
  return call == TCallType::cltCalculationResults || call == TCallType::cltPreviewIntermediateResults;
}

bool TProjectTables::IsSelection() const {
  const TCallType call = FProjectManager ? FProjectManager->GetCallType() : TCallType::cltUndefined;
  return call == TCallType::cltGeneratedMesh || call == TCallType::cltMeshPointSelection;
}

// --- items ---------------------------------------------------------------------------------------

TMenuEntry& TProjectTables::AddMenu(TProjectTablesMenu& AParent, const std::string& ACaption,
                                    TTableDataModelClass ATableDataClass, std::int32_t AImageIndex) {
  // The handler is kept in FMenuItemHandlers under the address of the item, and a click finds it
  // again through MenuItemClick. The caption is captured already translated, as ShowTable uses it
  // unchanged for its warning. ForgetMenuItem takes the entry out again.
  const std::string caption = TranslateText(ACaption);
  TMenuEntry& item = AParent.AddItem(caption, AImageIndex, [this](TMenuEntry& ASender) { MenuItemClick(ASender); });
  FMenuItemHandlers[&item] = [this, caption, ATableDataClass] { ShowTable(caption, ATableDataClass); };
  return item;
}

TMenuEntry& TProjectTables::AddMenuItem(TProjectTablesMenu& AParent, const std::string& ACaption,
                                        TMenuItemHandler AHandler, std::int32_t AImageIndex) {
  // The handler lives in the item's own click function, so these items have no entry in
  // FMenuItemHandlers and do not pass through MenuItemClick.
  return AParent.AddItem(TranslateText(ACaption), AImageIndex,
                         [AHandler = std::move(AHandler)](TMenuEntry&) { AHandler(); });
}

void TProjectTables::MenuItemClick(TMenuEntry& ASender) {
  const auto found = FMenuItemHandlers.find(&ASender);
  if (found == FMenuItemHandlers.end())
    throw Exception(Format("No handler registered for menu-item \"%s\".", {ASender.Caption()}));
  // Erasing the map entry through ForgetMenuItem would destroy the stored function while it runs;
  // the copy outlives that.
  const TMenuItemHandler handler = found->second;  // the handler may rebuild the menus
  handler();
}

// Compares addresses only and does not look into AItem. A field left pointing at a deleted item
// would be written to by the next Update, so a new item field has to be added to this list as
// well.
void TProjectTables::ForgetMenuItem(const TMenuEntry* AItem) {
  FMenuItemHandlers.erase(AItem);
  for (TMenuEntry** kept : {&mnuLoadInformation, &mnuMovingLoadInformation, &mnuWaterLoads, &mnuPresDispInformation,
                            &mnuVirtualInterfaceThickness, &mnuConnectionsInformation, &mnuSafetyDataInformation,
                            &mnuRigidBodyConfiguration, &mnuRigidBodyResults})
    if (*kept == AItem) *kept = nullptr;
}

void TProjectTables::FormClosed(TModelTableFormRef* AForm) {
  FShownForms.erase(std::remove(FShownForms.begin(), FShownForms.end(), AForm), FShownForms.end());
}

void TProjectTables::AddMaterialItems(TProjectTablesMenu& AParentMenu) {
  // Hidden while no material-set forms can be shown.
  const bool shown = FForms.CanShowMaterials();
  // The visibility is settled when the menu is filled; Update does not revisit it. The flag passed
  // on is true for all load cases, false for the current one.
  AddMenuItem(AParentMenu, "Material information (all load cases)", [this] {
    FForms.ShowMaterials(true);
  }).SetVisible(shown);
  AddMenuItem(AParentMenu, "Material information (current load case)", [this] {
    FForms.ShowMaterials(false);
  }).SetVisible(shown);
}

void TProjectTables::ShowTable(const std::string& ACaption, TTableDataModelClass ATableDataClass) {
  // The data model is created first and asked whether it has data, so that an empty table gives a
  // warning instead of a window. Ownership then moves to the forms; the returned form may be null,
  // and only a real one is remembered for step changes.
  std::unique_ptr<TTabelDataModel> data = ATableDataClass(FProjectManager);
  if (data->HasData()) {
    if (TModelTableFormRef* form = FForms.ShowModelTable(std::move(data))) FShownForms.push_back(form);
  } else {
    FForms.ShowWarning(TranslateText("There is no information to show"), ACaption);
  }
}

void TProjectTables::ProjectManagerStepChanged(TDataModel* const&, const std::int32_t&, const std::int32_t&) {
  // Works on a copy, because a form closed during the refresh may make FormClosed change
  // FShownForms, which would invalidate the loop. Hidden forms are passed over and not refreshed
  // for this step.
  const std::vector<TModelTableFormRef*> forms = FShownForms;
  for (TModelTableFormRef* form : forms)
    if (form->Visible()) form->ReInitializeTableDataModel();
}

// --- the menus -----------------------------------------------------------------------------------

void TProjectTables::FillModelMenus(TProjectTablesMenu& AParentMenu) {
  const bool selection = IsSelection();
  const bool results = IsResults();
  const bool is2D = !Is3D();
  if (is2D) AddMenu(AParentMenu, "Input nodes", TableDataModelClass<TTableDataInputNodes>());
  // Load and fixity items are left out for a generated mesh or a mesh point selection. The fields
  // set here are among those Update later shows or hides.
  if (!selection) {
    AddMenu(AParentMenu, "Node fixities", TableDataModelClass<TTableDataNodeFixities>());
    mnuLoadInformation = &AddMenu(AParentMenu, "Load information", TableDataModelClass<TTableDataLoads>());
    mnuMovingLoadInformation =
        &AddMenu(AParentMenu, "Moving Load information", TableDataModelClass<TMovingLoadsTable>());
    mnuWaterLoads = &AddMenu(AParentMenu, "Water load information", TableDataModelClass<TTableDataWaterLoads>());
    mnuPresDispInformation =
        &AddMenu(AParentMenu, "Prescribed displacement information", TableDataModelClass<TTableDataDisplacements>());
  }
  mnuVirtualInterfaceThickness =
      &AddMenuItem(AParentMenu, "Virtual interface thickness", [this] { VirtualInterfaceThicknessClick(); });
  mnuVirtualInterfaceThickness->SetEnabled(HasStructures(DataModel(), TStructureType::fsInterface));
  if (results && is2D) AddMenu(AParentMenu, "Applied volume strain", TableDataModelClass<TTableDataClusterVolumes>());
  // The callback runs the builder at the click, so each opening gives a fresh tree of the project
  // as it then is.
  AddMenuItem(AParentMenu, "Volume information",
              [this] { FForms.ShowTree(TAreaVolumeInfoBuilder::Build(FProjectManager)); });
  AddMaterialItems(AParentMenu);
  if (is2D) AddMenu(AParentMenu, "Deconfinement table", TableDataModelClass<TTableDataDeconfinement>());
  AParentMenu.AddSeparator();
  AddMenuItem(
      AParentMenu, "General information", [this] { FForms.ShowTree(TProjectInfoBuilder::Build(FProjectManager)); },
      kGeneralInformationImage);
  if (results) {
    AddMenuItem(
        AParentMenu, "Calculation information", [this] { FForms.ShowTree(TCalcInfoBuilder::Build(FProjectManager)); },
        kCalculationImage);
    AddMenu(AParentMenu, "Calculation info per phase", TableDataModelClass<TTableDataPhaseResultsAll>(),
            kCalculationImage);
    AddMenu(AParentMenu, "Calculation info per step", TableDataModelClass<TTableDataStepResultsAll>(),
            kCalculationImage);
    AddMenu(AParentMenu, "Step info", TableDataModelClass<TTableDataStepInfo>(), kCalculationImage);
    AddMenu(AParentMenu, "Structures per phase", TableDataModelClass<TTableDataActiveStructures>());
  }
  mnuConnectionsInformation = &AddMenuItem(AParentMenu, "Connections information", [this] {
    if (Is3D()) FForms.ShowTree(TConnectionsInfoBuilder3D(FProjectManager).Build());
    else FForms.ShowTree(TConnectionsInfoBuilder2D(FProjectManager).Build());
  });
  mnuSafetyDataInformation = &AddMenuItem(AParentMenu, "Safety information",
                                          [this] { FForms.ShowTree(TSafetyDataInfoBuilder(FProjectManager).Build()); });
  mnuRigidBodyConfiguration = &AddMenuItem(AParentMenu, "Rigid body configurations", [this] {
    FForms.ShowTree(TRigidBodyConfigurationsBuilder(FProjectManager).Build());
  });
  mnuRigidBodyResults = &AddMenu(AParentMenu, "Rigid body results", TableDataModelClass<TTableDataRigidBodyResults>());
  // Has to come last: Update reaches the items through the fields assigned above, and a field
  // assigned after it would miss this pass.
  Update();
}

// Common part of the structure menus. The items made here are not kept in fields, so Update does
// not reach them.
void TProjectTables::FillStructureItems(TProjectTablesMenu& AParentMenu, bool AWithInputNodes, bool AWithRigidBodies) {
  const bool results = IsResults();
  if (AWithInputNodes && !Is3D()) AddMenu(AParentMenu, "Input nodes", TableDataModelClass<TTableDataInputNodes>());
  AddMaterialItems(AParentMenu);
  AParentMenu.AddSeparator();
  AddMenuItem(
      AParentMenu, "General information", [this] { FForms.ShowTree(TProjectInfoBuilder::Build(FProjectManager)); },
      kGeneralInformationImage);
  if (results) {
    AddMenuItem(
        AParentMenu, "Calculation information", [this] { FForms.ShowTree(TCalcInfoBuilder::Build(FProjectManager)); },
        kCalculationImage);
    AddMenu(AParentMenu, "Calculation info per step", TableDataModelClass<TTableDataStepResultsAll>(),
            kCalculationImage);
    AddMenu(AParentMenu, "Step info", TableDataModelClass<TTableDataStepInfo>(), kCalculationImage);
  }
  if (!IsSelection()) AddMenu(AParentMenu, "Structures per phase", TableDataModelClass<TTableDataActiveStructures>());
  TDataModel* dataModel = DataModel();
  // Whether there are rigid body configurations is decided once, while filling; FillModelMenus
  // adds the same item unconditionally and leaves the switching to Update.
  if (AWithRigidBodies && dataModel && dataModel->RigidBodyInfo().Configurations().Count() > 0)
    AddMenuItem(AParentMenu, "Rigid body configurations",
                [this] { FForms.ShowTree(TRigidBodyConfigurationsBuilder(FProjectManager).Build()); });
}

void TProjectTables::FillStructureMenus(TProjectTablesMenu& AParentMenu) {
  FillStructureItems(AParentMenu, true, true);
}

void TProjectTables::FillCSStructureMenus(TProjectTablesMenu& AParentMenu) {
  FillStructureItems(AParentMenu, false, false);
}

void TProjectTables::FillCrossSectionMenus(TProjectTablesMenu& AParentMenu) {
  // This item is kept in its field, so an Update call after the filling shows it only when the
  // model has interfaces.
  mnuVirtualInterfaceThickness =
      &AddMenuItem(AParentMenu, "Virtual interface thickness", [this] { VirtualInterfaceThicknessClick(); });
  FillCSStructureMenus(AParentMenu);
}

// Reads the model afresh, so it can be called again when the model has changed. Without a data
// model each condition is false, and the kept items are hidden and disabled.
void TProjectTables::Update() {
  TDataModel* dataModel = DataModel();
  using enum TStructureType;
  SetShown(mnuWaterLoads, HasStructures(dataModel, fsWDistLoad));
  SetShown(mnuLoadInformation, HasStructures(dataModel, fsDistLoad) || HasStructures(dataModel, fsLineLoad) ||
                                   HasStructures(dataModel, fsPointLoad));
  SetShown(mnuMovingLoadInformation, HasMovingLoads(dataModel));
  SetShown(mnuPresDispInformation, HasStructures(dataModel, fsPrediscDispl));
  SetShown(mnuVirtualInterfaceThickness, HasStructures(dataModel, fsInterface));
  SetShown(mnuConnectionsInformation, HasStructures(dataModel, fsHingePoint));
  SetShown(mnuSafetyDataInformation, dataModel && dataModel->CalcInfo() && dataModel->CalcInfo()->IsSafety());
  SetShown(mnuRigidBodyConfiguration, dataModel && dataModel->RigidBodyInfo().Configurations().Count() > 0);
  SetShown(mnuRigidBodyResults, dataModel && dataModel->RigidBodyInfo().RigidBodyResults().Count() > 0);
}

// --- structures tables ---------------------------------------------------------------------------

std::vector<std::int32_t> TProjectTables::GetStructureIndices(TStructureTypeSet ATypes, bool ASelectionOnly) const {
  std::vector<std::int32_t> indices;
  TDataModel* dataModel = DataModel();
  if (!dataModel) return indices;
  const TSelectionManager* selection = FProjectManager->GetSelectionManager();
  // Runs over the enumeration up to fsCable3D, so the result is ordered by type and then by place
  // in the type's list, whatever way the set was built. A type placed after fsCable3D would not be
  // visited.
  for (std::size_t t = 0; t <= static_cast<std::size_t>(TStructureType::fsCable3D); ++t) {
    const auto type = static_cast<TStructureType>(t);
    if (!ATypes.Contains(type)) continue;
    const TStructureList& list = dataModel->GetStructureTypeList(type);
    for (int i = 0; i < list.Count(); ++i) {
      const TStructure* structure = list.Items(i);
      // With ASelectionOnly and no selection manager nothing passes, and the result is empty.
      if (ASelectionOnly && !(selection && selection->IsElementSelected(structure->GetElementType(), structure->ID())))
        continue;
      indices.push_back(structure->GlobalID());
    }
  }
  return indices;
}

void TProjectTables::ShowStructuresTable(TStructureTypeSet ATypes, const std::string& ACaption,
                                         std::int32_t AReportItemID, TModelComponentType AComponent,
                                         bool ASelectionOnly) {
  // The caption arrives untranslated and is used only for the warning, which also appears when
  // structures exist but none is selected.
  const std::vector<std::int32_t> indices = GetStructureIndices(ATypes, ASelectionOnly);
  if (indices.empty()) {
    FForms.ShowWarning(TranslateText("There are no structures to show"), TranslateText(ACaption));
    return;
  }
  FForms.ShowStructuresTable(ReportItemOfID(AReportItemID), TModelComponentSet{AComponent}, indices);
}

void TProjectTables::VirtualInterfaceThicknessClick() {
  // Takes every interface of the model; there is no selection filter as in ShowStructuresTable.
  std::vector<std::int32_t> positions;
  if (TDataModel* dataModel = DataModel()) {
    const TStructureList& structures = dataModel->StructureList();
    for (int i = 0; i < structures.Count(); ++i)
      if (structures.Items(i)->StructureType() == TStructureType::fsInterface) positions.push_back(i);
  }
  if (positions.empty()) {
    FForms.ShowWarning(TranslateText("There are no structures to show"), TranslateText("Virtual interface thickness"));
    return;
  }
  FForms.ShowStructuresTable(ReportItemOfID(kVirtualInterfaceThicknessItem),
                             TModelComponentSet{static_cast<TModelComponentType>(21)}, positions);
}

void TProjectTables::ShowAddedMass(bool ASelectionOnly) {
  ShowStructuresTable(TStructureTypeSet{TStructureType::fsAddedMass}, "Added mass", kAddedMassItem,
                      static_cast<TModelComponentType>(40), ASelectionOnly);
}

void TProjectTables::ShowDrains(bool ASelectionOnly) {
  ShowStructuresTable(TStructureTypeSet{TStructureType::fsDrain, TStructureType::fsSurfaceDrain}, "Drains", kDrainsItem,
                      static_cast<TModelComponentType>(31), ASelectionOnly);
}

void TProjectTables::ShowFixedAnchors(bool ASelectionOnly) {
  // The dimension decides structure type, report item and component together, so the three have to
  // be changed as a set.
  if (Is3D())
    ShowStructuresTable(TStructureTypeSet{TStructureType::fsPointSupport}, "Fixed anchors", kFixedEndAnchorsItem3D,
                        static_cast<TModelComponentType>(20), ASelectionOnly);
  else
    ShowStructuresTable(TStructureTypeSet{TStructureType::fsFixedAnchor}, "Fixed anchors", kFixedEndAnchorsItem2D,
                        static_cast<TModelComponentType>(26), ASelectionOnly);
}

void TProjectTables::ShowNodeToNodeAnchors(bool ASelectionOnly) {
  // Only the report item differs between 2D and 3D here; type and component are the same.
  ShowStructuresTable(TStructureTypeSet{TStructureType::fsNodeToNodeAnchor}, "Node-to-node anchors",
                      Is3D() ? kNodeToNodeAnchorsItem3D : kNodeToNodeAnchorsItem2D,
                      static_cast<TModelComponentType>(27), ASelectionOnly);
}

void TProjectTables::ShowWells(bool ASelectionOnly) {
  ShowStructuresTable(TStructureTypeSet{TStructureType::fsWell}, "Wells", kWellsItem,
                      static_cast<TModelComponentType>(32), ASelectionOnly);
}

}  // namespace qvx
