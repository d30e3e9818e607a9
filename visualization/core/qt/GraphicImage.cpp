#include "visualization/core/qt/GraphicImage.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

#include "objects/QvxGraphics.h"
#include "objects/WindowsMetafile.h"

namespace qvx {

namespace graphic_image {

QColor ColorOf(std::uint32_t AColorRef) {
  return QColor(static_cast<int>(AColorRef & 0xFF), static_cast<int>((AColorRef >> 8) & 0xFF),
                static_cast<int>((AColorRef >> 16) & 0xFF));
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
    QPolygonF polygon;
    for (const TMetafilePoint& point : shape.Points) polygon << QPointF(point.X, point.Y);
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
