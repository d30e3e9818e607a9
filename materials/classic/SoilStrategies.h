// The soil-model strategies: one class per soil model, each publishing the
// model's own parameters on its soil set, giving their initial values, deriving
// what follows from a change, and checking them for plausibility.
//
// Every soil model has its strategy: linear elastic (1), Mohr-Coulomb (2),
// Hardening Soil (3) and its small-strain variant (4), Soft Soil (5) and Soft
// Soil Creep (6), jointed rock (7), Modified Cam-Clay (8), NGI-ADP (9),
// Hoek-Brown (10), the two Sekiguchi-Ohta models (11, 12), concrete (13),
// UBC3D-RUZ (14), UDCAM-S (15) and the user-defined model (100).
//
// Strategies keep no state between calls: what they derive is stored in the
// set's parameters. Findings go to the validation function the caller passes.
#pragma once

#include <array>

#include <span>

#include "materials/classic/MaterialsSoil.h"

namespace qvx {

// K0nc of the normally consolidated state for a critical-state slope M, from
// the ratio of the compression and swelling indices (AKappa, ALambda; starred or
// plain give the same answer) and Poisson's ratio: the chosen root of a cubic
// (see SolveK0NcCubic). A ratio that is no number gives -1.
double CalculateK0NcFromM(double AKappa, double ALambda, double AM, double ANu);

// The root of a x^3 + b x^2 + c x + d = 0 that stands for K0nc: with one real
// root that root; with three the largest, after every root above 1 was replaced
// by -1. A leading coefficient of 0 solves the quadratic (or linear) equation
// left, taking the larger real root under the same rule; an equation without a
// real root (or without unknown) gives -1.
double SolveK0NcCubic(double a, double b, double c, double d);

// The shear modulus of the critical-state models: 3 p_ref (1 - 2 nu) / (2 kappa* (1 + nu)), 0 for a zero divisor.
double CriticalStateShearModulus(double APRef, double ANu, double AKappaModified);

// ---------------------------------------------------------------------------
// Linear elastic and Mohr-Coulomb

class TMatSoilLinearElasticStrategy : public TMatSoilStrategy {
  QVX_METACLASS(TMatSoilLinearElasticStrategy, TMatSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatSoilLinearElasticStrategy"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(1); }
  static bool SupportsOverconsolidation(const TMatSoilStrategyClass&) { return false; }
  static TDrainageSettingSet SupportedDrainageTypes(const TMatSoilStrategyClass&) {
    return {dsDrained, dsUndrainedA, dsUndrainedC, dsNonPorous};
  }

  double DefaultK0ForModel() override;
  TDrainageSetting GetRecommendedDrainageSetting() override;
  bool ParametersAreDefaults(TMatPropKind ADefaultParameter) override;
  void UpdateParameters(TMatPropKind ATriggeringParameter) override;
  bool Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;

  // The stiffness relations of E, G, E_oed, V_s and V_p with nu and the unit
  // weight, the depth increase in Young's and shear form, then the undrained update.
  static void UpdateParametersMatSoilLinearElasticAndMohrCoulomb(TMatSoil& AMaterial,
                                                                 TMatPropKind ATriggeringParameter);
  // E_inc and the reference level exactly 0 and the standard undrained behaviour.
  static bool AdvancedParametersAreDefaultsMatSoilLinearElasticAndMohrCoulomb(TMatSoil& AMaterial);

protected:
  void CreateParameters() override;
  void InitializeStrategyProps() override;
};

// Not derived from the linear-elastic strategy: the two models are unrelated
// (no values carry over between them), they share the stiffness relations only.
class TMatSoilMohrCoulombStrategy : public TMatSoilStrategy {
  QVX_METACLASS(TMatSoilMohrCoulombStrategy, TMatSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatSoilMohrCoulombStrategy"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(2); }
  static bool SupportsOverconsolidation(const TMatSoilStrategyClass&) { return false; }
  static TDrainageSettingSet SupportedDrainageTypes(const TMatSoilStrategyClass&) {
    return {dsDrained, dsUndrainedA, dsUndrainedB, dsUndrainedC, dsNonPorous};
  }

  double DefaultK0ForModel() override;
  TDrainageSetting GetRecommendedDrainageSetting() override;
  bool ParametersAreDefaults(TMatPropKind ADefaultParameter) override;
  void UpdateParameters(TMatPropKind ATriggeringParameter) override;
  bool Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;

protected:
  void CreateParameters() override;
  void InitializeStrategyProps() override;
};

// ---------------------------------------------------------------------------
// Hardening Soil

class TMatSoilHardeningSoilStrategy : public TMatSoilStrategy {
  QVX_METACLASS(TMatSoilHardeningSoilStrategy, TMatSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatSoilHardeningSoilStrategy"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(3); }
  static bool SupportsOverconsolidation(const TMatSoilStrategyClass&) { return true; }
  static bool UsesUnloadingReloadingPoissonRatio(const TMatSoilStrategyClass&) { return true; }
  static bool IsK0DependencyParameter(const TMatSoilStrategyClass& Self, TMatPropKind AKind);
  static TDrainageSettingSet SupportedDrainageTypes(const TMatSoilStrategyClass&) {
    return {dsDrained, dsUndrainedA, dsUndrainedB};
  }

  double DefaultK0ForModel() override;
  TDrainageSetting GetRecommendedDrainageSetting() override;
  bool ParametersAreDefaults(TMatPropKind ADefaultParameter) override;
  void UpdateParameters(TMatPropKind ATriggeringParameter) override;
  // Writes K0nc, and M, Kfac and Gi0ref as the check derives them; a failing
  // Eoed/E50 and K0nc are corrected in the array and in the set.
  void SaveToArrayOfDoubles(std::span<double> AWriteArr, const TSystemOfUnits* ASystemOfUnits) override;
  bool Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;
  bool CheckDesignValues(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;

protected:
  void CreateParameters() override;
  void InitializeStrategyProps() override;

private:
  // The update's last check: a cycle that checks the very same values again
  // (a changed value runs two cycles) takes its result, the check being a pure
  // function of them.
  struct TLastCheck {
    bool Valid = false;
    std::array<double, 9> Inputs{};
    bool Consistent = false;
    double M = 0, KFac = 0, Gi0Ref = 0;
  };
  TLastCheck FLastCheck;
};

class TMatSoilHardeningSoilSmallStrainStrategy : public TMatSoilHardeningSoilStrategy {
  QVX_METACLASS(TMatSoilHardeningSoilSmallStrainStrategy, TMatSoilHardeningSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatSoilHardeningSoilSmallStrainStrategy"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(4); }

  bool Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;

protected:
  void CreateParameters() override;
  void InitializeStrategyProps() override;
};

// ---------------------------------------------------------------------------
// Soft soils and critical-state models

// What Soft Soil and Sekiguchi-Ohta share: the input by Cc, Cs and e_init.
class TMatSoilSoftSoilStrategy : public TMatSoilStrategy {
  QVX_METACLASS(TMatSoilSoftSoilStrategy, TMatSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatSoilSoftSoilStrategy"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(5); }
  static bool SupportsOverconsolidation(const TMatSoilStrategyClass&) { return true; }
  static bool UsesUnloadingReloadingPoissonRatio(const TMatSoilStrategyClass&) { return true; }
  static TDrainageSettingSet SupportedDrainageTypes(const TMatSoilStrategyClass&) { return {dsDrained, dsUndrainedA}; }

  double DefaultK0ForModel() override;
  bool ParametersAreDefaults(TMatPropKind ADefaultParameter) override;
  void UpdateParameters(TMatPropKind ATriggeringParameter) override;
  bool Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;

  // lambda*, kappa* (and n_init) from Cc, Cs and e with the alternatives on and a
  // trigger other than ppInitialize, otherwise Cc and Cs from lambda*, kappa*;
  // the editability that goes with it and the index ratio.
  static void UpdateAlternativeInput(TMatSoilStrategy& AStrategy, TMatPropKind ATriggeringParameter);
  // The three index checks (named on Cc and Cs while the alternatives are on).
  static void ValidateIndices(TMatSoilStrategy& AStrategy, const TValidateEventFunc& AValidateEventFunc,
                              bool& AContinueValidating, bool& AResult);
  // M from K0nc, nu, lambda*, kappa*; a Mohr-Coulomb M above it wins and lowers K0nc.
  void UpdateMFromK0Nc();
  // The alternative input of a time-dependent index (Ca for mu* or alpha*).
  static void UpdateCreepIndex(TMatSoilStrategy& AStrategy, TMatPropKind AIndex, TMatPropKind ATriggeringParameter);

protected:
  void CreateParameters() override;
  void InitializeStrategyProps() override;
};

class TMatSoilSoftSoilCreepStrategy : public TMatSoilSoftSoilStrategy {
  QVX_METACLASS(TMatSoilSoftSoilCreepStrategy, TMatSoilSoftSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatSoilSoftSoilCreepStrategy"; }
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(6); }

  void UpdateParameters(TMatPropKind ATriggeringParameter) override;
  bool Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;

protected:
  void CreateParameters() override;
  void InitializeStrategyProps() override;
};

class TMatSoilModifiedCamClayStrategy : public TMatSoilStrategy {
  QVX_METACLASS(TMatSoilModifiedCamClayStrategy, TMatSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatSoilModifiedCamClayStrategy"; }
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(8); }
  static bool SupportsOverconsolidation(const TMatSoilStrategyClass&) { return true; }
  static bool UsesUnloadingReloadingPoissonRatio(const TMatSoilStrategyClass&) { return true; }
  static TDrainageSettingSet SupportedDrainageTypes(const TMatSoilStrategyClass&) { return {dsDrained, dsUndrainedA}; }

  double DefaultK0ForModel() override;
  void UpdateParameters(TMatPropKind ATriggeringParameter) override;
  bool Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;

  // The interface checks Modified Cam-Clay, Sekiguchi-Ohta and the user-defined model share.
  static void ValidateInterface(TMatSoil& AMaterial, const TValidateEventFunc& AValidateEventFunc,
                                bool& AContinueValidating, bool& AResult);

protected:
  void CreateParameters() override;
  void InitializeStrategyProps() override;
};

class TMatSoilSekiguchiOhtaStrategy : public TMatSoilStrategy {
  QVX_METACLASS(TMatSoilSekiguchiOhtaStrategy, TMatSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatSoilSekiguchiOhtaStrategy"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(11); }
  static bool SupportsOverconsolidation(const TMatSoilStrategyClass&) { return true; }
  static bool UsesUnloadingReloadingPoissonRatio(const TMatSoilStrategyClass&) { return true; }
  static TDrainageSettingSet SupportedDrainageTypes(const TMatSoilStrategyClass&) { return {dsDrained, dsUndrainedA}; }

  double DefaultK0ForModel() override;
  bool ParametersAreDefaults(TMatPropKind ADefaultParameter) override;
  void UpdateParameters(TMatPropKind ATriggeringParameter) override;
  bool Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;

protected:
  void CreateParameters() override;
  void InitializeStrategyProps() override;
};

class TMatSoilSekiguchiOhtaEVPStrategy : public TMatSoilSekiguchiOhtaStrategy {
  QVX_METACLASS(TMatSoilSekiguchiOhtaEVPStrategy, TMatSoilSekiguchiOhtaStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatSoilSekiguchiOhtaEVPStrategy"; }
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(12); }

  void UpdateParameters(TMatPropKind ATriggeringParameter) override;
  bool Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;

protected:
  void CreateParameters() override;
};

// ---------------------------------------------------------------------------
// Rock

// Anisotropic elastic rock with up to three planes of weakness. Plane values
// are parameters with the plane number as indexer.
class TMatSoilJointedRockStrategy : public TMatSoilStrategy {
  QVX_METACLASS(TMatSoilJointedRockStrategy, TMatSoilStrategy)

public:
  static constexpr int kPlaneCount = 3;
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatSoilJointedRockStrategy"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(7); }
  static bool SupportsOverconsolidation(const TMatSoilStrategyClass&) { return false; }
  static TDrainageSettingSet SupportedDrainageTypes(const TMatSoilStrategyClass&) { return {dsDrained, dsNonPorous}; }

  double DefaultK0ForModel() override;
  void UpdateParameters(TMatPropKind ATriggeringParameter) override;
  bool Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;

  // The tension cut-off switch of plane 1 to 3.
  static TMatPropKind TensionCutOffKind(int APlane);

protected:
  void CreateParameters() override;
  void InitializeStrategyProps() override;
};

// Rock whose strength constants m_b, s and a follow from the geological strength index.
class TMatSoilHoekBrownStrategy : public TMatSoilStrategy {
  QVX_METACLASS(TMatSoilHoekBrownStrategy, TMatSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatSoilHoekBrownStrategy"; }
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(10); }
  static bool SupportsOverconsolidation(const TMatSoilStrategyClass&) { return false; }
  static TDrainageSettingSet SupportedDrainageTypes(const TMatSoilStrategyClass&) { return {dsDrained, dsNonPorous}; }

  double DefaultK0ForModel() override;
  // The base captions, then E'_rm (drained) or E_rm (non-porous); another
  // drainage type raises "Unexpected drainage setting: %d".
  void UpdateCaptionsForDrainageSetting() override;
  void UpdateParameters(TMatPropKind ATriggeringParameter) override;
  bool Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;

  // The dilatancy limit with the stored constants: true when it passes;
  // ALimit is the suggested maximum dilatancy angle.
  bool DilatancyLimitPasses(double& ALimit) const;

protected:
  void CreateParameters() override;
  void InitializeStrategyProps() override;
};

// ---------------------------------------------------------------------------
// Concrete and liquefiable sand

// Shotcrete-like concrete with optional time-dependent strength, shrinkage and creep.
class TMatSoilConcreteStrategy : public TMatSoilStrategy {
  QVX_METACLASS(TMatSoilConcreteStrategy, TMatSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatSoilConcreteStrategy"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(13); }
  static bool SupportsOverconsolidation(const TMatSoilStrategyClass&) { return false; }
  static bool IsK0DependencyParameter(const TMatSoilStrategyClass& Self, TMatPropKind AKind);
  static TDrainageSettingSet SupportedDrainageTypes(const TMatSoilStrategyClass&) { return {dsDrained, dsNonPorous}; }

  TStrengthFunction StrengthFunction() const;
  void SetStrengthFunction(TStrengthFunction AValue);
  bool IsTimeDependentBehaviour() const { return SwitchOn(ppIsTimeDependentBehaviour); }
  void SetIsTimeDependentBehaviour(bool AValue) { SetSwitchOn(ppIsTimeDependentBehaviour, AValue); }
  bool IsShrinkageBehaviour() const { return SwitchOn(ppIsShrinkageBehaviour); }
  void SetIsShrinkageBehaviour(bool AValue) { SetSwitchOn(ppIsShrinkageBehaviour, AValue); }
  bool IsCreepBehaviour() const { return SwitchOn(ppIsCreepBehaviour); }
  void SetIsCreepBehaviour(bool AValue) { SetSwitchOn(ppIsCreepBehaviour, AValue); }

  double DefaultK0ForModel() override;
  // A stored f_c,1/f_c,28 of -1, -2 or -3 names the strength function Class J1 to J3.
  void PreprocessLoadValue(TMatPropKind AMatPropKind, double& AValue) override;
  void SaveToArrayOfDoubles(std::span<double> AWriteArr, const TSystemOfUnits* ASystemOfUnits) override;
  void UpdateParameters(TMatPropKind ATriggeringParameter) override;
  bool Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;

protected:
  void CreateParameters() override;
  void InitializeStrategyProps() override;
};

// Liquefiable sand; it derives its undrained values from its own stiffness numbers.
class TMatSoilUBC3DPLMStrategy : public TMatSoilStrategy {
  QVX_METACLASS(TMatSoilUBC3DPLMStrategy, TMatSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatSoilUBC3DPLMStrategy"; }
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(14); }
  static bool SupportsOverconsolidation(const TMatSoilStrategyClass&) { return false; }
  static bool IsK0DependencyParameter(const TMatSoilStrategyClass&, TMatPropKind AKind) { return AKind == ppPhip; }
  static TDrainageSettingSet SupportedDrainageTypes(const TMatSoilStrategyClass&) { return {dsDrained, dsUndrainedA}; }

  double DefaultK0ForModel() override;
  bool ParametersAreDefaults(TMatPropKind ADefaultParameter) override;
  void UpdateParameters(TMatPropKind ATriggeringParameter) override;
  void UpdateUndrainedStandard(TMatSoil& AMaterial, TMatPropKind ATriggeringParameter) override;
  void UpdateUndrainedManualStiffnessDependentKw(TMatSoil& AMaterial, TMatPropKind ATriggeringParameter) override;
  void UpdateUndrainedManualConstantKw(TMatSoil& AMaterial, TMatPropKind ATriggeringParameter) override;
  bool Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;

  // nu' = (3K' - 2G') / (2 (3K' + G')) from the elastic stiffness numbers; 0 for a zero divisor.
  double EffectivePoissonRatio() const;

protected:
  void CreateParameters() override;
  void InitializeStrategyProps() override;

private:
  void setToDefaults();
};

// ---------------------------------------------------------------------------
// Undrained shear strength

// NGI-ADP: anisotropic undrained strengths and failure strains of clay.
class TMatSoilAnisotropicShearStrengthStrategy : public TMatSoilStrategy {
  QVX_METACLASS(TMatSoilAnisotropicShearStrengthStrategy, TMatSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatSoilAnisotropicShearStrengthStrategy"; }
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(9); }
  static bool SupportsOverconsolidation(const TMatSoilStrategyClass&) { return false; }
  static TDrainageSettingSet SupportedDrainageTypes(const TMatSoilStrategyClass&) { return {dsDrained, dsUndrainedC}; }

  double DefaultK0ForModel() override;
  // A stored undrained (B) becomes undrained (C).
  TDrainageSetting AdoptedDrainage(TDrainageSetting AStored) override;
  void UpdateParameters(TMatPropKind ATriggeringParameter) override;
  // Range, order and consistency checks; a failed consistency check asks
  // whether to change the failure strain in direct simple shear.
  bool Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;

  bool IsCalculatingGammapDSS() const { return FCalculatingGammapDSS; }

protected:
  void CreateParameters() override;
  void InitializeStrategyProps() override;

private:
  // The search for a failure strain in direct simple shear that passes the
  // consistency check; the set's value is restored whatever happens.
  void RecommendGammapDSS(std::string& AMessage, TMatPropKind& AParameter);
  static bool AlwaysContinueValidation(TValidateEventType, const std::string&, TMatPropKind, std::int32_t,
                                       const std::string&) {
    return true;
  }
  bool validateStrengths(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating, bool& AResult);

  bool FCalculatingGammapDSS = false;
  bool FGammapDSSFound = false;
};

// UDCAM-S: undrained (C) clay by strengths relative to the compression strength.
class TMatSoilUDCAMSimplifiedStrategy : public TMatSoilStrategy {
  QVX_METACLASS(TMatSoilUDCAMSimplifiedStrategy, TMatSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatSoilUDCAMSimplifiedStrategy"; }
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(15); }
  static bool SupportsOverconsolidation(const TMatSoilStrategyClass&) { return false; }
  static TDrainageSettingSet SupportedDrainageTypes(const TMatSoilStrategyClass&) { return {dsUndrainedC}; }

  double DefaultK0ForModel() override;
  TDrainageSetting AdoptedDrainage(TDrainageSetting AStored) override;
  void UpdateParameters(TMatPropKind ATriggeringParameter) override;
  bool Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;

protected:
  void CreateParameters() override;
  void InitializeStrategyProps() override;
};

// ---------------------------------------------------------------------------
// User-defined

// A model of a user library of UserDLLs(); fifty generic user parameters, as
// many shown as the chosen model has.
class TMatSoilUserDefinedStrategy : public TMatSoilStrategy {
  QVX_METACLASS(TMatSoilUserDefinedStrategy, TMatSoilStrategy)

public:
  static constexpr int kUserParameterCount = 50;
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatSoilUserDefinedStrategy"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(100); }
  static bool SupportsOverconsolidation(const TMatSoilStrategyClass&) { return false; }
  static TDrainageSettingSet SupportedDrainageTypes(const TMatSoilStrategyClass&) {
    return {dsDrained, dsUndrainedA, dsNonPorous};
  }

  PUserModel UserModel() const { return FUserModel; }
  std::string DLLName() const;
  std::string UserModelName() const;
  // "%s - %s": library and model name.
  std::string FullyQualifiedUserModelName() const;
  PUserModel SelectedUserModel() const override { return FUserModel; }

  double DefaultK0ForModel() override;
  void UpdateParameters(TMatPropKind ATriggeringParameter) override;
  void UpdateInterfaceStiffness() override;
  bool Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;
  void AssignFromStrategy(TMatSoilStrategy* ASource) override;

protected:
  void CreateParameters() override;
  void InitializeStrategyProps() override;

private:
  TIPTextFromList* dllNameProperty() const;
  TIPTextFromList* userModelProperty() const;
  void refillModelList();
  void updateUserParameterVisibility(TMatPropKind ATriggeringParameter);

  std::string FOldSelectedDLLName;
  std::string FOldSelectedUserModel;
  PUserModel FUserModel = nullptr;
};

// ---------------------------------------------------------------------------

// Registers the strategy classes built so far: as the strategies of their soil
// models and, by type name, in the object class registry. The program's start
// calls it; Unregister undoes it at the end.
void RegisterSoilStrategyClasses();
void UnregisterSoilStrategyClasses();

}  // namespace qvx
