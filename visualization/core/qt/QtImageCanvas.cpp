#include "visualization/core/qt/QtImageCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/SystemColors.h"
#include "runtime/Exceptions.h"
#include "visualization/core/ScreenMetrics.h"
#include "visualization/core/qt/QtPlotOutput.h"

namespace qvx {

namespace qt_image_canvas {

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
    return QImage(ABitmap.ScanLine(0), ABitmap.Width(), ABitmap.Height(), ABitmap.BytesPerScanLine(),
                  QImage::Format_RGB32)
        .copy();
  }
  QImage image(ABitmap.Width(), ABitmap.Height(), QImage::Format_RGB32);
  for (int y = 0; y < ABitmap.Height(); ++y)
    for (int x = 0; x < ABitmap.Width(); ++x) image.setPixelColor(x, y, ToQColor(ABitmap.PixelColor(x, y)));
  return image;
}

}  // namespace qt_image_canvas

using namespace qt_image_canvas;

// A painter on the image (or the device's painter, its state saved for the
// scope) with the canvas's clipping, anti-aliased text but no other
// anti-aliasing, and the pen and brush of the canvas when asked.
class TQtImageCanvas::TPainterScope {
public:
  explicit TPainterScope(TQtImageCanvas& ACanvas)
      : FOwnPainter(ACanvas.FDevicePainter ? nullptr : std::make_unique<QPainter>(&ACanvas.FImage)),
        FPainter(ACanvas.FDevicePainter ? *ACanvas.FDevicePainter : *FOwnPainter) {
    if (ACanvas.FDevicePainter) FPainter.save();
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    // Text is smoothed, as the system draws it: the edges of its glyphs blend into what lies below.
    FPainter.setRenderHint(QPainter::TextAntialiasing, true);
    if (ACanvas.FClipRect) {
      const TRect& r = *ACanvas.FClipRect;
      FPainter.setClipRect(QRect(r.Left, r.Top, std::max(0, r.Right - r.Left), std::max(0, r.Bottom - r.Top)));
    }
    if (ACanvas.FPenMode == TPenMode::pmXor || ACanvas.FPenMode == TPenMode::pmNotXor)
      FPainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  }
  void UsePen(const TQtImageCanvas& ACanvas) {
    QPen pen(ToQColor(ACanvas.FPenColor));
    pen.setWidth(std::max(1, ACanvas.FPenWidth));
    pen.setStyle(ToQtPenStyle(ACanvas.FPenStyle));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    FPainter.setPen(pen);
  }
  void UseBrush(const TQtImageCanvas& ACanvas) {
    FPainter.setBrush(QBrush(ToQColor(ACanvas.FBrushColor), ToQtBrushStyle(ACanvas.FBrushStyle)));
  }
  ~TPainterScope() {
    if (!FOwnPainter) FPainter.restore();
  }
  TPainterScope(const TPainterScope&) = delete;
  TPainterScope& operator=(const TPainterScope&) = delete;
  QPainter& operator*() { return FPainter; }
  QPainter* operator->() { return &FPainter; }

private:
  std::unique_ptr<QPainter> FOwnPainter;
  QPainter& FPainter;
};

namespace qt_image_canvas {

QFont MakeFont(int AHeight, TFontStyles AStyle) {
  QFont font(TQtImageCanvas::kFontFamily);
  font.setPixelSize(std::max(1, AHeight));
  font.setBold(AStyle.Contains(TFontStyle::fsBold));
  font.setItalic(AStyle.Contains(TFontStyle::fsItalic));
  font.setUnderline(AStyle.Contains(TFontStyle::fsUnderline));
  font.setStrikeOut(AStyle.Contains(TFontStyle::fsStrikeOut));
  // Grey smoothing, never coloured sub-pixel fringes: pictures are looked at on any screen and on paper.
  font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  return font;
}

}  // namespace qt_image_canvas

TQtImageCanvas::TQtImageCanvas(int AWidth, int AHeight, TColor AFillColor)
    : FImage(std::max(0, AWidth), std::max(0, AHeight), QImage::Format_RGB32) {
  FImage.fill(ToQColor(AFillColor));
  SetFontPixelsPerInch(GetScreenMetrics().PixelsPerInch);
}

TQtImageCanvas::TQtImageCanvas(QPainter& ADevicePainter, int APixelsPerInch) : FDevicePainter(&ADevicePainter) {
  SetFontPixelsPerInch(APixelsPerInch);
}

TQtImageCanvas::~TQtImageCanvas() = default;

const QFont& TQtImageCanvas::Font() const {
  if (!FFont || FMadeFontHeight != FFontHeight || FMadeFontStyle != FFontStyle) {
    FFont = std::make_unique<QFont>(MakeFont(FFontHeight, FFontStyle));
    FMetrics = std::make_unique<QFontMetrics>(*FFont);
    FMadeFontHeight = FFontHeight;
    FMadeFontStyle = FFontStyle;
  }
  return *FFont;
}

const QFontMetrics& TQtImageCanvas::Metrics() const {
  Font();
  return *FMetrics;
}

TColor TQtImageCanvas::PixelColor(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= FImage.width() || Y >= FImage.height()) return -1;
  const QRgb rgb = FImage.pixel(X, Y);
  return static_cast<TColor>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

void TQtImageCanvas::ReadPixels(std::span<TColor> ADest) const {
  const int width = FImage.width();
  const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(FImage.height());
  if (ADest.size() < needed) throw Exception("ReadPixels: the destination holds too few pixels");
  for (int y = 0; y < FImage.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(FImage.constScanLine(y));
    TColor* dest = ADest.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x)
      dest[x] = static_cast<TColor>(qRed(row[x]) | (qGreen(row[x]) << 8) | (qBlue(row[x]) << 16));
  }
}

bool TQtImageCanvas::SaveToPng(const std::string& AFileName) const {
  return FImage.save(QString::fromStdString(AFileName), "PNG");
}

int TQtImageCanvas::GetFontSize() const {
  return static_cast<int>(std::nearbyint(FFontHeight * 72.0 / std::max(1, FPixelsPerInch)));
}

void TQtImageCanvas::SetFontSize(int AValue) {
  FFontHeight = static_cast<int>(std::nearbyint(AValue * FPixelsPerInch / 72.0));
}

void TQtImageCanvas::SetFontPixelsPerInch(int AValue) {
  // The point size stays; the pixels follow the resolution.
  const int size = GetFontSize();
  FPixelsPerInch = std::max(1, AValue);
  SetFontSize(size);
}

void TQtImageCanvas::LineTo(int X, int Y) {
  {
    TPainterScope painter(*this);
    painter.UsePen(*this);
    painter->drawLine(FPenPos.X, FPenPos.Y, X, Y);
  }
  FPenPos = {X, Y};
}

void TQtImageCanvas::Polyline(std::span<const TPoint> APoints) {
  if (APoints.empty()) return;
  TPainterScope painter(*this);
  painter.UsePen(*this);
  painter->drawPolyline(ToPolygon(APoints));
}

void TQtImageCanvas::Polygon(std::span<const TPoint> APoints) {
  if (APoints.empty()) return;
  TPainterScope painter(*this);
  painter.UsePen(*this);
  painter.UseBrush(*this);
  painter->drawPolygon(ToPolygon(APoints));
}

void TQtImageCanvas::Rectangle(const TRect& ARect) {
  TPainterScope painter(*this);
  painter.UsePen(*this);
  painter.UseBrush(*this);
  painter->drawRect(QRect(ARect.Left, ARect.Top, ARect.Right - ARect.Left - 1, ARect.Bottom - ARect.Top - 1));
}

void TQtImageCanvas::FillRect(const TRect& ARect) {
  if (FBrushStyle == TBrushStyle::bsClear) return;
  TPainterScope painter(*this);
  painter->fillRect(QRect(ARect.Left, ARect.Top, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top),
                    QBrush(ToQColor(FBrushColor), ToQtBrushStyle(FBrushStyle)));
}

void TQtImageCanvas::TextOut(int X, int Y, const std::string& AText) {
  if (AText.empty()) return;
  const QFont& font = Font();
  const QFontMetrics& metrics = Metrics();
  const QString text = QString::fromUtf8(AText.data(), static_cast<qsizetype>(AText.size()));
  TPainterScope painter(*this);
  painter->translate(X, Y);
  if (FFontOrientation != 0) painter->rotate(-FFontOrientation / 10.0);
  if (FBrushStyle != TBrushStyle::bsClear)
    painter->fillRect(QRect(0, 0, metrics.horizontalAdvance(text), metrics.height()), ToQColor(FBrushColor));
  painter->setFont(font);
  painter->setPen(ToQColor(FFontColor));
  painter->drawText(0, metrics.ascent(), text);
}

int TQtImageCanvas::TextWidth(const std::string& AText) {
  return Metrics().horizontalAdvance(QString::fromUtf8(AText.data(), static_cast<qsizetype>(AText.size())));
}

int TQtImageCanvas::TextHeight(const std::string&) { return Metrics().height(); }

void TQtImageCanvas::Draw(int X, int Y, const TRenderBitmap& ABitmap) {
  const QImage image = ToQImage(ABitmap);
  if (image.isNull()) return;
  TPainterScope painter(*this);
  painter->drawImage(X, Y, image);
}

void TQtImageCanvas::StretchDraw(const TRect& ARect, const TRenderBitmap& ABitmap) {
  const QImage image = ToQImage(ABitmap);
  if (image.isNull()) return;
  TPainterScope painter(*this);
  painter->drawImage(QRect(ARect.Left, ARect.Top, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top), image);
}

void initializeVisCoreQt() {
  SetImageCanvasMaker([](int AWidth, int AHeight, TColor AFillColor) -> std::unique_ptr<TImageCanvas> {
    return std::make_unique<TQtImageCanvas>(AWidth, AHeight, AFillColor);
  });
  installQtPlotOutputDevices();
}

void finalizeVisCoreQt() {
  uninstallQtPlotOutputDevices();
  SetImageCanvasMaker({});
}

}  // namespace qvx
