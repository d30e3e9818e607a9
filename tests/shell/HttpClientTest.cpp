// The libcurl client against a real server on the loopback: status and body,
// files written only for 200, time-outs, certificates checked, a proxy that asks
// for credentials.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ScopedTempFolder.h"
#include "ui/shell/HttpClient.h"

namespace qvx::http_client_test {

using test::LoopbackHttpServer;

std::string ReadAll(const std::filesystem::path& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(HttpClientTest, RepliesOfAnyStatusComeBackWithTheirBodyAndHeadersAreSent) {
  LoopbackHttpServer server;
  server.QueueReply({200, "{\"a\":1}"});
  server.QueueReply({503, "busy", "text/plain"});
  TCurlHttpClient client;
  THttpRequest request{server.Url("/x?y=1&z=")};
  request.Headers = {{"Cache-Control", "no-cache"}};
  const THttpReply ok = client.Get(request);
  EXPECT_EQ(ok.Status, 200);
  EXPECT_EQ(ok.Body, "{\"a\":1}");
  const THttpReply busy = client.Get(request);
  EXPECT_EQ(busy.Status, 503);
  EXPECT_EQ(busy.Body, "busy");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Target, "/x?y=1&z=");
  EXPECT_EQ(requests[0].Header("Cache-Control"), "no-cache");
}

TEST(HttpClientTest, AFileIsReplacedOnlyBy200) {
  test::ScopedTempFolder folder;
  const std::filesystem::path file = folder.Folder() + "feed.xml";
  std::ofstream(file) << "old";
  LoopbackHttpServer server;
  server.QueueReply({404, "missing"});
  server.QueueReply({200, "<rss/>"});
  TCurlHttpClient client;
  THttpRequest request{server.Url("/feed")};
  request.ToFileName = file.string();
  EXPECT_EQ(client.Get(request).Status, 404);
  EXPECT_EQ(ReadAll(file), "old");
  const THttpReply reply = client.Get(request);
  EXPECT_EQ(reply.Status, 200);
  EXPECT_TRUE(reply.Body.empty());
  EXPECT_EQ(ReadAll(file), "<rss/>");
  // A folder that does not exist: no file, the reply says why.
  request.ToFileName = folder.Folder() + "no/feed.xml";
  server.QueueReply({200, "<rss/>"});
  const THttpReply unwritable = client.Get(request);
  EXPECT_EQ(unwritable.Status, 0);
  EXPECT_FALSE(unwritable.Error.empty());
}

TEST(HttpClientTest, NoReplyIsStatusZeroWithAReason) {
  TCurlHttpClient client;
  int closedPort = 0;
  {
    LoopbackHttpServer gone;
    closedPort = gone.Port();
  }
  const THttpReply refused = client.Get(THttpRequest("http://127.0.0.1:" + std::to_string(closedPort) + "/"));
  EXPECT_EQ(refused.Status, 0);
  EXPECT_FALSE(refused.Error.empty());

  LoopbackHttpServer slow;
  slow.QueueReply({200, "late", "text/plain", {}, 3000});
  THttpRequest request{slow.Url("/")};
  request.ReadTimeoutMs = 1000;
  // Had the read time-out not ended the request, the late reply would have come with 200.
  const THttpReply timedOut = client.Get(request);
  EXPECT_EQ(timedOut.Status, 0);

  EXPECT_EQ(client.Get(THttpRequest("file:///etc/hostname")).Status, 0);  // only http and https
}

TEST(HttpClientTest, CertificatesAreChecked) {
  LoopbackHttpServer server(true);
  server.SetScript([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Reply{200, "secret"}; });
  TCurlHttpClient client;
  const THttpReply untrusted = client.Get(THttpRequest(server.Url("/")));
  EXPECT_EQ(untrusted.Status, 0);
  EXPECT_FALSE(untrusted.Error.empty());
  THttpRequest trusted{server.Url("/")};
  trusted.CaFile = server.CaFile();
  const THttpReply reply = client.Get(trusted);
  EXPECT_EQ(reply.Status, 200) << reply.Error;
  EXPECT_EQ(reply.Body, "secret");
}

TEST(HttpClientTest, AProxyGetsTheWholeAddressAndTheCredentials) {
  LoopbackHttpServer proxy;
  proxy.SetScript([](const LoopbackHttpServer::Request& ARequest) {
    if (ARequest.Header("Proxy-Authorization") != "Basic dXNlcjpwYXNz")  // user:pass
      return LoopbackHttpServer::Reply{407, "", "text/plain", {{"Proxy-Authenticate", "Basic realm=\"proxy\""}}};
    return LoopbackHttpServer::Reply{200, "via proxy", "text/plain"};
  });
  TCurlHttpClient client;
  THttpRequest request{"http://news.invalid/feed"};
  request.Proxy = {THttpProxyMode::Explicit, "127.0.0.1", proxy.Port(), "", ""};
  EXPECT_EQ(client.Get(request).Status, 407);
  request.Proxy.UserName = "user";
  request.Proxy.Password = " ";  // a blank password sends no credentials
  EXPECT_EQ(client.Get(request).Status, 407);
  request.Proxy.Password = "pass";
  const THttpReply reply = client.Get(request);
  EXPECT_EQ(reply.Status, 200) << reply.Error;
  EXPECT_EQ(reply.Body, "via proxy");
  EXPECT_EQ(proxy.Requests().back().Target, "http://news.invalid/feed");
}

}  // namespace qvx::http_client_test
