// The dialog "Select phases" on Qt's offscreen platform: the list of the
// curve's phases, the two selection buttons, Ctrl+C (not Ctrl+Shift+C), and OK
// that warns and stays open on a refused selection.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "core/FileHelpers.h"
#include "platform/os/Clipboard.h"
#include "features/curves/qt/FrmCurvesSelPhases.h"
#include "tests/support/ScopedPrompts.h"

namespace qvx {
namespace phase_selection_dialog_test {

// A clipboard that keeps its text, installed for its life.
class TTextClipboard final : public IClipboard {
public:
  bool IsAvailable() const override { return true; }
  std::string GetText() override { return Text; }
  void SetText(const std::string& AText) override { Text = AText; }
  void AssignGraphic(const TObject&) override {}
  std::string Text;
};
struct ScopedTextClipboard {
  std::shared_ptr<TTextClipboard> Clipboard = std::make_shared<TTextClipboard>();
  std::shared_ptr<IClipboard> Previous = SetClipboardService(Clipboard);
  ~ScopedTextClipboard() { SetClipboardService(Previous); }
};

// A PSA chart whose curve has two dynamic phases of unequal time steps, the first enabled.
struct PsaChart {
  TGraph Graph{nullptr, TProjectType::ptQuelto3DComplete};
  TCurve* Curve = nullptr;
  PsaChart() {
    Graph.SetGraphType(TGraphType::gtPSA);
    Curve = &Graph.AddCurve();
    for (const auto& [nr, step, enabled] : {std::tuple{1, 0.01, true}, std::tuple{2, 0.02, false}}) {
      auto phase = std::make_unique<TPhase>();
      phase->PhaseNr = nr;
      phase->ParentPhaseNr = nr - 1;
      phase->PhaseTimeStepInSeconds = step;
      phase->Enabled = enabled;
      phase->IsDyn = true;
      phase->Name = "Shake " + std::to_string(nr);
      Curve->Phases().push_back(std::move(phase));
    }
  }
};

TEST(PhaseSelectionDialog, ListsThePhasesAndWarnsOnARefusedSelectionStayingOpen) {
  test::ScopedPrompts prompts;
  ScopedTextClipboard clipboard;
  PsaChart chart;
  TfrmShowPhases dialog(nullptr, chart.Graph, 0);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Select phases");
  QListWidget& list = *dialog.PhaseList();
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.item(0)->text().toStdString(), "Shake 1");
  EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked);
  // Ctrl+Shift+C copies nothing, Ctrl+C the list.
  SetClipboardText("before");
  const auto press = [&](Qt::KeyboardModifiers AModifiers) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_C, AModifiers, "c");
    QCoreApplication::sendEvent(&list, &key);
  };
  press(Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(GetClipboardText(), "before");
  press(Qt::ControlModifier);
  EXPECT_EQ(GetClipboardText(), "1\tShake 1\r\n0\tShake 2\r\n");
  // Both phases: refused, warned, still open, the curve unchanged.
  dialog.SelectAllButton()->click();
  EXPECT_EQ(list.item(1)->checkState(), Qt::Checked);
  dialog.OKButton()->click();
  ASSERT_EQ(prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(prompts.Service().Requests()[0].Caption, "Wrong selection");
  EXPECT_EQ(prompts.Service().Requests()[0].Text, "The selected phases should have the same time step");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(chart.Curve->Phases()[1]->Enabled);
  // Only the second by its check box: accepted and changed.
  list.item(0)->setCheckState(Qt::Unchecked);
  dialog.OKButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.PhasesChanged());
  EXPECT_FALSE(chart.Curve->Phases()[0]->Enabled);
  EXPECT_TRUE(chart.Curve->Phases()[1]->Enabled);
}

TEST(PhaseSelectionDialog, CancelLeavesTheCurve) {
  PsaChart chart;
  TfrmShowPhases dialog(nullptr, chart.Graph, *chart.Curve);
  dialog.show();
  dialog.DeselectAllButton()->click();
  dialog.CancelButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.PhasesChanged());
  EXPECT_TRUE(chart.Curve->Phases()[0]->Enabled);
}

}  // namespace phase_selection_dialog_test
}  // namespace qvx
