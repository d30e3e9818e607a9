// Texts of the table windows on their way to the screen: translation of a
// form's captions, and formatted text (superscripts, subscripts, Greek
// letters) drawn with a painter.
#pragma once

#include <QString>

#include <string>
#include <string_view>

class QPainter;
class QRect;
class QWidget;

namespace qvx {

// The program's translation of a text, as a QString.
QString TrText(std::string_view AText);
// Translates the window title and the texts of the form's labels, buttons,
// check boxes, group boxes and combo-box items (when translation is active).
void TranslateWidgetTexts(QWidget& AForm);
// Draws the formatted text centred in the rectangle with the painter's font
// height and pen colour.
void DrawFormattedTextCentred(QPainter& APainter, const QRect& ARect, std::string_view AText, int AFontHeight,
                              int AColor);

}  // namespace qvx
