/*
 * Registers how the four centre-line tools are built for a view. Each creator receives the view
 * and returns a manipulator that the caller owns, or null when the tool does not fit the view. The
 * manual tool hands its finished points to CreateCenterLinesFromPoints, which has them made into
 * centre lines through the project's interpreter. Uninstalling replaces the same four creators
 * with empty ones, so a tool added to one function belongs in the other as well.
 */
#include "features/forces/qt/CenterLineManipulatorCreators.h"

#include "features/forces/ManipulatorCenterLine.h"
#include "features/forces/ManipulatorEditRadii.h"
#include "features/forces/qt/FrmVisualizationStructuralForces.h"
#include "features/forces/qt/ManipulatorAutomaticCenterLine.h"
#include "core/Translate.h"
#include "ui/views/NavigationManipulators.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/qt/FrmVisualization.h"
#include "ui/views/qt/ManipulatorListBuilder.h"
#include "visualization/core/VisualizationData.h"

namespace qvx {

namespace center_line_manipulator_creators {

// The picture of the import button.
constexpr std::int32_t kImportImage = 32;

void CreateCenterLinesFromPoints(TFrmVisualization& AView, TObject* AData) {
  auto* points = dynamic_cast<TCenterLinePoints*>(AData);
  auto* project = dynamic_cast<TVistarProjectManager*>(AView.ProjectManager());
  TVisualizationData* data = AView.GetVisualizationData();
  // With data of another class, or a view without project manager, interpreter or visualization
  // data, nothing is made and nothing is reported.
  if (!points || !project || !project->Interpreter() || !data) return;
  // The plot is null when the cast fails and is passed on as it is.
  auto* plot = dynamic_cast<TQvxObject*>(project->GetPlotFromVisualizationData(data));
  // Without a data model the lines are made as 2D.
  const bool is3D = project->DataModel() && project->DataModel()->Is3D();
  MakeManualCenterLines(*project->Interpreter(), project->ObjectManager(), plot, points->Points, is3D);
}

}  // namespace center_line_manipulator_creators

namespace clmc = center_line_manipulator_creators;

void InstallCenterLineManipulatorCreators() {
  SetManipulatorCreator(TManipulatorTool::mtCenterLine,
                        [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
                          auto manipulator = std::make_unique<TManipulatorCenterLine>(AView.GetVisualizationData());
                          // The callback outlives this creator call, so it keeps the view's
                          // address; the view must outlive the manipulator.
                          TFrmVisualization* view = &AView;
                          manipulator->SetOnFinished([view](TManipulatorBase* ASender, TObject* AData) {
                            // The lines are made while the tool is still open; the closing call
                            // afterwards gets null in place of the points.
                            clmc::CreateCenterLinesFromPoints(*view, AData);
                            view->HandleManipulatorClose(ASender, nullptr);
                          });
                          return manipulator;
                        });
  SetManipulatorCreator(TManipulatorTool::mtEditRadii,
                        [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
                          return std::make_unique<TManipulatorEditRadii>(AView.GetVisualizationData());
                        });
  SetManipulatorCreator(TManipulatorTool::mtAutomaticCenterLine,
                        [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
                          return std::make_unique<TManipulatorAutomaticCenterLine>(AView.GetVisualizationData());
                        });
  // A button: pressing it imports, then the view's default tool is active again.
  SetManipulatorCreator(TManipulatorTool::mtImportCenterLines,
                        [](TFrmVisualization& AView) -> std::unique_ptr<TManipulatorBase> {
                          // Only the 3D structural-forces view can import; any other view gets
                          // null here instead of a button.
                          auto* view = dynamic_cast<TFrmVisualizationStructuralForces3D*>(&AView);
                          if (!view) return nullptr;
                          auto button = std::make_unique<TManipulatorButton>(
                              AView.GetVisualizationData(), clmc::kImportImage, TranslateText("Import centerlines"));
                          button->OnActivate = [view](TObject*) { view->HandleImportCenterLines(); };
                          return button;
                        });
}

void UninstallCenterLineManipulatorCreators() {
  // An empty creator replaces each tool's entry, in the reverse order of installing.
  SetManipulatorCreator(TManipulatorTool::mtImportCenterLines, {});
  SetManipulatorCreator(TManipulatorTool::mtAutomaticCenterLine, {});
  SetManipulatorCreator(TManipulatorTool::mtEditRadii, {});
  SetManipulatorCreator(TManipulatorTool::mtCenterLine, {});
}

}  // namespace qvx
