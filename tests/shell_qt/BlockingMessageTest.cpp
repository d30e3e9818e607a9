// Blocking intrusive messages over a window.
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/shell_qt/ShellPictures.h"
#include "ui/shell/qt/BlockingIntrusiveMessage.h"
#include "ui/shell/qt/FeedbackFrame.h"

namespace qvx {
namespace {

using Message = TfrmBlockingIntrusiveMessage;

// Counts windows instead of looking one up, so that a second window with the same text would be
// noticed. The title plays no part.
int Visible(const std::string& AText) {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = dynamic_cast<Message*>(w); m && m->isVisible() && m->MessageText() == AText) ++n;
  return n;
}

// Meant for top-level windows: their geometry is in screen coordinates and can be compared with
// mapToGlobal results, while that of a child is relative to its parent.
QPoint CentreOf(QWidget* w) { return w->geometry().center(); }

TEST(BlockingMessages, RecordsAndTheSavedOnes) {
  const auto a = TBlockingIntrusiveMessage::Create("T", "x");
  TBlockingIntrusiveMessageComparer comparer;
  EXPECT_TRUE(comparer.Equals(a, TBlockingIntrusiveMessage::Create("T", "x")));
  // The titles differ only in case, so the comparison is case-sensitive.
  EXPECT_FALSE(comparer.Equals(a, TBlockingIntrusiveMessage::Create("t", "x")));
  // Two separately created records that are equal must hash alike, or a hashed set would keep
  // both.
  EXPECT_EQ(comparer.GetHashCode(a), comparer.GetHashCode(TBlockingIntrusiveMessage::Create("T", "x")));
  SaveBlockingIntrusiveMessage(a);
  SaveBlockingIntrusiveMessage(a);
  SaveBlockingIntrusiveMessage(TBlockingIntrusiveMessage::Create("T", "y"));
  // Three saves leave two records, because the repeated one is kept once. Taking them also empties
  // the store, which the next line relies on.
  EXPECT_EQ(TakeSavedBlockingIntrusiveMessages().size(), 2u);
  EXPECT_TRUE(TakeSavedBlockingIntrusiveMessages().empty());
  // Centred on the parent: left is 100 + (600 - 200) / 2 = 300 and top is 50 + (400 - 100) / 2 =
  // 200.
  const TMessagePlace onParent = ArrangeMessageWindow(false, 0, 0, 1000, 800, 100, 50, 600, 400, 200, 100);
  EXPECT_EQ(onParent.Left, 300);
  EXPECT_EQ(onParent.Top, 200);
  // With true the monitor counts and the parent is ignored: left is (1000 - 200) / 2 = 400, and
  // top is (800 - 101) / 2 = 349.5, cut to 349.
  const TMessagePlace onMonitor = ArrangeMessageWindow(true, 0, 0, 1000, 800, 100, 50, 600, 400, 200, 101);
  EXPECT_EQ(onMonitor.Left, 400);
  EXPECT_EQ(onMonitor.Top, 349);
}

TEST(BlockingMessages, OneWindowPerTextCentredOverTheDarkenedParent) {
  QWidget mainForm;
  mainForm.setGeometry(100, 100, 800, 600);
  mainForm.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainForm));
  const std::string text = "The project was saved by a newer version; some results are not shown.";
  SaveBlockingIntrusiveMessage(TBlockingIntrusiveMessage::Create("Newer project", text));
  ShowSavedBlockingIntrusiveMessages(&mainForm);
  // The same text under another title must find the window already open; the text alone is the
  // key.
  Message::ShowIntrusiveMessage(&mainForm, "Another title", text);
  QCoreApplication::processEvents();
  EXPECT_EQ(Visible(text), 1);
  Message* message = Message::MessageFormOf(text);
  TfrmBlockingIntrusiveTranslucent* overlay = Message::TranslucentFormOf(text);
  ASSERT_NE(message, nullptr);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(message->windowTitle(), QString::fromStdString(Message::GetApplicationName()));
  EXPECT_TRUE(message->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(overlay->parentWidget(), &mainForm);
  // The overlay is a child of the form, so both rectangles are in the form's own coordinates.
  EXPECT_EQ(overlay->geometry(), mainForm.contentsRect());
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_FALSE(overlay->isEnabled());
  // The message is a window of its own, so the form's centre is turned into screen coordinates
  // before the two are compared.
  const QPoint mainCentre = mainForm.mapToGlobal(mainForm.rect().center());
  EXPECT_LE((CentreOf(message) - mainCentre).manhattanLength(), 4);
  // Shown as a warning feedback.
  const auto frames = message->Feedbacks()->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // The control may hold other widgets besides feedback frames, so each child is cast and those of
  // another class are passed over.
  bool warning = false;
  for (QWidget* w : frames)
    if (auto* f = dynamic_cast<TFrameFeedback*>(w)) warning = f->Feedback()->Severity() == fsWarning;
  EXPECT_TRUE(warning);

  // A wider window needs fewer lines: its height follows; the user cannot change it.
  message->resize(260, message->height());
  QCoreApplication::processEvents();
  // Read only after the events have run, so that the height has followed the new width.
  const int narrowHeight = message->height();
  message->resize(900, message->height());
  QCoreApplication::processEvents();
  EXPECT_LT(message->height(), narrowHeight);
  // Equal limits fix the height, so only the width is left for the user to drag.
  EXPECT_EQ(message->minimumHeight(), message->maximumHeight());

  // Minimised: centred on the monitor within 100 ms; restored: over the form again.
  mainForm.setWindowState(Qt::WindowMinimized);
  // Waits well beyond the 100 ms, so that a slow machine does not fail the test.
  QTest::qWait(250);
  const QRect monitor = mainForm.screen()->geometry();
  EXPECT_LE((CentreOf(message) - monitor.center()).manhattanLength(), 8);
  mainForm.setWindowState(Qt::WindowNoState);
  mainForm.setGeometry(100, 100, 800, 600);
  QTest::qWait(250);
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_LE((CentreOf(message) - mainForm.mapToGlobal(mainForm.rect().center())).manhattanLength(), 4);

  // Closed: gone; the same text again makes a new pair.
  message->close();
  QCoreApplication::processEvents();
  // The text must no longer be found once the close has been processed, or the next request would
  // get the closing window instead of a new one.
  EXPECT_EQ(Message::MessageFormOf(text), nullptr);
  QTest::qWait(20);
  Message::ShowIntrusiveMessage(&mainForm, "Newer project", text);
  EXPECT_NE(Message::MessageFormOf(text), nullptr);
  EXPECT_EQ(Visible(text), 1);
  // Closed while mainForm still exists, so that no message window outlives the form it was opened
  // over.
  Message::MessageFormOf(text)->close();
  QTest::qWait(20);
}

TEST(BlockingMessages, PicturedUnderX) {
  QWidget mainForm;
  mainForm.setGeometry(100, 100, 640, 400);
  auto* layout = new QVBoxLayout(&mainForm);
  auto* content = new QLabel(QStringLiteral("Model view - box"), &mainForm);
  // Without this Qt does not paint the label's background, and the window colour set below would
  // not show through the overlay.
  content->setAutoFillBackground(true);
  QPalette p = content->palette();
  p.setColor(QPalette::Window, QColor(40, 120, 200));
  content->setPalette(p);
  layout->addWidget(content);
  mainForm.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainForm));
  const std::string text = "The licence of this installation ends in 5 days. Renew it to keep opening projects.";
  Message::ShowIntrusiveMessage(&mainForm, "Licence", text);
  Message* message = Message::MessageFormOf(text);
  ASSERT_NE(message, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(message));
  // An exposed window need not have been painted yet; the short wait lets pending paint events run
  // before the pictures are taken.
  QTest::qWait(50);
  test::GrabWindowPicture(mainForm, "blocking-overlay");
  test::GrabWindowPicture(*message, "blocking-message");
  message->close();
  QTest::qWait(20);
}

}  // namespace
}  // namespace qvx
