// The logic of the developer dialogs of a result view, that their forms bind
// to: the regular result grid's offset, step and point counts; the histogram
// of a list of values; and the phases as a tree by start phase.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {

class TPhaseData;
class TPhaseDataList;
class TReportInformation;

// The "Display view" dialog: every flag and setting of a view's display
// manager, loaded from it and applied by "Update".
class TDisplayManDialog {
public:
  static constexpr int kGeometryFlagCount = 100;
  static constexpr int kViewFlagCount = static_cast<int>(EnumCount<TViewFlag>());
  static constexpr int kPlotTypeCount = static_cast<int>(EnumCount<TPlotType>());
  // Redraws the view after "Update".
  using TDoDrawEvent = std::function<void()>;

  // The image items of the installed report catalogue are the display types.
  // AProjectData is what a temporary manager is made with when another
  // display type is chosen.
  explicit TDisplayManDialog(TDisplayManProjectData AProjectData);

  // Stores the manager (not owned) and loads the controls from it.
  void SetDisplayMan(TDisplayManager* ADisplayManager);
  void LoadFromDisplayManager();
  // Chooses a display type: the plot types offered become those of that type
  // for a manager of the edited kind; the edited manager does not change.
  void ChooseDisplayType(std::int32_t AIndex);
  // "Update": applies the controls to the manager, then redraws.
  void Update();
  void ApplyToDisplayManager();

  const std::vector<const TReportInformation*>& DisplayTypes() const { return FDisplayTypes; }
  std::string DisplayTypeCaption(std::int32_t AIndex) const;
  // -1 when the manager's display type has no entry.
  std::int32_t SelectedDisplayType() const { return FSelectedDisplayType; }
  static std::string GeometryFlagCaption(int AFlag);

  // The controls. Geometry flag n is entry n − 1.
  std::array<bool, kGeometryFlagCount> GeometryFlags{};
  std::array<bool, kViewFlagCount> ViewFlags{};
  std::array<bool, kPlotTypeCount> PlotTypeEnabled{};
  // The selected plot-type button; none is allowed.
  std::optional<TPlotType> SelectedPlotType;
  bool Zebra = false;
  bool SoilTransparent = false;
  bool ContoursTransparent = false;
  bool Smoothing = false;
  bool DeformedResults = false;
  bool PositionScanline = false;
  bool ScanlineLabels = false;
  TDoDrawEvent DoDraw;

private:
  void EnablePlotTypes(TPlotTypes APlotTypes);

  TDisplayManProjectData FProjectData;
  TDisplayManager* FDisplayManager = nullptr;
  std::vector<const TReportInformation*> FDisplayTypes;
  std::int32_t FSelectedDisplayType = -1;
};

enum class TGridResultType : std::uint8_t { grtxyz, grtxy, grt12, grt1 };

// The "Grid results" dialog: per axis an offset, a step and a number of points
// over the model's size; a step and a point count are two faces of one value.
class TGridResultSizeDialog {
public:
  static constexpr double kMinStep = 0.001;
  static constexpr double kMinPoints = 1;
  static constexpr double kMaxValue = 1e100;

  // The Y and Z sizes count as at least 1.0 (X as it is). A step vector of no
  // length becomes the largest size / 30 on every axis.
  void SetGridData(TGridResultType AType, const TQvxPointRec& AOffset, const TQvxPointRec& AStep,
                   const TQvxPointRec& ATotalSize);

  // The rows shown (1 to 3) and their labels.
  std::int32_t RowCount() const;
  std::string RowLabel(std::int32_t ARow) const;

  // Edits left: values are clamped as the edits clamp them. A step changes its
  // point count, a point count its step.
  void SetOffset(std::int32_t AAxis, double AValue);
  void SetStep(std::int32_t AAxis, double AValue);
  void SetPointCount(std::int32_t AAxis, double AValue);

  const TQvxPointRec& GetResultGridOffSet() const { return FOffset; }
  const TQvxPointRec& GetResultGridStep() const { return FStep; }
  const TQvxPointRec& PointCounts() const { return FNrSteps; }
  const TQvxPointRec& TotalSize() const { return FTotalSize; }
  // "Total number of gridpoints = %d": the product of the rounded-up counts.
  std::string TotalPointsText() const;

private:
  void ComputeCounts();

  TGridResultType FType = TGridResultType::grtxyz;
  TQvxPointRec FOffset;
  TQvxPointRec FStep;
  TQvxPointRec FTotalSize;
  TQvxPointRec FNrSteps;
};

// The "Histogram" dialog: the values counted in equal bins between their
// smallest and largest value, optionally cumulative.
class THistogramDialog {
public:
  static constexpr std::int32_t kDefaultBins = 20;
  static constexpr std::int32_t kMinBins = 5;
  static constexpr std::int32_t kMaxBins = 1000;

  struct TBin {
    double Low = 0;
    double High = 0;
    std::int64_t Count = 0;
  };

  void SetValues(std::vector<double> AValues);
  // The entered number, rounded: 4 or less gives 5, above 1000 gives 1000;
  // ERangeError when the rounded number is no 32-bit integer (or no number).
  void SetBinCountText(double AValue);
  std::int32_t BinCount() const { return FBinCount; }
  bool Cumulative() const { return FCumulative; }
  void SetCumulative(bool AValue);
  // The bins of the finite values; none without any.
  const std::vector<TBin>& Bins() const { return FBins; }

private:
  void Recompute();

  std::vector<double> FValues;
  std::int32_t FBinCount = kDefaultBins;
  bool FCumulative = false;
  std::vector<TBin> FBins;
};

// The "Phase tree" dialog: the phases starting from none (start phase −1) as
// roots, under each the phases that start from it, in list order. A phase whose
// start phase is not in the list is not shown; cycles end where a phase repeats.
class TPhaseTreeDialog {
public:
  struct TNode {
    const TPhaseData* Phase = nullptr;
    std::vector<TNode> Children;
  };
  explicit TPhaseTreeDialog(const TPhaseDataList* APhaseList);
  const std::vector<TNode>& Roots() const { return FRoots; }
  // Columns "Phase", "ID", "First step", "Last step"; other columns empty.
  static std::string CellText(const TNode& ANode, std::int32_t AColumn);

private:
  std::vector<TNode> FRoots;
};

}  // namespace qvx
