/*
 * Measures, draws and converts text with a small markup: "@" opens a Greek group, "^" a raised and
 * "_" a lowered one, "#" closes the innermost and "\" takes the next character literally. One walk
 * over the codes serves both drawing and width, a second one finds the vertical extent, and the
 * two sizes are combined for turned text. DrawFormattedText uses those sizes to shift the anchor
 * before it renders. Both walks change the canvas's font height on the way and set it back at the
 * end. The converters turn the same markup into text for reading, reports and file names, and the
 * number functions at the end produce text that can carry it.
 */
#include "visualization/core/StringDrawingUtil.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"
#include "runtime/Utf.h"
#include "visualization/core/Canvas.h"

namespace qvx {

namespace string_drawing_util {

// One switch for the whole process. While it is set, DrawFormattedText puts out the text with its
// codes as they stand, at the given point, with no alignment or turning.
std::atomic<bool> gFormatDisabled{false};

// The factor of a raised or lowered group's font, and back.
constexpr double kGroupShrink = 0.8;
// The exact inverse of the shrink factor (0.8 * 1.25 = 1), so a closed group brings the line
// height back to what it was.
constexpr double kGroupGrow = 1.25;

// All codes are ASCII, and ASCII bytes never occur inside a longer UTF-8 character, so the text
// can be searched byte by byte.
bool IsFormatCode(char c) { return c == '\\' || c == '^' || c == '_' || c == '@' || c == '#'; }

// The byte position of the next format code at or after APos, or the length.
std::size_t NextFormatCodePosition(std::string_view AText, std::size_t APos) {
  while (APos < AText.size() && !IsFormatCode(AText[APos])) ++APos;
  return APos;
}

// The length in bytes of the UTF-8 character starting at APos.
std::size_t CharLength(std::string_view AText, std::size_t APos) {
  // DecodeUtf8At moves the position past the character it reads, so the difference is its length:
  // 1 for "a", 2 for "α".
  std::size_t next = APos;
  DecodeUtf8At(AText, next);
  return next - APos;
}

// Truncation toward zero, unless the fraction exceeds a millionth: then the ceiling.
double CeilTolerant(double v) {
  // 12.3 gives 13 but 12.0000004 gives 12, so the noise of sine and cosine costs no pixel.
  // Negative values are cut toward zero: -0.5 gives 0.
  const double t = std::trunc(v);
  return v - t > 1e-6 ? std::ceil(v) : t;
}

std::string ToGreek(std::string_view ARun) {
  std::string out;
  for (std::size_t pos = 0; pos < ARun.size();) out += MarkupGreekLetter(DecodeUtf8At(ARun, pos));
  return out;
}

int FontHeightTimes(int AHeight, double AFactor) { return RoundPixel(AHeight * AFactor); }

// A run of ordinary characters ending at AEnd as it is shown: a power of ten ("*10" right before a raised group,
// as FloatToFormattedText writes an exponent) gets the multiplication sign, "5.00×10⁻³".
std::string ShownRun(std::string_view AText, std::size_t AStart, std::size_t AEnd) {
  std::string run(AText.substr(AStart, AEnd - AStart));
  // The run must end in "*10" directly before "^". In "3*10 m^2#" it ends in "m" and the asterisk
  // stays.
  if (AEnd < AText.size() && AText[AEnd] == '^' && run.ends_with("*10")) run.replace(run.size() - 3, 1, "\u00D7");
  return run;
}

// Draws a run of text with "&" marks: the character after a single "&" is
// underlined, "&&" gives one "&". Returns the width drawn.
int DrawAcceleratedText(TCanvas& ACanvas, int X, int Y, const std::string& AText, bool AShowAccelerators) {
  const TFontStyles style = ACanvas.GetFontStyle();
  // In a font that is already underlined a mark could not be told apart, so the text goes out
  // whole, with its "&" characters.
  if (!AShowAccelerators || style.Contains(TFontStyle::fsUnderline)) {
    ACanvas.TextOut(X, Y, AText);
    return ACanvas.TextWidth(AText);
  }
  int x = X;
  std::string_view rest = AText;
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    // Without a further "&" the position is npos and the head is all that is left. "E&xit" goes
    // out as "E", an underlined "x" and "it".
    const std::string head(rest.substr(0, amp));
    if (!head.empty()) {
      ACanvas.TextOut(x, Y, head);
      x += ACanvas.TextWidth(head);
    }
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
    // An "&" at the very end marks nothing and is not drawn.
    if (rest.empty()) break;
    // The marked character is taken as a whole UTF-8 character, so a letter of several bytes is
    // not split between two calls.
    const std::size_t len = CharLength(rest, 0);
    const std::string marked(rest.substr(0, len));
    TFontStyles underlined = style;
    underlined.Include(TFontStyle::fsUnderline);
    ACanvas.SetFontStyle(underlined);
    ACanvas.TextOut(x, Y, marked);
    x += ACanvas.TextWidth(marked);
    ACanvas.SetFontStyle(style);
    rest.remove_prefix(len);
  }
  return x - X;
}

// The markup's rendering: draws (unless AMeasureOnly) the text with its top-left
// corner at (X0, Y0) turned by AAngle, and returns its advance width.
int RenderFormattedText(TCanvas& ACanvas, std::string_view AText, double X0, double Y0, int AAngle, bool AMeasureOnly,
                        bool AShowAccelerators) {
  if (AText.empty()) return 0;
  const TBrushStyle brushStyle = ACanvas.GetBrushStyle();
  const int orientation = ACanvas.GetFontOrientation();
  // Kept in both modes: measuring also changes the font height, because the pieces of a group have
  // to be measured in their smaller font.
  const int baseHeight = ACanvas.GetFontHeight();
  // Text over the background: no box is filled behind the pieces.
  if (!AMeasureOnly) {
    ACanvas.SetBrushStyle(TBrushStyle::bsClear);
    ACanvas.SetFontOrientation(AAngle);
  }
  // Holds one entry more than the open groups: each opening code pushes to both stacks and "#"
  // pops from both. The base height at the bottom is therefore never popped, and back() is valid
  // after each close.
  std::vector<int> heights{baseHeight};
  std::vector<char> codes;
  double x = X0;
  double y = Y0;
  // The angle is in tenths of a degree, counterclockwise: 900 gives pi / 2.
  const double h = AAngle / 1800.0 * std::numbers::pi;
  const double sinH = std::sin(h);
  const double cosH = std::cos(h);
  // The height of the whole line in the base font. It shrinks and grows with the groups and sets
  // how far they are moved.
  double t = ACanvas.TextHeight(std::string(AText));
  double xmax = X0;
  bool greek = false;

  auto drawPiece = [&](const std::string& APiece) {
    int w = 0;
    if (AMeasureOnly) {
      // Here an "&" counts with its full width. FormattedTextWidth takes the marks out beforehand
      // when asked to.
      w = ACanvas.TextWidth(APiece);
    } else {
      w = DrawAcceleratedText(ACanvas, static_cast<int>(CeilTolerant(x)), RoundPixel(y), APiece, AShowAccelerators);
    }
    // Moves the pen along the turned baseline; y grows downward, so it is subtracted. A piece 40
    // wide at 900 leaves x where it is, as the tiny cosine is cut to 0, and moves y up by 40.
    x += CeilTolerant(cosH * w);
    y -= RoundPixel(sinH * w);
  };

  std::size_t i = 0;
  while (i < AText.size()) {
    const char c = AText[i];
    if (c == '@') {
      // A Greek group keeps the present height, yet pushes it, so that "#" can pop the stacks
      // alike for each kind of group.
      heights.push_back(ACanvas.GetFontHeight());
      codes.push_back('@');
      greek = true;
      ++i;
    } else if (c == '^' || c == '_') {
      const int newHeight = FontHeightTimes(ACanvas.GetFontHeight(), kGroupShrink);
      ACanvas.SetFontHeight(newHeight);
      heights.push_back(newHeight);
      // The height shrinks before the shift is worked out. A raised group on a level line moves 2
      // pixels right and 1 up; its smaller font does the rest.
      t *= kGroupShrink;
      if (c == '^') {
        x += -sinH * t / 3 + 2 * cosH;
        y += -cosH - 2 * sinH;
      } else {
        x += sinH * (7.0 / 12.0) * t + cosH;
        y += cosH * (7.0 / 12.0) * t - sinH;
      }
      codes.push_back(c);
      ++i;
    } else if (c == '#') {
      // A "#" with no group open is skipped and draws nothing.
      if (!codes.empty()) {
        const char open = codes.back();
        if (open == '@') {
          x += 1;
          // Needed for a group closed before it had a run: in "@#a" the "a" stays Latin.
          greek = false;
        } else if (open == '^') {
          x += sinH * t / 3 + cosH;
          y += cosH - sinH;
          t *= kGroupGrow;
        } else {
          x += -sinH * (7.0 / 12.0) * t + cosH;
          // Undoes the shift of the opening code, so it must use the height that code used.
          // Growing the height first would leave the rest of the line too high.
          y += -cosH * (7.0 / 12.0) * t - sinH;
          t *= kGroupGrow;
        }
        codes.pop_back();
        heights.pop_back();
        // Takes the height from the stack instead of multiplying back, which could be a pixel off
        // after rounding.
        ACanvas.SetFontHeight(heights.back());
      }
      ++i;
    } else if (c == '\\') {
      ++i;
      // A backslash at the end of the text has nothing to protect and ends the walk.
      if (i >= AText.size()) break;
      const std::size_t len = CharLength(AText, i);
      std::string piece(AText.substr(i, len));
      if (greek) piece = ToGreek(piece);
      greek = false;
      drawPiece(piece);
      i += len;
    } else {
      const std::size_t end = NextFormatCodePosition(AText, i);
      // The power of ten is recognised in the markup as written, before a Greek group changes the
      // letters.
      std::string run = ShownRun(AText, i, end);
      if (greek) run = ToGreek(run);
      greek = false;
      drawPiece(run);
      // Taken right after a run, so the pixels a closing "#" adds behind the last run do not widen
      // the result.
      xmax = std::max(xmax, x - sinH * t);
      i = end;
    }
  }
  // Also covers groups the text never closed.
  ACanvas.SetFontHeight(baseHeight);
  if (!AMeasureOnly) {
    ACanvas.SetFontOrientation(orientation);
    ACanvas.SetBrushStyle(brushStyle);
  }
  return RoundPixel(xmax - X0);
}

// The text up to and including its first "." (else its first ","), or the whole text.
std::string_view PointPart(std::string_view AText) {
  // "1,234.5" gives "1,234.", since a point wins over a comma; "1,5" gives "1,"; "125" has neither
  // and is returned whole.
  std::size_t pos = AText.find('.');
  if (pos == std::string_view::npos) pos = AText.find(',');
  return pos == std::string_view::npos ? AText : AText.substr(0, pos + 1);
}

}  // namespace string_drawing_util

using namespace string_drawing_util;

bool IsFormatDisabled() { return gFormatDisabled.load(); }
void SetFormatDisabled(bool AValue) { gFormatDisabled.store(AValue); }

std::string MarkupGreekLetter(char32_t ALetter) {
  char32_t greek = ALetter;
  // The letters do not simply follow their sound: "j" gives phi and "y" psi. A character without a
  // case, such as a digit, comes back unchanged in UTF-8.
  switch (ALetter) {
    case U'D': greek = 0x0394; break;
    case U'S': greek = 0x03A3; break;
    case U'a': greek = 0x03B1; break;
    case U'b': greek = 0x03B2; break;
    case U'd': greek = 0x03B4; break;
    case U'e': greek = 0x03B5; break;
    case U'f': greek = 0x03D1; break;
    case U'g': greek = 0x03B3; break;
    case U'j': greek = 0x03C6; break;
    case U'k': greek = 0x03BA; break;
    case U'l': greek = 0x03BB; break;
    case U'm': greek = 0x03BC; break;
    case U'n': greek = 0x03BD; break;
    case U's': greek = 0x03C3; break;
    case U't': greek = 0x03C4; break;
    case U'y': greek = 0x03C8; break;
    default: break;
  }
  std::string out;
  AppendUtf8(out, greek);
  return out;
}

// Turns the one letter after "@" into Greek and drops each "#"; the other codes stay. "@s#_y#"
// gives "σ_y". An "@" at the very end is kept.
std::string FormattedTextToPlainText(std::string_view AText) {
  std::string out;
  std::size_t i = 0;
  while (i < AText.size()) {
    const char c = AText[i];
    if (c == '#') {
      ++i;
    } else if (c == '@' && i + 1 < AText.size()) {
      ++i;
      out += MarkupGreekLetter(DecodeUtf8At(AText, i));
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// Gives the byte positions of the spaces where a line may be broken, and whether a comma stands
// before each. "Load (kN, m), step 2" gives 4, 13 (after a comma) and 18; the space at 9 lies
// within brackets.
std::vector<TFormattedTextBreak> FormattedTextBreaks(std::string_view AText) {
  std::vector<TFormattedTextBreak> breaks;
  // The open groups as the drawing keeps them ("#" closes the innermost, a Greek one too); a Greek group makes
  // Greek only the run that follows it, up to the next code.
  std::vector<char> groups;
  bool greekRun = false;
  int brackets = 0;
  const auto raisedOrLowered = [&] {
    return std::find_if(groups.begin(), groups.end(), [](char g) { return g != '@'; }) != groups.end();
  };
  for (std::size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i];
    if (c == '\\') {
      // Skips the protected character, so an escaped bracket or space does not count. The further
      // bytes of a longer UTF-8 character match no case below.
      ++i;
      greekRun = false;
    } else if (c == '@' || c == '^' || c == '_') {
      groups.push_back(c);
      greekRun = c == '@';
    } else if (c == '#') {
      if (!groups.empty()) groups.pop_back();
      greekRun = false;
    } else if (c == '(' || c == '[') {
      // Round and square brackets share one count, so either kind closes the other.
      ++brackets;
    } else if (c == ')' || c == ']') {
      // Held at 0, so that a stray closing bracket, as in "a) b c", does not stop the later spaces
      // from counting.
      brackets = std::max(brackets - 1, 0);
    } else if (c == ' ' && !greekRun && !raisedOrLowered() && brackets == 0 && i > 0) {
      breaks.push_back({i, AText[i - 1] == ','});
    }
  }
  return breaks;
}

namespace string_drawing_util {

// The Unicode superscript (ARaised) or subscript form of a digit or sign; 0 for others.
char32_t ShiftedCharacter(char32_t c, bool ARaised) {
  // A table, since the raised 1, 2 and 3 lie apart from the other digits in Unicode; the lowered
  // digits follow one another from 0x2080.
  static constexpr char32_t kSuperDigits[] = {0x2070, 0x00B9, 0x00B2, 0x00B3, 0x2074,
                                              0x2075, 0x2076, 0x2077, 0x2078, 0x2079};
  if (c >= U'0' && c <= U'9') return ARaised ? kSuperDigits[c - U'0'] : 0x2080 + (c - U'0');
  switch (c) {
    case U'+': return ARaised ? 0x207A : 0x208A;
    case U'-':
    case 0x2212: return ARaised ? 0x207B : 0x208B;
    case U'=': return ARaised ? 0x207C : 0x208C;
    case U'(': return ARaised ? 0x207D : 0x208D;
    case U')': return ARaised ? 0x207E : 0x208E;
    default: return 0;
  }
}

// The run in superscript or subscript characters when each of its characters has one; else unchanged.
std::string ShiftedRun(const std::string& ARun, bool ARaised) {
  std::string out;
  for (std::size_t pos = 0; pos < ARun.size();) {
    const char32_t shifted = ShiftedCharacter(DecodeUtf8At(ARun, pos), ARaised);
    // All or nothing: "-3" becomes "⁻³", but "2a" comes back whole, as "a" has no form here. The
    // caller sees this by comparing the result with its input.
    if (shifted == 0) return ARun;
    AppendUtf8(out, shifted);
  }
  return out;
}

// Whether a run is made of the axis letters alone ("x", "xy"): a lowered group of them reads well on the line.
bool IsAxisRun(const std::string& ARun) { return !ARun.empty() && ARun.find_first_not_of("xyz") == std::string::npos; }

}  // namespace string_drawing_util

// Walks the codes as the drawing does, but writes characters instead of moving the pen:
// "5.00*10^-3#" gives "5.00×10⁻³".
std::string FormattedTextToReadableText(std::string_view AText) {
  struct TGroup {
    char Code;
    bool Written = false;  // a run of the group is out
  };
  std::string out;
  std::vector<TGroup> codes;
  bool greek = false;
  // The innermost raised or lowered group decides how a run is written: in characters of its own when each has
  // one; a lowered group of other than axis letters keeps its mark in front ("p_active#" reads "p_active", never
  // "pactive"; "u_x#" reads "ux").
  auto shifted = [&codes](const std::string& ARun) {
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
      // A Greek group does not change the level, so the search goes on outward: in "u_@s##" the
      // sigma belongs to the lowered group and the result is "u_σ".
      if (code->Code == '@') continue;
      std::string run = ShiftedRun(ARun, code->Code == '^');
      // The mark goes in front of the group's first run only. "p_a\_b#" has three runs within the
      // group and gives "p_a_b".
      if (run == ARun && code->Code == '_' && !code->Written && !IsAxisRun(run)) run = "_" + run;
      code->Written = true;
      return run;
    }
    return ARun;
  };
  std::size_t i = 0;
  while (i < AText.size()) {
    const char c = AText[i];
    if (c == '@' || c == '^' || c == '_') {
      codes.push_back({c});
      greek = greek || c == '@';
      ++i;
    } else if (c == '#') {
      if (!codes.empty()) {
        if (codes.back().Code == '@') greek = false;
        codes.pop_back();
      }
      ++i;
    } else {
      std::size_t end = 0;
      if (c == '\\') {
        if (++i >= AText.size()) break;
        end = i + CharLength(AText, i);
      } else {
        end = NextFormatCodePosition(AText, i);
      }
      // An escaped character is taken as it stands; the power of ten is looked for in ordinary
      // runs only.
      std::string run = c == '\\' ? std::string(AText.substr(i, end - i)) : ShownRun(AText, i, end);
      if (greek) run = ToGreek(run);
      greek = false;
      out += shifted(run);
      i = end;
    }
  }
  return out;
}

// Replaces the Greek letters and leaves the other codes in place, with a "#" in front of the whole
// text when it has a raised or lowered group: "@s#_y#" gives "#σ_y#".
std::string FormattedTextToReportText(std::string_view AText) {
  std::string out;
  std::size_t i = 0;
  while (i < AText.size()) {
    if (AText[i] == '@' && i + 1 < AText.size()) {
      ++i;
      out += MarkupGreekLetter(DecodeUtf8At(AText, i));
      // This "#" closed the Greek group just replaced; left in, it would close a group around it
      // too early.
      if (i < AText.size() && AText[i] == '#') ++i;
    } else {
      out += AText[i++];
    }
  }
  if (AText.find_first_of("^_") != std::string_view::npos) out.insert(out.begin(), '#');
  return out;
}

// "p_ref" becomes "p\_ref", while "@" and "#" keep their effect. Meant for text not yet escaped: a
// second pass would put another backslash in front, and the two would read as a literal backslash
// and an open group.
std::string EscapeSubAndSuperscriptCodes(std::string_view AText) {
  std::string out;
  for (const char c : AText) {
    if (c == '_' || c == '^') out += '\\';
    out += c;
  }
  return out;
}

std::string TextToFileName(std::string_view AText) {
  std::string out;
  for (const char c : AText) {
    // A step's "(2/5)" keeps its two numbers apart.
    if (c == '/') out += '-';
    else if (std::string_view("#*,<>@|\\").find(c) == std::string_view::npos) out += c;
  }
  return out;
}

std::string FormattedTextToFileName(std::string_view AText) {
  // The markup must be resolved first: TextToFileName drops "@" and "#", so "@s#" would end as "s"
  // and not as "σ".
  return TextToFileName(FormattedTextToReadableText(AText));
}

std::string ReplaceFormatCodes(std::string_view AText, int AMode) {
  // Mode 0 removes the codes and mode 1 puts a backslash before them: "a#1" gives "a1" or "a\#1".
  if (AMode != 0 && AMode != 1) throw EArgumentException(Format("Invalid ReplaceMode: %d", {AMode}));
  std::string out;
  for (const char c : AText) {
    if (c == '@' || c == '#' || c == '_' || c == '^') {
      // The comma operator keeps both appends under the condition.
      if (AMode == 1) out += '\\', out += c;
    } else {
      out += c;
    }
  }
  return out;
}

std::string EscapeFormatCodes(std::string_view AText) { return ReplaceFormatCodes(AText, 1); }

std::string RemoveAccelerators(std::string_view AText) {
  std::string out;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] != '&') {
      out += AText[i];
    } else if (i + 1 < AText.size() && AText[i + 1] == '&') {
      out += '&';
      // Steps over the second "&" of a pair, so that it is not taken for a mark: "&&&x" gives
      // "&x".
      ++i;
    }
  }
  return out;
}

int FormattedTextExtent(TCanvas& ACanvas, std::string_view AText) {
  // The same walk as the drawing, at angle 0 and without output, so the measured width follows the
  // same shifts and font sizes.
  return RenderFormattedText(ACanvas, AText, 0, 0, 0, true, false);
}

int FormattedTextVerticalExtent(TCanvas& ACanvas, std::string_view AText) {
  const int baseHeight = ACanvas.GetFontHeight();
  const double T = ACanvas.TextHeight(std::string(AText));
  // Heights count upward from the bottom of the line: b and d are the top and bottom of the
  // present level, e its text height, a the highest top and c the lowest bottom so far.
  double b = T, d = 0, e = T, a = T, c = 0;
  std::vector<char> codes;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    const char ch = AText[i];
    if (ch == '@') {
      codes.push_back('@');
    } else if (ch == '^') {
      ACanvas.SetFontHeight(FontHeightTimes(ACanvas.GetFontHeight(), kGroupShrink));
      e = ACanvas.TextHeight(std::string(AText));
      b = RoundPixel(b + e / 3);
      d = b - e;
      codes.push_back('^');
    } else if (ch == '_') {
      ACanvas.SetFontHeight(FontHeightTimes(ACanvas.GetFontHeight(), kGroupShrink));
      e = ACanvas.TextHeight(std::string(AText));
      d = RoundPixel(d - e / 3);
      b = RoundPixel(d + e);
      codes.push_back('_');
    } else if (ch == '#') {
      if (!codes.empty()) {
        if (codes.back() == '^') {
          // Undoes the rise with the small font's height, so it must come before the font grows
          // and is measured again.
          b = RoundPixel(b - e / 3);
          ACanvas.SetFontHeight(FontHeightTimes(ACanvas.GetFontHeight(), kGroupGrow));
          e = ACanvas.TextHeight(std::string(AText));
          d = b - e;
        } else if (codes.back() == '_') {
          d = RoundPixel(d + e / 3);
          ACanvas.SetFontHeight(FontHeightTimes(ACanvas.GetFontHeight(), kGroupGrow));
          e = ACanvas.TextHeight(std::string(AText));
          b = d + e;
        }
        codes.pop_back();
      }
    } else if (ch == '\\') {
      // Skips the protected character, so "\^" opens no group.
      ++i;
    }
    a = std::max(a, b);
    c = std::min(c, d);
  }
  ACanvas.SetFontHeight(baseHeight);
  return RoundPixel(a - c);
}

int FormattedTextWidth(TCanvas& ACanvas, int AAngle, std::string_view AText, bool APlain, bool AStripAmpersand) {
  const std::string text = AStripAmpersand ? RemoveAccelerators(AText) : std::string(AText);
  const double w = APlain ? ACanvas.TextWidth(text) : FormattedTextExtent(ACanvas, text);
  double h = 0;
  if (AAngle != 0) h = APlain ? ACanvas.TextHeight(text) : FormattedTextVerticalExtent(ACanvas, text);
  const double a = AAngle / 1800.0 * std::numbers::pi;
  // The width of the box around the turned text, for angles from 0 to 90 degrees: 100 by 20 at 300
  // gives 86.6 + 10, rounded to 97. At 0 the height has no part in it and is not measured.
  return RoundPixel(w * std::cos(a) + h * std::sin(a));
}

int FormattedTextHeight(TCanvas& ACanvas, int AAngle, std::string_view AText, bool APlain, bool AStripAmpersand) {
  std::string text;
  if (AStripAmpersand) {
    for (const char c : AText)
      if (c != '&') text += c;
  } else {
    text = AText;
  }
  const double h = APlain ? ACanvas.TextHeight(text) : FormattedTextVerticalExtent(ACanvas, text);
  double w = 0;
  if (AAngle != 0) w = APlain ? ACanvas.TextWidth(text) : FormattedTextExtent(ACanvas, text);
  const double a = AAngle / 1800.0 * std::numbers::pi;
  return RoundPixel(w * std::sin(a) + h * std::cos(a));
}

void DrawFormattedText(TCanvas& ACanvas, int X, int Y, int AAngle, std::string_view AText, TPosition APosition,
                       bool APlain, bool AShowAccelerators) {
  if (IsFormatDisabled()) {
    ACanvas.SetBrushStyle(TBrushStyle::bsClear);
    ACanvas.TextOut(X, Y, std::string(AText));
    return;
  }
  if (AText.empty()) return;
  auto width = [&](std::string_view t, int angle) {
    // The flag for showing accelerators is handed on as the one for stripping them: a mark drawn
    // as an underline takes no room, while an "&" drawn as a character must be counted.
    return FormattedTextWidth(ACanvas, angle, t, APlain, AShowAccelerators);
  };
  auto height = [&](std::string_view t, int angle) {
    return FormattedTextHeight(ACanvas, angle, t, APlain, AShowAccelerators);
  };
  // Each case moves the given point to where the text has to start. Centred text 60 wide at X =
  // 200 starts at 170.
  switch (APosition) {
    case TPosition::pRight: X -= width(AText, AAngle); break;
    case TPosition::pCenterX: X -= width(AText, AAngle) / 2; break;
    case TPosition::pCenterY: Y -= height(AText, AAngle) / 2; break;
    case TPosition::pCenterXY:
      X -= width(AText, AAngle) / 2;
      Y -= height(AText, AAngle) / 2;
      break;
    case TPosition::pRightCenterY:
      X -= width(AText, AAngle);
      Y -= height(AText, AAngle) / 2;
      break;
    case TPosition::pPoint: {
      const std::string_view part = PointPart(AText);
      // Puts the right edge of the part up to the decimal point at X, so "12.5" and "3.25" in one
      // column line up at their points.
      X -= width(part, AAngle);
      if (AAngle != 0) {
        Y += height(part, AAngle);
      } else {
        Y -= height(part, 0) / 2;
      }
      break;
    }
    // The other positions take the point as the top-left corner.
    default: break;
  }
  if (APlain) {
    ACanvas.TextOut(X, Y, std::string(AText));
    return;
  }
  RenderFormattedText(ACanvas, AText, X, Y, AAngle, false, AShowAccelerators);
}

void DrawFormattedTextInRect(TCanvas& ACanvas, const TRect& ARect, std::string_view AText, TPosition APosition,
                             int AMargin, bool APlain, bool AShowAccelerators) {
  const int H = FormattedTextHeight(ACanvas, 0, AText, APlain, AShowAccelerators);
  int x = ARect.Left + AMargin;
  if (APosition == TPosition::pRight || APosition == TPosition::pRightCenterY) {
    x = ARect.Right - AMargin;
  } else if (APosition == TPosition::pCenterX || APosition == TPosition::pCenterXY) {
    x = (ARect.Left + ARect.Right) / 2;
  }
  int y = ARect.Top + ((ARect.Bottom - ARect.Top) - H) / 2;
  // DrawFormattedText takes half the height off for these positions, so they get the middle of the
  // rectangle. With a rectangle from 0 to 40 and text 20 high, y is 20 here and 10 otherwise, and
  // both start at 10.
  if (APosition == TPosition::pCenterY || APosition == TPosition::pCenterXY || APosition == TPosition::pRightCenterY) {
    y = (ARect.Top + ARect.Bottom) / 2;
  }
  // The margin narrows the clip at the left and right only; text too long for it is cut there.
  ACanvas.SetClipRect({ARect.Left + AMargin, ARect.Top, ARect.Right - AMargin, ARect.Bottom});
  try {
    DrawFormattedText(ACanvas, x, y, 0, AText, APosition, APlain, AShowAccelerators);
  } catch (...) {
    // The clip has to go on a failure too, or later drawing on this canvas would stay confined to
    // the rectangle.
    ACanvas.ClearClipRect();
    throw;
  }
  ACanvas.ClearClipRect();
}

// --- Numbers -----------------------------------------------------------------

std::string FloatToCompactText(double AValue, double ALowerLimit, double AUpperLimit, int AFixedDecimals,
                               int AExponentDigits) {
  if (!std::isfinite(AValue)) return FloatToStr(AValue);
  const double magnitude = std::fabs(AValue);
  const std::string& separator = UserFormatSettings().DecimalSeparator;
  // Values of at most 1e-20 in size, zero among them, skip the exponent form; the fixed form has
  // at most 18 decimals and brings them to "0".
  if ((magnitude > 1e-20 && magnitude < ALowerLimit) || AValue >= AUpperLimit) {
    const TFloatRec rec = FloatToDecimal(AValue, std::clamp(AExponentDigits, 1, MaxDoublePrecision), 9999);
    const std::string_view digits = rec.DigitText();
    std::string text = rec.Negative ? "-" : "";
    text += digits.empty() ? '0' : digits.front();
    if (digits.size() > 1) {
      text += separator;
      text += digits.substr(1);
    }
    // The record's exponent counts from a point before the first digit, one more than with a digit
    // in front: 0.00123 is 0.123 with exponent -2 and becomes "1.23e-3".
    return text + "e" + std::to_string(digits.empty() ? 0 : rec.Exponent - 1);
  }
  std::string text = FloatToStrF(AValue, TFloatFormat::ffFixed, MaxDoublePrecision, std::clamp(AFixedDecimals, 0, 18),
                                 UserFormatSettings());
  const std::size_t point = text.find(separator);
  // Zeros are trimmed only behind a separator, so "100" keeps its own. "2.500" becomes "2.5", and
  // "3.000" loses the separator too and becomes "3".
  if (point != std::string::npos) {
    std::size_t end = text.size();
    while (end > point + separator.size() && text[end - 1] == '0') --end;
    if (end == point + separator.size()) end = point;
    text.erase(end);
  }
  // A small negative value can round to nothing but zeros and would keep its sign.
  if (text == "-0") text = "0";
  return text;
}

std::string ExponentToFormattedText(std::string_view ANumberText) {
  // The first "e" or "E" is taken as the start of the exponent, so the text must be a number
  // alone.
  const std::size_t e = ANumberText.find_first_of("eE");
  if (e == std::string_view::npos) return std::string(ANumberText);
  std::string_view exponent = ANumberText.substr(e + 1);
  std::string sign;
  if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
    if (exponent.front() == '-') sign = "-";
    exponent.remove_prefix(1);
  }
  while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
  // "1.23e-03" gives "1.23*10^-3#", which ShownRun later shows with a multiplication sign. A plus
  // sign and leading zeros are gone by now, but a last zero stays: "2e+00" gives "2*10^0#".
  return std::string(ANumberText.substr(0, e)) + "*10^" + sign + std::string(exponent) + "#";
}

}  // namespace qvx
