#include "ui/shell/HttpClient.h"

#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

namespace qvx {

namespace http_client_detail {

void EnsureCurlInitialised() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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
  EnsureCurlInitialised();
  THttpReply reply;
  CURL* curl = curl_easy_init();
  if (!curl) {
    reply.Error = "Cannot create an HTTP request";
    return reply;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : ARequest.Headers)
    headers = curl_slist_append(headers, (name + ": " + value).c_str());

  curl_easy_setopt(curl, CURLOPT_URL, ARequest.Url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!ARequest.CaFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ARequest.CaFile.c_str());
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (ARequest.ConnectTimeoutMs > 0) curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long{ARequest.ConnectTimeoutMs});
  if (ARequest.ReadTimeoutMs > 0) {
    // No bytes at all for the read time-out ends the request.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long{(ARequest.ReadTimeoutMs + 999) / 1000});
  }
  switch (ARequest.Proxy.Mode) {
    case THttpProxyMode::Direct: curl_easy_setopt(curl, CURLOPT_PROXY, ""); break;
    case THttpProxyMode::Environment: break;  // libcurl reads http_proxy, https_proxy and no_proxy itself
    case THttpProxyMode::Explicit:
      curl_easy_setopt(curl, CURLOPT_PROXY, ARequest.Proxy.Server.c_str());
      curl_easy_setopt(curl, CURLOPT_PROXYPORT, long{ARequest.Proxy.Port});
      curl_easy_setopt(curl, CURLOPT_PROXYTYPE, long{CURLPROXY_HTTP});
      if (!Trimmed(ARequest.Proxy.UserName).empty() && !Trimmed(ARequest.Proxy.Password).empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, ARequest.Proxy.UserName.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, ARequest.Proxy.Password.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
      }
      break;
  }
  std::string body;
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendToString);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);

  const CURLcode code = curl_easy_perform(curl);
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    reply.Status = static_cast<int>(status);
  } else {
    reply.Error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);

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
