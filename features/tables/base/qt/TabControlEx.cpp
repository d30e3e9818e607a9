/*
 * Paints tab labels as formatted text and follows the tab under the mouse. TTabControlEx passes
 * its mouse events to the helper, which records the hot tab and asks for repaints; the control's
 * own proxy style then draws each label, with ThemedOwnerDraw deciding between formatted and
 * ordinary drawing.
 */
#include "features/tables/base/qt/TabControlEx.h"

#include <algorithm>

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionTab>

#include "features/tables/base/qt/QtTableTexts.h"

namespace qvx {

namespace {

// Paints the labels of an owner-drawn tab control as formatted text; all else as the desktop style.
class TTabControlStyle : public QProxyStyle {
public:
  TTabControlStyle() : QProxyStyle() {}

  void drawControl(ControlElement AElement, const QStyleOption* AOption, QPainter* APainter,
                   const QWidget* AWidget) const override {
    // Null for other widgets, which then get the ordinary drawing. The const is cast away only to
    // count the painted label.
    auto* control = const_cast<TTabControlEx*>(dynamic_cast<const TTabControlEx*>(AWidget));
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(AOption);
    if (AElement == CE_TabBarTabLabel && control && tab && control->OwnerDrawHelper().ThemedOwnerDraw()) {
      const QRect rect = subElementRect(SE_TabBarTabText, tab, AWidget);
      const QColor color = tab->palette.color(QPalette::WindowText);
      // Packs the colour with red in the lowest byte: red 255, green 128, blue 0 gives 255 + 128 *
      // 256 = 33023.
      const int bgr = color.red() | (color.green() << 8) | (color.blue() << 16);
      DrawFormattedTextCentred(*APainter, rect.isValid() ? rect : tab->rect, tab->text.toStdString(),
                               tab->fontMetrics.height(), bgr);
      control->NoteFormattedLabel();
      return;
    }
    QProxyStyle::drawControl(AElement, AOption, APainter, AWidget);
  }
};

}  // namespace

bool TCustomTabControlHelper::ThemedOwnerDraw() const {
  return FOwner.OwnerDraw() && FOwner.StyleServicesEnabled() && FOwner.shape() == QTabBar::RoundedNorth;
}

void TCustomTabControlHelper::UpdateHotTabIndex(const QPoint& APoint) {
  const int index = FOwner.tabAt(APoint);
  if (index == FHotTabIndex) return;
  // The old area must be invalidated before it is overwritten. With no tab under the point the new
  // area is empty, and Invalidate ignores it.
  Invalidate(FHotTabRect);
  FHotTabIndex = index;
  FHotTabRect = index >= 0 ? FOwner.tabRect(index) : QRect();
  Invalidate(FHotTabRect);
}

void TCustomTabControlHelper::Invalidate(const QRect& ARect) {
  if (!FOwner.OwnerDraw() || ARect.isEmpty()) return;
  // With styled drawing the current tab is left alone, and so is not counted either.
  if (FOwner.StyleServicesEnabled() && ARect == FOwner.tabRect(FOwner.currentIndex())) return;
  FOwner.update(ARect);
  ++FInvalidations;
}

void TCustomTabControlHelper::MouseMoved(const QPoint& APoint) {
  // While the mouse stays within the hot tab's area, no lookup is needed.
  if (FHotTabIndex < 0 || !FHotTabRect.contains(APoint)) UpdateHotTabIndex(APoint);
}

void TCustomTabControlHelper::MouseLeft() {
  // A point outside the bar hits no tab, so the hot index returns to -1.
  if (FHotTabIndex >= 0) UpdateHotTabIndex(QPoint(-1, -1));
}

TTabControlEx::TTabControlEx(QWidget* AParent)
    : QTabBar(AParent), FHelper(std::make_unique<TCustomTabControlHelper>(*this)) {
  auto* style = new TTabControlStyle();
  // setStyle does not take ownership, so the control becomes the style's parent and frees it.
  style->setParent(this);
  FStyle = style;
  setStyle(FStyle);
  // Without tracking, moves would arrive only while a button is held down.
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
  setDrawBase(true);
  setExpanding(false);
}

TTabControlEx::~TTabControlEx() = default;

void TTabControlEx::SetOwnerDraw(bool AValue) {
  FOwnerDraw = AValue;
  update();
}

void TTabControlEx::SetStyleServicesEnabled(bool AValue) {
  FStyleServicesEnabled = AValue;
  update();
}

bool TTabControlEx::event(QEvent* AEvent) {
  switch (AEvent->type()) {
    case QEvent::Enter: FHelper->MouseEntered(static_cast<QEnterEvent*>(AEvent)->position().toPoint()); break;
    case QEvent::Leave: FHelper->MouseLeft(); break;
    default: break;
  }
  return QTabBar::event(AEvent);
}

QSize TTabControlEx::tabSizeHint(int AIndex) const {
  QSize size = QTabBar::tabSizeHint(AIndex);
  // FTabHeight is only a lower limit: 30 raises a tab of 24 to 30, and 0 leaves the style's
  // height.
  size.setHeight(std::max(size.height(), FTabHeight));
  return size;
}

void TTabControlEx::mouseMoveEvent(QMouseEvent* AEvent) {
  FHelper->MouseMoved(AEvent->position().toPoint());
  QTabBar::mouseMoveEvent(AEvent);
}

}  // namespace qvx
