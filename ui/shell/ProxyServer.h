// Downloads through the user's proxy server. The system proxy is either the
// values "ProxyServer" and "ProxyEnable" under the product's key or, without
// them, the process environment that libcurl reads (http_proxy, https_proxy,
// no_proxy). Whether a proxy is in use is decided once, when the process-wide
// TProxyServer is made; the server, its port and the credentials are detected
// at the first download through it and kept for the run, in memory only: they
// are never written to the registry, a file, a log or a report.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "ui/shell/HttpClient.h"

namespace qvx {

struct TProxyInfo {
  std::string Server;
  int Port = 0;
  int ProxyType = 0;
  std::string UserName;
  std::string Password;
};

// A proxy text as the system keeps it ("server:8080", "http=p1:8080;https=p2:8443"):
// the entry after the first "http=", else "https=", else "ftp=", else the whole
// text, cut at its first ";"; with a ":" the server before it and the port after
// it (0 when that is no port number). Nothing without a ":".
std::optional<TProxyInfo> ParseProxyServerText(const std::string& AText);
// The proxy is in use when its text is not blank and, when "ProxyEnable" is
// there, that is not 0.
bool IsProxyServerInUse(const std::optional<std::string>& AProxyServer,
                        const std::optional<std::int64_t>& AProxyEnable);

// The answer of the proxy's log-in dialog; empty names mean none was given.
struct TProxyCredentials {
  std::string UserName;
  std::string Password;
};
// Shows the log-in dialog modally (the GUI installs it; it runs on the UI thread).
using TProxyCredentialsDialog = std::function<TProxyCredentials()>;
TProxyCredentialsDialog SetProxyCredentialsDialog(TProxyCredentialsDialog ADialog);

struct TProxySettings {
  // The registry key (current user) holding "ProxyServer" and "ProxyEnable"; empty: none.
  std::string RegistryKey;
  // Fetched over plain HTTP through the proxy to learn whether it asks for credentials.
  std::string ProbeAddress = "http://www.corvane.com/";
};

class TProxyServer {
public:
  // The process's instance, made on first use with the settings given last.
  static TProxyServer& GetInstance();
  static void SetSettings(TProxySettings ASettings);
  // Forgets the instance (tests): the next GetInstance decides again.
  static void ResetInstance();

  bool IsProxyServerEnabled() const { return FIsProxyServerEnabled; }
  // What has been detected so far (the password included: callers keep it to themselves).
  TProxyInfo ProxyInfo() const;

  // -1 without a system proxy; otherwise the download through it: its status.
  int DownloadFile(const std::string& AAddress, const std::string& AToFileName);
  // Detects server, port and credentials while the server is not yet known.
  void EnsureProxyServerSettings();
  // The proxy of a request: the detected one, the environment's, or none.
  THttpProxy RequestProxy() const;

  // The client of downloads and the probe (nullptr: the process's default client).
  void SetHttpClient(std::shared_ptr<IHttpClient> AClient) { FClient = std::move(AClient); }

private:
  TProxyServer(TProxySettings ASettings, bool AEnabled, bool AFromRegistry);
  IHttpClient& client() const;

  TProxySettings FSettings;
  bool FIsProxyServerEnabled = false;
  bool FFromRegistry = false;
  bool FEnvironmentDetected = false;
  TProxyInfo FProxyInfo;
  std::shared_ptr<IHttpClient> FClient;
  mutable std::mutex FMutex;
};

class TFileDownloader {
public:
  TFileDownloader() = delete;
  // Through the system proxy when there is one, else straight; the HTTP status
  // (not 200: nothing written).
  static int DownloadFile(const std::string& AAddress, const std::string& AToFileName);
  // GET into memory, then a 200 reply's body replaces the file; the status, 0
  // when no reply came.
  static int DownloadFile(IHttpClient& AClient, const THttpProxy& AProxy, const std::string& AAddress,
                          const std::string& AToFileName);
};

}  // namespace qvx
