#pragma once

// Stand-ins for the suite's own additions to Open CASCADE that the object model relies on.

#include <TopoDS_Shape.hxx>

namespace qvx {

// The incremental mesher: meshes the shape at construction. Its status is 0 or 8 (a re-mesh) exactly
// when every face of the shape carries a triangulation afterwards; otherwise it holds the failure
// bits of Open CASCADE's mesher (at least its failure bit). Slender cones get grids of inner nodes
// bounded in size, so that the cost of meshing them follows the shape, not its proportions.
class Inc_Mesh_7_2_IncrementalMesh {
public:
  Inc_Mesh_7_2_IncrementalMesh(const TopoDS_Shape& shape, double linearDeflection, bool relative,
                               double angularDeflection, bool inParallel, bool furtherFlag = false);
  int GetStatusFlags() const { return FStatus; }
  bool IsDone() const { return FStatus == 0 || FStatus == 8; }

private:
  int FStatus = 0;
};

}  // namespace qvx
