// Metafile pictures drawn by the painter as the previews, the forms' pictures and
// the chart previews draw them: enhanced or Windows metafile bytes read into a
// drawing and drawn into an image whose size the first byte chooses. Whatever the
// shapes (self-crossing lines and polygons, wide pens), drawing stays within the
// work the picture is given, so that it costs time in proportion to the bytes and
// the image; the image has the size asked for, or there is none.
#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/MetafileFuzzing.h"
#include "objects/WindowsMetafile.h"
#include "visualization/core/qt/GraphicImage.h"

QVX_FUZZ_TARGET(MetafileDrawing, AData, ASize) {
  using namespace qvx;
  if (ASize == 0) return 0;
  const fuzz::TPictureSize size = fuzz::MetafilePictureSize(AData[0]);
  try {
    const QImage image = MetafileImage(ReadMetafileDrawing(std::span<const std::uint8_t>(AData + 1, ASize - 1)),
                                       QSize(size.Width, size.Height));
    if (!image.isNull() && image.size() != QSize(size.Width, size.Height)) __builtin_trap();
  } catch (const EInvalidMetafile&) {}
  return 0;
}
