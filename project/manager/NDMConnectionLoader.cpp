/*
 * Turns each connection feature of a phase into a structure connection in two passes. The reading
 * pass, DoLoad, checks the interface node list, reads references, freedoms and plane-model
 * moments, and collects a list of structure and node pairs for each side into one record per
 * feature. The building pass, DoAfterLoad, joins the two lists of a record by index, so both must
 * come out in the same element and node order. Finished connections wait in a list of the loader
 * and reach the phase data in one final call, after the last one is built.
 */
#include "project/manager/NDMConnectionLoader.h"

#include <algorithm>

#include "loaders/PhaseLoaderData.h"
#include "model/Nodes.h"
#include "project/manager/NDMBoundaryDataLoaders.h"
#include "project/manager/PhaseLoaderUtils.h"
#include "project/manager/StructureTypeMappings.h"
#include "project/manager/SUFPhaseParameterReader.h"
#include "projectdb/FEToolboxUtils.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FMOStagedUserFeaturePhaseState.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "runtime/Format.h"

namespace qvx {

using namespace TProjectDB;

// The phase number falls back to -1 when there is no phase, so an error text can be built in that
// case too. The result starts with a space because it is appended directly to a message.
std::string TConnectionLoader::Context(const std::string& AName) const {
  return Format(" (staged user feature \"%s\" in phase %d)",
                {AName, FPhaseData.FPhase ? FPhaseData.FPhase->Number() : -1});
}

// The roles are not interchangeable: a beam as reference with a plate as connected structure is
// accepted, a plate as reference with a beam as connected structure throws.
std::unique_ptr<TStructureConnection> TConnectionLoader::CreateStructureConnection(TStructureType AReference,
                                                                                   TStructureType AConnected) {
  using enum TStructureType;
  if (AReference == fsPlate2D && AConnected == fsPlate2D) return std::make_unique<TStructureConnectionPlatePlate2D>();
  if (AReference == fsBeam && AConnected == fsPlate) return std::make_unique<TStructureConnectionBeamPlate>();
  if (AReference == fsPlate && AConnected == fsPlate) return std::make_unique<TStructureConnectionPlatePlate>();
  throw Exception(Format("Could not create structure connection for types: %d and %d",
                         {static_cast<std::int32_t>(Ord(AReference)), static_cast<std::int32_t>(Ord(AConnected))}));
}

// Treats two kinds of missing value differently: without a valid reader or a stored list the
// result is a default TGUID and loading goes on, while a stored list whose text is empty throws.
TGUID TConnectionLoader::ReadFeatureReference(const TFMOStagedUserFeature& AFeature, TSUFParameterType AType) const {
  const auto reader = OpenReader(AFeature.Identification());
  TBlobIterator values = EmptyBlobIterator();
  if (!reader->IsValid() || !reader->TryGetIterator(AType, dlMeshEntity, values)) return TGUID{};
  const std::string text = values.ToString();
  if (text.empty()) throw Exception("Connection reference structure is unassigned!" + Context(AFeature.Name()));
  return StringToGUID(text);
}

// An absent list is no error: the empty result makes the axis loop in DoAfterLoad run zero times,
// so the node pair keeps the freedoms it was constructed with. A list may also be shorter than
// three entries; entry i belongs to axis i.
std::vector<TConnectionFreedom> TConnectionLoader::ReadConstraints(const TFMOStagedUserFeature& AFeature,
                                                                   TSUFParameterType AType) const {
  std::vector<TConnectionFreedom> result;
  const auto reader = OpenReader(AFeature.Identification());
  TBlobIterator values = EmptyBlobIterator();
  if (!reader->IsValid() || !reader->TryGetIterator(AType, dlMeshEntity, values)) return result;
  if (values.Count() > ConnectionAxisCount)
    throw Exception(Format("Unexpected constraints data count: %d", {values.Count()}) + Context(AFeature.Name()));
  for (std::int32_t i = 0; i < values.Count(); ++i) {
    const std::uint64_t stored = values.ToUnsigned(i);
    try {
      // Each freedom is stored as the number of a parameter type. The conversion is given neither
      // feature nor phase, so its exception is rethrown with both added.
      result.push_back(TPhaseLoaderUtils::ConvertToConnectionFreedom(static_cast<TSUFParameterType>(stored)));
    } catch (const Exception& e) {
      throw Exception(e.Message() + Context(AFeature.Name()));
    }
  }
  return result;
}

std::vector<double> TConnectionLoader::ReadDoubleValues(const TFMOStagedUserFeature& AFeature,
                                                        TSUFParameterType AType) const {
  std::vector<double> result;
  const auto reader = OpenReader(AFeature.Identification());
  TBlobIterator values = EmptyBlobIterator();
  if (!reader->IsValid() || !reader->TryGetIterator(AType, dlMeshEntity, values)) return result;
  if (values.Count() > ConnectionAxisCount)
    throw Exception(Format("Unexpected constraints data count: %d", {values.Count()}) + Context(AFeature.Name()));
  for (std::int32_t i = 0; i < values.Count(); ++i) result.push_back(values.ToDouble(i));
  return result;
}

std::vector<TConnectionLoader::TStructureNodePair> TConnectionLoader::GetElementStructureNodePairs(
    TFMOStagedUserFeature& AFeature, const TFMOStagedUserFeature& AConnection, const TQvxIntegerList& ANodes,
    std::uint64_t AElement, std::uint64_t ANodesPerComponent, const std::vector<std::uint64_t>& AMiddleNodes) const {
  std::vector<TStructureNodePair> result;
  const TFMOMeshEntity* entity = AFeature.MeshEntity();
  const TFMOMeshComponentType* componentType = entity ? entity->MeshComponentType() : nullptr;
  // The list to search depends on the mesh element type as well as on the feature's type and the
  // model dimension; a feature without a mesh entity is looked up with metNone.
  const TStructureType type = TStructureTypeMappings::NDMStructureTypeToLegacyStructureType(
      AFeature.StructureType(), FPhaseData.FIs3D ? 3 : 2, componentType ? componentType->MeshElementType() : metNone);
  const TStructureList* structures = StructuresOfType(type);
  if (!structures) return result;
  const std::uint64_t half = ANodesPerComponent / 2;
  const auto nodeAt = [&](std::uint64_t APosition) { return ANodes[static_cast<std::int32_t>(APosition)]; };
  // Several structures may carry the feature's GUID, so the GUID alone does not settle the match;
  // the search goes on until one of them also uses a middle node of this element.
  for (std::int32_t s = 0; s < structures->Count() && result.empty(); ++s) {
    TStructure* structure = structures->Items(s);
    if (structure->NDM_GUID() != AFeature.Identification()) continue;
    // The nodes of the two sides alternate in the list, and the middle node found in the structure
    // tells which side it lies on. With 6 nodes per element and middle positions 4 and 5, element
    // 1 probes list positions 10 and 11; if only the node at 11 matches, side is 1 and the loop
    // below reads positions 7, 9 and 11.
    for (std::size_t side = 0; side < AMiddleNodes.size(); ++side) {
      if (!structure->UseNode(nodeAt(AElement * ANodesPerComponent + AMiddleNodes[side]), true)) continue;
      for (std::uint64_t p = 0; p < half; ++p) {
        const std::int32_t number = nodeAt(2 * (AElement * half + p) + side);
        const TNode node = NodeOfNumber(FPhaseData.FNodes, number, &AConnection, FPhaseData.FPhase);
        const TStructureNodePair pair{structure, node};
        // Duplicates are dropped only within one element; a node shared by neighbouring elements
        // appears again for each of them in the collected list.
        if (std::find(result.begin(), result.end(), pair) == result.end()) result.push_back(pair);
      }
      // One side per structure: going on could add nodes of the opposite side to the same list.
      break;
    }
  }
  return result;
}

std::vector<TConnectionLoader::TStructureNodePair> TConnectionLoader::CollectStructureNodePairs(
    const TGUID& AGUID, const TFMOStagedUserFeature& AConnection, const TQvxIntegerList& ANodes,
    std::uint64_t AComponents, std::uint64_t ANodesPerComponent, const std::vector<std::uint64_t>& AMiddleNodes) const {
  std::vector<TStructureNodePair> result;
  // The order is feature, then element, then node. DoAfterLoad depends on it, since entry i of the
  // reference list is joined with entry i of the connected list.
  for (TFMOStagedUserFeature* feature : FFacade->EnumerateStagedUserFeatures(AGUID))
    for (std::uint64_t e = 0; e < AComponents; ++e) {
      const auto pairs =
          GetElementStructureNodePairs(*feature, AConnection, ANodes, e, ANodesPerComponent, AMiddleNodes);
      result.insert(result.end(), pairs.begin(), pairs.end());
    }
  return result;
}

void TConnectionLoader::DoLoad() {
  if (!FFacade) return;
  for (TFMOStagedUserFeaturePhaseState* state :
       FFacade->EnumerateStagedUserFeaturePhaseStatesInPhase(FPhaseData.FPhase)) {
    TFMOStagedUserFeature* feature = state->StagedUserFeature();
    if (!feature || feature->StructureType() != mstConnectionOnStructure) continue;
    TFMOMeshEntity* entity = feature->MeshEntity();
    const TFMOMeshComponentType* componentType = entity ? entity->MeshComponentType() : nullptr;
    const std::unique_ptr<TQvxIntegerList> nodes = GetNodes(feature, *FFacade);
    const std::uint64_t perComponent = componentType ? componentType->NodeCount() : 0;
    const std::uint64_t components = entity ? entity->ComponentCount() : 0;
    std::uint64_t expected = 0;
    // The node search computes its list positions from these two factors, so the count must match
    // exactly: 2 elements of 6 nodes need 12 numbers. A feature without a mesh entity passes with
    // 0 against 0, collects no pairs and is rejected by DoAfterLoad.
    if (__builtin_mul_overflow(components, perComponent, &expected) ||
        static_cast<std::uint64_t>(nodes->Count()) != expected)
      throw Exception("Invalid connection node pair count!" + Context(feature->Name()));
    std::vector<std::uint64_t> middle = componentType
                                            ? TFEToolboxUtils::GetMiddleNodes(componentType->MeshElementType())
                                            : std::vector<std::uint64_t>{};
    // A middle node outside the element (a table that does not fit its element type) tells no side.
    std::erase_if(middle, [&](std::uint64_t AMiddle) { return AMiddle >= perComponent; });

    TConnectionData data;
    data.Name = feature->Name();
    const TGUID reference = ReadFeatureReference(*feature, ptReferenceFeature);
    const TGUID connected = ReadFeatureReference(*feature, ptConnectedFeature);
    data.TranslationalConstraints = ReadConstraints(*feature, ptTranslationalConstraintType);
    data.RotationalConstraints = ReadConstraints(*feature, ptRotationalConstraintType);
    if (!FPhaseData.FIs3D) {
      data.RotationalStiffness = ReadDoubleValues(*feature, ptRotationalStiffness);
      data.PlasticMoments = ReadDoubleValues(*feature, ptPlasticMoment);
    }
    data.ReferenceStructureNodePairs =
        CollectStructureNodePairs(reference, *feature, *nodes, components, perComponent, middle);
    data.ConnectedStructureNodePairs =
        CollectStructureNodePairs(connected, *feature, *nodes, components, perComponent, middle);
    data.IsEnabled = FFacade->IsMeshEntityEnabled(entity, FPhaseData.FPhase);
    data.NDM_GUID = feature->Identification();
    FConnectionDataList.push_back(std::move(data));
  }
}

void TConnectionLoader::DoAfterLoad() {
  // Without connections nothing is handed over, so this step leaves the phase data as it is.
  if (FConnectionDataList.empty()) return;
  std::int32_t chain = 1;
  for (const TConnectionData& data : FConnectionDataList) {
    const auto& references = data.ReferenceStructureNodePairs;
    const auto& connected = data.ConnectedStructureNodePairs;
    // Makes both front() calls below valid. Surplus connected pairs are accepted and ignored: 5
    // reference and 7 connected pairs give 5 node pairs.
    if (references.empty() || connected.size() < references.size())
      throw Exception("Invalid connection data!" + Context(data.Name));
    auto connection =
        CreateStructureConnection(references.front().first->StructureType(), connected.front().first->StructureType());
    connection->SetNDM_GUID(data.NDM_GUID);
    connection->SetEnabled(data.IsEnabled);
    connection->SetChainNo(chain++);
    for (std::size_t i = 0; i < references.size(); ++i) {
      auto pair = std::make_unique<TConnectionNodePair>(references[i].second, connected[i].second);
      for (std::size_t a = 0; a < data.RotationalStiffness.size(); ++a)
        pair->RotationStiffness.SetItem(static_cast<std::int32_t>(a), data.RotationalStiffness[a]);
      for (std::size_t a = 0; a < data.PlasticMoments.size(); ++a) {
        pair->RotationMinimalMoment.SetItem(static_cast<std::int32_t>(a), data.PlasticMoments[a]);
        pair->RotationMaximalMoment.SetItem(static_cast<std::int32_t>(a), data.PlasticMoments[a]);
      }
      for (std::size_t a = 0; a < data.RotationalConstraints.size(); ++a)
        pair->RotationFreedom.SetItem(static_cast<std::int32_t>(a), data.RotationalConstraints[a]);
      for (std::size_t a = 0; a < data.TranslationalConstraints.size(); ++a)
        pair->TranslationFreedom.SetItem(static_cast<std::int32_t>(a), data.TranslationalConstraints[a]);
      pair->ReferencePart = references[i].first;
      pair->CustomPart = connected[i].first;
      connection->ConnectionNodePairs().Add(std::move(pair));
    }
    connection->InitializeLocalCoords();
    FConnections.Add(std::move(connection));
  }
  HandOverStructures(TStructureType::fsHingePoint, FConnections, FPhaseData);
}

}  // namespace qvx
