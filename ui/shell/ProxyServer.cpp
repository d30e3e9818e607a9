#include "ui/shell/ProxyServer.h"

#include <cstdlib>
#include <utility>

#include "platform/os/Prompts.h"
#include "platform/os/Registry.h"

namespace qvx {

namespace proxy_server_detail {

std::string TrimBlanks(const std::string& AText) {
  const auto first = AText.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return AText.substr(first, AText.find_last_not_of(" \t\r\n") - first + 1);
}

// A decimal port, 0 for anything else (also outside 0..65535).
int PortNumber(const std::string& AText) {
  const std::string text = TrimBlanks(AText);
  if (text.empty() || text.size() > 5) return 0;
  int port = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    port = port * 10 + (c - '0');
  }
  return port <= 65535 ? port : 0;
}

std::mutex& dialogLock() {
  static std::mutex lock;
  return lock;
}
TProxyCredentialsDialog& dialog() {
  static TProxyCredentialsDialog instance;
  return instance;
}

struct TInstanceState {
  std::mutex Lock;
  TProxySettings Settings;
  std::unique_ptr<TProxyServer> Instance;
};
TInstanceState& instanceState() {
  static TInstanceState state;
  return state;
}

bool EnvironmentHasProxy() {
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// "ProxyServer" and "ProxyEnable" of the key; none when the key is not there.
std::optional<std::pair<std::optional<std::string>, std::optional<std::int64_t>>> ReadProxyValues(
    const std::string& AKey) {
  if (AKey.empty()) return std::nullopt;
  try {
    TRegistry registry(true);
    if (!registry.OpenKeyReadOnly(AKey)) return std::nullopt;
    std::optional<std::string> server;
    std::optional<std::int64_t> enable;
    if (registry.ValueExists("ProxyServer")) server = registry.ReadString("ProxyServer");
    try {
      if (registry.ValueExists("ProxyEnable")) enable = registry.ReadInteger("ProxyEnable");
    } catch (const Exception&) {
      // "ProxyEnable" that cannot be read counts as missing.
    }
    return std::make_pair(server, enable);
  } catch (const Exception&) {
    return std::make_pair(std::optional<std::string>(), std::optional<std::int64_t>());
  }
}

}  // namespace proxy_server_detail

std::optional<TProxyInfo> ParseProxyServerText(const std::string& AText) {
  using namespace proxy_server_detail;
  std::string entry = AText;
  for (const char* prefix : {"http=", "https=", "ftp="}) {
    const auto at = AText.find(prefix);
    if (at != std::string::npos) {
      entry = AText.substr(at + std::char_traits<char>::length(prefix));
      break;
    }
  }
  if (const auto semicolon = entry.find(';'); semicolon != std::string::npos) entry.resize(semicolon);
  const auto colon = entry.find(':');
  if (colon == std::string::npos) return std::nullopt;
  TProxyInfo info;
  info.Server = entry.substr(0, colon);
  info.Port = PortNumber(entry.substr(colon + 1));
  return info;
}

bool IsProxyServerInUse(const std::optional<std::string>& AProxyServer,
                        const std::optional<std::int64_t>& AProxyEnable) {
  bool inUse = AProxyServer && !proxy_server_detail::TrimBlanks(*AProxyServer).empty();
  if (AProxyEnable) inUse = inUse && *AProxyEnable != 0;
  return inUse;
}

TProxyCredentialsDialog SetProxyCredentialsDialog(TProxyCredentialsDialog ADialog) {
  std::lock_guard lock(proxy_server_detail::dialogLock());
  std::swap(proxy_server_detail::dialog(), ADialog);
  return ADialog;
}

TProxyServer::TProxyServer(TProxySettings ASettings, bool AEnabled, bool AFromRegistry)
    : FSettings(std::move(ASettings)), FIsProxyServerEnabled(AEnabled), FFromRegistry(AFromRegistry) {}

TProxyServer& TProxyServer::GetInstance() {
  using namespace proxy_server_detail;
  TInstanceState& state = instanceState();
  std::lock_guard lock(state.Lock);
  if (!state.Instance) {
    const auto values = ReadProxyValues(state.Settings.RegistryKey);
    const bool fromRegistry = values && IsProxyServerInUse(values->first, values->second);
    // Values that say "no proxy" hold; only without them does the environment count.
    const bool enabled = fromRegistry || (!(values && values->first) && EnvironmentHasProxy());
    state.Instance.reset(new TProxyServer(state.Settings, enabled, fromRegistry));
  }
  return *state.Instance;
}

void TProxyServer::SetSettings(TProxySettings ASettings) {
  auto& state = proxy_server_detail::instanceState();
  std::lock_guard lock(state.Lock);
  state.Settings = std::move(ASettings);
}

void TProxyServer::ResetInstance() {
  auto& state = proxy_server_detail::instanceState();
  std::lock_guard lock(state.Lock);
  state.Instance.reset();
}

TProxyInfo TProxyServer::ProxyInfo() const {
  std::lock_guard lock(FMutex);
  return FProxyInfo;
}

IHttpClient& TProxyServer::client() const { return FClient ? *FClient : *DefaultHttpClient(); }

THttpProxy TProxyServer::RequestProxy() const {
  std::lock_guard lock(FMutex);
  THttpProxy proxy;
  if (!FIsProxyServerEnabled) return proxy;
  if (FFromRegistry) {
    // A proxy text without a port leaves the server empty: the request goes out straight.
    if (proxy_server_detail::TrimBlanks(FProxyInfo.Server).empty()) return proxy;
    proxy.Mode = THttpProxyMode::Explicit;
    proxy.Server = FProxyInfo.Server;
    proxy.Port = FProxyInfo.Port;
  } else {
    proxy.Mode = THttpProxyMode::Environment;
  }
  proxy.UserName = FProxyInfo.UserName;
  proxy.Password = FProxyInfo.Password;
  return proxy;
}

void TProxyServer::EnsureProxyServerSettings() {
  using namespace proxy_server_detail;
  if (!FIsProxyServerEnabled) return;
  {
    std::lock_guard lock(FMutex);
    if (FFromRegistry) {
      if (!TrimBlanks(FProxyInfo.Server).empty()) return;
      const auto values = ReadProxyValues(FSettings.RegistryKey);
      const std::string text = values && values->first ? *values->first : std::string();
      if (text.empty()) return;
      const auto parsed = ParseProxyServerText(text);
      if (!parsed) return;
      FProxyInfo.Server = parsed->Server;
      FProxyInfo.Port = parsed->Port;
    } else {
      if (FEnvironmentDetected) return;
      FEnvironmentDetected = true;  // the environment's proxy is known at once
    }
  }
  // Does the proxy ask for credentials? A plain HTTP request through it tells.
  THttpRequest probe;
  probe.Url = FSettings.ProbeAddress;
  probe.Proxy = RequestProxy();
  probe.Proxy.UserName.clear();
  probe.Proxy.Password.clear();
  const THttpReply reply = client().Get(probe);
  if (reply.Status != 401 && reply.Status != 407) return;

  TProxyCredentialsDialog show;
  {
    std::lock_guard lock(dialogLock());
    show = dialog();
  }
  if (!show) return;
  TProxyCredentials answer;
  RunPrompt([&] {
    answer = show();
    return 0;
  });
  std::lock_guard lock(FMutex);
  FProxyInfo.UserName = answer.UserName;
  FProxyInfo.Password = answer.Password;
}

int TProxyServer::DownloadFile(const std::string& AAddress, const std::string& AToFileName) {
  if (!FIsProxyServerEnabled) return -1;
  EnsureProxyServerSettings();
  return TFileDownloader::DownloadFile(client(), RequestProxy(), AAddress, AToFileName);
}

int TFileDownloader::DownloadFile(const std::string& AAddress, const std::string& AToFileName) {
  TProxyServer& proxy = TProxyServer::GetInstance();
  if (proxy.IsProxyServerEnabled()) return proxy.DownloadFile(AAddress, AToFileName);
  return DownloadFile(*DefaultHttpClient(), THttpProxy{}, AAddress, AToFileName);
}

int TFileDownloader::DownloadFile(IHttpClient& AClient, const THttpProxy& AProxy, const std::string& AAddress,
                                  const std::string& AToFileName) {
  THttpRequest request;
  request.Url = AAddress;
  request.Headers = {{"Cache-Control", "no-cache"}};
  request.ToFileName = AToFileName;
  request.Proxy = AProxy;
  try {
    return AClient.Get(request).Status;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace qvx
