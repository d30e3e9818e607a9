// The arithmetic and the codes behind a soil set's groundwater flow and thermal
// values: the stored flow data-model and hydraulic model codes, the
// representative clay and silt fractions of the soil classes, balancing of
// entered fractions, permeability from the grain-size distribution, the
// specific surface area and the unfrozen water content curve.
//
// Everything here is free of the soil set so that it can be checked on its own;
// TMatSoilStrategy and TMatSoil apply it to their parameters.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "core/QvxVectorTypes.h"
#include "materials/classic/MaterialEnumerations.h"

namespace qvx {

// ---------------------------------------------------------------------------
// Codes

// The flow choices a flow data-model code stands for.
struct TFlowChoices {
  TFlowDataSet DataSet = fdsStandard;
  TLowerOrUpper LowerUpper = ipulLower;
  TFlowSoilType SoilType = fstCoarse;
  TUsdaSoilType UsdaSoilType = usdastSand;
  TStaringUpperSoilType StaringUpper = sustSandB1;
  TStaringLowerSoilType StaringLower{};
  TM50 M50 = ipM50Large;
};

// 100 x data set + the class code of the data set: Standard the class (0-5);
// Hypres 50 x layer + class (100-155); USDA the class (200-211); Staring
// 200 x layer + 3 x class + M50 (subsoil 300-353, topsoil 500-553);
// user-defined 400.
int EncodeFlowDataModel(const TFlowChoices& AChoices);
// The choices of a code; only the fields the code names are written. A code
// outside the ranges above decodes as Standard, Fine.
void DecodeFlowDataModel(int ACode, TFlowChoices& AChoices);

inline constexpr int kHydraulicCodeVanGenuchten = 1;
inline constexpr int kHydraulicCodeApprox = 2;  // linear for the user-defined set
inline constexpr int kHydraulicCodeSpline = 5;
inline constexpr int kHydraulicCodeSaturated = 6;

int HydraulicCodeFromFlowModel(TFlowModel AModel);
int HydraulicCodeFromUDFlowModel(TUDFlowModel AModel);
// The flow model (built-in data sets) or the user-defined model a stored
// hydraulic code stands for; ADataSet is the already decoded data set.
TFlowModel DecodeHydraulicModelForDataSet(TFlowDataSet ADataSet, int ACode);
TUDFlowModel DecodeUDHydraulicModel(int ACode);

// A stored double read as the nearest integer (a value beyond int, or no
// number, gives INT_MIN so that it decodes as out of range).
int NearestCode(double AValue);

// ---------------------------------------------------------------------------
// Fractions (percent)

struct TSoilFractions {
  double Clay = 0;
  double Silt = 0;
  double Sand = 0;
};

// The representative fractions of a Standard or Hypres class; none for
// Organic. An ordinal outside the table counts as Coarse.
std::optional<TSoilFractions> RepresentativeFractions(TFlowSoilType ASoilType);
// An ordinal outside the table counts as Sand.
TSoilFractions RepresentativeFractions(TUsdaSoilType ASoilType);

// Stored fractions are kept when they add up to 100 within this.
inline constexpr double kFractionSumTolerance = 1e-6;
// Comparisons of balanced fractions.
inline constexpr double kFractionBalanceTolerance = 1e-5;

// The three fractions after the clay (AClayEntered) or the silt fraction was
// entered: the entered one stays as typed (at most 100), the other one is
// reduced so that the two add up to at most 100, and sand is the rest.
TSoilFractions BalanceSoilFractions(bool AClayEntered, double AClay, double ASilt);

// ---------------------------------------------------------------------------
// Grain size (diameters in mm, fractions in percent)

inline constexpr double kClayGrainDiameter = 0.001;
inline constexpr double kSiltGrainDiameter = 0.026;
inline constexpr double kSandGrainDiameter = 1.025;

double CalcGeometricMeanGrainDiameter(double AClay, double ASilt, double ASand);
// Never NaN: a variance that rounds below zero counts as zero.
double CalcGeometricStdDevGrainDiameter(double AClay, double ASilt, double ASand);
// Dg^-0.5 + 0.2 sigma_g; +inf for a grain diameter that is not positive.
double CalcPoreSizeParameter(double ADg, double ASigmaG);
// 4e-5 (0.5 / (1 - n))^(1.3 b) exp(0.01 (-6.88 clay - 3.63 silt) - 0.025) in
// m/s; none for a porosity outside [0, 1) or a pore size parameter that is no
// finite number.
std::optional<double> CalcSaturatedPermeability(double APorosity, double AB, double AClay, double ASilt);

// The specific surface area 3.89 Dg^-0.905 (m^2/g); none for a grain diameter
// that is not positive or no finite number.
std::optional<double> CalcSpecificSurfaceArea(double ADg);

// ---------------------------------------------------------------------------
// Unfrozen water content

inline constexpr double kFreezingPointKelvin = 273.16;
inline constexpr double kUnfrozenCurveSpanKelvin = 30.0;

enum class TUnfrozenCurveResult { Ok, TooFewPoints, CurveTooShort, Undefined };

// Writes APointCount points (temperature in kelvin through AToPresentation,
// unfrozen water content at most 1) from 273.16 K down in steps of
// 30 / (N - 2) K, the first with the content 1. Stops at the first failure and
// keeps the points written so far: N = 2 writes nothing, a curve shorter than
// N is filled to its end, a density, SSA or void ratio that gives no defined
// content stops at that point.
TUnfrozenCurveResult GenerateUnfrozenWaterContentCurve(double ADensity, double ASSA, double AVoidRatio, int APointCount,
                                                       std::span<TVector2d> ACurve,
                                                       const std::function<double(double)>& AToPresentation);

}  // namespace qvx
