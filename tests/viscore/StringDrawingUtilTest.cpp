#include "visualization/core/StringDrawingUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "tests/support/MessageOf.h"
#include "tests/support/RecordingCanvas.h"

namespace qvx {
namespace string_drawing_util_test {

using test::TCanvasOp;
using test::TRecordingCanvas;

// A long title goes on on a new line at its blanks outside brackets and markup groups; those after a comma are
// marked, as the places to break first.
TEST(StringDrawingUtilTest, TheBreaksOfATextWithMarkup) {
  struct TCase {
    const char* Text;
    std::vector<std::size_t> Blanks;
    std::vector<bool> AfterComma;
  } cases[] = {
      {"u (scaled), cut A-A* through (0.000, 1.000) m",
       {1, 11, 15, 20, 28, 43},
       {false, true, false, false, false, false}},
      {"u_x, y# and @s#, q", {7, 11, 16}, {false, false, true}},  // none inside the subscript
      {"@s, q", {}, {}},                                          // none inside the Greek run (to the next code)
      {"a^2#, [Phase 1] b", {5, 15}, {true, false}},
      {" lead\\ ing", {}, {}},  // none before the text, none escaped
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    std::vector<std::size_t> blanks;
    std::vector<bool> comma;
    for (const TFormattedTextBreak& b : FormattedTextBreaks(c.Text)) {
      blanks.push_back(b.Blank);
      comma.push_back(b.AfterComma);
    }
    EXPECT_EQ(blanks, c.Blanks);
    EXPECT_EQ(comma, c.AfterComma);
  }
}

TEST(StringDrawingUtilTest, TextConversions) {
  struct Case {
    const char* text;
    const char* plain;
    const char* report;
    const char* fileName;
  };
  for (const Case& c : {
           Case{"@s_xx#", "σ_xx", "#σ_xx#", "s_xx"},
           Case{"@a#", "α", "α", "a"},
           Case{"@q", "q", "q", "q"},
           Case{"m^3#/day", "m^3/day", "#m^3#/day", "m^3-day"},
           Case{"end@", "end@", "end@", "end"},
           Case{"#plain", "plain", "#plain", "plain"},
           Case{"a(b)*c,d<e>f|g\\h", "a(b)*c,d<e>f|g\\h", "a(b)*c,d<e>f|g\\h", "a(b)cdefgh"},
           Case{"Loading (2/5)", "Loading (2/5)", "Loading (2/5)", "Loading (2-5)"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormattedTextToPlainText(c.text), c.plain);
    EXPECT_EQ(FormattedTextToReportText(c.text), c.report);
    EXPECT_EQ(TextToFileName(c.text), c.fileName);
  }
  // Readable text for menus and window titles: no code is left, digits and signs are raised or lowered, axis letters
  // follow their symbol and any other subscript keeps its "_" (a word never runs into its subscript).
  for (const auto& [text, readable] : std::vector<std::pair<std::string, std::string>>{
           {"u_x#", "ux"},
           {"σ'_xx#", "σ'xx"},
           {"(σ'_1#+σ'_3#)/2", "(σ'₁+σ'₃)/2"},
           {"τ_rel#", "τ_rel"},
           {"p_active#", "p_active"},
           {"Suction_eff#", "Suction_eff"},
           {"Permeability_actual,x#", "Permeability_actual,x"},
           {"σ'_1,max#", "σ'_1,max"},
           {"@j_x#", "φx"},
           {"@s'_1", "σ'₁"},
           {"u_Rel_1##", "u_Rel₁"},
           {"500*10^-3# kN/m^2#", "500×10⁻³ kN/m²"},
           {"(scaled by 0.200*10^-3#)", "(scaled by 0.200×10⁻³)"},
           {"2*10 m", "2*10 m"},
           {"2\\*10^3#", "2*10³"},
           {"Excavation [Phase\\_1]", "Excavation [Phase_1]"},
           {"|u|#", "|u|"},
           {"a\\", "a"},
           {"@", ""},
       }) {
    SCOPED_TRACE(text);
    EXPECT_EQ(FormattedTextToReadableText(text), readable);
  }
  // Default file names of texts with markup: what the user reads, a step's numbers kept apart.
  EXPECT_EQ(FormattedTextToFileName("Total displacements u_z# [Phase\\_1] (2/5)"),
            "Total displacements uz [Phase_1] (2-5)");
  EXPECT_EQ(FormattedTextToFileName("@s'_1# (scaled by 5.00*10^-3#)"), "σ'₁ (scaled by 5.00×10⁻³)");
  EXPECT_EQ(MarkupGreekLetter(U'D'), "Δ");
  EXPECT_EQ(MarkupGreekLetter(U'f'), "ϑ");
  EXPECT_EQ(EscapeSubAndSuperscriptCodes("a_b^c"), "a\\_b\\^c");
  EXPECT_EQ(ReplaceFormatCodes("@s_1#^2\\", 0), "s12\\");
  EXPECT_EQ(EscapeFormatCodes("@s_1#"), "\\@s\\_1\\#");
  EXPECT_EQ(test::MessageOf([] { ReplaceFormatCodes("x", 2); }), "Invalid ReplaceMode: 2");
  EXPECT_THROW(ReplaceFormatCodes("x", -1), EArgumentException);
  EXPECT_EQ(RemoveAccelerators("&File && &Edit&"), "File & Edit");
}

// Metrics of the recording canvas: font height 11, text 15 high, 7 pixels a character;
// within a group 9, 13 and 5.
class MarkupDrawingTest : public ::testing::Test {
protected:
  std::vector<test::TCanvasCall> Draw(const std::string& AText, TPosition APosition = TPosition::pLeft, int X = 100,
                                      int Y = 50, int AAngle = 0) {
    FCanvas.Calls.clear();
    DrawFormattedText(FCanvas, X, Y, AAngle, AText, APosition);
    return FCanvas.OfKind(TCanvasOp::Text);
  }
  TRecordingCanvas FCanvas;
};

TEST_F(MarkupDrawingTest, SuperscriptAndSubscriptAreSmallerAndShifted) {
  const auto calls = Draw("m^3#s_x#");
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].Text, "m");
  EXPECT_EQ(calls[0].Points[0], (TPoint{100, 50}));
  EXPECT_EQ(calls[0].FontHeight, 11);
  // Raised: 2 pixels right and 1 up, in the smaller font.
  EXPECT_EQ(calls[1].Text, "3");
  EXPECT_EQ(calls[1].Points[0], (TPoint{109, 49}));
  EXPECT_EQ(calls[1].FontHeight, 9);
  EXPECT_EQ(calls[2].Text, "s");
  EXPECT_EQ(calls[2].Points[0], (TPoint{115, 50}));
  EXPECT_EQ(calls[2].FontHeight, 11);
  // Lowered by 7/12 of the reduced text height (12 × 7/12 = 7).
  EXPECT_EQ(calls[3].Text, "x");
  EXPECT_EQ(calls[3].Points[0], (TPoint{123, 57}));
  EXPECT_EQ(FCanvas.GetFontHeight(), 11);  // the font is restored
  EXPECT_EQ(FCanvas.GetBrushStyle(), TBrushStyle::bsSolid);
  for (const auto& call : calls) EXPECT_EQ(call.BrushStyle, TBrushStyle::bsClear);  // text over the background
}

TEST_F(MarkupDrawingTest, UnbalancedCodesEscapesAndGreek) {
  // A group still open at the end is closed implicitly.
  auto calls = Draw("x^2");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].FontHeight, 9);
  EXPECT_EQ(FCanvas.GetFontHeight(), 11);
  // A stray close is ignored.
  calls = Draw("#abc");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Text, "abc");
  // An escaped code is drawn itself; a final backslash draws nothing.
  calls = Draw("a\\^b\\");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].Text, "^");
  EXPECT_EQ(calls[2].Text, "b");
  // A Greek group shows the next run as Greek letters.
  calls = Draw("@s_1#");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Text, "σ");
  EXPECT_EQ(calls[1].Text, "1");
  EXPECT_TRUE(Draw("").empty());
  // A power of ten is drawn with the multiplication sign, its exponent raised; a star elsewhere stays.
  calls = Draw("5.00*10^-3# a*b");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].Text, "5.00×10");
  EXPECT_EQ(calls[1].Text, "-3");
  EXPECT_EQ(calls[2].Text, " a*b");
}

TEST_F(MarkupDrawingTest, AnchorsAndExtents) {
  EXPECT_EQ(FormattedTextWidth(FCanvas, 0, "abcd"), 28);
  EXPECT_EQ(FormattedTextHeight(FCanvas, 0, "abcd"), 15);
  EXPECT_EQ(FormattedTextHeight(FCanvas, 0, "m^3#"), 19);
  EXPECT_EQ(FormattedTextHeight(FCanvas, 0, "Wg^W#_g#"), 23);
  EXPECT_EQ(FormattedTextWidth(FCanvas, 900, "abcd"), 15);
  EXPECT_EQ(FormattedTextHeight(FCanvas, 900, "abcd"), 28);

  EXPECT_EQ(Draw("abcd", TPosition::pRight)[0].Points[0], (TPoint{72, 50}));
  EXPECT_EQ(Draw("abcd", TPosition::pCenterX)[0].Points[0], (TPoint{86, 50}));
  EXPECT_EQ(Draw("abcd", TPosition::pCenterXY)[0].Points[0], (TPoint{86, 43}));
  EXPECT_EQ(Draw("abcd", TPosition::pRightCenterY)[0].Points[0], (TPoint{72, 43}));
  EXPECT_EQ(Draw("abcd", TPosition::pBottomLeft)[0].Points[0], (TPoint{100, 50}));
  // pPoint: the first "." (else ",") just left of x.
  EXPECT_EQ(Draw("12.5", TPosition::pPoint)[0].Points[0], (TPoint{79, 43}));
  EXPECT_EQ(Draw("1,25", TPosition::pPoint)[0].Points[0], (TPoint{86, 43}));
  EXPECT_EQ(Draw("125", TPosition::pPoint)[0].Points[0], (TPoint{79, 43}));
  // A turned text is drawn with the font turned, and the font turned back afterwards.
  EXPECT_EQ(Draw("ab", TPosition::pLeft, 0, 0, 900)[0].FontOrientation, 900);
  EXPECT_EQ(FCanvas.GetFontOrientation(), 0);
}

TEST_F(MarkupDrawingTest, RawDrawingWhenFormattingIsDisabled) {
  SetFormatDisabled(true);
  const auto calls = Draw("m^3#", TPosition::pCenterXY);
  SetFormatDisabled(false);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Text, "m^3#");
  EXPECT_EQ(calls[0].Points[0], (TPoint{100, 50}));
}

TEST_F(MarkupDrawingTest, TextInARectangleIsClippedToIt) {
  DrawFormattedTextInRect(FCanvas, {10, 10, 110, 40}, "abcd", TPosition::pRight, 3);
  ASSERT_EQ(FCanvas.Calls.size(), 3u);
  EXPECT_EQ(FCanvas.Calls[0].Kind, TCanvasOp::Clip);
  EXPECT_EQ(FCanvas.Calls[0].Rect, (TRect{13, 10, 107, 40}));
  EXPECT_EQ(FCanvas.Calls[1].Points[0], (TPoint{107 - 28, 10 + (30 - 15) / 2}));
  EXPECT_EQ(FCanvas.Calls[2].Kind, TCanvasOp::Unclip);
}

}  // namespace string_drawing_util_test
}  // namespace qvx
