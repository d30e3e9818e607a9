// The 3D mouse handler over a scripted device.
#include "ui/views/MouseHandler3D.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/FakeSpaceMouse.h"

namespace qvx {
namespace mouse_handler_3d_test {

TEST(MouseHandler3DTest, WithoutADeviceNothingIsEverFired) {
  T3DMouseHandler handler(nullptr);
  int changes = 0;
  handler.OnChange = [&](T3DMouseHandler&) { ++changes; };
  EXPECT_FALSE(handler.HasDevice());
  // Polling without a device has to be harmless, since the handler accepts nullptr.
  handler.Poll();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(OpenSpaceMouseDevice(), nullptr) << "no device source is installed in the tests";
}

TEST(MouseHandler3DTest, OnlyMotionFiresAndOneAxisLeavesTheOthersZero) {
  auto device = std::make_unique<test::TFakeSpaceMouse>();
  // Taken before the move below, which leaves the unique_ptr empty. The handler then owns the
  // device, so this reference is valid only as long as the handler lives.
  test::TFakeSpaceMouse& fake = *device;
  fake.Script.push_back({0, 0, 0, 0, 175, 0});       // half a turn about Y
  fake.Script.push_back({0, 0, 0, 0, 0, 0});         // at rest
  fake.Script.push_back({9000, -9000, 0, 0, 0, 0});  // beyond the device's range
  T3DMouseHandler handler(std::move(device));
  int changes = 0;
  handler.OnChange = [&](T3DMouseHandler& ASender) {
    EXPECT_EQ(&ASender, &handler);
    ++changes;
  };
  handler.Poll();
  EXPECT_EQ(changes, 1);
  // A reading of 175 gives half of the full rotation.
  EXPECT_DOUBLE_EQ(handler.R2(), T3DMouseHandler::kRotationAtFull / 2);
  for (const double other : {handler.TX(), handler.TY(), handler.TZ(), handler.R1(), handler.R3()}) EXPECT_EQ(other, 0);
  handler.Poll();
  EXPECT_EQ(changes, 1) << "a resting device fires nothing";
  handler.Poll();
  EXPECT_EQ(changes, 2);
  // Readings of 9000 and -9000 are limited to the full translation, and each keeps its sign.
  EXPECT_DOUBLE_EQ(handler.TX(), T3DMouseHandler::kTranslationAtFull);
  EXPECT_DOUBLE_EQ(handler.TY(), -T3DMouseHandler::kTranslationAtFull);
  handler.Poll();  // nothing more to read
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(handler.R2(), 0);
  // One read for each of the four polls, including the last one, which found the script used up.
  EXPECT_EQ(fake.Reads, 4);
}

}  // namespace mouse_handler_3d_test
}  // namespace qvx
