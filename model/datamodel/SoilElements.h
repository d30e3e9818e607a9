// The soil side of the result mesh: the abstract soil element with its
// numbering record, and the list of soil elements with its lookup by number.
// The concrete kinds (10-node tetrahedron, 6- and 15-node triangles) derive
// from TSoilElem and override its geometry.
//
// A model holds up to millions of elements, so an element is small: it keeps
// its nodes as 32-bit slots of one node list (TNode handles are made on
// demand), its node list, cluster and stress-point list as 16-bit
// registrations, its flags in one byte, no number it can measure again from
// its nodes, and no heap allocation of its own. The owning list makes its
// elements in an arena (TSoilElemList::Make), so that loading and freeing a
// large mesh costs a few hundred chunk allocations.
//
// Numbers are 1-based throughout; the stress points of the element with
// 0-based index e are numbered e × (stress points per element) + k + 1.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/LargeBlockAllocator.h"
#include "core/QvxPoint.h"
#include "core/VectorGeometryDouble.h"
#include "runtime/Enum.h"
#include "runtime/IndexedIterator.h"
#include "model/Nodes.h"
#include "model/QvxShapeFunctions.h"
#include "model/ShapeData.h"
#include "model/datamodel/MeshArena.h"
#include "model/datamodel/SoilElemPositions.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class IMesh;
class TCluster;
class TQvxMaterial_Virtual;
class TQvxMaterialX_Virtual;
class TStressPoint;
class TStressPointList;

// A 1-based element number; 0 means no element.
struct TSoilElemGlobalID {
  std::int32_t FValue = 0;

  // AIndex + 1; EIntOverflow for the largest 32-bit number.
  static TSoilElemGlobalID CreateFromZeroBasedIndex(std::int32_t AIndex);
  static constexpr TSoilElemGlobalID CreateFromOneBasedIndex(std::int32_t AIndex) { return {AIndex}; }
  // The number - 1; EIntOverflow for the smallest 32-bit number.
  std::int32_t AsZeroBasedIndex() const;
  constexpr std::int32_t AsOneBasedIndex() const { return FValue; }

  friend constexpr bool operator==(TSoilElemGlobalID A, TSoilElemGlobalID B) { return A.FValue == B.FValue; }
  friend constexpr bool operator<(TSoilElemGlobalID A, TSoilElemGlobalID B) { return A.FValue < B.FValue; }
};

inline constexpr TSoilElemGlobalID UndefinedGlobalID{};

#define QVX_SOIL_ELEM_OPTION_ITEM(X) X(seoIsInMPMCluster)
QVX_ENUM(TSoilElemOptionItems, std::uint8_t, QVX_SOIL_ELEM_OPTION_ITEM)
using TSoilElemOptions = EnumSet<TSoilElemOptionItems>;

// The slots of a kind's node array before SetNodes.
template <std::size_t N>
constexpr std::array<std::int32_t, N> UnassignedNodeSlots() {
  std::array<std::int32_t, N> slots{};
  slots.fill(-1);
  return slots;
}

// The colour of an element without cluster (red in the lowest byte).
inline constexpr std::int32_t NoClusterSoilColor = 0xE8E29F;

class TSoilElem;

// An element names the node list of its nodes and its cluster by 16-bit
// registrations instead of pointers. Every element of a mesh shares one node
// list and a few clusters, so a registration is held by a count of the
// elements naming it and given back with the last; at most 65,535 node lists
// and as many clusters are named by elements at once (EInvalidOperation for
// one more).
namespace soil_elements_detail {
inline constexpr std::size_t MaxRegistrations = std::size_t{1} << 16;
inline constexpr std::size_t MaxNodeLists = MaxRegistrations;
// What each registration of one kind of object names (null: given back), and
// the count of elements naming it.
template <class T>
struct TRegistrationTable {
  std::atomic<T*> Items[MaxRegistrations];
  std::atomic<std::uint32_t> Users[MaxRegistrations];
};
extern TRegistrationTable<TNodeList> NodeListRegistrations;
extern TRegistrationTable<TCluster> ClusterRegistrations;
inline TNodeList* NodeListOf(std::uint16_t ARegistration) {
  return NodeListRegistrations.Items[ARegistration].load(std::memory_order_relaxed);
}
inline TCluster* ClusterOf(std::uint16_t ARegistration) {
  return ClusterRegistrations.Items[ARegistration].load(std::memory_order_relaxed);
}
// The registration of AList (null: 0) with ACount more elements naming it.
std::uint16_t AcquireNodeList(TNodeList* AList, std::uint32_t ACount = 1);
// ACount elements fewer name the registration.
void ReleaseNodeList(std::uint16_t ARegistration, std::uint32_t ACount = 1);
// The same for clusters.
std::uint16_t AcquireCluster(TCluster* ACluster, std::uint32_t ACount = 1);
void ReleaseCluster(std::uint16_t ARegistration, std::uint32_t ACount = 1);
}  // namespace soil_elements_detail

// While a batch lives on a thread, elements given nodes of its list on that
// thread name the registration it acquired for up to ACount elements at once,
// instead of each taking the registry's lock (the threads of a parallel build
// would wait on one another); what no element took is given back at its end.
// Batches nest; the innermost one serves.
class TNodeListBatch {
public:
  TNodeListBatch(TNodeList* AList, std::uint32_t ACount);
  TNodeListBatch(const TNodeListBatch&) = delete;
  TNodeListBatch& operator=(const TNodeListBatch&) = delete;
  ~TNodeListBatch();

private:
  friend std::uint16_t soil_elements_detail::AcquireNodeList(TNodeList*, std::uint32_t);
  TNodeListBatch* FOuter;
  TNodeList* FList;
  std::uint32_t FLeft;
  std::uint16_t FRegistration;
};

// The nodes of an element, as a read-only list of handles.
class TSoilElemNodes {
public:
  explicit TSoilElemNodes(const TSoilElem* AElement) : FElement(AElement) {}
  std::int32_t Count() const;
  // Null for an entry no node was set for; EArgumentOutOfRangeException outside 0 .. Count - 1.
  TNode Items(std::int32_t AIndex) const;
  TNode operator[](std::int32_t AIndex) const { return Items(AIndex); }

  using const_iterator = TIndexedIterator<TSoilElemNodes, TNode>;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, Count()}; }

private:
  const TSoilElem* FElement;
};

class TSoilElem {
public:
  using TGlobalID = TSoilElemGlobalID;

  TSoilElem(const TSoilElem&) = delete;
  TSoilElem& operator=(const TSoilElem&) = delete;
  virtual ~TSoilElem() {
    if (Flag(fFarNeighbours)) forgetFarNeighbours();
    if (detState() == dsSetApart) forgetDet();
    if (FNodeList != 0) soil_elements_detail::ReleaseNodeList(FNodeList);
    if (FCluster != 0) soil_elements_detail::ReleaseCluster(FCluster);
  }

  virtual std::string ClassName() const { return "TSoilElem"; }

  // --- number, state and cluster ----------------------------------------------------

  TGlobalID GlobalID() const { return FGlobalID; }
  // Changes the number; an element in a TSoilElemList is renumbered through the list.
  void SetGlobalID(TGlobalID AValue) { FGlobalID = AValue; }
  // The 1-based index within the mesh component it was loaded from.
  TGlobalID LocalID() const { return FLocalID; }
  void SetLocalID(TGlobalID AValue) { FLocalID = AValue; }

  // Collapsed (two corners share a node): set by TestFilter.
  bool IsFiltered() const { return Flag(fFiltered); }
  void SetIsFiltered(bool AValue) { SetFlag(fFiltered, AValue); }
  bool Degenerated() const { return Flag(fDegenerated); }
  void SetDegenerated(bool AValue) { SetFlag(fDegenerated, AValue); }
  // Takes part in the current phase; false after creation.
  bool IsActive() const { return Flag(fActive); }
  void SetIsActive(bool AValue) { SetFlag(fActive, AValue); }
  // Set by TestCurved.
  bool IsCurved() const { return Flag(fCurved); }
  bool IsMPM() const { return Flag(fMPM); }
  TSoilElemOptions Options() const;

  // Not owned.
  TCluster* Cluster() const { return soil_elements_detail::ClusterOf(FCluster); }
  void SetCluster(TCluster* AValue);

  // The measure in the undeformed mesh (volume of a tetrahedron, twice the area
  // of a triangle); 1 after creation. A kind that measures it from its corners
  // (CalculateDet) keeps no number for it: it is measured again from the nodes
  // whenever it is asked, the same to the bit while the nodes keep their
  // places (SetNodes keeps the number it had). A number set with SetDet other
  // than 1 is kept apart, in a table the element leaves when it goes.
  double Det() const {
    switch (detState()) {
      case dsMeasured: return MeasuredDet();
      case dsSetApart: return detSetApart();
      default: return 1.0;
    }
  }
  void SetDet(double AValue);

  // From the cluster: its ID, No - 1, SoilMatNo and SoilMatColor, its
  // materials; 0, 0, 0, NoClusterSoilColor and none without cluster.
  std::int32_t ClusterID() const;
  std::int32_t ClusterNo() const;
  std::int32_t MaterialID() const;
  std::int32_t MatColor() const;
  TQvxMaterial_Virtual* Material() const;
  TQvxMaterialX_Virtual* MaterialX() const;
  // The classic material with the toggle USE_LEGACY_MATERIALS on, else the
  // framework material, is assigned.
  bool HasMaterial() const;

  // The box of all node coordinates.
  TDoubleAABB BoundingBox() const;

  std::int32_t NrStressPoints() const { return GetNrStressPoints(); }
  std::int32_t NrSides() const { return GetNrSides(); }
  const TShapeData* ShapeData() const { return GetShapeData(); }
  TSoilElemType SoilElemType() const { return GetSoilElemType(); }

  // --- nodes --------------------------------------------------------------------------

  // The nodes in the kind's local order.
  TSoilElemNodes Nodes() const { return TSoilElemNodes(this); }
  std::int32_t NodeCount() const { return nodeCount(); }
  // Null for an entry no node was set for; EArgumentOutOfRangeException outside 0 .. NodeCount - 1.
  TNode Node(std::int32_t AIndex) const;
  // The node list the element's nodes belong to (null before SetNodes).
  TNodeList* NodeList() const { return nodeList(); }

  // --- operations the kinds override ----------------------------------------------------

  // Local coordinates of P when it lies in the element (DoGetPointFactors).
  bool GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta, bool ASkipTestingPointInElem,
                       bool AUseUpdatedMesh) const {
    return DoGetPointFactors(P, Xi, Eta, Zeta, ASkipTestingPointInElem, AUseUpdatedMesh);
  }
  // The neighbour at a side (model component), null on the mesh boundary.
  virtual TSoilElem* GetAdjacentElement(TModelComponentType ASide) const = 0;
  virtual void SetAdjacentElement(TModelComponentType ASide, TSoilElem* AElement) = 0;
  // The number of node Index.
  virtual std::int32_t GetConnectivity(std::int32_t Index) const;
  virtual std::int32_t GetNrStressPoints() const = 0;
  virtual std::int32_t GetNrSides() const = 0;
  virtual const TShapeData* GetShapeData() const = 0;
  // The shape data of a side; by default the element's own.
  virtual const TShapeData* GetSideShapeData(TModelComponentType ASide) const;
  // The corner nodes; Exception "Unimplemented" unless a kind supplies them.
  virtual std::vector<TNode> CreateCornerNodeList() const;
  virtual TSoilElemType GetSoilElemType() const;
  // Replaces the nodes. All nodes belong to one node list (EArgumentException
  // otherwise); null entries are kept as unassigned; more nodes than the kind has
  // raise EArgumentOutOfRangeException.
  virtual void SetNodes(std::span<const TNode> ANodes);
  // Keeps the list; the kinds then add their stress points to it.
  virtual void CreateStressPoints(TStressPointList& AStressPointList);
  // The coordinate of stress point AIndex (0-based) from the undeformed nodes;
  // the origin for kinds whose stress points have no position of their own.
  virtual TQvxPointRec StressPointCoord(std::int32_t AIndex) const;
  virtual TModelComponentSet SupportedSideTypes() const;
  // The cluster's DoDraw := True and SoilMatNo := 0 (when there is a cluster); IsActive := False.
  virtual void ResetSoilData();
  virtual std::int32_t GetNrSideNodesForLinking() const;
  // Node numbers of the nodes at the positions named in ANodeIndices; 0 by default.
  virtual void GetNodeIds(std::span<const std::int32_t> ANodeIndices, std::int32_t& N1, std::int32_t& N2,
                          std::int32_t& N3, std::int32_t& N4) const;
  // Local node indices of a side's nodes for the soil-structure link; nothing by default.
  virtual void GetLinkSideNodeIndices(TModelComponentType ASide, std::span<std::int32_t> AIndices) const;
  virtual void TestFilter() = 0;
  virtual void TestDegenerated();
  virtual bool IsInsideOut() const;
  virtual double ExtrapolateStressPointValuetoNode(std::span<const double> AStressPointData, const TNode& ANode) const;
  virtual double InterpolateNodeValuetoStressPoint(std::span<const double> ANodeData,
                                                   const TStressPoint* AStressPoint) const;
  virtual TShapeArray GetShapeArray(double Xi, double Eta, double Zeta) const;
  // A new shape-function table of the kind, owned by the caller.
  virtual std::unique_ptr<TQvxShapeFunctions> GetShapeFunctions() const = 0;
  virtual TStressPoint* GetStressPointForNode(const TNode& ANode) const;
  virtual bool ContainsPoint(const TQvxPointRec& P, bool AUseUpdatedMesh) const;
  // Local coordinates of P for the element with its nodes at ADeformedPositions.
  virtual bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformedPositions, const TQvxPointRec& P,
                                       double& Xi, double& Eta, double& Zeta) const;
  // The mean of all node coordinates.
  virtual TQvxPointRec GetCenterPoint() const;
  virtual void CalculateDet();
  virtual double GetLengthQuality(bool AIsUpdatedMesh) const;
  virtual double GetAreaQuality(bool AIsUpdatedMesh) const;
  virtual double GetAngleQuality(bool AIsUpdatedMesh) const;
  virtual double GetQQuality(bool AIsUpdatedMesh) const;
  virtual double GetVolumeQQuality(bool AIsUpdatedMesh) const;
  virtual double GetQualitySICN(bool AIsUpdatedMesh) const;
  virtual double GetDet(bool AIsUpdatedMesh) const;
  // The volume (3D) or area (2D) the element covers by its own map: a curved
  // element (or one the updated mesh bends) integrates its map; a straight one
  // covers its corner cell wherever its mid-side nodes lie on their sides
  // (GetDet, half of it for a triangle). GetDet by default.
  virtual double GetMeasure(bool AIsUpdatedMesh) const;
  // Whether the local coordinates follow the position affinely (every node
  // where the corners put it): then a point between two points of the element
  // has the local coordinates between theirs. True by default.
  virtual bool HasAffineMap(bool AIsUpdatedMesh) const;
  // The local coordinates the element's shape functions map onto P, for a
  // point drawn through the element (a cut's point on its corner cell or its
  // flat pieces, which a side bulging inwards leaves just outside it): false
  // when the element cannot place it. GetPointFactors without the inside test
  // by default.
  virtual bool GetCutPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta,
                                  bool AUseUpdatedMesh) const;
  virtual void TestCurved();
  virtual double MaxCurve() const;

  // --- shared operations ----------------------------------------------------------------

  // Add of the element's stress-point list.
  TStressPoint* AddStressPoint(std::int32_t AStressPointID, double X, double Y, double Z);
  // The number of the element's stress point with 0-based local index AIndex;
  // EIntOverflow when it leaves the 32-bit range.
  std::int32_t StressPointNumber(std::int32_t AIndex) const;
  // The stress point with 0-based local index AIndex (null before CreateStressPoints).
  TStressPoint* GetStressPoint(std::int32_t AIndex) const;
  // The position of that stress point in the list, -1 when there is none.
  std::int32_t GetStressPointIndex(std::int32_t StressPointID) const;
  // The first local position whose node has the number; -1 when none.
  std::int32_t GetNodeIndex(std::int32_t ANodeID) const;
  bool SupportsSideType(TModelComponentType ASide) const { return SupportedSideTypes().Contains(ASide); }
  // The side (among the supported components 4 to 12) at which AElem is the
  // neighbour, the last match winning; esNone when it is none.
  TModelComponentType IsAdjacentSoil(const TSoilElem* AElem) const;
  // The neighbour at ASide has another material (classic or framework, by the
  // toggle USE_LEGACY_MATERIALS); false without neighbour.
  bool IsAdjacentToOtherMaterial(TModelComponentType ASide) const;
  // Scales the coordinates of the element's own stress points (not their updated ones).
  void ConvertCoord(double CoordFactor);
  // The mean extent of the node coordinates: (dx + dy + dz) / 3, or (dx + dy) / 2
  // when dz is 0.
  double GetApproximateSize() const;
  // The distances between different corner nodes, for i from the first corner and
  // j from the last corner down to i.
  std::vector<double> CreateEdgeLengthsList() const;
  // qtdmVolume in 3D, else qtdmArea.
  static TQuantityType_DataModel GetDetQuantityType(bool AIs3D);
  // Material points of this element in the new kernel's mesh; 0 without mesh.
  // ERangeError for an element number below 1 or a count beyond 32 bits.
  std::int32_t GetNrMaterialPoints(IMesh* AMesh) const;
  std::uint64_t GetMaterialPointID(std::int32_t ALocalMaterialPointIdx, IMesh* AMesh) const;

protected:
  // A kind keeps its ANodeCapacity node slots (at most MaxNodeCapacity), made
  // with UnassignedNodeSlots, as its first member, right after the fields every
  // kind has; it names them with BindNodeSlots in its constructor's body
  // (EInvalidOperation when they lie elsewhere).
  TSoilElem(TGlobalID AGlobalID, std::int32_t ANodeCapacity, TSoilElemOptions AOptions);
  void BindNodeSlots(const std::int32_t* ANodeSlots) const;
  static constexpr std::int32_t MaxNodeCapacity = 15;
  // The node slots the kind has.
  virtual std::int32_t NodeCapacity() const = 0;

  // The determinant a kind measures from its nodes, for CalculateDet: Det then
  // answers it, measured again whenever it is asked (1 by default).
  virtual double MeasuredDet() const;
  void SetDetMeasured();

  virtual bool DoGetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta,
                                 bool ASkipTestingPointInElem, bool AUseUpdatedMesh) const;

  void SetIsCurved(bool AValue) { SetFlag(fCurved, AValue); }
  TStressPointList* StressPointList() const;
  // Checks that the first ACount nodes are there: the node list's range error
  // when there are fewer, EArgumentNilException when one of them is unset.
  void RequireNodes(std::int32_t ACount) const;
  // The coordinate of node AIndex (RequireNodes first).
  const TQvxPointRec& NodeCoord(std::int32_t AIndex) const {
    return TNode::OfSlot(nodeList(), nodeSlots()[AIndex]).Coord();
  }
  TQvxPointRec NodeCoord(std::int32_t AIndex, bool AUpdated) const {
    const TNode node = TNode::OfSlot(nodeList(), nodeSlots()[AIndex]);
    return AUpdated ? node.UpdatedCoord() : node.Coord();
  }
  std::int32_t NodeID(std::int32_t AIndex) const { return TNode::OfSlot(nodeList(), nodeSlots()[AIndex]).ID(); }
  std::int32_t NodeSlot(std::int32_t AIndex) const { return nodeSlots()[AIndex]; }
  // The 0-based local index of a stress point of this element, -1 for another's.
  std::int32_t LocalStressPointIndex(const TStressPoint* AStressPoint) const;
  // The 0-based position of the node among the element's nodes, -1 when absent.
  std::int32_t LocalNodeIndex(const TNode& ANode) const;

private:
  friend class TSoilElemList;
  friend class TSoilElemNodes;
  friend class TSoilElemLink;

  // Where Det comes from (two bits beside the node count): 1, MeasuredDet or
  // the table apart.
  enum TDetState : std::uint8_t { dsUnit = 0, dsMeasured = 1, dsSetApart = 2 };
  static constexpr std::uint8_t NodeCountMask = 0x0F;
  static constexpr int DetStateShift = 4;
  std::int32_t nodeCount() const { return FNodeCountAndDet & NodeCountMask; }
  void setNodeCount(std::int32_t ACount) {
    FNodeCountAndDet = static_cast<std::uint8_t>((FNodeCountAndDet & ~NodeCountMask) | ACount);
  }
  TDetState detState() const { return static_cast<TDetState>((FNodeCountAndDet >> DetStateShift) & 3); }
  void setDetState(TDetState AState) {
    FNodeCountAndDet =
        static_cast<std::uint8_t>((FNodeCountAndDet & ~(3 << DetStateShift)) | (AState << DetStateShift));
  }
  // The number kept apart, and the element leaving the table.
  double detSetApart() const;
  void forgetDet();

  enum : std::uint8_t {
    fFiltered = 1,
    fDegenerated = 2,
    fActive = 4,
    fCurved = 8,
    fMPM = 16,
    fArena = 32,            // made in a list's arena: freeing only destroys it
    fUnassignedNodes = 64,  // some node entry is unset
    fFarNeighbours = 128    // some neighbour link lies in the far-link table
  };
  bool Flag(std::uint8_t AFlag) const { return (FFlags & AFlag) != 0; }
  void SetFlag(std::uint8_t AFlag, bool AValue) {
    FFlags = AValue ? static_cast<std::uint8_t>(FFlags | AFlag) : static_cast<std::uint8_t>(FFlags & ~AFlag);
  }

  // Drops the element's entries from the far-link table.
  void forgetFarNeighbours();

  // The node slots: the kind's array, right after these fields.
  std::int32_t* nodeSlots() const {
    return reinterpret_cast<std::int32_t*>(const_cast<char*>(reinterpret_cast<const char*>(this)) + sizeof(TSoilElem));
  }

  // The node list of the nodes, by its registration (0: none).
  TNodeList* nodeList() const { return soil_elements_detail::NodeListOf(FNodeList); }

  TGlobalID FGlobalID;
  TGlobalID FLocalID = UndefinedGlobalID;
  std::uint8_t FFlags = 0;
  // The node count (low four bits) and the TDetState (the two above).
  std::uint8_t FNodeCountAndDet = 0;
  // The stress-point list, the node list and the cluster by their
  // registrations (0: none yet): what would be three pointers fits in 6 bytes.
  std::uint16_t FStressPointList = 0;
  std::uint16_t FNodeList = 0;
  std::uint16_t FCluster = 0;

public:
  // Node, checked the same way but inline, for the loops over every element's nodes.
  TNode NodeAt(std::int32_t AIndex) const {
    if (static_cast<std::uint32_t>(AIndex) >= static_cast<std::uint32_t>(nodeCount()))
      lists_detail::RaiseArgumentOutOfRange();
    return TNode::OfSlot(nodeList(), nodeSlots()[AIndex]);
  }
};

// The fields every kind has, with the vtable pointer, in 24 bytes: the kinds'
// node slots follow without padding.
static_assert(sizeof(TSoilElem) == 24, "the fields of a soil element take 24 bytes");

// A link from an element to its neighbour at one side, in 32 bits: where the
// neighbour lies relative to the element holding the link, in steps of 8 bytes
// (0: none). An element never moves once made, so the link stays right however
// the lists holding the two are reordered, shortened or renumbered. A neighbour
// beyond the reach of 32 bits of steps (16 GiB either way), or the element
// itself, is kept in a process-wide table instead, which the element leaves
// when it is destroyed. Like a pointer, a link does not follow its neighbour's
// destruction: whoever frees elements unlinks them first.
class TSoilElemLink {
public:
  TSoilElem* Get(const TSoilElem* AOwner, std::size_t ASide) const {
    if (FSteps == 0) return nullptr;
    if (FSteps == FarLink) return far(AOwner, ASide);
    return reinterpret_cast<TSoilElem*>(reinterpret_cast<std::uintptr_t>(AOwner) +
                                        static_cast<std::uintptr_t>(static_cast<std::intptr_t>(FSteps) * Step));
  }
  // ASide: the link's place among the owner's links (its key in the table).
  void Set(TSoilElem* AOwner, std::size_t ASide, TSoilElem* ANeighbour);

private:
  static constexpr std::intptr_t Step = 8;
  static constexpr std::int32_t FarLink = std::numeric_limits<std::int32_t>::min();
  static_assert(alignof(TSoilElem) % Step == 0, "elements lie on whole steps");

  static TSoilElem* far(const TSoilElem* AOwner, std::size_t ASide);

  std::int32_t FSteps = 0;
};

// The list of soil elements, owning them or not (a cluster's list does not),
// with a lookup by number. Each element is registered under its number when it
// is added or placed, and again when the list renumbers it; Get answers the
// element at position number - 1 when it carries the number, else the element
// registered under it.
//
// The index is kept sorted lazily: bulk loads (in any order) register in O(1)
// and the first lookup sorts once. StartLargeAdd / EndLargeAdd bracket such a
// load; Resort rebuilds the index from the elements' current numbers. While
// every element was registered under its position + 1 and none has moved since
// (a mesh loaded in number order), the index is no more than the positions and
// takes no room; the first registration or move that breaks this writes it out.
// The positions may start at any number: the first element registered fixes
// the number of position 0, so a cluster's list of a run of consecutive
// numbers (a mesh loaded cluster by cluster) takes no room either. The
// positions themselves are kept as runs of elements lying one after another
// while the list is filled so (TSoilElemPositions): the lists of a mesh made
// in bulk and of its clusters take no room per element.
class TSoilElemList {
public:
  explicit TSoilElemList(bool AOwnsObjects = true) : FOwnsObjects(AOwnsObjects) {}
  TSoilElemList(const TSoilElemList&) = delete;
  TSoilElemList& operator=(const TSoilElemList&) = delete;
  ~TSoilElemList();

  bool OwnsObjects() const { return FOwnsObjects; }

  // An element of kind T made in the list's arena (owning lists only:
  // EInvalidOperation otherwise). It is not in the list until Add or AddAt.
  template <class T, class... A>
  T* Make(A&&... AArgs) {
    if (!FOwnsObjects) raiseNotOwning();
    if (!FArena) FArena = std::make_unique<TMeshArena>();
    T* element = FArena->Make<T>(std::forward<A>(AArgs)...);
    element->SetFlag(TSoilElem::fArena, true);
    return element;
  }

  // Makes ACount elements of kind T, numbered AFirstNumber, AFirstNumber + 1,
  // ... and in ACluster, in one block of the arena, and appends them in that
  // order (owning lists only): what ACount calls of Make, SetCluster and Add
  // give, with the elements made by ranges on many threads. EIntOverflow when
  // the last number lies beyond the 32-bit range.
  template <class T>
  void MakeAppended(std::int32_t ACount, std::int32_t AFirstNumber, TSoilElemOptions AOptions, TCluster* ACluster) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    if (!FOwnsObjects) raiseNotOwning();
    if (ACount <= 0) return;
    checkNumbers(ACount, AFirstNumber);
    if (!FArena) FArena = std::make_unique<TMeshArena>();
    auto* block = static_cast<std::byte*>(FArena->Allocate(sizeof(T) * static_cast<std::size_t>(ACount), alignof(T)));
    appendMade(ACount, AFirstNumber, ACluster, sizeof(T),
               [block, AOptions](std::int32_t AIndex, TSoilElemGlobalID ANumber) {
                 return static_cast<TSoilElem*>(::new (block + sizeof(T) * static_cast<std::size_t>(AIndex))
                                                    T(ANumber, AOptions));
               });
  }
  // Appends ACount elements of ASource from position AFrom on, in order: what
  // ACount calls of Add give.
  void AppendFrom(const TSoilElemList& ASource, std::int32_t AFrom, std::int32_t ACount);

  // The bytes the arena of the elements the list made took from the heap (0
  // for a list that made none).
  std::size_t ArenaBytes() const { return FArena ? FArena->ReservedBytes() : 0; }

  // Makes room in the arena for ACount more elements of kind T, so that a bulk
  // load of a known size fills one block (owning lists only).
  template <class T>
  void ReserveElements(std::int32_t ACount) {
    if (!FOwnsObjects) raiseNotOwning();
    if (!FArena) FArena = std::make_unique<TMeshArena>();
    if (ACount > 0) FArena->Reserve(static_cast<std::size_t>(ACount) * sizeof(T));
  }

  std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
  // Lengthening adds empty positions (filled later with AddAt); shortening
  // removes (and, when owning, frees) the elements beyond.
  void SetCount(std::int32_t ACount);
  void SetCapacity(std::int32_t ACapacity);
  // EArgumentOutOfRangeException outside 0 .. Count - 1.
  TSoilElem* Items(std::int32_t AIndex) const;
  TSoilElem* operator[](std::int32_t AIndex) const { return Items(AIndex); }
  std::int32_t IndexOf(const TSoilElem* AElement) const;

  // Appends and registers the element; its position.
  std::int32_t Add(TSoilElem* ASoilElem);
  // Puts the element at an existing position in place of the one there (freed
  // when owning) and registers it.
  void AddAt(std::int32_t AIndex, TSoilElem* ASoilElem);
  // Removes the element at AIndex (freed when owning); later elements move up.
  void Delete(std::int32_t AIndex);
  // Removes, in one pass, every element for which APredicate holds (freed when
  // owning), keeping the order of the others; the number removed.
  template <class P>
  std::int32_t DeleteIf(P APredicate) {
    std::vector<TSoilElem*> removed;
    TSoilElemPositions kept;
    for (std::size_t p = 0; p < FItems.size(); ++p) {
      TSoilElem* e = FItems[p];
      if (e && APredicate(e)) {
        // The elements behind it move: they are found by their keys from now on.
        if (FKeysByPosition) makeKeysExplicit();
        removed.push_back(e);
      } else {
        kept.push_back(e);
      }
    }
    if (removed.empty()) return 0;
    FItems = std::move(kept);
    forgetRemoved(removed);
    return static_cast<std::int32_t>(removed.size());
  }
  void Clear();

  // The element numbered AGlobalID, null when none is.
  TSoilElem* Get(TSoilElemGlobalID AGlobalID) const {
    const std::int32_t n = AGlobalID.FValue;
    if (static_cast<std::uint32_t>(n) - 1u < static_cast<std::uint32_t>(FItems.size())) {
      TSoilElem* e = FItems[static_cast<std::size_t>(n - 1)];
      if (e && e->FGlobalID.FValue == n) return e;
    }
    return findRegistered(n);
  }
  // The element at position ALocalID - 1, null outside the list.
  TSoilElem* GetWithLocal(TSoilElemGlobalID ALocalID) const;
  // Gives the element registered under AOldNumber the number ANewNumber and
  // registers it under that; nothing when no element is registered under
  // AOldNumber. Of several registered under one number, the earliest.
  void Renumber(TSoilElemGlobalID AOldNumber, TSoilElemGlobalID ANewNumber);
  // Registers every element anew under its current number.
  void Resort();
  // Brackets a bulk load. The index is sorted lazily anyway; the end sorts it once.
  void StartLargeAdd() {}
  void EndLargeAdd();
  // ResetSoilData of every element in list order.
  void ResetSoilData();
  // Writes each element's number and its neighbours' numbers to the debug log.
  void OutputAdjacencies() const;

  // Loads what Items(AIndex) reads ahead of the read (0 .. Count - 1).
  void PrefetchItem(std::int32_t AIndex) const { FItems.Prefetch(static_cast<std::size_t>(AIndex)); }

  using const_iterator = TSoilElemPositions::const_iterator;
  const_iterator begin() const { return FItems.begin(); }
  const_iterator end() const { return FItems.end(); }

private:
  struct TKey {
    std::int32_t Number;
    TSoilElem* Element;  // null: removed
  };

  [[noreturn]] static void raiseNotOwning();
  // EIntOverflow when ACount numbers from AFirstNumber on do not fit in 32 bits.
  static void checkNumbers(std::int32_t ACount, std::int32_t AFirstNumber);
  // MakeAppended's work: AMake(i, number) makes element i in place, ASize bytes after element i - 1.
  void appendMade(std::int32_t ACount, std::int32_t AFirstNumber, TCluster* ACluster, std::size_t ASize,
                  const std::function<TSoilElem*(std::int32_t, TSoilElemGlobalID)>& AMake);
  void registerElement(TSoilElem* AElement);
  void unregisterElement(TSoilElem* AElement);
  TSoilElem* findRegistered(std::int32_t ANumber) const;
  // The index of the first live key of ANumber, -1 when none (sorts first).
  std::int32_t findKey(std::int32_t ANumber) const;
  void sortKeys() const;
  void forgetRemoved(std::vector<TSoilElem*>& ARemoved);
  // Ends the registration by position: a key for every element, under the number of its position.
  void makeKeysExplicit();
  // While registering by position: whether AElement placed at AIndex keeps it
  // (the first registration fixes the number of position 0).
  bool keepsPositions(std::int32_t AIndex, const TSoilElem* AElement) {
    return keepsPositions(AIndex, AElement->FGlobalID.FValue);
  }
  bool keepsPositions(std::int32_t AIndex, std::int64_t ANumber);
  // The number an element at position AIndex is registered under while registering by position.
  std::int64_t numberOfPosition(std::size_t AIndex) const {
    return static_cast<std::int64_t>(AIndex) + 1 + FPositionBase;
  }
  void dispose(TSoilElem* AElement);
  // Frees every element of an owning list (the positions stay).
  void disposeAll();

  TSoilElemPositions FItems;
  // Empty while FKeysByPosition: the element at position p is registered under
  // p + 1 + FPositionBase.
  mutable TLargeVector<TKey> FKeys;
  bool FKeysByPosition = true;
  // FPositionBase is fixed by the first registration by position.
  bool FPositionBaseFixed = false;
  std::int64_t FPositionBase = 0;
  mutable std::atomic<bool> FKeysSorted{true};
  mutable std::int32_t FDeadKeys = 0;
  mutable std::mutex FKeysLock;
  std::unique_ptr<TMeshArena> FArena;
  bool FOwnsObjects;

public:
  // Items, checked the same way but inline, for the loops over every element.
  TSoilElem* ItemAt(std::int32_t AIndex) const {
    if (static_cast<std::uint32_t>(AIndex) >= FItems.size()) lists_detail::RaiseArgumentOutOfRange();
    return FItems[static_cast<std::size_t>(AIndex)];
  }
};

}  // namespace qvx
