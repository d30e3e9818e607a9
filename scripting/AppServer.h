// The remote-scripting server: an HTTP server (HttpFrontEnd.h: one event
// thread for every connection, a pool of workers for the requests) that
// hands each request to the handler its first path segment names
// (AppServerInterface.h), under the lock the handler asks for and, when the
// handler asks for it, on the user-interface thread (UiDispatcher.h). With a
// password every request and reply body travels encrypted (ServerEncryption.h);
// scripting/WireForm.md is what clients are written from.
//
// The transport is kept apart from the request's handling: Serve takes a
// request as plain values and gives the reply, so that tests and the fuzz
// target drive the whole router without a socket.
//
// It listens on 127.0.0.1 unless BindAddress names another address, which is
// refused while the password is empty. Status texts of the program travel in
// the header "X-Qvx-Reason" (percent-encoded UTF-8), since the transport writes
// the standard reason phrases.
//
//   TUiDispatcher dispatcher;
//   TQvxAppServer server("ResultViewer3D", "viewer", 10000, DefaultPassword(), &dispatcher);
//   server.AddServerInterface(&projectManager);
//   server.SetActive(true);
//   ... the user-interface thread calls dispatcher.ProcessPending() from its loop
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "scripting/AppServerInterface.h"
#include "scripting/HttpFrontEnd.h"
#include "scripting/ServerInterfaces.h"
#include "ui/views/QvxAppServer_Virtual.h"

namespace qvx {

class TUiDispatcher;
class TEncryptionHandlerServer;
class TCDObject;

// The lowest port the server takes; below it the default port is used.
inline constexpr int kMinServerPort = 1000;
inline constexpr int kDefaultServerPort = 10000;
inline constexpr const char* kReasonHeader = "X-Qvx-Reason";

// One request as the transport hands it over.
struct TServerRequest {
  std::string Method = "GET";
  // The request target's path, percent-decoded, without the query.
  std::string Path = "/";
  // The query string as sent (without "?").
  std::string Query;
  std::string ContentType;
  std::string Accept;
  std::string RemoteAddress;
  // Query parameters and the fields of a form body, decoded, in order.
  std::vector<std::pair<std::string, std::string>> Params;
  std::string Body;
};

// The reply: a status, the program's reason text (empty: the standard one) and
// a JSON body (empty: none).
struct TServerReply {
  int Status = 200;
  std::string Reason;
  std::string Body;
  std::string ContentType;
};

// Many readers or one writer; a waiting writer goes before new readers.
class TRequestLock {
public:
  void Acquire(TRequestHandlerLocking ALocking);
  void Release(TRequestHandlerLocking ALocking);

private:
  std::mutex FLock;
  std::condition_variable FChanged;
  int FReaders = 0;
  int FWaitingWriters = 0;
  bool FWriter = false;
};

// Makes guessing the password slow: the answer to each failed password (401)
// is due a while after the one to the failure before it at the earliest, the
// while growing with the failures that came in a row (each within a minute of
// the one before): kStep times their number, at most kMostBetween. The server
// closes the connection with that answer; a request with the right password
// is answered as ever.
class TPasswordGuessBrake {
public:
  using TClock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kStep{100}, kMostBetween{2000}, kForget{60000};
  // How long the answer to a failure at ANow waits.
  std::chrono::milliseconds Failed(TClock::time_point ANow);

private:
  std::mutex FLock;
  TClock::time_point FLastDue{}, FLastFailure{};
  int FInARow = 0;
};

class TQvxAppServer : public TQvxAppServer_Virtual {
public:
  // Inactive, with the default password as password; a port below 1000 gives
  // the default port. The dispatcher (not owned, may be null: handlers of the
  // user-interface thread then run on the connection thread) must outlive the
  // server.
  TQvxAppServer(std::string AApplicationName, std::string AModuleName, int APort, std::string ADefaultPassword,
                TUiDispatcher* ADispatcher = nullptr);
  ~TQvxAppServer() override;
  TQvxAppServer(const TQvxAppServer&) = delete;
  TQvxAppServer& operator=(const TQvxAppServer&) = delete;

  bool Active() const override { return GetActive(); }
  int ServerPort() const override { return GetPort(); }
  bool Secured() const override { return !GetPassword().empty(); }
  bool GetActive() const;
  // Switches the listener; fires OnActiveChange when the state changed. A port
  // that cannot be opened leaves the server inactive (LastError says why).
  void SetActive(bool AValue);
  const std::string& LastError() const { return FLastError; }

  std::string GetPassword() const;
  const std::string& GetDefaultPassword() const { return FDefaultPassword; }
  // "<application> <module>/<version of the executable>": every reply's Server header.
  const std::string& ServerSoftware() const { return FServerSoftware; }
  // Raises Exception when the password is not empty and encryption is not
  // available, or when it is empty while the server binds another address
  // than the loopback.
  void SetPassword(const std::string& APassword);

  int GetPort() const { return FPort; }
  // ERangeError "Range check error" outside 1000..65535. Takes effect the
  // next time the server becomes active.
  void SetPort(int APort);
  // The address listened on; "127.0.0.1" by default.
  std::string GetBindAddress() const;
  // Raises Exception for another address than the loopback while the password is empty.
  void SetBindAddress(const std::string& AAddress);

  // Whether remote clients may run the diagnostic commands; at first as the
  // user's settings say (ScriptingDebugCommandsAllowed), else not.
  void SetDebugCommandsAllowed(bool AValue) { FDebugCommandsAllowed = AValue; }
  bool DebugCommandsAllowed() const { return FDebugCommandsAllowed; }

  // The transport's limits and times; take effect the next time the server becomes active.
  void SetTransportLimits(const TScriptingHttpLimits& ALimits) { FTransportLimits = ALimits; }
  const TScriptingHttpLimits& TransportLimits() const { return FTransportLimits; }
  // The client connections open now, and the bytes of the replies they hold unread.
  int OpenConnections() const;
  std::size_t RepliesHeld() const;

  // Not owned; each must outlive the server. An adapter listed already is not added again.
  void AddServerInterface(IQvxAppServerInterface* AAdapter);
  // Owned from then on.
  void AddServerInterface(std::unique_ptr<IQvxAppServerInterface> AAdapter);
  // The one listed adapter that supports the interface, or none; two raise
  // Exception "Expected one server interface %s in Server but found more.".
  IQvxAppServerInterface* GetServerInterface(std::string_view AIID);
  void ClearServerInterfaces();

  static bool CheckPortAvailable(int APort, const std::string& AAddress = "127.0.0.1");
  // The first port from the start upward that can be opened; 0 when none up to 65535.
  static int GetAvailablePort(int AStart = kDefaultServerPort);

  // The latest crash report of the program (password redacted); cleared when asked.
  static std::string GetLastBugReport(bool AClear);
  static void StoreLastBugReport(const std::string& AText);

  // Handles one request as the listener does.
  TServerReply Serve(const TServerRequest& ARequest);
  // The brake on failed passwords, which the listener applies to each 401.
  TPasswordGuessBrake& GuessBrake() { return FGuessBrake; }

  std::function<void(TQvxAppServer* ASender)> OnActiveChange;

  // Texts with the current and the default password replaced by "REDACTED".
  std::string Redacted(std::string AText) const;
  // The bytes the redactions of this thread have written so far: what a test of their cost counts.
  static std::uint64_t& RedactedBytesWritten() noexcept;

private:
  class TListener;
  struct TRequestState;

  std::shared_ptr<const TEncryptionHandlerServer> EncryptionHandler() const;
  void SendDefaultReply(const TServerRequest& ARequest, const TURIParser& AParser, TRequestState& AState,
                        TServerReply& AReply) const;
  void WriteResponseContent(TCDObject* AContent, const TRequestState& AState, TServerReply& AReply) const;
  void RunHandler(TQASRequestHandler& AHandler, TQASContentData* AContent, TRequestState& AState, TServerReply& AReply);

  const std::string FApplicationName, FModuleName, FDefaultPassword, FServerSoftware;
  TUiDispatcher* FDispatcher = nullptr;
  TRequestLock FSimpleLock;
  mutable std::mutex FStateLock;
  std::string FPassword;
  std::string FBindAddress = "127.0.0.1";
  std::shared_ptr<const TEncryptionHandlerServer> FEncryptionHandler;
  int FPort = kDefaultServerPort;
  TScriptingHttpLimits FTransportLimits;
  std::atomic<bool> FDebugCommandsAllowed{false};
  std::unique_ptr<TListener> FListener;
  TPasswordGuessBrake FGuessBrake;
  std::string FLastError;
  bool FCrashOnError = false;
  int FCrashHookId = -1;

  std::mutex FInterfacesLock;
  std::vector<IQvxAppServerInterface*> FServerInterfaces;
  std::vector<std::unique_ptr<IQvxAppServerInterface>> FOwnedInterfaces;
};

// The "exceptions" request: the latest crash report, kept ("peeklast") or taken ("getlast").
class TRHExceptions : public TQASRequestHandler {
  QVX_REQUEST_HANDLER(TRHExceptions, TQASRequestHandler)

public:
  using TQASRequestHandler::TQASRequestHandler;
  static std::string GetHandlerName() { return "exceptions"; }
  TRequestHandlerLocking GetRequiredLocking() const override { return rhlNone; }

protected:
  void _Handle(TQASContentData* ARequestContent) override;
};

// Percent-encoding of a text for the reason header: unreserved ASCII as it is, every other byte as %XX.
std::string PercentEncode(const std::string& AText);

}  // namespace qvx
