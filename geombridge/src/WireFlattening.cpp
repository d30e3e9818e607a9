/*
 * Turns a wire of lines and arcs lying in the plane z = 0 into a WPolyCurve. flattenWireShape
 * tests the wire, collects its edges in travel order with their ends set to z = 0, rebuilds them
 * as a chain in which each edge starts where the last one built ended, and joins and checks the
 * result. Unsuitable wires give a null result.
 */
#include "geombridge/WireFlattening.h"

#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/Tolerances.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepLib_MakeWire.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <ShapeAnalysis_Wire.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qvx {

namespace wire_flattening_detail {

constexpr double Confusion = tolerance::Linear3D;

gp_Pnt inPlane(const gp_Pnt& point) { return gp_Pnt(point.X(), point.Y(), 0.0); }

// Vertices follow the edge's sense only for forward and reversed edges.
bool followsSense(const TopoDS_Edge& edge) {
  const TopAbs_Orientation orientation = edge.Orientation();
  return orientation == TopAbs_FORWARD || orientation == TopAbs_REVERSED;
}

// True means that at least one of the analyser's checks found a problem.
bool analysisFindsFault(const TopoDS_Wire& wire) {
  ShapeAnalysis_Wire analysis;
  analysis.Load(wire);
  return analysis.Perform();
}

}  // namespace wire_flattening_detail

// Maps 0..1 along the edge's travel to the curve's parameter. With a range of 2..6, t = 0.25 gives
// 3 on a forward edge and 5 on a reversed one. A tiny overshoot is clamped and a larger one
// raises.
gp_Pnt pointAtRelativeParameter(const BRepAdaptor_Curve& curve, double t) {
  if (t < -wire_flattening_detail::Confusion || t > 1.0 + wire_flattening_detail::Confusion)
    throw std::logic_error("Do not support parameters out of range [0..1]");
  t = std::clamp(t, 0.0, 1.0);
  if (curve.Edge().Orientation() == TopAbs_REVERSED) t = 1.0 - t;
  return curve.Value((1.0 - t) * curve.FirstParameter() + t * curve.LastParameter());
}

std::vector<WireSegment> collectWireSegments(const TopoDS_Wire& wire, double tolerance) {
  using namespace wire_flattening_detail;
  std::vector<WireSegment> segments;
  for (BRepTools_WireExplorer explorer(wire); explorer.More(); explorer.Next()) {
    const TopoDS_Edge& edge = explorer.Current();
    const bool sense = followsSense(edge);
    segments.push_back(WireSegment{BRepAdaptor_Curve(edge), inPlane(BRep_Tool::Pnt(TopExp::FirstVertex(edge, sense))),
                                   inPlane(BRep_Tool::Pnt(TopExp::LastVertex(edge, sense)))});
  }
  // Ends that meet within the tolerance become the same point, so the rebuilt loop closes exactly.
  // This also covers a single edge that is a whole circle.
  if (!segments.empty() && segments.front().start.Distance(segments.back().end) <= tolerance)
    segments.back().end = segments.front().start;
  return segments;
}

// Tries an arc through start, middle and end first. If that fails with the ends apart, a straight
// edge replaces it; if the ends coincide, the segment is taken as a full circle, unless its middle
// is there too and nothing remains to draw.
std::optional<TopoDS_Edge> makeArcEdge(const gp_Pnt& start, const WireSegment& segment) {
  using namespace wire_flattening_detail;
  const gp_Pnt middle = inPlane(pointAtRelativeParameter(segment.curve, 0.5));
  const gp_Pnt& end = segment.end;
  GC_MakeArcOfCircle arc(start, middle, end);
  if (arc.IsDone()) return BRepBuilderAPI_MakeEdge(arc.Value()).Edge();
  if (start.Distance(end) > Confusion) return ShapeUtils::tryCreateEdge(start, end);
  if (middle.Distance(start) <= Confusion) return std::nullopt;
  // Start and middle alone do not fix a circle. Points at one and two thirds do, and their order
  // keeps the direction of travel.
  const gp_Pnt oneThird = inPlane(pointAtRelativeParameter(segment.curve, 1.0 / 3.0));
  const gp_Pnt twoThirds = inPlane(pointAtRelativeParameter(segment.curve, 2.0 / 3.0));
  GC_MakeCircle circle(start, oneThird, twoThirds);
  if (!circle.IsDone()) return std::nullopt;
  BRepBuilderAPI_MakeEdge edge(circle.Value());
  if (!edge.IsDone()) return std::nullopt;
  return edge.Edge();
}

std::vector<TopoDS_Edge> buildLineArcEdges(const std::vector<WireSegment>& segments) {
  using namespace wire_flattening_detail;
  std::vector<TopoDS_Edge> edges;
  if (segments.empty()) return edges;
  gp_Pnt current = segments.front().start;
  for (const WireSegment& segment : segments) {
    std::optional<TopoDS_Edge> edge;
    switch (segment.curve.GetType()) {
      case GeomAbs_Line: edge = ShapeUtils::tryCreateEdge(current, segment.end); break;
      case GeomAbs_Circle: edge = makeArcEdge(current, segment); break;
      default: throw std::logic_error("unexpected curve type");
    }
    // A segment that yields no edge is dropped without moving the current point, so the next edge
    // starts from the last end built and leaves no gap.
    if (!edge) continue;
    current = BRep_Tool::Pnt(TopExp::LastVertex(*edge, followsSense(*edge)));
    edges.push_back(*edge);
  }
  return edges;
}

// Returns the wire as it is when the analysis finds nothing, otherwise tries one repair and
// analyses the result again.
std::optional<TopoDS_Wire> validateWire(const TopoDS_Wire& wire) {
  using namespace wire_flattening_detail;
  if (!analysisFindsFault(wire)) return wire;
  const TopoDS_Wire healed = TopoDS::Wire(makeSolidFromShells(wire));
  if (analysisFindsFault(healed)) return std::nullopt;
  return healed;
}

std::unique_ptr<WPolyCurve> flattenWireShape(const TopoDS_Shape& shape, double tolerance) {
  if (shape.IsNull()) return nullptr;
  const TopoDS_Wire& wire = TopoDS::Wire(shape);
  if (!consistsOfLinesAndArcs(wire)) return nullptr;
  Bnd_Box box;
  // The two flags leave out triangulation and shape tolerance, so the Z limits tested below are
  // those of the geometry without padding.
  BRepBndLib::AddOptimal(wire, box, false, false);
  if (box.IsVoid()) return nullptr;
  const double zMin = box.CornerMin().Z();
  const double zMax = box.CornerMax().Z();
  // Both limits must be near zero: a flat wire at z = 5 is rejected too.
  if (std::abs(zMin) > tolerance || std::abs(zMax) > tolerance) return nullptr;
  const std::vector<TopoDS_Edge> edges = buildLineArcEdges(collectWireSegments(wire, tolerance));
  if (edges.empty()) return nullptr;
  BRepLib_MakeWire made;
  for (const TopoDS_Edge& edge : edges) made.Add(edge);
  if (!made.IsDone()) return nullptr;
  const std::optional<TopoDS_Wire> valid = validateWire(made.Wire());
  if (!valid) return nullptr;
  return createWPolyCurveFromShape(*valid, true);
}

}  // namespace qvx
