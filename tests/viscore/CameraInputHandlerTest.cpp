// Keys and the wheel as camera operations: which keys are taken, the arrow
// steps, the zoom steps with their bounds, and which change flags each world raises.
#include "visualization/core/CameraInputHandler.h"

#include <gtest/gtest.h>

#include <numbers>

#include "tests/support/PointExpectations.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/ScreenMetrics.h"

namespace qvx {
namespace camera_input_handler_test {

using enum TShiftStateItem;

// Installs screen metrics for the guard's life.
class ScopedWheelLines {
public:
  explicit ScopedWheelLines(std::int32_t ALines) {
    TScreenMetrics metrics = GetScreenMetrics();
    metrics.WheelScrollLines = ALines;
    FPrevious = SetScreenMetrics(metrics);
  }
  ~ScopedWheelLines() { SetScreenMetrics(FPrevious); }

private:
  TScreenMetrics FPrevious;
};

TEST(CameraInputHandlerTest, ZoomKeysStepWithinOneTo19000UnlessAlreadyOutside) {
  struct TCase {
    double Factor;
    bool In;
    double Expected;
  };
  const TCase cases[] = {{18000, true, 19000}, {20000, true, 20000}, {1.05, false, 1},
                         {0.5, false, 0.5},    {2, true, 2.2},       {2.2, false, 2}};
  for (const TCase& c : cases)
    EXPECT_NEAR(TCameraInputHandler::KeyZoomFactor(c.Factor, c.In), c.Expected, 1e-12) << c.Factor << " " << c.In;
}

TEST(CameraInputHandlerTest, TheWheelZoomsInAndOutByOneStepOfItsLines) {
  struct TCase {
    double Factor;
    std::int32_t Delta, Lines;
    double Expected;
  };
  const TCase cases[] = {
      {1, -120, 3, 1.1},        {1, 120, 3, 1 / 1.1},      // in and out of the whole model by the same step
      {2, 120, 3, 2 / 1.1},     {1, -360, 3, 1.3},         // a click of the zoom tool
      {1, -120, 6, 1.2},        {1, 0, 3, 1},              // six lines a notch; no turn
      {18000, -120, 3, 19000},  {1000, -36000, 3, 19000},  // the upper bound
      {0.105, 120, 3, 0.1},     {0.05, 120, 3, 0.05},      // the lower bound, and a factor already below it
      {30000, -3600, 3, 30000},                            // already beyond the upper bound
  };
  for (const TCase& c : cases)
    EXPECT_NEAR(TCameraInputHandler::WheelZoomFactor(c.Factor, c.Delta, c.Lines), c.Expected, 1e-9)
        << c.Factor << " " << c.Delta;
  // Turns away and back come home.
  double factor = 3;
  for (int i = 0; i < 5; ++i) factor = TCameraInputHandler::WheelZoomFactor(factor, -120, 3);
  for (int i = 0; i < 5; ++i) factor = TCameraInputHandler::WheelZoomFactor(factor, 120, 3);
  EXPECT_NEAR(factor, 3, 1e-12);
}

TEST(CameraInputHandler2DTest, ArrowsPanAndZoomKeysRaiseBothFlags) {
  TPlotWorld2D world(nullptr);
  TCameraInputHandler& input = world.InputHandler();
  TVirtualKey key = VK_RIGHT;
  input.KeyDown(nullptr, key, {ssShift});
  EXPECT_EQ(key, 0);
  test::ExpectNear(world.CenterView(), {-0.005, 0, 0}, 1e-15);  // the model window is 1 wide at factor 1
  key = VK_UP;
  input.KeyDown(nullptr, key, {});
  test::ExpectNear(world.CenterView(), {-0.005, -0.05, 0}, 1e-15);

  world.SetChanged(false);
  world.ZoomInfo().SetFactor(18000);
  key = VK_ADD;
  input.KeyDown(nullptr, key, {});
  EXPECT_EQ(world.ZoomInfo().Factor(), 19000);
  EXPECT_TRUE(world.ZoomChanged());
  EXPECT_TRUE(world.Changed());

  // Letters and function keys reach the view.
  for (TVirtualKey other : {TVirtualKey{'A'}, TVirtualKey{112}, TVirtualKey{187}}) {
    key = other;
    input.KeyDown(nullptr, key, {ssCtrl});
    EXPECT_EQ(key, other);
    input.KeyUp(nullptr, key, {});
    EXPECT_EQ(key, other);
  }
}

TEST(CameraInputHandler3DTest, ArrowsRotateAndWithCtrlPan) {
  TPlotWorldGimbleLockZTop world(nullptr);
  TBox box;
  box.Min().SetPoint(-1, -1, -1);
  box.Max().SetPoint(1, 1, 1);
  world.SetBoundingBox(box);
  world.ResetZoom();
  TCameraInputHandler& input = world.InputHandler();
  const double azimuth = world.ZAngle();
  const TQvxPointRec look = world.LookAt();

  TVirtualKey key = VK_RIGHT;
  input.KeyDown(nullptr, key, {});
  EXPECT_EQ(key, 0);
  EXPECT_NEAR(world.ZAngle(), azimuth + 0.05 * std::numbers::pi, 1e-12);
  test::ExpectNear(world.LookAt(), look);

  key = VK_RIGHT;
  input.KeyDown(nullptr, key, {ssCtrl});
  EXPECT_NEAR(world.ZAngle(), azimuth + 0.05 * std::numbers::pi, 1e-12);
  EXPECT_GT(TQvxPointRec::Distance(world.LookAt(), look), 0.01);

  // The 3D keys and wheel raise only Changed.
  world.SetZoomChanged(false);
  key = VK_SUBTRACT;
  world.ZoomInfo().SetFactor(1.05);
  input.KeyDown(nullptr, key, {});
  EXPECT_EQ(world.ZoomInfo().Factor(), 1);
  EXPECT_FALSE(world.ZoomChanged());
  const ScopedWheelLines lines(3);
  input.MouseWheel(-120);
  EXPECT_NEAR(world.ZoomInfo().Factor(), 1.1, 1e-12);
  EXPECT_FALSE(world.ZoomChanged());
  EXPECT_TRUE(world.Changed());
}

TEST(CameraInputHandler3DTest, TheWheelFollowsTheLinesSetting) {
  const ScopedWheelLines lines(6);
  TPlotWorld2D world(nullptr);
  world.InputHandler().MouseWheel(-120);
  EXPECT_NEAR(world.ZoomInfo().Factor(), 1.2, 1e-12);
  EXPECT_TRUE(world.ZoomChanged());
}

}  // namespace camera_input_handler_test
}  // namespace qvx
