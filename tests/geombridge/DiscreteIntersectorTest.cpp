#include "DiscreteShapeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/Intersector.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Polygons.h"
#include "geombridge/SegmentCrossing.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/SourcedObject.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qvx::test {
namespace discrete_intersector_test {

constexpr double MeasureTolerance = 1e-7;

// Whether a node of the triangulations of the shape's faces lies at the point.
bool carriesNode(const TopoDS_Shape& shape, const gp_Pnt& point) {
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location);
    if (triangulation.IsNull()) continue;
    for (int n = 1; n <= triangulation->NbNodes(); ++n)
      if (triangulation->Node(n).Transformed(location.Transformation()).Distance(point) < 1e-9) return true;
  }
  return false;
}

ShapeArray discreteFacesOf(const TopoDS_Shape& shape) {
  ShapeArray found;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next())
    if (isOnDiscreteSurface(faces.Current())) found.push_back(faces.Current());
  return found;
}

// One result of a run: its kind, its shape and the names of its sources.
struct Piece {
  int kind = 0;
  TopoDS_Shape shape;
  std::vector<std::string> sources;
};

// Runs the exported intersector on the named shapes; the pieces in result order, none on failure.
struct IntersectorRun {
  bool done = false;
  std::wstring status;
  std::vector<Piece> pieces;

  explicit IntersectorRun(const std::vector<std::pair<std::string, TopoDS_Shape>>& named) {
    std::vector<std::unique_ptr<WObject_Export>> objects;
    std::unique_ptr<WIntersector_Export> intersector(CreateWIntersector());
    for (const auto& [name, shape] : named) {
      objects.emplace_back(createWGenericShapeFromShape(shape));
      EXPECT_NE(objects.back(), nullptr) << name;
      const std::wstring wide(name.begin(), name.end());
      EXPECT_TRUE(intersector->addShape(objects.back().get(), wide.c_str()));
    }
    done = intersector->intersect();
    status.assign(intersector->getStatusTextLength(), L'#');
    intersector->getStatusText(status.data());
    for (std::size_t i = 0; i < intersector->getResultCount(); ++i) {
      const std::unique_ptr<SourcedObject_Export> result(intersector->getResult(i));
      Piece piece{result->getShapeKind(), heldShape(result->getObject()), {}};
      for (std::size_t k = 0; k < result->getSourceCount(); ++k)
        for (std::size_t o = 0; o < objects.size(); ++o)
          if (objects[o].get() == result->getSource(k)) piece.sources.push_back(named[o].first);
      std::sort(piece.sources.begin(), piece.sources.end());
      pieces.push_back(std::move(piece));
    }
  }

  std::vector<const Piece*> of(int kind) const {
    std::vector<const Piece*> found;
    for (const Piece& piece : pieces)
      if (piece.kind == kind) found.push_back(&piece);
    return found;
  }
};

// A box whose walls cut through the square's triangles: two halves of the box meeting on the
// square, the square's part inside the box and its ring outside, all traced to their inputs.
TEST(DiscreteIntersector, BoxCutByDiscreteSquareAtMidHeight) {
  const TopoDS_Face square = makeDiscreteSquare(4, 0.0);
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0.5, 0.75, -1), gp_Pnt(3.5, 3.25, 1)).Shape();
  const IntersectorRun run({{"box", box}, {"square", square}});
  ASSERT_TRUE(run.done) << std::string(run.status.begin(), run.status.end());
  EXPECT_EQ(run.status, L"Done");

  const std::vector<const Piece*> volumes = run.of(shape_kind::ClosedSurfaceOrSolid);
  ASSERT_EQ(volumes.size(), 2u);
  for (const Piece* half : volumes) {
    EXPECT_EQ(half->sources, std::vector<std::string>{"box"});
    EXPECT_NEAR(std::abs(shapeVolumeProperties(half->shape, 1e-9).Mass()), 7.5, MeasureTolerance);
    // The cut face of each half lies on the square's surface and carries its own triangles.
    const ShapeArray cut = discreteFacesOf(half->shape);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_NEAR(carriedTriangleArea(cut.front()), 7.5, MeasureTolerance);
    for (int x = 1; x <= 3; ++x)
      for (int y = 1; y <= 3; ++y) EXPECT_TRUE(carriesNode(cut.front(), gp_Pnt(x, y, 0))) << x << ", " << y;
  }

  const std::vector<const Piece*> surfaces = run.of(shape_kind::OpenSurface);
  std::vector<double> areas;
  for (const Piece* part : surfaces) {
    EXPECT_EQ(part->sources, std::vector<std::string>{"square"});
    ASSERT_EQ(discreteFacesOf(part->shape).size(), 1u);
    const double area = shapeSurfaceProperties(part->shape, 1e-9).Mass();
    EXPECT_NEAR(carriedTriangleArea(part->shape), area, MeasureTolerance);
    areas.push_back(area);
  }
  std::sort(areas.begin(), areas.end());
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_NEAR(areas[0], 7.5, MeasureTolerance);
  EXPECT_NEAR(areas[1], 16.0 - 7.5, MeasureTolerance);
}

// A vertical planar face across the square: the square falls in two along the crossing, the wall
// keeps it as an inner edge; each piece has the one input it came from, the square's pieces stay on
// its surface.
TEST(DiscreteIntersector, PlanarFaceAcrossDiscreteSquare) {
  const TopoDS_Face square = makeDiscreteSquare(4, 0.0);
  const TopoDS_Face wall =
      BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(2.5, 0, 0), gp_Dir(1, 0, 0)), -1, 1, -5, 1).Face();  // y in [-1, 5]
  const IntersectorRun run({{"square", square}, {"wall", wall}});
  ASSERT_TRUE(run.done) << std::string(run.status.begin(), run.status.end());
  std::vector<double> squareAreas, wallAreas;
  for (const Piece& piece : run.pieces) {
    EXPECT_EQ(piece.kind, shape_kind::OpenSurface);
    ASSERT_EQ(piece.sources.size(), 1u);
    const double area = shapeSurfaceProperties(piece.shape, 1e-9).Mass();
    if (piece.sources.front() == "square") {
      EXPECT_EQ(discreteFacesOf(piece.shape).size(), 1u);
      EXPECT_NEAR(carriedTriangleArea(piece.shape), area, MeasureTolerance);
      squareAreas.push_back(area);
    } else {
      EXPECT_TRUE(discreteFacesOf(piece.shape).empty());
      wallAreas.push_back(area);
    }
  }
  std::sort(squareAreas.begin(), squareAreas.end());
  std::sort(wallAreas.begin(), wallAreas.end());
  EXPECT_EQ(squareAreas.size(), 2u);
  if (squareAreas.size() == 2u) {
    EXPECT_NEAR(squareAreas[0], 1.5 * 4, MeasureTolerance);
    EXPECT_NEAR(squareAreas[1], 2.5 * 4, MeasureTolerance);
  }
  ASSERT_EQ(wallAreas.size(), 1u);
  EXPECT_NEAR(wallAreas[0], 12.0, 1e-6);
}

// A solid bounded by discrete faces overlapping a box: the common part has both sources, and the
// cube's side that bounds it is a piece of that discrete face with its own triangles.
TEST(DiscreteIntersector, DiscreteCubeOverlappingABox) {
  const TopoDS_Shape cube = makeDiscreteCube();
  ASSERT_FALSE(cube.IsNull());
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(1, 0.5, 0.5), gp_Pnt(3, 1.5, 1.5)).Shape();
  const IntersectorRun run({{"cube", cube}, {"box", box}});
  ASSERT_TRUE(run.done) << std::string(run.status.begin(), run.status.end());
  ASSERT_EQ(run.pieces.size(), 3u);
  std::map<std::vector<std::string>, const Piece*> bySources;
  for (const Piece& piece : run.pieces) {
    EXPECT_EQ(piece.kind, shape_kind::ClosedSurfaceOrSolid);
    bySources[piece.sources] = &piece;
  }
  const struct {
    std::vector<std::string> sources;
    double volume;
  } expected[] = {{{"box", "cube"}, 1.0}, {{"cube"}, 7.0}, {{"box"}, 1.0}};
  for (const auto& e : expected) {
    const auto found = bySources.find(e.sources);
    ASSERT_NE(found, bySources.end()) << e.sources.size();
    EXPECT_NEAR(std::abs(shapeVolumeProperties(found->second->shape, 1e-9).Mass()), e.volume, MeasureTolerance);
  }
  const ShapeArray side = discreteFacesOf(bySources[{"box", "cube"}]->shape);
  ASSERT_EQ(side.size(), 1u);
  EXPECT_NEAR(carriedTriangleArea(side.front()), 1.0, MeasureTolerance);
}

// A discrete face that lost its triangles (another tool cleaned them) still takes part: its
// surface gives them back, to the copy the fuse takes and to the box its pieces are checked in.
TEST(DiscreteIntersector, ADiscreteFaceThatLostItsTrianglesIsCutAsWell) {
  const std::unique_ptr<WObject_Export> square(createWGenericShapeFromShape(makeDiscreteSquare(4, 0.0)));
  const std::unique_ptr<WObject_Export> box(
      createWGenericShapeFromShape(BRepPrimAPI_MakeBox(gp_Pnt(0.5, 0.75, -1), gp_Pnt(3.5, 3.25, 1)).Shape()));
  BRepTools::Clean(heldShape(square.get()));
  ASSERT_FALSE(isTriangulated(heldShape(square.get())));
  const std::unique_ptr<WIntersector_Export> intersector(CreateWIntersector());
  intersector->addShape(square.get(), L"square");
  intersector->addShape(box.get(), L"box");
  bool done = false;
  EXPECT_NO_THROW(done = intersector->intersect());
  EXPECT_TRUE(done);
  std::vector<double> squareAreas;
  for (std::size_t i = 0; i < intersector->getResultCount(); ++i) {
    const std::unique_ptr<SourcedObject_Export> result(intersector->getResult(i));
    if (result->getSource(0) == square.get())
      squareAreas.push_back(shapeSurfaceProperties(heldShape(result->getObject()), 1e-9).Mass());
  }
  std::sort(squareAreas.begin(), squareAreas.end());
  ASSERT_EQ(squareAreas.size(), 2u);
  EXPECT_NEAR(squareAreas[0], 7.5, MeasureTolerance);
  EXPECT_NEAR(squareAreas[1], 8.5, MeasureTolerance);
}

// An intersector whose box check can be run on its results.
class BoxCheckingIntersector : public WIntersector {
public:
  using WIntersector::checkBoundingBoxes;
};

// The results of a discrete square cut by a box lie in the boxes of their sources, by the boxes of
// their meshes and by their optimal boxes (the kernel cannot bound a discrete surface itself).
TEST(DiscreteIntersector, ResultBoxesAgreeWithTheirSources) {
  const std::unique_ptr<WObject_Export> square(createWGenericShapeFromShape(makeDiscreteSquare(4, 0.0)));
  const std::unique_ptr<WObject_Export> box(
      createWGenericShapeFromShape(BRepPrimAPI_MakeBox(gp_Pnt(0.5, 0.75, -1), gp_Pnt(3.5, 3.25, 1)).Shape()));
  BoxCheckingIntersector intersector;
  intersector.addShape(square.get(), L"square");
  intersector.addShape(box.get(), L"box");
  ASSERT_TRUE(intersector.intersect());
  for (const bool optimal : {false, true}) {
    bool agree = false;
    EXPECT_NO_THROW(agree = intersector.checkBoundingBoxes(optimal)) << optimal;
    EXPECT_TRUE(agree) << optimal;
  }
  for (std::size_t i = 0; i < intersector.getResultCount(); ++i) delete intersector.getResult(i);
}

// A segment from below a probe face up to a height, against a discrete square at z = 0.
TEST(SegmentCrossing, SegmentsAgainstADiscreteFace) {
  struct Case {
    const char* name;
    TopoDS_Face probe;
    double height;
    bool crosses;
  };
  const TopoDS_Face square = makeDiscreteSquare(4, 0.0);
  const Case cases[] = {{"through the square", horizontalRectangle(1, 3, 1, 3.5, -1), 1.0, true},
                        {"ending below it", horizontalRectangle(1, 3, 1, 3.5, -1), -0.5, false},
                        {"beside it", horizontalRectangle(10, 12, 1, 3, -1), 1.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(segmentCrossesShape(square, c.probe, gp_Dir(0, 0, 1), c.height), c.crosses);
  }
}

// A discrete probe keeps its own triangles whatever the answer: they are its geometry.
TEST(SegmentCrossing, ADiscreteProbeKeepsItsTriangles) {
  const TopoDS_Face probe = makeDiscreteSquare(4, -1.0);
  const TopoDS_Face plate = horizontalRectangle(-5, 5, -5, 5, 1);
  EXPECT_TRUE(segmentCrossesShape(plate, probe, gp_Dir(0, 0, 1), 2.0));
  EXPECT_NEAR(carriedTriangleArea(probe), 16.0, MeasureTolerance);
  EXPECT_FALSE(segmentCrossesShape(plate, probe, gp_Dir(0, 0, 1), 0.0));
  EXPECT_NEAR(carriedTriangleArea(probe), 16.0, MeasureTolerance);
  // Probe and target both discrete.
  EXPECT_TRUE(segmentCrossesShape(makeDiscreteSquare(4, 0.0), probe, gp_Dir(0, 0, 1), 1.0));
}

}  // namespace discrete_intersector_test
}  // namespace qvx::test
