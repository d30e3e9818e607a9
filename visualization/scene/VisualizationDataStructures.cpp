#include "visualization/scene/VisualizationDataStructures.h"

#include <pugixml.hpp>
#include <utility>

#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "model/GenInfo.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructurePlate2D.h"
#include "project/manager/SelectionManager.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ViewSettingsXml.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/SceneServices.h"
#include "visualization/scene/StructureWaterFlow.h"
#include "visualization/scene/VisualizationStructures.h"
#include "visualization/scene/VisualizationStructures2D.h"

namespace qvx {

namespace visualization_data_structures {

constexpr const char* kStructuresElement = "Structures";
constexpr const char* kStructureElement = "StrId";
// The search over every kind of point (nodes and stress points).
constexpr std::int32_t kAllPointKinds = 0;
// The per-element forces of embedded structures and pile rows (ctEmbeddedStructureT1 .. the envelope of ct2DM).
constexpr int kFirstPerElementForce = 742;
constexpr int kLastPerElementForce = 752;

// The line structures of 2D projects whose forces may be given per structural element.
constexpr TModelComponentSet kPerElementStructures{
    TModelComponentType::esNodeToNodeAnchor, TModelComponentType::esAnchorGroutBody,
    TModelComponentType::esEmbeddedPileRow, TModelComponentType::esCable2D};

bool IsPerStructuralElementForce(TContourType AType) {
  switch (AType) {
    case TContourType::ctLinearStructureN:
    case TContourType::ct2DAnchorForce:
    case TContourType::ct2DAnchorForceMin:
    case TContourType::ct2DAnchorForceMax:
    case TContourType::ctTskinMax:
    case TContourType::ctTskinRel:
    case TContourType::ctTSBond:
    case TContourType::ctTSBondRel:
    case TContourType::ctTSBondMax:
    case TContourType::ctTNBond: return true;
    default: break;
  }
  const int index = static_cast<int>(AType);
  return index >= kFirstPerElementForce && index <= kLastPerElementForce;
}

// The kinds whose structures water flows through.
constexpr TModelComponentSet kDischargeKinds{TModelComponentType::esInterface, TModelComponentType::esDiscontinuity2D,
                                             TModelComponentType::esDiscontinuity3D};

bool IsDischargeStructure(TStructureType AType) {
  return AType == TStructureType::fsInterface || AType == TStructureType::fsDiscontinuity2D ||
         AType == TStructureType::fsDiscontinuity3D;
}

// Puts AText into the third line when that is empty (after trimming when
// ATrimmed), else into the fourth.
void PutIntoTitle(TTitleLines& ALines, const std::string& AText, bool ATrimmed) {
  const bool thirdEmpty = ATrimmed ? Trim(std::string_view(ALines[2])).empty() : ALines[2].empty();
  ALines[thirdEmpty ? 2 : 3] = AText;
}

}  // namespace visualization_data_structures

namespace vds = visualization_data_structures;

std::unique_ptr<TVisualizationDataStructures> TVisualizationDataStructures::Create(
    TVisualizationProject_Abstract* AProjectManager, const TDisplayManager* ADisplayManager,
    TModelComponentSet AStructureTypes, const TQvxIntegerList* AStructureIndices) {
  std::unique_ptr<TVisualizationDataStructures> view(new TVisualizationDataStructures(AProjectManager));
  // The kinds first: the display manager and the scene builder are made for them.
  view->FStructureTypes = AStructureTypes;
  if (view->FStructureTypes.Empty() && AProjectManager)
    if (const TSelectionManager* selection = AProjectManager->GetSelectionManager())
      view->FStructureTypes = selection->GetSelectedElementTypes();
  view->Construct(ADisplayManager, nullptr);
  if (AStructureIndices) view->FStructureIndices.AddIdList(*AStructureIndices);
  else view->FillStructureIndicesFromSelection();
  return view;
}

std::unique_ptr<TVisualizationDataStructures> TVisualizationDataStructures::CreateEmpty(
    TVisualizationProject_Abstract* AProjectManager) {
  static const TQvxIntegerList none;
  return Create(AProjectManager, nullptr, {}, &none);
}

void TVisualizationDataStructures::FillStructureIndicesFromSelection() {
  const TVisualizationProject_Abstract* project = ProjectManager();
  if (const TSelectionManager* selection = project ? project->GetSelectionManager() : nullptr)
    for (const T3DElemSide* side : selection->Elements())
      if (side && side->Structure()) FStructureIndices.Add(side->Structure()->GlobalID());
  if (FStructureIndices.Count() > 0 || !DataModel()) return;
  const TStructureList& structures = DataModel()->StructureList();
  for (std::int32_t i = 0; i < structures.Count(); ++i) {
    const TStructure* structure = structures.Items(i);
    if (structure && FStructureTypes.Contains(StructureTypeToModelComponent(structure->StructureType())))
      FStructureIndices.Add(structure->GlobalID());
  }
}

// --- Factory operations -------------------------------------------------------------------------

void TVisualizationDataStructures::CreateVisualization() {
  TDataModel* model = DataModel();
  if (model && model->Is3D())
    SetVisualization(std::make_unique<TVisualizationStructures>(DisplayManager(), ProjectManager(),
                                                                &VisibilityManager(), FStructureTypes));
  else
    SetVisualization(std::make_unique<TVisualizationStructures2D>(DisplayManager(), ProjectManager(),
                                                                  &VisibilityManager(), FStructureTypes));
}

std::unique_ptr<TDisplayManager> TVisualizationDataStructures::CreateDisplayManager(
    const TDisplayManager* ADisplayManager, const TReportInformation* ADisplayType) {
  return TDisplayManager::Create<TDisplayManagerStructures>(
      ADisplayType, ADisplayManager,
      TDisplayManager::FillDisplayManProjectData(*ProjectManager(), TCrossSectionType::cstNone), FStructureTypes);
}

std::unique_ptr<TVisualizationData> TVisualizationDataStructures::CreateEmptyClone() const {
  return Create(ProjectManager(), DisplayManager(), FStructureTypes, &FStructureIndices);
}

void TVisualizationDataStructures::DoInitialize() { HandStructuresToScene(); }
void TVisualizationDataStructures::DoReInitialize() { HandStructuresToScene(); }

void TVisualizationDataStructures::HandStructuresToScene() {
  if (auto* scene3D = dynamic_cast<TVisualizationStructures*>(Visualization()))
    scene3D->CreateElementsFromStructureIndices(FStructureIndices);
  else if (auto* scene2D = dynamic_cast<TVisualizationStructures2D*>(Visualization()))
    scene2D->CreateElementsFromStructureIndices(FStructureIndices);
}

bool TVisualizationDataStructures::CanDisplayScanline() const {
  const auto* scene3D = dynamic_cast<const TVisualizationStructures*>(Visualization());
  return scene3D && scene3D->CanDisplayScanline();
}

std::vector<TStructure*> TVisualizationDataStructures::ShownStructures() const {
  std::vector<TStructure*> shown;
  if (!DataModel()) return shown;
  const TStructureList& structures = DataModel()->StructureList();
  for (std::int32_t i = 0; i < FStructureIndices.Count(); ++i) shown.push_back(structures.Items(FStructureIndices[i]));
  return shown;
}

std::vector<const TStructure*> TVisualizationDataStructures::GetDischargeStructures() const {
  std::vector<const TStructure*> structures;
  if ((FStructureTypes & vds::kDischargeKinds).Empty()) return structures;
  for (const TStructure* structure : ShownStructures())
    if (structure && vds::IsDischargeStructure(structure->StructureType())) structures.push_back(structure);
  return structures;
}

double TVisualizationDataStructures::GetTotalDischarge() const {
  const std::vector<const TStructure*> structures = GetDischargeStructures();
  if (structures.empty()) return 0;
  TDataModel* model = DataModel();
  if (model->Is3D()) return IntegrateWaterFlowOverFaces(structures);
  const bool axisymmetric = model->GenInfo() && model->GenInfo()->AnalysisType() == TAnalysisType::atAxisymmetric;
  return IntegrateWaterFlowAlongSegments(structures, axisymmetric);
}

// --- Stored form --------------------------------------------------------------------------------

void TVisualizationDataStructures::SaveToXML(pugi::xml_node& ARoot) const {
  TVisualizationData::SaveToXML(ARoot);
  pugi::xml_node structures = AddXmlElement(ARoot, vds::kStructuresElement);
  for (std::int32_t i = 0; i < FStructureIndices.Count(); ++i)
    WriteXmlInteger(structures, vds::kStructureElement, FStructureIndices[i]);
}

void TVisualizationDataStructures::LoadFromXML(const pugi::xml_node& ARoot) {
  // Every index is read before anything changes: a malformed one leaves the view as it was.
  TQvxIntegerList indices;
  for (const pugi::xml_node& structures : ARoot.children(vds::kStructuresElement))
    for (const pugi::xml_node& index : structures.children(vds::kStructureElement))
      indices.Add(XmlElementAsInteger(index));
  TVisualizationData::LoadFromXML(ARoot);
  FStructureTypes = DisplayManager()->StructureTypes();
  FStructureIndices.Clear();
  FStructureIndices.AddIdList(indices);
}

// --- Texts --------------------------------------------------------------------------------------

std::string TVisualizationDataStructures::GetStructureNames() const {
  std::string names;
  for (std::size_t i = 0; i < EnumCount<TModelComponentType>(); ++i) {
    const auto kind = static_cast<TModelComponentType>(i);
    if (!FStructureTypes.Contains(kind)) continue;
    if (!names.empty()) names += ", ";
    names += TranslateText(ModelComponentNames()[kind]);
  }
  return names;
}

std::string TVisualizationDataStructures::ContractionText() const {
  const TStructurePlate2D* first = nullptr;
  for (const TStructure* structure : ShownStructures()) {
    if (!structure || structure->StructureType() != TStructureType::fsPlate2D) continue;
    const auto* plate = dynamic_cast<const TStructurePlate2D*>(structure);
    if (!plate) continue;
    if (!first) first = plate;
    else if (plate->TunnelID() != first->TunnelID()) return {};
  }
  if (!first || first->TunnelID() <= 0) return {};
  return Format(TranslateText("Realised contraction increment %s%%"),
                {FloatToFormattedText(first->RealizedContraction(), kContractionDigits)}) +
         " - " +
         Format(TranslateText("Total realised contraction %s%%"),
                {FloatToFormattedText(first->TotalContraction(), kContractionDigits)});
}

TTitleLines TVisualizationDataStructures::DetermineTitleText() const {
  TTitleLines lines = TVisualizationData::DetermineTitleText();
  const std::string contraction = ContractionText();
  if (!contraction.empty()) vds::PutIntoTitle(lines, contraction, true);
  TDataModel* model = DataModel();
  if (model && model->GenInfo() && !(FStructureTypes & vds::kDischargeKinds).Empty() &&
      IsFluxContourType(DisplayManager()->DisplayType().GetLeadingContourType())) {
    const TGenInfo& info = *model->GenInfo();
    const double discharge = info.GetPresentationValueFor(GetTotalDischarge(), info.PresentationSystemOfUnits(),
                                                          TContourType::ctTotalDischarge, -1);
    vds::PutIntoTitle(lines,
                      Format(TranslateText("Total discharge is %s %s"),
                             {FloatToFormattedText(discharge, kDischargeDigits),
                              info.QuantityTypeToString(TQuantityType_DataModel::qtdmTotalDischarge)}),
                      false);
  }
  return lines;
}

std::string TVisualizationDataStructures::DetermineTitleSuffix() const {
  std::string suffix = TVisualizationData::DetermineTitleSuffix();
  if (DataModel() && !DataModel()->Is3D() && !(FStructureTypes & vds::kPerElementStructures).Empty() &&
      vds::IsPerStructuralElementForce(DisplayManager()->DisplayType().GetLeadingContourType()))
    suffix += " " + TranslateText("per structural element");
  return suffix;
}

std::string TVisualizationDataStructures::GetDescription() const {
  const TVisualizationProject_Abstract* project = ProjectManager();
  const std::string callType = project ? CallTypeNames()[project->GetCallType()] : std::string();
  const std::string phaseStep = project ? project->GetPhaseStepDescription() : std::string();
  const std::string title = DisplayManager()->GetTitle();
  if (phaseStep.empty()) return Format("%s, %s, %s", {callType, GetStructureNames(), title});
  return Format("%s, %s, %s, %s", {callType, GetStructureNames(), phaseStep, title});
}

std::unique_ptr<TNodeStressPointList> TVisualizationDataStructures::GetClosestNodesAndStressPoints(
    const TQvxPointRec& APoint) {
  const std::shared_ptr<TNodeAndStressPointSearch_Abstract> search = GetNodeAndStressPointSearch();
  if (!search || !DataModel()) return nullptr;
  const TClosestPointSearchCriteria criteria(APoint);
  return search->FindNodesAndStressPoints(*DataModel(), criteria, vds::kAllPointKinds);
}

}  // namespace qvx
