/*
 * Works out how large the autocompletion pop-up must be and where the parts of each row go,
 * relying only on the widths the caller's measure reports. The size is taken from unshortened
 * texts, while a row is fitted between its own edges and gives up part of one text when both do
 * not fit. Nothing is kept between calls, so each result depends on the arguments alone.
 */
#include "ui/commandline/AutoCompletePopupLayout.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "runtime/AsciiText.h"

namespace qvx {

namespace auto_complete_popup_layout {

constexpr int kMinWidth = 150;
constexpr int kMaxWidth = 500;
constexpr int kMinHeight = 75;
constexpr int kMaxHeight = 150;
const std::string kEllipsis = "... ";

// In UTF-8 the second and later bytes of a character have the form 10xxxxxx: "é" is C3 A9, and A9
// & C0 gives 80.
bool IsContinuationByte(char C) { return (static_cast<unsigned char>(C) & 0xC0) == 0x80; }

std::string Tag(const std::string& AInfo) { return "<" + AInfo + ">"; }

}  // namespace auto_complete_popup_layout

namespace acpl = auto_complete_popup_layout;

TAutoCompletePopupSize AutoCompletePopupSize(const std::vector<std::string>& ANames,
                                             const std::vector<std::string>& AInfos, int ARowHeight,
                                             const TAutoCompleteMeasure& AMeasure) {
  // Information texts are mostly a few type names.
  int infos = 0;
  // The views point into the strings of AInfos, which outlive this set.
  std::unordered_set<std::string_view> seenInfos;
  for (const std::string& info : AInfos)
    if (seenInfos.insert(info).second) infos = std::max(infos, AMeasure.Plain(acpl::Tag(info)));
  const int extra = AMeasure.Plain("   ... ");
  // A name this wide already gives the widest pop-up.
  const int enough = acpl::kMaxWidth - infos - extra;
  int names = 0;
  std::unordered_set<std::string> shapes;
  for (const std::string& name : ANames) {
    // With infos 80 and extra 40, enough is 380: a name that wide already brings the sum to 500,
    // so no later name can change the clamped width.
    if (names >= enough) break;
    if (!AMeasure.DigitsShareWidth) {
      names = std::max(names, AMeasure.Plain(name));
      continue;
    }
    std::string shape = name;
    std::replace_if(
        shape.begin(), shape.end(), [](char c) { return c >= '0' && c <= '9'; }, '0');
    if (shapes.insert(shape).second) names = std::max(names, AMeasure.Plain(shape));
  }
  TAutoCompletePopupSize size;
  size.Width = std::clamp(names + infos + extra, acpl::kMinWidth, acpl::kMaxWidth);
  // Three rows of 16 pixels give 68, raised to 75; ten give 180, cut to 150.
  const long rows = static_cast<long>(ANames.size()) * ARowHeight + 20;
  size.Height = static_cast<int>(std::clamp<long>(rows, acpl::kMinHeight, acpl::kMaxHeight));
  return size;
}

std::string ShortenToWidth(int AExcess, const std::string& AText, const TAutoCompleteMeasure& AMeasure) {
  // The ellipsis takes room too, so the tail must pay for it. At 8 pixels a character, an excess
  // of 16 needs 16 + 32 = 48, and six characters go.
  const int needed = AExcess + AMeasure.Plain(acpl::kEllipsis);
  // From the last character towards the first: the first tail wide enough is cut off.
  for (std::size_t k = AText.size(); k-- > 0;) {
    if (acpl::IsContinuationByte(AText[k])) continue;
    if (AMeasure.Plain(AText.substr(k)) >= needed) return AText.substr(0, k) + acpl::kEllipsis;
  }
  return AText;
}

TAutoCompleteRowLayout LayoutAutoCompleteRow(int ALeft, int ARight, const std::string& AName, const std::string& AInfo,
                                             const std::string& AFixedText, const TAutoCompleteMeasure& AMeasure) {
  std::string name = AName;
  std::string info = AInfo;
  std::string tag = acpl::Tag(info);
  int tagX = ARight - AMeasure.Plain(tag);
  const int gap = AMeasure.Plain("   ");
  const int nameWidth = AMeasure.Plain(name);
  const int tagWidth = AMeasure.Plain(tag);
  const int rowWidth = ARight - ALeft;
  if (rowWidth < gap + nameWidth + tagWidth) {
    const int excess = gap + nameWidth + tagWidth - rowWidth;
    // Only the wider text is shortened; at equal widths it is the information. The tag must then
    // be built and placed again, because its right edge has to stay at ARight.
    if (tagWidth < nameWidth) name = ShortenToWidth(excess, name, AMeasure);
    else {
      info = ShortenToWidth(excess, info, AMeasure);
      tag = acpl::Tag(info);
      tagX = ARight - AMeasure.Plain(tag);
    }
  }
  TAutoCompleteRowLayout row;
  // Tested on the name as shortened. A name found through its information text or by fuzzy search
  // may not begin with the typed text, and then goes whole into Tail.
  if (!AFixedText.empty() && name.size() >= AFixedText.size() &&
      SameTextAscii(std::string_view(name).substr(0, AFixedText.size()), AFixedText)) {
    row.Head = name.substr(0, AFixedText.size());
    row.Tail = name.substr(AFixedText.size());
  } else row.Tail = name;
  row.HeadX = ALeft;
  row.TailX = row.Head.empty() ? ALeft : ALeft + AMeasure.Bold(row.Head) + 1;
  // An empty information text takes the room of its brackets but shows nothing.
  if (!info.empty()) row.Tag = tag;
  row.TagX = tagX;
  return row;
}

}  // namespace qvx
