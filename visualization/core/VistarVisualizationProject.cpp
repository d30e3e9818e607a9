/*
 * Presents a project manager to the views as a visualization project. Most getters forward to the
 * manager at each call and cache nothing, so their answers follow its current state; several give
 * an empty or neutral result when there is no data model or directory. The colour manager and
 * render settings are this object's own. Step events flow from the manager through two private
 * handlers, which reorder the arguments and pass them on to the views' events.
 */
#include "visualization/core/VistarVisualizationProject.h"

#include "loaders/resultfiles/ProjectDir.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/CurvePoints.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/ProjectPlotAnnotations.h"

namespace qvx {

// Keeps a reference to the manager without owning it. The manager must outlive this object, as the
// destructor still calls it to remove the handlers.
TVistarVisualizationProject::TVistarVisualizationProject(TVistarProjectManager& AManager)
    : FManager(AManager),
      FColorManager(std::make_unique<TColorManager>()),
      FRenderSettings(std::make_unique<TOpenGLRenderSettings>()) {
  FManager.OnBeforeStepChange().AddHandler({this, &TVistarVisualizationProject::ManagerBeforeStepChange});
  FManager.OnStepChanged().AddHandler({this, &TVistarVisualizationProject::ManagerStepChanged});
}

TVistarVisualizationProject::~TVistarVisualizationProject() {
  // The handlers carry this object's address; left registered, they would be called on a destroyed
  // object at the next step change. Each pair of object and method must match the one added in the
  // constructor.
  FManager.OnStepChanged().RemoveHandler({this, &TVistarVisualizationProject::ManagerStepChanged});
  FManager.OnBeforeStepChange().RemoveHandler({this, &TVistarVisualizationProject::ManagerBeforeStepChange});
}

TDataModel* TVistarVisualizationProject::GetDataModel() const { return FManager.DataModel(); }

TProjectType TVistarVisualizationProject::GetProjectType() const { return FManager.ProjectType(); }

TCallType TVistarVisualizationProject::GetCallType() const {
  return FManager.DataModel() ? FManager.DataModel()->CallType() : TCallType::cltUndefined;
}

bool TVistarVisualizationProject::GetIs3D() const { return FManager.Is3D(); }

TSelectionManager* TVistarVisualizationProject::GetSelectionManager() const { return FManager.SelectionManager(); }

TCurvePoints_Abstract* TVistarVisualizationProject::GetCurvePoints() const {
  // The cast yields null when the manager has no curve points or holds ones of another type, so
  // callers must check the result.
  return dynamic_cast<TCurvePoints_Abstract*>(FManager.CurvePoints());
}

TPhaseDataList* TVistarVisualizationProject::GetPhaseList() const { return FManager.PhaseList(); }

std::string TVistarVisualizationProject::GetPhaseStepDescription() const { return FManager.GetPhaseStepDescription(); }

std::string TVistarVisualizationProject::GetFormattedStepTime(std::int32_t AStep) const {
  return FManager.GetFormattedStepTime(AStep);
}

void TVistarVisualizationProject::PrepareResultData(std::span<const TContourType> AContourTypes) {
  FManager.PrepareResultData(AContourTypes);
}

// The entity model is made on first use; before a data model exists there is none.
TModel* TVistarVisualizationProject::GetModel() const { return FManager.DataModel() ? FManager.GetModel() : nullptr; }

bool TVistarVisualizationProject::GetReactionForcesShown() const {
  const TModel* model = GetModel();
  // Without a data model GetModel gives null, and the answer is false.
  return model && model->ReactionForces();
}

TPlotAnnotationList* TVistarVisualizationProject::GetGlobalPlotAnnotations() const {
  return ProjectPlotAnnotationsOf(FManager.GlobalPlotAnnotations());
}

// The manager is held by reference, so a const method can still hand it out for changes.
TProjectManager* TVistarVisualizationProject::GetProjectManager() const { return &FManager; }

TQvxPlotFrame* TVistarVisualizationProject::GetPlotFrame() const { return FManager.PlotFrame(); }

std::string TVistarVisualizationProject::GetCurrentProjectDescription() const {
  return FManager.CurrentProjectDescription();
}

bool TVistarVisualizationProject::GetIsMPM() const { return FManager.IsMPM(); }

TPhaseResults* TVistarVisualizationProject::GetPhaseResults() const { return FManager.GetPhaseResults(); }

std::string TVistarVisualizationProject::GetStepFile(std::int32_t AStepNr) const {
  const TProjectDir* dir = FManager.ProjectDir();
  // An empty name means that the manager has no project directory.
  return dir ? dir->GetStepFile(AStepNr) : std::string();
}

// The manager tells the entity model, the step and the phase; the views are
// told the data model, the phase and the step.
void TVistarVisualizationProject::ManagerBeforeStepChange(TModel* const&, const std::int32_t& AStep,
                                                          const std::int32_t& APhase) {
  // Phase and step are both plain integers, so a mixed-up order would compile unnoticed. Step 5 of
  // phase 2 arrives here as (5, 2) and leaves as (2, 5).
  FOnBeforeStepChange.Notify(FManager.DataModel(), APhase, AStep);
}

void TVistarVisualizationProject::ManagerStepChanged(TModel* const&, const std::int32_t& AStep,
                                                     const std::int32_t& APhase) {
  // The data model is asked for at this moment, so listeners get the one the manager holds after
  // the change, which need not be the one announced before it.
  FOnStepChanged.Notify(FManager.DataModel(), APhase, AStep);
}

}  // namespace qvx
