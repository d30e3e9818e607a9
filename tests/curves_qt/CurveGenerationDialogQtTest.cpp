// The curve generation dialog's dynamic tabs over curve data in memory: five
// tabs for a new chart of a dynamic project, a PSA curve made through the PSA
// tab's widgets, and a chart whose only tab finds no point with accelerations
// reporting it and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>

#include <vector>

#include "features/curves/CurveGeneration.h"
#include "features/curves/qt/FrmCurvesGeneration.h"
#include "tests/support/CurveGenerationFixtures.h"
#include "tests/support/ScopedPrompts.h"
#include "ui/shell/qt/QvxValueEdit.h"

namespace qvx {
namespace curve_generation_dialog_qt_test {

// The constructor prepares the curve data before a test builds its dialog: the agx item goes into
// the catalogue and a single agx value goes to the first point of FPost. The tests rely on that
// one value, because the PSA tab can save once it is chosen and the lone Arias tab finds no point
// once it is cleared.
class CurveGenerationDialogQt : public ::testing::Test, public test::CurveGenerationData {
protected:
  CurveGenerationDialogQt() {
    SetDynamic();
    TReportCategory* inG = Catalogue.Category("Accelerations (in 'g')", Displacements, false, false, 4);
    Catalogue.Item(inG, TContourType::ctAgx, "agx");
    FPost->Store().SetResultData(*FPost->Points[0], 0, TContourType::ctAgx, 0, 0.2);
    CurveGenerationPhasesDialog() = nullptr;
  }
};

TEST_F(CurveGenerationDialogQt, APSACurveIsMadeOnThePSATabOfANewDynamicChart) {
  TGraph graph(FModel.get(), TProjectType::ptQuelto3DComplete);
  TFrmCurveGen dialog(nullptr, *FData, graph, 1, nullptr);
  dialog.show();
  QApplication::processEvents();
  QTabWidget& pages = dialog.Pages();
  ASSERT_EQ(pages.count(), 5);
  // The count of a QTabWidget includes hidden tabs, so five pages alone would not prove that all
  // five can be seen.
  for (int i = 0; i < pages.count(); ++i) EXPECT_TRUE(pages.isTabVisible(i)) << i;
  EXPECT_EQ(pages.currentIndex(), 0);
  EXPECT_EQ(pages.tabText(4), "Arias intensity");

  // The enum's ordinal serves as the page index, so the pages must stand in the order of
  // TCurveGenTab.
  pages.setCurrentIndex(Ord(TCurveGenTab::cgtPSA));
  QApplication::processEvents();
  QComboBox& point = *dialog.Combos(TCurveGenTab::cgtPSA)[0];
  ASSERT_EQ(point.count(), 2);
  EXPECT_EQ(point.itemText(0), "Stress point 1 *");
  auto* zeta = dialog.findChild<ui::TQvxValueEdit*>("edtZeta");
  auto* endTime = dialog.findChild<ui::TQvxValueEdit*>("edtEndTime");
  // findChild gives null when neither name nor type fits, and the next lines dereference both
  // pointers.
  ASSERT_TRUE(zeta && endTime);
  EXPECT_DOUBLE_EQ(zeta->Value(), 5);
  EXPECT_DOUBLE_EQ(endTime->Value(), 10);
  // Stress point 1 holds no agx: nothing to save until node 2 and its agx are chosen.
  EXPECT_FALSE(dialog.OKButton().isEnabled());
  point.setCurrentIndex(1);
  QApplication::processEvents();
  QTreeView& tree = *dialog.Trees(TCurveGenTab::cgtPSA)[0];
  auto* model = static_cast<QStandardItemModel*>(tree.model());
  // The search is recursive because agx sits below its category. It stops at the first hit, so a
  // size of 1 means found, not unique.
  const QModelIndexList agx = model->match(model->index(0, 0), TFrmCurveGen::ContourTypeRole,
                                           static_cast<int>(TContourType::ctAgx), 1, Qt::MatchRecursive);
  ASSERT_EQ(agx.size(), 1);
  tree.selectionModel()->setCurrentIndex(agx.front(), QItemSelectionModel::ClearAndSelect);
  EXPECT_TRUE(dialog.OKButton().isEnabled());
  zeta->SetValue(2);
  // A click on a disabled button does nothing, so the check that OK is enabled has to hold first.
  // The 2 entered as a percentage is stored in the curve as the fraction 0.02.
  dialog.OKButton().click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(graph.NrCurves(), 1);
  EXPECT_DOUBLE_EQ(graph.Curves[0]->Zeta(), 0.02);
  EXPECT_EQ(graph.Curves[0]->PointY().ContourType(), TContourType::ctAgx);
  EXPECT_EQ(graph.GraphType(), TGraphType::gtPSA);
}

TEST_F(CurveGenerationDialogQt, ALoneTabWithoutPointsOfAccelerationsReportsItAndCloses) {
  // Both stores are emptied before the dialog is built, which also removes the agx value set by
  // the fixture.
  FPre->Store().Values.clear();
  FPost->Store().Values.clear();
  TGraph graph(FModel.get(), TProjectType::ptQuelto3DComplete);
  graph.AddCurve();
  graph.SetGraphType(TGraphType::gtArias);
  // The prompts are caught from before the dialog exists, so its message is recorded.
  test::ScopedPrompts prompts;
  TFrmCurveGen dialog(nullptr, *FData, graph, 2, nullptr);
  dialog.show();
  QApplication::processEvents();
  QApplication::processEvents();
  const std::vector<TPromptRequest> requests = prompts.Service().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Text, "No suitable points found in the project");
  EXPECT_EQ(requests[0].Caption, "Generating curves");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(graph.NrCurves(), 1);
}

}  // namespace curve_generation_dialog_qt_test
}  // namespace qvx
