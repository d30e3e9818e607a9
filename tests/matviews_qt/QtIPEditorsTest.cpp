// The property editors on their Qt controls, driven by QTest.
#include "materials/views/qt/QtIPEditorControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "materials/views/editors/PropertyEditLink.h"
#include "ui/shell/qt/QvxValueEdit.h"
#include "tests/support/FakeTreeView.h"
#include "tests/support/PropertyEditorFixtures.h"

using namespace qvx;
using namespace qvx::test;

namespace qt_ip_editors_test {

// A window with an editor per row, as a property tree's cells would hold them.
class QtIPEditorsTest : public ::testing::Test {
protected:
  EditorFixture F;
  // Installed while the fixture is being built, so before the first editor asks for a control. The
  // former factory is kept for the destructor.
  TIPEditorControlFactory Previous = InstallQtIPEditorControls();
  QWidget Window;
  // A place for the focus to go, so that an editor can lose it. Window is its parent and deletes
  // it.
  QPushButton* Elsewhere = new QPushButton("Elsewhere", &Window);
  std::vector<std::unique_ptr<TBaseIPEditor>> Editors;

  QtIPEditorsTest() {
    Window.resize(360, 240);
    Elsewhere->setGeometry(250, 200, 100, 28);
  }
  ~QtIPEditorsTest() override {
    // The editors go first, while Window, which they were given as parent, still exists and before
    // the former factory is back in force.
    Editors.clear();
    SetIPEditorControlFactory(std::move(Previous));
  }

  // Places an editor in a row of a 26-pixel grid: row 0 starts at 8, row 6 at 8 + 6 * 26 = 164.
  // The default height of 21 leaves 5 pixels between rows. The returned reference stays valid when
  // more editors are added, since the vector moves the pointers and not the editors.
  TBaseIPEditor& Add(const std::string& AProperty, int ARow, int AHeight = 21) {
    Editors.push_back(TIPEditorCreators::GetIPEditor(F.P(AProperty), F.Object.get(), nullptr, &Window));
    TBaseIPEditor& editor = *Editors.back();
    editor.SetBoundsRect({110, 8 + ARow * 26, 130, AHeight});
    editor.Show();
    return editor;
  }
  template <class W>
  static W* Input(TBaseIPEditor& AEditor) {
    // Null when the input widget is not a W. Callers use the result unchecked, so W must fit the
    // property's kind.
    return qobject_cast<W*>(IPEditorInputWidget(AEditor.Control()));
  }
  void ShowWindow() {
    Window.show();
    Window.activateWindow();
    // Keys and focus changes need an active window, so both waits come before any input. A failed
    // ASSERT leaves only this helper: the test goes on, marked as failed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
  }
  // Leaving an editor is what commits its text. Pending events are run here, so the property can
  // be read straight after the call.
  void LeaveTo(QWidget* AWidget) {
    AWidget->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }
};

TEST_F(QtIPEditorsTest, EditorsShowTheirValuesOnFramedPanels) {
  F.Typed<TIPText>("Label")->SetValue("Clay");
  F.Typed<TIPColor>("Colour")->SetValue(TIPColor::RGBToColor(10, 20, 30));
  F.Typed<TIPPassword>("Secret")->SetValue("hunter2");
  F.Typed<TIPDoubleWithUnit>("Depth")->SetValue(2.5);
  F.Typed<TIPBoolean>("Flag")->SetValue(true);
  TBaseIPEditor& label = Add("Label", 0);
  TBaseIPEditor& colour = Add("Colour", 1);
  TBaseIPEditor& secret = Add("Secret", 2);
  TBaseIPEditor& depth = Add("Depth", 3);
  TBaseIPEditor& flag = Add("Flag", 4);
  TBaseIPEditor& mode = Add("Mode", 5);
  Add("Notes", 6, 40);
  ShowWindow();
  EXPECT_EQ(Input<QLineEdit>(label)->text().toStdString(), "Clay");
  EXPECT_EQ(Input<QLineEdit>(colour)->text().toStdString(), "10, 20, 30");
  EXPECT_EQ(Input<QLineEdit>(secret)->echoMode(), QLineEdit::Password);
  // A value was set above, but the input stays empty: a stored password is not put into the
  // widget, not even masked.
  EXPECT_EQ(Input<QLineEdit>(secret)->text().toStdString(), "");
  // The editor shows the value in another unit than the stored one: 2.5 is shown as 2500.
  EXPECT_EQ(Input<QLineEdit>(depth)->text().toStdString(), "2500");
  EXPECT_EQ(Input<QCheckBox>(flag)->checkState(), Qt::Checked);
  EXPECT_EQ(Input<QComboBox>(mode)->count(), 2);
  EXPECT_EQ(Input<QComboBox>(mode)->currentText().toStdString(), "Top");
  EXPECT_EQ(Input<QComboBox>(mode)->maxVisibleItems(), 16);
  EXPECT_FALSE(Input<ui::TQvxValueEdit>(depth)->ShowSpin());

  const QImage image = Window.grab().toImage();
  // The picture is saved only if the variable is set; the pixel checks below run either way.
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    image.save(QString::fromUtf8(dir) + "/property_editors.png");
  // The panel's frame: one pixel of RGB (0, 120, 215) on each side, the inside lighter.
  const QWidget* panel = IPEditorRootWidget(label.Control());
  // The grabbed image is in device pixels, the geometry in logical ones. At a ratio of 2 a panel
  // at (110, 8) starts at pixel (220, 16).
  const QPoint topLeft = panel->geometry().topLeft() * image.devicePixelRatio();
  EXPECT_EQ(QColor(image.pixel(topLeft + QPoint(20, 0))), QColor(0, 120, 215));
  EXPECT_EQ(QColor(image.pixel(topLeft + QPoint(0, 10))), QColor(0, 120, 215));
  EXPECT_NE(QColor(image.pixel(topLeft + QPoint(2, 2))), QColor(0, 120, 215));
}

TEST_F(QtIPEditorsTest, TypingAndLeavingCommitsAndBadTextsAreKept) {
  TBaseIPEditor& label = Add("Label", 0);
  TBaseIPEditor& depth = Add("Depth", 1);
  TBaseIPEditor& colour = Add("Colour", 2);
  ShowWindow();
  Input<QLineEdit>(label)->setFocus();
  // The semicolon and the quotes must arrive in the property unchanged.
  QTest::keyClicks(Input<QLineEdit>(label), "Sand; 'x'");
  LeaveTo(Elsewhere);
  EXPECT_EQ(F.Typed<TIPText>("Label")->GetValue(), "Sand; 'x'");

  QLineEdit* value = Input<QLineEdit>(depth);
  value->setFocus();
  value->selectAll();
  QTest::keyClicks(value, "1500");
  LeaveTo(Elsewhere);
  // The way back of the same conversion: 1500 typed is stored as 1.5.
  EXPECT_DOUBLE_EQ(F.Typed<TIPDoubleWithUnit>("Depth")->GetValue(), 1.5);
  value->setFocus();
  value->selectAll();
  QTest::keyClicks(value, "1-2");  // typed characters, but no number
  LeaveTo(Elsewhere);
  // The text cannot be converted, so the last good value, 1.5, stays in the property.
  EXPECT_DOUBLE_EQ(F.Typed<TIPDoubleWithUnit>("Depth")->GetValue(), 1.5);

  // A known start value, so that the result below can only come from the typed name.
  F.Typed<TIPColor>("Colour")->SetValue(42);
  Input<QLineEdit>(colour)->setFocus();
  Input<QLineEdit>(colour)->selectAll();
  QTest::keyClicks(Input<QLineEdit>(colour), "sand");
  LeaveTo(Elsewhere);
  // The name is turned into a colour. With red in the lowest byte, 0x36AEE8 is red 232, green 174,
  // blue 54.
  EXPECT_EQ(F.Typed<TIPColor>("Colour")->GetValue(), 0x36AEE8);
}

TEST_F(QtIPEditorsTest, ClicksAndChoicesCommitAtOnce) {
  TBaseIPEditor& flag = Add("Flag", 0);
  TBaseIPEditor& mixed = Add("Mixed", 1);
  TBaseIPEditor& mode = Add("Mode", 2);
  ShowWindow();
  QTest::mouseClick(Input<QCheckBox>(flag), Qt::LeftButton);
  // Read without leaving the box first: the click itself commits.
  EXPECT_TRUE(F.Typed<TIPBoolean>("Flag")->GetValue());
  EXPECT_EQ(Input<QCheckBox>(mixed)->checkState(), Qt::PartiallyChecked);
  // A partially checked box stands for no single value, so there is nothing to store and the save
  // reports false.
  EXPECT_FALSE(mixed.SaveToIP());
  int cancelled = 0;
  mode.SetOnCancelEdit([&](TBaseIPEditor*) { ++cancelled; });
  QComboBox* combo = Input<QComboBox>(mode);
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  // With two entries the combo's index is at most 1, so the 2 is the enumeration's own value and
  // not the index.
  EXPECT_EQ(F.Typed<TIPEnumeration>("Mode")->IntValue(), 2);
  // A choice stores the value and also ends the edit, which is reported once through the cancel
  // handler.
  EXPECT_EQ(cancelled, 1);
}

TEST_F(QtIPEditorsTest, TheLinksKeysReachTheTreeAndEscapeRestores) {
  F.Typed<TIPText>("Label")->SetValue("Clay");
  FakeTreeView view;
  std::vector<int> navigated;
  auto link = std::make_shared<TIPPropertyEditLink>(F.P("Label"), F.Object.get());
  link->SetInterpreter(F.Interpreter.get());
  // Records the keys that the link passes on instead of leaving them to the editor.
  link->SetNavigationHandler([&](int AKey, unsigned) { navigated.push_back(AKey); });
  ASSERT_TRUE(link->PrepareEdit(&view, nullptr, 2, &Window));
  link->SetUseDirectBoundsRect(true);
  // Given as corners: 110 + 130 = 240 and 8 + 21 = 29, the same cell as row 0 of Add().
  link->SetBounds({110, 8, 240, 29});
  ShowWindow();
  link->BeginEdit();
  QLineEdit* edit = Input<QLineEdit>(*link->Editor());
  ASSERT_TRUE(edit->isVisible());
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClicks(edit, " soft");
  QTest::keyClick(edit, Qt::Key_Left);  // the caret is inside: it moves
  // "Clay soft" has 9 characters, so the caret goes from 9 to 8. The link did not take this key as
  // navigation, which is why the list below holds a single entry.
  EXPECT_EQ(edit->cursorPosition(), 8);
  QTest::keyClick(edit, Qt::Key_Tab, Qt::ShiftModifier);
  // Navigation is posted to the view and not run inside the key event, so the queue has to be run
  // before the list is read. Shift+Tab arrives as ikUp.
  view.RunPosted();
  EXPECT_EQ(navigated, std::vector<int>{ikUp});
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(edit->text().toStdString(), "Clay");
  EXPECT_FALSE(link->Visible());
  // The typed " soft" never stayed in the property: Escape put back the text and hid the editor
  // without storing it.
  EXPECT_EQ(F.Typed<TIPText>("Label")->GetValue(), "Clay");
  // The link and its editor are freed here, while the view and Window are still there.
  link.reset();
}

}  // namespace qt_ip_editors_test
