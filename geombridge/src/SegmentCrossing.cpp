#include "geombridge/SegmentCrossing.h"

#include "OcctExtensions.h"
#include "geombridge/DiscreteFuseAdapter.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Tolerances.h"

#include <BOPAlgo_Builder.hxx>
#include <BRepLib_MakeEdge.hxx>
#include <BRepLib_MakeVertex.hxx>
#include <Standard_Failure.hxx>
#include <gp_Lin.hxx>

#include <exception>

namespace qvx {

namespace segment_crossing_detail {

constexpr double ProbeDeflection = 0.1;
constexpr double ProbeAngle = 0.5;
constexpr int MaxFusedPoints = 8;
constexpr double LinearTolerance = tolerance::Linear3D;

// The segment from the point along the direction up to the height; null when the height lies at
// the point or behind it.
TopoDS_Edge segmentTo(const gp_Pnt& point, const gp_Dir& direction, double height) {
  const gp_Pnt end(point.X(), point.Y(), height);
  const gp_Lin line(point, direction);
  if (gp_Vec(point, end).Dot(gp_Vec(direction)) <= LinearTolerance) return TopoDS_Edge();
  BRepLib_MakeEdge maker(line, BRepLib_MakeVertex(point).Vertex(), BRepLib_MakeVertex(end).Vertex());
  if (!maker.IsDone()) return TopoDS_Edge();
  return maker.Edge();
}

// 1 when the target cuts the segment (the fuse gives two pieces of it), 0 when it does not, -1
// when the fuse fails. Faces on discrete surfaces are cut over their own triangles.
int fuseSegment(const TopoDS_Edge& segment, const TopoDS_Shape& target) {
  DiscreteFuseAdapter adapter;
  BOPAlgo_Builder builder;
  TopoDS_Shape fused;
  try {
    const ShapeArray prepared = adapter.prepareArguments({segment, target});
    if (!performGeneralFuse(builder, adapter.hasDiscreteFaces() ? prepared : ShapeArray{segment, target})) return -1;
    fused = adapter.restore(builder);
  } catch (const std::exception&) {
    return -1;
  } catch (const Standard_Failure&) {
    return -1;
  }
  if (fused.IsNull()) return -1;
  int pieces = 0;
  for (const TopoDS_Shape& edge : getOrderedEdges(fused)) {
    const TopTools_ListOfShape* origins = builder.Origins().Seek(edge);
    if (origins == nullptr || origins->Extent() != 1 || !origins->First().IsEqual(segment)) continue;
    if (++pieces == 2) return 1;
  }
  return 0;
}

}  // namespace segment_crossing_detail

bool segmentCrossesShape(const TopoDS_Shape& target, const TopoDS_Shape& probe, const gp_Dir& direction,
                         double height) {
  using namespace segment_crossing_detail;
  // Faces on discrete surfaces keep their own triangles throughout.
  if (!probe.IsNull()) {
    cleanTriangulationKeepingDiscreteFaces(probe);
    Inc_Mesh_7_2_IncrementalMesh mesher(probe, ProbeDeflection, true, ProbeAngle, true, false);
  }
  if (!target.IsNull()) {
    int fused = 0;
    for (const gp_Pnt& point : facePoints(probe)) {
      const TopoDS_Edge segment = segmentTo(point, direction, height);
      if (segment.IsNull()) continue;
      const int cut = fuseSegment(segment, target);
      if (cut < 0) continue;
      if (cut == 1) return true;
      if (++fused == MaxFusedPoints) break;
    }
  }
  if (!probe.IsNull()) cleanTriangulationKeepingDiscreteFaces(probe);
  return false;
}

}  // namespace qvx
