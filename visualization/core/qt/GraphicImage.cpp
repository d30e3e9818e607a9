#include "visualization/core/qt/GraphicImage.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

#include "objects/QvxGraphics.h"
#include "objects/WindowsMetafile.h"

namespace qvx {

namespace graphic_image {

QColor ColorOf(std::uint32_t AColorRef) {
  return QColor(static_cast<int>(AColorRef & 0xFF), static_cast<int>((AColorRef >> 8) & 0xFF),
                static_cast<int>((AColorRef >> 16) & 0xFF));
}

// The most points of one line or polygon drawn. Filling a polygon that crosses itself costs the painter far more
// than in proportion to its points (262,144 points took seconds), and a preview a few hundred pixels wide shows no
// more detail than this.
constexpr qsizetype kMaxPointsDrawn = 1024;

// The points of a line or polygon as drawn at AScale pixels a unit: a point in the pixel of the point before is
// left out, and of a shape that still has more than kMaxPointsDrawn, points are taken at even steps (with its
// last).
QPolygonF DrawnPoints(const std::vector<TMetafilePoint>& APoints, double AScale) {
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(std::min<std::size_t>(APoints.size(), kMaxPointsDrawn * 2)));
  double lastX = 0, lastY = 0;
  for (const TMetafilePoint& point : APoints) {
    const double x = std::floor(point.X * AScale), y = std::floor(point.Y * AScale);
    if (!polygon.isEmpty() && x == lastX && y == lastY) continue;
    lastX = x;
    lastY = y;
    polygon << QPointF(point.X, point.Y);
  }
  if (polygon.size() <= kMaxPointsDrawn) return polygon;
  const qsizetype step = (polygon.size() + kMaxPointsDrawn - 2) / (kMaxPointsDrawn - 1);
  QPolygonF fewer;
  fewer.reserve(kMaxPointsDrawn);
  for (qsizetype i = 0; i < polygon.size() - 1; i += step) fewer << polygon[i];
  fewer << polygon.back();
  return fewer;
}

}  // namespace graphic_image

using namespace graphic_image;

QImage MetafileImage(const TMetafileDrawing& ADrawing, const QSize& ASize) {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (const TMetafileShape& shape : ADrawing.Shapes)
    for (const TMetafilePoint& point : shape.Points) {
      left = any ? std::min<double>(left, point.X) : point.X;
      right = any ? std::max<double>(right, point.X) : point.X;
      top = any ? std::min<double>(top, point.Y) : point.Y;
      bottom = any ? std::max<double>(bottom, point.Y) : point.Y;
      any = true;
    }
  const QRectF bounds(QPointF(left, top), QPointF(right, bottom));
  if (!any || bounds.width() <= 0 || bounds.height() <= 0 || ASize.isEmpty()) return {};
  QImage image(ASize, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const double margin = 4;
  const double scale = std::min((ASize.width() - 2 * margin) / std::max(bounds.width(), 1.0),
                                (ASize.height() - 2 * margin) / std::max(bounds.height(), 1.0));
  painter.translate(margin + (ASize.width() - 2 * margin - bounds.width() * scale) / 2,
                    margin + (ASize.height() - 2 * margin - bounds.height() * scale) / 2);
  painter.scale(scale, scale);
  painter.translate(-bounds.left(), -bounds.top());
  for (const TMetafileShape& shape : ADrawing.Shapes) {
    QPen pen(ColorOf(shape.PenColor));
    pen.setCosmetic(true);
    pen.setWidthF(std::max(1.0, shape.PenWidth * scale));
    painter.setPen(shape.PenVisible ? pen : QPen(Qt::NoPen));
    painter.setBrush(shape.BrushVisible ? QBrush(ColorOf(shape.BrushColor)) : QBrush(Qt::NoBrush));
    const bool corners =
        shape.Kind == TMetafileShape::TKind::mskRectangle || shape.Kind == TMetafileShape::TKind::mskEllipse;
    QPolygonF polygon;
    if (corners)
      for (const TMetafilePoint& point : shape.Points) polygon << QPointF(point.X, point.Y);
    else polygon = DrawnPoints(shape.Points, scale);
    switch (shape.Kind) {
      case TMetafileShape::TKind::mskPolyline: painter.drawPolyline(polygon); break;
      case TMetafileShape::TKind::mskPolygon: painter.drawPolygon(polygon); break;
      case TMetafileShape::TKind::mskRectangle:
        if (polygon.size() == 2) painter.drawRect(QRectF(polygon[0], polygon[1]).normalized());
        break;
      case TMetafileShape::TKind::mskEllipse:
        if (polygon.size() == 2) painter.drawEllipse(QRectF(polygon[0], polygon[1]).normalized());
        break;
    }
  }
  return image;
}

QImage GraphicImage(const TGraphic& AGraphic, const QSize& AMetafileSize) {
  const auto* encoded = dynamic_cast<const TEncodedGraphic*>(&AGraphic);
  if (!encoded || encoded->Empty()) return {};
  const std::vector<std::uint8_t>& bytes = encoded->Bytes();
  if (dynamic_cast<const TMetafile*>(encoded)) {
    try {
      return MetafileImage(ReadMetafileDrawing(bytes), AMetafileSize);
    } catch (const EInvalidMetafile&) {
      return {};
    }
  }
  QImage image;
  image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), encoded->FormatName().c_str());
  return image;
}

}  // namespace qvx
