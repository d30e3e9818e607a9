/*
 * Runs an HTTP server inside the program and carries each request from the transport to a
 * registered handler and back. The listener wraps a request in a job, which charges its fields to
 * the request's cost and passes it to a serving object. That object works in phases and after each
 * step tells whether the next belongs on a worker or on the program's thread, where a dispatcher
 * runs it in slices. When encryption is on, the body is opened as an envelope first, and recent
 * failures to open one delay the answers. The last crash report is kept once for the whole
 * process.
 */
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

// Created on first use and shared by all servers of the process, as the bug report functions are
// static.
std::mutex& BugReportLock() {
  static std::mutex lock;
  return lock;
}
// Hands out a reference, so callers hold BugReportLock for as long as they use it.
std::string& BugReportText() {
  static std::string text;
  return text;
}

bool IsLoopback(const std::string& AAddress) {
  return AAddress == "127.0.0.1" || AAddress == "localhost" || AAddress == "::1" || AAddress.rfind("127.", 0) == 0;
}

// A new interface needs a line here, or GetServerInterface will not find its adapters. The first
// id matches every adapter, so asking for it with two registered raises there.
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
  // An empty word would be found at every position without moving from forward, and the loop would
  // not end. Redacted passes an empty password when none is set.
  if (AWhat.empty()) return;
  std::size_t at = AText.find(AWhat);
  if (at == std::string::npos) return;
  std::string result;
  result.reserve(AText.size());
  std::size_t from = 0;
  // The search runs over the original text, so an inserted replacement is not searched again.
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

// Splits at the same slash as DocumentOf: /a/b gives /a/ and b, and /a/ gives an empty document.
// Without a slash the directory is / and the whole text is the document.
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
    // %41 becomes 4 * 16 + 1 = 65, the letter A. A percent sign without two hex digits after it
    // stays as it is, and the result is not decoded again: %2541 gives %41.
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

// Splits before decoding, so an encoded & or = stays inside its name or value. a=1&&b gives a with
// 1 and b with an empty value; a second = belongs to the value. Fields are appended, which lets
// the query and the form share one list.
void AppendParams(std::string_view AText, std::vector<std::pair<std::string, std::string>>& AParams) {
  while (!AText.empty()) {
    const std::size_t amp = AText.find('&');
    const std::string_view field = AText.substr(0, amp);
    if (!field.empty()) {
      const std::size_t eq = field.find('=');
      if (eq == std::string_view::npos) AParams.emplace_back(Decoded(field, true), std::string());
      else AParams.emplace_back(Decoded(field.substr(0, eq), true), Decoded(field.substr(eq + 1), true));
    }
    // Without this the next line would add 1 to npos, get 0, remove nothing and loop for ever.
    if (amp == std::string_view::npos) break;
    AText.remove_prefix(amp + 1);
  }
}

bool IsFormContent(const std::string& AContentType) {
  return StartsTextAscii("application/x-www-form-urlencoded", AContentType);
}

}  // namespace app_server_detail

using namespace app_server_detail;

// Makes a reason fit for a header line: a line feed becomes %0A, and bytes above 127 are escaped
// one by one. Spaces and common punctuation stay readable, while the percent sign itself is
// escaped so that decoding is unambiguous.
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

bool TPasswordGuessBrake::RecentLocked(TClock::time_point ANow) {
  // A quiet time starts over: the count and the turns.
  if (FInARow > 0 && ANow - FLastFailure > FQuiet) {
    // Writes to the fields even when called for a query, so the caller must hold FLock. A gap of
    // exactly FQuiet still counts as recent.
    FInARow = 0;
    FLastDue = {};
  }
  return FInARow > 0;
}

// The pointer carries no object; its deleter lowers the count when the last copy goes, so a place
// also comes back when a reply is dropped unsent. The deleter takes State's lock, so the last copy
// must not be released by a thread that holds it.
std::shared_ptr<void> TPasswordGuessBrake::PlaceLocked() {
  std::lock_guard guard(FState->Lock);
  ++FState->Waiting;
  return std::shared_ptr<void>(nullptr, [state = FState](void*) {
    std::lock_guard release(state->Lock);
    --state->Waiting;
  });
}

int TPasswordGuessBrake::FailuresInARow() const {
  std::lock_guard guard(FLock);
  return FInARow;
}

// Takes the lock of FState and not FLock, which lets Admit and Verdict call it while they hold
// FLock.
int TPasswordGuessBrake::Waiting() const {
  std::lock_guard guard(FState->Lock);
  return FState->Waiting;
}

// Asked before an envelope is decrypted. Without a recent failure no place is taken; otherwise the
// number of requests waiting is limited to kMostWaiting, and one beyond that is turned away before
// any decryption.
TPasswordGuessBrake::TAdmission TPasswordGuessBrake::Admit(TClock::time_point ANow) {
  std::lock_guard guard(FLock);
  if (!RecentLocked(ANow)) return {};
  if (Waiting() >= kMostWaiting) return {false, nullptr};
  return {true, PlaceLocked()};
}

TPasswordGuessBrake::TVerdict TPasswordGuessBrake::Verdict(TClock::time_point ANow, bool AFailed,
                                                           std::shared_ptr<void>& APlace) {
  std::lock_guard guard(FLock);
  const bool recent = RecentLocked(ANow);
  // The usual case: a right password with nothing recent leaves before a place or a turn is
  // assigned.
  if (!AFailed && !recent) return {};
  if (!APlace) {
    // A failure that finds every place taken is answered without its verdict.
    if (AFailed && Waiting() >= kMostWaiting) return {std::chrono::milliseconds(0), true};
    APlace = PlaceLocked();
  }
  // The turns of guesses left unanswered (their connections gone) are given
  // back: an answer waits behind those still waiting (this one's place aside) only.
  const TClock::time_point most = ANow + kMostBetween * std::max(0, Waiting() - 1);
  // With three waiting, this one included, the last turn lies at most two times kMostBetween from
  // now.
  if (FLastDue > most) FLastDue = most;
  if (!AFailed) {
    // The right password goes out in its turn, after the failures before it,
    // and holds back none after it: a guesser learns of it no earlier than of
    // the guesses it sent before, and a user who mistyped once waits once.
    return {std::chrono::ceil<std::chrono::milliseconds>(std::max(ANow, FLastDue) - ANow), false};
  }
  FLastFailure = ANow;
  ++FInARow;
  // Grows by one kStep per failure in a row until it reaches kMostBetween.
  const std::chrono::milliseconds between = std::min(kMostBetween, kStep * FInARow);
  // Turns are added one behind the other, so guesses sent at once on several connections do not
  // share one delay. Below the limit, two failures at the same moment are due after one kStep and
  // after 1 + 2 = 3.
  FLastDue = std::max(ANow, FLastDue) + between;
  // Rounded up, so an answer does not leave before its turn.
  return {std::chrono::ceil<std::chrono::milliseconds>(FLastDue - ANow), false};
}

// For callers that want only the delay: the place is released on return, and a busy verdict reads
// as a delay of 0.
std::chrono::milliseconds TPasswordGuessBrake::Failed(TClock::time_point ANow) {
  std::shared_ptr<void> place;
  const TVerdict verdict = Verdict(ANow, true, place);
  return verdict.Delay;
}

void TPasswordGuessBrake::SetQuietTime(std::chrono::milliseconds ATime) {
  std::lock_guard guard(FLock);
  FQuiet = ATime;
}

// ---------------------------------------------------------------------------
// TRequestLock

void TRequestLock::Acquire(TRequestHandlerLocking ALocking) {
  switch (ALocking) {
    case rhlNone: return;
    case rhlRead: {
      std::unique_lock lock(FLock);
      // Readers also hold back for writers that are still waiting, so a steady flow of readers
      // cannot keep a writer out. For the same reason a thread must not take the read lock twice:
      // a writer arriving in between would block both.
      FChanged.wait(lock, [&] { return !FWriter && FWaitingWriters == 0; });
      ++FReaders;
      return;
    }
    case rhlWrite: {
      std::unique_lock lock(FLock);
      // Counted before the wait, since this count is what stops new readers while the present ones
      // finish.
      ++FWaitingWriters;
      FChanged.wait(lock, [&] { return !FWriter && FReaders == 0; });
      --FWaitingWriters;
      FWriter = true;
      return;
    }
  }
  // Reached only with a value outside the enumeration, as each case above returns.
  throw Exception(Format("Unknown request handler locking number: %d.", {static_cast<int>(ALocking)}));
}

// Needs the same value that was given to Acquire; the counts are lowered without a check.
void TRequestLock::Release(TRequestHandlerLocking ALocking) {
  switch (ALocking) {
    case rhlNone: return;
    case rhlRead: {
      {
        std::lock_guard lock(FLock);
        --FReaders;
      }
      // Readers and writers wait on one condition. Waking a single thread could pick one that
      // still has to wait and leave the one that may go on asleep.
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

struct TQvxAppServer::TRequestState {
  // The handler in force when the request began. A password change during the request therefore
  // does not alter how its reply is sealed.
  std::shared_ptr<const TEncryptionHandlerServer> Encryption;
  // Filled when the envelope is opened and used again to build the reply.
  std::string ReplyCode;
};

// Joins the transport to the server: it turns the transport's requests into jobs and the server's
// replies into responses. The callbacks given to the front end capture this object, so it must
// stay at its address.
class TQvxAppServer::TListener {
public:
  TListener(TQvxAppServer& AServer, const TScriptingHttpLimits& ALimits)
      : FServer(AServer),
        FFrontEnd([this](TScriptingHttpRequest& ARequest,
                         std::function<void()> AResume) { return MakeJob(ARequest, std::move(AResume)); },
                  [this](int AStatus, const std::string& AReason) { return ErrorReply(AStatus, AReason); }, ALimits) {}

  bool Start(const std::string& AAddress, int APort, std::string& AError) {
    std::string reason;
    if (!FFrontEnd.Start(AAddress, APort, reason)) {
      AError = Format("Port %d on %s cannot be opened.", {APort, AAddress});
      return false;
    }
    return true;
  }

  // The parts handed to the program's thread are done or answered first (the
  // dispatcher stopped before answers those waiting), so that none of them
  // runs on after the server is gone.
  void Stop() {
    TUiDispatcher* dispatcher = FServer.Dispatcher();
    // On the program's thread itself the wait is skipped, because the parts it would wait for run
    // on that very thread.
    if (dispatcher && !dispatcher->OnUiThread()) {
      std::unique_lock wait(FOutstanding->Lock);
      FOutstanding->Done.wait(wait, [&] { return FOutstanding->Count == 0; });
    }
    FFrontEnd.Stop();
  }
  bool Running() const { return FFrontEnd.Running(); }
  int OpenConnections() const { return FFrontEnd.OpenConnections(); }
  std::size_t RepliesHeld() const { return FFrontEnd.RepliesHeld(); }
  std::size_t BudgetHeld() const { return FFrontEnd.BudgetHeld(); }

private:
  class TJob;
  class TProgramPart;

  // The program's headers on every answer.
  TScriptingHttpResponse Answer(int AStatus, const std::string& AReason) const {
    TScriptingHttpResponse response;
    response.Status = AStatus;
    response.Headers.emplace_back("Cache-Control", "no-cache");
    response.Headers.emplace_back("Server", FServer.ServerSoftware());
    // Encoded because a reason may be translated text, which a header line cannot carry as it is.
    if (!AReason.empty()) response.Headers.emplace_back(kReasonHeader, PercentEncode(AReason));
    return response;
  }

  TScriptingHttpResponse ErrorReply(int AStatus, const std::string& AReason) const { return Answer(AStatus, AReason); }

  // The developers' mode (CRASH_ON_SERVER_ERROR): the transport's bare answer
  // with the exception's text in a header of its own.
  TScriptingHttpResponse Crashed(const std::exception& AError) const {
    // Line breaks and other control characters would break the header line, so each becomes a
    // space.
    std::string what = AError.what();
    for (char& c : what)
      if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    TScriptingHttpResponse failed = Answer(500, "");
    failed.Headers.emplace_back("EXCEPTION_WHAT", what);
    return failed;
  }

  TScriptingHttpResponse Response(TServerReply AReply) const {
    TScriptingHttpResponse response = Answer(AReply.Status, AReply.Reason);
    response.Close = AReply.Close;
    response.Delay = AReply.Delay;
    // Carries the brake's place along, so the request counts as waiting for as long as the
    // response holds it.
    response.KeptUntilSent = std::move(AReply.KeptUntilSent);
    // A reply with neither body nor type gets no Content-Type. A body without a type is sent as
    // application/json; charset=UTF-8.
    if (!AReply.Body.empty() || !AReply.ContentType.empty()) {
      response.Headers.emplace_back(
          "Content-Type",
          (AReply.ContentType.empty() ? std::string("application/json") : AReply.ContentType) + "; charset=UTF-8");
      response.Body = std::move(AReply.Body);
    }
    return response;
  }

  std::unique_ptr<THttpJob> MakeJob(TScriptingHttpRequest& ARequest, std::function<void()> AResume);

  // The parts on the program's thread not yet ended.
  struct TOutstanding {
    std::mutex Lock;
    std::condition_variable Done;
    int Count = 0;
  };

  TQvxAppServer& FServer;
  // Shared with the parts, because Stop does not wait for them on the program's thread and a late
  // one still has to count itself out.
  std::shared_ptr<TOutstanding> FOutstanding = std::make_shared<TOutstanding>();
  // Declared last and so destroyed first, while the members its callbacks use still exist.
  THttpFrontEnd FFrontEnd;
};

// The part of a request that runs on the program's thread, in slices there.
class TQvxAppServer::TListener::TProgramPart : public TUiDispatcher::TWork {
public:
  TProgramPart(std::shared_ptr<TServedRequest> AServed, std::shared_ptr<TRequestCost> ACost,
               std::function<void()> AResume, std::shared_ptr<TOutstanding> AOutstanding)
      : FServed(std::move(AServed)),
        FCost(std::move(ACost)),
        FResume(std::move(AResume)),
        FOutstanding(std::move(AOutstanding)) {
    // Counted on construction, before the part is submitted, so Stop cannot see a count of 0 while
    // one is on its way.
    std::lock_guard guard(FOutstanding->Lock);
    ++FOutstanding->Count;
  }

  // True ends the stay on the program's thread: the request is done or its next step belongs to a
  // worker.
  bool Step(std::chrono::steady_clock::time_point AUntil) override {
    FServed->Step(AUntil);
    return FServed->Next() != TServedRequest::snProgram;
  }
  void Finished(TUiDispatcher::TOutcome AOutcome) override {
    // A part that was not run to its end is answered as busy, so that the resumed job finds a
    // finished request.
    if (AOutcome != TUiDispatcher::uoDone) FServed->Refuse();
    // Called before the count goes down. Stop goes on to shut the front end once the count is 0,
    // and by then the job must have been resumed.
    FResume();
    {
      std::lock_guard guard(FOutstanding->Lock);
      --FOutstanding->Count;
    }
    FOutstanding->Done.notify_all();
  }
  std::chrono::nanoseconds Served() const override { return FCost ? FCost->Time() : std::chrono::nanoseconds(0); }
  // 0 for a tiny request or one without a cost, 2 for a heavy one, 1 for those between.
  int Level() const override { return !FCost || FCost->Tiny() ? 0 : FCost->Heavy() ? 2 : 1; }
  std::size_t Size() const override { return FCost ? FCost->Held() : 0; }
  void Ran(std::chrono::nanoseconds ATime) override {
    if (FCost) FCost->AddTime(ATime);
  }

private:
  std::shared_ptr<TServedRequest> FServed;
  std::shared_ptr<TRequestCost> FCost;
  std::function<void()> FResume;
  std::shared_ptr<TOutstanding> FOutstanding;
};

// A request's work as the transport runs it: its parts on a worker, those of
// the program's thread handed to the dispatcher.
class TQvxAppServer::TListener::TJob : public THttpJob {
public:
  // Keeps a reference to the transport's request, which must outlive the job.
  TJob(TListener& AListener, TScriptingHttpRequest& ARequest, std::function<void()> AResume)
      : FListener(AListener), FRequest(ARequest), FResume(std::move(AResume)) {}

  // May be called many times for one request, since FServed keeps the progress. jsMore means the
  // time is used up, jsParked that the program's thread has the work and FResume will follow, and
  // jsDone that Response is set.
  TStep Run(std::chrono::steady_clock::time_point AUntil) override {
    try {
      if (!FServed && !Begin()) return jsDone;
      for (;;) {
        switch (FServed->Next()) {
          case TServedRequest::snDone: Response = FListener.Response(FServed->TakeReply()); return jsDone;
          case TServedRequest::snProgram:
            if (TUiDispatcher* dispatcher = FListener.FServer.Dispatcher()) {
              // The program's thread takes the part in its turn; the work comes back here after.
              dispatcher->Submit(
                  std::make_shared<TProgramPart>(FServed, FRequest.Cost, FResume, FListener.FOutstanding));
              // FServed must not be touched after the submit, as the program's thread may already
              // be stepping it.
              return jsParked;
            }
            [[fallthrough]];
          case TServedRequest::snWorker:
            FServed->Step(AUntil);
            // The time is looked at only after a step, so each call makes progress even when
            // AUntil has already passed.
            if (FServed->Next() != TServedRequest::snDone && std::chrono::steady_clock::now() >= AUntil) return jsMore;
            break;
        }
      }
    } catch (const std::exception& AError) {
      // Also receives the exception that TakeReply raises again in the developers' mode.
      Response = FListener.Crashed(AError);
      return jsDone;
    } catch (...) {
      Response = FListener.Answer(500, "");
      return jsDone;
    }
  }

private:
  // The transport's request as the server's; false with the answer made when it ends there.
  bool Begin() {
    TServerRequest request;
    // HEAD takes the route of GET, so handlers see no separate method.
    request.Method = FRequest.Method == "HEAD" ? std::string("GET") : FRequest.Method;
    const std::string& target = FRequest.Target;
    const std::size_t question = target.find('?');
    // Split at the first plain question mark and decoded afterwards, so %3F stays part of the
    // path. A plus sign in a path is kept.
    request.Path = Decoded(std::string_view(target).substr(0, question), false);
    if (question != std::string::npos) request.Query = target.substr(question + 1);
    request.ContentType = FRequest.Header("Content-Type");
    request.Accept = FRequest.Header("Accept");
    request.RemoteAddress = FRequest.RemoteAddress;
    request.Cost = FRequest.Cost;
    // Moved, so that a large body is not held twice.
    request.Body = std::move(FRequest.Body);
    FreeText(FRequest.Body);
    TRequestCost* cost = request.Cost.get();
    // The fields' texts are taken before they are decoded.
    request.ParamsCost = FormFieldsCost(request.Query);
    if (cost && !cost->Take(request.ParamsCost)) {
      Response = FListener.Response(RefusedReply(*cost));
      return false;
    }
    AppendParams(request.Query, request.Params);
    if (IsFormContent(request.ContentType)) {
      // A field longer than a request's text may be is refused before it is decoded.
      if (LongestFormText(request.Body) > kMaxRequestText) {
        Response = FListener.Answer(413, RequestTextTooLongText);
        return false;
      }
      const std::size_t fields = FormFieldsCost(request.Body);
      if (cost && !cost->Take(fields)) {
        Response = FListener.Response(RefusedReply(*cost));
        return false;
      }
      // Adds up what query and form fields took, so that TServing can give back the whole amount
      // when it drops them.
      request.ParamsCost += fields;
      AppendParams(request.Body, request.Params);
      // The form's text is kept only for the default reply of a path that names no route.
      if (TQASRequestHandlerRegistry::GetHandlerClassFor(TURIParser(request.Path))) {
        // The size is measured while the text is still there, then the text is freed.
        if (cost) cost->Give(TextHeld(request.Body));
        FreeText(request.Body);
      }
    }
    FServed = FListener.FServer.BeginServe(std::move(request));
    return true;
  }

  static TServerReply RefusedReply(const TRequestCost& ACost) {
    const TRequestRefusal refusal = ACost.Refusal();
    TServerReply reply;
    reply.Status = refusal.Status;
    reply.Reason = refusal.Reason;
    return reply;
  }

  TListener& FListener;
  TScriptingHttpRequest& FRequest;
  std::function<void()> FResume;
  std::shared_ptr<TServedRequest> FServed;
};

std::unique_ptr<THttpJob> TQvxAppServer::TListener::MakeJob(TScriptingHttpRequest& ARequest,
                                                            std::function<void()> AResume) {
  return std::make_unique<TJob>(*this, ARequest, std::move(AResume));
}

// ---------------------------------------------------------------------------
// TQvxAppServer

TQvxAppServer::TQvxAppServer(std::string AApplicationName, std::string AModuleName, int APort,
                             std::string ADefaultPassword, TUiDispatcher* ADispatcher)
    : FApplicationName(std::move(AApplicationName)),
      FModuleName(std::move(AModuleName)),
      FDefaultPassword(std::move(ADefaultPassword)),
      FServerSoftware(Format("%s %s/%s", {FApplicationName, FModuleName, VersionInfoOfApplication().AsText()})),
      FDispatcher(ADispatcher),
      FCrashOnError(GetHiddenSetting("CRASH_ON_SERVER_ERROR")) {
  // SetActive refuses to start with a password that cannot be used, so the default one is left out
  // where encryption is unavailable.
  FPassword = IsEncryptionAvailable() ? FDefaultPassword : std::string();
  FEncryptionHandler = std::make_shared<const TEncryptionHandlerServer>(FPassword);
  // A port out of range falls back to the default here, whereas SetPort raises.
  FPort = APort >= kMinServerPort && APort <= 65535 ? APort : kDefaultServerPort;
  FDebugCommandsAllowed = ScriptingDebugCommandsAllowed();
}

TQvxAppServer::~TQvxAppServer() {
  // Stopping comes first: requests may use the adapters until the listener has ended. An active
  // server calls OnActiveChange from here as well.
  SetActive(false);
  ClearServerInterfaces();
}

int TQvxAppServer::OpenConnections() const {
  // SetActive moves the listener out under this lock, so a server that is shutting down already
  // reports 0.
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
    // Problems at the start are left in FLastError, with the server inactive; this branch and the
    // failed listener below raise nothing and do not call OnActiveChange.
    if (!FPassword.empty() && !IsEncryptionAvailable()) {
      FLastError = "The server cannot encrypt its messages: " + EncryptionUnavailableReason();
      return;
    }
    // Built and started without holding FStateLock, which requests take as soon as they arrive to
    // fetch the encryption handler.
    auto listener = std::make_unique<TListener>(*this, FTransportLimits);
    std::string error;
    if (!listener->Start(GetBindAddress(), FPort, error)) {
      FLastError = error;
      return;
    }
    FLastError.clear();
    if (FDispatcher) FDispatcher->Restart();
    // Redacted before it is stored, because TRHExceptions hands the stored text to clients.
    FCrashHookId = RegisterCrashReportHandler(
        [this](TCrashReport& AReport) { StoreLastBugReport(Redacted(AReport.ReportText())); });
    std::lock_guard guard(FStateLock);
    FListener = std::move(listener);
  } else {
    // Waiting user-interface calls are answered first, so that the
    // connection threads end and the listener can join them.
    if (FDispatcher) FDispatcher->Stop();
    // Taken out under the lock but stopped without it: requests still running need FStateLock for
    // the password and the encryption handler, and Stop would wait for them in vain.
    std::unique_ptr<TListener> listener;
    {
      std::lock_guard guard(FStateLock);
      listener = std::move(FListener);
    }
    if (listener) listener->Stop();
    // Removed after the listener has stopped, since requests can raise until then. The hook
    // captures this server, so it must not stay registered; a negative id means there is none.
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
  // Checked and set under the same lock as in SetBindAddress. Together the two keep the rule that
  // an address outside the loopback range has a password, in whichever order they are called.
  if (APassword.empty() && !IsLoopback(FBindAddress))
    throw Exception("The server listens on " + FBindAddress + " and needs a password there.");
  FPassword = APassword;
  // Requests under way keep the handler they took.
  FEncryptionHandler = std::make_shared<const TEncryptionHandlerServer>(APassword);
}

void TQvxAppServer::SetPort(int APort) {
  if (APort < kMinServerPort || APort > 65535) throw ERangeError("Range check error");
  // Read when the server starts, so a running listener keeps its port.
  FPort = APort;
}

std::string TQvxAppServer::GetBindAddress() const {
  std::lock_guard guard(FStateLock);
  return FBindAddress;
}

void TQvxAppServer::SetBindAddress(const std::string& AAddress) {
  std::lock_guard guard(FStateLock);
  // An empty address stands for the local machine only.
  const std::string address = AAddress.empty() ? std::string("127.0.0.1") : AAddress;
  if (!IsLoopback(address) && FPassword.empty())
    throw Exception("The server may listen on " + address + " only with a password.");
  FBindAddress = address;
}

std::shared_ptr<const TEncryptionHandlerServer> TQvxAppServer::EncryptionHandler() const {
  std::lock_guard guard(FStateLock);
  return FEncryptionHandler;
}

// Does not take ownership: the adapter must live until ClearServerInterfaces. Null and an adapter
// already listed are ignored.
void TQvxAppServer::AddServerInterface(IQvxAppServerInterface* AAdapter) {
  if (!AAdapter) return;
  std::lock_guard guard(FInterfacesLock);
  if (std::find(FServerInterfaces.begin(), FServerInterfaces.end(), AAdapter) == FServerInterfaces.end())
    FServerInterfaces.push_back(AAdapter);
}

void TQvxAppServer::AddServerInterface(std::unique_ptr<IQvxAppServerInterface> AAdapter) {
  if (!AAdapter) return;
  // Called before the lock is taken, because the other overload takes FInterfacesLock itself.
  AddServerInterface(AAdapter.get());
  std::lock_guard guard(FInterfacesLock);
  FOwnedInterfaces.push_back(std::move(AAdapter));
}

// Looks through all adapters instead of stopping at the first match, so that an ambiguous
// registration raises. Null means none was found. The pointer is used after the lock is released
// and holds only until ClearServerInterfaces.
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

// Finds out by really binding and listening, then closes the socket again. The answer holds for
// that moment only; another program can take the port before the server does.
bool TQvxAppServer::CheckPortAvailable(int APort, const std::string& AAddress) {
  if (APort < 1 || APort > 65535) return false;
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) return false;
  int yes = 1;
  // Lets a port count as free while old connections on it are still in TIME_WAIT.
  setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(APort));
  const std::string host = AAddress == "localhost" ? std::string("127.0.0.1") : AAddress;
  // Takes localhost and dotted IPv4 addresses; with any other text inet_pton fails and the port is
  // reported as not available.
  bool available = inet_pton(AF_INET, host.c_str(), &address.sin_addr) == 1 &&
                   bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                   listen(probe, 1) == 0;
  close(probe);
  return available;
}

int TQvxAppServer::GetAvailablePort(int AStart) {
  // Tries the ports upwards from AStart, but not below kMinServerPort; 0 means that none was free.
  for (int port = std::max(AStart, kMinServerPort); port <= 65535; ++port)
    if (CheckPortAvailable(port)) return port;
  return 0;
}

std::string TQvxAppServer::GetLastBugReport(bool AClear) {
  // Reading and clearing happen under one lock, so a report stored in between cannot be lost
  // unread.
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
  // One counter per thread, which needs no lock and shows only the work of the calling thread.
  thread_local std::uint64_t bytes = 0;
  return bytes;
}

// Strikes out the default password as well, since a text may contain it after another one was set.
// Works on its own copy of the text.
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

// Answers with the request's own data as name=value lines. It fills only the body and content
// type; the status is left to the caller, which sets 404 when no handler was found.
void TQvxAppServer::SendDefaultReply(const TServerRequest& ARequest, const TURIParser& AParser, TRequestState& AState,
                                     TServerReply& AReply) const {
  std::vector<std::pair<std::string, std::string>> lines;
  const auto add = [&](const std::string& AName, const std::string& AValue) {
    // Lines without a value are left out.
    if (!AValue.empty()) lines.emplace_back(AName, AValue);
  };
  // The reason why the body of a form is kept until its route is known.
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
  // With 250 parameters, numbers 0 to 99 are listed and this line says 150.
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
  // The listed request may itself contain the password.
  reply.AddString("Response", Redacted(text));
  WriteResponseContent(&reply, AState, AReply);
}

// ---------------------------------------------------------------------------
// One request, in parts

class TQvxAppServer::TServing : public TQvxAppServer::TServedRequest {
public:
  TServing(TQvxAppServer& AServer, TServerRequest ARequest) : FServer(AServer), FRequest(std::move(ARequest)) {
    // Taken once, so that opening the envelope and sealing the reply use the same password.
    FState.Encryption = FServer.EncryptionHandler();
    // A plain pointer for convenience; FRequest holds the shared one that keeps the cost alive. It
    // is null when the request has no cost to account for.
    FCost = FRequest.Cost.get();
  }

  TNext Next() const override { return FNext; }

  // Runs one phase and then works out where the next belongs. Whatever a phase raises becomes a
  // reply in Failed.
  void Step(std::chrono::steady_clock::time_point AUntil) override {
    try {
      switch (FPhase) {
        case spBegin: Begin(); break;
        case spHandler: RunHandlerPart(AUntil); break;
        case spFinish: Finish(); break;
        case spDone: break;
      }
    } catch (...) {
      Failed(std::current_exception());
    }
    // The order of the tests matters: Done resets FHandler, so it may be used only after the phase
    // is known to be spHandler.
    FNext = FPhase == spDone                                                                ? snDone
            : FPhase == spHandler && FHandler->MustRunInMainThread() && FServer.FDispatcher ? snProgram
                                                                                            : snWorker;
  }

  void Refuse() override {
    // Drops whatever was already filled in. Called when the program's thread did not run the part.
    FReply = TServerReply();
    FReply.Status = 503;
    FReply.Reason = kServerBusy;
    Done();
  }

  TServerReply TakeReply() override {
    // Raised here and not in Step, so that it reaches the job that sends the answer. The exchange
    // empties FRaised, so it is raised once.
    if (FRaised) std::rethrow_exception(std::exchange(FRaised, nullptr));
    return std::move(FReply);
  }

private:
  // Normally run in this order, with spHandler repeated until the handler ends. Begin goes
  // straight to spFinish when the handler has finished in Start, and a refusal or a raise leads to
  // spDone.
  enum TPhase : std::uint8_t { spBegin, spHandler, spFinish, spDone };

  void Done() {
    FPhase = spDone;
    FNext = snDone;
    // The handler was started with a plain pointer to the content, so it goes first.
    FHandler.reset();
    FContent.reset();
    // Every answer to a password waits its turn while failures are recent.
    if (FOpened) {
      // Cleared so that a second call of Done does not ask for another verdict. The verdict asked
      // for here is that of a right password.
      FOpened = false;
      const TPasswordGuessBrake::TVerdict verdict =
          FServer.GuessBrake().Verdict(std::chrono::steady_clock::now(), false, FPlace);
      FReply.Delay = verdict.Delay;
    }
    FReply.KeptUntilSent = std::move(FPlace);
  }

  void Reply(int AStatus, std::string AReason) {
    FReply.Status = AStatus;
    FReply.Reason = std::move(AReason);
    Done();
  }

  // Takes from the request's cost (all of it without one); false with the refusal as the reply.
  bool Take(std::size_t ABytes) {
    if (!FCost || FCost->Take(ABytes)) return true;
    const TRequestRefusal refusal = FCost->Refusal();
    Reply(refusal.Status, refusal.Reason);
    return false;
  }
  void Give(std::size_t ABytes) {
    if (FCost) FCost->Give(ABytes);
  }

  void Begin() {
    const bool encrypted = FState.Encryption->IsEncrypting();
    // Parameters travel outside the envelope and would be readable. The job adds form fields to
    // the same list, so a form is refused here too.
    if (encrypted && !FRequest.Params.empty()) {
      Reply(403, TranslateText("URL parameters are not allowed when communications are encrypted."));
      return;
    }
    FParser = std::make_unique<TURIParser>(FRequest.Path);
    if (FParser->PathPartCount() == 0) {
      FServer.SendDefaultReply(FRequest, *FParser, FState, FReply);
      Done();
      return;
    }
    TQASRequest bodyRequest{FRequest.Method, FRequest.ContentType, FRequest.Params, FRequest.Body};
    // What reading the body makes is taken before it is read.
    if (!Take(ContentCost(bodyRequest))) return;
    TRequestBodyReading reading = ReadRequestBody(bodyRequest);
    if (reading.Status != 0) {
      Reply(reading.Status, reading.StatusText);
      return;
    }
    FContent = std::move(reading.Content);
    // The body's text and the fields are read: they go, but for the default
    // reply of a path that names no route, which lists them.
    if (!IsFormContent(FRequest.ContentType) || TQASRequestHandlerRegistry::GetHandlerClassFor(*FParser)) {
      Give(TextHeld(FRequest.Body));
      FreeText(FRequest.Body);
      if (TQASRequestHandlerRegistry::GetHandlerClassFor(*FParser)) {
        FRequest.Params = {};
        // The exchange leaves 0 behind, so the amount is given back once.
        Give(std::exchange(FRequest.ParamsCost, 0));
      }
    }
    // Comes before the handler is looked up, so a request that cannot be opened is answered 401
    // even when its path names no handler.
    if (encrypted && !OpenEnvelope()) return;
    FHandler = TQASRequestHandlerRegistry::CreateHandlerFor(
        FParser.get(), [this](std::string_view AIID) { return FServer.GetServerInterface(AIID); });
    if (!FHandler) {
      FServer.SendDefaultReply(FRequest, *FParser, FState, FReply);
      // Set after the default reply has filled the body.
      FReply.Status = 404;
      FReply.Reason = "The required handler is not available.";
      Done();
      return;
    }
    // Both settings come before Start, which may already bring the handler to its end.
    FHandler->SetDebugCommandsAllowed(FServer.FDebugCommandsAllowed);
    FHandler->SetCost(FCost);
    // The request's reading needs nothing of the program: a malformed one is
    // answered without a turn on the program's thread.
    FPhase = spHandler;
    FHandler->Start(FContent.get());
    if (FHandler->Finished()) FPhase = spFinish;
  }

  // The envelope opened into the request's content; false with the reply set.
  bool OpenEnvelope() {
    auto* envelope = dynamic_cast<TCDObject*>(FContent.get());
    for (const char* key : {"Code", "RequestData"}) {
      // Content that is not an object is reported as missing the first key, Code.
      if (!envelope || !envelope->HasKey(key)) {
        Reply(400, Format("Request is missing \"%s\" key needed for decryption.", {std::string(key)}));
        return false;
      }
    }
    // Both point into FContent and are invalid once it is reset below.
    const auto* code = dynamic_cast<const TCDSimpleValue*>(envelope->GetItem("Code"));
    const auto* data = dynamic_cast<const TCDSimpleValue*>(envelope->GetItem("RequestData"));
    // While failures are recent a request waits for its verdict in a place of a few.
    const TPasswordGuessBrake::TAdmission admission = FServer.GuessBrake().Admit(std::chrono::steady_clock::now());
    if (!admission.Admitted) {
      Reply(503, kServerBusy);
      return false;
    }
    FPlace = admission.Place;
    std::string error;
    std::unique_ptr<TCDObject> request;
    bool opened = false;
    // Keys that hold something other than simple values skip this block and are answered like a
    // failed password.
    if (code && data) {
      // The text opened and what reading it makes are taken before they are made.
      const std::size_t decrypting = DecryptionCost(data->StringValue().size());
      if (!Take(decrypting)) return false;
      std::string plain = FState.Encryption->Decrypt(data->StringValue(), code->StringValue());
      // The cost of decrypting is given back at once, while that of the plain text and its parsed
      // content stays charged to the request.
      Give(decrypting);
      const std::size_t plainCost = plain.capacity() + JsonContentCost(plain);
      if (!Take(plainCost)) return false;
      // The envelope goes before its request is read.
      FContent.reset();
      opened = FState.Encryption->InterpretPlain(std::move(plain), error, request, FState.ReplyCode);
    }
    if (!opened) {
      if (error == RequestTooLargeText) {
        // The envelope opened: its answer is a verdict as well.
        FOpened = true;
        Reply(413, error);
        return false;
      }
      // Asked before Reply, because Done moves FPlace into the reply.
      const TPasswordGuessBrake::TVerdict verdict =
          FServer.GuessBrake().Verdict(std::chrono::steady_clock::now(), true, FPlace);
      if (verdict.Busy) {
        Reply(503, kServerBusy);
        return false;
      }
      // A failed password ends the connection, and is answered in its turn.
      FReply.Close = true;
      Reply(401, TranslateText("The server failed to decrypt the request. This probably means the password on the "
                               "client does not match the one on the server."));
      FReply.Delay = verdict.Delay;
      return false;
    }
    FOpened = true;
    // From here on the content is the inner request, so handlers see the same form with and
    // without encryption.
    FContent = std::move(request);
    return true;
  }

  void RunHandlerPart(std::chrono::steady_clock::time_point AUntil) {
    // Read once, so that the release matches the lock taken even if the handler's answer were to
    // change.
    const TRequestHandlerLocking locking = FHandler->GetRequiredLocking();
    FServer.FSimpleLock.Acquire(locking);
    // Releases the lock also when Continue raises. The lock is held for one slice only, so other
    // requests can run between two slices and a handler cannot count on shared data staying the
    // same across them.
    struct TRelease {
      TRequestLock& Lock;
      TRequestHandlerLocking Locking;
      ~TRelease() { Lock.Release(Locking); }
    } release{FServer.FSimpleLock, locking};
    if (FHandler->Continue(AUntil)) FPhase = spFinish;
  }

  void Finish() {
    TQASRequestHandler& handler = *FHandler;
    // 0 and an empty text mean that the handler left the reply's own values in place.
    if (handler.ResponseNr() != 0) FReply.Status = handler.ResponseNr();
    if (!handler.ResponseText().empty()) FReply.Reason = handler.ResponseText();
    // A finished JSON text goes before a content object. With neither, the reply has no body.
    if (!handler.ResponseJSON().empty()) {
      // What the envelope takes besides the reply's text is taken before it is made.
      const std::size_t sealing = FState.Encryption->IsEncrypting() ? SealingCost(handler.ResponseJSON().size()) : 0;
      // A refusal replaces the status and reason set above and ends the request.
      if (!Take(sealing)) return;
      FReply.Body = FState.Encryption->BuildResponseText(std::move(handler.ResponseJSON()), FState.ReplyCode);
      FReply.ContentType = TEncryptionHandler::SupportedType();
    } else if (TQASContentData* content = handler.ResponseContent()) {
      auto* object = dynamic_cast<TCDObject*>(content);
      if (!object) throw EInvalidCast("Invalid class typecast");
      FServer.WriteResponseContent(object, FState, FReply);
    }
    Done();
  }

  // A raise of the handler (or of the request's handling around it) is
  // answered 500 with its crash report, or, in the developers' mode, left to
  // the transport.
  void Failed(std::exception_ptr AError) {
    // The exception is kept for TakeReply, and the job then answers with its text in a header.
    if (FServer.FCrashOnError) {
      FRaised = AError;
      FReply = TServerReply();
      Done();
      return;
    }
    std::string report;
    try {
      std::rethrow_exception(AError);
    } catch (...) {
      // The report is built on the thread that raised; the crash hooks (the
      // server's own among them) see it.
      report = FServer.Redacted(BuildCrashReport(std::current_exception()).ReportText());
    }
    // Throws away what the failed phase had already filled in, so that only the report is sent.
    FReply = TServerReply();
    FReply.Status = 500;
    TCDObject body(true);
    body.AddString("bugreport", report);
    try {
      FServer.WriteResponseContent(&body, FState, FReply);
    } catch (...) {
      // When the report cannot be put into a reply either, a bare 500 goes out.
      FReply.Body.clear();
    }
    Done();
  }

  TQvxAppServer& FServer;
  TServerRequest FRequest;
  TRequestCost* FCost = nullptr;
  TRequestState FState;
  std::unique_ptr<TURIParser> FParser;
  std::unique_ptr<TQASContentData> FContent;
  std::unique_ptr<TQASRequestHandler> FHandler;
  TServerReply FReply;
  TPhase FPhase = spBegin;
  TNext FNext = snWorker;
  // The envelope opened (its answer is a verdict on the password), and the
  // request's place among those waiting for one.
  bool FOpened = false;
  std::shared_ptr<void> FPlace;
  std::exception_ptr FRaised;
};

std::unique_ptr<TQvxAppServer::TServedRequest> TQvxAppServer::BeginServe(TServerRequest ARequest) {
  return std::make_unique<TServing>(*this, std::move(ARequest));
}

// Runs a whole request on the calling thread and blocks until it is answered. It works on a copy
// of the request; the reply's Delay is returned to the caller, not waited for.
TServerReply TQvxAppServer::Serve(const TServerRequest& ARequest) {
  const std::unique_ptr<TServedRequest> served = BeginServe(ARequest);
  for (;;) {
    switch (served->Next()) {
      case TServedRequest::snDone: return served->TakeReply();
      case TServedRequest::snProgram:
        // FDispatcher is set here, since TServing asks for the program's thread only when there is
        // one. If the part was not run, Refuse makes the next turn of the loop return 503.
        if (FDispatcher->RunOnUiThread([&] {
              while (served->Next() == TServedRequest::snProgram)
                served->Step(std::chrono::steady_clock::time_point::max());
            }) != TUiDispatcher::uoDone)
          served->Refuse();
        break;
      case TServedRequest::snWorker: served->Step(std::chrono::steady_clock::time_point::max()); break;
    }
  }
}

// ---------------------------------------------------------------------------
// TRHExceptions

void TRHExceptions::_Handle(TQASContentData* ARequestContent) {
  std::string name;
  // The failed casts raise inside the function passed here, which leaves it to TryReadRequest to
  // answer a malformed request with status 400.
  if (!TryReadRequest(
          [&] {
            auto* request = dynamic_cast<TCDObject*>(ARequestContent);
            if (!request) throw EInvalidCast("Invalid class typecast");
            TCDObject* action = request->GetCDObject("action");
            if (!action) throw EInvalidCast("Invalid class typecast");
            TQASContentData* value = action->GetItem("name");
            // The name may be a value or an array whose first item counts. An empty array gives
            // null, which the cast below passes on and the check then rejects.
            if (auto* array = dynamic_cast<TCDArray*>(value)) value = array->Count() > 0 ? array->GetItem(0) : nullptr;
            auto* simple = dynamic_cast<TCDSimpleValue*>(value);
            if (!simple) throw EInvalidCast("Invalid class typecast");
            name = simple->StringValue();
          },
          400, kRequestSyntaxError))
    return;
  // getlast returns the report and clears it, so a second call gets an empty text; peeklast leaves
  // it stored.
  const bool take = SameTextAscii(name, "getlast");
  if (!take && !SameTextAscii(name, "peeklast")) {
    SetError(404, Format("Incorrect or unspecified action: %s", {name}));
    return;
  }
  auto reply = std::make_unique<TCDObject>(true);
  // The array has one item in either case, an empty text when no report is stored.
  reply->AddCDArray("exceptions")->AddSimpleValue(TQvxAppServer::GetLastBugReport(take));
  SetResponseContent(std::move(reply));
}

}  // namespace qvx
