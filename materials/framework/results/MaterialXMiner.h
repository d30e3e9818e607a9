// Plain readers of the numbers the result side needs from framework materials:
// strength parameters for mobilised and relative shear stress, Hoek-Brown rock
// parameters, unit weights and section values of structures, and the soil
// model family that decides which results exist. Each reader finds the derived
// parameter by name, converts it into the units given (callers pass the
// project's storage units) and never raises: a missing material, a missing
// parameter or a failing conversion gives the reader's fixed default.
//
// The cached readers keep their value in a TMaterialXValueCache per material
// and key, so that values read per stress point are computed once per
// material between two clears of the cache. A cache serves one system of units:
// its key does not name the units.
//
// The model tests compare a soil's root parameter group with the root the
// registries bind to the soil model (as the start registered them), so they
// name no parameter-group class.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"

namespace qvx {

class TMaterialXValueCache;
class TMXAssociatedParameterGroupClass;
class TQvxMaterialX;
class TQvxObject;
class TSystemOfUnits;
struct TMaterialProperties;

// ---- base readers
// The derived property APropertyName of the material that owns
// ASomeObjectInHierarchy, in the presentation units of ASystemOfUnits (as
// stored without units); ADefault for no object, no such property or any
// failure of the lookup or the conversion (a property that is no number).
double GetSoilMXPropValue(TQvxObject* ASomeObjectInHierarchy, const std::string& APropertyName,
                          const TSystemOfUnits* ASystemOfUnits, double ADefault);
// The material's root group is one of AClasses (exact class); false for null.
bool IsSoilMXOfRootAPGClass(const TQvxMaterialX* AMaterialX,
                            std::initializer_list<const TMXAssociatedParameterGroupClass*> AClasses);
// The material's root group is the root the registries bind to one of the
// soil models; false for null and for a model without root.
bool IsSoilMXOfModel(const TQvxMaterialX* AMaterialX, std::initializer_list<TMXSoil_MaterialModel> AModels);

// ---- numbers (0 when missing unless said otherwise)
double GetSoilMXPropGammaSat(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropGammaUnsat(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
// "w" in a 2D model, "Gamma" in a 3D one (by the material client; 0 without client).
double GetMXPropWeight(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropGamma07(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
// "D2d" in a 2D model, "D3d" in a 3D one (0 without client).
double GetMXPropD(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
double GetMXPropA(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
double GetMXPropNp1(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
double GetMXPropMP(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
// sin φ of the friction angle "phi" (degrees).
double GetSoilMXPropSinPhi(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
// The cohesion and its increase with depth, as the strength groups declare them for output.
double GetSoilMXPropCRef(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropCIncr(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropYRef(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
double GetMXPropLSpacing(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropRInter(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
// e = n / (1 − n) of the initial porosity "nInit"; 1e100 when n is 1 within
// 1e-10, so also without the property.
double GetSoilMXPropInitialVoidRatio(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropSigCi(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropMi(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropGSI(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropDisturbance(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropK0nc(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);
// The critical state slope by model: "SSM" (Soft Soil, Soft Soil Creep), 1
// (Hardening Soil, HS small), "MCCMCsl" (Modified Cam-Clay), "SOMCsl"
// (Sekiguchi-Ohta); 0 for any other model and for null.
double GetSoilMXPropM(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits);

// ---- the same through a cache (keyed per material by the names below)
double GetSoilMXPropSinPhiWithCache(TMaterialXValueCache& ACache, TQvxMaterialX* AMaterialX,
                                    const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropCRefWithCache(TMaterialXValueCache& ACache, TQvxMaterialX* AMaterialX,
                                  const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropCIncrWithCache(TMaterialXValueCache& ACache, TQvxMaterialX* AMaterialX,
                                   const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropYRefWithCache(TMaterialXValueCache& ACache, TQvxMaterialX* AMaterialX,
                                  const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropRInterWithCache(TMaterialXValueCache& ACache, TQvxMaterialX* AMaterialX,
                                    const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropSigCiWithCache(TMaterialXValueCache& ACache, TQvxMaterialX* AMaterialX,
                                   const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropMiWithCache(TMaterialXValueCache& ACache, TQvxMaterialX* AMaterialX,
                                const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropGSIWithCache(TMaterialXValueCache& ACache, TQvxMaterialX* AMaterialX,
                                 const TSystemOfUnits* ASystemOfUnits);
double GetSoilMXPropDisturbanceWithCache(TMaterialXValueCache& ACache, TQvxMaterialX* AMaterialX,
                                         const TSystemOfUnits* ASystemOfUnits);
// The keys of the cached readers, in the order above.
inline constexpr const char* kSoilMXCacheKeys[] = {
    "Phi_In_Degrees", "zzzCRefVistar", "zzzCIncVistar", "VerticalRef", "Rinter", "AbsSigmaCI", "mi", "GSI",
    "Disturbance"};

// ---- model tests (false for null)
bool IsSoilMXLinearElastic(const TQvxMaterialX* AMaterialX);
// The preconsolidation models: Soft Soil (Creep), Modified Cam-Clay, Hardening
// Soil, HS small, Sekiguchi-Ohta and Concrete.
bool IsSoilMXIsotropic(const TQvxMaterialX* AMaterialX);
bool IsSoilMXUserDefined(const TQvxMaterialX* AMaterialX);
// Soft Soil, Soft Soil Creep and Modified Cam-Clay.
bool IsSoilMXCamClay(const TQvxMaterialX* AMaterialX);
bool IsSoilMXModifiedCamClay(const TQvxMaterialX* AMaterialX);
// Hardening Soil, HS small and user-defined models.
bool IsSoilMXSoftening(const TQvxMaterialX* AMaterialX);
bool IsSoilMXHSSmall(const TQvxMaterialX* AMaterialX);
bool IsSoilMXNGIADP(const TQvxMaterialX* AMaterialX);
bool IsSoilMXHoekBrown(const TQvxMaterialX* AMaterialX);
bool IsSoilMXJointedRock(const TQvxMaterialX* AMaterialX);
bool IsSoilMXSekiguchiOhta(const TQvxMaterialX* AMaterialX);
bool IsSoilMXConcrete(const TQvxMaterialX* AMaterialX);
bool IsSoilMXUBC3DQLM(const TQvxMaterialX* AMaterialX);

// ---- drainage and structural tests of the stored enumerations
// "DrainageType" is non-porous, or undrained C; false for null or any failure.
bool IsSoilMXNonPorous(TQvxMaterialX* AMaterialX);
bool IsSoilMXUndrainedC(TQvxMaterialX* AMaterialX);
// "MaterialType" is elastic; true for null and on any failure.
bool IsStructMXElastic(TQvxMaterialX* AMaterialX);

// ---- user-defined soil models (empty or 0 for a soil of any other model)
std::string GetSoilMXDllFileDirect(TQvxMaterialX* AMaterialX);
std::string GetSoilMXModelInDLLDirect(TQvxMaterialX* AMaterialX);
// The library's and the model's name joined.
std::string GetSoilMXUserModelKey(TQvxMaterialX* AMaterialX);
// The state variables the user libraries declare for the model; 0 when they do not know it.
std::int32_t GetSoilMXStateVariableCount(TQvxMaterialX* AMaterialX);
// The name and unit text of state variable AIndex (from 0); both empty outside
// the list or for an unknown model.
void GetSoilMXUserParameterNameAndUnit(TQvxMaterialX* AMaterialX, std::int32_t AIndex, std::string& AName,
                                       std::string& AUnit);

// The strength record of a soil cluster from these readers, its numbers in
// ASystemOfUnits (null clears the record); the spacing stays 0.
void FillMaterialPropertiesFromMaterialX(TQvxMaterialX* AMaterialX, const TSystemOfUnits* ASystemOfUnits,
                                         TMaterialProperties& AProperties);

}  // namespace qvx
