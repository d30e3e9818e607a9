/*
 * Carries control values between a form and its settings in both directions and checks what the
 * form shows afterwards and which handlers ran. Each test builds a TTestForm and a
 * TFormDefaultsManager over it, which gets its values either from a settings object that the test
 * owns or from a file named by application and purpose. A function passed to the manager gives the
 * setting name of each component. With GetDefaultSettingNameForControl the settings are found
 * under the object names, so these tie form and settings together. The counters in the form tell a
 * value that was merely set from one that made a handler run.
 */
#include "ui/shell/qt/FormDefaultsManager.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "objects/QvxGraphics.h"
#include "tests/support/EmfRecords.h"
#include "tests/support/ScopedUserSettingsFolder.h"
#include "tests/support/WmfRecords.h"
#include "ui/shell/qt/QvxValueEdit.h"

namespace qvx {
namespace form_defaults_test {

// A form with one control of every kind, a frame with its own check box, and a
// plain label that holds no value.
struct TTestForm {
  // The order of creation is the order of the children, which the test of the walk expects; a
  // control added in between changes that list.
  TTestForm() {
    Form = std::make_unique<QWidget>();
    Factor = Named(new ui::TQvxValueEdit(Form.get()), "edtFactor");
    Factor->SetMaxValue(1000);
    Units = Named(new QComboBox(Form.get()), "cbUnits");
    // The blanks around the second item are deliberate: a stored text has to match it without
    // regard to blanks at the ends or to case.
    Units->addItems({QStringLiteral("Metre"), QStringLiteral(" Kilo newton ")});
    // Connected after the items were added, because the first item put into an empty combo box
    // changes the current index from -1 to 0 and would be counted.
    QObject::connect(Units, &QComboBox::currentIndexChanged, [this] { ++UnitChanges; });
    Name = Named(new QLineEdit(Form.get()), "edName");
    Menu = Named(new QMenu(Form.get()), "pmnView");
    // The menu becomes the parent of the action, so the walk reaches it below pmnView and not
    // among the form's own children.
    Grid = Named(Menu->addAction(QStringLiteral("Grid")), "actGrid");
    Grid->setCheckable(true);
    // Counts triggered and not toggled: setChecked does not emit triggered, so a test can set the
    // state without counting a run.
    QObject::connect(Grid, &QAction::triggered, [this] { ++GridRuns; });
    Logo = Named(new QLabel(Form.get()), "imgLogo");
    // The mark tells a label that holds an image from one that is only a caption, as both are of
    // class QLabel; lblCaption stays unmarked.
    TFormDefaultsManager::MarkImageLabel(Logo);
    Plain = Named(new QLabel(QStringLiteral("Caption"), Form.get()), "lblCaption");
    Check = Named(new QCheckBox(Form.get()), "chkA");
    Frame = Named(new QWidget(Form.get()), "frmInner");
    InFrame = Named(new QCheckBox(Frame), "chkInFrame");
  }
  // Returns the object in its own type, so that a control can be created, named and stored in one
  // expression.
  template <class T>
  static T* Named(T* AObject, const char* AName) {
    AObject->setObjectName(QString::fromLatin1(AName));
    return AObject;
  }

  // Owns the other objects through Qt's parent links, so the plain pointers below are valid just
  // as long as this widget lives.
  std::unique_ptr<QWidget> Form;
  ui::TQvxValueEdit* Factor;
  QComboBox* Units;
  QLineEdit* Name;
  QMenu* Menu;
  QAction* Grid;
  QLabel* Logo;
  QLabel* Plain;
  QCheckBox* Check;
  QWidget* Frame;
  QCheckBox* InFrame;
  int UnitChanges = 0;
  int GridRuns = 0;
};

// Settings that the test itself holds. They must outlive the manager, which is given only a plain
// pointer.
QvxPtr<TQvxSettingsWithDefault> NewSettings() { return TQvxSettingsWithDefault::Create(nullptr); }

TEST(FormDefaultsManagerTest, TheWalkTakesChildrenInOrderAndAFramesRightAfterIt) {
  TTestForm form;
  std::vector<std::string> names;
  TComponentsGeneratorForSettings walk(form.Form.get());
  while (walk.Next()) {
    const std::string name = walk.CurrentComponent()->objectName().toStdString();
    // Controls bring inner parts of their own, which are unnamed or named with "qt_"; these depend
    // on Qt and are left out of the comparison.
    if (!name.empty() && !name.starts_with("qt_")) names.push_back(name);
  }
  // The walk goes down before it goes on: actGrid follows its menu, and chkInFrame follows
  // frmInner.
  const std::vector<std::string> expected = {"edtFactor", "cbUnits",    "edName", "pmnView",  "actGrid",
                                             "imgLogo",   "lblCaption", "chkA",   "frmInner", "chkInFrame"};
  EXPECT_EQ(names, expected);
  // Once at its end the walk stays there: another Next is harmless and there is no current
  // component.
  EXPECT_FALSE(walk.Next());
  EXPECT_EQ(walk.CurrentComponent(), nullptr);
}

TEST(FormDefaultsManagerTest, SavedControlsComeBackInANewForm) {
  // Stands outside the inner block, so that both forms read and write the same folder.
  test::ScopedUserSettingsFolder folder;
  {
    // This form and its manager end with the block, so what the second form shows can only have
    // come from the file.
    TTestForm form;
    form.Factor->SetValue(42.5);
    form.Units->setCurrentIndex(1);
    form.Name->setText(QStringLiteral("Dam"));
    form.Grid->setChecked(true);
    QPixmap logo(30, 12);
    logo.fill(Qt::red);
    form.Logo->setPixmap(logo);
    form.Check->setChecked(true);
    form.InFrame->setChecked(true);
    TFormDefaultsManager defaults(form.Form.get(), TFormDefaultsManager::GetDefaultSettingNameForControl, "Quelto3D",
                                  "Print", true);
    defaults.SaveControlsToSettings();
    EXPECT_TRUE(std::filesystem::is_regular_file(defaults.Settings()->CachedFileName()));
    // The application name becomes the folder and the purpose the file name, which keeps the
    // values of "Print" and "Copy" apart.
    EXPECT_TRUE(defaults.Settings()->CachedFileName().ends_with("/Quelto3D/Print.settings.xml"));
  }
  TTestForm form;
  TFormDefaultsManager defaults(form.Form.get(), TFormDefaultsManager::GetDefaultSettingNameForControl, "Quelto3D",
                                "Print", true);
  defaults.InitializeControlsFromSettings();
  EXPECT_EQ(form.Factor->Value(), 42.5);
  EXPECT_EQ(form.Units->currentIndex(), 1);
  EXPECT_EQ(form.Name->text(), QStringLiteral("Dam"));
  EXPECT_TRUE(form.Grid->isChecked());
  // The new form's action was unchecked, so restoring it ran its handler once; setting the state
  // alone would have left this at 0.
  EXPECT_EQ(form.GridRuns, 1);
  EXPECT_EQ(form.Logo->pixmap().size(), QSize(30, 12));
  EXPECT_TRUE(form.Check->isChecked());
  EXPECT_TRUE(form.InFrame->isChecked()) << "a frame's controls come back with the form's";
  EXPECT_EQ(form.Plain->text(), QStringLiteral("Caption"));

  // Another purpose has defaults of its own.
  TTestForm other;
  // Nothing was saved for this purpose, so the controls must stay as they were designed.
  TFormDefaultsManager copy(other.Form.get(), TFormDefaultsManager::GetDefaultSettingNameForControl, "Quelto3D", "Copy",
                            true);
  copy.InitializeControlsFromSettings();
  EXPECT_FALSE(other.Check->isChecked());
  EXPECT_TRUE(other.Logo->pixmap().isNull());
}

TEST(FormDefaultsManagerTest, ComboBoxesSelectOnlyAMatchingItem) {
  // Holds the stored text, the index expected afterwards and how often the index may change on the
  // way.
  struct Case {
    const char* Stored;
    int Index;
    int Changes;
  };
  // "Newton" is only a part of an item and so selects nothing. "  kilo NEWTON" matches the second
  // item once blanks and case are ignored, which is one change. "metre" matches the item already
  // selected, so no change is reported.
  for (const Case& c : {Case{"Newton", 0, 0}, Case{"  kilo NEWTON", 1, 1}, Case{"metre", 0, 0}}) {
    TTestForm form;
    auto settings = NewSettings();
    settings->SetString("cbUnits", c.Stored);
    TFormDefaultsManager defaults(form.Form.get(), TFormDefaultsManager::GetDefaultSettingNameForControl,
                                  settings.get());
    defaults.InitializeControlsFromSettings();
    EXPECT_EQ(form.Units->currentIndex(), c.Index) << c.Stored;
    EXPECT_EQ(form.UnitChanges, c.Changes) << c.Stored;
  }
}

// A logo kept in the settings as a metafile (enhanced, or Windows with or without the placeable header) is drawn
// into the image at the size its header gives; bytes that draw nothing leave the image as designed.
TEST(FormDefaultsManagerTest, AMetafileLogoIsDrawnIntoTheImage) {
  // The header gives a box of 1440 by 720 units, which comes out as 96 by 48 pixels, 15 units to a
  // pixel.
  test::TWmfRecords placeable(test::TWmfRecords::Placeable(0, 0, 1440, 720));
  placeable.Record(0x02FC, {0, 0x00FF, 0x0000, 0});  // a red brush
  placeable.Record(0x012D, {0});
  placeable.Record(0x041B, {720, 1440, 0, 0});
  placeable.End();
  // Without the placeable header there is no size to read; the image is then expected at 320 by
  // 240 pixels.
  test::TWmfRecords standard;
  standard.Record(0x02FC, {0, 0xFF00, 0x0000, 0});  // a green brush
  standard.Record(0x012D, {0});
  standard.Record(0x0418, {50, 100, 0, 0});
  standard.End();
  // The bounds include their last row and column, so 0 to 59 and 0 to 29 make 60 by 30 pixels.
  test::TEmfRecords enhanced(0, 0, 59, 29);
  // Red is in the lowest byte of a colour, then green, then blue; a reader that swapped red and
  // blue would fail in the first and last case.
  enhanced.Record(39, {1, 0, 0x00FF0000, 0});  // a blue brush
  enhanced.Record(37, {1});
  enhanced.Record(43, {0, 0, 60, 30});
  enhanced.End();
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    QSize Size;
    QColor Centre;
  };
  for (const Case& c : {Case{"placeable", placeable.Bytes(), QSize(96, 48), QColor(255, 0, 0)},
                        Case{"standard", standard.Bytes(), QSize(320, 240), QColor(0, 255, 0)},
                        Case{"enhanced", enhanced.Bytes(), QSize(60, 30), QColor(0, 0, 255)}}) {
    TTestForm form;
    TMetafile logo;
    logo.LoadFromBytes(c.Bytes);
    auto settings = NewSettings();
    settings->SetGraphic("imgLogo", &logo);
    TFormDefaultsManager defaults(form.Form.get(), TFormDefaultsManager::GetDefaultSettingNameForControl,
                                  settings.get());
    defaults.InitializeControlsFromSettings();
    const QImage shown = form.Logo->pixmap().toImage();
    // Stops here if no image came, since the pixel read below needs one.
    ASSERT_FALSE(shown.isNull()) << c.Name;
    EXPECT_EQ(shown.size(), c.Size) << c.Name;
    // Each file draws in a colour of its own, so the pixel in the middle shows that the records
    // were really drawn and the image was not just given its size.
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), c.Centre) << c.Name;
  }
  test::TWmfRecords empty;
  // Only the end is written, so the metafile is well formed but has nothing to draw.
  empty.End();
  TTestForm form;
  QPixmap designed(5, 5);
  designed.fill(Qt::yellow);
  form.Logo->setPixmap(designed);
  TMetafile nothing;
  nothing.LoadFromBytes(empty.Bytes());
  auto settings = NewSettings();
  settings->SetGraphic("imgLogo", &nothing);
  TFormDefaultsManager defaults(form.Form.get(), TFormDefaultsManager::GetDefaultSettingNameForControl, settings.get());
  defaults.InitializeControlsFromSettings();
  // The size of 5 by 5 belongs to the designed picture alone, so it shows that the image was not
  // replaced by a blank one.
  EXPECT_EQ(form.Logo->pixmap().size(), QSize(5, 5));
}

TEST(FormDefaultsManagerTest, AnActionRunsOnlyWhenItsStateDiffers) {
  {
    TTestForm form;
    // Gives the action the stored state beforehand without running it, so any run counted later
    // comes from the manager.
    form.Grid->setChecked(true);
    auto settings = NewSettings();
    settings->SetBoolean("actGrid", true);
    TFormDefaultsManager defaults(form.Form.get(), TFormDefaultsManager::GetDefaultSettingNameForControl,
                                  settings.get());
    defaults.InitializeControlsFromSettings();
    EXPECT_EQ(form.GridRuns, 0);
    EXPECT_TRUE(form.Grid->isChecked());
  }
  // An action that refuses the change is set to the stored state after it ran.
  TTestForm form;
  // Runs after the counting handler, as Qt calls handlers in the order of connecting. Triggering
  // checks the action, GridRuns becomes 1, and this handler unchecks it again.
  QObject::connect(form.Grid, &QAction::triggered, [&form] { form.Grid->setChecked(false); });
  auto settings = NewSettings();
  settings->SetBoolean("actGrid", true);
  TFormDefaultsManager defaults(form.Form.get(), TFormDefaultsManager::GetDefaultSettingNameForControl, settings.get());
  defaults.InitializeControlsFromSettings();
  // Still one run: the stored state is put back by setting it, not by triggering the action a
  // second time.
  EXPECT_EQ(form.GridRuns, 1);
  EXPECT_TRUE(form.Grid->isChecked());
}

TEST(FormDefaultsManagerTest, UnnamedOrMissingSettingsKeepTheDesign) {
  TTestForm form;
  // Differs from a new check box, so a manager that treated a missing setting as false would be
  // noticed.
  form.Check->setChecked(true);
  form.Name->setText(QStringLiteral("Design"));
  auto settings = NewSettings();
  settings->SetString("edName", "Stored");
  // Present in the settings all the same, so that the first manager can pass it over only because
  // of the empty name.
  settings->SetBoolean("chkInFrame", true);
  // Only the line edit has a setting name; the frame's check box is left alone.
  TFormDefaultsManager named(
      form.Form.get(), [](QObject* AComponent) { return AComponent->objectName() == "edName" ? "edName" : ""; },
      settings.get());
  // An empty setting name leaves a component out, even if the settings hold a value under its
  // object name.
  named.InitializeControlsFromSettings();
  EXPECT_EQ(form.Name->text(), QStringLiteral("Stored"));
  EXPECT_FALSE(form.InFrame->isChecked());
  // By object names: a check box without a setting keeps its state.
  TFormDefaultsManager all(form.Form.get(), TFormDefaultsManager::GetDefaultSettingNameForControl, settings.get());
  // Works on the same form and settings as before; only the naming function differs, and now
  // chkInFrame is found.
  all.InitializeControlsFromSettings();
  EXPECT_TRUE(form.Check->isChecked());
  EXPECT_TRUE(form.InFrame->isChecked());
  // Settings the caller owns are not written to any file.
  all.SaveControlsToSettings();
  // chkA was not among the settings before, and the fallback is false, so true can only come from
  // the save.
  EXPECT_TRUE(settings->GetBoolean("chkA", false));
  // The save went into the caller's object alone; no file name was ever made for it.
  EXPECT_TRUE(settings->CachedFileName().empty());
}

}  // namespace form_defaults_test
}  // namespace qvx
