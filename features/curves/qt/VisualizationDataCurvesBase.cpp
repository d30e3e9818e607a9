/*
 * Carries out the second construction step behind Create, once the derived object is complete,
 * because virtual calls from a base constructor would not reach the derived overrides.
 */
#include "features/curves/qt/VisualizationDataCurvesBase.h"

#include "project/manager/VistarProjectManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

TVisualizationDataCurvesBase::TVisualizationDataCurvesBase(TVisualizationProject_Abstract* AProjectManager)
    : TVisualizationDataBase(AProjectManager) {}

TVisualizationDataCurvesBase::~TVisualizationDataCurvesBase() = default;

void TVisualizationDataCurvesBase::Construct(const TDisplayManager* ADisplayManager) {
  // Comes first, so that CreateVisualizationCurves can already use the display manager.
  CreateDisplayManager(ADisplayManager);
  CreateVisualizationCurves();
}

void TVisualizationDataCurvesBase::SetDisplayManager(std::unique_ptr<TDisplayManager> ADisplayManager) {
  FDisplayManager = std::move(ADisplayManager);
}

TVistarProjectManager* TVisualizationDataCurvesBase::VistarProjectManager() const {
  // Null as well when the project's manager is of another type, because the pointer cast then
  // fails without throwing.
  const TVisualizationProject_Abstract* project = ProjectManager();
  return project ? dynamic_cast<TVistarProjectManager*>(project->GetProjectManager()) : nullptr;
}

}  // namespace qvx
