// The chart and curve settings dialog's widgets over its model: the tab strip,
// a curve page typed and applied, Cancel after a curve page edit, the chart
// page's manual range and title left untouched, the clipboard entry; and,
// under X, the settings of the box sample's chart opened from its window,
// a curve renamed and seen in the chart's legend.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/FileHelpers.h"
#include "features/curves/Graph.h"
#include "features/curves/qt/FrmCurvesChart.h"
#include "features/curves/qt/FrmCurvesOptions.h"
#include "features/curves/qt/VisualizationCurveChart.h"
#include "platform/os/Clipboard.h"
#include "tests/support/ChartFixtures.h"
#include "tests/support/ChartWindowFixture.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/TwoTetrahedraCurvesTest.h"
#include "ui/shell/qt/QvxValueEdit.h"

namespace qvx {
namespace curve_options_dialog_test {

// Finds a nested widget by its Qt object name and its class together, through all levels below the
// parent, so both must match what the dialog created. A miss is reported with the name that was
// asked for.
template <typename T>
T& Child(const QWidget& AParent, const char* AName) {
  T* child = AParent.findChild<T*>(QString::fromLatin1(AName));
  EXPECT_NE(child, nullptr) << AName;
  return *child;
}

// Sends real key events after emptying the field, so the line edit emits textEdited as it does for
// a user; setText would emit only textChanged.
void Type(QLineEdit& AEdit, const QString& AText) {
  AEdit.selectAll();
  AEdit.clear();
  QTest::keyClicks(&AEdit, AText);
}

// Each test gets a fresh graph with two curves whose titles differ, so the title field shows which
// curve's page is open. The dialog works on this graph by reference, and the tests read results
// back from FGraph.
class CurveOptionsDialog : public test::TwoTetrahedraCurvesTest {
protected:
  void SetUp() override {
    test::TwoTetrahedraCurvesTest::SetUp();
    FGraph = std::make_unique<TGraph>(FModel.get(), TProjectType::ptQuelto3DComplete);
    test::AddSampleCurves(*FGraph, *FModel);
    FGraph->Curves[0]->SetCurveTitle("First");
    FGraph->Curves[1]->SetCurveTitle("Second");
    // The # belongs to the stored label but is not shown in the dialog's field, which lets a test
    // tell an untouched label from one written back from the field.
    FGraph->SettingsStrings.XLabel = "u_x# [m]";
  }
  // The caller owns the dialog. SettingsFlags.ActiveCurve has to be set before this call, because
  // the tab to focus is chosen from it on opening.
  std::unique_ptr<TFrmCurveOptions> Open(TFocusMode AMode) {
    auto dialog = std::make_unique<TFrmCurveOptions>(nullptr, *FGraph, AMode);
    dialog->show();
    QApplication::processEvents();
    return dialog;
  }
  test::ScopedPrompts FPrompts;
  std::unique_ptr<TGraph> FGraph;
};

TEST_F(CurveOptionsDialog, ACurvePageTypedAndAppliedAndCancelAfterAnEdit) {
  // ActiveCurve counts from 1 and tab 0 is the chart page, so curve number 2 is tab 2 and
  // Curves[1].
  FGraph->SettingsFlags.ActiveCurve = 2;
  {
    std::unique_ptr<TFrmCurveOptions> dialog = Open(TFocusMode::fmFocusActiveCurveTab);
    QTabBar& tabs = dialog->CurveTab();
    ASSERT_EQ(tabs.count(), 3);
    EXPECT_EQ(tabs.tabText(0).toStdString(), "Chart");
    EXPECT_EQ(tabs.currentIndex(), 2);
    QLineEdit& title = Child<QLineEdit>(*dialog, "edTitle");
    EXPECT_EQ(title.text().toStdString(), "Second");
    EXPECT_FALSE(Child<QPushButton>(*dialog, "btnNext").isEnabled());
    Type(title, QStringLiteral("Settlement"));
    Child<QComboBox>(*dialog, "cbLineStyle").setCurrentIndex(2);
    // Another tab keeps the edit in the pending copy; the chart has it only after Apply.
    tabs.setCurrentIndex(1);
    EXPECT_EQ(Child<QLineEdit>(*dialog, "edTitle").text().toStdString(), "First");
    EXPECT_EQ(FGraph->Curves[1]->CurveTitle(), "Second");
    // Apply is clicked while tab 1 is showing, yet the edit made on tab 2 must reach the graph:
    // pending changes of pages out of view are stored too.
    QTest::mouseClick(&Child<QPushButton>(*dialog, "btApply"), Qt::LeftButton);
    EXPECT_EQ(FGraph->Curves[1]->CurveTitle(), "Settlement");
    EXPECT_EQ(FGraph->Curves[1]->DisplayOptions().LineStyle, 2);
    EXPECT_EQ(tabs.tabText(2).toStdString(), "Settlement");
    // Apply also stores the tab in view as the active curve: tab 1 gives 1, though the graph
    // started with 2.
    EXPECT_EQ(FGraph->SettingsFlags.ActiveCurve, 1);
  }
  {
    // Depends on the block above having left ActiveCurve at 1, so this dialog opens on Curves[0],
    // whose title is still "First".
    std::unique_ptr<TFrmCurveOptions> dialog = Open(TFocusMode::fmFocusActiveCurveTab);
    Type(Child<QLineEdit>(*dialog, "edTitle"), QStringLiteral("Dropped"));
    QTest::mouseClick(&Child<QPushButton>(*dialog, "btCancel"), Qt::LeftButton);
    EXPECT_EQ(FGraph->Curves[0]->CurveTitle(), "First");
  }
}

TEST_F(CurveOptionsDialog, TheChartPageStoresAnOrderedRangeAndKeepsAnUntouchedTitle) {
  std::unique_ptr<TFrmCurveOptions> dialog = Open(TFocusMode::fmFocusChartTab);
  EXPECT_EQ(dialog->CurveTab().currentIndex(), 0);
  auto& minimum = Child<ui::TQvxValueEdit>(*dialog, "edXMinimumScale");
  EXPECT_FALSE(minimum.isEnabled());
  QTest::mouseClick(&Child<QRadioButton>(*dialog, "rdXManual"), Qt::LeftButton);
  EXPECT_TRUE(minimum.isEnabled());
  // The limits are entered the wrong way round on purpose: minimum 5 and maximum 2 must be stored
  // as XMin 2 and XMax 5.
  minimum.SetValue(5);
  Child<ui::TQvxValueEdit>(*dialog, "edXMaximumScale").SetValue(2);
  Type(Child<QLineEdit>(*dialog, "edGraphTitle"), QStringLiteral("Renamed"));
  EXPECT_EQ(Child<QLineEdit>(*dialog, "edXTitle").text().toStdString(), "u_x [m]");
  QTest::mouseClick(&Child<QPushButton>(*dialog, "btOk"), Qt::LeftButton);
  EXPECT_FALSE(FGraph->SettingsFlags.XAutoScale);
  EXPECT_EQ(FGraph->SettingsFlags.XMin, 2);
  EXPECT_EQ(FGraph->SettingsFlags.XMax, 5);
  EXPECT_EQ(FGraph->SettingsStrings.ChartTitle, "Renamed");
  // The field showed "u_x [m]". Storing that text on OK would lose the #, so a title nobody edited
  // has to keep its stored form.
  EXPECT_EQ(FGraph->SettingsStrings.XLabel, "u_x# [m]");
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(CurveOptionsDialog, TheClipboardEntryFollowsTheClipboardsText) {
  class TTextClipboard : public IClipboard {
  public:
    bool IsAvailable() const override { return true; }
    std::string GetText() override { return Text; }
    void SetText(const std::string& AText) override { Text = AText; }
    void AssignGraphic(const TObject&) override {}
    std::string Text;
  };
  // Held as a shared pointer to the concrete class, so the test can go on changing Text after the
  // service has taken the clipboard.
  auto clipboard = std::make_shared<TTextClipboard>();
  const auto previous = SetClipboardService(clipboard);
  std::unique_ptr<TFrmCurveOptions> dialog = Open(TFocusMode::fmFocusActiveCurveTab);
  QAction* fromClipboard = nullptr;
  for (QAction* action : dialog->AddCurveMenu().actions())
    if (action->text() == "From clipboard") fromClipboard = action;
  ASSERT_NE(fromClipboard, nullptr);
  // A single line with two values leaves the entry disabled, while the two lines of two values set
  // below enable it. The menu is updated explicitly after each change of text.
  clipboard->Text = "1\t2";
  dialog->UpdateAddCurveMenu();
  EXPECT_FALSE(fromClipboard->isEnabled());
  clipboard->Text = "1 2\n3 4";
  dialog->UpdateAddCurveMenu();
  EXPECT_TRUE(fromClipboard->isEnabled());
  fromClipboard->trigger();
  // Restored only after the trigger, since the entry reads its data from the test's clipboard.
  SetClipboardService(previous);
  // Two curves plus the pasted one make 3; with the chart tab that is 4 tabs, and the new curve's
  // tab, index 3, is selected.
  EXPECT_EQ(FGraph->NrCurves(), 3);
  EXPECT_EQ(dialog->CurveTab().count(), 4);
  EXPECT_EQ(dialog->CurveTab().currentIndex(), 3);
  EXPECT_EQ(Child<QLabel>(*dialog, "lbDatName").text().toStdString(), "Clipboard");
}

TEST_F(CurveOptionsDialog, PhasesOpensTheShownCurvesPhaseSelection) {
  FGraph->SettingsFlags.ActiveCurve = 1;
  std::unique_ptr<TFrmCurveOptions> dialog = Open(TFocusMode::fmFocusActiveCurveTab);
  QPushButton& phases = Child<QPushButton>(*dialog, "btShow");
  EXPECT_FALSE(phases.isHidden());
  // Refers to the graph's own curve, not a copy. The last check therefore shows that OK in the
  // phase selection changes the curve at once, without Apply or OK in the settings dialog.
  const TCurve& curve = *FGraph->Curves[0];
  ASSERT_FALSE(curve.Phases().empty());
  const std::int32_t first = curve.Phases().front()->PhaseNr;
  ASSERT_TRUE(curve.IsPhaseEnabled(first));
  // Stays -1 if the timer's code never reaches the list, so the count check below also proves that
  // the modal dialog was handled.
  int lines = -1;
  // The modal "Select phases": the first phase unchecked, then OK.
  QTimer::singleShot(0, [&] {
    auto* select = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(select, nullptr);
    auto& list = Child<QListWidget>(*select, "clbPhases");
    lines = list.count();
    list.item(0)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(&Child<QPushButton>(*select, "btnOK"), Qt::LeftButton);
  });
  // This click does not return until the modal dialog closes, so the timer has to be queued
  // beforehand; it fires inside the modal dialog's own event loop.
  QTest::mouseClick(&phases, Qt::LeftButton);
  EXPECT_EQ(lines, static_cast<int>(curve.Phases().size()));
  EXPECT_FALSE(curve.IsPhaseEnabled(first));
}

TEST(CurveOptionsDialogEndToEnd, TheBoxChartsCurveRenamedInItsSettingsShowsInTheLegend) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  // Declared before the fixture so that it is destroyed after it: the chart window is opened on
  // this graph and must not outlive it.
  std::unique_ptr<TGraph> graph;
  test::ChartWindowFixture f;
  ASSERT_TRUE(f.Opened());
  graph = f.DisplacementChart(f.LargestDisplacementNode());
  TFrmChart* window = f.AddChart(*graph);
  ASSERT_NE(window, nullptr);
  f.RunEvents();
  bool shown = false;
  // Stands in for running the dialog modally, so the code here has to show the dialog itself and
  // finish by clicking OK.
  CurveOptionsRunner() = [&](TFrmCurveOptions& ADialog) {
    ADialog.show();
    QApplication::processEvents();
    // Tab 1 is the first curve's page, so the rename must appear in Curves[0] and in the first
    // legend marker.
    ADialog.CurveTab().setCurrentIndex(1);
    QApplication::processEvents();
    Type(Child<QLineEdit>(ADialog, "edTitle"), QStringLiteral("Most moving node"));
    QApplication::processEvents();
    const QImage picture = ADialog.grab().toImage();
    EXPECT_GT(picture.width(), 300);
    if (const char* keep = std::getenv("QVX_PICTURE_DIR"))
      picture.save(QString::fromStdString(std::string(keep) + "/curve-settings.png"));
    shown = true;
    QTest::mouseClick(&Child<QPushButton>(ADialog, "btOk"), Qt::LeftButton);
  };
  window->MainMenuAction({"For&mat", "&Settings..."})->trigger();
  // Cleared before the next ASSERT, which may leave the test early: the function captures local
  // variables by reference and must not stay installed after they are gone.
  CurveOptionsRunner() = {};
  ASSERT_TRUE(shown);
  f.RunEvents();
  EXPECT_EQ(graph->Curves[0]->CurveTitle(), "Most moving node");
  TVisualizationCurveChart& chart = window->Chart();
  chart.PrepareToPaint();
  const QList<QLegendMarker*> markers = chart.chart()->legend()->markers();
  ASSERT_FALSE(markers.isEmpty());
  EXPECT_EQ(markers.front()->label().toStdString(), "Most moving node");
}

}  // namespace curve_options_dialog_test
}  // namespace qvx
