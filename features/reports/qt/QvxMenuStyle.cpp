/*
 * Draws the menu items that ask for formatted text and leaves every other control to the base
 * style. drawControl asks FormattedAction whether the painted item belongs to such an action; if
 * so, the base style paints the item without its text, and caption and shortcut are then drawn
 * over it through a canvas on the same painter. Both strings pass through FormattedMenuCaption,
 * which follows the style's mnemonic setting. initializeReportsQt puts the style on the
 * application and needs the application object to exist.
 */
#include "features/reports/qt/QvxMenuStyle.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/qt/QtPainterCanvas.h"

namespace qvx {

namespace qvx_menu_style {

// The room of the base styles' frame and margins around the text of an item, in pixels.
constexpr int kTextMargin = 6;
// The narrowest check and icon column of the base styles.
constexpr int kMinimumCheckColumn = 20;
// The room of the sub-menu arrow.
constexpr int kArrowRoom = 12;

// Red goes in the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
TColor ToColor(const QColor& AColor) {
  return static_cast<TColor>(AColor.red() | (AColor.green() << 8) | (AColor.blue() << 16));
}

}  // namespace qvx_menu_style

using namespace qvx_menu_style;

std::string FormattedMenuCaption(std::string_view ACaption, bool AShowMnemonics) {
  if (AShowMnemonics) return std::string(ACaption);
  std::string text;
  text.reserve(ACaption.size());
  // A doubled "&&" loses both characters too: "Cut && &Paste" becomes "Cut  Paste" with two
  // spaces.
  for (const char c : ACaption)
    if (c != '&') text += c;
  return text;
}

TQvxMenuStyle::TQvxMenuStyle(QStyle* ABase) : QProxyStyle(ABase) {}

const QAction* TQvxMenuStyle::FormattedAction(const QStyleOption* AOption, const QWidget* AWidget) {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(AOption);
  const auto* menu = qobject_cast<const QMenu*>(AWidget);
  if (!item || !menu || item->menuItemType == QStyleOptionMenuItem::Separator) return nullptr;
  // The style option carries no action, so it is found by position: the action under the centre of
  // the item's rectangle.
  const QAction* action = menu->actionAt(item->rect.center());
  if (!action || !action->property(kFormattedTextProperty).toBool()) return nullptr;
  return action;
}

void TQvxMenuStyle::drawControl(ControlElement AElement, const QStyleOption* AOption, QPainter* APainter,
                                const QWidget* AWidget) const {
  const QAction* action = AElement == CE_MenuItem ? FormattedAction(AOption, AWidget) : nullptr;
  if (!action) {
    QProxyStyle::drawControl(AElement, AOption, APainter, AWidget);
    return;
  }
  const auto& item = *qstyleoption_cast<const QStyleOptionMenuItem*>(AOption);
  // The base style draws the item without its texts.
  QStyleOptionMenuItem bare(item);
  // The text also holds the shortcut after a tab, so clearing it keeps the base style from drawing
  // either one beneath the formatted text.
  bare.text.clear();
  QProxyStyle::drawControl(AElement, &bare, APainter, AWidget);

  const int tab = item.text.indexOf(QLatin1Char('\t'));
  // The caption with its markup where the action keeps one (its text is the readable form).
  const QVariant markup = action->property(kMarkupCaptionProperty);
  const std::string caption = (markup.isValid() ? markup.toString()
                               : tab < 0        ? item.text
                                                : item.text.left(tab))
                                  .toStdString();
  const std::string shortcut = tab < 0 ? std::string() : item.text.mid(tab + 1).toStdString();
  const bool showMnemonics = proxy()->styleHint(SH_UnderlineShortcut, &item, AWidget) != 0;
  const bool enabled = item.state & State_Enabled;
  const bool selected = enabled && (item.state & State_Selected);
  const QColor color = !enabled   ? item.palette.color(QPalette::Disabled, QPalette::Text)
                       : selected ? item.palette.color(QPalette::HighlightedText)
                                  : item.palette.color(QPalette::Text);

  TQtPainterCanvas canvas(*APainter);
  // QFontInfo gives the resolved pixel size; QFont's own is -1 for a font set in points.
  canvas.SetFontHeight(QFontInfo(item.font).pixelSize());
  canvas.SetFontColor(ToColor(color));
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  const QRect r = item.rect;
  const int middle = r.top() + r.height() / 2;
  // With icons 16 wide the minimum of 20 wins, and the text starts 26 pixels from the item's left
  // edge.
  const int left = r.left() + std::max(item.maxIconWidth, kMinimumCheckColumn) + kTextMargin;
  const int right = r.right() - kTextMargin - (item.menuItemType == QStyleOptionMenuItem::SubMenu ? kArrowRoom : 0);
  DrawFormattedText(canvas, left, middle, 0, FormattedMenuCaption(caption, showMnemonics), TPosition::pCenterY);
  if (!shortcut.empty())
    DrawFormattedText(canvas, right, middle, 0, FormattedMenuCaption(shortcut, showMnemonics),
                      TPosition::pRightCenterY);
}

void initializeReportsQt() {
  auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!application || dynamic_cast<TQvxMenuStyle*>(QApplication::style())) return;
  // The base is a fresh style made by name, because setStyle deletes the application's previous
  // style.
  QApplication::setStyle(new TQvxMenuStyle(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace qvx
