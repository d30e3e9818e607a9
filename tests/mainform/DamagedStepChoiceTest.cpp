// A step whose file is damaged past its head, chosen by the user in the step list of the main window (the project
// opened at another step, so nothing is known of the damage before): the first choice fails to load it and says so
// once, as for a step known to be unreadable, without asking whether to return; the step is then marked as
// unreadable, and each later choice says so once, asking nothing, the project staying where it is. The same step set
// on the view's plot by a command: the project goes back to its step and the window says why. On an X server
// (ctest's MainForm.PictureUnderX).
#include <QComboBox>
#include <QGuiApplication>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/QvxInterpreter_Virtual.h"
#include "project/manager/CalculationStage.h"
#include "platform/os/Prompts.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/StepSelector.h"
#include "ui/views/qt/ZirVstMainForm.h"
#include "visualization/scene/ObservablePlot.h"

namespace qvx {
namespace damaged_step_choice_test {

namespace fs = std::filesystem;

constexpr int kDamaged = 3;

// The step's file keeps its head (its time reads) and loses the second half of its results.
void DamageStep(const std::string& AProjectFile) {
  const fs::path file = fs::path(AProjectFile).replace_extension(".q3dat") / "data.003";
  fs::resize_file(file, fs::file_size(file) / 2);
}

// The index of the step-list entry that starts with "Step <n>"; -1 when none.
int EntryOfStep(const QComboBox& ASteps, int AStep) {
  const QString prefix = QString("Step %1").arg(AStep);
  for (int i = 0; i < ASteps.count(); ++i)
    if (ASteps.itemText(i) == prefix || ASteps.itemText(i).startsWith(prefix + " ")) return i;
  return -1;
}

TEST(DamagedStepChoiceWindowTest, AStepThatFailsToLoadIsMarkedAndLaterChoicesSaySoOnceWithoutAsking) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f(sample::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {},
                            DamageStep);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TZirVstMainForm& form = f.Form();
  const std::int32_t opened = f.Project()->StepNr();
  ASSERT_NE(opened, kDamaged);
  form.StepPhasesButton()->click();  // the list of every step
  f.RunEvents();
  QComboBox& steps = *form.StepsComboBox();
  const int entry = EntryOfStep(steps, kDamaged);
  ASSERT_GE(entry, 0) << f.Said();
  EXPECT_FALSE(steps.itemText(entry).contains("cannot be read")) << "the damage shows only when the step loads";
  const auto choose = [&] {
    steps.setCurrentIndex(EntryOfStep(steps, kDamaged));
    Q_EMIT steps.activated(steps.currentIndex());
    f.RunEvents();
  };
  // The first choice: the load fails, which is said once in the words of a step known to be unreadable, and the
  // project goes back to its step without a question.
  test::ScopedPrompts& prompts = f.Prompts();
  const std::size_t asked = prompts.Service().Requests().size();
  choose();
  ASSERT_NE(f.Project(), nullptr) << f.Said();
  EXPECT_EQ(f.Project()->StepNr(), opened) << f.Said();
  const std::string first = f.Said();
  EXPECT_EQ(first.find(kReloadStepCaption), std::string::npos) << first;
  ASSERT_EQ(prompts.Service().Requests().size(), asked + 1) << first;
  EXPECT_EQ(prompts.Service().Requests().back().Caption, kUnreadableStepCaption) << first;
  EXPECT_NE(prompts.Service().Requests().back().Text.find("Step 3 cannot be read; the project stays at step"),
            std::string::npos)
      << prompts.Service().Requests().back().Text;
  // Marked: the entry says so.
  const int marked = EntryOfStep(steps, kDamaged);
  ASSERT_GE(marked, 0);
  EXPECT_TRUE(steps.itemText(marked).contains("cannot be read")) << steps.itemText(marked).toStdString();
  // Each later choice says once that the step cannot be read, asks nothing, and the project stays.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const std::size_t before = prompts.Service().Requests().size();
    choose();
    ASSERT_NE(f.Project(), nullptr);
    EXPECT_EQ(f.Project()->StepNr(), opened);
    const auto& requests = prompts.Service().Requests();
    ASSERT_EQ(requests.size(), before + 1) << f.Said();
    EXPECT_EQ(requests.back().Caption, kUnreadableStepCaption) << f.Said();
    EXPECT_NE(requests.back().Text.find("Step 3 cannot be read"), std::string::npos) << requests.back().Text;
  }
}

// Set by a command on the view's plot, the damaged step fails to load the first time it is asked for: the project
// goes back to the step it showed, the plot follows it, and the window says once, in the Steps box's words, that
// the step cannot be read.
TEST(DamagedStepChoiceWindowTest, AStepSetByCommandThatFailsToLoadSendsTheProjectBackAndSaysSo) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f(sample::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {},
                            DamageStep);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TVistarProjectManager& project = *f.Project();
  const std::int32_t opened = project.StepNr();
  ASSERT_NE(opened, kDamaged);
  ASSERT_TRUE(project.StepProblem(kDamaged).empty()) << "the damage shows only when the step loads";
  auto* plot = dynamic_cast<TObservablePlot*>(project.GetPlotFromVisualizationData(f.View().GetVisualizationData()));
  ASSERT_NE(plot, nullptr);
  const std::size_t asked = f.Prompts().Service().Requests().size();
  const std::string command = "set Plot_1.Step Step_" + std::to_string(kDamaged);
  ASSERT_TRUE(project.Interpreter()->Interpret(command)) << command << "\n" << f.Said();
  f.RunEvents();
  ASSERT_EQ(f.Project(), &project) << f.Said();
  EXPECT_EQ(project.StepNr(), opened) << f.Said();
  ASSERT_NE(plot->GetStep(), nullptr);
  EXPECT_EQ(plot->GetStep()->StepNr(), opened);
  const auto& requests = f.Prompts().Service().Requests();
  ASSERT_EQ(requests.size(), asked + 1) << f.Said();
  EXPECT_EQ(requests.back().Caption, kUnreadableStepCaption) << f.Said();
  EXPECT_NE(requests.back().Text.find("Step 3 cannot be read; the project stays at step " + std::to_string(opened)),
            std::string::npos)
      << requests.back().Text;
  EXPECT_FALSE(project.StepProblem(kDamaged).empty()) << "the step is kept as unreadable";
}

}  // namespace damaged_step_choice_test
}  // namespace qvx
