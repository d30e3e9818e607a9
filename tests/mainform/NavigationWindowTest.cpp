// Navigating the box's model view in the main window as a user does: the tool
// bar's and the left strip's camera tools, the view menu's camera items, the
// viewpoint dialog, the wheel, and a duplicated view.
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QPushButton>
#include <QSpinBox>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "features/forces/qt/ForcesQtInit.h"
#include "features/sections/qt/FormVisualizationCSStructures.h"
#include "features/sections/qt/FrmVisualizationCrossSection.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/SelectionManipulators.h"
#include "ui/views/ViewMenus.h"
#include "ui/views/ViewDialogRules.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/ViewDialogs.h"
#include "ui/views/qt/Plot.h"
#include "visualization/core/Manipulators.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/RendererAbstract.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/scene/VisualizationModel3D.h"

namespace qvx {
namespace navigation_window_test {

// The camera's state, to tell a rotation from a pan.
struct Camera {
  double XAngle = 0, ZAngle = 0, Factor = 0;
  TQvxPointRec Eye, LookAt;
};

Camera CameraOf(TFrmVisualizationModel& AView) {
  auto* world = dynamic_cast<TPlotWorldGimbleLock*>(AView.GetVisualizationData()->PlotWorld());
  if (!world) return {};
  return {world->XAngle(), world->ZAngle(), world->ZoomInfo().Factor(), world->CamPosition(), world->LookAt()};
}

// A left-button drag in steps, as a hand moves the mouse.
void Drag(QWidget& APlot, QPoint AFrom, QPoint ATo, Qt::KeyboardModifiers AKeys = Qt::NoModifier) {
  QTest::mousePress(&APlot, Qt::LeftButton, AKeys, AFrom);
  for (int i = 1; i <= 8; ++i) {
    const QPointF at = QPointF(AFrom) + QPointF(ATo - AFrom) * (i / 8.0);
    QMouseEvent move(QEvent::MouseMove, at, APlot.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, AKeys);
    QApplication::sendEvent(&APlot, &move);
  }
  QTest::mouseRelease(&APlot, Qt::LeftButton, AKeys, ATo);
}

// Wheel notches over the plot's centre (up: positive), to the view window, where the system hands a
// wheel turn over the plot once the plot has passed it on.
void Wheel(QWidget& APlot, int ANotches) {
  QWidget& window = *APlot.parentWidget()->parentWidget();
  const QPointF at = APlot.mapTo(&window, QPointF(APlot.width() / 2.0, APlot.height() / 2.0));
  for (int i = 0; i < std::abs(ANotches); ++i) {
    QWheelEvent wheel(at, window.mapToGlobal(at), QPoint(), QPoint(0, ANotches > 0 ? 120 : -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window, &wheel);
  }
}

double Distance(const TQvxPointRec& A, const TQvxPointRec& B) {
  return std::sqrt((A.X - B.X) * (A.X - B.X) + (A.Y - B.Y) * (A.Y - B.Y) + (A.Z - B.Z) * (A.Z - B.Z));
}

class NavigationWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }
};

// The left strip's action of the view's tool with the hint AHint (null when the strip has none).
QAction* StripTool(test::MainWindowFixture& AF, const QString& AHint) {
  auto* strip = AF.Form().findChild<QToolBar*>("pnlManipulators");
  if (!strip) return nullptr;
  for (QAction* action : strip->actions())
    if (action->text() == AHint) return action;
  return nullptr;
}

QPoint Centre(QWidget& AWidget) { return {AWidget.width() / 2, AWidget.height() / 2}; }

TEST_F(NavigationWindowTest, TheRotateToolsMakeTheLeftDragRotateAndThePanToolsPan) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  TPlot& plot = *view.PlotPanel();
  const auto rotates = [&](const char* AWhat) {
    const Camera before = CameraOf(view);
    Drag(plot, Centre(plot), Centre(plot) + QPoint(120, 40));
    f.RunEvents();
    const Camera after = CameraOf(view);
    EXPECT_GT(std::abs(after.ZAngle - before.ZAngle), 0.1) << AWhat;
    EXPECT_LT(Distance(after.LookAt, before.LookAt), 1e-9) << AWhat;
  };
  const auto pans = [&](const char* AWhat) {
    const Camera before = CameraOf(view);
    Drag(plot, Centre(plot), Centre(plot) + QPoint(120, 40));
    f.RunEvents();
    const Camera after = CameraOf(view);
    EXPECT_EQ(after.ZAngle, before.ZAngle) << AWhat;
    EXPECT_GT(Distance(after.LookAt, before.LookAt), 0.1) << AWhat;
  };
  // The tool bar's "Rotate camera": enabled, it becomes the view's tool and the left drag rotates.
  QAction* rotate = f.Form().NamedControl("btnRotate");
  QAction* pan = f.Form().NamedControl("btnPan");
  ASSERT_TRUE(rotate && pan);
  ASSERT_TRUE(rotate->isVisible());
  EXPECT_EQ(rotate->text(), "Rotate camera");
  EXPECT_TRUE(rotate->isEnabled());
  rotate->trigger();
  f.RunEvents();
  EXPECT_EQ(view.ManipulatorList().ActiveManipulator()->ClassName(), "TManipulatorRotate");
  EXPECT_TRUE(rotate->isChecked());
  rotates("tool bar's rotate");
  // It stays the tool after the drag; "Pan camera" makes the drag pan.
  EXPECT_EQ(view.ManipulatorList().ActiveManipulator()->ClassName(), "TManipulatorRotate");
  EXPECT_TRUE(pan->isEnabled());
  pan->trigger();
  f.RunEvents();
  EXPECT_EQ(view.ManipulatorList().ActiveManipulator()->ClassName(), "TManipulatorPan");
  EXPECT_TRUE(pan->isChecked());
  EXPECT_FALSE(rotate->isChecked());
  pans("tool bar's pan");
  // The left strip's rotate tool does the same where the strip shows it.
  if (QAction* strip = StripTool(f, "Rotate camera")) {
    strip->setVisible(true);
    strip->trigger();
    f.RunEvents();
    EXPECT_EQ(view.ManipulatorList().ActiveManipulator()->ClassName(), "TManipulatorRotate");
    rotates("strip's rotate");
  }
  if (const QByteArray folder = qgetenv("QVX_PICTURE_DIR"); !folder.isEmpty())
    f.Grab().save(QString::fromUtf8(folder) + "/navigation-rotated.png");
}

TEST_F(NavigationWindowTest, ResetViewAndZoomOutAreThereAndBringTheWholeModelBack) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  TPlot& plot = *view.PlotPanel();
  view.OnResetViewClick();
  f.RunEvents();
  const Camera home = CameraOf(view);
  const QImage homePicture = plot.grabFramebuffer();
  // Rotated (the default tool's Ctrl drag), panned and zoomed in with the wheel.
  Drag(plot, Centre(plot), Centre(plot) + QPoint(150, 60), Qt::ControlModifier);
  Drag(plot, Centre(plot), Centre(plot) + QPoint(-80, 30));
  Wheel(plot, 3);
  f.RunEvents();
  QAction* zoomOut = f.FindAction({"&View", "Zoom &out"});
  QAction* reset = f.FindAction({"&View", "&Reset view"});
  QAction* resetButton = f.Form().NamedControl("btnZoomReset");
  QAction* resetTool = f.Form().NamedControl("btnZoomRes");
  QAction* zoomOutTool = f.Form().NamedControl("btnZoomOut");
  ASSERT_TRUE(zoomOut && reset && resetButton && resetTool && zoomOutTool);
  EXPECT_TRUE(zoomOut->isEnabled());
  EXPECT_TRUE(zoomOutTool->isEnabled());
  EXPECT_TRUE(reset->isEnabled());
  // The chart's "Reset view" button stays hidden beside the view's own reset tool.
  EXPECT_FALSE(resetButton->isVisible());
  EXPECT_TRUE(resetTool->isEnabled());
  // View › Zoom out goes back one zoom.
  const double zoomed = CameraOf(view).Factor;
  zoomOut->trigger();
  f.RunEvents();
  EXPECT_LT(CameraOf(view).Factor, zoomed);
  // Each of the two resets brings the reset camera back, whatever was done before.
  const auto backHome = [&](const char* AWhat) {
    const Camera now = CameraOf(view);
    EXPECT_NEAR(now.ZAngle, home.ZAngle, 1e-9) << AWhat;
    EXPECT_NEAR(now.XAngle, home.XAngle, 1e-9) << AWhat;
    EXPECT_NEAR(now.Factor, home.Factor, 1e-9) << AWhat;
    EXPECT_LT(Distance(now.LookAt, home.LookAt), 1e-6) << AWhat;
    EXPECT_LT(Distance(now.Eye, home.Eye), 1e-6) << AWhat;
  };
  for (QAction* action : {reset, resetTool}) {
    Drag(plot, Centre(plot), Centre(plot) + QPoint(150, 60), Qt::ControlModifier);
    Drag(plot, Centre(plot), Centre(plot) + QPoint(-80, 30));
    Wheel(plot, -2);
    f.RunEvents();
    ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
    action->trigger();
    f.RunEvents();
    backHome(action->objectName().isEmpty() ? "menu" : action->objectName().toLatin1().constData());
  }
  EXPECT_EQ(view.ManipulatorList().ActiveManipulator(), view.ManipulatorList().GetManipulator(0));
  plot.repaint();
  f.RunEvents();
  const QImage again = plot.grabFramebuffer();
  int different = 0;
  for (int y = 0; y < again.height(); y += 2)
    for (int x = 0; x < again.width(); x += 2) different += again.pixel(x, y) != homePicture.pixel(x, y);
  EXPECT_LT(different, again.width() * again.height() / 400);
}

TEST_F(NavigationWindowTest, TheWheelZoomsInAndOutByTheSameFactor) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  TPlot& plot = *view.PlotPanel();
  const Camera start = CameraOf(view);
  Wheel(plot, 1);
  const double in = CameraOf(view).Factor / start.Factor;
  EXPECT_GT(in, 1.05);
  Wheel(plot, 4);
  EXPECT_NEAR(CameraOf(view).Factor, start.Factor * std::pow(in, 5), 1e-9 * start.Factor);
  Wheel(plot, -5);
  EXPECT_NEAR(CameraOf(view).Factor, start.Factor, 1e-9 * start.Factor);
  // Further down, from the whole model, the view zooms out by the same step.
  Wheel(plot, -2);
  EXPECT_NEAR(CameraOf(view).Factor, start.Factor / (in * in), 1e-9 * start.Factor);
  plot.repaint();
  f.RunEvents();
  if (const QByteArray folder = qgetenv("QVX_PICTURE_DIR"); !folder.isEmpty())
    f.Grab().save(QString::fromUtf8(folder) + "/navigation-zoomed-out.png");
  // "Reset view" brings the whole model back from there too.
  QAction* reset = f.FindAction({"&View", "&Reset view"});
  ASSERT_NE(reset, nullptr);
  ASSERT_TRUE(reset->isEnabled());
  reset->trigger();
  EXPECT_NEAR(CameraOf(view).Factor, start.Factor, 1e-9);
}

TEST_F(NavigationWindowTest, TheViewpointDialogsStandardViewsAndApplyTurnTheCamera) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  TPlot& plot = *view.PlotPanel();
  QAction* item = f.FindAction({"&View", "&Viewpoint..."});
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  f.RunEvents();
  TFrmViewpointDialog* dialog = nullptr;
  for (TFrmViewpointDialog* shown : view.findChildren<TFrmViewpointDialog*>())
    if (shown->isVisible()) dialog = shown;
  ASSERT_NE(dialog, nullptr);
  const QImage before = plot.grabFramebuffer();
  const auto changedPixels = [&](const QImage& AFrom) {
    const QImage now = plot.grabFramebuffer();
    int different = 0;
    for (int y = 0; y < now.height(); y += 2)
      for (int x = 0; x < now.width(); x += 2) different += now.pixel(x, y) != AFrom.pixel(x, y);
    return different;
  };
  // "Top view": the eye above the look-at point, and the picture follows without any other event.
  QPushButton* top = dialog->StandardButton("Top view");
  ASSERT_NE(top, nullptr);
  QTest::mouseClick(top, Qt::LeftButton);
  f.RunEvents();
  // A frame of the new camera is drawn: nothing waits for another event to show it.
  const auto drawn = [&] {
    return !view.GetVisualizationData()->Visualization()->Invalidated() &&
           !view.GetVisualizationData()->PlotWorld()->Changed();
  };
  EXPECT_TRUE(drawn()) << "Top view";
  Camera now = CameraOf(view);
  EXPECT_NEAR(now.Eye.X, now.LookAt.X, 1e-6 * Distance(now.Eye, now.LookAt));
  EXPECT_NEAR(now.Eye.Y, now.LookAt.Y, 1e-6 * Distance(now.Eye, now.LookAt));
  EXPECT_GT(now.Eye.Z, now.LookAt.Z);
  EXPECT_GT(changedPixels(before), 200);
  const QImage topPicture = plot.grabFramebuffer();
  if (const QByteArray folder = qgetenv("QVX_PICTURE_DIR"); !folder.isEmpty())
    f.Grab().save(QString::fromUtf8(folder) + "/navigation-top-view.png");
  // Angles typed and "Apply".
  auto boxes = dialog->findChildren<QSpinBox*>();
  ASSERT_GE(boxes.size(), 2);
  boxes[0]->setValue(30);
  boxes[1]->setValue(-10);
  QPushButton* apply = nullptr;
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->text() == "&Apply") apply = button;
  ASSERT_NE(apply, nullptr);
  QTest::mouseClick(apply, Qt::LeftButton);
  f.RunEvents();
  EXPECT_TRUE(drawn()) << "Apply";
  std::int32_t a1 = 0, a2 = 0;
  ViewpointAnglesOf(*view.GetVisualizationData()->PlotWorld(), a1, a2);
  EXPECT_EQ(a1, 30);
  EXPECT_EQ(a2, -10);
  EXPECT_GT(changedPixels(topPicture), 200);
  // "Default view": the angles of a fresh view.
  QPushButton* standard = dialog->StandardButton("Default view");
  ASSERT_NE(standard, nullptr);
  QTest::mouseClick(standard, Qt::LeftButton);
  f.RunEvents();
  EXPECT_TRUE(drawn()) << "Default view";
  ViewpointAnglesOf(*view.GetVisualizationData()->PlotWorld(), a1, a2);
  EXPECT_EQ(a1, -27);
  EXPECT_EQ(a2, -36);
  dialog->hide();
}

TEST_F(NavigationWindowTest, ADuplicatedModelViewStartsAsItsOriginal) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& original = f.View();
  TPlot& plot = *original.PlotPanel();
  Drag(plot, Centre(plot), Centre(plot) + QPoint(150, 60), Qt::ControlModifier);
  Wheel(plot, 2);
  f.RunEvents();
  const Camera camera = CameraOf(original);
  QAction* steps = f.Form().NamedControl("tbStepPhases");
  QAction* curves = f.Form().findChild<QAction*>("actCurvesManager");
  ASSERT_TRUE(steps && curves);
  auto* stepsButton = qobject_cast<QWidget*>(f.Form().NamedControlWidget("tbStepPhases"));
  ASSERT_NE(stepsButton, nullptr);
  const bool stepsEnabled = stepsButton->isEnabled();
  const bool curvesEnabled = curves->isEnabled();
  QAction* duplicate = f.FindAction({"&Window", "&Duplicate model view"});
  ASSERT_NE(duplicate, nullptr);
  ASSERT_TRUE(duplicate->isEnabled());
  duplicate->trigger();
  f.RunEvents();
  TFrmVisualizationModel* copy = f.ViewOrNull();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, &original);
  copy->PlotPanel()->repaint();
  f.RunEvents();
  const Camera copied = CameraOf(*copy);
  EXPECT_NEAR(copied.ZAngle, camera.ZAngle, 1e-9);
  EXPECT_NEAR(copied.XAngle, camera.XAngle, 1e-9);
  EXPECT_NEAR(copied.Factor, camera.Factor, 1e-9);
  EXPECT_LT(Distance(copied.Eye, camera.Eye), 1e-6 * Distance(camera.Eye, camera.LookAt));
  EXPECT_LT(Distance(copied.LookAt, camera.LookAt), 1e-6 * Distance(camera.Eye, camera.LookAt));
  EXPECT_EQ(stepsButton->isEnabled(), stepsEnabled);
  EXPECT_EQ(curves->isEnabled(), curvesEnabled);
  EXPECT_EQ(f.Form().NamedControl("btnRotate")->isEnabled(), true);
  if (const QByteArray folder = qgetenv("QVX_PICTURE_DIR"); !folder.isEmpty())
    f.Grab().save(QString::fromUtf8(folder) + "/navigation-duplicated.png");
}

// Pixels of the mesh lines (grey, darker than the faces about them) in a picture of the plot.
int LinePixels(const QImage& APicture) {
  int lines = 0;
  for (int y = 0; y < APicture.height(); y += 2)
    for (int x = 0; x < APicture.width(); x += 2) {
      const QColor c = APicture.pixelColor(x, y);
      const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
      lines += spread < 24 && qGray(c.rgb()) > 40 && qGray(c.rgb()) < 170;
    }
  return lines;
}

// While the left button turns the camera, frames are simplified (no mesh lines); the release draws the full frame
// at once. Every tool that turns or moves the camera does so: the default tool, rotate and pan.
TEST_F(NavigationWindowTest, DragsDrawSimplifiedFramesAndTheReleaseTheFullOne) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  TPlot& plot = *view.PlotPanel();
  TOpenGLRenderSettings& settings = *view.GetVisualizationData()->Renderer()->RenderSettings();
  const auto onScreen = [&] {
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(f.Form().winId()).toImage();
    return screen.copy(QRect(plot.mapTo(&f.Form(), QPoint(0, 0)), plot.size()));
  };
  plot.repaint();
  f.RunEvents();
  const int fullLines = LinePixels(onScreen());
  if (const QByteArray folder = qgetenv("QVX_PICTURE_DIR"); !folder.isEmpty())
    onScreen().save(QString::fromUtf8(folder) + "/navigation-full-frame.png");
  ASSERT_GT(fullLines, 200);
  for (const char* tool : {"", "btnRotate", "btnPan"}) {
    if (*tool) f.Form().NamedControl(tool)->trigger();
    f.RunEvents();
    const QPoint from = Centre(plot), to = Centre(plot) + QPoint(6, 2);
    QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), plot.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&plot, &move);
    EXPECT_EQ(settings.Quality(), TRenderQuality::rqLower) << tool;
    // The frame reaches the screen.
    QTest::qWait(50);
    const int dragLines = LinePixels(onScreen());
    EXPECT_LT(dragLines, fullLines / 4) << tool;
    if (const QByteArray folder = qgetenv("QVX_PICTURE_DIR"); !folder.isEmpty())
      onScreen().save(QString::fromUtf8(folder) + "/navigation-while-dragging" + tool + ".png");
    QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, to);
    // The release: the full frame, drawn before anything else happens.
    EXPECT_EQ(settings.Quality(), TRenderQuality::rqNormal) << tool;
    EXPECT_FALSE(view.GetVisualizationData()->Visualization()->Invalidated()) << tool;
    // On screen with the window's next composition, which a busy display may hold back a moment.
    EXPECT_TRUE(QTest::qWaitFor([&] { return LinePixels(onScreen()) > fullLines / 2; }, 1000)) << tool;
  }
}

// Seen steeply from above, the side of a finely meshed box that the eye sees almost edge on shows its shading
// bands, not the grey of its mesh lines crowded together over it; the sides seen face on keep their lines. A side's
// pixels are those the middles of its mesh lines fall on, give or take a few.
TEST_F(NavigationWindowTest, ASideSeenAlmostEdgeOnShowsItsBandsAndTheOthersKeepTheirLines) {
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {16, 16, 16});
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  TPlot& plot = *view.PlotPanel();
  view.DisplayManager()->SetDisplayType(ReportInfoManager().NamedItem(TNamedReportItem::nriTotalDisplacements));
  view.DisplayManager()->SetPlotType(TPlotType::ptShadings);
  view.ReInitializeDisplay();
  f.RunEvents();
  // From above, the eye a little outside the plane x = 16: that side is a strip of a few pixels.
  ApplyViewpoint(*view.GetVisualizationData()->PlotWorld(), -171, -55);
  plot.repaint();
  f.RunEvents();
  const QImage picture = plot.grabFramebuffer();
  if (const QByteArray folder = qgetenv("QVX_PICTURE_DIR"); !folder.isEmpty())
    f.Grab().save(QString::fromUtf8(folder) + "/navigation-side-almost-edge-on.png");
  auto* scene = dynamic_cast<TVisualizationModel3D*>(view.GetVisualizationData()->Visualization());
  ASSERT_NE(scene, nullptr);
  const TPlotRecLinePieces& lines = *scene->SoilPlotRecLines();
  ASSERT_GT(lines.Count(), 0);
  const auto end = [&](std::int32_t APiece, int AEnd) {
    const std::int32_t at = 6 * APiece + 3 * AEnd;
    return TQvxPointRec(lines.GetVectorValueAt(at), lines.GetVectorValueAt(at + 1), lines.GetVectorValueAt(at + 2));
  };
  constexpr QRgb kLineGrey = 0x808080;
  // A point's pixel lies within a few pixels of where it is drawn.
  constexpr int kNextTo = 3;
  struct Seen {
    std::set<QRgb> Colours;
    int Middles = 0, Grey = 0, NextToALine = 0;
  };
  // What the middles of the lines with both ends on the plane show.
  const auto seenOn = [&](const std::function<bool(const TQvxPointRec&)>& AOnPlane) {
    Seen seen;
    for (std::int32_t i = 0; i < lines.Count(); ++i) {
      if (!AOnPlane(end(i, 0)) || !AOnPlane(end(i, 1))) continue;
      std::int32_t x = 0, y = 0;
      ViewWorldToClient(view.GetVisualizationData(), TQvxPointRec::Average(end(i, 0), end(i, 1)), x, y);
      if (x < kNextTo || y < kNextTo || x + kNextTo >= picture.width() || y + kNextTo >= picture.height()) continue;
      const QRgb colour = picture.pixel(x, y) & 0xFFFFFF;
      seen.Colours.insert(colour);
      ++seen.Middles;
      seen.Grey += colour == kLineGrey;
      bool line = false;
      for (int dy = -kNextTo; dy <= kNextTo; ++dy)
        for (int dx = -kNextTo; dx <= kNextTo; ++dx)
          line = line || (picture.pixel(x + dx, y + dy) & 0xFFFFFF) == kLineGrey;
      seen.NextToALine += line;
    }
    return seen;
  };
  constexpr double kSide = 16, kNear = 0.01;
  const Seen edgeOn = seenOn([&](const TQvxPointRec& P) { return P.X > kSide - kNear; });
  ASSERT_GT(edgeOn.Middles, 1000);
  EXPECT_LT(edgeOn.Grey, edgeOn.Middles / 4) << "the side seen almost edge on is grey";
  EXPECT_GE(edgeOn.Colours.size(), 3u) << "the side seen almost edge on shows no bands";
  // The top and the side facing the eye show their lines where they lie.
  for (const auto& [name, onPlane] :
       std::initializer_list<std::pair<const char*, std::function<bool(const TQvxPointRec&)>>>{
           {"top", [&](const TQvxPointRec& P) { return P.Z > kSide - kNear; }},
           {"front", [&](const TQvxPointRec& P) { return P.Y > kSide - kNear; }}}) {
    const Seen faceOn = seenOn(onPlane);
    ASSERT_GT(faceOn.Middles, 1000) << name;
    EXPECT_GT(faceOn.NextToALine, faceOn.Middles * 9 / 10) << name;
  }
}

// The squares of 16 x 16 pixels in AArea of AScreen that hold only AColour (sampled every 4 pixels).
int SquaresOfColour(const QImage& AScreen, const QRect& AArea, QRgb AColour) {
  int squares = 0;
  for (int top = AArea.top(); top + 16 <= AArea.bottom(); top += 16)
    for (int left = AArea.left(); left + 16 <= AArea.right(); left += 16) {
      bool only = true;
      for (int y = top; y < top + 16 && only; y += 4)
        for (int x = left; x < left + 16 && only; x += 4)
          only = (AScreen.pixel(x, y) & 0xffffff) == (AColour & 0xffffff);
      squares += only;
    }
  return squares;
}

// Tiling resizes every view: each draws its whole new area (the screen's pixels, not a fresh frame). A view
// in the tabs is restored to a small window on its way to its tiled place; in the strip's views the rulers
// and the legend fill that small window's width, and every panel of the grown window is drawn all the same,
// in the fixture's window and in one filling the screen.
TEST_F(NavigationWindowTest, TilingRepaintsEveryViewsWholeArea) {
  for (const test::TSampleKind kind : {test::TSampleKind::skBox, test::TSampleKind::skStrip})
    for (const int views : {1, 3})
      for (const bool wholeScreen : {false, true}) {
        const QString sample = kind == test::TSampleKind::skBox ? "box" : "strip";
        test::MainWindowFixture f(kind);
        ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
        // The whole window on the screen: what lies outside it is not on the screen's picture.
        f.Form().move(0, 0);
        if (wholeScreen) f.Form().resize(QGuiApplication::primaryScreen()->availableGeometry().size());
        f.RunEvents();
        for (int i = 1; i < views; ++i) {
          QAction* duplicate = f.FindAction({"&Window", "&Duplicate model view"});
          ASSERT_NE(duplicate, nullptr);
          duplicate->trigger();
          f.RunEvents();
        }
        for (const char* tiling : {"Tile &vertically", "Tile &horizontally"}) {
          const std::string where = sample.toStdString() + ", " + std::to_string(views) + " views, " + tiling +
                                    (wholeScreen ? ", whole screen" : "");
          QAction* tile = f.FindAction({"&Window", tiling});
          ASSERT_NE(tile, nullptr);
          tile->trigger();
          QTest::qWait(300);
          f.RunEvents();
          const QList<QMdiSubWindow*> windows = f.Form().MdiArea()->subWindowList();
          ASSERT_EQ(windows.size(), views);
          const QImage screen = QGuiApplication::primaryScreen()->grabWindow(f.Form().winId()).toImage();
          if (const QByteArray folder = qgetenv("QVX_PICTURE_DIR"); !folder.isEmpty())
            screen.save(QString::fromUtf8(folder) + "/tiled-" + sample + "-" + QString::number(views) + "-" +
                        QString::fromLatin1(tiling + 6) + (wholeScreen ? "-screen" : "") + ".png");
          const QRgb behind = f.Form().MdiArea()->background().color().rgb();
          for (QMdiSubWindow* window : windows) {
            auto* view = dynamic_cast<TFrmVisualizationModel*>(window->widget());
            ASSERT_NE(view, nullptr);
            TPlot& plot = *view->PlotPanel();
            TPlotWorld& world = *view->GetVisualizationData()->PlotWorld();
            // The last frame was drawn at the plot's new size, and nothing waits to be drawn.
            EXPECT_EQ(world.DrawingWidth(), plot.DrawingWidth()) << where;
            EXPECT_EQ(world.DrawingHeight(), plot.DrawingHeight()) << where;
            EXPECT_FALSE(view->GetVisualizationData()->Visualization()->Invalidated()) << where;
            // On the screen the view's panels cover its whole area: nowhere the grey of the window area behind.
            const QRect area(view->mapTo(&f.Form(), QPoint(0, 0)), view->size());
            ASSERT_TRUE(screen.rect().contains(area)) << where;
            EXPECT_EQ(SquaresOfColour(screen, area, behind), 0) << where;
            // Every third of the plot across and down holds the background's light colour (a plot its panels
            // leave no room has none).
            const QRect drawn(plot.mapTo(&f.Form(), QPoint(0, 0)), plot.size());
            for (int part = 0; part < 3 && drawn.width() >= 48 && drawn.height() >= 48; ++part)
              for (bool across : {true, false}) {
                const QRect third = across ? QRect(drawn.left() + drawn.width() * part / 3, drawn.top(),
                                                   drawn.width() / 3, drawn.height())
                                           : QRect(drawn.left(), drawn.top() + drawn.height() * part / 3, drawn.width(),
                                                   drawn.height() / 3);
                int light = 0, all = 0;
                for (int y = third.top(); y < third.bottom(); y += 4)
                  for (int x = third.left(); x < third.right(); x += 4) {
                    ++all;
                    light += qGray(screen.pixel(x, y)) > 200;
                  }
                EXPECT_GT(light, all / 4) << where << ", part " << part << (across ? " across" : " down");
              }
          }
        }
      }
}

// The hints of the left strip's shown tools whose picture is missing or has nothing drawn.
std::vector<std::string> ToolsWithoutPicture(test::MainWindowFixture& AF) {
  std::vector<std::string> blank;
  auto* strip = AF.Form().findChild<QToolBar*>("pnlManipulators");
  if (!strip) return {"(no tool strip)"};
  for (QAction* action : strip->actions()) {
    if (!action->isVisible() || action->isSeparator()) continue;
    const QImage image = action->icon().pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
      for (int x = 0; x < image.width() && !drawn; ++x) drawn = qAlpha(image.pixel(x, y)) > 0;
    if (!drawn) blank.push_back(action->text().section('\n', 0, 0).trimmed().toStdString());
  }
  return blank;
}

// Every tool of the left strip has a picture in each kind of view: the model view, a cut, a structures view and
// a view of structural forces.
TEST_F(NavigationWindowTest, EveryToolOfTheLeftStripHasAPictureInEachKindOfView) {
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {}, true);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  initializeForcesQt();
  initializeSectionsQt();
  TZirVstMainForm& form = f.Form();
  QMdiSubWindow* modelTab = form.CurrentViewWindow();
  const auto strip = [&](const char* AKind) {
    f.RunEvents();
    auto* tools = form.findChild<QToolBar*>("pnlManipulators");
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->isVisible()) << AKind;
    EXPECT_EQ(ToolsWithoutPicture(f), std::vector<std::string>{}) << AKind;
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
      f.Grab().save(QString::fromLocal8Bit(dir) + "/tool-strip-" + AKind + ".png");
  };
  const auto backToTheModel = [&] {
    form.MdiArea()->setActiveSubWindow(modelTab);
    f.View().FormActivate();
  };
  f.View().FormActivate();
  strip("model");

  EXPECT_EQ(f.Project()->HandleCommand(R"(ADDCROSSSECTIONVIEW "cstHorizontal 1.3")"), "");
  f.RunEvents();
  auto* cut = dynamic_cast<TFrmVisualizationCrossSection*>(form.CurrentViewWindow()->widget());
  ASSERT_NE(cut, nullptr) << f.Said();
  cut->FormActivate();
  strip("cut");

  backToTheModel();
  const TStructureTypeChooser installed = SetStructureTypeChooser([](TStructureTypeSet) {
    return TStructureChoice{TStructureChoiceAction::scView, TStructureType::fsPlate};
  });
  QAction* structures = f.View().MenuAction(kStructuresItem);
  ASSERT_NE(structures, nullptr);
  structures->trigger();
  SetStructureTypeChooser(installed);
  f.RunEvents();
  ASSERT_NE(form.CurrentViewWindow(), modelTab) << f.Said();
  strip("structures");

  backToTheModel();
  QAction* forces = form.NamedControl("btnSoilStructureForces");
  ASSERT_NE(forces, nullptr);
  f.RunEvents();
  if (forces->isVisible() && forces->isEnabled()) {
    forces->trigger();
    f.RunEvents();
    ASSERT_NE(form.CurrentViewWindow(), modelTab) << f.Said();
    strip("forces");
  }
  for (QMdiSubWindow* tab : form.ViewWindowsOf(f.Project()))
    if (tab != modelTab) tab->close();
  f.RunEvents();
  finalizeSectionsQt();
  finalizeForcesQt();
}

}  // namespace navigation_window_test
}  // namespace qvx
