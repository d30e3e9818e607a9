/*
 * Answers callers from an in-memory object store and turns to virtual Do... end-points for what
 * must come from or go to the database. Lookups and enumerations go to the store's manager or
 * cache, and the project getters start a read when the store has no match. BLOB-backed data is
 * made on demand and noted per owner, so a later request can share the live object instead of
 * loading it again. Owners and their data have separate lifetimes: data must be detached before
 * its owner goes, which the destructor and the curve point deletion both do. The end-point
 * defaults at the end mostly throw, leaving the real work to a derived facade.
 */
#include "projectdb/ProjectDBFacade_Abstract.h"

#include <algorithm>
#include <new>
#include <optional>
#include <unordered_set>
#include <utility>

#include "platform/tabulon/ProjectDBVocabulary.h"

namespace qvx {

using namespace TProjectDB;

namespace project_db_facade_abstract {

// Walks a live list of the object store by position.
template <class T>
class TChildEnumerator final : public TEnumeratorContainer<T>::TEnumerator {
public:
  // Takes the child enumerator by value and keeps it as a member, so begin and end come from the
  // same object during the whole walk. The list behind it is not copied, so it must outlive the
  // walk.
  explicit TChildEnumerator(TFMOChildEnumerator<T> AChildren) : FChildren(AChildren) {}
  // The first call places the iterator on the first element and later calls advance it, so
  // MoveNext has to come before the first Current. For a list of two the calls give true, true,
  // false; an empty list gives false at once. After a false the walk is over and MoveNext must not
  // be called again, since it would step past the end.
  bool MoveNext() override {
    if (!FIterator) FIterator.emplace(FChildren.begin());
    else ++*FIterator;
    // The end is fetched anew on each call instead of being stored at the start, because the list
    // is live.
    return !(*FIterator == FChildren.end());
  }
  // The first star opens the optional and the second the iterator, so this is valid only after a
  // MoveNext that returned true.
  T* Current() const override { return **FIterator; }

private:
  TFMOChildEnumerator<T> FChildren;
  // Empty until the first MoveNext, which is how that call is told apart from the later ones.
  std::optional<typename TFMOChildEnumerator<T>::iterator> FIterator;
};

// Walks items of its own.
template <class T>
class TArrayEnumerator final : public TEnumeratorContainer<T>::TEnumerator {
public:
  // Takes over the vector of pointers, so later changes to the list it was copied from don't
  // affect the walk. The objects pointed to are not owned and must stay alive.
  explicit TArrayEnumerator(std::vector<T*> AItems) : FItems(std::move(AItems)) {}
  // The increment comes before the test. From its start value the unsigned index wraps to 0, so
  // the first call tests 0 < size: true for one item, false for none.
  bool MoveNext() override { return ++FIndex < FItems.size(); }
  T* Current() const override { return FItems[FIndex]; }

private:
  std::vector<T*> FItems;
  // The largest std::size_t stands for "before the first item"; adding 1 wraps it to 0, which is
  // well defined for unsigned types.
  std::size_t FIndex = static_cast<std::size_t>(-1);
};

// Wraps a store enumerator in the container type that the public Enumerate methods return. Nothing
// is read or copied at this point; the walk starts with the caller's first MoveNext.
template <class T>
TEnumeratorContainer<T> Over(TFMOChildEnumerator<T> AChildren) {
  return TEnumeratorContainer<T>(std::make_unique<TChildEnumerator<T>>(AChildren));
}

// Overload for the child lists the store hands out by reference. It goes through the enumerator
// above, so the walk stays live on that list and needs it to remain in place.
template <class T>
TEnumeratorContainer<T> Over(const TFMOChildList<T>& AList) {
  return Over(TFMOChildEnumerator<T>(AList));
}

// Raised by defaults of optional end-points and names the end-point, unlike Abstract below. Being
// noreturn, both let functions with a return type consist of this one call without a return
// statement.
[[noreturn]] void NotImplemented(const char* AEndPoint) {
  throw ENotImplemented(std::string("API client-side end-point: ") + AEndPoint);
}

[[noreturn]] void Abstract() { throw EAbstractError("Abstract Error"); }

// Runs AAction: memory the system does not give for what a database holds is
// an error of the program's own (EOutOfMemory), not a foreign exception.
template <class F>
decltype(auto) OutOfMemoryAsError(F&& AAction) {
  // The result type is decltype(auto), so the wrapper serves actions returning pointers, shared
  // pointers or nothing. Only std::bad_alloc and types derived from it are translated; other
  // exceptions pass through unchanged.
  try {
    return AAction();
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory("Out of memory");
  }
}

}  // namespace project_db_facade_abstract

using namespace project_db_facade_abstract;

// The factory is built on the manager's container and cache, so the manager has to exist first.
// Members are initialised in the order of their declaration in the class, not in the order written
// here, so the manager must stay declared before the factory.
TProjectDBFacade_Abstract::TProjectDBFacade_Abstract()
    : FFacadeManagedObjectsManager(std::make_unique<TFacadeManagedObjectsManager_WriteAccess>()),
      FFacadeManagedObjectsFactory(
          std::make_unique<TFacadeManagedObjectsFactory>(FFacadeManagedObjectsManager->FacadeManagedObjectsContainer(),
                                                         FFacadeManagedObjectsManager->FacadeManagedObjectsCache())),
      FLiveness(std::make_shared<TProjectDBFacade_Abstract*>(this)) {}

// Teardown runs from the outside in: liveness token, attachments, registries, factory, manager.
// The factory works on the manager's container and cache and therefore goes before it.
TProjectDBFacade_Abstract::~TProjectDBFacade_Abstract() {
  // Data objects still held outside keep their values but lose their owners,
  // which go with the manager.
  FLiveness.reset();
  // The registry holds data weakly, and the attachment is a plain pointer into that data, so it
  // may be used only while the data has not expired. Detach must not add or remove registry
  // entries, as the loop is walking them.
  for (auto& [owner, data] : FFacadeManagedBLOBs)
    if (!data.Data.expired()) data.Attachment->Detach();
  // No expiry test here: an entry in this map must have been taken out with ForgetUnregisteredData
  // by the time its data is gone.
  for (auto& [data, unregistered] : FUnregisteredData) unregistered.Attachment->Detach();
  FFacadeManagedBLOBs.clear();
  FUnregisteredData.clear();
  FFacadeManagedObjectsFactory.reset();
  FFacadeManagedObjectsManager.reset();
}

// --- connection ---

TDBFacade::TDBConnectionState TProjectDBFacade_Abstract::Connect(const std::string& ADatabaseFileName, bool AReadOnly) {
  // Only a connected facade is refused, so a further attempt is allowed after one that did not end
  // in dbsConnected.
  if (FConnectionState == TDBFacade::dbsConnected)
    throw EProjectDBFacade("Connect failed, database is already connected.");
  // The state is whatever the end-point reports. If it throws, neither the state nor the read-only
  // flag changes.
  FConnectionState = DoConnect(ADatabaseFileName, AReadOnly);
  FReadOnly = AReadOnly;
  return FConnectionState;
}

void TProjectDBFacade_Abstract::Disconnect() {
  if (FConnectionState == TDBFacade::dbsNotConnected)
    throw EProjectDBFacade("Disconnect failed, database is not connected yet.");
  // The state changes only after the end-point has returned, so a disconnect that throws leaves
  // the facade in its previous state. This method itself removes nothing from the object store.
  DoDisconnect();
  FConnectionState = TDBFacade::dbsNotConnected;
}

// --- projects ---

TFMOProject* TProjectDBFacade_Abstract::StoredProject() {
  // The count is asked first, so an empty store gives null here and GetProject on the manager is
  // called only when there is a project.
  return Manager().GetProjectCount() != 0 ? Manager().GetProject() : nullptr;
}

// The store has precedence over the database: a project already read is returned without looking
// at the connection. Only with an empty store does the connection decide between a read and an
// exception.
TFMOProject* TProjectDBFacade_Abstract::GetProject() {
  if (TFMOProject* project = StoredProject()) return project;
  if (FConnectionState == TDBFacade::dbsConnected) return OutOfMemoryAsError([&] { return DoReadProject(); });
  throw EProjectDBFacade("GetProject failed, database is not connected.");
}

// The lookup is by identification, so a store holding only a project with a different GUID doesn't
// count as a hit and still leads to DoReadProjectByGUID.
TFMOProject* TProjectDBFacade_Abstract::GetProjectByGUID(const TGUID& AIdentification) {
  if (TFMOProject* project = Manager().GetProjectByGuid(AIdentification)) return project;
  if (FConnectionState == TDBFacade::dbsConnected)
    return OutOfMemoryAsError([&] { return DoReadProjectByGUID(AIdentification); });
  throw EProjectDBFacade("GetProjectByGUID failed, database is not connected.");
}

// Same order as GetProject, with its own end-point for an empty store. A project that is already
// stored is returned as it is, whichever read brought it in.
TFMOProject* TProjectDBFacade_Abstract::GetProjectForStatusCheck() {
  if (TFMOProject* project = StoredProject()) return project;
  if (FConnectionState == TDBFacade::dbsConnected)
    return OutOfMemoryAsError([&] { return DoReadProjectForStatusCheck(); });
  throw EProjectDBFacade("GetProject failed, database is not connected.");
}

TEnumeratorContainer<TFMOProject> TProjectDBFacade_Abstract::EnumerateProjects() {
  // Runs on every call, with no look at the store or the connection state beforehand; a failure is
  // left to the end-point to report.
  OutOfMemoryAsError([&] { DoReadAllProjects(); });
  const TFMOList<TFMOProject>& projects = Manager().GetProjects();
  // The pointers are copied into a vector, so this walk is a snapshot: projects added to the store
  // later don't appear in it. The other enumerations in this class walk the store's lists live.
  return TEnumeratorContainer<TFMOProject>(
      std::make_unique<TArrayEnumerator<TFMOProject>>(std::vector<TFMOProject*>(projects.begin(), projects.end())));
}

TEnumeratorContainer<TFMOProjectProperties> TProjectDBFacade_Abstract::EnumerateProjectProperties(
    TFMOProject* AProject) {
  return Over(Manager().GetProjectPropertiesEnumerator(AProject));
}

// --- materials ---

TEnumeratorContainer<TFMOMaterial> TProjectDBFacade_Abstract::EnumerateMaterials(TFMOProject* AProject) {
  return Over(Manager().GetMaterialsEnumerator(AProject));
}

TFMOMaterial* TProjectDBFacade_Abstract::GetMaterialByGUID(const TGUID& AGUID) const {
  return FFacadeManagedObjectsManager->GetMaterialByGUID(AGUID);
}

TEnumeratorContainer<TFMOMaterialParameter> TProjectDBFacade_Abstract::EnumerateMaterialParameters(
    TFMOMaterial* AMaterial) {
  return Over(Cache().GetMaterialParameters(AMaterial));
}

// --- phases and steps ---

std::int32_t TProjectDBFacade_Abstract::PhaseCount(TFMOProject* AProject) { return Manager().GetPhaseCount(AProject); }

TEnumeratorContainer<TFMOPhase> TProjectDBFacade_Abstract::EnumeratePhasesOfProject(TFMOProject* AProject) {
  return Over(Manager().GetPhasesEnumerator(AProject));
}

std::int32_t TProjectDBFacade_Abstract::SubPhaseCount(TFMOPhase* APhase) { return Manager().GetSubPhaseCount(APhase); }

TEnumeratorContainer<TFMOPhase> TProjectDBFacade_Abstract::EnumerateSubPhasesOfPhase(TFMOPhase* APhase) {
  return Over(Manager().GetSubPhasesEnumerator(APhase));
}

// Finds the first phase with the number, then picks one of its auxiliary phases by a fallback
// order. GetProject may start a read of the project, and it throws when nothing is stored and
// there is no connection. An unknown number gives null.
TFMOPhase* TProjectDBFacade_Abstract::GetPhase(std::int32_t APhaseNr, TPhaseType APhaseType) {
  TFMOPhase* phase = nullptr;
  for (TFMOPhase* candidate : Manager().GetPhasesEnumerator(GetProject()))
    if (candidate->Number() == APhaseNr) {
      phase = candidate;
      break;
    }
  if (!phase) return nullptr;
  // Gives the first of two auxiliary types that exists, else the main phase, so the answer can
  // have a different type from the one asked for. If phase 3 has only an initial-condition phase,
  // asking for its preview returns that initial-condition phase; if it has neither, phase 3 itself
  // comes back. A caller that needs the exact type has to check it.
  auto firstOf = [&](TPhaseType AFirst, TPhaseType ASecond) {
    if (TFMOPhase* auxiliary = phase->GetAuxiliaryPhase(AFirst)) return auxiliary;
    if (TFMOPhase* auxiliary = phase->GetAuxiliaryPhase(ASecond)) return auxiliary;
    return phase;
  };
  if (APhaseType == phtPreview) return firstOf(phtPreview, phtInitialCondition);
  if (APhaseType == phtInitialCondition) return firstOf(phtInitialCondition, phtPreview);
  // Types other than preview and initial condition get the phase found by number, without a look
  // at its auxiliary phases.
  return phase;
}

TEnumeratorContainer<TFMOPhaseParameter> TProjectDBFacade_Abstract::EnumeratePhaseParameters(TFMOPhase* APhase) {
  return Over(Cache().GetPhaseParametersOfPhase(APhase));
}

TFMOPhase* TProjectDBFacade_Abstract::InsertAuxiliaryPhase(TFMOPhase* AMainPhase, TPhaseType APhaseType) {
  // Auxiliary phases hang on main phases only. A null phase or one of another type gives null
  // without an exception, and nothing is inserted.
  if (!AMainPhase || AMainPhase->PhaseType() != phtMain) return nullptr;
  TFMOPhase* phase = DoInsertAuxiliaryPhase(AMainPhase, APhaseType);
  // This link is what GetPhase follows through GetAuxiliaryPhase. It is set only after the insert
  // has returned, so an insert that throws leaves the main phase as it was.
  AMainPhase->SetAuxiliaryPhase(APhaseType, phase);
  return phase;
}

std::int32_t TProjectDBFacade_Abstract::StepCount(TFMOPhase* APhase) { return Manager().GetStepCount(APhase); }

TEnumeratorContainer<TFMOStep> TProjectDBFacade_Abstract::EnumerateStepsOfPhase(TFMOPhase* APhase) {
  return Over(Manager().GetStepsEnumerator(APhase));
}

TFMOStep* TProjectDBFacade_Abstract::GetStep(TFMOProject* AProject, std::int32_t AStepNumber) {
  return Manager().GetStepByNumber(AProject, AStepNumber);
}

// --- meshes and mesh entities ---

std::int32_t TProjectDBFacade_Abstract::MeshCount(TFMOProject* AProject) { return Manager().GetMeshCount(AProject); }

TEnumeratorContainer<TFMOMesh> TProjectDBFacade_Abstract::EnumerateMeshesOfProject(TFMOProject* AProject) {
  return Over(Manager().GetMeshesEnumerator(AProject));
}

std::int32_t TProjectDBFacade_Abstract::MeshEntityCount(TFMOMesh* AMesh) { return Manager().GetMeshEntityCount(AMesh); }

TEnumeratorContainer<TFMOMeshEntity> TProjectDBFacade_Abstract::EnumerateMeshEntitiesOfMesh(TFMOMesh* AMesh) {
  return Over(Manager().GetMeshEntitiesEnumerator(AMesh));
}

// Follows connections from the source side; the method below follows them from the target side.
// Both read the cache that AddMeshEntityConnection fills and filter by one connection type.
TEnumeratorContainer<TFMOMeshEntity> TProjectDBFacade_Abstract::EnumerateConnectedMeshEntitiesOfSource(
    TFMOMeshEntity* AMeshEntity, TInterconnectivityType AConnectionType) {
  return Over(Cache().GetConnectedMeshEntitiesofSource(AMeshEntity, AConnectionType));
}

TEnumeratorContainer<TFMOMeshEntity> TProjectDBFacade_Abstract::EnumerateConnectedMeshEntitiesOfTarget(
    TFMOMeshEntity* AMeshEntity, TInterconnectivityType AConnectionType) {
  return Over(Cache().GetConnectedMeshEntitiesOfTarget(AMeshEntity, AConnectionType));
}

// One enabled feature is enough: with two features on the entity, one disabled and one enabled in
// the phase, the answer is true. A feature without a state in the phase counts as not enabled, and
// so an entity without features gives false.
bool TProjectDBFacade_Abstract::IsMeshEntityEnabled(TFMOMeshEntity* AMeshEntity, TFMOPhase* APhase) {
  for (TFMOStagedUserFeature* feature : Manager().GetStagedUserFeaturesEnumerator(AMeshEntity))
    if (const TFMOStagedUserFeaturePhaseState* state = PhaseStateForStagedUserFeature(feature, APhase))
      if (state->IsEnabled()) return true;
  return false;
}

// Order matters here. The results are collected while the cache still lists them under the curve
// point, then data of the point and its results is detached, and only then does the end-point
// delete. Deleting first would leave live data objects attached to owners that are gone.
void TProjectDBFacade_Abstract::DeleteCurvePoint(TFMOMeshEntity* ACurvePointEntity) {
  std::vector<const TDBFacadeManagedObject*> owners{ACurvePointEntity};
  for (const TFMOMeshEntityResult* result : Cache().GetMeshEntityResultsOfMeshEntity(ACurvePointEntity))
    owners.push_back(result);
  DetachManagedData(owners);
  DoDeleteCurvePoint(ACurvePointEntity);
}

// --- staged user features ---

std::int32_t TProjectDBFacade_Abstract::StagedUserFeatureCount(TFMOMeshEntity* AMeshEntity) {
  return Manager().GetStagedUserFeaturesCount(AMeshEntity);
}

TEnumeratorContainer<TFMOStagedUserFeature> TProjectDBFacade_Abstract::EnumerateStagedUserFeatures(
    TFMOMeshEntity* AMeshEntity) {
  return Over(Manager().GetStagedUserFeaturesEnumerator(AMeshEntity));
}

TEnumeratorContainer<TFMOStagedUserFeature> TProjectDBFacade_Abstract::EnumerateStagedUserFeatures(TFMOMesh* AMesh) {
  return Over(Manager().GetStagedUserFeaturesEnumeratorByMesh(AMesh));
}

TEnumeratorContainer<TFMOStagedUserFeature> TProjectDBFacade_Abstract::EnumerateStagedUserFeatures(const TGUID& AGUID) {
  return Over(Manager().GetStagedUserFeaturesEnumeratorByGUID(AGUID));
}

TEnumeratorContainer<TFMOStagedUserFeatureGlobalParameter> TProjectDBFacade_Abstract::EnumerateSUFGlobalParameters(
    TFMOStagedUserFeature* AStagedUserFeature) {
  return Over(Cache().GetSUFGlobalParameters(AStagedUserFeature));
}

TEnumeratorContainer<TFMOStagedUserFeaturePhaseParameter> TProjectDBFacade_Abstract::EnumerateSUFPhaseParameters(
    TFMOStagedUserFeaturePhaseState* ASufPhaseState) {
  return Over(Cache().GetSUFPhaseParameters(ASufPhaseState));
}

// Returns null when the feature has no state in the phase; the two enabled checks in this class
// rely on that and read it as not enabled.
TFMOStagedUserFeaturePhaseState* TProjectDBFacade_Abstract::PhaseStateForStagedUserFeature(
    TFMOStagedUserFeature* AStagedUserFeature, TFMOPhase* APhase) const {
  return FFacadeManagedObjectsManager->GetPhaseStateForStagedUserFeatureInPhase(AStagedUserFeature, APhase);
}

TEnumeratorContainer<TFMOStagedUserFeaturePhaseState>
TProjectDBFacade_Abstract::EnumerateStagedUserFeaturePhaseStatesInPhase(TFMOPhase* APhase) {
  return Over(Manager().GetStagedUserFeaturesPhaseStatesInPhase(APhase));
}

TEnumeratorContainer<TFMOStagedUserFeaturePhaseState>
TProjectDBFacade_Abstract::EnumerateStagedUserFeaturePhaseStatesForStagedUserFeature(
    TFMOStagedUserFeature* AStagedUserFeature) {
  return Over(Manager().GetStagedUserFeaturesPhaseStatesForStagedUserFeature(AStagedUserFeature));
}

bool TProjectDBFacade_Abstract::IsStagedUserFeatureEnabled(TFMOStagedUserFeature* AStagedUserFeature,
                                                           TFMOPhase* APhase) const {
  const TFMOStagedUserFeaturePhaseState* state = PhaseStateForStagedUserFeature(AStagedUserFeature, APhase);
  // The null test comes first and short-circuits, so IsEnabled is asked only of a state that
  // exists.
  return state && state->IsEnabled();
}

// --- results ---

std::int32_t TProjectDBFacade_Abstract::MeshlessResultCount(TFMOStep* AStep) {
  return Manager().GetMeshlessResultCount(AStep);
}

TEnumeratorContainer<TFMOMeshlessResult> TProjectDBFacade_Abstract::EnumerateMeshlessResults(TFMOStep* AStep) {
  return Over(Manager().GetMeshlessResultsEnumerator(AStep));
}

bool TProjectDBFacade_Abstract::HasResult(TFMOStep* AStep) { return Manager().StepHasResult(AStep); }

TFMOMeshlessResult* TProjectDBFacade_Abstract::GetMeshlessResultOfStepWithVariableId(
    TFMOStep* AStep, TResultVariable AVariableId) const {
  return FFacadeManagedObjectsManager->GetMeshlessResultOfStepWithVariableId(AStep, AVariableId);
}

std::int32_t TProjectDBFacade_Abstract::MeshEntityResultsOfMeshEntityInStepCount(TFMOStep* AStep,
                                                                                 TFMOMeshEntity* AMeshEntity) {
  return Manager().GetMeshEntityResultsOfMeshEntityInStepCount(AStep, AMeshEntity);
}

TEnumeratorContainer<TFMOMeshEntityResult> TProjectDBFacade_Abstract::EnumerateMeshEntityResultsOfMeshEntityInStep(
    TFMOStep* AStep, TFMOMeshEntity* AMeshEntity) {
  return Over(Manager().GetMeshEntityResultsOfMeshEntityInStepEnumerator(AStep, AMeshEntity));
}

TEnumeratorContainer<TFMOMeshEntityResult> TProjectDBFacade_Abstract::EnumerateMeshEntityResultsOfStepWithResultIndexer(
    TFMOStep* AStep, const TStepResultIndexer& AIndexer) {
  return Over(Manager().GetMeshEntityResultsOfStepWithResultIndexer(AStep, AIndexer));
}

TEnumeratorContainer<TFMOMeshEntityResult> TProjectDBFacade_Abstract::EnumerateMeshEntityResultOfStepWithVariable(
    TFMOStep* AStep, TFMOMeshEntity* AMeshEntity, TResultVariable AVariable) {
  return Over(Manager().GetMeshEntityResultOfStepWithVariableEnumerator(AStep, AMeshEntity, AVariable));
}

// --- BLOB-backed data ---

void TProjectDBFacade_Abstract::Register(TDBFacadeManagedObject* AOwner,
                                         const std::shared_ptr<TDBFacadeManagedData>& AData,
                                         TFMDAttachment* AAttachment) {
  // Assignment replaces an entry the owner already has, which is how the leftover of expired data
  // gets overwritten. The data is held weakly, so registering doesn't keep it alive. The
  // attachment has to be the same object as the data, and detaching uses it without a null test,
  // so registered data classes must implement TFMDAttachment.
  FFacadeManagedBLOBs[AOwner] = {AData, AAttachment};
}

// Gives all holders of one owner the same data object: a live one is shared, otherwise the
// end-point makes a new one and it is registered. Two calls while the first result is held return
// the same object; once the last holder lets go, the next call loads again.
template <class TData, class TEndPoint>
std::shared_ptr<TData> TProjectDBFacade_Abstract::RegisteredOrNew(TDBFacadeManagedObject* AOwner,
                                                                  const char* AWrongClass, TEndPoint&& AEndPoint) {
  const auto it = FFacadeManagedBLOBs.find(AOwner);
  if (it != FFacadeManagedBLOBs.end()) {
    // lock yields a strong reference, so the data can't disappear between this test and the
    // return. An expired entry gives null and the code goes on to create.
    if (const std::shared_ptr<TDBFacadeManagedData> held = it->second.Data.lock()) {
      std::shared_ptr<TData> typed = std::dynamic_pointer_cast<TData>(held);
      // The registry is keyed by owner alone, so live data of a different class is an error and is
      // not replaced.
      if (!typed) throw EProjectDBFacade(AWrongClass);
      return typed;
    }
  }
  // Everything needed from the iterator has been used by now, so it doesn't matter if the
  // end-point changes the registry. A null result is handed on without being registered.
  std::shared_ptr<TData> data = OutOfMemoryAsError(AEndPoint);
  if (data) Register(AOwner, data, dynamic_cast<TFMDAttachment*>(data.get()));
  return data;
}

// Stricter than the shared getters: while coordinates for the mesh are alive a second call throws,
// so the caller has to keep and pass on the first object.
std::shared_ptr<TFMDNodeCoordinates> TProjectDBFacade_Abstract::CreateNodeCoordinates(TFMOMesh* AMesh) {
  if (HasLiveData(AMesh)) throw EProjectDBFacade("Node coordinates for specified mesh are already alive");
  std::shared_ptr<TFMDNodeCoordinates> data = OutOfMemoryAsError([&] { return DoCreateNodeCoordinates(AMesh); });
  if (data) Register(AMesh, data, dynamic_cast<TFMDAttachment*>(data.get()));
  return data;
}

// Uses the same registry key as GetMeshEntityComponentData, so it also throws when the live data
// came from that method. Use the getter where sharing is acceptable and this one where a second
// object would be a mistake.
std::shared_ptr<TFMDMeshEntityComponentData> TProjectDBFacade_Abstract::CreateMeshEntityComponentData(
    TFMOMeshEntity* AMeshEntity) {
  if (HasLiveData(AMeshEntity))
    throw EProjectDBFacade("Mesh component data for specified mesh entity are already alive");
  std::shared_ptr<TFMDMeshEntityComponentData> data =
      OutOfMemoryAsError([&] { return DoCreateMeshEntityComponentData(AMeshEntity); });
  if (data) Register(AMeshEntity, data, dynamic_cast<TFMDAttachment*>(data.get()));
  return data;
}

// Shares live component data, including data made by CreateMeshEntityComponentData, and calls the
// same end-point only when there is none.
std::shared_ptr<TFMDMeshEntityComponentData> TProjectDBFacade_Abstract::GetMeshEntityComponentData(
    TFMOMeshEntity* AMeshEntity) {
  return RegisteredOrNew<TFMDMeshEntityComponentData>(AMeshEntity,
                                                      "Mesh component data is not a TFMDMeshEntityComponentData",
                                                      [&] { return DoCreateMeshEntityComponentData(AMeshEntity); });
}

std::shared_ptr<TFMDMeshEntityResultData> TProjectDBFacade_Abstract::CreateMeshEntityResultData(
    TFMOMeshEntityResult* AMeshEntityResult) {
  return RegisteredOrNew<TFMDMeshEntityResultData>(AMeshEntityResult, "Existing data is not a TFMDMeshEntityResultData",
                                                   [&] { return DoCreateMeshEntityResultData(AMeshEntityResult); });
}

// Doesn't go through the per-owner registry, so each call asks the end-point, even while data from
// an earlier call for the same result is alive.
std::shared_ptr<TFMDMeshlessResultData> TProjectDBFacade_Abstract::CreateMeshlessResultData(
    TFMOMeshlessResult* AMeshlessResult) {
  return OutOfMemoryAsError([&] { return DoCreateMeshlessResultData(AMeshlessResult); });
}

std::shared_ptr<TFMDSUFGlobalParameterData> TProjectDBFacade_Abstract::CreateSUFParameterData(
    TFMOStagedUserFeatureGlobalParameter* AParameter) {
  return RegisteredOrNew<TFMDSUFGlobalParameterData>(
      AParameter, "Expected TFMDSUFGlobalParameterData type in the FFacadeManagedBLOBs data.",
      [&] { return DoCreateSUFParameterData(AParameter); });
}

std::shared_ptr<TFMDSUFPhaseParameterData> TProjectDBFacade_Abstract::CreateSUFParameterData(
    TFMOStagedUserFeaturePhaseParameter* AParameter) {
  return RegisteredOrNew<TFMDSUFPhaseParameterData>(
      AParameter, "Expected TFMDSUFPhaseParameterData type in the FFacadeManagedBLOBs data.",
      [&] { return DoCreateSUFParameterData(AParameter); });
}

std::shared_ptr<TFMDPhaseParameterData> TProjectDBFacade_Abstract::CreatePhaseParameterData(
    TFMOPhaseParameter* AParameter) {
  return RegisteredOrNew<TFMDPhaseParameterData>(AParameter,
                                                 "Expected TFMDPhaseParameterData type in FFacadeManagedBLOBs record.",
                                                 [&] { return DoCreatePhaseParameterData(AParameter); });
}

std::shared_ptr<TFMDProjectPropertiesData> TProjectDBFacade_Abstract::CreateProjectPropertiesData(
    TFMOProjectProperties* AParameter) {
  return RegisteredOrNew<TFMDProjectPropertiesData>(
      AParameter, "Expected TFMDProjectPropertiesData type in FFacadeManagedBLOBs record.",
      [&] { return DoCreateProjectPropertiesData(AParameter); });
}

std::shared_ptr<TFMDMaterialParameterData> TProjectDBFacade_Abstract::CreateMaterialParameterData(
    TFMOMaterialParameter* AParameter) {
  return RegisteredOrNew<TFMDMaterialParameterData>(
      AParameter, "Expected TFMDMaterialParameterData type in FFacadeManagedBLOBs record.",
      [&] { return DoCreateMaterialParameterData(AParameter); });
}

// Clears an owner's entry after its data has gone. A weak reference already counts as expired
// while the object's destructor runs, so a call from there finds the entry removable. If A was
// replaced by a live B for the same owner, the late call for A leaves B's entry alone. An owner
// without an entry is ignored.
void TProjectDBFacade_Abstract::UnregisterManagedData(TDBFacadeManagedObject* AOwner) {
  const auto it = FFacadeManagedBLOBs.find(AOwner);
  // Only an entry whose data is gone: a newer object for the owner keeps its own.
  if (it != FFacadeManagedBLOBs.end() && it->second.Data.expired()) FFacadeManagedBLOBs.erase(it);
}

// These entries are keyed by the data object, not the owner, so one owner can have several.
// Erasing an address that isn't in the map does nothing.
void TProjectDBFacade_Abstract::ForgetUnregisteredData(const TDBFacadeManagedData* AData) {
  FUnregisteredData.erase(AData);
}

// Cuts the listed owners' data loose so that the owners can be destroyed while callers still hold
// the data. Owner pointers serve only as keys and are not dereferenced; a duplicate or an owner
// without data is simply skipped.
void TProjectDBFacade_Abstract::DetachManagedData(const std::vector<const TDBFacadeManagedObject*>& AOwners) {
  if (FFacadeManagedBLOBs.empty() && FUnregisteredData.empty()) return;
  for (const TDBFacadeManagedObject* owner : AOwners) {
    const auto it = FFacadeManagedBLOBs.find(owner);
    if (it == FFacadeManagedBLOBs.end()) continue;
    // The attachment points into the data, so it is touched only while that is alive. The entry
    // goes in either case; otherwise a later object at the same address could be taken for this
    // owner.
    if (!it->second.Data.expired()) it->second.Attachment->Detach();
    FFacadeManagedBLOBs.erase(it);
  }
  if (FUnregisteredData.empty()) return;
  // The second map is keyed by data, so owners can't be looked up in it and the whole map is
  // scanned. The set makes each test a hash lookup: with 3 owners and 1000 entries that is 1000
  // lookups instead of up to 3000 comparisons.
  const std::unordered_set<const TDBFacadeManagedObject*> going(AOwners.begin(), AOwners.end());
  // Detaching happens inside the predicate, just before the entry is erased. Detach must therefore
  // not change this map, for instance through ForgetUnregisteredData, while the scan is running.
  std::erase_if(FUnregisteredData, [&](auto& AEntry) {
    if (!going.contains(AEntry.second.Owner)) return false;
    AEntry.second.Attachment->Detach();
    return true;
  });
}

// Enters the connection in the cache only and calls no end-point, so nothing is written to the
// database by this method.
void TProjectDBFacade_Abstract::AddMeshEntityConnection(TFMOMeshEntity* ASourceMeshEntity,
                                                        TFMOMeshEntity* ATargetMeshEntity,
                                                        TInterconnectivityType AConnectionType) {
  Cache().AddChild(ASourceMeshEntity, ATargetMeshEntity, AConnectionType);
}

// --- end-point defaults ---

TDBFacade::TDBConnectionState TProjectDBFacade_Abstract::DoConnect(const std::string&, bool) { Abstract(); }
void TProjectDBFacade_Abstract::DoDisconnect() { Abstract(); }
void TProjectDBFacade_Abstract::DoReadAllProjects() { Abstract(); }
TFMOProject* TProjectDBFacade_Abstract::DoReadProject() { Abstract(); }
TFMOProject* TProjectDBFacade_Abstract::DoReadProjectByGUID(const TGUID&) { Abstract(); }
std::shared_ptr<TFMDNodeCoordinates> TProjectDBFacade_Abstract::DoCreateNodeCoordinates(TFMOMesh*) { Abstract(); }
std::shared_ptr<TFMDMeshEntityComponentData> TProjectDBFacade_Abstract::DoCreateMeshEntityComponentData(
    TFMOMeshEntity*) {
  Abstract();
}
std::shared_ptr<TFMDMeshEntityResultData> TProjectDBFacade_Abstract::DoCreateMeshEntityResultData(
    TFMOMeshEntityResult*) {
  Abstract();
}
std::shared_ptr<TFMDMeshlessResultData> TProjectDBFacade_Abstract::DoCreateMeshlessResultData(TFMOMeshlessResult*) {
  Abstract();
}
std::shared_ptr<TFMDSUFGlobalParameterData> TProjectDBFacade_Abstract::DoCreateSUFParameterData(
    TFMOStagedUserFeatureGlobalParameter*) {
  Abstract();
}
std::shared_ptr<TFMDSUFPhaseParameterData> TProjectDBFacade_Abstract::DoCreateSUFParameterData(
    TFMOStagedUserFeaturePhaseParameter*) {
  Abstract();
}
std::shared_ptr<TFMDPhaseParameterData> TProjectDBFacade_Abstract::DoCreatePhaseParameterData(TFMOPhaseParameter*) {
  Abstract();
}
std::shared_ptr<TFMDMaterialParameterData> TProjectDBFacade_Abstract::DoCreateMaterialParameterData(
    TFMOMaterialParameter*) {
  Abstract();
}
std::shared_ptr<TFMDProjectPropertiesData> TProjectDBFacade_Abstract::DoCreateProjectPropertiesData(
    TFMOProjectProperties*) {
  Abstract();
}
// A working default: the description is the variable's name from the vocabulary, so overriding is
// needed only for a different text.
std::string TProjectDBFacade_Abstract::DoGetResultVariableDescription(TResultVariable AResultVariable) {
  return GetResultVariableName(AResultVariable);
}
TFMOPhase* TProjectDBFacade_Abstract::DoInsertPhase(TFMOProject*, std::int32_t, const std::string&, TFMOPhase*) {
  Abstract();
}
TFMOPhase* TProjectDBFacade_Abstract::DoInsertAuxiliaryPhase(TFMOPhase*, TPhaseType) { Abstract(); }
TFMOStep* TProjectDBFacade_Abstract::DoInsertStep(std::int32_t, TFMOPhase*) { Abstract(); }
TFMOMesh* TProjectDBFacade_Abstract::DoInsertMesh(TFMOProject*, std::uint64_t, std::uint64_t, std::span<const double>) {
  Abstract();
}
TFMOMeshComponentType* TProjectDBFacade_Abstract::DoInsertMeshComponentType(const std::string&, TMeshElementType,
                                                                            TIntegrationMethodType) {
  Abstract();
}
TFMOMaterial* TProjectDBFacade_Abstract::DoInsertMaterial(TFMOProject*, const std::string&, const TGUID&,
                                                          TFMOMaterial*) {
  Abstract();
}
TFMOMeshEntity* TProjectDBFacade_Abstract::DoInsertMeshEntity(TFMOMesh*, TFMOMeshComponentType*, const std::string&,
                                                              TCreator, TApplication, std::uint64_t,
                                                              std::span<const std::uint64_t>) {
  Abstract();
}
TFMOMeshEntityResult* TProjectDBFacade_Abstract::DoInsertMeshEntityResult(std::uint64_t, TCreator, TFMOMeshEntity*,
                                                                          TFMOStep*, TResultVariable, TDataLayout,
                                                                          TDataInterpretation,
                                                                          std::span<const std::uint8_t>) {
  Abstract();
}
TFMOMeshlessResult* TProjectDBFacade_Abstract::DoInsertMeshlessResult(std::uint64_t, TCreator, TFMOStep*,
                                                                      TResultVariable, TDataInterpretation,
                                                                      std::span<const std::uint8_t>) {
  Abstract();
}
TFMOStagedUserFeature* TProjectDBFacade_Abstract::DoInsertStagedUserFeature(const std::string&, const TGUID&,
                                                                            TFMOMeshEntity*, std::uint64_t) {
  Abstract();
}
TFMOStagedUserFeaturePhaseState* TProjectDBFacade_Abstract::DoInsertStagedUserFeaturePhaseState(TFMOPhase*,
                                                                                                TFMOStagedUserFeature*,
                                                                                                bool, const TGUID&) {
  Abstract();
}
TFMOStagedUserFeatureGlobalParameter* TProjectDBFacade_Abstract::DoInsertSUFGlobalParameter(
    TSUFParameterType, TCreator, TFMOStagedUserFeature*, TDataLayout, std::uint64_t, TDataInterpretation,
    std::span<const std::uint8_t>, TFMOStagedUserFeatureGlobalParameter*) {
  Abstract();
}
TFMOStagedUserFeaturePhaseParameter* TProjectDBFacade_Abstract::DoInsertSUFPhaseParameter(
    TSUFParameterType, TCreator, TFMOStagedUserFeaturePhaseState*, TDataLayout, std::uint64_t, TDataInterpretation,
    std::span<const std::uint8_t>, TFMOStagedUserFeaturePhaseParameter*) {
  Abstract();
}
void TProjectDBFacade_Abstract::DoInsertMeshEntityInterconnectivity(TFMOMeshEntity*, TFMOMeshEntity*,
                                                                    TInterconnectivityType) {
  Abstract();
}
TFMOProject* TProjectDBFacade_Abstract::DoInsertProject(const TGUID&) { Abstract(); }
void TProjectDBFacade_Abstract::DoBeginTransaction() { Abstract(); }
void TProjectDBFacade_Abstract::DoEndTransaction() { Abstract(); }
TFMOMeshEntity* TProjectDBFacade_Abstract::DoCreateCurvePoint(const std::string&, std::uint64_t, std::uint64_t,
                                                              TApplication, TFMOMeshEntity*, TCreator) {
  Abstract();
}
void TProjectDBFacade_Abstract::DoDeleteCurvePoint(TFMOMeshEntity*) { Abstract(); }
TOptional<TBlobValue> TProjectDBFacade_Abstract::DoCreateCustomDerivedResult(TResultVariable, TFMOMeshEntity*,
                                                                             TFMOStep*, TDataLayout, bool) {
  Abstract();
}
TOptional<TBlobValue> TProjectDBFacade_Abstract::DoComputeSingleCurveResult(TFMOMeshEntity*, TResultVariable, TFMOStep*,
                                                                            bool) {
  Abstract();
}
// This and the following defaults raise ENotImplemented with the end-point's name, so a facade
// that doesn't offer the operation fails with a message saying which one was asked for.
std::unique_ptr<TDataOwningStrategy> TProjectDBFacade_Abstract::DoExtractComponentFromBlob(const TDataOwningStrategy*,
                                                                                           std::uint64_t, std::uint64_t,
                                                                                           std::uint64_t) {
  NotImplemented("DoExtractComponentFromBlob");
}
std::unique_ptr<TDataOwningStrategy> TProjectDBFacade_Abstract::DoExtractSliceFromBlob(const TDataOwningStrategy*,
                                                                                       std::uint64_t, std::uint64_t,
                                                                                       std::uint64_t, std::uint64_t) {
  NotImplemented("DoExtractSliceFromBlob");
}
std::unique_ptr<TDataOwningStrategy> TProjectDBFacade_Abstract::DoComputeVectorLengthFromBlob(
    const TDataOwningStrategy*, std::uint64_t, std::uint64_t) {
  NotImplemented("DoComputeVectorLengthFromBlob");
}
std::unique_ptr<TDataOwningStrategy> TProjectDBFacade_Abstract::DoGetUniqueNodesOfMeshEntity(TFMOMeshEntity*) {
  NotImplemented("DoGetUniqueNodesOfMeshEntity");
}
TProjectDBFacade_Abstract::TVariables TProjectDBFacade_Abstract::DoGetAvailableVariablesOnMeshEntity(TDBId, TDBId) {
  NotImplemented("DoGetAvailableVariablesOnMeshEntity");
}
void TProjectDBFacade_Abstract::DoClearCachedResultByMeshEntity(TFMOMeshEntity*) {
  NotImplemented("DoClearCachedResultByMeshEntity");
}
// The last three defaults don't throw. Without an override no managed object validates, every
// phase counts as valid and a reload changes nothing, so a facade whose database can change
// underneath it has to override them.
bool TProjectDBFacade_Abstract::ValidateManagedObject(TDBFacadeManagedObject*) { return false; }
bool TProjectDBFacade_Abstract::DoIsPhaseValid(TFMOPhase*) { return true; }
void TProjectDBFacade_Abstract::DoReload(TFMOPhase*) {}

}  // namespace qvx
