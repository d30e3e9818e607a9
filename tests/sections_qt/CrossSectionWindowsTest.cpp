// The cross-section point dialogs and the manipulation form on Qt's offscreen
// platform, and the structure cross-section window over the box with a beam,
// an L-shaped wall of plates and interfaces: its menus, its keys, its dialogs,
// the view factory's maker and, under an X server, its picture.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxIntegerList.h"
#include "features/sections/MeshCrossSection.h"
#include "features/sections/PlaneCrossSections.h"
#include "features/sections/VisualizationCSStructures.h"
#include "features/sections/VisualizationDataCSStructures.h"
#include "features/sections/qt/FormVisualizationCSStructures.h"
#include "features/sections/qt/FrmCSManipulation.h"
#include "features/sections/qt/FrmCrossSectionPoints.h"
#include "features/sections/qt/FrmVisualizationCrossSection.h"
#include "features/sections/CrossSectionHelper.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "ui/views/ViewMenus.h"
#include "model/GenInfo.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/ModelViewFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ModelViewWindowFixture.h"
#include "tests/support/StructureCutFixtures.h"
#include "tests/support/LocalizedNumbers.h"
#include "ui/shell/qt/QvxValueEdit.h"
#include "ui/views/qt/PlasticPointsDialogs.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "ui/views/qt/ViewFactoryMakers.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {
namespace cross_section_windows_test {

using namespace qvx::test;
using R = TQvxPointRec;
using P = TCrossSectionPoints;

// --- the point dialogs --------------------------------------------------------------------------

TEST(CrossSectionPointDialogsQt, ReadOnlyDialogsHideOkAndGreyTheirEdits) {
  // The second argument is the model's general information. It is null here, so the values appear
  // just as they are set; the height test below passes one and gets converted lengths.
  TFrmCrossSectionThreePoints three(nullptr, nullptr);
  three.SetEditable(false);
  three.SetUnit("m");
  three.SetPoints({1, 2, 3}, {4, 5, 6}, {7, 8, 9.5});
  // The dialog is never shown, so isVisible would be false for every button. isVisibleTo asks
  // whether the button would appear if its dialog did, which tells a hidden button from one that
  // merely waits.
  EXPECT_FALSE(three.OKButton()->isVisibleTo(&three));
  ASSERT_EQ(three.Edits().size(), 9u);
  for (ui::TQvxValueEdit* edit : three.Edits()) {
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(edit->isReadOnly());
  }
  // The edits run point by point, three coordinates each, so index 8 is 2 * 3 + 2: the third
  // coordinate of the third point, set to 9.5 above.
  EXPECT_DOUBLE_EQ(three.Edits()[8]->Value(), 9.5);
  ASSERT_EQ(three.UnitLabels().size(), 9u);
  for (QLabel* unit : three.UnitLabels()) EXPECT_EQ(unit->text().toStdString(), "m");
  EXPECT_EQ(three.Groups()[2]->title().toStdString(), "Third point (A'')");
  EXPECT_EQ(three.windowTitle().toStdString(), "Cross section points");
  EXPECT_TRUE(three.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Until a letter is set the titles use A with primes, as in the third point's A''. Setting B
  // changes the letter and also marks the second point with a star instead of a prime, and the
  // groups already made must take the new titles.
  three.SetCrossSectionLabelID("B");
  EXPECT_EQ(three.Groups()[0]->title().toStdString(), "First point (B)");
  EXPECT_EQ(three.Groups()[1]->title().toStdString(), "Second point (B*)");
}

TEST(CrossSectionPointDialogsQt, TheHeightShowsSmallValuesAsZeroAndConvertedLengths) {
  ModelViewSetting setting;
  TGenInfo& info = *setting.Model().GenInfo();
  // Set before the dialog is made from this model information. The edit then holds lengths in the
  // presentation unit, while Height() answers in the model's unit.
  info.PresentationSystemOfUnits()->Length->SetPresentationUnit("mm");
  TFrmCrossSectionHeight height(nullptr, &info);
  EXPECT_EQ(height.windowTitle().toStdString(), "Cross section height");
  // Laid out, the dialog is wider than its title: the title bar shows it whole.
  height.adjustSize();
  EXPECT_GT(height.width(),
            QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(height.windowTitle()) + 60);
  // The comparison after this is exact: 5e-11 has to become a true zero, since a tiny converted
  // remainder would fail it.
  height.SetHeight(5e-11);
  EXPECT_EQ(height.Edits()[0]->Value(), 0);
  height.SetHeight(-2.0);
  EXPECT_DOUBLE_EQ(height.Edits()[0]->Value(), info.GetPresentationDistance(-2.0));
  // Reading back must undo the conversion made for display. If Height() returned the edit's value
  // as it stands, this would give the presentation distance instead of -2.
  EXPECT_DOUBLE_EQ(height.Height(), -2.0);
}

TEST(CrossSectionPointDialogsQt, AnEditableDialogMakesItsCutFromTheTypedValuesOnOk) {
  TFrmCrossSectionPoints points(nullptr, nullptr);
  points.SetIs3D(true);
  EXPECT_EQ(points.SecondCoordinateCaption().toStdString(), "Y");
  points.SetEditable(true);
  EXPECT_TRUE(points.OKButton()->isVisibleTo(&points));
  EXPECT_TRUE(points.Edits()[0]->isEnabled());
  // Starts as NaN, which equals nothing, so the check after the click fails if the handler is
  // never called.
  double made = NAN;
  // The handler receives the common dialog model. The cast down is valid because this handler is
  // set on a points dialog only, whose model is the points one.
  points.SetOnMakeCrossSection(
      [&](TCrossSectionDialogModel& ASender) { made = static_cast<TCrossSectionPointsModel&>(ASender).Point2Y(); });
  // This dialog has two coordinates for each point, so index 3 is 1 * 2 + 1: the second coordinate
  // of the second point, which the handler reads as Point2Y.
  points.Edits()[3]->SetValue(4.25);
  QTest::mouseClick(points.OKButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(made, 4.25);
  // Shown first, because a dialog that was never shown is invisible anyway and the check after the
  // close click would prove nothing.
  points.show();
  QTest::mouseClick(points.CloseButton(), Qt::LeftButton);
  EXPECT_FALSE(points.isVisible());
}

// --- the manipulation form ----------------------------------------------------------------------

TEST(CrossSectionManipulationQt, TheSliderMovesTheCutAndTheBoxSwitchesOnlyTheInfiniteFlag) {
  ModelViewSetting setting([](TDataModel& AModel) { BuildBoxWithCutStructures(AModel); },
                           TProjectType::ptQuelto3DComplete, 3);
  setting.Model().InitializeXZDiagonal();
  // An upright plane at x = 1.5, given by two points that differ in y only. It is not infinite, so
  // the click on the box further down has a flag to switch on.
  TVerticalCrossSection cut(&setting.Model(), 0, {1.5, -1, 0}, {1.5, 4, 0}, false, nullptr);
  TCrossectionManipulationForm form(nullptr);
  int changes = 0;
  // Set before SetData on purpose: loading a cut places the slider at 50, and the count of 0 below
  // shows that this placing is not reported as a change by the user.
  form.SetOnChange([&] { ++changes; });
  form.SetData(&cut);
  EXPECT_EQ(form.Location()->value(), 50);
  EXPECT_EQ(changes, 0);
  form.Location()->setValue(100);
  EXPECT_EQ(changes, 1);
  // At the far end of the box along the cut's normal.
  EXPECT_NEAR(cut.Gamma(), form.Model().Max(), 1e-12);
  // The cut started at x = 1.5 with the slider in the middle, so the end of the range is 1.5 away,
  // at x = 0 or x = 3. The absolute value leaves open which way the cut's normal points.
  EXPECT_NEAR(std::fabs(cut.StartPoint().X - 1.5), 1.5, 1e-12);
  // Kept to show that the infinite flag changes nothing else: the click counts as one more change,
  // yet neither the slider nor the start point may move.
  const R start = cut.StartPoint();
  form.Infinite()->click();
  EXPECT_TRUE(cut.IsInfinite());
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(form.Location()->value(), 100);
  EXPECT_LT(R::Distance(cut.StartPoint(), start), 1e-12);
}

// --- the window ---------------------------------------------------------------------------------

// The structure cross-section window over the box's plates (or the given places) and a cut, made and not shown.
class CSStructuresWindowFixture {
public:
  // The order of the steps matters: the model is built first, then its results, then a model view
  // whose display manager the cut's data needs, and last the window that takes the data over. A
  // test passes other points to get another kind of cut.
  explicit CSStructuresWindowFixture(const P& APoints = P::CreateHorizontalCSPoints(1.3))
      : FSetting([](TDataModel& AModel) { BuildBoxWithCutStructures(AModel); }, TProjectType::ptQuelto3DComplete, 3,
                 false) {
    Model().InitializeXZDiagonal();
    InstallStructureCutResults(FSetting.Results());
    FModelView = FSetting.MakeView(&FSetting.Catalogue()->TotalDisplacements());
    TQvxIntegerList places;
    // Gathers the places of all plates in the model; the cut is then asked for plates at these
    // places only. The 2 passed along is the cross-section number that the window reports later.
    for (const std::int32_t place : StructuresOf(Model(), TStructureType::fsPlate)) places.Add(place);
    auto data = TVisualizationDataCSStructures::Create(&FSetting.Project(), FModelView->DisplayManager(),
                                                       {TModelComponentType::esPlate}, places, 2, APoints);
    // Taken before the move below, after which data is empty. The window owns the object from then
    // on, so this pointer is good only as long as FWindow lives.
    FData = data.get();
    FWindow = std::make_unique<TFormVisualizationCSStructures>(nullptr, std::move(data), nullptr);
    FWindow->resize(900, 600);
  }
  // The window goes first, while the project, the model view and the rendering it was built on are
  // still there.
  ~CSStructuresWindowFixture() { FWindow.reset(); }
  CSStructuresWindowFixture(const CSStructuresWindowFixture&) = delete;
  CSStructuresWindowFixture& operator=(const CSStructuresWindowFixture&) = delete;

  // Call it once the window is exposed and laid out, so that the sizes it copies are the real
  // ones. The plot world gets the drawing size before its zoom is reset, and everything is marked
  // as changed before the repaint, so that the repaint draws the new state and not an older
  // picture.
  void FitCamera() {
    TPlot& plot = *FWindow->PlotPanel();
    FData->PlotWorld()->SetDrawingWidth(plot.DrawingWidth());
    FData->PlotWorld()->SetDrawingHeight(plot.DrawingHeight());
    FData->PlotWorld()->ResetZoom();
    FData->Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
    plot.repaint();
  }
  TDataModel& Model() { return FSetting.Model(); }
  TVisualizationDataCSStructures& Data() { return *FData; }
  TFormVisualizationCSStructures& Window() { return *FWindow; }

private:
  // Members are destroyed in reverse order, so this first one outlasts the project, the view and
  // the window. Keep it at the top when adding members.
  test::ScopedRenderAndScene FStarted;
  ModelViewSetting FSetting;
  std::unique_ptr<TVisualizationDataModel> FModelView;
  // Not owned: it points to the data inside FWindow.
  TVisualizationDataCSStructures* FData = nullptr;
  std::unique_ptr<TFormVisualizationCSStructures> FWindow;
};

TEST(CSStructuresWindow, ShowsTheHeightOrThePointsOfItsCutAndHidesTheSoilItems) {
  CSStructuresWindowFixture horizontal;
  TFormVisualizationCSStructures& w = horizontal.Window();
  EXPECT_TRUE(w.CanShowForm());
  EXPECT_EQ(w.CrossSectionNumber(), 2);
  // The visibility of the items is worked out in this call, so it has to come before the checks on
  // them. The items themselves exist for each kind of cut; only what is shown differs. The
  // ampersands belong to the captions by which the items are looked up.
  w.AdjustMenus();
  for (const char* caption :
       {"Cross section h&eight", "Cross section &points", "&Vertical cross section", "Cross section curves"})
    ASSERT_NE(w.MenuAction(caption), nullptr) << caption;
  EXPECT_TRUE(w.MenuAction("Cross section h&eight")->isVisible());
  EXPECT_FALSE(w.MenuAction("Cross section &points")->isVisible());
  EXPECT_FALSE(w.MenuAction("&Vertical cross section")->isVisible());
  ASSERT_NE(w.PopupAction("Cross section structures"), nullptr);
  EXPECT_FALSE(w.PopupAction("Cross section structures")->isVisible());
  // Without the curves' windows their item stays hidden.
  EXPECT_FALSE(w.MenuAction("Cross section curves")->isVisible());
  w.MenuAction("Cross section h&eight")->trigger();
  // The cast gives null when the last dialog is of another class or when none was opened, so the
  // next check covers both cases.
  auto* height = dynamic_cast<TFrmCrossSectionHeight*>(w.LastDialog());
  ASSERT_NE(height, nullptr);
  EXPECT_FALSE(height->Editable());
  EXPECT_DOUBLE_EQ(height->Height(), 1.3);
  EXPECT_FALSE(height->OKButton()->isVisibleTo(height));

  // A cut that meets none of the view's plates is not shown.
  CSStructuresWindowFixture farWall(P::CreateVerticalCSPoints({2.5, -1, 0}, {2.5, 4, 0}, true));
  // The plane x = 2.5 still passes through the box, so it is the missing plates and not a missing
  // model that keeps this window from being shown.
  EXPECT_FALSE(farWall.Window().CanShowForm());
  CSStructuresWindowFixture vertical(P::CreateVerticalCSPoints({1.5, -1, 0}, {1.5, 4, 0}, true));
  vertical.Window().AdjustMenus();
  EXPECT_FALSE(vertical.Window().MenuAction("Cross section h&eight")->isVisible());
  ASSERT_TRUE(vertical.Window().MenuAction("Cross section &points")->isVisible());
  vertical.Window().mnuCrossSectionPointsClick();
  auto* points = dynamic_cast<TFrmCrossSectionPoints*>(vertical.Window().LastDialog());
  ASSERT_NE(points, nullptr);
  // The two numbers come from the points the cut was made with, (1.5, -1, 0) and (1.5, 4, 0): the
  // first point's y and the second point's x.
  EXPECT_DOUBLE_EQ(points->PointsModel().Point1Y(), -1);
  EXPECT_DOUBLE_EQ(points->PointsModel().Point2X(), 1.5);
  // The form's own captions: the cut's letter is not set.
  EXPECT_EQ(points->Groups()[1]->title().toStdString(), "Second point (A')");
}

TEST(CSStructuresWindow, CtrlPlusMovesTheCutByTheStepAndAMoveOutOfTheStructuresIsUndone) {
  using enum TShiftStateItem;
  CSStructuresWindowFixture f;
  // Steps are parts of the mesh diagonal, not fixed lengths. With a diagonal of 5, a step of 0.01
  // would move the cut by 0.05.
  const double diagonal = f.Model().MeshDiag();
  const auto height = [&] { return f.Data().CrossSectionData().HeightValue(); };
  struct Case {
    int Key;
    TShiftState Shift;
    double Moved;
  };
  // Ctrl alone gives the full step of 0.01, forward for '=' and 0x6B and back for '-'. Ctrl with
  // Shift gives a tenth of it on the brackets. Ctrl with Alt, or no modifier at all, must leave
  // the cut where it is.
  for (const Case& c : {Case{'=', {ssCtrl}, 0.01}, Case{0x6B, {ssCtrl}, 0.01}, Case{'-', {ssCtrl}, -0.01},
                        Case{'[', {ssCtrl, ssShift}, -0.001}, Case{']', {ssCtrl, ssShift}, 0.001},
                        Case{'=', {ssCtrl, ssAlt}, 0}, Case{'=', {}, 0}}) {
    SCOPED_TRACE(c.Key);
    // Read anew for each case because the moves add up: after the whole table the cut stands 0.01
    // diagonals above its start, not back at it.
    const double before = height();
    f.Window().FormKeyDown(c.Key, c.Shift);
    EXPECT_NEAR(height() - before, c.Moved * diagonal, 1e-12);
  }
  const double before = height();
  // A move too large for the structures. The old height has to come back, and the visualization
  // must hold correct data again, so going back includes making the cut anew and not only
  // resetting a number.
  f.Window().MoveCrossSection(1.0);
  EXPECT_NEAR(height(), before, 1e-12);
  EXPECT_TRUE(f.Data().GetVisualization()->HasCorrectData());
}

TEST(CSStructuresWindow, TheCurvesItemFollowsTheCurvesOpenerAndNeedsAProject) {
  int opened = 0;
  // The opener is set for the whole program and read by windows made later, so it is in place
  // before the fixture is made. It only counts its calls.
  SetCsCurvesOpener([&](TProjectManager&, TDisplayManager*, std::unique_ptr<TCsCurvesConnectionData>) { ++opened; });
  {
    CSStructuresWindowFixture f;
    f.Window().AdjustMenus();
    ASSERT_TRUE(f.Window().MenuAction("Cross section curves")->isVisible());
    // The window has no project here: nothing is opened.
    f.Window().MenuAction("Cross section curves")->trigger();
  }
  // Cleared before the test returns, because the opener refers to a local counter and would
  // otherwise outlive it. The block above has ended by now, so no window made with the opener is
  // left.
  SetCsCurvesOpener({});
  EXPECT_EQ(opened, 0);
  CSStructuresWindowFixture without;
  without.Window().AdjustMenus();
  EXPECT_FALSE(without.Window().MenuAction("Cross section curves")->isVisible());
}

TEST(CSStructuresWindow, IsTheViewFactorysStructureCrossSectionMakerAndRestoresStoredViews) {
  CSStructuresWindowFixture f;
  // Puts in both the view maker and the test for stored views; finalizeSectionsQt below takes both
  // out again, so that other tests find the factory without them.
  initializeSectionsQt();
  EXPECT_TRUE(static_cast<bool>(ViewFactoryMakers().CSStructures));
  const TStoredDataKindEntry& entry = StoredDataKindEntry(TStoredDataKind::sdkCrossSection);
  ASSERT_TRUE(entry.Test && entry.Maker);
  EXPECT_TRUE(entry.Test(f.Data()));
  // Without the view list of a program's project no window is made; the test alone decides the kind here.
  finalizeSectionsQt();
  EXPECT_FALSE(static_cast<bool>(ViewFactoryMakers().CSStructures));
  EXPECT_FALSE(static_cast<bool>(StoredDataKindEntry(TStoredDataKind::sdkCrossSection).Test));
}

// The bluish pixels of the positive diagrams.
int PositivePixels(const QImage& AFrame) {
  int count = 0;
  for (int y = 0; y < AFrame.height(); ++y)
    for (int x = 0; x < AFrame.width(); ++x) {
      const QColor c = AFrame.pixelColor(x, y);
      // Adds one when blue exceeds red and green by more than 60 each. A colour of (80, 90, 200)
      // counts; white does not, nor does a cyan of (0, 200, 255), as 255 is not above 260. Text,
      // grey lines and background thus stay out of the count.
      count += c.blue() > c.red() + 60 && c.blue() > c.green() + 60;
    }
  return count;
}

TEST(CSStructuresWindow, UnderX_TheDiagramsOfTheCutPlatesAreDrawn) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  CSStructuresWindowFixture f;
  TFormVisualizationCSStructures& w = f.Window();
  TFlagManager& flags = w.DisplayManager()->FlagManager();
  for (const TViewFlag flag : {TViewFlag::vfLegend, TViewFlag::vfTitle}) flags.AddViewFlag(flag);
  flags.AddGeometryFlag(geometry_flags::kMaterials);
  w.show();
  // Nothing can be read from the frame buffer before the window is on the screen. The layout is
  // then brought up to date and pending events are handled, so that the camera is fitted to the
  // final size and the picture is taken last.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.UpdatePanelLayout();
  QCoreApplication::processEvents();
  f.FitCamera();
  const QImage frame = w.PlotPanel()->grabFramebuffer();
  EXPECT_GT(PositivePixels(frame), 200);
  const QImage window = w.grab().toImage();
  // The picture is kept only when the variable names a folder. It is there to be looked at; no
  // check depends on it.
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    window.save(QString::fromUtf8(dir) + "/structure-cross-section.png");
  // The title names the view's structures.
  EXPECT_NE(f.Data().GetDescription().find("Plate cross section"), std::string::npos);
  w.close();
}

}  // namespace cross_section_windows_test
}  // namespace qvx

namespace qvx {
namespace cross_section_window_test {

using namespace qvx::test;
using R = TQvxPointRec;
using P = TCrossSectionPoints;

// The soil cross-section window over the box with its structures, made and not shown.
class CrossSectionWindowFixture {
public:
  // Built like the fixture for structure cuts, with two differences: no structure results are
  // installed, and the cut has number 1, which gives it the letter B in dialogs and titles.
  explicit CrossSectionWindowFixture(const P& APoints)
      : FSetting([](TDataModel& AModel) { BuildBoxWithCutStructures(AModel); }, TProjectType::ptQuelto3DComplete, 3,
                 false) {
    Model().InitializeXZDiagonal();
    FModelView = FSetting.MakeView(&FSetting.Catalogue()->TotalDisplacements());
    auto data = TVisualizationDataCrossSection::Create(&FSetting.Project(), FModelView->DisplayManager(), 1, APoints);
    // The window owns the data after the move in the next line; this pointer stays valid until
    // FWindow is reset.
    FData = data.get();
    FWindow = std::make_unique<TFrmVisualizationCrossSection>(nullptr, std::move(data), nullptr);
    FWindow->resize(900, 600);
  }
  ~CrossSectionWindowFixture() { FWindow.reset(); }
  CrossSectionWindowFixture(const CrossSectionWindowFixture&) = delete;
  CrossSectionWindowFixture& operator=(const CrossSectionWindowFixture&) = delete;

  void FitCamera() {
    TPlot& plot = *FWindow->PlotPanel();
    FData->PlotWorld()->SetDrawingWidth(plot.DrawingWidth());
    FData->PlotWorld()->SetDrawingHeight(plot.DrawingHeight());
    FData->PlotWorld()->ResetZoom();
    FData->Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
    plot.repaint();
  }
  TDataModel& Model() { return FSetting.Model(); }
  TFakeResultData& Results() { return FSetting.Results(); }
  TVisualizationDataCrossSection& Data() { return *FData; }
  TFrmVisualizationCrossSection& Window() { return *FWindow; }

private:
  // First here too, so that it is destroyed after the window and the views.
  test::ScopedRenderAndScene FStarted;
  ModelViewSetting FSetting;
  std::unique_ptr<TVisualizationDataModel> FModelView;
  TVisualizationDataCrossSection* FData = nullptr;
  std::unique_ptr<TFrmVisualizationCrossSection> FWindow;
};

// The plane x = 1.5 through the middle of the box, shared by the tests below. It is made during
// static initialization, before any test runs, so creating points must not depend on a model or a
// fixture.
const P Vertical = P::CreateVerticalCSPoints({1.5, -1, 0}, {1.5, 4, 0}, true);

TEST(CrossSectionWindow, CtrlPlusMovesAVerticalCutByTheStepAndAMoveOutOfTheModelIsUndone) {
  using enum TShiftStateItem;
  CrossSectionWindowFixture f(Vertical);
  ASSERT_TRUE(f.Window().CanShowForm());
  EXPECT_EQ(f.Window().CrossSectionNumber(), 1);
  const double diagonal = f.Model().MeshDiag();
  const auto gamma = [&] { return f.Data().CrossSectionData().Gamma(); };
  struct Case {
    int Key;
    TShiftState Shift;
    double Moved;
  };
  for (const Case& c : {Case{0xBB, {ssCtrl}, 0.01}, Case{0x6D, {ssCtrl}, -0.01}, Case{0xBB, {ssCtrl, ssShift}, 0.001},
                        Case{'[', {ssCtrl, ssShift}, -0.001}, Case{0xBB, {ssCtrl, ssAlt}, 0}}) {
    SCOPED_TRACE(c.Key);
    const double before = gamma();
    f.Window().FormKeyDown(c.Key, c.Shift);
    // Only the size of the move is compared, not its direction along the normal. For Ctrl with Alt
    // the expected size is 0, so the key must do nothing.
    EXPECT_NEAR(std::fabs(gamma() - before), std::fabs(c.Moved) * diagonal, 1e-12);
  }
  const double before = gamma();
  f.Window().MoveCrossSection(1.0);
  EXPECT_NEAR(gamma(), before, 1e-12);
  // With the old position back, the cut must again hold soil elements: the list has to be filled
  // anew after the failed move, as an empty one would draw nothing.
  EXPECT_GT(f.Data().CrossSectionData().CrossSectionSoilElemList().Count(), 0);
  // A cut beside the box is not shown.
  CrossSectionWindowFixture beside(P::CreateVerticalCSPoints({10, -1, 0}, {10, 4, 0}, true));
  // At x = 10 the plane misses the box altogether, so there is nothing to show.
  EXPECT_FALSE(beside.Window().CanShowForm());
}

TEST(CrossSectionWindow, ThePointsDialogFitsTheKindAndTheHeightIsForHorizontalCutsOnly) {
  struct Case {
    P Points;
    bool Height;
    int Edits;
  };
  // The number of edits tells which dialog was opened: one height for a horizontal cut, two points
  // with two coordinates for a vertical one (4), three points with three for a free plane (9), and
  // two points with three for a line in space (6).
  for (const Case& c : {Case{P::CreateHorizontalCSPoints(1.3), true, 1}, Case{Vertical, false, 4},
                        Case{P::CreateFreeCSPoints({0, 0, 0.5}, {3, 0, 1.5}, {0, 3, 0.5}), false, 9},
                        Case{P::Create3DLineCSPoints({0, 0.37, 0.61}, {3, 1.52, 2.13}, false), false, 6}}) {
    SCOPED_TRACE(c.Points.ToString());
    CrossSectionWindowFixture f(c.Points);
    TFrmVisualizationCrossSection& w = f.Window();
    w.AdjustMenus();
    ASSERT_NE(w.MenuAction("Cross section h&eight"), nullptr);
    ASSERT_NE(w.MenuAction("Cross section &points"), nullptr);
    // The height item and the points item exclude each other: exactly one of them is shown for
    // each kind of cut.
    EXPECT_EQ(w.MenuAction("Cross section h&eight")->isVisible(), c.Height);
    EXPECT_EQ(w.MenuAction("Cross section &points")->isVisible(), !c.Height);
    if (c.Height) w.mnuCrossSectionHeightClick();
    else w.mnuCrossSectionPointsClick();
    ASSERT_NE(w.LastDialog(), nullptr);
    EXPECT_EQ(static_cast<int>(w.LastDialog()->Edits().size()), c.Edits);
    // Opened from the window of a finished cut, the dialog only reports the values; they cannot be
    // edited there.
    EXPECT_FALSE(w.LastDialog()->Editable());
    if (!c.Height) {
      // The cut's letter: number 1 is B.
      EXPECT_EQ(w.LastDialog()->Groups()[1]->title().toStdString(), "Second point (B*)");
    }
  }
}

TEST(CrossSectionWindow, TheBottomBarShowsThePictureOfTheCutsKind) {
  EXPECT_EQ(CrossSectionViewKindImage(TCrossSectionType::cstNone), -1);
  EXPECT_EQ(CrossSectionViewKindImage(TCrossSectionType::cst2D), 29);
  struct Case {
    P Points;
    int Image;
  };
  for (const Case& c : {Case{P::CreateHorizontalCSPoints(1.3), 17}, Case{Vertical, 12},
                        Case{P::CreateFreeCSPoints({0, 0, 0.5}, {3, 0, 1.5}, {0, 3, 0.5}), 18},
                        Case{P::Create3DLineCSPoints({0, 0.37, 0.61}, {3, 1.52, 2.13}, false), 30}}) {
    SCOPED_TRACE(c.Points.ToString());
    CrossSectionWindowFixture f(c.Points);
    QLabel* picture = f.Window().ViewKindPicture();
    ASSERT_NE(picture, nullptr);
    // The picture's index is kept as a dynamic property of the label. If it were not set, toInt
    // would give 0, which none of the cases expects.
    EXPECT_EQ(picture->property("ImageIndex").toInt(), c.Image);
    // The cast only brings both sides to the same pointer type for the comparison.
    EXPECT_EQ(picture->parentWidget(), static_cast<QWidget*>(f.Window().StatusBar()));
    // A right index alone is not enough: the label must also have got an image for it.
    EXPECT_FALSE(picture->pixmap().isNull());
  }
}

TEST(CrossSectionWindow, TheTwoStructureDrawingsExcludeEachOtherAndALineCutOffersNoStructureForces) {
  CrossSectionWindowFixture f(Vertical);
  TFrmVisualizationCrossSection& w = f.Window();
  TFlagManager& flags = w.DisplayManager()->FlagManager();
  w.mnuShowWholeStructuresClick();
  EXPECT_TRUE(flags.IsGeometryFlagSet(cross_section_flags::kWholeStructuresInCrossSection));
  // Switching this drawing on has to switch the other off, since the first click left that one
  // set.
  w.mnuShowStructureonCrossSectionClick();
  EXPECT_TRUE(flags.IsGeometryFlagSet(cross_section_flags::kStructuresInCrossSection));
  EXPECT_FALSE(flags.IsGeometryFlagSet(cross_section_flags::kWholeStructuresInCrossSection));
  // Off again leaves the other as it was.
  w.mnuShowStructureonCrossSectionClick();
  EXPECT_FALSE(flags.IsGeometryFlagSet(cross_section_flags::kStructuresInCrossSection));
  EXPECT_FALSE(flags.IsGeometryFlagSet(cross_section_flags::kWholeStructuresInCrossSection));
  // Total displacements have no equivalent force: the item is there, disabled.
  w.AdjustMenus();
  QAction* forces = w.MenuAction("Show equivalent forces");
  ASSERT_NE(forces, nullptr);
  EXPECT_TRUE(forces->isVisible());
  EXPECT_FALSE(forces->isEnabled());

  // In a 3D project the soil-structure forces item is the one of volume plates; a line cut disables it.
  ASSERT_NE(w.MenuAction(kSoilStructureForcesItem), nullptr);
  EXPECT_EQ(w.MenuAction(kSoilStructureForcesItem)->text().toStdString(), "Structural forces in volume plates");
  // The item may be missing or hidden; both are accepted, and only a visible one fails.
  if (QAction* numbers = w.MenuAction("Element n&umbers")) {
    EXPECT_FALSE(numbers->isVisible());
  }
  // A second window with a line cut, because the state of the item depends on the kind of cut and
  // the first window has a vertical plane.
  CrossSectionWindowFixture line(P::Create3DLineCSPoints({0, 0.37, 0.61}, {3, 1.52, 2.13}, false));
  line.Window().AdjustMenus();
  EXPECT_FALSE(line.Window().MenuAction(kSoilStructureForcesItem)->isEnabled());
}

TEST(CrossSectionWindow, ElementContoursAndLocalAxesSwitchTheCutsOwnFlags) {
  CrossSectionWindowFixture f(Vertical);
  TFrmVisualizationCrossSection& w = f.Window();
  TDisplayManager& display = *w.DisplayManager();
  QAction* contours = w.MenuAction("&Element contours");
  ASSERT_NE(contours, nullptr);
  EXPECT_EQ(w.GeometryFlagAction(cross_section_flags::kCSElementContours), contours);
  // Flag 1 is the contour flag of the model's soil. This window offers no action for it, as its
  // contour item works on the cut's own flag.
  EXPECT_EQ(w.GeometryFlagAction(1), nullptr);
  // Both flags are read before the item is triggered, so the test does not depend on their
  // defaults: the cut's flag has to differ afterwards and the soil's has to be the same.
  const bool soilContours = display.FlagManager().IsGeometryFlagSet(1);
  const bool cutContours = display.FlagManager().IsGeometryFlagSet(cross_section_flags::kCSElementContours);
  contours->trigger();
  EXPECT_NE(display.FlagManager().IsGeometryFlagSet(cross_section_flags::kCSElementContours), cutContours);
  EXPECT_EQ(display.FlagManager().IsGeometryFlagSet(1), soilContours);
  EXPECT_EQ(w.GeometryFlagAction(cross_section_flags::kStructureAxes), w.MenuAction("Local axes"));
}

TEST(CrossSectionWindow, ItsPlasticPointsDialogGoesWhenTheWindowIsLeftAndThePopupNeedsASelection) {
  CrossSectionWindowFixture f(Vertical);
  TFrmPlasticPointsDialogBase* dialog = f.Window().PlasticPointsDialog();
  ASSERT_NE(dialog, nullptr);
  // Made visible first, so that the check after FormDeactivate shows that leaving the window
  // really hid it. The handler is called directly, without a real change of the active window.
  dialog->show();
  f.Window().FormDeactivate();
  EXPECT_FALSE(dialog->isVisible());
  // Nothing selected: the popup offers no structures view.
  f.Window().OnPopupMenuPopup();
  ASSERT_NE(f.Window().PopupAction("Structures"), nullptr);
  EXPECT_FALSE(f.Window().PopupAction("Structures")->isEnabled());
}

TEST(CrossSectionWindow, ResumingShowsTheManipulationFormAgain) {
  CrossSectionWindowFixture f(Vertical);
  TFrmVisualizationCrossSection& w = f.Window();
  w.mnuCSOptionsClick();
  ASSERT_NE(w.ManipulationForm(), nullptr);
  // The expected position is worked out from the form's range and the cut's present Gamma, so the
  // slider has to start where the cut is and not at a fixed place.
  EXPECT_EQ(w.ManipulationForm()->Location()->value(),
            TCrossSectionManipulationModel::SliderPosition(w.ManipulationForm()->Model().Min(),
                                                           w.ManipulationForm()->Model().Max(),
                                                           f.Data().CrossSectionData().Gamma()));
  // Closed by hand before the window is suspended, so that its being visible afterwards can only
  // come from ResumeInteraction.
  w.ManipulationForm()->close();
  EXPECT_FALSE(w.ManipulationForm()->isVisible());
  w.SuspendInteraction();
  w.ResumeInteraction();
  EXPECT_TRUE(w.ManipulationForm()->isVisible());
  // The slider moves the cut, and the view follows.
  w.ManipulationForm()->Location()->setValue(10);
  // Position 10 of 100 is a tenth of the way from the lowest to the highest Gamma. With a range
  // from -1.5 to 1.5 that would be -1.5 + 0.1 * 3 = -1.2.
  EXPECT_NEAR(f.Data().CrossSectionData().Gamma(),
              w.ManipulationForm()->Model().Min() +
                  0.1 * (w.ManipulationForm()->Model().Max() - w.ManipulationForm()->Model().Min()),
              1e-12);
  w.ManipulationForm()->close();
}

TEST(CrossSectionWindow, UnderX_AHorizontalCutShowsItsShadingsAndTitle) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  CrossSectionWindowFixture f(P::CreateHorizontalCSPoints(1.3));
  TFrmVisualizationCrossSection& w = f.Window();
  // A linear stress over the box, shaded on the cut.
  TAnalyticFields().Install(f.Results());
  const auto stress = MakeImageItem(907, "Effective stress zz", {TContourType::ctSigzzE}, false, TScaleGroup::sgStress);
  // Chooses the stress as a click on its entry in the report would. The results were installed
  // before this, so the values are there when the window switches to them.
  w.HandlePlotReportInformationClicked(*stress);
  w.DisplayManager()->SetPlotType(TPlotType::ptShadings);
  TFlagManager& flags = w.DisplayManager()->FlagManager();
  for (const TViewFlag flag : {TViewFlag::vfLegend, TViewFlag::vfTitle}) flags.AddViewFlag(flag);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.UpdatePanelLayout();
  QCoreApplication::processEvents();
  f.FitCamera();
  const QImage frame = w.PlotPanel()->grabFramebuffer();
  // The shading bands' warm and green hues (the element frames are blue).
  int shaded = 0;
  // Looks at every second pixel in both directions, a quarter of the frame, so the 2000 hits asked
  // for below stand for about 8000 shaded pixels.
  for (int y = 0; y < frame.height(); y += 2)
    for (int x = 0; x < frame.width(); x += 2) {
      const QColor c = frame.pixelColor(x, y);
      // Red or green has to exceed blue by more than 60. A colour of (200, 150, 50) counts, while
      // a blue of (40, 60, 200), white and grey do not.
      shaded += c.red() > c.blue() + 60 || c.green() > c.blue() + 60;
    }
  EXPECT_GT(shaded, 2000);
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    w.grab().save(QString::fromUtf8(dir) + "/cross-section-window.png");
  // The pointer's moves leave the cut's hit plane (z = 1.3) as it is, and a point of the cut shows its height.
  for (const auto& [x, y] : {std::pair{5, 5}, std::pair{w.PlotPanel()->width() / 2, w.PlotPanel()->height() / 2}}) {
    w.HandlePlotPanelMouseMove(x, y);
    EXPECT_NEAR(f.Data().PlotData()->HitPlane().P1().Z(), 1.3, 1e-12);
  }
  // The loop ended with the pointer in the middle of the plot, so the status text belongs to a
  // point on the cut and not to the corner tried first. The number is compared in the form of the
  // current locale, which may use a decimal comma.
  EXPECT_NE(w.StatusText(1).find(test::LocalizedNumbers("1.3")), std::string::npos) << w.StatusText(1);
  EXPECT_NE(f.Data().GetDescription().find("cross section B-B*"), std::string::npos) << f.Data().GetDescription();
  w.close();
}

// The model tables' maker of the view windows, recording which items a window asks for: each fill adds one item
// named after it to the window's project menu.
class TRecordingProjectTables final : public TProjectTablesMenus {
public:
  // Keeps a reference to the caller's list, so the list must live longer than each window whose
  // menus hold this object.
  explicit TRecordingProjectTables(std::vector<std::string>& AFills) : FFills(AFills) {}
  void FillModelMenus(TQtMenuEntry& AMenu) override { Fill(AMenu, "model"); }
  void FillStructureMenus(TQtMenuEntry& AMenu) override { Fill(AMenu, "structures"); }
  void FillCSStructureMenus(TQtMenuEntry& AMenu) override { Fill(AMenu, "structure cut"); }
  void FillCrossSectionMenus(TQtMenuEntry& AMenu) override { Fill(AMenu, "soil cut"); }
  // This and the methods after it do nothing: the tests look only at which menus were filled.
  void Update() override {}
  void ShowAddedMass(bool) override {}
  void ShowDrains(bool) override {}
  void ShowFixedAnchors(bool) override {}
  void ShowNodeToNodeAnchors(bool) override {}
  void ShowWells(bool) override {}

private:
  // Leaves two traces: the kind in the list shows that the window asked for it, and the item in
  // the menu shows that it reached the window's own menu.
  void Fill(TQtMenuEntry& AMenu, const std::string& AKind) {
    FFills.push_back(AKind);
    AMenu.AddItem("Tables of the " + AKind);
  }
  std::vector<std::string>& FFills;
};

struct ScopedRecordingProjectTables {
  std::vector<std::string> Fills;
  ScopedRecordingProjectTables() {
    // The maker holds a pointer to this object, so the object has to stay where it is and outlive
    // the windows made meanwhile.
    SetProjectTablesMaker([this](QWidget*, TVisualizationProject_Abstract*) {
      return std::unique_ptr<TProjectTablesMenus>(std::make_unique<TRecordingProjectTables>(Fills));
    });
  }
  // Without this, later windows would call a maker whose list is gone.
  ~ScopedRecordingProjectTables() { SetProjectTablesMaker({}); }
};

// The project menu of a soil cut holds the cut's model tables, that of a structure cut the structure cut's, in
// place of the model view's.
TEST(CrossSectionWindow, TheProjectMenusHoldTheTablesOfTheirKindOfCut) {
  // Declared before both blocks, so the maker is set when the windows are built and the list is
  // still there when they are destroyed.
  ScopedRecordingProjectTables tables;
  {
    CrossSectionWindowFixture soil(Vertical);
    const TViewMenus& menus = soil.Window().Menus();
    EXPECT_NE(menus.Find("Tables of the soil cut"), nullptr);
    // The item of the model view must be absent as well: the cut's tables come instead of the
    // model's, not beside them.
    EXPECT_EQ(menus.Find("Tables of the model"), nullptr);
  }
  {
    cross_section_windows_test::CSStructuresWindowFixture structures;
    const TViewMenus& menus = structures.Window().Menus();
    EXPECT_NE(menus.Find("Tables of the structure cut"), nullptr);
    EXPECT_EQ(menus.Find("Tables of the model"), nullptr);
  }
  // Looks for the entry anywhere in the list, so further fills and their order do not matter.
  EXPECT_NE(std::find(tables.Fills.begin(), tables.Fills.end(), "soil cut"), tables.Fills.end());
  EXPECT_NE(std::find(tables.Fills.begin(), tables.Fills.end(), "structure cut"), tables.Fills.end());
}

}  // namespace cross_section_window_test
}  // namespace qvx
