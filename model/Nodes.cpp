/*
 * Stores mesh nodes in flat per-slot arrays and keeps number and order implicit for as long as it
 * can. Two shortcuts carry the design: FIDsBySlot means that slot s has number s + 1, and an empty
 * FPositions means that position equals slot. An operation that breaks a shortcut first writes the
 * implied values out, then makes its change and calls numberingChanged to drop the lookup index.
 * FindNodeByID scans at first and later builds that index on demand from const code, under a lock.
 * Updated coordinates live in separate arrays, allocated by the first one stored and published to
 * other threads through FUpdatedAllocated.
 */
#include "model/Nodes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "core/QvxTasks.h"
#include "core/Translate.h"
#include "core/VectorGeometryDouble.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Lists.h"

namespace qvx {

namespace nodes_detail {

// Mismatching lookups scanned since the last change before the sorted index is
// built: a few stray lookups stay linear, a loop over a renumbered list becomes
// logarithmic.
constexpr std::int32_t ScansBeforeIndex = 8;

// An updated coordinate closer than this to the node's coordinate is not stored.
constexpr double UpdatedCoordTolerance = 1e-12;

// The fewest nodes a thread adds when a list adds many.
constexpr int AddedNodesPerRange = 16384;

[[noreturn]] void RaiseIntOverflow() { throw EIntOverflow("Integer overflow"); }

}  // namespace nodes_detail

// --- TNode --------------------------------------------------------------------------

std::int32_t TNode::GetIdx() const {
  const std::int32_t id = ID();
  // Subtracting 1 from the smallest 32-bit number would be signed overflow, which is undefined, so
  // it is caught before the subtraction.
  if (id == std::numeric_limits<std::int32_t>::min()) nodes_detail::RaiseIntOverflow();
  return id - 1;
}

// A plain read-modify-write of the byte that also holds flIsSoilNode: two threads that set
// different flags of one node could lose one of the changes.
void TNode::SetSoilMiddleNode(bool Value) const {
  auto& flags = FList->FFlags[static_cast<std::size_t>(FSlot)];
  flags = Value ? (flags | TNodeList::flSoilMiddleNode) : (flags & ~TNodeList::flSoilMiddleNode);
}

void TNode::SetIsSoilNode(bool Value) const {
  auto& flags = FList->FFlags[static_cast<std::size_t>(FSlot)];
  flags = Value ? (flags | TNodeList::flIsSoilNode) : (flags & ~TNodeList::flIsSoilNode);
}

void TNode::MarkAsSoilNode() const {
  // The atomic fetch_or lets several elements mark a shared node at once without losing a bit.
  // Relaxed order is enough because no other data is published through the flag.
  std::atomic_ref<std::uint8_t>(FList->FFlags[static_cast<std::size_t>(FSlot)])
      .fetch_or(TNodeList::flIsSoilNode, std::memory_order_relaxed);
}

// A null source or the node itself leaves everything as it is. The source may belong to another
// list, since only values are copied, never the slot.
void TNode::Assign(const TNode& Node) const {
  if (!Node || Node == *this) return;
  const std::int32_t id = Node.ID();
  const TQvxPointRec coord = Node.Coord();
  const bool middle = Node.SoilMiddleNode(), soil = Node.IsSoilNode();
  // The number is written only when it differs, so copying between equally numbered nodes keeps
  // the implicit numbering and the lookup index. makeIDsExplicit has to come first, because FIDs
  // is empty while the numbers follow the slots.
  if (ID() != id) {
    FList->makeIDsExplicit();
    FList->FIDs[static_cast<std::size_t>(FSlot)] = id;
    FList->numberingChanged();
  }
  SetCoord(coord);
  SetSoilMiddleNode(middle);
  SetIsSoilNode(soil);
}

void TNode::Reset() const { SetIsSoilNode(false); }

std::string TNode::GetName() const { return TranslateText("Node") + " " + IntToStr(ID()); }

std::string TNode::ToString() const { return GetName() + " " + GetUpdatedCoord().ToString(); }

// --- TNodeList ----------------------------------------------------------------------

void TNodeList::SetCapacity(std::int32_t ACapacity) {
  if (ACapacity < FCount) lists_detail::RaiseArgumentOutOfRange();
  const auto n = static_cast<std::size_t>(ACapacity);
  // While numbers follow the slots FIDs takes no room; makeIDsExplicit later reserves it from the
  // capacity of FCoords.
  if (!FIDsBySlot) FIDs.reserve(n);
  FCoords.reserve(n);
  FFlags.reserve(n);
  if (!FPositions.empty()) FPositions.reserve(n);
}

std::int32_t TNodeList::newSlot(std::int32_t ID, double X, double Y, double Z) {
  // The limit is on slots and not on FCount, because deleted nodes keep their slots and the slot
  // count can be the larger of the two.
  if (FCoords.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    nodes_detail::RaiseIntOverflow();
  const auto slot = static_cast<std::int32_t>(FCoords.size());
  // Runs before the coordinate is appended, so it writes numbers for the existing slots only. With
  // three nodes from Add, a node numbered 10 gets slot 3 and FIDs becomes 1, 2, 3, 10.
  if (FIDsBySlot && ID != slot + 1) makeIDsExplicit();
  if (!FIDsBySlot) FIDs.push_back(ID);
  FCoords.push_back(TQvxPointRec::Create(X, Y, Z));
  FFlags.push_back(0);
  // Once allocated, the updated arrays must have an entry for each slot, as HasUpdatedCoord
  // indexes them without a range check.
  if (FUpdatedAllocated.load(std::memory_order_relaxed)) {
    FHasUpdated.push_back(0);
    FUpdatedCoords.emplace_back();
  }
  return slot;
}

void TNodeList::AddMany(std::int32_t ACount, const std::function<TQvxPointRec(std::int32_t)>& ACoordOf,
                        bool AIsSoilNode) {
  if (ACount <= 0) return;
  constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
  // Both counts are checked, by subtraction so that the test itself cannot overflow. After
  // deletions there are more slots than nodes, so the slots may run out first.
  if (FCount > largest - ACount || FCoords.size() > static_cast<std::size_t>(largest - ACount))
    nodes_detail::RaiseIntOverflow();
  const std::size_t base = FCoords.size();
  const std::int32_t first = FCount + 1;
  // As Add numbers them: slot base + i gets number first + i.
  if (FIDsBySlot && static_cast<std::size_t>(first) != base + 1) makeIDsExplicit();
  const std::size_t end = base + static_cast<std::size_t>(ACount);
  FCoords.resize(end);
  FFlags.resize(end);
  if (!FIDsBySlot) FIDs.resize(end);
  const std::uint8_t flags = AIsSoilNode ? flIsSoilNode : 0;
  // Each range writes its own slots, both ends included, so the threads need no lock. FCount, the
  // positions and the updated arrays are extended only after the loop; if ACoordOf throws, cutting
  // these arrays back to base is enough to undo the addition.
  try {
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        "Add nodes",
        [&](int AFrom, int ATo) {
          for (int i = AFrom; i <= ATo; ++i) {
            const std::size_t slot = base + static_cast<std::size_t>(i);
            FCoords[slot] = ACoordOf(i);
            FFlags[slot] = flags;
            if (!FIDsBySlot) FIDs[slot] = first + i;
          }
        },
        ACount, nodes_detail::AddedNodesPerRange, tppNormal);
  } catch (...) {
    // Nothing added.
    FCoords.resize(base);
    FFlags.resize(base);
    if (!FIDsBySlot) FIDs.resize(base);
    throw;
  }
  if (FUpdatedAllocated.load(std::memory_order_relaxed)) {
    FHasUpdated.resize(end, 0);
    FUpdatedCoords.resize(end);
  }
  if (!FPositions.empty())
    for (std::size_t slot = base; slot < end; ++slot) FPositions.push_back(static_cast<std::int32_t>(slot));
  FCount += ACount;
  // The new nodes continue the numbering by position, so only an index that is already built, and
  // does not know them, has to go.
  if (FIDIndexReady.load(std::memory_order_relaxed)) numberingChanged();
}

TNode TNodeList::Add(double X, double Y, double Z) {
  if (FCount == std::numeric_limits<std::int32_t>::max()) nodes_detail::RaiseIntOverflow();
  return AddNode(FCount + 1, X, Y, Z);
}

TNode TNodeList::AddNode(std::int32_t ID, double X, double Y, double Z) {
  // While the order is implicit no node was ever deleted, so the new slot is the
  // new position.
  const std::int32_t slot = newSlot(ID, X, Y, Z);
  if (!FPositions.empty()) FPositions.push_back(slot);
  ++FCount;
  // A number equal to the new count keeps number and position in step. Without an index there is
  // then nothing stale to drop, and the scan counter runs on.
  if (ID != FCount || FIDIndexReady.load(std::memory_order_relaxed)) numberingChanged();
  return TNode(this, slot);
}

TNode TNodeList::Insert(std::int32_t AIndex, std::int32_t ID, double X, double Y, double Z) {
  if (AIndex < 0 || AIndex > FCount) lists_detail::RaiseArgumentOutOfRange();
  // Appending is left to AddNode, which can keep the order implicit. It also covers the empty
  // list, so makePositionsExplicit below has at least one node to write.
  if (AIndex == FCount) return AddNode(ID, X, Y, Z);
  const std::int32_t slot = newSlot(ID, X, Y, Z);
  // Must run before FCount grows: it writes the positions of the old nodes, and the new slot is
  // then inserted among them.
  makePositionsExplicit();
  FPositions.insert(FPositions.begin() + AIndex, slot);
  ++FCount;
  numberingChanged();
  return TNode(this, slot);
}

void TNodeList::Delete(std::int32_t AIndex) {
  checkIndex(AIndex);
  makePositionsExplicit();
  const std::int32_t slot = FPositions[static_cast<std::size_t>(AIndex)];
  FPositions.erase(FPositions.begin() + AIndex);
  --FCount;
  // An empty FPositions means identity order, so it must not remain beside leftover slots. If
  // three slots were left, the next Add would use slot 3 while position 0 would resolve to slot 0,
  // a deleted node.
  if (FCount == 0) {
    // No node is left whose handle must stay valid: start afresh.
    Clear();
    return;
  }
  // The slot stays allocated (handles of other nodes keep their slots); only an
  // updated coordinate it held is dropped from the count.
  if (FUpdatedAllocated.load(std::memory_order_relaxed) && FHasUpdated[static_cast<std::size_t>(slot)]) {
    FHasUpdated[static_cast<std::size_t>(slot)] = 0;
    FUpdatedCount.fetch_sub(1, std::memory_order_relaxed);
  }
  numberingChanged();
}

std::int32_t TNodeList::Remove(const TNode& ANode) {
  const std::int32_t index = IndexOf(ANode);
  if (index >= 0) Delete(index);
  return index;
}

// Only the entries in FPositions are swapped. Slots, and with them numbers, coordinates and
// handles, stay as they are.
void TNodeList::Exchange(std::int32_t AIndex1, std::int32_t AIndex2) {
  checkIndex(AIndex1);
  checkIndex(AIndex2);
  if (AIndex1 == AIndex2) return;
  makePositionsExplicit();
  std::swap(FPositions[static_cast<std::size_t>(AIndex1)], FPositions[static_cast<std::size_t>(AIndex2)]);
  numberingChanged();
}

void TNodeList::Move(std::int32_t ACurIndex, std::int32_t ANewIndex) {
  checkIndex(ACurIndex);
  checkIndex(ANewIndex);
  if (ACurIndex == ANewIndex) return;
  makePositionsExplicit();
  const auto cur = FPositions.begin() + ACurIndex, dest = FPositions.begin() + ANewIndex;
  // Rotating shifts the nodes in between by one place. From A B C D, Move(0, 2) gives B C A D and
  // Move(2, 0) gives C A B D.
  if (ACurIndex < ANewIndex) std::rotate(cur, cur + 1, dest + 1);
  else std::rotate(dest, cur, cur + 1);
  numberingChanged();
}

// Both shortcuts are restored, so the next node gets slot 0 again. FUpdatedAllocated must fall
// together with its arrays, or newSlot would append to arrays that no longer match the slots.
// Handles taken earlier refer to slots that are gone.
void TNodeList::Clear() {
  FIDs = {};
  FIDsBySlot = true;
  FCoords = {};
  FFlags = {};
  FHasUpdated = {};
  FUpdatedCoords = {};
  FUpdatedAllocated.store(false, std::memory_order_relaxed);
  FUpdatedCount.store(0, std::memory_order_relaxed);
  FPositions = {};
  FCount = 0;
  numberingChanged();
}

void TNodeList::checkIndex(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= FCount) lists_detail::RaiseArgumentOutOfRange();
}

TNode TNodeList::Items(std::int32_t AIndex) const {
  checkIndex(AIndex);
  // The const_cast is needed because a handle can write to its node; a const list therefore still
  // hands out handles that can change it.
  return TNode(const_cast<TNodeList*>(this), slotAt(AIndex));
}

// Constant time while the order is implicit, a linear search afterwards, which Remove pays as
// well. A null node or one of another list fails the first test and gives -1.
std::int32_t TNodeList::IndexOf(const TNode& ANode) const {
  if (ANode.FList != this) return -1;
  if (FPositions.empty()) return ANode.FSlot < FCount ? ANode.FSlot : -1;
  const auto it = std::find(FPositions.begin(), FPositions.end(), ANode.FSlot);
  return it == FPositions.end() ? -1 : static_cast<std::int32_t>(it - FPositions.begin());
}

// Writes out the numbers the slots already implied. No number changes here, so the index stays
// valid until the caller changes one.
void TNodeList::makeIDsExplicit() {
  if (!FIDsBySlot) return;
  FIDs.reserve(FCoords.capacity());
  FIDs.resize(FCoords.size());
  for (std::size_t slot = 0; slot < FIDs.size(); ++slot) FIDs[slot] = static_cast<std::int32_t>(slot) + 1;
  FIDsBySlot = false;
}

// Callers make sure the list has a node: with FCount 0 the result would be empty and still mean
// identity order.
void TNodeList::makePositionsExplicit() {
  if (!FPositions.empty()) return;
  FPositions.resize(static_cast<std::size_t>(FCount));
  for (std::int32_t i = 0; i < FCount; ++i) FPositions[static_cast<std::size_t>(i)] = i;
}

// Takes no lock, so it must not run while another thread looks up a number.
void TNodeList::numberingChanged() {
  FIDIndexReady.store(false, std::memory_order_relaxed);
  FIDTable = {};
  FIDIndex = {};
  FScansSinceChange.store(0, std::memory_order_relaxed);
}

TNode TNodeList::FindNodeByID(const TNodeList& List, std::int32_t ID) {
  if (List.FIDIndexReady.load(std::memory_order_acquire)) return List.findByIndex(ID);
  // Each call that finds no index counts, whether it hits or misses. fetch_add returns the old
  // value, so after a change calls 1 to 8 scan and call 9 builds the index.
  if (List.FScansSinceChange.fetch_add(1, std::memory_order_relaxed) >= nodes_detail::ScansBeforeIndex) {
    List.buildIndex();
    return List.findByIndex(ID);
  }
  for (std::int32_t i = 0; i < List.FCount; ++i) {
    const std::int32_t slot = List.slotAt(i);
    if (List.idOfSlot(slot) == ID) return TNode(const_cast<TNodeList*>(&List), slot);
  }
  return {};
}

void TNodeList::buildIndex() const {
  std::lock_guard lock(FIndexLock);
  // Several lookups may reach the limit together. Those that waited for the lock find the index
  // ready and leave it alone.
  if (FIDIndexReady.load(std::memory_order_relaxed)) return;
  FIDTable = {};
  FIDIndex = {};
  // 64-bit bounds, because the difference between two 32-bit numbers may not fit in 32 bits.
  std::int64_t lowest = std::numeric_limits<std::int32_t>::max(), highest = std::numeric_limits<std::int32_t>::min();
  for (std::int32_t i = 0; i < FCount; ++i) {
    const std::int32_t id = idOfSlot(slotAt(i));
    lowest = std::min<std::int64_t>(lowest, id);
    highest = std::max<std::int64_t>(highest, id);
  }
  // The table stays below about four entries per node. Four nodes numbered 10, 12, 14 and 25 span
  // 15, less than 16, and get a table of 16 entries; with 26 as the last number the sorted pairs
  // are used. An empty list also takes that branch and leaves both containers empty.
  if (FCount > 0 && highest - lowest < 4 * static_cast<std::int64_t>(FCount)) {
    // Compact numbers: a direct table, filled from the back so the first node wins.
    FIDTableBase = static_cast<std::int32_t>(lowest);
    FIDTable.assign(static_cast<std::size_t>(highest - lowest + 1), -1);
    for (std::int32_t i = FCount - 1; i >= 0; --i) {
      const std::int32_t slot = slotAt(i);
      FIDTable[static_cast<std::size_t>(static_cast<std::int64_t>(idOfSlot(slot)) - lowest)] = slot;
    }
  } else {
    // (number, position), sorted; the first of each number kept, then its slot.
    std::vector<std::pair<std::int32_t, std::int32_t>> index;
    index.reserve(static_cast<std::size_t>(FCount));
    for (std::int32_t i = 0; i < FCount; ++i) index.emplace_back(idOfSlot(slotAt(i)), i);
    // Pairs compare by number and then by position, so unique keeps the node that comes first in
    // the list. Numbers 100, 7, 100 sort to (7,1), (100,0), (100,2), and the last pair is dropped.
    // Slots replace positions only afterwards, because slot order can differ from list order.
    std::sort(index.begin(), index.end());
    index.erase(
        std::unique(index.begin(), index.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        index.end());
    for (auto& entry : index) entry.second = slotAt(entry.second);
    FIDIndex = std::move(index);
  }
  // Set last, with release order: a lookup that reads true with acquire also sees the finished
  // table or pairs.
  FIDIndexReady.store(true, std::memory_order_release);
}

TNode TNodeList::findByIndex(std::int32_t ID) const {
  if (!FIDTable.empty()) {
    // Widened before subtracting, since ID may be any 32-bit number. An entry of -1 marks a number
    // inside the range that no node carries.
    const std::int64_t offset = static_cast<std::int64_t>(ID) - FIDTableBase;
    if (offset < 0 || offset >= static_cast<std::int64_t>(FIDTable.size())) return {};
    const std::int32_t slot = FIDTable[static_cast<std::size_t>(offset)];
    return slot < 0 ? TNode() : TNode(const_cast<TNodeList*>(this), slot);
  }
  const auto it = std::lower_bound(FIDIndex.begin(), FIDIndex.end(), ID,
                                   [](const auto& entry, std::int32_t id) { return entry.first < id; });
  if (it == FIDIndex.end() || it->first != ID) return {};
  return TNode(const_cast<TNodeList*>(this), it->second);
}

void TNodeList::ensureUpdatedStorage() {
  if (FUpdatedAllocated.load(std::memory_order_acquire)) return;
  std::lock_guard lock(FUpdatedLock);
  // Checked again under the lock, or a second thread would wipe the coordinates that the first has
  // already stored.
  if (FUpdatedAllocated.load(std::memory_order_relaxed)) return;
  FHasUpdated.assign(FCoords.size(), 0);
  FUpdatedCoords.assign(FCoords.size(), TQvxPointRec());
  FHasUpdated.reserve(FCoords.capacity());
  FUpdatedCoords.reserve(FCoords.capacity());
  // The flag goes up only when both arrays have their full size, because readers index them as
  // soon as they see it.
  FUpdatedAllocated.store(true, std::memory_order_release);
}

void TNodeList::setUpdatedCoord(std::int32_t ASlot, const TQvxPointRec& Value) {
  const auto slot = static_cast<std::size_t>(ASlot);
  // A value this close counts as equal to Coord, so a stored one is dropped and GetUpdatedCoord
  // falls back to Coord. For a node at x = 1, an update to 1 + 5e-13 is not kept.
  if (TQvxPointRec::Distance(FCoords[slot], Value) < nodes_detail::UpdatedCoordTolerance) {
    if (FUpdatedAllocated.load(std::memory_order_acquire) && FHasUpdated[slot]) {
      FHasUpdated[slot] = 0;
      FUpdatedCount.fetch_sub(1, std::memory_order_relaxed);
    }
    return;
  }
  ensureUpdatedStorage();
  FUpdatedCoords[slot] = Value;
  // The count changes only when the mark flips, so overwriting a stored coordinate does not count
  // the node twice.
  if (!FHasUpdated[slot]) {
    FHasUpdated[slot] = 1;
    FUpdatedCount.fetch_add(1, std::memory_order_relaxed);
  }
}

std::int32_t TNodeList::UpdatedCoordCount() const { return FUpdatedCount.load(std::memory_order_relaxed); }

void TNodeList::ConvertCoord(double CoordFactor) {
  if (!std::isfinite(CoordFactor) || CoordFactor <= 0.0) lists_detail::RaiseArgumentOutOfRange();
  if (geometry_compare::SameValue(CoordFactor, 1.0)) return;
  const bool anyUpdated = FUpdatedAllocated.load(std::memory_order_acquire);
  // Walks positions, not slots, so the slots of deleted nodes are left out.
  for (std::int32_t i = 0; i < FCount; ++i) {
    const auto slot = static_cast<std::size_t>(slotAt(i));
    // Must precede setUpdatedCoord, which measures against the coordinate in FCoords. With factor
    // 0.001, a node at 0 with an updated x of 5e-10 ends up 5e-13 apart and loses its updated
    // coordinate.
    FCoords[slot] = CoordFactor * FCoords[slot];
    // A node without an updated coordinate would get CoordFactor × Coord, its own
    // coordinate: it keeps none. A stored one is scaled and set again, so that
    // one that comes within the tolerance is dropped.
    if (anyUpdated && FHasUpdated[slot])
      setUpdatedCoord(static_cast<std::int32_t>(slot), CoordFactor * FUpdatedCoords[slot]);
  }
}

}  // namespace qvx
