/*
 * Serves the mesh, results, project and library interfaces from plain containers in memory.
 * Queries look their data up through small helpers that return null for a missing entry, which the
 * methods mostly turn into an invalid-argument status. The library keeps objects registered under
 * a file name, holds a reference to each, and hands them out with a further reference for the
 * caller. It also records the latest create call and the number of such calls, under the same lock
 * as the registrations. Single lookups take zero-based element and node indices, while the range
 * queries take one-based IDs.
 */
#include "model/VistarXInMemory.h"

#include <cstddef>

#include "runtime/Utf.h"

namespace qvx {

namespace vistarx_in_memory {

constexpr TVistarStatus OK = VISTAR_S_OK;
constexpr TVistarStatus Invalid = VISTAR_E_INVALIDARG;

// Null for an index past the end. The comparison is made on the full 64 bits before the cast, so a
// huge index cannot be cut down to a valid one. The pointer goes into the vector and holds until
// the vector changes.
template <class T>
const T* At(const std::vector<T>& AItems, std::uint64_t AIndex) {
  return AIndex < AItems.size() ? &AItems[static_cast<std::size_t>(AIndex)] : nullptr;
}

// The map counterpart of At: null when the key is absent, so callers can test both kinds of lookup
// in the same way.
template <class TMap, class TKey>
const typename TMap::mapped_type* Lookup(const TMap& AMap, const TKey& AKey) {
  const auto it = AMap.find(AKey);
  return it == AMap.end() ? nullptr : &it->second;
}

// Components that are not stored read as zero, so a value {5} asked as a vector gives 5, 0, 0.
double Component(const std::vector<double>& AValues, std::size_t AIndex) {
  return AIndex < AValues.size() ? AValues[AIndex] : 0.0;
}

// Null means that the result or the place is unknown; AValue then stays as it was. An entry that
// exists but is empty is no error and gives 0.
TVistarStatus Scalar(const std::vector<double>* AValues, double& AValue) {
  if (!AValues) return Invalid;
  AValue = Component(*AValues, 0);
  return OK;
}

TVistarStatus Vector(const std::vector<double>* AValues, double& AX, double& AY, double& AZ) {
  if (!AValues) return Invalid;
  AX = Component(*AValues, 0);
  AY = Component(*AValues, 1);
  AZ = Component(*AValues, 2);
  return OK;
}

// Fills the whole tensor: stored components beyond its size are ignored and absent ones become
// zero.
TVistarStatus Tensor(const std::vector<double>* AValues, IResults::TTensor& ATensor) {
  if (!AValues) return Invalid;
  for (std::size_t i = 0; i < ATensor.size(); ++i) ATensor[i] = Component(*AValues, i);
  return OK;
}

// Running extremes of a range query, with the IDs of the places they were met.
struct TExtremes {
  // These zeros are also what a query reports when it met no value, so a caller has to look at
  // Found to tell that from a real extreme of 0.
  double Min = 0, Max = 0;
  // An ID of -1 stands for no known place.
  std::int64_t MinID = -1, MaxID = -1, MinElement = -1, MaxElement = -1;
  bool Found = false;

  // Takes the first component only, also for vector and tensor values. A null value, meaning
  // nothing is stored for the place, is passed over and does not count as zero.
  void Add(const std::vector<double>* AValues, std::int64_t AID, std::int64_t AElement) {
    if (!AValues) return;
    const double v = Component(*AValues, 0);
    // The first value sets both extremes whatever its sign. The strict comparisons keep the
    // earliest place on a tie: values 3, -2, 3 at IDs 1, 2, 3 give minimum -2 at ID 2 and maximum
    // 3 at ID 1.
    if (!Found || v < Min) Min = v, MinID = AID, MinElement = AElement;
    if (!Found || v > Max) Max = v, MaxID = AID, MaxElement = AElement;
    Found = true;
  }
};

// Null text becomes an empty string; other text must end with a null character, as its length is
// not passed.
std::string FromUtf16(const char16_t* AText) {
  if (!AText) return {};
  return Utf16ToUtf8(std::u16string_view(AText));
}

// Looks an object up by its exact file name. The result is cleared first, so an unknown name
// leaves the caller with null and a failure status. On success the caller owns one reference and
// has to release it.
template <class T>
TVistarStatus HandOut(std::mutex& ALock, const std::map<std::string, T*>& AObjects, const std::string& AFileName,
                      T** AResult) {
  if (!AResult) return Invalid;
  *AResult = nullptr;
  std::lock_guard lock(ALock);
  const auto it = AObjects.find(AFileName);
  if (it == AObjects.end()) return VISTAR_E_FAIL;
  // Counted while the lock is held; otherwise a registration under the same name on another thread
  // could release the object between the lookup and this call.
  it->second->AddRef();
  *AResult = it->second;
  return OK;
}

// Puts an object under a file name, replacing an earlier one of that name. The map holds a
// reference of its own, so the caller keeps the one it had.
template <class T>
void Register(std::mutex& ALock, std::map<std::string, T*>& AObjects, const std::string& AFileName, T* AObject) {
  // The new reference is taken before the old one is released. Registering the same object again
  // under its name thus goes from one map reference to two and back to one, and does not destroy
  // it in between.
  if (AObject) AObject->AddRef();
  std::lock_guard lock(ALock);
  // A new name gets a null slot here, which is why the release below is conditional.
  T*& slot = AObjects[AFileName];
  if (slot) slot->Release();
  slot = AObject;
}

}  // namespace vistarx_in_memory

// Returns a pointer into the cached UTF-16 text, so the caller must not free it and may use it
// only while the cache lives. The lock covers the lookup and the insertion together, as several
// threads may ask for texts at once.
const char16_t* TVistarTextCache::Get(const std::string& AText) {
  std::lock_guard lock(FLock);
  auto it = FTexts.find(AText);
  // Converts a text on its first request only; equal texts share one entry.
  if (it == FTexts.end()) it = FTexts.emplace(AText, Utf8ToUtf16(AText)).first;
  return it->second.c_str();
}

// --- mesh -------------------------------------------------------------------

TVistarStatus TVistarMemoryMesh::GetClusterCount(std::uint64_t& ACount) noexcept {
  ACount = Clusters.size();
  return vistarx_in_memory::OK;
}

TVistarStatus TVistarMemoryMesh::GetSoilElementCount(std::uint64_t& ACount) noexcept {
  ACount = Elements.size();
  return vistarx_in_memory::OK;
}

TVistarStatus TVistarMemoryMesh::GetNodeCount(std::uint64_t& ACount) noexcept {
  ACount = Nodes.size();
  return vistarx_in_memory::OK;
}

// Summed over the elements on each call, so the cost grows with the mesh: two elements with 3 and
// 4 stress points give 7.
TVistarStatus TVistarMemoryMesh::GetStressPointCount(std::uint64_t& ACount) noexcept {
  ACount = 0;
  for (const auto& e : Elements) ACount += e.StressPoints.size();
  return vistarx_in_memory::OK;
}

TVistarStatus TVistarMemoryMesh::GetMaterialPointCount(std::uint64_t& ACount) noexcept {
  ACount = 0;
  for (const auto& e : Elements) ACount += e.MaterialPoints.size();
  return vistarx_in_memory::OK;
}

// As in the other indexed queries of the mesh, an unknown index leaves the output untouched, so
// the status has to be checked before the value is used.
TVistarStatus TVistarMemoryMesh::GetClusterElementCount(std::uint64_t ACluster, std::uint64_t& ACount) noexcept {
  const auto* c = vistarx_in_memory::At(Clusters, ACluster);
  if (!c) return vistarx_in_memory::Invalid;
  ACount = c->Elements.size();
  return vistarx_in_memory::OK;
}

TVistarStatus TVistarMemoryMesh::GetElementNodeCount(std::uint64_t AElement, std::uint64_t& ACount) noexcept {
  const auto* e = vistarx_in_memory::At(Elements, AElement);
  if (!e) return vistarx_in_memory::Invalid;
  ACount = e->Nodes.size();
  return vistarx_in_memory::OK;
}

TVistarStatus TVistarMemoryMesh::GetElementMaterialPointCount(std::uint64_t AElement, std::uint64_t& ACount) noexcept {
  const auto* e = vistarx_in_memory::At(Elements, AElement);
  if (!e) return vistarx_in_memory::Invalid;
  ACount = e->MaterialPoints.size();
  return vistarx_in_memory::OK;
}

// Adds up the points of the cluster's elements; an element listed twice in the cluster counts
// twice.
TVistarStatus TVistarMemoryMesh::GetClusterMaterialPointCount(std::uint64_t ACluster, std::uint64_t& ACount) noexcept {
  const auto* c = vistarx_in_memory::At(Clusters, ACluster);
  if (!c) return vistarx_in_memory::Invalid;
  ACount = 0;
  for (const std::uint64_t index : c->Elements) {
    const auto* e = vistarx_in_memory::At(Elements, index);
    // A cluster that names an element outside the mesh fails the whole query. ACount then holds a
    // partial sum.
    if (!e) return vistarx_in_memory::Invalid;
    ACount += e->MaterialPoints.size();
  }
  return vistarx_in_memory::OK;
}

// Turns a position within a cluster into the index that the element queries expect.
TVistarStatus TVistarMemoryMesh::GetGlobalElementIndex(std::uint64_t ACluster, std::uint64_t ALocalIndex,
                                                       std::uint64_t& AElement) noexcept {
  const auto* c = vistarx_in_memory::At(Clusters, ACluster);
  // The second lookup runs only when the cluster exists, so a bad cluster and a bad position end
  // in the same status. The two-level queries below are built in the same way.
  const auto* e = c ? vistarx_in_memory::At(c->Elements, ALocalIndex) : nullptr;
  if (!e) return vistarx_in_memory::Invalid;
  AElement = *e;
  return vistarx_in_memory::OK;
}

// The node returned is a zero-based index that can be passed to GetNodeCoordinates.
TVistarStatus TVistarMemoryMesh::GetElementNode(std::uint64_t AElement, std::uint64_t APosition,
                                                std::uint64_t& ANode) noexcept {
  const auto* e = vistarx_in_memory::At(Elements, AElement);
  const auto* n = e ? vistarx_in_memory::At(e->Nodes, APosition) : nullptr;
  if (!n) return vistarx_in_memory::Invalid;
  ANode = *n;
  return vistarx_in_memory::OK;
}

TVistarStatus TVistarMemoryMesh::GetNodeCoordinates(std::uint64_t ANode, double& AX, double& AY, double& AZ) noexcept {
  const auto* p = vistarx_in_memory::At(Nodes, ANode);
  if (!p) return vistarx_in_memory::Invalid;
  AX = p->X, AY = p->Y, AZ = p->Z;
  return vistarx_in_memory::OK;
}

// Stress points are stored inside their element and addressed by their position in it; there is no
// mesh-wide index here.
TVistarStatus TVistarMemoryMesh::GetStressPointCoordinates(std::uint64_t AElement, std::uint64_t APosition, double& AX,
                                                           double& AY, double& AZ) noexcept {
  const auto* e = vistarx_in_memory::At(Elements, AElement);
  const auto* p = e ? vistarx_in_memory::At(e->StressPoints, APosition) : nullptr;
  if (!p) return vistarx_in_memory::Invalid;
  AX = p->X, AY = p->Y, AZ = p->Z;
  return vistarx_in_memory::OK;
}

// Hands back the stored ID as it is. The results use such IDs as map keys, not as positions.
TVistarStatus TVistarMemoryMesh::GetElementMaterialPointID(std::uint64_t AElement, std::uint64_t ALocalIndex,
                                                           std::uint64_t& AID) noexcept {
  const auto* e = vistarx_in_memory::At(Elements, AElement);
  const auto* id = e ? vistarx_in_memory::At(e->MaterialPoints, ALocalIndex) : nullptr;
  if (!id) return vistarx_in_memory::Invalid;
  AID = *id;
  return vistarx_in_memory::OK;
}

// A name that no volume has is not an error: the status is OK and the index -1. The comparison is
// exact, and the first of several equal names wins.
TVistarStatus TVistarMemoryMesh::GetVolumeIndexByName(const char16_t* AName, std::int32_t& AIndex) noexcept {
  if (!AName) return vistarx_in_memory::Invalid;
  // The text conversion allocates and may throw. An exception leaving a noexcept method would end
  // the process, so it becomes a failure status.
  try {
    const std::string name = vistarx_in_memory::FromUtf16(AName);
    AIndex = -1;
    for (std::size_t i = 0; i < VolumeNames.size(); ++i)
      if (VolumeNames[i] == name) {
        AIndex = static_cast<std::int32_t>(i);
        break;
      }
    return vistarx_in_memory::OK;
  } catch (...) {
    return VISTAR_E_FAIL;
  }
}

// --- results ----------------------------------------------------------------

const TVistarMemoryResults::TResult* TVistarMemoryResults::Find(std::uint64_t AResult) const {
  // A result is identified by its position in Results; the callers turn null into an
  // invalid-argument status.
  return vistarx_in_memory::At(Results, AResult);
}

TVistarStatus TVistarMemoryResults::GetResultCount(std::uint64_t& ACount) noexcept {
  ACount = Results.size();
  return vistarx_in_memory::OK;
}

// The text belongs to the cache of this object, so it must not be freed and ends with the results
// object. The location and continuity queries below hand out their texts in the same way.
TVistarStatus TVistarMemoryResults::GetResultName(std::uint64_t AResult, const char16_t*& AName) noexcept {
  const auto* r = Find(AResult);
  if (!r) return vistarx_in_memory::Invalid;
  try {
    AName = FTexts.Get(r->Name);
    return vistarx_in_memory::OK;
  } catch (...) {
    return VISTAR_E_FAIL;
  }
}

TVistarStatus TVistarMemoryResults::GetResultDataSize(std::uint64_t AResult, std::uint64_t& ASize) noexcept {
  const auto* r = Find(AResult);
  if (!r) return vistarx_in_memory::Invalid;
  // The size is a stored number; it is not worked out from the values and need not match the
  // components present.
  ASize = r->DataSize;
  return vistarx_in_memory::OK;
}

TVistarStatus TVistarMemoryResults::GetResultLocation(std::uint64_t AResult, const char16_t*& ALocation) noexcept {
  const auto* r = Find(AResult);
  if (!r) return vistarx_in_memory::Invalid;
  try {
    ALocation = FTexts.Get(r->Location);
    return vistarx_in_memory::OK;
  } catch (...) {
    return VISTAR_E_FAIL;
  }
}

TVistarStatus TVistarMemoryResults::GetResultNodalContinuity(std::uint64_t AResult,
                                                             const char16_t*& AContinuity) noexcept {
  const auto* r = Find(AResult);
  if (!r) return vistarx_in_memory::Invalid;
  try {
    AContinuity = FTexts.Get(r->NodalContinuity);
    return vistarx_in_memory::OK;
  } catch (...) {
    return VISTAR_E_FAIL;
  }
}

// Node values are keyed by element and node. With element -1 the node is the index in the mesh, as
// GetNodesMinMax reads it; with a real element it is the position within that element.
TVistarStatus TVistarMemoryResults::GetNodeScalar(std::uint64_t AResult, std::int64_t AElement, std::uint64_t ANode,
                                                  double& AValue) noexcept {
  const auto* r = Find(AResult);
  // An unknown result and a place without a value both arrive as null and give the same status.
  // The key is a pair of a signed and an unsigned 64-bit number, since the element may be -1.
  return vistarx_in_memory::Scalar(r ? vistarx_in_memory::Lookup(r->NodeValues, std::pair(AElement, ANode)) : nullptr,
                                   AValue);
}

// Any stored value can be asked as a scalar, vector or tensor; the query does not compare the form
// with the data size of the result.
TVistarStatus TVistarMemoryResults::GetNodeVector(std::uint64_t AResult, std::int64_t AElement, std::uint64_t ANode,
                                                  double& AX, double& AY, double& AZ) noexcept {
  const auto* r = Find(AResult);
  return vistarx_in_memory::Vector(r ? vistarx_in_memory::Lookup(r->NodeValues, std::pair(AElement, ANode)) : nullptr,
                                   AX, AY, AZ);
}

TVistarStatus TVistarMemoryResults::GetNodeTensor(std::uint64_t AResult, std::int64_t AElement, std::uint64_t ANode,
                                                  TTensor& AValues) noexcept {
  const auto* r = Find(AResult);
  return vistarx_in_memory::Tensor(r ? vistarx_in_memory::Lookup(r->NodeValues, std::pair(AElement, ANode)) : nullptr,
                                   AValues);
}

// The key is the zero-based element and the position of the stress point in it. Both are unsigned,
// so there is no -1 form as for nodes.
TVistarStatus TVistarMemoryResults::GetStressPointScalar(std::uint64_t AResult, std::uint64_t AElement,
                                                         std::uint64_t AStressPoint, double& AValue) noexcept {
  const auto* r = Find(AResult);
  return vistarx_in_memory::Scalar(
      r ? vistarx_in_memory::Lookup(r->StressPointValues, std::pair(AElement, AStressPoint)) : nullptr, AValue);
}

TVistarStatus TVistarMemoryResults::GetStressPointVector(std::uint64_t AResult, std::uint64_t AElement,
                                                         std::uint64_t AStressPoint, double& AX, double& AY,
                                                         double& AZ) noexcept {
  const auto* r = Find(AResult);
  return vistarx_in_memory::Vector(
      r ? vistarx_in_memory::Lookup(r->StressPointValues, std::pair(AElement, AStressPoint)) : nullptr, AX, AY, AZ);
}

TVistarStatus TVistarMemoryResults::GetStressPointTensor(std::uint64_t AResult, std::uint64_t AElement,
                                                         std::uint64_t AStressPoint, TTensor& AValues) noexcept {
  const auto* r = Find(AResult);
  return vistarx_in_memory::Tensor(
      r ? vistarx_in_memory::Lookup(r->StressPointValues, std::pair(AElement, AStressPoint)) : nullptr, AValues);
}

// One key is enough here, as a material point ID is not relative to an element.
TVistarStatus TVistarMemoryResults::GetMaterialPointScalar(std::uint64_t AResult, std::uint64_t AMaterialPoint,
                                                           double& AValue) noexcept {
  const auto* r = Find(AResult);
  return vistarx_in_memory::Scalar(r ? vistarx_in_memory::Lookup(r->MaterialPointValues, AMaterialPoint) : nullptr,
                                   AValue);
}

TVistarStatus TVistarMemoryResults::GetMaterialPointVector(std::uint64_t AResult, std::uint64_t AMaterialPoint,
                                                           double& AX, double& AY, double& AZ) noexcept {
  const auto* r = Find(AResult);
  return vistarx_in_memory::Vector(r ? vistarx_in_memory::Lookup(r->MaterialPointValues, AMaterialPoint) : nullptr, AX,
                                   AY, AZ);
}

TVistarStatus TVistarMemoryResults::GetMaterialPointTensor(std::uint64_t AResult, std::uint64_t AMaterialPoint,
                                                           TTensor& AValues) noexcept {
  const auto* r = Find(AResult);
  return vistarx_in_memory::Tensor(r ? vistarx_in_memory::Lookup(r->MaterialPointValues, AMaterialPoint) : nullptr,
                                   AValues);
}

// Searches the values stored without an element, under key -1. Node ID 7 reads key (-1, 6), and 7
// is the ID reported.
TVistarStatus TVistarMemoryResults::GetNodesMinMax(std::uint64_t AResult, const std::int64_t* ANodeIDs,
                                                   std::uint64_t ACount, double& AMin, double& AMax,
                                                   std::int64_t& AMinNodeID, std::int64_t& AMaxNodeID,
                                                   bool& AFound) noexcept {
  const auto* r = Find(AResult);
  // A null array is accepted with a count of zero. The query then succeeds with AFound false,
  // extremes 0 and IDs -1.
  if (!r || (ACount > 0 && !ANodeIDs)) return vistarx_in_memory::Invalid;
  vistarx_in_memory::TExtremes x;
  for (std::uint64_t i = 0; i < ACount; ++i) {
    const std::int64_t id = ANodeIDs[i];
    // IDs below one are skipped. This also keeps the subtraction below from wrapping to a huge
    // unsigned index.
    if (id < 1) continue;
    x.Add(vistarx_in_memory::Lookup(r->NodeValues, std::pair(std::int64_t{-1}, static_cast<std::uint64_t>(id - 1))), id,
          -1);
  }
  AMin = x.Min, AMax = x.Max, AMinNodeID = x.MinID, AMaxNodeID = x.MaxID, AFound = x.Found;
  return vistarx_in_memory::OK;
}

// Searches the values stored per element. ANodeCounts runs parallel to AElementIDs and says how
// many local node positions to try for each element; positions without a value are passed over.
TVistarStatus TVistarMemoryResults::GetElementNodesMinMax(std::uint64_t AResult, const std::int64_t* AElementIDs,
                                                          std::uint64_t ACount, const std::int64_t* ANodeCounts,
                                                          double& AMin, double& AMax, std::int64_t& AMinNodeID,
                                                          std::int64_t& AMaxNodeID, std::int64_t& AMinElementID,
                                                          std::int64_t& AMaxElementID, bool& AFound) noexcept {
  const auto* r = Find(AResult);
  if (!r || (ACount > 0 && (!AElementIDs || !ANodeCounts))) return vistarx_in_memory::Invalid;
  vistarx_in_memory::TExtremes x;
  for (std::uint64_t i = 0; i < ACount; ++i) {
    const std::int64_t id = AElementIDs[i];
    if (id < 1) continue;
    const auto element = static_cast<std::uint64_t>(id - 1);
    // Needed only to report a node ID. For an element without a node list the values still count,
    // with node ID -1.
    const auto* nodes = vistarx_in_memory::At(ElementNodes, element);
    for (std::int64_t k = 0; k < ANodeCounts[i]; ++k) {
      const auto local = static_cast<std::uint64_t>(k);
      const auto* node = nodes ? vistarx_in_memory::At(*nodes, local) : nullptr;
      const std::int64_t nodeID = node ? static_cast<std::int64_t>(*node) + 1 : -1;
      // With nodes {10, 11, 12} in element ID 4, local position 2 reads key (3, 2) and is reported
      // as node ID 13 in element ID 4.
      x.Add(vistarx_in_memory::Lookup(r->NodeValues, std::pair(id - 1, local)), nodeID, id);
    }
  }
  AMin = x.Min, AMax = x.Max, AMinNodeID = x.MinID, AMaxNodeID = x.MaxID;
  AMinElementID = x.MinElement, AMaxElementID = x.MaxElement, AFound = x.Found;
  return vistarx_in_memory::OK;
}

// Tries the same number of stress points for each element. Points without a value do not take
// part, but they still use up their number.
TVistarStatus TVistarMemoryResults::GetStressPointsMinMax(std::uint64_t AResult, std::uint64_t AStressPointsPerElement,
                                                          const std::int64_t* AElementIDs, std::uint64_t ACount,
                                                          double& AMin, double& AMax, std::int64_t& AMinStressPointID,
                                                          std::int64_t& AMaxStressPointID, std::int64_t& AMinElementID,
                                                          std::int64_t& AMaxElementID, bool& AFound) noexcept {
  const auto* r = Find(AResult);
  if (!r || (ACount > 0 && !AElementIDs)) return vistarx_in_memory::Invalid;
  vistarx_in_memory::TExtremes x;
  for (std::uint64_t i = 0; i < ACount; ++i) {
    const std::int64_t id = AElementIDs[i];
    if (id < 1) continue;
    const auto element = static_cast<std::uint64_t>(id - 1);
    for (std::uint64_t k = 0; k < AStressPointsPerElement; ++k) {
      // Numbers the points through all elements, starting at one. With 4 points per element,
      // position 1 in element ID 3 is 2 * 4 + 1 + 1 = 10. A different count per element would
      // shift all these IDs.
      const auto pointID = static_cast<std::int64_t>(element * AStressPointsPerElement + k + 1);
      x.Add(vistarx_in_memory::Lookup(r->StressPointValues, std::pair(element, k)), pointID, id);
    }
  }
  AMin = x.Min, AMax = x.Max, AMinStressPointID = x.MinID, AMaxStressPointID = x.MaxID;
  AMinElementID = x.MinElement, AMaxElementID = x.MaxElement, AFound = x.Found;
  return vistarx_in_memory::OK;
}

// Takes cluster IDs and goes through the material points listed for each cluster, so it depends on
// ClusterMaterialPoints being filled as well as on the values.
TVistarStatus TVistarMemoryResults::GetMaterialPointsMinMax(std::uint64_t AResult, const std::int64_t* AClusterIDs,
                                                            std::uint64_t ACount, double& AMin, double& AMax,
                                                            std::int64_t& AMinPointID, std::int64_t& AMaxPointID,
                                                            std::int64_t& AMinElementID, std::int64_t& AMaxElementID,
                                                            bool& AFound) noexcept {
  const auto* r = Find(AResult);
  if (!r || (ACount > 0 && !AClusterIDs)) return vistarx_in_memory::Invalid;
  vistarx_in_memory::TExtremes x;
  for (std::uint64_t i = 0; i < ACount; ++i) {
    const std::int64_t id = AClusterIDs[i];
    if (id < 1) continue;
    const auto* points = vistarx_in_memory::Lookup(ClusterMaterialPoints, static_cast<std::uint64_t>(id - 1));
    // A cluster without a list adds nothing; it does not fail the query.
    if (!points) continue;
    for (const std::uint64_t point : *points) {
      const auto* element = vistarx_in_memory::Lookup(MaterialPointElements, point);
      // The point ID is reported as stored, while the element index is raised by one: point 20 in
      // element index 5 gives point ID 20 and element ID 6. A point without a known element still
      // counts, with element ID -1.
      x.Add(vistarx_in_memory::Lookup(r->MaterialPointValues, point), static_cast<std::int64_t>(point),
            element ? static_cast<std::int64_t>(*element) + 1 : -1);
    }
  }
  AMin = x.Min, AMax = x.Max, AMinPointID = x.MinID, AMaxPointID = x.MaxID;
  AMinElementID = x.MinElement, AMaxElementID = x.MaxElement, AFound = x.Found;
  return vistarx_in_memory::OK;
}

// Coordinates come from the map of this results object, not from the mesh, and are keyed by
// material point ID.
TVistarStatus TVistarMemoryResults::GetMaterialPointCoordinates(std::uint64_t AMaterialPoint, double& AX, double& AY,
                                                                double& AZ) noexcept {
  const auto* p = vistarx_in_memory::Lookup(MaterialPointCoordinates, AMaterialPoint);
  if (!p) return vistarx_in_memory::Invalid;
  AX = p->X, AY = p->Y, AZ = p->Z;
  return vistarx_in_memory::OK;
}

// An element without an entry is reported as invalid; no default activity is assumed.
TVistarStatus TVistarMemoryResults::GetElementActivity(std::uint64_t AElement, std::int64_t& AValue) noexcept {
  const auto* v = vistarx_in_memory::Lookup(ElementActivity, AElement);
  if (!v) return vistarx_in_memory::Invalid;
  AValue = *v;
  return vistarx_in_memory::OK;
}

// Unlike the other lookups, a cluster without a material name succeeds and gives a null name, so
// callers must test the pointer as well as the status.
TVistarStatus TVistarMemoryResults::GetClusterMaterialName(std::uint64_t ACluster, const char16_t*& AName) noexcept {
  const auto* name = vistarx_in_memory::Lookup(ClusterMaterialNames, ACluster);
  try {
    AName = name ? FTexts.Get(*name) : nullptr;
    return vistarx_in_memory::OK;
  } catch (...) {
    return VISTAR_E_FAIL;
  }
}

// The whole record is copied out, so the caller's values do not follow later changes to the map.
TVistarStatus TVistarMemoryResults::GetStepCalculationInfo(std::uint64_t AGlobalStep, TStepInfo& AValues) noexcept {
  const auto* v = vistarx_in_memory::Lookup(StepInfo, AGlobalStep);
  if (!v) return vistarx_in_memory::Invalid;
  AValues = *v;
  return vistarx_in_memory::OK;
}

TVistarStatus TVistarMemoryResults::GetNativeHandle(void*& AHandle) noexcept {
  // The handle is the object itself, without an added reference, so it is valid only as long as
  // the object. It has to be cast back to TVistarMemoryResults, not to an interface type.
  AHandle = this;
  return vistarx_in_memory::OK;
}

// --- project ----------------------------------------------------------------

TVistarStatus TVistarMemoryProject::GetResultStep(std::uint64_t AStep, std::uint64_t& AResultStep) noexcept {
  // Steps are looked up in the stored mapping; a step that is not in it is invalid and is not
  // passed through unchanged.
  const auto* v = vistarx_in_memory::Lookup(ResultSteps, AStep);
  if (!v) return vistarx_in_memory::Invalid;
  AResultStep = *v;
  return vistarx_in_memory::OK;
}

// --- library ----------------------------------------------------------------

TVistarMemoryLibrary::~TVistarMemoryLibrary() {
  // Gives back the one reference per entry that Register took; an object a caller still holds a
  // reference to is not ended by this. No lock is taken, so no other thread may still be using the
  // library.
  for (auto& [name, p] : FProjects)
    if (p) p->Release();
  for (auto& [name, r] : FResults)
    if (r) r->Release();
  for (auto& [name, m] : FMeshes)
    if (m) m->Release();
}

// Projects, results and meshes have separate maps, so one file name can have an object of each
// kind.
void TVistarMemoryLibrary::AddProject(const std::string& AFileName, IProject* AProject) {
  vistarx_in_memory::Register(FLock, FProjects, AFileName, AProject);
}

void TVistarMemoryLibrary::AddResults(const std::string& AFileName, IResults* AResults) {
  vistarx_in_memory::Register(FLock, FResults, AFileName, AResults);
}

void TVistarMemoryLibrary::AddMesh(const std::string& AFileName, IMesh* AMesh) {
  vistarx_in_memory::Register(FLock, FMeshes, AFileName, AMesh);
}

void TVistarMemoryLibrary::Record(TCall ACall) {
  // Notes the DLL search folder in force at the moment of the call, overwriting whatever the
  // caller put in that field. It is read before the lock is taken, to keep the locked part short.
  ACall.SearchFolder = GetDllDirectory();
  std::lock_guard lock(FLock);
  FLastCall = std::move(ACall);
  ++FCallCount;
}

// Returns a copy made under the lock; a reference could be overwritten by the next create call
// while it is being read.
TVistarMemoryLibrary::TCall TVistarMemoryLibrary::LastCall() const {
  std::lock_guard lock(FLock);
  return FLastCall;
}

int TVistarMemoryLibrary::CallCount() const {
  std::lock_guard lock(FLock);
  return FCallCount;
}

// Shares its pattern with the two methods below: convert the texts, record the call, then hand out
// the object registered for the file name. The project type is recorded but has no part in the
// choice.
TVistarStatus TVistarMemoryLibrary::CreateProject(const char16_t* AFileName, std::int32_t AProjectType,
                                                  IProject** AResult) {
  const std::string fileName = vistarx_in_memory::FromUtf16(AFileName);
  // Recorded before the lookup, so a call for an unknown file counts too. Record and HandOut each
  // take the lock for themselves; it must not be held here, as a std::mutex cannot be locked twice
  // by one thread.
  Record({"CreateProject", fileName, {}, 0, AProjectType, {}});
  return vistarx_in_memory::HandOut(FLock, FProjects, fileName, AResult);
}

// Only the file name selects the object: calls with another text, index or project type get the
// same results object, and the differences show in LastCall.
TVistarStatus TVistarMemoryLibrary::CreateResults(const char16_t* AFileName, const char16_t* AText,
                                                  std::uint64_t AIndex, std::int32_t AProjectType, IResults** AResult) {
  const std::string fileName = vistarx_in_memory::FromUtf16(AFileName);
  Record({"CreateResults", fileName, vistarx_in_memory::FromUtf16(AText), AIndex, AProjectType, {}});
  return vistarx_in_memory::HandOut(FLock, FResults, fileName, AResult);
}

TVistarStatus TVistarMemoryLibrary::CreateMesh(const char16_t* AFileName, const char16_t* AText, std::int32_t AValue,
                                               IMesh** AResult) {
  const std::string fileName = vistarx_in_memory::FromUtf16(AFileName);
  // A mesh call has no index, so 0 is recorded, and AValue goes into the field that holds the
  // project type for the other two calls.
  Record({"CreateMesh", fileName, vistarx_in_memory::FromUtf16(AText), 0, AValue, {}});
  return vistarx_in_memory::HandOut(FLock, FMeshes, fileName, AResult);
}

}  // namespace qvx
