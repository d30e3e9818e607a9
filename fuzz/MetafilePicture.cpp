// Metafile pictures as the previews, the forms' pictures and the chart previews
// draw them: enhanced or Windows metafile bytes read into a drawing and made into
// the picture of an image whose size the first byte chooses. Whatever the
// shapes, the picture's work stays within what it is given, no line or polygon
// keeps more than kMaxPointsDrawn points, no pen is drawn wider than what covers
// the image, every point drawn is a pixel near the image, and making it costs
// time in proportion to the bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/MetafileFuzzing.h"
#include "objects/MetafilePicture.h"
#include "objects/WindowsMetafile.h"

QVX_FUZZ_TARGET(MetafilePicture, AData, ASize) {
  using namespace qvx;
  if (ASize == 0) return 0;
  const fuzz::TPictureSize size = fuzz::MetafilePictureSize(AData[0]);
  try {
    const TMetafileDrawing drawing = ReadMetafileDrawing(std::span<const std::uint8_t>(AData + 1, ASize - 1));
    const TMetafilePicture picture = PlanMetafilePicture(drawing, size.Width, size.Height);
    if (picture.Work > picture.WorkGiven || picture.Shapes.size() > drawing.Shapes.size()) __builtin_trap();
    for (const TPictureShape& shape : picture.Shapes) {
      if (shape.Points.size() > kMaxPointsDrawn || !(shape.PenWidth >= 1) ||
          shape.PenWidth > 2.0 * (size.Width + size.Height))
        __builtin_trap();
      for (const TPicturePoint& point : shape.Points)
        if (!std::isfinite(point.X) || !std::isfinite(point.Y) || std::fabs(point.X) > 4 * size.Width + 8 ||
            std::fabs(point.Y) > 4 * size.Height + 8)
          __builtin_trap();
    }
  } catch (const EInvalidMetafile&) {}
  return 0;
}
