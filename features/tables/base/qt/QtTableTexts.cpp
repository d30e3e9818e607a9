/*
 * Translates the texts of table windows into Qt strings and paints formatted text centred in a
 * rectangle.
 */
#include "features/tables/base/qt/QtTableTexts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include "core/CanvasRestorer.h"
#include "core/ClassesTypes.h"
#include "core/Translate.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/qt/QtPainterCanvas.h"

namespace qvx {

QString TrText(std::string_view AText) { return QString::fromStdString(TranslateText(AText)); }

namespace {

// Empty texts are returned as they are, without a lookup.
QString Translated(const QString& AText) {
  return AText.isEmpty() ? AText : QString::fromStdString(TranslateText(AText.toStdString()));
}

}  // namespace

// The text now in each widget serves as the key for its translation, so this belongs after the
// form has its texts and should run once: a second run would look up texts already translated.
// Children at every depth are reached.
void TranslateWidgetTexts(QWidget& AForm) {
  if (!IsTranslationActive()) return;
  AForm.setWindowTitle(Translated(AForm.windowTitle()));
  for (QLabel* label : AForm.findChildren<QLabel*>()) label->setText(Translated(label->text()));
  for (QAbstractButton* button : AForm.findChildren<QAbstractButton*>()) button->setText(Translated(button->text()));
  for (QGroupBox* box : AForm.findChildren<QGroupBox*>()) box->setTitle(Translated(box->title()));
  for (QComboBox* combo : AForm.findChildren<QComboBox*>())
    for (int i = 0; i < combo->count(); ++i) combo->setItemText(i, Translated(combo->itemText(i)));
}

void DrawFormattedTextCentred(QPainter& APainter, const QRect& ARect, std::string_view AText, int AFontHeight,
                              int AColor) {
  TQtPainterCanvas canvas(APainter);
  canvas.SetFontName("Tahoma");
  canvas.SetFontHeight(AFontHeight);
  canvas.SetFontColor(AColor);
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  const TRect rect{ARect.left(), ARect.top(), ARect.right() + 1, ARect.bottom() + 1};
  // Measured only after the font is set, as the extents depend on it.
  const int width = FormattedTextExtent(canvas, AText);
  const int height = FormattedTextVerticalExtent(canvas, AText);
  // A text 40 wide in a rectangle of 100 starts 30 from the left. A wider text gets a negative
  // offset and sticks out on both sides.
  const int x = rect.Left + (rect.Right - rect.Left - width) / 2;
  const int y = rect.Top + (rect.Bottom - rect.Top - height) / 2;
  DrawFormattedText(canvas, x, y, 0, AText, TPosition::pLeft);
}

}  // namespace qvx
