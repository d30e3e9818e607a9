// Content data of remote scripting in JSON, as a request brings it: whatever the
// bytes, reading gives content, nothing, or the reader's error; content read is
// written back to JSON. Read again under a bound of values (the first byte), the
// text gives the same content or the refusal of too many values.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "runtime/Exceptions.h"
#include "fuzz/support/FuzzSupport.h"
#include "project/CSJSON.h"

QVX_FUZZ_TARGET(ContentDataJson, AData, ASize) {
  const qvx::TCSJSON& json = qvx::TCSJSON::StaticClassType();
  try {
    const std::unique_ptr<qvx::TQASContentData> content =
        json.CreateContentDataFromString(std::string(reinterpret_cast<const char*>(AData), ASize));
    if (content) (void)json.ContentDataToString(content.get());
  } catch (const qvx::Exception&) {}
  if (ASize == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(AData), ASize);
  std::string whole;
  bool read = false;
  try {
    const std::unique_ptr<qvx::TQASContentData> all =
        json.CreateContentDataFromText(text, std::numeric_limits<std::size_t>::max());
    if (all) whole = json.ContentDataToString(all.get());
    read = true;
  } catch (const qvx::Exception&) {}
  try {
    const std::unique_ptr<qvx::TQASContentData> bounded = json.CreateContentDataFromText(text, AData[0]);
    if (read && (bounded ? json.ContentDataToString(bounded.get()) : std::string()) != whole) __builtin_trap();
  } catch (const qvx::ECSJSONTooManyValues&) {
  } catch (const qvx::Exception&) {
    if (read) __builtin_trap();
  }
  return 0;
}
