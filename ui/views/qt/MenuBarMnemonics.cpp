/*
 * Lets a mnemonic shared by several menus of the bar step through them, one per key press, by
 * handling the bar's ambiguous shortcut events.
 */
#include "ui/views/qt/MenuBarMnemonics.h"

#include <QAction>
#include <QKeySequence>
#include <QMenuBar>
#include <QShortcutEvent>

#include <vector>

namespace qvx {

namespace menu_bar_mnemonics {

class TMnemonicFilter : public QObject {
public:
  explicit TMnemonicFilter(QMenuBar& ABar) : QObject(&ABar), FBar(ABar) {}

  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AWatched != &FBar || AEvent->type() != QEvent::Shortcut) return false;
    const auto* shortcut = static_cast<QShortcutEvent*>(AEvent);
    if (!shortcut->isAmbiguous()) return false;
    std::vector<QAction*> shown;
    for (QAction* action : FBar.actions())
      if (action->isVisible() && action->isEnabled() && action->menu() &&
          QKeySequence::mnemonic(action->text()) == shortcut->key())
        shown.push_back(action);
    if (shown.empty()) return true;
    // The counter carries over between presses and keys, so it is wrapped to the current matches:
    // with two menus, 0 picks the first, 1 the second, and 2 the first again.
    FNext = FNext % shown.size();
    FBar.setActiveAction(shown[FNext++]);
    return true;
  }

private:
  QMenuBar& FBar;
  std::size_t FNext = 0;
};

}  // namespace menu_bar_mnemonics

void InstallMenuBarMnemonics(QMenuBar& ABar) { ABar.installEventFilter(new menu_bar_mnemonics::TMnemonicFilter(ABar)); }

}  // namespace qvx
