#include "ui/views/qt/KeyOwners.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <set>

namespace qvx {

namespace key_owners {

// Whether a widget's item of the context answers keys (Qt's own rules for widgets).
bool WidgetContextHolds(Qt::ShortcutContext AContext, const QWidget& AWidget, QWidget* AActiveWindow, QWidget* AFocus) {
  if (!AWidget.isVisible() || !AWidget.isEnabled()) return false;
  if (AContext == Qt::ApplicationShortcut)
    return !QApplication::activeModalWidget() || AWidget.window() == QApplication::activeModalWidget();
  if (AContext == Qt::WidgetShortcut) return &AWidget == AFocus;
  if (AContext == Qt::WidgetWithChildrenShortcut) {
    const QWidget* up = AFocus;
    while (up && up != &AWidget &&
           (up->windowType() == Qt::Widget || up->windowType() == Qt::Popup || up->windowType() == Qt::SubWindow))
      up = up->parentWidget();
    return up == &AWidget;
  }
  // The window's items: of the active window (a floating tool window keeps its owner's working).
  QWidget* active = AActiveWindow;
  const QWidget* window = AWidget.window();
  if (active && active != window && active->windowType() == Qt::Tool && active->parentWidget())
    active = active->parentWidget()->window();
  if (active != window) return false;
  // Inside a view window of an area: only while the focus is in that window.
  const QWidget* sub = &AWidget;
  while (sub && sub->windowType() != Qt::SubWindow && !sub->isWindow()) sub = sub->parentWidget();
  if (sub && sub->windowType() == Qt::SubWindow) {
    const QWidget* focus = AFocus;
    while (focus && focus != sub) focus = focus->parentWidget();
    return focus == sub;
  }
  // Not under a modal window of another.
  QWidget* modal = QApplication::activeModalWidget();
  return !modal || modal == window;
}

bool ItemContextHolds(Qt::ShortcutContext AContext, const QAction& AAction, QWidget* AActiveWindow, QWidget* AFocus,
                      int ADepth) {
  if (ADepth > 16) return false;
  for (QObject* object : AAction.associatedObjects()) {
    if (auto* menu = qobject_cast<QMenu*>(object)) {
      // An item of a menu answers through the item the menu hangs from (a menu bar's, a menu's).
      const QAction* hanging = menu->menuAction();
      if (hanging->isVisible() && hanging->isEnabled() &&
          ItemContextHolds(AContext, *hanging, AActiveWindow, AFocus, ADepth + 1))
        return true;
    } else if (auto* widget = qobject_cast<QWidget*>(object)) {
      if (WidgetContextHolds(AContext, *widget, AActiveWindow, AFocus)) return true;
    }
  }
  return false;
}

std::set<QAction*> AllItems() {
  std::set<QAction*> items;
  for (QWidget* widget : QApplication::allWidgets())
    for (QAction* action : widget->actions()) items.insert(action);
  return items;
}

bool Answers(const QAction& AAction, QWidget* AActiveWindow, QWidget* AFocus) {
  return AAction.isEnabled() && AAction.isVisible() &&
         ItemContextHolds(AAction.shortcutContext(), AAction, AActiveWindow, AFocus, 0);
}

}  // namespace key_owners

using namespace key_owners;

std::vector<QAction*> ItemsAnsweringKeys(const QKeySequence& AKeys, QWidget* AActiveWindow, QWidget* AFocus) {
  std::vector<QAction*> answering;
  if (AKeys.isEmpty()) return answering;
  for (QAction* action : AllItems())
    if (action->shortcuts().contains(AKeys) && Answers(*action, AActiveWindow, AFocus)) answering.push_back(action);
  return answering;
}

std::map<QKeySequence, std::vector<QAction*>> KeysAnsweredTwice(QWidget* AActiveWindow, QWidget* AFocus) {
  std::map<QKeySequence, std::vector<QAction*>> answering;
  for (QAction* action : AllItems()) {
    if (!Answers(*action, AActiveWindow, AFocus)) continue;
    for (const QKeySequence& keys : action->shortcuts())
      if (!keys.isEmpty()) answering[keys].push_back(action);
  }
  std::erase_if(answering, [](const auto& A) { return A.second.size() < 2; });
  return answering;
}

}  // namespace qvx
