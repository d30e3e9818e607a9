// Whole requests of the scripting server through its router, over the fake
// adapters: the first byte chooses encryption (bit 0: the server has a
// password; bit 1: the body is sealed with it, else sent as it is), the method
// (bits 2-3) and the content type (bits 4-6); the rest is the path (up to the
// first line feed, its query split into parameters) and the body. Every reply
// has a status of the server's tables, a JSON body or none (an envelope that
// opens, with a password), and never the password unless the request held it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "project/CSJSON.h"
#include "project/QASContentData.h"
#include "scripting/AppServer.h"
#include "scripting/ScriptingInit.h"
#include "scripting/ServerEncryption.h"
#include "tests/support/FakeQASAdapters.h"

namespace scripting_request_fuzz {

const char* const kMethods[] = {"GET", "POST", "PUT", "DELETE"};
const char* const kContentTypes[] = {"application/json",
                                     "text/json; charset=utf-8",
                                     "application/javascript",
                                     "application/x-www-form-urlencoded",
                                     "text/plain",
                                     "",
                                     "multipart/form-data",
                                     "APPLICATION/JSON"};
const std::string kPassword = "fuzz password";

struct TFixture {
  qvx::test::FakeQASAdapters Fake;
  qvx::TQvxAppServer Plain{"ResultViewer3D", "fuzz", 10000, ""};
  qvx::TQvxAppServer Encrypted{"ResultViewer3D", "fuzz", 10000, ""};
  TFixture() {
    Plain.SetPassword("");
    Encrypted.SetPassword(kPassword);
    for (qvx::TQvxAppServer* server : {&Plain, &Encrypted}) {
      server->AddServerInterface(&Fake.ProjectManager);
      server->AddServerInterface(&Fake.Interpreter);
      server->AddServerInterface(&Fake.Registry);
      server->AddServerInterface(&Fake.Representer);
    }
  }
};

void AppendQuery(const std::string& AQuery, qvx::TServerRequest& ARequest) {
  std::size_t start = 0;
  while (start < AQuery.size()) {
    std::size_t end = AQuery.find('&', start);
    if (end == std::string::npos) end = AQuery.size();
    const std::string field = AQuery.substr(start, end - start);
    const std::size_t equals = field.find('=');
    if (!field.empty())
      ARequest.Params.emplace_back(field.substr(0, equals),
                                   equals == std::string::npos ? std::string() : field.substr(equals + 1));
    start = end + 1;
  }
}

bool KnownStatus(int AStatus) {
  for (int status : {200, 400, 401, 403, 404, 413, 415, 500, 503})
    if (AStatus == status) return true;
  return false;
}

}  // namespace scripting_request_fuzz

QVX_FUZZ_TARGET(ScriptingRequest, AData, ASize) {
  using namespace qvx;
  using namespace scripting_request_fuzz;
  fuzz::InitializeOnce([] { initializeScripting(); });
  static TFixture* fixture = new TFixture;
  if (ASize < 1) return 0;
  const std::uint8_t flags = AData[0];
  const bool encrypted = (flags & 1) != 0;
  const bool sealed = (flags & 2) != 0;
  const std::string input(reinterpret_cast<const char*>(AData + 1), ASize - 1);
  const std::size_t lineEnd = input.find('\n');
  std::string target = input.substr(0, lineEnd);
  std::string body = lineEnd == std::string::npos ? std::string() : input.substr(lineEnd + 1);

  TServerRequest request;
  request.Method = kMethods[(flags >> 2) & 3];
  request.ContentType = kContentTypes[(flags >> 4) & 7];
  const std::size_t question = target.find('?');
  request.Path = target.substr(0, question);
  if (question != std::string::npos) {
    request.Query = target.substr(question + 1);
    AppendQuery(request.Query, request);
  }
  if (encrypted && sealed && IsEncryptionAvailable()) {
    std::string cipher, iv;
    EncryptText(body, kPassword, cipher, iv);
    TCDObject envelope(true);
    envelope.AddString("Code", iv);
    envelope.AddString("RequestData", cipher);
    body = TCSJSON::StaticClassType().ContentDataToString(&envelope);
  }
  request.Body = body;
  if (request.ContentType.rfind("application/x-www-form", 0) == 0) AppendQuery(body, request);

  fixture->Fake.ProjectManager.Active = (flags & 0x80) == 0;
  fixture->Fake.Interpreter.Commands.clear();
  fixture->Fake.ProjectManager.Opened.clear();
  TQvxAppServer& server = encrypted ? fixture->Encrypted : fixture->Plain;
  const TServerReply reply = server.Serve(request);
  if (!KnownStatus(reply.Status)) __builtin_trap();
  std::string text = reply.Body;
  if (!reply.Body.empty()) {
    std::unique_ptr<TQASContentData> parsed = TCSJSON::StaticClassType().CreateContentDataFromString(reply.Body);
    auto* object = dynamic_cast<TCDObject*>(parsed.get());
    if (!object) __builtin_trap();
    if (encrypted) {
      const std::string plain =
          DecryptText(object->GetString("Response", ""), object->GetString("Code", ""), kPassword);
      if (plain.empty() ||
          !dynamic_cast<TCDObject*>(TCSJSON::StaticClassType().CreateContentDataFromString(plain).get()))
        __builtin_trap();
      text = plain;
    }
  }
  const bool asked = input.find(kPassword) != std::string::npos;
  if (!asked && (text.find(kPassword) != std::string::npos || reply.Reason.find(kPassword) != std::string::npos))
    __builtin_trap();
  return 0;
}
