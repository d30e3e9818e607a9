#include "ui/views/qt/FrmVisualizationModel.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "core/Observers.h"
#include "core/Translate.h"
#include "model/Nodes.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "runtime/Format.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/VistarViewList.h"
#include "ui/views/qt/ManipulatorListBuilder.h"
#include "ui/views/qt/Plot.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/RendererAbstract.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/scene/VisualizationDataModel.h"
#include "visualization/scene/VisualizationModel2D.h"
#include "ui/views/qt/NeighbourWindows.h"
#include "ui/views/qt/ViewFactory.h"

namespace qvx {

namespace frm_visualization_model {

constexpr int kKeyA = 'A';
constexpr int kKeyE = 'E';
constexpr int kKeyF = 'F';
constexpr int kKeyN = 'N';
constexpr int kKeyW = 'W';
constexpr std::int32_t kPopupPickSize = 3;
constexpr std::int32_t kSelectionLabelsTag = 1000;
// The structure type of a curve entry's sub-item (the help context of its menu item).
constexpr const char* kStructureTypeProperty = "qvxStructureType";

TShiftState ShiftOf(Qt::KeyboardModifiers AModifiers) {
  TShiftState shift;
  if (AModifiers.testFlag(Qt::ShiftModifier)) shift.Include(TShiftStateItem::ssShift);
  if (AModifiers.testFlag(Qt::AltModifier)) shift.Include(TShiftStateItem::ssAlt);
  if (AModifiers.testFlag(Qt::ControlModifier)) shift.Include(TShiftStateItem::ssCtrl);
  return shift;
}

}  // namespace frm_visualization_model

using namespace frm_visualization_model;

TFrmVisualizationModel::TFrmVisualizationModel(QWidget* AOwner, std::unique_ptr<TVisualizationDataModel> AData,
                                               TProjectManager* AProjectManager)
    : TFrmVisualization(AOwner, std::unique_ptr<TVisualizationData>(AData.release()), AProjectManager) {
  UseMenuRules<TModelViewMenus>();
  // The selection labels of a model view carry their own tag.
  if (TMenuEntry* labels = Menus().Find("Selection labels")) labels->SetTag(kSelectionLabelsTag);
  // 1. The data's display manager and scene builder.
  KeepVisualization();
  // 2. The panels follow the display manager's flags and legend range.
  if (TDisplayManager* display = DisplayManager()) {
    FOnFlagChanged = TMulticastEventNoArgs::MakeAnonymousHandler([this] { UpdatePanelLayout(); });
    // A new legend range may show or hide the legend panel: laid out again once the drawing is done.
    FOnMinMaxChanged = TMulticastEventNoArgs::MakeAnonymousHandler([this] {
      QMetaObject::invokeMethod(
          this, [this] { UpdatePanelLayout(); }, Qt::QueuedConnection);
    });
    display->OnFlagChanged().AddHandler(FOnFlagChanged);
    display->OnMinMaxChanged().AddHandler(FOnMinMaxChanged);
  }
  // The result menus follow what the view shows, however it came to show it (the explorer panel's ticks, the
  // keys, the filter): the stress point numbers are offered while stress points are shown. Once per burst of
  // changes, after them.
  if (TVisualizationData* data = GetVisualizationData()) {
    FOnVisibilityChanged = TMulticastEventNoArgs::MakeAnonymousHandler([this] {
      if (FResultMenusQueued) return;
      FResultMenusQueued = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            FResultMenusQueued = false;
            UpdateResultMenusToTheView();
          },
          Qt::QueuedConnection);
    });
    data->VisibilityManager().OnStateChanged().AddHandler(FOnVisibilityChanged);
  }
  // 3. The mouse tools of a model view, the first one active.
  BuildManipulatorList(*this);
  // 4 to 6. The view's panels, its plot and the plot's render data.
  AttachPlot();
  // 7. The scene.
  if (TVisualizationData* data = GetVisualizationData()) data->Initialize();
  // 8. Cross sections made or closed redraw the view.
  FCrossSectionObserver = std::make_unique<TObserver>([this](TObject*) { HandleCrossSectionChange(); });
  if (TVistarViewList* list = ViewList()) list->CrossSectionObserver().AttachObserver(FCrossSectionObserver.get());
  // 9. The mesh's sizes and the panels.
  if (TVisualizationData* data = GetVisualizationData()) data->UpdateMeshDimensions();
  UpdatePanelLayout();
  // 10. 2D: points are hit in the plane z = 0.
  if (!Is3DProject())
    if (TVisualizationData* data = GetVisualizationData(); data && data->PlotData())
      data->PlotData()->HitPlane().SetZPlane(0);
  // 11. Node selection starts at once when the display manager asks for it.
  if (TDisplayManager* display = DisplayManager(); display && display->NodeSelection() && Visualization())
    Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});

  // The right-click entries over results.
  // The curve entries of the view's popup.
  FPopupMenu = PopupMenuOfView();
  FUseInCurves = PopupAction("Select for curves");
  FCreateChart = PopupAction("Create chart");
  FUseInCurves->setVisible(false);
  FCreateChart->setVisible(false);
  connect(FUseInCurves, &QAction::triggered, this, [this] { mnuUseinCurvesClick(FUseInCurves); });
  connect(FCreateChart, &QAction::triggered, this, [this] { mnuCreateChartClick(FCreateChart); });
  DetermineCaption();
}

TFrmVisualizationModel::~TFrmVisualizationModel() {
  // The observer leaves the view list's observable itself, if that is still there (a window is freed after it
  // left its list, possibly after the list went).
  FCrossSectionObserver.reset();
  if (TDisplayManager* display = DisplayManager()) {
    display->OnFlagChanged().RemoveHandler(FOnFlagChanged);
    display->OnMinMaxChanged().RemoveHandler(FOnMinMaxChanged);
  }
  if (TVisualizationData* data = GetVisualizationData(); data && FOnVisibilityChanged)
    data->VisibilityManager().OnStateChanged().RemoveHandler(FOnVisibilityChanged);
}

TVisualizationDataModel* TFrmVisualizationModel::GetVisualizationDataModel() const {
  return dynamic_cast<TVisualizationDataModel*>(GetVisualizationData());
}

void TFrmVisualizationModel::CompleteSoilSelection(bool AVisible) {
  if (TVisualizationDataModel* data = GetVisualizationDataModel()) data->CompleteSoilSelection(AVisible);
  if (Visualization()) Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
  if (PlotPanel()) PlotPanel()->update();
}

void TFrmVisualizationModel::RemoveCrossSectionPlane() { HandleCrossSectionChange(); }

void TFrmVisualizationModel::HandleCrossSectionChange() {
  if (Visualization()) Visualization()->Invalidate({TVisChangeModes::vcmCrossSectionChanged});
  if (PlotPanel()) PlotPanel()->update();
}

void TFrmVisualizationModel::FormActivate() {
  TFrmVisualization::FormActivate();
  // The structures view selects structures after calculation; this one soil points.
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  if (TSelectionManager* selection = project ? project->SelectionManager() : nullptr)
    if (selection->NodeSelectionMode() == TNodeSelectionMode::nsmPostCalcStructures)
      selection->SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalc);
}

bool TFrmVisualizationModel::FormKeyDown(int AKey, TShiftState AShift) {
  if (TFrmVisualization::FormKeyDown(AKey, AShift)) return true;
  using enum TShiftStateItem;
  const TShiftState ctrlShift{ssCtrl, ssShift};
  const TShiftState ctrlAlt{ssCtrl, ssAlt};
  const TShiftState ctrl{ssCtrl};
  if (AShift == ctrlShift || AShift == ctrlAlt) {
    if (AKey == kKeyA) {
      CompleteSoilSelection(true);
      return true;
    }
    if (AKey == kKeyN) {
      CompleteSoilSelection(false);
      return true;
    }
    // "Forces view" comes with the forces subsystem; without its item the key does nothing.
    if (AKey == kKeyF) return false;
  }
  TDisplayManager* display = DisplayManager();
  if (Is3DProject() && display && (AKey == kKeyE || AKey == kKeyW) && (AShift == ctrl || AShift == ctrlShift)) {
    display->Explode(AKey == kKeyE ? TExplodeType::exExplode : TExplodeType::exImplode,
                     AShift == ctrl ? TExplodeDir::exOut : TExplodeDir::exIn);
    if (Visualization()) Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
    if (PlotPanel()) PlotPanel()->update();
    return true;
  }
  if (AKey == kKeyA && AShift == ctrl) {
    auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
    TSelectionManager* selection = project ? project->SelectionManager() : nullptr;
    if (selection && Visualization()) selection->SelectStructuralElementAll(Visualization()->VisibilityManager());
    return true;
  }
  return false;
}

void TFrmVisualizationModel::AdjustMenuToCurrentView() {
  // 1 and 2. The catalogue's result entries for the project and a view of the soil.
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  if (const TProjectManager* project = ProjectManager(); catalogue && project) {
    TMenuVisibiltyData data = SoilViewMenuVisibilityData(*project);
    // The whole model: its structures are drawn beside the soil (their columns join the soil's tables).
    if (const TDataModel* model = project->DataModel())
      for (const TStructure* structure : model->StructureList())
        if (structure) data.ModelStructureTypes.Include(structure->StructureType());
    catalogue->SetMainMenuVisibilities(MainMenuEntries(), data);
  }
  // 3 to 5. No structure results here; the deformations only with an item to show.
  TViewMenus& menus = Menus();
  menus.Hide({"F&orces", "Interface &stresses", "Discontinuity &stresses"});
  if (TMenuEntry* deformations = menus.Find("&Deformations")) TViewMenus::HideEmptyMenu(*deformations);
  menus.Hide({"Local axes", "Cross section curves", "Cross section h&eight", "Cross section &points",
              "Show whole structures", "Show structure on cross section", "Forces", "Cross section structures"});
}

void TFrmVisualizationModel::OnTableClick() {
  TFrmVisualization::OnTableClick();
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  TVisualizationDataModel* data = GetVisualizationDataModel();
  if (!project || !data) return;
  // The table keeps its own copy of the elements.
  const std::unique_ptr<TSoilElemList> visible = data->GetVisibleSoilElements(false);
  TViewFactory::AddModelTableView(project, DisplayManager(), visible.get());
}

void TFrmVisualizationModel::HandleTableReportInformationClicked(const TReportInformation& AItem) {
  if (AItem.OutputType() != TReportOutputType::otTable) return;
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  if (!project) return;
  // Only a plane picture of a 3D model limits the table to what it shows.
  std::unique_ptr<TSoilElemList> visible;
  if (const auto* plane = dynamic_cast<const TVisualizationModel2D*>(Visualization()); plane && Is3DProject())
    visible = plane->GetVisibleSoilElements(false);
  TViewFactory::AddModelTableView(project, &AItem, visible.get());
}

void TFrmVisualizationModel::PreparePopupMenu(std::int32_t X, std::int32_t Y) {
  TFrmVisualization::PreparePopupMenu(X, Y);
  FUseInCurves->setVisible(false);
  FCreateChart->setVisible(false);
  FCurvesPlotRec = nullptr;
  const TProjectManager* project = ProjectManager();
  const TCallType callType = project ? project->GetCallType() : TCallType::cltUndefined;
  if (MenuCallType(callType) != TCallType::cltCalculationResults &&
      callType != TCallType::cltPreviewIntermediateResults)
    return;
  TRenderer_Abstract* renderer = PlotPanel() ? PlotPanel()->Renderer() : nullptr;
  if (!renderer) return;
  const std::unique_ptr<TPlotRecList> records = renderer->PlotRecsAt(X, Y, kPopupPickSize);
  PrepareCurvesEntries(records ? FindFirstModelPlotRec(records.get()) : nullptr);
}

void TFrmVisualizationModel::PrepareCurvesEntries(TPlotRec* ARecord) {
  FUseInCurves->setVisible(false);
  FCreateChart->setVisible(false);
  FCurvesPlotRec = nullptr;
  for (QAction* entry : {FUseInCurves, FCreateChart}) {
    if (QMenu* items = entry->menu()) {
      entry->setMenu(nullptr);
      items->deleteLater();
    }
    entry->setData(-1);
    entry->setProperty(kStructureTypeProperty, 0);
  }
  const auto* node = dynamic_cast<const TPlotRecSymbolNode*>(ARecord);
  const auto* stressPoint = dynamic_cast<const TPlotRecSymbolStressPoint*>(ARecord);
  if ((!node || !node->Node()) && (!stressPoint || !stressPoint->StressPoint())) return;
  FCurvesPlotRec = ARecord;
  FUseInCurves->setVisible(true);
  // A chart needs the chart windows.
  FCreateChart->setVisible(static_cast<bool>(NeighbourWindows().CreateChart));
  const TVisualizationData* data = GetVisualizationData();
  if (!node || !data || !data->DataModel()) return;
  const std::vector<TCurvesNodeSubItem> structures = CurvesNodeSubItems(*data->DataModel(), node->Node());
  if (structures.empty()) {
    // A node of nothing offers nothing.
    if (!node->Node().IsSoilNode()) {
      FUseInCurves->setVisible(false);
      FCreateChart->setVisible(false);
    }
    return;
  }
  // The soil's point first, then one item per structure that uses the node.
  for (QAction* entry : {FUseInCurves, FCreateChart}) {
    auto* items = new QMenu(FPopupMenu);
    const bool chart = entry == FCreateChart;
    const auto add = [&](const std::string& ACaption, std::int32_t AStructureID, TStructureType AType) {
      QAction* item = items->addAction(QString::fromStdString(ACaption));
      item->setData(AStructureID);
      item->setProperty(kStructureTypeProperty, static_cast<int>(AType));
      connect(item, &QAction::triggered, this, [this, item, chart] {
        if (chart) mnuCreateChartClick(item);
        else mnuUseinCurvesClick(item);
      });
    };
    const TVarRec number[] = {node->Node().ID()};
    add(Format(TranslateText("Node %d of Soil"), number), -1, TStructureType::fsNone);
    for (const TCurvesNodeSubItem& structure : structures)
      add(structure.Caption, structure.StructureID, structure.StructureType);
    entry->setMenu(items);
  }
}

void TFrmVisualizationModel::mnuUseinCurvesClick(QAction* ASender) {
  if (!FCurvesPlotRec) return;
  ActivateNodeStressPointSelector();
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  TSelectionManager* selection = project ? project->SelectionManager() : nullptr;
  if (!selection) return;
  if (const auto* node = dynamic_cast<const TPlotRecSymbolNode*>(FCurvesPlotRec); node && node->Node()) {
    const std::int32_t structure = ASender && ASender->data().isValid() ? ASender->data().toInt() : -1;
    const auto type = static_cast<TStructureType>(ASender ? ASender->property(kStructureTypeProperty).toInt() : 0);
    if (type == TStructureType::fsNone) selection->AddNode(node->Node(), structure, TSelectionAmount::saSelectOnlyOne);
    else
      selection->AddNode(node->Node(), TModelComponentSet{StructureTypeToModelComponent(type)}, structure,
                         TSelectionAmount::saSelectOnlyOne);
  } else if (const auto* point = dynamic_cast<const TPlotRecSymbolStressPoint*>(FCurvesPlotRec);
             point && point->StressPoint()) {
    selection->AddStressPoint(point->StressPoint());
  }
}

void TFrmVisualizationModel::mnuCreateChartClick(QAction*) {
  if (const auto& chart = NeighbourWindows().CreateChart; chart && FCurvesPlotRec) chart(*this, *FCurvesPlotRec);
}

}  // namespace qvx
