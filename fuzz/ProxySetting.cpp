// Proxy texts of the system settings (any text): nothing, or a server and a
// port, the server a part of the text without ":" or ";" and the port a TCP port
// or 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "ui/shell/ProxyServer.h"

QVX_FUZZ_TARGET(ProxySetting, AData, ASize) {
  const std::string text(reinterpret_cast<const char*>(AData), ASize);
  const auto info = qvx::ParseProxyServerText(text);
  const bool inUse = qvx::IsProxyServerInUse(text, ASize % 3 == 0 ? std::optional<std::int64_t>(0) : std::nullopt);
  if (ASize % 3 == 0 && inUse) std::abort();
  if (!info) return 0;
  if (text.find(':') == std::string::npos) std::abort();
  if (info->Server.find_first_of(":;") != std::string::npos) std::abort();
  if (text.find(info->Server) == std::string::npos) std::abort();
  if (info->Port < 0 || info->Port > 65535) std::abort();
  return 0;
}
