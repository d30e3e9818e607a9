// The server's transport under load and attack, over raw loopback sockets:
// many more open connections than workers (slow, idle and keep-alive), the
// header section's time as a whole, every form of body within its limit,
// pipelined requests, malformed and oversized requests answered at once with
// the program's headers, and the memory given back after.
#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/Registry.h"
#include "project/CSJSON.h"
#include "scripting/AppServer.h"
#include "scripting/HttpFrontEnd.h"
#include "storage/QueltoRegistry.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/RunningServer.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedUserSettingsFolder.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/ScriptingClient.h"

namespace qvx::server_load_test {

using test::RunningServer;

// Under a sanitizer the allocator keeps what is freed (its quarantine): the
// resident size says nothing about what the server holds.
#ifdef QVX_TEST_SANITIZED
constexpr bool kMeasuresMemory = false;
#else
constexpr bool kMeasuresMemory = true;
#endif
using Clock = std::chrono::steady_clock;
using test::kAnswerTime;

// What the server does at once, or at a deadline a case sets below a second, comes within this: slack for a
// sanitizer's build on a busy machine, and still far below the time-outs that could bring the same answer.
constexpr std::chrono::milliseconds kPromptly{10000};
// The time-outs of a case that does not check them, so far beyond its waits that what it awaits never comes from one.
constexpr std::chrono::minutes kLongLimit{10};

struct Reply {
  int Status = 0;
  std::map<std::string, std::string> Headers;  // names in lower case
  std::string Body;
  bool Has(const std::string& AName) const { return Headers.count(AName) > 0; }
};

// A blocking loopback connection that sends bytes as given and reads replies.
class Raw {
public:
  // A receive buffer of AReceiveBuffer bytes (0: the system's) stands for a client that reads slowly.
  explicit Raw(int APort, int AReceiveBuffer = 0) {
    FFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (AReceiveBuffer > 0) setsockopt(FFd, SOL_SOCKET, SO_RCVBUF, &AReceiveBuffer, sizeof(AReceiveBuffer));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(APort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int yes = 1;
    setsockopt(FFd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    FConnected = connect(FFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~Raw() {
    if (FFd >= 0) close(FFd);
  }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;

  bool Connected() const { return FConnected; }
  bool Send(const std::string& AText) {
    std::size_t sent = 0;
    while (sent < AText.size()) {
      const ssize_t n = send(FFd, AText.data() + sent, AText.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  void ShutWrite() { shutdown(FFd, SHUT_WR); }

  // Waits up to ATimeout for a whole reply (a Content-Length body); none when
  // the connection ends or the time runs out first.
  std::optional<Reply> Read(std::chrono::milliseconds ATimeout = kAnswerTime) {
    const Clock::time_point until = Clock::now() + ATimeout;
    for (;;) {
      if (std::optional<Reply> reply = Take()) return reply;
      if (!Fill(until)) return std::nullopt;
    }
  }
  // True when the server closes the connection within ATimeout (what it still sends is dropped).
  bool ClosedWithin(std::chrono::milliseconds ATimeout) {
    const Clock::time_point until = Clock::now() + ATimeout;
    while (Clock::now() < until)
      if (!Fill(until)) return FEnded;
    return false;
  }

private:
  bool Fill(Clock::time_point AUntil) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(AUntil - Clock::now()).count();
    if (left <= 0) return false;
    pollfd wait{FFd, POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(left)) <= 0) return false;
    char buffer[65536];
    const ssize_t n = recv(FFd, buffer, sizeof(buffer), 0);
    if (n <= 0) {
      FEnded = true;
      return false;
    }
    FIn.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  std::optional<Reply> Take() {
    const std::size_t end = FIn.find("\r\n\r\n");
    if (end == std::string::npos) return std::nullopt;
    Reply reply;
    std::size_t lineEnd = FIn.find("\r\n");
    reply.Status = std::atoi(FIn.substr(9, 3).c_str());
    for (std::size_t at = lineEnd + 2; at < end;) {
      const std::size_t next = FIn.find("\r\n", at);
      const std::string line = FIn.substr(at, next - at);
      const std::size_t colon = line.find(':');
      std::string name = line.substr(0, colon);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      reply.Headers[name] = line.substr(std::min(line.size(), colon + 2));
      at = next + 2;
    }
    const std::size_t length = reply.Has("content-length") ? std::stoul(reply.Headers["content-length"]) : 0;
    if (FIn.size() < end + 4 + length) return std::nullopt;
    reply.Body = FIn.substr(end + 4, length);
    FIn.erase(0, end + 4 + length);
    return reply;
  }

  int FFd = -1;
  bool FConnected = false;
  bool FEnded = false;
  std::string FIn;
};

std::string Get(const std::string& ATarget) { return "GET " + ATarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

std::string Post(const std::string& ATarget, const std::string& AType, const std::string& ABody) {
  return "POST " + ATarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + AType +
         "\r\nContent-Length: " + std::to_string(ABody.size()) + "\r\n\r\n" + ABody;
}

const std::string kPeekLast = R"({"action":{"name":"peeklast"}})";

std::int64_t ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  return 0;
}

std::int64_t PeakBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  return 0;
}

// The peak from now on (VmHWM starts again at the resident size).
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Open sockets for this many connections on both ends.
void RaiseFileLimit() {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return;
  if (files.rlim_cur < 2048 && files.rlim_max > files.rlim_cur) {
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
    setrlimit(RLIMIT_NOFILE, &files);
  }
}

// The server listening again with the limits.
bool ServeWithLimits(RunningServer& ARunning, const TScriptingHttpLimits& ALimits) {
  ARunning.Server->SetActive(false);
  ARunning.Server->SetTransportLimits(ALimits);
  return ARunning.Restart();
}

// The limits with header, body, idle and write times of kLongLimit: a connection is closed or answered then by what
// the case checks, never by a time-out, however slowly the machine runs it.
TScriptingHttpLimits LongTimeLimits() {
  TScriptingHttpLimits limits;
  limits.HeaderTime = limits.BodyTime = limits.IdleTime = limits.WriteTime = kLongLimit;
  return limits;
}

// Whether the condition holds within ATimeout (looked at every 5 ms).
bool Eventually(const std::function<bool()>& ACondition, std::chrono::milliseconds ATimeout = kAnswerTime) {
  const Clock::time_point until = Clock::now() + ATimeout;
  while (!ACondition()) {
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The program's headers, which every answer carries.
void ExpectProgramHeaders(const Reply& AReply, RunningServer& ARunning) {
  EXPECT_EQ(AReply.Headers.count("server") ? AReply.Headers.at("server") : "", ARunning.Server->ServerSoftware());
  EXPECT_EQ(AReply.Headers.count("cache-control") ? AReply.Headers.at("cache-control") : "", "no-cache");
}

TEST(ServerLoadTest, SlowIdleAndKeepAliveConnectionsLeaveANewClientAnsweredAtOnce) {
  RaiseFileLimit();
  RunningServer running;
  // The slow and idle connections keep their places however long the case takes: a server that served a newcomer
  // only once one of them was cut off would keep it waiting for minutes.
  ASSERT_TRUE(ServeWithLimits(running, LongTimeLimits()));
  const int port = running.Port();
  // 256 connections that have sent part of a request, and go on trickling.
  std::vector<std::unique_ptr<Raw>> slow;
  for (int i = 0; i < 256; ++i) {
    slow.push_back(std::make_unique<Raw>(port));
    ASSERT_TRUE(slow.back()->Connected());
    ASSERT_TRUE(slow.back()->Send("POST /exceptions HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Le"));
  }
  // 128 keep-alive clients, each answered once and kept open.
  std::vector<std::unique_ptr<Raw>> kept;
  for (int i = 0; i < 128; ++i) {
    kept.push_back(std::make_unique<Raw>(port));
    ASSERT_TRUE(kept.back()->Send(Post("/exceptions", "application/json", kPeekLast)));
  }
  for (auto& client : kept) {
    const std::optional<Reply> reply = client->Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Status, 200);
  }
  for (auto& connection : slow) ASSERT_TRUE(connection->Send("n"));
  EXPECT_GE(running.Server->OpenConnections(), 256 + 128);

  // A new client is answered within 100 ms (the best of five probes, so that
  // a busy machine's scheduling does not count), and every probe promptly.
  double best = 1e9, worst = 0;
  for (int probe = 0; probe < 5; ++probe) {
    const Clock::time_point start = Clock::now();
    Raw client(port);
    ASSERT_TRUE(client.Send(Post("/exceptions", "application/json", kPeekLast)));
    const std::optional<Reply> reply = client.Read();
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    best = std::min(best, took);
    worst = std::max(worst, took);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Status, 200);
  }
  EXPECT_LT(best, 100.0);
  EXPECT_LT(worst, static_cast<double>(kPromptly.count()));
  // The keep-alive clients are still served, all at once.
  for (auto& client : kept) ASSERT_TRUE(client->Send(Post("/exceptions", "application/json", kPeekLast)));
  for (auto& client : kept) {
    const std::optional<Reply> reply = client->Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Status, 200);
  }
  // The slow ones end their requests and are answered too.
  for (auto& connection : slow) ASSERT_TRUE(connection->Send("ngth: 0\r\n\r\n"));
  for (auto& connection : slow) {
    const std::optional<Reply> reply = connection->Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Status, 415);  // a POST without a content type
  }
}

// Every place taken by a connection that has sent part of its header section:
// a newcomer takes the place of the one that has been sending the longest, so
// that a client that sends a whole request is served however many there are.
TEST(ServerLoadTest, HalfSentRequestsGiveWayToANewClient) {
  RunningServer running;
  TScriptingHttpLimits limits = LongTimeLimits();
  limits.MaxConnections = 32;
  ASSERT_TRUE(ServeWithLimits(running, limits));
  const int port = running.Port();
  std::vector<std::unique_ptr<Raw>> half;
  for (int i = 0; i < 32; ++i) {
    half.push_back(std::make_unique<Raw>(port));
    ASSERT_TRUE(half.back()->Send("POST /exceptions HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
  }
  Eventually([&] { return running.Server->OpenConnections() >= 32; });
  ASSERT_EQ(running.Server->OpenConnections(), 32);
  // The new clients stay connected: each needs a place of its own.
  std::vector<std::unique_ptr<Raw>> probes;
  for (int probe = 0; probe < 3; ++probe) {
    probes.push_back(std::make_unique<Raw>(port));
    ASSERT_TRUE(probes.back()->Send(Post("/exceptions", "application/json", kPeekLast)));
    const std::optional<Reply> reply = probes.back()->Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Status, 200);
  }
  // The first three half-sent ones went, the oldest first.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(half[static_cast<std::size_t>(i)]->ClosedWithin(kAnswerTime));
  EXPECT_FALSE(half.back()->ClosedWithin(std::chrono::milliseconds(100)));
}

// Every place taken by a connection that has sent nothing at all: after a
// second the one that came first gives way to a newcomer.
TEST(ServerLoadTest, SilentConnectionsGiveWayToANewClientAfterASecond) {
  TScriptingHttpLimits limits = LongTimeLimits();
  limits.MaxConnections = 16;
  // The second counts from the server's taking the first connection, which comes after this side's connecting it: a
  // newcomer answered within a second of that is surely one that came early. A machine too busy to let the
  // connections and the newcomer in within the second shows nothing of that and tries again.
  for (int attempt = 1;; ++attempt) {
    RunningServer running;
    ASSERT_TRUE(ServeWithLimits(running, limits));
    const int port = running.Port();
    const Clock::time_point first = Clock::now();
    std::vector<std::unique_ptr<Raw>> silent;
    for (int i = 0; i < 16; ++i) silent.push_back(std::make_unique<Raw>(port));
    Eventually([&] { return running.Server->OpenConnections() >= 16; });
    ASSERT_EQ(running.Server->OpenConnections(), 16);
    // At once the newcomer is answered busy: a client may take a moment to send.
    std::optional<Reply> early;
    {
      Raw newcomer(port);
      ASSERT_TRUE(newcomer.Send(Post("/exceptions", "application/json", kPeekLast)));
      early = newcomer.Read();
    }
    if (Clock::now() - first >= std::chrono::seconds(1)) {
      ASSERT_LT(attempt, 5) << "the machine never let 17 connections in within a second";
      continue;
    }
    ASSERT_TRUE(early);
    EXPECT_EQ(early->Status, 503);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    Raw client(port);
    ASSERT_TRUE(client.Send(Post("/exceptions", "application/json", kPeekLast)));
    const std::optional<Reply> reply = client.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Status, 200);
    EXPECT_TRUE(silent.front()->ClosedWithin(kAnswerTime));
    return;
  }
}

// Clients that send requests of big replies and read nothing: the replies held
// stay within their budget (a request is refused 503 while they leave no room
// for the largest, a reply nobody reads gives way), and a new client is served.
TEST(ServerLoadTest, RepliesNobodyReadsStayWithinTheirBudgetAndANewClientIsServed) {
  RunningServer running;
  // No reply is dropped for its write time: room is made by the replies that stall alone.
  TScriptingHttpLimits limits = LongTimeLimits();
  // Room for the tokens of one request (some 25 MB) and a few replies.
  limits.MaxHeld = 48u * 1024u * 1024u;
  limits.ReplyRoom = 8u * 1024u * 1024u;
  limits.SmallRoom = 0;
  limits.StallTime = std::chrono::milliseconds(300);
  ASSERT_TRUE(ServeWithLimits(running, limits));
  const int port = running.Port();
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "a ";
  // Some 6 MB of tokens each, more than the sockets' buffers take.
  const std::string request = Post("/tokenizer", "application/json", R"({"action":{"tokenize":[")" + text + R"("]}})");
  std::vector<std::unique_ptr<Raw>> readers;
  for (int i = 0; i < 16; ++i) {
    readers.push_back(std::make_unique<Raw>(port, 4096));
    ASSERT_TRUE(readers.back()->Send(request));
  }
  // Until the replies come, never more than the budget.
  std::size_t most = 0;
  EXPECT_TRUE(Eventually([&] {
    most = std::max(most, running.Server->RepliesHeld());
    return most >= 5u * 1024u * 1024u;
  }));
  // A new client told busy asks again; it is served once unread replies give way.
  const Clock::time_point start = Clock::now();
  bool served = false;
  while (!served && Clock::now() - start < kAnswerTime) {
    most = std::max(most, running.Server->RepliesHeld());
    Raw client(port);
    ASSERT_TRUE(client.Send(Post("/exceptions", "application/json", kPeekLast)));
    const std::optional<Reply> reply = client.Read();
    ASSERT_TRUE(reply);
    served = reply->Status == 200;
    if (!served) {
      EXPECT_EQ(reply->Status, 503);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  EXPECT_TRUE(served);
  EXPECT_LE(most, limits.MaxHeld);
}

// The transport's own answers as their bare status.
TScriptingHttpResponse StatusOnly(int AStatus, const std::string&) {
  TScriptingHttpResponse response;
  response.Status = AStatus;
  return response;
}

// The front end listening on a free port of loopback; the port (0: none could be opened).
int StartOnSomePort(THttpFrontEnd& AFront) {
  std::string error;
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int port = TQvxAppServer::GetAvailablePort(20000 + static_cast<int>(std::random_device{}() % 40000));
    if (port != 0 && AFront.Start("127.0.0.1", port, error)) return port;
  }
  return 0;
}

// A small request needs room for a small reply only and goes before big ones:
// while the replies nobody reads leave no room for the largest (and none gives
// way), it is still answered.
TEST(ServerLoadTest, ASmallRequestIsServedWhileBigRepliesFillTheirBudget) {
  TScriptingHttpLimits limits = LongTimeLimits();
  limits.MaxHeld = 96u * 1024u * 1024u;
  limits.SmallRoom = 8u * 1024u * 1024u;
  limits.StallTime = std::chrono::milliseconds(600000);
  const std::string big(26u * 1024u * 1024u, 'x');
  THttpFrontEnd front(
      [&](TScriptingHttpRequest& ARequest) {
        TScriptingHttpResponse response;
        response.Body = ARequest.Target == "/big" ? big : std::string("ok");
        return response;
      },
      StatusOnly, limits);
  const int port = StartOnSomePort(front);
  ASSERT_NE(port, 0);
  // Requests of big replies (bodies larger than a small request's), never read,
  // one after the other as room for them is left, until none is.
  const std::string request = Post("/big", "text/plain", std::string(64u * 1024u + 1u, 'b'));
  std::vector<std::unique_ptr<Raw>> readers;
  for (std::size_t i = 1; i <= 3 && front.RepliesHeld() + limits.ReplyRoom <= limits.MaxHeld; ++i) {
    readers.push_back(std::make_unique<Raw>(port, 4096));
    ASSERT_TRUE(readers.back()->Send(request));
    // What the sockets' buffers take of the reply is no longer held.
    Eventually([&] { return front.RepliesHeld() >= i * (big.size() - 4u * 1024u * 1024u); });
  }
  ASSERT_GT(front.RepliesHeld() + limits.ReplyRoom, limits.MaxHeld);
  Raw client(port);
  ASSERT_TRUE(client.Send(Get("/small")));
  const std::optional<Reply> reply = client.Read();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->Status, 200);
  EXPECT_EQ(reply->Body, "ok");
  EXPECT_LE(front.RepliesHeld(), limits.MaxHeld);
  readers.clear();
  front.Stop();
}

// Bodies, replies and work take from one budget, a body as its bytes come:
// while a body being sent holds most of it, a larger body that does not fit
// beside it is answered busy at once, and a small request is still served.
// A body only announced holds nothing.
TEST(ServerLoadTest, AHeldBodyLeavesNoRoomForALargerBodyButASmallRequestIsServed) {
  TScriptingHttpLimits limits = LongTimeLimits();
  limits.MaxHeld = 48u * 1024u * 1024u;
  limits.ReplyRoom = 8u * 1024u * 1024u;
  limits.SmallRoom = 2u * 1024u * 1024u;
  THttpFrontEnd front(
      [&](TScriptingHttpRequest&) {
        TScriptingHttpResponse response;
        response.Body = "ok";
        return response;
      },
      StatusOnly, limits);
  const int port = StartOnSomePort(front);
  ASSERT_NE(port, 0);
  // A body's text doubles as it grows: its last growth holds half again its length.
  const std::string larger = Post("/larger", "text/plain", std::string(16u * 1024u * 1024u, 'b'));
  // The status of a request on a new connection (0: none came).
  const auto statusOf = [port](const std::string& ARequest) {
    Raw client(port);
    const std::optional<Reply> reply = client.Send(ARequest) ? client.Read() : std::nullopt;
    return reply ? reply->Status : 0;
  };
  // With nothing held the larger request fits.
  EXPECT_EQ(statusOf(larger), 200);
  // Bodies of 40 MB announced, a few bytes of them sent: nothing much held.
  std::vector<std::unique_ptr<Raw>> announcers;
  for (int i = 0; i < 8; ++i) {
    announcers.push_back(std::make_unique<Raw>(port));
    ASSERT_TRUE(announcers.back()->Send("POST /held HTTP/1.1\r\nHost: x\r\nContent-Length: 41943040\r\n\r\nabc"));
  }
  Eventually([&] { return front.OpenConnections() >= 8; });
  EXPECT_LT(front.BudgetHeld(), 1u * 1024u * 1024u);
  EXPECT_EQ(statusOf(larger), 200);
  // A body of 24 MB on its way, all but its last byte sent.
  constexpr std::size_t kHeld = 24u * 1024u * 1024u;
  Raw holder(port);
  ASSERT_TRUE(holder.Send("POST /held HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(kHeld) + "\r\n\r\n" +
                          std::string(kHeld - 1, 'h')));
  Eventually([&] { return front.BudgetHeld() >= kHeld; });
  ASSERT_GE(front.BudgetHeld(), kHeld);
  EXPECT_EQ(statusOf(larger), 503);
  EXPECT_EQ(statusOf(Get("/small")), 200);
  EXPECT_LE(front.BudgetHeld(), limits.MaxHeld);
  front.Stop();
}

// The room kept for light requests is for those that come light: small
// requests whose replies grow beyond tiny as they work count as heavy, so that
// however many of them grow at once, a newcomer's body above tiny that holds
// little is served beside a body that holds the rest.
TEST(ServerLoadTest, RepliesGrowingInWorkLeaveTheLightRoomToANewcomersLargerBody) {
  TScriptingHttpLimits limits = LongTimeLimits();
  limits.MaxHeld = 12u * 1024u * 1024u;
  limits.SmallRoom = 2u * 1024u * 1024u;
  limits.LightHold = 512u * 1024u;
  limits.TinyRoom = 256u * 1024u;
  limits.TinyHold = 16u * 1024u;
  limits.ReplyRoom = 1u * 1024u * 1024u;
  limits.Workers = 96;
  std::atomic<bool> release{false};
  std::atomic<int> grew{0}, tried{0}, holding{0};
  constexpr std::size_t kHeld = 5u * 1024u * 1024u + 512u * 1024u;
  THttpFrontEnd front(
      [&](TScriptingHttpRequest& ARequest) {
        TScriptingHttpResponse response;
        response.Body = "ok";
        if (ARequest.Target == "/hold") {
          TCountedText held(ARequest.Cost.get());
          if (held.Reserve(kHeld)) ++holding;
          while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (ARequest.Target == "/grow") {
          // A reply of 100 KB made by the work, held until the test lets go.
          TCountedText reply(ARequest.Cost.get());
          const bool took = reply.Reserve(100u * 1024u);
          grew += took ? 1 : 0;
          ++tried;
          while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
          response.Status = took ? 200 : 503;
        }
        return response;
      },
      StatusOnly, limits);
  const int port = StartOnSomePort(front);
  ASSERT_NE(port, 0);
  const auto statusOf = [port](const std::string& ARequest) {
    Raw client(port);
    const std::optional<Reply> reply = client.Send(ARequest) ? client.Read() : std::nullopt;
    return reply ? reply->Status : 0;
  };
  const std::string larger = Post("/larger", "text/plain", std::string(100u * 1024u, ' '));
  const auto grow = [&](int ACount) {
    std::vector<std::unique_ptr<Raw>> growers;
    for (int i = 0; i < ACount; ++i) {
      growers.push_back(std::make_unique<Raw>(port));
      EXPECT_TRUE(growers.back()->Send(Get("/grow")));
    }
    EXPECT_TRUE(Eventually([&] { return tried.load() == ACount; }));
    return growers;
  };
  {
    // With room, replies grow as they need.
    const auto growers = grow(5);
    EXPECT_EQ(grew.load(), 5);
    EXPECT_EQ(statusOf(larger), 200);
    release = true;
    for (const auto& grower : growers) EXPECT_EQ(grower->Read().value_or(Reply{}).Status, 200);
  }
  release = false;
  grew = tried = 0;
  // A request whose work holds 5.5 MB until the test lets go: the rest is what the parts kept leave.
  Raw holder(port);
  ASSERT_TRUE(holder.Send(Get("/hold")));
  ASSERT_TRUE(Eventually([&] { return holding.load() == 1; }));
  ASSERT_GE(front.BudgetHeld(), kHeld);
  {
    // Eighty replies of 100 KB would take the light room beside it; they take what the heavy may, the rest
    // are refused.
    const auto growers = grow(80);
    EXPECT_GT(grew.load(), 0);
    EXPECT_LT(grew.load(), 80);
    EXPECT_EQ(statusOf(larger), 200);
    EXPECT_EQ(statusOf(Get("/small")), 200);
    release = true;
    int served = 0;
    for (const auto& grower : growers) served += grower->Read().value_or(Reply{}).Status == 200 ? 1 : 0;
    EXPECT_EQ(served, grew.load());
  }
  EXPECT_EQ(holder.Read().value_or(Reply{}).Status, 200);
  EXPECT_LE(front.BudgetHeld(), limits.MaxHeld);
  front.Stop();
}

// Texts to tokenize read nothing of the program: they are answered while the
// user-interface thread is busy with something else.
TEST(ServerLoadTest, TextsAreTokenizedWhileTheUserInterfaceThreadIsBusy) {
  RunningServer running;
  running.PausePump(true);
  Raw client(running.Port());
  ASSERT_TRUE(client.Send(Post("/tokenizer", "application/json", R"({"action":{"tokenize":["echo Phases"]}})")));
  const std::optional<Reply> reply = client.Read();
  running.PausePump(false);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->Status, 200);
  EXPECT_NE(reply->Body.find("\"identifier\""), std::string::npos);
}

// While the user-interface thread is busy, a few requests wait for it, none
// holding a worker: one more is answered busy at once (those waiting have had
// none of the thread's time), a route that needs no such thread is answered
// meanwhile, and the waiting ones are answered once the thread is free.
TEST(ServerLoadTest, FewRequestsWaitForTheUserInterfaceThreadAndOthersAreAnsweredMeanwhile) {
  RunningServer running;
  TScriptingHttpLimits limits;
  limits.Workers = 2;
  limits.SmallWorkers = 0;
  ASSERT_TRUE(ServeWithLimits(running, limits));
  constexpr int kWaiting = 4;
  running.Dispatcher.SetLimits(kWaiting, std::chrono::milliseconds(2), std::chrono::milliseconds(50));
  running.PausePump(true);
  const std::string echo = Post("/commands", "application/json", R"({"action":{"commands":["echo"]}})");
  std::vector<std::unique_ptr<Raw>> waiting;
  for (int i = 0; i < kWaiting; ++i) {
    waiting.push_back(std::make_unique<Raw>(running.Port()));
    ASSERT_TRUE(waiting.back()->Send(echo));
  }
  Eventually([&] { return running.Dispatcher.PendingCount() >= kWaiting; });
  ASSERT_EQ(running.Dispatcher.PendingCount(), kWaiting);
  Raw beyond(running.Port());
  ASSERT_TRUE(beyond.Send(echo));
  const std::optional<Reply> busy = beyond.Read();
  // More waiting than workers: none of them holds one.
  Raw peek(running.Port());
  ASSERT_TRUE(peek.Send(Get("/exceptions?action.name=peeklast")));
  const std::optional<Reply> peeked = peek.Read();
  EXPECT_EQ(running.Dispatcher.PendingCount(), kWaiting);
  running.PausePump(false);
  ASSERT_TRUE(busy);
  EXPECT_EQ(busy->Status, 503);
  ASSERT_TRUE(peeked);
  EXPECT_EQ(peeked->Status, 200);
  for (auto& client : waiting) {
    const std::optional<Reply> reply = client->Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Status, 200);
  }
}

// Requests of long lists take the program's thread a slice at a time, the
// least served first: a newcomer's small request sent after them is answered
// while most of them are still worked on, not after them all.
TEST(ServerLoadTest, LongListRequestsGiveWayToANewcomersSmallRequest) {
  RunningServer running("", 20000);
  ASSERT_TRUE(ServeWithLimits(running, LongTimeLimits()));
  const std::string items = running.Fake.Items->UniqueID().AsText();
  const std::string query = R"({"method":"sublist","guid":")" + items + R"(","startindex":0,"stopindex":20000})";
  const std::string list =
      Post("/list", "application/json", R"({"action":{"listqueries":[)" + query + "," + query + "]}}");
  constexpr int kLists = 12;
  std::vector<std::unique_ptr<Raw>> clients;
  for (int i = 0; i < kLists; ++i) {
    clients.push_back(std::make_unique<Raw>(running.Port()));
    ASSERT_TRUE(clients.back()->Send(list));
  }
  // The lists are under way.
  ASSERT_TRUE(Eventually([&] { return running.Dispatcher.PendingCount() >= kLists / 2; }));
  std::atomic<int> listed{0};
  std::vector<std::thread> readers;
  for (auto& client : clients)
    readers.emplace_back([&, raw = client.get()] {
      const std::optional<Reply> reply = raw->Read();
      EXPECT_TRUE(reply && reply->Status == 200);
      ++listed;
    });
  Raw newcomer(running.Port());
  ASSERT_TRUE(newcomer.Send(Post("/commands", "application/json", R"({"action":{"commands":["echo"]}})")));
  const std::optional<Reply> echoed = newcomer.Read();
  const int listedBefore = listed;
  for (std::thread& reader : readers) reader.join();
  ASSERT_TRUE(echoed);
  EXPECT_EQ(echoed->Status, 200);
  EXPECT_LE(listedBefore, kLists / 2) << "the newcomer waited behind the lists";
}

// Failed passwords in a row are answered ever later, the whole server's
// together (each kept place stands for a connection waiting for its answer);
// the right password waits for the failures before it and holds back none
// after it; a guess given up gives its turn back; after a quiet minute the
// first failure is answered soon again.
TEST(ServerLoadTest, FailedPasswordsAreAnsweredEverLater) {
  using std::chrono::milliseconds;
  TPasswordGuessBrake brake;
  const TPasswordGuessBrake::TClock::time_point start{};
  std::vector<std::shared_ptr<void>> waiting;
  const auto verdict = [&](int AAtMs, bool AFailed) {
    std::shared_ptr<void> place;
    const TPasswordGuessBrake::TVerdict answer = brake.Verdict(start + milliseconds(AAtMs), AFailed, place);
    EXPECT_FALSE(answer.Busy);
    waiting.push_back(place);
    return answer.Delay;
  };
  const struct {
    int AtMs;
    bool Failed;
    milliseconds Delay;
  } verdicts[] = {
      {0, true, milliseconds(100)},    {0, true, milliseconds(300)},     {0, false, milliseconds(300)},
      {0, true, milliseconds(600)},    {5000, true, milliseconds(400)},  {5000, false, milliseconds(400)},
      {70000, false, milliseconds(0)}, {70000, true, milliseconds(100)}, {70000, true, milliseconds(300)},
  };
  for (const auto& v : verdicts) EXPECT_EQ(verdict(v.AtMs, v.Failed), v.Delay) << v.AtMs;
  // The time between two answers grows to its most and stays there, while the
  // places last; then a failure is answered busy, without its verdict.
  waiting.clear();
  TPasswordGuessBrake many;
  std::vector<std::shared_ptr<void>> places;
  milliseconds last{0};
  for (int i = 0; i < TPasswordGuessBrake::kMostWaiting; ++i) {
    std::shared_ptr<void> place;
    const milliseconds delay = many.Verdict(start, true, place).Delay;
    EXPECT_LE(delay - last, TPasswordGuessBrake::kMostBetween);
    last = delay;
    places.push_back(std::move(place));
  }
  EXPECT_EQ(last - milliseconds(TPasswordGuessBrake::kStep * 20 * 21 / 2),
            TPasswordGuessBrake::kMostBetween * (TPasswordGuessBrake::kMostWaiting - 20));
  std::shared_ptr<void> beyond;
  EXPECT_TRUE(many.Verdict(start, true, beyond).Busy);
  EXPECT_FALSE(many.Admit(start).Admitted);
  // All but one give up: the next answers wait behind that one only.
  places.resize(1);
  std::shared_ptr<void> after;
  EXPECT_LE(many.Verdict(start, true, after).Delay, 2 * TPasswordGuessBrake::kMostBetween);
  EXPECT_TRUE(many.Admit(start).Admitted);
}

// The answers that carry a verdict on a password (200 for the right one, 401
// for a wrong one) from the first failure on, whatever way the guesses come:
// at most those the brake's turns leave in the time, a few a second.
std::size_t VerdictsWithin(std::chrono::milliseconds ATime) {
  using std::chrono::milliseconds;
  milliseconds due{0};
  std::size_t count = 0;
  for (int i = 1;; ++i) {
    due += std::min(TPasswordGuessBrake::kMostBetween, TPasswordGuessBrake::kStep * i);
    if (due > ATime) return count;
    ++count;
  }
}

// Guesses sent many at once, one after another and with the right password
// among them: while failures are recent every answer to a password waits its
// turn (the right one never comes early), a few a second at most; a few wait
// for a verdict at once and the others are answered 503 at once; a failure
// ends its connection. After a quiet time the user's mistyped password is
// answered after the first step, the right one at once.
TEST(ServerLoadTest, GuessingGetsAFewVerdictsASecondHoweverItIsSentAndAQuietTimeStartsOver) {
  using std::chrono::milliseconds;
  RaiseFileLimit();
  RunningServer running("the password");
  ASSERT_TRUE(ServeWithLimits(running, LongTimeLimits()));
  constexpr milliseconds kQuiet{3000};
  running.Server->GuessBrake().SetQuietTime(kQuiet);
  const int port = running.Port();
  const auto sealed = [](const std::string& APassword, const std::string& ACode) {
    return Post("/exceptions", "application/json", test::scripting_client::SealRequest(kPeekLast, APassword, ACode));
  };
  const std::string wrong = sealed("a guess", "g"), right = sealed("the password", "u");
  struct TAnswer {
    int Status = 0;
    Clock::time_point At;
  };
  std::mutex lock;
  std::vector<TAnswer> answers;
  TAnswer user;
  const auto record = [&](const std::optional<Reply>& AReply, TAnswer* AInto = nullptr) {
    const TAnswer answer{AReply ? AReply->Status : 0, Clock::now()};
    std::lock_guard guard(lock);
    answers.push_back(answer);
    if (AInto) *AInto = answer;
  };
  const Clock::time_point start = Clock::now();
  // A few guesses, then the user's right password while they wait, then many at once.
  TPasswordGuessBrake& brake = running.Server->GuessBrake();
  std::vector<std::unique_ptr<Raw>> many;
  std::vector<std::thread> readers;
  // Guesses whose turn has not come when these give up are left (their connections close).
  const auto read = [&](std::size_t AIndex, TAnswer* AInto) {
    readers.emplace_back([&, raw = many[AIndex].get(), AInto] { record(raw->Read(milliseconds(8000)), AInto); });
  };
  for (int i = 0; i < 5; ++i) {
    many.push_back(std::make_unique<Raw>(port));
    ASSERT_TRUE(many.back()->Send(wrong));
    ASSERT_TRUE(Eventually([&] { return brake.FailuresInARow() > i; }));
    read(many.size() - 1, nullptr);
  }
  Raw userClient(port);
  ASSERT_TRUE(userClient.Send(right));
  record(userClient.Read(), &user);
  for (int i = 0; i < 115; ++i) {
    many.push_back(std::make_unique<Raw>(port));
    ASSERT_TRUE(many.back()->Send(wrong));
  }
  for (std::size_t i = 5; i < many.size(); ++i) read(i, nullptr);
  // One after another on new connections, and on one connection that asks
  // again after each answer; each gives up after a second (its guess left).
  std::atomic<bool> stop{false};
  std::thread sequential([&] {
    while (!stop) {
      Raw client(port);
      if (!client.Send(wrong)) break;
      record(client.Read(milliseconds(1000)));
    }
  });
  std::thread again([&] {
    auto client = std::make_unique<Raw>(port);
    while (!stop) {
      if (!client->Send(wrong)) client = std::make_unique<Raw>(port);
      const std::optional<Reply> reply = client->Read(milliseconds(1000));
      record(reply);
      if (!reply || (reply->Has("connection") && reply->Headers.at("connection") == "close"))
        client = std::make_unique<Raw>(port);
    }
  });
  std::this_thread::sleep_for(milliseconds(6000));
  stop = true;
  sequential.join();
  again.join();
  const Clock::time_point looked = Clock::now();
  {
    std::lock_guard guard(lock);
    std::size_t verdicts = 0, busy = 0;
    for (const TAnswer& answer : answers) {
      if (answer.At > looked) continue;
      if (answer.Status == 200 || answer.Status == 401) ++verdicts;
      if (answer.Status == 503) ++busy;
    }
    // A few a second, as the turns leave them (one more for a turn at the edge).
    EXPECT_LE(verdicts, VerdictsWithin(std::chrono::duration_cast<milliseconds>(looked - start)) + 1);
    EXPECT_GE(verdicts, 3u);
    // The many beyond the places were answered at once, without a verdict.
    EXPECT_GE(busy, many.size() - 5 - TPasswordGuessBrake::kMostWaiting);
  }
  EXPECT_LE(brake.Waiting(), TPasswordGuessBrake::kMostWaiting);
  for (std::thread& reader : readers) reader.join();
  many.clear();
  // The right password was answered in its turn: not before the failures of
  // the guesses sent before it (the answers of one turn go out together).
  EXPECT_EQ(user.Status, 200);
  std::vector<Clock::time_point> failures;
  for (const TAnswer& answer : answers)
    if (answer.Status == 401) failures.push_back(answer.At);
  std::sort(failures.begin(), failures.end());
  ASSERT_GE(failures.size(), 5u);
  EXPECT_GE(user.At + milliseconds(20), failures[4]);
  EXPECT_GE(user.At - start, TPasswordGuessBrake::kStep);
  // A quiet time, then the user mistypes: answered after the first step, not
  // behind the turns of the guesses before; the right password at once.
  std::this_thread::sleep_for(kQuiet + milliseconds(500));
  {
    Raw mistyped(port);
    const Clock::time_point sent = Clock::now();
    ASSERT_TRUE(mistyped.Send(sealed("the passwrod", "m")));
    const std::optional<Reply> reply = mistyped.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Status, 401);
    EXPECT_GE(Clock::now() - sent, TPasswordGuessBrake::kStep);
    EXPECT_LT(Clock::now() - sent, kPromptly);
  }
  std::this_thread::sleep_for(kQuiet + milliseconds(500));
  Raw later(port);
  const Clock::time_point sent = Clock::now();
  ASSERT_TRUE(later.Send(right));
  const std::optional<Reply> reply = later.Read();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->Status, 200);
  EXPECT_LT(Clock::now() - sent, TPasswordGuessBrake::kStep + kPromptly);
}

TEST(ServerLoadTest, HeadersMustArriveInTimeAsAWholeAndIdleConnectionsClose) {
  RunningServer running;
  TScriptingHttpLimits limits;
  limits.HeaderTime = std::chrono::milliseconds(400);
  limits.IdleTime = std::chrono::milliseconds(300);
  ASSERT_TRUE(ServeWithLimits(running, limits));
  const int port = running.Port();

  // A byte every 50 ms keeps no connection open past the header time.
  Raw trickle(port);
  const Clock::time_point start = Clock::now();
  const std::string request = Get("/exceptions?action.name=peeklast");
  std::optional<Reply> answer;
  for (std::size_t i = 0; i < request.size() - 4 && !answer; ++i) {
    if (!trickle.Send(request.substr(i, 1))) break;
    answer = trickle.Read(std::chrono::milliseconds(50));
  }
  if (!answer) answer = trickle.Read();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->Status, 408);
  ExpectProgramHeaders(*answer, running);
  EXPECT_TRUE(answer->Has("x-qvx-reason"));
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_GE(seconds, 0.35);
  EXPECT_LT(seconds, std::chrono::duration<double>(kPromptly).count());

  // Idle: connected, never sending, or answered and silent.
  Raw silent(port);
  EXPECT_TRUE(silent.ClosedWithin(kPromptly));
  Raw answered(port);
  ASSERT_TRUE(answered.Send(Get("/exceptions?action.name=peeklast")));
  ASSERT_TRUE(answered.Read());
  EXPECT_TRUE(answered.ClosedWithin(kPromptly));
}

TEST(ServerLoadTest, PipelinedRequestsAreAnsweredInOrder) {
  RunningServer running;
  // A connection closes for its end, not for being idle.
  ASSERT_TRUE(ServeWithLimits(running, LongTimeLimits()));
  Raw client(running.Port());
  ASSERT_TRUE(client.Send(Post("/exceptions", "application/json", kPeekLast) + Get("/nonexistent") + Get("/") +
                          Post("/exceptions", "text/plain", "x")));
  const int expected[] = {200, 404, 200, 415};
  for (const int status : expected) {
    const std::optional<Reply> reply = client.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Status, status);
    ExpectProgramHeaders(*reply, running);
  }
  // A client that stops sending still gets the answers to what it sent.
  Raw closing(running.Port());
  ASSERT_TRUE(closing.Send(Get("/") + Get("/nonexistent")));
  closing.ShutWrite();
  std::optional<Reply> first = closing.Read(), second = closing.Read();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Status, 200);
  EXPECT_EQ(second->Status, 404);
  EXPECT_TRUE(closing.ClosedWithin(kAnswerTime));
}

TEST(ServerLoadTest, RefusedRequestsGetTheirStatusAndTheProgramsHeadersAtOnce) {
  RaiseFileLimit();
  RunningServer running;
  // An answer that comes only after a time-out comes after minutes.
  ASSERT_TRUE(ServeWithLimits(running, LongTimeLimits()));
  const int port = running.Port();
  const std::int64_t before = ResidentBytes();
  const std::string big(100000, 'x');
  struct Case {
    const char* What;
    std::string Request;
    int Status;
    bool Reason;
  };
  const std::vector<Case> cases = {
      {"a form far above 8 KB",
       Post("/exceptions", "application/x-www-form-urlencoded", "action.name=peeklast&pad=" + big), 200, false},
      {"multipart", Post("/exceptions", "multipart/form-data; boundary=b", "--b\r\n\r\nx\r\n--b--\r\n"), 415, true},
      {"a long target", Get("/exceptions?x=" + std::string(70000, 'a')), 414, true},
      {"a header of 1 MB", "GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(1 << 20, 'b') + "\r\n\r\n", 431, true},
      {"an unknown method", "BREW / HTTP/1.1\r\nHost: x\r\n\r\n", 501, true},
      {"no request line", "GARBAGE\r\n\r\n", 400, true},
      {"a header without a colon", "GET / HTTP/1.1\r\nHost x\r\n\r\n", 400, true},
      {"another protocol version", "GET / HTTP/2.0\r\n\r\n", 505, true},
      {"a length above 64 MB",
       "POST /commands HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: 67108865\r\n\r\n", 413, false},
      {"a length no number", "POST /commands HTTP/1.1\r\nContent-Length: 12x\r\n\r\n", 400, true},
      {"both lengths", "POST /commands HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", 400, true},
      {"another coding", "POST /commands HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 501, true},
      {"a bad chunk size",
       "POST /exceptions HTTP/1.1\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400,
       true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.What);
    Raw client(port);
    const Clock::time_point start = Clock::now();
    client.Send(test.Request);
    const std::optional<Reply> reply = client.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Status, test.Status);
    EXPECT_EQ(reply->Has("x-qvx-reason"), test.Reason);
    ExpectProgramHeaders(*reply, running);
    // Answered at once, not after a read time-out.
    EXPECT_LT(Clock::now() - start, kPromptly);
  }

  // A chunked body is read in full below the limit ...
  Raw chunked(port);
  ASSERT_TRUE(
      chunked.Send("POST /exceptions HTTP/1.1\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
                   "a\r\n{\"action\":\r\n14;ext=1\r\n{\"name\":\"peeklast\"}}\r\n0\r\nTrailer: x\r\n\r\n"));
  const std::optional<Reply> small = chunked.Read();
  ASSERT_TRUE(small);
  EXPECT_EQ(small->Status, 200);
  EXPECT_NE(small->Body.find("exceptions"), std::string::npos);

  // ... and refused at 64 MB: 80 MB in chunks of 1 MB never reach a handler.
  Raw flood(port);
  ASSERT_TRUE(
      flood.Send("POST /commands HTTP/1.1\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"));
  std::atomic<bool> stop{false};
  std::thread sender([&] {
    const std::string chunk = "100000\r\n" + std::string(1 << 20, ' ') + "\r\n";
    for (int i = 0; i < 80 && !stop; ++i)
      if (!flood.Send(chunk)) break;
  });
  const std::optional<Reply> refused = flood.Read();
  stop = true;
  sender.join();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Status, 413);
  ExpectProgramHeaders(*refused, running);
  EXPECT_TRUE(running.Fake.Interpreter.Commands.empty());

  // A body of 64 MB exactly is still taken (its fields each within the longest text).
  {
    Raw full(port);
    std::string body = "action.name=peeklast&pad=";
    body.resize(32u * 1024u * 1024u, 'p');
    body += "&more=";
    body.resize(64u * 1024u * 1024u, 'p');
    ASSERT_TRUE(full.Send(Post("/exceptions", "application/x-www-form-urlencoded", body)));
    const std::optional<Reply> reply = full.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Status, 200);
  }

  // The server still answers, and what it held is given back.
  Raw probe(port);
  ASSERT_TRUE(probe.Send(Post("/exceptions", "application/json", kPeekLast)));
  ASSERT_TRUE(probe.Read());
  const std::int64_t after = ResidentBytes();
  if (kMeasuresMemory) {
    EXPECT_LT(after - before, 96ll * 1024 * 1024) << "resident before " << before << ", after " << after;
  }
}

}  // namespace qvx::server_load_test

namespace qvx::server_load_test {

TEST(ServerLoadTest, TokenizingABigTextHoldsAFewTimesItsReplyAndGivesItBack) {
  RunningServer running;
  std::string text;
  for (int i = 0; i < 250000; ++i) text += "a ";
  std::string body = R"({"action":{"tokenize":[")" + text + R"("]}})";
  const std::int64_t before = ResidentBytes();
  ResetPeak();
  std::size_t replySize = 0;
  {
    Raw client(running.Port());
    ASSERT_TRUE(client.Send(Post("/tokenizer", "application/json", body)));
    const std::optional<Reply> reply = client.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Status, 200);
    replySize = reply->Body.size();
    EXPECT_GT(replySize, 250000u * 60);
  }
  const std::int64_t peak = PeakBytes();
  // The server has let the connection go (and with it the reply it wrote).
  EXPECT_TRUE(Eventually([&] { return running.Server->OpenConnections() == 0; }));
  // What the client side held goes back too.
  malloc_trim(0);
  const std::int64_t after = ResidentBytes();
  // The peak holds the client's copies of the reply too; the old content tree took some fifteen times the reply.
  if (!kMeasuresMemory) return;
  EXPECT_LT(peak - before, static_cast<std::int64_t>(6 * replySize)) << "peak " << peak << ", before " << before;
  EXPECT_LT(after - before, 32ll * 1024 * 1024) << "after " << after << ", before " << before;
}

// A form's text goes once its fields are decoded, and what the fields held
// once their content is read: the heap holds no more than two of the three at
// once (the text kept beside its fields and content held three, while the budget
// counted two).
TEST(ServerLoadTest, AFormsTextIsFreedOnceItsFieldsAreDecoded) {
  RunningServer running;
  constexpr std::size_t kField = 8u * 1024u * 1024u;
  const std::string form =
      "action.commands=echo%20" + std::string(kField, 'x') + "&action.unused=" + std::string(kField, 'y');
  const std::string request = Post("/commands", "application/x-www-form-urlencoded", form);
  Raw client(running.Port());
  test::counting_allocator::StartCounting();
  ASSERT_TRUE(client.Send(request));
  const std::optional<Reply> reply = client.Read();
  test::counting_allocator::StopCounting();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->Status, 413);
  if (!kMeasuresMemory) return;
  const std::int64_t peak = test::counting_allocator::PeakBytes();
  EXPECT_LT(peak, static_cast<std::int64_t>(form.size() * 5 / 2))
      << "heap peak " << peak << " for a form of " << form.size();
}

}  // namespace qvx::server_load_test

namespace qvx::server_load_test {

// Keep-alive clients that each send a request, read its answer and pause
// (idle between requests, as a script that thinks), until stopped. A request
// not answered 200 is lost; the client then connects again.
class WorkingClients {
public:
  WorkingClients(int APort, int ACount, std::chrono::milliseconds APause) {
    for (int i = 0; i < ACount; ++i)
      FThreads.emplace_back([this, APort, APause] {
        auto connection = std::make_unique<Raw>(APort);
        while (!FStop) {
          const bool sent = connection->Send(Post("/exceptions", "application/json", kPeekLast));
          const std::optional<Reply> reply = sent ? connection->Read() : std::nullopt;
          if (reply && reply->Status == 200) {
            ++FAnswered;
          } else {
            ++FLost;
            connection = std::make_unique<Raw>(APort);
          }
          std::this_thread::sleep_for(APause);
        }
      });
  }
  ~WorkingClients() { Stop(); }
  WorkingClients(const WorkingClients&) = delete;
  WorkingClients& operator=(const WorkingClients&) = delete;
  void Stop() {
    FStop = true;
    for (std::thread& thread : FThreads)
      if (thread.joinable()) thread.join();
  }
  int Answered() const { return FAnswered; }
  int Lost() const { return FLost; }

private:
  std::vector<std::thread> FThreads;
  std::atomic<bool> FStop{false};
  std::atomic<int> FAnswered{0}, FLost{0};
};

// A JSON array of the item, ACount times.
std::string Repeated(const std::string& AItem, std::size_t ACount) {
  std::string out = "[";
  out.reserve(2 + ACount * (AItem.size() + 1));
  for (std::size_t i = 0; i < ACount; ++i) {
    if (i > 0) out += ',';
    out += AItem;
  }
  out += ']';
  return out;
}

TEST(ServerLoadTest, OversizedRequestsAndConnectionFloodsLoseNoWorkingRequestAndHoldMemoryBounded) {
  RaiseFileLimit();
  RunningServer running;
  TScriptingHttpLimits limits = LongTimeLimits();
  limits.MaxConnections = 256;
  ASSERT_TRUE(ServeWithLimits(running, limits));
  const int port = running.Port();
  const std::string paint = "\"" + running.Fake.Paint->UniqueID().AsText() + "\"";
  const std::string items = "\"" + running.Fake.Items->UniqueID().AsText() + "\"";
  malloc_trim(0);
  const std::int64_t idle = ResidentBytes();

  WorkingClients working(port, 16, std::chrono::milliseconds(20));
  // Each body is made when its request is sent, so that the bodies are not held all at once.
  struct Attack {
    const char* What;
    std::string Route;
    std::function<std::string()> Body;
    int Status;
    std::string Reason;
  };
  const std::string tooMany = "The request holds more than 500000 values.";
  const std::string tooLong = "The reply would exceed 33554432 bytes.";
  const std::vector<Attack> attacks = {
      {"3,000,000 short commands", "/commands",
       [] { return R"({"action":{"commands":)" + Repeated("\"echo\"", 3000000) + "}}"; }, 413, tooMany},
      {"400,000 short commands", "/commands",
       [] { return R"({"action":{"commands":)" + Repeated("\"echo\"", 400000) + "}}"; }, 413, tooLong},
      {"150,000 property queries", "/propertyvalues",
       [&] {
         return R"({"action":{"propertyvalues":)" +
                Repeated(R"({"owner":)" + paint + R"(,"propertyname":"Colour"})", 150000) + "}}";
       },
       200, ""},
      {"150,000 list queries", "/list",
       [&] {
         return R"({"action":{"listqueries":)" + Repeated(R"({"method":"sublist","guid":)" + items + "}", 150000) +
                "}}";
       },
       413, tooLong},
      {"4,000,000 empty texts to tokenize", "/tokenizer",
       [] { return R"({"action":{"tokenize":)" + Repeated("\"\"", 4000000) + "}}"; }, 413, tooMany},
      // Its tokens alone take some hundred megabytes, and its reply the rest of what one request may hold.
      {"1 MB of brackets to tokenize", "/tokenizer",
       [] { return R"({"action":{"tokenize":[")" + std::string(1024 * 1024, '(') + "\"]}}"; }, 413, kRequestTooCostly},
  };
  for (const Attack& attack : attacks) {
    SCOPED_TRACE(attack.What);
    std::optional<Reply> reply;
    std::int64_t before = 0, peak = 0;
    // A request whose work may take the whole budget runs alone: while the working clients' requests hold room it
    // is answered 503 "Server busy" at once, and a client asks again, as the wire form says.
    for (int attempt = 0; attempt < 40; ++attempt) {
      std::string request = Post(attack.Route, "application/json", attack.Body());
      malloc_trim(0);
      before = ResidentBytes();
      ResetPeak();
      Raw client(port);
      ASSERT_TRUE(client.Send(request));
      request = std::string();
      reply = client.Read();
      peak = PeakBytes();
      ASSERT_TRUE(reply);
      if (reply->Status != 503 || attack.Status == 503) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_EQ(reply->Status, attack.Status);
    EXPECT_EQ(reply->Has("x-qvx-reason") ? reply->Headers.at("x-qvx-reason") : "", PercentEncode(attack.Reason));
    ExpectProgramHeaders(*reply, running);
    // The peak holds this side's reply too.
    if (kMeasuresMemory) {
      EXPECT_LT(peak - before, 256ll * 1024 * 1024 + static_cast<std::int64_t>(reply->Body.size()))
          << "before " << before << ", peak " << peak;
    }
    std::printf("%s: %d, %.0f MB above the resident size before\n", attack.What, reply->Status,
                static_cast<double>(peak - before) / 1048576.0);
  }
  EXPECT_TRUE(running.Fake.Interpreter.Commands.empty());

  // A flood of connections four times the limit, idle after connecting: the
  // working clients keep their connections, newcomers beyond the limit are
  // answered 503 and closed.
  std::vector<std::unique_ptr<Raw>> flood;
  for (int i = 0; i < 1024; ++i) flood.push_back(std::make_unique<Raw>(port));
  int refused = 0;
  for (auto& connection : flood) {
    const std::optional<Reply> reply = connection->Read(std::chrono::milliseconds(20));
    if (reply) {
      EXPECT_EQ(reply->Status, 503);
      ++refused;
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_LE(running.Server->OpenConnections(), limits.MaxConnections);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  flood.clear();

  working.Stop();
  EXPECT_EQ(working.Lost(), 0);
  EXPECT_GT(working.Answered(), 16 * 5);
  // What the requests held is given back.
  malloc_trim(0);
  const std::int64_t after = ResidentBytes();
  if (kMeasuresMemory) {
    EXPECT_LT(after - idle, 64ll * 1024 * 1024) << "idle " << idle << ", after " << after;
  }
}

TEST(ServerLoadTest, WaitingCallsAreAnsweredBusyOnceStoppingBegins) {
  RunningServer running;
  std::atomic<bool> stopRequested{false}, entered{false}, release{false};
  running.Dispatcher.SetStopCheck([&] { return stopRequested.load(); });
  running.Fake.Interpreter.BeforeRun = [&](const std::string& ACommand) {
    if (ACommand != "long") return;
    entered = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  const auto commands = [](const std::string& ACommand) {
    return Post("/commands", "application/json", R"({"action":{"commands":[")" + ACommand + R"("]}})");
  };
  Raw first(running.Port());
  ASSERT_TRUE(first.Send(commands("long")));
  ASSERT_TRUE(Eventually([&] { return entered.load(); }));
  std::vector<std::unique_ptr<Raw>> queued;
  for (int i = 0; i < 3; ++i) {
    queued.push_back(std::make_unique<Raw>(running.Port()));
    ASSERT_TRUE(queued.back()->Send(commands("echo " + std::to_string(i))));
  }
  ASSERT_TRUE(Eventually([&] { return running.Dispatcher.PendingCount() >= 3; }));
  // The program is asked to end while the long request runs.
  stopRequested = true;
  release = true;
  const std::optional<Reply> answered = first.Read();
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->Status, 200);
  for (auto& client : queued) {
    const std::optional<Reply> reply = client->Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Status, 503);
    EXPECT_EQ(reply->Headers.at("x-qvx-reason"), PercentEncode("Server busy"));
  }
  EXPECT_EQ(running.Fake.Interpreter.Commands, std::vector<std::string>{"long"});
  running.Fake.Interpreter.BeforeRun = {};
}

TEST(ServerLoadTest, ARefusedBodyIsDrainedSoThatTheClientReadsTheRefusal) {
  RunningServer running;
  // A length far above the limit, and the client sends it all before it reads.
  Raw client(running.Port());
  constexpr std::size_t kLength = 200u * 1024u * 1024u;
  std::atomic<bool> sentAll{false};
  std::thread sender([&] {
    if (!client.Send("POST /commands HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                     "Content-Length: " +
                     std::to_string(kLength) + "\r\n\r\n"))
      return;
    const std::string piece(1 << 20, ' ');
    for (std::size_t sent = 0; sent < kLength; sent += piece.size())
      if (!client.Send(piece)) return;
    sentAll = true;
  });
  sender.join();
  EXPECT_TRUE(sentAll) << "the server closed the connection while the body still came";
  const std::optional<Reply> reply = client.Read();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->Status, 413);
  EXPECT_TRUE(client.ClosedWithin(kPromptly));
}

// The framer takes the framed bytes once, when it needs more: a buffer of many
// pipelined requests is not moved once per request.
TEST(ServerLoadTest, TheFramerFramesPipelinedRequestsByOffset) {
  TScriptingHttpLimits limits;
  THttpRequestFramer framer(limits);
  std::string buffer;
  for (int i = 0; i < 3; ++i) buffer += "GET /" + std::to_string(i) + " HTTP/1.1\r\nHost: x\r\n\r\n";
  buffer += "POST /b HTTP/1.1\r\nContent-Length: 3\r\n\r\nabcGET /c";
  const std::size_t length = buffer.size();
  std::vector<std::string> targets;
  for (;;) {
    const THttpRequestFramer::TStep step = framer.Advance(buffer);
    if (step.Kind != THttpRequestFramer::skRequest) break;
    EXPECT_EQ(buffer.size(), length);
    const TScriptingHttpRequest request = framer.TakeRequest();
    targets.push_back(request.Target + request.Body);
  }
  EXPECT_EQ(targets, (std::vector<std::string>{"/0", "/1", "/2", "/babc"}));
  // What is left is the start of the next request, which goes on when more comes.
  EXPECT_EQ(buffer, "GET /c");
  buffer += " HTTP/1.1\r\n\r\n";
  ASSERT_EQ(framer.Advance(buffer).Kind, THttpRequestFramer::skRequest);
  EXPECT_EQ(framer.TakeRequest().Target, "/c");
  EXPECT_EQ(framer.Advance(buffer).Kind, THttpRequestFramer::skMore);
  EXPECT_TRUE(buffer.empty());
}

// A long body comes in parts of the limits' size: what is held grows a part
// at a time (never by a doubling that copies what has come), the join's room
// is held once the body is whole, and the joined body is the one sent, its
// parts' room given back, whatever the reads and the coding.
TEST(ServerLoadTest, ALongBodyComesInPartsHeldAPartAtATimeAndIsJoinedWhole) {
  std::string body;
  for (int i = 0; body.size() < 5000; ++i) body += std::to_string(i) + ",";
  std::string chunked;
  for (std::size_t at = 0; at < body.size(); at += 700) {
    const std::string chunk = body.substr(at, 700);
    char size[16];
    std::snprintf(size, sizeof(size), "%zx", chunk.size());
    chunked += std::string(size) + "\r\n" + chunk + "\r\n";
  }
  chunked += "0\r\n\r\n";
  const std::string withLength =
      "POST /b HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  const std::string withChunks = "POST /b HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked;
  for (const std::string* sent : {&withLength, &withChunks})
    for (const std::size_t read : {std::size_t{1}, std::size_t{97}, std::size_t{4096}, sent->size()}) {
      SCOPED_TRACE(std::string(sent == &withLength ? "length" : "chunked") + ", reads of " + std::to_string(read));
      TScriptingHttpLimits limits;
      limits.BodyPart = 256;
      std::ptrdiff_t held = 0, largestTake = 0;
      THttpRequestFramer framer(limits, [&](std::ptrdiff_t ABytes) {
        held += ABytes;
        // (The join's room, the body's size, is held once it is whole.)
        if (ABytes < std::ptrdiff_t(body.size())) largestTake = std::max(largestTake, ABytes);
        return true;
      });
      std::string buffer;
      THttpRequestFramer::TKind kind = THttpRequestFramer::skMore;
      for (std::size_t at = 0; at < sent->size() && kind == THttpRequestFramer::skMore; at += read) {
        buffer.append(*sent, at, read);
        kind = framer.Advance(buffer).Kind;
        EXPECT_EQ(held, std::ptrdiff_t(framer.BodyHeld()));
      }
      ASSERT_EQ(kind, THttpRequestFramer::skRequest);
      EXPECT_LE(largestTake, 256);
      auto cost = std::make_shared<TRequestCost>(
          std::make_shared<TServerBudget>(1 << 20, TServerBudget::TKept{0, 0}, TServerBudget::TKept{0, 0}));
      ASSERT_TRUE(cost->Take(std::size_t(held)));
      TScriptingHttpRequest request = framer.TakeRequest();
      EXPECT_GE(request.BodyParts.size(), body.size() / 256);
      for (const std::string& part : request.BodyParts) EXPECT_LE(part.capacity(), 256u);
      EXPECT_EQ(request.BodySize(), body.size());
      request.Cost = cost;
      JoinBody(request);
      EXPECT_TRUE(request.BodyParts.empty());
      EXPECT_EQ(request.Body, body);
      EXPECT_EQ(cost->Held(), request.Body.capacity());
    }
}

TEST(ServerLoadTest, ManyPipelinedRequestsInOneSendAreAllAnsweredInOrder) {
  RunningServer running;
  Raw client(running.Port());
  constexpr int kCount = 20000;
  std::string requests;
  for (int i = 0; i < kCount; ++i) requests += i % 2 == 0 ? Get("/") : Get("/nonexistent");
  std::thread sender([&] { client.Send(requests); });
  int answered = 0;
  for (; answered < kCount; ++answered) {
    const std::optional<Reply> reply = client.Read();
    if (!reply) break;
    ASSERT_EQ(reply->Status, answered % 2 == 0 ? 200 : 404) << answered;
  }
  sender.join();
  EXPECT_EQ(answered, kCount);
}

TEST(ServerLoadTest, ChunkSizesAreReadInEitherLetterCase) {
  RunningServer running;
  // 26 bytes in a chunk of "1a" and the same in one of "1A".
  const std::string body = R"({"action":{"name":"peek"}})";
  ASSERT_EQ(body.size(), 26u);
  for (const char* size : {"1a", "1A"}) {
    SCOPED_TRACE(size);
    Raw client(running.Port());
    ASSERT_TRUE(client.Send(
        std::string(
            "POST /exceptions HTTP/1.1\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n") +
        size + "\r\n" + body + "\r\n0\r\n\r\n"));
    const std::optional<Reply> reply = client.Read();
    ASSERT_TRUE(reply);
    // The whole body arrived: the handler read the name and refused it.
    EXPECT_EQ(reply->Status, 404);
    EXPECT_EQ(reply->Headers.at("x-qvx-reason"), PercentEncode("Incorrect or unspecified action: peek"));
  }
}

TEST(ServerLoadTest, AHeaderSentAByteAtATimeIsCutOffAtItsDeadline) {
  RunningServer running;
  TScriptingHttpLimits limits;
  limits.HeaderTime = std::chrono::milliseconds(500);
  limits.IdleTime = std::chrono::milliseconds(200);
  ASSERT_TRUE(ServeWithLimits(running, limits));
  // A byte every 20 ms, each well within the idle time: the header section
  // would take four seconds, the deadline from its first byte ends it first.
  Raw trickle(running.Port());
  const std::string request =
      Get("/exceptions?action.name=peeklast").substr(0, 20) + "X-Pad: " + std::string(200, 'p') + "\r\n\r\n";
  const Clock::time_point start = Clock::now();
  std::optional<Reply> answer;
  std::size_t sent = 0;
  for (; sent < request.size() - 2 && !answer; ++sent) {
    if (!trickle.Send(request.substr(sent, 1))) break;
    answer = trickle.Read(std::chrono::milliseconds(20));
  }
  if (!answer) answer = trickle.Read();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->Status, 408);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_LT(sent, request.size() - 2) << "answered only after the whole section had come";
  EXPECT_GE(seconds, 0.45);
}

TEST(ServerLoadTest, DebugCommandsAreRefusedUnlessTheSettingAllowsThem) {
  test::ScopedUserSettingsFolder settings;
  const auto write = [](const std::function<void(TRegistry&)>& AWrite) {
    TRegistry registry(false);
    registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey(TQueltoRegistry::GetProductKey(pt3DVistarViewer), true));
    AWrite(registry);
  };
  // The default: not allowed; a folder of the client's is never written.
  test::ScopedTempFolder target;
  for (const std::string& command : {"__exportparaview \"" + target.Folder() + "\" \"all\"", std::string("__epv x"),
                                     std::string("__dump"), std::string("__observers"), std::string("__OBS")}) {
    SCOPED_TRACE(command);
    RunningServer running;
    EXPECT_FALSE(running.Server->DebugCommandsAllowed());
    Raw client(running.Port());
    ASSERT_TRUE(client.Send(Post(
        "/commands", "application/json",
        R"({"action":{"commands":["echo a",)" +
            TCSJSON::StaticClassType().ContentDataToString(std::make_unique<TCDSimpleValue>(command).get()) + "]}}")));
    const std::optional<Reply> reply = client.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Status, 403);
    EXPECT_TRUE(running.Fake.Interpreter.Commands.empty());
  }
  EXPECT_TRUE(std::filesystem::is_empty(target.Folder()));
  // Allowed by a number not 0; a value that cannot be read as one allows nothing.
  write([](TRegistry& ARegistry) { ARegistry.WriteInteger("RemoteScriptingDebugCommands", 1); });
  EXPECT_TRUE(RunningServer().Server->DebugCommandsAllowed());
  write([](TRegistry& ARegistry) { ARegistry.WriteString("RemoteScriptingDebugCommands", "yes"); });
  EXPECT_FALSE(RunningServer().Server->DebugCommandsAllowed());
  write([](TRegistry& ARegistry) { ARegistry.WriteInteger("RemoteScriptingDebugCommands", 0); });
  EXPECT_FALSE(RunningServer().Server->DebugCommandsAllowed());
}

TEST(ServerLoadTest, AnEnvelopeSentAgainIsAnsweredAgainAndHoldsNoMoreValuesThanAPlainRequest) {
  RunningServer running("the password");
  const std::string envelope =
      test::scripting_client::SealRequest(R"({"action":{"commands":["echo once"]}})", "the password", "r");
  for (int i = 0; i < 2; ++i) {
    Raw client(running.Port());
    ASSERT_TRUE(client.Send(Post("/commands", "application/json", envelope)));
    const std::optional<Reply> reply = client.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Status, 200);
  }
  EXPECT_EQ(running.Fake.Interpreter.Commands, (std::vector<std::string>{"echo once", "echo once"}));
  // An envelope's request of more values than a request may hold.
  Raw many(running.Port());
  ASSERT_TRUE(many.Send(Post("/commands", "application/json",
                             test::scripting_client::SealRequest(
                                 R"({"action":{"commands":)" + Repeated("0", 500001) + "}}", "the password", "m"))));
  const std::optional<Reply> refused = many.Read();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Status, 413);
  EXPECT_EQ(refused->Headers.at("x-qvx-reason"), PercentEncode("The request holds more than 500000 values."));
}

TEST(ServerLoadTest, AFormOfMoreLinesThanARequestMayHoldIsRefused) {
  RunningServer running;
  std::string lines;
  for (int i = 0; i < 500001; ++i) lines += "a%0D%0A";
  Raw client(running.Port());
  ASSERT_TRUE(client.Send(Post("/commands", "application/x-www-form-urlencoded", "action.commands=" + lines)));
  const std::optional<Reply> reply = client.Read();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->Status, 413);
  EXPECT_EQ(reply->Headers.at("x-qvx-reason"), PercentEncode("The request holds more than 500000 values."));
  EXPECT_TRUE(running.Fake.Interpreter.Commands.empty());
}

}  // namespace qvx::server_load_test
