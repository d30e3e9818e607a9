/*
 * Builds a menu tree in memory, changes its report entries and checks that the Qt menus and
 * actions beneath it follow. The root plays the menu bar, and its entries appear as menus. A
 * triggered action reaches OnClick with its entry as the sender. Positions count separators too
 * and shift with each insertion or deletion, so the steps of the first test depend on their order.
 * The second test covers the translation of numeric shortcuts alone.
 */
#include "ui/views/qt/QtMenuEntry.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <string>
#include <vector>

namespace qvx {
namespace qt_menu_entry_test {

// Lists a menu in display order, with separators as "-", the same caption that makes an entry a
// separator.
std::vector<std::string> Texts(const QMenu& AMenu) {
  std::vector<std::string> texts;
  for (const QAction* action : AMenu.actions())
    texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
  return texts;
}

TEST(QtMenuEntryTest, ReportEntriesGoBeforeTheFixedEntriesAndComeOutAgain) {
  TQtMenuEntry root;
  TQtMenuEntry& view = root.AddMenu("&View");
  view.AddItem("&Legend");
  view.AddItem("&Settings...", {}, kFixedMenuEntryHelpContext);
  ASSERT_EQ(root.Menus().size(), 1u);
  EXPECT_EQ(root.Menus()[0]->title().toStdString(), "&View");

  std::vector<std::string> clicks;
  TReportMenuEntryInit init;
  init.Caption = "Total displacements";
  init.Tag = 7;
  // 0x4000 is the Ctrl bit and the low byte is the key, so this is Ctrl+D.
  init.ShortCut = 0x4000 | 'D';
  init.OnClick = [&](TMenuEntry& ASender) {
    clicks.push_back(ASender.Caption() + " " + std::to_string(ASender.Tag()));
  };
  init.Data.Group = 2;
  TMenuEntry& entry = view.InsertReportEntry(1, init);
  TReportMenuEntryInit separator;
  separator.Caption = "-";
  view.InsertReportEntry(2, separator);
  EXPECT_EQ(Texts(*view.Menu()), (std::vector<std::string>{"&Legend", "Total displacements", "-", "&Settings..."}));
  EXPECT_TRUE(entry.IsReportEntry());
  EXPECT_EQ(entry.ReportData()->Group, 2);
  EXPECT_FALSE(view.Items(0).IsReportEntry());
  EXPECT_TRUE(view.Items(3).IsFixed());
  EXPECT_EQ(entry.Parent(), &view);
  EXPECT_EQ(view.IndexOf(entry), 1);
  EXPECT_EQ(static_cast<TQtMenuEntry&>(entry).Action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));

  static_cast<TQtMenuEntry&>(entry).Action()->trigger();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Total displacements 7"}));
  entry.SetVisible(false);
  entry.SetEnabled(false);
  EXPECT_FALSE(static_cast<TQtMenuEntry&>(entry).Action()->isVisible());
  EXPECT_FALSE(entry.Enabled());

  // An entry given entries gets a submenu; deleting takes it with its entries.
  TReportMenuEntryInit group;
  group.Caption = "Stresses";
  TMenuEntry& stresses = view.InsertReportEntry(1, group);
  stresses.InsertReportEntry(0, init);
  ASSERT_NE(static_cast<TQtMenuEntry&>(stresses).Action()->menu(), nullptr);
  EXPECT_EQ(stresses.Count(), 1);
  // The order is now Legend, Stresses, Total displacements, separator, Settings. Each deletion
  // moves the next entry to position 1, so three calls remove all report entries. The references
  // to them must not be used afterwards.
  view.Delete(1);
  view.Delete(1);
  view.Delete(1);
  EXPECT_EQ(Texts(*view.Menu()), (std::vector<std::string>{"&Legend", "&Settings..."}));
  EXPECT_THROW(view.Items(5), ERangeError);

  // A report menu of the menu bar itself, and out again.
  TReportMenuEntryInit results;
  results.Caption = "&Results";
  // Position 0 on the root puts the new menu in front of "&View".
  root.InsertReportEntry(0, results);
  EXPECT_EQ(root.Menus().size(), 2u);
  EXPECT_EQ(root.Menus()[0]->title().toStdString(), "&Results");
  root.Delete(0);
  EXPECT_EQ(root.Menus().size(), 1u);
}

TEST(QtMenuEntryTest, ClassicShortCutsBecomeKeySequences) {
  EXPECT_EQ(TQtMenuEntry::KeySequenceOf(0), QKeySequence());
  EXPECT_EQ(TQtMenuEntry::KeySequenceOf(0x70), QKeySequence(Qt::Key_F1));
  // 0x2000 adds Shift and 0x8000 adds Alt to the key in the low byte.
  EXPECT_EQ(TQtMenuEntry::KeySequenceOf(0x2000 | 0x8000 | 'S'), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_S));
  EXPECT_EQ(TQtMenuEntry::KeySequenceOf(0x4000 | 0x6B), QKeySequence(Qt::CTRL | Qt::Key_Plus));
  // A code without a matching key gives an empty sequence, as 0 does.
  EXPECT_EQ(TQtMenuEntry::KeySequenceOf(0xFF), QKeySequence());
}

}  // namespace qt_menu_entry_test
}  // namespace qvx
