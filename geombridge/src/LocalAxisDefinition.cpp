/*
 * Computes a local frame (two axes and a normal) at a surface parameter of a face, and saves,
 * restores, compares and describes the rule that gives it. The base class takes the first axis
 * from the surface's u derivative; the derived classes take it from a fixed reference direction, a
 * stored axis or the nearest tangent of a path. The face and its surface adaptor are shared
 * through the base, so setFace must have supplied a face with a surface before a frame can be
 * computed. Normals follow the face orientation and are flipped once more for a face of a volume.
 * Text input goes through readAxisDefinition, which picks the class by the stored type and lets it
 * read the rest.
 */
#include "geombridge/LocalAxisDefinition.h"

#include "geombridge/ShapeClassification.h"
#include "geombridge/TextForm.h"
#include "geombridge/TextKeys.h"
#include "geombridge/Tolerances.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Tool.hxx>
#include <Extrema_POnCurv.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <limits>
#include <memory>

namespace qvx {

namespace axis_definition_detail {

constexpr double Undefined = NoValue;
// The smallest normal double, which is also the length at or below which gp_Dir refuses a vector.
// Cross products above it can be normalised without raising.
constexpr double SmallestNormal = std::numeric_limits<double>::min();
constexpr double Pi = 3.14159265358979323846;

// Called before a frame is computed, so that a false return leaves Undefined in the outputs and
// not stale values.
void setUndefined(std::initializer_list<double*> values) {
  for (double* value : values) *value = Undefined;
}

// NaN also counts as undefined, because its comparison with the limit is false.
bool parameterDefined(double u, double v) {
  return std::abs(u) < UndefinedMagnitude && std::abs(v) < UndefinedMagnitude;
}

void put(const gp_Dir& d, double& x, double& y, double& z) {
  x = d.X();
  y = d.Y();
  z = d.Z();
}

// The arguments are the rows of a 3x4 matrix, with the translation in the fourth column. SetValues
// raises if the 3x3 part has a zero determinant.
gp_Trsf makeTrsf(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                 double a31, double a32, double a33, double a34) {
  gp_Trsf trsf;
  trsf.SetValues(a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34);
  return trsf;
}

std::string volumeLine(bool partOfVolume) {
  return std::string(captions::PartOfVolume) + captions::Separator + (partOfVolume ? "1" : "0") + "\n";
}

}  // namespace axis_definition_detail

// Derives two axes from the normal alone, so equal normals give equal axes. The results are
// perpendicular to the normal and to each other, and axis1, axis2, normal are right-handed. Normal
// (0,0,1) uses reference Y and gives X and Y; normal (1,0,0) uses reference Z and gives Y and Z.
void defaultAxesOfNormal(const gp_Dir& normal, gp_Dir& axis1, gp_Dir& axis2) {
  // The reference must not be parallel to the normal, or Crossed raises. Z is used unless the
  // normal is within 1/64 of the Z axis in both X and Y, where Y takes over. The switch is abrupt:
  // normals on either side of the limit can get very different axes.
  const gp_Dir reference = (std::abs(normal.X()) < 0.015625 && std::abs(normal.Y()) < 0.015625) ? gp_Dir(0.0, 1.0, 0.0)
                                                                                                : gp_Dir(0.0, 0.0, 1.0);
  axis1 = reference.Crossed(normal);
  axis2 = normal.Crossed(axis1);
}

// ---- LocalAxisDefinition ----

LocalAxisDefinition::LocalAxisDefinition() = default;

LocalAxisDefinition::LocalAxisDefinition(const TopoDS_Face& topoFace, bool volume)
    : LocalAxisDefinition(topoFace, volume, axis_type::Local) {}

LocalAxisDefinition::LocalAxisDefinition(const TopoDS_Face& topoFace, bool volume, int type)
    : partOfVolume(volume), axisType(type) {
  // The call is qualified because virtual dispatch does not reach a derived class during base
  // construction.
  if (!topoFace.IsNull()) LocalAxisDefinition::setFace(topoFace);
}

LocalAxisDefinition::~LocalAxisDefinition() = default;

// Compares the rule, not the place: the face takes no part. Derived classes call this first and
// then compare their own direction or path.
bool LocalAxisDefinition::isSame(const LocalAxisDefinition& other) const {
  return axisType == other.axisType && partOfVolume == other.partOfVolume;
}

LocalAxisDefinition* LocalAxisDefinition::clone() const { return new LocalAxisDefinition(face, partOfVolume); }

void LocalAxisDefinition::write(StringWriter& writer) const {
  // The type is written here but not taken back by read: readAxisDefinition consumes it first to
  // choose the class.
  writer.writeInt(keys::LocalAxisType, axisType);
  writer.writeInt(keys::PartOfVolume, partOfVolume ? 1 : 0);
}

std::string LocalAxisDefinition::describe() const {
  return std::string(captions::DefaultAxisDefinition) + "\n" + axis_definition_detail::volumeLine(partOfVolume);
}

void LocalAxisDefinition::setFace(const TopoDS_Face& newFace) {
  face = newFace;
  // The adaptor is cleared first, so a null face or a face without a surface leaves it empty. The
  // frame methods test for that emptiness and return false.
  surface = GeomAdaptor_Surface();
  if (face.IsNull()) return;
  // This overload returns the surface with the face's location applied, so points and derivatives
  // come out in the face's placed position. The face's orientation is not part of the surface and
  // is handled in computeNormal.
  Handle(Geom_Surface) geometry = BRep_Tool::Surface(face);
  if (!geometry.IsNull()) surface.Load(geometry);
}

void LocalAxisDefinition::setPartOfVolume(bool value) { partOfVolume = value; }

// The base rule holds no direction of its own, so there is nothing to move; classes with a stored
// axis or path override this.
void LocalAxisDefinition::transform(double, double, double, double, double, double, double, double, double, double,
                                    double, double) {}

bool LocalAxisDefinition::isPartOfVolume() const { return partOfVolume; }

// The surface normal is reversed once for a REVERSED face and once for a face of a volume. With
// both, the two flips cancel: a surface normal of (0,0,1) stays (0,0,1), while either one alone
// gives (0,0,-1).
bool LocalAxisDefinition::computeNormal(double u, double v, gp_Dir& normal, double tolerance) const {
  if (face.IsNull() || surface.Surface().IsNull() || !axis_definition_detail::parameterDefined(u, v)) return false;
  gp_Dir du, dv;
  if (!getSurfaceFrameAt(surface, u, v, normal, du, dv, tolerance)) return false;
  if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
  if (partOfVolume) normal.Reverse();
  return true;
}

bool LocalAxisDefinition::getNormal(double u, double v, double& nx, double& ny, double& nz, double tolerance) const {
  axis_definition_detail::setUndefined({&nx, &ny, &nz});
  gp_Dir normal;
  if (!computeNormal(u, v, normal, tolerance)) return false;
  axis_definition_detail::put(normal, nx, ny, nz);
  return true;
}

bool LocalAxisDefinition::getLocalAxes(double u, double v, double& x1, double& y1, double& z1, double& x2, double& y2,
                                       double& z2, double& nx, double& ny, double& nz) {
  axis_definition_detail::setUndefined({&x1, &y1, &z1, &x2, &y2, &z2, &nx, &ny, &nz});
  if (face.IsNull() || surface.Surface().IsNull() || !axis_definition_detail::parameterDefined(u, v)) return false;
  gp_Pnt point;
  gp_Vec d1u, d1v;
  surface.D1(u, v, point, d1u, d1v);
  const gp_Vec n = d1u.Crossed(d1v);
  gp_Dir normal, first;
  // The cross product vanishes where the derivatives are zero or parallel, as at the pole of a
  // sphere. Normalising it would raise there, so getSurfaceFrameAt supplies the directions
  // instead.
  if (n.Magnitude() > axis_definition_detail::SmallestNormal) {
    normal = gp_Dir(n);
    first = gp_Dir(d1u);
  } else {
    gp_Dir du, dv;
    if (!getSurfaceFrameAt(surface, u, v, normal, du, dv, tolerance::Angular)) return false;
    first = du;
  }
  if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
  if (partOfVolume) normal.Reverse();
  // Computed after the flips so that first, second and normal stay right-handed. With derivatives
  // along X and Y, the frame is X, Y, Z; one flip makes the normal -Z and the second axis -Y,
  // while the first stays X.
  const gp_Dir second = normal.Crossed(first);
  axis_definition_detail::put(first, x1, y1, z1);
  axis_definition_detail::put(second, x2, y2, z2);
  axis_definition_detail::put(normal, nx, ny, nz);
  return true;
}

bool LocalAxisDefinition::read(StringReader& reader) {
  int value = 0;
  const bool ok = reader.readInt(keys::PartOfVolume, value);
  // A failed read leaves the flag false, not at its earlier value.
  partOfVolume = ok && value != 0;
  return ok;
}

// ---- PlaneAxisDefinition ----

PlaneAxisDefinition::PlaneAxisDefinition() { axisType = axis_type::Plane; }

PlaneAxisDefinition::PlaneAxisDefinition(const TopoDS_Face& topoFace, bool volume)
    : LocalAxisDefinition(topoFace, volume, axis_type::Plane) {}

PlaneAxisDefinition::~PlaneAxisDefinition() = default;

LocalAxisDefinition* PlaneAxisDefinition::clone() const { return new PlaneAxisDefinition(face, partOfVolume); }

std::string PlaneAxisDefinition::describe() const {
  return std::string(captions::PlaneAxisDefinition) + "\n" + axis_definition_detail::volumeLine(partOfVolume);
}

void PlaneAxisDefinition::setFace(const TopoDS_Face& newFace) {
  LocalAxisDefinition::setFace(newFace);
  // The cached frame belongs to the old face and must be computed again.
  cacheValid = false;
}

void PlaneAxisDefinition::setPartOfVolume(bool value) {
  partOfVolume = value;
  // The flag decides the sign of the normal, and the axes are derived from the normal, so a cached
  // frame is stale after a change.
  cacheValid = false;
}

bool PlaneAxisDefinition::getLocalAxes(double u, double v, double& x1, double& y1, double& z1, double& x2, double& y2,
                                       double& z2, double& nx, double& ny, double& nz) {
  // A plane has one normal everywhere, so the first successful call fixes the frame for later
  // ones. From then on u and v are not looked at, and even undefined parameters succeed. A failed
  // computation leaves the cache invalid, and the next call tries again.
  if (!cacheValid) {
    axis_definition_detail::setUndefined({&x1, &y1, &z1, &x2, &y2, &z2, &nx, &ny, &nz});
    gp_Dir normal;
    if (!computeNormal(u, v, normal, tolerance::Angular)) return false;
    gp_Dir axis1, axis2;
    defaultAxesOfNormal(normal, axis1, axis2);
    axis_definition_detail::put(normal, cachedNormal[0], cachedNormal[1], cachedNormal[2]);
    axis_definition_detail::put(axis1, cachedAxis1[0], cachedAxis1[1], cachedAxis1[2]);
    axis_definition_detail::put(axis2, cachedAxis2[0], cachedAxis2[1], cachedAxis2[2]);
    cacheValid = true;
  }
  x1 = cachedAxis1[0];
  y1 = cachedAxis1[1];
  z1 = cachedAxis1[2];
  x2 = cachedAxis2[0];
  y2 = cachedAxis2[1];
  z2 = cachedAxis2[2];
  nx = cachedNormal[0];
  ny = cachedNormal[1];
  nz = cachedNormal[2];
  return true;
}

// ---- CylinderAxisDefinition ----

CylinderAxisDefinition::CylinderAxisDefinition() { axisType = axis_type::Cylinder; }

CylinderAxisDefinition::CylinderAxisDefinition(const TopoDS_Face& topoFace, bool volume, const gp_Dir& direction)
    : LocalAxisDefinition(topoFace, volume, axis_type::Cylinder) {
  setAxis(direction);
}

// Sets both forms of the axis together: axis is used for computing, writtenAxis for output.
// Changing one alone would make the saved text disagree with the frames.
void CylinderAxisDefinition::setAxis(const gp_Dir& direction) {
  axis = direction;
  writtenAxis = direction.XYZ();
}

CylinderAxisDefinition::~CylinderAxisDefinition() = default;

bool CylinderAxisDefinition::isSame(const LocalAxisDefinition& other) const {
  if (!LocalAxisDefinition::isSame(other)) return false;
  const auto* cylinder = dynamic_cast<const CylinderAxisDefinition*>(&other);
  // The direction's sign matters: opposite axes are at angle pi and count as different.
  return cylinder != nullptr && axis.Angle(cylinder->axis) < tolerance::Angular;
}

LocalAxisDefinition* CylinderAxisDefinition::clone() const {
  auto* copy = new CylinderAxisDefinition(face, partOfVolume, axis);
  // The constructor filled writtenAxis from the normalised axis; copying it keeps the clone's
  // saved text identical to the original's.
  copy->writtenAxis = writtenAxis;
  return copy;
}

void CylinderAxisDefinition::write(StringWriter& writer) const {
  LocalAxisDefinition::write(writer);
  writer.writePoint(keys::Axis1, writtenAxis.X(), writtenAxis.Y(), writtenAxis.Z());
}

std::string CylinderAxisDefinition::describe() const {
  return std::string(captions::CylinderAxisDefinition) + "\n" + axis_definition_detail::volumeLine(partOfVolume) +
         captions::AxisDirection + captions::Separator + "(" + formatRealShort(axis.X()) + ", " +
         formatRealShort(axis.Y()) + ", " + formatRealShort(axis.Z()) + ")\n";
}

void CylinderAxisDefinition::transform(double a11, double a12, double a13, double a14, double a21, double a22,
                                       double a23, double a24, double a31, double a32, double a33, double a34) {
  // Only the linear part affects a direction, so a translation leaves the axis unchanged. The
  // result is a unit vector again, whatever the scale.
  setAxis(
      axis.Transformed(axis_definition_detail::makeTrsf(a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34)));
}

bool CylinderAxisDefinition::getLocalAxes(double u, double v, double& x1, double& y1, double& z1, double& x2,
                                          double& y2, double& z2, double& nx, double& ny, double& nz) {
  axis_definition_detail::setUndefined({&x1, &y1, &z1, &x2, &y2, &z2, &nx, &ny, &nz});
  gp_Dir normal;
  if (!computeNormal(u, v, normal, tolerance::Angular)) return false;
  // Crossing comes before the outputs are filled, so if it raises they still hold Undefined. For
  // axis Z and normal X the second axis is -Y, which keeps axis, second and normal right-handed.
  const gp_Dir second = normal.Crossed(axis);  // raises when the axis is parallel to the normal
  axis_definition_detail::put(axis, x1, y1, z1);
  axis_definition_detail::put(second, x2, y2, z2);
  axis_definition_detail::put(normal, nx, ny, nz);
  return true;
}

bool CylinderAxisDefinition::read(StringReader& reader) {
  if (!LocalAxisDefinition::read(reader) || reader.hasFailed()) return false;
  double x = 0, y = 0, z = 0;
  if (!reader.readPoint(keys::Axis1, x, y, z)) return false;
  axis.SetCoord(x, y, z);  // raises "gp_Dir::SetCoord() - input vector has zero norm"
  writtenAxis.SetCoord(x, y, z);
  // Coordinates that already have unit length are kept as read, so writing them again does not
  // pick up rounding from normalisation. Others are replaced by the unit axis: (0,0,2) is written
  // back as (0,0,1).
  if (std::abs(writtenAxis.Modulus() - 1.0) > 1e-15) writtenAxis = axis.XYZ();
  return true;
}

// ---- SweepAxisDefinition ----

SweepAxisDefinition::SweepAxisDefinition() { axisType = axis_type::Sweep; }

SweepAxisDefinition::SweepAxisDefinition(const TopoDS_Face& topoFace, bool volume, const TopoDS_Shape& sweepPath)
    : LocalAxisDefinition(topoFace, volume, axis_type::Sweep) {
  // A null path is accepted, but getLocalAxes then returns false because there is no tangent to
  // find.
  if (sweepPath.IsNull()) return;
  path = TopoDS::Wire(copyShapeWithTriangulation(sweepPath));  // raises "TopoDS::Wire" for other shapes
}

SweepAxisDefinition::~SweepAxisDefinition() = default;

bool SweepAxisDefinition::isSame(const LocalAxisDefinition& other) const {
  if (!LocalAxisDefinition::isSame(other)) return false;
  const auto* sweep = dynamic_cast<const SweepAxisDefinition*>(&other);
  // Compares the identity of the underlying shape, not its geometry: separately built paths with
  // equal curves are different, and two null paths are the same.
  return sweep != nullptr && path.TShape() == sweep->path.TShape();
}

LocalAxisDefinition* SweepAxisDefinition::clone() const { return new SweepAxisDefinition(face, partOfVolume, path); }

void SweepAxisDefinition::write(StringWriter& writer) const {
  LocalAxisDefinition::write(writer);
  writer.writeShape(keys::Path, path);
}

std::string SweepAxisDefinition::describe() const {
  return std::string(captions::SweepAxisDefinition) + "\n" + axis_definition_detail::volumeLine(partOfVolume);
}

void SweepAxisDefinition::transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23,
                                    double a24, double a31, double a32, double a33, double a34) {
  if (path.IsNull()) return;
  const gp_Trsf trsf = axis_definition_detail::makeTrsf(a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34);
  BRepBuilderAPI_Transform transformer(path, trsf, Standard_False);
  path = TopoDS::Wire(transformer.Shape());
}

// Finds the path's direction nearest to the point in two passes: first the projections onto the
// edges, then, only if none succeeded, the edge ends. The tangent follows the curve's own
// parameter direction, without regard to the edge's orientation. Returns false for a null path or
// one without edges.
bool SweepAxisDefinition::nearestPathTangent(const gp_Pnt& point, gp_Dir& tangent) const {
  if (path.IsNull()) return false;
  TopExp_Explorer explorer(path, TopAbs_EDGE);
  if (!explorer.More()) return false;
  double best = RealLast();
  bool found = false;
  gp_Vec derivative;
  for (; explorer.More(); explorer.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(explorer.Current());
    Extrema_POnCurv foot;
    if (!projectPointOnEdge(point, edge, foot)) continue;
    const double distance = point.Distance(foot.Value());
    // The strict comparison keeps the earlier edge when two are equally near, as at a shared
    // vertex, so the result depends on the order of the edges.
    if (distance < best) {
      best = distance;
      double first = 0, last = 0;
      Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
      GeomAdaptor_Curve adaptor(curve, first, last);
      gp_Pnt p;
      adaptor.D1(foot.Parameter(), p, derivative);
      found = true;
    }
  }
  if (!found) {
    for (explorer.Init(path, TopAbs_EDGE); explorer.More(); explorer.Next()) {
      double first = 0, last = 0;
      Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(explorer.Current()), first, last);
      GeomAdaptor_Curve adaptor(curve, first, last);
      // best is still RealLast here, so the first end measured is accepted. For a segment from
      // (0,0,0) to (10,0,0) and the point (12,5,0), the distances are 13 and about 5.39, and the
      // tangent at the far end is taken.
      for (double parameter : {first, last}) {
        gp_Pnt p;
        gp_Vec d;
        adaptor.D1(parameter, p, d);
        const double distance = point.Distance(p);
        if (distance < best) {
          best = distance;
          derivative = d;
          found = true;
        }
      }
    }
  }
  if (!found) return false;
  tangent.SetXYZ(derivative.XYZ());  // raises "gp_Dir::SetX() - input vector has zero norm"
  return true;
}

bool SweepAxisDefinition::getLocalAxes(double u, double v, double& x1, double& y1, double& z1, double& x2, double& y2,
                                       double& z2, double& nx, double& ny, double& nz) {
  axis_definition_detail::setUndefined({&x1, &y1, &z1, &x2, &y2, &z2, &nx, &ny, &nz});
  // The parameters must be checked before surface.Value; the same check in computeNormal comes too
  // late for it.
  if (face.IsNull() || surface.Surface().IsNull() || !axis_definition_detail::parameterDefined(u, v)) return false;
  const gp_Pnt point = surface.Value(u, v);
  gp_Dir tangent;
  if (!nearestPathTangent(point, tangent)) return false;
  gp_Dir normal;
  if (!computeNormal(u, v, normal, tolerance::Angular)) return false;
  const double angle = normal.Angle(tangent);
  gp_Dir first, second;
  // A tangent along the normal, in either sense, gives no usable cross product, so the axes come
  // from the normal alone.
  if (angle <= tolerance::Angular || angle >= axis_definition_detail::Pi - tolerance::Angular) {
    defaultAxesOfNormal(normal, first, second);
  } else {
    // The tangent is used as it is, not projected onto the surface. The second axis is
    // perpendicular to both others, but the first is perpendicular to the normal only where the
    // path runs along the surface.
    first = tangent;
    second = normal.Crossed(tangent);
  }
  axis_definition_detail::put(first, x1, y1, z1);
  axis_definition_detail::put(second, x2, y2, z2);
  axis_definition_detail::put(normal, nx, ny, nz);
  return true;
}

bool SweepAxisDefinition::read(StringReader& reader) {
  const bool base = LocalAxisDefinition::read(reader);
  TopoDS_Shape shape;
  // The path is read even if the base part failed, and the old path is kept when no shape could be
  // read. Success needs both parts.
  const bool shapeRead = reader.readShape(keys::Path, shape);
  if (shapeRead) path = shape;
  return base && shapeRead;
}

// Returns null if the type is absent or not one of the four handled; otherwise the caller owns the
// returned object.
LocalAxisDefinition* readAxisDefinition(StringReader& reader) {
  int type = -1;
  if (!reader.readInt(keys::LocalAxisType, type)) return nullptr;
  // Holding the object here frees it if read raises, as the cylinder's does for a zero axis.
  std::unique_ptr<LocalAxisDefinition> definition;
  switch (type) {
    case axis_type::Local: definition = std::make_unique<LocalAxisDefinition>(); break;
    case axis_type::Plane: definition = std::make_unique<PlaneAxisDefinition>(); break;
    case axis_type::Cylinder: definition = std::make_unique<CylinderAxisDefinition>(); break;
    case axis_type::Sweep: definition = std::make_unique<SweepAxisDefinition>(); break;
    default: return nullptr;
  }
  definition->read(reader);
  return definition.release();
}

}  // namespace qvx
