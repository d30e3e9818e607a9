// The curve generation dialog over the box sample: the Normal tab alone for a
// project without dynamic data, a node's |u| chosen in the Y tree and saved,
// Cancel leaving the chart as it was; and, under X, a new chart of the curves
// manager made through the dialog, shown in its window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/HiddenSettings.h"
#include "features/curves/CurveDataContainer.h"
#include "features/curves/CurveGeneration.h"
#include "features/curves/CurveOptionsModel.h"
#include "features/curves/CurvesManager.h"
#include "features/curves/Graph.h"
#include "features/curves/qt/FrmCurvesGeneration.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/ChartWindowFixture.h"
#include "tests/support/CurveDataFixtures.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace curve_generation_dialog_test {

using namespace qvx::test;

// The dialog installed, and no runner left behind.
struct ScopedGeneration {
  ScopedGeneration() { InstallCurveGenerationDialog(); }
  ~ScopedGeneration() { CurveGenerationRunner() = {}; }
};

// The combo's first entry of a point chosen after the calculation (no " *") whose text starts with APrefix;
// -1 for none.
int PostCalcEntry(const QComboBox& ACombo, const QString& APrefix) {
  for (int i = 0; i < ACombo.count(); ++i)
    if (ACombo.itemText(i).startsWith(APrefix) && !ACombo.itemText(i).contains('*')) return i;
  return -1;
}

// Makes the tree's item of the contour type current, as a click does; false when the tree has none.
bool ChooseInTree(QTreeView& ATree, TContourType AContourType) {
  auto* model = static_cast<QStandardItemModel*>(ATree.model());
  const QModelIndexList found = model->match(model->index(0, 0), TFrmCurveGen::ContourTypeRole,
                                             static_cast<int>(AContourType), 1, Qt::MatchRecursive | Qt::MatchExactly);
  if (found.isEmpty()) return false;
  ATree.scrollTo(found.front());
  ATree.selectionModel()->setCurrentIndex(found.front(), QItemSelectionModel::ClearAndSelect);
  return true;
}

// The node's |u| on Y, chosen through the Normal tab's widgets.
void ChooseNodeDisplacement(TFrmCurveGen& ADialog, std::int32_t ANode) {
  QComboBox& y = *ADialog.Combos(TCurveGenTab::cgtNormal)[1];
  const int entry = PostCalcEntry(y, QString("Node %1").arg(ANode));
  ASSERT_GE(entry, 1);
  y.setCurrentIndex(entry);
  QApplication::processEvents();
  ASSERT_TRUE(ChooseInTree(*ADialog.Trees(TCurveGenTab::cgtNormal)[1], TContourType::ctUtot));
  QApplication::processEvents();
}

TEST(CurveGenerationDialog, ANodesDisplacementIsChosenAndSavedAndCancelLeavesTheChart) {
  ScopedTempFolder folder;
  TSampleCurveData sample(TSampleKind::skBox, false, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  ScopedGeneration installed;
  TCurvesManager manager(*sample.Manager, {});
  const TNode node = sample.Model().Nodes().Get(TSampleCurveData::BoxNode);
  ASSERT_TRUE(node);
  manager.CurvePointsPostCalc()->AddIfNotExists(TPointVariant(node));
  // As a new chart of the manager finds them: the point's step records and result types.
  manager.LoadProjectData();
  // The project's own curve point of it gives the combo its caption with coordinates.
  ASSERT_NE(sample.Manager->CurvePoints(), nullptr);
  sample.Manager->CurvePoints()->AddPoint(TNodeStressPoint(TPointVariant(node)), TCurvePointCalcOrigin::cpcoPostCalc,
                                          "", "", "");
  TGraph graph(&sample.Model(), sample.Manager->ProjectType());
  graph.SetProjectManager(sample.Manager.get());

  bool ran = false;
  CurveGenerationRunner() = [&](TFrmCurveGen& ADialog) {
    ran = true;
    ADialog.show();
    QApplication::processEvents();
    // No dynamic data: the Normal tab alone, OK enabled at once ("Step" on both axes).
    EXPECT_EQ(ADialog.Model().Tabs(), std::vector<TCurveGenTab>{TCurveGenTab::cgtNormal});
    EXPECT_EQ(ADialog.Pages().currentIndex(), 0);
    for (int i = 1; i < ADialog.Pages().count(); ++i) EXPECT_FALSE(ADialog.Pages().isTabVisible(i));
    EXPECT_TRUE(ADialog.OKButton().isEnabled());
    EXPECT_EQ(ADialog.Combos(TCurveGenTab::cgtNormal)[0]->itemText(0), "Project");
    const QComboBox& y = *ADialog.Combos(TCurveGenTab::cgtNormal)[1];
    const int entry = PostCalcEntry(y, QString("Node %1").arg(TSampleCurveData::BoxNode));
    ASSERT_GE(entry, 1);
    EXPECT_TRUE(y.itemText(entry).contains('(')) << y.itemText(entry).toStdString();
    ChooseNodeDisplacement(ADialog, TSampleCurveData::BoxNode);
    EXPECT_TRUE(ADialog.OKButton().isEnabled());
    ADialog.reject();
  };
  EXPECT_FALSE(ShowCurveGeneration(manager.CurveDataContainer(), graph, 1, nullptr));
  ASSERT_TRUE(ran);
  EXPECT_EQ(graph.NrCurves(), 0);

  CurveGenerationRunner() = [&](TFrmCurveGen& ADialog) {
    ADialog.show();
    QApplication::processEvents();
    ChooseNodeDisplacement(ADialog, TSampleCurveData::BoxNode);
    QTest::mouseClick(&ADialog.OKButton(), Qt::LeftButton);
  };
  // Through the hook the settings dialog and the curves manager call.
  ASSERT_TRUE(CurveGenerationDialog());
  EXPECT_TRUE(CurveGenerationDialog()(manager.CurveDataContainer(), graph, 1, nullptr));
  ASSERT_EQ(graph.NrCurves(), 1);
  const TCurve& curve = *graph.Curves[0];
  EXPECT_EQ(curve.DataOrigin(), TCurveDataOrigin::cdoVistar);
  EXPECT_EQ(curve.PointX().ProjectDataType(), 1);
  EXPECT_EQ(curve.PointY().ContourType(), TContourType::ctUtot);
  ASSERT_NE(curve.PointY().NSP(), nullptr);
  EXPECT_EQ(curve.PointY().NSP()->ID(), TSampleCurveData::BoxNode);
  EXPECT_GT(curve.NumSteps(), 1);
  EXPECT_TRUE(graph.Changed());
}

// The contour types of the tree's quantities, in order.
void CollectContourTypes(const TCurveQuantityTree& ATree, std::vector<TContourType>& ATypes) {
  for (const TCurveQuantityNode& node : ATree) {
    if (node.Quantity.IsQuantity()) ATypes.push_back(node.Quantity.ContourType);
    CollectContourTypes(node.Children, ATypes);
  }
}

TEST(CurveGenerationDialog, TheExtraResultsToggleOffersMoreResultsOnceEachWithTheNewDataModel) {
  ScopedTempFolder folder;
  TSampleCurveData sample(TSampleKind::skBox, true, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  ASSERT_TRUE(sample.Manager->IsNDMEnabled());
  TCurvesManager manager(*sample.Manager, {});
  TGraph graph(&sample.Model(), sample.Manager->ProjectType());
  graph.SetProjectManager(sample.Manager.get());
  // The sample's node chosen before the calculation, whose results the project database holds.
  const auto typesOfTheNode = [&](bool AExtra) {
    SetHiddenSetting("VISTAR_NDM_CURVES_SHOW_EXTRA_RESULTS", AExtra);
    TCurveGenNormalModel frame(manager.CurveDataContainer(), graph, 1);
    frame.FillFrame();
    EXPECT_GE(frame.Combo(1).Entries.size(), 2u);
    frame.ChoosePoint(1, 1);
    std::vector<TContourType> types;
    CollectContourTypes(frame.Tree(1).Nodes, types);
    return types;
  };
  const std::vector<TContourType> plain = typesOfTheNode(false);
  const std::vector<TContourType> extra = typesOfTheNode(true);
  SetHiddenSetting("VISTAR_NDM_CURVES_SHOW_EXTRA_RESULTS", false);
  ASSERT_FALSE(plain.empty());
  EXPECT_GT(extra.size(), plain.size());
  for (TContourType type : plain)
    EXPECT_NE(std::find(extra.begin(), extra.end(), type), extra.end()) << static_cast<int>(type);
  std::vector<TContourType> sorted = extra;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST(CurveGenerationDialog, ADynamicCurrentPhaseIsEnabledWithoutAsking) {
  ScopedTempFolder folder;
  TSampleCurveData sample(TSampleKind::skBox, false, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  const std::int32_t current = sample.Manager->PhaseNr();
  TGraph graph(&sample.Model(), sample.Manager->ProjectType());
  TCurve& curve = graph.AddCurve();
  for (auto [nr, dynamic] : {std::pair{current, true}, std::pair{current + 1, true}}) {
    auto phase = std::make_unique<TPhase>();
    phase->PhaseNr = nr;
    phase->IsDyn = dynamic;
    phase->Enabled = nr != current;
    curve.Phases().push_back(std::move(phase));
  }
  int asked = 0;
  CurveGenerationPhasesDialog() = [&](TGraph&, TCurve&) { ++asked; };
  ResetCurvePhases(graph, curve, sample.Manager.get());
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(curve.IsPhaseEnabled(current));
  EXPECT_FALSE(curve.IsPhaseEnabled(current + 1));
  // The same phase not dynamic: the dialog is asked.
  curve.Phases()[0]->IsDyn = false;
  ResetCurvePhases(graph, curve, sample.Manager.get());
  CurveGenerationPhasesDialog() = nullptr;
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(curve.IsPhaseEnabled(current));
}

TEST(CurveGenerationDialogEndToEnd, ANewChartOfANodesDisplacementMadeThroughTheDialog) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ChartWindowFixture f;
  ASSERT_TRUE(f.Opened());
  ScopedGeneration installed;
  // The project's curves manager, as the curves manager's unit makes one.
  auto own = std::make_unique<TCurvesManager>(*f.Project(), TCurvePointCreatedProc{});
  TCurvesManager* manager = own.get();
  const TNode node = f.LargestDisplacementNode();
  ASSERT_TRUE(node);
  manager->CurvePointsPostCalc()->AddIfNotExists(TPointVariant(node));
  const std::int32_t chartsBefore = manager->GraphList().Count();
  bool shown = false;
  CurveGenerationRunner() = [&](TFrmCurveGen& ADialog) {
    ADialog.show();
    QApplication::processEvents();
    ChooseNodeDisplacement(ADialog, node.ID());
    const QImage picture = ADialog.grab().toImage();
    EXPECT_GT(picture.width(), 300);
    if (const char* keep = std::getenv("QVX_PICTURE_DIR"))
      picture.save(QString::fromStdString(std::string(keep) + "/curve-generation.png"));
    shown = true;
    QTest::mouseClick(&ADialog.OKButton(), Qt::LeftButton);
  };
  manager->ShowNewChart();
  ASSERT_TRUE(shown);
  f.RunEvents();
  ASSERT_EQ(manager->GraphList().Count(), chartsBefore + 1);
  TGraph& graph = manager->GraphList().Graph(chartsBefore);
  ASSERT_EQ(graph.NrCurves(), 1);
  EXPECT_EQ(graph.Curves[0]->PointY().ContourType(), TContourType::ctUtot);
  EXPECT_GT(graph.Curves[0]->NumSteps(), 1);
  QMdiSubWindow* sub = f.Form().CurrentViewWindow();
  ASSERT_NE(sub, nullptr);
  auto* window = dynamic_cast<TFrmChart*>(sub->widget());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Graph(), &graph);
  if (const char* keep = std::getenv("QVX_PICTURE_DIR"))
    window->grab().toImage().save(QString::fromStdString(std::string(keep) + "/curve-generation-chart.png"));
}

}  // namespace curve_generation_dialog_test
}  // namespace qvx
