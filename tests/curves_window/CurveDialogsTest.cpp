// The chart window's dialogs and its point table: the Arias duration between
// two levels of a computed intensity curve, the dynamics data of Fourier
// charts, and the point table's rows (deleting points and writing them back,
// hidden points of disabled phases, spectra read-only).
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "features/curves/AriasDuration.h"
#include "features/curves/CurvePointTable.h"
#include "features/curves/Graph.h"
#include "features/curves/qt/FrmCurvesDialogs.h"
#include "features/curves/qt/FrmCurvesTable.h"
#include "features/tables/base/TableColumn.h"
#include "features/tables/base/qt/TableGrid.h"
#include "runtime/Exceptions.h"
#include "tests/support/ChartFixtures.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/TwoTetrahedraCurvesTest.h"

namespace qvx {
namespace curve_dialogs_test {

using test::LocalizedNumbers;

// Points at x = 0, 1, ... with the values given, all of phase 1, each continuing from the one before.
void FillPoints(TCurve& ACurve, const std::vector<double>& AValues, const std::vector<std::int32_t>& APhases = {}) {
  // A repeated call replaces the phases and points instead of adding to them. Phase 1 has parent 0
  // and phase 2 has parent 1. Both start enabled, so no point is hidden until a test disables a
  // phase.
  ACurve.Phases().clear();
  for (std::int32_t nr = 1; nr <= 2; ++nr) {
    auto phase = std::make_unique<TPhase>();
    phase->PhaseNr = nr;
    phase->ParentPhaseNr = nr - 1;
    phase->Enabled = true;
    phase->Name = "Phase [P" + std::to_string(nr) + "]";
    ACurve.Phases().push_back(std::move(phase));
  }
  ACurve.Points.clear();
  // Value k becomes the point at x = k with predecessor k - 1 and step 10 + k: the fourth has x =
  // 3, predecessor 2 and step 13. The first gets -1, which means no predecessor. Steps start at 10
  // so that a step number cannot be mistaken for an index. APhases, when given, is indexed without
  // a check and needs an entry for every value.
  for (std::size_t k = 0; k < AValues.size(); ++k)
    ACurve.Points.push_back(TPointRec{{static_cast<double>(k), AValues[k], 0.0},
                                      static_cast<std::int32_t>(k) - 1,
                                      APhases.empty() ? 1 : APhases[k],
                                      10 + static_cast<std::int32_t>(k)});
  // The step counts are set by hand to match the points just added, so this must follow the loop.
  ACurve.SetNumSteps(static_cast<std::int32_t>(AValues.size()));
  ACurve.SetNumActiveSteps(static_cast<std::int32_t>(AValues.size()));
  ACurve.PointX().SetContourType(TContourType::ctNone);
  ACurve.PointX().SetProjectDataType(2);
  ACurve.PointY().SetContourType(TContourType::ctUx);
}

// Supplies an empty chart over the base fixture's model and records the prompts. The tests add
// their own curves and must set NumCurves themselves.
class CurveDialogs : public test::TwoTetrahedraCurvesTest {
protected:
  // The base runs first because the graph takes a pointer to the model that comes from it.
  void SetUp() override {
    TwoTetrahedraCurvesTest::SetUp();
    FGraph = std::make_unique<TGraph>(FModel.get(), TProjectType::ptQuelto3DComplete);
    FGraph->SettingsStrings.ChartTitle = "Chart";
  }
  // Arias intensities in percent over the time 0 .. 10 s, and a curve without computed data.
  void AriasCurves() {
    FGraph->SetGraphType(TGraphType::gtArias);
    FGraph->SettingsFlags.IsAriasCurveInPercentage = true;
    TCurve& first = FGraph->AddCurve();
    FillPoints(first, {0, 0, 0});
    // The levels rise strictly up to 9 s and then stay at 100. This keeps "first point at 100 %"
    // (9 s) apart from "last point" (10 s), which the cases with upper levels 100 and 150 rely on.
    const double percent[] = {0, 5, 10, 20, 40, 60, 80, 95, 99, 100, 100};
    for (int t = 0; t <= 10; ++t) first.ComputedCurveData.push_back(TPointRec{{double(t), percent[t], 0.0}, 0, 0, 0});
    first.SetCurveTitle("Shaking");
    TCurve& empty = FGraph->AddCurve();
    // This curve has points but no ComputedCurveData, which shows that the intensity levels come
    // from the computed data and not from the points.
    FillPoints(empty, {0, 0});
    empty.SetCurveTitle("Quiet");
    FGraph->SettingsFlags.NumCurves = 2;
    // ActiveCurve counts from 1, while tabs and curve indices count from 0, so this selects the
    // first tab.
    FGraph->SettingsFlags.ActiveCurve = 1;
  }

  // Declared before FGraph and therefore destroyed after it. Tests queue answers here and read
  // Requests() to see whether something was asked or reported.
  test::ScopedPrompts FPrompts;
  std::unique_ptr<TGraph> FGraph;
};

TEST_F(CurveDialogs, AriasDurationBetweenTheLevelsOfTheIntensityCurve) {
  AriasCurves();
  TAriasDurationState state;
  state.SetState(*FGraph);
  ASSERT_EQ(state.TabCaptions(), (std::vector<std::string>{"Shaking", "Quiet"}));
  // The first and last intensities with four significant digits.
  EXPECT_EQ(state.Levels()[0].IaMinText, LocalizedNumbers("0.000"));
  EXPECT_EQ(state.Levels()[0].IaMaxText, LocalizedNumbers("100.0"));
  // This caption belongs to intensities in percent; with the flag off the dialog test expects
  // "Effective duration".
  EXPECT_EQ(state.DurationCaption(), "Significant duration");
  const std::string unit = " " + FGraph->GetUnit(TAxes::XAxis);
  struct TCase {
    const char* Lower;
    const char* Upper;
    const char* Duration;
  };
  // From the first point at or above the lower level to the first at or above the upper one.
  const TCase cases[] = {
      {"0", "100", "9.00"},   // the whole curve up to its first 100 %
      {"5", "95", "6.00"},    // 7 s - 1 s
      {"5", "150", "9.00"},   // past the end: the last point (10 s) from 1 s
      {"-10", "95", "7.00"},  // before the start: the first point
      {"80", "20", "0.00"},   // a lower level above the upper one
      {"4.5", "95", "6.00"},  // between points: the next one
  };
  // For 4.5 to 95, the first point at or above 4.5 is the 5 % at 1 s and 95 % is reached at 7 s,
  // giving 6.00. For 80 to 20 the times are 6 s and 3 s, and the negative difference is shown as
  // 0.00. One state object serves all cases, so a result must not depend on the levels set before.
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Lower) + " to " + c.Upper);
    state.SetLevels(LocalizedNumbers(c.Lower), LocalizedNumbers(c.Upper));
    EXPECT_EQ(state.CalculateDuration(), LocalizedNumbers(c.Duration) + unit);
  }
  // A curve without computed intensities has no levels and no duration.
  state.SetActiveCurveIndex(1);
  EXPECT_EQ(state.Levels()[1].IaMinText, "");
  EXPECT_EQ(state.CalculateDuration(), "N/A");
  state.SetActiveCurveIndex(0);
  // SetLevels accepts any text. The conversion, and with it the error, comes when the duration is
  // calculated.
  state.SetLevels("five", "95");
  EXPECT_THROW((void)state.CalculateDuration(), EConvertError);
  // With two curves the valid indices are 0 and 1. Setting 2 does not throw; the calculation does,
  // and the message is checked, which EXPECT_THROW alone would not do.
  state.SetActiveCurveIndex(2);
  try {
    (void)state.CalculateDuration();
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Active curve index 2 is not valid");
  }
  // A chart of another type is refused by SetState itself. The message ends with the number of the
  // type it found, 0 for gtNormal.
  FGraph->SetGraphType(TGraphType::gtNormal);
  try {
    state.SetState(*FGraph);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Fatal Error: Arias duration dialog created with a graph type different than Arias: 0");
  }
}

TEST_F(CurveDialogs, TheAriasDialogKeepsTheLevelsOfEachTabAndCopiesFromItsEdits) {
  AriasCurves();
  FGraph->SettingsFlags.IsAriasCurveInPercentage = false;
  TFrmAriasDurationDialog dialog(nullptr);
  dialog.show();
  dialog.SetState(*FGraph);
  EXPECT_EQ(dialog.Duration().text(), "Effective duration");
  EXPECT_EQ(dialog.Tabs().currentIndex(), 0);
  // SetState calculates at once: the full range of levels gives 9 s - 0 s before the button is
  // pressed.
  EXPECT_EQ(dialog.DurationValue().text().toStdString(),
            LocalizedNumbers("9.00") + " " + FGraph->GetUnit(TAxes::XAxis));
  dialog.IaMin().setText(QString::fromStdString(LocalizedNumbers("5")));
  dialog.IaMax().setText(QString::fromStdString(LocalizedNumbers("95")));
  QTest::mouseClick(&dialog.CalculateButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.DurationValue().text().toStdString(),
            LocalizedNumbers("6.00") + " " + FGraph->GetUnit(TAxes::XAxis));
  // Pending layout events have to run before the tab bar's height means anything.
  QApplication::processEvents();
  EXPECT_GT(dialog.Tabs().height(), 0);
  // Pictures are written just when the environment variable names a folder; a normal run leaves no
  // files.
  if (const char* keep = std::getenv("QVX_KEEP_PICTURES"))
    dialog.grab().save(QString::fromStdString(std::string(keep) + "/arias-duration.png"));
  // Leaving the tab has to store its edits, because the same two fields now show the other curve.
  // Coming back must bring 5 and 95 again, not the curve's own first and last intensities.
  dialog.Tabs().setCurrentIndex(1);
  EXPECT_EQ(dialog.IaMin().text(), "");
  EXPECT_EQ(dialog.DurationValue().text(), "N/A");
  dialog.Tabs().setCurrentIndex(0);
  EXPECT_EQ(dialog.IaMin().text().toStdString(), LocalizedNumbers("5"));
  EXPECT_EQ(dialog.IaMax().text().toStdString(), LocalizedNumbers("95"));
  // A curve without intensities is a normal state shown as "N/A", so nothing may have been
  // prompted up to here.
  EXPECT_TRUE(FPrompts.Service().Requests().empty());

  // A level that is no number says so and keeps the result.
  dialog.IaMax().setText("lots");
  // The conversion error that the state object throws ends in the dialog as a single prompt.
  QTest::mouseClick(&dialog.CalculateButton(), Qt::LeftButton);
  ASSERT_EQ(FPrompts.Service().Requests().size(), 1u);
  EXPECT_EQ(dialog.DurationValue().text().toStdString(),
            LocalizedNumbers("6.00") + " " + FGraph->GetUnit(TAxes::XAxis));

  dialog.IaMax().setText("123456");
  // The selection starts at character 1 and is three long, so "234" of "123456" is marked. Ctrl+C
  // must copy that part of the edit and not some text of the dialog's own.
  dialog.IaMax().setSelection(1, 3);
  dialog.IaMax().setFocus();
  QTest::keyClick(&dialog.IaMax(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "234");

  // An active curve the chart does not have is reported and closes the dialog.
  FGraph->SettingsFlags.ActiveCurve = 5;
  // Curve number 5 becomes index 4 in the message, with just 0 and 1 present. The earlier
  // conversion prompt is still in the list, hence the look at the last request.
  dialog.SetState(*FGraph);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(FPrompts.Service().Requests().back().Text, "Active curve index 4 is not valid");
}

TEST_F(CurveDialogs, DynamicsDataOfEachCurve) {
  FGraph->SetGraphType(TGraphType::gtFourierAmplitude);
  TCurve& first = FGraph->AddCurve();
  FillPoints(first, {1, 2, 3, 4});
  first.SetCurveTitle("First");
  first.SettingsFlags.FreqStep = 0.5;
  first.SettingsFlags.PtsPerSeg = 256;
  TCurve& second = FGraph->AddCurve();
  FillPoints(second, {1, 2});
  second.SetCurveTitle("Second");
  second.DynMax = 12.25;
  FGraph->SettingsFlags.NumCurves = 2;
  // Zero names no curve in a count from 1, yet the dialog must still open on the first tab.
  FGraph->SettingsFlags.ActiveCurve = 0;
  // The dialog takes its data from the graph in the constructor, so curves, titles and counts have
  // to be complete before this line.
  TfrmDynResults dialog(nullptr, FGraph.get());
  dialog.show();
  ASSERT_EQ(dialog.Tabs().count(), 2);
  EXPECT_EQ(dialog.Tabs().tabText(1), "Second");
  EXPECT_EQ(dialog.Tabs().currentIndex(), 0);
  EXPECT_EQ(dialog.Freq().text().toStdString(), LocalizedNumbers("0.500"));
  // DynMax was not set for the first curve, so it shows as zero; the second curve's 12.25 appears
  // after the tab change.
  EXPECT_EQ(dialog.MaxValue().text().toStdString(), LocalizedNumbers("0.000"));
  EXPECT_EQ(dialog.NData().text(), "4");
  EXPECT_EQ(dialog.NUsed().text(), "256");
  if (const char* keep = std::getenv("QVX_KEEP_PICTURES"))
    dialog.grab().save(QString::fromStdString(std::string(keep) + "/dynamics-data.png"));
  dialog.Tabs().setCurrentIndex(1);
  EXPECT_EQ(dialog.MaxValue().text().toStdString(), LocalizedNumbers("12.250"));
  EXPECT_EQ(dialog.NData().text(), "2");
}

// An axis of the steps shows whole step numbers ("10", not "10.000"), also after points are deleted.
TEST_F(CurveDialogs, AnAxisOfTheStepsShowsWholeStepNumbers) {
  TCurve& curve = FGraph->AddCurve();
  FillPoints(curve, {0, 1, 2, 3});
  // X takes the step numbers 10 to 13, the values that would read "10.000" with the usual three
  // decimals.
  for (TPointRec& p : curve.Points) p.FCoordinates[0] = p.FStepNr;
  curve.PointX().SetContourType(TContourType::ctNone);
  curve.PointX().SetProjectDataType(static_cast<std::uint8_t>(TProjectDataType::pdtStep));
  FGraph->SettingsFlags.NumCurves = 1;
  TCurvePointTable table;
  table.Fill(*FGraph, 1);
  // The column is looked up again on every call, so the text also comes from the current column if
  // deleting rows rebuilds the table.
  const auto axisText = [&table](int ARow) {
    const TColumn& axis = *table.Table().ColumnList()[1];
    return axis.ColumnFormatter()->DoubleAsString(axis.GetAsDouble(ARow));
  };
  ASSERT_EQ(table.Table().ColumnList().Count(), 3);
  EXPECT_EQ(axisText(0), std::to_string(curve.Points[0].FStepNr));
  // Row 0 now shows the second point, step 11. The curve itself is still unchanged, so Points[1]
  // is the right one to compare with.
  table.DeleteRows({0});
  EXPECT_EQ(axisText(0), std::to_string(curve.Points[1].FStepNr));
  // The values' column keeps its decimals.
  EXPECT_EQ(table.Table().ColumnList()[2]->ColumnFormatter()->GetDoubleDigits(), 3);
}

TEST_F(CurveDialogs, DeletedPointsRelinkAndGoBackIntoTheCurve) {
  TCurve& curve = FGraph->AddCurve();
  FillPoints(curve, {0, 1, 2, 3, 4, 5});
  FGraph->SettingsFlags.NumCurves = 1;
  int redraws = 0;
  // Counts the change notifications, so the test can tell one write-back from none.
  FGraph->OnChanged = [&](TGraph&) { ++redraws; };
  TCurvePointTable table;
  table.Fill(*FGraph, 1);
  ASSERT_EQ(table.Rows().size(), 6u);
  EXPECT_EQ(table.Table().RowCount(), 6);
  // Row numbers start at 0, so this removes the points with the values 3 and 4.
  table.DeleteRows({4, 3});
  EXPECT_TRUE(table.ValuesChanged());
  EXPECT_EQ(curve.Points.size(), 6u) << "the curve changes only when written back";
  table.ApplyPointChanges();
  EXPECT_FALSE(table.ValuesChanged());
  EXPECT_EQ(redraws, 1);
  ASSERT_EQ(curve.NumSteps(), 4);
  ASSERT_EQ(curve.Points.size(), 4u);
  // The last point continued from point 4, which is gone, so its link becomes -1 and it starts a
  // new piece. The links before the gap hold, and step 15 moves along with its point.
  const std::int32_t links[] = {-1, 0, 1, -1};
  const std::int32_t steps[] = {10, 11, 12, 15};
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(curve.Points[k].FPrevPoint, links[k]);
    EXPECT_EQ(curve.Points[k].FStepNr, steps[k]);
  }
  EXPECT_EQ(curve.Points[3].Y(), 5.0);
  // The point numbers stay as they were.
  EXPECT_EQ(table.Rows()[3].FIndex, 5);
  // Nothing pending: nothing written.
  table.ApplyPointChanges();
  EXPECT_EQ(redraws, 1);
}

TEST_F(CurveDialogs, SpectraAreReadOnlyAndThePointsShowTheStepAgain) {
  TCurve& curve = FGraph->AddCurve();
  FillPoints(curve, {0, 1, 2, 3});
  // Two computed entries against four points: the row count tells which of the two the table was
  // filled from.
  curve.ComputedCurveData = {TPointRec{{0.1, 1.0, 0.0}}, TPointRec{{0.2, 2.0, 0.0}}};
  FGraph->SettingsFlags.NumCurves = 1;
  FGraph->SetGraphType(TGraphType::gtPSA);
  TCurvePointTable table;
  table.Fill(*FGraph, 1);
  EXPECT_TRUE(table.HasSpectrum());
  ASSERT_EQ(table.Rows().size(), 2u);
  // For a spectrum FStep is the row's position, here 1, and not the step number 11 of the curve's
  // second point.
  EXPECT_EQ(table.Rows()[1].FStep, 1);
  const auto headers = [&table] {
    std::vector<std::string> out;
    for (int c = 0; c < table.Table().ColumnList().Count(); ++c) out.push_back(table.Table().ColumnList()[c]->Header());
    return out;
  };
  // A spectrum's rows are no steps: the table has no step column at all (a hidden one is still read).
  const std::vector<std::string> spectrum = headers();
  EXPECT_EQ(std::count(spectrum.begin(), spectrum.end(), "Step"), 0);
  // On a spectrum the request is ignored: the rows stay and nothing is left pending for a later
  // write-back.
  table.DeleteRows({0});
  EXPECT_EQ(table.Rows().size(), 2u);
  EXPECT_FALSE(table.ValuesChanged());
  FGraph->SetGraphType(TGraphType::gtNormal);
  // The same table object is refilled for a normal chart, so no spectrum state may survive from
  // the first fill.
  table.Fill(*FGraph, 1);
  EXPECT_FALSE(table.HasSpectrum());
  EXPECT_EQ(table.Rows().size(), 4u);
  ASSERT_GT(table.Table().ColumnList().Count(), 1);
  EXPECT_EQ(table.Table().ColumnList()[1]->Header(), "Step");
  EXPECT_GT(table.Table().ColumnList()[1]->Width(), 0);
}

// Adds the table window and two curves. The first curve's middle points belong to phase 2, so
// disabling that phase leaves a gap between visible points.
class CurvePointWindow : public CurveDialogs {
protected:
  void SetUp() override {
    CurveDialogs::SetUp();
    TCurve& first = FGraph->AddCurve();
    FillPoints(first, {0, 1, 2, 3, 4, 5}, {1, 1, 2, 2, 1, 1});
    first.SetCurveTitle("First");
    TCurve& second = FGraph->AddCurve();
    FillPoints(second, {9, 8, 7});
    second.SetCurveTitle("Second");
    FGraph->SettingsFlags.NumCurves = 2;
    // The window has no parent, so the fixture deletes it. UpdateTable is left to the tests, which
    // first set up phases or the graph type.
    FWindow = new TFrmTable(nullptr);
    FWindow->show();
  }
  // TearDown runs before the fixture's members are destroyed, so the window goes while the graph
  // it was given still exists. If the window has already been deleted, the QPointer is null and
  // the delete does nothing.
  void TearDown() override { delete FWindow.data(); }
  // Grid row 0 is the header, so grid row n stands for table row n - 1. The selection spans all
  // columns of that one row.
  void SelectRow(int AGridRow) {
    FWindow->Grid().SetSelection({0, AGridRow, FWindow->Grid().ColCount() - 1, AGridRow});
  }

  QPointer<TFrmTable> FWindow;
};

TEST_F(CurvePointWindow, HiddenPointsOfADisabledPhaseStayWhenVisibleOnesGo) {
  // Index 1 holds phase number 2, to which points 2 and 3 belong.
  FGraph->Curves[0]->Phases()[1]->Enabled = false;
  FWindow->UpdateTable(FGraph.get(), 1);
  EXPECT_EQ(FWindow->windowTitle(), "Points - [ - Chart]");
  ASSERT_EQ(FWindow->Tabs().count(), 2);
  EXPECT_EQ(FWindow->Grid().RowCount(), 5) << "four visible points under the header";
  // Grid row 3 shows point 4 (points 2 and 3 are hidden).
  SelectRow(3);
  FWindow->DeleteSelectedRows();
  FWindow->ApplyPointChanges();
  const TCurve& curve = *FGraph->Curves[0];
  ASSERT_EQ(curve.Points.size(), 5u);
  // The visible points are 0, 1, 4 and 5. Grid row 3 is the third of them, point 4, and it alone
  // goes; the hidden values 2 and 3 must survive the write-back.
  const double kept[] = {0, 1, 2, 3, 5};
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(curve.Points[k].Y(), kept[k]) << k;
  EXPECT_EQ(curve.Points[4].FPrevPoint, -1);
}

TEST_F(CurvePointWindow, SwitchingTabsAsksAboutDeletionsAndNoDropsThem) {
  FWindow->UpdateTable(FGraph.get(), 1);
  SelectRow(1);
  FWindow->DeleteSelectedRows();
  // The answer is queued first because the question comes up during the tab change itself.
  FPrompts.Service().QueueAnswer(IDNO);
  FWindow->Tabs().setCurrentIndex(1);
  ASSERT_EQ(FPrompts.Service().Requests().size(), 1u);
  EXPECT_EQ(FPrompts.Service().Requests()[0].Text, "Point values have changed. Do you want to update the curve?");
  EXPECT_EQ(FGraph->Curves[0]->Points.size(), 6u);
  // The table counts curves from 0 and the chart's settings from 1: both name the second curve.
  EXPECT_EQ(FWindow->PointTable().ActiveCurve(), 1);
  EXPECT_EQ(FGraph->SettingsFlags.ActiveCurve, 2);
  EXPECT_EQ(FWindow->Grid().RowCount(), 4);
  // Yes writes the deletion of the second curve's first point back.
  SelectRow(1);
  FWindow->DeleteSelectedRows();
  FPrompts.Service().QueueAnswer(IDYES);
  // Refilling the table asks about pending deletions just as a tab change does. The answer applies
  // to the second curve, which was shown until now, although the first is requested.
  FWindow->UpdateTable(FGraph.get(), 1);
  EXPECT_EQ(FGraph->Curves[1]->Points.size(), 2u);
}

TEST_F(CurvePointWindow, GotoPointMenusAndCopying) {
  FWindow->UpdateTable(FGraph.get(), 1);
  // The curve number counts from 1 and the point from 0: point 2 of curve 2 is on tab 1 in grid
  // row 3, below the header.
  FWindow->GotoPoint(2, -1);
  EXPECT_EQ(FWindow->Tabs().currentIndex(), 1);
  EXPECT_EQ(FWindow->Grid().Row(), 1) << "a negative point is point 0";
  FWindow->GotoPoint(2, 2);
  EXPECT_EQ(FWindow->Grid().Row(), 3);

  QMenu popup;
  popup.addAction("Grid's own");
  FWindow->HandleGridPopupMenu(popup);
  // The window puts its two actions and a separator in front of the entry already there, which
  // makes four.
  ASSERT_EQ(popup.actions().size(), 4);
  EXPECT_EQ(popup.actions()[0]->text(), "&Delete rows");
  EXPECT_EQ(popup.actions()[1]->text(), "&Update chart");
  EXPECT_TRUE(popup.actions()[2]->isSeparator());

  // Cleared so that text left by an earlier copy cannot satisfy the check. The second curve is
  // still shown, and grid row 2 holds its value 8; a 9 would mean the row above was copied too.
  QApplication::clipboard()->clear();
  SelectRow(2);
  QTest::keyClick(&FWindow->Grid(), Qt::Key_C, Qt::ControlModifier);
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.contains(QString::fromStdString(LocalizedNumbers("8")))) << copied.toStdString();
  EXPECT_FALSE(copied.contains(QString::fromStdString(LocalizedNumbers("9")))) << copied.toStdString();

  // A PSA chart offers neither deleting nor writing back.
  FGraph->SetGraphType(TGraphType::gtPSA);
  // One computed entry gives the spectrum a row, so the Delete key below really has a row
  // selected.
  FGraph->Curves[0]->ComputedCurveData = {TPointRec{{0.5, 1.0, 0.0}}};
  FWindow->UpdateTable(FGraph.get(), 1);
  QMenu spectrum;
  FWindow->HandleGridPopupMenu(spectrum);
  // Not even a separator may be added to the empty menu.
  EXPECT_TRUE(spectrum.actions().isEmpty());
  SelectRow(1);
  QTest::keyClick(&FWindow->Grid(), Qt::Key_Delete);
  EXPECT_FALSE(FWindow->PointTable().ValuesChanged());
}

}  // namespace curve_dialogs_test
}  // namespace qvx
