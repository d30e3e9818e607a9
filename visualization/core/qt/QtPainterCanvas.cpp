/*
 * Implements the canvas drawing calls with QPainter, for a canvas over either an image or a
 * painter supplied by the caller. Drawing calls first ask CanPaint, then open a TPainterScope that
 * applies the clipping and raster mode, and add the canvas's pen or brush as needed. On an image
 * the painter lives for one call; on a device the caller's painter is reused and its state put
 * back. The font and its metrics are cached together and remade when height or style changes.
 */
#include "visualization/core/qt/QtPainterCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/SystemColors.h"

namespace qvx {

namespace qt_painter_canvas {

QColor ToQColor(TColor AColor) {
  const TColor rgb = ColorToRGB(AColor);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QPolygon ToPolygon(std::span<const TPoint> APoints) {
  QPolygon polygon;
  polygon.reserve(static_cast<int>(APoints.size()));
  for (const TPoint& p : APoints) polygon.append(QPoint(p.X, p.Y));
  return polygon;
}

// Styles not listed are drawn solid.
Qt::PenStyle ToQtPenStyle(TPenStyle AStyle) {
  switch (AStyle) {
    case TPenStyle::psDash: return Qt::DashLine;
    case TPenStyle::psDot: return Qt::DotLine;
    case TPenStyle::psDashDot: return Qt::DashDotLine;
    case TPenStyle::psDashDotDot: return Qt::DashDotDotLine;
    case TPenStyle::psClear: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

Qt::BrushStyle ToQtBrushStyle(TBrushStyle AStyle) {
  switch (AStyle) {
    case TBrushStyle::bsClear: return Qt::NoBrush;
    case TBrushStyle::bsHorizontal: return Qt::HorPattern;
    case TBrushStyle::bsVertical: return Qt::VerPattern;
    case TBrushStyle::bsFDiagonal: return Qt::FDiagPattern;
    case TBrushStyle::bsBDiagonal: return Qt::BDiagPattern;
    case TBrushStyle::bsCross: return Qt::CrossPattern;
    case TBrushStyle::bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
  }
}

// The picture as an image (32-bit pixels in memory order B, G, R, A; other formats read pixel by pixel).
QImage ToQImage(const TRenderBitmap& ABitmap) {
  if (ABitmap.Width() <= 0 || ABitmap.Height() <= 0) return {};
  if (ABitmap.PixelFormat() == TPixelFormat::pf32bit) {
    // This QImage only wraps the bitmap's memory; copy() gives the result pixels of its own, so it
    // may outlive the bitmap. Format_RGB32 ignores the fourth byte, so alpha has no effect.
    return QImage(ABitmap.ScanLine(0), ABitmap.Width(), ABitmap.Height(), ABitmap.BytesPerScanLine(),
                  QImage::Format_RGB32)
        .copy();
  }
  QImage image(ABitmap.Width(), ABitmap.Height(), QImage::Format_RGB32);
  for (int y = 0; y < ABitmap.Height(); ++y)
    for (int x = 0; x < ABitmap.Width(); ++x) image.setPixelColor(x, y, ToQColor(ABitmap.PixelColor(x, y)));
  return image;
}

QFont MakeFont(const char* AFamily, int AHeight, TFontStyles AStyle) {
  QFont font(AFamily);
  // Qt rejects pixel sizes below 1, so a height of 0 or less becomes 1.
  font.setPixelSize(std::max(1, AHeight));
  font.setBold(AStyle.Contains(TFontStyle::fsBold));
  font.setItalic(AStyle.Contains(TFontStyle::fsItalic));
  font.setUnderline(AStyle.Contains(TFontStyle::fsUnderline));
  font.setStrikeOut(AStyle.Contains(TFontStyle::fsStrikeOut));
  // Grey smoothing, never coloured sub-pixel fringes: pictures are looked at on any screen and on paper.
  font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  return font;
}

// Right and Bottom lie outside the rectangle: Left 10 and Right 15 give width 5, pixels 10 to 14.
QRect ToQRect(const TRect& ARect) {
  return QRect(ARect.Left, ARect.Top, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top);
}

// Falls back to the canvas default when the painter has no device or the device reports no
// resolution.
int DevicePixelsPerInch(const QPainter& APainter) {
  const QPaintDevice* device = APainter.device();
  return device && device->logicalDpiY() > 0 ? device->logicalDpiY() : TCanvas::kDefaultPixelsPerInch;
}

}  // namespace qt_painter_canvas

using namespace qt_painter_canvas;

// A painter on the image (or the device's painter, its state saved for the
// scope) with the canvas's clipping, anti-aliased text but no other
// anti-aliasing, and the pen and brush of the canvas when asked.
template <class TBase>
class TQtCanvasBase<TBase>::TPainterScope {
public:
  // Picks the painter for one drawing call. A new painter on the image starts without clipping or
  // transformation, while the device painter may carry both from its owner.
  explicit TPainterScope(TQtCanvasBase& ACanvas)
      : FOwnPainter(ACanvas.FDevicePainter ? nullptr : std::make_unique<QPainter>(ACanvas.FImage)),
        FPainter(ACanvas.FDevicePainter ? *ACanvas.FDevicePainter : *FOwnPainter) {
    // Paired with the restore in the destructor; without it, pen, clipping and transformation
    // would leak into the owner's later drawing.
    if (ACanvas.FDevicePainter) FPainter.save();
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    // Text is smoothed, as the system draws it: the edges of its glyphs blend into what lies below.
    FPainter.setRenderHint(QPainter::TextAntialiasing, true);
    // Set before a caller translates or rotates the painter, so the rectangle is read in canvas
    // coordinates even for turned text. A reversed rectangle gets size 0.
    if (ACanvas.FClipRect) {
      const TRect& r = *ACanvas.FClipRect;
      // Within the caller's clipping, never beyond it.
      FPainter.setClipRect(QRect(r.Left, r.Top, std::max(0, r.Right - r.Left), std::max(0, r.Bottom - r.Top)),
                           FPainter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    // With exclusive-or, drawing the same shape a second time brings the earlier pixels back.
    if (ACanvas.FPenMode == TPenMode::pmXor || ACanvas.FPenMode == TPenMode::pmNotXor)
      FPainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  }
  void UsePen(const TQtCanvasBase& ACanvas) {
    QPen pen(ToQColor(ACanvas.FPenColor));
    // Qt takes width 0 as a cosmetic pen that ignores scaling; at least 1 keeps the line subject
    // to the painter's transformation.
    pen.setWidth(std::max(1, ACanvas.FPenWidth));
    pen.setStyle(ToQtPenStyle(ACanvas.FPenStyle));
    // Flat caps end a thick line exactly at its end points instead of half a pen width beyond.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    FPainter.setPen(pen);
  }
  void UseBrush(const TQtCanvasBase& ACanvas) {
    FPainter.setBrush(QBrush(ToQColor(ACanvas.FBrushColor), ToQtBrushStyle(ACanvas.FBrushStyle)));
  }
  // An own painter has nothing to restore; destroying it ends painting on the image.
  ~TPainterScope() {
    if (!FOwnPainter) FPainter.restore();
  }
  TPainterScope(const TPainterScope&) = delete;
  TPainterScope& operator=(const TPainterScope&) = delete;
  QPainter& operator*() { return FPainter; }
  QPainter* operator->() { return &FPainter; }

private:
  // Must stay declared before FPainter, which is initialised from it.
  std::unique_ptr<QPainter> FOwnPainter;
  QPainter& FPainter;
};

template <class TBase>
TQtCanvasBase<TBase>::TQtCanvasBase(QImage& AImage, int APixelsPerInch) : FImage(&AImage) {
  SetFontPixelsPerInch(APixelsPerInch);
}

template <class TBase>
TQtCanvasBase<TBase>::TQtCanvasBase(QPainter& ADevicePainter, int APixelsPerInch) : FDevicePainter(&ADevicePainter) {
  SetFontPixelsPerInch(APixelsPerInch);
}

template <class TBase>
TQtCanvasBase<TBase>::~TQtCanvasBase() = default;

// With a device painter only its active state counts. An image canvas of width or height 0 holds a
// null image and cannot paint.
template <class TBase>
bool TQtCanvasBase<TBase>::CanPaint() const {
  return FDevicePainter ? FDevicePainter->isActive() : FImage && !FImage->isNull();
}

// Makes the font lazily: changing height or style only alters the fields, and the next call here
// rebuilds. The returned reference is valid until such a rebuild.
template <class TBase>
const QFont& TQtCanvasBase<TBase>::Font() const {
  if (!FFont || FMadeFontHeight != FFontHeight || FMadeFontStyle != FFontStyle) {
    FFont = std::make_unique<QFont>(MakeFont(kFontFamily, FFontHeight, FFontStyle));
    FMetrics = std::make_unique<QFontMetrics>(*FFont);
    FMadeFontHeight = FFontHeight;
    FMadeFontStyle = FFontStyle;
  }
  return *FFont;
}

// Calls Font() first so that the metrics match the current height and style.
template <class TBase>
const QFontMetrics& TQtCanvasBase<TBase>::Metrics() const {
  Font();
  return *FMetrics;
}

// Converts pixels to whole points, 72 to the inch: height 16 at 96 pixels per inch gives 12.
template <class TBase>
int TQtCanvasBase<TBase>::GetFontSize() const {
  return static_cast<int>(std::nearbyint(FFontHeight * 72.0 / std::max(1, FPixelsPerInch)));
}

// The inverse of GetFontSize, rounded to whole pixels: size 10 at 96 pixels per inch is 13.33, so
// the height becomes 13.
template <class TBase>
void TQtCanvasBase<TBase>::SetFontSize(int AValue) {
  FFontHeight = static_cast<int>(std::nearbyint(AValue * FPixelsPerInch / 72.0));
}

template <class TBase>
void TQtCanvasBase<TBase>::SetFontPixelsPerInch(int AValue) {
  // The point size stays; the pixels follow the resolution.
  const int size = GetFontSize();
  // The size has to be read before this line, since GetFontSize divides by the old resolution.
  // Height 16 at 96 is 12 points; at 600 it becomes 100.
  FPixelsPerInch = std::max(1, AValue);
  SetFontSize(size);
}

template <class TBase>
void TQtCanvasBase<TBase>::LineTo(int X, int Y) {
  if (CanPaint()) {
    TPainterScope painter(*this);
    painter.UsePen(*this);
    painter->drawLine(FPenPos.X, FPenPos.Y, X, Y);
  }
  // The pen position moves even when nothing can be painted, so a following LineTo starts from the
  // right place.
  FPenPos = {X, Y};
}

template <class TBase>
void TQtCanvasBase<TBase>::Polyline(std::span<const TPoint> APoints) {
  if (APoints.empty() || !CanPaint()) return;
  TPainterScope painter(*this);
  painter.UsePen(*this);
  painter->drawPolyline(ToPolygon(APoints));
}

// Outlines with the pen and fills with the brush; Qt closes the shape from the last point to the
// first.
template <class TBase>
void TQtCanvasBase<TBase>::Polygon(std::span<const TPoint> APoints) {
  if (APoints.empty() || !CanPaint()) return;
  TPainterScope painter(*this);
  painter.UsePen(*this);
  painter.UseBrush(*this);
  painter->drawPolygon(ToPolygon(APoints));
}

template <class TBase>
void TQtCanvasBase<TBase>::Rectangle(const TRect& ARect) {
  if (!CanPaint()) return;
  TPainterScope painter(*this);
  painter.UsePen(*this);
  painter.UseBrush(*this);
  // Qt's one-pixel outline covers one pixel more than the given width and height. With Left 0 and
  // Right 10 the width passed is 9, so the outline runs from pixel 0 to 9 and stays inside ARect.
  painter->drawRect(QRect(ARect.Left, ARect.Top, ARect.Right - ARect.Left - 1, ARect.Bottom - ARect.Top - 1));
}

// Fills the whole rectangle without an outline, and does nothing with a clear brush.
template <class TBase>
void TQtCanvasBase<TBase>::FillRect(const TRect& ARect) {
  if (FBrushStyle == TBrushStyle::bsClear || !CanPaint()) return;
  TPainterScope painter(*this);
  painter->fillRect(ToQRect(ARect), QBrush(ToQColor(FBrushColor), ToQtBrushStyle(FBrushStyle)));
}

// X and Y give the top left corner of the text, which is also the point it turns about.
template <class TBase>
void TQtCanvasBase<TBase>::TextOut(int X, int Y, const std::string& AText) {
  if (AText.empty() || !CanPaint()) return;
  const QFont& font = Font();
  const QFontMetrics& metrics = Metrics();
  const QString text = QString::fromUtf8(AText.data(), static_cast<qsizetype>(AText.size()));
  TPainterScope painter(*this);
  painter->translate(X, Y);
  // Orientation counts tenths of a degree counter-clockwise, whereas Qt turns clockwise for
  // positive angles: 900 becomes rotate(-90), text running upwards. It follows the translation so
  // that the turn is about X, Y.
  if (FFontOrientation != 0) painter->rotate(-FFontOrientation / 10.0);
  // The background turns with the text, and uses the plain brush colour even for a hatched brush.
  if (FBrushStyle != TBrushStyle::bsClear)
    painter->fillRect(QRect(0, 0, metrics.horizontalAdvance(text), metrics.height()), ToQColor(FBrushColor));
  painter->setFont(font);
  painter->setPen(ToQColor(FFontColor));
  // Qt places text by its baseline, so the ascent moves it down until its top lies at Y.
  painter->drawText(0, metrics.ascent(), text);
}

template <class TBase>
int TQtCanvasBase<TBase>::TextWidth(const std::string& AText) {
  return Metrics().horizontalAdvance(QString::fromUtf8(AText.data(), static_cast<qsizetype>(AText.size())));
}

// The line height of the font, the same for any text, including an empty one.
template <class TBase>
int TQtCanvasBase<TBase>::TextHeight(const std::string&) {
  return Metrics().height();
}

template <class TBase>
void TQtCanvasBase<TBase>::Draw(int X, int Y, const TRenderBitmap& ABitmap) {
  if (!CanPaint()) return;
  const QImage image = ToQImage(ABitmap);
  // A bitmap without width or height converts to a null image and draws nothing.
  if (image.isNull()) return;
  TPainterScope painter(*this);
  painter->drawImage(X, Y, image);
}

// Scales the bitmap to fill ARect, without keeping its proportions.
template <class TBase>
void TQtCanvasBase<TBase>::StretchDraw(const TRect& ARect, const TRenderBitmap& ABitmap) {
  if (!CanPaint()) return;
  const QImage image = ToQImage(ABitmap);
  if (image.isNull()) return;
  TPainterScope painter(*this);
  painter->drawImage(ToQRect(ARect), image);
}

// The member bodies are visible only here, so a further base class needs its own instantiation
// beside these two.
template class TQtCanvasBase<TCanvas>;
template class TQtCanvasBase<TImageCanvas>;

TQtPainterCanvas::TQtPainterCanvas(QPainter& APainter) : TQtPainterCanvas(APainter, DevicePixelsPerInch(APainter)) {}

// Keeps only a reference, so the painter must outlive the canvas; drawing is skipped while it is
// inactive.
TQtPainterCanvas::TQtPainterCanvas(QPainter& APainter, int APixelsPerInch)
    : TQtCanvasBase<TCanvas>(APainter, APixelsPerInch), FPainter(APainter) {}

TQtPainterCanvas::~TQtPainterCanvas() = default;

}  // namespace qvx
