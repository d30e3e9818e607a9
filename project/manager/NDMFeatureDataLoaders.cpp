/*
 * Copies the phase values of staged features onto the objects of one phase load: structures, soil
 * clusters, boundary node lists and safety data. The link between an object and its values is the
 * NDM GUID, with which a loader opens a parameter reader. Chain loaders work as a pair of methods:
 * LoadStructure reads from the reader, AssignFromChainHead copies from a structure already filled
 * and reads nothing. The anchor and flow loaders prepare in DoBeforeLoad what DoLoad relies on, so
 * the two must run in that order. The safety loader stands apart: it asks about the structures and
 * clusters that the phase data holds when it is called.
 */
#include "project/manager/NDMFeatureDataLoaders.h"

#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "loaders/PhaseLoaderData.h"
#include "model/BoundaryConditions.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/SafetyData.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureDrain.h"
#include "model/datamodel/StructurePointSupport.h"
#include "model/datamodel/StructureWell.h"
#include "runtime/Format.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FMOStagedUserFeaturePhaseState.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "project/manager/NDMUserFeatureLoader.h"
#include "project/manager/PhaseParameterReader.h"
#include "project/manager/SUFPhaseParameterReader.h"

namespace qvx {

using namespace TProjectDB;

namespace ndm_feature_data_loaders {

// A well whose discharge is not above this is switched off.
constexpr double MinimumWellDischarge = 1e-8;
// The water-level identifier of a cluster without a custom water level: it names no level.
constexpr std::uint64_t NoWaterLevel = ~std::uint64_t{0};
// Values of a fixed-end anchor direction.
constexpr std::int32_t DirectionValueCount = 3;

// Raises on a wrong type, for places where a mismatch must stop the load; the plain dynamic_cast
// used elsewhere here lets the caller skip the structure instead.
template <class T>
T& CastTo(TStructure& AStructure) {
  auto* cast = dynamic_cast<T*>(&AStructure);
  if (!cast) throw EInvalidCast("Invalid class typecast");
  return *cast;
}

}  // namespace ndm_feature_data_loaders

using namespace ndm_feature_data_loaders;

// --- wells, drains, added masses ---

void TWellDataLoader::LoadStructure(TStructure& AStructure) {
  auto* well = dynamic_cast<TStructureWell*>(&AStructure);
  if (!well) return;
  const auto reader = OpenReader(well->NDM_GUID());
  // Without valid phase values the well keeps the discharge, head and enabled state it had.
  if (!reader->IsValid()) return;
  well->SetQWell(reader->ReadDouble(ptDischarge));
  well->SetHead(reader->ReadDouble(ptMinimumHead));
  // Judged by size, not sign: a discharge of -5 enables the well, 1e-9 does not, and exactly 1e-8
  // does not either. It reads the value back from the well, so SetQWell must come first.
  well->SetEnabled(std::fabs(well->QWell()) > MinimumWellDischarge);
}

void TWellDataLoader::AssignFromChainHead(TStructure& AStructure, TStructure& AChainHead) {
  auto* well = dynamic_cast<TStructureWell*>(&AStructure);
  auto* head = dynamic_cast<TStructureWell*>(&AChainHead);
  // A mismatch on either side leaves the structure unchanged rather than raising.
  if (!well || !head) return;
  well->SetQWell(head->QWell());
  well->SetHead(head->Head());
  well->SetEnabled(head->Enabled());
}

void TDrainDataLoader::LoadStructure(TStructure& AStructure) {
  const auto reader = OpenReader(AStructure.NDM_GUID());
  if (!reader->IsValid()) return;
  // These defaults are written when the reader is valid but holds no drain behaviour: the drain
  // then gets head 0 and is disabled. An invalid reader has already returned above and changes
  // nothing.
  bool active = false;
  double head = 0.0;
  if (reader->HasParameter(ptDrainBehavior, dlMeshEntity)) {
    active = true;
    head = reader->ReadDouble(ptHead);
  }
  if (auto* drain = dynamic_cast<TStructureDrain*>(&AStructure)) {
    drain->SetHead(head);
    drain->SetEnabled(active);
  } else if (auto* surface = dynamic_cast<TStructureSurfaceDrain*>(&AStructure)) {
    surface->SetHead(head);
    surface->SetEnabled(active);
  }
}

void TDrainDataLoader::AssignFromChainHead(TStructure& AStructure, TStructure& AChainHead) {
  if (auto* drain = dynamic_cast<TStructureDrain*>(&AStructure)) {
    // The head must be the same kind of drain as the follower; a line drain with a surface drain
    // as its head raises EInvalidCast.
    const auto& head = CastTo<TStructureDrain>(AChainHead);
    drain->SetHead(head.Head());
    drain->SetEnabled(head.Enabled());
  } else if (auto* surface = dynamic_cast<TStructureSurfaceDrain*>(&AStructure)) {
    const auto& head = CastTo<TStructureSurfaceDrain>(AChainHead);
    surface->SetHead(head.Head());
    surface->SetEnabled(head.Enabled());
  }
}

void TAddedMassDataLoader::LoadStructure(TStructure& AStructure) {
  auto* mass = dynamic_cast<TStructureAddedMass*>(&AStructure);
  if (!mass) return;
  const auto reader = OpenReader(mass->NDM_GUID());
  if (!reader->IsValid()) return;
  const bool positive = reader->ReadBoolean(ptIsPositiveSideActive);
  const bool negative = reader->ReadBoolean(ptIsNegativeSideActive);
  mass->SetPositiveWBL(reader->ReadDouble(ptPositiveWaterBaseLevel));
  mass->SetNegativeWBL(reader->ReadDouble(ptNegativeWaterBaseLevel));
  // One active side is enough. The two levels are stored in any case, also for a side that is not
  // active.
  mass->SetEnabled(positive || negative);
}

void TAddedMassDataLoader::AssignFromChainHead(TStructure& AStructure, TStructure& AChainHead) {
  auto* mass = dynamic_cast<TStructureAddedMass*>(&AStructure);
  auto* head = dynamic_cast<TStructureAddedMass*>(&AChainHead);
  if (!mass || !head) return;
  mass->SetPositiveWBL(head->PositiveWBL());
  mass->SetNegativeWBL(head->NegativeWBL());
  mass->SetEnabled(head->Enabled());
}

// --- soil clusters ---

void TSoilDataLoader::DoLoad() {
  TClusterList* clusters = FPhaseData.FSoils;
  if (!clusters) return;
  const std::int32_t count = clusters->Count();
  for (std::int32_t i = 0; i < count; ++i) {
    TCluster* cluster = clusters->Items(i);
    if (cluster->IsFiltered()) continue;
    const auto reader = OpenReader(cluster->NDM_GUID());
    // A cluster without valid phase values is passed over before the water condition is demanded,
    // so only a cluster that has values can raise the exception below.
    if (!reader->IsValid()) continue;
    TBlobIterator condition = EmptyBlobIterator();
    if (!reader->TryGetIterator(ptWaterCondition, dlMeshEntity, condition))
      throw Exception(Format("No water condition found for ACluster: %d,", {cluster->No()}));
    // Only the first value of the condition decides; anything other than the dry condition makes
    // the cluster not dry, which also undoes a dry mark from an earlier load.
    cluster->SetIsDry(condition.ToStagedUserFeatureParameter(0) == ptDryWaterCondition);
    if (FPhaseData.FIs3D) continue;
    // Emptied before the level is looked up, so that a cluster without a custom level, or with one
    // that has no points, ends with an empty line and not with the points of an earlier load.
    cluster->PhreaticLine().Clear();
    const std::uint64_t level = reader->ReadUnsigned(ptCustomWaterLevelData, NoWaterLevel);
    const TBlobIterator* points = nullptr;
    if (!FPhaseParameterReader ||
        !FPhaseParameterReader->TryGetIterator(TPhaseParameterKey{ppWaterLevelPoints, crInput, level}, points))
      continue;
    // The points are a flat row of three values each. With 7 values, p = 0 and p = 1 pass (2 and 5
    // are below 7) and p = 2 fails (8), so two points are added and the seventh value is ignored.
    for (std::int32_t p = 0; 3 * p + 2 < points->Count(); ++p)
      cluster->PhreaticLine().Add(points->ToDouble(3 * p), points->ToDouble(3 * p + 1), points->ToDouble(3 * p + 2));
  }
}

// --- groundwater-flow boundaries ---

void TFlowBoundaryConditionDataLoader::DoBeforeLoad() { ClearBoundaryNodes(FPhaseData); }

void TFlowBoundaryConditionDataLoader::ClearBoundaryNodes(TPhaseLoaderData& APhaseData) {
  TBoundaryConditions* conditions = APhaseData.FBoundaryConditions;
  if (!conditions) return;
  conditions->ClosedNodes().Clear();
  conditions->SeepageNodes().Clear();
  conditions->HeadNodes().Clear();
}

void TFlowBoundaryConditionDataLoader::DoLoad() {
  TBoundaryConditions* conditions = FPhaseData.FBoundaryConditions;
  if (!conditions || !FFacade) return;
  // Walks the feature states of the phase rather than the phase data's structures, so a boundary
  // without a state in this phase adds no nodes.
  for (TFMOStagedUserFeaturePhaseState* state :
       FFacade->EnumerateStagedUserFeaturePhaseStatesInPhase(FPhaseData.FPhase)) {
    TFMOStagedUserFeature* feature = state->StagedUserFeature();
    if (!feature || feature->StructureType() != mstGroundWaterFlowBoundary) continue;
    const auto reader = OpenReader(feature->Identification());
    TBlobIterator behaviour = EmptyBlobIterator();
    if (!reader->IsValid() || !reader->TryGetIterator(ptGWFBoundaryBehaviour, dlMeshEntity, behaviour)) continue;
    TQvxIntegerList* target = nullptr;
    switch (behaviour.ToStagedUserFeatureParameter(0)) {
      case ptClosedBoundary: target = &conditions->ClosedNodes(); break;
      case ptSeepageBoundary: target = &conditions->SeepageNodes(); break;
      case ptHeadBoundary: target = &conditions->HeadNodes(); break;
      // This continue belongs to the for loop, not the switch: a behaviour other than the three
      // above adds no nodes, and target is never null past the switch.
      default: continue;
    }
    const std::unique_ptr<TQvxIntegerList> nodes = GetNodes(feature, *FFacade);
    std::vector<std::int32_t> values(static_cast<std::size_t>(nodes->Count()));
    for (std::int32_t i = 0; i < nodes->Count(); ++i) values[static_cast<std::size_t>(i)] = (*nodes)[i];
    target->AddArray(values);
  }
}

// --- anchors ---

TAbstractAnchorDataLoader::~TAbstractAnchorDataLoader() = default;

void TAbstractAnchorDataLoader::DoBeforeLoad() {
  // Cleared first, so that the check after CreateAnchorLoader sees what this call has set and not
  // what an earlier load left behind.
  FAnchorLoader.reset();
  FAnchorType = TStructureType::fsNone;
  FMeshStructureType = mstNone;
  CreateAnchorLoader();
  if (!FAnchorLoader || FAnchorType == TStructureType::fsNone || FMeshStructureType == mstNone) {
    FAnchorLoader.reset();
    throw Exception("Unsupported derived anchor type.");
  }
  // FAnchorType stays set on this early return, because DoLoad makes the same comparison. In a 3D
  // model the fixed-end instance bound to fsFixedAnchor stops here, and the one bound to
  // fsPointSupport goes on.
  if (FStructureType != FAnchorType) {
    // Another instance of the class (the one for the model's anchor type) rebuilds these anchors.
    FAnchorLoader.reset();
    return;
  }
  // Does not own its structures, which is why the handler below deletes them one by one.
  TStructureList collection(false);
  try {
    for (TFMOStagedUserFeaturePhaseState* state :
         FFacade->EnumerateStagedUserFeaturePhaseStatesInPhase(FPhaseData.FPhase)) {
      TFMOStagedUserFeature* feature = state->StagedUserFeature();
      if (!feature || feature->StructureType() != FMeshStructureType) continue;
      const std::unique_ptr<TDataOwningStrategy> nodes =
          TMeshEntityComponentDataHelper::CreateNodes(*FFacade, feature->MeshEntity());
      // Owns the new structures until they are handed over, so that an exception in AppendElements
      // does not leave them behind.
      TStructureList created(true);
      FAnchorLoader->AppendElements(feature, nodes.get(), created);
      // Room first, so that the hand-over cannot fail half-way.
      ReserveRoomFor(collection, created.Count());
      created.SetOwnsObjects(false);
      for (std::int32_t i = 0; i < created.Count(); ++i) {
        TStructure* structure = created.Items(i);
        // LoadStructure later opens its reader by this GUID; without it the rebuilt anchor would
        // not find the phase values of its feature.
        structure->SetNDM_GUID(feature->Identification());
        collection.Add(structure);
      }
    }
  } catch (...) {
    for (std::int32_t i = 0; i < collection.Count(); ++i) delete collection.Items(i);
    FAnchorLoader.reset();
    throw;
  }
  // Called after the try block, so the handler above never deletes structures that the phase data
  // may have taken over.
  ReplaceStructures(FAnchorType, collection, FPhaseData);
  FAnchorLoader.reset();
}

void TAbstractAnchorDataLoader::DoLoad() {
  // Relies on the FAnchorType that DoBeforeLoad has set; the instance for the other structure type
  // fills nothing.
  if (FStructureType != FAnchorType) return;
  inherited::DoLoad();
}

void TNodeToNodeAnchorDataLoader::CreateAnchorLoader() {
  FAnchorLoader = std::make_unique<TNodeToNodeAnchorLoader>(FFacade, FPhaseData.FNodes);
  FAnchorType = TStructureType::fsNodeToNodeAnchor;
  FMeshStructureType = mstNodeToNodeAnchor;
}

double TNodeToNodeAnchorDataLoader::ReadPrestress(const TStructure& AStructure) const {
  const auto reader = OpenReader(AStructure.NDM_GUID());
  if (!reader->IsValid()) return 0.0;
  const bool adjust = reader->ReadBoolean(ptAdjustPrestress);
  const double force = reader->ReadDouble(ptPrestressForce);
  return adjust ? force : 0.0;
}

void TNodeToNodeAnchorDataLoader::LoadStructure(TStructure& AStructure) {
  // Written even when the feature has no valid values: the prestress is then 0, not left as it
  // was.
  AStructure.SetPreStress(ReadPrestress(AStructure));
}

void TNodeToNodeAnchorDataLoader::AssignFromChainHead(TStructure& AStructure, TStructure& AChainHead) {
  AStructure.SetPreStress(AChainHead.PreStress());
}

void TFixedEndAnchorDataLoader::CreateAnchorLoader() {
  FAnchorType = FPhaseData.FIs3D ? TStructureType::fsPointSupport : TStructureType::fsFixedAnchor;
  FAnchorLoader = std::make_unique<TFixedAnchorLoader>(FFacade, FPhaseData.FNodes, FPhaseData.FIs3D);
  FMeshStructureType = mstFixedEndAnchor;
}

void TFixedEndAnchorDataLoader::LoadStructure(TStructure& AStructure) {
  double length = 0.0;
  double direction[DirectionValueCount] = {0.0, 0.0, 0.0};
  {
    // The inner block closes this reader before ReadPrestress opens its own for the same feature.
    const auto reader = OpenReader(AStructure.NDM_GUID());
    if (!reader->IsValid()) return;
    length = reader->ReadDouble(ptFixedEndAnchorEquivalentLength);
    TBlobIterator values = EmptyBlobIterator();
    // A missing direction is accepted and leaves the zeros, which give angle 0 below; only a
    // direction of the wrong size raises.
    if (reader->TryGetIterator(ptFixedEndAnchorDirection, dlMeshEntity, values)) {
      if (values.Count() != DirectionValueCount)
        throw Exception(Format("Incorrect size for fixed-end anchor direction: %d", {values.Count()}));
      for (std::int32_t i = 0; i < DirectionValueCount; ++i) direction[i] = values.ToDouble(i);
    }
  }
  // The angle is in radians and is taken only for a direction within the x-y plane: (0, 1, 0)
  // gives about 1.571, while (0, 1, 0.5) gives 0 because its third value is not zero.
  const double angle = direction[2] == 0.0 ? std::atan2(direction[1], direction[0]) : 0.0;
  const double prestress = ReadPrestress(AStructure);
  if (FPhaseData.FIs3D) {
    auto& anchor = CastTo<TStructureFixedAnchor3D>(AStructure);
    anchor.SetPreStress(prestress);
    anchor.SetAnchorLength(length);
    anchor.Forces().Add(std::make_unique<TStructureForces>(0, &anchor));
  } else {
    auto& anchor = CastTo<TStructureFixedAnchor>(AStructure);
    anchor.SetPreStress(prestress);
    anchor.SetAngle(angle);
    anchor.SetLength(length);
  }
}

void TFixedEndAnchorDataLoader::AssignFromChainHead(TStructure& AStructure, TStructure& AChainHead) {
  if (FPhaseData.FIs3D) {
    auto& anchor = CastTo<TStructureFixedAnchor3D>(AStructure);
    anchor.SetAnchorLength(CastTo<TStructureFixedAnchor3D>(AChainHead).AnchorLength());
    return;
  }
  auto& anchor = CastTo<TStructureFixedAnchor>(AStructure);
  const auto& head = CastTo<TStructureFixedAnchor>(AChainHead);
  anchor.SetAngle(head.Angle());
  anchor.SetLength(head.Length());
}

// --- safety ---

bool TSafetyDataLoader::IsStrengthReductionApplied(const TGUID& AGUID, TFMOPhase* APhase,
                                                   TProjectDBFacade_Abstract* AFacade) {
  // Only the one value is read of the feature's parameters.
  const TSUFPhaseParameterReader reader(AGUID, AFacade, APhase, {ptApplyStrengthReduction});
  // No valid values, no such parameter and a stored false all count as not applied.
  return reader.IsValid() && reader.HasParameter(ptApplyStrengthReduction, dlMeshEntity) &&
         reader.ReadBoolean(ptApplyStrengthReduction);
}

void TSafetyDataLoader::Load(TPhaseLoaderData& APhaseData, TProjectDBFacade_Abstract* AFacade) {
  if (!APhaseData.FSafetyData) return;
  std::vector<TStructureChain> chains;
  std::vector<std::int32_t> clusters;
  // The members of a chain share their feature: its answer is asked of the database once. They lie next to
  // each other, so the answer of the structure before is tried first.
  std::map<std::array<std::uint8_t, 16>, bool> answers;
  // Holds an address, not a copy, so the GUID passed to the lambda must outlive the call; a
  // temporary would leave it dangling.
  const TGUID* last = nullptr;
  bool lastAnswer = false;
  const auto applied = [&](const TGUID& AGUID) {
    if (last && *last == AGUID) return lastAnswer;
    // The false is a placeholder that is replaced at once when the GUID is new. For the GUIDs A,
    // A, B, A the database is asked twice: the second A matches last, and the final A is found in
    // the map.
    const auto [found, added] = answers.try_emplace(AGUID.ToBytes(), false);
    if (added) found->second = IsStrengthReductionApplied(AGUID, APhaseData.FPhase, AFacade);
    last = &AGUID;
    lastAnswer = found->second;
    return lastAnswer;
  };
  for (const auto& entry : APhaseData.FStructures) {
    const TStructureList* list = entry.Value;
    if (!list) continue;
    for (std::int32_t i = 0; i < list->Count(); ++i) {
      const TStructure* structure = list->Items(i);
      // One entry per member: a chain of three structures whose feature applies the reduction puts
      // the same pair of type and chain number in the list three times.
      if (applied(structure->NDM_GUID())) chains.emplace_back(structure->StructureType(), structure->ChainNo());
    }
  }
  if (APhaseData.FSoils)
    for (std::int32_t i = 0; i < APhaseData.FSoils->Count(); ++i) {
      const TCluster* cluster = APhaseData.FSoils->Items(i);
      if (cluster->IsFiltered()) continue;
      // Clusters are passed on by their place in the list, counted from 1. Filtered ones still
      // count: if the first of three is filtered, the other two are 2 and 3.
      if (IsStrengthReductionApplied(cluster->NDM_GUID(), APhaseData.FPhase, AFacade)) clusters.push_back(i + 1);
    }
  // Reset only after every question to the database has been answered, so an exception above
  // leaves the earlier safety data as it was. Without a soil list the data stays reset and the
  // chains collected are not used.
  APhaseData.FSafetyData->Reset();
  if (APhaseData.FSoils) APhaseData.FSafetyData->Initialize(*APhaseData.FSoils, clusters, chains);
}

}  // namespace qvx
