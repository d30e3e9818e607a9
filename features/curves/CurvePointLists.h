// The two lists through which the user picks the places curves are drawn for,
// shown in the model views' "Select points" panel and in the curves manager:
// - TCurvePointsListModel: the chosen curve points (name, coordinates, origin,
//   data source), renamed or deleted where the project's mode allows it;
// - TCurveSelectPointsModel: mesh points found by coordinates (the closest,
//   at most 50) or by number, chosen or let go with a check box.
// The frames only mirror Columns() and Rows() and call the models.
//
//   TCurveSelectPointsModel search(&project, TSelectionTarget::stChartPoints);
//   search.SetCurvePointSearchFunc(view.ClosestPointSearch());
//   search.SearchClosest({1.0, 2.0, 0.0});                  // presentation lengths
//   search.SetRowChecked(0, true);                          // the point chosen
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "runtime/Enum.h"

namespace qvx {

class TCurvePoint;
class TCurvesManager_Virtual;
class TNodeStressPoint;
class TNodeStressPointList;
class TSoilElem;
class TVistarProjectManager;

// What the points found are chosen for (kept, not used further).
#define QVX_SELECTION_TARGET(X) X(stMeshPoints) X(stChartPoints)
QVX_ENUM(TSelectionTarget, std::uint8_t, QVX_SELECTION_TARGET)
#undef QVX_SELECTION_TARGET

// A new list of the nodes and stress points closest to a point in storage units (the caller owns it).
using TCurvePointSearchFunc = std::function<std::unique_ptr<TNodeStressPointList>(const TQvxPointRec& APoint)>;
// An input box: caption, prompt and the text shown, changed in place; false when cancelled.
using TCurvePointInputQuery =
    std::function<bool(const std::string& ACaption, const std::string& APrompt, std::string& AValue)>;

struct TCurvePointListColumn {
  std::string Caption;
  // At 96 dots per inch.
  std::int32_t Width = 0;
};

struct TCurvePointListRow {
  // Caption, then one text per further column.
  std::vector<std::string> Texts;
  // The node or stress point of the row (not owned).
  const TNodeStressPoint* Point = nullptr;
  bool Checked = false;
};

// A coordinate as the lists show it: fixed, four digits of precision, two decimals, the user's separators.
std::string FormatCurvePointCoordinate(double APresentationValue);

class TCurvePointsListModel {
public:
  // The list filled for the project (may be null).
  explicit TCurvePointsListModel(TVistarProjectManager* AProjectManager);

  // Another project (or none): the list filled again and its first row selected.
  void UpdateProject(TVistarProjectManager* AProjectManager);
  // The selection changed: the list filled again.
  void SelectionChanged() { FillPointList(); }
  void FillPointList();

  const std::vector<TCurvePointListColumn>& Columns() const { return FColumns; }
  const std::vector<TCurvePointListRow>& Rows() const { return FRows; }
  // The width the list needs at 96 dots per inch.
  std::int32_t TotalColumnWidth() const { return FTotalColumnWidth; }
  // -1: no row.
  std::int32_t ItemIndex() const { return FItemIndex; }
  // At most the last row; the buttons follow.
  void SelectRow(std::int32_t AIndex);
  bool DeleteEnabled() const { return FButtonsEnabled; }
  bool RenameEnabled() const { return FButtonsEnabled; }

  // The points chosen before the calculation only before it, those chosen after only in results.
  bool CanEditPoint(std::int32_t ARow) const;
  // The selected row's curve point renamed through the box; false when nothing changed.
  bool RenameSelected(const TCurvePointInputQuery& AInputQuery);
  // The selected row's point let go; the row at its place selected again.
  bool DeleteSelected();

  std::function<void()> OnChanged;

private:
  TCurvePoint* curvePointOfRow(std::int32_t ARow) const;
  void addRow(const TNodeStressPoint& APoint, TCurvePoint& ACurvePoint);

  TVistarProjectManager* FProjectManager = nullptr;
  TCurvesManager_Virtual* FCurvesManager = nullptr;
  std::vector<TCurvePointListColumn> FColumns;
  std::vector<TCurvePointListRow> FRows;
  std::int32_t FTotalColumnWidth = 0;
  std::int32_t FItemIndex = -1;
  bool FButtonsEnabled = false;
};

class TCurveSelectPointsModel {
public:
  // At most this many of the closest points are listed.
  static constexpr std::int32_t MaxClosestPoints = 50;

  TCurveSelectPointsModel(TVistarProjectManager* AProjectManager, TSelectionTarget ASelectionTarget);
  ~TCurveSelectPointsModel();
  TCurveSelectPointsModel(const TCurveSelectPointsModel&) = delete;
  TCurveSelectPointsModel& operator=(const TCurveSelectPointsModel&) = delete;

  void UpdateProject(TVistarProjectManager* AProjectManager);
  // Set, the search controls are set up.
  void SetCurvePointSearchFunc(TCurvePointSearchFunc AFunc);
  bool HasSearchFunc() const { return static_cast<bool>(FCurvePointSearchFunc); }
  TSelectionTarget SelectionTarget() const { return FSelectionTarget; }
  // The three coordinate edits (presentation lengths).
  void SetSelectedPoint(const TQvxPointRec& APointInStorageUnit);
  double CoordinateX = 0, CoordinateY = 0, CoordinateZ = 0;

  // Unit texts, the Z input's visibility and the result list's columns.
  void SetupSearchControls();
  std::string LengthUnit() const { return FLengthUnit; }
  bool ZVisible() const { return FZVisible; }

  // The points closest to the coordinates (presentation lengths); nothing without a search function.
  void SearchClosest();
  // Every soil node, stress point, material point and structure node of that number.
  void SearchById(double AId);

  const std::vector<TCurvePointListColumn>& Columns() const { return FColumns; }
  const std::vector<TCurvePointListRow>& Rows() const { return FRows; }
  // Checked, the row's point is chosen; unchecked, let go.
  void SetRowChecked(std::int32_t ARow, bool AChecked);

  std::function<void()> OnChanged;

private:
  void fillClosestList();
  // The soil element a soil point's data comes from: a node's first element, a stress point's own.
  const TSoilElem* soilElementOf(const TNodeStressPoint& APoint);

  TVistarProjectManager* FProjectManager = nullptr;
  TSelectionTarget FSelectionTarget;
  TCurvePointSearchFunc FCurvePointSearchFunc;
  std::unique_ptr<TNodeStressPointList> FClosestNodesAndStressPoints;
  std::vector<TCurvePointListColumn> FColumns;
  std::vector<TCurvePointListRow> FRows;
  std::string FLengthUnit;
  bool FZVisible = true;
  // By node number, the first soil element using the node; made on the first listing of a project's points.
  std::vector<const TSoilElem*> FNodeSoil;
  bool FNodeSoilMade = false;
};

}  // namespace qvx
