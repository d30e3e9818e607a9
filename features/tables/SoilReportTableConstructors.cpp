/*
 * Builds the soil result tables per node, stress point, material point and whole element.
 * CreateColumns comes first and pairs each result column with an entry of the contour type list;
 * FillTable then adds the rows, from the selected soil elements or else from the active ones.
 * Point tables keep only references in their rows, and the adaptors fetch a value from the data
 * model when a cell is read, whereas the whole-element table stores its values in container
 * columns during the fill. While rows are added, contour types that fail for an element are
 * removed together with their columns. That removal works by position, so the order of the columns
 * and of the type list must stay in step.
 */
#include "features/tables/SoilReportTableConstructors.h"

#include <cmath>
#include <limits>

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "features/tables/CrossSectionSoilTable.h"
#include "features/tables/ReportColumnHelpers.h"
#include "features/tables/base/TableContainerColumns.h"
#include "features/tables/base/TableFilters.h"
#include "features/tables/base/TableManager.h"
#include "model/ContourTypeList.h"
#include "model/GenInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {

namespace soil_report_table_constructors {

// What the numeric adaptors return for a value that is missing, hidden or failed.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Passed to the data model's result calls wherever they take a state parameter value besides the
// index.
constexpr double kNoStateParameter = std::numeric_limits<double>::infinity();

// Goes back to TElementColumnData first, the type the item pointers stand for, and only then down
// to the soil row; a direct cast from void* would skip any pointer adjustment between the two.
// Nothing is checked, so callers rule out a null item beforehand.
const TElementColumnDataSoilElement& SoilRowOf(const void* AItem) {
  return *static_cast<const TElementColumnDataSoilElement*>(static_cast<const TElementColumnData*>(AItem));
}

// True for a result column whose contour type is shown as plastic-point text; such columns are
// written and compared as text instead of as numbers.
bool IsPlasticData(const TColumnDataAdaptorReport& AAdaptor) {
  return AAdaptor.ReportNodePropIndex() == TReportNodePropIndex::rpiData &&
         IsPlasticPointContourType(AAdaptor.ContourType());
}

// Plastic-point texts without regard to case; a missing row first.
int CompareTexts(const TColumnDataAdaptorReport& AAdaptor, const void* AItem1, const void* AItem2) {
  // Two missing rows are equal. With only the first missing the result is -1, with only the second
  // missing it is 1.
  if (!AItem1 || !AItem2) return AItem1 ? 1 : (AItem2 ? -1 : 0);
  const int c = CompareTextAscii(AAdaptor.AsString(AItem1), AAdaptor.AsString(AItem2));
  // Reduces the comparison to -1, 0 or 1, whatever magnitude the text comparison gives.
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace soil_report_table_constructors

using namespace soil_report_table_constructors;
using report_columns::MakeReportColumn;
using report_columns::SetIntegerSearch;

// --- rows ---------------------------------------------------------------------------------------

std::int32_t TElementColumnDataSoilElementStressPoint::GetNumber() const {
  // A row may have been made without a stress point; it then shows number 0.
  return FStressPoint ? FStressPoint->ID() : 0;
}

// Material point ids are 64-bit but the number column is 32-bit, so an id above 2147483647 raises
// the range error instead of being cut off.
std::int32_t TElementColumnDataSoilElementMaterialPoint::GetNumber() const {
  if (FMaterialPoint.FID > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    throw ERangeError("Range check error");
  return static_cast<std::int32_t>(FMaterialPoint.FID);
}

// --- adaptors ------------------------------------------------------------------------------------

double TColumnDataAdaptorReportSoilNode::AsDouble(const void* AItem) const {
  // Fixed columns such as the number share this adaptor class; only result columns read from the
  // data model here.
  if (ReportNodePropIndex() != TReportNodePropIndex::rpiData) return TColumnDataAdaptorReport::AsDouble(AItem);
  TDataModel* dataModel = DataModel();
  if (!AItem || !dataModel) return kNaN;
  const auto& row = static_cast<const TElementColumnDataSoilElementNode&>(SoilRowOf(AItem));
  TSoilElem* element = row.SoilElement();
  // Asked per element, so one column can hold values for some elements and NaN for others.
  if (dataModel->DoSkipResultDisplay(ContourType(), element)) return kNaN;
  bool failed = false;
  // The row supplies element and node together, because the same node can be listed under several
  // elements. A failure comes back through the flag, and the returned value is then dropped.
  const double value =
      dataModel->GetSoilNodeContourTypeData(ContourType(), element, row.Node(), nullptr, StateParameterIndex(),
                                            kNoStateParameter, IsSmoothingUsed(), &failed);
  return failed ? kNaN : value;
}

// Result columns can be sorted on the plain number from AsDouble; the other columns keep the kind
// the base chooses.
TSortKeyKind TColumnDataAdaptorReportSoilNode::SortKeyKind() const {
  return ReportNodePropIndex() == TReportNodePropIndex::rpiData ? TSortKeyKind::skDouble
                                                                : TColumnDataAdaptorReport::SortKeyKind();
}

double TColumnDataAdaptorReportSoilStresspoint::AsDouble(const void* AItem) const {
  if (ReportNodePropIndex() != TReportNodePropIndex::rpiData) return TColumnDataAdaptorReport::AsDouble(AItem);
  TDataModel* dataModel = DataModel();
  if (!AItem || !dataModel) return kNaN;
  const auto& row = static_cast<const TElementColumnDataSoilElementStressPoint&>(SoilRowOf(AItem));
  TSoilElem* element = row.SoilElement();
  // The stress point is tested before the data model is asked, since AddElementRows also makes
  // rows for points it could not find.
  if (!row.StressPoint() || dataModel->DoSkipResultDisplay(ContourType(), element)) return kNaN;
  bool failed = false;
  const double value = dataModel->GetSoilStressPointContourTypeData(ContourType(), element, row.StressPoint(),
                                                                    StateParameterIndex(), kNoStateParameter, &failed);
  return failed ? kNaN : value;
}

// Plastic-point results are fetched as text; the other columns, and a null item, go to the base.
// No data model, no stress point or a failed read all give the translated "N/A".
std::string TColumnDataAdaptorReportSoilStresspoint::AsString(const void* AItem) const {
  if (!IsPlasticData(*this) || !AItem) return TColumnDataAdaptorReport::AsString(AItem);
  TDataModel* dataModel = DataModel();
  const auto& row = static_cast<const TElementColumnDataSoilElementStressPoint&>(SoilRowOf(AItem));
  if (!dataModel || !row.StressPoint()) return TranslateText("N/A");
  bool failed = false;
  std::string text = dataModel->GetSoilStressPointContourTypeText(ContourType(), row.SoilElement(), row.StressPoint(),
                                                                  StateParameterIndex(), kNoStateParameter, &failed);
  return failed ? TranslateText("N/A") : text;
}

// Plastic-point columns are ordered by the text that AsString shows, so the order follows the
// translated wording and "N/A" sorts among the other texts.
int TColumnDataAdaptorReportSoilStresspoint::Compare(const void* AItem1, const void* AItem2) const {
  if (IsPlasticData(*this)) return CompareTexts(*this, AItem1, AItem2);
  return TColumnDataAdaptorReport::Compare(AItem1, AItem2);
}

TSortKeyKind TColumnDataAdaptorReportSoilStresspoint::SortKeyKind() const {
  // Plastic-point columns are kept out of the numeric key, as sorting by number would bypass the
  // text order that Compare defines.
  if (ReportNodePropIndex() == TReportNodePropIndex::rpiData && !IsPlasticData(*this)) return TSortKeyKind::skDouble;
  return TColumnDataAdaptorReport::SortKeyKind();
}

double TColumnDataAdaptorReportSoilMaterialpoint::AsDouble(const void* AItem) const {
  if (ReportNodePropIndex() != TReportNodePropIndex::rpiData) return TColumnDataAdaptorReport::AsDouble(AItem);
  TDataModel* dataModel = DataModel();
  if (!AItem || !dataModel) return kNaN;
  const auto& row = static_cast<const TElementColumnDataSoilElementMaterialPoint&>(SoilRowOf(AItem));
  if (dataModel->DoSkipResultDisplay(ContourType(), row.SoilElement())) return kNaN;
  // This call has no failure flag. AddElementRows therefore tries each contour type inside a try
  // block during the fill and removes the columns of those that throw.
  return dataModel->GetSoilMaterialPointContourTypeData(ContourType(), row.MaterialPoint(), StateParameterIndex(),
                                                        kNoStateParameter);
}

// Same split as for stress points, but the row holds the material point itself, so only the data
// model can be missing.
std::string TColumnDataAdaptorReportSoilMaterialpoint::AsString(const void* AItem) const {
  if (!IsPlasticData(*this) || !AItem) return TColumnDataAdaptorReport::AsString(AItem);
  TDataModel* dataModel = DataModel();
  if (!dataModel) return TranslateText("N/A");
  const auto& row = static_cast<const TElementColumnDataSoilElementMaterialPoint&>(SoilRowOf(AItem));
  return dataModel->GetSoilMaterialPointContourTypeText(ContourType(), row.MaterialPoint(), StateParameterIndex(),
                                                        kNoStateParameter);
}

int TColumnDataAdaptorReportSoilMaterialpoint::Compare(const void* AItem1, const void* AItem2) const {
  if (IsPlasticData(*this)) return CompareTexts(*this, AItem1, AItem2);
  return TColumnDataAdaptorReport::Compare(AItem1, AItem2);
}

TSortKeyKind TColumnDataAdaptorReportSoilMaterialpoint::SortKeyKind() const {
  if (ReportNodePropIndex() == TReportNodePropIndex::rpiData && !IsPlasticData(*this)) return TSortKeyKind::skDouble;
  return TColumnDataAdaptorReport::SortKeyKind();
}

// --- the soil-element base ------------------------------------------------------------------------

void TTableConstructorReportSoilElement::FillTable() {
  TElementColumnDataList& rows = ElementColumnDataList();
  rows.Clear();
  // The rows need their models before any are added, and the old rows are gone even if the method
  // returns early below.
  rows.SetContext(DataModel(), Model());
  TDataModel* dataModel = DataModel();
  if (TSoilElemList* selected = SoilElements(); selected && selected->Count() > 0) {
    const int count = selected->Count();
    // Room is estimated from the first element for all of them, so the first item must exist; the
    // count test above guarantees that the list is not empty.
    ReserveRows(*selected->Items(0), count);
    for (int i = 0; i < count; ++i) {
      TSoilElem* element = selected->Items(i);
      AddElementRows(element, element->Cluster());
      DoProgress(i + 1, count);
    }
    return;
  }
  if (!dataModel) return;
  const TSoilElemList& all = dataModel->SoilElementList();
  const int count = all.Count();
  int active = 0;
  const TSoilElem* first = nullptr;
  // A first pass counts the active elements and finds the first one, so that room is reserved for
  // these alone: with 1000 elements of which 400 are active, ReserveRows gets 400.
  for (int i = 0; i < count; ++i)
    if (const TSoilElem* element = all.Items(i); element && element->IsActive()) {
      if (!first) first = element;
      ++active;
    }
  if (first) ReserveRows(*first, active);
  for (int i = 0; i < count; ++i) {
    TSoilElem* element = all.Items(i);
    if (element && element->IsActive()) AddElementRows(element, element->Cluster());
    // Progress counts inactive elements too, so it still ends at count of count.
    DoProgress(i + 1, count);
  }
}

// Gives the material and cluster filters their choices. A column must be a referrer column with a
// report adaptor and an enum filter to be considered; the plastic-point filter passes that test as
// well, but its column is rpiData, so it is left alone here.
void TTableConstructorReportSoilElement::AfterFill() {
  TDataModel* dataModel = DataModel();
  for (int c = 0; c < TableManager()->ColumnList().Count(); ++c) {
    TColumn* column = TableManager()->ColumnList()[c];
    auto* adaptor = dynamic_cast<TColumnDataAdaptorReport*>(column->ColumnDataAdaptor());
    auto* filter = dynamic_cast<TEnumColumnFilter*>(column->Filter());
    if (!dynamic_cast<TReferrerColumn*>(column) || !adaptor || !filter) continue;
    if (adaptor->ReportNodePropIndex() == TReportNodePropIndex::rpiNodeMatDescription) {
      FillSoilMaterialFilterValues(*filter, dataModel);
    } else if (adaptor->ReportNodePropIndex() == TReportNodePropIndex::rpiNodeCluster) {
      FillClusterFilterValues(*filter, dataModel);
    }
  }
}

TColumn* TTableConstructorReportSoilElement::AddSoilElementColumn() {
  auto column = MakeReportColumn<TSoilElementColumnFormatter, TElementColumnUserInterface>(
      ElementColumnDataList(), DataModel(), TReportNodePropIndex::rpiNodeDescription);
  report_columns::SetElementSearch(*column, TranslateText("Soil element"), TranslateText("Soil element to find"),
                                   TranslateText("Find soil element"));
  TColumn* added = AddColumn(std::move(column));
  // Uses the pointer returned by AddColumn, because the local one is empty after the move.
  TableManager()->SetDefaultSearchColumn(added);
  return added;
}

TColumn* TTableConstructorReportSoilElement::AddMaterialColumn() {
  auto column = MakeReportColumn<TSoilElementColumnFormatter, TElementColumnUserInterface>(
      ElementColumnDataList(), DataModel(), TReportNodePropIndex::rpiNodeMatDescription);
  column->SetHeader(TranslateText("Material"));
  // The filter gets the column's raw address. Moving the unique_ptr into AddColumn hands over
  // ownership but leaves the column where it is, so the address stays right.
  column->SetFilter(std::make_unique<TEnumColumnFilter>(column.get()));
  return AddColumn(std::move(column));
}

// Width 0 hides the column while it stays in the column list: it keeps its filter, is found by
// AfterFill and takes up a position when result columns are addressed by index.
TColumn* TTableConstructorReportSoilElement::AddHiddenMaterialColumn() {
  TColumn* column = AddMaterialColumn();
  column->SetWidth(0);
  return column;
}

TColumn* TTableConstructorReportSoilElement::AddClusterColumn() {
  auto column = MakeReportColumn<TSoilElementColumnFormatter, TElementColumnUserInterface>(
      ElementColumnDataList(), DataModel(), TReportNodePropIndex::rpiNodeCluster);
  column->SetHeader(TranslateText("Cluster"));
  column->SetFilter(std::make_unique<TEnumColumnFilter>(column.get()));
  column->SetWidth(0);
  return AddColumn(std::move(column));
}

// The header comes from the virtual GetElementCaption, so the same code heads the column "Node" or
// "Stress point" depending on the table.
TColumn* TTableConstructorReportSoilElement::AddNumberColumn() {
  auto column = MakeReportColumn<TSoilElementColumnFormatter, TFixedColumnUserInterface>(
      ElementColumnDataList(), DataModel(), TReportNodePropIndex::rpiNodeNumber);
  column->SetHeader(GetElementCaption());
  SetIntegerSearch(*column);
  return AddColumn(std::move(column));
}

TColumn* TTableConstructorReportSoilElement::AddLocalNumberColumn() {
  return AddColumn(report_columns::MakeLocalNumberColumn(ElementColumnDataList(), DataModel()));
}

// Adds the item's types in their own order. An item without contour types gets no result column
// here, unlike with AddContourTypeColumns of the base.
void TTableConstructorReportSoilElement::AddItemContourTypeColumns() {
  const TReportInformation& item = ReportInformation();
  const std::int32_t count = item.ContourCount();
  for (std::int32_t i = 0; i < count; ++i) AddContourTypeColumn(item.GetContourType(i));
}

// Entry i of the type list belongs to column NrFixedColumns() + i, and both are deleted so that
// this stays true. With 5 fixed columns, index 2 removes the third type and column 7. All later
// entries move down by one, which is why callers walk the list from its end.
void TTableConstructorReportSoilElement::RemoveContourType(int AIndex) {
  MutableContourTypeList().Delete(AIndex);
  TableManager()->ColumnList().Delete(NrFixedColumns() + AIndex);
}

// Makes one result column and its entry in the type list. The two are added together, once per
// column, which is the pairing RemoveContourType depends on.
template <class TAdaptor>
TColumn* TTableConstructorReportSoilElement::AddResultColumn(TContourType AContourType, std::int32_t AIndex,
                                                             bool AAsParameter) {
  TDataModel* dataModel = DataModel();
  auto column = MakeReportColumn<TGroupedColumnFormatter, TDefaultColumnUserInterface, TAdaptor>(
      ElementColumnDataList(), dataModel, TReportNodePropIndex::rpiData);
  auto* adaptor = static_cast<TColumnDataAdaptorReport*>(column->ColumnDataAdaptor());
  adaptor->SetContourType(AContourType);
  adaptor->SetStateParameterIndex(AIndex);
  report_columns::SetResultHeader(*column, dataModel, AContourType, AIndex, AAsParameter,
                                  ContourTypeReportNames()[AContourType]);
  // Decided at compile time: only the stress-point table gets the plastic-point filter, and only
  // on its ctPlasticPoint column.
  if constexpr (std::is_same_v<TAdaptor, TColumnDataAdaptorReportSoilStresspoint>) {
    if (AContourType == TContourType::ctPlasticPoint)
      column->SetFilter(report_columns::CreatePlasticPointFilter(column.get()));
  }
  TColumn* added = AddColumn(std::move(column));
  MutableContourTypeList().Add(AContourType);
  return added;
}

// Adds ACount columns for one contour type, with state parameter indexes 0 to ACount - 1. A count
// of 3 gives three columns and three equal entries in the type list. The last column is returned,
// or null when the type is skipped or the count is 0. ASetUp, if given, runs on each adaptor after
// its column was added.
template <class TAdaptor>
TColumn* TTableConstructorReportSoilElement::AddResultColumns(
    TContourType AContourType, int ACount, bool AAsParameter,
    const std::function<void(TColumnDataAdaptorReport&)>& ASetUp) {
  if (IsSkipped(AContourType)) return nullptr;
  TColumn* last = nullptr;
  for (int k = 0; k < ACount; ++k) {
    last = AddResultColumn<TAdaptor>(AContourType, k, AAsParameter);
    if (ASetUp) ASetUp(*static_cast<TColumnDataAdaptorReport*>(last->ColumnDataAdaptor()));
  }
  return last;
}

// The five identifying columns must come before the results and in the same number as
// NrFixedColumns() reports, or the index arithmetic of RemoveContourType would hit the wrong
// column.
void TTableConstructorReportSoilElement::AddPointColumns() {
  AddSoilElementColumn();
  AddHiddenMaterialColumn();
  AddClusterColumn();
  AddNumberColumn();
  AddLocalNumberColumn();
  AddItemContourTypeColumns();
}

// --- nodes -----------------------------------------------------------------------------------------

void TTableConstructorReportSoilNodes::CreateColumns() { AddPointColumns(); }

std::string TTableConstructorReportSoilNodes::GetElementCaption() const { return TranslateText("Node"); }

TColumn* TTableConstructorReportSoilNodes::AddContourTypeColumn(TContourType AContourType) {
  // Smoothing is read while the columns are made and copied into each adaptor, so FSmoothed has to
  // be set before that.
  const TSmoothingType smoothing = SmoothingTypeFromBoolean(FSmoothed);
  return AddResultColumns<TColumnDataAdaptorReportSoilNode>(
      AContourType, report_columns::ResultColumnCount(DataModel(), AContourType), true,
      [smoothing](TColumnDataAdaptorReport& AAdaptor) { AAdaptor.SetSmoothingType(smoothing); });
}

// An estimate that takes each element to have as many nodes as the first: 15 nodes and 200
// elements reserve 3000 rows.
void TTableConstructorReportSoilNodes::ReserveRows(const TSoilElem& AFirst, int AElementCount) {
  ElementColumnDataList().Reserve<TElementColumnDataSoilElementNode>(AFirst.NodeCount() * AElementCount);
}

// One row per node of the element, so a node shared by neighbouring elements is listed once under
// each of them. Local numbers start at 1.
void TTableConstructorReportSoilNodes::AddElementRows(TSoilElem* ASoilElement, TCluster*) {
  TElementColumnDataList& rows = ElementColumnDataList();
  const std::int32_t nodes = ASoilElement->NodeCount();
  for (std::int32_t i = 0; i < nodes; ++i) {
    auto* row =
        rows.Add<TElementColumnDataSoilElementNode>(ASoilElement, ASoilElement->Node(i), TReportNodePropIndex::rpiNone);
    row->SetLocalEnumeration(i + 1);
  }
}

// --- stress points ----------------------------------------------------------------------------------

std::unique_ptr<TEnumColumnFilter> TTableConstructorReportSoilStressPoints::CreatePlasticPointFilter(
    TReferrerColumn* AColumn) {
  return report_columns::CreatePlasticPointFilter(AColumn);
}

void TTableConstructorReportSoilStressPoints::CreateColumns() { AddPointColumns(); }

std::string TTableConstructorReportSoilStressPoints::GetElementCaption() const { return TranslateText("Stress point"); }

TColumn* TTableConstructorReportSoilStressPoints::AddContourTypeColumn(TContourType AContourType) {
  return AddResultColumns<TColumnDataAdaptorReportSoilStresspoint>(
      AContourType, report_columns::ResultColumnCount(DataModel(), AContourType), true);
}

void TTableConstructorReportSoilStressPoints::ReserveRows(const TSoilElem& AFirst, int AElementCount) {
  ElementColumnDataList().Reserve<TElementColumnDataSoilElementStressPoint>(AFirst.NrStressPoints() * AElementCount);
}

void TTableConstructorReportSoilStressPoints::AddElementRows(TSoilElem* ASoilElement, TCluster*) {
  TDataModel* dataModel = DataModel();
  TElementColumnDataList& rows = ElementColumnDataList();
  const std::int32_t n = ASoilElement->GetNrStressPoints();
  // Stress points are numbered through the mesh element by element, n for each, starting at 1.
  // With n = 12, the element with zero-based index 3 owns the numbers 37 to 48. This holds only
  // while all elements have the same number of stress points.
  const std::int64_t e = ASoilElement->GlobalID().AsZeroBasedIndex();
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int64_t number = e * n + i + 1;
    // The product is formed in 64 bits, so a number too large for the 32-bit lookup is noticed
    // before the cast.
    if (number > std::numeric_limits<std::int32_t>::max()) throw EIntOverflow("Integer overflow");
    TStressPoint* point = dataModel ? dataModel->StressPoints().Get(static_cast<std::int32_t>(number)) : nullptr;
    // The element's first stress point serves as a probe for every type still in the list; the
    // value is ignored and only the failure counts. One failing element is enough to remove a
    // column from the whole table. Columns of the same type are all probed with index 0, so they
    // stay or go together.
    if (i == 0 && point) {
      TContourTypeList& types = MutableContourTypeList();
      // Runs backwards because a removal shifts the entries behind it, which have been tested
      // already.
      for (int k = types.Count() - 1; k >= 0; --k) {
        bool failed = false;
        dataModel->GetSoilStressPointContourTypeData(types.Items(k), ASoilElement, point, 0, kNoStateParameter,
                                                     &failed);
        if (failed) RemoveContourType(k);
      }
    }
    // The row is added even when the point was not found; its results then read as NaN or "N/A".
    auto* row = rows.Add<TElementColumnDataSoilElementStressPoint>(ASoilElement, point, TReportNodePropIndex::rpiNone);
    row->SetLocalEnumeration(i + 1);
  }
}

// --- material points --------------------------------------------------------------------------------

void TTableConstructorReportSoilMaterialPoints::CreateColumns() {
  AddSoilElementColumn();
  AddMaterialPointNumberColumn();
  AddItemContourTypeColumns();
}

std::string TTableConstructorReportSoilMaterialPoints::GetElementCaption() const {
  return TranslateText("Material point");
}

TColumn* TTableConstructorReportSoilMaterialPoints::AddMaterialPointNumberColumn() {
  auto column = MakeReportColumn<TDefaultColumnFormatter, TFixedColumnUserInterface>(
      ElementColumnDataList(), DataModel(), TReportNodePropIndex::rpiNodeNumber);
  column->SetHeader(GetElementCaption());
  SetIntegerSearch(*column);
  return AddColumn(std::move(column));
}

TColumn* TTableConstructorReportSoilMaterialPoints::AddContourTypeColumn(TContourType AContourType) {
  // Only calculation parameters are headed as parameters here, while the node and stress-point
  // tables pass true for every type.
  const bool calculated = AContourType == TContourType::ctCalcParameter;
  return AddResultColumns<TColumnDataAdaptorReportSoilMaterialpoint>(
      AContourType, report_columns::ResultColumnCount(DataModel(), AContourType, false), calculated);
}

void TTableConstructorReportSoilMaterialPoints::AddElementRows(TSoilElem* ASoilElement, TCluster*) {
  TDataModel* dataModel = DataModel();
  IMesh* mesh = dataModel ? dataModel->TessikMesh().get() : nullptr;
  TElementColumnDataList& rows = ElementColumnDataList();
  const std::int32_t n = ASoilElement->GetNrMaterialPoints(mesh);
  for (std::int32_t j = 0; j < n; ++j) {
    const std::uint64_t id = ASoilElement->GetMaterialPointID(j, mesh);
    // Checked before the row is made, so an id that the number column could not show ends the fill
    // with the range error.
    if (id > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
      throw ERangeError("Range check error");
    TMaterialPoint point;
    point.Initialize(id);
    // Tried on the first material point of each element that has any. A type that throws there
    // loses its column for the whole table.
    if (j == 0 && dataModel) {
      TContourTypeList& types = MutableContourTypeList();
      for (int k = types.Count() - 1; k >= 0; --k) {
        try {
          dataModel->GetSoilMaterialPointContourTypeData(types.Items(k), point, 0, kNoStateParameter);
        } catch (const std::exception&) {
          RemoveContourType(k);
        }
      }
    }
    auto* row =
        rows.Add<TElementColumnDataSoilElementMaterialPoint>(ASoilElement, point, TReportNodePropIndex::rpiNone);
    row->SetLocalEnumeration(j + 1);
  }
}

// --- whole elements ----------------------------------------------------------------------------------

void TTableConstructorReportSoilWholeElements::CreateColumns() {
  AddSoilElementColumn();
  AddMaterialColumn();
  const TReportInformation& item = ReportInformation();
  for (std::int32_t i = 0; i < item.ContourCount(); ++i)
    TTableConstructorReport::AddContourTypeColumn(item.GetContourType(i));
  // Placed after the results, so only the element and material columns stand ahead of them; the
  // result columns are then found at NrFixedColumns() + i.
  AddClusterColumn();
}

std::string TTableConstructorReportSoilWholeElements::GetElementCaption() const {
  return TranslateText("Soil element");
}

void TTableConstructorReportSoilWholeElements::ReserveRows(const TSoilElem&, int AElementCount) {
  ElementColumnDataList().Reserve<TElementColumnDataSoilElement>(AElementCount);
  TColumnList& columns = TableManager()->ColumnList();
  // Numeric result columns get room for the new values on top of those they hold; text columns are
  // passed over.
  for (int i = 0; i < ContourTypeList().Count(); ++i)
    if (auto* numbers = dynamic_cast<TDoubleContainerColumn*>(columns[NrFixedColumns() + i]))
      numbers->SetCapacity(numbers->Count() + AElementCount);
}

void TTableConstructorReportSoilWholeElements::AddElementRows(TSoilElem* ASoilElement, TCluster*) {
  TDataModel* dataModel = DataModel();
  TContourTypeList& types = MutableContourTypeList();
  // The element's value of each type, read once: a type it fails for loses its column.
  FValues.assign(static_cast<std::size_t>(types.Count()), kNaN);
  if (dataModel) {
    for (int k = types.Count() - 1; k >= 0; --k) {
      bool failed = false;
      const double value = dataModel->GetSoilContourTypeData(types.Items(k), ASoilElement, &failed);
      if (failed) {
        RemoveContourType(k);
        // Keeps the values aligned with the shortened type list. If the second of three types
        // fails, the third value moves from index 2 to 1, just as its type and column do.
        FValues.erase(FValues.begin() + k);
      } else {
        FValues[static_cast<std::size_t>(k)] = value;
      }
    }
  }
  // One row here and one value in each container column below: the containers are matched to rows
  // by position, so every element must add to both.
  ElementColumnDataList().Add<TElementColumnDataSoilElement>(ASoilElement, TReportNodePropIndex::rpiNone);
  TColumnList& columns = TableManager()->ColumnList();
  for (int i = 0; i < types.Count(); ++i) {
    const TContourType type = types.Items(i);
    TColumn* column = columns[NrFixedColumns() + i];
    if (auto* numbers = dynamic_cast<TDoubleContainerColumn*>(column)) {
      const bool skipped = !dataModel || dataModel->DoSkipResultDisplay(type, ASoilElement);
      // A hidden result is still added, as NaN; leaving it out would shift the values of all later
      // elements up by one row.
      numbers->Add(skipped ? kNaN : FValues[static_cast<std::size_t>(i)]);
    } else if (auto* texts = dynamic_cast<TStringContainerColumn*>(column)) {
      bool failed = false;
      texts->Add(dataModel ? dataModel->GetSoilContourTypeText(type, ASoilElement, &failed) : TranslateText("N/A"));
    }
  }
}

}  // namespace qvx
