#include "ui/explorer/qt/QtTreeCanvas.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

namespace qvx {

QColor QtColorOf(TColor AColor) {
  const auto c = static_cast<unsigned>(AColor);
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

TQtTreeCanvas::TQtTreeCanvas(QPainter& APainter, TImageLookup AImages)
    : FPainter(APainter), FImages(std::move(AImages)) {}

QFont TQtTreeCanvas::Font() const {
  QFont font(QString::fromStdString(FFontName));
  font.setPointSize(FFontSize > 0 ? FFontSize : 8);
  font.setBold(FFontStyle.Contains(TFontStyle::fsBold));
  font.setItalic(FFontStyle.Contains(TFontStyle::fsItalic));
  font.setUnderline(FFontStyle.Contains(TFontStyle::fsUnderline));
  font.setStrikeOut(FFontStyle.Contains(TFontStyle::fsStrikeOut));
  return font;
}

int TQtTreeCanvas::TextWidth(const std::string& AText) {
  return QFontMetrics(Font(), FPainter.device()).horizontalAdvance(QString::fromStdString(AText));
}

int TQtTreeCanvas::TextHeight(const std::string&) { return QFontMetrics(Font(), FPainter.device()).height(); }

void TQtTreeCanvas::Rectangle(const TRect& ARect) {
  const QRect rect(ARect.Left, ARect.Top, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top);
  if (rect.isEmpty()) return;
  if (FBrushStyle != TBrushStyle::bsClear) FPainter.fillRect(rect, QtColorOf(FBrushColor));
  if (FPenStyle != TPenStyle::psClear && FPenWidth > 0) {
    FPainter.save();
    FPainter.setPen(QPen(QtColorOf(FPenColor), FPenWidth));
    FPainter.setBrush(Qt::NoBrush);
    // Right and bottom are outside the rectangle.
    FPainter.drawRect(rect.adjusted(0, 0, -1, -1));
    FPainter.restore();
  }
}

void TQtTreeCanvas::DrawFormattedText(int X, int Y, const std::string& AText, bool) {
  FPainter.save();
  FPainter.setFont(Font());
  FPainter.setPen(QtColorOf(FFontColor));
  const QFontMetrics metrics(Font(), FPainter.device());
  FPainter.drawText(QPoint(X, Y + metrics.ascent()), QString::fromStdString(AText));
  FPainter.restore();
}

void TQtTreeCanvas::DrawImage(const TTreeImageList& AImages, int AIndex, int X, int Y, bool AEnabled) {
  if (!FImages) return;
  QImage image = FImages(AImages, AIndex);
  if (image.isNull()) return;
  if (!AEnabled) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        const int grey = (qGray(c.rgb()) + 255) / 2;
        image.setPixelColor(x, y, QColor(grey, grey, grey, c.alpha()));
      }
  }
  FPainter.drawImage(QPoint(X, Y), image);
}

int TQtTreeCanvas::FontPixelsPerInch() {
  const QPaintDevice* device = FPainter.device();
  return device ? device->logicalDpiY() : 96;
}

}  // namespace qvx
