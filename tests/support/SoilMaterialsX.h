// The soil parameter groups registered for a test, and soil materials of any
// model made from them:
//
//   ScopedSoilMaterialsX soils;                          // registries of the test, soil groups in
//   QvxPtr<TQvxMaterialX> clay = MakeSoilMaterialX(mxsmmSoftSoil,
//       {{"DrainageType", TValue::FromInteger(1)}, {"Identification", TValue::FromString("Clay")}});
//
// ScopedSoilMaterialsX, inside a ScopedMaterialXFramework (empty registries, a
// 3D client unless told otherwise), registers the soil factory functions and
// collection classes, the soil root groups and every soil and common parameter
// group as the program's start does, and hands the aliases to the object
// layer; afterwards the registries, aliases and enabled soil models of before
// are back. MakeSoilMaterialX builds a material under the root of the model
// (outside any object manager unless one is given), stores the model in its
// "SoilModel" and writes each (name, value) pair to the derived property of
// that name, in order. CanonicalSoilsX makes the canonical models' two soils;
// AllSoilModelsX lists every model that has a root (None included) and
// ExampleSoilX makes a soil of any of them with its examples' values.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/core/MaterialXFactory.h"
#include "materials/framework/core/MaterialXRegisters_Soil.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/GroundwaterMaterialXRegisters.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPScalars.h"
#include "materials/soil/SoilMX_ParameterGroups.h"
#include "materials/soil/SoilMX_RootAPGs.h"
#include "objects/DynamicValue.h"
#include "tests/support/CanonicalSoils.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx::test {

class ScopedSoilMaterialsX {
public:
  explicit ScopedSoilMaterialsX(TMaterialXClientGeometryType AClient = mxcgt3D) : FFramework(AClient) {
    TMaterialXRegisters_Soil::RegisterMaterialXFactoryFunctions();
    TMaterialXRegisters_Soil::RegisterMXPropertyCollections();
    RegisterSoilRootGroups();
    RegisterSoilParameterGroups();
    TMaterialXRegistries::TransferAliasesToIPRegistry();
  }
  ~ScopedSoilMaterialsX() { TMaterialXRegisters_Soil::ResetEnabledSoilMaterialModels(); }
  ScopedSoilMaterialsX(const ScopedSoilMaterialsX&) = delete;
  ScopedSoilMaterialsX& operator=(const ScopedSoilMaterialsX&) = delete;

private:
  ScopedMaterialXFramework FFramework;
};

using TSoilValue = std::pair<std::string, TValue>;

// The project's answers for a material of that identification number.
inline TPropertyQueryFunc ProjectQuery(std::int64_t AIdentificationNumber) {
  return [AIdentificationNumber](const std::string& AName) {
    if (AName == "Gravity") return TValue::FromDouble(9.81);
    if (AName == "WaterWeight") return TValue::FromDouble(10.0);
    if (AName == "IdentificationNumber") return TValue::FromInteger(AIdentificationNumber);
    return TValue();
  };
}

inline QvxPtr<TQvxMaterialX> MakeSoilMaterialX(TMXSoil_MaterialModel AModel,
                                               std::initializer_list<TSoilValue> AValues = {},
                                               TQvxObjectManager* AManager = nullptr,
                                               const std::string& AName = "Soil") {
  const auto* soil = &TQvxSoilMaterialX::StaticClassType();
  auto rootOf = [soil](TMXSoil_MaterialModel AOf) {
    return TMaterialXRegistries::GetRootAPGFor(soil, TValue::FromInteger(static_cast<std::int64_t>(AOf)));
  };
  QvxPtr<TQvxMaterialX> material;
  if (AManager) {
    // As a user makes one: a soil without model, then the model chosen (its
    // change rebuilds the material); within an open undo step the soil is
    // built for its model at once.
    material = TMaterialXFactory::CreateSoilMaterialXOfModel(AManager, AName, AModel, nullptr);
  } else {
    // Outside a manager a change rebuilds nothing: built for the model at once.
    material = TMaterialXFactory::CreateMaterialXOfClass(nullptr, AName, soil, rootOf(AModel), nullptr);
    TMaterialXTools::SetInternalEnumValueFrom<TMXSoil_MaterialModel>(material.get(), "SoilModel", AModel);
  }
  for (const auto& [name, value] : AValues) TMaterialXTools::SetUserPropertyValueFrom(material.get(), name, value);
  return material;
}

// A Hardening Soil (or, with AModel, an HS small) soil of the stiffness
// examples: φ 30°, E_50 typed 40000 (E_oed and E_ur unset, so they read 40000
// and 120000), the other stiffness values their defaults.
inline QvxPtr<TQvxMaterialX> HardeningSoilX(TQvxObjectManager* AManager = nullptr,
                                            TMXSoil_MaterialModel AModel = mxsmmHardeningSoil) {
  return MakeSoilMaterialX(AModel, {{"phi", TValue::FromDouble(30.0)}, {"E50Ref", TValue::FromDouble(40000.0)}},
                           AManager, AModel == mxsmmHardeningSoil ? "Hardening" : "Small strain");
}

// A soil of one of the four soft soil models (Soft Soil, Soft Soil Creep,
// Sekiguchi-Ohta inviscid or viscid) of the compression examples: e_init 1,
// λ* 0.1 and κ* 0.02 typed (C_c 0.4605, C_s 0.0461, λ*/κ* 5), φ and φ_max 30°
// (Soft Soil K0nc 0.5 and M 1.5886; Sekiguchi-Ohta M 1.2 and K0nc 0.5), and the
// creep index of the creep models typed: μ* 0.004 (C_α 0.01842), α* 0.003.
inline QvxPtr<TQvxMaterialX> SoftSoilX(TMXSoil_MaterialModel AModel = mxsmmSoftSoil,
                                       TQvxObjectManager* AManager = nullptr) {
  QvxPtr<TQvxMaterialX> soil = MakeSoilMaterialX(AModel,
                                                 {{"eInit", TValue::FromDouble(1.0)},
                                                  {"lambdaModified", TValue::FromDouble(0.1)},
                                                  {"kappaModified", TValue::FromDouble(0.02)}},
                                                 AManager, "Soft clay");
  const bool sekiguchiOhta = AModel == mxsmmSOInviscid || AModel == mxsmmSOViscid;
  TMaterialXTools::SetUserPropertyValueFrom(soil.get(), sekiguchiOhta ? "PeakPhi" : "phi", TValue::FromDouble(30.0));
  if (AModel == mxsmmSoftSoilCreep) TMaterialXTools::SetUserPropertyValueFrom(soil.get(), "muModified", 0.004);
  if (AModel == mxsmmSOViscid) TMaterialXTools::SetUserPropertyValueFrom(soil.get(), "alphaStar", 0.003);
  return soil;
}

// A concrete of the concrete examples: E_28 3·10^10, ν 0.2, φ_max 30° (K0
// 0.5), time dependency, shrinkage and creep off.
inline QvxPtr<TQvxMaterialX> ConcreteX(TQvxObjectManager* AManager = nullptr) {
  return MakeSoilMaterialX(mxsmmConcrete,
                           {{"E28", TValue::FromDouble(3e10)},
                            {"ConcreteNu", TValue::FromDouble(0.2)},
                            {"phiMax", TValue::FromDouble(30.0)}},
                           AManager, "Concrete");
}

// A jointed rock of the intact-rock example: E_t 1000, ν_nt 0.25 (K_ref
// 666.67, G_t 400), two planes, their angles linked to φ_max 35° and ψ_max 5°.
inline QvxPtr<TQvxMaterialX> JointedRockX(TQvxObjectManager* AManager = nullptr) {
  return MakeSoilMaterialX(mxsmmJointedRock,
                           {{"ET", TValue::FromDouble(1000.0)},
                            {"nuNT", TValue::FromDouble(0.25)},
                            {"NumberOfPlanes", TValue::FromInteger(static_cast<std::int64_t>(mxsjrp2Plane))},
                            {"PeakPhi", TValue::FromDouble(35.0)},
                            {"PeakPsi", TValue::FromDouble(5.0)}},
                           AManager, "Jointed rock");
}

// A Modified Cam-Clay soil of the reference-modulus example: e_init 1, λ 0.2,
// κ 0.02 (λ/κ 10, K_ref 10^7), φ_max 30° (M 1.2), ν_ur 0.15.
inline QvxPtr<TQvxMaterialX> CamClayX(TQvxObjectManager* AManager = nullptr) {
  return MakeSoilMaterialX(mxsmmModifiedCamClay,
                           {{"eInit", TValue::FromDouble(1.0)},
                            {"lambda", TValue::FromDouble(0.2)},
                            {"kappa", TValue::FromDouble(0.02)},
                            {"PeakPhi", TValue::FromDouble(30.0)}},
                           AManager, "Cam clay");
}

// An NGI-ADP (or, with AModel, a UDCAM-S) clay of the stiffness example:
// G_ur/s_u^A 500, s_u^A_ref 20000 (G_ref 10^7), the other values their defaults.
inline QvxPtr<TQvxMaterialX> NGIADPClayX(TQvxObjectManager* AManager = nullptr,
                                         TMXSoil_MaterialModel AModel = mxsmmNGIADP) {
  return MakeSoilMaterialX(AModel,
                           {{"GURsUARatio", TValue::FromDouble(500.0)}, {"sUARef", TValue::FromDouble(20000.0)}},
                           AManager, AModel == mxsmmNGIADP ? "NGI-ADP clay" : "UDCAM-S clay");
}

// A UBC3D-RUZ sand: k_B 300 and k_G 200 (K_ref 3·10^7, G_ref 2·10^7 at the
// default p_ref, ν 0.1), φ_p 30° (K0 0.5), the advanced factors at their defaults.
inline QvxPtr<TQvxMaterialX> UBC3DSandX(TQvxObjectManager* AManager = nullptr) {
  return MakeSoilMaterialX(mxsmmUBC3DQLM,
                           {{"KBeModified", TValue::FromDouble(300.0)},
                            {"KGeModified", TValue::FromDouble(200.0)},
                            {"phiP", TValue::FromDouble(30.0)}},
                           AManager, "Liquefiable sand");
}

// A Hoek-Brown rock of the rock parameters' worked example: |σ_ci| 10^7 (storage
// units), m_i 10, GSI 50, D 0.5 (m_b 0.924625, s 0.00127263, a 0.505734).
inline QvxPtr<TQvxMaterialX> HoekBrownRockX(TQvxObjectManager* AManager = nullptr) {
  return MakeSoilMaterialX(mxsmmHoekBrown,
                           {{"AbsSigmaCI", TValue::FromDouble(1e7)},
                            {"mi", TValue::FromDouble(10.0)},
                            {"GSI", TValue::FromDouble(50.0)},
                            {"Disturbance", TValue::FromDouble(0.5)}},
                           AManager, "Rock");
}

// Undrained cases every model with undrained behaviour is checked against:
// drainage type, the way excess pore pressures are determined, nu' and B, and
// what the rules of the undrained group show for them. In undrained C and for
// non-porous soils the whole undrained category is hidden and read-only.
struct TUndrainedCaseX {
  TMXSoil_DrainageType Drainage;
  TMXSoil_UndrainedBehaviourMethod Method;
  TMXSoil_UndrainedNuDefinitionMethod Definition;
  double NuEffective;
  double SkemptonB;
  bool BiotShown;        // alphaBiot and Kw shown and editable
  bool DefinitionShown;  // UndrainedNuDefinitionMethod shown
  bool NuUEditable;      // nuUEquivalent typed
  bool BEditable;        // SkemptonB typed
};
inline const std::vector<TUndrainedCaseX>& UndrainedCasesX() {
  static const std::vector<TUndrainedCaseX> cases = {
      {mxsdtUndrainedA, mxsubNuUDefinition, mxsundDirect, 0.3, 0.98, false, true, true, false},
      {mxsdtUndrainedA, mxsubNuUDefinition, mxsundSkemptonBBased, 0.3, 0.98, false, true, false, true},
      {mxsdtUndrainedA, mxsubBiotEffectiveStress, mxsundDirect, 0.3, 0.98, true, false, false, false},
      {mxsdtUndrainedB, mxsubNuUDefinition, mxsundSkemptonBBased, 0.2, 0.9, false, true, false, true},
      {mxsdtDrained, mxsubBiotEffectiveStress, mxsundSkemptonBBased, 0.25, 0.5, true, false, false, false},
      {mxsdtUndrainedC, mxsubNuUDefinition, mxsundDirect, 0.3, 0.98, false, false, false, false},
      {mxsdtNonPorous, mxsubBiotEffectiveStress, mxsundSkemptonBBased, 0.3, 0.98, false, false, false, false}};
  return cases;
}

// The canonical models' soils as framework materials, with the values of their
// classic twins (MakeCanonicalSoilSet): "Sand" (number 1, drained) as a
// Mohr-Coulomb soil with its friction angle typed, "Clay" (number 2, undrained
// A) as a linear elastic soil (its twin's model is not built here). Unit
// weights typed, Young's modulus written after Poisson's ratio.
inline std::vector<QvxPtr<TQvxMaterialX>> CanonicalSoilsX(TQvxObjectManager* AManager = nullptr) {
  std::vector<QvxPtr<TQvxMaterialX>> soils;
  for (const TCanonicalSoil& values : kCanonicalSoils) {
    const bool sand = values.Number == 1;
    QvxPtr<TQvxMaterialX> soil = MakeSoilMaterialX(
        sand ? mxsmmMohrCoulomb : mxsmmLinearElastic,
        {{"DrainageType",
          TValue::FromInteger(static_cast<std::int64_t>(values.UndrainedA ? mxsdtUndrainedA : mxsdtDrained))},
         {"Identification", TValue::FromString(values.Identification)},
         {"IdentificationNumber", TValue::FromInteger(values.Number)},
         {"gammaUnsat", TValue::FromDouble(values.GammaUnsat)},
         {"gammaSat", TValue::FromDouble(values.GammaSat)},
         {"ElasticNu", TValue::FromDouble(values.Nu)},
         {"ERef", TValue::FromDouble(values.ERef)}},
        AManager, values.Identification);
    if (sand) TMaterialXTools::SetUserPropertyValueFrom(soil.get(), "phi", TValue::FromDouble(values.Phi));
    soils.push_back(std::move(soil));
  }
  return soils;
}

// Soils of every groundwater classification and class: a Mohr-Coulomb soil
// whose stored selectors name the class (the sub or top soil too for Hypres
// and Staring), fractions from the soil class. "User-defined" has no data set.
struct TGroundwaterSoilX {
  std::string Name;
  TMXSoil_GroundwaterClassificationType Classification = mxsgctStandard;
  TMXSoil_SubsoilTopSoil SubTopSoil = mxsstSubSoil;
  TMXSoil_GroundwaterSoilTypeStandard Standard = mxsgstCoarse;
  TMXSoil_GroundwaterSoilTypeUSDA USDA{};
  TMXSoil_GroundwaterSoilTypeSubsoilStaring SubSoilStaring{};
  TMXSoil_GroundwaterSoilTypeTopsoilStaring TopSoilStaring{};
};

inline const std::vector<TGroundwaterSoilX>& GroundwaterSoilsX() {
  static const std::vector<TGroundwaterSoilX> soils = [] {
    std::vector<TGroundwaterSoilX> all;
    TGroundwaterMaterialXRegisters::ForEachSet(
        [&all](const TGroundwaterMaterialXRegisters::TTypedKeyRecord& AKey, const TGroundwaterParameters& ASet) {
          TGroundwaterSoilX soil;
          soil.Name = std::string(EnumName(AKey.DataSet)) + " " + ASet.ExtraInformation().Name;
          soil.Classification = AKey.DataSet;
          soil.SubTopSoil = AKey.SubTopSoil;
          if (const auto* v = std::get_if<TMXSoil_GroundwaterSoilTypeStandard>(&AKey.SoilModel)) soil.Standard = *v;
          if (const auto* v = std::get_if<TMXSoil_GroundwaterSoilTypeUSDA>(&AKey.SoilModel)) soil.USDA = *v;
          if (const auto* v = std::get_if<TMXSoil_GroundwaterSoilTypeSubsoilStaring>(&AKey.SoilModel))
            soil.SubSoilStaring = *v;
          if (const auto* v = std::get_if<TMXSoil_GroundwaterSoilTypeTopsoilStaring>(&AKey.SoilModel))
            soil.TopSoilStaring = *v;
          all.push_back(soil);
        });
    TGroundwaterSoilX userDefined;
    userDefined.Name = "user-defined";
    userDefined.Classification = mxsgctUserDefined;
    all.push_back(userDefined);
    return all;
  }();
  return soils;
}

// A soil of that classification and class (outside any manager unless one is given).
inline QvxPtr<TQvxMaterialX> MakeGroundwaterSoilX(const TGroundwaterSoilX& ASoil,
                                                  TQvxObjectManager* AManager = nullptr) {
  using T = TMaterialXTools;
  QvxPtr<TQvxMaterialX> soil = MakeSoilMaterialX(mxsmmMohrCoulomb, {}, AManager, "Soil");
  T::SetInternalEnumValueFrom(soil.get(), "GroundwaterClassificationType", ASoil.Classification);
  T::SetInternalEnumValueFrom(soil.get(), "SubsoilTopsoil", ASoil.SubTopSoil);
  T::SetInternalEnumValueFrom(soil.get(), "GroundwaterSoilClassStandard", ASoil.Standard);
  T::SetInternalEnumValueFrom(soil.get(), "GroundwaterSoilClassUSDA", ASoil.USDA);
  T::SetInternalEnumValueFrom(soil.get(), "GroundwaterSubSoilClassStaring", ASoil.SubSoilStaring);
  T::SetInternalEnumValueFrom(soil.get(), "GroundwaterTopSoilClassStaring", ASoil.TopSoilStaring);
  return soil;
}

// The first soil of that classification (and, where given, class).
inline const TGroundwaterSoilX& GroundwaterSoilX(TMXSoil_GroundwaterClassificationType AClassification,
                                                 std::optional<TMXSoil_SubsoilTopSoil> ASubTopSoil = {}) {
  for (const TGroundwaterSoilX& soil : GroundwaterSoilsX())
    if (soil.Classification == AClassification && (!ASubTopSoil || soil.SubTopSoil == *ASubTopSoil)) return soil;
  throw Exception("no groundwater soil of that classification");
}

// Every soil model with a root group: None, then the models in their order.
inline std::vector<TMXSoil_MaterialModel> AllSoilModelsX() {
  return {mxsmmNone,
          mxsmmLinearElastic,
          mxsmmMohrCoulomb,
          mxsmmHardeningSoil,
          mxsmmHardeningSoilSmall,
          mxsmmSoftSoil,
          mxsmmSoftSoilCreep,
          mxsmmJointedRock,
          mxsmmModifiedCamClay,
          mxsmmNGIADP,
          mxsmmHoekBrown,
          mxsmmSOInviscid,
          mxsmmSOViscid,
          mxsmmConcrete,
          mxsmmUBC3DQLM,
          mxsmmUDCAMSimplified,
          mxsmmUserDefined};
}

// A soil of the model with its examples' values where the fixtures have
// some (the makers above), else the model's defaults.
inline QvxPtr<TQvxMaterialX> ExampleSoilX(TMXSoil_MaterialModel AModel, TQvxObjectManager* AManager = nullptr) {
  switch (AModel) {
    case mxsmmHardeningSoil:
    case mxsmmHardeningSoilSmall: return HardeningSoilX(AManager, AModel);
    case mxsmmSoftSoil:
    case mxsmmSoftSoilCreep:
    case mxsmmSOInviscid:
    case mxsmmSOViscid: return SoftSoilX(AModel, AManager);
    case mxsmmConcrete: return ConcreteX(AManager);
    case mxsmmJointedRock: return JointedRockX(AManager);
    case mxsmmModifiedCamClay: return CamClayX(AManager);
    case mxsmmNGIADP:
    case mxsmmUDCAMSimplified: return NGIADPClayX(AManager, AModel);
    case mxsmmUBC3DQLM: return UBC3DSandX(AManager);
    case mxsmmHoekBrown: return HoekBrownRockX(AManager);
    case mxsmmMohrCoulomb:
      return MakeSoilMaterialX(mxsmmMohrCoulomb, {{"phi", TValue::FromDouble(30.0)}}, AManager, "Mohr-Coulomb");
    default: return MakeSoilMaterialX(AModel, {}, AManager, std::string(EnumName(AModel)));
  }
}

// Writes a stored table of the soil: ARows rows, the cells row by row (the
// rest of the rows keep their values).
inline void SetStoredSoilTableX(TQvxObject* ASoil, const std::string& ATable, std::int32_t ARows,
                                const std::vector<double>& ACells) {
  auto* table = materialx_tools_detail::As<TIPAdvancedTable>(TMaterialXTools::GetInternalPropertyFrom(ASoil, ATable));
  if (!table) throw Exception("no stored table " + ATable);
  table->SetRowCount(ARows);
  const std::int32_t columns = table->ColCount();
  for (std::size_t i = 0; i < ACells.size(); ++i) {
    const auto cell = static_cast<std::int32_t>(i);
    auto* value = materialx_tools_detail::As<TIPDouble>(table->GetCellByIndex(cell / columns, cell % columns));
    if (!value) throw Exception("no double cell in " + ATable);
    value->SetValue(ACells[i]);
  }
}

}  // namespace qvx::test
