// A modal dialog stands above the program's other windows: a window that asks the window manager to keep it on
// top (a tool window of a view, the project manager) would otherwise stay over a modal dialog opened later, which
// the user then cannot reach while that window cannot be closed. The filter watches the application's windows
// as they are shown and lifts a modal one into the same layer, where the window shown last stands highest.
// It also notes the event-loop level each modal window was shown at, for DeleteAfterItsDialogs, and holds back
// the deletion a window asked for later (QObject::deleteLater, a window freed on closing) in the same way.
#pragma once

#include <QObject>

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

// Frees a window (with everything in it) once no modal dialog of its own can still be running. A modal dialog
// runs an event loop of its own, often from a function of a widget of the window that holds the dialog on its
// stack; a menu reached while it is shown (through the accessibility bridge, a remote script or a posted close)
// may close the window inside that loop, and freeing the window there frees the dialog under its own loop and
// its caller. So the window's shown modal dialogs are asked to close (as their Escape key would), and the
// window is freed only once the event loop is back at the level its first dialog was shown from; at once when
// no dialog of it was shown from a loop still running (later, by the event loop, unless AAtOnceWhenFree).
void DeleteAfterItsDialogs(QWidget* AWindow, bool AAtOnceWhenFree = false);

}  // namespace qvx
