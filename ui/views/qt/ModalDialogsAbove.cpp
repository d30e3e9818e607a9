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

void DeleteOnceBackAt(QPointer<QWidget> AWindow) {
  if (!AWindow) return;
  CloseItsModalDialogs(*AWindow);
  if (LowestLoopLevelOfItsDialogs(*AWindow) < 0) {
    AWindow->deleteLater();
    return;
  }
  // A loop of one of its dialogs is still on its way out (or a box above it waits for an answer).
  QTimer::singleShot(20, AWindow.data(), [AWindow] { DeleteOnceBackAt(AWindow); });
}

}  // namespace

TModalDialogsAbove::TModalDialogsAbove(QObject* AParent) : QObject(AParent) {
  if (qApp) qApp->installEventFilter(this);
}

TModalDialogsAbove::~TModalDialogsAbove() {
  if (qApp) qApp->removeEventFilter(this);
}

bool TModalDialogsAbove::eventFilter(QObject* AWatched, QEvent* AEvent) {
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
  DeleteOnceBackAt(AWindow);
}

}  // namespace qvx
