// The highlighting model: the table, the rich-edit ranges with their error
// marks and Optimize, and the Scintilla ranges and byte runs.
#include <gtest/gtest.h>

#include "commands/QvxTokenizer.h"
#include "runtime/Exceptions.h"
#include "ui/commandline/CommandLineHighlighting.h"

namespace qvx {
namespace {

struct RangeExpectation {
  std::int32_t Start, End;
  THighlightErrorType Error;
};

std::vector<RangeExpectation> RangesOf(const THighlightOptionsList& AList) {
  std::vector<RangeExpectation> ranges;
  for (int i = 0; i < AList.Count(); ++i)
    ranges.push_back({AList.Items(i).StartPos(), AList.Items(i).EndPos(), AList.Items(i).ErrorType()});
  return ranges;
}

bool operator==(const RangeExpectation& a, const RangeExpectation& b) {
  return a.Start == b.Start && a.End == b.End && a.Error == b.Error;
}

void PrintTo(const RangeExpectation& r, std::ostream* os) {
  *os << "[" << r.Start << "," << r.End << " e" << int(r.Error) << "]";
}

TEST(HighlightTable, TokenKindsTakeTheFirstRowOfTheirClassOrAncestor) {
  const struct {
    const ClassInfo& Class;
    TColor Color;
    TFontStyles Styles;
  } rows[] = {
      {TTokenDataIdentifier::StaticClassType(), 0x800000, {}},
      {TTokenDataInteger::StaticClassType(), 0x008000, {}},
      {TTokenDataDouble::StaticClassType(), 0x000080, {}},
      {TTokenDataText::StaticClassType(), 0xFF0000, {TFontStyle::fsItalic}},
      {TTokenDataComment::StaticClassType(), 0x808080, {TFontStyle::fsItalic}},
      {TTokenDataUserVar::StaticClassType(), 0x000000, {}},
      {TTokenDataExternalInterpreter::StaticClassType(), 0x000000, {TFontStyle::fsBold, TFontStyle::fsItalic}},
      // Every symbol descends from the operand row.
      {TTokenDataOperandAssign::StaticClassType(), 0x000000, {TFontStyle::fsBold}},
      {TTokenDataOperandBracket::StaticClassType(), 0x000000, {TFontStyle::fsBold}},
  };
  for (const auto& row : rows) {
    const THLSettings settings = THLSettingsManager::GetForClass(row.Class);
    EXPECT_EQ(settings.FontColor, row.Color) << row.Class.ClassName();
    EXPECT_EQ(settings.FontStyles, row.Styles) << row.Class.ClassName();
  }
  // Scintilla styles are by exact class: the symbols are not there and show in style 0.
  const auto& styles = ScintillaTokenStyles();
  EXPECT_EQ(styles.at(&TTokenDataOperand::StaticClassType()), 20);
  EXPECT_EQ(styles.at(&TTokenDataExternalInterpreter::StaticClassType()), 27);
  EXPECT_EQ(styles.count(&TTokenDataOperandAssign::StaticClassType()), 0u);
}

TEST(RichEditHighlights, AnExecutionErrorMarksTheTokenThatHoldsIt) {
  // Tokens: ab (1-2), = (3), cdef (4-7), g (9); the error at character 5.
  THighlightOptionsList list = BuildRichEditHighlights("ab=cdef g", false, 5);
  EXPECT_EQ(RangesOf(list),
            (std::vector<RangeExpectation>{{0, 2, hleNone}, {2, 3, hleNone}, {3, 7, hleExecution}, {8, 9, hleNone}}));
  EXPECT_EQ(static_cast<const THighlightOptionsRTF&>(list.Items(3)).FontColor(), 0x800000);
  // Gaps take the format of the token before them; the error range keeps its end.
  list.Optimize();
  EXPECT_EQ(RangesOf(list),
            (std::vector<RangeExpectation>{{0, 2, hleNone}, {2, 3, hleNone}, {3, 7, hleExecution}, {8, 9, hleNone}}));
  EXPECT_EQ(list.AsText(),
            "0. Start=0 End=2 ErrorType=0\r\n1. Start=2 End=3 ErrorType=0\r\n2. Start=3 End=7 ErrorType=2\r\n"
            "3. Start=8 End=9 ErrorType=0\r\n");
}

TEST(RichEditHighlights, TextTheTokenizerLeftIsOneBlackRangeMarkedByTheCommandsSuccess) {
  // The tokenizer stops at the open quote; the rest is one range.
  const std::string command = "echo 'open";
  for (const bool successful : {true, false}) {
    THighlightOptionsList list = BuildRichEditHighlights(command, successful, successful ? 0 : 7);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(1).ErrorType(), successful ? hleToken : hleExecution);
    EXPECT_EQ(list.Items(1).EndPos(), 10);
    EXPECT_EQ(static_cast<const THighlightOptionsRTF&>(list.Items(1)).FontColor(), 0);
  }
  EXPECT_EQ(BuildRichEditHighlights("", true, 0).Count(), 1);
}

TEST(RichEditHighlights, OptimizeMergesNeighboursOfTheSameSettingsAndEmptyRanges) {
  THighlightOptionsList list;
  const struct {
    std::int32_t Start, End;
    TColor Color;
    THighlightErrorType Error;
  } items[] = {{0, 3, 1, hleNone}, {4, 6, 1, hleNone}, {7, 9, 3, hleToken}, {9, 9, 4, hleToken}};
  for (const auto& item : items) {
    auto& range = list.Add<THighlightOptionsRTF>();
    range.SetStartPos(item.Start);
    range.SetEndPos(item.End);
    range.SetFontColor(item.Color);
    range.SetErrorType(item.Error);
  }
  list.Optimize();
  // The gaps went to the ranges before them, the two black ranges became one, the empty one went.
  EXPECT_EQ(RangesOf(list), (std::vector<RangeExpectation>{{0, 7, hleNone}, {7, 9, hleToken}}));
}

TEST(ScintillaHighlights, AssignmentsShowInStyleZeroAndLeftTextIsSquiggledOrBoxed) {
  const auto& styles = ScintillaTokenStyles();
  const THighlightOptionsList list = BuildScintillaHighlights("a = 5", 0, styles);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(static_cast<const THighlightOptionsScintilla&>(list.Items(0)).Style(), 21);
  EXPECT_EQ(static_cast<const THighlightOptionsScintilla&>(list.Items(1)).Style(), 0);
  EXPECT_EQ(static_cast<const THighlightOptionsScintilla&>(list.Items(2)).Style(), 23);

  // Without an error position the rest is a token error (squiggle), with one an execution error (box);
  // its blanks at both ends are cut off.
  EXPECT_EQ(RangesOf(BuildScintillaHighlights("echo  'open  ", 0, styles)),
            (std::vector<RangeExpectation>{{1, 4, hleNone}, {7, 11, hleToken}}));
  EXPECT_EQ(RangesOf(BuildScintillaHighlights("echo 'open", 8, styles)),
            (std::vector<RangeExpectation>{{1, 4, hleNone}, {6, 10, hleExecution}}));
  EXPECT_EQ(RangesOf(BuildScintillaHighlights("echo x", 6, styles)),
            (std::vector<RangeExpectation>{{1, 4, hleNone}, {6, 6, hleExecution}}));
}

TEST(ScintillaHighlights, RunsCountBytesOfNonAsciiTextAndStyleGapsPlain) {
  // "Phasé = '€'": Phasé is 5 characters and 6 bytes, the text token 3 characters and 5 bytes.
  const std::string line = "Phas\xC3\xA9 = '\xE2\x82\xAC'";
  const auto runs = ScintillaStyleRuns(line, BuildScintillaHighlights(line, 0, ScintillaTokenStyles()));
  ASSERT_EQ(runs.size(), 5u);
  const struct {
    std::size_t Start, Length;
    std::int32_t Style;
  } expected[] = {{0, 6, 21}, {6, 1, 0}, {7, 1, 0}, {8, 1, 0}, {9, 5, 25}};
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].Start, expected[i].Start) << i;
    EXPECT_EQ(runs[i].Length, expected[i].Length) << i;
    EXPECT_EQ(runs[i].Style, expected[i].Style) << i;
  }
}

TEST(ScintillaHighlights, MalformedUtf8WhileBackingUpToALeadByteRaisesEncodingErrors) {
  const auto rangeFrom = [](std::int32_t AStart) {
    THighlightOptionsList list;
    auto& range = list.Add<THighlightOptionsScintilla>();
    range.SetStartPos(AStart);
    range.SetEndPos(AStart);
    return list;
  };
  try {
    ScintillaStyleRuns("a\x80z", rangeFrom(2));
    ADD_FAILURE() << "a continuation byte after a one-byte character";
  } catch (const EEncodingError& e) {
    EXPECT_EQ(e.Message(),
              "Malformed UTF-8 input: backed down from a multibyte character to a singlebyte one rather than a "
              "leading byte");
  }
  try {
    ScintillaStyleRuns("\x80\x80\x80\x80\x80", rangeFrom(5));
    ADD_FAILURE() << "four continuation bytes";
  } catch (const EEncodingError& e) {
    EXPECT_EQ(e.Message(), "Malformed UTF-8 input: backed down from a multibyte character for more than three bytes");
  }
}

}  // namespace
}  // namespace qvx
