// Replies of the link service (any body with status 200): the client answers
// with the reply's address exactly when the body is an object whose object
// "result" holds a non-empty "url"; otherwise with the key's fallback, and the
// service is off for the rest of the run. No request follows a failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "project/CSJSON.h"
#include "ui/shell/HttpClient.h"
#include "ui/shell/LinkService.h"

namespace {

// Answers every request with status 200 and the body of the input; counts the requests.
class TReplyOfInput : public qvx::IHttpClient {
public:
  qvx::THttpReply Get(const qvx::THttpRequest&) override {
    ++Count;
    return {200, Body, {}};
  }
  std::string Body;
  std::size_t Count = 0;
};

}  // namespace

QVX_FUZZ_TARGET(LinkServiceReply, AData, ASize) {
  using namespace qvx;
  static const std::shared_ptr<TReplyOfInput> client = [] {
    auto fake = std::make_shared<TReplyOfInput>();
    TLinkServiceSettings settings;
    settings.ServiceAddress = "https://links.test/WebService/";
    TLokarServerInterface::SetSettings(settings);
    TLokarServerInterface::SetHttpClient(fake);
    return fake;
  }();
  const std::string body(reinterpret_cast<const char*>(AData), ASize);
  const TLokarLink link = static_cast<TLokarLink>(ASize % EnumCount<TLokarLink>());
  std::string expected;
  try {
    expected = ParseLokarReply(body);
  } catch (const Exception&) {}
  TLokarServerInterface::ResetServiceFailed();
  const std::size_t before = client->Count;
  client->Body = body;
  const std::string url = TLokarServerInterface::GetURL(link, "ja");
  if (client->Count != before + 1) std::abort();
  const std::string fallback = LokarFallbackURL(link, TLokarServerInterface::Settings(), "ja");
  if (url.empty()) std::abort();
  if (!expected.empty() && (url != expected || TLokarServerInterface::ServiceFailed())) std::abort();
  if (expected.empty()) {
    if (url != fallback || !TLokarServerInterface::ServiceFailed()) std::abort();
    // Switched off: the next key is answered without a request.
    if (TLokarServerInterface::GetURL(llQueltoFeedNews, "") !=
            LokarFallbackURL(llQueltoFeedNews, TLokarServerInterface::Settings(), "") ||
        client->Count != before + 1)
      std::abort();
  }
  return 0;
}
