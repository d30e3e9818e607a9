/*
 * Checks the recent-files list from stored registry values to the File menu and back again. The
 * test writes two entries, lets the list load and place them above the exit item, then clicks one
 * and runs the event loop so that the delayed open arrives. Adding entries and detaching the menu
 * follow. The list has to be destroyed before the registry is read again, because that is when the
 * saved order is checked.
 */
#include "ui/shell/qt/MainFormRecentFiles.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <string>
#include <vector>

#include "platform/os/Registry.h"
#include "tests/support/ScopedRegistry.h"
#include "ui/views/qt/QtMenuEntry.h"

namespace qvx {
namespace main_form_recent_files_test {

std::vector<std::string> Texts(const QMenu& AMenu) {
  std::vector<std::string> texts;
  for (const QAction* action : AMenu.actions())
    texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
  return texts;
}

TEST(MainFormRecentFiles, EntriesStandAboveExitAndAPickedOneOpensAfterItsClick) {
  test::ScopedRegistry registry;
  {
    // Written through a handle of its own, which is gone before the list loads the same key.
    TRegistry stored;
    ASSERT_TRUE(stored.OpenKey("\\Software\\Test\\Vistar\\MRU", true));
    stored.WriteString("0", "/w/dam.q3d (step 3)");
    stored.WriteString("1", "/w/strip.q2dx (step 1)");
  }
  TQtMenuEntry root;
  TQtMenuEntry& file = root.AddMenu("&File");
  file.AddItem("&Open project...");
  file.AddSeparator();
  file.AddItem("E&xit");
  std::vector<std::string> opened;
  {
    std::unique_ptr<IMainFormRecentFiles> recent = CreateMainFormRecentFiles();
    recent->SetMaxEntries(10);
    // The filter decides what the menu shows, not what the list holds: the ".q2dx" entry is
    // missing from the menu texts below but is still returned by Entries().
    recent->SetFilter([](const std::string& AEntry) { return AEntry.find(".q3d") != std::string::npos; });
    // Item 2 is the exit item, the anchor in front of which the entries and their closing
    // separator go.
    recent->SetFileMenu(&static_cast<TQtMenuEntry&>(file.Items(2)));
    recent->SetOnOpen([&](const std::string& AEntry) { opened.push_back(AEntry); });
    recent->Load("Software\\Test\\Vistar\\", "MRU");
    recent->SetAutoSave(true);
    EXPECT_EQ(Texts(*file.Menu()),
              (std::vector<std::string>{"&Open project...", "-", "&1 /w/dam.q3d (step 3)", "-", "E&xit"}));
    // Action 2 is the first recent entry, after the open item and the separator.
    file.Menu()->actions()[2]->trigger();
    // The entry leaves at once after the click has returned; the open follows.
    EXPECT_TRUE(opened.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, std::vector<std::string>{"/w/dam.q3d (step 3)"});
    EXPECT_EQ(recent->Entries(), std::vector<std::string>{"/w/strip.q2dx (step 1)"});
    recent->Add("/w/new.q3d (step 0)");
    recent->Add("/W/STRIP.q2dx (step 1)");
    // Entries match without regard to case, and the newest goes first. From [strip], adding "new"
    // gives [new, strip]. Adding "/W/STRIP.q2dx" then drops the old spelling and gives [STRIP,
    // new].
    EXPECT_EQ(recent->Entries(), (std::vector<std::string>{"/W/STRIP.q2dx (step 1)", "/w/new.q3d (step 0)"}));
    // Detaching takes out the entries and their separator, leaving the three items the menu had at
    // the start.
    recent->SetFileMenu(nullptr);
    EXPECT_EQ(Texts(*file.Menu()), (std::vector<std::string>{"&Open project...", "-", "E&xit"}));
  }
  // Saved when it went.
  TRegistry stored;
  ASSERT_TRUE(stored.OpenKey("\\Software\\Test\\Vistar\\MRU", false));
  EXPECT_EQ(stored.ReadString("0"), "/W/STRIP.q2dx (step 1)");
  EXPECT_EQ(stored.ReadString("1"), "/w/new.q3d (step 0)");
}

}  // namespace main_form_recent_files_test
}  // namespace qvx
