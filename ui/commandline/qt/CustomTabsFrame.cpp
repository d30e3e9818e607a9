/*
 * Paints a strip of tabs into a cached image and passes mouse input to FStrip, which holds the
 * tabs and works out their layout. A change in the strip drops the image and requests a repaint;
 * paintEvent then goes through Picture, which calls PaintTabs when the image is missing or has the
 * wrong size. The layout is computed anew at each painting, from the frame's height and the text
 * sizes that Measure supplies.
 */
#include "ui/commandline/qt/CustomTabsFrame.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "core/FileHelpers.h"
#include "ui/commandline/qt/QtTexts.h"

namespace qvx {

namespace custom_tabs_frame {

constexpr int kTabPointSize = 8;

QColor ToQColor(TColor AColor, int AAlpha = 255) {
  std::uint8_t r = 0, g = 0, b = 0;
  ColorToRGBComponents(AColor, r, g, b);
  return QColor(r, g, b, AAlpha);
}

// Only the family is taken from the frame's font; the size stays at kTabPointSize, so a larger
// frame font does not enlarge the captions.
QFont TabFont(const QFont& AFrameFont, TFontStyles AStyles) {
  QFont font(AFrameFont.family());
  font.setPointSize(kTabPointSize);
  font.setBold(AStyles.Contains(TFontStyle::fsBold));
  font.setItalic(AStyles.Contains(TFontStyle::fsItalic));
  font.setUnderline(AStyles.Contains(TFontStyle::fsUnderline));
  font.setStrikeOut(AStyles.Contains(TFontStyle::fsStrikeOut));
  return font;
}

// The outline is closed here, so the points need not repeat the first one at the end. No points
// give an empty path, which draws nothing.
QPainterPath PathOf(const TPointArray& APoints) {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  if (APoints.empty()) return path;
  path.moveTo(APoints[0].X, APoints[0].Y);
  for (std::size_t k = 1; k < APoints.size(); ++k) path.lineTo(APoints[k].X, APoints[k].Y);
  path.closeSubpath();
  return path;
}

}  // namespace custom_tabs_frame

namespace ctf = custom_tabs_frame;

TframeCustomTabs::TframeCustomTabs(QWidget* AParent) : TfrQvxFrame(AParent) {
  setObjectName(QStringLiteral("frameCustomTabs"));
  // Without tracking, Qt reports moves only while a button is held, and the strip would not learn
  // where the pointer hovers.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The image is only dropped here, not redrawn: several changes in a row cost one painting,
  // because Qt merges pending updates.
  FStrip.SetOnRebuild([this] {
    FImage = QImage();
    update();
  });
}

TframeCustomTabs::~TframeCustomTabs() = default;

void TframeCustomTabs::SetTransparentBackground(bool AValue) {
  if (AValue == FTransparentBackground) return;
  FTransparentBackground = AValue;
  FImage = QImage();
  update();
}

// The functions hold copies of the two fonts, not the frame, so a measure keeps the fonts of the
// moment it was made.
TCustomTabsMeasure TframeCustomTabs::Measure() const {
  const QFont plain = ctf::TabFont(font(), {}), bold = ctf::TabFont(font(), TFontStyles{TFontStyle::fsBold});
  return {[plain, bold](const std::string& AText, bool ABold) {
            return QFontMetrics(ABold ? bold : plain).horizontalAdvance(ToQString(AText));
          },
          [plain](const std::string& AText) { return QFontMetrics(plain).boundingRect(ToQString(AText)).height(); }};
}

const QImage& TframeCustomTabs::Picture() {
  // Comparing sizes here is what makes a resize redraw the strip; there is no resize handler.
  if (FImage.isNull() || FImage.size() != size()) PaintTabs();
  return FImage;
}

void TframeCustomTabs::PaintTabs() {
  // At least one pixel each way, since QPainter cannot paint on an empty image.
  FImage = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&FImage);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // The background: a snapshot of what lay behind, or the colour.
  if (FTransparentBackground) {
    if (FBackground.isNull() && parentWidget()) {
      FBackground = QImage(size(), QImage::Format_ARGB32_Premultiplied);
      FBackground.fill(Qt::transparent);
      QPainter behind(&FBackground);
      // DrawWindowBackground without DrawChildren keeps the parent from rendering its child
      // widgets, this frame among them, which would otherwise be asked to paint itself again in
      // the middle of its own painting.
      parentWidget()->render(&behind, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    }
    FImage.fill(Qt::transparent);
    painter.drawImage(0, 0, FBackground);
  } else painter.fillRect(QRect(0, -1, width(), height() + 1), ctf::ToQColor(FStrip.BackgroundColor()));

  const TCustomTabLayout layout = FStrip.Layout(height(), Measure());
  if (layout.CaptionWidth > 0) {
    painter.setFont(ctf::TabFont(font(), {}));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(
        QRectF(layout.CaptionLeft, FStrip.TabSpacing(), layout.CaptionWidth, height() - FStrip.TabSpacing()),
        Qt::AlignCenter, ToQString(FStrip.Caption()));
  }
  const double glossEnd = layout.Bottom + layout.PenWidth;
  // Points into layout.Tabs, which lives unchanged until the end of the function. The active tab
  // is only remembered in the loop, so that tabs painted after it cannot cover its outline.
  const TCustomTabDrawing* active = nullptr;
  for (const TCustomTabDrawing& tab : layout.Tabs) {
    const QPainterPath inner = ctf::PathOf(tab.Outline.Inner);
    painter.fillPath(inner, ctf::ToQColor(tab.Options->Color()));
    painter.setFont(ctf::TabFont(font(), tab.Options->FontStyles()));
    painter.setPen(ctf::ToQColor(tab.Options->TextColor()));
    painter.drawText(inner.boundingRect(), Qt::AlignCenter, ToQString(tab.Caption));
    // The gloss: white fading out from the top, or from the bottom for tabs at rest.
    QLinearGradient gloss(0, 0, 0, glossEnd);
    // Position 0 is the top and 1 is glossEnd. With GlossFromTop the white has alpha 125 at the
    // top and 0 at the end; otherwise the two swap and the bottom is brightest.
    gloss.setColorAt(tab.GlossFromTop ? 0 : 1, QColor(255, 255, 255, 125));
    gloss.setColorAt(tab.GlossFromTop ? 1 : 0, QColor(255, 255, 255, 0));
    painter.fillPath(inner, gloss);
    if (tab.Active) active = &tab;
  }
  // The active tab's outline on top of all: its colour fading to a darker shade.
  if (active) {
    std::uint8_t r = 0, g = 0, b = 0;
    ColorToRGBComponents(active->Options->Color(), r, g, b);
    int h = 0, s = 0, l = 0;
    RGBToHSL(r, g, b, h, s, l);
    int br = 0, bg = 0, bb = 0;
    // Hue and saturation stay and the lightness falls to 70 percent, rounded: 120 becomes 84.
    HSLToRGB(h, s, static_cast<int>(std::lrint(l * 0.7)), br, bg, bb);
    QLinearGradient outline(0, 0, 0, glossEnd);
    outline.setColorAt(0, QColor(r, g, b));
    outline.setColorAt(1, QColor(br, bg, bb));
    painter.setPen(QPen(QBrush(outline), layout.PenWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ctf::PathOf(active->Outline.Outer));
  }
}

void TframeCustomTabs::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Picture());
}

void TframeCustomTabs::mouseReleaseEvent(QMouseEvent* AEvent) {
  // Qt sends the release to the widget that was pressed even when the pointer has left it, so the
  // test on the rectangle lets the user cancel a click by dragging off the strip.
  if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()))
    FStrip.Click(AEvent->position().x(), AEvent->position().y());
  TfrQvxFrame::mouseReleaseEvent(AEvent);
}

void TframeCustomTabs::mouseMoveEvent(QMouseEvent* AEvent) {
  FStrip.MouseMove(AEvent->position().x(), AEvent->position().y());
  TfrQvxFrame::mouseMoveEvent(AEvent);
}

void TframeCustomTabs::leaveEvent(QEvent* AEvent) {
  // Once the pointer is outside no more moves arrive, so the strip has to be told separately.
  FStrip.MouseLeave();
  TfrQvxFrame::leaveEvent(AEvent);
}

}  // namespace qvx
