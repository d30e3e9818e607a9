// The choices classic materials publish: their enumeration types with the
// captions the material classes declare for them (one caption per member, in
// ordinal order, from the same list), the soil-model numbering and its names,
// the typed enumeration kinds, and the text kind whose value is picked from a
// list (with its variant for user-defined soil-model libraries).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "materials/classic/MatPropKinds.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIPTexts.h"
#include "runtime/Enum.h"

namespace qvx {

#define QVX_MATERIAL_ENUM_CAPTION(value, caption) std::string(caption),
// An enumeration of one byte whose list rows carry the captions, and
// MaterialEnumerationCaptions(T{}) with them.
#define QVX_MATERIAL_ENUM(Name, LIST)                                                \
  QVX_ENUM(Name, std::uint8_t, LIST)                                                 \
  inline const std::vector<std::string>& MaterialEnumerationCaptions(Name) {         \
    static const std::vector<std::string> captions{LIST(QVX_MATERIAL_ENUM_CAPTION)}; \
    return captions;                                                                 \
  }

// clang-format off
#define QVX_DRAINAGE_SETTING(X) X(dsDrained, "Drained") X(dsUndrainedA, "Undrained (A)") \
  X(dsUndrainedB, "Undrained (B)") X(dsUndrainedC, "Undrained (C)") X(dsNonPorous, "Non-porous")
QVX_MATERIAL_ENUM(TDrainageSetting, QVX_DRAINAGE_SETTING)
#define QVX_UNDRAINED_BEHAVIOUR(X) X(ubStandard, "Standard") \
  X(ubManualStiffnessDependentKw, "Manual - Stiffness dependent Kw") X(ubManualConstantKw, "Manual - Constant Kw")
QVX_MATERIAL_ENUM(TUndrainedBehaviour, QVX_UNDRAINED_BEHAVIOUR)
#define QVX_STRENGTH_ENUMERATION_VALUE(X) X(sevRigid, "Rigid") X(sevManual, "Manual") \
  X(sevManualWithRsdStrength, "Manual with residual strength")
QVX_MATERIAL_ENUM(TStrengthEnumerationValue, QVX_STRENGTH_ENUMERATION_VALUE)
#define QVX_INTERFACE_STIFFNESS_ENUMERATION_VALUE(X) X(isevAutomatic, "Standard") X(isevManual, "Kn/Ks")
QVX_MATERIAL_ENUM(TInterfaceStiffnessEnumerationValue, QVX_INTERFACE_STIFFNESS_ENUMERATION_VALUE)
#define QVX_K0_CALCULATION_TYPE(X) X(kctManual, "Manual") X(kctAutomatic, "Automatic") X(kctUnknown, "Unknown")
QVX_MATERIAL_ENUM(TK0CalculationType, QVX_K0_CALCULATION_TYPE)
#define QVX_SOLID_THERMAL_EXPANSION(X) X(steLinear, "Linear") X(steVolumetric, "Volumetric")
QVX_MATERIAL_ENUM(TSolidThermalExpansion, QVX_SOLID_THERMAL_EXPANSION)
#define QVX_UNFROZEN_WATER_CONTENT(X) X(uwcNone, "None") X(uwcUserDefined, "User defined") \
  X(uwcFromGrainSizeDistribution, "From grain size distribution")
QVX_MATERIAL_ENUM(TUnfrozenWaterContent, QVX_UNFROZEN_WATER_CONTENT)
#define QVX_CROSS_PERMEABILITY(X) X(cpImpermeable, "Impermeable") X(cpSemiPermeable, "Semi-permeable") \
  X(cpFullyPermeable, "Fully permeable")
QVX_MATERIAL_ENUM(TCrossPermeability, QVX_CROSS_PERMEABILITY)
#define QVX_USE_DEFAULTS_FLOW(X) X(udfNone, "None") X(udfFromDataSet, "From data set") \
  X(udfFromGrainSizeDistribution, "From grain size distribution")
QVX_MATERIAL_ENUM(TUseDefaultsFlow, QVX_USE_DEFAULTS_FLOW)
#define QVX_FLOW_DATA_SET(X) X(fdsStandard, "Standard") X(fdsHypres, "Hypres") X(fdsUsda, "USDA") \
  X(fdsStaring, "Staring") X(fdsUserDefined, "User-defined")
QVX_MATERIAL_ENUM(TFlowDataSet, QVX_FLOW_DATA_SET)
#define QVX_FLOW_MODEL(X) X(fmVanGenuchten, "Van Genuchten") X(fmApproxVanGenuchten, "Approx. Van Genuchten")
QVX_MATERIAL_ENUM(TFlowModel, QVX_FLOW_MODEL)
#define QVX_UD_FLOW_MODEL(X) X(udfmVanGenuchten, "Van Genuchten") X(udfmLinear, "Linear") X(udfmSpline, "Spline") \
  X(udfmSaturated, "Saturated")
QVX_MATERIAL_ENUM(TUDFlowModel, QVX_UD_FLOW_MODEL)
#define QVX_LOWER_OR_UPPER(X) X(ipulLower, "Subsoil") X(ipulUpper, "Topsoil")
QVX_MATERIAL_ENUM(TLowerOrUpper, QVX_LOWER_OR_UPPER)
#define QVX_M50(X) X(ipM50Small, "0 - 50") X(ipM50Medium, "50 - 150") X(ipM50Large, "150 - 2000")
QVX_MATERIAL_ENUM(TM50, QVX_M50)
#define QVX_FLOW_SOIL_TYPE(X) X(fstCoarse, "Coarse") X(fstMedium, "Medium") X(fstMediumFine, "Medium fine") \
  X(fstFine, "Fine") X(fstVeryFine, "Very fine") X(fstOrganic, "Organic")
QVX_MATERIAL_ENUM(TFlowSoilType, QVX_FLOW_SOIL_TYPE)
#define QVX_USDA_SOIL_TYPE(X) X(usdastSand, "Sand") X(usdastLoamySand, "Loamy sand") \
  X(usdastSandyLoam, "Sandy loam") X(usdastLoam, "Loam") X(usdastSilt, "Silt") X(usdastSiltyLoam, "Silt loam") \
  X(usdastSandyClayeyLoam, "Sandy clay loam") X(usdastClayeyLoam, "Clay loam") \
  X(usdastSiltyClayeyLoam, "Silty clay loam") X(usdastSandyClay, "Sandy clay") X(usdastSiltyClay, "Silty clay") \
  X(usdastClay, "Clay")
QVX_MATERIAL_ENUM(TUsdaSoilType, QVX_USDA_SOIL_TYPE)
#define QVX_STARING_UPPER_SOIL_TYPE(X) X(sustSandB1, "Non-loamy sand (B1)") X(sustSandB2, "Loamy sand (B2)") \
  X(sustSandB3, "Very loamy sand (B3)") X(sustSandB4, "Extremely loamy sand (B4)") \
  X(sustSandB5, "Coarse sand (B5)") X(sustSandB6, "Boulder clay (B6)") X(sustSandB7, "Sandy loam (B7)") \
  X(sustSandyClayB8, "Silt loam (B8)") X(sustSandyClayB9, "Clayey loam (B9)") X(sustClayB10, "Light clay (B10)") \
  X(sustClayB11, "Heavy clay (B11)") X(sustClayB12, "Very heavy clay (B12)") X(sustLoamB13, "Loam (B13)") \
  X(sustLoamB14, "Heavy loam (B14)") X(sustPeatB15, "Peaty sand (B15)") X(sustPeatB16, "Sandy peat (B16)") \
  X(sustPeatB17, "Peaty clay (B17)") X(sustPeatB18, "Clayey peat (B18)")
QVX_MATERIAL_ENUM(TStaringUpperSoilType, QVX_STARING_UPPER_SOIL_TYPE)
#define QVX_STARING_LOWER_SOIL_TYPE(X) X(slstSandO1, "Non-loamy sand (O1)") X(slstSandO2, "Loamy sand (O2)") \
  X(slstSandO3, "Very loamy sand (O3)") X(slstSandO4, "Extremely loamy sand (O4)") \
  X(slstSandO5, "Coarse sand (O5)") X(slstSandO6, "Boulder clay (O6)") X(slstSandO7, "River loam (O7)") \
  X(slstSandyClayO8, "Sandy loam (O8)") X(slstSandyClayO9, "Silt loam (O9)") \
  X(slstSandyClayO10, "Clayey loam (O10)") X(slstClayO11, "Light clay (O11)") X(slstClayO12, "Heavy clay (O12)") \
  X(slstClayO13, "Very heavy clay (O13)") X(slstLoamO14, "Loam (O14)") X(slstLoamO15, "Heavy loam (O15)") \
  X(slstPeatO16, "Oligotrophic peat (O16)") X(slstPeatO17, "Eutrophic peat (O17)") X(slstPeatO18, "Peaty layer (O18)")
QVX_MATERIAL_ENUM(TStaringLowerSoilType, QVX_STARING_LOWER_SOIL_TYPE)
#define QVX_FAILURE_CRITERION(X) X(fcMohrCoulomb, "Mohr-Coulomb") X(fcMatsuokaNakai, "Matsuoka-Nakai")
QVX_MATERIAL_ENUM(TFailureCriterion, QVX_FAILURE_CRITERION)
#define QVX_NUMBER_OF_PLANES(X) X(ipnp1, "1 plane") X(ipnp2, "2 planes") X(ipnp3, "3 planes")
QVX_MATERIAL_ENUM(TNumberOfPlanes, QVX_NUMBER_OF_PLANES)
#define QVX_STRENGTH_FUNCTION(X) X(tsfCEBFIP, "CEB-FIP") X(tsfClassJ1, "Class J1") X(tsfClassJ2, "Class J2") \
  X(tsfClassJ3, "Class J3")
QVX_MATERIAL_ENUM(TStrengthFunction, QVX_STRENGTH_FUNCTION)
#define QVX_ELASTICITY_SETTING(X) X(esElastic, "Elastic") X(esElastoPlastic, "Elastoplastic") \
  X(esElstPlstcWithResidualStrength, "Elastoplastic with residual strength") \
  X(esElastoPlasticMK, "Elastoplastic (M-K)") X(esElastoPlasticNEps, "Elastoplastic (N-\u03F5)") \
  X(esViscoElastic, "Visco-elastic (time-dependent)")
QVX_MATERIAL_ENUM(TElasticitySetting, QVX_ELASTICITY_SETTING)
#define QVX_BEAM_TYPE(X) X(ptPredefined, "Predefined") X(ptUserDefined, "User-defined")
QVX_MATERIAL_ENUM(TBeamType, QVX_BEAM_TYPE)
#define QVX_PREDEFINED_BEAM_TYPE(X) X(pptMassiveCircularBeam, "Massive circular beam") \
  X(pptCircularTube, "Circular tube") X(pptMassiveSquareBeam, "Massive square beam") \
  X(pptMassiveRectangularBeam, "Massive rectangular beam")
QVX_MATERIAL_ENUM(TPredefinedBeamType, QVX_PREDEFINED_BEAM_TYPE)
#define QVX_SKIN_RESISTANCE(X) X(ipsrLinear, "Linear") X(ipsrMultiLinear, "Multi-linear") \
  X(ipsrLayerDependent, "Layer dependent")
QVX_MATERIAL_ENUM(TSkinResistance, QVX_SKIN_RESISTANCE)
#define QVX_LATERAL_RESISTANCE(X) X(iplrUnlimited, "Unlimited") X(iplrLinear, "Linear") \
  X(iplrMultiLinear, "Multi-linear")
QVX_MATERIAL_ENUM(TLateralResistance, QVX_LATERAL_RESISTANCE)
#define QVX_CRITICAL_DIRECTION(X) X(cdLocalDirection2, "Local direction 2") X(cdLocalDirection3, "Local direction 3")
QVX_MATERIAL_ENUM(TCriticalDirection, QVX_CRITICAL_DIRECTION)
// clang-format on

using enum TDrainageSetting;
using enum TUndrainedBehaviour;
using enum TStrengthEnumerationValue;
using enum TInterfaceStiffnessEnumerationValue;
using enum TK0CalculationType;
using enum TSolidThermalExpansion;
using enum TUnfrozenWaterContent;
using enum TCrossPermeability;
using enum TUseDefaultsFlow;
using enum TFlowDataSet;
using enum TFlowModel;
using enum TUDFlowModel;
using enum TLowerOrUpper;
using enum TM50;
using enum TFlowSoilType;
using enum TUsdaSoilType;
using enum TStaringUpperSoilType;
using enum TStaringLowerSoilType;
using enum TFailureCriterion;
using enum TNumberOfPlanes;
using enum TStrengthFunction;
using enum TElasticitySetting;
using enum TBeamType;
using enum TPredefinedBeamType;
using enum TSkinResistance;
using enum TLateralResistance;
using enum TCriticalDirection;

using TDrainageSettingSet = EnumSet<TDrainageSetting>;

// The captions of an enumeration, in ordinal order.
template <class T>
const std::vector<std::string>& EnumerationCaptions() {
  return MaterialEnumerationCaptions(T{});
}

// ---------------------------------------------------------------------------
// Soil models

// The numbering of the soil models (0 none, 1 to 15 the built-in models, 100
// user-defined): a one-byte ordinal 0 to 103 without named members.
enum class TSoilModelEnumerationValue : std::uint8_t {};
inline constexpr std::size_t kSoilModelEnumerationValueCount = 104;
inline constexpr std::string_view qvxEnumNames_TSoilModelEnumerationValue[kSoilModelEnumerationValueCount] = {};
constexpr EnumDescriptor qvxEnumDescriptor(TSoilModelEnumerationValue) {
  return {"TSoilModelEnumerationValue", qvxEnumNames_TSoilModelEnumerationValue, kSoilModelEnumerationValueCount};
}
using TSoilModelEnumerationValueSet = EnumSet<TSoilModelEnumerationValue>;

constexpr TSoilModelEnumerationValue SoilModelValue(int AOrdinal) {
  return static_cast<TSoilModelEnumerationValue>(AOrdinal);
}
inline constexpr int kSoilModelNone = 0;
inline constexpr int kSoilModelLinearElastic = 1;
inline constexpr int kSoilModelMohrCoulomb = 2;
inline constexpr int kSoilModelHardeningSoil = 3;
inline constexpr int kSoilModelUserDefined = 100;
// The values the soil set declares captions for: 0 to 100.
inline constexpr int kSoilModelDeclaredCount = 101;

// The 16 soil-model values in the order the model list shows them.
inline constexpr std::array<std::uint8_t, 16> SoilModelDisplayOrder{0, 1, 2, 3,  4,  14, 5,  6,
                                                                    7, 8, 9, 15, 10, 11, 12, 13};

// The display name: empty for 0, the model's name for 1 to 15 and 100, else
// "Unused " and the value.
std::string GetSoilModelName(std::uint8_t AValue);
inline std::string GetSoilModelName(TSoilModelEnumerationValue AValue) {
  return GetSoilModelName(static_cast<std::uint8_t>(AValue));
}
// GetSoilModelName of 0 to ACount - 1.
std::vector<std::string> SoilModelNames(int ACount = kSoilModelDeclaredCount);
// A copy whose first 16 entries are the names of SoilModelDisplayOrder.
std::vector<std::string> SoilModelNamesInDisplayOrder(const std::vector<std::string>& ANames);
TSoilModelEnumerationValue SoilModelTypeToEnumerationValue(classicmat::TSoilModelType ASoilModelType);

// ---------------------------------------------------------------------------
// Property kinds

// The typed enumeration kinds are TIPEnumerationTyped<T> of the types above.
using TIPSoilModelEnumeration = TIPEnumerationTyped<TSoilModelEnumerationValue>;

using TIPUseDefaultsFlowBase = TIPEnumerationTyped<TUseDefaultsFlow>;
class TIPUseDefaultsFlow : public TIPUseDefaultsFlowBase {
  QVX_METACLASS(TIPUseDefaultsFlow, TIPUseDefaultsFlowBase)
};

// Derived (computed, not held) in a 3D world.
using TIPUnfrozenWaterContentBase = TIPEnumerationTyped<TUnfrozenWaterContent>;
class TIPUnfrozenWaterContent : public TIPUnfrozenWaterContentBase {
  QVX_METACLASS(TIPUnfrozenWaterContent, TIPUnfrozenWaterContentBase)

public:
  bool GetIsDerived() const override;
};

// A text whose value is normally one of a list of texts.
class TIPTextFromList : public TIPText {
  QVX_METACLASS(TIPTextFromList, TIPText)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TextFromList"; }

  void Clear() { FStrings.clear(); }
  virtual void AddListItem(const std::string& AListItemCaption) { FStrings.push_back(AListItemCaption); }
  // Empty at or beyond the count; ERangeError for a negative index.
  virtual std::string GetListItem(std::int32_t i) const;
  virtual std::string GetListItemValue(std::int32_t i) const { return GetListItem(i); }
  virtual std::string GetListValue() const { return GetValue(); }
  virtual void SetListValue(const std::string& AValue) { SetValue(AValue); }
  std::int32_t ListCount() const { return static_cast<std::int32_t>(FStrings.size()); }
  // The first item equal to the value without regard to case; -1 when none.
  std::int32_t ValueAsIndex() const;

protected:
  void _Destroy() override;

  std::vector<std::string> FStrings;
};

// The library of a user-defined soil model: stored value and items are bare file
// names; what users see carries the publisher suffix for libraries signed by
// the configured publisher.
class TIPUdsmList : public TIPTextFromList {
  QVX_METACLASS(TIPUdsmList, TIPTextFromList)

public:
  static constexpr std::string_view PublisherSuffix = " (Quelto UDSM)";

  // AText without the first occurrence of the suffix.
  static std::string RemovePublisherSuffix(const std::string& AText);
  // The name with the suffix when the library of that name in the library
  // folder is signed by the publisher; never fails.
  static std::string AddPublisherSuffix(const std::string& AFileName);

  std::string GetListItemValue(std::int32_t i) const override { return AddPublisherSuffix(GetListItem(i)); }
  std::string GetListValue() const override { return AddPublisherSuffix(GetValue()); }
  void SetListValue(const std::string& AValue) override { SetValue(RemovePublisherSuffix(AValue)); }
};

}  // namespace qvx
