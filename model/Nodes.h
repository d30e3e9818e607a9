// The nodes of a loaded calculation mesh: the corner and side nodes of the soil
// elements and the nodes that the structure, phreatic-line and iso-line builders
// add behind them.
//
// Result meshes reach millions of nodes, so a node is no object of its own: the
// list keeps numbers, coordinates and flags in flat arrays, one slot per node,
// and a TNode is a light handle (list and slot) that reads and writes them. A
// slot never moves, so a handle stays valid while its node is in the list, also
// when other nodes are inserted, deleted or reordered. While every node in slot
// s carries number s + 1 (lists built by Add) the numbers take no room; the
// first node numbered otherwise writes them out.
//
// Lookup by number is constant time while the node at position i carries number
// i + 1 (lists built by Add); when inserting, deleting, reordering or assigning
// numbers breaks that, a mismatch falls back to the first node in list order
// that carries the number, found by a scan and, once a few lookups have missed,
// through an index built on demand (a table by number, or sorted pairs when the
// numbers are sparse).
//
// Updated (deformed) coordinates are stored only for nodes whose updated
// coordinate differs from their coordinate by 1e-12 or more; the array that holds
// them is allocated with the first one. Different nodes may get their updated
// coordinates from different threads at once; everything else that changes the
// list runs on one thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/LargeBlockAllocator.h"
#include "core/Prefetch.h"
#include "core/QvxPoint.h"
#include "runtime/IndexedIterator.h"

namespace qvx {

class TNodeList;

class TNode {
public:
  // The null node (what lookups answer when nothing is found).
  TNode() = default;

  explicit operator bool() const { return FList != nullptr; }
  // The same node of the same list.
  friend bool operator==(const TNode& A, const TNode& B) { return A.FList == B.FList && A.FSlot == B.FSlot; }

  // The node number, 1-based.
  std::int32_t ID() const;
  // ID - 1; EIntOverflow for the smallest 32-bit number.
  std::int32_t GetIdx() const;
  std::int32_t Idx() const { return GetIdx(); }

  // The coordinate as read from the mesh, in the project's length unit.
  const TQvxPointRec& Coord() const;
  void SetCoord(const TQvxPointRec& Value) const;
  // The updated coordinate when one is stored, else Coord.
  TQvxPointRec GetUpdatedCoord() const;
  TQvxPointRec UpdatedCoord() const { return GetUpdatedCoord(); }
  bool HasUpdatedCoord() const;
  // Stores Value as updated coordinate when it is 1e-12 or more away from Coord,
  // else drops the stored one.
  void SetUpdatedCoord(const TQvxPointRec& Value) const;

  bool SoilMiddleNode() const;
  void SetSoilMiddleNode(bool Value) const;
  bool IsSoilNode() const;
  void SetIsSoilNode(bool Value) const;
  // Sets IsSoilNode, atomically: the threads of a parallel build mark the nodes
  // their elements share at once (while nothing else reads or writes the flags).
  void MarkAsSoilNode() const;

  // Copies number, coordinate and both flags from Node; the updated coordinate of
  // this node stays as it is.
  void Assign(const TNode& Node) const;
  // Clears IsSoilNode.
  void Reset() const;

  // Asks the processor to load the node's number and coordinate ahead of a
  // read (callers about to read the nodes of an element one by one).
  void Prefetch() const;

  // The translated "Node", a blank and the number.
  std::string GetName() const;
  std::string Name() const { return GetName(); }
  // Name, a blank and UpdatedCoord as "(%.4f, %.4f, %.4f)".
  std::string ToString() const;

  TNodeList* List() const { return FList; }
  std::int32_t Slot() const { return FSlot; }
  // The handle of the node in slot ASlot of AList (a slot is what Slot() answers;
  // it never changes while the node is in the list); null for a negative slot.
  // Lets large holders of nodes (mesh elements) keep 32-bit slots.
  static TNode OfSlot(TNodeList* AList, std::int32_t ASlot) { return ASlot < 0 ? TNode() : TNode(AList, ASlot); }

private:
  friend class TNodeList;
  TNode(TNodeList* AList, std::int32_t ASlot) : FList(AList), FSlot(ASlot) {}

  TNodeList* FList = nullptr;
  std::int32_t FSlot = -1;
};

// Node handles as keys of hashed containers.
struct TNodeHandleHash {
  std::size_t operator()(const TNode& ANode) const noexcept {
    return std::hash<const void*>{}(ANode.List()) ^ static_cast<std::size_t>(ANode.Slot());
  }
};

class TNodeList {
public:
  TNodeList() = default;
  TNodeList(const TNodeList&) = delete;
  TNodeList& operator=(const TNodeList&) = delete;
  ~TNodeList() = default;

  std::int32_t Count() const { return FCount; }
  bool IsEmpty() const { return FCount == 0; }
  // Reserves room for ACapacity nodes (loaders that know the mesh size ask first).
  void SetCapacity(std::int32_t ACapacity);

  // A node numbered Count + 1 at (X, Y, Z), appended; EIntOverflow at the 32-bit limit.
  TNode Add(double X, double Y, double Z);
  // ACount nodes numbered Count + 1, Count + 2, ..., node i at ACoordOf(i),
  // appended with the soil-node flag AIsSoilNode: what ACount calls of Add and
  // SetIsSoilNode give, the arrays filled by ranges on many threads (ACoordOf
  // is called from them). EIntOverflow at the 32-bit limit, nothing added.
  void AddMany(std::int32_t ACount, const std::function<TQvxPointRec(std::int32_t)>& ACoordOf, bool AIsSoilNode);
  // A node of the given number, appended; for lists that are not numbered 1, 2, 3, ...
  TNode AddNode(std::int32_t ID, double X, double Y, double Z);
  // A node of the given number inserted at AIndex (0 .. Count).
  TNode Insert(std::int32_t AIndex, std::int32_t ID, double X, double Y, double Z);
  // Removes the node at AIndex; its handles must not be used afterwards.
  void Delete(std::int32_t AIndex);
  // Removes the node; its position, or -1 when it is not in the list.
  std::int32_t Remove(const TNode& ANode);
  void Exchange(std::int32_t AIndex1, std::int32_t AIndex2);
  void Move(std::int32_t ACurIndex, std::int32_t ANewIndex);
  // Removes every node and releases the storage.
  void Clear();

  // The node at a 0-based position; EArgumentOutOfRangeException outside 0 .. Count - 1.
  TNode Items(std::int32_t AIndex) const;
  TNode operator[](std::int32_t AIndex) const { return Items(AIndex); }
  // The position of the node, -1 when it is not in the list.
  std::int32_t IndexOf(const TNode& ANode) const;

  // The node numbered NodeNum: null for a number outside 1 .. Count; the node at
  // position NodeNum - 1 when it carries the number; else FindNodeByID.
  TNode Get(std::int32_t NodeNum) const {
    if (static_cast<std::uint32_t>(NodeNum) - 1u >= static_cast<std::uint32_t>(FCount)) return {};
    const std::int32_t slot = FPositions.empty() ? NodeNum - 1 : FPositions[static_cast<std::size_t>(NodeNum - 1)];
    if (idOfSlot(slot) == NodeNum) return TNode(const_cast<TNodeList*>(this), slot);
    return FindNodeByID(*this, NodeNum);
  }
  // The first node in list order whose number is ID, null when none is.
  static TNode FindNodeByID(const TNodeList& List, std::int32_t ID);

  // Rescales every coordinate, and every stored updated coordinate, by
  // CoordFactor (the length unit changed); a factor of 1 changes nothing.
  // EArgumentOutOfRangeException for a factor that is not finite and positive.
  void ConvertCoord(double CoordFactor);

  // Number of nodes with an updated coordinate stored.
  std::int32_t UpdatedCoordCount() const;

  using const_iterator = TIndexedIterator<TNodeList, TNode>;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, FCount}; }

private:
  friend class TNode;

  enum : std::uint8_t { flSoilMiddleNode = 1, flIsSoilNode = 2 };

  std::int32_t idOfSlot(std::int32_t ASlot) const {
    return FIDsBySlot ? ASlot + 1 : FIDs[static_cast<std::size_t>(ASlot)];
  }
  // Ends the numbering by slot: a number for every slot, its slot + 1.
  void makeIDsExplicit();
  std::int32_t slotAt(std::int32_t AIndex) const {
    return FPositions.empty() ? AIndex : FPositions[static_cast<std::size_t>(AIndex)];
  }
  std::int32_t newSlot(std::int32_t ID, double X, double Y, double Z);
  // Turns the identity order (position = slot) into an explicit one.
  void makePositionsExplicit();
  // The order or a number changed: the sorted index no longer holds.
  void numberingChanged();
  void ensureUpdatedStorage();
  void setUpdatedCoord(std::int32_t ASlot, const TQvxPointRec& Value);
  void buildIndex() const;
  TNode findByIndex(std::int32_t ID) const;
  void checkIndex(std::int32_t AIndex) const;

  // Per slot: number (empty while FIDsBySlot: slot + 1), coordinate, flags.
  TLargeVector<std::int32_t> FIDs;
  bool FIDsBySlot = true;
  // Grown without zeros: every slot is written as it is added.
  TUnfilledLargeVector<TQvxPointRec> FCoords;
  TUnfilledLargeVector<std::uint8_t> FFlags;
  // Per slot once the first updated coordinate is stored: whether one is, and it.
  TLargeVector<std::uint8_t> FHasUpdated;
  TLargeVector<TQvxPointRec> FUpdatedCoords;
  std::atomic<bool> FUpdatedAllocated{false};
  std::atomic<std::int32_t> FUpdatedCount{0};
  std::mutex FUpdatedLock;
  // Position -> slot; empty while every node sits at its own slot.
  TLargeVector<std::int32_t> FPositions;
  std::int32_t FCount = 0;

  // The slot of the first node in list order with each number, built under
  // FIndexLock after a few scans since the last change: a table indexed by
  // number - FIDTableBase while the numbers are compact, else (number, slot)
  // pairs sorted by number.
  mutable std::vector<std::int32_t> FIDTable;
  mutable std::int32_t FIDTableBase = 0;
  mutable std::vector<std::pair<std::int32_t, std::int32_t>> FIDIndex;
  mutable std::atomic<bool> FIDIndexReady{false};
  mutable std::atomic<std::int32_t> FScansSinceChange{0};
  mutable std::mutex FIndexLock;
};

// --- inline accessors of the node handle -------------------------------------------

inline std::int32_t TNode::ID() const { return FList->idOfSlot(FSlot); }
inline void TNode::Prefetch() const {
  if (!FList->FIDsBySlot) PrefetchForRead(FList->FIDs.data() + FSlot);
  PrefetchForRead(FList->FCoords.data() + FSlot);
}
inline const TQvxPointRec& TNode::Coord() const { return FList->FCoords[static_cast<std::size_t>(FSlot)]; }
inline void TNode::SetCoord(const TQvxPointRec& Value) const {
  FList->FCoords[static_cast<std::size_t>(FSlot)] = Value;
}
inline bool TNode::HasUpdatedCoord() const {
  return FList->FUpdatedAllocated.load(std::memory_order_acquire) &&
         FList->FHasUpdated[static_cast<std::size_t>(FSlot)] != 0;
}
inline TQvxPointRec TNode::GetUpdatedCoord() const {
  return HasUpdatedCoord() ? FList->FUpdatedCoords[static_cast<std::size_t>(FSlot)] : Coord();
}
inline void TNode::SetUpdatedCoord(const TQvxPointRec& Value) const { FList->setUpdatedCoord(FSlot, Value); }
inline bool TNode::SoilMiddleNode() const {
  return (FList->FFlags[static_cast<std::size_t>(FSlot)] & TNodeList::flSoilMiddleNode) != 0;
}
inline bool TNode::IsSoilNode() const {
  return (FList->FFlags[static_cast<std::size_t>(FSlot)] & TNodeList::flIsSoilNode) != 0;
}

}  // namespace qvx
