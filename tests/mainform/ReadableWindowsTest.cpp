// The main window reads well: its menus draw the text markup of result names
// (or show readable text where only plain text fits: the menu bar, window
// titles), every shown item of a menu says what it opens, each shortcut key
// belongs to one item, and Alt+letter opens the menu of that letter. The
// windows are grabbed to /tmp/qvx_readable_*.png for a look.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "features/reports/qt/QvxMenuStyle.h"
#include "features/tables/ProjectInfoBuilder.h"
#include "features/tables/base/qt/InfoForms.h"
#include "ui/views/qt/ProjectManagerDialog.h"
#include "ui/views/qt/QvxSplitter.h"
#include "ui/views/qt/SettingsDialog.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/LegendDrawer.h"
#include "visualization/core/VistarVisualizationProject.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "objects/ObjectAccessors.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/commandline/AutoCompleter.h"
#include "ui/commandline/qt/AutoCompletePopup.h"
#include "ui/commandline/qt/CLE_Widget.h"
#include "ui/commandline/qt/CommandLinePanel.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/qt/MenuItemCaption.h"

namespace qvx {
namespace readable_windows_test {

// A text with codes of the text markup ("u_x#", "@s"), which plain text shows raw.
bool HasMarkup(const QString& AText) {
  const std::string text = AText.toStdString();
  return FormattedTextToReadableText(text) != text;
}

// A title as the user reads it: no group closed by "#", no Greek code, no escape ("_" in a name may stay).
bool ReadsPlainly(const QString& AText) {
  return !AText.contains('#') && !AText.contains('@') && !AText.contains('\\');
}

// The shown items of a menu and its submenus, with the caption path that leads to them.
void CollectShown(const QList<QAction*>& AActions, const std::string& APath,
                  std::vector<std::pair<std::string, QAction*>>& AOut) {
  for (QAction* action : AActions) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const std::string path = APath + " › " + action->text().toStdString();
    AOut.emplace_back(path, action);
    if (action->menu()) CollectShown(action->menu()->actions(), path, AOut);
  }
}

class ReadableWindowsTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
    // The program's menu style, as the program's start sets it.
    initializeReportsQt();
  }
};

TEST_F(ReadableWindowsTest, MenusDrawTheMarkupOfResultNamesAndEachItemSaysWhatItOpens) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  f.RunEvents();
  std::vector<std::pair<std::string, QAction*>> shown;
  CollectShown(f.Form().menuBar()->actions(), "", shown);
  ASSERT_GT(shown.size(), 100u);
  std::size_t formatted = 0;
  for (const auto& [path, action] : shown) {
    const bool inBar = f.Form().menuBar()->actions().contains(action);
    // An item with markup is drawn formatted by the menu style (its text is the readable form); the bar shows
    // plain text only.
    EXPECT_FALSE(HasMarkup(action->text())) << path;
    if (HasMarkup(MenuItemCaption(*action))) {
      EXPECT_FALSE(inBar) << path;
      EXPECT_TRUE(action->property(TQvxMenuStyle::kFormattedTextProperty).toBool()) << "raw markup: " << path;
      ++formatted;
    }
  }
  EXPECT_GT(formatted, 10u);
  // No two shown items of one menu read the same ("Table", "Table", "Table").
  std::map<QWidget*, std::set<std::string>> texts;
  for (const auto& [path, action] : shown) {
    QWidget* menu = nullptr;
    for (QObject* owner : action->associatedObjects())
      if (auto* widget = qobject_cast<QWidget*>(owner); widget && !menu) menu = widget;
    EXPECT_TRUE(texts[menu].insert(action->text().toStdString()).second) << "twice: " << path;
  }
  QAction* totals = f.FindAction({"&Deformations", "Total displacements"});
  ASSERT_NE(totals, nullptr);
  ASSERT_NE(FindActionByPath(totals->menu()->actions(), {"u_x#"}), nullptr);
  ASSERT_NE(FindActionByPath(totals->menu()->actions(), {"Table of total displacements"}), nullptr);
  // Seen: the submenu of total displacements, open beside its menu.
  QMenu* deformations = f.FindAction({"&Deformations"})->menu();
  deformations->popup(f.Form().mapToGlobal(QPoint(260, 30)));
  f.RunEvents();
  deformations->setActiveAction(totals);
  totals->menu()->popup(deformations->mapToGlobal(deformations->actionGeometry(totals).topRight()));
  f.RunEvents();
  totals->menu()->grab().save("/tmp/qvx_readable_result_menu.png");
  totals->menu()->hide();
  deformations->hide();
  QMenu* stresses = f.FindAction({"&Stresses", "Cartesian effective stresses"})->menu();
  stresses->popup(f.Form().mapToGlobal(QPoint(300, 30)));
  f.RunEvents();
  stresses->grab().save("/tmp/qvx_readable_stress_menu.png");
  stresses->hide();
}

TEST_F(ReadableWindowsTest, WindowTitlesAndTabsReadPlainly) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ASSERT_EQ(f.View().HandleCommand("SWITCHRESULTTYPE ctSigmaEffective1"), "");
  f.RunEvents();
  const QString title = f.View().windowTitle();
  EXPECT_TRUE(ReadsPlainly(title)) << title.toStdString();
  EXPECT_TRUE(title.contains(QString::fromUtf8("σ'₁"))) << title.toStdString();
  EXPECT_FALSE(title.contains("_1")) << title.toStdString();
  // A phase's identification is a name, no markup: its "_" stays.
  EXPECT_TRUE(title.contains("[Phase_2]")) << title.toStdString();
  EXPECT_TRUE(ReadsPlainly(f.Form().windowTitle())) << f.Form().windowTitle().toStdString();
  for (QMdiSubWindow* window : f.Form().MdiArea()->subWindowList())
    EXPECT_TRUE(ReadsPlainly(window->windowTitle())) << window->windowTitle().toStdString();
  f.Grab().save("/tmp/qvx_readable_main_window.png");
}

// A plane-strain model's Stresses menu offers its in-plane shear, none across its section.
TEST_F(ReadableWindowsTest, APlaneStrainModelOffersNoShearAcrossItsSection) {
  test::MainWindowFixture f(test::TSampleKind::skStrip);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  QAction* stresses = f.FindAction({"&Stresses"});
  ASSERT_NE(stresses, nullptr);
  std::vector<std::pair<std::string, QAction*>> shown;
  CollectShown(stresses->menu()->actions(), "&Stresses", shown);
  bool inPlane = false;
  for (const auto& [path, action] : shown) {
    const std::string text = MenuItemCaption(*action).toStdString();
    EXPECT_EQ(text.find("_yz#"), std::string::npos) << path;
    EXPECT_EQ(text.find("_zx#"), std::string::npos) << path;
    inPlane = inPlane || text.find("_xy#") != std::string::npos;
  }
  EXPECT_TRUE(inPlane);
  // Each cluster's border is a closed loop, its left side drawn whole.
  for (const TCluster* cluster : f.Project()->DataModel()->Clusters()) {
    const std::vector<std::int32_t>& border = cluster->GetConnectivity();
    ASSERT_GT(border.size(), 3u);
    EXPECT_EQ(border.front(), border.back()) << "cluster " << cluster->ID();
  }
  f.Grab().save("/tmp/qvx_readable_plane_strain.png");
}

// The legend's lock stands with a drawn legend of values: the strip's deformed mesh draws a length scale of
// black and white blocks and no lock (with the legend switched off neither); its shading of |u| draws a legend
// with its lock.
// The view stands whole in its window (the status bar's panels do not widen it), its legend inside.
TEST_F(ReadableWindowsTest, TheLegendsLockIsDrawnWithALegendAlone) {
  test::MainWindowFixture f(test::TSampleKind::skStrip);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  f.RunEvents();
  TFrmVisualizationModel& view = f.View();
  view.LegendPanel()->repaint();
  const auto lockShown = [&] {
    return view.LockLegendButton()->isVisibleTo(&view) || view.UnLockLegendButton()->isVisibleTo(&view);
  };
  EXPECT_TRUE(view.GetVisualizationData()->LegendDrawer().DrewLegend());
  EXPECT_FALSE(lockShown());
  {
    // Black and white blocks down the legend's left side.
    const QImage legendPicture = view.LegendPanel()->grab().toImage();
    int black = 0, white = 0;
    for (int y = 0; y < legendPicture.height(); ++y) {
      bool blackRow = false, whiteRow = false;
      for (int x = 0; x < legendPicture.width() / 3; ++x) {
        const int lightness = legendPicture.pixelColor(x, y).lightness();
        blackRow = blackRow || lightness < 30;
        whiteRow = whiteRow || lightness > 250;
      }
      black += blackRow;
      white += whiteRow;
    }
    EXPECT_GT(black, legendPicture.height() / 5);
    EXPECT_GT(white, legendPicture.height() / 5);
  }
  const QRect legendPanel(view.LegendPanel()->mapTo(&f.Form(), QPoint(0, 0)), view.LegendPanel()->size());
  EXPECT_TRUE(f.Form().rect().contains(legendPanel)) << "the legend lies beyond the window";
  f.Grab().save("/tmp/qvx_readable_strip_no_legend.png");
  QAction* legend = f.FindAction({"&View", "&Legend"});
  ASSERT_NE(legend, nullptr);
  legend->trigger();
  f.RunEvents();
  EXPECT_FALSE(lockShown());
  legend->trigger();
  ASSERT_EQ(f.Form().HandleCommand("ACTIVEVIEW.SWITCHRESULTTYPE ctUtot"), "");
  ASSERT_EQ(f.Form().HandleCommand("ACTIVEVIEW.SWITCHPLOTTYPE ptShadings"), "");
  f.RunEvents();
  f.Plot().grabFramebuffer();
  f.RunEvents();
  view.LegendPanel()->repaint();
  EXPECT_TRUE(view.GetVisualizationData()->LegendDrawer().DrewLegend());
  EXPECT_TRUE(lockShown());
  f.Grab().save("/tmp/qvx_readable_strip_legend.png");
}

// The tool bars' shown buttons each say something of their own (no two "Reset view" side by side).
TEST_F(ReadableWindowsTest, EachShownToolButtonReadsDifferently) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  f.RunEvents();
  std::map<std::string, std::string> seen;
  for (QToolBar* bar : f.Form().findChildren<QToolBar*>())
    for (QAction* action : bar->actions()) {
      if (!action->isVisible() || action->isSeparator() || action->text().isEmpty()) continue;
      const auto [it, added] = seen.emplace(action->text().toStdString(), action->objectName().toStdString());
      EXPECT_TRUE(added) << "\"" << it->first << "\" twice: " << it->second << " and "
                         << action->objectName().toStdString();
    }
  EXPECT_TRUE(seen.count("Reset view"));
  f.Grab().save("/tmp/qvx_readable_tool_bar.png");
}

TEST_F(ReadableWindowsTest, EachKeyBelongsToOneItemAndAltOpensTheMenuOfItsLetter) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  int settings = 0;
  f.Form().SetSettingsDialogRunner([&settings](auto&&...) {
    ++settings;
    return false;
  });
  f.Form().activateWindow();
  f.View().PlotPanel()->setFocus();
  f.RunEvents();
  // The window-wide keys of the enabled items of the menus, the form and the view, each once.
  std::vector<std::pair<std::string, QAction*>> items;
  CollectShown(f.Form().menuBar()->actions(), "", items);
  for (QAction* action : f.Form().actions() + f.View().actions())
    items.emplace_back(action->text().toStdString(), action);
  std::map<std::string, std::string> owners;
  for (const auto& [path, action] : items) {
    if (action->shortcut().isEmpty() || !action->isEnabled() || action->shortcutContext() == Qt::WidgetShortcut)
      continue;
    const std::string key = action->shortcut().toString().toStdString();
    const std::string text = action->text().toStdString();
    const auto [it, added] = owners.emplace(key, text);
    if (!added && it->second != text)
      ADD_FAILURE() << key << " bound to \"" << it->second << "\" and \"" << text << "\"";
  }
  // F10 opens the settings, once.
  QTest::keyClick(f.Form().windowHandle(), Qt::Key_F10);
  f.RunEvents();
  EXPECT_EQ(settings, 1);
  // Alt+S opens "&Stresses", though hidden menus share the letter.
  QTest::keyClick(f.Form().windowHandle(), Qt::Key_S, Qt::AltModifier);
  f.RunEvents();
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title().toStdString(), "&Stresses");
  f.Grab().save("/tmp/qvx_readable_alt_s.png");
  menu->grab().save("/tmp/qvx_readable_stresses.png");
  menu->hide();
  f.RunEvents();
}

TEST_F(ReadableWindowsTest, TheGeneralInformationIsFilledAndEscapeClosesIt) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  // As the view's "General information" builds it: over the adapter of the view's project.
  TVistarVisualizationProject project(*f.Project());
  auto* form = new TTreeDataForm(&f.Form(), TProjectInfoBuilder::Build(&project));
  form->resize(600, 560);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  const QAbstractItemModel& model = *form->TreeMain().model();
  std::map<std::string, std::string> rows;
  for (int g = 0; g < model.rowCount(); ++g) {
    const QModelIndex group = model.index(g, 0);
    for (int r = 0; r < model.rowCount(group); ++r)
      rows[model.index(r, 0, group).data().toString().toStdString()] =
          model.index(r, 1, group).data().toString().toStdString();
  }
  EXPECT_EQ(rows["Filename"], "box.q3d");
  EXPECT_FALSE(rows["Directory"].empty());
  EXPECT_FALSE(rows["Title"].empty());
  EXPECT_FALSE(rows["Model"].empty());
  form->grab().save("/tmp/qvx_readable_general_information.png");
  const QPointer<QWidget> alive(form);
  form->TreeMain().setFocus();
  QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
  f.RunEvents();
  EXPECT_TRUE(alive.isNull());
}

// The window shows its content unclipped (at least the size its layout asks) and stands wholly on the screen.
void ExpectShownWhole(QWidget& AWindow, const std::string& AName) {
  const QRect area = AWindow.screen()->availableGeometry();
  EXPECT_TRUE(area.contains(AWindow.frameGeometry())) << AName << " off the screen";
  const QSize content = AWindow.minimumSizeHint().expandedTo(AWindow.sizeHint());
  EXPECT_GE(AWindow.width(), std::min(content.width(), area.width())) << AName << " clipped";
  EXPECT_GE(AWindow.height(), std::min(content.height(), area.height())) << AName << " clipped";
}

TEST_F(ReadableWindowsTest, DialogsOpenAtTheSizeOfTheirContentOnTheScreen) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TOpenGLRenderSettings render;
  TColorManager colors;
  {
    TFrmSettingsDialog settings(&f.Form(), &render, &colors);
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    f.RunEvents();
    ExpectShownWhole(settings, "Settings");
    settings.grab().save("/tmp/qvx_readable_settings.png");
  }
  QAction* manager = f.FindAction({"&Window", "Project &manager..."});
  ASSERT_NE(manager, nullptr);
  manager->trigger();
  f.RunEvents();
  TFrmVistarProjectManagerDialog* dialog = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<TFrmVistarProjectManagerDialog*>(top); d && d->isVisible()) dialog = d;
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  ExpectShownWhole(*dialog, "Project manager");
  // Its lines read whole.
  QTreeWidget& tree = *dialog->Tree();
  for (QTreeWidgetItemIterator it(&tree); *it; ++it)
    EXPECT_GE(tree.viewport()->width(),
              tree.visualItemRect(*it).left() + tree.fontMetrics().horizontalAdvance((*it)->text(0)))
        << (*it)->text(0).toStdString();
  dialog->grab().save("/tmp/qvx_readable_project_manager.png");
  dialog->hide();
}

// The model view's command line, shown and holding the focus; null when the view has none.
TfrCommandLine* OpenCommandLine(test::MainWindowFixture& f) {
  TFrmVisualizationModel& view = f.View();
  view.OnViewFlagClick(TViewFlag::vfCommandLine);
  auto* panel = dynamic_cast<TfrCommandLine*>(view.CommandPanelContent());
  if (!panel) return nullptr;
  f.Form().activateWindow();
  if (!QTest::qWaitForWindowActive(&f.Form())) return nullptr;
  panel->Activate();
  return panel;
}

// Empties the command line and types the text as the user would; the pop-up that follows the typing.
TFrmAutoComplete* TypeInto(test::MainWindowFixture& f, TfrCommandLine& APanel, const char* AText) {
  APanel.ClearCommandText();
  QTest::keyClicks(WidgetOf(APanel.Input()), QString::fromUtf8(AText));
  f.RunEvents();
  return APanel.GetAutoCompleteForm();
}

// The command line offers every command the interpreter knows (the catalogue the program writes), each with
// its parameters, and the project's objects; Tab on a word without a completion inserts nothing.
TEST_F(ReadableWindowsTest, TheCommandLineOffersEveryCommandWithItsParameters) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  auto* completer = dynamic_cast<TAutoCompleter*>(f.Project()->GetAutoCompleter());
  ASSERT_NE(completer, nullptr);
  ASSERT_TRUE(completer->Enabled());
  std::set<std::string> catalogue;
  for (int i = 0; i < TObjectAccessors::Count(); ++i)
    for (int j = 0; j < TObjectAccessors::GetAccessor(i)->CommandCount(); ++j)
      if (const std::string name = TObjectAccessors::GetAccessor(i)->GetCommand(j)->Name(); !name.starts_with("__"))
        catalogue.insert(name);
  ASSERT_GT(catalogue.size(), 15u);
  for (const std::string& name : catalogue) {
    // The first two letters of the command at the line's start: offered, with its parameters.
    const std::string typed = name.substr(0, 2);
    TAutoCompleteResults results;
    completer->GetResults(typed, 2, 2, 2, results);
    const auto found = std::find(results.Matches.begin(), results.Matches.end(), name);
    ASSERT_NE(found, results.Matches.end()) << name << " not offered for \"" << typed << "\"";
    EXPECT_FALSE(results.Infos[static_cast<std::size_t>(found - results.Matches.begin())].empty()) << name;
  }
  {
    TAutoCompleteResults results;
    completer->GetResults("echo Pha", 8, 8, 8, results);
    EXPECT_NE(std::find(results.Matches.begin(), results.Matches.end(), "Phase_1"), results.Matches.end());
  }
  // As the user types it in the view's command line.
  TfrCommandLine* panel = OpenCommandLine(f);
  ASSERT_NE(panel, nullptr);
  QWidget* input = WidgetOf(panel->Input());
  QTest::keyClicks(input, QStringLiteral("se"));
  f.RunEvents();
  TFrmAutoComplete* popup = panel->GetAutoCompleteForm();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->isVisible());
  const std::vector<std::string>& matches = popup->Matches();
  for (const char* name : {"set", "setmetadata", "setproperties"}) {
    const auto found = std::find(matches.begin(), matches.end(), name);
    ASSERT_NE(found, matches.end()) << name;
    EXPECT_FALSE(popup->Infos()[static_cast<std::size_t>(found - matches.begin())].empty()) << name;
  }
  f.Grab().save("/tmp/qvx_readable_command_line.png");
  popup->grab().save("/tmp/qvx_readable_completion.png");
  // A word nothing completes: Tab adds no character.
  panel->ClearCommandText();
  QTest::keyClicks(input, QStringLiteral("qqzz"));
  QTest::keyClick(input, Qt::Key_Tab);
  f.RunEvents();
  EXPECT_EQ(panel->Input().Text(), "qqzz");
  EXPECT_FALSE(popup->isVisible());
}

// The command line names each parameter as the user types it, in the completion beside the command and in the
// interpreter's "Expected:" answer to parameters the command refuses; no type name of the command language
// ("'", "_Virtual") shows.
TEST_F(ReadableWindowsTest, TheCommandLineNamesParametersAsTheUserTypesThem) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TfrCommandLine* panel = OpenCommandLine(f);
  ASSERT_NE(panel, nullptr);
  QWidget* input = WidgetOf(panel->Input());
  struct Case {
    const char* Typed;
    const char* Command;
    std::string Parameters;  // beside the command in the pop-up
  };
  // "add" took "CenterLine' | CenterLineCriteriaObject'", the plot command "ObservablePlot_Virtual'".
  for (const Case& c : {Case{"ad", "add", "center line | center line criteria object"},
                        Case{"structuralforcesinvolumepi", "structuralforcesinvolumepilesplot", "plot"},
                        Case{"echo", "echo", "no parameters | listable | object with feedback ..."}}) {
    SCOPED_TRACE(c.Command);
    TFrmAutoComplete* popup = TypeInto(f, *panel, c.Typed);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    const std::vector<std::string>& matches = popup->Matches();
    const auto found = std::find(matches.begin(), matches.end(), c.Command);
    ASSERT_NE(found, matches.end());
    const std::string info = popup->Infos()[static_cast<std::size_t>(found - matches.begin())];
    EXPECT_EQ(info, c.Parameters);
    EXPECT_EQ(info.find('\''), std::string::npos) << info;
    EXPECT_EQ(info.find("_Virtual"), std::string::npos) << info;
    EXPECT_EQ(info.find("Qvx"), std::string::npos) << info;
    if (std::string(c.Command) == "add") popup->grab().save("/tmp/qvx_completion_add.png");
  }
  // A plot command given a number: the answer names the plot it takes.
  panel->ClearCommandText();
  QTest::keyClicks(input, QStringLiteral("structuralforcesinvolumepilesplot 1"));
  panel->Execute();
  f.RunEvents();
  const std::string session = panel->Session().Text();
  EXPECT_NE(session.find("Expected: structuralforcesinvolumepilesplot plot"), std::string::npos) << session;
  EXPECT_EQ(session.find("ObservablePlot"), std::string::npos) << session;
  f.Grab().save("/tmp/qvx_command_line_expected.png");
}

// "activeproject." in the command line leads to the main window's commands for the project: the pop-up offers
// them as the user types them, a line with one runs it (a new model view), and an unknown one is answered in the
// Session page with the commands there are.
TEST_F(ReadableWindowsTest, TheCommandLineOffersAndRunsTheWindowsCommandsForTheActiveProject) {
  struct Case {
    const char* Typed;
    std::vector<std::string> Offered;  // in this order, and nothing else
  };
  const Case cases[] = {
      {"activeproject.", {"addmodelview", "addforcesview", "addstructuresview", "addcrosssectionview", "activeview"}},
      {"ACTIVEPROJECT.addc", {"addcrosssectionview"}},
      {"activeproject.activeview.se", {"setviewflag", "setgeometryflag"}},
  };
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TfrCommandLine* panel = OpenCommandLine(f);
  ASSERT_NE(panel, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    TFrmAutoComplete* popup = TypeInto(f, *panel, c.Typed);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->Matches(), c.Offered);
    if (&c == &cases[0]) {
      f.Grab().save("/tmp/qvx_command_line_activeproject.png");
      popup->grab().save("/tmp/qvx_completion_activeproject.png");
    }
  }
  // The first word offers "activeproject" as it is typed, and "." takes it: the project's commands follow.
  {
    TFrmAutoComplete* popup = TypeInto(f, *panel, "activep");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_NE(std::find(popup->Matches().begin(), popup->Matches().end(), "activeproject"), popup->Matches().end());
    popup->grab().save("/tmp/qvx_completion_activep.png");
    QTest::keyClick(WidgetOf(panel->Input()), Qt::Key_Period);
    f.RunEvents();
    EXPECT_EQ(panel->Input().Text().substr(0, 14), "activeproject.");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->Matches(), cases[0].Offered);
  }
  // Typed and run with Enter: the project gets a new model view.
  QMdiArea& area = *f.Form().MdiArea();
  const qsizetype views = area.subWindowList().size();
  TypeInto(f, *panel, "activeproject.addmodelview");
  QTest::keyClick(WidgetOf(panel->Input()), Qt::Key_Return);
  f.RunEvents();
  EXPECT_EQ(area.subWindowList().size(), views + 1);
  // A command the project does not know: the Session page says so and names the ones it has.
  TypeInto(f, *panel, "activeproject.nosuch");
  panel->Execute();
  f.RunEvents();
  const std::string session = panel->Session().Text();
  EXPECT_NE(session.find("Unknown command \"activeproject.nosuch\". After \"activeproject.\" come: addmodelview, "
                         "addforcesview, addstructuresview, addcrosssectionview, activeview."),
            std::string::npos)
      << session;
  EXPECT_EQ(area.subWindowList().size(), views + 1);
  f.Grab().save("/tmp/qvx_command_line_activeproject_run.png");
}

}  // namespace readable_windows_test
}  // namespace qvx
