/*
 * Checks the geometry of TPoly, an outline of corner points, and of TBox, a box along the axes
 * that grows to hold points and outlines. The outline tests cover the normal, the crossing of a
 * line with the plane, and edits to the list of corners. The box test is one long sequence in
 * which each check builds on the box left by the steps before it.
 */
#include <gtest/gtest.h>

#include "core/Box.h"
#include "core/Poly.h"

using namespace qvx;

namespace poly_box_test {
// Adds the corners counter-clockwise as seen from positive Z. The caller keeps ownership of the
// outline; the result is only its address.
TPoly* Triangle(TPoly& poly) {
  poly.Add(TQvxPointRec{0, 0, 0});
  poly.Add(TQvxPointRec{1, 0, 0});
  poly.Add(TQvxPointRec{0, 1, 0});
  return &poly;
}
}  // namespace poly_box_test

TEST(Poly, NormalCentreAndPlaneCrossing) {
  TPoly poly;
  poly_box_test::Triangle(poly);
  const TQvxPoint* normal = poly.Normal();
  ASSERT_NE(normal, nullptr);
  // The normal points against the right-hand rule: the edges (1,0,0) and (0,1,0) would give +Z by
  // that rule, and -Z is expected.
  EXPECT_EQ(normal->AsQvxPointRec(), (TQvxPointRec{0, 0, -1}));
  const TQvxPoint* mid = poly.GetMidPoint();
  EXPECT_NEAR(mid->X(), 1.0 / 3, 1e-15);
  EXPECT_NEAR(mid->Y(), 1.0 / 3, 1e-15);
  EXPECT_EQ(poly.IntersectPoint(TQvxPointRec{0.2, 0.2, 5}, TQvxPointRec{0, 0, -1}), (TQvxPointRec{0.2, 0.2, 0}));
  // This direction runs parallel to the plane and never meets it. The record form then answers
  // with the origin, so a caller cannot tell that from a true hit there; the pointer form can
  // answer with null.
  EXPECT_EQ(poly.IntersectPoint(TQvxPointRec{0.2, 0.2, 5}, TQvxPointRec{1, 0, 0}), (TQvxPointRec{0, 0, 0}));
  // The direction need not have length 1: from height 5, 2.5 steps of -2 reach the plane at the
  // same point.
  const auto hit = poly.IntersectPoint(TQvxPoint(0.2, 0.2, 5), TQvxPoint(0, 0, -2));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->AsQvxPointRec(), (TQvxPointRec{0.2, 0.2, 0}));
  TPoly empty;
  EXPECT_EQ(empty.GetMidPoint()->AsQvxPointRec(), (TQvxPointRec{0, 0, 0}));
}

TEST(Poly, DegenerateOutlinesHaveNoNormal) {
  TPoly collinear;
  collinear.Add(TQvxPointRec{0, 0, 0});
  collinear.Add(TQvxPointRec{1, 0, 0});
  collinear.Add(TQvxPointRec{2, 0, 0});
  EXPECT_EQ(collinear.Normal(), nullptr);
  EXPECT_EQ(collinear.IntersectPoint(TQvxPoint(0, 0, 1), TQvxPoint(0, 0, -1)), nullptr);
  // A corner back along the first edge spans no plane either.
  TPoly backwards;
  backwards.Add(TQvxPointRec{0, 0, 0});
  backwards.Add(TQvxPointRec{1, 0, 0});
  backwards.Add(TQvxPointRec{-1, 0, 0});
  // The third corner lies on the line of the first edge, so the normal has to come from this one.
  backwards.Add(TQvxPointRec{0, 1, 0});
  const TQvxPoint* n = backwards.Normal();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->AsQvxPointRec(), (TQvxPointRec{0, 0, -1}));
  std::unique_ptr<TQvxPoint> v0, v1, normal;
  TPoly point;
  point.Add(TQvxPointRec{1, 1, 1});
  point.CalculateNormal(v0, v1, normal);
  EXPECT_FALSE(v0 || v1 || normal);
}

TEST(Poly, QuadraticOutlinesUseTheEvenCorners) {
  TPoly poly;
  // Eight corners; the odd ones (mid-side points) are pushed out of the plane.
  const TQvxPointRec corners[] = {{0, 0, 0}, {1, 0, 9}, {2, 0, 0}, {2, 1, 9},
                                  {2, 2, 0}, {1, 2, 9}, {0, 2, 0}, {0, 1, 9}};
  for (const auto& c : corners) poly.Add(c);
  // Only corners 0, 2, 4 and 6 lie at Z = 0. Using corner 1, at height 9, would tilt the normal.
  EXPECT_EQ(poly.Normal()->AsQvxPointRec(), (TQvxPointRec{0, 0, -1}));
}

TEST(Poly, EditingTheOutline) {
  TPoly poly;
  poly_box_test::Triangle(poly);
  // Asking for index 5 of a three-corner outline extends it to six, with the new corner at the
  // origin. A negative index gives null instead.
  TQvxPoint* sixth = poly.GetItems(5);
  EXPECT_EQ(poly.Count(), 6);
  EXPECT_EQ(sixth->AsQvxPointRec(), (TQvxPointRec{0, 0, 0}));
  EXPECT_EQ(poly.GetItems(-1), nullptr);

  TPoly source;
  // Holds both kinds of repeat: two equal corners in a row, and a last corner that closes the
  // outline on the first. Five corners become three.
  for (const TQvxPointRec& p : {TQvxPointRec{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}) source.Add(p);
  TPoly clean;
  clean.AssignWithoutDuplicates(source);
  ASSERT_EQ(clean.Count(), 3);
  EXPECT_EQ(clean.GetItems(2)->AsQvxPointRec(), (TQvxPointRec{0, 1, 0}));
  source.RemoveDuplicates();
  EXPECT_EQ(source.Count(), 3);
  TPoly one;
  one.Add(TQvxPointRec{1, 1, 1});
  // A lone corner is removed as well, which leaves the outline empty.
  one.RemoveDuplicates();
  EXPECT_EQ(one.Count(), 0);

  const TPoly copy(&clean);
  EXPECT_EQ(copy.Count(), 3);
  clean.Reverse();
  EXPECT_EQ(clean.GetItems(0)->AsQvxPointRec(), (TQvxPointRec{0, 1, 0}));
  clean.RemoveLast();
  EXPECT_EQ(clean.Count(), 2);
  auto owned = std::make_unique<TQvxPoint>(5, 5, 5);
  TQvxPoint* raw = owned.get();
  clean.Add(std::move(owned));
  // The same address shows that Add took over the object itself and did not copy it.
  EXPECT_EQ(clean.GetItems(2), raw);
  clean.Clear();
  EXPECT_EQ(clean.Count(), 0);
}

TEST(Box, GrowsPointByPoint) {
  TBox box;
  EXPECT_TRUE(box.IsEmpty());
  EXPECT_FALSE(box.Contains({0, 0, 0}));
  box.ExpandToContain(TQvxPointRec{1, 2, 3});
  EXPECT_FALSE(box.IsEmpty());
  EXPECT_EQ(box.Min().AsQvxPointRec(), (TQvxPointRec{1, 2, 3}));
  EXPECT_EQ(box.Max().AsQvxPointRec(), (TQvxPointRec{1, 2, 3}));
  // A box around one point has no volume but is not empty.
  EXPECT_EQ(box.Volume(), 0);
  EXPECT_TRUE(box.Contains({1, 2, 3}));
  // Points with an infinite or undefined coordinate are ignored as a whole.
  box.ExpandToContain(TQvxPointRec{INFINITY, 0, 0});
  box.ExpandToContain(TQvxPointRec{NAN, 0, 0});
  EXPECT_EQ(box.Max().AsQvxPointRec(), (TQvxPointRec{1, 2, 3}));
  box.ExpandToContain(TQvxPointRec{3, 4, 4});
  // The box now runs from (1,2,3) to (3,4,4), so its sides are 2, 2 and 1. Area is the X by Y
  // face, 2 * 2 = 4, not the whole surface, and the diagonal is the root of 4 + 4 + 1.
  EXPECT_DOUBLE_EQ(box.Volume(), 2 * 2 * 1);
  EXPECT_DOUBLE_EQ(box.Area(), 4);
  EXPECT_DOUBLE_EQ(box.Diagonal(), 3);
  EXPECT_EQ(box.CenterPoint().AsQvxPointRec(), (TQvxPointRec{2, 3, 3.5}));

  TPoly poly;
  poly_box_test::Triangle(poly);
  box.ExpandToContain(&poly);
  box.ExpandToContain(static_cast<const TPoly*>(nullptr));
  EXPECT_EQ(box.Min().AsQvxPointRec(), (TQvxPointRec{0, 0, 0}));

  const TBox copy(&box);
  EXPECT_EQ(copy.Max().AsQvxPointRec(), box.Max().AsQvxPointRec());
  // Puts the lower X bound above the upper one, which is 3.
  box.SetMinX(10);
  EXPECT_TRUE(box.IsEmpty());  // only X is looked at
  box.Clear();
  EXPECT_TRUE(box.IsEmpty());
  EXPECT_EQ(TBox::LengthQuantityType(), TQuantityType_DataModel::qtdmDistance);
  EXPECT_EQ(static_cast<int>(TQuantityType_DataModel::qtdmDistance), 5);
  EXPECT_EQ(EnumCount<TQuantityType_DataModel>(), 40u);
}
