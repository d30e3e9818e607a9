/*
 * Checks how the method, content type, fields and body of a request become content data, without a
 * server. A parser class is chosen first, then it reads either the form fields or the JSON body.
 * The result tells whether a parser was found, and carries a status, a reason text and the
 * content. A status of 0 means that the reading itself refused nothing, so the tests look at the
 * content separately.
 */
#include "scripting/RequestContentParser.h"

#include <gtest/gtest.h>

#include "project/CSJSON.h"
#include "project/QASContentData.h"

namespace qvx::request_content_parser_test {

// Writes the content as JSON text, so that two trees can be compared as strings.
std::string JsonOf(const TQASContentData* AContent) { return TCSJSON::StaticClassType().ContentDataToString(AContent); }

TEST(RequestContentParserTest, ActionParametersBecomeArraysOfTheirNonEmptyLines) {
  // Just the first field survives. Its text splits into "a" and "b", and the empty line between
  // them is dropped; "action." has no name after the dot, and "other" lacks the prefix.
  const std::vector<std::pair<std::string, std::string>> params = {
      {"action.commands", "a\r\n\r\nb"}, {"action.", "x"}, {"other", "y"}};
  TQASRequest request{"GET", "", params, ""};
  TRequestBodyReading reading = ReadRequestBody(request);
  ASSERT_TRUE(reading.ParserFound);
  EXPECT_EQ(reading.Status, 0);
  auto* content = dynamic_cast<TCDObject*>(reading.Content.get());
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->Count(), 1);
  TCDObject* action = content->GetCDObject("action");
  std::vector<std::string> keys;
  action->GetKeys(keys);
  EXPECT_EQ(keys, std::vector<std::string>{"commands"});
  TCDArray* commands = action->GetCDArray("commands");
  ASSERT_EQ(commands->Count(), 2);
  EXPECT_EQ(static_cast<TCDSimpleValue*>(commands->GetItem(0))->StringValue(), "a");
  EXPECT_EQ(static_cast<TCDSimpleValue*>(commands->GetItem(1))->StringValue(), "b");
}

TEST(RequestContentParserTest, TheLongestFormTextIsMeasuredAsDecoded) {
  // Names and values are measured one by one after decoding: "a=%41%42%43" gives 3 for "ABC", and
  // "x%41y=1" gives 3 for its name. Broken escapes count as written, so "%4" is 2 and "%zz1" is 4.
  // A plus sign is one character, and empty pairs add nothing.
  const struct {
    const char* Text;
    std::size_t Longest;
  } cases[] = {
      {"", 0},     {"a=bcd&ef=g", 3}, {"abcd", 4},    {"a=%41%42%43", 3},
      {"a=%4", 2}, {"a=%zz1", 4},     {"x%41y=1", 3}, {"a=b+c&&", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(LongestFormText(c.Text), c.Longest) << c.Text;
}

TEST(RequestContentParserTest, AFormLineLongerThanARequestsTextIsRefused) {
  // The first line is short and the second is one character over kMaxRequestText, so a single
  // overlong line is enough for the 413.
  const std::vector<std::pair<std::string, std::string>> params = {
      {"action.commands", "echo\n" + std::string(kMaxRequestText + 1, 'x')}};
  const TRequestBodyReading reading = ReadRequestBody({"POST", "application/x-www-form-urlencoded", params, ""});
  EXPECT_EQ(reading.Status, 413);
  EXPECT_EQ(reading.StatusText, RequestTextTooLongText);
}

TEST(RequestContentParserTest, TheParserFollowsTheContentTypeAndMethod) {
  // The method counts first: a GET gets the URL parser even with a JSON content type. For a POST
  // the type decides, without regard to letter case or to what follows the semicolon; an unknown
  // or empty type gives null.
  const struct {
    const char* Method;
    const char* ContentType;
    const TRequestContentParserClass* Expected;
  } cases[] = {
      {"GET", "application/json", &TRequestContentParserURL::StaticClassType()},
      {"POST", "application/x-www-form-urlencoded", &TRequestContentParserURL::StaticClassType()},
      {"POST", "Application/X-WWW-Form-Urlencoded; charset=UTF-8", &TRequestContentParserURL::StaticClassType()},
      {"POST", "application/json", &TRequestContentParserJSON::StaticClassType()},
      {"POST", "text/json", &TRequestContentParserJSON::StaticClassType()},
      {"POST", "application/javascript", &TRequestContentParserJSON::StaticClassType()},
      {"POST", "application/json; charset=utf-8", &TRequestContentParserJSON::StaticClassType()},
      {"POST", "text/plain", nullptr},
      {"POST", "", nullptr},
  };
  for (const auto& c : cases) {
    TQASRequest request{c.Method, c.ContentType, {}, "{}"};
    EXPECT_EQ(TRCParserRegistry::GetParserClassFor(request), c.Expected) << c.Method << " " << c.ContentType;
  }
  TRequestBodyReading refused = ReadRequestBody({"POST", "text/plain", {}, "{}"});
  EXPECT_FALSE(refused.ParserFound);
  EXPECT_EQ(refused.Status, 415);
  EXPECT_EQ(refused.StatusText, "Unsupported content-encoding of text/plain");
  EXPECT_EQ(refused.Content, nullptr);
}

TEST(RequestContentParserTest, FormBodiesWithoutActionFieldsGiveAnEmptyAction) {
  // "name" lacks the prefix, and "actions" has no dot after "action", so neither is taken. The
  // content still has an "action" object, only an empty one.
  const std::vector<std::pair<std::string, std::string>> params = {{"name", "x"}, {"actions", "y"}};
  TRequestBodyReading reading = ReadRequestBody({"POST", "application/x-www-form-urlencoded", params, ""});
  ASSERT_NE(reading.Content, nullptr);
  TCDObject expected(true);
  expected.AddCDObject("action");
  EXPECT_EQ(JsonOf(reading.Content.get()), JsonOf(&expected));
  EXPECT_EQ(static_cast<TCDObject*>(reading.Content.get())->GetCDObject("action")->Count(), 0);
}

TEST(RequestContentParserTest, AKeyGivenTwiceIsASyntaxError) {
  // The fields are a list of pairs, so both values of the repeated key reach the parser. It
  // refuses them with 400 and no content instead of choosing one.
  const std::vector<std::pair<std::string, std::string>> params = {{"action.commands", "a"}, {"action.commands", "b"}};
  TRequestBodyReading reading = ReadRequestBody({"POST", "application/x-www-form-urlencoded", params, ""});
  EXPECT_TRUE(reading.ParserFound);
  EXPECT_EQ(reading.Status, 400);
  EXPECT_EQ(reading.StatusText, "Syntax of request could not be understood by the server.");
  EXPECT_EQ(reading.Content, nullptr);
}

TEST(RequestContentParserTest, JsonBodiesAreReadAsUtf8AndUnreadableOnesGiveNoContent) {
  // "x" holds raw UTF-8 bytes and "y" a JSON escape. Both must come out as UTF-8, so the escape
  // turns into the same two bytes that begin "x".
  TRequestBodyReading reading = ReadRequestBody(
      {"POST", "application/json", {}, "{\"action\":{\"x\":\"\xC3\xA9\xE4\xB8\xAD\",\"y\":\"\\u00e9\"}}"});
  ASSERT_NE(reading.Content, nullptr);
  TCDObject* action = static_cast<TCDObject*>(reading.Content.get())->GetCDObject("action");
  EXPECT_EQ(action->GetString("x", ""), "\xC3\xA9\xE4\xB8\xAD");
  EXPECT_EQ(action->GetString("y", ""), "\xC3\xA9");

  // The cut-off JSON gives null content while the status stays 0. A caller therefore has to test
  // the content too before using it.
  TRequestBodyReading broken = ReadRequestBody({"POST", "text/json", {}, "{\"action\":"});
  EXPECT_TRUE(broken.ParserFound);
  EXPECT_EQ(broken.Status, 0);
  EXPECT_EQ(broken.Content, nullptr);
}

}  // namespace qvx::request_content_parser_test
