// What the scene-builder fixtures share: the view's project over a data model
// of the shared fixtures with the fake result data, the report catalogue, the
// plot data and (on request) a state manager over the model's entities; and
// what they do alike with a display manager and plot data: geometry flags on
// and off, a fixed legend the builds keep, the plot emptied as the renderer
// empties it before a full build, and the records of a layer by class.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "model/datamodel/Cluster.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Enum.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"

namespace qvx::test {

inline void SetGeometryFlag(TDisplayManager& ADisplay, int AFlag, bool AOn) {
  if (AOn) ADisplay.FlagManager().AddGeometryFlag(AFlag);
  else ADisplay.FlagManager().RemoveGeometryFlag(AFlag);
}

// Exactly AMin..AMax in ACount equal intervals; the builds' ranges then leave the legend as it is.
inline void SetFixedLegend(TDisplayManager& ADisplay, double AMin, double AMax, int ACount) {
  TLegendData& legend = ADisplay.LegendData();
  legend.SetAutoScale(false);
  legend.SetNumberIntervals(ACount);
  legend.SetMinMaxValues(AMin, AMax);
  ADisplay.LockMinMax();
}

inline void ClearPlotData(TPlotData& APlotData) {
  for (std::size_t layer = 0; layer < EnumCount<TPlotRecLayer>(); ++layer)
    APlotData.GetPlotElementList(static_cast<TPlotRecLayer>(layer)).Clear();
}

// The records of the layer that are of class T (or derived from it), in order.
template <class T>
std::vector<T*> RecordsOfLayer(TPlotData& APlotData, TPlotRecLayer ALayer) {
  std::vector<T*> records;
  for (TPlotRec* record : APlotData.GetPlotElementList(ALayer))
    if (auto* typed = dynamic_cast<T*>(record)) records.push_back(typed);
  return records;
}

// A data model of the fixtures as the scene builders see it: made by ABuild,
// its clusters' centres computed and its geometry bounds set.
inline std::unique_ptr<TDataModel> MakeSceneModel(const std::function<void(TDataModel&)>& ABuild) {
  auto model = CreateDataModel();
  ABuild(*model);
  for (TCluster* cluster : model->Clusters()) cluster->CalculateCenterPoint();
  SetGeometryBounds(*model);
  return model;
}

// The project, results, catalogue, plot data and states of a view fixture.
class TViewFixtureBase {
public:
  using TBuild = std::function<void(TDataModel&)>;

  TViewFixtureBase(const TBuild& ABuild, TProjectType AProjectType) : FProject(makeModel(ABuild), AProjectType) {}

  TDataModel& Model() { return *FProject.GetDataModel(); }
  TPlotData& PlotData() { return FPlotData; }
  FakeVisualizationProject& Project() { return FProject; }
  ScopedReportCatalogue& Catalogue() { return FCatalogue; }
  TFakeResultData& Results() { return FResults.Last(); }
  TStateManager* States() { return FStates.get(); }

protected:
  // A state manager over a new entity model of the data model.
  void MakeStates() {
    FEntityModel = std::make_unique<TModel>(&Model(), FFolder.ProjectDir());
    FStates = std::make_unique<TStateManager>();
    FStates->Initialize(FEntityModel.get());
  }

  ScopedRegistry FRegistry;
  ScopedReportCatalogue FCatalogue;
  ScopedFakeResultData FResults;
  FakeVisualizationProject FProject;
  TEntityDescriptionFolder FFolder;
  std::unique_ptr<TModel> FEntityModel;
  std::unique_ptr<TStateManager> FStates;
  TPlotData FPlotData;

private:
  static std::unique_ptr<TDataModel> makeModel(const TBuild& ABuild) { return MakeSceneModel(ABuild); }
};

}  // namespace qvx::test
