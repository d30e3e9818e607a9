/*
 * Polls a 3D mouse from a Qt timer and, where libspnav is built in, supplies the device that reads
 * its motion events.
 */
#include "ui/views/qt/QtMouseHandler3D.h"

#include <utility>

#ifdef QVX_HAVE_SPNAV
#include <spnav.h>
#endif

namespace qvx {

TQt3DMouseHandler::TQt3DMouseHandler(std::unique_ptr<TSpaceMouseDevice_Abstract> ADevice, QObject* AParent)
    : QObject(AParent), FHandler(std::move(ADevice)) {
  FTimer.setInterval(T3DMouseHandler::kPollInterval);
  QObject::connect(&FTimer, &QTimer::timeout, this, [this] { FHandler.Poll(); });
  if (FHandler.HasDevice()) FTimer.start();
}

namespace qt_mouse_handler_3d {

#ifdef QVX_HAVE_SPNAV
// The daemon's events since the last read; the latest motion counts.
class TSpnavDevice final : public TSpaceMouseDevice_Abstract {
public:
  // Empties the event queue, so old motions do not pile up between polls. Without a motion event
  // the answer is false and AMotion stays unchanged.
  bool ReadMotion(TSpaceMouseMotion& AMotion) override {
    spnav_event event;
    bool any = false;
    while (spnav_poll_event(&event) > 0)
      if (event.type == SPNAV_EVENT_MOTION) {
        AMotion = {event.motion.x, event.motion.y, event.motion.z, event.motion.rx, event.motion.ry, event.motion.rz};
        any = true;
      }
    return any;
  }
};

bool Connected() {
  // The static keeps the first result for the whole run: after a failed attempt, a daemon started
  // later is not found.
  static const bool connected = spnav_open() != -1;
  return connected;
}
#endif

}  // namespace qt_mouse_handler_3d

void InstallSpnavDevice() {
#ifdef QVX_HAVE_SPNAV
  SetSpaceMouseDeviceOpener([]() -> std::unique_ptr<TSpaceMouseDevice_Abstract> {
    if (!qt_mouse_handler_3d::Connected()) return nullptr;
    return std::make_unique<qt_mouse_handler_3d::TSpnavDevice>();
  });
#endif
}

}  // namespace qvx
