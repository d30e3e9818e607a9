// The style of the program's menus: items whose action carries the property
// "qvxDrawFormattedText" (the report entries) show their caption and shortcut
// as formatted text, with sub- and superscripts and Greek letters; the base
// style draws everything else of them (background, check mark, icon column,
// separator, sub-menu arrow) and sizes them for the action's text. Items of
// menu bars stay plain. A '&' of a formatted caption is drawn as a character
// while the style shows mnemonics and dropped while it hides them.
//
// An item given its caption by SetMenuItemCaption (visualization/core/qt/
// MenuItemCaption.h) shows the readable form as its text and is drawn from
// the caption with markup it keeps.
//
//   initializeReportsQt();   // once the application exists
//   SetMenuItemCaption(*action, "σ'_1#");   // text "σ'₁", drawn with its subscript
#pragma once

#include <QProxyStyle>

#include <string>
#include <string_view>

#include "visualization/core/qt/MenuItemCaption.h"

class QAction;
class QMenu;

namespace qvx {

class TQvxMenuStyle : public QProxyStyle {
public:
  static constexpr const char* kFormattedTextProperty = kMenuFormattedTextProperty;
  static constexpr const char* kMarkupCaptionProperty = kMenuMarkupCaptionProperty;

  // Over ABase (taken), or the application's style when null.
  explicit TQvxMenuStyle(QStyle* ABase = nullptr);

  void drawControl(ControlElement AElement, const QStyleOption* AOption, QPainter* APainter,
                   const QWidget* AWidget = nullptr) const override;

  // The action of the menu item an option paints, when it asks for formatted text.
  static const QAction* FormattedAction(const QStyleOption* AOption, const QWidget* AWidget);
};

// The caption as the formatted item draws it: with mnemonics shown every '&'
// stays as a character, hidden every '&' goes.
std::string FormattedMenuCaption(std::string_view ACaption, bool AShowMnemonics);

// Sets the menu style on the application (once; nothing without an application).
void initializeReportsQt();

}  // namespace qvx
