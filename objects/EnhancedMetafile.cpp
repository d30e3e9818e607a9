/*
 * Turns the bytes of an enhanced metafile into a flat list of shapes. Read checks the header, then
 * walks the records in file order and hands each to Record, which either changes the drawing state
 * (position, pen, brush, object table) or adds a shape. Each shape takes a copy of the pen and
 * brush of that moment, so the order of records decides its look. Unknown record types and records
 * too short for their fields are skipped, while a broken record size ends the walk and keeps the
 * shapes found so far.
 */
#include "objects/EnhancedMetafile.h"

#include <unordered_map>

namespace qvx {

namespace enhanced_metafile {

constexpr std::uint32_t kHeader = 1, kPolyBezier = 2, kPolygon = 3, kPolyline = 4, kPolyBezierTo = 5, kPolylineTo = 6,
                        kPolyPolyline = 7, kPolyPolygon = 8, kEndOfFile = 14, kMoveTo = 27, kSelectObject = 37,
                        kCreatePen = 38, kCreateBrush = 39, kDeleteObject = 40, kEllipse = 42, kRectangle = 43,
                        kLineTo = 54, kPolyBezier16 = 85, kPolygon16 = 86, kPolyline16 = 87, kPolyBezierTo16 = 88,
                        kPolylineTo16 = 89, kPolyPolyline16 = 90, kPolyPolygon16 = 91, kExtCreatePen = 95;
// This bit separates the two index ranges in Select: 0x80000005 means stock object 5, while a
// plain 5 is looked up in the object table.
constexpr std::uint32_t kStockObject = 0x80000000u;
constexpr std::uint32_t kNullPenStyle = 5, kNullBrushStyle = 1;

// Builds the value byte by byte, lowest first, so neither alignment nor the host's byte order
// matters. There is no bounds check: callers make sure that AAt + 4 lies within the data.
std::uint32_t U32(std::span<const std::uint8_t> AData, std::size_t AAt) {
  return static_cast<std::uint32_t>(AData[AAt]) | static_cast<std::uint32_t>(AData[AAt + 1]) << 8 |
         static_cast<std::uint32_t>(AData[AAt + 2]) << 16 | static_cast<std::uint32_t>(AData[AAt + 3]) << 24;
}
std::int32_t I32(std::span<const std::uint8_t> AData, std::size_t AAt) {
  return static_cast<std::int32_t>(U32(AData, AAt));
}
std::int32_t I16(std::span<const std::uint8_t> AData, std::size_t AAt) {
  // The cast to a signed 16-bit type carries the sign over: bytes FF FF give -1, not 65535.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(AData[AAt] | AData[AAt + 1] << 8));
}

// A pen or a brush of the object table.
struct TObject {
  // The field order matters, as Record fills these objects with positional braces.
  bool IsPen = false;
  bool Visible = true;
  std::uint32_t Color = 0;
  std::int32_t Width = 0;
};

// What the next shape is drawn with. The initial values equal those that stock objects 0 and 7
// set, so shapes drawn before any selection have a defined look.
struct TState {
  std::uint32_t PenColor = 0;
  std::int32_t PenWidth = 0;
  bool PenVisible = true;
  std::uint32_t BrushColor = 0xFFFFFF;
  bool BrushVisible = true;
  TMetafilePoint Position;
};

// Stock objects need no table entry. Indices 5 and 8 only hide the brush or the pen and leave its
// colour as it was; an index not listed changes nothing.
void SelectStock(TState& AState, std::uint32_t AIndex) {
  switch (AIndex) {
    case 0: AState.BrushColor = 0xFFFFFF, AState.BrushVisible = true; break;
    case 1: AState.BrushColor = 0xC0C0C0, AState.BrushVisible = true; break;
    case 2: AState.BrushColor = 0x808080, AState.BrushVisible = true; break;
    case 3: AState.BrushColor = 0x404040, AState.BrushVisible = true; break;
    case 4: AState.BrushColor = 0x000000, AState.BrushVisible = true; break;
    case 5: AState.BrushVisible = false; break;
    case 6: AState.PenColor = 0xFFFFFF, AState.PenWidth = 0, AState.PenVisible = true; break;
    case 7: AState.PenColor = 0x000000, AState.PenWidth = 0, AState.PenVisible = true; break;
    case 8: AState.PenVisible = false; break;
    default: break;
  }
}

class TReader {
public:
  explicit TReader(std::span<const std::uint8_t> AData) : FData(AData) {}

  TMetafileDrawing Read() {
    // The size test comes first because || stops there: the reads at 40 and at the bounds below
    // need the bytes to exist.
    if (FData.size() < 88 || U32(FData, 0) != kHeader || U32(FData, 40) != 0x464D4520)
      throw EInvalidMetafile("The picture is no enhanced metafile.");
    FDrawing.Left = I32(FData, 8);
    FDrawing.Top = I32(FData, 12);
    FDrawing.Right = I32(FData, 16);
    FDrawing.Bottom = I32(FData, 20);
    std::size_t at = 0;
    while (at + 8 <= FData.size()) {
      const std::uint32_t type = U32(FData, at);
      const std::uint32_t size = U32(FData, at + 4);
      // A size of at least 8 guarantees that the walk advances. The remaining length is found by
      // subtraction, as at + size could wrap where std::size_t has 32 bits.
      if (size < 8 || size % 4 != 0 || size > FData.size() - at) break;
      const std::span<const std::uint8_t> record = FData.subspan(at, size);
      if (type == kEndOfFile) break;
      Record(type, record);
      at += size;
    }
    // Moves the result out, so a reader serves for one call of Read.
    return std::move(FDrawing);
  }

private:
  void Record(std::uint32_t AType, std::span<const std::uint8_t> ARecord) {
    switch (AType) {
      case kPolygon:
      case kPolyline:
      case kPolyBezier:
      case kPolyBezierTo:
      case kPolylineTo:
        Points(AType == kPolygon, AType == kPolyBezierTo || AType == kPolylineTo, ARecord, false);
        break;
      case kPolygon16:
      case kPolyline16:
      case kPolyBezier16:
      case kPolyBezierTo16:
      case kPolylineTo16:
        Points(AType == kPolygon16, AType == kPolyBezierTo16 || AType == kPolylineTo16, ARecord, true);
        break;
      case kPolyPolygon:
      case kPolyPolyline: PolyPoints(AType == kPolyPolygon, ARecord, false); break;
      case kPolyPolygon16:
      case kPolyPolyline16: PolyPoints(AType == kPolyPolygon16, ARecord, true); break;
      case kMoveTo:
        // The size tests in these cases cover the last field read: here the one at 12 takes 4
        // bytes, hence 16.
        if (ARecord.size() >= 16) FState.Position = {I32(ARecord, 8), I32(ARecord, 12)};
        break;
      case kLineTo:
        if (ARecord.size() >= 16) {
          const TMetafilePoint to{I32(ARecord, 8), I32(ARecord, 12)};
          // Each line becomes a shape of its own: a move to (0, 0) and lines to (10, 0) and (10,
          // 5) give two polylines of two points, the second starting where the first ended.
          Add(TMetafileShape::TKind::mskPolyline, {FState.Position, to});
          FState.Position = to;
        }
        break;
      case kRectangle:
      case kEllipse:
        if (ARecord.size() >= 24)
          Add(AType == kRectangle ? TMetafileShape::TKind::mskRectangle : TMetafileShape::TKind::mskEllipse,
              {{I32(ARecord, 8), I32(ARecord, 12)}, {I32(ARecord, 16), I32(ARecord, 20)}});
        break;
      case kCreatePen:
        // An index already in the table is overwritten, so a number can be used again for a new
        // object.
        if (ARecord.size() >= 28)
          FObjects[U32(ARecord, 8)] = {true, U32(ARecord, 12) != kNullPenStyle, U32(ARecord, 24), I32(ARecord, 16)};
        break;
      case kExtCreatePen:
        if (ARecord.size() >= 44)
          FObjects[U32(ARecord, 8)] = {true, (U32(ARecord, 28) & 0xF) != kNullPenStyle, U32(ARecord, 40),
                                       I32(ARecord, 32)};
        break;
      case kCreateBrush:
        if (ARecord.size() >= 24)
          FObjects[U32(ARecord, 8)] = {false, U32(ARecord, 12) != kNullBrushStyle, U32(ARecord, 16), 0};
        break;
      case kSelectObject:
        if (ARecord.size() >= 12) Select(U32(ARecord, 8));
        break;
      case kDeleteObject:
        // Deleting a selected object does not affect the drawing state, because Select copied its
        // values.
        if (ARecord.size() >= 12) FObjects.erase(U32(ARecord, 8));
        break;
      default: break;
    }
  }

  void Select(std::uint32_t AIndex) {
    if (AIndex & kStockObject) {
      SelectStock(FState, AIndex & ~kStockObject);
      return;
    }
    // An index without an entry leaves the current pen and brush in place.
    const auto it = FObjects.find(AIndex);
    if (it == FObjects.end()) return;
    const TObject& object = it->second;
    if (object.IsPen) {
      FState.PenVisible = object.Visible;
      FState.PenColor = object.Color & 0xFFFFFF;
      FState.PenWidth = object.Width < 0 ? 0 : object.Width;
    } else {
      FState.BrushVisible = object.Visible;
      FState.BrushColor = object.Color & 0xFFFFFF;
    }
  }

  // The points of ACount at AAt (16-bit or 32-bit pairs); false when they do not fit.
  bool ReadPoints(std::span<const std::uint8_t> ARecord, std::size_t AAt, std::uint64_t ACount, bool AShort,
                  std::vector<TMetafilePoint>& APoints) const {
    const std::uint64_t width = AShort ? 4 : 8;
    // Dividing the space left avoids the overflow that ACount * width could bring: in a 100-byte
    // record with points from 28, 72 / 8 allows 9 wide points. The first test keeps the
    // subtraction from wrapping.
    if (AAt > ARecord.size() || ACount > (ARecord.size() - AAt) / width) return false;
    for (std::uint64_t i = 0; i < ACount; ++i) {
      const std::size_t p = AAt + static_cast<std::size_t>(i * width);
      APoints.push_back(AShort ? TMetafilePoint{I16(ARecord, p), I16(ARecord, p + 2)}
                               : TMetafilePoint{I32(ARecord, p), I32(ARecord, p + 4)});
    }
    return true;
  }

  void Points(bool APolygon, bool AFromPosition, std::span<const std::uint8_t> ARecord, bool AShort) {
    if (ARecord.size() < 28) return;
    std::vector<TMetafilePoint> points;
    // Records that continue from the current position do not store their start, so it is put in
    // front: two stored points give a shape of three.
    if (AFromPosition) points.push_back(FState.Position);
    if (!ReadPoints(ARecord, 28, U32(ARecord, 24), AShort, points) || points.empty()) return;
    // Only reached when all points could be read, so a cut-off record leaves the position
    // unchanged.
    if (AFromPosition) FState.Position = points.back();
    Add(APolygon ? TMetafileShape::TKind::mskPolygon : TMetafileShape::TKind::mskPolyline, std::move(points));
  }

  void PolyPoints(bool APolygon, std::span<const std::uint8_t> ARecord, bool AShort) {
    if (ARecord.size() < 32) return;
    const std::uint64_t polygons = U32(ARecord, 24);
    const std::uint64_t total = U32(ARecord, 28);
    // Checked before the counts are used, so that the table of one 4-byte count per polygon lies
    // within the record. The points follow it: two polygons put them at 32 + 8 = 40.
    if (polygons > (ARecord.size() - 32) / 4) return;
    const std::size_t pointsAt = 32 + static_cast<std::size_t>(polygons * 4);
    std::vector<TMetafilePoint> all;
    if (!ReadPoints(ARecord, pointsAt, total, AShort, all)) return;
    std::size_t next = 0;
    for (std::uint64_t k = 0; k < polygons; ++k) {
      const std::uint64_t count = U32(ARecord, 32 + static_cast<std::size_t>(k * 4));
      // The counts share out the points read: 3 and 4 with a total of 7 take points 0 to 2 and 3
      // to 6. A count beyond what is left ends the record, but the shapes already added stay.
      if (count > all.size() - next) return;
      Add(APolygon ? TMetafileShape::TKind::mskPolygon : TMetafileShape::TKind::mskPolyline,
          {all.begin() + static_cast<std::ptrdiff_t>(next),
           all.begin() + static_cast<std::ptrdiff_t>(next + static_cast<std::size_t>(count))});
      next += static_cast<std::size_t>(count);
    }
  }

  void Add(TMetafileShape::TKind AKind, std::vector<TMetafilePoint> APoints) {
    TMetafileShape shape;
    shape.Kind = AKind;
    shape.Points = std::move(APoints);
    // Copied by value, so selecting another pen or brush later does not alter shapes already
    // added.
    shape.PenColor = FState.PenColor;
    shape.PenWidth = FState.PenWidth;
    shape.PenVisible = FState.PenVisible;
    shape.BrushColor = FState.BrushColor;
    shape.BrushVisible = FState.BrushVisible;
    FDrawing.Shapes.push_back(std::move(shape));
  }

  // A view only: the caller's bytes must stay alive while Read runs.
  std::span<const std::uint8_t> FData;
  TMetafileDrawing FDrawing;
  TState FState;
  // Keyed by the index each create record carries.
  std::unordered_map<std::uint32_t, TObject> FObjects;
};

}  // namespace enhanced_metafile

TMetafileDrawing ReadEnhancedMetafile(std::span<const std::uint8_t> AData) {
  // The temporary reader ends with this statement; the drawing returned holds its own points and
  // does not refer to AData.
  return enhanced_metafile::TReader(AData).Read();
}

}  // namespace qvx
