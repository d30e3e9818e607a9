/*
 * Ties a TUiDispatcher to the Qt event loop for the bridge's lifetime: the constructor claims the
 * current thread and sets the busy check and wake-up, and the destructor clears both.
 */
#include "ui/commandline/qt/QtUiDispatcher.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

#include "scripting/UiDispatcher.h"

namespace qvx {

TQtUiDispatcher::TQtUiDispatcher(TUiDispatcher& ADispatcher, std::function<bool()> AIsBusy)
    : FDispatcher(ADispatcher), FTarget(std::make_shared<std::atomic<TUiDispatcher*>>(&ADispatcher)) {
  FDispatcher.SetUiThread();
  FDispatcher.SetBusyCheck([isBusy = std::move(AIsBusy)] { return InModalState() || (isBusy && isBusy()); });
  FDispatcher.SetWakeUp([target = FTarget] {
    // Queued even when the caller is already on the application's thread, so ProcessPending does
    // not run inside the wake-up call.
    QMetaObject::invokeMethod(
        qApp,
        [target] {
          if (TUiDispatcher* dispatcher = target->load()) dispatcher->ProcessPending();
        },
        Qt::QueuedConnection);
  });
}

TQtUiDispatcher::~TQtUiDispatcher() {
  FTarget->store(nullptr);
  FDispatcher.SetWakeUp(nullptr);
  FDispatcher.SetBusyCheck(nullptr);
}

bool TQtUiDispatcher::InModalState() {
  return QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr;
}

}  // namespace qvx
