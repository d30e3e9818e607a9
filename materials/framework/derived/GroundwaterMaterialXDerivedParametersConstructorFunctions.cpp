/*
 * Builds the closures that show and store a soil's groundwater parameters: permeabilities,
 * saturations, van Genuchten values, pressure heads and grain fractions. A getter finds the root
 * material, reads the classification and other selectors, and then answers from a data set, an
 * estimate, a constant or a direct store. Setters write to the direct stores, and some first check
 * that the typed value applies or also switch the selector that makes it visible. The
 * classification is the shared pivot: the user-defined one has no data set, so switching to it
 * copies shown values into the stores first.
 */
#include "materials/framework/derived/GroundwaterMaterialXDerivedParametersConstructorFunctions.h"

#include <algorithm>
#include <cmath>

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/derived/GroundwaterMaterialXRegisters.h"
#include "materials/framework/derived/MaterialXFlowInfos.h"
#include "runtime/Format.h"

namespace qvx {

namespace groundwater_derived_functions {

using GF = TGroundwaterMaterialXDerivedParametersConstructorFunctions;
using GT = TMaterialXTools;

// The ln of the representative grain diameters of clay, silt and sand (mm) and their squares.
constexpr double kLnClay = -6.9077553;
constexpr double kLnSilt = -3.6496587;
constexpr double kLnSand = 0.0246926;
// GrainSizeExponent subtracts the square of the mean logarithm from the weighted mean of these
// squares. For a soil of one fraction the two must cancel, so a square has to change together with
// its logarithm.
constexpr double kLnClaySquared = 47.71708328467809;
constexpr double kLnSiltSquared = 13.320008626485688;
constexpr double kLnSandSquared = 0.00060972449476;

// Extra condition on the classification for meetsUserDefinedCriterion; udcNone asks nothing beyond
// the approximate fit.
enum class TUserDefinedCriterion { udcNone, udcUserDefined, udcNotUserDefined };

// Reads the internal value as it was stored, whereas shown below reads the user value, which may
// itself be computed from selectors and data sets. Exchanging one for the other in a getter
// changes which source wins.
double stored(TQvxObject* AObject, const std::string& AName) {
  return GT::GetInternalPropertyValueFrom(AObject, AName);
}
double shown(TQvxObject* AObject, const std::string& AName) { return GT::GetUserPropertyValueFrom(AObject, AName); }
// The getters' inputs go by names hashed once: a soil's getters run at every read.
double stored(TQvxObject* AObject, const TMXName& AName) { return GT::GetInternalPropertyValueFrom(AObject, AName); }
double shown(TQvxObject* AObject, const TMXName& AName) { return GT::GetUserPropertyValueFrom(AObject, AName); }
void store(TQvxObject* AObject, const std::string& AName, double AValue) {
  GT::SetInternalPropertyValueFrom(AObject, AName, AValue);
}

TMXSoil_GroundwaterClassificationType classificationOf(TQvxObject* AObject) {
  static const TMXName name("GroundwaterClassificationType");
  return GT::GetInternalEnumValueFrom<TMXSoil_GroundwaterClassificationType>(AObject, name);
}
bool userDefined(TQvxObject* AObject) { return classificationOf(AObject) == mxsgctUserDefined; }
TMXSoil_SWCCFittingMethod fittingOf(TQvxObject* AObject) {
  static const TMXName name("SWCCFittingMethod");
  return GT::GetInternalEnumValueFrom<TMXSoil_SWCCFittingMethod>(AObject, name);
}
// Only these three drainage types let water through here; for any other, PermeabilityGetter
// answers 0 and GetCkGetter its constant.
bool porous(TQvxObject* AObject) {
  static const TMXName name("DrainageType");
  const auto drainage = GT::GetInternalEnumValueFrom<TMXSoil_DrainageType>(AObject, name);
  return drainage == mxsdtDrained || drainage == mxsdtUndrainedA || drainage == mxsdtUndrainedB;
}
// Asks for the shown flag, not the store GwUseDefaultsDirect, because GetUseDefaultsGetter forces
// the flag to false for a user-defined classification.
bool useDefaults(TQvxObject* AObject) {
  static const TMXName name("GwUseDefaults");
  return GT::GetUserBooleanValueFrom(AObject, name);
}

// The data set of the classification, reading only the selectors it needs.
const TGroundwaterParameters& dataSetOf(TQvxObject* AObject, TMXSoil_GroundwaterClassificationType AClassification) {
  static const TMXName subTopName("SubsoilTopsoil");
  static const TMXName standardName("GroundwaterSoilClassStandard");
  static const TMXName usdaName("GroundwaterSoilClassUSDA");
  static const TMXName topName("GroundwaterTopSoilClassStaring");
  static const TMXName subName("GroundwaterSubSoilClassStaring");
  TGroundwaterDataSetSelection selection;
  selection.Classification = AClassification;
  switch (AClassification) {
    case mxsgctHypres:
      // Hypres needs the subsoil or topsoil choice as well as the class list it shares with
      // Standard, hence the fall into the next case.
      selection.SubTopSoil = GT::GetInternalEnumValueFrom<TMXSoil_SubsoilTopSoil>(AObject, subTopName);
      [[fallthrough]];
    case mxsgctStandard:
      selection.StandardClass =
          GT::GetInternalEnumValueFrom<TMXSoil_GroundwaterSoilTypeStandard>(AObject, standardName);
      break;
    case mxsgctUSDA:
      selection.USDAClass = GT::GetInternalEnumValueFrom<TMXSoil_GroundwaterSoilTypeUSDA>(AObject, usdaName);
      break;
    case mxsgctStaring:
      selection.SubTopSoil = GT::GetInternalEnumValueFrom<TMXSoil_SubsoilTopSoil>(AObject, subTopName);
      // Staring keeps separate class lists for topsoil and subsoil, so only the list that matches
      // the choice is read and the other selector stays at its initial value.
      if (selection.SubTopSoil == mxsstTopSoil)
        selection.TopSoilStaringClass =
            GT::GetInternalEnumValueFrom<TMXSoil_GroundwaterSoilTypeTopsoilStaring>(AObject, topName);
      else
        selection.SubSoilStaringClass =
            GT::GetInternalEnumValueFrom<TMXSoil_GroundwaterSoilTypeSubsoilStaring>(AObject, subName);
      break;
    default: break;  // no data set: the lookup says so
  }
  return GroundwaterDataSetOf(selection);
}
const TGroundwaterParametersRecord& dataSetOf(TQvxObject* AObject) {
  return dataSetOf(AObject, classificationOf(AObject)).Parameters();
}

// Whether the approximate van Genuchten fit is chosen and the classification
// meets the criterion.
bool meetsUserDefinedCriterion(TQvxObject* AObject, TUserDefinedCriterion ACriterion) {
  // Any other fit fails every criterion, including udcNone, and the classification is then not
  // read at all.
  if (fittingOf(AObject) != mxssfmApproxVanGenuchten) return false;
  switch (ACriterion) {
    case TUserDefinedCriterion::udcNone: return true;
    case TUserDefinedCriterion::udcUserDefined: return userDefined(AObject);
    case TUserDefinedCriterion::udcNotUserDefined: return !userDefined(AObject);
  }
  // Reached only by a value outside the enumerators, for example one made by a cast.
  throw Exception(Format("Unsupported value for TUserDefinedCriterion encountered: %d",
                         {TVarRec(static_cast<std::int32_t>(ACriterion))}));
}

// The direct store when user-defined, else a field of the data set.
TGetIPDoubleValue userDefinedOrDataSet(const char* ADirect, double TGroundwaterParametersRecord::*AField) {
  // The name is hashed when the closure is built, not at each read. AField is a pointer to member,
  // so one closure body serves any double field of the record.
  return [direct = TMXName(ADirect), AField](TIPDouble* AProperty) {
    TQvxObject* inputs = GT::GetRootMaterialXOrSelf(AProperty);
    const TMXSoil_GroundwaterClassificationType classification = classificationOf(inputs);
    // Must come before the data set is looked up, since a user-defined classification has none.
    if (classification == mxsgctUserDefined) return stored(inputs, direct);
    return dataSetOf(inputs, classification).Parameters().*AField;
  };
}

// The closure keeps the pointer, not a copy of the text, so AName must outlive it; the callers
// pass string literals. The store is written whatever the classification, although the matching
// getter may be showing a data set value.
TSetIPDoubleValue storeSetter(const char* AName) {
  return [AName](TIPDouble* AProperty, double AValue) { store(AProperty, AName, AValue); };
}

// A pressure head of the approximate fit: the data set's only for that fit of a data set.
TGetIPDoubleValue psiGetter(const char* ADirect, double TGroundwaterParametersRecord::*AField) {
  return [direct = TMXName(ADirect), AField](TIPDouble* AProperty) {
    TQvxObject* inputs = GT::GetRootMaterialXOrSelf(AProperty);
    // The approximate fit of a data set (meetsUserDefinedCriterion's order of
    // reads, the classification read once).
    if (fittingOf(inputs) == mxssfmApproxVanGenuchten) {
      const TMXSoil_GroundwaterClassificationType classification = classificationOf(inputs);
      if (classification != mxsgctUserDefined) return dataSetOf(inputs, classification).Parameters().*AField;
    }
    // Serves both a user-defined classification and every fit other than the approximate one.
    return stored(inputs, direct);
  };
}
// A typed head is dropped without an error unless the fit is the approximate one and the
// classification is user-defined. In the other cases nothing is written, so the store keeps its
// earlier value.
TSetIPDoubleValue psiSetter(const char* ADirect) {
  return [ADirect](TIPDouble* AProperty, double AValue) {
    if (meetsUserDefinedCriterion(AProperty, TUserDefinedCriterion::udcUserDefined)) store(AProperty, ADirect, AValue);
  };
}

TGetIPDoubleValue fractionGetter(const char* ADirect, double TGroundwaterParametersRecord::*AField) {
  return [direct = TMXName(ADirect), AField](TIPDouble* AProperty) {
    static const TMXName methodName("GroundwaterFractionsMethod");
    TQvxObject* inputs = GT::GetRootMaterialXOrSelf(AProperty);
    // The soil class decides the fraction only while the method says so and the classification has
    // a data set; otherwise the typed fraction in the direct store counts.
    if (GT::GetInternalEnumValueFrom<TMXSoil_GroundwaterFractionsMethod>(inputs, methodName) == mxsgfmFromSoilClass) {
      const TMXSoil_GroundwaterClassificationType classification = classificationOf(inputs);
      if (classification != mxsgctUserDefined) return dataSetOf(inputs, classification).Parameters().*AField;
    }
    return stored(inputs, direct);
  };
}

// The Standard (and Hypres) or USDA soil class follows typed fractions.
void updateSoilClassFromFractions(TQvxObject* AObject, double AClay, double ASilt) {
  // Staring and user-defined classifications pass through unchanged, as neither branch applies to
  // them. The class is written straight to its internal value: soilClassSetter would also set the
  // method back to mxsgfmFromSoilClass, and the fractions just typed would give way to those of
  // the class.
  const TMXSoil_GroundwaterClassificationType classification = classificationOf(AObject);
  if (classification == mxsgctStandard || classification == mxsgctHypres) {
    const TFlowTriangle_Standard triangle(classification);
    GT::SetInternalEnumValueFrom(AObject, "GroundwaterSoilClassStandard", triangle.GetSoilType(AClay, ASilt));
  } else if (classification == mxsgctUSDA) {
    const TFlowTriangle_USDA triangle;
    GT::SetInternalEnumValueFrom(AObject, "GroundwaterSoilClassUSDA", triangle.GetSoilType(AClay, ASilt));
  }
}

// Typed AWritten to its store clamped to [0, 100] and the other fraction
// (read before anything is written) to what is left.
TSetIPDoubleValue fractionSetter(bool AClay) {
  return [AClay](TIPDouble* AProperty, double AValue) {
    const char* written = AClay ? "ClayFraction_direct" : "SiltFraction_direct";
    const char* other = AClay ? "SiltFraction_direct" : "ClayFraction_direct";
    // Has to be read before the method becomes mxsgfmDirect. Until then the shown fraction may
    // come from the soil class; afterwards it would come from the direct store, which can hold an
    // older number.
    const double otherValue = shown(AProperty, AClay ? "SiltFraction" : "ClayFraction");
    GT::SetInternalEnumValueFrom(AProperty, "GroundwaterFractionsMethod", mxsgfmDirect);
    // Typing 120 stores 100, and typing -5 stores 0.
    const double value = std::max(0.0, std::min(AValue, 100.0));
    store(AProperty, written, value);
    // The typed fraction wins and the other one gives way, so the two never exceed 100 together.
    // With silt at 50, typing clay 70 cuts silt to 30 and leaves no sand; typing clay 20 keeps
    // silt at 50 and leaves 30 for sand.
    const double rest = std::max(0.0, std::min(otherValue, 100.0 - value));
    store(AProperty, other, rest);
    if (AClay) updateSoilClassFromFractions(AProperty, value, rest);
    else updateSoilClassFromFractions(AProperty, rest, value);
  };
}

// T is the enumeration behind the internal property AName and must match it, because the integer
// is cast to T without a range check. AName is kept as a pointer and must outlive the closure.
template <QvxEnum T>
TSetIPEnumerationIntValue soilClassSetter(const char* AName) {
  return [AName](TIPEnumeration* AProperty, std::int32_t AValue) {
    GT::SetInternalEnumValueFrom(AProperty, AName, static_cast<T>(AValue));
    // Choosing a class makes the clay and silt getters follow its data set again. The typed
    // fractions remain in their stores but are no longer shown.
    GT::SetInternalEnumValueFrom(AProperty, "GroundwaterFractionsMethod", mxsgfmFromSoilClass);
  };
}

}  // namespace groundwater_derived_functions

using namespace groundwater_derived_functions;

// Reads the selectors from AObject itself, without the step to the root material that the getters
// take.
const TGroundwaterParameters& GF::GetGroundwaterParametersOf(TQvxObject* AObject) {
  return groundwater_derived_functions::dataSetOf(AObject, classificationOf(AObject));
}

TGetIPBooleanValue GF::GetUseDefaultsGetter() {
  return [](TIPBoolean* AProperty) {
    static const TMXName name("GwUseDefaultsDirect");
    TQvxObject* inputs = GT::GetRootMaterialXOrSelf(AProperty);
    // A user-defined classification shows false whatever is stored. The stored choice is left
    // alone, so it shows again once a classification with a data set is selected.
    return !userDefined(inputs) && GT::GetInternalBooleanValueFrom(inputs, name);
  };
}

TSetIPBooleanValue GF::GetUseDefaultsSetter() {
  return [](TIPBoolean* AProperty, bool AValue) {
    GT::SetInternalBooleanValueFrom(AProperty, "GwUseDefaultsDirect", AValue);
  };
}

// Takes fractions that add up to 1, not percentages. l is the weighted mean of ln d and the
// radicand its variance, so sigma is the geometric standard deviation of the grain sizes. For pure
// clay, exp(l) is 0.001 and sigma is 1, which gives 31.62 + 0.2 = 31.82.
double GF::GrainSizeExponent(double AClay, double ASilt, double ASand) {
  const double l = kLnClay * AClay + kLnSilt * ASilt + kLnSand * ASand;
  // Fractions that do not add up to 1 can push this well below zero. Such a value is not raised to
  // 0: the square root then yields NaN, which PermeabilityGetter reports as an exception.
  double radicand = kLnClaySquared * AClay + kLnSiltSquared * ASilt + kLnSandSquared * ASand - l * l;
  // A soil of one fraction has a radicand of 0 that rounding may leave just below.
  if (radicand < 0.0 && radicand > -1e-12) radicand = 0.0;
  const double sigma = std::exp(std::sqrt(radicand));
  return std::pow(std::exp(l), -0.5) + 0.2 * sigma;
}

// An must be below 1: at 1 the quotient divides by zero, and above it a negative base is raised to
// a fractional power. PermeabilityGetter checks this before the call. At An = 0.5 the quotient is
// 1 and the exponent has no effect, so pure sand gives 4e-5 · exp(-0.025), about 3.9e-5.
double GF::PermeabilityFromGrainSizes(double An, double AClay, double ASilt, double ASand) {
  const double b = GrainSizeExponent(AClay, ASilt, ASand);
  return 4e-5 * std::pow(0.5 / (1.0 - An), 1.3 * b) * std::exp(-6.88 * AClay - 3.63 * ASilt - 0.025);
}

// Gives the KS of the data set regardless of drainage type, GwUseDefaults and the defaults method,
// unlike PermeabilityGetter.
TGetIPDoubleValue GF::DefaultPermeabilityGetter() {
  return [](TIPDouble* AProperty) { return dataSetOf(GT::GetRootMaterialXOrSelf(AProperty)).KS; };
}

// The cases are tried in a fixed order: 0 for a soil that is not porous, the direct store for a
// user-defined classification or when defaults are off, then the KS of the data set or the grain
// size estimate. One getter serves each permeability direction, and only the store's name differs.
TGetIPDoubleValue GF::PermeabilityGetter(const std::string& AInternalPermeabilityIPName) {
  return [direct = TMXName(AInternalPermeabilityIPName)](TIPDouble* AProperty) {
    static const TMXName methodName("GwDefaultsMethod");
    static const TMXName nName("NInitGroundwater");
    static const TMXName clayName("ClayFraction");
    static const TMXName siltName("SiltFraction");
    static const TMXName sandName("SandFraction");
    TQvxObject* inputs = GT::GetRootMaterialXOrSelf(AProperty);
    // Leaves before the other selectors are read, so a soil that is not porous cannot raise an
    // error about its defaults method or porosity.
    if (!porous(inputs)) return 0.0;
    const TMXSoil_GroundwaterClassificationType classification = classificationOf(inputs);
    if (classification == mxsgctUserDefined || !useDefaults(inputs)) return stored(inputs, direct);
    const auto method = GT::GetInternalEnumValueFrom<TMXSoil_GroundwaterDefaultsMethod>(inputs, methodName);
    if (method == mxsgudFromDataSet) return dataSetOf(inputs, classification).Parameters().KS;
    if (method != mxsgudFromGrainSizeDistribution) {
      std::string name(EnumName(method));
      // A value without an enumerator name is reported by its number, so the message never ends
      // empty.
      if (name.empty()) name = std::to_string(static_cast<int>(method));
      throw EGroundwaterFunctionsException(Format("Unknown defaults method type: %s", {name}));
    }
    // Read in this order: the first missing one raises.
    const double n = shown(inputs, nName);
    const double clay = shown(inputs, clayName);
    const double silt = shown(inputs, siltName);
    const double sand = shown(inputs, sandName);
    // Beyond a porosity of 1 the estimate has no value: say so rather than
    // hand on a NaN or an infinite permeability.
    const double k = n < 1.0 ? PermeabilityFromGrainSizes(n, clay * 0.01, silt * 0.01, sand * 0.01) : NAN;
    // Catches the NaN chosen for n >= 1 and also any NaN or infinity that comes out of the
    // estimate itself. The fractions arrive here in percent, so a clay of 20 enters the formula as
    // 0.2.
    if (!std::isfinite(k))
      throw EGroundwaterFunctionsException(
          Format("Cannot get %s because of a division by zero.", {AProperty->PropertyCaption()}));
    return k;
  };
}

TSetIPDoubleValue GF::PermeabilitySetter(const std::string& AInternalPermeabilityIPName) {
  return [AInternalPermeabilityIPName](TIPDouble* AProperty, double AValue) {
    // While defaults are in use the typed value is ignored and the store keeps its old one.
    // GetPsiUnsaturatedSetter does the opposite and switches the defaults off.
    if (!useDefaults(AProperty)) store(AProperty, AInternalPermeabilityIPName, AValue);
  };
}

TSetIPDoubleValue GF::PrimaryHorizontalPermeabilitySetter() {
  return [](TIPDouble* AProperty, double AValue) {
    PermeabilitySetter("PermHorizontalPrimaryDirect")(AProperty, AValue);
    // In a 2D client the secondary horizontal permeability follows the primary one. For other
    // geometries it keeps its own value. Both writes go through PermeabilitySetter, so both are
    // ignored while defaults are in use.
    if (GT::GetUserEnumValueFrom<TMXCommon_ClientGeometry>(AProperty, "ClientGeometry") == mxccg2D)
      PermeabilitySetter("PermHorizontalSecondaryDirect")(AProperty, AValue);
  };
}

TGetIPDoubleValue GF::GetCkGetter() {
  return [](TIPDouble* AProperty) {
    static const TMXName dependencyName("VoidRatioDependency");
    static const TMXName directName("cKDirect");
    TQvxObject* inputs = GT::GetRootMaterialXOrSelf(AProperty);
    // The stored cK counts only for a porous soil with the void ratio dependency on; otherwise the
    // constant that stands for no dependency is shown.
    if (porous(inputs) && GT::GetUserBooleanValueFrom(inputs, dependencyName)) return stored(inputs, directName);
    return NoVoidRatioDependencyCK;
  };
}

TSetIPDoubleValue GF::GetCkSetter() {
  return [](TIPDouble* AProperty, double AValue) {
    store(AProperty, "cKDirect", AValue);
    // Without this the typed cK would stay hidden behind the constant whenever the dependency was
    // off.
    GT::SetInternalBooleanValueFrom(AProperty, "VoidRatioDependency", true);
  };
}

TGetIPDoubleValue GF::GetPsiUnsaturatedGetter() {
  return [](TIPDouble* AProperty) {
    static const TMXName directName("GwPsiUnsatDirect");
    TQvxObject* inputs = GT::GetRootMaterialXOrSelf(AProperty);
    return useDefaults(inputs) ? DefaultPsiUnsaturated : stored(inputs, directName);
  };
}

TSetIPDoubleValue GF::GetPsiUnsaturatedSetter() {
  return [](TIPDouble* AProperty, double AValue) {
    store(AProperty, "GwPsiUnsatDirect", AValue);
    // Turns the defaults off so that the getter shows the value just stored instead of
    // DefaultPsiUnsaturated. The flag is shared: PermeabilityGetter, too, answers from its direct
    // store from then on.
    if (useDefaults(AProperty)) GT::SetUserBooleanValueFrom(AProperty, "GwUseDefaults", false);
  };
}

TGetIPDoubleValue GF::GetSresGetter() {
  return [](TIPDouble* AProperty) {
    TQvxObject* inputs = GT::GetRootMaterialXOrSelf(AProperty);
    const TMXSoil_GroundwaterClassificationType classification = classificationOf(inputs);
    if (classification != mxsgctUserDefined) {
      const TGroundwaterParametersRecord& set = dataSetOf(inputs, classification).Parameters();
      // The data set holds water contents, and their ratio is the residual saturation: a ThetaR of
      // 0.1 with a ThetaS of 0.4 gives 0.25.
      return set.ThetaR / set.ThetaS;
    }
    static const TMXName saturatedName("SaturationSaturated");
    static const TMXName directName("SaturationResidualDirect");
    const TMXSoil_SWCCFittingMethod fitting = fittingOf(inputs);
    // For these two fits the residual saturation equals the saturated one, so the difference
    // between them is zero and the direct store is not consulted.
    if (fitting == mxssfmSpline || fitting == mxssfmSaturated) return shown(inputs, saturatedName);
    return stored(inputs, directName);
  };
}

TSetIPDoubleValue GF::GetSresSetter() {
  return [](TIPDouble* AProperty, double AValue) {
    const TMXSoil_SWCCFittingMethod fitting = fittingOf(AProperty);
    // A typed value is accepted only for a user-defined classification with one of the two van
    // Genuchten fits; otherwise it is dropped and the store stays as it was.
    if (userDefined(AProperty) && (fitting == mxssfmVanGenuchten || fitting == mxssfmApproxVanGenuchten))
      store(AProperty, "SaturationResidualDirect", AValue);
  };
}

TGetIPDoubleValue GF::GetSsatGetter() {
  return [](TIPDouble* AProperty) {
    static const TMXName directName("SaturationSaturatedDirect");
    TQvxObject* inputs = GT::GetRootMaterialXOrSelf(AProperty);
    // A soil from a data set counts as fully saturated at 1; only a user-defined one can show
    // another value.
    return userDefined(inputs) ? stored(inputs, directName) : 1.0;
  };
}
TSetIPDoubleValue GF::GetSsatSetter() { return storeSetter("SaturationSaturatedDirect"); }

TGetIPDoubleValue GF::GnGetter() {
  return userDefinedOrDataSet("GenuchtenGnDirect", &TGroundwaterParametersRecord::GN);
}
TSetIPDoubleValue GF::GnSetter() { return storeSetter("GenuchtenGnDirect"); }
TGetIPDoubleValue GF::GlGetter() {
  return userDefinedOrDataSet("GenuchtenGlDirect", &TGroundwaterParametersRecord::GL);
}
TSetIPDoubleValue GF::GlSetter() { return storeSetter("GenuchtenGlDirect"); }
TGetIPDoubleValue GF::GaGetter() {
  return userDefinedOrDataSet("GenuchtenGaDirect", &TGroundwaterParametersRecord::GA);
}
TSetIPDoubleValue GF::GaSetter() { return storeSetter("GenuchtenGaDirect"); }

// The two pressure heads depend on the fit as well as the classification, so they use psiGetter
// and psiSetter rather than the pair that serves Gn, Gl and Ga.
TGetIPDoubleValue GF::GetPsiKGetter() { return psiGetter("GroundwaterPsiKDirect", &TGroundwaterParametersRecord::HK); }
TSetIPDoubleValue GF::GetPsiKSetter() { return psiSetter("GroundwaterPsiKDirect"); }
TGetIPDoubleValue GF::GetPsiSGetter() { return psiGetter("GroundwaterPsiSDirect", &TGroundwaterParametersRecord::HS); }
TSetIPDoubleValue GF::GetPsiSSetter() { return psiSetter("GroundwaterPsiSDirect"); }

TSetIPEnumerationIntValue GF::SoilClassificationTypeSetter() {
  return [](TIPEnumeration* AProperty, std::int32_t AValue) {
    const auto value = static_cast<TMXSoil_GroundwaterClassificationType>(AValue);
    // After the switch the getters answer from the direct stores, so these receive the values
    // shown so far; otherwise the soil would jump to whatever was stored earlier. Selecting
    // user-defined again copies nothing, and leaving it for a data set keeps the stores, which the
    // next switch back overwrites.
    if (value == mxsgctUserDefined && !userDefined(AProperty)) {
      // Read every shown value under the old classification before any is stored.
      static constexpr const char* kFrozen[][2] = {{"GenuchtenGn", "GenuchtenGnDirect"},
                                                   {"GenuchtenGa", "GenuchtenGaDirect"},
                                                   {"GenuchtenGl", "GenuchtenGlDirect"},
                                                   {"PermHorizontalPrimary", "PermHorizontalPrimaryDirect"},
                                                   {"PermHorizontalSecondary", "PermHorizontalSecondaryDirect"},
                                                   {"PermVertical", "PermVerticalDirect"},
                                                   {"SaturationResidual", "SaturationResidualDirect"}};
      double values[std::size(kFrozen)];
      // A getter may raise here, for instance when the permeability estimate has no finite value.
      // Because nothing has been written yet, the stores and the classification then remain as
      // they were.
      for (std::size_t i = 0; i < std::size(kFrozen); ++i) values[i] = shown(AProperty, kFrozen[i][0]);
      for (std::size_t i = 0; i < std::size(kFrozen); ++i) store(AProperty, kFrozen[i][1], values[i]);
    }
    GT::SetInternalEnumValueFrom(AProperty, "GroundwaterClassificationType", value);
  };
}

TSetIPEnumerationIntValue GF::SoilClassStandardSetter() {
  return soilClassSetter<TMXSoil_GroundwaterSoilTypeStandard>("GroundwaterSoilClassStandard");
}
TSetIPEnumerationIntValue GF::SoilClassUSDASetter() {
  return soilClassSetter<TMXSoil_GroundwaterSoilTypeUSDA>("GroundwaterSoilClassUSDA");
}
TSetIPEnumerationIntValue GF::SubsoilClassSetter() {
  return soilClassSetter<TMXSoil_GroundwaterSoilTypeSubsoilStaring>("GroundwaterSubSoilClassStaring");
}
TSetIPEnumerationIntValue GF::TopsoilClassSetter() {
  return soilClassSetter<TMXSoil_GroundwaterSoilTypeTopsoilStaring>("GroundwaterTopSoilClassStaring");
}

TGetIPDoubleValue GF::ClayFractionGetter() {
  return fractionGetter("ClayFraction_direct", &TGroundwaterParametersRecord::ClayPercentage);
}
TGetIPDoubleValue GF::SiltFractionGetter() {
  return fractionGetter("SiltFraction_direct", &TGroundwaterParametersRecord::SiltPercentage);
}
// Sand is the remainder and has no store of its own, which keeps the three fractions at 100 in
// total: silt 50 and clay 20 leave 30.
TGetIPDoubleValue GF::SandFractionGetter() {
  return [](TIPDouble* AProperty) {
    static const TMXName siltName("SiltFraction");
    static const TMXName clayName("ClayFraction");
    TQvxObject* inputs = GT::GetRootMaterialXOrSelf(AProperty);
    return 100.0 - shown(inputs, siltName) - shown(inputs, clayName);
  };
}
// Either setter also rewrites the other fraction and, for Standard, Hypres and USDA, the soil
// class.
TSetIPDoubleValue GF::ClayFractionSetter() { return fractionSetter(true); }
TSetIPDoubleValue GF::SiltFractionSetter() { return fractionSetter(false); }

}  // namespace qvx
