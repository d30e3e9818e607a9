// Request body parsers of the scripting server: the parser chosen by the
// request's content type and method reads the body into content values
// (QASContentData.h). Form fields and query parameters named "action.<key>"
// become arrays of their non-empty lines under "action"; JSON bodies are read
// as they are.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"

namespace qvx {

class TQASContentData;

// A key given twice in a form body or query: the server answers 400.
QVX_DECLARE_EXCEPTION(ERequestContentSyntaxError, Exception);
// A request of more values than kMaxRequestValues: the server answers 413.
QVX_DECLARE_EXCEPTION(ERequestContentTooLarge, Exception);

// The values one request's content may hold (JSON values, or the lines of the
// "action." parameters): each costs some fifty bytes or more as content, so
// that a short body of many would take gigabytes.
inline constexpr std::size_t kMaxRequestValues = 500000;
inline constexpr const char* RequestTooLargeText = "The request holds more than 500000 values.";
// The longest text (JSON string) one request may hold: reading a text costs
// some three times its length while it is read, so that a body of one text
// of 64 MB would take a quarter of a gigabyte. Longer: 413.
inline constexpr std::size_t kMaxRequestText = 32u * 1024u * 1024u;
inline constexpr const char* RequestTextTooLongText = "The request holds a text longer than 33554432 bytes.";
QVX_DECLARE_EXCEPTION(ERequestTextTooLong, Exception);

// What the transport hands the parsers of one request.
struct TQASRequest {
  std::string Method;       // "GET", "POST", ...
  std::string ContentType;  // as the header gives it, parameters included
  // Query-string parameters and form fields, decoded, in order, where the
  // transport holds them (not copied: a form field may be 32 MB long); they
  // outlive the request.
  std::span<const std::pair<std::string, std::string>> Params;
  // The body where the transport holds it (not copied: it may be 64 MB long);
  // it outlives the request.
  std::string_view Body;
};

class TRequestContentParser {
public:
  virtual ~TRequestContentParser() = default;
  // The request's content, or none when the body cannot be read.
  virtual std::unique_ptr<TQASContentData> GetQASContent(const TQASRequest& ARequest) const = 0;
};

// The class reference of a parser class: its support level for a request
// (lower is better, -1 none) and its constructor.
class TRequestContentParserClass {
public:
  virtual ~TRequestContentParserClass() = default;
  virtual std::string ClassName() const = 0;
  virtual int GetSupportLevel(const TQASRequest& ARequest) const = 0;
  virtual std::unique_ptr<TRequestContentParser> Create() const = 0;
};

// Form fields and query parameters. Level 0 for a form body
// (application/x-www-form-urlencoded) and for every GET.
class TRequestContentParserURL : public TRequestContentParser {
public:
  static const TRequestContentParserClass& StaticClassType();
  // An object with the one member "action", an object holding, per parameter
  // "action.<key>" in order, the array of the value's non-empty lines. A key
  // given twice raises ERequestContentSyntaxError, more than kMaxRequestValues
  // lines ERequestContentTooLarge, a line longer than kMaxRequestText
  // ERequestTextTooLong.
  std::unique_ptr<TQASContentData> GetQASContent(const TQASRequest& ARequest) const override;
};

// JSON bodies. Level 0 when the content type ends with "json" or "javascript"
// (any letter case).
class TRequestContentParserJSON : public TRequestContentParser {
public:
  static const TRequestContentParserClass& StaticClassType();
  // The body read as UTF-8 JSON; none when it is no JSON; more than
  // kMaxRequestValues values raise ERequestContentTooLarge.
  std::unique_ptr<TQASContentData> GetQASContent(const TQASRequest& ARequest) const override;
};

// The bytes of the longest name or value of a form body or query string
// ("a=b&c=d") once percent-decoded, found in one pass without decoding: a
// form whose text is longer than kMaxRequestText is refused before it is
// decoded.
std::size_t LongestFormText(std::string_view AText);

// What reading a body takes at the most, while it is read and once it is read
// (its content), found in one pass without reading it, so that a request is
// refused before it costs: a JSON text by its values and texts, decoding a
// form or a query string "a=b&c=d" into its fields, and a request's body by
// the parser that reads it (0 when none does).
std::size_t JsonContentCost(std::string_view AText);
std::size_t FormFieldsCost(std::string_view AText);
std::size_t ContentCost(const TQASRequest& ARequest);
// What each value of a content costs at the most besides its text (its node,
// its member's entry, the reader's share).
inline constexpr std::size_t kContentValueCost = 96;

// The registered parser classes, in registration order.
class TRCParserRegistry {
public:
  // Appends unless listed.
  static void AddParserClass(const TRequestContentParserClass* AClass);
  static void RemoveParserClass(const TRequestContentParserClass* AClass);
  static int Count();
  // Chosen as the handler registry chooses: level 0 at once, else the lowest
  // non-negative level, the first registered on a tie.
  static const TRequestContentParserClass* GetParserClassFor(const TQASRequest& ARequest);
  static std::unique_ptr<TRequestContentParser> CreateRCParserFor(const TQASRequest& ARequest);
  static void Clear();
};

// The body of one request, read: no parser gives 415 "Unsupported
// content-encoding of <content type>"; a key given twice 400 "Syntax of
// request could not be understood by the server."; more than kMaxRequestValues
// values 413 RequestTooLargeText; otherwise status 0 and the
// content (none when the parser could not read the body).
struct TRequestBodyReading {
  bool ParserFound = false;
  std::unique_ptr<TQASContentData> Content;
  std::int32_t Status = 0;
  std::string StatusText;
};
TRequestBodyReading ReadRequestBody(const TQASRequest& ARequest);

inline constexpr const char* RequestSyntaxErrorText = "Syntax of request could not be understood by the server.";

// Unit start and end: the form parser first, the JSON parser second.
void RegisterRequestContentParsers();
void UnregisterRequestContentParsers();

}  // namespace qvx
