#include "scripting/AppServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "core/CrashReport.h"
#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "core/VersionInfo.h"
#include "project/QASContentData.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "scripting/HttpFrontEnd.h"
#include "scripting/RequestContentParser.h"
#include "scripting/ScriptingSettings.h"
#include "scripting/ServerEncryption.h"
#include "scripting/UiDispatcher.h"

namespace qvx {

namespace app_server_detail {

std::mutex& BugReportLock() {
  static std::mutex lock;
  return lock;
}
std::string& BugReportText() {
  static std::string text;
  return text;
}

bool IsLoopback(const std::string& AAddress) {
  return AAddress == "127.0.0.1" || AAddress == "localhost" || AAddress == "::1" || AAddress.rfind("127.", 0) == 0;
}

bool SupportsInterface(IQvxAppServerInterface* AAdapter, std::string_view AIID) {
  if (AIID == IQvxAppServerInterface::IID) return true;
  if (AIID == IQASBaseProjectManager::IID) return dynamic_cast<IQASBaseProjectManager*>(AAdapter) != nullptr;
  if (AIID == IQASProjectManager::IID) return dynamic_cast<IQASProjectManager*>(AAdapter) != nullptr;
  if (AIID == IQASInterpreter::IID) return dynamic_cast<IQASInterpreter*>(AAdapter) != nullptr;
  if (AIID == IQASObjectRegistry::IID) return dynamic_cast<IQASObjectRegistry*>(AAdapter) != nullptr;
  if (AIID == IQASObjectRepresenter::IID) return dynamic_cast<IQASObjectRepresenter*>(AAdapter) != nullptr;
  return false;
}

// Copies into a new text rather than replacing in place: a text holding the
// word many times costs time in proportion to its length.
void ReplaceAll(std::string& AText, const std::string& AWhat, const std::string& AWith) {
  if (AWhat.empty()) return;
  std::size_t at = AText.find(AWhat);
  if (at == std::string::npos) return;
  std::string result;
  result.reserve(AText.size());
  std::size_t from = 0;
  for (; at != std::string::npos; at = AText.find(AWhat, from)) {
    result.append(AText, from, at - from);
    result += AWith;
    from = at + AWhat.size();
  }
  result.append(AText, from, std::string::npos);
  TQvxAppServer::RedactedBytesWritten() += result.size();
  AText = std::move(result);
}

// The default reply lists at most this many request parameters and path parts
// and then how many it left out: a request of a million path segments would
// otherwise be answered by a reply hundreds of megabytes long.
constexpr std::size_t kMaxListedParts = 100;

// The request's last path segment.
std::string DocumentOf(const std::string& APath) {
  const std::size_t slash = APath.rfind('/');
  return slash == std::string::npos ? APath : APath.substr(slash + 1);
}

std::string DirectoryOf(const std::string& APath) {
  const std::size_t slash = APath.rfind('/');
  return slash == std::string::npos ? std::string("/") : APath.substr(0, slash + 1);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decoding; "+" is a space in query strings and form bodies.
std::string Decoded(std::string_view AText, bool APlusIsSpace) {
  std::string out;
  out.reserve(AText.size());
  for (std::size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i];
    if (c == '%' && i + 2 < AText.size() && HexValue(AText[i + 1]) >= 0 && HexValue(AText[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(AText[i + 1]) * 16 + HexValue(AText[i + 2]));
      i += 2;
    } else if (c == '+' && APlusIsSpace) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

void AppendParams(std::string_view AText, std::vector<std::pair<std::string, std::string>>& AParams) {
  while (!AText.empty()) {
    const std::size_t amp = AText.find('&');
    const std::string_view field = AText.substr(0, amp);
    if (!field.empty()) {
      const std::size_t eq = field.find('=');
      if (eq == std::string_view::npos) AParams.emplace_back(Decoded(field, true), std::string());
      else AParams.emplace_back(Decoded(field.substr(0, eq), true), Decoded(field.substr(eq + 1), true));
    }
    if (amp == std::string_view::npos) break;
    AText.remove_prefix(amp + 1);
  }
}

bool IsFormContent(const std::string& AContentType) {
  return StartsTextAscii("application/x-www-form-urlencoded", AContentType);
}

}  // namespace app_server_detail

using namespace app_server_detail;

std::string PercentEncode(const std::string& AText) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : AText) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~' || c == ' ' || c == '"' || c == ',' || c == ':' || c == '(' || c == ')' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// TPasswordGuessBrake

std::chrono::milliseconds TPasswordGuessBrake::Failed(TClock::time_point ANow) {
  std::lock_guard guard(FLock);
  if (FInARow > 0 && ANow - FLastFailure > kForget) FInARow = 0;
  FLastFailure = ANow;
  ++FInARow;
  const std::chrono::milliseconds between = std::min(kMostBetween, kStep * FInARow);
  FLastDue = std::max(ANow, FLastDue) + between;
  return std::chrono::ceil<std::chrono::milliseconds>(FLastDue - ANow);
}

// ---------------------------------------------------------------------------
// TRequestLock

void TRequestLock::Acquire(TRequestHandlerLocking ALocking) {
  switch (ALocking) {
    case rhlNone: return;
    case rhlRead: {
      std::unique_lock lock(FLock);
      FChanged.wait(lock, [&] { return !FWriter && FWaitingWriters == 0; });
      ++FReaders;
      return;
    }
    case rhlWrite: {
      std::unique_lock lock(FLock);
      ++FWaitingWriters;
      FChanged.wait(lock, [&] { return !FWriter && FReaders == 0; });
      --FWaitingWriters;
      FWriter = true;
      return;
    }
  }
  throw Exception(Format("Unknown request handler locking number: %d.", {static_cast<int>(ALocking)}));
}

void TRequestLock::Release(TRequestHandlerLocking ALocking) {
  switch (ALocking) {
    case rhlNone: return;
    case rhlRead: {
      {
        std::lock_guard lock(FLock);
        --FReaders;
      }
      FChanged.notify_all();
      return;
    }
    case rhlWrite: {
      {
        std::lock_guard lock(FLock);
        FWriter = false;
      }
      FChanged.notify_all();
      return;
    }
  }
  throw Exception(Format("Unknown request handler locking number: %d.", {static_cast<int>(ALocking)}));
}

// ---------------------------------------------------------------------------
// The listener

class TQvxAppServer::TListener {
public:
  TListener(TQvxAppServer& AServer, const TScriptingHttpLimits& ALimits)
      : FServer(AServer),
        FFrontEnd([this](TScriptingHttpRequest& ARequest) { return Transfer(ARequest); },
                  [this](int AStatus, const std::string& AReason) { return ErrorReply(AStatus, AReason); }, ALimits,
                  [this](const TScriptingHttpRequest& ARequest) { return NeedsProgram(ARequest); },
                  [](const TScriptingHttpRequest& ARequest) { return WorkNeed(ARequest); }) {}

  bool Start(const std::string& AAddress, int APort, std::string& AError) {
    std::string reason;
    if (!FFrontEnd.Start(AAddress, APort, reason)) {
      AError = Format("Port %d on %s cannot be opened.", {APort, AAddress});
      return false;
    }
    return true;
  }

  void Stop() { FFrontEnd.Stop(); }
  bool Running() const { return FFrontEnd.Running(); }
  int OpenConnections() const { return FFrontEnd.OpenConnections(); }
  std::size_t RepliesHeld() const { return FFrontEnd.RepliesHeld(); }

private:
  // The program's headers on every answer.
  TScriptingHttpResponse Answer(int AStatus, const std::string& AReason) const {
    TScriptingHttpResponse response;
    response.Status = AStatus;
    response.Headers.emplace_back("Cache-Control", "no-cache");
    response.Headers.emplace_back("Server", FServer.ServerSoftware());
    if (!AReason.empty()) response.Headers.emplace_back(kReasonHeader, PercentEncode(AReason));
    return response;
  }

  TScriptingHttpResponse ErrorReply(int AStatus, const std::string& AReason) const { return Answer(AStatus, AReason); }

  // Every route but "exceptions" and "tokenizer" (and the default reply of
  // an empty path) runs on the user-interface thread, when there is one.
  bool NeedsProgram(const TScriptingHttpRequest& ARequest) const {
    if (!FServer.FDispatcher) return false;
    const std::string& target = ARequest.Target;
    const TURIParser parser(Decoded(std::string_view(target).substr(0, target.find('?')), false));
    if (parser.PathPartCount() == 0) return false;
    const std::string& route = parser.PathParts()[0];
    return !SameTextAscii(route, TRHExceptions::GetHandlerName()) && !SameTextAscii(route, "tokenizer");
  }

  // The memory a larger request's work takes besides its body and its reply,
  // by its kind and size: a form body is decoded into its fields (copies of
  // them); a JSON body is read into values whose nodes weigh some times its
  // text (a request of many small values the most).
  static std::size_t WorkNeed(const TScriptingHttpRequest& ARequest) {
    constexpr std::size_t kFormWorkPerByte = 4, kJsonWorkPerByte = 6;
    const std::size_t body = ARequest.Body.size();
    return body * (IsFormContent(ARequest.Header("Content-Type")) ? kFormWorkPerByte : kJsonWorkPerByte);
  }

  TScriptingHttpResponse Transfer(TScriptingHttpRequest& ARequest) {
    TServerRequest request;
    request.Method = ARequest.Method == "HEAD" ? std::string("GET") : ARequest.Method;
    const std::string& target = ARequest.Target;
    const std::size_t question = target.find('?');
    request.Path = Decoded(std::string_view(target).substr(0, question), false);
    if (question != std::string::npos) request.Query = target.substr(question + 1);
    request.ContentType = ARequest.Header("Content-Type");
    request.Accept = ARequest.Header("Accept");
    request.RemoteAddress = ARequest.RemoteAddress;
    request.Body = std::move(ARequest.Body);
    AppendParams(request.Query, request.Params);
    if (IsFormContent(request.ContentType)) {
      // A field longer than a request's text may be is refused before it is decoded.
      if (LongestFormText(request.Body) > kMaxRequestText) return Answer(413, RequestTextTooLongText);
      AppendParams(request.Body, request.Params);
    }
    TServerReply reply;
    try {
      reply = FServer.Serve(request);
    } catch (const std::exception& AError) {
      // Developers' mode (CRASH_ON_SERVER_ERROR): the transport's bare answer
      // with the exception's text in a header of its own.
      std::string what = AError.what();
      for (char& c : what)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
      TScriptingHttpResponse failed = Answer(500, "");
      failed.Headers.emplace_back("EXCEPTION_WHAT", what);
      return failed;
    }
    request = TServerRequest();
    TScriptingHttpResponse response = Answer(reply.Status, reply.Reason);
    if (reply.Status == 401) {
      // A failed password ends the connection, and is answered ever later while failures come.
      response.Close = true;
      response.Delay = FServer.GuessBrake().Failed(std::chrono::steady_clock::now());
    }
    if (!reply.Body.empty() || !reply.ContentType.empty()) {
      response.Headers.emplace_back(
          "Content-Type",
          (reply.ContentType.empty() ? std::string("application/json") : reply.ContentType) + "; charset=UTF-8");
      response.Body = std::move(reply.Body);
    }
    return response;
  }

  TQvxAppServer& FServer;
  THttpFrontEnd FFrontEnd;
};

// ---------------------------------------------------------------------------
// TQvxAppServer

struct TQvxAppServer::TRequestState {
  std::shared_ptr<const TEncryptionHandlerServer> Encryption;
  std::string ReplyCode;
  bool HandlerCrashed = false;
};

TQvxAppServer::TQvxAppServer(std::string AApplicationName, std::string AModuleName, int APort,
                             std::string ADefaultPassword, TUiDispatcher* ADispatcher)
    : FApplicationName(std::move(AApplicationName)),
      FModuleName(std::move(AModuleName)),
      FDefaultPassword(std::move(ADefaultPassword)),
      FServerSoftware(Format("%s %s/%s", {FApplicationName, FModuleName, VersionInfoOfApplication().AsText()})),
      FDispatcher(ADispatcher),
      FCrashOnError(GetHiddenSetting("CRASH_ON_SERVER_ERROR")) {
  FPassword = IsEncryptionAvailable() ? FDefaultPassword : std::string();
  FEncryptionHandler = std::make_shared<const TEncryptionHandlerServer>(FPassword);
  FPort = APort >= kMinServerPort && APort <= 65535 ? APort : kDefaultServerPort;
  FDebugCommandsAllowed = ScriptingDebugCommandsAllowed();
}

TQvxAppServer::~TQvxAppServer() {
  SetActive(false);
  ClearServerInterfaces();
}

int TQvxAppServer::OpenConnections() const {
  std::lock_guard guard(FStateLock);
  return FListener ? FListener->OpenConnections() : 0;
}

std::size_t TQvxAppServer::RepliesHeld() const {
  std::lock_guard guard(FStateLock);
  return FListener ? FListener->RepliesHeld() : 0;
}

bool TQvxAppServer::GetActive() const {
  std::lock_guard guard(FStateLock);
  return FListener && FListener->Running();
}

void TQvxAppServer::SetActive(bool AValue) {
  const bool before = GetActive();
  if (AValue == before) return;
  if (AValue) {
    if (!FPassword.empty() && !IsEncryptionAvailable()) {
      FLastError = "The server cannot encrypt its messages: " + EncryptionUnavailableReason();
      return;
    }
    auto listener = std::make_unique<TListener>(*this, FTransportLimits);
    std::string error;
    if (!listener->Start(GetBindAddress(), FPort, error)) {
      FLastError = error;
      return;
    }
    FLastError.clear();
    if (FDispatcher) FDispatcher->Restart();
    FCrashHookId = RegisterCrashReportHandler(
        [this](TCrashReport& AReport) { StoreLastBugReport(Redacted(AReport.ReportText())); });
    std::lock_guard guard(FStateLock);
    FListener = std::move(listener);
  } else {
    // Waiting user-interface calls are answered first, so that the
    // connection threads end and the listener can join them.
    if (FDispatcher) FDispatcher->Stop();
    std::unique_ptr<TListener> listener;
    {
      std::lock_guard guard(FStateLock);
      listener = std::move(FListener);
    }
    if (listener) listener->Stop();
    if (FCrashHookId >= 0) UnregisterCrashReportHandler(FCrashHookId);
    FCrashHookId = -1;
  }
  if (GetActive() != before && OnActiveChange) OnActiveChange(this);
}

std::string TQvxAppServer::GetPassword() const {
  std::lock_guard guard(FStateLock);
  return FPassword;
}

void TQvxAppServer::SetPassword(const std::string& APassword) {
  if (!APassword.empty() && !IsEncryptionAvailable())
    throw Exception("The server cannot encrypt its messages: " + EncryptionUnavailableReason());
  std::lock_guard guard(FStateLock);
  if (APassword.empty() && !IsLoopback(FBindAddress))
    throw Exception("The server listens on " + FBindAddress + " and needs a password there.");
  FPassword = APassword;
  // Requests under way keep the handler they took.
  FEncryptionHandler = std::make_shared<const TEncryptionHandlerServer>(APassword);
}

void TQvxAppServer::SetPort(int APort) {
  if (APort < kMinServerPort || APort > 65535) throw ERangeError("Range check error");
  FPort = APort;
}

std::string TQvxAppServer::GetBindAddress() const {
  std::lock_guard guard(FStateLock);
  return FBindAddress;
}

void TQvxAppServer::SetBindAddress(const std::string& AAddress) {
  std::lock_guard guard(FStateLock);
  const std::string address = AAddress.empty() ? std::string("127.0.0.1") : AAddress;
  if (!IsLoopback(address) && FPassword.empty())
    throw Exception("The server may listen on " + address + " only with a password.");
  FBindAddress = address;
}

std::shared_ptr<const TEncryptionHandlerServer> TQvxAppServer::EncryptionHandler() const {
  std::lock_guard guard(FStateLock);
  return FEncryptionHandler;
}

void TQvxAppServer::AddServerInterface(IQvxAppServerInterface* AAdapter) {
  if (!AAdapter) return;
  std::lock_guard guard(FInterfacesLock);
  if (std::find(FServerInterfaces.begin(), FServerInterfaces.end(), AAdapter) == FServerInterfaces.end())
    FServerInterfaces.push_back(AAdapter);
}

void TQvxAppServer::AddServerInterface(std::unique_ptr<IQvxAppServerInterface> AAdapter) {
  if (!AAdapter) return;
  AddServerInterface(AAdapter.get());
  std::lock_guard guard(FInterfacesLock);
  FOwnedInterfaces.push_back(std::move(AAdapter));
}

IQvxAppServerInterface* TQvxAppServer::GetServerInterface(std::string_view AIID) {
  std::lock_guard guard(FInterfacesLock);
  IQvxAppServerInterface* found = nullptr;
  for (IQvxAppServerInterface* adapter : FServerInterfaces) {
    if (!SupportsInterface(adapter, AIID)) continue;
    if (found)
      throw Exception(Format("Expected one server interface %s in Server but found more.", {std::string(AIID)}));
    found = adapter;
  }
  return found;
}

void TQvxAppServer::ClearServerInterfaces() {
  std::lock_guard guard(FInterfacesLock);
  FServerInterfaces.clear();
  FOwnedInterfaces.clear();
}

bool TQvxAppServer::CheckPortAvailable(int APort, const std::string& AAddress) {
  if (APort < 1 || APort > 65535) return false;
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) return false;
  int yes = 1;
  setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(APort));
  const std::string host = AAddress == "localhost" ? std::string("127.0.0.1") : AAddress;
  bool available = inet_pton(AF_INET, host.c_str(), &address.sin_addr) == 1 &&
                   bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                   listen(probe, 1) == 0;
  close(probe);
  return available;
}

int TQvxAppServer::GetAvailablePort(int AStart) {
  for (int port = std::max(AStart, kMinServerPort); port <= 65535; ++port)
    if (CheckPortAvailable(port)) return port;
  return 0;
}

std::string TQvxAppServer::GetLastBugReport(bool AClear) {
  std::lock_guard guard(BugReportLock());
  std::string text = BugReportText();
  if (AClear) BugReportText().clear();
  return text;
}

void TQvxAppServer::StoreLastBugReport(const std::string& AText) {
  std::lock_guard guard(BugReportLock());
  BugReportText() = AText;
}

std::uint64_t& TQvxAppServer::RedactedBytesWritten() noexcept {
  thread_local std::uint64_t bytes = 0;
  return bytes;
}

std::string TQvxAppServer::Redacted(std::string AText) const {
  const std::string password = GetPassword();
  ReplaceAll(AText, password, "REDACTED");
  ReplaceAll(AText, FDefaultPassword, "REDACTED");
  return AText;
}

void TQvxAppServer::WriteResponseContent(TCDObject* AContent, const TRequestState& AState, TServerReply& AReply) const {
  AReply.Body = AState.Encryption->BuildResponse(AContent, AState.ReplyCode);
  AReply.ContentType = TEncryptionHandler::SupportedType();
}

void TQvxAppServer::SendDefaultReply(const TServerRequest& ARequest, const TURIParser& AParser, TRequestState& AState,
                                     TServerReply& AReply) const {
  std::vector<std::pair<std::string, std::string>> lines;
  const auto add = [&](const std::string& AName, const std::string& AValue) {
    if (!AValue.empty()) lines.emplace_back(AName, AValue);
  };
  const std::string form = IsFormContent(ARequest.ContentType) ? ARequest.Body : std::string();
  add("RequestInfo.Command", ARequest.Method);
  add("RequestInfo.URI", ARequest.Path);
  add("RequestInfo.RawHTTPCommand",
      ARequest.Method + " " + ARequest.Path + (ARequest.Query.empty() ? "" : "?" + ARequest.Query) + " HTTP/1.1");
  add("RequestInfo.RemoteIP", ARequest.RemoteAddress);
  add("RequestInfo.UnparsedParams", ARequest.Query.empty() ? form : ARequest.Query);
  add("RequestInfo.QueryParams", ARequest.Query);
  add("RequestInfo.FormParams", form);
  for (std::size_t i = 0; i < std::min(ARequest.Params.size(), kMaxListedParts); ++i)
    add(Format("RequestInfo.Params[%d]", {static_cast<int>(i)}),
        ARequest.Params[i].first + "=" + ARequest.Params[i].second);
  if (ARequest.Params.size() > kMaxListedParts)
    add("RequestInfo.Params.NotListed", std::to_string(ARequest.Params.size() - kMaxListedParts));
  add("RequestInfo.Accept", ARequest.Accept);
  add("RequestInfo.ContentType", ARequest.ContentType);
  add("RequestInfo.URI.Path", DirectoryOf(ARequest.Path));
  add("RequestInfo.URI.Document", DocumentOf(ARequest.Path));
  add("RequestInfo.URI.Params", ARequest.Query);
  const std::size_t parts = static_cast<std::size_t>(AParser.PathPartCount());
  for (std::size_t i = 0; i < std::min(parts, kMaxListedParts); ++i)
    add(Format("URIParser.PathParts[%d]", {static_cast<int>(i)}), AParser.PathParts()[i]);
  if (parts > kMaxListedParts) add("URIParser.PathParts.NotListed", std::to_string(parts - kMaxListedParts));
  std::string text = "Default handler\r\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i].first + "=" + lines[i].second;
  }
  TCDObject reply(true);
  reply.AddString("Response", Redacted(text));
  WriteResponseContent(&reply, AState, AReply);
}

void TQvxAppServer::RunHandler(TQASRequestHandler& AHandler, TQASContentData* AContent, TRequestState& AState,
                               TServerReply& AReply) {
  AState.HandlerCrashed = true;
  std::string bugReport;
  const auto run = [&] {
    if (FCrashOnError) {
      // Developers' mode: the handler's exception is left to the transport
      // (and to a debugger) instead of becoming a report.
      AHandler.Handle(AContent);
      AState.HandlerCrashed = false;
      return;
    }
    try {
      AHandler.Handle(AContent);
      AState.HandlerCrashed = false;
    } catch (...) {
      // The report is built on the thread that raised; the crash hooks (the
      // server's own among them) see it.
      bugReport = Redacted(BuildCrashReport(std::current_exception()).ReportText());
    }
  };
  const TRequestHandlerLocking locking = AHandler.GetRequiredLocking();
  const auto locked = [&] {
    FSimpleLock.Acquire(locking);
    struct TRelease {
      TRequestLock& Lock;
      TRequestHandlerLocking Locking;
      ~TRelease() { Lock.Release(Locking); }
    } release{FSimpleLock, locking};
    run();
  };
  if (AHandler.MustRunInMainThread() && FDispatcher) {
    // The lock is taken on the user-interface thread: the handlers there are
    // one after the other already, and a writer among them does not stop the
    // readers queued behind it from reaching that thread; handlers on other
    // threads are still kept apart from them.
    const TUiDispatcher::TOutcome outcome = FDispatcher->RunOnUiThread(locked);
    if (outcome != TUiDispatcher::uoDone) {
      AReply.Status = 503;
      AReply.Reason = "Server busy";
      return;
    }
  } else {
    locked();
  }
  if (AState.HandlerCrashed) {
    AReply.Status = 500;
    TCDObject body(true);
    body.AddString("bugreport", bugReport);
    WriteResponseContent(&body, AState, AReply);
    return;
  }
  if (AHandler.ResponseNr() != 0) AReply.Status = AHandler.ResponseNr();
  if (!AHandler.ResponseText().empty()) AReply.Reason = AHandler.ResponseText();
  if (!AHandler.ResponseJSON().empty()) {
    AReply.Body = AState.Encryption->BuildResponseText(std::move(AHandler.ResponseJSON()), AState.ReplyCode);
    AReply.ContentType = TEncryptionHandler::SupportedType();
  } else if (TQASContentData* content = AHandler.ResponseContent()) {
    auto* object = dynamic_cast<TCDObject*>(content);
    if (!object) throw EInvalidCast("Invalid class typecast");
    WriteResponseContent(object, AState, AReply);
  }
}

TServerReply TQvxAppServer::Serve(const TServerRequest& ARequest) {
  TServerReply reply;
  TRequestState state;
  state.Encryption = EncryptionHandler();
  const bool encrypted = state.Encryption->IsEncrypting();
  try {
    if (encrypted && !ARequest.Params.empty()) {
      reply.Status = 403;
      reply.Reason = TranslateText("URL parameters are not allowed when communications are encrypted.");
      return reply;
    }
    const TURIParser parser(ARequest.Path);
    if (parser.PathPartCount() == 0) {
      SendDefaultReply(ARequest, parser, state, reply);
      return reply;
    }
    TQASRequest bodyRequest{ARequest.Method, ARequest.ContentType, ARequest.Params, ARequest.Body};
    TRequestBodyReading reading = ReadRequestBody(bodyRequest);
    if (reading.Status != 0) {
      reply.Status = reading.Status;
      reply.Reason = reading.StatusText;
      return reply;
    }
    std::unique_ptr<TQASContentData> content = std::move(reading.Content);
    if (encrypted) {
      auto* envelope = dynamic_cast<TCDObject*>(content.get());
      for (const char* key : {"Code", "RequestData"}) {
        if (!envelope || !envelope->HasKey(key)) {
          reply.Status = 400;
          reply.Reason = Format("Request is missing \"%s\" key needed for decryption.", {std::string(key)});
          return reply;
        }
      }
      const auto* code = dynamic_cast<const TCDSimpleValue*>(envelope->GetItem("Code"));
      const auto* data = dynamic_cast<const TCDSimpleValue*>(envelope->GetItem("RequestData"));
      std::string error;
      std::unique_ptr<TCDObject> request;
      if (!code || !data ||
          !state.Encryption->InterpretRequest(data->StringValue(), code->StringValue(), error, request,
                                              state.ReplyCode)) {
        if (error == RequestTooLargeText) {
          reply.Status = 413;
          reply.Reason = error;
          return reply;
        }
        reply.Status = 401;
        reply.Reason = TranslateText(
            "The server failed to decrypt the request. This probably means the password on the client does not "
            "match the one on the server.");
        return reply;
      }
      content = std::move(request);
    }
    std::unique_ptr<TQASRequestHandler> handler = TQASRequestHandlerRegistry::CreateHandlerFor(
        &parser, [this](std::string_view AIID) { return GetServerInterface(AIID); });
    if (!handler) {
      SendDefaultReply(ARequest, parser, state, reply);
      reply.Status = 404;
      reply.Reason = "The required handler is not available.";
      return reply;
    }
    handler->SetDebugCommandsAllowed(FDebugCommandsAllowed);
    RunHandler(*handler, content.get(), state, reply);
  } catch (...) {
    if (FCrashOnError) throw;
    // A failure outside the handler's run (a missing adapter, a reply that
    // cannot be written) is answered like a failed handler.
    TServerReply failed;
    failed.Status = 500;
    TCDObject body(true);
    body.AddString("bugreport", Redacted(BuildCrashReport(std::current_exception()).ReportText()));
    try {
      WriteResponseContent(&body, state, failed);
    } catch (...) {
      failed.Body.clear();
    }
    return failed;
  }
  return reply;
}

// ---------------------------------------------------------------------------
// TRHExceptions

void TRHExceptions::_Handle(TQASContentData* ARequestContent) {
  std::string name;
  if (!TryReadRequest(
          [&] {
            auto* request = dynamic_cast<TCDObject*>(ARequestContent);
            if (!request) throw EInvalidCast("Invalid class typecast");
            TCDObject* action = request->GetCDObject("action");
            if (!action) throw EInvalidCast("Invalid class typecast");
            TQASContentData* value = action->GetItem("name");
            if (auto* array = dynamic_cast<TCDArray*>(value)) value = array->Count() > 0 ? array->GetItem(0) : nullptr;
            auto* simple = dynamic_cast<TCDSimpleValue*>(value);
            if (!simple) throw EInvalidCast("Invalid class typecast");
            name = simple->StringValue();
          },
          400, kRequestSyntaxError))
    return;
  const bool take = SameTextAscii(name, "getlast");
  if (!take && !SameTextAscii(name, "peeklast")) {
    SetError(404, Format("Incorrect or unspecified action: %s", {name}));
    return;
  }
  auto reply = std::make_unique<TCDObject>(true);
  reply->AddCDArray("exceptions")->AddSimpleValue(TQvxAppServer::GetLastBugReport(take));
  SetResponseContent(std::move(reply));
}

}  // namespace qvx
