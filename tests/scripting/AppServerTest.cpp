// The server over a real socket: routing, statuses and reason headers, the
// envelope, the "exceptions" request, crash reports, busy and stopping.
#include "scripting/AppServer.h"

#include <gtest/gtest.h>

#include <future>
#include <nlohmann/json.hpp>

#include "core/VersionInfo.h"
#include "project/QASContentData.h"
#include "scripting/ServerEncryption.h"
#include "scripting/UiDispatcher.h"
#include "tests/support/RunningServer.h"
#include "tests/support/ScriptingClient.h"
#include "tests/support/ScopedToggles.h"

namespace qvx::app_server_test {

using nlohmann::json;
using test::RunningServer;
namespace client = test::scripting_client;

// The reason text is sent URL-encoded in the header, so it is decoded before it is compared; the
// false argument keeps plus signs as they are. The result must hold a reply, as it is used here
// without a test.
std::string Reason(const httplib::Result& AResult) {
  return httplib::detail::decode_url(AResult->get_header_value(kReasonHeader), false);
}

// A handler that raises with the text it is given in "action"/"say".
class TRaisingHandler : public TQASRequestHandler {
  QVX_REQUEST_HANDLER(TRaisingHandler, TQASRequestHandler)

public:
  using TQASRequestHandler::TQASRequestHandler;
  static std::string GetHandlerName() { return "raise"; }

protected:
  // Both casts must succeed, so a request to this handler has to be an object that holds an
  // "action" object. A missing "say" raises with just "raised: ".
  void _Handle(TQASContentData* ARequest) override {
    auto* action = dynamic_cast<TCDObject*>(dynamic_cast<TCDObject*>(ARequest)->GetItem("action"));
    throw Exception("raised: " + action->GetString("say", ""));
  }
};

// Keeps the raising handler registered for the length of one test, which makes the route "/raise"
// available. The registration belongs to the class and not to a server, so it has to be taken back
// in TearDown or it would stay for later tests.
class AppServerTest : public ::testing::Test {
protected:
  void SetUp() override { TRaisingHandler::StaticClassType().RegisterSelf(); }
  void TearDown() override { TRaisingHandler::StaticClassType().UnregisterSelf(); }
};

TEST_F(AppServerTest, TheRootGivesTheDefaultReplyPlainAndEncrypted) {
  {
    // The plain server lives in its own block, so it is gone before the encrypted one is built.
    RunningServer running;
    ASSERT_TRUE(running.Server->GetActive());
    const auto reply = running.Client().Get("/");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    const json body = json::parse(reply->body);
    // Searching backwards from position 0 can match just at the start, so a result of 0 means that
    // the text begins this way. The rest of the default reply is left open.
    EXPECT_EQ(body["Response"].get<std::string>().rfind("Default handler\r\nRequestInfo.Command=GET", 0), 0u);
    EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json; charset=UTF-8");
    EXPECT_EQ(reply->get_header_value("Server"), "ResultViewer3D test/" + VersionInfoOfApplication().AsText());
    EXPECT_TRUE(running.Fake.Interpreter.Commands.empty());
  }
  RunningServer running("secret");
  const auto reply = running.Client().Get("/");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  // With a password the body is sealed, so it has to be opened with that same password before it
  // can be parsed as JSON.
  const json body = json::parse(client::OpenReply(reply->body, "secret"));
  EXPECT_EQ(body["Response"].get<std::string>().rfind("Default handler", 0), 0u);
}

TEST_F(AppServerTest, AnUnknownRouteIs404PlainAnd400Encrypted) {
  {
    RunningServer running;
    const auto reply = running.Client().Get("/nonexistent");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404);
    EXPECT_EQ(Reason(reply), "The required handler is not available.");
    // A plain 404 still has a JSON body, whose "Response" lists the parts of the path; part 0 is
    // the first segment.
    const std::string response = json::parse(reply->body)["Response"];
    EXPECT_NE(response.find("URIParser.PathParts[0]=nonexistent"), std::string::npos);
  }
  RunningServer running("secret");
  const auto reply = running.Client().Get("/nonexistent");
  ASSERT_TRUE(reply);
  // On an encrypted server the missing "Code" key decides the answer for this path, so the client
  // gets 400 with an empty body and does not learn that the route is unknown. The root path is
  // answered without a key, as the test above shows.
  EXPECT_EQ(reply->status, 400);
  EXPECT_EQ(Reason(reply), "Request is missing \"Code\" key needed for decryption.");
  EXPECT_TRUE(reply->body.empty());
}

TEST_F(AppServerTest, EncryptedServersRefuseParametersWrongBodiesAndWrongPasswords) {
  RunningServer running(RunningServer::DefaultPassword);
  auto http = running.Client();
  // The refusals come in steps: URL parameters and form bodies give 403, a JSON body without
  // "Code" gives 400, and a body sealed with another password gives 401. The last request passes
  // them all and gives 200.
  const auto withParameter = http.Get("/exceptions?x=1");
  ASSERT_TRUE(withParameter);
  EXPECT_EQ(withParameter->status, 403);
  EXPECT_EQ(Reason(withParameter), "URL parameters are not allowed when communications are encrypted.");
  const auto form = http.Post("/exceptions", "action.name=peeklast", "application/x-www-form-urlencoded");
  EXPECT_EQ(form->status, 403);
  const auto noCode = http.Post("/exceptions", R"({"action":{"name":"peeklast"}})", "application/json");
  EXPECT_EQ(noCode->status, 400);
  EXPECT_NE(Reason(noCode).find("\"Code\""), std::string::npos);
  const auto wrong = http.Post("/exceptions", client::SealRequest(R"({"action":{"name":"peeklast"}})", "other", "1"),
                               "application/json");
  EXPECT_EQ(wrong->status, 401);
  EXPECT_EQ(Reason(wrong).rfind("The server failed to decrypt the request.", 0), 0u);
  // The third argument of SealRequest is a code chosen by the client. It comes back inside the
  // sealed reply as "ReplyCode", here "r-77", which ties a reply to its request.
  const auto right = http.Post(
      "/exceptions", client::SealRequest(R"({"action":{"name":"peeklast"}})", RunningServer::DefaultPassword, "r-77"),
      "application/json");
  ASSERT_EQ(right->status, 200);
  const json opened = json::parse(client::OpenReply(right->body, RunningServer::DefaultPassword));
  EXPECT_EQ(opened["ReplyCode"], "r-77");
  // The array has one entry whether or not a report is stored, because the lack of a report is
  // given as an empty string.
  EXPECT_EQ(opened["exceptions"].size(), 1u);
}

TEST_F(AppServerTest, AnEncryptedTokenizerReplyCarriesTheReplyCode) {
  RunningServer running("secret");
  const auto reply = running.Client().Post(
      "/tokenizer", client::SealRequest(R"({"action":{"tokenize":["a = 1", ""]}})", "secret", "t-9"),
      "application/json");
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->status, 200);
  const json opened = json::parse(client::OpenReply(reply->body, "secret"));
  EXPECT_EQ(opened["ReplyCode"], "t-9");
  // Each text gets its own result, in the order sent. "a = 1" splits into three tokens, so index 2
  // is the "1"; the empty text counts as a success with an empty token array.
  ASSERT_EQ(opened["tokenize"].size(), 2u);
  EXPECT_EQ(opened["tokenize"][0]["tokens"].size(), 3u);
  EXPECT_EQ(opened["tokenize"][0]["tokens"][2]["value"], "1");
  EXPECT_EQ(opened["tokenize"][1]["tokens"], json::array());
  EXPECT_EQ(opened["tokenize"][1]["success"], true);
}

TEST_F(AppServerTest, PlainTextBodiesAreRefusedWith415) {
  RunningServer running;
  const auto reply = running.Client().Post("/exceptions", "getlast", "text/plain");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 415);
  EXPECT_EQ(Reason(reply), "Unsupported content-encoding of text/plain");
}

TEST_F(AppServerTest, ExceptionsPeekKeepsTheReportAndGetTakesIt) {
  RunningServer running;
  // The last report is stored through the class, not through the running server, so it can be set
  // here without a request.
  TQvxAppServer::StoreLastBugReport("report one");
  auto http = running.Client();
  // Two peeks with the same result show that peeking leaves the report in place. The route and the
  // action name are written in other letter cases here than below, so both are matched without
  // regard to case.
  for (int i = 0; i < 2; ++i) {
    const auto peek = http.Get("/EXCEPTIONS?action.name=PeekLast");
    ASSERT_TRUE(peek);
    EXPECT_EQ(json::parse(peek->body), json::parse(R"({"exceptions":["report one"]})"));
  }
  EXPECT_EQ(json::parse(http.Get("/exceptions?action.name=getlast")->body)["exceptions"][0], "report one");
  // The first "getlast" took the report, so the second one finds an empty string in the same
  // one-entry array.
  EXPECT_EQ(json::parse(http.Get("/exceptions?action.name=getlast")->body)["exceptions"][0], "");
  const auto other = http.Get("/exceptions?action.name=other");
  EXPECT_EQ(other->status, 404);
  EXPECT_EQ(Reason(other), "Incorrect or unspecified action: other");
  // An unknown action name gives 404, but a request with no action at all gives 400.
  EXPECT_EQ(http.Get("/exceptions")->status, 400);
}

TEST_F(AppServerTest, ARaisingHandlerGives500WithTheReportRedacted) {
  {
    RunningServer running;
    const auto reply = running.Client().Post("/raise", R"({"action":{"say":"plain"}})", "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 500);
    EXPECT_NE(json::parse(reply->body)["bugreport"].get<std::string>().find("raised: plain"), std::string::npos);
  }
  // The raised text repeats the password of this server, followed by a second phrase that has to
  // be redacted too. "pw-secret and the default password" must therefore come back as "REDACTED
  // and REDACTED".
  RunningServer running("pw-secret");
  const auto reply = running.Client().Post(
      "/raise", client::SealRequest(R"({"action":{"say":"pw-secret and the default password"}})", "pw-secret", "c"),
      "application/json");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 500);
  // The raw body is searched before it is opened, then the opened report. The error reply is
  // sealed like any other, or OpenReply could not read it.
  EXPECT_EQ(reply->body.find("pw-secret"), std::string::npos);
  const std::string report = json::parse(client::OpenReply(reply->body, "pw-secret"))["bugreport"];
  EXPECT_NE(report.find("raised: REDACTED and REDACTED"), std::string::npos);
  EXPECT_EQ(report.find("pw-secret"), std::string::npos);
  // The server's crash hook kept it for "exceptions", redacted as well.
  EXPECT_EQ(TQvxAppServer::GetLastBugReport(true).find("pw-secret"), std::string::npos);
}

TEST_F(AppServerTest, WithCrashOnServerErrorTheTransportAnswersARaisingHandler) {
  // Declared ahead of the server, the toggles are set before it starts and are destroyed after it.
  test::ScopedToggles toggles;
  toggles.CreateToggleFile("CRASH_ON_SERVER_ERROR");
  RunningServer running;
  const auto reply = running.Client().Post("/raise", R"({"action":{"say":"plain"}})", "application/json");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 500);
  // No report of the protected run: the transport's own answer.
  EXPECT_EQ(reply->body.find("bugreport"), std::string::npos);
  // cpp-httplib sets this header itself when an exception leaves a handler, so its presence shows
  // that the server did not catch the exception.
  EXPECT_TRUE(reply->has_header("EXCEPTION_WHAT"));
}

TEST_F(AppServerTest, ABusyPortLeavesTheServerInactiveWithoutTelling) {
  RunningServer running;
  // The second server is given the port on which the first one is already listening. Activating it
  // does not raise: it stays inactive, does not call OnActiveChange and keeps the cause in
  // LastError.
  TQvxAppServer second("ResultViewer3D", "test", running.Port(), "");
  int told = 0;
  second.OnActiveChange = [&](TQvxAppServer*) { ++told; };
  second.SetActive(true);
  EXPECT_FALSE(second.GetActive());
  EXPECT_EQ(told, 0);
  EXPECT_FALSE(second.LastError().empty());
  EXPECT_FALSE(TQvxAppServer::CheckPortAvailable(running.Port()));
}

TEST_F(AppServerTest, PortsBelow1000GiveTheDefaultAndTheSearchStopsAtTheTop) {
  TQvxAppServer server("ResultViewer3D", "test", 80, "");
  // The constructor replaces the low port 80 by 10000, whereas the setter raises for a port out of
  // range, shown with 999 and 65536.
  EXPECT_EQ(server.GetPort(), 10000);
  EXPECT_THROW(server.SetPort(999), ERangeError);
  EXPECT_THROW(server.SetPort(65536), ERangeError);
  // 70000 lies above 65535, the highest port there is, so the search has nothing to try and gives
  // 0. From 40000 it gives that port or a higher one.
  EXPECT_EQ(TQvxAppServer::GetAvailablePort(70000), 0);
  EXPECT_GE(TQvxAppServer::GetAvailablePort(40000), 40000);
}

TEST_F(AppServerTest, OtherAddressesThanTheLoopbackNeedAPassword) {
  TQvxAppServer server("ResultViewer3D", "test", 10000, "");
  // The rule is kept from both sides. Without a password the address cannot leave the loopback,
  // and the refused call keeps the old address; once another address is set, the password cannot
  // be emptied.
  server.SetPassword("");
  EXPECT_THROW(server.SetBindAddress("0.0.0.0"), Exception);
  EXPECT_EQ(server.GetBindAddress(), "127.0.0.1");
  server.SetPassword("pw");
  server.SetBindAddress("0.0.0.0");
  EXPECT_THROW(server.SetPassword(""), Exception);
}

TEST_F(AppServerTest, TwoAdaptersOfOneInterfaceRaise) {
  test::FakeQASAdapters fake;
  test::TFakeQASProjectManager second;
  TQvxAppServer server("ResultViewer3D", "test", 10000, "");
  server.AddServerInterface(&fake.ProjectManager);
  // Adding the same adapter again does no harm to the lookup, which still finds one object. A
  // different object for the same interface is accepted when added and raises when the interface
  // is asked for.
  server.AddServerInterface(&fake.ProjectManager);
  EXPECT_EQ(server.GetServerInterface(IQASBaseProjectManager::IID), &fake.ProjectManager);
  EXPECT_EQ(server.GetServerInterface(IQASInterpreter::IID), nullptr);
  server.AddServerInterface(&second);
  EXPECT_THROW(server.GetServerInterface(IQASBaseProjectManager::IID), Exception);
}

TEST_F(AppServerTest, AModalStateAnswersBusy) {
  RunningServer running;
  // While the check says busy, the request is answered with 503 and its command does not reach the
  // interpreter. Clearing the check lets the same request through.
  running.Dispatcher.SetBusyCheck([] { return true; });
  const auto reply = running.Client().Get("/commands?action.commands=echo%20a");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 503);
  EXPECT_EQ(Reason(reply), "Server busy");
  EXPECT_TRUE(running.Fake.Interpreter.Commands.empty());
  running.Dispatcher.SetBusyCheck(nullptr);
  EXPECT_EQ(running.Client().Get("/commands?action.commands=echo%20a")->status, 200);
}

TEST_F(AppServerTest, StoppingWhileAUserInterfaceCallWaitsAnswersItAndEnds) {
  RunningServer running;
  // With the pump paused, the call stays queued for the user-interface thread, so the server can
  // be stopped while it waits.
  running.PausePump(true);
  auto waiting = std::async(std::launch::async, [&] {
    auto http = running.Client();
    return http.Get("/commands?action.commands=echo%20late");
  });
  // Stopping too early would miss the case under test, so the loop runs until the call is queued.
  // The one-millisecond wait paces it and also notices a request that ended early, which would
  // otherwise leave the loop turning forever.
  while (running.Dispatcher.PendingCount() == 0)
    ASSERT_NE(waiting.wait_for(std::chrono::milliseconds(1)), std::future_status::ready)
        << "the request ended before it reached the user-interface thread";
  // Stopping has to answer the queued call, since nothing else will run it. If it did not, the
  // client would be left without this 503.
  running.Server->SetActive(false);
  const auto reply = waiting.get();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 503);
  EXPECT_FALSE(running.Server->GetActive());
  EXPECT_TRUE(running.Fake.Interpreter.Commands.empty());
}

TEST(RequestLockTest, WritersExcludeReadersAndGoFirst) {
  TRequestLock lock;
  // This read lock holds the writer back. The later reader could share it, but has to queue behind
  // the waiting writer, which keeps a stream of readers from starving writers.
  lock.Acquire(rhlRead);
  std::atomic<int> order{0};
  int writerAt = 0, readerAt = 0;
  std::thread writer([&] {
    lock.Acquire(rhlWrite);
    writerAt = ++order;
    lock.Release(rhlWrite);
  });
  // Gives the writer time to start waiting before the reader arrives. Nothing else fixes that
  // order, and the expected numbers depend on it.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::thread reader([&] {
    lock.Acquire(rhlRead);
    readerAt = ++order;
    lock.Release(rhlRead);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Neither thread may have passed while the first read lock is held. After its release the writer
  // takes number 1 and the reader number 2.
  EXPECT_EQ(order, 0);
  lock.Release(rhlRead);
  writer.join();
  reader.join();
  EXPECT_EQ(writerAt, 1);
  EXPECT_EQ(readerAt, 2);
  // rhlNone is accepted as a kind of locking, while a value outside the enumeration raises.
  lock.Acquire(rhlNone);
  EXPECT_THROW(lock.Acquire(static_cast<TRequestHandlerLocking>(7)), Exception);
}

}  // namespace qvx::app_server_test
