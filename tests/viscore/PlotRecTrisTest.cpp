// Triangle records: how a batch stores, grows and hands out its arrays, the
// range checks against its capacity, the dummy records of picking, the
// contour variant's values and colour map, and single triangles.
#include "visualization/core/PlotRecTris.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/Box.h"
#include "core/Poly.h"
#include "core/SystemColors.h"
#include "model/datamodel/StructureGeoGrid.h"
#include "runtime/Exceptions.h"
#include "tests/support/PlotRecFixtures.h"
#include "tests/support/PointExpectations.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecIndexedTris.h"
#include "visualization/core/PlotRecLines.h"

namespace qvx {
namespace plot_rec_tris_test {

using enum TModelComponentType;
using test::ReadTriangles;
using test::TReadTriangle;

// Four corners of the unit square in the plane z = 0. A, B, C run counterclockwise seen from
// positive z, so storing them as C, B, A turns the winding to face negative z.
const TQvxPointRec A{0, 0, 0}, B{1, 0, 0}, C{0, 1, 0}, D{1, 1, 0};

// Triangle i of a test batch: (i, 0, 0), (i + 1, 0, 0), (i, 1, 0), colour i.
void AddNumbered(TPlotRecTris& ABatch, std::int32_t i, T3DElemSide* ASide = nullptr) {
  // The index is both the x offset and the colour, so a triangle that is lost, swapped or half
  // copied differs from its expected neighbour. Small whole numbers also survive the conversion to
  // float exactly.
  const auto x = static_cast<double>(i);
  ABatch.AddTri({x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}, i, ASide);
}

// What ReadTriangles gives for AddNumbered: the corners in reverse order, and no side. A test that
// added the triangle with a side has to set Side in the expectation itself.
TReadTriangle Numbered(std::int32_t i) {
  const auto x = static_cast<double>(i);
  return {{TQvxPointRec{x, 1, 0}, TQvxPointRec{x + 1, 0, 0}, TQvxPointRec{x, 0, 0}}, i, nullptr};
}

TEST(PlotRecTrisTest, AFullBatchGrowsByHalfAndKeepsWhatItHolds) {
  TPlotRecTris batch(false, false, false);
  EXPECT_EQ(batch.Capacity(), 100);
  for (std::int32_t i = 0; i < 100; ++i) AddNumbered(batch, i);
  EXPECT_EQ(batch.Capacity(), 100);
  // The hundred slots are full, so the 101st triangle forces the growth: 100 + 50 = 150. Index 150
  // below is the 151st triangle and forces the next one: 150 + 75 = 225.
  AddNumbered(batch, 100);
  EXPECT_EQ(batch.Capacity(), 150);
  EXPECT_EQ(batch.Count(), 101);
  std::vector<TReadTriangle> expected;
  for (std::int32_t i = 0; i <= 100; ++i) expected.push_back(Numbered(i));
  EXPECT_EQ(ReadTriangles(batch), expected);
  for (std::int32_t i = 101; i <= 150; ++i) AddNumbered(batch, i);
  EXPECT_EQ(batch.Capacity(), 225);
  EXPECT_EQ(ReadTriangles(batch)[150], Numbered(150));
}

TEST(PlotRecTrisTest, AddTriStoresTheCornersReversedAndAddNormaledTriAsGiven) {
  TPlotRecTris batch(false, false, false);
  batch.AddTri(A, B, C, 7, nullptr);
  batch.AddNormaledTri(A, B, C, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 8, nullptr);
  // The quad P1, P2, P3, P4 is split along P1-P3 into (P1, P2, P3) and (P3, P4, P1), each stored
  // reversed. For A, B, D, C that gives D, B, A and then A, C, D.
  batch.AddQuad(A, B, D, C, 9, nullptr);
  EXPECT_EQ(ReadTriangles(batch),
            (std::vector<TReadTriangle>{
                {{C, B, A}, 7, nullptr}, {{A, B, C}, 8, nullptr}, {{D, B, A}, 9, nullptr}, {{A, C, D}, 9, nullptr}}));
  // AddTri: the unit normal of P1, P2, P3 on every vertex; AddNormaledTri: the given ones.
  const TQvxPointRec normal = TQvxPointRec::TriNormal(A, B, C);
  const float expected[] = {float(normal.X), float(normal.Y), float(normal.Z), 1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Normals lie as three floats per vertex, nine per triangle. The first triangle repeats one
  // normal on its three vertices; the second starts at index 9 and has a different normal on each
  // vertex, so a changed vertex order would show.
  for (std::int32_t v = 0; v < 3; ++v)
    for (std::int32_t c = 0; c < 3; ++c) EXPECT_EQ(batch.GetNormalValueAt(3 * v + c), expected[c]);
  for (std::int32_t i = 0; i < 9; ++i) EXPECT_EQ(batch.GetNormalValueAt(9 + i), expected[3 + i]);
  EXPECT_EQ(batch.GetNormalPointer()[9], 1.0f);
}

TEST(PlotRecTrisTest, ASharedNormalAnswersEveryNormalIndex) {
  TPlotRecTris batch(true, true, true);
  batch.SetNormal({0.25, -0.5, 0.75});
  // The normals passed here are ignored while the batch shares one normal. The shared components
  // are exact binary fractions, so comparing floats for equality works.
  batch.AddNormaledTri(A, B, C, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, 0, nullptr);
  // The index is reduced to its component, the remainder by 3, and has no upper limit: 3 * 123456
  // lies far beyond the room for vertices and still answers x. Only a negative index is refused.
  for (const std::int32_t k : {0, 1, 5, 1000, 123456}) {
    EXPECT_EQ(batch.GetNormalValueAt(3 * k), 0.25f);
    EXPECT_EQ(batch.GetNormalValueAt(3 * k + 1), -0.5f);
    EXPECT_EQ(batch.GetNormalValueAt(3 * k + 2), 0.75f);
  }
  // No per-vertex normals are kept.
  EXPECT_EQ(batch.GetNormalPointer(), nullptr);
  EXPECT_THROW(batch.GetNormalValueAt(-1), ERangeError);
  // Without the shared normal the triangle stored so far reads zero normals, the next its own.
  batch.SetOneNormal(false);
  // Per-vertex normals start with this second triangle, at float 9. The first one keeps its slots
  // in the array, filled with zeros, so later triangles still find their normals at nine times
  // their index.
  batch.AddNormaledTri(A, B, C, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, 0, nullptr);
  for (std::int32_t i = 0; i < 9; ++i) EXPECT_EQ(batch.GetNormalValueAt(i), 0.0f) << i;
  EXPECT_EQ(batch.GetNormalPointer()[9 + 2], 1.0f);
  // Copied into a batch with normals of its own, shared-normal triangles get zero normals.
  TPlotRecTris shared(true, true, true), own(true, true, false);
  shared.AddTri(A, B, C, 0, nullptr);
  own.AddTri(A, B, C, 0, nullptr);
  // ExtendTris runs first, as the argument, and returns the start of the new room, here 1. The
  // copied triangle's normal z is therefore float 9 + 2, while float 2 belongs to the triangle own
  // already had.
  own.CopyTrisFrom(shared, own.ExtendTris(1));
  EXPECT_EQ(own.GetNormalValueAt(9 + 2), 0.0f);
  EXPECT_NE(own.GetNormalValueAt(2), 0.0f);
}

TEST(PlotRecTrisTest, ColourAndIndexArraysCoverTheStoredTriangles) {
  for (const bool transparent : {true, false}) {
    TPlotRecTris batch(transparent, false, false);
    batch.AddTri(A, B, C, 0x332211, nullptr);
    batch.AddTri(A, C, D, 0x665544, nullptr);
    const std::uint8_t alpha = transparent ? 89 : 255;
    const std::uint8_t* bits = batch.GetColourPointer();
    // Two triangles of three vertices with four bytes each make 24 bytes. The lowest byte of a
    // colour is red, so 0x332211 is written as 0x11, 0x22, 0x33, followed by the alpha.
    const std::vector<std::uint8_t> colours(bits, bits + 24);
    std::vector<std::uint8_t> expected;
    for (const std::array<std::uint8_t, 3> rgb : {std::array<std::uint8_t, 3>{0x11, 0x22, 0x33}, {0x44, 0x55, 0x66}})
      for (int v = 0; v < 3; ++v) expected.insert(expected.end(), {rgb[0], rgb[1], rgb[2], alpha});
    EXPECT_EQ(colours, expected) << transparent;
    const std::uint32_t* indices = batch.GetIndexPointer();
    // Triangles share no vertices in this kind of batch, so the indices simply count up, three per
    // triangle.
    EXPECT_EQ(std::vector<std::uint32_t>(indices, indices + 6), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
  }
  TPlotRecTris empty(false, false, false);
  EXPECT_THROW(empty.GetColourPointer(), ERangeError);
  EXPECT_THROW(empty.GetIndexPointer(), ERangeError);
  EXPECT_NE(empty.GetVectorPointer(), nullptr);
}

TEST(PlotRecTrisTest, BatchesCopiedSideBySideIntoOneGiveWhatAppendingOneByOneGives) {
  test::TPlotRecModel model;
  T3DElemSide* side = model.SoilSide(1, esSoil_Tr_Front);
  TPlotRecTris first(false, true, false), second(false, true, false), empty(false, true, false);
  for (std::int32_t i = 0; i < 3; ++i) AddNumbered(first, i, side);
  for (std::int32_t i = 3; i < 5; ++i) AddNumbered(second, i);
  TPlotRecTris target(false, true, false);
  AddNumbered(target, 9);
  // Room for both first, then the second copied before the first.
  const std::int32_t at1 = target.ExtendTris(first.Count());
  const std::int32_t atEmpty = target.ExtendTris(0);
  const std::int32_t at2 = target.ExtendTris(second.Count());
  EXPECT_EQ(target.Capacity(), 100);
  // Each copy writes only into its own reserved room, so the order of copying does not matter.
  // This is what lets parts be laid out first and filled later.
  target.CopyTrisFrom(second, at2);
  target.CopyTrisFrom(empty, atEmpty);
  target.CopyTrisFrom(first, at1);
  std::vector<TReadTriangle> expected = {Numbered(9)};
  for (std::int32_t i = 0; i < 5; ++i) expected.push_back(Numbered(i));
  for (std::int32_t i = 0; i < 3; ++i) expected[static_cast<std::size_t>(i + 1)].Side = side;
  EXPECT_EQ(ReadTriangles(target), expected);
  // The normal points to negative z for these corners, following the stored, reversed winding. Six
  // triangles with nine floats each are checked, so copied normals are compared along with the one
  // computed directly in target.
  for (std::int32_t v = 0; v < 6 * 9; ++v) EXPECT_EQ(target.GetNormalValueAt(v), (v % 3 == 2 ? -1.0f : 0.0f)) << v;
  // A batch without room grows to exactly what it holds; beyond the count, or a contour batch, is refused.
  TPlotRecTris full(false, true, false);
  for (std::int32_t i = 0; i < 100; ++i) AddNumbered(full, i);
  // 100 triangles plus 2 give a capacity of 102, not the 150 that adding a single triangle would
  // lead to. A copy of two triangles starting at 101 would end at 103, beyond the count, and
  // throws.
  full.AppendTris(second);
  EXPECT_EQ(full.Capacity(), 102);
  EXPECT_THROW(full.CopyTrisFrom(second, 101), ERangeError);
  TPlotRecContourTris contour(false, true, false);
  EXPECT_THROW(full.AppendTris(contour), EInvalidOperation);
  EXPECT_THROW(contour.AppendTris(second), EInvalidOperation);
  // A refused append must leave the receiver as it was: the type check has to come before any room
  // is made, or the counts would already have grown.
  EXPECT_EQ(full.Count(), 102);
  EXPECT_EQ(contour.Count(), 0);
}

// Triangle i in colour AColor with ASide.
void AddTriOf(TPlotRecTris& ABatch, std::int32_t i, TColor AColor, T3DElemSide* ASide) {
  const auto x = static_cast<double>(i);
  ABatch.AddTri({x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}, AColor, ASide);
}

// Colours and sides as a batch answers them, per triangle and as the renderer's colour bits.
void ExpectPairs(TPlotRecTris& ABatch, const std::vector<std::pair<TColor, T3DElemSide*>>& APairs) {
  // A failing ASSERT leaves only this helper, not the calling test. It guards the loops below,
  // which index the batch and its colour bytes by the size of APairs.
  ASSERT_EQ(ABatch.Count(), static_cast<std::int32_t>(APairs.size()));
  const std::uint8_t* bits = ABatch.GetColourPointer();
  for (std::size_t i = 0; i < APairs.size(); ++i) {
    const auto index = static_cast<std::int32_t>(i);
    EXPECT_EQ(ABatch.GetColorAt(index), APairs[i].first) << i;
    EXPECT_EQ(ABatch.GetElementSide(index), APairs[i].second) << i;
    for (std::size_t v = 0; v < 3; ++v) EXPECT_EQ(bits[12 * i + 4 * v], APairs[i].first & 0xFF) << i;
  }
  // A part's colours, as a picture's batches write them, are those bits of its triangles.
  const std::vector<std::uint8_t> all(bits, bits + 12 * APairs.size());
  const auto n = static_cast<std::int32_t>(APairs.size());
  // The whole, the inside without both ends, the second half, the last triangle, and an empty
  // stretch at the very end, which is accepted. A batch of one triangle would make the second
  // count -1, hence the skip below.
  for (const auto& [first, count] : {std::pair{0, n}, {1, n - 2}, {n / 2, n - n / 2}, {n - 1, 1}, {n, 0}}) {
    if (count < 0) continue;
    std::vector<std::uint8_t> part(12 * static_cast<std::size_t>(count));
    ABatch.FillColours(first, count, part.data());
    EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin() + 12 * first)) << first << " " << count;
  }
  std::uint8_t outside[12];
  EXPECT_THROW(ABatch.FillColours(-1, 1, outside), ERangeError);
  // FillColours checks against the count, so one triangle starting at n is refused even where
  // spare capacity exists. GetColorAt is more lenient and answers such unfilled slots.
  EXPECT_THROW(ABatch.FillColours(n, 1, outside), ERangeError);
  // The stretches of one colour and side cover the triangles in order with the same pairs.
  std::int32_t covered = 0;
  // The callback gets half-open stretches [AFrom, ATo). Each has to start where the previous one
  // ended and be non-empty, and the last has to end at the count. Neighbouring stretches may carry
  // equal pairs; nothing here demands the longest ones.
  ABatch.ForEachColourAndSide([&](std::int32_t AFrom, std::int32_t ATo, TColor AColor, T3DElemSide* ASide) {
    EXPECT_EQ(AFrom, covered);
    EXPECT_LT(AFrom, ATo);
    for (std::int32_t i = AFrom; i < ATo; ++i)
      EXPECT_EQ(APairs[static_cast<std::size_t>(i)], std::make_pair(AColor, ASide)) << i;
    covered = ATo;
  });
  EXPECT_EQ(covered, ABatch.Count());
  // Beyond the count: the unfilled slots.
  if (ABatch.Capacity() > ABatch.Count()) {
    // Read only when there is spare capacity: in a batch fitted to its count this index would
    // already be out of range and throw.
    EXPECT_EQ(ABatch.GetColorAt(ABatch.Count()), 0);
    EXPECT_EQ(ABatch.GetElementSide(ABatch.Count()), nullptr);
  }
}

TEST(PlotRecTrisTest, RunsOfOneColourAndSideAnswerWhatAPairPerTriangleAnswers) {
  test::TPlotRecModel model;
  std::vector<T3DElemSide*> sides;
  // Four sides: two faces of each of the model's two elements.
  for (std::int32_t e = 1; e <= 2; ++e)
    for (const TModelComponentType kind : {esSoil_TSide_1, esSoil_TSide_2}) sides.push_back(model.SoilSide(e, kind));
  // Four faces per element, mostly in one colour: runs. Then every face its own colour: more runs than
  // a pair per face would take, so the batch keeps a pair per face from there on.
  std::vector<std::pair<TColor, T3DElemSide*>> pairs;
  // Sixteen faces in five runs: four faces each for the first two elements, then three faces in
  // 0x20, one in 0x7F on the same side, and four in 0x30. The odd face breaks a run by colour
  // alone.
  for (std::int32_t e = 0; e < 4; ++e)
    for (std::int32_t f = 0; f < 4; ++f) pairs.push_back({e == 2 && f == 3 ? 0x7F : 0x10 * e, sides[e % 4]});
  std::vector<std::pair<TColor, T3DElemSide*>> mixed = pairs;
  // These 150 faces each differ from their neighbour in colour and side, giving 166 in all. That
  // also passes the first capacities of 100 and 150, so the pairs are carried through growth as
  // well.
  for (std::int32_t i = 0; i < 150; ++i) mixed.push_back({static_cast<TColor>(i), sides[i % 4]});
  for (const auto* expected : {&pairs, &mixed}) {
    SCOPED_TRACE(expected->size());
    TPlotRecTris one(false, true, true);
    for (std::size_t i = 0; i < expected->size(); ++i)
      AddTriOf(one, static_cast<std::int32_t>(i), (*expected)[i].first, (*expected)[i].second);
    ExpectPairs(one, *expected);
    // The same from parts (uniform, runs, a pair per face) admitted in order and copied back to front.
    std::vector<std::unique_ptr<TPlotRecTris>> parts;
    // The first part has one run and the second four. For the shorter list the third range is 16
    // to 16, so an empty part is admitted and copied too.
    for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, 4}, {4, 16}, {16, expected->size()}}) {
      parts.push_back(std::make_unique<TPlotRecTris>(false, true, true));
      for (std::size_t i = from; i < to; ++i)
        AddTriOf(*parts.back(), static_cast<std::int32_t>(i), (*expected)[i].first, (*expected)[i].second);
    }
    TPlotRecTris merged(false, true, true);
    std::vector<std::int32_t> at;
    // Passing the part itself, rather than its count, lets the batch see the source while it makes
    // room. The plain count is tried separately at the end of this test.
    for (const auto& part : parts) at.push_back(merged.ExtendTris(*part));
    // The decrement sits in the condition because p is unsigned: the body sees 2, 1, 0 and the
    // loop ends without testing for a negative value.
    for (std::size_t p = parts.size(); p-- > 0;) merged.CopyTrisFrom(*parts[p], at[p]);
    ExpectPairs(merged, *expected);
    EXPECT_EQ(ReadTriangles(merged), ReadTriangles(one));
    // Fitting the capacity to the count keeps every pair.
    merged.SetCapacity(merged.Count());
    ExpectPairs(merged, *expected);
  }
  // Room made without a source after runs: the copy gives those faces their own pairs.
  TPlotRecTris runs(false, true, true), source(false, true, true);
  AddTriOf(runs, 0, 1, sides[0]);
  AddTriOf(runs, 1, 2, sides[1]);
  AddTriOf(source, 2, 3, sides[2]);
  runs.CopyTrisFrom(source, runs.ExtendTris(1));
  // Same colour and side as the face just copied in. It has to follow that face correctly although
  // the face got its pair by the copy and not by an append.
  AddTriOf(runs, 3, 3, sides[2]);
  ExpectPairs(runs, {{1, sides[0]}, {2, sides[1]}, {3, sides[2]}, {3, sides[2]}});
}

TEST(PlotRecTrisTest, AccessIsCheckedAgainstTheCapacityNotTheCount) {
  test::TPlotRecModel model;
  T3DElemSide* side = model.SoilSide(1, esSoil_TSide_1);
  TPlotRecTris batch(false, false, false);
  AddNumbered(batch, 3, side);
  // Between count and capacity: the unfilled slots.
  EXPECT_EQ(batch.GetVectorValueAt(9 * 100 - 1), 0.0f);
  EXPECT_EQ(batch.GetNormalValueAt(9 * 50), 0.0f);
  EXPECT_EQ(batch.GetColorAt(99), 0);
  EXPECT_EQ(batch.GetElementSide(99), nullptr);
  EXPECT_EQ(batch.GetPlotRec(99), nullptr);
  EXPECT_EQ(batch.GetElementSide(0), side);
  for (const std::int32_t outside : {-1, 100}) {
    EXPECT_THROW(batch.GetColorAt(outside), ERangeError);
    EXPECT_THROW(batch.GetElementSide(outside), ERangeError);
    EXPECT_THROW(batch.GetPlotRec(outside), ERangeError);
    EXPECT_THROW(batch.GetSubItem(outside), ERangeError);
  }
  EXPECT_THROW(batch.GetVectorValueAt(900), ERangeError);
  EXPECT_THROW(batch.GetNormalValueAt(-1), ERangeError);
}

TEST(PlotRecTrisTest, CapacitiesBelowTheCountOrBeyond32BitsAreRefused) {
  TPlotRecTris batch(false, false, false);
  AddNumbered(batch, 0);
  AddNumbered(batch, 1);
  EXPECT_THROW(batch.SetCapacity(1), EListError);
  // The largest 32-bit count would need nine floats per triangle, about 19 thousand million, which
  // no 32-bit index reaches. The request is refused before anything changes, so the capacity is
  // still 100 afterwards.
  EXPECT_THROW(batch.SetCapacity(std::numeric_limits<std::int32_t>::max()), EIntOverflow);
  EXPECT_EQ(batch.Capacity(), 100);
  batch.SetCapacity(2);
  EXPECT_EQ(ReadTriangles(batch), (std::vector<TReadTriangle>{Numbered(0), Numbered(1)}));
  // Growth by half also works from a tiny capacity: 2 + 1 = 3. From 100 upward this step would not
  // show whether rounding ever leaves no new slot.
  AddNumbered(batch, 2);
  EXPECT_EQ(batch.Capacity(), 3);
}

// A built scene's batches give back the room they kept for more: what each holds (vertices, normals,
// colours, sides, contour values, picking dummies) stays, and a batch grows again from its count; batches
// within their first capacity keep it.
TEST(PlotRecTrisTest, ReleasingSpareRoomKeepsWhatEveryBatchHoldsAndLetsItGrowAgain) {
  test::TPlotRecModel model;
  T3DElemSide* side = model.SoilSide(1, esSoil_TSide_1);
  TPlotData plot;
  TPlotRecTris& tris = *plot.AddPlotRecTris(TPlotRecLayer::layerMain, false, false, false);
  TPlotRecTris& small = *plot.AddPlotRecTris(TPlotRecLayer::layerGeo, false, false, false);
  TPlotRecLinePieces& lines = *plot.AddPlotRecLinePieces(TPlotRecLayer::layerMain);
  auto contour = std::make_unique<TPlotRecContourTris>(false, false, false);
  // 101 triangles or lines push each of these batches past its first capacity of 100, leaving
  // spare room to release. Only the last triangle has a side, and the quarter steps of the values
  // are exact as floats.
  for (std::int32_t i = 0; i < 101; ++i) {
    AddNumbered(tris, i, i == 100 ? side : nullptr);
    const auto x = static_cast<double>(i);
    lines.AddLine({x, 0, 0}, {x, 2, 0}, i, nullptr);
    contour->AddTri(A, B, C, x, x + 0.25, x + 0.5, nullptr);
  }
  AddNumbered(small, 0);
  // The dummy is made before the room is released. Picking code may hold this pointer, so the same
  // object has to be found at index 100 afterwards, with its side intact.
  TPlotRec* picked = tris.GetSubItem(100);
  const std::vector<TReadTriangle> triangles = ReadTriangles(tris);
  const auto pieces = test::ReadLinePieces(lines);
  std::vector<float> normals, values;
  for (std::int32_t i = 0; i < 9 * 101; ++i) normals.push_back(tris.GetNormalValueAt(i));
  for (std::int32_t i = 0; i < 3 * 101; ++i) values.push_back(contour->GetValueAt(i));
  // Taken before release() empties the unique_ptr; the batch is reached through this reference
  // once the plot's list has it.
  TPlotRecContourTris& contourBatch = *contour;
  plot.GetPlotElementList(TPlotRecLayer::layerMain).Add(contour.release());

  plot.ReleaseSpareRoom();
  for (const std::int32_t capacity : {tris.Capacity(), lines.Capacity(), contourBatch.Capacity()})
    EXPECT_EQ(capacity, 101);
  EXPECT_EQ(small.Capacity(), 100);
  EXPECT_EQ(ReadTriangles(tris), triangles);
  EXPECT_EQ(test::ReadLinePieces(lines), pieces);
  for (std::int32_t i = 0; i < 9 * 101; ++i) EXPECT_EQ(tris.GetNormalValueAt(i), normals[static_cast<std::size_t>(i)]);
  for (std::int32_t i = 0; i < 3 * 101; ++i) EXPECT_EQ(contourBatch.GetValueAt(i), values[static_cast<std::size_t>(i)]);
  EXPECT_EQ(tris.GetPlotRec(100), picked);
  EXPECT_EQ(picked->ElemSide(), side);
  // This float was inside the room held before the release and is now the first one past the end,
  // so the range check has followed the reduced capacity.
  EXPECT_THROW(tris.GetVectorValueAt(9 * 101), ERangeError);

  AddNumbered(tris, 101);
  contourBatch.AddTri(A, B, C, 1, 2, 3, nullptr);
  // Growth starts from the fitted capacity: 101 plus its half, rounded down to 50, gives 151. The
  // value 3 belongs to the third corner, which is stored first and so sits at 3 * 101.
  EXPECT_EQ(tris.Capacity(), 151);
  EXPECT_EQ(contourBatch.Capacity(), 151);
  EXPECT_EQ(ReadTriangles(tris)[101], Numbered(101));
  EXPECT_EQ(contourBatch.GetValueAt(3 * 101), 3.0f);
}

TEST(PlotRecTrisTest, PickingGetsOneKeptDummyPerTriangle) {
  test::TPlotRecModel model;
  T3DElemSide* side = model.SoilSide(1, esSoil_TSide_2);
  TPlotRecTris batch(false, false, false);
  batch.AddTri(A, B, C, 1, side);
  batch.AddTri(A, C, D, 2, nullptr);
  EXPECT_EQ(batch.GetNrSubItems(), 2);
  // GetPlotRec only looks up and answers null until a dummy exists. GetSubItem creates it on the
  // first request and returns the same object from then on, so picked records can be compared by
  // pointer.
  EXPECT_EQ(batch.GetPlotRec(0), nullptr);

  TPlotRec* first = batch.GetSubItem(0);
  EXPECT_EQ(batch.GetSubItem(0), first);
  EXPECT_EQ(batch.GetPlotRec(0), first);
  auto* dummy = dynamic_cast<TTriDummyPlotRecs*>(first);
  ASSERT_NE(dummy, nullptr);
  EXPECT_EQ(dummy->Owner(), &batch);
  EXPECT_EQ(dummy->GetSide(), esSoil_TSide_2);
  EXPECT_EQ(dummy->GetShortDescription(nullptr), "Soil 1 (cluster 1) [Sand]");
  const std::unique_ptr<TPoly> poly = dummy->GetPoly();
  ASSERT_EQ(poly->Count(), 3);
  // The polygon follows the stored order, so C comes first and A last although the triangle was
  // added as A, B, C.
  EXPECT_EQ(poly->GetItems(0)->AsQvxPointRec(), C);
  EXPECT_EQ(poly->GetItems(2)->AsQvxPointRec(), A);
  // A dummy adds nothing to a bounding box.
  TBox box;
  dummy->ExpandBoundingBox(box);
  EXPECT_TRUE(box.IsEmpty());

  EXPECT_EQ(batch.GetSubItem(1)->GetSide(), esNone);
  // Beyond the count, a dummy without side.
  EXPECT_EQ(batch.GetSubItem(50)->ElemSide(), nullptr);
}

TEST(PlotRecTrisTest, TheBoundingBoxSpansEveryStoredVertex) {
  TPlotRecTris batch(false, false, false);
  TBox box;
  batch.ExpandBoundingBox(box);
  // An empty batch has zeroed slots, and counting them would pull the origin into the box. The two
  // triangles below could not reveal that, because their box contains the origin anyway.
  EXPECT_TRUE(box.IsEmpty());
  batch.AddTri({-1, 2, 3}, {4, -5, 6}, {0, 0, -7}, 0, nullptr);
  batch.AddTri({0, 8, 0}, {0, 0, 0}, {1, 1, 1}, 0, nullptr);
  batch.ExpandBoundingBox(box);
  test::ExpectNear(box.Min().AsQvxPointRec(), {-1, -5, -7});
  test::ExpectNear(box.Max().AsQvxPointRec(), {4, 8, 6});
}

TEST(PlotRecTrisTest, ContourBatchesKeepEachValueWithItsVertex) {
  TPlotRecContourTris batch(false, false, false);
  batch.AddTri(A, B, C, 0.1, 0.2, 0.3, nullptr);
  batch.AddNormaledTri(A, B, C, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, 0.4, 0.5, 0.6, nullptr);
  batch.AddQuad(A, B, D, C, 0.7, 0.8, 0.9, 1.0, nullptr);
  // Values are reversed together with their corners in AddTri and AddQuad, but not in
  // AddNormaledTri. The quad's second half is P3, P4, P1 with 0.9, 1.0, 0.7, stored as 0.7, 1.0,
  // 0.9.
  const float expected[] = {0.3f, 0.2f, 0.1f, 0.4f, 0.5f, 0.6f, 0.9f, 0.8f, 0.7f, 0.7f, 1.0f, 0.9f};
  for (std::int32_t i = 0; i < 12; ++i) EXPECT_EQ(batch.GetValueAt(i), expected[i]) << i;
  EXPECT_EQ(batch.GetValuesPointer()[3], 0.4f);
  EXPECT_EQ(ReadTriangles(batch)[0].Corners, (std::array<TQvxPointRec, 3>{C, B, A}));
  // No colours, and the values grow with the batch.
  EXPECT_EQ(batch.GetColorAt(0), 0);
  // Four triangles are already held, so these take indices 4 to 103. The last one has 0.99 at its
  // third corner, which is stored first, hence the value at 3 * 103.
  for (std::int32_t i = 0; i < 100; ++i) batch.AddTri(A, B, C, 0, 0, i / 100.0, nullptr);
  EXPECT_EQ(batch.Capacity(), 150);
  EXPECT_EQ(batch.GetValueAt(3 * 103), 0.99f);
  EXPECT_EQ(batch.GetValueAt(3 * 150 - 1), 0.0f);
  EXPECT_THROW(batch.GetValueAt(3 * 150), ERangeError);
}

TEST(PlotRecTrisTest, TheContourMapIsResampledToTheAskedWidth) {
  TPlotRecContourTris batch(false, false, false);
  EXPECT_TRUE(batch.GetContourMap(0).empty());
  // Without a map there is nothing to sample, so any positive width would have no source entry; a
  // width of 0 is still answered with an empty map.
  EXPECT_THROW(batch.GetContourMap(1), ERangeError);
  const TColorMap map = {{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255}, {4, 0, 0, 128}};
  batch.SetContourMap(map);
  auto reds = [&](std::int32_t AWidth) {
    std::vector<int> result;
    for (const TColorMapEntry& entry : batch.GetContourMap(AWidth)) result.push_back(entry.R);
    return result;
  };
  // Entries are picked, not blended: position i takes entry i * 4 / width, rounded down. Width 8
  // doubles each entry, and width 3 takes entries 0, 1 and 2, leaving out the last.
  EXPECT_EQ(reds(8), (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4}));
  EXPECT_EQ(reds(3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(batch.GetContourMap(4), map);
  EXPECT_EQ(batch.GetContourMap(8192).size(), 8192u);
}

TEST(PlotRecTrisTest, ASingleTriangleIsTwoSidedAndDepthLeadingByItsSide) {
  test::TPlotRecModel model;
  T3DElemSide* plate = model.StructureSide(TStructureType::fsPlate);
  T3DElemSide* interface = model.StructureSide(TStructureType::fsInterface);
  T3DElemSide* soil = model.SoilSide(1, esSoil_TSide_1);
  struct TCase {
    T3DElemSide* Side;
    bool Transparent;
    bool DepthLeading;
  };
  // Only a transparent plate or interface gives up writing depth. An opaque plate keeps it, and so
  // do soil and a triangle without a side even when transparent.
  const TCase cases[] = {
      {plate, true, false}, {plate, false, true}, {interface, true, false}, {soil, true, true}, {nullptr, true, true}};
  for (const TCase& c : cases) {
    TPlotRecTriangle triangle(A, B, C, clBtnFace, c.Transparent, false, c.Side);
    EXPECT_EQ(triangle.GetIsDepthLeading(), c.DepthLeading);
    EXPECT_TRUE(triangle.GetIsDepthSensitive());
    EXPECT_EQ(triangle.LineWidth(), 0);
    EXPECT_EQ(triangle.Color(), ColorToRGB(clBtnFace));
    // The constructor keeps the given two-sidedness.
    EXPECT_FALSE(triangle.IsTwoSided());
  }

  TPlotRecTriangle triangle(A, B, C, 0, false, true, nullptr);
  EXPECT_TRUE(triangle.IsTwoSided());
  // From here on the setter decides: geogrid and plate make the triangle two-sided, soil and null
  // make it one-sided, overriding what the constructor was given. A null side thus ends one-sided
  // here, though the constructor kept true with the same null side.
  triangle.SetElemSide(model.OwnStructureSide<TStructureGeoGrid>(1));
  EXPECT_TRUE(triangle.IsTwoSided());
  triangle.SetElemSide(soil);
  EXPECT_FALSE(triangle.IsTwoSided());
  triangle.SetElemSide(plate);
  EXPECT_TRUE(triangle.IsTwoSided());
  triangle.SetElemSide(nullptr);
  EXPECT_FALSE(triangle.IsTwoSided());
  EXPECT_EQ(triangle.MaterialInfoText(), TMaterialInfoText::mitNone);
  EXPECT_EQ(triangle.AreaFormat(), TAreaFormat::afArea);
}

TEST(PlotRecTrisTest, AQuadsBoundingBoxHoldsAllFourCorners) {
  TPlotRecQuadText quad(A, B, C, {5, 6, 7}, 0, false, false, nullptr);
  TBox box;
  quad.ExpandBoundingBox(box);
  test::ExpectNear(box.Max().AsQvxPointRec(), {5, 6, 7});
  quad.AddPoints(A, B, C, {-2, 0, 0});
  // A fresh box is needed because expanding only widens; the old one would still reach to (5, 6,
  // 7) after AddPoints replaced the corners.
  TBox again;
  quad.ExpandBoundingBox(again);
  test::ExpectNear(again.Min().AsQvxPointRec(), {-2, 0, 0});
  EXPECT_EQ(quad.P4(), (TQvxPointRec{-2, 0, 0}));
}

// Sides made on demand: the keys of the stand-ins the triangles were handed, and a side per key made on request.
class TCountingSides final : public TElementSideSource {
public:
  explicit TCountingSides(test::TPlotRecModel& AModel) : FModel(AModel) {}
  // The key is the address of the soil element, so different faces of one element share a key, and
  // a null side gives a null key.
  const void* KeyOf(const T3DElemSide* ASide) const override { return ASide ? ASide->SoilElem() : nullptr; }
  T3DElemSide* SideOf(const void* AKey) override {
    ++Made;
    // Elements are numbered from 1 while the list counts from 0. The call is counted before the
    // lookup, so Made also includes requests for unknown keys, which end in null.
    for (std::int32_t e = 1; e <= 2; ++e)
      if (FModel.Data().SoilElementList()[e - 1] == AKey) return FModel.SoilSide(e, esSoil_Tr_Front);
    return nullptr;
  }
  int Made = 0;

private:
  test::TPlotRecModel& FModel;
};

TEST(PlotRecIndexedTris, KeepsKeysAndMakesSidesOnlyWhenAskedWithASideSource) {
  test::TPlotRecModel model;
  TPlotRecTris source(false, true, true);
  // The triangles carry rear faces, while the side source makes front faces. That difference shows
  // below whether an answer was made from the key or is the original side passed on.
  source.AddTri(A, B, C, TColor{0x0000FF}, model.SoilSide(1, esSoil_Tr_Rear));
  source.AddTri(B, D, C, TColor{0x0000FF}, model.SoilSide(2, esSoil_Tr_Rear));
  source.AddTri(B, D, A, TColor{0x0000FF}, nullptr);
  auto sides = std::make_shared<TCountingSides>(model);
  TPlotRecIndexedTris part(false, true);
  part.SetSideSource(sides);
  part.AddTris(source);
  TPlotRecIndexedTris batch(false, true);
  batch.SetSideSource(sides);
  // The batch is empty, so the room that Extend makes starts at 0 and the copy can name both
  // places as 0 without using the returned pair.
  batch.Extend(part);
  batch.CopyFrom(part, 0, 0);
  EXPECT_TRUE(batch.HasElementSide(0));
  EXPECT_TRUE(batch.HasElementSide(1));
  EXPECT_FALSE(batch.HasElementSide(2));
  EXPECT_EQ(sides->Made, 0);
  // The source's side for the stand-in's element, not the stand-in.
  const T3DElemSide* second = batch.GetElementSide(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->ElemNo(), 2);
  EXPECT_EQ(second->Side(), esSoil_Tr_Front);
  EXPECT_EQ(batch.GetElementSide(2), nullptr);
  // Asking for the side of the third triangle did not reach the source: its null key is answered
  // directly, so the count stays at the one side made for the second.
  EXPECT_EQ(sides->Made, 1);
  EXPECT_THROW(batch.HasElementSide(3), ERangeError);

  // Keys and sides never mix: no source once triangles are in, no joining across sources.
  EXPECT_THROW(batch.SetSideSource(nullptr), EInvalidOperation);
  TPlotRecIndexedTris plain(false, true);
  // Without a side source the batch keeps the side pointers themselves. Mixing the two would let
  // an element address be read as a side, so joining is refused in both directions and the count
  // stays 3.
  plain.AddTris(source);
  EXPECT_EQ(plain.GetElementSide(0), source.GetElementSide(0));
  EXPECT_THROW(batch.Extend(plain), EInvalidOperation);
  EXPECT_THROW(plain.Extend(part), EInvalidOperation);
  EXPECT_EQ(batch.Count(), 3);
}

TEST(PlotRecIndexedTris, ColoursAndSidesChangingApartAreAnsweredPerTriangleAlsoAcrossJoinedParts) {
  test::TPlotRecModel model;
  T3DElemSide* first = model.SoilSide(1, esSoil_Tr_Rear);
  T3DElemSide* second = model.SoilSide(2, esSoil_Tr_Rear);
  const TColor red{0x0000FF}, green{0x00FF00};
  // A colour changing within a side and a side within a colour; the second part goes on in the first's colour and side.
  const std::vector<std::pair<TColor, T3DElemSide*>> kinds[] = {
      {{red, first}, {green, first}, {green, second}, {green, nullptr}, {red, nullptr}},
      {{red, nullptr}, {red, second}, {green, second}}};
  std::vector<std::unique_ptr<TPlotRecTris>> sources;
  std::vector<std::unique_ptr<TPlotRecIndexedTris>> parts;
  TPlotRecIndexedTris joined(false, true);
  std::vector<std::pair<std::int32_t, std::int32_t>> places;
  for (const auto& part : kinds) {
    sources.push_back(std::make_unique<TPlotRecTris>(false, true, true));
    for (const auto& [colour, side] : part) sources.back()->AddTri(A, B, C, colour, side);
    parts.push_back(std::make_unique<TPlotRecIndexedTris>(false, true));
    parts.back()->AddTris(*sources.back());
    // Room for both parts is made before either is copied. The returned pair has to be kept and
    // handed back to CopyFrom unchanged, since it tells where this part goes.
    places.push_back(joined.Extend(*parts.back()));
  }
  for (std::size_t p = 0; p < parts.size(); ++p) joined.CopyFrom(*parts[p], places[p].first, places[p].second);
  joined.FitToCount();
  std::int32_t at = 0;
  for (const auto& part : kinds)
    for (const auto& [colour, side] : part) {
      SCOPED_TRACE(at);
      EXPECT_EQ(joined.GetColorAt(at), colour);
      EXPECT_EQ(joined.GetElementSide(at), side);
      EXPECT_EQ(joined.HasElementSide(at), side != nullptr);
      ++at;
    }
  EXPECT_EQ(joined.Count(), at);
  EXPECT_THROW(joined.GetColorAt(at), ERangeError);
  // Each vertex in the colour of its triangles.
  std::vector<std::uint8_t> colours;
  joined.FillVertexColours(colours, 255);
  for (std::int32_t t = 0; t < joined.Count(); ++t)
    for (std::int32_t k = 0; k < 3; ++k) {
      const std::uint32_t v = joined.GetIndexPointer()[3 * t + k];
      // Byte 1 of a vertex is green: 255 for the green triangles, 0 for the red ones. The
      // triangles all have the same corners, so a vertex shared between a red and a green one
      // would fail for one of them.
      EXPECT_EQ(colours[4 * v + 1], joined.GetColorAt(t) == green ? 255 : 0) << t;
    }
}

}  // namespace plot_rec_tris_test
}  // namespace qvx
