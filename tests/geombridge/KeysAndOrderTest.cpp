/*
 * Checks names, tags, sort keys and ownership that depend on exact values or on small tolerances.
 * Status names and group tags are compared with literal texts and numbers, so renaming one breaks
 * the test. Ordering is tried first on bare keys and then on wrapped points put through the sort,
 * which has to be stable. The last test deletes a wrapper and then reads its source, which shows
 * who owns what.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/Curves.h"
#include "geombridge/Factories.h"
#include "geombridge/SortOrder.h"
#include "geombridge/SourcedObject.h"
#include "geombridge/TextKeys.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qvx::test {
namespace keys_and_order_test {

TEST(TextKeys, StatusNamesRetriesAndTags) {
  EXPECT_EQ(getIntersectionStatusName(IntersectionStatus::InputwithC0Faces), L"InputwithC0Faces");
  EXPECT_EQ(getIntersectionStatusName(IntersectionStatus::UnExpectedSpaceType), L"UnExpectedSpaceType");
  EXPECT_EQ(getIntersectionStatusName(IntersectionStatus::BoundingBoxesDoNotMatch), L"BoundingBoxesDoNotMatch");
  try {
    // Casting 17 yields a status without a name, and the lookup must throw for it rather than
    // return an empty text.
    getIntersectionStatusName(static_cast<IntersectionStatus>(17));
    FAIL() << "no exception";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Missing status string");
  }
  const std::set<IntersectionStatus> retries = {IntersectionStatus::LostParent, IntersectionStatus::UnExpectedSpaceType,
                                                IntersectionStatus::BoundingBoxesDoNotMatch};
  EXPECT_EQ(IntersectionRetryStatuses(), retries);
  EXPECT_EQ(GroupNameTags().at("_vsurface"), 1);
  EXPECT_EQ(GroupNameTags().size(), 3u);
}

std::unique_ptr<WAPoint> pointAt(double x, double y, double z) { return StructureFactory::createPoint(x, y, z); }

TEST(SortOrder, TopDownThenYThenXWithinTolerance) {
  EXPECT_TRUE(QueltoSortPnt(0, 0, 5) < QueltoSortPnt(1, 0, 3));
  EXPECT_TRUE(QueltoSortPnt(2, 0, 0) < QueltoSortPnt(1, 1, 0));
  // Every coordinate differs by 5e-8, which counts as equal, so neither key is less than the other
  // and a sort sees a tie.
  EXPECT_FALSE(QueltoSortPnt(0, 0, 0) < QueltoSortPnt(5e-8, 5e-8, 5e-8));
  EXPECT_FALSE(QueltoSortPnt(5e-8, 5e-8, 5e-8) < QueltoSortPnt(0, 0, 0));

  auto low = pointAt(0, 0, 1.0);
  auto high = pointAt(0, 0, 2.0);
  auto nearlyLow = pointAt(0, 0, 1.00000005);
  // Each wrapper takes over the released point, so deleting the wrappers at the end frees the
  // points as well.
  std::vector<SourcedObject*> objects = {new SourcedObject(low.release()), new SourcedObject(nearlyLow.release()),
                                         new SourcedObject(high.release())};
  // Taken before the sort, because the sort rearranges the vector and positions no longer tell
  // which object is which.
  const WObject_Export* first = objects[0]->getObject();
  const WObject_Export* second = objects[1]->getObject();
  sortSourcedObjects(objects);
  EXPECT_EQ(dynamic_cast<WAPoint*>(objects[0]->getObject())->getZ(), 2.0);
  EXPECT_EQ(objects[1]->getObject(), first);  // equal keys keep their order
  EXPECT_EQ(objects[2]->getObject(), second);
  for (SourcedObject* object : objects) delete object;

  // Equal centres: the larger object first.
  TestShape small(BRepPrimAPI_MakeBox(gp_Pnt(-1, -1, -1), 2, 2, 2).Shape());
  // Both boxes are centred on the origin, so only size can decide: the diagonals are about 6.93
  // and 3.46.
  TestShape large(BRepPrimAPI_MakeBox(gp_Pnt(-2, -2, -2), 4, 4, 4).Shape());
  EXPECT_TRUE(compareWObjects(&large, &small));
  EXPECT_FALSE(compareWObjects(&small, &large));
  EXPECT_EQ(boundingBoxDiagonal(TopoDS_Shape()), 0.0);
}

TEST(SourcedObject, OwnsItsObjectButNotItsSources) {
  auto source = pointAt(1, 2, 3);
  auto* result = new SourcedObject(createWLineFromPoints(0, 0, 0, 1, 0, 0));
  EXPECT_TRUE(result->addSource(source.get()));
  EXPECT_FALSE(result->addSource(source.get()));
  EXPECT_EQ(result->getSourceCount(), 1u);
  // Index 1 is one past the only source; the answer is null, not an exception.
  EXPECT_EQ(result->getSource(1), nullptr);
  EXPECT_EQ(result->getObjectType(), 2);
  std::unique_ptr<WObject_Export> copy(result->cloneObject());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->getObjectType(), 2);
  delete result;
  EXPECT_EQ(source->getX(), 1.0);  // still alive
}

}  // namespace keys_and_order_test
}  // namespace qvx::test
