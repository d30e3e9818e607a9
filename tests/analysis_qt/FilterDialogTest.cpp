// The filter dialog over its pages, the themed tab control and the search dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/Box.h"
#include "features/tables/base/TableFilters.h"
#include "features/tables/base/qt/FilterForm.h"
#include "features/tables/base/qt/TabControlEx.h"
#include "features/tables/base/qt/TableSearchForm.h"
#include "tests/support/GridFixture.h"
#include "tests/support/LocalizedNumbers.h"

namespace qvx::test {
namespace {

// Three value filters whose runs are counted by index.
struct TFilterSet {
  // Counted through the this captured in Make(), so the set must stay where it is while a form can
  // still run the callbacks.
  std::vector<int> Runs = std::vector<int>(3, 0);
  // Not owned: the filters belong to the list handed to the form, and these pointers serve only to
  // look at them while that form lives.
  std::vector<TValueFilter*> Filters;

  // Meant for one call per set. A second call would append three more pointers to Filters while
  // its callbacks count in the same three Runs.
  TFilterForm::TFilterList Make() {
    TFilterForm::TFilterList list;
    for (int i = 0; i < 3; ++i) {
      auto filter = std::make_unique<TValueFilter>();
      filter->SetFilterTypeText("Filter " + std::to_string(i));
      // Noted before the move two lines down, which leaves the local pointer null.
      Filters.push_back(filter.get());
      list.push_back(std::make_unique<TFramedFilter>(std::move(filter), [this, i](TBaseFilter&) { ++Runs[i]; }));
    }
    return list;
  }
};

// Found by object name, so the result is the shown page only as long as the dialog holds a single
// page. It is null when there is none.
QWidget* ShownPage(TFilterForm& AForm) { return AForm.findChild<QWidget*>("TFilterValueFrame"); }

TEST(FilterDialogTest, OpensOnTheLastTabAndKeepsALeftTabsChanges) {
  TFilterForm form(nullptr);
  TFilterSet set;
  form.SetFilters(set.Make());
  ASSERT_TRUE(form.CanShow());
  EXPECT_EQ(form.TabControl().count(), 3);
  // With three filters the last tab has index 2; nothing has called SetActiveIndex() yet.
  EXPECT_EQ(form.TabControl().currentIndex(), 2);
  EXPECT_EQ(form.ShownIndex(), 2);
  EXPECT_EQ(form.TabControl().tabText(0).toStdString(), "Values");

  form.SetActiveIndex(0);
  // Only the widget changes here. The filter itself must still receive the choice, which the tab
  // change on the next line brings about.
  ShownPage(form)->findChild<QComboBox*>("cbCompare")->setCurrentIndex(3);
  form.TabControl().setCurrentIndex(1);
  EXPECT_EQ(set.Filters[0]->CompareType(), TFilterCompareType::fctLarger);  // read on leaving
  form.TabControl().setCurrentIndex(0);
  // The page is looked up again instead of kept from before, since changing tabs may have put
  // another widget in its place. Index 3 shows that the filter's value was written back into it.
  EXPECT_EQ(ShownPage(form)->findChild<QComboBox*>("cbCompare")->currentIndex(), 3);
  // Exactly one page in the dialog.
  EXPECT_EQ(form.findChildren<QWidget*>("TFilterValueFrame").size(), 1);
}

TEST(FilterDialogTest, ApplyTakesTheTypedValueAndRunsOnlyTheVisibleFilter) {
  TFilterForm form(nullptr);
  TFilterSet set;
  form.SetFilters(set.Make());
  form.SetActiveIndex(1);
  form.show();
  auto* edit = ShownPage(form)->findChild<QLineEdit*>("edtCompareValue");
  edit->setFocus();
  // Selecting the old text makes the keystrokes replace it; otherwise 2.5 would be inserted into
  // whatever the edit already shows.
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromStdString(LocalizedNumbers("2.5")));  // typed, not confirmed
  QTest::mouseClick(form.ButtonApply(), Qt::LeftButton);
  EXPECT_EQ(form.result(), TFilterForm::mrOk);
  EXPECT_EQ(set.Filters[1]->TestValue(), 2.5);
  // Tab 1 was active, so only the callback with index 1 has run, and once.
  EXPECT_EQ(set.Runs, (std::vector<int>{0, 1, 0}));
}

TEST(FilterDialogTest, ShowAllOnlyWithACallback) {
  TFilterForm form(nullptr);
  TFilterSet set;
  form.SetFilters(set.Make());
  // isVisibleTo() tells whether the button would show if the form did, so it can be asked before
  // show(). Plain isVisible() would be false here in either case.
  EXPECT_FALSE(form.ButtonEnableAll()->isVisibleTo(&form));
  int shown = 0;
  form.SetOnShowAll([&] { ++shown; });
  EXPECT_TRUE(form.ButtonEnableAll()->isVisibleTo(&form));
  EXPECT_TRUE(form.ButtonEnableAll()->isEnabled());
  form.show();
  QTest::mouseClick(form.ButtonEnableAll(), Qt::LeftButton);
  EXPECT_EQ(shown, 1);
  // Apply ends with mrOk, so the caller can tell the two buttons apart by the result.
  EXPECT_EQ(form.result(), TFilterForm::mrYes);
  TFilterForm empty(nullptr);
  empty.SetFilters({});
  EXPECT_FALSE(empty.CanShow());
}

TEST(FilterDialogTest, CoordinatesOfAPlaneModelOfferOnlyXAndY) {
  // The box has no extent in z, and y runs from -2 to 5, the two limits the labels must show
  // further down.
  TBox bounds;
  bounds.Min() = TQvxPoint(0, -2, 0);
  bounds.Max() = TQvxPoint(10, 5, 0);
  auto filter = std::make_unique<TCoordinatesFilter>(bounds, false);
  // Despite the method's name the text "m" is expected behind both limits, the maximum as well as
  // the minimum.
  filter->SetMinValueText("m");
  // Coordinate 1 is y. It selects entry 1 of the combo box and the limits -2 and 5; x would give 0
  // and 10.
  filter->SetTestedCoordinate(1);
  TFilterForm::TFilterList list;
  list.push_back(std::make_unique<TFramedFilter>(std::move(filter), nullptr));
  TFilterForm form(nullptr);
  form.SetFilters(std::move(list));
  QWidget* page = ShownPage(form);
  auto* coordinates = page->findChild<QComboBox*>("cbCoordinates");
  EXPECT_EQ(coordinates->count(), 2);
  EXPECT_EQ(coordinates->currentIndex(), 1);
  EXPECT_FALSE(page->findChild<QLabel*>("lblfilterType")->isVisibleTo(page));
  EXPECT_EQ(page->findChild<QLabel*>("lblMinValue")->text().toStdString(), LocalizedNumbers("-2.000 m"));
  EXPECT_EQ(page->findChild<QLabel*>("lbMaxValue")->text().toStdString(), LocalizedNumbers("5.000 m"));
  EXPECT_EQ(form.TabControl().tabText(0).toStdString(), "Coordinates");
}

TEST(FilterDialogTest, QuestionsAFilterDoesNotAskAreHidden) {
  auto filter = std::make_unique<TValueFilter>();
  filter->SetStartPos(TFilterStartPos::fspNoStartQuestion);
  filter->SetWholeorOne(TFilterWholeOne::fwoNoQuestion);
  // Kept for the checks after the filter has moved into the list.
  TValueFilter* raw = filter.get();
  TFilterForm::TFilterList list;
  list.push_back(std::make_unique<TFramedFilter>(std::move(filter), nullptr));
  TFilterForm form(nullptr);
  form.SetFilters(std::move(list));
  QWidget* page = ShownPage(form);
  EXPECT_FALSE(page->findChild<QGroupBox*>("rbStartFrom")->isVisibleTo(page));
  EXPECT_FALSE(page->findChild<QCheckBox*>("cbWholeItem")->isVisibleTo(page));
  // Reading the page back must not let the hidden controls overwrite the two "no question"
  // settings with an answer of their own.
  form.Filters()[0]->ReadFrame();
  EXPECT_EQ(raw->StartPos(), TFilterStartPos::fspNoStartQuestion);
  EXPECT_EQ(raw->WholeorOne(), TFilterWholeOne::fwoNoQuestion);
}

TEST(TabControlExTest, FormattedLabelsOnlyForStyledPlainTabsAtTheTop) {
  TTabControlEx tabs(nullptr);
  tabs.addTab("u_x#");
  tabs.addTab("@s_xx#");
  tabs.resize(300, 30);
  tabs.show();
  // Gives the labels painted by one grab() alone, as the counter runs on over the whole test.
  // grab() renders at once, so no event loop is needed.
  const auto painted = [&] {
    const int before = tabs.FormattedLabelsPainted();
    tabs.grab();
    return tabs.FormattedLabelsPainted() - before;
  };
  EXPECT_EQ(painted(), 0);  // not owner-drawn
  tabs.SetOwnerDraw(true);
  // Both tabs carry formatted text, hence one label each.
  EXPECT_EQ(painted(), 2);
  tabs.SetStyleServicesEnabled(false);
  EXPECT_FALSE(tabs.OwnerDrawHelper().ThemedOwnerDraw());
  EXPECT_EQ(painted(), 0);
  // Switched on again so that the zero below is due to the tab shape alone.
  tabs.SetStyleServicesEnabled(true);
  tabs.setShape(QTabBar::RoundedSouth);
  EXPECT_EQ(painted(), 0);
}

TEST(TabControlExTest, MovingFromTabToTabRepaintsEachOnce) {
  TTabControlEx tabs(nullptr);
  for (const char* text : {"One", "Two", "Three"}) tabs.addTab(text);
  tabs.SetOwnerDraw(true);
  // Tab 2 is the selected one, which leaves tabs 0 and 1 free to be highlighted.
  tabs.setCurrentIndex(2);
  tabs.resize(400, 30);
  tabs.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
  TCustomTabControlHelper& helper = tabs.OwnerDrawHelper();
  QTest::mouseMove(&tabs, tabs.tabRect(0).center());
  EXPECT_EQ(helper.HotTabIndex(), 0);
  // Taken after the mouse has entered tab 0, so that the repaint for entering is not counted
  // below.
  const int start = helper.Invalidations();
  QTest::mouseMove(&tabs, tabs.tabRect(1).center());
  EXPECT_EQ(helper.HotTabIndex(), 1);
  // Two repaints: tab 0 loses the highlight and tab 1 gains it.
  EXPECT_EQ(helper.Invalidations() - start, 2);
  // Two pixels further is still the same tab, so nothing is repainted.
  QTest::mouseMove(&tabs, tabs.tabRect(1).center() + QPoint(2, 0));
  EXPECT_EQ(helper.Invalidations() - start, 2);
  // The selected tab is never repainted for hovering.
  QTest::mouseMove(&tabs, tabs.tabRect(2).center());
  // Leaving tab 1 adds one repaint and entering the selected tab 2 adds none: 2 + 1 = 3.
  EXPECT_EQ(helper.Invalidations() - start, 3);
}

TEST(TableSearchFormTest, MinGivesYesMaxNoWithoutReadingTheEdit) {
  for (const auto& [button, expected] : std::vector<std::pair<int, int>>{{0, TTableSearchForm::mrYes},
                                                                         {1, TTableSearchForm::mrNo},
                                                                         {2, TTableSearchForm::mrOk},
                                                                         {3, TTableSearchForm::mrCancel}}) {
    TTableSearchForm form(nullptr);
    form.SetCaptionText("Search node");
    form.SetSearchString("12");
    form.show();
    // The order must match the numbers in the table above, which index this array.
    QWidget* buttons[] = {form.ButtonMin(), form.ButtonMax(), form.ButtonSearch(), form.ButtonCancel()};
    QTest::mouseClick(buttons[button], Qt::LeftButton);
    EXPECT_EQ(form.result(), expected);
    // The text stays as it was set, whichever button closed the form.
    EXPECT_EQ(form.SearchString(), "12");
    EXPECT_EQ(form.windowTitle().toStdString(), "Search node");
  }
}

TEST(TableSearchFormTest, DialogsReopenWhereTheyWereClosed) {
  QPoint moved;
  {
    TTableSearchForm form(nullptr);
    // Moved away from where it opened, so that a form opening at its default place would not pass.
    // The position has to outlive the form, which is destroyed at the end of this block.
    form.move(form.pos() + QPoint(37, 23));
    moved = form.pos();
  }
  TTableSearchForm again(nullptr);
  EXPECT_EQ(again.pos(), moved);
  // A dialog keeps its own size, widened where its content would be clipped.
  EXPECT_EQ(again.height(), 133);
  // 335 is the least width; a style or font that needs more raises it to the size hint.
  EXPECT_GE(again.width(), std::max(335, again.minimumSizeHint().width()));
  {
    TFilterForm filter(nullptr);
    filter.move(filter.pos() + QPoint(11, 5));
    moved = filter.pos();
  }
  TFilterForm filterAgain(nullptr);
  EXPECT_EQ(filterAgain.pos(), moved);
}

}  // namespace
}  // namespace qvx::test
