/*
 * Turns a label into a link by tracking the mouse and recolouring the palette. ChangeColors
 * derives the shown colour from the visited flag and the colour source, and the setters call it
 * when one of these changes. A left press and release inside the label marks the link visited and
 * then calls OnClick.
 */
#include "ui/shell/qt/QvxLinkLabel.h"

#include <QMouseEvent>

namespace qvx {

TQvxLinkLabel::TQvxLinkLabel(QWidget* AParent) : QLabel(AParent) {
  resize(50, height());
  // During construction this runs the version in this class, even if a derived class overrides
  // ChangeColors.
  ChangeColors();
}

TQvxLinkLabel::TQvxLinkLabel(const QString& ACaption, QWidget* AParent) : TQvxLinkLabel(AParent) { setText(ACaption); }

void TQvxLinkLabel::SetVisited(bool AValue) {
  if (AValue == FVisited) return;
  FVisited = AValue;
  ChangeColors();
}

void TQvxLinkLabel::SetAutoColors(bool AValue) {
  if (AValue == FSetAutoColors) return;
  FSetAutoColors = AValue;
  ChangeColors();
}

void TQvxLinkLabel::SetColorUnvisited(const QColor& AValue) {
  if (AValue == FColorUnvisited) return;
  FColorUnvisited = AValue;
  // While the fixed colours are in use the new one is only stored; SetAutoColors(false) brings it
  // into view.
  if (!FSetAutoColors) ChangeColors();
}

void TQvxLinkLabel::SetColorVisited(const QColor& AValue) {
  if (AValue == FColorVisited) return;
  FColorVisited = AValue;
  if (!FSetAutoColors) ChangeColors();
}

QColor TQvxLinkLabel::FontColor() const { return palette().color(QPalette::WindowText); }

void TQvxLinkLabel::ChangeColors() {
  QColor color;
  if (FSetAutoColors) color = FVisited ? QColor(128, 0, 128) : QColor(0, 0, 255);
  else color = FVisited ? FColorVisited : FColorUnvisited;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, color);
  p.setColor(QPalette::Text, color);
  setPalette(p);
}

void TQvxLinkLabel::mousePressEvent(QMouseEvent* AEvent) {
  FPressed = AEvent->button() == Qt::LeftButton;
  QLabel::mousePressEvent(AEvent);
}

void TQvxLinkLabel::mouseReleaseEvent(QMouseEvent* AEvent) {
  QLabel::mouseReleaseEvent(AEvent);
  // Qt sends the release to the widget that was pressed, even when the mouse has left it, so
  // dragging off the label cancels the click.
  const bool click = FPressed && AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint());
  FPressed = false;
  if (!click || !isEnabled()) return;
  // Set before the callback, so the handler already sees Visited() as true.
  SetVisited(true);
  if (OnClick) OnClick();
}

void TQvxLinkLabel::enterEvent(QEnterEvent* AEvent) {
  QLabel::enterEvent(AEvent);
  if (OnMouseEnter) OnMouseEnter();
  QFont f = font();
  f.setUnderline(true);
  setFont(f);
  setCursor(Qt::PointingHandCursor);
}

void TQvxLinkLabel::leaveEvent(QEvent* AEvent) {
  QLabel::leaveEvent(AEvent);
  if (OnMouseLeave) OnMouseLeave();
  QFont f = font();
  f.setUnderline(false);
  setFont(f);
  unsetCursor();
}

}  // namespace qvx
