#include "materials/classic/FlowSoilTypes.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/Exceptions.h"

namespace qvx {

namespace {

// Every row carries these; nothing computes with them.
constexpr double kCsat = 0.0001;
constexpr double kHmin = -10000;

const double kSqrt3 = std::sqrt(3.0);

}  // namespace

const std::array<TFlowPDBrec, 6> FlowPDBStandard = {{
    {"Coarse", "", "", 3.83, 1.25, 1.3774, 0.025, 0.403, 6.944e-06, -2.37, -1.06, kCsat, kHmin},
    {"Medium", "", "", 3.14, -2.3421, 1.1804, 0.01, 0.439, 1.396e-06, -4.66, -0.5, kCsat, kHmin},
    {"Medium fine", "", "", 0.83, -0.5884, 1.2539, 0.01, 0.43, 2.63e-07, -8.98, -1.2, kCsat, kHmin},
    {"Fine", "", "", 3.67, -1.9772, 1.1012, 0.01, 0.52, 2.87e-06, -7.12, -0.5, kCsat, kHmin},
    {"Very fine", "", "", 2.65, 2.5, 1.1033, 0.01, 0.614, 1.736e-06, -8.31, -0.73, kCsat, kHmin},
    {"Organic", "", "", 1.3, 0.4, 1.2039, 0.01, 0.766, 9.26e-07, -7.35, -0.97, kCsat, kHmin},
}};

const std::array<TFlowPDBrec, kFlowSoilTypeCount> FlowPDBHypresUpper = FlowPDBStandard;

const std::array<TFlowPDBrec, 6> FlowPDBHypresLower = {{
    {"Coarse", "", "", 4.3, 1.25, 1.5206, 0.025, 0.366, 8.102e-06, -1.82, -1, kCsat, kHmin},
    {"Medium", "", "", 2.49, -0.7437, 1.1689, 0.01, 0.392, 1.245e-06, -5.6, -0.5, kCsat, kHmin},
    {"Medium fine", "", "", 0.82, 0.5, 1.2179, 0.01, 0.412, 4.63e-07, -10.15, -1.73, kCsat, kHmin},
    {"Fine", "", "", 1.98, -3.7124, 1.0861, 0.01, 0.481, 9.84e-07, -11.66, -0.5, kCsat, kHmin},
    {"Very fine", "", "", 1.68, 0.0001, 1.073, 0.01, 0.538, 9.53e-07, -15.06, -0.5, kCsat, kHmin},
    {"Organic", "", "", 1.3, 0.4, 1.2039, 0.01, 0.766, 9.26e-07, -7.35, -0.97, kCsat, kHmin},
}};

const std::array<TFlowPDBrec, 12> FlowPDBUsda = {{
    {"Sand", "", "", 14.5, 0.5, 2.68, 0.045, 0.43, 8.25e-05, -1.01, -0.5, kCsat, kHmin},
    {"Loamy sand", "", "", 12.4, 0.5, 2.28, 0.057, 0.41, 4.05e-05, -1.04, -0.5, kCsat, kHmin},
    {"Sandy loam", "", "", 7.5, 0.5, 1.89, 0.065, 0.41, 1.23e-05, -1.2, -0.5, kCsat, kHmin},
    {"Loam", "", "", 3.6, 0.5, 1.56, 0.078, 0.43, 2.89e-06, -1.87, -0.6, kCsat, kHmin},
    {"Silt", "", "", 1.6, 0.5, 1.37, 0.034, 0.46, 6.94e-06, -4, -1.22, kCsat, kHmin},
    {"Silt loam", "", "", 2, 0.5, 1.41, 0.067, 0.45, 1.25e-06, -3.18, -1.02, kCsat, kHmin},
    {"Sandy clay loam", "", "", 5.9, 0.5, 1.48, 0.1, 0.39, 3.64e-06, -1.72, -0.5, kCsat, kHmin},
    {"Clay loam", "", "", 1.9, 0.5, 1.31, 0.095, 0.41, 7.22e-06, -4.05, -0.95, kCsat, kHmin},
    {"Silty clay loam", "", "", 1, 0.5, 1.23, 0.089, 0.43, 1.94e-06, -8.23, -1.48, kCsat, kHmin},
    {"Sandy clay", "", "", 2.7, 0.5, 1.23, 0.1, 0.38, 3.33e-06, -4.14, -0.55, kCsat, kHmin},
    {"Silty clay", "", "", 0.5, 0.5, 1.09, 0.07, 0.36, 5.5e-08, -31.95, -0.95, kCsat, kHmin},
    {"Clay", "", "", 0.8, 0.5, 1.09, 0.068, 0.38, 5.5e-07, -21.42, -0.6, kCsat, kHmin},
}};

const std::array<TFlowPDBrec, 18> FlowPDBStaringO = {{
    {"Non-loamy sand", "Loam poor, very fine to moderate fine sand", "O1", 2.24, 0, 2.286, 0.01, 0.36, 1.76e-06, -1.48,
     -1.15, kCsat, kHmin},
    {"Loamy sand", "Weak loamy, very fine to moderate fine sand", "O2", 2.13, 0.168, 1.951, 0.02, 0.38, 1.47e-06, -1.79,
     -1.51, kCsat, kHmin},
    {"Very loamy sand", "Strong loamy, very fine to moderate fine sand", "O3", 1.7, 0, 1.717, 0.01, 0.34, 1.26e-06,
     -2.46, -1.93, kCsat, kHmin},
    {"Extremely loamy sand", "Very strong loamy, very fine to moderate fine sand", "O4", 1.55, 0, 1.525, 0.01, 0.35,
     1.14e-06, -3.22, -2.3, kCsat, kHmin},
    {"Coarse sand", "", "O5", 5.21, 0, 2.374, 0.01, 0.32, 2.89e-06, -1.11, -0.48, kCsat, kHmin},
    {"Boulder clay", "", "O6", 1.62, -1.33, 1.311, 0.01, 0.33, 3.93e-06, -4.5, -1.18, kCsat, kHmin},
    {"River loam", "Brook loam", "O7", 1.23, -2.023, 1.152, 0.01, 0.51, 4.53e-06, -9.76, -0.98, kCsat, kHmin},
    {"Sandy loam", "Very light sandy clay", "O8", 1.36, -0.803, 1.342, 0, 0.47, 1.05e-06, -4.78, -1.74, kCsat, kHmin},
    {"Silt loam", "Moderate light sandy clay", "O9", 0.94, -1.382, 1.4, 0, 0.46, 2.58e-07, -5.89, -2.07, kCsat, kHmin},
    {"Clayey loam", "Heavy sandy clay", "O10", 0.97, -1.879, 1.257, 0.01, 0.48, 2.45e-07, -7.77, -1.59, kCsat, kHmin},
    {"Light clay", "", "O11", 1.91, -1.384, 1.152, 0, 0.42, 1.6e-06, -7.2, -0.76, kCsat, kHmin},
    {"Heavy clay", "Moderate light clay", "O12", 0.95, -4.295, 1.158, 0.01, 0.56, 1.18e-07, -11.55, -0.82, kCsat,
     kHmin},
    {"Very heavy clay", "", "O13", 1.94, -5.955, 1.089, 0.01, 0.57, 5.06e-07, -11.45, -0.24, kCsat, kHmin},
    {"Loam", "Sandy loam", "O14", 0.3, -0.292, 1.729, 0.01, 0.38, 1.75e-07, -20.68, -9.37, kCsat, kHmin},
    {"Heavy loam", "Silty loam", "O15", 0.71, 0.912, 1.298, 0.01, 0.41, 4.28e-07, -9.3, -14.08, kCsat, kHmin},
    {"Oligotrophic peat", "", "O16", 1.03, -1.411, 1.376, 0, 0.89, 1.24e-07, -5.64, -1.86, kCsat, kHmin},
    {"Eutrophic peat", "Mesotrophic peat and eutrophic peat", "O17", 1.23, -1.592, 1.276, 0.01, 0.86, 3.39e-07, -6.06,
     -1.39, kCsat, kHmin},
    {"Peaty layer", "Peaty intermediate layer", "O18", 1.38, -1.204, 1.323, 0.01, 0.57, 3.99e-07, -4.93, -1.45, kCsat,
     kHmin},
}};

const std::array<TFlowPDBrec, 18> FlowPDBStaringB = {{
    {"Non-loamy sand", "Loam poor, very fine to moderate fine sand", "B1", 2.34, 0, 1.801, 0.02, 0.43, 2.71e-06, -1.87,
     -1.35, kCsat, kHmin},
    {"Loamy sand", "Weak loamy, very fine to moderate fine sand", "B2", 2.76, -1.06, 1.491, 0.02, 0.42, 1.45e-06, -2.32,
     -0.79, kCsat, kHmin},
    {"Very loamy sand", "Strong loamy, very fine to moderate fine sand", "B3", 1.44, -0.215, 1.534, 0.02, 0.46,
     1.78e-06, -3.37, -2.18, kCsat, kHmin},
    {"Extremely loamy sand", "Very strong loamy, very fine to moderate fine sand", "B4", 1.56, 0, 1.406, 0.02, 0.46,
     3.38e-06, -3.81, -2.36, kCsat, kHmin},
    {"Coarse sand", "", "B5", 4.52, -0.359, 1.933, 0.01, 0.36, 6.12e-06, -1.31, -0.56, kCsat, kHmin},
    {"Boulder clay", "", "B6", 2.22, -1.747, 1.238, 0.01, 0.38, 1.17e-05, -4.51, 0.7, kCsat, kHmin},
    {"Sandy loam", "Very light sandy clay", "B7", 1.94, -0.802, 1.25, 0, 0.4, 1.63e-06, -4.72, -1.14, kCsat, kHmin},
    {"Silt loam", "Moderate light sandy clay", "B8", 0.99, -2.244, 1.288, 0.01, 0.43, 2.73e-07, -7.03, -1.46, kCsat,
     kHmin},
    {"Clayey loam", "Heavy sandy clay", "B9", 0.65, -2.161, 1.325, 0, 0.43, 1.78e-07, -9.61, -2.33, kCsat, kHmin},
    {"Light clay", "", "B10", 0.64, -3.884, 1.21, 0.01, 0.43, 8.1e-08, -13.06, -1.47, kCsat, kHmin},
    {"Heavy clay", "Moderate light clay", "B11", 1.95, -5.901, 1.109, 0.01, 0.59, 5.24e-07, -9.51, -0.27, kCsat, kHmin},
    {"Very heavy clay", "", "B12", 2.39, -5.681, 1.094, 0.01, 0.54, 6.22e-07, -9.61, -0.21, kCsat, kHmin},
    {"Loam", "Sandy loam", "B13", 0.84, -1.497, 1.441, 0.01, 0.42, 1.5e-06, -6.19, -2.25, kCsat, kHmin},
    {"Heavy loam", "Silty loam", "B14", 0.51, 0, 1.305, 0.01, 0.42, 9.26e-08, -12.82, -7.09, kCsat, kHmin},
    {"Peaty sand", "", "B15", 2.42, -1.476, 1.28, 0.01, 0.53, 9.41e-06, -3.77, -0.73, kCsat, kHmin},
    {"Sandy peat", "", "B16", 1.76, -2.259, 1.293, 0.01, 0.8, 7.86e-07, -4.45, -0.82, kCsat, kHmin},
    {"Peaty clay", "", "B17", 1.8, -0.35, 1.14, 0, 0.72, 5.16e-07, -8.03, -1.19, kCsat, kHmin},
    {"Clayey peat", "", "B18", 1.97, -1.845, 1.154, 0, 0.77, 7.72e-07, -6.98, -0.64, kCsat, kHmin},
}};

double FlowTriangleClay(double PointY) { return 100.0 - PointY / (kSqrt3 * 0.5); }

double FlowTriangleSilt(double PointX, double PointY) { return PointX - 50.0 + PointY / kSqrt3; }

namespace {

// The vertices are given as (x, k) for the point (x, k * sqrt(3)).
template <std::size_t N>
std::array<TFlowTrianglePoint, N> MakeVertices(const double (&AXK)[N][2]) {
  std::array<TFlowTrianglePoint, N> result;
  for (std::size_t i = 0; i < N; ++i) result[i] = {AXK[i][0], AXK[i][1] * kSqrt3};
  return result;
}

// Inside the triangle within the tolerance; the fractions come back in AClay and ASilt.
bool InsideTriangle(double PointX, double PointY, double& AClay, double& ASilt) {
  constexpr double kFull = 100.0 + kFlowTriangleTolerance;
  AClay = FlowTriangleClay(PointY);
  if (!(AClay >= -kFlowTriangleTolerance && AClay <= kFull)) return false;
  ASilt = FlowTriangleSilt(PointX, PointY);
  return ASilt >= -kFlowTriangleTolerance && ASilt <= kFull && AClay + ASilt <= kFull;
}

// Rounds half to even into 32 bits, as screen coordinates need.
std::int32_t RoundToInt32(double AValue) {
  const double rounded = std::nearbyint(AValue);  // the default rounding mode is to nearest, ties to even
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
    throw EIntOverflow("Integer overflow");
  return static_cast<std::int32_t>(rounded);
}

std::int32_t AddOffset(std::int32_t AValue, int AOffset) {
  const std::int64_t sum = std::int64_t(AValue) + AOffset;
  if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max())
    throw EIntOverflow("Integer overflow");
  return static_cast<std::int32_t>(sum);
}

}  // namespace

TFlowStandardOrHypresTriangle::TFlowStandardOrHypresTriangle() {
  static const double kVertices[kPointCount][2] = {{0, 50},  {50, 0},      {100, 50},    {30, 20},
                                                   {70, 20}, {17.5, 32.5}, {67.5, 32.5}, {82.5, 32.5},
                                                   {9, 41},  {26, 41},     {35, 50},     {85, 50}};
  FTrianglePoints = MakeVertices(kVertices);
}

TFlowSoilType TFlowStandardOrHypresTriangle::GetSoilType(double RatioSmall, double RatioMedium) {
  const double S = RatioSmall;
  const double L = 100.0 - RatioSmall - RatioMedium;
  if (S > 60) return fstVeryFine;
  if (S > 35) return fstFine;
  if (L < 15) return fstMediumFine;
  if (L < 65) return fstMedium;
  if (S > 18) return fstMedium;
  return fstCoarse;
}

bool TFlowStandardOrHypresTriangle::PointInTriangle(double PointX, double PointY, TFlowSoilType& ASoilType) const {
  double clay = 0, silt = 0;
  if (!InsideTriangle(PointX, PointY, clay, silt)) return false;
  ASoilType = GetSoilType(clay, silt);
  return true;
}

TFlowUsdaTriangle::TFlowUsdaTriangle() {
  static const double kVertices[kPointCount][2] = {
      {0, 50},        {50, 0},      {100, 50},  {5, 45},        {7.5, 42.5},    {10, 40},       {17.5, 32.5},
      {27.5, 22.5},   {70, 20},     {80, 30},   {86.25, 36.25}, {94.25, 44.25}, {80, 50},       {50, 50},
      {30, 50},       {15, 50},     {37.5, 40}, {43.75, 46.25}, {53.75, 46.25}, {41.25, 36.25}, {63.75, 36.25},
      {66.25, 36.25}, {37.5, 32.5}, {35, 30},   {60, 30},       {86.25, 44.25}};
  FTrianglePoints = MakeVertices(kVertices);
}

TUsdaSoilType TFlowUsdaTriangle::GetSoilType(double RatioSmall, double RatioMedium) {
  const double S = RatioSmall;
  const double M = RatioMedium;
  const double L = 100.0 - S - M;
  if (S > 40) {
    if (M > 40) return usdastSiltyClay;
    if (L > 45) return usdastSandyClay;
    return usdastClay;
  }
  if (S > 35) {
    if (L < 20) return usdastSiltyClayeyLoam;
    if (L < 45) return usdastClayeyLoam;
    return usdastSandyClay;
  }
  if (S > 27.5) {
    if (L < 20) return usdastSiltyClayeyLoam;
    if (L < 45) return usdastClayeyLoam;
    return usdastSandyClayeyLoam;
  }
  if (S > 20) {
    if (M > 50) return usdastSiltyLoam;
    if (M > 27.5) return usdastLoam;
    return usdastSandyClayeyLoam;
  }
  if (S > 12.5) {
    if (M > 50) return usdastSiltyLoam;
    if (L < 52.5) return usdastLoam;
    if (L < S + 70) return usdastSandyLoam;
    return usdastLoamySand;
  }
  if (S > 7.5) {
    if (M > 80) return usdastSilt;
    if (M > 50) return usdastSiltyLoam;
    if (L < 52.5) return usdastLoam;
    if (L < S + 70) return usdastSandyLoam;
    if (L < 0.5 * S + 85) return usdastLoamySand;
    return usdastSand;
  }
  if (M > 80) return usdastSilt;
  if (M > 50) return usdastSiltyLoam;
  if (L < S + 70) return usdastSandyLoam;
  if (L < 0.5 * S + 85) return usdastLoamySand;
  return usdastSand;
}

bool TFlowUsdaTriangle::PointInTriangle(double PointX, double PointY, TUsdaSoilType& ASoilType) const {
  double clay = 0, silt = 0;
  if (!InsideTriangle(PointX, PointY, clay, silt)) return false;
  ASoilType = GetSoilType(clay, silt);
  return true;
}

TFlowSoilType TFlowTriangle::GetSoilType(double RatioSmall, double RatioMedium) const {
  return TFlowStandardOrHypresTriangle::GetSoilType(RatioSmall, RatioMedium);
}

void TFlowTriangle::GetSoilType(double RatioSmall, double RatioMedium, TUsdaSoilType& ASoilType) const {
  ASoilType = TFlowUsdaTriangle::GetSoilType(RatioSmall, RatioMedium);
}

bool TFlowTriangle::PointInTriangle(double PointX, double PointY, TFlowSoilType& ASoilType) const {
  return FStandardOrHypresTriangle.PointInTriangle(PointX, PointY, ASoilType);
}

bool TFlowTriangle::PointInTriangle(double PointX, double PointY, TUsdaSoilType& ASoilType) const {
  return FUsdaTriangle.PointInTriangle(PointX, PointY, ASoilType);
}

void TFlowTriangle::GetTrianglePoints(int AOffset, double AScale, std::span<TPoint> APoints) const {
  std::size_t index = 1;
  auto put = [&](const TFlowTrianglePoint& APoint) {
    if (index >= APoints.size()) throw ERangeError("Range check error");
    APoints[index] = {AddOffset(RoundToInt32(APoint.X * AScale), AOffset),
                      AddOffset(RoundToInt32(APoint.Y * AScale), AOffset)};
    ++index;
  };
  for (const TFlowTrianglePoint& point : FStandardOrHypresTriangle.TrianglePoints()) put(point);
  for (const TFlowTrianglePoint& point : FUsdaTriangle.TrianglePoints()) put(point);
}

}  // namespace qvx
