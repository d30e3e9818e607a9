// Outgoing HTTP of the shell: a GET into memory or into a file, with the reply's
// status, time-outs and an optional proxy. IHttpClient is the seam: the program
// uses the libcurl client, tests a fake or a loopback server.
//
// Certificates are always checked. A request that gets no reply (no connection,
// time-out, TLS failure) answers with status 0 and the reason in Error; a reply
// of any status is a reply.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvx {

// How a request reaches its server: straight, through the proxy the process
// environment names (http_proxy, https_proxy, no_proxy), or through a given one.
enum class THttpProxyMode { Direct, Environment, Explicit };

struct THttpProxy {
  THttpProxyMode Mode = THttpProxyMode::Direct;
  std::string Server;  // host name or address (Explicit)
  int Port = 0;
  // Sent only when both are non-empty after trimming; never logged.
  std::string UserName;
  std::string Password;
};

struct THttpRequest {
  THttpRequest() = default;
  explicit THttpRequest(std::string AUrl) : Url(std::move(AUrl)) {}

  std::string Url;
  std::vector<std::pair<std::string, std::string>> Headers;
  // Empty: the body stays in memory (THttpReply::Body); otherwise a reply of
  // status 200 replaces this file, any other leaves it untouched.
  std::string ToFileName;
  int ConnectTimeoutMs = 5000;
  // The longest wait for the next bytes of the reply; 0: no limit.
  int ReadTimeoutMs = 10000;
  THttpProxy Proxy;
  // Extra certificate authorities (a PEM file) besides the system's; tests of
  // TLS servers on the loopback use it.
  std::string CaFile;
};

struct THttpReply {
  int Status = 0;  // 0: no reply came
  std::string Body;
  std::string Error;  // why no reply came, or why the file could not be written
};

class IHttpClient {
public:
  virtual ~IHttpClient() = default;
  virtual THttpReply Get(const THttpRequest& ARequest) = 0;
};

// The client over libcurl. Usable from any thread (each call has its own handle).
class TCurlHttpClient : public IHttpClient {
public:
  THttpReply Get(const THttpRequest& ARequest) override;
};

// The process's client: the libcurl one unless another has been installed.
std::shared_ptr<IHttpClient> DefaultHttpClient();
// Installs a client (nullptr: the libcurl one) and returns the previous one.
std::shared_ptr<IHttpClient> SetDefaultHttpClient(std::shared_ptr<IHttpClient> AClient);

}  // namespace qvx
