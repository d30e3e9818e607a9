/*
 * Turns a soil material's named parameters into one flat TMaterialProperties record, and answers
 * single questions about a material straight from its parameters. Classic and framework materials
 * each have their own fill, but both clear the record first and then share the same helpers for
 * the flags, the void ratio, the friction angle and a table of plain values. Missing values become
 * defaults rather than errors. While a TSoilMaterialFillScope is open on a thread, framework fills
 * there keep their finished records and copy them on later requests. The getters at the end bypass
 * the record and read the classic material on every call.
 */
#include "model/datamodel/SoilMaterialProperties.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>

#include "core/HiddenSettings.h"
#include "runtime/Exceptions.h"
#include "model/GenInfo.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/SoilElements.h"

namespace qvx {

namespace soil_material_properties {

// Soil-model numbers.
enum : int {
  // These are the numbers held in the materials themselves, so they cannot be renumbered freely.
  // Several lists below repeat them as plain literals, and 2 and 7 are accepted there without
  // having a name here.
  smmLinearElastic = 1,
  smmHardeningSoil = 3,
  smmHSSmall = 4,
  smmSoftSoil = 5,
  smmSoftSoilCreep = 6,
  smmModifiedCamClay = 8,
  smmNGIADP = 9,
  smmHoekBrown = 10,
  smmSOInviscid = 11,
  smmSOViscid = 12,
  smmConcrete = 13,
  smmUBC3DQLM = 14,
  smmUDCAMSimplified = 15,
  smmUserDefined = 100
};
// Drainage numbers.
enum : int { dsUndrainedC = 3, dsNonPorous = 4 };

// A missing value, a NaN, an infinity or a magnitude of 1e9 and above gives 0, which keeps the
// cast inside the range of int. The cast drops the fraction, so 3.9 becomes 3. No named model or
// drainage type is 0, so "unknown" matches none of them.
int AsInt(std::optional<double> AValue) {
  return AValue && std::isfinite(*AValue) && std::fabs(*AValue) < 1e9 ? static_cast<int>(*AValue) : 0;
}

bool In(int AModel, std::initializer_list<int> AModels) {
  for (const int m : AModels)
    if (m == AModel) return true;
  return false;
}

// Every flag is assigned, true or false, so nothing from an earlier material survives. The flags
// overlap: model 4 sets isotropic, softening and HSsmall together. An unknown model number raises
// no error here and just leaves the model flags false.
void SetFlags(int AModel, int ADrainage, bool AClassic, TMaterialProperties& P) {
  P.IsMaterialElastic = AModel == smmLinearElastic;
  // The same list as in IsSoilMatPreconsolidationModel; the two have to change together to keep
  // the record and the direct test in agreement.
  P.IsMaterialIsotropic = In(AModel, {3, 4, 5, 6, 8, 11, 12, 13});
  P.IsMaterialUserDefined = AModel == smmUserDefined;
  P.IsMaterialCamClay = In(AModel, {smmSoftSoil, smmSoftSoilCreep, smmModifiedCamClay});
  P.IsMaterialModiefiedCamClay = AModel == smmModifiedCamClay;
  // NGI-ADP counts as softening for classic materials only.
  P.IsMaterialSoftening = AClassic ? In(AModel, {smmHardeningSoil, smmHSSmall, smmNGIADP, smmUserDefined})
                                   : In(AModel, {smmHardeningSoil, smmHSSmall, smmUserDefined});
  P.IsMaterialHssmall = AModel == smmHSSmall;
  P.IsMaterialASS = AModel == smmNGIADP;
  P.IsMaterialHoekBrown = AModel == smmHoekBrown;
  P.IsMaterialSekiguchiOhta = AModel == smmSOInviscid || AModel == smmSOViscid;
  P.IsMaterialConcrete = AModel == smmConcrete;
  P.IsMaterialUBC3DQLM = AModel == smmUBC3DQLM;
  P.IsMaterialNonporous = ADrainage == dsNonPorous;
  P.IsMaterialUnDrainedC = ADrainage == dsUndrainedC;
}

// Void ratio from porosity, e = n / (1 - n): 0.5 gives 1 and 0.2 gives 0.25. A porosity within
// 1e-10 of 1 would divide by almost zero, so it gives the huge finite value 1e100 instead.
double VoidRatio(double APorosity) {
  return std::fabs(APorosity - 1.0) <= 1e-10 ? 1e100 : APorosity / (1.0 - APorosity);
}

void SetFriction(double APhiDegrees, TMaterialProperties& P) {
  P.SoilPropSinPhi = std::sin(APhiDegrees * std::numbers::pi / 180.0);
  P.SoilPropCosPhi = std::sqrt(1.0 - P.SoilPropSinPhi * P.SoilPropSinPhi);
  P.SoilPropPhi = std::asin(P.SoilPropSinPhi);
}

// The plain values: the field, the classic parameter and the framework property it is read from.
struct TValueSource {
  // A pointer to member, so that one loop can write a different field of the record for each row.
  double TMaterialProperties::*Field;
  std::string_view Classic;
  std::string_view Framework;
};

// Both fills walk this whole table, so a new plain value needs only a row here, with a name for
// each kind of material. Values that need converting or depend on the model are handled outside
// it.
constexpr TValueSource ValueSources[] = {
    {&TMaterialProperties::SoilPropCRef, "ppCRef", "zzzCRefOutput"},
    {&TMaterialProperties::SoilPropCIncr, "ppCIncr", "zzzCIncOutput"},
    {&TMaterialProperties::SoilPropYRef, "ppVerticalRef", "VerticalRef"},
    {&TMaterialProperties::SoilPropRInter, "ppRInter", "Rinter"},
    {&TMaterialProperties::SoilPropSigCi, "ppSigCi", "AbsSigmaCI"},
    {&TMaterialProperties::SoilPropMi, "ppMi", "mi"},
    {&TMaterialProperties::SoilPropGSI, "ppGSI", "GSI"},
    {&TMaterialProperties::SoilPropDisturbance, "ppDisturbance", "Disturbance"},
    {&TMaterialProperties::SoilPropK0nc, "ppK0Nc", "IntrinsicK0NC"},
};

// Unlike SetFlags, this refuses numbers it does not know. Models 9 and 15 share one type, so the
// result cannot be turned back into a model number.
TSoilModelType ModelType(int AModel) {
  using enum TSoilModelType;
  switch (AModel) {
    case 0: return smNone;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    // Numbers 1 to 8 are cast directly, which relies on TSoilModelType giving its members the same
    // values. From 9 on the two numberings are matched by name.
    case 8: return static_cast<TSoilModelType>(AModel);
    case smmNGIADP:
    case smmUDCAMSimplified: return smAnisotropicShearStrength;
    case smmHoekBrown: return smHoekBrown;
    case smmSOInviscid: return smSekiguchiOhta;
    case smmSOViscid: return smSekiguchiOhtaEVP;
    case smmConcrete: return smConcrete;
    case smmUBC3DQLM: return smUBC3DPLM;
    case smmUserDefined: return smUserDefined;
    // Reached by negative numbers, 16 to 99 and anything above 100. A missing model number does
    // not get here, because AsInt has already made it 0.
    default: throw Exception("Unknown Material Type");
  }
}

}  // namespace soil_material_properties

void ClearSoilMaterialProperties(TMaterialProperties& AProperties) { AProperties = TMaterialProperties{}; }

// A null material and one without a usable model number both give 0, so callers cannot tell the
// two apart.
int SoilModelOfMaterial(const TQvxMaterial_Virtual* AMaterial) {
  return AMaterial ? soil_material_properties::AsInt(AMaterial->GetParameterValue("ppSoilModel")) : 0;
}

int SoilModelOfMaterialX(const TQvxMaterialX_Virtual* AMaterialX) {
  return AMaterialX ? soil_material_properties::AsInt(AMaterialX->GetPropertyValue("SoilModel", nullptr)) : 0;
}

void FillSoilMaterialProperties(TQvxMaterial_Virtual* AMaterial, TMaterialProperties& AProperties) {
  namespace smp = soil_material_properties;
  // Clearing comes before the null test, so a null material leaves a default record and not the
  // values of the material filled before it.
  ClearSoilMaterialProperties(AProperties);
  if (!AMaterial) return;
  auto value = [&](std::string_view AKind) { return AMaterial->GetParameterValue(AKind).value_or(0.0); };
  AProperties.Material = AMaterial;
  smp::SetFlags(SoilModelOfMaterial(AMaterial), smp::AsInt(AMaterial->GetParameterValue("ppDrainage")), true,
                AProperties);
  // A classic material without a porosity counts as 0 here and gets void ratio 0, while the
  // framework fill defaults to 1 and gets 1e100.
  AProperties.SoilPropInitialVoidRatio = smp::VoidRatio(value("ppNinit"));
  AProperties.SoilM = value("ppM");
  smp::SetFriction(value("ppPhi"), AProperties);
  // Member access binds tighter than the pointer-to-member operator, so this reads source.Field
  // first and then applies it to the record.
  for (const smp::TValueSource& source : smp::ValueSources) AProperties.*source.Field = value(source.Classic);
}

namespace soil_material_properties {

// The records read in the thread's outermost fill scope, by material and units.
using TFilledRecords = std::map<std::pair<const void*, const void*>, TMaterialProperties>;
// Null means that no fill scope is open on this thread; both the scope and the framework fill test
// for that. Each thread has its own map, so no lock is needed. The keys are bare addresses and own
// nothing, so the materials and units must outlive the scope, and a material changed inside it
// still yields the record read earlier.
thread_local std::unique_ptr<TFilledRecords> FilledRecords;

}  // namespace soil_material_properties

// A nested scope finds the map already there and does not claim it, so inner scopes share the
// records of the outermost one.
TSoilMaterialFillScope::TSoilMaterialFillScope() {
  if (soil_material_properties::FilledRecords) return;
  soil_material_properties::FilledRecords = std::make_unique<soil_material_properties::TFilledRecords>();
  FOwns = true;
}

// Only the scope that made the map frees it. Since the map belongs to the thread, a scope has to
// end on the thread where it began.
TSoilMaterialFillScope::~TSoilMaterialFillScope() {
  if (!FOwns) return;
  soil_material_properties::FilledRecords.reset();
}

void FillSoilMaterialPropertiesX(TQvxMaterialX_Virtual* AMaterialX, const TGenInfo* AGenInfo,
                                 TMaterialProperties& AProperties) {
  namespace smp = soil_material_properties;
  ClearSoilMaterialProperties(AProperties);
  if (!AMaterialX) return;
  // The units are part of the key because the values are requested in them: one material read in
  // two unit systems needs two records.
  const TSystemOfUnits* units = AGenInfo ? AGenInfo->StorageSystemOfUnits() : nullptr;
  smp::TFilledRecords* filled = smp::FilledRecords.get();
  const std::pair<const void*, const void*> key{AMaterialX, units};
  if (filled)
    if (const auto known = filled->find(key); known != filled->end()) {
      // A hit copies the entire record, flags and material pointer included, and reads nothing
      // from the material.
      AProperties = known->second;
      return;
    }
  auto value = [&](std::string_view AName, double ADefault = 0.0) {
    return AMaterialX->GetPropertyValue(AName, units).value_or(ADefault);
  };
  // Some thirty values by name: read in one run of the material's.
  AMaterialX->ReadPropertyValues([&] {
    const int model = SoilModelOfMaterialX(AMaterialX);
    AProperties.MaterialX = AMaterialX;
    // The drainage type is a code and not a quantity, so it is read without units. The false picks
    // the framework softening list, in which model 9 is absent.
    smp::SetFlags(model, smp::AsInt(AMaterialX->GetPropertyValue("DrainageType", nullptr)), false, AProperties);
    AProperties.SoilPropInitialVoidRatio = smp::VoidRatio(value("nInit", 1.0));
    // The framework keeps M under a different name for each model family, and the hardening models
    // use a fixed 1. The classic fill reads the single parameter ppM whatever the model.
    switch (model) {
      case smp::smmSoftSoil:
      case smp::smmSoftSoilCreep: AProperties.SoilM = value("SSM"); break;
      case smp::smmHardeningSoil:
      case smp::smmHSSmall: AProperties.SoilM = 1.0; break;
      case smp::smmModifiedCamClay: AProperties.SoilM = value("MCCMCsl"); break;
      case smp::smmSOInviscid:
      case smp::smmSOViscid: AProperties.SoilM = value("SOMCsl"); break;
      default: AProperties.SoilM = 0.0;
    }
    smp::SetFriction(value("phi"), AProperties);
    for (const smp::TValueSource& source : smp::ValueSources) AProperties.*source.Field = value(source.Framework);
  });
  // Stored only after every value has been read, so an exception on the way leaves no half-filled
  // record for later calls to find.
  if (filled) filled->emplace(key, AProperties);
}

// Null gives smNone, but a number unknown to ModelType throws, so callers must be ready for that.
TSoilModelType SoilModelTypeOfMaterial(const TQvxMaterial_Virtual* AMaterial) {
  return soil_material_properties::ModelType(SoilModelOfMaterial(AMaterial));
}

TSoilModelType SoilModelTypeOfMaterialX(const TQvxMaterialX_Virtual* AMaterialX) {
  return soil_material_properties::ModelType(SoilModelOfMaterialX(AMaterialX));
}

bool IsSoilMatLinearElastic(const TQvxMaterial_Virtual* AMaterial) {
  return AMaterial && SoilModelOfMaterial(AMaterial) == soil_material_properties::smmLinearElastic;
}

bool IsSoilMXLinearElastic(const TQvxMaterialX_Virtual* AMaterialX) {
  return AMaterialX && SoilModelOfMaterialX(AMaterialX) == soil_material_properties::smmLinearElastic;
}

// Produces combinations SetFlags never does, such as non-porous together with undrained C. The
// value fields are left alone. A flag added to SetFlags has to be listed here as well.
void SetAllSoilModelFlags(TMaterialProperties& P) {
  for (bool TMaterialProperties::*flag :
       {&TMaterialProperties::IsMaterialElastic, &TMaterialProperties::IsMaterialIsotropic,
        &TMaterialProperties::IsMaterialUserDefined, &TMaterialProperties::IsMaterialCamClay,
        &TMaterialProperties::IsMaterialModiefiedCamClay, &TMaterialProperties::IsMaterialSoftening,
        &TMaterialProperties::IsMaterialHssmall, &TMaterialProperties::IsMaterialASS,
        &TMaterialProperties::IsMaterialHoekBrown, &TMaterialProperties::IsMaterialSekiguchiOhta,
        &TMaterialProperties::IsMaterialConcrete, &TMaterialProperties::IsMaterialUBC3DQLM,
        &TMaterialProperties::IsMaterialNonporous, &TMaterialProperties::IsMaterialUnDrainedC})
    P.*flag = true;
}

namespace soil_material_properties {

// Null and an absent parameter both read as 0, so the getters built on this cannot report that a
// value is missing.
double ParameterOf(const TQvxMaterial_Virtual* AMaterial, std::string_view AKind) {
  return AMaterial ? AMaterial->GetParameterValue(AKind).value_or(0.0) : 0.0;
}

bool ModelIn(const TQvxMaterial_Virtual* AMaterial, std::initializer_list<int> AModels) {
  return AMaterial && In(SoilModelOfMaterial(AMaterial), AModels);
}

// Null gives -1 and an absent parameter 0; neither equals a drainage number tested below, so both
// answer false there.
int DrainageOf(const TQvxMaterial_Virtual* AMaterial) {
  return AMaterial ? AsInt(AMaterial->GetParameterValue("ppDrainage")) : -1;
}

}  // namespace soil_material_properties

double GetSoilMatPropGammaSat(const TQvxMaterial_Virtual* M) {
  return soil_material_properties::ParameterOf(M, "ppGammaSat");
}
double GetSoilMatPropGammaUnsat(const TQvxMaterial_Virtual* M) {
  return soil_material_properties::ParameterOf(M, "ppGammaUnsat");
}
double GetMatPropWeight(const TQvxMaterial_Virtual* M) {
  if (!M) return 0.0;
  // The 2D weight wins whenever it is present, even when it is 0; the 3D weight is read only when
  // it is absent.
  if (const std::optional<double> w2d = M->GetParameterValue("ppW2d")) return *w2d;
  return soil_material_properties::ParameterOf(M, "ppW3d");
}
double GetSoilMatPropGamma07(const TQvxMaterial_Virtual* M) {
  return soil_material_properties::ParameterOf(M, "ppGamma07");
}
double GetMatPropD(const TQvxMaterial_Virtual* M) { return soil_material_properties::ParameterOf(M, "ppD"); }
double GetMatPropA(const TQvxMaterial_Virtual* M) { return soil_material_properties::ParameterOf(M, "ppA"); }
double GetMatPropNp(const TQvxMaterial_Virtual* M) { return soil_material_properties::ParameterOf(M, "ppNp"); }
double GetMatPropMp(const TQvxMaterial_Virtual* M) { return soil_material_properties::ParameterOf(M, "ppMp"); }
double GetSoilMatPropM(const TQvxMaterial_Virtual* M) { return soil_material_properties::ParameterOf(M, "ppM"); }
// The parameter is in degrees, as in SetFriction, so 30 gives 0.5.
double GetSoilMatPropSinPhi(const TQvxMaterial_Virtual* M) {
  return std::sin(soil_material_properties::ParameterOf(M, "ppPhi") * std::numbers::pi / 180.0);
}
double GetSoilMatPropCRef(const TQvxMaterial_Virtual* M) { return soil_material_properties::ParameterOf(M, "ppCRef"); }
double GetSoilMatPropCIncr(const TQvxMaterial_Virtual* M) {
  return soil_material_properties::ParameterOf(M, "ppCIncr");
}
double GetSoilMatPropVerticalRef(const TQvxMaterial_Virtual* M) {
  return soil_material_properties::ParameterOf(M, "ppVerticalRef");
}
double GetMatPropLSpacing(const TQvxMaterial_Virtual* M) {
  return soil_material_properties::ParameterOf(M, "ppLSpacing");
}
double GetSoilMatPropRInter(const TQvxMaterial_Virtual* M) {
  return soil_material_properties::ParameterOf(M, "ppRInter");
}
double GetSoilMatPropEInit(const TQvxMaterial_Virtual* M) {
  // Null gives 1e100, whereas a material without a porosity reads as 0 and gives void ratio 0.
  return M ? soil_material_properties::VoidRatio(soil_material_properties::ParameterOf(M, "ppNinit")) : 1e100;
}
double GetSoilMatPropSigCi(const TQvxMaterial_Virtual* M) {
  return soil_material_properties::ParameterOf(M, "ppSigCi");
}
double GetSoilMatPropMi(const TQvxMaterial_Virtual* M) { return soil_material_properties::ParameterOf(M, "ppMi"); }
double GetSoilMatPropGSI(const TQvxMaterial_Virtual* M) { return soil_material_properties::ParameterOf(M, "ppGSI"); }
double GetSoilMatPropDisturbance(const TQvxMaterial_Virtual* M) {
  return soil_material_properties::ParameterOf(M, "ppDisturbance");
}
double GetSoilMatPropK0Nc(const TQvxMaterial_Virtual* M) { return soil_material_properties::ParameterOf(M, "ppK0Nc"); }
// Zero stands for elastic, so null or a material without this parameter also answers true, unlike
// the model tests below, which answer false for null.
bool IsMatElastic(const TQvxMaterial_Virtual* M) {
  return soil_material_properties::ParameterOf(M, "ppElasticity") == 0.0;
}

bool IsSoilMatPreconsolidationModel(const TQvxMaterial_Virtual* M) {
  return soil_material_properties::ModelIn(M, {3, 4, 5, 6, 8, 11, 12, 13});
}
bool IsSoilMatUserDefined(const TQvxMaterial_Virtual* M) { return soil_material_properties::ModelIn(M, {100}); }
bool IsSoilMatCamClayFamily(const TQvxMaterial_Virtual* M) { return soil_material_properties::ModelIn(M, {5, 6, 8}); }
bool IsSoilMatModifiedCamClay(const TQvxMaterial_Virtual* M) { return soil_material_properties::ModelIn(M, {8}); }
// Matches the classic softening list in SetFlags, model 9 included.
bool SoilMatHasSoftening(const TQvxMaterial_Virtual* M) { return soil_material_properties::ModelIn(M, {3, 4, 9, 100}); }
bool IsSoilMatHSSmall(const TQvxMaterial_Virtual* M) { return soil_material_properties::ModelIn(M, {4}); }
bool IsSoilMatNGIADP(const TQvxMaterial_Virtual* M) { return soil_material_properties::ModelIn(M, {9}); }
bool IsSoilMatHoekBrown(const TQvxMaterial_Virtual* M) { return soil_material_properties::ModelIn(M, {10}); }
// Model 7 has no flag in the record, so this direct test is the way to ask for it.
bool IsSoilMatJointedRock(const TQvxMaterial_Virtual* M) { return soil_material_properties::ModelIn(M, {7}); }
bool IsSoilMatSekiguchiOhta(const TQvxMaterial_Virtual* M) { return soil_material_properties::ModelIn(M, {11, 12}); }
bool IsSoilMatConcrete(const TQvxMaterial_Virtual* M) { return soil_material_properties::ModelIn(M, {13}); }
bool IsSoilMatUBC3DQLM(const TQvxMaterial_Virtual* M) { return soil_material_properties::ModelIn(M, {14}); }
bool IsSoilMatNonPorous(const TQvxMaterial_Virtual* M) {
  return soil_material_properties::DrainageOf(M) == soil_material_properties::dsNonPorous;
}
bool IsSoilMatUndrainedC(const TQvxMaterial_Virtual* M) {
  return soil_material_properties::DrainageOf(M) == soil_material_properties::dsUndrainedC;
}

std::string GetSoilMatUserDLLName(const TUserSoilModelInfo* M) { return M ? M->UserDLLName() : std::string(); }
std::string GetSoilMatUserModelName(const TUserSoilModelInfo* M) { return M ? M->UserModelName() : std::string(); }
// The two names are joined without a separator, so any key compared with this one must be built
// the same way.
std::string GetSoilMatUserModelKey(const TUserSoilModelInfo* M) {
  return M ? M->UserDLLName() + M->UserModelName() : std::string();
}
// A negative count is raised to 0, so the index check in the next function then rejects every
// index.
std::int32_t GetSoilMatUserParameterCount(const TUserSoilModelInfo* M) {
  return M ? std::max<std::int32_t>(0, M->UserModelStateParameterCount()) : 0;
}
void GetSoilMatUserParameterNameAndUnit(const TUserSoilModelInfo* M, std::int32_t AIndex, std::string& AName,
                                        std::string& AUnit) {
  // Both outputs are emptied before the checks, so a null model or a bad index leaves empty
  // strings and no stale text. Indices start at 0: with 3 parameters, 0 to 2 are accepted.
  AName.clear();
  AUnit.clear();
  if (!M || AIndex < 0 || AIndex >= GetSoilMatUserParameterCount(M)) return;
  M->GetUserStateParameterNameAndUnit(AIndex, AName, AUnit);
}

bool IsSoilElemLinearElastic(const TSoilElem* ASoilElem) {
  if (!ASoilElem) return false;
  // The setting alone decides which of the element's two materials is asked; the other is not
  // tried as a fallback, and a null one answers false.
  return UseLegacyMaterials() ? IsSoilMatLinearElastic(ASoilElem->Material())
                              : IsSoilMXLinearElastic(ASoilElem->MaterialX());
}

}  // namespace qvx
