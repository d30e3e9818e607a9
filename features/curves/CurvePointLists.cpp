/*
 * Builds the rows behind two point lists, one of chosen curve points and one of search results, as
 * plain texts plus a pointer to each row's point. Every rebuild starts from empty rows and ends in
 * OnChanged, so a view can redraw from that callback alone. Both models share the small helpers at
 * the top, which turn a missing project or model into a null or neutral value. The row pointers
 * lead into lists held elsewhere, so rows have to be rebuilt whenever those lists change. Ticks
 * and edits go through the project's selection manager, whose mode is first matched to the
 * project's.
 */
#include "features/curves/CurvePointLists.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Translate.h"
#include "features/curves/CurvePoints.h"
#include "features/sections/NodeStressPointFinder.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Format.h"

namespace qvx {

namespace curve_point_lists {

// Null comes back for no project, for a project without curve points and for a curve points object
// of another class, so callers need just one test.
TCurvePoints* curvePointsOf(TVistarProjectManager* AProject) {
  return AProject ? dynamic_cast<TCurvePoints*>(AProject->CurvePoints()) : nullptr;
}

TGenInfo* genInfoOf(TVistarProjectManager* AProject) {
  TDataModel* model = AProject ? AProject->DataModel() : nullptr;
  return model ? model->GenInfo() : nullptr;
}

// Without a TGenInfo the length passes through unconverted; storage() does the same, so the two
// stay consistent.
double presentation(TVistarProjectManager* AProject, double AStorage) {
  const TGenInfo* info = genInfoOf(AProject);
  return info ? info->GetPresentationDistance(AStorage) : AStorage;
}

double storage(TVistarProjectManager* AProject, double APresentation) {
  const TGenInfo* info = genInfoOf(AProject);
  return info ? info->GetStorageDistance(APresentation) : APresentation;
}

// No project counts as 3D. The column setup and addCoordinates both ask this function, which keeps
// the number of texts in a row equal to the number of columns.
bool is3D(TVistarProjectManager* AProject) { return !AProject || AProject->Is3D(); }

// The coordinate columns of a point in presentation lengths (no Z in 2D).
void addCoordinates(TVistarProjectManager* AProject, const TNodeStressPoint& APoint, std::vector<std::string>& ATexts) {
  const TQvxPointRec coord = APoint.Coord();
  ATexts.push_back(FormatCurvePointCoordinate(presentation(AProject, coord.X)));
  ATexts.push_back(FormatCurvePointCoordinate(presentation(AProject, coord.Y)));
  if (is3D(AProject)) ATexts.push_back(FormatCurvePointCoordinate(presentation(AProject, coord.Z)));
}

}  // namespace curve_point_lists

using namespace curve_point_lists;

std::string FormatCurvePointCoordinate(double APresentationValue) {
  return FloatToStrF(APresentationValue, TFloatFormat::ffFixed, 4, 2);
}

// --- the chosen points ------------------------------------------------------------------------

TCurvePointsListModel::TCurvePointsListModel(TVistarProjectManager* AProjectManager)
    : FProjectManager(AProjectManager), FCurvesManager(AProjectManager ? AProjectManager->CurvesManager() : nullptr) {
  // FItemIndex is still -1 here, so the new list starts with no row selected, whereas
  // UpdateProject goes on to select row 0.
  FillPointList();
}

// The index is reset before the fill so that a row position from the previous project is not
// restored. OnChanged fires twice, once from the fill and once from SelectRow(0); with an empty
// list the index ends at -1.
void TCurvePointsListModel::UpdateProject(TVistarProjectManager* AProjectManager) {
  FProjectManager = AProjectManager;
  FCurvesManager = AProjectManager ? AProjectManager->CurvesManager() : nullptr;
  FItemIndex = -1;
  FillPointList();
  SelectRow(0);
}

// The order of the texts must match the columns set up in FillPointList. The row keeps the address
// of APoint, so it is usable only as long as that list entry lives.
void TCurvePointsListModel::addRow(const TNodeStressPoint& APoint, TCurvePoint& ACurvePoint) {
  TCurvePointListRow row;
  row.Point = &APoint;
  row.Texts.push_back(ACurvePoint.Identification());
  addCoordinates(FProjectManager, APoint, row.Texts);
  row.Texts.push_back(ACurvePoint.Origin() == TCurvePointCalcOrigin::cpcoPreCalc ? TranslateText("Pre-calc")
                                                                                 : TranslateText("Post-calc"));
  row.Texts.push_back(ACurvePoint.DataFrom() ? ACurvePoint.DataFrom()->Name() : std::string());
  FRows.push_back(std::move(row));
}

// The selection is kept by position, not by point: the old index is remembered and handed to
// SelectRow once the rows are back.
void TCurvePointsListModel::FillPointList() {
  const std::int32_t remembered = FItemIndex;
  FRows.clear();
  FColumns.clear();
  FTotalColumnWidth = 0;
  FColumns.push_back({TranslateText("Name"), 100});
  FColumns.push_back({TranslateText("X"), 50});
  FColumns.push_back({TranslateText("Y"), 50});
  if (is3D(FProjectManager)) FColumns.push_back({TranslateText("Z"), 50});
  FColumns.push_back({TranslateText("Selected"), 60});
  FColumns.push_back({TranslateText("Data from"), 156});
  // The last column is left out of the sum. In 3D that gives 100 + 50 + 50 + 50 + 60 = 310, and 6
  // columns + 1 + 18 bring it to 335; in 2D it is 260 + 5 + 1 + 18 = 284.
  for (std::size_t i = 0; i + 1 < FColumns.size(); ++i) FTotalColumnWidth += FColumns[i].Width;
  FTotalColumnWidth += static_cast<std::int32_t>(FColumns.size()) + 1 + 18;

  TCurvePoints* curvePoints = curvePointsOf(FProjectManager);
  TSelectionManager* selection = FProjectManager ? FProjectManager->SelectionManager() : nullptr;
  if (curvePoints && selection) {
    const auto addAll = [&](TNodeStressPointList* AList, TCurvePointCalcOrigin AOrigin) {
      if (!AList) return;
      for (std::int32_t i = 0; i < AList->Count(); ++i) {
        const TNodeStressPoint* point = AList->GetNodeStresspoint(i);
        // A listed point without a curve point of the same origin gets no row, so row numbers need
        // not equal positions in the selection's lists.
        if (TCurvePoint* curvePoint = curvePoints->GetPoint(*point, AOrigin)) addRow(*point, *curvePoint);
      }
    };
    // Pre-calc rows come first; post-calc rows follow only while the project shows results.
    addAll(selection->CurvePointsPreCalc(), TCurvePointCalcOrigin::cpcoPreCalc);
    if (FProjectManager->IsPostCalc()) addAll(selection->CurvePointsPostCalc(), TCurvePointCalcOrigin::cpcoPostCalc);
  }
  FItemIndex = -1;
  SelectRow(remembered);
}

// Clamps at both ends: index 4 with 4 rows becomes 3, and an empty list gives -1. The rows must be
// filled before this is called, because CanEditPoint reads them to set the buttons. OnChanged
// fires even when the index stays the same.
void TCurvePointsListModel::SelectRow(std::int32_t AIndex) {
  FItemIndex = std::min(AIndex, static_cast<std::int32_t>(FRows.size()) - 1);
  if (FItemIndex < -1) FItemIndex = -1;
  FButtonsEnabled = FItemIndex >= 0 && CanEditPoint(FItemIndex);
  if (OnChanged) OnChanged();
}

bool TCurvePointsListModel::CanEditPoint(std::int32_t ARow) const {
  if (ARow < 0 || ARow >= static_cast<std::int32_t>(FRows.size()) || !FProjectManager) return false;
  TNodeStressPointList* postCalc = FCurvesManager ? FCurvesManager->CurvePointsPostCalc() : nullptr;
  const bool isPostCalcPoint = postCalc && postCalc->Contains(FRows[static_cast<std::size_t>(ARow)].Point);
  // Comparing the two flags covers both permitted cases: a post-calc point in results, and another
  // point outside them. Without a curves manager no point counts as post-calc.
  return isPostCalcPoint == FProjectManager->IsPostCalc();
}

// CanEditPoint also checks the row's range, so it has to pass before FRows is indexed. The origin
// is taken from the project's selection mode, not from the row.
TCurvePoint* TCurvePointsListModel::curvePointOfRow(std::int32_t ARow) const {
  TCurvePoints* curvePoints = curvePointsOf(FProjectManager);
  if (!curvePoints || !CanEditPoint(ARow)) return nullptr;
  const TCurvePointCalcOrigin origin = CalcOriginOfNodeSelectionMode(FProjectManager->NodeSelectionMode());
  return curvePoints->GetPoint(*FRows[static_cast<std::size_t>(ARow)].Point, origin);
}

// The box edits a copy of the name, so cancelling leaves the curve point untouched. Once the box
// is confirmed the result is true, even if the text is the same. The refill shows the new name and
// keeps the row selected.
bool TCurvePointsListModel::RenameSelected(const TCurvePointInputQuery& AInputQuery) {
  TCurvePoint* curvePoint = curvePointOfRow(FItemIndex);
  if (!curvePoint || !AInputQuery) return false;
  std::string text = curvePoint->Identification();
  if (!AInputQuery(TranslateText("Curve point identification"),
                   TranslateText("Change the identification of the curve point"), text))
    return false;
  curvePoint->SetIdentification(text);
  FillPointList();
  return true;
}

bool TCurvePointsListModel::DeleteSelected() {
  if (!FButtonsEnabled || !CanEditPoint(FItemIndex)) return false;
  TSelectionManager* selection = FProjectManager->SelectionManager();
  if (!selection) return false;
  const std::int32_t remembered = FItemIndex;
  // The row's point is the list's entry, freed by the removal: a copy is removed.
  const std::unique_ptr<TNodeStressPoint> point = FRows[static_cast<std::size_t>(FItemIndex)].Point->Clone();
  // The rows hold addresses of entries in the list about to shrink, so they are dropped before the
  // removal.
  FRows.clear();
  selection->SetNodeSelectionMode(FProjectManager->NodeSelectionMode());
  const bool removed = selection->Remove(point.get());
  FItemIndex = -1;
  FillPointList();
  // The index was cleared for the refill, so the saved one is applied now. Deleting the last of
  // three rows asks for row 2 and gets row 1; deleting row 0 leaves the following point selected.
  SelectRow(remembered);
  return removed;
}

// --- finding points ---------------------------------------------------------------------------

TCurveSelectPointsModel::TCurveSelectPointsModel(TVistarProjectManager* AProjectManager,
                                                 TSelectionTarget ASelectionTarget)
    : FProjectManager(AProjectManager), FSelectionTarget(ASelectionTarget) {}

// Defined here because the header only forward-declares TNodeStressPointList, and the unique_ptr
// needs the complete type to delete it.
TCurveSelectPointsModel::~TCurveSelectPointsModel() = default;

// The node table points at elements of the previous project's model, so the table and its flag are
// reset together. SetupSearchControls then clears the rows that referred to the old results.
void TCurveSelectPointsModel::UpdateProject(TVistarProjectManager* AProjectManager) {
  FProjectManager = AProjectManager;
  FNodeSoil.clear();
  FNodeSoilMade = false;
  FClosestNodesAndStressPoints.reset();
  SetupSearchControls();
}

void TCurveSelectPointsModel::SetCurvePointSearchFunc(TCurvePointSearchFunc AFunc) {
  FCurvePointSearchFunc = std::move(AFunc);
  if (FCurvePointSearchFunc) SetupSearchControls();
}

void TCurveSelectPointsModel::SetSelectedPoint(const TQvxPointRec& APointInStorageUnit) {
  CoordinateX = presentation(FProjectManager, APointInStorageUnit.X);
  CoordinateY = presentation(FProjectManager, APointInStorageUnit.Y);
  CoordinateZ = presentation(FProjectManager, APointInStorageUnit.Z);
  if (OnChanged) OnChanged();
}

// Points already found are kept; the closing fillClosestList writes their rows anew to suit the
// current columns and units.
void TCurveSelectPointsModel::SetupSearchControls() {
  const TGenInfo* info = genInfoOf(FProjectManager);
  FLengthUnit = info ? info->QuantityTypeToString(TQuantityType_DataModel::qtdmDistance) : std::string();
  FZVisible = is3D(FProjectManager);
  FRows.clear();
  FColumns.clear();
  FColumns.push_back({TranslateText("Name"), 120});
  FColumns.push_back({TranslateText("X"), 50});
  FColumns.push_back({TranslateText("Y"), 50});
  if (FZVisible) FColumns.push_back({TranslateText("Z"), 50});
  FColumns.push_back({TranslateText("Data from"), 260});
  fillClosestList();
}

void TCurveSelectPointsModel::SearchClosest() {
  if (!FCurvePointSearchFunc) return;
  // The edits hold presentation lengths while the search function expects storage units, so
  // SetSelectedPoint's conversion is undone here.
  const TQvxPointRec point{storage(FProjectManager, CoordinateX), storage(FProjectManager, CoordinateY),
                           storage(FProjectManager, CoordinateZ)};
  FClosestNodesAndStressPoints.reset();
  FClosestNodesAndStressPoints = FCurvePointSearchFunc(point);
  // The list is cut by count alone and not sorted here, so which points remain depends on the
  // order the search function returns: of 73 found, 50 stay.
  if (FClosestNodesAndStressPoints && FClosestNodesAndStressPoints->Count() > MaxClosestPoints)
    FClosestNodesAndStressPoints->SetCount(MaxClosestPoints);
  // The mode must be set before the listing, since fillClosestList reads the ticks from the curve
  // points active in that mode.
  if (FProjectManager)
    if (TSelectionManager* selection = FProjectManager->SelectionManager())
      selection->SetNodeSelectionMode(FProjectManager->NodeSelectionMode());
  fillClosestList();
}

void TCurveSelectPointsModel::SearchById(double AId) {
  FClosestNodesAndStressPoints.reset();
  TDataModel* model = FProjectManager ? FProjectManager->DataModel() : nullptr;
  if (model) {
    // Rounding comes first, then the clamp, because converting a double outside the 32-bit range
    // is undefined: 12.5 becomes 13 and 3e9 becomes 2147483647. MaxClosestPoints does not apply to
    // this search.
    const auto id = static_cast<std::int32_t>(std::clamp(std::round(AId), -2147483648.0, 2147483647.0));
    const TEqualIdSearchCriteria criteria(id);
    FClosestNodesAndStressPoints =
        TNodeStressPointFinder().FindNodesAndStressPoints(*model, static_cast<const TSearchCriteria&>(criteria), 0);
    if (TSelectionManager* selection = FProjectManager->SelectionManager())
      selection->SetNodeSelectionMode(FProjectManager->NodeSelectionMode());
  }
  fillClosestList();
}

// Null means no soil element to name: no model, a stress point whose element is missing or
// filtered, a point that is neither node nor stress point, or a node absent from the table.
const TSoilElem* TCurveSelectPointsModel::soilElementOf(const TNodeStressPoint& APoint) {
  TDataModel* model = FProjectManager ? FProjectManager->DataModel() : nullptr;
  if (!model) return nullptr;
  if (APoint.IsStressPoint()) {
    const TSoilElem* element = APoint.StressPoint() ? APoint.StressPoint()->SoilElement() : nullptr;
    return element && !element->IsFiltered() ? element : nullptr;
  }
  if (!APoint.IsNode()) return nullptr;
  // One pass over the elements for every search to come, not one per point found.
  if (!FNodeSoilMade) {
    // Set before the pass, so a model without soil elements is not scanned again for each point.
    // The table then stands until UpdateProject clears it.
    FNodeSoilMade = true;
    for (const TSoilElem* element : model->SoilElementList()) {
      if (!element) continue;
      for (std::int32_t i = 0; i < element->NodeCount(); ++i) {
        const std::int32_t id = element->Node(i).ID();
        if (id < 0) continue;
        // The table is indexed directly by node number and grows as needed: node 7 with a size of
        // 5 resizes it to 8, and the gaps stay null.
        if (static_cast<std::size_t>(id) >= FNodeSoil.size()) FNodeSoil.resize(static_cast<std::size_t>(id) + 1);
        // A node shared by several elements keeps the first one in list order, so its data source
        // does not vary between searches.
        if (!FNodeSoil[static_cast<std::size_t>(id)]) FNodeSoil[static_cast<std::size_t>(id)] = element;
      }
    }
  }
  const std::int32_t id = APoint.ID();
  // The size check is needed because a point's number can lie beyond the highest soil node.
  return id >= 0 && static_cast<std::size_t>(id) < FNodeSoil.size() ? FNodeSoil[static_cast<std::size_t>(id)] : nullptr;
}

void TCurveSelectPointsModel::fillClosestList() {
  FRows.clear();
  TNodeStressPointList* found = FClosestNodesAndStressPoints.get();
  if (!found || !FProjectManager) {
    if (OnChanged) OnChanged();
    return;
  }
  TDataModel* model = FProjectManager->DataModel();
  TModel* entityModel = model ? FProjectManager->GetModel() : nullptr;
  std::vector<TEntityProxy*> proxies;
  // Fetched once for the whole listing and passed to each row's lookup.
  if (entityModel) proxies = FProjectManager->GetEntityProxies();
  TSelectionManager* selection = FProjectManager->SelectionManager();
  TNodeStressPointList* active = nullptr;
  if (selection && selection->NodeSelectionMode() != TNodeSelectionMode::nsmNone) {
    try {
      active = &selection->ActiveCurvePoints();
    } catch (const std::exception&) {
      // If the active list can't be had, the listing goes on with no row ticked.
      active = nullptr;
    }
  }
  for (std::int32_t i = 0; i < found->Count(); ++i) {
    const TNodeStressPoint& point = *found->GetNodeStresspoint(i);
    // A point with no structure type is treated as soil.
    const bool soil =
        point.StructureType() == TStructureType::fsNone || point.StructureType() == TStructureType::fsSoil;
    TQvxObservableObject* entity = nullptr;
    // Soil points are traced through their element, structure points directly. Soil material
    // points match neither branch, so their data source stays empty.
    if (entityModel && soil && !point.IsMaterialPoint())
      entity = curve_points::FindSoilElementEntityProxy(*entityModel, proxies, soilElementOf(point));
    else if (entityModel && !soil)
      entity = curve_points::FindCurvePointEntityProxy(*model, *entityModel, proxies, point);
    const std::string dataFrom = entity ? entity->Name() : std::string();
    TCurvePointListRow row;
    row.Point = &point;
    // A rigid body is named after its entity, so that name appears in both the first and last
    // columns; other points show their type caption and number.
    if (point.StructureType() == TStructureType::fsRigidBody) row.Texts.push_back(dataFrom);
    else
      row.Texts.push_back(
          Format("%s %d", {CurvePointTypeCaption(NSPMPTypeToCurvePointType(point.NSPMPType())), point.ID()}));
    addCoordinates(FProjectManager, point, row.Texts);
    row.Texts.push_back(dataFrom);
    // The found points come from a separate list, so the tick is decided by ContainsEqual and not
    // by looking for the same address.
    row.Checked = active && active->ContainsEqual(point);
    FRows.push_back(std::move(row));
  }
  if (OnChanged) OnChanged();
}

void TCurveSelectPointsModel::SetRowChecked(std::int32_t ARow, bool AChecked) {
  if (ARow < 0 || ARow >= static_cast<std::int32_t>(FRows.size()) || !FProjectManager) return;
  TCurvePointListRow& row = FRows[static_cast<std::size_t>(ARow)];
  // A repeated call with the same state stops here, so a point is not added or removed twice and
  // OnChanged stays silent.
  if (row.Checked == AChecked) return;
  TSelectionManager* selection = FProjectManager->SelectionManager();
  if (!selection) return;
  row.Checked = AChecked;
  if (AChecked) selection->Add(row.Point);
  else selection->Remove(row.Point);
  if (OnChanged) OnChanged();
}

}  // namespace qvx
