#include "materials/classic/SoilFlow.h"

#include <array>
#include <climits>
#include <cmath>

#include "materials/classic/FlowSoilTypes.h"

namespace qvx {

namespace {

constexpr int kDataSetCodeStep = 100;
constexpr int kHypresLayerCodeStep = 50;
constexpr int kStaringLayerCodeStep = 200;
constexpr int kStaringClassCodeStep = 3;
constexpr int kM50Count = 3;

template <class E>
int ord(E AValue) {
  return static_cast<int>(AValue);
}

// The representative (clay, silt) of the Standard and Hypres classes but Organic.
constexpr std::array<std::array<double, 2>, kFlowSoilTypeCount - 1> kStandardFractions{
    {{10, 13}, {19, 41}, {19, 74}, {46, 26}, {74, 11}}};
constexpr std::array<std::array<double, 2>, kUsdaSoilTypeCount> kUsdaFractions{{{4, 4},
                                                                                {6, 11},
                                                                                {11, 26},
                                                                                {20, 40},
                                                                                {6, 87},
                                                                                {14, 65},
                                                                                {28, 12},
                                                                                {34, 34},
                                                                                {34, 55},
                                                                                {42, 5},
                                                                                {48, 45},
                                                                                {70, 13}}};

TSoilFractions fromClaySilt(const std::array<double, 2>& AClaySilt) {
  return {AClaySilt[0], AClaySilt[1], 100.0 - AClaySilt[0] - AClaySilt[1]};
}

double logMeanOfGrainSizes(double AClay, double ASilt, double ASand) {
  return 0.01 * (AClay * std::log(kClayGrainDiameter) + ASilt * std::log(kSiltGrainDiameter) +
                 ASand * std::log(kSandGrainDiameter));
}

}  // namespace

int EncodeFlowDataModel(const TFlowChoices& AChoices) {
  const int base = kDataSetCodeStep * ord(AChoices.DataSet);
  switch (AChoices.DataSet) {
    case fdsStandard: return base + ord(AChoices.SoilType);
    case fdsHypres: return base + kHypresLayerCodeStep * ord(AChoices.LowerUpper) + ord(AChoices.SoilType);
    case fdsUsda: return base + ord(AChoices.UsdaSoilType);
    case fdsStaring: {
      const int cls = AChoices.LowerUpper == ipulUpper ? ord(AChoices.StaringUpper) : ord(AChoices.StaringLower);
      return base + kStaringLayerCodeStep * ord(AChoices.LowerUpper) + kStaringClassCodeStep * cls + ord(AChoices.M50);
    }
    case fdsUserDefined: return base;
  }
  return base;
}

void DecodeFlowDataModel(int ACode, TFlowChoices& AChoices) {
  const auto outOfRange = [&] {
    AChoices.DataSet = fdsStandard;
    AChoices.SoilType = fstFine;
  };
  if (ACode < 0) return outOfRange();
  const int rest = ACode % kDataSetCodeStep;
  switch (ACode / kDataSetCodeStep) {
    case 0:
      if (rest >= static_cast<int>(kFlowSoilTypeCount)) return outOfRange();
      AChoices.DataSet = fdsStandard;
      AChoices.SoilType = static_cast<TFlowSoilType>(rest);
      return;
    case 1: {
      const int layer = rest / kHypresLayerCodeStep;
      const int cls = rest % kHypresLayerCodeStep;
      if (cls >= static_cast<int>(kFlowSoilTypeCount)) return outOfRange();
      AChoices.DataSet = fdsHypres;
      AChoices.LowerUpper = static_cast<TLowerOrUpper>(layer);
      AChoices.SoilType = static_cast<TFlowSoilType>(cls);
      return;
    }
    case 2:
      if (rest >= static_cast<int>(kUsdaSoilTypeCount)) return outOfRange();
      AChoices.DataSet = fdsUsda;
      AChoices.UsdaSoilType = static_cast<TUsdaSoilType>(rest);
      return;
    case 3:
    case 5: {
      const int cls = rest / kStaringClassCodeStep;
      if (cls >= static_cast<int>(kStaringSoilTypeCount)) return outOfRange();
      AChoices.DataSet = fdsStaring;
      AChoices.M50 = static_cast<TM50>(rest % kM50Count);
      if (ACode / kDataSetCodeStep == 3) {
        AChoices.LowerUpper = ipulLower;
        AChoices.StaringLower = static_cast<TStaringLowerSoilType>(cls);
      } else {
        AChoices.LowerUpper = ipulUpper;
        AChoices.StaringUpper = static_cast<TStaringUpperSoilType>(cls);
      }
      return;
    }
    case 4:
      if (rest != 0) return outOfRange();
      AChoices.DataSet = fdsUserDefined;
      return;
    default: return outOfRange();
  }
}

int HydraulicCodeFromFlowModel(TFlowModel AModel) {
  return AModel == fmApproxVanGenuchten ? kHydraulicCodeApprox : kHydraulicCodeVanGenuchten;
}

int HydraulicCodeFromUDFlowModel(TUDFlowModel AModel) {
  switch (AModel) {
    case udfmVanGenuchten: return kHydraulicCodeVanGenuchten;
    case udfmLinear: return kHydraulicCodeApprox;
    case udfmSpline: return kHydraulicCodeSpline;
    default: return kHydraulicCodeSaturated;
  }
}

TFlowModel DecodeHydraulicModelForDataSet(TFlowDataSet ADataSet, int ACode) {
  const bool standard = ADataSet == fdsStandard;
  if (ACode == kHydraulicCodeApprox) return standard ? fmVanGenuchten : fmApproxVanGenuchten;
  if (ACode == kHydraulicCodeSpline || ACode == kHydraulicCodeSaturated)
    return standard ? fmApproxVanGenuchten : fmVanGenuchten;
  return fmVanGenuchten;
}

TUDFlowModel DecodeUDHydraulicModel(int ACode) {
  switch (ACode) {
    case kHydraulicCodeApprox: return udfmLinear;
    case kHydraulicCodeSpline: return udfmSpline;
    case kHydraulicCodeSaturated: return udfmSaturated;
    default: return udfmVanGenuchten;
  }
}

int NearestCode(double AValue) {
  if (!std::isfinite(AValue) || AValue >= static_cast<double>(INT_MAX) || AValue <= static_cast<double>(INT_MIN))
    return INT_MIN;
  return static_cast<int>(std::lround(AValue));
}

std::optional<TSoilFractions> RepresentativeFractions(TFlowSoilType ASoilType) {
  if (ASoilType == fstOrganic) return std::nullopt;
  const auto i = static_cast<std::size_t>(ASoilType);
  return fromClaySilt(kStandardFractions[i < kStandardFractions.size() ? i : 0]);
}

TSoilFractions RepresentativeFractions(TUsdaSoilType ASoilType) {
  const auto i = static_cast<std::size_t>(ASoilType);
  return fromClaySilt(kUsdaFractions[i < kUsdaFractions.size() ? i : 0]);
}

TSoilFractions BalanceSoilFractions(bool AClayEntered, double AClay, double ASilt) {
  double s = AClay;
  double m = ASilt;
  const auto below = [](double a, double b) { return a < b - kFractionBalanceTolerance; };
  if (AClayEntered) {
    if (below(s, 100.0)) {
      if (!below(s + m, 100.0)) m = 100.0 - s;
    } else {
      s = 100.0;
      m = 0.0;
    }
  } else {
    if (below(m, 100.0)) {
      if (!below(s + m, 100.0)) s = 100.0 - m;
    } else {
      s = 0.0;
      m = 100.0;
    }
  }
  return {s, m, 100.0 - s - m};
}

double CalcGeometricMeanGrainDiameter(double AClay, double ASilt, double ASand) {
  return std::exp(logMeanOfGrainSizes(AClay, ASilt, ASand));
}

double CalcGeometricStdDevGrainDiameter(double AClay, double ASilt, double ASand) {
  const double l = logMeanOfGrainSizes(AClay, ASilt, ASand);
  const double lc = std::log(kClayGrainDiameter);
  const double ls = std::log(kSiltGrainDiameter);
  const double la = std::log(kSandGrainDiameter);
  const double variance = 0.01 * (AClay * lc * lc + ASilt * ls * ls + ASand * la * la) - l * l;
  return std::exp(std::sqrt(variance > 0.0 ? variance : 0.0));
}

double CalcPoreSizeParameter(double ADg, double ASigmaG) {
  if (!(ADg > 0.0)) return HUGE_VAL;
  return std::pow(ADg, -0.5) + 0.2 * ASigmaG;
}

std::optional<double> CalcSaturatedPermeability(double APorosity, double AB, double AClay, double ASilt) {
  if (!(APorosity >= 0.0 && APorosity < 1.0) || !std::isfinite(AB)) return std::nullopt;
  const double k =
      4e-5 * std::pow(0.5 / (1.0 - APorosity), 1.3 * AB) * std::exp(0.01 * (-6.88 * AClay - 3.63 * ASilt) - 0.025);
  if (!std::isfinite(k)) return std::nullopt;
  return k;
}

std::optional<double> CalcSpecificSurfaceArea(double ADg) {
  if (!(ADg > 0.0) || !std::isfinite(ADg)) return std::nullopt;
  const double ssa = 3.89 * std::pow(ADg, -0.905);
  if (!std::isfinite(ssa)) return std::nullopt;
  return ssa;
}

TUnfrozenCurveResult GenerateUnfrozenWaterContentCurve(double ADensity, double ASSA, double AVoidRatio, int APointCount,
                                                       std::span<TVector2d> ACurve,
                                                       const std::function<double(double)>& AToPresentation) {
  if (APointCount == 2) return TUnfrozenCurveResult::TooFewPoints;
  if (APointCount < 1) return TUnfrozenCurveResult::TooFewPoints;
  const double step = kUnfrozenCurveSpanKelvin / (APointCount - 2);
  double t = kFreezingPointKelvin;
  if (ACurve.empty()) return TUnfrozenCurveResult::CurveTooShort;
  ACurve[0] = {AToPresentation(t), 1.0};
  for (int i = 1; i < APointCount; ++i) {
    t -= step;
    if (static_cast<std::size_t>(i) >= ACurve.size()) return TUnfrozenCurveResult::CurveTooShort;
    if (!(ASSA > 0.0) || !(AVoidRatio > 0.0) || !(kFreezingPointKelvin - t > 0.0))
      return TUnfrozenCurveResult::Undefined;
    const double w = std::exp(0.2618 + 0.5519 * std::log(ASSA) -
                              1.4495 * std::pow(ASSA, -0.264) * std::log(kFreezingPointKelvin - t));
    double theta = ADensity * w / (AVoidRatio * 100000.0);
    if (!std::isfinite(theta)) return TUnfrozenCurveResult::Undefined;
    if (theta > 1.0) theta = 1.0;
    ACurve[static_cast<std::size_t>(i)] = {AToPresentation(t), theta};
  }
  return TUnfrozenCurveResult::Ok;
}

}  // namespace qvx
