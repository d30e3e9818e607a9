// Feedback frames in a scrolling control: headers, reuse, cut details, action links.
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"
#include "tests/shell_qt/ShellPictures.h"
#include "ui/shell/qt/FeedbackFrame.h"

namespace qvx {
namespace {

// The direct children of a class (without a meta-object of their own, findChildren cannot tell them).
template <class T>
std::vector<T*> ChildrenOf(QWidget& AControl) {
  // Only direct children are taken, in the order of children(), which need not be the order on the
  // screen.
  std::vector<T*> result;
  for (QObject* o : AControl.children())
    if (auto* t = dynamic_cast<T*>(o)) result.push_back(t);
  return result;
}

// Sorts by the top edge, since children() does not follow the places on the screen. Widgets with
// the same top edge come in no fixed order.
std::vector<QWidget*> InPlaceOrder(QWidget* AControl) {
  std::vector<QWidget*> widgets;
  for (QObject* o : AControl->children())
    if (auto* w = qobject_cast<QWidget*>(o)) widgets.push_back(w);
  std::sort(widgets.begin(), widgets.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
  return widgets;
}

TEST(FeedbackFrames, GroupedUnderHeadersErrorsFirstAndReusedWhenFilledAgain) {
  QWidget control;
  control.resize(400, 10);
  auto* list = new TFeedbackList(true);
  // Added with the severities mixed, so that the expected order can only come from grouping.
  // Within a group the order of adding stays: "Mesh is coarse" before "Old format".
  list->Add(new TFeedback(fsTip, "Use the phase filter", "Shorter lists"));
  list->Add(new TFeedback(fsWarning, "Mesh is coarse", "Refine it"));
  list->Add(new TFeedback(fsError, "No results", "Calculate first"));
  list->Add(new TFeedback(fsWarning, "Old format", "Save again"));
  // Held by pointer so that the test can end this manager, and its list with it, while the control
  // and its frames live on.
  auto manager = std::make_unique<TFrameFeedbackManager>(list, true);
  manager->PopulateControl(&control);
  std::vector<std::string> shown;
  for (QWidget* w : InPlaceOrder(&control)) {
    if (auto* h = dynamic_cast<TGroupHeader*>(w)) shown.push_back("[" + h->Caption().toStdString() + "]");
    if (auto* f = dynamic_cast<TFrameFeedback*>(w)) shown.push_back(f->Feedback()->Title());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"[Errors]", "No results", "[Warnings]", "Mesh is coarse", "Old format",
                                             "[Tips]", "Use the phase filter"}));
  const std::vector<TFrameFeedback*> before = ChildrenOf<TFrameFeedback>(control);
  EXPECT_EQ(before.size(), 4u);
  // The control ends exactly where its last widget ends. QRect::bottom() is the last row inside
  // the rectangle, hence the + 1.
  EXPECT_EQ(control.height(), InPlaceOrder(&control).back()->geometry().bottom() + 1);

  // A new list with the same titles: the same frames, no new ones.
  auto* again = new TFeedbackList(true);
  again->Add(new TFeedback(fsError, "No results", "Calculate first"));
  again->Add(new TFeedback(fsWarning, "Old format", "Save again"));
  auto second = std::make_unique<TFrameFeedbackManager>(again, true);
  // Fills the same control while the first list still exists, so the frames can change over to the
  // new feedbacks before the old ones go.
  second->PopulateControl(&control);
  manager.reset();  // the first list is gone; the frames show the second
  const auto after = ChildrenOf<TFrameFeedback>(control);
  // Four frames shrink to two: those for "Mesh is coarse" and "Use the phase filter" have no match
  // in the new list and are removed.
  ASSERT_EQ(after.size(), 2u);
  // Compares addresses only. Some pointers in before belong to frames that were deleted, so they
  // must not be followed.
  for (TFrameFeedback* f : after) EXPECT_NE(std::find(before.begin(), before.end(), f), before.end());
  for (TFrameFeedback* f : after) EXPECT_TRUE(f->Feedback() == again->Items(0) || f->Feedback() == again->Items(1));
  std::vector<std::string> headers;
  for (TGroupHeader* h : ChildrenOf<TGroupHeader>(control)) headers.push_back(h->Caption().toStdString());
  // The header of a group that has become empty goes as well, here "Tips".
  EXPECT_EQ(headers, (std::vector<std::string>{"Errors", "Warnings"}));

  // A widget that is neither header nor feedback frame makes PopulateControl throw, so the control
  // must be left to the manager alone.
  new QLabel(&control);
  EXPECT_THROW(second->PopulateControl(&control), Exception);
}

TEST(FeedbackFrames, DetailsCutBareHeightAndSeverityBar) {
  TFrameFeedback frame;
  frame.resize(400, 100);
  // The details have 1300 characters, so the label shows the first 1250 and three dots, 1253 in
  // all.
  TFeedback longOne(fsHint, "Long", std::string(1300, 'x'));
  frame.SetFeedback(&longOne, false);
  EXPECT_EQ(frame.DetailsLabel()->text().toStdString(), std::string(1250, 'x') + "...");
  EXPECT_EQ(frame.LevelBar()->palette().color(QPalette::Window), QColor(0, 174, 239));

  TFeedback bare(fsError, "Only a title", "");
  frame.SetFeedback(&bare, false);
  // Taken from the label's own font, so that the expected height holds whatever font the machine
  // supplies.
  const int title = frame.TitleLabel()->fontMetrics().height();
  EXPECT_EQ(frame.height(), title + 4 + 4);  // the title with its top margin, and 4 below
  EXPECT_EQ(frame.LevelBar()->palette().color(QPalette::Window), QColor(208, 16, 58));

  // Narrower frames wrap the details onto more lines.
  std::string words;
  // Thirty words make 150 characters, with blanks where lines can break, unlike the unbroken run
  // of x above.
  for (int i = 0; i < 30; ++i) words += "word ";
  TFeedback wrapped(fsTip, "Tip", words);
  frame.SetFeedback(&wrapped, false);
  // The height at a width of 400, to compare with the one at 200 below.
  const int wide = frame.height();
  frame.resize(200, frame.height());
  frame.UpdateHeight();  // a hidden frame gets its resize event only when shown
  EXPECT_GT(frame.height(), wide);
}

TEST(FeedbackFrames, ActionLinksRunAndAskForAParameterFirst) {
  TFrameFeedback frame;
  frame.resize(400, 100);
  TFeedback feedback(fsWarning, "Plates without material", "Two plates");
  int plainRuns = 0;
  // Collects each argument the action is run with, so that both a missing run and a surplus one
  // show.
  std::vector<TObject*> chosen;
  feedback.AddAction(new TFeedbackAction("Open the material dialog", TRunMethod([&] { ++plainRuns; })));
  auto* select = new TFeedbackAction("Select", TRunMethodWithArg([&](TObject* o) { chosen.push_back(o); }));
  TObject plate1, plate2;
  // An extra parameter turns the action into one that asks first: its link opens a menu with one
  // entry for each parameter instead of running at once.
  select->AddExtraParameter("Plate_1", &plate1);
  select->AddExtraParameter("Plate_2", &plate2);
  feedback.AddAction(select);
  frame.SetFeedback(&feedback, false);
  ASSERT_EQ(frame.ActionButtonCount(), 2);
  EXPECT_EQ(frame.ActionButton(0)->text(), QStringLiteral("Open the material dialog"));
  // The mark behind the title tells the user that a choice follows; the plain action above keeps
  // its title unchanged.
  EXPECT_EQ(frame.ActionButton(1)->text(), QStringLiteral("Select \u00BB"));
  EXPECT_EQ(frame.ActionButton(0)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  // The links stand below one another, in the order in which the actions were added.
  EXPECT_GT(frame.ActionButton(1)->y(), frame.ActionButton(0)->y());

  frame.ActionButton(0)->Click();
  EXPECT_EQ(plainRuns, 1);
  // Builds the menu without opening it, so the test can trigger entries itself and does not wait
  // on a popup.
  QMenu* menu = frame.ActionButton(1)->BuildPopupMenu();
  const auto items = menu->actions();
  // Four entries: the title, a separator and the two plates, so the plates are at 2 and 3.
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0]->text(), QStringLiteral("Select"));
  EXPECT_EQ(menu->defaultAction(), items[0]);
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_EQ(items[3]->text(), QStringLiteral("Plate_2"));
  items[0]->trigger();  // the title does nothing
  EXPECT_TRUE(chosen.empty());
  items[3]->trigger();
  // Exactly one run, with the object that was added under the chosen caption.
  EXPECT_EQ(chosen, (std::vector<TObject*>{&plate2}));

  // Fewer actions later: the surplus link goes.
  TFeedback fewer(fsTip, "Tip", "");
  fewer.AddAction(new TFeedbackAction("Read more", TRunMethod([] {})));
  // The same frame is filled again; it held two links and now needs one.
  frame.SetFeedback(&fewer, false);
  EXPECT_EQ(frame.ActionButtonCount(), 1);
}

TEST(FeedbackFrames, PicturedUnderX) {
  QScrollArea area;
  auto* control = new QWidget;
  control->resize(460, 10);
  // The scroll area takes ownership of the control, so the test does not delete it.
  area.setWidget(control);
  area.resize(480, 330);
  auto* list = new TFeedbackList(true);
  auto* error = new TFeedback(fsError, "No results for phase 3", "The calculation of phase 3 did not converge.");
  error->AddAction(new TFeedbackAction("Show the calculation log", TRunMethod([] {})));
  list->Add(error);
  auto* warning = new TFeedback(fsWarning, "Two plates without material",
                                "Plates without a material are drawn grey and give no forces.");
  auto* select = new TFeedbackAction("Select", TRunMethodWithArg([](TObject*) {}));
  // The parameter needs no object here, since the action is only pictured and never run.
  select->AddExtraParameter("Plate_1", nullptr);
  warning->AddAction(select);
  list->Add(warning);
  list->Add(new TFeedback(fsTip, "Use the phase filter", "Long phase lists are shorter with the filter."));
  TFrameFeedbackManager manager(list, true);
  manager.PopulateControl(control);
  area.show();
  // The picture is taken only once the window is on the screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  test::GrabWindowPicture(area, "feedback-frames");
}

}  // namespace
}  // namespace qvx
