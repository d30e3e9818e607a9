// The one place where result values are read out of the project database. A
// caller describes what it wants in a TMappedVariableQuery (variable, mesh
// entity, layout, location inside the entity, how many values); the supplier
// finds the stored result BLOB of the variable in the step (falling back to the
// first step of the phase's initial-condition phase), has the database derive
// it when it is stored in another layout, cuts out components or computes
// vector lengths as the mapping asks, locates the node, element or integration
// point inside the BLOB and returns the values as doubles. Everything fetched
// or computed stays in the project's BLOB cache.
//
// The supplier is process-wide: one entry per project manager that announced
// itself, one current entry. A question about a place of a project's model
// (its query names the project's result data) reads that project's entry at
// that project's step, whichever entry is current; questions that name no
// result data (curves, structures found by their feature) read the current one. The project events (initialised, active
// project, step changed, destroyed) reach it through its Handle... operations, which the database provider base calls;
// the current project and step come from them alone. Switched off (no project on the database route initialised:
// ENABLE_NDM off for every project manager that announced itself) it answers every request with an empty result; a
// project on the files route initialised after one on the database route leaves that one current. A project that
// announced nothing has no entry: made active, fetches and step changes for it answer empty.
//
// A read the database refuses after the step has loaded (a damaged page or row, a file that cannot be read) leaves
// the value absent as before, and is damage, said as at a step's load: the step is noted as unreadable in its
// project manager (NoteUnreadableStep) and the user is told once per step, "Could not read step N of the project
// database" and the library's words naming the file, the table and the row, in a box shown after the fetch (never
// while the lock is held or a picture is being drawn).
//
// Threads: one shared lock. Cache hits (and lookups answered before) are read
// under the shared lock; fetches that reach the database, flushes and the
// project events take it exclusively. A fetch works on the project and step
// current when it holds the lock.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "core/Optional.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "loaders/resultfiles/NDMResultValueServices.h"
#include "platform/os/Guid.h"
#include "platform/tabulon/ProjectDBVocabulary.h"

namespace qvx {

class TBLOBCache;
class TBLOBCachedValue;
class TFMOMeshEntity;
class TFMOPhase;
class TFMOStep;
class TIndexMap;
class TProjectDBFacade_Abstract;
class TProjectManager;
struct TDataQueryContext;

QVX_DECLARE_EXCEPTION(EFacadeResultValuesSupplier, Exception);
QVX_DECLARE_EXCEPTION(EFacadeResultValuesSupplierProjectModified, EFacadeResultValuesSupplier);

// clang-format off
#define QVX_TRANSFORMATION_OPERATION_TYPE(X) \
  X(totInvalid) X(totPlainCopy) X(totComponentExtraction) X(totLengthComputation) X(totExtractedLengthComputation)
// clang-format on
QVX_ENUM(TTransformationOperationType, std::uint8_t, QVX_TRANSFORMATION_OPERATION_TYPE)
#undef QVX_TRANSFORMATION_OPERATION_TYPE
using enum TTransformationOperationType;

class TFacadeResultValuesSupplier {
public:
  // The entry of one project manager: its facade (not owned), its current
  // database step (null when none) and its BLOB cache (owned).
  class TProjectData {
  public:
    // EFacadeResultValuesSupplier "Fatal error, TFacadeResultValuesSupplier.TProjectData.Create:
    // AProject is not assigned" without a project.
    explicit TProjectData(TProjectManager* AProject);
    ~TProjectData();
    TProjectData(const TProjectData&) = delete;
    TProjectData& operator=(const TProjectData&) = delete;

    TProjectDBFacade_Abstract* DBFacade() const { return FDBFacade; }
    TProjectManager* Project() const { return FProject; }
    TFMOStep* CurrentStep() const { return FCurrentStep; }
    void SetCurrentStep(TFMOStep* AStep) { FCurrentStep = AStep; }
    TBLOBCache& BLOBCache() const { return *FBLOBCache; }

    // The mesh entities found for GUIDs and clusters at the current step.
    struct TLookups;
    TLookups& Lookups() const { return *FLookups; }

    // Notes that the database refused values of the step (the project's step number); false when it was noted
    // before (each step is told once for the life of the entry).
    bool NoteRefusedStep(std::int32_t AStepNr) { return FRefusedSteps.insert(AStepNr).second; }
    bool HasRefusedStep(std::int32_t AStepNr) const { return FRefusedSteps.contains(AStepNr); }

  private:
    TProjectManager* FProject = nullptr;
    std::set<std::int32_t> FRefusedSteps;
    TProjectDBFacade_Abstract* FDBFacade = nullptr;
    TFMOStep* FCurrentStep = nullptr;
    std::unique_ptr<TBLOBCache> FBLOBCache;
    // Mesh entities found for GUIDs and clusters at the current step.
    std::unique_ptr<TLookups> FLookups;
  };

  TFacadeResultValuesSupplier() = delete;

  // --- project events ---
  // Takes the project manager's route: on the database route, finds or makes
  // the project's entry and makes it current; on the files route, drops the
  // project's entry if it had one and leaves the others (off without any).
  static void HandleProjectInitialized(TProjectManager* AProject);
  // When on: the project's entry becomes current (null: no current project).
  static void HandleProjectChanged(TProjectManager* AProject);
  // Forgets the project and frees its entry and cache.
  static void HandleProjectDestroyed(TProjectManager* AProject);
  // When on: the current entry's step becomes FindStep of the numbers.
  // EFacadeResultValuesSupplier "Fatal error: Phase/Step change when there is
  // no project" without a current project; the step stays on a failure.
  static void HandleCurrentStepChanged(std::int32_t AStepNr, std::int32_t APhaseNr);
  // The project's own entry's step becomes FindStep of the numbers, whichever
  // entry is current (a project without an entry: as above, the current one).
  static void HandleCurrentStepChanged(TProjectManager* AProject, std::int32_t AStepNr, std::int32_t APhaseNr);

  // --- values ---
  // The values of the query at the step; empty when off or when the database
  // has none. MAActualSize: on success the component count of the stored BLOB.
  // EFacadeResultValuesSupplier "Fatal error: Trying to get result without an
  // assigned database" when on without a current project.
  static TOptional<std::vector<double>> GetResultDataFor(const TMappedVariableQuery& AMappedVariableQuery,
                                                         TFMOStep* AStep, std::int32_t& MAActualSize);
  // The same at the current entry's step (raising without a current project also when off).
  static TOptional<std::vector<double>> GetResultDataFor(const TMappedVariableQuery& AMappedVariableQuery,
                                                         std::int32_t& MAActualSize);
  // The same into AValues (room for RequestedSize doubles), without allocating;
  // false (AValues untouched) where the vector form answers none.
  static bool GetResultDataInto(const TMappedVariableQuery& AMappedVariableQuery, double* AValues,
                                std::int32_t& MAActualSize);
  // Whether the last fetch of this thread (GetResultDataFor, GetResultDataInto) answered none because the database
  // refused the values (a damaged page or row, said as the step's damage), or found nothing at a step whose values
  // the database refused once (a value it lacks there cannot be told from one the damage took): such values are
  // refused, not absent, and no other store of them may stand in for them.
  static bool LastFetchRefused();
  // The values of one curve point, computed by the database for the step, not cached: of the current project's
  // database, or of the database given (a curve reads its own project's, whichever project is current). Raises
  // the database's error (ESQLiteApi, naming the file, the table and the row) when it refuses the values: the step
  // cannot be read, which is not the same as a point without values.
  static TOptional<std::vector<double>> GetResultDataForCurves(const TMappedVariableQuery& AMappedVariableQuery,
                                                               TFMOStep* AStep);
  static TOptional<std::vector<double>> GetResultDataForCurves(TProjectDBFacade_Abstract& AFacade,
                                                               const TMappedVariableQuery& AMappedVariableQuery,
                                                               TFMOStep* AStep);
  // Reads the values of many places of one kind, each result found once for them all instead of once a place (as
  // GetResultDataInto finds it): made for the queries a request makes at one place (its mapped variables, in the
  // order they are tried), it reads at each place what GetResultDataInto answers for those queries in turn, with
  // the place's indexes, until one delivers. It holds the supplier's lock while it lives: nothing may ask the
  // supplier meanwhile on the thread that made it (ask such places once it is gone). What a query of a place would
  // raise leaves the reader unmade (its constructor raises) or the place unread.
  class TPlaceReader {
  public:
    explicit TPlaceReader(std::span<const TMappedVariableQuery> AQueries);
    ~TPlaceReader();
    TPlaceReader(const TPlaceReader&) = delete;
    TPlaceReader& operator=(const TPlaceReader&) = delete;
    // The values at the place of these indexes into AValues (room for the queries' RequestedSize), with the stored
    // component count in MAActualSize; false when none of the queries delivers there (then its values are what the
    // place asked on its own gives: none, or another provider's) or when one of them raises or must first be read
    // from the database (ask that place on its own).
    bool ReadAt(std::int32_t AGlobalResultIndex, std::int32_t ALocalResultIndex, double* AValues,
                std::int32_t& MAActualSize) const;

  private:
    struct TRun;
    std::unique_ptr<TRun> FRun;
  };
  // The queries this thread has had the supplier answer so far: one per place asked on its own, one per result
  // found for a reader of many places. What a test of the work of a pass over many places counts.
  static std::uint64_t QueriesOfThisThread();

  // Has the values of the nodes (global node numbers) in the result this thread
  // read last be loaded ahead, with the index-map entries that lead to them:
  // for a caller about to ask for several nodes of one element. Answers and
  // changes nothing; nothing when that value is no longer cached.
  static void PrefetchNodeValues(const std::int32_t* ANodeIDs, std::int32_t ACount);
  // Empties the current project's cache (nothing without a current project).
  static void FlushCache();

  // The current entry's facade and step; EFacadeResultValuesSupplier "Fatal
  // error: Trying to get result without an assigned database" without one.
  static TProjectDBFacade_Abstract* CurrentDBFacade();
  static TFMOStep* CurrentStep();

  // --- mesh entities at the current step, safe from any thread ---
  // FindMeshEntityForQuery (MeshEntityLookups.h) over the current entry, each
  // answer kept until the step or project changes; null when off.
  static TFMOMeshEntity* FindMeshEntityForQuery(const TDataQueryContext& ADQC);
  // FindMeshEntityOfStagedUserFeature in the phase of the current step, kept the same way.
  static TFMOMeshEntity* FindMeshEntityOfStagedUserFeature(const TGUID& AGUID);

  // --- the steps of the algorithm, for tests ---
  // The step of a phase and step number: null for -1 and -1 or a phase without
  // steps; a main phase's step by global number (EFacadeResultValuesSupplierProjectModified
  // "Unable to find step for phase %d with global number %d"), another phase's
  // first step. A negative step number looks the phase up as a preview phase.
  static TFMOStep* FindStep(TProjectDBFacade_Abstract& ADBFacade, std::int32_t APhaseNr, std::int32_t AStepNr);
  static bool CanDeriveDataLayout(TProjectDB::TDataLayout AStored, TProjectDB::TDataLayout AWanted);
  static TTransformationOperationType DetermineTransformationOperation(const TMappedVariableQuery& AQuery,
                                                                       std::uint64_t AComponentSize);

  // --- state ---
  static bool Enabled();
  // The entry of a project manager, and the current one (null when none); for
  // tests and benchmarks, which must not call them while others fetch.
  static TProjectData* ProjectDataOf(TProjectManager* AProject);
  static TProjectData* CurrentProjectData();
  // Program start and end: no project, ENABLE_NDM taken anew; the end frees every entry.
  static void Initialize();
  static void Finalize();
};

// The supplier as the result-value services of the database result providers
// of structures and clusters (installed by initializeResults).
INDMResultValueServices& FacadeResultValueServices();

}  // namespace qvx
