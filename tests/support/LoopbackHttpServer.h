// A real HTTP server on 127.0.0.1 for the clients' tests: it answers from a
// script (a function of the request, or a queue of replies, else 404), can wait
// before it answers, records the requests it got, and with TLS serves a
// certificate for 127.0.0.1 made at start and signed by a test authority whose
// PEM file (CaFile) a client can trust.
//
//   test::LoopbackHttpServer server;
//   server.QueueReply({200, R"({"result":{"url":"https://x/"}})"});
//   ... client.Get({server.Url("/WebService/GetUrl?url=k&region=")}) ...
//   EXPECT_EQ(server.Requests().front().Target, "/WebService/GetUrl?url=k&region=");
//
// Link with PkgConfig::CPP_HTTPLIB and OpenSSL::SSL/Crypto.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qvx::test {

// Every request passes through one handler, answer, which httplib runs on its own worker threads
// while FThread sits in the listening loop. The test's thread sets the script or queue and reads
// the recorded requests, and FMutex guards what the two sides share. The constructor binds, starts
// the thread and returns once the server is running, so Port and Url are valid at once; the
// destructor stops and joins before the members go. With TLS, the key and certificate files are
// written before the server that loads them is made.
class LoopbackHttpServer {
public:
  struct Reply {
    // Not explicit, so that a braced list such as {200, "..."} converts to a Reply in QueueReply
    // or in a script's return.
    Reply(int AStatus = 200, std::string ABody = {}, std::string AContentType = "application/json",
          std::vector<std::pair<std::string, std::string>> AHeaders = {}, int ADelayMs = 0)
        : Status(AStatus),
          Body(std::move(ABody)),
          ContentType(std::move(AContentType)),
          Headers(std::move(AHeaders)),
          DelayMs(ADelayMs) {}
    int Status;
    std::string Body;
    std::string ContentType;
    std::vector<std::pair<std::string, std::string>> Headers;
    int DelayMs;
  };
  struct Request {
    std::string Method;
    std::string Target;  // path and query as sent (for a proxy: the whole address)
    std::multimap<std::string, std::string> Headers;
    // Compares names without regard to case, as HTTP does, and returns the first match. A missing
    // header and one with an empty value both give "".
    std::string Header(const std::string& AName) const {
      for (const auto& [name, value] : Headers)
        if (strcasecmp(name.c_str(), AName.c_str()) == 0) return value;
      return {};
    }
  };
  using Script = std::function<Reply(const Request&)>;

  explicit LoopbackHttpServer(bool ATls = false) : FTls(ATls) {
    if (ATls) {
      makeCertificates();
      FServer = std::make_unique<httplib::SSLServer>(FCertFile.c_str(), FKeyFile.c_str());
    } else {
      FServer = std::make_unique<httplib::Server>();
    }
    // One request per connection: an idle kept-alive client would otherwise occupy a worker and
    // delay the stop.
    FServer->set_keep_alive_max_count(1);
    const auto handle = [this](const httplib::Request& AIn, httplib::Response& AOut) { answer(AIn, AOut); };
    // The pattern matches every path, but only for GET routing: a POST is refused by httplib
    // itself, so it is neither recorded nor takes a reply from the queue.
    FServer->Get(".*", handle);
    // The system picks a free port, so servers in parallel tests do not collide. The port is known
    // here, before the thread starts.
    FPort = FServer->bind_to_any_port("127.0.0.1");
    if (FPort <= 0) throw std::runtime_error("no loopback port");
    FThread = std::thread([this] { FServer->listen_after_bind(); });
    while (!FServer->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackHttpServer() {
    {
      // Set before stop, so that a handler still in its delay leaves the wait at its next step and
      // the join below does not last the full delay.
      std::lock_guard lock(FMutex);
      FStopping = true;
    }
    FServer->stop();
    if (FThread.joinable()) FThread.join();
    // The error code overload keeps a failed removal from throwing out of the destructor. Without
    // TLS FFolder is empty and nothing is removed.
    std::error_code ignored;
    if (!FFolder.empty()) std::filesystem::remove_all(FFolder, ignored);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const { return FPort; }
  // "http://127.0.0.1:<port>" (https with TLS) followed by the path.
  std::string Url(const std::string& APath = "/") const {
    return std::string(FTls ? "https" : "http") + "://127.0.0.1:" + std::to_string(FPort) + APath;
  }
  // The test authority's certificate (TLS only).
  const std::string& CaFile() const { return FCaFile; }

  void SetScript(Script AScript) {
    std::lock_guard lock(FMutex);
    FScript = std::move(AScript);
  }
  void QueueReply(Reply AReply) {
    std::lock_guard lock(FMutex);
    FQueue.push_back(std::move(AReply));
  }
  // Returns a copy made under the lock, so the caller can walk it while further requests arrive.
  std::vector<Request> Requests() const {
    std::lock_guard lock(FMutex);
    return FRequests;
  }

private:
  void answer(const httplib::Request& AIn, httplib::Response& AOut) {
    Request request;
    request.Method = AIn.method;
    request.Target = AIn.target.empty() ? AIn.path : AIn.target;
    for (const auto& [name, value] : AIn.headers) request.Headers.emplace(name, value);
    Reply reply;
    {
      std::lock_guard lock(FMutex);
      // Recorded before the delay, so a test sees the request even when its client gave up
      // waiting.
      FRequests.push_back(request);
      if (FScript) {
        // A script takes precedence and leaves the queue untouched. It runs with FMutex held, so
        // it must not call SetScript, QueueReply or Requests on this server: the mutex is not
        // recursive.
        reply = FScript(request);
      } else if (!FQueue.empty()) {
        reply = FQueue.front();
        FQueue.pop_front();
      } else {
        reply = Reply{404, "not scripted", "text/plain", {}, 0};
      }
    }
    // Waits in small steps, so that a server being stopped does not hold its clients.
    for (int waited = 0; waited < reply.DelayMs; waited += 10) {
      {
        std::lock_guard lock(FMutex);
        if (FStopping) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    AOut.status = reply.Status;
    for (const auto& [name, value] : reply.Headers) AOut.set_header(name, value);
    AOut.set_content(reply.Body, reply.ContentType);
  }

  static void check(bool AOk, const char* AWhat) {
    if (!AOk) throw std::runtime_error(std::string("test certificate: ") + AWhat);
  }

  static EVP_PKEY* newKey() {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    check(key != nullptr, "key");
    return key;
  }

  // Without an issuer the certificate is self-signed: its own name becomes the issuer and its own
  // key signs. The caller owns the result.
  static X509* newCertificate(EVP_PKEY* AKey, const char* AName, X509* AIssuer, EVP_PKEY* AIssuerKey, bool AAuthority) {
    X509* cert = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, which extensions require.
    X509_set_version(cert, 2);
    // Both certificates carry the authority as issuer, so their serial numbers must differ.
    ASN1_INTEGER_set(X509_get_serialNumber(cert), AAuthority ? 1 : 2);
    // Valid from an hour ago, which tolerates small clock differences, until a day ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24);
    X509_set_pubkey(cert, AKey);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(AName), -1, -1, 0);
    X509_set_issuer_name(cert, AIssuer ? X509_get_subject_name(AIssuer) : name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, AIssuer ? AIssuer : cert, cert, nullptr, nullptr, 0);
    const auto add = [&](int ANid, const char* AValue) {
      X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, ANid, AValue);
      check(extension != nullptr, "extension");
      // X509_add_ext stores a copy, so the extension is freed here.
      X509_add_ext(cert, extension, -1);
      X509_EXTENSION_free(extension);
    };
    if (AAuthority) {
      add(NID_basic_constraints, "critical,CA:TRUE");
      add(NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
      add(NID_basic_constraints, "CA:FALSE");
      // Clients match an address against IP entries, not DNS names, so the entry has to be of the
      // IP kind.
      add(NID_subject_alt_name, "IP:127.0.0.1");
    }
    // Signed last, since the signature covers all the fields and extensions set above.
    check(X509_sign(cert, AIssuerKey ? AIssuerKey : AKey, EVP_sha256()) > 0, "sign");
    return cert;
  }

  // Either pointer may be null and is then skipped. The key is written without a passphrase, so
  // the server can load it unattended.
  static void writePem(const std::string& AFile, X509* ACert, EVP_PKEY* AKey) {
    FILE* file = std::fopen(AFile.c_str(), "w");
    check(file != nullptr, "file");
    if (ACert) PEM_write_X509(file, ACert);
    if (AKey) PEM_write_PrivateKey(file, AKey, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(file);
  }

  void makeCertificates() {
    // Process id and object address together keep the folders of servers alive at the same time
    // apart.
    FFolder = (std::filesystem::temp_directory_path() / ("qvx-loopback-tls-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(reinterpret_cast<std::uintptr_t>(this))))
                  .string();
    std::filesystem::create_directories(FFolder);
    EVP_PKEY* caKey = newKey();
    X509* ca = newCertificate(caKey, "qvx test authority", nullptr, nullptr, true);
    EVP_PKEY* key = newKey();
    X509* cert = newCertificate(key, "127.0.0.1", ca, caKey, false);
    FCaFile = FFolder + "/ca.pem";
    FCertFile = FFolder + "/server.pem";
    FKeyFile = FFolder + "/server.key";
    writePem(FCaFile, ca, nullptr);
    writePem(FCertFile, cert, nullptr);
    writePem(FKeyFile, nullptr, key);
    X509_free(cert);
    X509_free(ca);
    EVP_PKEY_free(key);
    EVP_PKEY_free(caKey);
  }

  bool FTls;
  std::string FFolder, FCaFile, FCertFile, FKeyFile;
  std::unique_ptr<httplib::Server> FServer;
  int FPort = 0;
  std::thread FThread;
  mutable std::mutex FMutex;
  bool FStopping = false;
  Script FScript;
  std::deque<Reply> FQueue;
  std::vector<Request> FRequests;
};

}  // namespace qvx::test
