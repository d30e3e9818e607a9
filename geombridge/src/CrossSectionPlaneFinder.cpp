/*
 * Finds the plane in which a cross section lies and returns the transformation that lays it onto z
 * = 0. addObject stores each shape with a weight, the squared box diagonal if the shape has a
 * plane of its own and 0 otherwise. findPlaneTransformation takes the plane of the heaviest entry
 * or, when no weight is above 0, a plane through the straight curves. The normal gives a rotation,
 * which is followed by a shift along z. Without a plane the result is the identity and false.
 */
#include "geombridge/CrossSectionPlaneFinder.h"

#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeUtils.h"

#include <BRepBndLib.hxx>
#include <BRepLib_FindSurface.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS.hxx>
#include <gp.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <limits>
#include <optional>

namespace qvx {

namespace cross_section_plane_finder_detail {

constexpr double kFindTolerance = 1e-7;
constexpr double kAngular = 1e-12;
constexpr double kOnLine = 1e-7;

std::optional<gp_Pln> planeOf(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return std::nullopt;
  BRepLib_FindSurface finder(shape, kFindTolerance, Standard_True, Standard_False);
  if (!finder.Found()) return std::nullopt;
  const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(finder.Surface());
  if (plane.IsNull()) return std::nullopt;
  // The surface is found in the shape's location frame.
  return plane->Pln().Transformed(finder.Location().Transformation());
}

// The squared diagonal of the shape's box, each extent widened by the box's gap; 0 for a void box.
double squaredDiagonal(const TopoDS_Shape& shape) {
  Bnd_Box box;
  BRepBndLib::Add(shape, box, Standard_True);
  if (box.IsVoid()) return 0.0;
  double xmin, ymin, zmin, xmax, ymax, zmax;
  box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
  const double gap = 2.0 * box.GetGap();
  const double dx = xmax - xmin + gap, dy = ymax - ymin + gap, dz = zmax - zmin + gap;
  return dx * dx + dy * dy + dz * dz;
}

struct StraightItem {
  gp_Dir direction;
  gp_Pnt first;
  gp_Pnt last;
  double weight = 0.0;
};

// The shape must not be null, because ShapeType would raise; the caller checks this. Shapes other
// than edges and wires, and curves that are not straight, give no item.
std::optional<StraightItem> straightItemOf(const TopoDS_Shape& shape) {
  StraightItem item;
  bool straight = false;
  if (shape.ShapeType() == TopAbs_EDGE)
    straight = getEdgeEndsAndStartTangent(shape, item.direction, item.first, item.last);
  else if (shape.ShapeType() == TopAbs_WIRE)
    straight = isCollinearEdgeChain(shape, item.direction, item.first, item.last);
  if (!straight) return std::nullopt;
  item.weight = squaredDiagonal(shape);
  return item;
}

// The plane through the straight curves: through the longest one and the end point farthest from it.
std::optional<gp_Pln> planeOfStraightCurves(const std::vector<TopoDS_Shape>& shapes) {
  std::optional<StraightItem> base;
  std::vector<gp_Pnt> ends;
  for (const TopoDS_Shape& shape : shapes) {
    if (shape.IsNull()) continue;
    const std::optional<StraightItem> item = straightItemOf(shape);
    if (!item) continue;
    ends.push_back(item->first);
    ends.push_back(item->last);
    if (!base || item->weight > base->weight) base = item;
  }
  if (!base) return std::nullopt;
  const gp_Vec d(base->direction);
  double farthest = -1.0;
  gp_Pnt far;
  for (const gp_Pnt& q : ends) {
    // The direction has unit length, so the length of the cross product is the distance from the
    // base line. For a base along x from the origin and q = (4, 3, 0) the product is (0, 0, -3)
    // and the squared distance 9.
    const double distance = gp_Vec(base->first, q).Crossed(d).SquareMagnitude();
    if (distance > farthest) {
      farthest = distance;
      far = q;
    }
  }
  // All ends lie on one line, so any plane containing it fits. For a line along x the cross
  // product with x would vanish and gp_Dir would raise, hence the fixed z normal; a line along y
  // gives the normal (0, 0, -1).
  if (std::sqrt(farthest) < kOnLine) {
    const gp_Dir& dir = base->direction;
    const gp_Dir normal = std::abs(dir.Y()) < kOnLine && std::abs(dir.Z()) < kOnLine
                              ? gp_Dir(0, 0, 1)
                              : gp_Dir(d.Crossed(gp_Vec(1, 0, 0)));
    return gp_Pln(base->first, normal);
  }
  const gp_Dir normal(gp_Vec(far, base->first).Crossed(gp_Vec(far, base->last)));
  return gp_Pln(far, normal);
}

// The rotation whose image coordinates are the components along the plane frame's axes.
gp_Trsf rotationIntoFrame(const gp_Dir& n) {
  gp_Trsf rotation;
  const gp_Dir z(0, 0, 1), x(1, 0, 0);
  const double angle = n.Angle(z);
  // A plane already parallel to XY keeps its x and y axes, whichever way its normal points.
  if (angle <= kAngular || M_PI - angle <= kAngular) return rotation;
  gp_Vec a, b, c(n);
  // Within 30 degrees of z the world x axis, projected into the plane, becomes the first axis;
  // otherwise the projected world z becomes the second. In either case the projected axis is well
  // away from the normal, so the projection does not vanish.
  if (std::abs(n.Dot(z)) > std::cos(M_PI / 6.0)) {
    a = (gp_Vec(x) - c * c.Dot(gp_Vec(x))).Normalized();
    b = c.Crossed(a);
    if (n.Z() < 0.0) {
      b.Reverse();
      c.Reverse();
    }
  } else {
    b = (gp_Vec(z) - c * c.Dot(gp_Vec(z))).Normalized();
    a = b.Crossed(c);
    // Flipping both a and c keeps the frame right-handed and lets opposite normals agree: (1, 0,
    // 0) and (-1, 0, 0) both give a = (0, 1, 0) and c = (1, 0, 0).
    if (a.X() + a.Y() <= 0.0) {
      a.Reverse();
      c.Reverse();
    }
  }
  rotation.SetTransformation(gp_Ax3(gp::Origin(), gp_Dir(c), gp_Dir(a)));
  return rotation;
}

}  // namespace cross_section_plane_finder_detail

CrossSectionPlaneFinder_Export::~CrossSectionPlaneFinder_Export() = default;
CrossSectionPlaneFinder::~CrossSectionPlaneFinder() = default;

void CrossSectionPlaneFinder::addObject(WObject_Export* object) {
  using namespace cross_section_plane_finder_detail;
  Entry entry{heldShape(object), 0.0};
  if (planeOf(entry.shape)) entry.weight = squaredDiagonal(entry.shape);
  entries.push_back(std::move(entry));
}

bool CrossSectionPlaneFinder::findPlaneTransformation(double& a11, double& a12, double& a13, double& tx, double& a21,
                                                      double& a22, double& a23, double& ty, double& a31, double& a32,
                                                      double& a33, double& tz) {
  using namespace cross_section_plane_finder_detail;
  std::optional<gp_Pln> plane;
  const Entry* best = nullptr;
  for (const Entry& entry : entries)
    if (best == nullptr || entry.weight > best->weight) best = &entry;
  if (best != nullptr && best->weight > 0.0) {
    plane = planeOf(best->shape);
  } else if (best != nullptr) {
    std::vector<TopoDS_Shape> shapes;
    for (const Entry& entry : entries) shapes.push_back(entry.shape);
    plane = planeOfStraightCurves(shapes);
  }
  gp_Trsf transformation;
  if (plane) {
    const gp_Trsf rotation = rotationIntoFrame(plane->Axis().Direction());
    // After the rotation the plane has one constant z, so any of its points gives the shift; a
    // plane at z = 5 is moved by -5. The product below applies the rotation first and the shift
    // second.
    const double z0 = plane->Location().Transformed(rotation).Z();
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(0, 0, -z0));
    transformation = shift * rotation;
  }
  double* cells[12] = {&a11, &a12, &a13, &tx, &a21, &a22, &a23, &ty, &a31, &a32, &a33, &tz};
  for (int row = 1; row <= 3; ++row)
    for (int column = 1; column <= 4; ++column) *cells[(row - 1) * 4 + column - 1] = transformation.Value(row, column);
  return plane.has_value();
}

}  // namespace qvx

qvx::CrossSectionPlaneFinder_Export* CreateCrossSectionPlaneFinder() { return new qvx::CrossSectionPlaneFinder(); }
