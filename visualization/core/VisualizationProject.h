// The open project as the views see it: its data model and kind, why it was
// opened, its colours and render settings, the selection, the phases and the
// step shown with its texts, and the loading of result data for the contour
// types a plot needs. The project manager lives in a lower layer that cannot
// hold the visualization's own objects (colour manager, render settings); it
// is adapted to this interface by the layer above, which owns those objects,
// and tests use a fake over the shared model fixtures.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/MulticastEvent.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "runtime/Object.h"

namespace qvx {

class TColorManager;
class TCurvePoints_Abstract;
class TDataModel;
class TModel;
class TPlotAnnotationList;
class TProjectManager;
class TQvxPlotFrame;
class TStructuralForcesCenterLinesList;
class TOpenGLRenderSettings;
class TPhaseDataList;
class TPhaseResults;
class TSelectionManager;

// Told with the data model, the phase and the step of a step change (named
// apart from the project manager's event of the entity model, so that both can be
// seen together where the project is adapted to the views).
using TViewStepChangeEvent = TMulticastEvent<TDataModel*, std::int32_t, std::int32_t>;

class TVisualizationProject_Abstract : public TObject {
public:
  std::string ClassName() const override { return "TVisualizationProject_Abstract"; }

  // The loaded data model; null before a project is loaded.
  virtual TDataModel* GetDataModel() const = 0;
  virtual TProjectType GetProjectType() const = 0;
  // The data model's call type; cltUndefined without a data model.
  virtual TCallType GetCallType() const = 0;
  // The data model's 3D flag; false without a data model.
  virtual bool GetIs3D() const = 0;
  virtual TColorManager& GetColorManager() const = 0;
  virtual TOpenGLRenderSettings& GetRenderSettings() const = 0;
  // The project's selection (owned by the project); null where the project keeps none.
  virtual TSelectionManager* GetSelectionManager() const = 0;
  // The loaded phases; null before loading.
  virtual TPhaseDataList* GetPhaseList() const = 0;
  // The phase and step text of the current step; empty when there is none.
  virtual std::string GetPhaseStepDescription() const = 0;
  // The formatted time of a step; empty when it has none.
  virtual std::string GetFormattedStepTime(std::int32_t AStep) const = 0;
  // Loads the result data of these contour types for the current step.
  virtual void PrepareResultData(std::span<const TContourType> AContourTypes) = 0;
  // The project's curve points; null where the project keeps none.
  virtual TCurvePoints_Abstract* GetCurvePoints() const { return nullptr; }
  // The model has a reaction-force object and it is visible.
  virtual bool GetReactionForcesShown() const { return false; }
  // The entity model over the data model; null where the project has none.
  virtual TModel* GetModel() const { return nullptr; }
  // The annotations of the whole project (owned by the project); null where it keeps none.
  virtual TPlotAnnotationList* GetGlobalPlotAnnotations() const { return nullptr; }
  // The project's own structural-forces centre lines; null where it keeps none.
  virtual TStructuralForcesCenterLinesList* GetProjectCenterLines() const { return nullptr; }
  // The project manager behind this project; null where there is none (tests).
  virtual TProjectManager* GetProjectManager() const { return nullptr; }
  // The frame printed and exported pages are drawn in (the project manager's);
  // null where there is none.
  virtual TQvxPlotFrame* GetPlotFrame() const { return nullptr; }
  // The project's current description (the title of print jobs and report pictures).
  virtual std::string GetCurrentProjectDescription() const { return {}; }
  // A material-point-method project (the project manager's flag).
  virtual bool GetIsMPM() const { return false; }
  // The results index of the phases' steps; null where the project keeps none.
  virtual TPhaseResults* GetPhaseResults() const { return nullptr; }
  // The name of a step's result file in the project folder (whether it exists
  // is the caller's question); empty where the project has no folder.
  virtual std::string GetStepFile(std::int32_t AStepNr) const { return {}; }
  // Told before and after the shown step changes.
  virtual TViewStepChangeEvent& OnBeforeStepChange() = 0;
  virtual TViewStepChangeEvent& OnStepChanged() = 0;
};

}  // namespace qvx
