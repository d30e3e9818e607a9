// The soil-model strategies: one class per soil model, each publishing the
// model's own parameters on its soil set, giving their initial values, deriving
// what follows from a change, and checking them for plausibility.
//
// Built here: linear elastic (1), Mohr-Coulomb (2), Hardening Soil (3) and its
// small-strain variant (4), Soft Soil (5) and Soft Soil Creep (6), Modified
// Cam-Clay (8) and the two Sekiguchi-Ohta models (11, 12). A soil set of another
// model has no strategy until its class exists (SoilStrategyClassFor gives none).
//
// Strategies keep no state between calls: what they derive is stored in the
// set's parameters. Findings go to the validation function the caller passes.
#pragma once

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

// Registers the strategy classes built so far: as the strategies of their soil
// models and, by type name, in the object class registry. The program's start
// calls it; Unregister undoes it at the end.
void RegisterSoilStrategyClasses();
void UnregisterSoilStrategyClasses();

}  // namespace qvx
