// The numeric value edit control: typing, commit, spin buttons, wheel and looks.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "tests/shell_qt/ShellPictures.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/ScopedPrompts.h"
#include "ui/shell/qt/QvxValueEdit.h"

namespace qvx {
namespace {

using test::LocalizedNumbers;
using ui::TQvxValueEdit;

// The separator is read from the user's settings at each call, so texts that are built with it
// hold where a comma is used as well as where a point is.
QString Sep() { return QString::fromStdString(UserFormatSettings().DecimalSeparator); }

// Qt counts a wheel turn in eighths of a degree, so a delta of 120 is one notch of a common mouse
// and 60 is half a notch.
void Wheel(QWidget* w, int delta) {
  QWheelEvent event(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // sendEvent delivers the event before it returns and leaves its ownership here, so the event may
  // live on the stack and the value can be checked straight away.
  QCoreApplication::sendEvent(w, &event);
}

TEST(ValueEditControl, TypingKeepsOnlyWhatCanFormANumber) {
  TQvxValueEdit edit;
  edit.show();
  edit.clear();
  // The edit's text and the rule's text are set side by side, so that both start out empty before
  // the typing.
  edit.Rule().SetUninterpretedText("");
  // Traced key by key: "1" stays, "x" is dropped, the first separator stays, the second is
  // dropped, "5" stays, "a" and "b" are dropped.
  QTest::keyClicks(&edit, QStringLiteral("1x") + Sep() + Sep() + QStringLiteral("5ab"));
  EXPECT_EQ(edit.text(), QStringLiteral("1") + Sep() + QStringLiteral("5"));
  // "-" typed before an existing "-" moves over it.
  edit.setText(QStringLiteral("-3"));
  edit.Rule().SetUninterpretedText("-3");
  edit.setCursorPosition(0);
  QTest::keyClick(&edit, Qt::Key_Minus);
  EXPECT_EQ(edit.text(), QStringLiteral("-3"));
  EXPECT_EQ(edit.cursorPosition(), 1);
  // The cursor stands behind the minus, so "e" lands between "-" and "3". The "E" after it is
  // refused, because a second exponent mark is not taken in either case. "-e3" is no number yet:
  // typing lets through what may still become one.
  QTest::keyClicks(&edit, QStringLiteral("e"));
  QTest::keyClicks(&edit, QStringLiteral("E"));
  EXPECT_EQ(edit.text(), QStringLiteral("-e3"));
}

TEST(ValueEditControl, EnterAndLeavingCommitAndPastedTextIsCheckedThen) {
  test::ScopedPrompts prompts;
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  // The parent owns both edits, so they go with the form and are not deleted here.
  auto* edit = new TQvxValueEdit(&form);
  auto* other = new TQvxValueEdit(&form);
  layout->addWidget(edit);
  layout->addWidget(other);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // No step of the test sets -1, so a later 42 can have come from the signal alone.
  double seen = -1;
  QObject::connect(edit, &TQvxValueEdit::valueChanged, [&](double v) { seen = v; });
  // The text is rounded to four significant digits, "1.235" here and "42.00" further down, while
  // the value keeps all its digits.
  edit->SetValue(1.23456);
  EXPECT_EQ(edit->text().toStdString(), LocalizedNumbers("1.235"));
  EXPECT_EQ(edit->property("value").toDouble(), 1.23456);
  // Enter on the untouched text changes nothing.
  edit->setFocus();
  // Reading the shown text back would turn 1.23456 into 1.235, so a commit of untouched text must
  // leave the value alone.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->Value(), 1.23456);

  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("42"));
  QTest::keyClick(edit, Qt::Key_Enter);
  EXPECT_EQ(edit->Value(), 42);
  EXPECT_EQ(seen, 42);

  // Pasted text is taken as it is and checked when the edit is left.
  QApplication::clipboard()->setText(QStringLiteral("12abc"));
  edit->selectAll();
  edit->paste();
  EXPECT_EQ(edit->text(), QStringLiteral("12abc"));
  // CommitText is called directly in place of a change of focus. The refused text leads to one
  // message, then the last good value, 42, is shown again with its whole text selected, ready to
  // be typed over.
  edit->Rule().SetUninterpretedText(edit->text().toStdString());
  edit->CommitText();
  // This stops the test when there is no request, as the next line reads the first one.
  ASSERT_EQ(prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(prompts.Service().Requests()[0].Text, "\"12abc\" is not a valid value");
  EXPECT_EQ(edit->Value(), 42);
  EXPECT_EQ(edit->text().toStdString(), LocalizedNumbers("42.00"));
  EXPECT_EQ(edit->selectedText(), edit->text());

  edit->setProperty("value", 7.5);
  EXPECT_EQ(edit->Value(), 7.5);
}

TEST(ValueEditControl, SpinButtonsKeysAndWheel) {
  TQvxValueEdit edit;
  edit.resize(120, 24);
  edit.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
  edit.SetValue(10);
  QTest::mouseClick(edit.Button()->UpButton(), Qt::LeftButton);
  EXPECT_EQ(edit.Value(), 11);
  QTest::mouseClick(edit.Button()->DownButton(), Qt::LeftButton);
  QTest::mouseClick(edit.Button()->DownButton(), Qt::LeftButton);
  EXPECT_EQ(edit.Value(), 9);
  QTest::keyClick(&edit, Qt::Key_Up);
  EXPECT_EQ(edit.Value(), 10);
  // Two full notches make two steps, 10 to 12.
  Wheel(&edit, 240);
  EXPECT_EQ(edit.Value(), 12);
  Wheel(&edit, 60);
  EXPECT_EQ(edit.Value(), 12);
  // One and a half notches down count as two steps, 12 to 10, though the half notch above counted
  // as none. Carrying that half over, or cutting toward zero, would give 11.
  Wheel(&edit, -180);
  EXPECT_EQ(edit.Value(), 10);
  EXPECT_TRUE(edit.Button()->UpButton()->autoRepeat());
  EXPECT_EQ(edit.Button()->UpButton()->autoRepeatDelay(), 400);
  EXPECT_EQ(edit.Button()->UpButton()->autoRepeatInterval(), 100);
  // The button stands at the right end; the down button overlaps the up button by a row.
  EXPECT_EQ(edit.Button()->geometry().right(), edit.width() - 4);
  EXPECT_EQ(edit.Button()->DownButton()->y(), edit.Button()->UpButton()->height() - 1);
}

TEST(ValueEditControl, ReadOnlyNotApplicableAndInvalidLooks) {
  TQvxValueEdit edit;
  edit.show();
  edit.SetReadOnly(true);
  EXPECT_TRUE(edit.Button()->isHidden());
  edit.SetValue(3);
  // SpinUp is called past the hidden button, to show that read-only stops the step itself.
  // SetValue from code still works.
  edit.SpinUp();
  EXPECT_EQ(edit.Value(), 3);
  edit.SetReadOnly(false);
  EXPECT_FALSE(edit.Button()->isHidden());
  edit.SetShowSpin(false);
  edit.SetEnabled(false);
  edit.SetEnabled(true);
  EXPECT_TRUE(edit.Button()->isHidden());  // comes back as it was: hidden
  edit.SetShowSpin(true);

  // The rule drives the edit here: not applicable makes it read-only and replaces the text, and
  // taking it back makes it editable again.
  edit.Rule().SetIsNA(true);
  EXPECT_TRUE(edit.isReadOnly());
  EXPECT_EQ(edit.text(), QStringLiteral("N/A"));
  edit.Rule().SetIsNA(false);
  EXPECT_FALSE(edit.isReadOnly());

  edit.SetValid(false);
  EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_TRUE(edit.font().bold());
  edit.SetValid(true);
  EXPECT_FALSE(edit.font().bold());
}

TEST(ValueEditControl, PicturedUnderX) {
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* plain = new TQvxValueEdit(&form);
  plain->SetValue(12.5);
  auto* exponent = new TQvxValueEdit(&form);
  exponent->Rule().SetPrecision(4);
  exponent->Rule().SetExponentFormat(true);
  exponent->SetValue(12346);
  auto* invalid = new TQvxValueEdit(&form);
  invalid->SetValue(-3);
  invalid->SetValid(false);
  auto* na = new TQvxValueEdit(&form);
  na->Rule().SetIsNA(true);
  for (QWidget* w : std::initializer_list<QWidget*>{plain, exponent, invalid, na}) layout->addWidget(w);
  form.resize(200, 140);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  test::GrabWindowPicture(form, "value-edits");
}

}  // namespace
}  // namespace qvx
