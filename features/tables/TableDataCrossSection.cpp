/*
 * Builds the table of a cross section through the soil. Initialize picks one of two forms: a table
 * of values on the cut polygons, or a table of the stress points of the soil elements that were
 * cut. Both first have the project prepare the results the item needs, then make the cut, and then
 * hand the polygons or elements to a table constructor that this object keeps. The rows point into
 * the cut, so the table is taken down before the section is cut again, replaced or destroyed.
 */
#include "features/tables/TableDataCrossSection.h"

#include <algorithm>
#include <vector>

#include "core/Translate.h"
#include "features/reports/VistarReportInfoManager.h"
#include "features/sections/MeshCrossSection.h"
#include "features/tables/CrossSectionSoilTable.h"
#include "features/tables/CrossSectionTableXml.h"
#include "features/tables/SoilReportTableConstructors.h"
#include "features/tables/base/TableManager.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilElements.h"
#include "project/manager/ProjectManager.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ViewSettingsXml.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace table_data_cross_section {

// The cut is made with this tolerance.
constexpr double kCutTolerance = 1e-12;

// Missing model or result data counts as absent, so callers need no null tests of their own.
bool IsPresent(const TDataModel* ADataModel, TContourType AContourType) {
  return ADataModel && ADataModel->ResultData() && ADataModel->ResultData()->IsContourTypePresent(AContourType);
}

// Throws where the factory gives null, so a stored section can be dereferenced without a test, as
// GetDescription, Clone and SaveToXML do.
std::unique_ptr<TBaseCrossSection> MakeSoilSection(TDataModel* ADataModel, std::uint8_t ANumber,
                                                   const TCrossSectionPoints& APoints) {
  std::unique_ptr<TBaseCrossSection> section =
      TBaseCrossSection::CreateFromCSPoints(ADataModel, ANumber, APoints, TCSDataMode::csdmSoil, nullptr);
  if (!section) throw EArgumentException("A cross-section table needs a cross section of some kind");
  return section;
}

// The result a cut's table shows for an item: a picture's leading result; for a table item its first value
// column the step holds (not a coordinate of its rows), else its first one.
TContourType CutQuantity(const TReportInformation& AItem, const TDataModel* ADataModel) {
  if (AItem.OutputType() != TReportOutputType::otTable) return AItem.GetLeadingContourType();
  // Coordinates are no result to show along a cut, so the choice is made among the value columns.
  // An item without any falls back to its leading type.
  const std::vector<TContourType> values = AItem.ValueColumns();
  if (values.empty()) return AItem.GetLeadingContourType();
  const auto held = std::find_if(values.begin(), values.end(),
                                 [ADataModel](TContourType AType) { return IsPresent(ADataModel, AType); });
  // For value columns A, B and C of which the step holds B and C, the answer is B; if it holds
  // none of them, it is A, so there is always a type to build the table with.
  return held != values.end() ? *held : values.front();
}

}  // namespace table_data_cross_section

using namespace table_data_cross_section;

// The test works on positions in TContourType: 50 and 53 pass, 51, 52 and 201 do not. Inserting or
// moving enumerators there shifts these ranges without a compile error.
bool IsPrincipalTableContourType(TContourType AContourType) {
  const int ordinal = static_cast<int>(AContourType);
  return ordinal == 0 || (ordinal >= 42 && ordinal <= 50) || ordinal == 53 || ordinal == 191 ||
         (ordinal >= 196 && ordinal <= 200) || (ordinal >= 202 && ordinal <= 207);
}

TTableDataCrossSection::TTableDataCrossSection(TVisualizationProject_Abstract* AProjectManager, TEmpty)
    : TTableDataBase(AProjectManager) {}

// The data model reached through the project is needed for the section, so the base is constructed
// with the project first. No cut is made yet; that waits for Initialize.
TTableDataCrossSection::TTableDataCrossSection(TVisualizationProject_Abstract* AProjectManager,
                                               const TReportInformation& ATableType, std::uint8_t ACrossSectionNumber,
                                               std::int32_t AStateParameterIndex, const TCrossSectionPoints& APoints)
    : TTableDataBase(AProjectManager) {
  SetStateParameterIndex(AStateParameterIndex);
  FCrossSectionData = MakeSoilSection(DataModel(), ACrossSectionNumber, APoints);
  SetDisplayType(TTableDataType::tdElementNodes);
  SetTableType(ATableType);
  SetElementType(TModelComponentType::esSoil_Tr_Front);
}

// Gives the object a section from cleared points, so that it is complete before LoadFromXML puts
// the stored one in its place. Plain new is used because the constructor taking TEmpty is called
// from here and not through std::make_unique.
std::unique_ptr<TTableDataCrossSection> TTableDataCrossSection::CreateEmpty(
    TVisualizationProject_Abstract* AProjectManager) {
  std::unique_ptr<TTableDataCrossSection> data(new TTableDataCrossSection(AProjectManager, TEmpty{}));
  data->SetStateParameterIndex(0);
  TCrossSectionPoints points;
  points.Clear();
  data->FCrossSectionData = MakeSoilSection(data->DataModel(), 0, points);
  data->SetDisplayType(TTableDataType::tdElementNodes);
  // Its own, still empty item: nodes.
  data->SetTableType(data->TableType());
  data->SetElementType(TModelComponentType::esSoil_Tr_Front);
  return data;
}

TTableDataCrossSection::~TTableDataCrossSection() {
  // The columns refer to the rows, which refer to the cut polygons: the table goes first.
  ResetTableConstructor();
}

TStructureTypeSet TTableDataCrossSection::GetTableStructureTypes() const { return {TStructureType::fsSoil}; }

// Any kind of point without a table form of its own ends in the exception, which carries its
// ordinal. A new TNSPMPType value therefore shows up at run time until it gets a case here.
TTableDataType TTableDataCrossSection::GetDisplayTypeOf(TNSPMPType AType) const {
  switch (AType) {
    case TNSPMPType::nspmpNode: return TTableDataType::tdElementNodes;
    case TNSPMPType::nspmpStressPoint: return TTableDataType::tdElementStressPoints;
    case TNSPMPType::nspmpSoilElement: return TTableDataType::tdSoilElements;
    case TNSPMPType::nspmpSoilMaterialPoint: return TTableDataType::tdSoilMaterialPoints;
    default: break;
  }
  throw Exception(Format("Unexpected type: %d", {static_cast<int>(AType)}));
}

TCrossSectionType TTableDataCrossSection::CrossSectionType() const { return FCrossSectionData->CrossSectionType(); }

// Must run before values are read from the cut, so both build methods call it first. Without a
// project there is nobody to ask and it does nothing.
void TTableDataCrossSection::PrepareResults() {
  TVisualizationProject_Abstract* project = ProjectManager();
  if (!project) return;
  const TReportInformation& item = TableType();
  const TDataModel* dataModel = DataModel();
  // The one type ctCalcParameter covers a family of parameters, of which the state parameter index
  // picks one. All their contour types are prepared, as the item itself does not tell which is
  // meant. Without a data model the item's own types are used.
  if (item.GetLeadingContourType() == TContourType::ctCalcParameter && dataModel) {
    const TContourTypeArray types = dataModel->GetAllCalcContourTypes();
    project->PrepareResultData(types);
  } else {
    project->PrepareResultData(item.GetContourTypes());
  }
}

// Settles which item is shown, then which of the two tables is built. The item is changed for good
// when a picture is exchanged for its related table.
void TTableDataCrossSection::Initialize(TTableManager* ATable, const TTableProgressEvent& AOnProgress) {
  // The old table's rows point into the cut about to be made anew: that table is emptied first.
  ResetTableConstructor();
  TTableManager* table = UseTable(ATable);
  const TReportInformation& item = TableType();
  // A principal direction's picture has its table, and so has a plastic point's: a plastic point's state is a code of
  // its stress point, no value between stress points, and its table lists the stress points with their states.
  if (item.OutputType() == TReportOutputType::otImage && (IsPrincipalTableContourType(item.GetLeadingContourType()) ||
                                                          IsPlasticPointContourType(item.GetLeadingContourType()))) {
    // The search for a related item belongs to TVistarReportInfoManager. With another kind of
    // catalogue, or none, the cast gives null and the picture's item stays.
    const auto* catalogue = dynamic_cast<const TVistarReportInfoManager*>(GetReportInfoManager());
    TVisualizationProject_Abstract* project = ProjectManager();
    if (catalogue && project)
      if (const TReportInformation* related = catalogue->FindRelatedInformation(
              TReportOutputType::otTable, &item, project->GetProjectType(), project->GetCallType(), {}))
        AssignTableType(*related);
  }
  // Asked for again, since the exchange above may have assigned a table item.
  const TReportInformation& shown = TableType();
  // The stress point table needs both a table item and the stress point type in its set. A picture
  // that found no related table therefore gets the table of the cut.
  if (shown.OutputType() == TReportOutputType::otTable && shown.FNSPMPTypeSet.Contains(TNSPMPType::nspmpStressPoint))
    BuildStressPointTable(table, AOnProgress);
  else BuildCrossSectionTable(table, AOnProgress);
}

// Cutting, calculating and filling depend on each other in this order: values are calculated for
// the polygons of the new cut, and the constructor reads them from the same list.
void TTableDataCrossSection::BuildCrossSectionTable(TTableManager* ATable, const TTableProgressEvent& AOnProgress) {
  PrepareResults();
  TVisualizationProject_Abstract* project = ProjectManager();
  TDataModel* dataModel = DataModel();
  const TReportInformation& item = TableType();
  // One of the two further scalars being present is enough for both columns. With scalar 1 held
  // and scalar 2 absent, both are still calculated and shown; with neither held, the leading value
  // stands alone.
  const bool threeScalars =
      item.OutputType() != TReportOutputType::otTable && item.HasScalar() && item.ScalarCount() == 3 &&
      (IsPresent(dataModel, item.GetScalarContour(1)) || IsPresent(dataModel, item.GetScalarContour(2)));
  const TContourType leading = CutQuantity(item, dataModel);
  FCrossSectionData->BuildCrossSectionList(kCutTolerance);
  // The leading type comes first, followed by scalars 1 and 2, matching the builder's table,
  // minimum and maximum types set below.
  std::vector<TContourType> types{leading};
  if (threeScalars) {
    types.push_back(item.GetScalarContour(1));
    types.push_back(item.GetScalarContour(2));
  }
  FCrossSectionData->CalculateValuesForCrossSectionSoilElemList(types, Smoothed(), StateParameterIndex());
  ATable->Reset();
  auto builder = std::make_unique<TTableConstructorCrossSection>(project ? project->GetProjectManager() : nullptr);
  // Without a project the flag is false, and the table is not limited to the 2D columns.
  builder->SetOnly2DColumns(project && Is2DProjectType(project->GetProjectType()));
  // The builder gets the address of the section's own list, so the section must stay in place as
  // long as this table exists.
  builder->SetCrossSectionSoilElemList(&FCrossSectionData->CrossSectionSoilElemList());
  builder->SetTableType(leading);
  if (threeScalars) {
    builder->SetMinType(item.GetScalarContour(1));
    builder->SetMaxType(item.GetScalarContour(2));
  }
  builder->SetStateParameterIndex(StateParameterIndex());
  builder->SetOnProgress(AOnProgress);
  // Kept because the unique_ptr is empty once SetTableConstructor has taken the builder.
  TTableConstructorCrossSection* raw = builder.get();
  SetTableConstructor(std::move(builder));
  raw->Construct(ATable, dataModel, {});
  ATable->CreateColumnMap();
  ATable->SetCaption(GetDescription());
}

// Here the cut only selects elements. The table lists the stress points of those elements,
// wherever they lie within them, and no values are calculated on the polygons.
void TTableDataCrossSection::BuildStressPointTable(TTableManager* ATable, const TTableProgressEvent& AOnProgress) {
  PrepareResults();
  TVisualizationProject_Abstract* project = ProjectManager();
  TDataModel* dataModel = DataModel();
  // The list is a member and not a local variable, so the pointer given to Construct stays valid
  // after this method returns. A new list replaces the one of the previous fill, whose table
  // Initialize has already taken down.
  FSoilElements = std::make_unique<TSoilElemList>(false);
  FCrossSectionData->BuildCrossSectionList(kCutTolerance);
  // Polygons that belong to no soil element are passed over, so the list holds no null entries.
  for (const TCrossSectionSoilElem* polygon : FCrossSectionData->CrossSectionSoilElemList())
    if (polygon->SoilElem()) FSoilElements->Add(polygon->SoilElem());
  ATable->Reset();
  auto builder =
      std::make_unique<TTableConstructorReportSoilStressPoints>(project ? project->GetProjectManager() : nullptr);
  builder->SetOnly2DColumns(project && Is2DProjectType(project->GetProjectType()));
  // Each link is tested in turn: a missing model or general information means no axisymmetric
  // columns.
  builder->SetAxisSymetricalColumns(dataModel && dataModel->GenInfo() &&
                                    dataModel->GenInfo()->AnalysisType() == TAnalysisType::atAxisymmetric);
  builder->SetReportInformation(TableType());
  builder->SetOnProgress(AOnProgress);
  TTableConstructorReportSoilStressPoints* raw = builder.get();
  SetTableConstructor(std::move(builder));
  // An empty list selects nothing: the table then lists every active element.
  raw->Construct(ATable, dataModel, {FSoilElements.get(), nullptr});
  SetProjectFileName(*ATable);
  ATable->CreateColumnMap();
  ATable->SetCaption(GetDescription());
}

// Trailing slashes are removed, so "/work/p1/" is stored as "/work/p1". Without a project manager
// the table's file name is left as it is.
void TTableDataCrossSection::SetProjectFileName(TTableManager& ATable) const {
  TProjectManager* projectManager = ProjectManager() ? ProjectManager()->GetProjectManager() : nullptr;
  if (!projectManager) return;
  std::string folder = projectManager->ProjectTempDirectoryName();
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  ATable.SetProjectFileName(folder);
}

// Both build methods use this text as the caption, after the constructor has filled the table, so
// it replaces any caption set during the filling.
std::string TTableDataCrossSection::GetDescription() const {
  const TReportInformation& item = TableType();
  const TDataModel* dataModel = DataModel();
  std::string text = item.DescriptionWithUnits();
  const TContourType leading = item.GetLeadingContourType();
  // For a state parameter, and likewise for a calculation parameter below, the item's text is
  // general. The name of the parameter chosen by the index takes its place, without units.
  if (dataModel && leading == TContourType::ctStateParameter) {
    TStateParameterRec parameter;
    TQuantityType_DataModel quantity{};
    dataModel->GetStateParameterData(StateParameterIndex(), parameter, quantity);
    text = parameter.Name;
  } else if (dataModel && leading == TContourType::ctCalcParameter) {
    std::string name, unit;
    TQuantityType_DataModel quantity{};
    dataModel->GetCalcParameterData(StateParameterIndex(), name, unit, quantity);
    text = name;
  }
  TVisualizationProject_Abstract* project = ProjectManager();
  const std::string callType = project ? std::string(CallTypeNames()[project->GetCallType()]) : std::string();
  // The ID is a single UTF-16 unit, so it is made into a string of length one before the
  // conversion. An ID of A reads as "cross section A-A*" in the caption.
  const std::string id = Utf16ToUtf8(std::u16string(1, FCrossSectionData->ID()));
  const std::string phaseStep = EscapeFormatCodes(project ? project->GetPhaseStepDescription() : std::string());
  // An empty phase text takes the shorter form, which avoids two commas in a row.
  if (!phaseStep.empty())
    return Format(TranslateText("%s, cross section %s-%s*, %s, %s"), {callType, id, id, phaseStep, text});
  return Format(TranslateText("%s, cross section %s-%s*, %s"), {callType, id, id, text});
}

// The points are used to make a new section, so the clone shares no polygons with this object and
// has no rows until its own Initialize.
std::unique_ptr<TVisualizationDataBase> TTableDataCrossSection::Clone() const {
  auto clone =
      std::make_unique<TTableDataCrossSection>(ProjectManager(), TableType(), FCrossSectionData->CrossSectionNumber(),
                                               StateParameterIndex(), FCrossSectionData->GetCSPoints());
  clone->SetSmoothed(Smoothed());
  // The constructor has set tdElementNodes, so the display type in use must be put back
  // afterwards; the same goes for the element type.
  clone->SetDisplayType(DisplayType());
  clone->SetElementType(ElementType());
  return clone;
}

// The item is stored by its FID and not by its place in the catalogue, and LoadFromXML searches
// for that ID. The display type is stored as an ordinal, so reordering TTableDataType would change
// the meaning of stored views.
void TTableDataCrossSection::SaveToXML(pugi::xml_node& ARoot) const {
  WriteXmlInteger(ARoot, "TableType", TableType().FID);
  WriteXmlInteger(ARoot, "DisplayType", static_cast<int>(DisplayType()));
  SaveTableCrossSectionPoints(ARoot, FCrossSectionData->GetCSPoints());
}

void TTableDataCrossSection::LoadFromXML(const pugi::xml_node& ARoot) {
  // Everything is read before anything changes, so that a damaged element leaves the table as it was.
  const TReportInformation* item = nullptr;
  // An absent element means the present item is kept; an element with an ID the catalogue lacks is
  // an error.
  if (const std::optional<std::int32_t> id = ReadXmlInteger(ARoot, "TableType")) {
    const TReportInfoManager_Abstract& catalogue = ReportInfoManager();
    const std::int32_t index = catalogue.IndexOfID(*id);
    if (index < 0) throw Exception("Unable to find TableType");
    item = &catalogue.Items(index);
  }
  const std::optional<std::int32_t> display = ReadXmlInteger(ARoot, "DisplayType");
  // Checked before the cast to the enumeration: valid values run from 0 to the count less one, so
  // -1 and the count itself are both refused.
  if (display && (*display < 0 || *display >= static_cast<int>(EnumCount<TTableDataType>())))
    throw Exception(Format("Unexpected display type: %d", {*display}));
  const std::optional<TCrossSectionPoints> points = LoadTableCrossSectionPoints(ARoot, true);
  std::unique_ptr<TBaseCrossSection> section;
  // This can throw as well, so it stands before the first setter. The section's number is not
  // stored, and a loaded one gets 0.
  if (points) section = MakeSoilSection(DataModel(), 0, *points);

  if (item) SetTableType(*item);
  // Applied after the item, so the stored display type has the last word.
  if (display) SetDisplayType(static_cast<TTableDataType>(*display));
  if (section) {
    // The rows point into the old section, which is destroyed by the assignment below, so the
    // table must be gone by then.
    ResetTableConstructor();
    FCrossSectionData = std::move(section);
  }
}

}  // namespace qvx
