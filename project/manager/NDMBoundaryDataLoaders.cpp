/*
 * Rebuilds the fixities, prescribed displacements, loads and external water loads of one phase
 * from the staged user features that have a state in it. The two loader classes work in two steps:
 * DoLoad reads the database into members, then DoAfterLoad turns these into structures for the
 * phase data, so DoLoad has to run first. External water loads do both in one static call. All of
 * them end in HandOverStructures, where ownership passes to the phase data. Wrong counts and
 * unknown or repeated fixity nodes raise an Exception while reading, before the phase data is
 * changed.
 */
#include "project/manager/NDMBoundaryDataLoaders.h"

#include <cmath>

#include "loaders/PhaseLoaderData.h"
#include "model/Nodes.h"
#include "model/datamodel/StructureFixity.h"
#include "model/datamodel/StructureForces.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
#include "project/manager/NDMUserFeatureLoader.h"
#include "project/manager/StructureTypeMappings.h"
#include "project/manager/SUFPhaseParameterReader.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FMOStagedUserFeaturePhaseState.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "runtime/Format.h"

namespace qvx {

using namespace TProjectDB;

namespace ndm_boundary_data_loaders {

constexpr std::int32_t PlaneDirections = 2;
constexpr std::int32_t SolidDirections = 3;
// The size of a value that stands for a prescribed displacement (larger ones mean free).
constexpr double LargestPrescribedDisplacement = 1e19;

// Serves message texts, so a missing phase becomes -1 instead of a failure that would hide the
// real error.
std::int32_t PhaseNumber(const TFMOPhase* APhase) { return APhase ? APhase->Number() : -1; }

std::string FeatureName(const TFMOStagedUserFeature* AFeature) { return AFeature ? AFeature->Name() : std::string(); }

// Every index other than 0 and 1 yields Z, so callers keep to 0..2.
double Component(const TQvxPointRec& APoint, std::int32_t AIndex) {
  return AIndex == 0 ? APoint.X : AIndex == 1 ? APoint.Y : APoint.Z;
}

// The codes are doubles because they travel in the X, Y and Z of a result vector, beside the
// displacements.
double ConditionCode(TSUFParameterType ACondition) {
  switch (ACondition) {
    case ptPrescribedType: return PrescribedConditionPrescribed;
    case ptFixedType: return PrescribedConditionFixed;
    case ptFreeType: return PrescribedConditionFree;
    default:
      throw Exception(
          Format("Unexpected prescribed displacement condition: %d", {static_cast<std::int32_t>(Ord(ACondition))}));
  }
}

}  // namespace ndm_boundary_data_loaders

using namespace ndm_boundary_data_loaders;

TNode NodeOfNumber(const TNodeList* ANodes, std::int32_t ANumber, const TFMOStagedUserFeature* AFeature,
                   const TFMOPhase* APhase) {
  // A null list gives an empty node and so ends in the same Exception as an unknown number.
  const TNode node = ANodes ? ANodes->Get(ANumber) : TNode();
  if (!node)
    throw Exception(Format("Staged user feature \"%s\" in phase %d refers to node %d, which the mesh does not have.",
                           {FeatureName(AFeature), PhaseNumber(APhase), ANumber}));
  return node;
}

void HandOverStructures(TStructureType AStructureType, TStructureList& ACollection, TPhaseLoaderData& APhaseData) {
  if (!APhaseData.FAllStructures) return;
  // Ownership has to go before the Clear below: a collection that still owned its structures would
  // free those the phase data has just received.
  ACollection.SetOwnsObjects(false);
  ReplaceStructures(AStructureType, ACollection, APhaseData);
  ACollection.Clear();
}

// --- prescribed displacements and fixities ---

void TPrescribedDisplacementLoader::DoLoad() {
  if (!FFacade) return;
  TFMOStagedUserFeature* fixity = nullptr;
  for (TFMOStagedUserFeaturePhaseState* state :
       FFacade->EnumerateStagedUserFeaturePhaseStatesInPhase(FPhaseData.FPhase)) {
    TFMOStagedUserFeature* feature = state->StagedUserFeature();
    if (feature && feature->StructureType() == mstFixity) {
      fixity = feature;
      break;
    }
  }
  // Leaves the members as they are, which on a new loader means empty; DoAfterLoad still runs its
  // replacements with them and so removes the previous phase's conditions.
  if (!fixity) return;
  // Every listed node is looked up once here, with the result dropped, because DoAfterLoad later
  // fetches the nodes by number without checking them.
  const std::unique_ptr<TQvxIntegerList> nodes = GetNodes(fixity, *FFacade);
  for (std::int32_t i = 0; i < nodes->Count(); ++i)
    NodeOfNumber(FPhaseData.FNodes, (*nodes)[i], fixity, FPhaseData.FPhase);
  // Filled as a local first, so an Exception while reading leaves the loader's members untouched.
  std::map<std::int32_t, TNodePrescribedDisplacement> table;
  ReadNodeDisplacements(*fixity, *nodes, table);
  for (const auto& [number, record] : table) {
    AddFixations(number, record);
    FNodePrescribedDisplacementDictionary[number] = record;
  }
  FNDM_GUID = fixity->Identification();
}

// Both arrays are flat, with the directions of one node side by side in the order of ANodes. Four
// nodes in 3D need 12 entries, and the node at k = 2 starts at index 6; in a plane project the
// same nodes need 8 entries and that node starts at 4.
void TPrescribedDisplacementLoader::ReadNodeDisplacements(
    const TFMOStagedUserFeature& AFeature, const TQvxIntegerList& ANodes,
    std::map<std::int32_t, TNodePrescribedDisplacement>& ATable) const {
  const std::int32_t directions = FPhaseData.FIs3D ? SolidDirections : PlaneDirections;
  const auto reader = OpenReader(AFeature.Identification());
  // Without a valid reader the table stays empty, so the feature's nodes get neither fixations nor
  // structures.
  if (!reader->IsValid()) return;
  // Widened before multiplying, so that a large node count cannot overflow 32 bits.
  const std::int64_t expected = static_cast<std::int64_t>(ANodes.Count()) * directions;
  TBlobIterator conditions = EmptyBlobIterator();
  TBlobIterator values = EmptyBlobIterator();
  const bool hasConditions = reader->TryGetIterator(ptPrescribedCondition, dlElement, conditions);
  const bool hasValues = reader->TryGetIterator(ptPrescribedValue, dlElement, values);
  if (hasConditions && conditions.Count() != expected)
    throw Exception(Format("Incorrect count for prescribed conditions: %d", {conditions.Count()}));
  if (hasValues && values.Count() != expected)
    throw Exception(Format("Incorrect count for prescribed values: %d", {values.Count()}));
  // The count checks above pass over an array that was not found, so its absence is caught here. A
  // feature without nodes may lack both.
  if (ANodes.Count() > 0 && (!hasConditions || !hasValues)) {
    const char* what = hasConditions ? "has prescribed conditions but no values"
                       : hasValues   ? "has prescribed values but no conditions"
                                     : "has neither prescribed conditions nor values";
    throw Exception(Format("Staged user feature \"%s\" in phase %d %s.",
                           {AFeature.Name(), PhaseNumber(FPhaseData.FPhase), std::string(what)}));
  }
  const auto condition = [&](std::int32_t AIndex) { return conditions.ToStagedUserFeatureParameter(AIndex); };
  // The stored number counts only under ptPrescribedType. Elsewhere 1e20 replaces it, since a
  // stored 0 in a free direction would otherwise pass the tolerance test of AddFixations and fix
  // the node.
  const auto value = [&](std::int32_t AIndex) {
    return condition(AIndex) == ptPrescribedType ? values.ToDouble(AIndex) : NoPrescribedDisplacement;
  };
  for (std::int32_t k = 0; k < ANodes.Count(); ++k) {
    const std::int32_t first = k * directions;
    TNodePrescribedDisplacement record;
    // A plane project has no third entry to read, so that direction gets 1e20 and ptFreeType and
    // can never count as fixed.
    record.Value = {value(first), value(first + 1),
                    directions == SolidDirections ? value(first + 2) : NoPrescribedDisplacement};
    record.Condition = {condition(first), condition(first + 1),
                        directions == SolidDirections ? condition(first + 2) : ptFreeType};
    record.NDM_GUID = AFeature.Identification();
    // The one-based place in the feature's node list, not the mesh's node number: the first node
    // listed gets 1.
    record.LocalNumber = k + 1;
    // emplace keeps the first record and reports false for a number already present, which is how
    // a repeated node is noticed.
    if (!ATable.emplace(ANodes[k], record).second)
      throw Exception(Format("Staged user feature \"%s\" in phase %d lists node %d twice.",
                             {AFeature.Name(), PhaseNumber(FPhaseData.FPhase), ANodes[k]}));
  }
}

// A direction is fixed by its condition or by a prescribed value of practically zero. With
// prescribed values 0 and 0.02 and a free third direction, only list 0 receives the node. One
// fixed direction is enough for FFixityNodes, where the set keeps a node once even if all three
// are fixed.
void TPrescribedDisplacementLoader::AddFixations(std::int32_t ANodeNumber, const TNodePrescribedDisplacement& ARecord) {
  for (std::int32_t i = 0; i < SolidDirections; ++i)
    if (ARecord.Condition[static_cast<std::size_t>(i)] == ptFixedType ||
        std::fabs(Component(ARecord.Value, i)) < FixedDisplacementTolerance) {
      FFixations[static_cast<std::size_t>(i)].push_back(ANodeNumber);
      FFixityNodes.insert(ANodeNumber);
    }
}

// Builds a single structure with one slot per fixed node, filled in ascending node number. An
// empty set creates none, so the hand-over then passes on an empty collection.
void TPrescribedDisplacementLoader::CreateFixity(const std::set<std::int32_t>& ANodes) {
  if (ANodes.empty()) return;
  auto fixity = std::make_unique<TStructureFixity>(1, static_cast<std::int32_t>(ANodes.size()));
  fixity->SetNDM_GUID(FNDM_GUID);
  std::int32_t slot = 0;
  for (const std::int32_t number : ANodes) fixity->Nodes().SetItem(slot++, FPhaseData.FNodes->Get(number));
  FFixities.Add(std::move(fixity));
}

void TPrescribedDisplacementLoader::DoAfterLoad() {
  // Runs for all three directions even when nothing was read, so no list keeps node numbers of an
  // earlier phase.
  for (std::size_t i = 0; i < FFixations.size(); ++i) {
    TQvxIntegerList& fixations = FPhaseData.FFixationsArray[i];
    fixations.Clear();
    fixations.AddArray(FFixations[i]);
  }
  CreateFixity(FFixityNodes);
  for (const auto& [number, record] : FNodePrescribedDisplacementDictionary) {
    // Nodes that are merely fixed or free get no structure of their own here; their records remain
    // in the dictionary.
    if (!TStructurePrescribedDisplacement::HasPrescribedValue(record.Value)) continue;
    const TQvxPointRec codes{ConditionCode(record.Condition[0]), ConditionCode(record.Condition[1]),
                             ConditionCode(record.Condition[2])};
    auto structure = std::make_unique<TStructurePrescribedDisplacement>(number, 1);
    structure->Nodes().SetItem(0, FPhaseData.FNodes->Get(number));
    structure->SetNDM_GUID(record.NDM_GUID);
    structure->SetLocalNumber(record.LocalNumber);
    // The record keeps a plain pointer to its structure. It stays valid through the moves below,
    // which pass on ownership without relocating the object.
    auto forces = std::make_unique<TStructureForces>(number, structure.get());
    forces->SetResultVector(TStructureForcesResultTypeVector::rtvPrescribedDisplacement, record.Value);
    forces->SetResultVector(TStructureForcesResultTypeVector::rtvPrescribedDisplacementCondition, codes);
    structure->Forces().Add(std::move(forces));
    FPrescribedDisplacements.Add(std::move(structure));
  }
  FPrescribedDisplacements.Sort([](const TStructure* A, const TStructure* B) { return A->ID() < B->ID(); });
  HandOverStructures(TStructureType::fsPrediscDispl, FPrescribedDisplacements, FPhaseData);
  HandOverStructures(TStructureType::fsNodeFixity, FFixities, FPhaseData);
}

// --- loads ---

bool TLoadsLoader::RebuildsTheLoads() const {
  // The presence of the key decides, not what its list holds. If fsPointLoad is the only load type
  // in the table, its instance answers true and the other two false.
  for (const TStructureType type : NDMStructureTableOrder)
    if (DoSupports(type) && FPhaseData.FStructures.ContainsKey(type)) return type == FStructureType;
  return true;
}

void TLoadsLoader::DoLoad() {
  // An instance that returns here keeps an empty dictionary, so its DoAfterLoad hands over nothing
  // and cannot replace the loads built by the chosen one.
  if (!FFacade || !RebuildsTheLoads()) return;
  const std::int32_t dimension = FPhaseData.FIs3D ? 3 : 2;
  // One loader for all load features, as the mesh loader has: the structures of
  // a type are numbered on from feature to feature and every feature gets a
  // chain of its own, so that no two loads of a type share a number.
  TLoadLoader loader(FFacade, FPhaseData.FNodes);
  for (TFMOStagedUserFeaturePhaseState* state :
       FFacade->EnumerateStagedUserFeaturePhaseStatesInPhase(FPhaseData.FPhase)) {
    TFMOStagedUserFeature* feature = state->StagedUserFeature();
    if (!feature || feature->StructureType() != mstLoad) continue;
    TFMOMeshEntity* entity = feature->MeshEntity();
    const TFMOMeshComponentType* componentType = entity ? entity->MeshComponentType() : nullptr;
    // A feature without mesh entity or component type is mapped with metNone.
    const TStructureType type = TStructureTypeMappings::NDMStructureTypeToLegacyStructureType(
        mstLoad, dimension, componentType ? componentType->MeshElementType() : metNone);
    // Features of the same type share one list, so DoAfterLoad can hand them over in a single
    // replacement.
    auto& target = FLoadDictionary[type];
    if (!target) target = std::make_unique<TStructureList>(true);
    const std::unique_ptr<TDataOwningStrategy> nodes = TMeshEntityComponentDataHelper::CreateNodes(*FFacade, entity);
    // Owns the new structures for the time being, so they are freed if AppendElements throws.
    TStructureList created(true);
    loader.AppendElements(feature, nodes.get(), created);
    // Room first, so that the hand-over cannot fail half-way.
    ReserveRoomFor(*target, created.Count());
    // From here the target list is the owner; if both lists owned the structures, each would be
    // freed twice.
    created.SetOwnsObjects(false);
    for (std::int32_t i = 0; i < created.Count(); ++i) target->Add(created.Items(i));
  }
}

// A list under fsNone stays owned by the dictionary, which frees its structures together with the
// loader.
void TLoadsLoader::DoAfterLoad() {
  // The structures of a load without data-model type are not handed over: under
  // fsNone the list of all structures would free them again with the loads of
  // their class's own type, leaving the fsNone list with freed entries.
  for (auto& [type, list] : FLoadDictionary)
    if (type != TStructureType::fsNone) HandOverStructures(type, *list, FPhaseData);
}

// --- external water loads ---

void TExternalWaterLoadBoundaryLoader::Load(TPhaseLoaderData& APhaseData, TProjectDBFacade_Abstract* AFacade) {
  // Without a facade the phase keeps its water loads, whereas a facade without such features leads
  // to the hand-over of an empty collection.
  if (!AFacade) return;
  TWaterLoadBoundaryLoader loader(AFacade, APhaseData.FNodes);
  TStructureList collection(true);
  for (TFMOStagedUserFeaturePhaseState* state :
       AFacade->EnumerateStagedUserFeaturePhaseStatesInPhase(APhaseData.FPhase)) {
    TFMOStagedUserFeature* feature = state->StagedUserFeature();
    if (!feature || feature->StructureType() != mstExternalWaterLoadBoundary) continue;
    const std::unique_ptr<TDataOwningStrategy> nodes =
        TMeshEntityComponentDataHelper::CreateNodes(*AFacade, feature->MeshEntity());
    TStructureList created(true);
    loader.AppendElements(feature, nodes.get(), created);
    for (std::int32_t i = 0; i < created.Count(); ++i) {
      TStructure* structure = created.Items(i);
      // A node shared by two structures gets a record in each, as the records belong to the
      // structure and not to the node.
      for (std::int32_t n = 0; n < structure->Nodes().Count(); ++n)
        structure->Forces().Add(std::make_unique<TStructureForces>(structure->Nodes()[n].ID(), structure));
    }
    // Reserved while created still owns the structures, so a failed allocation frees them instead
    // of leaking them.
    ReserveRoomFor(collection, created.Count());
    created.SetOwnsObjects(false);
    for (std::int32_t i = 0; i < created.Count(); ++i) collection.Add(created.Items(i));
  }
  // Called once after all features: a replacement per feature would leave just the last one's
  // structures in the phase.
  HandOverStructures(TStructureType::fsWDistLoad, collection, APhaseData);
}

}  // namespace qvx
