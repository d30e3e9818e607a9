// Content values and their JSON form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/Exceptions.h"
#include "runtime/Streams.h"
#include "project/CSJSON.h"
#include "project/QASContentData.h"
#include "tests/support/MessageOf.h"

namespace qvx::content_data_test {

// Handed out by reference because the registry test compares this object's address with the
// serializers the registry returns.
const TCSJSON& Json() { return TCSJSON::StaticClassType(); }

// Each text is stored without a kind and then read as a boolean, an integer and a double. A text
// that does not fit the kind asked for gives false, 0 or 0.0 instead of an exception.
TEST(ContentDataTest, SimpleValuesAreTextsReadAsAnyKind) {
  struct Case {
    const char* Text;
    bool Boolean;
    std::int64_t Integer;
    double Double;
  };
  // A number must fit as a whole: "12abc" gives 0, not 12, and "2.5" read as an integer gives 0,
  // not 2. "1" is no boolean true. The text "nan" reads as 0.0, whereas a value built from a NaN
  // double stays NaN, as checked after the loop.
  const Case cases[] = {
      {"TRUE", true, 0, 0.0},
      {"1", false, 1, 1.0},
      {"12abc", false, 0, 0.0},
      {"-9223372036854775808", false, std::numeric_limits<std::int64_t>::min(), -9223372036854775808.0},
      {"2.5", false, 0, 2.5},
      {"Infinity", false, 0, HUGE_VAL},
      {"nan", false, 0, 0.0},
  };
  for (const Case& c : cases) {
    TCDSimpleValue value;
    value.SetValueUndefined(c.Text);
    EXPECT_EQ(value.GetBooleanValue(), c.Boolean) << c.Text;
    EXPECT_EQ(value.GetIntegerValue(), c.Integer) << c.Text;
    EXPECT_EQ(value.GetDoubleValue(), c.Double) << c.Text;
  }
  EXPECT_TRUE(std::isnan(TCDSimpleValue(std::nan("")).GetDoubleValue()));
  EXPECT_EQ(TCDSimpleValue(std::nan("")).GetStringValue(), "NaN");
  // 100 bytes: 136 base64 characters, broken after the 76th.
  const std::vector<std::uint8_t> bytes(100, 0xAB);
  TCDSimpleValue blob(bytes);
  // The 136 characters plus one two-character line break make 138, so 60 characters follow the
  // break and no second break ends the text.
  EXPECT_EQ(blob.GetStringValue().size(), 138u);
  EXPECT_EQ(blob.GetStringValue().substr(76, 2), "\r\n");
  EXPECT_EQ(blob.GetBytesValue(), bytes);
  // In the JSON text the line break travels as the escapes \r\n.
  TCDObject holder;
  holder.Add("b", new TCDSimpleValue(bytes));
  const std::string text = Json().ContentDataToString(&holder);
  EXPECT_NE(text.find(blob.GetStringValue().substr(0, 76) + "\\r\\n"), std::string::npos);
  // The text opens with a brace, \r, \n and a blank, so searching from index 4 skips the first raw
  // break. rfind gives the index of the \r before the closing brace, and one more is its \n.
  EXPECT_EQ(text.find('\n', 4), text.rfind("\r\n}") + 1);  // the only raw break closes the object
}

// The default passed to a getter stands in for a member that holds no simple value, not for a
// missing key: GetInteger("A", 0) throws, while GetString on the array returns "default".
TEST(ContentDataTest, MembersAreFoundByExactNameAndKind) {
  TCDObject object;
  object.AddInteger("a", 1);
  object.AddCDArray("list")->AddSimpleValue(std::int64_t{5});
  object.Add("none", nullptr);
  EXPECT_EQ(test::MessageOf([&] { object.GetInteger("A", 0); }), "Key named A is not present in object TCDObject.");
  EXPECT_EQ(object.GetString("list", "default"), "default");
  EXPECT_EQ(object.GetCDObject("none"), nullptr);
  EXPECT_TRUE(object.HasKey("none"));
  // A member of the wrong container kind throws, unlike the null member above, which comes back as
  // nullptr.
  EXPECT_THROW(object.GetCDObject("list"), EInvalidCast);
  // A key can be added once only, even when the second value is of another kind.
  EXPECT_THROW(object.AddBoolean("a", true), EListError);
  EXPECT_THROW(object.GetCDArray("list")->GetItem(1), EArgumentOutOfRangeException);
  object.RemoveKey("list");
  // Removing an absent key does nothing, so callers need not test for it first. The remaining keys
  // come back in the order they were added.
  object.RemoveKey("absent");
  std::vector<std::string> keys;
  object.GetKeys(keys);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "none"}));
}

TEST(ContentDataTest, WrittenJsonIsAsciiWithTheFixedLayout) {
  TCDObject empty;
  EXPECT_EQ(Json().ContentDataToString(&empty), "{}");
  TCDObject one;
  one.AddInteger("a", 1);
  EXPECT_EQ(Json().ContentDataToString(&one), "{\r\n \"a\": 1\r\n}");

  TCDObject record;
  record.AddString("s", "\xC3\xA9/\xE2\x82\xAC\"\x01");
  record.AddDouble("nan", std::nan(""));
  record.AddDouble("big", 1e20);
  TCDSimpleValue* undefined = new TCDSimpleValue();
  // A value of undefined kind is written in quotes, even when its text looks like a number.
  undefined->SetValueUndefined("42");
  record.Add("undefined", undefined);
  TCDArray* list = record.AddCDArray("list");
  list->AddSimpleValue(true);
  list->AddSimpleValue(0.5);
  record.AddCDObject("inner")->AddBoolean("b", false);
  // Members stand one to a line, indented one blank per level, in the order they were added. Array
  // items share a single line, joined by a comma without a blank.
  EXPECT_EQ(Json().ContentDataToString(&record),
            "{\r\n \"s\": \"\\u00e9\\/\\u20ac\\\"\\u0001\",\r\n \"nan\": NaN,\r\n \"big\": 1E20,\r\n"
            " \"undefined\": \"42\",\r\n \"list\": [\r\n  true,0.5\r\n ],\r\n"
            " \"inner\": {\r\n  \"b\": false\r\n }\r\n}");
  TCDBinaryContent binary("image/png", {1, 2, 3});
  EXPECT_EQ(Json().ContentDataToString(&binary), "{\r\n \"ContentType\": \"image\\/png\",\r\n \"data\": \"AQID\"\r\n}");
  // Every byte from the blank to DEL stands as it is but the quote, the backslash and the slash.
  std::string printable, written;
  for (int b = 32; b < 128; ++b) {
    printable += static_cast<char>(b);
    if (b == '"' || b == '\\' || b == '/') written += '\\';
    written += static_cast<char>(b);
  }
  TCDObject ascii(true);
  ascii.AddString("a", printable);
  EXPECT_EQ(Json().ContentDataToString(&ascii), "{\r\n \"a\": \"" + written + "\"\r\n}");
}

// Deep content writes lines indented no more than 16 spaces: what it writes
// grows with the content alone, not with the content times its depth.
TEST(ContentDataTest, DeepContentIsWrittenWithBoundedIndentation) {
  // Wraps [1,2] in ADepth objects, so nested(2) reads {"a":{"a":[1,2]}}. The owner it returns is a
  // temporary that lives to the end of the full expression, which is long enough for the write
  // that uses its raw pointer.
  const auto nested = [](int ADepth) {
    std::string text;
    for (int i = 0; i < ADepth; ++i) text += "{\"a\":";
    text += "[1,2]";
    for (int i = 0; i < ADepth; ++i) text += "}";
    return Json().CreateContentDataFromString(text);
  };
  const std::string shallow = Json().ContentDataToString(nested(2).get());
  EXPECT_EQ(shallow, "{\r\n \"a\": {\r\n  \"a\": [\r\n   1,2\r\n  ]\r\n }\r\n}");
  const std::string deep = Json().ContentDataToString(nested(400).get());
  EXPECT_NE(deep.find("\r\n" + std::string(16, ' ') + "\"a\""), std::string::npos);
  EXPECT_EQ(deep.find(std::string(17, ' ')), std::string::npos);
  // Each level costs the same: a member line and a closing line.
  const std::size_t perLevel =
      Json().ContentDataToString(nested(101).get()).size() - Json().ContentDataToString(nested(100).get()).size();
  // The depths compared, 100, 101 and 400, all lie well past the 16 levels at which indentation
  // stops growing. With both lines at the full 16 blanks, a level costs 24 + 19 = 43 bytes.
  EXPECT_EQ(Json().ContentDataToString(nested(400).get()).size() - Json().ContentDataToString(nested(100).get()).size(),
            300 * perLevel);
  // And what is written reads back into the same content.
  EXPECT_EQ(Json().ContentDataToString(Json().CreateContentDataFromString(deep).get()), deep);
}

TEST(ContentDataTest, JsonReadsBackIntoContent) {
  TCDObject record;
  record.AddString("name", "Bo\xC3\xB6te \xF0\x9F\x98\x80");
  record.AddInteger("n", -7);
  record.AddCDArray("values")->AddSimpleValue(1.25);
  const std::unique_ptr<TQASContentData> read = Json().CreateContentDataFromString(Json().ContentDataToString(&record));
  auto* object = dynamic_cast<TCDObject*>(read.get());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetString("name", ""), "Bo\xC3\xB6te \xF0\x9F\x98\x80");
  EXPECT_EQ(object->GetInteger("n", 0), -7);
  // Checks the stored kind as well as the value, because GetIntegerValue also succeeds on a value
  // that is only text.
  EXPECT_EQ(dynamic_cast<TCDSimpleValue*>(object->GetItem("n"))->ValueType(), svtInteger);
  EXPECT_DOUBLE_EQ(static_cast<TCDSimpleValue*>(object->GetCDArray("values")->GetItem(0))->GetDoubleValue(), 1.25);
  // A null document gives a null pointer without an error, so callers must test the result before
  // using it. The empty text, by contrast, throws further down.
  EXPECT_EQ(Json().CreateContentDataFromString("null"), nullptr);
  // A member read from null holds no value: no object, no error, and it counts as a key.
  const std::unique_ptr<TQASContentData> withNull = Json().CreateContentDataFromString("{\"o\": null}");
  auto* nullHolder = dynamic_cast<TCDObject*>(withNull.get());
  ASSERT_NE(nullHolder, nullptr);
  EXPECT_TRUE(nullHolder->HasKey("o"));
  EXPECT_EQ(nullHolder->GetCDObject("o"), nullptr);
  EXPECT_EQ(nullHolder->GetString("o", "default"), "default");

  // A stream in UTF-16 with its mark; a byte stream that is no UTF-8 is read byte per character.
  const std::u16string units = u"{\"a\":\"\u00e9\"}";
  TMemoryStream stream;
  stream.WriteBuffer("\xFF\xFE", 2);
  for (char16_t unit : units) {
    // Low byte first, to match the mark FF FE: the unit 00E9 goes out as E9 00.
    const char bytes[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    stream.WriteBuffer(bytes, 2);
  }
  // Writing left the position at the end; the read has to start at the mark.
  stream.SetPosition(0);
  const std::unique_ptr<TQASContentData> wide = Json().CreateContentDataFromStream(stream);
  EXPECT_EQ(static_cast<TCDObject*>(wide.get())->GetString("a", ""), "\xC3\xA9");
  // E9 followed by a quote is no valid UTF-8 sequence, so the byte is taken as the character
  // U+00E9 and comes back as C3 A9.
  const std::unique_ptr<TQASContentData> latin = Json().CreateContentDataFromString("{\"a\":\"\xE9\"}");
  EXPECT_EQ(static_cast<TCDObject*>(latin.get())->GetString("a", ""), "\xC3\xA9");

  for (const char* broken : {"{", "{\"a\" 1}", "[1,]", "NaN", "{} x", ""})
    EXPECT_THROW(Json().CreateContentDataFromString(broken), ECSJSONError) << broken;
  // Well formed but nested too deep. The limit must still let through the 400 nested objects that
  // the indentation test reads back.
  EXPECT_THROW(Json().CreateContentDataFromString(std::string(600, '[') + std::string(600, ']')), ECSJSONError);

  // A bounded read counts every value, containers and null too: three here.
  EXPECT_NE(Json().CreateContentDataFromText("[{}, null]", 3), nullptr);
  // Each text holds four values, one over the bound. The third has the outer object, the array,
  // the inner object and the 0; keys are not counted.
  for (const char* many : {"[{}, null, 1]", "[[[[]]]]", "{\"a\": [], \"b\": {}, \"c\": 0}"})
    EXPECT_THROW(Json().CreateContentDataFromText(many, 3), ECSJSONTooManyValues) << many;
  // Other faults stay what they are.
  EXPECT_THROW(Json().CreateContentDataFromText("[1,", 3), ECSJSONError);
  // The bounded read falls back to one byte per character as well.
  EXPECT_EQ(static_cast<TCDObject*>(Json().CreateContentDataFromText("{\"a\":\"\xE9\"}", 9).get())->GetString("a", ""),
            "\xC3\xA9");
}

// The steps depend on their order, since the registry is reached through static calls and keeps
// its state between them. Being the default does not make a serializer findable by content type:
// that lookup gives nullptr until RegisterSelf, unless the second argument allows falling back to
// the default.
TEST(ContentDataTest, TheRegistryFindsASerializerByContentType) {
  EXPECT_EQ(TQASContentSerializerRegistry::GetDefaultSerializer(), &Json());
  EXPECT_EQ(Json().SupportedType(), "application/json");
  EXPECT_EQ(TQASContentSerializerRegistry::GetSerializerFor("  Application/JSON ", false), nullptr);
  EXPECT_EQ(TQASContentSerializerRegistry::GetSerializerFor("text/plain", true), &Json());
  Json().RegisterSelf();
  // The same lookup that failed before now succeeds; blanks around the type and its letter case
  // are ignored.
  EXPECT_EQ(TQASContentSerializerRegistry::GetSerializerFor("  Application/JSON ", false), &Json());
  EXPECT_EQ(TQASContentSerializerRegistry::GetSerializerFor("text/x-json", false), &Json());
  EXPECT_EQ(TQASContentSerializerRegistry::GetBestSerializerFor({"text/plain", "text/x-json"}), &Json());
  // Undoes the registration, so that later tests in the same process do not find it.
  Json().UnregisterSelf();
  // Refused even though the serializer offered is the one already set.
  EXPECT_EQ(test::MessageOf([] { TQASContentSerializerRegistry::SetDefaultSerializer(&TCSJSON::StaticClassType()); }),
            "Cannot reassign default serializer");
}

}  // namespace qvx::content_data_test
