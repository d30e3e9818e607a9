// Which of the program's items answer a key now, as Qt's shortcut map decides it: an item answers its key while
// it is enabled and the key's context holds (the item's window is the active one, a view's item only while the
// focus is in its view window, an item of a menu through the widget that menu hangs in, a widget's own item while
// that widget has the focus). Qt runs none of two items that answer one key ("Ambiguous shortcut overload"), so
// every key must have one owner at a time, whichever part of the window has the focus (the menu bar too, which
// has it while it is worked with the keyboard).
#pragma once

#include <QKeySequence>
#include <QList>

#include <map>
#include <vector>

class QAction;
class QWidget;

namespace qvx {

// The items that answer AKeys with the focus at AFocus in the active window AActiveWindow.
std::vector<QAction*> ItemsAnsweringKeys(const QKeySequence& AKeys, QWidget* AActiveWindow, QWidget* AFocus);

// Each key sequence that more than one item of the application answers with the focus at AFocus, with those
// items.
std::map<QKeySequence, std::vector<QAction*>> KeysAnsweredTwice(QWidget* AActiveWindow, QWidget* AFocus);

}  // namespace qvx
