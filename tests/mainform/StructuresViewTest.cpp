#include <QAction>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

#include "core/QvxIntegerList.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/FrmVisualizationStructures.h"
#include "ui/views/qt/ViewFactory.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/scene/VisualizationDataStructures.h"

namespace qvx {
namespace structures_view_test {

// The box has no structures: a view of chosen kinds and no structures shows the view's frame and menus.
class StructuresViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }

  static std::unique_ptr<TFrmVisualizationStructures> Make(test::MainWindowFixture& AFixture,
                                                           TModelComponentSet AKinds) {
    auto* list = dynamic_cast<TVistarViewList*>(AFixture.Project()->ViewList());
    const TQvxIntegerList none;
    auto data = TVisualizationDataStructures::Create(list->VisualizationProject(), AFixture.View().DisplayManager(),
                                                     AKinds, &none);
    return std::make_unique<TFrmVisualizationStructures>(nullptr, std::move(data), AFixture.Project());
  }
};

TEST_F(StructuresViewTest, MadeOverTheConnectivityPlotItOpensTheTotalDisplacements) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  const TReportInfoManager_Abstract& catalogue = ReportInfoManager();
  f.View().DisplayManager()->SetDisplayType(catalogue.NamedItem(TNamedReportItem::nriConnectivityPlot));
  ASSERT_TRUE(
      f.View().DisplayManager()->DisplayType().IsEqual(catalogue.NamedItem(TNamedReportItem::nriConnectivityPlot)));
  std::unique_ptr<TFrmVisualizationStructures> view = Make(f, {TModelComponentType::esPlate});
  EXPECT_TRUE(
      view->DisplayManager()->DisplayType().IsEqual(catalogue.NamedItem(TNamedReportItem::nriTotalDisplacements)));
  // Its own tools: the reset button first and active.
  ASSERT_GT(view->ManipulatorList().Count(), 0);
  EXPECT_EQ(view->ManipulatorList().ActiveManipulator(), view->ManipulatorList().GetManipulator(0));
}

TEST_F(StructuresViewTest, TheStructureResultMenuFollowsTheShownKindsAndTransitionsCanBeIgnored) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  std::unique_ptr<TFrmVisualizationStructures> interfaces =
      Make(f, {TModelComponentType::esPlate, TModelComponentType::esInterface});
  interfaces->AdjustMenus();
  EXPECT_TRUE(interfaces->MenuAction("Interface &stresses")->isVisible());
  EXPECT_FALSE(interfaces->MenuAction("F&orces")->isVisible());
  EXPECT_FALSE(interfaces->MenuAction("&Stresses")->isVisible());
  std::unique_ptr<TFrmVisualizationStructures> plates = Make(f, {TModelComponentType::esPlate});
  plates->AdjustMenus();
  EXPECT_TRUE(plates->MenuAction("F&orces")->isVisible());
  EXPECT_FALSE(plates->MenuAction("Interface &stresses")->isVisible());

  QAction* ignore = plates->MenuAction("Ignore transitions");
  ASSERT_NE(ignore, nullptr);
  EXPECT_TRUE(ignore->isVisible());
  EXPECT_FALSE(ignore->isChecked());
  ignore->trigger();
  EXPECT_TRUE(plates->DisplayManager()->IgnoreTransitions());
  // Seen: the window of plates (none in the box): frame, title, status bar.
  plates->resize(800, 500);
  plates->show();
  f.RunEvents();
  EXPECT_NE(plates->windowTitle().toStdString().find("Plate"), std::string::npos)
      << plates->windowTitle().toStdString();
  plates->grab().save("/tmp/qvx_structures_view.png");
  // The model view has no such option.
  EXPECT_FALSE(f.View().MenuAction("Ignore transitions")->isVisible());
}

}  // namespace structures_view_test
}  // namespace qvx
