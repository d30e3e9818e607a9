#include "ui/views/qt/FrmVisualizationStructures.h"

#include <QAction>
#include <QMenu>

#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/VistarViewList.h"
#include "ui/views/qt/ManipulatorListBuilder.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/views/qt/ViewFactoryMakers.h"
#include "model/Nodes.h"
#include "ui/views/qt/NeighbourWindows.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/RendererAbstract.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/CrossSectionCurves.h"
#include "visualization/scene/StructureCurveData.h"
#include "visualization/scene/VisualizationDataStructures.h"
#include "visualization/scene/VisualizationStructures.h"
#include "visualization/scene/VisualizationStructures2D.h"

namespace qvx {

namespace frm_visualization_structures {

bool ShowsResults(TCallType ACallType) {
  const TCallType callType = MenuCallType(ACallType);
  return callType == TCallType::cltCalculationResults || callType == TCallType::cltPreviewIntermediateResults;
}

}  // namespace frm_visualization_structures

using namespace frm_visualization_structures;

TFrmVisualizationStructures::TFrmVisualizationStructures(QWidget* AOwner,
                                                         std::unique_ptr<TVisualizationDataStructures> AData,
                                                         TProjectManager* AProjectManager)
    : TFrmVisualization(AOwner, std::unique_ptr<TVisualizationData>(AData.release()), AProjectManager) {
  UseMenuRules<TStructuresViewMenus>();
  FillProjectMenu(TProjectMenuItems::pmiStructures);
  if (QAction* ignore = MenuAction("Ignore transitions")) {
    ignore->setCheckable(true);
    ignore->setVisible(true);
    connect(ignore, &QAction::triggered, this, [this] { mnuIgnoreTransitionsClick(); });
  }
  if (QAction* curves = MenuAction("Cross section curves"))
    connect(curves, &QAction::triggered, this, [this] { mnuCSCurveClick(); });
  // A stress point's entry has no sub-items: the entry itself chooses the point for its structure.
  if (QAction* curves = PopupAction("Select for curves"))
    connect(curves, &QAction::triggered, this, [this, curves] {
      if (!curves->menu()) mnuUseinCurvesClick(curves);
    });
  // 1. The data's display manager and scene builder; the panels follow its flags and legend range.
  KeepVisualization();
  TDisplayManager* display = DisplayManager();
  if (display) {
    FOnFlagChanged = TMulticastEventNoArgs::MakeAnonymousHandler([this] { UpdatePanelLayout(); });
    FOnMinMaxChanged = TMulticastEventNoArgs::MakeAnonymousHandler([this] {
      QMetaObject::invokeMethod(
          this, [this] { UpdatePanelLayout(); }, Qt::QueuedConnection);
    });
    display->OnFlagChanged().AddHandler(FOnFlagChanged);
    display->OnMinMaxChanged().AddHandler(FOnMinMaxChanged);
  }
  // 2. The connectivity plot is the soil's: results open with the total displacements.
  if (const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
      catalogue && display && AProjectManager && ShowsResults(AProjectManager->GetCallType()) &&
      display->DisplayType().IsEqual(catalogue->NamedItem(TNamedReportItem::nriConnectivityPlot)))
    display->SetDisplayType(catalogue->NamedItem(TNamedReportItem::nriTotalDisplacements));
  // 3. The kinds shown, fixed for the view's life.
  if (TVisualizationDataStructures* data = GetVisualizationDataStructures()) FStructureTypes = data->StructureTypes();
  DetermineCaption();
  // 4. The mouse tools of a structures view, the first one active.
  BuildManipulatorList(*this);
  // 6. The panels, the plot and its render data.
  AttachPlot();
  // 7. The scene; the selection the structures were taken from is done with.
  if (TVisualizationData* data = GetVisualizationData()) data->Initialize();
  if (TSelectionManager* selection = AProjectManager ? AProjectManager->SelectionManager() : nullptr)
    selection->RemoveAllElements();
  // 8. The mesh's sizes and the panels.
  if (TVisualizationData* data = GetVisualizationData()) data->UpdateMeshDimensions();
  UpdatePanelLayout();
  if (display && display->NodeSelection() && Visualization())
    Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
}

TFrmVisualizationStructures::~TFrmVisualizationStructures() {
  if (TDisplayManager* display = DisplayManager()) {
    display->OnFlagChanged().RemoveHandler(FOnFlagChanged);
    display->OnMinMaxChanged().RemoveHandler(FOnMinMaxChanged);
  }
}

TVisualizationDataStructures* TFrmVisualizationStructures::GetVisualizationDataStructures() const {
  return dynamic_cast<TVisualizationDataStructures*>(GetVisualizationData());
}

TManipulatorSetInputs TFrmVisualizationStructures::ManipulatorSetInputs() const {
  TManipulatorSetInputs inputs = TFrmVisualization::ManipulatorSetInputs();
  using enum TModelComponentType;
  const TModelComponentSet surfaces{esPlate, esInterface, esGeoGrid, esAddedMass, esDiscontinuity3D};
  const TVisualizationDataStructures* data = GetVisualizationDataStructures();
  inputs.StructuresWithSurfaces = data && !(data->StructureTypes() & surfaces).Empty();
  return inputs;
}

void TFrmVisualizationStructures::FormActivate() {
  TFrmVisualization::FormActivate();
  // Points picked after the calculation belong to the structures here.
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  if (TSelectionManager* selection = project ? project->SelectionManager() : nullptr)
    if (selection->NodeSelectionMode() == TNodeSelectionMode::nsmPostCalc)
      selection->SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalcStructures);
}

TViewMenuContext TFrmVisualizationStructures::MenuContext() const {
  TViewMenuContext context = TFrmVisualization::MenuContext();
  context.ShownComponents = FStructureTypes;
  if (const TVisualizationDataStructures* data = GetVisualizationDataStructures())
    context.CanDisplayScanLine = data->CanDisplayScanline();
  return context;
}

void TFrmVisualizationStructures::AdjustMenuToCurrentView() {
  const TProjectManager* project = ProjectManager();
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  if (catalogue && project) {
    // As a view of the soil says, for the structures shown and without soil models or parameter entries.
    TMenuVisibiltyData data = SoilViewMenuVisibilityData(*project);
    data.StructureTypeSet = ModelComponentsToStructureTypes(Is3DProject(), FStructureTypes);
    data.SoilModelTypes = {TSoilModelType::smNone};
    data.StateParameterCount = 0;
    data.CalcParameterCount = 0;
    catalogue->SetMainMenuVisibilities(MainMenuEntries(), data);
  }
  static_cast<TStructuresViewMenus&>(Menus()).HideItemsOfStructuresView();
  // A menu of results none of which the step holds for these structures is not offered (no empty menu).
  for (const char* caption : {"&Deformations", "F&orces", "Interface &stresses", "Discontinuity &stresses"})
    if (TMenuEntry* menu = Menus().Find(caption); menu && menu->Visible()) TViewMenus::HideEmptyMenu(*menu);
  if (QAction* ignore = MenuAction("Ignore transitions"); ignore && DisplayManager())
    ignore->setChecked(DisplayManager()->IgnoreTransitions());
}

namespace frm_visualization_structures {

std::vector<std::int32_t> IndicesOf(const TQvxIntegerList& AList) {
  std::vector<std::int32_t> indices;
  indices.reserve(static_cast<std::size_t>(AList.Count()));
  for (std::int32_t i = 0; i < AList.Count(); ++i) indices.push_back(AList.Get(i));
  return indices;
}

bool IsChecked(const QAction* AAction) { return AAction && AAction->isChecked(); }

}  // namespace frm_visualization_structures

void TFrmVisualizationStructures::OnTableClick() {
  TFrmVisualization::OnTableClick();
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  const TVisualizationDataStructures* data = GetVisualizationDataStructures();
  if (!project || !data || !DisplayManager()) return;
  // Smoothing in the low byte, ignored transitions in the high byte.
  const auto options = static_cast<std::uint16_t>(
      (frm_visualization_structures::IsChecked(MenuAction("Use result smoothing")) ? 1 : 0) |
      (frm_visualization_structures::IsChecked(MenuAction("Ignore transitions")) ? 0x100 : 0));
  TViewFactory::AddStructuresTableView(project, &DisplayManager()->DisplayType(), data->StructureTypes(),
                                       frm_visualization_structures::IndicesOf(data->StructureIndices()), options);
}

void TFrmVisualizationStructures::HandleTableReportInformationClicked(const TReportInformation& AItem) {
  if (AItem.OutputType() != TReportOutputType::otTable) return;
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  const TVisualizationDataStructures* data = GetVisualizationDataStructures();
  if (!project || !data) return;
  TViewFactory::AddStructuresTableView(project, &AItem, data->StructureTypes(),
                                       frm_visualization_structures::IndicesOf(data->StructureIndices()), 0);
}

void TFrmVisualizationStructures::mnuIgnoreTransitionsClick() {
  QAction* ignore = MenuAction("Ignore transitions");
  if (!ignore || !DisplayManager()) return;
  DisplayManager()->SetIgnoreTransitions(ignore->isChecked());
  if (TVisualizationData* data = GetVisualizationData()) data->Initialize();
  if (PlotPanel()) PlotPanel()->update();
}

void InstallStructuresViewMaker() {
  ViewFactoryMakers().Structures = [](QWidget* AOwner, TVistarProjectManager& AProject,
                                      TDisplayManager* AActive) -> TViewWindow {
    auto* list = dynamic_cast<TVistarViewList*>(AProject.ViewList());
    if (!list) return nullptr;
    // The kinds and structures of the selection.
    std::unique_ptr<TVisualizationDataStructures> data =
        TVisualizationDataStructures::Create(list->VisualizationProject(), AActive, {});
    if (!data) return nullptr;
    return std::make_unique<TFrmVisualizationStructures>(AOwner, std::move(data), &AProject);
  };
}

void TFrmVisualizationStructures::PreparePopupMenu(std::int32_t X, std::int32_t Y) {
  TFrmVisualization::PreparePopupMenu(X, Y);
  PrepareCurvesEntries(nullptr);
  const TCallType callType = ProjectManager() ? ProjectManager()->GetCallType() : TCallType::cltUndefined;
  if (MenuCallType(callType) != TCallType::cltCalculationResults &&
      callType != TCallType::cltPreviewIntermediateResults)
    return;
  TRenderer_Abstract* renderer = PlotPanel() ? PlotPanel()->Renderer() : nullptr;
  if (!renderer) return;
  const std::unique_ptr<TPlotRecList> records = renderer->PlotRecsAt(X, Y, 3);
  PrepareCurvesEntries(records ? FindFirstModelPlotRec(records.get()) : nullptr);
}

void TFrmVisualizationStructures::PrepareCurvesEntries(TPlotRec* ARecord) {
  QAction* curves = PopupAction("Select for curves");
  QAction* chart = PopupAction("Create chart");
  if (!curves || !chart) return;
  FCurvesPlotRec = nullptr;
  for (QAction* entry : {curves, chart}) {
    entry->setVisible(false);
    if (QMenu* items = entry->menu()) {
      entry->setMenu(nullptr);
      items->deleteLater();
    }
  }
  // Points of this view are points of its structures: a node offers the shown structures that use it, a
  // stress point the structure that owns it.
  const TVisualizationData* data = GetVisualizationData();
  if (!ARecord || !data || !data->DataModel()) return;
  if (const auto* point = dynamic_cast<const TPlotRecSymbolStressPoint*>(ARecord)) {
    const std::optional<TCurvesNodeSubItem> owner = CurvesStressPointOwner(*data->DataModel(), point->StressPoint());
    if (!owner) return;
    FCurvesPlotRec = ARecord;
    curves->setData(owner->StructureID);
    curves->setProperty("qvxStructureType", static_cast<int>(owner->StructureType));
    curves->setVisible(true);
    return;
  }
  const auto* node = dynamic_cast<const TPlotRecSymbolNode*>(ARecord);
  if (!node || !node->Node()) return;
  const std::vector<TCurvesNodeSubItem> structures =
      CurvesNodeSubItems(*data->DataModel(), node->Node(), FStructureTypes);
  if (structures.empty()) return;
  FCurvesPlotRec = ARecord;
  const bool charts = static_cast<bool>(NeighbourWindows().CreateChart);
  for (QAction* entry : {curves, chart}) {
    if (entry == chart && !charts) continue;
    auto* items = new QMenu(PopupMenuOfView());
    for (const TCurvesNodeSubItem& structure : structures) {
      QAction* item = items->addAction(QString::fromStdString(structure.Caption));
      item->setData(structure.StructureID);
      item->setProperty("qvxStructureType", static_cast<int>(structure.StructureType));
      if (entry == curves) connect(item, &QAction::triggered, this, [this, item] { mnuUseinCurvesClick(item); });
      else
        connect(item, &QAction::triggered, this, [this, item] {
          if (const auto& make = NeighbourWindows().CreateChart; make && FCurvesPlotRec) make(*this, *FCurvesPlotRec);
        });
    }
    entry->setMenu(items);
    entry->setVisible(true);
  }
}

void TFrmVisualizationStructures::mnuCSCurveClick() {
  TProjectManager* project = ProjectManager();
  const TVisualizationDataStructures* data = GetVisualizationDataStructures();
  if (!project || !data) return;
  // The floating dialogs and the mouse tool rest while the steps are chosen and the curves open.
  SuspendInteraction();
  struct TResume {
    TFrmVisualizationStructures& View;
    ~TResume() { View.ResumeInteraction(); }
  } resume{*this};
  TCrossSectionCurveDataFactory factory;
  if (const auto* scene2D = dynamic_cast<const TVisualizationStructures2D*>(data->Visualization()))
    factory = CreateCurveDataFactory(*scene2D);
  else if (const auto* scene = dynamic_cast<const TVisualizationStructures*>(data->Visualization()))
    factory = CreateCurveDataFactory(*scene);
  if (!factory) return;
  auto connection = std::make_unique<TCsCurvesConnectionData>(std::move(factory));
  for (const char* caption : {"&Deformations", "F&orces", "Interface &stresses", "Discontinuity &stresses"})
    if (const TMenuEntry* entry = Menus().Find(caption))
      connection->ResultMenus.push_back(CsCurvesResultMenuOf(*entry));
  OpenCsCurvesView(*project, DisplayManager(), std::move(connection));
}

void TFrmVisualizationStructures::mnuUseinCurvesClick(QAction* ASender) {
  if (!ASender || !FCurvesPlotRec) return;
  ActivateNodeStressPointSelector();
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  TSelectionManager* selection = project ? project->SelectionManager() : nullptr;
  if (!selection) return;
  const auto type = static_cast<TStructureType>(ASender->property("qvxStructureType").toInt());
  const std::int32_t structureID = ASender->data().toInt();
  if (const auto* node = dynamic_cast<const TPlotRecSymbolNode*>(FCurvesPlotRec); node && node->Node()) {
    selection->AddNode(node->Node(), TModelComponentSet{StructureTypeToModelComponent(type)}, structureID,
                       TSelectionAmount::saSelectOnlyOne);
  } else if (const auto* point = dynamic_cast<const TPlotRecSymbolStressPoint*>(FCurvesPlotRec);
             point && point->StressPoint()) {
    // The owner's point joins once: a point already chosen stays.
    const TPointVariant variant(point->StressPoint());
    TNodeStressPoint* known = nullptr;
    if (selection->NodeSelectionMode() == TNodeSelectionMode::nsmNone ||
        selection->ActiveCurvePoints().IsKnown(variant, known, type, structureID))
      return;
    selection->TogglePoint(variant, TModelComponentSet{StructureTypeToModelComponent(type)}, structureID,
                           TSelectionAmount::saSelectOnlyOne);
  }
}

}  // namespace qvx
