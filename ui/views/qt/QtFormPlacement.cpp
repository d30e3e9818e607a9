#include "ui/views/qt/QtFormPlacement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <string>
#include <utility>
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

// A dialog of fixed size keeps it; one the user may resize comes back at the size the user gave it.
bool KeepsItsSize(const QWidget* AForm) {
  const bool dialog = qobject_cast<const QDialog*>(AForm) != nullptr || AForm->windowType() == Qt::Tool ||
                      AForm->windowType() == Qt::Dialog;
  return dialog && AForm->minimumSize() == AForm->maximumSize();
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

// The available area of the screen that shows APoint, else of the primary screen.
QRect AreaAt(const QPoint& APoint) {
  QScreen* screen = QGuiApplication::screenAt(APoint);
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The form at least as large as its content needs (with AFirstShown the size its content asks, so that no tab,
// combo text or spin box is clipped; else the least that shows it, keeping the size the user gave it), at most as
// large as the area, and moved wholly into the area.
void FitInto(QWidget& AForm, const QRect& AArea, bool AFirstShown) {
  QRect rect = AForm.geometry();
  // Measured in the style and fonts the form is shown with.
  AForm.ensurePolished();
  const QSize content = AFirstShown ? AForm.minimumSizeHint().expandedTo(AForm.sizeHint()) : AForm.minimumSizeHint();
  if (content.isValid()) rect.setSize(rect.size().expandedTo(content).boundedTo(AForm.maximumSize()));
  rect.setSize(rect.size().boundedTo(AArea.size()));
  if (rect.right() > AArea.right()) rect.moveRight(AArea.right());
  if (rect.bottom() > AArea.bottom()) rect.moveBottom(AArea.bottom());
  if (rect.left() < AArea.left()) rect.moveLeft(AArea.left());
  if (rect.top() < AArea.top()) rect.moveTop(AArea.top());
  if (rect != AForm.geometry()) AForm.setGeometry(rect);
}

// Fits the form once more when it is first shown: its texts and lists are often filled after it was placed.
class TFitOnShow : public QObject {
public:
  TFitOnShow(QWidget& AForm, bool AFirstShown)
      : QObject(&AForm), FForm(AForm), FFirstShown(AFirstShown), FPlacedSize(AForm.size()) {
    AForm.installEventFilter(this);
  }
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AWatched == &FForm && AEvent->type() == QEvent::Show) {
      // A size given since the placement (by the program or the user) is kept, as far as the content allows.
      if (!FForm.isMaximized())
        FitInto(FForm, AreaAt(FForm.geometry().center()), FFirstShown && FForm.size() == FPlacedSize);
      FForm.removeEventFilter(this);
      // Once more when the shown pages have laid out (their boxes ask their size as they are polished).
      const QSize fitted = FForm.size();
      QTimer::singleShot(0, this, [this, fitted] {
        if (FForm.isVisible() && !FForm.isMaximized()) {
          const QPoint centre = FForm.geometry().center();
          const QRect area = AreaAt(centre);
          FitInto(FForm, area, FFirstShown && FForm.size() == fitted);
          // A window that grew stays centred where it was, wholly on the screen.
          if (FForm.size() != fitted) {
            FForm.move(centre - QPoint(FForm.width() / 2, FForm.height() / 2));
            FitInto(FForm, area, false);
          }
        }
        deleteLater();
      });
    }
    return false;
  }

private:
  QWidget& FForm;
  bool FFirstShown;
  QSize FPlacedSize;
};

void FitWhenShown(QWidget& AForm, bool AFirstShown) {
  if (AForm.isVisible()) return;
  for (QObject* child : AForm.children())
    if (dynamic_cast<TFitOnShow*>(child)) return;
  new TFitOnShow(AForm, AFirstShown);
}

// Stores the form's placement whenever it is hidden or closed.
class TKeepPlacement : public QObject {
public:
  TKeepPlacement(QWidget& AForm, std::string ASuffix) : QObject(&AForm), FForm(AForm), FSuffix(std::move(ASuffix)) {
    AForm.installEventFilter(this);
  }
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AWatched == &FForm && (AEvent->type() == QEvent::Hide || AEvent->type() == QEvent::Close) &&
        !FForm.isMinimized() && FForm.testAttribute(Qt::WA_WState_Created))
      SaveFormPlacement(&FForm, FSuffix);
    return false;
  }

private:
  QWidget& FForm;
  std::string FSuffix;
};

// Escape closes a window marked for it, whichever of its parts has the focus. The key is watched on its way to the
// focused part (grids and trees take Escape's shortcut for themselves) by one filter of the application for all such
// windows. A cell being edited keeps it (Escape there undoes the edit).
constexpr const char* kCloseOnEscape = "qvxCloseOnEscape";

class TEscapeCloser : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AEvent->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    const auto* widget = qobject_cast<QWidget*>(AWatched);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !widget) return false;
    QWidget* form = widget->window();
    if (!form || !form->property(kCloseOnEscape).toBool()) return false;
    // A cell's editor lies on its list's viewport.
    for (const QWidget* part = widget; part && part != form; part = part->parentWidget())
      if (const QWidget* under = part->parentWidget(); under && under != form)
        if (const auto* view = qobject_cast<const QAbstractItemView*>(under->parentWidget());
            view && view->viewport() == under)
          return false;
    QMetaObject::invokeMethod(form, &QWidget::close, Qt::QueuedConnection);
    return true;
  }
};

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
    // First shown: centred over the main form on its screen (else on the primary screen), wholly on that screen.
    const QWidget* main = MainFormOf(AForm);
    const QRect screen = primary ? primary->geometry() : primaryArea;
    const QPoint centre = main ? main->frameGeometry().center() : screen.center();
    FitInto(*AForm, AreaAt(centre), true);
    AForm->move(centre.x() - AForm->width() / 2, centre.y() - AForm->height() / 2);
    FitInto(*AForm, AreaAt(centre), true);
    FitWhenShown(*AForm, true);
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
  if (!placement.Maximized) {
    FitInto(*AForm, AreaAt(AForm->geometry().center()), false);
    FitWhenShown(*AForm, false);
  }
  if (placement.Maximized) AForm->setWindowState(Qt::WindowMaximized);
  AForm->setUpdatesEnabled(true);
  return true;
}

bool PlaceTopLevelWindow(QWidget* AForm, const std::string& ASuffix) {
  if (!AForm) return false;
  const bool stored = RestoreFormPlacement(AForm, ASuffix);
  for (QObject* child : AForm->children())
    if (dynamic_cast<TKeepPlacement*>(child)) return stored;
  new TKeepPlacement(*AForm, ASuffix);
  return stored;
}

void CloseOnEscape(QWidget& AForm) {
  AForm.setProperty(qt_form_placement::kCloseOnEscape, true);
  // The application's one filter, made with the first such window (again for a later application object).
  static QPointer<qt_form_placement::TEscapeCloser> closer;
  if (closer) return;
  closer = new qt_form_placement::TEscapeCloser(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(closer);
}

void TQtFormPlacement::RestoreFormPlacement(TObject* AForm, const std::string& ASuffix) {
  if (auto* reference = dynamic_cast<TQtFormReference*>(AForm)) qvx::RestoreFormPlacement(reference->Widget, ASuffix);
}

void TQtFormPlacement::SaveFormPlacement(TObject* AForm, const std::string& ASuffix) {
  if (auto* reference = dynamic_cast<TQtFormReference*>(AForm)) qvx::SaveFormPlacement(reference->Widget, ASuffix);
}

}  // namespace qvx
