// Which shown top-level windows have painted since they were shown, from the events an application-wide
// event filter passes on: the window log writes a window's first paint, and the UI script's step on a window
// waits for it.
#pragma once

#include <QEvent>
#include <QWidget>

#include <set>

namespace qvx {

class TPaintedWindows {
public:
  enum class TChange { None, Shown, Hidden, FirstPaint };

  // What AEvent on AObject changes: a window's show or hide (its paint forgotten), or its first paint since
  // then; AWindow is set to the window concerned.
  TChange Note(QObject* AObject, const QEvent* AEvent, QWidget*& AWindow) {
    const QEvent::Type type = AEvent->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Paint) return TChange::None;
    auto* widget = qobject_cast<QWidget*>(AObject);
    if (!widget) return TChange::None;
    AWindow = widget->window();
    if (type != QEvent::Paint) {
      if (widget != AWindow) return TChange::None;
      FPainted.erase(AWindow);
      return type == QEvent::Show ? TChange::Shown : TChange::Hidden;
    }
    return AWindow->isVisible() && FPainted.insert(AWindow).second ? TChange::FirstPaint : TChange::None;
  }
  bool Painted(const QWidget* AWindow) const { return FPainted.count(AWindow) != 0; }

private:
  std::set<const QWidget*> FPainted;  // only compared, never followed
};

}  // namespace qvx
