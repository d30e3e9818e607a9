// The menus' style of formatted report entries: captions with '&' shown or
// dropped, sizes of the raw caption, what the base style still draws
// (separators, check marks, empty captions, bar items), a subscript drawn
// below the baseline, and the picture of a report menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>

#include "features/reports/qt/QvxMenuStyle.h"

namespace qvx::test {
namespace qvx_menu_style_test {

// Fusion with the mnemonics shown or hidden as a test says.
class TMnemonicStyle final : public QProxyStyle {
public:
  explicit TMnemonicStyle(bool AShow) : QProxyStyle(QStyleFactory::create("Fusion")), FShow(AShow) {}
  int styleHint(StyleHint AHint, const QStyleOption* AOption, const QWidget* AWidget,
                QStyleHintReturn* AReturn) const override {
    if (AHint == SH_UnderlineShortcut) return FShow ? 1 : 0;
    return QProxyStyle::styleHint(AHint, AOption, AWidget, AReturn);
  }

private:
  bool FShow;
};

QAction* AddItem(QMenu& AMenu, const QString& ACaption, bool AFormatted) {
  QAction* action = AMenu.addAction(ACaption);
  action->setProperty(TQvxMenuStyle::kFormattedTextProperty, AFormatted);
  return action;
}

QImage Render(QWidget& AWidget) {
  AWidget.ensurePolished();
  AWidget.adjustSize();
  return AWidget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The rows of the rectangle holding a pixel other than its ground: first and last (-1, -1 for none).
std::pair<int, int> InkRows(const QImage& AImage, const QRect& ARect) {
  // Inside the frame the menu draws along its sides.
  const QRgb ground = AImage.pixel(ARect.right() - 4, ARect.top() + 1);
  int first = -1, last = -1;
  for (int y = ARect.top(); y <= ARect.bottom(); ++y)
    for (int x = ARect.left() + 2; x <= ARect.right() - 4; ++x)
      if (AImage.pixel(x, y) != ground) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

TEST(QvxMenuStyle, FormattedCaptionsShowOrDropTheAmpersand) {
  struct TCase {
    const char* Caption;
    bool Show;
    const char* Drawn;
  };
  for (const TCase& c : {TCase{"&File", true, "&File"}, TCase{"&File", false, "File"}, TCase{"a&&b", false, "ab"},
                         TCase{"&", true, "&"}, TCase{"", false, ""}})
    EXPECT_EQ(FormattedMenuCaption(c.Caption, c.Show), c.Drawn) << c.Caption;
}

TEST(QvxMenuStyle, TheBaseStyleSizesTheItemsAndDrawsAllButTheirTexts) {
  TQvxMenuStyle style(QStyleFactory::create("Fusion"));
  std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  // The same items, formatted under the menu style and plain under Fusion.
  QMenu formatted, plain;
  formatted.setStyle(&style);
  plain.setStyle(fusion.get());
  for (QMenu* menu : {&formatted, &plain}) {
    const bool on = menu == &formatted;
    AddItem(*menu, "σ'_xx#", on);
    menu->addSeparator()->setProperty(TQvxMenuStyle::kFormattedTextProperty, on);
    AddItem(*menu, "", on);
    QAction* checked = AddItem(*menu, "Checked", on);
    checked->setCheckable(true);
    checked->setChecked(true);
    AddItem(*menu, "With shortcut", on)->setShortcut(QKeySequence("Ctrl+3"));
  }
  const QImage a = Render(formatted), b = Render(plain);
  ASSERT_EQ(a.size(), b.size());
  const QList<QAction*> items = formatted.actions(), others = plain.actions();
  for (int i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    const QRect rect = formatted.actionGeometry(items[i]);
    EXPECT_EQ(rect, plain.actionGeometry(others[i]));  // the raw caption's size
    // The check column is the base style's.
    const QRect column(rect.left(), rect.top(), 18, rect.height());
    EXPECT_EQ(a.copy(column), b.copy(column));
  }
  // Separators and empty captions: the base style's alone.
  for (int i : {1, 2}) EXPECT_EQ(a.copy(formatted.actionGeometry(items[i])), b.copy(plain.actionGeometry(others[i])));
  // The formatted caption is not Qt's text of it.
  EXPECT_NE(a.copy(formatted.actionGeometry(items[0])), b.copy(plain.actionGeometry(others[0])));
}

TEST(QvxMenuStyle, ASubscriptRunsBelowThePlainBaseline) {
  TQvxMenuStyle style(QStyleFactory::create("Fusion"));
  QMenu menu;
  menu.setStyle(&style);
  // Between two others, away from the menu's frame.
  AddItem(menu, "first", true);
  QAction* lowered = AddItem(menu, "x_2#", true);
  QAction* level = AddItem(menu, "x2", true);
  AddItem(menu, "last", true);
  const QImage image = Render(menu);
  const auto [loweredTop, loweredBottom] = InkRows(image, menu.actionGeometry(lowered));
  const auto [levelTop, levelBottom] = InkRows(image, menu.actionGeometry(level));
  ASSERT_GE(loweredTop, 0);
  ASSERT_GE(levelTop, 0);
  const int offset = menu.actionGeometry(level).top() - menu.actionGeometry(lowered).top();
  EXPECT_GT(loweredBottom + offset, levelBottom);
}

TEST(QvxMenuStyle, AnAmpersandIsDrawnWhileMnemonicsShowAndDroppedOtherwise) {
  for (const bool show : {true, false}) {
    TQvxMenuStyle style(new TMnemonicStyle(show));
    QMenu menu;
    menu.setStyle(&style);
    QAction* marked = AddItem(menu, "&Aa", true);
    QAction* bare = AddItem(menu, "Aa", true);
    const QImage image = Render(menu);
    // Inside the frame the menu draws along its sides.
    const QRect a = menu.actionGeometry(marked).adjusted(2, 2, -4, -2);
    const QRect b = menu.actionGeometry(bare).adjusted(2, 2, -4, -2);
    EXPECT_EQ(image.copy(a) == image.copy(b), !show) << show;
  }
}

TEST(QvxMenuStyle, BarItemsStayPlain) {
  TQvxMenuStyle style(QStyleFactory::create("Fusion"));
  std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  QMenuBar ours, theirs;
  ours.setStyle(&style);
  theirs.setStyle(fusion.get());
  for (QMenuBar* bar : {&ours, &theirs})
    bar->addAction("σ_x#")->setProperty(TQvxMenuStyle::kFormattedTextProperty, true);
  EXPECT_EQ(Render(ours), Render(theirs));
}

TEST(QvxMenuStyle, TheApplicationTakesTheStyleOnce) {
  initializeReportsQt();
  auto* style = dynamic_cast<TQvxMenuStyle*>(QApplication::style());
  ASSERT_NE(style, nullptr);
  initializeReportsQt();
  EXPECT_EQ(QApplication::style(), style);
}

// A report menu as the user sees it, shown on the screen and grabbed (QVX_MENU_PICTURE names a PNG to keep).
TEST(QvxMenuStyleEndToEnd, AReportMenuShowsItsFormattedCaptions) {
  initializeReportsQt();
  QMenu menu;
  const char* captions[] = {
      "Total displacements |u|", "σ'_xx#", "Effective principal stresses σ'_1#", "u_x#", "γ_s#", "Δu^2#"};
  for (const char* caption : captions) AddItem(menu, QString::fromUtf8(caption), true);
  menu.addSeparator();
  QAction* checked = AddItem(menu, "Plastic &points", true);
  checked->setCheckable(true);
  checked->setChecked(true);
  AddItem(menu, "Table of stresses", true)->setShortcut(QKeySequence("Ctrl+5"));
  menu.addMenu("Deformations")->addAction("|u|");
  menu.popup({40, 40});
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  QTest::qWait(50);
  const QImage picture = menu.grab().toImage();
  if (const char* file = std::getenv("QVX_MENU_PICTURE")) picture.save(file);
  // Every formatted item shows ink.
  for (QAction* action : menu.actions()) {
    if (action->isSeparator()) continue;
    EXPECT_GE(InkRows(picture, menu.actionGeometry(action)).first, 0) << action->text().toStdString();
  }
  menu.close();
}

}  // namespace qvx_menu_style_test
}  // namespace qvx::test
