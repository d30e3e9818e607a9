// Result buffers of the vector quantities that the calculation delivers per
// node: displacements, velocities and accelerations (TBufNodeVectorData), and
// the per-node extremes of such a quantity over the calculation
// (TBufExtremeData). The result data owns them, sizes them before a step is
// loaded, lets the result loaders fill them and derives the vectors at the
// soil stress points by shape-function interpolation. The stress-point vectors
// are made at their first read, not at every load: most steps never read them,
// and they take as much memory as all the node vectors of the step and more.
//
// Values are in storage units. Node n keeps its vector at 3n .. 3n + 2 (entry
// 0 unused, so IDs index directly); stress points likewise by their ID.
// Accesses by ID are bounds-checked (ERangeError "Range check error").
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/Prefetch.h"
#include "core/LargeBlockAllocator.h"
#include "core/QvxPoint.h"
#include "model/QvxShapeFunctions.h"
#include "runtime/Enum.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TSoilElem;
class TSoilElemList;
class TStressPoint;

class TBufNodeVectorData {
public:
  TBufNodeVectorData() = default;
  TBufNodeVectorData(const TBufNodeVectorData&) = delete;
  TBufNodeVectorData& operator=(const TBufNodeVectorData&) = delete;

  // Node vectors are there, or else stress-point vectors are (made or waiting
  // for their first read).
  bool Available() const {
    return FStressPointsPending.load(std::memory_order_acquire) || nodeEntries() != 0 || !FStressPointBuffer.empty();
  }

  // Room for the nodes 1 .. ANrNodes; a buffer of that size keeps its vectors,
  // a resized one keeps what fits and gets zeros for the rest. It starts the
  // filling of a new step: stress-point vectors still waiting to be made from
  // the old node vectors are dropped (those already made stay).
  void PrepareNodeFilling(std::int32_t ANrNodes);
  // Stress-point vectors still waiting are made first, from the vectors they
  // were asked of.
  void SetVector(std::int32_t ANodeID, double X, double Y, double Z);
  TQvxPointRec GetVector(std::int32_t ANodeID) const;
  double GetX(std::int32_t ANodeID) const { return entry(nodeIndex(ANodeID)); }
  double GetY(std::int32_t ANodeID) const { return entry(nodeIndex(ANodeID) + 1); }
  double GetZ(std::int32_t ANodeID) const { return entry(nodeIndex(ANodeID) + 2); }

  // The vectors of the nodes 1 .. N of a buffer prepared for N nodes, read from then on in AVectors (N
  // tuples of three doubles in node order, kept alive by AKeeper) instead of the buffer's own, which are
  // freed: a block of the same vectors that another part of the program holds is then not kept twice. True
  // when AVectors holds exactly the buffer's vectors (to the bit); otherwise nothing changes. A change of the
  // vectors (SetVector, ConvertValues, ZeroValues, a PrepareNodeFilling to another size) first copies them
  // back into a block of the buffer's own.
  bool ShareEqualNodeVectors(std::shared_ptr<const void> AKeeper, const double* AVectors, std::size_t ACount);
  // Whether the node vectors are read in a block the buffer shares.
  bool SharesNodeVectors() const { return shared() != nullptr; }
  TQvxPointRec GetStressPointVector(std::int32_t AStressPointID) const;
  // The same for the stress point APoint of AElement: while the stress-point vectors wait for their first
  // read, this point's alone is made (from the node vectors and the elements noted, as the whole set would
  // make it), so that a reader of a few points (the model's surface) does not make them all.
  TQvxPointRec GetStressPointVector(const TSoilElem* AElement, const TStressPoint& APoint) const;
  // Asks the processor to load the node's vector ahead of a read (nothing for a
  // node beyond the buffer); callers that read the nodes of an element one by
  // one let those loads overlap.
  void PrefetchNode(std::int32_t ANodeID) const {
    const auto first = static_cast<std::size_t>(ANodeID) * 3;
    if (ANodeID < 1 || first + 3 > nodeEntries()) return;
    const double* shared = this->shared();
    PrefetchForRead(shared ? shared + (first - 3) : FNodeBuffer.data() + first);
  }

  // The vector at every stress point of every element that is not filtered
  // (inactive ones included), interpolated from the element's node vectors
  // with the shape functions, with room for all stress points of the list's
  // elements. Only the IDs are checked here (ERangeError, in parallel) and the
  // elements that are not filtered noted; the vectors are made at the first read
  // of one, on the reader's thread, with the node vectors of now and the
  // elements noted now. So the list must outlive the buffer's next PrepareNodeFilling,
  // InterpolateStressPoints or Clear (the data model owns both).
  void InterpolateStressPoints(const TSoilElemList& ASoilElems);
  // Whether stress-point vectors wait for their first read.
  bool IsStressPointInterpolationPending() const { return FStressPointsPending.load(std::memory_order_acquire); }
  // Moves the stress points of the elements that are not filtered to where the
  // updated node coordinates put them (updated-mesh calculations); in parallel.
  // The buffer's own vectors are not used.
  void InterpolateUpdatedCoord(const TSoilElemList& ASoilElems) const;

  // Rescales every vector; a factor within 1e-12 of 1 changes nothing.
  // Waiting stress-point vectors are made first, so that they are the scaled
  // interpolation of the unscaled vectors, to the last bit.
  void ConvertValues(double AFactor);
  // Zero vectors at every node (the stress-point vectors stay, waiting ones
  // made first).
  void ZeroValues();
  void Clear();

private:
  std::size_t nodeIndex(std::int32_t ANodeID) const;
  // The doubles of the node vectors (3 a node, entry 0 included), own or shared.
  const double* shared() const { return FShared.load(std::memory_order_acquire); }
  std::size_t nodeEntries() const { return shared() ? FSharedEntries : FNodeBuffer.size(); }
  // Entry AIndex (below nodeEntries()); the shared block lacks node 0's zeros.
  double entry(std::size_t AIndex) const {
    const double* shared = this->shared();
    if (!shared) return FNodeBuffer[AIndex];
    return AIndex < 3 ? 0.0 : shared[AIndex - 3];
  }
  // Makes the buffer's own block of the shared vectors (nothing when none are shared); threads that set
  // vectors at once make it once.
  void ownNodeVectors() {
    if (shared()) ownShared();
  }
  void ownShared();
  void makePendingStressPoints() const {
    if (FStressPointsPending.load(std::memory_order_acquire)) interpolatePending();
  }
  void interpolatePending() const;
  // The waiting vector of APoint of AElement, made alone; false where it is not found that way (the reader
  // makes them all then).
  bool pendingVector(const TSoilElem& AElement, const TStressPoint& APoint, TQvxPointRec& AVector) const;
  void dropPending();

  TLargeVector<double> FNodeBuffer;
  // The shared node vectors (node 1 first) in place of FNodeBuffer, which is empty then, with what keeps
  // them and the entries they stand for (3 per node and node 0's).
  std::atomic<const double*> FShared{nullptr};
  std::shared_ptr<const void> FSharedKeeper;
  std::size_t FSharedEntries = 0;
  std::mutex FShareLock;
  // Made by interpolatePending, under FPendingLock, before FStressPointsPending
  // is cleared.
  mutable TUnfilledLargeVector<double> FStressPointBuffer;
  mutable std::mutex FPendingLock;
  mutable std::atomic<bool> FStressPointsPending{false};
  const TSoilElemList* FPendingElements = nullptr;
  // Per element of FPendingElements: 1 when it was not filtered when asked.
  std::vector<std::uint8_t> FPendingUnfiltered;
  std::size_t FPendingSize = 0;
  // The shape values at the stress points of the first noted element's kind.
  std::vector<TShapeArray> FPendingShapes;
};

#define QVX_CONTOUR_EXTREME_GROUP(X) \
  X(cegNone)                         \
  X(cegTotalDisplacement)            \
  X(cegTotalVelocity) X(cegTotalAcceleration) X(cegPhaseDisplacement) X(cegPhaseVelocity) X(cegPhaseAcceleration)
QVX_ENUM(TContourExtremeGroup, std::uint8_t, QVX_CONTOUR_EXTREME_GROUP)

// The component numbers of an extreme record.
namespace extreme_component {
inline constexpr std::int8_t MinX = 0;
inline constexpr std::int8_t MinY = 1;
inline constexpr std::int8_t MinZ = 2;
inline constexpr std::int8_t MaxX = 3;
inline constexpr std::int8_t MaxY = 4;
inline constexpr std::int8_t MaxZ = 5;
inline constexpr std::int8_t MaxTotal = 6;
// The minimum of a magnitude, which is not stored: always 0.
inline constexpr std::int8_t MinTotal = -1;
}  // namespace extreme_component

// Per node the seven extremes of one vector quantity: minimum x, y, z,
// maximum x, y, z and the maximum magnitude.
class TBufExtremeData {
public:
  static constexpr std::int32_t ComponentCount = 7;

  TBufExtremeData() = default;
  TBufExtremeData(const TBufExtremeData&) = delete;
  TBufExtremeData& operator=(const TBufExtremeData&) = delete;

  // True once prepared: a prepared buffer answers 0 for every node it has room for
  // until values are set, whether or not its storage has been allocated.
  bool Available() const { return FSize != 0; }
  // True when the values are held in memory (a value has been set, or AllocateValues ran).
  bool HasValueStorage() const { return !FNodeBuffer.empty(); }

  // Room for the nodes 0 .. ANrNodes; a buffer of that size keeps its values. Nothing is
  // allocated here: most steps hold no extremes, and their buffers stay zeros without memory.
  void PrepareNodeFilling(std::int32_t ANrNodes);
  // Allocates the zeroed values of a prepared buffer; callers that set values from several
  // threads call it first (a single-threaded set allocates on its own).
  void AllocateValues();
  void SetMinX(std::int32_t ANodeID, double AValue) { set(ANodeID, extreme_component::MinX, AValue); }
  void SetMinY(std::int32_t ANodeID, double AValue) { set(ANodeID, extreme_component::MinY, AValue); }
  void SetMinZ(std::int32_t ANodeID, double AValue) { set(ANodeID, extreme_component::MinZ, AValue); }
  void SetMaxX(std::int32_t ANodeID, double AValue) { set(ANodeID, extreme_component::MaxX, AValue); }
  void SetMaxY(std::int32_t ANodeID, double AValue) { set(ANodeID, extreme_component::MaxY, AValue); }
  void SetMaxZ(std::int32_t ANodeID, double AValue) { set(ANodeID, extreme_component::MaxZ, AValue); }
  void SetMaxTot(std::int32_t ANodeID, double AValue) { set(ANodeID, extreme_component::MaxTotal, AValue); }

  // Component AIndex of the node: NaN for a node beyond the buffer (or an empty
  // buffer), 0 for MinTotal; another index outside 0 .. 6 raises ERangeError.
  double Get(std::int32_t ANodeID, std::int8_t AIndex) const;
  TQvxPointRec GetMin(std::int32_t ANodeID) const;
  TQvxPointRec GetMax(std::int32_t ANodeID) const;

  // Rescales every value; a factor within 1e-12 of 1 changes nothing.
  void ConvertValues(double AFactor);
  void ZeroValues();
  void Clear() {
    FNodeBuffer = TLargeVector<double>();
    FSize = 0;
  }

private:
  void set(std::int32_t ANodeID, std::int8_t AComponent, double AValue);

  // The prepared number of doubles; FNodeBuffer is either empty (all zeros) or of this size.
  std::size_t FSize = 0;
  TLargeVector<double> FNodeBuffer;
};

// The extreme buffer that answers an extreme contour type (the minima, maxima
// and magnitude extremes of total and phase displacements, velocities and
// accelerations); cegNone for every other type, the extremes of the ground
// acceleration included.
TContourExtremeGroup ContourTypeToExtremeGroup(TContourType AContourType);
// The component that TBufExtremeData::Get answers for a type of an extreme
// group (MinTotal for the minimum magnitudes); EArgumentException for any other type.
std::int8_t ContourTypeToExtremeComponent(TContourType AContourType);

}  // namespace qvx
