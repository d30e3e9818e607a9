// Windows-metafile bytes as the previews and the forms' pictures read them (a
// project's or phase's metafile beside its files, a picture stored in the
// settings): the reader answers a drawing or refuses the bytes with
// EInvalidMetafile, never more points than the bytes hold, in one walk over the
// records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/support/FuzzSupport.h"
#include "objects/WindowsMetafile.h"

QVX_FUZZ_TARGET(WindowsMetafile, AData, ASize) {
  using namespace qvx;
  try {
    const TMetafileDrawing drawing = ReadMetafileDrawing(std::span<const std::uint8_t>(AData, ASize));
    std::size_t points = 0;
    for (const TMetafileShape& shape : drawing.Shapes) points += shape.Points.size();
    // A point takes at least 4 bytes of a record (a line's two points come with 10 bytes of their own record).
    if (points > ASize / 4 + 1) std::abort();
  } catch (const EInvalidMetafile&) {}
  return 0;
}
