#include "ui/shell/HtmlGenerator.h"

#include <array>
#include <optional>
#include <string_view>

#include "core/Base64.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Utf.h"

namespace qvx {

namespace html_generator_detail {

constexpr std::string_view kReadMore = "<p>To read the full post click here: <a rel=\"nofollow\" href=\"";
constexpr std::size_t kDescriptionLength = 500;

void ReplaceAll(std::string& AText, std::string_view AFind, std::string_view AReplace) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = AText.find(AFind); at != std::string::npos; at = AText.find(AFind, from)) {
    out.append(AText, from, at - from);
    out.append(AReplace);
    from = at + AFind.size();
  }
  if (from == 0) return;
  out.append(AText, from, std::string::npos);
  AText = std::move(out);
}

struct THtmlDefRec {
  char16_t Char;
  std::string Numeric;  // "&#<decimal>;"
};

struct TEntry {
  std::string Name;  // "&name;"
  THtmlDefRec Def;
};

// The named references in the order they are entered.
const std::vector<TEntry>& Table() {
  static const std::vector<TEntry> table = [] {
    std::vector<TEntry> entries;
    const auto add = [&](std::string_view AName, char16_t ACode) {
      entries.push_back({"&" + std::string(AName) + ";", {ACode, "&#" + std::to_string(ACode) + ";"}});
    };
    // Latin-1 from 160 to 255, without the a with circumflex (226).
    constexpr std::string_view latin1[] = {
        "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
        "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
        "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
        "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
        "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
        "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
        "",       "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
        "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
        "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
    static_assert(std::size(latin1) == 96);
    for (std::size_t i = 0; i < std::size(latin1); ++i)
      if (!latin1[i].empty()) add(latin1[i], static_cast<char16_t>(160 + i));
    // A no-break space decodes to a plain blank; its numeric text stays 160.
    entries.front().Def.Char = u' ';
    const std::pair<std::string_view, char16_t> others[] = {
        {"apos", 39},    {"mdash", 8212}, {"dagger", 8224}, {"bull", 8226}, {"permil", 8240}, {"euro", 8364},
        {"trade", 8482}, {"infin", 8734}, {"par", 8741},    {"perp", 8869}, {"sdot", 8901}};
    for (const auto& [name, code] : others) add(name, code);
    constexpr std::string_view greek[] = {"Alpha", "Beta",  "Gamma",  "Delta",   "Epsilon", "Zeta", "Eta",     "Theta",
                                          "Iota",  "Kappa", "Lambda", "Mu",      "Nu",      "Xi",   "Omicron", "Pi",
                                          "Rho",   "Sigma", "Tau",    "Upsilon", "Phi",     "Chi",  "Psi",     "Omega"};
    for (bool lower : {false, true}) {
      for (std::size_t i = 0; i < std::size(greek); ++i) {
        // Capital letters from 913, small ones from 945; 930 is no letter and
        // the final sigma (962) has no entry, so Sigma onwards moves up by one.
        const char16_t code = static_cast<char16_t>((lower ? 945 : 913) + i + (i >= 17 ? 1 : 0));
        std::string name(greek[i]);
        if (lower) name[0] = static_cast<char>(name[0] - 'A' + 'a');
        add(name, code);
      }
    }
    return entries;
  }();
  return table;
}

// The standard step: the five XML names and decimal references; nothing when a
// decimal reference names no character.
std::optional<std::string> StandardDecode(std::string_view AText) {
  std::string out;
  out.reserve(AText.size());
  std::size_t i = 0;
  while (i < AText.size()) {
    const std::size_t amp = AText.find('&', i);
    if (amp == std::string_view::npos) {
      out.append(AText.substr(i));
      break;
    }
    out.append(AText.substr(i, amp - i));
    const std::string_view rest = AText.substr(amp);
    bool done = false;
    constexpr std::pair<std::string_view, char> named[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& [name, c] : named) {
      if (rest.starts_with(name)) {
        out.push_back(c);
        i = amp + name.size();
        done = true;
        break;
      }
    }
    if (!done && rest.size() > 2 && rest[1] == '#' && rest[2] >= '0' && rest[2] <= '9') {
      std::size_t k = 2;
      std::uint64_t code = 0;
      while (k < rest.size() && rest[k] >= '0' && rest[k] <= '9') {
        if (code <= 0x10FFFF) code = code * 10 + static_cast<std::uint64_t>(rest[k] - '0');
        ++k;
      }
      if (k < rest.size() && rest[k] == ';') {
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
        AppendUtf8(out, static_cast<char32_t>(code));
        i = amp + k + 1;
        done = true;
      }
    }
    if (!done) {
      out.push_back('&');
      i = amp + 1;
    }
  }
  return out;
}

// Every occurrence of ANeedle in AText, in any ASCII letter case, replaced.
void ReplaceAllIgnoringCase(std::string& AText, std::string_view ANeedle, std::string_view AReplace) {
  std::string out;
  std::size_t from = 0;
  bool changed = false;
  for (std::size_t i = 0; i + ANeedle.size() <= AText.size();) {
    if (AText[i] == '&' && SameTextAscii(std::string_view(AText).substr(i, ANeedle.size()), ANeedle)) {
      out.append(AText, from, i - from);
      out.append(AReplace);
      i += ANeedle.size();
      from = i;
      changed = true;
    } else {
      ++i;
    }
  }
  if (!changed) return;
  out.append(AText, from, std::string::npos);
  AText = std::move(out);
}

std::string CharText(char16_t AChar) {
  std::string text;
  AppendUtf8(text, AChar);
  return text;
}

}  // namespace html_generator_detail

std::string THTMLCodeGenerator::GenerateHTML(const std::string& AHeader, const std::string& ABody) {
  return "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"
         "<html lang=\"en-US\" xml:lang=\"en-US\" xmlns=\"http://www.w3.org/1999/xhtml\" "
         "oncontextmenu=\"return false;\">" +
         AHeader + ABody + "</html>";
}

std::string TNewsFeedUtils::DescriptionPart(const TNewsItemPageText& AItem) {
  using namespace html_generator_detail;
  std::string part = AItem.Description;
  if (Utf16Length(part) > kDescriptionLength) {
    std::u16string units = Utf8ToUtf16(part).substr(0, kDescriptionLength);
    const auto blank = units.rfind(u' ');
    units.resize(blank == std::u16string::npos ? 0 : blank);
    part = Utf16ToUtf8(units) + " [&#8230;]";
  }
  part += std::string(kReadMore) + AItem.Link + "\">" + AItem.Title + "</a></p>";
  ReplaceAll(part, "href=", "target=\"qvxconnect\" href=");
  return part;
}

std::string TNewsFeedUtils::GenerateHTML(const TNewsItemPageText& AItem, const std::string& APageName,
                                         const std::string& ALogoAsBase64) {
  static constexpr std::string_view head =
      "<head><style>body {padding: 0px 20px 0px 20px;font-family: Roboto, sans-serif;line-height: 180%;font-size: "
      "16px;color: #333;}h1 {font-weight: normal;font-size: 18px;color: #299BC6;margin: 0px;}h2 {padding-top: "
      "20px;margin-bottom: 5px;line-height: 30px;font-weight: 700;font-size: 18px;color: #333;}#title h1 {font-weight: "
      "500;font-size: 18px;color: #333;margin: 0px;text-decoration: underline;}a {color: #FE7200;}#logo_holder "
      "{text-align: right;margin-bottom: 10px;}#logo_holder img {height: 80px;}#title h1 {font-weight: 500;font-size: "
      "18px;color: #333;text-decoration:underline;}#page_title h1 {font-weight: 500;font-size: 30px;line-height: "
      "1.2em;color: #333;padding-bottom: 1em;}</style></head>";
  const std::string body = "<body class=\"" + APageName + "\"><div id=\"body\"><div id=\"logo_holder\"><img src=\"" +
                           "data:image/png;base64," + ALogoAsBase64 + "\" /></div><div id=\"title\"><h1>" + APageName +
                           "</h1></div><div id=\"page_title\"><h1>" + AItem.Title + "</h1></div>" +
                           DescriptionPart(AItem) + "</div><div id=\"footer\"></div></body>";
  return THTMLCodeGenerator::GenerateHTML(std::string(head), body);
}

std::string TNewsFeedUtils::GenerateIdlePageHTML(const std::string& ALogoAsBase64) {
  const std::string head = "<head><style>html, body {height: 90%;background-image: url('data:image/png;base64, " +
                           ALogoAsBase64 +
                           "');background-repeat: no-repeat;background-attachment: fixed;background-position: center; "
                           "}</style></head>";
  return THTMLCodeGenerator::GenerateHTML(head, "<body></body>");
}

std::string TNewsFeedUtils::EncodeImageToBase64(const std::vector<std::uint8_t>* APngBytes) {
  if (!APngBytes) throw Exception("Image is nil, encoding can not be done!");
  return EncodeBase64Lines(APngBytes->data(), APngBytes->size(), 76);
}

std::string THTMLDecoder::Decode(const std::string& AEncoded) {
  using namespace html_generator_detail;
  if (auto decoded = StandardDecode(AEncoded)) return *std::move(decoded);
  const std::vector<TEntry>& table = Table();
  const auto numeric = [&](bool AIgnoreCase) {
    std::string text = AEncoded;
    for (const TEntry& entry : table) {
      if (AIgnoreCase) ReplaceAllIgnoringCase(text, entry.Name, entry.Def.Numeric);
      else ReplaceAll(text, entry.Name, entry.Def.Numeric);
    }
    return text;
  };
  for (bool ignoreCase : {false, true})
    if (auto decoded = StandardDecode(numeric(ignoreCase))) return *std::move(decoded);
  std::string text = AEncoded;
  for (const TEntry& entry : table) ReplaceAll(text, entry.Name, CharText(entry.Def.Char));
  for (const TEntry& entry : table) ReplaceAllIgnoringCase(text, entry.Name, CharText(entry.Def.Char));
  return text;
}

int THTMLDecoder::TableSize() { return static_cast<int>(html_generator_detail::Table().size()); }

}  // namespace qvx
