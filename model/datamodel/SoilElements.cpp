/*
 * Implements what the kinds of soil element share and the list that holds, numbers and frees them.
 * An element names its node list and cluster by a 16-bit registration in process-wide tables with
 * use counts, while uncommon determinants and distant neighbours stand in locked maps keyed by the
 * element. The virtual methods have plain defaults here, which a kind overrides where it has more
 * to answer. The list finds an element by number from its position while numbers run on with the
 * positions, and otherwise from sorted keys; a change that breaks the pattern calls
 * makeKeysExplicit before it touches the positions.
 */
#include "model/datamodel/SoilElements.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "core/HiddenSettings.h"
#include "core/QvxTasks.h"
#include "core/QvxLogging.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Lists.h"
#include "model/VistarXWrapper.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/StressPoints.h"

namespace qvx {

namespace soil_elements_detail {

[[noreturn]] void RaiseIntOverflow() { throw EIntOverflow("Integer overflow"); }

// A key moved into place on registration instead of unsorting the index, when at
// most this many keys follow it (a few renumbered elements at the end of a load).
constexpr std::size_t ShortInsertion = 32;

// The fewest elements a thread makes, checks the numbers of or frees, when a list appends or frees many.
constexpr int MadeElementsPerRange = 8192;
// An owning list of at least this many elements frees them on many threads.
constexpr int DisposedInParallel = 1 << 16;

// Indexed by registration: Items holds the object named and Users the count of its users. An
// element then stores two bytes instead of a pointer.
TRegistrationTable<TNodeList> NodeListRegistrations;
TRegistrationTable<TCluster> ClusterRegistrations;

namespace {

// The registrations of one kind of object: which registration each names,
// which are free. The count of a registration is lowered without the lock;
// the release that brings it to 0 takes the lock to give the registration
// back, unless an acquisition brought it back meanwhile.
template <class T>
class TRegistry {
public:
  // Only the pointer to the message is kept, so the text must live as long as the registry, as a
  // string literal does.
  TRegistry(TRegistrationTable<T>& ATable, const char* ATooMany) : FTable(ATable), FTooMany(ATooMany) {}

  // Returns the registration of AItem with ACount users added. Under the lock a known object keeps
  // its registration, and a new one takes a freed registration before an unused number. What is
  // added here has to be given back through Release, in one call or several.
  std::uint16_t Acquire(T* AItem, std::uint32_t ACount) {
    // A thread naming one object over and over (a loader making the elements of
    // a cluster one by one) counts its users without the lock: the count raised
    // first keeps the registration, which is then checked to still name it.
    thread_local TLast last;
    // There is one such memory per thread and object type, not per registry, so the table is
    // compared as well as the object.
    if (last.Table == &FTable && last.Item == AItem) {
      const std::uint16_t registration = last.Registration;
      FTable.Users[registration].fetch_add(ACount, std::memory_order_acq_rel);
      if (FTable.Items[registration].load(std::memory_order_acquire) == AItem) return registration;
      // Given back meanwhile (and maybe taken by another object): undone.
      Release(registration, ACount);
    }
    const std::lock_guard lock(FLock);
    const auto [it, added] = FByItem.try_emplace(AItem, std::uint16_t{0});
    if (added) {
      std::uint16_t registration = 0;
      if (!FFree.empty()) {
        registration = FFree.back();
        FFree.pop_back();
      } else if (FNext < MaxRegistrations) {
        registration = static_cast<std::uint16_t>(FNext++);
      } else {
        // The entry just added has to go before the throw, or the next call for this object would
        // find it and return 0, which names nothing.
        FByItem.erase(it);
        throw EInvalidOperation(FTooMany);
      }
      it->second = registration;
      FTable.Items[registration].store(AItem, std::memory_order_release);
    }
    FTable.Users[it->second].fetch_add(ACount, std::memory_order_acq_rel);
    last = {&FTable, AItem, it->second};
    return it->second;
  }

  void Release(std::uint16_t ARegistration, std::uint32_t ACount) {
    // fetch_sub returns the count before the subtraction, so it equals ACount just when the count
    // comes to 0. Of 5 users, giving back 2 leaves 3 and ends here.
    if (FTable.Users[ARegistration].fetch_sub(ACount, std::memory_order_acq_rel) != ACount) return;
    const std::lock_guard lock(FLock);
    // Brought back meanwhile, or given back by a release that came to 0 after it was brought back.
    T* item = FTable.Items[ARegistration].load(std::memory_order_relaxed);
    if (FTable.Users[ARegistration].load(std::memory_order_acquire) != 0 || item == nullptr) return;
    FByItem.erase(item);
    FTable.Items[ARegistration].store(nullptr, std::memory_order_release);
    FFree.push_back(ARegistration);
  }

private:
  struct TLast {
    const TRegistrationTable<T>* Table = nullptr;
    T* Item = nullptr;
    std::uint16_t Registration = 0;
  };

  TRegistrationTable<T>& FTable;
  const char* FTooMany;
  std::mutex FLock;
  std::map<T*, std::uint16_t> FByItem;
  std::vector<std::uint16_t> FFree;
  std::uint32_t FNext = 1;  // 0 names nothing
};

// Both outlive every element.
TRegistry<TNodeList>& NodeListRegistry() {
  static auto* registry =
      new TRegistry<TNodeList>(NodeListRegistrations, "Too many node lists with soil elements at once");
  return *registry;
}
TRegistry<TCluster>& ClusterRegistry() {
  static auto* registry = new TRegistry<TCluster>(ClusterRegistrations, "Too many clusters with soil elements at once");
  return *registry;
}

// The innermost batch of this thread, if any.
thread_local TNodeListBatch* currentBatch = nullptr;

}  // namespace

// A batch current on this thread hands out users it acquired in advance, so the shared count is
// not touched per element. A request is not split: with 3 users left in the batch, a request for 4
// goes wholly to the registry. No list, or a count of 0, gives 0.
std::uint16_t AcquireNodeList(TNodeList* AList, std::uint32_t ACount) {
  if (!AList || ACount == 0) return 0;
  if (TNodeListBatch* batch = currentBatch; batch && batch->FList == AList && batch->FLeft >= ACount) {
    batch->FLeft -= ACount;
    return batch->FRegistration;
  }
  return NodeListRegistry().Acquire(AList, ACount);
}

// Registration 0 is accepted and does nothing, so an element without a node list needs no test
// before the call.
void ReleaseNodeList(std::uint16_t ARegistration, std::uint32_t ACount) {
  if (ARegistration != 0 && ACount != 0) NodeListRegistry().Release(ARegistration, ACount);
}

std::uint16_t AcquireCluster(TCluster* ACluster, std::uint32_t ACount) {
  return !ACluster || ACount == 0 ? 0 : ClusterRegistry().Acquire(ACluster, ACount);
}

void ReleaseCluster(std::uint16_t ARegistration, std::uint32_t ACount) {
  if (ARegistration != 0 && ACount != 0) ClusterRegistry().Release(ARegistration, ACount);
}

}  // namespace soil_elements_detail

// The outer batch is still the current one while FRegistration is initialised, so an inner batch
// for the same list can draw its users from the outer. Members are initialised in the order the
// class declares them, so FLeft has to come before FRegistration there.
TNodeListBatch::TNodeListBatch(TNodeList* AList, std::uint32_t ACount)
    : FOuter(soil_elements_detail::currentBatch),
      FList(AList),
      FLeft(AList ? ACount : 0),
      FRegistration(soil_elements_detail::AcquireNodeList(AList, FLeft)) {
  soil_elements_detail::currentBatch = this;
}

// Batches must end on the thread that made them, in reverse order, as the outer one becomes
// current again here. Only the users not handed out are given back; the others now belong to the
// elements that took them.
TNodeListBatch::~TNodeListBatch() {
  soil_elements_detail::currentBatch = FOuter;
  soil_elements_detail::ReleaseNodeList(FRegistration, FLeft);
}

// --- TSoilElemGlobalID --------------------------------------------------------------

TSoilElemGlobalID TSoilElemGlobalID::CreateFromZeroBasedIndex(std::int32_t AIndex) {
  if (AIndex == std::numeric_limits<std::int32_t>::max()) soil_elements_detail::RaiseIntOverflow();
  return {AIndex + 1};
}

// Number 1 is index 0, and number 0 gives -1 without an error. Only the smallest 32-bit value
// cannot be lowered by one, and it throws.
std::int32_t TSoilElemGlobalID::AsZeroBasedIndex() const {
  if (FValue == std::numeric_limits<std::int32_t>::min()) soil_elements_detail::RaiseIntOverflow();
  return FValue - 1;
}

// --- TSoilElemNodes -----------------------------------------------------------------

std::int32_t TSoilElemNodes::Count() const { return FElement->nodeCount(); }

TNode TSoilElemNodes::Items(std::int32_t AIndex) const { return FElement->Node(AIndex); }

// --- TSoilElem ----------------------------------------------------------------------

TSoilElem::TSoilElem(TGlobalID AGlobalID, std::int32_t ANodeCapacity, TSoilElemOptions AOptions)
    : FGlobalID(AGlobalID) {
  if (ANodeCapacity < 0 || ANodeCapacity > MaxNodeCapacity)
    throw EInvalidOperation("A soil element has at most 15 node slots");
  // The count starts at the full capacity, not at 0, with the slots marked unassigned. Until
  // SetNodes is called, RequireNodes therefore looks at the slots and reports the missing node.
  // The slots belong to the derived class and are not constructed yet, so they must not be read
  // here.
  setNodeCount(ANodeCapacity);
  SetFlag(fUnassignedNodes, ANodeCapacity > 0);
  SetFlag(fMPM, AOptions.Contains(TSoilElemOptionItems::seoIsInMPMCluster));
}

// The base class reaches the slots through nodeSlots() alone. A kind whose slot array lies
// anywhere else would have other memory read as slots, so the mismatch is refused.
void TSoilElem::BindNodeSlots(const std::int32_t* ANodeSlots) const {
  if (ANodeSlots != nodeSlots())
    throw EInvalidOperation("The node slots of a soil element follow the fields every element has");
}

void TSoilElem::SetCluster(TCluster* AValue) {
  if (AValue == Cluster()) return;
  // The new cluster is acquired before the old one is released: when the registrations run out and
  // this throws, the element still has its old cluster and its count.
  const std::uint16_t registration = soil_elements_detail::AcquireCluster(AValue);
  soil_elements_detail::ReleaseCluster(FCluster);
  FCluster = registration;
}

// --- determinants kept apart -----------------------------------------------------------

namespace {

// The determinants set with SetDet (other than 1), by element: few elements
// have one, so a locked map serves them.
struct TDetsApart {
  std::mutex Lock;
  // Keyed by address, so an element's entry has to be erased before the element goes, or it would
  // be left for whatever is made at that address next.
  std::unordered_map<const TSoilElem*, double> ByElement;
};

TDetsApart& DetsApart() {
  static auto* dets = new TDetsApart;  // outlives every element
  return *dets;
}

}  // namespace

// The number 1 is kept as a state alone and takes no room in the map. Any other value is stored
// there, replacing an earlier one, and the state says where to find it. Setting 1 later erases the
// entry again.
void TSoilElem::SetDet(double AValue) {
  // 1 exactly (not -0, not a NaN) is the number an element starts with.
  const bool unit = AValue == 1.0;
  TDetsApart& dets = DetsApart();
  const std::lock_guard lock(dets.Lock);
  if (unit) {
    if (detState() == dsSetApart) dets.ByElement.erase(this);
    setDetState(dsUnit);
    return;
  }
  dets.ByElement[this] = AValue;
  setDetState(dsSetApart);
}

// The state is set last because forgetDet leaves dsUnit behind. From then on the determinant is no
// longer a stored number but the one MeasuredDet gives.
void TSoilElem::SetDetMeasured() {
  if (detState() == dsSetApart) forgetDet();
  setDetState(dsMeasured);
}

// Without an entry the answer is 1, the number an element starts with.
double TSoilElem::detSetApart() const {
  TDetsApart& dets = DetsApart();
  const std::lock_guard lock(dets.Lock);
  const auto it = dets.ByElement.find(this);
  return it == dets.ByElement.end() ? 1.0 : it->second;
}

void TSoilElem::forgetDet() {
  TDetsApart& dets = DetsApart();
  const std::lock_guard lock(dets.Lock);
  dets.ByElement.erase(this);
  setDetState(dsUnit);
}

double TSoilElem::MeasuredDet() const { return 1.0; }

// --- neighbour links -------------------------------------------------------------------

namespace {

// The links that do not fit in 32 bits, by element and side.
struct TFarLinks {
  std::mutex Lock;
  std::map<std::pair<const TSoilElem*, std::size_t>, TSoilElem*> Links;
};

TFarLinks& FarLinks() {
  static TFarLinks links;
  return links;
}

}  // namespace

// Stores the neighbour as a signed distance from the owner in units of Step: 5 for an element five
// steps further on, -5 for one as far before it, 0 for no neighbour. A distance that does not fit
// is marked with FarLink and the pointer goes into the shared map under owner and side. Since
// distances are relative to the owner, a link must be read with the same owner it was set with.
void TSoilElemLink::Set(TSoilElem* AOwner, std::size_t ASide, TSoilElem* ANeighbour) {
  const auto owner = reinterpret_cast<std::intptr_t>(AOwner);
  const auto neighbour = reinterpret_cast<std::intptr_t>(ANeighbour);
  std::int32_t steps = 0;
  bool far = false;
  if (ANeighbour) {
    const std::intptr_t distance = (neighbour - owner) / Step;
    // An element linked to itself has distance 0, which would read as no neighbour, and the value
    // FarLink would read as the mark. Both go to the map like a distance that is too large.
    far = distance == 0 || distance <= FarLink || distance > std::numeric_limits<std::int32_t>::max();
    steps = far ? FarLink : static_cast<std::int32_t>(distance);
  }
  // The lock is needed only when the new or the old link is far. The old one matters because its
  // map entry must go when a near neighbour or none replaces it.
  if (far || FSteps == FarLink) {
    TFarLinks& links = FarLinks();
    std::lock_guard lock(links.Lock);
    if (far) links.Links[{AOwner, ASide}] = ANeighbour;
    else links.Links.erase({AOwner, ASide});
  }
  // Linkers set the sides of one element from several threads: the flag is set atomically.
  if (far) std::atomic_ref<std::uint8_t>(AOwner->FFlags).fetch_or(TSoilElem::fFarNeighbours, std::memory_order_relaxed);
  FSteps = steps;
}

// Called for a link marked FarLink; the side is part of the key, as one element can have several
// far neighbours.
TSoilElem* TSoilElemLink::far(const TSoilElem* AOwner, std::size_t ASide) {
  TFarLinks& links = FarLinks();
  std::lock_guard lock(links.Lock);
  const auto it = links.Links.find({AOwner, ASide});
  return it == links.Links.end() ? nullptr : it->second;
}

void TSoilElem::forgetFarNeighbours() {
  TFarLinks& links = FarLinks();
  std::lock_guard lock(links.Lock);
  // The map is ordered by element and then by side, so the links of this element lie next to each
  // other from side 0 on, and the loop ends at the first entry of another element.
  auto it = links.Links.lower_bound({this, 0});
  while (it != links.Links.end() && it->first.first == this) it = links.Links.erase(it);
}

TStressPointList* TSoilElem::StressPointList() const { return TStressPointList::ListOf(FStressPointList); }

TSoilElemOptions TSoilElem::Options() const {
  TSoilElemOptions options;
  if (IsMPM()) options.Include(TSoilElemOptionItems::seoIsInMPMCluster);
  return options;
}

// This and the following methods keep no copy in the element: they ask the cluster each time, so a
// change of the cluster shows in all its elements at once. Without a cluster they answer a fixed
// default, 0 here.
std::int32_t TSoilElem::ClusterID() const {
  const TCluster* cluster = Cluster();
  return cluster ? cluster->ID() : 0;
}
std::int32_t TSoilElem::ClusterNo() const {
  const TCluster* cluster = Cluster();
  return cluster ? cluster->No() - 1 : 0;
}
std::int32_t TSoilElem::MaterialID() const {
  const TCluster* cluster = Cluster();
  return cluster ? cluster->SoilMatNo() : 0;
}
std::int32_t TSoilElem::MatColor() const {
  const TCluster* cluster = Cluster();
  return cluster ? cluster->SoilMatColor() : NoClusterSoilColor;
}
TQvxMaterial_Virtual* TSoilElem::Material() const {
  const TCluster* cluster = Cluster();
  return cluster ? cluster->Material() : nullptr;
}
TQvxMaterialX_Virtual* TSoilElem::MaterialX() const {
  const TCluster* cluster = Cluster();
  return cluster ? cluster->MaterialX() : nullptr;
}

bool TSoilElem::HasMaterial() const { return UseLegacyMaterials() ? Material() != nullptr : MaterialX() != nullptr; }

// Covers the nodes themselves, mid-edge nodes included, at their undeformed positions. The box
// starts as an impossible one, so the first node sets all its limits. An unassigned node raises an
// exception instead of leaving the box too small.
TDoubleAABB TSoilElem::BoundingBox() const {
  RequireNodes(nodeCount());
  TDoubleAABB box;
  box.InitializeAsImpossible();
  for (std::int32_t i = 0; i < nodeCount(); ++i) box.Expand(NodeCoord(i).AsVector3d());
  return box;
}

TNode TSoilElem::Node(std::int32_t AIndex) const { return NodeAt(AIndex); }

// Checks only the first ACount slots, so a missing mid-edge node does not stop a caller that needs
// just the corners. The flag spares the loop for an element whose nodes are all set; a count above
// the node count is an error either way.
void TSoilElem::RequireNodes(std::int32_t ACount) const {
  if (ACount > nodeCount()) lists_detail::RaiseArgumentOutOfRange();
  if (!Flag(fUnassignedNodes)) return;
  for (std::int32_t i = 0; i < ACount; ++i)
    if (nodeSlots()[i] < 0)
      throw EArgumentNilException(
          Format("Node %d of soil element %d is not assigned", {i, FGlobalID.AsOneBasedIndex()}));
}

std::int32_t TSoilElem::GetConnectivity(std::int32_t Index) const {
  const TNode node = Node(Index);
  // Raises the exception that names the missing node. It checks from slot 0 on, so the node named
  // may be an earlier one that is missing too.
  if (!node) RequireNodes(Index + 1);
  return node.ID();
}

const TShapeData* TSoilElem::GetSideShapeData(TModelComponentType) const { return GetShapeData(); }

std::vector<TNode> TSoilElem::CreateCornerNodeList() const { throw Exception("Unimplemented"); }

TSoilElemType TSoilElem::GetSoilElemType() const { return TSoilElemType::set3DTetra10Nodes; }

// Replaces all nodes at once. The list is checked first, so too many nodes or nodes of two lists
// throw before the element is changed. Null nodes are allowed and set the flag that makes
// RequireNodes look at the slots; fewer nodes than the capacity lower the node count.
void TSoilElem::SetNodes(std::span<const TNode> ANodes) {
  const std::int32_t capacity = NodeCapacity();
  if (ANodes.size() > static_cast<std::size_t>(capacity)) lists_detail::RaiseArgumentOutOfRange();
  TNodeList* list = nullptr;
  bool unassigned = false;
  for (const TNode& node : ANodes) {
    if (!node) {
      unassigned = true;
      continue;
    }
    if (!list) list = node.List();
    else if (node.List() != list) throw EArgumentException("The nodes of a soil element must belong to one node list");
  }
  // A determinant measured from the nodes keeps the number it had.
  if (detState() == dsMeasured) SetDet(MeasuredDet());
  // The determinant above had to be taken while the old nodes were still in place. Here too the
  // new registration is acquired before the old is released, so a failure leaves the element with
  // its old nodes. With null nodes alone the list is null and the registration becomes 0.
  if (list != nodeList()) {
    const std::uint16_t registration = soil_elements_detail::AcquireNodeList(list);
    soil_elements_detail::ReleaseNodeList(FNodeList);
    FNodeList = registration;
  }
  const auto count = static_cast<std::int32_t>(ANodes.size());
  for (std::int32_t i = 0; i < count; ++i) nodeSlots()[i] = ANodes[static_cast<std::size_t>(i)].Slot();
  // The slots behind the last node given are cleared, so no slot number of the former nodes,
  // perhaps of another list, stays behind.
  std::fill(nodeSlots() + count, nodeSlots() + capacity, -1);
  setNodeCount(count);
  SetFlag(fUnassignedNodes, unassigned);
}

// Only remembers the list. AddStressPoint and GetStressPoint find their list through this
// registration, so it has to be set before points are added.
void TSoilElem::CreateStressPoints(TStressPointList& AStressPointList) {
  FStressPointList = AStressPointList.FRegistration;
}

TQvxPointRec TSoilElem::StressPointCoord(std::int32_t) const { return {}; }

TModelComponentSet TSoilElem::SupportedSideTypes() const { return {}; }

// The cluster is shared, so this takes the material from all its elements and not just from this
// one; only the active flag is the element's own.
void TSoilElem::ResetSoilData() {
  if (TCluster* cluster = Cluster()) {
    cluster->SetDoDraw(true);
    cluster->SetSoilMatNo(0);
  }
  SetIsActive(false);
}

std::int32_t TSoilElem::GetNrSideNodesForLinking() const { return 1; }

void TSoilElem::GetNodeIds(std::span<const std::int32_t>, std::int32_t& N1, std::int32_t& N2, std::int32_t& N3,
                           std::int32_t& N4) const {
  N1 = N2 = N3 = N4 = 0;
}

void TSoilElem::GetLinkSideNodeIndices(TModelComponentType, std::span<std::int32_t>) const {}

void TSoilElem::TestDegenerated() {}

bool TSoilElem::IsInsideOut() const { return false; }

double TSoilElem::ExtrapolateStressPointValuetoNode(std::span<const double>, const TNode&) const { return 0.0; }

double TSoilElem::InterpolateNodeValuetoStressPoint(std::span<const double>, const TStressPoint*) const { return 0.0; }

TShapeArray TSoilElem::GetShapeArray(double, double, double) const { return {}; }

TStressPoint* TSoilElem::GetStressPointForNode(const TNode&) const { return nullptr; }

bool TSoilElem::ContainsPoint(const TQvxPointRec&, bool) const { return false; }

bool TSoilElem::GetDeformedPointFactors(std::span<const TQvxPointRec>, const TQvxPointRec&, double&, double&,
                                        double&) const {
  return false;
}

bool TSoilElem::DoGetPointFactors(const TQvxPointRec&, double&, double&, double&, bool, bool) const { return false; }

// The plain mean of all nodes, mid-edge nodes included, so it is not in general the centre of the
// volume. An unassigned node throws.
TQvxPointRec TSoilElem::GetCenterPoint() const {
  RequireNodes(nodeCount());
  TQvxPointRec sum;
  for (std::int32_t i = 0; i < nodeCount(); ++i) sum = sum + NodeCoord(i);
  return (1.0 / nodeCount()) * sum;
}

// The defaults from here on describe an element that measures nothing itself: determinant 1 and
// the best value for every quality measure.
void TSoilElem::CalculateDet() { SetDet(1.0); }
double TSoilElem::GetLengthQuality(bool) const { return 1.0; }
double TSoilElem::GetAreaQuality(bool) const { return 1.0; }
double TSoilElem::GetAngleQuality(bool) const { return 1.0; }
double TSoilElem::GetQQuality(bool) const { return 1.0; }
double TSoilElem::GetVolumeQQuality(bool) const { return 1.0; }
double TSoilElem::GetQualitySICN(bool) const { return 1.0; }
double TSoilElem::GetDet(bool) const { return Det(); }
double TSoilElem::GetMeasure(bool AIsUpdatedMesh) const { return GetDet(AIsUpdatedMesh); }
bool TSoilElem::HasAffineMap(bool) const { return true; }
bool TSoilElem::GetCutPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta,
                                   bool AUseUpdatedMesh) const {
  // The true skips the test whether P lies in the element, so a point outside can still get local
  // coordinates.
  return DoGetPointFactors(P, Xi, Eta, Zeta, true, AUseUpdatedMesh);
}
void TSoilElem::TestCurved() { SetIsCurved(false); }
double TSoilElem::MaxCurve() const { return 0.0; }

// The caller chooses the number. GetStressPoint later looks points up by StressPointNumber, so a
// point added under another number is not found as one of this element's.
TStressPoint* TSoilElem::AddStressPoint(std::int32_t AStressPointID, double X, double Y, double Z) {
  TStressPointList* list = StressPointList();
  if (!list) throw EInvalidOperation("The soil element has no stress-point list");
  return list->Add(AStressPointID, X, Y, Z);
}

// Stress points are numbered through the mesh, a fixed number per element. With four per element,
// element 3 has the points 9 to 12: index 0 gives 2 * 4 + 0 + 1 = 9. This holds only while the
// elements before it have as many points each. A number beyond 32 bits throws.
std::int32_t TSoilElem::StressPointNumber(std::int32_t AIndex) const {
  std::int32_t number = 0;
  if (__builtin_mul_overflow(FGlobalID.AsZeroBasedIndex(), GetNrStressPoints(), &number) ||
      __builtin_add_overflow(number, AIndex + 1, &number))
    soil_elements_detail::RaiseIntOverflow();
  return number;
}

TStressPoint* TSoilElem::GetStressPoint(std::int32_t AIndex) const {
  const TStressPointList* list = StressPointList();
  return list ? list->Get(StressPointNumber(AIndex)) : nullptr;
}

// The index is that of the point in the whole stress-point list; LocalStressPointIndex gives the
// place within the element.
std::int32_t TSoilElem::GetStressPointIndex(std::int32_t StressPointID) const {
  const TStressPointList* list = StressPointList();
  return list ? list->IndexOf(list->Get(StressPointID)) : -1;
}

std::int32_t TSoilElem::LocalStressPointIndex(const TStressPoint* AStressPoint) const {
  if (!AStressPoint) return -1;
  // The reverse of StressPointNumber: for element 3 with four points the first number is 9, so
  // point 11 has index 2 and point 13 gives -1. Computed in 64 bits, the product cannot overflow.
  // Only the number is compared, not the list the point belongs to.
  const std::int64_t first = static_cast<std::int64_t>(FGlobalID.AsZeroBasedIndex()) * GetNrStressPoints() + 1;
  const std::int64_t k = AStressPoint->ID() - first;
  return k >= 0 && k < GetNrStressPoints() ? static_cast<std::int32_t>(k) : -1;
}

// Compares node numbers, where LocalNodeIndex compares the node list and slot. Of two nodes with
// the same number, as in a collapsed element, the first is found. Unassigned slots are skipped
// because they have no number to ask for.
std::int32_t TSoilElem::GetNodeIndex(std::int32_t ANodeID) const {
  for (std::int32_t i = 0; i < nodeCount(); ++i)
    if (nodeSlots()[i] >= 0 && NodeID(i) == ANodeID) return i;
  return -1;
}

std::int32_t TSoilElem::LocalNodeIndex(const TNode& ANode) const {
  if (!ANode || ANode.List() != nodeList()) return -1;
  for (std::int32_t i = 0; i < nodeCount(); ++i)
    if (nodeSlots()[i] == ANode.Slot()) return i;
  return -1;
}

// The loop does not stop at a match, so of several sides with the same neighbour the last is
// returned. A null AElem finds the last side without a neighbour. Without a match the result is
// esNone.
TModelComponentType TSoilElem::IsAdjacentSoil(const TSoilElem* AElem) const {
  TModelComponentType result = TModelComponentType::esNone;
  const TModelComponentSet supported = SupportedSideTypes();
  for (int side = Ord(TModelComponentType::esSoil_Tr_Front); side <= Ord(TModelComponentType::esSoil_TSide_4); ++side) {
    const auto component = static_cast<TModelComponentType>(side);
    if (supported.Contains(component) && GetAdjacentElement(component) == AElem) result = component;
  }
  return result;
}

// A side without a neighbour counts as no other material. Materials are compared by identity, so
// two equal but separate ones differ, and two elements without a material agree.
bool TSoilElem::IsAdjacentToOtherMaterial(TModelComponentType ASide) const {
  const TSoilElem* neighbour = GetAdjacentElement(ASide);
  if (!neighbour) return false;
  if (UseLegacyMaterials()) return Material() != neighbour->Material();
  return MaterialX() != neighbour->MaterialX();
}

// Scales the stress points found in the list and leaves the nodes as they are. Calling it twice
// applies the factor twice.
void TSoilElem::ConvertCoord(double CoordFactor) {
  for (std::int32_t k = 0; k < GetNrStressPoints(); ++k)
    if (TStressPoint* point = GetStressPoint(k)) point->SetCoord(CoordFactor * point->Coord());
}

// The mean extent of the bounding box. An element flat in z is averaged over x and y only: 2 by 4
// by 0 gives 3, while 2 by 4 by 6 gives 4. Only z is tested, so an element flat in x or y is still
// divided by 3.
double TSoilElem::GetApproximateSize() const {
  const TDoubleAABB box = BoundingBox();
  const double dx = box.max[0] - box.min[0], dy = box.max[1] - box.min[1], dz = box.max[2] - box.min[2];
  // A NaN extent counts as not 0.
  if (!(dz == 0.0)) return (dx + dy + dz) / 3.0;
  return (dx + dy) / 2.0;
}

// Takes each pair of corners once: four corners give the pairs 0-3, 0-2, 0-1, 1-3, 1-2 and 2-3,
// which are the six edges of a tetrahedron. A corner paired with itself, or two corners that are
// the same node, add no length, so a collapsed element gives a shorter list.
std::vector<double> TSoilElem::CreateEdgeLengthsList() const {
  const std::vector<TNode> corners = CreateCornerNodeList();
  std::vector<double> lengths;
  const auto n = static_cast<std::int32_t>(corners.size());
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = n - 1; j >= i; --j) {
      const TNode& a = corners[static_cast<std::size_t>(i)];
      const TNode& b = corners[static_cast<std::size_t>(j)];
      if (!(a == b)) lengths.push_back(TQvxPointRec::Distance(a.Coord(), b.Coord()));
    }
  return lengths;
}

TQuantityType_DataModel TSoilElem::GetDetQuantityType(bool AIs3D) {
  return AIs3D ? TQuantityType_DataModel::qtdmVolume : TQuantityType_DataModel::qtdmArea;
}

std::int32_t TSoilElem::GetNrMaterialPoints(IMesh* AMesh) const {
  if (!AMesh) return 0;
  // The mesh counts elements from 0 in an unsigned number, so a number below 1 would turn into a
  // huge index and is refused first.
  if (FGlobalID.AsOneBasedIndex() < 1) throw ERangeError("Range check error");
  std::uint64_t count = 0;
  SafeCallCheck(AMesh->GetElementMaterialPointCount(static_cast<std::uint64_t>(FGlobalID.AsZeroBasedIndex()), count));
  if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    throw ERangeError("Range check error");
  return static_cast<std::int32_t>(count);
}

std::uint64_t TSoilElem::GetMaterialPointID(std::int32_t ALocalMaterialPointIdx, IMesh* AMesh) const {
  if (!AMesh) return 0;
  // Both indices are checked before they become unsigned. The upper limit of the local index is
  // not checked here.
  if (FGlobalID.AsOneBasedIndex() < 1 || ALocalMaterialPointIdx < 0) throw ERangeError("Range check error");
  std::uint64_t id = 0;
  SafeCallCheck(AMesh->GetElementMaterialPointID(static_cast<std::uint64_t>(FGlobalID.AsZeroBasedIndex()),
                                                 static_cast<std::uint64_t>(ALocalMaterialPointIdx), id));
  return id;
}

// --- TSoilElemList ------------------------------------------------------------------

TSoilElemList::~TSoilElemList() { disposeAll(); }

// Frees the elements but leaves their pointers in FItems, so the caller must empty the positions
// or be going away itself. An element at two positions of an owning list would be freed twice. A
// list that does not own its elements leaves them untouched.
void TSoilElemList::disposeAll() {
  if (!FOwnsObjects || FItems.empty()) return;
  const auto range = [this](int AFrom, int ATo) {
    // The node lists' registrations given back once per run of elements naming the same one.
    std::uint16_t registration = 0;
    std::uint32_t users = 0;
    for (int i = AFrom; i <= ATo; ++i) {
      TSoilElem* element = FItems[static_cast<std::size_t>(i)];
      if (!element) continue;
      // Neighbouring elements usually name the same node list, so the count is lowered once per
      // run: 8192 elements of one list take one subtraction instead of 8192.
      if (element->FNodeList != registration) {
        soil_elements_detail::ReleaseNodeList(registration, users);
        registration = element->FNodeList;
        users = 0;
      }
      if (element->FNodeList != 0) {
        ++users;
        // The element must no longer name the list when it is freed, as its use is already counted
        // in users and would otherwise be given back a second time.
        element->FNodeList = 0;
      }
      dispose(element);
    }
    // The last run of the range has no following change of list to give it back. With nothing
    // counted this does nothing.
    soil_elements_detail::ReleaseNodeList(registration, users);
  };
  const auto count = static_cast<int>(FItems.size());
  // A large mesh's elements, spread over memory, are freed by ranges on many threads.
  if (count >= soil_elements_detail::DisposedInParallel)
    TQvxTaskController::ExecuteThreadedLoopNoProgress("Free soil elements", range, count,
                                                      soil_elements_detail::MadeElementsPerRange, tppNormal);
  else range(0, count - 1);
}

void TSoilElemList::raiseNotOwning() { throw EInvalidOperation("Only a list that owns its soil elements makes them"); }

// Must come after every other use of the element, as its memory may be gone afterwards. A list
// that does not own its elements does nothing here.
void TSoilElemList::dispose(TSoilElem* AElement) {
  if (!AElement || !FOwnsObjects) return;
  if (AElement->Flag(TSoilElem::fArena)) AElement->~TSoilElem();  // the arena keeps the memory
  else delete AElement;
}

// Shrinking removes from the end, one by one, so each element is unregistered and freed and no
// other one moves. Growing adds null positions, which register nothing.
void TSoilElemList::SetCount(std::int32_t ACount) {
  if (ACount < 0) lists_detail::RaiseArgumentOutOfRange();
  while (Count() > ACount) Delete(Count() - 1);
  FItems.Resize(static_cast<std::size_t>(ACount));
}

void TSoilElemList::SetCapacity(std::int32_t ACapacity) {
  if (ACapacity < Count()) lists_detail::RaiseArgumentOutOfRange();
  FItems.Reserve(static_cast<std::size_t>(ACapacity));
  // While keys follow from the positions, FKeys stays empty and needs no room.
  if (!FKeysByPosition) FKeys.reserve(static_cast<std::size_t>(ACapacity));
}

TSoilElem* TSoilElemList::Items(std::int32_t AIndex) const { return ItemAt(AIndex); }

std::int32_t TSoilElemList::IndexOf(const TSoilElem* AElement) const {
  return static_cast<std::int32_t>(FItems.IndexOf(AElement));
}

std::int32_t TSoilElemList::Add(TSoilElem* ASoilElem) {
  // Must happen before the element is appended: makeKeysExplicit registers what the list holds at
  // that moment, and registerElement then adds the new one. The other way round it would be
  // registered twice, once under the number of its position.
  if (FKeysByPosition && ASoilElem && !keepsPositions(Count(), ASoilElem)) makeKeysExplicit();
  FItems.push_back(ASoilElem);
  registerElement(ASoilElem);
  return Count() - 1;
}

// Tests the last number that would be given out, in 64 bits. With the first number 2147483647, one
// element still fits and two throw.
void TSoilElemList::checkNumbers(std::int32_t ACount, std::int32_t AFirstNumber) {
  if (std::int64_t{AFirstNumber} + ACount - 1 > std::numeric_limits<std::int32_t>::max())
    soil_elements_detail::RaiseIntOverflow();
}

// AMake must place element i at ASize bytes times i after element 0, since only the first address
// and the distance are handed to AppendRun. The loop makes elements on several threads, so AMake
// must allow that, and the list itself changes only after the loop has ended.
void TSoilElemList::appendMade(std::int32_t ACount, std::int32_t AFirstNumber, TCluster* ACluster, std::size_t ASize,
                               const std::function<TSoilElem*(std::int32_t, TSoilElemGlobalID)>& AMake) {
  const std::size_t base = FItems.size();
  // Numbered one after the other, they keep the registration by position when the first does.
  if (FKeysByPosition && !keepsPositions(static_cast<std::int32_t>(base), AFirstNumber)) makeKeysExplicit();
  TSoilElem* first = nullptr;
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      "Make soil elements",
      [&](int AFrom, int ATo) {
        for (int i = AFrom; i <= ATo; ++i) {
          TSoilElem* element = AMake(i, TSoilElemGlobalID::CreateFromOneBasedIndex(AFirstNumber + i));
          element->SetFlag(TSoilElem::fArena, true);
          element->SetCluster(ACluster);
          // Index 0 falls into one range only, so a single thread writes this variable.
          if (i == 0) first = element;
        }
      },
      ACount, soil_elements_detail::MadeElementsPerRange, tppNormal);
  // Made one after the other in the block, they are kept as one run.
  FItems.AppendRun(first, ASize, static_cast<std::size_t>(ACount));
  // Elements that do not keep the registration by position are registered one by one, in the order
  // of their positions.
  if (!FKeysByPosition)
    for (std::size_t p = base; p < FItems.size(); ++p) registerElement(FItems[p]);
}

void TSoilElemList::AppendFrom(const TSoilElemList& ASource, std::int32_t AFrom, std::int32_t ACount) {
  // Subtracting the count, instead of adding it to AFrom, keeps the test from overflowing.
  if (AFrom < 0 || ACount < 0 || AFrom > ASource.Count() - ACount) lists_detail::RaiseArgumentOutOfRange();
  if (ACount == 0) return;
  // A copy when the list appends from itself: its positions change.
  TSoilElemPositions own;
  if (&ASource == this) own.AppendFrom(FItems, static_cast<std::size_t>(AFrom), static_cast<std::size_t>(ACount));
  const TSoilElemPositions& source = &ASource == this ? own : ASource.FItems;
  const std::size_t at = &ASource == this ? 0 : static_cast<std::size_t>(AFrom);
  const auto from = [&](std::int32_t AIndex) { return source[at + static_cast<std::size_t>(AIndex)]; };
  // Numbered one after the other from a first that keeps its position, they all keep theirs.
  bool consecutive = from(0) != nullptr;
  // The test runs only while this list registers by position; otherwise the elements get keys
  // whatever their numbers are. One null or one number out of order is enough to end it.
  if (FKeysByPosition && consecutive) {
    std::atomic<bool> broken = false;
    const std::int64_t first = from(0)->FGlobalID.FValue;
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        "Check soil element numbers",
        [&](int AFirst, int ALast) {
          for (int i = AFirst; i <= ALast; ++i)
            if (from(i) == nullptr || from(i)->FGlobalID.FValue != first + i) {
              broken.store(true, std::memory_order_relaxed);
              return;
            }
        },
        ACount, soil_elements_detail::MadeElementsPerRange, tppNormal);
    consecutive = !broken.load(std::memory_order_relaxed);
  }
  const std::size_t base = FItems.size();
  // Consecutive numbers may still start at the wrong one: after elements 1 to 10, a range from 21
  // on breaks the pattern as a whole. Keys are then written for the old elements and the new ones
  // are registered below.
  if (FKeysByPosition && consecutive && !keepsPositions(static_cast<std::int32_t>(base), from(0))) makeKeysExplicit();
  if (FKeysByPosition && !consecutive) {
    // Element by element, as Add does.
    for (std::int32_t i = 0; i < ACount; ++i) Add(from(i));
    return;
  }
  FItems.AppendFrom(source, at, static_cast<std::size_t>(ACount));
  if (!FKeysByPosition)
    for (std::size_t p = base; p < FItems.size(); ++p) registerElement(FItems[p]);
}

void TSoilElemList::AddAt(std::int32_t AIndex, TSoilElem* ASoilElem) {
  TSoilElem* old = Items(AIndex);
  if (old == ASoilElem) return;
  // Done while the old element is still at its position, so that it gets a key which
  // unregisterElement can then remove.
  if (FKeysByPosition && ASoilElem && !keepsPositions(AIndex, ASoilElem)) makeKeysExplicit();
  unregisterElement(old);
  FItems.Set(static_cast<std::size_t>(AIndex), ASoilElem);
  registerElement(ASoilElem);
  // Freed last, as unregisterElement still reads the old element's number.
  dispose(old);
}

// Removing the last element keeps the registration by position. Any other removal shifts the
// elements behind it away from their numbers, so the keys are written out first, while the
// positions still tell them.
void TSoilElemList::Delete(std::int32_t AIndex) {
  TSoilElem* element = Items(AIndex);
  // The elements behind it move (none when it is the last).
  if (FKeysByPosition && AIndex != Count() - 1) makeKeysExplicit();
  unregisterElement(element);
  FItems.Erase(static_cast<std::size_t>(AIndex));
  dispose(element);
}

// All elements are unregistered before the first is freed, because unregisterElement reads the
// number of the element it is given.
void TSoilElemList::forgetRemoved(std::vector<TSoilElem*>& ARemoved) {
  for (TSoilElem* e : ARemoved) unregisterElement(e);
  for (TSoilElem* e : ARemoved) dispose(e);
}

// The arena goes last, as the destructors run by disposeAll work on elements lying in its memory.
// The list then starts anew with registration by position and no base, so the next element may
// have any number.
void TSoilElemList::Clear() {
  disposeAll();
  FItems.Clear();
  FKeys = {};
  FKeysByPosition = true;
  FPositionBaseFixed = false;
  FPositionBase = 0;
  FDeadKeys = 0;
  FKeysSorted.store(true, std::memory_order_relaxed);
  FArena.reset();
}

// Takes the number as a place in the list, counted from 1, whatever number the element there has.
// findRegistered looks up by the element's own number.
TSoilElem* TSoilElemList::GetWithLocal(TSoilElemGlobalID ALocalID) const {
  const std::int32_t index = ALocalID.AsOneBasedIndex() - 1;
  if (ALocalID.AsOneBasedIndex() < 1 || index >= Count()) return nullptr;
  return FItems[static_cast<std::size_t>(index)];
}

// Numbers rise with the positions, so the keys come out sorted and need no sort. Null positions
// get no key. The number is taken from the position, as that is what the element was registered
// under.
void TSoilElemList::makeKeysExplicit() {
  std::lock_guard lock(FKeysLock);
  FKeys.clear();
  FKeys.reserve(FItems.size());
  for (std::size_t p = 0; p < FItems.size(); ++p)
    if (FItems[p]) FKeys.push_back({static_cast<std::int32_t>(numberOfPosition(p)), FItems[p]});
  FDeadKeys = 0;
  FKeysSorted.store(true, std::memory_order_release);
  FKeysByPosition = false;
}

// Besides answering, this fixes the base when no element has set it yet, so it must be called only
// for an element about to be placed. An element numbered 11 at index 0 gives base 10, after which
// index 4 has to hold number 15.
bool TSoilElemList::keepsPositions(std::int32_t AIndex, std::int64_t ANumber) {
  // With no position left, or none registered yet, the element fixes the base.
  if (FPositionBaseFixed && !FItems.empty()) return ANumber == numberOfPosition(static_cast<std::size_t>(AIndex));
  FPositionBase = ANumber - 1 - AIndex;
  FPositionBaseFixed = true;
  return true;
}

void TSoilElemList::registerElement(TSoilElem* AElement) {
  if (!AElement || FKeysByPosition) return;
  const std::int32_t number = AElement->FGlobalID.FValue;
  FKeys.push_back({number, AElement});
  // With the index already unsorted, the new key just waits at the end for the next sort.
  if (!FKeysSorted.load(std::memory_order_relaxed) || FKeys.size() < 2) return;
  if (FKeys[FKeys.size() - 2].Number <= number) return;
  // Out of order: move it into place when only a few keys follow it (after
  // those registered earlier under the same number), else sort at the next lookup.
  const auto last = FKeys.end() - 1;
  const auto at =
      std::upper_bound(FKeys.begin(), last, number, [](std::int32_t n, const TKey& k) { return n < k.Number; });
  // With keys 1, 2, 3, 9, 10 and a new 4, two keys follow its place and the rotation gives 1, 2,
  // 3, 4, 9, 10. With more than 32 keys behind it, moving them for each late element would cost
  // more than one sort later.
  if (static_cast<std::size_t>(last - at) <= soil_elements_detail::ShortInsertion) std::rotate(at, last, FKeys.end());
  else FKeysSorted.store(false, std::memory_order_relaxed);
}

// Also drops the dead keys, those whose element was removed. The state is tested again under the
// lock because another reader may have sorted while this one waited. Positions in FKeys found
// earlier no longer hold after this call.
void TSoilElemList::sortKeys() const {
  std::lock_guard lock(FKeysLock);
  if (FKeysSorted.load(std::memory_order_acquire) && FDeadKeys * 2 <= static_cast<std::int32_t>(FKeys.size())) return;
  if (FDeadKeys > 0) {
    std::erase_if(FKeys, [](const TKey& k) { return k.Element == nullptr; });
    FDeadKeys = 0;
  }
  // Stable: of several elements registered under one number the earliest stays first.
  std::stable_sort(FKeys.begin(), FKeys.end(), [](const TKey& a, const TKey& b) { return a.Number < b.Number; });
  FKeysSorted.store(true, std::memory_order_release);
}

// Returns a place in FKeys, not a position in the list. Dead keys keep their number so that the
// order stays intact, and are stepped over here; -1 means that no live key has the number.
std::int32_t TSoilElemList::findKey(std::int32_t ANumber) const {
  if (!FKeysSorted.load(std::memory_order_acquire)) sortKeys();
  auto it =
      std::lower_bound(FKeys.begin(), FKeys.end(), ANumber, [](const TKey& k, std::int32_t n) { return k.Number < n; });
  for (; it != FKeys.end() && it->Number == ANumber; ++it)
    if (it->Element) return static_cast<std::int32_t>(it - FKeys.begin());
  return -1;
}

TSoilElem* TSoilElemList::findRegistered(std::int32_t ANumber) const {
  if (FKeysByPosition) {
    // With base 10, number 15 is position 4. Computed in 64 bits, so no number overflows; one
    // before or behind the list gives null, as does a null position.
    const std::int64_t p = static_cast<std::int64_t>(ANumber) - 1 - FPositionBase;
    return p >= 0 && p < static_cast<std::int64_t>(FItems.size()) ? FItems[static_cast<std::size_t>(p)] : nullptr;
  }
  const std::int32_t k = findKey(ANumber);
  return k < 0 ? nullptr : FKeys[static_cast<std::size_t>(k)].Element;
}

// Marks the key dead instead of erasing it, which would move all keys behind it. Once more than
// half of the keys are dead, sortKeys removes them together, so removing many elements does not
// move the keys each time. By position there is no key to remove.
void TSoilElemList::unregisterElement(TSoilElem* AElement) {
  if (!AElement || FKeysByPosition) return;
  if (!FKeysSorted.load(std::memory_order_relaxed)) sortKeys();
  auto it = std::lower_bound(FKeys.begin(), FKeys.end(), AElement->FGlobalID.FValue,
                             [](const TKey& k, std::int32_t n) { return k.Number < n; });
  // Several elements may be registered under one number, so the key is matched by element too.
  for (; it != FKeys.end() && it->Number == AElement->FGlobalID.FValue; ++it)
    if (it->Element == AElement) break;
  if (it == FKeys.end() || it->Element != AElement) {
    // Renumbered behind the list's back: find it by identity.
    it = std::find_if(FKeys.begin(), FKeys.end(), [AElement](const TKey& k) { return k.Element == AElement; });
    if (it == FKeys.end()) return;
  }
  it->Element = nullptr;
  ++FDeadKeys;
  if (FDeadKeys * 2 > static_cast<std::int32_t>(FKeys.size())) sortKeys();
}

// An old number that nobody has changes nothing, not even the way the list registers. The old key
// dies under its old number and a new one is added, so FKeys stays in order. Where several
// elements share the number, the first registered is renumbered. The list does not return to
// registration by position by itself; Resort does that.
void TSoilElemList::Renumber(TSoilElemGlobalID AOldNumber, TSoilElemGlobalID ANewNumber) {
  if (FKeysByPosition) {
    if (!findRegistered(AOldNumber.FValue)) return;
    makeKeysExplicit();
  }
  const std::int32_t k = findKey(AOldNumber.FValue);
  if (k < 0) return;
  TSoilElem* element = FKeys[static_cast<std::size_t>(k)].Element;
  FKeys[static_cast<std::size_t>(k)].Element = nullptr;
  ++FDeadKeys;
  element->FGlobalID = ANewNumber;
  registerElement(element);
}

// Rebuilds the registration from the numbers the elements have now, so it also picks up numbers
// changed without Renumber. Null positions do not break the pattern: numbers 1, 2, none, 4 still
// register by position with base 0, while 1, 2, 4 need keys.
void TSoilElemList::Resort() {
  std::lock_guard lock(FKeysLock);
  // By position when the numbers run on with the positions from the first element's.
  FKeysByPosition = true;
  FPositionBaseFixed = false;
  FPositionBase = 0;
  for (std::size_t p = 0; p < FItems.size() && FKeysByPosition; ++p) {
    if (!FItems[p]) continue;
    if (!FPositionBaseFixed) {
      FPositionBase = static_cast<std::int64_t>(FItems[p]->FGlobalID.FValue) - 1 - static_cast<std::int64_t>(p);
      FPositionBaseFixed = true;
    }
    FKeysByPosition = FItems[p]->FGlobalID.FValue == numberOfPosition(p);
  }
  FKeys.clear();
  FDeadKeys = 0;
  FKeysSorted.store(true, std::memory_order_release);
  if (FKeysByPosition) {
    FKeys.shrink_to_fit();
    return;
  }
  FKeys.reserve(FItems.size());
  for (TSoilElem* e : FItems)
    if (e) FKeys.push_back({e->FGlobalID.FValue, e});
  FDeadKeys = 0;
  // Sorted here and not through sortKeys, which would wait for the lock this method already holds.
  // Of elements with the same number the one at the lower position comes first.
  std::stable_sort(FKeys.begin(), FKeys.end(), [](const TKey& a, const TKey& b) { return a.Number < b.Number; });
  FKeysSorted.store(true, std::memory_order_release);
}

// Sorts once after many additions, so the first lookup does not have to do it.
void TSoilElemList::EndLargeAdd() {
  if (!FKeysSorted.load(std::memory_order_relaxed)) sortKeys();
}

void TSoilElemList::ResetSoilData() {
  for (TSoilElem* e : FItems)
    if (e) e->ResetSoilData();
}

// Writes one line per element with its number and, for each side it supports, the neighbour's
// number or none. Without debug tracing it returns before walking the list.
void TSoilElemList::OutputAdjacencies() const {
  if (!IsDebugTraceEnabled()) return;
  for (const TSoilElem* e : FItems) {
    if (!e) continue;
    std::string line = Format("%d", {e->GlobalID().AsOneBasedIndex()});
    const TModelComponentSet sides = e->SupportedSideTypes();
    for (int side = Ord(TModelComponentType::esSoil_Tr_Front); side <= Ord(TModelComponentType::esSoil_TSide_4);
         ++side) {
      const auto component = static_cast<TModelComponentType>(side);
      if (!sides.Contains(component)) continue;
      const TSoilElem* neighbour = e->GetAdjacentElement(component);
      line += neighbour ? Format("  %d", {neighbour->GlobalID().AsOneBasedIndex()}) : std::string("  none");
    }
    LogDebugText(line);
  }
}

}  // namespace qvx
