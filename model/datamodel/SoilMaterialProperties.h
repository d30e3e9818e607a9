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
#pragma once

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TGenInfo;
class TQvxMaterial_Virtual;
class TQvxMaterialX_Virtual;
class TSoilElem;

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
