/*
 * Builds the getter and setter closures that derived material properties run when they are read or
 * edited. Each factory captures names or constants by value, and the closure finds its data
 * through the property it is called on, so one closure holds no material state of its own. The
 * setters mostly copy shown ("user") values into stored ("internal") ones before or after the
 * edited value, so that related values stay consistent. The Rayleigh part converts both ways
 * between two damping ratios at two frequencies and the coefficients alpha and beta. Ratios are
 * percentages in the properties and fractions in the coefficient formulas.
 */
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "core/CachedCast.h"

#include <cmath>

#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPTexts.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

using F = TCMXParametersConstructorFunctions;

// Absolute tolerance, not scaled to the operands: it serves both as the test for zero and as the
// "value unchanged" test of the plain setters.
constexpr double kZero = 1e-12;

bool isZero(double AValue) { return std::fabs(AValue) <= kZero; }
// The bound is inclusive, and a NaN on either side compares as different, so a setter guarded by
// this does not skip a NaN.
bool sameWithin(double ALeft, double ARight, double ATolerance) { return std::fabs(ALeft - ARight) <= ATolerance; }

// Throws rather than returning null, so callers use the result unchecked.
TQvxMaterialX* materialOf(TQvxObject* AObject) {
  TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(AObject);
  if (!material) throw EMaterialXTools("The property belongs to no material.");
  return material;
}

// Resolves the material's own text object, which CommentsGetter and CommentsSetter both go
// through. A missing object and one of another type raise different exceptions.
TIPText* commentsOf(TQvxObject* AObject) {
  TQvxObject* comments = materialOf(AObject)->GetSubObjectByIdentifier("Comments");
  if (!comments) throw EMaterialXTools(Format("Property \"%s\" cannot be found.", {std::string("Comments")}));
  auto* text = CachedDynamicCast<TIPText>(comments);
  if (!text) throw EInvalidCast("Invalid class typecast");
  return text;
}

TIPIdentification* identificationOf(TQvxObject* AObject) {
  auto* identification =
      CachedDynamicCast<TIPIdentification>(materialOf(AObject)->GetIntrinsicPropertyByName("Identification"));
  if (!identification) throw EInvalidCast("Invalid class typecast");
  return identification;
}

// The damping state read in one call: frequencies, ratios (as fractions) and circular frequencies.
struct TDampingTargets {
  double F1 = 0, F2 = 0, Xi1 = 0, Xi2 = 0, Omega1 = 0, Omega2 = 0;
};

// The circular frequencies are read as properties of their own, not computed here from F1 and F2.
TDampingTargets targetsOf(TQvxObject* AObject) {
  TDampingTargets t;
  TMaterialXTools::GetUserPropertyValuesFrom(AObject, {{"TargetFrequency1", &t.F1},
                                                       {"TargetFrequency2", &t.F2},
                                                       {"TargetDamping1", &t.Xi1},
                                                       {"TargetDamping2", &t.Xi2},
                                                       {"TargetOmega1", &t.Omega1},
                                                       {"TargetOmega2", &t.Omega2}});
  // From percent to fraction, so a shown 5 becomes 0.05. TargetDamping multiplies by 100 on the
  // way back, and the two factors must stay inverse.
  t.Xi1 *= 0.01;
  t.Xi2 *= 0.01;
  return t;
}

using TDampingBody = std::function<double(double, double, double, double, double, double)>;

// The one routine both coefficient getters share: the targets, then the body.
double fromTargets(TQvxObject* AObject, const TDampingBody& ABody) {
  const TDampingTargets t = targetsOf(AObject);
  // All six arguments are doubles, so a swapped pair would still compile: the order is ratios,
  // frequencies, circular frequencies, which differs from the member order of TDampingTargets.
  return ABody(t.Xi1, t.Xi2, t.F1, t.F2, t.Omega1, t.Omega2);
}

// The target damping ratios the coefficients give at the two frequencies, into their direct stores.
void storeTargetsOf(TQvxObject* AObject, double AAlpha, double ABeta) {
  double f1 = 0, f2 = 0;
  // Both frequencies are read before either ratio is written, so both ratios rest on the same
  // state. TargetDamping returns percent, which is the unit the stores hold.
  TMaterialXTools::GetUserPropertyValuesFrom(AObject, {{"TargetFrequency1", &f1}, {"TargetFrequency2", &f2}});
  TMaterialXTools::SetInternalPropertyValueFrom(AObject, "TargetDamping1Direct", F::TargetDamping(AAlpha, ABeta, f1));
  TMaterialXTools::SetInternalPropertyValueFrom(AObject, "TargetDamping2Direct", F::TargetDamping(AAlpha, ABeta, f2));
}

}  // namespace

// ---------------------------------------------------------------------------
// Pass-through

TGetIPDoubleValue F::GetUserParameterGetter(const std::string& AUserIPName) {
  // The name is converted to a TMXName once, when the closure is built, and not again on each
  // read.
  return [name = TMXName(AUserIPName)](TIPDouble* AProperty) {
    return TMaterialXTools::GetUserPropertyValueFrom(AProperty, name);
  };
}

TSetIPDoubleValue F::GetUserParameterSetter(const std::string& AUserIPName) {
  return [AUserIPName](TIPDouble* AProperty, double AValue) {
    // An edit within 1e-12 of the current value writes nothing. Typing 1e-13 over 0, for instance,
    // leaves the property untouched.
    if (sameWithin(TMaterialXTools::GetUserPropertyValueFrom(AProperty, AUserIPName), AValue, kZero)) return;
    TMaterialXTools::SetUserPropertyValueFrom(AProperty, AUserIPName, AValue);
  };
}

TGetIPDoubleValue F::GetInternalParameterGetter(const std::string& AInternalIPName) {
  return [name = TMXName(AInternalIPName)](TIPDouble* AProperty) {
    return TMaterialXTools::GetInternalPropertyValueFrom(AProperty, name);
  };
}

TSetIPDoubleValue F::GetInternalParameterSetter(const std::string& AInternalIPName) {
  return [AInternalIPName](TIPDouble* AProperty, double AValue) {
    // The comparison is with the stored value, not the shown one, so a shown value that differs
    // from the store does not affect whether the write happens.
    if (sameWithin(TMaterialXTools::GetInternalPropertyValueFrom(AProperty, AInternalIPName), AValue, kZero)) return;
    TMaterialXTools::SetInternalPropertyValueFrom(AProperty, AInternalIPName, AValue);
  };
}

TGetIPBooleanValue F::GetBooleanUserParameterGetter(const std::string& AUserIPName) {
  return
      [AUserIPName](TIPBoolean* AProperty) { return TMaterialXTools::GetUserBooleanValueFrom(AProperty, AUserIPName); };
}

TSetIPBooleanValue F::GetBooleanUserParameterSetter(const std::string& AUserIPName) {
  return [AUserIPName](TIPBoolean* AProperty, bool AValue) {
    if (TMaterialXTools::GetUserBooleanValueFrom(AProperty, AUserIPName) != AValue)
      TMaterialXTools::SetUserBooleanValueFrom(AProperty, AUserIPName, AValue);
  };
}

TGetIPBooleanValue F::GetBooleanInternalParameterGetter(const std::string& AInternalIPName) {
  return [AInternalIPName](TIPBoolean* AProperty) {
    return TMaterialXTools::GetInternalBooleanValueFrom(AProperty, AInternalIPName);
  };
}

TSetIPBooleanValue F::GetBooleanInternalParameterSetter(const std::string& AInternalIPName) {
  return [AInternalIPName](TIPBoolean* AProperty, bool AValue) {
    if (TMaterialXTools::GetInternalBooleanValueFrom(AProperty, AInternalIPName) != AValue)
      TMaterialXTools::SetInternalBooleanValueFrom(AProperty, AInternalIPName, AValue);
  };
}

TGetIPDoubleValue F::ConstValueGetter(double AConstValue) {
  return [AConstValue](TIPDouble*) { return AConstValue; };
}

// ---------------------------------------------------------------------------
// Boolean-dependent values

TGetIPDoubleValue F::GetBooleanDependentGetter(const std::string& AInternalBooleanPropertyName,
                                               const std::string& AInternalPropertyNameIfTrue,
                                               const std::string& AInternalPropertyNameIfFalse) {
  // The names are copied into the closure because it outlives the reference parameters. The
  // boolean is looked up on every read, so flipping it switches the source without rebuilding
  // anything.
  return [=](TIPDouble* AProperty) {
    const bool state = TMaterialXTools::GetInternalBooleanValueFrom(AProperty, AInternalBooleanPropertyName);
    return TMaterialXTools::GetInternalPropertyValueFrom(
        AProperty, state ? AInternalPropertyNameIfTrue : AInternalPropertyNameIfFalse);
  };
}

TGetIPDoubleValue F::GetBooleanDependentGetter(const std::string& AInternalBooleanPropertyName,
                                               const std::string& AInternalPropertyNameIfBoolConditionMet,
                                               double ADefaultValueIfBoolConditionNotMet, bool ARequiredBooleanState) {
  return [=](TIPDouble* AProperty) {
    // ARequiredBooleanState lets either state select the property. With false required and a
    // stored true, the fixed default is returned and the property is not read.
    if (TMaterialXTools::GetInternalBooleanValueFrom(AProperty, AInternalBooleanPropertyName) == ARequiredBooleanState)
      return TMaterialXTools::GetInternalPropertyValueFrom(AProperty, AInternalPropertyNameIfBoolConditionMet);
    return ADefaultValueIfBoolConditionNotMet;
  };
}

TSetIPDoubleValue F::GetBooleanDependentSetter(const std::string& AUserPropertyName,
                                               const std::string& AInternalBooleanPropertyName,
                                               const std::string& AInternalPropertyName, bool ARequiredBooleanState) {
  return [=](TIPDouble* AProperty, double AValue) {
    // This tolerance is far coarser than kZero and is checked against the shown value. Typing
    // 0.3004 over a shown 0.3 returns here, leaving both the boolean and the stored value as they
    // were.
    if (sameWithin(TMaterialXTools::GetUserPropertyValueFrom(AProperty, AUserPropertyName), AValue, 0.001)) return;
    // A real edit also forces the boolean to the required state, so a property that chooses its
    // source by that boolean then shows the typed value.
    TMaterialXTools::SetInternalBooleanValueFrom(AProperty, AInternalBooleanPropertyName, ARequiredBooleanState);
    TMaterialXTools::SetInternalPropertyValueFrom(AProperty, AInternalPropertyName, AValue);
  };
}

// Turns a stored text into its position in the declaration's string list. The match is exact,
// including case, and the first of any duplicates wins: with "A", "B", "B" the text "B" gives 1.
// An unmatched text gives AInvalidIndex instead of throwing, whereas a property or declaration of
// the wrong type throws.
std::int32_t F::GetEnumerationIndexFromStringIP(TIPEnumeration* AIPEnumeration,
                                                const std::string& AInternalStringIPName, std::int32_t AInvalidIndex) {
  const std::string text = TMaterialXTools::GetInternalTextValueFrom(AIPEnumeration, AInternalStringIPName);
  if (!CachedDynamicCast<TIPEnumeration_DerivedExternal>(AIPEnumeration)) throw EInvalidCast("Invalid class typecast");
  const auto* declaration =
      CachedDynamicCast<const TIPEnumeration_DerivedExternalDeclaration>(AIPEnumeration->Declaration());
  if (!declaration) throw EInvalidCast("Invalid class typecast");
  const std::vector<std::string>& strings = declaration->EnumerationStrings();
  for (std::size_t i = 0; i < strings.size(); ++i)
    if (strings[i] == text) return static_cast<std::int32_t>(i);
  return AInvalidIndex;
}

// ---------------------------------------------------------------------------
// Identity and geometry

TGetIPLargeTextValue F::CommentsGetter() {
  return [](TIPLargeText* AProperty) { return commentsOf(AProperty)->GetValue(); };
}

TSetIPLargeTextValue F::CommentsSetter() {
  return [](TIPLargeText* AProperty, const std::string& AValue) { commentsOf(AProperty)->SetValue(AValue); };
}

TGetIPIdentificationValue F::IdentificationGetter() {
  return [](TIPIdentification* AProperty) { return identificationOf(AProperty)->GetValue(); };
}

TSetIPIdentificationValue F::IdentificationSetter() {
  return [](TIPIdentification* AProperty, const std::string& AValue) {
    // Resolved before the snapshot opens, so a property without a material throws with no snapshot
    // left to close.
    TQvxMaterialX* material = materialOf(AProperty);
    material->BeginUndoSnapshot("");
    try {
      identificationOf(AProperty)->SetValue(AValue);
    } catch (...) {
      // Every Begin needs its End even when the lookup or the assignment throws. The exception is
      // then passed on, so the caller still learns that the edit failed.
      material->EndUndoSnapshot();
      throw;
    }
    material->EndUndoSnapshot();
  };
}

TGetIPIntegerValue F::IdentificationNumberGetter() {
  return [](TIPInteger* AProperty) {
    std::int64_t number = 0;
    // A failed query throws, so the initial 0 is never mistaken for a real identification number.
    if (!TMaterialXTools::TryGetQueryValueFrom(AProperty, "IdentificationNumber", number))
      throw ECommonMaterialXDerivedParametersConstructor("Unable to query MaterialX identification number");
    return static_cast<std::int32_t>(number);
  };
}

TGetIPEnumerationIntValue F::ClientGeometryGetter() {
  return [](TIPEnumeration*) {
    // The geometry comes from the global client, not from the property, so the same material can
    // give a different answer under another client.
    const TMaterialXClientGeometryType geometry = MaterialXClient().GeometryType();
    switch (geometry) {
      case mxcgt2D: return static_cast<std::int32_t>(mxccg2D);
      case mxcgt3D: return static_cast<std::int32_t>(mxccg3D);
      default:
        throw ECommonMaterialXDerivedParametersConstructor(
            Format("Unknown client geometry type %s", {std::string(EnumName(geometry))}));
    }
  };
}

// ---------------------------------------------------------------------------
// Rayleigh damping

double F::RayleighAlpha(double AXi1, double AXi2, double AF1, double AF2, double AOmega1, double AOmega2) {
  // Coinciding targets leave one condition for two unknowns, so the damping is split evenly. Alpha
  // = xi * omega and beta = xi / omega each contribute xi / 2 at that frequency, and RayleighBeta
  // must keep the same test for the halves to add up.
  if (sameWithin(AF1, AF2, kZero) && sameWithin(AXi1, AXi2, kZero)) return AXi1 * AOmega1;
  const double d = AOmega1 * AOmega1 - AOmega2 * AOmega2;
  // Equal circular frequencies with different ratios have no solution, and both coefficients fall
  // back to 0 instead of dividing by zero.
  if (isZero(d)) return 0.0;
  // Solves xi = alpha / (2 * omega) + beta * omega / 2 at both targets. With omegas 1 and 3 and
  // both ratios 0.05, this gives 6 * (0.05 - 0.15) / (1 - 9) = 0.075.
  return 2.0 * AOmega1 * AOmega2 * (AOmega1 * AXi2 - AOmega2 * AXi1) / d;
}

double F::RayleighBeta(double AXi1, double AXi2, double AF1, double AF2, double AOmega1, double AOmega2) {
  // Unlike alpha, this case divides by the circular frequency, so a zero one needs its own guard.
  if (sameWithin(AF1, AF2, kZero) && sameWithin(AXi1, AXi2, kZero)) return isZero(AOmega1) ? 0.0 : AXi1 / AOmega1;
  const double d = AOmega1 * AOmega1 - AOmega2 * AOmega2;
  if (isZero(d)) return 0.0;
  // For the same omegas 1 and 3 and ratios 0.05, this gives 2 * (0.05 - 0.15) / -8 = 0.025. Check
  // at omega 1: 0.075 / 2 + 0.025 / 2 = 0.05.
  return 2.0 * (AOmega1 * AXi1 - AOmega2 * AXi2) / d;
}

// The inverse of the two formulas above, written in frequency instead of omega and returned in
// percent. Alpha 0.5 and beta 0.001 at frequency 1 give 0.0398 + 0.0031, about 4.29. A zero
// frequency gives 0, since the alpha term would divide by it.
double F::TargetDamping(double AAlpha, double ABeta, double AFrequency) {
  if (isZero(AFrequency)) return 0.0;
  return (AAlpha / (FourPi * AFrequency) + ABeta * Pi * AFrequency) * 100.0;
}

TGetIPEnumerationIntValue F::RayleighDampingInputMethodGetter() {
  return [](TIPEnumeration* AProperty) {
    return static_cast<std::int32_t>(TMaterialXTools::GetInternalEnumValueFrom<TMXCommon_RayleighDampingInputMethod>(
        AProperty, "RayleighDampingInputMethod"));
  };
}

TSetIPEnumerationIntValue F::RayleighDampingInputMethodSetter() {
  return [](TIPEnumeration* AProperty, std::int32_t AValue) {
    // The shown coefficients and ratios become the stored ones, each read just
    // before its write, so that the switch changes no shown value.
    for (const auto& [shown, store] : {std::pair<const char*, const char*>{"RayleighAlpha", "RayleighAlphaDirect"},
                                       {"RayleighBeta", "RayleighBetaDirect"},
                                       {"TargetDamping1", "TargetDamping1Direct"},
                                       {"TargetDamping2", "TargetDamping2Direct"}})
      TMaterialXTools::SetInternalPropertyValueFrom(AProperty, store,
                                                    TMaterialXTools::GetUserPropertyValueFrom(AProperty, shown));
    // The method is switched last, so the loop above still reads every shown value under the old
    // method.
    TMaterialXTools::SetInternalEnumValueFrom<TMXCommon_RayleighDampingInputMethod>(
        AProperty, "RayleighDampingInputMethod",
        TIPEnumerationTypedUtils<TMXCommon_RayleighDampingInputMethod>::GetEnumerationValue(AValue));
  };
}

TGetIPDoubleValue F::RayleighAlphaGetter() {
  return [](TIPDouble* AProperty) {
    return fromTargets(AProperty, [](double AXi1, double AXi2, double AF1, double AF2, double AOmega1, double AOmega2) {
      return RayleighAlpha(AXi1, AXi2, AF1, AF2, AOmega1, AOmega2);
    });
  };
}

TGetIPDoubleValue F::RayleighBetaGetter() {
  return [](TIPDouble* AProperty) {
    return fromTargets(AProperty, [](double AXi1, double AXi2, double AF1, double AF2, double AOmega1, double AOmega2) {
      return RayleighBeta(AXi1, AXi2, AF1, AF2, AOmega1, AOmega2);
    });
  };
}

// Editing alpha also stores the beta shown at that moment, then rewrites both ratios to match the
// pair. Beta is read before storeTargetsOf runs, because RayleighBetaGetter computes it from the
// ratios and would otherwise see changed ones.
TSetIPDoubleValue F::RayleighAlphaSetter() {
  return [](TIPDouble* AProperty, double AAlpha) {
    TMaterialXTools::SetInternalPropertyValueFrom(AProperty, "RayleighAlphaDirect", AAlpha);
    const double beta = TMaterialXTools::GetUserPropertyValueFrom(AProperty, "RayleighBeta");
    TMaterialXTools::SetInternalPropertyValueFrom(AProperty, "RayleighBetaDirect", beta);
    storeTargetsOf(AProperty, AAlpha, beta);
  };
}

// Mirrors RayleighAlphaSetter, with alpha as the coefficient that is kept.
TSetIPDoubleValue F::RayleighBetaSetter() {
  return [](TIPDouble* AProperty, double ABeta) {
    TMaterialXTools::SetInternalPropertyValueFrom(AProperty, "RayleighBetaDirect", ABeta);
    const double alpha = TMaterialXTools::GetUserPropertyValueFrom(AProperty, "RayleighAlpha");
    TMaterialXTools::SetInternalPropertyValueFrom(AProperty, "RayleighAlphaDirect", alpha);
    storeTargetsOf(AProperty, alpha, ABeta);
  };
}

// Reads alpha and beta, while RayleighAlphaGetter and RayleighBetaGetter read the ratios. For one
// material only one direction can be in effect at a time, otherwise the reads would call each
// other without end.
TGetIPDoubleValue F::TargetDampingGetter(const std::string& AFrequencyIntrPropName) {
  return [AFrequencyIntrPropName](TIPDouble* AProperty) {
    double alpha = 0, beta = 0, frequency = 0;
    TMaterialXTools::GetUserPropertyValuesFrom(
        AProperty, {{"RayleighAlpha", &alpha}, {"RayleighBeta", &beta}, {AFrequencyIntrPropName, &frequency}});
    return TargetDamping(alpha, beta, frequency);
  };
}

TSetIPDoubleValue F::TargetDampingSetter(const std::string& AOtherDampingIntrPropName,
                                         const std::string& AOtherDampingDirectIntrPropName) {
  // The typed value is not used here. The closure only copies the other ratio's shown value into
  // its store, so that ratio keeps its value.
  return [AOtherDampingIntrPropName, AOtherDampingDirectIntrPropName](TIPDouble* AProperty, double) {
    TMaterialXTools::SetInternalPropertyValueFrom(
        AProperty, AOtherDampingDirectIntrPropName,
        TMaterialXTools::GetUserPropertyValueFrom(AProperty, AOtherDampingIntrPropName));
  };
}

// Circular frequency is derived on each read: frequency 2 gives about 12.566.
TGetIPDoubleValue F::OmegaGetter(const std::string& AFrequencyIntrPropName) {
  return [AFrequencyIntrPropName](TIPDouble* AProperty) {
    return TMaterialXTools::GetUserPropertyValueFrom(AProperty, AFrequencyIntrPropName) * TwoPi;
  };
}

TSetIPDoubleValue F::OmegaSetter(const std::string& AFrequencyIntrPropName) {
  return [AFrequencyIntrPropName](TIPDouble* AProperty, double AOmega) {
    // Only the frequency is written, as omega / (2 * pi), so an omega of 6.2832 sets it to about
    // 1, and OmegaGetter then recomputes omega from it.
    TMaterialXTools::SetUserPropertyValueFrom(AProperty, AFrequencyIntrPropName, AOmega / TwoPi);
  };
}

}  // namespace qvx
