#include "geombridge/OverlapDummies.h"

#include "geombridge/Intersector.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/QvxGeometry.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/Tolerances.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomAbs_CurveType.hxx>
#include <TopoDS.hxx>

#include <utility>

namespace qvx {

namespace overlap_dummies_detail {

bool isEdge(const TopoDS_Shape& shape) { return !shape.IsNull() && shape.ShapeType() == TopAbs_EDGE; }

// What a candidate of the pair search is to the chain.
enum class CandidateKind { Line, PolyLine, Other };

struct Candidate {
  TopoDS_Shape shape;
  CandidateKind kind = CandidateKind::Other;
  Bnd_Box box;
};

}  // namespace overlap_dummies_detail

OverlappingBaseClass::~OverlappingBaseClass() = default;

bool OverlappingBaseClass::handle(const TopoDS_Shape&, const TopoDS_Shape&, std::vector<TopoDS_Vertex>&) {
  return false;
}

std::vector<TopoDS_Vertex> OverlappingBaseClass::detect(const TopoDS_Shape& first, const TopoDS_Shape& second) {
  for (OverlappingBaseClass* link = this; link != nullptr; link = link->next.get()) {
    std::vector<TopoDS_Vertex> vertices;
    if (link->handle(first, second, vertices)) return vertices;
  }
  return {};
}

OverlappingBaseClass& OverlappingBaseClass::append(std::unique_ptr<OverlappingBaseClass> link) {
  OverlappingBaseClass* last = this;
  while (last->next != nullptr) last = last->next.get();
  last->next = std::move(link);
  return *last->next;
}

bool OverlappingLineDiscreteEdgeClass::handle(const TopoDS_Shape& first, const TopoDS_Shape& second,
                                              std::vector<TopoDS_Vertex>& vertices) {
  using namespace overlap_dummies_detail;
  if (!isEdge(first) || !isEdge(second)) return false;
  const int a = getEdgeCurveType(TopoDS::Edge(first));
  const int b = getEdgeCurveType(TopoDS::Edge(second));
  TopoDS_Edge line;
  std::vector<gp_Pnt> points;
  if (a == GeomAbs_Line && b == GeomAbs_OtherCurve) {
    line = TopoDS::Edge(first);
    points = getPolylinePoints(TopoDS::Edge(second));
  } else if (a == GeomAbs_OtherCurve && b == GeomAbs_Line) {
    line = TopoDS::Edge(second);
    points = getPolylinePoints(TopoDS::Edge(first));
  } else {
    return false;
  }
  if (points.size() <= 2) return true;
  bool inRun = false;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const bool on = classifyPointInShape(line, points[i]) == TopAbs_IN;
    if (on && !inRun) {
      if (i > 0 && !segmentTouchesEdgeEnds(line, points[i - 1], points[i]))
        vertices.push_back(BRepBuilderAPI_MakeVertex(points[i]).Vertex());
      inRun = true;
    } else if (!on && inRun) {
      if (!segmentTouchesEdgeEnds(line, points[i - 1], points[i]))
        vertices.push_back(BRepBuilderAPI_MakeVertex(points[i - 1]).Vertex());
      inRun = false;
    }
  }
  return true;
}

bool OverlappingDiscreteEdgeDiscreteEdgeClass::handle(const TopoDS_Shape& first, const TopoDS_Shape& second,
                                                      std::vector<TopoDS_Vertex>& vertices) {
  using namespace overlap_dummies_detail;
  if (!isEdge(first) || !isEdge(second)) return false;
  if (getEdgeCurveType(TopoDS::Edge(first)) != GeomAbs_OtherCurve ||
      getEdgeCurveType(TopoDS::Edge(second)) != GeomAbs_OtherCurve)
    return false;
  vertices.clear();
  return true;
}

std::unique_ptr<OverlappingBaseClass> makeOverlapChain() {
  auto chain = std::make_unique<OverlappingBaseClass>();
  chain->append(std::make_unique<OverlappingLineDiscreteEdgeClass>());
  chain->append(std::make_unique<OverlappingDiscreteEdgeDiscreteEdgeClass>());
  return chain;
}

std::vector<gp_Pnt> getPolylinePoints(const TopoDS_Edge& edge) {
  if (edge.IsNull()) return {};
  double first = 0, last = 0;
  Handle(Geom_QVX_PolyLine) polyLine = Handle(Geom_QVX_PolyLine)::DownCast(BRep_Tool::Curve(edge, first, last));
  if (polyLine.IsNull()) return {};
  const NCollection_Array1<gp_Pnt>& points = polyLine->Points();
  return std::vector<gp_Pnt>(points.begin(), points.end());
}

bool segmentTouchesEdgeEnds(const TopoDS_Edge& edge, const gp_Pnt& from, const gp_Pnt& to) {
  gp_Pnt start, end;
  getEdgeEndPoints(edge, start, end);
  // Points closer than the confusion tolerance make no segment: it is the point itself.
  if (from.Distance(to) <= tolerance::Linear3D)
    return start.Distance(from) <= tolerance::Linear3D || end.Distance(from) <= tolerance::Linear3D;
  const TopoDS_Edge segment = BRepBuilderAPI_MakeEdge(from, to).Edge();
  return classifyPointInShape(segment, start) != TopAbs_OUT || classifyPointInShape(segment, end) != TopAbs_OUT;
}

void findOverlapDummies(const std::vector<TopoDS_Shape>& shapes, ShapeSetByTShape& dummies) {
  using namespace overlap_dummies_detail;
  std::vector<Candidate> candidates;
  bool discrete = false;
  for (const TopoDS_Shape& shape : shapes) {
    for (const TopoDS_Shape& edge : getOrderedEdges(shape)) {
      Candidate candidate{edge, CandidateKind::Other, {}};
      const int type = getEdgeCurveType(TopoDS::Edge(edge));
      if (type == GeomAbs_Line) candidate.kind = CandidateKind::Line;
      if (type == GeomAbs_OtherCurve) {
        candidate.kind = CandidateKind::PolyLine;
        discrete = true;
      }
      candidates.push_back(std::move(candidate));
    }
    for (const TopoDS_Shape& face : collectSubShapes(shape, TopAbs_FACE))
      if (getFaceSurfaceType(TopoDS::Face(face)) == GeomAbs_OtherSurface) discrete = true;
  }
  if (!discrete) return;
  // Only a straight edge and a poly-line give vertices; every other pair, faces included, falls
  // through the chain with none. A pair whose boxes (each enlarged by its tolerances) are apart
  // has no poly-line point on the line and gives none either.
  std::vector<const Candidate*> relevant;
  for (Candidate& candidate : candidates) {
    if (candidate.kind == CandidateKind::Other) continue;
    if (candidate.kind == CandidateKind::Line) {
      BRepBndLib::Add(candidate.shape, candidate.box, Standard_False);
    } else {
      // The chain walks every point of the poly-line, also those outside the edge's range.
      for (const gp_Pnt& point : getPolylinePoints(TopoDS::Edge(candidate.shape))) candidate.box.Add(point);
    }
    candidate.box.Enlarge(tolerance::Linear3D);
    relevant.push_back(&candidate);
  }
  const std::unique_ptr<OverlappingBaseClass> chain = makeOverlapChain();
  for (std::size_t i = 0; i < relevant.size(); ++i) {
    for (std::size_t j = i + 1; j < relevant.size(); ++j) {
      if (relevant[i]->kind == relevant[j]->kind || relevant[i]->box.IsOut(relevant[j]->box)) continue;
      for (const TopoDS_Vertex& vertex : chain->detect(relevant[i]->shape, relevant[j]->shape)) dummies.insert(vertex);
    }
  }
}

}  // namespace qvx
