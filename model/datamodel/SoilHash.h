// The spatial hash of the active soil elements: a uniform grid of cells over
// the model's box (enlarged by 0.1 on every side), each cell listing the soil
// elements whose boxes touch it, so that finding the element that holds a
// point asks only the elements of one cell. TSoilHash2D divides the XY
// rectangle into n × n cells (n = trunc(sqrt(element count))), TSoilHash3D the
// box into n × n × n cells (n = trunc(count^(1/3)), at least 1): about one
// element per cell. The data model keeps one grid over the undeformed mesh and,
// for updated-mesh calculations, one over the deformed mesh; both are built on
// the first search and freed when another step is loaded.
//
// The cells are filled in one go on the first search after the last Add: each
// cell has one cache line with its element count and, in the order they were
// added, its elements (a cell with more than fit there continues in one flat
// array), so that a search reads one line before it asks the elements. A
// straight tetrahedron keeps its four face planes (unit normals, in floats,
// one cache line per element), lists only the cells its planes do not rule
// out, and is asked itself only for points close to a face; any other element
// is asked whenever its box holds the point (a curved element's box reaches as
// far beyond its nodes as its sides can bulge). The grid also keeps each
// element's node slots, so that the element found has its nodes loading
// while the caller first reads the element.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/LargeBlockAllocator.h"
#include "core/QvxPoint.h"
#include "core/VectorGeometryDouble.h"

namespace qvx {

class TNodeList;
class TSoilElem;

// Given the element kept so far (null at first) and a further candidate, the one to keep.
using TSoilSelectFunc = std::function<TSoilElem*(TSoilElem* AKept, TSoilElem* ACandidate)>;

class TSoilHash {
public:
  TSoilHash(const TSoilHash&) = delete;
  TSoilHash& operator=(const TSoilHash&) = delete;
  virtual ~TSoilHash() = default;

  // Puts the element in every cell its box overlaps; ERangeError for a box
  // reaching outside the grid (or any box when the grid has no cells).
  virtual void Add(const TDoubleAABB& ABoundingBox, TSoilElem* ASoilElem);
  // The element holding the point (ContainsPoint with AUseUpdatedMesh, which
  // must match the coordinates the grid was built over); null for a point
  // outside the grid, a non-finite coordinate or no element holding it. Without
  // a select function the first element added wins; with one every holding
  // element is offered in turn.
  TSoilElem* GetSoilElemAt(const TQvxPointRec& APoint, const TSoilSelectFunc& ASoilSelectFunc, bool AUseUpdatedMesh);
  TSoilElem* GetSoilElemAt(const TQvxPointRec& APoint, bool AUseUpdatedMesh) {
    return GetSoilElemAt(APoint, {}, AUseUpdatedMesh);
  }

  // Cells per axis.
  std::int32_t CellsPerAxis() const { return FCells; }
  const TDoubleAABB& BoundingBox() const { return FBoundingBox; }

protected:
  // Room for the elements the data model will add (it passes their count as the cell count).
  void Reserve(std::int64_t AElements);
  // ADimensions: 2 (X and Y) or 3.
  TSoilHash(const TDoubleAABB& ABoundingBox, std::int32_t ACells, std::int32_t ADimensions);

private:
  // The cell range of the box along each axis (unused axes 0 .. 0).
  struct TCellRange {
    std::int32_t From[3];
    std::int32_t To[3];
  };
  // The cell index along the axis of the coordinate; false when outside the grid or not finite.
  bool cellOf(double ACoordinate, std::int32_t AAxis, std::int32_t& ACell) const;
  std::int64_t cellIndex(std::int32_t AX, std::int32_t AY, std::int32_t AZ) const;
  // Fills the cells over the coordinates the searches use (original or updated).
  void fillCells(bool AUseUpdatedMesh);
  // The four face planes of a straight tetrahedron: inward unit normal and
  // offset, the distance from the plane being N·p + D. A first normal that is
  // not a number marks an element asked through its box.
  struct TFacePlanes {
    double N[4][4];
  };
  // The same planes in floats, in one cache line, over coordinates taken from
  // the grid's centre (FOrigin), so that they keep their precision far from
  // the coordinates' origin. They settle the points clearly inside or outside;
  // only a point near a face needs the planes in doubles, which are then made
  // again from the element's corners.
  struct alignas(64) TFloatPlanes {
    float N[4][4];
  };
  // The face planes of a straight tetrahedron, or the marker for any other element.
  TFacePlanes computePlanes(std::size_t AElement, bool AUseUpdatedMesh) const;
  // The cells of the element's range its face planes leave (bit per cell, X
  // fastest), a cell being left out when clearly outside by AMargin.
  std::uint64_t keptCells(std::size_t AElement, const TFacePlanes& APlanes, double AMargin) const;
  // Where the point lies against the element's face planes (-1 clearly
  // outside, 1 clearly inside, 0 near a face), as the planes in doubles tell.
  int classify(std::uint32_t AElement, const TQvxPointRec& APoint, bool AUseUpdatedMesh) const;
  // Asks the processor to load the numbers and coordinates of the element's nodes.
  void prefetchNodes(std::uint32_t AElement) const;

  TDoubleAABB FBoundingBox;
  std::int32_t FCells;
  std::int32_t FDimensions;
  double FStep[3];
  TLargeVector<TSoilElem*> FElements;
  // Per element its box, widened outwards to floats: an element whose box does
  // not hold the point cannot hold it, and is not asked.
  TLargeVector<std::array<float, 6>> FBoxes;
  // Per element: a 10-node tetrahedron, whose corners answer for it when it is straight.
  TLargeVector<std::uint8_t> FStraightTetra;
  TLargeVector<TCellRange> FRanges;
  // A cell's elements in one cache line: their count and, when they fit, the
  // elements themselves; a cell with more keeps the first SpillEntry of them
  // and, in its last entry, where the others begin in FSpill.
  static constexpr std::uint32_t SlotEntries = 15;
  static constexpr std::uint32_t SpillEntry = SlotEntries - 1;
  struct alignas(64) TCellSlot {
    std::uint32_t Count = 0;
    std::uint32_t Entries[SlotEntries] = {};
  };
  TLargeVector<TCellSlot> FCellSlots;
  TLargeVector<std::uint32_t> FSpill;
  TLargeVector<TFloatPlanes> FPlanes;
  // Per element the slots of its first PrefetchNodes nodes (-1 past its last),
  // so that the nodes of the element found are asked for while the element
  // itself is on its way, a step before the element could name them. Only
  // when every element added shares one node list (else FNodeList is null).
  static constexpr std::size_t PrefetchNodes = 10;
  TLargeVector<std::array<std::int32_t, PrefetchNodes>> FNodeSlots;
  TNodeList* FNodeList = nullptr;
  bool FMixedNodeLists = false;
  double FOrigin[3];
  bool FFilled = false;
  bool FFilledUpdated = false;
};

class TSoilHash2D : public TSoilHash {
public:
  // n = trunc(sqrt(ANrCells)), 0 for no cells.
  TSoilHash2D(const TDoubleAABB& ABoundingBox, std::int64_t ANrCells);
  static std::int32_t CellsFor(std::int64_t ANrCells);
};

class TSoilHash3D : public TSoilHash {
public:
  // n = trunc(ANrCells ^ 0.3333333333333333), at least 1.
  TSoilHash3D(const TDoubleAABB& ABoundingBox, std::int64_t ANrCells);
  static std::int32_t CellsFor(std::int64_t ANrCells);
};

}  // namespace qvx
