#include "ui/views/qt/ModalDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <vector>

namespace qvx {

namespace modal_dialogs {

bool IsModalWindow(const QWidget& AWidget) {
  if (!AWidget.isWindow()) return false;
  if (AWidget.windowModality() != Qt::NonModal) return true;
  const auto* dialog = qobject_cast<const QDialog*>(&AWidget);
  return dialog && dialog->isModal();
}

bool IsPopup(const QWidget& AWidget) { return AWidget.isWindow() && AWidget.windowType() == Qt::Popup; }

bool StaysOnTop(const QWidget& AWidget) {
  if (AWidget.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return true;
  const QWindow* window = AWidget.windowHandle();
  return window && window->flags().testFlag(Qt::WindowStaysOnTopHint);
}

// The event-loop level a modal window or a popup was last shown at (its own loop, if it runs one, is the next
// level), and the order windows were shown in (the last shown stands highest).
const char* const kShownAtLoopLevel = "qvxShownAtLoopLevel";
const char* const kShownOrder = "qvxShownOrder";
// Set on a popup whose window the filter guessed (it was shown without a parent or an owner its maker named).
const char* const kOwnerGuessed = "qvxOwnerGuessed";

int LoopLevel() { return QThread::currentThread()->loopLevel(); }

void NoteShown(QWidget& AWindow) {
  static qulonglong order = 0;
  AWindow.setProperty(kShownAtLoopLevel, LoopLevel());
  AWindow.setProperty(kShownOrder, ++order);
}

// The window a modal window was opened for, besides its parent: a child of the window, so that it goes with it.
class TBelongsTo final : public QObject {
public:
  TBelongsTo(QWidget* AWindow, QWidget* AOwner) : QObject(AWindow), Owner(AOwner) {
    setObjectName(QStringLiteral("qvxBelongsTo"));
  }
  QPointer<QWidget> Owner;
};

QWidget* OwnerOf(const QWidget& AWidget) {
  const auto* belongs = AWidget.findChild<TBelongsTo*>(QStringLiteral("qvxBelongsTo"), Qt::FindDirectChildrenOnly);
  return belongs ? belongs->Owner.data() : nullptr;
}

bool Holds(const QWidget& AWindow, const QWidget* AWidget, int ADepth) {
  // An owner's owner is followed a few times: a dialog opened from a dialog of a view belongs to the view.
  for (; AWidget && ADepth < 16; AWidget = AWidget->parentWidget()) {
    if (AWidget == &AWindow) return true;
    if (const QWidget* owner = OwnerOf(*AWidget); owner && Holds(AWindow, owner, ADepth + 1)) return true;
  }
  return false;
}

// The lowest level a modal loop (a dialog's, a popup's) still running was started from; -1 when none runs.
int LowestRunningLoopLevel() {
  const int running = LoopLevel();
  int lowest = -1;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    const QVariant level = widget->property(kShownAtLoopLevel);
    if (!level.isValid() || level.toInt() >= running) continue;
    if (lowest < 0 || level.toInt() < lowest) lowest = level.toInt();
  }
  return lowest;
}

// The objects whose deletion waits for modal loops.
std::vector<QPointer<QObject>>& Waiting() {
  static std::vector<QPointer<QObject>> waiting;
  return waiting;
}

void NoteWaiting(QObject* AObject) {
  std::vector<QPointer<QObject>>& waiting = Waiting();
  std::erase_if(waiting, [](const QPointer<QObject>& A) { return A.isNull(); });
  if (std::find(waiting.begin(), waiting.end(), AObject) == waiting.end()) waiting.emplace_back(AObject);
}

// AFirst: on the way in, from a handler of the object's own events, where it is freed only once that event is
// done; later (from a timer) it is freed at once: an object whose deletion was held back is not asked for it
// again.
void DeleteOnceReturned(QPointer<QObject> AObject, TModalLoopMark AMark, bool AFirst) {
  if (!AObject) return;
  NoteWaiting(AObject);
  if (auto* window = qobject_cast<QWidget*>(AObject.data())) CloseModalDialogsOf(*window);
  if (AMark.Returned()) {
    if (AFirst) AObject->deleteLater();
    else delete AObject.data();
    return;
  }
  // A loop that ran when it was closed is still on its way out (or a box above it waits for an answer).
  QTimer::singleShot(20, [AObject, AMark] { DeleteOnceReturned(AObject, AMark, false); });
}

}  // namespace modal_dialogs

using namespace modal_dialogs;

TModalDialogsAbove::TModalDialogsAbove(QObject* AParent) : QObject(AParent) {
  if (qApp) qApp->installEventFilter(this);
}

TModalDialogsAbove::~TModalDialogsAbove() {
  if (qApp) qApp->removeEventFilter(this);
}

bool TModalDialogsAbove::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // A window freed later (a tool window that frees itself when closed, a view asked to go) while a modal loop
  // runs waits until that loop has returned, as DeleteAfterModalLoops does: the loop's caller may still use it.
  if (AEvent->type() == QEvent::DeferredDelete && AWatched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(AWatched);
    if (!widget->isWindow() && !qobject_cast<QMdiSubWindow*>(widget)) return false;
    const TModalLoopMark mark;
    if (mark.Returned()) return false;
    DeleteOnceReturned(widget, mark, false);
    return true;
  }
  // The show event comes before the window is mapped: its layer is set while the window manager has not yet
  // placed it.
  if (AEvent->type() != QEvent::Show || !AWatched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(AWatched);
  if (IsPopup(*widget)) {
    NoteShown(*widget);
    // A popup menu made without a parent (a view's, kept for its entries) belongs, as a dialog without one does,
    // to the window worked in when it opens, unless its maker said whose it is.
    // (A popup shown again is guessed again, as it may open for another window.)
    if (!widget->parentWidget() && (!OwnerOf(*widget) || widget->property(kOwnerGuessed).toBool())) {
      SetBelongsTo(*widget, WindowWorkedIn());
      widget->setProperty(kOwnerGuessed, true);
    }
    return false;
  }
  if (!IsModalWindow(*widget)) return false;
  NoteShown(*widget);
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

void SetBelongsTo(QWidget& AWindow, QWidget* ABelongsTo) {
  AWindow.setProperty(kOwnerGuessed, QVariant());
  if (auto* belongs = AWindow.findChild<TBelongsTo*>(QStringLiteral("qvxBelongsTo"), Qt::FindDirectChildrenOnly)) {
    belongs->Owner = ABelongsTo;
    return;
  }
  if (ABelongsTo) new TBelongsTo(&AWindow, ABelongsTo);
}

QWidget* WindowWorkedIn() {
  QWidget* window = QApplication::activeWindow();
  if (!window)
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible() && qobject_cast<QMainWindow*>(widget)) window = widget;
  if (!window) return nullptr;
  if (auto* main = qobject_cast<QMainWindow*>(window))
    if (auto* area = main->findChild<QMdiArea*>(); area && area->currentSubWindow()) return area->currentSubWindow();
  return window;
}

int ExecModal(QDialog& ADialog, QWidget* ABelongsTo) {
  if (!ABelongsTo && !ADialog.parentWidget()) ABelongsTo = WindowWorkedIn();
  if (ABelongsTo && ABelongsTo != &ADialog) SetBelongsTo(ADialog, ABelongsTo);
  // Noted here too (the filter notes it when it is shown): also where no main form watches the windows.
  NoteShown(ADialog);
  QPointer<QDialog> dialog = &ADialog;
  const int result = ADialog.exec();
  // Its loop is over: it no longer holds anything back.
  if (dialog) dialog->setProperty(kShownAtLoopLevel, QVariant());
  return result;
}

bool BelongsTo(const QWidget& AModal, const QWidget& AWindow) { return Holds(AWindow, &AModal, 0); }

void ModalMessage(TModalMessageKind AKind, QWidget* AParent, const QString& ATitle, const QString& AText) {
  const QMessageBox::Icon icon = AKind == TModalMessageKind::Critical  ? QMessageBox::Critical
                                 : AKind == TModalMessageKind::Warning ? QMessageBox::Warning
                                                                       : QMessageBox::Information;
  QMessageBox box(icon, ATitle, AText, QMessageBox::Ok, AParent);
  ExecModal(box);
}

namespace modal_dialogs {

QString ChosenFile(QWidget* AParent, const QString& ACaption, const QString& ADirectory, const QString& AFilter,
                   QFileDialog::AcceptMode AMode) {
  QFileDialog dialog(AParent, ACaption, ADirectory, AFilter);
  dialog.setAcceptMode(AMode);
  dialog.setFileMode(AMode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (ExecModal(dialog) != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

}  // namespace modal_dialogs

QString ModalOpenFileName(QWidget* AParent, const QString& ACaption, const QString& ADirectory,
                          const QString& AFilter) {
  return modal_dialogs::ChosenFile(AParent, ACaption, ADirectory, AFilter, QFileDialog::AcceptOpen);
}

QString ModalSaveFileName(QWidget* AParent, const QString& ACaption, const QString& ADirectory,
                          const QString& AFilter) {
  return modal_dialogs::ChosenFile(AParent, ACaption, ADirectory, AFilter, QFileDialog::AcceptSave);
}

QString ModalItem(QWidget* AParent, const QString& ATitle, const QString& ALabel, const QStringList& AItems,
                  int ACurrent, bool* AOk) {
  QInputDialog dialog(AParent);
  dialog.setWindowTitle(ATitle);
  dialog.setLabelText(ALabel);
  dialog.setComboBoxItems(AItems);
  dialog.setComboBoxEditable(false);
  if (ACurrent >= 0 && ACurrent < AItems.size()) dialog.setTextValue(AItems.at(ACurrent));
  const bool ok = ExecModal(dialog) == QDialog::Accepted;
  if (AOk) *AOk = ok;
  return ok ? dialog.textValue() : QString();
}

QString ModalText(QWidget* AParent, const QString& ATitle, const QString& ALabel, const QString& AText, bool* AOk) {
  QInputDialog dialog(AParent);
  dialog.setWindowTitle(ATitle);
  dialog.setLabelText(ALabel);
  dialog.setTextValue(AText);
  const bool ok = ExecModal(dialog) == QDialog::Accepted;
  if (AOk) *AOk = ok;
  return ok ? dialog.textValue() : QString();
}

QColor ModalColor(const QColor& AInitial, QWidget* AParent, const QString& ATitle) {
  QColorDialog dialog(AInitial, AParent);
  dialog.setWindowTitle(ATitle);
  return ExecModal(dialog) == QDialog::Accepted ? dialog.selectedColor() : QColor();
}

namespace modal_dialogs {

// Closes the shown modal windows that AOf picks, the last shown first; false when one is still shown.
bool CloseShown(const std::function<bool(const QWidget&)>& AOf) {
  std::vector<QPointer<QWidget>> shown;
  // Popup menus too: one may run a loop of its own (a table's), and any stands over its window.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && (IsModalWindow(*widget) || IsPopup(*widget)) && AOf(*widget)) shown.emplace_back(widget);
  // The last shown first: a box above a dialog goes before the dialog.
  std::sort(shown.begin(), shown.end(), [](const QPointer<QWidget>& A, const QPointer<QWidget>& B) {
    return A->property(kShownOrder).toULongLong() > B->property(kShownOrder).toULongLong();
  });
  for (const QPointer<QWidget>& widget : shown) {
    if (!widget || !widget->isVisible()) continue;
    if (auto* dialog = qobject_cast<QDialog*>(widget.data())) dialog->reject();
    else widget->close();
  }
  return std::none_of(shown.begin(), shown.end(), [](const QPointer<QWidget>& A) { return A && A->isVisible(); });
}

}  // namespace modal_dialogs

bool CloseModalDialogsOf(const QWidget& AWindow) {
  return CloseShown([&AWindow](const QWidget& AModal) { return BelongsTo(AModal, AWindow); });
}

bool CloseEveryModalDialog() {
  return CloseShown([](const QWidget&) { return true; });
}

TModalLoopMark::TModalLoopMark() : FFloor(LowestRunningLoopLevel()) {}

bool TModalLoopMark::Returned() const { return FFloor < 0 || LoopLevel() <= FFloor; }

void DeleteWaitingNow() {
  std::vector<QPointer<QObject>> waiting = std::move(Waiting());
  Waiting().clear();
  for (const QPointer<QObject>& object : waiting) delete object.data();
}

bool DeletionsWaiting() {
  std::vector<QPointer<QObject>>& waiting = Waiting();
  std::erase_if(waiting, [](const QPointer<QObject>& A) { return A.isNull(); });
  return !waiting.empty();
}

void DeleteAfterModalLoops(QObject* AObject, bool AAtOnceWhenFree) {
  if (!AObject) return;
  if (auto* window = qobject_cast<QWidget*>(AObject)) CloseModalDialogsOf(*window);
  const TModalLoopMark mark;
  if (AAtOnceWhenFree && mark.Returned()) {
    delete AObject;
    return;
  }
  DeleteOnceReturned(AObject, mark, true);
}

}  // namespace qvx
