// The state of the curves manager window ("Curves manager") of the active
// project: the page "Charts" (the saved charts with a preview and New, Show,
// Copy, Delete), "Curve points" and "Select points" (the point lists). The
// window mirrors it; the chart operations are the project's curves manager's.
//
//   TCurvesManagerFormModel form(&project);
//   form.FocusRow(0);                       // its preview, Show/Copy/Delete on
//   form.CopyChart();                       // the copy's row focused next
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "features/curves/CurvePointLists.h"
#include "runtime/Enum.h"

namespace qvx {

class TCurvesManager;
class TVistarProjectManager;

#define QVX_CURVES_MANAGER_PAGE(X) X(tsCharts) X(tsPoints) X(tsSelectPoints)
QVX_ENUM(TCurvesManagerPage, std::uint8_t, QVX_CURVES_MANAGER_PAGE)
#undef QVX_CURVES_MANAGER_PAGE

struct TChartListRow {
  std::string Title, XAxis, YAxis;
  // The chart's index in the chart list.
  std::int32_t GraphIndex = 0;
};

class TCurvesManagerFormModel {
public:
  // The frames made and the project's charts listed (read from disk once).
  explicit TCurvesManagerFormModel(TVistarProjectManager* AProjectManager);

  // Another active project, or none.
  void UpdateProject(TVistarProjectManager* AProjectManager);
  TVistarProjectManager* ProjectManager() const { return FProjectManager; }
  TCurvesManager* CurvesManager() const { return FCurvesManager; }

  // The charts on disk, in the list's order.
  void FillChartList();
  const std::vector<TChartListRow>& Rows() const { return FRows; }
  // A row focused (-1: none): its chart's preview and the buttons.
  void FocusRow(std::int32_t ARow);
  std::int32_t FocusedRow() const { return FFocusedRow; }
  std::int32_t ActiveGraph() const { return FActiveGraph; }
  // The focused chart's preview (SVG bytes); empty without one.
  const std::vector<std::uint8_t>& Preview() const { return FPreview; }
  bool ShowEnabled() const { return FChartButtonsEnabled; }
  bool CopyEnabled() const { return FChartButtonsEnabled; }
  bool DeleteEnabled() const { return FChartButtonsEnabled; }

  // Only for calculation results and previews of intermediate results.
  bool ChartsPageVisible() const { return FChartsPageVisible; }
  bool SelectPointsPageVisible() const { return FSelectPointsPageVisible; }
  TCurvesManagerPage ActivePage() const { return FActivePage; }
  void SetActivePage(TCurvesManagerPage APage) { FActivePage = APage; }

  // "&New": the window hidden (OnHide), then a new chart.
  void NewChart();
  void ShowChart();
  // The copy's row focused.
  void CopyChart();
  // The first row focused.
  void DeleteChart();
  // The Delete key acts as "Delete" when that is enabled.
  void DeleteKey();

  // From the active model view while the window is shown: "Select points" shown exactly when a search is set.
  void SetCurvePointSearchFunc(TCurvePointSearchFunc AFunc, bool AFormVisible);
  // The clicked point, and "Select points" made the active page when it is shown.
  void SetSelectedPoint(const TQvxPointRec& APointInStorageUnit);
  void SelectionChanged() { Points.SelectionChanged(); }

  TCurvePointsListModel Points;
  TCurveSelectPointsModel SelectPoints;
  std::function<void()> OnHide;
  std::function<void()> OnChanged;

private:
  void pagesByCallType();
  void changed() const {
    if (OnChanged) OnChanged();
  }

  TVistarProjectManager* FProjectManager = nullptr;
  TCurvesManager* FCurvesManager = nullptr;
  std::vector<TChartListRow> FRows;
  std::vector<std::uint8_t> FPreview;
  std::int32_t FFocusedRow = -1;
  std::int32_t FActiveGraph = -1;
  bool FChartButtonsEnabled = false;
  bool FChartsPageVisible = false;
  bool FSelectPointsPageVisible = false;
  TCurvesManagerPage FActivePage = TCurvesManagerPage::tsPoints;
};

}  // namespace qvx
