/*
 * Walks the records of a Windows metafile once and turns its drawing records into shapes, choosing
 * between this reader and the enhanced one by the leading bytes. The reader checks the optional
 * placeable header and the metafile header, then passes the parameters of one record after another
 * to a dispatcher. The dispatcher updates drawing state (position, window, object table, selected
 * pen and brush) or adds a shape with a copy of the current pen and brush. This state carries over
 * between records, so they must be handled in file order.
 */
#include "objects/WindowsMetafile.h"

#include <functional>
#include <queue>
#include <unordered_map>
#include <utility>

namespace qvx {

namespace windows_metafile {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kHeaderSize = 18;
// The largest object index a record can name.
constexpr std::uint32_t kMaxObjectIndex = 0xFFFF;

constexpr std::uint16_t kEndOfFile = 0x0000, kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C, kLineTo = 0x0213,
                        kMoveTo = 0x0214, kPolygon = 0x0324, kPolyline = 0x0325, kPolyPolygon = 0x0538,
                        kRectangle = 0x041B, kEllipse = 0x0418, kRoundRect = 0x061C, kSelectObject = 0x012D,
                        kDeleteObject = 0x01F0, kCreatePenIndirect = 0x02FA, kCreateBrushIndirect = 0x02FC,
                        kCreateFontIndirect = 0x02FB, kCreatePalette = 0x00F7, kCreatePatternBrush = 0x01F9,
                        kDibCreatePatternBrush = 0x0142, kCreateRegion = 0x06FF;
constexpr std::uint16_t kNullPenStyle = 5, kNullBrushStyle = 1;
// A pattern brush is drawn as a mid grey fill.
constexpr std::uint32_t kPatternColor = 0x808080;

// Little-endian: the bytes 0C 02 give 0x020C. The read is not range-checked, so callers compare
// the size first.
std::uint16_t U16(std::span<const std::uint8_t> AData, std::size_t AAt) {
  return static_cast<std::uint16_t>(AData[AAt] | AData[AAt + 1] << 8);
}
// The cast to 16 bits before widening restores the sign: FF FF gives -1, not 65535.
std::int32_t I16(std::span<const std::uint8_t> AData, std::size_t AAt) {
  return static_cast<std::int16_t>(U16(AData, AAt));
}
std::uint32_t U32(std::span<const std::uint8_t> AData, std::size_t AAt) {
  return static_cast<std::uint32_t>(U16(AData, AAt)) | static_cast<std::uint32_t>(U16(AData, AAt + 2)) << 16;
}

// Accepts header type 1 or 2 with a header size of 9 words, which is the 18 bytes of kHeaderSize.
bool IsHeader(std::span<const std::uint8_t> AData, std::size_t AAt) {
  if (AData.size() < AAt + kHeaderSize) return false;
  const std::uint16_t type = U16(AData, AAt);
  return (type == 1 || type == 2) && U16(AData, AAt + 2) == 9;
}

// What an object slot holds: a pen, a brush, or another object (font, palette, region) that only takes the slot.
struct TObject {
  enum class TKind : std::uint8_t { okPen, okBrush, okOther };
  TKind Kind = TKind::okOther;
  bool Visible = true;
  std::uint32_t Color = 0;
  std::int32_t Width = 0;
};

// Good for one Read, which moves the drawing out. The bytes are only viewed, so they must outlive
// the reader.
class TReader {
public:
  explicit TReader(std::span<const std::uint8_t> AData) : FData(AData) {}

  TMetafileDrawing Read() {
    std::size_t at = 0;
    if (FData.size() >= kPlaceableSize && U32(FData, 0) == kPlaceableKey) {
      FPlaceable = true;
      // The box follows the 4-byte key and a 2-byte handle, hence offset 6.
      FDrawing.Left = I16(FData, 6);
      FDrawing.Top = I16(FData, 8);
      FDrawing.Right = I16(FData, 10);
      FDrawing.Bottom = I16(FData, 12);
      at = kPlaceableSize;
    }
    if (!IsHeader(FData, at)) throw EInvalidMetafile("The picture is no Windows metafile.");
    at += kHeaderSize;
    while (at + 6 <= FData.size()) {
      // The size counts 16-bit words and includes these 6 leading bytes. Doubling in 64 bits keeps
      // a huge count huge: 0x80000003 words would wrap to 6 bytes in 32 bits and pass the test
      // below.
      const std::uint64_t size = static_cast<std::uint64_t>(U32(FData, at)) * 2;
      const std::uint16_t function = U16(FData, at + 4);
      // A record shorter than its own size and function fields would make the subtraction below
      // wrap, and a size of 0 would keep the walk on the same spot. The position stays within the
      // data, so the other subtraction cannot wrap.
      if (size < 6 || size > FData.size() - at) break;
      if (function == kEndOfFile) break;
      // The record's parameters, after its size and function.
      Record(function, FData.subspan(at + 6, static_cast<std::size_t>(size) - 6));
      at += static_cast<std::size_t>(size);
    }
    // The last origin and extent set by the records count here. A negative extent is kept, which
    // puts Right left of Left or Bottom above Top.
    if (!FPlaceable && FHasWindowExtent) {
      FDrawing.Left = FWindowOrigin.X;
      FDrawing.Top = FWindowOrigin.Y;
      FDrawing.Right = FWindowOrigin.X + FWindowExtent.X;
      FDrawing.Bottom = FWindowOrigin.Y + FWindowExtent.Y;
    }
    return std::move(FDrawing);
  }

private:
  void Record(std::uint16_t AFunction, std::span<const std::uint8_t> AParams) {
    switch (AFunction) {
      // Parameters of these records are stored last first, so y comes before x: the words 10, 20
      // mean the point (20, 10).
      case kSetWindowOrg:
        if (AParams.size() >= 4) FWindowOrigin = {I16(AParams, 2), I16(AParams, 0)};
        break;
      case kSetWindowExt:
        if (AParams.size() >= 4) {
          FWindowExtent = {I16(AParams, 2), I16(AParams, 0)};
          FHasWindowExtent = true;
        }
        break;
      case kMoveTo:
        if (AParams.size() >= 4) FPosition = {I16(AParams, 2), I16(AParams, 0)};
        break;
      case kLineTo:
        if (AParams.size() >= 4) {
          const TMetafilePoint to{I16(AParams, 2), I16(AParams, 0)};
          // Each line becomes a polyline of two points, and its end is the start of the next.
          // Polygons and polylines leave the position alone.
          Add(TMetafileShape::TKind::mskPolyline, {FPosition, to});
          FPosition = to;
        }
        break;
      case kPolygon:
      case kPolyline:
        if (AParams.size() >= 2) {
          std::vector<TMetafilePoint> points;
          // Point lists, unlike single points, are stored x first. They start after the 2-byte
          // count.
          if (ReadPoints(AParams, 2, U16(AParams, 0), points) && !points.empty())
            Add(AFunction == kPolygon ? TMetafileShape::TKind::mskPolygon : TMetafileShape::TKind::mskPolyline,
                std::move(points));
        }
        break;
      case kPolyPolygon: PolyPolygon(AParams); break;
      case kRectangle:
      case kEllipse:
      // A rounded rectangle has its corner size in the first 4 bytes; these are skipped and it is
      // drawn with square corners.
      case kRoundRect: {
        // The corners come last, bottom first: bottom, right, top, left.
        const std::size_t at = AFunction == kRoundRect ? 4 : 0;
        if (AParams.size() >= at + 8)
          Add(AFunction == kEllipse ? TMetafileShape::TKind::mskEllipse : TMetafileShape::TKind::mskRectangle,
              {{I16(AParams, at + 6), I16(AParams, at + 4)}, {I16(AParams, at + 2), I16(AParams, at)}});
        break;
      }
      // The low four bits hold the line style and the rest are flags, so 0x2005 is still the null
      // pen. The colour is at 6, after the style and both width coordinates; y is not used and a
      // negative x becomes 0.
      case kCreatePenIndirect:
        // Style, width (a point: x, y), colour.
        if (AParams.size() >= 10)
          Create({TObject::TKind::okPen, (U16(AParams, 0) & 0xF) != kNullPenStyle, U32(AParams, 6) & 0xFFFFFF,
                  I16(AParams, 2) < 0 ? 0 : I16(AParams, 2)});
        else Create({});
        // A record too short to read still takes a slot, or the indexes of later objects would
        // shift.
        break;
      case kCreateBrushIndirect:
        // Style, colour, hatch.
        if (AParams.size() >= 6)
          Create({TObject::TKind::okBrush, U16(AParams, 0) != kNullBrushStyle, U32(AParams, 2) & 0xFFFFFF, 0});
        else Create({});
        break;
      case kCreatePatternBrush:
      case kDibCreatePatternBrush: Create({TObject::TKind::okBrush, true, kPatternColor, 0}); break;
      case kCreateFontIndirect:
      case kCreatePalette:
      case kCreateRegion: Create({}); break;
      case kSelectObject:
        if (AParams.size() >= 2) Select(U16(AParams, 0));
        break;
      case kDeleteObject:
        // Only a slot that was really in use is freed. Freeing one twice would let two later
        // objects receive the same index.
        if (AParams.size() >= 2 && FObjects.erase(U16(AParams, 0)) > 0) FFree.push(U16(AParams, 0));
        break;
      default: break;
    }
  }

  // A new object takes the lowest free slot of the table.
  void Create(const TObject& AObject) {
    // Freed slots lie below FNext, so they are used first. With 0, 1 and 2 created and 2 and 0
    // deleted, the next objects get 0, 2 and then 3. When no index is left, the object is dropped.
    std::uint32_t index = 0;
    if (!FFree.empty()) {
      index = FFree.top();
      FFree.pop();
    } else if (FNext <= kMaxObjectIndex) index = FNext++;
    else return;
    FObjects[index] = AObject;
  }

  // Copies the object, so a pen or brush deleted while selected stays in use until another is
  // selected. An unknown index or an object of another kind changes nothing.
  void Select(std::uint32_t AIndex) {
    const auto it = FObjects.find(AIndex);
    if (it == FObjects.end()) return;
    const TObject& object = it->second;
    if (object.Kind == TObject::TKind::okPen) {
      FPen = object;
    } else if (object.Kind == TObject::TKind::okBrush) {
      FBrush = object;
    }
  }

  // ACount 16-bit points at AAt; false when they do not fit.
  static bool ReadPoints(std::span<const std::uint8_t> AParams, std::size_t AAt, std::uint64_t ACount,
                         std::vector<TMetafilePoint>& APoints) {
    // The first test keeps the subtraction from wrapping. Ten bytes read from offset 2 hold two
    // points, so a count of 3 is refused before anything is added.
    if (AAt > AParams.size() || ACount > (AParams.size() - AAt) / 4) return false;
    APoints.reserve(APoints.size() + static_cast<std::size_t>(ACount));
    for (std::uint64_t i = 0; i < ACount; ++i) {
      const std::size_t p = AAt + static_cast<std::size_t>(i * 4);
      APoints.push_back({I16(AParams, p), I16(AParams, p + 2)});
    }
    return true;
  }

  // Layout: the number of polygons, one point count for each, then the points of all in a row.
  // Counts 3 and 4 put the points at byte 6 and need 7 of them; the polygons take points 0 to 2
  // and 3 to 6. If the total does not fit, no polygon is added.
  void PolyPolygon(std::span<const std::uint8_t> AParams) {
    if (AParams.size() < 2) return;
    const std::uint64_t polygons = U16(AParams, 0);
    if (polygons > (AParams.size() - 2) / 2) return;
    std::uint64_t total = 0;
    for (std::uint64_t k = 0; k < polygons; ++k) total += U16(AParams, 2 + static_cast<std::size_t>(k * 2));
    const std::size_t pointsAt = 2 + static_cast<std::size_t>(polygons * 2);
    std::vector<TMetafilePoint> all;
    if (!ReadPoints(AParams, pointsAt, total, all)) return;
    std::size_t next = 0;
    for (std::uint64_t k = 0; k < polygons; ++k) {
      const std::size_t count = U16(AParams, 2 + static_cast<std::size_t>(k * 2));
      if (count == 0) continue;
      Add(TMetafileShape::TKind::mskPolygon,
          {all.begin() + static_cast<std::ptrdiff_t>(next), all.begin() + static_cast<std::ptrdiff_t>(next + count)});
      next += count;
    }
  }

  // Pen and brush are copied into the shape, so later selections do not change what was drawn
  // before.
  void Add(TMetafileShape::TKind AKind, std::vector<TMetafilePoint> APoints) {
    TMetafileShape shape;
    shape.Kind = AKind;
    shape.Points = std::move(APoints);
    shape.PenColor = FPen.Color;
    shape.PenWidth = FPen.Width;
    shape.PenVisible = FPen.Visible;
    shape.BrushColor = FBrush.Color;
    shape.BrushVisible = FBrush.Visible;
    FDrawing.Shapes.push_back(std::move(shape));
  }

  std::span<const std::uint8_t> FData;
  TMetafileDrawing FDrawing;
  bool FPlaceable = false;
  bool FHasWindowExtent = false;
  TMetafilePoint FWindowOrigin, FWindowExtent, FPosition;
  // A device context starts with the black pen and the white brush.
  TObject FPen{TObject::TKind::okPen, true, 0x000000, 0};
  TObject FBrush{TObject::TKind::okBrush, true, 0xFFFFFF, 0};
  std::unordered_map<std::uint32_t, TObject> FObjects;
  // With std::greater the top is the smallest free index.
  std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<>> FFree;
  std::uint32_t FNext = 0;
};

// An enhanced metafile starts with record type 1 and has the signature " EMF" at byte 40; 88 bytes
// is its smallest header.
bool IsEnhanced(std::span<const std::uint8_t> AData) {
  return AData.size() >= 88 && U32(AData, 0) == 1 && U32(AData, 40) == 0x464D4520;
}

}  // namespace windows_metafile

TMetafileDrawing ReadWindowsMetafile(std::span<const std::uint8_t> AData) {
  return windows_metafile::TReader(AData).Read();
}

TMetafileDrawing ReadMetafileDrawing(std::span<const std::uint8_t> AData) {
  // Outside the try block, so errors of the enhanced reader keep their own text. Its leading bytes
  // 01 00 00 00 would fail the Windows header test, where the second word must be 9.
  if (windows_metafile::IsEnhanced(AData)) return ReadEnhancedMetafile(AData);
  try {
    return ReadWindowsMetafile(AData);
  } catch (const EInvalidMetafile&) {
    throw EInvalidMetafile("The picture is no metafile.");
  }
}

}  // namespace qvx
