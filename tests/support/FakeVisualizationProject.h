// A project as the views see it, over a data model of the shared model
// fixtures: the two tetrahedra (3D) or the triangle strip (plane strain), its
// mesh diagonal computed, with a colour manager and render settings of its own
// and no selection or phases. Tests set the project type, the call type and
// the soil-model switches directly, and read what PrepareResultData was asked.
//
//   ScopedRegistry registry;  // the colours and render settings read the registry
//   FakeVisualizationProject project(FakeVisualizationProject::ModelKind::TwoTetrahedra);
//   auto data = TDisplayManager::FillDisplayManProjectData(project, TCrossSectionType::cstNone);
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "model/datamodel/MshGeometry.h"
#include "tests/support/ModelFixtures.h"
#include "model/datamodel/EntityModel.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/CurvePoints.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx::test {

class FakeVisualizationProject final : public TVisualizationProject_Abstract {
public:
  enum class ModelKind { TwoTetrahedra, TriangleStrip, None };

  explicit FakeVisualizationProject(ModelKind AKind = ModelKind::TwoTetrahedra,
                                    TCallType ACallType = TCallType::cltCalculationResults) {
    if (AKind != ModelKind::None) {
      FDataModel = CreateDataModel();
      if (AKind == ModelKind::TwoTetrahedra) {
        BuildTwoTetrahedraModel(*FDataModel);
        FProjectType = TProjectType::ptQuelto3DComplete;
      } else {
        BuildTriangleStripModel(*FDataModel);
        FProjectType = TProjectType::ptQuelto2DX;
      }
      FDataModel->SetCallType(ACallType);
      FDataModel->InitializeXZDiagonal();
    }
  }

  // Over a data model built by the caller.
  FakeVisualizationProject(std::unique_ptr<TDataModel> AModel, TProjectType AProjectType,
                           TCallType ACallType = TCallType::cltCalculationResults)
      : FDataModel(std::move(AModel)), FProjectType(AProjectType) {
    FDataModel->SetCallType(ACallType);
    FDataModel->InitializeXZDiagonal();
  }

  TDataModel* GetDataModel() const override { return FDataModel.get(); }
  TProjectType GetProjectType() const override { return FProjectType; }
  TCallType GetCallType() const override { return FDataModel ? FDataModel->CallType() : TCallType::cltUndefined; }
  bool GetIs3D() const override { return FDataModel && FDataModel->Is3D(); }
  TColorManager& GetColorManager() const override { return *FColorManager; }
  TOpenGLRenderSettings& GetRenderSettings() const override { return *FRenderSettings; }
  TSelectionManager* GetSelectionManager() const override { return FSelectionManager; }
  TCurvePoints_Abstract* GetCurvePoints() const override { return FCurvePoints; }
  TPhaseDataList* GetPhaseList() const override { return FPhaseList; }
  TPhaseResults* GetPhaseResults() const override { return FPhaseResults; }
  std::string GetStepFile(std::int32_t AStepNr) const override { return FStepFileNamer ? FStepFileNamer(AStepNr) : ""; }
  std::string GetPhaseStepDescription() const override { return FPhaseStepDescription; }
  std::string GetFormattedStepTime(std::int32_t) const override { return ""; }
  // Safe from several threads at once, as the project manager's.
  void PrepareResultData(std::span<const TContourType> AContourTypes) override {
    const std::lock_guard<std::mutex> lock(FPreparedLock);
    FPreparedContourTypes.insert(FPreparedContourTypes.end(), AContourTypes.begin(), AContourTypes.end());
  }
  TModel* GetModel() const override { return FModel; }
  // As the program's project: the entity model holds the reaction-forces entity.
  bool GetReactionForcesShown() const override { return FModel && FModel->ReactionForces(); }
  bool GetIsMPM() const override { return FIsMPM; }
  TPlotAnnotationList* GetGlobalPlotAnnotations() const override { return FGlobalPlotAnnotations; }
  TViewStepChangeEvent& OnBeforeStepChange() override { return FOnBeforeStepChange; }
  TViewStepChangeEvent& OnStepChanged() override { return FOnStepChanged; }
  TQvxPlotFrame* GetPlotFrame() const override { return FPlotFrame; }
  std::string GetCurrentProjectDescription() const override { return FCurrentProjectDescription; }

  void SetProjectType(TProjectType AValue) { FProjectType = AValue; }
  void SetIsMPM(bool AValue) { FIsMPM = AValue; }
  // Not owned.
  void SetSelectionManager(TSelectionManager* AValue) { FSelectionManager = AValue; }
  void SetCurvePoints(TCurvePoints_Abstract* AValue) { FCurvePoints = AValue; }
  // Not owned.
  void SetModel(TModel* AValue) { FModel = AValue; }
  void SetGlobalPlotAnnotations(TPlotAnnotationList* AValue) { FGlobalPlotAnnotations = AValue; }
  // Not owned.
  void SetPhaseList(TPhaseDataList* AValue) { FPhaseList = AValue; }
  void SetPhaseResults(TPhaseResults* AValue) { FPhaseResults = AValue; }
  void SetStepFileNamer(std::function<std::string(std::int32_t)> AValue) { FStepFileNamer = std::move(AValue); }
  void SetPhaseStepDescription(std::string AValue) { FPhaseStepDescription = std::move(AValue); }
  // Not owned.
  void SetPlotFrame(TQvxPlotFrame* AValue) { FPlotFrame = AValue; }
  void SetCurrentProjectDescription(std::string AValue) { FCurrentProjectDescription = std::move(AValue); }
  const std::vector<TContourType>& PreparedContourTypes() const { return FPreparedContourTypes; }

private:
  std::unique_ptr<TDataModel> FDataModel;
  TProjectType FProjectType = TProjectType::ptUndefined;
  bool FIsMPM = false;
  std::unique_ptr<TColorManager> FColorManager = std::make_unique<TColorManager>();
  std::unique_ptr<TOpenGLRenderSettings> FRenderSettings = std::make_unique<TOpenGLRenderSettings>();
  std::string FPhaseStepDescription;
  std::string FCurrentProjectDescription;
  TQvxPlotFrame* FPlotFrame = nullptr;
  TSelectionManager* FSelectionManager = nullptr;
  TCurvePoints_Abstract* FCurvePoints = nullptr;
  TModel* FModel = nullptr;
  TPhaseDataList* FPhaseList = nullptr;
  TPhaseResults* FPhaseResults = nullptr;
  std::function<std::string(std::int32_t)> FStepFileNamer;
  TPlotAnnotationList* FGlobalPlotAnnotations = nullptr;
  std::vector<TContourType> FPreparedContourTypes;
  std::mutex FPreparedLock;
  TViewStepChangeEvent FOnBeforeStepChange{this};
  TViewStepChangeEvent FOnStepChanged{this};
};

}  // namespace qvx::test
