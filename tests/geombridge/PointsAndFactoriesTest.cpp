/*
 * Checks the unit vector, the point class, the create and free functions, the default tolerances
 * and the structure factory. Dimensions out of range, vectors of the wrong length and non-finite
 * numbers come back from the factory as empty pointers, while a zero direction surfaces as an Open
 * CASCADE exception whose message occMessage() returns. CountingListener is hooked into the
 * listener sets of a point to count change and end-of-life notices. The smallest lengths and radii
 * the factory takes are probed around 1e-5, the value GetDefaultMinPointDistance() returns.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/Factories.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace qvx::test {
namespace points_test {

// Counts both kinds of notice in one object, which can go into either listener set. The sets take
// its plain address, so it has to be removed before it dies unless the watched object goes first.
struct CountingListener : WObjectGeometryChangeListener, WObjectLifeTimeListener {
  void geometryChanged(WObject*) override { ++changes; }
  void objectDestroyed(WObject* object) override {
    ++ends;
    // Asks the object for its type during the notice, so the notice has to come while the object
    // is still whole.
    lastType = object->getObjectType();
  }
  int changes = 0;
  int ends = 0;
  // No type code expected in these tests is -1, so the value shows that no notice has come.
  int lastType = -1;
};

TEST(WUnitVector, NormalisesAndRefusesZeroVectors) {
  std::unique_ptr<WUnitVector_Export> vector(CreateWUnitVector());
  double x, y, z;
  vector->getCoordinates(x, y, z);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(z, 0.0);
  // A new vector is (1, 0, 0), so clearing x would leave nothing to normalise. gp_Dir throws
  // before it changes anything, and the old direction stays.
  EXPECT_EQ(occMessage([&] { vector->setX(0); }), "gp_Dir::SetX() - result vector has zero norm");
  EXPECT_EQ(vector->getX(), 1.0);  // kept
  vector->setCoordinates(3, 0, 4);
  // (3, 0, 4) has length 5, which gives 3 / 5 and 4 / 5.
  EXPECT_DOUBLE_EQ(vector->getX(), 0.6);
  EXPECT_DOUBLE_EQ(vector->getZ(), 0.8);
  EXPECT_EQ(occMessage([&] { vector->setCoordinates(0, 0, 0); }), "gp_Dir::SetCoord() - input vector has zero norm");
  // The vector is turned onto the axis under test first, since clearing a component fails only
  // when the other two are zero.
  vector->setCoordinates(0, 0, 1);
  EXPECT_EQ(occMessage([&] { vector->setZ(0); }), "gp_Dir::SetZ() - result vector has zero norm");
  vector->setCoordinates(0, 1, 0);
  EXPECT_EQ(occMessage([&] { vector->setY(0); }), "gp_Dir::SetY() - result vector has zero norm");
  // (0, -2, 0) is scaled back to length 1, which leaves y at -1.
  vector->setY(-2);
  EXPECT_EQ(vector->getY(), -1.0);
}

TEST(WAPoint, NullPointIgnoresSettersAndAnswersZeros) {
  // A point starts without a position. Setting one coordinate or transforming does not give it
  // one, but setCoordinates does, as the next test shows.
  WAPoint point;
  EXPECT_TRUE(point.isNull());
  EXPECT_EQ(point.getObjectType(), 1);
  EXPECT_EQ(point.getShapeKind(), 1);
  point.setY(5);
  point.transform(1, 0, 0, 3, 0, 1, 0, 0, 0, 0, 1, 0);
  EXPECT_TRUE(point.isNull());
  EXPECT_EQ(point.getY(), 0.0);
  // The coordinates read as zeros, yet a null point coincides with nothing, not even with the
  // origin inside a wide tolerance.
  EXPECT_FALSE(point.isCoincident(0, 0, 0, 1.0));
  EXPECT_EQ(point.clone(), nullptr);
  // An empty shape passes the cast to an edge and gives a null edge; a point with a position makes
  // the same call throw, as checked in the next test.
  EXPECT_TRUE(point.getEdge().IsNull());
}

TEST(WAPoint, SettersTransformsAndListeners) {
  WAPoint point;
  CountingListener listener;
  point.geometryChangeListeners.insert(&listener);
  point.setCoordinates(1, 2, 3);
  point.setZ(-4);
  // One notice for each setter call, however many coordinates it sets.
  EXPECT_EQ(listener.changes, 2);
  point.transform(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0);  // identity: same point, listeners told again
  EXPECT_EQ(listener.changes, 3);
  // The twelve numbers are three rows of four, with the shift last in each row: x' = -y + 10, y' =
  // x, z' = z + 1. The point (1, 2, -4) thus goes to (8, 1, -3).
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
  // The point holds a vertex, which Open CASCADE refuses to cast to an edge.
  EXPECT_EQ(occMessage([&] { point.getEdge(); }), "TopoDS::Edge");
  // Locals are destroyed in reverse order, so the listener goes before the point. Left in the set,
  // its address would dangle while the point is being destroyed.
  point.geometryChangeListeners.erase(&listener);
}

TEST(WAPoint, ReadsOnlyItsOwnText) {
  WAPoint point;
  EXPECT_TRUE(point.readFromString("Version 2\nObjectType 1\nPoint 1.5 -2 3\n"));
  EXPECT_EQ(point.getX(), 1.5);
  EXPECT_EQ(point.getY(), -2.0);
  WAPoint other;
  // Refused for its object type, and the next text for its missing third coordinate. Neither
  // leaves a half-read point behind.
  EXPECT_FALSE(other.readFromString("Version 2\nObjectType 2\nPoint 1 2 3\n"));
  EXPECT_FALSE(other.readFromString("Version 2\nObjectType 1\nPoint 1 2\n"));
  EXPECT_TRUE(other.isNull());
}

TEST(FreeAndNilWObject, TellsLifetimeListenersOnceThenDeletes) {
  WObject_Export* object = CreateWAPoint();
  CountingListener listener;
  // The listener set belongs to WObject, whereas the create function returns the exported
  // interface, hence the cast.
  dynamic_cast<WObject*>(object)->lifeTimeListeners.insert(&listener);
  // Takes the address of the pointer so that it can clear it. The second call then finds null,
  // answers false and sends no second notice.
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
  // Compared bit by bit because the value is not the double that 1e-9 gives; writing 1e-9 in its
  // place would fail the next line.
  EXPECT_EQ(bitsOf(GetDefaultToleranceLinear2D()), 0x3E112E0BE826D694ull);
  EXPECT_NE(bitsOf(GetDefaultToleranceLinear2D()), bitsOf(1e-9));
  EXPECT_EQ(GetDefaultToleranceAngular(), 1e-12);
  EXPECT_EQ(GetDefaultMinPointDistance(), 1e-5);
}

TEST(CreateFunctions, GiveEmptyObjectsOfEachClass) {
  // Each row pairs a new object with its type code and shape kind. The kind is 1 for the point, 2
  // for the single curves, 3 for the poly curve and 0 for the surfaces and solids.
  const struct {
    WObject_Export* object;
    int type;
    int kind;
  } cases[] = {{CreateWAPoint(), 1, 1},        {CreateWLine(), 2, 2},
               {CreateWCircle(), 3, 2},        {CreateWGenericCurve(), 5, 2},
               {CreateWPolyCurve(), 6, 3},     {CreateWBox(), 7, 0},
               {CreateWCylinder(), 8, 0},      {CreateWSphere(), 9, 0},
               {CreateWPolygon(), 15, 0},      {CreateWPolyCurveSurface(), 16, 0},
               {CreateWGenericShape(), 17, 0}, {CreateWCone(), 24, 0}};
  // Copies the row, because the table is const and FreeAndNilWObject needs a pointer it can clear.
  // The pointer left in the table dangles afterwards and must not be used again.
  for (auto c : cases) {
    EXPECT_TRUE(c.object->isNull());
    EXPECT_EQ(c.object->getObjectType(), c.type);
    EXPECT_EQ(c.object->getShapeKind(), c.kind);
    // Only classes derived from WBaseShape have a status and a face count; for the others the cast
    // gives null and the checks are skipped.
    if (auto* shape = dynamic_cast<WBaseShape*>(c.object)) {
      EXPECT_EQ(shape->getStatus(), 0) << c.type;
      EXPECT_EQ(shape->getFaceCount(), 0u);
    }
    EXPECT_TRUE(FreeAndNilWObject(&c.object));
  }
  std::unique_ptr<WPoint_Export> point(CreateWPoint());
  EXPECT_EQ(point->getX(), 0.0);
}

TEST(StructureFactory, RefusesBadInputWithEmptyResults) {
  EXPECT_TRUE(StructureFactory::createPoint(1, 2, 3));
  // Four numbers are no point: the vector must hold exactly three.
  EXPECT_FALSE(StructureFactory::createLine({0, 0, 0, 0}, {1, 0, 0}));
  // 5e-6 is below the smallest distance of 1e-5 between two ends, 2e-5 above it.
  EXPECT_FALSE(StructureFactory::createLine({0, 0, 0}, {0, 0, 5e-6}));
  EXPECT_TRUE(StructureFactory::createLine({0, 0, 0}, {0, 0, 2e-5}));

  const std::vector<double> o{0, 0, 0}, d{0, 0, 1}, x{1, 0, 0};
  // The smallest radius itself is still accepted. The last two arguments bound the arc, and the
  // end has to be greater than the start: 1 to 1 and 2 to 1 are both refused.
  EXPECT_TRUE(StructureFactory::createCircle(o, d, x, 1e-5, 0, 1));
  EXPECT_FALSE(StructureFactory::createCircle(o, d, x, 0.99999e-5, 0, 1));
  EXPECT_FALSE(StructureFactory::createCircle(o, d, x, 1, 1, 1));
  EXPECT_FALSE(StructureFactory::createCircle(o, d, x, 1, 2, 1));
  EXPECT_FALSE(StructureFactory::createCircle({0, 0}, d, x, 1, 0, 1));  // too short to carry a point
  // A zero axis gives no empty result but an exception, so a caller has to be ready for both.
  EXPECT_EQ(occMessage([&] {
              StructureFactory::createCircle(o, {0, 0, 0}, x, 1, 0, 1);
            }),
            "gp_Dir::SetCoord() - input vector has zero norm");

  auto a = StructureFactory::createLine({0, 0, 0}, {1, 0, 0});
  auto b = StructureFactory::createLine({1, 0, 0}, {1, 1, 0});
  // The null entry and the second use of the first line are left out: the length is 1 + 1 = 2 and
  // not 3.
  auto poly = StructureFactory::createPolyCurve({a.get(), b.get(), nullptr, a.get()});
  ASSERT_TRUE(poly);
  EXPECT_NEAR(poly->getLength(), 2.0, 1e-12);
  EXPECT_FALSE(StructureFactory::createPolyCurve({}));
}

TEST(StructureFactory, SolidsRefuseBadDimensionsAndShortVectors) {
  // The axis d has length 2, so the solids made below also show that a direction need not be a
  // unit vector.
  const std::vector<double> o{1, 2, 3}, d{0, 0, 2}, x{1, 0, 0};
  constexpr double HalfPi = 1.5707963267948966;
  constexpr double TwoPi = 6.283185307179586;
  // A row holds a label, the expected outcome and a call that runs only in the loop below. The
  // double negation turns the returned smart pointer into a bool.
  const struct {
    const char* what;
    bool made;
    std::function<bool()> create;
  } cases[] = {
      {"cylinder at the smallest radius", true, [&] { return !!StructureFactory::createCylinder(o, d, x, 1e-5, 1); }},
      {"cylinder below it", false, [&] { return !!StructureFactory::createCylinder(o, d, x, 0.99999e-5, 1); }},
      {"cylinder too low", false, [&] { return !!StructureFactory::createCylinder(o, d, x, 1, 0.99999e-5); }},
      {"cylinder short origin", false,
       [&] {
         return !!StructureFactory::createCylinder({1, 2}, d, x, 1, 1);
       }},
      {"pointed cone", true, [&] { return !!StructureFactory::createCone(o, d, x, 1, 0, 1); }},
      {"cone negative top", false, [&] { return !!StructureFactory::createCone(o, d, x, 1, -0.1, 1); }},
      {"cone small base", false, [&] { return !!StructureFactory::createCone(o, d, x, 0.99999e-5, 0, 1); }},
      {"cone low", false, [&] { return !!StructureFactory::createCone(o, d, x, 1, 0, 0.99999e-5); }},
      {"full sphere", true, [&] { return !!StructureFactory::createSphere(o, d, x, 1, TwoPi, -HalfPi, HalfPi); }},
      {"sphere lower latitude at the top", false,
       [&] { return !!StructureFactory::createSphere(o, d, x, 1, TwoPi, HalfPi, HalfPi); }},
      {"sphere upper latitude at the bottom", false,
       [&] { return !!StructureFactory::createSphere(o, d, x, 1, TwoPi, -1, -HalfPi); }},
      {"sphere crossed latitudes", false, [&] { return !!StructureFactory::createSphere(o, d, x, 1, TwoPi, 1, 0); }},
      {"sphere angle near zero", false, [&] { return !!StructureFactory::createSphere(o, d, x, 1, 1e-13, 0, 1); }},
      {"sphere angle over a turn", false, [&] { return !!StructureFactory::createSphere(o, d, x, 1, 7, 0, 1); }},
      {"sphere small radius", false, [&] { return !!StructureFactory::createSphere(o, d, x, 1e-6, 1, 0, 1); }},
      // A negative sector passes the checks; Open CASCADE makes no solid of it.
      {"sphere negative angle", false, [&] { return !!StructureFactory::createSphere(o, d, x, 1, -1, 0, 1); }},
      {"box", true,
       [&] {
         return !!StructureFactory::createBox(o, d, x, {1, 2, 3});
       }},
      {"box four sizes", false,
       [&] {
         return !!StructureFactory::createBox(o, d, x, {1, 2, 3, 4});
       }},
      {"box short direction", false,
       [&] {
         return !!StructureFactory::createBox(o, {0, 1}, x, {1, 2, 3});
       }},
      {"box thin", false,
       [&] {
         // One size below the limit is enough to refuse the whole box.
         return !!StructureFactory::createBox(o, d, x, {1, 0.99999e-5, 3});
       }},
  };
  for (const auto& c : cases) EXPECT_EQ(c.create(), c.made) << c.what;

  // These inputs have the right lengths and good dimensions, so the calls get as far as
  // normalising the zero vector and throw. Cylinder, sphere and box get a zero main axis, the cone
  // a zero x direction.
  for (auto create :
       std::vector<std::function<void()>>{[&] {
                                            StructureFactory::createCylinder(o, {0, 0, 0}, x, 1, 1);
                                          },
                                          [&] {
                                            StructureFactory::createCone(o, d, {0, 0, 0}, 1, 0, 1);
                                          },
                                          [&] {
                                            StructureFactory::createSphere(o, {0, 0, 0}, x, 1, TwoPi, -1, 1);
                                          },
                                          [&] {
                                            StructureFactory::createBox(o, {0, 0, 0}, x, {1, 1, 1});
                                          }})
    EXPECT_EQ(occMessage(create), "gp_Dir::SetCoord() - input vector has zero norm");

  auto cylinder = StructureFactory::createCylinder(o, d, x, 2, 3);
  ASSERT_TRUE(cylinder);
  EXPECT_EQ(cylinder->getAngle(), TwoPi);
  // Pi * 2 * 2 * 3 = 12 Pi for radius 2 and height 3.
  EXPECT_NEAR(cylinder->getVolume(), 12 * 3.141592653589793, 1e-6);
  auto sphere = StructureFactory::createSphere(o, d, x, 1, -2, 0, 1);  // a larger negative sector
  EXPECT_FALSE(sphere);
}

TEST(StructureFactory, NonFiniteNumbersAreRefused) {
  // Every ordered comparison with NaN is false, so a check such as radius < limit would let it
  // through. That is why NaN is tried in so many places, beside the infinities.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> o{0, 0, 0}, d{0, 0, 1}, x{1, 0, 0};
  EXPECT_FALSE(StructureFactory::createPoint(nan, 0, 0));
  EXPECT_FALSE(StructureFactory::createLine({0, inf, 0}, {1, 0, 0}));
  EXPECT_FALSE(StructureFactory::createLine({0, 0, 0}, {nan, 0, 0}));
  EXPECT_FALSE(StructureFactory::createCircle(o, d, x, nan, 0, 1));
  EXPECT_FALSE(StructureFactory::createCircle(o, d, x, 1, 0, nan));
  EXPECT_FALSE(StructureFactory::createCircle({nan, 0, 0}, d, x, 1, 0, 1));
  EXPECT_FALSE(StructureFactory::createPolygon(std::vector<std::vector<double>>{{0, 0, 0}, {nan, 0, 0}, {0, 1, 0}}));
  EXPECT_FALSE(StructureFactory::createBox(o, d, x, {1, inf, 1}));
  EXPECT_FALSE(StructureFactory::createBox({0, nan, 0}, d, x, {1, 1, 1}));
  EXPECT_FALSE(StructureFactory::createCylinder(o, d, x, nan, 1));
  EXPECT_FALSE(StructureFactory::createCone(o, d, x, 1, nan, 1));
  EXPECT_FALSE(StructureFactory::createSphere(o, d, x, inf, 1, 0, 1));
  EXPECT_FALSE(StructureFactory::createSphere(o, d, x, 1, nan, 0, 1));
}

TEST(StructureFactory, PolygonsSurfacesAndGenericShapes) {
  // The element type is spelled out to choose between the two overloads, one for coordinates and
  // one for curve pointers.
  auto polygon = StructureFactory::createPolygon(std::vector<std::vector<double>>{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
  ASSERT_TRUE(polygon);
  EXPECT_NEAR(polygon->getArea(), 2.0, 1e-12);
  EXPECT_FALSE(StructureFactory::createPolygon(std::vector<std::vector<double>>{{0, 0, 0}, {2, 0}, {2, 2, 0}}));

  auto a = StructureFactory::createLine({0, 0, 0}, {3, 0, 0});
  auto b = StructureFactory::createLine({3, 0, 0}, {3, 3, 0});
  auto c = StructureFactory::createLine({3, 3, 0}, {0, 0, 0});
  // The null entry and the repeated first side are skipped. The remaining three sides close to a
  // triangle of area 3 * 3 / 2 = 4.5.
  auto fromCurves =
      StructureFactory::createPolygon(std::vector<WBaseCurve*>{a.get(), nullptr, b.get(), a.get(), c.get()});
  ASSERT_TRUE(fromCurves);
  EXPECT_NEAR(fromCurves->getArea(), 4.5, 1e-12);
  EXPECT_FALSE(StructureFactory::createPolygon(std::vector<WBaseCurve*>{nullptr, nullptr}));
  EXPECT_FALSE(StructureFactory::createPolygon(std::vector<WBaseCurve*>{a.get(), b.get()}));  // open: no face

  // The temporary line lives until the end of this statement, long enough for createPolyCurve to
  // read it through the raw pointer.
  auto hole = StructureFactory::createPolyCurve({StructureFactory::createLine({1, 0.5, 0}, {2, 0.5, 0}).get()});
  // The first list is the outer boundary, the second the holes. Having no holes is fine, having no
  // boundary is not, and a single bad hole refuses the whole surface.
  auto surface = StructureFactory::createPolyCurveSurface({a.get(), b.get(), c.get()}, {});
  ASSERT_TRUE(surface);
  EXPECT_NEAR(surface->getArea(), 4.5, 1e-12);
  EXPECT_FALSE(StructureFactory::createPolyCurveSurface({}, {}));
  EXPECT_FALSE(StructureFactory::createPolyCurveSurface({a.get(), b.get(), c.get()}, {hole.get()}));  // open hole

  // A generic shape shares the topology of the object it was made from.
  auto generic = StructureFactory::createGenericshape(polygon.get());
  ASSERT_TRUE(generic && generic->isValid());
  // IsSame holds only if both shapes refer to the same underlying topology at the same location;
  // an equal copy would fail.
  EXPECT_TRUE(generic->getShape().IsSame(polygon->getShape()));
  EXPECT_FALSE(StructureFactory::createGenericshape(nullptr));
  // A source object that exists but holds no shape is refused like a null pointer.
  WBox empty;
  EXPECT_FALSE(StructureFactory::createGenericshape(&empty));
}

}  // namespace points_test
}  // namespace qvx::test
