// The proxy of downloads: the system's proxy text, when a proxy is in use, the
// detection with its probe and log-in dialog, and downloads through a proxy
// on the loopback that asks for credentials.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/os/Registry.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "ui/shell/ProxyServer.h"

namespace qvx::proxy_server_test {

constexpr const char* kKey = "\\Software\\Test\\Product";

TEST(ProxyServerTest, TheProxyTextGivesServerAndPort) {
  struct Case {
    const char* Text;
    std::optional<std::pair<std::string, int>> Expected;
  };
  const Case cases[] = {
      {"server:8080", std::pair<std::string, int>{"server", 8080}},
      {"http=proxy1:8080;https=proxy2:8443", std::pair<std::string, int>{"proxy1", 8080}},
      {"https=proxy2:8443;ftp=proxy3:21", std::pair<std::string, int>{"proxy2", 8443}},
      {"ftp=proxy3:21", std::pair<std::string, int>{"proxy3", 21}},
      {"socks=s:1080;https=p:8443", std::pair<std::string, int>{"p", 8443}},
      {"proxy:abc", std::pair<std::string, int>{"proxy", 0}},
      {"proxy:99999", std::pair<std::string, int>{"proxy", 0}},
      {"proxy", std::nullopt},
      {"http=proxy;https=p:1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<TProxyInfo> info = ParseProxyServerText(c.Text);
    ASSERT_EQ(info.has_value(), c.Expected.has_value()) << c.Text;
    if (!info) continue;
    EXPECT_EQ(info->Server, c.Expected->first) << c.Text;
    EXPECT_EQ(info->Port, c.Expected->second) << c.Text;
  }
}

TEST(ProxyServerTest, AProxyIsInUseWithATextUnlessSwitchedOff) {
  EXPECT_TRUE(IsProxyServerInUse(std::string("p:1"), std::nullopt));  // "ProxyEnable" missing
  EXPECT_TRUE(IsProxyServerInUse(std::string("p:1"), 1));
  EXPECT_FALSE(IsProxyServerInUse(std::string("p:1"), 0));
  EXPECT_FALSE(IsProxyServerInUse(std::string("  "), 1));
  EXPECT_FALSE(IsProxyServerInUse(std::nullopt, 1));
}

// A process-wide proxy decided afresh over a registry of the test's own, for one test.
class ProxyFixture : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(name);
    TProxyServer::SetSettings({kKey, "http://probe.invalid/"});
    TProxyServer::ResetInstance();
    FPreviousDialog = SetProxyCredentialsDialog([this] {
      ++FDialogShown;
      return FAnswer;
    });
  }
  void TearDown() override {
    SetProxyCredentialsDialog(FPreviousDialog);
    TProxyServer::SetSettings({});
    TProxyServer::ResetInstance();
  }
  void WriteProxyValues(const std::optional<std::string>& AServer, const std::optional<int>& AEnable) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kKey, true));
    if (AServer) registry.WriteString("ProxyServer", *AServer);
    if (AEnable) registry.WriteInteger("ProxyEnable", *AEnable);
  }

  test::ScopedRegistry FRegistry;
  TProxyCredentialsDialog FPreviousDialog;
  TProxyCredentials FAnswer;
  int FDialogShown = 0;
};

TEST_F(ProxyFixture, WithoutASystemProxyDownloadsGoStraight) {
  WriteProxyValues("proxy:8080", 0);
  EXPECT_FALSE(TProxyServer::GetInstance().IsProxyServerEnabled());
  EXPECT_EQ(TProxyServer::GetInstance().DownloadFile("http://x/", "/tmp/none"), -1);
  EXPECT_EQ(TProxyServer::GetInstance().RequestProxy().Mode, THttpProxyMode::Direct);

  auto client = std::make_shared<test::FakeHttpClient>();
  const auto previous = SetDefaultHttpClient(client);
  test::ScopedTempFolder folder;
  client->QueueReply(200, "feed");
  EXPECT_EQ(TFileDownloader::DownloadFile("https://feeds.test/news", folder.Path("news.xml")), 200);
  SetDefaultHttpClient(previous);
  EXPECT_EQ(folder.ReadFile("news.xml"), "feed");
  ASSERT_EQ(client->Requests().size(), 1u);
  EXPECT_EQ(client->Requests()[0].Proxy.Mode, THttpProxyMode::Direct);
}

TEST_F(ProxyFixture, DetectionRunsOnceAServerIsKnownAndAsksForCredentialsOn407) {
  WriteProxyValues("http=proxy1:3128;https=proxy2:8443", std::nullopt);
  TProxyServer& proxy = TProxyServer::GetInstance();
  ASSERT_TRUE(proxy.IsProxyServerEnabled());
  auto client = std::make_shared<test::FakeHttpClient>();
  proxy.SetHttpClient(client);
  client->ReplyTo("http://probe.invalid/", 407);
  client->ReplyTo("https://feeds.test/news", 200, "feed");
  FAnswer = {"user", "secret"};
  test::ScopedTempFolder folder;
  EXPECT_EQ(proxy.DownloadFile("https://feeds.test/news", folder.Path("a.xml")), 200);
  EXPECT_EQ(proxy.DownloadFile("https://feeds.test/news", folder.Path("b.xml")), 200);
  EXPECT_EQ(FDialogShown, 1);
  const auto requests = client->Requests();
  ASSERT_EQ(requests.size(), 3u);  // one probe, two downloads
  EXPECT_EQ(requests[0].Url, "http://probe.invalid/");
  EXPECT_EQ(requests[0].Proxy.Server, "proxy1");
  EXPECT_TRUE(requests[0].Proxy.UserName.empty());
  for (int i : {1, 2}) {
    EXPECT_EQ(requests[i].Proxy.Mode, THttpProxyMode::Explicit);
    EXPECT_EQ(requests[i].Proxy.Server, "proxy1");
    EXPECT_EQ(requests[i].Proxy.Port, 3128);
    EXPECT_EQ(requests[i].Proxy.UserName, "user");
    EXPECT_EQ(requests[i].Proxy.Password, "secret");
  }
}

TEST_F(ProxyFixture, AProxyTextWithoutPortLeavesTheProxyUnsetAndDetectsAgain) {
  WriteProxyValues("proxyhost", 1);
  TProxyServer& proxy = TProxyServer::GetInstance();
  ASSERT_TRUE(proxy.IsProxyServerEnabled());
  auto client = std::make_shared<test::FakeHttpClient>();
  proxy.SetHttpClient(client);
  client->ReplyTo("https://feeds.test/news", 200, "feed");
  test::ScopedTempFolder folder;
  EXPECT_EQ(proxy.DownloadFile("https://feeds.test/news", folder.Path("a.xml")), 200);
  EXPECT_EQ(client->Requests().back().Proxy.Mode, THttpProxyMode::Direct);
  // The text is read again at the next download; now it names a port.
  WriteProxyValues("proxyhost:81", 1);
  client->ReplyTo("http://probe.invalid/", 200);
  EXPECT_EQ(proxy.DownloadFile("https://feeds.test/news", folder.Path("a.xml")), 200);
  EXPECT_EQ(client->Requests().back().Proxy.Server, "proxyhost");
  EXPECT_EQ(FDialogShown, 0);
}

TEST_F(ProxyFixture, ALoopbackProxyThatAsksForCredentialsServesTheDownload) {
  test::LoopbackHttpServer server;  // plays the proxy
  server.SetScript([](const test::LoopbackHttpServer::Request& ARequest) {
    using Reply = test::LoopbackHttpServer::Reply;
    if (ARequest.Header("Proxy-Authorization") != "Basic dXNlcjpzZWNyZXQ=")  // user:secret
      return Reply{407, "", "text/plain", {{"Proxy-Authenticate", "Basic realm=\"proxy\""}}};
    return Reply{200, "<rss>through the proxy</rss>", "application/rss+xml"};
  });
  WriteProxyValues("127.0.0.1:" + std::to_string(server.Port()), 1);
  FAnswer = {"user", "secret"};
  test::ScopedTempFolder folder;
  EXPECT_EQ(TFileDownloader::DownloadFile("http://feeds.invalid/news", folder.Path("news.xml")), 200);
  EXPECT_EQ(folder.ReadFile("news.xml"), "<rss>through the proxy</rss>");
  EXPECT_EQ(FDialogShown, 1);
  const auto requests = server.Requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests.front().Target, "http://probe.invalid/");
  EXPECT_EQ(requests.back().Target, "http://feeds.invalid/news");

  // Wrong credentials: the proxy refuses, nothing is written, the dialog is not shown again.
  TProxyServer::ResetInstance();
  FAnswer = {"user", "wrong"};
  EXPECT_EQ(TFileDownloader::DownloadFile("http://feeds.invalid/news", folder.Path("other.xml")), 407);
  EXPECT_EQ(TFileDownloader::DownloadFile("http://feeds.invalid/news", folder.Path("other.xml")), 407);
  EXPECT_EQ(FDialogShown, 2);
  EXPECT_EQ(folder.ReadFile("other.xml"), "");
}

TEST_F(ProxyFixture, TheEnvironmentsProxyCountsOnlyWithoutSystemValues) {
  ::setenv("https_proxy", "http://127.0.0.1:9", 1);
  EXPECT_TRUE(TProxyServer::GetInstance().IsProxyServerEnabled());
  EXPECT_EQ(TProxyServer::GetInstance().RequestProxy().Mode, THttpProxyMode::Environment);
  TProxyServer::ResetInstance();
  WriteProxyValues("", std::nullopt);  // the system says: no proxy
  EXPECT_FALSE(TProxyServer::GetInstance().IsProxyServerEnabled());
  ::unsetenv("https_proxy");
}

}  // namespace qvx::proxy_server_test
