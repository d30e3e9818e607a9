#include "OcctExtensions.h"

#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/ObjectServices.h"

#include <BRepMesh_ConeRangeSplitter.hxx>
#include <BRepMesh_Context.hxx>
#include <BRepMesh_DelaunayBaseMeshAlgo.hxx>
#include <BRepMesh_DelaunayNodeInsertionMeshAlgo.hxx>
#include <BRepMesh_FaceDiscret.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepMesh_MeshAlgoFactory.hxx>
#include <BRepMesh_ModelPreProcessor.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <IMeshData_Curve.hxx>
#include <IMeshData_Edge.hxx>
#include <IMeshData_Face.hxx>
#include <IMeshData_Model.hxx>
#include <IMeshData_PCurve.hxx>
#include <IMeshData_Wire.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <IMeshData_Status.hxx>
#include <IMeshTools_Parameters.hxx>
#include <TopoDS.hxx>
#include <gp_Cone.hxx>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace occt_extensions_detail {

// Open CASCADE places the inner nodes of a cone in rows as far apart as its columns are wide at
// the widest circle, and splits the cone's seam the same way: a slender cone (base radius 1e-5,
// height 1) asks for millions of nodes and takes minutes and gigabytes to mesh. A slender cone
// gets as many rows as columns instead (at most MaxStepsPerDirection of each): a cone is ruled,
// so its rows only shape the triangles and add nothing to the accuracy.
constexpr int MaxStepsPerDirection = 256;
// A cone whose rows would outnumber its columns this many times counts as slender. Other cones
// are meshed as Open CASCADE meshes them.
constexpr double SlenderRatio = 4.0;

// The angle between neighbouring nodes on a circle of the given radius.
double angularStep(double radius, const IMeshData::IFaceHandle& face, const IMeshTools_Parameters& parameters) {
  const double step =
      GCPnts_TangentialDeflection::ArcAngularStep(radius, face->GetDeflection(), parameters.Angle, parameters.MinSize);
  return step > 0.0 && std::isfinite(step) ? step : std::max(parameters.Angle, 0.1);
}

// How many steps of the given size fit in the span, within the bound.
int stepsIn(double span, double step) {
  const double steps = span / step;
  return steps >= 1.0 ? static_cast<int>(std::min(steps, static_cast<double>(MaxStepsPerDirection))) : 0;
}

// The inner nodes of an even grid over the range, with the given counts of inner columns and rows.
Handle(IMeshData::ListOfPnt2d) gridNodes(const std::pair<double, double>& rangeU,
                                         const std::pair<double, double>& rangeV, int columns, int rows) {
  Handle(IMeshData::ListOfPnt2d) nodes = new IMeshData::ListOfPnt2d(new NCollection_IncAllocator());
  const double du = (rangeU.second - rangeU.first) / (columns + 1);
  const double dv = (rangeV.second - rangeV.first) / (rows + 1);
  for (int j = 1; j <= rows; ++j)
    for (int i = 1; i <= columns; ++i) nodes->Append(gp_Pnt2d(rangeU.first + i * du, rangeV.first + j * dv));
  return nodes;
}

// How a cone face's inner nodes are spaced: columns as Open CASCADE spaces them, and whether the
// face is slender, that is, whether rows as far apart as the columns are wide at the widest
// circle would outnumber the columns SlenderRatio times.
struct ConeGrid {
  int columns = 0;
  bool slender = false;
};

class BoundedConeRangeSplitter : public BRepMesh_ConeRangeSplitter {
public:
  ConeGrid grid(const IMeshTools_Parameters& parameters) const {
    const std::pair<double, double>& rangeU = GetRangeU();
    const std::pair<double, double>& rangeV = GetRangeV();
    const gp_Cone cone = GetDFace()->GetSurface()->Cone();
    const double slope = std::sin(cone.SemiAngle());
    const double radius =
        std::max(std::abs(cone.RefRadius() + rangeV.first * slope), std::abs(cone.RefRadius() + rangeV.second * slope));
    const double step = angularStep(radius, GetDFace(), parameters);
    ConeGrid result;
    result.columns = stepsIn(rangeU.second - rangeU.first, step);
    const double rows = (rangeV.second - rangeV.first) / (step * radius);
    result.slender = !(rows <= SlenderRatio * std::max(result.columns, 1));
    return result;
  }

  Handle(IMeshData::ListOfPnt2d) GenerateSurfaceNodes(const IMeshTools_Parameters& parameters) const override {
    const ConeGrid cone = grid(parameters);
    if (!cone.slender) return BRepMesh_ConeRangeSplitter::GenerateSurfaceNodes(parameters);
    return gridNodes(GetRangeU(), GetRangeV(), cone.columns, slenderConeRows(cone));
  }

  // A slender cone gets as many rows as columns.
  static int slenderConeRows(const ConeGrid& cone) { return std::max(cone.columns, 1); }
};

// Inserts evenly spaced points between the two end points of a discretised curve.
template <class Points, class Value>
void insertEvenly(const Points& points, int segments, Value&& valueAt) {
  if (points->ParametersNb() != 2) return;
  const double first = points->GetParameter(0);
  const double last = points->GetParameter(1);
  for (int k = 1; k < segments; ++k) {
    const double t = first + (last - first) * k / segments;
    points->InsertPoint(points->ParametersNb() - 1, valueAt(t), t);
  }
}

// Open CASCADE splits the seam of a cone face into segments as long as its rows of inner nodes
// are apart, before the faces are meshed; for a slender cone that is as unbounded as the rows. A
// slender cone's seam is split here into as many segments as the bounded grid has rows, which
// Open CASCADE then leaves as it is.
void splitSlenderConeSeam(const IMeshData::IFaceHandle& face, const IMeshTools_Parameters& parameters) {
  if (face->GetSurface()->GetType() != GeomAbs_Cone || face->IsSet(IMeshData_Failure) || face->WiresNb() == 0) return;
  TopLoc_Location location;
  if (!BRep_Tool::Triangulation(face->GetFace(), location).IsNull()) return;
  const IMeshData::IWireHandle& wire = face->GetWire(0);
  BoundedConeRangeSplitter splitter;
  splitter.Reset(face, parameters);
  IMeshData::IEdgePtr seam = nullptr;
  for (int i = 0; i < wire->EdgesNb(); ++i) {
    const IMeshData::IEdgePtr& edge = wire->GetEdge(i);
    const IMeshData::IPCurveHandle& pcurve = edge->GetPCurve(face.get(), wire->GetEdgeOrientation(i));
    for (int j = 0; j < pcurve->ParametersNb(); ++j) splitter.AddPoint(pcurve->GetPoint(j));
    if (edge->GetPCurve(face.get(), TopAbs_FORWARD) != edge->GetPCurve(face.get(), TopAbs_REVERSED)) seam = edge;
  }
  if (seam == nullptr || seam->GetCurve()->ParametersNb() != 2) return;
  const ConeGrid cone = splitter.grid(parameters);
  if (!cone.slender) return;
  const int segments = BoundedConeRangeSplitter::slenderConeRows(cone) + 1;

  double first = 0, last = 0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(seam->GetEdge(), first, last);
  if (curve.IsNull()) return;
  // The seam's two curves on the cone, one per side of the face.
  Handle(Geom2d_Curve) sides[2];
  for (int k = 0; k < 2; ++k) {
    const TopoDS_Edge side = TopoDS::Edge(seam->GetEdge().Oriented(k == 0 ? TopAbs_FORWARD : TopAbs_REVERSED));
    sides[k] = BRep_Tool::CurveOnSurface(side, face->GetFace(), first, last);
    if (sides[k].IsNull()) return;
  }
  insertEvenly(seam->GetCurve(), segments, [&](double t) { return curve->Value(t); });
  for (int k = 0; k < seam->PCurvesNb(); ++k) {
    const IMeshData::IPCurveHandle& pcurve = seam->GetPCurve(k);
    if (pcurve->ParametersNb() != 2) continue;
    // The side whose curve starts where this discretisation starts.
    const double start = pcurve->GetParameter(0);
    const gp_Pnt2d& startPoint = pcurve->GetPoint(0);
    const Handle(Geom2d_Curve)& side =
        sides[0]->Value(start).SquareDistance(startPoint) <= sides[1]->Value(start).SquareDistance(startPoint)
            ? sides[0]
            : sides[1];
    insertEvenly(pcurve, segments, [&](double t) { return side->Value(t); });
  }
}

// Open CASCADE's preparation of the model, after the seams of slender cones are split.
class BoundedModelPreProcessor : public BRepMesh_ModelPreProcessor {
protected:
  Standard_Boolean performInternal(const Handle(IMeshData_Model)& model, const IMeshTools_Parameters& parameters,
                                   const Message_ProgressRange& range) override {
    if (!model.IsNull())
      for (int i = 0; i < model->FacesNb(); ++i) splitSlenderConeSeam(model->GetFace(i), parameters);
    return BRepMesh_ModelPreProcessor::performInternal(model, parameters, range);
  }
};

// The meshing of a plane with its inner vertices (points imprinted on a face) as nodes. Open
// CASCADE's own algorithm registers the inner vertices before the boundary and leaves their
// nodes in the triangulation without coordinates; here they are registered after the boundary,
// as the mesh's further nodes.
class InnerVertexPlaneMeshAlgo : public BRepMesh_DelaunayBaseMeshAlgo {
protected:
  Standard_Boolean initDataStructure() override {
    if (!BRepMesh_DelaunayBaseMeshAlgo::initDataStructure()) return Standard_False;
    const TopoDS_Face& face = getDFace()->GetFace();
    for (TopExp_Explorer explorer(face, TopAbs_VERTEX, TopAbs_EDGE); explorer.More(); explorer.Next()) {
      if (explorer.Current().Orientation() != TopAbs_INTERNAL) continue;
      const TopoDS_Vertex& vertex = TopoDS::Vertex(explorer.Current());
      const gp_Pnt point = BRep_Tool::Pnt(vertex);
      gp_Pnt2d uv;
      if (!parametersOnFace(vertex, face, point, uv)) continue;
      if (BRepClass_FaceClassifier(face, uv, BRep_Tool::Tolerance(face)).State() != TopAbs_IN) continue;
      registerNode(point, uv, BRepMesh_Fixed, Standard_False);
    }
    return Standard_True;
  }

private:
  // The vertex's parameters on the face: those it carries, else those of its projection.
  static bool parametersOnFace(const TopoDS_Vertex& vertex, const TopoDS_Face& face, const gp_Pnt& point,
                               gp_Pnt2d& uv) {
    try {
      uv = BRep_Tool::Parameters(vertex, face);
      return true;
    } catch (const Standard_Failure&) {}
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull()) return false;
    ShapeAnalysis_Surface analysis(surface);
    uv = analysis.ValueOfUV(point, Precision::Confusion());
    return analysis.Gap() <= std::max(BRep_Tool::Tolerance(vertex), BRep_Tool::Tolerance(face));
  }
};

// Open CASCADE's choice of meshing algorithm per surface type, with the bounded node grid for
// cones and the inner vertices of planes as nodes.
class BoundedMeshAlgoFactory : public BRepMesh_MeshAlgoFactory {
public:
  Handle(IMeshTools_MeshAlgo) GetAlgo(const GeomAbs_SurfaceType type,
                                      const IMeshTools_Parameters& parameters) const override {
    switch (type) {
      case GeomAbs_Cone:
        return new BRepMesh_DelaunayNodeInsertionMeshAlgo<BoundedConeRangeSplitter, BRepMesh_DelaunayBaseMeshAlgo>();
      case GeomAbs_Plane:
        if (parameters.InternalVerticesMode) return new InnerVertexPlaneMeshAlgo();
        return BRepMesh_MeshAlgoFactory::GetAlgo(type, parameters);
      default: return BRepMesh_MeshAlgoFactory::GetAlgo(type, parameters);
    }
  }
};

}  // namespace occt_extensions_detail

Inc_Mesh_7_2_IncrementalMesh::Inc_Mesh_7_2_IncrementalMesh(const TopoDS_Shape& shape, double linearDeflection,
                                                           bool relative, double angularDeflection, bool inParallel,
                                                           bool /*furtherFlag*/) {
  if (shape.IsNull()) {
    FStatus = IMeshData_Failure;
    return;
  }
  // Faces on a discrete surface are never meshed: they take the surface's own triangles (a
  // mesher would coarsen a piecewise flat surface and shift its area).
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
    const TopoDS_Face& face = TopoDS::Face(explorer.Current());
    TopLoc_Location location;
    if (BRep_Tool::Triangulation(face, location).IsNull()) attachDiscreteTriangulation(face);
  }
  BRepMesh_IncrementalMesh mesher;
  mesher.SetShape(shape);
  IMeshTools_Parameters& parameters = mesher.ChangeParameters();
  parameters.Deflection = linearDeflection;
  parameters.Angle = angularDeflection;
  parameters.Relative = relative;
  parameters.InParallel = inParallel;
  Handle(IMeshTools_Context) context = new BRepMesh_Context();
  context->SetPreProcessor(new occt_extensions_detail::BoundedModelPreProcessor());
  context->SetFaceDiscret(new BRepMesh_FaceDiscret(new occt_extensions_detail::BoundedMeshAlgoFactory()));
  mesher.Perform(context);
  const int flags = mesher.GetStatusFlags();
  // Open CASCADE's mesher raises warning bits (open or self-intersecting wires) on imperfect
  // geometry even when it triangulated every face. What callers rely on is "0 or 8 means every face
  // is triangulated", so the status is decided by the triangulations themselves.
  if (isTriangulated(shape)) FStatus = flags & IMeshData_ReMesh;
  else FStatus = (flags & ~IMeshData_ReMesh) != 0 ? (flags & ~IMeshData_ReMesh) : IMeshData_Failure;
}

}  // namespace qvx
