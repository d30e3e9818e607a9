/*
 * Builds section definitions from coordinates and turns them into text and back. NumberCount sets
 * how many numbers belong to a kind, and the writer and both readers rely on it, so a new kind
 * must be added there. FromString is lenient and falls back to zeros, while ParseCrossSectionText
 * refuses a faulty text with a reason. Since the text carries no IsInfinite, FromString leaves it
 * false and ParseCrossSectionText derives it from the kind.
 */
#include "features/sections/CrossSectionPoints.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "core/NumberFormat.h"
#include "runtime/AsciiText.h"
#include "runtime/Enum.h"
#include "runtime/Format.h"

namespace qvx {

namespace cross_section_points {

// The words of AText, separated by runs of the characters of ABlanks.
std::vector<std::string> Words(const std::string& AText, std::string_view ABlanks = " ") {
  // Only the characters in ABlanks separate words: with the default a tab stays part of a word,
  // while ParseCrossSectionText passes the tab as well.
  const auto blank = [&](char C) { return ABlanks.find(C) != std::string_view::npos; };
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < AText.size()) {
    while (i < AText.size() && blank(AText[i])) ++i;
    const std::size_t start = i;
    while (i < AText.size() && !blank(AText[i])) ++i;
    // Blanks at the end of the text leave i equal to start, and this test keeps them from adding
    // an empty word.
    if (i > start) words.push_back(AText.substr(start, i - start));
  }
  return words;
}

// The number of coordinates a kind's text carries.
int NumberCount(TCrossSectionType AType) {
  // A count of 0 marks a kind without coordinates: ToString then writes the name alone and both
  // readers stop before reading numbers.
  switch (AType) {
    case TCrossSectionType::cstHorizontal: return 1;
    case TCrossSectionType::cstVertical:
    case TCrossSectionType::cst2D:
    case TCrossSectionType::cst3DLine: return 6;
    case TCrossSectionType::cstFree: return 9;
    default: return 0;
  }
}

}  // namespace cross_section_points

using namespace cross_section_points;

void TCrossSectionPoints::Clear() {
  CSType = TCrossSectionType::cstHorizontal;
  IsInfinite = false;
  P1 = P2 = P3 = TQvxPointRec{};
}

TCrossSectionPoints TCrossSectionPoints::CreateHorizontalCSPoints(double AHeight) {
  TCrossSectionPoints r;
  r.P1.Y = AHeight;
  r.IsInfinite = true;
  return r;
}

TCrossSectionPoints TCrossSectionPoints::CreateVerticalCSPoints(const TQvxPointRec& AP1, const TQvxPointRec& AP2,
                                                                bool AIsInfinite) {
  TCrossSectionPoints r;
  r.CSType = TCrossSectionType::cstVertical;
  r.P1 = AP1;
  r.P2 = AP2;
  r.IsInfinite = AIsInfinite;
  return r;
}

TCrossSectionPoints TCrossSectionPoints::CreateFreeCSPoints(const TQvxPointRec& AP1, const TQvxPointRec& AP2,
                                                            const TQvxPointRec& AP3) {
  TCrossSectionPoints r;
  r.CSType = TCrossSectionType::cstFree;
  r.P1 = AP1;
  r.P2 = AP2;
  r.P3 = AP3;
  r.IsInfinite = true;
  return r;
}

// The vertical factory fills everything but the kind, so the kind has to be set after the call. P3
// stays at the origin.
TCrossSectionPoints TCrossSectionPoints::Create2DCSPoints(const TQvxPointRec& AP1, const TQvxPointRec& AP2,
                                                          bool AIsInfinite) {
  TCrossSectionPoints r = CreateVerticalCSPoints(AP1, AP2, AIsInfinite);
  r.CSType = TCrossSectionType::cst2D;
  return r;
}

TCrossSectionPoints TCrossSectionPoints::Create3DLineCSPoints(const TQvxPointRec& AP1, const TQvxPointRec& AP2,
                                                              bool AIsInfinite) {
  TCrossSectionPoints r = CreateVerticalCSPoints(AP1, AP2, AIsInfinite);
  r.CSType = TCrossSectionType::cst3DLine;
  return r;
}

std::string TCrossSectionPoints::ToString() const {
  std::string text(EnumName(CSType));
  const double numbers[9] = {P1.X, P1.Y, P1.Z, P2.X, P2.Y, P2.Z, P3.X, P3.Y, P3.Z};
  const int count = NumberCount(CSType);
  // A horizontal section needs its own branch because its one number is P1.Y, while the loop would
  // start with P1.X.
  if (count == 1) {
    text += ' ';
    text += FloatToStrInvariant(Height());
  } else
    for (int i = 0; i < count; ++i) {
      text += ' ';
      text += FloatToStrInvariant(numbers[i]);
    }
  return text;
}

void TCrossSectionPoints::FromString(const std::string& AText) {
  Clear();
  const std::vector<std::string> words = Words(AText);
  if (words.empty()) return;
  CSType = EnumFromName<TCrossSectionType>(words[0]).value_or(TCrossSectionType::cstNone);
  const int count = NumberCount(CSType);
  // Too few words keep the kind but leave the points at the origin: "cstVertical 1 2 3" has 4
  // words where 7 are needed. Words beyond the count are ignored.
  if (count == 0 || static_cast<int>(words.size()) < count + 1) return;
  // A word that is no finite number reads 0: a section through NaN or
  // infinity has no plane.
  const auto number = [&](int AIndex) {
    const double value = StrToFloatDefInvariant(words[static_cast<std::size_t>(AIndex)], 0.0);
    return std::isfinite(value) ? value : 0.0;
  };
  if (count == 1) {
    SetHeight(number(1));
    return;
  }
  TQvxPointRec* points[3] = {&P1, &P2, &P3};
  for (int i = 0; i < count; ++i) {
    // Word i + 1 goes to point i / 3 and coordinate i % 3: i = 4 puts word 5 into P2.Y.
    TQvxPointRec& p = *points[i / 3];
    (i % 3 == 0 ? p.X : i % 3 == 1 ? p.Y : p.Z) = number(i + 1);
  }
}

bool ParseCrossSectionText(const std::string& AText, TCrossSectionPoints& APoints, std::string& AWhy) {
  const std::vector<std::string> words = Words(AText, " \t");
  if (words.empty()) {
    AWhy = "name its kind (cstHorizontal, cstVertical, cstFree, cst2D or cst3DLine) and its numbers";
    return false;
  }
  std::optional<TCrossSectionType> kind;
  // The loop compares without regard to case and casts the index to the kind, so the enumerators
  // must count up from 0 without gaps.
  for (std::size_t k = 0; k < EnumCount<TCrossSectionType>(); ++k)
    if (SameTextAscii(EnumName(static_cast<TCrossSectionType>(k)), words[0])) kind = static_cast<TCrossSectionType>(k);
  if (!kind || *kind == TCrossSectionType::cstNone) {
    AWhy = Format("%s is no kind of section (cstHorizontal, cstVertical, cstFree, cst2D or cst3DLine)", {words[0]});
    return false;
  }
  const int count = NumberCount(*kind);
  // Extra words are refused too, unlike in FromString. "cstFree 0 0 0" is answered with 9 numbers
  // expected and 3 given.
  if (static_cast<int>(words.size()) != count + 1) {
    AWhy = Format("%s takes %d numbers, not %d", {words[0], count, static_cast<std::int32_t>(words.size() - 1)});
    return false;
  }
  // Nine zeros to start with, so a kind with six numbers gets P3 at the origin.
  std::vector<double> numbers(9, 0.0);
  for (int i = 0; i < count; ++i) {
    const std::string& word = words[static_cast<std::size_t>(i + 1)];
    double& value = numbers[static_cast<std::size_t>(i)];
    if (!TryStrToFloatInvariant(word, value) || !std::isfinite(value)) {
      AWhy = Format("%s is not a finite number", {word});
      return false;
    }
  }
  // APoints is first touched here, after every word has passed, so a refused text leaves the
  // caller's section as it was. A horizontal section sets P1.Y alone and needs the rest cleared.
  APoints.Clear();
  APoints.CSType = *kind;
  if (count == 1) APoints.SetHeight(numbers[0]);
  else {
    APoints.P1 = TQvxPointRec{numbers[0], numbers[1], numbers[2]};
    APoints.P2 = TQvxPointRec{numbers[3], numbers[4], numbers[5]};
    APoints.P3 = TQvxPointRec{numbers[6], numbers[7], numbers[8]};
  }
  APoints.IsInfinite = *kind != TCrossSectionType::cst3DLine;
  AWhy.clear();
  return true;
}

}  // namespace qvx
