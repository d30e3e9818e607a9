// The getters and setters of the derived parameters every kind of material
// shares, which parameter groups hand to the parameters constructor: pass-
// through access to another parameter, Boolean-dependent values, the
// material's comments, identification and identification number, the client
// geometry, and Rayleigh damping with its target damping ratios and
// frequencies. The soil and structural closures reuse the generic makers.
//
// Every closure captures its arguments by value and reaches the parameters of
// the material that owns the property it is called for through the material
// tools. The damping closures never divide by a zero frequency or a zero
// denominator: they answer or store 0 instead.
#pragma once

#include <cstdint>
#include <string>

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXTools.h"
#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "runtime/Exceptions.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(ECommonMaterialXDerivedParametersConstructor, Exception);

class TCMXParametersConstructorFunctions {
public:
  static constexpr double TwoPi = 6.283185307179586;
  static constexpr double FourPi = 12.566370614359172;
  static constexpr double Pi = 3.141592653589793;

  // ---- pass-through (setters write nothing when the value is within 1e-12 of the shown one)
  static TGetIPDoubleValue GetUserParameterGetter(const std::string& AUserIPName);
  static TSetIPDoubleValue GetUserParameterSetter(const std::string& AUserIPName);
  static TGetIPDoubleValue GetInternalParameterGetter(const std::string& AInternalIPName);
  static TSetIPDoubleValue GetInternalParameterSetter(const std::string& AInternalIPName);
  // The Boolean setters write only a value that differs.
  static TGetIPBooleanValue GetBooleanUserParameterGetter(const std::string& AUserIPName);
  static TSetIPBooleanValue GetBooleanUserParameterSetter(const std::string& AUserIPName);
  static TGetIPBooleanValue GetBooleanInternalParameterGetter(const std::string& AInternalIPName);
  static TSetIPBooleanValue GetBooleanInternalParameterSetter(const std::string& AInternalIPName);
  static TGetIPDoubleValue ConstValueGetter(double AConstValue);

  // ---- Boolean-dependent values
  // The stored AInternalPropertyNameIfTrue while the stored Boolean is true,
  // else the stored AInternalPropertyNameIfFalse.
  static TGetIPDoubleValue GetBooleanDependentGetter(const std::string& AInternalBooleanPropertyName,
                                                     const std::string& AInternalPropertyNameIfTrue,
                                                     const std::string& AInternalPropertyNameIfFalse);
  // The stored AInternalPropertyNameIfBoolConditionMet while the stored Boolean
  // is ARequiredBooleanState, else ADefaultValueIfBoolConditionNotMet.
  static TGetIPDoubleValue GetBooleanDependentGetter(const std::string& AInternalBooleanPropertyName,
                                                     const std::string& AInternalPropertyNameIfBoolConditionMet,
                                                     double ADefaultValueIfBoolConditionNotMet,
                                                     bool ARequiredBooleanState);
  // A value within 0.001 of the shown derived AUserPropertyName changes
  // nothing; another sets the stored Boolean to ARequiredBooleanState and
  // stores the value in AInternalPropertyName.
  static TSetIPDoubleValue GetBooleanDependentSetter(const std::string& AUserPropertyName,
                                                     const std::string& AInternalBooleanPropertyName,
                                                     const std::string& AInternalPropertyName,
                                                     bool ARequiredBooleanState);
  // The index of the stored text AInternalStringIPName among the value strings
  // of the derived enumeration (exact comparison), or AInvalidIndex.
  // EInvalidCast for another kind of enumeration.
  static std::int32_t GetEnumerationIndexFromStringIP(TIPEnumeration* AIPEnumeration,
                                                      const std::string& AInternalStringIPName,
                                                      std::int32_t AInvalidIndex);

  // ---- identity and geometry
  // The text of the material's sub-object "Comments" (EInvalidCast when it is
  // no text; the tools' "cannot be found" when there is none).
  static TGetIPLargeTextValue CommentsGetter();
  static TSetIPLargeTextValue CommentsSetter();
  // The material's own "Identification" (EInvalidCast when of another kind).
  static TGetIPIdentificationValue IdentificationGetter();
  // Writes it in one undo step of the material.
  static TSetIPIdentificationValue IdentificationSetter();
  // The query function's "IdentificationNumber";
  // ECommonMaterialXDerivedParametersConstructor "Unable to query MaterialX
  // identification number" without material, function or answer.
  static TGetIPIntegerValue IdentificationNumberGetter();
  // The material client's geometry, asked on every read;
  // ECommonMaterialXDerivedParametersConstructor "Unknown client geometry type
  // %s" for a client without geometry.
  static TGetIPEnumerationIntValue ClientGeometryGetter();

  // ---- Rayleigh damping
  // The stored "RayleighDampingInputMethod".
  static TGetIPEnumerationIntValue RayleighDampingInputMethodGetter();
  // Stores the shown α, β, ξ1 and ξ2 in their direct stores, then the method:
  // switching changes no shown value.
  static TSetIPEnumerationIntValue RayleighDampingInputMethodSetter();
  // α and β from the two targets (ξ in percent at f Hz).
  static TGetIPDoubleValue RayleighAlphaGetter();
  static TGetIPDoubleValue RayleighBetaGetter();
  // Store the typed coefficient and the shown other one, and the target damping
  // ratios they give at the two frequencies.
  static TSetIPDoubleValue RayleighAlphaSetter();
  static TSetIPDoubleValue RayleighBetaSetter();
  // ξ = (α / (4π f) + β π f) · 100 at the frequency of the name; 0 for f = 0.
  static TGetIPDoubleValue TargetDampingGetter(const std::string& AFrequencyIntrPropName);
  // Keeps the other target damping ratio: its shown value into its direct store.
  static TSetIPDoubleValue TargetDampingSetter(const std::string& AOtherDampingIntrPropName,
                                               const std::string& AOtherDampingDirectIntrPropName);
  // ω = 2π f, and f = ω / 2π written to the derived frequency.
  static TGetIPDoubleValue OmegaGetter(const std::string& AFrequencyIntrPropName);
  static TSetIPDoubleValue OmegaSetter(const std::string& AFrequencyIntrPropName);

  // The damping formulas (ξ as fractions, ω in rad/s), 0 for a zero denominator.
  static double RayleighAlpha(double AXi1, double AXi2, double AF1, double AF2, double AOmega1, double AOmega2);
  static double RayleighBeta(double AXi1, double AXi2, double AF1, double AF2, double AOmega1, double AOmega2);
  // In percent; 0 for a zero frequency.
  static double TargetDamping(double AAlpha, double ABeta, double AFrequency);
};

}  // namespace qvx
