// The plot control's routing of the mouse to the active manipulator, without painting.
#include "ui/views/qt/Plot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeRenderers.h"
#include "visualization/core/PlotWorld.h"

namespace qvx {
namespace plot_test {

// Notes every call as "<what> <button> <shift bits> x y".
class TRecordingManipulator final : public TManipulatorUserIO {
public:
  // The log is held by reference, so several writers can share one list and keep their order; it
  // must outlive each call to the manipulator.
  explicit TRecordingManipulator(std::vector<std::string>& ALog) : TManipulatorUserIO(nullptr), FLog(ALog) {}
  std::string ClassName() const override { return "TRecordingManipulator"; }
  std::int32_t GetImageIndex() const override { return 0; }
  std::string GetHintDescription() const override { return {}; }
  void MouseDown(TManMouseButton B, TShiftState S, std::int32_t X, std::int32_t Y) override {
    FLog.push_back(Text("Down", B, S, X, Y));
  }
  // Moves and releases arrive without button or shift state, so both are noted as 0: a move to (7,
  // 8) reads "Move 0 0 7 8".
  void MouseMove(std::int32_t X, std::int32_t Y) override { FLog.push_back(Text("Move", {}, {}, X, Y)); }
  void MouseUp(std::int32_t X, std::int32_t Y) override { FLog.push_back(Text("Up", {}, {}, X, Y)); }
  void MouseDoubleClick(TManMouseButton B, TShiftState S, std::int32_t X, std::int32_t Y) override {
    FLog.push_back(Text("DoubleClick", B, S, X, Y));
  }
  void MouseWheel(std::int32_t D) override { FLog.push_back("Wheel " + std::to_string(D)); }

  // Static, so that the fixture's plot handlers write the same format. Left with Ctrl and Alt at
  // (10, 20) gives "Down 1 6 10 20": button 1, shift bits 2 + 4.
  static std::string Text(const char* AWhat, TManMouseButton B, TShiftState S, std::int32_t X, std::int32_t Y) {
    return std::string(AWhat) + " " + std::to_string(static_cast<int>(B)) + " " + std::to_string(S.Raw()) + " " +
           std::to_string(X) + " " + std::to_string(Y);
  }

private:
  std::vector<std::string>& FLog;
};

// Keys the test holds, read by the plot at each event.
struct ScopedKeys {
  ScopedKeys() {
    // The setter hands back the query it replaces, which the destructor puts back. The new query
    // reads Keys through this, so the object must not move, and nested instances must end in
    // reverse order.
    FPrevious = SetKeyboardModifiersQuery([this] { return Keys; });
  }
  ~ScopedKeys() { SetKeyboardModifiersQuery(std::move(FPrevious)); }
  Qt::KeyboardModifiers Keys = Qt::NoModifier;

private:
  TKeyboardModifiersQuery FPrevious;
};

// Holds a plot that is never shown, together with what it works on. Manipulator and plot handlers
// write to one log, which shows their relative order. Members are destroyed in reverse, so the
// plot goes before the renderer, world and manipulators it was given, and the log goes last.
struct PlotFixture {
  PlotFixture() {
    // A size of 1 by 1 differs from the plot's 300 by 200, so a test can see whether the plot has
    // touched the camera.
    World.SetDrawingWidth(1);
    World.SetDrawingHeight(1);
    Plot.resize(300, 200);
    // The first manipulator added receives events without a call to SetActiveManipulator; the
    // tests count on that.
    Manipulators.Add(std::make_unique<TRecordingManipulator>(Log));
    Plot.OnMouseDown = [this](TPlot&, TManMouseButton B, TShiftState S, std::int32_t X, std::int32_t Y) {
      Log.push_back(TRecordingManipulator::Text("OnMouseDown", B, S, X, Y));
    };
    Plot.OnMouseUp = [this](TPlot&, TManMouseButton B, TShiftState S, std::int32_t X, std::int32_t Y) {
      Log.push_back(TRecordingManipulator::Text("OnMouseUp", B, S, X, Y));
    };
    Plot.OnDblClick = [this](TPlot&, TManMouseButton B, TShiftState S, std::int32_t X, std::int32_t Y) {
      Log.push_back(TRecordingManipulator::Text("OnDblClick", B, S, X, Y));
    };
  }
  // Kept out of the constructor so that a test can look at the plot before it has render data.
  void Attach() {
    Plot.SetRenderData(Renderer.get(), nullptr, &World, nullptr);
    Plot.SetManipulatorList(&Manipulators);
  }
  std::vector<std::string> Log;
  TManipulatorList Manipulators;
  TPlotWorldGimbleLock World{nullptr};
  // Held by pointer so that a test can free it while the plot still refers to it.
  std::unique_ptr<test::TRecordingRenderer> Renderer = std::make_unique<test::TRecordingRenderer>();
  TPlot Plot{nullptr, nullptr, nullptr, nullptr};
  ScopedKeys Keys;
};

constexpr int kLeft = static_cast<int>(TManMouseButton::mmbLeft);

TEST(PlotTest, WithoutRenderDataNothingIsRoutedAndNoCameraChanges) {
  PlotFixture f;
  // Only the manipulator list is set, so it is the absence of render data alone that must stop the
  // routing.
  f.Plot.SetManipulatorList(&f.Manipulators);
  // The event names 400 by 300, but the widget itself stays at 300 by 200. The width of 300 found
  // after attaching therefore comes from the widget and not from this event.
  QResizeEvent resize(QSize(400, 300), QSize(300, 200));
  QApplication::sendEvent(&f.Plot, &resize);
  QTest::mouseClick(&f.Plot, Qt::LeftButton, Qt::NoModifier, {10, 10});
  f.Plot.ZoomMouseWheel(120);
  // The plot's own handlers write here too, so an empty log means they were not called either.
  EXPECT_TRUE(f.Log.empty());
  EXPECT_EQ(f.World.DrawingWidth(), 1);
  // Attaching takes the plot's size at once.
  f.Attach();
  EXPECT_EQ(f.World.DrawingWidth(), 300);
  EXPECT_EQ(f.World.DrawingHeight(), 200);
  EXPECT_TRUE(f.World.Changed());
}

TEST(PlotTest, ButtonsReachTheManipulatorAndTheHandlersInOrder) {
  PlotFixture f;
  f.Attach();
  f.Keys.Keys = Qt::ControlModifier | Qt::AltModifier;
  QTest::mousePress(&f.Plot, Qt::LeftButton, Qt::NoModifier, {10, 20});
  // {ssAlt, ssCtrl}: bits 1 and 2, read from the keyboard, not from the event.
  EXPECT_EQ(f.Log, (std::vector<std::string>{"Down 1 6 10 20", "OnMouseDown 1 6 10 20"}));
  f.Keys.Keys = Qt::NoModifier;
  f.Log.clear();
  // The event carries Shift, yet the log shows shift bits 0, because the held keys were cleared
  // above. The manipulator's "Up" has no button, while OnMouseUp still names the left one as 1.
  QTest::mouseRelease(&f.Plot, Qt::LeftButton, Qt::ShiftModifier, {12, 22});
  EXPECT_EQ(f.Log, (std::vector<std::string>{"Up 0 0 12 22", "OnMouseUp 1 0 12 22"}));

  // The double click: the control's handling first, then the manipulator's.
  f.Log.clear();
  QTest::mouseDClick(&f.Plot, Qt::LeftButton, Qt::NoModifier, {5, 6});
  // QTest::mouseDClick also sends presses and releases, so the double click is searched for and
  // only its successor is compared.
  const auto dbl = std::find(f.Log.begin(), f.Log.end(), "OnDblClick 1 0 5 6");
  ASSERT_NE(dbl, f.Log.end());
  // Guards the dereference of dbl + 1 below.
  ASSERT_NE(dbl + 1, f.Log.end());
  EXPECT_EQ(*(dbl + 1), "DoubleClick 1 0 5 6");

  // The middle button reaches only the manipulator; the right one nothing.
  f.Log.clear();
  QTest::mousePress(&f.Plot, Qt::MiddleButton, Qt::NoModifier, {30, 40});
  QTest::mouseRelease(&f.Plot, Qt::MiddleButton, Qt::NoModifier, {30, 40});
  QTest::mousePress(&f.Plot, Qt::RightButton, Qt::NoModifier, {30, 40});
  QTest::mouseRelease(&f.Plot, Qt::RightButton, Qt::NoModifier, {30, 40});
  // The two entries are the middle button, number 3 on the press. OnMouseDown and OnMouseUp are
  // absent for it, and the right button leaves no entry at all.
  EXPECT_EQ(f.Log, (std::vector<std::string>{"Down 3 0 30 40", "Up 0 0 30 40"}));
  (void)kLeft;

  f.Log.clear();
  QMouseEvent move(QEvent::MouseMove, QPointF(7, 8), f.Plot.mapToGlobal(QPointF(7, 8)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  // sendEvent delivers the move before it returns, without moving the real pointer.
  QApplication::sendEvent(&f.Plot, &move);
  f.Plot.ZoomMouseWheel(-120);
  EXPECT_EQ(f.Log, (std::vector<std::string>{"Move 0 0 7 8", "Wheel -120"}));
}

// Shown windows need an X server with OpenGL (ctest's ViewsQt.ShownUnderX); offscreen it is skipped.
TEST(PlotTest, UnderX_AClickThatActivatedAnotherViewLeavesTheFocusAlone) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  QWidget window;
  window.resize(400, 300);
  // The window deletes this plot as its child. The widget "other" lives on the stack, is destroyed
  // before the window and so leaves its child list first.
  auto* plot = new TPlot(&window, nullptr, nullptr, nullptr);
  plot->setGeometry(0, 0, 300, 200);
  QWidget other(&window);
  other.setGeometry(300, 0, 100, 100);
  other.setFocusPolicy(Qt::StrongFocus);
  test::TRecordingRenderer renderer;
  TPlotWorldGimbleLock world{nullptr};
  plot->SetRenderData(&renderer, nullptr, &world, nullptr);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // A widget has the keyboard focus only in the active window, so the hasFocus() checks below need
  // this.
  QApplication::setActiveWindow(&window);
  // Only the two addresses matter; they stand for two project views that can be told apart.
  int views[2] = {0, 0};
  const void* activeView = &views[0];
  plot->ActiveProjectView = [&] { return activeView; };
  other.setFocus();
  // The press makes another view active.
  plot->OnMouseDown = [&](TPlot&, TManMouseButton, TShiftState, std::int32_t, std::int32_t) { activeView = &views[1]; };
  // The active view is views[0] before the press and views[1] after its handler, so the plot must
  // not take the focus from the other widget.
  QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, {10, 10});
  QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, {10, 10});
  EXPECT_FALSE(plot->hasFocus());
  EXPECT_TRUE(other.hasFocus());
  // Without the handler the active view stays views[1] throughout the press, and now the click
  // does give the plot the focus.
  plot->OnMouseDown = nullptr;
  QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, {10, 10});
  QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, {10, 10});
  EXPECT_TRUE(plot->hasFocus());
  // The camera follows the plot's size in device pixels.
  EXPECT_EQ(world.DrawingWidth(), plot->DrawingWidth());
  // 300 is the width in logical pixels; at a device ratio of 1.5 the drawing would be 450 wide.
  EXPECT_EQ(plot->DrawingWidth(), static_cast<int>(std::lround(300 * plot->devicePixelRatioF())));
}

TEST(PlotTest, AFreedRendererLeavesThePlotInert) {
  PlotFixture f;
  f.Attach();
  ASSERT_TRUE(f.Plot.HasRenderer());
  // The plot is not told of this, yet HasRenderer() turns false by itself and no event may reach
  // the freed object.
  f.Renderer.reset();
  EXPECT_FALSE(f.Plot.HasRenderer());
  QTest::mouseClick(&f.Plot, Qt::LeftButton, Qt::NoModifier, {10, 10});
  QMouseEvent move(QEvent::MouseMove, QPointF(7, 8), f.Plot.mapToGlobal(QPointF(7, 8)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&f.Plot, &move);
  EXPECT_TRUE(f.Log.empty());
  // A switch of the active manipulator takes effect on the next event.
  auto renderer = std::make_unique<test::TRecordingRenderer>();
  f.Plot.SetRenderData(renderer.get(), nullptr, &f.World, nullptr);
  std::vector<std::string> second;
  f.Manipulators.Add(std::make_unique<TRecordingManipulator>(second));
  f.Manipulators.SetActiveManipulator(f.Manipulators.GetManipulator(1));
  // The same event that was swallowed without a renderer is sent again. It goes to the second
  // manipulator alone, so the first log stays empty.
  QApplication::sendEvent(&f.Plot, &move);
  EXPECT_TRUE(f.Log.empty());
  EXPECT_EQ(second, (std::vector<std::string>{"Move 0 0 7 8"}));
}

}  // namespace plot_test
}  // namespace qvx
