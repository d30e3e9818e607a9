// The program's modal dialogs, and what may be closed and freed while they run.
//
// A modal dialog runs an event loop of its own, most often from a function of the window that asked for it,
// which holds the dialog (and what the dialog shows) on its stack and goes on using them once the dialog has
// returned. A menu reached while the dialog is shown (through the accessibility bridge, a remote script or a
// posted close) may close that window, its project or the main window inside that loop. So:
//   - every dialog runs through ExecModal, which notes the window it belongs to: the window it was opened for
//     (a view, a table, a tool window, the main window), besides the window its parent is in;
//   - whatever closes a window first closes the modal dialogs that belong to it (CloseModalDialogsOf), as their
//     Escape key would; when one will not close (a box that must be answered, work that must end first) the
//     close is refused;
//   - a window, a project or anything else closed meanwhile is freed only once every modal loop that ran when it
//     was closed has returned (DeleteAfterModalLoops, TModalLoopMark): the callers below those loops still find
//     it, though it is closed.
// Dialogs of other windows stay open.
//
// TModalDialogsAbove, made once by the main form, also keeps a modal dialog above the program's windows that
// ask to stay on top (a tool window of a view, the project manager), which the user could not reach otherwise.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QColor;
class QDialog;
class QWidget;

namespace qvx {

class TModalDialogsAbove : public QObject {
public:
  // Watches every window of the application for as long as it lives.
  explicit TModalDialogsAbove(QObject* AParent);
  ~TModalDialogsAbove() override;

protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};

// Runs ADialog in an event loop of its own and returns its result, as QDialog::exec does. The dialog belongs to
// ABelongsTo (when given) and to every window its parent is in; a dialog without a parent and without
// ABelongsTo belongs to the window worked in when it was opened.
int ExecModal(QDialog& ADialog, QWidget* ABelongsTo = nullptr);

// Qt's ready-made dialogs, each run through ExecModal (their static forms run loops of their own, which no close
// of the window they belong to would reach): the program asks for them here alone.
enum class TModalMessageKind { Information, Warning, Critical };
void ModalMessage(TModalMessageKind AKind, QWidget* AParent, const QString& ATitle, const QString& AText);
// The file chosen, empty when none was.
QString ModalOpenFileName(QWidget* AParent, const QString& ACaption, const QString& ADirectory, const QString& AFilter);
QString ModalSaveFileName(QWidget* AParent, const QString& ACaption, const QString& ADirectory, const QString& AFilter);
// The entry of AItems chosen (the one at ACurrent offered); AOk false when the dialog was cancelled.
QString ModalItem(QWidget* AParent, const QString& ATitle, const QString& ALabel, const QStringList& AItems,
                  int ACurrent, bool* AOk);
// The text typed (AText offered); AOk false when the dialog was cancelled.
QString ModalText(QWidget* AParent, const QString& ATitle, const QString& ALabel, const QString& AText, bool* AOk);
// The colour chosen, invalid when the dialog was cancelled.
QColor ModalColor(const QColor& AInitial, QWidget* AParent, const QString& ATitle);

// The window the user works in: the active view window of the active main window, else the active window (null
// when none is).
QWidget* WindowWorkedIn();

// Notes that AWindow (a modal window that runs its own loop, or one shown modally without one) belongs to
// ABelongsTo as well: ExecModal does so for its dialog.
void SetBelongsTo(QWidget& AWindow, QWidget* ABelongsTo);

// Whether the shown modal window AModal belongs to AWindow: it is AWindow, lies inside it, or was opened for it
// or for a window inside it (or for a window that belongs to it in turn).
bool BelongsTo(const QWidget& AModal, const QWidget& AWindow);

// Closes the shown modal windows that belong to AWindow (and its popup menus, which may run loops of their own),
// the last shown first, as their Escape key would. False
// when one of them is still shown (it would not close): whatever asked for the close must then refuse it.
bool CloseModalDialogsOf(const QWidget& AWindow);
// Closes every shown modal window and popup menu, as the program's end does; false when one would not close.
bool CloseEveryModalDialog();

// The modal loops that run at the moment it is made: Returned() once each of them has returned and the event
// loop runs below them again. A mark made while no modal loop runs has returned at once.
class TModalLoopMark {
public:
  TModalLoopMark();
  bool Returned() const;

private:
  // The event-loop level the first of those loops was started from (-1: none ran).
  int FFloor = -1;
};

// Frees AObject (with everything in it) once every modal loop running now has returned; a window among them
// closes its modal dialogs first. At once when no modal loop runs and AAtOnceWhenFree, else by the event loop.
void DeleteAfterModalLoops(QObject* AObject, bool AAtOnceWhenFree = false);

// Whether an object's deletion still waits for modal loops (what it refers to must wait for it).
bool DeletionsWaiting();
// Frees at once every object whose deletion waits for modal loops: what they refer to goes now (the main window
// at its end).
void DeleteWaitingNow();

}  // namespace qvx
