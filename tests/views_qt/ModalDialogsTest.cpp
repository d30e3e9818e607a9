// The modal dialogs' one home: a close closes the dialogs of what it closes and no other window's, refuses when
// one will not close, and nothing closed inside a dialog's loop is freed before that loop has returned.
#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/views/qt/ModalDialogs.h"

namespace qvx {
namespace modal_dialogs_test {

// A dialog that its Escape key does not close (as a form whose work must end first).
class TStubbornDialog : public QDialog {
public:
  using QDialog::QDialog;
  void reject() override {}
};

// Runs ADialog through the program's one way, with AInside run once its loop runs.
int RunWith(QDialog& ADialog, QWidget* ABelongsTo, std::function<void()> AInside) {
  QTimer::singleShot(0, &ADialog, std::move(AInside));
  return ExecModal(ADialog, ABelongsTo);
}

// Two windows side by side, each with a modal dialog above it (the second opened while the first one runs, as
// a menu reached past a dialog opens one).
struct ModalDialogsOfTwoWindows : testing::Test {
  std::unique_ptr<QWidget> First = std::make_unique<QWidget>();
  std::unique_ptr<QWidget> Second = std::make_unique<QWidget>();
  void SetUp() override {
    First->setWindowTitle("first");
    Second->setWindowTitle("second");
    First->show();
    Second->show();
  }
};

TEST_F(ModalDialogsOfTwoWindows, ClosingOneWindowClosesItsOwnDialogsAndLeavesTheOtherWindowsDialogsOpen) {
  // Each window's dialogs closed in turn, the inner one's window first and then the outer one's, and the
  // other way round.
  for (const bool innerFirst : {true, false}) {
    SCOPED_TRACE(innerFirst ? "the inner dialog's window first" : "the outer dialog's window first");
    QDialog outer(First.get());
    QDialog inner(Second.get());
    std::vector<std::string> seen;
    RunWith(outer, nullptr, [&] {
      RunWith(inner, nullptr, [&] {
        ASSERT_TRUE(outer.isVisible() && inner.isVisible());
        QWidget& closedFirst = innerFirst ? *Second : *First;
        EXPECT_TRUE(CloseModalDialogsOf(closedFirst));
        seen.push_back(std::string("outer ") + (outer.isVisible() ? "shown" : "closed") + ", inner " +
                       (inner.isVisible() ? "shown" : "closed"));
        EXPECT_TRUE(CloseModalDialogsOf(innerFirst ? *First : *Second));
        seen.push_back(std::string("outer ") + (outer.isVisible() ? "shown" : "closed") + ", inner " +
                       (inner.isVisible() ? "shown" : "closed"));
      });
    });
    const std::vector<std::string> expected =
        innerFirst ? std::vector<std::string>{"outer shown, inner closed", "outer closed, inner closed"}
                   : std::vector<std::string>{"outer closed, inner shown", "outer closed, inner closed"};
    EXPECT_EQ(seen, expected);
  }
}

TEST_F(ModalDialogsOfTwoWindows, ADialogOpenedForAWindowGoesWithItWhereverItsParentIs) {
  // Parented to the first window, opened for the second (a view's dialog over the main window).
  QDialog dialog(First.get());
  bool shownAfterClosingTheOther = false;
  bool closedWithItsWindow = false;
  RunWith(dialog, Second.get(), [&] {
    QWidget third;
    third.show();
    EXPECT_TRUE(CloseModalDialogsOf(third));
    shownAfterClosingTheOther = dialog.isVisible();
    EXPECT_TRUE(BelongsTo(dialog, *First));
    EXPECT_TRUE(BelongsTo(dialog, *Second));
    EXPECT_TRUE(CloseModalDialogsOf(*Second));
    closedWithItsWindow = !dialog.isVisible();
  });
  EXPECT_TRUE(shownAfterClosingTheOther);
  EXPECT_TRUE(closedWithItsWindow);
}

TEST_F(ModalDialogsOfTwoWindows, ADialogWithoutAParentBelongsToTheWindowWorkedIn) {
  First->activateWindow();
  QApplication::setActiveWindow(First.get());
  QDialog dialog;
  bool belongs = false;
  RunWith(dialog, nullptr, [&] {
    belongs = BelongsTo(dialog, *First) && !BelongsTo(dialog, *Second);
    dialog.reject();
  });
  EXPECT_TRUE(belongs);
}

TEST_F(ModalDialogsOfTwoWindows, QtsReadyMadeDialogsWithoutAParentGoWithTheWindowWorkedInAndAnswerNone) {
  // Each of Qt's ready-made dialogs, asked for with no parent while the first window is worked in: the second
  // window's close leaves it, the first window's closes it, and it answers as cancelled.
  const std::vector<std::pair<std::string, std::function<bool()>>> cases = {
      {"message",
       [] {
         ModalMessage(TModalMessageKind::Critical, nullptr, "title", "text");
         return true;
       }},
      {"open file", [] { return ModalOpenFileName(nullptr, "open", {}, "All (*)").isEmpty(); }},
      {"save file", [] { return ModalSaveFileName(nullptr, "save", {}, "All (*)").isEmpty(); }},
      {"item",
       [] {
         bool ok = true;
         return ModalItem(nullptr, "item", "label", QStringList{"a", "b"}, 1, &ok).isEmpty() && !ok;
       }},
      {"text",
       [] {
         bool ok = true;
         return ModalText(nullptr, "text", "label", "offered", &ok).isEmpty() && !ok;
       }},
      {"colour", [] { return !ModalColor(QColor(Qt::red), nullptr, "colour").isValid(); }},
  };
  for (const auto& [name, ask] : cases) {
    SCOPED_TRACE(name);
    First->activateWindow();
    QApplication::setActiveWindow(First.get());
    bool leftByTheOther = false;
    bool closedWithItsWindow = false;
    QPointer<QWidget> shown;
    QTimer::singleShot(0, First.get(), [&] {
      shown = QApplication::activeModalWidget();
      if (!shown) return;
      EXPECT_TRUE(CloseModalDialogsOf(*Second));
      leftByTheOther = shown && shown->isVisible();
      EXPECT_TRUE(CloseModalDialogsOf(*First));
      closedWithItsWindow = !shown || !shown->isVisible();
      // Not left hanging when the close did not reach it.
      if (shown && shown->isVisible()) QTimer::singleShot(0, shown, [shown] { shown->close(); });
    });
    EXPECT_TRUE(ask());
    EXPECT_TRUE(leftByTheOther);
    EXPECT_TRUE(closedWithItsWindow);
  }
}

TEST_F(ModalDialogsOfTwoWindows, APopupMenuWithoutAParentGoesWithTheWindowItWasOpenedFor) {
  // A popup kept without a parent (a view's), opened for the first window, then for the second: the close of
  // the window it was opened for closes it, the other window's leaves it.
  TModalDialogsAbove watch(nullptr);
  QMenu popup;
  popup.addAction("entry");
  for (QWidget* window : {First.get(), Second.get()}) {
    QWidget* other = window == First.get() ? Second.get() : First.get();
    SCOPED_TRACE(window->windowTitle().toStdString());
    window->activateWindow();
    QApplication::setActiveWindow(window);
    popup.popup(window->mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(popup.isVisible());
    EXPECT_TRUE(BelongsTo(popup, *window));
    EXPECT_FALSE(BelongsTo(popup, *other));
    EXPECT_TRUE(CloseModalDialogsOf(*other));
    EXPECT_TRUE(popup.isVisible());
    EXPECT_TRUE(CloseModalDialogsOf(*window));
    EXPECT_FALSE(popup.isVisible());
    popup.hide();
  }
}

TEST_F(ModalDialogsOfTwoWindows, ADialogThatWillNotCloseRefusesTheCloseOfItsWindow) {
  TStubbornDialog stubborn(First.get());
  QDialog other(Second.get());
  bool refused = false;
  bool otherLeftAlone = false;
  RunWith(stubborn, nullptr, [&] {
    RunWith(other, nullptr, [&] {
      refused = !CloseModalDialogsOf(*First);
      otherLeftAlone = other.isVisible();
      other.reject();
    });
    stubborn.done(QDialog::Rejected);
  });
  EXPECT_TRUE(refused);
  EXPECT_TRUE(otherLeftAlone);
}

TEST_F(ModalDialogsOfTwoWindows, AWindowClosedInsideADialogsLoopIsFreedOnceThatLoopHasReturned) {
  // Closed from inside the dialog of the other window: its dialog's caller may go on with it.
  QPointer<QWidget> closed = Second.release();
  QDialog dialog(First.get());
  bool aliveInsideTheLoop = false;
  RunWith(dialog, nullptr, [&] {
    DeleteAfterModalLoops(closed, true);
    EXPECT_FALSE(TModalLoopMark().Returned());
    EXPECT_TRUE(DeletionsWaiting());
    // Later in the same loop: still there.
    QTimer::singleShot(60, &dialog, [&] {
      aliveInsideTheLoop = !closed.isNull();
      dialog.reject();
    });
  });
  EXPECT_TRUE(aliveInsideTheLoop);
  ASSERT_FALSE(closed.isNull());
  EXPECT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, 2000));
  EXPECT_FALSE(DeletionsWaiting());
  // Outside any loop it goes at once.
  QPointer<QWidget> free = new QWidget;
  DeleteAfterModalLoops(free, true);
  EXPECT_TRUE(free.isNull());
}

}  // namespace modal_dialogs_test
}  // namespace qvx
