#include "ui/shell/HttpClient.h"

#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include "platform/os/DynamicLibrary.h"

namespace qvx {

namespace http_client_detail {

// libcurl, loaded by the first request instead of with the program: with the TLS, SSH, LDAP and Kerberos
// libraries it loads in turn it takes some 4 MB of every run's memory, and most runs send no request.
// clang-format off
#define QVX_CURL_FUNCTIONS(X)                                                                                      \
  X(curl_global_init) X(curl_easy_init) X(curl_easy_setopt) X(curl_easy_perform) X(curl_easy_getinfo)              \
  X(curl_easy_strerror) X(curl_easy_cleanup) X(curl_slist_append) X(curl_slist_free_all)
// clang-format on

struct TCurl {
#define QVX_CURL_MEMBER(AName) decltype(&::AName) AName = nullptr;
  QVX_CURL_FUNCTIONS(QVX_CURL_MEMBER)
#undef QVX_CURL_MEMBER
};

// The functions, libcurl loaded and initialised at the first call (from any thread); null when it or one
// of them cannot be loaded, the reason in AReason then.
const TCurl* Curl(std::string& AReason) {
  struct TLoaded {
    TDynamicLibrary Library;
    TCurl Functions;
    std::string Reason;
  };
  // Loaded once and kept for the rest of the run.
  static const TLoaded* const loaded = [] {
    auto* result = new TLoaded;
    result->Library = TDynamicLibrary::TryLoad("libcurl.so.4", false, &result->Reason);
    if (!result->Library.Loaded()) {
      result->Reason = "Cannot load libcurl.so.4" + (result->Reason.empty() ? std::string() : ": " + result->Reason);
      return result;
    }
#define QVX_CURL_BIND(AName)                                                                                 \
  result->Functions.AName = reinterpret_cast<decltype(&::AName)>(result->Library.TryGetProcAddress(#AName)); \
  if (!result->Functions.AName && result->Reason.empty()) result->Reason = "Cannot load " #AName " from libcurl.so.4";
    QVX_CURL_FUNCTIONS(QVX_CURL_BIND)
#undef QVX_CURL_BIND
    if (result->Reason.empty()) result->Functions.curl_global_init(CURL_GLOBAL_DEFAULT);
    return result;
  }();
  AReason = loaded->Reason;
  return loaded->Reason.empty() ? &loaded->Functions : nullptr;
}

size_t AppendToString(char* AData, size_t ASize, size_t ACount, void* ATarget) {
  static_cast<std::string*>(ATarget)->append(AData, ASize * ACount);
  return ASize * ACount;
}

std::string Trimmed(const std::string& AText) {
  const auto first = AText.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = AText.find_last_not_of(" \t\r\n");
  return AText.substr(first, last - first + 1);
}

// Writes the body next to the target first, so that a failed write leaves the old file.
bool ReplaceFile(const std::string& AFileName, const std::string& ABody, std::string& AError) {
  const std::string temporary = AFileName + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(ABody.data(), static_cast<std::streamsize>(ABody.size()));
    if (!out) {
      AError = "Cannot write " + AFileName;
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, AFileName, error);
  if (error) {
    AError = "Cannot write " + AFileName + ": " + error.message();
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

std::mutex& clientLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<IHttpClient>& installedClient() {
  static std::shared_ptr<IHttpClient> client;
  return client;
}

}  // namespace http_client_detail

THttpReply TCurlHttpClient::Get(const THttpRequest& ARequest) {
  using namespace http_client_detail;
  THttpReply reply;
  const TCurl* lib = Curl(reply.Error);
  if (!lib) return reply;
  CURL* curl = lib->curl_easy_init();
  if (!curl) {
    reply.Error = "Cannot create an HTTP request";
    return reply;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : ARequest.Headers)
    headers = lib->curl_slist_append(headers, (name + ": " + value).c_str());

  lib->curl_easy_setopt(curl, CURLOPT_URL, ARequest.Url.c_str());
  lib->curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  lib->curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib->curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  lib->curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib->curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  lib->curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  lib->curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!ARequest.CaFile.empty()) lib->curl_easy_setopt(curl, CURLOPT_CAINFO, ARequest.CaFile.c_str());
  if (headers) lib->curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (ARequest.ConnectTimeoutMs > 0)
    lib->curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long{ARequest.ConnectTimeoutMs});
  if (ARequest.ReadTimeoutMs > 0) {
    // No bytes at all for the read time-out ends the request.
    lib->curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lib->curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long{(ARequest.ReadTimeoutMs + 999) / 1000});
  }
  switch (ARequest.Proxy.Mode) {
    case THttpProxyMode::Direct: lib->curl_easy_setopt(curl, CURLOPT_PROXY, ""); break;
    case THttpProxyMode::Environment: break;  // libcurl reads http_proxy, https_proxy and no_proxy itself
    case THttpProxyMode::Explicit:
      lib->curl_easy_setopt(curl, CURLOPT_PROXY, ARequest.Proxy.Server.c_str());
      lib->curl_easy_setopt(curl, CURLOPT_PROXYPORT, long{ARequest.Proxy.Port});
      lib->curl_easy_setopt(curl, CURLOPT_PROXYTYPE, long{CURLPROXY_HTTP});
      if (!Trimmed(ARequest.Proxy.UserName).empty() && !Trimmed(ARequest.Proxy.Password).empty()) {
        lib->curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, ARequest.Proxy.UserName.c_str());
        lib->curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, ARequest.Proxy.Password.c_str());
        lib->curl_easy_setopt(curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
      }
      break;
  }
  std::string body;
  lib->curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendToString);
  lib->curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);

  const CURLcode code = lib->curl_easy_perform(curl);
  if (code == CURLE_OK) {
    long status = 0;
    lib->curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    reply.Status = static_cast<int>(status);
  } else {
    reply.Error = errorText[0] ? std::string(errorText) : std::string(lib->curl_easy_strerror(code));
  }
  lib->curl_slist_free_all(headers);
  lib->curl_easy_cleanup(curl);

  if (ARequest.ToFileName.empty()) {
    reply.Body = std::move(body);
  } else if (reply.Status == 200 && !ReplaceFile(ARequest.ToFileName, body, reply.Error)) {
    reply.Status = 0;
  }
  return reply;
}

std::shared_ptr<IHttpClient> DefaultHttpClient() {
  using namespace http_client_detail;
  static const std::shared_ptr<IHttpClient> curlClient = std::make_shared<TCurlHttpClient>();
  std::lock_guard lock(clientLock());
  return installedClient() ? installedClient() : curlClient;
}

std::shared_ptr<IHttpClient> SetDefaultHttpClient(std::shared_ptr<IHttpClient> AClient) {
  using namespace http_client_detail;
  std::lock_guard lock(clientLock());
  std::swap(installedClient(), AClient);
  return AClient;
}

}  // namespace qvx
