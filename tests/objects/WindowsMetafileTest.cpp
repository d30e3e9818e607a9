// The Windows-metafile reader: shapes with the pen and brush selected by
// object index (every created object, fonts and palettes too, takes the lowest
// free slot), rectangles and ellipses with their corners in the record's
// reversed order, lines from the position, poly-polygons; bounds from the
// placeable header or the window; a record that does not fit its bytes ends the
// walk, and bytes of neither header are refused.
#include "objects/WindowsMetafile.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/EmfRecords.h"
#include "tests/support/WmfRecords.h"

namespace qvx {
namespace windows_metafile_test {

using TKind = TMetafileShape::TKind;
using test::TWmfRecords;

constexpr std::uint16_t kCreatePen = 0x02FA, kCreateBrush = 0x02FC, kCreateFont = 0x02FB, kSelect = 0x012D,
                        kDelete = 0x01F0, kPolygon = 0x0324, kPolyline = 0x0325, kPolyPolygon = 0x0538,
                        kRectangle = 0x041B, kEllipse = 0x0418, kMoveTo = 0x0214, kLineTo = 0x0213, kWindowOrg = 0x020B,
                        kWindowExt = 0x020C;

TEST(WindowsMetafile, ShapesKeepThePenAndBrushOfTheirObjectSlots) {
  TWmfRecords wmf(TWmfRecords::Placeable(-10, -5, 110, 55));
  wmf.Record(kCreatePen, {0, 3, 0, 0x0000, 0x00FF});  // slot 0: solid, 3 wide, blue (0x00FF0000)
  wmf.Record(kCreateFont, {12, 0, 0, 0, 400});        // slot 1: a font, only taking its slot
  wmf.Record(kCreateBrush, {0, 0x00FF, 0x0000, 0});   // slot 2: solid red
  wmf.Record(kSelect, {0});
  wmf.Record(kSelect, {2});
  wmf.Record(kPolygon, {3, 0, 0, 10, 0, 10, 10});
  wmf.Record(kRectangle, {25, 40, 5, 20});  // bottom, right, top, left
  wmf.Record(kDelete, {1});
  wmf.Record(kCreateBrush, {1, 0, 0, 0});  // the null brush takes the freed slot 1
  wmf.Record(kSelect, {1});
  wmf.Record(kEllipse, {15, 60, 5, 50});
  wmf.Record(kCreatePen, {5, 0, 0, 0, 0});  // slot 3: the null pen
  wmf.Record(kSelect, {3});
  wmf.Record(kMoveTo, {0, 70});  // y, x
  wmf.Record(kLineTo, {10, 80});
  wmf.Record(kSelect, {9});  // no such object: the pen stays
  wmf.Record(kPolyline, {2, 1, 2, 3, 4});
  wmf.End();
  wmf.Record(kRectangle, {1, 1, 0, 0});  // after the end: not read
  const TMetafileDrawing drawing = ReadWindowsMetafile(wmf.Bytes());
  EXPECT_EQ(drawing.Left, -10);
  EXPECT_EQ(drawing.Top, -5);
  EXPECT_EQ(drawing.Right, 110);
  EXPECT_EQ(drawing.Bottom, 55);
  ASSERT_EQ(drawing.Shapes.size(), 5u);
  const TMetafileShape& polygon = drawing.Shapes[0];
  EXPECT_EQ(polygon.Kind, TKind::mskPolygon);
  EXPECT_EQ(polygon.Points, (std::vector<TMetafilePoint>{{0, 0}, {10, 0}, {10, 10}}));
  EXPECT_EQ(polygon.PenColor, 0x00FF0000u);
  EXPECT_EQ(polygon.PenWidth, 3);
  EXPECT_EQ(polygon.BrushColor, 0x000000FFu);
  const TMetafileShape& rectangle = drawing.Shapes[1];
  EXPECT_EQ(rectangle.Kind, TKind::mskRectangle);
  EXPECT_EQ(rectangle.Points, (std::vector<TMetafilePoint>{{20, 5}, {40, 25}}));
  EXPECT_EQ(drawing.Shapes[2].Kind, TKind::mskEllipse);
  EXPECT_FALSE(drawing.Shapes[2].BrushVisible);
  EXPECT_TRUE(drawing.Shapes[2].PenVisible);
  EXPECT_EQ(drawing.Shapes[3].Points, (std::vector<TMetafilePoint>{{70, 0}, {80, 10}}));
  EXPECT_FALSE(drawing.Shapes[3].PenVisible);
  EXPECT_EQ(drawing.Shapes[4].Kind, TKind::mskPolyline);
  EXPECT_EQ(drawing.Shapes[4].Points, (std::vector<TMetafilePoint>{{1, 2}, {3, 4}}));
}

TEST(WindowsMetafile, WithoutThePlaceableHeaderTheWindowGivesTheBoundsAndThePenStartsBlack) {
  TWmfRecords wmf;
  wmf.Record(kWindowOrg, {10, 20});    // y, x
  wmf.Record(kWindowExt, {100, 200});  // y, x
  wmf.Record(kPolyPolygon, {2, 3, 3, 0, 0, 5, 0, 5, 5, 10, 10, 15, 10, 15, 15});
  wmf.End();
  const TMetafileDrawing drawing = ReadWindowsMetafile(wmf.Bytes());
  EXPECT_EQ(drawing.Left, 20);
  EXPECT_EQ(drawing.Top, 10);
  EXPECT_EQ(drawing.Right, 220);
  EXPECT_EQ(drawing.Bottom, 110);
  ASSERT_EQ(drawing.Shapes.size(), 2u);
  EXPECT_EQ(drawing.Shapes[1].Points, (std::vector<TMetafilePoint>{{10, 10}, {15, 10}, {15, 15}}));
  EXPECT_EQ(drawing.Shapes[0].PenColor, 0u);
  EXPECT_TRUE(drawing.Shapes[0].PenVisible);
  EXPECT_EQ(drawing.Shapes[0].BrushColor, 0xFFFFFFu);
}

TEST(WindowsMetafile, ARecordThatDoesNotFitEndsTheWalkAndShortParametersAreSkipped) {
  TWmfRecords wmf;
  wmf.Record(kPolygon, {50, 0, 0});                   // 50 points announced, one there: skipped
  wmf.Record(kRectangle, {1, 2});                     // too short: skipped
  wmf.Record(kPolyPolygon, {2, 60000, 60000, 0, 0});  // counts beyond the points: skipped
  wmf.Record(kRectangle, {4, 3, 2, 1});
  std::vector<std::uint8_t> bytes = wmf.Bytes();
  // A record claiming more words than remain.
  for (std::uint8_t b : {0xFF, 0xFF, 0x00, 0x00, 0x1B, 0x04, 1, 0}) bytes.push_back(b);
  const TMetafileDrawing drawing = ReadWindowsMetafile(bytes);
  ASSERT_EQ(drawing.Shapes.size(), 1u);
  EXPECT_EQ(drawing.Shapes[0].Points, (std::vector<TMetafilePoint>{{1, 2}, {3, 4}}));
}

TEST(WindowsMetafile, BytesOfNeitherHeaderAreRefusedAndTheKindIsTakenFromTheHeader) {
  const std::vector<std::vector<std::uint8_t>> refused = {
      {}, {1, 0, 9}, {3, 0, 9, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0xD7, 0xCD, 0xC6, 0x9A, 0, 0}};
  for (const auto& bytes : refused) {
    EXPECT_THROW(ReadWindowsMetafile(bytes), EInvalidMetafile);
    EXPECT_THROW(ReadMetafileDrawing(bytes), EInvalidMetafile);
  }
  try {
    ReadWindowsMetafile(refused[1]);
  } catch (const EInvalidMetafile& E) {
    EXPECT_STREQ(E.what(), "The picture is no Windows metafile.");
  }
  TWmfRecords wmf(TWmfRecords::Placeable(0, 0, 10, 10));
  wmf.Record(kRectangle, {4, 3, 2, 1});
  wmf.End();
  EXPECT_EQ(ReadMetafileDrawing(wmf.Bytes()).Shapes.size(), 1u);
  test::TEmfRecords emf(0, 0, 9, 9);
  emf.Record(43, {1, 2, 3, 4});
  emf.End();
  EXPECT_EQ(ReadMetafileDrawing(emf.Bytes()).Shapes.size(), 1u);
}

}  // namespace windows_metafile_test
}  // namespace qvx
