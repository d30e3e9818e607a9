// The classic soil set: one soil material of the older material model.
//
// TMatSoil holds the parameters every soil material has (stiffness basics,
// strength, unit weights, permeabilities, interface values, K0, void ratio and
// porosity, flow and thermal values) and hands everything that depends on the
// soil model to one strategy object (a TMatSoilStrategy of the model's class).
// When the soil model changes, the set replaces its strategy by one of the new
// model's class; a model number without a strategy (0, 16 to 99) leaves the set
// without one, and the set's own steps still run.
//
// Ownership: the strategy owns the parameters it contributes (ppNu and the
// model's own). The set lists them among its parameters without owning them and
// drops them before the strategy is freed, so every object is freed once. The
// strategy's other properties stay in the strategy's own property list; the set
// publishes them by name (after its own) without holding them.
//
// Every completed update cycle records a snapshot of the parameter values; only
// the latest one is ever read, so only it is kept.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/Observers.h"
#include "core/QvxVectorTypes.h"
#include "materials/classic/FlowSoilTypes.h"
#include "materials/classic/MaterialEnumerations.h"
#include "materials/classic/QvxMaterials.h"

namespace qvx {

class TIPBoolean;
class TMatSoil;
class TMatSoilStrategy;

// Tolerant comparison of the classic sets: a equals b within AEpsilon when
// |a - b| <= AEpsilon; 0 means max(1e-12, 1e-12 x min(|a|, |b|)); NaN equals nothing.
bool MatSameValue(double a, double b, double AEpsilon = 0.0);
// -1, 0 or 1 on that basis.
int MatCompareValue(double a, double b, double AEpsilon = 0.0);

// The values of a soil set's parameters after one update cycle.
class TParameterSetSnapshot {
public:
  explicit TParameterSetSnapshot(TMatPropKind ATriggeringParameter) : FTriggeringParameter(ATriggeringParameter) {}

  TMatPropKind TriggeringParameter() const { return FTriggeringParameter; }
  bool HasParameterValue(TMatPropKind AParameter) const;
  // Exception "Snapshot does not have a value for param %d." without a value.
  double GetParameterValue(TMatPropKind AParameter) const;
  // Adds or replaces.
  void SetParameterValue(TMatPropKind AParameter, double AValue);
  // The values of the kinds (the first of each kind counts) and a trigger; DefaultK0 NaN.
  void Reset(TMatPropKind ATriggeringParameter, std::vector<std::pair<TMatPropKind, double>> AValues);
  // The same with values already sorted by kind, one each.
  void ResetSorted(TMatPropKind ATriggeringParameter, std::vector<std::pair<TMatPropKind, double>> AValues);
  // The positions in AValues (kinds in list order) of the first value of each
  // kind, sorted by kind.
  static std::vector<std::uint16_t> FirstOfEachKind(const std::vector<std::pair<TMatPropKind, double>>& AValues);
  // Hands the storage over (the snapshot is left empty).
  std::vector<std::pair<TMatPropKind, double>> TakeValues() { return std::move(FParameterValues); }
  double DefaultK0() const { return FDefaultK0; }
  void SetDefaultK0(double AValue) { FDefaultK0 = AValue; }

private:
  TMatPropKind FTriggeringParameter = ppNull;
  // Sorted by kind: recorded in kind order, found by binary search.
  std::vector<std::pair<TMatPropKind, double>> FParameterValues;
  double FDefaultK0 = std::numeric_limits<double>::quiet_NaN();
};

// ---------------------------------------------------------------------------
// Strategies

// The metaclass of strategies: the class-level answers of a soil model and the
// constructor that attaches a new strategy to its set.
class TMatSoilStrategyClass : public TQvxObservableObjectClass {
public:
  using TQvxObservableObjectClass::Create;
  using TQvxObservableObjectClass::TQvxObservableObjectClass;

  // The model's number (1 to 15, 100).
  virtual TSoilModelEnumerationValue SoilModel() const = 0;
  // The model takes OCR and POP.
  virtual bool SupportsOverconsolidation() const = 0;
  // The model's ppNu is an unloading-reloading Poisson's ratio.
  virtual bool UsesUnloadingReloadingPoissonRatio() const = 0;
  // A change of the kind makes a K0 that followed the default follow it again.
  virtual bool IsK0DependencyParameter(TMatPropKind AKind) const = 0;
  virtual TDrainageSettingSet SupportedDrainageTypes() const = 0;

  // A strategy of this class serving ASoilMaterial (without object manager when
  // none is given), attached to it and initialised.
  QvxPtr<TMatSoilStrategy> CreateForMaterial(TQvxObjectManager* AObjectManager, TMatSoil* ASoilMaterial) const;
};
using TMatSoilStrategyClassRef = const TMatSoilStrategyClass*;

template <class C>
class TMatSoilStrategyClassOf : public TQvxObjectClassOf<C, TMatSoilStrategyClass> {
public:
  using TQvxObjectClassOf<C, TMatSoilStrategyClass>::TQvxObjectClassOf;
  TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations() const override {
    return C::CreateIntrinsicPropertyDeclarations(*this);
  }
  void RegisterLegacyIPNameMappings() const override { C::RegisterLegacyIPNameMappings(*this); }
  TSoilModelEnumerationValue SoilModel() const override { return C::SoilModel(*this); }
  bool SupportsOverconsolidation() const override { return C::SupportsOverconsolidation(*this); }
  bool UsesUnloadingReloadingPoissonRatio() const override { return C::UsesUnloadingReloadingPoissonRatio(*this); }
  bool IsK0DependencyParameter(TMatPropKind AKind) const override { return C::IsK0DependencyParameter(*this, AKind); }
  TDrainageSettingSet SupportedDrainageTypes() const override { return C::SupportedDrainageTypes(*this); }
};

// The base of the per-model strategies. The class-level answers of the base are
// abstract (EAbstractError); the model strategies give them.
class TMatSoilStrategy : public TQvxObservableObject {
  QVX_METACLASS_AS(TMatSoilStrategy, TQvxObservableObject, TMatSoilStrategyClassOf<TMatSoilStrategy>)

public:
  template <class C>
  using TMetaClassOf = TMatSoilStrategyClassOf<C>;

  const TMatSoilStrategyClass& StrategyClassType() const {
    return static_cast<const TMatSoilStrategyClass&>(ClassType());
  }

  // ---- class level
  // The observable declarations, then colour, the default switch, the K0
  // determination and the flow choices and tables, all advanced.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatSoilStrategy"; }
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&);
  static bool SupportsOverconsolidation(const TMatSoilStrategyClass&);
  static bool UsesUnloadingReloadingPoissonRatio(const TMatSoilStrategyClass&) { return false; }
  static bool IsK0DependencyParameter(const TMatSoilStrategyClass&, TMatPropKind AKind);
  static TDrainageSettingSet SupportedDrainageTypes(const TMatSoilStrategyClass&);

  TMatSoil* MatSoil() const { return FMatSoil; }
  TFlowTriangle* FlowTriangle() const { return FFlowTriangle.get(); }
  // The parameters this strategy contributes to its set (and owns).
  const std::vector<QvxPtr<TMatParameter>>& ContributedParameters() const { return FContributedParameters; }

  // ---- what the set's update pipeline and queries call
  // The model's default K0 (EAbstractError here).
  virtual double DefaultK0ForModel();
  // The default K0 the set offers: the model's default while POP is 0, else 1.
  virtual double CalcDefaultK0();
  // OCR and POP are offered: with ENABLE_ENHANCED_POP while the default K0 is
  // usable (not the marker), otherwise when the model takes overconsolidation.
  virtual bool HasOverconsolidationUI();
  // The hidden toggle ENABLE_ENHANCED_POP.
  static bool IsEnhancedPOPToggleEnabled();
  // K0nc x OCR - nu / (1 - nu) x (OCR - 1), at least 1e-9.
  double CalcK0FromK0NcAndOCR();
  // (1 - sin phi) x OCR^sin phi (OCR 1 without ENABLE_ENHANCED_POP); phi 0 counts as 30.
  double CalcJakyK0(double APhi);
  double CalcJakyK0FromPhi();
  TK0CalculationType GetK0CalculationType();
  // The state (0 to 10) of the primary or secondary K0 against the calculation
  // type, from the current values or those of the last completed update.
  int DetermineK0State(bool AUseSnapshot, bool APrimary);
  // One correcting step on the K0 value; true when it changed something.
  bool UpdateK0Value(bool APrimary);
  // Corrects the primary K0 until it is stable, then the secondary one.
  void UpdateK0Values();
  // The set's current drainage type.
  virtual TDrainageSetting GetRecommendedDrainageSetting();
  // For ppK0CalculationType: both K0 values equal CalcDefaultK0 within 1e-8;
  // for every other kind true.
  virtual bool ParametersAreDefaults(TMatPropKind ADefaultParameter);
  // The model's own derived values (EAbstractError here).
  virtual void UpdateParameters(TMatPropKind ATriggeringParameter);
  // Steps whose rules belong to K0 determination, drainage captions and the
  // flow parameters; nothing in the base.
  virtual void UpdateK0Settings(TMatPropKind ATriggeringParameter);
  // The groundwater flow values: data set, class, fractions, Van Genuchten
  // values, permeabilities and their visibility, after a change of the kind.
  virtual void UpdateFlowParameters(TMatPropKind ATriggeringParameter);
  // Captions of the stiffness and strength parameters by drainage type (none
  // while the client allows several materials).
  virtual void UpdateCaptionsForDrainageSetting();
  // The caption of the set's property of the kind (nothing without one).
  void SetParameterCaption(TMatPropKind AMatPropKind, const std::string& ACaption);
  // The undrained behaviour with its derived values (undrained Poisson's ratio,
  // Skempton's B, Kw,ref/n, Biot's alpha, c_v,ref and S_s), visibility and the
  // friction and dilatancy angles by drainage type. The models call it from
  // their UpdateParameters.
  void UpdateUndrainedBehaviour(TMatSoil& AMaterial, TMatPropKind ATriggeringParameter);
  void UpdateForUndrainedBehaviour(TMatSoil& AMaterial, TUndrainedBehaviour ABehaviour,
                                   TMatPropKind ATriggeringParameter);
  // The three behaviours; a model may replace them.
  virtual void UpdateUndrainedStandard(TMatSoil& AMaterial, TMatPropKind ATriggeringParameter);
  virtual void UpdateUndrainedManualStiffnessDependentKw(TMatSoil& AMaterial, TMatPropKind ATriggeringParameter);
  virtual void UpdateUndrainedManualConstantKw(TMatSoil& AMaterial, TMatPropKind ATriggeringParameter);
  // Keeps the flow data-model code of the current data set (nothing in the base).
  virtual void StoreFlowDataModelCode();

  // ---- flow operations (see UpdateFlowParameters)
  // Applies the current data set; with AApplyRatios the class's representative
  // fractions are written. Raises "Unexpected Flow dataset!" for another value.
  void ApplyFlowDataSet(bool AApplyRatios = true);
  // Copies the current class's row into the flow values.
  void ApplyFlowDataSetDefaults(bool AUserDefined);
  // The row of the flow data sets the set's choices select (data set, class,
  // topsoil or subsoil); none for user-defined flow values.
  const TFlowPDBrec* SelectedFlowDataSetRecord() const;
  void UpdateFlowParameterStates();
  // After clay or silt was entered: the entered fraction stays, the others are
  // balanced to 100 and the class follows them.
  void BalanceSoilRatios(TMatPropKind ATriggeringParameter);
  bool UpdateFlowSoilTypeFromRatios(double ARatioSmall, double ARatioMedium);
  void ApplyStandardSoilTypeRatios(bool AWriteRatios = true);
  void ApplyUsdaSoilTypeRatios(bool AWriteRatios = true);
  void EncodeFlowDataModel();
  void DecodeFlowDataModel(int ACode);
  void DecodeHydraulicModel(int ACode);
  void CalcPermeabilityFromGrainSize();
  void SetFlowParameterVisible(TMatPropKind AMatPropKind, bool AVisible);
  void SetSoilRatioVisibility(bool AVisible);
  void UpdateUserDefinedFlowParameterVisibility(bool AVisible);
  void DisableGrainSizeOptions();
  // The ordinal of an enumeration property of the set (-1 without one); the
  // write does nothing without one.
  int FlowChoice(TMatPropKind AKind) const;
  void SetFlowChoice(TMatPropKind AKind, int AValue);
  // Automatic K0 (AForce, or both values at the default) or manual K0 with the
  // binding switch from the values.
  virtual void ReinitializeK0(bool AForce);
  // The default switch follows ParametersAreDefaults and is read-only while on.
  virtual void UpdateSetToDefaults(TMatPropKind ATriggeringParameter);
  // ppInterfaceKn and ppInterfaceKs visible exactly for manual interface stiffness.
  virtual void UpdateInterfaceStiffness();
  virtual void PreprocessLoadValue(TMatPropKind AMatPropKind, double& AValue) {}
  virtual void SaveToArrayOfDoubles(std::span<double> AWriteArr, const TSystemOfUnits* ASystemOfUnits) {}
  // The checks every model runs before its own: the drainage hint, unit
  // weights, saturations, the constant-Kw inputs, the hydraulic resistance and
  // the interface stiffness.
  virtual bool Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating);
  // Questions on a Poisson's ratio that does not fit the drainage type.
  static void ValidatePoissonRatioForDrainage(TMatSoil& AMaterial, const TValidateEventFunc& AValidateEventFunc,
                                              bool& AContinueValidating, TMatPropKind AParType, bool& AResult);
  // Errors for a zero K_n or K_s while the interface stiffness property of the kind is manual.
  static void ValidateInterfaceStiffness(TMatSoil& AMaterial, const TValidateEventFunc& AValidateEventFunc,
                                         bool& AContinueValidating, TMatPropKind AMatPropKind, bool& AResult);
  virtual bool CheckDesignValues(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
    return true;
  }
  // The dilatancy check shared by the models: an error on ppPsi when psi exceeds phi.
  static void ValidateDilatancy(TMatSoil& AMaterial, const TValidateEventFunc& AValidateEventFunc,
                                bool& AContinueValidating, bool& AResult);
  // A question on ppNu when an unloading-reloading Poisson's ratio above ALimit
  // is given for drained, undrained (A) or undrained (B).
  static void ValidateUnloadingReloadingPoissonRatio(TMatSoil& AMaterial, const TValidateEventFunc& AValidateEventFunc,
                                                     bool& AContinueValidating, bool& AResult, double ALimit);
  // Takes over the values of the strategy's own properties from ASource.
  virtual void AssignFromStrategy(TMatSoilStrategy* ASource);
  // The drainage type a set takes whose stored type AStored the model does not
  // support: the first supported type, as when the model changes.
  virtual TDrainageSetting AdoptedDrainage(TDrainageSetting AStored);
  // The user-defined soil model the strategy selects; none but for the user-defined model.
  virtual PUserModel SelectedUserModel() const { return nullptr; }

  // A property of the strategy's own list by name, without making the others.
  TQvxIntrinsicProperty* OwnPropertyByName(const std::string& AName) { return GetIntrinsicPropertyByName(AName); }
  // The same by kind (the kind's description): none when the strategy declares no such property.
  TQvxIntrinsicProperty* OwnPropertyOfKind(TMatPropKind AKind);

  void IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) override;

protected:
  friend class TMatSoilStrategyClass;

  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  // Makes the parameters the strategy contributes; the base: ppNu at index 1.
  virtual void CreateParameters();
  // A new parameter of the strategy, parented to the set.
  TMatParameter* AddParameter(TMatPropKind AParType, std::int32_t AIndexInArray, bool AEditable = true,
                              bool AVisible = true, std::int32_t AIndexer = kNoIndexer,
                              const TMatParameterClass* AClass = nullptr);

public:
  // Values of the set's parameters in its presentation units (0 for a kind the
  // set lacks; a write to a missing kind does nothing).
  double ParValue(TMatPropKind AKind) const;
  void SetParValue(TMatPropKind AKind, double AValue);
  // The same in standard units (writes clamped to the kind's limits).
  double ParValueSI(TMatPropKind AKind) const;
  void SetParValueSI(TMatPropKind AKind, double AValue);
  void SetParEditable(TMatPropKind AKind, bool AValue);
  void SetParVisible(TMatPropKind AKind, bool AValue);
  // A switch (TIPBoolean) of the set or the strategy; false and nothing without one.
  TIPBoolean* SwitchProperty(TMatPropKind AKind) const;
  bool SwitchOn(TMatPropKind AKind) const;
  void SetSwitchOn(TMatPropKind AKind, bool AValue);
  void SetSwitchReadOnly(TMatPropKind AKind, bool AValue);
  // The default switch ppSetToDefaultsAdvanced is on.
  bool SetToDefaultsRequested() const { return SwitchOn(ppSetToDefaultsAdvanced); }
  // ppTensionCutOff from the stored tension (on below 1e9 standard units) at
  // ppInitialize; then ppTension editable while the cut-off is on, 1e10 while off.
  void UpdateTensionCutOff(TMatPropKind ATriggeringParameter);

protected:
  // Runs InitializeStrategyProps with the set's updates suspended and the set locked.
  void _InitializeIntrinsicPropsWithoutRevert() override;
  // Initial values: in material-point mode only undrained (C); the default
  // switch on; the model numbers without a model disabled in the set's
  // soil-model choice, whose value becomes the class's model.
  virtual void InitializeStrategyProps();
  void _Destroy() override;
  // The strategy's properties are the set's: refused while the set refuses.
  bool DoAllowModification(std::string& AErrorText) override;

private:
  void attachToMaterial();
  void detachFromMaterial();

  // The stored clay, silt and sand fractions fit the stored class.
  bool storedFractionsFitClass() const;

  TMatSoil* FMatSoil = nullptr;
  std::unique_ptr<TFlowTriangle> FFlowTriangle;
  // While a set is initialised from stored values that fit their class, the
  // representative fractions are not written.
  bool FKeepStoredFractions = false;
  std::vector<QvxPtr<TMatParameter>> FContributedParameters;
};

// The strategy class of a soil-model number; none for a number without a model
// (0, 16 to 99) or one whose strategy is not registered.
TMatSoilStrategyClassRef SoilStrategyClassFor(TSoilModelEnumerationValue AValue);
// The model strategies register their classes (by SoilModel) at start; the
// same number again replaces the class.
void RegisterSoilStrategyClass(TMatSoilStrategyClassRef AClass);
void UnregisterSoilStrategyClass(TMatSoilStrategyClassRef AClass);

// ---------------------------------------------------------------------------
// The soil set

class TMatSoil : public TMatSoil_Virtual {
  QVX_METACLASS(TMatSoil, TMatSoil_Virtual)

public:
  // ---- class level
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  // "UseDefaultsFlow" read as "DefaultValuesFlow".
  static void RegisterLegacyIPNameMappings(const TQvxObservableObjectClass& Self);
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "SoilMat"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Soil"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Soil and interfaces"; }

  // A set with the strategy of the classic model number (none for a number
  // without a model).
  static QvxPtr<TMatSoil> CreateSoil(TQvxObjectManager* AObjectManager, classicmat::TSoilModelType ASoilModelType);

  TMatSoilStrategy* Strategy() const { return FStrategy.get(); }
  const TNotifyEvent& OnChangeOfStrategyClass() const { return FOnChangeOfStrategyClass; }
  void SetOnChangeOfStrategyClass(TNotifyEvent AValue) { FOnChangeOfStrategyClass = std::move(AValue); }
  TIPEnumerationTyped<TDrainageSetting>* DrainageProp();
  TDrainageSetting Drainage();
  TCrossPermeability GetCrossPermeability();
  void SetCrossPermeability(TCrossPermeability AValue);
  bool IsPermeable() { return GetCrossPermeability() != cpImpermeable; }
  bool IsCreatingStrategy() const { return FIsCreatingStrategy; }

  // Switches the strategy (none: the set is left without one); a strategy of
  // exactly that class already in place stays.
  void SetStrategyClass(TMatSoilStrategyClassRef AStrategyClass);
  // Sets the drainage type; leaving or entering undrained (C) switches the
  // tension cut-off of the model (when it has one).
  void SetDrainage(TDrainageSetting ADrainage);
  // With undrained (C) or non-porous: the saturated weight takes the
  // unsaturated one and the permeabilities become 0.
  void ApplyDrainageToUnitWeightsAndPermeabilities();

  // Without a strategy: NaN, false, the current drainage type.
  double CalcDefaultK0() override;
  bool HasOverconsolidationUI();
  TDrainageSetting GetRecommendedDrainageSetting();

  // The K0 determination of the strategy (nothing without one).
  void ReinitializeK0(bool AForce);
  // After a legacy file was read: the calculation type from the stored
  // assumption (1 manual, 2 automatic, otherwise from the values). Raises while
  // an update runs or without a strategy, changing nothing.
  void ReinitializeManualOrAutomatic();
  // Stores the calculation type as the assumption the legacy file keeps.
  void UpdateAssumptions();

  double GetLastRecordedSnapshotParameterValue(TMatPropKind AParameter) const;
  double GetLastRecordedSnapshotDefaultK0Value() const;
  const TParameterSetSnapshot* LastSnapshot() const { return FLastSnapshot.get(); }

  void SaveToArrayOfDoubles(std::span<double> AWriteArr, const TSystemOfUnits* ASystemOfUnits) override;
  void SetProjectWaterWeight(double AValue) override;
  bool CheckDesignValues(bool ADoMonitor) override;
  // The set's properties and those of its strategy (the model's, the flow's).
  void MakeAllPropertiesReadOnly() override;
  TQvxObject* TreeTargetObject() override { return FStrategy.get(); }
  PUserModel SelectedUserModel() const override { return FStrategy ? FStrategy->SelectedUserModel() : nullptr; }

  // The set's own properties, then the strategy's properties of names the set
  // does not declare.
  int GetIntrinsicPropertiesCount() override;
  TQvxIntrinsicProperty* GetIntrinsicProperty(int i) override;
  TQvxIntrinsicProperty* GetIntrinsicPropertyByName(const std::string& AName) override;
  void IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) override;

protected:
  friend class TMatSoilStrategy;

  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind ATriggeringParameter) override;
  // The strategy's property of a kind the set does not declare.
  TQvxIntrinsicProperty* undeclaredPropertyOfKind(TMatPropKind AKind) override;
  void PreprocessLoadValue(TMatPropKind AMatPropKind, double& AValue) override;
  bool _Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;
  void DoAssign(TQvxObject* ASource) override;
  void _Destroy() override;
  // The thermal step of the update pipeline (nothing here; thermal parameters
  // come with their own rules).
  virtual void UpdateThermalParameters(TMatPropKind ATriggeringParameter);

public:
  // The specific surface area from the fractions and an unfrozen water content
  // curve of APointCount points into ACurve. A failure shows an error box and
  // keeps the points written so far; false then.
  bool InitializeSSA(int APointCount, std::span<TVector2d> ACurve);

protected:
  void RecordParameterSetSnapshot(TMatPropKind ATriggeringParameter, double ADefaultK0);

private:
  // The strategy's property of a name the set does not declare; none.
  TQvxIntrinsicProperty* strategyPropertyByName(const std::string& AName);
  // The strategy's properties the set publishes, in the strategy's order.
  std::vector<TQvxIntrinsicProperty*> strategyProperties();
  void setDerivedValue(TMatPropKind AKind, double AValue);
  void updateInterfaceStrength(TMatPropKind ATriggeringParameter);
  void switchStrategy(TMatSoilStrategyClassRef AStrategyClass);
  // A stored drainage type the model does not support becomes the one the model adopts, with a log line.
  void adoptSupportedDrainage();
  void assignFrom(TQvxObject* ASource);

  std::unique_ptr<TParameterSetSnapshot> FLastSnapshot;
  // The parameter of each value of the last snapshot (by position in the
  // list), while the list stays as it was then.
  std::vector<std::uint16_t> FSnapshotParameters;
  std::uint32_t FSnapshotListVersion = 0;
  TNotifyEvent FOnChangeOfStrategyClass;
  QvxPtr<TMatSoilStrategy> FStrategy;
  TDrainageSetting FPreviousDrainage = dsDrained;
  bool FIsCreatingStrategy = false;
};

// Shows a design-value finding in a message box: an error box (answer false),
// or an OK/Cancel warning whose Cancel (the default button) lets the check go
// on. The additional message follows after an empty line.
bool CheckDesignValuesMonitor(TValidateEventType AEventType, const std::string& AEventString,
                              TMatPropKind AEventParameter, std::int32_t AIndexer,
                              const std::string& AAdditionalMessage);

// Registers TMatSoil under "SoilMat" in the object class registry when the
// hidden toggle USE_LEGACY_MATERIALS is on (the program's start calls it).
void RegisterLegacySoilMaterialClass();

}  // namespace qvx
