// Cut polygons and their points: value slots, the triangle tables of the 6-, 9-
// and 11-point layouts and their reversal, points placed by model coordinates,
// subdivision of chains, cloning, sorting along a direction and the point order
// of the structural forces.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "features/sections/CrossSectionSoilElem.h"
#include "runtime/Exceptions.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PointExpectations.h"

namespace qvx {
namespace cross_section_soil_elem_test {

using test::MessageOf;

// A polygon of ACount points along the x axis (point i at (i, 0, 0)), local positions (i, 0, 0) / 10.
std::unique_ptr<TCrossSectionSoilElem> Chain(int ACount, TSoilElem* AElement = nullptr) {
  // The x coordinate doubles as the point's original number, which lets Order read off a
  // permutation directly. The local position is a tenth of it, so mixing up the two positions
  // would show.
  auto polygon = std::make_unique<TCrossSectionSoilElem>(AElement);
  for (int i = 0; i < ACount; ++i) {
    auto point = std::make_unique<TCrossSectionSoilElemPoint>(AElement, TQvxPointRec{double(i), 0, 0});
    point->SetLocalPos({i / 10.0, 0, 0});
    polygon->AddPoint(std::move(point));
  }
  return polygon;
}

// The x coordinates of the points, in order (for Chain: their original numbers).
std::vector<double> Order(const TCrossSectionSoilElem& APolygon) {
  std::vector<double> order;
  for (const TCrossSectionSoilElemPoint* p : APolygon.Points()) order.push_back(p->Coord().X);
  return order;
}

TEST(CrossSectionSoilElemPoint, ValuesGrowOneSlotAtATimeAndReadOnlyWhatWasWritten) {
  TCrossSectionSoilElemPoint point(nullptr, {1, 2, 3});
  // Slots come into being only when written, so a new point has none and even the named readers
  // raise.
  EXPECT_EQ(point.ValueCount(), 0);
  EXPECT_EQ(MessageOf([&] { point.Scalar(); }), "Argument out of range");
  EXPECT_THROW(point.X(), EArgumentException);
  // Writing at the index equal to the current count appends a slot. Scalar reads slot 3, so it
  // still raises after this.
  point.SetValue(0, 7.5);
  EXPECT_EQ(point.X(), 7.5);
  EXPECT_EQ(MessageOf([&] { point.Scalar(); }), "Argument out of range");
  // A gap, or a negative index, raises and changes nothing.
  EXPECT_EQ(MessageOf([&] { point.SetValue(2, 1); }),
            "Soil element point only allowed to grow by one value at a time.");
  EXPECT_EQ(MessageOf([&] { point.SetValue(-1, 1); }), "Argument out of range");
  EXPECT_EQ(MessageOf([&] { point.GetValue(-1); }), "Argument out of range");
  // The refused calls above must not have added a slot or filled the gap.
  EXPECT_EQ(point.ValueCount(), 1);
  // Slots 1 to 5 are appended in order, then slot 0 is overwritten in place. The named readers X,
  // Y, Z, Scalar, MinEnvelope and MaxEnvelope map to slots 0 to 5 in that order.
  for (int i = 1; i < 6; ++i) point.SetValue(i, 10.0 * i);
  point.SetValue(0, -1);
  EXPECT_EQ(
      std::vector<double>({point.X(), point.Y(), point.Z(), point.Scalar(), point.MinEnvelope(), point.MaxEnvelope()}),
      std::vector<double>({-1, 10, 20, 30, 40, 50}));
  EXPECT_EQ(MessageOf([&] { point.GetValue(6); }), "Argument out of range");
}

TEST(CrossSectionSoilElemPoint, CloneCopiesValuesAndPositionsButNotTheNormal) {
  TCrossSectionSoilElemPoint point(nullptr, {1, 2, 3});
  point.SetLocalPos({0.1, 0.2, 0.3});
  point.SetNormal({0, 0, 1});
  point.SetValue(0, 4);
  point.SetValue(1, 5);
  const auto clone = point.Clone();
  EXPECT_EQ(clone->Coord(), point.Coord());
  EXPECT_EQ(clone->LocalPos(), point.LocalPos());
  // A clone starts with a zero normal, so code that needs the normal has to set it again on the
  // copy.
  EXPECT_EQ(clone->Normal(), TQvxPointRec::Zero());
  ASSERT_EQ(clone->ValueCount(), 2);
  // One value is overwritten and one appended in the clone. The source must keep its 4 and its two
  // slots, which shows that the values are not shared.
  clone->SetValue(0, 99);
  clone->SetValue(2, 6);
  EXPECT_EQ(point.X(), 4);
  EXPECT_EQ(point.ValueCount(), 2);
  EXPECT_EQ(clone->Y(), 5);
}

// Expected shape of one point count. Triangles holds point numbers, three per triangle; Reversed
// holds, at each place, the original number of the point found there after one Reverse.
struct TLayoutCase {
  int Points;
  int Corners;
  int Visible;
  std::vector<std::array<int, 3>> Triangles;
  std::vector<double> Reversed;
};

TEST(CrossSectionSoilElem, LayoutsHaveTheirTrianglesAndReverseToTheirMirror) {
  // Points are stored corners first, then mid-sides, then a centre for the 9- and 11-point
  // layouts, which is not counted as visible. Mid-side k follows corner k, so reversing must
  // reorder the mid-sides too. With 6 points the new corners 0 and 1 are the old 0 and 2, and the
  // point between them is the old 5, which therefore moves to place 3.
  const std::vector<TLayoutCase> cases = {
      {6, 3, 6, {{0, 3, 5}, {1, 4, 3}, {2, 5, 4}, {3, 4, 5}}, {0, 2, 1, 5, 4, 3}},
      {9,
       4,
       8,
       {{0, 4, 7}, {1, 5, 4}, {2, 6, 5}, {3, 7, 6}, {8, 7, 4}, {8, 4, 5}, {8, 5, 6}, {8, 6, 7}},
       {0, 3, 2, 1, 7, 6, 5, 4, 8}},
      {11,
       5,
       10,
       {{0, 5, 10},
        {5, 1, 10},
        {1, 6, 10},
        {6, 2, 10},
        {2, 7, 10},
        {7, 3, 10},
        {3, 8, 10},
        {8, 4, 10},
        {4, 9, 10},
        {9, 0, 10}},
       {4, 3, 2, 1, 0, 8, 7, 6, 5, 9, 10}},
      // Chains of other sizes: no triangles, every point visible, nothing to reverse.
      {3, 0, 3, {}, {0, 1, 2}},
      {7, 0, 7, {}, {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const TLayoutCase& c : cases) {
    SCOPED_TRACE(c.Points);
    auto polygon = Chain(c.Points);
    EXPECT_EQ(polygon->NrCornerPoints(), c.Corners);
    EXPECT_EQ(polygon->NrVisiblePoints(), c.Visible);
    ASSERT_EQ(polygon->NrTriangles(), static_cast<int>(c.Triangles.size()));
    for (int t = 0; t < polygon->NrTriangles(); ++t)
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(polygon->GetTrianglePoint(t, k)->Coord().X, c.Triangles[static_cast<std::size_t>(t)][k]);
    // A chain without triangles answers null, while a layout with triangles raises for a triangle
    // or corner number out of range. Callers have to handle the two outcomes differently.
    if (c.Triangles.empty()) {
      EXPECT_EQ(polygon->GetTrianglePoint(0, 0), nullptr);
    } else {
      EXPECT_THROW(polygon->GetTrianglePoint(polygon->NrTriangles(), 0), ERangeError);
      EXPECT_THROW(polygon->GetTrianglePoint(0, 3), ERangeError);
      EXPECT_THROW(polygon->GetTrianglePoint(-1, 0), ERangeError);
    }
    const std::vector<double> start = Order(*polygon);
    polygon->Reverse();
    EXPECT_EQ(Order(*polygon), c.Reversed);
    // Reversing is its own inverse, so a second call must restore the starting order.
    polygon->Reverse();
    EXPECT_EQ(Order(*polygon), start);
  }
  EXPECT_THROW(Chain(3)->GetPoint(3), EArgumentOutOfRangeException);
}

TEST(CrossSectionSoilElem, ReversedCutPolygonsKeepTheLayoutAndTurnTheirNormal) {
  // Real polygons in a tetrahedron: after Reverse every mid-side point still lies
  // between its corners, the centre stays, and the normal points the other way.
  test::ScopedFakeResultData results;
  auto model = test::CreateDataModel();
  test::BuildCrossSectionTwoTetrahedra(*model);
  TSoilElem& tet = *model->SoilElementList()[0];
  // All corners lie in the plane z = 0.2, with three, four and five of them to exercise each
  // layout that has triangles.
  const std::vector<std::vector<TQvxPointRec>> shapes = {
      {{0.1, 0.1, 0.2}, {0.5, 0.1, 0.2}, {0.1, 0.5, 0.2}},
      {{0.1, 0.1, 0.2}, {0.4, 0.1, 0.2}, {0.4, 0.3, 0.2}, {0.1, 0.3, 0.2}},
      {{0.1, 0.1, 0.2}, {0.3, 0.05, 0.2}, {0.5, 0.15, 0.2}, {0.3, 0.4, 0.2}, {0.1, 0.3, 0.2}},
  };
  for (const auto& corners : shapes) {
    SCOPED_TRACE(corners.size());
    auto polygon = test::MakeCutPolygon(tet, corners);
    const TQvxPointRec normal = polygon->GetNormal();
    // Only the size of Z is checked, because the side the normal first points to does not matter
    // here; the test compares it with the normal after Reverse.
    EXPECT_NEAR(std::fabs(normal.Z), 1.0, 1e-12);
    polygon->Reverse();
    const int n = polygon->NrCornerPoints();
    // The loop below uses n to find the mid-sides, so a wrong corner count has to stop the test
    // here.
    ASSERT_EQ(n, static_cast<int>(corners.size()));
    // Mid-side k is stored at n + k and lies between corner k and the next one. The modulus closes
    // the outline: with n = 5 and k = 4, point 9 lies between corners 4 and 0.
    for (int k = 0; k < n; ++k)
      test::ExpectNear(polygon->GetPoint(n + k)->Coord(),
                       TQvxPointRec::Average(polygon->GetPoint(k)->Coord(), polygon->GetPoint((k + 1) % n)->Coord()));
    test::ExpectNear(polygon->GetNormal(), -1.0 * normal);
  }
  // Two points do not span a plane, so asking for a normal raises instead of returning zero.
  EXPECT_THROW(Chain(2)->GetNormal(), EArgumentOutOfRangeException);
}

TEST(CrossSectionSoilElem, PointsAtCoordinatesTakeTheElementsLocalPositionOnce) {
  test::ScopedFakeResultData results;
  auto model = test::CreateDataModel();
  test::BuildCrossSectionTwoTetrahedra(*model);
  TSoilElem* tet = model->SoilElementList()[0];
  TCrossSectionSoilElem polygon(tet);
  const TQvxPointRec inside{0.2, 0.3, 0.1};
  polygon.AddPointAtCoordinate(inside);
  // The second call with the same coordinate adds nothing, which keeps the points of a polygon
  // distinct.
  polygon.AddPointAtCoordinate(inside);
  ASSERT_EQ(polygon.NrPoints(), 1);
  TQvxPointRec local;
  // The expected local position comes from the element itself and is compared exactly, so
  // AddPointAtCoordinate must store the element's own result unrounded.
  ASSERT_TRUE(tet->GetPointFactors(inside, local.X, local.Y, local.Z, true, false));
  EXPECT_EQ(polygon.GetPoint(0)->LocalPos(), local);
  EXPECT_EQ(polygon.GetPoint(0)->SoilElem(), tet);
  EXPECT_EQ(polygon.GetPoint(0)->ValueCount(), 0);
  // A point the element cannot place is refused; the polygon stays.
  EXPECT_EQ(MessageOf([&] { polygon.AddPointAtCoordinate({5, 5, 5}); }), "Local position is invalid!");
  EXPECT_EQ(polygon.NrPoints(), 1);
  // Local positions count as known within 1e-12.
  EXPECT_TRUE(polygon.ContainsPoint(local.X + 0.9e-12, local.Y - 0.9e-12, local.Z));
  // The tolerance applies to each axis on its own. The accepted point above is off by 0.9e-12 on
  // two axes, about 1.27e-12 in a straight line, and still counts as known; 3e-12 on a single axis
  // does not.
  EXPECT_FALSE(polygon.ContainsPoint(local.X + 3e-12, local.Y, local.Z));
}

TEST(CrossSectionSoilElem, SubdivisionInsertsEvenlySpacedPointsBetweenNeighbours) {
  struct TCase {
    int Points;
    double MeshDiag;
    int Steps;
    int Expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Steps counts the points of a segment including both ends, so each segment gains steps - 2
  // points: three points at 5 steps become 3 + 2 × 3 = 9. A step count of 0 has the number worked
  // out from the segment length, here 1, and the mesh diagonal.
  const TCase cases[] = {
      {2, 1, 5, 5},    // fractions 0, 1/4, 2/4, 3/4, 1
      {3, 1, 5, 9},    // both segments
      {2, 1, 2, 2},    // 1 or 2 steps insert nothing
      {2, 1, 1, 2},    //
      {2, 10, 0, 6},   // round(1 / 10 × 50 + 1) = 6 steps: 4 new points
      {3, 25, 0, 5},   // round(3) = 3 steps: one new point per segment
      {2, 0, 0, 2},    // no usable mesh diagonal: nothing
      {2, -1, 0, 2},   //
      {2, nan, 0, 2},  //
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Points << " points, diagonal " << c.MeshDiag << ", steps " << c.Steps);
    auto chain = Chain(c.Points);
    chain->SubDivideSegment(c.MeshDiag, c.Steps);
    ASSERT_EQ(chain->NrPoints(), c.Expected);
    // Evenly spaced along x, local positions interpolated alike, no values.
    const double step = (c.Points - 1.0) / (c.Expected - 1.0);
    // One even step over the whole chain works because its segments all have length 1 and are
    // divided alike. For three points at 5 steps it is 2 / 8 = 0.25.
    for (int i = 0; i < chain->NrPoints(); ++i) {
      EXPECT_NEAR(chain->GetPoint(i)->Coord().X, i * step, 1e-12);
      EXPECT_NEAR(chain->GetPoint(i)->LocalPos().X, i * step / 10, 1e-12);
      EXPECT_EQ(chain->GetPoint(i)->ValueCount(), 0);
    }
  }
}

TEST(CrossSectionSoilElem, ClonesAreDeep) {
  auto polygon = Chain(6);
  // The value is set before cloning, to show that values travel with the points.
  polygon->GetPoint(2)->SetValue(0, 3);
  const auto clone = polygon->Clone();
  ASSERT_EQ(Order(*clone), Order(*polygon));
  EXPECT_NE(clone->GetPoint(2), polygon->GetPoint(2));
  EXPECT_EQ(clone->GetPoint(2)->X(), 3);
  // Deleting from the clone must leave the source at six points, since each polygon owns its own.
  clone->DeletePoint(0);
  EXPECT_EQ(polygon->NrPoints(), 6);
}

TEST(CrossSectionSoilElemList, SortOrdersAlongTheDirectionAndDropsEmptyPolygons) {
  test::ScopedFakeResultData results;
  auto model = test::CreateDataModel();
  test::BuildCrossSectionTwoTetrahedra(*model);
  TSoilElem* first = model->SoilElementList()[0];
  TSoilElem* second = model->SoilElementList()[1];
  TCrossSectionSoilElemList list;
  const double starts[] = {3, -1, 7, 0.5};
  for (const double x : starts) {
    // Polygons starting below x = 1 belong to the first element and the others to the second,
    // while every point names the first. GetSoilElems can thus be seen to read the polygon's
    // element, not the point's.
    auto polygon = std::make_unique<TCrossSectionSoilElem>(x < 1 ? first : second);
    polygon->AddPoint(std::make_unique<TCrossSectionSoilElemPoint>(first, TQvxPointRec{x, 1, 0}));
    list.Add(std::move(polygon));
  }
  list.Add(std::make_unique<TCrossSectionSoilElem>(first));  // without points
  const auto firstX = [&] {
    std::vector<double> xs;
    for (const TCrossSectionSoilElem* e : list) xs.push_back(e->GetPoint(0)->Coord().X);
    return xs;
  };
  list.Sort({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(firstX(), std::vector<double>({-1, 0.5, 3, 7}));
  // Positions are measured along the direction from the given origin: x = 7, 3, 0.5 and -1 lie 3,
  // 7, 9.5 and 11 along it. The origin's Y of 4 has no effect, as the direction has no Y part.
  list.Sort({10, 4, 0}, {-1, 0, 0});
  EXPECT_EQ(firstX(), std::vector<double>({7, 3, 0.5, -1}));
  // The result has one entry per polygon in sorted order, so an element cut into several polygons
  // is repeated.
  EXPECT_EQ(list.GetSoilElems(), std::vector<TSoilElem*>({second, second, first, first}));
  const auto clone = list.Clone();
  // Four and not five: the polygon without points was removed from the list itself by the first
  // Sort.
  ASSERT_EQ(clone->Count(), 4);
  EXPECT_NE(clone->Items(0), list.Items(0));
  EXPECT_EQ(clone->Items(0)->GetPoint(0)->Coord().X, 7);
}

TEST(CrossSectionSoilElemPoints, CompareByElementNumberThenCoordinates) {
  test::ScopedFakeResultData results;
  auto model = test::CreateDataModel();
  test::BuildCrossSectionTwoTetrahedra(*model);
  TSoilElem* first = model->SoilElementList()[0];
  TSoilElem* second = model->SoilElementList()[1];
  // The expected signs below rest on this order of the element numbers, so the test stops if the
  // fixture numbers them otherwise.
  ASSERT_LT(first->GlobalID().AsOneBasedIndex(), second->GlobalID().AsOneBasedIndex());
  const TCrossSectionSoilElemPoint a(first, {5, 5, 5}), b(second, {0, 0, 0}), c(first, {5, 4, 9}), d(first, {5, 5, 6}),
      e(first, {5, 5, 5});
  // The element number outranks the coordinates: b lies at the origin, below a on every axis, yet
  // comes after it.
  EXPECT_EQ(CompareCrossSectionSoilElemPoints(&a, &b), -1);
  EXPECT_EQ(CompareCrossSectionSoilElemPoints(&b, &a), 1);
  // Here c has the larger Z, 9 against 5, but its smaller Y is compared first and settles the
  // order.
  EXPECT_EQ(CompareCrossSectionSoilElemPoints(&c, &a), -1);  // Y decides
  EXPECT_EQ(CompareCrossSectionSoilElemPoints(&d, &a), 1);   // Z decides
  // Two separate points with equal element and coordinates compare as equal, so the address plays
  // no part.
  EXPECT_EQ(CompareCrossSectionSoilElemPoints(&e, &a), 0);
}

}  // namespace cross_section_soil_elem_test
}  // namespace qvx
