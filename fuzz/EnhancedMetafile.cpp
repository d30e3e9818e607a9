// Enhanced-metafile bytes as the open dialog's previews read them (a project's
// or phase's .emf beside its files): the reader answers a drawing or refuses
// the bytes with EInvalidMetafile, never more points than the bytes hold, in one
// walk over the records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/support/FuzzSupport.h"
#include "objects/EnhancedMetafile.h"

QVX_FUZZ_TARGET(EnhancedMetafile, AData, ASize) {
  using namespace qvx;
  try {
    const TMetafileDrawing drawing = ReadEnhancedMetafile(std::span<const std::uint8_t>(AData, ASize));
    std::size_t points = 0;
    for (const TMetafileShape& shape : drawing.Shapes) points += shape.Points.size();
    // A point takes at least 4 bytes of a record, a line from the position 8 bytes of its own record.
    if (points > ASize) std::abort();
  } catch (const EInvalidMetafile&) {}
  return 0;
}
