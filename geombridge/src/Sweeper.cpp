/*
 * Sweeps point, wire and face profiles along one shared path and keeps the resulting section and
 * swept objects per profile. WSweeper turns each added object into a SweeperProfile; sweep()
 * checks the path, cuts it into segments and asks each profile for a builder, which runs validate,
 * build, prepare and collectResults in that order. The builders read the same path object, so its
 * points must be normalised and its segments made before the first builder is created. A failing
 * step returns false and normally leaves a code in the builder's status; sweep() passes that code
 * on and frees the objects made so far.
 */
#include "geombridge/Sweeper.h"

#include "geombridge/Curves.h"
#include "geombridge/Decomposer.h"
#include "geombridge/FaceMerging.h"
#include "geombridge/ObjectCompare.h"
#include "geombridge/ObjectQuery.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Points.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/SoilLayerGenerator.h"
#include "geombridge/WBaseShape.h"
#include "geombridge/WObject.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include <cmath>

namespace qvx {

namespace sweeper_detail {

// In radians; it is compared with angles between directions, so only directions that agree almost
// to rounding count as parallel.
constexpr double sweepAngularTolerance = 1e-12;
constexpr double sweepPi = 3.141592653589793;
constexpr double sweepHalfPi = 1.5707963267948966;
// Profile edges must be strictly longer than this; see sweepLongEnough.
constexpr double sweepMinimumProfileEdge = 1e-5;
constexpr double sweepOnPathStart = 1e-7;

// gp_Dir::Angle gives a value from 0 to pi, so parallel directions sit at the lower end and
// opposite ones at the upper end. Both ends are tested because the sense of a direction or normal
// does not matter here.
bool sweepParallelOrOpposite(const gp_Dir& a, const gp_Dir& b) {
  const double angle = a.Angle(b);
  return angle <= sweepAngularTolerance || angle >= sweepPi - sweepAngularTolerance;
}

// A wire of one straight edge between the two vertices; null when it cannot be made.
TopoDS_Wire sweepEdgeWire(const TopoDS_Vertex& from, const TopoDS_Vertex& to) {
  // MakeEdge is not done when the two vertices lie at the same place, so a null wire also covers a
  // zero-length edge.
  BRepBuilderAPI_MakeEdge edge(from, to);
  if (!edge.IsDone()) return TopoDS_Wire();
  BRepBuilderAPI_MakeWire wire(edge.Edge());
  return wire.IsDone() ? wire.Wire() : TopoDS_Wire();
}

gp_Pnt sweepVertexPoint(const TopoDS_Vertex& vertex) { return BRep_Tool::Pnt(vertex); }

}  // namespace sweeper_detail

using namespace sweeper_detail;

// ---- sections of a built pipe ---------------------------------------------------------------

TopoDS_Shape pipeSectionAt(BRepOffsetAPI_MakePipeShell& pipe, SweeperPath& path, const TopoDS_Shape& profile,
                           double distance) {
  // The two ends come straight from the built pipe. For a distance in between, a second pipe is
  // swept from the path start up to that distance, and its last shape is the section there. With a
  // length of 10 and a distance of 4, the path from 0 to 4 is swept and the section at 4 is
  // returned. A null shape means the section could not be made.
  const double length = path.pathLength();
  if (std::abs(distance) < SweepDistanceTolerance) return pipe.FirstShape();
  if (std::abs(distance - length) < SweepDistanceTolerance) return pipe.LastShape();
  const TopoDS_Wire spine = path.subPath(0.0, distance);
  if (spine.IsNull()) return TopoDS_Shape();
  BRepOffsetAPI_MakePipeShell part(spine);
  // The two false flags switch off contact and correction: the profile is swept from where it
  // lies, neither moved onto the spine nor turned square to it.
  part.Add(profile, false, false);
  if (!part.IsReady()) return TopoDS_Shape();
  try {
    part.Build();
  } catch (const Standard_Failure&) {
    return TopoDS_Shape();
  }
  return part.IsDone() ? part.LastShape() : TopoDS_Shape();
}

// ---- builders -------------------------------------------------------------------------------

SweeperBuilder::SweeperBuilder(SweeperPathPtr sweepPath, const TopoDS_Shape& profileShape)
    : path(std::move(sweepPath)), profile(profileShape) {}
SweeperBuilder::~SweeperBuilder() = default;

// Runs before build(). The direction test comes first, so a straight profile along a straight path
// gets the more specific code even if its plane is parallel too.
bool SweeperBuilder::validate() {
  if (isParallelToPath()) {
    status = sweeper_status::ProfileParallelToPath;
    return false;
  }
  if (isPlaneParallelToPath()) {
    status = sweeper_status::PlaneParallelToPath;
    return false;
  }
  return true;
}

// Defaults for builders that have nothing to reject, prepare or collect; derived builders override
// the ones they need.
bool SweeperBuilder::isParallelToPath() { return false; }
bool SweeperBuilder::isPlaneParallelToPath() { return false; }
bool SweeperBuilder::prepare() { return true; }
bool SweeperBuilder::collectResults(SweepResult&) { return true; }

// The whole path is swept first in either case, because that pass collects the sections. With two
// or more path points its shape is then dropped and sweepSegments() produces the swept shapes;
// otherwise the whole sweep is the single swept shape.
bool SweeperBuilder::build() {
  status = sweeper_status::Running;
  TopoDS_Shape whole;
  if (!sweepAlongPath(path->pathWire(), profile, true, whole)) return false;
  if (path->pathPoints.size() >= 2) return sweepSegments();
  addSweptShape(whole);
  return true;
}

// Expects status to be Running on entry, since the last line uses it to decide the outcome. The
// spine may be the whole path or one segment; withSections is true only for the whole path, as the
// sections are measured along its full length.
bool SweeperBuilder::sweepAlongPath(const TopoDS_Wire& spine, const TopoDS_Shape& sweptProfile, bool withSections,
                                    TopoDS_Shape& result) {
  BRepOffsetAPI_MakePipeShell pipe(spine);
  pipe.Add(sweptProfile, false, false);
  if (!pipe.IsReady()) {
    status = sweeper_status::SectionMissesGuide;
    return false;
  }
  try {
    pipe.Build();
  } catch (const Standard_Failure&) {
    status = sweeper_status::PipeFailed;
    return false;
  }
  // Build() can fail without raising, so the pipe's own error is mapped to a status here. Errors
  // other than the two named ones become PipeFailed.
  if (!pipe.IsDone()) {
    const BRepBuilderAPI_PipeError error = pipe.GetStatus();
    status = error == BRepBuilderAPI_PlaneNotIntersectGuide ? sweeper_status::SectionMissesGuide
             : error == BRepBuilderAPI_ImpossibleContact    ? sweeper_status::ImpossibleContact
                                                            : sweeper_status::PipeFailed;
    return false;
  }
  result = pipe.Shape();
  if (result.IsNull()) {
    status = sweeper_status::NoShapeOrBuilder;
    return false;
  }
  if (withSections) collectSections(pipe, sweptProfile);
  // collectSections() returns nothing and reports a missing section through status alone, so this
  // comparison is what turns that into a failure.
  return status == sweeper_status::Running;
}

// Adds sections in path order: the start, the inner path points, then the end. Path points on or
// beyond either end are skipped, because both ends are added explicitly. With a length of 10 and
// points 0, 4 and 10, the sections are taken at 0, 4 and 10, each once. sweepSegments() relies on
// this order.
void SweeperBuilder::collectSections(BRepOffsetAPI_MakePipeShell& pipe, const TopoDS_Shape& sweptProfile) {
  const auto add = [&](double distance) {
    const TopoDS_Shape section = pipeSectionAt(pipe, *path, sweptProfile, distance);
    if (section.IsNull()) {
      status = sweeper_status::NoShapeOrBuilder;
      return;
    }
    // The cast accepts only a wire. That holds because the profile classes give their builders
    // wires, for faces the outer boundary and for points off the path start a connecting edge.
    addSection(TopoDS::Wire(section));
  };
  add(0.0);
  const double length = path->pathLength();
  for (double point : path->pathPoints) {
    if (std::abs(point) < SweepDistanceTolerance || point < 0.0 || std::abs(point - length) < SweepDistanceTolerance ||
        point > length)
      continue;
    add(point);
  }
  add(length);
}

// Needs the sections from the whole sweep: segment i starts from section(i) instead of the
// original profile. Sections are not collected again, which would add duplicates and shift the
// indexes.
bool SweeperBuilder::sweepSegments() {
  for (std::size_t i = 0; i < path->segments.size(); ++i) {
    TopoDS_Shape part;
    if (!sweepAlongPath(path->segments[i], section(i), false, part)) return false;
    addSweptShape(part);
  }
  return true;
}

// For a straight path the plane is parallel when its normal is at a right angle to the path
// direction. For a planar path the two planes are compared through their normals. Example: a
// profile in the XY plane has normal Z, so a straight path along X gives an angle of pi/2 and is
// rejected. A profile that is not planar passes.
bool SweeperBuilder::profilePlaneParallelToPath() {
  if (!isPlanarShape(profile)) return false;
  const gp_Dir normal = getPlaneNormal(profile);
  const TopoDS_Wire wire = path->pathWire();
  gp_Dir direction;
  gp_Pnt first, last;
  if (isCollinearEdgeChain(wire, direction, first, last) &&
      std::abs(sweepHalfPi - normal.Angle(direction)) <= sweepAngularTolerance)
    return true;
  return isPlanarShape(wire) && sweepParallelOrOpposite(normal, getPlaneNormal(wire));
}

bool SweeperBuilderPoint::collectResults(SweepResult& record) {
  // Set up front so that each early return reports ResultsFailed; the last lines put Running back.
  // Objects already released into record stay there on failure, and sweep() frees them.
  status = sweeper_status::ResultsFailed;
  if (!results.collectPointVertices(*path) || !results.collectTrajectories(*path)) return false;
  for (const TopoDS_Vertex& vertex : results.pointVertices) {
    const gp_Pnt point = sweepVertexPoint(vertex);
    auto object = createWAPointFromXYZ(point.X(), point.Y(), point.Z());
    if (!object) return false;
    record.sectionObjects.push_back(object.release());
  }
  for (const TopoDS_Wire& trajectory : results.trajectories) {
    auto object = createWPolyCurveFromShape(trajectory, true);
    if (!object) return false;
    record.sweptObjects.push_back(object.release());
  }
  status = sweeper_status::Running;
  return true;
}

// The base class gets an empty shape, since a point lying on the path start has no profile wire to
// sweep.
SweeperBuilderPathPoint::SweeperBuilderPathPoint(SweeperPathPtr sweepPath)
    : SweeperBuilder(std::move(sweepPath), TopoDS_Shape()) {}

bool SweeperBuilderPathPoint::collectResults(SweepResult& record) {
  // This builder's build sets no status; a failure here must not read as success.
  status = sweeper_status::ResultsFailed;
  // The swept objects are the path segments themselves and the section objects are the points
  // between them. One start point is added before the loop and one end point per segment, so two
  // segments give three points and two curves.
  const gp_Pnt start = sweepVertexPoint(getFirstVertex(path->pathWire()));
  auto first = createWAPointFromXYZ(start.X(), start.Y(), start.Z());
  if (!first) return false;
  record.sectionObjects.push_back(first.release());
  for (const TopoDS_Wire& segment : path->segments) {
    auto curve = createWPolyCurveFromShape(segment, true);
    if (!curve) return false;
    record.sweptObjects.push_back(curve.release());
    const gp_Pnt end = sweepVertexPoint(getLastVertex(segment));
    auto point = createWAPointFromXYZ(end.X(), end.Y(), end.Z());
    if (!point) return false;
    record.sectionObjects.push_back(point.release());
  }
  status = sweeper_status::Running;
  return true;
}

// Only a straight profile against a straight path can match. The points first and last are
// required by the calls but not used, so both calls may overwrite them.
bool SweeperBuilderWire::isParallelToPath() {
  gp_Dir profileDirection, pathDirection;
  gp_Pnt first, last;
  return isCollinearEdgeChain(profile, profileDirection, first, last) &&
         isCollinearEdgeChain(path->pathWire(), pathDirection, first, last) &&
         sweepParallelOrOpposite(profileDirection, pathDirection);
}

bool SweeperBuilderWire::isPlaneParallelToPath() { return profilePlaneParallelToPath(); }

namespace sweeper_detail {

// A template because the builders that share it have different result types. Sections are
// collected before swept objects; if either fails, the record may be partly filled and the caller
// frees it.
template <class Results>
bool sweepCollectWireResults(Results& results, SweeperPath& path, SweepResult& record, int& status) {
  if (results.collectSectionObjects(path, record) && results.collectSweptObjects(path, record)) return true;
  status = sweeper_status::ResultsFailed;
  return false;
}

}  // namespace sweeper_detail

bool SweeperBuilderWire::collectResults(SweepResult& record) {
  return sweepCollectWireResults(results, *path, record, status);
}

SweeperBuilderWireExtraEdge::SweeperBuilderWireExtraEdge(SweeperPathPtr sweepPath, const TopoDS_Shape& profileShape,
                                                         const TopoDS_Wire& extra)
    : SweeperBuilderWithResults(std::move(sweepPath), profileShape), extraWire(extra) {}

// Sweeps the extra edge on its own with a temporary builder and removes what it produced from the
// results of the combined wire. It must run after build(), when there are results to trim, and
// before collectResults(). Faces are removed only when the section edges were removed.
bool SweeperBuilderWireExtraEdge::prepare() {
  SweeperBuilderWireNoResults extraBuilder(path, extraWire);
  if (!extraBuilder.validate() || !extraBuilder.build() || !extraBuilder.prepare()) {
    status = extraBuilder.getStatus();
    return false;
  }
  if (results.removeExtraSectionEdges(extraBuilder.getResults())) results.removeExtraFaces(extraBuilder.getResults());
  return true;
}

bool SweeperBuilderWireExtraEdge::collectResults(SweepResult& record) {
  return sweepCollectWireResults(results, *path, record, status);
}

bool SweeperBuilderFace::isPlaneParallelToPath() { return profilePlaneParallelToPath(); }

bool SweeperBuilderFace::collectResults(SweepResult& record) {
  return sweepCollectWireResults(results, *path, record, status);
}

// Each hole is swept along the same path by its own builder, and a hole that fails fails the whole
// profile with its code. The hole results are passed by address, so holeBuilders must stay
// unchanged until collectResults() is done.
bool SweeperBuilderFaceWithHoles::prepare() {
  for (const auto& hole : holeBuilders) {
    if (!hole->validate() || !hole->build() || !hole->prepare()) {
      status = hole->getStatus();
      return false;
    }
    results.addHoleResults(&hole->getResults());
  }
  return true;
}

// ---- profiles --------------------------------------------------------------------------------

SweeperProfile::SweeperProfile(const TopoDS_Shape& profileShape) : shape(profileShape) {}
SweeperProfile::~SweeperProfile() = default;

// The base shape stays null; the point is kept in vertex, and createBuilder() works from that.
SweeperProfilePoint::SweeperProfilePoint(const TopoDS_Vertex& point) : SweeperProfile(TopoDS_Shape()), vertex(point) {}

// A point exactly on the path start (tolerance 0.0) needs no pipe and gets the path-point builder.
// Elsewhere the profile becomes a straight edge from the path start to the point, which gives the
// pipe a wire to sweep.
std::unique_ptr<SweeperBuilder> SweeperProfilePoint::createBuilder(const SweeperPathPtr& path) {
  const TopoDS_Vertex start = getFirstVertex(path->pathWire());
  if (start.IsNull()) return nullptr;
  if (areVerticesCoincident(start, vertex, 0.0)) return std::make_unique<SweeperBuilderPathPoint>(path);
  const TopoDS_Wire wire = sweepEdgeWire(start, vertex);
  if (wire.IsNull()) return nullptr;
  return std::make_unique<SweeperBuilderPoint>(path, wire);
}

// A straight wire away from the path start is joined to it by an extra edge, and the builder later
// removes what that edge adds. Wires that are not straight, or that pass within 1e-7 of the start,
// are swept unchanged.
std::unique_ptr<SweeperBuilder> SweeperProfileWire::createBuilder(const SweeperPathPtr& path) {
  const TopoDS_Vertex start = getFirstVertex(path->pathWire());
  if (isStraightWire(shape) && !start.IsNull() &&
      distanceToShapeFromPoint(shape, sweepVertexPoint(start)) > sweepOnPathStart) {
    const TopoDS_Wire extra = sweepEdgeWire(start, getFirstVertex(shape));
    if (extra.IsNull()) return nullptr;
    BRepBuilderAPI_MakeWire combined;
    // The extra edge ends on the first vertex of the shape, so adding it first lets the second Add
    // connect there.
    combined.Add(extra);
    combined.Add(TopoDS::Wire(shape));
    if (!combined.IsDone()) return nullptr;
    return std::make_unique<SweeperBuilderWireExtraEdge>(path, combined.Wire(), extra);
  }
  return std::make_unique<SweeperBuilderWire>(path, shape);
}

std::unique_ptr<SweeperBuilder> SweeperProfileFace::createBuilder(const SweeperPathPtr& path) {
  return std::make_unique<SweeperBuilderFace>(path, shape);
}

// Hole builders are made directly from the hole shapes, not through the holes' own
// createBuilder(), so a hole never gets an extra edge.
std::unique_ptr<SweeperBuilder> SweeperProfileFaceWithHoles::createBuilder(const SweeperPathPtr& path) {
  auto builder = std::make_unique<SweeperBuilderFaceWithHoles>(path, shape);
  for (const auto& hole : holes)
    builder->holeBuilders.push_back(std::make_unique<SweeperBuilderWireNoResults>(path, hole->shape));
  return builder;
}

// True when each edge is a line on the same curve as the first edge, so one line split into
// several edges still counts as straight. An edge without a 3D curve makes it false; a shape
// without edges gives true.
bool isStraightWire(const TopoDS_Shape& shape) {
  const ShapeArray edges = getOrderedEdges(shape);
  for (const TopoDS_Shape& edge : edges) {
    double first = 0.0, last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(edge), first, last);
    if (curve.IsNull() || GeomAdaptor_Curve(curve).GetType() != GeomAbs_Line) return false;
    if (!haveSameCurve(TopoDS::Edge(edges.front()), TopoDS::Edge(edge))) return false;
  }
  return true;
}

namespace sweeper_detail {

bool sweepLongEnough(const WObject_Export* object) { return shortestEdgeLength(object) > sweepMinimumProfileEdge; }

// The profile of a planar open surface of one face: its outer boundary, with one reversed wire per
// closed hole; null when the surface is not planar, has more faces, or has a boundary or hole edge
// too short to sweep.
std::unique_ptr<SweeperProfile> sweepFaceProfile(const WObject* object) {
  const auto* surface = dynamic_cast<const WBaseShape*>(object);
  // The helpers below take a non-const pointer, hence the cast. The normal itself is not used; the
  // call only checks that the face has one common normal.
  auto* held = const_cast<WObject*>(object);
  double nx = 0, ny = 0, nz = 0;
  if (surface == nullptr || surface->getShapeKind() != shape_kind::OpenSurface || surface->getFaceCount() != 1 ||
      !getCommonFaceNormal(held, nx, ny, nz))
    return nullptr;
  Decomposer decomposer;
  const std::unique_ptr<WPolyCurve> outer(decomposer.getOuterBoundary(held));
  if (outer == nullptr || !sweepLongEnough(outer.get())) return nullptr;
  const std::vector<TopoDS_Wire> holeWires = collectFaceWires(held);
  // The face profiles carry the outer boundary wire, not a face, which is the form the pipe
  // builder takes.
  if (holeWires.empty()) return std::make_unique<SweeperProfileFace>(outer->getWire());
  auto profile = std::make_unique<SweeperProfileFaceWithHoles>(outer->getWire());
  for (const TopoDS_Wire& hole : holeWires) {
    const std::unique_ptr<WPolyCurve> reversed = createWPolyCurveFromShape(hole.Reversed(), true);
    if (reversed == nullptr || !sweepLongEnough(reversed.get())) return nullptr;
    profile->holes.push_back(std::make_unique<SweeperProfileWire>(reversed->getWire()));
  }
  return profile;
}

}  // namespace sweeper_detail

// Returns null for a null object, an unsupported type or an edge that is too short. Types 2, 3 and
// 5 are single curves and are first wrapped in a poly curve to obtain a wire; type 6 already has
// one.
std::unique_ptr<SweeperProfile> makeProfile(const WObject_Export* object) {
  const auto* held = dynamic_cast<const WObject*>(object);
  if (!held || held->isNull()) return nullptr;
  switch (held->getObjectType()) {
    case 1: return std::make_unique<SweeperProfilePoint>(held->getVertex());
    case 2:
    case 3:
    case 5: {
      const auto* curve = dynamic_cast<const WBaseCurve*>(held);
      if (!curve) return nullptr;
      const std::unique_ptr<WPolyCurve> chain = createWPolyCurveFromShapes({curve});
      if (!chain || !sweepLongEnough(chain.get())) return nullptr;
      return std::make_unique<SweeperProfileWire>(chain->getWire());
    }
    case 6:
      if (!sweepLongEnough(held)) return nullptr;
      return std::make_unique<SweeperProfileWire>(held->getWire());
    case 15:
    case 16:
    case 17: return sweepFaceProfile(held);
    default: return nullptr;
  }
}

// ---- sweeper ---------------------------------------------------------------------------------

WSweeper_Export::~WSweeper_Export() = default;

WSweeper::WSweeper() : path(std::make_shared<SweeperPath>()) {}
WSweeper::~WSweeper() = default;

// A rejected object is not stored, so profile indexes in the results count only the accepted ones.
// The NoProfile status lasts until sweep() resets it.
bool WSweeper::addProfile(WObject_Export* profile) {
  std::unique_ptr<SweeperProfile> made = makeProfile(profile);
  if (!made) {
    status = sweeper_status::NoProfile;
    return false;
  }
  profiles.push_back(std::move(made));
  return true;
}

// An unusable path leaves the previous one in place and only sets the status.
void WSweeper::setPath(WPolyCurve* newPath) {
  if (!newPath || newPath->isNull()) {
    status = sweeper_status::NoPath;
    return;
  }
  path->setPath(newPath);
}

// Distances are taken as given; sweep() normalises them and checks their spacing.
std::size_t WSweeper::addPathPoint(double distance) {
  path->pathPoints.push_back(distance);
  return path->pathPoints.size() - 1;
}

// Frees the objects of profiles already finished, so a failed sweep leaves no partial results. It
// returns false so that callers can return its value directly.
bool WSweeper::fail(int code) {
  status = code;
  for (SweepResult& result : results) result.freeObjects();
  results.clear();
  return false;
}

bool WSweeper::sweep() {
  status = sweeper_status::Running;
  if (path->pathWire().IsNull()) return fail(sweeper_status::NoPath);
  if (profiles.empty()) return fail(sweeper_status::NoProfile);
  for (const auto& profile : profiles)
    if (path->profileSharesEdgeWithPath(profile->shape)) return fail(sweeper_status::ProfileOnPathEdge);
  path->normalisePathPoints();
  // Compares neighbours only, which is enough once the points are in ascending order. A descending
  // pair gives a negative gap and fails as well.
  for (std::size_t i = 1; i < path->pathPoints.size(); ++i)
    if (path->pathPoints[i] - path->pathPoints[i - 1] < SweepDistanceTolerance)
      return fail(sweeper_status::PathPointsTooClose);
  if (!path->isTangentContinuous()) return fail(sweeper_status::PathNotTangentContinuous);
  if (!path->splitIntoSegments()) return fail(sweeper_status::SplitFailed);
  for (const auto& profile : profiles) {
    const std::unique_ptr<SweeperBuilder> builder = profile->createBuilder(path);
    if (!builder) return fail(sweeper_status::NoShapeOrBuilder);
    SweepResult record;
    // The short-circuit keeps the steps in their required order and stops at the first failure.
    if (builder->validate() && builder->build() && builder->prepare() && builder->collectResults(record)) {
      results.push_back(std::move(record));
      continue;
    }
    // This record is not in results yet, so fail() would not free its objects.
    record.freeObjects();
    // A step may return false without setting a code. Running or NotRun would hide the failure, so
    // ResultsFailed is reported instead.
    return fail(builder->getStatus() == sweeper_status::Running || builder->getStatus() == sweeper_status::NotRun
                    ? sweeper_status::ResultsFailed
                    : builder->getStatus());
  }
  status = sweeper_status::Succeeded;
  return true;
}

int WSweeper::getStatus() { return status; }
bool WSweeper::isSuccessful() { return status == sweeper_status::Succeeded; }

// Only objects of type 17 are reversed; points, curves and other types stay as they are. The type
// test is what makes the static_cast valid.
bool WSweeper::reverseResultSurfaces() {
  if (!isSuccessful()) return false;
  for (SweepResult& result : results)
    for (auto* list : {&result.sectionObjects, &result.sweptObjects})
      for (WObject* object : *list)
        if (object->getObjectType() == 17) static_cast<WGenericShape*>(object)->reverse();
  return true;
}

// Null before a successful sweep or when either index is out of range. The index counts within one
// profile's swept objects.
WObject_Export* WSweeper::getSweptObject(std::size_t profile, std::size_t index) {
  if (!isSuccessful() || profile >= results.size() || index >= results[profile].sweptObjects.size()) return nullptr;
  return results[profile].sweptObjects[index];
}

WObject_Export* WSweeper::getSectionObject(std::size_t profile, std::size_t index) {
  if (!isSuccessful() || profile >= results.size() || index >= results[profile].sectionObjects.size()) return nullptr;
  return results[profile].sectionObjects[index];
}

std::size_t WSweeper::getPathPointCount() { return isSuccessful() ? path->pathPoints.size() : 0; }
std::size_t WSweeper::getProfileCount() { return isSuccessful() ? profiles.size() : 0; }

}  // namespace qvx

// The object is created with new, and the caller receives the raw pointer.
qvx::WSweeper_Export* CreateWSweeper() { return new qvx::WSweeper(); }
