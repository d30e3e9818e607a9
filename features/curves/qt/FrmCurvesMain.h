// The curve point windows over the models of the point lists and of the curves
// manager:
// - TFrameCurvePoints: the chosen curve points, "Delete" and "Rename";
// - TFrameCurveSelectPoints: search by number or by coordinates, found points
//   chosen with check boxes;
// - TFormSelectPoints ("Select points"): both frames stacked, for the side
//   panel of a model view;
// - TChartMainForm ("Curves manager"): the pages "Charts", "Curve points" and
//   "Select points" of the active project.
//
//   auto* form = new TChartMainForm(mainWindow, &project);
//   form->show();
//   form->UpdateProject(otherProject);          // the main window's active project changed
#pragma once

#include <QDialog>
#include <QImage>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "features/curves/CurvePointLists.h"
#include "features/curves/CurvesManagerFormModel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace qvx {

class TModel;
class TSelectionManager;
class TVistarProjectManager;
namespace ui {
class TQvxValueEdit;
}

class TFrameCurvePoints : public QWidget {
public:
  // Over AModel (not owned; it outlives the frame) or a model of its own for AProjectManager.
  TFrameCurvePoints(QWidget* AParent, TCurvePointsListModel& AModel);
  TFrameCurvePoints(QWidget* AParent, TVistarProjectManager* AProjectManager);

  TCurvePointsListModel& Model() const { return *FModel; }
  // The list shown again from the model.
  void Refresh();
  QTreeWidget& List() const { return *elvPoints; }

private:
  void build();
  void rename();

  std::unique_ptr<TCurvePointsListModel> FOwnModel;
  TCurvePointsListModel* FModel = nullptr;
  QTreeWidget* elvPoints = nullptr;
  QPushButton* btnDeleteDataPoint = nullptr;
  QPushButton* btnRename = nullptr;
  bool FUpdating = false;
};

class TFrameCurveSelectPoints : public QWidget {
public:
  TFrameCurveSelectPoints(QWidget* AParent, TCurveSelectPointsModel& AModel);
  TFrameCurveSelectPoints(QWidget* AParent, TVistarProjectManager* AProjectManager, TSelectionTarget ATarget);

  TCurveSelectPointsModel& Model() const { return *FModel; }
  void Refresh();
  QTreeWidget& List() const { return *elvClosest; }

private:
  void build();
  void readCoordinates();

  std::unique_ptr<TCurveSelectPointsModel> FOwnModel;
  TCurveSelectPointsModel* FModel = nullptr;
  QLineEdit* edtSearchId = nullptr;
  ui::TQvxValueEdit *speCoordinateX = nullptr, *speCoordinateY = nullptr, *speCoordinateZ = nullptr;
  QLabel *lblZ = nullptr, *lblUnitX = nullptr, *lblUnitY = nullptr, *lblUnitZ = nullptr;
  QTreeWidget* elvClosest = nullptr;
  bool FUpdating = false;
};

// The side panel of a model view for choosing curve points.
class TFormSelectPoints : public QWidget {
public:
  TFormSelectPoints(QWidget* AParent, TVistarProjectManager* AProjectManager);

  // The width the points list needs, for the host's side panel.
  int GetDesiredParentWidth() const;
  void SelectionChanged();
  void SetCurvePointSearchFunc(TCurvePointSearchFunc AFunc);
  void SetSelectedPoint(const TQvxPointRec& APointInStorageUnit);
  TFrameCurvePoints& FramePoints() const { return *FFrameCurvePoints; }
  TFrameCurveSelectPoints& FrameSelect() const { return *FrameCurveSelectPoints; }

private:
  TFrameCurvePoints* FFrameCurvePoints = nullptr;
  TFrameCurveSelectPoints* FrameCurveSelectPoints = nullptr;
};

class TChartMainForm : public QDialog {
public:
  TChartMainForm(QWidget* AOwner, TVistarProjectManager* AProjectManager);
  ~TChartMainForm() override;

  TCurvesManagerFormModel& Model() const { return *FModel; }
  void UpdateProject(TVistarProjectManager* AProjectManager);
  void SelectionChanged();
  void SetCurvePointSearchFunc(TCurvePointSearchFunc AFunc);
  void SetSelectedPoint(const TQvxPointRec& APointInStorageUnit);
  // The project shown and, with a data model, the window's own search of the points nearest a point (the
  // "Select points" page, while shown). Null: the window lets go of the project it showed.
  void ShowProject(TVistarProjectManager* AProjectManager);
  // While the window shows: "Select points" searches with the active model view's search, or without one with
  // the window's own search over the project's data model.
  void UseSearch(TCurvePointSearchFunc AViewSearch);
  // Whether the search in use is a view's.
  bool SearchesWithView() const { return FSearchesWithView; }
  QTabWidget& Pages() const { return *MainPageControl; }
  QTreeWidget& CurveList() const { return *FCurveList; }

protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
  void refresh();
  void refreshChartList();

  std::unique_ptr<TCurvesManagerFormModel> FModel;
  QTabWidget* MainPageControl = nullptr;
  QWidget *tsCharts = nullptr, *tsPoints = nullptr, *tsSelectPoints = nullptr;
  QTreeWidget* FCurveList = nullptr;
  QLabel* imgPreview = nullptr;
  QPushButton *btnNewChart = nullptr, *btnShowChart = nullptr, *btnCopyChart = nullptr, *btnDeleteChart = nullptr;
  TFrameCurvePoints* FFrameCurvePoints = nullptr;
  TFrameCurveSelectPoints* FrameCurveSelectPoints = nullptr;
  bool FUpdating = false;
  // The curves manager told of this window, to hear when the project goes (0: none).
  TCurvesManager* FWatchedManager = nullptr;
  std::uint64_t FClosingKey = 0;
  void watch(TCurvesManager* AManager);
  // The selection and the curve points of the project shown refresh the "Curve points" page.
  TVistarProjectManager* FListened = nullptr;
  TSelectionManager* FListenedSelection = nullptr;
  TModel* FListenedModel = nullptr;
  std::shared_ptr<const std::function<void()>> FOnPointsChanged;
  void listen(TVistarProjectManager* AProjectManager);
  bool FSearchesWithView = false;
};

// A chart's preview (SVG bytes, as the charts' preview file keeps them, or the enhanced or Windows metafile of an
// older version's file) drawn in proportion to fit ABox on white; null for no bytes, bytes that are no readable
// picture or a picture that fits in no pixel.
QImage RenderChartPreview(const std::vector<std::uint8_t>& ABytes, QSize ABox);

// The one curves manager window (modeless, closed frees it); null while none is open. The views'
// "C&urves manager..." opens it or shows the view's project in it; it follows the main form's active project
// and closes when the project it shows goes.
TChartMainForm* CurvesManagerWindow();
// Sets and clears the views' makers of the window and of their "Select points" panel.
void InstallCurvesManagerForm();
void UninstallCurvesManagerForm();

}  // namespace qvx
