/*
 * Gives each point the index of a vertex strictly closer than the tolerance, or makes it a new
 * vertex. AddPoint turns the coordinates into grid cells through GetCellIndex, descends from block
 * 0 with GetOrCreateChild, which makes missing blocks and cells on the way, and follows the vertex
 * chain of each neighbouring cell. Without a match the point goes to the end of its own cell's
 * chain. A vertex number indexes both the coordinates and the chain links, so the two must grow
 * together. MergeVertices runs this over a whole list and puts the vertices in its place.
 */
#include "features/sections/VertexHash.h"

#include <algorithm>
#include <cmath>

#include "runtime/Exceptions.h"

namespace qvx {

namespace vertex_hash {

// |A - B| < ATolerance. A coordinate difference of the tolerance or more
// decides at once: the rounded distance is never below any of its components.
inline bool Closer(const TVector3d& A, const TVector3d& B, double ATolerance) {
  const double dx = A[0] - B[0];
  // Written as a negated "less than" so that a difference that is no number also answers false:
  // such a point joins no vertex.
  if (!(std::fabs(dx) < ATolerance)) return false;
  const double dy = A[1] - B[1];
  if (!(std::fabs(dy) < ATolerance)) return false;
  const double dz = A[2] - B[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz) < ATolerance;
}

}  // namespace vertex_hash

TVertexHash::TVertexHash(std::int32_t AHashSize, double ATolerance, const TVector3d& ABoundingBoxMin,
                         const TVector3d& ABoundingBoxMax)
    : FHashSize(AHashSize), FTolerance(ATolerance), FBoundingBoxMin(ABoundingBoxMin), FBoundingBoxMax(ABoundingBoxMax) {
  if (AHashSize < 1) throw EArgumentOutOfRangeException("Argument out of range");
  // Keeps neighbouring cell centres more than a tolerance apart: with 64 cells and a tolerance of
  // 0.001 the box is at least 0.066 long, so the centres lie 0.066 / 63 = 0.00105 apart. Two
  // points within the tolerance then differ by at most one cell per axis, which is why AddPoint
  // needs to search no further than the adjacent cells.
  const double minimumExtent = (static_cast<double>(AHashSize) + 2) * ATolerance;
  for (int k = 0; k < 3; ++k)
    if (std::fabs(FBoundingBoxMax[k] - FBoundingBoxMin[k]) < minimumExtent)
      FBoundingBoxMax[k] = FBoundingBoxMin[k] + minimumExtent;
  // The root block gets number 0, where every descent in AddPoint starts.
  AddNodeBlock();
}

TVertexHash::~TVertexHash() = default;

void TVertexHash::Reserve(std::int32_t APointCount) {
  if (APointCount <= 0) return;
  FIndexList.SetCapacity(FIndexList.Count() + APointCount);
  FPremergeIndexList.SetCapacity(FPremergeIndexList.Count() + APointCount);
  // Every point may become a vertex.
  FVertexList.SetCapacity(FVertexList.Count() + APointCount);
  FNextInCell.reserve(FNextInCell.size() + static_cast<std::size_t>(APointCount));
}

std::int32_t TVertexHash::GetCellIndex(double ACoordinate, int AAxis) const {
  const double lo = FBoundingBoxMin[static_cast<std::size_t>(AAxis)];
  const double hi = FBoundingBoxMax[static_cast<std::size_t>(AAxis)];
  if (ACoordinate <= lo) return 0;
  if (ACoordinate >= hi) return FHashSize - 1;
  // Rounds to the nearest cell centre: in a box from 0 to 63 with 64 cells, 10.4 falls into cell
  // 10 and 10.6 into cell 11. The two border cells reach only half a cell into the box.
  const double cell = std::nearbyint((FHashSize - 1) * (ACoordinate - lo) / (hi - lo));
  // A coordinate that is no number (or a box that is none) falls into the first cell.
  if (!(cell >= 0)) return 0;
  return cell > FHashSize - 1 ? FHashSize - 1 : static_cast<std::int32_t>(cell);
}

std::int32_t TVertexHash::AddNodeBlock() {
  auto block = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(FHashSize));
  std::fill_n(block.get(), FHashSize, -1);
  FNodes.push_back(std::move(block));
  return static_cast<std::int32_t>(FNodes.size()) - 1;
}

std::int32_t TVertexHash::AddLeaf() {
  FLeaves.emplace_back();
  return static_cast<std::int32_t>(FLeaves.size()) - 1;
}

std::int32_t TVertexHash::GetOrCreateChild(std::int32_t ABlock, int ALevel, std::int32_t AIndex) {
  std::int32_t& slot = FNodes[static_cast<std::size_t>(ABlock)][static_cast<std::size_t>(AIndex)];
  if (slot < 0) {
    const std::int32_t child = ALevel == 2 ? AddLeaf() : AddNodeBlock();
    // AddNodeBlock may have moved the block table, not the blocks: the slot stays valid.
    slot = child;
  }
  return slot;
}

std::int32_t TVertexHash::AddPoint(const TVector3d& APoint, const TAllowVertexMergeRequestEvent& AOnAllow) {
  std::int32_t cell[3], from[3], to[3];
  for (int k = 0; k < 3; ++k) {
    cell[k] = GetCellIndex(APoint[static_cast<std::size_t>(k)], k);
    from[k] = std::max(cell[k] - 1, 0);
    to[k] = std::min(cell[k] + 1, FHashSize - 1);
  }
  const std::int32_t pointNumber = FIndexList.Count();
  const std::vector<TVector3d>& vertices = FVertexList.List();
  // The point's own cell lies within the clamped ranges, so a search that ends without a match has
  // set this.
  std::int32_t ownLeaf = -1;
  for (std::int32_t ix = from[0]; ix <= to[0]; ++ix) {
    const std::int32_t yBlock = GetOrCreateChild(0, 0, ix);
    for (std::int32_t iy = from[1]; iy <= to[1]; ++iy) {
      const std::int32_t zBlock = GetOrCreateChild(yBlock, 1, iy);
      for (std::int32_t iz = from[2]; iz <= to[2]; ++iz) {
        const std::int32_t leaf = GetOrCreateChild(zBlock, 2, iz);
        if (ix == cell[0] && iy == cell[1] && iz == cell[2]) ownLeaf = leaf;
        for (std::int32_t v = FLeaves[static_cast<std::size_t>(leaf)].First; v >= 0;
             v = FNextInCell[static_cast<std::size_t>(v)]) {
          if (!vertex_hash::Closer(vertices[static_cast<std::size_t>(v)], APoint, FTolerance)) continue;
          bool allow = true, replace = false;
          if (AOnAllow) {
            const std::int32_t reference = FPremergeIndexList[v];
            allow = AOnAllow(pointNumber, reference);
            // The exchanged question is asked only after the first was refused, so a handler sees
            // one or two calls per candidate.
            if (!allow) replace = AOnAllow(reference, pointNumber);
          }
          if (!allow && !replace) continue;
          FIndexList.Add(v);
          FPremergeIndexList.Add(FPremergeIndexList.Count());
          if (replace) {
            FVertexList.At(v) = APoint;
            FPremergeIndexList.SetItem(v, FPremergeIndexList.Count() - 1);
          }
          return v;
        }
      }
    }
  }
  const std::int32_t n = FVertexList.Count();
  // Taken only after the search, because AddLeaf may move the cells in memory and would leave an
  // earlier reference dangling.
  TVertexHashLeaf& own = FLeaves[static_cast<std::size_t>(ownLeaf)];
  if (own.Last >= 0) FNextInCell[static_cast<std::size_t>(own.Last)] = n;
  else own.First = n;
  own.Last = n;
  // One link per vertex, added in step with FVertexList; -1 makes the new vertex the end of its
  // chain.
  FNextInCell.push_back(-1);
  FIndexList.Add(n);
  FPremergeIndexList.Add(FPremergeIndexList.Count());
  FVertexList.Add(APoint);
  return n;
}

std::unique_ptr<TIntegerList> MergeVertices(TVector3dList& AList, double ATolerance,
                                            const TAllowVertexMergeRequestEvent& AOnAllowVertexMergeRequest) {
  TVector3d lo, hi;
  AList.CalculateBoundingBox(lo, hi);
  TVertexHash hash(64, ATolerance, lo, hi);
  hash.Reserve(AList.Count());
  for (const TVector3d& point : AList) hash.AddPoint(point, AOnAllowVertexMergeRequest);
  auto indices = std::make_unique<TIntegerList>();
  indices->SetCapacity(hash.IndexList().Count());
  for (const std::int32_t index : hash.IndexList()) indices->Add(index);
  // At most as many vertices as points: the list's room takes them without
  // another allocation (its handler stays).
  const auto handler = AList.OnNotify;
  AList = hash.VertexList();
  AList.OnNotify = handler;
  return indices;
}

}  // namespace qvx
