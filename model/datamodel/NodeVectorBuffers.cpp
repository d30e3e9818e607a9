/*
 * Stores vectors per node and per stress point, and extreme values per node, in flat arrays of
 * doubles indexed by ID, and maps contour types to those extremes. Node vectors are either the
 * buffer's own or a block shared with another holder, which is copied back before the first
 * change. Stress point vectors are interpolated from the node vectors with shape values, but a
 * load only checks the IDs and marks the work as waiting. The first read by ID, or a change to the
 * node vectors, makes them. So the order is prepare, fill the nodes, interpolate, read, and the
 * element list must stay alive while the work waits.
 */
#include "model/datamodel/NodeVectorBuffers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/Exceptions.h"
#include "model/datamodel/ElementLoops.h"
#include "model/datamodel/StressPoints.h"

namespace qvx {

namespace node_vector_buffers {

[[noreturn]] void RaiseRange() { throw ERangeError("Range check error"); }

// Entry AFirst of a record of AStride doubles numbered AID, checked against the buffer.
std::size_t RecordIndex(std::size_t ABufferSize, std::int32_t AID, std::size_t AStride) {
  // The sign is checked before the cast, since -1 would become a huge unsigned value.
  if (AID < 0) RaiseRange();
  const std::size_t first = static_cast<std::size_t>(AID) * AStride;
  // The whole record has to fit, not just its first entry. With a stride of 3, ID 4 starts at 12
  // and needs 15 entries; in a buffer of 15, ID 5 raises.
  if (first + AStride > ABufferSize) RaiseRange();
  return first;
}

template <class TBuffer>
void Scale(TBuffer& ABuffer, double AFactor) {
  for (double& value : ABuffer) value *= AFactor;
}

// Factors within 1e-12 of 1 count as no conversion, so callers can skip touching the buffers.
bool IsUnitFactor(double AFactor) { return std::fabs(AFactor - 1.0) <= 1e-12; }

// Σ N[l] · value(l) over the positions whose weight is at least 1e-10 in size.
template <class TValueAt>
TQvxPointRec Interpolate(const TShapeArray& N, std::int32_t ACount, TValueAt AValueAt) {
  TQvxPointRec sum;
  for (std::int32_t l = 0; l < ACount; ++l) {
    const double w = N[static_cast<std::size_t>(l)];
    // A skipped position is not read at all, so a NaN or infinite value there does not spoil the
    // sum, as 0 · NaN would.
    if (std::fabs(w) < 1e-10) continue;
    const TQvxPointRec v = AValueAt(l);
    sum.X += w * v.X;
    sum.Y += w * v.Y;
    sum.Z += w * v.Z;
  }
  return sum;
}

}  // namespace node_vector_buffers

// --- TBufNodeVectorData --------------------------------------------------------------------

std::size_t TBufNodeVectorData::nodeIndex(std::int32_t ANodeID) const {
  return node_vector_buffers::RecordIndex(nodeEntries(), ANodeID, 3);
}

// Makes room for IDs 0 to ANrNodes: 4 nodes give 3 · 4 + 3 = 15 entries, the first three for node
// 0. With an unchanged size the old vectors stay until they are set. Waiting stress points are
// dropped, not made, because they belong to the node vectors about to be replaced.
void TBufNodeVectorData::PrepareNodeFilling(std::int32_t ANrNodes) {
  if (ANrNodes < 0) node_vector_buffers::RaiseRange();
  dropPending();
  const std::size_t size = 3 * static_cast<std::size_t>(ANrNodes) + 3;
  // Shared vectors of that size are kept as they are (until one is set).
  if (shared() && FSharedEntries == size) return;
  ownNodeVectors();
  if (FNodeBuffer.size() != size) FNodeBuffer.resize(size, 0.0);
}

// Swaps the own buffer for AVectors when both hold the same bytes, and returns whether it did.
// AVectors starts at node 1, so ACount is one less than the number of records here. AKeeper owns
// that memory and is held for as long as the block is in use.
bool TBufNodeVectorData::ShareEqualNodeVectors(std::shared_ptr<const void> AKeeper, const double* AVectors,
                                               std::size_t ACount) {
  if (shared() || !AVectors || !AKeeper || FNodeBuffer.size() < 3 || ACount != (FNodeBuffer.size() - 3) / 3)
    return false;
  // Node 0's entries must be what the shared buffer answers for them.
  static constexpr double Zeros[3] = {};
  // The comparison is on bytes, not numbers: 0.0 and -0.0 differ, while NaNs with the same bits
  // are equal. Sharing therefore never changes a stored value.
  if (std::memcmp(FNodeBuffer.data(), Zeros, sizeof(Zeros)) != 0 ||
      std::memcmp(FNodeBuffer.data() + 3, AVectors, 3 * ACount * sizeof(double)) != 0)
    return false;
  std::lock_guard lock(FShareLock);
  FSharedEntries = FNodeBuffer.size();
  FSharedKeeper = std::move(AKeeper);
  FNodeBuffer = TLargeVector<double>();  // its memory goes (an assigned {} would keep it)
  // Stored last, with release order, so that a thread that sees the pointer also sees the entry
  // count and the keeper set above.
  FShared.store(AVectors, std::memory_order_release);
  return true;
}

// Goes back to an own copy so that the vectors can be changed without touching the shared block.
// The copy starts at entry 3 because the block has no node 0, whose entries stay zero.
void TBufNodeVectorData::ownShared() {
  std::lock_guard lock(FShareLock);
  // Looked up again under the lock: another thread may have made the copy while this one waited.
  const double* shared = this->shared();
  if (!shared) return;
  TLargeVector<double> own(FSharedEntries, 0.0);
  std::memcpy(own.data() + 3, shared, (FSharedEntries - 3) * sizeof(double));
  FNodeBuffer = std::move(own);
  // Readers that see no shared block see the own one. The entry count stays: a
  // setter on another thread that saw the block still reads it for its index.
  FShared.store(nullptr, std::memory_order_release);
  // Released only after the pointer is null, since the keeper may be the last owner of the block.
  FSharedKeeper.reset();
}

void TBufNodeVectorData::SetVector(std::int32_t ANodeID, double X, double Y, double Z) {
  // The index comes first, so a bad ID raises before any waiting work is done or a shared block is
  // copied.
  const std::size_t i = nodeIndex(ANodeID);
  // Waiting stress points are made from the node vectors as they are before this change;
  // afterwards they would mix old and new values.
  makePendingStressPoints();
  ownNodeVectors();
  FNodeBuffer[i] = X;
  FNodeBuffer[i + 1] = Y;
  FNodeBuffer[i + 2] = Z;
}

TQvxPointRec TBufNodeVectorData::GetVector(std::int32_t ANodeID) const {
  const std::size_t i = nodeIndex(ANodeID);
  if (shared()) return {entry(i), entry(i + 1), entry(i + 2)};
  return {FNodeBuffer[i], FNodeBuffer[i + 1], FNodeBuffer[i + 2]};
}

TQvxPointRec TBufNodeVectorData::GetStressPointVector(std::int32_t AStressPointID) const {
  makePendingStressPoints();
  const std::size_t i = node_vector_buffers::RecordIndex(FStressPointBuffer.size(), AStressPointID, 3);
  return {FStressPointBuffer[i], FStressPointBuffer[i + 1], FStressPointBuffer[i + 2]};
}

// Answers for one point from its element's nodes while the interpolation waits, which spares the
// pass over all elements. Without an element, with nothing waiting, or when the element is not
// found in the list, it reads by ID, which does make them all.
TQvxPointRec TBufNodeVectorData::GetStressPointVector(const TSoilElem* AElement, const TStressPoint& APoint) const {
  TQvxPointRec vector;
  if (AElement && FStressPointsPending.load(std::memory_order_acquire) && pendingVector(*AElement, APoint, vector))
    return vector;
  return GetStressPointVector(APoint.ID());
}

bool TBufNodeVectorData::pendingVector(const TSoilElem& AElement, const TStressPoint& APoint,
                                       TQvxPointRec& AVector) const {
  // Written before the waiting began and kept until the next step (read as the node vectors are).
  const TSoilElemList* elements = FPendingElements;
  if (!elements) return false;
  // The element's place in the list: that of its global ID while the list numbers its elements by place.
  const std::int32_t e = AElement.GlobalID().AsOneBasedIndex() - 1;
  // The ID only suggests a place, so the entry there must be this very element. Global ID 8 looks
  // at place 7; if another element is there, the caller falls back to the full buffer.
  if (e < 0 || e >= elements->Count() || elements->Items(e) != &AElement ||
      static_cast<std::size_t>(e) >= FPendingUnfiltered.size())
    return false;
  std::int32_t k = 0;
  while (k < AElement.NrStressPoints() && AElement.GetStressPoint(k) != &APoint) ++k;
  // The position k within the element picks the shape values, while the point's ID picks its
  // record in the buffer. The two are not interchangeable.
  if (k == AElement.NrStressPoints()) return false;
  // The checks and values of interpolatePending for this one point.
  node_vector_buffers::RecordIndex(FPendingSize, APoint.ID(), 3);
  AVector = {};
  // Zero is the answer here because the full pass skips such points too and leaves their entries
  // at the zero fill.
  if (!FPendingUnfiltered[static_cast<std::size_t>(e)] || static_cast<std::size_t>(k) >= FPendingShapes.size())
    return true;
  const std::int32_t nodeCount = AElement.NodeCount();
  TQvxPointRec vectors[MaxShapeNodes];
  for (std::int32_t l = 0; l < nodeCount; ++l) {
    const TNode node = AElement.Node(l);
    vectors[l] = node ? GetVector(node.ID()) : TQvxPointRec{};
  }
  AVector = node_vector_buffers::Interpolate(FPendingShapes[static_cast<std::size_t>(k)], nodeCount,
                                             [&](std::int32_t l) { return vectors[l]; });
  return true;
}

// Checks the IDs and records what is needed to interpolate later; no vector is computed here. The
// first element's stress point count and shape values stand for the whole list, so its elements
// must be of one kind. An empty list changes nothing.
void TBufNodeVectorData::InterpolateStressPoints(const TSoilElemList& ASoilElems) {
  if (ASoilElems.Count() == 0) return;
  const TSoilElem& first = *ASoilElems.Items(0);
  const std::size_t points =
      static_cast<std::size_t>(first.NrStressPoints()) * static_cast<std::size_t>(ASoilElems.Count());
  // One record more than there are points, for ID 0. With 12 points in each of 100 elements that
  // is 3 · 1200 + 3 = 3603 entries.
  const std::size_t size = 3 * points + 3;
  // One byte per element lets the threads below write their own flags without a race; the packed
  // bits of a vector<bool> would share bytes. The flags also fix the filter state as of the load,
  // whatever is filtered later.
  std::vector<std::uint8_t> unfiltered(static_cast<std::size_t>(ASoilElems.Count()), 0);
  const std::size_t shapeCount = TStressPointShapes(first).Values.size();
  // The checks the interpolation would make, so that a node or stress point the
  // buffers have no room for fails the load, not a later read.
  const std::size_t nodeEntries = this->nodeEntries();
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      "Check node vector interpolation",
      [&](int AFrom, int ATo) {
        for (int e = AFrom; e <= ATo; ++e) {
          const TSoilElem* element = ASoilElems.Items(e);
          if (!element || element->IsFiltered()) continue;
          unfiltered[static_cast<std::size_t>(e)] = 1;
          for (std::int32_t l = 0; l < element->NodeCount(); ++l)
            if (const TNode node = element->Node(l)) node_vector_buffers::RecordIndex(nodeEntries, node.ID(), 3);
          const auto count = std::min<std::size_t>(static_cast<std::size_t>(element->NrStressPoints()), shapeCount);
          for (std::size_t k = 0; k < count; ++k)
            if (const TStressPoint* point = element->GetStressPoint(static_cast<std::int32_t>(k)))
              node_vector_buffers::RecordIndex(size, point->ID(), 3);
        }
      },
      ASoilElems.Count(), 1, tppNormal);
  std::lock_guard lock(FPendingLock);
  // The old step's vectors are not kept while the new ones wait (their memory goes too).
  FStressPointBuffer = TUnfilledLargeVector<double>();
  FPendingElements = &ASoilElems;
  FPendingUnfiltered = std::move(unfiltered);
  FPendingSize = size;
  FPendingShapes = TStressPointShapes(first).Values;
  // Set last, so that a reader that sees the flag also sees the list, flags, size and shapes
  // stored above.
  FStressPointsPending.store(true, std::memory_order_release);
}

// Made under the lock by the first reader, on its own thread; other readers
// wait for it. Not over the task controller's threads: the reader may be a
// task of another priority than the loop's, which would leave the loop to the
// helpers of that priority while they may all be waiting for this lock in
// ranges of a loop of their own.
void TBufNodeVectorData::interpolatePending() const {
  std::lock_guard lock(FPendingLock);
  // A reader that waited for the lock finds the work already done and leaves.
  if (!FStressPointsPending.load(std::memory_order_acquire)) return;
  const TSoilElemList& elements = *FPendingElements;
  FStressPointBuffer.resize(FPendingSize);
  // Points of filtered or missing elements are not written below, so they read as zero.
  std::fill(FStressPointBuffer.begin(), FStressPointBuffer.end(), 0.0);
  const TStressPointShapes shapes(*elements.Items(0));
  for (std::int32_t e = 0; e < elements.Count(); ++e) {
    if (!FPendingUnfiltered[static_cast<std::size_t>(e)]) continue;
    const TSoilElem& element = *elements.Items(e);
    const std::int32_t nodeCount = element.NodeCount();
    // The node vectors are gathered once per element and reused for each of its stress points. A
    // missing node counts as a zero vector. NodeCount must not exceed MaxShapeNodes.
    TQvxPointRec vectors[MaxShapeNodes];
    for (std::int32_t l = 0; l < nodeCount; ++l) {
      const TNode node = element.Node(l);
      vectors[l] = node ? GetVector(node.ID()) : TQvxPointRec{};
    }
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(element.NrStressPoints()), shapes.Values.size());
    for (std::size_t k = 0; k < count; ++k) {
      const TStressPoint* point = element.GetStressPoint(static_cast<std::int32_t>(k));
      if (!point) continue;
      const TQvxPointRec v =
          node_vector_buffers::Interpolate(shapes.Values[k], nodeCount, [&](std::int32_t l) { return vectors[l]; });
      const std::size_t i = node_vector_buffers::RecordIndex(FStressPointBuffer.size(), point->ID(), 3);
      FStressPointBuffer[i] = v.X;
      FStressPointBuffer[i + 1] = v.Y;
      FStressPointBuffer[i + 2] = v.Z;
    }
  }
  // Cleared only once the buffer is complete. If a range error leaves the loop early, the work
  // still counts as waiting.
  FStressPointsPending.store(false, std::memory_order_release);
}

// Forgets the waiting work without doing it. The null list makes pendingVector decline, and
// FStressPointBuffer is left as it is.
void TBufNodeVectorData::dropPending() {
  std::lock_guard lock(FPendingLock);
  FStressPointsPending.store(false, std::memory_order_release);
  FPendingElements = nullptr;
  FPendingUnfiltered = std::vector<std::uint8_t>();
}

// Unlike the vectors, the updated coordinates are computed at once and stored in the stress points
// themselves, so this buffer does not change.
void TBufNodeVectorData::InterpolateUpdatedCoord(const TSoilElemList& ASoilElems) const {
  if (ASoilElems.Count() == 0) return;
  const TStressPointShapes shapes(*ASoilElems.Items(0));
  ForEachUnfilteredElementInParallel("Interpolate updated coordinates", ASoilElems, [&](const TSoilElem& AElement) {
    const std::int32_t nodeCount = AElement.NodeCount();
    TQvxPointRec coords[MaxShapeNodes];
    for (std::int32_t l = 0; l < nodeCount; ++l) {
      const TNode node = AElement.Node(l);
      coords[l] = node ? node.UpdatedCoord() : TQvxPointRec{};
    }
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(AElement.NrStressPoints()), shapes.Values.size());
    for (std::size_t k = 0; k < count; ++k) {
      TStressPoint* point = AElement.GetStressPoint(static_cast<std::int32_t>(k));
      if (!point) continue;
      point->SetUpdatedCoord(
          node_vector_buffers::Interpolate(shapes.Values[k], nodeCount, [&](std::int32_t l) { return coords[l]; }));
    }
  });
}

void TBufNodeVectorData::ConvertValues(double AFactor) {
  // Leaving early also keeps a shared block shared and waiting stress points waiting.
  if (node_vector_buffers::IsUnitFactor(AFactor)) return;
  makePendingStressPoints();
  ownNodeVectors();
  node_vector_buffers::Scale(FNodeBuffer, AFactor);
  node_vector_buffers::Scale(FStressPointBuffer, AFactor);
}

// Only the node vectors become zero. Waiting stress points are made first, from the values before.
void TBufNodeVectorData::ZeroValues() {
  makePendingStressPoints();
  ownNodeVectors();
  std::fill(FNodeBuffer.begin(), FNodeBuffer.end(), 0.0);
}

void TBufNodeVectorData::Clear() {
  dropPending();
  {
    std::lock_guard lock(FShareLock);
    FShared.store(nullptr, std::memory_order_release);
    FSharedKeeper.reset();
    // The count is reset here, whereas ownShared keeps it.
    FSharedEntries = 0;
  }
  FNodeBuffer = TLargeVector<double>();
  FStressPointBuffer = TUnfilledLargeVector<double>();
}

// --- TBufExtremeData -----------------------------------------------------------------------

void TBufExtremeData::PrepareNodeFilling(std::int32_t ANrNodes) {
  if (ANrNodes < 0) node_vector_buffers::RaiseRange();
  FSize = ComponentCount * (static_cast<std::size_t>(ANrNodes) + 1);
  if (!FNodeBuffer.empty() && FNodeBuffer.size() != FSize) FNodeBuffer.resize(FSize, 0.0);
}

void TBufExtremeData::AllocateValues() {
  if (FNodeBuffer.empty() && FSize != 0) FNodeBuffer.resize(FSize, 0.0);
}

void TBufExtremeData::set(std::int32_t ANodeID, std::int8_t AComponent, double AValue) {
  const std::size_t i = node_vector_buffers::RecordIndex(FSize, ANodeID, ComponentCount);
  AllocateValues();
  FNodeBuffer[i + static_cast<std::size_t>(AComponent)] = AValue;
}

// An ID with no record gives NaN instead of raising, and this is checked first, so even the
// minimum magnitude is NaN there. That minimum has no entry of its own and is 0 for the other
// nodes. An unknown component raises.
double TBufExtremeData::Get(std::int32_t ANodeID, std::int8_t AIndex) const {
  if (ANodeID < 0 || static_cast<std::size_t>(ANodeID) * ComponentCount + ComponentCount > FSize)
    return std::numeric_limits<double>::quiet_NaN();
  if (AIndex == extreme_component::MinTotal) return 0.0;
  if (AIndex < 0 || AIndex >= ComponentCount) node_vector_buffers::RaiseRange();
  if (FNodeBuffer.empty()) return 0.0;  // prepared, nothing set
  return FNodeBuffer[static_cast<std::size_t>(ANodeID) * ComponentCount + static_cast<std::size_t>(AIndex)];
}

TQvxPointRec TBufExtremeData::GetMin(std::int32_t ANodeID) const {
  return {Get(ANodeID, extreme_component::MinX), Get(ANodeID, extreme_component::MinY),
          Get(ANodeID, extreme_component::MinZ)};
}

TQvxPointRec TBufExtremeData::GetMax(std::int32_t ANodeID) const {
  return {Get(ANodeID, extreme_component::MaxX), Get(ANodeID, extreme_component::MaxY),
          Get(ANodeID, extreme_component::MaxZ)};
}

void TBufExtremeData::ConvertValues(double AFactor) {
  if (!node_vector_buffers::IsUnitFactor(AFactor)) node_vector_buffers::Scale(FNodeBuffer, AFactor);
}

void TBufExtremeData::ZeroValues() { std::fill(FNodeBuffer.begin(), FNodeBuffer.end(), 0.0); }

// --- contour types -------------------------------------------------------------------------

namespace node_vector_buffers {

// A run of seven extreme types (minimum x, y, z, maximum x, y, z, maximum
// magnitude) and the minimum magnitude of the same quantity.
struct TExtremeFamily {
  TContourType First;
  TContourType MinTotal;
  TContourExtremeGroup Group;
};

// The first family whose run or minimum magnitude matches wins. A new quantity needs a row here
// and an assertion below.
constexpr TExtremeFamily ExtremeFamilies[] = {
    {TContourType::ctUxMin, TContourType::ctUtotMin, TContourExtremeGroup::cegTotalDisplacement},
    {TContourType::ctVxMin, TContourType::ctVtotMin, TContourExtremeGroup::cegTotalVelocity},
    {TContourType::ctAxMin, TContourType::ctAtotMin, TContourExtremeGroup::cegTotalAcceleration},
    {TContourType::ctPUxMin, TContourType::ctPUtotMin, TContourExtremeGroup::cegPhaseDisplacement},
    {TContourType::ctPVxMin, TContourType::ctPVtotMin, TContourExtremeGroup::cegPhaseVelocity},
    {TContourType::ctPAxMin, TContourType::ctPAtotMin, TContourExtremeGroup::cegPhaseAcceleration},
};

constexpr int Ord(TContourType AType) { return static_cast<int>(AType); }
// FindFamily uses the distance from the first type as the component number, so each run has to be
// contiguous: 0 for the minimum x up to 6 for the maximum magnitude. The assertions check only the
// ends; the order in between must follow extreme_component.
static_assert(Ord(TContourType::ctUtotMax) - Ord(TContourType::ctUxMin) == 6);
static_assert(Ord(TContourType::ctVtotMax) - Ord(TContourType::ctVxMin) == 6);
static_assert(Ord(TContourType::ctAtotMax) - Ord(TContourType::ctAxMin) == 6);
static_assert(Ord(TContourType::ctPUtotMax) - Ord(TContourType::ctPUxMin) == 6);
static_assert(Ord(TContourType::ctPVtotMax) - Ord(TContourType::ctPVxMin) == 6);
static_assert(Ord(TContourType::ctPAtotMax) - Ord(TContourType::ctPAxMin) == 6);

// The family of the type and the component it names; null when none.
const TExtremeFamily* FindFamily(TContourType AType, std::int8_t& AComponent) {
  for (const TExtremeFamily& family : ExtremeFamilies) {
    // For ctUtotMax the distance to ctUxMin is 6, the maximum magnitude of the total displacement.
    // Types before a run give a negative offset and are passed over.
    const int offset = Ord(AType) - Ord(family.First);
    if (offset >= 0 && offset < TBufExtremeData::ComponentCount) {
      AComponent = static_cast<std::int8_t>(offset);
      return &family;
    }
    if (AType == family.MinTotal) {
      AComponent = extreme_component::MinTotal;
      return &family;
    }
  }
  return nullptr;
}

}  // namespace node_vector_buffers

TContourExtremeGroup ContourTypeToExtremeGroup(TContourType AContourType) {
  std::int8_t component = 0;
  const auto* family = node_vector_buffers::FindFamily(AContourType, component);
  return family ? family->Group : TContourExtremeGroup::cegNone;
}

// Raises for other types, since 0 is itself a valid component. A caller that is unsure can first
// compare ContourTypeToExtremeGroup with cegNone.
std::int8_t ContourTypeToExtremeComponent(TContourType AContourType) {
  std::int8_t component = 0;
  if (!node_vector_buffers::FindFamily(AContourType, component))
    throw EArgumentException("Not an extreme contour type");
  return component;
}

}  // namespace qvx
