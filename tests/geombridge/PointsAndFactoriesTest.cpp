#include "GeomBridgeTestSupport.h"

#include "geombridge/Factories.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace qvx::test {
namespace points_test {

struct CountingListener : WObjectGeometryChangeListener, WObjectLifeTimeListener {
  void geometryChanged(WObject*) override { ++changes; }
  void objectDestroyed(WObject* object) override {
    ++ends;
    lastType = object->getObjectType();
  }
  int changes = 0;
  int ends = 0;
  int lastType = -1;
};

TEST(WUnitVector, NormalisesAndRefusesZeroVectors) {
  std::unique_ptr<WUnitVector_Export> vector(CreateWUnitVector());
  double x, y, z;
  vector->getCoordinates(x, y, z);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(z, 0.0);
  EXPECT_EQ(occMessage([&] { vector->setX(0); }), "gp_Dir::SetX() - result vector has zero norm");
  EXPECT_EQ(vector->getX(), 1.0);  // kept
  vector->setCoordinates(3, 0, 4);
  EXPECT_DOUBLE_EQ(vector->getX(), 0.6);
  EXPECT_DOUBLE_EQ(vector->getZ(), 0.8);
  EXPECT_EQ(occMessage([&] { vector->setCoordinates(0, 0, 0); }),
            "gp_Dir::SetCoord() - input vector has zero norm");
  vector->setCoordinates(0, 0, 1);
  EXPECT_EQ(occMessage([&] { vector->setZ(0); }), "gp_Dir::SetZ() - result vector has zero norm");
  vector->setCoordinates(0, 1, 0);
  EXPECT_EQ(occMessage([&] { vector->setY(0); }), "gp_Dir::SetY() - result vector has zero norm");
  vector->setY(-2);
  EXPECT_EQ(vector->getY(), -1.0);
}

TEST(WAPoint, NullPointIgnoresSettersAndAnswersZeros) {
  WAPoint point;
  EXPECT_TRUE(point.isNull());
  EXPECT_EQ(point.getObjectType(), 1);
  EXPECT_EQ(point.getShapeKind(), 1);
  point.setY(5);
  point.transform(1, 0, 0, 3, 0, 1, 0, 0, 0, 0, 1, 0);
  EXPECT_TRUE(point.isNull());
  EXPECT_EQ(point.getY(), 0.0);
  EXPECT_FALSE(point.isCoincident(0, 0, 0, 1.0));
  EXPECT_EQ(point.clone(), nullptr);
  EXPECT_TRUE(point.getEdge().IsNull());
}

TEST(WAPoint, SettersTransformsAndListeners) {
  WAPoint point;
  CountingListener listener;
  point.geometryChangeListeners.insert(&listener);
  point.setCoordinates(1, 2, 3);
  point.setZ(-4);
  EXPECT_EQ(listener.changes, 2);
  point.transform(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0);  // identity: same point, listeners told again
  EXPECT_EQ(listener.changes, 3);
  point.transform(0, -1, 0, 10, 1, 0, 0, 0, 0, 0, 1, 1);  // quarter turn about z, then (10, 0, 1)
  double x, y, z;
  point.getCoordinates(x, y, z);
  EXPECT_NEAR(x, 8, 1e-15);
  EXPECT_NEAR(y, 1, 1e-15);
  EXPECT_NEAR(z, -3, 1e-15);
  EXPECT_TRUE(point.isCoincident(8, 1, -2, 1.0));  // distance exactly the tolerance
  EXPECT_FALSE(point.isCoincident(8, 1, -2, 0.999));
  std::unique_ptr<WAPoint> copy(point.clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->getX(), x);
  EXPECT_EQ(occMessage([&] { point.getEdge(); }), "TopoDS::Edge");
  point.geometryChangeListeners.erase(&listener);
}

TEST(WAPoint, ReadsOnlyItsOwnText) {
  WAPoint point;
  EXPECT_TRUE(point.readFromString("Version 2\nObjectType 1\nPoint 1.5 -2 3\n"));
  EXPECT_EQ(point.getX(), 1.5);
  EXPECT_EQ(point.getY(), -2.0);
  WAPoint other;
  EXPECT_FALSE(other.readFromString("Version 2\nObjectType 2\nPoint 1 2 3\n"));
  EXPECT_FALSE(other.readFromString("Version 2\nObjectType 1\nPoint 1 2\n"));
  EXPECT_TRUE(other.isNull());
}

TEST(FreeAndNilWObject, TellsLifetimeListenersOnceThenDeletes) {
  WObject_Export* object = CreateWAPoint();
  CountingListener listener;
  dynamic_cast<WObject*>(object)->lifeTimeListeners.insert(&listener);
  EXPECT_TRUE(FreeAndNilWObject(&object));
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(listener.ends, 1);
  EXPECT_EQ(listener.lastType, 1);
  EXPECT_FALSE(FreeAndNilWObject(&object));
  EXPECT_FALSE(FreeAndNilWObject(nullptr));
  EXPECT_EQ(listener.ends, 1);
}

TEST(DefaultTolerances, HaveTheirExactValues) {
  EXPECT_EQ(GetDefaultToleranceLinear3D(), 1e-7);
  EXPECT_EQ(bitsOf(GetDefaultToleranceLinear2D()), 0x3E112E0BE826D694ull);
  EXPECT_NE(bitsOf(GetDefaultToleranceLinear2D()), bitsOf(1e-9));
  EXPECT_EQ(GetDefaultToleranceAngular(), 1e-12);
  EXPECT_EQ(GetDefaultMinPointDistance(), 1e-5);
}

TEST(CreateFunctions, GiveEmptyObjectsOfEachClass) {
  const struct {
    WObject_Export* object;
    int type;
    int kind;
  } cases[] = {{CreateWAPoint(), 1, 1}, {CreateWLine(), 2, 2}, {CreateWCircle(), 3, 2},
               {CreateWGenericCurve(), 5, 2}, {CreateWPolyCurve(), 6, 3}};
  for (auto c : cases) {
    EXPECT_TRUE(c.object->isNull());
    EXPECT_EQ(c.object->getObjectType(), c.type);
    EXPECT_EQ(c.object->getShapeKind(), c.kind);
    EXPECT_TRUE(FreeAndNilWObject(&c.object));
  }
  std::unique_ptr<WPoint_Export> point(CreateWPoint());
  EXPECT_EQ(point->getX(), 0.0);
}

TEST(StructureFactory, RefusesBadInputWithEmptyResults) {
  EXPECT_TRUE(StructureFactory::createPoint(1, 2, 3));
  EXPECT_FALSE(StructureFactory::createLine({0, 0, 0, 0}, {1, 0, 0}));
  EXPECT_FALSE(StructureFactory::createLine({0, 0, 0}, {0, 0, 5e-6}));
  EXPECT_TRUE(StructureFactory::createLine({0, 0, 0}, {0, 0, 2e-5}));

  const std::vector<double> o{0, 0, 0}, d{0, 0, 1}, x{1, 0, 0};
  EXPECT_TRUE(StructureFactory::createCircle(o, d, x, 1e-5, 0, 1));
  EXPECT_FALSE(StructureFactory::createCircle(o, d, x, 0.99999e-5, 0, 1));
  EXPECT_FALSE(StructureFactory::createCircle(o, d, x, 1, 1, 1));
  EXPECT_FALSE(StructureFactory::createCircle(o, d, x, 1, 2, 1));
  EXPECT_FALSE(StructureFactory::createCircle({0, 0}, d, x, 1, 0, 1));  // too short to carry a point
  EXPECT_EQ(occMessage([&] { StructureFactory::createCircle(o, {0, 0, 0}, x, 1, 0, 1); }),
            "gp_Dir::SetCoord() - input vector has zero norm");

  auto a = StructureFactory::createLine({0, 0, 0}, {1, 0, 0});
  auto b = StructureFactory::createLine({1, 0, 0}, {1, 1, 0});
  auto poly = StructureFactory::createPolyCurve({a.get(), b.get(), nullptr, a.get()});
  ASSERT_TRUE(poly);
  EXPECT_NEAR(poly->getLength(), 2.0, 1e-12);
  EXPECT_FALSE(StructureFactory::createPolyCurve({}));
}

}  // namespace points_test
}  // namespace qvx::test
