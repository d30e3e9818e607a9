/*
 * Draws shapes, images and text on a QPainter from settings held in the canvas. The font setters
 * store a value and mark the font stale; Font() then rebuilds the font, its metrics and the key
 * prefix of the text caches, so it has to run before any of the three is read. Measured widths,
 * prepared texts and wrapped lines live in statics that outlast a canvas and serve all instances.
 * Text with markup codes goes through a second canvas over the same painter, while wrapped text is
 * split into lines that take the plain text path.
 */
#include "ui/explorer/qt/QtTreeCanvas.h"

#include "core/SystemColors.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/qt/QtPainterCanvas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStaticText>
#include <QTextLayout>

#include <array>
#include <unordered_map>
#include <vector>

namespace qvx {

namespace qt_tree_canvas_detail {
// Painting runs on the user-interface thread only; the caches start afresh when they grow large.
constexpr std::size_t kMaxCachedTexts = 8192;
std::unordered_map<std::string, int>& widthCache() {
  static std::unordered_map<std::string, int> cache;
  return cache;
}
std::unordered_map<std::string, QStaticText>& staticTextCache() {
  static std::unordered_map<std::string, QStaticText> cache;
  return cache;
}
template <class M>
void limit(M& ACache) {
  // Runs after a miss and before the insertion, since clearing invalidates iterators. The test is
  // for more than 8192, so a cache can reach 8193 entries before the next miss empties it.
  if (ACache.size() > kMaxCachedTexts) ACache.clear();
}
}  // namespace qt_tree_canvas_detail

QColor QtColorOf(TColor AColor) {
  // System colours (clWindow, clHighlight, ...) through the scheme's resolver.
  const auto c = static_cast<unsigned>(ColorToRGB(AColor));
  // The low byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

TQtTreeCanvas::TQtTreeCanvas(QPainter& APainter, TImageLookup AImages)
    : FPainter(APainter), FImages(std::move(AImages)) {}

const QFont& TQtTreeCanvas::Font() const {
  if (!FFontValid) {
    QFont font(QString::fromStdString(FFontName));
    font.setPointSize(FFontSize > 0 ? FFontSize : 8);
    font.setBold(FFontStyle.Contains(TFontStyle::fsBold));
    font.setItalic(FFontStyle.Contains(TFontStyle::fsItalic));
    font.setUnderline(FFontStyle.Contains(TFontStyle::fsUnderline));
    font.setStrikeOut(FFontStyle.Contains(TFontStyle::fsStrikeOut));
    FFont = font;
    FMetrics.emplace(FFont, FPainter.device());
    // Bold 1, italic 2, underline 4 and strikeout 8 add up, so bold underlined text has style 5.
    // The separators keep size, style, resolution and text from running together; the resolution
    // is there because widths in pixels depend on it.
    FFontKey = FFontName + '\x1f' + std::to_string(FFontSize) + '\x1f' +
               std::to_string(static_cast<unsigned>(FFontStyle.Contains(TFontStyle::fsBold)) |
                              (static_cast<unsigned>(FFontStyle.Contains(TFontStyle::fsItalic)) << 1) |
                              (static_cast<unsigned>(FFontStyle.Contains(TFontStyle::fsUnderline)) << 2) |
                              (static_cast<unsigned>(FFontStyle.Contains(TFontStyle::fsStrikeOut)) << 3)) +
               '\x1f' + std::to_string(FPainter.device() ? FPainter.device()->logicalDpiY() : 96) + '\x1f';
    FFontValid = true;
  }
  return FFont;
}

const QFontMetrics& TQtTreeCanvas::Metrics() const {
  // Fills FMetrics, which is empty until the font has been built.
  Font();
  return *FMetrics;
}

int TQtTreeCanvas::TextWidth(const std::string& AText) {
  auto& cache = qt_tree_canvas_detail::widthCache();
  Font();
  std::string key = FFontKey + AText;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  qt_tree_canvas_detail::limit(cache);
  const int width = Metrics().horizontalAdvance(QString::fromStdString(AText));
  cache.emplace(std::move(key), width);
  return width;
}

// The height depends on the font alone, so an empty text is as tall as any other.
int TQtTreeCanvas::TextHeight(const std::string&) { return Metrics().height(); }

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

namespace qt_tree_canvas_detail {

// Text with codes of the markup (groups closed by "#", Greek letters, escapes); other text is drawn as it stands.
bool HasMarkup(const std::string& AText) { return AText.find_first_of("#@\\") != std::string::npos; }

}  // namespace qt_tree_canvas_detail

// The markup's own canvas over the same painter, in this canvas's font and colour.
template <class F>
auto TQtTreeCanvas::WithMarkupCanvas(F AUse) {
  // The canvas lives for this call only, so AUse has to finish with it before returning. The
  // deduced return type needs this definition to stand ahead of the methods that call it.
  TQtPainterCanvas canvas(FPainter);
  canvas.SetFontName(FFontName);
  canvas.SetFontSize(FFontSize > 0 ? FFontSize : 8);
  canvas.SetFontStyle(FFontStyle);
  canvas.SetFontColor(FFontColor);
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  return AUse(canvas);
}

int TQtTreeCanvas::FormattedTextWidth(const std::string& AText, bool APlain) {
  if (APlain || !qt_tree_canvas_detail::HasMarkup(AText)) return TextWidth(AText);
  return WithMarkupCanvas([&](TCanvas& ACanvas) { return qvx::FormattedTextWidth(ACanvas, 0, AText); });
}

int TQtTreeCanvas::FormattedTextHeight(const std::string& AText, bool APlain) {
  if (APlain || !qt_tree_canvas_detail::HasMarkup(AText)) return TextHeight(AText);
  return WithMarkupCanvas([&](TCanvas& ACanvas) { return qvx::FormattedTextHeight(ACanvas, 0, AText); });
}

void TQtTreeCanvas::DrawFormattedText(int X, int Y, const std::string& AText, bool APlain) {
  if (AText.empty()) return;
  if (!APlain && qt_tree_canvas_detail::HasMarkup(AText)) {
    FPainter.save();
    WithMarkupCanvas([&](TCanvas& ACanvas) { qvx::DrawFormattedText(ACanvas, X, Y, 0, AText); });
    FPainter.restore();
    return;
  }
  FPainter.save();
  // The painter's font has to be the one the static text was prepared with, or Qt lays the text
  // out again.
  FPainter.setFont(Font());
  FPainter.setPen(QtColorOf(FFontColor));
  auto& cache = qt_tree_canvas_detail::staticTextCache();
  std::string key = FFontKey + AText;
  auto it = cache.find(key);
  if (it == cache.end()) {
    qt_tree_canvas_detail::limit(cache);
    QStaticText text(QString::fromStdString(AText));
    // Without this Qt guesses the format, and a text with HTML tags would be drawn as rich text.
    text.setTextFormat(Qt::PlainText);
    text.setPerformanceHint(QStaticText::AggressiveCaching);
    text.prepare(QTransform(), Font());
    it = cache.emplace(std::move(key), std::move(text)).first;
  }
  // A static text is placed by its top left.
  FPainter.drawStaticText(QPoint(X, Y), it->second);
  FPainter.restore();
}

QImage QtCheckImage(int ATile) {
  struct TTile {
    int Index;
    QStyle::State Check;
    bool Enabled;
  };
  static const std::array<TTile, 6> tiles = {{{9, QStyle::State_Off, true},
                                              {12, QStyle::State_Off, false},
                                              {13, QStyle::State_On, true},
                                              {16, QStyle::State_On, false},
                                              {17, QStyle::State_NoChange, true},
                                              {20, QStyle::State_NoChange, false}}};
  // Drawn once, on first use, by the application's style.
  static const std::array<QImage, 6> images = [] {
    // The pictures keep the style and palette of the first call; a later change of style does not
    // reach them. QApplication has to exist by then.
    std::array<QImage, 6> drawn;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      QImage image(13, 13, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::white);
      QPainter painter(&image);
      QStyleOptionButton option;
      option.rect = QRect(0, 0, 13, 13);
      option.state = tiles[i].Check | (tiles[i].Enabled ? QStyle::State_Enabled : QStyle::State_None);
      option.palette = QApplication::palette();
      option.palette.setCurrentColorGroup(tiles[i].Enabled ? QPalette::Active : QPalette::Disabled);
      if (QStyle* style = QApplication::style()) style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
      painter.end();
      drawn[i] = image;
    }
    return drawn;
  }();
  for (std::size_t i = 0; i < tiles.size(); ++i)
    if (tiles[i].Index == ATile) return images[i];
  return QImage();
}

void TQtTreeCanvas::FillRect(const TRect& ARect) {
  const QRect rect(ARect.Left, ARect.Top, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top);
  if (!rect.isEmpty() && FBrushStyle != TBrushStyle::bsClear) FPainter.fillRect(rect, QtColorOf(FBrushColor));
}

void TQtTreeCanvas::Line(int X1, int Y1, int X2, int Y2) {
  FPainter.save();
  FPainter.setPen(QPen(QtColorOf(FPenColor), FPenWidth > 0 ? FPenWidth : 1));
  // The end point is not drawn.
  const int dx = X2 > X1 ? -1 : (X2 < X1 ? 1 : 0);
  const int dy = Y2 > Y1 ? -1 : (Y2 < Y1 ? 1 : 0);
  // A line from (0, 0) to (10, 0) stops at x = 9, and one to (5, 5) at (4, 4). When start and end
  // coincide nothing is taken off.
  FPainter.drawLine(X1, Y1, X2 + dx, Y2 + dy);
  FPainter.restore();
}

void TQtTreeCanvas::DrawWrappedText(const TRect& ARect, const std::string& AText) {
  const QRect rect(ARect.Left, ARect.Top, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top);
  if (rect.width() <= 0 || rect.height() <= 0) return;
  const QFont& font = Font();
  const QFontMetrics& metrics = Metrics();
  // The lines of a text at a width and height, laid out once.
  static std::unordered_map<std::string, std::vector<std::string>> wrapped;
  // Both sizes belong to the key: the width sets the line breaks, the height how many lines are
  // kept and where the ellipsis falls.
  std::string key = FFontKey + std::to_string(rect.width()) + 'x' + std::to_string(rect.height()) + '\x1f' + AText;
  auto found = wrapped.find(key);
  if (found == wrapped.end()) {
    qt_tree_canvas_detail::limit(wrapped);
    std::vector<std::string> lines;
    const QString text = QString::fromStdString(AText);
    QTextLayout layout(text, font, FPainter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int y = 0;
    const int height = metrics.lineSpacing();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The break is decided here, so the line's start and length can be read only after this
      // call.
      line.setLineWidth(rect.width());
      // True when another full line would not fit below this one. With a height of 40 and lines of
      // 15, the line at 0 gives 30 and is not the last; the line at 15 gives 45 and is. A
      // rectangle lower than one line still gets its first line, cut by the clip.
      const bool lastThatFits = y + 2 * height > rect.height();
      // Text that ends on the last line needs no ellipsis. Otherwise the whole remainder is joined
      // into one line and cut to the width.
      if (lastThatFits && line.textStart() + line.textLength() < text.size()) {
        // The rest does not fit: the last line ends in an ellipsis.
        lines.push_back(
            metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, rect.width()).toStdString());
        break;
      }
      lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed().toStdString());
      y += height;
      if (y >= rect.height()) break;
    }
    layout.endLayout();
    found = wrapped.emplace(std::move(key), std::move(lines)).first;
  }
  FPainter.save();
  FPainter.setClipRect(rect);
  int y = rect.top();
  for (const std::string& line : found->second) {
    // The plain flag makes markup codes appear as they stand, as they did when the lines were
    // broken.
    DrawFormattedText(rect.left(), y, line, true);
    // An empty line draws nothing but still takes up its height.
    y += metrics.lineSpacing();
  }
  FPainter.restore();
}

void TQtTreeCanvas::DrawImage(const TTreeImageList& AImages, int AIndex, int X, int Y, bool AEnabled) {
  if (AImages.Name == "VT_XP") {
    // AEnabled plays no part for this list, since the tile number already tells normal from
    // disabled.
    const QImage image = QtCheckImage(AIndex);
    if (!image.isNull()) FPainter.drawImage(QPoint(X, Y), image);
    return;
  }
  if (!FImages) return;
  QImage image = FImages(AImages, AIndex);
  if (image.isNull()) return;
  if (!AEnabled) {
    // A 32-bit format accepts any colour per pixel, and writing to the local image detaches it, so
    // the lookup's own picture stays as it is.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Halfway to white: black becomes 127, a grey of 100 becomes 177 and white stays 255.
        // Alpha is kept, so the shape of the image does not change.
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
