// The navigation manipulators over the two tetrahedra's view with a recording camera.
#include "ui/views/NavigationManipulators.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "tests/support/ScopedRegistry.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/GlobalSettings.h"
#include "visualization/core/ManipulatorSettings.h"
#include "visualization/core/PlotWorld.h"
#include "platform/os/Registry.h"

namespace qvx {
namespace navigation_manipulators_test {

using enum TManMouseButton;
using enum TDragAction;

// The screen with a cursor and Shift and Ctrl keys the test sets.
class TKeyboardScreen final : public TManipulatorScreen_Abstract {
public:
  // Installs itself and remembers the screen it replaces; the destructor puts that one back.
  // Nested screens therefore have to end in reverse order of their creation.
  TKeyboardScreen() : FPrevious(SetManipulatorScreen(this)) {}
  ~TKeyboardScreen() override { SetManipulatorScreen(FPrevious); }
  std::int16_t GetCursor() const override { return Cursor; }
  void SetCursor(std::int16_t ACursor) override {
    Cursor = ACursor;
    ++CursorSets;
  }
  // The keys are plain fields, so a test can press or release one between two mouse moves.
  bool IsShiftKeyDown() const override { return Shift; }
  bool IsControlKeyDown() const override { return Ctrl; }
  std::int16_t Cursor = 0;
  int CursorSets = 0;
  bool Shift = false;
  bool Ctrl = false;

private:
  TManipulatorScreen_Abstract* FPrevious;
};

// A 3D or 2D camera that notes its pans and rotations.
template <class TWorld>
class TRecordingWorld final : public TWorld {
public:
  using TWorld::TWorld;
  // Does not call the base class, so the camera stays where it is and only the request is noted. Y
  // is dropped, as the drags here are horizontal.
  void Pan(double X, double Y) override { Moves.push_back({daPan, X}); }
  void Rotate(double X, double Y) override { Moves.push_back({daRotate, X}); }
  std::vector<std::pair<TDragAction, double>> Moves;
};

// The process-wide settings for the life of the guard.
struct ScopedManipulatorSettings {
  // Initialize has to run first, because the two setters work on the settings it provides.
  ScopedManipulatorSettings(bool APanDefault, bool AInvert) {
    TVistarRegistrySettingsInitializer::Initialize();
    ManipulatorSettings()->SetPanDefault(APanDefault);
    ManipulatorSettings()->SetMiddleMouseInvertMan(AInvert);
  }
  ~ScopedManipulatorSettings() { TVistarRegistrySettingsInitializer::Finalize(); }
  // As a member it is built before the constructor body and destroyed after the destructor body,
  // so both Initialize and Finalize run while the scoped registry is in place.
  test::ScopedRegistry Registry;
};

struct NavigationFixture {
  NavigationFixture() {
    View = Setting.MakeView();
    // The size turns pixels into fractions: a move of 10 pixels across a width of 200 arrives at
    // the camera as 0.05.
    World.SetDrawingWidth(200);
    World.SetDrawingHeight(100);
    View->SwitchPlotWorld(&World);
  }
  // A drag of AButton with the shift state from (100, 50) by (10, 0), Ctrl as the keyboard has it then.
  template <class TMan>
  TDragAction Drag(TMan& AManipulator, TManMouseButton AButton, TShiftState AShift) {
    // Without this the result could come from an earlier drag, for instance when the right button
    // moves nothing and daNone is expected.
    World.Moves.clear();
    // The shift state is passed only with the press. MouseMove gets nothing but coordinates, so a
    // test that wants Ctrl during the drag must also set Screen.Ctrl.
    AManipulator.MouseDown(AButton, AShift, 100, 50);
    AManipulator.MouseMove(110, 50);
    AManipulator.MouseUp(110, 50);
    return World.Moves.empty() ? daNone : World.Moves.back().first;
  }
  test::ViewSetting Setting;
  std::unique_ptr<test::TTestVisualizationData> View;
  TRecordingWorld<TPlotWorldGimbleLock> World{nullptr};
  // Declared last and so destroyed first: the previous screen is back before the world and the
  // view go.
  TKeyboardScreen Screen;
};

TEST(NavigationActionTest, TheTableOfDragActions) {
  const TShiftState none;
  const TShiftState ctrl{TShiftStateItem::ssCtrl};
  const TShiftState ctrlShift{TShiftStateItem::ssCtrl, TShiftStateItem::ssShift};
  struct Case {
    TDragAction Plain;
    TManMouseButton Button;
    TShiftState Shift;
    bool Invert;
    TDragAction Expected;
  };
  // Ctrl alone swaps panning and rotating, and Ctrl with Shift does not. Inversion swaps only the
  // middle button, and together with Ctrl it does not swap back: a middle drag with both still
  // turns daRotate into daPan. The right button and no button give daNone whatever the keys are.
  const Case cases[] = {
      {daRotate, mmbLeft, none, false, daRotate}, {daRotate, mmbLeft, ctrl, false, daPan},
      {daRotate, mmbMiddle, ctrl, false, daPan},  {daRotate, mmbLeft, ctrlShift, false, daRotate},
      {daRotate, mmbMiddle, none, true, daPan},   {daRotate, mmbMiddle, ctrl, true, daPan},
      {daRotate, mmbLeft, ctrl, true, daPan},     {daPan, mmbLeft, none, false, daPan},
      {daPan, mmbLeft, ctrl, false, daRotate},    {daPan, mmbMiddle, none, true, daRotate},
      {daPan, mmbRight, none, false, daNone},     {daPan, mmbNone, ctrl, false, daNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NavigationAction(c.Plain, c.Button, c.Shift, c.Invert), c.Expected)
        << static_cast<int>(c.Plain) << " " << static_cast<int>(c.Button) << " " << c.Invert;
}

TEST(NavigationManipulatorsTest, CtrlPressedMidDragSwitchesAndCtrlShiftRotates) {
  // Declared before the fixture, so the settings outlive the view and its manipulators.
  ScopedManipulatorSettings settings(true, false);
  NavigationFixture f;
  TManipulatorRotate rotate(f.View.get());
  int updates = 0;
  rotate.SetOnUpdate([&](TManipulatorBase*, TObject*) { ++updates; });
  rotate.MouseDown(mmbLeft, {}, 100, 50);
  EXPECT_EQ(f.Screen.Cursor, kRotateCursor);
  rotate.MouseMove(110, 50);
  // No button event follows the key press; the next move alone has to notice it.
  f.Screen.Ctrl = true;
  rotate.MouseMove(130, 50);
  ASSERT_EQ(f.World.Moves.size(), 2u);
  EXPECT_EQ(f.World.Moves[0].first, daRotate);
  EXPECT_DOUBLE_EQ(f.World.Moves[0].second, 10.0 / 200);
  EXPECT_EQ(f.World.Moves[1].first, daPan);
  // Each move counts from the previous point, not from the press: 130 - 110 = 20 pixels, not 30.
  EXPECT_DOUBLE_EQ(f.World.Moves[1].second, 20.0 / 200);
  rotate.MouseUp(130, 50);
  // One update for the whole drag, although it had two moves.
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(f.Screen.Cursor, 0);
  // Ctrl with Shift is not Ctrl-only: a rotation.
  EXPECT_EQ(f.Drag(rotate, mmbLeft, {TShiftStateItem::ssCtrl, TShiftStateItem::ssShift}), daRotate);
  EXPECT_EQ(f.Drag(rotate, mmbLeft, {TShiftStateItem::ssCtrl}), daPan);
  // Released in step with the shift state passed next, since a Ctrl still held on the screen would
  // be picked up by the move.
  f.Screen.Ctrl = false;
  EXPECT_EQ(f.Drag(rotate, mmbLeft, {TShiftStateItem::ssShift}), daRotate);
  // The right button moves nothing.
  EXPECT_EQ(f.Drag(rotate, mmbRight, {}), daNone);
}

TEST(NavigationManipulatorsTest, APansCtrlShiftDragPansAndItsCtrlDragRotates) {
  ScopedManipulatorSettings settings(true, false);
  NavigationFixture f;
  TManipulatorPan pan(f.View.get());
  f.Screen.Ctrl = true;
  f.Screen.Shift = true;
  // Ctrl is refreshed from the keyboard, the rest of the state stays: {Ctrl, Shift} pans as a plain drag.
  EXPECT_EQ(f.Drag(pan, mmbLeft, {TShiftStateItem::ssCtrl, TShiftStateItem::ssShift}), daPan);
  // Shift is still down on the screen but absent from the state passed with the press, and the
  // drag rotates. So Shift is taken from the press, and only Ctrl from the keyboard.
  EXPECT_EQ(f.Drag(pan, mmbLeft, {TShiftStateItem::ssCtrl}), daRotate);
}

TEST(NavigationManipulatorsTest, TheMiddleButtonInversion) {
  ScopedManipulatorSettings settings(true, true);
  NavigationFixture f;
  TManipulatorPan pan(f.View.get());
  TManipulatorRotate rotate(f.View.get());
  EXPECT_EQ(f.Drag(pan, mmbMiddle, {}), daRotate);
  EXPECT_EQ(f.Drag(rotate, mmbMiddle, {}), daPan);
  // Inversion leaves the left button alone.
  EXPECT_EQ(f.Drag(pan, mmbLeft, {}), daPan);
  // The manipulators already exist at this point. The next drag follows the new value, so the
  // setting is looked up when it is used and not kept from construction.
  ManipulatorSettings()->SetMiddleMouseInvertMan(false);
  EXPECT_EQ(f.Drag(pan, mmbMiddle, {}), daPan);
}

TEST(NavigationManipulatorsTest, PanRotateFollowsPanDefaultAndPansAlwaysIn2D) {
  ScopedManipulatorSettings settings(true, false);
  NavigationFixture f;
  TManipulatorButton button(f.View.get(), 22, "Reset");
  EXPECT_EQ(button.GetImageIndex(), 22);
  EXPECT_EQ(button.GetHintDescription(), "Reset");
  f.Screen.Ctrl = true;
  // With panning as the default, Ctrl gives the other action.
  EXPECT_EQ(f.Drag(button, mmbLeft, {TShiftStateItem::ssCtrl}), daRotate);
  f.Screen.Ctrl = false;
  EXPECT_EQ(f.Drag(button, mmbLeft, {}), daPan);
  ManipulatorSettings()->SetPanDefault(false);
  EXPECT_EQ(f.Drag(button, mmbLeft, {}), daRotate);

  // A 2D camera: rotating is panning, and the cursor says so.
  ManipulatorSettings()->SetPanDefault(true);
  TRecordingWorld<TPlotWorld2D> plane{nullptr};
  plane.SetDrawingWidth(200);
  plane.SetDrawingHeight(100);
  f.View->SwitchPlotWorld(&plane);
  TManipulatorPan2D pan2D(f.View.get());
  pan2D.MouseDown(mmbMiddle, {}, 100, 50);
  // The middle button was pressed, yet the manipulator reports the left one, so a middle drag is
  // handled like a left drag in 2D.
  EXPECT_EQ(pan2D.MouseButton(), mmbLeft);
  EXPECT_EQ(f.Screen.Cursor, kPanCursor);
  pan2D.MouseUp(100, 50);
  // The plane is a local that is destroyed before the fixture, so the view must be switched away
  // from it first.
  f.View->SwitchPlotWorld(&f.World);
}

TEST(NavigationManipulatorsTest, ZoomWindowRectanglesFollowTheAspectRatio) {
  struct Case {
    TManPoint Start;
    std::int32_t X, Y;
    TRect Expected;
  };
  // A 200 x 100 drawing.
  const Case cases[] = {
      {{10, 10}, 110, 20, {10, 10, 110, 60}},  // a thin strip gets its height from the ratio
      {{10, 10}, 20, 60, {10, 10, 110, 60}},   // a narrow one its width
      {{110, 60}, 10, 50, {10, 10, 110, 60}},  // dragged up and left: from the start towards the point
      {{10, 10}, 110, 10, {10, 10, 110, 10}},  // horizontal: not corrected
      {{10, 10}, 10, 10, {10, 10, 10, 10}},    // a click
  };
  for (const Case& c : cases) EXPECT_EQ(ZoomWindowRect(c.Start, c.X, c.Y, 200, 100), c.Expected) << c.X << "," << c.Y;
}

TEST(NavigationManipulatorsTest, AThinStripZoomsOneStepAndZoomOutNeedsHistory) {
  ScopedManipulatorSettings settings(true, false);
  NavigationFixture f;
  TPlotWorldGimbleLock& world = f.World;
  TManipulatorZoomWindow zoom(f.View.get());
  int finished = 0, cameraChanges = 0;
  zoom.SetOnFinished([&](TManipulatorBase*, TObject*) { ++finished; });
  zoom.SetOnCameraChanged([&](TObject*) { ++cameraChanges; });
  EXPECT_FALSE(world.IsZoomOutAvailable());
  // Kept so that zooming out can be checked to return to exactly this factor.
  const double before = world.ZoomInfo().Factor();
  zoom.MouseDown(mmbLeft, {}, 50, 50);
  EXPECT_EQ(f.Screen.Cursor, kZoomCursor);
  zoom.MouseMove(150, 50);
  // The camera change is reported while the drag is still going on, before the button is released.
  EXPECT_EQ(cameraChanges, 1);
  // The y stays at 50, so the rectangle has no height and no ratio to fit, yet the release still
  // zooms in.
  zoom.MouseUp(150, 50);  // a horizontal strip: one step in
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(f.Screen.Cursor, 0);
  EXPECT_GT(world.ZoomInfo().Factor(), before);
  EXPECT_TRUE(world.IsZoomOutAvailable());

  TManipulatorZoomOut out(f.View.get());
  out.SetOnFinished([&](TManipulatorBase*, TObject*) { ++finished; });
  // Activating does the whole job without a mouse event: the manipulator zooms out, reports that
  // it finished and is inactive again on return.
  out.Activate();
  EXPECT_FALSE(out.IsActive());
  EXPECT_EQ(finished, 2);
  EXPECT_DOUBLE_EQ(world.ZoomInfo().Factor(), before);

  // A right drag zooms nothing and finishes nothing.
  zoom.MouseDown(mmbRight, {}, 10, 10);
  zoom.MouseUp(100, 80);
  EXPECT_EQ(finished, 2);
}

TEST(ManipulatorSettingsTest, AKeyWithoutValuesKeepsTheDefaultsAndValuesRoundTrip) {
  test::ScopedRegistry registry;
  {
    TManipulatorSettings settings;
    // False stands for a missing key; a key that exists but holds no values gives true below. The
    // defaults survive in both cases.
    EXPECT_FALSE(settings.ReadFromRegistry());  // no key
    EXPECT_TRUE(settings.PanDefault());
    EXPECT_FALSE(settings.MiddleMouseInvertMan());
  }
  {
    TRegistry key(false);
    // Creates the key and writes nothing to it. The block ends right after, so the key object is
    // gone before the settings are read.
    ASSERT_TRUE(key.OpenKey(TGlobalGUIDefinitionsRegistry::GetSettingsManKey(), true));
  }
  TManipulatorSettings empty;
  EXPECT_TRUE(empty.ReadFromRegistry());
  EXPECT_TRUE(empty.PanDefault());
  EXPECT_FALSE(empty.MiddleMouseInvertMan());
  // Both values are the opposite of their defaults, so reading them back cannot succeed by
  // accident.
  empty.SetPanDefault(false);
  empty.SetMiddleMouseInvertMan(true);
  empty.WriteToRegistry();
  // ReadFromRegistry is not called here: the constructor has already loaded the stored values.
  TManipulatorSettings read;
  EXPECT_FALSE(read.PanDefault());
  EXPECT_TRUE(read.MiddleMouseInvertMan());
}

}  // namespace navigation_manipulators_test
}  // namespace qvx
