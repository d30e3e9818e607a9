/*
 * Paints a label's caption through the program's canvas and markup routines instead of QLabel's
 * own drawing. sizeHint and drawCaption both set up their canvas with prepareCanvas and the
 * label's logical DPI, so measuring and painting use the same font. While formatting is
 * suppressed, both go back to QLabel. The setters repaint, and also ask for a new layout where the
 * change affects sizeHint.
 */
#include "ui/shell/qt/QvxLabel.h"

#include <QImage>
#include <QPainter>

#include <cmath>

#include "core/CanvasRestorer.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/qt/QtPainterCanvas.h"

namespace qvx {

namespace qvx_label_detail {

// Packs red into the lowest byte and blue into the third: QColor(255, 128, 0) becomes 0x0080FF.
TColor ColorOf(const QColor& c) { return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16)); }

}  // namespace qvx_label_detail

TQvxLabel::TQvxLabel(QWidget* AParent) : QLabel(AParent) { setAlignment(Qt::AlignLeft | Qt::AlignVCenter); }

TQvxLabel::TQvxLabel(const QString& ACaption, QWidget* AParent) : TQvxLabel(AParent) { setText(ACaption); }

void TQvxLabel::SetSuppressFormatting(bool AValue) {
  if (AValue == FSuppressFormatting) return;
  FSuppressFormatting = AValue;
  updateGeometry();
  update();
}

// The mode only switches antialiasing in drawCaption and has no part in sizeHint, so a repaint is
// enough.
void TQvxLabel::SetFontRenderMode(TFontRenderMode AValue) {
  if (AValue == FFontRenderMode) return;
  FFontRenderMode = AValue;
  update();
}

void TQvxLabel::SetShowAccelChar(bool AValue) {
  if (AValue == FShowAccelChar) return;
  FShowAccelChar = AValue;
  updateGeometry();
  update();
}

void TQvxLabel::prepareCanvas(TCanvas& ACanvas, const QColor& AColor) const {
  const QFont& f = font();
  ACanvas.SetFontName(f.family().toStdString());
  // pointSizeF is -1 for a font set in pixels; its size is then converted at 96 pixels per inch,
  // so 11 pixels give 8.25 and are rounded to 8 points.
  const double points = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / 96.0;
  ACanvas.SetFontSize(std::max(1, static_cast<int>(std::lround(points))));
  TFontStyles styles;
  if (f.bold()) styles.Include(TFontStyle::fsBold);
  if (f.italic()) styles.Include(TFontStyle::fsItalic);
  if (f.underline()) styles.Include(TFontStyle::fsUnderline);
  if (f.strikeOut()) styles.Include(TFontStyle::fsStrikeOut);
  ACanvas.SetFontStyle(styles);
  ACanvas.SetFontColor(qvx_label_detail::ColorOf(AColor));
  ACanvas.SetBrushStyle(TBrushStyle::bsClear);
}

QSize TQvxLabel::sizeHint() const {
  if (FSuppressFormatting) return QLabel::sizeHint();
  // A layout asks for the size outside paintEvent, where no painter may be opened on the widget,
  // so a one-pixel image serves for measuring.
  QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&scratch);
  TQtPainterCanvas canvas(painter, logicalDpiY());
  prepareCanvas(canvas, palette().color(QPalette::WindowText));
  const int lineHeight = canvas.TextHeight("Wg");
  const int width = FormattedTextWidth(canvas, 0, Caption(), IsFormatDisabled(), FShowAccelChar) + 2;
  return {width, 2 * lineHeight + 2};
}

// ADx and ADy shift the whole caption, which lets paintEvent draw it twice for the disabled look.
// QRect::right() is the last pixel inside, hence the + 1: for left 0 and width 100 the right edge
// is 100 and the centre 50. With a height of 30 and a line height of 14, y is 8.
void TQvxLabel::drawCaption(QPainter& APainter, int ADx, int ADy, const QColor& AColor) const {
  TQtPainterCanvas canvas(APainter, logicalDpiY());
  prepareCanvas(canvas, AColor);
  APainter.setRenderHint(QPainter::TextAntialiasing, FFontRenderMode != fmNonAntiAliased);
  const int lineHeight = canvas.TextHeight("Wg");
  const QRect r = contentsRect();
  // The caption's line centred in the label's height.
  const int y = r.top() + (r.height() - lineHeight) / 2 + ADy;
  const std::string caption = Caption();
  const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
  if (horizontal & Qt::AlignRight)
    DrawFormattedText(canvas, r.right() + 1 + ADx, y, 0, caption, TPosition::pRight, false, FShowAccelChar);
  else if (horizontal & Qt::AlignHCenter)
    DrawFormattedText(canvas, (r.left() + r.right() + 1) / 2 + ADx, y, 0, caption, TPosition::pCenterX, false,
                      FShowAccelChar);
  else DrawFormattedText(canvas, r.left() + ADx, y, 0, caption, TPosition::pLeft, false, FShowAccelChar);
}

void TQvxLabel::paintEvent(QPaintEvent* AEvent) {
  if (FSuppressFormatting) {
    QLabel::paintEvent(AEvent);
    return;
  }
  QPainter painter(this);
  if (autoFillBackground()) painter.fillRect(rect(), palette().color(backgroundRole()));
  if (isEnabled()) {
    drawCaption(painter, 0, 0, palette().color(QPalette::WindowText));
  } else {
    // Engraved: the highlight one pixel down and right, the shadow in place.
    drawCaption(painter, 1, 1, palette().color(QPalette::Light));
    // Drawn second, so the shadow covers the highlight and leaves only its rim visible.
    drawCaption(painter, 0, 0, palette().color(QPalette::Mid));
  }
}

}  // namespace qvx
