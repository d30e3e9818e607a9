/*
 * Holds the state behind a window that lists a project's charts and curve points: rows, focused
 * row, preview, button state and visible pages. Chart commands go to the project's TCurvesManager
 * by graph index; copying and deleting then rebuild the rows and focus one again. FActiveGraph may
 * be used only while FChartButtonsEnabled is true, which FocusRow alone decides. A change of
 * project passes through UpdateProject, which hands it on to both point frames as well.
 */
#include "features/curves/CurvesManagerFormModel.h"

#include <utility>

#include "features/curves/CurvesManager.h"
#include "features/curves/Graph.h"
#include "project/manager/VistarProjectManager.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace curves_manager_form {

TCurvesManager* curvesManagerOf(TVistarProjectManager* AProject) {
  return AProject ? dynamic_cast<TCurvesManager*>(AProject->CurvesManager()) : nullptr;
}

// The charts file read once, when the window first shows the project's charts.
void prepare(TCurvesManager* AManager) {
  // Reading is skipped once the list is loaded, so showing the project again does not replace
  // charts added or changed since.
  if (AManager && !AManager->GraphList().LoadedFromDisk()) AManager->PrepareGraphs();
}

}  // namespace curves_manager_form

using namespace curves_manager_form;

TCurvesManagerFormModel::TCurvesManagerFormModel(TVistarProjectManager* AProjectManager)
    : Points(AProjectManager),
      SelectPoints(AProjectManager, TSelectionTarget::stChartPoints),
      FProjectManager(AProjectManager),
      FCurvesManager(curvesManagerOf(AProjectManager)) {
  prepare(FCurvesManager);
  FillChartList();
  FSelectPointsPageVisible = false;
  pagesByCallType();
  FActivePage = FChartsPageVisible ? TCurvesManagerPage::tsCharts : TCurvesManagerPage::tsPoints;
  if (!FRows.empty()) FocusRow(0);
}

// Charts are offered only for calculation results and intermediate previews. Losing that page
// moves the user to the points page, but gaining it does not switch back by itself.
void TCurvesManagerFormModel::pagesByCallType() {
  const TCallType type = FProjectManager ? FProjectManager->GetCallType() : TCallType::cltUndefined;
  FChartsPageVisible = type == TCallType::cltCalculationResults || type == TCallType::cltPreviewIntermediateResults;
  if (!FChartsPageVisible && FActivePage == TCurvesManagerPage::tsCharts) FActivePage = TCurvesManagerPage::tsPoints;
}

void TCurvesManagerFormModel::UpdateProject(TVistarProjectManager* AProjectManager) {
  FPreview.clear();
  FProjectManager = AProjectManager;
  if (!AProjectManager) {
    FCurvesManager = nullptr;
    // The frames let go of the project too: it may be closed next.
    FRows.clear();
    FocusRow(-1);
    Points.UpdateProject(nullptr);
    SelectPoints.UpdateProject(nullptr);
    changed();
    return;
  }
  FCurvesManager = curvesManagerOf(AProjectManager);
  prepare(FCurvesManager);
  FillChartList();
  Points.UpdateProject(AProjectManager);
  SelectPoints.UpdateProject(AProjectManager);
  FSelectPointsPageVisible = false;
  if (FActivePage == TCurvesManagerPage::tsSelectPoints) FActivePage = TCurvesManagerPage::tsPoints;
  pagesByCallType();
  if (!FRows.empty()) FocusRow(0);
  else FocusRow(-1);
}

void TCurvesManagerFormModel::FillChartList() {
  FRows.clear();
  if (FCurvesManager) {
    const TGraphList& list = FCurvesManager->GraphList();
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      const TGraph& graph = list.Graph(i);
      // Charts not on disk get no row, so row and graph numbers can differ: if graph 1 of 0, 1 and
      // 2 is not on disk, row 1 stands for graph 2. That is why each row carries its graph index.
      if (!graph.OnDisk()) continue;
      FRows.push_back({graph.GetChartTitle(), FormattedTextToPlainText(graph.SettingsStrings.XLabel),
                       FormattedTextToPlainText(graph.SettingsStrings.YLabel), i});
    }
  }
  // Only the focused row is corrected here; FActiveGraph and the preview may still belong to the
  // old list. Callers follow with FocusRow to bring them in line.
  if (FFocusedRow >= static_cast<std::int32_t>(FRows.size())) FFocusedRow = -1;
  changed();
}

void TCurvesManagerFormModel::FocusRow(std::int32_t ARow) {
  // Buttons go off first and come back only for a valid row. On the early return FActiveGraph
  // keeps its old number, which the disabled buttons prevent from being used.
  FChartButtonsEnabled = false;
  if (ARow < 0 || ARow >= static_cast<std::int32_t>(FRows.size()) || !FCurvesManager) {
    FFocusedRow = -1;
    FPreview.clear();
    changed();
    return;
  }
  FFocusedRow = ARow;
  FActiveGraph = FRows[static_cast<std::size_t>(ARow)].GraphIndex;
  FPreview = FCurvesManager->GraphList().Graph(FActiveGraph).Preview();
  FChartButtonsEnabled = true;
  changed();
}

void TCurvesManagerFormModel::NewChart() {
  if (!FCurvesManager) return;
  // The window is hidden first, because ShowNewChart opens a chart window and runs the curve
  // dialog before it returns.
  if (OnHide) OnHide();
  FCurvesManager->ShowNewChart();
}

void TCurvesManagerFormModel::ShowChart() {
  if (FCurvesManager && FChartButtonsEnabled) FCurvesManager->ShowChart(FActiveGraph);
}

void TCurvesManagerFormModel::CopyChart() {
  if (!FCurvesManager || !FChartButtonsEnabled) return;
  const std::int32_t copied = FActiveGraph;
  FCurvesManager->CopyChart(copied);
  FillChartList();
  if (FRows.empty()) {
    FocusRow(-1);
    return;
  }
  // The copy follows its original in the list.
  std::int32_t row = static_cast<std::int32_t>(FRows.size()) - 1;
  // After copying graph 1 the row with graph index 2 is wanted. If no row has it, the last row
  // keeps the focus.
  for (std::size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i].GraphIndex == copied + 1) row = static_cast<std::int32_t>(i);
  FocusRow(row);
}

void TCurvesManagerFormModel::DeleteChart() {
  if (!FCurvesManager || !FChartButtonsEnabled) return;
  FCurvesManager->DeleteChart(FActiveGraph);
  // The rows must be rebuilt before anything is focused, as their stored graph indexes date from
  // before the deletion.
  FillChartList();
  FocusRow(FRows.empty() ? -1 : 0);
}

void TCurvesManagerFormModel::DeleteKey() {
  if (FChartButtonsEnabled) DeleteChart();
}

void TCurvesManagerFormModel::SetCurvePointSearchFunc(TCurvePointSearchFunc AFunc, bool AFormVisible) {
  if (!AFormVisible) return;
  // Read before AFunc is moved away below, since a moved-from function need not keep its state. An
  // empty function hides the selection page and leaves it if it was active.
  FSelectPointsPageVisible = static_cast<bool>(AFunc);
  if (!FSelectPointsPageVisible && FActivePage == TCurvesManagerPage::tsSelectPoints)
    FActivePage = TCurvesManagerPage::tsPoints;
  SelectPoints.SetCurvePointSearchFunc(std::move(AFunc));
  changed();
}

void TCurvesManagerFormModel::SetSelectedPoint(const TQvxPointRec& APointInStorageUnit) {
  // The point is passed on even while the selection page is hidden; only the switch to that page
  // depends on its being visible.
  SelectPoints.SetSelectedPoint(APointInStorageUnit);
  if (FSelectPointsPageVisible) FActivePage = TCurvesManagerPage::tsSelectPoints;
  changed();
}

}  // namespace qvx
