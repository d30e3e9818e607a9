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
#include <tuple>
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
constexpr auto kTrimEvery = std::chrono::milliseconds(250);
// A body's text grows from this size on, doubling: bodies that come a byte at
// a time hold a few bytes each.
constexpr std::size_t kLeastBodyRoom = 256;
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

std::size_t TScriptingHttpRequest::BodySize() const {
  std::size_t size = Body.size();
  for (const std::string& part : BodyParts) size += part.size();
  return size;
}

void JoinBody(TScriptingHttpRequest& ARequest) {
  if (ARequest.BodyParts.empty()) return;
  const std::size_t size = ARequest.BodySize();
  // The room for the joined text was held beside the parts.
  std::size_t held = size;
  std::string joined;
  joined.reserve(size);
  for (std::string& part : ARequest.BodyParts) {
    joined.append(part);
    held += TextHeld(part);
    FreeText(part);
  }
  joined.append(ARequest.Body);
  held += TextHeld(ARequest.Body);
  FreeText(ARequest.Body);
  std::vector<std::string>().swap(ARequest.BodyParts);
  ARequest.Body = std::move(joined);
  if (!ARequest.Cost) return;
  const std::size_t now = TextHeld(ARequest.Body);
  if (now < held) ARequest.Cost->Give(held - now);
  else ARequest.Cost->Force(now - held);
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

THttpRequestFramer::THttpRequestFramer(const TScriptingHttpLimits& ALimits, std::function<bool(std::ptrdiff_t)> AHold)
    : FLimits(ALimits), FHold(std::move(AHold)) {
  // A part holds more than a short text's own room.
  FLimits.BodyPart = std::max<std::size_t>(FLimits.BodyPart, 16);
}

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
  if (!FRequest.BodyParts.empty()) {
    // The parts are joined by the worker that serves the request: room for
    // the joined text beside them.
    const std::size_t joined = BodySize();
    if (FHold && !FHold(static_cast<std::ptrdiff_t>(joined))) return Refused(503, kServerBusy);
    FJoinHeld = joined;
  }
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
  FPartsSize = FPartsHeld = FJoinHeld = 0;
  FChunkLeft = 0;
  FChunkData = FTrailers = FSendContinue = false;
  return request;
}

std::size_t THttpRequestFramer::BodyHeld() const {
  const std::size_t last = TextHeld(FRequest.Body);
  return FPartsHeld + last + FJoinHeld;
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
    // The body is held as its bytes come, not as its length is announced.
    FSendContinue = !expect.empty() && FAt >= ABuffer.size();
    if (chunked) {
      FState = fsChunks;
      FChunkLeft = 0;
      FChunkData = false;
      FTrailers = false;
    } else {
      FState = fsBody;
    }
    return Continue();
  }
  return Complete();
}

bool THttpRequestFramer::GrowFirstPart(std::size_t ANeed, std::uint64_t ALast) {
  std::string& body = FRequest.Body;
  // Doubling, within what the body may come to and the part's size: a few
  // short copies in all, and no more held than twice what has come.
  std::size_t capacity = std::max({ANeed, 2 * body.capacity(), kLeastBodyRoom});
  capacity = std::min(capacity, std::max(ANeed, FLimits.BodyPart));
  capacity = static_cast<std::size_t>(std::max<std::uint64_t>(ANeed, std::min<std::uint64_t>(capacity, ALast)));
  if (FHold && !FHold(static_cast<std::ptrdiff_t>(capacity))) return false;
  std::string grown;
  grown.reserve(capacity);
  grown.append(body);
  body.swap(grown);
  const std::size_t before = TextHeld(grown);
  FreeText(grown);
  if (FHold)
    FHold(static_cast<std::ptrdiff_t>(body.capacity()) - static_cast<std::ptrdiff_t>(capacity) -
          static_cast<std::ptrdiff_t>(before));
  return true;
}

bool THttpRequestFramer::NewPart(std::uint64_t ALast) {
  std::string& body = FRequest.Body;
  const std::size_t size = BodySize();
  const std::size_t left = ALast > size
                               ? static_cast<std::size_t>(std::min<std::uint64_t>(ALast - size, FLimits.BodyPart))
                               : FLimits.BodyPart;
  const std::size_t want = std::max<std::size_t>(left, 1);
  if (FHold && !FHold(static_cast<std::ptrdiff_t>(want))) return false;
  FPartsSize += body.size();
  FPartsHeld += TextHeld(body);
  FRequest.BodyParts.push_back(std::move(body));
  body = std::string();
  body.reserve(want);
  const std::size_t got = TextHeld(body);
  if (FHold && got != want) FHold(static_cast<std::ptrdiff_t>(got) - static_cast<std::ptrdiff_t>(want));
  return true;
}

bool THttpRequestFramer::AppendBody(const std::string& AIn, std::size_t AAt, std::size_t ABytes, std::uint64_t ALast) {
  std::string& body = FRequest.Body;
  while (ABytes > 0) {
    std::size_t room = body.capacity() - body.size();
    if (room < ABytes && FRequest.BodyParts.empty() && body.capacity() < FLimits.BodyPart) {
      if (!GrowFirstPart(std::min(body.size() + ABytes, FLimits.BodyPart), ALast)) return false;
      room = body.capacity() - body.size();
    }
    if (room == 0) {
      if (!NewPart(ALast)) return false;
      room = body.capacity() - body.size();
    }
    const std::size_t take = std::min(room, ABytes);
    body.append(AIn, AAt, take);
    AAt += take;
    ABytes -= take;
  }
  return true;
}

THttpRequestFramer::TStep THttpRequestFramer::FrameBody(std::string& in) {
  const std::size_t want = static_cast<std::size_t>(FBodyLength) - BodySize();
  const std::size_t take = std::min(want, in.size() - FAt);
  if (take > 0 && !AppendBody(in, FAt, take, FBodyLength)) return Refused(503, "Server busy");
  FAt += take;
  if (BodySize() < FBodyLength) return {};
  return Complete();
}

THttpRequestFramer::TStep THttpRequestFramer::FrameChunks(std::string& in) {
  std::size_t at = FAt;
  bool complete = false;
  for (;;) {
    if (FChunkData) {
      const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(FChunkLeft, in.size() - at));
      if (take > 0 && !AppendBody(in, at, take, FLimits.MaxBody)) {
        FAt = at;
        return Refused(503, "Server busy");
      }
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
    if (BodySize() + value > FLimits.MaxBody) {
      return Refused(413, "");
    }
    FChunkLeft = value;
    FChunkData = true;
  }
  FAt = at;
  if (!complete) return {};
  return Complete();
}

// ---------------------------------------------------------------------------

namespace http_front_end_detail {

// A handler's answer as the whole of a job.
class THandlerJob : public THttpJob {
public:
  THandlerJob(const THttpFrontEnd::THandler& AHandler, TScriptingHttpRequest& ARequest)
      : FHandler(AHandler), FRequest(ARequest) {}
  TStep Run(TClock::time_point) override {
    Response = FHandler(FRequest);
    return jsDone;
  }

private:
  const THttpFrontEnd::THandler& FHandler;
  TScriptingHttpRequest& FRequest;
};

// A job whose answer is made already.
class TAnsweredJob : public THttpJob {
public:
  explicit TAnsweredJob(TScriptingHttpResponse AResponse) { Response = std::move(AResponse); }
  TStep Run(TClock::time_point) override { return jsDone; }
};

}  // namespace http_front_end_detail

class THttpFrontEnd::TImpl {
public:
  TImpl(TJobMaker AJobMaker, TErrorReply AErrorReply, TScriptingHttpLimits ALimits)
      : FJobMaker(std::move(AJobMaker)), FErrorReply(std::move(AErrorReply)), FLimits(ALimits) {
    if (FLimits.Workers <= 0) FLimits.Workers = static_cast<int>(std::max(16u, std::thread::hardware_concurrency()));
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
      FLimits.MaxConnections = std::max(16, std::min(FLimits.MaxConnections, static_cast<int>(files.rlim_cur) - 64));
    FBudget = std::make_shared<TServerBudget>(FLimits.MaxHeld, TServerBudget::TKept{FLimits.TinyRoom, FLimits.TinyHold},
                                              TServerBudget::TKept{FLimits.SmallRoom, FLimits.LightHold});
  }

  ~TImpl() { Stop(); }

  bool Start(const std::string& AAddress, int APort, std::string& AError);
  void Stop();
  bool Running() const { return FRunning; }
  int OpenConnections() const { return FOpen; }
  std::size_t RepliesHeld() const { return FRepliesHeldNow; }
  const std::shared_ptr<TServerBudget>& Budget() const { return FBudget; }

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
    // Bytes read and not yet framed; what their text holds is taken from BufferCost.
    std::string In;
    std::shared_ptr<TRequestCost> BufferCost;
    std::size_t InHeld = 0;
    // The request under way from its first body byte until its reply is sent:
    // its body, its work and its reply.
    std::shared_ptr<TRequestCost> Cost;
    // The reply: its parts, sent one after the other.
    std::vector<std::string> Out;
    std::size_t OutPart = 0, OutSent = 0, OutBytes = 0;
    bool CloseAfterWrite = false;
    bool ReadClosed = false;
    bool PeerShut = false;
    bool Reading = true;
    bool Writing = false;
    // Draining ends by then at the latest.
    TClock::time_point DrainUntil;
    std::unique_ptr<THttpRequestFramer> Framer;
    // Since when the client has taken nothing of the reply.
    TClock::time_point WrittenAt;
    // Since when the request being framed is under way (before the first
    // request: since the connection came).
    TClock::time_point HeadersSince;
    // Whether a request of it has been taken up.
    bool Served = false;
    // Its answer is held back (and it may give way to a newcomer).
    bool Delayed = false;
  };

  // A framed request, from its framing until its reply is handed back.
  struct TTask {
    std::uint64_t Id = 0;
    std::uint64_t Sequence = 0;
    TScriptingHttpRequest Request;
    std::unique_ptr<THttpJob> Job;
    std::shared_ptr<TRequestCost> Cost;
    // Whether the reply ends the connection and whether it is a HEAD.
    bool Close = false, Head = false;
    int MinorVersion = 1;
    // The body's size, and whether any of the work has run.
    std::size_t BodySize = 0;
    bool Started = false;
  };

  // The work waiting for a worker, in the order of the least served, and the
  // work another thread holds; shared with the resume functions, which may
  // outlive the front end.
  struct TPool {
    std::mutex Lock;
    std::condition_variable Ready;
    // By (time had, and for work not yet begun its body's size, arrival): the
    // least served first, and of a burst of new requests the smallest, which
    // take the least of a worker before their first slice ends.
    std::map<std::tuple<std::int64_t, std::size_t, std::uint64_t>, std::unique_ptr<TTask>> Waiting;
    std::unordered_map<std::uint64_t, std::unique_ptr<TTask>> Parked;
    // Resumed before the worker that ran it had parked it.
    std::unordered_map<std::uint64_t, bool> ResumedEarly;
    int Idle = 0;
    bool Stopping = false;

    void Put(std::unique_ptr<TTask> ATask) {
      const std::int64_t time = ATask->Cost->Time().count();
      const std::tuple<std::int64_t, std::size_t, std::uint64_t> key{time, ATask->Started ? 0 : ATask->BodySize,
                                                                     ATask->Sequence};
      Waiting.emplace(key, std::move(ATask));
    }
    void Resume(std::uint64_t ASequence) {
      {
        std::lock_guard guard(Lock);
        if (Stopping) return;
        const auto found = Parked.find(ASequence);
        if (found == Parked.end()) {
          ResumedEarly[ASequence] = true;
          return;
        }
        std::unique_ptr<TTask> task = std::move(found->second);
        Parked.erase(found);
        Put(std::move(task));
      }
      Ready.notify_one();
    }
  };

  struct TCompletion {
    std::uint64_t Id = 0;
    std::shared_ptr<TRequestCost> Cost;
    std::string Head, Body;
    bool Close = false;
    std::chrono::milliseconds Delay{0};
    std::shared_ptr<void> Kept;
  };

  struct TDelayedAnswer {
    std::uint64_t Id = 0;
    std::string Head, Body;
    bool Close = true;
    std::shared_ptr<void> Kept;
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
  // Answers a request that was not taken up with 503 "Server busy".
  void AnswerBusy(std::uint64_t AId);
  void Refuse(TConnection& AConnection, int AStatus, const std::string& AReason);
  void Queue(TConnection& AConnection, std::string AHead, std::string ABody, bool AClose);
  void UpdateEvents(TConnection& AConnection);
  void Close(std::uint64_t AId);
  void TakeCompletions();
  // Sends the answers held back whose time has come.
  void SendDelayed();
  // The body's growth of the connection's request (bytes taken, or given back when negative).
  bool HoldBody(TConnection& AConnection, std::ptrdiff_t ABytes);
  // Takes (or gives back) what the text of the bytes read and not yet framed holds now.
  bool HoldIn(TConnection& AConnection);
  void ReleaseOut(TConnection& AConnection);
  // Drops the replies nobody has read for a while (not AKeep's), the longest
  // unread first, until ARoom is free for a heavy holder; false when too few are stalled.
  bool DropStalledReplies(std::size_t ARoom, std::uint64_t AKeep = 0);
  const std::string& BusyReply();
  std::string SerializeHead(const TScriptingHttpResponse& AResponse, bool AHead, bool AClose, int AMinorVersion) const;
  // A worker's task (under the pool's lock): the least served that it may take, or none.
  std::unique_ptr<TTask> PickLocked();
  void Work();
  void Complete(std::unique_ptr<TTask> ATask);
  // Answers the requests whose work has not begun busy (when stopping).
  void AnswerUnstartedBusy();

  TJobMaker FJobMaker;
  TErrorReply FErrorReply;
  TScriptingHttpLimits FLimits;
  std::shared_ptr<TServerBudget> FBudget;

  int FListen = -1, FEpoll = -1, FWake = -1;
  std::thread FThread;
  std::vector<std::thread> FWorkers;
  std::atomic<bool> FRunning{false}, FStopRequested{false};
  // Stopping: no new connections or requests, the replies under way are written.
  bool FClosing = false;
  std::atomic<int> FOpen{0};

  // Owned by the event thread.
  std::unordered_map<std::uint64_t, std::unique_ptr<TConnection>> FConnections;
  std::uint64_t FNextId = 2, FNextSequence = 1;
  std::size_t FRepliesHeld = 0;
  std::atomic<std::size_t> FRepliesHeldNow{0};
  // Answers held back until their time.
  std::multimap<TClock::time_point, TDelayedAnswer> FDelayed;
  TClock::time_point FLastCheck;
  // Memory freed by big requests goes back to the system on a thread of its
  // own, a few times a second at most: trimming walks the whole heap, which
  // on the event thread held every connection back for up to a tenth of a
  // second.
  std::thread FTrimmer;
  std::mutex FTrimLock;
  std::condition_variable FTrimWake;
  bool FTrimDue = false, FTrimStopping = false;
  void RequestTrim();
  void Trim();
  // The answer to a newcomer beyond the limit, made once.
  std::string FBusyReply;

  std::shared_ptr<TPool> FPool = std::make_shared<TPool>();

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
  FStopRequested = false;
  FClosing = false;
  FPool = std::make_shared<TPool>();
  FRunning = true;
  for (int i = 0; i < FLimits.Workers; ++i) FWorkers.emplace_back([this] { Work(); });
  FTrimStopping = FTrimDue = false;
  FTrimmer = std::thread([this] { Trim(); });
  FThread = std::thread([this] { Loop(); });
  return true;
}

void THttpFrontEnd::TImpl::RequestTrim() {
  {
    std::lock_guard guard(FTrimLock);
    FTrimDue = true;
  }
  FTrimWake.notify_one();
}

void THttpFrontEnd::TImpl::Trim() {
  std::unique_lock lock(FTrimLock);
  for (;;) {
    FTrimWake.wait(lock, [this] { return FTrimDue || FTrimStopping; });
    if (FTrimStopping) return;
    FTrimDue = false;
    // A trim holds each arena's lock while it walks it, and every thread that
    // allocates from that arena waits meanwhile (the event thread too, for a
    // tenth of a second under load). Waiting under load until the requests
    // held little kept the memory of those that ended for longer (the peaks
    // of heavy mixes 20-40 MB higher) and left newcomers no quicker.
    lock.unlock();
    malloc_trim(0);
    lock.lock();
    // The trims after a burst of big requests come together into one.
    if (FTrimWake.wait_for(lock, kTrimEvery, [this] { return FTrimStopping; })) return;
  }
}

void THttpFrontEnd::TImpl::Stop() {
  if (!FRunning) return;
  // The event thread answers the requests under way, then ends; the workers after it.
  FStopRequested = true;
  const std::uint64_t one = 1;
  if (write(FWake, &one, sizeof(one)) < 0) {}
  if (FThread.joinable()) FThread.join();
  {
    std::lock_guard guard(FPool->Lock);
    FPool->Stopping = true;
    FPool->Waiting.clear();
    FPool->Parked.clear();
    FPool->ResumedEarly.clear();
  }
  FPool->Ready.notify_all();
  for (std::thread& worker : FWorkers) worker.join();
  FWorkers.clear();
  {
    std::lock_guard guard(FTrimLock);
    FTrimStopping = true;
  }
  FTrimWake.notify_one();
  if (FTrimmer.joinable()) FTrimmer.join();
  close(FEpoll);
  close(FWake);
  FEpoll = FWake = -1;
  FDone.clear();
  FDelayed.clear();
  FRunning = false;
}

std::unique_ptr<THttpFrontEnd::TImpl::TTask> THttpFrontEnd::TImpl::PickLocked() {
  TPool& pool = *FPool;
  // The idle workers, this one among them: the last few take only light work.
  const bool mayTakeHeavy = pool.Idle - 1 >= std::max(0, FLimits.SmallWorkers);
  for (auto it = pool.Waiting.begin(); it != pool.Waiting.end(); ++it) {
    const TTask& task = *it->second;
    const bool heavy = task.Cost->Heavy() || task.Cost->Time() >= FLimits.HeavyTime;
    if (heavy && !mayTakeHeavy) continue;
    std::unique_ptr<TTask> taken = std::move(it->second);
    pool.Waiting.erase(it);
    return taken;
  }
  return nullptr;
}

void THttpFrontEnd::TImpl::Work() {
  const std::shared_ptr<TPool> pool = FPool;
  for (;;) {
    std::unique_ptr<TTask> task;
    {
      std::unique_lock lock(pool->Lock);
      ++pool->Idle;
      pool->Ready.wait(lock, [&] {
        if (pool->Stopping) return true;
        task = PickLocked();
        return task != nullptr;
      });
      --pool->Idle;
      if (pool->Stopping) return;
    }
    const TClock::time_point start = TClock::now();
    THttpJob::TStep step = THttpJob::jsDone;
    try {
      if (!task->Job) {
        const std::uint64_t sequence = task->Sequence;
        std::function<void()> resume = [weak = std::weak_ptr<TPool>(pool), sequence] {
          if (const std::shared_ptr<TPool> owner = weak.lock()) owner->Resume(sequence);
        };
        // A body that came in parts is joined here, not on the event thread.
        JoinBody(task->Request);
        task->Job = FJobMaker(task->Request, std::move(resume));
      }
      task->Started = true;
      step = task->Job->Run(start + FLimits.Slice);
    } catch (...) {
      step = THttpJob::jsDone;
      TScriptingHttpResponse failed;
      try {
        failed = FErrorReply(500, "");
      } catch (...) {
        failed.Status = 500;
      }
      task->Job = std::make_unique<TAnsweredJob>(std::move(failed));
    }
    task->Cost->AddTime(TClock::now() - start);
    if (step == THttpJob::jsDone) {
      Complete(std::move(task));
      continue;
    }
    {
      std::lock_guard guard(pool->Lock);
      if (step == THttpJob::jsParked) {
        const auto early = pool->ResumedEarly.find(task->Sequence);
        if (early == pool->ResumedEarly.end()) {
          const std::uint64_t sequence = task->Sequence;
          pool->Parked.emplace(sequence, std::move(task));
          continue;
        }
        pool->ResumedEarly.erase(early);
      }
      pool->Put(std::move(task));
    }
    pool->Ready.notify_one();
  }
}

void THttpFrontEnd::TImpl::Complete(std::unique_ptr<TTask> ATask) {
  TScriptingHttpResponse response = std::move(ATask->Job->Response);
  // The work and the request (its body) are freed before the reply waits for the event thread.
  ATask->Job.reset();
  ATask->Request = TScriptingHttpRequest();
  const bool close = ATask->Close || response.Close;
  TCompletion completion;
  completion.Id = ATask->Id;
  completion.Cost = ATask->Cost;
  completion.Head = SerializeHead(response, ATask->Head, close, ATask->MinorVersion);
  if (!ATask->Head) completion.Body = std::move(response.Body);
  completion.Close = close;
  completion.Delay = response.Delay;
  completion.Kept = std::move(response.KeptUntilSent);
  response = TScriptingHttpResponse();
  // From now on the request holds its reply only.
  completion.Cost->SetHeld(completion.Head.size() + completion.Body.capacity());
  // What a big request's work held goes back to the system, not only to the
  // allocator's free lists of this thread.
  if (ATask->BodySize >= kTrimAfterBody || completion.Body.size() >= kTrimAfter) RequestTrim();
  ATask.reset();
  {
    std::lock_guard guard(FDoneLock);
    FDone.push_back(std::move(completion));
  }
  const std::uint64_t one = 1;
  if (write(FWake, &one, sizeof(one)) < 0) {}
}

std::string THttpFrontEnd::TImpl::SerializeHead(const TScriptingHttpResponse& AResponse, bool AHead, bool AClose,
                                                int AMinorVersion) const {
  std::string out;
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
  (void)AHead;
  return out;
}

void THttpFrontEnd::TImpl::AnswerUnstartedBusy() {
  std::vector<std::uint64_t> waiting;
  {
    std::lock_guard guard(FPool->Lock);
    for (auto it = FPool->Waiting.begin(); it != FPool->Waiting.end();) {
      if (it->second->Started) {
        ++it;
        continue;
      }
      waiting.push_back(it->second->Id);
      it = FPool->Waiting.erase(it);
    }
  }
  for (const std::uint64_t id : waiting) AnswerBusy(id);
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
      std::vector<std::uint64_t> delayed;
      for (const auto& [due, held] : FDelayed) delayed.push_back(held.Id);
      FDelayed.clear();
      for (const std::uint64_t id : delayed) Close(id);
      // The requests waiting for their turn are answered busy.
      AnswerUnstartedBusy();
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
      // Room for a larger request's reply, from replies nobody reads.
      if (FBudget->FreeForHeavy() < FLimits.ReplyRoom) DropStalledReplies(FLimits.ReplyRoom);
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
      // Else the one that has been sending its request (its header section
      // or its body) for the longest time goes (a connection that has sent
      // nothing since it came, for a second, counts from then): connections
      // that hold a request half sent cannot shut a client that sends a whole
      // one out.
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
            state == THttpRequestFramer::fsHeaders || state == THttpRequestFramer::fsBody ||
            state == THttpRequestFramer::fsChunks ||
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
    connection->BufferCost = std::make_shared<TRequestCost>(FBudget);
    TConnection* held = connection.get();
    connection->Framer = std::make_unique<THttpRequestFramer>(
        FLimits, [this, held](std::ptrdiff_t ABytes) { return HoldBody(*held, ABytes); });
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
      response = FErrorReply(503, kServerBusy);
    } catch (...) {
      response.Status = 503;
    }
    FBusyReply = SerializeHead(response, false, true, 1) + response.Body;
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

bool THttpFrontEnd::TImpl::HoldIn(TConnection& AConnection) {
  const std::size_t now = TextHeld(AConnection.In);
  if (now == AConnection.InHeld) return true;
  if (now < AConnection.InHeld) {
    AConnection.BufferCost->Give(AConnection.InHeld - now);
    AConnection.InHeld = now;
    return true;
  }
  if (!AConnection.BufferCost->Take(now - AConnection.InHeld)) return false;
  AConnection.InHeld = now;
  return true;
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
      // The bytes not yet framed are held as well: many connections that
      // each send a header section but for its end take room like bodies.
      if (!HoldIn(AConnection)) {
        Refuse(AConnection, 503, kServerBusy);
        return;
      }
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

bool THttpFrontEnd::TImpl::HoldBody(TConnection& AConnection, std::ptrdiff_t ABytes) {
  if (!AConnection.Cost) AConnection.Cost = std::make_shared<TRequestCost>(FBudget);
  if (ABytes < 0) {
    AConnection.Cost->Give(static_cast<std::size_t>(-ABytes));
    return true;
  }
  if (AConnection.Cost->Take(static_cast<std::size_t>(ABytes))) return true;
  // Replies nobody reads give way to a body that comes.
  return DropStalledReplies(static_cast<std::size_t>(ABytes), AConnection.Id) &&
         AConnection.Cost->Take(static_cast<std::size_t>(ABytes));
}

void THttpFrontEnd::TImpl::Dispatch(TConnection& AConnection) {
  AConnection.Phase = phBusy;
  AConnection.Served = true;
  AConnection.Reading = false;
  UpdateEvents(AConnection);
  THttpRequestFramer& framer = *AConnection.Framer;
  auto task = std::make_unique<TTask>();
  task->Id = AConnection.Id;
  task->Sequence = FNextSequence++;
  task->Close = !framer.KeepAlive();
  task->Head = framer.Head();
  task->Request = framer.TakeRequest();
  task->Request.RemoteAddress = AConnection.RemoteAddress;
  task->MinorVersion = task->Request.MinorVersion;
  task->BodySize = task->Request.BodySize();
  if (!AConnection.Cost) AConnection.Cost = std::make_shared<TRequestCost>(FBudget);
  AConnection.Cost->BeginWork();
  task->Cost = AConnection.Cost;
  task->Request.Cost = AConnection.Cost;
  {
    std::lock_guard guard(FPool->Lock);
    FPool->Put(std::move(task));
  }
  FPool->Ready.notify_one();
}

void THttpFrontEnd::TImpl::AnswerBusy(std::uint64_t AId) {
  const auto found = FConnections.find(AId);
  if (found == FConnections.end()) return;
  found->second->Cost.reset();
  Queue(*found->second, BusyReply(), std::string(), true);
}

void THttpFrontEnd::TImpl::Refuse(TConnection& AConnection, int AStatus, const std::string& AReason) {
  AConnection.Framer.reset();
  AConnection.Cost.reset();
  FreeText(AConnection.In);
  HoldIn(AConnection);
  AConnection.Reading = false;
  TScriptingHttpResponse response;
  try {
    response = FErrorReply(AStatus, AReason);
  } catch (...) {
    response.Status = AStatus;
  }
  std::string head = SerializeHead(response, false, true, 1);
  Queue(AConnection, std::move(head), std::move(response.Body), true);
}

void THttpFrontEnd::TImpl::ReleaseOut(TConnection& AConnection) {
  FRepliesHeld -= std::min(FRepliesHeld, AConnection.OutBytes);
  AConnection.OutBytes = 0;
  FRepliesHeldNow = FRepliesHeld;
  AConnection.Out.clear();
  AConnection.OutPart = AConnection.OutSent = 0;
}

bool THttpFrontEnd::TImpl::DropStalledReplies(std::size_t ARoom, std::uint64_t AKeep) {
  const TClock::time_point stalledSince = TClock::now() - FLimits.StallTime;
  while (FBudget->FreeForHeavy() < ARoom) {
    // The reply whose client has taken nothing of it for the longest time gives way.
    TConnection* stalled = nullptr;
    for (auto& [id, connection] : FConnections)
      if (id != AKeep && connection->OutBytes > 0 && connection->WrittenAt <= stalledSince &&
          (!stalled || connection->WrittenAt < stalled->WrittenAt))
        stalled = connection.get();
    if (!stalled) return false;
    Close(stalled->Id);
  }
  return true;
}

void THttpFrontEnd::TImpl::Queue(TConnection& AConnection, std::string AHead, std::string ABody, bool AClose) {
  const std::size_t bytes = AHead.size() + ABody.size();
  FRepliesHeld += bytes;
  FRepliesHeldNow = FRepliesHeld;
  AConnection.OutBytes += bytes;
  AConnection.WrittenAt = TClock::now();
  AConnection.Out.push_back(std::move(AHead));
  if (!ABody.empty()) AConnection.Out.push_back(std::move(ABody));
  AConnection.CloseAfterWrite = AConnection.CloseAfterWrite || AClose;
  AConnection.Phase = phWriting;
  AConnection.Deadline = TClock::now() + FLimits.WriteTime;
  WriteTo(AConnection);
}

void THttpFrontEnd::TImpl::WriteTo(TConnection& AConnection) {
  if (AConnection.Phase != phWriting) return;
  const std::uint64_t id = AConnection.Id;
  while (AConnection.OutPart < AConnection.Out.size()) {
    const std::string& part = AConnection.Out[AConnection.OutPart];
    if (AConnection.OutSent >= part.size()) {
      ++AConnection.OutPart;
      AConnection.OutSent = 0;
      continue;
    }
    // The head goes out with the start of the body.
    const int more = AConnection.OutPart + 1 < AConnection.Out.size() ? MSG_MORE : 0;
    const ssize_t sent =
        send(AConnection.Fd, part.data() + AConnection.OutSent, part.size() - AConnection.OutSent, MSG_NOSIGNAL | more);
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
  const bool trim = AConnection.OutBytes >= kTrimAfter;
  AConnection.Writing = false;
  ReleaseOut(AConnection);
  AConnection.Cost.reset();
  if (trim) RequestTrim();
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
  const bool trim = (connection.Cost && connection.Cost->Held() >= kTrimAfter) || connection.OutBytes >= kTrimAfter ||
                    connection.In.capacity() >= kTrimAfter;
  ReleaseOut(connection);
  // An answer held back for it goes with it (and what it kept, a place among those waiting for a verdict).
  if (connection.Delayed)
    for (auto it = FDelayed.begin(); it != FDelayed.end(); ++it)
      if (it->second.Id == AId) {
        FDelayed.erase(it);
        break;
      }
  epoll_ctl(FEpoll, EPOLL_CTL_DEL, connection.Fd, nullptr);
  close(connection.Fd);
  FConnections.erase(found);
  --FOpen;
  if (trim) RequestTrim();
}

void THttpFrontEnd::TImpl::TakeCompletions() {
  std::vector<TCompletion> done;
  {
    std::lock_guard guard(FDoneLock);
    done.swap(FDone);
  }
  for (TCompletion& completion : done) {
    const auto found = FConnections.find(completion.Id);
    if (found == FConnections.end()) continue;
    TConnection& connection = *found->second;
    if (completion.Delay.count() > 0) {
      // Held back: the connection waits without a worker.
      connection.Delayed = true;
      FDelayed.emplace(TClock::now() + completion.Delay,
                       TDelayedAnswer{completion.Id, std::move(completion.Head), std::move(completion.Body),
                                      completion.Close, std::move(completion.Kept)});
      continue;
    }
    Queue(connection, std::move(completion.Head), std::move(completion.Body), completion.Close);
  }
}

void THttpFrontEnd::TImpl::SendDelayed() {
  const TClock::time_point now = TClock::now();
  while (!FDelayed.empty() && FDelayed.begin()->first <= now) {
    TDelayedAnswer answer = std::move(FDelayed.begin()->second);
    FDelayed.erase(FDelayed.begin());
    const auto found = FConnections.find(answer.Id);
    if (found == FConnections.end()) continue;
    found->second->Delayed = false;
    answer.Kept.reset();
    Queue(*found->second, std::move(answer.Head), std::move(answer.Body), answer.Close);
  }
}

// ---------------------------------------------------------------------------

THttpFrontEnd::THttpFrontEnd(THandler AHandler, TErrorReply AErrorReply, TScriptingHttpLimits ALimits)
    : FImpl(std::make_unique<TImpl>(
          [handler = std::move(AHandler)](TScriptingHttpRequest& ARequest, std::function<void()>) {
            return std::unique_ptr<THttpJob>(std::make_unique<THandlerJob>(handler, ARequest));
          },
          std::move(AErrorReply), ALimits)) {}

THttpFrontEnd::THttpFrontEnd(TJobMaker AJobMaker, TErrorReply AErrorReply, TScriptingHttpLimits ALimits)
    : FImpl(std::make_unique<TImpl>(std::move(AJobMaker), std::move(AErrorReply), ALimits)) {}

THttpFrontEnd::~THttpFrontEnd() = default;

bool THttpFrontEnd::Start(const std::string& AAddress, int APort, std::string& AError) {
  return FImpl->Start(AAddress, APort, AError);
}

void THttpFrontEnd::Stop() { FImpl->Stop(); }

bool THttpFrontEnd::Running() const { return FImpl->Running(); }

int THttpFrontEnd::OpenConnections() const { return FImpl->OpenConnections(); }

std::size_t THttpFrontEnd::RepliesHeld() const { return FImpl->RepliesHeld(); }

std::size_t THttpFrontEnd::BudgetHeld() const { return FImpl->Budget()->Used(); }

const std::shared_ptr<TServerBudget>& THttpFrontEnd::Budget() const { return FImpl->Budget(); }

}  // namespace qvx
