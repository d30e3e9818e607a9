/*
 * Keeps one curve per chosen step of a cross section chart and has only the missing steps
 * computed. Draw drops the steps no longer chosen, asks the source view's factory for the new
 * ones, appends their paths and then creates or refills the curves. FStepNrs, the path lists and
 * the step names correspond by index, and curve i shows path list i. SelectSteps repeats Draw with
 * the display manager, connection and quantity that an earlier Draw stored. The free functions at
 * the top decide which result menu items are shown and which quantity an item stands for.
 */
#include "features/curves/paths/CsCurveSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Translate.h"
#include "features/curves/Curve.h"
#include "features/curves/Graph.h"
#include "features/curves/paths/CsCurvesConnection.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

// Black, maroon, green, olive, navy, purple, teal, gray, silver, red, lime, yellow, blue, fuchsia, aqua.
const std::array<TColor, 15> CsCurvePalette{0x000000, 0x000080, 0x008000, 0x008080, 0x800000,
                                            0x800080, 0x808000, 0x808080, 0xC0C0C0, 0x0000FF,
                                            0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};

TContourType MenuItemContourType(const TCsCurvesResultMenu& AMenu) {
  // A report item takes precedence over the tag, even when it has no contour types and so yields
  // undefined.
  if (AMenu.ReportItem)
    return AMenu.ReportItem->GetContourTypes().empty() ? TContourType::ctUndefined
                                                       : AMenu.ReportItem->GetLeadingContourType();
  return static_cast<TContourType>(AMenu.Tag);
}

bool IsExcludedResultMenu(const TCsCurvesResultMenu& AMenu) {
  constexpr std::int32_t kPlasticPointHistoryItem = 645;
  const auto type = static_cast<std::int32_t>(MenuItemContourType(AMenu));
  // Both ends of the range are included. An item without a report item is judged by its type
  // alone.
  return type == 195 || (type >= 393 && type <= 398) ||
         (AMenu.ReportItem && AMenu.ReportItem->FID == kPlasticPointHistoryItem);
}

bool ResultMenuSelects(const TCsCurvesResultMenu& AMenu) {
  // An entry without subitems can be chosen whatever its type; one with subitems only if it stands
  // for a quantity of its own.
  if (AMenu.Items.empty()) return true;
  const TContourType type = MenuItemContourType(AMenu);
  return type != TContourType::ctUndefined && type != TContourType::ctNone;
}

bool ResultMenuShown(const TCsCurvesResultMenu& AMenu) {
  // Tested before the subitems, so a hidden or excluded group takes everything below it along.
  if (!AMenu.Visible || IsExcludedResultMenu(AMenu)) return false;
  if (AMenu.Items.empty()) return true;
  // The recursion lets a group disappear once nothing at any depth below it is shown.
  return std::any_of(AMenu.Items.begin(), AMenu.Items.end(),
                     [](const TCsCurvesResultMenu& AItem) { return ResultMenuShown(AItem); });
}

// The callbacks hold a reference to the project manager and the result a pointer to the project,
// so both must outlive it.
TCsCurveStepsProject CsCurveStepsProjectOf(TVisualizationProject_Abstract& AProject,
                                           TVistarProjectManager& AProjectManager) {
  TCsCurveStepsProject project;
  project.Project = &AProject;
  project.LockUpdateOnChangeStep = [&AProjectManager](bool ALocked) {
    AProjectManager.LockUpdateOnChangeStep(ALocked);
  };
  project.GetStepNr = [&AProjectManager] { return AProjectManager.StepNr(); };
  project.SetStepNr = [&AProjectManager](std::int32_t AStepNr) { AProjectManager.SetStepNr(AStepNr); };
  project.FormattedStepTime = [&AProjectManager](std::int32_t AStepNr, const std::string& AFormat) {
    return AProjectManager.GetFormattedStepTime(AStepNr, AFormat);
  };
  return project;
}

TCsCurveSteps::TCsCurveSteps(TGraph& AGraph) : FGraph(AGraph) {}

TCsCurveGraphState& TCsCurveSteps::GraphState() const {
  // The cast gives null for a missing state as well as for one of another type, so both end in the
  // exception.
  auto* state = dynamic_cast<TCsCurveGraphState*>(FGraph.SpecificGraphTypeState(TGraphType::gtCrossSectionCurves));
  if (!state) throw Exception("Fatal error: the chart has no cross section curves state");
  return *state;
}

bool TCsCurveSteps::Draw(const TCsCurveStepsProject& AProject, TDisplayManager* ADisplayManager,
                         const std::vector<std::int32_t>& AStepList, const TCsCurvesConnectionData* AConnectionData,
                         TContourType AContourType) {
  // Stored before the quantity is checked, so SelectSteps later uses these even if this call
  // returns false.
  FDisplayManager = ADisplayManager;
  FConnectionData = AConnectionData;
  if (AContourType == TContourType::ctUndefined || AContourType == TContourType::ctNone) return false;
  TCrossSectionCurvesData& data = CurvesData();
  // Another quantity: every step anew.
  if (AContourType != data.FContourType) {
    data.CrossSectionGeometries.clear();
    data.FContourType = AContourType;
    // Cleared together with the paths; otherwise the steps would pass for already computed and
    // keep no paths for the new quantity.
    FStepNrs.clear();
  }
  // In the unit the source view gives the values in.
  if (AConnectionData)
    data.FValueQuantity = AConnectionData->ValueQuantity ? AConnectionData->ValueQuantity(AContourType)
                                                         : TQuantityType_DataModel::qtdmUndefined;
  // Steps no longer chosen go with their paths (a list of paths shorter than the steps loses nothing more).
  for (std::size_t i = FStepNrs.size(); i-- > 0;)
    if (std::find(AStepList.begin(), AStepList.end(), FStepNrs[i]) == AStepList.end()) {
      // The loop runs backwards, so erasing an entry does not shift those still to be looked at.
      FStepNrs.erase(FStepNrs.begin() + static_cast<std::ptrdiff_t>(i));
      if (i < data.CrossSectionGeometries.size())
        data.CrossSectionGeometries.erase(data.CrossSectionGeometries.begin() + static_cast<std::ptrdiff_t>(i));
    }
  // With steps 3, 5, 7 held and 5, 9, 9 chosen, 3 and 7 have just gone, 5 keeps its paths and 9 is
  // computed once.
  std::vector<std::int32_t> toCompute;
  for (const std::int32_t step : AStepList)
    if (std::find(FStepNrs.begin(), FStepNrs.end(), step) == FStepNrs.end() &&
        std::find(toCompute.begin(), toCompute.end(), step) == toCompute.end())
      toCompute.push_back(step);

  TCrossSectionCurveData computed;
  {
    // The factory changes the project's step; the views must not follow it meanwhile.
    struct TLock {
      const TCsCurveStepsProject& Project;
      explicit TLock(const TCsCurveStepsProject& AProject) : Project(AProject) {
        if (Project.LockUpdateOnChangeStep) Project.LockUpdateOnChangeStep(true);
      }
      // Releasing in the destructor unlocks the views also when one of the exceptions below leaves
      // the block.
      ~TLock() {
        if (Project.LockUpdateOnChangeStep) Project.LockUpdateOnChangeStep(false);
      }
      TLock(const TLock&) = delete;
      TLock& operator=(const TLock&) = delete;
    } lock(AProject);
    // Remembered before the factory runs and put back while the lock still holds, so the views
    // find the step they had.
    const std::int32_t step = AProject.GetStepNr ? AProject.GetStepNr() : 0;
    // Required even when there is nothing to compute, as the factory is called with an empty list
    // too.
    if (!AConnectionData || !AConnectionData->CrossSectionCurveDataFactory())
      throw Exception("Fatal error: cross section curves without a source");
    if (!AProject.Project || !ADisplayManager) throw Exception("Fatal error: cross section curves without a project");
    computed = AConnectionData->CrossSectionCurveDataFactory()(*AProject.Project, *ADisplayManager, toCompute,
                                                               data.FContourType);
    if (AProject.SetStepNr) AProject.SetStepNr(step);
  }
  // Only the new paths are arranged; the kept ones went through this when they were computed.
  ArrangeCrossSectionCurvePaths(computed);
  // The computed steps after the kept ones; a factory that delivered fewer lists gives those steps no paths.
  computed.resize(toCompute.size());
  for (std::size_t i = 0; i < toCompute.size(); ++i) {
    // Kept steps stay in front whatever the order chosen: with 5 held and 2, 5 chosen, the order
    // becomes 5, 2.
    FStepNrs.push_back(toCompute[i]);
    data.CrossSectionGeometries.push_back(std::move(computed[i]));
  }
  data.CrossSectionGeometries.resize(FStepNrs.size());
  // Must come before the curves are created, since their number and titles are taken from these
  // names.
  FillStepNames(AProject);
  if (FGraph.Curves.empty()) CreateStepCurves();
  else RefillCurves();
  FGraph.SetChanged(true);
  return true;
}

bool TCsCurveSteps::SelectSteps(const TCsCurveStepsProject& AProject, const std::vector<std::int32_t>& AStepNrs,
                                TPhaseSelectionStyle APhaseSelectionStyle) {
  // Without curves Draw creates them anew, so that number, titles and colours follow the new
  // steps; refilling replaces just points and axis labels.
  FGraph.Curves.clear();
  FGraph.SettingsFlags.NumCurves = 0;
  // Set before Draw, which builds the step names by it.
  FPhaseSelectionStyle = APhaseSelectionStyle;
  return Draw(AProject, FDisplayManager, AStepNrs, FConnectionData, CurvesData().FContourType);
}

void TCsCurveSteps::FillStepNames(const TCsCurveStepsProject& AProject) {
  TCrossSectionCurvesData& data = CurvesData();
  data.StepNames.clear();
  const TPhaseDataList* phases = AProject.Project ? AProject.Project->GetPhaseList() : nullptr;
  for (const std::int32_t step : FStepNrs) {
    // No phase list, an empty one or an unknown step leads to the short title, such as "S12".
    const TPhaseData* phase = phases && phases->Count() > 0 ? phases->GetPhaseDataOfStep(step) : nullptr;
    std::string title;
    if (phase)
      title = FPhaseSelectionStyle == TPhaseSelectionStyle::pssAllSteps ? Format("%s S%d", {phase->Name(), step})
                                                                        : phase->Description();
    else title = Format("S%d", {step});
    // The step time can carry markup, which a curve title built from plain names should not show,
    // so it is reduced to plain text. Without the callback the title has no time.
    const std::string time = AProject.FormattedStepTime
                                 ? FormattedTextToPlainText(AProject.FormattedStepTime(step, TranslateText("t=%s %s")))
                                 : std::string();
    if (!time.empty()) title += " " + time;
    data.StepNames.push_back(title);
  }
}

void TCsCurveSteps::CreateStepCurves() {
  FGraph.SetGraphType(TGraphType::gtCrossSectionCurves);
  // Starting from an empty list gives each new curve the index of its step name, which the filling
  // below relies on.
  FGraph.Curves.clear();
  FGraph.SettingsFlags.NumCurves = 0;
  const std::vector<std::string>& names = CurvesData().StepNames;
  for (std::size_t i = 0; i < names.size(); ++i) {
    TCurve& curve = FGraph.AddCurve();
    TCurveDisplayOptions& options = curve.DisplayOptions();
    options.LineWidth = 2;
    // After 15 curves the colours start again: index 16 has the colour of index 1 and is told
    // apart from it by its markers.
    options.LineColor = CsCurvePalette[i % CsCurvePalette.size()];
    options.MarkerColor = options.LineColor;
    options.MarkStartOfPhase = false;
    // The first sixteen curves (indexes 0 to 15) go without markers.
    options.Markers = i > 15;
    curve.SetCurveTitle(names[i]);
    FillCurveFromGroups(i);
  }
  // Only after the curves exist, because the labels need the first curve for their units and are
  // skipped without one.
  setAxisLabels();
  FGraph.SettingsFlags.XAutoScale = true;
  FGraph.SettingsFlags.YAutoScale = true;
}

void TCsCurveSteps::FillCurveFromGroups(std::size_t AIndex) {
  const TCrossSectionCurveData& geometries = CurvesData().CrossSectionGeometries;
  // Without paths for this index the curve keeps the points it has.
  if (AIndex >= geometries.size() || AIndex >= FGraph.Curves.size() || geometries[AIndex].empty()) return;
  TCurve& curve = *FGraph.Curves[AIndex];
  // Decides which coordinate of a path point becomes the position along the line.
  const TLineVariableMode mode = GraphState().LineVariableMode();
  const double gap = std::numeric_limits<double>::quiet_NaN();
  std::vector<TPointRec> points;
  const auto add = [&](const TCrossSectionCurvePoint& APoint, double AMarker) {
    TPointRec record;
    record.SetCoordinate(curve.SpectrumTimeAxis(), GetLineVariableValue(APoint, mode));
    record.SetCoordinate(curve.SpectrumDataAxis(), APoint.FValue);
    record.SetCoordinate(TAxes::ZAxis, AMarker);
    points.push_back(record);
  };
  for (const TCrossSectionCurveSegmentGroup& group : geometries[AIndex])
    for (const TCrossSectionCurveSegment& segment : group.FSegments) {
      if (segment.empty()) continue;
      // The z value marks where a segment begins and ends: NaN at its outer records, 0 between
      // them. A segment P, Q, R becomes seven records: P with NaN, P twice with 0, Q, R twice with
      // 0, and R with NaN.
      add(segment.front(), gap);
      add(segment.front(), 0);
      for (const TCrossSectionCurvePoint& point : segment) add(point, 0);
      add(segment.back(), 0);
      add(segment.back(), gap);
    }
  // Replaces the earlier points as a whole, so filling a curve again does not add to them.
  curve.ComputedCurveData = std::move(points);
}

void TCsCurveSteps::RefillCurves() {
  setAxisLabels();
  for (std::size_t i = 0; i < FGraph.Curves.size(); ++i) FillCurveFromGroups(i);
}

void TCsCurveSteps::setAxisLabels() {
  // The chart's units come from its first curve.
  if (FGraph.Curves.empty()) return;
  FGraph.SettingsStrings.XLabel = FGraph.GetAxesDescriptionWithUnits(TAxes::XAxis);
  FGraph.SettingsStrings.YLabel = FGraph.GetAxesDescriptionWithUnits(TAxes::YAxis);
}

// Fills in the points but leaves the axis labels as the saved chart has them, unlike RefillCurves.
void TCsCurveSteps::DrawUsingSavedGraph() {
  for (std::size_t i = 0; i < FGraph.Curves.size(); ++i) FillCurveFromGroups(i);
}

}  // namespace qvx
