// The one door to a project database for the rest of the program. The facade
// keeps the facade-managed objects in its object store (manager, container,
// cache and factory) and answers counts, lookups and enumerations from there
// without reaching the database; connecting, reading a project, reloading a
// phase, validating, making BLOB-backed data, inserting, deriving results and
// BLOB arithmetic go to protected virtual end-points (Do...), which
// TProjectDBFacade implements over the database library.
//
// Data objects: the BLOB-backed data the facade makes are handed out in shared
// pointers and belong to their holders. The facade keeps at most one live data
// object per facade-managed object (the registry) and answers a second request
// with it; a data object leaves the registry when its last holder lets it go.
// Data of mesh-less results are made anew for every request. A data object
// that outlives what it belongs to (the facade goes, a phase is read again, a
// curve point is deleted) is detached rather than freed: it keeps its values,
// belongs to no object any more and never calls back into the facade.
//
// Enumerations walk the store's own lists, not copies: inserting, reading or
// reloading while one is walked changes what it sees.
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Optional.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"
#include "platform/os/Guid.h"
#include "projectdb/FacadeManagedDataWithInitializer.h"
#include "projectdb/FacadeManagedObjectsFactory.h"
#include "projectdb/FacadeManagedObjectsManager.h"
#include "projectdb/FacadeTypes.h"
#include "projectdb/StepResultIndexer.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EProjectDBFacade, Exception);

class TProjectDBFacade_Abstract;

// What every enumerating operation returns: one enumerator, walked once,
// either with a range loop or turned into an array.
template <class T>
class TEnumeratorContainer {
public:
  class TEnumerator {
  public:
    virtual ~TEnumerator() = default;
    virtual bool MoveNext() = 0;
    virtual T* Current() const = 0;
  };

  explicit TEnumeratorContainer(std::unique_ptr<TEnumerator> AEnumerator) : FEnumerator(std::move(AEnumerator)) {}

  // Hands the enumerator over (the container holds none afterwards).
  std::unique_ptr<TEnumerator> GetEnumerator() { return std::move(FEnumerator); }

  // Every item, in enumeration order.
  std::vector<T*> ToArray() {
    std::vector<T*> items;
    for (T* item : *this) items.push_back(item);
    return items;
  }

  class iterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;

    iterator() = default;
    explicit iterator(TEnumerator* AEnumerator) : FEnumerator(AEnumerator) { ++*this; }
    T* operator*() const { return FEnumerator->Current(); }
    iterator& operator++() {
      if (FEnumerator && !FEnumerator->MoveNext()) FEnumerator = nullptr;
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return FEnumerator == nullptr; }

  private:
    TEnumerator* FEnumerator = nullptr;
  };

  // Walks the held enumerator (a container walked before yields nothing more).
  iterator begin() { return iterator(FEnumerator.get()); }
  std::default_sentinel_t end() const { return {}; }

private:
  std::unique_ptr<TEnumerator> FEnumerator;
};

class TProjectDBFacade_Abstract : public TObject {
public:
  template <class T>
  using TContainer = TEnumeratorContainer<T>;
  using TVariables = std::vector<TProjectDB::TResultVariable>;

  TProjectDBFacade_Abstract();
  // Detaches the live data objects, then frees the factory and the manager
  // (with every facade-managed object).
  ~TProjectDBFacade_Abstract() override;
  TProjectDBFacade_Abstract(const TProjectDBFacade_Abstract&) = delete;
  TProjectDBFacade_Abstract& operator=(const TProjectDBFacade_Abstract&) = delete;
  std::string ClassName() const override { return "TProjectDBFacade_Abstract"; }

  // --- connection ---
  // EProjectDBFacade "Connect failed, database is already connected." when
  // connected; a failed open answers dbsNotConnected without an exception.
  TDBFacade::TDBConnectionState Connect(const std::string& ADatabaseFileName, bool AReadOnly);
  // EProjectDBFacade "Disconnect failed, database is not connected yet." when
  // not connected. The object store stays.
  void Disconnect();
  TDBFacade::TDBConnectionState GetDatabaseConnectionState() const { return FConnectionState; }
  // Whether the connection was opened read-only (false when not connected).
  bool IsReadOnly() const { return FConnectionState == TDBFacade::dbsConnected && FReadOnly; }
  void BeginTransaction() { DoBeginTransaction(); }
  void EndTransaction() { DoEndTransaction(); }
  // A read transaction of a connected database (nothing otherwise): the reads
  // until the matching end see one state of the file, locked once for all of
  // them. TProjectDBReadTransaction pairs them.
  void BeginReadTransaction() { DoBeginReadTransaction(); }
  void EndReadTransaction() { DoEndReadTransaction(); }

  // --- projects ---
  // The project of the store; read when the store has none (EProjectDBFacade
  // "GetProject failed, database is not connected." when not connected).
  TFMOProject* GetProject();
  TFMOProject* GetProjectByGUID(const TGUID& AIdentification);
  // As GetProject, reading only meshes and phases when the store has no project.
  TFMOProject* GetProjectForStatusCheck();
  TContainer<TFMOProject> EnumerateProjects();
  TContainer<TFMOProjectProperties> EnumerateProjectProperties(TFMOProject* AProject);
  TFMOProject* InsertProject(const TGUID& AIdentification) { return DoInsertProject(AIdentification); }

  // --- materials ---
  TContainer<TFMOMaterial> EnumerateMaterials(TFMOProject* AProject);
  TFMOMaterial* GetMaterialByGUID(const TGUID& AGUID) const;
  TContainer<TFMOMaterialParameter> EnumerateMaterialParameters(TFMOMaterial* AMaterial);
  TFMOMaterial* InsertMaterial(TFMOProject* AProject, const std::string& AName, const TGUID& AGUID,
                               TFMOMaterial* AParentMaterial = nullptr) {
    return DoInsertMaterial(AProject, AName, AGUID, AParentMaterial);
  }

  // --- phases and steps ---
  std::int32_t PhaseCount(TFMOProject* AProject);
  TContainer<TFMOPhase> EnumeratePhasesOfProject(TFMOProject* AProject);
  std::int32_t SubPhaseCount(TFMOPhase* APhase);
  TContainer<TFMOPhase> EnumerateSubPhasesOfPhase(TFMOPhase* APhase);
  // The first phase of the project with that number; for phtPreview its preview
  // phase (else its initial-condition phase), for phtInitialCondition the
  // other way round, else (or without either) the phase itself. Null when no
  // phase has the number.
  TFMOPhase* GetPhase(std::int32_t APhaseNr, TProjectDB::TPhaseType APhaseType);
  TContainer<TFMOPhaseParameter> EnumeratePhaseParameters(TFMOPhase* APhase);
  bool IsPhaseValid(TFMOPhase* APhase) { return DoIsPhaseValid(APhase); }
  // Reads the phase's dependents again from the database.
  void Reload(TFMOPhase* MAPhase) { DoReload(MAPhase); }
  TFMOPhase* InsertPhase(TFMOProject* AProject, std::int32_t APhaseNumber, const std::string& APhaseName,
                         TFMOPhase* AParentPhase = nullptr) {
    return DoInsertPhase(AProject, APhaseNumber, APhaseName, AParentPhase);
  }
  // Null (nothing inserted) unless AMainPhase is a main phase.
  TFMOPhase* InsertAuxiliaryPhase(TFMOPhase* AMainPhase, TProjectDB::TPhaseType APhaseType);
  std::int32_t StepCount(TFMOPhase* APhase);
  TContainer<TFMOStep> EnumerateStepsOfPhase(TFMOPhase* APhase);
  // The step of the project with that project-wide number; null when none.
  TFMOStep* GetStep(TFMOProject* AProject, std::int32_t AStepNumber);
  TFMOStep* InsertStep(std::int32_t AStepNumber, TFMOPhase* APhase) { return DoInsertStep(AStepNumber, APhase); }

  // --- meshes and mesh entities ---
  std::int32_t MeshCount(TFMOProject* AProject);
  TContainer<TFMOMesh> EnumerateMeshesOfProject(TFMOProject* AProject);
  std::int32_t MeshEntityCount(TFMOMesh* AMesh);
  TContainer<TFMOMeshEntity> EnumerateMeshEntitiesOfMesh(TFMOMesh* AMesh);
  TContainer<TFMOMeshEntity> EnumerateConnectedMeshEntitiesOfSource(TFMOMeshEntity* AMeshEntity,
                                                                    TProjectDB::TInterconnectivityType AConnectionType);
  TContainer<TFMOMeshEntity> EnumerateConnectedMeshEntitiesOfTarget(TFMOMeshEntity* AMeshEntity,
                                                                    TProjectDB::TInterconnectivityType AConnectionType);
  // True when one of the entity's staged user features is enabled in the phase.
  bool IsMeshEntityEnabled(TFMOMeshEntity* AMeshEntity, TFMOPhase* APhase);
  TFMOMesh* InsertMesh(TFMOProject* AProject, std::uint64_t ADimension, std::uint64_t ANodeCount,
                       std::span<const double> ANodeCoordinates) {
    return DoInsertMesh(AProject, ADimension, ANodeCount, ANodeCoordinates);
  }
  TFMOMeshComponentType* InsertMeshComponentType(const std::string& ADescription,
                                                 TProjectDB::TMeshElementType AMeshElementType,
                                                 TProjectDB::TIntegrationMethodType AIntegrationMethodType) {
    return DoInsertMeshComponentType(ADescription, AMeshElementType, AIntegrationMethodType);
  }
  TFMOMeshEntity* InsertMeshEntity(TFMOMesh* AMesh, TFMOMeshComponentType* AMeshComponentType,
                                   const std::string& AMeshEntityName, TProjectDB::TCreator ACreator,
                                   TProjectDB::TApplication AApplication, std::uint64_t AComponentCount,
                                   std::span<const std::uint64_t> AEntityData) {
    return DoInsertMeshEntity(AMesh, AMeshComponentType, AMeshEntityName, ACreator, AApplication, AComponentCount,
                              AEntityData);
  }
  void InsertMeshEntityInterconnectivity(TFMOMeshEntity* ASourceMeshEntity, TFMOMeshEntity* ATargetMeshEntity,
                                         TProjectDB::TInterconnectivityType AInterconnectivityType) {
    DoInsertMeshEntityInterconnectivity(ASourceMeshEntity, ATargetMeshEntity, AInterconnectivityType);
  }
  // A new single-point entity on the parent entity.
  TFMOMeshEntity* CreateCurvePoint(const std::string& AName, std::uint64_t ALocalNodeNumber,
                                   std::uint64_t ALocalElementNumber, TProjectDB::TApplication AApplicationType,
                                   TFMOMeshEntity* AParentMeshEntity, TProjectDB::TCreator ACreator) {
    return DoCreateCurvePoint(AName, ALocalNodeNumber, ALocalElementNumber, AApplicationType, AParentMeshEntity,
                              ACreator);
  }
  // Detaches the data of the curve point (and of its results), then deletes it.
  void DeleteCurvePoint(TFMOMeshEntity* ACurvePointEntity);

  // --- staged user features ---
  std::int32_t StagedUserFeatureCount(TFMOMeshEntity* AMeshEntity);
  TContainer<TFMOStagedUserFeature> EnumerateStagedUserFeatures(TFMOMeshEntity* AMeshEntity);
  TContainer<TFMOStagedUserFeature> EnumerateStagedUserFeatures(TFMOMesh* AMesh);
  TContainer<TFMOStagedUserFeature> EnumerateStagedUserFeatures(const TGUID& AGUID);
  TContainer<TFMOStagedUserFeatureGlobalParameter> EnumerateSUFGlobalParameters(
      TFMOStagedUserFeature* AStagedUserFeature);
  TContainer<TFMOStagedUserFeaturePhaseParameter> EnumerateSUFPhaseParameters(
      TFMOStagedUserFeaturePhaseState* ASufPhaseState);
  TFMOStagedUserFeaturePhaseState* PhaseStateForStagedUserFeature(TFMOStagedUserFeature* AStagedUserFeature,
                                                                  TFMOPhase* APhase) const;
  TContainer<TFMOStagedUserFeaturePhaseState> EnumerateStagedUserFeaturePhaseStatesInPhase(TFMOPhase* APhase);
  TContainer<TFMOStagedUserFeaturePhaseState> EnumerateStagedUserFeaturePhaseStatesForStagedUserFeature(
      TFMOStagedUserFeature* AStagedUserFeature);
  // The enabled flag of the feature's state in the phase; false without one.
  bool IsStagedUserFeatureEnabled(TFMOStagedUserFeature* AStagedUserFeature, TFMOPhase* APhase) const;
  TFMOStagedUserFeature* InsertStagedUserFeature(const std::string& AName, const TGUID& AIdentification,
                                                 TFMOMeshEntity* AMeshEntity, std::uint64_t AStructureTypeId) {
    return DoInsertStagedUserFeature(AName, AIdentification, AMeshEntity, AStructureTypeId);
  }
  TFMOStagedUserFeaturePhaseState* InsertStagedUserFeaturePhaseState(TFMOPhase* APhase,
                                                                     TFMOStagedUserFeature* AStagedUserFeature,
                                                                     bool AIsEnabled, const TGUID& AMaterialGUID) {
    return DoInsertStagedUserFeaturePhaseState(APhase, AStagedUserFeature, AIsEnabled, AMaterialGUID);
  }
  TFMOStagedUserFeatureGlobalParameter* InsertSUFGlobalParameter(
      TProjectDB::TSUFParameterType AParameterType, TProjectDB::TCreator ACreator,
      TFMOStagedUserFeature* AStagedUserFeature, TProjectDB::TDataLayout ADataLayout, std::uint64_t AComponentSize,
      TProjectDB::TDataInterpretation ADataInterpretation, std::span<const std::uint8_t> AData,
      TFMOStagedUserFeatureGlobalParameter* AParentParameterData = nullptr) {
    return DoInsertSUFGlobalParameter(AParameterType, ACreator, AStagedUserFeature, ADataLayout, AComponentSize,
                                      ADataInterpretation, AData, AParentParameterData);
  }
  TFMOStagedUserFeaturePhaseParameter* InsertSUFPhaseParameter(
      TProjectDB::TSUFParameterType AParameterType, TProjectDB::TCreator ACreator,
      TFMOStagedUserFeaturePhaseState* ASUFPhaseState, TProjectDB::TDataLayout ADataLayout,
      std::uint64_t AComponentSize, TProjectDB::TDataInterpretation ADataInterpretation,
      std::span<const std::uint8_t> AData, TFMOStagedUserFeaturePhaseParameter* AParentParameterData = nullptr) {
    return DoInsertSUFPhaseParameter(AParameterType, ACreator, ASUFPhaseState, ADataLayout, AComponentSize,
                                     ADataInterpretation, AData, AParentParameterData);
  }

  // --- results ---
  std::int32_t MeshlessResultCount(TFMOStep* AStep);
  TContainer<TFMOMeshlessResult> EnumerateMeshlessResults(TFMOStep* AStep);
  bool HasResult(TFMOStep* AStep);
  TFMOMeshlessResult* GetMeshlessResultOfStepWithVariableId(TFMOStep* AStep,
                                                            TProjectDB::TResultVariable AVariableId) const;
  std::int32_t MeshEntityResultsOfMeshEntityInStepCount(TFMOStep* AStep, TFMOMeshEntity* AMeshEntity);
  TContainer<TFMOMeshEntityResult> EnumerateMeshEntityResultsOfMeshEntityInStep(TFMOStep* AStep,
                                                                                TFMOMeshEntity* AMeshEntity);
  TContainer<TFMOMeshEntityResult> EnumerateMeshEntityResultsOfStepWithResultIndexer(
      TFMOStep* AStep, const TStepResultIndexer& AIndexer);
  TContainer<TFMOMeshEntityResult> EnumerateMeshEntityResultOfStepWithVariable(TFMOStep* AStep,
                                                                               TFMOMeshEntity* AMeshEntity,
                                                                               TProjectDB::TResultVariable AVariable);
  std::string GetResultVariableDescription(TProjectDB::TResultVariable AResultVariable) {
    return DoGetResultVariableDescription(AResultVariable);
  }
  // Takes database identifiers, not objects.
  TVariables GetAvailableVariablesOnMeshEntity(TDBId AMeshEntityID, TDBId AStepID) {
    return DoGetAvailableVariablesOnMeshEntity(AMeshEntityID, AStepID);
  }
  TFMOMeshEntityResult* InsertMeshEntityResult(std::uint64_t AComponentSize, TProjectDB::TCreator ACreator,
                                               TFMOMeshEntity* AMeshEntity, TFMOStep* AStep,
                                               TProjectDB::TResultVariable AResultVariable,
                                               TProjectDB::TDataLayout ADataLayout,
                                               TProjectDB::TDataInterpretation ADataInterpretation,
                                               std::span<const std::uint8_t> AData) {
    return DoInsertMeshEntityResult(AComponentSize, ACreator, AMeshEntity, AStep, AResultVariable, ADataLayout,
                                    ADataInterpretation, AData);
  }
  TFMOMeshlessResult* InsertMeshlessResult(std::uint64_t AComponentSize, TProjectDB::TCreator ACreator, TFMOStep* AStep,
                                           TProjectDB::TResultVariable AResultVariable,
                                           TProjectDB::TDataInterpretation ADataInterpretation,
                                           std::span<const std::uint8_t> AData) {
    return DoInsertMeshlessResult(AComponentSize, ACreator, AStep, AResultVariable, ADataInterpretation, AData);
  }
  void ClearCachedResultByMeshEntity(TFMOMeshEntity* AMeshEntity) { DoClearCachedResultByMeshEntity(AMeshEntity); }

  // --- BLOB-backed data ---
  // EProjectDBFacade "Node coordinates for specified mesh are already alive"
  // while the mesh's coordinates are held.
  std::shared_ptr<TFMDNodeCoordinates> CreateNodeCoordinates(TFMOMesh* AMesh);
  // EProjectDBFacade "Mesh component data for specified mesh entity are already
  // alive" while the entity's data are held.
  std::shared_ptr<TFMDMeshEntityComponentData> CreateMeshEntityComponentData(TFMOMeshEntity* AMeshEntity);
  // The data held, or new ones.
  std::shared_ptr<TFMDMeshEntityComponentData> GetMeshEntityComponentData(TFMOMeshEntity* AMeshEntity);
  // The data held, or new ones (the library's derived computation).
  std::shared_ptr<TFMDMeshEntityResultData> CreateMeshEntityResultData(TFMOMeshEntityResult* AMeshEntityResult);
  // New data for every request.
  std::shared_ptr<TFMDMeshlessResultData> CreateMeshlessResultData(TFMOMeshlessResult* AMeshlessResult);
  std::shared_ptr<TFMDSUFGlobalParameterData> CreateSUFParameterData(TFMOStagedUserFeatureGlobalParameter* AParameter);
  std::shared_ptr<TFMDSUFPhaseParameterData> CreateSUFParameterData(TFMOStagedUserFeaturePhaseParameter* AParameter);
  std::shared_ptr<TFMDPhaseParameterData> CreatePhaseParameterData(TFMOPhaseParameter* AParameter);
  std::shared_ptr<TFMDProjectPropertiesData> CreateProjectPropertiesData(TFMOProjectProperties* AParameter);
  std::shared_ptr<TFMDMaterialParameterData> CreateMaterialParameterData(TFMOMaterialParameter* AParameter);
  // Whether a data object of the facade-managed object is held.
  bool HasLiveData(const TDBFacadeManagedObject* AOwner) const {
    const auto it = FFacadeManagedBLOBs.find(AOwner);
    return it != FFacadeManagedBLOBs.end() && !it->second.Data.expired();
  }

  // --- derived results and BLOB operations ---
  // Empty when the library cannot make the result.
  TOptional<TBlobValue> CreateCustomDerivedResult(TProjectDB::TResultVariable AResultVariable,
                                                  TFMOMeshEntity* AMeshEntity, TFMOStep* AStep,
                                                  TProjectDB::TDataLayout ADataLayout, bool AFreeApiBlobOnDestruction) {
    return DoCreateCustomDerivedResult(AResultVariable, AMeshEntity, AStep, ADataLayout, AFreeApiBlobOnDestruction);
  }
  // The value of the variable at a curve point and step; empty when the point has none. Raises ESQLiteApi (the
  // library's text names the file, the table and the row) when the database finds the value damaged.
  TOptional<TBlobValue> ComputeSingleCurveResult(TFMOMeshEntity* ACurvePointMeshEntity,
                                                 TProjectDB::TResultVariable AResultVariable, TFMOStep* AStep,
                                                 bool AStoreInDatabase) {
    return DoComputeSingleCurveResult(ACurvePointMeshEntity, AResultVariable, AStep, AStoreInDatabase);
  }
  // New blocks (the caller's); the input stays the caller's.
  std::unique_ptr<TDataOwningStrategy> ExtractComponentFromBlob(const TDataOwningStrategy* ABlob,
                                                                std::uint64_t ADataInterpretationId,
                                                                std::uint64_t AComponentCount,
                                                                std::uint64_t AComponentIndex) {
    return DoExtractComponentFromBlob(ABlob, ADataInterpretationId, AComponentCount, AComponentIndex);
  }
  std::unique_ptr<TDataOwningStrategy> ExtractSliceFromBlob(const TDataOwningStrategy* ABlob,
                                                            std::uint64_t ADataInterpretationId,
                                                            std::uint64_t AComponentCount, std::uint64_t AOffset,
                                                            std::uint64_t ALength) {
    return DoExtractSliceFromBlob(ABlob, ADataInterpretationId, AComponentCount, AOffset, ALength);
  }
  std::unique_ptr<TDataOwningStrategy> ComputeVectorLengthFromBlob(const TDataOwningStrategy* ABlob,
                                                                   std::uint64_t ADataInterpretationId,
                                                                   std::uint64_t AComponentCount) {
    return DoComputeVectorLengthFromBlob(ABlob, ADataInterpretationId, AComponentCount);
  }
  // The distinct node numbers of an entity of whole elements, ascending, as
  // 64-bit values (the caller's block): the nodes a result stored per unique
  // node holds its tuples for, in their order.
  std::unique_ptr<TDataOwningStrategy> GetUniqueNodesOfMeshEntity(TFMOMeshEntity* AMeshEntity) {
    return DoGetUniqueNodesOfMeshEntity(AMeshEntity);
  }

protected:
  // The end-points. Those without a default here raise EAbstractError "Abstract Error".
  virtual TDBFacade::TDBConnectionState DoConnect(const std::string& ADatabaseFileName, bool AReadOnly);
  virtual void DoDisconnect();
  virtual void DoReadAllProjects();
  virtual TFMOProject* DoReadProject();
  virtual TFMOProject* DoReadProjectByGUID(const TGUID& AIdentification);
  virtual TFMOProject* DoReadProjectForStatusCheck() { return nullptr; }
  virtual std::shared_ptr<TFMDNodeCoordinates> DoCreateNodeCoordinates(TFMOMesh* AMesh);
  virtual std::shared_ptr<TFMDMeshEntityComponentData> DoCreateMeshEntityComponentData(TFMOMeshEntity* AMeshEntity);
  virtual std::shared_ptr<TFMDMeshEntityResultData> DoCreateMeshEntityResultData(
      TFMOMeshEntityResult* AMeshEntityResult);
  virtual std::shared_ptr<TFMDMeshlessResultData> DoCreateMeshlessResultData(TFMOMeshlessResult* AMeshlessResult);
  virtual std::shared_ptr<TFMDSUFGlobalParameterData> DoCreateSUFParameterData(
      TFMOStagedUserFeatureGlobalParameter* AParameter);
  virtual std::shared_ptr<TFMDSUFPhaseParameterData> DoCreateSUFParameterData(
      TFMOStagedUserFeaturePhaseParameter* AParameter);
  virtual std::shared_ptr<TFMDPhaseParameterData> DoCreatePhaseParameterData(TFMOPhaseParameter* AParameter);
  virtual std::shared_ptr<TFMDMaterialParameterData> DoCreateMaterialParameterData(TFMOMaterialParameter* AParameter);
  virtual std::shared_ptr<TFMDProjectPropertiesData> DoCreateProjectPropertiesData(TFMOProjectProperties* AParameter);
  // The variable's display text.
  virtual std::string DoGetResultVariableDescription(TProjectDB::TResultVariable AResultVariable);
  virtual TFMOPhase* DoInsertPhase(TFMOProject* AProject, std::int32_t APhaseNumber, const std::string& APhaseName,
                                   TFMOPhase* AParentPhase);
  virtual TFMOPhase* DoInsertAuxiliaryPhase(TFMOPhase* AMainPhase, TProjectDB::TPhaseType APhaseType);
  virtual TFMOStep* DoInsertStep(std::int32_t AStepNumber, TFMOPhase* APhase);
  virtual TFMOMesh* DoInsertMesh(TFMOProject* AProject, std::uint64_t ADimension, std::uint64_t ANodeCount,
                                 std::span<const double> ANodeCoordinates);
  virtual TFMOMeshComponentType* DoInsertMeshComponentType(const std::string& ADescription,
                                                           TProjectDB::TMeshElementType AMeshElementType,
                                                           TProjectDB::TIntegrationMethodType AIntegrationMethodType);
  virtual TFMOMaterial* DoInsertMaterial(TFMOProject* AProject, const std::string& AName, const TGUID& AGUID,
                                         TFMOMaterial* AParentMaterial);
  virtual TFMOMeshEntity* DoInsertMeshEntity(TFMOMesh* AMesh, TFMOMeshComponentType* AMeshComponentType,
                                             const std::string& AMeshEntityName, TProjectDB::TCreator ACreator,
                                             TProjectDB::TApplication AApplication, std::uint64_t AComponentCount,
                                             std::span<const std::uint64_t> AEntityData);
  virtual TFMOMeshEntityResult* DoInsertMeshEntityResult(std::uint64_t AComponentSize, TProjectDB::TCreator ACreator,
                                                         TFMOMeshEntity* AMeshEntity, TFMOStep* AStep,
                                                         TProjectDB::TResultVariable AResultVariable,
                                                         TProjectDB::TDataLayout ADataLayout,
                                                         TProjectDB::TDataInterpretation ADataInterpretation,
                                                         std::span<const std::uint8_t> AData);
  virtual TFMOMeshlessResult* DoInsertMeshlessResult(std::uint64_t AComponentSize, TProjectDB::TCreator ACreator,
                                                     TFMOStep* AStep, TProjectDB::TResultVariable AResultVariable,
                                                     TProjectDB::TDataInterpretation ADataInterpretation,
                                                     std::span<const std::uint8_t> AData);
  virtual TFMOStagedUserFeature* DoInsertStagedUserFeature(const std::string& AName, const TGUID& AIdentification,
                                                           TFMOMeshEntity* AMeshEntity, std::uint64_t AStructureTypeId);
  virtual TFMOStagedUserFeaturePhaseState* DoInsertStagedUserFeaturePhaseState(
      TFMOPhase* APhase, TFMOStagedUserFeature* AStagedUserFeature, bool AIsEnabled, const TGUID& AMaterialGUID);
  virtual TFMOStagedUserFeatureGlobalParameter* DoInsertSUFGlobalParameter(
      TProjectDB::TSUFParameterType AParameterType, TProjectDB::TCreator ACreator,
      TFMOStagedUserFeature* AStagedUserFeature, TProjectDB::TDataLayout ADataLayout, std::uint64_t AComponentSize,
      TProjectDB::TDataInterpretation ADataInterpretation, std::span<const std::uint8_t> AData,
      TFMOStagedUserFeatureGlobalParameter* AParentParameterData);
  virtual TFMOStagedUserFeaturePhaseParameter* DoInsertSUFPhaseParameter(
      TProjectDB::TSUFParameterType AParameterType, TProjectDB::TCreator ACreator,
      TFMOStagedUserFeaturePhaseState* ASUFPhaseState, TProjectDB::TDataLayout ADataLayout,
      std::uint64_t AComponentSize, TProjectDB::TDataInterpretation ADataInterpretation,
      std::span<const std::uint8_t> AData, TFMOStagedUserFeaturePhaseParameter* AParentParameterData);
  virtual void DoInsertMeshEntityInterconnectivity(TFMOMeshEntity* ASourceMeshEntity, TFMOMeshEntity* ATargetMeshEntity,
                                                   TProjectDB::TInterconnectivityType AInterconnectivityType);
  virtual TFMOProject* DoInsertProject(const TGUID& AIdentification);
  virtual void DoBeginTransaction();
  virtual void DoEndTransaction();
  // Nothing in the base.
  virtual void DoBeginReadTransaction() {}
  virtual void DoEndReadTransaction() {}
  virtual TFMOMeshEntity* DoCreateCurvePoint(const std::string& AName, std::uint64_t ALocalNodeNumber,
                                             std::uint64_t ALocalElementNumber,
                                             TProjectDB::TApplication AApplicationType,
                                             TFMOMeshEntity* AParentMeshEntity, TProjectDB::TCreator ACreator);
  virtual void DoDeleteCurvePoint(TFMOMeshEntity* ACurvePointEntity);
  virtual TOptional<TBlobValue> DoCreateCustomDerivedResult(TProjectDB::TResultVariable AResultVariable,
                                                            TFMOMeshEntity* AMeshEntity, TFMOStep* AStep,
                                                            TProjectDB::TDataLayout ADataLayout,
                                                            bool AFreeApiBlobOnDestruction);
  virtual TOptional<TBlobValue> DoComputeSingleCurveResult(TFMOMeshEntity* ACurvePointMeshEntity,
                                                           TProjectDB::TResultVariable AResultVariable, TFMOStep* AStep,
                                                           bool AStoreInDatabase);
  // ENotImplemented "API client-side end-point: <name>" unless overridden (the six below).
  virtual std::unique_ptr<TDataOwningStrategy> DoExtractComponentFromBlob(const TDataOwningStrategy* ABlob,
                                                                          std::uint64_t ADataInterpretationId,
                                                                          std::uint64_t AComponentCount,
                                                                          std::uint64_t AComponentIndex);
  virtual std::unique_ptr<TDataOwningStrategy> DoExtractSliceFromBlob(const TDataOwningStrategy* ABlob,
                                                                      std::uint64_t ADataInterpretationId,
                                                                      std::uint64_t AComponentCount,
                                                                      std::uint64_t AOffset, std::uint64_t ALength);
  virtual std::unique_ptr<TDataOwningStrategy> DoComputeVectorLengthFromBlob(const TDataOwningStrategy* ABlob,
                                                                             std::uint64_t ADataInterpretationId,
                                                                             std::uint64_t AComponentCount);
  virtual std::unique_ptr<TDataOwningStrategy> DoGetUniqueNodesOfMeshEntity(TFMOMeshEntity* AMeshEntity);
  virtual TVariables DoGetAvailableVariablesOnMeshEntity(TDBId AMeshEntityID, TDBId AStepID);
  virtual void DoClearCachedResultByMeshEntity(TFMOMeshEntity* AMeshEntity);
  // Whether the object still exists in the database; false here.
  virtual bool ValidateManagedObject(TDBFacadeManagedObject* AObject);
  // True here.
  virtual bool DoIsPhaseValid(TFMOPhase* APhase);
  // Nothing here.
  virtual void DoReload(TFMOPhase* APhase);

  // --- for the end-points ---
  TFacadeManagedObjectsManager_WriteAccess& Manager() { return *FFacadeManagedObjectsManager; }
  TFacadeManagedObjectsFactory& Factory() { return *FFacadeManagedObjectsFactory; }
  TFacadeManagedObjectsCache& Cache() { return FFacadeManagedObjectsManager->FacadeManagedObjectsCache(); }

  // A data object of class TData (a ...WithInitializer class) for the owner,
  // whose destroy notification reaches this facade only while it lives.
  // ARegistered false: data the registry does not keep (mesh-less results);
  // the facade still detaches it when its owner goes.
  template <class TData>
  std::shared_ptr<TData> NewData(TDBFacadeManagedObject* AOwner, std::unique_ptr<TDataOwningStrategy> AStrategy,
                                 bool ARegistered = true);
  // Removes the owner's registry entry (nothing when there is none).
  void UnregisterManagedData(TDBFacadeManagedObject* AOwner);
  // Detaches and forgets the data objects (registered or not) of the owners.
  void DetachManagedData(const std::vector<const TDBFacadeManagedObject*>& AOwners);
  // Records a connection between two mesh entities in the cache.
  void AddMeshEntityConnection(TFMOMeshEntity* ASourceMeshEntity, TFMOMeshEntity* ATargetMeshEntity,
                               TProjectDB::TInterconnectivityType AConnectionType);

private:
  struct TRegisteredData {
    std::weak_ptr<TDBFacadeManagedData> Data;
    TFMDAttachment* Attachment = nullptr;
  };
  struct TUnregisteredData {
    const TDBFacadeManagedObject* Owner = nullptr;
    TFMDAttachment* Attachment = nullptr;
  };

  template <class TData, class TEndPoint>
  std::shared_ptr<TData> RegisteredOrNew(TDBFacadeManagedObject* AOwner, const char* AWrongClass,
                                         TEndPoint&& AEndPoint);
  void Register(TDBFacadeManagedObject* AOwner, const std::shared_ptr<TDBFacadeManagedData>& AData,
                TFMDAttachment* AAttachment);
  void ForgetUnregisteredData(const TDBFacadeManagedData* AData);
  TFMOProject* StoredProject();

  std::unique_ptr<TFacadeManagedObjectsManager_WriteAccess> FFacadeManagedObjectsManager;
  std::unique_ptr<TFacadeManagedObjectsFactory> FFacadeManagedObjectsFactory;
  std::unordered_map<const TDBFacadeManagedObject*, TRegisteredData> FFacadeManagedBLOBs;
  std::unordered_map<const TDBFacadeManagedData*, TUnregisteredData> FUnregisteredData;
  TDBFacade::TDBConnectionState FConnectionState = TDBFacade::dbsNotConnected;
  bool FReadOnly = false;
  // The liveness token: the destroy notifications of the data objects hold it
  // weakly and reach the facade only while it lives.
  std::shared_ptr<TProjectDBFacade_Abstract*> FLiveness;
};

// A read transaction of the facade for the life of the object (see
// BeginReadTransaction); a failure to end it is not raised.
class TProjectDBReadTransaction {
public:
  explicit TProjectDBReadTransaction(TProjectDBFacade_Abstract& AFacade) : FFacade(AFacade) {
    FFacade.BeginReadTransaction();
  }
  ~TProjectDBReadTransaction() {
    try {
      FFacade.EndReadTransaction();
    } catch (...) {}
  }
  TProjectDBReadTransaction(const TProjectDBReadTransaction&) = delete;
  TProjectDBReadTransaction& operator=(const TProjectDBReadTransaction&) = delete;

private:
  TProjectDBFacade_Abstract& FFacade;
};

template <class TData>
std::shared_ptr<TData> TProjectDBFacade_Abstract::NewData(TDBFacadeManagedObject* AOwner,
                                                          std::unique_ptr<TDataOwningStrategy> AStrategy,
                                                          bool ARegistered) {
  std::weak_ptr<TProjectDBFacade_Abstract*> liveness = FLiveness;
  if (ARegistered) {
    return std::make_shared<TData>(AOwner, std::move(AStrategy), [liveness](TDBFacadeManagedObject* AOwnerGone) {
      if (const auto facade = liveness.lock()) (*facade)->UnregisterManagedData(AOwnerGone);
    });
  }
  auto self = std::make_shared<const TDBFacadeManagedData*>(nullptr);
  auto data = std::make_shared<TData>(AOwner, std::move(AStrategy), [liveness, self](TDBFacadeManagedObject*) {
    if (const auto facade = liveness.lock()) (*facade)->ForgetUnregisteredData(*self);
  });
  *self = data.get();
  FUnregisteredData[data.get()] = {AOwner, data.get()};
  return data;
}

}  // namespace qvx
