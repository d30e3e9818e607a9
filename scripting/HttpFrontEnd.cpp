#include "scripting/HttpFrontEnd.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "runtime/AsciiText.h"

namespace qvx {

namespace http_front_end_detail {

using TClock = std::chrono::steady_clock;

constexpr std::size_t kReadChunk = 64 * 1024;
// A chunk-size line (size and extensions) longer than this is no chunked body.
constexpr std::size_t kMaxChunkLine = 4096;
// After an answer that ends the connection, what the client still sends is read
// and dropped (as HTTP servers linger), so that a client still sending a
// refused body sees the answer instead of a reset: until it closes, sends
// nothing for kDrainQuiet, or kDrainTime has passed in all.
constexpr auto kDrainQuiet = std::chrono::milliseconds(2000);
constexpr auto kDrainTime = std::chrono::milliseconds(30000);
// Memory goes back to the system after a request of a body or a reply this
// long: the allocator keeps what such requests freed otherwise.
constexpr std::size_t kTrimAfter = 1024 * 1024;
constexpr std::size_t kTrimAfterBody = 64 * 1024;
constexpr std::uint64_t kListenId = 0;
constexpr std::uint64_t kWakeId = 1;

bool IsHttpTokenChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::string_view HeaderTrimmed(std::string_view AText) {
  while (!AText.empty() && (AText.front() == ' ' || AText.front() == '\t')) AText.remove_prefix(1);
  while (!AText.empty() && (AText.back() == ' ' || AText.back() == '\t')) AText.remove_suffix(1);
  return AText;
}

bool ParseHttpDecimal(std::string_view AText, std::uint64_t& AValue) {
  if (AText.empty() || AText.size() > 18) return false;
  AValue = 0;
  for (const char c : AText) {
    if (c < '0' || c > '9') return false;
    AValue = AValue * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

bool IsKnownMethod(std::string_view AMethod) {
  for (const std::string_view known : {"GET", "POST", "PUT", "DELETE", "PATCH", "OPTIONS", "HEAD"})
    if (AMethod == known) return true;
  return false;
}

// Whether a comma-separated header value lists the token (any letter case).
bool HeaderListsToken(std::string_view AValue, std::string_view AToken) {
  while (!AValue.empty()) {
    const std::size_t comma = AValue.find(',');
    if (SameTextAscii(std::string(HeaderTrimmed(AValue.substr(0, comma))), std::string(AToken))) return true;
    if (comma == std::string_view::npos) break;
    AValue.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace http_front_end_detail

using namespace http_front_end_detail;

std::string TScriptingHttpRequest::Header(std::string_view AName) const {
  for (const auto& [name, value] : Headers)
    if (SameTextAscii(name, std::string(AName))) return value;
  return {};
}

std::string_view HttpStatusText(int AStatus) {
  switch (AStatus) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 417: return "Expectation Failed";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
  }
}

// ---------------------------------------------------------------------------
// THttpRequestFramer

THttpRequestFramer::THttpRequestFramer(const TScriptingHttpLimits& ALimits, std::function<bool(std::size_t)> AHold)
    : FLimits(ALimits), FHold(std::move(AHold)) {}

THttpRequestFramer::TStep THttpRequestFramer::Advance(std::string& AIn) {
  for (;;) {
    TStep step;
    switch (FState) {
      case fsIdle:
        if (FAt >= AIn.size()) {
          Compact(AIn);
          return {};
        }
        FState = fsHeaders;
        FScanned = 0;
        FLineEnd = std::string::npos;
        continue;
      case fsHeaders: step = FrameHeaders(AIn); break;
      case fsBody: step = FrameBody(AIn); break;
      case fsChunks: step = FrameChunks(AIn); break;
      case fsComplete: return {skRequest, 0, {}};
    }
    // Continue(): the next part of the request is due at once.
    if (step.Kind == skMore && step.Status == -1) continue;
    // The bytes taken go once framing waits for more (or ends), not after
    // each of the requests a buffer holds.
    if (step.Kind != skRequest) Compact(AIn);
    return step;
  }
}

void THttpRequestFramer::Compact(std::string& AIn) {
  AIn.erase(0, std::min(FAt, AIn.size()));
  FAt = 0;
}

THttpRequestFramer::TStep THttpRequestFramer::Complete() {
  FState = fsComplete;
  return {skRequest, 0, {}};
}

TScriptingHttpRequest THttpRequestFramer::TakeRequest() {
  TScriptingHttpRequest request = std::move(FRequest);
  FRequest = TScriptingHttpRequest();
  FState = fsIdle;
  FScanned = 0;
  FLineEnd = std::string::npos;
  FBodyLength = 0;
  FChunkLeft = 0;
  FChunkData = FTrailers = FSendContinue = false;
  return request;
}

THttpRequestFramer::TStep THttpRequestFramer::FrameHeaders(std::string& ABuffer) {
  // Blank lines before a request are allowed and skipped.
  std::size_t start = FAt;
  while (start < ABuffer.size() && (ABuffer[start] == '\r' || ABuffer[start] == '\n')) ++start;
  if (start > FAt) {
    FAt = start;
    FScanned = 0;
    FLineEnd = std::string::npos;
    if (FAt >= ABuffer.size()) {
      FState = fsIdle;
      return {};
    }
  }
  // What follows the requests framed before.
  const std::string_view in(ABuffer.data() + FAt, ABuffer.size() - FAt);
  // The section ends at an empty line (CR LF or a bare LF).
  std::size_t end = std::string::npos, bodyStart = 0;
  for (std::size_t i = FScanned; i < in.size(); ++i) {
    if (in[i] != '\n') continue;
    if (FLineEnd == std::string::npos) FLineEnd = i;
    if (i + 1 < in.size() && in[i + 1] == '\n') {
      end = i;
      bodyStart = i + 2;
      break;
    }
    if (i + 2 < in.size() && in[i + 1] == '\r' && in[i + 2] == '\n') {
      end = i;
      bodyStart = i + 3;
      break;
    }
  }
  if (end == std::string::npos) {
    // The last two bytes are looked at again with what follows.
    FScanned = std::max(FScanned, in.size() >= 2 ? in.size() - 2 : 0);
    const std::size_t lineEnd = FLineEnd;
    if (lineEnd == std::string::npos ? in.size() > FLimits.MaxRequestLine : lineEnd > FLimits.MaxRequestLine)
      return Refused(414, "The request line is too long.");
    if (in.size() > FLimits.MaxHeaderSection) return Refused(431, "The request's header section is too large.");
    return {};
  }
  if (end + 1 > FLimits.MaxHeaderSection) {
    const std::size_t lineEnd = FLineEnd;
    if (lineEnd > FLimits.MaxRequestLine) return Refused(414, "The request line is too long.");
    else return Refused(431, "The request's header section is too large.");
  }
  // Lines of the section, CR LF or LF.
  std::vector<std::string_view> lines;
  {
    std::string_view section(in.data(), end + 1);
    while (!section.empty()) {
      const std::size_t lf = section.find('\n');
      std::string_view line = section.substr(0, lf);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines.push_back(line);
      if (lf == std::string_view::npos) break;
      section.remove_prefix(lf + 1);
    }
  }
  const std::string_view requestLine = lines.front();
  if (requestLine.size() > FLimits.MaxRequestLine) {
    return Refused(414, "The request line is too long.");
  }
  TScriptingHttpRequest request;
  const std::size_t space1 = requestLine.find(' ');
  const std::size_t space2 = space1 == std::string_view::npos ? space1 : requestLine.find(' ', space1 + 1);
  if (space1 == std::string_view::npos || space2 == std::string_view::npos ||
      requestLine.find(' ', space2 + 1) != std::string_view::npos || space1 == 0 || space2 == space1 + 1) {
    return Refused(400, "The request line is malformed.");
  }
  request.Method = std::string(requestLine.substr(0, space1));
  request.Target = std::string(requestLine.substr(space1 + 1, space2 - space1 - 1));
  const std::string_view version = requestLine.substr(space2 + 1);
  if (!std::all_of(request.Method.begin(), request.Method.end(), IsHttpTokenChar) || version.size() != 8 ||
      version.substr(0, 5) != "HTTP/" || version[6] != '.' ||
      std::any_of(request.Target.begin(), request.Target.end(),
                  [](char c) { return static_cast<unsigned char>(c) <= 32 || c == 127; })) {
    return Refused(400, "The request line is malformed.");
  }
  if (version != "HTTP/1.1" && version != "HTTP/1.0") {
    return Refused(505, "Only HTTP/1.0 and HTTP/1.1 are served.");
  }
  request.MinorVersion = version[7] - '0';
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::size_t colon = line.find(':');
    // Folded lines (beginning with a blank) are refused, as are names with blanks.
    if (colon == std::string_view::npos || colon == 0 ||
        !std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon), IsHttpTokenChar)) {
      return Refused(400, "A header line is malformed.");
    }
    request.Headers.emplace_back(std::string(line.substr(0, colon)),
                                 std::string(HeaderTrimmed(line.substr(colon + 1))));
  }
  FAt += bodyStart;
  FScanned = 0;
  FLineEnd = std::string::npos;
  if (!IsKnownMethod(request.Method)) {
    return Refused(501, "The method " + request.Method + " is not served.");
  }
  // Framing: Transfer-Encoding chunked, or one Content-Length, never both.
  bool chunked = false, lengthGiven = false;
  std::uint64_t length = 0;
  for (const auto& [name, value] : request.Headers) {
    if (SameTextAscii(name, "Transfer-Encoding")) {
      if (!SameTextAscii(std::string(HeaderTrimmed(value)), "chunked") || chunked) {
        return Refused(501, "Only the chunked transfer coding is served.");
      }
      chunked = true;
    } else if (SameTextAscii(name, "Content-Length")) {
      std::uint64_t value64 = 0;
      if (!ParseHttpDecimal(HeaderTrimmed(value), value64)) {
        // Too many digits for any body we would take, or no number at all.
        if (!HeaderTrimmed(value).empty() && std::all_of(value.begin(), value.end(), [](char c) {
              return (c >= '0' && c <= '9') || c == ' ' || c == '\t';
            })) {
          return Refused(413, "");
        }
        return Refused(400, "The Content-Length is no number.");
      }
      if (lengthGiven && value64 != length) {
        return Refused(400, "The request gives two lengths.");
      }
      lengthGiven = true;
      length = value64;
    }
  }
  if (chunked && lengthGiven) {
    return Refused(400, "The request gives both a length and the chunked coding.");
  }
  const std::string connectionHeader = request.Header("Connection");
  FKeepAlive = request.MinorVersion == 1 ? !HeaderListsToken(connectionHeader, "close")
                                         : HeaderListsToken(connectionHeader, "keep-alive");
  FHead = request.Method == "HEAD";
  if (length > FLimits.MaxBody) {
    return Refused(413, "");
  }
  const std::string expect = request.Header("Expect");
  if (!expect.empty() && !SameTextAscii(expect, "100-continue")) {
    return Refused(417, "Only the expectation 100-continue is served.");
  }
  FRequest = std::move(request);
  FBodyLength = length;
  if (chunked || length > 0) {
    if (FHold && !FHold(static_cast<std::size_t>(length))) return Refused(503, "Server busy");
    FSendContinue = !expect.empty() && FAt >= ABuffer.size();
    if (chunked) {
      FState = fsChunks;
      FChunkLeft = 0;
      FChunkData = false;
      FTrailers = false;
    } else {
      FState = fsBody;
      FRequest.Body.reserve(static_cast<std::size_t>(length));
    }
    return Continue();
  }
  return Complete();
}

THttpRequestFramer::TStep THttpRequestFramer::FrameBody(std::string& in) {
  std::string& body = FRequest.Body;
  const std::size_t want = static_cast<std::size_t>(FBodyLength) - body.size();
  const std::size_t take = std::min(want, in.size() - FAt);
  body.append(in, FAt, take);
  FAt += take;
  if (body.size() < FBodyLength) return {};
  return Complete();
}

THttpRequestFramer::TStep THttpRequestFramer::FrameChunks(std::string& in) {
  std::string& body = FRequest.Body;
  std::size_t at = FAt;
  bool complete = false;
  for (;;) {
    if (FChunkData) {
      const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(FChunkLeft, in.size() - at));
      body.append(in, at, take);
      at += take;
      FChunkLeft -= take;
      if (FChunkLeft > 0) break;
      // The chunk's data ends with CR LF.
      if (in.size() - at < 2) break;
      if (in.compare(at, 2, "\r\n") != 0) {
        return Refused(400, "The chunked body is malformed.");
      }
      at += 2;
      FChunkData = false;
      continue;
    }
    const std::size_t lf = in.find('\n', at);
    if (lf == std::string::npos) {
      if (in.size() - at > kMaxChunkLine) {
        return Refused(400, "The chunked body is malformed.");
      }
      break;
    }
    std::string_view line(in.data() + at, lf - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = lf + 1;
    if (FTrailers) {
      if (line.empty()) {
        complete = true;
        break;
      }
      continue;
    }
    const std::string_view size = HeaderTrimmed(line.substr(0, line.find(';')));
    std::uint64_t value = 0;
    bool valid = !size.empty() && size.size() <= 15;
    for (const char c : size) {
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) valid = false;
      else value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    if (!valid) {
      return Refused(400, "The chunked body is malformed.");
    }
    if (value == 0) {
      FTrailers = true;
      continue;
    }
    if (body.size() + value > FLimits.MaxBody) {
      return Refused(413, "");
    }
    // The body is held as it grows.
    if (FHold && !FHold(static_cast<std::size_t>(value))) return Refused(503, "Server busy");
    FChunkLeft = value;
    FChunkData = true;
  }
  FAt = at;
  if (!complete) return {};
  return Complete();
}

// ---------------------------------------------------------------------------

class THttpFrontEnd::TImpl {
public:
  TImpl(THandler AHandler, TErrorReply AErrorReply, TScriptingHttpLimits ALimits, TNeedsProgram ANeedsProgram,
        TWorkNeed AWorkNeed)
      : FHandler(std::move(AHandler)),
        FErrorReply(std::move(AErrorReply)),
        FNeedsProgram(std::move(ANeedsProgram)),
        FWorkNeed(std::move(AWorkNeed)),
        FLimits(ALimits) {
    if (FLimits.Workers <= 0) FLimits.Workers = static_cast<int>(std::max(16u, std::thread::hardware_concurrency()));
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
      FLimits.MaxConnections = std::max(16, std::min(FLimits.MaxConnections, static_cast<int>(files.rlim_cur) - 64));
  }

  ~TImpl() { Stop(); }

  bool Start(const std::string& AAddress, int APort, std::string& AError);
  void Stop();
  bool Running() const { return FRunning; }
  int OpenConnections() const { return FOpen; }
  std::size_t RepliesHeld() const { return FRepliesHeldNow; }
  std::size_t BudgetHeld() const { return FBudgetHeldNow; }

private:
  // Reading: the framer says where the request is.
  enum TPhase { phReading, phBusy, phWriting, phDraining };

  struct TConnection {
    std::uint64_t Id = 0;
    int Fd = -1;
    std::string RemoteAddress;
    TPhase Phase = phReading;
    TClock::time_point Deadline;
    TClock::time_point LastActivity;
    // Bytes read and not yet framed.
    std::string In;
    std::string Out;
    std::size_t OutSent = 0;
    bool CloseAfterWrite = false;
    bool ReadClosed = false;
    bool PeerShut = false;
    bool Reading = true;
    bool Writing = false;
    // Draining ends by then at the latest.
    TClock::time_point DrainUntil;
    std::unique_ptr<THttpRequestFramer> Framer;
    // The body bytes held for the request under way.
    std::size_t Held = 0;
    // The reply bytes in Out, counted among the replies held; since when the
    // client has taken nothing of them.
    std::size_t OutHeld = 0;
    TClock::time_point WrittenAt;
    // Since when the request being framed is in its header section (before
    // the first request: since the connection came).
    TClock::time_point HeadersSince;
    // Whether a request of it has been taken up.
    bool Served = false;
    // Its answer is held back (and it may give way to a newcomer).
    bool Delayed = false;
  };

  // A framed request, from its framing until its reply is handed back.
  struct TTask {
    std::uint64_t Id = 0;
    TScriptingHttpRequest Request;
    // Whether the reply ends the connection and whether it is a HEAD.
    bool Close = false, Head = false;
    // A body of at most SmallRequest bytes.
    bool Small = true;
    // It needs the program's own thread.
    bool Program = false;
    // The room set aside for its reply and for its work in the budget.
    std::size_t Room = 0, Work = 0;
  };

  struct TCompletion {
    std::uint64_t Id;
    std::string Bytes;
    bool Close;
    bool Small;
    bool Program;
    std::size_t Room, Work;
    std::chrono::milliseconds Delay{0};
  };

  void Loop();
  void Accept();
  // Answers a connection beyond the limit 503 and closes it.
  void RefuseNewcomer(int AFd);
  void CheckDeadlines();
  void ReadFrom(TConnection& AConnection, std::uint32_t AEvents);
  void WriteTo(TConnection& AConnection);
  // Frames what is buffered; hands a whole request to the workers.
  void Advance(TConnection& AConnection);
  void Dispatch(TConnection& AConnection);
  // Hands waiting requests to free workers, small ones first, each with room
  // for its reply set aside (else it is answered busy).
  void Schedule();
  // Answers a request that was not taken up with 503 "Server busy".
  void AnswerBusy(std::uint64_t AId);
  void Refuse(TConnection& AConnection, int AStatus, const std::string& AReason);
  void Queue(TConnection& AConnection, std::string ABytes, bool AClose);
  void UpdateEvents(TConnection& AConnection);
  void Close(std::uint64_t AId);
  void TakeCompletions();
  // Sends the answers held back whose time has come.
  void SendDelayed();
  bool Hold(TConnection& AConnection, std::size_t ABytes);
  void Release(TConnection& AConnection);
  // The reply's bytes as sent to the client (or its stead, when the replies
  // held have no room for it and none gives way).
  std::string MakeRoomFor(std::uint64_t AId, std::string ABytes, bool& AClose);
  // Drops stalled replies (not AKeep's) until ARoom is free below ALimit (0:
  // MaxHeld), besides all the budget holds; false when too few are stalled.
  bool DropStalledReplies(std::size_t ARoom, std::uint64_t AKeep = 0, std::size_t ALimit = 0);
  // All the budget holds: bodies, replies, and the room set aside for the
  // replies and the work of the requests being answered.
  std::size_t Used() const { return FHeld + FRepliesHeld + FReplyRoomSet + FWorkSet; }
  // The budget larger requests (and their bodies) may fill: the small ones' room stays free.
  std::size_t LargeLimit() const { return FLimits.MaxHeld - std::min(FLimits.MaxHeld, FLimits.SmallRoom); }
  // What counts against ALimit: against the larger requests' limit the room
  // of the small requests being answered does not, as far as it lies within
  // the room kept for them.
  std::size_t UsedAgainst(std::size_t ALimit) const {
    return ALimit < FLimits.MaxHeld ? Used() - std::min(FSmallRoomSet, FLimits.SmallRoom) : Used();
  }
  void NoteUsed() { FBudgetHeldNow = Used(); }
  void ReleaseOut(TConnection& AConnection);
  const std::string& BusyReply();
  std::string Serialize(const TScriptingHttpResponse& AResponse, bool AHead, bool AClose, int AMinorVersion) const;
  void Work();

  THandler FHandler;
  TErrorReply FErrorReply;
  TNeedsProgram FNeedsProgram;
  TWorkNeed FWorkNeed;
  TScriptingHttpLimits FLimits;

  int FListen = -1, FEpoll = -1, FWake = -1;
  std::thread FThread;
  std::vector<std::thread> FWorkers;
  std::atomic<bool> FRunning{false}, FStopping{false}, FStopRequested{false};
  // Stopping: no new connections or requests, the replies under way are written.
  bool FClosing = false;
  std::atomic<int> FOpen{0};

  // Owned by the event thread.
  std::unordered_map<std::uint64_t, std::unique_ptr<TConnection>> FConnections;
  std::uint64_t FNextId = 2;
  std::size_t FHeld = 0;
  std::size_t FRepliesHeld = 0;
  std::atomic<std::size_t> FRepliesHeldNow{0};
  // The room set aside for the replies and the work of the requests being answered.
  std::size_t FReplyRoomSet = 0, FWorkSet = 0;
  // The part of FReplyRoomSet that small requests hold.
  std::size_t FSmallRoomSet = 0;
  std::atomic<std::size_t> FBudgetHeldNow{0};
  // The requests framed and not yet taken up: small and larger ones apart,
  // those that need the program's own thread apart from both; the requests
  // being answered, the larger and the program's among them.
  std::deque<TTask> FSmallWaiting, FLargeWaiting, FProgramWaiting;
  int FAnswering = 0, FLargeAnswering = 0, FProgramAnswering = 0;
  // Answers held back until their time (connection, when, bytes).
  std::multimap<TClock::time_point, std::pair<std::uint64_t, std::string>> FDelayed;
  TClock::time_point FLastCheck;
  // The answer to a newcomer beyond the limit, made once.
  std::string FBusyReply;

  // The requests taken up, for the workers.
  std::mutex FTaskLock;
  std::condition_variable FTaskReady;
  std::deque<TTask> FTasks;

  std::mutex FDoneLock;
  std::vector<TCompletion> FDone;
};

bool THttpFrontEnd::TImpl::Start(const std::string& AAddress, int APort, std::string& AError) {
  const std::string host = AAddress == "localhost" ? std::string("127.0.0.1") : AAddress;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(APort));
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
    AError = "The address " + AAddress + " is no IPv4 address.";
    return false;
  }
  FListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (FListen < 0) {
    AError = "No socket can be made.";
    return false;
  }
  // Address reuse after a restart, never a second listener on the port.
  int yes = 1;
  setsockopt(FListen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  if (bind(FListen, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(FListen, SOMAXCONN) != 0) {
    close(FListen);
    FListen = -1;
    AError = "The port cannot be opened.";
    return false;
  }
  FEpoll = epoll_create1(EPOLL_CLOEXEC);
  FWake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.u64 = kListenId;
  epoll_ctl(FEpoll, EPOLL_CTL_ADD, FListen, &event);
  event.data.u64 = kWakeId;
  epoll_ctl(FEpoll, EPOLL_CTL_ADD, FWake, &event);
  FStopping = false;
  FStopRequested = false;
  FClosing = false;
  FRunning = true;
  for (int i = 0; i < FLimits.Workers; ++i) FWorkers.emplace_back([this] { Work(); });
  FThread = std::thread([this] { Loop(); });
  return true;
}

void THttpFrontEnd::TImpl::Stop() {
  if (!FRunning) return;
  // The event thread answers the requests under way, then ends; the workers after it.
  FStopRequested = true;
  const std::uint64_t one = 1;
  if (write(FWake, &one, sizeof(one)) < 0) {}
  if (FThread.joinable()) FThread.join();
  {
    std::lock_guard guard(FTaskLock);
    FStopping = true;
    FTasks.clear();
  }
  FTaskReady.notify_all();
  for (std::thread& worker : FWorkers) worker.join();
  FWorkers.clear();
  close(FEpoll);
  close(FWake);
  FEpoll = FWake = -1;
  FDone.clear();
  FSmallWaiting.clear();
  FLargeWaiting.clear();
  FProgramWaiting.clear();
  FDelayed.clear();
  FAnswering = FLargeAnswering = FProgramAnswering = 0;
  FReplyRoomSet = FSmallRoomSet = FWorkSet = 0;
  FBudgetHeldNow = 0;
  FRunning = false;
}

void THttpFrontEnd::TImpl::Work() {
  for (;;) {
    TTask task;
    {
      std::unique_lock lock(FTaskLock);
      FTaskReady.wait(lock, [&] { return FStopping || !FTasks.empty(); });
      if (FStopping) return;
      task = std::move(FTasks.front());
      FTasks.pop_front();
    }
    TScriptingHttpResponse response;
    // The handler takes the body over: its size is read before.
    const std::size_t bodySize = task.Request.Body.size();
    try {
      response = FHandler(task.Request);
    } catch (...) {
      response = FErrorReply(500, "");
    }
    const int minor = task.Request.MinorVersion;
    // A request of a long body (its text and what reading it made) or a big
    // reply is followed by giving memory back.
    const bool trim = bodySize >= kTrimAfterBody || response.Body.size() >= kTrimAfter;
    // The request (and its body) is freed before the reply waits for the event thread.
    task.Request = TScriptingHttpRequest();
    task.Close = task.Close || response.Close;
    const std::chrono::milliseconds delay = response.Delay;
    std::string bytes = Serialize(response, task.Head, task.Close, minor);
    response = TScriptingHttpResponse();
    // What a big request's work held goes back to the system, not only to the
    // allocator's free lists of this thread.
    if (trim) malloc_trim(0);
    {
      std::lock_guard guard(FDoneLock);
      FDone.push_back({task.Id, std::move(bytes), task.Close, task.Small, task.Program, task.Room, task.Work, delay});
    }
    const std::uint64_t one = 1;
    if (write(FWake, &one, sizeof(one)) < 0) {}
  }
}

std::string THttpFrontEnd::TImpl::Serialize(const TScriptingHttpResponse& AResponse, bool AHead, bool AClose,
                                            int AMinorVersion) const {
  std::string out;
  out.reserve(256 + (AHead ? 0 : AResponse.Body.size()));
  out += "HTTP/1.1 ";
  out += std::to_string(AResponse.Status);
  out += ' ';
  out += HttpStatusText(AResponse.Status);
  out += "\r\n";
  for (const auto& [name, value] : AResponse.Headers) {
    out += name;
    out += ": ";
    out += value;
    out += "\r\n";
  }
  out += "Content-Length: ";
  out += std::to_string(AResponse.Body.size());
  out += "\r\n";
  if (AClose) out += "Connection: close\r\n";
  else if (AMinorVersion == 0) out += "Connection: keep-alive\r\n";
  out += "\r\n";
  if (!AHead) out += AResponse.Body;
  return out;
}

void THttpFrontEnd::TImpl::Loop() {
  std::vector<epoll_event> events(256);
  FLastCheck = TClock::now();
  TClock::time_point closeBy;
  for (;;) {
    if (FStopRequested && !FClosing) {
      FClosing = true;
      closeBy = TClock::now() + std::chrono::seconds(5);
      epoll_ctl(FEpoll, EPOLL_CTL_DEL, FListen, nullptr);
      close(FListen);
      FListen = -1;
      std::vector<std::uint64_t> quiet;
      for (auto& [id, connection] : FConnections)
        if (connection->Phase != phBusy && connection->Phase != phWriting) quiet.push_back(id);
      for (const std::uint64_t id : quiet) Close(id);
      // Answers held back are not sent.
      for (const auto& [due, held] : FDelayed) Close(held.first);
      FDelayed.clear();
      // The requests waiting for their turn are answered busy.
      Schedule();
    }
    if (FClosing && (FConnections.empty() || TClock::now() >= closeBy)) break;
    const int count = epoll_wait(FEpoll, events.data(), static_cast<int>(events.size()), 50);
    for (int i = 0; i < count; ++i) {
      const std::uint64_t id = events[static_cast<std::size_t>(i)].data.u64;
      const std::uint32_t what = events[static_cast<std::size_t>(i)].events;
      if (id == kListenId) {
        if (!FClosing) Accept();
        continue;
      }
      if (id == kWakeId) {
        std::uint64_t value = 0;
        if (read(FWake, &value, sizeof(value)) < 0) {}
        continue;
      }
      const auto found = FConnections.find(id);
      if (found == FConnections.end()) continue;
      TConnection& connection = *found->second;
      if (what & (EPOLLIN | EPOLLHUP | EPOLLERR | EPOLLRDHUP)) ReadFrom(connection, what);
      // Reading may have closed it.
      const auto again = FConnections.find(id);
      if (again != FConnections.end() && (what & EPOLLOUT)) WriteTo(*again->second);
    }
    TakeCompletions();
    SendDelayed();
    const TClock::time_point now = TClock::now();
    if (now - FLastCheck >= std::chrono::milliseconds(50)) {
      FLastCheck = now;
      CheckDeadlines();
      // Room for the next larger request's reply, from replies nobody reads.
      if (UsedAgainst(LargeLimit()) + FLimits.ReplyRoom > LargeLimit())
        DropStalledReplies(FLimits.ReplyRoom, 0, LargeLimit());
    }
  }
  while (!FConnections.empty()) Close(FConnections.begin()->first);
  if (FListen >= 0) close(FListen);
  FListen = -1;
}

void THttpFrontEnd::TImpl::Accept() {
  for (;;) {
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    const int fd = accept4(FListen, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    if (static_cast<int>(FConnections.size()) >= FLimits.MaxConnections) {
      // Room for the newcomer: the connection idle longest goes, if it has
      // been quiet for a while; a working client between two requests is never
      // closed for a newcomer, which is answered busy instead.
      // Else the one that has been sending its header section for the longest
      // time goes (a connection that has sent nothing since it came, for a
      // second, counts from then): connections that hold a request half sent
      // cannot shut a client that sends a whole one out.
      const TClock::time_point now = TClock::now(), quietSince = now - FLimits.QuietTime,
                               silentSince = now - std::chrono::seconds(1);
      TConnection *oldest = nullptr, *slowest = nullptr, *refused = nullptr;
      for (auto& [id, connection] : FConnections) {
        // A connection whose answer is held back (a refusal) goes first.
        if (connection->Delayed) refused = connection.get();
        if (connection->Phase != phReading) continue;
        const THttpRequestFramer::TState state = connection->Framer->State();
        if (state == THttpRequestFramer::fsIdle && connection->LastActivity <= quietSince &&
            (!oldest || connection->LastActivity < oldest->LastActivity))
          oldest = connection.get();
        const bool unfinished =
            state == THttpRequestFramer::fsHeaders ||
            (state == THttpRequestFramer::fsIdle && !connection->Served && connection->HeadersSince <= silentSince);
        if (unfinished && (!slowest || connection->HeadersSince < slowest->HeadersSince)) slowest = connection.get();
      }
      if (refused) oldest = refused;
      if (!oldest) oldest = slowest;
      if (!oldest) {
        RefuseNewcomer(fd);
        continue;
      }
      Close(oldest->Id);
    }
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    auto connection = std::make_unique<TConnection>();
    connection->Id = FNextId++;
    connection->Fd = fd;
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &peer.sin_addr, text, sizeof(text))) connection->RemoteAddress = text;
    connection->LastActivity = connection->HeadersSince = TClock::now();
    connection->Deadline = connection->LastActivity + FLimits.IdleTime;
    TConnection* held = connection.get();
    connection->Framer =
        std::make_unique<THttpRequestFramer>(FLimits, [this, held](std::size_t ABytes) { return Hold(*held, ABytes); });
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.u64 = connection->Id;
    epoll_ctl(FEpoll, EPOLL_CTL_ADD, fd, &event);
    FConnections.emplace(connection->Id, std::move(connection));
    ++FOpen;
  }
}

const std::string& THttpFrontEnd::TImpl::BusyReply() {
  if (FBusyReply.empty()) {
    TScriptingHttpResponse response;
    try {
      response = FErrorReply(503, "Server busy");
    } catch (...) {
      response.Status = 503;
    }
    FBusyReply = Serialize(response, false, true, 1);
  }
  return FBusyReply;
}

void THttpFrontEnd::TImpl::RefuseNewcomer(int AFd) {
  // Sent at once on the new socket (whose buffer takes it whole) and closed:
  // the newcomer holds no place among the connections.
  const std::string& busy = BusyReply();
  if (send(AFd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0) {}
  shutdown(AFd, SHUT_WR);
  close(AFd);
}

void THttpFrontEnd::TImpl::CheckDeadlines() {
  const TClock::time_point now = TClock::now();
  std::vector<std::uint64_t> idle, late;
  for (auto& [id, connection] : FConnections) {
    if (connection->Phase == phBusy || now < connection->Deadline) continue;
    if (connection->Phase == phReading && connection->Framer->State() != THttpRequestFramer::fsIdle) late.push_back(id);
    else idle.push_back(id);
  }
  for (const std::uint64_t id : idle) Close(id);
  for (const std::uint64_t id : late) {
    const auto found = FConnections.find(id);
    if (found != FConnections.end()) Refuse(*found->second, 408, "The request did not arrive in time.");
  }
}

void THttpFrontEnd::TImpl::ReadFrom(TConnection& AConnection, std::uint32_t AEvents) {
  const std::uint64_t id = AConnection.Id;
  if (AConnection.Phase == phDraining) {
    char sink[kReadChunk];
    // A round at a time, so that one client's flood does not hold the event thread.
    for (int round = 0; round < 64; ++round) {
      const ssize_t got = recv(AConnection.Fd, sink, sizeof(sink), 0);
      if (got > 0) {
        AConnection.Deadline = std::min(TClock::now() + kDrainQuiet, AConnection.DrainUntil);
        continue;
      }
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (got < 0 && errno == EINTR) continue;
      Close(id);
      return;
    }
    return;
  }
  if (!AConnection.Reading) {
    // While a request is answered the socket is not read: a broken connection
    // ends now, a client that has only finished sending is seen when reading
    // resumes (what it sent before is still answered).
    if (AEvents & (EPOLLHUP | EPOLLERR)) {
      Close(id);
      return;
    }
    if (AEvents & EPOLLRDHUP) {
      AConnection.PeerShut = true;
      UpdateEvents(AConnection);
    }
    return;
  }
  char buffer[kReadChunk];
  for (int round = 0; round < 16; ++round) {
    const ssize_t got = recv(AConnection.Fd, buffer, sizeof(buffer), 0);
    if (got > 0) {
      AConnection.In.append(buffer, static_cast<std::size_t>(got));
      AConnection.LastActivity = TClock::now();
      // Framed at once, so that no more than a read beyond a limit is ever held.
      Advance(AConnection);
      const auto found = FConnections.find(id);
      if (found == FConnections.end()) return;
      // Answered, refused (and draining from the next event on) or closed.
      if (!AConnection.Reading || AConnection.Phase != phReading) return;
      if (static_cast<std::size_t>(got) < sizeof(buffer)) return;
      continue;
    }
    if (got == 0) {
      AConnection.ReadClosed = true;
      break;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) return;
    if (errno == EINTR) continue;
    Close(id);
    return;
  }
  // The client has finished sending and nothing it sent waits for an answer.
  if (AConnection.ReadClosed) Close(id);
}

void THttpFrontEnd::TImpl::Advance(TConnection& AConnection) {
  if (AConnection.Phase != phReading) return;
  THttpRequestFramer& framer = *AConnection.Framer;
  const THttpRequestFramer::TState before = framer.State();
  const THttpRequestFramer::TStep step = framer.Advance(AConnection.In);
  const THttpRequestFramer::TState after = framer.State();
  // The header section's time runs from its first byte, the body's from the
  // end of the header section; a request that ends goes on without them.
  if (after != before) {
    if (after == THttpRequestFramer::fsHeaders) {
      AConnection.HeadersSince = TClock::now();
      AConnection.Deadline = AConnection.HeadersSince + FLimits.HeaderTime;
    } else if (after == THttpRequestFramer::fsBody || after == THttpRequestFramer::fsChunks)
      AConnection.Deadline = TClock::now() + FLimits.BodyTime;
    else if (after == THttpRequestFramer::fsIdle) AConnection.Deadline = TClock::now() + FLimits.IdleTime;
  }
  if (framer.TakeSendContinue()) {
    static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    send(AConnection.Fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
  }
  if (step.Kind == THttpRequestFramer::skRefuse) Refuse(AConnection, step.Status, step.Reason);
  else if (step.Kind == THttpRequestFramer::skRequest) Dispatch(AConnection);
}

bool THttpFrontEnd::TImpl::Hold(TConnection& AConnection, std::size_t ABytes) {
  // A small body may use the room kept for small requests; a larger one gets
  // what replies nobody reads give up, else the request is refused.
  const std::size_t limit = AConnection.Held + ABytes <= FLimits.SmallRequest ? FLimits.MaxHeld : LargeLimit();
  if (UsedAgainst(limit) + ABytes > limit && !DropStalledReplies(ABytes, AConnection.Id, limit)) return false;
  FHeld += ABytes;
  AConnection.Held += ABytes;
  NoteUsed();
  return true;
}

void THttpFrontEnd::TImpl::Release(TConnection& AConnection) {
  FHeld -= std::min(FHeld, AConnection.Held);
  AConnection.Held = 0;
  NoteUsed();
}

void THttpFrontEnd::TImpl::Dispatch(TConnection& AConnection) {
  AConnection.Phase = phBusy;
  AConnection.Served = true;
  AConnection.Reading = false;
  UpdateEvents(AConnection);
  THttpRequestFramer& framer = *AConnection.Framer;
  const bool close = !framer.KeepAlive(), head = framer.Head();
  TTask task;
  task.Id = AConnection.Id;
  task.Request = framer.TakeRequest();
  task.Request.RemoteAddress = AConnection.RemoteAddress;
  task.Close = close;
  task.Head = head;
  task.Small = task.Request.Body.size() <= FLimits.SmallRequest;
  task.Program = FNeedsProgram && FNeedsProgram(task.Request);
  if (!task.Small) task.Work = FWorkNeed ? FWorkNeed(task.Request) : FLimits.WorkPerBodyByte * task.Request.Body.size();
  if (task.Program && FProgramWaiting.size() >= static_cast<std::size_t>(std::max(0, FLimits.MaxProgramWaiting))) {
    AnswerBusy(task.Id);
    return;
  }
  (task.Program ? FProgramWaiting : task.Small ? FSmallWaiting : FLargeWaiting).push_back(std::move(task));
  Schedule();
}

void THttpFrontEnd::TImpl::Schedule() {
  if (FClosing) {
    std::vector<std::uint64_t> waiting;
    for (const std::deque<TTask>* queue : {&FSmallWaiting, &FLargeWaiting, &FProgramWaiting})
      for (const TTask& task : *queue) waiting.push_back(task.Id);
    FSmallWaiting.clear();
    FLargeWaiting.clear();
    FProgramWaiting.clear();
    for (const std::uint64_t id : waiting) AnswerBusy(id);
    return;
  }
  const int largeWorkers = std::max(1, FLimits.Workers - std::max(0, FLimits.SmallWorkers));
  const std::size_t largeLimit = LargeLimit();
  const int programWorkers = std::max(1, std::min(FLimits.MaxProgramAnswering, largeWorkers));
  while (FAnswering < FLimits.Workers) {
    // Small requests first, then those of the program's thread while they
    // hold few workers, then larger ones while they leave workers to the small.
    std::deque<TTask>* queue = nullptr;
    if (!FSmallWaiting.empty()) queue = &FSmallWaiting;
    else if (!FProgramWaiting.empty() && FProgramAnswering < programWorkers &&
             (FProgramWaiting.front().Small || FLargeAnswering < largeWorkers))
      queue = &FProgramWaiting;
    else if (!FLargeWaiting.empty() && FLargeAnswering < largeWorkers) queue = &FLargeWaiting;
    if (!queue) return;
    TTask task = std::move(queue->front());
    queue->pop_front();
    const bool small = task.Small;
    // The connection may have gone while its request waited.
    if (FConnections.find(task.Id) == FConnections.end()) continue;
    // Room for the reply and the work before the work: what is done is kept.
    // A need beyond what the budget gives any one request (its body held
    // already) is met by all of it: such a request runs alone.
    const std::size_t room = small ? FLimits.SmallReplyRoom : FLimits.ReplyRoom;
    const std::size_t limit = small ? FLimits.MaxHeld : largeLimit;
    const auto found = FConnections.find(task.Id);
    const std::size_t body = found->second->Held;
    task.Work = std::min(task.Work, limit - std::min(limit, body + room));
    const std::size_t need = room + task.Work;
    if (UsedAgainst(limit) + need > limit && !DropStalledReplies(need, task.Id, limit)) {
      AnswerBusy(task.Id);
      continue;
    }
    task.Room = room;
    FReplyRoomSet += room;
    if (small) FSmallRoomSet += room;
    FWorkSet += task.Work;
    NoteUsed();
    ++FAnswering;
    if (!small) ++FLargeAnswering;
    if (task.Program) ++FProgramAnswering;
    {
      std::lock_guard guard(FTaskLock);
      FTasks.push_back(std::move(task));
    }
    FTaskReady.notify_one();
  }
}

void THttpFrontEnd::TImpl::AnswerBusy(std::uint64_t AId) {
  const auto found = FConnections.find(AId);
  if (found == FConnections.end()) return;
  Release(*found->second);
  Queue(*found->second, BusyReply(), true);
}

void THttpFrontEnd::TImpl::Refuse(TConnection& AConnection, int AStatus, const std::string& AReason) {
  Release(AConnection);
  AConnection.Framer.reset();
  AConnection.In.clear();
  AConnection.In.shrink_to_fit();
  AConnection.Reading = false;
  TScriptingHttpResponse response;
  try {
    response = FErrorReply(AStatus, AReason);
  } catch (...) {
    response.Status = AStatus;
  }
  Queue(AConnection, Serialize(response, false, true, 1), true);
}

void THttpFrontEnd::TImpl::ReleaseOut(TConnection& AConnection) {
  FRepliesHeld -= std::min(FRepliesHeld, AConnection.OutHeld);
  AConnection.OutHeld = 0;
  FRepliesHeldNow = FRepliesHeld;
  NoteUsed();
}

bool THttpFrontEnd::TImpl::DropStalledReplies(std::size_t ARoom, std::uint64_t AKeep, std::size_t ALimit) {
  const TClock::time_point stalledSince = TClock::now() - FLimits.StallTime;
  const std::size_t limit = ALimit ? ALimit : FLimits.MaxHeld;
  while (UsedAgainst(limit) + ARoom > limit) {
    // The reply whose client has taken nothing of it for the longest time gives way.
    TConnection* stalled = nullptr;
    for (auto& [id, connection] : FConnections)
      if (id != AKeep && connection->OutHeld > 0 && connection->WrittenAt <= stalledSince &&
          (!stalled || connection->WrittenAt < stalled->WrittenAt))
        stalled = connection.get();
    if (!stalled) return false;
    Close(stalled->Id);
  }
  return true;
}

std::string THttpFrontEnd::TImpl::MakeRoomFor(std::uint64_t AId, std::string ABytes, bool& AClose) {
  if (DropStalledReplies(ABytes.size(), AId)) return ABytes;
  AClose = true;
  return BusyReply();
}

void THttpFrontEnd::TImpl::Queue(TConnection& AConnection, std::string ABytes, bool AClose) {
  FRepliesHeld += ABytes.size();
  FRepliesHeldNow = FRepliesHeld;
  NoteUsed();
  AConnection.OutHeld += ABytes.size();
  AConnection.WrittenAt = TClock::now();
  if (AConnection.Out.empty()) {
    AConnection.Out = std::move(ABytes);
    AConnection.OutSent = 0;
  } else {
    AConnection.Out += ABytes;
  }
  AConnection.CloseAfterWrite = AConnection.CloseAfterWrite || AClose;
  AConnection.Phase = phWriting;
  AConnection.Deadline = TClock::now() + FLimits.WriteTime;
  WriteTo(AConnection);
}

void THttpFrontEnd::TImpl::WriteTo(TConnection& AConnection) {
  if (AConnection.Phase != phWriting) return;
  const std::uint64_t id = AConnection.Id;
  while (AConnection.OutSent < AConnection.Out.size()) {
    const ssize_t sent = send(AConnection.Fd, AConnection.Out.data() + AConnection.OutSent,
                              AConnection.Out.size() - AConnection.OutSent, MSG_NOSIGNAL);
    if (sent > 0) {
      AConnection.OutSent += static_cast<std::size_t>(sent);
      AConnection.LastActivity = AConnection.WrittenAt = TClock::now();
      continue;
    }
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      AConnection.Writing = true;
      UpdateEvents(AConnection);
      return;
    }
    if (sent < 0 && errno == EINTR) continue;
    Close(id);
    return;
  }
  // What a big reply held goes back to the system once it is sent.
  const bool trim = AConnection.Out.size() >= kTrimAfter;
  AConnection.Out = std::string();
  AConnection.OutSent = 0;
  AConnection.Writing = false;
  ReleaseOut(AConnection);
  if (trim) malloc_trim(0);
  if (FClosing) {
    Close(id);
    return;
  }
  if (AConnection.CloseAfterWrite) {
    if (AConnection.ReadClosed) {
      Close(id);
      return;
    }
    // What the client still sends is dropped for a while, so that it reads the answer.
    shutdown(AConnection.Fd, SHUT_WR);
    AConnection.Phase = phDraining;
    AConnection.DrainUntil = TClock::now() + kDrainTime;
    AConnection.Deadline = TClock::now() + kDrainQuiet;
    AConnection.Reading = true;
    UpdateEvents(AConnection);
    return;
  }
  AConnection.Phase = phReading;
  AConnection.Deadline = TClock::now() + FLimits.IdleTime;
  AConnection.Reading = true;
  UpdateEvents(AConnection);
  // The next request may be buffered already (pipelining).
  Advance(AConnection);
  if (FConnections.find(id) == FConnections.end()) return;
  if (AConnection.ReadClosed && AConnection.Phase == phReading) Close(id);
}

void THttpFrontEnd::TImpl::UpdateEvents(TConnection& AConnection) {
  epoll_event event{};
  event.events = AConnection.PeerShut ? 0u : static_cast<std::uint32_t>(EPOLLRDHUP);
  if (AConnection.Reading) event.events |= EPOLLIN;
  if (AConnection.Writing) event.events |= EPOLLOUT;
  event.data.u64 = AConnection.Id;
  epoll_ctl(FEpoll, EPOLL_CTL_MOD, AConnection.Fd, &event);
}

void THttpFrontEnd::TImpl::Close(std::uint64_t AId) {
  const auto found = FConnections.find(AId);
  if (found == FConnections.end()) return;
  TConnection& connection = *found->second;
  // A connection that goes with a big body or reply gives that memory back
  // to the system, as a request that ends does.
  const bool trim =
      connection.Held >= kTrimAfter || connection.Out.size() >= kTrimAfter || connection.In.capacity() >= kTrimAfter;
  Release(connection);
  ReleaseOut(connection);
  epoll_ctl(FEpoll, EPOLL_CTL_DEL, connection.Fd, nullptr);
  close(connection.Fd);
  FConnections.erase(found);
  --FOpen;
  if (trim) malloc_trim(0);
}

void THttpFrontEnd::TImpl::TakeCompletions() {
  std::vector<TCompletion> done;
  {
    std::lock_guard guard(FDoneLock);
    done.swap(FDone);
  }
  for (TCompletion& completion : done) {
    FReplyRoomSet -= std::min(FReplyRoomSet, completion.Room);
    if (completion.Small) FSmallRoomSet -= std::min(FSmallRoomSet, completion.Room);
    FWorkSet -= std::min(FWorkSet, completion.Work);
    NoteUsed();
    --FAnswering;
    if (!completion.Small) --FLargeAnswering;
    if (completion.Program) --FProgramAnswering;
    const auto found = FConnections.find(completion.Id);
    if (found == FConnections.end()) continue;
    TConnection& connection = *found->second;
    Release(connection);
    bool close = completion.Close;
    if (completion.Delay.count() > 0) {
      // Held back: a short answer that ends the connection.
      connection.Delayed = true;
      FDelayed.emplace(TClock::now() + completion.Delay, std::make_pair(completion.Id, std::move(completion.Bytes)));
      continue;
    }
    // A reply within the room set aside for it fits; a larger one takes the
    // place of stalled replies, else it is answered busy.
    std::string bytes = completion.Bytes.size() <= completion.Room
                            ? std::move(completion.Bytes)
                            : MakeRoomFor(completion.Id, std::move(completion.Bytes), close);
    Queue(connection, std::move(bytes), close);
  }
  if (!done.empty()) Schedule();
}

void THttpFrontEnd::TImpl::SendDelayed() {
  const TClock::time_point now = TClock::now();
  while (!FDelayed.empty() && FDelayed.begin()->first <= now) {
    auto [id, bytes] = std::move(FDelayed.begin()->second);
    FDelayed.erase(FDelayed.begin());
    const auto found = FConnections.find(id);
    if (found == FConnections.end()) continue;
    found->second->Delayed = false;
    Queue(*found->second, std::move(bytes), true);
  }
}

// ---------------------------------------------------------------------------

THttpFrontEnd::THttpFrontEnd(THandler AHandler, TErrorReply AErrorReply, TScriptingHttpLimits ALimits,
                             TNeedsProgram ANeedsProgram, TWorkNeed AWorkNeed)
    : FImpl(std::make_unique<TImpl>(std::move(AHandler), std::move(AErrorReply), ALimits, std::move(ANeedsProgram),
                                    std::move(AWorkNeed))) {}

THttpFrontEnd::~THttpFrontEnd() = default;

bool THttpFrontEnd::Start(const std::string& AAddress, int APort, std::string& AError) {
  return FImpl->Start(AAddress, APort, AError);
}

void THttpFrontEnd::Stop() { FImpl->Stop(); }

bool THttpFrontEnd::Running() const { return FImpl->Running(); }

int THttpFrontEnd::OpenConnections() const { return FImpl->OpenConnections(); }

std::size_t THttpFrontEnd::RepliesHeld() const { return FImpl->RepliesHeld(); }

std::size_t THttpFrontEnd::BudgetHeld() const { return FImpl->BudgetHeld(); }

}  // namespace qvx
