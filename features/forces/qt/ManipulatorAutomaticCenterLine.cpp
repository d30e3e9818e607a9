/*
 * Runs a wizard as a view tool that detects center lines in structural forces views. The
 * constructor picks a strategy from the kind of view data, builds the wizard with it and wires the
 * wizard's accept to Detect and its close to Finish. Activating and deactivating the tool only
 * shows and hides that one wizard. Detect collects the project's present state into a context and
 * hands it, with the wizard's criteria, to DetectCenterLines. The wizard works on a criteria
 * object that the tool owns, so the tool must outlive the wizard.
 */
#include "features/forces/qt/ManipulatorAutomaticCenterLine.h"

#include <algorithm>

#include "core/HiddenSettings.h"
#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "features/forces/AutomaticCenterLineDetection.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/CenterLinesManager.h"
#include "features/forces/StructuralForcesCrossSection.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/forces/qt/FrmCenterLineWizard.h"
#include "features/sections/CenterLine.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityProxies.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/CalculationStage.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Exceptions.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/ObservablePlot.h"

namespace qvx {

namespace automatic_center_line_tool {

// The run-time type of the data decides, tested in this order, and the first match wins. Data of
// another kind throws, which ends the constructor before a wizard exists.
TCenterLineWizardStrategyType StrategyFor(TVisualizationData& AData) {
  if (dynamic_cast<TVisualizationDataStructuralForcesCrossSection*>(&AData)) return cws3DCrossSection;
  if (dynamic_cast<TVisualizationDataStructuralForces3D*>(&AData)) return cws3DVolume;
  if (dynamic_cast<TVisualizationDataStructuralForces2D*>(&AData)) return cws2DVolume;
  throw Exception("Fatal error: automatic centerline wizard can only work with structural forces views");
}

// Without a project the list is empty, not an error. A proxy without an entity is left out too,
// since the cast of a null pointer gives null.
std::vector<TEntityProxy*> ClusterProxiesOf(TVistarProjectManager* AProject) {
  std::vector<TEntityProxy*> proxies;
  if (!AProject) return proxies;
  for (TEntityProxy* proxy : AProject->GetEntityProxies())
    if (proxy && dynamic_cast<TSoilClusterEntity*>(proxy->Entity())) proxies.push_back(proxy);
  return proxies;
}

}  // namespace automatic_center_line_tool

namespace aclt = automatic_center_line_tool;

TManipulatorAutomaticCenterLine::TManipulatorAutomaticCenterLine(TVisualizationData* AVisualizationData)
    : TManipulatorPanRotate(AVisualizationData) {
  // This test must come before StrategyFor, which takes a reference.
  if (!AVisualizationData)
    throw Exception("Fatal error: automatic centerline wizard can only work with structural forces views");
  const TCenterLineWizardStrategyType strategy = aclt::StrategyFor(*AVisualizationData);
  TVistarProjectManager* project = Project();
  TDataModel* model =
      AVisualizationData->ProjectManager() ? AVisualizationData->ProjectManager()->GetDataModel() : nullptr;
  // The wizard gets only a raw pointer to this object further down; ownership stays here.
  FCriteriaObject = TCenterLineCriteriaObject::CreateWith(nullptr, model);
  auto* manager = project ? dynamic_cast<TCenterLinesManager*>(project->GetCenterLinesManager()) : nullptr;
  // The cluster list is passed as a function, so it is read from the project whenever it is called
  // and not fixed at construction. A missing project or manager becomes a null source.
  TCenterLineWizardSources sources{model, [project] { return aclt::ClusterProxiesOf(project); },
                                   manager ? &manager->CenterLines() : nullptr,
                                   project ? project->Interpreter() : nullptr};
  FCenterLineWizard = std::make_unique<TFrmCenterLineWizard>(sources, strategy);
  if (auto* section = dynamic_cast<TVisualizationDataCrossSection*>(AVisualizationData))
    FCenterLineWizard->SetCrossSection(&section->CrossSectionData());
  FCenterLineWizard->SetCriteriaObject(FCriteriaObject.get());
  // The wizard offers the criterion that found the project's lines last (kept with them in the project's folder),
  // ticked as the user ticked it.
  if (TQvxObservableObjectList* kept = manager ? &manager->CriteriaObjects().CriteriaObjects() : nullptr;
      kept && kept->Count() > 0 && strategy != cws3DCrossSection && FCenterLineWizard->CriteriaFrame())
    if (auto* last = dynamic_cast<TCenterLineCriteriaObject*>(kept->GetItem(kept->Count() - 1))) {
      // A reference, so the ticks land in the wizard's own model. Only the last kept criterion
      // counts: of three, the one at index 2.
      TMaterialClusterSelectionModel& choice = FCenterLineWizard->CriteriaFrame()->Model();
      const bool legacy = GetHiddenSetting("USE_LEGACY_MATERIALS");
      const std::vector<std::string>& names = last->MaterialsXNames();
      for (std::size_t i = 0; i < choice.Materials().size(); ++i) {
        const TMaterialClusterSelectionModel::TMaterialItem& material = choice.Materials()[i];
        // Legacy materials match by ID, others by name. With the names Clay and Sand kept and the
        // materials Sand, Gravel and Clay offered, rows 0 and 2 are ticked. Nothing is unticked
        // here, and a kept name that is no longer offered has no effect.
        if (legacy ? last->MaterialsIDs().IndexOf(material.ID) >= 0
                   : std::find(names.begin(), names.end(), material.Name) != names.end())
          choice.SetMaterialChecked(static_cast<int>(i), true);
      }
    }
  FCenterLineWizard->SetOnAccept([this](TFrmCenterLineWizard&) { Detect(); });
  FCenterLineWizard->SetOnClose([this](TFrmCenterLineWizard&, bool&) { Finish(); });
}

TManipulatorAutomaticCenterLine::~TManipulatorAutomaticCenterLine() {
  // The wizard goes first: it holds a pointer to the criteria object and callbacks into this tool.
  FCenterLineWizard.reset();
  FCriteriaObject.reset();
}

TVistarProjectManager* TManipulatorAutomaticCenterLine::Project() const {
  return VisualizationData() ? VistarProjectOf(VisualizationData()->ProjectManager()) : nullptr;
}

std::string TManipulatorAutomaticCenterLine::GetHintDescription() const {
  return TranslateText("Detect center lines automatically") + "\r\n" +
         TranslateText("Opens a wizard to select the criteria for detecting center lines");
}

void TManipulatorAutomaticCenterLine::Activate() {
  TManipulatorPanRotate::Activate();
  // The wizard is hidden and shown, not rebuilt, so the same object serves each activation.
  if (!FCenterLineWizard->isVisible()) FCenterLineWizard->show();
}

void TManipulatorAutomaticCenterLine::DeActivate() {
  TManipulatorPanRotate::DeActivate();
  if (FCenterLineWizard->isVisible()) FCenterLineWizard->hide();
}

// Returns silently without a project, a center-line manager or an interpreter. The context is
// filled anew on each call, so it follows the current stage and settings.
void TManipulatorAutomaticCenterLine::Detect() {
  TVistarProjectManager* project = Project();
  auto* manager = project ? dynamic_cast<TCenterLinesManager*>(project->GetCenterLinesManager()) : nullptr;
  if (!project || !manager || !project->Interpreter()) return;
  TCenterLineDetectionContext context;
  context.Interpreter = project->Interpreter();
  context.Manager = manager;
  context.Plot = dynamic_cast<TObservablePlot*>(project->GetPlotFromVisualizationData(VisualizationData()));
  // The current stage is looked up starting from the first phase; with no phases the context keeps
  // its default.
  if (TQvxObservableObjectList* phases = project->Phases(); phases && phases->Count() > 0)
    context.Phase =
        dynamic_cast<TCalculationPhase*>(GetCurrentStage(dynamic_cast<TCalculationStage*>(phases->GetItem(0))));
  context.Is3D = project->DataModel() && project->DataModel()->Is3D();
  context.UseLegacyMaterials = GetHiddenSetting("USE_LEGACY_MATERIALS");
  for (TEntityProxy* proxy : aclt::ClusterProxiesOf(project))
    if (auto* cluster = dynamic_cast<TSoilClusterEntity*>(proxy->Entity())) {
      // The try stands inside the loop, so a failing cluster drops only itself: if the second of
      // three throws, the first and third are still passed on.
      try {
        context.ClusterProxies.emplace_back(proxy, cluster->SoilClusterID());
      } catch (const Exception&) {
        // A cluster the kernel does not know cannot be chosen.
      }
    }
  // The wizard's criteria object takes precedence, and the tool's own is the fallback. One ID or
  // one name in it is enough to pass the test below.
  TCenterLineCriteriaObject& criteria =
      FCenterLineWizard->CriteriaObject() ? *FCenterLineWizard->CriteriaObject() : *FCriteriaObject;
  // The lines are looked for in the volumes of the ticked materials: with none there is nothing to look in.
  if (criteria.MaterialsIDs().Count() == 0 && criteria.MaterialsXNames().empty()) {
    ShowInfoMessage(TranslateText("No material is ticked on the Criteria page: center lines are detected in the "
                                  "volumes of the materials ticked there."),
                    TranslateText("Detect center lines"));
    // The user stays on the page where a material is ticked.
    FCenterLineWizard->RefuseAccept();
    return;
  }
  DetectCenterLines(context, criteria, FCenterLineWizard->WizardStrategy());
}

// The handler may be unset, hence the test. Calling it is the last step, and no member is used
// afterwards.
void TManipulatorAutomaticCenterLine::Finish() {
  if (OnFinished()) OnFinished()(this, nullptr);
}

}  // namespace qvx
