#include "ui/views/qt/ModalDialogsAbove.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>
#include <QWindow>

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
  if (!IsModalWindow(*widget) || StaysOnTop(*widget)) return false;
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

}  // namespace qvx
