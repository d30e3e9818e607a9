/*
 * Builds the getter and setter closures through which a soil material derives stiffness, unit
 * weights, porosity, undrained values, compression indices and K0 from its other properties. A
 * factory only captures names and options; the work happens later, when the closure runs on a
 * property and looks its inputs up by name in the material. Inputs are read either as shown, which
 * may run further getters, or as stored, which is also where the setters mostly write. Quantities
 * with several input ways keep a stored Direct value beside the derived one, and a method property
 * decides which of them is shown. Code that switches such a method first copies the shown values
 * into the Direct properties, so the order of those writes matters.
 */
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "core/CachedCast.h"

#include <cmath>

#include "core/HiddenSettings.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "materials/framework/classes/SoilMaterialXUDSMFunctions.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "runtime/Lists.h"
#include "runtime/TryFinally.h"
#include "runtime/Format.h"

namespace qvx {

namespace soil_derived_functions {

using SF = TSMXParametersConstructorFunctions;
using SDT = TMaterialXTools;

// An absolute tolerance, not scaled to the operands: it suits ratios, void ratios and divisors of
// ordinary size, while any quantity of 1e-12 or less counts as zero.
constexpr double kSoilZero = 1e-12;

bool soilIsZero(double AValue) { return std::fabs(AValue) <= kSoilZero; }
bool equals(double ALeft, double ARight) { return std::fabs(ALeft - ARight) <= kSoilZero; }

// Being noreturn, it can end a branch or a whole closure that must otherwise return a value.
[[noreturn]] void raise(const std::string& AMessage) { throw ESoilMaterialXDerivedParametersConstructor(AMessage); }

// Several inputs read in order by names made once (see MXName); the first
// failure raises and leaves the later values unwritten.
using TNamedInput = std::pair<const TMXName*, double*>;
void shownValues(TQvxObject* AObject, std::initializer_list<TNamedInput> AInputs) {
  for (const TNamedInput& input : AInputs) *input.second = SDT::GetUserPropertyValueFrom(AObject, *input.first);
}
void storedValues(TQvxObject* AObject, std::initializer_list<TNamedInput> AInputs) {
  for (const TNamedInput& input : AInputs) *input.second = SDT::GetInternalPropertyValueFrom(AObject, *input.first);
}

// A setter that tells the material when it has ended, so that the change notice
// of the derived property, which follows at once, need not reconfigure the
// material again after the reconfiguration its own writes caused.
TSetIPDoubleValue telling(TSetIPDoubleValue ASetter) {
  return [setter = std::move(ASetter)](TIPDouble* AProperty, double AValue) {
    // A property outside a material gives null here; the setter then still runs, only without the
    // notice.
    TQvxMaterialX* material = SDT::GetRootMaterialXFrom(AProperty);
    // Read before the setter runs; read afterwards, the count would already include the setter's
    // own writes.
    const std::uint64_t since = material ? material->TreeChanges() : 0;
    setter(AProperty, AValue);
    // Reached only when the setter returns normally; a setter that raises leaves the material
    // without this note.
    if (material) material->NoteDerivedWriteEnded(AProperty, since);
  };
}

[[noreturn]] void raiseDivisionByZero(const char* AName) {
  raise(Format("Cannot get %s because of a division by zero.", {std::string(AName)}));
}

// The square root of a velocity's radicand: 0 when it is zero, an error when negative.
double rootOfRadicand(double ARadicand, const char* AName) {
  if (ARadicand < -kSoilZero) raiseDivisionByZero(AName);
  // A radicand such as -5e-13, left over from rounding, gives 0 here instead of the NaN that the
  // square root would return.
  if (ARadicand <= kSoilZero) return 0.0;
  return std::sqrt(ARadicand);
}

bool enhancedPOP() {
  // The setting object is made once, on first use, while Get is asked again at each call.
  static const TCachedHiddenSetting setting("ENABLE_ENHANCED_POP");
  return setting.Get();
}

// The run time's power function: x^0 is 1, 0^y is 0 for y > 0, and a negative
// base with a non-integral exponent is an invalid operation.
double power(double ABase, double AExponent) {
  if (AExponent == 0.0) return 1.0;
  // std::pow would quietly return NaN here and pass it on into the derived property.
  if (ABase < 0.0 && std::trunc(AExponent) != AExponent) throw EInvalidOp("Invalid floating point operation");
  return std::pow(ABase, AExponent);
}

// K0 of a friction angle's sine, the OCR read only when the enhanced formula needs it.
double k0FromSin(TQvxObject* AObject, double ASinPhi) {
  // The 1.0 has no effect: in both cases K0FromSinPhi returns before it looks at the OCR. Leaving
  // OCR unread also spares the lookup and any error it could raise.
  if (soilIsZero(ASinPhi) || !enhancedPOP()) return SF::K0FromSinPhi(ASinPhi, 1.0);
  return SF::K0FromSinPhi(ASinPhi, SDT::GetUserPropertyValueFrom(AObject, MXName<"OCR">()));
}

double effectiveNu(TQvxObject* AObject, const TNuGetterFunc& ANuGetter) {
  // An empty function selects the shown nuUR; a model that keeps its effective Poisson's ratio
  // elsewhere passes its own getter.
  return ANuGetter ? ANuGetter(AObject) : SDT::GetUserPropertyValueFrom(AObject, MXName<"nuUR">());
}

double shearModulus(TQvxObject* AObject, const TGrefGetterFunc& AGrefGetter) {
  // Follows the same rule as effectiveNu, with the shown GRef as the fallback.
  return AGrefGetter ? AGrefGetter(AObject) : SDT::GetUserPropertyValueFrom(AObject, MXName<"GRef">());
}

TMXSoil_UndrainedBehaviourMethod undrainedBehaviour(TQvxObject* AObject) {
  return SDT::GetInternalEnumValueFrom<TMXSoil_UndrainedBehaviourMethod>(AObject,
                                                                         MXName<"ExcessPorePressureDetermination">());
}

TMXSoil_UndrainedNuDefinitionMethod nuDefinition(TQvxObject* AObject) {
  return SDT::GetInternalEnumValueFrom<TMXSoil_UndrainedNuDefinitionMethod>(AObject,
                                                                            MXName<"UndrainedNuDefinitionMethod">());
}

bool gammaDerived(TQvxObject* AObject) {
  return SDT::GetInternalEnumValueFrom<TMXSoil_GammaInputMethod>(AObject, MXName<"GammaInputMethod">()) ==
         mxsgimDerived;
}

bool hsAlternatives(TQvxObject* AObject) {
  return SDT::GetInternalEnumValueFrom<TMXSoil_IntrinsicsRelatedMethod>(AObject, MXName<"ModulusMethod">()) ==
         mxsirmAlternatives;
}

int ordinal(auto AValue) { return static_cast<int>(AValue); }

// νu of the Skempton-B way: α and B shown, ν' of the model.
double nuUOfSkemptonB(TQvxObject* AObject, const TNuGetterFunc& ANuGetter) {
  double alpha = 0, b = 0;
  shownValues(AObject, {{&MXName<"alphaBiot">(), &alpha}, {&MXName<"SkemptonB">(), &b}});
  // Takes B as shown, so under a Skempton-B definition it is the typed value, and under Biot
  // effective stress the one GetSkemptonBGetter computes.
  return SF::NuUFromSkemptonB(effectiveNu(AObject, ANuGetter), alpha, b);
}

// The modified index of an index Cx: AFactor Cx / ln 10 / (1 + e), guarded against e = −1.
double modifiedIndex(TQvxObject* AObject, const char* AIndexName, double AFactor, const char* AName) {
  double index = 0, e = 0;
  SDT::GetUserPropertyValuesFrom(AObject, {{AIndexName, &index}, {"eInit", &e}});
  if (soilIsZero(1.0 + e)) raiseDivisionByZero(AName);
  // An index of 0.23026 with e = 1 and factor 1 gives 0.23026 / 2.302585 / 2 = 0.05; factor 2
  // gives 0.1.
  return AFactor * index / std::log(10.0) / (1.0 + e);
}

// A modified index: typed while the indices are computed from it, else of its index.
TGetIPDoubleValue modifiedIndexGetter(const char* ADirectName, const char* AIndexName, double AFactor,
                                      const char* AName) {
  // Captures the bare pointers, so the names given must outlive the closure; the callers here pass
  // string literals.
  return [=](TIPDouble* AProperty) {
    // This branch breaks a circle: while the indices are computed from the modified ones, the
    // modified ones must come from storage, or the two getters would call each other without end.
    if (TSoilMaterialXSupport::UseCsCcRelatedValuesFromDirect(AProperty, "IndexMethod"))
      return SDT::GetInternalPropertyValueFrom(AProperty, ADirectName);
    return modifiedIndex(AProperty, AIndexName, AFactor, AName);
  };
}

// An index by origin: ln 10 AFactor x (1 + e) of the modified index x, typed, or the intrinsic one.
TGetIPDoubleValue indexGetter(std::string AModifiedName, const char* ADirectName, const char* AIntrinsicName,
                              double AFactor, const char* AUnexpected) {
  // AModifiedName is held as a string, not a pointer, because CAlphaGetter passes on a name owned
  // by its caller, which may be gone when the closure runs.
  return [=](TIPDouble* AProperty) {
    const TSoilMaterialXSupport::TCsCcOrigin origin =
        TSoilMaterialXSupport::DetermineCsCcOrigin(AProperty, "IndexMethod");
    switch (origin) {
      case TSoilMaterialXSupport::ccoFromCalculation: {
        double modified = 0, e = 0;
        SDT::GetUserPropertyValuesFrom(AProperty, {{AModifiedName, &modified}, {"eInit", &e}});
        // Inverse of modifiedIndex, so AFactor must be the reciprocal of the factor used there:
        // 2.302585 * 0.5 * 0.1 * (1 + 1) = 0.23026 undoes the factor 2 example.
        return std::log(10.0) * AFactor * modified * (1.0 + e);
      }
      case TSoilMaterialXSupport::ccoFromDirect: return SDT::GetInternalPropertyValueFrom(AProperty, ADirectName);
      case TSoilMaterialXSupport::ccoFromSoilIntrinsics:
        return SDT::GetUserPropertyValueFrom(AProperty, AIntrinsicName);
    }
    // Reached only for an origin outside the three cases; AUnexpected must hold one %d for its
    // number.
    raise(Format(AUnexpected, {ordinal(origin)}));
  };
}

}  // namespace soil_derived_functions

using namespace soil_derived_functions;

// ---------------------------------------------------------------------------
// Stiffness

TGetIPDoubleValue SF::EGetter(const std::string& AGIntrPropName) {
  // The name object is made once, when the factory runs, and reused at each read.
  return [gName = TMXName(AGIntrPropName)](TIPDouble* AProperty) {
    double g = 0, nu = 0;
    storedValues(SDT::GetRootMaterialXOrSelf(AProperty), {{&gName, &g}, {&MXName<"ElasticNu">(), &nu}});
    // E = 2G(1 + ν): G 10000 and ν 0.3 give 26000.
    return 2.0 * g * (1.0 + nu);
  };
}

TSetIPDoubleValue SF::ESetter(const std::string& AGIntrPropName) {
  // Keeps the plain string instead of a name object, since both the message and the write take the
  // name as text.
  return telling([AGIntrPropName](TIPDouble* AProperty, double AValue) {
    const double nu = SDT::GetUserPropertyValueFrom(AProperty, MXName<"ElasticNu">());
    // Checked before the write, because the division by ν + 1 would otherwise store an infinite G.
    if (equals(nu, -1.0)) raise(Format("Cannot set %s while \u03bd is -1.0", {AGIntrPropName}));
    // Inverse of EGetter: 26000 * 0.5 / 1.3 = 10000. Only G changes; ν stays as it is.
    SDT::SetInternalPropertyValueFrom(AProperty, AGIntrPropName, AValue * 0.5 / (nu + 1.0));
  });
}

TGetIPDoubleValue SF::NuGetter() {
  return [](TIPDouble* AProperty) { return SDT::GetInternalPropertyValueFrom(AProperty, MXName<"ElasticNu">()); };
}

TSetIPDoubleValue SF::NuSetter() {
  return telling([](TIPDouble* AProperty, double AValue) {
    double g = 0, nuOld = 0;
    // Both are read before anything is written, since the correction of G below needs the old
    // pair.
    storedValues(AProperty, {{&MXName<"GRef">(), &g}, {&MXName<"ElasticNu">(), &nuOld}});
    // An unchanged ν ends here without a write, so the material is not touched.
    if (equals(AValue, nuOld)) return;
    // ν = −1 would turn G infinite: refused before anything is written.
    if (equals(AValue, -1.0)) raise(Format("Cannot set %s while \u03bd is -1.0", {std::string("GRef")}));
    SDT::SetInternalPropertyValueFrom(AProperty, "ElasticNu", AValue);
    // The stored ν may be limited to its range: G follows the value kept, so E stays.
    const double nuNew = SDT::GetInternalPropertyValueFrom(AProperty, MXName<"ElasticNu">());
    if (equals(nuNew, nuOld)) return;
    // Keeps 2G(1 + ν) constant: G 10000 with ν going from 0.3 to 0.25 becomes 10000 * 1.3 / 1.25 =
    // 10400, and E is 26000 before and after.
    SDT::SetInternalPropertyValueFrom(AProperty, "GRef", g * (nuOld + 1.0) / (nuNew + 1.0));
  });
}

TGetIPDoubleValue SF::EOedGetter() {
  return [](TIPDouble* AProperty) {
    double g = 0, nu = 0;
    storedValues(AProperty, {{&MXName<"GRef">(), &g}, {&MXName<"ElasticNu">(), &nu}});
    // At ν = 0.5 the oedometer stiffness is unbounded, so the getter raises instead of showing
    // infinity.
    if (soilIsZero(1.0 - 2.0 * nu)) raise("Cannot get EOed because \u03bd is 0.5");
    // G 10000 and ν 0.3 give 2 * 10000 * 0.7 / 0.4 = 35000.
    return 2.0 * g * (1.0 - nu) / (1.0 - 2.0 * nu);
  };
}

TSetIPDoubleValue SF::EOedSetter() {
  return telling([](TIPDouble* AProperty, double AValue) {
    const double nu = SDT::GetUserPropertyValueFrom(AProperty, MXName<"nu">());
    if (equals(nu, 1.0)) raise("Cannot set EOed because \u03bd is 1.0, which would lead to invalid GRef");
    // Solves the getter's formula for G: 35000 * 0.5 * 0.4 / 0.7 = 10000. The divisor is 1 - ν,
    // which is why ν = 1 is refused above.
    SDT::SetInternalPropertyValueFrom(AProperty, "GRef", AValue * 0.5 * (1.0 - 2.0 * nu) / (1.0 - nu));
  });
}

TGetIPDoubleValue SF::VsGetter() {
  return [](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    const double g = SDT::GetInternalPropertyValueFrom(inputs, MXName<"GRef">());
    double gravity = 0, gamma = 0;
    shownValues(inputs, {{&MXName<"GravityAcceleration">(), &gravity}, {&MXName<"gammaUnsat">(), &gamma}});
    // A material without weight shows a velocity of 0 and raises no error.
    if (soilIsZero(gamma)) return 0.0;
    // The unit weight over gravity is the density, so this is the root of G / ρ: G 20000, gravity
    // 10 and weight 20 give 100.
    return rootOfRadicand(g * gravity / gamma, "V_s#");
  };
}

TSetIPDoubleValue SF::VsSetter() {
  return telling([](TIPDouble* AProperty, double AValue) {
    double gravity = 0, gamma = 0;
    shownValues(AProperty, {{&MXName<"GravityAcceleration">(), &gravity}, {&MXName<"gammaUnsat">(), &gamma}});
    // Without weight or gravity no G can be worked out from a velocity; the typed value is dropped
    // silently and GRef stays.
    if (soilIsZero(gravity) || soilIsZero(gamma)) return;
    // Inverse of VsGetter: 100 * 100 * 20 / 10 = 20000. The square also means that the sign of the
    // typed velocity is lost.
    SDT::SetInternalPropertyValueFrom(AProperty, "GRef", AValue * AValue * gamma / gravity);
  });
}

TGetIPDoubleValue SF::VpGetter() {
  return [](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    double g = 0, nu = 0, gravity = 0, gamma = 0;
    storedValues(inputs, {{&MXName<"GRef">(), &g}, {&MXName<"ElasticNu">(), &nu}});
    shownValues(inputs, {{&MXName<"GravityAcceleration">(), &gravity}, {&MXName<"gammaUnsat">(), &gamma}});
    // Joins both causes of a zero divisor, ν = 0.5 and no weight. Either shows 0, whereas
    // EOedGetter raises at ν = 0.5.
    const double d = (1.0 - 2.0 * nu) * gamma;
    if (soilIsZero(d)) return 0.0;
    // The root of the oedometer stiffness over the density: G 20000, ν 0.25, gravity 10 and weight
    // 20 give a radicand of 30000 and a velocity of about 173.2.
    return rootOfRadicand(2.0 * g * (1.0 - nu) * gravity / d, "V_p#");
  };
}

TSetIPDoubleValue SF::VpSetter() {
  return telling([](TIPDouble* AProperty, double AValue) {
    const double nu = SDT::GetUserPropertyValueFrom(AProperty, MXName<"nu">());
    double gravity = 0, gamma = 0;
    shownValues(AProperty, {{&MXName<"GravityAcceleration">(), &gravity}, {&MXName<"gammaUnsat">(), &gamma}});
    const double d = gravity * (1.0 - nu);
    // As in VsSetter, an input that allows no solution leaves GRef untouched without a message;
    // here ν = 1 is such a case too.
    if (soilIsZero(d) || soilIsZero(gamma)) return;
    // Solves VpGetter for G: 30000 * 0.5 * 0.5 * 20 / 7.5 = 20000.
    SDT::SetInternalPropertyValueFrom(AProperty, "GRef", AValue * AValue * 0.5 * (1.0 - 2.0 * nu) * gamma / d);
  });
}

TGetIPDoubleValue SF::GetKRefCrGetter() {
  return [](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    const double e = SDT::GetUserPropertyValueFrom(inputs, MXName<"E28">());
    const double nu = SDT::GetUserPropertyValueFrom(inputs, MXName<"ConcreteNu">());
    const double d = 3.0 * (1.0 - 2.0 * nu);
    if (soilIsZero(d)) raise(Format("Division by zero when calculating %s for concrete", {std::string("KRef")}));
    // Bulk modulus of linear elasticity, E / (3(1 - 2ν)): with ν 0.2 the divisor is 1.8, so E
    // 27000 gives 15000.
    return e / d;
  };
}

TGetIPDoubleValue SF::KrefUBC3DQLMGetter() {
  return [](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    return SDT::GetInternalPropertyValueFrom(inputs, MXName<"KBeModified">()) *
           SDT::GetUserPropertyValueFrom(inputs, MXName<"UBCPRef">());
  };
}

// ---------------------------------------------------------------------------
// Hardening Soil stiffness input

// Each shown modulus or index is derived through a chain of getters that look
// their inputs up by name: the saves run with the name cache on, so that the
// chain reads the tree's record instead of walking the tree per input.
void SF::HSModulusSaveToStandard(TQvxObject* AObject) {
  TMaterialXIPCacheScope caching;
  SDT::SetInternalPropertyValueFrom(AObject, "EoedRefDirect",
                                    SDT::GetUserPropertyValueFrom(AObject, MXName<"EOedRef">()));
  SDT::SetInternalPropertyValueFrom(AObject, "EurRefDirect",
                                    SDT::GetUserPropertyValueFrom(AObject, MXName<"EURRef">()));
}

void SF::HSModulusSaveToAlternatives(TQvxObject* AObject) {
  TMaterialXIPCacheScope caching;
  SDT::SetInternalPropertyValueFrom(AObject, "HSCsDirect", SDT::GetUserPropertyValueFrom(AObject, MXName<"HSCs">()));
  SDT::SetInternalPropertyValueFrom(AObject, "HSCcDirect", SDT::GetUserPropertyValueFrom(AObject, MXName<"HSCc">()));
}

TGetIPBooleanValue SF::HSUseAlternativesGetter() {
  return [](TIPBoolean* AProperty) { return hsAlternatives(AProperty); };
}

TSetIPBooleanValue SF::HSUseAlternativesSetter() {
  return [](TIPBoolean* AProperty, bool AValue) {
    // The reconfiguration the method's change runs reads the same record.
    TMaterialXIPCacheScope caching;
    if (AValue) {
      // The save comes before the switch, so it copies the values shown under the method being
      // left, and the new method starts from them.
      HSModulusSaveToAlternatives(AProperty);
      SDT::SetInternalEnumValueFrom(AProperty, "ModulusMethod", mxsirmAlternatives);
    } else {
      HSModulusSaveToStandard(AProperty);
      SDT::SetInternalEnumValueFrom(AProperty, "ModulusMethod", mxsirmStandard);
    }
  };
}

TGetIPDoubleValue SF::HSPowerMGetter() {
  return [](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    // The alternative input fixes the power at 1; PowerMDirect is left alone, so the typed power
    // returns with the standard method.
    return hsAlternatives(inputs) ? 1.0 : SDT::GetInternalPropertyValueFrom(inputs, MXName<"PowerMDirect">());
  };
}

TSetIPDoubleValue SF::HSPowerMSetter() {
  // Writes whatever the method is; under the alternative input the number is kept in storage while
  // the getter goes on showing 1.
  return
      [](TIPDouble* AProperty, double AValue) { SDT::SetInternalPropertyValueFrom(AProperty, "PowerMDirect", AValue); };
}

TSetIPDoubleValue SF::HSModulusToStandardSetter() {
  // The assigned number is ignored: assigning to the property only triggers the save.
  return [](TIPDouble* AProperty, double) { HSModulusSaveToStandard(AProperty); };
}

TSetIPDoubleValue SF::HSModulusToAlternativesSetter() {
  return [](TIPDouble* AProperty, double) { HSModulusSaveToAlternatives(AProperty); };
}

TGetIPDoubleValue SF::HSModulusToK0ncGetter() {
  return [](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    // With the default on, K0nc follows the friction angle, so sin φ = 0.5 shows 0.5; the typed
    // HSK0ncDirect stays stored meanwhile.
    if (SDT::GetInternalBooleanValueFrom(inputs, MXName<"HSUseDefault">()))
      return 1.0 - SDT::GetUserPropertyValueFrom(inputs, MXName<"sinPhi">());
    return SDT::GetInternalPropertyValueFrom(inputs, MXName<"HSK0ncDirect">());
  };
}

TSetIPDoubleValue SF::HSModulusToK0ncSetter() {
  return [](TIPDouble* AProperty, double AValue) {
    // Compares with the shown value, so confirming the number already displayed does not overwrite
    // the typed one.
    if (equals(SDT::GetUserPropertyValueFrom(AProperty, MXName<"HSK0nc">()), AValue)) return;
    SDT::SetInternalPropertyValueFrom(AProperty, "HSK0ncDirect", AValue);
    // Reads HSNuUr back as shown after K0nc was written and stores that, so the stored pair agrees
    // with what the material shows for the new K0nc.
    SDT::SetInternalPropertyValueFrom(AProperty, "HSNuUr",
                                      SDT::GetUserPropertyValueFrom(AProperty, MXName<"HSNuUr">()));
  };
}

TSetIPDoubleValue SF::HSModulusToNuUrSetter() {
  return [](TIPDouble* AProperty, double AValue) {
    if (equals(SDT::GetUserPropertyValueFrom(AProperty, MXName<"HSNuUr">()), AValue)) return;
    SDT::SetInternalPropertyValueFrom(AProperty, "HSNuUr", AValue);
    // The mirror of HSModulusToK0ncSetter: the typed quantity is written first and its partner is
    // then stored as shown. Reversing the two writes would store the partner belonging to the old
    // value.
    SDT::SetInternalPropertyValueFrom(AProperty, "HSK0ncDirect",
                                      SDT::GetUserPropertyValueFrom(AProperty, MXName<"HSK0nc">()));
  };
}

// ---------------------------------------------------------------------------
// Project values, unit weights, porosity

TGetIPDoubleValue SF::GravityGetter() {
  return [](TIPDouble* AProperty) {
    double gravity = 0;
    // Gravity is a value of the project, not of the material, and there is no fallback number when
    // the query finds none.
    if (!SDT::TryGetQueryValueFrom(AProperty, "Gravity", gravity)) raise("Gravity from project is not accessible");
    return gravity;
  };
}

TGetIPDoubleValue SF::RhoWaterGetter() {
  return [](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    double weight = 0, gravity = 0;
    const bool hasWeight = SDT::TryGetQueryValueFrom(inputs, "WaterWeight", weight);
    const bool hasGravity = SDT::TryGetQueryValueFrom(inputs, "Gravity", gravity);
    if (!hasWeight || !hasGravity) raise("Water density from project is not accessible");
    if (soilIsZero(gravity)) raise("Water density from project cannot be calculated, because the gravity is zero");
    // Weight per volume over gravity gives the density: weight 10 and gravity 9.81 give about
    // 1.019.
    return weight / gravity;
  };
}

TGetIPDoubleValue SF::RhoPoreGetter() {
  return [](TIPDouble* AProperty) { return SDT::GetUserPropertyValueFrom(AProperty, MXName<"RhoWater">()); };
}

TGetIPDoubleValue SF::GammaSaturatedGetter() {
  return [](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    // The drainage type decides first: the gamma input method matters only for the types that have
    // a saturated weight of their own.
    const TMXSoil_DrainageType drainage =
        SDT::GetInternalEnumValueFrom<TMXSoil_DrainageType>(inputs, MXName<"DrainageType">());
    switch (drainage) {
      case mxsdtDrained:
      case mxsdtUndrainedA:
      case mxsdtUndrainedB: {
        if (!gammaDerived(inputs)) return SDT::GetInternalPropertyValueFrom(inputs, MXName<"GammaSatDirect">());
        double n = 0, rhoS = 0, rhoF = 0, gravity = 0;
        shownValues(inputs, {{&MXName<"nInit">(), &n},
                             {&MXName<"rhoS">(), &rhoS},
                             {&MXName<"rhoPoreFluid">(), &rhoF},
                             {&MXName<"GravityAcceleration">(), &gravity}});
        // Grains fill 1 - n of the volume and fluid fills n: n 0.4, densities 2.65 and 1 and
        // gravity 10 give (1.59 + 0.4) * 10 = 19.9.
        return ((1.0 - n) * rhoS + n * rhoF) * gravity;
      }
      case mxsdtUndrainedC:
      // These types have no separate saturated weight, so the unsaturated one is shown and a
      // stored GammaSatDirect is passed over.
      case mxsdtNonPorous: return SDT::GetUserPropertyValueFrom(inputs, MXName<"gammaUnsat">());
    }
    throw Exception(Format("Undefined drainage type type: %d", {ordinal(drainage)}));
  };
}

TSetIPDoubleValue SF::GammaSaturatedSetter() {
  return [](TIPDouble* AProperty, double AValue) {
    // While the weight is derived, a typed value is ignored without an error, since the getter
    // would not show it.
    if (!gammaDerived(AProperty)) SDT::SetInternalPropertyValueFrom(AProperty, "GammaSatDirect", AValue);
  };
}

TGetIPDoubleValue SF::GammaUnsaturatedGetter() {
  return [](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    if (!gammaDerived(inputs)) return SDT::GetInternalPropertyValueFrom(inputs, MXName<"GammaUnsatDirect">());
    double n = 0, rhoS = 0, s = 0, rhoF = 0, gravity = 0;
    shownValues(inputs, {{&MXName<"nInit">(), &n},
                         {&MXName<"rhoS">(), &rhoS},
                         {&MXName<"SaturationAssumed">(), &s},
                         {&MXName<"rhoPoreFluid">(), &rhoF},
                         {&MXName<"GravityAcceleration">(), &gravity}});
    // As for the saturated weight, but only the share s of the pores holds fluid; s is in percent.
    // With s = 50 the same inputs give (1.59 + 0.2) * 10 = 17.9.
    return ((1.0 - n) * rhoS + n * (s / 100.0) * rhoF) * gravity;
  };
}

TSetIPDoubleValue SF::GammaUnsaturatedSetter() {
  return [](TIPDouble* AProperty, double AValue) {
    if (!gammaDerived(AProperty)) SDT::SetInternalPropertyValueFrom(AProperty, "GammaUnsatDirect", AValue);
  };
}

TGetIPDoubleValue SF::SaturationAssumedGetter() {
  return [](TIPDouble* AProperty) {
    double gravity = 0, rhoS = 0, n = 0, gamma = 0, rhoF = 0;
    shownValues(AProperty, {{&MXName<"GravityAcceleration">(), &gravity},
                            {&MXName<"rhoS">(), &rhoS},
                            {&MXName<"nInit">(), &n},
                            {&MXName<"gammaUnsat">(), &gamma},
                            {&MXName<"rhoPoreFluid">(), &rhoF}});
    // Without a grain density no balance can be drawn up, and 0 is shown.
    if (soilIsZero(rhoS)) return 0.0;
    // Without pores or fluid density the divisor below would vanish; such a soil is shown as full.
    if (soilIsZero(n * rhoF)) return 100.0;
    // Solves the unsaturated weight for the saturation: 100 * (17.9 / 10 - 1.59) / 0.4 = 50. The
    // result is not limited, so a weight that fits no saturation shows below 0 or above 100.
    return 100.0 * (gamma / gravity - (1.0 - n) * rhoS) / (n * rhoF);
  };
}

TSetIPDoubleValue SF::SaturationAssumedSetter() {
  return [](TIPDouble* AProperty, double AValue) {
    SDT::SetInternalPropertyValueFrom(AProperty, "SaturationAssumedDirect", AValue);
    double rhoS = 0, e = 0, rhoF = 0;
    shownValues(AProperty, {{&MXName<"rhoS">(), &rhoS}, {&MXName<"eInit">(), &e}, {&MXName<"rhoPoreFluid">(), &rhoF}});
    // The water content that belongs to this saturation, also in percent: 50 * 0.6667 * 1 / 2.65 =
    // 12.58. It is written as a user value, and without a grain density Wn keeps its old value.
    if (!soilIsZero(rhoS)) SDT::SetUserPropertyValueFrom(AProperty, "Wn", AValue * e * rhoF / rhoS);
  };
}

TGetIPDoubleValue SF::VoidRatioGetter_N_Init() {
  return [](TIPDouble* AProperty) {
    const double e = SDT::GetUserPropertyValueFrom(AProperty, MXName<"eInit">());
    if (equals(e, -1.0))
      raise(Format("Cannot get %s because %s is -1.0.", {std::string("nInit"), std::string("eInit")}));
    // A void ratio of 0.6667 gives a porosity of 0.4. Only eInit is stored; the porosity is always
    // worked out from it.
    return e / (1.0 + e);
  };
}

TSetIPDoubleValue SF::VoidRatioSetter_N_Init() {
  return [](TIPDouble* AProperty, double AValue) {
    // A porosity of 1 would need an infinite void ratio; it is ignored and the old one stays.
    if (soilIsZero(1.0 - AValue)) return;
    // Inverse of the getter: 0.4 / 0.6 = 0.6667.
    SDT::SetInternalPropertyValueFrom(AProperty, "eInit", AValue / (1.0 - AValue));
  };
}

TGetIPDoubleValue SF::VoidRatioGetter_RelativeDensity() {
  return [](TIPDouble* AProperty) {
    double eMin = 0, eMax = 0, e = 0;
    shownValues(AProperty, {{&MXName<"eMin">(), &eMin}, {&MXName<"eMax">(), &eMax}, {&MXName<"eInit">(), &e}});
    if (equals(eMax, e)) return 0.0;
    // Equal limits leave no range to measure against, so 0 is shown and nothing is divided.
    if (soilIsZero(eMax - eMin)) return 0.0;
    // Percent of the way from loosest to densest: eMax 0.9, eMin 0.5 and e 0.6 give 75. A void
    // ratio beyond the limits gives less than 0 or more than 100.
    return (eMax - e) * 100.0 / (eMax - eMin);
  };
}

// ---------------------------------------------------------------------------
// Undrained parameters

double SF::NuUFromSkemptonB(double ANuEffective, double AAlpha, double ASkemptonB) {
  const double c = AAlpha * ASkemptonB * (1.0 - 2.0 * ANuEffective);
  const double d = 3.0 - c;
  RaiseIfZeroDivisor(d, kSoilZero);
  // With ν' 0.2, α 1 and B 0.9, c is 0.54 and νu is 1.14 / 2.46 = 0.463. B = 1 gives 0.5, no
  // volume change, and B = 0 gives back ν'.
  return (3.0 * ANuEffective + c) / d;
}

TGetIPDoubleValue SF::GetNuUEqGetter(TNuGetterFunc ABaseNuGetter) {
  return [ABaseNuGetter](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    double nuU = 0;
    if (SDT::GetInternalEnumValueFrom<TMXSoil_DrainageType>(inputs, MXName<"DrainageType">()) == mxsdtUndrainedC) {
      // For Undrained C the material's own ν is taken as it is, and the undrained methods below
      // are not consulted.
      nuU = SDT::GetUserPropertyValueFrom(inputs, MXName<"nu">());
    } else {
      const TMXSoil_UndrainedBehaviourMethod behaviour = undrainedBehaviour(inputs);
      if (behaviour == mxsubNuUDefinition) {
        const TMXSoil_UndrainedNuDefinitionMethod definition = nuDefinition(inputs);
        if (definition == mxsundDirect)
          nuU = SDT::GetInternalPropertyValueFrom(inputs, MXName<"nuUEquivalentDirect">());
        else if (definition == mxsundSkemptonBBased) nuU = nuUOfSkemptonB(AProperty, ABaseNuGetter);
        else raise(Format("Invalid undrained Nu definition encountered: %d", {ordinal(definition)}));
      } else if (behaviour == mxsubBiotEffectiveStress) {
        nuU = nuUOfSkemptonB(AProperty, ABaseNuGetter);
      } else {
        raise(Format("Invalid undrained behaviour encountered: %d", {ordinal(behaviour)}));
      }
    }
    // The limits of the property itself apply to each way of getting νu; a computed 0.5, for
    // instance, is cut when the maximum lies below it.
    return TIPDouble::GetValueWithLimits(nuU, AProperty->MinValue(), AProperty->MaxValue());
  };
}

TSetIPDoubleValue SF::GetNuUEqSetter() {
  return [](TIPDouble* AProperty, double AValue) {
    // Stores only where neither setting makes νu a computed value; otherwise the typed number is
    // ignored.
    if (undrainedBehaviour(AProperty) != mxsubBiotEffectiveStress && nuDefinition(AProperty) != mxsundSkemptonBBased)
      SDT::SetInternalPropertyValueFrom(AProperty, "nuUEquivalentDirect", AValue);
  };
}

TGetIPDoubleValue SF::GetSkemptonBGetter(TGrefGetterFunc ASpecificGrefGetter, TNuGetterFunc ASpecificNuGetter) {
  return [ASpecificGrefGetter, ASpecificNuGetter](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    const TMXSoil_UndrainedBehaviourMethod behaviour = undrainedBehaviour(inputs);
    if (behaviour == mxsubNuUDefinition) {
      const TMXSoil_UndrainedNuDefinitionMethod definition = nuDefinition(inputs);
      if (definition == mxsundDirect) {
        const double alpha = SDT::GetUserPropertyValueFrom(inputs, MXName<"alphaBiot">());
        const double nu = effectiveNu(AProperty, ASpecificNuGetter);
        // No circle arises: under the direct definition νu comes from its stored value, and under
        // the Skempton definition this getter returns the stored B further below.
        const double nuU = SDT::GetUserPropertyValueFrom(inputs, MXName<"nuUEquivalent">());
        const double d = alpha * (1.0 - 2.0 * nu) * (1.0 + nuU);
        if (soilIsZero(d)) return 0.0;
        // Solves NuUFromSkemptonB for B: ν 0.2, νu 0.4634 and α 1 give 0.7902 / 0.8780 = 0.9.
        return 3.0 * (nuU - nu) / d;
      }
      if (definition == mxsundSkemptonBBased)
        return SDT::GetInternalPropertyValueFrom(inputs, MXName<"SkemptonBDirect">());
      raise(Format("Invalid undrained Nu definition encountered: %d", {ordinal(definition)}));
    }
    if (behaviour == mxsubBiotEffectiveStress) {
      double alpha = 0, n = 0, kw = 0;
      shownValues(inputs, {{&MXName<"alphaBiot">(), &alpha}, {&MXName<"nInit">(), &n}, {&MXName<"Kw">(), &kw}});
      const double nu = effectiveNu(AProperty, ASpecificNuGetter);
      const double g = shearModulus(AProperty, ASpecificGrefGetter);
      // Tested before the check on ν, so a material without pore fluid stiffness shows 0 even when
      // ν is 0.5.
      if (soilIsZero(kw)) return 0.0;
      RaiseIfZeroDivisor(1.0 - 2.0 * nu, kSoilZero);
      // Bulk modulus of the drained skeleton: G 10000 and ν 0.2 give 24000 / 1.8 = 13333.
      const double kSkeleton = 2.0 * g * (1.0 + nu) / (3.0 * (1.0 - 2.0 * nu));
      const double d = alpha + n * (kSkeleton / kw + alpha - 1.0);
      if (soilIsZero(d)) return 0.0;
      // With α 1, n 0.4 and Kw 2000000, d is 1 + 0.4 * 13333 / 2000000 = 1.0027 and B is 0.9973; a
      // softer fluid lowers B.
      return alpha / d;
    }
    raise(Format("Invalid undrained behaviour encountered: %d", {ordinal(behaviour)}));
  };
}

TSetIPDoubleValue SF::GetSkemptonBSetter() {
  return [](TIPDouble* AProperty, double AValue) {
    // The one combination in which the getter reads SkemptonBDirect; in the others B is an output
    // and the typed value is dropped.
    if (undrainedBehaviour(AProperty) == mxsubNuUDefinition && nuDefinition(AProperty) == mxsundSkemptonBBased)
      SDT::SetInternalPropertyValueFrom(AProperty, "SkemptonBDirect", AValue);
  };
}

TGetIPDoubleValue SF::GetKwnGetter(TGrefGetterFunc ASpecificGrefGetter, TNuGetterFunc ASpecificNuGetter) {
  return [ASpecificGrefGetter, ASpecificNuGetter](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    // Here Kw is the input and Kw / n the result; under a νu definition the stiffness follows from
    // νu, and GetKwGetter goes the opposite way.
    if (undrainedBehaviour(inputs) != mxsubNuUDefinition) {
      const double n = SDT::GetUserPropertyValueFrom(inputs, MXName<"nInit">());
      if (soilIsZero(n)) return 0.0;
      return SDT::GetUserPropertyValueFrom(inputs, MXName<"Kw">()) / n;
    }
    const double nuU = SDT::GetUserPropertyValueFrom(inputs, MXName<"nuUEquivalent">());
    const double nu = effectiveNu(AProperty, ASpecificNuGetter);
    const double g = shearModulus(AProperty, ASpecificGrefGetter);
    // Either value at 0.5 would make one of the two terms below infinite.
    if (equals(nuU, 0.5) || equals(nu, 0.5)) raiseDivisionByZero("Kwn");
    // Undrained minus drained bulk modulus, both from the same G: G 10000, νu 0.495 and ν 0.2 give
    // 6666.7 * (149.5 - 2) = 983333.
    return (2.0 * g / 3.0) * ((1.0 + nuU) / (1.0 - 2.0 * nuU) - (1.0 + nu) / (1.0 - 2.0 * nu));
  };
}

TGetIPDoubleValue SF::GetKwGetter() {
  return [](TIPDouble* AProperty) {
    double kwn = 0, n = 0;
    shownValues(AProperty, {{&MXName<"Kwn">(), &kwn}, {&MXName<"nInit">(), &n}});
    // Undoes the division by n in GetKwnGetter, so a porosity of 0 gives 0.
    return kwn * n;
  };
}

TGetIPDoubleValue SF::GetKsGetter() {
  return [](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    const TMXSoil_UndrainedBehaviourMethod behaviour = undrainedBehaviour(inputs);
    if (behaviour == mxsubNuUDefinition) return KsOfNuUDefinition;
    if (behaviour == mxsubBiotEffectiveStress) {
      const double alpha = SDT::GetUserPropertyValueFrom(inputs, MXName<"alphaBiot">());
      const double k = SDT::GetUserPropertyValueFrom(inputs, MXName<"KRef">());
      // Incompressible grains have α = 1 and an unbounded stiffness. The tiny divisor keeps the
      // result finite but huge: K 13333 gives about 1.3e16.
      const double d = soilIsZero(1.0 - alpha) ? kSoilZero : 1.0 - alpha;
      return k / d;
    }
    raise(Format("Invalid undrained behaviour ordinal encountered: %d", {ordinal(behaviour)}));
  };
}

// ---------------------------------------------------------------------------
// Compression and creep indices

TGetIPDoubleValue SF::LambdaStarGetter() {
  return modifiedIndexGetter("LambdaStarDirect", "SSSOCc", 1.0, "\u03bb^*# (lambda*)");
}

TGetIPDoubleValue SF::KappaStarGetter() {
  // The factor 2 is paired with the 0.5 in SSSO_CsGetter; changing one alone would alter the value
  // each time the input method is switched.
  return modifiedIndexGetter("KappaStarDirect", "SSSOCs", 2.0, "\u03ba^*# (kappa*)");
}

TGetIPDoubleValue SF::AlphaStarGetter() { return modifiedIndexGetter("AlphaStarDirect", "CAlpha", 1.0, "\u03b1^*#"); }

// Same formula and same source index as AlphaStarGetter; the two differ in the stored value used
// for typed input and in the name shown in an error.
TGetIPDoubleValue SF::MuStarGetter() { return modifiedIndexGetter("MuStarDirect", "CAlpha", 1.0, "\u03bc^*#"); }

TGetIPDoubleValue SF::SSSO_CcGetter() {
  return indexGetter("lambdaModified", "SSSOCcDirect", "IntrinsicCC", 1.0, "Unexpected Cs/Cc origin: %d");
}

TGetIPDoubleValue SF::SSSO_CsGetter() {
  return indexGetter("kappaModified", "SSSOCsDirect", "IntrinsicCS", 0.5, "Unexpected Cs/Cc origin: %d");
}

TGetIPDoubleValue SF::CAlphaGetter(const std::string& APlasticAnisotropyPropName) {
  return indexGetter(APlasticAnisotropyPropName, "CAlphaDirect", "IntrinsicCAlpha", 1.0,
                     "Unexpected Cs/Cc/C\u03b1 origin: %d");
}

void SF::SSIndexSaveToStandard(TQvxObject* AObject, const std::string& AAdditionalPropName,
                               const std::string& AAdditionalDirectPropName) {
  SDT::SetInternalPropertyValueFrom(AObject, "LambdaStarDirect",
                                    SDT::GetUserPropertyValueFrom(AObject, MXName<"lambdaModified">()));
  SDT::SetInternalPropertyValueFrom(AObject, "KappaStarDirect",
                                    SDT::GetUserPropertyValueFrom(AObject, MXName<"kappaModified">()));
  // The extra pair is optional: unless both names are given, only λ* and κ* are saved.
  if (!AAdditionalPropName.empty() && !AAdditionalDirectPropName.empty())
    SDT::SetInternalPropertyValueFrom(AObject, AAdditionalDirectPropName,
                                      SDT::GetUserPropertyValueFrom(AObject, AAdditionalPropName));
}

void SF::SSIndexSaveToAlternatives(TQvxObject* AObject, bool ACopyCAlpha) {
  SDT::SetInternalPropertyValueFrom(AObject, "SSSOCsDirect",
                                    SDT::GetUserPropertyValueFrom(AObject, MXName<"SSSOCs">()));
  SDT::SetInternalPropertyValueFrom(AObject, "SSSOCcDirect",
                                    SDT::GetUserPropertyValueFrom(AObject, MXName<"SSSOCc">()));
  // For a model without a creep index the caller passes false, and CAlpha is neither read nor
  // written.
  if (ACopyCAlpha)
    SDT::SetInternalPropertyValueFrom(AObject, "CAlphaDirect",
                                      SDT::GetUserPropertyValueFrom(AObject, MXName<"CAlpha">()));
}

TSetIPDoubleValue SF::SSIndexToStandardSetter(const std::string& AAdditionalPropName,
                                              const std::string& AAdditionalDirectPropName) {
  return [AAdditionalPropName, AAdditionalDirectPropName](TIPDouble* AProperty, double) {
    // The number assigned is unused; the names were copied into the closure because it outlives
    // the factory's arguments.
    SSIndexSaveToStandard(AProperty, AAdditionalPropName, AAdditionalDirectPropName);
  };
}

TSetIPDoubleValue SF::SSIndexToAlternativesSetter(bool ACopyCAlpha) {
  return [ACopyCAlpha](TIPDouble* AProperty, double) { SSIndexSaveToAlternatives(AProperty, ACopyCAlpha); };
}

TGetIPBooleanValue SF::SSSO_UseAlternativesGetter() {
  return [](TIPBoolean* AProperty) {
    return SDT::GetInternalEnumValueFrom<TMXSoil_IntrinsicsRelatedMethod>(AProperty, MXName<"IndexMethod">()) ==
           mxsirmAlternatives;
  };
}

TSetIPBooleanValue SF::SSSO_UseAlternativesSetter(bool ACopyCAlpha, const std::string& AStandardAdditionalPropName,
                                                  const std::string& AStandardAdditionalDirectPropName) {
  return [=](TIPBoolean* AProperty, bool AValue) {
    if (AValue) {
      // Saved while the old IndexMethod still decides what is shown. After the switch the getters
      // may read the Direct values themselves, and the save would merely copy old numbers onto
      // themselves.
      SSIndexSaveToAlternatives(AProperty, ACopyCAlpha);
      SDT::SetInternalEnumValueFrom(AProperty, "IndexMethod", mxsirmAlternatives);
    } else {
      SSIndexSaveToStandard(AProperty, AStandardAdditionalPropName, AStandardAdditionalDirectPropName);
      SDT::SetInternalEnumValueFrom(AProperty, "IndexMethod", mxsirmStandard);
    }
  };
}

// ---------------------------------------------------------------------------
// Model options

namespace soil_derived_functions {
using SCF = TCMXParametersConstructorFunctions;
}

TGetIPDoubleValue SF::GetE1E28RatioGetter() {
  // Properties are found by their text, so the spelling E1E28RationDirect has to match the name
  // under which the property is declared.
  return SCF::GetBooleanDependentGetter("TimeDependentMechanicalProperties", "E1E28RationDirect", 1.0, true);
}
TGetIPDoubleValue SF::GetFc1Fc28RatioGetter() {
  return SCF::GetBooleanDependentGetter("TimeDependentMechanicalProperties", "Fc1Fc28RatioDirect", 1.0, true);
}
TGetIPDoubleValue SF::GetEpsInfShrGetter() {
  return SCF::GetBooleanDependentGetter("IncludeShrinkage", "EpsInfiniteShrDirect", 0.0, true);
}
TGetIPDoubleValue SF::GetT50ShrPGetter() {
  return SCF::GetBooleanDependentGetter("IncludeShrinkage", "T50ShrPDirect", 0.0, true);
}
TGetIPDoubleValue SF::GetPhiCrGetter() {
  return SCF::GetBooleanDependentGetter("IncludeCreep", "PhiCrDirect", 0.0, true);
}
TGetIPDoubleValue SF::GetT50CrGetter() {
  return SCF::GetBooleanDependentGetter("IncludeCreep", "T50CrDirect", 0.0, true);
}
TGetIPDoubleValue SF::FDensGetter() {
  return SCF::GetBooleanDependentGetter("SetToDefaultValues", "FDensDirect", 1.0, false);
}
TGetIPDoubleValue SF::FEPostGetter() {
  return SCF::GetBooleanDependentGetter("SetToDefaultValues", "FEPostDirect", 1.0, false);
}
TGetIPDoubleValue SF::PRefGetter() {
  return SCF::GetBooleanDependentGetter("SetToDefaultValues", "UBCPRefDirect", 100000.0, false);
}
TGetIPDoubleValue SF::RFGetter() {
  return SCF::GetBooleanDependentGetter("SetToDefaultValues", "UBCRFDirect", 0.9, false);
}

TSetIPDoubleValue SF::FDensSetter() {
  // Switch, stored name and flag repeat those of FDensGetter. The four setters here mirror their
  // getters in this way, and a change to one side only would make reading and writing disagree.
  return SCF::GetBooleanDependentSetter("FDens", "SetToDefaultValues", "FDensDirect", false);
}
TSetIPDoubleValue SF::FEPostSetter() {
  return SCF::GetBooleanDependentSetter("FEPost", "SetToDefaultValues", "FEPostDirect", false);
}
TSetIPDoubleValue SF::PRefSetter() {
  return SCF::GetBooleanDependentSetter("UBCPRef", "SetToDefaultValues", "UBCPRefDirect", false);
}
TSetIPDoubleValue SF::RFSetter() {
  return SCF::GetBooleanDependentSetter("UBCRF", "SetToDefaultValues", "UBCRFDirect", false);
}

TSetIPDoubleValue SF::GetEpsCpPSetter() {
  return [](TIPDouble* AProperty, double AValue) {
    // One typed value sets all four stored strains, so separate values entered earlier for 1, 8
    // and 24 hours are overwritten.
    for (const char* name : {"EpsCpPDirect", "EpsCp1hPDirect", "EpsCp8hPDirect", "EpsCp24hPDirect"})
      SDT::SetInternalPropertyValueFrom(AProperty, name, AValue);
  };
}

TGetIPDoubleValue SF::GetSSAGetter() {
  return [](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    const double clay = SDT::GetUserPropertyValueFrom(inputs, MXName<"ClayFraction">());
    const double silt = SDT::GetUserPropertyValueFrom(inputs, MXName<"SiltFraction">());
    const double sand = SDT::GetUserPropertyValueFrom(inputs, MXName<"SandFraction">());
    // The geometric mean of the representative diameters 0.001, 0.026 and 1.025 mm.
    const double dg = std::exp(0.01 * (clay * std::log(0.001) + silt * std::log(0.026) + sand * std::log(1.025)));
    // dg comes from an exponential and is positive, so the invalid operation of power cannot
    // occur.
    return 3.89 * power(dg, -0.905);
  };
}

// ---------------------------------------------------------------------------
// Library and model of a user-defined soil model

namespace soil_derived_functions {

// The stored text of that name of the material; EMaterialXTools when the
// material has no such text.
TIPText* storedText(TQvxObject* AObject, const std::string& AName) {
  auto* text = CachedDynamicCast<TIPText>(SDT::GetInternalPropertyFrom(AObject, AName));
  // The cast also yields null for a property of another type, which is reported in the same words
  // as a missing one.
  if (!text) throw EMaterialXTools(Format("Property \"%s\" cannot be found.", {AName}));
  return text;
}

// Entry AIndex of the enumeration's value list.
std::string enumerationEntry(TIPEnumeration* AProperty, std::int32_t AIndex) {
  const auto* declaration =
      CachedDynamicCast<const TIPEnumeration_DerivedExternalDeclaration>(AProperty->Declaration());
  if (!declaration) throw EInvalidCast("Invalid class typecast");
  const std::vector<std::string>& entries = declaration->EnumerationStrings();
  // Checked while still signed: -1 cast to an unsigned type would become a huge position outside
  // the list.
  if (AIndex < 0 || AIndex >= static_cast<std::int32_t>(entries.size())) lists_detail::RaiseListIndexError(AIndex);
  return entries[static_cast<std::size_t>(AIndex)];
}

// AStep inside one undo snapshot of the material of AObject.
void insideUndoSnapshot(TQvxObject* AObject, const std::function<void(TQvxMaterialX* AMaterialX)>& AStep) {
  TQvxMaterialX* material = SDT::GetRootMaterialXFrom(AObject);
  if (!material) throw EMaterialXTools("The object belongs to no material.");
  material->BeginUndoSnapshot("");
  // The snapshot is closed even when the step raises; otherwise it would stay open and take in
  // later, unrelated changes.
  TryFinally([&] { AStep(material); }, [&] { material->EndUndoSnapshot(); });
}

}  // namespace soil_derived_functions

TGetIPEnumerationIntValue SF::UserDLLNameGetter() {
  // The material stores the library's name, not its position, so the index is looked up from the
  // text at each read.
  return [](TIPEnumeration* AProperty) { return SCF::GetEnumerationIndexFromStringIP(AProperty, "DllFileDirect", 0); };
}

TGetIPEnumerationIntValue SF::UserModelGetter() {
  return
      [](TIPEnumeration* AProperty) { return SCF::GetEnumerationIndexFromStringIP(AProperty, "ModelInDLLDirect", 0); };
}

TSetIPEnumerationIntValue SF::UserDLLNameSetter() {
  return [](TIPEnumeration* AProperty, std::int32_t AIndex) {
    insideUndoSnapshot(AProperty, [&](TQvxMaterialX* AMaterialX) {
      // Taken before any write, so an index outside the list raises while the stored library and
      // model are still intact.
      const std::string library = enumerationEntry(AProperty, AIndex);
      storedText(AMaterialX, "DllFileDirect")->SetValue(library);
      // The stored model belongs to the library being left, so it is cleared and its parameters
      // are dropped. New ones are created only when UserModelSetter picks a model.
      storedText(AMaterialX, "ModelInDLLDirect")->SetValue("");
      TMXSoilUDSMFunctions::ResetUserParameters(AMaterialX);
    });
  };
}

TSetIPEnumerationIntValue SF::UserModelSetter() {
  return [](TIPEnumeration* AProperty, std::int32_t AIndex) {
    insideUndoSnapshot(AProperty, [&](TQvxMaterialX* AMaterialX) {
      const std::string model = enumerationEntry(AProperty, AIndex);
      TIPText* stored = storedText(AMaterialX, "ModelInDLLDirect");
      // Kept for the way back below; it has to be read before the new name replaces it.
      const std::string previous = stored->GetValue();
      stored->SetValue(model);
      // Clears the parameters of the former model before those of the new one are created from the
      // library.
      TMXSoilUDSMFunctions::ResetUserParameters(AMaterialX);
      const std::string library = storedText(AMaterialX, "DllFileDirect")->GetValue();
      try {
        TMXSoilUDSMFunctions::CreateUserParameters(AMaterialX, library, model, nullptr);
      } catch (...) {
        // A model the material cannot hold (more parameters than it supports)
        // is not kept: the material keeps the model it had, with fresh
        // parameters, so that every later rebuild and change still works.
        TMXSoilUDSMFunctions::ResetUserParameters(AMaterialX);
        stored->SetValue(previous);
        // An empty name means that no model was chosen before, so there are no parameters to bring
        // back.
        if (!previous.empty()) TMXSoilUDSMFunctions::CreateUserParameters(AMaterialX, library, previous, nullptr);
        // The caller still receives the original error, after the material is back on its former
        // model.
        throw;
      }
    });
  };
}

// ---------------------------------------------------------------------------
// K0 and strength

double SF::K0FromSinPhi(double ASinPhi, double AOCR) {
  // A zero friction angle gives 0.5, not the 1.0 that the formulas below would return.
  if (soilIsZero(ASinPhi)) return 0.5;
  // The enhanced form raises K0 with overconsolidation: sin φ 0.5 and OCR 4 give 0.5 * 2 = 1.0,
  // while OCR 1 gives the plain 0.5.
  if (enhancedPOP()) return (1.0 - ASinPhi) * power(AOCR, ASinPhi);
  return 1.0 - ASinPhi;
}

double SF::K0ncFromCsl(double AM) {
  if (soilIsZero(AM + 6.0)) raiseDivisionByZero("K_0#^nc#");
  // The slope M = 1.2 gives 1 - 3.6 / 7.2 = 0.5; M = 3 gives 0 and a steeper line a negative
  // value.
  return 1.0 - 3.0 * AM / (AM + 6.0);
}

TGetIPDoubleValue SF::K0XGetter(const std::string& AK0NCIntrPropName, const std::string& ANuUrIntrPropName) {
  return [k0ncName = TMXName(AK0NCIntrPropName), nuUrName = TMXName(ANuUrIntrPropName)](TIPDouble* AProperty) {
    TQvxObject* inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    double k0nc = 0, nuUr = 0;
    shownValues(inputs, {{&k0ncName, &k0nc}, {&nuUrName, &nuUr}});
    const double ocr = SDT::GetUserPropertyValueFrom(inputs, MXName<"OCR">());
    // The unloading part lowers K0 by ν / (1 - ν) per unit of OCR above 1: K0nc 0.5, OCR 2 and ν
    // 0.2 give 1 - 0.25 = 0.75. At OCR 1 the result is K0nc.
    return k0nc * ocr - (ocr - 1.0) * nuUr / (1.0 - nuUr);
  };
}

TSetIPDoubleValue SF::K0XSetter() {
  return [](TIPDouble* AProperty, double AValue) {
    SDT::SetInternalPropertyValueFrom(AProperty, "K0PrimaryDirect", AValue);
    // The secondary value is stored as it is shown now, before the switch to manual below;
    // switching first could make K0Secondary jump to an old typed number.
    SDT::SetInternalPropertyValueFrom(AProperty, "K0SecondaryDirect",
                                      SDT::GetUserPropertyValueFrom(AProperty, MXName<"K0Secondary">()));
    SDT::SetInternalEnumValueFrom(AProperty, "K0Determination", mxsamManual);
  };
}

TGetIPDoubleValue SF::K0XMCGetter() {
  return [](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    // With a pre-overburden pressure no K0 is derived from the friction angle; the stored primary
    // value is shown.
    if (!soilIsZero(SDT::GetUserPropertyValueFrom(inputs, MXName<"POP">())))
      return SDT::GetInternalPropertyValueFrom(inputs, MXName<"K0PrimaryDirect">());
    switch (SDT::GetInternalEnumValueFrom<TMXSoil_DrainageType>(inputs, MXName<"DrainageType">())) {
      case mxsdtDrained:
      case mxsdtUndrainedA:
      case mxsdtNonPorous: return k0FromSin(inputs, SDT::GetUserPropertyValueFrom(inputs, MXName<"sinPhi">()));
      // Undrained B and C end here: their K0 is the constant 0.5 and does not look at the friction
      // angle.
      default: return 0.5;
    }
  };
}

TGetIPDoubleValue SF::K0XConcreteGetter() {
  return [](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    // phiMax is stored in degrees, so it is converted before the sine is taken.
    return k0FromSin(inputs, std::sin(SDT::GetInternalPropertyValueFrom(inputs, MXName<"phiMax">()) * DegToRad));
  };
}

TGetIPDoubleValue SF::K0XUBC3DQLMGetter() {
  return [](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    return k0FromSin(inputs, std::sin(SDT::GetInternalPropertyValueFrom(inputs, MXName<"phiP">()) * DegToRad));
  };
}

TGetIPDoubleValue SF::K0X_LE_UD_HB_JR_Getter() {
  return [](TIPDouble* AProperty) {
    // Both forms agree at OCR 1, where the root gives 0.5 * 1; OCR 4 gives 1.0.
    if (enhancedPOP()) return 0.5 * std::sqrt(SDT::GetUserPropertyValueFrom(AProperty, MXName<"OCR">()));
    return 0.5;
  };
}

TGetIPDoubleValue SF::K0XConstantValueGetter(double AValue) {
  return [AValue](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    // The constant applies only while K0 is determined automatically; any other setting shows the
    // value that K0XSetter stored.
    if (SDT::GetInternalEnumValueFrom<TMXSoil_AutoOrManualMethod>(inputs, MXName<"K0Determination">()) !=
        mxsamAutomatic)
      return SDT::GetInternalPropertyValueFrom(inputs, MXName<"K0PrimaryDirect">());
    return AValue;
  };
}

TGetIPDoubleValue SF::K0ncIntrinsicGetter() {
  return [](TIPDouble* AProperty) {
    // Reads the stored peak angle, in degrees; 30 gives 0.5.
    return 1.0 - std::sin(SDT::GetInternalPropertyValueFrom(AProperty, MXName<"PeakPhi">()) * DegToRad);
  };
}

TGetIPDoubleValue SF::SOK0nc_Getter() {
  return [](TIPDouble* AProperty) {
    TQvxObject* const inputs = SDT::GetRootMaterialXOrSelf(AProperty);
    // A typed K0nc is returned as stored; the lower limit further below applies only to the
    // derived one.
    if (!SDT::GetInternalBooleanValueFrom(inputs, MXName<"SOUseDefault">()))
      return SDT::GetInternalPropertyValueFrom(inputs, MXName<"SOK0ncDirect">());
    const double k0nc = K0ncFromCsl(SDT::GetUserPropertyValueFrom(inputs, MXName<"SOMCsl">()));
    // K0ncFromCsl reaches 0 at M = 3 and turns negative beyond, so the default is held at 0.001 or
    // more.
    return k0nc < 0.001 ? 0.001 : k0nc;
  };
}

TGetIPDoubleValue SF::SO_K0ncFromCslGetter() {
  // The same relation without the lower limit of SOK0nc_Getter, so a slope above 3 shows a
  // negative number here.
  return [](TIPDouble* AProperty) { return K0ncFromCsl(SDT::GetUserPropertyValueFrom(AProperty, MXName<"SOMCsl">())); };
}

TGetIPDoubleValue SF::M_FromPeakPhi_Getter() {
  return [](TIPDouble* AProperty) {
    // Uses the shown peak angle, whereas K0ncIntrinsicGetter above uses the stored one.
    return MFromSinPhi(std::sin(SDT::GetUserPropertyValueFrom(AProperty, MXName<"PeakPhi">()) * DegToRad));
  };
}

TGetIPDoubleValue SF::SinOfIntrinsicPropertyGetter(const std::string& AIntrinsicProperty) {
  return [name = TMXName(AIntrinsicProperty)](TIPDouble* AProperty) {
    // The named property must hold an angle in degrees. It is read as shown, so a derived angle
    // works as well.
    return std::sin(SDT::GetUserPropertyValueFrom(AProperty, name) * Pi / 180.0);
  };
}

TGetIPDoubleValue SF::InterfacedUserValueGetter(const std::string& AInterfacedIntrPropName) {
  return [name = TMXName(AInterfacedIntrPropName)](TIPDouble* AProperty) {
    // Passes on the shown value of another property of the material, so this one follows it
    // without storing a copy.
    return SDT::GetUserPropertyValueFrom(AProperty, name);
  };
}

}  // namespace qvx
