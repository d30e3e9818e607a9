#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"

#include <cmath>
#include <string>

#include "materials/framework/core/MaterialXTools.h"
#include "runtime/Format.h"

namespace qvx {

namespace structural_derived_functions {

using SMF = TStructMXParametersConstructorFunctions;
using STT = TMaterialXTools;
using TSection = TMXStructural_PredefinedCrossSectionType;
using TSectionFunction = double (*)(TSection, double, double, double, double);

constexpr double kStructZero = 1e-12;
constexpr double kSqrt3Over6 = 0.28867513459481287;

[[noreturn]] void raiseUnknownType(const char* AWhat, TSection AType) {
  std::string name(EnumName(AType));
  if (name.empty()) name = std::to_string(static_cast<int>(AType));
  throw EStructuralMaterialXDerivedParametersConstructor(
      Format("Unable to calculate %s for beam type of: %s", {std::string(AWhat), name}));
}

// The section input read together, the function evaluated, a negative result 0.
TGetIPDoubleValue predefinedSectionGetter(TSectionFunction AFunction) {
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

double tubeFourth(double AD, double At) {
  const double inner = AD - 2.0 * At;
  return AD * AD * AD * AD - inner * inner * inner * inner;
}

}  // namespace structural_derived_functions

using namespace structural_derived_functions;

double SMF::SectionArea(TSection AType, double AD, double At, double AH, double AW) {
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
    case mxspcstSolidRectangularBeam: return AH * AW * AW * AW / 12.0;
    case mxspcstMassiveSquareBeam: return AW * AW * AW * AW / 12.0;
  }
  raiseUnknownType("I2", AType);
}

double SMF::SectionI3(TSection AType, double AD, double At, double AH, double AW) {
  switch (AType) {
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
    if (STT::GetInternalEnumValueFrom<TMXStructural_CriticalDirection>(AProperty, "CriticalDirection") ==
        mxscdLocalDirection3)
      return w3eq > 0.0 ? w3 * yield / w3eq : 0.0;
    return w2eq > 0.0 ? w2 * yield / w2eq : 0.0;
  };
}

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
