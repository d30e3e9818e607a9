#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxIntegerList.h"
#include "features/reports/qt/QvxMenuStyle.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/StructuresPicker.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "ui/views/qt/Plot.h"
#include "project/manager/SelectionManager.h"
#include "ui/views/SelectionManipulators.h"
#include "ui/views/ViewMenus.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/FrmVisualizationStructures.h"
#include "ui/views/qt/SelectStructureForm.h"
#include "ui/views/qt/ViewFactory.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/scene/VisualizationDataStructures.h"

namespace qvx {
namespace structures_view_test {

// A view of chosen kinds: of none of the model's structures (the frame and menus), or of all of them that are of
// the kinds (the box written with its structures).
class StructuresViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
    // The program's menu style, as the program's start sets it.
    initializeReportsQt();
  }

  static std::unique_ptr<TFrmVisualizationStructures> Make(test::MainWindowFixture& AFixture, TModelComponentSet AKinds,
                                                           bool AAllOfThem = false) {
    auto* list = dynamic_cast<TVistarViewList*>(AFixture.Project()->ViewList());
    TQvxIntegerList shown;
    if (AAllOfThem)
      for (const TStructure* structure : AFixture.Project()->DataModel()->StructureList())
        if (AKinds.Contains(StructureTypeToModelComponent(structure->StructureType())))
          shown.Add(structure->GlobalID());
    auto data = TVisualizationDataStructures::Create(list->VisualizationProject(), AFixture.View().DisplayManager(),
                                                     AKinds, &shown);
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
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {}, true);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  std::unique_ptr<TFrmVisualizationStructures> interfaces =
      Make(f, {TModelComponentType::esPlate, TModelComponentType::esInterface});
  interfaces->AdjustMenus();
  EXPECT_TRUE(interfaces->MenuAction("Interface &stresses")->isVisible());
  EXPECT_FALSE(interfaces->MenuAction("F&orces")->isVisible());
  EXPECT_FALSE(interfaces->MenuAction("&Stresses")->isVisible());
  std::unique_ptr<TFrmVisualizationStructures> plates = Make(f, {TModelComponentType::esPlate}, true);
  plates->AdjustMenus();
  EXPECT_TRUE(plates->MenuAction("F&orces")->isVisible());
  EXPECT_FALSE(plates->MenuAction("Interface &stresses")->isVisible());

  QAction* ignore = plates->MenuAction("Ignore transitions");
  ASSERT_NE(ignore, nullptr);
  EXPECT_TRUE(ignore->isVisible());
  EXPECT_FALSE(ignore->isChecked());
  ignore->trigger();
  EXPECT_TRUE(plates->DisplayManager()->IgnoreTransitions());
  // Seen: the window of the box's plate wall: frame, title, the wall in the legend's colours, status bar.
  plates->resize(800, 500);
  plates->show();
  f.RunEvents();
  EXPECT_NE(plates->windowTitle().toStdString().find("Plate"), std::string::npos)
      << plates->windowTitle().toStdString();
  plates->PlotPanel()->repaint();
  const QImage frame = plates->PlotPanel()->grabFramebuffer();
  int coloured = 0;
  for (int y = 0; y < frame.height(); y += 2)
    for (int x = 0; x < frame.width(); x += 2) coloured += frame.pixelColor(x, y).hsvSaturation() > 120;
  EXPECT_GT(coloured, 200) << "the wall is drawn";
  plates->grab().save("/tmp/qvx_structures_view.png");
  // The model view has no such option.
  EXPECT_FALSE(f.View().MenuAction("Ignore transitions")->isVisible());
}

TEST_F(StructuresViewTest, ItsTablesAreOfItsKindsWithTheViewsSmoothingAndTransitions) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  const TViewFactoryMakers installed = ViewFactoryMakers();
  struct TCall {
    const TReportInformation* Item;
    TModelComponentSet Kinds;
    std::uint16_t Options;
  };
  std::vector<TCall> tables;
  ViewFactoryMakers().StructuresTable = [&](QWidget*, TVistarProjectManager&, const TReportInformation* AItem,
                                            TModelComponentSet AKinds, const std::vector<std::int32_t>&,
                                            std::uint16_t AOptions) -> TViewWindow {
    tables.push_back({AItem, AKinds, AOptions});
    return nullptr;
  };
  std::unique_ptr<TFrmVisualizationStructures> plates = Make(f, {TModelComponentType::esPlate});
  plates->AdjustMenus();
  ASSERT_TRUE(plates->MenuAction("&Table")->isVisible());
  plates->MenuAction("Ignore transitions")->trigger();
  plates->MenuAction("&Table")->trigger();
  plates->MenuAction("Use result smoothing")->trigger();
  plates->MenuAction("&Table")->trigger();
  // A table item of the catalogue: its own table, plain.
  const TReportInformation* item =
      GetReportInfoManager()->FindInformationOfContourType(TReportOutputType::otTable, TContourType::ctUtot);
  ASSERT_NE(item, nullptr);
  plates->HandleTableReportInformationClicked(*item);
  ViewFactoryMakers() = installed;
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[0].Item, &plates->DisplayManager()->DisplayType());
  EXPECT_EQ(tables[0].Kinds, TModelComponentSet{TModelComponentType::esPlate});
  EXPECT_EQ(tables[0].Options, 0x100);
  EXPECT_EQ(tables[1].Options, 0x101);
  EXPECT_EQ(tables[2].Item, item);
  EXPECT_EQ(tables[2].Options, 0);
}

// "Structures..." of the model view's Tools: disabled in a box without structures; in the box with its
// structures it asks which of the kinds the selection tools take and opens the view of all structures of the
// chosen kind ("View"), only selects them ("Select"), or does nothing ("Cancel"); with structures selected it opens
// their view without asking.
TEST_F(StructuresViewTest, TheToolsItemOpensAViewOfOneKindOfTheModelsStructures) {
  {
    test::MainWindowFixture plain;
    ASSERT_NE(plain.ViewOrNull(), nullptr) << plain.Said();
    QAction* item = plain.View().MenuAction(kStructuresItem);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    EXPECT_FALSE(item->isEnabled());
  }
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {}, true);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& model = f.View();
  QMdiSubWindow* modelTab = f.Form().CurrentViewWindow();
  QAction* item = model.MenuAction(kStructuresItem);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isVisible());
  ASSERT_TRUE(item->isEnabled());
  std::vector<TStructureTypeSet> asked;
  TStructureChoice answer{TStructureChoiceAction::scView, TStructureType::fsGeoGrid};
  const TStructureTypeChooser installed = SetStructureTypeChooser([&](TStructureTypeSet ATypes) {
    asked.push_back(ATypes);
    return answer;
  });
  const auto opened = [&]() -> TFrmVisualizationStructures* {
    QMdiSubWindow* tab = f.Form().CurrentViewWindow();
    return tab && tab != modelTab ? dynamic_cast<TFrmVisualizationStructures*>(tab->widget()) : nullptr;
  };
  const auto backToTheModel = [&] {
    f.Form().MdiArea()->setActiveSubWindow(modelTab);
    f.RunEvents();
  };
  TSelectionManager& selection = *f.Project()->SelectionManager();
  const std::size_t views = f.Form().ViewWindowsOf(f.Project()).size();

  item->trigger();
  f.RunEvents();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0],
            (TStructureTypeSet{TStructureType::fsPlate, TStructureType::fsGeoGrid, TStructureType::fsPointSupport,
                               TStructureType::fsNodeToNodeAnchor, TStructureType::fsEmbeddedPile}));
  TFrmVisualizationStructures* geogrid = opened();
  ASSERT_NE(geogrid, nullptr) << f.Said();
  EXPECT_EQ(geogrid->StructureTypes(), TModelComponentSet{TModelComponentType::esGeoGrid});
  EXPECT_NE(geogrid->windowTitle().toStdString().find("Geogrid"), std::string::npos)
      << geogrid->windowTitle().toStdString();
  EXPECT_EQ(selection.ElementCount(), 0) << "the view takes the selection";

  backToTheModel();
  answer = {TStructureChoiceAction::scSelect, TStructureType::fsPlate};
  item->trigger();
  f.RunEvents();
  EXPECT_EQ(f.Form().ViewWindowsOf(f.Project()).size(), views + 1) << "selected only";
  EXPECT_EQ(selection.GetSelectedElementTypes(), TModelComponentSet{TModelComponentType::esPlate});
  EXPECT_GT(selection.ElementCount(), 0);
  item->trigger();
  f.RunEvents();
  EXPECT_EQ(asked.size(), 2u) << "a selection is not asked about";
  TFrmVisualizationStructures* plates = opened();
  ASSERT_NE(plates, nullptr) << f.Said();
  EXPECT_EQ(plates->StructureTypes(), TModelComponentSet{TModelComponentType::esPlate});

  // The fixed-end anchor (a point) is taken: its view is the information on its spring force, answered here.
  backToTheModel();
  answer = {TStructureChoiceAction::scView, TStructureType::fsPointSupport};
  std::string shown;
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible() && dialog->isModal()) {
        shown = dialog->windowTitle().toStdString();
        if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
          dialog->grab().save(QString::fromLocal8Bit(dir) + "/fixed-end-anchor-information.png");
        dialog->reject();
        answerer.stop();
      }
  });
  answerer.start(50);
  item->trigger();
  f.RunEvents();
  answerer.stop();
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_EQ(shown, "Fixed-end anchor information");
  EXPECT_EQ(f.Form().ViewWindowsOf(f.Project()).size(), views + 2);
  EXPECT_EQ(selection.GetSelectedElementTypes(), TModelComponentSet{TModelComponentType::esPointSupport});
  selection.RemoveAllElements();

  backToTheModel();
  answer = {};
  item->trigger();
  f.RunEvents();
  EXPECT_EQ(asked.size(), 4u);
  EXPECT_EQ(f.Form().ViewWindowsOf(f.Project()).size(), views + 2);
  EXPECT_EQ(selection.ElementCount(), 0);
  SetStructureTypeChooser(installed);
}

// The visible entries under a menu item, as "Sub menu/Entry" paths (separators left out).
void CollectShown(const QAction* AItem, const std::string& APrefix, std::vector<std::string>& AShown) {
  if (!AItem || !AItem->menu()) return;
  for (const QAction* entry : AItem->menu()->actions()) {
    if (!entry->isVisible() || entry->isSeparator()) continue;
    const std::string path = APrefix + entry->text().toStdString();
    if (entry->menu()) CollectShown(entry, path + "/", AShown);
    else AShown.push_back(path);
  }
}

TFrmVisualizationStructures* OpenFromTools(test::MainWindowFixture& AFixture, TStructureType AKind,
                                           std::vector<TStructureType>* AOffered = nullptr) {
  return test::OpenStructuresFromTools(AFixture, AKind, AOffered);
}

QAction* ForcesMenu(test::MainWindowFixture& AFixture) {
  for (QAction* action : AFixture.Form().menuBar()->actions())
    if (action->text() == "F&orces") return action;
  return nullptr;
}

// Seen: the main window with the view's Forces menu open.
void SavePictureOfForcesMenu(test::MainWindowFixture& AFixture, QAction* AForces, const std::string& AName) {
  const QByteArray dir = qgetenv("QVX_PICTURE_DIR");
  if (dir.isEmpty()) return;
  QMenu* menu = AForces->menu();
  const int at = AFixture.Form().menuBar()->actionGeometry(AForces).left();
  menu->popup(AFixture.Form().menuBar()->mapToGlobal(QPoint(at, AFixture.Form().menuBar()->height())));
  AFixture.RunEvents();
  QTest::qWait(100);
  QImage picture = AFixture.Form().grab().toImage();
  const QPoint offset = AFixture.Form().mapFromGlobal(menu->mapToGlobal(QPoint(0, 0)));
  QPainter painter(&picture);
  painter.drawPixmap(offset, menu->grab());
  painter.end();
  picture.save(QString::fromLocal8Bit(dir) + "/" + QString::fromStdString(AName) + ".png");
  menu->hide();
}

// The strip's plate and the box's embedded beam: the view's "F&orces" menu offers the results of its own kind and
// none of the other line structures' (anchor and spring forces, the embedded beams' and cables' skin friction and
// tractions, the heat flow of the 2D plates, geogrids and anchors, the plastic points of beams and embedded beams).
TEST_F(StructuresViewTest, ItsForcesMenuOffersOnlyTheResultsOfTheShownKind) {
  struct TCase {
    test::TSampleKind Sample;
    TStructureType Kind;
    TModelComponentType Component;
    std::vector<std::string> Offered;
    const char* Picture;
  };
  const std::vector<TCase> cases{
      {test::TSampleKind::skStrip,
       TStructureType::fsPlate2D,
       TModelComponentType::esPlate,
       {"Axial forces N", "Shear forces Q", "Bending moment M", "Table of plate force envelopes"},
       "structures-view-plate-forces"},
      {test::TSampleKind::skBox,
       TStructureType::fsEmbeddedPile,
       TModelComponentType::esEmbeddedPile,
       // The symbols as their items read (they are drawn with their subscripts); the box's step files store no
       // torsion and no plastic states of the embedded beam.
       {"N", "Q₁₂", "Q₁₃", "M₂", "M₃", "T_skin", "T_lat", "T_lat2", "Table of forces"},
       "structures-view-embedded-beam-forces"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Picture);
    test::MainWindowFixture f(c.Sample, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {}, true);
    ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
    TFrmVisualizationStructures* view = OpenFromTools(f, c.Kind);
    ASSERT_NE(view, nullptr) << f.Said();
    ASSERT_EQ(view->StructureTypes(), TModelComponentSet{c.Component});
    QAction* forces = ForcesMenu(f);
    ASSERT_NE(forces, nullptr);
    EXPECT_TRUE(forces->isVisible());
    std::vector<std::string> shown;
    CollectShown(forces, "", shown);
    EXPECT_EQ(shown, c.Offered) << ::testing::PrintToString(shown);
    SavePictureOfForcesMenu(f, forces, c.Picture);
  }
}

// The pixels of a menu's entry as its menu draws it.
QImage PictureOfEntry(QMenu* AMenu, const QAction* AEntry) {
  AMenu->ensurePolished();
  AMenu->adjustSize();
  return AMenu->grab(AMenu->actionGeometry(const_cast<QAction*>(AEntry))).toImage();
}

// Every kind of structure the picker offers in the 2D strip and the 3D box, each in its own view: every entry of
// its "F&orces" menu, in the menu and in its child menus, is drawn as formatted text, so that a caption holding a
// result symbol ("Q_12#") shows the symbol with its subscript and never the raw "_" or "#". The categories of one
// kind of force (shear forces, bending moments, ...) lie flat in the menu; the heat flow has a child menu of its own.
TEST_F(StructuresViewTest, EveryForcesEntryOfEveryKindIsDrawnFormatted) {
  std::size_t views = 0;
  std::size_t symbols = 0;
  for (const test::TSampleKind sample : {test::TSampleKind::skStrip, test::TSampleKind::skBox}) {
    std::vector<TStructureType> kinds;
    {
      test::MainWindowFixture probe(sample, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {}, true);
      ASSERT_NE(probe.ViewOrNull(), nullptr) << probe.Said();
      OpenFromTools(probe, TStructureType::fsNone, &kinds);
    }
    ASSERT_FALSE(kinds.empty());
    for (const TStructureType kind : kinds) {
      const std::string name =
          std::string(sample == test::TSampleKind::skBox ? "box-" : "strip-") + std::to_string(static_cast<int>(kind));
      SCOPED_TRACE(name);
      test::MainWindowFixture f(sample, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {}, true);
      ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
      // A point's view is its information window, not a structures view.
      if (!OpenFromTools(f, kind)) continue;
      ++views;
      QAction* forces = ForcesMenu(f);
      if (!forces || !forces->isVisible()) continue;
      std::vector<std::string> shown;
      CollectShown(forces, "", shown);
      // The kinds of force are groups of the menu itself, not child menus.
      for (const std::string& path : shown)
        for (const char* group : {"Hoop forces/", "Axial forces/", "Shear forces/", "Bending moments/",
                                  "Skin friction/", "Plastic points/"})
          EXPECT_NE(path.rfind(group, 0), 0u) << path;
      std::function<void(QMenu*)> check = [&](QMenu* AMenu) {
        EXPECT_NE(dynamic_cast<const TQvxMenuStyle*>(AMenu->style()), nullptr) << "not the program's menu style";
        for (QAction* entry : AMenu->actions()) {
          if (!entry->isVisible() || entry->isSeparator()) continue;
          const std::string text = MenuItemCaption(*entry).toStdString();
          SCOPED_TRACE(text);
          // Readers of plain text (the accessibility interface) read the readable form.
          EXPECT_EQ(entry->text().toStdString(), FormattedTextToReadableText(text));
          // A caption of plain words is drawn by the base style, one with markup by the formatted drawer.
          if (text.find_first_of("_^#@") != std::string::npos) {
            EXPECT_TRUE(entry->property(TQvxMenuStyle::kFormattedTextProperty).toBool());
          }
          // No code is left: a subscript word keeps its "_" ("T_skin"), a group's end is gone.
          const std::string drawn = FormattedTextToReadableText(FormattedMenuCaption(text, false));
          EXPECT_EQ(drawn.find('#'), std::string::npos) << drawn;
          if (entry->menu()) {
            check(entry->menu());
            continue;
          }
          if (text.find_first_of("_#") == std::string::npos) continue;
          // A symbol's entry looks other than its raw caption would.
          ++symbols;
          const QImage formatted = PictureOfEntry(AMenu, entry);
          entry->setProperty(TQvxMenuStyle::kFormattedTextProperty, false);
          const QImage raw = PictureOfEntry(AMenu, entry);
          entry->setProperty(TQvxMenuStyle::kFormattedTextProperty, true);
          EXPECT_FALSE(formatted.isNull());
          EXPECT_NE(formatted, raw) << "drawn as raw markup";
        }
      };
      check(forces->menu());
      SavePictureOfForcesMenu(f, forces, "structures-view-forces-" + name);
    }
  }
  EXPECT_GE(views, 4u);
  EXPECT_GT(symbols, 0u);
}
}  // namespace structures_view_test
}  // namespace qvx
