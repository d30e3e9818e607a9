// The view window's 3D mouse: made at each activation, polled only with a
// device, and its motion turning the camera.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/FakeSpaceMouse.h"
#include "tests/support/ViewWindowFixture.h"
#include "ui/views/qt/QtMouseHandler3D.h"
#include "visualization/core/PlotWorld.h"

namespace qvx {
namespace mouse_handler_3d_window_test {

TEST(MouseHandler3DWindowTest, WithoutADeviceNoTimerRunsAndAMotionTurnsTheCamera) {
  test::ViewWindowFixture f(true);
  f.Window().FormActivate();
  ASSERT_NE(f.Window().Mouse3D(), nullptr);
  EXPECT_FALSE(f.Window().Mouse3D()->Timer().isActive());

  test::TFakeSpaceMouse* fake = nullptr;
  // The lambda hands the device over and keeps only a raw pointer, so fake is usable just as long
  // as the window's handler keeps the device.
  const TSpaceMouseDeviceOpener previous = SetSpaceMouseDeviceOpener([&] {
    auto device = std::make_unique<test::TFakeSpaceMouse>();
    fake = device.get();
    return device;
  });
  f.Window().FormActivate();
  // The previous opener goes back before the first ASSERT, as a failing one would return and leave
  // a lambda installed that refers to this function's locals.
  SetSpaceMouseDeviceOpener(previous);
  ASSERT_NE(fake, nullptr);
  EXPECT_TRUE(f.Window().Mouse3D()->Timer().isActive());
  EXPECT_EQ(f.Window().Mouse3D()->Timer().interval(), 50);
  TPlotWorld& world = *f.View().PlotWorld();
  const double before = world.ZAngle();
  fake->Script.push_back({0, 0, 0, 0, 350, 0});
  // Polled by hand, so the scripted motion is read without waiting for the 50 ms timer.
  f.Window().Mouse3D()->Handler().Poll();
  EXPECT_NE(world.ZAngle(), before);
  f.Window().FormDeactivate();
  // Deactivating drops the handler, so fake must not be used from here on.
  EXPECT_EQ(f.Window().Mouse3D(), nullptr);
}

}  // namespace mouse_handler_3d_window_test
}  // namespace qvx
