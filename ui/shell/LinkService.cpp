#include "ui/shell/LinkService.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "core/ChooseLanguage.h"
#include "platform/os/Registry.h"
#include "project/CSJSON.h"
#include "runtime/Format.h"
#include "ui/shell/HttpClient.h"

namespace qvx {

namespace link_service_detail {

enum class TSite { Web, Community, Downloads, Support, Documentation };

struct TLinkEntry {
  const char* Key;
  TSite Site;
  const char* Path;
};

// In the order of TLokarLink; the brand page's path is built from the language.
constexpr TLinkEntry kLinks[] = {
    {"QUELTO.url.brand", TSite::Web, ""},
    {"QUELTO.url.communities", TSite::Community, "/products/geotech-analysis/"},
    {"QUELTO.url.wiki", TSite::Community, "/products/geotech-analysis/w/quelto-groundlens-wiki/41123/quelto"},
    {"QUELTO.url.video", TSite::Community, "/products/geotech-analysis/w/quelto-groundlens-wiki/45126/videos---quelto"},
    {"QUELTO.url.downloads", TSite::Downloads, ""},
    {"QUELTO.url.support", TSite::Support, "/srmanager/ProductSupport"},
    {"QUELTO.2D.url.product", TSite::Web, "/en/products/product-line/geotechnical-engineering-software/quelto-2d"},
    {"QUELTO.2D.url.support", TSite::Support, "/srmanager/ProductSupport"},
    {"QUELTO.2D.url.manual", TSite::Documentation, "/LiveContent/web/Quelto2DReadme-v1/en/"},
    {"QUELTO.2D.url.downloads", TSite::Downloads, "/en/ProductDetails/3162"},
    {"QUELTO.3D.url.product", TSite::Web, "/en/products/product-line/geotechnical-engineering-software/quelto-3d"},
    {"QUELTO.3D.url.support", TSite::Support, "/srmanager/ProductSupport"},
    {"QUELTO.3D.url.manual", TSite::Documentation, "/LiveContent/web/Quelto3DReadme-v1/en/"},
    {"QUELTO.3D.url.downloads", TSite::Downloads, "/en/ProductDetails/3165"},
    {"QUELTO.feed.news", TSite::Community,
     "/searchrss?q=NOT%28SIG%20OR%20TechTalk%20OR%20webinar%20OR%20workshop%20OR%20course%29&category=blog&groups=690&"
     "tags=quelto"},
    {"QUELTO.feed.communities", TSite::Community, "/searchrss?category=wiki&groups=690&tags=quelto"},
    {"QUELTO.feed.events", TSite::Community,
     "/searchrss?q=SIG%20OR%20TechTalk%20OR%20webinar%20OR%20workshop%20OR%20course&category=blog&groups=690&tags="
     "quelto"},
    {"QUELTO.feed.wiki", TSite::Community, "/searchrss?category=wiki&groups=690&tags=quelto"},
};
static_assert(std::size(kLinks) == EnumCount<TLokarLink>());

const TLinkEntry& EntryOf(TLokarLink ALink) {
  const auto index = static_cast<std::size_t>(ALink);
  if (index >= std::size(kLinks))
    throw ELokarServerInterface(Format("Unknown link key: %d", {static_cast<int>(ALink)}));
  return kLinks[index];
}

const std::string& SiteOf(TSite ASite, const TLinkServiceSettings& ASettings) {
  switch (ASite) {
    case TSite::Web: return ASettings.WebSite;
    case TSite::Community: return ASettings.CommunitySite;
    case TSite::Downloads: return ASettings.DownloadPortal;
    case TSite::Support: return ASettings.SupportSite;
    case TSite::Documentation: return ASettings.DocumentationSite;
  }
  return ASettings.WebSite;
}

struct TState {
  std::mutex Lock;
  TLinkServiceSettings Settings;
  std::shared_ptr<IHttpClient> Client;
  std::atomic<bool> Failed{false};
};

TState& state() {
  static TState instance;
  return instance;
}

// The service's answer, empty on any failure (no reply, a status but 200, a body of another shape).
std::string AskService(IHttpClient& AClient, const std::string& AAddress) {
  THttpRequest request;
  request.Url = AAddress;
  request.Headers = {{"Cache-Control", "no-cache"}};
  request.Proxy.Mode = THttpProxyMode::Direct;
  try {
    const THttpReply reply = AClient.Get(request);
    if (reply.Status != 200) return {};
    return ParseLokarReply(reply.Body);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace link_service_detail

TLinkServiceSettings ReadLinkServiceSettings(const std::string& AKey) {
  TLinkServiceSettings settings;
  try {
    TRegistry registry(true);
    if (!registry.OpenKeyReadOnly(AKey)) return settings;
    const std::pair<const char*, std::string*> values[] = {
        {"ServiceAddress", &settings.ServiceAddress}, {"WebSite", &settings.WebSite},
        {"CommunitySite", &settings.CommunitySite},   {"DownloadPortal", &settings.DownloadPortal},
        {"SupportSite", &settings.SupportSite},       {"DocumentationSite", &settings.DocumentationSite},
    };
    for (const auto& [name, target] : values)
      if (registry.ValueExists(name)) *target = registry.ReadString(name);
  } catch (const Exception&) {
    // A value of another type keeps what was read so far and the defaults.
  }
  return settings;
}

std::string LokarLinkKeyText(TLokarLink ALink) { return link_service_detail::EntryOf(ALink).Key; }

std::string LokarFallbackURL(TLokarLink ALink, const TLinkServiceSettings& ASettings, std::string_view ALanguageCode) {
  using namespace link_service_detail;
  const TLinkEntry& entry = EntryOf(ALink);
  const std::string& site = SiteOf(entry.Site, ASettings);
  // The site's own language has no segment of its own: no empty one either (a double slash).
  if (ALink == llQueltoUrlBrand)
    return site + (ALanguageCode.empty() ? std::string() : "/" + std::string(ALanguageCode)) +
           "/products/brands/quelto";
  return site + entry.Path;
}

std::string LokarRegion(std::string_view ALanguageCode) {
  if (ALanguageCode == "ja") return "471411";
  if (ALanguageCode == "zh") return "471416";
  return {};
}

std::string ParseLokarReply(const std::string& ABody) {
  const std::unique_ptr<TQASContentData> content = TCSJSON::StaticClassType().CreateContentDataFromString(ABody);
  const auto* object = dynamic_cast<const TCDObject*>(content.get());
  if (!object) throw ELokarServerInterface("Response in not in Object format!");
  const TCDObject* result =
      object->HasKey("result") ? dynamic_cast<const TCDObject*>(object->GetItem("result")) : nullptr;
  if (!result) throw ELokarServerInterface("Response does not contain \"result\" object!");
  if (!result->HasKey("url")) throw ELokarServerInterface("Result object does not contain \"url\" key!");
  return result->GetString("url", "");
}

std::string TLokarServerInterface::GetURL(TLokarLink ALink, std::string_view ALanguageCode) {
  using namespace link_service_detail;
  TState& s = state();
  TLinkServiceSettings settings;
  std::shared_ptr<IHttpClient> client;
  {
    std::lock_guard lock(s.Lock);
    settings = s.Settings;
    client = s.Client;
  }
  std::string result;
  if (!s.Failed && !settings.ServiceAddress.empty()) {
    const std::string address =
        settings.ServiceAddress + "GetUrl?url=" + LokarLinkKeyText(ALink) + "&region=" + LokarRegion(ALanguageCode);
    result = AskService(client ? *client : *DefaultHttpClient(), address);
  }
  if (result.empty()) {
    result = LokarFallbackURL(ALink, settings, ALanguageCode);
    s.Failed = true;
  }
  return result;
}

TLinkServiceSettings TLokarServerInterface::Settings() {
  auto& s = link_service_detail::state();
  std::lock_guard lock(s.Lock);
  return s.Settings;
}

void TLokarServerInterface::SetSettings(TLinkServiceSettings ASettings) {
  auto& s = link_service_detail::state();
  std::lock_guard lock(s.Lock);
  s.Settings = std::move(ASettings);
}

std::shared_ptr<IHttpClient> TLokarServerInterface::SetHttpClient(std::shared_ptr<IHttpClient> AClient) {
  auto& s = link_service_detail::state();
  std::lock_guard lock(s.Lock);
  std::swap(s.Client, AClient);
  return AClient;
}

bool TLokarServerInterface::ServiceFailed() { return link_service_detail::state().Failed; }
void TLokarServerInterface::ResetServiceFailed() { link_service_detail::state().Failed = false; }

std::string GetBrandWebsiteURL() {
  return TLokarServerInterface::GetURL(llQueltoUrlBrand, TFrmChooseLanguage::GetLanguage(false, true));
}

}  // namespace qvx
