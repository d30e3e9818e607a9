// The builders of converter policy rules: each returns a new rule object that
// holds copies of its arguments (names, blocks, indexes, constants, the inner
// rule of a wrapper) and nothing else, so that one rule may be shared by
// several registries and run any number of times. Also the isotropy and
// stiffness evaluators of a binary state that the geogrid and plate groups use.
//
// Reading a value that the binary state does not hold, registering a property
// twice or taking a table that is missing raises the states' own errors out of
// the rule; what the rule registered before stays in the persistent state.
#pragma once

#include <cstdint>
#include <string>

#include "materials/framework/bindings/MaterialXConverterPolicyGroup.h"
#include "materials/framework/core/MaterialXClientEnumeratedTypes.h"

namespace qvx {

// |A - B| <= AEpsilon; a zero AEpsilon stands for max(min(|A|, |B|) * 1e-12, 1e-12).
bool MXConverterSameValue(double A, double B, double AEpsilon = 0.0);
// AValue to the nearest integer, halves to even; ERangeError "Range check
// error" outside the signed 32-bit range (NaN and infinities included).
std::int32_t MXConverterRound(double AValue);

class TMaterialXConverterPolicyGroupFunctions {
public:
  TMaterialXConverterPolicyGroupFunctions() = delete;

  static constexpr double Pi = 3.141592653589793;

  // ---- conversion rules
  // Reads the value as T (double or std::string) and registers it under AIPName.
  template <class T>
  static TConversionRuleProc GetIPConversionRuleProc(const std::string& AIPName, TMX_DataProviderDataType ABlockName,
                                                     TMX_DataProviderIndex AIPIndex);
  // Registers AValue (bool) under AIPName, reading nothing.
  template <class T>
  static TConversionRuleProc GetConstantIPConversionRuleProc(const std::string& AIPName, const T& AValue);
  // The stored sine as an angle in degrees: arcsin(x) / pi * 180.
  static TConversionRuleProc GetArcSinBinaryValueIPConversionRuleProc(const std::string& AIPName,
                                                                      TMX_DataProviderDataType ABlockName,
                                                                      TMX_DataProviderIndex AIPIndex);
  // True when the stored double equals AValueForTrue within 1e-12.
  static TConversionRuleProc GetBooleanIPConversionRuleProcFromDouble(const std::string& ABoolIPName,
                                                                      TMX_DataProviderDataType ABlockName,
                                                                      TMX_DataProviderIndex ABoolIPIndex,
                                                                      double AValueForTrue);
  // True when the stored integer equals AValueForTrue.
  static TConversionRuleProc GetBooleanIPConversionRuleProcFromInteger(const std::string& ABoolIPName,
                                                                       TMX_DataProviderDataType ABlockName,
                                                                       TMX_DataProviderIndex ABoolIPIndex,
                                                                       std::int32_t AValueForTrue);
  // The stored integer as the enumeration's ordinal.
  static TConversionRuleProc GetEnumIPConversionRuleProcFromInteger(const std::string& AEnumIPName,
                                                                    TMX_DataProviderDataType ABlockName,
                                                                    TMX_DataProviderIndex AEnumIPIndex);
  // The stored double, rounded (MXConverterRound), as the ordinal.
  static TConversionRuleProc GetEnumIPConversionRuleProcFromDouble(const std::string& AEnumIPName,
                                                                   TMX_DataProviderDataType ABlockName,
                                                                   TMX_DataProviderIndex AEnumIPIndex);
  // A constant ordinal, reading nothing.
  static TConversionRuleProc GetEnumSetterConversionRuleProc(const std::string& AEnumIPName,
                                                             std::int32_t AEnumIPIntegerValue);
  // Reads alpha and beta first, then registers "RayleighDampingInputMethod" =
  // 0 (direct input), "RayleighAlphaDirect" and "RayleighBetaDirect".
  static TConversionRuleProc GetDampingConversionRuleProc(TMX_DataProviderDataType ABlockType,
                                                          TMX_DataProviderIndex AAlphaIndex,
                                                          TMX_DataProviderIndex ABetaIndex);
  // The stored value times the anchor's spacing (anchor parameters, index 3).
  static TConversionRuleProc GetAnchorIPMultiplyBySpacingRuleProc(const std::string& APersistentIPName,
                                                                  TMX_DataProviderDataType APersistentIPDataType,
                                                                  TMX_DataProviderIndex APersistentIPIndex);
  // The cells of the table of that name, unchanged, under the same name.
  static TConversionRuleProc GetTableConversionRuleProc(const std::string& ATablePersistentIPName);
  // As GetTableConversionRuleProc when the table exists; nothing otherwise.
  static TConversionRuleProc TryGetTableConversionRuleProc(const std::string& ATablePersistentIPName);
  // Runs the inner rule only when the material client's geometry, asked each
  // time the rule runs, is AGeometryType (a missing client raises its error).
  static TConversionRuleProc GetProductSpecificConversionRuleProc(TMaterialXClientGeometryType AGeometryType,
                                                                  const TConversionRuleProc& AConversionRuleProc);
  static TConversionRuleProc Get2DSpecificConversionRuleProc(const TConversionRuleProc& AConversionRuleProc);
  static TConversionRuleProc Get3DSpecificConversionRuleProc(const TConversionRuleProc& AConversionRuleProc);

  // ---- feedback exception rules
  static TFeedbackExceptionRule GetValidExceptionRuleProc();
  static TFeedbackExceptionRule GetValid2DExceptionRuleProc();
  static TFeedbackExceptionRule GetValid3DExceptionRuleProc();

  // ---- evaluators of a binary state (equality within 1e-12)
  // 2·G·(1+nu)·d from the 2D plate's stored shear modulus, Poisson ratio and thickness.
  static double GetPlateEA1(const TMaterialXConverterMaterialBinaryState& AState);
  // EMaterialXDivisionByZero when (nu12 + 1) * 2 is zero.
  static bool Get3DElasticPlateIsIsotropic(const TMaterialXConverterMaterialBinaryState& AState);
  static bool Get3DElastoPlasticPlateIsIsotropic(const TMaterialXConverterMaterialBinaryState& AState);
  static bool Get2DElasticGeogridIsIsotropic(const TMaterialXConverterMaterialBinaryState& AState);
  static bool Get3DElasticGeogridIsIsotropic(const TMaterialXConverterMaterialBinaryState& AState);
  static bool Get2DElastoplasticGeogridIsIsotropic(const TMaterialXConverterMaterialBinaryState& AState);
  static bool Get3DElastoplasticGeogridIsIsotropic(const TMaterialXConverterMaterialBinaryState& AState);
  static bool Get2DViscoelasticGeogridIsIsotropic(const TMaterialXConverterMaterialBinaryState& AState);
  static bool Get3DViscoelasticGeogridIsIsotropic(const TMaterialXConverterMaterialBinaryState& AState);
  // The tables "N1eps1" and "N2eps2" hold the same cells, compared exactly.
  static bool GetElastoplasticNEpsGeogridIsIsotropic(const TMaterialXConverterMaterialBinaryState& AState);
};

template <>
TConversionRuleProc TMaterialXConverterPolicyGroupFunctions::GetIPConversionRuleProc<double>(
    const std::string& AIPName, TMX_DataProviderDataType ABlockName, TMX_DataProviderIndex AIPIndex);
template <>
TConversionRuleProc TMaterialXConverterPolicyGroupFunctions::GetIPConversionRuleProc<std::string>(
    const std::string& AIPName, TMX_DataProviderDataType ABlockName, TMX_DataProviderIndex AIPIndex);
template <>
TConversionRuleProc TMaterialXConverterPolicyGroupFunctions::GetConstantIPConversionRuleProc<bool>(
    const std::string& AIPName, const bool& AValue);

}  // namespace qvx
