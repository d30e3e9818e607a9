/*
 * Keeps soil stress points as small records in blocks that never move, and works out what a record
 * does not hold from its address and its element. A record's registration leads to its list; the
 * list turns the address into a number, and the number into a group, a local index and the element
 * that answers for the coordinate. Coordinates given explicitly, updated coordinates and histories
 * lie in side stores of the list, and a flag in the record tells whether its entry counts. The
 * first element to make points fixes the points per element, on which that arithmetic rests until
 * Clear. Points are made on many threads only after a check that the elements claim separate,
 * still unused numbers.
 */
#include "model/datamodel/StressPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>

#include "core/QvxTasks.h"
#include "core/Translate.h"
#include "runtime/Format.h"
#include "runtime/Lists.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPointPositions.h"
#include "platform/os/LargePages.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace stress_points_detail {
// An updated coordinate closer than this to the coordinate is not stored.
constexpr double UpdatedCoordTolerance = 1e-12;
// The smallest block a growing list adds.
constexpr std::int32_t MinBlockSize = 4096;
// The fewest elements whose points are made on many threads, and the fewest a thread takes.
constexpr std::int32_t ParallelElements = 1 << 14;
constexpr int ElementsPerRange = 4096;
}  // namespace stress_points_detail

// --- the registrations of the lists ------------------------------------------------
//
// A soil point names its list by a 16-bit registration instead of a pointer:
// the list takes one when it is made and gives it back when it goes.

namespace stress_points_detail {
// One entry for each 16-bit value, so an index of that type cannot fall outside the table. Since 0
// names no list, at most 65535 lists can exist at once.
constexpr std::size_t MaxLists = std::size_t{1} << 16;
std::atomic<TStressPointList*> Lists[MaxLists];
std::mutex ListsLock;
std::vector<std::uint16_t> FreeRegistrations;
// Wider than a registration, so that it can reach 65536 and be refused by Register instead of
// wrapping round to 0.
std::uint32_t NextRegistration = 1;  // 0 names no list

// Numbers given back are used again, the latest first, before a new one is drawn, so the limit
// applies to lists alive together and not to lists ever made.
std::uint16_t Register(TStressPointList* AList) {
  const std::lock_guard lock(ListsLock);
  std::uint16_t registration = 0;
  if (!FreeRegistrations.empty()) {
    registration = FreeRegistrations.back();
    FreeRegistrations.pop_back();
  } else {
    if (NextRegistration >= MaxLists) throw EInvalidOperation("Too many stress-point lists at once");
    registration = static_cast<std::uint16_t>(NextRegistration++);
  }
  Lists[registration].store(AList, std::memory_order_release);
  return registration;
}

// The entry is emptied before the number becomes free; both happen under the lock, so Register
// cannot hand the number out in between and have its new entry wiped.
void Unregister(std::uint16_t ARegistration) {
  const std::lock_guard lock(ListsLock);
  Lists[ARegistration].store(nullptr, std::memory_order_release);
  FreeRegistrations.push_back(ARegistration);
}
}  // namespace stress_points_detail

// --- TStressPoint -------------------------------------------------------------------

void TStressPoint::SetIPL(std::int32_t AIPL) {
  // A code beyond one byte (or the byte of no state) is no state, not the state of its low byte.
  const std::int64_t code = AIPL < 0 ? -static_cast<std::int64_t>(AIPL) : AIPL;
  // -13 is stored as 13, and 300 becomes 0xFF rather than 44 (300 - 256). The code was widened to
  // 64 bits before the sign change because the smallest 32-bit value has no positive counterpart
  // in 32 bits.
  FIPL = code < kNoPlasticState ? static_cast<std::uint8_t>(code) : kNoPlasticState;
}

void TStressPoint::SetIPLHistory(TPlasticPointSet AValue) {
  const auto raw = static_cast<std::uint32_t>(AValue.Raw());
  if (Kind() == kStructure) AsStructure().FIPLHistory = raw;
  else if (Kind() == kSoil) TStressPointList::ListOf(*this)->setHistory(*this, raw);
}

// A soil point given a coordinate stops following its element, and SoilElement answers null from
// then on. An updated coordinate stored earlier stays as it is; it is not compared with the new
// coordinate.
void TStressPoint::SetCoord(const TQvxPointRec& AValue) {
  if (Kind() == kStructure) AsStructure().FCoord = AValue;
  else if (Kind() == kSoil) TStressPointList::ListOf(*this)->setExplicitCoord(*this, AValue);
}

void TStressPoint::SetUpdatedCoord(const TQvxPointRec& AValue) {
  const bool differs = TQvxPointRec::Distance(Coord(), AValue) >= stress_points_detail::UpdatedCoordTolerance;
  if (Kind() == kStructure) {
    std::unique_ptr<TQvxPointRec>& updated = AsStructure().FUpdatedCoord;
    if (!differs) updated.reset();
    else if (updated) *updated = AValue;
    else updated = std::make_unique<TQvxPointRec>(AValue);
    return;
  }
  if (Kind() != kSoil) return;
  // Dropping a soil point's updated coordinate only clears the flag below. The old value stays in
  // the list's array, where it is not read until a new one has overwritten it.
  if (differs) TStressPointList::ListOf(*this)->setUpdatedCoord(*this, AValue);
  else SetFlag(fHasUpdatedCoord, false);
}

const TSoilElem* TStressPoint::SoilElement() const {
  return Kind() == kSoil ? TStressPointList::ListOf(*this)->elementOf(*this) : nullptr;
}

std::string TStressPoint::Name() const { return TranslateText("Stress point") + " " + IntToStr(ID()); }

std::string TStressPoint::ToString() const { return Name() + " " + UpdatedCoord().ToString(); }

// --- TStressPointList ---------------------------------------------------------------

TStressPointList::TStressPointList() : FRegistration(stress_points_detail::Register(this)) {}

// The registration goes back last, because from then on another list may take the same number.
TStressPointList::~TStressPointList() {
  Clear();
  stress_points_detail::Unregister(FRegistration);
}

// Takes no lock, as it runs on nearly every access to a soil point. Entry 0 is never written,
// since registrations start at 1, so it stays null.
TStressPointList* TStressPointList::ListOf(std::uint16_t ARegistration) {
  return stress_points_detail::Lists[ARegistration].load(std::memory_order_relaxed);
}

void TStressPointList::resetPoint(TStressPoint& APoint) {
  // The flag is the only sign that the map holds an entry for this number, so it is looked at
  // before the state is overwritten.
  if (APoint.Flag(TStressPoint::fExplicitCoord)) {
    const std::lock_guard lock(FExplicitLock);
    FExplicitCoords.erase(numberOf(APoint));
  }
  // This also clears the flags for the updated coordinate and the history, so values left in those
  // arrays cannot show up in a later point at this position.
  APoint.FState = TStressPoint::kEmpty;
  APoint.FIPL = TStressPoint::kNoPlasticState;
  APoint.FList = 0;
}

// Adds room behind the existing blocks without touching them, which is what keeps pointers to
// points valid while the list grows.
void TStressPointList::addBlock(std::int32_t ASize) {
  TBlock block;
  block.First = FCapacity;
  block.Size = ASize;
  const std::size_t bytes = static_cast<std::size_t>(ASize) * sizeof(TStressPoint);
  // Plain new leaves the bytes unset; the constructors below are the first to write to them, after
  // the advice on large pages has been given.
  block.Memory.reset(new std::byte[bytes]);
  AdviseLargePages(block.Memory.get(), bytes);
  block.Points = reinterpret_cast<TStressPoint*>(block.Memory.get());
  for (std::int32_t i = 0; i < ASize; ++i) ::new (block.Points + i) TStressPoint();
  // slot and numberOf try the first block through these two fields and search FBlocks only when
  // the point lies elsewhere.
  if (FBlocks.empty()) {
    FFirstBlockPoints = block.Points;
    FFirstBlockSize = ASize;
  }
  FBlocks.push_back(std::move(block));
  FCapacity += ASize;
  // Both arrays are indexed by position, so once allocated they must cover the whole capacity,
  // which is why this follows the line that raises it. Resizing may move them, so no other thread
  // may use them while a block is added.
  if (FUpdatedAllocated.load(std::memory_order_acquire)) FUpdatedCoords.resize(static_cast<std::size_t>(FCapacity));
  if (FHistoriesAllocated.load(std::memory_order_acquire)) FHistories.resize(static_cast<std::size_t>(FCapacity));
}

// The division in positionIn is unsigned, so a record lying before a block gives a huge index and
// fails the same comparison as one lying behind it. Index 3 in a block with First 4096 gives
// number 4100; 0 means that no block holds the record.
std::int32_t TStressPointList::numberInLaterBlock(const TStressPoint& APoint) const {
  for (const TBlock& block : FBlocks) {
    const std::uintptr_t index = positionIn(APoint, block.Points);
    if (index < static_cast<std::uintptr_t>(block.Size)) return block.First + static_cast<std::int32_t>(index) + 1;
  }
  return 0;
}

// Needs an index below the capacity. Blocks are in order of First, so the block wanted is the one
// before the first that starts beyond the index: with starts 0, 4096 and 8192, index 5000 stops at
// 8192 and is answered by the block at 4096, offset 904.
TStressPoint* TStressPointList::slotInLaterBlock(std::int32_t AIndex) const {
  const auto it = std::upper_bound(FBlocks.begin(), FBlocks.end(), AIndex,
                                   [](std::int32_t i, const TBlock& b) { return i < b.First; });
  return it[-1].Points + (AIndex - it[-1].First);
}

void TStressPointList::SetCount(std::int32_t ACount) {
  if (ACount < 0) lists_detail::RaiseArgumentOutOfRange();
  if (ACount > FCapacity) {
    // Without a capacity set beforehand the blocks grow by half of what is there.
    const std::int32_t grow = std::max(FCapacity / 2, stress_points_detail::MinBlockSize);
    // With a capacity of 20000, a count of 20001 adds 10000 positions, while a count of 50000 adds
    // exactly the 30000 that are lacking. The inner minimum keeps the capacity within 32 bits.
    addBlock(std::max(ACount - FCapacity, std::min(grow, std::numeric_limits<std::int32_t>::max() - FCapacity)));
  }
  // Runs only when the list gets shorter. It keeps the rule that positions from the count up to
  // the capacity are empty records, so lengthening has nothing to prepare.
  for (std::int32_t i = ACount; i < FCount; ++i) resetPoint(*slot(i));
  FCount = ACount;
}

void TStressPointList::SetCapacity(std::int32_t ACapacity) {
  if (ACapacity < FCount) lists_detail::RaiseArgumentOutOfRange();
  if (ACapacity > FCapacity) addBlock(ACapacity - FCapacity);
}

void TStressPointList::Clear() {
  // The points were constructed in place in raw bytes, so the block's Memory would release the
  // bytes without ending the points.
  for (TBlock& block : FBlocks)
    for (std::int32_t i = 0; i < block.Size; ++i) block.Points[i].~TStressPoint();
  FBlocks.clear();
  FFirstBlockPoints = nullptr;
  FFirstBlockSize = 0;
  FCount = 0;
  FCapacity = 0;
  FOwners = {};
  FOtherOwners = {};
  // The next element to make points fixes this number anew, and the next weights given are taken.
  // The element list followed and the registration are kept.
  FPointsPerElement = 0;
  FPositionWeights.clear();
  {
    const std::lock_guard lock(FExplicitLock);
    FExplicitCoords.clear();
  }
  FUpdatedCoords = {};
  FUpdatedAllocated.store(false, std::memory_order_release);
  FHistories = {};
  FHistoriesAllocated.store(false, std::memory_order_release);
}

TStressPoint* TStressPointList::Items(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= FCount) lists_detail::RaiseArgumentOutOfRange();
  TStressPoint* point = slot(AIndex);
  return point->Kind() == TStressPoint::kEmpty ? nullptr : point;
}

std::int32_t TStressPointList::IndexOf(const TStressPoint* APoint) const {
  // Only this list's soil points lie in its blocks.
  if (!APoint || APoint->Kind() != TStressPoint::kSoil || APoint->FList != FRegistration) return -1;
  const std::int32_t number = numberOf(*APoint);
  // Get also refuses a number beyond the count, so a record in reserved room is not reported as a
  // member.
  return number > 0 && Get(number) == APoint ? number - 1 : -1;
}

// A new point comes back with neither a coordinate nor an owner. The caller must supply one before
// the point is read, because coordOf takes a point without the explicit flag to belong to an
// element's group.
TStressPoint* TStressPointList::claim(std::int32_t AID, bool& AExisted) {
  if (AID < 1) lists_detail::RaiseArgumentOutOfRange();
  if (TStressPoint* existing = Get(AID)) {
    AExisted = true;
    return existing;
  }
  AExisted = false;
  if (AID > FCount) SetCount(AID);
  TStressPoint* point = slot(AID - 1);
  point->FState = TStressPoint::kSoil;
  point->FList = FRegistration;
  return point;
}

TStressPoint* TStressPointList::Add(std::int32_t AID, double X, double Y, double Z) {
  bool existed = false;
  TStressPoint* point = claim(AID, existed);
  if (!existed) setExplicitCoord(*point, {X, Y, Z});
  return point;
}

// A point ends in one of two ways: it follows the element that owns its group and stores nothing,
// or it gets a coordinate of its own. With 4 points per element, number 10 is local index 1 of
// group 2 (9 % 4 and 9 / 4), the group of numbers 9 to 12; it can follow only an element that
// makes 4 points and passes local index 1.
TStressPoint* TStressPointList::AddOfElement(std::int32_t AID, const TSoilElem& AElement, std::int32_t ALocalIndex) {
  bool existed = false;
  TStressPoint* point = claim(AID, existed);
  const std::int32_t perElement = AElement.GetNrStressPoints();
  if (existed) {
    // The element that now carries the number answers for the point (the one
    // that made it may be gone); a coordinate given explicitly stays.
    if (!point->Flag(TStressPoint::fExplicitCoord) && perElement == FPointsPerElement &&
        (AID - 1) % perElement == ALocalIndex)
      setOwner((AID - 1) / perElement, &AElement);
    return point;
  }
  // The first element with points decides for the whole list. Elements with another number of
  // points are still accepted, but their new points get explicit coordinates.
  if (FPointsPerElement == 0 && perElement > 0) {
    FPointsPerElement = perElement;
    if (!FElements) FOwners.reserve(static_cast<std::size_t>(FCapacity / perElement) + 1);
  }
  // The point is found from its number: the element's group must be its own.
  if (perElement == FPointsPerElement && (AID - 1) % perElement == ALocalIndex) {
    const std::int32_t group = (AID - 1) / perElement;
    const TSoilElem* owner = ownerOf(group);
    if (owner == &AElement) return point;
    // The first point of a group names its element.
    const bool claimed = FElements ? FOtherOwners.contains(group) || groupHasOtherPoints(group, AID) : owner != nullptr;
    // An element list that is followed answers with whichever element has the number, even one
    // that made no points here, so an owner found there proves no claim; an entry in FOtherOwners
    // or another point in the group does. Without such a list, an owner is present only because
    // setOwner put it there.
    if (!claimed) {
      setOwner(group, &AElement);
      return point;
    }
  }
  // The point cannot be traced back to AElement by its number, so its present position is stored.
  // It does not move with the nodes afterwards.
  setExplicitCoord(*point, elementCoord(AElement, ALocalIndex));
  return point;
}

void TStressPointList::AddOfElements(const TSoilElemList& AElements, std::int32_t AFirst, std::int32_t ALast) {
  const auto made = [&AElements](std::int32_t AIndex) {
    TSoilElem* element = AElements.Items(AIndex);
    return element && !element->IsFiltered() ? element : nullptr;
  };
  // The first element makes its points alone: it fixes the points per element.
  std::int32_t next = AFirst;
  // next is left just behind the element that made its points, so that element is not visited
  // again by either way of going on.
  while (next < ALast)
    if (TSoilElem* element = made(next++)) {
      element->CreateStressPoints(*this);
      break;
    }
  const auto oneByOne = [&] {
    for (std::int32_t i = next; i < ALast; ++i)
      if (TSoilElem* element = made(i)) element->CreateStressPoints(*this);
  };
  const std::int32_t perElement = FPointsPerElement;
  // With no other owners kept and each element found under its own number, AddOfElement returns as
  // soon as ownerOf gives that element. The threads then never write to FOtherOwners, which no
  // lock guards.
  if (FElements != &AElements || !FOtherOwners.empty() || perElement <= 0 ||
      ALast - next < stress_points_detail::ParallelElements)
    return oneByOne();
  // Each point then belongs to its element's own group and is claimed by that element alone: checked first.
  std::mutex lock;
  bool fits = true;
  std::int64_t lowest = std::numeric_limits<std::int64_t>::max(), highest = 0;
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      "Check stress point owners",
      [&](int AFrom, int ATo) {
        bool own = true;
        std::int64_t low = std::numeric_limits<std::int64_t>::max(), high = 0;
        // The ranges include ATo, and positions count from next. A range stops at its first
        // element that does not fit, since one is enough to rule out the threaded way.
        for (int i = AFrom; i <= ATo && own; ++i) {
          const TSoilElem* element = made(next + i);
          if (!element) continue;
          const std::int64_t number = element->GlobalID().AsOneBasedIndex();
          own = number >= 1 && element->GetNrStressPoints() == perElement &&
                AElements.Get(element->GlobalID()) == element;
          // Element 3 with 4 points each covers numbers 9 to 12. The products are 64-bit so that
          // numbers too large for the list are noticed below instead of wrapping.
          low = std::min(low, (number - 1) * perElement + 1);
          high = std::max(high, number * perElement);
        }
        const std::lock_guard guard(lock);
        fits = fits && own;
        lowest = std::min(lowest, low);
        highest = std::max(highest, high);
      },
      ALast - next, stress_points_detail::ElementsPerRange, tppNormal);
  // A lowest number within the count could meet an existing point, whose handling in AddOfElement
  // changes the owners. If no element is left to make points, lowest stays at its maximum and
  // highest at 0, and the loop below does nothing.
  if (!fits || lowest <= FCount || highest > std::numeric_limits<std::int32_t>::max()) return oneByOne();
  // The count the last point would set, set once: no element's claim changes it.
  if (highest > FCount) SetCount(static_cast<std::int32_t>(highest));
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      "Make stress points",
      [&](int AFrom, int ATo) {
        for (int i = AFrom; i <= ATo; ++i)
          if (TSoilElem* element = made(next + i)) element->CreateStressPoints(*this);
      },
      ALast - next, stress_points_detail::ElementsPerRange, tppNormal);
}

// The owners are read under the old list, then FElements changes, and only then are they stored
// again, because both ownerOf and setOwner choose their store by FElements. A group without an
// owner is not carried over; a newly followed list answers for it by number.
void TStressPointList::FollowElements(const TSoilElemList* AElements) {
  if (AElements == FElements) return;
  // The owners kept so far move to the new way of keeping them.
  std::vector<std::pair<std::int32_t, const TSoilElem*>> owners;
  if (FElements) {
    // Owners found by number are not stored anywhere, so each group that begins within the count
    // is asked for, the last one even if only partly filled.
    for (std::int32_t group = 0; FPointsPerElement > 0 && group * FPointsPerElement < FCount; ++group)
      if (const TSoilElem* owner = ownerOf(group)) owners.emplace_back(group, owner);
  } else {
    for (std::size_t group = 0; group < FOwners.size(); ++group)
      if (FOwners[group]) owners.emplace_back(static_cast<std::int32_t>(group), FOwners[group]);
  }
  FOwners = {};
  FOtherOwners = {};
  FElements = AElements;
  for (const auto& [group, owner] : owners) setOwner(group, owner);
}

// An entry in FOtherOwners goes before the followed list, as it records that a different element
// made the group. Groups count from 0 and elements from 1, so group 2 asks for element 3.
const TSoilElem* TStressPointList::ownerOf(std::int32_t AGroup) const {
  if (!FElements)
    return static_cast<std::size_t>(AGroup) < FOwners.size() ? FOwners[static_cast<std::size_t>(AGroup)] : nullptr;
  if (!FOtherOwners.empty())
    if (const auto found = FOtherOwners.find(AGroup); found != FOtherOwners.end()) return found->second;
  return FElements->Get(TSoilElemGlobalID::CreateFromOneBasedIndex(AGroup + 1));
}

// Keeps FOtherOwners down to the real exceptions: when the followed list already gives this
// element, an older entry for the group is removed, as it would otherwise hide the element.
void TStressPointList::setOwner(std::int32_t AGroup, const TSoilElem* AElement) {
  if (!FElements) {
    const auto group = static_cast<std::size_t>(AGroup);
    if (group >= FOwners.size()) FOwners.resize(group + 1, nullptr);
    FOwners[group] = AElement;
  } else if (FElements->Get(TSoilElemGlobalID::CreateFromOneBasedIndex(AGroup + 1)) == AElement) {
    FOtherOwners.erase(AGroup);
  } else {
    FOtherOwners[AGroup] = AElement;
  }
}

// Numbers beyond the count read as null through Get, so a group reaching past the end of the list
// needs no separate check.
bool TStressPointList::groupHasOtherPoints(std::int32_t AGroup, std::int32_t AID) const {
  const std::int32_t first = AGroup * FPointsPerElement + 1;
  for (std::int32_t n = first; n < first + FPointsPerElement; ++n)
    if (n != AID && Get(n)) return true;
  return false;
}

// The first table that is not empty stays until Clear, and later ones must match it exactly, value
// for value. It also applies to points already made that follow their element, because their
// positions are computed at each reading.
bool TStressPointList::SetPositionWeights(const std::vector<std::vector<double>>& AWeights) {
  if (FPositionWeights.empty()) FPositionWeights = AWeights;
  return FPositionWeights == AWeights;
}

// The sum is not divided by the total weight: weights 0.25 and 0.75 on X values 2 and 6 give 0.5 +
// 4.5 = 5. Nodes or weights without a counterpart are left out.
TQvxPointRec WeightedNodePosition(const TSoilElem& AElement, std::span<const double> AWeights) {
  const auto terms = std::min<std::int32_t>(AElement.NodeCount(), static_cast<std::int32_t>(AWeights.size()));
  TQvxPointRec position;
  for (std::int32_t j = 0; j < terms; ++j) {
    const TNode node = AElement.Node(j);
    if (!node) continue;
    const TQvxPointRec& c = node.Coord();
    const double weight = AWeights[static_cast<std::size_t>(j)];
    position.X += weight * c.X;
    position.Y += weight * c.Y;
    position.Z += weight * c.Z;
  }
  return position;
}

TQvxPointRec TStressPointList::elementCoord(const TSoilElem& AElement, std::int32_t ALocalIndex) const {
  if (static_cast<std::size_t>(ALocalIndex) >= FPositionWeights.size()) return AElement.StressPointCoord(ALocalIndex);
  return WeightedNodePosition(AElement, FPositionWeights[static_cast<std::size_t>(ALocalIndex)]);
}

TQvxPointRec TStressPointList::coordOf(const TStressPoint& APoint) const {
  if (APoint.Flag(TStressPoint::fExplicitCoord)) {
    // Another thread may be adding a coordinate, which can rearrange the map during the search.
    const std::lock_guard lock(FExplicitLock);
    const auto found = FExplicitCoords.find(numberOf(APoint));
    return found == FExplicitCoords.end() ? TQvxPointRec{} : found->second;
  }
  // A point without the flag was made by AddOfElement, which had fixed FPointsPerElement by then,
  // so the divisor is not zero.
  const std::int32_t index = numberOf(APoint) - 1;
  const std::int32_t local = index % FPointsPerElement;
  const TSoilElem* owner = ownerOf(index / FPointsPerElement);
  // Gone from the element list followed (deleted, or renumbered away): no position.
  if (!owner || owner->GetNrStressPoints() != FPointsPerElement) return {};
  return elementCoord(*owner, local);
}

// Answers null in the cases where coordOf uses a stored coordinate or falls back to the origin, so
// a non-null result is the element the position really comes from.
const TSoilElem* TStressPointList::elementOf(const TStressPoint& APoint) const {
  if (APoint.Kind() != TStressPoint::kSoil || APoint.Flag(TStressPoint::fExplicitCoord) || FPointsPerElement <= 0)
    return nullptr;
  const TSoilElem* owner = ownerOf((numberOf(APoint) - 1) / FPointsPerElement);
  return owner && owner->GetNrStressPoints() == FPointsPerElement ? owner : nullptr;
}

void TStressPointList::setExplicitCoord(TStressPoint& APoint, const TQvxPointRec& AValue) {
  const std::lock_guard lock(FExplicitLock);
  FExplicitCoords[numberOf(APoint)] = AValue;
  // Set after the entry exists: if storing it fails, the point goes on following its element.
  APoint.SetFlag(TStressPoint::fExplicitCoord, true);
}

void TStressPointList::setUpdatedCoord(TStressPoint& APoint, const TQvxPointRec& AValue) {
  // The array is made by whichever thread stores the first value. Threads that waited for the lock
  // find the mark set on the second look and leave the array alone. The mark is set after the
  // resize, with release order, so a thread that sees it also sees the full array.
  if (!FUpdatedAllocated.load(std::memory_order_acquire)) {
    const std::lock_guard lock(FUpdatedLock);
    if (!FUpdatedAllocated.load(std::memory_order_relaxed)) {
      // Sized by capacity rather than count, so the count can rise within the reserved room
      // without the array moving.
      FUpdatedCoords.resize(static_cast<std::size_t>(FCapacity));
      FUpdatedAllocated.store(true, std::memory_order_release);
    }
  }
  // No lock is needed here, since each point writes only its own position.
  FUpdatedCoords[static_cast<std::size_t>(numberOf(APoint) - 1)] = AValue;
  APoint.SetFlag(TStressPoint::fHasUpdatedCoord, true);
}

void TStressPointList::setHistory(TStressPoint& APoint, std::uint32_t AValue) {
  // An empty history is expressed by the flag alone, so clearing histories never allocates the
  // array.
  if (AValue == 0) {
    APoint.SetFlag(TStressPoint::fHasHistory, false);
    return;
  }
  if (!FHistoriesAllocated.load(std::memory_order_acquire)) {
    const std::lock_guard lock(FHistoriesLock);
    if (!FHistoriesAllocated.load(std::memory_order_relaxed)) {
      FHistories.resize(static_cast<std::size_t>(FCapacity));
      FHistoriesAllocated.store(true, std::memory_order_release);
    }
  }
  FHistories[static_cast<std::size_t>(numberOf(APoint) - 1)] = AValue;
  APoint.SetFlag(TStressPoint::fHasHistory, true);
}

void TStressPointList::ConvertCoord(double CoordFactor) {
  if (std::fabs(CoordFactor - 1.0) <= 1e-12) return;
  for (std::int32_t i = 0; i < FCount; ++i) {
    TStressPoint* point = slot(i);
    if (point->Kind() == TStressPoint::kEmpty) continue;
    // Coord is worked out before setExplicitCoord takes FExplicitLock; it may need that same lock,
    // which cannot be taken twice by one thread. The value comes from the nodes as they stand now,
    // so nodes scaled beforehand would bring the factor in twice.
    setExplicitCoord(*point, CoordFactor * point->Coord());
    // The flag is already set, so the array exists, and i is the point's position in it. The
    // scaled value is stored without comparing it with the coordinate again.
    if (point->HasUpdatedCoord()) FUpdatedCoords[static_cast<std::size_t>(i)] = CoordFactor * updatedCoordOf(*point);
  }
}

}  // namespace qvx
