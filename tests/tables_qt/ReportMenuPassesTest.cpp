// The passes over a table window's report menus: submenus with one visible
// entry become direct entries that do what that entry did, and the image
// entries of cross-section tables show the image of their kind.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "features/reports/ReportCatalogue.h"
#include "features/tables/qt/FrmResultTable.h"
#include "tests/support/ModelTableFixtures.h"
#include "ui/views/qt/QtMenuEntry.h"

namespace qvx::test {
namespace report_menu_passes_test {

// The items the entries stand for and the clicks they hand on.
struct TMenuTree {
  TReportInformation First, Second, Third;
  std::vector<std::pair<const TReportInformation*, std::int32_t>> Clicks;
  TQtMenuEntry Root;

  TReportMenuEntryInit Category(const char* ACaption) {
    TReportMenuEntryInit init;
    init.Caption = ACaption;
    init.Data.Group = 4;
    return init;
  }
  TReportMenuEntryInit Item(const char* ACaption, const TReportInformation& AItem, std::int32_t ATag,
                            std::int32_t AImage) {
    TReportMenuEntryInit init;
    init.Caption = ACaption;
    init.Tag = ATag;
    init.ImageIndex = AImage;
    init.OnClick = [](TMenuEntry& ASender) {
      const TReportMenuData* data = ASender.ReportData();
      if (data && data->OnExecute) data->OnExecute(data->ReportInformation, ASender.Tag());
    };
    init.Data.ReportInformation = &AItem;
    init.Data.OnExecute = [this](const TReportInformation* AInfo, std::int32_t AIndex) {
      Clicks.emplace_back(AInfo, AIndex);
    };
    return init;
  }
};

const TQtMenuEntry& At(const TMenuEntry& AEntry, std::int32_t AIndex) {
  return static_cast<const TQtMenuEntry&>(AEntry.Items(AIndex));
}

TEST(ReportMenuPasses, ASubmenuWithOneVisibleEntryBecomesThatEntry) {
  TMenuTree T;
  TQtMenuEntry& stresses = T.Root.AddMenu("&Stresses");
  // "Cartesian": one of its two items hidden.
  TMenuEntry& cartesian = stresses.InsertReportEntry(0, T.Category("Cartesian"));
  cartesian.InsertReportEntry(0, T.Item("First", T.First, 0, 1)).SetVisible(false);
  cartesian.InsertReportEntry(1, T.Item("Second", T.Second, 7, 1));
  // "Principal": two visible items stay a submenu.
  TMenuEntry& principal = stresses.InsertReportEntry(1, T.Category("Principal"));
  principal.InsertReportEntry(0, T.Item("First", T.First, 0, 1));
  principal.InsertReportEntry(1, T.Item("Third", T.Third, 0, 1));
  // "Nested": an inner category with one visible item, beside a hidden item: both levels collapse.
  TMenuEntry& nested = stresses.InsertReportEntry(2, T.Category("Nested"));
  TMenuEntry& inner = nested.InsertReportEntry(0, T.Category("Inner"));
  inner.InsertReportEntry(0, T.Item("Third", T.Third, 2, 0));
  nested.InsertReportEntry(1, T.Item("First", T.First, 0, 1)).SetVisible(false);
  // "Nothing": no visible entry, left as it is.
  TMenuEntry& nothing = stresses.InsertReportEntry(3, T.Category("Nothing"));
  nothing.InsertReportEntry(0, T.Item("First", T.First, 0, 1)).SetVisible(false);
  // A submenu of the window's own design with one entry.
  TQtMenuEntry& own = stresses.AddMenu("Own");
  own.AddItem("Only");

  CollapseSingleEntryMenus(T.Root);

  ASSERT_EQ(stresses.Count(), 5);
  struct TCase {
    const char* Caption;
    std::int32_t Children;
    const TReportInformation* Item;
    std::int32_t Tag, Image;
  };
  const std::vector<TCase> cases{{"Cartesian", 0, &T.Second, 7, 1},
                                 {"Principal", 2, nullptr, 0, -1},
                                 {"Nested", 0, &T.Third, 2, 0},
                                 {"Nothing", 1, nullptr, 0, -1}};
  for (std::int32_t i = 0; i < 4; ++i) {
    const TCase& c = cases[static_cast<std::size_t>(i)];
    const TQtMenuEntry& entry = At(stresses, i);
    SCOPED_TRACE(c.Caption);
    EXPECT_EQ(entry.Caption(), c.Caption);
    EXPECT_EQ(entry.Count(), c.Children);
    ASSERT_NE(entry.ReportData(), nullptr);
    EXPECT_EQ(entry.ReportData()->ReportInformation, c.Item);
    EXPECT_EQ(entry.ReportData()->Group, 4);
    EXPECT_EQ(entry.Tag(), c.Tag);
    EXPECT_EQ(entry.ImageIndex(), c.Image);
    EXPECT_TRUE(entry.Visible());
    // The menu shows the entry in its place, with a submenu only where children are left.
    ASSERT_EQ(stresses.Menu()->actions().at(i), entry.Action());
    EXPECT_EQ(entry.Action()->menu() != nullptr, c.Children > 0);
  }
  EXPECT_EQ(At(stresses, 4).Count(), 1);
  // The collapsed entries do what their only item did, with its state parameter.
  At(stresses, 0).Action()->trigger();
  At(stresses, 2).Action()->trigger();
  using TClick = std::pair<const TReportInformation*, std::int32_t>;
  EXPECT_EQ(T.Clicks, (std::vector<TClick>{{&T.Second, 7}, {&T.Third, 2}}));
}

TEST(ReportMenuPasses, CrossSectionTablesShowTheImageOfTheirKind) {
  TMenuTree T;
  TQtMenuEntry& mesh = T.Root.AddMenu("&Mesh");
  TMenuEntry& category = mesh.InsertReportEntry(0, T.Category("Category"));
  category.InsertReportEntry(0, T.Item("Image", T.First, 0, 1));
  category.InsertReportEntry(1, T.Item("Table", T.Second, 0, 0));
  mesh.InsertReportEntry(1, T.Item("Direct", T.Third, 0, 1));
  mesh.AddItem("Own");
  SetCrossSectionIcons(T.Root);
  EXPECT_EQ(At(At(mesh, 0), 0).ImageIndex(), 2);
  EXPECT_FALSE(At(At(mesh, 0), 0).Action()->icon().isNull());
  EXPECT_EQ(At(At(mesh, 0), 1).ImageIndex(), 0);
  EXPECT_EQ(At(mesh, 1).ImageIndex(), 2);
  EXPECT_EQ(At(mesh, 2).ImageIndex(), -1);
}

// In a window over the whole catalogue no report submenu is left with one visible entry.
TEST(ReportMenuPasses, TheWindowsCatalogueMenusKeepNoSingleEntrySubmenu) {
  initializeReportCatalogue();
  TModelTableFixture F;
  F.DataModel().SetSoilModelTypes(TSoilModelTypeSet::All());
  TFrmResultTable window(nullptr, F.MakeTable(TTableDataType::tdElementNodes, {TContourType::ctUx}), nullptr);
  int submenus = 0;
  const std::function<void(const TMenuEntry&)> walk = [&](const TMenuEntry& AEntry) {
    for (std::int32_t i = 0; i < AEntry.Count(); ++i) {
      const TMenuEntry& child = AEntry.Items(i);
      if (child.IsReportEntry() && child.Count() > 0) {
        int visible = 0;
        for (std::int32_t k = 0; k < child.Count(); ++k) visible += child.Items(k).Visible() ? 1 : 0;
        EXPECT_NE(visible, 1) << child.Caption();
        ++submenus;
      }
      walk(child);
    }
  };
  walk(window.MainMenuEntries());
  EXPECT_GT(submenus, 0);
}

// The report entries of a menu tree.
std::vector<const TQtMenuEntry*> ReportEntries(const TMenuEntry& ARoot) {
  std::vector<const TQtMenuEntry*> entries;
  const std::function<void(const TMenuEntry&)> walk = [&](const TMenuEntry& AEntry) {
    for (std::int32_t i = 0; i < AEntry.Count(); ++i) {
      const auto& child = static_cast<const TQtMenuEntry&>(AEntry.Items(i));
      if (child.IsReportEntry()) entries.push_back(&child);
      walk(child);
    }
  };
  walk(ARoot);
  return entries;
}

// A catalogue built again replaces the entries of an open window: they stand for the new build's items, and
// choosing one still switches the table.
TEST(ReportMenuPasses, ACatalogueBuiltAgainRebuildsTheOpenWindowsMenus) {
  initializeReportCatalogue();
  TModelTableFixture F;
  F.DataModel().SetSoilModelTypes(TSoilModelTypeSet::All());
  TFrmResultTable window(nullptr, F.MakeTable(TTableDataType::tdElementNodes, {TContourType::ctUx}), nullptr);
  const std::size_t before = ReportEntries(window.MainMenuEntries()).size();
  ASSERT_GT(before, 0u);
  int told = 0;
  const std::int32_t key = OnReportCatalogueRebuilt().Add([&] { ++told; });
  InitializeReportCatalogue();
  OnReportCatalogueRebuilt().Remove(key);
  EXPECT_EQ(told, 1);
  const TReportInfoManager_Abstract& catalogue = ReportInfoManager();
  const std::vector<const TQtMenuEntry*> entries = ReportEntries(window.MainMenuEntries());
  EXPECT_EQ(entries.size(), before);
  const TQtMenuEntry* chosen = nullptr;
  for (const TQtMenuEntry* entry : entries) {
    const TReportInformation* item = entry->ReportData()->ReportInformation;
    if (!item) continue;
    ASSERT_EQ(item, &catalogue.Items(catalogue.IndexOfID(item->FID))) << entry->Caption();
    if (!chosen && entry->Visible() && entry->Count() == 0 && item->OutputType() == TReportOutputType::otTable)
      chosen = entry;
  }
  ASSERT_NE(chosen, nullptr);
  chosen->Action()->trigger();
  EXPECT_EQ(window.TableData().TableType().FID, chosen->ReportData()->ReportInformation->FID);
  // A closed window is told no more.
  told = 0;
  { TFrmResultTable closed(nullptr, F.MakeTable(TTableDataType::tdElementNodes, {TContourType::ctUx}), nullptr); }
  const std::int32_t counting = OnReportCatalogueRebuilt().Add([&] { ++told; });
  InitializeReportCatalogue();
  OnReportCatalogueRebuilt().Remove(counting);
  EXPECT_EQ(told, 1);
}

}  // namespace report_menu_passes_test
}  // namespace qvx::test
