// The link label and the base frame.
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/shell/qt/QvxFrame.h"
#include "ui/shell/qt/QvxLinkLabel.h"

namespace qvx {
namespace {

const QColor kBlue(0, 0, 255);
const QColor kPurple(128, 0, 128);

// Sends the event straight to the widget, so the result does not depend on where the real pointer
// is. sendEvent returns only after the widget has handled it, so the caller can check at once.
void HoverOver(QWidget* w) {
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
  QCoreApplication::sendEvent(w, &enter);
}

void Leave(QWidget* w) {
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(w, &leave);
}

TEST(LinkLabel, BlueUntilClickedThenPurpleUntilReset) {
  TQvxLinkLabel link(QStringLiteral("Open"));
  link.resize(60, 20);
  link.show();
  EXPECT_EQ(link.FontColor(), kBlue);
  // The label keeps the width it was given and does not shrink to its text.
  EXPECT_EQ(link.width(), 60);
  std::vector<QColor> colorsAtClick;
  // Records the colour while the handler runs; reading it after the click could not tell whether
  // the link was marked before or after the call.
  link.OnClick = [&] { colorsAtClick.push_back(link.FontColor()); };
  QTest::mouseClick(&link, Qt::LeftButton);
  // Visited first, then the owner's handler.
  ASSERT_EQ(colorsAtClick.size(), 1u);
  EXPECT_EQ(colorsAtClick[0], kPurple);
  QTest::mouseClick(&link, Qt::LeftButton);
  EXPECT_EQ(link.FontColor(), kPurple);
  link.SetVisited(false);
  EXPECT_EQ(link.FontColor(), kBlue);
  // A right click is no click.
  QTest::mouseClick(&link, Qt::RightButton);
  EXPECT_FALSE(link.Visited());
}

TEST(LinkLabel, OwnColoursApplyOnlyWithoutAutomaticColours) {
  TQvxLinkLabel link;
  // The colour is stored but not shown while automatic colours are on.
  link.SetColorVisited(Qt::red);
  EXPECT_EQ(link.FontColor(), kBlue);  // automatic colours still on
  link.SetAutoColors(false);
  link.SetColorUnvisited(Qt::darkGreen);
  EXPECT_EQ(link.FontColor(), QColor(Qt::darkGreen));
  link.SetColorVisited(Qt::darkRed);  // not visited: the shown colour stays
  EXPECT_EQ(link.FontColor(), QColor(Qt::darkGreen));
  // Marking the link as visited brings up the dark red that was stored earlier without being
  // shown.
  link.SetVisited(true);
  EXPECT_EQ(link.FontColor(), QColor(Qt::darkRed));
  // Automatic colours win again over the stored ones, and the link is still visited, hence purple
  // and not blue.
  link.SetAutoColors(true);
  EXPECT_EQ(link.FontColor(), kPurple);
}

TEST(LinkLabel, UnderlinedWithAHandOnlyWhileTheMouseIsOver) {
  TQvxLinkLabel link(QStringLiteral("Help"));
  QFont underlined = link.font();
  underlined.setUnderline(true);
  // The label has to drop this underline on leaving instead of restoring the font it had before
  // the mouse came.
  link.setFont(underlined);  // as a designer might have set it
  int entered = 0, left = 0;
  link.OnMouseEnter = [&] { ++entered; };
  link.OnMouseLeave = [&] { ++left; };
  HoverOver(&link);
  EXPECT_TRUE(link.font().underline());
  EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
  Leave(&link);
  EXPECT_FALSE(link.font().underline());
  EXPECT_EQ(link.cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(left, 1);
}

// A frame on a screen of chosen pixels per inch.
class TFrameOnScreen : public TfrQvxFrame {
public:
  // Replaces the real screen's resolution, so that the expected sizes hold on any display. FPPI is
  // public because a test changes it between two moves to stand for another screen.
  explicit TFrameOnScreen(int APPI) : FPPI(APPI) {}
  int FPPI;

protected:
  int ScreenPixelsPerInch(const QWidget*) const override { return FPPI; }
};

// A frame without a parent has no form to take sizes or a font from, so it must bring its own: 320
// by 240 with Tahoma at 11 pixels.
TEST(BaseFrame, MeasuresAndPaintsBeforeItHasAParent) {
  TfrQvxFrame frame;
  EXPECT_EQ(frame.size(), QSize(320, 240));
  EXPECT_EQ(frame.font().family(), QStringLiteral("Tahoma"));
  EXPECT_EQ(frame.font().pixelSize(), 11);
  auto* edit = new QLineEdit(&frame);
  edit->setText(QStringLiteral("measured"));
  EXPECT_GT(edit->sizeHint().width(), 0);
  const QPixmap picture = frame.grab();
  EXPECT_EQ(picture.size(), QSize(320, 240));
  // Zero stands for "no form so far", so there is nothing to scale back from on the first arrival.
  EXPECT_EQ(frame.PreviousParentPPI(), 0);
}

TEST(BaseFrame, ScaledOnceWhenItArrivesOnAFormOfAnotherScreen) {
  QWidget form;
  auto* panelA = new QWidget(&form);
  auto* panelB = new QWidget(&form);
  form.show();
  auto* frame = new TFrameOnScreen(144);
  auto* edit = new QLineEdit(frame);
  edit->setGeometry(10, 20, 100, 22);
  // The design is made for 96 pixels per inch, so arriving at 144 scales by 144 / 96 = 1.5: 320 x
  // 240 becomes 480 x 360, and the edit's height 22 becomes 33.
  frame->SetParent(panelA);
  EXPECT_EQ(frame->PreviousParentPPI(), 144);
  EXPECT_EQ(frame->size(), QSize(480, 360));
  EXPECT_EQ(edit->geometry(), QRect(15, 30, 150, 33));
  EXPECT_EQ(frame->font().pixelSize(), 17);  // 11 x 1.5, rounded
  // Qt hides a widget when its parent changes, so SetParent has to show the frame again.
  EXPECT_TRUE(frame->isVisible());
  // Another panel of the same form: no second scaling.
  frame->SetParent(panelB);
  EXPECT_EQ(frame->size(), QSize(480, 360));
  // A form on a screen of 96 pixels per inch scales back from the previous one.
  QWidget other;
  other.show();
  // Set before the move, because the frame asks for the resolution as it arrives. The factor is
  // now 96 / 144, which takes 480 x 360 back to 320 x 240.
  frame->FPPI = 96;
  frame->SetParent(&other);
  EXPECT_EQ(frame->size(), QSize(320, 240));
  EXPECT_EQ(frame->PreviousParentPPI(), 96);
  // Off every form: nothing remembered.
  frame->SetParent(nullptr);
  EXPECT_EQ(frame->PreviousParentPPI(), 0);
  // Without a parent no widget owns the frame any more, so the test deletes it.
  delete frame;
}

TEST(BaseFrame, ChildrenWithTheFramesOldFontFollowItsNewFont) {
  QWidget form;
  QFont formFont(QStringLiteral("DejaVu Sans"));
  formFont.setPixelSize(10);
  form.setFont(formFont);
  auto* frame = new TFrameOnScreen(96);
  QFont small(QStringLiteral("Tahoma"));
  small.setPixelSize(8);
  frame->setFont(small);
  auto* same = new QLineEdit(frame);
  // Set explicitly to the frame's own font, so Qt's inheritance would not change it; the frame has
  // to pass on its new font itself.
  same->setFont(small);
  auto* other = new QLineEdit(frame);
  QFont serif(QStringLiteral("DejaVu Serif"));
  serif.setPixelSize(16);
  // This font differs from the frame's, so it keeps its face and only its size follows the change
  // from 8 to 10 pixels.
  other->setFont(serif);
  // No font is set here, so this one follows the frame by Qt's own inheritance.
  auto* inheriting = new QLineEdit(frame);
  // The frame takes its parent's font (face DejaVu Sans, 10 pixels).
  frame->setAttribute(Qt::WA_SetFont, false);
  frame->SetParent(&form);
  EXPECT_EQ(frame->font().family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(same->font().family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(same->font().pixelSize(), 10);
  EXPECT_EQ(other->font().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(other->font().pixelSize(), 20);  // 16 x 10 / 8
  EXPECT_EQ(inheriting->font().pixelSize(), 10);
}

}  // namespace
}  // namespace qvx
