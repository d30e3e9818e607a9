// The model-information menus in a window: the result-table window's
// "&Project" menu, a table opened from it as a model-table form of the window,
// and the handlers of items whose actions go.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "features/tables/ProjectTables.h"
#include "features/tables/TableDataBase.h"
#include "features/tables/base/qt/InfoForms.h"
#include "features/tables/qt/FrmResultTable.h"
#include "features/tables/qt/ProjectTablesQt.h"
#include "tests/support/ModelInfoFixtures.h"
#include "ui/views/qt/QtMenuEntry.h"

namespace qvx::test {
namespace project_tables_qt_test {

// A table of the load project that fills nothing: the window's menus are what is looked at.
class TEmptyTable final : public TTableDataBase {
public:
  using TTableDataBase::TTableDataBase;
  void Initialize(TTableManager*, const TTableProgressEvent&) override {}
  void SaveToXML(pugi::xml_node&) const override {}
  void LoadFromXML(const pugi::xml_node&) override {}
  std::unique_ptr<TVisualizationDataBase> Clone() const override { return nullptr; }
};

QMenu* MenuTitled(const std::vector<QMenu*>& AMenus, const std::string& ATitle) {
  for (QMenu* menu : AMenus)
    if (menu->title().toStdString() == ATitle) return menu;
  return nullptr;
}

// The model-table forms of the window (the forms have no meta-object of their own).
std::vector<TFrmModelTable*> FormsOf(const QWidget& AWindow) {
  std::vector<TFrmModelTable*> forms;
  for (QWidget* child : AWindow.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (auto* form = dynamic_cast<TFrmModelTable*>(child)) forms.push_back(form);
  return forms;
}

QAction* ActionTitled(const QMenu& AMenu, const std::string& AText) {
  for (QAction* action : AMenu.actions())
    if (action->text().toStdString() == AText) return action;
  return nullptr;
}

TEST(ProjectTablesQt, TheResultTableWindowHasAProjectMenuWhoseTablesOpenInFormsOfTheWindow) {
  TLoadTablesProject f;
  TFrmResultTable window(nullptr, std::make_unique<TEmptyTable>(&f.Project), nullptr);
  const std::vector<QMenu*> menus = window.ViewMenus();
  ASSERT_GE(menus.size(), 3u);
  EXPECT_EQ(menus[0]->title().toStdString(), "&View");
  EXPECT_EQ(menus[1]->title().toStdString(), "&Project");
  QAction* loads = ActionTitled(*menus[1], "Load information");
  ASSERT_NE(loads, nullptr);
  EXPECT_TRUE(loads->isVisible());
  QAction* safety = ActionTitled(*menus[1], "Safety information");
  ASSERT_NE(safety, nullptr);
  EXPECT_FALSE(safety->isVisible());

  loads->trigger();
  const std::vector<TFrmModelTable*> forms = FormsOf(window);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0]->TabelDataModel().Caption(), "Load information");
  TProjectTables& tables = window.ProjectTables().Tables();
  ASSERT_EQ(tables.ShownForms().size(), 1u);
  // A closed form frees itself and is followed no more.
  forms[0]->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(FormsOf(window).empty());
  EXPECT_TRUE(tables.ShownForms().empty());
}

TEST(ProjectTablesQt, AHandlerGoesWithItsItemsAction) {
  TLoadTablesProject f;
  QWidget owner;
  TQtProjectTables tables(&owner, &f.Project);
  auto menu = std::make_unique<TQtMenuEntry>();
  tables.FillModelMenus(menu->AddMenu("&Project"));
  const int handlers = tables.Tables().HandlerCount();
  EXPECT_GT(handlers, 0);
  EXPECT_NE(tables.Tables().mnuLoadInformation, nullptr);
  // The window rebuilds its menu: the old items' handlers and kept items go.
  menu.reset();
  EXPECT_EQ(tables.Tables().HandlerCount(), 0);
  EXPECT_EQ(tables.Tables().mnuLoadInformation, nullptr);
  tables.Tables().Update();
  menu = std::make_unique<TQtMenuEntry>();
  tables.FillModelMenus(menu->AddMenu("&Project"));
  EXPECT_EQ(tables.Tables().HandlerCount(), handlers);
}

// The window's "&Project" menu and the load tables it opens, on the screen; the pictures go
// to $QVX_PICTURE_DIR when it is set.
TEST(ProjectTablesQtEndToEnd, TheProjectMenuAndALoadTableOnTheScreen) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  TLoadTablesProject f;
  TFrmResultTable window(nullptr, std::make_unique<TEmptyTable>(&f.Project), nullptr);
  window.resize(700, 400);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QMenu* project = MenuTitled(window.ViewMenus(), "&Project");
  ASSERT_NE(project, nullptr);
  project->popup(window.mapToGlobal(QPoint(20, 20)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(project));
  QTest::qWait(50);
  const QImage menuPicture = project->grab().toImage();
  project->close();
  ActionTitled(*project, "Load information")->trigger();
  const std::vector<TFrmModelTable*> forms = FormsOf(window);
  ASSERT_EQ(forms.size(), 1u);
  forms[0]->resize(760, 360);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(forms[0]));
  QTest::qWait(50);
  const QImage formPicture = forms[0]->grab().toImage();
  EXPECT_GT(menuPicture.height(), 100);
  EXPECT_GT(formPicture.width(), 300);
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty()) {
    menuPicture.save(QDir(QString::fromLocal8Bit(dir)).filePath("project-tables-menu.png"));
    formPicture.save(QDir(QString::fromLocal8Bit(dir)).filePath("project-tables-load-information.png"));
  }
  forms[0]->close();
}

}  // namespace project_tables_qt_test
}  // namespace qvx::test
