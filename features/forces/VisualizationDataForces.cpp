/*
 * Keeps the forces on the visible soil body in one TForceData object, which the scene and the
 * title both read. A change of the visible selection drives the work: results are prepared,
 * interfaces are matched to their soil, a 2D or 3D builder fills the force data, and the base
 * class's handler runs last. The scenes are given a plain pointer to the force data, so a build
 * refills that object and never replaces it. The analysis reads its node values and material
 * parameters through interfaces, with a default for each one that is not set.
 */
#include "features/forces/VisualizationDataForces.h"

#include <algorithm>

#include "visualization/core/StringDrawingUtil.h"
#include "core/Translate.h"
#include "features/forces/SoilBodyForceBuilder2D.h"
#include "features/forces/SoilBodyForceData.h"
#include "features/forces/VisualizationForces2D.h"
#include "features/forces/VisualizationForces3D.h"
#include "model/GenInfo.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructureInterface2D.h"
#include "runtime/Format.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationDataManager.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace {

// The catalogue's "Forces plot".
constexpr std::int32_t kForcesPlotReportID = 395;

// No material and a material without this parameter both give 0, so a caller cannot tell either
// from a stored 0. The getters below inherit this rule.
double parameter(const TQvxMaterial_Virtual* AMaterial, std::string_view AKind) {
  return AMaterial ? AMaterial->GetParameterValue(AKind).value_or(0.0) : 0.0;
}

}  // namespace

double TClassicMaterialKindParameters::GetMaterialGammaSat(const TQvxMaterial_Virtual* AMaterial) const {
  return parameter(AMaterial, "ppGammaSat");
}
double TClassicMaterialKindParameters::GetMaterialGammaUnsat(const TQvxMaterial_Virtual* AMaterial) const {
  return parameter(AMaterial, "ppGammaUnsat");
}
double TClassicMaterialKindParameters::GetMaterialPlateWeight(const TQvxMaterial_Virtual* AMaterial) const {
  return parameter(AMaterial, "ppW2d");
}
double TClassicMaterialKindParameters::GetPlateThickness(const TQvxMaterial_Virtual* AMaterial) const {
  return parameter(AMaterial, "ppD");
}
double TClassicMaterialKindParameters::GetBeamArea(const TQvxMaterial_Virtual* AMaterial) const {
  return parameter(AMaterial, "ppA");
}
double TClassicMaterialKindParameters::GetStructureUnitWeight(const TQvxMaterial_Virtual* AMaterial) const {
  return parameter(AMaterial, "ppW3d");
}

TVisualizationDataForces::TVisualizationDataForces(TVisualizationProject_Abstract* AProjectManager)
    : TVisualizationDataModel(AProjectManager), FForceData(std::make_unique<TForceData>()) {}

// Defined here because the header itself only forward-declares TForceData, and the unique_ptr
// needs the full type to delete it.
TVisualizationDataForces::~TVisualizationDataForces() = default;

// Only stores the pointers: nothing is recalculated until the next VisibleSelectionChanged. Each
// may be null on its own, which selects the default for that source. Since clones receive the same
// pointers, the sources must outlive them too.
void TVisualizationDataForces::SetAnalysisSources(const ISoilBodyNodeValues* ANodeValues,
                                                  const IClassicMaterialParameters* AMaterials,
                                                  const IClassicStructureParameters* AStructures) {
  FNodeValues = ANodeValues;
  FMaterials = AMaterials;
  FStructures = AStructures;
}

std::unique_ptr<TDisplayManager> TVisualizationDataForces::CreateDisplayManager(const TDisplayManager*,
                                                                                const TReportInformation*) {
  const TReportInformation* item = nullptr;
  // The entry is looked up by its number. If the catalogue lacks it (a negative index), the total
  // displacements entry stands in, and without a catalogue the manager is created with a null
  // item.
  if (const TReportInfoManager_Abstract* catalogue = GetReportInfoManager()) {
    const std::int32_t index = catalogue->IndexOfID(kForcesPlotReportID);
    item = index >= 0 ? &catalogue->Items(index) : catalogue->NamedItem(TNamedReportItem::nriTotalDisplacements);
  }
  // Dereferences the project, so a display manager can only be made for a view that has one.
  auto manager = TDisplayManager::Create<TDisplayManagerForces>(
      item, nullptr, TDisplayManager::FillDisplayManProjectData(*ProjectManager(), TCrossSectionType::cstNone));
  manager->SetPlotTypes();
  return manager;
}

void TVisualizationDataForces::CreateVisualization() {
  // Without a data model the 2D scene is chosen. Either scene borrows FForceData, which this
  // object owns.
  if (DataModel() && DataModel()->Is3D())
    SetVisualization(std::make_unique<TVisualizationForces3D>(DisplayManager(), ProjectManager(), &VisibilityManager(),
                                                              FForceData.get()));
  else
    SetVisualization(std::make_unique<TVisualizationForces2D>(DisplayManager(), ProjectManager(), &VisibilityManager(),
                                                              FForceData.get()));
}

// The copy gets the same project, display manager and analysis sources, but its constructor makes
// an empty TForceData of its own. No calculated forces are carried over; they come with the copy's
// own VisibleSelectionChanged.
std::unique_ptr<TVisualizationData> TVisualizationDataForces::CreateEmptyClone() const {
  auto copy = Create<TVisualizationDataForces>(ProjectManager(), DisplayManager(), nullptr);
  copy->SetAnalysisSources(FNodeValues, FMaterials, FStructures);
  return copy;
}

void TVisualizationDataForces::hideInterfacesOfHiddenSoil() {
  TVisibilityManager& visibility = VisibilityManager();
  visibility.BeginUpdate();
  try {
    for (TStructure* structure : DataModel()->GetStructureTypeList(TStructureType::fsInterface)) {
      auto* interface = dynamic_cast<TStructureInterface2D*>(structure);
      // Interfaces of another class, or without a soil element, keep the visibility they have.
      if (!interface || !interface->SoilElem()) continue;
      visibility.Visibilities().SetState(interface, visibility.Visibilities().GetState(interface->SoilElem()));
    }
  } catch (...) {
    // BeginUpdate must be matched on this path too, otherwise the visibility manager would stay in
    // its update state after an exception.
    visibility.EndUpdate(false);
    throw;
  }
  visibility.EndUpdate(false);
}

void TVisualizationDataForces::VisibleSelectionChanged() {
  TDataModel* model = DataModel();
  // Leaving here keeps the earlier force data as it is and also skips the base class's handler.
  if (!model || model->SoilElementList().Count() == 0) return;
  constexpr TContourType kTypes[] = {TContourType::ctSigxxE, TContourType::ctPActive,
                                     TContourType::ctPSteadyWithSuction};
  // Asks for the result types before the builder runs, since the node values are read during the
  // build. Without a project this step is left out.
  if (ProjectManager()) ProjectManager()->PrepareResultData(kTypes);
  // Has to come before the build, because the selection reads the same visibility manager: an
  // interface still shown beside hidden soil would otherwise be judged by its old state.
  hideInterfacesOfHiddenSoil();
  const TViewSoilBodySelection selection(&VisibilityManager());
  const TClassicMaterialKindParameters classic;
  // Declared outside the condition so that the default node values live until the end of the
  // method; the reference below may point to them.
  std::unique_ptr<TDataModelNodeValues> ownValues;
  if (!FNodeValues) ownValues = std::make_unique<TDataModelNodeValues>(*model);
  const ISoilBodyNodeValues& values = FNodeValues ? *FNodeValues : *ownValues;
  const IClassicMaterialParameters& materials = FMaterials ? *FMaterials : classic;
  if (ProjectManager() && ProjectManager()->GetIs3D()) {
    // One default object can serve as both materials and structures, as
    // TClassicMaterialKindParameters implements both interfaces. Only the 3D builder takes the
    // structure parameters.
    TForceDataBuilder3D builder(*model, selection, values, materials, FStructures ? *FStructures : classic);
    builder.Build(*FForceData);
  } else {
    TForceDataBuilder builder(*model, selection, values, materials);
    builder.Build(*FForceData);
  }
  // Comes last so that whatever the base class refreshes finds the new forces.
  TVisualizationDataModel::VisibleSelectionChanged();
}

TTitleLines TVisualizationDataForces::DetermineTitleText() const {
  const TValueIdentifier soil = FForceData->CalculateMaxSoilForce();
  const TValueIdentifier structure = FForceData->CalculateMaxStructureForce();
  const TValueIdentifierWithNode stress = FForceData->CalculateMaxStress();
  // Without a data model or its general information the units are empty texts, and the values are
  // still shown.
  const TGenInfo* info = DataModel() ? DataModel()->GenInfo() : nullptr;
  const auto unit = [info](TQuantityType_DataModel AType) {
    return info ? info->QuantityTypeToString(AType) : std::string();
  };
  // A line only for what acts on the body (the maxima are magnitudes: 0 or no caption, nothing does), never a
  // maximum of 0 at node 0.
  TTitleLines lines;
  lines[0] = TranslateText("Force results");
  if (!soil.Caption.empty() && soil.Value > 0)
    lines[1] = Format(TranslateText("Maximum soil force is %s %.3f %s"),
                      {soil.Caption, soil.Value, unit(TQuantityType_DataModel::qtdmLinearForce)});
  // A plane model's anchor force is the force of one anchor (its spacing out of the plane), which the title says.
  const bool perAnchor = structure.Caption == StructureTypeNames()[TStructureType::fsNodeToNodeAnchor];
  // The anchor case is found by comparing texts, so it holds only while the maximum's caption
  // equals the name in StructureTypeNames.
  if (!structure.Caption.empty() && structure.Value > 0)
    lines[2] =
        Format(TranslateText("Maximum structural force is %s %.3f %s"),
               {structure.Caption, structure.Value,
                unit(TQuantityType_DataModel::qtdmForce) + (perAnchor ? " " + TranslateText("per anchor") : "")});
  if (!stress.Caption.empty() && stress.Value > 0)
    lines[3] = Format(TranslateText("Maximum stress is %s %.3f %s at node %d"),
                      {stress.Caption, stress.Value, unit(TQuantityType_DataModel::qtdmStress), stress.NodeId});
  return lines;
}

std::string TVisualizationDataForces::GetDescription() const {
  const TVisualizationProject_Abstract* project = ProjectManager();
  const std::string callType = project ? CallTypeNames()[project->GetCallType()] : std::string();
  // The phase's name and identification are plain text in a formatted caption ("Phase_1" is no subscript).
  const std::string phaseStep = EscapeFormatCodes(project ? project->GetPhaseStepDescription() : std::string());
  // The whole pattern is translated, so a translation has to keep both placeholders. Without a
  // project the call type and the step are both empty, and the untranslated text is just ",
  // forces".
  if (!phaseStep.empty()) return Format(TranslateText("%s, %s, forces"), {callType, phaseStep});
  return Format(TranslateText("%s, forces"), {callType});
}

void RegisterForcesViewData() {
  TVisualizationDataManager::Register(
      TVisualizationDataForces::kViewIdentifier, "TVisualizationDataForces",
      [](TVisualizationProject_Abstract* AProject) {
        // Makes the view without a display manager or display type to start from; both are passed
        // as null.
        return std::unique_ptr<TVisualizationDataBase>(
            TVisualizationData::Create<TVisualizationDataForces>(AProject, nullptr, nullptr));
      });
}

// Unregisters by name, so this text must stay equal to the one given to Register.
void UnregisterForcesViewData() { TVisualizationDataManager::Unregister("TVisualizationDataForces"); }

}  // namespace qvx
