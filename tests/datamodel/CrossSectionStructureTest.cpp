/*
 * Checks how cuts through a structure, each a row of points with results, are joined end to end.
 * Cut builds one whose Mx results equal its X positions, and Xs reads the positions back, so a
 * joined cut can be compared with a plain list of numbers. The tests go from single points through
 * TryMerge on two cuts to MergeStructure on a whole list. The beams only identify the structure a
 * cut belongs to and have to outlive the cuts pointing to them.
 */
#include "model/datamodel/CrossSectionStructure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/datamodel/StructureBeam.h"

namespace qvx {
namespace cross_section_structure_test {

using P = TQvxPointRec;

// Points along x; P(i) is at x = i, and its Mx result is i (to tell clones apart).
P Pt(double AX) { return {AX, 0, 0}; }

// The constructor sets the number of points, which are then filled in place; an empty list gives a
// cut without points.
std::unique_ptr<TCrossSectionStructure> Cut(TStructure* AStructure, std::initializer_list<P> APoints) {
  auto cut = std::make_unique<TCrossSectionStructure>(AStructure, static_cast<std::int32_t>(APoints.size()));
  std::int32_t i = 0;
  for (const P& point : APoints) {
    cut->GetPoint(i).Coord = point;
    cut->GetPoint(i).StructureResults[static_cast<std::size_t>(TContourType::ctMx)] = point.X;
    ++i;
  }
  return cut;
}

// X alone is enough to compare cuts here, as their points lie on the X axis.
std::vector<double> Xs(const TCrossSectionStructure& ACut) {
  std::vector<double> xs;
  for (std::int32_t i = 0; i < ACut.NrPoints(); ++i) xs.push_back(ACut.GetPoint(i).Coord.X);
  return xs;
}

TEST(CrossSectionStructure, NewPointsHaveNoResultsAndClonesCopyPositionAndResults) {
  TCSStructurePoint point;
  EXPECT_EQ(point.Coord, (P{0, 0, 0}));
  // NaN stands for a result not set. It is unequal even to itself, so isnan is needed where
  // EXPECT_EQ would fail.
  for (const double value : point.StructureResults) ASSERT_TRUE(std::isnan(value));
  point.Coord = {1, 2, 3};
  point.StructureResults[static_cast<std::size_t>(TContourType::ctMy)] = 7.5;
  const auto clone = point.Clone();
  EXPECT_EQ(clone->Coord, point.Coord);
  EXPECT_EQ(clone->StructureResults[static_cast<std::size_t>(TContourType::ctMy)], 7.5);
  EXPECT_TRUE(std::isnan(clone->StructureResults[static_cast<std::size_t>(TContourType::ctMx)]));

  TStructureBeam beam(1);
  TCrossSectionStructure cut(&beam, 2);
  EXPECT_EQ(cut.Structure(), &beam);
  // Two points have the indices 0 and 1, so these calls step just past either end.
  EXPECT_THROW(cut.GetPoint(2), ERangeError);
  EXPECT_THROW(cut.GetPoint(-1), ERangeError);
}

TEST(CrossSectionStructure, CutsJoinAtWhicheverEndsMeet) {
  TStructureBeam beam(1);
  struct TCase {
    const char* Why;
    std::initializer_list<P> A;
    std::initializer_list<P> B;
    std::vector<double> Joined;
  };
  // An initializer_list only refers to its points. Those written here live as long as this array,
  // so the cases are used in place.
  const TCase cases[] = {
      {"last meets first", {Pt(0), Pt(1)}, {Pt(1), Pt(2)}, {0, 1, 2}},
      {"last meets last", {Pt(0), Pt(1)}, {Pt(2), Pt(1)}, {0, 1, 2}},
      {"first meets first: A reversed", {Pt(1), Pt(0)}, {Pt(1), Pt(2)}, {0, 1, 2}},
      {"first meets last: A reversed", {Pt(1), Pt(0)}, {Pt(3), Pt(2), Pt(1)}, {0, 1, 2, 3}},
      {"5e-6 apart meet", {Pt(0), Pt(1)}, {Pt(1 + 5e-6), Pt(2)}, {0, 1, 2}},
      {"a single point meeting adds nothing", {Pt(0), Pt(1)}, {Pt(1)}, {0, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Why);
    auto a = Cut(&beam, c.A);
    const auto b = Cut(&beam, c.B);
    ASSERT_TRUE(a->TryMerge(*b));
    // For A = 1, 0 and B = 3, 2, 1 the first of A meets the last of B: A is turned to 0, 1 and B
    // is added backwards without its shared point, giving 0, 1, 2, 3. The comparison is exact, so
    // in the 5e-6 case A must keep its own point at 1.
    EXPECT_EQ(Xs(*a), c.Joined);
    EXPECT_EQ(a->NrPoints(), static_cast<std::int32_t>(c.Joined.size()));
  }
  // The shared point is this cut's own; the appended ones are clones with their results.
  auto a = Cut(&beam, {Pt(0), Pt(1)});
  // Marks this cut's shared point, whose counterpart in the other cut has the result 1, to show
  // which of them survives.
  a->GetPoint(1).StructureResults[static_cast<std::size_t>(TContourType::ctMx)] = -1;
  const auto b = Cut(&beam, {Pt(1), Pt(2)});
  ASSERT_TRUE(a->TryMerge(*b));
  EXPECT_EQ(a->GetPoint(1).StructureResults[static_cast<std::size_t>(TContourType::ctMx)], -1);
  EXPECT_EQ(a->GetPoint(2).StructureResults[static_cast<std::size_t>(TContourType::ctMx)], 2);
  // Being separate objects, the appended points do not depend on the other cut staying alive.
  EXPECT_NE(&a->GetPoint(2), &b->GetPoint(1));
}

TEST(CrossSectionStructure, CutsThatDoNotMeetOrBelongToAnotherStructureStayApart) {
  TStructureBeam beam(1);
  TStructureBeam other(2);
  struct TCase {
    const char* Why;
    TStructure* OwnerOfB;
    std::initializer_list<P> B;
  };
  const TCase cases[] = {
      {"2e-5 apart", &beam, {Pt(1 + 2e-5), Pt(2)}},
      {"another structure", &other, {Pt(1), Pt(2)}},
      {"no points", &beam, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Why);
    auto a = Cut(&beam, {Pt(0), Pt(1)});
    // A refused merge must leave the points as they were. With 5e-6 accepted above and 2e-5
    // refused here, the tolerance lies between the two.
    EXPECT_FALSE(a->TryMerge(*Cut(c.OwnerOfB, c.B)));
    EXPECT_EQ(Xs(*a), (std::vector<double>{0, 1}));
  }
  // A cut without points has no end to meet.
  TCrossSectionStructure empty(&beam, 0);
  // An empty cut does not take over the other one's points either.
  EXPECT_FALSE(empty.TryMerge(*Cut(&beam, {Pt(0), Pt(1)})));
  EXPECT_EQ(empty.NrPoints(), 0);
}

TEST(CrossSectionStructure, MergingAStructureJoinsCutsThatTouchOnlyAfterOtherMerges) {
  TStructureBeam beam(1);
  TStructureBeam other(2);
  TCrossSectionStructureList list;
  list.Add(Cut(&other, {Pt(5), Pt(6)}).release());
  list.Add(Cut(&beam, {Pt(0), Pt(1)}).release());  // A
  list.Add(Cut(&beam, {Pt(1), Pt(2)}).release());  // B
  list.Add(Cut(&other, {Pt(6), Pt(7)}).release());
  list.Add(Cut(&beam, {Pt(2), Pt(3)}).release());    // C: seen before A reaches P2
  list.Add(Cut(&beam, {Pt(10), Pt(11)}).release());  // touches nothing
  // A ends at x = 1 and C starts at x = 2, so they meet only once B has extended A to x = 2.
  list.MergeStructure(&beam);
  // Of six cuts B and C are absorbed, leaving four in their old order. The joined cut keeps A's
  // place, and the one at 10 moves up from index 5 to 3.
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(Xs(*list[1]), (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(Xs(*list[3]), (std::vector<double>{10, 11}));
  // The other structure's cuts are left to their own merge.
  EXPECT_EQ(Xs(*list[0]), (std::vector<double>{5, 6}));
  EXPECT_EQ(Xs(*list[2]), (std::vector<double>{6, 7}));
  list.MergeStructure(&other);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(Xs(*list[0]), (std::vector<double>{5, 6, 7}));

  // A structure without cuts changes nothing.
  TStructureBeam absent(3);
  list.MergeStructure(&absent);
  EXPECT_EQ(list.Count(), 3);
}

}  // namespace cross_section_structure_test
}  // namespace qvx
