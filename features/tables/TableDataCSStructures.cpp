/*
 * Builds the table of the points where a cross section meets structures. The view data cuts the
 * structures with its section, keeps the cuts whose structure is listed, and hands that list to a
 * table constructor, which makes one row per cut point. Each row points back to its cut, and the
 * result columns read their values through that pointer when asked, so nothing is copied into the
 * rows. Hence the order kept throughout: the table is taken down before the cuts are rebuilt,
 * replaced or destroyed.
 */
#include "features/tables/TableDataCSStructures.h"

#include <algorithm>
#include <limits>

#include "core/QvxIntegerList.h"
#include "core/Translate.h"
#include "features/sections/MeshCrossSection.h"
#include "features/tables/CrossSectionTableXml.h"
#include "features/tables/ReportColumnHelpers.h"
#include "features/tables/base/TableManager.h"
#include "model/GenInfo.h"
#include "model/datamodel/CrossSectionStructure.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/Structure.h"
#include "project/manager/ProjectManager.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ViewSettingsXml.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace table_data_cs_structures {

// The pointer is first taken back to TElementColumnData and then cast down, so that the compiler
// can adjust the address between base and derived class. Neither cast is checked: the item must
// really be a row of this table, and a null must be caught by the caller before the row is used.
const TElementColumnDataCSStructures* CSStructureRowOf(const void* AItem) {
  return static_cast<const TElementColumnDataCSStructures*>(static_cast<const TElementColumnData*>(AItem));
}

// Turns a null from the factory into an exception. A section stored from here is therefore never
// null, which CrossSectionType, Clone and SaveToXML rely on when they dereference it without a
// test.
std::unique_ptr<TBaseCrossSection> MakeStructureSection(TDataModel* ADataModel, std::uint8_t ANumber,
                                                        const TCrossSectionPoints& APoints) {
  std::unique_ptr<TBaseCrossSection> section =
      TBaseCrossSection::CreateFromCSPoints(ADataModel, ANumber, APoints, TCSDataMode::csdmStructure, nullptr);
  if (!section) throw EArgumentException("A cross-section table needs a cross section of some kind");
  return section;
}

// The catalogue's tables of plane-structure forces, per location of the values: the geogrids' (membrane forces
// only) and the plates' (with shear forces and moments). Both share one category and its structure kinds.
struct TPlaneForceTables {
  std::int32_t GeogridID;
  std::int32_t PlateID;
};
// Each pair holds report item IDs, looked up by GetRelatedTableType: a related item 258 becomes
// 372 and 428 becomes 429 when plates are among the structure types.
constexpr TPlaneForceTables kPlaneForceTables[] = {{258, 372}, {428, 429}};

// Gives null both without a catalogue and for an ID it does not list, so the caller can fall back.
// The result points into the catalogue and is not to be deleted.
const TReportInformation* CatalogueItem(std::int32_t AID) {
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  if (!catalogue) return nullptr;
  const std::int32_t index = catalogue->IndexOfID(AID);
  return index >= 0 ? &catalogue->Items(index) : nullptr;
}

}  // namespace table_data_cs_structures

using namespace table_data_cs_structures;

// --- rows and the point adaptor ---------------------------------------------------------------------

void TElementColumnDataCSStructures::SetCSStructure(TCrossSectionStructure* AValue) {
  // Cut and structure are set together, so the two cannot disagree; a null cut clears the
  // structure as well.
  FCSStructure = AValue;
  SetStructure(AValue ? AValue->Structure() : nullptr);
}

double TColumnDataAdaptorCSStructurePoint::AsDouble(const void* AItem) const {
  using I = TCSStructurePointPropIndex;
  if (!AItem) return std::numeric_limits<double>::quiet_NaN();
  const TElementColumnDataCSStructures& row = *CSStructureRowOf(AItem);
  // Without a property of its own the adaptor behaves as the plain double adaptor. This comes
  // before the test for a cut, so such a column does not need one.
  if (FCSStructurePointPropIndex == I::cssiNone) return TColumnDataAdaptorDouble::AsDouble(AItem);
  if (!row.CSStructure()) throw ERangeError("Range check error");
  // PointNr counts from 1 and GetPoint from 0: point 1 of a cut is read at index 0. A row whose
  // number was never set holds 0 and asks for index -1.
  const TCSStructurePoint& point = row.CSStructure()->GetPoint(row.PointNr() - 1);
  // Coordinates are converted as distances to the presentation units; without a TGenInfo they stay
  // as the model holds them. Results do not pass through here.
  const auto presentation = [&](double AValue) {
    if (!FGenInfo) return AValue;
    return FGenInfo->GetPresentationValueFor(AValue, FGenInfo->PresentationSystemOfUnits(),
                                             TQuantityType_DataModel::qtdmDistance);
  };
  switch (FCSStructurePointPropIndex) {
    case I::cssiX: return presentation(point.Coord.X);
    case I::cssiY: return presentation(point.Coord.Y);
    case I::cssiZ: return presentation(point.Coord.Z);
    default: {
      // The contour type's ordinal is the index into the point's results. A point with 12 results
      // has indices 0 to 11, so a type with ordinal 12 gives NaN instead of a read past the end.
      const auto index = static_cast<std::size_t>(FContourType);
      return index < point.StructureResults.size() ? point.StructureResults[index]
                                                   : std::numeric_limits<double>::quiet_NaN();
    }
  }
}

std::string TColumnDataAdaptorCSStructurePoint::AsString(const void* AItem) const {
  if (!AItem) return {};
  const double value = AsDouble(AItem);
  // A NaN from AsDouble is formatted like any other value here; the empty text above is for a
  // missing row.
  return ColumnFormatter() ? ColumnFormatter()->DoubleAsString(value) : FloatToStr(value);
}

// Compares the structures and not the cuts, so the rows of two cuts through one plate fall into
// one group. A row without a cut belongs to no group, not even with itself.
bool TColumnDataAdaptorCSStructurePoint::SameGroup(const void* AItem1, const void* AItem2) const {
  if (!AItem1 || !AItem2) return false;
  const TCrossSectionStructure* a = CSStructureRowOf(AItem1)->CSStructure();
  const TCrossSectionStructure* b = CSStructureRowOf(AItem2)->CSStructure();
  return a && b && a->Structure() == b->Structure();
}

// --- the constructor ------------------------------------------------------------------------------

TTableConstructorCSStructure::TTableConstructorCSStructure(TProjectManager* AProjectManager,
                                                           const TCrossSectionStructureRefs* AList)
    : TTableConstructor(AProjectManager),
      FElementColumnDataList(std::make_unique<TElementColumnDataList>(nullptr, nullptr)),
      FCSStructureList(AList) {}

TTableConstructorCSStructure::~TTableConstructorCSStructure() = default;

void TTableConstructorCSStructure::InitializeCaption() {
  TableManager()->SetCaption(TranslateText("Structure cross section"));
}

// The first two columns are made in any case; the result columns need a report item. The columns
// keep a reference to the row list, which is still empty here and is filled by FillTable.
void TTableConstructorCSStructure::CreateColumns() {
  using namespace report_columns;
  TDataModel* dataModel = DataModel();
  // The list was created without a data model or model, so it gets them here, before the columns
  // are built on it.
  FElementColumnDataList->SetContext(dataModel, Model());
  const TElementColumnDataList& rows = *FElementColumnDataList;

  auto element = MakeReportColumn<TStructureElementColumnFormatter, TElementColumnUserInterface>(
      rows, dataModel, TReportNodePropIndex::rpiNodeDescription);
  element->SetHeader(TranslateText("Structural element"));
  TColumn* elementColumn = AddColumn(std::move(element));
  SetElementSearch(*elementColumn, TranslateText("Structural element"), TranslateText("Structural element to find"),
                   TranslateText("Find structural element"));
  TableManager()->SetDefaultSearchColumn(elementColumn);

  auto number = MakeReportColumn<TStructureElementColumnFormatter, TFixedColumnUserInterface>(
      rows, dataModel, TReportNodePropIndex::rpiNodeLocalEnumeration);
  SetIntegerSearch(*number);
  number->SetHeader(TranslateText("Number"));
  AddColumn(std::move(number));

  if (!FReportInformation) return;
  TGenInfo* genInfo = dataModel ? dataModel->GenInfo() : nullptr;
  const std::int32_t count = FReportInformation->ContourCount();
  const TResultData* results = dataModel ? dataModel->ResultData() : nullptr;
  for (std::int32_t i = 0; i < count; ++i) {
    const TContourType type = FReportInformation->GetContourType(i);
    // A result the step does not hold (a plate's envelopes where the calculation kept none) is no column of zeros.
    if (results && !results->IsContourTypePresent(type)) continue;
    auto column = std::make_unique<TReferrerColumn>(
        ColumnClasses<TGroupedColumnFormatter, TDefaultColumnUserInterface, TColumnDataAdaptorCSStructurePoint>(),
        &rows);
    // The cast is unchecked and holds because the adaptor class is the third one named in
    // ColumnClasses just above; change the two together.
    auto* adaptor = static_cast<TColumnDataAdaptorCSStructurePoint*>(column->ColumnDataAdaptor());
    // A new adaptor stands at cssiNone, which would send AsDouble to the base class. With cssiData
    // it looks up the result of the contour type set next.
    adaptor->SetCSStructurePointPropIndex(TCSStructurePointPropIndex::cssiData);
    adaptor->SetContourType(type);
    adaptor->SetGenInfo(genInfo);
    column->SetHeader(ContourTypeReportNames()[type]);
    // The unit is given to the column itself, as this adaptor's DataUnit returns an empty text.
    if (dataModel) column->SetDataUnit(dataModel->GetUnit(type));
    AddColumn(std::move(column));
  }
}

void TTableConstructorCSStructure::FillTable() {
  if (!FCSStructureList) return;
  std::int64_t total = 0;
  // Counted ahead of the loop so that progress has a total from the first row on. Cuts of disabled
  // structures are counted too, though they give no rows.
  for (const TCrossSectionStructure* cut : *FCSStructureList) total += cut->NrPoints();
  std::int64_t done = 0;
  // The rows of one structure are one group (SameGroup), numbered on through the cuts of the structure that follow
  // each other: an element the section meets more than once reads 1 to 6, not 1 to 4 and 1 to 2.
  const TStructure* previous = nullptr;
  std::int32_t number = 0;
  for (TCrossSectionStructure* cut : *FCSStructureList) {
    // A skipped cut leaves the previous structure and the number alone, so numbering runs on
    // across it.
    if (!cut->Structure() || !cut->Structure()->Enabled()) continue;
    // Only neighbouring cuts share a numbering. Cuts of A with 4 points, B with 3 and A with 2 are
    // numbered 1 to 4, 1 to 3 and 1 to 2; without B between them, A's rows would read 1 to 6.
    if (cut->Structure() != previous) number = 0;
    previous = cut->Structure();
    for (std::int32_t k = 1; k <= cut->NrPoints(); ++k) {
      auto* row = FElementColumnDataList->Add<TElementColumnDataCSStructures>(TReportNodePropIndex::rpiNone);
      row->SetLocalEnumeration(++number);
      // The point number restarts with each cut because AsDouble uses it to index that cut. The
      // fifth row of a structure whose first cut has 4 points carries number 5 but point 1.
      row->SetPointNr(k);
      row->SetCSStructure(cut);
      DoProgress(done++, total);
    }
  }
}

// --- the view data --------------------------------------------------------------------------------

TTableDataCSStructures::TTableDataCSStructures(TVisualizationProject_Abstract* AProjectManager, TEmpty)
    : TTableDataStructures(AProjectManager, TTableDataStructures::TEmpty{}) {}

TTableDataCSStructures::TTableDataCSStructures(TVisualizationProject_Abstract* AProjectManager,
                                               const TReportInformation& ATableType, TModelComponentSet AStructureTypes,
                                               const TQvxIntegerList* AStructureIndices,
                                               std::uint8_t ACrossSectionNumber, const TCrossSectionPoints& APoints)
    : TTableDataStructures(AProjectManager, ATableType, AStructureTypes, AStructureIndices,
                           TTableDataStructuresOptions{}) {
  FCrossSectionData = MakeStructureSection(DataModel(), ACrossSectionNumber, APoints);
  // The base chose the item before this class's choice of table could run.
  SetTableType(ATableType);
}

// The constructor used here is private, so std::make_unique cannot reach it. The section is made
// at once, as the other methods expect one even before LoadFromXML has run.
std::unique_ptr<TTableDataCSStructures> TTableDataCSStructures::CreateEmpty(
    TVisualizationProject_Abstract* AProjectManager) {
  std::unique_ptr<TTableDataCSStructures> data(new TTableDataCSStructures(AProjectManager, TEmpty{}));
  TCrossSectionPoints points;
  points.Clear();
  data->FCrossSectionData = MakeStructureSection(data->DataModel(), 0, points);
  return data;
}

// The members of this class are destroyed before those of its base. Without the reset below, the
// cuts would be gone while the table could still point at them.
TTableDataCSStructures::~TTableDataCSStructures() {
  // The columns refer to the rows, which refer to the cuts: the table goes first.
  ResetTableConstructor();
}

const TReportInformation& TTableDataCSStructures::GetRelatedTableType(const TReportInformation& AItem) const {
  const TReportInformation& related = TTableDataStructures::GetRelatedTableType(AItem);
  // The comparison is by address: the base hands back the very item it was given when that one is
  // to stay, and then no exchange takes place.
  if (&related == &AItem) return related;
  // The geogrids' table shows no shear forces or moments: a cut through plates takes the plates' table.
  if (!StructureTypes().Contains(TModelComponentType::esPlate)) return related;
  // The exchange needs the plates' item in the catalogue; if it is missing, the geogrids' table is
  // kept.
  for (const TPlaneForceTables& pair : kPlaneForceTables)
    if (related.FID == pair.GeogridID)
      if (const TReportInformation* item = CatalogueItem(pair.PlateID)) return *item;
  return related;
}

TCrossSectionType TTableDataCSStructures::CrossSectionType() const { return FCrossSectionData->CrossSectionType(); }

// The list borrows the section's cuts and is valid until the section cuts again or is replaced.
// Without a data model it stays empty.
void TTableDataCSStructures::BuildCSStructureList() {
  FCSStructureList.clear();
  TDataModel* dataModel = DataModel();
  if (!dataModel) return;
  FCrossSectionData->BuildStructureList(dataModel->StructureList());
  const std::vector<std::int32_t>& indices = StructureIndices();
  // Filters without sorting or merging. With indices 3 and 7, cuts of the structures 7, 3, 9 and 7
  // give the list 7, 3, 7, so a structure met twice keeps both cuts.
  for (TCrossSectionStructure* cut : FCrossSectionData->CrossSectionStructureList())
    if (cut->Structure() && std::find(indices.begin(), indices.end(), cut->Structure()->GlobalID()) != indices.end())
      FCSStructureList.push_back(cut);
}

void TTableDataCSStructures::Initialize(TTableManager* ATable, const TTableProgressEvent& AOnProgress) {
  // The old table's rows point into the cuts about to be made anew: that table is emptied first.
  ResetTableConstructor();
  BuildCSStructureList();
  TTableManager* table = UseTable(ATable);
  table->Reset();
  TVisualizationProject_Abstract* project = ProjectManager();
  TProjectManager* projectManager = project ? project->GetProjectManager() : nullptr;
  // The builder keeps the address of the member list, so the list must be complete before
  // Construct and must not change while the table is in use.
  auto builder = std::make_unique<TTableConstructorCSStructure>(projectManager, &FCSStructureList);
  builder->SetReportInformation(&TableType());
  builder->SetOnProgress(AOnProgress);
  // Ownership moves to the base on the next line, after which the unique_ptr is empty; the plain
  // pointer is kept to call Construct.
  TTableConstructorCSStructure* raw = builder.get();
  SetTableConstructor(std::move(builder));
  raw->Construct(table, DataModel(), {});
  if (projectManager) {
    // Trailing slashes are cut off, so "/work/p1//" becomes "/work/p1", and a folder of nothing
    // but slashes becomes empty.
    std::string folder = projectManager->ProjectTempDirectoryName();
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    table->SetProjectFileName(folder);
  }
  table->CreateColumnMap();
  const std::string callType = project ? std::string(CallTypeNames()[project->GetCallType()]) : std::string();
  const std::string phaseStep = EscapeFormatCodes(project ? project->GetPhaseStepDescription() : std::string());
  const std::string types = StructureTypesText();
  const std::string item = TableType().DescriptionWithUnits();
  // The caption has two forms so that an empty phase text leaves no bare comma. It is set after
  // Construct and replaces any caption given while the table was built.
  if (!phaseStep.empty())
    table->SetCaption(Format(TranslateText("%s, %s cross section, %s, %s"), {callType, types, phaseStep, item}));
  else table->SetCaption(Format(TranslateText("%s, %s cross section, %s"), {callType, types, item}));
}

// The clone gets its own section, made from the same points, so the two objects share no cuts. It
// has no rows until Initialize is called on it.
std::unique_ptr<TVisualizationDataBase> TTableDataCSStructures::Clone() const {
  TQvxIntegerList indices;
  for (std::int32_t index : StructureIndices()) indices.Add(index);
  auto clone = std::make_unique<TTableDataCSStructures>(ProjectManager(), TableType(), StructureTypes(), &indices,
                                                        FCrossSectionData->CrossSectionNumber(),
                                                        FCrossSectionData->GetCSPoints());
  clone->SetSmoothed(Smoothed());
  clone->SetDisplayType(DisplayType());
  clone->SetElementType(ElementType());
  return clone;
}

void TTableDataCSStructures::SaveToXML(pugi::xml_node& ARoot) const {
  TTableDataStructures::SaveToXML(ARoot);
  SaveTableCrossSectionPoints(ARoot, FCrossSectionData->GetCSPoints());
}

void TTableDataCSStructures::LoadFromXML(const pugi::xml_node& ARoot) {
  // The section is read first, so that damaged points leave the table as it was.
  const std::optional<TCrossSectionPoints> points = LoadTableCrossSectionPoints(ARoot, false);
  std::unique_ptr<TBaseCrossSection> section;
  // Without points in the XML no section is made and the present one is kept.
  if (points) section = MakeStructureSection(DataModel(), 0, *points);
  // The element type is held over the base's reading and put back afterwards, so loading does not
  // alter it.
  const TModelComponentType elementType = ElementType();
  TTableDataStructures::LoadFromXML(ARoot);
  SetElementType(elementType);
  if (section) {
    // The table goes first, then the list of borrowed cuts, and last the old section that they
    // refer to. The new section has no listed cuts until the next Initialize.
    ResetTableConstructor();
    FCSStructureList.clear();
    FCrossSectionData = std::move(section);
  }
}

}  // namespace qvx
