// Metafile pictures as the previews, the forms' pictures and the chart previews
// draw them: enhanced or Windows metafile bytes read into a drawing and made into
// the picture of an image whose size the first byte chooses. Whatever the
// shapes, the picture's work stays within what it is given, no line or polygon
// keeps more than kMaxPointsDrawn points, every point drawn is a pixel near the
// image, and making it costs time in proportion to the bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/support/FuzzSupport.h"
#include "objects/MetafilePicture.h"
#include "objects/WindowsMetafile.h"

namespace metafile_picture_fuzz {

// The sizes the program draws pictures at: the open dialog's previews, the forms' pictures, a chart preview.
constexpr int kSizes[][2] = {{320, 240}, {108, 108}, {1, 1}, {1800, 1250}};

}  // namespace metafile_picture_fuzz

QVX_FUZZ_TARGET(MetafilePicture, AData, ASize) {
  using namespace qvx;
  if (ASize == 0) return 0;
  const auto& size = metafile_picture_fuzz::kSizes[AData[0] % std::size(metafile_picture_fuzz::kSizes)];
  try {
    const TMetafileDrawing drawing = ReadMetafileDrawing(std::span<const std::uint8_t>(AData + 1, ASize - 1));
    const TMetafilePicture picture = PlanMetafilePicture(drawing, size[0], size[1]);
    if (picture.Work > picture.WorkGiven || picture.Shapes.size() > drawing.Shapes.size()) __builtin_trap();
    for (const TPictureShape& shape : picture.Shapes) {
      if (shape.Points.size() > kMaxPointsDrawn || !(shape.PenWidth >= 1)) __builtin_trap();
      for (const TPicturePoint& point : shape.Points)
        if (!std::isfinite(point.X) || !std::isfinite(point.Y) || std::fabs(point.X) > 4 * size[0] + 8 ||
            std::fabs(point.Y) > 4 * size[1] + 8)
          __builtin_trap();
    }
  } catch (const EInvalidMetafile&) {}
  return 0;
}
