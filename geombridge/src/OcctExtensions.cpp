#include "OcctExtensions.h"

#include "geombridge/ObjectServices.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <IMeshData_Status.hxx>

namespace qvx {

Inc_Mesh_7_2_IncrementalMesh::Inc_Mesh_7_2_IncrementalMesh(const TopoDS_Shape& shape, double linearDeflection,
                                                           bool relative, double angularDeflection, bool inParallel,
                                                           bool /*furtherFlag*/) {
  if (shape.IsNull()) {
    FStatus = IMeshData_Failure;
    return;
  }
  BRepMesh_IncrementalMesh mesher(shape, linearDeflection, relative, angularDeflection, inParallel);
  const int flags = mesher.GetStatusFlags();
  // Open CASCADE's mesher raises warning bits (open or self-intersecting wires) on imperfect
  // geometry even when it triangulated every face. What callers rely on is "0 or 8 means every face
  // is triangulated", so the status is decided by the triangulations themselves.
  if (isTriangulated(shape))
    FStatus = flags & IMeshData_ReMesh;
  else
    FStatus = (flags & ~IMeshData_ReMesh) != 0 ? (flags & ~IMeshData_ReMesh) : IMeshData_Failure;
}

}  // namespace qvx
