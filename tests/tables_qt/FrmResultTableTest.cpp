// The result-table window over the model tables of the shared models: the
// fill and its row count, the zoom texts, switching the kind of rows and
// smoothing, the header line of per-element tables, what a failed fill
// leaves, and the window on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <string>

#include "core/HiddenSettings.h"
#include "core/QvxIntegerList.h"
#include "core/QvxTasks.h"
#include "core/QvxSingleThreadScope.h"
#include "model/VistarXInMemory.h"
#include "model/VistarXWrapper.h"
#include "features/reports/ReportCatalogue.h"
#include "features/reports/VistarReportInfoManager.h"
#include "features/tables/TableDataCrossSection.h"
#include "features/tables/TableDataModel.h"
#include "features/tables/TableDataStructuralForces.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "visualization/core/VisualizationProject.h"
#include "tests/support/PileCenterLines.h"
#include "tests/support/PileFixtures.h"
#include "features/sections/CrossSectionPoints.h"
#include "features/tables/TableDataStructures.h"
#include "features/tables/base/TableManager.h"
#include "features/tables/base/qt/TableGrid.h"
#include "features/reports/qt/QvxMenuStyle.h"
#include "features/tables/qt/FrmResultTable.h"
#include "project/manager/VistarScriptingServices.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "runtime/Exceptions.h"
#include "tests/support/ModelTableFixtures.h"
#include "tests/support/StructureTableFixtures.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/manager/SelectionManager.h"

namespace qvx::test {
namespace frm_result_table_test {

using C = TContourType;
using D = TTableDataType;

// The window takes over the table data, but the item it was made from stays in F.Items and the
// project in F. Declare the fixture before the window, so that it is destroyed after it.
std::unique_ptr<TFrmResultTable> WindowOf(TModelTableFixture& F, D AType, std::initializer_list<C> ATypes) {
  return std::make_unique<TFrmResultTable>(nullptr, F.MakeTable(AType, ATypes), nullptr);
}

// A table whose fill fails as told.
class TFailingTable final : public TTableDataBase {
public:
  // AOutOfMemory picks the way the fill fails: std::bad_alloc, which the window turns into a
  // message, or an Exception, which it passes on to the caller.
  TFailingTable(TVisualizationProject_Abstract* AProject, bool AOutOfMemory)
      : TTableDataBase(AProject), FOutOfMemory(AOutOfMemory) {}
  void Initialize(TTableManager*, const TTableProgressEvent& AOnProgress) override {
    // Reports progress before throwing, so the failure comes in the middle of a fill and the
    // window has a started progress display to take back.
    AOnProgress(this, TProgressStage::psRunning, 40, false, {}, "Filling table");
    if (FOutOfMemory) throw std::bad_alloc();
    throw Exception("The results are gone");
  }
  void SaveToXML(pugi::xml_node&) const override {}
  void LoadFromXML(const pugi::xml_node&) override {}
  std::unique_ptr<TVisualizationDataBase> Clone() const override { return nullptr; }

private:
  bool FOutOfMemory;
};

// Follows one complete fill: the row count label, the view description and the caption must agree
// with the table manager, and the busy signs must be gone afterwards.
TEST(FrmResultTable, TheFillShowsItsRowsAndCaption) {
  TModelTableFixture F;
  auto window = WindowOf(F, D::tdElementStressPoints, {C::ctUx});
  EXPECT_EQ(window->windowTitle().toStdString(), "Table of results");
  window->InitializeTable();
  const int rows = window->TableGrid().GetTableManager()->RowCount();
  ASSERT_GT(rows, 0);
  EXPECT_EQ(window->RowCountLabel().text().toStdString(), std::to_string(rows) + " rows");
  EXPECT_EQ(window->GetViewDescription(), window->TableGrid().GetTableManager()->Caption());
  EXPECT_FALSE(window->ProgressBar().isVisible());
  // Qt keeps override cursors on a stack, so a null pointer here means that each cursor set during
  // the fill was restored.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // An empty table.
  auto empty = WindowOf(F, D::tdSoilMaterialPoints, {C::ctUx});
  empty->InitializeTable();
  EXPECT_EQ(empty->RowCountLabel().text().toStdString(), "0 rows");
  // The menus the main window merges.
  const std::vector<QMenu*> menus = window->ViewMenus();
  // At least two, because the catalogue's menus may stand between "&View" and "&Tools". That is
  // why the test looks at front and back and not at fixed indices.
  ASSERT_GE(menus.size(), 2u);
  EXPECT_EQ(menus.front()->title().toStdString(), "&View");
  EXPECT_EQ(menus.back()->title().toStdString(), "&Tools");
  // The checked action follows the display type of the data, here tdElementStressPoints.
  EXPECT_TRUE(window->StressPointsAction().isChecked());
  EXPECT_FALSE(window->NodesAction().isChecked());
}

TEST(FrmResultTable, TheZoomTextsSetTheGridsViewFactor) {
  struct TCase {
    const char* Text;
    double Factor;
  };
  // A percentage is divided by 100, so "63%" gives 0.63. A text that is no number, such as "much",
  // falls back to 1.0, the unzoomed grid.
  for (const TCase& c : {TCase{"300%", 3.0}, TCase{"63%", 0.63}, TCase{"20%", 0.2}, TCase{"much", 1.0}})
    EXPECT_DOUBLE_EQ(TFrmResultTable::ViewFactorOf(c.Text), c.Factor) << c.Text;
  TModelTableFixture F;
  auto window = WindowOf(F, D::tdElementNodes, {C::ctUx});
  QComboBox& zoom = window->ViewFactorCombo();
  // Pins the length of the list, because the selection below goes by position: index 5 must be
  // "63%".
  ASSERT_EQ(zoom.count(), 8);
  EXPECT_EQ(zoom.currentText().toStdString(), "100%");
  zoom.setCurrentIndex(5);
  EXPECT_EQ(zoom.currentText().toStdString(), "63%");
}

TEST(FrmResultTable, TheItemsKindsOfLocationsEnableTheKindsOfRows) {
  TModelTableFixture F;
  struct TCase {
    TNSPMPTypeSet Kinds;
    bool Nodes, StressPoints;
  };
  // With nodes alone there is nothing to choose, so both actions are off. Nodes with stress points
  // enable both. Stress points with soil material points enable the stress points, while the
  // action for material points stays hidden.
  for (const TCase& c : {TCase{{TNSPMPType::nspmpNode}, false, false},
                         TCase{{TNSPMPType::nspmpNode, TNSPMPType::nspmpStressPoint}, true, true},
                         TCase{{TNSPMPType::nspmpStressPoint, TNSPMPType::nspmpSoilMaterialPoint}, false, true}}) {
    auto data = F.MakeTable(D::tdElementNodes, {C::ctUx});
    // MakeTable leaves the item it made at the end of F.Items. The changed set is handed over with
    // SetTableType before the window is built, because the window takes the data with it.
    F.Items.back()->FNSPMPTypeSet = c.Kinds;
    data->SetTableType(*F.Items.back());
    TFrmResultTable window(nullptr, std::move(data), nullptr);
    window.InitializeTable();
    EXPECT_EQ(window.NodesAction().isEnabled(), c.Nodes);
    EXPECT_EQ(window.StressPointsAction().isEnabled(), c.StressPoints);
    EXPECT_FALSE(window.MaterialPointsAction().isVisible());  // no material-point project
    EXPECT_TRUE(window.SmoothingAction().isEnabled());
  }
}

TEST(FrmResultTable, AnotherKindOfRowsFillsAgainTheShownOneDoesNot) {
  TModelTableFixture F;
  auto data = F.MakeTable(D::tdElementNodes, {C::ctUx});
  F.Items.back()->FNSPMPTypeSet = {TNSPMPType::nspmpNode, TNSPMPType::nspmpStressPoint};
  data->SetTableType(*F.Items.back());
  // Starts from nodes explicitly, so that triggering the nodes action below asks for what is
  // already shown.
  data->SetDisplayType(D::tdElementNodes);
  auto window = std::make_unique<TFrmResultTable>(nullptr, std::move(data), nullptr);
  window->InitializeTable();
  // A fill prepares its contour types in the project, which adds to this list. The test uses its
  // size to tell whether a fill took place: unchanged after the nodes action, larger after the
  // stress points action.
  const std::size_t prepared = F.Project.PreparedContourTypes().size();
  window->NodesAction().trigger();  // shown already
  EXPECT_EQ(F.Project.PreparedContourTypes().size(), prepared);
  window->StressPointsAction().trigger();
  EXPECT_GT(F.Project.PreparedContourTypes().size(), prepared);
  EXPECT_EQ(window->TableData().DisplayType(), D::tdElementStressPoints);
  EXPECT_EQ(window->TableGrid().GetTableManager()->RowCount(),
            F.DataModel().SoilElementList().Items(0)->GetNrStressPoints());
  // Smoothing must change in both places, in the table data and in the check mark of the action.
  window->SmoothingAction().trigger();
  EXPECT_TRUE(window->TableData().Smoothed());
  EXPECT_TRUE(window->SmoothingAction().isChecked());
}

TEST(FrmResultTable, ActivationPreparesTheItemsResultsAndTellsTheMainWindow) {
  TModelTableFixture F;
  auto data = F.MakeTable(D::tdElementNodes, {C::ctUy, C::ctUx});
  // Set before the data moves into the window; this is the state that activation has to bring back
  // to the action.
  data->SetSmoothed(true);
  TFrmResultTable window(nullptr, std::move(data), nullptr);
  std::vector<std::string> told;
  // Each handler notes its own name, or "?" if the sender is not this window, so one comparison at
  // the end covers the calls, their order and their sender.
  window.SetSelectorHandlers([&](TObject* ASender) { told.push_back(ASender == &window ? "steps" : "?"); },
                             [&](TObject* ASender) { told.push_back(ASender == &window ? "plot type" : "?"); },
                             [&](TObject* ASender) { told.push_back(ASender == &window ? "active" : "?"); });
  // Puts the action out of step with the data on purpose. Qt's setChecked does not emit triggered,
  // so this is not the same as a click. FormActivate must then check the action again from the
  // data.
  window.SmoothingAction().setChecked(false);
  const std::size_t before = F.Project.PreparedContourTypes().size();
  window.FormActivate();
  const std::vector<C>& prepared = F.Project.PreparedContourTypes();
  // Compares just the types added since the baseline. They come in the order of the item, ctUy
  // before ctUx, and not sorted.
  EXPECT_EQ(std::vector<C>(prepared.begin() + static_cast<std::ptrdiff_t>(before), prepared.end()),
            (std::vector<C>{C::ctUy, C::ctUx}));
  EXPECT_TRUE(window.SmoothingAction().isChecked());
  EXPECT_EQ(told, (std::vector<std::string>{"steps", "plot type", "active"}));
}

TEST(FrmResultTable, PerElementTablesOf2DStructuresHaveAHeaderLine) {
  // The strip of triangles is the 2D model. The fixture made without arguments further down holds
  // the tetrahedra and serves as the 3D case.
  TModelTableFixture strip(TModelTableFixture::ModelKind::TriangleStrip);
  // The tables get the address of this list, so it is declared before the windows and outlives
  // them.
  TQvxIntegerList none;
  // Keeps the new item in the fixture's list, because the table is built from a reference to it
  // and the window lives on after the lambda returns.
  const auto make = [&](TModelTableFixture& AFixture, C AType) {
    AFixture.Items.push_back(MakeSoilTableItem(980, "Anchors", {AType}, TNSPMPType::nspmpStructureNode));
    return std::make_unique<TFrmTableStructures>(
        nullptr,
        std::make_unique<TTableDataStructures>(&AFixture.Project, *AFixture.Items.back(),
                                               TModelComponentSet{static_cast<TModelComponentType>(26)}, &none,
                                               TTableDataStructuresOptions{}),
        nullptr);
  };
  auto forces = make(strip, C::ctLinearStructureN);
  ASSERT_NE(forces->HeaderPanel(), nullptr);
  // isHidden is asked and not isVisible: the window is not shown here, so a child would be
  // reported as not visible whether or not it was hidden itself.
  EXPECT_FALSE(forces->HeaderPanel()->isHidden());
  EXPECT_EQ(forces->HeaderPanel()->findChild<QLabel*>("lbForcesPerElement")->text().toStdString(),
            "Results per structural element.");
  // The structure options refill the table.
  ASSERT_NE(forces->DisabledStructuresAction(), nullptr);
  EXPECT_TRUE(forces->DisabledStructuresAction()->isChecked());
  // The action starts checked, so one trigger unchecks it and ShowDisabledStructures becomes
  // false.
  forces->DisabledStructuresAction()->trigger();
  auto& structures = dynamic_cast<TTableDataStructures&>(forces->TableData());
  EXPECT_FALSE(structures.ShowDisabledStructures());
  forces->IgnoreTransitionsAction()->trigger();
  EXPECT_TRUE(structures.IgnoreTransitions());
  EXPECT_EQ(forces->RowCountLabel().text().toStdString(), "0 rows");
  // Displacements in 2D still get the panel, but hidden. In 3D there is no panel at all, so
  // callers must allow for a null HeaderPanel.
  auto displacements = make(strip, C::ctUx);
  ASSERT_NE(displacements->HeaderPanel(), nullptr);
  EXPECT_TRUE(displacements->HeaderPanel()->isHidden());
  // No header in 3D.
  TModelTableFixture tetrahedra;
  EXPECT_EQ(make(tetrahedra, C::ctLinearStructureN)->HeaderPanel(), nullptr);
}

TEST(FrmResultTable, EveryWayOutOfAFillRestoresCursorAndProgress) {
  TModelTableFixture F;
  // Running out of memory ends inside the window: InitializeTable returns normally, the message
  // label tells the reason and the row count is zero.
  TFrmResultTable memory(nullptr, std::make_unique<TFailingTable>(&F.Project, true), nullptr);
  memory.InitializeTable();
  EXPECT_EQ(memory.MessageLabel().text().toStdString(), "Not enough memory for filling the table.");
  EXPECT_EQ(memory.RowCountLabel().text().toStdString(), "0 rows");
  EXPECT_FALSE(memory.ProgressBar().isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  TFrmResultTable failing(nullptr, std::make_unique<TFailingTable>(&F.Project, false), nullptr);
  // Other exceptions leave InitializeTable. The progress bar and cursor must still be restored on
  // the way out, so the cleanup cannot wait for a normal return.
  EXPECT_THROW(failing.InitializeTable(), Exception);
  EXPECT_FALSE(failing.ProgressBar().isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A table that notes the threads its fill and the fill's loop ran on.
class TThreadNotingTable final : public TTableDataBase {
public:
  explicit TThreadNotingTable(TVisualizationProject_Abstract* AProject) : TTableDataBase(AProject) {}
  // Clears the noted loop threads first, so after a second fill the set holds the threads of that
  // fill alone. The window's progress callback is ignored.
  void Initialize(TTableManager*, const TTableProgressEvent&) override {
    FillThread = std::this_thread::get_id();
    LoopThreads.clear();
    TQvxTaskController::ExecuteThreadedLoop(
        "rows",
        [this](int, int) {
          // The loop body may run on several threads at once, and std::set allows no concurrent
          // inserts, hence the lock.
          const std::lock_guard lock(FMutex);
          LoopThreads.insert(std::this_thread::get_id());
        },
        1000, 1);
  }
  void SaveToXML(pugi::xml_node&) const override {}
  void LoadFromXML(const pugi::xml_node&) override {}
  std::unique_ptr<TVisualizationDataBase> Clone() const override { return nullptr; }

  std::thread::id FillThread;
  std::set<std::thread::id> LoopThreads;

private:
  std::mutex FMutex;
};

// A new-kernel model's table fills on the calling thread, loops included, without the process-wide toggle;
// other models' tables fill on a worker.
TEST(FrmResultTable, ANewKernelModelsTableFillsOnTheCallingThread) {
  TModelTableFixture F;
  auto data = std::make_unique<TThreadNotingTable>(&F.Project);
  // Taken before the move. Moving the unique_ptr hands over the pointer but leaves the table where
  // it is, so the reference is valid as long as the window owns the table.
  TThreadNotingTable& table = *data;
  TFrmResultTable window(nullptr, std::move(data), nullptr);
  const auto caller = std::this_thread::get_id();
  window.InitializeTable();
  EXPECT_NE(table.FillThread, caller);
  // Giving the model this mesh is the one change between the two fills, so the move from a worker
  // to the calling thread comes from it.
  F.DataModel().SetTessikMesh(AdoptVistarObject<IMesh>(TVistarMemoryMesh::Create()));
  window.InitializeTable();
  EXPECT_EQ(table.FillThread, caller);
  // A set with one element: no step of the loop ran on another thread, although it was started
  // through the task controller.
  EXPECT_EQ(table.LoopThreads, std::set<std::thread::id>{caller});
  // The single thread must come from a scope limited to the fill. The process-wide setting stays
  // off and the scope has ended once InitializeTable returns.
  EXPECT_FALSE(GetHiddenSetting("TASKS_FORCE_SINGLE_THREAD"));
  EXPECT_FALSE(TQvxSingleThreadScope::Active());
  EXPECT_TRUE(window.MessageLabel().text().isEmpty());
}

TEST(FrmResultTable, TheCataloguesEntriesSwitchTheTableToTheirItem) {
  // The catalogue is filled before the window is made, since the window builds its menus from the
  // entries.
  initializeReportCatalogue();
  TModelTableFixture F;
  // Soil items are offered for the soil models the project uses.
  F.DataModel().SetSoilModelTypes(TSoilModelTypeSet::All());
  auto window = WindowOf(F, D::tdElementNodes, {C::ctUx});
  window->InitializeTable();
  // The table items of the soil, in front of the fixed "&Tools".
  const std::vector<QMenu*> menus = window->ViewMenus();
  ASSERT_GT(menus.size(), 2u);
  EXPECT_EQ(menus.front()->title().toStdString(), "&View");
  EXPECT_EQ(menus.back()->title().toStdString(), "&Tools");
  // The first visible report entry of a table item.
  const TReportInformation* chosen = nullptr;
  QAction* entry = nullptr;
  // Walks the menu tree depth first and keeps the first visible leaf that stands for a table. Once
  // chosen is set, the loop condition ends the remaining levels too, so later entries cannot
  // replace it.
  const std::function<void(const TMenuEntry&)> walk = [&](const TMenuEntry& AEntry) {
    for (std::int32_t i = 0; i < AEntry.Count() && !chosen; ++i) {
      const TMenuEntry& child = AEntry.Items(i);
      if (const TReportMenuData* data = child.ReportData();
          data && data->ReportInformation && child.Visible() &&
          data->ReportInformation->OutputType() == TReportOutputType::otTable && child.Count() == 0) {
        chosen = data->ReportInformation;
        // The cast relies on the window's entries being TQtMenuEntry objects, which carry the
        // QAction that is triggered below.
        entry = static_cast<const TQtMenuEntry&>(child).Action();
      }
      walk(child);
    }
  };
  walk(window->MainMenuEntries());
  ASSERT_NE(chosen, nullptr);
  ASSERT_NE(entry, nullptr);
  // Triggering the entry must exchange the item of the data and fill again: the FID shows the
  // first, the grid's new caption the second.
  entry->trigger();
  EXPECT_EQ(window->TableData().TableType().FID, chosen->FID);
  EXPECT_NE(window->TableGrid().GetTableManager()->Caption().find(chosen->DescriptionWithUnits()), std::string::npos);
}

// Curves that accept a chart of every quantity but ctUndefined, and record the charts made.
class TRecordingCurves final : public TCurvesManager_Virtual {
public:
  TNodeStressPointList* CurvePointsPreCalc() override { return nullptr; }
  TNodeStressPointList* CurvePointsPostCalc() override { return nullptr; }
  bool HasOwnCurveDataContainer() const override { return true; }
  bool NodeSelection() const override { return true; }
  // Notes the kind of point on each question, before answering. The tests read Asked to see what
  // the window asked for, or that it did not ask at all.
  bool CanCreateChartForDisplayType(TContourType AType, TNSPMPType AKind) const override {
    Asked.push_back(AKind);
    return AType != TContourType::ctUndefined;
  }
  void CreateChartFromDisplaytype(TContourType AType) override { Charts.push_back(AType); }
  // Mutable because CanCreateChartForDisplayType is const but has to record its calls.
  mutable std::vector<TNSPMPType> Asked;
  std::vector<TContourType> Charts;
};

// A table window over the recording curves, in a project that picks points as told.
class TChartingWindow final : public TFrmResultTable {
public:
  // ACurves is kept as a plain pointer and not owned, so the curves must outlive the window.
  // Without AMode the project counts as having no selection mode.
  TChartingWindow(std::unique_ptr<TTableDataBase> AData, TCurvesManager_Virtual* ACurves,
                  std::optional<TNodeSelectionMode> AMode = std::nullopt)
      : TFrmResultTable(nullptr, std::move(AData), nullptr), FCurves(ACurves), FMode(AMode) {}

protected:
  // The window reaches its curves and the selection mode through these two overrides, which lets a
  // test supply both without a full project behind them.
  TCurvesManager_Virtual* CurvesManager() const override { return FCurves; }
  std::optional<TNodeSelectionMode> ProjectNodeSelectionMode() const override { return FMode; }

private:
  TCurvesManager_Virtual* FCurves;
  std::optional<TNodeSelectionMode> FMode;
};

TEST(FrmResultTable, ValueCellsOfNodeAndStressPointTablesOfferACharts) {
  TModelTableFixture F;
  TRecordingCurves curves;
  // Looks at the first action only. The popup below already holds "Copy", so finding the chart
  // entry also proves that it was put in front.
  const auto chartEntry = [](QMenu& AMenu) -> QAction* {
    const QList<QAction*> actions = AMenu.actions();
    return !actions.isEmpty() && actions.front()->objectName() == "mnuCreateChart" ? actions.front() : nullptr;
  };
  TChartingWindow nodes(F.MakeTable(D::tdElementNodes, {C::ctUx}), &curves);
  nodes.InitializeTable();
  TTableManager& table = *nodes.TableGrid().GetTableManager();
  QMenu popup;
  popup.addAction("Copy");
  // Arguments are column, then row. Grid row 0 is the header, so grid row 1 is data row 0, which
  // is why the node number is compared with GetMappedRowIndex(0).
  nodes.GridPopupMenu(popup, 5, 1);
  QAction* chart = chartEntry(popup);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->text().toStdString(), "Create chart");
  EXPECT_EQ(nodes.ActiveCellData().ColumnType, C::ctUx);
  // Column 3 holds the node number as text. The mapped index is used because the displayed order
  // of the rows can differ from the stored one.
  EXPECT_EQ(std::to_string(nodes.ActiveCellData().NodeID),
            table.ColumnList()[3]->GetAsString(table.GetMappedRowIndex(0)));
  EXPECT_EQ(curves.Asked.back(), TNSPMPType::nspmpNode);
  // Triggering the entry hands over the contour type of the clicked column, so exactly one chart
  // of ctUx is recorded.
  chart->trigger();
  EXPECT_EQ(curves.Charts, std::vector<C>{C::ctUx});
  // The header row, and a column the curves take no chart of, offer none.
  for (const auto& [column, row] : {std::pair{5, 0}, std::pair{0, 2}}) {
    QMenu other;
    nodes.GridPopupMenu(other, column, row);
    EXPECT_EQ(chartEntry(other), nullptr) << column << " " << row;
  }
  // Stress points: read from the fourth column too.
  TChartingWindow points(F.MakeTable(D::tdElementStressPoints, {C::ctUx}), &curves);
  points.InitializeTable();
  QMenu stress;
  points.GridPopupMenu(stress, 5, 2);
  ASSERT_NE(chartEntry(stress), nullptr);
  EXPECT_GT(points.ActiveCellData().StressPointID, 0);
  EXPECT_EQ(curves.Asked.back(), TNSPMPType::nspmpStressPoint);
  // Input data: no charts.
  TModelTableFixture input;
  // Without a calculation type the model counts as input, and the same cell that offered a chart
  // above offers none.
  input.DataModel().SetCallType(TCallType::cltUndefined);
  TChartingWindow inputs(input.MakeTable(D::tdElementNodes, {C::ctUx}), &curves);
  inputs.InitializeTable();
  QMenu none;
  inputs.GridPopupMenu(none, 5, 1);
  EXPECT_EQ(chartEntry(none), nullptr);
}

// A click on a structure stress point offers no chart but picks points from the structures after a
// calculation; soil rows take the project's mode as it is.
TEST(FrmResultTable, AStructureStressPointClickSwitchesTheSelectionMode) {
  TModelTableFixture F;
  TDataModel& model = F.DataModel();
  model.FillStructureTypeList();
  // The selection manager gets the addresses of the model and of this list, so both are declared
  // before it.
  TNodeStressPointList pre{&model.Nodes(), &model.StressPoints(), &model.StructureList()};
  TSelectionManager selection{&model, nullptr, &pre, nullptr};
  F.Project.SetSelectionManager(&selection);
  TRecordingCurves curves;
  using M = TNodeSelectionMode;
  struct TCase {
    M Project;
    M Picked;
  };
  // After a calculation the click narrows the mode to the structures. Before a calculation there
  // is no such change: nsmPreCalc is taken as it is.
  for (const TCase& c : {TCase{M::nsmPostCalc, M::nsmPostCalcStructures}, TCase{M::nsmPreCalc, M::nsmPreCalc}}) {
    // The table is built from a reference to the item, so the item is declared before the window
    // and destroyed after it.
    auto item = MakeTableItem(990, "Plate stresses", {C::ctUx}, TNSPMPType::nspmpStructureStressPoint);
    auto data = std::make_unique<TTableDataStructures>(
        &F.Project, *item, TModelComponentSet{TModelComponentType::esPlate}, nullptr, TTableDataStructuresOptions{});
    data->SetDisplayType(D::tdStructureStressPoints);
    TChartingWindow window(std::move(data), &curves, c.Project);
    window.InitializeTable();
    TTableManager& table = *window.TableGrid().GetTableManager();
    ASSERT_GT(table.RowCount(), 0);
    ASSERT_GT(table.ColumnList().Count(), 3);
    // Resets the mode, so that the expected one must come from this click and not from the
    // previous case.
    selection.SetNodeSelectionMode(M::nsmNone);
    QMenu popup;
    window.GridPopupMenu(popup, table.ColumnList().Count() - 1, 1);
    EXPECT_TRUE(popup.actions().isEmpty());
    // The table type stays undefined, which goes with the missing chart entry, but the stress
    // point number is still filled in, as picking needs it.
    EXPECT_EQ(window.ActiveCellData().TableDataType, D::tdtUndefined);
    EXPECT_EQ(std::to_string(window.ActiveCellData().StressPointID),
              table.ColumnList()[2]->GetAsString(table.GetMappedRowIndex(0)));
    EXPECT_EQ(selection.NodeSelectionMode(), c.Picked);
  }
  // Soil nodes after a calculation stay with the project's mode.
  TChartingWindow nodes(F.MakeTable(D::tdElementNodes, {C::ctUx}), &curves, M::nsmPostCalc);
  nodes.InitializeTable();
  QMenu popup;
  nodes.GridPopupMenu(popup, 5, 1);
  EXPECT_EQ(selection.NodeSelectionMode(), M::nsmPostCalc);
  // The selection manager is a local declared after F and is destroyed first. Taking it out of the
  // project leaves no pointer to a destroyed object.
  F.Project.SetSelectionManager(nullptr);
}

// A cut through the two tetrahedra in its window: the catalogue offers image items there, drawn with the
// image of cross-section tables, no kind of rows to choose and no chart of a cell.
TEST(FrmResultTable, ACrossSectionTableOffersImageItemsAndNoCharts) {
  initializeReportCatalogue();
  TModelTableFixture F;
  F.DataModel().SetSoilModelTypes(TSoilModelTypeSet::All());
  // For the types ctX, ctY and ctZ the results return the node's own coordinates, so positions on
  // the cut agree with the mesh. Other types use the shared test field.
  F.ResultData().NodeValue = [](C AType, const TSoilElem*, const TNode& ANode) {
    const TQvxPointRec& p = ANode.Coord();
    if (AType == C::ctX) return p.X;
    if (AType == C::ctY) return p.Y;
    if (AType == C::ctZ) return p.Z;
    return SoilNodeFieldValue(AType, ANode);
  };
  F.Items.push_back(MakeSoilTableItem(991, "Cut displacements", {C::ctUx}, TNSPMPType::nspmpNode));
  // The item allows both kinds of rows. That the two actions are still disabled below therefore
  // comes from the table being a cross section and not from the item.
  F.Items.back()->FNSPMPTypeSet = {TNSPMPType::nspmpNode, TNSPMPType::nspmpStressPoint};
  TRecordingCurves curves;
  // A horizontal cut at 0.3, which has to pass through the tetrahedra; the row count below
  // confirms that it met them.
  TChartingWindow window(std::make_unique<TTableDataCrossSection>(&F.Project, *F.Items.back(), 0, -1,
                                                                  TCrossSectionPoints::CreateHorizontalCSPoints(0.3)),
                         &curves);
  window.InitializeTable();
  TTableManager& table = *window.TableGrid().GetTableManager();
  ASSERT_GT(table.RowCount(), 0);
  EXPECT_FALSE(window.NodesAction().isEnabled());
  EXPECT_FALSE(window.StressPointsAction().isEnabled());
  QMenu popup;
  window.GridPopupMenu(popup, table.ColumnList().Count() - 1, 1);
  EXPECT_TRUE(popup.actions().isEmpty());
  // Stronger than the empty popup: the window did not even ask the curves, so the refusal does not
  // depend on their answer.
  EXPECT_TRUE(curves.Asked.empty());
  int images = 0;
  // Unlike the search for a table entry, this walk goes through the whole tree, because each
  // visible report entry has to be an image item.
  const std::function<void(const TMenuEntry&)> walk = [&](const TMenuEntry& AEntry) {
    for (std::int32_t i = 0; i < AEntry.Count(); ++i) {
      const TMenuEntry& child = AEntry.Items(i);
      const TReportMenuData* data = child.ReportData();
      if (data && data->ReportInformation && child.Visible()) {
        EXPECT_EQ(data->ReportInformation->OutputType(), TReportOutputType::otImage) << child.Caption();
        EXPECT_NE(child.ImageIndex(), 1) << child.Caption();
        // Counts the entries that carry the image of cross-section tables. Without the count the
        // test would also pass on a menu with no report entries.
        if (child.ImageIndex() == 2) ++images;
      }
      walk(child);
    }
  };
  walk(window.MainMenuEntries());
  EXPECT_GT(images, 0);
}

// The forces of a pile's two segments in a table window: one row per visible point of the cuts, the
// table's own caption, and a refill after the next step keeps the rows.
TEST(FrmResultTable, AStructuralForcesTableFillsItsWindow) {
  TPileBox box;
  TPileCenterLines lines;
  // A straight line at x 1.4 and y 1.55 from z 0 to 3, divided into two segments. The table gets a
  // pointer to the lines, so they must outlive the window.
  lines.Add(lines.Straight(box.Project, box.Filter, {1.4, 1.55, 0}, {1.4, 1.55, 3}, 2));
  auto data = std::make_unique<TTableDataStructuralForces3D>(&box.Project, nullptr, &lines.Lines());
  TTableDataStructuralForces3D& forces = *data;
  TFrmResultTable window(nullptr, std::move(data), nullptr);
  window.InitializeTable();
  // The expected number is summed from the cut polygons of the filled table, so it must be taken
  // after InitializeTable. Points that are not visible get no row.
  int rows = 0;
  for (const TCrossSectionSoilElem* polygon : forces.CrossSectionSoilElems()) rows += polygon->NrVisiblePoints();
  ASSERT_GT(rows, 0);
  EXPECT_EQ(window.RowCountLabel().text().toStdString(), std::to_string(rows) + " rows");
  EXPECT_EQ(window.GetViewDescription(), forces.GetTableCaption());
  EXPECT_EQ(window.HeaderPanel(), nullptr);
  // The next step changes the results and not the geometry of the cuts, so the refill must end
  // with the same number of rows.
  box.NextStep(2);
  window.ReInitializeDisplay();
  EXPECT_EQ(window.RowCountLabel().text().toStdString(), std::to_string(rows) + " rows");
  EXPECT_FALSE(window.ProgressBar().isVisible());
}

// The node table of a box in its window on the screen (QVX_TABLE_PICTURE names a PNG to keep).
TEST(FrmResultTableEndToEnd, TheNodeTableOfABoxOnTheScreen) {
  FakeVisualizationProject& box = ModelTableBox({3, 2, 2});
  auto item =
      MakeSoilTableItem(981, "Total displacements", {C::ctUtot, C::ctUx, C::ctUy, C::ctUz}, TNSPMPType::nspmpNode);
  TFrmResultTable window(nullptr, std::make_unique<TTableDataModel>(&box, *item, nullptr), nullptr);
  window.resize(760, 420);
  window.show();
  // Waits until the window system has really shown the window; a picture taken earlier could be
  // incomplete.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.InitializeTable();
  // Runs the event loop for a moment, so that the repaint after the fill is done before the window
  // is grabbed.
  QTest::qWait(50);
  const QImage picture = window.grab().toImage();
  if (const char* file = std::getenv("QVX_TABLE_PICTURE")) picture.save(file);
  // Ten rows per soil element, one for each of its nodes. A node shared by neighbouring elements
  // is listed once for each, so the number is larger than that of the nodes in the mesh.
  EXPECT_EQ(window.RowCountLabel().text().toStdString(),
            std::to_string(10 * box.GetDataModel()->SoilElementList().Count()) + " rows");
  EXPECT_TRUE(window.TableGrid().isVisible());
}

// The catalogue's menus of a soil table drawn with formatted captions (QVX_TABLE_MENU_PICTURE names a PNG to keep).
TEST(FrmResultTableEndToEnd, TheCatalogueMenusOfASoilTable) {
  initializeReportCatalogue();
  // Follows the catalogue's own initialization and adds the Qt side of the reports, which the
  // formatted captions need.
  initializeReportsQt();
  TModelTableFixture F;
  F.DataModel().SetSoilModelTypes(TSoilModelTypeSet::All());
  auto window = WindowOf(F, D::tdElementNodes, {C::ctUx});
  window->InitializeTable();
  const std::vector<QMenu*> menus = window->ViewMenus();
  QMenu* stresses = nullptr;
  for (QMenu* menu : menus)
    if (menu->title() == "&Stresses") stresses = menu;
  ASSERT_NE(stresses, nullptr);
  // popup returns at once, whereas exec would block here until the menu is closed and the test
  // could not go on.
  stresses->popup({30, 30});
  ASSERT_TRUE(QTest::qWaitForWindowExposed(stresses));
  QTest::qWait(50);
  if (const char* file = std::getenv("QVX_TABLE_MENU_PICTURE")) stresses->grab().save(file);
  // Formatted captions are recognized by the property that the menu style reads from the action,
  // not by the picture. One such entry is enough.
  int formatted = 0;
  for (const QAction* action : stresses->actions())
    if (action->property(TQvxMenuStyle::kFormattedTextProperty).toBool()) ++formatted;
  EXPECT_GT(formatted, 0);
  stresses->close();
}

}  // namespace frm_result_table_test
}  // namespace qvx::test
