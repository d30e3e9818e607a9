// Texts of news feeds (any bytes) through the character-reference decoder and
// the description part of a news page: a text without "&" decodes to itself,
// decoding never makes a text longer than six times its length, and a page's
// description always ends with the "read the full post" paragraph.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "ui/shell/HtmlGenerator.h"

QVX_FUZZ_TARGET(HtmlEntities, AData, ASize) {
  using namespace qvx;
  const std::string text(reinterpret_cast<const char*>(AData), ASize);
  const std::string decoded = THTMLDecoder::Decode(text);
  if (text.find('&') == std::string::npos && decoded != text) std::abort();
  if (decoded.size() > 6 * text.size()) std::abort();
  const std::string part = TNewsFeedUtils::DescriptionPart({text, "https://x.test/p", "T"});
  static const std::string tail = "target=\"qvxconnect\" href=\"https://x.test/p\">T</a></p>";
  if (part.size() < tail.size() || part.compare(part.size() - tail.size(), tail.size(), tail) != 0) std::abort();
  return 0;
}
