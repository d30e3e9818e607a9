// The markup label: alignment, raw markup with the hidden toggle, accelerators.
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tests/shell_qt/ShellPictures.h"
#include "ui/shell/qt/QvxLabel.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {
namespace {

// The columns and rows that hold text (pixels darker than the light ground).
QRect InkOf(const QImage& AImage) {
  // The rectangle starts null, and uniting it with a pixel's 1x1 rectangle yields that pixel, so
  // the result is the tight bounds of the dark pixels. A picture with none returns a null
  // rectangle, which isEmpty() reports.
  QRect ink;
  for (int y = 0; y < AImage.height(); ++y)
    for (int x = 0; x < AImage.width(); ++x)
      if (qGray(AImage.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  return ink;
}

// Forces black on white, so the grey threshold of 128 in InkOf separates text from ground whatever
// the desktop theme. The label need not be shown, since grab() renders it off screen, and the same
// label can be pictured again after a property changes.
QImage Picture(TQvxLabel& ALabel, QSize ASize) {
  ALabel.resize(ASize);
  QPalette p = ALabel.palette();
  p.setColor(QPalette::Window, Qt::white);
  p.setColor(QPalette::WindowText, Qt::black);
  ALabel.setPalette(p);
  ALabel.setAutoFillBackground(true);
  return ALabel.grab().toImage();
}

TEST(MarkupLabel, AlignmentPlacesTheCaption) {
  TQvxLabel label(QStringLiteral("m^3#/s"));
  label.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  const QRect centred = InkOf(Picture(label, QSize(200, 30)));
  ASSERT_FALSE(centred.isEmpty());
  // The middle of the ink is compared with column 100, half of the 200 wide picture: ink from 80
  // to 119 gives 99, which is within the 2 allowed.
  EXPECT_LE(std::abs((centred.left() + centred.right()) / 2 - 100), 2);
  label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const QRect right = InkOf(Picture(label, QSize(200, 30)));
  // Columns run from 0 to 199, so 196 or more leaves at most three blank columns at the right
  // edge.
  EXPECT_GE(right.right(), 200 - 4);
  label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  const QRect left = InkOf(Picture(label, QSize(200, 30)));
  EXPECT_LE(left.left(), 3);
  EXPECT_EQ(left.width(), right.width());
  // The size it asks for holds the formatted caption.
  EXPECT_GE(label.sizeHint().width(), left.width());
}

TEST(MarkupLabel, MarkupIsDrawnRawWithTheToggleAndPlainWhenSuppressed) {
  TQvxLabel label(QStringLiteral("s_xx#^2#"));
  const QRect formatted = InkOf(Picture(label, QSize(200, 30)));
  // The toggle is set outside the label, so it is put back before the next picture. Otherwise the
  // suppression check below would measure the toggle as well.
  SetFormatDisabled(true);
  const QRect raw = InkOf(Picture(label, QSize(200, 30)));
  SetFormatDisabled(false);
  EXPECT_GT(raw.width(), formatted.width() + 10);  // "_", "#", "^" drawn as they are
  label.SetSuppressFormatting(true);
  const QRect plain = InkOf(Picture(label, QSize(200, 30)));
  EXPECT_GT(plain.width(), formatted.width() + 10);
}

TEST(MarkupLabel, AcceleratorsAreUnderlined) {
  TQvxLabel plain(QStringLiteral("File"));
  TQvxLabel accel(QStringLiteral("&File"));
  const QImage a = Picture(plain, QSize(100, 30));
  const QImage b = Picture(accel, QSize(100, 30));
  const QRect inkA = InkOf(a), inkB = InkOf(b);
  EXPECT_LE(std::abs(inkA.left() - inkB.left()), 1);  // no "&" drawn before the "F"
  // No letter of "File" goes below the baseline, so ink that reaches lower can come from the
  // accelerator's line.
  EXPECT_GT(inkB.bottom(), inkA.bottom());            // the line under the "F"
  TQvxLabel doubled(QStringLiteral("A&&B"));
  TQvxLabel single(QStringLiteral("A&B"));
  // "&&" draws one ampersand while "&B" turns into an underlined "B", so the doubled caption is
  // the wider by that extra character.
  EXPECT_GT(InkOf(Picture(doubled, QSize(100, 30))).width(), InkOf(Picture(single, QSize(100, 30))).width());
}

TEST(MarkupLabel, PicturedUnderX) {
  QWidget form;
  // The layout and the labels are children of the form on the stack, which deletes them when the
  // test ends.
  auto* layout = new QVBoxLayout(&form);
  for (const char* caption : {"@s#_yy#' [kN/m^2#]", "&Options", "u_x# (centre)", "Disabled @t#"}) {
    auto* label = new TQvxLabel(QString::fromUtf8(caption), &form);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(label);
  }
  // Index 3 is the fourth caption, "Disabled @t#", so the picture also shows markup in the
  // disabled colours.
  layout->itemAt(3)->widget()->setEnabled(false);
  form.resize(260, 150);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  test::GrabWindowPicture(form, "markup-labels");
}

}  // namespace
}  // namespace qvx
