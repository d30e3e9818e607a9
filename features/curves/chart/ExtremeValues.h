// Minima and maxima of a series of points, read through a point gatherer so
// that the same search serves a curve's measured points, its computed data and
// a line series of the chart. Each run of points within a small tolerance of
// the extreme yields its first point, replaced by every later point of the run
// that goes further, plus every point equal to its predecessor.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace qvx::chart {

class TPointGatherer_Virtual {
public:
  virtual ~TPointGatherer_Virtual() = default;
  std::int32_t Count() const { return GetCount(); }
  virtual std::int32_t GetCount() const = 0;
  // ERangeError for an index outside 0 to Count - 1 (so for the others).
  virtual double GetX(std::int32_t APointIndex) const = 0;
  virtual double GetY(std::int32_t APointIndex) const = 0;
  // The value whose extremes are sought; y unless a gatherer says otherwise.
  virtual double GetData(std::int32_t APointIndex) const { return GetY(APointIndex); }
  virtual bool IsEnabled(std::int32_t APointIndex) const = 0;

protected:
  void CheckIndex(std::int32_t APointIndex) const;
};

// The x and y values of a line series; every point takes part while the series is active.
class TLineSeriesPointGatherer final : public TPointGatherer_Virtual {
public:
  TLineSeriesPointGatherer(std::span<const double> AX, std::span<const double> AY, bool AActive)
      : FX(AX), FY(AY), FActive(AActive) {}
  std::int32_t GetCount() const override { return static_cast<std::int32_t>(std::min(FX.size(), FY.size())); }
  double GetX(std::int32_t APointIndex) const override;
  double GetY(std::int32_t APointIndex) const override;
  bool IsEnabled(std::int32_t APointIndex) const override;

private:
  std::span<const double> FX;
  std::span<const double> FY;
  bool FActive;
};

class TExtremeValue {
public:
  TExtremeValue(double AX, double AY, std::int32_t AExtremeType) : FX(AX), FY(AY), FExtremeType(AExtremeType) {}
  double X() const { return FX; }
  double Y() const { return FY; }
  // -1 for a minimum, +1 for a maximum.
  std::int32_t ExtremeType() const { return FExtremeType; }

private:
  double FX;
  double FY;
  std::int32_t FExtremeType;
};

using TExtremeValueList = std::vector<TExtremeValue>;

struct TExtremeSeriesUtil {
  // All minima, then all maxima.
  static TExtremeValueList CreateExtremeValues(const TPointGatherer_Virtual& APointGatherer);
  // Enabled, and x and y finite.
  static bool IsValidPoint(const TPointGatherer_Virtual& APointGatherer, std::int32_t APointIndex);
  // The smallest (ASign -1) or largest (+1) data value of the valid points;
  // ∓ the largest double without any.
  static double GetExtremeData(const TPointGatherer_Virtual& APointGatherer, std::int32_t ASign);
  // 0.001 above a magnitude of 1, else a thousandth of it but at least 1e-9.
  static double GetExtremeTolerance(double AMagnitude);
  // Marker size of the extremes of a curve whose markers are AMarkerWidth wide.
  static std::int32_t GetExtremeMarkerSize(std::int32_t AMarkerWidth);
};

// The title by which the chart tells marker series of extremes from curves.
inline constexpr const char* ExtremeValueSeriesTitle = "__EXTREME_VALUE_SERIES__";

}  // namespace qvx::chart
