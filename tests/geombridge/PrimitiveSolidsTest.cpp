#include "GeomBridgeTestSupport.h"

#include "geombridge/Factories.h"
#include "geombridge/PrimitiveSolids.h"
#include "geombridge/SubObjects.h"
#include "geombridge/TextKeys.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace qvx::test {
namespace primitive_solids_test {

constexpr double Pi = 3.14159265358979323846;
constexpr double HalfPi = 1.5707963267948966;
constexpr double TwoPi = 6.283185307179586;

struct Listener : WObjectGeometryChangeListener {
  void geometryChanged(WObject*) override { ++changes; }
  int changes = 0;
};

// Counts the geometry notifications of an object for the length of a scope.
struct Listening {
  explicit Listening(WObject& observed) : object(observed) { object.geometryChangeListeners.insert(&listener); }
  ~Listening() { object.geometryChangeListeners.erase(&listener); }
  WObject& object;
  Listener listener;
};

const WPoint Origin(1, 2, 3);
const WUnitVector Up(0, 0, 1);
const WUnitVector East(1, 0, 0);

struct Expected {
  double volume, area;
  gp_Pnt centre;
  double box[6];
  std::size_t faces;
};

void expectProperties(WBaseShape& shape, const Expected& e, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_FALSE(shape.isNull());
  EXPECT_EQ(shape.getShapeKind(), 5);
  EXPECT_EQ(shape.getFaceCount(), e.faces);
  EXPECT_NEAR(shape.getVolume(), e.volume, 1e-6 * e.volume);
  EXPECT_NEAR(shape.getArea(), e.area, 1e-6 * e.area);
  double c[3];
  ASSERT_TRUE(shape.getCentreOfMass(c[0], c[1], c[2]));
  EXPECT_NEAR(c[0], e.centre.X(), 1e-6);
  EXPECT_NEAR(c[1], e.centre.Y(), 1e-6);
  EXPECT_NEAR(c[2], e.centre.Z(), 1e-6);
  double b[6];
  ASSERT_TRUE(shape.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
  // The box is that of the triangulation, enlarged by the shape's tolerance and, for curved
  // faces, by the triangulation's deflection (relative 0.01): it holds the exact box with little
  // to spare.
  const double slack = e.faces == 6 ? 1e-6 : 0.02;
  for (int i = 0; i < 3; ++i) {
    EXPECT_LE(b[i], e.box[i] + 1e-9) << "bound " << i;
    EXPECT_GE(b[i], e.box[i] - slack) << "bound " << i;
    EXPECT_GE(b[i + 3], e.box[i + 3] - 1e-9) << "bound " << i + 3;
    EXPECT_LE(b[i + 3], e.box[i + 3] + slack) << "bound " << i + 3;
  }
}

TEST(PrimitiveSolids, VolumesAreasCentresAndBoundsAgainstClosedFormulas) {
  // Box 2 x 3 x 4 with a corner at (1, 2, 3).
  std::unique_ptr<WBox> box(createWBoxFromParameters(Origin, Up, East, 2, 3, 4));
  ASSERT_TRUE(box && box->isValid());
  expectProperties(*box, {24, 2 * (6 + 8 + 12), gp_Pnt(2, 3.5, 5), {1, 2, 3, 3, 5, 7}, 6}, "box");

  // The same box placed with its main direction along X: the edges follow X' = (0, 1, 0)
  // (the part of East perpendicular to the main direction is none, so use North instead).
  std::unique_ptr<WBox> turned(createWBoxFromParameters(Origin, WUnitVector(1, 0, 0), WUnitVector(0, 1, 0), 2, 3, 4));
  ASSERT_TRUE(turned && turned->isValid());
  // X' = (0,1,0), Y' = main x X' = (0,0,1): 2 along y, 3 along z, 4 along x.
  expectProperties(*turned, {24, 52, gp_Pnt(3, 3, 4.5), {1, 2, 3, 5, 4, 6}, 6}, "turned box");

  const double r = 2, h = 3, top = 0.5;
  std::unique_ptr<WCone> frustum(createWConeFromParameters(Origin, Up, East, r, top, h));
  ASSERT_TRUE(frustum && frustum->isValid());
  const double slant = std::sqrt(h * h + (r - top) * (r - top));
  // Centroid height of a frustum: h (R^2 + 2Rr + 3r^2) / (4 (R^2 + Rr + r^2)).
  const double zc = h * (r * r + 2 * r * top + 3 * top * top) / (4 * (r * r + r * top + top * top));
  expectProperties(*frustum,
                   {Pi * h * (r * r + r * top + top * top) / 3,
                    Pi * (r * r + top * top) + Pi * (r + top) * slant,
                    gp_Pnt(1, 2, 3 + zc),
                    {-1, 0, 3, 3, 4, 6},
                    3},
                   "frustum");

  std::unique_ptr<WCone> pointed(createWConeFromParameters(Origin, Up, East, r, 0, h));
  ASSERT_TRUE(pointed && pointed->isValid());
  expectProperties(*pointed,
                   {Pi * r * r * h / 3,
                    Pi * r * r + Pi * r * std::sqrt(h * h + r * r),
                    gp_Pnt(1, 2, 3 + h / 4),
                    {-1, 0, 3, 3, 4, 6},
                    2},
                   "pointed cone");

  std::unique_ptr<WCylinder> cylinder(createWCylinderFromParameters(Origin, Up, East, r, h));
  ASSERT_TRUE(cylinder && cylinder->isValid());
  expectProperties(*cylinder, {Pi * r * r * h, 2 * Pi * r * (r + h), gp_Pnt(1, 2, 4.5), {-1, 0, 3, 3, 4, 6}, 3},
                   "cylinder");

  // Half a cylinder (the sector from the X direction over pi): centroid 4r / (3 pi) along Y.
  std::unique_ptr<WCylinder> half(createWCylinderFromParameters(Origin, Up, East, r, h, Pi));
  ASSERT_TRUE(half && half->isValid());
  expectProperties(*half,
                   {Pi * r * r * h / 2,
                    Pi * r * h + Pi * r * r + 2 * r * h,
                    gp_Pnt(1, 2 + 4 * r / (3 * Pi), 4.5),
                    {-1, 2, 3, 3, 4, 6},
                    5},
                   "half cylinder");

  std::unique_ptr<WSphere> sphere(createWSphereFromParameters(Origin, Up, East, r, TwoPi, -HalfPi, HalfPi));
  ASSERT_TRUE(sphere && sphere->isValid());
  expectProperties(*sphere, {4 * Pi * r * r * r / 3, 4 * Pi * r * r, gp_Pnt(1, 2, 3), {-1, 0, 1, 3, 4, 5}, 1},
                   "sphere");

  // The upper half of a sphere: latitudes 0 to pi/2; centroid 3r/8 above the centre.
  std::unique_ptr<WSphere> dome(createWSphereFromParameters(Origin, Up, East, r, TwoPi, 0, HalfPi));
  ASSERT_TRUE(dome && dome->isValid());
  expectProperties(*dome, {2 * Pi * r * r * r / 3, 3 * Pi * r * r, gp_Pnt(1, 2, 3 + 3 * r / 8), {-1, 0, 3, 3, 4, 5}, 2},
                   "dome");
}

TEST(PrimitiveSolids, DefineChecksInOrderAndKeepsNothingOnFailure) {
  const WPoint* o = &Origin;
  const WUnitVector* d = &Up;
  const WUnitVector* x = &East;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const WPoint nanPoint(nan, 0, 0);
  struct Case {
    const char* what;
    int status;
    std::function<void(WObject&)> define;
  };
  auto box = [](auto... args) { return [=](WObject& object) { static_cast<WBox&>(object).define(args...); }; };
  auto cone = [](auto... args) { return [=](WObject& object) { static_cast<WCone&>(object).define(args...); }; };
  auto cyl = [](auto... args) { return [=](WObject& object) { static_cast<WCylinder&>(object).define(args...); }; };
  auto sph = [](auto... args) { return [=](WObject& object) { static_cast<WSphere&>(object).define(args...); }; };
  const Case boxes[] = {
      {"box origin", 2, box(static_cast<const WPoint*>(nullptr), d, x, 1.0, 1.0, 1.0)},
      {"box direction", 3, box(o, static_cast<const WUnitVector*>(nullptr), x, 1.0, 1.0, 1.0)},
      {"box x direction", 4, box(o, d, static_cast<const WUnitVector*>(nullptr), 1.0, 1.0, 1.0)},
      {"box non-finite origin", 2, box(&nanPoint, d, x, 1.0, 1.0, 1.0)},
      {"box size x", 5, box(o, d, x, 0.99e-7, 1.0, 1.0)},
      {"box size y", 6, box(o, d, x, 1.0, 0.0, 1.0)},
      {"box size z", 7, box(o, d, x, 1.0, 1.0, -1.0)},
      {"box NaN size", 5, box(o, d, x, nan, 1.0, 1.0)},
      // A size at the kernel's confusion tolerance is a point to it: refused as below it.
      {"box size at the confusion tolerance", 5, box(o, d, x, 1e-7, 1.0, 1.0)},
      {"box", 1, box(o, d, x, 1e-6, 1.0, 1.0)},
  };
  const Case cones[] = {
      {"cone base radius", 5, cone(o, d, x, 0.99e-5, 0.0, 1.0)},
      {"cone top radius", 5, cone(o, d, x, 1.0, -1e-9, 1.0)},
      {"cone height", 6, cone(o, d, x, 1.0, 0.0, 0.99e-5)},
      {"cone", 1, cone(o, d, x, 1.0, 0.0, 1.0)},
  };
  const Case cylinders[] = {
      {"cylinder radius", 5, cyl(o, d, x, 0.99e-7, 1.0, TwoPi)},
      {"cylinder height", 6, cyl(o, d, x, 1.0, 0.0, TwoPi)},
      {"cylinder radius at the confusion tolerance", 5, cyl(o, d, x, 1e-7, 1.0, TwoPi)},
      {"cylinder height at the confusion tolerance", 6, cyl(o, d, x, 1.0, 1e-7, TwoPi)},
      {"cylinder angle near zero", 7, cyl(o, d, x, 1.0, 1.0, -0.5e-12)},
      {"cylinder angle over a turn", 7, cyl(o, d, x, 1.0, 1.0, 7.0)},
      {"cylinder NaN angle", 7, cyl(o, d, x, 1.0, 1.0, nan)},
      // A negative sector passes the checks; the primitive refuses it.
      {"cylinder negative angle", 8, cyl(o, d, x, 1.0, 1.0, -1.0)},
      {"cylinder", 1, cyl(o, d, x, 1.0, 1.0, TwoPi)},
  };
  const Case spheres[] = {
      {"sphere radius", 5, sph(o, d, x, 0.0, TwoPi, -1.0, 1.0)},
      {"sphere radius at the confusion tolerance", 5, sph(o, d, x, 1e-7, TwoPi, -1.0, 1.0)},
      {"sphere equal latitudes", 9, sph(o, d, x, 1.0, TwoPi, 0.5, 0.5)},
      // The order check comes first and passes; then the lower latitude is out of range.
      {"sphere lower latitude", 7, sph(o, d, x, 1.0, TwoPi, HalfPi, 2.0)},
      {"sphere upper latitude", 8, sph(o, d, x, 1.0, TwoPi, 0.0, 1.6)},
      {"sphere angle", 6, sph(o, d, x, 1.0, 0.0, -1.0, 1.0)},
      {"sphere negative angle", 10, sph(o, d, x, 1.0, -1.0, -0.5, 0.5)},
      {"sphere", 1, sph(o, d, x, 1.0, TwoPi, -HalfPi, HalfPi)},
      // A latitude whose circle would be no longer than the confusion tolerance is the pole.
      {"sphere latitude at the pole's tolerance", 1, sph(o, d, x, 1.0, TwoPi, -HalfPi + 1e-7, HalfPi - 1e-8)},
  };
  auto run = [](const Case& c, WBaseShape& object, int (*status)(WBaseShape&)) {
    c.define(object);
    EXPECT_EQ(status(object), c.status) << c.what;
    EXPECT_EQ(object.isNull(), c.status != 1) << c.what;
    if (c.status != 1) {
      EXPECT_EQ(object.getFaceCount(), 0u) << c.what;
    }
  };
  for (const Case& c : boxes) {
    WBox object;
    run(c, object, [](WBaseShape& s) { return static_cast<WBox&>(s).getStatus(); });
  }
  for (const Case& c : cones) {
    WCone object;
    run(c, object, [](WBaseShape& s) { return static_cast<WCone&>(s).getStatus(); });
  }
  for (const Case& c : cylinders) {
    WCylinder object;
    run(c, object, [](WBaseShape& s) { return static_cast<WCylinder&>(s).getStatus(); });
  }
  for (const Case& c : spheres) {
    WSphere object;
    run(c, object, [](WBaseShape& s) { return static_cast<WSphere&>(s).getStatus(); });
  }

  // A failed define keeps the previous dimensions and drops the solid.
  WBox kept;
  kept.define(&Origin, &Up, &East, 1, 2, 3);
  ASSERT_TRUE(kept.isValid());
  kept.define(&Origin, &Up, &East, 5, 0, 3);
  EXPECT_EQ(kept.getStatus(), 6);
  EXPECT_EQ(kept.getSizeX(), 1.0);
  EXPECT_TRUE(kept.isNull());

  // Parallel directions cannot form a placement: Open CASCADE's error leaves define.
  WCylinder parallel;
  EXPECT_FALSE(occMessage([&] { parallel.define(&Origin, &Up, &Up, 1, 1, TwoPi); }).empty());
  EXPECT_TRUE(parallel.isNull());
}

TEST(PrimitiveSolids, SettersRefuseSilentlyOrRebuildAndNotify) {
  std::unique_ptr<WBox> box(createWBoxFromParameters(Origin, Up, East, 1, 1, 1));
  {
    Listening listening(*box);
    box->setSizeX(1 + 0.5e-7);  // within 1e-7 of the current size
    box->setSizeX(1e-7);        // not above 1e-7
    EXPECT_EQ(listening.listener.changes, 0);
    box->setSizeX(2);
    EXPECT_EQ(listening.listener.changes, 1);
  }
  EXPECT_NEAR(box->getVolume(), 2.0, 1e-9);

  // A pointed cone that gets a top face: the faces change, the cone stays sound.
  std::unique_ptr<WCone> cone(createWConeFromParameters(Origin, Up, East, 2, 0, 3));
  ASSERT_EQ(cone->getFaceCount(), 2u);
  cone->setRadii(2, 1);
  EXPECT_TRUE(cone->isValid());
  EXPECT_EQ(cone->getFaceCount(), 3u);
  EXPECT_NEAR(cone->getVolume(), Pi * 3 * (4 + 2 + 1) / 3, 1e-6);
  // Radii within 1e-7 of each other: built as a cylinder, still a cone object with both radii.
  cone->setRadii(2, 2 + 0.5e-7);
  EXPECT_TRUE(cone->isValid());
  EXPECT_EQ(cone->getObjectType(), 24);
  EXPECT_EQ(cone->getTopRadius(), 2 + 0.5e-7);
  EXPECT_NEAR(cone->getVolume(), Pi * 4 * 3, 1e-6);
  cone->setHeight(0);  // refused
  EXPECT_EQ(cone->getHeight(), 3.0);

  std::unique_ptr<WCylinder> cylinder(createWCylinderFromParameters(Origin, Up, East, 1, 2));
  for (double refused : {0.0, -0.5e-12, 7.0}) {
    cylinder->setAngle(refused);
    EXPECT_EQ(cylinder->getAngle(), TwoPi);
  }
  cylinder->setAngle(Pi);
  EXPECT_TRUE(cylinder->isValid());
  EXPECT_EQ(cylinder->getFaceCount(), 5u);
  EXPECT_NEAR(cylinder->getVolume(), Pi, 1e-6);
  std::unique_ptr<WCylinder> halfCopy(cylinder->clone());
  ASSERT_TRUE(halfCopy);
  EXPECT_EQ(halfCopy->getAngle(), Pi);
  EXPECT_NEAR(halfCopy->getVolume(), Pi, 1e-6);
  // The lateral face takes its first axis along the cylinder's axis.
  EXPECT_EQ(cylinder->getAxisDefinition(0)->getAxisType(), axis_type::Cylinder);
  EXPECT_EQ(halfCopy->getFace(0)->getAxisDefinition()->getAxisType(), axis_type::Cylinder);
  cylinder->setHeight(1e-7);  // not above the confusion tolerance
  EXPECT_EQ(cylinder->getHeight(), 2.0);

  std::unique_ptr<WSphere> sphere(createWSphereFromParameters(Origin, Up, East, 1, TwoPi, -HalfPi, HalfPi));
  sphere->setAngleVMin(HalfPi);  // not below the upper latitude
  EXPECT_EQ(sphere->getAngleVMin(), -HalfPi);
  sphere->setAngleVMin(0);
  EXPECT_TRUE(sphere->isValid());
  EXPECT_NEAR(sphere->getVolume(), 2 * Pi / 3, 1e-6);
  sphere->setAngleVMax(-0.5);  // not above the lower latitude
  EXPECT_EQ(sphere->getAngleVMax(), HalfPi);
  sphere->setRadius(1e-7);  // not above 1e-7
  EXPECT_EQ(sphere->getRadius(), 1.0);
  sphere->setAngle(Pi);
  EXPECT_NEAR(sphere->getVolume(), Pi / 3, 1e-6);

  // setOrigin and transform do nothing to an object without a solid.
  WBox empty;
  Listening listening(empty);
  empty.setOrigin(1, 1, 1);
  empty.transform(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0);
  EXPECT_TRUE(empty.isNull());
  EXPECT_EQ(listening.listener.changes, 0);
}

TEST(PrimitiveSolids, TransformMovesThePlacementAndScalesOnlyBoxes) {
  std::unique_ptr<WBox> box(createWBoxFromParameters(Origin, Up, East, 1, 2, 3));
  std::unique_ptr<WCylinder> cylinder(createWCylinderFromParameters(Origin, Up, East, 1, 2));
  Listening boxListening(*box);
  box->transform(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0);
  cylinder->transform(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0);
  EXPECT_EQ(boxListening.listener.changes, 1);
  EXPECT_EQ(box->getSizeZ(), 6.0);
  EXPECT_NEAR(box->getVolume(), 48.0, 1e-9);
  double x, y, z;
  box->getOrigin(x, y, z);
  EXPECT_EQ(x, 2.0);
  EXPECT_EQ(z, 6.0);
  EXPECT_EQ(cylinder->getRadius(), 1.0);
  EXPECT_NEAR(cylinder->getVolume(), 2 * Pi, 1e-6);
  cylinder->getOrigin(x, y, z);
  EXPECT_EQ(y, 4.0);

  // A quarter turn about Z: the main direction stays, the X direction turns to Y.
  std::unique_ptr<WCone> cone(createWConeFromParameters(Origin, Up, East, 1, 0, 1));
  cone->transform(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0);
  double a[9];
  cone->getAxes(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
  EXPECT_NEAR(a[1], 1.0, 1e-15);
  EXPECT_NEAR(a[3], -1.0, 1e-15);
  EXPECT_NEAR(a[8], 1.0, 1e-15);
  cone->getOrigin(x, y, z);
  EXPECT_NEAR(x, -2.0, 1e-15);
  EXPECT_NEAR(y, 1.0, 1e-15);
}

TEST(PrimitiveSolids, TextFormHeadersFailuresAndOlderCones) {
  WBox empty;
  int size = 99;
  EXPECT_FALSE(empty.writeToString(nullptr, size));
  EXPECT_EQ(size, 0);

  std::unique_ptr<WBox> box(createWBoxFromParameters(Origin, Up, East, 1, 2, 3));
  const std::string boxText = textOf(*box);
  EXPECT_EQ(boxText.rfind("Version 1\nObjectType 7\nStatus 1\nSize 1 2 3\nOrigin 1 2 3\n", 0), 0u) << boxText;
  std::unique_ptr<WCone> cone(createWConeFromParameters(Origin, Up, East, 1, 0, 1));
  EXPECT_EQ(textOf(*cone).rfind("Version 2\nObjectType 24\nStatus 1\nBaseRadius 1\nTopRadius 0\n", 0), 0u);

  // A box text whose type code is that of a cylinder.
  std::string wrongType = boxText;
  wrongType.replace(wrongType.find("ObjectType 7"), 12, "ObjectType 8");
  WBox reader;
  EXPECT_FALSE(reader.readFromString(wrongType.c_str()));
  EXPECT_EQ(reader.getStatus(), 9);
  // A text of an unbuilt box has no parameters: building from a new box's sizes fails.
  WBox fresh;
  EXPECT_FALSE(fresh.readFromString("Version 1\nObjectType 7\nStatus 5\n"));
  EXPECT_EQ(fresh.getStatus(), 9);
  // Truncated texts fail with each class's own status.
  const std::string truncated = boxText.substr(0, boxText.find("OCCObject") + 12);
  WBox cut;
  EXPECT_FALSE(cut.readFromString(truncated.c_str()));
  EXPECT_EQ(cut.getStatus(), 9);
  WSphere sphere;
  EXPECT_FALSE(sphere.readFromString("Version 1\nObjectType 9\nStatus 1\nRadius x\n"));
  EXPECT_EQ(sphere.getStatus(), 11);
  WCylinder cylinder;
  EXPECT_FALSE(cylinder.readFromString("Version 1\nObjectType 8\n"));
  EXPECT_EQ(cylinder.getStatus(), 9);

  // A version-1 cone had one radius: it becomes the base radius under a pointed top.
  std::string v1 = textOf(*cone);
  v1.replace(0, 9, "Version 1");
  v1.replace(v1.find("BaseRadius 1\nTopRadius 0\n"), 25, "Radius 2\n");
  WCone older;
  ASSERT_TRUE(older.readFromString(v1.c_str())) << v1;
  EXPECT_EQ(older.getBaseRadius(), 2.0);
  EXPECT_EQ(older.getTopRadius(), 0.0);
  EXPECT_NEAR(older.getVolume(), Pi * 4 / 3, 1e-6);
}

TEST(PrimitiveSolids, ClonesAreIndependentSolidsWithFreshAxisDefinitions) {
  std::unique_ptr<WSphere> dome(createWSphereFromParameters(Origin, Up, East, 2, TwoPi, 0, HalfPi));
  std::unique_ptr<WSphere> copy(dome->clone());
  ASSERT_TRUE(copy && copy->isValid());
  EXPECT_NEAR(copy->getVolume(), dome->getVolume(), 1e-9);
  dome->setRadius(1);
  EXPECT_NEAR(copy->getVolume(), 16 * Pi / 3, 1e-6);
  EXPECT_EQ(WBox().clone(), nullptr);
  EXPECT_EQ(WCone().clone(), nullptr);
  // The creation functions' thresholds are stricter than define's.
  WBox thin;
  thin.define(&Origin, &Up, &East, 1e-6, 1, 1);
  EXPECT_TRUE(thin.isValid());
  EXPECT_EQ(thin.clone(), nullptr);
}

// The box's bounds, to see that the solid is the one its placement and sizes describe.
std::array<double, 6> boundsOf(const WBaseShape& shape) {
  std::array<double, 6> b{};
  EXPECT_TRUE(shape.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
  return b;
}

TEST(PrimitiveSolids, MirroringKeepsSizesAndAMapThatCannotBeFollowedChangesNothing) {
  // Mirroring in the plane z = 0: the sizes take the map's absolute scale factor.
  std::unique_ptr<WBox> box(createWBoxFromParameters(Origin, Up, East, 1, 2, 3));
  {
    Listening listening(*box);
    box->transform(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0);
    EXPECT_EQ(listening.listener.changes, 1);
  }
  EXPECT_TRUE(box->isValid()) << box->getStatus();
  EXPECT_EQ(box->getSizeX(), 1.0);
  EXPECT_EQ(box->getSizeZ(), 3.0);
  EXPECT_NEAR(box->getVolume(), 6.0, 1e-9);
  double x, y, z;
  box->getOrigin(x, y, z);
  EXPECT_EQ(z, -3.0);

  // Maps a solid cannot follow: sizes scaled to the confusion tolerance and below, and a singular
  // map (which the kernel refuses with its error). Placement, sizes, solid and status stay, and
  // nobody hears of a change.
  struct Case {
    const char* what;
    double scale;
    bool raises;
  };
  for (const Case& c : {Case{"shrunk to nothing", 1e-8, false}, Case{"singular", 0.0, true}}) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<WBox> kept(createWBoxFromParameters(Origin, Up, East, 1, 2, 3));
    std::unique_ptr<WCylinder> cylinder(createWCylinderFromParameters(Origin, Up, East, 1, 2));
    const std::array<double, 6> before = boundsOf(*kept);
    Listening listening(*kept);
    const std::string raised =
        occMessage([&] { kept->transform(c.scale, 0, 0, 0, 0, c.scale, 0, 0, 0, 0, c.scale, 0); });
    EXPECT_EQ(raised.empty(), !c.raises) << raised;
    EXPECT_EQ(listening.listener.changes, 0);
    EXPECT_TRUE(kept->isValid()) << kept->getStatus();
    EXPECT_EQ(kept->getSizeY(), 2.0);
    kept->getOrigin(x, y, z);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(z, 3.0);
    const std::array<double, 6> after = boundsOf(*kept);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(after[i], before[i], 1e-9) << i;
    // The cylinder keeps its dimensions under any scale; it follows the shrinking placement.
    occMessage([&] { cylinder->transform(c.scale, 0, 0, 0, 0, c.scale, 0, 0, 0, 0, c.scale, 0); });
    EXPECT_TRUE(cylinder->isValid()) << cylinder->getStatus();
    EXPECT_NEAR(cylinder->getVolume(), 2 * Pi, 1e-6);
  }
}

TEST(PrimitiveSolids, ABuildThatFailsLeavesNoSolidBehind) {
  // A box text whose sizes define refuses: the box that read it had a solid before, and keeps
  // none of it, so that its state agrees with its status.
  std::unique_ptr<WBox> box(createWBoxFromParameters(Origin, Up, East, 1, 2, 3));
  std::string text = textOf(*box);
  text.replace(text.find("Size 1 2 3"), 10, "Size 0 2 3");
  EXPECT_FALSE(box->readFromString(text.c_str()));
  EXPECT_EQ(box->getStatus(), box_status::TextUnreadable);
  EXPECT_TRUE(box->isNull());
  EXPECT_EQ(box->getFaceCount(), 0u);
  EXPECT_EQ(box->getVolume(), 0.0);
}

// Texts whose values define refuses are refused by the readers too, quickly: a text of a sphere
// zone whose angle is 2^31 once hung in the validity check of its solid.
TEST(PrimitiveSolids, TextsPassDefinesChecks) {
  std::unique_ptr<WBox> box(createWBoxFromParameters(Origin, Up, East, 1, 2, 3));
  std::unique_ptr<WCone> cone(createWConeFromParameters(Origin, Up, East, 1, 0, 1));
  std::unique_ptr<WCylinder> cylinder(createWCylinderFromParameters(Origin, Up, East, 1, 2));
  std::unique_ptr<WSphere> zone(createWSphereFromParameters(Origin, Up, East, 1, TwoPi, -0.2, 1.1));
  struct Case {
    std::string text;
    const char* key;
    const char* values;
  };
  const Case cases[] = {
      {textOf(*zone), "Angle", "2147483648"}, {textOf(*zone), "AngleVMax", "1.6"},
      {textOf(*zone), "Radius", "1e-7"},      {textOf(*cylinder), "Angle", "7"},
      {textOf(*cylinder), "Height", "1e-7"},  {textOf(*cone), "BaseRadius", "1e-6"},
      {textOf(*box), "Size", "1 1e-7 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.values);
    // The key's line, with the values replaced.
    std::string text = c.text;
    const std::size_t at = text.find("\n" + std::string(c.key) + " ");
    ASSERT_NE(at, std::string::npos);
    const std::size_t from = at + std::string(c.key).size() + 2;
    text.replace(from, text.find('\n', from) - from, c.values);
    std::unique_ptr<WObject_Export> read(CreateObjectFromString(text.c_str()));
    EXPECT_EQ(read, nullptr);
  }
}

// Slender solids (the factory accepts a cone of base radius 1e-5 and height 1) once took minutes
// and gigabytes to mesh: their meshes are bounded like those of stout ones.
TEST(PrimitiveSolids, SlenderSolidsMeshAsCheaplyAsStoutOnes) {
  struct Case {
    const char* what;
    double baseRadius, topRadius, height;
  };
  const Case cases[] = {
      {"pointed cone of radius 1e-5 and height 1", 1e-5, 0, 1},
      {"truncated needle", 2e-5, 1e-5, 1},
      {"long cone", 1, 0, 1e5},
      {"stout cone", 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<WCone> cone(createWConeFromParameters(Origin, Up, East, c.baseRadius, c.topRadius, c.height));
    ASSERT_TRUE(cone && cone->isValid());
    EXPECT_LT(cone->getMesh()->getFacetCount(), 5000u);
    const double volume =
        Pi * c.height * (c.baseRadius * c.baseRadius + c.baseRadius * c.topRadius + c.topRadius * c.topRadius) / 3;
    EXPECT_NEAR(cone->getVolume(), volume, 1e-6 * volume);
  }
}

}  // namespace primitive_solids_test
}  // namespace qvx::test
