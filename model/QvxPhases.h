// The calculation phases of the object model. A phase holds its settings in
// intrinsic properties of its own (number, identification, parent phase,
// calculation types, solver, cores, step limits, time interval, calculation
// result and log, design approach) and in state features attached to it (the
// deformation state with its loading state, the pore-pressure state and the
// reached-value state), whose kinds the class enumerations "DeformCalcType" and
// "PorePresCalcType" choose.
//
// Phases form a tree: every phase but the initial one starts from a parent
// phase ("PreviousPhase"). The phase list owns and numbers the phases and offers
// a cached query mode in which parent and children lookups read stored
// references instead of scanning the list.
//
// The initial phase (one per project, the tree's root) allows the
// initial-stress calculation types and flow only; the other phases allow
// construction, consolidation, safety, dynamic and coupled types and follow
// their parent. Both keep the calculation types, the thermal type, the solver
// and the cores consistent whenever one of them, or the parent, changes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/Observers.h"
#include "runtime/Enum.h"
#include "runtime/Lists.h"
#include "model/QvxStateFeature.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObservableObjectList.h"

namespace qvx {

class TDesignApproach;
class TPSDeformation;
class TPSLoading;
class TPSPorePres;
class TPSReachedValues;
class TQvxBasePhase;
class TQvxPhaseList;
class TSystemOfUnits;

#define QVX_PHASE_CALC_STATE(X) \
  X(pcsNotCalculated) X(pcsSuccess) X(pcsFailed) X(pcsSuccessWithNotify) X(pcsFailedSoft) X(pcsCanceled)
QVX_ENUM(TQvxPhaseCalcState, std::uint8_t, QVX_PHASE_CALC_STATE)
#undef QVX_PHASE_CALC_STATE
using enum TQvxPhaseCalcState;

// The solvers a phase may use (not those a loaded result reports; its values are
// written qualified, TPhaseSolverType::stKelvo).
#define QVX_PHASE_SOLVER_TYPE(X) X(stKelvo) X(stPardiso) X(stStandardIndirect)
QVX_ENUM(TPhaseSolverType, std::uint8_t, QVX_PHASE_SOLVER_TYPE)
#undef QVX_PHASE_SOLVER_TYPE

// Raised by the phases and the phase list with their fixed messages.
QVX_DECLARE_EXCEPTION(EQvxPhaseException, Exception);

// Marks step-number properties.
class TIPPhaseCalcStep : public TIPInteger {
  QVX_METACLASS(TIPPhaseCalcStep, TIPInteger)
};

// The result of the last calculation of a phase: an error code (-1 none) with
// its parameters. Stored as the code's text, followed by "," and the parameters
// when there are any; shown as the calculation error message of the code (the
// text itself while the code is -1).
class TIPCalculationErrorMessage : public TIPLargeText {
  QVX_METACLASS(TIPCalculationErrorMessage, TIPLargeText)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "CalculationErrorMessage"; }

  std::int32_t IntValue() const { return FIntValue; }
  void SetIntValue(std::int32_t AValue) { SetErrorWithParams(AValue, FParams); }
  const std::string& Params() const { return FParams; }
  void SetParams(const std::string& AValue) { SetErrorWithParams(FIntValue, AValue); }
  // One change: code and parameters.
  void SetErrorWithParams(std::int32_t AErrorCode, const std::string& AParams);
  // The stored form.
  std::string StoredText() const;

  std::string GetValue() const override;
  bool SaveValue(TVarRec& AVarRec) const override;
  // Takes only texts: the code before the first "," (the whole text without a
  // comma; 0 for a text that is no integer), the parameters after it.
  bool LoadValue(const TVarRec& AVarRec) override;
  // Two integers: the right minus the left; anything else compares equal.
  int CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const override;
  // The same code (the parameters are not compared).
  bool HasSameValueAs(TQvxIntrinsicProperty* AOther) const override;

protected:
  void InitializeValue() override { FIntValue = -1; }
  void DoAssign(TQvxObject* ASource) override;

private:
  std::int32_t FIntValue = -1;
  std::string FParams;
};

// The phase's estimated end time, computed on every read; writes are ignored.
class TIPEstimatedEndTime : public TIPDoubleWithUnitDerived {
  QVX_METACLASS(TIPEstimatedEndTime, TIPDoubleWithUnitDerived)

public:
  double GetDerivedValue() const override;
  void SetDerivedValue(double) override {}
};

// A reference to a phase (subclasses of the associated class accepted).
class TIPPhase : public TIPQvxObject {
  QVX_METACLASS(TIPPhase, TIPQvxObject)
};

// A non-owning list of phases.
class TSimplePhaseList : public TList<TQvxBasePhase*> {
public:
  // The items of the observable list, in order.
  void Assign(TQvxObservableObjectList* ASource);
};

using TPhaseNotifyEvent = std::function<void(TObject* Sender)>;
using TSystemOfUnitsGetter = std::function<TSystemOfUnits*()>;
using TOnGetGlobalPhreaticLevel = std::function<TObject*(TQvxBasePhase* APhase)>;
using TOnSetGlobalPhreaticLevel = std::function<void(TQvxBasePhase* APhase, TObject* AValue)>;

// The metaclass of phases: adds the constructor with the parent phase.
class TQvxBasePhaseClass : public TQvxObservableObjectClass {
public:
  using TQvxObservableObjectClass::Create;
  using TQvxObservableObjectClass::TQvxObservableObjectClass;
  // A new phase in the manager starting from AParentPhase (none: no parent);
  // the parent is in place before the phase's values are initialised.
  virtual QvxPtr<TQvxObject> Create(TQvxObjectManager* AObjectManager, TQvxBasePhase* AParentPhase) const;
};

template <class C>
using TQvxBasePhaseClassOf = TQvxObservableFamilyClassOf<C, TQvxBasePhaseClass>;

class TQvxBasePhase : public TQvxObservableObject {
  QVX_METACLASS_AS(TQvxBasePhase, TQvxObservableObject, TQvxBasePhaseClassOf<TQvxBasePhase>)
  friend class TQvxBasePhaseClass;
  friend class TQvxPhaseList;

public:
  template <class C>
  using TMetaClassOf = TQvxBasePhaseClassOf<C>;

  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static TQuantityType GetTimeQuantityType() { return qtTime; }

  // ---- events (sender: the phase)
  TPhaseNotifyEvent OnBeforeResetCalculationState;
  TPhaseNotifyEvent OnCalculationTypeChanged;
  TPhaseNotifyEvent OnStageOrWaterModified;
  TPhaseNotifyEvent OnDesignApproachChanged;
  TSystemOfUnitsGetter OnGetSystemOfUnits;
  TOnGetGlobalPhreaticLevel OnGetGlobalPhreaticLevel;
  TOnSetGlobalPhreaticLevel OnSetGlobalPhreaticLevel;

  // ---- properties
  std::int32_t Identifier() const;
  std::string PhaseIdentification() const;
  void SetPhaseIdentification(const std::string& AValue);
  // "<identification> [<name>]".
  std::string IdentificationAndName() const;
  TIPUFStateEnum* DeformCalcTypeIP() const;
  TIPUFStateEnum* PorePresCalcTypeIP() const;
  TUFStateClass DeformCalcType() const;
  void SetDeformCalcType(TUFStateClass AValue);
  TUFStateClass PorePresCalcType() const;
  void SetPorePresCalcType(TUFStateClass AValue);
  std::string DeformCalcTypeString() const;
  std::string PorePresCalcTypeString() const;
  TIPEnumerationTyped<TPhaseSolverType>* SolverIP() const;
  TPhaseSolverType Solver() const;
  void SetSolver(TPhaseSolverType AValue);
  std::int32_t MaxCores() const;
  void SetMaxCores(std::int32_t AValue);
  std::int32_t SpecialOption() const;
  void SetSpecialOption(std::int32_t AValue);
  std::int32_t MaxStepsToSave() const;
  bool MarkedForCalculation() const;
  void SetMarkedForCalculation(bool AValue);
  TQvxPhaseCalcState CalculationState() const;
  void SetCalculationState(TQvxPhaseCalcState AValue);
  TIPCalculationErrorMessage* LogInfoIP() const;
  std::int32_t ErrorCode() const;
  void SetErrorCode(std::int32_t AValue);
  std::string ErrorParams() const;
  void SetErrorParams(const std::string& AValue);
  std::int32_t FirstDeformationStep() const;
  void SetFirstDeformationStep(std::int32_t AValue);
  std::int32_t LastDeformationStep() const;
  void SetLastDeformationStep(std::int32_t AValue);
  double TimeInterval() const;
  void SetTimeInterval(double AValue);
  double EstimatedEndTime() const;
  // The reached-value state's time (0 without one).
  double ReachedEndTime() const;
  // Not calculated or marked: the time interval while it is published, else -1;
  // calculated: the reached end time minus the parent's.
  double Interval() const;
  // Does nothing; both values stay as they are.
  void GetIntervalAndUnit(double& AInterval, std::string& ATranslatedUnit) const {}
  bool UseCompressionForResultFiles() const;
  TDesignApproach* DesignApproach() const;
  void SetDesignApproach(TDesignApproach* AValue);
  bool IsIgnoredSuction() const;
  void SetIsIgnoredSuction(bool AValue);
  bool IsUpdatedMesh() const;
  void SetIsUpdatedMesh(bool AValue);
  bool IsUpdatedWaterPressure() const;
  void SetIsUpdatedWaterPressure(bool AValue);
  std::int32_t MaximumDecreasingLoadSteps() const;
  // The deformation (pore-pressure) state's modified flag; writes are ignored
  // while the owner list's modification flags are locked.
  bool StageModified() const;
  void SetStageModified(bool AValue);
  bool WaterModified() const;
  void SetWaterModified(bool AValue);
  // False without a deformation state, else the state's answer.
  bool HasOwnStageSettings() const;
  TPSDeformation* DeformState() const;
  TPSLoading* LoadingState() const;
  TPSPorePres* PorePresState() const;
  TPSReachedValues* ReachedState() const;
  TSystemOfUnits* SystemOfUnits() const { return OnGetSystemOfUnits ? OnGetSystemOfUnits() : nullptr; }
  TObject* GlobalPhreaticLevel();
  void SetGlobalPhreaticLevel(TObject* AValue);
  bool ShouldProcessCalcSteps() const;
  TQvxPhaseList* OwnerList() const { return FOwnerList; }
  // No owner list, or its modification flags are not locked.
  bool AllowSettingModified() const;

  // ---- predicates on the current kinds
  bool IsK0() const;
  bool IsFieldStress() const;
  bool IsGravityLoading() const;
  bool IsPlastic() const;
  bool IsConsolidation() const;
  bool IsSafety() const;
  // Dynamic or dynamic with consolidation.
  bool IsDynamic() const;
  bool IsDynamicsWithConsolidation() const;
  bool IsNoDeformation() const;
  bool IsCoupledFlowDeform() const;
  bool IsMPMStatic() const;
  bool IsPorePresPhreatic() const;
  bool IsPorePresUsePrevious() const;
  bool IsSteadyStateGWFlow() const;
  bool IsTransientGWFlow() const;
  bool IsLoadingStagedConstr() const;
  bool IsArcLengthCtrlON() const;
  bool IsSemiAutoTimeStep() const;
  bool IsIgnoredUndrained() const;
  bool IsResetDisplacements() const;
  bool IsResetTime() const;
  bool IsParentLastStepDefined() const;
  // Thermal calculations are switched off for the whole program: these answer false.
  bool IsThermalCalculation() const;
  bool IsSteadyStateThermal() const;
  bool IsThermalEarthGradient() const;

  // ---- tree
  // The cached parent in the cached query mode, else the phase "PreviousPhase" refers to.
  TQvxBasePhase* GetParentPhase() const;
  TQvxBasePhase* ParentPhase() const { return GetParentPhase(); }
  void SetParentPhase(TQvxBasePhase* AValue);
  int ChildPhasesCount() const;
  // All children in one go (from the cache, or one pass over the owner list).
  void GetChildPhases(TSimplePhaseList& AChildren) const;
  // The list-index error (EArgumentOutOfRangeException) outside the children.
  TQvxBasePhase* GetChildPhase(int APhaseNr) const;
  TQvxBasePhase* RootPhase() const;
  TQvxBasePhase* ParentPhaseWithOwnSettings() const;
  bool HasAsAncestor(const TQvxBasePhase* APhase) const;
  // False for none, the phase itself and its descendants.
  virtual bool CouldBeReparentedTo(const TQvxBasePhase* ANewParent) const;
  // The phase, then each child's flattening in child order.
  void FlattenToList(TQvxObjectList* AList);
  void FlattenToList(TSimplePhaseList& AList);
  // Gives the children the phase's own parent (last child first), then notifies.
  void ReparentChildPhasesToOwnParent();
  bool IsCached() const { return FIsCached; }

  // ---- calculation state and locks
  void ResetCalculationState();
  void LockIntrinsicPropertiesUpdate() { ++FIPUpdateLockLevel; }
  // EQvxPhaseException "Unbalanced locking/unlocking of IP Update!" below zero;
  // back at zero with AAllowUpdate, the availability of the properties is updated.
  void UnlockIntrinsicPropertiesUpdate(bool AAllowUpdate);
  bool PropertyUpdatesLocked() const { return FIPUpdateLockLevel > 0; }
  // A state's modified flag became true: the children without own stage
  // settings mark their state of that aspect modified too (down the tree).
  // EQvxPhaseException "Unexpected subclass of phase state feature is modified: %s"
  // for a state of another aspect.
  void HandleStateModifiedTrueRequest(TQvxUserFeature* AFeature);

  // ---- rules and switches
  virtual void IPChanged(TQvxIntrinsicProperty* AProperty);
  virtual void UpdateIPAvailability(TQvxIntrinsicProperty* AProperty);
  virtual void DisableTransientFlow();
  virtual void DisableSteadyStateFlow();
  virtual void DisableThermal();
  virtual void DisableTransientThermalFlow();
  virtual void EnableMPM();
  bool IsSteadyStateFlowEnabled() const { return FIsSteadyStateFlowEnabled; }
  bool IsThermalFlowEnabled() const { return FIsThermalFlowEnabled; }
  bool IsTransientThermalFlowEnabled() const { return FIsTransientThermalFlowEnabled; }
  bool IsMPMModeEnabled() const { return FIsMPMMode; }

  // ---- overrides
  // The phase identification.
  std::string GetCaption() const override;
  bool IsCompatibleObject(const TQvxObject* AObject) const override;
  // Not during undo or redo, for the phase's own properties and those of its
  // attached states: IPChanged; unless property updates are locked:
  // UpdateIPAvailability; then the inherited handling.
  void IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) override;
  // "PorePressure" reads as "Flow"; the inherited lookup; a registered feature
  // type name gives the first state of that class or a kind of it ("Deform" the
  // deformation state); then a property of that name on the deformation,
  // loading or pore-pressure state.
  TQvxObject* GetSubObjectByIdentifier(const std::string& AIdentifier) override;

protected:
  enum class TIP : std::uint8_t {
    Number,
    Identification,
    PreviousPhase,
    DeformCalcType,
    PorePresCalcType,
    Solver,
    MaxCores,
    LogInfo,
    MaxStepsStored,
    TimeInterval,
    EstimatedEndTime,
    ShouldCalculate,
    CalculationResult,
    FirstStep,
    LastStep,
    DesignApproach,
    SpecialOption,
    UseCompressionForResultFiles,
    Count
  };
  // The phase's own property (looked up once).
  TQvxIntrinsicProperty* IP(TIP AProperty) const;
  bool IsIP(const TQvxIntrinsicProperty* AProperty, TIP AWhich) const { return AProperty && AProperty == IP(AWhich); }

  // The construction chain of Create(AObjectManager, AParentPhase).
  virtual void ConstructCreatePhase(TQvxObjectManager* AObjectManager, TQvxBasePhase* AParentPhase);
  // The base part of the initialisation (the concrete phases add steps around it).
  void _InitializeIntrinsicPropsWithoutRevert() override;
  // With the manager's undo recording locked: a new phase's initial values and
  // states are part of its creation.
  void InitializeIntrinsicPropsLocked() override;
  void _Destroy() override;

  // Writes an enumeration choice by class when it is enabled (nothing otherwise).
  static bool SetClassValueIfEnabled(TIPUFStateEnum* AEnum, TUFStateClass AClass);
  // The thermal type of the pore-pressure state := "Ignore temperature" when it is one of the given.
  void ResetThermalTypeIfOneOf(std::initializer_list<int> ATypes);
  // Enables or disables one thermal string of the pore-pressure state.
  void SetThermalStringEnabled(int AType, bool AEnabled);
  // Runs AAction inside an undo step of the phase (enumeration choices change only inside one).
  void InPhaseSnapshot(const std::function<void()>& AAction);

  // The cache of the query mode.
  void CacheParentAndChildren(TQvxBasePhase* AParent, const TSimplePhaseList& AChildren);
  void ClearCache();
  // The property is the phase's own or one of a state attached to it (directly
  // or through another attached state).
  bool IsOwnOrAttachedProperty(const TQvxIntrinsicProperty* AProperty) const;
  // The parent from "PreviousPhase" (the cache not consulted).
  TQvxBasePhase* StoredParentPhase() const;
  // The phases of the owner list whose parent is this phase, in list order.
  void CollectChildren(TSimplePhaseList& AChildren) const;

  TQvxBasePhase* FCachedParent = nullptr;
  std::unique_ptr<TSimplePhaseList> FCachedChildren;
  bool FIsCached = false;
  bool FIsSteadyStateFlowEnabled = true;
  bool FIsThermalFlowEnabled = true;
  bool FIsTransientThermalFlowEnabled = true;
  TQvxPhaseList* FOwnerList = nullptr;
  std::int32_t FIPUpdateLockLevel = 0;
  bool FIsMPMMode = false;
  // "DeformCalcType" changed while property updates were locked by the rules.
  bool FDeformCalcTypeChangedWhileLocked = false;

private:
  mutable std::array<TQvxIntrinsicProperty*, static_cast<std::size_t>(TIP::Count)> FIPs{};
};

// The initial phase: initial stresses (K0, field stress, gravity loading) or flow only.
class TQvxInitialPhase : public TQvxBasePhase {
  QVX_METACLASS(TQvxInitialPhase, TQvxBasePhase)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "InitialPhase"; }
  // The inherited declarations; "PreviousPhase" read only and not published.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  void IPChanged(TQvxIntrinsicProperty* AProperty) override;
  void UpdateIPAvailability(TQvxIntrinsicProperty* AProperty) override;
  void DisableTransientFlow() override;
  void DisableSteadyStateFlow() override;
  void DisableFieldStress();

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;

private:
  void deformCalcTypeChanged();
  void porePresCalcTypeChanged();
};

// Every other phase: construction, consolidation, safety, dynamic and coupled
// types, following its parent.
class TQvxNonInitialPhase : public TQvxBasePhase {
  QVX_METACLASS(TQvxNonInitialPhase, TQvxBasePhase)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Phase"; }

  bool IsTransientFlowEnabled() const { return FIsTransientFlowEnabled; }
  void IPChanged(TQvxIntrinsicProperty* AProperty) override;
  void UpdateIPAvailability(TQvxIntrinsicProperty* AProperty) override;
  void DisableTransientFlow() override;
  void DisableSteadyStateFlow() override;
  void DisableDynamics();
  void DisableConsolidation();
  void DisableMPM();
  void EnableMPM() override;
  // The parent is flow only (or not): a flow-only parent makes this phase flow
  // only; a phase that was flow only under a parent that is not turns plastic.
  void ApplyFlowOnlyParentRule(bool AParentIsFlowOnly);
  // Coupled: the pore-pressure value "Fully coupled flow-deformation" enabled and
  // chosen; otherwise disabled, and when it was chosen, steady state (else use
  // previous) takes its place.
  void ApplyCoupledFlowRule(bool ACoupled);

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;

  bool FIsTransientFlowEnabled = true;

private:
  // Step 5 of the initialisation (and the pore-pressure reaction): transient
  // thermal flow only for a flow-only phase with phreatic or previous pressures.
  void applyTransientThermalRule();
  // The thermal strings of safety, dynamic and coupled phases.
  void applyThermalStringsRule(bool AIncludeTransient);
  void updatePorePresReadOnly();
};

// The phases of a model, owned and numbered by the list. Numbering resumes from
// the last number handed out and fills gaps after a removal.
class TQvxPhaseList : public TQvxObservableObjectList {
  QVX_METACLASS(TQvxPhaseList, TQvxObservableObjectList)
  friend class TQvxBasePhase;

public:
  // Item AIndex (EInvalidCast for another kind of item).
  TQvxBasePhase* GetPhase(int AIndex);
  TQvxBasePhase* FirstPhase() { return GetPhase(0); }
  TQvxBasePhase* LastPhase() { return GetPhase(Count() - 1); }
  // The first phase with that number, or none.
  TQvxBasePhase* GetByIdentifier(std::int32_t AIdentifier);
  // Appends every phase marked for calculation, in list order.
  void GetPhasesToCalculate(TSimplePhaseList& AList);
  std::int32_t GetTotalCores();
  // Every phase succeeded (with or without notes); true for an empty list.
  bool AllCalculated();
  // The flags of every phase, as one undo step.
  void MarkAllPhasesStageModified();
  void MarkAllPhasesWaterModified();
  // EQvxPhaseException "Recursive locking of phases not implemented (simple
  // locking only)" when locked already.
  void LockModificationFlags();
  void UnlockModificationFlags(bool AForcePhasesToModified);
  bool ModificationsLocked() const { return FModificationsLocked; }
  // Told with every phase the (owning) list receives.
  TObservable* PhaseAddedObservable() const { return FPhaseAddedObservable.get(); }

  // ---- the cached query mode
  // Nestable; the first level gives every phase its parent and children as
  // stored references. EQvxPhaseException "Cannot cache if already cached!" when
  // a phase holds a cache already (nothing stays cached then).
  void BeginHighPerformanceQueryMode();
  // EQvxPhaseException "Unbalanced call to EndHighPerformanceQueryMode" without a
  // begin; the last level clears the caches.
  void EndHighPerformanceQueryMode();
  // Runs AProc under the list's lock (released also when AProc raises).
  void WithHighPerformanceLockDo(const std::function<void()>& AProc);
  std::int32_t HighPerformanceLockLevel() const { return FHighPerformanceLockLevel; }

protected:
  void ConstructCreateList(TQvxObjectManager* AObjectManager, bool AOwnsObjects) override;
  void ItemAdded(TQvxObject* AObject) override;
  // Also for extracted phases.
  void ItemDeleted(TQvxObject* AObject) override;
  void _Destroy() override;

private:
  // Sets the flag of every phase inside one undo step.
  void markAll(bool AStage);

  std::unique_ptr<TObservable> FPhaseAddedObservable;
  std::recursive_mutex FHighPerformanceLock;
  std::int32_t FHighPerformanceLockLevel = 0;
  bool FModificationsLocked = false;
  std::int32_t FCachedFirstUnusedPhaseNr = 0;
};

// The safety switch of the phase framework: on unless the program runs in
// material-point mode (fixed when the calculation model starts).
bool IsSafetySwitchOn();

// Unit start and end: the switches, the two phase classes by type name.
void InitializeQvxPhases();
void FinalizeQvxPhases();

}  // namespace qvx
