// The legend of one plot: the value range it covers, the number and width of its
// intervals, the colour scheme, the logarithmic and zebra options, and the table
// of contour intervals with their colours. Scene builders ask it for the colour
// of a value, the legend drawer draws its interval table, and the display
// manager owns one per view, feeds it the range of the data shown and saves it
// with the view ("LegendData").
//
// A new or reset legend has auto-scale on and the unusable bounds ±1e100: every
// value gets the caller's default colour until the first displayed extremes
// arrive. Non-finite or huge ranges never raise; they leave the range unusable.
#pragma once

#include <cstdint>
#include <vector>

#include "core/CanvasRestorer.h"
#include "core/MulticastEvent.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "visualization/core/GlobalVisualizationDefinitions.h"

namespace pugi {
class xml_node;
}

namespace qvx {

// One band of the legend: values from Low to High (both included) get Color.
struct TContourInterval {
  double Low = 0;
  double High = 0;
  TColor Color = 0;
};
using TContourIntervalArray = std::vector<TContourInterval>;

// How a legend is drawn; the display manager derives it from the plot type.
#define QVX_LEGEND_MODE(X) X(lmShading) X(lmShadingIso) X(lmLines) X(lmColorLines) X(lmDistance) X(lmQuality)
QVX_ENUM(TLegendMode, std::uint8_t, QVX_LEGEND_MODE)
#undef QVX_LEGEND_MODE

class TLegendData : public TObject {
public:
  // The number of intervals when neither the registry nor the user gives one.
  static constexpr int kFallbackNumberIntervals = 20;
  // The most intervals a legend has: a gradient's count. A negative number or
  // one above it (from a file or the registry) gives the default instead.
  static constexpr int kMaxNumberIntervals = 255;
  static constexpr int kGradientIntervals = 255;
  // The entries of GetMPMColorMap.
  static constexpr int kMPMColorMapSize = 8192;

  // Reads the default number of intervals ("LegendInterval" of the view settings).
  TLegendData();
  ~TLegendData() override;
  TLegendData(const TLegendData&) = delete;
  TLegendData& operator=(const TLegendData&) = delete;

  std::string ClassName() const override { return "TLegendData"; }

  // Copies the displayed extremes, auto-scale, legend range and interval, number
  // and default number of intervals, grey scale, gradient, zebra, colour mode,
  // logarithmic, log scale, inverse log, iso colour and value and
  // IsLargestSignalValueUp; rebuilds the intervals and sets Changed. The fixed
  // bounds and the event stay.
  void Assign(const TLegendData& ALegendData);

  // Stores the displayed extremes and recomputes the intervals.
  void SetMinMaxValues(double AMinValue, double AMaxValue);
  // Auto-scale on, range ±1e100, width 0, default number of intervals, default iso colour.
  void ResetSettings();

  // The colour of interval AValue in the colour mode; ADefaultColor below the first.
  TColor MakeLegendColor(int AValue, TColor ADefaultColor) const;
  // The colour of the last interval holding AValue (so a shared bound takes the
  // upper one); ADefaultColor when the range is unusable or no interval holds it.
  TColor GetValueColor(double AValue, TColor ADefaultColor) const;
  // A usable range that is not a single value, and an interval holds AValue.
  bool InRange(double AValue) const;
  // The value at a relative position (0: minimum, 1: maximum, clamped outside).
  double GetPostionValue(double APosition) const;
  bool HasValidRange(bool AAllowSingleValue) const;
  bool HasSingleValue() const;
  // Whether the colours run upwards: the end of larger magnitude gets the top colour.
  bool Up() const;
  // The power of ten (a multiple of 3) in which the legend's numbers are shown.
  int GetUnitExponent() const;

  void SaveToXML(pugi::xml_node& ARoot) const;
  // Raises EConvertError, naming the element, for a malformed value.
  void LoadFromXML(const pugi::xml_node& ARoot);

  // 8192 colours over the displayed range for the material-point renderer;
  // transparent black outside every interval.
  TColorMap GetMPMColorMap(double& ALegendMin, double& ALegendMax) const;
  // Fires OnLegendChanged when Changed is set (which stays set).
  void UpdateLegendListeners();
  static int NrColorModes() { return 5; }

  TMulticastEventNoArgs& OnLegendChanged() { return FOnLegendChanged; }

  bool AutoScale() const { return FLegendAutoScale; }
  void SetAutoScale(bool AValue);
  // The displayed extremes on a logarithmic legend, else the legend range.
  double GetMaxValue() const;
  double GetMinValue() const;
  void SetMaxValue(double AValue);
  void SetMinValue(double AValue);
  // The legend range itself and the width of an interval.
  double LegendMaxValue() const { return FLegendMaxValue; }
  double LegendMinValue() const { return FLegendMinValue; }
  double LegendInterval() const { return FLegendInterval; }
  double MaxDisplayedValue() const { return FMaxDisplayedValue; }
  double MinDisplayedValue() const { return FMinDisplayedValue; }
  int NumberIntervals() const { return FLegendNumberIntervals; }
  void SetNumberIntervals(int AValue);
  int DefaultNumberIntervals() const { return FLegendDefaultNumberIntervals; }
  bool IsGrayScale() const { return FLegendIsGrayScale; }
  void SetIsGrayScale(bool AValue);
  bool IsGradient() const { return FIsGradient; }
  void SetIsGradient(bool AValue);
  int ColorMode() const { return FColorMode; }
  void SetColorMode(int AValue);
  bool Changed() const { return FChanged; }
  void SetChanged(bool AValue) { FChanged = AValue; }
  bool Logarithmic() const { return FLogarithmic; }
  void SetLogarithmic(bool AValue);
  bool InverseLog() const { return FInverseLog; }
  void SetInverseLog(bool AValue);
  double LogScale() const { return FLogScale; }
  void SetLogScale(double AValue);
  bool Zebra() const { return FZebra; }
  void SetZebra(bool AValue);
  double IsoValue() const { return FIsoValue; }
  void SetIsoValue(double AValue) { FIsoValue = AValue; }
  TColor IsoColor() const { return FIsoColor; }
  void SetIsoColor(TColor AValue) { FIsoColor = AValue; }
  const TContourIntervalArray& ContourIntervalArray() const { return FContourIntervalArray; }
  bool HasFixedMin() const { return FHasFixedMin; }
  void SetHasFixedMin(bool AValue) { FHasFixedMin = AValue; }
  bool HasFixedMax() const { return FHasFixedMax; }
  void SetHasFixedMax(bool AValue) { FHasFixedMax = AValue; }
  double FixedMinValue() const { return FFixedMinValue; }
  void SetFixedMinValue(double AValue) { FFixedMinValue = AValue; }
  double FixedMaxValue() const { return FFixedMaxValue; }
  void SetFixedMaxValue(double AValue) { FFixedMaxValue = AValue; }
  bool IsLargestSignalValueUp() const { return FIsLargestSignalValueUp; }
  void SetIsLargestSignalValueUp(bool AValue) { FIsLargestSignalValueUp = AValue; }

private:
  bool RangeUnusable() const;
  // A manual legend bound: rebuilt at once, or from the displayed range under auto-scale.
  void SetLegendBound(double& ABound, double AValue);
  template <class T>
  void StoreAndRebuild(T& AField, T AValue);
  void SetDefaultIsoColor();
  void UpdateIntervals();
  void RoundIntervals();
  void BuildIntervals();
  // The default number of intervals from the registry; false when it gave none usable.
  bool ReadDefaultNumberIntervals();

  TMulticastEventNoArgs FOnLegendChanged{this};
  bool FLegendAutoScale = false;
  double FLegendMaxValue = 0;
  double FLegendMinValue = 0;
  double FLegendInterval = 0;
  int FLegendNumberIntervals = 0;
  int FLegendDefaultNumberIntervals = 0;
  bool FLegendIsGrayScale = false;
  double FMaxDisplayedValue = 0;
  double FMinDisplayedValue = 0;
  bool FChanged = false;
  TContourIntervalArray FContourIntervalArray;
  bool FZebra = false;
  int FColorMode = 0;
  bool FLogarithmic = false;
  bool FInverseLog = false;
  double FLogScale = 0;
  TColor FIsoColor = 0;
  double FIsoValue = 0;
  bool FIsGradient = false;
  bool FHasFixedMin = false;
  bool FHasFixedMax = false;
  double FFixedMaxValue = 0;
  double FFixedMinValue = 0;
  bool FIsLargestSignalValueUp = false;
};

}  // namespace qvx
