/*
 * Runs main form commands given as text and checks where each one lands and what it answers, then
 * checks which plot type buttons are offered. A test builds a Recorder, passes its callbacks to
 * HandleMainFormCommand and compares the returned string with the text that reached a callback.
 * The answer is the callback's own string, or an empty string or a constant when no callback
 * supplied one. The completion test ties the names offered after a prefix to the command lists of
 * the view and the project manager, so the two cannot drift apart.
 */
#include "ui/views/MainFormCommands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "project/manager/VistarProjectManager.h"
#include "runtime/Exceptions.h"
#include "ui/views/ViewCommands.h"

namespace qvx {
namespace main_form_commands_test {

// Targets that record what reached them; the view and the project are there or not.
struct Recorder {
  // Both flags are read when a callback runs, not when Targets() is called, so a test may change
  // them at any time before the command.
  bool ViewActive = true;
  bool ProjectActive = true;
  std::vector<std::string> Opens;
  std::vector<std::string> ViewCommands;
  std::vector<std::string> ProjectCommands;

  // The callbacks capture this: the Recorder must outlive the targets and stay where it is.
  TMainFormCommandTargets Targets() {
    TMainFormCommandTargets targets;
    targets.OpenSelectedProject = [this](const std::string& AFile, std::int32_t AStep, TCallType ACallType) {
      // Recorded as file, step, call type number: "Preview 2" after /w/dam.q3d becomes "/w/dam.q3d
      // 2 4", with 4 for Preview.
      Opens.push_back(AFile + " " + std::to_string(AStep) + " " + std::to_string(static_cast<int>(ACallType)));
    };
    targets.ActiveViewCommand = [this](const std::string& ACommand) -> std::optional<std::string> {
      // No value means that there is no view to ask, which is different from a view that answers
      // with an empty string.
      if (!ViewActive) return std::nullopt;
      ViewCommands.push_back(ACommand);
      return "view";
    };
    targets.ActiveProjectCommand = [this](const std::string& ACommand) -> std::optional<std::string> {
      if (!ProjectActive) return std::nullopt;
      ProjectCommands.push_back(ACommand);
      return "project";
    };
    return targets;
  }
};

TEST(MainFormCommands, OpenProjectTakesFileCallTypeByNameAndStep) {
  // The quoted row shows that quotes keep a path with a space in one piece and are removed before
  // the file is opened.
  const struct {
    const char* Command;
    std::string Open;
  } cases[] = {
      {"openproject /w/dam.q3d Preview 2", "/w/dam.q3d 2 4"},
      {"OPENPROJECT \"/w/my dam.q3d\" preview 7", "/w/my dam.q3d 7 4"},
      // A step that is no integer is step 0.
      {"OpenProject /w/dam.q3d Preview x2", "/w/dam.q3d 0 4"},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    EXPECT_EQ(HandleMainFormCommand(c.Command, recorder.Targets()), "") << c.Command;
    // Stops the test here on a wrong count, because Opens[0] below must not be read from an empty
    // vector.
    ASSERT_EQ(recorder.Opens.size(), 1u) << c.Command;
    EXPECT_EQ(recorder.Opens[0], c.Open);
  }
}

TEST(MainFormCommands, OpenProjectWithoutItsWordsAnswersInvalidParametersAndOpensNothing) {
  // Each command lacks at least the step. A missing step is refused, while an unreadable one
  // counts as 0.
  for (const char* command : {"OPENPROJECT", "OPENPROJECT /w/dam.q3d", "OPENPROJECT /w/dam.q3d Preview"}) {
    Recorder recorder;
    EXPECT_EQ(HandleMainFormCommand(command, recorder.Targets()), kInvalidCommandParameters) << command;
    EXPECT_TRUE(recorder.Opens.empty());
  }
}

TEST(MainFormCommands, OpenErrorsReachTheCaller) {
  TMainFormCommandTargets targets;
  // The other two callbacks stay empty, so OPENPROJECT has to work without calling them.
  targets.OpenSelectedProject = [](const std::string&, std::int32_t, TCallType) { throw Exception("Unable"); };
  EXPECT_THROW(HandleMainFormCommand("OPENPROJECT a Preview 1", targets), Exception);
}

TEST(MainFormCommands, PrefixesRouteTheRestOfTheCommand) {
  const struct {
    const char* Command;
    const char* Answer;
    // A nullptr here or in ToProject means that this callback must not be called. Only the prefix
    // is cut off; the rest keeps its case.
    const char* ToView;
    const char* ToProject;
  } cases[] = {
      {"ACTIVEVIEW.SWITCHPLOTTYPE ptShadings", "view", "SWITCHPLOTTYPE ptShadings", nullptr},
      {"activeview.SetViewFlag vfLegend", "view", "SetViewFlag vfLegend", nullptr},
      // The view, not the project.
      {"ACTIVEPROJECT.ACTIVEVIEW.SETVIEWFLAG vfLegend", "view", "SETVIEWFLAG vfLegend", nullptr},
      {"ACTIVEPROJECT.SETSTEP 3", "project", nullptr, "SETSTEP 3"},
      {"  ACTIVEPROJECT.SETSTEP 3", "project", nullptr, "SETSTEP 3"},
      // Only a prefix at the start routes: the garbled text goes nowhere.
      {"X.ACTIVEVIEW.SETVIEWFLAG vfLegend", "", nullptr, nullptr},
      {"MY.ACTIVEPROJECT.SETSTEP 3", "", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    EXPECT_EQ(HandleMainFormCommand(c.Command, recorder.Targets()), c.Answer) << c.Command;
    // Comparing the whole vector also catches a command that is delivered twice.
    EXPECT_EQ(recorder.ViewCommands, c.ToView ? std::vector<std::string>{c.ToView} : std::vector<std::string>{})
        << c.Command;
    EXPECT_EQ(recorder.ProjectCommands,
              c.ToProject ? std::vector<std::string>{c.ToProject} : std::vector<std::string>{})
        << c.Command;
  }
}

TEST(MainFormCommands, MissingTargetsAnswerEmptyAndOtherWordsAreUnknown) {
  Recorder recorder;
  recorder.ViewActive = false;
  recorder.ProjectActive = false;
  // A chart window active: the view commands answer nothing.
  EXPECT_EQ(HandleMainFormCommand("ACTIVEVIEW.SWITCHPLOTTYPE ptShadings", recorder.Targets()), "");
  EXPECT_EQ(HandleMainFormCommand("ACTIVEPROJECT.SETSTEP 3", recorder.Targets()), "");
  // A word without a prefix is answered as unknown, whereas a known prefix whose target is absent
  // gives an empty answer.
  EXPECT_EQ(HandleMainFormCommand("CLOSEPROJECT", recorder.Targets()), kUnknownMainFormCommand);
  EXPECT_EQ(HandleMainFormCommand("", recorder.Targets()), kUnknownMainFormCommand);
}

// What the command line offers after a prefix: the commands of the handler the prefix routes to.
TEST(MainFormCommands, APrefixIsFollowedByTheCommandsOfItsHandler) {
  std::vector<std::string> project = TVistarProjectManager::CommandNames();
  // The view prefix comes last because the vectors are compared in order.
  project.emplace_back("ACTIVEVIEW.");
  EXPECT_EQ(MainFormCommandsAfter("activeproject."), project);
  for (const char* prefix : {"ACTIVEPROJECT.ACTIVEVIEW.", "activeview."})
    EXPECT_EQ(MainFormCommandsAfter(prefix), ViewCommandNames()) << prefix;
  // The closing dot belongs to the prefix, so "ACTIVEPROJECT" alone offers nothing.
  for (const char* prefix : {"", "ACTIVEPROJECT", "MY.", "ACTIVEPROJECT.ADDMODELVIEW.", "ACTIVEVIEW.ACTIVEVIEW."})
    EXPECT_TRUE(MainFormCommandsAfter(prefix).empty()) << prefix;
}

}  // namespace main_form_commands_test
}  // namespace qvx

#include "ui/views/MainFormButtons.h"

namespace qvx {
namespace main_form_commands_test {

TEST(MainFormButtons, LabelPlotTypesGetNoButton) {
  TPlotTypes offered;
  // Offers 25, 26, 27 and 28; the two label types in the middle drop out and 25 and 28 remain in
  // that order.
  for (int type = 25; type <= 28; ++type) offered.Include(static_cast<TPlotType>(type));
  EXPECT_EQ(ShownPlotTypeButtons(offered),
            (std::vector<TPlotType>{static_cast<TPlotType>(25), static_cast<TPlotType>(28)}));
  // Pins the numbers the loop above relies on, so renumbering the enum shows up here.
  EXPECT_EQ(static_cast<int>(TPlotType::ptNodeLabels), 26);
  EXPECT_EQ(static_cast<int>(TPlotType::ptStressPointLabels), 27);
  EXPECT_TRUE(ShownPlotTypeButtons({}).empty());
}

}  // namespace main_form_commands_test
}  // namespace qvx
