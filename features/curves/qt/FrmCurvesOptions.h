// The chart and curve settings dialog ("Settings") over TCurveOptionsModel: a
// tab strip with "Chart" and one tab per curve above the chart page or the
// curve page, and OK, Cancel and Apply. The chart windows open it through
// ShowCurveOptions, the cross-section curves window through
// ShowCrossSectionCurveOptions:
//
//   ShowCurveOptions(this, graph, loader, [this](double& x0, double& x1, double& y0, double& y1) {
//     GetScale(x0, x1, y0, y1);
//   }, TFocusMode::fmFocusChartTab);
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "features/curves/CurveOptionsModel.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QWidget;

namespace qvx {

class TStepSelectionProperties;
class TfrCrossSectionCurves;
namespace ui {
class TQvxValueEdit;
}

// Chooses the cross-section curves' steps anew (the view recomputes them); false when nothing was chosen.
using TCurveOptionsSelectSteps = std::function<bool()>;

class TFrmCurveOptions : public QDialog {
public:
  TFrmCurveOptions(QWidget* AOwner, TGraph& AGraph, TFocusMode AFocusMode);
  ~TFrmCurveOptions() override;

  TCurveOptionsModel& Model() const { return *FModel; }
  void SetSelectSteps(TCurveOptionsSelectSteps AValue) { FSelectSteps = std::move(AValue); }
  // The frame "Cross section curves" (line variable, "Select steps...") on the chart page over the dialog's
  // copy of the step choice (not owned); its "Select steps..." runs the window's step choice.
  void EmbedCrossSectionFrame(TStepSelectionProperties* AProperties);
  // Null until embedded.
  TfrCrossSectionCurves* CrossSectionFrame() const { return FCrossSectionFrame; }
  QTabBar& CurveTab() const { return *FCurveTab; }
  // OK and Apply.
  void ApplySettings();
  // The tab strip built and the first page shown (what showing the dialog does).
  void InitializeTabs();
  // The add-curve menu's entries enabled for the clipboard's text.
  void UpdateAddCurveMenu();
  QMenu& AddCurveMenu() const { return *FAddCurveMenu; }

protected:
  void showEvent(QShowEvent* AEvent) override;

private:
  void buildChartPage(QWidget* APage);
  void buildCurvePage(QWidget* APage);
  // The model's pages into the widgets, and the widgets into the model's pages.
  void showModel();
  void readChartPage();
  void readCurvePage();
  void readShownPage();
  void refreshTabs();
  void setColour(QComboBox* ABox, TColor AColour);
  TColor colourOf(const QComboBox* ABox) const;

  std::unique_ptr<TCurveOptionsModel> FModel;
  TCurveOptionsSelectSteps FSelectSteps;
  bool FUpdating = false;
  QTabBar* FCurveTab = nullptr;
  QStackedWidget* FPages = nullptr;
  QMenu* FAddCurveMenu = nullptr;
  QAction* FFromClipboard = nullptr;
  // The chart page.
  QGroupBox* gbDynamics = nullptr;
  QLabel* lblNoSpectrum = nullptr;
  QCheckBox* cbIsSpectrum = nullptr;
  QRadioButton *rbFreq = nullptr, *rbRad = nullptr, *rbPeriod = nullptr;
  QCheckBox* cbAriasIntensityInPercentage = nullptr;
  QCheckBox* cbIsOtherFrequency = nullptr;
  QGroupBox* gbPSAorDRT = nullptr;
  QRadioButton *rbPSA = nullptr, *rbDRF = nullptr;
  QCheckBox *ckShowHorGrid = nullptr, *ckShowVerGrid = nullptr;
  QComboBox *cbGridStyle = nullptr, *cbGridColor = nullptr;
  QLineEdit *edXTitle = nullptr, *edYTitle = nullptr;
  QCheckBox *ckXLog = nullptr, *ckYLog = nullptr;
  QRadioButton *rdXAutomatic = nullptr, *rdXManual = nullptr, *rdYAutomatic = nullptr, *rdYManual = nullptr;
  ui::TQvxValueEdit *edXMinimumScale = nullptr, *edXMaximumScale = nullptr, *edYMinimumScale = nullptr,
                    *edYMaximumScale = nullptr;
  QCheckBox *ckOrthonormal = nullptr, *ckExchangeAxes = nullptr, *ckFlipHor = nullptr, *ckFlipVer = nullptr;
  QLineEdit* edGraphTitle = nullptr;
  QWidget* pnlCrossSectionCurves = nullptr;
  QPushButton* btnSelectSteps = nullptr;
  TfrCrossSectionCurves* FCrossSectionFrame = nullptr;
  void selectSteps();
  // The curve page.
  QToolButton* btAddCurve = nullptr;
  QCheckBox* ckFit = nullptr;
  QComboBox *cbFit = nullptr, *cbLineStyle = nullptr, *cbLineCol = nullptr;
  ui::TQvxValueEdit* edLineWidth = nullptr;
  QLineEdit* edTitle = nullptr;
  QLabel* lbDatName = nullptr;
  QCheckBox* ckMarkers = nullptr;
  QComboBox *cbMarkerStyle = nullptr, *cbMarkerCol = nullptr;
  ui::TQvxValueEdit *edMarkerWidth = nullptr, *edPoints = nullptr;
  QCheckBox* ckMarkStartOfPhase = nullptr;
  QCheckBox *cbShow = nullptr, *cbMinValue = nullptr, *cbMaxValue = nullptr;
  QPushButton* btShow = nullptr;
  QPushButton *btnRegenerate = nullptr, *btDelete = nullptr, *btnBack = nullptr, *btnNext = nullptr;
};

// The settings of a chart window's chart, modal.
// AExternal names the other project whose data a curve is generated from (unset: none).
void ShowCurveOptions(QWidget* AOwner, TGraph& AGraph, TCurveDataContainerLoader ALoader, TGetBoundary AGetBoundary,
                      TFocusMode AFocusMode, TExternalProjectManagerFor AExternal = {});
// The settings of a cross-section curves chart, modal; AProperties (may be null) is copied in and back.
void ShowCrossSectionCurveOptions(QWidget* AOwner, TGraph& AGraph, TGetBoundary AGetBoundary,
                                  TCurveOptionsSelectSteps ASelectSteps, TStepSelectionProperties* AProperties,
                                  TFocusMode AFocusMode);
// What the entry routines do with a dialog they made, before it is shown; for tests (unset: exec()).
using TCurveOptionsRunner = std::function<void(TFrmCurveOptions& ADialog)>;
TCurveOptionsRunner& CurveOptionsRunner();

}  // namespace qvx
