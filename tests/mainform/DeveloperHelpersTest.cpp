/*
 * Checks the developer tools against real projects opened in a main window: one test loads results
 * through the project's dump helper, the other three drive the view's develop menu. Each test
 * builds its own fixture and skips before that when Qt runs on the offscreen platform. The menu
 * tests call an action, take the path it returns, compare it with a name built from the project
 * folder, and in several cases read the file back. Outside the histogram step the calls run
 * straight through, without a timer or a nested event loop.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <nlohmann/json.hpp>

#include <algorithm>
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
#include "tests/support/ScopedTempFolder.h"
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
  // The whole list is walked instead of stopping at the first match, so a second helper is counted
  // too. Asserting exactly one also guarantees that the pointer is set before it is used below.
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
  // An empty set would make the final mask comparison true whatever was loaded, so it is ruled out
  // first.
  ASSERT_FALSE(needed.Empty());
  helper->PrepareResultData(stresses);
  // This is a subset test: groups loaded beyond the needed ones do not fail it.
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
  // Queued before the histogram call because the form is found, read and accepted while that call
  // is still running; the bin count is checked as soon as it returns. If no visible histogram form
  // is found when the timer fires, the count stays 0 and the check fails.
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

TEST(DevelopMenusWindowTest, TheBoxsModelExportsGoIntoTheExportFolderUnderItsName) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TDevelopMenus& develop = *f.View().DevelopMenus();
  // The exporters are installed: their items are offered, between "Exception" and "Structure to text".
  const std::vector<std::string> captions = TDevelopMenus::ItemCaptions();
  const auto exception = std::find(captions.begin(), captions.end(), "Exception");
  ASSERT_NE(exception, captions.end());
  // The range is half open: with "Exception" at index 10 it takes indexes 11 to 17, which is the
  // separator and six export items. A new item among them, or a changed order, breaks the
  // comparison.
  const std::vector<std::string> exports(exception + 1, exception + 8);
  EXPECT_EQ(exports, (std::vector<std::string>{"-", "Export POV", "Export JSON", "Export STL", "Dump raw", "Dump df3",
                                               "Code export"}));
  // The folder is joined without a separator, so Dir() has to end with one. For a project file
  // "a.b" in "/p/" the stem is "/p/a", and each export appends its own ending to it.
  const std::string stem =
      f.Project()->ProjectDir()->Dir() + std::filesystem::path(f.Project()->ProjectDir()->FileName()).stem().string();
  // The view's scene: its camera, lights and the box's surface in unions of declared textures.
  const std::string pov = develop.ExportPov();
  EXPECT_EQ(pov, stem + ".pov");
  const std::string scene = test::ScopedTempFolder::ReadPath(pov);
  // The line break is matched as CR LF, so the file has to be read back without newline
  // translation.
  EXPECT_NE(scene.find("camera {\r\n  location <"), std::string::npos);
  EXPECT_NE(scene.find("#declare T_2 = texture{pigment{rgb"), std::string::npos);
  EXPECT_NE(scene.find("triangle{<"), std::string::npos);
  const std::string stl = develop.ExportStl();
  EXPECT_EQ(stl, stem + ".stl");
  // A binary STL without triangles takes 84 bytes, an 80-byte header and a 4-byte count, so a
  // larger file holds more than that.
  EXPECT_GT(std::filesystem::file_size(stl), 84u);
  // A second file is written by the same call, though only the first path is returned; its ending
  // follows the stem with no dot.
  EXPECT_TRUE(std::filesystem::exists(stem + "stla"));
  // The view shows a scalar result of the 3D box: both dumps write it.
  const std::string df3 = develop.DumpDf3();
  EXPECT_EQ(df3, stem + ".df3x");
  EXPECT_GT(std::filesystem::file_size(df3), 6u);
  const std::string raw = develop.DumpRaw();
  EXPECT_EQ(raw, stem + ".raw");
  // Unlike the lower bounds used for the other exports, this size is exact, so a change in how
  // much the dump writes shows up here.
  EXPECT_EQ(std::filesystem::file_size(raw), 16777216u);
  const std::string code = develop.CodeExport();
  EXPECT_EQ(code, stem + ".cpp");
  EXPECT_NE(test::ScopedTempFolder::ReadPath(code).find("FDataModel.CreateNewSoilElement("), std::string::npos);
  const std::string json = develop.ExportJson();
  EXPECT_EQ(json, stem + ".json");
  EXPECT_GT(std::filesystem::file_size(json), 2u);
}

TEST(DevelopMenusWindowTest, TheStripsJsonHoldsItsClustersAndDisplacementBands) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f(test::TSampleKind::skStrip);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TDevelopMenus& develop = *f.View().DevelopMenus();
  // A 2D project: no STL, no dumps; the JSON of its clusters and bands.
  EXPECT_EQ(develop.ExportStl(), "");
  EXPECT_EQ(develop.DumpRaw(), "");
  const std::string file = develop.ExportJson();
  // Fatal, because the path is opened on the next line.
  ASSERT_FALSE(file.empty());
  const nlohmann::json document = nlohmann::json::parse(test::ScopedTempFolder::ReadPath(file));
  EXPECT_FALSE(document["nodes"].empty());
  EXPECT_FALSE(document["soil"].empty());
  EXPECT_FALSE(document["clusters"].empty());
  for (const char* type : {"ctUtot", "ctUx", "ctUy"}) {
    // The document is const, and indexing a const JSON object with an absent key is undefined, so
    // the key is asserted before it is used.
    ASSERT_TRUE(document["resultsareas"].contains(type)) << type;
    EXPECT_TRUE(document["resultsareas"][type]["minmax"].contains("maxnode")) << type;
  }
  const std::size_t bands = document["resultsareas"]["ctUtot"]["contours"].size();
  EXPECT_GT(bands, 0u);
}

}  // namespace developer_helpers_test
}  // namespace qvx
