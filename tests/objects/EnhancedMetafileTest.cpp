// The enhanced-metafile reader: shapes with the pen and brush selected when
// they were drawn (objects of the table and stock objects), 16-bit and 32-bit
// points, poly-polygons, lines from the current position; a record that does
// not fit its bytes ends the walk, and bytes without the header are refused.
#include "objects/EnhancedMetafile.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/EmfRecords.h"

namespace qvx {
namespace enhanced_metafile_test {

using TKind = TMetafileShape::TKind;

TEST(EnhancedMetafile, ShapesKeepThePenAndBrushSelectedWhenTheyWereDrawn) {
  test::TEmfRecords emf(0, 0, 99, 49);
  emf.Record(38, {3, 0, 2, 0, 0x00FF0000});  // pen 3: solid, 2 wide, blue
  emf.Record(39, {4, 0, 0x000000FF, 0});     // brush 4: solid red
  emf.Record(37, {3});
  emf.Record(37, {4});
  emf.Points16(86, {0, 0, 10, 0, 10, 10});     // a polygon
  emf.Record(37, {0x80000005});                // the stock null brush
  emf.Record(43, {20, 5, 40, 25});             // a rectangle
  emf.Record(37, {0x80000008});                // the stock null pen
  emf.Record(42, {50, 5, 60, 15});             // an ellipse
  emf.Record(37, {0x80000007});                // the stock black pen
  emf.Record(27, {70, 0});                     // move to
  emf.Record(54, {80, 10});                    // line to
  emf.Record(4, {0, 0, 0, 0, 2, 1, 2, 3, 4});  // a polyline of 32-bit points
  emf.Record(40, {3});
  emf.Record(37, {3});  // deleted: the pen stays the black one
  emf.Points16(87, {5, 5, 6, 6});
  emf.End();
  emf.Record(43, {0, 0, 1, 1});  // after the end: not read
  const TMetafileDrawing drawing = ReadEnhancedMetafile(emf.Bytes());
  EXPECT_EQ(drawing.Right, 99);
  EXPECT_EQ(drawing.Bottom, 49);
  ASSERT_EQ(drawing.Shapes.size(), 6u);
  const TMetafileShape& polygon = drawing.Shapes[0];
  EXPECT_EQ(polygon.Kind, TKind::mskPolygon);
  EXPECT_EQ(polygon.Points, (std::vector<TMetafilePoint>{{0, 0}, {10, 0}, {10, 10}}));
  EXPECT_EQ(polygon.PenColor, 0x00FF0000u);
  EXPECT_EQ(polygon.PenWidth, 2);
  EXPECT_EQ(polygon.BrushColor, 0x000000FFu);
  EXPECT_TRUE(polygon.BrushVisible);
  EXPECT_EQ(drawing.Shapes[1].Kind, TKind::mskRectangle);
  EXPECT_FALSE(drawing.Shapes[1].BrushVisible);
  EXPECT_EQ(drawing.Shapes[2].Kind, TKind::mskEllipse);
  EXPECT_FALSE(drawing.Shapes[2].PenVisible);
  EXPECT_EQ(drawing.Shapes[3].Points, (std::vector<TMetafilePoint>{{70, 0}, {80, 10}}));
  EXPECT_TRUE(drawing.Shapes[3].PenVisible);
  EXPECT_EQ(drawing.Shapes[3].PenColor, 0u);
  EXPECT_EQ(drawing.Shapes[4].Points, (std::vector<TMetafilePoint>{{1, 2}, {3, 4}}));
  EXPECT_EQ(drawing.Shapes[5].PenColor, 0u);
}

TEST(EnhancedMetafile, PolyPolygonsSplitByTheirCounts) {
  test::TEmfRecords emf(0, 0, 9, 9);
  // Two polygons of 3 and 2 points, 16-bit.
  emf.Record(91, {0, 0, 0, 0, 2, 5, 3, 2, 0x00000000, 0x00010001, 0x00000002, 0x00030003, 0x00040004});
  emf.End();
  const TMetafileDrawing drawing = ReadEnhancedMetafile(emf.Bytes());
  ASSERT_EQ(drawing.Shapes.size(), 2u);
  EXPECT_EQ(drawing.Shapes[0].Points, (std::vector<TMetafilePoint>{{0, 0}, {1, 1}, {2, 0}}));
  EXPECT_EQ(drawing.Shapes[1].Points, (std::vector<TMetafilePoint>{{3, 3}, {4, 4}}));
}

TEST(EnhancedMetafile, DamagedRecordsEndTheWalkAndOtherBytesAreRefused) {
  struct TCase {
    const char* Name;
    std::uint32_t Count;  // the polygon's point count claimed
    std::size_t Shapes;
  };
  for (const TCase& c : {TCase{"a count past the record", 1000, 1}, TCase{"a count that fits", 2, 2}}) {
    SCOPED_TRACE(c.Name);
    test::TEmfRecords emf(0, 0, 9, 9);
    emf.Record(43, {0, 0, 5, 5});
    emf.Record(86, {0, 0, 0, 0, c.Count, 0x00010001, 0x00020002});
    emf.End();
    EXPECT_EQ(ReadEnhancedMetafile(emf.Bytes()).Shapes.size(), c.Shapes);
  }
  // A record whose size runs past the bytes ends the walk with what was read.
  test::TEmfRecords cut(0, 0, 9, 9);
  cut.Record(43, {0, 0, 5, 5});
  cut.Record(43, {1, 1, 4, 4});
  cut.Bytes().resize(cut.Bytes().size() - 4);
  EXPECT_EQ(ReadEnhancedMetafile(cut.Bytes()).Shapes.size(), 1u);
  // A size of zero would walk for ever: it ends the walk too.
  test::TEmfRecords zero(0, 0, 9, 9);
  zero.Record(43, {0, 0, 5, 5});
  zero.Bytes()[92] = 0;
  EXPECT_TRUE(ReadEnhancedMetafile(zero.Bytes()).Shapes.empty());
  for (const std::vector<std::uint8_t>& bytes :
       {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(88, 0), std::vector<std::uint8_t>{'G', 'I', 'F', '8'}})
    EXPECT_THROW(ReadEnhancedMetafile(bytes), EInvalidMetafile);
}

}  // namespace enhanced_metafile_test
}  // namespace qvx
