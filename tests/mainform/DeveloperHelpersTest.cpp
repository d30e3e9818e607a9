#include <gtest/gtest.h>

#include <QGuiApplication>

#include <array>
#include <filesystem>

#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include "loaders/resultfiles/ProjectDir.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultGroups.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/DataDumpHelper.h"
#include "ui/views/qt/DevelopMenus.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "visualization/core/DeveloperDialogs.h"

namespace qvx {
namespace developer_helpers_test {

TEST(DataDumpHelperTest, EveryOpenedProjectHasOneThatLoadsThroughTheProject) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, false);
  ASSERT_NE(f.Project(), nullptr) << f.Said();
  TDataDumpHelper* helper = nullptr;
  int helpers = 0;
  for (TQvxObject* object : f.Project()->InterpreterObjects())
    if (auto* candidate = dynamic_cast<TDataDumpHelper*>(object)) {
      helper = candidate;
      ++helpers;
    }
  ASSERT_EQ(helpers, 1);
  EXPECT_EQ(helper->Name(), "DataDumpHelper");
  EXPECT_EQ(helper->ProjectManager(), f.Project());
  EXPECT_EQ(helper->DataModel(), f.Project()->DataModel());
  const std::array<TContourType, 1> stresses{TContourType::ctSigmaEffective1};
  const TResultGroupSet needed = ContourTypesToResultGroups(stresses);
  ASSERT_FALSE(needed.Empty());
  helper->PrepareResultData(stresses);
  EXPECT_TRUE((f.Project()->DataModel()->LoadedResultGroups() & needed) == needed);
}

TEST(DevelopMenusWindowTest, TheBoxsNodeInfluencesAndItsStructuresText) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TDevelopMenus& develop = *f.View().DevelopMenus();
  // The file goes into the project's folder (no DeveloperExportFolder set).
  const std::string file = develop.StructureToText();
  ASSERT_NE(f.Project()->ProjectDir(), nullptr);
  EXPECT_EQ(file, f.Project()->ProjectDir()->Dir() + "structures.txt");
  EXPECT_TRUE(std::filesystem::exists(file));
  std::size_t bins = 0;
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TFormHistogram*>(top); form && form->isVisible()) {
        bins = form->Model().Bins().size();
        form->grab().save("/tmp/qvx_corner_node_influences.png");
        form->accept();
      }
  });
  develop.NodeInfluencesHistogram(true);
  EXPECT_GT(bins, 0u);
  // Seen: the display-manager window over the box's view.
  TDisplayManForm* display = develop.DisplayView();
  ASSERT_NE(display, nullptr);
  f.RunEvents();
  EXPECT_GT(display->DisplayTypes()->count(), 0);
  display->grab().save("/tmp/qvx_display_view.png");
  display->close();
}

}  // namespace developer_helpers_test
}  // namespace qvx
