// The link service's client: the request it sends, the replies it takes, the
// fallbacks, and that one failure switches the service off for the run.
#include <gtest/gtest.h>

#include <memory>

#include "platform/os/Registry.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ScopedRegistry.h"
#include "ui/shell/LinkService.h"

namespace qvx::link_service_test {

// The service switched on again, with these settings and client, for one test.
class ScopedLinkService {
public:
  // The initialisers run in declaration order, before the body: FSettings copies the settings in
  // force, and FClient keeps what SetHttpClient hands back when the test's client goes in. Only
  // then are the test's settings installed, so the destructor has the earlier state to put back.
  ScopedLinkService(TLinkServiceSettings ASettings, std::shared_ptr<IHttpClient> AClient)
      : FSettings(TLokarServerInterface::Settings()),
        FClient(TLokarServerInterface::SetHttpClient(std::move(AClient))) {
    TLokarServerInterface::SetSettings(std::move(ASettings));
    // The failure mark is shared by the whole run. Were it still set from an earlier test, GetURL
    // would return a fallback and the client would see no request.
    TLokarServerInterface::ResetServiceFailed();
  }
  // Clears the mark as well as restoring settings and client, because a test that provokes a
  // failure leaves it set.
  ~ScopedLinkService() {
    TLokarServerInterface::SetSettings(FSettings);
    TLokarServerInterface::SetHttpClient(FClient);
    TLokarServerInterface::ResetServiceFailed();
  }

private:
  TLinkServiceSettings FSettings;
  std::shared_ptr<IHttpClient> FClient;
};

// Each site has a host of its own, so an expected address also proves which setting it was built
// from. An empty AService stands for a run without a link service.
TLinkServiceSettings TestSites(const std::string& AService = "https://links.test/WebService/") {
  TLinkServiceSettings settings;
  settings.ServiceAddress = AService;
  settings.WebSite = "https://web.test";
  settings.CommunitySite = "https://community.test";
  settings.DownloadPortal = "https://downloads.test";
  settings.SupportSite = "https://support.test";
  settings.DocumentationSite = "https://docs.test";
  return settings;
}

// The accepted shape: an object "result" holding a non-empty string "url".
constexpr const char* kAnswer = R"({"result": {"url": "https://answer.test/page"}})";

TEST(LinkServiceTest, TheRequestCarriesKeyAndRegionAndTheAnswerIsTaken) {
  auto client = std::make_shared<test::FakeHttpClient>();
  ScopedLinkService service(TestSites(), client);
  struct Case {
    TLokarLink Link;
    const char* Language;
    const char* Url;
  };
  // "ja" gives region 471411 and "zh" 471416. For "en" and for no language the region parameter is
  // still sent, with nothing after the equals sign.
  const Case cases[] = {
      {llQueltoUrlSupport, "ja", "https://links.test/WebService/GetUrl?url=QUELTO.url.support&region=471411"},
      {llQueltoFeedNews, "zh", "https://links.test/WebService/GetUrl?url=QUELTO.feed.news&region=471416"},
      {llQuelto3dUrlManual, "en", "https://links.test/WebService/GetUrl?url=QUELTO.3D.url.manual&region="},
      {llQueltoUrlBrand, "", "https://links.test/WebService/GetUrl?url=QUELTO.url.brand&region="},
  };
  for (const Case& c : cases) {
    // One reply is queued for each call, since each GetURL makes one request.
    client->QueueReply(200, kAnswer);
    EXPECT_EQ(TLokarServerInterface::GetURL(c.Link, c.Language), "https://answer.test/page");
    // The last recorded request is the one this call has just made.
    EXPECT_EQ(client->Requests().back().Url, c.Url);
  }
  EXPECT_FALSE(TLokarServerInterface::ServiceFailed());
  // No cache: each call asks again.
  EXPECT_EQ(client->Requests().size(), std::size(cases));
  const THttpRequest request = client->Requests().front();
  EXPECT_EQ(request.ReadTimeoutMs, 10000);
  EXPECT_EQ(request.Proxy.Mode, THttpProxyMode::Direct);
  // The whole list is compared, so an additional header would fail here too.
  EXPECT_EQ(request.Headers, (std::vector<std::pair<std::string, std::string>>{{"Cache-Control", "no-cache"}}));
}

TEST(LinkServiceTest, AnyFailureFallsBackAndSwitchesTheServiceOff) {
  struct Case {
    const char* Name;
    int Status;
    const char* Body;
  };
  // Each row breaks one condition. Status 0 stands for no reply at all. The 404 row carries a good
  // body, so only its status can cause the fallback, and the "no result" row has a url, but at the
  // top level where it does not count.
  const Case cases[] = {
      {"no reply", 0, ""},
      {"not found", 404, kAnswer},
      {"not JSON", 200, "<html>"},
      {"an array", 200, "[1]"},
      {"no result", 200, R"({"url": "https://x/"})"},
      {"result no object", 200, R"({"result": "https://x/"})"},
      {"result without url", 200, R"({"result": {"address": "https://x/"}})"},
      {"url null", 200, R"({"result": {"url": null}})"},
      {"url empty", 200, R"({"result": {"url": ""}})"},
  };
  for (const Case& c : cases) {
    // A fresh client and scope for each row: the mark set by one row would keep the next from
    // asking at all, and the request count below must start at zero.
    auto client = std::make_shared<test::FakeHttpClient>();
    ScopedLinkService service(TestSites(), client);
    client->QueueReply(c.Status, c.Body);
    EXPECT_EQ(TLokarServerInterface::GetURL(llQueltoUrlSupport, "en"), "https://support.test/srmanager/ProductSupport")
        << c.Name;
    EXPECT_TRUE(TLokarServerInterface::ServiceFailed()) << c.Name;
    // A second key: no second request, the fallback at once.
    client->QueueReply(200, kAnswer);
    EXPECT_EQ(TLokarServerInterface::GetURL(llQueltoFeedWiki, "en"),
              "https://community.test/searchrss?category=wiki&groups=690&tags=quelto")
        << c.Name;
    // The one request is that of the first call.
    EXPECT_EQ(client->Requests().size(), 1u) << c.Name;
  }
}

// LokarFallbackURL takes the sites as an argument, so the first part needs neither a client nor
// the scope object.
TEST(LinkServiceTest, FallbacksAreBuiltFromTheSites) {
  const TLinkServiceSettings sites = TestSites();
  // The language becomes a path segment right after the site. Without a language the segment goes
  // together with its slash, as the next check shows.
  EXPECT_EQ(LokarFallbackURL(llQueltoUrlBrand, sites, "ja"), "https://web.test/ja/products/brands/quelto");
  EXPECT_EQ(LokarFallbackURL(llQueltoUrlBrand, sites, ""), "https://web.test/products/brands/quelto");
  // The general download link is the bare portal even for "ja", while the 2D one below names a
  // product page and has "en" in its path when no language is given.
  EXPECT_EQ(LokarFallbackURL(llQueltoUrlDownloads, sites, "ja"), "https://downloads.test");
  EXPECT_EQ(LokarFallbackURL(llQuelto2dUrlDownloads, sites, ""), "https://downloads.test/en/ProductDetails/3162");
  EXPECT_EQ(LokarFallbackURL(llQuelto3dUrlManual, sites, ""),
            "https://docs.test/LiveContent/web/Quelto3DReadme-v1/en/");
  EXPECT_EQ(LokarLinkKeyText(llQuelto2dUrlProduct), "QUELTO.2D.url.product");
  EXPECT_EQ(LokarLinkKeyText(llQueltoFeedEvents), "QUELTO.feed.events");

  // The brand page of "ja" without a service: no request at all.
  auto client = std::make_shared<test::FakeHttpClient>();
  // An empty service address makes GetURL go straight to the fallback, so no reply needs to be
  // queued.
  ScopedLinkService service(TestSites(""), client);
  EXPECT_EQ(TLokarServerInterface::GetURL(llQueltoUrlBrand, "ja"), "https://web.test/ja/products/brands/quelto");
  EXPECT_TRUE(client->Requests().empty());
}

TEST(LinkServiceTest, SettingsComeFromTheRegistryKey) {
  test::ScopedRegistry registry;
  {
    // The inner block ends the writer's life before the settings are read, so the reader opens the
    // key by itself.
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey("\\Software\\Test\\Vistar\\LinkService", true));
    writer.WriteString("ServiceAddress", "");
    writer.WriteString("SupportSite", "https://help.test");
  }
  const TLinkServiceSettings settings = ReadLinkServiceSettings("\\Software\\Test\\Vistar\\LinkService");
  // A value stored as empty is taken as it stands. A value that is not stored, such as WebSite
  // below, keeps the default of a fresh TLinkServiceSettings, and an absent key leaves the
  // defaults too.
  EXPECT_EQ(settings.ServiceAddress, "");
  EXPECT_EQ(settings.SupportSite, "https://help.test");
  EXPECT_EQ(settings.WebSite, TLinkServiceSettings().WebSite);
  EXPECT_EQ(ReadLinkServiceSettings("\\Software\\Absent").ServiceAddress, TLinkServiceSettings().ServiceAddress);
}

TEST(LinkServiceTest, TheRealClientAsksALoopbackService) {
  test::LoopbackHttpServer server;
  server.QueueReply({200, R"({"result": {"url": "https://from.service/"}})"});
  // With nullptr in place of a fake, the request goes over a real connection to the loopback
  // server, whose own address serves as the service address.
  ScopedLinkService service(TestSites(server.Url("/WebService/")), nullptr);
  EXPECT_EQ(TLokarServerInterface::GetURL(llQueltoFeedEvents, "zh"), "https://from.service/");
  // Must stop the test on a mismatch, because the next lines index the first request.
  ASSERT_EQ(server.Requests().size(), 1u);
  // The server sees only path and query: "/WebService/" from the settings, then the same GetUrl
  // text that the fake client records with the host in front.
  EXPECT_EQ(server.Requests()[0].Target, "/WebService/GetUrl?url=QUELTO.feed.events&region=471416");
  EXPECT_EQ(server.Requests()[0].Header("Cache-Control"), "no-cache");
}

}  // namespace qvx::link_service_test
