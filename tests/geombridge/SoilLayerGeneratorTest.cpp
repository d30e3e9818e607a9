#include "GeomBridgeTestSupport.h"

#include "geombridge/Factories.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/SoilLayerGenerator.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Standard_TypeMismatch.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace qvx::test {
namespace soil_layer_generator_test {

// The 10 × 10 square footprint at height z.
std::unique_ptr<WPolygon> footprintAt(double z) {
  return createWPolygonFromPoints({{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}});
}

// Horizontal layer surfaces reaching beyond the footprint on every side.
std::vector<std::unique_ptr<WGenericShape>> planesAt(const std::vector<double>& heights) {
  std::vector<std::unique_ptr<WGenericShape>> planes;
  for (const double z : heights) planes.push_back(shapeObject(horizontalRectangle(-5, 15, -5, 15, z)));
  return planes;
}

// The generated volumes, taken over by the test.
struct Volumes {
  explicit Volumes(SoilLayerGenerator_Export& generator) {
    for (std::uint64_t i = 0; i < generator.getVolumeCount(); ++i) {
      objects.emplace_back(generator.getVolume(i));
      indices.push_back(generator.getLayerIndex(i));
    }
  }
  double total() const {
    double sum = 0;
    for (const auto& object : objects) sum += object->getVolume();
    return sum;
  }
  double centreZ(std::size_t i) const {
    double x, y, z;
    objects[i]->getCentreOfMass(x, y, z);
    return z;
  }
  std::vector<std::unique_ptr<WGenericShape>> objects;
  std::vector<std::uint64_t> indices;
};

struct Generator {
  explicit Generator(const std::vector<double>& heights, double footprintZ = 0) : footprint(footprintAt(footprintZ)) {
    EXPECT_TRUE(generator->setFootprint(footprint.get()));
    planes = planesAt(heights);
    for (const auto& plane : planes) EXPECT_TRUE(generator->addSurface(plane.get()));
  }
  std::unique_ptr<WPolygon> footprint;
  std::vector<std::unique_ptr<WGenericShape>> planes;
  std::unique_ptr<SoilLayerGenerator_Export> generator{CreateSoilLayerGenerator()};
  SoilLayerGenerator& concrete() { return static_cast<SoilLayerGenerator&>(*generator); }
};

TEST(SoilLayerGenerator, TwoPlanesGiveOneVolumeOfIndexZero) {
  Generator setup({0, -10});
  ASSERT_TRUE(setup.generator->generate());
  EXPECT_NEAR(setup.concrete().getBottomLevel(), -20, 1e-6);
  EXPECT_NEAR(setup.concrete().getTopLevel(), 10, 1e-6);
  Volumes volumes(*setup.generator);
  ASSERT_EQ(volumes.objects.size(), 1u);
  EXPECT_EQ(volumes.indices[0], 0u);
  EXPECT_NEAR(volumes.objects[0]->getVolume(), 1000, 1e-6);
  EXPECT_NEAR(volumes.centreZ(0), -5, 1e-6);
  EXPECT_EQ(setup.generator->getVolume(1), nullptr);
  EXPECT_EQ(setup.generator->getLayerIndex(1), 0u);
}

TEST(SoilLayerGenerator, ThreePlanesGiveTwoVolumesUpperFirst) {
  Generator setup({0, -10, -20});
  ASSERT_TRUE(setup.generator->generate());
  Volumes volumes(*setup.generator);
  ASSERT_EQ(volumes.objects.size(), 2u);
  EXPECT_NEAR(volumes.centreZ(0), -5, 1e-6);
  EXPECT_NEAR(volumes.centreZ(1), -15, 1e-6);
  EXPECT_EQ(volumes.indices, (std::vector<std::uint64_t>{0, 1}));
  // The volumes fill the footprint's column between the highest and the lowest surface.
  EXPECT_NEAR(volumes.total(), 100 * 20, 1e-6);
}

// Surfaces added in any order: the index is the surface met first going up.
TEST(SoilLayerGenerator, LayerIndexFollowsTheSurfaceAbove) {
  Generator setup({-20, 0, -5, -10});
  ASSERT_TRUE(setup.generator->generate());
  Volumes volumes(*setup.generator);
  ASSERT_EQ(volumes.objects.size(), 3u);
  EXPECT_EQ(volumes.indices, (std::vector<std::uint64_t>{1, 2, 3}));
  EXPECT_NEAR(volumes.total(), 100 * 20, 1e-6);
}

// Inclined and crossing surfaces: the pieces still fill the clipped column.
TEST(SoilLayerGenerator, CrossingSurfacesFillTheColumn) {
  std::unique_ptr<WPolygon> footprint = footprintAt(0);
  // A plane through (0, 0, -2) rising by 0.4 per unit of x, crossing the plane z = 0 at x = 5.
  auto inclined = createWPolygonFromPoints({{-5, -5, -4}, {15, -5, 4}, {15, 15, 4}, {-5, 15, -4}});
  auto flat = shapeObject(horizontalRectangle(-5, 15, -5, 15, 0));
  auto bottom = shapeObject(horizontalRectangle(-5, 15, -5, 15, -10));
  std::unique_ptr<SoilLayerGenerator_Export> generator(CreateSoilLayerGenerator());
  ASSERT_TRUE(generator->setFootprint(footprint.get()));
  ASSERT_TRUE(generator->addSurface(flat.get()));
  ASSERT_TRUE(generator->addSurface(inclined.get()));
  ASSERT_TRUE(generator->addSurface(bottom.get()));
  ASSERT_TRUE(generator->generate());
  Volumes volumes(*generator);
  ASSERT_GE(volumes.objects.size(), 3u);
  // Within the footprint the inclined plane runs from -2 to 2: the column reaches from the upper of
  // the two upper surfaces down to -10.
  const double upper = 100 * 10 + 10 * (0.5 * 5 * 2);  // the wedge of the inclined plane above z = 0
  EXPECT_NEAR(volumes.total(), upper, 1e-5);
  for (std::size_t i = 1; i < volumes.objects.size(); ++i)
    EXPECT_GE(volumes.centreZ(i - 1) + 1e-7, volumes.centreZ(i)) << "canonical order, highest first";
}

// A second run builds the same volumes again: the footprint is not moved twice and the results of
// the first run are not appended to.
TEST(SoilLayerGenerator, GenerateRunsAgainWithTheSameResult) {
  Generator setup({0, -10, -20});
  ASSERT_TRUE(setup.generator->generate());
  Volumes first(*setup.generator);
  ASSERT_TRUE(setup.generator->generate());
  Volumes second(*setup.generator);
  ASSERT_EQ(second.objects.size(), first.objects.size());
  for (std::size_t i = 0; i < first.objects.size(); ++i) {
    EXPECT_NEAR(second.centreZ(i), first.centreZ(i), 1e-9);
    EXPECT_EQ(second.indices[i], first.indices[i]);
  }
  EXPECT_NEAR(setup.concrete().getBottomLevel(), -30, 1e-6);
}

TEST(SoilLayerGenerator, FootprintMustBeFlatAndIsMovedToHeightZero) {
  std::unique_ptr<SoilLayerGenerator_Export> generator(CreateSoilLayerGenerator());
  auto& concrete = static_cast<SoilLayerGenerator&>(*generator);
  EXPECT_FALSE(generator->setFootprint(nullptr));
  auto empty = std::make_unique<WPolygon>();
  EXPECT_FALSE(generator->setFootprint(empty.get()));
  // 0.001 high is not flat for a tolerance of 1e-7.
  auto slanted = createWPolygonFromPoints({{0, 0, 0}, {10, 0, 0.001}, {10, 10, 0.001}, {0, 10, 0}});
  ASSERT_NE(slanted, nullptr);
  EXPECT_FALSE(generator->setFootprint(slanted.get()));
  EXPECT_TRUE(concrete.getFootprint().IsNull());

  auto raised = footprintAt(5);
  ASSERT_TRUE(generator->setFootprint(raised.get()));
  double xmin, ymin, zmin, xmax, ymax, zmax;
  ASSERT_TRUE(getShapeBounds(concrete.getFootprint(), xmin, ymin, zmin, xmax, ymax, zmax));
  EXPECT_NEAR(zmin, 0.0, 1e-12) << "its box starts at 0";
  raised->getBoundingBox(xmin, ymin, zmin, xmax, ymax, zmax);
  EXPECT_GT(zmin, 4.99) << "the object given stays where it is";

  auto level = footprintAt(0);
  ASSERT_TRUE(generator->setFootprint(level.get()));
  EXPECT_TRUE(concrete.getFootprint().IsEqual(level->getShape())) << "within its tolerance of 0: stored unmoved";
}

TEST(SoilLayerGenerator, BoundarySurfacesMustOverlapTheFootprintAndHaveNoHoles) {
  Generator setup({0, -10, -20});
  SoilLayerGenerator_Export& generator = *setup.generator;
  auto aside = shapeObject(horizontalRectangle(20, 30, 20, 30, -5));
  EXPECT_FALSE(generator.setTopSurface(aside.get()));
  EXPECT_FALSE(generator.setBottomSurface(nullptr));
  auto solid = shapeObject(BRepPrimAPI_MakeBox(gp_Pnt(-1, -1, -15), 12, 12, 1).Shape());
  EXPECT_FALSE(generator.setTopSurface(solid.get())) << "no open surface";

  // A covering surface with a closed hole.
  const TopoDS_Face outer = horizontalRectangle(-5, 15, -5, 15, -5);
  const TopoDS_Shape hole = BRepPrimAPI_MakeBox(gp_Pnt(4, 4, -6), 2, 2, 2).Shape();
  auto holed = shapeObject(BRepAlgoAPI_Cut(outer, hole).Shape());
  ASSERT_EQ(holed->getShapeKind(), 4);
  EXPECT_FALSE(collectFaceWires(holed.get()).empty());
  EXPECT_FALSE(generator.setTopSurface(holed.get()));

  auto inside = shapeObject(horizontalRectangle(-5, 15, -5, 15, -5));
  EXPECT_TRUE(collectFaceWires(inside.get()).empty());
  EXPECT_TRUE(generator.setTopSurface(inside.get()));

  // Without a footprint nothing is accepted.
  std::unique_ptr<SoilLayerGenerator_Export> bare(CreateSoilLayerGenerator());
  EXPECT_FALSE(bare->setTopSurface(inside.get()));
}

// A top surface at -5 drops the volume above it; the bottom surface at -15 the one below it.
TEST(SoilLayerGenerator, TopAndBottomSurfacesCutTheLayers) {
  Generator setup({0, -10, -20});
  auto top = shapeObject(horizontalRectangle(-5, 15, -5, 15, -5));
  auto bottom = shapeObject(horizontalRectangle(-5, 15, -5, 15, -15));
  ASSERT_TRUE(setup.generator->setTopSurface(top.get()));
  ASSERT_TRUE(setup.generator->setBottomSurface(bottom.get()));
  ASSERT_TRUE(setup.generator->generate());
  Volumes volumes(*setup.generator);
  ASSERT_EQ(volumes.objects.size(), 2u);
  EXPECT_NEAR(volumes.centreZ(0), -7.5, 1e-6);
  EXPECT_NEAR(volumes.centreZ(1), -12.5, 1e-6);
  EXPECT_NEAR(volumes.total(), 100 * 10, 1e-6);
}

TEST(SoilLayerGenerator, CutLevelKeepsOnlyWhatLiesAbove) {
  Generator setup({0, -10, -20});
  setup.generator->setCutLevel(-12);
  setup.generator->setCutLevel(std::nan(""));  // ignored
  ASSERT_TRUE(setup.generator->generate());
  Volumes volumes(*setup.generator);
  ASSERT_EQ(volumes.objects.size(), 2u);
  EXPECT_NEAR(volumes.total(), 100 * 12, 1e-6);
  EXPECT_NEAR(volumes.centreZ(1), -11, 1e-6);
}

// Two coincident input surfaces share their pieces: the larger index wins.
TEST(SoilLayerGenerator, SharedPieceTakesTheLargerIndex) {
  Generator setup({0, -10, -10, -20});
  ASSERT_TRUE(setup.generator->generate());
  Volumes volumes(*setup.generator);
  ASSERT_EQ(volumes.objects.size(), 2u);
  EXPECT_EQ(volumes.indices, (std::vector<std::uint64_t>{0, 2}));
}

TEST(SoilLayerGenerator, RefusesWhatItCannotUse) {
  std::unique_ptr<SoilLayerGenerator_Export> generator(CreateSoilLayerGenerator());
  EXPECT_FALSE(generator->generate()) << "no footprint, no surfaces";
  auto footprint = footprintAt(0);
  ASSERT_TRUE(generator->setFootprint(footprint.get()));
  EXPECT_FALSE(generator->generate()) << "no surfaces";
  EXPECT_FALSE(generator->addSurface(nullptr));
  auto box = shapeObject(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  EXPECT_FALSE(generator->addSurface(box.get()));
  EXPECT_EQ(generator->getVolumeCount(), 0u);

  // A flat footprint that is no face: the extrusion needs one.
  HeldShape wire(BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), true).Wire());
  std::unique_ptr<SoilLayerGenerator_Export> other(CreateSoilLayerGenerator());
  ASSERT_TRUE(other->setFootprint(&wire));
  auto plane = shapeObject(horizontalRectangle(-5, 15, -5, 15, 0));
  ASSERT_TRUE(other->addSurface(plane.get()));
  EXPECT_EQ(occMessage([&] { other->generate(); }), "TopoDS::Face");
}

}  // namespace soil_layer_generator_test
}  // namespace qvx::test
