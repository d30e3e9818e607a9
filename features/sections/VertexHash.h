// Merging of points that lie closer together than a tolerance into shared
// vertices. Points are added one by one: each joins the first vertex within the
// tolerance met in the 3 × 3 × 3 cells around it, or becomes a new vertex; the
// hash records the vertex of every added point. The cells form a regular grid
// of HashSize cells per axis over a bounding box (points outside it fall into
// the border cells), kept as a three-level tree (X cell, Y cell, Z cell) whose
// blocks and cells are made on first visit.
//
// The first candidate in visiting order wins (X cell outermost, Z innermost,
// each ascending; within a cell in the order the vertices arrived), not the
// nearest one, and a point is compared with each vertex's stored coordinates:
// merging is not transitive along a chain of points.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxVectorLists.h"
#include "core/QvxVectorTypes.h"
#include "core/Vector3dList.h"
#include "runtime/Object.h"

namespace qvx {

// Whether the point numbered AVertexToMerge may be merged into AReferenceVertex.
using TAllowVertexMergeRequestEvent = std::function<bool(std::int32_t AVertexToMerge, std::int32_t AReferenceVertex)>;

class TVertexHash : public TObject {
public:
  // AHashSize cells per axis (at least 1: EArgumentOutOfRangeException
  // otherwise). An axis of the box shorter than (AHashSize + 2) · ATolerance is
  // widened to that length from its minimum.
  TVertexHash(std::int32_t AHashSize, double ATolerance, const TVector3d& ABoundingBoxMin,
              const TVector3d& ABoundingBoxMax);
  ~TVertexHash() override;
  TVertexHash(const TVertexHash&) = delete;
  TVertexHash& operator=(const TVertexHash&) = delete;
  std::string ClassName() const override { return "TVertexHash"; }

  // The vertex index of the point. With an event: a candidate vertex v is
  // taken when the event allows the new point (its number, the count of points
  // added) to merge into PremergeIndex(v); otherwise, when the event allows the
  // exchanged question, v is taken and moves to the new point's coordinates;
  // otherwise the search goes on.
  std::int32_t AddPoint(const TVector3d& APoint, const TAllowVertexMergeRequestEvent& AOnAllowVertexMergeRequest = {});

  // Room for that many more added points (and as many vertices).
  void Reserve(std::int32_t APointCount);

  const TVector3dList& VertexList() const { return FVertexList; }
  // For each added point, in adding order, its vertex index.
  const TIntegerList& IndexList() const { return FIndexList; }
  // Entry v: the ordinal v of the v-th added point, or of the point that last
  // replaced vertex v's coordinates.
  const TIntegerList& PremergeIndexList() const { return FPremergeIndexList; }

  std::int32_t HashSize() const { return FHashSize; }
  double Tolerance() const { return FTolerance; }
  const TVector3d& BoundingBoxMin() const { return FBoundingBoxMin; }
  const TVector3d& BoundingBoxMax() const { return FBoundingBoxMax; }
  // The cells made so far (visited or holding vertices).
  std::int32_t LeafCount() const { return static_cast<std::int32_t>(FLeaves.size()); }

private:
  // A cell: its vertices as a chain through FNextInCell, in arrival order.
  struct TVertexHashLeaf {
    std::int32_t First = -1;
    std::int32_t Last = -1;
  };

  std::int32_t GetCellIndex(double ACoordinate, int AAxis) const;
  // The child of entry AIndex of block ABlock, made when missing: a block at
  // levels 0 and 1, a cell at level 2.
  std::int32_t GetOrCreateChild(std::int32_t ABlock, int ALevel, std::int32_t AIndex);
  std::int32_t AddNodeBlock();
  std::int32_t AddLeaf();

  std::int32_t FHashSize;
  double FTolerance;
  TVector3d FBoundingBoxMin;
  TVector3d FBoundingBoxMax;
  // The tree's blocks, FHashSize entries each: a child block, a cell, or -1.
  std::vector<std::unique_ptr<std::int32_t[]>> FNodes;
  std::vector<TVertexHashLeaf> FLeaves;
  std::vector<std::int32_t> FNextInCell;  // per vertex: the next one of its cell, -1 at the end
  TVector3dList FVertexList;
  TIntegerList FIndexList;
  TIntegerList FPremergeIndexList;
};

// Replaces AList's points by their merged vertices (in order of first
// appearance) and answers, for each input point in order, its vertex index
// (the caller's): a hash of 64 cells per axis over AList's bounding box.
std::unique_ptr<TIntegerList> MergeVertices(TVector3dList& AList, double ATolerance,
                                            const TAllowVertexMergeRequestEvent& AOnAllowVertexMergeRequest = {});

}  // namespace qvx
