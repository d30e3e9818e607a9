/*
 * Reads single numbers, flags and texts out of a framework material and turns a missing object, a
 * missing parameter or a standard exception into a fixed default. The number readers go through
 * GetSoilMXPropValue, which finds the owning material, locks its monitor and looks the property up
 * by name; the cached variants wrap some of these readers in a TMaterialXValueCache. The model
 * tests go through IsSoilMXOfModel, which compares root parameter groups; their answer also
 * decides which property GetSoilMXPropM reads and whether the user-library texts are read.
 * FillMaterialPropertiesFromMaterialX combines both families into one record.
 */
#include "materials/framework/results/MaterialXMiner.h"

#include <cmath>
#include <exception>
#include <mutex>
#include <optional>
#include <string_view>

#include "materials/classic/UserDLLs.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "model/datamodel/MaterialXValueCache.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "objects/DynamicValue.h"

namespace qvx {

namespace materialx_miner {

// The client's model dimension; empty without client.
std::optional<bool> Is2D() {
  const TMaterialXClient_Abstract* client = TMaterialXClient_Abstract::Instance();
  if (!client) return std::nullopt;
  return client->Is2D();
}

// Chooses between two property names by model dimension. The other name is no fallback: in a 2D
// model a material without A2D gives 0.0 even if it has A3D.
double ByDimension(TQvxMaterialX* AMaterialX, const TSystemOfUnits* AUnits, const char* A2D, const char* A3D) {
  const std::optional<bool> is2D = Is2D();
  if (!is2D) return 0.0;
  return GetSoilMXPropValue(AMaterialX, *is2D ? A2D : A3D, AUnits, 0.0);
}

// The lambda defers the read, so the cache decides whether AReader has to run. Readers report a
// missing parameter only through their default, so the cache cannot tell that 0.0 from a real
// zero.
double Cached(TMaterialXValueCache& ACache, TQvxMaterialX* AMaterialX, std::string_view AKey,
              double (*AReader)(TQvxMaterialX*, const TSystemOfUnits*), const TSystemOfUnits* AUnits) {
  return ACache.GetOrAdd(AMaterialX, AKey, [&] { return AReader(AMaterialX, AUnits); });
}

// Compares a stored enumeration with AValue. ADefault answers only when the value cannot be read
// (null material or an exception); a value that is read but differs gives false, whatever ADefault
// is.
template <QvxEnum T>
bool StoredEnumIs(TQvxMaterialX* AMaterialX, const char* AName, T AValue, bool ADefault) {
  if (!AMaterialX) return ADefault;
  try {
    // The guard lives inside the try block, so an exception releases the monitor before the
    // handler returns the default.
    std::lock_guard guard(AMaterialX->Monitor());
    return TMaterialXTools::GetInternalEnumValueFrom<T>(AMaterialX, AName) == AValue;
  } catch (const std::exception&) {
    return ADefault;
  }
}

bool IsUserDefined(TQvxMaterialX* AMaterialX) { return IsSoilMXUserDefined(AMaterialX); }

// Reads a stored text of a user-defined soil. The model test comes first, so a soil of any other
// model gives an empty text even if it stores something under AName; it also covers null, which
// that test answers with false.
std::string StoredText(TQvxMaterialX* AMaterialX, const char* AName) {
  if (!IsUserDefined(AMaterialX)) return {};
  try {
    std::lock_guard guard(AMaterialX->Monitor());
    return TMaterialXTools::GetInternalTextValueFrom(AMaterialX, AName);
  } catch (const std::exception&) {
    return {};
  }
}

// The user libraries' model of the soil; null when they know none.
PUserModel UserModelOf(TQvxMaterialX* AMaterialX) {
  if (!IsUserDefined(AMaterialX)) return nullptr;
  const std::string dll = GetSoilMXDllFileDirect(AMaterialX);
  const std::string model = GetSoilMXModelInDLLDirect(AMaterialX);
  // The lookup in the user libraries may throw; callers get null for that as well, so they need
  // only one test for an unknown model.
  try {
    return UserDLLs().UserModel(dll, model);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace materialx_miner

using namespace materialx_miner;

// The common path of the property readers. ASomeObjectInHierarchy may be the material itself or an
// object below it; ADefault comes back unconverted, so it has to make sense in whatever units the
// caller asked for.
double GetSoilMXPropValue(TQvxObject* ASomeObjectInHierarchy, const std::string& APropertyName,
                          const TSystemOfUnits* ASystemOfUnits, double ADefault) {
  if (!ASomeObjectInHierarchy) return ADefault;
  try {
    // The root has to be found before locking, because the monitor belongs to the root material
    // and not to the object passed in.
    TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(ASomeObjectInHierarchy);
    if (!material) return ADefault;
    // Providers read on worker threads: the material's monitor keeps its tree still.
    std::lock_guard guard(material->Monitor());
    // The search gets the object passed in, not the root found above. Lookup and conversion both
    // run under the guard, so the property stays valid until its value has been taken.
    TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(ASomeObjectInHierarchy, APropertyName);
    if (!property) return ADefault;
    return TMaterialXTools::GetPropertyPresentationValue(property, ASystemOfUnits);
  } catch (const std::exception&) {
    return ADefault;
  }
}

bool IsSoilMXOfRootAPGClass(const TQvxMaterialX* AMaterialX,
                            std::initializer_list<const TMXAssociatedParameterGroupClass*> AClasses) {
  if (!AMaterialX) return false;
  const TMXAssociatedParameterGroupClass* root = AMaterialX->RootAPGClass();
  if (!root) return false;
  // Group classes are compared by address, so a listed class matches only itself, and an empty
  // list matches nothing.
  for (const TMXAssociatedParameterGroupClass* c : AClasses)
    if (c == root) return true;
  return false;
}

bool IsSoilMXOfModel(const TQvxMaterialX* AMaterialX, std::initializer_list<TMXSoil_MaterialModel> AModels) {
  // A material without a root group can match no model, so the registry lookups are skipped.
  if (!AMaterialX || !AMaterialX->RootAPGClass()) return false;
  const TQvxMaterialXClass* soil = &TQvxSoilMaterialX::StaticClassType();
  for (const TMXSoil_MaterialModel model : AModels) {
    // The try block sits inside the loop so that a model whose lookup throws is passed over and
    // the remaining models are still tested.
    try {
      const TMXAssociatedParameterGroupClass* root =
          TMaterialXRegistries::GetRootAPGFor(soil, TValue::FromInteger(static_cast<std::int64_t>(model)));
      if (root && IsSoilMXOfRootAPGClass(AMaterialX, {root})) return true;
    } catch (const std::exception&) {  // a model without root
    }
  }
  return false;
}

double GetSoilMXPropGammaSat(TQvxMaterialX* M, const TSystemOfUnits* U) {
  return GetSoilMXPropValue(M, "gammaSat", U, 0.0);
}
double GetSoilMXPropGammaUnsat(TQvxMaterialX* M, const TSystemOfUnits* U) {
  return GetSoilMXPropValue(M, "gammaUnsat", U, 0.0);
}
double GetMXPropWeight(TQvxMaterialX* M, const TSystemOfUnits* U) { return ByDimension(M, U, "w", "Gamma"); }
double GetSoilMXPropGamma07(TQvxMaterialX* M, const TSystemOfUnits* U) {
  return GetSoilMXPropValue(M, "gamma07", U, 0.0);
}
double GetMXPropD(TQvxMaterialX* M, const TSystemOfUnits* U) { return ByDimension(M, U, "D2d", "D3d"); }
double GetMXPropA(TQvxMaterialX* M, const TSystemOfUnits* U) { return GetSoilMXPropValue(M, "A", U, 0.0); }
double GetMXPropNp1(TQvxMaterialX* M, const TSystemOfUnits* U) { return GetSoilMXPropValue(M, "Np1", U, 0.0); }
double GetMXPropMP(TQvxMaterialX* M, const TSystemOfUnits* U) { return GetSoilMXPropValue(M, "MP", U, 0.0); }
// The property is taken as degrees and converted to radians for std::sin: 30 gives 0.5. A missing
// angle reads as 0 and so gives a sine of 0.
double GetSoilMXPropSinPhi(TQvxMaterialX* M, const TSystemOfUnits* U) {
  return std::sin(GetSoilMXPropValue(M, "phi", U, 0.0) * 3.141592653589793 / 180.0);
}
double GetSoilMXPropCRef(TQvxMaterialX* M, const TSystemOfUnits* U) {
  return GetSoilMXPropValue(M, "zzzCRefOutput", U, 0.0);
}
double GetSoilMXPropCIncr(TQvxMaterialX* M, const TSystemOfUnits* U) {
  return GetSoilMXPropValue(M, "zzzCIncOutput", U, 0.0);
}
double GetSoilMXPropYRef(TQvxMaterialX* M, const TSystemOfUnits* U) {
  return GetSoilMXPropValue(M, "VerticalRef", U, 0.0);
}
double GetMXPropLSpacing(TQvxMaterialX* M, const TSystemOfUnits* U) {
  return GetSoilMXPropValue(M, "LSpacing", U, 0.0);
}
double GetSoilMXPropRInter(TQvxMaterialX* M, const TSystemOfUnits* U) {
  return GetSoilMXPropValue(M, "Rinter", U, 0.0);
}
double GetSoilMXPropInitialVoidRatio(TQvxMaterialX* M, const TSystemOfUnits* U) {
  // The default is 1.0 rather than 0.0 so that a missing porosity takes the same branch as a
  // porosity of 1, where the division below would have a zero denominator. For n = 0.3 the result
  // is 0.3 / 0.7, about 0.43.
  const double n = GetSoilMXPropValue(M, "nInit", U, 1.0);
  return std::fabs(n - 1.0) <= 1e-10 ? 1e100 : n / (1.0 - n);
}
double GetSoilMXPropSigCi(TQvxMaterialX* M, const TSystemOfUnits* U) {
  return GetSoilMXPropValue(M, "AbsSigmaCI", U, 0.0);
}
double GetSoilMXPropMi(TQvxMaterialX* M, const TSystemOfUnits* U) { return GetSoilMXPropValue(M, "mi", U, 0.0); }
double GetSoilMXPropGSI(TQvxMaterialX* M, const TSystemOfUnits* U) { return GetSoilMXPropValue(M, "GSI", U, 0.0); }
double GetSoilMXPropDisturbance(TQvxMaterialX* M, const TSystemOfUnits* U) {
  return GetSoilMXPropValue(M, "Disturbance", U, 0.0);
}
double GetSoilMXPropK0nc(TQvxMaterialX* M, const TSystemOfUnits* U) {
  return GetSoilMXPropValue(M, "IntrinsicK0NC", U, 0.0);
}
// The model decides which property holds the slope, so the tests run before any property is read.
// A model that matches but lacks its property gives 0.0, the same as an unlisted model.
double GetSoilMXPropM(TQvxMaterialX* M, const TSystemOfUnits* U) {
  if (!M) return 0.0;
  if (IsSoilMXOfModel(M, {mxsmmSoftSoil, mxsmmSoftSoilCreep})) return GetSoilMXPropValue(M, "SSM", U, 0.0);
  // Both Hardening Soil models use a constant; no property is read for them.
  if (IsSoilMXOfModel(M, {mxsmmHardeningSoil, mxsmmHardeningSoilSmall})) return 1.0;
  if (IsSoilMXOfModel(M, {mxsmmModifiedCamClay})) return GetSoilMXPropValue(M, "MCCMCsl", U, 0.0);
  if (IsSoilMXOfModel(M, {mxsmmSOViscid, mxsmmSOInviscid})) return GetSoilMXPropValue(M, "SOMCsl", U, 0.0);
  return 0.0;
}

// The value kept under the first key is the sine that GetSoilMXPropSinPhi returns, not an angle.
// The index into kSoilMXCacheKeys ties each cached reader to its key, so reordering that array
// means changing the indexes here too.
double GetSoilMXPropSinPhiWithCache(TMaterialXValueCache& C, TQvxMaterialX* M, const TSystemOfUnits* U) {
  return Cached(C, M, kSoilMXCacheKeys[0], GetSoilMXPropSinPhi, U);
}
double GetSoilMXPropCRefWithCache(TMaterialXValueCache& C, TQvxMaterialX* M, const TSystemOfUnits* U) {
  return Cached(C, M, kSoilMXCacheKeys[1], GetSoilMXPropCRef, U);
}
double GetSoilMXPropCIncrWithCache(TMaterialXValueCache& C, TQvxMaterialX* M, const TSystemOfUnits* U) {
  return Cached(C, M, kSoilMXCacheKeys[2], GetSoilMXPropCIncr, U);
}
double GetSoilMXPropYRefWithCache(TMaterialXValueCache& C, TQvxMaterialX* M, const TSystemOfUnits* U) {
  return Cached(C, M, kSoilMXCacheKeys[3], GetSoilMXPropYRef, U);
}
double GetSoilMXPropRInterWithCache(TMaterialXValueCache& C, TQvxMaterialX* M, const TSystemOfUnits* U) {
  return Cached(C, M, kSoilMXCacheKeys[4], GetSoilMXPropRInter, U);
}
double GetSoilMXPropSigCiWithCache(TMaterialXValueCache& C, TQvxMaterialX* M, const TSystemOfUnits* U) {
  return Cached(C, M, kSoilMXCacheKeys[5], GetSoilMXPropSigCi, U);
}
double GetSoilMXPropMiWithCache(TMaterialXValueCache& C, TQvxMaterialX* M, const TSystemOfUnits* U) {
  return Cached(C, M, kSoilMXCacheKeys[6], GetSoilMXPropMi, U);
}
double GetSoilMXPropGSIWithCache(TMaterialXValueCache& C, TQvxMaterialX* M, const TSystemOfUnits* U) {
  return Cached(C, M, kSoilMXCacheKeys[7], GetSoilMXPropGSI, U);
}
double GetSoilMXPropDisturbanceWithCache(TMaterialXValueCache& C, TQvxMaterialX* M, const TSystemOfUnits* U) {
  return Cached(C, M, kSoilMXCacheKeys[8], GetSoilMXPropDisturbance, U);
}

bool IsSoilMXLinearElastic(const TQvxMaterialX* M) { return IsSoilMXOfModel(M, {mxsmmLinearElastic}); }
// The model families overlap: the three Cam-Clay models and both Hardening Soil models pass this
// test as well as their own, so the flags must not be treated as exclusive.
bool IsSoilMXIsotropic(const TQvxMaterialX* M) {
  return IsSoilMXOfModel(M, {mxsmmSoftSoil, mxsmmSoftSoilCreep, mxsmmModifiedCamClay, mxsmmHardeningSoil,
                             mxsmmHardeningSoilSmall, mxsmmSOInviscid, mxsmmSOViscid, mxsmmConcrete});
}
bool IsSoilMXUserDefined(const TQvxMaterialX* M) { return IsSoilMXOfModel(M, {mxsmmUserDefined}); }
bool IsSoilMXCamClay(const TQvxMaterialX* M) {
  return IsSoilMXOfModel(M, {mxsmmSoftSoil, mxsmmSoftSoilCreep, mxsmmModifiedCamClay});
}
bool IsSoilMXModifiedCamClay(const TQvxMaterialX* M) { return IsSoilMXOfModel(M, {mxsmmModifiedCamClay}); }
bool IsSoilMXSoftening(const TQvxMaterialX* M) {
  return IsSoilMXOfModel(M, {mxsmmHardeningSoil, mxsmmHardeningSoilSmall, mxsmmUserDefined});
}
bool IsSoilMXHSSmall(const TQvxMaterialX* M) { return IsSoilMXOfModel(M, {mxsmmHardeningSoilSmall}); }
bool IsSoilMXNGIADP(const TQvxMaterialX* M) { return IsSoilMXOfModel(M, {mxsmmNGIADP}); }
bool IsSoilMXHoekBrown(const TQvxMaterialX* M) { return IsSoilMXOfModel(M, {mxsmmHoekBrown}); }
bool IsSoilMXJointedRock(const TQvxMaterialX* M) { return IsSoilMXOfModel(M, {mxsmmJointedRock}); }
bool IsSoilMXSekiguchiOhta(const TQvxMaterialX* M) { return IsSoilMXOfModel(M, {mxsmmSOInviscid, mxsmmSOViscid}); }
bool IsSoilMXConcrete(const TQvxMaterialX* M) { return IsSoilMXOfModel(M, {mxsmmConcrete}); }
bool IsSoilMXUBC3DQLM(const TQvxMaterialX* M) { return IsSoilMXOfModel(M, {mxsmmUBC3DQLM}); }

bool IsSoilMXNonPorous(TQvxMaterialX* M) {
  return StoredEnumIs<TMXSoil_DrainageType>(M, "DrainageType", mxsdtNonPorous, false);
}
bool IsSoilMXUndrainedC(TQvxMaterialX* M) {
  return StoredEnumIs<TMXSoil_DrainageType>(M, "DrainageType", mxsdtUndrainedC, false);
}
// Unlike the drainage tests, an unreadable type counts as a match here, so a structure without a
// stored "MaterialType" is handled as elastic.
bool IsStructMXElastic(TQvxMaterialX* M) {
  return StoredEnumIs<TMXStructural_MaterialType>(M, "MaterialType", mxsmtElastic, true);
}

std::string GetSoilMXDllFileDirect(TQvxMaterialX* M) { return StoredText(M, "DllFileDirect"); }
std::string GetSoilMXModelInDLLDirect(TQvxMaterialX* M) { return StoredText(M, "ModelInDLLDirect"); }
// The two texts are joined without a separator: "a.dll" and "M1" give "a.dllM1". The key is empty
// for a soil that is not user-defined.
std::string GetSoilMXUserModelKey(TQvxMaterialX* M) { return GetSoilMXDllFileDirect(M) + GetSoilMXModelInDLLDirect(M); }

std::int32_t GetSoilMXStateVariableCount(TQvxMaterialX* M) {
  const PUserModel model = UserModelOf(M);
  return model ? static_cast<std::int32_t>(model->StateVariables.size()) : 0;
}

void GetSoilMXUserParameterNameAndUnit(TQvxMaterialX* M, std::int32_t AIndex, std::string& AName, std::string& AUnit) {
  // Clearing first means each early return leaves both outputs empty instead of holding the
  // caller's old texts.
  AName.clear();
  AUnit.clear();
  const PUserModel model = UserModelOf(M);
  // The null test must come first because the size is read through the model. With three state
  // variables, indexes 0 to 2 pass and 3 is rejected.
  if (!model || AIndex < 0 || static_cast<std::size_t>(AIndex) >= model->StateVariables.size()) return;
  AName = model->StateVariables[static_cast<std::size_t>(AIndex)].Name;
  AUnit = model->StateVariables[static_cast<std::size_t>(AIndex)].QuantityType;
}

void FillMaterialPropertiesFromMaterialX(TQvxMaterialX* M, const TSystemOfUnits* U, TMaterialProperties& P) {
  // The record is reset before the null test, so a reused record keeps nothing from an earlier
  // material, and fields not set below hold their cleared values.
  ClearSoilMaterialProperties(P);
  if (!M) return;
  P.MaterialX = M;
  P.IsMaterialElastic = IsSoilMXLinearElastic(M);
  P.IsMaterialIsotropic = IsSoilMXIsotropic(M);
  P.IsMaterialUserDefined = IsSoilMXUserDefined(M);
  P.IsMaterialCamClay = IsSoilMXCamClay(M);
  P.IsMaterialModiefiedCamClay = IsSoilMXModifiedCamClay(M);
  P.IsMaterialSoftening = IsSoilMXSoftening(M);
  P.IsMaterialHssmall = IsSoilMXHSSmall(M);
  P.IsMaterialASS = IsSoilMXNGIADP(M);
  P.IsMaterialHoekBrown = IsSoilMXHoekBrown(M);
  P.IsMaterialSekiguchiOhta = IsSoilMXSekiguchiOhta(M);
  P.IsMaterialConcrete = IsSoilMXConcrete(M);
  P.IsMaterialUBC3DQLM = IsSoilMXUBC3DQLM(M);
  P.IsMaterialNonporous = IsSoilMXNonPorous(M);
  P.IsMaterialUnDrainedC = IsSoilMXUndrainedC(M);
  P.SoilPropInitialVoidRatio = GetSoilMXPropInitialVoidRatio(M, U);
  P.SoilM = GetSoilMXPropM(M, U);
  // The sine must be set before the next two fields, which are computed from it. For 30 degrees it
  // is 0.5, the cosine becomes about 0.866 and the angle about 0.5236, so SoilPropPhi is in
  // radians although the material property is in degrees.
  P.SoilPropSinPhi = GetSoilMXPropSinPhi(M, U);
  P.SoilPropCosPhi = std::sqrt(1.0 - P.SoilPropSinPhi * P.SoilPropSinPhi);
  P.SoilPropPhi = std::asin(P.SoilPropSinPhi);
  P.SoilPropCRef = GetSoilMXPropCRef(M, U);
  P.SoilPropCIncr = GetSoilMXPropCIncr(M, U);
  P.SoilPropYRef = GetSoilMXPropYRef(M, U);
  P.SoilPropRInter = GetSoilMXPropRInter(M, U);
  P.SoilPropSigCi = GetSoilMXPropSigCi(M, U);
  P.SoilPropMi = GetSoilMXPropMi(M, U);
  P.SoilPropGSI = GetSoilMXPropGSI(M, U);
  P.SoilPropDisturbance = GetSoilMXPropDisturbance(M, U);
  P.SoilPropK0nc = GetSoilMXPropK0nc(M, U);
}

}  // namespace qvx
