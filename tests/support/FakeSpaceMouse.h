// A 3D mouse for the tests of the 3D mouse handler: each read hands out the
// next scripted motion (none once the script is used up), so no device daemon
// is needed.
//
//   auto device = std::make_unique<test::TFakeSpaceMouse>();
//   device->Script.push_back({0, 0, 0, 0, 350, 0});   // full rotation about Y
//   T3DMouseHandler handler(std::move(device));
#pragma once

#include <deque>

#include "ui/views/MouseHandler3D.h"

namespace qvx::test {

class TFakeSpaceMouse final : public TSpaceMouseDevice_Abstract {
public:
  bool ReadMotion(TSpaceMouseMotion& AMotion) override {
    ++Reads;
    if (Script.empty()) return false;
    AMotion = Script.front();
    Script.pop_front();
    return true;
  }
  std::deque<TSpaceMouseMotion> Script;
  int Reads = 0;
};

}  // namespace qvx::test
