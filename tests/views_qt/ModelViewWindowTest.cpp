// The result view window drawing a model through the OpenGL renderer into its
// plot, on an X server (ctest's ViewsQt.ShownUnderX); offscreen it is skipped.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include <QAction>
#include <QMenu>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "model/Nodes.h"
#include "model/datamodel/StructurePointSupport.h"
#include "tests/support/LocalizedNumbers.h"
#include "ui/views/qt/PlasticPointsDialogs.h"
#include "tests/support/ModelViewWindowFixture.h"
#include "tests/support/StructuresViewWindowFixture.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/SelectionManipulators.h"
#include "visualization/core/CrossSectionCurves.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {
namespace model_view_window_test {

// The pixels of the frame whose colour differs from the frame's corner (the background).
int ModelPixels(const QImage& AFrame) {
  const QRgb background = AFrame.pixel(1, 1);
  int count = 0;
  for (int y = 0; y < AFrame.height(); y += 2)
    for (int x = 0; x < AFrame.width(); x += 2) count += AFrame.pixel(x, y) != background;
  return count;
}

// Hues of the shading bands: pixels far from grey.
int ColouredPixels(const QImage& AFrame) {
  int count = 0;
  for (int y = 0; y < AFrame.height(); y += 2)
    for (int x = 0; x < AFrame.width(); x += 2) {
      const QColor c = AFrame.pixelColor(x, y);
      count += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
    }
  return count;
}

TEST(ModelViewWindowTest, UnderX_TheRendererDrawsTheModelIntoThePlotAndADragTurnsIt) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::ModelViewWindowFixture f({2, 2, 2});
  TFrmVisualization& w = f.Window();
  TFlagManager& flags = w.DisplayManager()->FlagManager();
  for (const TViewFlag flag : {TViewFlag::vfRulers, TViewFlag::vfLegend, TViewFlag::vfTitle}) flags.AddViewFlag(flag);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.UpdatePanelLayout();
  QCoreApplication::processEvents();
  f.FitCamera();

  const QImage before = f.Plot().grabFramebuffer();
  ASSERT_EQ(before.width(), f.Plot().DrawingWidth());
  const int pixels = (before.width() / 2) * (before.height() / 2);
  // The box covers a good part of the plot, in the colours of its shading bands.
  EXPECT_GT(ModelPixels(before), pixels / 10);
  EXPECT_GT(ColouredPixels(before), pixels / 20);
  if (const QByteArray file = qgetenv("QVX_MODEL_VIEW_WINDOW_PNG"); !file.isEmpty())
    w.grab().save(QString::fromUtf8(file));

  // A plain drag rotates the camera, and the plot shows the box turned.
  const QPoint centre(f.Plot().width() / 2, f.Plot().height() / 2);
  test::DragPlot(f.Plot(), Qt::LeftButton, centre, centre + QPoint(80, 0));
  const QImage after = f.Plot().grabFramebuffer();
  EXPECT_GT(ModelPixels(after), pixels / 10);
  EXPECT_NE(after, before);
}

// The model view of the two tetrahedra with structures: the popup's curve entries of a picked node.
TEST(ModelViewWindowTest, ANodeOfStructuresOffersTheSoilAndEachStructureAndANodeOfNothingNoEntry) {
  test::ModelViewSetting setting(
      [](TDataModel& AModel) {
        test::BuildSelectionModel(AModel);
        AModel.SetIs3D(true);
      },
      TProjectType::ptQuelto3DComplete, 3);
  TFrmVisualizationModel view(nullptr, setting.MakeView(&setting.Catalogue()->TotalDisplacements()), nullptr);
  TNodeList& nodes = setting.Model().Nodes();
  TNode origin, top;
  for (std::int32_t i = 1; i <= nodes.Count(); ++i) {
    const TQvxPointRec p = nodes.Get(i).Coord();
    if (p.X == 0 && p.Y == 0 && p.Z == 0) origin = nodes.Get(i);
    if (p.X == 0 && p.Y == 0 && p.Z == 2) top = nodes.Get(i);
  }
  ASSERT_TRUE(origin && top);
  TPlotRecSymbolNode record;
  record.SetNode(origin);
  view.PrepareCurvesEntries(&record);
  QAction* curves = view.UseInCurvesAction();
  ASSERT_TRUE(curves->isVisible());
  ASSERT_NE(curves->menu(), nullptr);
  std::vector<std::string> captions;
  for (QAction* item : curves->menu()->actions()) captions.push_back(item->text().toStdString());
  const std::string id = std::to_string(origin.ID());
  EXPECT_EQ(captions, (std::vector<std::string>{"Node " + id + " of Soil", "Node " + id + " of Beam 1",
                                                "Node " + id + " of Plate 1", "Node " + id + " of Plate 2",
                                                "Node " + id + " of Plate 3"}));
  EXPECT_EQ(curves->menu()->actions()[1]->data().toInt(), 1);
  EXPECT_FALSE(view.CreateChartAction()->isVisible()) << "no chart windows";
  if (QGuiApplication::platformName() != "offscreen") {
    // Seen: the popup with the node's sub-items open.
    view.PopupMenu()->popup(QPoint(200, 200));
    QCoreApplication::processEvents();
    view.PopupMenu()->setActiveAction(curves);
    curves->menu()->popup(QPoint(200 + view.PopupMenu()->width(), 200));
    QCoreApplication::processEvents();
    curves->menu()->grab().save("/tmp/qvx_curves_sub_items.png");
    view.PopupMenu()->grab().save("/tmp/qvx_curves_popup.png");
    view.PopupMenu()->hide();
  }
  // The anchor's own top node is offered for the anchor; a node of no structure only as soil.
  record.SetNode(top);
  view.PrepareCurvesEntries(&record);
  EXPECT_TRUE(curves->isVisible());
  TPlotRecSymbolNode soilOnly;
  for (std::int32_t i = 1; i <= nodes.Count(); ++i)
    if (CurvesNodeSubItems(setting.Model(), nodes.Get(i)).empty()) soilOnly.SetNode(nodes.Get(i));
  ASSERT_TRUE(soilOnly.Node());
  soilOnly.Node().SetIsSoilNode(true);
  view.PrepareCurvesEntries(&soilOnly);
  EXPECT_TRUE(curves->isVisible());
  EXPECT_EQ(curves->menu(), nullptr) << "a soil node alone is offered directly";
  soilOnly.Node().SetIsSoilNode(false);
  view.PrepareCurvesEntries(&soilOnly);
  EXPECT_FALSE(curves->isVisible());
  view.PrepareCurvesEntries(nullptr);
  EXPECT_FALSE(curves->isVisible());
}

}  // namespace model_view_window_test
}  // namespace qvx

// --- A structures view over the two tetrahedra ---------------------------------------------------------

namespace qvx {
namespace model_view_window_test {

// The menus of results of other kinds are not offered, nor is a menu of results of its own kind that holds none:
// the test catalogue has no item of the plates' forces or of the interfaces' stresses (the structures views of
// the bundled samples offer them, tests/mainform).
TEST(StructuresViewWindowTest, ItShowsThePlatesAndTheInterfaceWithTheInterfaceResultMenu) {
  test::StructuresViewWindowFixture f;
  // Four plates and the interface.
  EXPECT_EQ(f.Data().StructureIndices().Count(), 5);
  f.Window().AdjustMenus();
  for (const char* menu : {"Interface &stresses", "F&orces", "Discontinuity &stresses"})
    EXPECT_FALSE(f.Window().MenuAction(menu)->isVisible()) << menu;
  test::StructuresViewWindowFixture plates({TModelComponentType::esPlate});
  plates.Window().AdjustMenus();
  for (const char* menu : {"F&orces", "Interface &stresses"})
    EXPECT_FALSE(plates.Window().MenuAction(menu)->isVisible()) << menu;
  if (QGuiApplication::platformName() == "offscreen") return;
  // Seen: the plates and the interface drawn in the window.
  f.Window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.Window()));
  QCoreApplication::processEvents();
  f.FitCamera();
  EXPECT_GT(ModelPixels(f.Window().PlotPanel()->grabFramebuffer()), 500);
  f.Window().grab().save("/tmp/qvx_structures_of_two_tetrahedra.png");
}

TEST(StructuresViewWindowTest, APointSupportsSpringForceShowsInPresentationUnitsInAModalDialog) {
  test::StructuresViewWindowFixture f;
  TStructureFixedAnchor3D support(7);
  support.SetPSForce(42.5);
  const auto [force, unit] = f.Window().SpringForceOf(support);
  EXPECT_DOUBLE_EQ(force, 42.5);
  EXPECT_EQ(unit, "kN");
  std::string shown;
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = dynamic_cast<TFrmSpringForceInformationDialog*>(top); dialog && dialog->isVisible()) {
        shown = dialog->SpringForce()->text().toStdString() + " " + dialog->Unit()->text().toStdString();
        dialog->CloseButton()->click();
      }
  });
  f.Window().ShowSpringForceInformation(support);
  EXPECT_NE(shown.find(test::LocalizedNumbers("42.5")), std::string::npos) << shown;
  EXPECT_NE(shown.find("kN"), std::string::npos) << shown;
}

TEST(StructuresViewWindowTest, ANodeOffersTheShownStructuresThatUseItOnly) {
  test::StructuresViewWindowFixture f;
  TNodeList& nodes = f.Model().Nodes();
  TNode origin, below;
  for (std::int32_t i = 1; i <= nodes.Count(); ++i) {
    const TQvxPointRec p = nodes.Get(i).Coord();
    if (p.X == 0 && p.Y == 0 && p.Z == 0) origin = nodes.Get(i);
    if (p.X == 0 && p.Y == 0 && p.Z == -1) below = nodes.Get(i);
  }
  ASSERT_TRUE(origin && below);
  TPlotRecSymbolNode record;
  record.SetNode(origin);
  f.Window().PrepareCurvesEntries(&record);
  QAction* curves = f.Window().PopupAction("Select for curves");
  ASSERT_TRUE(curves->isVisible());
  ASSERT_NE(curves->menu(), nullptr);
  std::vector<std::string> captions;
  for (QAction* item : curves->menu()->actions()) captions.push_back(item->text().toStdString());
  const std::string id = std::to_string(origin.ID());
  // The beam that shares the node is not shown here; no soil either.
  EXPECT_EQ(captions, (std::vector<std::string>{"Node " + id + " of Plate 1", "Node " + id + " of Plate 2",
                                                "Node " + id + " of Plate 3"}));
  EXPECT_FALSE(f.Window().PopupAction("Create chart")->isVisible()) << "no chart windows";
  record.SetNode(below);
  f.Window().PrepareCurvesEntries(&record);
  EXPECT_FALSE(curves->isVisible()) << "the beam's own node";
}

TEST(StructuresViewWindowTest, AStressPointOffersItsOwningStructureOnTheEntryItself) {
  test::StructuresViewWindowFixture f({TModelComponentType::esBeam});
  TLinearStructure* beam = nullptr;
  for (TStructure* structure : f.Model().StructureList())
    if (structure->StructureType() == TStructureType::fsBeam && !beam)
      beam = dynamic_cast<TLinearStructure*>(structure);
  ASSERT_NE(beam, nullptr);
  if (beam->NrStressPoints() == 0) beam->CreateStressPointsForBeamEmbeddedPileOrCable();
  ASSERT_GT(beam->NrStressPoints(), 0);
  TPlotRecSymbolStressPoint record;
  record.SetStressPoint(beam->GetStressPoints(0));
  f.Window().PrepareCurvesEntries(&record);
  QAction* curves = f.Window().PopupAction("Select for curves");
  ASSERT_TRUE(curves->isVisible());
  EXPECT_EQ(curves->menu(), nullptr) << "no sub-items: the entry itself chooses the point";
  EXPECT_EQ(curves->data().toInt(), beam->ID());
  EXPECT_EQ(curves->property("qvxStructureType").toInt(), static_cast<int>(TStructureType::fsBeam));
  EXPECT_FALSE(f.Window().PopupAction("Create chart")->isVisible());
  // Without a project the entry's command chooses no point and does not fail; the view's node and
  // stress-point selector, when its list holds one, becomes the active tool.
  curves->trigger();
  auto selector = std::make_unique<TManipulatorNodeStressPointSelector>(&f.Data(), nullptr);
  TManipulatorBase* tool = selector.get();
  f.Window().ManipulatorList().Add(std::move(selector));
  ASSERT_NE(f.Window().ManipulatorList().ActiveManipulator(), tool);
  curves->trigger();
  EXPECT_EQ(f.Window().ManipulatorList().ActiveManipulator(), tool);
  // A soil stress point, one no structure holds and none: no entry.
  TStressPoint soil;
  TStructureStressPoint foreign(99, 0, 0, 0);
  for (TStressPoint* point : {&soil, static_cast<TStressPoint*>(&foreign), static_cast<TStressPoint*>(nullptr)}) {
    record.SetStressPoint(point);
    f.Window().PrepareCurvesEntries(&record);
    EXPECT_FALSE(curves->isVisible());
  }
  EXPECT_EQ(CurvesStressPointOwner(f.Model(), beam->GetStressPoints(0))->StructureID, beam->ID());
  EXPECT_FALSE(CurvesStressPointOwner(f.Model(), &foreign));
}

}  // namespace model_view_window_test
}  // namespace qvx

namespace qvx {
namespace model_view_window_test {

TEST(StructuresViewWindowTest, CrossSectionCurvesNeedTheViewsProjectAndGiveTheInteractionBack) {
  test::StructuresViewWindowFixture f;
  int opened = 0;
  SetCsCurvesOpener([&](TProjectManager&, TDisplayManager*, std::unique_ptr<TCsCurvesConnectionData>) { ++opened; });
  QAction* curves = f.Window().MenuAction("Cross section curves");
  ASSERT_NE(curves, nullptr);
  // This window belongs to no project manager: the curves have no project to open in.
  curves->trigger();
  f.Window().mnuCSCurveClick();
  SetCsCurvesOpener({});
  EXPECT_EQ(opened, 0);
}

}  // namespace model_view_window_test
}  // namespace qvx
