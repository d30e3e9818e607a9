// TFrmVisualizationModel: the view window of the whole model, the soil with
// its structures, for every call type that shows a model (generated mesh,
// node selection, previews, results). The view factory makes it as the first
// view of a project; the forces and structural-forces views derive from it.
//
// Over the result view window it adds its set of mouse tools, the soil
// visibility and explode keys, Ctrl+A for all visible structures, the redraw
// when a cross section is made or closed, and the right-click entries "Select
// for curves" and "Create chart" over result nodes and stress points.
#pragma once

#include <memory>

#include "ui/views/qt/FrmVisualization.h"

class QMenu;
class QAction;

namespace qvx {

class TObserver;
class TPlotRec;
class TVisualizationDataModel;

class TFrmVisualizationModel : public TFrmVisualization {
public:
  // The view of the data (owned) of the project.
  TFrmVisualizationModel(QWidget* AOwner, std::unique_ptr<TVisualizationDataModel> AData,
                         TProjectManager* AProjectManager);
  ~TFrmVisualizationModel() override;

  std::string ClassName() const override { return "TFrmVisualizationModel"; }
  bool IsModelView() const override { return true; }
  TManipulatorSetKind ManipulatorSetKind() const override { return TManipulatorSetKind::mskModel; }

  TVisualizationDataModel* GetVisualizationDataModel() const;
  // Every soil element visible (or hidden), and the plot redrawn.
  void CompleteSoilSelection(bool AVisible);
  // The plane of a closed cross section disappears.
  void RemoveCrossSectionPlane() override;
  void FormActivate() override;

  // The view's keys after the base's (virtual-key code, Shift, Alt and Ctrl); true when one was handled.
  bool FormKeyDown(int AKey, TShiftState AShift) override;
  // The catalogue's result entries of this project and view.
  void AdjustMenuToCurrentView() override;
  // A model table of the current item over the visible soil elements, or of a table item of the catalogue.
  void OnTableClick() override;
  // The selection's spring force, anchor table or structures view.
  void HandleSelection(TObject* Sender) override { ShowSelectedElements(); }
  void HandleTableReportInformationClicked(const TReportInformation& AItem) override;

  // The right-click menu over the plot point (device pixels): prepared, not shown.
  QMenu* PopupMenu() const { return FPopupMenu; }
  QAction* UseInCurvesAction() const { return FUseInCurves; }
  QAction* CreateChartAction() const { return FCreateChart; }
  void PreparePopupMenu(std::int32_t X, std::int32_t Y) override;
  // The curve entries for the picked record (null: none): a node used by structures gets one sub-item for the
  // soil and one per structure.
  void PrepareCurvesEntries(TPlotRec* ARecord);
  // The commands of the two entries (a sub-item's tag and help context name the structure).
  virtual void mnuUseinCurvesClick(QAction* ASender);
  virtual void mnuCreateChartClick(QAction* ASender);

private:
  void HandleCrossSectionChange();

  std::unique_ptr<TObserver> FCrossSectionObserver;
  std::shared_ptr<const std::function<void()>> FOnFlagChanged;
  std::shared_ptr<const std::function<void()>> FOnMinMaxChanged;
  std::shared_ptr<const std::function<void()>> FOnVisibilityChanged;
  bool FResultMenusQueued = false;
  QMenu* FPopupMenu = nullptr;
  QAction* FUseInCurves = nullptr;
  QAction* FCreateChart = nullptr;
  TPlotRec* FCurvesPlotRec = nullptr;
};

}  // namespace qvx
