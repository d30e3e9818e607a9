#pragma once

// Whether two pieces of geometry are the same: vertices, edges, wires, faces, surfaces and
// volumes; whether matching faces face the same way; what two shapes share; and the exported tool
// WObjectCompare, which asks these of two objects. A tolerance below 1e-7 selects exact comparison
// (shared topology or equal defining geometry), a larger one comparison by distance; the vertex
// tolerances stored in the shapes always count as well.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Dir.hxx>

namespace qvx {

class WObject_Export;

// Coincidence codes.
namespace coincidence {
inline constexpr int None = 0;
inline constexpr int Opposite = 1;
inline constexpr int Same = 2;
}  // namespace coincidence

// What two shapes share.
namespace shared_level {
inline constexpr int Nothing = 0;
inline constexpr int Vertex = 1;
inline constexpr int Edge = 2;
inline constexpr int Face = 3;
}  // namespace shared_level

// How two objects touch (compareFaceContact).
namespace face_contact {
inline constexpr int Inside = 0;
inline constexpr int OppositeFacing = 1;
inline constexpr int SameFacing = 2;
inline constexpr int None = 3;
}  // namespace face_contact

GEOMBRIDGE_API bool areVerticesCoincident(const TopoDS_Vertex& a, const TopoDS_Vertex& b, double tolerance);
// Matching end vertices (either way round), then the same edge, the distance (tolerance ≥ 1e-7) or
// the same curve geometry, with matching midpoints for closed and free-form curves.
GEOMBRIDGE_API bool areEdgesCoincident(const TopoDS_Edge& a, const TopoDS_Edge& b, double tolerance);
// The oriented first vertices coincide and, for a closed edge a, both or neither are reversed.
GEOMBRIDGE_API bool haveSameStart(const TopoDS_Edge& a, const TopoDS_Edge& b, double tolerance);
// The 3D curves (over their whole ranges) have the same definition; true for two edges without
// curves; one edge without a curve raises Standard_NullObject.
GEOMBRIDGE_API bool haveSameCurveGeometry(const TopoDS_Edge& a, const TopoDS_Edge& b);
// One-sided: every edge of a has a coincident edge in b; 1 when some has only opposite ones.
GEOMBRIDGE_API int compareWireCoincidence(const TopoDS_Shape& a, const TopoDS_Shape& b, double tolerance);
GEOMBRIDGE_API bool areFaceBoundariesCoincident(const TopoDS_Face& a, const TopoDS_Face& b, double tolerance);
GEOMBRIDGE_API bool areFacesCoincident(const TopoDS_Face& a, const TopoDS_Face& b, double tolerance);
// For coincident faces, whether their normals at a's vertices agree (2) or oppose (1); else 0.
GEOMBRIDGE_API int compareFaceOrientation(const TopoDS_Face& a, const TopoDS_Face& b, double tolerance);
// The unit normal of the face (turned with its orientation) where the vertex projects onto it.
GEOMBRIDGE_API bool getFaceNormalAtVertex(const TopoDS_Vertex& vertex, const TopoDS_Face& face, gp_Dir& normal);
GEOMBRIDGE_API bool getFaceNormalAt(const TopoDS_Face& face, double u, double v, gp_Dir& normal);
// The face counts match and every face of a has a partner in b under compareFaceOrientation: 2
// when all face the same way, 1 when some have only opposite partners, else 0.
GEOMBRIDGE_API int compareSurfaceCoincidence(const TopoDS_Shape& a, const TopoDS_Shape& b, double tolerance);
// The face counts match and every face of a coincides with some face of b.
GEOMBRIDGE_API bool areVolumesCoincident(const TopoDS_Shape& a, const TopoDS_Shape& b, double tolerance);
// The coincidence code of two shapes of the same kind.
GEOMBRIDGE_API int compareShapeCoincidence(const TopoDS_Shape& a, const TopoDS_Shape& b, double tolerance);
// The highest kind of sub-shape the two share exactly: face 3, edge 2, vertex 1, nothing 0.
GEOMBRIDGE_API int findSharedSubShapeLevel(const TopoDS_Shape& a, const TopoDS_Shape& b);
// In the raw coding: 1 a face of b faces the same way as one of a, 2 the opposite way, 0 a point of
// a's first face lies inside b, 3 none of these (also when a has no face).
GEOMBRIDGE_API int compareFaceContactRaw(const TopoDS_Shape& a, const TopoDS_Shape& b);

class GEOMBRIDGE_API WObjectCompare_Export {
public:
  virtual ~WObjectCompare_Export();
  // The coincidence code of the two objects' shapes; 0 when either is null.
  virtual int compareGeometry(const WObject_Export* a, const WObject_Export* b, double tolerance) = 0;
  // The shared level of the two objects' shapes; 0 when either is null.
  virtual int findSharedSubShapeLevel(const WObject_Export* a, const WObject_Export* b) = 0;
  // 2 coincident faces facing the same way, 1 facing opposite ways, 0 the first object lies
  // inside the second, 3 none of these or a null object.
  virtual int compareFaceContact(const WObject_Export* a, const WObject_Export* b) = 0;
};

class GEOMBRIDGE_API WObjectCompare : public WObjectCompare_Export {
public:
  ~WObjectCompare() override;
  int compareGeometry(const WObject_Export* a, const WObject_Export* b, double tolerance) override;
  int findSharedSubShapeLevel(const WObject_Export* a, const WObject_Export* b) override;
  int compareFaceContact(const WObject_Export* a, const WObject_Export* b) override;
};

}  // namespace qvx

// A new comparison tool, owned by the caller (freed through its virtual destructor).
GEOMBRIDGE_C qvx::WObjectCompare_Export* CreateWObjectCompare();
