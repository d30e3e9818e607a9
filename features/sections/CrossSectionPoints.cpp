#include "features/sections/CrossSectionPoints.h"

#include <cmath>
#include <vector>

#include "core/NumberFormat.h"
#include "runtime/Enum.h"

namespace qvx {

namespace cross_section_points {

std::vector<std::string> Words(const std::string& AText) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < AText.size()) {
    while (i < AText.size() && AText[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < AText.size() && AText[i] != ' ') ++i;
    if (i > start) words.push_back(AText.substr(start, i - start));
  }
  return words;
}

// The number of coordinates a kind's text carries.
int NumberCount(TCrossSectionType AType) {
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
    TQvxPointRec& p = *points[i / 3];
    (i % 3 == 0 ? p.X : i % 3 == 1 ? p.Y : p.Z) = number(i + 1);
  }
}

}  // namespace qvx
