/*
 * Builds a curve through the positions of the point objects in a container: a straight line for
 * two points, an interpolated B-spline for more. buildPolyCurve wraps the result of buildCurve,
 * and both hand a new object to the caller, or null when no curve can be made.
 */
#include "geombridge/NurbsCurveBuilder.h"

#include "geombridge/Curves.h"
#include "geombridge/ModellingSupport.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WObject.h"
#include "geombridge/WObjectContainer.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <Standard_TypeMismatch.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <memory>
#include <optional>

namespace qvx {

namespace nurbs_curve_builder_detail {

// The position of a point object: the point of the vertex it holds; none for an empty object. An
// object holding something else raises "TopoDS::Vertex".
std::optional<gp_Pnt> pointOf(const WObject_Export* object) {
  const auto* held = dynamic_cast<const WObject*>(object);
  // A null object also ends here. buildCurve reads the points outside its try block, so this
  // exception reaches the caller instead of turning into a null result.
  if (held == nullptr) throw Standard_TypeMismatch("TopoDS::Vertex");
  const TopoDS_Vertex vertex = held->getVertex();
  if (vertex.IsNull()) return std::nullopt;
  return BRep_Tool::Pnt(vertex);
}

// A NaN coordinate fails its comparison and so counts as undefined too.
bool isDefined(const gp_Pnt& point) {
  return std::abs(point.X()) < UndefinedMagnitude && std::abs(point.Y()) < UndefinedMagnitude &&
         std::abs(point.Z()) < UndefinedMagnitude;
}

}  // namespace nurbs_curve_builder_detail

NurbsCurveBuilder_Export::~NurbsCurveBuilder_Export() = default;
NurbsCurveBuilder::~NurbsCurveBuilder() = default;

WPolyCurve* NurbsCurveBuilder::buildPolyCurve(WObjectContainer_Export* points, bool closed, bool periodic) {
  // The intermediate curve is deleted on return; only the poly curve passes to the caller.
  const std::unique_ptr<WBaseCurve> curve(buildCurve(points, closed, periodic));
  if (curve == nullptr) return nullptr;
  return createWPolyCurveFromShapes({curve.get()}).release();
}

WBaseCurve* NurbsCurveBuilder::buildCurve(WObjectContainer_Export* points, bool closed, bool periodic) {
  using namespace nurbs_curve_builder_detail;
  if (points == nullptr || points->size() <= 1) return nullptr;
  const std::uint64_t count = points->size();
  // Two points always mean a line, whatever closed and periodic say.
  if (count == 2) {
    const std::optional<gp_Pnt> first = pointOf(points->get(0));
    const std::optional<gp_Pnt> second = pointOf(points->get(1));
    if (!first || !second) return nullptr;
    return createWLineFromPoints(first->X(), first->Y(), first->Z(), second->X(), second->Y(), second->Z());
  }
  // A closed curve that is not periodic is closed by repeating the first point: 4 points fill 5
  // places. A closed periodic one keeps its 4 points and leaves the closing to the interpolation.
  // Without closed, periodic has no effect.
  const bool repeatFirst = closed && !periodic;
  const int length = static_cast<int>(count) + (repeatFirst ? 1 : 0);
  Handle(TColgp_HArray1OfPnt) array = new TColgp_HArray1OfPnt(1, length);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::optional<gp_Pnt> point = pointOf(points->get(i));
    // A point without a usable position gives no curve.
    if (!point || !isDefined(*point)) return nullptr;
    array->SetValue(static_cast<int>(i) + 1, *point);
  }
  // If the list already ends at its first point, this puts two equal points side by side, the
  // interpolation refuses them and the result is null.
  if (repeatFirst) array->SetValue(length, array->Value(1));
  TopoDS_Edge edge;
  try {
    GeomAPI_Interpolate interpolation(array, closed && periodic, tolerance::Linear3D);
    interpolation.Perform();
    if (!interpolation.IsDone()) return nullptr;
    // Edge() raises when the edge could not be made, and the handler below turns that into null as
    // well.
    edge = BRepBuilderAPI_MakeEdge(interpolation.Curve()).Edge();
  } catch (const Standard_Failure&) {
    // The interpolation refuses points that coincide.
    return nullptr;
  }
  if (edge.IsNull()) return nullptr;
  return createWGenericCurveFromShape(edge);
}

}  // namespace qvx

// The caller owns the new builder.
qvx::NurbsCurveBuilder_Export* CreateNurbsCurveBuilder() { return new qvx::NurbsCurveBuilder(); }
