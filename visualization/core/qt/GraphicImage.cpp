/*
 * Turns stored graphics into Qt images along two paths, chosen by the graphic's dynamic type.
 * Metafile bytes are parsed into shapes, laid out for the target size by PlanMetafilePicture and
 * painted one by one; other encoded pictures go to Qt's image decoders. Each path reports failure
 * as a null image.
 */
#include "visualization/core/qt/GraphicImage.h"

#include <QPainter>
#include <QPolygonF>

#include <vector>

#include "objects/MetafilePicture.h"
#include "objects/QvxGraphics.h"
#include "objects/WindowsMetafile.h"

namespace qvx {

namespace graphic_image {

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor ColorOf(std::uint32_t AColorRef) {
  return QColor(static_cast<int>(AColorRef & 0xFF), static_cast<int>((AColorRef >> 8) & 0xFF),
                static_cast<int>((AColorRef >> 16) & 0xFF));
}

}  // namespace graphic_image

using namespace graphic_image;

bool DrawMetafile(QPaintDevice& ADevice, const TMetafileDrawing& ADrawing) {
  const TMetafilePicture picture = PlanMetafilePicture(ADrawing, ADevice.width(), ADevice.height());
  // Leaves before a painter exists, so the device stays untouched.
  if (picture.WorkGiven <= 0) return false;
  QPainter painter(&ADevice);
  painter.setRenderHint(QPainter::Antialiasing);
  for (const TPictureShape& drawn : picture.Shapes) {
    const TMetafileShape& shape = *drawn.Shape;
    QPen pen(ColorOf(shape.PenColor));
    pen.setWidthF(drawn.PenWidth);
    painter.setPen(shape.PenVisible ? pen : QPen(Qt::NoPen));
    painter.setBrush(shape.BrushVisible ? QBrush(ColorOf(shape.BrushColor)) : QBrush(Qt::NoBrush));
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(drawn.Points.size()));
    for (const TPicturePoint& point : drawn.Points) polygon << QPointF(point.X, point.Y);
    switch (shape.Kind) {
      case TMetafileShape::TKind::mskPolyline: painter.drawPolyline(polygon); break;
      case TMetafileShape::TKind::mskPolygon: painter.drawPolygon(polygon); break;
      // Rectangles and ellipses take their first two points as opposite corners; normalized()
      // accepts them in either order.
      case TMetafileShape::TKind::mskRectangle: painter.drawRect(QRectF(polygon[0], polygon[1]).normalized()); break;
      case TMetafileShape::TKind::mskEllipse: painter.drawEllipse(QRectF(polygon[0], polygon[1]).normalized()); break;
    }
  }
  return true;
}

QImage MetafileImage(const TMetafileDrawing& ADrawing, const QSize& ASize) {
  if (ASize.isEmpty()) return {};
  QImage image(ASize, QImage::Format_RGB32);
  image.fill(Qt::white);
  // The white image is dropped when nothing was drawn, so callers can tell it from a picture.
  if (!DrawMetafile(image, ADrawing)) return {};
  return image;
}

QImage GraphicImage(const TGraphic& AGraphic, const QSize& AMetafileSize) {
  const auto* encoded = dynamic_cast<const TEncodedGraphic*>(&AGraphic);
  if (!encoded || encoded->Empty()) return {};
  const std::vector<std::uint8_t>& bytes = encoded->Bytes();
  // Tested inside the encoded case because a metafile is an encoded graphic too. Only
  // EInvalidMetafile becomes a null image; other exceptions reach the caller.
  if (dynamic_cast<const TMetafile*>(encoded)) {
    try {
      return MetafileImage(ReadMetafileDrawing(bytes), AMetafileSize);
    } catch (const EInvalidMetafile&) {
      return {};
    }
  }
  QImage image;
  // Bytes that fail to decode leave the image null, which is the result callers test for.
  image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), encoded->FormatName().c_str());
  return image;
}

}  // namespace qvx
