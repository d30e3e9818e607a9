/*
 * Builds tables of structure results from a set of component types and a list of structure
 * indices. The indices come from the caller, the selection, the model or a stored view, and stay
 * the lasting state; each Initialize turns them into structure pointers again. Initialize then
 * picks a table constructor by display type, configures it, lets it fill the table and composes
 * the caption. The XML methods keep types and indices, and loading derives the element type anew
 * from the types.
 */
#include "features/tables/TableDataStructures.h"

#include <functional>

#include "core/QvxIntegerList.h"
#include "features/tables/ReportTableConstructors.h"
#include "features/tables/base/TableManager.h"
#include "model/GenInfo.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "project/manager/ProjectManager.h"
#include "project/manager/SelectionManager.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ViewSettingsXml.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace table_data_structures {

constexpr std::size_t kComponentCount = EnumCount<TModelComponentType>();

// Lets the loops below run over the components by number. It does no range check, so callers stay
// below kComponentCount.
TModelComponentType ComponentAt(std::size_t AIndex) { return static_cast<TModelComponentType>(AIndex); }

}  // namespace table_data_structures

using namespace table_data_structures;

// Saving and loading both use this name, which makes it part of the stored format. For components
// without an identifier it contains the enumeration value, so renumbering them would make older
// stored views unreadable for those types.
std::string ModelComponentXmlName(TModelComponentType AComponent) {
  const std::string_view name = ModelComponentIdentifiers()[AComponent];
  if (!name.empty()) return std::string(name);
  // Written so that a stored table keeps them: the name table has none for them.
  return "esComponent" + std::to_string(static_cast<int>(AComponent));
}

// The TEmpty tag selects this overload. Types and indices stay empty for LoadFromXML to fill, and
// neither the selection nor the model is consulted. Unlike the public constructor, it starts with
// disabled structures hidden.
TTableDataStructures::TTableDataStructures(TVisualizationProject_Abstract* AProjectManager, TEmpty)
    : TTableDataBase(AProjectManager) {
  FShowDisabledStructures = false;
  SetDisplayType(TTableDataType::tdStructureNodes);
}

TTableDataStructures::TTableDataStructures(TVisualizationProject_Abstract* AProjectManager,
                                           const TReportInformation& ATableItem, TModelComponentSet AStructureTypes,
                                           const TQvxIntegerList* AStructureIndices,
                                           TTableDataStructuresOptions AOptions)
    : TTableDataBase(AProjectManager), FStructureTypes(AStructureTypes) {
  // Null and empty differ here: null asks for the indices to be worked out, while an empty list is
  // taken as given and leads to a table without structures. FillStructureIndices reads
  // FStructureTypes, which the initialiser list has already set.
  if (AStructureIndices) FStructureIndices = AStructureIndices->ToArray();
  else FillStructureIndices();
  SetDisplayType(TTableDataType::tdStructureNodes);
  UpdateElementType();
  SetTableType(ATableItem);
  FShowDisabledStructures = true;
  FIgnoreTransitions = AOptions.IgnoreTransitions;
  SetSmoothed(AOptions.UseSmoothing);
}

std::unique_ptr<TTableDataStructures> TTableDataStructures::CreateEmpty(
    TVisualizationProject_Abstract* AProjectManager) {
  return std::unique_ptr<TTableDataStructures>(new TTableDataStructures(AProjectManager, TEmpty{}));
}

TTableDataStructures::~TTableDataStructures() = default;

// Passing the index list, even when empty, keeps the constructor from consulting the current
// selection, so the clone lists the same structures. The setters come afterwards because the
// constructor puts its own defaults in place, among them an element type derived from the types.
// The structure pointers are left for the clone's Initialize to collect.
std::unique_ptr<TVisualizationDataBase> TTableDataStructures::Clone() const {
  TQvxIntegerList indices;
  for (std::int32_t index : FStructureIndices) indices.Add(index);
  auto clone = std::make_unique<TTableDataStructures>(ProjectManager(), TableType(), FStructureTypes, &indices,
                                                      TTableDataStructuresOptions{});
  clone->SetElementType(ElementType());
  clone->SetStateParameterIndex(StateParameterIndex());
  clone->SetSmoothed(Smoothed());
  clone->FIgnoreTransitions = FIgnoreTransitions;
  clone->SetDisplayType(DisplayType());
  return clone;
}

// Two sources in order of precedence: the selected elements, then the model. The type filter
// applies to the model only; selected elements are taken whatever their type. Without a project
// the list stays empty.
void TTableDataStructures::FillStructureIndices() {
  FStructureIndices.clear();
  if (!ProjectManager()) return;
  if (const TSelectionManager* selection = ProjectManager()->GetSelectionManager())
    for (std::int32_t i = 0; i < selection->ElementCount(); ++i)
      if (const T3DElemSide* element = selection->GetElementWithIndex(i)) FStructureIndices.push_back(element->Elem());
  // One usable selected element is enough to keep the rest of the model out of the table.
  if (!FStructureIndices.empty()) return;
  const TDataModel* dataModel = DataModel();
  if (!dataModel) return;
  const TStructureList& structures = dataModel->StructureList();
  for (int i = 0; i < structures.Count(); ++i) {
    const TStructure* structure = structures.Items(i);
    if (FStructureTypes.Contains(StructureTypeToModelComponent(structure->StructureType())))
      FStructureIndices.push_back(structure->GlobalID());
  }
}

// The lowest-numbered component in the set wins: with components 4 and 9 included, the element
// type becomes 4. An empty set falls back to esBeam.
void TTableDataStructures::UpdateElementType() {
  for (std::size_t i = 0; i < kComponentCount; ++i)
    if (FStructureTypes.Contains(ComponentAt(i))) {
      SetElementType(ComponentAt(i));
      return;
    }
  SetElementType(TModelComponentType::esBeam);
}

// Runs on each fill, so the pointers match the present model and the present setting for disabled
// structures.
void TTableDataStructures::CollectListedStructures() {
  FStructureList.clear();
  const TDataModel* dataModel = DataModel();
  if (!dataModel) return;
  const TStructureList& structures = dataModel->StructureList();
  for (std::int32_t index : FStructureIndices) {
    // Indices may be out of date, for example from a stored view, and are skipped without an
    // error. With 10 structures, the list 3, 12, 3 gives structure 3 twice if it may be shown: 12
    // is dropped, order and duplicates are kept.
    if (index < 0 || index >= structures.Count()) continue;
    TStructure* structure = structures.Items(index);
    if (!FShowDisabledStructures && !structure->Enabled()) continue;
    FStructureList.push_back(structure);
  }
}

// Without a project the types are converted as for a 2D model.
TStructureTypeSet TTableDataStructures::GetTableStructureTypes() const {
  return ModelComponentsToStructureTypes(ProjectManager() && ProjectManager()->GetIs3D(), FStructureTypes);
}

// General and structure-specific nodes lead to the same display type, and so do the two kinds of
// stress points, because this table has rows for structures only.
TTableDataType TTableDataStructures::GetDisplayTypeOf(TNSPMPType AType) const {
  switch (AType) {
    case TNSPMPType::nspmpNode:
    case TNSPMPType::nspmpStructureNode: return TTableDataType::tdStructureNodes;
    case TNSPMPType::nspmpStressPoint:
    case TNSPMPType::nspmpStructureStressPoint: return TTableDataType::tdStructureStressPoints;
    case TNSPMPType::nspmpStructureElement: return TTableDataType::tdStructureElements;
    case TNSPMPType::nspmpSoilMaterialPoint: return TTableDataType::tdSoilMaterialPoints;
    case TNSPMPType::nspmpStructureMaterialPoint: return TTableDataType::tdStructureMaterialPoints;
    default: break;
  }
  throw Exception(Format("Unexpected type: %d", {static_cast<int>(AType)}));
}

std::string TTableDataStructures::StructureTypesText() const {
  std::string text;
  for (std::size_t i = 0; i < kComponentCount; ++i) {
    if (!FStructureTypes.Contains(ComponentAt(i))) continue;
    if (!text.empty()) text += ", ";
    text += ModelComponentNames()[ComponentAt(i)];
  }
  return text;
}

// Structures are collected first, since the constructor reads its rows from FStructureList.
// Everything that shapes the columns is set on the constructor before Construct is called.
void TTableDataStructures::Initialize(TTableManager* ATable, const TTableProgressEvent& AOnProgress) {
  CollectListedStructures();
  // The columns of the last fill refer to the constructor's rows: that table is emptied before they go.
  ResetTableConstructor();
  TTableManager* table = UseTable(ATable);
  table->Reset();
  TProjectManager* projectManager = ProjectManager() ? ProjectManager()->GetProjectManager() : nullptr;
  std::unique_ptr<TTableConstructorReportStructure> builder;
  switch (DisplayType()) {
    case TTableDataType::tdStructureNodes: {
      auto nodes = std::make_unique<TTableConstructorReportStructureNodes>(projectManager);
      // Both flags are merged into one smoothing type, and only the node table receives it; for
      // the other display types the flags have no effect on the constructor.
      nodes->SetSmoothingType(SmoothingTypeFromFlags(Smoothed(), FIgnoreTransitions));
      builder = std::move(nodes);
      break;
    }
    case TTableDataType::tdStructureStressPoints:
      builder = std::make_unique<TTableConstructorReportStructureStressPoints>(projectManager);
      break;
    case TTableDataType::tdStructureElements:
      builder = std::make_unique<TTableConstructorReportStructureElement>(projectManager);
      break;
    // Thrown after the table was reset, so the previous fill is gone by then.
    case TTableDataType::tdStructureMaterialPoints: throw Exception("Not yet implemented: Structure material points");
    case TTableDataType::tdSoilMaterialPoints:
      // No table of their own: an empty table with the fixed columns instead of the previous fill.
      builder = std::make_unique<TTableConstructorReportStructureElement>(projectManager);
      // Clears the collected pointers only. FStructureIndices is kept, so switching to another
      // display type and filling again brings the structures back.
      FStructureList.clear();
      break;
    default: throw Exception("Unexpected display type");
  }
  builder->SetReportInformation(TableType());
  const TDataModel* dataModel = DataModel();
  builder->SetOnly2DColumns(ProjectManager() && Is2DProjectType(ProjectManager()->GetProjectType()));
  // Both the data model and its general information may be absent; the table then gets no
  // axisymmetric columns.
  builder->SetAxisSymetricalColumns(dataModel && dataModel->GenInfo() &&
                                    dataModel->GenInfo()->AnalysisType() == TAnalysisType::atAxisymmetric);
  builder->SetOnProgress(AOnProgress);
  // Kept because the move in the next statement leaves builder null while Construct still has to
  // be called.
  TTableConstructorReportStructure* raw = builder.get();
  SetTableConstructor(std::move(builder));
  raw->Construct(table, DataModel(), {nullptr, &FStructureList});
  if (projectManager) {
    // Trailing slashes are stripped: "/tmp/p1//" becomes "/tmp/p1". The test for an empty string
    // ends the loop when the name consists of slashes alone.
    std::string folder = projectManager->ProjectTempDirectoryName();
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    table->SetProjectFileName(folder);
  }
  table->CreateColumnMap();
  const std::string callType = ProjectManager() ? CallTypeNames()[ProjectManager()->GetCallType()] : std::string();
  const std::string phaseStep =
      EscapeFormatCodes(ProjectManager() ? ProjectManager()->GetPhaseStepDescription() : std::string());
  // The phase part is left out when empty, so that the caption does not show two commas in a row.
  if (!phaseStep.empty())
    table->SetCaption(
        Format("%s, %s, %s, %s", {callType, StructureTypesText(), phaseStep, TableType().DescriptionWithUnits()}));
  else table->SetCaption(Format("%s, %s, %s", {callType, StructureTypesText(), TableType().DescriptionWithUnits()}));
}

// Two elements named "Structures" are written: the first has one child per component type, the
// second one "StrId" child per index. The loader tells them apart by the names of the children, so
// both must keep their form.
void TTableDataStructures::SaveToXML(pugi::xml_node& ARoot) const {
  pugi::xml_node types = AddXmlElement(ARoot, "Structures");
  for (std::size_t i = 0; i < kComponentCount; ++i)
    if (FStructureTypes.Contains(ComponentAt(i))) AddXmlElement(types, ModelComponentXmlName(ComponentAt(i)));
  WriteXmlInteger(ARoot, "TableType", TableType().FID);
  WriteXmlInteger(ARoot, "DisplayType", static_cast<int>(DisplayType()));
  pugi::xml_node indices = AddXmlElement(ARoot, "Structures");
  for (std::int32_t index : FStructureIndices) WriteXmlInteger(indices, "StrId", index);
}

// Missing table and display types keep their present values, whereas the indices are always
// replaced. Type names are read after the bit mask and start from an empty set, so they win when
// both are stored.
void TTableDataStructures::LoadFromXML(const pugi::xml_node& ARoot) {
  if (const std::optional<std::int32_t> id = ReadXmlInteger(ARoot, "TableType")) {
    const TReportInfoManager_Abstract& catalogue = ReportInfoManager();
    const std::int32_t index = catalogue.IndexOfID(*id);
    if (index < 0) throw Exception("Unable to find TableType");
    SetTableType(catalogue.Items(index));
  }
  if (const std::optional<std::int32_t> bits = ReadXmlInteger(ARoot, "StructureTypes")) {
    FStructureTypes = {};
    // Bit i stands for component i: a stored 5 (binary 101) includes components 0 and 2. The limit
    // of 32 keeps the shift within the width of the number, so components from 32 on can come only
    // from the names.
    for (std::size_t i = 0; i < 32 && i < kComponentCount; ++i)
      if ((static_cast<std::uint32_t>(*bits) >> i) & 1u) FStructureTypes.Include(ComponentAt(i));
  }
  if (const pugi::xml_node types = FindXmlElement(ARoot, "Structures")) {
    FStructureTypes = {};
    for (std::size_t i = 0; i < kComponentCount; ++i)
      if (FindXmlElement(types, ModelComponentXmlName(ComponentAt(i)))) FStructureTypes.Include(ComponentAt(i));
  }
  if (const std::optional<std::int32_t> display = ReadXmlInteger(ARoot, "DisplayType")) {
    if (*display < 0 || *display >= static_cast<int>(EnumCount<TTableDataType>()))
      throw Exception(Format("Unexpected display type: %d", {*display}));
    SetDisplayType(static_cast<TTableDataType>(*display));
  }
  // Has to wait until both forms of the types have been read, as it derives the element type from
  // the final set.
  UpdateElementType();
  // Without any "StrId" the list stays empty; loading does not fall back to the selection or the
  // model.
  FStructureIndices.clear();
  // The "StrId" children of every "Structures" element, in document order.
  const std::function<void(const pugi::xml_node&)> walk = [&](const pugi::xml_node& ANode) {
    for (const pugi::xml_node& child : ANode.children()) {
      if (child.type() != pugi::node_element) continue;
      // Only direct children of a "Structures" element are examined, and the walk does not go
      // deeper there. Component names among them are passed over, so the element with the types
      // adds no index.
      if (SameTextAscii(child.name(), "Structures")) {
        for (const pugi::xml_node& entry : child.children())
          if (entry.type() == pugi::node_element && SameTextAscii(entry.name(), "StrId"))
            FStructureIndices.push_back(XmlElementAsInteger(entry));
      } else {
        // Other elements are searched at any depth, so indices are also found when "Structures"
        // lies inside a further element.
        walk(child);
      }
    }
  };
  walk(ARoot);
}

}  // namespace qvx
