/*
 * Turns the elements of a staged user feature into structures, one structure per connectivity row.
 * AppendElements drives the walk: it loads the requested parameters and related rows for the
 * feature, then for each row calls the kind's FCreateElement, its InitializeElement and the local
 * axes step, and at the end gives the new structures a common chain middle point. A kind takes
 * part by setting request bits and FCreateElement in its constructor. Parameter and relation data
 * is read through iterators that keep their position, so each per-element row must be read exactly
 * once per element, in element order. The element and chain counters live in the loader and run on
 * from one feature to the next.
 */
#include "project/manager/NDMUserFeatureLoader.h"

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureCable2D.h"
#include "model/datamodel/StructureEmbeddedBeam.h"
#include "model/datamodel/StructureLoads.h"
#include "model/datamodel/StructurePointSupport.h"
#include "projectdb/FEToolboxUtils.h"
#include "projectdb/FMDSUFParameterData.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FacadeManagedDataTransformer.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "projectdb/TransformerTargetHandler.h"

namespace qvx {

using namespace TProjectDB;

namespace ndm_user_feature_loader {

// Values per row of the parameters that carry a size of their own.
constexpr std::uint64_t LocalAxisValues = 9;
constexpr std::uint64_t LoadValues = 3;
constexpr std::uint64_t ScalarValues = 1;

// The enumerator's value serves both as bit position in the request sets and as map key, so the
// two lookups must use the same cast.
std::uint8_t KeyOf(TSUFParameterType AType) { return static_cast<std::uint8_t>(AType); }
std::uint8_t KeyOf(TInterconnectivityType AType) { return static_cast<std::uint8_t>(AType); }

}  // namespace ndm_user_feature_loader

using namespace ndm_user_feature_loader;

// The 0 for other types is compared like any size: a newly requested type whose rows hold values
// needs a case here first, or TParameterSet raises for it.
std::uint64_t ExpectedComponentSize(TSUFParameterType AParameterType) {
  switch (AParameterType) {
    case ptLocalAxis: return LocalAxisValues;
    case ptLoadValues: return LoadValues;
    case ptFixedEndAnchorDirection:
    case ptInterfaceThickness:
    case ptFixedEndAnchorEquivalentLength:
    case ptIsPositiveDirection: return ScalarValues;
    default: return 0;
  }
}

// A null block counts as 0 bytes, so it passes only when nothing is expected. Example: 10 elements
// of 6 nodes need 6 × 10 × 8 = 480 bytes; a block of 472 raises.
void CheckConnectivityBlobSize(const TFMOMeshEntity& AMeshEntity, const TDataOwningStrategy* ABlob) {
  const std::uint64_t expected =
      CheckedMul(CheckedMul(AMeshEntity.GetComponentNodeCount(), AMeshEntity.ComponentCount()), sizeof(std::uint64_t));
  const std::uint64_t found = ABlob ? ABlob->Size() : 0;
  if (found != expected) throw Exception(Format("Expected a blob size of %d, instead found %d.", {expected, found}));
}

// --- Connectivity -------------------------------------------------------------------------

std::unique_ptr<TDataOwningStrategy> TMeshEntityComponentDataHelper::CreateNodes(TProjectDBFacade_Abstract& AFacade,
                                                                                 TFMOMeshEntity* AMeshEntity) {
  const TFMOMesh* mesh = AMeshEntity->Mesh();
  TFacadeManagedDataNodalTransformer_CommonNodes transformer(mesh ? static_cast<std::uint64_t>(mesh->NodeCount()) : 0,
                                                             std::make_unique<TTransformerTargetHandler_Vistar>());
  transformer.AddMeshEntity(AMeshEntity);
  std::unique_ptr<TDataOwningStrategy> connectivity, offsets, types;
  // Offsets and types are made by the same call but dropped: AppendElements cuts the connectivity
  // into rows by the component type's node count.
  transformer.CreateNodalConnectivityBLOBs(AFacade, connectivity, offsets, types);
  // Checked before the block is handed out, since the later walk by fixed row width relies on
  // complete rows.
  CheckConnectivityBlobSize(*AMeshEntity, connectivity.get());
  return connectivity;
}

// --- Parameters and related entities -------------------------------------------------------------

TParameterSet::TParameterSet(TProjectDBFacade_Abstract& AFacade,
                             TEnumeratorContainer<TFMOStagedUserFeatureGlobalParameter> AParameters,
                             TParameterTypes ATypes) {
  // ATypes is a private copy that works as the list of types still wanted; the loop ends early
  // once no bit is left.
  for (TFMOStagedUserFeatureGlobalParameter* parameter : AParameters) {
    if (ATypes.none()) break;
    const std::size_t type = KeyOf(parameter->ParameterType());
    // The range test must come first, because bitset::test throws for a position past its end.
    // Types not requested are skipped before the size check, so an unusual parameter nobody asked
    // for does no harm.
    if (type >= ATypes.size() || !ATypes.test(type)) continue;
    const std::uint64_t expected = ExpectedComponentSize(parameter->ParameterType());
    if (parameter->ComponentSize() != expected)
      throw Exception(
          Format("Wrong component size %d for parameter type %s, expected size is %d.",
                 {parameter->ComponentSize(), GetSUFParameterTypeName(parameter->ParameterType()), expected}));
    std::shared_ptr<TFMDSUFGlobalParameterData> data = AFacade.CreateSUFParameterData(parameter);
    TBlobIterator iterator(data ? data->DataOwningStrategy() : nullptr, parameter->DataInterpretation(),
                           parameter->DataLayout());
    // Data moves into the map together with its iterator. Moving the shared pointer leaves the
    // data object where it is, so the pointer the iterator was built from stays good.
    FIterators.emplace(static_cast<std::uint8_t>(type), TEntry{std::move(data), iterator});
    // Clearing the bit makes the first parameter of a type win; a second one of that type is
    // skipped by the test above.
    ATypes.reset(type);
  }
}

TParameterSet::~TParameterSet() = default;

// Returns the stored iterator itself, not a copy, so a read moves the position for the next caller
// too. The fallback has layout dlNone, which ReadParameterRow answers with false.
TBlobIterator& TParameterSet::GetIterator(TSUFParameterType AKey) {
  const auto it = FIterators.find(KeyOf(AKey));
  return it == FIterators.end() ? FEmpty : it->second.Iterator;
}

TRelatedEntitySet::TRelatedEntitySet(TProjectDBFacade_Abstract& AFacade, TFMOMeshEntity* AMeshEntity,
                                     TRelations ARelations) {
  for (std::size_t type = 0; type < ARelations.size(); ++type) {
    if (!ARelations.test(type)) continue;
    const auto relation = static_cast<TInterconnectivityType>(type);
    TFMOMeshEntity* related = nullptr;
    // Only the first connected entity counts; the loop leaves at once.
    for (TFMOMeshEntity* entity : AFacade.EnumerateConnectedMeshEntitiesOfSource(AMeshEntity, relation)) {
      related = entity;
      break;
    }
    // A relation without an entity is no error here. GetIterator then gives the empty iterator,
    // and the kind decides whether that is fatal, as TEmbeddedStructureLoader2d does.
    if (!related) continue;
    std::unique_ptr<TDataOwningStrategy> nodes = TMeshEntityComponentDataHelper::CreateNodes(AFacade, related);
    TBlobIterator iterator(nodes.get(), diUnsignedInt64, dlNodal);
    FIterators.emplace(KeyOf(relation), TEntry{std::move(nodes), iterator});
  }
}

TRelatedEntitySet::~TRelatedEntitySet() = default;

TBlobIterator& TRelatedEntitySet::GetIterator(TInterconnectivityType AKey) {
  const auto it = FIterators.find(KeyOf(AKey));
  return it == FIterators.end() ? FEmpty : it->second.Iterator;
}

// --- The walk over a feature's elements ------------------------------------------------------------

TUserFeatureLoader::TUserFeatureLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes)
    : FFacade(AFacade), FMeshNodes(AMeshNodes) {}

bool TUserFeatureLoader::IsProjectMesh3D(TProjectDBFacade_Abstract& AFacade) {
  // Returns in its first pass, so the exception below is reached only when the project lists no
  // mesh.
  for (TFMOMesh* mesh : AFacade.EnumerateMeshesOfProject(AFacade.GetProject())) return mesh->Dimension() == 3;
  throw Exception("Unable to find a mesh in the project.");
}

// dlMeshEntity data gives row 0 on every call, while dlElement data moves on by one row. Skipping
// a call for one element, or calling twice, would give all later elements a neighbour's row.
// Callers set the length of AValues to the row width beforehand.
bool TUserFeatureLoader::ReadParameterRow(TBlobIterator& AIterator, std::vector<double>& AValues) {
  switch (AIterator.Layout()) {
    case dlMeshEntity: return AIterator.Get(0, AValues);
    case dlElement: return AIterator.Next(AValues);
    default: return false;
  }
}

// Connectivity counts nodes from 0, the node list from 1. In a mesh of 100 nodes index 0 gives
// node 1 and index 99 node 100, while index 100 asks for node 101 and raises.
TNode TUserFeatureLoader::NodeOfIndex(std::uint64_t AIndex) const {
  // The unsigned sum wraps to 0 for the largest 64-bit index, which the test for at least 1
  // catches. The upper bound is tested before the cast to 32 bits, so the cast loses nothing.
  const std::uint64_t number = AIndex + 1;
  const TNode node = FMeshNodes && number >= 1 && number <= static_cast<std::uint64_t>(FMeshNodes->Count())
                         ? FMeshNodes->Get(static_cast<std::int32_t>(number))
                         : TNode();
  // A structure with a missing node cannot be drawn or measured: refuse it here.
  if (!node)
    throw Exception(Format("User feature \"%s\" refers to node %d, which the mesh does not have.",
                           {FCurrentFeature ? FCurrentFeature->Name() : std::string(), number}));
  return node;
}

void TUserFeatureLoader::AssignElementNodes(TStructure& AElement,
                                            const std::vector<std::uint64_t>& AElementNodes) const {
  // The shorter side decides: a row of 8 indexes fills a structure of 6 nodes with its first 6,
  // and slots beyond the row stay as the structure made them.
  const std::size_t count = std::min(AElementNodes.size(), static_cast<std::size_t>(AElement.Nodes().Count()));
  for (std::size_t k = 0; k < count; ++k)
    AElement.Nodes().SetItem(static_cast<std::int32_t>(k), NodeOfIndex(AElementNodes[k]));
}

// The steps depend on each other: feature and dimension are checked before a chain number is
// taken, nodes are set before local axes, and the chain middle is known only after the last
// element.
void TUserFeatureLoader::AppendElements(TFMOStagedUserFeature* AUserFeature, const TDataOwningStrategy* AMeshEntityData,
                                        TStructureList& AElements) {
  TFMOMeshEntity* entity = AUserFeature->MeshEntity();
  const TFMOMeshComponentType* componentType = entity ? entity->MeshComponentType() : nullptr;
  if (!componentType)
    throw Exception(Format("User feature \"%s\" has no mesh component type.", {AUserFeature->Name()}));
  // Set before the first NodeOfIndex call, whose message names this feature.
  FCurrentFeature = AUserFeature;
  const int dimension = TFEToolboxUtils::GetDimensionOfElementType(componentType->MeshElementType());
  // Chains are counted for points, lines and surfaces only.
  if (dimension < 0 || dimension >= static_cast<int>(FChainCount.size()))
    throw Exception(Format("User feature \"%s\" has elements of dimension %d.", {AUserFeature->Name(), dimension}));
  // One number per feature and dimension, taken even if the feature turns out to have no elements.
  // Two line features followed by a surface feature get chains 1, 2 and 1.
  const std::int32_t chain = ++FChainCount[static_cast<std::size_t>(dimension)];

  TBlobIterator nodes(AMeshEntityData, diUnsignedInt64, dlNodal);
  std::vector<std::uint64_t> row(componentType->NodeCount());
  // A copy, so that the axes, wanted for every kind, are added without changing the kind's own
  // request. Both sets are built anew per feature, which starts their iterators at the first row.
  TParameterTypes parameterTypes = FParameterTypes;
  parameterTypes.set(KeyOf(ptLocalAxis));
  TParameterSet parameters(*FFacade, FFacade->EnumerateSUFGlobalParameters(AUserFeature), parameterTypes);
  TRelatedEntitySet relatedEntities(*FFacade, entity, FRelations);
  // The same iterator is reachable through the parameters passed to InitializeElement. A kind must
  // not read ptLocalAxis there, or the axes would run ahead of the elements.
  TBlobIterator& localAxis = parameters.GetIterator(ptLocalAxis);
  std::vector<double> axes(LocalAxisValues);

  TNode firstChainNode, lastChainNode;
  // The chain ends are the first and last entries of the whole connectivity, not of one element.
  // For rows {4, 5}, {5, 6}, {6, 7} they are nodes 5 and 8.
  if (nodes.Count() > 0) {
    firstChainNode = NodeOfIndex(nodes.ToUnsigned(0));
    lastChainNode = NodeOfIndex(nodes.ToUnsigned(nodes.Count() - 1));
  }
  // The list may already hold structures of earlier features; the averaging below must start after
  // them.
  const std::int32_t firstAppended = AElements.Count();
  std::int32_t i = 0;
  // The test for an empty row keeps a component type without nodes out of the loop.
  while (!row.empty() && nodes.Next(row)) {
    ++i;
    // Identifiers run on over features while local numbers restart: after a feature of 3 elements,
    // the next one begins with identifier 4 and local number 1.
    ++FElementCount;
    std::unique_ptr<TStructure> structure = FCreateElement(FElementCount, *componentType);
    structure->SetChainNo(chain);
    structure->SetLocalNumber(i);
    structure->SetFirstChainNode(firstChainNode);
    structure->SetLastChainNode(lastChainNode);
    structure->SetNDM_GUID(AUserFeature->Identification());
    // Must precede the axes step, so that InitializeLocalCoords works on an element whose nodes
    // are set.
    InitializeElement(*structure, *AUserFeature, row, parameters, relatedEntities);
    // Nine values, three per axis. Axes that fail TestValid after normalizing are replaced by the
    // element's own, just as when there is no row.
    if (ReadParameterRow(localAxis, axes)) {
      TStructureCoordSystem& coords = structure->LocalCoords();
      coords.Axis1 = {axes[0], axes[1], axes[2]};
      coords.Axis2 = {axes[3], axes[4], axes[5]};
      coords.Axis3 = {axes[6], axes[7], axes[8]};
      coords.Normalize();
      if (!coords.TestValid()) structure->InitializeLocalCoords();
    } else {
      structure->InitializeLocalCoords();
    }
    AElements.Add(structure.release());
  }
  FCurrentFeature = nullptr;

  const std::int32_t appended = AElements.Count() - firstAppended;
  // Also guards the divisions below against zero.
  if (appended == 0) return;
  TQvxPointRec middle;
  // A plain mean of the element middle points, not weighted by length or area: X values 1, 3 and 8
  // give 4, whatever the element sizes. InitializeElement must therefore have left a usable MP.
  for (std::int32_t k = firstAppended; k < AElements.Count(); ++k) {
    const TQvxPointRec& mp = AElements.Items(k)->MP();
    middle.X += mp.X;
    middle.Y += mp.Y;
    middle.Z += mp.Z;
  }
  middle.X /= appended;
  middle.Y /= appended;
  middle.Z /= appended;
  for (std::int32_t k = firstAppended; k < AElements.Count(); ++k) AElements.Items(k)->SetMPChain(middle);
}

// --- The kinds -------------------------------------------------------------------------------------

TWaterLoadBoundaryLoader::TWaterLoadBoundaryLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes)
    : TUserFeatureLoader(AFacade, AMeshNodes) {
  // The dimension is settled once, at construction, so the facade must already be valid here,
  // whereas the base constructor merely stores it.
  if (IsProjectMesh3D(*AFacade))
    FCreateElement = [](std::int32_t AID, const TFMOMeshComponentType& AType) -> std::unique_ptr<TStructure> {
      return std::make_unique<TStructureWDistLoad6>(AID, static_cast<std::int32_t>(AType.NodeCount()));
    };
  else
    FCreateElement = [](std::int32_t AID, const TFMOMeshComponentType& AType) -> std::unique_ptr<TStructure> {
      return std::make_unique<TStructureWDistLoad2dNDM>(AID, static_cast<std::int32_t>(AType.NodeCount()));
    };
}

// Sets nodes only; no parameter is requested and no force record is added.
void TWaterLoadBoundaryLoader::InitializeElement(TStructure& AElement, TFMOStagedUserFeature&,
                                                 const std::vector<std::uint64_t>& AElementNodes, TParameterSet&,
                                                 TRelatedEntitySet&) {
  AssignElementNodes(AElement, AElementNodes);
}

TLoadLoader::TLoadLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes)
    : TUserFeatureLoader(AFacade, AMeshNodes) {
  FParameterTypes.set(KeyOf(ptLoadValues));
  FCreateElement = [](std::int32_t AID, const TFMOMeshComponentType& AType) -> std::unique_ptr<TStructure> {
    switch (TFEToolboxUtils::GetDimensionOfElementType(AType.MeshElementType())) {
      case 0: return std::make_unique<TStructurePointLoad>(AID);
      case 1: return std::make_unique<TStructureLineLoad>(AID, static_cast<std::int32_t>(AType.NodeCount()));
      // Reached for surfaces only, as AppendElements has already refused dimensions outside 0 to
      // 2.
      default: return std::make_unique<TStructureDistLoad6>(AID);
    }
  };
}

// Nodal data is read one row per node, other data one row per element. For a 3-node element, nodal
// data uses up three rows, while element data uses one and repeats it on all three nodes.
void TLoadLoader::InitializeElement(TStructure& AElement, TFMOStagedUserFeature&,
                                    const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                                    TRelatedEntitySet&) {
  AssignElementNodes(AElement, AElementNodes);
  TBlobIterator& loads = AParameters.GetIterator(ptLoadValues);
  const bool nodal = loads.Layout() == dlNodal;
  std::vector<double> values(LoadValues, 0.0);
  // A feature without load values gets the empty iterator, which is not nodal and yields no row,
  // so its records carry zero loads.
  if (!nodal && !ReadParameterRow(loads, values)) values.assign(LoadValues, 0.0);
  for (const TNode& node : AElement.Nodes()) {
    // The reset matters: without it a node lacking a row would inherit the load of the node before
    // it.
    if (nodal && !loads.Next(values)) values.assign(LoadValues, 0.0);
    auto* forces = new TStructureForces(node ? node.ID() : 0, &AElement);
    AElement.Forces().Add(forces);
    forces->SetResultVector(TStructureForcesResultTypeVector::rtvLoad, {values[0], values[1], values[2]});
  }
}

TNodeToNodeAnchorLoader::TNodeToNodeAnchorLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes)
    : TUserFeatureLoader(AFacade, AMeshNodes) {
  FCreateElement = [](std::int32_t AID, const TFMOMeshComponentType&) -> std::unique_ptr<TStructure> {
    return std::make_unique<TStructureAnchor>(AID);
  };
}

void TNodeToNodeAnchorLoader::InitializeElement(TStructure& AElement, TFMOStagedUserFeature&,
                                                const std::vector<std::uint64_t>& AElementNodes, TParameterSet&,
                                                TRelatedEntitySet&) {
  AssignElementNodes(AElement, AElementNodes);
  // The records are created without result values; a slot without a node gets identifier 0.
  for (const TNode& node : AElement.Nodes())
    AElement.Forces().Add(new TStructureForces(node ? node.ID() : 0, &AElement));
}

TFixedAnchorLoader::TFixedAnchorLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes, bool AIs3d)
    : TUserFeatureLoader(AFacade, AMeshNodes), FIs3d(AIs3d) {
  FParameterTypes.set(KeyOf(ptFixedEndAnchorDirection));
  FParameterTypes.set(KeyOf(ptFixedEndAnchorEquivalentLength));
  // Captures the flag by value rather than the loader, so the function does not depend on the
  // object's address.
  FCreateElement = [AIs3d](std::int32_t AID, const TFMOMeshComponentType&) -> std::unique_ptr<TStructure> {
    if (AIs3d) return std::make_unique<TStructureFixedAnchor3D>(AID);
    return std::make_unique<TStructureFixedAnchor>(AID);
  };
}

void TFixedAnchorLoader::InitializeElement(TStructure& AElement, TFMOStagedUserFeature&,
                                           const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                                           TRelatedEntitySet&) {
  AssignElementNodes(AElement, AElementNodes);
  const TNode first = AElement.Nodes().Count() > 0 ? AElement.Nodes().First() : TNode();
  // One record only, for the single mesh node the anchor is fixed to; the other end has no node.
  AElement.Forces().Add(new TStructureForces(first ? first.ID() : 0, &AElement));
  // The node itself serves as middle point, and so enters the chain mean in AppendElements.
  if (first) AElement.SetMP(first.Coord());
  // Angle and length belong to TStructureFixedAnchor; for a structure not of that class the
  // parameters stay unread.
  auto* anchor = dynamic_cast<TStructureFixedAnchor*>(&AElement);
  if (!anchor) return;
  std::vector<double> value(ScalarValues, 0.0);
  // Angle and length have separate iterators, each moved on once per element. A missing value
  // becomes 0 rather than an error.
  anchor->SetAngle(ReadParameterRow(AParameters.GetIterator(ptFixedEndAnchorDirection), value) ? value[0] : 0.0);
  value.assign(ScalarValues, 0.0);
  anchor->SetLength(ReadParameterRow(AParameters.GetIterator(ptFixedEndAnchorEquivalentLength), value) ? value[0]
                                                                                                       : 0.0);
}

// Setting the relation makes AppendElements load the other element's nodes. FCreateElement stays
// empty here, so a derived class must set it: calling an empty std::function throws.
TEmbeddedStructureLoader2d::TEmbeddedStructureLoader2d(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes)
    : TUserFeatureLoader(AFacade, AMeshNodes) {
  FRelations.set(KeyOf(icEmbeddedIn));
}

void TEmbeddedStructureLoader2d::InitializeElement(TStructure& AElement, TFMOStagedUserFeature&,
                                                   const std::vector<std::uint64_t>& AElementNodes, TParameterSet&,
                                                   TRelatedEntitySet& ARelatedEntities) {
  // The related rows are cut at this element's width, so both entities need the same number of
  // nodes per element and the same element order.
  std::vector<std::uint64_t> wallNodes(AElementNodes.size());
  if (!ARelatedEntities.GetIterator(icEmbeddedIn).Next(wallNodes))
    throw Exception("Found no wall node indices for embedded beam");
  const std::size_t count = std::min(AElementNodes.size(), static_cast<std::size_t>(AElement.Nodes().Count()));
  for (std::size_t k = 0; k < count; ++k) {
    AElement.Nodes().SetItem(static_cast<std::int32_t>(k), NodeOfIndex(AElementNodes[k]));
    // Entry k of both rows forms a pair. Element row {4, 7} with related row {12, 15} gives Nodes
    // 5 and 8 and NodesW 13 and 16.
    AElement.SetNodesW(static_cast<std::int32_t>(k), NodeOfIndex(wallNodes[k]));
  }
}

TEmbeddedBeamLoader2d::TEmbeddedBeamLoader2d(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes)
    : TEmbeddedStructureLoader2d(AFacade, AMeshNodes) {
  FCreateElement = [](std::int32_t AID, const TFMOMeshComponentType& AType) -> std::unique_ptr<TStructure> {
    return std::make_unique<TStructureEmbeddedBeam>(AID, static_cast<std::int32_t>(AType.NodeCount()));
  };
}

// Differs from TEmbeddedBeamLoader2d only in the structure it creates; node pairing comes from the
// shared base.
TCableLoader2d::TCableLoader2d(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes)
    : TEmbeddedStructureLoader2d(AFacade, AMeshNodes) {
  FCreateElement = [](std::int32_t AID, const TFMOMeshComponentType& AType) -> std::unique_ptr<TStructure> {
    return std::make_unique<TStructureCable2D>(AID, static_cast<std::int32_t>(AType.NodeCount()));
  };
}

}  // namespace qvx
