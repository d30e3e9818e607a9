/*
 * Builds a surface through plan points that each carry a height, and can cut it to the outline of
 * a boundary object. Points and heights are parallel lists matched by index, and their lengths
 * must agree before a surface is asked for. Nearly equal heights give one flat rectangle;
 * otherwise a flat base face is imprinted with the points and meshed, and its triangles are lifted
 * to the heights of the points nearest their corners. Clipping fuses the surface with a vertical
 * column raised from the boundary and keeps the faces inside. The triangulation outlives a call,
 * so new heights can reuse it.
 */
#include "geombridge/HeightLevelGenerator.h"

#include "geombridge/Factories.h"
#include "geombridge/Intersector.h"
#include "geombridge/ModellingSupport.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeQueries.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/SortOrder.h"
#include "geombridge/SourcedObject.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WObject.h"

#include <BOPAlgo_Builder.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qvx {

namespace height_level_generator_detail {

// The largest distance from the first height, not between neighbours, at which a set still counts
// as flat. Heights 0, 0.9e-7 and 1.8e-7 are not flat, because the third is 1.8e-7 away from the
// first.
constexpr double SameHeight = 1e-7;
// Heights of this magnitude or more never make a flat level.
constexpr double FlatLevelLimit = 1e6;
constexpr double MeshDeflection = 0.01;
// In radians, which is 10 degrees.
constexpr double MeshAngle = 0.17453292519943295;
// The face-merging pass is skipped for surfaces of this many faces or more.
constexpr std::size_t MergeLimit = 1000;

// The kernel box of the shape, with triangulation and tolerances; false when void.
bool shapeBox(const TopoDS_Shape& shape, double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
              double& zmax) {
  if (shape.IsNull()) return false;
  Bnd_Box box;
  BRepBndLib::Add(shape, box, Standard_True);
  // Bnd_Box::Get throws on a void box, so a shape without geometry has to leave here.
  if (box.IsVoid()) return false;
  box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
  return true;
}

const Handle(Poly_Triangulation)& triangulationOf(const TopoDS_Shape& face, TopLoc_Location& location) {
  // The function returns a reference, so the "no mesh" answer needs a handle that outlives the
  // call. A local handle would leave the caller with a dangling reference.
  static const Handle(Poly_Triangulation) none;
  if (face.IsNull()) return none;
  return BRep_Tool::Triangulation(TopoDS::Face(face), location);
}

}  // namespace height_level_generator_detail

// ---- PointTriangulation ----

bool PointTriangulation::makeBaseFace(double xMin, double yMin, double xMax, double yMax) {
  // The corners run round the rectangle in order at z = 0, the plane in which the plan points lie
  // as well.
  baseFace = makePlanarFaceFromPoints(
      {gp_Pnt(xMin, yMin, 0), gp_Pnt(xMin, yMax, 0), gp_Pnt(xMax, yMax, 0), gp_Pnt(xMax, yMin, 0)});
  return !baseFace.IsNull();
}

std::vector<gp_Pnt> PointTriangulation::getSortedPoints() const {
  // Sorts a copy: the order of the points member itself must not change, since heights and
  // nodeToPoint refer to it by index.
  std::vector<gp_Pnt> sorted = points;
  std::stable_sort(sorted.begin(), sorted.end(), [](const gp_Pnt& a, const gp_Pnt& b) {
    return QueltoSortPnt(a.X(), a.Y(), a.Z()) < QueltoSortPnt(b.X(), b.Y(), b.Z());
  });
  return sorted;
}

bool PointTriangulation::imprintPoints() {
  // The face goes in first, followed by one vertex per point. The general fuse splits them against
  // each other, so points lying on the face become vertices of it and the mesher has to put nodes
  // there.
  ShapeArray arguments{baseFace};
  for (const gp_Pnt& point : getSortedPoints()) arguments.push_back(BRepBuilderAPI_MakeVertex(point).Vertex());
  BOPAlgo_Builder builder;
  if (!performGeneralFuse(builder, arguments)) return false;
  const ShapeArray faces = collectSubShapes(builder.Shape(), TopAbs_FACE);
  if (faces.empty()) return false;
  // Only the first face of the result is kept. On either failure above, baseFace still holds the
  // plain rectangle.
  baseFace = TopoDS::Face(faces.front());
  return true;
}

void PointTriangulation::mapNodesToPoints() {
  // Kernel node numbers start at 1, so entry 0 is a filler that lets nodeToPoint be indexed by
  // node number directly.
  nodeToPoint.assign(1, 0);
  TopLoc_Location location;
  const Handle(Poly_Triangulation)& mesh = height_level_generator_detail::triangulationOf(baseFace, location);
  if (mesh.IsNull()) return;
  const gp_Trsf& trsf = location.Transformation();
  for (int n = 1; n <= mesh->NbNodes(); ++n) {
    // Nodes are stored in the face's local frame; the location brings them into the frame of the
    // points before distances are measured.
    const gp_Pnt node = mesh->Node(n).Transformed(trsf);
    double best = NoValue;
    std::uint64_t nearest = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double distance = node.Distance(points[i]);
      // The strict comparison lets the lower index win a tie. Nodes with no point of their own,
      // such as the rectangle's corners, also get the nearest point and so take over its height.
      if (distance < best) {
        best = distance;
        nearest = i;
      }
    }
    nodeToPoint.push_back(nearest);
  }
}

std::uint64_t PointTriangulation::getTriangleCount() const {
  TopLoc_Location location;
  const Handle(Poly_Triangulation)& mesh = height_level_generator_detail::triangulationOf(baseFace, location);
  return mesh.IsNull() ? 0 : static_cast<std::uint64_t>(mesh->NbTriangles());
}

bool PointTriangulation::getTriangleCorners(std::uint64_t index, gp_Pnt& first, gp_Pnt& second, gp_Pnt& third) const {
  // Also covers a face without a mesh: the count is then 0, every index is refused, and the mesh
  // handle below is never dereferenced when null.
  if (index >= getTriangleCount()) return false;
  TopLoc_Location location;
  const Handle(Poly_Triangulation)& mesh = height_level_generator_detail::triangulationOf(baseFace, location);
  int a = 0, b = 0, c = 0;
  // The index counts from 0 but kernel triangles count from 1, so index 0 reads triangle 1.
  mesh->Triangle(static_cast<int>(index) + 1).Get(a, b, c);
  const gp_Trsf& trsf = location.Transformation();
  first = mesh->Node(a).Transformed(trsf);
  second = mesh->Node(b).Transformed(trsf);
  third = mesh->Node(c).Transformed(trsf);
  return true;
}

bool PointTriangulation::getTriangleNodeIds(std::uint64_t index, std::uint64_t& first, std::uint64_t& second,
                                            std::uint64_t& third) const {
  if (index >= getTriangleCount()) return false;
  TopLoc_Location location;
  const Handle(Poly_Triangulation)& mesh = height_level_generator_detail::triangulationOf(baseFace, location);
  int a = 0, b = 0, c = 0;
  mesh->Triangle(static_cast<int>(index) + 1).Get(a, b, c);
  // A mesh made after the node map (or none made) has nodes the map does not know.
  const auto idOf = [this](int node) {
    const auto position = static_cast<std::size_t>(node);
    return position < nodeToPoint.size() ? nodeToPoint[position] : std::uint64_t{0};
  };
  first = idOf(a);
  second = idOf(b);
  third = idOf(c);
  return true;
}

// ---- HeightPointSet ----

HeightPointSet::HeightPointSet() = default;
HeightPointSet::HeightPointSet(HeightPointSet&&) noexcept = default;
HeightPointSet& HeightPointSet::operator=(HeightPointSet&&) noexcept = default;
HeightPointSet::~HeightPointSet() = default;

std::unique_ptr<WGenericShape> HeightPointSet::buildSurfaceFromHeightPoints() {
  using namespace height_level_generator_detail;
  // Node ids found later index both lists, so a length mismatch has to stop here, before heights
  // is read by those ids.
  if (points.empty() || heights.size() != points.size()) return nullptr;
  // A height or plan point that is no number gives no surface.
  const auto finite = [](double value) { return std::isfinite(value); };
  if (!std::all_of(heights.begin(), heights.end(), finite) ||
      !std::all_of(points.begin(), points.end(),
                   [](const gp_Pnt& p) { return std::isfinite(p.X()) && std::isfinite(p.Y()); }))
    return nullptr;
  const double first = heights.front();
  const bool flat = std::all_of(heights.begin(), heights.end(),
                                [first](double height) { return std::abs(height - first) <= SameHeight; });
  // The flat way needs no mesh, but it takes its extent from the boundary, so it gives null when
  // the boundary has no box. The meshed way also works from the points alone.
  if (flat && std::abs(first) < FlatLevelLimit) return buildFlatLevel();
  // An existing triangulation is used again; only the heights are read afresh on each call.
  if (triangulation == nullptr && !buildTriangulation()) return nullptr;
  TopoDS_Compound faces;
  std::size_t faceCount = 0;
  for (std::uint64_t i = 0; i < triangulation->getTriangleCount(); ++i) {
    gp_Pnt a, b, c;
    std::uint64_t ka = 0, kb = 0, kc = 0;
    if (!triangulation->getTriangleCorners(i, a, b, c) || !triangulation->getTriangleNodeIds(i, ka, kb, kc)) continue;
    // Plan position comes from the mesh corner and z from the height of its mapped point. A corner
    // at (2, 3) mapped to point 4 becomes (2, 3, heights[4]).
    if (addTriangleFace(faces, gp_Pnt(a.X(), a.Y(), heights[ka]), gp_Pnt(b.X(), b.Y(), heights[kb]),
                        gp_Pnt(c.X(), c.Y(), heights[kc])))
      ++faceCount;
  }
  if (faceCount == 0) return nullptr;
  return makeSurfaceObject(faces, faceCount < MergeLimit);
}

std::unique_ptr<WGenericShape> HeightPointSet::buildFlatLevel() {
  double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
  if (heights.empty() ||
      !height_level_generator_detail::shapeBox(getObjectShape(boundary.get()), xmin, ymin, zmin, xmax, ymax, zmax))
    return nullptr;
  // Half the box size is added on each side, making the rectangle twice as long and wide as the
  // boundary so that a clipping column passes fully through it. A box of 0 to 10 by 0 to 4 gives
  // -5 to 15 by -2 to 6.
  const double a = (xmax - xmin) * 0.5, b = (ymax - ymin) * 0.5, h = heights.front();
  const std::unique_ptr<WPolygon> polygon = StructureFactory::createPolygon(
      {{xmin - a, ymin - b, h}, {xmin - a, ymax + b, h}, {xmax + a, ymax + b, h}, {xmax + a, ymin - b, h}});
  if (polygon == nullptr) return nullptr;
  return std::unique_ptr<WGenericShape>(createWGenericShapeFromShape(polygon->getShape()));
}

std::unique_ptr<WGenericShape> HeightPointSet::buildClippedSurface() {
  using namespace height_level_generator_detail;
  // Null comes back only when this step fails. Each later failure hands back the unclipped surface
  // instead, so a caller can't tell from a non-null result that the cut took place.
  std::unique_ptr<WGenericShape> surface = buildSurfaceFromHeightPoints();
  if (surface == nullptr || boundary == nullptr) return surface;
  const TopoDS_Shape outline = getObjectShape(boundary.get());
  double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
  if (outline.IsNull() || !shapeBox(surface->getShape(), xmin, ymin, zmin, xmax, ymax, zmax)) return surface;
  // One unit of margin at both ends keeps the column's caps clear of the surface and gives the
  // column some height even when the surface is flat. A surface from z = 2 to 5 gets a column from
  // about 1 to 6.
  const std::unique_ptr<WGenericShape> column = makeColumn(outline, zmin - 1, zmax + 1);
  if (column == nullptr) return surface;

  WIntersector intersector;
  intersector.addShape(column.get(), nullptr);
  intersector.addShape(surface.get(), nullptr);
  const bool cut = intersector.intersect();
  // The pieces are ours whether or not the run succeeded.
  std::vector<std::unique_ptr<SourcedObject_Export>> pieces;
  for (std::size_t i = 0; i < intersector.getResultCount(); ++i) pieces.emplace_back(intersector.getResult(i));
  if (!cut) return surface;
  // A cut surface comes back as one connected piece holding the faces on both sides of the column
  // wall, so the faces are sorted one by one: those whose inner point lies in the column stay.
  ShapeArray inside;
  for (const std::unique_ptr<SourcedObject_Export>& piece : pieces) {
    const auto* sourced = dynamic_cast<const SourcedObject*>(piece.get());
    // Pieces that stem from the column alone are dropped. The source is compared by the surface's
    // address, so surface has to stay alive until this loop is done.
    if (sourced == nullptr || !sourced->hasSource(surface.get())) continue;
    for (const TopoDS_Shape& face : collectSubShapes(getObjectShape(piece->getObject()), TopAbs_FACE))
      if (faceInteriorLiesInside(TopoDS::Face(face), column->getShape())) inside.push_back(face);
  }
  if (inside.empty()) return surface;
  // The faces share their edges already (they come from one fuse); one face stays a face.
  TopoDS_Shape kept = inside.front();
  if (inside.size() > 1) {
    BRep_Builder topology;
    TopoDS_Shell shell;
    topology.MakeShell(shell);
    for (const TopoDS_Shape& face : inside) topology.Add(shell, face);
    kept = shell;
  }
  auto clipped = std::make_unique<WGenericShape>();
  if (!clipped->assignShape(kept) || clipped->isNull()) return surface;
  return clipped;
}

bool HeightPointSet::buildTriangulation() {
  using namespace height_level_generator_detail;
  triangulation = std::make_unique<PointTriangulation>();
  triangulation->points = points;
  // Taken by value because the z is flattened: the boundary may lie at any height, while only its
  // plan extent matters here.
  for (gp_Pnt point : getBoundaryPoints()) {
    point.SetZ(0.0);
    triangulation->boundaryPoints.push_back(point);
  }
  if (points.empty()) return false;
  // The limits start inside out, so the first point visited replaces all four.
  double xmin = std::numeric_limits<double>::max(), ymin = xmin;
  double xmax = std::numeric_limits<double>::lowest(), ymax = xmax;
  for (const std::vector<gp_Pnt>* list : {&triangulation->points, &triangulation->boundaryPoints}) {
    for (const gp_Pnt& point : *list) {
      xmin = std::min(xmin, point.X());
      ymin = std::min(ymin, point.Y());
      xmax = std::max(xmax, point.X());
      ymax = std::max(ymax, point.Y());
    }
  }
  // wx and wy are full widths applied to both sides of the centre, so the rectangle is twice the
  // extent and points on the rim of the set still fall inside it. For x from 0 to 10, cx is 5 and
  // wx is 10, giving -5 to 15.
  const double cx = (xmin + xmax) * 0.5, cy = (ymin + ymax) * 0.5, wx = xmax - xmin, wy = ymax - ymin;
  if (!triangulation->makeBaseFace(cx - wx, cy - wy, cx + wx, cy + wy)) return false;
  // The result is not needed to go on: without the imprint the plain rectangle is meshed, and its
  // nodes still map to their nearest points.
  triangulation->imprintPoints();
  if (!ensureTriangulation(triangulation->baseFace, false, MeshDeflection, MeshAngle)) return false;
  // Has to follow the meshing, since it reads the mesh nodes, and the imprint, which replaces
  // baseFace.
  triangulation->mapNodesToPoints();
  return true;
}

std::vector<gp_Pnt> HeightPointSet::getBoundaryPoints() const {
  std::vector<gp_Pnt> found;
  for (const TopoDS_Shape& vertex : collectSubShapes(getObjectShape(boundary.get()), TopAbs_VERTEX))
    found.push_back(BRep_Tool::Pnt(TopoDS::Vertex(vertex)));
  return found;
}

std::unique_ptr<WGenericShape> makeColumn(const TopoDS_Shape& boundary, double zBottom, double zTop) {
  double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
  if (!height_level_generator_detail::shapeBox(boundary, xmin, ymin, zmin, xmax, ymax, zmax)) return nullptr;
  try {
    gp_Trsf lift;
    // Moves the outline's lowest level to zBottom before it is extruded upwards. An outline at z =
    // 3 with zBottom 1 and zTop 6 moves down by about 2 and is raised by 5.
    lift.SetTranslation(gp_Vec(0, 0, zBottom - zmin));
    // The last argument asks for copied geometry, so the caller's boundary is left as it was.
    const TopoDS_Shape moved = BRepBuilderAPI_Transform(boundary, lift, Standard_True).Shape();
    BRepPrimAPI_MakePrism prism(moved, gp_Vec(0, 0, zTop - zBottom), Standard_True, Standard_True);
    if (!prism.IsDone()) return nullptr;
    return std::unique_ptr<WGenericShape>(createWGenericShapeFromShape(prism.Shape()));
  } catch (const Standard_Failure&) {
    return nullptr;
  }
}

// ---- HeightLevelGenerator ----

HeightLevelGenerator_Export::~HeightLevelGenerator_Export() = default;
HeightLevelGenerator::~HeightLevelGenerator() = default;

bool HeightLevelGenerator::setBoundary(WObject_Export* object) {
  if (object == nullptr || object->isNull()) return false;
  // Holds a clone, so the caller keeps its own object. If cloning fails, the boundary set earlier
  // stays in place.
  std::unique_ptr<WObject_Export> copy = cloneObject(object);
  if (copy == nullptr) return false;
  pointSet.boundary = std::move(copy);
  return true;
}

void HeightLevelGenerator::addPoint(double x, double y, double height) {
  // The height goes only into the parallel list; the point stays at z = 0 so that it lies in the
  // base face.
  pointSet.points.emplace_back(x, y, 0.0);
  pointSet.heights.push_back(height);
}

// Adds no point, so it serves to refill the list after clearHeights: heights must be given in the
// order the points were added, one for each.
void HeightLevelGenerator::addHeight(double height) { pointSet.heights.push_back(height); }

// Points and triangulation stay. With three points, clearing and then adding three heights yields
// another level over the same plan.
void HeightLevelGenerator::clearHeights() { pointSet.heights.clear(); }

// Ownership passes to the caller; null means no surface could be built.
WGenericShape* HeightLevelGenerator::generateSurface() { return pointSet.buildSurfaceFromHeightPoints().release(); }

WGenericShape* HeightLevelGenerator::generateClippedSurface() { return pointSet.buildClippedSurface().release(); }

}  // namespace qvx

qvx::HeightLevelGenerator_Export* CreateHeightLevelGenerator() { return new qvx::HeightLevelGenerator(); }
