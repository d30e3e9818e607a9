#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/EntityStates.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/qt/ModelExplorerTreeForm.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationData.h"

namespace qvx {
namespace model_explorer_tree_window_test {

// The box of 6 x 6 x 3 cells with a pile of 2 x 2 cells through its height, in the main window.
struct ModelExplorerTreeWindowTest : testing::Test {
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }

  static void Save(QWidget& AWidget, const char* AName) {
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
      AWidget.grab().save(QString::fromUtf8(dir) + "/" + AName);
  }

  // Whether the view shows the soil cluster of the number (1 the box's soil, 2
  // the pile): all of its elements.
  static bool ClusterShown(test::MainWindowFixture& f, std::int32_t AClusterID) {
    TStateManager& states = f.View().GetVisualizationData()->VisibilityManager();
    const TClusterList& clusters = f.Project()->DataModel()->Clusters();
    for (int i = 0; i < clusters.Count(); ++i) {
      if (clusters[i]->ID() != AClusterID) continue;
      const TSoilElemList& elements = clusters[i]->SoilElemList();
      bool shown = elements.Count() > 0;
      for (std::int32_t e = 0; e < elements.Count(); ++e) shown = shown && states.Visibilities().GetState(elements[e]);
      return shown;
    }
    ADD_FAILURE() << "no cluster " << AClusterID;
    return false;
  }

  static void Click(TFrmModelExplorerTree& AWindow, const QPoint& APoint) {
    ASSERT_GE(APoint.x(), 0);
    QTest::mouseClick(AWindow.TreeViewport(), Qt::LeftButton, {}, APoint);
    QCoreApplication::processEvents();
  }
};

TEST_F(ModelExplorerTreeWindowTest, TheWindowMenuOpensTheModelTreeAndUncheckingThePileHidesItInTheView) {
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {2, 2, 2});
  ASSERT_TRUE(f.Opened()) << f.Said();
  QAction* open = f.FindAction({"&Window", "Model &explorer..."});
  ASSERT_NE(open, nullptr);
  open->trigger();
  f.RunEvents();
  ASSERT_EQ(ModelExplorerTrees(f.Form()).size(), 1U);
  TFrmModelExplorerTree* window = ModelExplorerTrees(f.Form()).front();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  window->Refresh();
  f.RunEvents();

  // The categories with their objects: the box's soil and the pile, the phases.
  const std::vector<std::string> rows = window->RowCaptions();
  const auto has = [&](const std::string& ARow) { return std::find(rows.begin(), rows.end(), ARow) != rows.end(); };
  std::string all;
  for (const std::string& row : rows) all += row + "\n";
  EXPECT_TRUE(has("Soil")) << all;
  EXPECT_TRUE(has("Structures")) << all;
  EXPECT_TRUE(has("Phases")) << all;
  const auto soil = std::find(rows.begin(), rows.end(), "Soil");
  ASSERT_NE(soil, rows.end()) << all;
  ASSERT_GE(rows.end() - soil, 3) << all;
  const std::string soilRow = soil[1].substr(2), pileRow = soil[2].substr(2);
  EXPECT_EQ(soil[1].substr(0, 2), "  ") << all;
  EXPECT_EQ(soil[2].substr(0, 2), "  ") << all;
  Save(*window, "model-explorer.png");

  EXPECT_TRUE(ClusterShown(f, 1));
  EXPECT_TRUE(ClusterShown(f, 2));
  const QImage before = f.Plot().grabFramebuffer();

  // Unchecking the pile hides it in the view, and the picture changes; the soil stays.
  Click(*window, window->CheckBoxPoint(pileRow));
  f.RunEvents();
  EXPECT_TRUE(ClusterShown(f, 1));
  EXPECT_FALSE(ClusterShown(f, 2));
  const QImage hidden = f.Plot().grabFramebuffer();
  EXPECT_NE(before, hidden);
  Save(*window, "model-explorer-pile-unchecked.png");
  Save(f.Form(), "main-window-pile-hidden.png");

  // Checking it again shows it again.
  Click(*window, window->CheckBoxPoint(pileRow));
  f.RunEvents();
  EXPECT_TRUE(ClusterShown(f, 2));

  // The soil's visibility icon hides the soil alone; unchecking the whole
  // category hides both, checking it shows both.
  Click(*window, window->EyePoint(soilRow));
  f.RunEvents();
  EXPECT_FALSE(ClusterShown(f, 1));
  EXPECT_TRUE(ClusterShown(f, 2));
  Click(*window, window->CheckBoxPoint("Soil"));
  f.RunEvents();
  EXPECT_FALSE(ClusterShown(f, 2));
  Click(*window, window->CheckBoxPoint("Soil"));
  f.RunEvents();
  EXPECT_TRUE(ClusterShown(f, 1));
  EXPECT_TRUE(ClusterShown(f, 2));

  // Asked again, the menu raises the same window.
  open->trigger();
  f.RunEvents();
  EXPECT_EQ(ModelExplorerTrees(f.Form()).size(), 1U);
}

}  // namespace model_explorer_tree_window_test
}  // namespace qvx
