/*
 * Builds the tables that list results per structure, per structure node or per structure stress
 * point. CreateColumns adds the fixed columns and then one or more columns per contour type,
 * recording each type in the contour type list; FillTable then adds the rows, and AfterFill gives
 * the material filter its choices. Referrer columns point at the one shared row list and read
 * through their adaptors, while the element table stores its result values in the columns
 * themselves. Columns must exist before rows are added, because row creation consults the contour
 * type list and, for elements, the column positions.
 */
#include "features/tables/ReportTableConstructors.h"

#include "features/tables/ReportColumnHelpers.h"
#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "features/tables/base/TableContainerColumns.h"
#include "features/tables/base/TableFilters.h"
#include "features/tables/base/TableFormatters.h"
#include "features/tables/base/TableManager.h"
#include "model/ContourTypeList.h"
#include "model/GenInfo.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {

using report_columns::MakeReportColumn;
using report_columns::SetIntegerSearch;

// --- the report base -----------------------------------------------------------------------

TTableConstructorReport::TTableConstructorReport(TProjectManager* AProjectManager)
    : TTableConstructor(AProjectManager),
      FReportInformation(std::make_unique<TReportInformation>()),
      FElementColumnDataList(std::make_unique<TElementColumnDataList>(nullptr, nullptr)),
      FContourTypeList(std::make_unique<TContourTypeList>()) {
  // The constructor starts with the deformed mesh as its report item, held in its own object;
  // without a catalogue or that entry, the freshly created item stays as it is.
  if (const TReportInfoManager_Abstract* catalogue = GetReportInfoManager())
    if (const TReportInformation* deformed = catalogue->NamedItem(TNamedReportItem::nriDeformedMesh))
      FReportInformation->Assign(*deformed);
}

TTableConstructorReport::~TTableConstructorReport() = default;

void TTableConstructorReport::SetReportInformation(const TReportInformation& AValue) {
  // The caption and the contour columns are derived from the item when they are made, so a new
  // item has to be set before that; existing columns are not rebuilt here.
  FReportInformation->Assign(AValue);
}

void TTableConstructorReport::InitializeCaption() { TableManager()->SetCaption(FReportInformation->FDescription); }

bool TTableConstructorReport::IsSkipped(TContourType AContourType) const {
  // The axisymmetric flag counts only together with the 2D flag. A 3D table uses its own hidden
  // list and never reaches the two 2D tests.
  if (!FOnly2DColumns && IsContourTypeHiddenIn3DTables(AContourType)) return true;
  if (FOnly2DColumns && !FAxisSymetricalColumns && IsContourTypeHiddenIn2DTables(AContourType)) return true;
  // An axisymmetric table hides the same types as a plane one, except the hoop types, which pass
  // this test and are then checked for presence in the results.
  if (FOnly2DColumns && FAxisSymetricalColumns && IsContourTypeHiddenIn2DTables(AContourType) &&
      !IsAxisymmetricHoopContourType(AContourType))
    return true;
  const TResultData* results = DataModel() ? DataModel()->ResultData() : nullptr;
  // A type is dropped for being absent only when result data exists; without a model or results,
  // the columns are still made.
  return results && !results->IsContourTypePresent(AContourType);
}

void TTableConstructorReport::AddContourTypeColumns() {
  const TReportInformation& item = *FReportInformation;
  const std::int32_t count = item.ContourCount();
  // An item that names no contour types falls back to ctUtot, so the table still gets a result
  // column unless that type is skipped.
  if (count == 0) {
    AddContourTypeColumn(TContourType::ctUtot);
    return;
  }
  for (std::int32_t i = 0; i < count; ++i) AddContourTypeColumn(item.GetContourType(i));
}

TColumn* TTableConstructorReport::AddContourTypeColumn(TContourType AContourType) {
  TDataModel* dataModel = DataModel();
  // A type with three parameters gives three columns and three equal entries in the contour type
  // list. That one entry per column is what lets AddElementRows match list position to column
  // position. The result is the last column added, or null when the type is skipped or has no
  // parameters.
  const int n = report_columns::ResultColumnCount(dataModel, AContourType);
  TColumn* last = nullptr;
  for (int k = 0; k < n; ++k) {
    if (IsSkipped(AContourType)) continue;
    const auto classes =
        ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface, TColumnDataAdaptorDouble>();
    std::unique_ptr<TColumn> column;
    // Plastic points are shown as text, other types as numbers. AddElementRows tells the two apart
    // by the column's class, so a new kind of container column needs a branch there too.
    if (IsPlasticPointContourType(AContourType)) column = std::make_unique<TStringContainerColumn>(classes);
    else column = std::make_unique<TDoubleContainerColumn>(classes);
    report_columns::SetResultHeader(*column, dataModel, AContourType, k, true, ContourTypeCaptions()[AContourType]);
    last = AddColumn(std::move(column));
    FContourTypeList->Add(AContourType);
  }
  return last;
}

// --- structures ------------------------------------------------------------------------------

TStructureType TTableConstructorReportStructure::GetFirstStructureType() const {
  // The first selected structure stands for the whole table: wall column, header and material
  // choices follow its type. A missing or empty selection gives fsNone.
  const TTableStructureList* selected = StructuralElements();
  return selected && !selected->empty() ? selected->front()->StructureType() : TStructureType::fsNone;
}

std::optional<TWallColumnInfo> TTableConstructorReportStructure::GetWallColumnInfo() const {
  // The names are untranslated keys; AddWallNumberColumn translates them. An empty result means
  // the node table has no wall column.
  switch (GetFirstStructureType()) {
    case TStructureType::fsInterface: return TWallColumnInfo{"Wall node"};
    case TStructureType::fsDiscontinuity2D:
    case TStructureType::fsDiscontinuity3D: return TWallColumnInfo{"Paired node"};
    default: return std::nullopt;
  }
}

void TTableConstructorReportStructure::FillTable() {
  // Old rows go first, so a repeated fill does not append to them, and a missing selection leaves
  // the row list empty.
  ElementColumnDataList().Clear();
  ElementColumnDataList().SetContext(DataModel(), Model());
  const TTableStructureList* selected = StructuralElements();
  if (!selected) return;
  // The row count is worked out by the derived class with the same rules its AddElementRows uses;
  // a change to one has to be made in the other.
  ReserveRows(*selected);
  const auto total = static_cast<std::int64_t>(selected->size());
  std::int64_t i = 0;
  for (TStructure* structure : *selected) {
    AddElementRows(structure);
    // Progress is reported after each structure, so four structures give 1 of 4 up to 4 of 4.
    DoProgress(++i, total);
  }
}

// Looks for the material column by its properties rather than its position, then fills its filter
// with the material sets that fit the first structure's type.
void TTableConstructorReportStructure::AfterFill() {
  TDataModel* dataModel = DataModel();
  const TStructureType type = GetFirstStructureType();
  for (int c = 0; c < TableManager()->ColumnList().Count(); ++c) {
    TColumn* column = TableManager()->ColumnList()[c];
    auto* adaptor = dynamic_cast<TColumnDataAdaptorReport*>(column->ColumnDataAdaptor());
    auto* filter = dynamic_cast<TEnumColumnFilter*>(column->Filter());
    // All four conditions are needed: a plastic-point column also has a report adaptor and an enum
    // filter, but shows rpiData, so its fixed choices are left alone.
    if (!dynamic_cast<TReferrerColumn*>(column) || !adaptor || !filter ||
        adaptor->ReportNodePropIndex() != TReportNodePropIndex::rpiNodeMatDescription)
      continue;
    // Clearing first prevents doubled choices when the table is filled again; without a model the
    // filter stays empty.
    filter->EnumColumnFilterValueList().clear();
    if (!dataModel) continue;
    if (UseLegacyMaterials()) {
      // Material numbers start at 1 and a missing set is passed over without renumbering: if set 2
      // of 3 is missing, the choices keep the values 1 and 3.
      const std::int32_t m = MaterialCountForStructureType(dataModel->MaterialList(), type);
      for (std::int32_t j = 1; j <= m; ++j)
        if (const TQvxMaterial_Virtual* material = GetMaterialForStructureType(dataModel->MaterialList(), type, j))
          filter->AddValue(j, material->Identification());
    } else {
      // Same numbering as above, taken from the other material list; which list applies depends on
      // the legacy setting alone.
      const std::int32_t m = MaterialXCountForStructureType(dataModel->MaterialXList(), type);
      for (std::int32_t j = 1; j <= m; ++j)
        if (const TQvxMaterialX_Virtual* material = GetMaterialXForStructureType(dataModel->MaterialXList(), type, j))
          filter->AddValue(j, material->Identification());
    }
  }
}

TColumn* TTableConstructorReportStructure::AddStructureElementColumn() {
  auto column = MakeReportColumn<TStructureElementColumnFormatter, TElementColumnUserInterface>(
      ElementColumnDataList(), DataModel(), TReportNodePropIndex::rpiNodeDescription);
  report_columns::SetElementSearch(*column, TranslateText("Structural element"),
                                   TranslateText("Structural element to find"),
                                   TranslateText("Find structural element"));
  // Ownership moves to the table here, so the search default is set through the pointer AddColumn
  // returns, not through the emptied local one.
  TColumn* added = AddColumn(std::move(column));
  TableManager()->SetDefaultSearchColumn(added);
  return added;
}

TColumn* TTableConstructorReportStructure::AddMaterialColumn() {
  auto column = MakeReportColumn<TStructureElementColumnFormatter, TElementColumnUserInterface>(
      ElementColumnDataList(), DataModel(), TReportNodePropIndex::rpiNodeMatDescription);
  column->SetHeader(TranslateText("Material"));
  // The filter has no choices yet; AfterFill recognises this column by the filter and its property
  // index and adds them.
  column->SetFilter(std::make_unique<TEnumColumnFilter>(column.get()));
  column->SetWidth(0);
  return AddColumn(std::move(column));
}

TColumn* TTableConstructorReportStructure::AddNumberColumn() {
  auto column = MakeReportColumn<TStructureElementColumnFormatter, TFixedColumnUserInterface>(
      ElementColumnDataList(), DataModel(), TReportNodePropIndex::rpiNodeNumber);
  // The header comes from the derived class, so the node table shows "Node" here.
  column->SetHeader(TranslateText(GetElementCaption()));
  SetIntegerSearch(*column);
  return AddColumn(std::move(column));
}

TColumn* TTableConstructorReportStructure::AddWallNumberColumn(const TWallColumnInfo& AInfo) {
  auto column = MakeReportColumn<TStructureElementColumnFormatter, TFixedColumnUserInterface>(
      ElementColumnDataList(), DataModel(), TReportNodePropIndex::rpiWallNodeNumber);
  column->SetHeader(TranslateText(AInfo.Name));
  SetIntegerSearch(*column);
  return AddColumn(std::move(column));
}

TColumn* TTableConstructorReportStructure::AddLocalNumberColumn() {
  return AddColumn(report_columns::MakeLocalNumberColumn(ElementColumnDataList(), DataModel()));
}

// --- elements --------------------------------------------------------------------------------

void TTableConstructorReportStructureElement::CreateColumns() {
  AddStructureElementColumn();
  AddMaterialColumn();
  // This count must equal the columns added above, since AddElementRows finds the first result
  // column at this index.
  SetNrFixedColums(2);
  AddContourTypeColumns();
}

std::string TTableConstructorReportStructureElement::GetElementCaption() const { return "Structure"; }

void TTableConstructorReportStructureElement::AddElementRows(TStructure* AStructure) {
  // Adds one row and then one value to each result column, so value n in a container column
  // belongs to row n. Leaving out a value would shift the later ones to the wrong structure.
  ElementColumnDataList().Add<TElementColumnDataStructureElement>(AStructure, TReportNodePropIndex::rpiNone);
  TDataModel* dataModel = DataModel();
  auto& types = MutableContourTypeList();
  for (int i = 0; i < types.Count(); ++i) {
    // With two fixed columns, the second contour type (i = 1) is found in column 3. A column
    // inserted between the fixed and the result columns would break this.
    TColumn* column = TableManager()->ColumnList()[NrFixedColums() + i];
    bool hidden = false;
    if (auto* numbers = dynamic_cast<TDoubleContainerColumn*>(column))
      numbers->Add(dataModel ? dataModel->GetStructureContourTypeData(types.Items(i), AStructure, &hidden)
                             : std::numeric_limits<double>::quiet_NaN());
    else if (auto* texts = dynamic_cast<TStringContainerColumn*>(column))
      texts->Add(dataModel ? dataModel->GetStructureContourTypeText(types.Items(i), AStructure, &hidden) : "");
  }
}

// --- nodes -----------------------------------------------------------------------------------

void TTableConstructorReportStructureNodes::CreateColumns() {
  AddStructureElementColumn();
  AddMaterialColumn();
  AddNumberColumn();
  const std::optional<TWallColumnInfo> wall = GetWallColumnInfo();
  if (wall) AddWallNumberColumn(*wall);
  AddLocalNumberColumn();
  // Element, material, node number and local number make four; the wall node column makes five.
  SetNrFixedColums(wall ? 5 : 4);
  AddContourTypeColumns();
}

std::string TTableConstructorReportStructureNodes::GetElementCaption() const { return "Node"; }

TColumn* TTableConstructorReportStructureNodes::AddContourTypeColumn(TContourType AContourType) {
  // Unlike the base version, this makes at most one column per contour type and stores no values;
  // the adaptor supplies them for the rows of the shared list.
  if (IsSkipped(AContourType)) return nullptr;
  auto column =
      MakeReportColumn<TGroupedColumnFormatter, TDefaultColumnUserInterface, TColumnDataAdaptorReportStructureNode>(
          ElementColumnDataList(), DataModel(), TReportNodePropIndex::rpiData);
  auto* adaptor = static_cast<TColumnDataAdaptorReport*>(column->ColumnDataAdaptor());
  adaptor->SetContourType(AContourType);
  adaptor->SetStateParameterIndex(0);
  // The smoothing type is read when the column is made, so it has to be chosen before
  // CreateColumns runs.
  adaptor->SetSmoothingType(FSmoothingType);
  report_columns::SetResultHeader(*column, DataModel(), AContourType, 0, false, ContourTypeCaptions()[AContourType]);
  TColumn* added = AddColumn(std::move(column));
  MutableContourTypeList().Add(AContourType);
  return added;
}

bool TTableConstructorReportStructureNodes::IsAccented(const TStructure& AStructure) {
  // Decides whether a structure gets a second set of rows for its wall nodes: it must be an
  // interface or discontinuity, and the last contour column must show a displacement. The answer
  // depends on the contour type list, so it is meaningful only after the columns are made; with an
  // empty list it is false.
  const TStructureType type = AStructure.StructureType();
  auto& types = MutableContourTypeList();
  return (type == TStructureType::fsInterface || type == TStructureType::fsDiscontinuity2D ||
          type == TStructureType::fsDiscontinuity3D) &&
         types.Count() > 0 && IsAnyDisplacementContourType(types.Items(types.Count() - 1));
}

void TTableConstructorReportStructureNodes::ReserveRows(const TTableStructureList& AStructures) {
  int rows = 0;
  // An accented interface with 6 nodes counts 12 rows, any other structure with 6 nodes counts 6.
  for (const TStructure* structure : AStructures) rows += structure->Nodes().Count() * (IsAccented(*structure) ? 2 : 1);
  ElementColumnDataList().Reserve<TElementColumnDataStructureElementNode>(rows);
}

void TTableConstructorReportStructureNodes::AddElementRows(TStructure* AStructure) {
  // The structure's own nodes come first as a block, then the wall nodes as a second block. Three
  // accented nodes give six rows with local numbers 1, 2, 3, 1, 2, 3; the property index tells the
  // blocks apart.
  const bool accent = IsAccented(*AStructure);
  TElementColumnDataList& rows = ElementColumnDataList();
  const int nodes = AStructure->Nodes().Count();
  for (int i = 0; i < nodes; ++i) {
    auto* row = rows.Add<TElementColumnDataStructureElementNode>(
        AStructure, AStructure->Nodes()[i],
        accent ? TReportNodePropIndex::rpiNodeNumber : TReportNodePropIndex::rpiNone);
    row->SetLocalEnumeration(i + 1);
  }
  if (!accent) return;
  for (int i = 0; i < nodes; ++i) {
    // Wall node i is the partner of node i, so both rows carry the same local number. The loop
    // relies on there being as many wall nodes as nodes.
    auto* row = rows.Add<TElementColumnDataStructureElementNode>(AStructure, AStructure->GetNodesW(i),
                                                                 TReportNodePropIndex::rpiWallNodeNumber);
    row->SetLocalEnumeration(i + 1);
  }
}

// --- stress points ---------------------------------------------------------------------------

void TTableConstructorReportStructureStressPoints::CreateColumns() {
  AddStructureElementColumn();
  AddMaterialColumn();
  AddLocalNumberColumn();
  // Element, material and local number; this table has no node number column, so the result
  // columns start at index 3.
  SetNrFixedColums(3);
  AddContourTypeColumns();
}

std::string TTableConstructorReportStructureStressPoints::GetElementCaption() const { return "Stress point"; }

TColumn* TTableConstructorReportStructureStressPoints::AddContourTypeColumn(TContourType AContourType) {
  if (IsSkipped(AContourType)) return nullptr;
  auto column = MakeReportColumn<TGroupedColumnFormatter, TDefaultColumnUserInterface,
                                 TColumnDataAdaptorReportStructureStressPoint>(ElementColumnDataList(), DataModel(),
                                                                               TReportNodePropIndex::rpiData);
  auto* adaptor = static_cast<TColumnDataAdaptorReport*>(column->ColumnDataAdaptor());
  adaptor->SetContourType(AContourType);
  adaptor->SetStateParameterIndex(0);
  report_columns::SetResultHeader(*column, DataModel(), AContourType, 0, false, ContourTypeCaptions()[AContourType]);
  // Only this type gets a filter of named states; it must be set while the local pointer still
  // owns the column, before the move below.
  if (AContourType == TContourType::ctPlasticPoint)
    column->SetFilter(report_columns::CreatePlasticPointFilter(column.get()));
  TColumn* added = AddColumn(std::move(column));
  MutableContourTypeList().Add(AContourType);
  return added;
}

void TTableConstructorReportStructureStressPoints::ReserveRows(const TTableStructureList& AStructures) {
  int rows = 0;
  // Counts one row per stress point, just as AddElementRows adds them; a structure without stress
  // points adds none.
  for (const TStructure* structure : AStructures) rows += structure->NrStressPoints();
  ElementColumnDataList().Reserve<TElementColumnDataStructureElementStressPoint>(rows);
}

void TTableConstructorReportStructureStressPoints::AddElementRows(TStructure* AStructure) {
  TElementColumnDataList& rows = ElementColumnDataList();
  for (int i = 0; i < AStructure->NrStressPoints(); ++i) {
    auto* row = rows.Add<TElementColumnDataStructureElementStressPoint>(AStructure, AStructure->GetStressPoints(i),
                                                                        TReportNodePropIndex::rpiNone);
    // Stress points are fetched from index 0 but numbered from 1 in the table, starting again for
    // each structure.
    row->SetLocalEnumeration(i + 1);
  }
}

}  // namespace qvx
