// Lines, line-piece batches, pipes, disks, spheres, torus segments, axes and
// cross sections: what they store, the arrays a batch hands to renderers, and
// what each adds to a plot's bounding box.
#include "visualization/core/PlotRecLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/Box.h"
#include "core/SystemColors.h"
#include "model/datamodel/ElementSides.h"
#include "runtime/Exceptions.h"
#include "tests/support/PointExpectations.h"
#include "tests/support/ScopedLoopThreads.h"
#include "visualization/core/PlotRecLineBatch.h"
#include "visualization/core/SharedVertices.h"

namespace qvx {
namespace plot_rec_lines_test {

// Both corners are copied out of the box, so they stay valid after the local TBox in ExtentOf is
// gone.
struct TExtent {
  TQvxPointRec Min, Max;
};

// The box of one record, or nothing when it adds nothing.
std::optional<TExtent> ExtentOf(const TPlotRec& ARecord) {
  // The box starts empty and the record is the one thing that expands it. If it is still empty
  // afterwards, the record added nothing, and the corners are read only once that is ruled out.
  TBox box;
  ARecord.ExpandBoundingBox(box);
  if (box.IsEmpty()) return std::nullopt;
  return TExtent{box.Min().AsQvxPointRec(), box.Max().AsQvxPointRec()};
}

// The ASSERT leaves this helper before an empty optional is read, but it does not end the calling
// test, which goes on with its next statement. The class name in the message tells which record
// had no extent.
void ExpectExtent(const TPlotRec& ARecord, const TQvxPointRec& AMin, const TQvxPointRec& AMax) {
  const auto extent = ExtentOf(ARecord);
  ASSERT_TRUE(extent.has_value()) << ARecord.ClassName();
  test::ExpectNear(extent->Min, AMin);
  test::ExpectNear(extent->Max, AMax);
}

TEST(PlotRecLinesTest, ALineIsThinExactlyWithoutWidth) {
  TPlotRecLine line;
  EXPECT_EQ(line.LineStyle(), TPenStyle::psSolid);
  EXPECT_FALSE(line.IsLinear());
  // IsLinear follows the width in both directions: 0 switches it on, and a width as small as 0.01
  // switches it off again. A fresh line is not linear, so its default width is not 0.
  line.SetLineWidth(0);
  EXPECT_TRUE(line.IsLinear());
  line.SetLineWidth(0.01);
  EXPECT_FALSE(line.IsLinear());
  // The smaller coordinates are spread over both ends, so taking one end as the minimum would
  // fail: x and y have their least values (-1, 0) at the second end, z its least (3) at the first.
  line.SetLineProperties({1, 2, 3}, {-1, 0, 5}, TPenStyle::psDash);
  EXPECT_EQ(line.LineStyle(), TPenStyle::psDash);
  ExpectExtent(line, {-1, 0, 3}, {1, 2, 5});
}

TEST(PlotRecLinesTest, LinePiecesGrowByHalfAndHandOutTheirArrays) {
  TPlotRecLinePieces pieces;
  EXPECT_EQ(pieces.LineWidth(), 0);
  // Room for 100 lines is there before the first one is added. The 101st line added below no
  // longer fits and makes the capacity grow by half, from 100 to 150.
  EXPECT_EQ(pieces.Capacity(), 100);
  EXPECT_FALSE(ExtentOf(pieces).has_value());
  // With no line added there is no array to hand out, so both pointers raise instead of returning
  // null. A renderer has to check the count before asking for them.
  EXPECT_THROW(pieces.GetColourPointer(), ERangeError);
  EXPECT_THROW(pieces.GetIndexPointer(), ERangeError);
  // Line i stands at x = i and has colour i, so a value read back later shows which line it came
  // from.
  for (int i = 0; i < 101; ++i) pieces.AddLine({double(i), 0, 0}, {double(i), 1, -1}, i, nullptr);
  EXPECT_EQ(pieces.Capacity(), 150);
  EXPECT_EQ(pieces.Count(), 101);
  EXPECT_EQ(pieces.GetVectorValueAt(6 * 100), 100.0f);
  EXPECT_EQ(pieces.GetVectorValueAt(6 * 100 + 4), 1.0f);
  EXPECT_EQ(pieces.GetColorAt(99), 99);
  ExpectExtent(pieces, {0, 0, -1}, {100, 1, 0});
  // Checked against the capacity: the unfilled slots answer zero.
  EXPECT_EQ(pieces.GetColorAt(149), 0);
  // 149 is the last slot of the capacity of 150, so 150 is the first index that raises, although
  // only 101 lines are filled.
  EXPECT_THROW(pieces.GetColorAt(150), ERangeError);
  EXPECT_THROW(pieces.GetVectorValueAt(-1), ERangeError);
  // A capacity of 100 would cut off the last of the 101 lines, so the batch refuses it instead of
  // dropping a line.
  EXPECT_THROW(pieces.SetCapacity(100), EListError);
}

TEST(PlotRecLinesTest, LinePieceColoursAreLessTransparentThanTriangles) {
  for (const bool transparent : {true, false}) {
    TPlotRecLinePieces pieces;
    // The switch is set before any line is added and before the colour array is asked for, because
    // the alpha byte in that array depends on it.
    pieces.SetIsTransparent(transparent);
    for (int i = 0; i < 3; ++i) pieces.AddLine({0, 0, 0}, {1, 0, 0}, 0x030201, nullptr);
    // The array has four bytes for each point and two points for each line, so three lines give 24
    // bytes. The lowest byte of the colour comes first: 0x030201 is handed out as 1, 2, 3 and then
    // alpha.
    const std::uint8_t* bits = pieces.GetColourPointer();
    // 204 is 80 percent of 255, and both ends of a line carry the same alpha.
    const std::uint8_t alpha = transparent ? 204 : 255;
    for (int point = 0; point < 6; ++point)
      EXPECT_EQ(std::vector<std::uint8_t>(bits + 4 * point, bits + 4 * point + 4),
                (std::vector<std::uint8_t>{1, 2, 3, alpha}));
    // The indices simply count the points. The three lines coincide here, yet their ends are not
    // merged, and the result is 0 to 5.
    const std::uint32_t* indices = pieces.GetIndexPointer();
    EXPECT_EQ(std::vector<std::uint32_t>(indices, indices + 6), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
  }
}

TEST(PlotRecLinesTest, PiecesOfOneColourAndSideShareThemAndTellEachApartOnceAnotherComes) {
  // A made-up address that is never read through in this test. It only has to be non-null and
  // recognisable when a piece hands its side back.
  T3DElemSide* side = reinterpret_cast<T3DElemSide*>(std::uintptr_t{0x40});
  // The colour is also used as the end x of its line. After a copy, the position and the colour of
  // a piece can thus be checked against each other.
  auto batchOf = [&](std::initializer_list<TColor> AColors, T3DElemSide* ASide) {
    auto pieces = std::make_unique<TPlotRecLinePieces>();
    for (const TColor color : AColors) pieces->AddLine({0, 0, 0}, {double(color), 0, 0}, color, ASide);
    return pieces;
  };
  auto colours = [](const TPlotRecLinePieces& APieces) {
    std::vector<TColor> result;
    for (std::int32_t i = 0; i < APieces.Count(); ++i) result.push_back(APieces.GetColorAt(i));
    return result;
  };
  // The first two batches agree in colour and side, so joining them can go on sharing. The third
  // brings colour 7 and no side, which forces the joined batch to tell its pieces apart.
  const auto same = batchOf({5, 5}, side), alike = batchOf({5}, side), other = batchOf({7, 5}, nullptr);
  // Sources extended first, copied in any order: what appending one after the other gives.
  for (const TPlotRecLinePieces* second : {alike.get(), other.get()}) {
    TPlotRecLinePieces target;
    // ExtendLines makes room and returns the index of the first new line, so at1 is 0 and at2 is
    // 2. The lines themselves are still to be copied there.
    const std::int32_t at1 = target.ExtendLines(*same);
    const std::int32_t at2 = target.ExtendLines(*second);
    // The second source is copied before the first on purpose. Each copy writes only the range it
    // was given, so the order must not matter.
    target.CopyLinesFrom(*second, at2);
    target.CopyLinesFrom(*same, at1);
    TPlotRecLinePieces appended;
    appended.AppendLines(*same);
    appended.AppendLines(*second);
    EXPECT_EQ(colours(target), colours(appended));
    EXPECT_EQ(colours(target),
              second == alike.get() ? (std::vector<TColor>{5, 5, 5}) : (std::vector<TColor>{5, 5, 7, 5}));
    // Piece 1 is the last one of the first source and piece 2 the first one of the second, so a
    // side that spilled over the seam would show here.
    EXPECT_EQ(target.GetElementSide(1), side);
    EXPECT_EQ(target.GetElementSide(2), second == alike.get() ? side : nullptr);
    // Index 15 is the end x of piece 2, which batchOf made equal to its colour. The coordinates
    // must have moved together with the colours.
    EXPECT_EQ(target.GetVectorValueAt(6 * 2 + 3), float(target.GetColorAt(2)));
  }
  // Counted without its source, a copy of another colour still comes out right.
  TPlotRecLinePieces target;
  // A bare count says nothing about the colours or sides to come. They become known only in the
  // copies: 5 and 5 go to slots 0 and 1, and 9 goes to slot 2.
  const std::int32_t at = target.ExtendLines(3);
  target.CopyLinesFrom(*same, at);
  target.CopyLinesFrom(*batchOf({9}, nullptr), at + 2);
  EXPECT_EQ(colours(target), (std::vector<TColor>{5, 5, 9}));
  // A new colour after shared ones: the earlier pieces keep theirs, the slots beyond the count zero.
  auto pieces = batchOf({3, 3, 3}, side);
  // This is the moment sharing ends: the three earlier pieces must get colour 3 and the side
  // written out for each of them before piece 3 takes colour 4 and no side.
  pieces->AddLine({0, 0, 0}, {1, 0, 0}, 4, nullptr);
  EXPECT_EQ(colours(*pieces), (std::vector<TColor>{3, 3, 3, 4}));
  EXPECT_EQ(pieces->GetElementSide(2), side);
  EXPECT_EQ(pieces->GetElementSide(3), nullptr);
  EXPECT_EQ(pieces->GetColorAt(99), 0);
  // Slot 99 lies within the capacity but beyond the single piece. It answers zero and no side even
  // while the batch shares one colour, so the shared value must not leak into unfilled slots.
  EXPECT_EQ(alike->GetColorAt(99), 0);
  EXPECT_EQ(alike->GetElementSide(99), nullptr);
  EXPECT_THROW(alike->GetColorAt(100), ERangeError);
  // Point 7 is the second end of piece 3, so byte 28 is the lowest byte of its colour, 4.
  EXPECT_EQ(pieces->GetColourPointer()[4 * 7], 4);
}

TEST(PlotRecLinesTest, ALineBatchKeepsItsLinesInSinglePrecisionAndItsBoxInDouble) {
  // The batch is given only a raw pointer. The side is declared first so that it is destroyed
  // after the batch.
  const std::unique_ptr<T3DElemSide> side = T3DElemSide::CreateClusterBorderSide();
  TPlotRecLineBatch batch(clBtnFace, TPenStyle::psDash, 0, side.get());
  EXPECT_EQ(batch.Color(), ColorToRGB(clBtnFace));
  EXPECT_TRUE(batch.IsLinear());
  EXPECT_FALSE(ExtentOf(batch).has_value());
  // An empty batch reports one sub item but has none to hand out at index 0, so callers cannot
  // take this number as the count of lines.
  EXPECT_EQ(batch.GetNrSubItems(), 1);
  EXPECT_THROW(batch.GetSubItem(0), ERangeError);
  // More lines than the first capacity, one end beyond single precision and one not a number.
  constexpr double kFine = 1.0 + 1e-12;
  for (int i = 0; i < 150; ++i) batch.AddLine({kFine * i, 0, 0}, {kFine * i, 1, 0});
  // The not-a-number start is left out of the box while its partner, -1e100, still counts: each
  // end is judged on its own. The square of 1e100 still fits a double, but that of 1e300 in the
  // next line does not.
  batch.AddLine({std::numeric_limits<double>::quiet_NaN(), 0, 0}, {0, -1e100, 0});
  batch.AddLine({0, 1e300, 0}, {0, 0, 0});
  batch.FitToCount();
  ASSERT_EQ(batch.Count(), 152);
  EXPECT_EQ(batch.GetNrSubItems(), 152);
  // The stored point is the rounded one: the 1e-12 in kFine is far below what a float can tell
  // apart near 1.
  EXPECT_EQ(batch.StartPoint(149), (TQvxPointRec{static_cast<float>(kFine * 149), 0, 0}));
  EXPECT_EQ(batch.GetVectorPointer()[6 * 149 + 4], 1.0F);
  EXPECT_THROW(batch.EndPoint(152), ERangeError);
  // The box of the ends as given: exact, beyond single precision too; the
  // ends a box leaves out (not a number, too far to square) left out.
  TBox box;
  batch.ExpandBoundingBox(box);
  // Compared exactly on purpose. A box made from the stored floats would end at 149 and miss the
  // small excess of kFine * 149.
  EXPECT_EQ(box.MaxX(), kFine * 149);
  EXPECT_EQ(box.MinY(), -1e100);
  EXPECT_EQ(box.MaxY(), 1.0);
}

// A store of the given places, x, y, z each.
std::shared_ptr<shared_vertices::TVertexStore> StoreOf(const std::vector<float>& AValues) {
  auto store = std::make_shared<shared_vertices::TVertexStore>();
  store->Values.ResizeForOverwrite(AValues.size());
  std::copy(AValues.begin(), AValues.end(), store->Values.begin());
  // HostCount counts vertices, not floats: 15 values make 5 vertices.
  store->HostCount = static_cast<std::int32_t>(AValues.size() / 3);
  return store;
}

TEST(PlotRecLinesTest, ALineBatchIndexesVerticesOnlyWhenEveryEndLiesExactlyAtOne) {
  const std::unique_ptr<T3DElemSide> side = T3DElemSide::CreateClusterBorderSide();
  // Vertex 4 is at vertex 1's place: the least is taken.
  const auto store = StoreOf({0, 0, 0, 1, 0, 0, 1, 1, 0, 0.5F, 0.25F, 0, 1, 0, 0});
  // The table is built from the same values as the store handed to IndexVertices. The two belong
  // together, since an index found in the table is used to read the store.
  const shared_vertices::TPlaceTable places(store->Values.data(), store->HostCount);
  TPlotRecLineBatch batch(clBtnFace, TPenStyle::psSolid, 2, side.get());
  // A batch without lines is not indexed, and the call says so by returning false.
  EXPECT_FALSE(batch.IndexVertices(store, places));
  constexpr double kFine = 1.0 + 1e-12;
  // kFine becomes exactly 1 in single precision, so this end lies at vertex 1. The comparison is
  // made with the stored floats, not with the doubles that were given.
  batch.AddLine({0, 0, 0}, {kFine, 0, 0});
  batch.AddLine({1, 0, 0}, {1, 1, 0});
  batch.FitToCount();
  const std::optional<TExtent> before = ExtentOf(batch);
  ASSERT_TRUE(batch.IndexVertices(store, places));
  EXPECT_TRUE(batch.IsIndexed());
  // Two indices make a line: 0 to 1, then 1 to 2. Both lines use vertex 1 for the end they share,
  // and the duplicate vertex 4 does not appear.
  EXPECT_EQ(std::vector<std::uint32_t>(batch.GetIndexPointer(), batch.GetIndexPointer() + 4),
            (std::vector<std::uint32_t>{0, 1, 1, 2}));
  // The batch points into the store's own array instead of copying it. While it is indexed it has
  // no separate array of ends, so GetVectorPointer raises.
  EXPECT_EQ(batch.GetVertexPointer(), store->Values.data());
  EXPECT_THROW(batch.GetVectorPointer(), ERangeError);
  EXPECT_EQ(batch.EndPoint(0), (TQvxPointRec{1, 0, 0}));
  EXPECT_EQ(batch.StartPoint(1), (TQvxPointRec{1, 0, 0}));
  EXPECT_THROW(batch.StartPoint(2), ERangeError);
  // The box stays that of the ends as given.
  ASSERT_TRUE(ExtentOf(batch).has_value());
  EXPECT_EQ(ExtentOf(batch)->Max.X, before->Max.X);
  // A sub item is a line of its own, here with its end read through the indices from vertex 2.
  EXPECT_EQ(dynamic_cast<TPlotRecLine*>(batch.GetSubItem(1))->EndPoint(), (TQvxPointRec{1, 1, 0}));
  // A line added later: the batch keeps its ends again.
  batch.AddLine({1, 1, 0}, {2, 2, 0});
  EXPECT_FALSE(batch.IsIndexed());
  EXPECT_THROW(batch.GetIndexPointer(), ERangeError);
  std::vector<float> ends;
  // FillEnds writes six floats for each line. The first two lines come back with the places of
  // their vertices, followed by the new line.
  batch.FillEnds(ends);
  EXPECT_EQ(ends, (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 2, 2, 0}));
  EXPECT_EQ(batch.GetVectorPointer()[15], 2.0F);
  // (2, 2, 0) is no vertex's place: nothing changes.
  EXPECT_FALSE(batch.IndexVertices(store, places));
  // Indexing is all or nothing: five of the six ends lie at vertices, but the one that does not
  // keeps the whole batch on its own ends.
  EXPECT_FALSE(batch.IsIndexed());
  EXPECT_EQ(batch.EndPoint(2), (TQvxPointRec{2, 2, 0}));
}

TEST(PlotRecLinesTest, APlaceTableFindsTheLeastVertexAtAPlaceHoweverManyThreadsEnterThem) {
  // Every place three times over (and a negative zero apart from zero): more than one thread enters them.
  constexpr std::int32_t kPlaces = 30000;
  // The remainder and quotient by 173 give each i its own grid place, so vertex v and vertex v %
  // 30000 share a place and no others do. Three copies make 90000 vertices.
  std::vector<float> values;
  for (std::int32_t copy = 0; copy < 3; ++copy)
    for (std::int32_t i = 0; i < kPlaces; ++i)
      values.insert(values.end(), {static_cast<float>(i % 173), static_cast<float>(i / 173), i == 0 ? -0.0F : 0.0F});
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded);
    test::ScopedLoopThreads loop(8);
    const shared_vertices::TPlaceTable places(values.data(), 3 * kPlaces, threaded);
    // The least vertex has to win whichever thread enters its copy first. For example, vertex
    // 60005 is the third copy of place 5 and must be found as 5.
    for (std::int32_t v = 0; v < 3 * kPlaces; ++v)
      ASSERT_EQ(places.Find(values.data() + static_cast<std::size_t>(v) * 3), static_cast<std::uint32_t>(v % kPlaces));
    const float zero[3] = {0, 0, 0};
    const float elsewhere[3] = {0.5F, 0, 0};
    // Place 0 was entered with a z of -0.0, which compares equal to 0.0 as a float. It is still
    // not found, so places are told apart more strictly than by ==.
    EXPECT_EQ(places.Find(zero), shared_vertices::TPlaceTable::kNone);
    EXPECT_EQ(places.Find(elsewhere), shared_vertices::TPlaceTable::kNone);
  }
}

TEST(PlotRecLinesTest, PipesResolveTheirColourAndKeepTheirEnds) {
  TPlotRecPipe pipe({0, 0, 0}, {0, 0, 4}, clBtnFace, 0.3, nullptr);
  EXPECT_EQ(pipe.Color(), ColorToRGB(clBtnFace));
  EXPECT_EQ(pipe.LineWidth(), 0.3);
  // The box spans the two ends of the axis only; the width of 0.3 does not widen it.
  ExpectExtent(pipe, {0, 0, 0}, {0, 0, 4});
  TPlotRecPipeSelected selected({0, 0, 0}, {1, 0, 0}, true, 0xFF, 1, nullptr);
  EXPECT_TRUE(selected.GetIsTransparent());
  // The third and fourth points are the normals, given after the two ends, and they are kept as
  // they are.
  TPlotRecSoftClusterPipe border({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0xFF, 1, nullptr);
  EXPECT_EQ(border.Normal1(), (TQvxPointRec{0, 1, 0}));
  EXPECT_EQ(border.Normal2(), (TQvxPointRec{0, 0, 1}));
}

TEST(PlotRecLinesTest, ADiskSpansAShortAxisWithANormalAndItsExtentWithout) {
  TPlotRecDisk disk;
  EXPECT_EQ(disk.Radius(), 1.0);
  EXPECT_TRUE(disk.IsFilled());
  test::ExpectNear(disk.StartPoint().AsQvxPointRec(), {0, 0, 0});
  test::ExpectNear(disk.EndPoint().AsQvxPointRec(), {0, 1, 0});

  const TQvxPoint normal(0, 0, 1);
  // With a normal, the ends lie one unit to either side of the centre along it. The radius of 6
  // has no part in them.
  disk.SetDiskProperties({0, 0, 0}, 6, false, &normal, true);
  test::ExpectNear(disk.StartPoint().AsQvxPointRec(), {0, 0, -1});
  test::ExpectNear(disk.EndPoint().AsQvxPointRec(), {0, 0, 1});
  EXPECT_EQ(disk.Radius(), 6);
  EXPECT_FALSE(disk.IsFilled());
  EXPECT_TRUE(disk.AsSymbol());

  // Without a normal, the same two points become the corners of the disk's extent: the centre
  // minus and plus 6 in x and y, with z unchanged.
  disk.SetDiskProperties({0, 0, 0}, 6, true, nullptr, false);
  test::ExpectNear(disk.StartPoint().AsQvxPointRec(), {-6, -6, 0});
  test::ExpectNear(disk.EndPoint().AsQvxPointRec(), {6, 6, 0});
  ExpectExtent(disk, {-6, -6, 0}, {6, 6, 0});
  EXPECT_EQ(disk.ElemSide(), nullptr);
}

TEST(PlotRecLinesTest, SpheresAndTorusSegmentsAddTheCubeOfTheirRadius) {
  const TPlotRecSphere sphere({10, 0, 0}, 1);
  ExpectExtent(sphere, {9, -1, -1}, {11, 1, 1});

  const TPlotRecTorusSegmentWithArrows torus({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2, 0.5, 0, 1.5);
  // The cube has a half side of 2, the radius, in all three directions. It is not narrowed to the
  // arc from 0 to 1.5, nor widened by the line width of 0.5.
  ExpectExtent(torus, {-2, -2, -2}, {2, 2, 2});
  // None of the record defaults.
  EXPECT_FALSE(torus.GetIsDepthSensitive());
  EXPECT_FALSE(torus.GetIsDepthLeading());
  EXPECT_FALSE(torus.GetIsTransparent());
  EXPECT_EQ(torus.Color(), 0);
  EXPECT_EQ(torus.LineWidth(), 0.5);
  EXPECT_TRUE(torus.IsStartArrowVisible());
  EXPECT_TRUE(torus.IsStopArrowVisible());
  EXPECT_EQ(torus.Start(), 0);
  EXPECT_EQ(torus.Stop(), 1.5);
}

TEST(PlotRecLinesTest, AxesAddNothingAndCrossSectionsTheirPolygon) {
  EXPECT_FALSE(ExtentOf(TPlotRec2DModelAxis()).has_value());
  EXPECT_FALSE(ExtentOf(TPlotRec3DModelAxis()).has_value());

  TPlotRecCrossSec section(3);
  EXPECT_EQ(section.CrossSecIndex(), 3);
  EXPECT_EQ(section.PRCSType(), TPRCSType::prcsArea);
  EXPECT_EQ(section.LineStyle(), TPenStyle::psSolid);
  // A new section has no points in its polygon, so it leaves the box empty until some are added.
  EXPECT_FALSE(ExtentOf(section).has_value());
  section.Poly().Add(TQvxPointRec{0, 0, 0});
  section.Poly().Add(TQvxPointRec{2, -1, 0});
  section.Poly().Add(TQvxPointRec{1, 3, 4});
  // The corners combine coordinates of different points: the least y, -1, is from the second
  // point, and the greatest y and z, 3 and 4, are from the third.
  ExpectExtent(section, {0, -1, 0}, {2, 3, 4});
  // A cross-section line is drawn over everything but still hidden by nearer geometry.
  section.SetIsDepthLeading(false);
  section.SetPRCSType(TPRCSType::prcsline);
  EXPECT_FALSE(section.GetIsDepthLeading());
  EXPECT_TRUE(section.GetIsDepthSensitive());
}

}  // namespace plot_rec_lines_test
}  // namespace qvx
