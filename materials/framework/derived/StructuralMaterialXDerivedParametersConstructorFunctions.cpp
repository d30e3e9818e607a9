/*
 * Supplies the closures through which plates, geogrids and beams show their derived stiffnesses,
 * section properties and capacities. Small factories in the inner namespace build the recurring
 * shapes (read a store, follow the isotropy switch, multiply by a thickness, take a diagram's
 * slope), and the public functions pick property names for them or write their own closure.
 * Nothing is cached: a call reads its inputs again, and a shown input may itself be derived, so
 * results chain, as from section modulus and yield stress to plastic moment to normal force. The
 * chains must therefore stay free of cycles. The pure section functions know nothing of materials
 * and take plain numbers.
 */
#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "core/CachedCast.h"

#include <cmath>
#include <string>

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXTools.h"
#include "runtime/Format.h"

namespace qvx {

namespace structural_derived_functions {

using SMF = TStructMXParametersConstructorFunctions;
using STT = TMaterialXTools;
using TSection = TMXStructural_PredefinedCrossSectionType;
using TSectionFunction = double (*)(TSection, double, double, double, double);

// Absolute tolerance, applied alike to lengths, areas and stiffnesses; it does not scale with the
// size of the value tested.
constexpr double kStructZero = 1e-12;
// √3 / 6 equals 1 / √12, the ratio of a rectangle's radius of gyration to its depth.
constexpr double kSqrt3Over6 = 0.28867513459481287;

// Being noreturn, it lets the section functions end after their switch without a return value. A
// type that has no enumerator name is reported by its number instead.
[[noreturn]] void raiseUnknownType(const char* AWhat, TSection AType) {
  std::string name(EnumName(AType));
  if (name.empty()) name = std::to_string(static_cast<int>(AType));
  throw EStructuralMaterialXDerivedParametersConstructor(
      Format("Unable to calculate %s for beam type of: %s", {std::string(AWhat), name}));
}

// The section input read together, the function evaluated, a negative result 0.
TGetIPDoubleValue predefinedSectionGetter(TSectionFunction AFunction) {
  // All four dimensions are read whatever the type, so the section functions share one signature
  // and ignore what they do not need. The clamp matters for a tube whose wall exceeds its
  // diameter: D = 0.1 and t = 0.2 give an inner diameter of −0.3 and a negative area, shown as 0.
  return [AFunction](TIPDouble* AProperty) {
    const TSection type = STT::GetInternalEnumValueFrom<TSection>(AProperty, "PredefinedCrossSectionType");
    double d = 0, t = 0, h = 0, w = 0;
    STT::GetInternalPropertyValuesFrom(AProperty, {{"Diameter", &d}, {"Thickness", &t}, {"Height", &h}, {"Width", &w}});
    const double value = AFunction(type, d, t, h, w);
    return value < 0.0 ? 0.0 : value;
  };
}

SMF::TEquivalentSection equivalentOf(TQvxObject* AObject) {
  double i2 = 0, i3 = 0, a = 0;
  STT::GetUserPropertyValuesFrom(AObject, {{"I2", &i2}, {"I3", &i3}, {"A", &a}});
  return SMF::EquivalentSection(a, i2, i3);
}

// D⁴ − d⁴ with the inner diameter d = D − 2t, shared by the second moment and the section modulus
// of a tube. For D = 0.5 and t = 0.01, d is 0.48 and the result 0.009416.
double tubeFourth(double AD, double At) {
  const double inner = AD - 2.0 * At;
  return AD * AD * AD * AD - inner * inner * inner * inner;
}

bool structIsZero(double AValue) { return std::fabs(AValue) <= kStructZero; }

// A shown read can run another derived getter, while a stored read ends the chain at the
// persistent value. A getter must not ask for the shown value of its own property, directly or
// through others.
double shown(TQvxObject* AObject, const char* AName) { return STT::GetUserPropertyValueFrom(AObject, AName); }
double stored(TQvxObject* AObject, const char* AName) { return STT::GetInternalPropertyValueFrom(AObject, AName); }
void store(TQvxObject* AObject, const char* AName, double AValue) {
  STT::SetInternalPropertyValueFrom(AObject, AName, AValue);
}
// Getters differ in which of the two switches they follow, so exchanging one for the other changes
// which state of the material they react to.
bool shownIsotropic(TQvxObject* AObject) { return STT::GetUserBooleanValueFrom(AObject, "Isotropic"); }
bool storedIsotropic(TQvxObject* AObject) { return STT::GetInternalBooleanValueFrom(AObject, "Isotropic"); }
TMXCommon_ClientGeometry geometryOf(TQvxObject* AObject) {
  return STT::GetUserEnumValueFrom<TMXCommon_ClientGeometry>(AObject, "ClientGeometry");
}

// The closure keeps the pointer, not the text, so the name must outlive it; string literals do.
// The same holds for the other factories taking a const char*.
TGetIPDoubleValue storedGetter(const char* AName) {
  return [AName](TIPDouble* AProperty) { return stored(AProperty, AName); };
}
TSetIPDoubleValue storedSetter(const char* AName) {
  return [AName](TIPDouble* AProperty, double AValue) { store(AProperty, AName, AValue); };
}
// The first store when the stored switch is on, the second otherwise.
TGetIPDoubleValue storedIsotropicGetter(const char* AIfIsotropic, const char* AOtherwise) {
  // The switch is read on every call and neither store is written, so the value for the second
  // direction survives a period of isotropy.
  return [AIfIsotropic, AOtherwise](TIPDouble* AProperty) {
    return stored(AProperty, storedIsotropic(AProperty) ? AIfIsotropic : AOtherwise);
  };
}
// The shown G12 when isotropic, the store otherwise.
TGetIPDoubleValue shearOutOfPlaneGetter(const char* ADirect) {
  return [ADirect](TIPDouble* AProperty) {
    return shownIsotropic(AProperty) ? shown(AProperty, "G12") : stored(AProperty, ADirect);
  };
}
// d3 times the shown modulus, or d3³ / 12 times it.
TGetIPDoubleValue thicknessTimes(const char* AModulus, bool ACubed) {
  // Per unit width, with d3 = 0.2 and a modulus of 3e7, the plain form gives 6e6 and the cubed
  // form 0.008 / 12 · 3e7 = 20000.
  return [AModulus, ACubed](TIPDouble* AProperty) {
    const double d3 = shown(AProperty, "D3d");
    const double factor = ACubed ? d3 * d3 * d3 / 12.0 : d3;
    return factor * shown(AProperty, AModulus);
  };
}
TGetIPDoubleValue productGetter(const char* ALeft, const char* ARight) {
  return [ALeft, ARight](TIPDouble* AProperty) { return shown(AProperty, ALeft) * shown(AProperty, ARight); };
}
// The normal force of the rectangle of thickness d3 whose plastic moment is M.
TGetIPDoubleValue equivalentNormalForceGetter(const char* AMoment) {
  return [AMoment](TIPDouble* AProperty) {
    const double d3 = shown(AProperty, "D3d");
    // Tested before the division by d3². For M = 10 and d3 = 0.2 the quotient is 10 / 0.011547 =
    // 866, and the force 0.2 · 866 = 173.2.
    if (structIsZero(d3)) return 0.0;
    return d3 * (shown(AProperty, AMoment) / (kSqrt3Over6 * d3 * d3));
  };
}

double storedTableSlope(TQvxObject* AObject, const std::string& AName) {
  TQvxIntrinsicProperty* property = STT::GetInternalPropertyFrom(AObject, AName);
  // A missing name and a property of another class raise different exceptions, so the two cases
  // can be told apart.
  if (!property) throw EMaterialXTools(Format("Property \"%s\" cannot be found.", {AName}));
  const auto* table = CachedDynamicCast<const TIPAdvancedTableDoubles>(property);
  if (!table) throw EInvalidCast("Invalid class typecast");
  return TStructMXParametersConstructorFunctions::FirstSegmentSlope(*table);
}

// EI of the first segment of the stored M-kappa diagram; a diagram of fewer
// than two rows has no first segment and so no stiffness.
double momentCurvatureStiffness(TQvxObject* AObject) {
  TQvxIntrinsicProperty* property = STT::GetInternalPropertyFrom(AObject, "MkappaDiagram");
  const auto* table = CachedDynamicCast<const TIPAdvancedTableDoubles>(property);
  // A null table is not answered with 0: it falls through to the call below, which repeats the
  // lookup and raises.
  if (table && table->RowCount() < 2) return 0.0;
  return storedTableSlope(AObject, "MkappaDiagram");
}

TGetIPDoubleValue tableSlopeGetter(const char* AName) {
  return [AName](TIPDouble* AProperty) { return storedTableSlope(AProperty, AName); };
}

}  // namespace structural_derived_functions

using namespace structural_derived_functions;

// ---------------------------------------------------------------------------
// Plates

TGetIPDoubleValue SMF::E1Getter() {
  return [](TIPDouble* AProperty) {
    // Any geometry other than 3D takes the 2D route, where the modulus is recovered from the axial
    // stiffness and the derived thickness.
    if (geometryOf(AProperty) == mxccg3D) return stored(AProperty, "E1Direct");
    return DivideOrDefault(shown(AProperty, "EA1"), shown(AProperty, "D2d"), 0.0, 0.0);
  };
}
// The getter shows this store in 3D; in 2D the shown E1 keeps following EA1 and D2d.
TSetIPDoubleValue SMF::E1Setter() { return storedSetter("E1Direct"); }

TGetIPDoubleValue SMF::E2Getter() {
  return [](TIPDouble* AProperty) {
    // Isotropy is tested before the geometry, so both directions agree in 2D and 3D alike.
    if (shownIsotropic(AProperty)) return shown(AProperty, "E1");
    if (geometryOf(AProperty) == mxccg3D) return stored(AProperty, "E2Direct");
    return DivideOrDefault(shown(AProperty, "EA2"), shown(AProperty, "D2d"), 0.0, 0.0);
  };
}

TGetIPDoubleValue SMF::DGetter() {
  return [](TIPDouble* AProperty) {
    const TMXCommon_ClientGeometry geometry = geometryOf(AProperty);
    if (geometry == mxccg2D) return shown(AProperty, "D2d");
    if (geometry == mxccg3D) return shown(AProperty, "D3d");
    // Unlike the moduli, which treat every geometry but 3D as 2D, the thickness has no fallback.
    throw EStructuralMaterialXDerivedParametersConstructor(
        Format("Unknown client geometry type %s", {std::string(EnumName(geometry))}));
  };
}
TSetIPDoubleValue SMF::DSetter() { return storedSetter("D3d"); }

// For a rectangle of unit width EI = E d³ / 12 and EA = E d, so EI / EA = d² / 12. With EI = 20000
// and EA1 = 6e6 this gives d = √0.04 = 0.2, from which E1 in 2D becomes 3e7.
TGetIPDoubleValue SMF::D2DGetter() {
  return [](TIPDouble* AProperty) {
    const double ei = shown(AProperty, "EI");
    const double ea1 = shown(AProperty, "EA1");
    if (structIsZero(ea1)) return 0.0;
    return std::sqrt(12.0 * ei / ea1);
  };
}

TGetIPDoubleValue SMF::PlateNuGetter() {
  // The typed ratio stays in its store while the plate is not isotropic and shows again when the
  // switch returns.
  return [](TIPDouble* AProperty) { return storedIsotropic(AProperty) ? stored(AProperty, "StructNuDirect") : 0.0; };
}
TSetIPDoubleValue SMF::PlateNuSetter() { return storedSetter("StructNuDirect"); }
TGetIPDoubleValue SMF::EIGetter() { return storedGetter("EIDirect"); }
TSetIPDoubleValue SMF::EISetter() { return storedSetter("EIDirect"); }

TGetIPDoubleValue SMF::G12Getter() {
  return [](TIPDouble* AProperty) {
    if (!shownIsotropic(AProperty)) return stored(AProperty, "G12Direct");
    const double e1 = shown(AProperty, "E1");
    const double divisor = 2.0 * (1.0 + shown(AProperty, "StructNu12"));
    // Must precede the division. With E1 = 3e7 and ν12 = 0.2 the divisor is 2.4 and G12 is 1.25e7.
    RaiseIfZeroDivisor(divisor, 0.0);
    return e1 / divisor;
  };
}

TSetIPDoubleValue SMF::G12Setter() {
  return [](TIPDouble* AProperty, double AValue) {
    // Read before the store, so the write cannot influence the branch. When isotropic the getter
    // ignores G12Direct, and the typed value takes effect through E1: 1.25e7 with ν12 = 0.2 sets
    // E1 to 3e7.
    const bool isotropic = shownIsotropic(AProperty);
    store(AProperty, "G12Direct", AValue);
    if (isotropic)
      STT::SetUserPropertyValueFrom(AProperty, "E1", AValue * 2.0 * (1.0 + shown(AProperty, "StructNu12")));
  };
}

TGetIPDoubleValue SMF::G13Getter() { return shearOutOfPlaneGetter("G13Direct"); }
TGetIPDoubleValue SMF::G23Getter() { return shearOutOfPlaneGetter("G23Direct"); }
TGetIPDoubleValue SMF::AxialStiffness1Getter() { return thicknessTimes("E1", false); }
TGetIPDoubleValue SMF::AxialStiffness2Getter() { return thicknessTimes("E2", false); }
TGetIPDoubleValue SMF::FlexuralRigidity1Getter() { return thicknessTimes("E1", true); }
TGetIPDoubleValue SMF::FlexuralRigidity2Getter() { return thicknessTimes("E2", true); }
TGetIPDoubleValue SMF::YieldStress22Getter() { return storedIsotropicGetter("YieldStress11", "YieldStress22Direct"); }
TGetIPDoubleValue SMF::W22Getter() { return storedIsotropicGetter("W11", "W22Direct"); }
// Both factors are shown values, so in the second direction the isotropy switch reaches the moment
// through W22 and YieldStress22.
TGetIPDoubleValue SMF::Mp11eqGetter() { return productGetter("W11", "YieldStress11"); }
TGetIPDoubleValue SMF::Mp22eqGetter() { return productGetter("W22", "YieldStress22"); }
TGetIPDoubleValue SMF::Np1eqGetter() { return equivalentNormalForceGetter("MP11eq"); }
TGetIPDoubleValue SMF::Np2eqGetter() { return equivalentNormalForceGetter("MP22eq"); }
TGetIPDoubleValue SMF::EIMKGetter() {
  return [](TIPDouble* AProperty) { return momentCurvatureStiffness(AProperty); };
}

TGetIPDoubleValue SMF::EMKGetter() {
  return [](TIPDouble* AProperty) {
    const double ei = momentCurvatureStiffness(AProperty);
    const double i = shown(AProperty, "I");
    // A section without second moment has no modulus (rather than an infinite one).
    if (structIsZero(i)) return 0.0;
    return ei / i;
  };
}

// ---------------------------------------------------------------------------
// Geogrids

TGetIPDoubleValue SMF::EA1Getter() { return storedGetter("EA1Direct"); }

TSetIPDoubleValue SMF::EA1Setter() {
  return [](TIPDouble* AProperty, double AValue) {
    // The comparison is absolute and against the store: from 100, a value of 100.0005 is dropped
    // and 100.002 is written.
    if (std::fabs(AValue - stored(AProperty, "EA1Direct")) > 0.001) store(AProperty, "EA1Direct", AValue);
  };
}

// When isotropic these read the first direction's stores directly, not its shown values.
TGetIPDoubleValue SMF::EA2Getter() { return storedIsotropicGetter("EA1Direct", "EA2Direct"); }
TGetIPDoubleValue SMF::EA2ShortGetter() { return storedIsotropicGetter("EA1Short", "EA2ShortDirect"); }
TGetIPDoubleValue SMF::EA2LongGetter() { return storedIsotropicGetter("EA1Long", "EA2LongDirect"); }
TGetIPDoubleValue SMF::Np2Getter() { return storedIsotropicGetter("Np1Direct", "Np2Direct"); }

TGetIPDoubleValue SMF::GAShortGetter() {
  return [](TIPDouble* AProperty) {
    return shownIsotropic(AProperty) ? shown(AProperty, "EA1Short") / 2.0 : stored(AProperty, "GAShortDirect");
  };
}

// Short-term shear stiffness scaled by the long-to-short axial ratio. When isotropic this reduces
// to EA1Long / 2; otherwise GAShort = 400 with EA1 of 1000 short and 600 long gives 240.
TGetIPDoubleValue SMF::GALongGetter() {
  return [](TIPDouble* AProperty) {
    return shown(AProperty, "GAShort") *
           DivideOrDefault(shown(AProperty, "EA1Long"), shown(AProperty, "EA1Short"), 0.0, 0.0);
  };
}

TGetIPDoubleValue SMF::Np1Getter() { return storedGetter("Np1Direct"); }

TSetIPDoubleValue SMF::Np1Setter() {
  return [](TIPDouble* AProperty, double AValue) {
    store(AProperty, "Np1Direct", AValue);
    // While isotropic, Np2 is shown from Np1Direct anyway; the copy makes Np2 start from the same
    // value once isotropy is switched off.
    if (shownIsotropic(AProperty)) store(AProperty, "Np2Direct", AValue);
  };
}

TGetIPDoubleValue SMF::EA1_NEpsGetter() { return tableSlopeGetter("N1eps1"); }

TGetIPDoubleValue SMF::EA2_NEpsGetter() {
  return [](TIPDouble* AProperty) {
    // When isotropic the second diagram is not looked up, so its absence does not raise.
    return storedIsotropic(AProperty) ? shown(AProperty, "EA1") : storedTableSlope(AProperty, "N2eps2");
  };
}

TGetIPDoubleValue SMF::GAGetter() {
  return [](TIPDouble* AProperty) {
    // Half the axial stiffness is what E / (2 (1 + ν)) gives for ν = 0.
    return shownIsotropic(AProperty) ? shown(AProperty, "EA1") * 0.5 : stored(AProperty, "GADirect");
  };
}

double SMF::FirstSegmentSlope(const TIPAdvancedTableDoubles& ATable) {
  // The column comes first in GetValue, then the row. Rows (0.001, 30) and (0.003, 50) give 20 /
  // 0.002 = 10000: the slope between the two points, not from the origin.
  const double x0 = ATable.GetValue(0, 0);
  const double x1 = ATable.GetValue(0, 1);
  const double y0 = ATable.GetValue(1, 0);
  const double y1 = ATable.GetValue(1, 1);
  const double dx = x1 - x0;
  if (structIsZero(dx)) return 0.0;
  return (y1 - y0) / dx;
}

// ---------------------------------------------------------------------------
// Beam sections

double SMF::SectionArea(TSection AType, double AD, double At, double AH, double AW) {
  // There is no default case: a value that matches none leaves the switch and raises. A new
  // section type needs a case in each of the section functions.
  switch (AType) {
    case mxspcstSolidCircularBeam: return AD * Pi * AD / 4.0;
    case mxspcstCircularTube: {
      const double inner = AD - 2.0 * At;
      return (AD * AD - inner * inner) * Pi / 4.0;
    }
    case mxspcstSolidRectangularBeam: return AW * AH;
    case mxspcstMassiveSquareBeam: return AW * AW;
  }
  raiseUnknownType("area", AType);
}

double SMF::SectionI2(TSection AType, double AD, double At, double AH, double AW) {
  switch (AType) {
    case mxspcstSolidCircularBeam: return AD * AD * AD * AD * Pi / 64.0;
    case mxspcstCircularTube: return tubeFourth(AD, At) * Pi / 64.0;
    // Bending about axis 2 takes the width as the depth, about axis 3 the height. For W = 0.3 and
    // H = 0.5, I2 is 0.001125 and I3 is 0.003125.
    case mxspcstSolidRectangularBeam: return AH * AW * AW * AW / 12.0;
    case mxspcstMassiveSquareBeam: return AW * AW * AW * AW / 12.0;
  }
  raiseUnknownType("I2", AType);
}

double SMF::SectionI3(TSection AType, double AD, double At, double AH, double AW) {
  switch (AType) {
    // These sections have equal second moments about both axes; the rectangle alone needs its own
    // formula.
    case mxspcstSolidCircularBeam:
    case mxspcstCircularTube:
    case mxspcstMassiveSquareBeam: return SectionI2(AType, AD, At, AH, AW);
    case mxspcstSolidRectangularBeam: return AW * AH * AH * AH / 12.0;
  }
  raiseUnknownType("I3", AType);
}

double SMF::SectionW2(TSection AType, double AD, double At, double AH, double AW) {
  switch (AType) {
    case mxspcstSolidCircularBeam: return AD * AD * AD * Pi / 32.0;
    // The one section modulus that divides by a dimension, hence the guard; it is the second
    // moment over D / 2.
    case mxspcstCircularTube: return std::fabs(AD) <= kStructZero ? 0.0 : tubeFourth(AD, At) * Pi / (32.0 * AD);
    case mxspcstSolidRectangularBeam: return AH * AW * AW / 6.0;
    case mxspcstMassiveSquareBeam: return AW * AW * AW / 6.0;
  }
  raiseUnknownType("W2", AType);
}

double SMF::SectionW3(TSection AType, double AD, double At, double AH, double AW) {
  switch (AType) {
    case mxspcstSolidCircularBeam:
    case mxspcstCircularTube:
    case mxspcstMassiveSquareBeam: return SectionW2(AType, AD, At, AH, AW);
    case mxspcstSolidRectangularBeam: return AW * AH * AH / 6.0;
  }
  raiseUnknownType("W3", AType);
}

// The indices cross: H2eq comes from I3 and H3eq from I2. A 0.3 by 0.5 rectangle returns H2eq =
// 0.5, H3eq = 0.3 and its own area. Other shapes keep the ratios I / A but not the area: a tube
// with D = 0.5 and t = 0.01 has A = 0.0154, yet Aeq = 0.36.
SMF::TEquivalentSection SMF::EquivalentSection(double AA, double AI2, double AI3) {
  TEquivalentSection section;
  if (std::fabs(AA) <= kStructZero) return section;
  section.H2eq = std::sqrt(12.0 * AI3 / AA);
  section.H3eq = std::sqrt(12.0 * AI2 / AA);
  section.Aeq = section.H2eq * section.H3eq;
  return section;
}

TGetIPDoubleValue SMF::AGetter() { return predefinedSectionGetter(&SectionArea); }
TGetIPDoubleValue SMF::I2Getter() { return predefinedSectionGetter(&SectionI2); }
TGetIPDoubleValue SMF::I3Getter() { return predefinedSectionGetter(&SectionI3); }
TGetIPDoubleValue SMF::W2Getter() { return predefinedSectionGetter(&SectionW2); }
TGetIPDoubleValue SMF::W3Getter() { return predefinedSectionGetter(&SectionW3); }

TGetIPDoubleValue SMF::H2eqGetter() {
  return [](TIPDouble* AProperty) { return equivalentOf(AProperty).H2eq; };
}
TGetIPDoubleValue SMF::H3eqGetter() {
  return [](TIPDouble* AProperty) { return equivalentOf(AProperty).H3eq; };
}
TGetIPDoubleValue SMF::AeqGetter() {
  return [](TIPDouble* AProperty) { return equivalentOf(AProperty).Aeq; };
}

// Pairs with H3eq, as both derive from I2. The 0.3 by 0.5 rectangle gives 0.28868 · 0.15 · 0.3 =
// 0.01299.
TGetIPDoubleValue SMF::W2eqGetter() {
  return [](TIPDouble* AProperty) {
    const TEquivalentSection section = equivalentOf(AProperty);
    return std::fabs(section.Aeq) <= kStructZero ? 0.0 : kSqrt3Over6 * section.Aeq * section.H3eq;
  };
}

TGetIPDoubleValue SMF::W3eqGetter() {
  return [](TIPDouble* AProperty) {
    const TEquivalentSection section = equivalentOf(AProperty);
    return std::fabs(section.Aeq) <= kStructZero ? 0.0 : kSqrt3Over6 * section.Aeq * section.H2eq;
  };
}

TGetIPDoubleValue SMF::YieldStressEqGetter() {
  return [](TIPDouble* AProperty) {
    double w2 = 0, w3 = 0, yield = 0, w2eq = 0, w3eq = 0;
    STT::GetUserPropertyValuesFrom(
        AProperty, {{"W2", &w2}, {"W3", &w3}, {"YieldStress", &yield}, {"W2eq", &w2eq}, {"W3eq", &w3eq}});
    // Every direction other than 3 is handled as direction 2. For that rectangle W2 = 0.0075, so a
    // yield stress of 240000 becomes 0.0075 · 240000 / 0.01299 = 138564.
    if (STT::GetInternalEnumValueFrom<TMXStructural_CriticalDirection>(AProperty, "CriticalDirection") ==
        mxscdLocalDirection3)
      return w3eq > 0.0 ? w3 * yield / w3eq : 0.0;
    return w2eq > 0.0 ? w2 * yield / w2eq : 0.0;
  };
}

// The normal force and both moments share the one equivalent stress of the critical direction. In
// that direction the moment returns to W σy, here 0.01299 · 138564 = 1800.
TGetIPDoubleValue SMF::NpeqGetter() {
  return [](TIPDouble* AProperty) {
    return STT::GetUserPropertyValueFrom(AProperty, "Aeq") * STT::GetUserPropertyValueFrom(AProperty, "YieldStress_eq");
  };
}
TGetIPDoubleValue SMF::Mp2eqGetter() {
  return [](TIPDouble* AProperty) {
    return STT::GetUserPropertyValueFrom(AProperty, "W2eq") *
           STT::GetUserPropertyValueFrom(AProperty, "YieldStress_eq");
  };
}
TGetIPDoubleValue SMF::Mp3eqGetter() {
  return [](TIPDouble* AProperty) {
    return STT::GetUserPropertyValueFrom(AProperty, "W3eq") *
           STT::GetUserPropertyValueFrom(AProperty, "YieldStress_eq");
  };
}

}  // namespace qvx
