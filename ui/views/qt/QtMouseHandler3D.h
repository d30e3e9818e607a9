// The 3D mouse of a view window: the handler polled by a 50 ms timer that runs
// only while a device is attached, and the device of the space-navigator
// daemon (libspnav; a missing daemon means no device, not an error).
#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

#include "ui/views/MouseHandler3D.h"

namespace qvx {

class TQt3DMouseHandler : public QObject {
public:
  explicit TQt3DMouseHandler(std::unique_ptr<TSpaceMouseDevice_Abstract> ADevice, QObject* AParent = nullptr);
  T3DMouseHandler& Handler() { return FHandler; }
  const QTimer& Timer() const { return FTimer; }

private:
  T3DMouseHandler FHandler;
  QTimer FTimer;
};

// The program's devices come from the daemon: its connection is asked for once.
void InstallSpnavDevice();

}  // namespace qvx
