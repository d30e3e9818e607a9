// Flow soil classification and the built-in unsaturated flow data sets.
//
// A soil with groundwater flow takes its Van Genuchten parameters, residual
// saturation, permeability and the suction lengths of the approximate model
// from one of four data sets: Standard, Hypres, USDA and Staring. For Standard,
// Hypres and USDA the soil type follows from the clay and silt fractions by a
// soil-texture triangle; for Staring the user picks the class directly.
//
// Triangle coordinates: an equilateral triangle of side 100 whose y axis points
// down; (0, 50*sqrt(3)) is 100 % sand, (50, 0) 100 % clay and
// (100, 50*sqrt(3)) 100 % silt.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "core/ClassesTypes.h"
#include "materials/classic/MaterialEnumerations.h"

namespace qvx {

// One row of a flow data set.
struct TFlowPDBrec {
  std::string_view Name;
  std::string_view Comments;  // an alternative name (Staring only)
  std::string_view Classe;    // the Staring class code ("O1", "B12")
  double Ga = 0;              // Van Genuchten g_a (per length)
  double Gl = 0;              // Van Genuchten g_l
  double Gn = 0;              // Van Genuchten g_n
  double Thetar = 0;          // residual volumetric water content
  double Thetas = 0;          // saturated volumetric water content
  double Ks = 0;              // saturated permeability (standard speed units)
  double Hs = 0;              // suction lengths of the approximate model
  double Hk = 0;
  double Csat = 0;  // carried along; nothing reads them
  double Hmin = 0;
};

inline constexpr std::size_t kFlowSoilTypeCount = 6;
inline constexpr std::size_t kUsdaSoilTypeCount = 12;
inline constexpr std::size_t kStaringSoilTypeCount = 18;

// Indexed by TFlowSoilType.
extern const std::array<TFlowPDBrec, kFlowSoilTypeCount> FlowPDBStandard;
// Hypres topsoil; the same rows as the Standard set.
extern const std::array<TFlowPDBrec, kFlowSoilTypeCount> FlowPDBHypresUpper;
// Hypres subsoil.
extern const std::array<TFlowPDBrec, kFlowSoilTypeCount> FlowPDBHypresLower;
// Indexed by TUsdaSoilType.
extern const std::array<TFlowPDBrec, kUsdaSoilTypeCount> FlowPDBUsda;
// Staring subsoil (O1 to O18, by TStaringLowerSoilType) and topsoil (B1 to
// B18, by TStaringUpperSoilType).
extern const std::array<TFlowPDBrec, kStaringSoilTypeCount> FlowPDBStaringO;
extern const std::array<TFlowPDBrec, kStaringSoilTypeCount> FlowPDBStaringB;

// Points within this of the triangle's edges still count as inside.
inline constexpr double kFlowTriangleTolerance = 1e-5;

// A point of the triangle, (x, y) in triangle coordinates.
struct TFlowTrianglePoint {
  double X = 0;
  double Y = 0;
};

// The Standard and Hypres triangle (six soil types, Organic never results).
class TFlowStandardOrHypresTriangle {
public:
  static constexpr std::size_t kPointCount = 12;
  TFlowStandardOrHypresTriangle();
  // Clay (below 2 um) and silt percentages; the sand share is the rest.
  // Every comparison is strict; NaN fails them all (and gives Coarse).
  static TFlowSoilType GetSoilType(double RatioSmall, double RatioMedium);
  // False outside the triangle; otherwise true and the point's soil type.
  bool PointInTriangle(double PointX, double PointY, TFlowSoilType& ASoilType) const;
  const std::array<TFlowTrianglePoint, kPointCount>& TrianglePoints() const { return FTrianglePoints; }

private:
  std::array<TFlowTrianglePoint, kPointCount> FTrianglePoints;
};

// The USDA triangle (twelve soil types).
class TFlowUsdaTriangle {
public:
  static constexpr std::size_t kPointCount = 26;
  TFlowUsdaTriangle();
  static TUsdaSoilType GetSoilType(double RatioSmall, double RatioMedium);
  bool PointInTriangle(double PointX, double PointY, TUsdaSoilType& ASoilType) const;
  const std::array<TFlowTrianglePoint, kPointCount>& TrianglePoints() const { return FTrianglePoints; }

private:
  std::array<TFlowTrianglePoint, kPointCount> FTrianglePoints;
};

// Both triangles, as a soil material's flow strategy holds them.
class TFlowTriangle {
public:
  TFlowSoilType GetSoilType(double RatioSmall, double RatioMedium) const;
  void GetSoilType(double RatioSmall, double RatioMedium, TUsdaSoilType& ASoilType) const;
  bool PointInTriangle(double PointX, double PointY, TFlowSoilType& ASoilType) const;
  bool PointInTriangle(double PointX, double PointY, TUsdaSoilType& ASoilType) const;
  // Writes the 12 standard vertices to entries 1 to 12 and the 26 USDA
  // vertices to entries 13 to 38, each coordinate times AScale rounded half to
  // even plus AOffset. Entry 0 is left alone. A span too short raises
  // ERangeError at the first missing entry (the earlier ones are written); a
  // coordinate beyond 32 bits raises EIntOverflow.
  void GetTrianglePoints(int AOffset, double AScale, std::span<TPoint> APoints) const;
  const TFlowStandardOrHypresTriangle& StandardOrHypresTriangle() const { return FStandardOrHypresTriangle; }
  const TFlowUsdaTriangle& UsdaTriangle() const { return FUsdaTriangle; }

private:
  TFlowStandardOrHypresTriangle FStandardOrHypresTriangle;
  TFlowUsdaTriangle FUsdaTriangle;
};

// The clay and silt percentages of a point in triangle coordinates.
double FlowTriangleClay(double PointY);
double FlowTriangleSilt(double PointX, double PointY);

}  // namespace qvx
