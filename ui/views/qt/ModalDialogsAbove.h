// A modal dialog stands above the program's other windows: a window that asks the window manager to keep it on
// top (a tool window of a view, the project manager) would otherwise stay over a modal dialog opened later, which
// the user then cannot reach while that window cannot be closed. The filter watches the application's windows
// as they are shown and lifts a modal one into the same layer, where the window shown last stands highest.
#pragma once

#include <QObject>

namespace qvx {

class TModalDialogsAbove : public QObject {
public:
  // Watches every window of the application for as long as it lives.
  explicit TModalDialogsAbove(QObject* AParent);
  ~TModalDialogsAbove() override;

protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};

}  // namespace qvx
