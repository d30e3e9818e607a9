/*
 * Turns chart markup into HTML in one scan from left to right. Markup characters push and pop a
 * stack of open groups, and the text between them goes through one lambda that escapes it, mapping
 * it to Greek first when the flag is set. Closing tags come from the top of the stack, so they
 * nest properly even where the text leaves groups open.
 */
#include "features/curves/chart/ChartText.h"

#include <vector>

#include "visualization/core/StringDrawingUtil.h"

namespace qvx::chart {

namespace chart_text_detail {

std::size_t utf8Length(std::string_view AText, std::size_t APos) {
  const auto c = static_cast<unsigned char>(AText[APos]);
  // 0xC3 gives 2, since 0xC3 >> 5 is 6. A stray continuation byte counts as 1, so a scan still
  // moves on, and the min below keeps a cut-off sequence inside the text.
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return std::min(n, AText.size() - APos);
}

void appendEscaped(std::string& AOut, std::string_view APiece) {
  for (char c : APiece) {
    if (c == '&') {
      AOut += "&amp;";
    } else if (c == '<') {
      AOut += "&lt;";
    } else if (c == '>') {
      AOut += "&gt;";
    } else {
      AOut += c;
    }
  }
}

void appendGreek(std::string& AOut, std::string_view APiece) {
  for (std::size_t i = 0; i < APiece.size();) {
    const std::size_t n = utf8Length(APiece, i);
    if (n == 1) {
      const std::string g = MarkupGreekLetter(static_cast<unsigned char>(APiece[i]));
      appendEscaped(AOut, g);
    } else {
      AOut.append(APiece.substr(i, n));
    }
    i += n;
  }
}

}  // namespace chart_text_detail

using namespace chart_text_detail;

std::string FormattedTextToHtml(std::string_view AText) {
  std::string out;
  std::vector<char> groups;
  bool greek = false;
  const auto piece = [&](std::string_view APiece) {
    if (greek) {
      appendGreek(out, APiece);
    } else {
      appendEscaped(out, APiece);
    }
    // Greek lasts for one piece: in "@\ab" the escaped a uses it up and b stays Latin.
    greek = false;
  };
  std::size_t i = 0;
  while (i < AText.size()) {
    const char c = AText[i];
    if (c == '@') {
      groups.push_back('@');
      greek = true;
      ++i;
    } else if (c == '^' || c == '_') {
      groups.push_back(c);
      out += c == '^' ? "<sup>" : "<sub>";
      ++i;
    } else if (c == '#') {
      if (!groups.empty()) {
        const char open = groups.back();
        groups.pop_back();
        if (open == '^') out += "</sup>";
        if (open == '_') out += "</sub>";
        // Matters when the group closes before any text: without it the x of "@#x" would turn
        // Greek.
        if (open == '@') greek = false;
      }
      ++i;
    } else if (c == '\\') {
      ++i;
      if (i >= AText.size()) break;
      const std::size_t n = utf8Length(AText, i);
      piece(AText.substr(i, n));
      i += n;
    } else {
      std::size_t end = i;
      while (end < AText.size() && std::string_view("@^_#\\").find(AText[end]) == std::string_view::npos) ++end;
      piece(AText.substr(i, end - i));
      i = end;
    }
  }
  while (!groups.empty()) {
    if (groups.back() == '^') out += "</sup>";
    if (groups.back() == '_') out += "</sub>";
    groups.pop_back();
  }
  return out;
}

}  // namespace qvx::chart
