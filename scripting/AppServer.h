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
#include "scripting/RequestCost.h"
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
  // What the request holds of the server's budget; its work takes from it
  // what it makes (none: nothing is counted). Of it, what Params hold.
  std::shared_ptr<TRequestCost> Cost;
  std::size_t ParamsCost = 0;
};

// The reply: a status, the program's reason text (empty: the standard one) and
// a JSON body (empty: none).
struct TServerReply {
  int Status = 200;
  std::string Reason;
  std::string Body;
  std::string ContentType;
  // The answer is sent this long after it is made at the earliest (the
  // password's verdict waits its turn), and ends the connection.
  std::chrono::milliseconds Delay{0};
  bool Close = false;
  // Kept until the answer is sent (its place among those waiting for a verdict).
  std::shared_ptr<void> KeptUntilSent;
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

// Makes guessing the password slow, however the guesses are sent. While
// failures are recent (the last came less than the quiet time ago), every
// answer to a request that carries an envelope, its password right or wrong,
// waits its turn: the answers go out in the order of their verdicts, each
// failure kStep times the failures in a row after the answer before it at the
// earliest (at most kMostBetween), a right password with the answer before it;
// so a guesser learns no more than a few verdicts a second and never an early
// one for the right password. Meanwhile at most kMostWaiting requests wait for
// their verdict; beyond, a request is answered 503 before its envelope is
// opened (and a failure found without a place, 503 in place of its 401). A
// quiet time without failures starts over: the count and the turns. The
// server closes the connection with each failure.
class TPasswordGuessBrake {
public:
  using TClock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kStep{100}, kMostBetween{2000}, kForget{60000};
  static constexpr int kMostWaiting = 32;

  // A request that carries an envelope, before it is opened: whether it may
  // go on (false: answered 503) and, while failures are recent, its place
  // among those waiting for a verdict (kept until its answer is sent).
  struct TAdmission {
    bool Admitted = true;
    std::shared_ptr<void> Place;
  };
  TAdmission Admit(TClock::time_point ANow);
  // The verdict on a request's password at ANow: how long its answer waits
  // (its place taken now when it had none), or Busy when it is a failure and
  // no place is free.
  struct TVerdict {
    std::chrono::milliseconds Delay{0};
    bool Busy = false;
  };
  TVerdict Verdict(TClock::time_point ANow, bool AFailed, std::shared_ptr<void>& APlace);
  // How long the answer to a failure at ANow waits (a verdict without a place).
  std::chrono::milliseconds Failed(TClock::time_point ANow);
  // The quiet time after which the count starts over (kForget by default; for tests).
  void SetQuietTime(std::chrono::milliseconds ATime);
  // The requests waiting for their verdict, and the failures in a row (for tests and diagnostics).
  int Waiting() const;
  int FailuresInARow() const;

private:
  struct TState {
    std::mutex Lock;
    int Waiting = 0;
  };
  // Under the lock: forgets the failures after a quiet time; whether failures are recent.
  bool RecentLocked(TClock::time_point ANow);
  std::shared_ptr<void> PlaceLocked();

  mutable std::mutex FLock;
  std::shared_ptr<TState> FState = std::make_shared<TState>();
  TClock::time_point FLastDue{}, FLastFailure{};
  int FInARow = 0;
  std::chrono::milliseconds FQuiet = kForget;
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

  // Handles one request as the listener does, all at once (the parts of the
  // program's thread through the dispatcher, one call for all of them).
  TServerReply Serve(const TServerRequest& ARequest);
  // The brake on guessed passwords, which every request with an envelope passes.
  TPasswordGuessBrake& GuessBrake() { return FGuessBrake; }

  // One request's answer in parts, as the listener works it out: each Step
  // does the next part on the thread Next names until it is done or AUntil
  // has passed. Not thread-safe: one thread at a time steps it.
  class TServedRequest {
  public:
    enum TNext : std::uint8_t { snWorker, snProgram, snDone };
    virtual ~TServedRequest() = default;
    virtual TNext Next() const = 0;
    virtual void Step(std::chrono::steady_clock::time_point AUntil) = 0;
    // The program's thread would not take the part (a modal state, stopping): answered 503.
    virtual void Refuse() = 0;
    // After snDone (raises the handler's exception in the developers' mode).
    virtual TServerReply TakeReply() = 0;
  };
  std::unique_ptr<TServedRequest> BeginServe(TServerRequest ARequest);
  TUiDispatcher* Dispatcher() const { return FDispatcher; }

  std::function<void(TQvxAppServer* ASender)> OnActiveChange;

  // Texts with the current and the default password replaced by "REDACTED".
  std::string Redacted(std::string AText) const;
  // The bytes the redactions of this thread have written so far: what a test of their cost counts.
  static std::uint64_t& RedactedBytesWritten() noexcept;

private:
  class TListener;
  class TServing;
  struct TRequestState;
  friend class TServing;

  std::shared_ptr<const TEncryptionHandlerServer> EncryptionHandler() const;
  void SendDefaultReply(const TServerRequest& ARequest, const TURIParser& AParser, TRequestState& AState,
                        TServerReply& AReply) const;
  void WriteResponseContent(TCDObject* AContent, const TRequestState& AState, TServerReply& AReply) const;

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
