// Content data of remote scripting in JSON, as a request brings it: whatever the
// bytes, reading gives content, nothing, or the reader's error; content read is
// written back to JSON.
#include <cstddef>
#include <cstdint>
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
  return 0;
}
