/*
 * Turns a query's location into the mesh entity holding its results by walking the facade's
 * projects, meshes, entities and staged user features. A GUID match that has a state in the step's
 * phase is tried first; soil then falls back to counting entities by cluster number. The phase
 * comes from the step, or from the project's parentless phase when there is no step, and that last
 * search can throw where the entity lookups answer null.
 */
#include "results/MeshEntityLookups.h"

#include "runtime/Exceptions.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FMOStep.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "results/DataProvider.h"

namespace qvx {

TFMOMeshEntity* FirstMeshEntityOfProject(TProjectDBFacade_Abstract& ADBFacade, TFMOProject* AProject) {
  for (TFMOMesh* mesh : ADBFacade.EnumerateMeshesOfProject(AProject))
    for (TFMOMeshEntity* entity : ADBFacade.EnumerateMeshEntitiesOfMesh(mesh)) return entity;
  return nullptr;
}

std::vector<TFMOMeshEntity*> MeshEntitiesWithStructureType(TProjectDBFacade_Abstract& ADBFacade, TFMOProject* AProject,
                                                           TProjectDB::TMeshStructureType AStructureType) {
  // An entity with two matching features is listed twice and so takes two ordinals, which shifts
  // the number of every entity after it.
  std::vector<TFMOMeshEntity*> entities;
  for (TFMOMesh* mesh : ADBFacade.EnumerateMeshesOfProject(AProject))
    for (TFMOMeshEntity* entity : ADBFacade.EnumerateMeshEntitiesOfMesh(mesh))
      for (TFMOStagedUserFeature* feature : ADBFacade.EnumerateStagedUserFeatures(entity))
        if (feature->StructureType() == AStructureType) entities.push_back(entity);
  return entities;
}

TFMOMeshEntity* NthMeshEntityWithStructureType(TProjectDBFacade_Abstract& ADBFacade, TFMOProject* AProject,
                                               TProjectDB::TMeshStructureType AStructureType, std::int32_t AIndex) {
  // This test comes before the negative check, so mstNone answers the first entity even for a
  // negative index.
  if (AIndex == 0 || AStructureType == TProjectDB::mstNone) return FirstMeshEntityOfProject(ADBFacade, AProject);
  if (AIndex < 0) return nullptr;
  const std::vector<TFMOMeshEntity*> entities = MeshEntitiesWithStructureType(ADBFacade, AProject, AStructureType);
  // The index is one-based: with three entries, 3 reads element 2 and 4 gives null.
  return static_cast<std::size_t>(AIndex) <= entities.size() ? entities[static_cast<std::size_t>(AIndex) - 1] : nullptr;
}

std::int32_t ContextEntityNumber(const TDataQueryContext& ADQC) {
  if (ADQC.HasStructure()) return ADQC.FStructure->ChainNo();
  if (ADQC.HasSoilElem()) return ADQC.FSoilElem->Cluster() ? ADQC.FSoilElem->Cluster()->No() : 0;
  return 0;
}

bool TryGetContextGUID(const TDataQueryContext& ADQC, TGUID& AGUID) {
  // Cleared first so that a false return leaves an empty GUID. A structure with an empty GUID ends
  // the search; the later branches are not tried.
  AGUID = TGUID{};
  if (ADQC.HasStructure()) AGUID = ADQC.FStructure->NDM_GUID();
  else if (ADQC.HasSoilElem()) {
    if (const TCluster* cluster = ADQC.FSoilElem->Cluster()) AGUID = cluster->NDM_GUID();
  } else if (ADQC.HasNode() && ADQC.FContextualStructure) {
    AGUID = ADQC.FContextualStructure->NDM_GUID();
  }
  return AGUID != TGUID{};
}

TFMOMeshEntity* FindMeshEntityForQuery(TProjectDBFacade_Abstract& ADBFacade, TFMOProject* AProject, TFMOStep* AStep,
                                       const TDataQueryContext& ADQC) {
  TGUID guid;
  if (TryGetContextGUID(ADQC, guid)) {
    // Resolved only once there is a GUID, so a query without one cannot raise InitialPhase's
    // exception.
    TFMOPhase* phase = PhaseOfStep(ADBFacade, AStep);
    for (TFMOStagedUserFeature* feature : ADBFacade.EnumerateStagedUserFeatures(guid))
      if (ADBFacade.PhaseStateForStagedUserFeature(feature, phase)) return feature->MeshEntity();
  }
  if (ADQC.HasSoilElem()) {
    const std::int32_t number = ContextEntityNumber(ADQC);
    // Zero must not get here, because NthMeshEntityWithStructureType would answer the project's
    // first entity for it, whatever its type.
    if (number != 0) return NthMeshEntityWithStructureType(ADBFacade, AProject, TProjectDB::mstSoil, number);
  }
  return nullptr;
}

TFMOMeshEntity* FindMeshEntityOfStagedUserFeature(TProjectDBFacade_Abstract& ADBFacade, TFMOProject*, TFMOPhase* APhase,
                                                  const TGUID& AGUID) {
  TFMOMeshEntity* first = nullptr;
  // Kept apart from the pointer so that a null entity on the first feature still counts as the
  // fallback and no later feature replaces it.
  bool any = false;
  for (TFMOStagedUserFeature* feature : ADBFacade.EnumerateStagedUserFeatures(AGUID)) {
    if (ADBFacade.PhaseStateForStagedUserFeature(feature, APhase)) return feature->MeshEntity();
    if (!any) first = feature->MeshEntity();
    any = true;
  }
  return first;
}

TFMOPhase* InitialPhase(TProjectDBFacade_Abstract& ADBFacade) {
  for (TFMOPhase* phase : ADBFacade.EnumeratePhasesOfProject(ADBFacade.GetProject()))
    if (!phase->ParentPhase()) return phase;
  throw Exception("Could not find the initial phase");
}

TFMOPhase* PhaseOfStep(TProjectDBFacade_Abstract& ADBFacade, TFMOStep* AStep) {
  return AStep ? AStep->Phase() : InitialPhase(ADBFacade);
}

}  // namespace qvx
