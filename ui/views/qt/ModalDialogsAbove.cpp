#include "ui/views/qt/ModalDialogsAbove.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace qvx {

namespace {

bool IsModalWindow(const QWidget& AWidget) {
  if (!AWidget.isWindow()) return false;
  if (AWidget.windowModality() != Qt::NonModal) return true;
  const auto* dialog = qobject_cast<const QDialog*>(&AWidget);
  return dialog && dialog->isModal();
}

bool StaysOnTop(const QWidget& AWidget) {
  if (AWidget.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return true;
  const QWindow* window = AWidget.windowHandle();
  return window && window->flags().testFlag(Qt::WindowStaysOnTopHint);
}

// The event-loop level a modal window was last shown at (its own loop, if it runs one, is the next level).
const char* const kShownAtLoopLevel = "qvxShownAtLoopLevel";

int LoopLevel() { return QThread::currentThread()->loopLevel(); }

bool Holds(const QWidget& AWindow, const QWidget* AWidget) {
  for (; AWidget; AWidget = AWidget->parentWidget())
    if (AWidget == &AWindow) return true;
  return false;
}

// The lowest level a modal dialog of the window was shown at, of those shown at a level still running: the
// window may be freed once the loop is back there. -1 when none.
int LowestLoopLevelOfItsDialogs(const QWidget& AWindow) {
  const int running = LoopLevel();
  int lowest = -1;
  for (QWidget* widget : QApplication::allWidgets()) {
    const QVariant level = widget->property(kShownAtLoopLevel);
    if (!level.isValid() || level.toInt() >= running || !Holds(AWindow, widget)) continue;
    if (lowest < 0 || level.toInt() < lowest) lowest = level.toInt();
  }
  return lowest;
}

void CloseItsModalDialogs(const QWidget& AWindow) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && IsModalWindow(*widget) && Holds(AWindow, widget)) {
      if (auto* dialog = qobject_cast<QDialog*>(widget)) dialog->reject();
      else widget->close();
    }
}

// AFirst: on the way in, from a handler of the window's own events, where it is freed only once that event is
// done; later (from a timer) it is freed at once: a window whose deletion was held back is not asked
// for it again.
void DeleteOnceBackAt(QPointer<QWidget> AWindow, bool AFirst) {
  if (!AWindow) return;
  CloseItsModalDialogs(*AWindow);
  if (LowestLoopLevelOfItsDialogs(*AWindow) < 0) {
    if (AFirst) AWindow->deleteLater();
    else delete AWindow.data();
    return;
  }
  // A loop of one of its dialogs is still on its way out (or a box above it waits for an answer).
  QTimer::singleShot(20, [AWindow] { DeleteOnceBackAt(AWindow, false); });
}

}  // namespace

TModalDialogsAbove::TModalDialogsAbove(QObject* AParent) : QObject(AParent) {
  if (qApp) qApp->installEventFilter(this);
}

TModalDialogsAbove::~TModalDialogsAbove() {
  if (qApp) qApp->removeEventFilter(this);
}

bool TModalDialogsAbove::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // Any window freed later (one that frees itself when closed, as the tool windows do) waits for the dialogs it
  // holds as DeleteAfterItsDialogs does. Only while a modal loop runs can one of them still be running.
  if (AEvent->type() == QEvent::DeferredDelete && AWatched->isWidgetType() && LoopLevel() > 1) {
    auto* widget = static_cast<QWidget*>(AWatched);
    if (LowestLoopLevelOfItsDialogs(*widget) < 0) return false;
    DeleteOnceBackAt(widget, false);
    return true;
  }
  // The show event comes before the window is mapped: its layer is set while the window manager has not yet
  // placed it.
  if (AEvent->type() != QEvent::Show || !AWatched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(AWatched);
  if (!IsModalWindow(*widget)) return false;
  widget->setProperty(kShownAtLoopLevel, LoopLevel());
  if (StaysOnTop(*widget)) return false;
  QWindow* window = widget->windowHandle();
  if (!window) return false;
  for (QWidget* other : QApplication::topLevelWidgets())
    if (other != widget && other->isVisible() && StaysOnTop(*other)) {
      // On the window alone, not the widget: the widget's own flags would make it a new window.
      window->setFlags(window->flags() | Qt::WindowStaysOnTopHint);
      break;
    }
  return false;
}

void DeleteAfterItsDialogs(QWidget* AWindow, bool AAtOnceWhenFree) {
  if (!AWindow) return;
  CloseItsModalDialogs(*AWindow);
  if (AAtOnceWhenFree && LowestLoopLevelOfItsDialogs(*AWindow) < 0) {
    delete AWindow;
    return;
  }
  DeleteOnceBackAt(AWindow, true);
}

}  // namespace qvx
