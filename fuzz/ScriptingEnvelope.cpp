// The encrypted envelope of scripting requests: the first byte chooses the
// server's password (none, short, non-ASCII, longer than a key), the rest is
// "Code" and "RequestData" separated by the first line break. Opening never
// raises; a request that opens is an object without "ReplyCode", and the reply
// built for it carries that code back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "project/CSJSON.h"
#include "project/QASContentData.h"
#include "runtime/Exceptions.h"
#include "scripting/ScriptingInit.h"
#include "scripting/ServerEncryption.h"

namespace scripting_envelope_fuzz {
const std::string kPasswords[] = {"", "pw", "p\xC3\xA4ss-\xE4\xB8\xAD", std::string(55, 'k') + "\xC3\xA9xyz"};
}

QVX_FUZZ_TARGET(ScriptingEnvelope, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { initializeScripting(); });
  if (ASize < 1) return 0;
  const std::string& password = scripting_envelope_fuzz::kPasswords[AData[0] % 4];
  const std::string rest(reinterpret_cast<const char*>(AData + 1), ASize - 1);
  const std::size_t split = rest.find('\n');
  const std::string code = split == std::string::npos ? std::string() : rest.substr(0, split);
  const std::string data = split == std::string::npos ? rest : rest.substr(split + 1);

  (void)DecryptText(data, code, password);
  const TEncryptionHandlerServer server(password);
  std::string error, replyCode;
  std::unique_ptr<TCDObject> request;
  const bool opened = server.InterpretRequest(data, code, error, request, replyCode);
  if (opened != (request != nullptr) || opened != error.empty()) __builtin_trap();
  if (!opened) return 0;
  if (server.IsEncrypting() && request->HasKey("ReplyCode")) __builtin_trap();
  try {
    TCDObject reply(true);
    reply.AddString("echo", replyCode);
    const std::string body = server.BuildResponse(&reply, replyCode);
    if (server.IsEncrypting()) {
      const std::unique_ptr<TQASContentData> envelope = TCSJSON::StaticClassType().CreateContentDataFromString(body);
      auto* object = dynamic_cast<TCDObject*>(envelope.get());
      if (!object) __builtin_trap();
      const std::string plain = DecryptText(object->GetString("Response", ""), object->GetString("Code", ""), password);
      const std::unique_ptr<TQASContentData> back = TCSJSON::StaticClassType().CreateContentDataFromString(plain);
      auto* answer = dynamic_cast<TCDObject*>(back.get());
      if (!answer || answer->GetString("ReplyCode", "?") != replyCode) __builtin_trap();
    }
  } catch (const Exception&) {
    // A reply code the JSON writer refuses is a clear error, never a crash.
  }
  return 0;
}
