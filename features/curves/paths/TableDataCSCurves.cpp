/*
 * Builds a table of cross-section curves with one row per distinct position and one value column
 * per step. The loose points of all steps are first merged by position into a dictionary, then
 * turned into rows, sorted by distance and numbered. Columns carry a property kind and, for
 * values, a step index, by which the cell adaptor finds its number in a row. Titles and units come
 * from a temporary chart state, so table and chart use the same texts.
 */
#include "features/curves/paths/TableDataCSCurves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/AssignedObject.h"
#include "core/Translate.h"
#include "features/curves/paths/CsCurvesGraphState.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace table_data_cs_curves {

// Points this close per coordinate are the same point of the table.
constexpr double kCsCurvesTablePositionTolerance = 1e-10;

// AItem must be a non-null pointer that was a TObject pointer before it became void. The cast goes
// back through TObject so that the compiler can adjust the address to the derived row.
const TCrossSectionCurvesTableRowData& CsCurvesRowOf(const void* AItem) {
  return *static_cast<const TCrossSectionCurvesTableRowData*>(static_cast<const TObject*>(AItem));
}

// Used in the constructor's initializer list; the table later dereferences the stored pointer
// without a test of its own, so the curves data must outlive the table.
const TCrossSectionCurvesData* CheckedCsCurvesData(const TCrossSectionCurvesData* AData) {
  return TAssignedObject<const TCrossSectionCurvesData>(AData).Get();
}

}  // namespace table_data_cs_curves

using namespace table_data_cs_curves;

// --- the cells -----------------------------------------------------------------------------------

double TColumnDataAdaptorCSCurves::AsDouble(const void* AItem) const {
  if (!AItem) return 0.0;
  const TCrossSectionCurvesTableRowData& row = CsCurvesRowOf(AItem);
  using K = TCSCurvesPropIndex;
  switch (FCSCurvesPropIndex) {
    case K::cpiLength: return row.Point.FDistance;
    case K::cpiAngle: return row.Point.FAngle;
    case K::cpiX: return row.Point.FPosition.X;
    case K::cpiY: return row.Point.FPosition.Y;
    case K::cpiZ: return row.Point.FPosition.Z;
    case K::cpiValue:
      // The sign is tested before the conversion to an unsigned index. An index of -1, or one past
      // the steps that have geometry, gives NaN, the same mark as a step with no value at this
      // position.
      return FIndex >= 0 && static_cast<std::size_t>(FIndex) < row.Values.size()
                 ? row.Values[static_cast<std::size_t>(FIndex)]
                 : std::numeric_limits<double>::quiet_NaN();
    case K::cpiNone:
    case K::cpiId: break;
  }
  // Reached for the point number, which is returned as a double, and for cpiNone, which gives 0.
  return AsInteger(AItem);
}

std::int32_t TColumnDataAdaptorCSCurves::AsInteger(const void* AItem) const {
  return AItem && FCSCurvesPropIndex == TCSCurvesPropIndex::cpiId ? CsCurvesRowOf(AItem).Id : 0;
}

std::string TColumnDataAdaptorCSCurves::AsString(const void* AItem) const {
  // The point number is a plain integer and bypasses the number formatting of the base class.
  if (FCSCurvesPropIndex == TCSCurvesPropIndex::cpiId) return Format("%d", {AsInteger(AItem)});
  return TColumnDataAdaptorDouble::AsString(AItem);
}

// --- the positions -------------------------------------------------------------------------------

TCsCurvePointDictionary CreatePointDictionary(const TCrossSectionCurveData& AGeometries) {
  const std::size_t steps = AGeometries.size();
  TCsCurvePointDictionary dictionary(kCsCurvesTablePositionTolerance);
  for (std::size_t s = 0; s < steps; ++s)
    for (const TCrossSectionCurveSegmentGroup& group : AGeometries[s])
      for (const TCrossSectionCurveSegment& segment : group.FSegments)
        for (const TCrossSectionCurvePoint& point : segment) {
          bool added = false;
          // The current count is handed over as the row index to store for a new position. Point
          // and values must then be appended together, or the stored indexes would no longer match
          // the two lists.
          const int at = dictionary.Positions.FindOrAdd(point.FPosition, dictionary.Count(), added);
          if (added) {
            // The first point found at a position supplies the distance and angle of the row;
            // later points there contribute only their value.
            dictionary.Points.push_back(point);
            // Every row gets a slot for each step at once, all NaN, so a step that does not pass
            // through this position stays empty and the index s is valid.
            dictionary.Values.emplace_back(steps, std::numeric_limits<double>::quiet_NaN());
          }
          // The later value at a position holds, unless it is none: where the path of an element that shows no
          // value meets that of one that does (a result hidden in one of them), the row keeps the value.
          double& value = dictionary.Values[static_cast<std::size_t>(dictionary.Positions.Value(at))][s];
          // For one step and position, 3 followed by NaN keeps 3, NaN followed by 4 gives 4, and 3
          // followed by 4 gives 4.
          if (!std::isnan(point.FValue) || std::isnan(value)) value = point.FValue;
        }
  return dictionary;
}

// --- the table -----------------------------------------------------------------------------------

TTableDataCSCurves::TTableDataCSCurves(TVisualizationProject_Abstract* AProjectManager,
                                       const TCrossSectionCurvesData* ACSCurvesData)
    : TTabelDataModel(AProjectManager), FCSCurvesData(CheckedCsCurvesData(ACSCurvesData)) {}

const TGenInfo* TTableDataCSCurves::GenInfo() const { return DataModel() ? DataModel()->GenInfo() : nullptr; }

void TTableDataCSCurves::CreateTables() { AddTable(TranslateText("Curve (cross section)"), true); }

void TTableDataCSCurves::CreateColumns() {
  const TGenInfo* genInfo = GenInfo();
  AddTableColumn<TColumnDataAdaptorCSCurves>(0, true, TranslateText("Point"),
                                             [genInfo](TColumnDataAdaptorCSCurves& AAdaptor) {
                                               AAdaptor.SetCSCurvesPropIndex(TCSCurvesPropIndex::cpiId);
                                               AAdaptor.SetIndex(-1);
                                               AAdaptor.SetGenInfo(genInfo);
                                             });
  using K = TCSCurvesPropIndex;
  for (const K kind : {K::cpiLength, K::cpiAngle, K::cpiX, K::cpiY, K::cpiZ}) AddCSCurvesColumn(kind, -1);
  // Column i reads entry i of a row's values, so the step names must be in the same order as the
  // geometries.
  for (std::size_t i = 0; i < FCSCurvesData->StepNames.size(); ++i)
    AddCSCurvesColumn(K::cpiValue, static_cast<std::int32_t>(i));
}

void TTableDataCSCurves::AddCSCurvesColumn(TCSCurvesPropIndex AKind, std::int32_t AIndex) {
  const TGenInfo* genInfo = GenInfo();
  // A throwaway state, used only to ask for titles and units; the curves themselves are not copied
  // into it.
  TCsCurveGraphState state(genInfo);
  std::string header, unit;
  using K = TCSCurvesPropIndex;
  using M = TLineVariableMode;
  const auto lineVariable = [&](M AMode) {
    state.SetLineVariableMode(AMode);
    header = state.GetAxesDescription(TAxes::XAxis);
    unit = state.GetUnit(TAxes::XAxis);
  };
  switch (AKind) {
    case K::cpiLength: lineVariable(M::lvmLength); break;
    case K::cpiAngle: lineVariable(M::lvmAngle); break;
    case K::cpiX: lineVariable(M::lvmX); break;
    case K::cpiY: lineVariable(M::lvmY); break;
    case K::cpiZ: lineVariable(M::lvmZ); break;
    case K::cpiValue:
      state.CrossSectionCurvesData().FContourType = FCSCurvesData->FContourType;
      // Both fields must be set before the Y unit is requested: the contour type decides whether
      // there is a unit, the value quantity may replace its kind.
      state.CrossSectionCurvesData().FValueQuantity = FCSCurvesData->FValueQuantity;
      header = EscapeSubAndSuperscriptCodes(FCSCurvesData->StepNames.at(static_cast<std::size_t>(AIndex)));
      unit = state.GetUnit(TAxes::YAxis);
      break;
    // cpiId ends here too, since CreateColumns adds the point number column itself.
    default: throw Exception(Format("Unexpected cross section curve property index: %d", {static_cast<int>(AKind)}));
  }
  // The lambda captures by value, so it does not depend on the locals of this call.
  TColumn* column = AddTableColumn<TColumnDataAdaptorCSCurves>(
      0, false, header, [AKind, AIndex, genInfo](TColumnDataAdaptorCSCurves& AAdaptor) {
        AAdaptor.SetCSCurvesPropIndex(AKind);
        AAdaptor.SetIndex(AIndex);
        AAdaptor.SetGenInfo(genInfo);
      });
  column->SetDataUnit(TrimColumnUnit(unit));
}

void TTableDataCSCurves::FillRows() {
  TCsCurvePointDictionary dictionary = CreatePointDictionary(FCSCurvesData->CrossSectionGeometries);
  const std::size_t count = dictionary.Points.size();
  std::vector<std::unique_ptr<TCrossSectionCurvesTableRowData>> rows;
  rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    auto row = std::make_unique<TCrossSectionCurvesTableRowData>();
    row->Point = dictionary.Points[i];
    // The dictionary is local to this call, so its value lists can be moved out instead of copied.
    row->Values = std::move(dictionary.Values[i]);
    rows.push_back(std::move(row));
  }
  // By distance; a distance that is no number (a damaged saved chart) goes last.
  std::sort(rows.begin(), rows.end(), [](const auto& A, const auto& B) {
    const double a = A->Point.FDistance, b = B->Point.FDistance;
    // A plain comparison with NaN is false both ways, which would break the ordering std::sort
    // requires. Here NaN is never less than anything and every number is less than NaN: 2, NaN,
    // 0.5 becomes 0.5, 2, NaN.
    if (std::isnan(a)) return false;
    return std::isnan(b) || a < b;
  });
  TObjectRowList& list = RowList(0);
  list.Reserve(static_cast<int>(count));
  for (std::size_t i = 0; i < count; ++i) {
    // Numbered only after sorting, so the ids follow the distance and start at 0.
    rows[i]->Id = static_cast<std::int32_t>(i);
    // Ownership passes to the row list, and rows[i] is null from here on.
    list.Add(std::move(rows[i]));
  }
}

}  // namespace qvx
