// The scripting server's HTTP/1.1 transport: one event thread accepts
// connections and reads and writes every socket without blocking, and a small
// pool of workers works the requests it has framed. A connection holds a
// worker only while its request's work runs, so idle keep-alive clients and
// clients that send slowly cost a socket and a buffer, never a worker.
//
// Every request passes one admission rule: what it holds (its connection's
// buffers, its body as its bytes come, what its work makes, its reply until
// read) is taken from one budget (RequestCost.h) before it is made, and its
// work runs in slices (THttpJob): a worker runs a job for a slice, then the
// waiting job that has had the least time goes on, so that a newcomer never
// waits for a long request as a whole. A job may hand its work to another
// thread (the program's) and have it put back when that part is done.
//
// The transport frames requests itself: the request line and the header
// section within their size limits and their time from the first byte, the
// body (Content-Length or chunked) within the body limit whatever its form and
// within its time as a whole, requests sent back to back on one connection
// (pipelining) answered one after the other in order. Whatever it refuses is
// answered with the status of the fault through the error builder it is given,
// so that those answers carry the program's headers too.
//
//   THttpFrontEnd front(
//       [&](TScriptingHttpRequest& ARequest) { return Answer(ARequest); },
//       [&](int AStatus, const std::string& AReason) { return ErrorReply(AStatus, AReason); });
//   front.Start("127.0.0.1", 10000, error);
//   ...
//   front.Stop();
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scripting/RequestCost.h"

namespace qvx {

struct TScriptingHttpLimits {
  // The request line (method, target, version): longer gives 414.
  std::size_t MaxRequestLine = 64 * 1024;
  // The header section (request line included): longer gives 431.
  std::size_t MaxHeaderSection = 64 * 1024;
  // The body in any form: longer gives 413.
  std::size_t MaxBody = 64u * 1024u * 1024u;
  // A longer body comes in parts of this size (TScriptingHttpRequest's
  // BodyParts), so that no byte of it is copied while it comes.
  std::size_t BodyPart = 1024u * 1024u;
  // From the first byte of a request to the end of its header section (408 after).
  std::chrono::milliseconds HeaderTime{30000};
  // From the end of the header section to the end of the body (408 after).
  std::chrono::milliseconds BodyTime{120000};
  // A connection that begins no request for this long is closed.
  std::chrono::milliseconds IdleTime{30000};
  // A reply the client does not take in this time closes the connection.
  std::chrono::milliseconds WriteTime{30000};
  // The memory the server's requests hold at once, all connections together,
  // in one budget (RequestCost.h): each connection's buffers, the bodies as
  // their bytes come, what the work of the requests makes as it makes it, and
  // the replies until their clients have read them. SmallRoom of it is kept
  // for requests that hold at most LightHold each, and TinyRoom of that for
  // requests that hold at most TinyHold (a newcomer's small request), so that
  // however much the others hold, a newcomer's small request finds room. What
  // does not fit is refused before it is made (503, or 413 beyond MaxHeld -
  // SmallRoom for one request). While room is short the replies whose
  // clients have read nothing of them for StallTime are dropped (their
  // connections closed), the longest unread first.
  std::size_t MaxHeld = 176u * 1024u * 1024u;
  std::size_t SmallRoom = 16u * 1024u * 1024u;
  std::size_t LightHold = 1024u * 1024u;
  std::size_t TinyRoom = 4u * 1024u * 1024u;
  std::size_t TinyHold = 64u * 1024u;
  std::chrono::milliseconds StallTime{1000};
  // Room kept free of replies nobody reads: a larger reply's.
  std::size_t ReplyRoom = 32u * 1024u * 1024u;
  // Open connections at most. At the limit a new connection takes the place of
  // the one idle longest if that has been quiet (nothing sent, received or
  // under way) for QuietTime; else of the one that has been sending its
  // request (its header section or its body) for the longest time (or, for a
  // second at least, has sent nothing since it came); else the newcomer is
  // answered 503 and closed.
  int MaxConnections = 4096;
  std::chrono::milliseconds QuietTime{5000};
  // The workers; 0: max(16, processors). A request's work runs in slices of
  // Slice (at least one step of it): between them the waiting work that has
  // had the least time goes first, so that a newcomer waits for one slice of
  // each request, never for a long request as a whole. The last SmallWorkers
  // workers take only work that holds little and has had little time.
  int Workers = 0;
  int SmallWorkers = 2;
  std::chrono::milliseconds Slice{2};
  // Work that has had this much time counts as heavy (for SmallWorkers).
  std::chrono::milliseconds HeavyTime{50};
};

struct TScriptingHttpRequest {
  std::string Method;
  // As sent: path and query.
  std::string Target;
  // 0 for HTTP/1.0, 1 for HTTP/1.1.
  int MinorVersion = 1;
  std::vector<std::pair<std::string, std::string>> Headers;
  // A body longer than the limits' BodyPart comes framed in parts: BodyParts
  // in order, then Body. JoinBody makes it one text in Body.
  std::string Body;
  std::vector<std::string> BodyParts;
  std::string RemoteAddress;
  // What the request holds of the budget (its body among it) and the time it
  // has had; the work takes from it what it makes.
  std::shared_ptr<TRequestCost> Cost;
  // The header's value (names in any letter case); empty when absent.
  std::string Header(std::string_view AName) const;
  // The body's bytes, its parts among them.
  std::size_t BodySize() const;
};

// Joins a body that came in parts into Body, each part freed once copied. The
// framer held room for the joined text beside the parts; what the parts held
// goes back to the request's cost. The server's workers join a body before its
// request is served, so that the event thread never copies one.
void JoinBody(TScriptingHttpRequest& ARequest);

struct TScriptingHttpResponse {
  int Status = 200;
  // Besides Content-Length and Connection, which the transport writes.
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;
  // The connection ends with this answer.
  bool Close = false;
  // The answer is sent this long after it is made at the earliest; the
  // connection waits without a worker, and gives its place to a newcomer
  // when the connections are full.
  std::chrono::milliseconds Delay{0};
  // Kept until the answer has been handed to the connection (or it closed).
  std::shared_ptr<void> KeptUntilSent;
};

// A request's answer worked out in parts. Run is called on a worker until the
// work is done; each call works until its time is up, and may hand the work
// to another thread (the program's), which calls the resume function it was
// given when the work is to go on on a worker.
class THttpJob {
public:
  enum TStep : std::uint8_t { jsDone, jsMore, jsParked };
  virtual ~THttpJob() = default;
  // jsDone: Response holds the answer; jsMore: the work goes on when its turn
  // comes again; jsParked: another thread has it until it resumes it. Must
  // not raise (a raise is answered 500).
  virtual TStep Run(std::chrono::steady_clock::time_point AUntil) = 0;
  TScriptingHttpResponse Response;
};

// The standard reason phrase of a status ("Unknown" for one it does not know).
std::string_view HttpStatusText(int AStatus);

// Frames HTTP/1.1 requests out of the bytes one connection receives: the
// request line and header section, then the body (Content-Length or chunked),
// each within the limits, in cost linear in the bytes however they are split.
// One request at a time: after skRequest TakeRequest takes it and framing
// starts again with what follows (pipelining). After skRefuse the connection
// is to be answered and closed.
//
//   THttpRequestFramer framer(limits);
//   THttpRequestFramer::TStep step = framer.Advance(buffer);   // takes what it frames from buffer
//   if (step.Kind == THttpRequestFramer::skRequest) Answer(framer.TakeRequest());
class THttpRequestFramer {
public:
  enum TState : std::uint8_t { fsIdle, fsHeaders, fsBody, fsChunks, fsComplete };
  enum TKind : std::uint8_t { skMore, skRequest, skRefuse };
  struct TStep {
    TKind Kind = skMore;
    // For skRefuse: the status and the reason text (empty: none).
    int Status = 0;
    std::string Reason;
  };
  // AHold is asked before the body's text grows, for the bytes of its new
  // text or part (as its bytes come, never for a length only announced), and
  // once a body in parts is whole, for the room its joined text will take;
  // false refuses the request with 503. Once an old text is gone it is told
  // how many bytes that gave back (a negative count; its answer does not
  // matter).
  explicit THttpRequestFramer(const TScriptingHttpLimits& ALimits, std::function<bool(std::ptrdiff_t)> AHold = {});

  // Frames AIn from where the request framed before ended. The bytes taken
  // are erased once, when framing waits for more bytes or refuses, not after
  // each request (a buffer of many pipelined requests costs time linear in its
  // length); between calls the caller only appends to AIn.
  TStep Advance(std::string& AIn);
  TState State() const { return FState; }
  // The framed request (after skRequest); framing starts again.
  TScriptingHttpRequest TakeRequest();
  // The bytes the body being framed holds: its parts' capacities and, once a
  // body in parts is complete, the room held for joining them.
  std::size_t BodyHeld() const;
  // The framed request's connection wish and whether it is a HEAD.
  bool KeepAlive() const { return FKeepAlive; }
  bool Head() const { return FHead; }
  // Set when the header section asked for "100-continue" and no body byte has
  // come yet; cleared when read.
  bool TakeSendContinue() { return std::exchange(FSendContinue, false); }

private:
  void Compact(std::string& AIn);
  TStep FrameHeaders(std::string& AIn);
  TStep FrameBody(std::string& AIn);
  TStep FrameChunks(std::string& AIn);
  // Appends ABytes of AIn from AAt to the body (of at most ALast bytes in
  // all), its room held before it is made; false when it is refused.
  bool AppendBody(const std::string& AIn, std::size_t AAt, std::size_t ABytes, std::uint64_t ALast);
  // The first part grows by doubling, to ANeed bytes at least.
  bool GrowFirstPart(std::size_t ANeed, std::uint64_t ALast);
  // A full part goes to the request's parts and a new one begins.
  bool NewPart(std::uint64_t ALast);
  std::size_t BodySize() const { return FPartsSize + FRequest.Body.size(); }
  static TStep Refused(int AStatus, std::string AReason) { return {skRefuse, AStatus, std::move(AReason)}; }
  static TStep Continue() { return {skMore, -1, {}}; }
  TStep Complete();

  TScriptingHttpLimits FLimits;
  std::function<bool(std::ptrdiff_t)> FHold;
  TState FState = fsIdle;
  // Where in the buffer the request being framed starts.
  std::size_t FAt = 0;
  // How far (from FAt) the search for the header section's end has come, and
  // where it found the request line's end (npos: not yet).
  std::size_t FScanned = 0;
  std::size_t FLineEnd = static_cast<std::size_t>(-1);
  TScriptingHttpRequest FRequest;
  bool FKeepAlive = true, FHead = false, FSendContinue = false;
  std::uint64_t FBodyLength = 0;
  // The bytes of the body's full parts, their capacities and the room held
  // for joining them (once the body is complete).
  std::size_t FPartsSize = 0, FPartsHeld = 0, FJoinHeld = 0;
  // Chunked bodies: the data still to come of the current chunk; in trailers after the last one.
  std::uint64_t FChunkLeft = 0;
  bool FChunkData = false, FTrailers = false;
};

class THttpFrontEnd {
public:
  // Runs on a worker; must not raise (a raise is answered 500).
  using THandler = std::function<TScriptingHttpResponse(TScriptingHttpRequest& ARequest)>;
  // The answer to a request the transport refuses itself.
  using TErrorReply = std::function<TScriptingHttpResponse(int AStatus, const std::string& AReason)>;
  // Makes the work of a framed request (on a worker); AResume (callable from
  // any thread, also after the front end stopped) puts parked work back.
  using TJobMaker =
      std::function<std::unique_ptr<THttpJob>(TScriptingHttpRequest& ARequest, std::function<void()> AResume)>;

  // With a handler, each request's work is one step.
  THttpFrontEnd(THandler AHandler, TErrorReply AErrorReply, TScriptingHttpLimits ALimits = {});
  THttpFrontEnd(TJobMaker AJobMaker, TErrorReply AErrorReply, TScriptingHttpLimits ALimits);
  ~THttpFrontEnd();
  THttpFrontEnd(const THttpFrontEnd&) = delete;
  THttpFrontEnd& operator=(const THttpFrontEnd&) = delete;

  // Binds and listens (IPv4); false with the reason when the port cannot be opened.
  bool Start(const std::string& AAddress, int APort, std::string& AError);
  // Closes every connection; requests being answered are answered first (their replies dropped).
  void Stop();
  bool Running() const;
  // The connections open now, the bytes of the replies they hold unread and
  // all the budget holds (for tests and diagnostics).
  int OpenConnections() const;
  std::size_t RepliesHeld() const;
  std::size_t BudgetHeld() const;
  // The budget the requests share.
  const std::shared_ptr<TServerBudget>& Budget() const;

private:
  class TImpl;
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace qvx
