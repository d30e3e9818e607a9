#include "scripting/RequestContentParser.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "project/CSJSON.h"
#include "project/QASContentData.h"
#include "runtime/AsciiText.h"
#include "runtime/Utf.h"

namespace qvx {

namespace request_content_parser_detail {

template <class C, int (*Level)(const TQASRequest&)>
class TParserClassOf : public TRequestContentParserClass {
public:
  explicit TParserClassOf(std::string AName) : FName(std::move(AName)) {}
  std::string ClassName() const override { return FName; }
  int GetSupportLevel(const TQASRequest& ARequest) const override { return Level(ARequest); }
  std::unique_ptr<TRequestContentParser> Create() const override { return std::make_unique<C>(); }

private:
  std::string FName;
};

// The media type without parameters and blanks ("text/json; charset=utf-8" gives text/json).
std::string_view MediaType(std::string_view AContentType) {
  AContentType = AContentType.substr(0, std::min(AContentType.find(';'), AContentType.size()));
  while (!AContentType.empty() && static_cast<unsigned char>(AContentType.front()) <= ' ')
    AContentType.remove_prefix(1);
  while (!AContentType.empty() && static_cast<unsigned char>(AContentType.back()) <= ' ') AContentType.remove_suffix(1);
  return AContentType;
}

int URLLevel(const TQASRequest& ARequest) {
  if (SameTextAscii(ARequest.Method, "GET")) return 0;
  return SameTextAscii(MediaType(ARequest.ContentType), "application/x-www-form-urlencoded") ? 0 : -1;
}

int JSONLevel(const TQASRequest& ARequest) {
  const std::string_view type = MediaType(ARequest.ContentType);
  return EndsTextAscii("json", type) || EndsTextAscii("javascript", type) ? 0 : -1;
}

struct TParserClasses {
  std::mutex Lock;
  std::vector<const TRequestContentParserClass*> Items;
};
TParserClasses& ParserClasses() {
  static TParserClasses classes;
  return classes;
}

constexpr std::string_view kActionPrefix = "action.";
// A text of at most this many bytes is held inside its value.
constexpr std::size_t kShortText = 15;

// The bytes of the longest JSON string in the text (escapes counted as
// written), found in one pass without reading the text as JSON.
std::size_t LongestJsonText(std::string_view AText) {
  std::size_t longest = 0;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] != '"') continue;
    const std::size_t start = ++i;
    while (i < AText.size() && AText[i] != '"') i += AText[i] == '\\' ? 2 : 1;
    longest = std::max(longest, std::min(i, AText.size()) - start);
  }
  return longest;
}

}  // namespace request_content_parser_detail

using namespace request_content_parser_detail;

std::size_t LongestFormText(std::string_view AText) {
  std::size_t longest = 0, length = 0;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i];
    if (c == '&' || c == '=') {
      longest = std::max(longest, length);
      length = 0;
      continue;
    }
    // "%XX" decodes to one byte; a "%" without two hexadecimal digits stays.
    if (c == '%' && i + 2 < AText.size() && std::isxdigit(static_cast<unsigned char>(AText[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(AText[i + 2])))
      i += 2;
    ++length;
  }
  return std::max(longest, length);
}

std::size_t JsonContentCost(std::string_view AText) {
  // Every string (a key among them), object, array and scalar is a value. A
  // text longer than a short string's own room is held once read, in a
  // buffer that grew by doubling (twice its bytes at the most); while a token
  // is read the reader holds two such buffers besides, one of them of the
  // blanks before it too, and its message quotes what does not read as JSON. A text that is no UTF-8 is converted first
  // (into twice its bytes, each byte becoming two).
  const bool utf8 = IsValidUtf8(AText);
  const std::size_t widening = utf8 ? 1 : 2;
  std::size_t values = 0, texts = 0, longest = 0, blanks = 0, mostBlanks = 0;
  bool scalar = false;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i];
    if (static_cast<unsigned char>(c) <= ' ') {
      mostBlanks = std::max(mostBlanks, ++blanks * widening);
      scalar = false;
      continue;
    }
    blanks = 0;
    if (c == '"') {
      ++values;
      scalar = false;
      const std::size_t start = ++i;
      while (i < AText.size() && AText[i] != '"') i += AText[i] == '\\' ? 2 : 1;
      const std::size_t length = (std::min(i, AText.size()) - start) * widening;
      if (length > kShortText) texts += 2 * length;
      longest = std::max(longest, length);
      continue;
    }
    if (c == '{' || c == '[') {
      ++values;
      scalar = false;
      continue;
    }
    const bool part = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
    if (part && !scalar) ++values;
    scalar = part;
  }
  // A text longer than a request may hold is refused before anything is read.
  if (longest / widening > kMaxRequestText) return 1024;
  longest += mostBlanks;
  // The reader stops one value beyond those a request may hold.
  values = std::min(values, kMaxRequestValues + 1);
  const std::size_t converted = utf8 ? 0 : 2 * AText.size();
  // (And a text that is no JSON is quoted in the reader's message.)
  return 1024 + values * kContentValueCost + texts + 5 * longest + converted;
}

std::size_t FormFieldsCost(std::string_view AText) {
  // A name and a value each, decoded into no more bytes than they take.
  const std::size_t fields = static_cast<std::size_t>(std::count(AText.begin(), AText.end(), '&')) + 1;
  return AText.empty() ? 0 : AText.size() + fields * 2 * kContentValueCost;
}

std::size_t ContentCost(const TQASRequest& ARequest) {
  const TRequestContentParserClass* parser = TRCParserRegistry::GetParserClassFor(ARequest);
  if (parser == &TRequestContentParserJSON::StaticClassType()) return JsonContentCost(ARequest.Body);
  if (parser != &TRequestContentParserURL::StaticClassType()) return 0;
  // Each non-empty line of an "action." field is a value of its own; the
  // reader stops one line beyond those a request may hold.
  std::size_t cost = 1024, values = 0;
  for (const auto& [name, value] : ARequest.Params) {
    if (!name.starts_with(kActionPrefix)) continue;
    values += static_cast<std::size_t>(std::count(value.begin(), value.end(), '\n') +
                                       std::count(value.begin(), value.end(), '\r')) +
              2;
    cost += name.size() + value.size();
  }
  return cost + std::min(values, kMaxRequestValues + 1) * kContentValueCost;
}

const TRequestContentParserClass& TRequestContentParserURL::StaticClassType() {
  static const TParserClassOf<TRequestContentParserURL, URLLevel> meta("TRequestContentParserURL");
  return meta;
}

std::unique_ptr<TQASContentData> TRequestContentParserURL::GetQASContent(const TQASRequest& ARequest) const {
  auto content = std::make_unique<TCDObject>(true);
  TCDObject* action = content->AddCDObject("action");
  std::size_t values = 0;
  for (const auto& [name, value] : ARequest.Params) {
    if (name.size() <= kActionPrefix.size() || !name.starts_with(kActionPrefix)) continue;
    const std::string key = name.substr(kActionPrefix.size());
    if (action->HasKey(key)) throw ERequestContentSyntaxError("The request names \"" + key + "\" twice.");
    TCDArray* lines = action->AddCDArray(key);
    std::size_t start = 0;
    while (start < value.size()) {
      std::size_t end = value.find_first_of("\r\n", start);
      if (end == std::string::npos) end = value.size();
      if (end > start) {
        if (++values > kMaxRequestValues) throw ERequestContentTooLarge(RequestTooLargeText);
        if (end - start > kMaxRequestText) throw ERequestTextTooLong(RequestTextTooLongText);
        // The line is copied once, into its value.
        lines->Add(new TCDSimpleValue(value.substr(start, end - start)));
      }
      start = end + 1;
    }
  }
  return content;
}

const TRequestContentParserClass& TRequestContentParserJSON::StaticClassType() {
  static const TParserClassOf<TRequestContentParserJSON, JSONLevel> meta("TRequestContentParserJSON");
  return meta;
}

std::unique_ptr<TQASContentData> TRequestContentParserJSON::GetQASContent(const TQASRequest& ARequest) const {
  if (LongestJsonText(ARequest.Body) > kMaxRequestText) throw ERequestTextTooLong(RequestTextTooLongText);
  try {
    return TCSJSON::StaticClassType().CreateContentDataFromText(ARequest.Body, kMaxRequestValues);
  } catch (const ECSJSONTooManyValues&) {
    throw ERequestContentTooLarge(RequestTooLargeText);
  } catch (const Exception&) {
    return nullptr;
  }
}

void TRCParserRegistry::AddParserClass(const TRequestContentParserClass* AClass) {
  std::lock_guard guard(ParserClasses().Lock);
  auto& items = ParserClasses().Items;
  if (AClass && std::find(items.begin(), items.end(), AClass) == items.end()) items.push_back(AClass);
}

void TRCParserRegistry::RemoveParserClass(const TRequestContentParserClass* AClass) {
  std::lock_guard guard(ParserClasses().Lock);
  std::erase(ParserClasses().Items, AClass);
}

int TRCParserRegistry::Count() {
  std::lock_guard guard(ParserClasses().Lock);
  return static_cast<int>(ParserClasses().Items.size());
}

void TRCParserRegistry::Clear() {
  std::lock_guard guard(ParserClasses().Lock);
  ParserClasses().Items.clear();
}

const TRequestContentParserClass* TRCParserRegistry::GetParserClassFor(const TQASRequest& ARequest) {
  std::vector<const TRequestContentParserClass*> items;
  {
    std::lock_guard guard(ParserClasses().Lock);
    items = ParserClasses().Items;
  }
  const TRequestContentParserClass* best = nullptr;
  int bestLevel = -1;
  for (const TRequestContentParserClass* parserClass : items) {
    const int level = parserClass->GetSupportLevel(ARequest);
    if (level == 0) return parserClass;
    if (level > 0 && (bestLevel < 0 || level < bestLevel)) {
      best = parserClass;
      bestLevel = level;
    }
  }
  return best;
}

std::unique_ptr<TRequestContentParser> TRCParserRegistry::CreateRCParserFor(const TQASRequest& ARequest) {
  const TRequestContentParserClass* parserClass = GetParserClassFor(ARequest);
  return parserClass ? parserClass->Create() : nullptr;
}

TRequestBodyReading ReadRequestBody(const TQASRequest& ARequest) {
  TRequestBodyReading reading;
  std::unique_ptr<TRequestContentParser> parser = TRCParserRegistry::CreateRCParserFor(ARequest);
  if (!parser) {
    reading.Status = 415;
    reading.StatusText = "Unsupported content-encoding of " + ARequest.ContentType;
    return reading;
  }
  reading.ParserFound = true;
  try {
    reading.Content = parser->GetQASContent(ARequest);
  } catch (const ERequestContentSyntaxError&) {
    reading.Status = 400;
    reading.StatusText = RequestSyntaxErrorText;
  } catch (const ERequestContentTooLarge&) {
    reading.Status = 413;
    reading.StatusText = RequestTooLargeText;
  } catch (const ERequestTextTooLong&) {
    reading.Status = 413;
    reading.StatusText = RequestTextTooLongText;
  }
  return reading;
}

void RegisterRequestContentParsers() {
  TRCParserRegistry::AddParserClass(&TRequestContentParserURL::StaticClassType());
  TRCParserRegistry::AddParserClass(&TRequestContentParserJSON::StaticClassType());
}

void UnregisterRequestContentParsers() {
  TRCParserRegistry::RemoveParserClass(&TRequestContentParserJSON::StaticClassType());
  TRCParserRegistry::RemoveParserClass(&TRequestContentParserURL::StaticClassType());
}

}  // namespace qvx
