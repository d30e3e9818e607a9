#pragma once

// Plain points of the parts of a shape for callers outside the library: the polyline of an edge
// sub-object (sharing the points of its face's mesh where that mesh has the edge) and the
// triangles of a face sub-object. The tool holds no state.

#include "geombridge/BRepMesh.h"
#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <memory>
#include <vector>

namespace qvx {

class WObject;

class GEOMBRIDGE_API BRepQuery_Export {
public:
  virtual ~BRepQuery_Export();
  // A new polyline owned by the caller, or null. The object must be an edge sub-object.
  virtual WBRepLine* getEdgePolyline(WObject* edgeObject) = 0;
  // A new face mesh owned by the caller, or null (also when the face has no triangulation). The
  // object must be a face sub-object.
  virtual BRepFaceMesh* getFaceMesh(WObject* faceObject) = 0;
};

class GEOMBRIDGE_API BRepQuery : public BRepQuery_Export {
public:
  ~BRepQuery() override;
  WBRepLine* getEdgePolyline(WObject* edgeObject) override;
  BRepFaceMesh* getFaceMesh(WObject* faceObject) override;
  // The edge's curve sampled with uniform deflection 0.01, in parameter order; null without a
  // curve or when the sampling fails.
  WBRepLine* discretizeEdge(WObject* edgeObject);
};

// The nodes of the edge's polygon on the face's triangulation, in the polygon's order and in
// global coordinates; empty when the face has no triangulation or the edge no polygon on it.
GEOMBRIDGE_API std::vector<gp_Pnt> edgeMeshPolyline(const TopoDS_Edge& edge, const TopoDS_Shape& face);
// The edge's 3D curve sampled with uniform deflection 0.01 in parameter order; empty without a
// curve or when the sampling fails. A first parameter above the last raises the kernel's
// construction error.
GEOMBRIDGE_API std::vector<gp_Pnt> sampleEdgeCurve(const TopoDS_Edge& edge);
// The points along the edge: its polygon on the face's mesh when there is one, else its sampled
// curve. The first and last points lie at the edge's ends, in parameter order.
GEOMBRIDGE_API std::vector<gp_Pnt> discretizeEdgePoints(const TopoDS_Edge& edge, const TopoDS_Shape& face);

// The face mesh of a face sub-object (one facet per triangle of its existing triangulation); null
// for a null object, an object without shape, an object that is no face sub-object or a face
// without triangulation.
GEOMBRIDGE_API std::unique_ptr<BRepFaceMesh> buildFaceMesh(WObject* faceObject);

}  // namespace qvx

// A new BRep query tool, owned by the caller (freed through its virtual destructor).
GEOMBRIDGE_C qvx::BRepQuery_Export* CreateBRepQuery();
