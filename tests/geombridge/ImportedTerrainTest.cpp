// Soil layers bounded by a terrain read from a triangle file: the terrain comes in as a face on a
// discrete surface and splits the soil block through the general fuse.

#include "GeomBridgeTestSupport.h"

#include "geombridge/DiscreteImporters.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/Factories.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/SoilLayerGenerator.h"

#include "tests/geombridge/ImporterTestSupport.h"
#include "tests/geombridge/TriangleFiles.h"
#include "tests/geombridge/TriangleSoupFixtures.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace qvx::test {
namespace imported_terrain_test {

// The terrain: a 16 x 12 grid of unit cells (384 triangles) over [0, 16] x [0, 12] with hills and
// hollows of up to about one unit. Heights are multiples of 1/64, so that the single-precision
// coordinates of an STL file hold them exactly.
double terrainHeight(double x, double y) {
  const double height = 0.6 * std::sin(0.7 * x) * std::cos(0.5 * y) + 0.3 * std::sin(1.3 * x + 0.4 * y);
  return std::round(height * 64.0) / 64.0;
}

// The footprint of the soil block: it cuts through the terrain's triangles, not along their edges.
constexpr double X0 = 2.5, X1 = 13.5, Y0 = 2.25, Y1 = 9.75;
// The planes above and below the terrain that close the block.
constexpr double Top = 5.0, Bottom = -5.0;

std::string stlOf(const TriangleSoup& soup) {
  std::vector<StlFacet> facets;
  const auto corner = [&](std::size_t i) {
    const gp_Pnt& p = soup.points[i];
    return StlFacet::Corner{static_cast<float>(p.X()), static_cast<float>(p.Y()), static_cast<float>(p.Z())};
  };
  for (const auto& t : soup.triangles) facets.emplace_back(corner(t[0]), corner(t[1]), corner(t[2]));
  return binaryStl(facets);
}

// The integral of the terrain's height over the footprint: every triangle clipped in plan to the
// footprint, its linear height integrated over the clipped polygon.
double heightIntegralOverFootprint(const TriangleSoup& soup) {
  const auto along = [](const gp_Pnt& a, const gp_Pnt& b, double s) {
    return gp_Pnt(a.XYZ() + (b.XYZ() - a.XYZ()) * s);
  };
  // The four sides: the coordinate (0 for x, 1 for y), the limit and which side is kept.
  const struct {
    int axis;
    double limit;
    bool keepAbove;
  } sides[] = {{0, X0, true}, {0, X1, false}, {1, Y0, true}, {1, Y1, false}};
  double integral = 0.0;
  for (const auto& t : soup.triangles) {
    // Sutherland-Hodgman; the points keep the height of the triangle's plane.
    std::vector<gp_Pnt> polygon{soup.points[t[0]], soup.points[t[1]], soup.points[t[2]]};
    for (const auto& side : sides) {
      const auto coordinate = [&](const gp_Pnt& p) { return side.axis == 0 ? p.X() : p.Y(); };
      const auto inside = [&](const gp_Pnt& p) { return side.keepAbove == (coordinate(p) >= side.limit); };
      std::vector<gp_Pnt> kept;
      for (std::size_t i = 0; i < polygon.size(); ++i) {
        const gp_Pnt& a = polygon[i];
        const gp_Pnt& b = polygon[(i + 1) % polygon.size()];
        if (inside(a)) kept.push_back(a);
        if (inside(a) != inside(b))
          kept.push_back(along(a, b, (side.limit - coordinate(a)) / (coordinate(b) - coordinate(a))));
      }
      polygon = kept;
    }
    // A fan from the first point: plan area times the mean height of each fan triangle.
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
      const gp_Pnt &a = polygon[0], &b = polygon[i], &c = polygon[i + 1];
      const double area = 0.5 * ((b.X() - a.X()) * (c.Y() - a.Y()) - (c.X() - a.X()) * (b.Y() - a.Y()));
      integral += area * (a.Z() + b.Z() + c.Z()) / 3.0;
    }
  }
  return integral;
}

// The terrain read back from its STL file: one open surface on a discrete surface.
std::unique_ptr<WObject_Export> importTerrain(const TriangleSoup& terrain) {
  ScopedTempFolder folder;
  folder.WriteFile("terrain.stl", stlOf(terrain));
  std::unique_ptr<WImporter_Export> importer(CreateWImporterSTL());
  EXPECT_TRUE(importer->import(folder.Path("terrain.stl").c_str(), 1.0));
  std::vector<std::unique_ptr<WObject_Export>> objects = takeObjects(*importer);
  if (objects.size() != 1u) return nullptr;
  return std::move(objects[0]);
}

bool hasFaceOnDiscreteSurface(const TopoDS_Shape& shape) {
  for (const TopoDS_Shape& face : collectSubShapes(shape, TopAbs_FACE))
    if (isOnDiscreteSurface(face)) return true;
  return false;
}

// The terrain read from its file over the footprint of a soil block, with horizontal planes that
// reach beyond the footprint on every side.
class ImportedTerrain : public ::testing::Test {
protected:
  void SetUp() override {
    surface = importTerrain(terrain);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->getShapeKind(), shape_kind::OpenSurface);
    ASSERT_TRUE(hasFaceOnDiscreteSurface(heldShape(surface.get())));
    ASSERT_TRUE(generator->setFootprint(footprint.get()));
  }
  WGenericShape* plane(double z) {
    return planes.emplace_back(shapeObject(horizontalRectangle(-5, 21, -5, 17, z))).get();
  }
  // The generated layers, taken over by the test, with their layer indices.
  void takeLayers() {
    for (std::uint64_t i = 0; i < generator->getVolumeCount(); ++i) {
      layers.emplace_back(generator->getVolume(i));
      indices.push_back(generator->getLayerIndex(i));
    }
  }

  const TriangleSoup terrain = makeGridSheet(16, 12, terrainHeight);
  const double area = (X1 - X0) * (Y1 - Y0);
  std::unique_ptr<WObject_Export> surface;
  std::unique_ptr<WPolygon> footprint = createWPolygonFromPoints({{X0, Y0, 0}, {X1, Y0, 0}, {X1, Y1, 0}, {X0, Y1, 0}});
  std::vector<std::unique_ptr<WGenericShape>> planes;
  std::unique_ptr<SoilLayerGenerator_Export> generator{CreateSoilLayerGenerator()};
  std::vector<std::unique_ptr<WGenericShape>> layers;
  std::vector<std::uint64_t> indices;
};

}  // namespace imported_terrain_test

using namespace imported_terrain_test;

TEST_F(ImportedTerrain, SplitsTheSoilBlockIntoLayersAtTheTerrain) {
  ASSERT_TRUE(generator->addSurface(plane(Top)));
  ASSERT_TRUE(generator->addSurface(surface.get()));
  ASSERT_TRUE(generator->addSurface(plane(Bottom)));
  ASSERT_TRUE(generator->generate());
  takeLayers();
  ASSERT_EQ(layers.size(), 2u);
  // Upper layer first, under the top plane (surface 0); the lower one under the terrain (surface 1).
  EXPECT_EQ(indices, (std::vector<std::uint64_t>{0, 1}));

  // The layers meet at the terrain itself: their volumes follow its triangles exactly.
  const double terrainIntegral = heightIntegralOverFootprint(terrain);
  const double upper = layers[0]->getVolume(), lower = layers[1]->getVolume();
  EXPECT_NEAR(upper + lower, area * (Top - Bottom), 1e-6 * area);
  EXPECT_NEAR(upper, Top * area - terrainIntegral, 1e-6 * area);
  EXPECT_NEAR(lower, terrainIntegral - Bottom * area, 1e-6 * area);
  // The terrain between them stays a face on its discrete surface.
  for (const auto& layer : layers) {
    EXPECT_EQ(layer->getShapeKind(), shape_kind::ClosedSurfaceOrSolid);
    EXPECT_TRUE(hasFaceOnDiscreteSurface(layer->getShape()));
  }
}

// As the top surface the terrain cuts away the soil above it; the layer under it keeps its shape.
TEST_F(ImportedTerrain, AsTopSurfaceDropsTheSoilAboveIt) {
  ASSERT_TRUE(generator->addSurface(plane(Top)));
  ASSERT_TRUE(generator->addSurface(plane(-2.0)));
  ASSERT_TRUE(generator->addSurface(plane(Bottom)));
  ASSERT_TRUE(generator->setTopSurface(surface.get()));
  ASSERT_TRUE(generator->generate());
  takeLayers();
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(indices, (std::vector<std::uint64_t>{0, 1}));
  EXPECT_NEAR(layers[0]->getVolume(), heightIntegralOverFootprint(terrain) + 2.0 * area, 1e-6 * area);
  EXPECT_TRUE(hasFaceOnDiscreteSurface(layers[0]->getShape()));
  EXPECT_NEAR(layers[1]->getVolume(), (-2.0 - Bottom) * area, 1e-6 * area);
}

// A cut level below the terrain keeps what lies above it, the terrain's triangles included.
TEST_F(ImportedTerrain, CutLevelKeepsTheLayersAboveItWithTheTerrain) {
  ASSERT_TRUE(generator->addSurface(plane(Top)));
  ASSERT_TRUE(generator->addSurface(surface.get()));
  ASSERT_TRUE(generator->addSurface(plane(Bottom)));
  generator->setCutLevel(-3.0);
  ASSERT_TRUE(generator->generate());
  takeLayers();
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(indices, (std::vector<std::uint64_t>{0, 1}));
  EXPECT_NEAR(layers[1]->getVolume(), heightIntegralOverFootprint(terrain) + 3.0 * area, 1e-6 * area);
  EXPECT_TRUE(hasFaceOnDiscreteSurface(layers[1]->getShape()));
}

}  // namespace qvx::test
