// The choices of soil parameters: the soil models and the soil enumerations,
// each with its enumeration strings in ordinal order. Materials store the
// ordinals, so the order of every list is binding.
//
// The soil model has 101 values: the models 0 to 15, placeholders 16 to 99
// ("Unused 0" to "Unused 83") and the user-defined model at 100, so that stored
// user-defined models keep their number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "materials/framework/classes/MaterialXEnumerationStrings.h"
#include "runtime/Exceptions.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EUnexpectedSoilMaterialModel, Exception);

// clang-format off
// Rows: the value and its text (placeholders: their text is made by SoilMaterialModelToText).
#define QVX_MXSOIL_MATERIAL_MODEL(X) X(mxsmmNone, "None") X(mxsmmLinearElastic, "Linear Elastic") \
  X(mxsmmMohrCoulomb, "Mohr-Coulomb") X(mxsmmHardeningSoil, "Hardening Soil") X(mxsmmHardeningSoilSmall, "HS small") \
  X(mxsmmSoftSoil, "Soft Soil") X(mxsmmSoftSoilCreep, "Soft Soil Creep") X(mxsmmJointedRock, "Jointed Rock") \
  X(mxsmmModifiedCamClay, "Modified Cam-Clay") X(mxsmmNGIADP, "NGI-ADP") X(mxsmmHoekBrown, "Hoek-Brown") \
  X(mxsmmSOInviscid, "Sekiguchi-Ohta Inviscid") X(mxsmmSOViscid, "Sekiguchi-Ohta Viscid") \
  X(mxsmmConcrete, "Concrete") X(mxsmmUBC3DQLM, "UBC3D-QLM") X(mxsmmUDCAMSimplified, "UDCAM-S") \
  X(mxsmmFirstUnused, nullptr) X(mxsmmUnused2, nullptr) X(mxsmmUnused3, nullptr) X(mxsmmUnused4, nullptr) \
  X(mxsmmUnused5, nullptr) X(mxsmmUnused6, nullptr) X(mxsmmUnused7, nullptr) X(mxsmmUnused8, nullptr) \
  X(mxsmmUnused9, nullptr) X(mxsmmUnused10, nullptr) X(mxsmmUnused11, nullptr) X(mxsmmUnused12, nullptr) \
  X(mxsmmUnused13, nullptr) X(mxsmmUnused14, nullptr) X(mxsmmUnused15, nullptr) X(mxsmmUnused16, nullptr) \
  X(mxsmmUnused17, nullptr) X(mxsmmUnused18, nullptr) X(mxsmmUnused19, nullptr) X(mxsmmUnused20, nullptr) \
  X(mxsmmUnused21, nullptr) X(mxsmmUnused22, nullptr) X(mxsmmUnused23, nullptr) X(mxsmmUnused24, nullptr) \
  X(mxsmmUnused25, nullptr) X(mxsmmUnused26, nullptr) X(mxsmmUnused27, nullptr) X(mxsmmUnused28, nullptr) \
  X(mxsmmUnused29, nullptr) X(mxsmmUnused30, nullptr) X(mxsmmUnused31, nullptr) X(mxsmmUnused32, nullptr) \
  X(mxsmmUnused33, nullptr) X(mxsmmUnused34, nullptr) X(mxsmmUnused35, nullptr) X(mxsmmUnused36, nullptr) \
  X(mxsmmUnused37, nullptr) X(mxsmmUnused38, nullptr) X(mxsmmUnused39, nullptr) X(mxsmmUnused40, nullptr) \
  X(mxsmmUnused41, nullptr) X(mxsmmUnused42, nullptr) X(mxsmmUnused43, nullptr) X(mxsmmUnused44, nullptr) \
  X(mxsmmUnused45, nullptr) X(mxsmmUnused46, nullptr) X(mxsmmUnused47, nullptr) X(mxsmmUnused48, nullptr) \
  X(mxsmmUnused49, nullptr) X(mxsmmUnused50, nullptr) X(mxsmmUnused51, nullptr) X(mxsmmUnused52, nullptr) \
  X(mxsmmUnused53, nullptr) X(mxsmmUnused54, nullptr) X(mxsmmUnused55, nullptr) X(mxsmmUnused56, nullptr) \
  X(mxsmmUnused57, nullptr) X(mxsmmUnused58, nullptr) X(mxsmmUnused59, nullptr) X(mxsmmUnused60, nullptr) \
  X(mxsmmUnused61, nullptr) X(mxsmmUnused62, nullptr) X(mxsmmUnused63, nullptr) X(mxsmmUnused64, nullptr) \
  X(mxsmmUnused65, nullptr) X(mxsmmUnused66, nullptr) X(mxsmmUnused67, nullptr) X(mxsmmUnused68, nullptr) \
  X(mxsmmUnused69, nullptr) X(mxsmmUnused70, nullptr) X(mxsmmUnused71, nullptr) X(mxsmmUnused72, nullptr) \
  X(mxsmmUnused73, nullptr) X(mxsmmUnused74, nullptr) X(mxsmmUnused75, nullptr) X(mxsmmUnused76, nullptr) \
  X(mxsmmUnused77, nullptr) X(mxsmmUnused78, nullptr) X(mxsmmUnused79, nullptr) X(mxsmmUnused80, nullptr) \
  X(mxsmmUnused81, nullptr) X(mxsmmUnused82, nullptr) X(mxsmmUnused83, nullptr) X(mxsmmLastUnused, nullptr) \
  X(mxsmmUserDefined, "User-defined")
#define QVX_MXSOIL_MATERIAL_MODEL_VALUE(value, text) value,
enum class TMXSoil_MaterialModel : std::uint8_t { QVX_MXSOIL_MATERIAL_MODEL(QVX_MXSOIL_MATERIAL_MODEL_VALUE) };
#undef QVX_MXSOIL_MATERIAL_MODEL_VALUE
#define QVX_MXSOIL_MATERIAL_MODEL_NAME(value, text) std::string_view{#value},
inline constexpr std::string_view qvxEnumNames_TMXSoil_MaterialModel[] = {
    QVX_MXSOIL_MATERIAL_MODEL(QVX_MXSOIL_MATERIAL_MODEL_NAME)};
#undef QVX_MXSOIL_MATERIAL_MODEL_NAME
constexpr ::qvx::EnumDescriptor qvxEnumDescriptor(TMXSoil_MaterialModel) {
  return {"TMXSoil_MaterialModel", qvxEnumNames_TMXSoil_MaterialModel,
          sizeof(qvxEnumNames_TMXSoil_MaterialModel) / sizeof(std::string_view)};
}
using enum TMXSoil_MaterialModel;

#define QVX_MXSOIL_DRAINAGE_TYPE(X) X(mxsdtDrained, "Drained") X(mxsdtUndrainedA, "Undrained A") \
  X(mxsdtUndrainedB, "Undrained B") X(mxsdtUndrainedC, "Undrained C") X(mxsdtNonPorous, "Non-porous")
QVX_MX_ENUM(TMXSoil_DrainageType, QVX_MXSOIL_DRAINAGE_TYPE)
#define QVX_MXSOIL_AUTO_OR_MANUAL_METHOD(X) X(mxsamAutomatic, "Automatic") X(mxsamManual, "Manual")
QVX_MX_ENUM(TMXSoil_AutoOrManualMethod, QVX_MXSOIL_AUTO_OR_MANUAL_METHOD)
#define QVX_MXSOIL_INTRINSICS_RELATED_METHOD(X) X(mxsirmFromSoilIntrinsics, "From soil parameters") \
  X(mxsirmStandard, "Standard") X(mxsirmAlternatives, "Alternatives")
QVX_MX_ENUM(TMXSoil_IntrinsicsRelatedMethod, QVX_MXSOIL_INTRINSICS_RELATED_METHOD)
#define QVX_MXSOIL_FROM_SOIL_INTRINSICS_METHOD(X) X(mxsfsimDirect, "Direct") \
  X(mxsfsimFromSoilIntrinsics, "From soil parameters")
QVX_MX_ENUM(TMXSoil_FromSoilIntrinsicsMethod, QVX_MXSOIL_FROM_SOIL_INTRINSICS_METHOD)
#define QVX_MXSOIL_GAMMA_INPUT_METHOD(X) X(mxsgimDirect, "Direct") X(mxsgimDerived, "Derived")
QVX_MX_ENUM(TMXSoil_GammaInputMethod, QVX_MXSOIL_GAMMA_INPUT_METHOD)
#define QVX_MXSOIL_UNDRAINED_BEHAVIOUR_METHOD(X) \
  X(mxsubNuUDefinition, "nu-undrained definition", "\u03bd-undrained definition") \
  X(mxsubBiotEffectiveStress, "Biot effective stress concept", "Biot effective stress concept")
QVX_MX_ENUM_WITH_CAPTIONS(TMXSoil_UndrainedBehaviourMethod, QVX_MXSOIL_UNDRAINED_BEHAVIOUR_METHOD)
#define QVX_MXSOIL_UNDRAINED_NU_DEFINITION_METHOD(X) X(mxsundDirect, "Direct") \
  X(mxsundSkemptonBBased, "Skempton B based")
QVX_MX_ENUM(TMXSoil_UndrainedNuDefinitionMethod, QVX_MXSOIL_UNDRAINED_NU_DEFINITION_METHOD)
#define QVX_MXSOIL_GROUNDWATER_CLASSIFICATION_TYPE(X) X(mxsgctStandard, "Standard") X(mxsgctHypres, "Hypres") \
  X(mxsgctUSDA, "USDA") X(mxsgctStaring, "Staring") X(mxsgctUserDefined, "User-defined")
QVX_MX_ENUM(TMXSoil_GroundwaterClassificationType, QVX_MXSOIL_GROUNDWATER_CLASSIFICATION_TYPE)
#define QVX_MXSOIL_SWCC_FITTING_METHOD(X) X(mxssfmVanGenuchten, "Van Genuchten") \
  X(mxssfmApproxVanGenuchten, "Approx. Van Genuchten") X(mxssfmSpline, "Spline") X(mxssfmSaturated, "Saturated")
QVX_MX_ENUM(TMXSoil_SWCCFittingMethod, QVX_MXSOIL_SWCC_FITTING_METHOD)
#define QVX_MXSOIL_GROUNDWATER_FRACTIONS_METHOD(X) X(mxsgfmDirect, "Direct") X(mxsgfmFromSoilClass, "From soil class")
QVX_MX_ENUM(TMXSoil_GroundwaterFractionsMethod, QVX_MXSOIL_GROUNDWATER_FRACTIONS_METHOD)
#define QVX_MXSOIL_SUBSOIL_TOPSOIL(X) X(mxsstSubSoil, "Subsoil") X(mxsstTopSoil, "Topsoil")
QVX_MX_ENUM(TMXSoil_SubsoilTopSoil, QVX_MXSOIL_SUBSOIL_TOPSOIL)
#define QVX_MXSOIL_GROUNDWATER_SOIL_TYPE_STANDARD(X) X(mxsgstCoarse, "Coarse") X(mxsgstMedium, "Medium") \
  X(mxsgstMediumFine, "Medium fine") X(mxsgstFine, "Fine") X(mxsgstVeryFine, "Very fine") X(mxsgstOrganic, "Organic")
QVX_MX_ENUM(TMXSoil_GroundwaterSoilTypeStandard, QVX_MXSOIL_GROUNDWATER_SOIL_TYPE_STANDARD)
#define QVX_MXSOIL_GROUNDWATER_SOIL_TYPE_USDA(X) X(mxsgstSand, "Sand") X(mxsgstLoamySand, "Loamy sand") \
  X(mxsgstSandyLoam, "Sandy loam") X(mxsgstLoam, "Loam") X(mxsgstSilt, "Silt") X(mxsgstSiltLoam, "Silt loam") \
  X(mxsgstSandyClayLoam, "Sandy clay loam") X(mxsgstClayLoam, "Clay loam") \
  X(mxsgstSiltyClayLoam, "Silty clay loam") X(mxsgstSandyClay, "Sandy clay") X(mxsgstSiltyClay, "Silty clay") \
  X(mxsgstClay, "Clay")
QVX_MX_ENUM(TMXSoil_GroundwaterSoilTypeUSDA, QVX_MXSOIL_GROUNDWATER_SOIL_TYPE_USDA)
#define QVX_MXSOIL_GROUNDWATER_SOIL_TYPE_SUBSOIL_STARING(X) X(mxsgstO1, "Non-loamy sand (O1)") \
  X(mxsgstO2, "Loamy sand (O2)") X(mxsgstO3, "Very loamy sand (O3)") X(mxsgstO4, "Extremely loamy sand (O4)") \
  X(mxsgstO5, "Coarse sand (O5)") X(mxsgstO6, "Boulder clay (O6)") X(mxsgstO7, "River loam (O7)") \
  X(mxsgstO8, "Sandy loam (O8)") X(mxsgstO9, "Silt loam (O9)") X(mxsgstO10, "Clayey loam (O10)") \
  X(mxsgstO11, "Light clay (O11)") X(mxsgstO12, "Heavy clay (O12)") X(mxsgstO13, "Very heavy clay (O13)") \
  X(mxsgstO14, "Loam (O14)") X(mxsgstO15, "Heavy loam (O15)") X(mxsgstO16, "Oligotrophic peat (O16)") \
  X(mxsgstO17, "Eutrophic peat (O17)") X(mxsgstO18, "Peaty layer (O18)")
QVX_MX_ENUM(TMXSoil_GroundwaterSoilTypeSubsoilStaring, QVX_MXSOIL_GROUNDWATER_SOIL_TYPE_SUBSOIL_STARING)
#define QVX_MXSOIL_GROUNDWATER_SOIL_TYPE_TOPSOIL_STARING(X) X(mxsgstB1, "Non-loamy sand (B1)") \
  X(mxsgstB2, "Loamy sand (B2)") X(mxsgstB3, "Very loamy sand (B3)") X(mxsgstB4, "Extremely loamy sand (B4)") \
  X(mxsgstB5, "Coarse sand (B5)") X(mxsgstB6, "Boulder clay (B6)") X(mxsgstB7, "Sandy loam (B7)") \
  X(mxsgstB8, "Silt loam (B8)") X(mxsgstB9, "Clayey loam (B9)") X(mxsgstB10, "Light clay (B10)") \
  X(mxsgstB11, "Heavy clay (B11)") X(mxsgstB12, "Very heavy clay (B12)") X(mxsgstB13, "Loam (B13)") \
  X(mxsgstB14, "Heavy loam (B14)") X(mxsgstB15, "Peaty sand (B15)") X(mxsgstB16, "Sandy peat (B16)") \
  X(mxsgstB17, "Peaty clay (B17)") X(mxsgstB18, "Clayey peat (B18)")
QVX_MX_ENUM(TMXSoil_GroundwaterSoilTypeTopsoilStaring, QVX_MXSOIL_GROUNDWATER_SOIL_TYPE_TOPSOIL_STARING)
#define QVX_MXSOIL_GROUNDWATER_DEFAULTS_METHOD(X) X(mxsgudFromDataSet, "From data set") \
  X(mxsgudFromGrainSizeDistribution, "From grain size distribution")
QVX_MX_ENUM(TMXSoil_GroundwaterDefaultsMethod, QVX_MXSOIL_GROUNDWATER_DEFAULTS_METHOD)
#define QVX_MXSOIL_EXPANSION_TYPE(X) X(mxsetAnisotropic, "Anisotropic") X(mxsetIsotropic, "Isotropic")
QVX_MX_ENUM(TMXSoil_ExpansionType, QVX_MXSOIL_EXPANSION_TYPE)
#define QVX_MXSOIL_UNFROZEN_WATER_CONTENT_METHOD(X) X(mxsuwcmNone, "None") X(mxsuwcmUserDefined, "User-defined") \
  X(mxsuwcmFromGrainSizeDistribution, "From grain size distribution")
QVX_MX_ENUM(TMXSoil_UnfrozenWaterContentMethod, QVX_MXSOIL_UNFROZEN_WATER_CONTENT_METHOD)
#define QVX_MXSOIL_INTERFACES_STRENGTH_METHOD(X) X(mxsismRigid, "Rigid") X(mxsismManual, "Manual") \
  X(mxsismManualWithResidualStrength, "Manual with residual strength")
QVX_MX_ENUM(TMXSoil_InterfacesStrengthMethod, QVX_MXSOIL_INTERFACES_STRENGTH_METHOD)
#define QVX_MXSOIL_INTERFACES_STIFFNESS_METHOD(X) X(mxsistDerived, "Derived") X(mxsistDirect, "Direct") \
  X(mxsistFromEoed, "From Eoed")
QVX_MX_ENUM(TMXSoil_InterfacesStiffnessMethod, QVX_MXSOIL_INTERFACES_STIFFNESS_METHOD)
#define QVX_MXSOIL_INTERFACES_CROSS_PERMEABILITY(X) X(mxsicpImpermeable, "Impermeable") \
  X(mxsicpSemiPermeable, "Semi-permeable") X(mxsicpFullyPermeable, "Fully permeable")
QVX_MX_ENUM(TMXSoil_InterfacesCrossPermeability, QVX_MXSOIL_INTERFACES_CROSS_PERMEABILITY)
#define QVX_MXSOIL_JR_PLANES(X) X(mxsjrp1Plane, "1 plane") X(mxsjrp2Plane, "2 planes") X(mxsjrp3Plane, "3 planes")
QVX_MX_ENUM(TMXSoil_JRPlanes, QVX_MXSOIL_JR_PLANES)
#define QVX_MXSOIL_STRENGTH_FUNCTION(X) X(mxssfCEBFIP, "CEB-FIP") X(mxssfClassJ1, "Class J1") \
  X(mxssfClassJ2, "Class J2") X(mxssfClassJ3, "Class J3")
QVX_MX_ENUM(TMXSoil_StrengthFunction, QVX_MXSOIL_STRENGTH_FUNCTION)
#define QVX_MXSOIL_HOEK_BROWN_PARAMETER_DETERMINATION(X) X(mxshbpdDerived, "Derived") X(mxshbpdDirect, "Direct")
QVX_MX_ENUM(TMXSoil_HoekBrownParameterDetermination, QVX_MXSOIL_HOEK_BROWN_PARAMETER_DETERMINATION)
#define QVX_MXSOIL_POPOCR_METHOD(X) X(mxspomPOP, "POP") X(mxspomOCR, "OCR")
QVX_MX_ENUM(TMXSoil_POPOCRMethod, QVX_MXSOIL_POPOCR_METHOD)
// clang-format on

using enum TMXSoil_DrainageType;
using enum TMXSoil_AutoOrManualMethod;
using enum TMXSoil_IntrinsicsRelatedMethod;
using enum TMXSoil_FromSoilIntrinsicsMethod;
using enum TMXSoil_GammaInputMethod;
using enum TMXSoil_UndrainedBehaviourMethod;
using enum TMXSoil_UndrainedNuDefinitionMethod;
using enum TMXSoil_GroundwaterClassificationType;
using enum TMXSoil_SWCCFittingMethod;
using enum TMXSoil_GroundwaterFractionsMethod;
using enum TMXSoil_SubsoilTopSoil;
using enum TMXSoil_GroundwaterSoilTypeStandard;
using enum TMXSoil_GroundwaterSoilTypeUSDA;
using enum TMXSoil_GroundwaterSoilTypeSubsoilStaring;
using enum TMXSoil_GroundwaterSoilTypeTopsoilStaring;
using enum TMXSoil_GroundwaterDefaultsMethod;
using enum TMXSoil_ExpansionType;
using enum TMXSoil_UnfrozenWaterContentMethod;
using enum TMXSoil_InterfacesStrengthMethod;
using enum TMXSoil_InterfacesStiffnessMethod;
using enum TMXSoil_InterfacesCrossPermeability;
using enum TMXSoil_JRPlanes;
using enum TMXSoil_StrengthFunction;
using enum TMXSoil_HoekBrownParameterDetermination;
using enum TMXSoil_POPOCRMethod;

// The text of a soil model: the fixed texts of 0 to 15 and 100, "Unused %d"
// with the ordinal minus 16 for 16 to 99. EUnexpectedSoilMaterialModel
// "Unexpected soil model encountered: %s" for any other byte, filled with the
// value's identifier (its number when it has none).
std::string SoilMaterialModelToText(std::uint8_t ASoilMaterialModel);
inline std::string SoilMaterialModelToText(TMXSoil_MaterialModel AModel) {
  return SoilMaterialModelToText(static_cast<std::uint8_t>(AModel));
}

// The 17 models in the order they are offered: None, Linear Elastic,
// Mohr-Coulomb, Hoek-Brown, Jointed Rock, Hardening Soil, HS small, Modified
// Cam-Clay, NGI-ADP, Soft Soil, Soft Soil Creep, the two Sekiguchi-Ohta models,
// UDCAM-S, Concrete, UBC3D-QLM, User-defined.
const std::vector<TMXSoil_MaterialModel>& SoilMaterialModelsInVisualOrder();

}  // namespace qvx
