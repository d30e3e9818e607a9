// Request bodies of the scripting server: the first byte chooses the method,
// the second the content type, the rest is the body (for forms and GETs also
// split into fields at "&" and "="). What reading costs is found first;
// reading gives a parser and content, a parser and none, or no parser;
// content read is written back to JSON.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "project/CSJSON.h"
#include "project/QASContentData.h"
#include "runtime/Exceptions.h"
#include "scripting/RequestContentParser.h"
#include "scripting/ScriptingInit.h"

namespace scripting_request_body_fuzz {
const char* const kMethods[] = {"GET", "POST", "PUT", "get"};
const char* const kContentTypes[] = {"application/json",
                                     "text/json; charset=utf-8",
                                     "application/javascript",
                                     "application/x-www-form-urlencoded",
                                     "text/plain",
                                     "",
                                     "APPLICATION/X-WWW-FORM-URLENCODED; charset=UTF-8",
                                     "multipart/form-data"};
}  // namespace scripting_request_body_fuzz

QVX_FUZZ_TARGET(ScriptingRequestBody, AData, ASize) {
  using namespace qvx;
  using namespace scripting_request_body_fuzz;
  fuzz::InitializeOnce([] { initializeScripting(); });
  if (ASize < 2) return 0;
  TQASRequest request;
  request.Method = kMethods[AData[0] % 4];
  request.ContentType = kContentTypes[AData[1] % 8];
  const std::string body(reinterpret_cast<const char*>(AData + 2), ASize - 2);
  request.Body = body;
  std::vector<std::pair<std::string, std::string>> params;
  std::size_t start = 0;
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string field = body.substr(start, end - start);
    const std::size_t equals = field.find('=');
    if (!field.empty())
      params.emplace_back(field.substr(0, equals),
                          equals == std::string::npos ? std::string() : field.substr(equals + 1));
    start = end + 1;
  }
  request.Params = params;
  // A form's longest text, as decoded, is never longer than the form.
  if (LongestFormText(body) > body.size()) __builtin_trap();
  // What reading takes is found in one pass without reading: a JSON body's at
  // least the reader's own share, a form's fields at least their text.
  (void)ContentCost(request);
  if (JsonContentCost(body) < 1024) __builtin_trap();
  if (FormFieldsCost(body) < body.size()) __builtin_trap();

  const TRequestBodyReading reading = ReadRequestBody(request);
  if (!reading.ParserFound && (reading.Status != 415 || reading.Content)) __builtin_trap();
  if (reading.Status == 400 && reading.Content) __builtin_trap();
  if (reading.Content) {
    try {
      (void)TCSJSON::StaticClassType().ContentDataToString(reading.Content.get());
    } catch (const Exception&) {
      __builtin_trap();
    }
  }
  return 0;
}
