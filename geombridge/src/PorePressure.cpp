/*
 * Answers at which height a water level surface meets the vertical through (x, y), for two
 * independent surfaces. The two setters have makeLevelCalculator choose a method from the object's
 * face normals: a constant height, a single underlying surface, or a search over all faces. The
 * getters then pass the point to the stored calculator's levelAt. Where discrete and other faces
 * both lie on the vertical, the general calculator takes the lower level; where no level is found,
 * the answer is 0.
 */
#include "geombridge/PorePressure.h"

#include "LowestCrossingFinder.h"
#include "geombridge/DiscreteFaceQueries.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/ObjectQuery.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WBaseShape.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_IntCS.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Line.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qvx {

namespace pore_pressure_detail {

// Below this in x and y a flat surface's normal counts as vertical, so the surface as horizontal.
constexpr double HorizontalTolerance = tolerance::Linear3D;
// Below this the vertical line runs parallel to a plane and never meets it.
constexpr double ParallelTolerance = tolerance::Angular;
constexpr double IntersectorTolerance = 1e-9;
// Stands for "no level here", so a caller cannot tell it from a surface that really lies at height
// 0.
constexpr double NoLevel = 0.0;

// Vertical lines run along this, so the line parameter grows with height and the smallest
// parameter means the lowest point.
const gp_Dir Up(0.0, 0.0, 1.0);

// The underlying surface of the shape's first face; null without faces.
Handle(Geom_Surface) firstFaceSurface(const TopoDS_Shape& shape) {
  const ShapeArray faces = collectSubShapes(shape, TopAbs_FACE);
  if (faces.empty()) return Handle(Geom_Surface)();
  return BRep_Tool::Surface(TopoDS::Face(faces.front()));
}

// The height of a horizontal flat object: the centre of mass of a surface object, else the height
// of its first face's plane.
double horizontalHeight(WObject_Export* object, const TopoDS_Shape& shape) {
  // A centre of mass that cannot be computed falls through to the plane; on a horizontal plane any
  // point, its location included, has the height sought.
  if (const auto* surface = dynamic_cast<const WBaseShape*>(object)) {
    double x = 0, y = 0, z = 0;
    if (surface->getCentreOfMass(x, y, z)) return z;
  }
  const Handle(Geom_Surface) surface = firstFaceSurface(shape);
  if (surface.IsNull()) return NoLevel;
  const GeomAdaptor_Surface adaptor(surface);
  return adaptor.GetType() == GeomAbs_Plane ? adaptor.Plane().Location().Z() : NoLevel;
}

}  // namespace pore_pressure_detail

LevelCalculator::~LevelCalculator() = default;

HorizontalCalculator::~HorizontalCalculator() = default;

double HorizontalCalculator::levelAt(double, double, double) const { return height; }

SingleFlatSurfaceCalculator::SingleFlatSurfaceCalculator(const Handle(Geom_Surface)& flatSurface)
    : surface(flatSurface) {
  if (surface.IsNull()) return;
  const GeomAdaptor_Surface adaptor(surface);
  // A plane is kept for the closed formula in levelAt; other surface types are intersected with a
  // line on each query.
  if (adaptor.GetType() == GeomAbs_Plane) {
    isPlane = true;
    plane = adaptor.Plane();
  }
}

SingleFlatSurfaceCalculator::~SingleFlatSurfaceCalculator() = default;

double SingleFlatSurfaceCalculator::levelAt(double x, double y, double z) const {
  using namespace pore_pressure_detail;
  if (surface.IsNull()) return NoLevel;
  if (isPlane) {
    // The plane n·(p − o) = 0 meets the vertical through (x, y) where
    // z = o.z − (n.x (x − o.x) + n.y (y − o.y)) / n.z.
    const gp_Dir& normal = plane.Axis().Direction();
    if (std::abs(normal.Z()) < ParallelTolerance) return NoLevel;
    const gp_Pnt& origin = plane.Location();
    // With origin (0, 0, 10) and normal (0.6, 0, 0.8), x = 4 gives 10 − 0.6 · 4 / 0.8 = 7. The
    // face's outline plays no part, so the level goes on beyond its edges.
    return origin.Z() - (normal.X() * (x - origin.X()) + normal.Y() * (y - origin.Y())) / normal.Z();
  }
  const Handle(Geom_Line) line = new Geom_Line(gp_Pnt(x, y, z), Up);
  GeomAPI_IntCS intersection(line, surface);
  if (!intersection.IsDone() || intersection.NbPoints() < 1) return NoLevel;
  return intersection.Point(1).Z();
}

// Splits the shape in two: discrete faces go to a triangle tree, the rest to the finder and the
// intersector. A member left null marks a missing half, and the query methods test for that.
GeneralSurfaceCalculator::GeneralSurfaceCalculator(const TopoDS_Shape& shape) {
  TopoDS_Shape others = shape;
  if (hasDiscreteFaces(shape)) {
    const DiscreteFaceSplit split = splitDiscreteFaces(shape);
    discreteFaces = std::make_unique<TriangleTree>(split.discrete);
    others = makeFaceCompound(split.others);
    if (others.IsNull()) return;
  }
  finder = std::make_unique<LowestCrossingFinder>(others);
  intersector = std::make_unique<IntCurvesFace_ShapeIntersector>();
  intersector->Load(others, pore_pressure_detail::IntersectorTolerance);
}

GeneralSurfaceCalculator::~GeneralSurfaceCalculator() = default;

double GeneralSurfaceCalculator::levelAt(double x, double y, double z) const {
  if (!std::isfinite(x) || !std::isfinite(y)) return pore_pressure_detail::NoLevel;
  const std::optional<double> discrete = discreteLevelAt(x, y);
  const std::optional<double> other = otherLevelAt(x, y, z);
  if (discrete.has_value() && other.has_value()) return std::min(*discrete, *other);
  if (discrete.has_value()) return *discrete;
  return other.value_or(pore_pressure_detail::NoLevel);
}

std::optional<double> GeneralSurfaceCalculator::discreteLevelAt(double x, double y) const {
  if (discreteFaces == nullptr) return std::nullopt;
  constexpr double largest = std::numeric_limits<double>::max();
  // The line starts at z = 0, but the range reaches as far below it as above, so faces at negative
  // heights are found too.
  const std::optional<DiscreteFaceHit> hit =
      discreteFaces->firstHit(gp_Lin(gp_Pnt(x, y, 0.0), pore_pressure_detail::Up), -largest, largest);
  if (!hit.has_value()) return std::nullopt;
  return hit->point.Z();
}

std::optional<double> GeneralSurfaceCalculator::otherLevelAt(double x, double y, double z) const {
  if (finder == nullptr) return std::nullopt;
  double height = 0.0;
  // A certain answer of the finder is final; the kernel's intersector, which needs the lock, is
  // the fallback for Uncertain only.
  switch (finder->lowestCrossing(x, y, height)) {
    case LowestCrossingFinder::Outcome::Crossing: return height;
    case LowestCrossingFinder::Outcome::NoCrossing: return std::nullopt;
    case LowestCrossingFinder::Outcome::Uncertain: break;
  }
  constexpr double largest = std::numeric_limits<double>::max();
  // The height of the query point plays no part; the line only needs a finite origin.
  const gp_Pnt origin(x, y, std::isfinite(z) ? z : 0.0);
  // The intersector holds the results of its last search, so the search and the reading of its
  // point must stay under the same lock; otherwise another thread's query could replace them in
  // between.
  const std::lock_guard<std::mutex> lock(mutex);
  // The nearest search keeps the crossing of smallest line parameter: the lowest one.
  intersector->PerformNearest(gp_Lin(origin, pore_pressure_detail::Up), -largest, largest);
  if (!intersector->IsDone() || intersector->NbPnt() < 1) return std::nullopt;
  return intersector->Pnt(1).Z();
}

// Finds the level without the finder, even where the finder would be certain: the intersector's
// height is combined with that of the discrete faces.
double GeneralSurfaceCalculator::intersectorLevelAt(double x, double y, double z) const {
  constexpr double largest = std::numeric_limits<double>::max();
  if (!std::isfinite(x) || !std::isfinite(y)) return pore_pressure_detail::NoLevel;
  std::optional<double> level = discreteLevelAt(x, y);
  if (intersector != nullptr) {
    const gp_Pnt origin(x, y, std::isfinite(z) ? z : 0.0);
    const std::lock_guard<std::mutex> lock(mutex);
    intersector->PerformNearest(gp_Lin(origin, pore_pressure_detail::Up), -largest, largest);
    // value_or(largest) lets the intersector's height win the minimum when no discrete face was
    // hit.
    if (intersector->IsDone() && intersector->NbPnt() >= 1)
      level = std::min(level.value_or(largest), intersector->Pnt(1).Z());
  }
  return level.value_or(pore_pressure_detail::NoLevel);
}

std::unique_ptr<LevelCalculator> makeLevelCalculator(WObject_Export* object) {
  using namespace pore_pressure_detail;
  const auto* held = dynamic_cast<const WObject*>(object);
  if (held == nullptr || held->isNull()) return nullptr;
  const TopoDS_Shape shape = held->getShape();
  double nx = 0, ny = 0, nz = 0;
  if (!getCommonFaceNormal(object, nx, ny, nz)) {
    // Faces without a common normal need the general search. It works on a copy, so later edits of
    // the object's geometry do not reach the calculator.
    BRepBuilderAPI_Copy copy(shape);
    return std::make_unique<GeneralSurfaceCalculator>(copy.Shape());
  }
  // The sign of nz is not looked at, so a face pointing down, with normal (0, 0, −1), is
  // horizontal too.
  if (std::abs(nx) < HorizontalTolerance && std::abs(ny) < HorizontalTolerance)
    return std::make_unique<HorizontalCalculator>(horizontalHeight(object, shape));
  return std::make_unique<SingleFlatSurfaceCalculator>(firstFaceSurface(shape));
}

PorePressureCalculator_Export::~PorePressureCalculator_Export() = default;

PorePressureCalculator::~PorePressureCalculator() {
  second.reset();
  first.reset();
}

bool PorePressureCalculator::setFirstWaterLevel(WObject_Export* object) {
  // Built before first is touched, so a refused object leaves the previous level in force.
  std::unique_ptr<LevelCalculator> calculator = makeLevelCalculator(object);
  if (calculator == nullptr) return false;
  first = std::move(calculator);
  return true;
}

bool PorePressureCalculator::setSecondWaterLevel(WObject_Export* object) {
  std::unique_ptr<LevelCalculator> calculator = makeLevelCalculator(object);
  if (calculator == nullptr) return false;
  second = std::move(calculator);
  return true;
}

double PorePressureCalculator::getFirstWaterLevel(double x, double y, double z) {
  return first != nullptr ? first->levelAt(x, y, z) : pore_pressure_detail::NoLevel;
}

double PorePressureCalculator::getSecondWaterLevel(double x, double y, double z) {
  return second != nullptr ? second->levelAt(x, y, z) : pore_pressure_detail::NoLevel;
}

}  // namespace qvx

qvx::PorePressureCalculator_Export* CreatePorePressureCalculator() { return new qvx::PorePressureCalculator(); }
