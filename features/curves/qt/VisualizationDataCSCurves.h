// The view data of a cross-section curves window: the steps to show, the
// source view's connection (its factory, and its result menus), the result
// quantity and the step choice, over a chart model whose curves the steps'
// cuts fill (TCsCurveSteps) and a curve chart that draws them. A view opened
// from a saved chart draws that chart's stored paths and computes nothing.
// Stored views keep it under the identifier 40: the display manager and the
// steps (the chart, the quantity and the connection are not stored).
//
//   auto view = TVisualizationDataCSCurves::Create(&project, &sourceDisplay, {3, 7}, std::move(selection),
//                                                   std::make_unique<TCsCurvesConnectionData>(factory));
//   view->Initialize();                                 // the cuts of steps 3 and 7, drawn
//   view->SetContourType(TContourType::ctUx);
//   view->ReInitialize();                               // every step for the new quantity
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/curves/CurveOptionsModel.h"
#include "features/curves/paths/CsCurveSteps.h"
#include "features/curves/qt/VisualizationDataCurves.h"
#include "features/curves/qt/VisualizationDataCurvesBase.h"
#include "visualization/core/CrossSectionCurves.h"

class QWidget;

namespace qvx {

class TGraph;
class TGraphList;
class TReportResultData;
class TStepSelectionProperties;
class TVisualizationCurveChart;

// The chart of the curves: TCsCurveSteps over the chart model, drawn by the curve chart.
class TVisualizationCSCurves : public TVisualizationDataCurves {
public:
  // The graph is not owned.
  TVisualizationCSCurves(TVistarProjectManager* AProjectManager, TGraph& AGraph);

  TCsCurveSteps& Steps() { return FSteps; }
  const TCsCurveSteps& Steps() const { return FSteps; }
  // Computes what the steps lack and draws; nothing for ctUndefined and ctNone.
  void Draw(const TCsCurveStepsProject& AProject, TDisplayManager* ADisplayManager,
            const std::vector<std::int32_t>& AStepList, const TCsCurvesConnectionData* AConnectionData,
            TContourType AContourType);
  void DrawUsingSavedGraph();
  void HandleOnSelectStep(const TCsCurveStepsProject& AProject, const std::vector<std::int32_t>& AStepNrs,
                          TPhaseSelectionStyle APhaseSelectionStyle);
  // The chart model changed (a new line variable, say): curves refilled and drawn.
  void HandleGraphChanged();
  // The chart and curve settings, modal, over the chart's current axis ranges; ASelectSteps chooses the
  // steps anew; AStepSelectionProperties (may be null) is copied in and back. The chart is drawn again after.
  void ShowCurveOptionsDialog(QWidget* ASender, TStepSelectionProperties* AStepSelectionProperties,
                              TFocusMode AFocusMode, std::function<bool()> ASelectSteps);

private:
  TCsCurveSteps FSteps;
};

class TVisualizationDataCSCurves : public TVisualizationDataCurvesBase {
public:
  static constexpr std::int32_t kViewDataIdentifier = 40;

  // A view of a source view: its display manager copied, the steps, the step
  // choice and the connection taken over; the quantity is the forces view's
  // contour type or the leading one of the source's display type (ctNone without display manager). With
  // AProjectCharts the chart is a new one of the project's charts (saved with them); otherwise the view's own.
  static std::unique_ptr<TVisualizationDataCSCurves> Create(
      TVisualizationProject_Abstract* AProjectManager, const TDisplayManager* ADisplayManager,
      std::vector<std::int32_t> AStepList, std::unique_ptr<TStepSelectionProperties> AStepSelectionProperties,
      std::unique_ptr<TCsCurvesConnectionData> AConnectionData, TGraphList* AProjectCharts = nullptr);
  // A view of a saved chart (not owned): no connection, no step choice, ctNone.
  static std::unique_ptr<TVisualizationDataCSCurves> CreateFromGraph(TVisualizationProject_Abstract* AProjectManager,
                                                                     TGraph& AGraph);
  // A view to read from stored XML.
  static std::unique_ptr<TVisualizationDataCSCurves> CreateEmpty(TVisualizationProject_Abstract* AProjectManager);
  ~TVisualizationDataCSCurves() override;
  std::string ClassName() const override { return "TVisualizationDataCSCurves"; }

  bool GetIs3D() const override;
  // A saved chart's stored paths drawn; otherwise the steps computed and drawn
  // (nothing while the quantity is ctNone, as after restoring a stored view).
  void Initialize() override;
  // The steps the chart shows now, then Initialize (every step again after a new quantity).
  void ReInitialize() override;
  // The display manager, then "Steps" with one "Step" per step.
  void SaveToXML(pugi::xml_node& ARoot) const override;
  // The display manager, then the steps of every "Steps" element in order.
  void LoadFromXML(const pugi::xml_node& ARoot) override;
  // The same steps, step choice, connection and display; a saved chart's view shows a copy of its chart.
  std::unique_ptr<TVisualizationDataBase> Clone() const override;

  // The chart as a picture of the report, chapter AChapterNr: only of a saved
  // chart (Exception "Tried to make a report of an unsaved CS Curve." otherwise).
  void AddImageToReport(TReportResultData& AReportResultData, const std::string& AChapterNr);
  // The table of the curves' points as the report's chapter AChapterNr.
  void AddTablesToReport(TReportResultData& AReportResultData, const std::string& AChapterNr, bool AConvertText);

  const std::vector<std::int32_t>& StepList() const { return FStepList; }
  TVisualizationCSCurves& VisualizationCSCurves() const { return *FVisualization; }
  const TCsCurvesConnectionData* ConnectionData() const { return FConnectionData.get(); }
  TStepSelectionProperties* StepSelectionProperties() const { return FStepSelectionProperties.get(); }
  TContourType ContourType() const { return FContourType; }
  void SetContourType(TContourType AValue) { FContourType = AValue; }
  TVisualizationCurveChart& Chart() const;
  TGraph& Graph() const { return *FGraph; }
  bool IsGraphFromCurvesManager() const { return FHandedGraph != nullptr; }
  // What computing asks of the project (nothing without the program's project manager).
  TCsCurveStepsProject StepsProject() const;

protected:
  friend class TVisualizationDataCurvesBase;
  explicit TVisualizationDataCSCurves(TVisualizationProject_Abstract* AProjectManager, TGraph* AHandedGraph = nullptr);
  TVisualizationCurvesBase& GetVisualizationCurvesBase() const override { return *FVisualization; }
  void CreateVisualizationCurves() override;
  // A cross-section display manager of no cross-section kind: a copy, or one of the catalogue's default display type.
  void CreateDisplayManager(const TDisplayManager* ADisplayManager) override;

private:
  std::vector<std::int32_t> FStepList;
  std::unique_ptr<TCsCurvesConnectionData> FConnectionData;
  std::unique_ptr<TStepSelectionProperties> FStepSelectionProperties;
  TContourType FContourType = TContourType::ctNone;
  // The view's own chart when no project's charts keep it (a stored view's copy); a saved chart is only handed over.
  std::unique_ptr<TGraph> FOwnGraph;
  TGraph* FHandedGraph = nullptr;
  TGraph* FGraph = nullptr;
  std::unique_ptr<TVisualizationCSCurves> FVisualization;
};

}  // namespace qvx
