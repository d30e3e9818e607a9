// Classic material classes for tests: a class that declares a parameter of each
// kind (plain, with limits, angle, void ratio, user-defined with a unit text,
// derived, two of one kind) and records its update cycles; a class of many plain
// parameters for benchmarks; and makers of them. Later sets (soil, structures)
// add their makers here.
#pragma once

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "materials/classic/MaterialEnumerations.h"
#include "materials/classic/MaterialTableProperties.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/classic/QvxMaterials.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "tests/support/CanonicalSoils.h"

namespace qvx::test {

// Positions in the array of doubles of TTestClassicMaterial.
inline constexpr std::int32_t kTestERefIndex = 0;
inline constexpr std::int32_t kTestRInterIndex = 1;
inline constexpr std::int32_t kTestPhiIndex = 2;
inline constexpr std::int32_t kTestPsiIndex = 3;
inline constexpr std::int32_t kTestEinitIndex = 4;
inline constexpr std::int32_t kTestUser1Index = 5;
inline constexpr std::int32_t kTestUser2Index = 6;
inline constexpr std::int32_t kTestPhi2Index = 7;
// One past the last stored position.
inline constexpr std::int32_t kTestArrayLength = 8;

class TTestClassicMaterial : public TQvxMaterial {
  QVX_METACLASS(TTestClassicMaterial, TQvxMaterial)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TestMat"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Test material"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Tests"; }

  // Every update cycle's trigger, in order.
  std::vector<TMatPropKind> Triggers;
  // What SelectedUserModel answers.
  TUserModel UserModel;
  bool HasUserModel = false;

  PUserModel SelectedUserModel() const override { return HasUserModel ? &UserModel : nullptr; }

  // The tables of every kind.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    const TQvxIntrinsicPropertyConfig none{};
    AddDeclaration(list, ppElastoplasticMKTable, &TIPElastoplasticMKTable::StaticClassType(), none);
    AddDeclaration(list, ppN1Eps1Table, &TIPNEpsilonTable::StaticClassType(), none);
    AddDeclaration(list, ppSkinResistanceTable, &TIPSkinResistanceTable::StaticClassType(), none);
    AddDeclaration(list, ppLateralResistanceTable, &TIPLateralResistanceTable::StaticClassType(), none);
    AddDeclaration(list, ppTableUnfrozenWaterContent, &TIPTableUnfrozenWaterContent::StaticClassType(), none);
    return list;
  }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override {
    inherited::ConstructCreate(AObjectManager);
    FNameOfMaterial = "Test";
    AddNewParameter(ppERef, kTestERefIndex);
    AddNewParameter(ppRInter, kTestRInterIndex);
    AddNewParameter(ppPhi, kTestPhiIndex, true, true, kNoIndexer, &TMatParameterAngle::StaticClassType());
    AddNewParameter(ppPsi, kTestPsiIndex, true, true, kNoIndexer, &TMatParameterAngle::StaticClassType());
    AddNewParameter(ppEinit, kTestEinitIndex, true, true, kNoIndexer, &TMatParameterVoidRatio::StaticClassType());
    AddNewParameter(ppUser, kTestUser1Index, true, true, 1, &TMatParameterUserDefined::StaticClassType());
    AddNewParameter(ppUser, kTestUser2Index, true, true, 2, &TMatParameterUserDefined::StaticClassType());
    AddNewParameter(ppPhi, kTestPhi2Index, true, true, 2, &TMatParameterAngle::StaticClassType());
    AddNewParameter(ppNu, kDerivedIndexInArray);
    AddNewParameter(ppConsiderGapClosure, kDerivedIndexInArray);
  }
  void DoUpdateParameters(TMatPropKind ATriggeringParameter) override {
    inherited::DoUpdateParameters(ATriggeringParameter);
    Triggers.push_back(ATriggeringParameter);
  }
};

// The kinds a material of many plain parameters registers: the first ACount
// kinds after ppInitialize with a description of their own that no base
// declaration uses.
inline std::vector<TMatPropKind> DistinctParameterKinds(std::size_t ACount) {
  std::set<std::string> seen{"Name",         "TypeName", "Comments",       "UserFeatures",    "Metadata",
                             "MaterialName", "Colour",   "MaterialNumber", "MaterialParValue"};
  std::vector<TMatPropKind> kinds;
  for (std::size_t i = static_cast<std::size_t>(ppInitialize) + 1;
       i < EnumCount<TMatPropKind>() && kinds.size() < ACount; ++i) {
    const auto kind = static_cast<TMatPropKind>(i);
    const std::string description(ParameterInfoArray[kind].Description);
    if (description.empty() || !seen.insert(description).second) continue;
    kinds.push_back(kind);
  }
  return kinds;
}

// A material of 100 plain parameters, stored at positions 0 to 99.
class TManyParametersMaterial : public TQvxMaterial {
  QVX_METACLASS(TManyParametersMaterial, TQvxMaterial)

public:
  static constexpr std::size_t kParameterCount = 100;
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ManyParMat"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Many parameters"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Tests"; }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override {
    inherited::ConstructCreate(AObjectManager);
    static const std::vector<TMatPropKind> kinds = DistinctParameterKinds(kParameterCount);
    std::int32_t index = 0;
    for (TMatPropKind kind : kinds) AddNewParameter(kind, index++);
  }
};

// A soil material of the test: the soil-model choice as the soil set declares
// it (101 names, in display order), a drainage choice, the library and model of
// a user-defined soil model and the unfrozen-water choice; ppPhi as its one parameter.
class TTestSoilMaterial : public TMatSoil_Virtual {
  QVX_METACLASS(TTestSoilMaterial, TMatSoil_Virtual)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TestSoilMat"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Test soil"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Soil and interfaces"; }

  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    const std::vector<std::string> names = SoilModelNames();
    AddDeclaration(list, ppSoilModel, &TIPSoilModelEnumeration::StaticClassType(), names,
                   SoilModelNamesInDisplayOrder(names), TQvxIntrinsicPropertyConfig{});
    AddDeclaration(list, ppDrainage, &TIPEnumerationTyped<TDrainageSetting>::StaticClassType(),
                   EnumerationCaptions<TDrainageSetting>(), TQvxIntrinsicPropertyConfig{});
    AddDeclaration(list, ppUnfrozenWaterContent, &TIPUnfrozenWaterContent::StaticClassType(),
                   EnumerationCaptions<TUnfrozenWaterContent>(), TQvxIntrinsicPropertyConfig{});
    AddDeclaration(list, ppUserDLLName, &TIPUdsmList::StaticClassType(), TQvxIntrinsicPropertyConfig{});
    AddDeclaration(list, ppUserModel, &TIPTextFromList::StaticClassType(), TQvxIntrinsicPropertyConfig{});
    return list;
  }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override {
    inherited::ConstructCreate(AObjectManager);
    FNameOfMaterial = "Soil";
    AddNewParameter(ppPhi, 0, true, true, kNoIndexer, &TMatParameterAngle::StaticClassType());
  }
};

// ---------------------------------------------------------------------------
// Soil sets with stand-in strategies (test values until the model strategies come)

// Where the stand-ins keep their model parameter in the array of doubles.
inline constexpr std::int32_t kTestStrategyERefIndex = 40;

// A stand-in strategy of model 2: every drainage type, default K0 0.5, no
// overconsolidation, a tension cut-off switch and one model parameter (ppERef).
// Records the triggers of its update steps.
class TTestSoilStrategy : public TMatSoilStrategy {
  QVX_METACLASS(TTestSoilStrategy, TMatSoilStrategy)

public:
  static constexpr double kDefaultK0 = 0.5;
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TestSoilStrategy"; }
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(2); }
  static bool SupportsOverconsolidation(const TMatSoilStrategyClass&) { return false; }
  static TDrainageSettingSet SupportedDrainageTypes(const TMatSoilStrategyClass&) {
    return {dsDrained, dsUndrainedA, dsUndrainedB, dsUndrainedC, dsNonPorous};
  }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    AddMaterialIntrinsicPropertyDeclaration(list, ppTensionCutOff, &TIPBoolean::StaticClassType(),
                                            TQvxIntrinsicPropertyConfig{ipkAdvanced});
    return list;
  }

  std::vector<TMatPropKind> Triggers;
  double DefaultK0ForModel() override { return kDefaultK0; }
  void UpdateParameters(TMatPropKind ATriggeringParameter) override { Triggers.push_back(ATriggeringParameter); }

protected:
  void CreateParameters() override {
    inherited::CreateParameters();
    AddParameter(ppERef, kTestStrategyERefIndex);
  }
};

// A stand-in of model 3 derived from the first (as one model refines another):
// drained and undrained (A) only, default K0 0.6, overconsolidation, and an
// unloading-reloading Poisson's ratio.
class TTestSoilStrategyRefined : public TTestSoilStrategy {
  QVX_METACLASS(TTestSoilStrategyRefined, TTestSoilStrategy)

public:
  static constexpr double kDefaultK0 = 0.6;
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TestSoilStrategyRefined"; }
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(3); }
  static bool SupportsOverconsolidation(const TMatSoilStrategyClass&) { return true; }
  static bool UsesUnloadingReloadingPoissonRatio(const TMatSoilStrategyClass&) { return true; }
  static TDrainageSettingSet SupportedDrainageTypes(const TMatSoilStrategyClass&) { return {dsDrained, dsUndrainedA}; }
  double DefaultK0ForModel() override { return kDefaultK0; }
};

// The classes serve their models while the scope lasts; the classes
// registered for those models before come back afterwards.
class ScopedSoilStrategyClasses {
public:
  explicit ScopedSoilStrategyClasses(std::initializer_list<TMatSoilStrategyClassRef> AClasses) {
    for (TMatSoilStrategyClassRef c : AClasses) {
      FPrevious.emplace_back(c, SoilStrategyClassFor(c->SoilModel()));
      RegisterSoilStrategyClass(c);
    }
  }
  ~ScopedSoilStrategyClasses() {
    for (auto it = FPrevious.rbegin(); it != FPrevious.rend(); ++it) {
      UnregisterSoilStrategyClass(it->first);
      RegisterSoilStrategyClass(it->second);
    }
  }
  ScopedSoilStrategyClasses(const ScopedSoilStrategyClasses&) = delete;
  ScopedSoilStrategyClasses& operator=(const ScopedSoilStrategyClasses&) = delete;

private:
  std::vector<std::pair<TMatSoilStrategyClassRef, TMatSoilStrategyClassRef>> FPrevious;
};

// The two stand-ins serve models 2 and 3 while the scope lasts; the classes
// registered for them before come back afterwards.
class ScopedTestSoilStrategies {
public:
  ScopedTestSoilStrategies()
      : FPrevious{SoilStrategyClassFor(SoilModelValue(2)), SoilStrategyClassFor(SoilModelValue(3))} {
    RegisterSoilStrategyClass(&TTestSoilStrategy::StaticClassType());
    RegisterSoilStrategyClass(&TTestSoilStrategyRefined::StaticClassType());
  }
  ~ScopedTestSoilStrategies() {
    UnregisterSoilStrategyClass(&TTestSoilStrategy::StaticClassType());
    UnregisterSoilStrategyClass(&TTestSoilStrategyRefined::StaticClassType());
    for (TMatSoilStrategyClassRef previous : FPrevious) RegisterSoilStrategyClass(previous);
  }
  ScopedTestSoilStrategies(const ScopedTestSoilStrategies&) = delete;
  ScopedTestSoilStrategies& operator=(const ScopedTestSoilStrategies&) = delete;

private:
  TMatSoilStrategyClassRef FPrevious[2];
};

// A soil set with the stand-in strategy of the model number (none for 0 or 16 to 99).
inline QvxPtr<TMatSoil> MakeSoilSet(int AModel, TQvxObjectManager* AObjectManager = nullptr) {
  QvxPtr<TMatSoil> soil = MetaClassAccess::Downcast<TMatSoil>(TMatSoil::StaticClassType().Create(AObjectManager));
  soil->SetStrategyClass(SoilStrategyClassFor(SoilModelValue(AModel)));
  return soil;
}

// The canonical models' soil materials: "Sand" (number 1, drained, model 2)
// and "Clay" (number 2, undrained (A), model 3). Needs ScopedTestSoilStrategies.
inline QvxPtr<TMatSoil> MakeCanonicalSoilSet(int ANumber, TQvxObjectManager* AObjectManager = nullptr) {
  const bool sand = ANumber == 1;
  const TCanonicalSoil& values = kCanonicalSoils[sand ? 0 : 1];
  QvxPtr<TMatSoil> soil = MakeSoilSet(sand ? 2 : 3, AObjectManager);
  soil->SetIdentification(values.Identification);
  soil->SetNumber(ANumber);
  soil->SetParameterValue(ppGammaUnsat, values.GammaUnsat);
  soil->SetParameterValue(ppGammaSat, values.GammaSat);
  soil->SetParameterValue(ppERef, values.ERef);
  soil->SetParameterValue(ppNu, values.Nu);
  soil->SetParameterValue(ppPhi, values.Phi);
  if (values.UndrainedA) soil->DrainageProp()->SetValue(dsUndrainedA);
  return soil;
}

// ---------------------------------------------------------------------------
// Soil sets with the model strategies (the registered classes, no stand-ins)

// Values written as a reader writes them (presentation values, no update
// cycles), then the one initialisation cycle of a read set.
inline void LoadSoilValues(TMatSoil& ASoil, std::initializer_list<std::pair<TMatPropKind, double>> AValues) {
  ASoil.SetSuspendUpdatingParameters(true);
  for (const auto& [kind, value] : AValues)
    if (TMatParameter* parameter = ASoil.GetParameter(kind)) parameter->Value()->SetPresentationValue(value);
  ASoil.SetSuspendUpdatingParameters(false);
  ASoil.UpdateParameters(ppInitialize);
}

// Linear elastic (1) and Mohr-Coulomb (2): E 10000, nu 0.3, unit weight 20;
// Mohr-Coulomb with c 5 and phi 30.
inline QvxPtr<TMatSoil> MakeElasticModelSet(int AModel) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(AModel);
  soil->SetParameterValue(ppGammaUnsat, 20.0);
  soil->SetParameterValue(ppGammaSat, 20.0);
  soil->SetParameterValue(ppNu, 0.3);
  soil->SetParameterValue(ppERef, 10000.0);
  if (AModel == 2) {
    soil->SetParameterValue(ppCRef, 5.0);
    soil->SetParameterValue(ppPhi, 30.0);
  }
  return soil;
}

// Hardening Soil (3) or HS small (4): E50ref 20000, Eoed,ref 20000, Eur,ref
// 60000, nu 0.2, c 1, phi 30, psi 0, pref 100 kPa (in Pa: no units), m 0.5;
// small strain with G0ref 75000 (three times G_ur) and gamma0.7 1e-4.
inline QvxPtr<TMatSoil> MakeHardeningSoilSet(int AModel = 3) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(AModel);
  soil->SetParameterValue(ppGammaUnsat, 17.0);
  soil->SetParameterValue(ppGammaSat, 20.0);
  soil->SetParameterValue(ppCRef, 1.0);
  soil->SetParameterValue(ppPhi, 30.0);
  soil->SetParameterValue(ppE50Ref, 20000.0);
  soil->SetParameterValue(ppEOedRef, 20000.0);
  soil->SetParameterValue(ppEUrRef, 60000.0);
  if (AModel == 4) {
    soil->SetParameterValue(ppG0ref, 75000.0);
    soil->SetParameterValue(ppGamma07, 1e-4);
  }
  return soil;
}

// Soft Soil (5), Soft Soil Creep (6), Sekiguchi-Ohta (11, 12): lambda* 0.1,
// kappa* 0.02, c 1, phi 25, e_init 0.5; the viscous models with mu* (alpha*) 0.004.
// Modified Cam-Clay (8): lambda 0.15, kappa 0.03, M 1.2.
inline QvxPtr<TMatSoil> MakeSoftSoilSet(int AModel) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(AModel);
  soil->SetParameterValue(ppGammaUnsat, 16.0);
  soil->SetParameterValue(ppGammaSat, 17.0);
  soil->SetParameterValue(ppCRef, 1.0);
  soil->SetParameterValue(ppPhi, 25.0);
  if (AModel == 8) {
    soil->SetParameterValue(ppM, 1.2);
    soil->SetParameterValue(ppLambda, 0.15);
    soil->SetParameterValue(ppKappa, 0.03);
    return soil;
  }
  soil->SetParameterValue(ppLambdaModified, 0.1);
  soil->SetParameterValue(ppKappaModified, 0.02);
  if (AModel == 6) soil->SetParameterValue(ppMuModified, 0.004);
  if (AModel == 12) soil->SetParameterValue(ppAlphaModified, 0.004);
  return soil;
}

// Jointed rock (7): E_1 20000, nu_1 0.2, E_2 10000, nu_2 0.2, G_2 4000; plane 1
// with c 10, phi 30, psi 0 (one plane).
inline QvxPtr<TMatSoil> MakeJointedRockSet() {
  QvxPtr<TMatSoil> soil = MakeSoilSet(7);
  soil->SetParameterValue(ppGammaUnsat, 25.0);
  soil->SetParameterValue(ppGammaSat, 25.0);
  soil->SetParameterWithIdValue(ppNu, 1, 0.2);
  soil->SetParameterWithIdValue(ppERef, 1, 20000.0);
  soil->SetParameterWithIdValue(ppERef, 2, 10000.0);
  soil->SetParameterWithIdValue(ppNu, 2, 0.2);
  soil->SetParameterWithIdValue(ppG, 2, 4000.0);
  soil->SetParameterWithIdValue(ppCRef, 1, 10.0);
  soil->SetParameterWithIdValue(ppPhi, 1, 30.0);
  return soil;
}

// Hoek-Brown (10): E_rm 50000, nu 0.25, sigma_ci 25000, m_i 10, GSI 50, D 0,
// psi_max 10 and sigma_psi 0 (no dilatancy limit).
inline QvxPtr<TMatSoil> MakeHoekBrownSet() {
  QvxPtr<TMatSoil> soil = MakeSoilSet(10);
  soil->SetParameterValue(ppGammaUnsat, 25.0);
  soil->SetParameterValue(ppGammaSat, 25.0);
  soil->SetParameterValue(ppNu, 0.25);
  soil->SetParameterValue(ppERef, 50000.0);
  soil->SetParameterValue(ppSigCi, 25000.0);
  soil->SetParameterValue(ppMi, 10.0);
  soil->SetParameterValue(ppGSI, 50.0);
  soil->SetParameterValue(ppPsiMax, 10.0);
  return soil;
}

// Concrete (13): E_28 1.5e7, f_c,28 30000, f_cfn 1.0 and f_cun 0.5, phi_max 35,
// t_hyd 28 days, hour strains -0.03, -0.02, -0.01 (td off).
inline QvxPtr<TMatSoil> MakeConcreteSet() {
  QvxPtr<TMatSoil> soil = MakeSoilSet(13);
  soil->SetParameterValue(ppGammaUnsat, 24.0);
  soil->SetParameterValue(ppGammaSat, 24.0);
  soil->SetParameterValue(ppNu, 0.2);
  soil->SetParameterValue(ppE28, 1.5e7);
  soil->SetParameterValue(ppFc28, 30000.0);
  soil->SetParameterValue(ppFcFn, 1.0);
  soil->SetParameterValue(ppFcUn, 0.5);
  soil->SetParameterValue(ppPhimax, 35.0);
  soil->GetParameter(ppThyd)->Value()->SetValueInStandardUnits(28.0 * 86400.0);
  soil->SetParameterValue(ppEpsCp1, -0.03);
  soil->SetParameterValue(ppEpsCp2, -0.02);
  soil->SetParameterValue(ppEpsCp3, -0.01);
  return soil;
}

// UBC3D-RUZ (14): (N1)60 10, K_B^e 1000, K_G^e 800, K_G^p 600, phi_cv 33,
// phi_p 34, c 0 and sigma_t 0.
inline QvxPtr<TMatSoil> MakeUBC3DSet() {
  QvxPtr<TMatSoil> soil = MakeSoilSet(14);
  soil->SetParameterValue(ppGammaUnsat, 18.0);
  soil->SetParameterValue(ppGammaSat, 20.0);
  soil->SetParameterValue(ppN160, 10.0);
  soil->SetParameterValue(ppKBeModified, 1000.0);
  soil->SetParameterValue(ppKGeModified, 800.0);
  soil->SetParameterValue(ppKGpModified, 600.0);
  soil->SetParameterValue(ppPhiCv, 33.0);
  soil->SetParameterValue(ppPhip, 34.0);
  return soil;
}

// NGI-ADP (9), undrained (C): G_ur/s_u^A 500, s_u^A,ref 50, s_u^DSS/s_u^A 0.7,
// s_u^P/s_u^A 0.4, tau0/s_u^A 0.7, nu 0.495 (in undrained (C) the undrained
// one), failure strains eps_1f^C 2 %, gamma_f^DSS 4 %, eps_1f^E 4 %.
inline QvxPtr<TMatSoil> MakeNGIADPSet() {
  QvxPtr<TMatSoil> soil = MakeSoilSet(9);
  soil->SetParameterValue(ppGammaUnsat, 17.0);
  soil->SetParameterValue(ppGammaSat, 18.0);
  soil->SetDrainage(dsUndrainedC);
  soil->SetParameterValue(ppNu, 0.495);
  soil->SetParameterValue(ppGurSu, 500.0);
  soil->SetParameterValue(ppSuARef, 50.0);
  soil->SetParameterValue(ppSuDSS, 0.7);
  soil->SetParameterValue(ppSuP, 0.4);
  soil->SetParameterValue(ppEps1fCTX, 2.0);
  soil->SetParameterValue(ppGammafDSS, 4.0);
  soil->SetParameterValue(ppEps1fETX, 4.0);
  return soil;
}

// UDCAM-S (15): G_max/tau^C 500, tau^C_ref 50, tau^DSS/tau^C 0.7, tau^E/tau^C
// 0.4, tau0/tau^C 0.1, failure strains 2, 4 and 4 %.
inline QvxPtr<TMatSoil> MakeUDCAMSet() {
  QvxPtr<TMatSoil> soil = MakeSoilSet(15);
  soil->SetParameterValue(ppGammaUnsat, 17.0);
  soil->SetParameterValue(ppGammaSat, 18.0);
  soil->SetParameterValue(ppGmaxTauC, 500.0);
  soil->SetParameterValue(ppTauC, 50.0);
  soil->SetParameterValue(ppTauDSSTauC, 0.7);
  soil->SetParameterValue(ppTauETauC, 0.4);
  soil->SetParameterValue(ppTau0TauC, 0.1);
  soil->SetParameterValue(ppEps1fCTX, 2.0);
  soil->SetParameterValue(ppGammaDSS, 4.0);
  soil->SetParameterValue(ppEps1fETX, 4.0);
  return soil;
}

// A choice-list text of the soil set's strategy (library or model of a
// user-defined set), as a user makes it.
inline void ChooseSoilText(TMatSoil& ASoil, TMatPropKind AKind, const std::string& AValue) {
  auto* property = dynamic_cast<TIPText*>(ASoil.GetIntrinsicPropertyByName(TQvxMaterial::PropertyName(AKind)));
  if (!property) throw std::logic_error("the soil set has no text choice of that kind");
  property->SetValue(AValue);
}

// A user-defined set (100) of the library and model (none chosen when empty),
// G_ref 1000, c 5, phi 30.
inline QvxPtr<TMatSoil> MakeUserDefinedSet(const std::string& ALibrary = {}, const std::string& AModel = {}) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(100);
  soil->SetParameterValue(ppGammaUnsat, 18.0);
  soil->SetParameterValue(ppGammaSat, 20.0);
  soil->SetParameterValue(ppGRef, 1000.0);
  soil->SetParameterValue(ppCRef, 5.0);
  soil->SetParameterValue(ppPhi, 30.0);
  if (!ALibrary.empty()) ChooseSoilText(*soil, ppUserDLLName, ALibrary);
  if (!AModel.empty()) ChooseSoilText(*soil, ppUserModel, AModel);
  return soil;
}

// Records validation findings and answers them: warnings with WarningAnswer
// (true lets validation go on), errors with true.
struct TValidationRecorder {
  struct Finding {
    TValidateEventType Type;
    std::string Text;
    TMatPropKind Parameter;
    std::string Additional;
    std::int32_t Indexer = kNoIndexer;
  };
  std::vector<Finding> Findings;
  bool WarningAnswer = true;

  TValidateEventFunc Func() {
    return [this](TValidateEventType AType, const std::string& AText, TMatPropKind AParameter, std::int32_t AIndexer,
                  const std::string& AAdditional) {
      Findings.push_back({AType, AText, AParameter, AAdditional, AIndexer});
      return AType == veError || WarningAnswer;
    };
  }
  // The first finding whose text contains AText; none.
  const Finding* Find(std::string_view AText) const {
    for (const Finding& finding : Findings)
      if (finding.Text.find(AText) != std::string::npos) return &finding;
    return nullptr;
  }
  // The first finding on the kind; none.
  const Finding* On(TMatPropKind AParameter) const {
    for (const Finding& finding : Findings)
      if (finding.Parameter == AParameter) return &finding;
    return nullptr;
  }
  bool Has(TMatPropKind AParameter) const {
    for (const Finding& finding : Findings)
      if (finding.Parameter == AParameter) return true;
    return false;
  }
};

// Validates the set with a recorder (errors answered true, warnings with
// AWarningAnswer) and hands the recorder back; the result goes to AResult.
inline TValidationRecorder ValidatedSoil(TMatSoil& ASoil, bool* AResult = nullptr, bool AWarningAnswer = true) {
  TValidationRecorder recorder;
  recorder.WarningAnswer = AWarningAnswer;
  const bool result = ASoil.Validate(recorder.Func());
  if (AResult) *AResult = result;
  return recorder;
}

// A flow choice of a soil set as a user makes it (one update cycle).
inline void ChooseSoilFlowValue(TMatSoil& ASoil, TMatPropKind AKind, int AValue) {
  auto* property = dynamic_cast<TIPEnumeration*>(ASoil.GetIntrinsicPropertyByEnum(AKind));
  if (!property) throw std::logic_error("the soil set has no flow choice of that kind");
  property->SetIntValue(AValue);
}

// A Mohr-Coulomb soil with groundwater flow from a data set: Standard, Hypres
// or USDA take the class (TFlowSoilType or TUsdaSoilType ordinal), Hypres and
// Staring the layer; Staring the topsoil or subsoil class and M50.
inline QvxPtr<TMatSoil> MakeFlowSoilSet(TFlowDataSet ADataSet, int AClass = 0, TLowerOrUpper ALayer = ipulLower,
                                        TM50 AM50 = ipM50Large) {
  QvxPtr<TMatSoil> soil = MakeElasticModelSet(2);
  ChooseSoilFlowValue(*soil, ppDataSetFlow, static_cast<int>(ADataSet));
  if (ADataSet == fdsHypres || ADataSet == fdsStaring)
    ChooseSoilFlowValue(*soil, ppLowerUpper, static_cast<int>(ALayer));
  if (ADataSet == fdsStandard || ADataSet == fdsHypres) ChooseSoilFlowValue(*soil, ppSoilTypeFlow, AClass);
  if (ADataSet == fdsUsda) ChooseSoilFlowValue(*soil, ppUsdaSoilType, AClass);
  if (ADataSet == fdsStaring) {
    ChooseSoilFlowValue(*soil, ppM50, static_cast<int>(AM50));
    ChooseSoilFlowValue(*soil, ALayer == ipulUpper ? ppStaringUpperSoilType : ppStaringLowerSoilType, AClass);
  }
  return soil;
}

// A soil material of the test with the model value, identification and drainage.
inline QvxPtr<TTestSoilMaterial> MakeTestSoil(int AModel, const std::string& AIdentification,
                                              TDrainageSetting ADrainage = dsDrained,
                                              TQvxObjectManager* AObjectManager = nullptr) {
  QvxPtr<TTestSoilMaterial> soil = TTestSoilMaterial::Create(AObjectManager);
  soil->SetSoilModel(static_cast<std::uint8_t>(AModel));
  soil->SetIdentification(AIdentification);
  if (auto* drainage = dynamic_cast<TIPEnumeration*>(soil->GetIntrinsicPropertyByEnum(ppDrainage)))
    drainage->SetIntValue(static_cast<std::int32_t>(ADrainage));
  return soil;
}

// An owning list of AN test soils of the 14 models 1 to 14 in turn, every
// drainage type, identifications "Soil 1", "soil 2", ... (upper and lower case
// alternating, so that sorting must ignore case).
inline QvxPtr<TQvxMaterialList> MakeManyClassicSoils(int AN, TQvxObjectManager* AObjectManager) {
  QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(AObjectManager, true);
  for (int i = 0; i < AN; ++i) {
    const std::string name = std::string(i % 2 ? "soil " : "Soil ") + std::to_string(i + 1);
    list->Add(MakeTestSoil(1 + i % 14, name, static_cast<TDrainageSetting>(i % 5), AObjectManager).release());
  }
  return list;
}

// The classic soil models with a registered strategy, in the order of the model list.
inline constexpr classicmat::TSoilModelType kEveryClassicSoilModel[] = {
    smLE, smMC, smHS,  smHSSmall,  smUBC3DPLM, smSS, smSSC, smJR, smMCC, smNGIADP, smUDCAMSimplified,
    smHB, smSO, smSOV, smConcrete, smUD1};

// An owning list of one soil set of every model above ("Soil 1", ... in that
// order), then one material of every structural class (named by its class's
// type name). Needs the classic materials' start-up (initializeClassicMaterials).
// The sets are made inside one undo step, as the program's commands make them:
// a strategy changes the choices its enumerations offer.
inline QvxPtr<TQvxMaterialList> MakeEveryClassicMaterial(TQvxObjectManager* AObjectManager) {
  QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(AObjectManager, true);
  WithChoicesSnapshot(*list, [&] {
    int number = 0;
    for (classicmat::TSoilModelType model : kEveryClassicSoilModel)
      list->CreateMaterial(TMatSoil::StaticClassType(), model)->SetIdentification("Soil " + std::to_string(++number));
    const TQvxMaterialClass* classes[] = {
        &TMatPlate2D::StaticClassType(),  &TMatPlate3D::StaticClassType(),      &TMatWall::StaticClassType(),
        &TMatFloor::StaticClassType(),    &TMatGeoGrid::StaticClassType(),      &TMatAnchor2D::StaticClassType(),
        &TMatAnchor3D::StaticClassType(), &TMatGroundAnchor::StaticClassType(), &TMatSpring::StaticClassType(),
        &TMatBeam::StaticClassType(),     &TMatEmbeddedPile::StaticClassType(), &TMatEmbeddedPile2D::StaticClassType()};
    for (const TQvxMaterialClass* materialClass : classes)
      list->CreateMaterial(*materialClass)->SetIdentification(materialClass->GetMaterialTypeName());
  });
  return list;
}

inline QvxPtr<TTestClassicMaterial> MakeTestClassicMaterial(TQvxObjectManager* AObjectManager = nullptr) {
  return TTestClassicMaterial::Create(AObjectManager);
}

// A user model whose parameters report the given unit texts.
inline TUserModel MakeUserModel(const std::vector<std::pair<std::string, std::string>>& ANamesAndUnits) {
  TUserModel model;
  model.Name = "Test model";
  for (const auto& [name, unit] : ANamesAndUnits) model.Parameters.push_back({name, unit});
  return model;
}

}  // namespace qvx::test
