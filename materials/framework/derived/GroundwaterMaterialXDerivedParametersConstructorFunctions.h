// The getters and setters of the derived groundwater parameters of soil
// materials, which the soil groundwater group hands to the parameters
// constructor: the van Genuchten parameters, saturations and pressure heads
// from the material's data set or its direct stores, the grain fractions
// (from the soil class or typed, the class then following the fractions), the
// saturated permeabilities (typed, the data set's, or estimated from the grain
// sizes), the void-ratio dependency and the unsaturated-zone limit, and the
// classification selectors.
//
// "User-defined" means the stored "GroundwaterClassificationType" is
// mxsgctUserDefined; "the data set" is the set the stored selectors name
// (TGroundwaterMaterialXRegisters). Every closure reads and writes the root
// material of the object it is called for through the material tools; "stored"
// is a persistent value, "shown" a derived one. A setter that does not apply in
// the material's state drops the value without a message.
#pragma once

#include <cstdint>
#include <string>

#include "materials/framework/core/MaterialXTools.h"
#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TGroundwaterParameters;

// An unknown defaults method, or a permeability that cannot be estimated.
QVX_DECLARE_EXCEPTION(EGroundwaterFunctionsException, Exception);

class TGroundwaterMaterialXDerivedParametersConstructorFunctions {
public:
  // Cap of "cK" while it does not apply, and "GwPsiUnsat" while defaults are on.
  static constexpr double NoVoidRatioDependencyCK = 1e15;
  static constexpr double DefaultPsiUnsaturated = 10000.0;

  // "GwUseDefaults": False when user-defined, else the stored "GwUseDefaultsDirect".
  static TGetIPBooleanValue GetUseDefaultsGetter();
  static TSetIPBooleanValue GetUseDefaultsSetter();
  // Not a porous drainage type: 0. User-defined, or defaults off: the stored
  // AInternalPermeabilityIPName. Defaults from the data set: its KS; from the
  // grain sizes: the estimate below. EGroundwaterFunctionsException "Unknown
  // defaults method type: %s" for another method.
  static TGetIPDoubleValue PermeabilityGetter(const std::string& AInternalPermeabilityIPName);
  // The data set's KS.
  static TGetIPDoubleValue DefaultPermeabilityGetter();
  // Stores the value while defaults are off; drops it otherwise.
  static TSetIPDoubleValue PermeabilitySetter(const std::string& AInternalPermeabilityIPName);
  // The primary store, and in a 2D model the secondary one too.
  static TSetIPDoubleValue PrimaryHorizontalPermeabilitySetter();
  // Porous and the shown "VoidRatioDependency" on: the stored "cKDirect"; else 1e15.
  static TGetIPDoubleValue GetCkGetter();
  // Stores "cKDirect" and switches the void-ratio dependency on.
  static TSetIPDoubleValue GetCkSetter();
  // Defaults on: 10000; else the stored "GwPsiUnsatDirect".
  static TGetIPDoubleValue GetPsiUnsaturatedGetter();
  // Stores "GwPsiUnsatDirect", then switches defaults off.
  static TSetIPDoubleValue GetPsiUnsaturatedSetter();
  // Data set: θr / θs. User-defined: the shown saturated saturation for the
  // spline and saturated fits, the stored "SaturationResidualDirect" otherwise.
  static TGetIPDoubleValue GetSresGetter();
  // Stores only for a user-defined van Genuchten (or approximate) fit.
  static TSetIPDoubleValue GetSresSetter();
  // User-defined: the stored "SaturationSaturatedDirect"; else 1.
  static TGetIPDoubleValue GetSsatGetter();
  static TSetIPDoubleValue GetSsatSetter();
  // User-defined: the stored direct value; else the data set's GN, GL, GA.
  static TGetIPDoubleValue GnGetter();
  static TSetIPDoubleValue GnSetter();
  static TGetIPDoubleValue GlGetter();
  static TSetIPDoubleValue GlSetter();
  static TGetIPDoubleValue GaGetter();
  static TSetIPDoubleValue GaSetter();
  // Approximate van Genuchten fit of a data set: its HK, HS; else the stored
  // direct value. Writes apply only to a user-defined approximate fit.
  static TGetIPDoubleValue GetPsiKGetter();
  static TSetIPDoubleValue GetPsiKSetter();
  static TGetIPDoubleValue GetPsiSGetter();
  static TSetIPDoubleValue GetPsiSSetter();
  // The stored enumeration AEnumIPDirect's ordinal, read as T.
  template <QvxEnum T>
  static TGetIPEnumerationIntValue GetClassificationGetter(const std::string& AEnumIPDirect) {
    return [AEnumIPDirect](TIPEnumeration* AProperty) {
      return static_cast<std::int32_t>(TMaterialXTools::GetInternalEnumValueFrom<T>(AProperty, AEnumIPDirect));
    };
  }
  // Switching to user-defined first freezes the shown van Genuchten
  // parameters, permeabilities and residual saturation into their direct
  // stores; then the classification is stored.
  static TSetIPEnumerationIntValue SoilClassificationTypeSetter();
  // Store the class, then take the fractions from the soil class.
  static TSetIPEnumerationIntValue SoilClassStandardSetter();
  static TSetIPEnumerationIntValue SoilClassUSDASetter();
  static TSetIPEnumerationIntValue SubsoilClassSetter();
  static TSetIPEnumerationIntValue TopsoilClassSetter();
  // From the soil class of a data set: its clay and silt percentages; else the
  // stored direct values. Sand is the rest.
  static TGetIPDoubleValue ClayFractionGetter();
  static TGetIPDoubleValue SiltFractionGetter();
  static TGetIPDoubleValue SandFractionGetter();
  // The fraction clamped to [0, 100], the other one to what is left; both
  // stored as typed, and the Standard, Hypres or USDA soil class follows them.
  static TSetIPDoubleValue ClayFractionSetter();
  static TSetIPDoubleValue SiltFractionSetter();

  // The saturated permeability estimated from porosity n and clay, silt and
  // sand shares (fractions of 1) over their representative grain diameters
  // 0.001, 0.026 and 1.025 mm; NaN outside the formula's domain (n >= 1).
  static double PermeabilityFromGrainSizes(double An, double AClay, double ASilt, double ASand);
  // The exponent b of that estimate.
  static double GrainSizeExponent(double AClay, double ASilt, double ASand);

  // The material's data set; "Unable to find the groundwater data set %s" for
  // a classification without one.
  static const TGroundwaterParameters& GetGroundwaterParametersOf(TQvxObject* AObject);
};

}  // namespace qvx
