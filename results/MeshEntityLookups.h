// The database mesh entity that holds the results of a location, and the phase
// to look in: a structure, a soil cluster and a node on a structure are matched
// to the staged user feature whose GUID they carry and whose phase state
// belongs to the phase; soil without a usable GUID is matched to the soil mesh
// entity its cluster number counts to. The routines keep no state; a failed
// lookup answers null, which the caller reports.
//
// They read the facade's object store, which is not safe to read from several
// threads at once: database providers on worker threads ask the value
// supplier's locked forms (TFacadeResultValuesSupplier::FindMeshEntityForQuery).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/os/Guid.h"
#include "platform/tabulon/ProjectDBVocabulary.h"

namespace qvx {

class TFMOMeshEntity;
class TFMOPhase;
class TFMOProject;
class TFMOStep;
class TProjectDBFacade_Abstract;
struct TDataQueryContext;

// The first mesh entity of the first mesh (in the facade's order) that has one; null when none.
TFMOMeshEntity* FirstMeshEntityOfProject(TProjectDBFacade_Abstract& ADBFacade, TFMOProject* AProject);
// Every mesh entity with a staged user feature of that structure type, once per such feature.
std::vector<TFMOMeshEntity*> MeshEntitiesWithStructureType(TProjectDBFacade_Abstract& ADBFacade, TFMOProject* AProject,
                                                           TProjectDB::TMeshStructureType AStructureType);
// For n = 0 or mstNone the project's first mesh entity; otherwise the n-th
// (one-based) entity of MeshEntitiesWithStructureType, null when there are
// fewer than n (another entity's values would be read at this one's indexes).
TFMOMeshEntity* NthMeshEntityWithStructureType(TProjectDBFacade_Abstract& ADBFacade, TFMOProject* AProject,
                                               TProjectDB::TMeshStructureType AStructureType, std::int32_t AIndex);
// The chain number of the context's structure, else the cluster number of its soil element, else 0.
std::int32_t ContextEntityNumber(const TDataQueryContext& ADQC);
// The GUID of the context's structure, else of its soil element's cluster,
// else of the contextual structure of its node; true when it is not empty.
bool TryGetContextGUID(const TDataQueryContext& ADQC, TGUID& AGUID);
// The mesh entity of the staged user feature with the context's GUID that has
// a phase state in the phase of the step; failing that, for soil, the soil
// entity of the cluster number; null otherwise.
TFMOMeshEntity* FindMeshEntityForQuery(TProjectDBFacade_Abstract& ADBFacade, TFMOProject* AProject, TFMOStep* AStep,
                                       const TDataQueryContext& ADQC);
// The mesh entity of the first feature with the GUID that has a phase state in
// the phase, else of the first feature with the GUID; null without one.
TFMOMeshEntity* FindMeshEntityOfStagedUserFeature(TProjectDBFacade_Abstract& ADBFacade, TFMOProject* AProject,
                                                  TFMOPhase* APhase, const TGUID& AGUID);
// The first phase without parent; Exception "Could not find the initial phase" when every phase has one.
TFMOPhase* InitialPhase(TProjectDBFacade_Abstract& ADBFacade);
// The step's phase, or the initial phase without a step.
TFMOPhase* PhaseOfStep(TProjectDBFacade_Abstract& ADBFacade, TFMOStep* AStep);

}  // namespace qvx
