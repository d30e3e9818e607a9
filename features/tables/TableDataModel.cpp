/*
 * Turns a list of global element numbers and a report item into a filled table, a row estimate or
 * an XML node. FSoilIds is the lasting selection; FSoilElements only caches the elements those
 * numbers lead to in the current data model, so GetRowHint, Initialize and Clone refresh it before
 * using it. Initialize loads results, drops the previous constructor, picks a new one by display
 * type, gives it to the base class and runs it on the table. The last functions make the type
 * known to the stored-view registry, which creates an empty object for LoadFromXML to fill.
 */
#include "features/tables/TableDataModel.h"

#include <limits>

#include "features/reports/VistarReportInfoManager.h"
#include "features/tables/SoilReportTableConstructors.h"
#include "features/tables/base/TableManager.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/ProjectManager.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ViewSettingsXml.h"
#include "visualization/core/VisualizationDataManager.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace table_data_model {

// Element count × rows per element, in 32 bits.
int RowProduct(int AElements, std::int32_t APerElement) {
  // Two 32-bit factors cannot overflow a 64-bit product, so the range is tested afterwards and the
  // cast loses nothing. For example 100,000 × 10 gives 1,000,000, while 200,000,000 × 12 =
  // 2,400,000,000 is above 2,147,483,647 and throws.
  const std::int64_t product = static_cast<std::int64_t>(AElements) * APerElement;
  if (product > std::numeric_limits<std::int32_t>::max() || product < std::numeric_limits<std::int32_t>::min())
    throw EIntOverflow("Integer overflow");
  return static_cast<int>(product);
}

}  // namespace table_data_model

using namespace table_data_model;

// The element list is created once here and later only refilled, which is why the other methods
// use it without a null test.
TTableDataModel::TTableDataModel(TVisualizationProject_Abstract* AProjectManager, TEmpty)
    : TTableDataBase(AProjectManager), FSoilElements(std::make_unique<TSoilElemList>(false)) {
  SetElementType(TModelComponentType::esSoil_Tr_Front);
  // While the type is undefined, Initialize takes its default branch and the table gets no
  // columns.
  SetDisplayType(TTableDataType::tdtUndefined);
}

TTableDataModel::TTableDataModel(TVisualizationProject_Abstract* AProjectManager, const TReportInformation& ATableType,
                                 const TSoilElemList* ASoilElements)
    : TTableDataModel(AProjectManager, TEmpty{}) {
  // The delegated constructor has finished by now, so if a call in this body throws, the
  // destructor still runs.
  SetSoilElements(ASoilElements);
  SetTableType(ATableType);
}

// The constructor with TEmpty is private, so std::make_unique could not call it; hence the plain
// new.
std::unique_ptr<TTableDataModel> TTableDataModel::CreateEmpty(TVisualizationProject_Abstract* AProjectManager) {
  return std::unique_ptr<TTableDataModel>(new TTableDataModel(AProjectManager, TEmpty{}));
}

// The reset has to happen here: FSoilElements is destroyed before the base class destructor runs,
// and the constructor was given a pointer to that list.
TTableDataModel::~TTableDataModel() {
  // The columns refer to the constructor's rows, which refer to the elements: the table goes first.
  ResetTableConstructor();
}

void TTableDataModel::SetSoilElements(const TSoilElemList* ASoilElements) {
  // Clearing comes before the null test, so a null list drops the old selection, and an empty
  // selection stands for every active element.
  FSoilIds.clear();
  if (!ASoilElements) return;
  for (int i = 0; i < ASoilElements->Count(); ++i)
    if (const TSoilElem* element = ASoilElements->Items(i)) FSoilIds.push_back(element->GlobalID());
}

// The method is const although it refills the list, because only the object behind the pointer
// changes. Numbers that lead to no active element stay in FSoilIds, so those elements show again
// once they are active.
void TTableDataModel::ResolveSoilElements() const {
  FSoilElements->Clear();
  const TDataModel* dataModel = DataModel();
  if (!dataModel) return;
  const TSoilElemList& all = dataModel->SoilElementList();
  for (const TSoilElemGlobalID id : FSoilIds)
    if (TSoilElem* element = all.Get(id); element && element->IsActive()) FSoilElements->Add(element);
}

// Counts what the last ResolveSoilElements found, so that call must come first. With elements 5
// and 9 listed and 9 inactive the result is 1; with both inactive it is the number of all active
// elements.
int TTableDataModel::ResolvedCount() const {
  if (FSoilElements->Count() > 0) return FSoilElements->Count();
  // No element resolved: the table lists every active element.
  const TDataModel* dataModel = DataModel();
  if (!dataModel) return 0;
  const TSoilElemList& all = dataModel->SoilElementList();
  int count = 0;
  for (int i = 0; i < all.Count(); ++i)
    if (const TSoilElem* element = all.Items(i); element && element->IsActive()) ++count;
  return count;
}

TStructureTypeSet TTableDataModel::GetTableStructureTypes() const { return {TStructureType::fsSoil}; }

// Structure material points never come out of this mapping; that display type can only be set
// directly or read from a stored view.
TTableDataType TTableDataModel::GetDisplayTypeOf(TNSPMPType AType) const {
  switch (AType) {
    case TNSPMPType::nspmpNode: return TTableDataType::tdElementNodes;
    case TNSPMPType::nspmpStressPoint: return TTableDataType::tdElementStressPoints;
    case TNSPMPType::nspmpSoilElement: return TTableDataType::tdSoilElements;
    case TNSPMPType::nspmpSoilMaterialPoint: return TTableDataType::tdSoilMaterialPoints;
    default: break;
  }
  throw Exception(Format("Unexpected type: %d", {static_cast<int>(AType)}));
}

int TTableDataModel::GetRowHint() {
  ResolveSoilElements();
  const int elements = ResolvedCount();
  const TDataModel* dataModel = DataModel();
  const TGenInfo* genInfo = dataModel ? dataModel->GenInfo() : nullptr;
  // 1,000 elements with 10 nodes each give 10,000 rows. Without general model information the
  // per-element count is 0, and so is the estimate. Whole elements take the default branch with
  // one row each.
  switch (DisplayType()) {
    case TTableDataType::tdElementNodes: return RowProduct(elements, genInfo ? genInfo->NrNodesPerElement() : 0);
    case TTableDataType::tdElementStressPoints:
      return RowProduct(elements, genInfo ? genInfo->NrStressPointsPerElement() : 0);
    case TTableDataType::tdSoilMaterialPoints:
      return RowProduct(elements, genInfo ? genInfo->NrMaterialPointsPerElement() : 0);
    case TTableDataType::tdStructureMaterialPoints: throw Exception("Not yet implemented: Structure material points");
    default: return elements;
  }
}

void TTableDataModel::Initialize(TTableManager* ATable, const TTableProgressEvent& AOnProgress) {
  TVisualizationProject_Abstract* project = ProjectManager();
  TDataModel* dataModel = DataModel();
  const TReportInformation& item = TableType();
  // The results the columns read, loaded first. An item without contour types needs none.
  const std::int32_t contourCount = item.ContourCount();
  if (project && contourCount > 0) {
    // The last contour type decides. If it is ctCalcParameter, the results of all calculated
    // contour types are loaded instead of the item's own list. The test for a count above zero
    // keeps the index contourCount - 1 valid.
    if (item.GetContourType(contourCount - 1) == TContourType::ctCalcParameter && dataModel) {
      const TContourTypeArray types = dataModel->GetAllCalcContourTypes();
      project->PrepareResultData(types);
    } else {
      project->PrepareResultData(item.GetContourTypes());
    }
  }
  ResolveSoilElements();
  // The columns of the last fill refer to the constructor's rows: that table is emptied before they go.
  ResetTableConstructor();
  // From here on the table returned by UseTable is filled, not the argument. Resetting it ahead of
  // the switch means that the early return and the exception below leave no columns of the
  // previous fill.
  TTableManager* table = UseTable(ATable);
  table->Reset();
  TProjectManager* projectManager = project ? project->GetProjectManager() : nullptr;
  std::unique_ptr<TTableConstructorReportSoilElement> builder;
  switch (DisplayType()) {
    case TTableDataType::tdElementNodes: {
      // Built under its own type first, since SetSmoothed is called for the node table alone; then
      // it moves into the common pointer.
      auto nodes = std::make_unique<TTableConstructorReportSoilNodes>(projectManager);
      nodes->SetSmoothed(Smoothed());
      builder = std::move(nodes);
      break;
    }
    case TTableDataType::tdElementStressPoints:
      builder = std::make_unique<TTableConstructorReportSoilStressPoints>(projectManager);
      break;
    case TTableDataType::tdSoilElements:
      builder = std::make_unique<TTableConstructorReportSoilWholeElements>(projectManager);
      break;
    case TTableDataType::tdSoilMaterialPoints:
      builder = std::make_unique<TTableConstructorReportSoilMaterialPoints>(projectManager);
      break;
    case TTableDataType::tdStructureMaterialPoints: throw Exception("Not yet implemented: Structure material points");
    default: return;  // no table of this kind: left without columns
  }
  // Without a project the table keeps its 3D columns, and without general model information it is
  // not treated as axisymmetric.
  builder->SetOnly2DColumns(project && Is2DProjectType(project->GetProjectType()));
  builder->SetAxisSymetricalColumns(dataModel && dataModel->GenInfo() &&
                                    dataModel->GenInfo()->AnalysisType() == TAnalysisType::atAxisymmetric);
  builder->SetReportInformation(item);
  builder->SetOnProgress(AOnProgress);
  // The raw pointer is taken before the move, which leaves builder empty. Ownership passes on
  // before Construct runs, so the rows the columns refer to outlive this function, also when
  // Construct throws.
  TTableConstructorReportSoilElement* raw = builder.get();
  SetTableConstructor(std::move(builder));
  raw->Construct(table, dataModel, {FSoilElements.get(), nullptr});
  if (projectManager) {
    // Trailing slashes are cut, so "work/run7//" becomes "work/run7".
    std::string folder = projectManager->ProjectTempDirectoryName();
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    table->SetProjectFileName(folder);
  }
  table->CreateColumnMap();
  const std::string callType = project ? CallTypeNames()[project->GetCallType()] : std::string();
  const std::string phaseStep = EscapeFormatCodes(project ? project->GetPhaseStepDescription() : std::string());
  const std::string description = TableDescription(item);
  if (!phaseStep.empty()) table->SetCaption(Format("%s, %s, %s", {callType, phaseStep, description}));
  else table->SetCaption(Format("%s, %s", {callType, description}));
}

// The copy takes only the elements that resolve now. If none does, its selection is empty and it
// lists every active element, as this table does.
std::unique_ptr<TVisualizationDataBase> TTableDataModel::Clone() const {
  ResolveSoilElements();
  auto clone = std::make_unique<TTableDataModel>(ProjectManager(), TableType(), FSoilElements.get());
  clone->SetElementType(ElementType());
  clone->SetStateParameterIndex(StateParameterIndex());
  clone->SetSmoothed(Smoothed());
  // The copy's constructor derived a display type from the item; this restores the one in use
  // here, so it must come after construction.
  clone->SetDisplayType(DisplayType());
  return clone;
}

void TTableDataModel::SaveToXML(pugi::xml_node& ARoot) const {
  WriteXmlInteger(ARoot, "TableType", TableType().FID);
  WriteXmlInteger(ARoot, "DisplayType", static_cast<int>(DisplayType()));
  pugi::xml_node elements = AddXmlElement(ARoot, "SoilElements");
  // Writes the full selection, not the resolved elements, so inactive ones survive saving. The
  // numbers are one-based, and LoadFromXML converts them back the same way.
  for (const TSoilElemGlobalID id : FSoilIds) WriteXmlInteger(elements, "SoilId", id.AsOneBasedIndex());
}

void TTableDataModel::LoadFromXML(const pugi::xml_node& ARoot) {
  if (const std::optional<std::int32_t> id = ReadXmlInteger(ARoot, "TableType")) {
    const TReportInfoManager_Abstract& catalogue = ReportInfoManager();
    const std::int32_t index = catalogue.IndexOfID(*id);
    if (index < 0) throw Exception("Unable to find TableType");
    SetTableType(catalogue.Items(index));
  }
  // Read after the table type, because SetTableType sets a display type of its own that would
  // overwrite the stored one. Only the low byte counts: 259 is read as 3 and -1 as 255. The mask
  // rules out negative values, so the upper bound is the only test needed.
  if (const std::optional<std::int32_t> display = ReadXmlInteger(ARoot, "DisplayType")) {
    // One byte as stored; a value beyond the display types is no table of ours.
    const int value = *display & 0xFF;
    if (value >= static_cast<int>(EnumCount<TTableDataType>()))
      throw Exception(Format("Unexpected display type: %d", {value}));
    SetDisplayType(static_cast<TTableDataType>(value));
  }
  // A node without a SoilElements part ends with an empty selection, whereas an absent TableType
  // or DisplayType leaves the present value as it is.
  FSoilIds.clear();
  if (const pugi::xml_node elements = FindXmlElement(ARoot, "SoilElements"))
    for (const pugi::xml_node& child : elements.children())
      if (child.type() == pugi::node_element && SameTextAscii(child.name(), "SoilId"))
        FSoilIds.push_back(TSoilElemGlobalID::CreateFromOneBasedIndex(XmlElementAsInteger(child)));
}

void registerModelTableData() {
  TVisualizationDataManager::Register(
      TTableDataModel::kViewDataIdentifier, "TTableDataModel", [](TVisualizationProject_Abstract* AProjectManager) {
        return std::unique_ptr<TVisualizationDataBase>(TTableDataModel::CreateEmpty(AProjectManager));
      });
}

// Removal goes by the class name alone, so this text must match the one given to Register.
void unregisterModelTableData() { TVisualizationDataManager::Unregister("TTableDataModel"); }

}  // namespace qvx
