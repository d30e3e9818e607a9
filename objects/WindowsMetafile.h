// The drawing of a Windows metafile (WMF), with or without the placeable
// header in front, as previews need it: its lines, polygons, rectangles and
// ellipses in logical units with the pen and brush selected when each was
// drawn, in the same form as an enhanced metafile's drawing. Records of other
// kinds (text, bitmaps, regions, palettes, mapping) are passed over, but the
// objects they create take their slots of the object table, so the pens and
// brushes selected by index are the ones the metafile means. Reading walks the
// records once; a record that does not fit its bytes ends the walk with what
// was read before it.
#pragma once

#include <cstdint>
#include <span>

#include "objects/EnhancedMetafile.h"

namespace qvx {

// The bounds are the placeable header's bounding box, else the window set by
// the records (origin and extent), else all zero. Raises EInvalidMetafile "The
// picture is no Windows metafile." when the bytes start with neither header.
TMetafileDrawing ReadWindowsMetafile(std::span<const std::uint8_t> AData);

// An enhanced or a Windows metafile, by its header; EInvalidMetafile "The
// picture is no metafile." for bytes of neither kind.
TMetafileDrawing ReadMetafileDrawing(std::span<const std::uint8_t> AData);

}  // namespace qvx
