/*
 * Paints scroll bars and tab pane frames by copying pictures the style drew earlier for the same
 * look. A widget's paintEvent fills a style option, turns it into a byte key and hands Paint a
 * callback that draws the look into a given rectangle. Paint searches the kept pictures for the
 * key, runs the callback on a miss, and copies the picture to the widget. Each widget class shares
 * one set of pictures among its instances, so the key has to carry whatever can tell two looks
 * apart.
 */
#include "ui/explorer/qt/QtKeptPictureWidgets.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPaintEngine>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace qvx {

namespace {

template <class T>
void append(QByteArray& AKey, const T& AValue) {
  // Raw bytes need no separators, since the fields of a key have fixed sizes and a fixed order. A
  // type with padding bytes does not belong here, as equal values could then give different keys.
  AKey.append(reinterpret_cast<const char*>(&AValue), sizeof(AValue));
}

void appendRect(QByteArray& AKey, const QRect& ARect) {
  append(AKey, ARect.x());
  append(AKey, ARect.y());
  append(AKey, ARect.width());
  append(AKey, ARect.height());
}

void appendSize(QByteArray& AKey, const QSize& ASize) {
  append(AKey, ASize.width());
  append(AKey, ASize.height());
}

}  // namespace

void TKeptStylePictures::AppendOptionKey(QByteArray& AKey, const QStyleOption& AOption, qreal ADevicePixelRatio) {
  // The size goes in but not the position: pictures are drawn at the origin and can serve the same
  // look elsewhere.
  appendSize(AKey, AOption.rect.size());
  append(AKey, static_cast<int>(AOption.state));
  append(AKey, static_cast<int>(AOption.direction));
  append(AKey, AOption.palette.cacheKey());
  append(AKey, AOption.fontMetrics.height());
  append(AKey, ADevicePixelRatio);
}

std::size_t TKeptStylePictures::KeptBytes() const {
  std::size_t bytes = 0;
  for (const TPicture& picture : FPictures) {
    bytes += static_cast<std::size_t>(picture.Image.sizeInBytes());
    for (const QImage& side : picture.Sides) bytes += static_cast<std::size_t>(side.sizeInBytes());
  }
  return bytes;
}

TKeptStylePictures::TPicture TKeptStylePictures::draw(QPainter& APainter, const QRect& ARect, qreal ADevicePixelRatio,
                                                      const std::function<void(QPainter&, const QRect&)>& ADraw) {
  TPicture picture;
  const QSize pixels = (QSizeF(ARect.size()) * ADevicePixelRatio).toSize();
  picture.Image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  picture.Image.setDevicePixelRatio(ADevicePixelRatio);
  // A new QImage has undefined pixels, and whatever the style leaves unpainted must stay clear.
  picture.Image.fill(Qt::transparent);
  {
    QPainter painter(&picture.Image);
    // The state a painter on the widget starts in.
    painter.setPen(APainter.pen());
    painter.setBackground(APainter.background());
    painter.setFont(APainter.font());
    ADraw(painter, QRect(QPoint(0, 0), ARect.size()));
  }
  // A frame a few pixels wide around one colour keeps its sides alone.
  constexpr int kWidestSide = 8;
  const int width = picture.Image.width();
  const int height = picture.Image.height();
  // Tries frame widths from 1 up and takes the first with a uniform middle. A 100 x 60 picture
  // with a 2 pixel frame fails at 1, where row 2 mixes frame and middle, and succeeds at 2 with a
  // 96 x 56 middle; its sides hold 624 pixels instead of 6000.
  for (int side = 1; side <= kWidestSide && width > 4 * side && height > 4 * side; ++side) {
    const QRgb colour = picture.Image.pixel(side, side);
    // pixel() gives an unpremultiplied colour, while the scan lines below hold premultiplied ones.
    // The two agree for clear and opaque pixels, so a half-transparent one ends the search and the
    // picture stays whole.
    if (qAlpha(colour) != 0 && qAlpha(colour) != 255) break;
    bool uniform = true;
    for (int y = side; uniform && y < height - side; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(picture.Image.constScanLine(y));
      uniform = std::all_of(line + side, line + width - side, [colour](QRgb APixel) { return APixel == colour; });
    }
    if (!uniform) continue;
    picture.Middle = QRect(side, side, width - 2 * side, height - 2 * side);
    picture.MiddleColour = colour;
    picture.SideRects[0] = QRect(0, 0, width, side);
    picture.SideRects[1] = QRect(0, height - side, width, side);
    picture.SideRects[2] = QRect(0, side, side, height - 2 * side);
    picture.SideRects[3] = QRect(width - side, side, side, height - 2 * side);
    for (int i = 0; i < 4; ++i) picture.Sides[i] = picture.Image.copy(picture.SideRects[i]);
    // An empty Image also passes the size limit in Paint, so a frame is kept however large it is.
    picture.Image = QImage();
    break;
  }
  return picture;
}

// AAt is where the picture's top left lands and APart the area to fill, both in the painter's
// coordinates.
void TKeptStylePictures::copy(QPainter& APainter, const QPoint& AAt, const TPicture& APicture, const QRect& APart) {
  if (APicture.Middle.isEmpty()) {
    // The part's pixels in the picture, which has the device's pixels.
    const qreal ratio = APicture.Image.devicePixelRatio();
    const QRectF source(QPointF(APart.topLeft() - AAt) * ratio, QSizeF(APart.size()) * ratio);
    APainter.drawImage(QRectF(APart), APicture.Image, source);
    return;
  }
  for (int i = 0; i < 4; ++i) {
    const QRect side = APicture.SideRects[i].translated(AAt);
    if (const QRect part = side & APart; !part.isEmpty())
      APainter.drawImage(part.topLeft(), APicture.Sides[i], part.translated(-side.topLeft()));
  }
  if (qAlpha(APicture.MiddleColour) == 0) return;
  if (const QRect part = APicture.Middle.translated(AAt) & APart; !part.isEmpty())
    APainter.fillRect(part, QColor::fromRgba(APicture.MiddleColour));
}

void TKeptStylePictures::Paint(QPainter& APainter, const QRect& ARect, const QByteArray& AKey, qreal ADevicePixelRatio,
                               const std::function<void(QPainter&, const QRect&)>& ADraw) {
  if (ARect.isEmpty()) return;
  const QPaintEngine* engine = APainter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || ADevicePixelRatio != 1.0) {
    // A printer or a recording gets the style's own drawing; so does a scaled screen, where a picture drawn at
    // the origin need not fall on the same device pixels as the widget's.
    APainter.save();
    APainter.translate(ARect.topLeft());
    ADraw(APainter, QRect(QPoint(0, 0), ARect.size()));
    APainter.restore();
    return;
  }
  auto found =
      std::find_if(FPictures.begin(), FPictures.end(), [&](const TPicture& APicture) { return APicture.Key == AKey; });
  if (found == FPictures.end()) {
    TPicture picture = draw(APainter, ARect, ADevicePixelRatio, ADraw);
    ++FDrawn;
    constexpr qsizetype kLargestKept = 4 * 1024 * 1024;
    // At four bytes a pixel the limit is 1,048,576 pixels: 1024 x 1024 is still kept, one row more
    // is painted and dropped.
    if (picture.Image.sizeInBytes() > kLargestKept) {
      APainter.drawImage(ARect.topLeft(), picture.Image);
      return;
    }
    picture.Key = AKey;
    // The front is the picture unused for longest. The capacity has to be at least 1 for there to
    // be one to erase.
    if (FPictures.size() >= FCapacity) FPictures.erase(FPictures.begin());
    FPictures.push_back(std::move(picture));
    found = FPictures.end() - 1;
  } else if (found != FPictures.end() - 1) {
    // Moves the hit to the back and keeps the order of the rest: a hit on the first of {A, B, C}
    // gives {B, C, A}.
    std::rotate(found, found + 1, FPictures.end());
    found = FPictures.end() - 1;
  }
  // The picture is copied rectangle by rectangle of the paint's clip (the parts no opaque child covers): under
  // a clip of one rectangle the copy is a plain blit, where under a clip of many the toolkit would blend it
  // line by line.
  const QTransform toDevice = APainter.deviceTransform();
  const QRegion clip = engine->systemClip();
  // A clip the caller set would be replaced by setClipRect below, and an offset cannot undo a
  // scaling or rotating transform, so both cases copy in one go.
  if (clip.rectCount() <= 1 || APainter.hasClipping() || toDevice.type() > QTransform::TxTranslate) {
    copy(APainter, ARect.topLeft(), *found, ARect);
    return;
  }
  // The system clip is in device coordinates. For a widget at (30, 40) of the device, a clip
  // rectangle at (30, 50) becomes (0, 10) for the painter.
  const QPoint offset(qRound(toDevice.dx()), qRound(toDevice.dy()));
  for (const QRect& part : clip.translated(-offset) & ARect) {
    APainter.save();
    APainter.setClipRect(part);
    copy(APainter, ARect.topLeft(), *found, part);
    APainter.restore();
  }
}

// ---------------------------------------------------------------------------

TQtKeptPictureScrollBar::TQtKeptPictureScrollBar(Qt::Orientation AOrientation, QWidget* AParent)
    : QScrollBar(AOrientation, AParent) {}

TKeptStylePictures& TQtKeptPictureScrollBar::Pictures() {
  static TKeptStylePictures pictures(8);
  return pictures;
}

void TQtKeptPictureScrollBar::paintEvent(QPaintEvent* AEvent) {
  // Under the pointer or pressed, the look follows the pointer (and may animate): the style draws it.
  if (underMouse() || isSliderDown() || QGuiApplication::mouseButtons() != Qt::NoButton) {
    QScrollBar::paintEvent(AEvent);
    return;
  }
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.subControls = QStyle::SC_All;
  option.activeSubControls = QStyle::SC_None;
  // Transient bars come and go by the style's own animation, which a still picture cannot show.
  if (style()->styleHint(QStyle::SH_ScrollBar_Transient, &option, this)) {
    QScrollBar::paintEvent(AEvent);
    return;
  }
  const qreal ratio = devicePixelRatioF();
  QByteArray key;
  key.reserve(96);
  TKeptStylePictures::AppendOptionKey(key, option, ratio);
  append(key, static_cast<int>(option.orientation));
  append(key, option.minimum);
  append(key, option.maximum);
  append(key, option.sliderPosition);
  append(key, option.sliderValue);
  append(key, option.singleStep);
  append(key, option.pageStep);
  append(key, option.upsideDown);
  append(key, static_cast<int>(option.subControls));
  append(key, static_cast<int>(option.activeSubControls));
  // The style's address separates the looks of two styles whose options are equal.
  append(key, static_cast<const void*>(style()));
  QPainter painter(this);
  Pictures().Paint(painter, rect(), key, ratio, [&](QPainter& APainter, const QRect& ARect) {
    QStyleOptionSlider at = option;
    at.rect = ARect;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &at, &APainter, this);
  });
}

// ---------------------------------------------------------------------------

TKeptStylePictures& TQtKeptPictureTabWidget::Pictures() {
  static TKeptStylePictures pictures(4);
  return pictures;
}

void TQtKeptPictureTabWidget::paintEvent(QPaintEvent* AEvent) {
  if (documentMode()) {
    QTabWidget::paintEvent(AEvent);
    return;
  }
  QStyleOptionTabWidgetFrame option;
  initStyleOption(&option);
  // The pane's rectangle as the page control lays it out.
  const QRect pane = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
  const qreal ratio = devicePixelRatioF();
  QStyleOptionTabWidgetFrame at = option;
  // The key is built from the pane's rectangle, not the whole widget's, because the picture covers
  // the pane alone.
  at.rect = QRect(QPoint(0, 0), pane.size());
  QByteArray key;
  key.reserve(128);
  TKeptStylePictures::AppendOptionKey(key, at, ratio);
  append(key, option.lineWidth);
  append(key, option.midLineWidth);
  append(key, static_cast<int>(option.shape));
  appendSize(key, option.tabBarSize);
  appendSize(key, option.rightCornerWidgetSize);
  appendSize(key, option.leftCornerWidgetSize);
  // The tab bar's and the chosen tab's places, seen from the pane.
  appendRect(key, option.tabBarRect.translated(-pane.topLeft()));
  appendRect(key, option.selectedTabRect.translated(-pane.topLeft()));
  append(key, static_cast<const void*>(style()));
  QPainter painter(this);
  Pictures().Paint(painter, pane, key, ratio, [&](QPainter& APainter, const QRect& ARect) {
    QStyleOptionTabWidgetFrame drawn = option;
    drawn.rect = ARect;
    // The tab rectangles move with the pane, so they keep their place relative to the frame. With
    // the pane at (0, 24), a tab at (2, 0) is passed as (2, -24).
    drawn.tabBarRect = option.tabBarRect.translated(-pane.topLeft());
    drawn.selectedTabRect = option.selectedTabRect.translated(-pane.topLeft());
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &drawn, &APainter, this);
  });
}

}  // namespace qvx
