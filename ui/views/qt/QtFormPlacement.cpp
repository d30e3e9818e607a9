#include "ui/views/qt/QtFormPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include <vector>

#include "ui/views/FormPlacement.h"

namespace qvx {

namespace qt_form_placement {

TPlacementRect ToPlacement(const QRect& ARect) {
  return {ARect.left(), ARect.top(), ARect.left() + ARect.width(), ARect.top() + ARect.height()};
}

QRect ToQRect(const TPlacementRect& ARect) { return QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()); }

std::string KeyName(const QWidget* AForm) {
  const QString name = AForm->objectName();
  return name.isEmpty() ? std::string(AForm->metaObject()->className()) : name.toStdString();
}

bool KeepsItsSize(const QWidget* AForm) {
  return qobject_cast<const QDialog*>(AForm) != nullptr || AForm->windowType() == Qt::Tool ||
         AForm->windowType() == Qt::Dialog;
}

// The application's main form, when it is another window than AForm.
const QWidget* MainFormOf(const QWidget* AForm) {
  const QWidget* main = nullptr;
  if (AForm->parentWidget()) main = AForm->parentWidget()->window();
  if (!main)
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<QMainWindow*>(top) && top->isVisible()) {
        main = top;
        break;
      }
  return main == AForm ? nullptr : main;
}

}  // namespace qt_form_placement

using namespace qt_form_placement;

bool SaveFormPlacement(QWidget* AForm, const std::string& ASuffix) {
  if (!AForm) return false;
  TFormPlacementRecord record;
  const QRect normal = AForm->isMaximized() || AForm->isMinimized() ? AForm->normalGeometry() : AForm->geometry();
  record.Rect = ToPlacement(normal.isValid() ? normal : AForm->geometry());
  record.Maximized = AForm->isMaximized();
  return WriteFormPlacement(KeyName(AForm), ASuffix, record);
}

bool RestoreFormPlacement(QWidget* AForm, const std::string& ASuffix) {
  if (!AForm) return false;
  QScreen* primary = QGuiApplication::primaryScreen();
  const QRect primaryArea = primary ? primary->availableGeometry() : QRect(0, 0, 1024, 768);
  const std::optional<TFormPlacementRecord> stored = ReadFormPlacement(KeyName(AForm), ASuffix);
  if (!stored) {
    const QRect screen = primary ? primary->geometry() : primaryArea;
    AForm->move(screen.width() / 2 - AForm->width() / 2, screen.height() / 2 - AForm->height() / 2);
    return false;
  }
  std::vector<TPlacementRect> areas;
  for (QScreen* screen : QGuiApplication::screens()) areas.push_back(ToPlacement(screen->availableGeometry()));
  TPlacementScreen screen;
  screen.WorkAreas = areas;
  if (const QWidget* main = MainFormOf(AForm)) screen.MainFormBounds = ToPlacement(main->frameGeometry());
  screen.PrimaryWorkArea = ToPlacement(primaryArea);
  const TFormPlacementRecord placement =
      DecideRestoredPlacement(*stored, KeepsItsSize(AForm), AForm->width(), AForm->height(), screen);
  AForm->setUpdatesEnabled(false);
  AForm->setWindowState(Qt::WindowNoState);
  AForm->setGeometry(ToQRect(placement.Rect));
  if (placement.Maximized) AForm->setWindowState(Qt::WindowMaximized);
  AForm->setUpdatesEnabled(true);
  return true;
}

void TQtFormPlacement::RestoreFormPlacement(TObject* AForm, const std::string& ASuffix) {
  if (auto* reference = dynamic_cast<TQtFormReference*>(AForm)) qvx::RestoreFormPlacement(reference->Widget, ASuffix);
}

void TQtFormPlacement::SaveFormPlacement(TObject* AForm, const std::string& ASuffix) {
  if (auto* reference = dynamic_cast<TQtFormReference*>(AForm)) qvx::SaveFormPlacement(reference->Widget, ASuffix);
}

}  // namespace qvx
