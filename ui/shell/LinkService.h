// The client of the maker's link service: the program names each web page and
// feed by a link key and asks the service for its current address; when the
// service cannot answer, a built-in fallback address stands in, and the service
// is not asked again in this run.
//
// The service's base address and the five sites of the fallbacks (web site,
// community site, download portal, support-request site, documentation site)
// are settings under the viewer's key ("LinkService"). An empty service address
// means no service: no request at all, fallbacks at once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Enum.h"
#include "runtime/Exceptions.h"

namespace qvx {

class IHttpClient;

// clang-format off
#define QVX_LOKAR_LINK(X) \
  X(llQueltoUrlBrand) \
  X(llQueltoUrlCommunities) \
  X(llQueltoUrlWiki) \
  X(llQueltoUrlVideo) \
  X(llQueltoUrlDownloads) \
  X(llQueltoUrlSupport) \
  X(llQuelto2dUrlProduct) \
  X(llQuelto2dUrlSupport) \
  X(llQuelto2dUrlManual) \
  X(llQuelto2dUrlDownloads) \
  X(llQuelto3dUrlProduct) \
  X(llQuelto3dUrlSupport) \
  X(llQuelto3dUrlManual) \
  X(llQuelto3dUrlDownloads) \
  X(llQueltoFeedNews) \
  X(llQueltoFeedCommunities) \
  X(llQueltoFeedEvents) \
  X(llQueltoFeedWiki)
// clang-format on
QVX_ENUM(TLokarLink, int, QVX_LOKAR_LINK)
#undef QVX_LOKAR_LINK
using enum TLokarLink;

QVX_DECLARE_EXCEPTION(ELokarServerInterface, Exception);

struct TLinkServiceSettings {
  // An HTTPS address ending with "/WebService/"; empty: no service.
  std::string ServiceAddress = "https://lokar.corvane.com/WebService/";
  std::string WebSite = "https://www.corvane.com";
  std::string CommunitySite = "https://communities.corvane.com";
  std::string DownloadPortal = "https://download.corvane.com";
  std::string SupportSite = "https://support.corvane.com";
  std::string DocumentationSite = "https://docs.corvane.com";
};

// The value names under the key; a value absent keeps its default.
inline constexpr const char* kLinkServiceKey = "LinkService";
// Reads the settings from the registry key (current user); absent key or values keep the defaults.
TLinkServiceSettings ReadLinkServiceSettings(const std::string& AKey);

// The key text sent to the service ("QUELTO.url.brand" ...).
std::string LokarLinkKeyText(TLokarLink ALink);
// The built-in address of a key; the brand page is the web site, "/", the
// language code and "/products/brands/quelto".
std::string LokarFallbackURL(TLokarLink ALink, const TLinkServiceSettings& ASettings, std::string_view ALanguageCode);
// "471411" for "ja", "471416" for "zh", else empty.
std::string LokarRegion(std::string_view ALanguageCode);
// The service's answer in a reply body: the string "url" of the object "result".
// Raises ELokarServerInterface for a reply of another shape and ECSJSONError
// for text that is not JSON.
std::string ParseLokarReply(const std::string& ABody);

class TLokarServerInterface {
public:
  TLokarServerInterface() = delete;

  // The address of a link key, never empty: the service's answer, else the
  // fallback (and from then on no request reaches the service in this run).
  static std::string GetURL(TLokarLink ALink, std::string_view ALanguageCode);

  static TLinkServiceSettings Settings();
  static void SetSettings(TLinkServiceSettings ASettings);
  // The client requests go through (nullptr: the process's default client).
  static std::shared_ptr<IHttpClient> SetHttpClient(std::shared_ptr<IHttpClient> AClient);
  static bool ServiceFailed();
  // Program start again: the service is asked once more (tests).
  static void ResetServiceFailed();
};

// The product web site for the user's language (the chosen language, else the
// language dialog's answer).
std::string GetBrandWebsiteURL();

}  // namespace qvx
