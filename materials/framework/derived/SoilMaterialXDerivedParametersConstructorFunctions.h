// The getters and setters of the derived parameters of soils and interfaces,
// which the soil parameter groups hand to the parameters constructor: the
// stiffness (Young's modulus from the shear modulus, Poisson's ratio at constant
// Young's modulus, the oedometer modulus, the wave velocities, bulk moduli and
// the Hardening Soil stiffness input), the unit weights, porosity and the
// undrained parameters, and the earth-pressure coefficients K0 and K0nc.
//
// Every closure captures its arguments by value and reads and writes the
// parameters of the root material of the object it is called for through the
// material tools: "stored" is the persistent value of a name, "shown" the
// derived one (a derived property's getter, or a mirror of a stored one).
// Values are SI (N/m2, N/m3, kg/m3, m/s2, m/s); angles in degrees; saturation
// and relative density in percent. A value is zero when |x| <= 1e-12.
//
// A guard that refuses a value raises before anything is written; a zero
// gravity, unit weight or denominator that has a fixed answer gives that
// answer (or writes nothing), never a NaN or an infinity.
#pragma once

#include <functional>
#include <string>

#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TQvxObject;

QVX_DECLARE_EXCEPTION(ESoilMaterialXDerivedParametersConstructor, Exception);

// The shear modulus or the effective Poisson's ratio of a model that stores
// them under other names; empty: the shown "GRef" or "nuUR".
using TGrefGetterFunc = std::function<double(TQvxObject* AObject)>;
using TNuGetterFunc = std::function<double(TQvxObject* AObject)>;

class TSMXParametersConstructorFunctions {
public:
  static constexpr double DegToRad = 0.017453292519943295;
  static constexpr double Pi = 3.141592653589793;
  // The grain stiffness shown while the undrained behaviour is the νu definition.
  static constexpr double KsOfNuUDefinition = 3.8e7;

  // ---- stiffness
  // E = 2 G (1 + ν) of the stored shear modulus AGIntrPropName and "ElasticNu".
  static TGetIPDoubleValue EGetter(const std::string& AGIntrPropName);
  // G := E / (2 (1 + ν)) with the shown "ElasticNu"; "Cannot set %s while ν is -1.0".
  static TSetIPDoubleValue ESetter(const std::string& AGIntrPropName);
  static TGetIPDoubleValue NuGetter();
  // A new ν keeps E: "ElasticNu" first, then "GRef" := G (1 + ν_old) / (1 + ν_new)
  // with the ν the stored parameter kept (its range may limit the value written).
  static TSetIPDoubleValue NuSetter();
  // E_oed = 2 G (1 − ν) / (1 − 2ν); "Cannot get EOed because ν is 0.5".
  static TGetIPDoubleValue EOedGetter();
  static TSetIPDoubleValue EOedSetter();
  // V_s = √(G g / γ), V_p = √(2 G (1 − ν) g / ((1 − 2ν) γ)) with the shown
  // "GravityAcceleration" and "gammaUnsat"; 0 for a zero unit weight.
  static TGetIPDoubleValue VsGetter();
  static TSetIPDoubleValue VsSetter();
  static TGetIPDoubleValue VpGetter();
  static TSetIPDoubleValue VpSetter();
  // K = E / (3 (1 − 2ν)) of concrete ("E28", "ConcreteNu").
  static TGetIPDoubleValue GetKRefCrGetter();
  // The stored "KBeModified" times the shown "UBCPRef".
  static TGetIPDoubleValue KrefUBC3DQLMGetter();

  // ---- Hardening Soil stiffness input ("ModulusMethod")
  static TGetIPBooleanValue HSUseAlternativesGetter();
  static TSetIPBooleanValue HSUseAlternativesSetter();
  static TGetIPDoubleValue HSPowerMGetter();
  static TSetIPDoubleValue HSPowerMSetter();
  static TSetIPDoubleValue HSModulusToStandardSetter();
  static TSetIPDoubleValue HSModulusToAlternativesSetter();
  static TGetIPDoubleValue HSModulusToK0ncGetter();
  static TSetIPDoubleValue HSModulusToK0ncSetter();
  static TSetIPDoubleValue HSModulusToNuUrSetter();
  // The shown moduli ("EOedRef", "EURRef") or indices ("HSCs", "HSCc") into
  // their direct stores, each read just before its write.
  static void HSModulusSaveToStandard(TQvxObject* AObject);
  static void HSModulusSaveToAlternatives(TQvxObject* AObject);

  // ---- project values, unit weights, porosity
  // The query function's "Gravity"; "Gravity from project is not accessible".
  static TGetIPDoubleValue GravityGetter();
  // "WaterWeight" / "Gravity".
  static TGetIPDoubleValue RhoWaterGetter();
  static TGetIPDoubleValue RhoPoreGetter();
  static TGetIPDoubleValue GammaSaturatedGetter();
  static TSetIPDoubleValue GammaSaturatedSetter();
  static TGetIPDoubleValue GammaUnsaturatedGetter();
  static TSetIPDoubleValue GammaUnsaturatedSetter();
  static TGetIPDoubleValue SaturationAssumedGetter();
  static TSetIPDoubleValue SaturationAssumedSetter();
  // n = e / (1 + e) and back; "Cannot get %s because %s is -1.0.".
  static TGetIPDoubleValue VoidRatioGetter_N_Init();
  static TSetIPDoubleValue VoidRatioSetter_N_Init();
  // D_r = 100 (e_max − e) / (e_max − e_min); 0 for equal void ratios.
  static TGetIPDoubleValue VoidRatioGetter_RelativeDensity();

  // ---- undrained parameters
  static TGetIPDoubleValue GetSkemptonBGetter(TGrefGetterFunc ASpecificGrefGetter, TNuGetterFunc ASpecificNuGetter);
  static TSetIPDoubleValue GetSkemptonBSetter();
  // Clamped to the range of the property it is evaluated for.
  static TGetIPDoubleValue GetNuUEqGetter(TNuGetterFunc ABaseNuGetter);
  static TSetIPDoubleValue GetNuUEqSetter();
  static TGetIPDoubleValue GetKwnGetter(TGrefGetterFunc ASpecificGrefGetter, TNuGetterFunc ASpecificNuGetter);
  static TGetIPDoubleValue GetKwGetter();
  static TGetIPDoubleValue GetKsGetter();
  // νu = (3ν' + c) / (3 − c) with c = α B (1 − 2ν'); EMaterialXDivisionByZero
  // for 3 − c zero.
  static double NuUFromSkemptonB(double ANuEffective, double AAlpha, double ASkemptonB);

  // ---- K0 and strength
  // K0 = K0nc OCR − (OCR − 1) νur / (1 − νur) of the shown names.
  static TGetIPDoubleValue K0XGetter(const std::string& AK0NCIntrPropName, const std::string& ANuUrIntrPropName);
  // Stores the typed K0, freezes the secondary K0 and makes the determination manual.
  static TSetIPDoubleValue K0XSetter();
  static TGetIPDoubleValue K0XMCGetter();
  static TGetIPDoubleValue K0XConcreteGetter();
  static TGetIPDoubleValue K0XUBC3DQLMGetter();
  static TGetIPDoubleValue K0X_LE_UD_HB_JR_Getter();
  static TGetIPDoubleValue K0XConstantValueGetter(double AValue);
  static TGetIPDoubleValue K0ncIntrinsicGetter();
  static TGetIPDoubleValue SOK0nc_Getter();
  static TGetIPDoubleValue SO_K0ncFromCslGetter();
  static TGetIPDoubleValue M_FromPeakPhi_Getter();
  static TGetIPDoubleValue SinOfIntrinsicPropertyGetter(const std::string& AIntrinsicProperty);
  static TGetIPDoubleValue InterfacedUserValueGetter(const std::string& AInterfacedIntrPropName);

  // ---- compression and creep indices ("IndexMethod"; origins of
  // TSoilMaterialXSupport::DetermineCsCcOrigin)
  // λ* = Cc / (ln 10 (1 + e)), κ* = 2 Cs / (ln 10 (1 + e)), α* and μ* = Cα /
  // (ln 10 (1 + e)) while the indices are the input, else the typed value;
  // "Cannot get %s because of a division by zero." for e = −1.
  static TGetIPDoubleValue LambdaStarGetter();
  static TGetIPDoubleValue KappaStarGetter();
  static TGetIPDoubleValue MuStarGetter();
  static TGetIPDoubleValue AlphaStarGetter();
  // Cα, Cc and Cs by origin: computed from the modified index, typed, or the soil intrinsics'.
  static TGetIPDoubleValue CAlphaGetter(const std::string& APlasticAnisotropyPropName);
  static TGetIPDoubleValue SSSO_CcGetter();
  static TGetIPDoubleValue SSSO_CsGetter();
  static TSetIPDoubleValue SSIndexToStandardSetter(const std::string& AAdditionalPropName,
                                                   const std::string& AAdditionalDirectPropName);
  static TSetIPDoubleValue SSIndexToAlternativesSetter(bool ACopyCAlpha);
  static TGetIPBooleanValue SSSO_UseAlternativesGetter();
  static TSetIPBooleanValue SSSO_UseAlternativesSetter(bool ACopyCAlpha, const std::string& AStandardAdditionalPropName,
                                                       const std::string& AStandardAdditionalDirectPropName);
  // The shown λ*, κ* (and the creep index when both names are given), or Cs,
  // Cc (and Cα), into their direct stores, each read just before its write.
  static void SSIndexSaveToStandard(TQvxObject* AObject, const std::string& AAdditionalPropName,
                                    const std::string& AAdditionalDirectPropName);
  static void SSIndexSaveToAlternatives(TQvxObject* AObject, bool ACopyCAlpha);

  // ---- model options: the stored value while the Boolean has the required
  // state, the model's default otherwise
  static TGetIPDoubleValue GetE1E28RatioGetter();
  static TGetIPDoubleValue GetFc1Fc28RatioGetter();
  static TGetIPDoubleValue GetEpsInfShrGetter();
  static TGetIPDoubleValue GetT50ShrPGetter();
  static TGetIPDoubleValue GetPhiCrGetter();
  static TGetIPDoubleValue GetT50CrGetter();
  static TGetIPDoubleValue FDensGetter();
  static TGetIPDoubleValue FEPostGetter();
  static TGetIPDoubleValue PRefGetter();
  static TGetIPDoubleValue RFGetter();
  // A value more than 0.001 from the shown one switches "SetToDefaultValues" off and is stored.
  static TSetIPDoubleValue FDensSetter();
  static TSetIPDoubleValue FEPostSetter();
  static TSetIPDoubleValue PRefSetter();
  static TSetIPDoubleValue RFSetter();
  // The plastic strain at peak, and the same value at 1 h, 8 h and 24 h.
  static TSetIPDoubleValue GetEpsCpPSetter();
  // SSA = 3.89 d_g^−0.905 of the geometric mean grain diameter of the clay,
  // silt and sand fractions (percent).
  static TGetIPDoubleValue GetSSAGetter();

  // ---- the library and model of a user-defined soil model: derived
  // enumerations whose value lists are the offered libraries and models; the
  // stored choices are the texts "DllFileDirect" and "ModelInDLLDirect".
  // The index of the stored text in the value list, 0 when it is not offered.
  static TGetIPEnumerationIntValue UserDLLNameGetter();
  static TGetIPEnumerationIntValue UserModelGetter();
  // Inside one undo snapshot of the material (closed also when a step raises):
  // the entry stored as the library, the model emptied, the user parameters
  // removed. EListError "List index out of bounds (%d)" outside the list.
  static TSetIPEnumerationIntValue UserDLLNameSetter();
  // The same for the model, after which the parameters of the stored library's
  // model are created again.
  static TSetIPEnumerationIntValue UserModelSetter();

  // K0 from a friction angle's sine: 0.5 for a zero sine; with
  // "ENABLE_ENHANCED_POP" (read on every call) (1 − s) OCR^s, else 1 − s.
  // EInvalidOp for a negative OCR with a non-integral exponent.
  static double K0FromSinPhi(double ASinPhi, double AOCR);
  // 1 − 3M / (M + 6); "Cannot get %s because of a division by zero." with
  // "K_0#^nc#" for M = −6.
  static double K0ncFromCsl(double AM);
  static double MFromSinPhi(double ASinPhi) { return 6.0 * ASinPhi / (3.0 - ASinPhi); }
};

}  // namespace qvx
