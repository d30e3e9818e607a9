/*
 * Lets the user resize a sibling widget by dragging a bar, and collapse or restore it with a click
 * on the drawn grip. A press records the start position, the start size and the largest allowed
 * size. Moves turn the pointer offset into a size for SetSplitSize, which clamps it and passes it
 * to Resize. A release with no drag before it toggles the neighbour if the pointer is on the grip.
 * The neighbour is not stored but found by geometry each time, so the positions of the siblings
 * decide which widget is resized. The draw panel at the end shares none of this state.
 */
#include "ui/views/qt/QvxSplitter.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

#include "ui/views/qt/VistarImageResources.h"
#include "visualization/core/qt/QtPainterCanvas.h"

namespace qvx {

namespace qvx_splitter {

constexpr const char* kClientAlignedProperty = "qvxClientAligned";

QImage RenderGrip(const char* APath) {
  QSvgRenderer renderer(QString::fromLatin1(APath));
  QImage image(4, 115, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // An SVG that does not load leaves the image transparent, but its 4 by 115 pixels still count as
  // the grip in IsOnGrip.
  if (renderer.isValid()) {
    QPainter painter(&image);
    renderer.render(&painter);
  }
  return image;
}

// Whether the rectangle holds the point, right and bottom excluded.
bool Holds(int ALeft, int ATop, int ARight, int ABottom, const QPoint& APoint) {
  return APoint.x() >= ALeft && APoint.x() < ARight && APoint.y() >= ATop && APoint.y() < ABottom;
}

}  // namespace qvx_splitter

using namespace qvx_splitter;

TQvxSplitter::TQvxSplitter(QWidget* AParent, TAlign AAlign) : QWidget(AParent) {
  QvxInitViewImages();
  FGrips[0] = RenderGrip(":/qvx/images/grip-left.svg");
  FGrips[1] = RenderGrip(":/qvx/images/grip-right.svg");
  resize(kDefaultWidth, kDefaultHeight);
  setMouseTracking(true);
  SetAlign(AAlign);
}

void TQvxSplitter::SetAlign(TAlign AValue) {
  FAlign = AValue;
  // Only an arrow or split cursor is replaced, so the pointing hand over the grip or a special
  // cursor survives a change of alignment. FOrigCursor follows because mouseMoveEvent puts it back
  // when the pointer leaves the grip.
  const bool splitCursor = cursor().shape() == Qt::SplitHCursor || cursor().shape() == Qt::SplitVCursor ||
                           cursor().shape() == Qt::ArrowCursor;
  if (splitCursor) {
    setCursor(FAlign == TAlign::alTop || FAlign == TAlign::alBottom ? Qt::SplitVCursor : Qt::SplitHCursor);
    FOrigCursor = cursor();
  }
  update();
}

bool TQvxSplitter::ShowGrip() {
  // The clearing is lasting: a splitter read while at the top and then aligned left shows no grip
  // until SetShowGrip(true).
  if (FAlign == TAlign::alTop || FAlign == TAlign::alBottom) FShowGrip = false;
  return FShowGrip;
}

void TQvxSplitter::SetShowGrip(bool AValue) {
  FShowGrip = AValue;
  update();
}

void TQvxSplitter::SetMinSize(int AValue) {
  FMinSize = AValue;
  // With a remembered size of 40 and a new minimum of 50, reopening asks for 50. A neighbour that
  // is 40 wide at that moment collapses to 0 in the next step.
  if (FOrigSize < FMinSize) FOrigSize = FMinSize;
  if (SplitSize() < FMinSize) SetSplitSize(0);
}

void TQvxSplitter::SetBeveled(bool AValue) {
  FBeveled = AValue;
  update();
}

void TQvxSplitter::MarkClientAligned(QWidget* AWidget, bool AValue) {
  if (AWidget) AWidget->setProperty(kClientAlignedProperty, AValue);
}

QWidget* TQvxSplitter::FindNeighbour() const {
  QWidget* parent = parentWidget();
  if (!parent || FAlign == TAlign::alNone) return nullptr;
  // The probe lies one pixel outside the splitter. For alLeft at x 200 it is x 199, which a
  // neighbour spanning 0 to 200 holds because the right edge is excluded.
  const QRect r = geometry();
  QPoint probe;
  switch (FAlign) {
    case TAlign::alTop: probe = {r.left(), r.top() - 1}; break;
    case TAlign::alBottom: probe = {r.left(), r.top() + r.height()}; break;
    case TAlign::alLeft: probe = {r.left() - 1, r.top()}; break;
    case TAlign::alRight: probe = {r.left() + r.width(), r.top()}; break;
    case TAlign::alNone: return nullptr;
  }
  for (QObject* child : parent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget == this || widget->isHidden() || !widget->isEnabled() || widget->isWindow()) continue;
    const QRect g = widget->geometry();
    // The far edges are computed as start plus size because QRect::right() and bottom() lie one
    // pixel short of that.
    int left = g.left(), top = g.top(), right = g.left() + g.width(), bottom = g.top() + g.height();
    // A neighbour collapsed to nothing still counts as wide (high) as the splitter.
    if (g.width() == 0) {
      // Without this a collapsed neighbour could not be found again to be reopened. With the
      // splitter 6 wide at x 200 and the neighbour at x 200 with width 0, the range becomes 194 to
      // 200 and holds the probe at 199.
      if (FAlign == TAlign::alTop || FAlign == TAlign::alLeft) left -= width();
      else right += width();
    }
    if (g.height() == 0) {
      if (FAlign == TAlign::alTop || FAlign == TAlign::alLeft) top -= height();
      else bottom += height();
    }
    if (Holds(left, top, right, bottom, probe)) return widget;
  }
  return nullptr;
}

int TQvxSplitter::SplitSize() const {
  const QWidget* neighbour = FindNeighbour();
  if (!neighbour) return 0;
  return IsHorizontalSplit() ? neighbour->width() : neighbour->height();
}

int TQvxSplitter::ComputeMaxSize() const {
  const QWidget* parent = parentWidget();
  if (!parent) return 0;
  // Only siblings marked by MarkClientAligned reserve room. A parent 800 wide, a splitter of 6 and
  // a marked sibling with minimum width 200 leave at most 594.
  int size = IsHorizontalSplit() ? parent->width() - width() : parent->height() - height();
  for (QObject* child : parent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget == this || widget->isHidden() || !widget->property(kClientAlignedProperty).toBool()) continue;
    size -= IsHorizontalSplit() ? widget->minimumWidth() : widget->minimumHeight();
  }
  return std::max(0, size);
}

void TQvxSplitter::Resize(QWidget& ANeighbour, int AOldSize, int ANewSize) {
  const bool laidOut = parentWidget() && parentWidget()->layout();
  const QRect g = ANeighbour.geometry();
  const QRect s = geometry();
  const int lost = AOldSize - ANewSize;
  // Moving the widgets by hand would be undone by the layout, so only the fixed size is set and
  // the layout shifts the splitter.
  if (laidOut) {
    if (IsHorizontalSplit()) ANeighbour.setFixedWidth(ANewSize);
    else ANeighbour.setFixedHeight(ANewSize);
    return;
  }
  switch (FAlign) {
    case TAlign::alTop:
      ANeighbour.setGeometry(g.left(), g.top(), g.width(), ANewSize);
      move(s.left(), g.top() + ANewSize);
      break;
    case TAlign::alBottom:
      ANeighbour.setGeometry(g.left(), g.top() + lost, g.width(), ANewSize);
      move(s.left(), g.top() + lost - s.height());
      break;
    case TAlign::alLeft:
      ANeighbour.setGeometry(g.left(), g.top(), ANewSize, g.height());
      move(g.left() + ANewSize, s.top());
      break;
    case TAlign::alRight:
      // The outer edge stays in place. A neighbour at x 600, 200 wide and shrunk to 150, loses 50
      // and moves to x 650, so it still ends at 800; a splitter 6 wide goes to x 644.
      ANeighbour.setGeometry(g.left() + lost, g.top(), ANewSize, g.height());
      move(g.left() + lost - s.width(), s.top());
      break;
    case TAlign::alNone: break;
  }
}

void TQvxSplitter::SetSplitSize(int AValue) {
  // During a drag the limit taken at the press applies, so it is not computed again for each move.
  int value = std::min(AValue, FSizing ? FMaxSize : ComputeMaxSize());
  // With a minimum of 30, a drag that began at size 100 and reaches 20 collapses to 0, while one
  // that began collapsed and reaches 20 opens to 30. FStartSize keeps its value after the release,
  // so later calls from code follow the last press.
  if (value < FMinSize) value = (FStartSize > 0 || value <= 0) ? 0 : FMinSize;
  QWidget* neighbour = FindNeighbour();
  const int current = SplitSize();
  if (!neighbour || value == current) return;
  // mouseMoveEvent stops while this is set, so a move delivered during the resize cannot start
  // another one.
  FUpdating = true;
  Resize(*neighbour, current, value);
  FUpdating = false;
  update();
  if (OnMoved) OnMoved();
}

// Judged by the splitter's place in the parent, not by the neighbour's size. In a parent 800 wide,
// a right splitter of width 6 with minimum 30 counts as open up to x 764. Top and bottom splitters
// always count as open.
bool TQvxSplitter::Opened() const {
  switch (FAlign) {
    case TAlign::alLeft: return x() > FMinSize;
    case TAlign::alRight: return parentWidget() && parentWidget()->width() >= x() + width() + FMinSize;
    default: return true;
  }
}

void TQvxSplitter::SetOpened(bool AValue) {
  if (AValue == Opened()) return;
  if (AValue) {
    SetSplitSize(FOrigSize);
  } else {
    // Must come before the collapse, since SplitSize reads the neighbour's present size.
    FOrigSize = SplitSize();
    SetSplitSize(0);
  }
}

bool TQvxSplitter::IsOnGrip(const QPoint& APoint) {
  if (!ShowGrip()) return false;
  const QImage& grip = GripImage(ArrowDirection());
  const int gw = grip.width(), gh = grip.height();
  // The bounds are strict. In a splitter of 6 by 300 the grip takes x 2 to 4 and y 93 to 206.
  return (height() - gh) / 2 < APoint.y() && APoint.y() < (height() + gh) / 2 && (width() - gw) / 2 < APoint.x() &&
         APoint.x() < (width() + gw) / 2;
}

void TQvxSplitter::mousePressEvent(QMouseEvent* AEvent) {
  if (AEvent->button() != Qt::LeftButton) return;
  FLeftDown = true;
  FStartPos = AEvent->position().toPoint();
  // Set here too, so that a click without any move is tested at the point of the press.
  FPointer = FStartPos;
  FStartSize = SplitSize();
  FMaxSize = ComputeMaxSize();
}

void TQvxSplitter::mouseMoveEvent(QMouseEvent* AEvent) {
  const QPoint p = AEvent->position().toPoint();
  FPointer = p;
  if (ShowGrip()) {
    if (IsOnGrip(p)) {
      if (cursor().shape() != Qt::PointingHandCursor) {
        FOrigCursor = cursor();
        setCursor(Qt::PointingHandCursor);
      }
    } else {
      setCursor(FOrigCursor);
    }
  }
  const bool leftDown = AEvent->buttons().testFlag(Qt::LeftButton) && FLeftDown;
  // Sizing begins with the first move, not with the press; this is how the release tells a click
  // from a drag.
  if (leftDown && !FSizing) FSizing = true;
  if (!FSizing || FUpdating) return;
  // A move without the button held ends a drag whose release did not arrive here.
  if (!leftDown) {
    FSizing = false;
    return;
  }
  // Positions are the splitter's own: it moves with the neighbour's edge as the size changes.
  const int size = SplitSize();
  switch (FAlign) {
    case TAlign::alTop: SetSplitSize(p.y() + size - FStartPos.y()); break;
    case TAlign::alBottom: SetSplitSize(size - p.y() + FStartPos.y()); break;
    // Pressed at x 2 with size 200, a pointer at x 12 gives 210. The splitter then moves by 10,
    // the pointer is at x 2 again, and the size stays steady. Right and bottom use the opposite
    // sign because their neighbour grows the other way.
    case TAlign::alLeft: SetSplitSize(p.x() + size - FStartPos.x()); break;
    case TAlign::alRight: SetSplitSize(size - p.x() + FStartPos.x()); break;
    case TAlign::alNone: break;
  }
}

void TQvxSplitter::mouseReleaseEvent(QMouseEvent* AEvent) {
  if (AEvent->button() != Qt::LeftButton) return;
  if (!FSizing && IsOnGrip(FPointer)) SetOpened(!Opened());
  FSizing = false;
  FLeftDown = false;
}

void TQvxSplitter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(backgroundRole()));
  if (FBeveled) {
    QRect r = rect();
    // The short sides are pushed outside the widget, so only lines along the bar remain visible.
    // At width 6 the light ones fall on x 2 and 5, the dark ones on x 0 and 3.
    if (IsHorizontalSplit()) r.adjust(1, -2, -1, 2);
    else r.adjust(-2, 1, 2, -1);
    r.translate(1, 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    r.translate(-2, -2);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
  }
  if (ShowGrip() && IsHorizontalSplit()) {
    const QImage& grip = GripImage(ArrowDirection());
    painter.drawImage((width() - grip.width()) / 2, (height() - grip.height()) / 2, grip);
  }
}

TQvxDrawPanel::TQvxDrawPanel(QWidget* AParent) : QWidget(AParent) {}

void TQvxDrawPanel::SetOnPaint(TPaintEvent AHandler) {
  FOnPaint = std::move(AHandler);
  // Qt does not clear an opaque widget before painting, so the handler has to cover the whole
  // panel. An empty handler turns this off again.
  setAttribute(Qt::WA_OpaquePaintEvent, static_cast<bool>(FOnPaint));
  update();
}

void TQvxDrawPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!FOnPaint) {
    painter.fillRect(rect(), palette().color(QPalette::Window));
    return;
  }
  // The canvas lives only for this paint event, so a handler must not keep a reference to it. The
  // font is set anew each time and does not carry over from the previous paint.
  TQtPainterCanvas canvas(painter);
  canvas.SetFontName("Tahoma");
  canvas.SetFontSize(8);
  FOnPaint(*this, canvas);
}

}  // namespace qvx
