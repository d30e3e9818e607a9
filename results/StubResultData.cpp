/*
 * Assembles a tiny but complete model in memory: one soil element with nodes and stress points, a
 * cluster with its material list, two embedded pile structures and zero-filled result data. The
 * constructor runs the steps in a fixed order, because each one takes pointers or counts from
 * those before it. Structures come from a table of factory functions keyed by structure type.
 * CreateStructure looks up the factory, ties the new structure to the soil element where the
 * factory has not done so, and adds forces and a material number.
 */
#include "results/StubResultData.h"

#include <array>
#include <utility>
#include <vector>

#include "core/HiddenSettings.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/QvxShapeFunctions.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilElem2D.h"
#include "model/datamodel/SoilElem3DTetra.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureBeam.h"
#include "model/datamodel/StructureCable2D.h"
#include "model/datamodel/StructureCable3D.h"
#include "model/datamodel/StructureConnection.h"
#include "model/datamodel/StructureDiscontinuity.h"
#include "model/datamodel/StructureDrain.h"
#include "model/datamodel/StructureEmbeddedBeam.h"
#include "model/datamodel/StructureGeoGrid.h"
#include "model/datamodel/StructureGeoTextile2D.h"
#include "model/datamodel/StructureInterface.h"
#include "model/datamodel/StructureInterface2D.h"
#include "model/datamodel/StructureLoads.h"
#include "model/datamodel/StructurePiles.h"
#include "model/datamodel/StructurePlate.h"
#include "model/datamodel/StructurePlate2D.h"
#include "model/datamodel/StructurePointSupport.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
#include "model/datamodel/StructureWell.h"

namespace qvx {

namespace stub_result_data {

// Nodes of the line kinds of the stub.
constexpr std::int32_t LineNodeCount = 3;
// The state parameters the stub's cluster and buffers hold.
constexpr std::int32_t StateParameterCount = 256;
// Every result group a step can load.
constexpr int HighestResultGroup = 38;

// Includes the groups numbered 1 up to and including 38; value 0 is left out.
TResultGroupSet AllResultGroups() {
  TResultGroupSet groups;
  for (int g = 1; g <= HighestResultGroup; ++g) groups.Include(static_cast<TResultGroup>(g));
  return groups;
}

// The element's nodes in its own local order: the corners (0, 0, 0), (2, 0, 0),
// (0, 2, 0), (0, 0, 2) of a tetrahedron, or (0, 0), (4, 0), (0, 4) of a
// triangle, mapped through the element kind's local node positions.
std::vector<TQvxPointRec> ElementNodePositions(bool AIs3D) {
  // The same choice of element kind has to be made in createSoilElement, since the number and
  // order of these positions must fit the element that receives the nodes. Scaling is plain
  // multiplication: a local point (0.5, 0, 0) becomes (1, 0, 0) in 3D and (2, 0, 0) in 2D, where Z
  // is fixed at 0.
  const TSoilElemType kind = AIs3D ? TSoilElemType::set3DTetra10Nodes : TSoilElemType::set2DTriangle15Nodes;
  const double edge = AIs3D ? 2.0 : 4.0;
  std::vector<TQvxPointRec> positions;
  for (const TQvxPointRec& local : NodeLocalCoordinates(kind))
    positions.emplace_back(edge * local.X, edge * local.Y, AIs3D ? edge * local.Z : 0.0);
  return positions;
}

// Wraps a constructor call in a factory. The arguments are captured by value, so the factory can
// be stored and called repeatedly, and each call makes a separate object.
template <class T, class... A>
TStubResultData::TCreateStructureFunction Make(A... AArgs) {
  return [=]() -> std::unique_ptr<TStructure> { return std::make_unique<T>(AArgs...); };
}

}  // namespace stub_result_data

namespace srd = stub_result_data;

TStubResultData::TStubResultData(bool AIs3D, TCallType ACallType, bool AIsMPM,
                                 TGetStateParamInfoFunction AStateParamInfoGetter)
    : FIs3D(AIs3D) {
  createSoilElement(std::move(AStateParamInfoGetter));
  createMaterials();
  // Must run before the two CreateStructure calls below. With an empty table they would return
  // null, and null pointers would be added to the structure list.
  registerStructureCreateFunctions();
  // The embedded piles take part in the soil's results (elastic zones, foot data).
  FStructureList.Add(CreateStructure(TStructureType::fsEmbeddedPile).release());
  FStructureList.Add(CreateStructure(TStructureType::fsEmbeddedPileRow).release());
  // Runs after the piles are in the list, because the result data receives a pointer to that list
  // and the extrapolation step goes through it as well.
  createResultData(ACallType, AIsMPM);
  // The rigid body factory was registered earlier but reads these two pointers when it is called.
  // Creating a rigid body stub before this point would hand it null pointers.
  FStubRigidBodyResult = std::make_unique<TRigidBodyResult>(1);
  FStubRigidBodyConfig = std::make_unique<TRigidBodyConfiguration>();
}

// Defined here rather than in the header because the header merely forward-declares several owned
// types, and their smart pointers need the complete types to delete them.
TStubResultData::~TStubResultData() = default;

// Builds the element and then the general and calculation settings that describe it. The getter is
// moved on into FGenInfo and is empty afterwards.
void TStubResultData::createSoilElement(TGetStateParamInfoFunction AStateParamInfoGetter) {
  const auto number = TSoilElemGlobalID::CreateFromOneBasedIndex(1);
  TSoilElem* element = nullptr;
  if (FIs3D) element = FSoilElements.Make<TSoilElem3DTetra>(number);
  else element = FSoilElements.Make<TSoilElem2D15Node>(number);
  std::vector<TNode> nodes;
  // Nodes are added in the element's local order, so Node(i) is the node at local position i.
  // connect and StubSoilNode rely on that numbering.
  for (const TQvxPointRec& p : srd::ElementNodePositions(FIs3D)) nodes.push_back(FSoilElementNodes.Add(p.X, p.Y, p.Z));
  element->SetNodes(nodes);
  element->SetLocalID(number);
  element->CalculateDet();
  element->TestFilter();
  element->CreateStressPoints(FStressPoints);
  FSoilElements.Add(element);
  FStubSoilElement = element;

  FGenInfo = TGenInfo::CreateWithStorageUnits(nullptr, nullptr);
  FGenInfo->SetIs3D(FIs3D);
  // The counts are read back from the list and the element instead of being written as numbers, so
  // they follow the 2D or 3D choice made above.
  FGenInfo->SetNrNodes(FSoilElementNodes.Count());
  FGenInfo->SetNrSoilElements(1);
  FGenInfo->SetNrNodesPerElement(element->NodeCount());
  FGenInfo->SetNrStressPointsPerElement(element->NrStressPoints());
  FGenInfo->SetWWater(1.0);
  FGenInfo->SetStateParamInfoGetter(std::move(AStateParamInfoGetter));
  FReached = TReached::Create(nullptr);
  // FCalcInfo gets a plain pointer to FReached. FReached is declared before FCalcInfo in the
  // class, so it is destroyed after it.
  FCalcInfo = TCalcInfo::CreateWithReached(nullptr, FReached.get());
  FCalcInfo->SetIs3D(FIs3D);
}

// Fills one of the two material lists and leaves the other null. createResultData passes both on
// and uses the null test to see which kind is in use. The framework branch needs FGenInfo, so
// createSoilElement has to come first.
void TStubResultData::createMaterials() {
  if (UseLegacyMaterials()) {
    FMaterialList = CreateStubMaterialList();
    FCluster = std::make_unique<TCluster>(1, FMaterialList.get());
  } else {
    FMaterialXList = CreateStubMaterialXList();
    FCluster = std::make_unique<TCluster>(1, FMaterialXList.get(), FGenInfo.get());
  }
  FCluster->SetID(1);
  FCluster->SetSoilMatNo(1);
  FCluster->SetStateParameterCount(srd::StateParameterCount);
  // Element and cluster are linked in both directions: the cluster lists the element, and the
  // element points back to the cluster.
  FCluster->SoilElemList().Add(FStubSoilElement);
  FStubSoilElement->SetCluster(FCluster.get());
}

void TStubResultData::createResultData(TCallType ACallType, bool AIsMPM) {
  FResultData = CreateResultData(
      {FGenInfo.get(), FCalcInfo.get(), FMaterialList.get(), FMaterialXList.get(), &FStructureList, AIsMPM});
  TResultData& data = *FResultData;
  if (FMaterialXList) data.GenerateMaterialXIndexData();
  FStubSoilElement->SetIsActive(true);
  // Every buffer sized for the element, all values zero.
  const TResultGroupSet groups = srd::AllResultGroups();
  // Marks the groups as loaded although nothing is read from a calculation; the buffers prepared
  // below stand in for the loaded values.
  data.SetLoadedResultGroups(groups);
  const std::int32_t nodes = FSoilElementNodes.Count();
  // The counter has eight bits, so the enum may have at most 255 values. With 256 the counter
  // would wrap to 0 and the loop would not end.
  for (std::uint8_t g = 0; g < EnumCount<TContourExtremeGroup>(); ++g) {
    TBufExtremeData& buffer = data.GetExtremeContourBuffer(static_cast<TContourExtremeGroup>(g));
    buffer.PrepareNodeFilling(nodes);
    buffer.AllocateValues();
  }
  data.StateParamData().PrepareStressPointFilling(FStubSoilElement->NrStressPoints(), srd::StateParameterCount);
  // These six pore pressure buffers are flagged as having stress point values before the
  // interpolation and extrapolation calls that follow.
  for (TBufNodeSPValueData* buffer : {&data.PExcess(), &data.PSteadyWithSuction(), &data.PExcessTotalMin(),
                                      &data.PExcessTotalMax(), &data.PExcessPhaseMin(), &data.PExcessPhaseMax()})
    buffer->SetHasValueInStressPoints(true);
  data.InterpolateData(groups, FSoilElementNodes, FSoilElements);
  data.ExtrapolateData(groups, FSoilElementNodes, FSoilElements, &FStructureList, &FSoilStructureLink);
  data.AddEmbeddedPileFootDataForNode(FSoilElementNodes[0].ID());
  data.SetCallType(ACallType);
}

// Fills the factory table. Most kinds need just a constructor call; the others are wrapped in
// withAxes or inSoil or have a lambda of their own. The lambdas hold this, which stays valid
// because the class cannot be copied.
void TStubResultData::registerStructureCreateFunctions() {
  using enum TStructureType;
  using srd::LineNodeCount;
  using srd::Make;
  auto& f = FStructureCreateFunctions;
  // Kinds whose stub needs more than its constructor.
  const auto withAxes = [this](TCreateStructureFunction AMake) -> TCreateStructureFunction {
    // AMake is copied into the inner lambda, because the outer parameter is gone by the time the
    // factory is called. The nodes are connected first, since the local axes are worked out from
    // them.
    return [this, AMake] {
      std::unique_ptr<TStructure> structure = AMake();
      connect(*structure);
      structure->InitializeLocalCoords();
      return structure;
    };
  };
  const auto inSoil = [this](TCreateStructureFunction AMake) -> TCreateStructureFunction {
    return [this, AMake] {
      std::unique_ptr<TStructure> structure = AMake();
      // Casting to a reference throws std::bad_cast if a kind outside this base class is wrapped
      // in inSoil.
      auto& line = dynamic_cast<TStructureCable2DEmbeddedBeamBase&>(*structure);
      line.SetSoil1(FStubSoilElement);
      // Sets soil-side node 0 ahead of connect, which keeps it. For a line of three nodes the soil
      // side then becomes element nodes 9, 1 and 0, instead of 2, 1 and 0.
      line.SetNodesW(0, StubSoilNode());
      return structure;
    };
  };
  f[fsBeam] = withAxes(Make<TStructureBeam>(1));
  f[fsPlate] = [this] {
    auto plate = std::make_unique<TStructurePlate>(1);
    connect(*plate);
    // Plates make their stress points here, because CreateStructure does that for interfaces and
    // geogrids alone.
    plate->CreateStressPoints();
    return std::unique_ptr<TStructure>(std::move(plate));
  };
  f[fsPlate2D] = Make<TStructurePlate2D>(1, LineNodeCount);
  if (FIs3D) f[fsInterface] = Make<TStructureWallInterface6>(1);
  else f[fsInterface] = Make<TStructureInterface2D>(1, LineNodeCount);
  f[fsGeoGrid] = Make<TStructureGeoGrid>(1);
  f[fsDistLoad] = Make<TStructureDistLoad6>(1);
  f[fsLineLoad] = Make<TStructureLineLoad>(1, LineNodeCount);
  f[fsPointLoad] = Make<TStructurePointLoad>(1);
  f[fsPointSupport] = Make<TStructureFixedAnchor3D>(1);
  if (FIs3D) f[fsWDistLoad] = Make<TStructureWDistLoad6>(1, 1);
  else f[fsWDistLoad] = Make<TStructureWDistLoad2d>(1, LineNodeCount);
  f[fsPrediscDispl] = Make<TStructurePrescribedDisplacement>(1, LineNodeCount);
  f[fsWell] = Make<TStructureWell>(1, LineNodeCount);
  f[fsDrain] = Make<TStructureDrain>(1, LineNodeCount);
  f[fsEmbeddedPile] = withAxes(Make<TStructureEmbeddedPile>(1));
  f[fsFixedAnchor] = Make<TStructureFixedAnchor>(1);
  f[fsNodeToNodeAnchor] = Make<TStructureAnchor>(1);
  f[fsGeoGrid2D] = Make<TStructureGeoTextile2D>(1, LineNodeCount);
  f[fsHingePoint] = [this]() -> std::unique_ptr<TStructure> {
    std::unique_ptr<TStructureConnection> connection;
    if (FIs3D) connection = std::make_unique<TStructureConnection3D>(2);
    else connection = std::make_unique<TStructureConnection2D>(2);
    // Both sides of the pair are the same node, the tenth of the element.
    connection->ConnectionNodePairs().Add(new TConnectionNodePair(StubSoilNode(), StubSoilNode()));
    return connection;
  };
  f[fsSurfaceDrain] = Make<TStructureSurfaceDrain>(1);
  f[fsEmbeddedPileRow] = inSoil(Make<TStructureEmbeddedBeam>(1, LineNodeCount));
  f[fsRigidBody] = [this]() -> std::unique_ptr<TStructure> {
    // Each rigid body stub shares the same result and configuration objects, which belong to this
    // object, so such a structure must not outlive it.
    return std::make_unique<TStructureRigidBody>(1, FStubRigidBodyResult.get(), FStubRigidBodyConfig.get());
  };
  if (FIs3D) f[fsAddedMass] = Make<TStructureAddedMass3D>(1, 6);
  else f[fsAddedMass] = Make<TStructureAddedMass2D>(1, LineNodeCount);
  f[fsDiscontinuity2D] = Make<TStructureDiscontinuity2D>(1, LineNodeCount, false);
  f[fsDiscontinuity3D] = Make<TStructureDiscontinuity3D>(1);
  f[fsCable2D] = inSoil(Make<TStructureCable2D>(1, LineNodeCount));
  f[fsCable3D] = withAxes(Make<TStructureCable3D>(1));
}

// Index 9 exists in both element kinds: it is the last of the ten tetrahedron nodes and lies
// within the fifteen of the triangle.
TNode TStubResultData::StubSoilNode() const { return FStubSoilElement->Node(9); }

TStressPoint* TStubResultData::StubStressPoint() const { return FStubSoilElement->GetStressPoint(0); }

// Replaces the structure's nodes with the element's first ones. For three nodes these are 0, 1 and
// 2, and the soil side gets 2, 1 and 0. The node count must not exceed the element's, which is 10
// in 3D and 15 in 2D.
void TStubResultData::connect(TStructure& AStructure) const {
  TStructureNodeList& nodes = AStructure.Nodes();
  const std::int32_t count = nodes.Count();
  for (std::int32_t i = 0; i < count; ++i) nodes.SetItem(i, FStubSoilElement->Node(i));
  // A chain of this one element (the local axes of line kinds start at its first node).
  AStructure.SetFirstChainNode(nodes.First());
  AStructure.SetLastChainNode(nodes.Last());
  // Only the kinds with soil-side nodes keep them; a soil-side node set by the
  // stub's maker stays.
  for (std::int32_t i = 0; i < count; ++i)
    if (!AStructure.GetNodesW(i)) AStructure.SetNodesW(i, FStubSoilElement->Node(count - 1 - i));
}

// Runs the registered factory and completes what it left open. The object itself is not changed,
// so repeated calls give independent structures.
std::unique_ptr<TStructure> TStubResultData::CreateStructure(TStructureType AStructureType) const {
  const auto it = FStructureCreateFunctions.find(AStructureType);
  if (it == FStructureCreateFunctions.end()) return nullptr;
  std::unique_ptr<TStructure> structure = it->second();
  // The count test protects the access to node 0 and skips kinds without nodes. A first node that
  // is already set means the factory has connected the structure, so connecting and creating
  // stress points are skipped.
  if (structure->Nodes().Count() > 0 && !structure->Nodes()[0]) {
    connect(*structure);
    if (auto* interface = dynamic_cast<TStructureInterface*>(structure.get())) interface->CreateStressPoints();
    else if (auto* geogrid = dynamic_cast<TStructureGeoGrid*>(structure.get())) geogrid->CreateStressPoints();
  }
  // Comes after the nodes and stress points are in place, so that the force records are made for a
  // finished structure.
  structure->CreateForces();
  structure->SetMaterialID(1);
  return structure;
}

}  // namespace qvx
