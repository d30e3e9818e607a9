// The drawing of an enhanced metafile (EMF) as previews need it: its lines,
// polygons, rectangles and ellipses in logical units, each with the pen and
// brush selected when it was drawn. Records of other kinds (text, bitmaps,
// clipping, transforms) are passed over, so a preview shows the metafile's
// outlines and fills. Reading walks the records once; a record that does not
// fit its bytes ends the walk with what was read before it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/Exceptions.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EInvalidMetafile, Exception);

struct TMetafilePoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TMetafilePoint&, const TMetafilePoint&) = default;
};

struct TMetafileShape {
  enum class TKind : std::uint8_t { mskPolyline, mskPolygon, mskRectangle, mskEllipse };
  TKind Kind = TKind::mskPolyline;
  // A polyline's or polygon's points; a rectangle's or ellipse's two corners.
  std::vector<TMetafilePoint> Points;
  std::uint32_t PenColor = 0;  // 0x00BBGGRR
  std::int32_t PenWidth = 0;
  bool PenVisible = true;
  std::uint32_t BrushColor = 0xFFFFFF;
  bool BrushVisible = true;
};

struct TMetafileDrawing {
  // The header's bounds (inclusive, device units).
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  std::vector<TMetafileShape> Shapes;
};

// Raises EInvalidMetafile "The picture is no enhanced metafile." when the bytes
// do not start with an enhanced-metafile header.
TMetafileDrawing ReadEnhancedMetafile(std::span<const std::uint8_t> AData);

}  // namespace qvx
