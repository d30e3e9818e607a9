/*
 * Builds and runs the settings dialog of a chart, with tab 0 for the chart itself and tab n for
 * curve n - 1, all curves sharing one page of widgets. The widgets hold no state of their own that
 * counts: the read methods copy them into the page records of FModel, the model acts on those
 * records, and showModel fills the widgets again from them. A handler that refills the page
 * therefore has to read it first if typed values are to survive. FUpdating marks the time while
 * widgets are being filled, so that handlers can tell this from a user's action. The Show
 * functions at the end hand the model its callbacks before the dialog runs, because the first show
 * event loads the tabs.
 */
#include "features/curves/qt/FrmCurvesOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/FileHelpers.h"
#include "core/Translate.h"
#include "features/curves/Graph.h"
#include "features/curves/qt/FrmCrossSectionCurves.h"
#include "features/curves/qt/FrmCurvesSelPhases.h"
#include "ui/shell/qt/QvxValueEdit.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "visualization/core/StepSelection.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace curve_options_form {

// Captions go through the translation table, so this is for fixed interface texts; CoQ below
// converts text that must stay as it is, such as curve titles and file locations.
QString CoText(const char* AText) { return QString::fromStdString(TranslateText(AText)); }
QString CoQ(const std::string& AText) { return QString::fromStdString(AText); }

// 0x00BBGGRR to a Qt colour and back.
QColor CoToQColor(TColor AColour) { return QColor(AColour & 0xFF, (AColour >> 8) & 0xFF, (AColour >> 16) & 0xFF); }

// The icon is a plain 16 by 12 pixel block of the colour, shown beside the colour's name in the
// boxes.
QIcon CoSwatch(TColor AColour) {
  QPixmap pixmap(16, 12);
  pixmap.fill(CoToQColor(AColour));
  return QIcon(pixmap);
}

// The values are in 0x00BBGGRR order, so 0x0000FF is red and 0xFF0000 is blue; 0x800000 becomes
// QColor(0, 0, 128) and is listed as #000080.
const TColor CoBasicColours[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
                                 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// The colour itself is stored as the item's data, and setColour and colourOf work with that data,
// not with the item's text or position. A colour found in both the basic list and the curve
// palette is added once, since findData already finds it the second time.
QComboBox* CoColourBox(QWidget* AParent, const char* AName) {
  auto* box = new QComboBox(AParent);
  box->setObjectName(QString::fromLatin1(AName));
  const auto add = [box](TColor AColour) {
    if (box->findData(AColour) < 0) box->addItem(CoSwatch(AColour), CoToQColor(AColour).name(), AColour);
  };
  for (TColor colour : CoBasicColours) add(colour);
  for (TColor colour : CurvePalette) add(colour);
  return box;
}

// The items keep the order of AItems, and the pages store the choice as the box's index.
// Reordering one of these arrays would thus change which style a stored index stands for.
template <std::size_t N>
QComboBox* CoListBox(QWidget* AParent, const char* AName, const std::array<const char*, N>& AItems) {
  auto* box = new QComboBox(AParent);
  box->setObjectName(QString::fromLatin1(AName));
  for (const char* item : AItems) box->addItem(CoText(item));
  return box;
}

// The limits and the precision are set before any value is shown. A precision of 0 is used for the
// widths and the point interval, 6 for the axis limits.
ui::TQvxValueEdit* CoValueEdit(QWidget* AParent, const char* AName, double AMin, double AMax, int APrecision) {
  auto* edit = new ui::TQvxValueEdit(AParent);
  edit->setObjectName(QString::fromLatin1(AName));
  edit->SetMinValue(AMin);
  edit->SetMaxValue(AMax);
  edit->SetPrecision(APrecision);
  return edit;
}

// Returns the same pointer with its own type, so that a widget can be created, named and assigned
// in one expression.
template <typename T>
T* CoNamed(T* AWidget, const char* AName) {
  AWidget->setObjectName(QString::fromLatin1(AName));
  return AWidget;
}

}  // namespace curve_options_form

using namespace curve_options_form;

// One runner for the whole process, empty until somebody assigns it through the returned
// reference. CoRunDialog calls it in place of the modal loop when it is set.
TCurveOptionsRunner& CurveOptionsRunner() {
  static TCurveOptionsRunner runner;
  return runner;
}

// Builds the widgets only. The tabs and pages stay unfilled until InitializeTabs runs from the
// first show event, which leaves the caller time to set the model's callbacks.
TFrmCurveOptions::TFrmCurveOptions(QWidget* AOwner, TGraph& AGraph, TFocusMode AFocusMode)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FModel(std::make_unique<TCurveOptionsModel>(AGraph, AFocusMode)) {
  setObjectName(QStringLiteral("frmCurveOpt"));
  setWindowTitle(CoText("Settings"));
  auto* layout = new QVBoxLayout(this);
  FCurveTab = CoNamed(new QTabBar(this), "CurveTab");
  FCurveTab->setExpanding(false);
  layout->addWidget(FCurveTab);
  FPages = new QStackedWidget(this);
  auto* chartPage = CoNamed(new QWidget(FPages), "pnlChart");
  auto* curvePage = CoNamed(new QWidget(FPages), "pnlCurve");
  buildChartPage(chartPage);
  buildCurvePage(curvePage);
  // The order of these two calls fixes the page indices that showModel uses: 0 for the chart and 1
  // for the curve page.
  FPages->addWidget(chartPage);
  FPages->addWidget(curvePage);
  layout->addWidget(FPages, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  auto* btOk = CoNamed(new QPushButton(CoText("OK"), this), "btOk");
  // As the default button, OK also answers the Enter key.
  btOk->setDefault(true);
  auto* btCancel = CoNamed(new QPushButton(CoText("Cancel"), this), "btCancel");
  auto* btApply = CoNamed(new QPushButton(CoText("Apply"), this), "btApply");
  bottom->addWidget(btOk);
  bottom->addWidget(btCancel);
  bottom->addWidget(btApply);
  layout->addLayout(bottom);
  connect(btOk, &QPushButton::clicked, this, [this] {
    // The settings are applied before the dialog closes, while the widgets still show what is to
    // be read.
    ApplySettings();
    accept();
  });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btApply, &QPushButton::clicked, this, [this] { ApplySettings(); });

  connect(FCurveTab, &QTabBar::currentChanged, this, [this](int AIndex) {
    // Adding, removing or selecting tabs in refreshTabs also emits this signal, which FUpdating
    // filters out. An index of -1 means that the bar has no tabs left, and an index equal to the
    // model's needs no change of page.
    if (FUpdating || AIndex < 0 || AIndex == FModel->CurrentTab()) return;
    // The bar has already moved to the new tab, but the model still names the old one. The page is
    // read before ChangeTab so that the edits go to the tab they were made on.
    readShownPage();
    FModel->ChangeTab(AIndex);
    showModel();
  });
  // The model can change its tabs during an operation of its own; the bar then follows at once,
  // without waiting for the next showModel.
  FModel->OnTabsChanged = [this] { refreshTabs(); };
  RestoreFormPlacement(this, "");
}

TFrmCurveOptions::~TFrmCurveOptions() {
  // The callback captures this and refreshes the tab bar. It is cleared first because the model is
  // destroyed only after this body and must not call into a dialog that is being taken apart.
  FModel->OnTabsChanged = nullptr;
  SaveFormPlacement(this, "");
}

// Creates the widgets of tab 0 and connects them. The handlers use clicked, which Qt emits for a
// user's click but not for setChecked, so filling the page in showModel does not start them.
void TFrmCurveOptions::buildChartPage(QWidget* APage) {
  auto* grid = new QGridLayout(APage);
  // Dynamics: frequency representation or Arias intensity.
  gbDynamics = CoNamed(new QGroupBox(CoText("Dynamics"), APage), "gbDynamics");
  {
    auto* box = new QVBoxLayout(gbDynamics);
    lblNoSpectrum = CoNamed(new QLabel(gbDynamics), "lblNoSpectrum");
    lblNoSpectrum->setAlignment(Qt::AlignRight);
    lblNoSpectrum->setStyleSheet(QStringLiteral("color: red"));
    cbIsSpectrum =
        CoNamed(new QCheckBox(CoText("Use frequency representation (spectrum)"), gbDynamics), "cbIsSpectrum");
    // These three share gbDynamics as their parent, which makes them exclude each other; the radio
    // buttons of the other groups are independent of them for the same reason.
    rbFreq = CoNamed(new QRadioButton(CoText("Standard frequency (Hz)"), gbDynamics), "rbFreq");
    rbRad = CoNamed(new QRadioButton(CoText("Angular frequency (rad/s)"), gbDynamics), "rbRad");
    rbPeriod = CoNamed(new QRadioButton(CoText("Wave period (s)"), gbDynamics), "rbPeriod");
    cbAriasIntensityInPercentage = CoNamed(new QCheckBox(CoText("Show Arias intensity in percentage"), gbDynamics),
                                           "cbAriasIntensityInPercentage");
    cbIsOtherFrequency =
        CoNamed(new QCheckBox(CoText("Use other frequency representation"), gbDynamics), "cbIsOtherFrequency");
    // The element type is spelled out because the list mixes labels, check boxes and radio
    // buttons, from which no common pointer type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{lblNoSpectrum, cbIsSpectrum, cbIsOtherFrequency, rbFreq, rbRad,
                                                      rbPeriod, cbAriasIntensityInPercentage})
      box->addWidget(w);
  }
  connect(cbIsSpectrum, &QCheckBox::clicked, this, [this](bool AChecked) {
    FModel->SetIsSpectrum(AChecked);
    showModel();
  });
  connect(cbIsOtherFrequency, &QCheckBox::clicked, this, [this](bool AChecked) {
    if (FUpdating) return;
    FModel->SetOtherFrequency(AChecked);
    showModel();
  });
  connect(cbAriasIntensityInPercentage, &QCheckBox::clicked, this, [this](bool AChecked) {
    if (FUpdating) return;
    FModel->SetAriasInPercentage(AChecked);
    // Only the Y title is put back into its edit. A full showModel would also replace everything
    // typed on the page that has not been read yet.
    edYTitle->setText(CoQ(FModel->ChartPage.YTitle));
  });
  // The button is paired with its type to share one handler. The lambda copies the type by an init
  // capture, as C++17 does not let a lambda capture a structured binding by its plain name.
  for (auto [button, type] : {std::pair{rbFreq, TSpecType::stFreq}, std::pair{rbRad, TSpecType::stAngFreq},
                              std::pair{rbPeriod, TSpecType::stPeriod}})
    connect(button, &QRadioButton::clicked, this, [this, type = type] {
      if (FUpdating) return;
      FModel->SetSpecType(type);
      showModel();
    });
  gbPSAorDRT = CoNamed(new QGroupBox(CoText("Dynamics"), APage), "gbPSAorDRT");
  {
    auto* box = new QVBoxLayout(gbPSAorDRT);
    rbPSA = CoNamed(new QRadioButton(CoText("PSA response spectrum"), gbPSAorDRT), "rbPSA");
    rbDRF = CoNamed(new QRadioButton(CoText("Relative displacement response spectrum"), gbPSAorDRT), "rbDRF");
    box->addWidget(rbPSA);
    box->addWidget(rbDRF);
  }
  for (auto [button, psa] : {std::pair{rbPSA, true}, std::pair{rbDRF, false}})
    connect(button, &QRadioButton::clicked, this, [this, psa = psa] {
      if (FUpdating) return;
      // The page is read first because showModel refills all of it; otherwise titles or limits
      // typed since the last read would fall back to the model's older values.
      readChartPage();
      FModel->SetResponseSpectrum(psa);
      showModel();
    });
  // The cross-section curves' steps.
  pnlCrossSectionCurves = CoNamed(new QGroupBox(CoText("Cross section curves"), APage), "pnlCrossSectionCurves");
  {
    auto* box = new QHBoxLayout(pnlCrossSectionCurves);
    btnSelectSteps = CoNamed(new QPushButton(CoText("Select steps..."), pnlCrossSectionCurves), "btnSelectSteps");
    box->addWidget(btnSelectSteps);
    box->addStretch(1);
    // EmbedCrossSectionFrame hides this button when it puts in a frame with a button of its own;
    // both run selectSteps.
    connect(btnSelectSteps, &QPushButton::clicked, this, [this] { selectSteps(); });
  }

  auto* gbGrid = CoNamed(new QGroupBox(CoText("Grid"), APage), "gbGrid");
  {
    auto* box = new QGridLayout(gbGrid);
    ckShowHorGrid = CoNamed(new QCheckBox(CoText("Horizontal grid"), gbGrid), "ckShowHorGrid");
    ckShowVerGrid = CoNamed(new QCheckBox(CoText("Vertical grid"), gbGrid), "ckShowVerGrid");
    cbGridStyle = CoListBox(gbGrid, "cbGridStyle", CurveOptionLineStyles);
    cbGridColor = CoColourBox(gbGrid, "cbGridColor");
    box->addWidget(ckShowHorGrid, 0, 0, 1, 2);
    box->addWidget(ckShowVerGrid, 1, 0, 1, 2);
    box->addWidget(new QLabel(CoText("Style"), gbGrid), 2, 0);
    box->addWidget(cbGridStyle, 2, 1);
    box->addWidget(new QLabel(CoText("Colour"), gbGrid), 3, 0);
    box->addWidget(cbGridColor, 3, 1);
  }
  for (QCheckBox* box : {ckShowHorGrid, ckShowVerGrid})
    connect(box, &QCheckBox::clicked, this, [this] {
      // The new state of the boxes reaches the model here. CheckState then settles which controls
      // are available, with both axis flags false because neither axis range is concerned, and
      // showModel displays the result.
      readChartPage();
      FModel->CheckState(false, false);
      showModel();
    });

  // Makes the same group for either axis and hands the widgets back through references to the
  // dialog's pointer members. AX chooses the object names and is copied into the click handlers,
  // which live on after this function has returned; the lambda itself captures by reference and is
  // used only within it.
  const auto axisGroup = [&](const char* ACaption, const char* AName, QLineEdit*& ATitle, QCheckBox*& ALog,
                             QRadioButton*& AAutomatic, QRadioButton*& AManual, ui::TQvxValueEdit*& AMinimum,
                             ui::TQvxValueEdit*& AMaximum, bool AX) {
    auto* group = CoNamed(new QGroupBox(CoText(ACaption), APage), AName);
    auto* box = new QGridLayout(group);
    ATitle = CoNamed(new QLineEdit(group), AX ? "edXTitle" : "edYTitle");
    ALog = CoNamed(new QCheckBox(CoText("Logarithmic"), group), AX ? "ckXLog" : "ckYLog");
    AAutomatic = CoNamed(new QRadioButton(CoText("Automatic"), group), AX ? "rdXAutomatic" : "rdYAutomatic");
    AManual = CoNamed(new QRadioButton(CoText("Manual"), group), AX ? "rdXManual" : "rdYManual");
    // Both limits accept values from -1e12 to 1e12 with a precision of 6. Nothing in the edits
    // themselves ties the minimum to the maximum.
    AMinimum = CoValueEdit(group, AX ? "edXMinimumScale" : "edYMinimumScale", -1e12, 1e12, 6);
    AMaximum = CoValueEdit(group, AX ? "edXMaximumScale" : "edYMaximumScale", -1e12, 1e12, 6);
    box->addWidget(new QLabel(CoText("Title"), group), 0, 0);
    box->addWidget(ATitle, 0, 1, 1, 3);
    box->addWidget(new QLabel(CoText("Scaling"), group), 1, 0);
    box->addWidget(ALog, 1, 1);
    box->addWidget(AAutomatic, 2, 1);
    box->addWidget(AManual, 3, 1);
    box->addWidget(new QLabel(CoText("Minimum"), group), 2, 2);
    box->addWidget(AMinimum, 2, 3);
    box->addWidget(new QLabel(CoText("Maximum"), group), 3, 2);
    box->addWidget(AMaximum, 3, 3);
    // Both buttons share one handler: which of them is checked is found by readChartPage, so the
    // handler needs to know only the axis.
    for (QRadioButton* button : {AAutomatic, AManual})
      connect(button, &QRadioButton::clicked, this, [this, AX] {
        readChartPage();
        // The edits show the chart's stored range of the axis.
        FModel->CheckState(AX, !AX);
        showModel();
      });
    return group;
  };
  QGroupBox* gbXAxis =
      axisGroup("X-Axis", "gbXAxis", edXTitle, ckXLog, rdXAutomatic, rdXManual, edXMinimumScale, edXMaximumScale, true);
  QGroupBox* gbYAxis = axisGroup("Y-Axis", "gbYaxis", edYTitle, ckYLog, rdYAutomatic, rdYManual, edYMinimumScale,
                                 edYMaximumScale, false);

  auto* gbOther = CoNamed(new QGroupBox(CoText("Other"), APage), "gbOther");
  {
    auto* box = new QGridLayout(gbOther);
    ckOrthonormal = CoNamed(new QCheckBox(CoText("Orthonormal axes"), gbOther), "ckOrthonormal");
    ckExchangeAxes = CoNamed(new QCheckBox(CoText("Exchange axes"), gbOther), "ckExchangeAxes");
    ckFlipHor = CoNamed(new QCheckBox(CoText("Flip horizontal"), gbOther), "ckFlipHor");
    ckFlipVer = CoNamed(new QCheckBox(CoText("Flip vertical"), gbOther), "ckFlipVer");
    edGraphTitle = CoNamed(new QLineEdit(gbOther), "edGraphTitle");
    box->addWidget(ckOrthonormal, 0, 0);
    box->addWidget(ckExchangeAxes, 1, 0);
    box->addWidget(ckFlipHor, 0, 1);
    box->addWidget(ckFlipVer, 1, 1);
    box->addWidget(new QLabel(CoText("Chart name"), gbOther), 2, 0);
    box->addWidget(edGraphTitle, 2, 1);
  }
  // The three groups across the full width can be hidden by showModel, and their rows then shrink
  // to nothing, so the axis groups move up without a second layout.
  grid->addWidget(pnlCrossSectionCurves, 0, 0, 1, 2);
  grid->addWidget(gbDynamics, 1, 0, 1, 2);
  grid->addWidget(gbPSAorDRT, 2, 0, 1, 2);
  grid->addWidget(gbXAxis, 3, 0);
  grid->addWidget(gbYAxis, 3, 1);
  grid->addWidget(gbGrid, 4, 0);
  grid->addWidget(gbOther, 4, 1);
  // The empty row 5 takes the spare height and keeps the groups at the top of the page.
  grid->setRowStretch(5, 1);
}

// Creates the one page that serves every curve. It holds no curve index: the model's current tab
// decides whose values showModel puts in and whose record readCurvePage fills.
void TFrmCurveOptions::buildCurvePage(QWidget* APage) {
  auto* grid = new QGridLayout(APage);
  btAddCurve = CoNamed(new QToolButton(APage), "btAddCurve");
  btAddCurve->setText(CoText("&Add curve"));
  // The button has no action of its own; a press opens the menu straight away.
  btAddCurve->setPopupMode(QToolButton::InstantPopup);
  FAddCurveMenu = CoNamed(new QMenu(btAddCurve), "mnuAddCurve");
  // The common path of the three project entries. Each action keeps its own copy of this lambda,
  // since the local one is gone once the page is built.
  const auto addFrom = [this](TCurveDataContainerLoaderMode AMode) {
    readShownPage();
    FModel->AddCurveFromSource(AMode);
    showModel();
  };
  FAddCurveMenu->addAction(CoText("From current project..."), this,
                           [addFrom] { addFrom(TCurveDataContainerLoaderMode::cdlmCurrent); });
  FAddCurveMenu->addAction(CoText("From another project (pre-calc)..."), this,
                           [addFrom] { addFrom(TCurveDataContainerLoaderMode::cdlmNewExternalCXX); });
  FAddCurveMenu->addAction(CoText("From another project (all)..."), this,
                           [addFrom] { addFrom(TCurveDataContainerLoaderMode::cdlmNewExternalAll); });
  FFromClipboard = FAddCurveMenu->addAction(CoText("From clipboard"), this, [this] {
    readShownPage();
    // Tab n belongs to curve n - 1, so with tab 3 shown the record is saved to curve 2. Tab 0 is
    // the chart and has no curve to save, hence the test.
    if (FModel->CurrentTab() > 0) FModel->SaveCurvePage(FModel->CurrentTab() - 1);
    FModel->AddCurveFromClipboard();
    showModel();
  });
  // The clipboard can change between two openings of the menu, so its entry is enabled or disabled
  // each time the menu is about to open.
  connect(FAddCurveMenu, &QMenu::aboutToShow, this, [this] { UpdateAddCurveMenu(); });
  btAddCurve->setMenu(FAddCurveMenu);

  auto* gbLine = CoNamed(new QGroupBox(CoText("Line"), APage), "gbLine");
  {
    auto* box = new QGridLayout(gbLine);
    ckFit = CoNamed(new QCheckBox(CoText("F&itting"), gbLine), "ckFit");
    // Fittings are not drawn: the box stays disabled.
    ckFit->setEnabled(false);
    cbFit = CoListBox(gbLine, "cbFit", CurveOptionFittings);
    cbLineStyle = CoListBox(gbLine, "cbLineStyle", CurveOptionLineStyles);
    cbLineCol = CoColourBox(gbLine, "cbLineCol");
    // Whole numbers from 1 to 10, so a line cannot be given a width of 0 here.
    edLineWidth = CoValueEdit(gbLine, "edLineWidth", 1, 10, 0);
    box->addWidget(ckFit, 0, 0);
    box->addWidget(new QLabel(CoText("Type"), gbLine), 0, 1);
    box->addWidget(cbFit, 0, 2);
    box->addWidget(new QLabel(CoText("Style"), gbLine), 1, 1);
    box->addWidget(cbLineStyle, 1, 2);
    box->addWidget(new QLabel(CoText("Colour"), gbLine), 2, 1);
    box->addWidget(cbLineCol, 2, 2);
    box->addWidget(new QLabel(CoText("Width"), gbLine), 3, 1);
    box->addWidget(edLineWidth, 3, 2);
    box->addWidget(new QLabel(CoText("points"), gbLine), 3, 3);
  }
  connect(ckFit, &QCheckBox::clicked, this, [this](bool AChecked) {
    // The page is read before the model changes the fit, so that a title or width typed just
    // before the click is still there after showModel. The handlers for markers, showing, phases
    // and regenerating follow the same order.
    readCurvePage();
    FModel->SetFit(AChecked);
    showModel();
  });
  auto* gbTitle = CoNamed(new QGroupBox(CoText("Title"), APage), "gbTitle");
  {
    auto* box = new QGridLayout(gbTitle);
    edTitle = CoNamed(new QLineEdit(gbTitle), "edTitle");
    lbDatName = CoNamed(new QLabel(gbTitle), "lbDatName");
    lbDatName->setMinimumWidth(200);
    box->addWidget(new QLabel(CoText("Curve title"), gbTitle), 0, 0);
    box->addWidget(edTitle, 0, 1);
    box->addWidget(new QLabel(CoText("Data file location:"), gbTitle), 1, 0);
    box->addWidget(lbDatName, 1, 1);
  }
  auto* gbMarkers = CoNamed(new QGroupBox(CoText("Markers"), APage), "gbMarkers");
  {
    auto* box = new QGridLayout(gbMarkers);
    ckMarkers = CoNamed(new QCheckBox(CoText("&Markers"), gbMarkers), "ckMarkers");
    cbMarkerStyle = CoListBox(gbMarkers, "cbMarkerStyle", CurveOptionMarkerStyles);
    cbMarkerCol = CoColourBox(gbMarkers, "cbMarkerCol");
    edMarkerWidth = CoValueEdit(gbMarkers, "edMarkerWidth", 1, 20, 0);
    // An interval of 1 marks each point and 10 is the largest step; 0 is kept out by the lower
    // limit.
    edPoints = CoValueEdit(gbMarkers, "edPoints", 1, 10, 0);
    ckMarkStartOfPhase = CoNamed(new QCheckBox(CoText("Mark &start of phase"), gbMarkers), "ckMarkStartOfPhase");
    box->addWidget(ckMarkers, 0, 0);
    box->addWidget(new QLabel(CoText("Style"), gbMarkers), 0, 1);
    box->addWidget(cbMarkerStyle, 0, 2);
    box->addWidget(new QLabel(CoText("Colour"), gbMarkers), 1, 1);
    box->addWidget(cbMarkerCol, 1, 2);
    box->addWidget(new QLabel(CoText("Width"), gbMarkers), 2, 1);
    box->addWidget(edMarkerWidth, 2, 2);
    box->addWidget(new QLabel(CoText("points"), gbMarkers), 2, 3);
    box->addWidget(new QLabel(CoText("Draw every"), gbMarkers), 3, 1);
    box->addWidget(edPoints, 3, 2);
    box->addWidget(new QLabel(CoText("points"), gbMarkers), 3, 3);
    box->addWidget(ckMarkStartOfPhase, 4, 0, 1, 3);
  }
  connect(ckMarkers, &QCheckBox::clicked, this, [this](bool AChecked) {
    readCurvePage();
    FModel->SetMarkers(AChecked);
    showModel();
  });
  auto* gbHideShow = CoNamed(new QGroupBox(CoText("Show"), APage), "gbHideShow");
  {
    auto* box = new QVBoxLayout(gbHideShow);
    cbShow = CoNamed(new QCheckBox(CoText("Show curve"), gbHideShow), "cbShow");
    btShow = CoNamed(new QPushButton(CoText("Phases..."), gbHideShow), "btShow");
    cbMinValue = CoNamed(new QCheckBox(CoText("Min Values"), gbHideShow), "cbMinValue");
    cbMaxValue = CoNamed(new QCheckBox(CoText("Max values"), gbHideShow), "cbMaxValue");
    for (QWidget* w : std::initializer_list<QWidget*>{cbShow, btShow, cbMinValue, cbMaxValue}) box->addWidget(w);
    box->addStretch(1);
  }
  connect(cbShow, &QCheckBox::clicked, this, [this](bool AChecked) {
    readCurvePage();
    FModel->SetShowCurve(AChecked);
    showModel();
  });
  // The curve's phases in the "Select phases" dialog.
  connect(btShow, &QPushButton::clicked, this, [this] {
    readCurvePage();
    // The model supplies the graph and the curve, and the dialog is left to this callback. It
    // answers true only if the phases dialog was accepted and the phases did change, so Cancel, or
    // OK without a change, counts as no change.
    FModel->ShowPhases([this](TGraph& AGraph, TCurve& ACurve) {
      TfrmShowPhases dialog(this, AGraph, ACurve);
      return ExecModal(dialog) == QDialog::Accepted && dialog.PhasesChanged();
    });
    showModel();
  });

  auto* buttons = new QHBoxLayout;
  btnRegenerate = CoNamed(new QPushButton(CoText("&Regenerate..."), APage), "btnRegenerate");
  btDelete = CoNamed(new QPushButton(CoText("&Delete"), APage), "btDelete");
  btnBack = CoNamed(new QPushButton(CoText("&<"), APage), "btnBack");
  btnNext = CoNamed(new QPushButton(CoText("&>"), APage), "btnNext");
  buttons->addWidget(btAddCurve);
  for (QPushButton* b : {btnRegenerate, btDelete, btnBack, btnNext}) buttons->addWidget(b);
  buttons->addStretch(1);
  connect(btnRegenerate, &QPushButton::clicked, this, [this] {
    readCurvePage();
    FModel->RegenerateShownCurve();
    showModel();
  });
  connect(btDelete, &QPushButton::clicked, this, [this] {
    readCurvePage();
    FModel->DeleteShownCurve();
    showModel();
  });
  // The shown page is refilled, not saved: its edits since it was saved are replaced.
  connect(btnBack, &QPushButton::clicked, this, [this] {
    FModel->MoveShownCurveBack();
    showModel();
    // The focus goes back to the button so that the curve can be moved several places from the
    // keyboard. When the curve can go no further, showModel has disabled the button and the focus
    // is left where it is.
    if (btnBack->isEnabled()) btnBack->setFocus();
  });
  connect(btnNext, &QPushButton::clicked, this, [this] {
    FModel->MoveShownCurveNext();
    showModel();
    if (btnNext->isEnabled()) btnNext->setFocus();
  });

  grid->addWidget(gbTitle, 0, 0, 1, 2);
  grid->addWidget(gbLine, 1, 0);
  grid->addWidget(gbMarkers, 1, 1);
  grid->addWidget(gbHideShow, 0, 2, 2, 1);
  grid->addLayout(buttons, 2, 0, 1, 3);
  grid->setRowStretch(3, 1);
}

// Selects AColour, adding it first if the box lacks it, so that a chart with a colour outside the
// fixed lists keeps it. In a box of n items the new one gets index n. Without this the index would
// be -1 and colourOf would read back black.
void TFrmCurveOptions::setColour(QComboBox* ABox, TColor AColour) {
  int index = ABox->findData(AColour);
  if (index < 0) {
    ABox->addItem(CoSwatch(AColour), CoToQColor(AColour).name(), AColour);
    index = ABox->count() - 1;
  }
  ABox->setCurrentIndex(index);
}

// Reads the colour from the item's data. With no item selected the data is invalid and converts to
// 0, which is black.
TColor TFrmCurveOptions::colourOf(const QComboBox* ABox) const {
  return static_cast<TColor>(ABox->currentData().toInt());
}

// Makes the bar match the model's tab list while keeping the tabs that exist. With four tabs shown
// and three in the model, the last is removed and the others get their texts set again; with five
// in the model, one is added at the end.
void TFrmCurveOptions::refreshTabs() {
  // The previous value is kept and put back at the end, because showModel calls this with the flag
  // already set. Setting it to false here would let the rest of showModel's filling pass for user
  // input.
  const bool updating = FUpdating;
  FUpdating = true;
  const std::vector<std::string>& tabs = FModel->Tabs();
  while (FCurveTab->count() > static_cast<int>(tabs.size())) FCurveTab->removeTab(FCurveTab->count() - 1);
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const int index = static_cast<int>(i);
    if (index < FCurveTab->count()) FCurveTab->setTabText(index, CoQ(tabs[i]));
    else FCurveTab->addTab(CoQ(tabs[i]));
  }
  // The model decides which tab is current; removing or adding tabs may have moved the bar's own
  // selection.
  FCurveTab->setCurrentIndex(FModel->CurrentTab());
  FUpdating = updating;
}

// Fills the tab bar and the page of the current tab from the model's records, including what is
// visible and enabled. The other page is left untouched and is filled when its tab is chosen.
// Whatever was typed on the shown page and not yet read is replaced.
void TFrmCurveOptions::showModel() {
  const bool updating = FUpdating;
  FUpdating = true;
  refreshTabs();
  const bool chart = FModel->CurrentTab() == 0;
  FPages->setCurrentIndex(chart ? 0 : 1);
  if (chart) {
    const TCurveOptionsChartPage& p = FModel->ChartPage;
    gbDynamics->setVisible(p.DynamicsVisible);
    gbDynamics->setEnabled(p.DynamicsEnabled);
    lblNoSpectrum->setText(CoQ(p.NoSpectrumWarning));
    cbIsSpectrum->setVisible(p.IsSpectrumVisible);
    cbIsSpectrum->setEnabled(p.IsSpectrumEnabled);
    cbIsSpectrum->setChecked(p.IsSpectrum);
    for (QRadioButton* b : {rbFreq, rbRad, rbPeriod}) {
      // When the choice of another frequency representation is offered, its own flag governs the
      // three buttons; otherwise the general frequency flag does.
      b->setEnabled(p.OtherFrequencyVisible ? p.OtherFrequencyButtonsEnabled : p.FrequencyEnabled);
      b->setVisible(!p.AriasVisible);
    }
    // This has to follow the loop, which has just set the visibility of all three buttons alike:
    // the standard frequency has one more condition to meet.
    rbFreq->setVisible(!p.AriasVisible && p.StandardFrequencyVisible);
    cbIsOtherFrequency->setVisible(p.OtherFrequencyVisible);
    cbIsOtherFrequency->setChecked(p.OtherFrequency);
    // Qt ignores unchecking the checked button of an exclusive group; it gives way when another
    // one is checked. Going from frequency to period, the first call changes nothing and the third
    // one moves the mark. The pairs below are both set for the same reason.
    rbFreq->setChecked(p.SpecType == TSpecType::stFreq);
    rbRad->setChecked(p.SpecType == TSpecType::stAngFreq);
    rbPeriod->setChecked(p.SpecType == TSpecType::stPeriod);
    cbAriasIntensityInPercentage->setVisible(p.AriasVisible);
    cbAriasIntensityInPercentage->setChecked(p.AriasInPercentage);
    gbPSAorDRT->setVisible(p.ResponseSpectrumVisible);
    rbPSA->setChecked(p.PSA);
    rbDRF->setChecked(!p.PSA);
    pnlCrossSectionCurves->setVisible(p.CrossSectionPanelVisible);
    ckXLog->setChecked(p.XLog);
    ckXLog->setEnabled(p.XLogEnabled);
    ckYLog->setChecked(p.YLog);
    ckYLog->setEnabled(p.YLogEnabled);
    rdXAutomatic->setChecked(p.XAutomatic);
    rdXManual->setChecked(!p.XAutomatic);
    rdYAutomatic->setChecked(p.YAutomatic);
    rdYManual->setChecked(!p.YAutomatic);
    edXMinimumScale->SetValue(p.XMinimum);
    edXMaximumScale->SetValue(p.XMaximum);
    edYMinimumScale->SetValue(p.YMinimum);
    edYMaximumScale->SetValue(p.YMaximum);
    for (ui::TQvxValueEdit* e : {edXMinimumScale, edXMaximumScale}) e->SetEnabled(p.XScaleEnabled);
    for (ui::TQvxValueEdit* e : {edYMinimumScale, edYMaximumScale}) e->SetEnabled(p.YScaleEnabled);
    ckShowHorGrid->setChecked(p.HorGrid);
    ckShowVerGrid->setChecked(p.VerGrid);
    cbGridStyle->setCurrentIndex(p.GridStyle);
    setColour(cbGridColor, p.GridColor);
    cbGridStyle->setEnabled(p.GridStyleEnabled);
    cbGridColor->setEnabled(p.GridStyleEnabled);
    ckOrthonormal->setChecked(p.Orthonormal);
    ckOrthonormal->setEnabled(p.OrthonormalEnabled);
    ckExchangeAxes->setChecked(p.ExchangeAxes);
    ckFlipHor->setChecked(p.FlipHor);
    ckFlipVer->setChecked(p.FlipVer);
    edGraphTitle->setText(CoQ(p.ChartName));
    edXTitle->setText(CoQ(p.XTitle));
    edYTitle->setText(CoQ(p.YTitle));
  } else {
    const TCurveOptionsCurvePage& p = FModel->CurvePage;
    cbShow->setChecked(p.Show);
    cbShow->setEnabled(p.ShowEnabled);
    btShow->setEnabled(p.PhasesEnabled);
    btAddCurve->setEnabled(p.AddEnabled);
    // Leading folders give way to "..." so that the name fits; the hint holds it all.
    const QFontMetrics metrics(lbDatName->font());
    // The label may not have been laid out yet and then report too small a width, so its minimum
    // of 200 serves as the floor: a width of 120 gives 200 and a width of 350 stays 350.
    lbDatName->setText(metrics.elidedText(CoQ(p.DataLocation), Qt::ElideMiddle, std::max(lbDatName->width(), 200)));
    lbDatName->setToolTip(CoQ(p.DataLocationHint));
    edTitle->setText(CoQ(p.Title));
    ckFit->setChecked(p.Fit);
    cbFit->setEnabled(p.FitEnabled);
    cbFit->setCurrentIndex(p.FitIndex);
    cbLineStyle->setCurrentIndex(p.LineStyle);
    setColour(cbLineCol, p.LineColor);
    edLineWidth->SetValue(p.LineWidth);
    ckMarkers->setChecked(p.Markers);
    for (QWidget* w : std::initializer_list<QWidget*>{cbMarkerStyle, cbMarkerCol})
      w->setEnabled(p.MarkerControlsEnabled);
    for (ui::TQvxValueEdit* e : {edMarkerWidth, edPoints}) e->SetEnabled(p.MarkerControlsEnabled);
    ckMarkStartOfPhase->setChecked(p.MarkStartOfPhase);
    ckMarkStartOfPhase->setEnabled(p.MarkStartOfPhaseEnabled);
    cbMarkerStyle->setCurrentIndex(p.MarkerStyle);
    setColour(cbMarkerCol, p.MarkerColor);
    edMarkerWidth->SetValue(p.MarkerWidth);
    edPoints->SetValue(p.Interval);
    btDelete->setEnabled(p.DeleteEnabled);
    btnRegenerate->setEnabled(p.RegenerateEnabled);
    btnBack->setEnabled(p.BackEnabled);
    btnNext->setEnabled(p.NextEnabled);
    cbMinValue->setChecked(p.MinValues);
    cbMaxValue->setChecked(p.MaxValues);
  }
  // Back to the value found on entry, so that a nested call does not end the filling of its
  // caller.
  FUpdating = updating;
}

// Copies the widgets of the chart page into the model's record without applying anything to the
// chart. The box for another frequency representation is not among them, as its click handler
// passes it to the model directly.
void TFrmCurveOptions::readChartPage() {
  TCurveOptionsChartPage& p = FModel->ChartPage;
  p.IsSpectrum = cbIsSpectrum->isChecked();
  // Standard frequency is the fallback, so it also stands when none of the three buttons is
  // checked.
  p.SpecType = rbRad->isChecked()      ? TSpecType::stAngFreq
               : rbPeriod->isChecked() ? TSpecType::stPeriod
                                       : TSpecType::stFreq;
  p.AriasInPercentage = cbAriasIntensityInPercentage->isChecked();
  p.PSA = rbPSA->isChecked();
  p.XLog = ckXLog->isChecked();
  p.YLog = ckYLog->isChecked();
  p.XAutomatic = rdXAutomatic->isChecked();
  p.YAutomatic = rdYAutomatic->isChecked();
  // The edits take over text still being typed before their values are read; a button's shortcut
  // can start a handler while the cursor is still in an edit.
  for (ui::TQvxValueEdit* e : {edXMinimumScale, edXMaximumScale, edYMinimumScale, edYMaximumScale}) e->CommitText();
  p.XMinimum = edXMinimumScale->Value();
  p.XMaximum = edXMaximumScale->Value();
  p.YMinimum = edYMinimumScale->Value();
  p.YMaximum = edYMaximumScale->Value();
  p.HorGrid = ckShowHorGrid->isChecked();
  p.VerGrid = ckShowVerGrid->isChecked();
  // The index is the position in CurveOptionLineStyles, from which the box was filled.
  p.GridStyle = cbGridStyle->currentIndex();
  p.GridColor = colourOf(cbGridColor);
  p.Orthonormal = ckOrthonormal->isChecked();
  p.ExchangeAxes = ckExchangeAxes->isChecked();
  p.FlipHor = ckFlipHor->isChecked();
  p.FlipVer = ckFlipVer->isChecked();
  p.ChartName = edGraphTitle->text().toStdString();
  p.XTitle = edXTitle->text().toStdString();
  p.YTitle = edYTitle->text().toStdString();
}

// The counterpart of readChartPage for the curve page. It fills the record only; passing it on to
// the curve is the model's work. Controls disabled at the moment are read as well, so their values
// are kept.
void TFrmCurveOptions::readCurvePage() {
  TCurveOptionsCurvePage& p = FModel->CurvePage;
  p.Show = cbShow->isChecked();
  p.Title = edTitle->text().toStdString();
  p.Fit = ckFit->isChecked();
  p.FitIndex = cbFit->currentIndex();
  p.LineStyle = cbLineStyle->currentIndex();
  p.LineColor = colourOf(cbLineCol);
  // Committed first for the same reason as the limits on the chart page.
  for (ui::TQvxValueEdit* e : {edLineWidth, edMarkerWidth, edPoints}) e->CommitText();
  p.LineWidth = edLineWidth->Value();
  p.Markers = ckMarkers->isChecked();
  p.MarkStartOfPhase = ckMarkStartOfPhase->isChecked();
  p.MarkerStyle = cbMarkerStyle->currentIndex();
  p.MarkerColor = colourOf(cbMarkerCol);
  p.MarkerWidth = edMarkerWidth->Value();
  p.Interval = edPoints->Value();
  p.MinValues = cbMinValue->isChecked();
  p.MaxValues = cbMaxValue->isChecked();
}

// Goes by the model's tab and not by the tab bar, because the two differ while a change of tab is
// being handled.
void TFrmCurveOptions::readShownPage() {
  if (FModel->CurrentTab() == 0) readChartPage();
  else readCurvePage();
}

// Loads the tabs afresh, starting from the active curve noted in the graph's settings, and then
// fills the page. Edits that have not been saved are not read here.
void TFrmCurveOptions::InitializeTabs() {
  FModel->InitializeCurveTabs(FModel->Graph().SettingsFlags.ActiveCurve);
  showModel();
  edTitle->setFocus();
}

// Used by both OK and Apply. The page is read first, since the model applies its records and knows
// nothing of the widgets.
void TFrmCurveOptions::ApplySettings() {
  readShownPage();
  FModel->ApplySettings();
  // The chart page shows what the chart now holds (an exchange of the axes is done once).
  if (FModel->CurrentTab() == 0) FModel->FillChartPage();
  showModel();
}

// Does nothing until a callback has been given through SetSelectSteps.
void TFrmCurveOptions::selectSteps() {
  if (!FSelectSteps) return;
  readShownPage();
  // Saved before the callback runs, because choosing other steps can recompute the curves and the
  // tabs are then loaded again from the graph.
  FModel->SaveShownPage();
  // A result of true means that the curves may be others now, so the tabs are rebuilt from the
  // start instead of keeping a position that may no longer fit. On false the tabs stay, and the
  // page is merely shown again.
  if (FSelectSteps()) FModel->InitializeCurveTabs(0);
  showModel();
}

// Puts the cross-section frame into the panel made by buildChartPage. A second call or null
// properties change nothing, so there is one frame at most. The panel is its Qt parent and deletes
// it, while the properties are used through the caller's pointer.
void TFrmCurveOptions::EmbedCrossSectionFrame(TStepSelectionProperties* AProperties) {
  if (FCrossSectionFrame || !AProperties) return;
  FCrossSectionFrame = new TfrCrossSectionCurves(pnlCrossSectionCurves, {}, &FModel->Graph(), AProperties);
  FCrossSectionFrame->setObjectName(QStringLiteral("frCrossSectionCurves"));
  // The cast relies on buildChartPage having given the panel a QHBoxLayout. The frame goes in
  // front of the existing button and takes the spare width.
  static_cast<QBoxLayout*>(pnlCrossSectionCurves->layout())->insertWidget(0, FCrossSectionFrame, 1);
  // The window's own step choice recomputes its curves: the frame's button runs it.
  QPushButton* button = FCrossSectionFrame->SelectStepsButton();
  // Null for receiver and slot removes all connections of this signal, the frame's own among them.
  // Otherwise one click would run the frame's step choice as well as the window's.
  disconnect(button, &QPushButton::clicked, nullptr, nullptr);
  connect(button, &QPushButton::clicked, this, [this] { selectSteps(); });
  // The frame's button now does the same work, so the panel's own would be a duplicate.
  btnSelectSteps->hide();
  // The frame brings its own titled group.
  if (auto* group = qobject_cast<QGroupBox*>(pnlCrossSectionCurves)) {
    group->setTitle({});
    group->setFlat(true);
  }
  pnlCrossSectionCurves->layout()->setContentsMargins(0, 0, 0, 0);
  FCrossSectionFrame->FillFrame();
}

// The entry is enabled only while the clipboard text can be read as curve data; TextHoldsCurveData
// decides that without adding anything.
void TFrmCurveOptions::UpdateAddCurveMenu() {
  FFromClipboard->setEnabled(TCurveOptionsModel::TextHoldsCurveData(GetClipboardText()));
}

void TFrmCurveOptions::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // A spontaneous event comes from the window system, for example when a minimised window is
  // restored. Loading the tabs then would discard the edits in progress, so only a show by the
  // program does it.
  if (!AEvent->spontaneous()) InitializeTabs();
}

namespace curve_options_form {

// Runs the dialog through the assigned runner or, without one, modally. A runner that does not
// show the dialog has to call InitializeTabs itself, since otherwise only the show event fills the
// tabs.
void CoRunDialog(TFrmCurveOptions& ADialog) {
  if (const TCurveOptionsRunner& runner = CurveOptionsRunner()) {
    runner(ADialog);
    return;
  }
  ExecModal(ADialog);
}

}  // namespace curve_options_form

// Returns once the dialog has closed. Changes reach AGraph through the model when they are
// applied, so there is no result to check.
void ShowCurveOptions(QWidget* AOwner, TGraph& AGraph, TCurveDataContainerLoader ALoader, TGetBoundary AGetBoundary,
                      TFocusMode AFocusMode, TExternalProjectManagerFor AExternal) {
  TFrmCurveOptions dialog(AOwner, AGraph, AFocusMode);
  // The callbacks must be in place before CoRunDialog, as showing the dialog already starts the
  // model's work.
  dialog.Model().OnGetBoundary = std::move(AGetBoundary);
  dialog.Model().CurveDataContainerLoader = std::move(ALoader);
  dialog.Model().ExternalProjectManagerFor = std::move(AExternal);
  CoRunDialog(dialog);
}

// Like ShowCurveOptions, but with a step choice and the embedded frame in place of the loader and
// the external projects.
void ShowCrossSectionCurveOptions(QWidget* AOwner, TGraph& AGraph, TGetBoundary AGetBoundary,
                                  TCurveOptionsSelectSteps ASelectSteps, TStepSelectionProperties* AProperties,
                                  TFocusMode AFocusMode) {
  TFrmCurveOptions dialog(AOwner, AGraph, AFocusMode);
  dialog.Model().OnGetBoundary = std::move(AGetBoundary);
  dialog.SetSelectSteps(std::move(ASelectSteps));
  // The dialog's own copy of the step choice, handed back afterwards.
  TStepSelectionProperties properties;
  // With null AProperties the frame works on default properties and nothing is copied back.
  if (AProperties) properties.Assign(*AProperties);
  dialog.EmbedCrossSectionFrame(&properties);
  CoRunDialog(dialog);
  // The way the dialog was closed is not looked at: the step choice is copied back after Cancel as
  // well as after OK.
  if (AProperties) AProperties->Assign(properties);
}

}  // namespace qvx
