#include "geombridge/CrossSection.h"

#include "FiniteChecks.h"
#include "geombridge/ObjectCompare.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeCompare.h"
#include "geombridge/WObject.h"
#include "geombridge/WObjectContainer.h"

#include <BOPAlgo_Builder.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepLib_CheckCurveOnSurface.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

namespace qvx {

namespace cross_section_detail {

// An edge lies in the plane when it keeps closer than this to it.
constexpr double InPlaneDistance = 1e-6;

// Open CASCADE's general fuse of the two shapes; null on failure.
TopoDS_Shape fuse(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  BOPAlgo_Builder builder;
  if (!performGeneralFuse(builder, {a, b})) return TopoDS_Shape();
  return builder.Shape();
}

// Whether an object of the container has a vertex coinciding with the given one.
bool holdsCoincidentVertex(const WObjectContainer& container, const TopoDS_Vertex& vertex) {
  for (WObject_Export* object : container) {
    const auto* held = dynamic_cast<const WObject*>(object);
    if (held == nullptr || held->isNull()) continue;
    for (TopExp_Explorer explorer(held->getShape(), TopAbs_VERTEX); explorer.More(); explorer.Next())
      if (areVerticesCoincident(TopoDS::Vertex(explorer.Current()), vertex, 0.0)) return true;
  }
  return false;
}

}  // namespace cross_section_detail

CrossSection_Export::~CrossSection_Export() = default;

CrossSection::CrossSection() = default;

CrossSection::~CrossSection() {
  // The objects of an interrupted cut never reached the caller.
  if (container != nullptr) container->deleteAll();
}

bool CrossSection::setPlane(double x, double y, double z, double nx, double ny, double nz) {
  if (!AllFinite({x, y, z, nx, ny, nz})) return false;
  const gp_Pln plane(gp_Pnt(x, y, z), gp_Dir(nx, ny, nz));
  BRepBuilderAPI_MakeFace maker(plane);
  if (!maker.IsDone()) return false;
  planeFace = maker.Face();
  return true;
}

WObjectContainer_Export* CrossSection::cut(const WObject_Export* object) {
  const auto* held = dynamic_cast<const WObject*>(object);
  if (held == nullptr || held->isNull() || planeFace.IsNull()) return nullptr;
  if (container != nullptr) container->deleteAll();
  container = std::make_unique<WObjectContainer>();
  const TopoDS_Shape shape = held->getShape();
  switch (object->getShapeKind()) {
    case shape_kind::Point:
      addPointSection(shape);
      break;
    case shape_kind::Curve:
      addCurveSection(shape, false);
      break;
    case shape_kind::Wire:
      addCurveSection(shape, true);
      break;
    case shape_kind::OpenSurface:
      addSurfaceSection(shape);
      break;
    case shape_kind::ClosedSurfaceOrSolid: {
      const TopoDS_Shape common = commonShapeWithTool(shape, planeFace);
      if (!common.IsNull()) addObjectFor(common);
      break;
    }
    default:
      break;
  }
  return container.release();
}

void CrossSection::addPointSection(const TopoDS_Shape& vertex) {
  const gp_Pnt point = BRep_Tool::Pnt(TopoDS::Vertex(vertex));
  if (classifyPointInShape(planeFace, point) == TopAbs_IN) addObjectFor(vertex);
}

void CrossSection::addCurveSection(const TopoDS_Shape& curve, bool isChain) {
  if (!isChain) {
    const TopoDS_Edge& edge = TopoDS::Edge(curve);
    if (liesInPlane(edge)) {
      addObjectFor(edge);
      return;
    }
  } else {
    for (const TopoDS_Shape& edge : getOrderedEdges(curve))
      if (liesInPlane(TopoDS::Edge(edge))) addObjectFor(edge);
  }
  addCrossingPoints(curve);
}

void CrossSection::addSurfaceSection(const TopoDS_Shape& surface) {
  // Faces lying in the plane itself (not merely parallel to it) are part of the section.
  for (const TopoDS_Shape& face : collectSubShapes(surface, TopAbs_FACE))
    if (ShapeCompare::isCoplanar(TopoDS::Face(face), planeFace)) addObjectFor(face);
  // Cutting the plane by the surface embeds the crossing lines in it as internal edges.
  const TopoDS_Shape cutPlane = cutShapeByTool(planeFace, surface);
  if (cutPlane.IsNull()) return;
  for (const TopoDS_Shape& edge : getOrderedEdges(cutPlane)) {
    if (edge.Orientation() != TopAbs_INTERNAL) continue;
    addObjectFor(edge.Oriented(TopAbs_FORWARD));
  }
}

void CrossSection::addCrossingPoints(const TopoDS_Shape& curve) {
  const TopoDS_Shape fused = cross_section_detail::fuse(planeFace, curve);
  if (fused.IsNull()) return;
  for (TopExp_Explorer explorer(fused, TopAbs_VERTEX); explorer.More(); explorer.Next()) {
    if (explorer.Current().Orientation() != TopAbs_INTERNAL) continue;
    const TopoDS_Vertex& vertex = TopoDS::Vertex(explorer.Current());
    if (!cross_section_detail::holdsCoincidentVertex(*container, vertex)) addObjectFor(vertex);
  }
}

void CrossSection::addObjectFor(const TopoDS_Shape& shape) {
  std::unique_ptr<WObject_Export> object = createObjectFromShape(shape);
  if (object != nullptr && container->add(object.get())) object.release();
}

bool CrossSection::liesInPlane(const TopoDS_Edge& edge) const {
  BRepLib_CheckCurveOnSurface check(edge, planeFace);
  check.Perform(Standard_False);
  return check.IsDone() && check.MaxDistance() < cross_section_detail::InPlaneDistance;
}

}  // namespace qvx

qvx::CrossSection_Export* CreateCrossSection() { return new qvx::CrossSection(); }
