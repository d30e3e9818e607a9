/*
 * Puts the model-information tables of a project into Qt menus and windows. TProjectTables decides
 * which items and forms there are; TMenu turns its items into menu entries, and TForms opens the
 * windows it asks for. Both report back when Qt destroys an action or a form, through connections
 * bound to one context object, so that object has to go before the tables do. Material windows go
 * through a replaceable maker shared by the whole process.
 */
#include "features/tables/qt/ProjectTablesQt.h"

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>

#include "core/HiddenSettings.h"
#include "core/MessageBoxes.h"
#include "features/tables/base/qt/InfoForms.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "materials/views/qt/MaterialViewsService.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "ui/views/qt/ViewFactory.h"
#include "core/Translate.h"
#include "ui/views/qt/PrintOrCopyRun.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace project_tables_qt {

// Created empty at the first call, so a maker can be set at any time, even while other statics are
// still being initialized.
TMaterialSetFormsMaker& Maker() {
  static TMaterialSetFormsMaker maker;
  return maker;
}

}  // namespace project_tables_qt

// Replaces the maker for every window at once; with an empty one CanShowMaterials() turns false
// and ShowMaterials() does nothing.
void SetMaterialSetFormsMaker(TMaterialSetFormsMaker AMaker) { project_tables_qt::Maker() = std::move(AMaker); }

const TMaterialSetFormsMaker& MaterialSetFormsMaker() { return project_tables_qt::Maker(); }

// Two choices pick one of four service functions: legacy or current materials, and all load cases
// or not. With current materials and AAllLoadCases false, for example, ShowMultiMaterialX gets the
// MaterialXList. A missing model or an unset function opens nothing.
void OpenMaterialSetForms(QWidget* AOwner, TVisualizationProject_Abstract* AProjectManager, bool AAllLoadCases) {
  TDataModel* model = AProjectManager ? AProjectManager->GetDataModel() : nullptr;
  if (!model) return;
  const TMaterialViewsService& service = MaterialViewsService();
  TGenInfo* info = model->GenInfo();
  // Without general info the type stays undefined, which means no flow, and the units passed on
  // are null.
  const TProjectType type = info ? info->ProjectType() : TProjectType::ptUndefined;
  const bool allowFlow = type == TProjectType::ptQuelto2DVanilla || type == TProjectType::ptQuelto2DKinetra ||
                         type == TProjectType::ptQuelto2D2010OrNewer || type == TProjectType::ptQuelto2DX;
  // The show functions take only owner, list and units, so dimension and flow must reach the
  // service before the form is made.
  if (service.SetMaterialClientIs3D) service.SetMaterialClientIs3D(model->Is3D());
  if (service.SetMaterialClientAllowFlow) service.SetMaterialClientAllowFlow(allowFlow);
  const TSystemOfUnits* units = info ? info->PresentationSystemOfUnits() : nullptr;
  QWidget* form = nullptr;
  if (UseLegacyMaterials()) {
    const auto& show = AAllLoadCases ? service.ShowClassicMaterialSets : service.ShowClassicMultiMaterials;
    if (show) form = show(AOwner, model->MaterialList(), units);
  } else {
    const auto& show = AAllLoadCases ? service.ShowMaterialX : service.ShowMultiMaterialX;
    if (show) form = show(AOwner, model->MaterialXList(), units);
  }
  // The form's printouts lie inside the project's table header, naming the materials.
  if (form)
    SetPageFrame(form, ProjectTablePageFrame(AProjectManager, TranslateText("Materials")),
                 AProjectManager ? AProjectManager->GetCurrentProjectDescription() : std::string());
}

// --- the forms -----------------------------------------------------------------------------------

class TQtProjectTables::TForms final : public TProjectTablesForms {
public:
  TForms(QWidget* AOwner, TVisualizationProject_Abstract* AProjectManager, QObject* AContext)
      : FOwner(AOwner), FProjectManager(AProjectManager), FContext(AContext) {}
  // Has to follow construction, because the tables are themselves built with a reference to these
  // forms.
  void SetTables(TProjectTables* ATables) { FTables = ATables; }

  // The returned reference belongs to FRefs and is valid only until the form is destroyed; callers
  // must drop it on FormClosed().
  TModelTableFormRef* ShowModelTable(std::unique_ptr<TTabelDataModel> AData) override {
    auto* form = new TFrmModelTable(FOwner, FProjectManager, std::move(AData));
    FRefs.push_back(std::make_unique<TFormRef>(form));
    TFormRef* ref = FRefs.back().get();
    // The form frees itself when it closes; from then on it is followed no more.
    QObject::connect(form, &QObject::destroyed, FContext, [this, ref] {
      // The tables hear of it first, while the reference still exists; the erase after it frees
      // the object.
      if (FTables) FTables->FormClosed(ref);
      FRefs.erase(std::remove_if(FRefs.begin(), FRefs.end(), [ref](const auto& A) { return A.get() == ref; }),
                  FRefs.end());
    });
    form->show();
    return ref;
  }
  // Nothing is kept of a tree form, so its closing is not reported to the tables.
  void ShowTree(std::unique_ptr<TRootTreeNodeInfo> ATree) override {
    auto* form = new TTreeDataForm(FOwner, std::move(ATree));
    form->show();
  }
  void ShowWarning(const std::string& AText, const std::string& ACaption) override {
    ShowWarningMessage(AText, ACaption);
  }
  void ShowStructuresTable(const TReportInformation* AReportItem, TModelComponentSet AComponents,
                           const std::vector<std::int32_t>& AStructureIndices) override {
    // A view hands its visualization project over: the table view belongs to the project that holds it.
    auto* project = dynamic_cast<TVistarProjectManager*>(FProjectManager);
    // The manager is tried as the project itself first, then the project behind it; if neither
    // fits, no table opens.
    if (!project && FProjectManager)
      project = dynamic_cast<TVistarProjectManager*>(FProjectManager->GetProjectManager());
    if (project) TViewFactory::AddStructuresTableView(project, AReportItem, AComponents, AStructureIndices, 0);
  }
  bool CanShowMaterials() const override { return static_cast<bool>(MaterialSetFormsMaker()); }
  void ShowMaterials(bool AAllLoadCases) override {
    if (MaterialSetFormsMaker()) MaterialSetFormsMaker()(FOwner, FProjectManager, AAllLoadCases);
  }

private:
  struct TFormRef final : TModelTableFormRef {
    explicit TFormRef(TFrmModelTable* AForm) : Form(AForm) {}
    bool Visible() const override { return Form && Form->isVisible(); }
    void ReInitializeTableDataModel() override {
      if (Form) Form->ReInitializeTableDataModel();
    }
    // Becomes null by itself when Qt deletes the form, so a late call finds no form instead of a
    // dangling pointer.
    QPointer<TFrmModelTable> Form;
  };

  QWidget* FOwner = nullptr;
  TVisualizationProject_Abstract* FProjectManager = nullptr;
  QObject* FContext = nullptr;
  TProjectTables* FTables = nullptr;
  // Held by pointer so that references handed out keep their address when the vector grows.
  std::vector<std::unique_ptr<TFormRef>> FRefs;
};

// --- the menus -----------------------------------------------------------------------------------

class TQtProjectTables::TMenu final : public TProjectTablesMenu {
public:
  TMenu(TQtMenuEntry& AParent, TProjectTables& ATables, QObject* AContext)
      : FParent(AParent), FTables(ATables), FContext(AContext) {}
  TMenuEntry& AddItem(const std::string& ACaption, std::int32_t AImageIndex, TMenuClickEvent AOnClick) override {
    TQtMenuEntry& entry = FParent.AddItem(ACaption, std::move(AOnClick));
    entry.SetImageIndex(AImageIndex);
    // A window that rebuilds its menu frees the item's action: its handler goes with it.
    const TMenuEntry* key = &entry;
    // Copied out because the TMenu lives only during one fill, while the handler runs much later;
    // capturing this would dangle.
    TProjectTables* tables = &FTables;
    QObject::connect(entry.Action(), &QObject::destroyed, FContext, [tables, key] { tables->ForgetMenuItem(key); });
    return entry;
  }
  void AddSeparator() override { FParent.AddSeparator(); }

private:
  TQtMenuEntry& FParent;
  TProjectTables& FTables;
  QObject* FContext = nullptr;
};

// Each member needs the one before it, so the class must declare them in this order: context,
// forms, tables.
TQtProjectTables::TQtProjectTables(QWidget* AOwnerForm, TVisualizationProject_Abstract* AProjectManager)
    : FContext(std::make_unique<QObject>()),
      FForms(std::make_unique<TForms>(AOwnerForm, AProjectManager, FContext.get())),
      FTables(std::make_unique<TProjectTables>(*FForms, AProjectManager)) {
  FForms->SetTables(FTables.get());
}

TQtProjectTables::~TQtProjectTables() {
  // The connections go first, so that nothing reaches the tables while they go.
  FContext.reset();
}

// The menu adapter is temporary; the entries stay in AParentMenu, and their handlers point to the
// tables, not to the adapter.
void TQtProjectTables::FillModelMenus(TQtMenuEntry& AParentMenu) {
  TMenu menu(AParentMenu, *FTables, FContext.get());
  FTables->FillModelMenus(menu);
}

void TQtProjectTables::FillStructureMenus(TQtMenuEntry& AParentMenu) {
  TMenu menu(AParentMenu, *FTables, FContext.get());
  FTables->FillStructureMenus(menu);
}

void TQtProjectTables::FillCSStructureMenus(TQtMenuEntry& AParentMenu) {
  TMenu menu(AParentMenu, *FTables, FContext.get());
  FTables->FillCSStructureMenus(menu);
}

// As in the other fills, the adapter can only append, so a menu to be filled anew must be emptied
// beforehand.
void TQtProjectTables::FillCrossSectionMenus(TQtMenuEntry& AParentMenu) {
  TMenu menu(AParentMenu, *FTables, FContext.get());
  FTables->FillCrossSectionMenus(menu);
}

}  // namespace qvx
