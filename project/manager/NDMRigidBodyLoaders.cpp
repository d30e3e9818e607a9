/*
 * Fills the shared TPhaseLoaderData with a phase's rigid bodies, material assignments, rotation
 * fixities and embedded pile feet. Rigid bodies take two steps: DoLoad gathers nodes, ids and
 * configuration values in member vectors, and DoAfterLoad rebuilds the rigid body info from them
 * and creates the structures, so it must run second. The other loaders each do their work in one
 * static Load call. New structures are collected in a local list and passed on through
 * HandOverStructures once all of them are built.
 */
#include "project/manager/NDMRigidBodyLoaders.h"

#include <limits>
#include <map>

#include "loaders/PhaseLoaderData.h"
#include "model/Nodes.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/StructureFixity.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "model/datamodel/StructureFootData.h"
#include "project/manager/NDMBoundaryDataLoaders.h"
#include "project/manager/StructureTypeMappings.h"
#include "project/manager/SUFPhaseParameterReader.h"
#include "projectdb/FMOMaterial.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FMOStagedUserFeaturePhaseState.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "runtime/Format.h"

namespace qvx {

using namespace TProjectDB;

namespace ndm_rigid_body_loaders {

// A null phase gives the number -1, so an error text can still be built without one.
std::string Context(const TFMOStagedUserFeature& AFeature, const TFMOPhase* APhase) {
  return Format(" (staged user feature \"%s\" in phase %d)", {AFeature.Name(), APhase ? APhase->Number() : -1});
}

constexpr std::int32_t Axes = 3;

}  // namespace ndm_rigid_body_loaders

using namespace ndm_rigid_body_loaders;

// --- rigid bodies ---

double TRigidBodyDataLoader::ConvertRigidBodyConstraint(std::uint64_t AStoredType) {
  // Constraints are stored as database ids, hence the conversion before comparing. The result is a
  // double so that it can stand in the same value list as loads and displacements.
  if (AStoredType == ToDatabaseId(ptNoConstraint)) return RigidBodyConditionFree;
  if (AStoredType == ToDatabaseId(ptRigidConstraint)) return RigidBodyConditionRigid;
  throw Exception(Format("Unexpected rigid body constraint type: %d", {AStoredType}));
}

// Appends to AValues without clearing it, which lets DoLoad collect several parameters in one
// vector. A missing parameter adds nothing and raises nothing here; the size check in DoLoad
// catches the gap.
void TRigidBodyDataLoader::ReadRigidBodyParameter(const TFMOStagedUserFeature& AFeature, TSUFParameterType AType,
                                                  std::vector<double>& AValues) const {
  const auto reader = OpenReader(AFeature.Identification());
  TBlobIterator values = EmptyBlobIterator();
  if (!reader->IsValid() || !reader->TryGetIterator(AType, dlMeshEntity, values)) return;
  for (std::int32_t i = 0; i < values.Count(); ++i) switch (values.SourceType()) {
      case diDouble: AValues.push_back(values.ToDouble(i)); break;
      case diStagedUserFeatureParameterTableID:
        try {
          AValues.push_back(ConvertRigidBodyConstraint(values.ToUnsigned(i)));
        } catch (const Exception& e) {
          // The conversion knows only the stored id, so the feature and phase are added to its
          // message here.
          throw Exception(e.Message() + Context(AFeature, FPhaseData.FPhase));
        }
        break;
      default:
        throw Exception(
            Format("Unexpected rigid body data type: %d", {static_cast<std::int32_t>(Ord(values.SourceType()))}) +
            Context(AFeature, FPhaseData.FPhase));
    }
}

void TRigidBodyDataLoader::DoLoad() {
  if (!FFacade) return;
  // Counts accepted bodies only, so the chain id equals the body's position in the member vectors.
  // If the second of three bodies is disabled, the other two get ids 0 and 1.
  std::int32_t index = 0;
  for (TFMOStagedUserFeaturePhaseState* state :
       FFacade->EnumerateStagedUserFeaturePhaseStatesInPhase(FPhaseData.FPhase)) {
    TFMOStagedUserFeature* feature = state->StagedUserFeature();
    if (!feature || feature->StructureType() != mstRigidBody || !state->IsEnabled()) continue;
    const std::unique_ptr<TQvxIntegerList> nodes = GetNodes(feature, *FFacade);
    std::vector<std::int32_t> numbers;
    for (std::int32_t i = 0; i < nodes->Count(); ++i) {
      // The returned node is not kept: DoAfterLoad fetches the nodes again by number. The lookup
      // runs before any member vector has changed for this body.
      NodeOfNumber(FPhaseData.FNodes, (*nodes)[i], feature, FPhaseData.FPhase);
      numbers.push_back((*nodes)[i]);
    }
    std::vector<double> reference, perAxis;
    ReadRigidBodyParameter(*feature, ptRigidBodyReferencePoint, reference);
    // The order of this list is the order of the values within each axis of the configuration, so
    // it must not be rearranged on its own.
    for (const TSUFParameterType type : {ptTranslationalConstraintType, ptRigidBodyLoad, ptRigidBodyTranslation,
                                         ptRotationalConstraintType, ptRigidBodyMoment, ptRigidBodyRotation})
      ReadRigidBodyParameter(*feature, type, perAxis);
    // Each body must make exactly one configuration, or the bodies after it would read another's values.
    if (reference.size() != Axes || perAxis.size() != RigidBodyConfigurationSize - Axes)
      throw Exception("Unexpected number of rigid body configurations!" + Context(*feature, FPhaseData.FPhase));
    // The member vectors grow only after the size check, so a rejected body leaves no partial
    // entry and they stay in step.
    FRigidBodyNodes.insert(FRigidBodyNodes.end(), numbers.begin(), numbers.end());
    FNodesPerRigidBody.push_back(std::move(numbers));
    FChainIdPerRigidBody.push_back(index++);
    FGUIDPerRigidBody.push_back(feature->Identification());
    FRigidBodyConfigurations.insert(FRigidBodyConfigurations.end(), reference.begin(), reference.end());
    // Regroups the values from parameter by parameter to axis by axis. With six parameters of
    // three values each, perParameter is 6 and axis 1 takes the indices 1, 4, 7, 10, 13 and 16.
    const std::size_t perParameter = perAxis.size() / Axes;
    for (std::size_t axis = 0; axis < Axes; ++axis)
      for (std::size_t k = 0; k < perParameter; ++k) FRigidBodyConfigurations.push_back(perAxis[3 * k + axis]);
  }
}

void TRigidBodyDataLoader::DoAfterLoad() {
  TRigidBodyInfo* info = FPhaseData.FRigidBodyInfo;
  if (!info) return;
  // The configurations are rebuilt first because the count check and the bodies below read them
  // back from the info object.
  info->RebuildRigidBodyConfigurations(FRigidBodyConfigurations);
  if (FPhaseData.FNodes && FPhaseData.FSoilElemList && FPhaseData.FAllStructures)
    info->Rebuild(FRigidBodyNodes, *FPhaseData.FNodes, *FPhaseData.FSoilElemList, *FPhaseData.FAllStructures);
  // Configurations and chain ids are paired by position below, so differing counts would give a
  // body another's configuration or run past the end.
  if (info->Configurations().Count() != static_cast<std::int32_t>(FChainIdPerRigidBody.size()))
    throw Exception("Unexpected number of rigid body configurations!");
  TStructureList bodies(true);
  for (std::size_t i = 0; i < FChainIdPerRigidBody.size(); ++i) {
    const std::int32_t id = FChainIdPerRigidBody[i];
    auto body =
        std::make_unique<TStructureRigidBody>(id, nullptr, info->Configurations().Items(static_cast<std::int32_t>(i)));
    body->SetChainNo(id);
    body->SetNDM_GUID(FGUIDPerRigidBody[i]);
    for (const std::int32_t number : FNodesPerRigidBody[i]) body->Nodes().Add(FPhaseData.FNodes->Get(number));
    bodies.Add(std::move(body));
  }
  // Also called with an empty list when the phase has no enabled rigid body.
  HandOverStructures(TStructureType::fsRigidBody, bodies, FPhaseData);
}

// --- material sets ---

std::int32_t TMaterialSetDataLoader::GetMaterialIndex(TProjectDBFacade_Abstract* AFacade, TFMOMaterial* AMaterial) {
  // Returns -1 when the material has no stored index.
  const TMaterialParameterReader reader(AFacade, AMaterial);
  TBlobIterator values = EmptyBlobIterator();
  if (!reader.TryGetIterator(mptLGC_MaterialIndex, values) || values.Count() == 0) return -1;
  const std::uint64_t index = values.ToUnsigned(0);
  // Checked before the cast, which could otherwise turn a large index into a negative number:
  // 2147483647 passes, 2147483648 raises.
  if (index > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    throw ERangeError(Format("Material index %d is out of range", {index}));
  return static_cast<std::int32_t>(index);
}

void TMaterialSetDataLoader::Load(TPhaseLoaderData& APhaseData, TProjectDBFacade_Abstract* AFacade) {
  if (!AFacade) return;
  // Lives until Load returns, so it spans every SetSoilMatNo call in the loop.
  const TSoilMaterialFillScope readEachMaterialOnce;
  for (TFMOStagedUserFeaturePhaseState* state :
       AFacade->EnumerateStagedUserFeaturePhaseStatesInPhase(APhaseData.FPhase)) {
    TFMOMaterial* material = state->Material();
    TFMOStagedUserFeature* feature = state->StagedUserFeature();
    // A state without a real material is passed over entirely, so its soil or structures keep
    // their active flag as well as their material.
    if (!feature || !material || dynamic_cast<TFMONullMaterial*>(material)) continue;
    const std::int32_t number = GetMaterialIndex(AFacade, material);
    const bool active = state->IsEnabled();
    const TGUID guid = feature->Identification();
    if (feature->StructureType() == mstSoil) {
      TCluster* cluster = APhaseData.FSoils ? APhaseData.FSoils->GetClusterByNDM_GUID(guid) : nullptr;
      if (!cluster || cluster->IsFiltered()) continue;
      cluster->SetSoilMatNo(number);
      cluster->SetHasSoil(active);
      cluster->SetDoDraw(active);
      TSoilElemList& elements = cluster->SoilElemList();
      // Elements take the flag back from the cluster, so they follow what it holds after
      // SetHasSoil. Filtered elements keep their state.
      for (std::int32_t i = 0; i < elements.Count(); ++i)
        if (!elements.Items(i)->IsFiltered()) elements.Items(i)->SetIsActive(cluster->HasSoil());
      continue;
    }
    // Several staged features can share one identification while differing in structure type or
    // mesh entity, so each is mapped to its own structure list.
    for (TFMOStagedUserFeature* same : AFacade->EnumerateStagedUserFeatures(guid)) {
      const TFMOMeshEntity* entity = same->MeshEntity();
      const TFMOMeshComponentType* componentType = entity ? entity->MeshComponentType() : nullptr;
      const TStructureType type = TStructureTypeMappings::NDMStructureTypeToLegacyStructureType(
          same->StructureType(), APhaseData.FIs3D ? 3 : 2, componentType ? componentType->MeshElementType() : metNone);
      TStructureList* const* list = APhaseData.FStructures.Find(type);
      if (!list || !*list) continue;
      for (std::int32_t i = 0; i < (*list)->Count(); ++i) {
        TStructure* structure = (*list)->Items(i);
        // The list holds structures of a whole type, so the identification picks out those of this
        // feature.
        if (structure->NDM_GUID() != guid) continue;
        structure->SetMaterialID(number);
        structure->SetEnabled(active);
      }
    }
  }
}

// --- rotation fixities ---

void TRotationFixityDataLoader::Load(TPhaseLoaderData& APhaseData, TProjectDBFacade_Abstract* AFacade) {
  if (APhaseData.FIs3D || !APhaseData.FRotationFixities || !AFacade) return;
  TStructureList fixities(true);
  // Grows in step with fixities, one entry per node. A node listed by two features is entered
  // twice.
  std::vector<std::int32_t> numbers;
  for (TFMOStagedUserFeaturePhaseState* state :
       AFacade->EnumerateStagedUserFeaturePhaseStatesInPhase(APhaseData.FPhase)) {
    TFMOStagedUserFeature* feature = state->StagedUserFeature();
    if (!feature || feature->StructureType() != mstRotationFixity || !state->IsEnabled()) continue;
    const std::unique_ptr<TQvxIntegerList> nodes = TNDMFeatureDataLoader::GetNodes(feature, *AFacade);
    for (std::int32_t i = 0; i < nodes->Count(); ++i) {
      const std::int32_t number = (*nodes)[i];
      auto fixity = std::make_unique<TStructureRotationFixity>(number);
      fixity->Nodes().SetItem(0, NodeOfNumber(APhaseData.FNodes, number, feature, APhaseData.FPhase));
      fixity->SetNDM_GUID(feature->Identification());
      // Local numbers restart at 1 for each feature: nodes 12 and 15 of one feature get 1 and 2,
      // while the fixity itself is made with the node number.
      fixity->SetLocalNumber(i + 1);
      fixities.Add(std::move(fixity));
      numbers.push_back(number);
    }
  }
  // Nothing changes before every feature was read.
  APhaseData.FRotationFixities->Clear();
  APhaseData.FRotationFixities->AddArray(numbers);
  HandOverStructures(TStructureType::fsNodeRotationFixity, fixities, APhaseData);
}

// --- embedded beam feet ---

void TEmbeddedPileFootDataLoader::Load(TPhaseLoaderData& APhaseData) {
  // The list is emptied even when there are no structures, so feet from an earlier load do not
  // remain.
  TStructureFootDataList* feet = APhaseData.FEmbeddedPileFootDataList;
  if (!feet) return;
  // The last enabled element of each chain that has a last chain node.
  std::map<std::int32_t, TStructure*> lastOfChain;
  if (APhaseData.FAllStructures)
    for (std::int32_t i = 0; i < APhaseData.FAllStructures->Count(); ++i) {
      TStructure* structure = APhaseData.FAllStructures->Items(i);
      const TStructureType type = structure->StructureType();
      if (!structure->Enabled() || !structure->LastChainNode() ||
          (type != TStructureType::fsEmbeddedPile && type != TStructureType::fsEmbeddedPileRow))
        continue;
      // A later element overwrites an earlier one of the same chain. If chain 4 has qualifying
      // elements at list positions 2, 5 and 9, the one at 9 stays, so the result depends on the
      // order of FAllStructures.
      lastOfChain[structure->ChainNo()] = structure;
    }
  feet->Clear();
  // The map iterates by ascending chain number, so the feet come out in that order, one per chain,
  // whatever the order of the structures.
  for (const auto& [chain, structure] : lastOfChain)
    feet->Add(std::make_unique<TStructureFootData>(structure, structure->LastChainNode().ID()));
}

}  // namespace qvx
