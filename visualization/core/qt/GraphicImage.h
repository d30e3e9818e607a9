// Pictures the object model keeps (a property's or setting's graphic, a
// project's or phase's preview) as Qt images, for the windows that show them:
// encoded pictures (PNG, JPEG, BMP) are decoded from their bytes, metafiles
// (enhanced, or Windows with or without the placeable header) are drawn from
// their outlines and fills on white.
//
//   const QImage picture = GraphicImage(*settings.GetNewGraphic("Logo"));
//   if (!picture.isNull()) label->setPixmap(QPixmap::fromImage(picture));
#pragma once

#include <QImage>
#include <QPaintDevice>
#include <QSize>

#include "objects/EnhancedMetafile.h"

namespace qvx {

class TGraphic;

// The picture of the graphic; a metafile is fitted into AMetafileSize (keeping
// its proportions, 4 pixels of margin). Null for an empty graphic, for bytes
// that do not decode and for a metafile that draws nothing.
QImage GraphicImage(const TGraphic& AGraphic, const QSize& AMetafileSize = QSize(320, 240));

// The drawing's shapes on white, fitted into ASize; null when it draws nothing.
QImage MetafileImage(const TMetafileDrawing& ADrawing, const QSize& ASize);

// The drawing's shapes fitted into the device, over what it holds, within the work its picture is given; false
// (and nothing drawn) when it draws nothing at the device's size.
bool DrawMetafile(QPaintDevice& ADevice, const TMetafileDrawing& ADrawing);

}  // namespace qvx
