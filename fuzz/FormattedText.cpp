// Texts with the drawing markup (view titles, unit and quantity captions, saved
// descriptions): each input is measured and drawn at every anchor and at a few
// angles on a recording canvas, and converted to plain, report and file-name
// text. Drawing must leave the canvas's font and brush as they were, and every
// coordinate drawn must be a sane pixel.
#include <cstdlib>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "runtime/Enum.h"
#include "tests/support/RecordingCanvas.h"
#include "visualization/core/StringDrawingUtil.h"

namespace formatted_text_fuzz {

using namespace qvx;

void Require(bool ACondition) {
  if (!ACondition) std::abort();
}

}  // namespace formatted_text_fuzz

QVX_FUZZ_TARGET(FormattedText, AData, ASize) {
  using namespace qvx;
  using formatted_text_fuzz::Require;
  // Long captions add nothing the short ones do not reach.
  if (ASize > 256) return 0;
  const std::string text(reinterpret_cast<const char*>(AData), ASize);
  test::TRecordingCanvas canvas;
  for (const int angle : {0, 450}) {
    FormattedTextWidth(canvas, angle, text);
    FormattedTextHeight(canvas, angle, text);
    FormattedTextWidth(canvas, angle, text, false, true);
    for (std::size_t p = 0; p < EnumCount<TPosition>(); ++p) {
      DrawFormattedText(canvas, 100, 100, angle, text, static_cast<TPosition>(p), false, p % 2 == 0);
      Require(canvas.GetFontHeight() == 11 && canvas.GetFontOrientation() == 0);
      Require(canvas.GetBrushStyle() == TBrushStyle::bsSolid && canvas.GetFontStyle().Empty());
    }
  }
  DrawFormattedTextInRect(canvas, {0, 0, 50, 20}, text, TPosition::pCenterXY, 2);
  Require(canvas.CoordinatesWithin(1 << 20));
  FormattedTextToPlainText(text);
  FormattedTextToReportText(text);
  TextToFileName(text);
  FormattedTextToFileName(text);
  EscapeFormatCodes(text);
  RemoveAccelerators(text);
  return 0;
}
