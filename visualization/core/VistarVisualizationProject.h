// The viewer's project manager as the views see it: the open project of a
// TVistarProjectManager adapted to TVisualizationProject_Abstract. The manager
// keeps the data model, the entity model, the phases, the selection, the plot
// frame and the project's annotations; the adapter adds what the manager's
// layer cannot hold, the project's colour manager and render settings (both
// read from the registry when the adapter is made), and tells the views of the
// manager's step changes with the data model in place of the entity model.
//
// The manager must outlive the adapter, and the adapter the views made over it.
//
//   TVistarVisualizationProject project(*opened.Manager);
//   auto view = TVisualizationData::Create<TVisualizationDataModel>(&project, nullptr, displayType);
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "visualization/core/VisualizationProject.h"

namespace qvx {

class TModel;
class TVistarProjectManager;

class TVistarVisualizationProject final : public TVisualizationProject_Abstract {
public:
  explicit TVistarVisualizationProject(TVistarProjectManager& AManager);
  ~TVistarVisualizationProject() override;
  TVistarVisualizationProject(const TVistarVisualizationProject&) = delete;
  TVistarVisualizationProject& operator=(const TVistarVisualizationProject&) = delete;

  std::string ClassName() const override { return "TVistarVisualizationProject"; }

  TVistarProjectManager& Manager() const { return FManager; }

  TDataModel* GetDataModel() const override;
  TProjectType GetProjectType() const override;
  TCallType GetCallType() const override;
  bool GetIs3D() const override;
  TColorManager& GetColorManager() const override { return *FColorManager; }
  TOpenGLRenderSettings& GetRenderSettings() const override { return *FRenderSettings; }
  TSelectionManager* GetSelectionManager() const override;
  // The manager's curve points when they serve the views (null otherwise).
  TCurvePoints_Abstract* GetCurvePoints() const override;
  TPhaseDataList* GetPhaseList() const override;
  std::string GetPhaseStepDescription() const override;
  std::string GetFormattedStepTime(std::int32_t AStep) const override;
  void PrepareResultData(std::span<const TContourType> AContourTypes) override;
  TModel* GetModel() const override;
  // The entity model holds the reaction-forces entity (only with the toggle VISTAR_REACTION_FORCES).
  bool GetReactionForcesShown() const override;
  TPlotAnnotationList* GetGlobalPlotAnnotations() const override;
  TProjectManager* GetProjectManager() const override;
  TQvxPlotFrame* GetPlotFrame() const override;
  std::string GetCurrentProjectDescription() const override;
  bool GetIsMPM() const override;
  TPhaseResults* GetPhaseResults() const override;
  std::string GetStepFile(std::int32_t AStepNr) const override;
  TViewStepChangeEvent& OnBeforeStepChange() override { return FOnBeforeStepChange; }
  TViewStepChangeEvent& OnStepChanged() override { return FOnStepChanged; }

private:
  void ManagerBeforeStepChange(TModel* const& AModel, const std::int32_t& AStep, const std::int32_t& APhase);
  void ManagerStepChanged(TModel* const& AModel, const std::int32_t& AStep, const std::int32_t& APhase);

  TVistarProjectManager& FManager;
  std::unique_ptr<TColorManager> FColorManager;
  std::unique_ptr<TOpenGLRenderSettings> FRenderSettings;
  TViewStepChangeEvent FOnBeforeStepChange{this};
  TViewStepChangeEvent FOnStepChanged{this};
};

}  // namespace qvx
