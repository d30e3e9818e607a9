// The requests of the scripting server through its router (Serve), over the
// fake adapters: commands, tokenizer, members, property values, enumeration,
// environment, named objects and lists.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "commands/QvxTokenizer.h"
#include "core/UniqueID.h"
#include "project/CSJSON.h"
#include "project/QASContentData.h"
#include "runtime/Utf.h"
#include "scripting/AppServer.h"
#include "scripting/RequestContentParser.h"
#include "scripting/RequestHandlers.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/FakeQASAdapters.h"
#include "tests/support/GrowthRatio.h"

namespace qvx::requests_test {

using nlohmann::json;
using test::FakeQASAdapters;

// Gives each test its own server wired to its own fakes, so a closed project or a renamed object
// in one test can't reach the next. Requests go straight into Serve, with no network between.
class RequestsTest : public ::testing::Test {
protected:
  RequestsTest() {
    Server.SetPassword("");
    // The server is given addresses, not copies, so a test can change a fake between two requests
    // and the next request sees it.
    Server.AddServerInterface(&Fake.ProjectManager);
    Server.AddServerInterface(&Fake.Interpreter);
    Server.AddServerInterface(&Fake.Registry);
    Server.AddServerInterface(&Fake.Representer);
  }

  // Sends the body as JSON text, so the parsing of the request is part of each test. Forms and
  // plain GET requests are built by hand where they are needed.
  TServerReply Post(const std::string& ARoute, const json& ABody) {
    TServerRequest request;
    request.Method = "POST";
    request.Path = "/" + ARoute;
    request.ContentType = "application/json";
    request.Body = ABody.dump();
    return Server.Serve(request);
  }
  json PostOk(const std::string& ARoute, const json& ABody) {
    const TServerReply reply = Post(ARoute, ABody);
    // Doesn't stop the test at another status. The body is still parsed, and one that isn't JSON
    // then throws.
    EXPECT_EQ(reply.Status, 200) << reply.Reason << reply.Body;
    return reply.Body.empty() ? json() : json::parse(reply.Body);
  }
  // The text carries braces: 38 characters, of which the inner 36 are the identifier proper. The
  // command tests cut it by these numbers.
  static std::string Id(TQvxObject* AObject) { return AObject->UniqueID().AsText(); }
  // A property is an object with an identifier of its own, apart from that of its owner.
  std::string PropertyId(TQvxObservableObject* AOwner, const std::string& AName) {
    return Id(AOwner->GetIntrinsicPropertyByName(AName));
  }

  // Declared before Server because members are destroyed in reverse order: the server goes first,
  // while the adapters it points to still exist.
  FakeQASAdapters Fake;
  TQvxAppServer Server{"ResultViewer3D", "test", 10000, ""};
};

const std::string kSyntax = "Syntax of request could not be understood by the server.";

// ---------------------------------------------------------------------------
// the default reply

std::string PathOf(std::size_t ASegments, const std::string& ASegment) {
  // "/nosuch" matches no handler and is a part itself, so a path made with n segments has n + 1
  // parts.
  std::string path = "/nosuch";
  for (std::size_t i = 0; i < ASegments; ++i) path += "/" + ASegment;
  return path;
}

// A request of very many path segments or parameters gets a default reply that
// lists the first hundred and says how many more there were.
TEST_F(RequestsTest, TheDefaultReplyListsAHundredPathPartsAndParameters) {
  TServerRequest request;
  request.Method = "GET";
  // Gives 100001 parts with "nosuch": 100 are listed, numbered 0 to 99, and 99901 are only
  // counted.
  request.Path = PathOf(100000, "a");
  // 150 parameters, of which 100 are listed and 50 counted.
  for (int i = 0; i < 150; ++i) request.Params.emplace_back("p" + std::to_string(i), "v");
  const TServerReply reply = Server.Serve(request);
  EXPECT_EQ(reply.Status, 404);
  const std::string response = json::parse(reply.Body)["Response"];
  EXPECT_NE(response.find("\r\nURIParser.PathParts[0]=nosuch\r\n"), std::string::npos);
  EXPECT_NE(response.find("\r\nURIParser.PathParts[99]=a\r\nURIParser.PathParts.NotListed=99901"), std::string::npos);
  // The count alone wouldn't show that the listing stopped, so the first entry beyond it must be
  // absent too.
  EXPECT_EQ(response.find("URIParser.PathParts[100]"), std::string::npos);
  EXPECT_NE(response.find("\r\nRequestInfo.Params[99]=p99=v\r\nRequestInfo.Params.NotListed=50\r\n"),
            std::string::npos);
  // The path itself is there as it came (as URI, command and folder, its slashes escaped): a few
  // times its size in all.
  EXPECT_LT(reply.Body.size(), 6 * request.Path.size());
}

// The server's default password is taken out of the reply however often the
// request names it, with work in proportion to the request: the bytes its
// reply allocates and its redaction writes (counted at n and 8n; replaced in
// place, each word moved the rest of the text, n times the request).
TEST_F(RequestsTest, TheDefaultReplyHidesThePasswordInLinearWork) {
  // A server of its own, because the one of the fixture has no default password that a reply could
  // name.
  TQvxAppServer server{"ResultViewer3D", "test", 10000, "secret"};
  server.SetPassword("");
  // Kept outside the measured call so that the reply of its last run can be checked after the
  // measurement.
  std::string response;
  const double ratio = test::CountedGrowthRatio(4000, [&](std::size_t ASegments) -> std::uint64_t {
    TServerRequest request;
    request.Method = "GET";
    request.Path = PathOf(ASegments, "secret");
    // The counter runs on over all requests, so only the difference around this request counts.
    const std::uint64_t written = TQvxAppServer::RedactedBytesWritten();
    // Counting covers Serve alone; building the path and parsing the reply would otherwise add to
    // the measured work.
    test::counting_allocator::StartCounting();
    const TServerReply reply = server.Serve(request);
    const std::uint64_t allocated = test::counting_allocator::StopCounting();
    response = json::parse(reply.Body)["Response"];
    return allocated + (TQvxAppServer::RedactedBytesWritten() - written);
  });
  EXPECT_EQ(response.find("secret"), std::string::npos);
  // Shows that the path was kept with its words replaced; an empty reply would also have passed
  // the check before this one.
  EXPECT_NE(response.find("/nosuch/REDACTED/REDACTED"), std::string::npos);
  EXPECT_LT(ratio, test::kLinearCountBound);
}

// ---------------------------------------------------------------------------
// commands

TEST_F(RequestsTest, CommandsSubstituteIdentifiersOfObjectsOnly) {
  const std::string paint = Id(Fake.Paint.get());
  // Has the length, braces and dashes of an identifier but digits that aren't hexadecimal, so it
  // must stay as it is.
  const std::string noGuid = "{ZZZZZZZZ-0000-0000-0000-000000000000}";
  const json reply = PostOk("commands", {{"action",
                                          {{"commands",
                                            {"echo " + paint + ".Coats", "echo " + noGuid,
                                             "echo " + paint.substr(1, 36), "echo " + paint.substr(0, 37) + " }"}}}}});
  ASSERT_EQ(reply["commands"].size(), 4u);
  // Only the identifier is replaced by the object's name; the ".Coats" after it stays, so members
  // can be addressed through an identifier.
  EXPECT_EQ(reply["commands"][0]["command"], "echo Paint.Coats");
  EXPECT_EQ(reply["commands"][1]["command"], "echo " + noGuid);
  EXPECT_EQ(reply["commands"][2]["command"], "echo " + paint.substr(1, 36));
  EXPECT_EQ(reply["commands"][3]["command"], "echo " + paint.substr(0, 37) + " }");
  // Well formed but unknown, so unlike the near misses above it is an error. The run ends there,
  // and "echo b" gets no entry.
  const std::string unknown = TUniqueID::Make().AsText();
  const json failed = PostOk("commands", {{"action", {{"commands", {"echo " + unknown + " tail", "echo b"}}}}});
  ASSERT_EQ(failed["commands"].size(), 1u);
  const json& feedback = failed["commands"][0]["feedback"];
  EXPECT_FALSE(feedback["success"]);
  EXPECT_EQ(feedback["errorpos"], 0);
  EXPECT_EQ(feedback["extrainfo"], "GUID does not refer to object in registry: " + unknown);
  // The reported command ends where the substitution failed: "echo " is what had been put together
  // before the unknown identifier.
  EXPECT_EQ(failed["commands"][0]["command"], "echo ");
  EXPECT_FALSE(feedback.contains("returnedobjects"));
}

TEST_F(RequestsTest, CommandsStopAtTheFirstFailureAndReportOk) {
  // The run itself is answered with 200; whether a command worked is told in its feedback. The
  // third command gets no entry, as it never ran.
  const json reply = PostOk("commands", {{"action", {{"commands", {"quiet", "fail here", "echo never"}}}}});
  ASSERT_EQ(reply["commands"].size(), 2u);
  // "quiet" gives no text of its own, so the feedback says "OK" in its place.
  EXPECT_EQ(reply["commands"][0]["feedback"]["extrainfo"], "OK");
  EXPECT_TRUE(reply["commands"][0]["feedback"]["success"]);
  EXPECT_EQ(reply["commands"][0]["feedback"]["returnedobjects"], json::array());
  const json& failed = reply["commands"][1]["feedback"];
  EXPECT_FALSE(failed["success"]);
  EXPECT_EQ(failed["errorpos"], 3);
  EXPECT_EQ(failed["extrainfo"], "Unknown command");
  EXPECT_EQ(failed["debuginfo"], "debug of fail here");
  // Checked at the interpreter too: a reply without the third entry wouldn't prove that the
  // command wasn't run.
  EXPECT_EQ(Fake.Interpreter.Commands, (std::vector<std::string>{"quiet", "fail here"}));
}

TEST_F(RequestsTest, CommandsJoinLinesAndReadNumbersByText) {
  // A command is one line for the interpreter: the pair \r\n becomes one blank, not two, and so do
  // a lone \n and a tab. The number 42 is taken by its text.
  const json reply = PostOk("commands", {{"action", {{"commands", {"echo a\r\nb\nc\td", 42}}}}});
  EXPECT_EQ(reply["commands"][0]["command"], "echo a b c d");
  EXPECT_EQ(reply["commands"][1]["command"], "42");
}

TEST_F(RequestsTest, CommandsReturnObjectsValuesAndJsonContent) {
  Fake.Interpreter.Returned = {Fake.Paint.get()};
  Fake.Interpreter.Values = {1.5, -2};
  json reply = PostOk("commands", {{"action", {{"commands", {"echo x"}}}}});
  // This reference points into the reply, so it must not be read once the reply is assigned again
  // below.
  const json& feedback = reply["commands"][0]["feedback"];
  EXPECT_EQ(feedback["returnedobjects"][0]["guid"], Id(Fake.Paint.get()));
  EXPECT_EQ(feedback["returnedobjects"][0]["type"], "Paint");
  EXPECT_EQ(feedback["returnedvalues"], json::parse("[1.5,-2.0]"));
  TCDObject content(true);
  content.AddInteger("n", 3);
  // The interpreter keeps a plain pointer, so the content has to live until the last request that
  // returns it.
  Fake.Interpreter.Returned = {&content};
  Fake.Interpreter.Values.clear();
  reply = PostOk("commands", {{"action", {{"commands", {"echo x"}}}}});
  const json& returned = reply["commands"][0]["feedback"]["returnedobjects"][0];
  // Content that is JSON has no place in the registry: it comes with the zero GUID and is written
  // out whole under "json".
  EXPECT_EQ(returned["type"], "JSON");
  EXPECT_EQ(returned["guid"], "{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(returned["json"], json::parse(R"({"n":3})"));
  TQvxAppServer::GetLastBugReport(true);
  // An object that is neither a TQvxObject nor JSON content can't be described. The request ends
  // with 500 and not with a feedback entry.
  Fake.Interpreter.Returned = {&Fake.Plain};
  EXPECT_EQ(Post("commands", {{"action", {{"commands", {"echo x"}}}}}).Status, 500);
}

TEST_F(RequestsTest, CommandsRequestErrors) {
  const TServerReply empty = Post("commands", {{"action", {{"commands", json::array()}}}});
  EXPECT_EQ(empty.Status, 404);
  // An empty list is well formed, so it is told apart from bad syntax: 404 with a reason of its
  // own, and no body.
  EXPECT_EQ(empty.Reason, "Commands not specified");
  EXPECT_TRUE(empty.Body.empty());
  // Four bodies that are JSON but not a commands request: no "commands" member, an object as a
  // command, a string where the list belongs, and an array instead of the outer object.
  for (const json& body : {json{{"action", json::object()}}, json{{"action", {{"commands", {{{"a", 1}}}}}}},
                           json{{"action", {{"commands", "echo"}}}}, json::array()}) {
    const TServerReply reply = Post("commands", body);
    EXPECT_EQ(reply.Status, 400) << body;
    EXPECT_EQ(reply.Reason, kSyntax);
  }
  // The request sent now is well formed, so the 404 can only come from the closed project.
  Fake.ProjectManager.Active = false;
  const TServerReply closed = Post("commands", {{"action", {{"commands", {"echo"}}}}});
  EXPECT_EQ(closed.Status, 404);
  EXPECT_EQ(closed.Reason, "No active project");
}

TEST_F(RequestsTest, DiagnosticCommandsAreRefusedUnlessAllowed) {
  EXPECT_FALSE(Server.DebugCommandsAllowed());
  // Renamed so that an identifier stands for a helper's name: after substitution the third request
  // below reads "__rmem exceptionhelper".
  Fake.Paint->SetName("exceptionhelper");
  // The cases put the diagnostic command behind a harmless one, write it in capitals, name the
  // helper by its identifier, and part the words with a tab. None of these may get round the
  // check.
  for (const json& commands : {json{"echo a", "__sleep exceptionhelper 60000"}, json{"__ALLOCMEM MemoryHelper 100000"},
                               json{"echo b", "__rmem " + Id(Fake.Paint.get())}, json{"__stgl\tenvironmenthelper"}}) {
    const TServerReply reply = Post("commands", {{"action", {{"commands", commands}}}});
    EXPECT_EQ(reply.Status, 403) << commands;
    EXPECT_EQ(reply.Reason, "Debug commands are not allowed over remote scripting.");
    EXPECT_TRUE(reply.Body.empty());
  }
  // Not even "echo a" and "echo b" ran: the whole list is checked before the first command starts,
  // so a refused request changes nothing.
  EXPECT_TRUE(Fake.Interpreter.Commands.empty());
  // Names that only begin alike, and other commands, run.
  PostOk("commands", {{"action", {{"commands", {"echo memoryhelpers", "echo exportparaview"}}}}});
  EXPECT_EQ(Fake.Interpreter.Commands.size(), 2u);
  Server.SetDebugCommandsAllowed(true);
  const json allowed = PostOk("commands", {{"action", {{"commands", {"__sleep exceptionhelper 1"}}}}});
  // The same kind of command is let through to the interpreter once the server allows it, with its
  // text unchanged.
  EXPECT_EQ(allowed["commands"][0]["command"], "__sleep exceptionhelper 1");
}

TEST_F(RequestsTest, ARunWhoseFeedbackPassesTheReplyLimitStopsThereWith413) {
  // Each entry holds the JSON value the command returned, 12 MB: the third passes 32 MB.
  TCDObject content(true);
  content.AddString("text", std::string(12u * 1024u * 1024u, 'x'));
  Fake.Interpreter.Returned = {&content};
  const TServerReply reply =
      Post("commands", {{"action", {{"commands", {"echo a", "echo b", "echo c", "echo after"}}}}});
  EXPECT_EQ(reply.Status, 413);
  EXPECT_EQ(reply.Reason, "The reply would exceed 33554432 bytes.");
  EXPECT_TRUE(reply.Body.empty());
  // The third command did run, as its size is known only from its result; the fourth did not. What
  // the three commands changed stays done, though the client gets only the 413.
  EXPECT_EQ(Fake.Interpreter.Commands.size(), 3u);
  // Below the limit the same commands are answered.
  Fake.Interpreter.Commands.clear();
  const json answered = PostOk("commands", {{"action", {{"commands", {"echo a", "echo after"}}}}});
  // Two entries of which each holds 12 MB make about 24 MB, below the limit of 32 MB.
  EXPECT_EQ(answered["commands"].size(), 2u);
  EXPECT_EQ(answered["commands"][1]["feedback"]["extrainfo"], "after");
}

TEST_F(RequestsTest, AFormGetCarriesCommandLines) {
  TServerRequest request;
  request.Path = "/commands";
  // One parameter carries all the commands, one to a line, and the blank line between them is
  // dropped. In a JSON entry the same line breaks would be joined to one command.
  request.Params = {{"action.commands", "echo a\r\n\r\necho b"}};
  const TServerReply reply = Server.Serve(request);
  ASSERT_EQ(reply.Status, 200);
  EXPECT_EQ(json::parse(reply.Body)["commands"].size(), 2u);
}

// ---------------------------------------------------------------------------
// tokenizer

TEST_F(RequestsTest, TokenizerGivesTokensAsTheTokenizerDoes) {
  // Nothing to tokenize is a valid request with an empty answer, where an empty list of commands
  // is refused.
  EXPECT_EQ(PostOk("tokenizer", {{"action", {{"tokenize", json::array()}}}}), json::parse(R"({"tokenize":[]})"));
  // The letters beyond ASCII are there to tell characters from bytes: "Größe" begins at unit 5 and
  // is 5 units long but 7 bytes, so the point after it is unit 10 and byte 12.
  const std::string text = "set Größe.x (1, [2]) 'wörd' {3} # Notiz";
  const json reply = PostOk("tokenizer", {{"action", {{"tokenize", {text, 12.5, {1, 2}, {{"a", 1}}}}}}});
  // Four entries were sent and two answered: text and number are tokenized, the nested array and
  // object are passed over.
  ASSERT_EQ(reply["tokenize"].size(), 2u);
  const json& entry = reply["tokenize"][0];
  EXPECT_EQ(entry["tokenize"], text);
  const TQvxTokenizer tokenizer(text);
  EXPECT_EQ(entry["success"], !tokenizer.HasError());
  ASSERT_EQ(entry["tokens"].size(), static_cast<std::size_t>(tokenizer.TokenCount()));
  const std::u16string units = Utf8ToUtf16(text);
  std::vector<std::string> brackets;
  for (const json& token : entry["tokens"]) {
    const std::u16string value = Utf8ToUtf16(token["value"].get<std::string>());
    // Positions count from 1 in UTF-16 units, hence the - 1 for substr. Cutting the text at each
    // position and length must give back the token's value.
    EXPECT_EQ(units.substr(token["position"].get<std::size_t>() - 1, token["length"].get<std::size_t>()), value)
        << token;
    // Joins symbol, kind and state into one word, so a single comparison below checks all six
    // brackets and their order.
    if (token["type"] == "bracket")
      brackets.push_back(token["value"].get<std::string>() + token["brackettype"].get<std::string>() +
                         token["bracketstate"].get<std::string>());
    if (token["type"] == "text") {
      // The content of a text comes without its quotes, in contrast to its value.
      EXPECT_EQ(token["content"], "wörd");
    }
  }
  EXPECT_EQ(brackets, (std::vector<std::string>{"(roundopen", "[squareopen", "]squareclose", ")roundclose",
                                                "{curlyopen", "}curlyclose"}));
  EXPECT_EQ(reply["tokenize"][1]["tokenize"], "12.5");
  EXPECT_EQ(reply["tokenize"][1]["tokens"][0]["type"], "float");
}

// What one request's commands may hold is checked before any of them runs:
// the interpreter would hold hundreds of bytes for each token and each level.
TEST_F(RequestsTest, CommandsBeyondWhatACommandMayHoldAreRefusedBeforeAnyRuns) {
  const auto repeated = [](const std::string& AText, std::size_t ATimes) {
    std::string out;
    for (std::size_t i = 0; i < ATimes; ++i) out += AText;
    return out;
  };
  // Each refused case passes one bound only, so the reason shows which check caught it.
  const struct {
    std::vector<std::string> Commands;
    int Status;
    std::string Reason;
  } cases[] = {
      {{"echo Phases" + repeated("[0]", 40000)}, 413, "A command holds more than 100000 tokens."},
      {{"echo " + repeated("(", 257) + "1" + repeated(")", 257)},
       413,
       "A command nests brackets deeper than 256 levels."},
      {{"echo a", std::string(1024 * 1024, 'x')}, 413, "The commands exceed 1048576 bytes."},
      {{"echo a", "echo Phases" + repeated(".InputSettings", 60000)}, 413, "A command holds more than 100000 tokens."},
      // Within the bounds: run.
      {{"echo " + repeated("(", 256) + "1" + repeated(")", 256), "echo Phases" + repeated("[0]", 30000)}, 200, ""},
  };
  for (const auto& c : cases) {
    Fake.Interpreter.Commands.clear();
    const TServerReply reply = Post("commands", {{"action", {{"commands", c.Commands}}}});
    EXPECT_EQ(reply.Status, c.Status) << c.Commands[0].substr(0, 20);
    EXPECT_EQ(reply.Reason, c.Reason);
    // A refused request has run none of its commands, an accepted one all of them.
    EXPECT_EQ(Fake.Interpreter.Commands.size(), c.Status == 200 ? c.Commands.size() : 0u);
  }
}

// A text longer than a request may hold is refused before the body is read as
// JSON, and an entry that passes the reply budget in any case before its text
// is written.
TEST_F(RequestsTest, LongTextsAreRefusedBeforeTheyAreReadOrWritten) {
  const TServerReply longText =
      Post("exceptions", {{"action", {{"name", "peeklast"}, {"unused", std::string(kMaxRequestText + 1, 'y')}}}});
  EXPECT_EQ(longText.Status, 413);
  EXPECT_EQ(longText.Reason, "The request holds a text longer than 33554432 bytes.");
  EXPECT_EQ(
      Post("exceptions", {{"action", {{"name", "peeklast"}, {"unused", std::string(kMaxRequestText, 'y')}}}}).Status,
      200);
  // A name that is no identifier returns twice in its answer, as the key of the entry and in the
  // error text. So 20 MB make at least 40 MB, beyond the 32 MB of a reply, though the request
  // itself is within its bound.
  const TServerReply members = Post("members", {{"action", {{"members", {std::string(20 * 1024 * 1024, 'a')}}}}});
  EXPECT_EQ(members.Status, 413);
  EXPECT_EQ(members.Reason, kReplyTooLarge);
  TCDObject entry(true);
  entry.AddString("extrainfo", std::string(100, 'e'));
  entry.AddCDArray("list")->AddSimpleValue(std::string(50, 'l'));
  const std::size_t written = TCSJSON::StaticClassType().ContentDataToString(&entry).size();
  // The estimate must never lie above the real size, or a reply that fits would be refused. The
  // next line keeps it from being uselessly low: the two texts alone have 100 + 50 characters.
  EXPECT_LE(TReplyWriter::LeastTextSize(entry), written);
  EXPECT_GE(TReplyWriter::LeastTextSize(entry), 150u);
}

TEST_F(RequestsTest, TokenizerErrorsAndTheClassFunction) {
  // The quote is never closed. That is an answer with 200 and an error in its entry, whereas a
  // request of the wrong shape below is a 400.
  const json reply = PostOk("tokenizer", {{"action", {{"tokenize", {"set 'open"}}}}});
  EXPECT_FALSE(reply["tokenize"][0]["success"]);
  EXPECT_GT(reply["tokenize"][0]["errorpos"], 0);
  EXPECT_NE(reply["tokenize"][0]["extrainfo"], "");
  EXPECT_EQ(Post("tokenizer", {{"action", {{"tokenize", "x"}}}}).Status, 400);
  EXPECT_EQ(Post("tokenizer", {{"action", json::object()}}).Status, 400);
  // Texts above 1 MB together are refused before any is tokenized.
  const TServerReply big =
      Post("tokenizer", {{"action", {{"tokenize", {std::string(512 * 1024, 'a'), std::string(512 * 1024 + 1, 'b')}}}}});
  EXPECT_EQ(big.Status, 413);
  EXPECT_EQ(big.Reason, "The texts to tokenize exceed 1048576 bytes.");
  EXPECT_EQ(Post("tokenizer", {{"action", {{"tokenize", {std::string(1024 * 1024, 'a')}}}}}).Status, 200);
  const TCSJSON& serializer = TCSJSON::StaticClassType();
  // The class function needs no server or project: it takes the request as JSON text with a
  // serializer and returns JSON text.
  EXPECT_EQ(
      json::parse(TRHTokenizer::Tokenize(R"({"tokenize":["a"]})", serializer))["tokenize"][0]["tokens"][0]["type"],
      "identifier");
  try {
    // Without a reply to carry a status, a wrong shape is thrown as an exception that names both
    // types.
    TRHTokenizer::Tokenize("[1]", serializer);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Expected content type TCDObject, but found TCDArray");
  }
  EXPECT_THROW(TRHTokenizer::Tokenize(R"({"tokenize":1})", serializer), Exception);
}

// ---------------------------------------------------------------------------
// members and property values

TEST_F(RequestsTest, MembersOfTheGlobalScopeAndOfObjects) {
  const std::string paint = Id(Fake.Paint.get());
  const std::string coats = PropertyId(Fake.Paint.get(), "Coats");
  // Four entries of different kinds: the empty text for the global scope, an object, a property by
  // its own identifier, and a text that is no identifier.
  const json reply = PostOk("members", {{"action", {{"members", {"", paint, coats, "nonsense"}}}}});
  const json& global = reply["queries"][""];
  EXPECT_EQ(global["commands"], json::parse(R"(["echo","open"])"));
  EXPECT_EQ(global["commandlinename"], "");
  EXPECT_TRUE(global["success"]);
  const json& object = reply["queries"][paint];
  EXPECT_EQ(object["commandlinename"], "Paint");
  EXPECT_EQ(object["extrainfo"], "");
  EXPECT_EQ(object["commands"], json::parse(R"(["set","info"])"));
  ASSERT_TRUE(object.contains("properties"));
  EXPECT_TRUE(object["properties"].contains("Colour"));
  EXPECT_FALSE(object["properties"].contains("Tint"));
  EXPECT_EQ(object["properties"]["Coats"]["type"], "Integer");
  EXPECT_EQ(object["properties"]["Coats"]["ownerguid"], paint);
  EXPECT_EQ(object["properties"]["Fixed"]["ismutable"], false);
  // A property has no properties below it, so the key is left out rather than sent empty.
  EXPECT_FALSE(reply["queries"][coats].contains("properties"));
  // A bad name fails in its own entry only; the three others in the same request are answered.
  EXPECT_FALSE(reply["queries"]["nonsense"]["success"]);
  EXPECT_EQ(reply["queries"]["nonsense"]["extrainfo"], "Supplied string is not a valid GUID: nonsense");
  // The names become the keys of "queries", so the same one twice couldn't be answered twice and
  // the request is refused whole.
  EXPECT_EQ(Post("members", {{"action", {{"members", {paint, paint}}}}}).Status, 400);
  EXPECT_EQ(Post("members", {{"action", {{"members", json::array()}}}}).Reason, "No GUIDs specified");
}

TEST_F(RequestsTest, PropertyValuesInTheirThreeForms) {
  const std::string paint = Id(Fake.Paint.get());
  const json single = PostOk(
      "propertyvalues", {{"action", {{"propertyvalues", {{"owner", paint}, {"propertynames", {"Coats", "Dry"}}}}}}});
  // The shape of the answer follows that of the request: one query object gives an object keyed by
  // owner, and an array of queries gives an array of such objects in the same order.
  ASSERT_TRUE(single["queries"].is_object());
  EXPECT_TRUE(single["queries"][paint]["success"]);
  EXPECT_EQ(single["queries"][paint]["properties"], json::parse(R"({"Coats":0,"Dry":false})"));
  const json array =
      PostOk("propertyvalues",
             {{"action", {{"propertyvalues", json::array({{{"owner", paint}, {"propertyname", "Coats"}}})}}}});
  ASSERT_TRUE(array["queries"].is_array());
  EXPECT_EQ(array["queries"][0][paint]["properties"]["Coats"], 0);
  // In the oldest form the list isn't a list of owners: of the two identifiers only the first gets
  // an entry. No property names are given, and its properties come back unasked.
  const json legacy = PostOk("propertyvalues", {{"action", {{"propertyvalues", {paint, Id(Fake.Stage.get())}}}}});
  EXPECT_TRUE(legacy["queries"].is_object());
  EXPECT_EQ(legacy["queries"].size(), 1u);
  EXPECT_TRUE(legacy["queries"][paint]["properties"].contains("Note"));
  EXPECT_TRUE(legacy["queries"][paint]["properties"].contains("Base"));
}

TEST_F(RequestsTest, PropertyValuesKeepWhatWasReadBeforeAFailure) {
  const std::string paint = Id(Fake.Paint.get());
  const json reply = PostOk(
      "propertyvalues", {{"action", {{"propertyvalues", {{"owner", paint}, {"propertynames", {"Coats", "Nope"}}}}}}});
  EXPECT_FALSE(reply["queries"][paint]["success"]);
  EXPECT_EQ(reply["queries"][paint]["extrainfo"], "No property Nope");
  // The names are read in order: Coats was read before Nope failed, so its value stays in the
  // answer beside the error.
  EXPECT_EQ(reply["queries"][paint]["properties"], json::parse(R"({"Coats":0})"));
  const std::string unknown = TUniqueID::Make().AsText();
  const json phase =
      PostOk("propertyvalues",
             {{"action", {{"propertyvalues", {{"owner", paint}, {"propertyname", "Coats"}, {"phaseguid", unknown}}}}}});
  EXPECT_FALSE(phase["queries"][paint]["success"]);
  EXPECT_EQ(phase["queries"][paint]["extrainfo"], "GUID does not refer to object in registry: " + unknown);
  // The phase is looked up before any value is read, so with an unknown one "properties" is there
  // but empty.
  EXPECT_EQ(phase["queries"][paint]["properties"], json::object());
  const json inPhase = PostOk(
      "propertyvalues",
      {{"action",
        {{"propertyvalues", {{"owner", paint}, {"propertyname", "Coats"}, {"phaseguid", Id(Fake.Phase.get())}}}}}});
  EXPECT_TRUE(inPhase["queries"][paint]["success"]);
  // The list exists in the registry but isn't observable, so it has no property values to give.
  // The error stays in its entry.
  const json plain = PostOk("propertyvalues", {{"action", {{"propertyvalues", {Id(Fake.Items.get())}}}}});
  EXPECT_EQ(plain["queries"][Id(Fake.Items.get())]["extrainfo"], "GUID is a non-observable: " + Id(Fake.Items.get()));
  EXPECT_EQ(Post("propertyvalues", {{"action", {{"propertyvalues", json::array()}}}}).Status, 400);
  // A property named twice would be a key twice in one reply.
  for (const json& twice : {json{{"owner", paint}, {"propertynames", {"Coats", "Dry", "Coats"}}},
                            json::array({{{"owner", paint}, {"propertyname", "Dry"}},
                                         {{"owner", paint}, {"propertynames", {"Dry", "Dry"}}}})}) {
    const TServerReply reply = Post("propertyvalues", {{"action", {{"propertyvalues", twice}}}});
    EXPECT_EQ(reply.Status, 400) << twice.dump();
    EXPECT_EQ(reply.Reason, kSyntax);
    EXPECT_TRUE(reply.Body.empty());
  }
  // Two different gaps: without a property name the syntax is wrong, while an empty owner beside a
  // name counts as no GUID given.
  EXPECT_EQ(Post("propertyvalues", {{"action", {{"propertyvalues", {{"owner", ""}}}}}}).Status, 400);
  EXPECT_EQ(Post("propertyvalues", {{"action", {{"propertyvalues", {{"owner", ""}, {"propertyname", "a"}}}}}}).Reason,
            "No GUIDs specified");
}

// ---------------------------------------------------------------------------
// enumeration, environment, named objects

TEST_F(RequestsTest, EnumerationValuesByIndex) {
  const std::string colour = PropertyId(Fake.Paint.get(), "Colour");
  const std::string note = PropertyId(Fake.Paint.get(), "Note");
  const json reply = PostOk("enumeration", {{"action", {{"enumeration", {colour, note}}}}});
  // Each name is mapped to its position from 0, which is the number that stands for the value.
  EXPECT_EQ(reply["queries"][colour]["enumvalues"], json::parse(R"({"red":0,"green":1,"blue":2})"));
  // Both properties were asked for in one request: Note, which isn't an enumeration, doesn't spoil
  // the answer for Colour.
  EXPECT_TRUE(reply["queries"][colour]["success"]);
  EXPECT_FALSE(reply["queries"][note]["success"]);
  EXPECT_EQ(reply["queries"][note]["extrainfo"],
            "Guid " + note + " does not refer to an enumeration intrinsic property type.");
  // A GUID of no object says so, not that its object is no enumeration.
  const std::string unknown = TUniqueID::Make().AsText();
  const json missing = PostOk("enumeration", {{"action", {{"enumeration", {unknown}}}}});
  EXPECT_FALSE(missing["queries"][unknown]["success"]);
  EXPECT_EQ(missing["queries"][unknown]["extrainfo"], "GUID does not refer to object in registry: " + unknown);
  EXPECT_EQ(Post("enumeration", {{"action", {{"enumeration", json::array()}}}}).Reason, "No GUIDs specified");
  // Identifiers are the keys of the answer here too, so a repeated one is refused.
  EXPECT_EQ(Post("enumeration", {{"action", {{"enumeration", {colour, colour}}}}}).Status, 400);
}

TEST_F(RequestsTest, EnvironmentOpensAndClosesProjects) {
  // The action name is read without regard to case.
  EXPECT_EQ(Post("environment", {{"action", {{"name", "CLOSE"}}}}).Status, 200);
  EXPECT_FALSE(Fake.ProjectManager.Active);
  // The project is closed from here on, yet the answers speak of the action and the file. This
  // route has to work without an active project, or none could be opened again.
  const TServerReply unsupported = Post("environment", {{"action", {{"name", "new"}}}});
  EXPECT_EQ(unsupported.Status, 404);
  EXPECT_EQ(unsupported.Reason, "Incorrect or unspecified action: new");
  EXPECT_EQ(Post("environment", {{"action", {{"name", "open"}}}}).Reason,
            "No filename specified in request to open project.");
  EXPECT_EQ(Post("environment", {{"action", {{"name", "open"}, {"filename", "x.txt"}}}}).Reason,
            "Incorrect or unspecified file name, or not a valid project: x.txt");
  TServerRequest form;
  form.Method = "POST";
  form.Path = "/environment";
  form.ContentType = "application/x-www-form-urlencoded";
  // Dotted parameter names stand for nested members: "action.name" and "action.filename" build the
  // same request as the JSON bodies above.
  form.Params = {{"action.name", "open"}, {"action.filename", "/data/box.q3d"}};
  EXPECT_EQ(Server.Serve(form).Status, 200);
  EXPECT_TRUE(Fake.ProjectManager.Active);
  EXPECT_EQ(Fake.ProjectManager.Opened.back(), "/data/box.q3d");
  // A list where a text belongs is bad syntax, 400, unlike the missing file name above, which has
  // a reason of its own.
  EXPECT_EQ(Post("environment", {{"action", {{"name", json::array()}}}}).Status, 400);
  EXPECT_EQ(Post("environment", {{"action", {{"name", "open"}, {"filename", json::array()}}}}).Status, 400);
}

TEST_F(RequestsTest, NamedObjectsFoundAndMissing) {
  const json reply = PostOk("namedobjects", {{"action", {{"namedobjects", {"Paint", "Nobody"}}}}});
  EXPECT_TRUE(reply["namedobjects"]["Paint"]["success"]);
  EXPECT_EQ(reply["namedobjects"]["Paint"]["returnedobject"]["guid"], Id(Fake.Paint.get()));
  // A name that isn't found is a result, not a failure of the request: its entry says so and holds
  // an empty object, so the client finds the same keys in both cases.
  EXPECT_FALSE(reply["namedobjects"]["Nobody"]["success"]);
  EXPECT_EQ(reply["namedobjects"]["Nobody"]["extrainfo"], "Named object does not exist in current registry.");
  EXPECT_EQ(reply["namedobjects"]["Nobody"]["returnedobject"], json::object());
  EXPECT_EQ(Post("namedobjects", {{"action", {{"namedobjects", json::array()}}}}).Reason, "No object names specified");
  EXPECT_EQ(Post("namedobjects", {{"action", {{"namedobjects", {"Paint", "Paint"}}}}}).Status, 400);
}

// ---------------------------------------------------------------------------
// list queries

struct TListCase {
  const char* Method;
  // Null leaves the index out of the request, which isn't the same as sending 0.
  json Start, Stop;
  // Item numbers (1-based names Item_n) of the output, or none for a failure.
  std::vector<int> Items;
  // An empty text marks a case that must succeed.
  const char* Error;
};

TEST_F(RequestsTest, ListQueriesOverTenItems) {
  // Start is included, stop is not, and negative numbers count from the end. Over ten items, start
  // -3 is position 7 and gives items 8 to 10; stop -1 is position 9 and gives 1 to 9. A sublist is
  // cut to the list, so stop 15 acts as 10 and start -11 as 0. An index isn't cut: -10 is the
  // first item, and -11 and 10 are errors.
  const std::vector<TListCase> cases = {
      {"sublist", nullptr, nullptr, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, ""},
      {"sublist", 0, -1, {1, 2, 3, 4, 5, 6, 7, 8, 9}, ""},
      {"sublist", -3, nullptr, {8, 9, 10}, ""},
      {"sublist", 10, nullptr, {}, ""},
      {"sublist", 8, 15, {9, 10}, ""},
      {"sublist", -11, 2, {1, 2}, ""},
      {"sublist", nullptr, -10, {}, ""},
      {"SubList", "abc", 1, {1}, ""},
      {"index", -1, nullptr, {10}, ""},
      {"index", -10, nullptr, {1}, ""},
      {"index", -11, nullptr, {}, "List index -11 is out of range."},
      {"index", 10, nullptr, {}, "List index 10 is out of range."},
      {"index", nullptr, nullptr, {}, "An index query was supplied without a start index value."},
  };
  // All cases go out in one request, so the failing ones also show that the queries after them are
  // still answered.
  json queries = json::array();
  for (const TListCase& c : cases) {
    json query = {{"method", c.Method}, {"guid", Id(Fake.Items.get())}};
    if (!c.Start.is_null()) query["startindex"] = c.Start;
    if (!c.Stop.is_null()) query["stopindex"] = c.Stop;
    queries.push_back(query);
  }
  const json reply = PostOk("list", {{"action", {{"listqueries", queries}}}});
  ASSERT_EQ(reply["listqueries"].size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const json& answer = reply["listqueries"][i];
    const TListCase& c = cases[i];
    SCOPED_TRACE(answer.dump());
    // The method is matched without regard to case but returned as it was sent, so "SubList" comes
    // back in that spelling.
    EXPECT_EQ(answer["methodname"], c.Method);
    if (*c.Error) {
      EXPECT_FALSE(answer["success"]);
      EXPECT_EQ(answer["extrainfo"], c.Error);
      continue;
    }
    EXPECT_TRUE(answer["success"]);
    std::vector<std::string> expected, found;
    // Items are numbered from 1 in the table and stored from 0.
    for (int n : c.Items) expected.push_back(Id(Fake.ItemObjects[static_cast<std::size_t>(n - 1)].get()));
    // A sublist gives an array even for one item or none; an index gives the object itself.
    if (answer["outputdata"].is_array()) {
      for (const json& item : answer["outputdata"]) found.push_back(item["guid"]);
    } else {
      found.push_back(answer["outputdata"]["guid"]);
    }
    EXPECT_EQ(found, expected);
  }
  // Entry 7 was sent with "abc" as its start. It was read as 0, and the answer shows the index
  // that was used.
  EXPECT_EQ(reply["listqueries"][7]["startindex"], 0);
}

TEST_F(RequestsTest, ListCountsMembersAndFailures) {
  const std::string items = Id(Fake.Items.get());
  const std::string empty = Id(Fake.Empty.get());
  const std::string paint = Id(Fake.Paint.get());
  const json reply = PostOk(
      "list",
      {{"action",
        {{"listqueries",
          {{{"method", "count"}, {"guid", items}},
           {{"method", "index"}, {"guid", empty}, {"startindex", 0}},
           {{"method", "sublist"}, {"guid", empty}},
           {{"method", "count"}, {"guid", paint}},
           {{"method", "shuffle"}, {"guid", items}},
           {{"method", "membersublist"}, {"guid", items}, {"membernames", {"Coats", "Coats"}}, {"startindex", -2}},
           {{"method", "memberindex"}, {"guid", items}, {"membernames", {"Coats"}}, {"startindex", 4}},
           {{"method", "memberindex"}, {"guid", items}, {"membernames", {"Nothing"}}, {"startindex", 4}},
           {{"method", "membersublist"}, {"guid", items}}}}}}});
  const json& answers = reply["listqueries"];
  EXPECT_EQ(answers[0]["outputdata"], 10);
  // An index into an empty list has a message of its own, not that of an index out of range. A
  // sublist of the same list succeeds with nothing in it.
  EXPECT_EQ(answers[1]["extrainfo"], "The specified list is empty.");
  EXPECT_EQ(answers[2]["outputdata"], json::array());
  EXPECT_TRUE(answers[2]["success"]);
  EXPECT_EQ(answers[3]["extrainfo"], "Guid " + paint + " does not refer to a listable object.");
  EXPECT_EQ(answers[4]["extrainfo"], "List method named shuffle is unrecognised.");
  // Start -2 in a list of ten is position 8, so items 9 and 10 are listed. Their Coats equal their
  // numbers, which lets the values prove which items were read.
  EXPECT_EQ(answers[5]["outputdata"], json::parse(R"({"Coats":[9,10]})"));
  EXPECT_EQ(answers[5]["membernames"], json::parse(R"(["Coats","Coats"])"));
  EXPECT_EQ(answers[6]["outputdata"], json::parse(R"({"Coats":5})"));
  EXPECT_EQ(answers[7]["extrainfo"],
            "Guid " + items + " is not listable or its elements do not have the member \"Nothing\".");
  EXPECT_EQ(answers[8]["extrainfo"], "No member names specified.");
  EXPECT_EQ(Post("list", {{"action", {{"listqueries", json::array()}}}}).Reason, "No GUIDs specified");
  // A query without "guid" makes the whole request bad syntax, whereas an unknown method or object
  // above failed only its own entry.
  EXPECT_EQ(Post("list", {{"action", {{"listqueries", {{{"method", "count"}}}}}}}).Status, 400);
}

// A member query whose listed items include one without the member answers
// that query with the member's reason, and the queries after it as ever; the
// member is looked up in the items listed only.
TEST_F(RequestsTest, AMemberQueryOverAnItemWithoutTheMemberGivesItsReasonAndTheQueriesAfterItAreAnswered) {
  QvxPtr<TQvxObjectList> mixed = test::CreateOutsideUndo<TQvxObjectList>(Fake.Manager, "Mixed");
  mixed->Add(Fake.ItemObjects[0].get());
  // The stage has no Coats and sits between two items that have it, at index 1, so whether a query
  // fails depends only on whether its range covers that position.
  mixed->Add(Fake.Stage.get());
  mixed->Add(Fake.ItemObjects[1].get());
  const std::string list = Id(mixed.get());
  const std::string lacks = "Guid " + list + " is not listable or its elements do not have the member \"Coats\".";
  const json reply = PostOk(
      "list", {{"action",
                {{"listqueries",
                  {{{"method", "membersublist"}, {"guid", list}, {"membernames", {"Coats"}}, {"startindex", 0}},
                   {{"method", "count"}, {"guid", list}},
                   {{"method", "memberindex"}, {"guid", list}, {"membernames", {"Coats"}}, {"startindex", 1}},
                   {{"method", "membersublist"}, {"guid", list}, {"membernames", {"Coats"}}, {"startindex", 2}},
                   {{"method", "membersublist"}, {"guid", list}, {"membernames", {"Coats", "Name"}}, {"stopindex", 2}},
                   {{"method", "memberindex"}, {"guid", list}, {"membernames", {"Coats"}}, {"startindex", -1}}}}}}});
  const json& answers = reply["listqueries"];
  ASSERT_EQ(answers.size(), 6u) << reply.dump();
  const struct {
    bool Success;
    std::string Reason;
    // Null means that "outputdata" must be missing altogether, not present with a null.
    json Output;
  } expected[] = {
      {false, lacks, nullptr}, {true, "", 3},
      {false, lacks, nullptr}, {true, "", json::parse(R"({"Coats":[2]})")},
      {false, lacks, nullptr}, {true, "", json::parse(R"({"Coats":2})")},
  };
  for (std::size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE(answers[i].dump());
    EXPECT_EQ(answers[i]["success"], expected[i].Success);
    EXPECT_EQ(answers[i]["extrainfo"], expected[i].Reason);
    if (expected[i].Output.is_null()) EXPECT_FALSE(answers[i].contains("outputdata"));
    else EXPECT_EQ(answers[i]["outputdata"], expected[i].Output);
  }
}

}  // namespace qvx::requests_test

namespace qvx::requests_test {

// A query of a few items of a long list costs those items: the members are looked up in the items listed only, not
// in every item of the list for each member name. The heap the request allocates stays the same as the list grows.
TEST(RequestsGrowthTest, MemberQueriesOfAFewItemsCostTheItemsNotTheList) {
  const auto allocated = [](std::size_t AItems) {
    // Each size gets its own fakes and server, so nothing held over from a smaller run lowers the
    // count of the next.
    FakeQASAdapters fake(static_cast<int>(AItems));
    TQvxAppServer server{"ResultViewer3D", "test", 10000, ""};
    server.SetPassword("");
    for (IQvxAppServerInterface* adapter : std::initializer_list<IQvxAppServerInterface*>{
             &fake.ProjectManager, &fake.Interpreter, &fake.Registry, &fake.Representer})
      server.AddServerInterface(adapter);
    const std::string items = fake.Items->UniqueID().AsText();
    const json names = {"Coats", "Gloss", "Note", "Name"};
    TServerRequest request;
    request.Method = "POST";
    request.Path = "/list";
    request.ContentType = "application/json";
    request.Body = json{
        {"action",
         {{"listqueries",
           {{{"method", "membersublist"}, {"guid", items}, {"membernames", names}, {"startindex", 0}, {"stopindex", 3}},
            {{"method", "memberindex"},
             {"guid", items},
             {"membernames", names},
             {"startindex",
              -1}}}}}}}.dump();
    // Started only now, so that the list, the server and the body, which do grow or are set up
    // once, stay out of the count.
    test::counting_allocator::StartCounting();
    const TServerReply reply = server.Serve(request);
    const std::size_t bytes = test::counting_allocator::StopCounting();
    EXPECT_EQ(reply.Status, 200);
    const json answers = json::parse(reply.Body)["listqueries"];
    EXPECT_EQ(answers[0]["outputdata"]["Coats"], json::parse("[1,2,3]"));
    // The Coats of the last item equals the length, which proves that -1 reached the far end of
    // the long list.
    EXPECT_EQ(answers[1]["outputdata"]["Coats"], static_cast<int>(AItems));
    return bytes;
  };
  const std::size_t n = 2000;
  // Lists of 2000, 4000 and 8000 items.
  const std::size_t atN = allocated(n), at2N = allocated(2 * n), at4N = allocated(4 * n);
  SCOPED_TRACE(testing::Message() << atN << " " << at2N << " " << at4N << " bytes");
  // Looking the members up in every item would make the bytes grow with the list, to roughly twice
  // and four times. The tenth allowed covers small differences, such as longer numbers, and both
  // sizes are held against the first.
  EXPECT_LT(static_cast<double>(at2N), 1.1 * static_cast<double>(atN));
  EXPECT_LT(static_cast<double>(at4N), 1.1 * static_cast<double>(atN));
}

}  // namespace qvx::requests_test
