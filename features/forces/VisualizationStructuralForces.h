// The scene of the 3D view of structural forces in volume piles: the model as
// every model view draws it, and for every visible centre line of the view a
// force diagram and a soil line. The items mirror the view's list: any change
// of a line, any line added or removed throws the old items away and makes
// new ones (built lazily when the scene is next drawn). The legend takes the
// extremes of the evaluated forces; a new force reaches every evaluator.
#pragma once

#include <memory>
#include <string>

#include "features/forces/CenterLineVisualization.h"
#include "visualization/scene/VisualizationModel3D.h"

namespace qvx {

class TDisplayManagerStructuralForces;
class TQvxObjectManager;
class TStructuralForcesCenterLine;
class TStructuralForcesCenterLines;
class TVisibilityManager;

// The object manager of the project's manager (its "CenterLines" list); null without one.
TQvxObjectManager* ProjectObjectManager(TVisualizationProject_Abstract* AProject);

// Removes every item of the class from the scene, last first.
template <class T>
void RemoveVisualizationItemsOf(TVisualizationBase& AScene) {
  TVisualizationItems& items = AScene.VisualizationItems();
  for (int i = items.Count() - 1; i >= 0; --i)
    if (dynamic_cast<T*>(items[i]) != nullptr) AScene.RemoveVisualizationItem(items[i]);
}

// Runs the rebuild on the UI thread (at once there, else through the prompt
// queue, waiting); its error reaches the caller.
void RunOnUiThread(const std::function<void()>& AProc);

// Throws the scene's diagram and soil-line items away and makes a forces item,
// then a soil-line item, for every visible line, in list order; then the
// scene is invalidated with its data.
void RebuildCenterLineItems(TVisualizationBase& AScene, TStructuralForcesCenterLines& ACenterLines);

class TVisualizationStructuralForces : public TVisualizationModel3D {
public:
  // None owned. The list's additions and removals and every line's
  // invalidations rebuild the items; AObjectManager null takes the project manager's.
  TVisualizationStructuralForces(TDisplayManagerStructuralForces* ADisplayManager,
                                 TVisualizationProject_Abstract* AProject, TVisibilityManager* AVisibilityManager,
                                 TStructuralForcesCenterLines* ACenterLines,
                                 TQvxObjectManager* AObjectManager = nullptr);
  ~TVisualizationStructuralForces() override;
  std::string ClassName() const override { return "TVisualizationStructuralForces"; }

  TDisplayManagerStructuralForces& StructuralForcesDisplayManager() const;
  TStructuralForcesCenterLines* CenterLines() const { return FCenterLineVisualization->CenterLines(); }
  TCenterLineVisualization& CenterLineVisualization() const { return *FCenterLineVisualization; }

  // The import of the project's store; then every line calculated and the items rebuilt.
  int ReadParametricDefinitions(TProjectFiler* AProjectFiler, const TShowImportCenterLinesForm& AShowForm);
  // Forces item, then soil-line item, of every visible line, in list order.
  void HandleInvalidation();
  // The extremes of the evaluated forces to the display manager; nothing without any.
  void CalcMinMax() override;

protected:
  // The model, then the local axes of the visible lines.
  void BuildScene() override;

private:
  void centerLineAdded(TStructuralForcesCenterLine* const& ACenterLine);
  void centerLineDeleted(TStructuralForcesCenterLine* const& ACenterLine);
  void centerLineInvalidated() { HandleInvalidation(); }
  void contourTypeChanged(const TContourType& AContourType);
  void rebuildItems();
  std::unique_ptr<TCenterLineVisualization> FCenterLineVisualization;
};

}  // namespace qvx
