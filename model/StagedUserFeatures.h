// Staged user features: the per-phase face of a model user feature. In staged
// construction every user feature of a model object gets a companion staged
// feature whose properties take one value per calculation phase. The companion
// refers to its source feature by reference, mirrors every property of the
// source that supports stages, and adds "Active" (is the feature switched on in
// the phase) and, for classes that need it, "CutObject".
//
// Values are kept per phase as whole value sets: a phase has its own explicit
// set (a read state in the per-phase list) or takes the set of its nearest
// ancestor; a phaseless set serves when no phase is given and as the ancestor of
// root phases. A phase with own stage settings gets an explicit set on its first
// lookup; a phase without (a safety phase, say) is refreshed from its source on
// every lookup. Equal sets are one shared object (the content-keyed cache of the
// global state), and every change goes through a modifier transaction.
//
// The feature's own property list shows one wrapper per staged declaration: a
// wrapper has no value of its own and forwards to the value sets.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Observers.h"
#include "runtime/Enum.h"
#include "model/QvxUserFeatureReferences.h"
#include "model/SIPsStates.h"
#include "model/StagedIPDeclarations.h"
#include "objects/QvxIPObjects.h"

namespace qvx {

class TQvxBasePhase;
class TStagedUserFeature;
class TSUFRegenerator;

// Asked by the tabulate command's parameter matching: the values of an object
// that offers it are listed per phase.
class IStagedTabulateObject {
public:
  virtual ~IStagedTabulateObject() = default;
};

#define QVX_STAGE_REGENERATION_OPTION(X) \
  X(sroResetTargetPhase)                 \
  X(sroCopyToChildPhases) X(sroExcludeActiveProp) X(sroFillNilObjectProps) X(sroAlwaysMarkPhasesModified)
QVX_ENUM(TStageRegenerationOption, std::uint8_t, QVX_STAGE_REGENERATION_OPTION)
#undef QVX_STAGE_REGENERATION_OPTION
using enum TStageRegenerationOption;
using TStageRegenerationOptions = EnumSet<TStageRegenerationOption>;

// The caches shared by the staged features of one object manager (or of the
// process): staged declarations per class and the content-keyed value sets.
class TStagedUserFeaturesGlobalState : public TObject {
public:
  TStagedUserFeaturesGlobalState();
  ~TStagedUserFeaturesGlobalState() override;
  TStagedUserFeaturesGlobalState(const TStagedUserFeaturesGlobalState&) = delete;
  TStagedUserFeaturesGlobalState& operator=(const TStagedUserFeaturesGlobalState&) = delete;
  std::string ClassName() const override { return "TStagedUserFeaturesGlobalState"; }

  TStagedIPDeclarationListCache* StagedIPDeclarations() const { return FStagedIPDeclarations.get(); }
  TStateObjectFactory* StagedStates() const { return FStagedStates.get(); }
  // Removes every cached value set that is not among the live ones.
  void RemoveOrphanedSUFStates(const std::vector<TSIPsState*>& AAllLiveStates);

private:
  std::unique_ptr<TStagedIPDeclarationListCache> FStagedIPDeclarations;
  std::unique_ptr<TStateObjectFactory> FStagedStates;
};

// The global state of features without object manager, or whose manager has none.
TStagedUserFeaturesGlobalState* DefaultStagedUserFeaturesGlobalState();

// The property a staged feature shows for one staged declaration: no value of
// its own; it reads the phaseless set and writes through a modifier.
class TIPStagedWrapper : public TIPStaged {
  QVX_METACLASS(TIPStagedWrapper, TIPStaged)

public:
  TStagedUserFeature* StagedOwner() const;
  // The property of the wrapper's name in the phase's set (none phase: the phaseless set).
  TQvxIntrinsicProperty* GetPropForPhase_Read(TQvxBasePhase* APhase) const;
  // The same when the phase is none or has an explicit set; otherwise none.
  TQvxIntrinsicProperty* GetPropForPhaseIfInitialized_Read(TQvxBasePhase* APhase) const;
  TQvxIntrinsicProperty* GetPropForPhaseWithoutForcedInitialization_Read(TQvxBasePhase* APhase) const;
  // The property class of the staged declaration of the wrapper's name.
  const TQvxIntrinsicPropertyClass* GetContainedIntrinsicPropClass() const;
  // Its phase property against the phase property of the same name in AIP's owner.
  bool HasSameValueInPhaseAs(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase) const;

  // Published in at least one explicitly defined phase; false with none.
  bool GetIsPublished() const override;
  // Those of the property in the phaseless set.
  bool SaveValue(TVarRec& AVarRec) const override;
  int CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const override;
  bool HasSameValueAs(TQvxIntrinsicProperty* AOtherIntrinsicProperty) const override;
  bool IsEmpty() const override;
  // Into the phaseless set, through a modifier manager (committed at once).
  bool LoadValue(const TVarRec& AVarRec) override;

private:
  TQvxIntrinsicProperty* phaselessProperty() const;
};

using TProcForExplicitlyDefinedSIPsStates_Read =
    std::function<void(TStagedUserFeature* AFeature, TSIPsStateInPhase_Read* ASIPs, TQvxBasePhase* APhase)>;
using TProcForExplicitlyDefinedSIPsStates_Write =
    std::function<void(TStagedUserFeature* AFeature, const ISIPsModifierManagerRef& AManager, TQvxBasePhase* APhase)>;

class TStagedUserFeature : public TStagedUserFeature_Virtual, public IStagedTabulateObject {
  QVX_METACLASS(TStagedUserFeature, TStagedUserFeature_Virtual)
  friend class TSUFRegenerator;
  friend class TStagedUserFeatureHelper;

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "StagedFeature"; }
  // Always true, without conflict.
  static bool CanBeAppliedTo(const TQvxUserFeatureClass& Self, TQvxObservableObject* AObject,
                             TQvxUserFeature*& AConflictingFeature);

  TStagedUserFeaturesGlobalState* GlobalState() const { return FGlobalState; }
  TStateObjectFactory* GetStateFactory() const { return FGlobalState->StagedStates(); }

  // ---- sources
  // False when the feature refers to AUserFeature already. Otherwise a new
  // reference; with ARebuildInternalStructure and as the only reference, the
  // internal structure is rebuilt (and, with ARenameBasedOnSourceRefs, the name).
  bool AddSourceFeature(TQvxUserFeature* AUserFeature, bool ARebuildInternalStructure = true,
                        bool ARenameBasedOnSourceRefs = true);
  bool DeleteInvalidSourceFeatures(bool ARebuildInternalStructure);
  // Frees the property list (the wrappers come again on next use); with a
  // parent feature: its class becomes the source class and the phaseless set is
  // made when missing.
  void RebuildInternalStructure();
  bool HasSourceFeature(const TQvxUserFeature* AUserFeature);
  // The resolved source features, in reference order (null for one that does not resolve).
  const TUserFeatureVector& EnumerateSourceUFs();
  // The source feature of the first reference.
  TQvxUserFeature* GetParentFeature();
  TQvxUserFeature* ParentFeature() { return GetParentFeature(); }
  // No reference resolves to a live feature (also with no references).
  bool GetIsOrphan();
  bool IsOrphan() { return GetIsOrphan(); }
  std::string GetObjectTypeNameOfParent();
  TQvxUserFeatureReferenceList* SourceFeatureReferences() const { return FSourceFeatureReferences; }
  TSIPsStateInPhaseList_Read* SIPsStateInPhaseList() const { return FSIPsStateInPhaseList_Read; }
  TSIPsStateInPhase_Read* OriginalSIPsState() const { return FOriginalSIPsState; }

  // ---- reading
  // The set that holds for the phase, made or refreshed as needed (none phase:
  // the phaseless set, none before the first source).
  TSIPsStateInPhase_Read* GetSIPsInPhase_Read(TQvxBasePhase* APhase);
  // Lookups that make nothing: the phaseless set for none; otherwise the
  // phase's explicit set or, with the fallback, the inherited one.
  TSIPsStateInPhase_Read* GetExplicitOrInheritedSIPs_Read(TQvxBasePhase* APhase, bool AFallBackToInherited);
  // From the parent of the phase up, the first explicit set; the phaseless set
  // when no ancestor has one; none for no phase.
  TSIPsStateInPhase_Read* GetInheritedSIPs_Read(TQvxBasePhase* APhase);
  void GetIntrinsicPropertiesInPhase_Read(TQvxBasePhase* APhase, TQvxIntrinsicPropertyList* ATargetList);
  // Exception "No initialized properties found for %s in phase %s" when there is no set.
  void GetIntrinsicPropertiesInPhaseWithoutForcedInitialization_Read(TQvxBasePhase* APhase,
                                                                     TQvxIntrinsicPropertyList* ATargetList);
  // A property counts when its configuration shares no kind with the mask.
  TQvxIntrinsicProperty* GetStagedIntrinsicProperty_Read(int AIndex, TQvxBasePhase* APhase,
                                                         TQvxIntrinsicPropertyConfig AIgnoreMask);
  int GetStagedIntrinsicPropertyCount(TQvxBasePhase* APhase, TQvxIntrinsicPropertyConfig AIgnoreMask);
  void FillIntrinsicPropertiesList_Read(std::vector<TQvxIntrinsicProperty*>& AList, TQvxBasePhase* APhase,
                                        TQvxIntrinsicPropertyConfig AIgnoreMask);
  TQvxIntrinsicProperty* GetStagedIntrinsicPropertyByName_Read(const std::string& AName, TQvxBasePhase* APhase);
  template <class T>
  T* GetStagedIPOfType(const std::string& APropName, TQvxBasePhase* APhase) {
    return dynamic_cast<T*>(stagedPropertyWithoutForcedInitialization(APropName, APhase));
  }
  bool PropsAlreadyExplicitlyDefinedFor(TQvxBasePhase* APhase);
  // Walks from the phase up to the first phase with an explicit set (out; none
  // when none) and answers whether that is the phase itself.
  bool PropsAlreadyExplicitlyDefinedFor(TQvxBasePhase* APhase, TQvxBasePhase*& AFirstExplicitlyDefinedParentPhase);
  bool GetActive(TQvxBasePhase* APhase);
  bool HasActiveAddedMassInPhase(TQvxBasePhase* APhase);
  bool CanSetPropInPhase(TQvxIntrinsicProperty* AIntrProp, TQvxBasePhase* APhase);
  bool CorrectForCalculating(TQvxBasePhase* APhase, std::string& AError);
  // None phase, a phase with own stage settings, or a safety phase while the
  // safety switch is on.
  static bool CanPhaseHaveOwnStagedSettings(const TQvxBasePhase* APhase);

  // ---- writing
  QvxPtr<TSIPsModifier> CreateSIPsModifierFor(TQvxBasePhase* APhase);
  // Normal commit; the transaction commits when the last reference goes.
  ISIPsModifierManagerRef CreateSIPsModifierManagerFor(TQvxBasePhase* APhase);
  // Writes "Active" only when the phase has its own stage settings.
  void SetActive(TQvxBasePhase* APhase, bool Value);
  void DoForAllExplicitlyDefinedPhases_Read(const TProcForExplicitlyDefinedSIPsStates_Read& AWhatToDo,
                                            bool AIncludeOriginalValues);
  void DoForAllExplicitlyDefinedPhases_Write(const TProcForExplicitlyDefinedSIPsStates_Write& AWhatToDo);
  void GetAllUsedSIPsStates_Read(std::vector<TSIPsState*>& ATargetList);
  void CopyStagedIntrinsicPropertiesValuesFrom(TStagedUserFeature* AStagedFeature);
  void RegenerateProps(TQvxBasePhase* APhase, TStageRegenerationOptions ARegenerationOptions);
  void ResetPropsForPhaseWithoutSettingsAndNotify(TQvxBasePhase* APhase);
  void EnsureIntrinsicPropertiesExist(TQvxBasePhase* APhase);
  void ForceInitializationFor(TQvxBasePhase* APhase);
  void RemoveStateFor(TQvxBasePhase* APhase);
  void RemoveStateForPhaseIdentifier(int APhaseIdentifier, bool AAllowUndo);
  void RemoveSettingsForDeletedPhases(bool AAllowUndo);

  // Fills a value set from a source (a model feature, or a read state) through
  // the manager; see the implementation for the rules per property.
  void ReinitializeProperties(TObject* ASourceObject_Read, const ISIPsModifierManagerRef& AManager,
                              TQvxBasePhase* APhase, bool AKeepActive,
                              const std::vector<std::string>* ASpecificIntrPropNames);
  // The same in the object manager's high-performance mode.
  void ReinitializePropertiesInHighPerformanceMode(TObject* ASourceObject_Read, const ISIPsModifierManagerRef& AManager,
                                                   TQvxBasePhase* APhase, bool AKeepActive,
                                                   const std::vector<std::string>* ASpecificIntrPropNames);
  // The source of a phase's values: the inherited read state, or (for none or
  // an initial phase) the best source feature.
  TObject* GetInitializationSource(TQvxBasePhase* APhase);
  TQvxUserFeature* GetBestSourceFeature();

  // ---- names, types and sub-objects
  void SetNameBasedOnSourceRefs();
  bool ShouldSwitchActiveStateWithParentFeature();

  // ---- overrides
  const TQvxUserFeatureClass* GetParentFeatureClass() const override { return FSourceFeatureClass; }
  TStagedIPDeclarationList* GetStagedIPDeclarations() override;
  void SetIPStateBySourceFeature(TQvxIntrinsicProperty* AIP) override;
  // The feature's observers hear of a changed set.
  void SIPsStateChanged(TObject* ASender) override;
  bool IsCompatibleObject(const TQvxObject* AObject) const override;
  TQvxObject* GetSubObjectByIdentifier(const std::string& ASubObjectIdentifier) override;
  bool AddFeatureOfType(const TQvxUserFeatureClass* AFeatureClass, TQvxUserFeature*& AFeature) override;
  TQvxUserFeature* GetFirstFeatureOfType(const TQvxObjectClass* AClass, bool AOrSubclass, int AStartAtPos) override;
  std::string GetVisibleObjectTypeName() const override;
  bool SupportsController() const override;

protected:
  void ConstructCreateParentable(TQvxObjectManager* AObjectManager, TQvxObservableObject* AParent) override;
  void CreateIntrinsicProperties() override;
  void DoAssign(TQvxObject* ASource) override;
  void _Destroy() override;

  // Algorithm of phases without own settings: the phase's explicit set ends
  // equal to its source (a safety phase keeps what may change in safety).
  void ResetPropsForPhaseWithoutSettings(TQvxBasePhase* APhase);
  TSIPsStateInPhase_Read* InitializeSIPsForPhase(TObject* ASource, TQvxBasePhase* APhase);
  TSIPsStateInPhase_Read* CreateSIPsForPhase(TQvxBasePhase* APhase);
  void ResyncSIPsOfPhaseWithoutSettings(TObject* ASource, TSIPsStateInPhase_Read* ASIPs, TQvxBasePhase* APhase);
  // A modifier manager over a read state: high-performance commit through the
  // feature's manager (normal commit for a feature without manager).
  ISIPsModifierManagerRef CreateFastManagerFor(TSIPsStateInPhase_Read* AReadState);

  TStagedUserFeaturesGlobalState* FGlobalState = nullptr;
  std::unique_ptr<TObserver> FSubfeatureObserver;
  TSIPsStateInPhaseList_Read* FSIPsStateInPhaseList_Read = nullptr;  // owned
  const TQvxUserFeatureClass* FSourceFeatureClass = nullptr;
  TQvxUserFeatureReferenceList* FSourceFeatureReferences = nullptr;  // owned
  TSIPsStateInPhase_Read* FOriginalSIPsState = nullptr;              // owned

private:
  TQvxIntrinsicProperty* stagedPropertyWithoutForcedInitialization(const std::string& AName, TQvxBasePhase* APhase);
  // Runs AAction with the manager's undo recording locked (parts that live and die with the feature).
  template <class Action>
  void withRevertLocked(Action&& AAction);
  const TModelUserFeatureClass* modelParentClass();
  // The source features that resolve, in reference order.
  TUserFeatureVector resolvedSources();
};

// Unit start and end: the staged feature's classes by type name, its scripting
// type name, the process-wide global state.
void InitializeStagedUserFeatures();
void FinalizeStagedUserFeatures();

}  // namespace qvx
