// The start page: what it offers for a configuration, the choices it writes,
// shortcuts, drops, the outside requests, and its picture.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "tests/shell_qt/ShellPictures.h"
#include "tests/support/ScopedToggles.h"
#include "ui/shell/LinkService.h"
#include "ui/shell/qt/QuickStartForm.h"

namespace qvx {
namespace quick_start_form_test {

// The form works on the fixture's FConfig: a test fills it before making the form and reads the
// user's choice from it afterwards. Several forms in one test therefore share one configuration,
// including a choice left by an earlier form.
class QuickStartFormFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // The link service's settings are global. They are kept here and put back in TearDown, and
    // meanwhile the service address is empty, so no test depends on a configured service.
    FSettings = TLokarServerInterface::Settings();
    TLinkServiceSettings sites;
    sites.ServiceAddress.clear();
    TLokarServerInterface::SetSettings(sites);
    FConfig.ApplicationName = "Quelto Viewer";
  }
  void TearDown() override {
    TLokarServerInterface::SetSettings(FSettings);
    // The failure mark is global too, and is cleared so that it does not reach the next test.
    TLokarServerInterface::ResetServiceFailed();
  }
  std::unique_ptr<TfrmQuickStart> Form() {
    auto form = std::make_unique<TfrmQuickStart>(nullptr, QPixmap(), FConfig, nullptr);
    // Replaces ending the application by a count. The lambda holds the fixture's address, which is
    // fine as long as the forms are locals of a test and are gone before it.
    form->Terminate = [this] { ++FTerminated; };
    return form;
  }
  TLinkServiceSettings FSettings;
  TQuickStartFormConfig FConfig;
  // Counts over all the forms of one test, not for each form.
  int FTerminated = 0;
};

TEST_F(QuickStartFormFixture, RecentProjectsGetShortcutsAndTheFormGrowsWithThem) {
  // The form is temporary and gone after this statement; only its height without recent projects
  // is kept for comparison.
  const int lowHeight = Form()->height();
  EXPECT_EQ(Form()->width(), 960);
  EXPECT_EQ(Form()->RecentProjectsGroup, nullptr);
  // Eleven entries go past the last single digit: index 0 gets Ctrl+1, index 8 gets Ctrl+9, and
  // index 9 has no shortcut but still has an action.
  for (int i = 0; i < 11; ++i) FConfig.AddRecentProject("/projects/p" + std::to_string(i) + ".q3d");
  auto form = Form();
  EXPECT_GT(form->height(), lowHeight);
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  ASSERT_EQ(form->RecentActions.size(), 11u);
  EXPECT_EQ(form->RecentActions[0]->shortcut().toString().toStdString(), "Ctrl+1");
  EXPECT_EQ(form->RecentActions[8]->shortcut().toString().toStdString(), "Ctrl+9");
  EXPECT_TRUE(form->RecentActions[9]->shortcut().isEmpty());
  EXPECT_EQ(form->RecentProjectsGroup->Items()[2]->lbCaption->text().toStdString(), "p2.q3d");
  EXPECT_EQ(form->RecentProjectsGroup->Items()[2]->lbExtraInfo->text().toStdString(),
            "Continue working on \"/projects/p2.q3d\"");
  // The action works without the form being shown: it writes the mode and the index into the
  // configuration and accepts the dialog.
  form->RecentActions[2]->trigger();
  EXPECT_EQ(FConfig.SelectedMode, qsmOpenRecent);
  EXPECT_EQ(FConfig.SelectedRecentProject, 2);
  EXPECT_EQ(form->result(), QDialog::Accepted);
}

// A title takes on just as many folders as it needs. One is enough for old/strip and new/strip,
// both box files lie in a folder x and need a second one, and pile.q3d is unique and gets none.
TEST_F(QuickStartFormFixture, RecentProjectsOfOneNameAreToldApartByTheirFoldersAndTheStepStandsAfterThePath) {
  for (const char* entry : {"/work/old/strip.q2dx (step 005)", "/work/new/strip.q2dx (step 005)",
                            "/work/a/x/box.q3d (step 003)", "/work/b/x/box.q3d", "/p/pile.q3d (step 012)"})
    FConfig.AddRecentProject(entry);
  auto form = Form();
  std::vector<std::string> titles, extras;
  for (const auto* item : form->RecentProjectsGroup->Items()) {
    titles.push_back(item->lbCaption->text().toStdString());
    extras.push_back(item->lbExtraInfo->text().toStdString());
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"old/strip.q2dx (step 005)", "new/strip.q2dx (step 005)",
                                              "a/x/box.q3d (step 003)", "b/x/box.q3d", "pile.q3d (step 012)"}));
  EXPECT_EQ(extras[0], "Continue working on \"/work/old/strip.q2dx\" (step 005)");
  // An entry without a step gets nothing after the closing quote.
  EXPECT_EQ(extras[3], "Continue working on \"/work/b/x/box.q3d\"");
}

TEST_F(QuickStartFormFixture, WithoutTheNewItemCtrlNAndTheOutsideRequestOnlyMarkAutomation) {
  FConfig.ShowNew = false;
  auto form = Form();
  EXPECT_FALSE(form->actNewProject->isEnabled());
  // Triggering a disabled action has no effect, so the mode stays as it was.
  form->actNewProject->trigger();
  EXPECT_EQ(FConfig.SelectedMode, qsmNone);
  // Marks the mode although the item is not offered, but leaves the dialog unaccepted.
  form->StartNewAutomation();
  EXPECT_EQ(FConfig.SelectedMode, qsmNewAutomation);
  EXPECT_NE(form->result(), QDialog::Accepted);
  // With it: the request selects and ends the loop, then marks automation.
  FConfig.ShowNew = true;
  auto withNew = Form();
  withNew->StartNewAutomation();
  EXPECT_EQ(withNew->result(), QDialog::Accepted);
  EXPECT_EQ(FConfig.SelectedMode, qsmNewAutomation);
  // Takes back the choice already written, so a caller reading the configuration finds none.
  withNew->CloseWithoutSelection();
  EXPECT_EQ(FConfig.SelectedMode, qsmNone);
}

TEST_F(QuickStartFormFixture, TheDefaultNewProjectToggleSkipsTheForm) {
  test::ScopedToggles toggles;
  // Set before ShowModal(), which then returns at once with a new project chosen. Without the
  // toggle the call would wait for a user and block the test.
  SetHiddenSetting("SPLASH_DEFAULT_NEW_PROJECT", true);
  auto form = Form();
  EXPECT_EQ(form->ShowModal(), QDialog::Accepted);
  EXPECT_EQ(FConfig.SelectedMode, qsmNew);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(QuickStartFormFixture, RecoverTextsDocuvaultEscAndDrops) {
  FConfig.ShowRecover = true;
  EXPECT_EQ(FConfig.RecoverText(),
            "It looks like Quelto Viewer crashed while working on an unsaved project. The recovery function will "
            "attempt to rescue this project.");
  // A known project name replaces "an unsaved project" in the text and is put in quotes.
  FConfig.RecoverProjectName = "dam.q3d";
  EXPECT_EQ(FConfig.RecoverText(),
            "It looks like Quelto Viewer crashed while working on \"dam.q3d\". The recovery function will attempt to "
            "rescue this project.");
  auto form = Form();
  ASSERT_EQ(form->StartOptionsGroup->Items().size(), 4u);  // recover, new, open, Docuvault
  TfrQuickStartGroupItem* docuvault = form->StartOptionsGroup->Items()[3];
  // The item stays in the list but cannot be used, and its action is disabled with it, so a
  // shortcut cannot get round the item.
  EXPECT_FALSE(docuvault->isEnabled());
  EXPECT_FALSE(form->actOpenDocuvaultProject->isEnabled());
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  QTest::keyClick(form.get(), Qt::Key_Escape);  // not allowed: nothing
  EXPECT_TRUE(form->isVisible());
  // Three files, the filter refuses one.
  FConfig.OnBeforeAcceptDroppedFile = [](const std::string& AFile) { return AFile.find(".txt") == std::string::npos; };
  EXPECT_TRUE(form->DropFiles(
      {QUrl::fromLocalFile("/p/b.q3d"), QUrl::fromLocalFile("/p/notes.txt"), QUrl::fromLocalFile("/p/a.q3d")}));
  EXPECT_EQ(FConfig.SelectedMode, qsmDragDropFiles);
  // The refused file leaves no gap and the others keep the order in which they were dropped, not a
  // sorted one. The count is asserted first, because the lines below read by index.
  ASSERT_EQ(FConfig.DroppedFilesCount(), 2);
  EXPECT_EQ(FConfig.GetDroppedFile(0), "/p/b.q3d");
  EXPECT_EQ(FConfig.GetDroppedFile(1), "/p/a.q3d");

  FConfig.ShouldCloseOnEscape = true;
  auto closable = Form();
  closable->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(closable.get()));
  QTest::keyClick(closable.get(), Qt::Key_Escape);
  EXPECT_FALSE(closable->isVisible());
  // The count is 1, so neither Escape on the first form nor the drop asked to end the application.
  EXPECT_EQ(FTerminated, 1);
  closable->actClose->trigger();  // Alt+F4 ends the application whatever the configuration says
  EXPECT_EQ(FTerminated, 2);
}

TEST_F(QuickStartFormFixture, QuickStartPicturedUnderX) {
  FConfig.ShowRecover = true;
  for (const char* path : {"/projects/dam.q3d", "/projects/tunnel.q3d", "/projects/excavation.q3d"})
    FConfig.AddRecentProject(path);
  const QPixmap banner(QStringLiteral(":/qvx/shell/images/about.svg"));
  // Built directly and not through Form(), because this picture needs a banner.
  TfrmQuickStart form(nullptr, banner, FConfig, nullptr);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Runs the event loop a little longer after exposure, giving remaining paint events time to
  // finish before the picture is taken.
  QTest::qWait(100);
  test::GrabWindowPicture(form, "quick-start");
}

}  // namespace quick_start_form_test
}  // namespace qvx
