// The "Create animation" dialog over the fake project with the small phase
// list: what it shows without kept settings, its edits' rules, the compressor
// list, the steps it hands out per call type, and what OK and Cancel keep.
// Under X the dialog is also grabbed (QVX_PICTURE_DIR keeps the picture).
#include "ui/views/qt/AnimationSettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "model/datamodel/MshGeometry.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/StepPhaseList.h"
#include "ui/views/qt/FrameSelectSteps.h"

namespace qvx {
namespace animation_settings_form_test {

// Deliberately not in alphabetical order: in the sorted list MJPEG has index 0 and raw video index
// 1, the reverse of their places here.
const std::vector<TAviCompressor> kCompressors{{"raw video", "rawvideo", "IYUV"},
                                               {"MJPEG (Motion JPEG)", "mjpeg", "MJPG"}};

// Sets up a fake project with the small phase list. Phases is declared before Project and so
// outlives it, which matters because the project is given pointers into Phases.
class AnimationSettingsFormTest : public ::testing::Test {
protected:
  AnimationSettingsFormTest() {
    Project.SetPhaseList(&Phases.List);
    Project.SetPhaseResults(Phases.Results.get());
    Project.SetStepFileNamer(Phases.StepFileNamer());
  }
  // Each call builds a new dialog for a view of 600 × 400, so a second call shows what the first
  // dialog kept. An empty vector stands for a machine without compressors.
  std::unique_ptr<TFrmAnimationSettings> Make(std::optional<std::vector<TAviCompressor>> ACompressors = kCompressors) {
    return std::make_unique<TFrmAnimationSettings>(nullptr, Project, 600, 400, std::move(ACompressors), "/opt/program");
  }

  test::ScopedRegistry Registry;
  test::ScopedPrompts Prompts;
  test::StepPhaseList Phases;
  test::FakeVisualizationProject Project;
};

TEST_F(AnimationSettingsFormTest, WithoutKeptSettingsTheViewsSizeAndTheDefaultsAreShownAndTheEditsFollowTheirRules) {
  auto form = Make();
  EXPECT_EQ(form->windowTitle(), "Create animation");
  EXPECT_EQ(form->ImageWidth(), 600);
  EXPECT_EQ(form->ImageHeight(), 400);
  EXPECT_EQ(form->SpeedEdit()->text(), "30");
  EXPECT_EQ(form->AniSpeed(), 30.0);
  EXPECT_EQ(form->RotateSteps(), 90);
  EXPECT_TRUE(form->LockAspectRatioBox()->isChecked());
  // With the ratio locked the height is computed from the width, so its edit is closed.
  EXPECT_FALSE(form->HeightEdit()->isEnabled());
  EXPECT_TRUE(form->Legend());
  // The list is sorted: "MJPEG ..." before "raw video".
  ASSERT_EQ(form->CompressorList()->count(), 2);
  EXPECT_EQ(form->CompressorList()->currentText(), "MJPEG (Motion JPEG)");
  EXPECT_EQ(form->Compressor()->Encoder, "mjpeg");
  EXPECT_TRUE(form->AboutButton()->isEnabled());
  EXPECT_EQ(form->AnimationFilename(), "/opt/program/Untitled.avi");

  // Width 800 with the lock on: 800 × 400 / 600 = 533.
  form->WidthEdit()->selectAll();
  // Typed key by key, because setText would bypass an input check that applies only to the user's
  // typing. The "x" is dropped and "800" remains.
  QTest::keyClicks(form->WidthEdit(), "8x00");
  EXPECT_EQ(form->WidthEdit()->text(), "800") << "letters are not taken";
  EXPECT_EQ(form->ImageHeight(), 533);
  // "800" has room for three more digits, so the fourth zero is refused.
  QTest::keyClicks(form->WidthEdit(), "0000");
  EXPECT_EQ(form->WidthEdit()->text(), "800000") << "six digits at most";

  // "0" rotation steps: no rotation; ticking it again brings 90 back.
  form->RotateCameraBox()->click();
  ASSERT_TRUE(form->RotateCamera());
  // The zero works at once, without leaving the edit: the rotation is switched off and the edit is
  // disabled.
  form->RotationStepsEdit()->setText("0");
  EXPECT_FALSE(form->RotateCamera());
  EXPECT_FALSE(form->RotationStepsEdit()->isEnabled());
  form->RotateCameraBox()->click();
  // The 0 is not remembered as the number of steps; otherwise ticking the box again would still
  // give no rotation.
  EXPECT_EQ(form->RotateSteps(), 90);
  EXPECT_TRUE(form->RotationStepsEdit()->isEnabled());

  // Names get ".avi" when the edit is left.
  for (const auto& [typed, completed] : std::vector<std::pair<QString, QString>>{
           {"/films/box", "/films/box.avi"}, {"/films/box.", "/films/box.avi"}, {"/films/box.mp4", "/films/box.mp4"}}) {
    // Three cases: no extension gets ".avi", a trailing dot is completed to ".avi", and another
    // extension such as ".mp4" stays.
    form->FileNameEdit()->setText(typed);
    // setText does not emit editingFinished, so the signal is sent by hand to act as leaving the
    // edit.
    Q_EMIT form->FileNameEdit()->editingFinished();
    EXPECT_EQ(form->FileNameEdit()->text(), completed);
  }
  // The 3D project has no rulers, whatever is kept.
  form->ShowRulersBox()->setChecked(true);
  // The box is ticked, yet the answer is still no: the getter looks at the project as well as at
  // the box.
  EXPECT_FALSE(form->Rulers());
}

TEST_F(AnimationSettingsFormTest, OkKeepsTheSettingsCancelKeepsNothingAndAnUnknownCompressorSelectsTheFirst) {
  {
    auto form = Make();
    form->SpeedEdit()->setText("25");
    // Index 1 is "raw video", which is not the default, so a choice kept by mistake would be a
    // real change.
    form->CompressorList()->setCurrentIndex(1);
    form->reject();
  }
  EXPECT_EQ(Make()->SpeedEdit()->text(), "30") << "cancel kept nothing";
  {
    auto form = Make();
    form->SpeedEdit()->setText("25");
    // Unticking the lock opens the height edit, so that the height can be set apart from the
    // width.
    form->LockAspectRatioBox()->click();
    // Under the lock the width 600 would give 400 again, so reading back 300 proves that the
    // height itself was kept.
    form->HeightEdit()->setText("300");
    form->CompressorList()->setCurrentIndex(1);
    form->OkButton()->click();
  }
  // A new dialog over the same project and the same scoped registry, so values other than the
  // defaults can only come from what OK kept.
  auto again = Make();
  EXPECT_EQ(again->SpeedEdit()->text(), "25");
  EXPECT_EQ(again->ImageHeight(), 300);
  EXPECT_FALSE(again->LockAspectRatioBox()->isChecked());
  EXPECT_EQ(again->CompressorList()->currentText(), "raw video");
  // The kept compressor is not installed: the first is chosen.
  auto other = Make(std::vector<TAviCompressor>{{"FFmpeg video codec #1", "ffv1", "FFV1"}, kCompressors[1]});
  // The kept "raw video" is missing from this list, and "FFmpeg" sorts before "MJPEG", so it takes
  // index 0.
  EXPECT_EQ(other->CompressorList()->currentText(), "FFmpeg video codec #1");
  // No compressor at all: list and About off, none handed out.
  auto none = Make(std::vector<TAviCompressor>{});
  EXPECT_FALSE(none->CompressorList()->isEnabled());
  EXPECT_FALSE(none->AboutButton()->isEnabled());
  // The compressor is an optional, so a caller has to test it before use, as it is empty here.
  EXPECT_FALSE(none->Compressor().has_value());
}

TEST_F(AnimationSettingsFormTest, TheStepsHandedOutFollowTheCallType) {
  // For both call types the dialog has no steps to offer. Rotation is then the only movement left,
  // so it is on and cannot be unticked.
  for (const int callType : {1, 9}) {
    SCOPED_TRACE(callType);
    // Set before Make, because the step tree and the rotation box are checked straight after the
    // dialog is built. The project is shared, so the type stays until the next change.
    Project.GetDataModel()->SetCallType(static_cast<TCallType>(callType));
    auto form = Make();
    EXPECT_TRUE(form->Steps().empty());
    EXPECT_EQ(form->StepFrame().View()->topLevelItemCount(), 0);
    EXPECT_TRUE(form->RotateCamera());
    EXPECT_FALSE(form->RotateCameraBox()->isEnabled());
  }
  Project.GetDataModel()->SetCallType(TCallType::cltCalculationResults);
  auto form = Make();
  TFrameSelectSteps& frame = form->StepFrame();
  ASSERT_EQ(frame.View()->topLevelItemCount(), Phases.List.Count());
  // Everything ticked: the saved steps of every phase, by step number.
  std::vector<std::int32_t> numbers;
  for (const auto& step : form->Steps()) numbers.push_back(step->StepNr().FValue);
  // Step 2 is not among them, so the numbers have a gap and cannot be confused with positions.
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{0, 1, 3, 4, 5}));
  // Unticking the second phase's line drops its steps.
  QTreeWidgetItem* excavation = frame.View()->topLevelItem(1);
  // A change on the phase's line has to pass down to its steps: 1 and 3 belong to this phase and
  // drop out, while 0, 4 and 5 stay.
  excavation->setCheckState(TStepSelectionTree::colPhaseStep, Qt::Unchecked);
  numbers.clear();
  for (const auto& step : form->Steps()) numbers.push_back(step->StepNr().FValue);
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{0, 4, 5}));
  EXPECT_EQ(excavation->child(0)->checkState(TStepSelectionTree::colPhaseStep), Qt::Unchecked);
}

TEST_F(AnimationSettingsFormTest, UnderX_TheDialogShowsItsGroupsAndTheStepTree) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  auto form = Make();
  form->show();
  // The layout gives the widgets their final sizes when the window is shown, so sizes are compared
  // only after this.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  EXPECT_GE(form->width(), 494);
  EXPECT_GE(form->height(), 555);
  for (QPushButton* button : form->findChildren<QPushButton*>())
    // The "..." button is kept narrow.
    if (button->isVisible() && button->text() != "...") {
      // A button narrower than its size hint would cut off its text.
      EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
  for (QCheckBox* box : form->findChildren<QCheckBox*>())
    if (box->isVisible()) {
      EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
    }
  QTreeWidget& tree = *form->StepFrame().View();
  // An item under a collapsed parent has no visible rectangle, so the tree is opened before
  // positions are compared.
  tree.expandAll();
  // A larger left edge means that the step is indented under its phase.
  EXPECT_GT(tree.visualItemRect(tree.topLevelItem(1)->child(0)).left(),
            tree.visualItemRect(tree.topLevelItem(1)).left())
      << "steps are drawn beneath their phase";
  const QImage picture = form->grab().toImage();
  ASSERT_FALSE(picture.isNull());
  if (const char* dir = std::getenv("QVX_PICTURE_DIR"))
    picture.save(QDir(QString::fromUtf8(dir)).filePath("animation_settings_form.png"));
}

}  // namespace animation_settings_form_test
}  // namespace qvx
