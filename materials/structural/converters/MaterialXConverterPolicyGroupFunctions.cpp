#include "materials/structural/converters/MaterialXConverterPolicyGroupFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "materials/framework/core/MaterialXTools.h"
#include "runtime/CheckedMath.h"

namespace qvx {

namespace {

using TState = TMaterialXConverterMaterialBinaryState;
using TPersistent = TMaterialXConverterMaterialPersistentState;
using F = TMaterialXConverterPolicyGroupFunctions;

constexpr double kEpsilon = 1e-12;

double Read(const TState& AState, TMX_DataProviderDataType ADataType, int AIndex) {
  return AState.GetBinaryBlockValue<double>(ADataType, static_cast<TMX_DataProviderIndex>(AIndex - 1));
}
double P(const TState& S, int K) { return Read(S, mxdpdtPlateFSPLATP_R, K); }
double X(const TState& S, int K) { return Read(S, mxdpdtPlatePLATXVL_R, K); }
double G(const TState& S, int K) { return Read(S, mxdpdtGeogridParametersR, K); }
double E(const TState& S, int K) { return Read(S, mxdpdtGeogridExtraValuesR, K); }
double M(const TState& S, int K) { return Read(S, mxdpdtPlateMINDLIN_R, K); }

bool Same(double A, double B) { return MXConverterSameValue(A, B, kEpsilon); }

}  // namespace

bool MXConverterSameValue(double A, double B, double AEpsilon) {
  if (AEpsilon == 0.0) AEpsilon = std::max(std::min(std::fabs(A), std::fabs(B)) * 1e-12, 1e-12);
  return std::fabs(A - B) <= AEpsilon;
}

std::int32_t MXConverterRound(double AValue) {
  const double rounded = std::nearbyint(AValue);  // the default rounding: halves to even
  if (!(rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
        rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::max())))
    RaiseRangeError();
  return static_cast<std::int32_t>(rounded);
}

template <>
TConversionRuleProc F::GetIPConversionRuleProc<double>(const std::string& AIPName, TMX_DataProviderDataType ABlockName,
                                                       TMX_DataProviderIndex AIPIndex) {
  return [AIPName, ABlockName, AIPIndex](const TState& AState, TPersistent& APersistent) {
    APersistent.RegisterPersistentState<double>(AIPName, AState.GetBinaryBlockValue<double>(ABlockName, AIPIndex));
  };
}

template <>
TConversionRuleProc F::GetIPConversionRuleProc<std::string>(const std::string& AIPName,
                                                            TMX_DataProviderDataType ABlockName,
                                                            TMX_DataProviderIndex AIPIndex) {
  return [AIPName, ABlockName, AIPIndex](const TState& AState, TPersistent& APersistent) {
    APersistent.RegisterPersistentState<std::string>(AIPName,
                                                     AState.GetBinaryBlockValue<std::string>(ABlockName, AIPIndex));
  };
}

template <>
TConversionRuleProc F::GetConstantIPConversionRuleProc<bool>(const std::string& AIPName, const bool& AValue) {
  return [AIPName, AValue](const TState&, TPersistent& APersistent) {
    APersistent.RegisterPersistentState<bool>(AIPName, AValue);
  };
}

TConversionRuleProc F::GetArcSinBinaryValueIPConversionRuleProc(const std::string& AIPName,
                                                                TMX_DataProviderDataType ABlockName,
                                                                TMX_DataProviderIndex AIPIndex) {
  return [AIPName, ABlockName, AIPIndex](const TState& AState, TPersistent& APersistent) {
    const double sine = AState.GetBinaryBlockValue<double>(ABlockName, AIPIndex);
    APersistent.RegisterPersistentState<double>(AIPName, std::asin(sine) / Pi * 180.0);
  };
}

TConversionRuleProc F::GetBooleanIPConversionRuleProcFromDouble(const std::string& ABoolIPName,
                                                                TMX_DataProviderDataType ABlockName,
                                                                TMX_DataProviderIndex ABoolIPIndex,
                                                                double AValueForTrue) {
  return [ABoolIPName, ABlockName, ABoolIPIndex, AValueForTrue](const TState& AState, TPersistent& APersistent) {
    const double value = AState.GetBinaryBlockValue<double>(ABlockName, ABoolIPIndex);
    APersistent.RegisterPersistentState<bool>(ABoolIPName, Same(value, AValueForTrue));
  };
}

TConversionRuleProc F::GetBooleanIPConversionRuleProcFromInteger(const std::string& ABoolIPName,
                                                                 TMX_DataProviderDataType ABlockName,
                                                                 TMX_DataProviderIndex ABoolIPIndex,
                                                                 std::int32_t AValueForTrue) {
  return [ABoolIPName, ABlockName, ABoolIPIndex, AValueForTrue](const TState& AState, TPersistent& APersistent) {
    const std::int32_t value = AState.GetBinaryBlockValue<std::int32_t>(ABlockName, ABoolIPIndex);
    APersistent.RegisterPersistentState<bool>(ABoolIPName, value == AValueForTrue);
  };
}

TConversionRuleProc F::GetEnumIPConversionRuleProcFromInteger(const std::string& AEnumIPName,
                                                              TMX_DataProviderDataType ABlockName,
                                                              TMX_DataProviderIndex AEnumIPIndex) {
  return [AEnumIPName, ABlockName, AEnumIPIndex](const TState& AState, TPersistent& APersistent) {
    APersistent.RegisterPersistentEnumState(AEnumIPName,
                                            AState.GetBinaryBlockValue<std::int32_t>(ABlockName, AEnumIPIndex));
  };
}

TConversionRuleProc F::GetEnumIPConversionRuleProcFromDouble(const std::string& AEnumIPName,
                                                             TMX_DataProviderDataType ABlockName,
                                                             TMX_DataProviderIndex AEnumIPIndex) {
  return [AEnumIPName, ABlockName, AEnumIPIndex](const TState& AState, TPersistent& APersistent) {
    APersistent.RegisterPersistentEnumState(
        AEnumIPName, MXConverterRound(AState.GetBinaryBlockValue<double>(ABlockName, AEnumIPIndex)));
  };
}

TConversionRuleProc F::GetEnumSetterConversionRuleProc(const std::string& AEnumIPName,
                                                       std::int32_t AEnumIPIntegerValue) {
  return [AEnumIPName, AEnumIPIntegerValue](const TState&, TPersistent& APersistent) {
    APersistent.RegisterPersistentEnumState(AEnumIPName, AEnumIPIntegerValue);
  };
}

TConversionRuleProc F::GetDampingConversionRuleProc(TMX_DataProviderDataType ABlockType,
                                                    TMX_DataProviderIndex AAlphaIndex,
                                                    TMX_DataProviderIndex ABetaIndex) {
  return [ABlockType, AAlphaIndex, ABetaIndex](const TState& AState, TPersistent& APersistent) {
    const double alpha = AState.GetBinaryBlockValue<double>(ABlockType, AAlphaIndex);
    const double beta = AState.GetBinaryBlockValue<double>(ABlockType, ABetaIndex);
    APersistent.RegisterPersistentEnumState("RayleighDampingInputMethod", 0);  // direct input
    APersistent.RegisterPersistentState<double>("RayleighAlphaDirect", alpha);
    APersistent.RegisterPersistentState<double>("RayleighBetaDirect", beta);
  };
}

TConversionRuleProc F::GetAnchorIPMultiplyBySpacingRuleProc(const std::string& APersistentIPName,
                                                            TMX_DataProviderDataType APersistentIPDataType,
                                                            TMX_DataProviderIndex APersistentIPIndex) {
  return
      [APersistentIPName, APersistentIPDataType, APersistentIPIndex](const TState& AState, TPersistent& APersistent) {
        const double value = AState.GetBinaryBlockValue<double>(APersistentIPDataType, APersistentIPIndex);
        const double spacing = AState.GetBinaryBlockValue<double>(mxdpdtAnchorParametersR, mxdpIndex3);
        APersistent.RegisterPersistentState<double>(APersistentIPName, value * spacing);
      };
}

TConversionRuleProc F::GetTableConversionRuleProc(const std::string& ATablePersistentIPName) {
  return [ATablePersistentIPName](const TState& AState, TPersistent& APersistent) {
    const TState::TAdvancedTableRecord table = AState.GetAdvancedTableInformation(ATablePersistentIPName);
    APersistent.RegisterPersistentState<std::vector<double>>(ATablePersistentIPName,
                                                             table.Data ? *table.Data : std::vector<double>());
  };
}

TConversionRuleProc F::TryGetTableConversionRuleProc(const std::string& ATablePersistentIPName) {
  TConversionRuleProc rule = GetTableConversionRuleProc(ATablePersistentIPName);
  return [ATablePersistentIPName, rule](const TState& AState, TPersistent& APersistent) {
    if (AState.IsAdvancedTableInformationRegistered(ATablePersistentIPName)) rule(AState, APersistent);
  };
}

TConversionRuleProc F::GetProductSpecificConversionRuleProc(TMaterialXClientGeometryType AGeometryType,
                                                            const TConversionRuleProc& AConversionRuleProc) {
  return [AGeometryType, AConversionRuleProc](const TState& AState, TPersistent& APersistent) {
    if (MaterialXClient().GeometryType() == AGeometryType) AConversionRuleProc(AState, APersistent);
  };
}

TConversionRuleProc F::Get2DSpecificConversionRuleProc(const TConversionRuleProc& AConversionRuleProc) {
  return GetProductSpecificConversionRuleProc(mxcgt2D, AConversionRuleProc);
}

TConversionRuleProc F::Get3DSpecificConversionRuleProc(const TConversionRuleProc& AConversionRuleProc) {
  return GetProductSpecificConversionRuleProc(mxcgt3D, AConversionRuleProc);
}

TFeedbackExceptionRule F::GetValidExceptionRuleProc() {
  return [](const TState&, const TState&) { return true; };
}
TFeedbackExceptionRule F::GetValid2DExceptionRuleProc() {
  return [](const TState&, const TState&) { return MaterialXClient().Is2D(); };
}
TFeedbackExceptionRule F::GetValid3DExceptionRuleProc() {
  return [](const TState&, const TState&) { return MaterialXClient().Is3D(); };
}

double F::GetPlateEA1(const TState& AState) { return M(AState, 1) * ((M(AState, 3) * 2.0) * (M(AState, 2) + 1.0)); }

bool F::Get3DElasticPlateIsIsotropic(const TState& AState) {
  const double e1 = P(AState, 1);
  if (!Same(e1, P(AState, 2))) return false;
  const double divisor = (P(AState, 4) + 1.0) * 2.0;
  RaiseIfZeroDivisor(divisor, kEpsilon);
  const double shear = e1 / divisor;
  return Same(shear, P(AState, 7)) && Same(shear, P(AState, 8)) && Same(shear, P(AState, 9));
}

bool F::Get3DElastoPlasticPlateIsIsotropic(const TState& AState) {
  return Get3DElasticPlateIsIsotropic(AState) && Same(X(AState, 12), X(AState, 13)) &&
         Same(X(AState, 14), X(AState, 15));
}

bool F::Get2DElasticGeogridIsIsotropic(const TState& AState) { return Same(G(AState, 1), G(AState, 2)); }

bool F::Get3DElasticGeogridIsIsotropic(const TState& AState) {
  return Get2DElasticGeogridIsIsotropic(AState) && Same(G(AState, 3), G(AState, 1) * 0.5);
}

bool F::Get2DElastoplasticGeogridIsIsotropic(const TState& AState) {
  return Get2DElasticGeogridIsIsotropic(AState) && Same(G(AState, 5), G(AState, 6));
}

bool F::Get3DElastoplasticGeogridIsIsotropic(const TState& AState) {
  return Get3DElasticGeogridIsIsotropic(AState) && Get2DElastoplasticGeogridIsIsotropic(AState);
}

bool F::Get2DViscoelasticGeogridIsIsotropic(const TState& AState) {
  return Same(E(AState, 12), E(AState, 13)) && Same(E(AState, 15), E(AState, 16)) && Same(G(AState, 5), G(AState, 6));
}

bool F::Get3DViscoelasticGeogridIsIsotropic(const TState& AState) {
  return Get2DViscoelasticGeogridIsIsotropic(AState) && Same(E(AState, 14), E(AState, 12) * 0.5);
}

bool F::GetElastoplasticNEpsGeogridIsIsotropic(const TState& AState) {
  const TState::TAdvancedTableRecord first = AState.GetAdvancedTableInformation("N1eps1");
  const TState::TAdvancedTableRecord second = AState.GetAdvancedTableInformation("N2eps2");
  static const std::vector<double> empty;
  const std::vector<double>& a = first.Data ? *first.Data : empty;
  const std::vector<double>& b = second.Data ? *second.Data : empty;
  return a == b;
}

}  // namespace qvx
