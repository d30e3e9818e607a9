// The soil-material facts a cluster keeps of its material (so that results per
// stress point need not ask the material again), the soil model of a material,
// and the model tests the data model and the result filters ask.
//
// Classic materials and framework materials carry the same soil-model numbers
// ("ppSoilModel", "SoilModel"): 0 none, 1 linear elastic, 2 Mohr-Coulomb,
// 3 Hardening Soil, 4 HS small, 5 Soft Soil, 6 Soft Soil Creep, 7 Jointed Rock,
// 8 Modified Cam-Clay, 9 NGI-ADP, 10 Hoek-Brown, 11 and 12 Sekiguchi-Ohta
// (inviscid, viscid), 13 Concrete, 14 UBC3D, 15 UDCAM-S, 100 user-defined; and
// the same drainage numbers ("ppDrainage", "DrainageType"): 3 undrained C,
// 4 non-porous.
//
// The record's fields, by what they hold: IsMaterialElastic linear elastic,
// IsMaterialIsotropic a preconsolidation model, IsMaterialCamClay the Cam-Clay
// family, IsMaterialSoftening softening, IsMaterialASS NGI-ADP, SoilM the
// critical state slope, SoilPropInitialVoidRatio e_init; the others as named.
#pragma once

#include <cstdint>
#include <string>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TGenInfo;
class TQvxMaterial_Virtual;
class TQvxMaterialX_Virtual;
class TSoilElem;
class TUserSoilModelInfo;

struct TMaterialProperties {
  TQvxMaterial_Virtual* Material = nullptr;
  TQvxMaterialX_Virtual* MaterialX = nullptr;
  bool IsMaterialElastic = false;
  bool IsMaterialIsotropic = false;  // a preconsolidation model: 3, 4, 5, 6, 8, 11, 12, 13
  bool IsMaterialUserDefined = false;
  bool IsMaterialCamClay = false;  // 5, 6, 8
  bool IsMaterialModiefiedCamClay = false;
  bool IsMaterialSoftening = false;  // classic 3, 4, 9, 100; framework 3, 4, 100
  bool IsMaterialHssmall = false;
  bool IsMaterialASS = false;  // NGI-ADP
  bool IsMaterialHoekBrown = false;
  bool IsMaterialSekiguchiOhta = false;
  bool IsMaterialConcrete = false;
  bool IsMaterialUBC3DQLM = false;
  bool IsMaterialNonporous = false;
  bool IsMaterialUnDrainedC = false;
  // e = n / (1 - n) of the initial porosity n; 1e100 when n is 1 within 1e-10.
  double SoilPropInitialVoidRatio = 0.0;
  double SoilM = 0.0;  // critical state slope
  double SoilPropSinPhi = 0.0;
  double SoilPropCosPhi = 0.0;
  double SoilPropPhi = 0.0;  // radians
  double SoilPropCRef = 0.0;
  double SoilPropCIncr = 0.0;
  double SoilPropYRef = 0.0;
  double SoilPropRInter = 0.0;
  double SoilPropSigCi = 0.0;
  double SoilPropMi = 0.0;
  double SoilPropGSI = 0.0;
  double SoilPropDisturbance = 0.0;
  double SoilPropK0nc = 0.0;
  double SoilPropLSpacing = 0.0;
};

// Both materials null, every flag false, every number 0.
void ClearSoilMaterialProperties(TMaterialProperties& AProperties);
// From a classic material (null clears).
void FillSoilMaterialProperties(TQvxMaterial_Virtual* AMaterial, TMaterialProperties& AProperties);
// From a framework material, its values in the project's storage units (null clears).
void FillSoilMaterialPropertiesX(TQvxMaterialX_Virtual* AMaterialX, const TGenInfo* AGenInfo,
                                 TMaterialProperties& AProperties);

// While one lives on a thread, FillSoilMaterialPropertiesX there reads each framework material
// once and hands the same record to every later call for it (a load that sets the material of
// many clusters, whose materials do not change meanwhile). Scopes nest; the outermost keeps the
// records.
class TSoilMaterialFillScope {
public:
  TSoilMaterialFillScope();
  ~TSoilMaterialFillScope();
  TSoilMaterialFillScope(const TSoilMaterialFillScope&) = delete;
  TSoilMaterialFillScope& operator=(const TSoilMaterialFillScope&) = delete;

private:
  bool FOwns = false;
};

// Every model and drainage flag set, the rest left (previews of material models
// use it so that every soil result counts as available).
void SetAllSoilModelFlags(TMaterialProperties& AProperties);

// --- parameters of classic materials, in the material's units; 0 for null or
// a material without the parameter ----------------------------------------------------------
double GetSoilMatPropGammaSat(const TQvxMaterial_Virtual* AMaterial);
double GetSoilMatPropGammaUnsat(const TQvxMaterial_Virtual* AMaterial);
// The 2D weight ("ppW2d") where the material has one, else the 3D weight.
double GetMatPropWeight(const TQvxMaterial_Virtual* AMaterial);
double GetSoilMatPropGamma07(const TQvxMaterial_Virtual* AMaterial);
double GetMatPropD(const TQvxMaterial_Virtual* AMaterial);
double GetMatPropA(const TQvxMaterial_Virtual* AMaterial);
double GetMatPropNp(const TQvxMaterial_Virtual* AMaterial);
double GetMatPropMp(const TQvxMaterial_Virtual* AMaterial);
double GetSoilMatPropM(const TQvxMaterial_Virtual* AMaterial);
// sin of the friction angle (given in degrees).
double GetSoilMatPropSinPhi(const TQvxMaterial_Virtual* AMaterial);
double GetSoilMatPropCRef(const TQvxMaterial_Virtual* AMaterial);
double GetSoilMatPropCIncr(const TQvxMaterial_Virtual* AMaterial);
double GetSoilMatPropVerticalRef(const TQvxMaterial_Virtual* AMaterial);
double GetMatPropLSpacing(const TQvxMaterial_Virtual* AMaterial);
double GetSoilMatPropRInter(const TQvxMaterial_Virtual* AMaterial);
// n / (1 - n) of the initial porosity n; 1e100 when n is 1 within 1e-10 and for null.
double GetSoilMatPropEInit(const TQvxMaterial_Virtual* AMaterial);
double GetSoilMatPropSigCi(const TQvxMaterial_Virtual* AMaterial);
double GetSoilMatPropMi(const TQvxMaterial_Virtual* AMaterial);
double GetSoilMatPropGSI(const TQvxMaterial_Virtual* AMaterial);
double GetSoilMatPropDisturbance(const TQvxMaterial_Virtual* AMaterial);
double GetSoilMatPropK0Nc(const TQvxMaterial_Virtual* AMaterial);
// Null, or the material's elasticity setting is elastic (0).
bool IsMatElastic(const TQvxMaterial_Virtual* AMaterial);

// --- model and drainage tests of classic materials (false for null) ----------------------
bool IsSoilMatPreconsolidationModel(const TQvxMaterial_Virtual* AMaterial);
bool IsSoilMatUserDefined(const TQvxMaterial_Virtual* AMaterial);
bool IsSoilMatCamClayFamily(const TQvxMaterial_Virtual* AMaterial);
bool IsSoilMatModifiedCamClay(const TQvxMaterial_Virtual* AMaterial);
// Hardening Soil, HS small, NGI-ADP and user-defined models.
bool SoilMatHasSoftening(const TQvxMaterial_Virtual* AMaterial);
bool IsSoilMatHSSmall(const TQvxMaterial_Virtual* AMaterial);
bool IsSoilMatNGIADP(const TQvxMaterial_Virtual* AMaterial);
bool IsSoilMatHoekBrown(const TQvxMaterial_Virtual* AMaterial);
bool IsSoilMatJointedRock(const TQvxMaterial_Virtual* AMaterial);
bool IsSoilMatSekiguchiOhta(const TQvxMaterial_Virtual* AMaterial);
bool IsSoilMatConcrete(const TQvxMaterial_Virtual* AMaterial);
bool IsSoilMatUBC3DQLM(const TQvxMaterial_Virtual* AMaterial);
bool IsSoilMatNonPorous(const TQvxMaterial_Virtual* AMaterial);
bool IsSoilMatUndrainedC(const TQvxMaterial_Virtual* AMaterial);

// --- the user-defined soil model of a material (empty or 0 for any other) -----------------
std::string GetSoilMatUserDLLName(const TUserSoilModelInfo* AMaterial);
std::string GetSoilMatUserModelName(const TUserSoilModelInfo* AMaterial);
// The library's and the model's name joined: the key of the model's state parameters.
std::string GetSoilMatUserModelKey(const TUserSoilModelInfo* AMaterial);
std::int32_t GetSoilMatUserParameterCount(const TUserSoilModelInfo* AMaterial);
// Both empty for an index outside 0..count-1.
void GetSoilMatUserParameterNameAndUnit(const TUserSoilModelInfo* AMaterial, std::int32_t AIndex, std::string& AName,
                                        std::string& AUnit);

// The soil-model and drainage numbers of a material; 0 for null or when absent.
int SoilModelOfMaterial(const TQvxMaterial_Virtual* AMaterial);
int SoilModelOfMaterialX(const TQvxMaterialX_Virtual* AMaterialX);

// The soil model type of a material (smNone for null); Exception "Unknown
// Material Type" for a soil-model number without type.
TSoilModelType SoilModelTypeOfMaterial(const TQvxMaterial_Virtual* AMaterial);
TSoilModelType SoilModelTypeOfMaterialX(const TQvxMaterialX_Virtual* AMaterialX);

// A material is given and its soil model is linear elastic.
bool IsSoilMatLinearElastic(const TQvxMaterial_Virtual* AMaterial);
bool IsSoilMXLinearElastic(const TQvxMaterialX_Virtual* AMaterialX);
// The element's material in use (classic with USE_LEGACY_MATERIALS, else of the
// framework) is linear elastic; false for null.
bool IsSoilElemLinearElastic(const TSoilElem* ASoilElem);

}  // namespace qvx
