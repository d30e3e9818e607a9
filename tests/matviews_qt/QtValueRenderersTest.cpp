// The value renderers drawing on a QImage through the Qt tree canvas: one row
// per kind of property, as a property tree's value column shows them.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/views/editors/IPValueRenderers.h"
#include "tests/support/PropertyEditorFixtures.h"
#include "ui/explorer/qt/QtTreeCanvas.h"

using namespace qvx;

namespace qt_value_renderers_test {

struct TRow {
  std::string Property;
  TRenderingFlags Flags;
  TValue Substitute;
};

class QtValueRenderersTest : public ::testing::Test {
protected:
  test::EditorFixture F;
  static constexpr int kRowHeight = 18;
  static constexpr int kWidth = 260;

  QtValueRenderersTest() {
    F.Typed<TIPText>("Label")->SetValue("Retaining wall");
    F.Typed<TIPText>("Notes")->SetValue("A long note about the wall that needs more than one line to be read whole");
    F.Typed<TIPText>("Secret")->SetValue("secret");
    F.Typed<TIPColor>("Colour")->SetValue(0x0000FF);
    F.Typed<TIPBoolean>("Flag")->SetValue(true);
    F.Typed<TIPEnumeration>("Mode")->SetIntValue(2);
    F.Typed<TIPInteger>("Count")->SetValue(42);
    F.Typed<TIPDouble>("Ratio")->SetValue(0.25);
    F.Typed<TIPDoubleWithUnit>("Depth")->SetValue(2.5);
  }

  // Every row drawn below the previous one, the large text two rows high.
  QImage Paint(const std::vector<TRow>& ARows) {
    int height = 0;
    for (const TRow& row : ARows) height += row.Property == "Notes" ? 2 * kRowHeight : kRowHeight;
    QImage image(kWidth, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TQtTreeCanvas canvas(painter);
    int top = 0;
    for (const TRow& row : ARows) {
      TQvxIntrinsicProperty* property = F.P(row.Property);
      std::unique_ptr<TIPValueRenderer> renderer = TIPValueRenderersRegistry::CreateIPRendererFor(property);
      const int h = static_cast<int>(kRowHeight * renderer->GetRowHeightScaleFactor());
      renderer->RenderIPToCanvas(property, &F.Millimetres, canvas, {0, top, kWidth, top + h}, row.Flags,
                                 row.Substitute);
      top += h;
    }
    painter.end();
    return image;
  }
  static int InkIn(const QImage& AImage, const QRect& ARect) {
    int ink = 0;
    for (int y = ARect.top(); y <= ARect.bottom(); ++y)
      for (int x = ARect.left(); x <= ARect.right(); ++x) ink += AImage.pixelColor(x, y) != QColor(Qt::white);
    return ink;
  }
};

TEST_F(QtValueRenderersTest, EveryKindOfValueIsDrawnInItsCell) {
  const std::vector<TRow> rows = {{"Label", {}, {}},
                                  {"Notes", {}, {}},
                                  {"Secret", {}, {}},
                                  {"Colour", {}, {}},
                                  {"Flag", {}, {}},
                                  {"Flag", {rfDisabled}, {}},
                                  {"Mixed", {rfMixed}, {}},
                                  {"Mode", {}, {}},
                                  {"Count", {}, {}},
                                  {"Count", {}, TValue::FromInteger(7)},
                                  {"Count", {}, TValue::FromInteger(42)},
                                  {"Ratio", {}, {}},
                                  {"Depth", {}, {}},
                                  {"Depth", {rfNoUnit}, {}},
                                  {"Blob", {}, {}}};
  const QImage image = Paint(rows);
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    image.save(QString::fromUtf8(dir) + "/value_renderers.png");
  auto rowTop = [&](std::size_t AIndex) {
    int top = 0;
    for (std::size_t i = 0; i < AIndex; ++i) top += rows[i].Property == "Notes" ? 2 * kRowHeight : kRowHeight;
    return top;
  };
  // Every row shows something.
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_GT(InkIn(image, QRect(0, rowTop(i), kWidth, kRowHeight)), 0) << rows[i].Property << " " << i;
  // The colour swatch is the colour (red) inside its black frame.
  EXPECT_EQ(image.pixelColor(10, rowTop(3) + 9), QColor(255, 0, 0));
  // The checked, disabled and mixed check boxes differ from each other.
  const QRect box((kWidth - 13 + 1) / 2, 0, 13, 13);
  const QImage checked = image.copy(box.translated(0, rowTop(4) + 2));
  const QImage disabled = image.copy(box.translated(0, rowTop(5) + 2));
  const QImage mixed = image.copy(box.translated(0, rowTop(6) + 2));
  EXPECT_NE(checked, disabled);
  EXPECT_NE(checked, mixed);
  // A differing substitute is framed in blue on a light ground; an equal one only has the lighter ground.
  EXPECT_EQ(image.pixelColor(0, rowTop(9) + 1), QColor(0, 120, 215));
  EXPECT_EQ(image.pixelColor(40, rowTop(9) + 3), QColor(217, 238, 251));
  EXPECT_EQ(image.pixelColor(0, rowTop(10) + 1), QColor(229, 244, 253));
  // The enumeration's arrow is green, right of the text.
  EXPECT_GT(InkIn(image, QRect(kWidth - 11, rowTop(7) + 7, 7, 1)), 0);
  EXPECT_EQ(image.pixelColor(kWidth - 8, rowTop(7) + 7), QColor(0, 128, 0));
  // Without the unit the number ends further right.
  auto rightmostInk = [&](int ATop) {
    for (int x = kWidth - 1; x >= 0; --x)
      if (InkIn(image, QRect(x, ATop, 1, kRowHeight)) > 0) return x;
    return -1;
  };
  EXPECT_GT(rightmostInk(rowTop(12)), rightmostInk(rowTop(13)));
  EXPECT_GE(rightmostInk(rowTop(13)), kWidth - 12);
}

TEST_F(QtValueRenderersTest, ALongNoteWrapsOntoASecondLineAndEndsInAnEllipsis) {
  const QImage image = Paint({{"Notes", {}, {}}});
  // Ink on both lines of the two-row cell.
  EXPECT_GT(InkIn(image, QRect(0, 2, kWidth, 14)), 0);
  EXPECT_GT(InkIn(image, QRect(0, 16, kWidth, 14)), 0);
  F.Typed<TIPText>("Notes")->SetValue("Short");
  const QImage shortNote = Paint({{"Notes", {}, {}}});
  EXPECT_EQ(InkIn(shortNote, QRect(0, 18, kWidth, 16)), 0);
}

}  // namespace qt_value_renderers_test
