// The charts and curve data of one open project (TCurvesManager): its chart
// list, the curve data container with the data of the points chosen before and
// after the calculation, and the projects opened to read their curves (each
// kept once per file name, in letter case or not, and mode). Windows are
// opened through TCurvesManagerViews, which the curves' user interface fills.
//
//   TCurvesManager manager(project, {});
//   manager.PrepareGraphs();                               // the charts file, its points
//   TCurveDataContainer* other = manager.CurveDataContainerLoader(
//       TCurveDataContainerLoaderMode::cdlmExistingExternalAll, "/data/other.q3d");
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "features/curves/CurveOptionsModel.h"
#include "project/manager/VistarScriptingServices.h"

namespace qvx {

class TCurveDataContainer;
class TDataForCurvesPostCalc;
class TGraph;
class TProjectDataForCurvesPreCalc;
class TGraphList;
class TVistarProjectManager;

// What the curves manager asks of the windows.
struct TCurvesManagerViews {
  // A chart window (or a cross-section curves window) for the chart of the project; false when none opened.
  std::function<bool(TVistarProjectManager& AProject, TGraph& AGraph)> AddChartView;
  std::function<bool(TVistarProjectManager& AProject, TGraph& AGraph)> AddCSCurvesView;
  // Closes every view of the project that shows the chart.
  std::function<void(TVistarProjectManager& AProject, const TGraph& AGraph)> CloseViewsOf;
  // Removes the project's view added last.
  std::function<void(TVistarProjectManager& AProject)> RemoveLastView;
  // Another project's file, chosen by the user; empty when cancelled.
  std::function<std::string()> ChooseProjectFile;
};
TCurvesManagerViews& CurvesManagerViews();

class TCurvesManager : public TCurvesManager_Virtual {
public:
  // Another project opened for its curves: its file and whether its points chosen after the calculation count.
  struct TExternalProjectManagerKey {
    std::string ProjectFileName;
    bool IncludeVistarCurvePoints = false;
    // File names compare without regard to letter case.
    bool operator==(const TExternalProjectManagerKey& AOther) const;
  };
  struct TExternalProjectManagerKeyHash {
    // Equal keys hash equally; the hash is inverted bitwise for a key that includes the points.
    std::size_t operator()(const TExternalProjectManagerKey& AKey) const;
  };

  // The curve data of both origins (loading the project's curve points and phases), the container, the charts.
  TCurvesManager(TVistarProjectManager& AProjectManager, TCurvePointCreatedProc AOnCurvePointCreated);
  // The charts saved (when they were read from disk), then everything freed.
  ~TCurvesManager() override;
  TCurvesManager(const TCurvesManager&) = delete;
  TCurvesManager& operator=(const TCurvesManager&) = delete;

  TNodeStressPointList* CurvePointsPreCalc() override;
  TNodeStressPointList* CurvePointsPostCalc() override;
  bool HasOwnCurveDataContainer() const override;
  bool NodeSelection() const override { return FNodeSelection; }
  void SetNodeSelection(bool AValue) { FNodeSelection = AValue; }
  // A chart of the quantity at the last point chosen after the calculation (Step on X), in a chart window.
  void CreateChartFromDisplaytype(TContourType AContourType) override { CreateChartFromDisplayType(AContourType); }
  bool CreateChartFromDisplayType(TContourType AContourType);

  TGraphList& GraphList() const { return *FGraphList; }
  TCurveDataContainer& CurveDataContainer() const { return *FCurveDataContainer; }
  TVistarProjectManager& ProjectManager() const { return FProjectManager; }

  // The points chosen after the calculation, when they changed: their step records and result types found again.
  void LoadProjectData();
  // The charts file read, and the post-calculation points of its charts' curves registered.
  void PrepareGraphs();
  // PrepareGraphs once: the charts a window adds join those of the charts file, which is written with them.
  void LoadCharts();
  void CollectChartCurvePoints();
  // A new chart in a new window, then its first curve generated; cancelled, neither stays.
  void ShowNewChart();
  void ShowChart(std::int32_t AIndex);
  void CopyChart(std::int32_t AIndex);
  // Its windows closed, then the chart deleted and the list saved.
  void DeleteChart(std::int32_t AIndex);

  // The curve data a chart's new or regenerated curve reads: this project's, or another project's (null when
  // cancelled or not loadable).
  TCurveDataContainer* CurveDataContainerLoader(TCurveDataContainerLoaderMode AMode, const std::string& AProjectName);
  TCurveDataContainer* LoadExternalCurveData(const std::string& AProjectFileName, bool AIncludeVistarCurvePoints);
  // The other project whose curves manager owns AData; null for none (the open project's own data).
  TProjectManager* GetExternalProjectManagerFor(const TCurveDataContainer& AData) const;
  std::size_t ExternalProjectCount() const { return FExternalProjectManagers.size(); }

  // Told, first thing, when the manager (and so its project) goes: a window showing the project lets go of it.
  // Answers the handler's key for RemoveClosingHandler.
  std::uint64_t AddClosingHandler(std::function<void()> AHandler);
  void RemoveClosingHandler(std::uint64_t AKey);

private:
  TVistarProjectManager& FProjectManager;
  std::unique_ptr<TCurveDataContainer> FCurveDataContainer;
  // The container's two curve data (owned by it; null without a data model).
  TProjectDataForCurvesPreCalc* FPreCalc = nullptr;
  TDataForCurvesPostCalc* FPostCalc = nullptr;
  std::unique_ptr<TGraphList> FGraphList;
  std::unordered_map<TExternalProjectManagerKey, std::unique_ptr<TVistarProjectManager>, TExternalProjectManagerKeyHash>
      FExternalProjectManagers;
  bool FNodeSelection = false;
  std::vector<std::pair<std::uint64_t, std::function<void()>>> FClosingHandlers;
  std::uint64_t FNextClosingKey = 1;
};

// The project manager's maker of curves managers (installed by initializeCurves).
std::unique_ptr<TCurvesManager_Virtual> MakeCurvesManager(TVistarProjectManager& AProjectManager,
                                                          TCurvePointCreatedProc AOnCurvePointCreated);

}  // namespace qvx
