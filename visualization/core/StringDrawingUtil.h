// The program's text markup and its drawing: one home for texts that carry
// superscripts, subscripts and Greek letters, on every canvas (legends, plot
// titles, rulers, text bitmaps, report texts).
//
// Markup, read left to right:
//   "^"  opens a superscript group (smaller, raised)
//   "_"  opens a subscript group (smaller, lowered)
//   "@"  opens a Greek group: the next run of ordinary characters (or the next
//        escaped character) is drawn as Greek letters ("@s" shows σ)
//   "#"  closes the innermost open group; ignored when none is open
//   "\"  takes the next character literally; a final "\" is dropped
// Groups nest; groups still open at the end are closed implicitly. A power of
// ten is written "*10^" + exponent + "#" (FloatToFormattedText, core/NumberFormat.h)
// and shown with the multiplication sign: "5.00*10^-3#" draws and reads "5.00×10⁻³".
//
// Greek groups are drawn with the Greek letters of the current face (the fonts
// here carry them), so a text measures and draws in one face throughout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClassesTypes.h"
#include "core/NumberFormat.h"
#include "runtime/Enum.h"

namespace qvx {

class TCanvas;

// The anchor of a drawn text relative to the given point. Drawing moves the
// point for pRight, pCenterX, pCenterY, pCenterXY, pPoint and pRightCenterY; the
// others place the text's top-left corner at the point.
// clang-format off
#define QVX_TEXT_POSITION(X)                                                                          \
  X(pLeft) X(pRight) X(pCenterX) X(pCenterY) X(pFCenterY) X(pCenterXY) X(pPoint) X(pRightCenterY)     \
  X(pBottomLeft) X(pBottomRight) X(pBottomCenter)
// clang-format on
QVX_ENUM(TPosition, std::uint8_t, QVX_TEXT_POSITION)
#undef QVX_TEXT_POSITION

// --- Text conversions ---------------------------------------------------------

// The Greek letter (UTF-8) that "@" + ALetter stands for; other letters stay themselves.
std::string MarkupGreekLetter(char32_t ALetter);
// Plain text for captions and table cells: every "#" removed, "@x" turned into
// its Greek letter; "^", "_" and "\" stay.
std::string FormattedTextToPlainText(std::string_view AText);
// Readable text where only plain text fits (menus, window titles, tab names):
// the markup's codes removed and escapes resolved, "@x" runs turned into Greek
// letters, and a raised or lowered group of digits and signs written with the
// Unicode superscript or subscript characters ("10^-3#" gives "10⁻³",
// "σ'_1#" gives "σ'₁"); other raised groups and lowered axis letters stay on
// the line ("u_x#" gives "ux"), other lowered groups keep their "_"
// ("p_active#" gives "p_active", "σ'_1,max#" "σ'_1,max"); a power of ten reads
// "×10⁻³".
std::string FormattedTextToReadableText(std::string_view AText);
// Text handed to reports: "@x" becomes the Greek letter and a "#" right after it
// is dropped; a text holding "^" or "_" gets a "#" in front.
std::string FormattedTextToReportText(std::string_view AText);
// "_" and "^" escaped with "\", so that table values show them literally.
std::string EscapeSubAndSuperscriptCodes(std::string_view AText);
// The text without "#", "*", ",", "<", ">", "@", "|" and "\", and "/" written
// "-" (a step's "(2/5)" gives "(2-5)"), for the default file names of exported
// pictures, charts and tables.
std::string TextToFileName(std::string_view AText);
// The file name of a text with markup (a view's description, a table's caption):
// TextToFileName of its readable text ("u_z# [Phase\_1] (1/3)" gives "uz [Phase_1] (1-3)").
std::string FormattedTextToFileName(std::string_view AText);
// Mode 0 removes every "@", "#", "_" and "^"; mode 1 escapes each with "\".
// Any other mode raises EArgumentException "Invalid ReplaceMode: %d".
std::string ReplaceFormatCodes(std::string_view AText, int AMode);
std::string EscapeFormatCodes(std::string_view AText);
// Every "&" removed, except that "&&" leaves one "&".
std::string RemoveAccelerators(std::string_view AText);

// Where a text with markup may go on on a new line: the blanks that lie outside every markup group and every
// bracket, each with whether a comma stands before it (the first choice: ", " parts a title's pieces, a blank
// inside "(0.000, 1.000)" never breaks it).
struct TFormattedTextBreak {
  std::size_t Blank = 0;  // the blank's offset; the line ends before it, the next begins after it
  bool AfterComma = false;
};
std::vector<TFormattedTextBreak> FormattedTextBreaks(std::string_view AText);

// --- Numbers -----------------------------------------------------------------

// A short text of a number for hints and labels: exponent form ("5e-3", "1.25e4")
// with at most AExponentDigits significant digits when 1e-20 < |AValue| <
// ALowerLimit or AValue >= AUpperLimit; else fixed form with at most
// AFixedDecimals decimals, trailing zeros removed ("12.5", "-3"). The decimal
// separator is the user's.
std::string FloatToCompactText(double AValue, double ALowerLimit, double AUpperLimit, int AFixedDecimals,
                               int AExponentDigits);
// A number text's exponent ("e" or "E") in the markup: "5e-3" gives "5*10^-3#",
// "1.5E+004" gives "1.5*10^4#"; a text without exponent is unchanged.
std::string ExponentToFormattedText(std::string_view ANumberText);

// --- Measuring and drawing ----------------------------------------------------
// Angles are in tenths of a degree, counter-clockwise. APlain measures and draws
// the text as it stands, ignoring the markup. AStripAmpersand/AShowAccelerators
// treat "&" as a menu accelerator mark.

// Width and height in pixels of the text's bounding box at the angle, in the canvas's current font.
int FormattedTextWidth(TCanvas& ACanvas, int AAngle, std::string_view AText, bool APlain = false,
                       bool AStripAmpersand = false);
int FormattedTextHeight(TCanvas& ACanvas, int AAngle, std::string_view AText, bool APlain = false,
                        bool AStripAmpersand = false);
// Draws the text anchored at (X, Y). The canvas's font is the same afterwards.
void DrawFormattedText(TCanvas& ACanvas, int X, int Y, int AAngle, std::string_view AText,
                       TPosition APosition = TPosition::pLeft, bool APlain = false, bool AShowAccelerators = false);
// Draws the text unrotated inside the rectangle with a margin, clipped to it.
void DrawFormattedTextInRect(TCanvas& ACanvas, const TRect& ARect, std::string_view AText, TPosition APosition,
                             int AMargin, bool APlain = false, bool AShowAccelerators = false);

// The advance width of the text at angle 0 (the markup's rendering in measuring mode).
int FormattedTextExtent(TCanvas& ACanvas, std::string_view AText);
// The unrotated height of the text with its raised and lowered groups.
int FormattedTextVerticalExtent(TCanvas& ACanvas, std::string_view AText);

// Whether the markup is drawn raw (the hidden toggle FORMAT_DISABLED, read once
// when the visualization core starts).
bool IsFormatDisabled();
void SetFormatDisabled(bool AValue);

}  // namespace qvx
