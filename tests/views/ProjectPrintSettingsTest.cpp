/*
 * Exercises the list of print settings a project keeps, one set for each group, created when first
 * asked for. The sets work through the master at index 0: some options, such as the logo, are
 * shared by way of it, while others, such as the frame, belong to each set. The description is
 * read from the project and not from the sets. The last test covers the install switch that makes
 * the general factory return this kind of list.
 */
#include "ui/views/ProjectPrintSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/ProjectManagerFixtures.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace project_print_settings_test {

// A project whose current description the test sets.
class TDescribedProject : public test::TTestProjectManager {
public:
  using test::TTestProjectManager::TTestProjectManager;
  void Describe(const std::string& AText) { FCurrentProjectDescription = AText; }
};

class ProjectPrintSettingsTest : public ::testing::Test {
protected:
  // The folder member has to stay declared before the project member, whose constructor uses its
  // path.
  ProjectPrintSettingsTest() : FProject(FFolder.Folder(), "dam") { FProject.WriteVPI({{0, -1, "Initial", 1, 1}}); }
  test::ScopedTempFolder FFolder;
  test::TProjectFolder FProject;
};

TEST_F(ProjectPrintSettingsTest, SharedOptionsComeFromTheMaster) {
  TDescribedProject project(FProject.ProjectFile(), TCallType::cltCalculationResults);
  // The list reads from the project through this pointer, so the project is declared first and
  // outlives it.
  TProjectPrintSettingsList list(&project);
  TPrintSettings* plot = list.Items(TPrintSettingsGroup::psgPlot);
  TPrintSettings* table = list.Items(TPrintSettingsGroup::psgTable);
  ASSERT_NE(plot, table);

  // Set on one group, read on another and on the master: a shared option has a single value,
  // whichever set it is written through.
  plot->SetDrawCompanyLogo(true);
  EXPECT_TRUE(table->GetDrawCompanyLogo());
  EXPECT_TRUE(list.Items(TPrintSettingsGroup::psgMaster)->GetDrawCompanyLogo());
  table->SetPrintAllWindows(true);
  EXPECT_TRUE(plot->GetPrintAllWindows());
  // Other options are each set's own.
  plot->SetDrawFrame(false);
  EXPECT_TRUE(table->GetDrawFrame());
  EXPECT_FALSE(plot->GetDrawFrame());

  // The description follows the project, also after one was set.
  project.Describe("Dam, phase 3");
  EXPECT_EQ(plot->GetDescription(), "Dam, phase 3");
  // With a project behind the list, setting a description raises nothing and changes nothing that
  // can be read back.
  plot->SetDescription("Something else");
  list.Items(TPrintSettingsGroup::psgMaster)->SetDescription("Else again");
  EXPECT_EQ(plot->GetDescription(), "Dam, phase 3");
  EXPECT_EQ(table->GetDescription(), "Dam, phase 3");
  EXPECT_EQ(list.Items(TPrintSettingsGroup::psgMaster)->GetDescription(), "Dam, phase 3");
  // A set is at its defaults only while the project has no description.
  project.Describe("");
  EXPECT_FALSE(plot->IsDefault()) << "the frame is off";
  // psgCurves is asked for here for the first time and was never changed itself. The logo it sees
  // through the master is enough to take it off its defaults.
  EXPECT_FALSE(list.Items(TPrintSettingsGroup::psgCurves)->IsDefault()) << "the logo is shared";
}

TEST_F(ProjectPrintSettingsTest, AskingForALaterGroupLeavesEmptyEntriesBefore) {
  TProjectPrintSettingsList list(nullptr);
  // The master is there from the start, even without a project.
  EXPECT_EQ(list.Count(), 1);
  EXPECT_TRUE(list.HasEntry(0));
  TPrintSettings* information = list.Items(TPrintSettingsGroup::psgCalculationInformation);
  ASSERT_NE(information, nullptr);
  // The group has index 5, so the list grows to 6 entries, and 1 to 4 stay empty until someone
  // asks for them.
  EXPECT_EQ(list.Count(), 6);
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(list.HasEntry(i)) << i;
  EXPECT_TRUE(list.HasEntry(5));
  // Asking again returns the same object, so callers may hold on to the pointer while the list
  // lives.
  EXPECT_EQ(list.Items(TPrintSettingsGroup::psgCalculationInformation), information);
  EXPECT_EQ(dynamic_cast<TProjectPrintSettings*>(information)->MasterSettings(),
            list.Items(TPrintSettingsGroup::psgMaster));
  EXPECT_EQ(list.Items(TPrintSettingsGroup::psgMaster)->GetDescription(), "") << "no project, no description";
}

TEST_F(ProjectPrintSettingsTest, SetItemsCopiesIntoASetOrKeepsTheGivenOne) {
  TProjectPrintSettingsList list(nullptr);
  TPrintSettings* chart = list.Items(TPrintSettingsGroup::psgChart);
  auto given = std::make_unique<TPrintSettings>();
  given->SetDrawRulers(true);
  // The group already has a set, so the values are copied into it and pointers to it stay good.
  list.SetItems(TPrintSettingsGroup::psgChart, std::move(given));
  EXPECT_EQ(list.Items(TPrintSettingsGroup::psgChart), chart);
  EXPECT_TRUE(chart->GetDrawRulers());

  auto kept = std::make_unique<TPrintSettings>();
  // Taken before the move, after which kept is empty. psgCurves has no set yet, so the list takes
  // over this very object.
  TPrintSettings* keptAddress = kept.get();
  list.SetItems(TPrintSettingsGroup::psgCurves, std::move(kept));
  EXPECT_EQ(list.Items(TPrintSettingsGroup::psgCurves), keptAddress);
}

TEST_F(ProjectPrintSettingsTest, EachProjectGetsItsListOnceInstalled) {
  installProjectPrintSettings();
  auto list = CreateVistarPrintSettingsList(nullptr);
  // Uninstalled before the checks, so a failing ASSERT cannot leave the switch on for later tests.
  // The list already made keeps working.
  uninstallProjectPrintSettings();
  ASSERT_NE(dynamic_cast<TProjectPrintSettingsList*>(list.get()), nullptr);
  EXPECT_EQ(list->Count(), 1);
  EXPECT_NE(list->Items(TPrintSettingsGroup::psgTable), nullptr);
}

}  // namespace project_print_settings_test
}  // namespace qvx
