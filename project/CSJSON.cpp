/*
 * Turns a tree of content values into JSON text and back, and keeps the process-wide list of
 * serializers. Writing recurses through the tree and gathers the whole text in one string before
 * the stream sees it. Reading brings the bytes to UTF-8, lets the nlohmann SAX parser call a
 * builder for each token, and hands the finished tree to the caller. The string, file and
 * line-list helpers of the base class all end in the two virtual stream operations. The registry
 * holds plain pointers to the static class instances, and its methods share one mutex.
 */
#include "project/CSJSON.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>

#include "core/NumberFormat.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/Streams.h"
#include "runtime/Utf.h"

namespace qvx {

namespace csjson_detail {

// Counts open containers: 512 nested ones are read, the 513th is refused. Since AppendValue
// recurses once per level, this also bounds the recursion when a tree that was read is written
// again.
constexpr int kMaxDepth = 512;
constexpr char kHex[] = "0123456789abcdef";

// ---- writing

void AppendUnit(std::string& AOut, std::uint32_t AUnit) {
  AOut += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) AOut += kHex[(AUnit >> shift) & 0xF];
}

// The bytes a string writes as they are: printable ASCII but the quote, the
// backslash and the slash (one look-up a byte instead of five comparisons).
constexpr auto kPlain = [] {
  std::array<bool, 256> plain{};
  // Bytes from 128 on stay false, so a run stops at the first byte of a multi-byte character and
  // leaves it to the decoder. The table has 256 entries so that every unsigned char is a valid
  // index.
  for (int b = 32; b < 128; ++b) plain[static_cast<std::size_t>(b)] = b != '"' && b != '\\' && b != '/';
  return plain;
}();

void AppendString(std::string& AOut, std::string_view AText) {
  AOut += '"';
  // The loop has no step of its own: either the run moves pos, or DecodeUtf8At moves it past the
  // character it decodes.
  for (std::size_t pos = 0; pos < AText.size();) {
    // Runs of printable ASCII that need no escape are copied at once.
    std::size_t run = pos;
    while (run < AText.size() && kPlain[static_cast<unsigned char>(AText[run])]) ++run;
    if (run > pos) {
      AOut.append(AText.substr(pos, run - pos));
      pos = run;
      continue;
    }
    // Reached only when the byte at pos is not plain. The continue statements in the switch below
    // go on with the for loop, so an escaped character never gets to the code after the switch.
    const char32_t c = DecodeUtf8At(AText, pos);
    switch (c) {
      case '\b': AOut += "\\b"; continue;
      case '\t': AOut += "\\t"; continue;
      case '\n': AOut += "\\n"; continue;
      case '\f': AOut += "\\f"; continue;
      case '\r': AOut += "\\r"; continue;
      case '"': AOut += "\\\""; continue;
      case '\\': AOut += "\\\\"; continue;
      case '/': AOut += "\\/"; continue;
      default: break;
    }
    if (c >= 32 && c < 128) AOut += static_cast<char>(c);
    else if (c < 0x10000) AppendUnit(AOut, c);
    else {
      const std::uint32_t v = c - 0x10000;
      AppendUnit(AOut, 0xD800 + (v >> 10));
      AppendUnit(AOut, 0xDC00 + (v & 0x3FF));
    }
  }
  AOut += '"';
}

// Lines are indented by one space per nesting level up to this depth and no
// further: deeper content (up to the reader's limit) would otherwise write
// every line of it that many spaces wide, hundreds of times its own size.
constexpr int kMaxIndentLevel = 16;

void AppendIndent(std::string& AOut, int ALevel) {
  AOut += "\r\n";
  AOut.append(static_cast<std::size_t>(std::min(ALevel, kMaxIndentLevel)), ' ');
}

void AppendDouble(std::string& AOut, double AValue) {
  if (std::isnan(AValue)) AOut += "NaN";
  else if (std::isinf(AValue)) AOut += AValue > 0 ? "Infinity" : "-Infinity";
  else AOut += FloatToStrInvariant(AValue);
}

// Declared ahead because AppendObjectMembers and AppendValue call each other.
void AppendValue(std::string& AOut, const TQASContentData* AContent, int ALevel);

// Shared by real objects and by binary content, which is written as an object of two members. The
// member pointers are only borrowed for the call. Members keep the order of the vector, and ALevel
// is the level of the braces, so the members themselves stand one deeper.
void AppendObjectMembers(std::string& AOut, const std::vector<std::pair<std::string, const TQASContentData*>>& AMembers,
                         int ALevel) {
  if (AMembers.empty()) {
    AOut += "{}";
    return;
  }
  AOut += '{';
  for (std::size_t i = 0; i < AMembers.size(); ++i) {
    if (i > 0) AOut += ',';
    AppendIndent(AOut, ALevel + 1);
    AppendString(AOut, AMembers[i].first);
    AOut += ": ";
    AppendValue(AOut, AMembers[i].second, ALevel + 1);
  }
  AppendIndent(AOut, ALevel);
  AOut += '}';
}

void AppendValue(std::string& AOut, const TQASContentData* AContent, int ALevel) {
  // A null pointer stands for JSON null; the reader stores null members and elements the same way,
  // so they survive a round trip.
  if (!AContent) {
    AOut += "null";
  } else if (const auto* simple = dynamic_cast<const TCDSimpleValue*>(AContent)) {
    switch (simple->ValueType()) {
      case svtBoolean: AOut += simple->GetBooleanValue() ? "true" : "false"; break;
      case svtInteger: AOut += std::to_string(simple->GetIntegerValue()); break;
      case svtDouble: AppendDouble(AOut, simple->GetDoubleValue()); break;
      // An undefined value takes the string path too: it becomes a quoted string, not null.
      case svtUndefined:
      case svtString:
      case svtBytes: AppendString(AOut, simple->GetStringValue()); break;
      default: throw ECSJSONError(Format("Unexpected value type: %d", {static_cast<int>(simple->ValueType())}));
    }
  } else if (const auto* object = dynamic_cast<const TCDObject*>(AContent)) {
    std::vector<std::string> keys;
    object->GetKeys(keys);
    std::vector<std::pair<std::string, const TQASContentData*>> members;
    members.reserve(keys.size());
    for (const std::string& key : keys) members.emplace_back(key, object->GetItem(key));
    AppendObjectMembers(AOut, members, ALevel);
  } else if (const auto* array = dynamic_cast<const TCDArray*>(AContent)) {
    if (array->Count() == 0) {
      AOut += "[]";
      return;
    }
    AOut += '[';
    // Called once, before the first element; further elements follow a bare comma. An object
    // inside the array still breaks its own lines, at ALevel + 2 for its members.
    AppendIndent(AOut, ALevel + 1);
    for (int i = 0; i < array->Count(); ++i) {
      if (i > 0) AOut += ',';
      AppendValue(AOut, array->GetItem(i), ALevel + 1);
    }
    AppendIndent(AOut, ALevel);
    AOut += ']';
  } else if (const auto* binary = dynamic_cast<const TCDBinaryContent*>(AContent)) {
    // Both wrappers live on the stack and must outlast the call below, which gets only their
    // addresses.
    TCDSimpleValue type(binary->ContentType());
    TCDSimpleValue data;
    data.SetBytesValue(binary->Bytes());
    AppendObjectMembers(AOut, {{"ContentType", &type}, {"data", &data}}, ALevel);
  } else {
    throw ECSJSONError(Format("Unexpected content type: %s", {AContent->ClassName()}));
  }
}

// ---- reading

// Builds the content tree while the parser walks the text.
class TContentBuilder {
public:
  using json = nlohmann::json;

  // The default is the largest size_t, which the counter cannot exceed, so it means no limit.
  explicit TContentBuilder(std::size_t AMaxValues = static_cast<std::size_t>(-1)) : FMaxValues(AMaxValues) {}
  bool TooManyValues() const { return FTooMany; }

  // Goes through place like any other value, so nulls count towards the limit, and a text that is
  // just null leaves an empty root without an error.
  bool null() { return place(nullptr); }
  bool boolean(bool AValue) { return place(new TCDSimpleValue(AValue)); }
  bool number_integer(json::number_integer_t AValue) { return place(new TCDSimpleValue(std::int64_t{AValue})); }
  // The parser reports integers without a minus sign here. Up to 9223372036854775807 they stay
  // integers; 9223372036854775808 no longer fits a signed 64-bit value and becomes a double, which
  // may round it.
  bool number_unsigned(json::number_unsigned_t AValue) {
    if (AValue <= static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
      return place(new TCDSimpleValue(static_cast<std::int64_t>(AValue)));
    return place(new TCDSimpleValue(static_cast<double>(AValue)));
  }
  bool number_float(json::number_float_t AValue, const json::string_t&) { return place(new TCDSimpleValue(AValue)); }
  bool string(json::string_t& AValue) { return place(new TCDSimpleValue(std::move(AValue))); }
  bool binary(json::binary_t&) {
    // The message is kept in FError, and returning false makes the parser stop; the other refusals
    // work the same way.
    FError = Format("Unsupported data type: %d", {static_cast<int>(json::value_t::binary)});
    return false;
  }
  bool start_object(std::size_t) { return open(new TCDObject(true)); }
  bool key(json::string_t& AKey) {
    // Kept until the member's value arrives. One field is enough for nested objects, because a
    // container is placed under its key before any inner key can overwrite it.
    FKey = std::move(AKey);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(new TCDArray(true)); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& AError) {
    FError = AError.what();
    return false;
  }

  const std::string& Error() const { return FError; }
  std::unique_ptr<TQASContentData> TakeRoot() { return std::move(FRoot); }

private:
  // Puts a value into the container being read (or makes it the root).
  bool place(TQASContentData* AValue) {
    // Takes ownership at once, so a value that is refused below is deleted on return.
    std::unique_ptr<TQASContentData> value(AValue);
    // Counts before comparing: with a limit of 3, three values are placed and the fourth is
    // refused. A container counts as one value besides its contents.
    if (++FValues > FMaxValues) {
      FTooMany = true;
      FError = "The text holds too many values.";
      return false;
    }
    if (FStack.empty()) {
      FRoot = std::move(value);
      return true;
    }
    if (auto* object = dynamic_cast<TCDObject*>(FStack.back())) {
      // A repeated member name: the later value replaces the earlier one.
      object->RemoveKey(FKey);
      object->Add(FKey, value.release());
    } else {
      // The stack receives pointers from open only, and those are objects or arrays; what is not
      // an object here is therefore an array.
      static_cast<TCDArray*>(FStack.back())->Add(value.release());
    }
    return true;
  }
  bool open(TQASContentData* AContainer) {
    if (static_cast<int>(FStack.size()) >= kMaxDepth) {
      // place has not taken the container over yet, so it must be deleted here. Once place has
      // been called, it owns the container even when it fails, and deleting it again would be a
      // double free.
      delete AContainer;
      FError = Format("JSON nested deeper than %d levels", {kMaxDepth});
      return false;
    }
    // The container joins its parent before it is pushed. In the other order, place would find the
    // new container on top of the stack and add it to itself.
    if (!place(AContainer)) return false;
    FStack.push_back(AContainer);
    return true;
  }
  bool close() {
    // The parser reports an end only for a container it has started, so the stack is not empty
    // here. The container is already in the tree; only the borrowed pointer goes.
    FStack.pop_back();
    return true;
  }

  std::size_t FMaxValues, FValues = 0;
  bool FTooMany = false;
  std::unique_ptr<TQASContentData> FRoot;
  // The open containers, outermost first, as borrowed pointers; the last one receives the next
  // value.
  std::vector<TQASContentData*> FStack;
  std::string FKey;
  std::string FError;
};

// The text as UTF-8: UTF-16LE after its mark, UTF-8 (after its mark, if any),
// else one character per byte. UTF-8 is read where it is (no copy of a long
// body); a text that must be converted is made in AConverted.
std::string_view TextOfBytes(std::string_view ABytes, std::string& AConverted) {
  // The result points either into ABytes or into AConverted, so both must outlive it. After the
  // mark, each two bytes make one unit, low byte first: 41 00 gives U+0041. A single byte left at
  // the end is ignored.
  if (ABytes.size() >= 2 && static_cast<unsigned char>(ABytes[0]) == 0xFF &&
      static_cast<unsigned char>(ABytes[1]) == 0xFE) {
    std::u16string units((ABytes.size() - 2) / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
      units[i] = static_cast<char16_t>(static_cast<unsigned char>(ABytes[2 + 2 * i]) |
                                       (static_cast<unsigned char>(ABytes[3 + 2 * i]) << 8));
    AConverted = Utf16ToUtf8(units);
    return AConverted;
  }
  if (ABytes.starts_with("\xEF\xBB\xBF")) ABytes.remove_prefix(3);
  if (IsValidUtf8(ABytes)) return ABytes;
  AConverted.clear();
  // A byte from 128 on takes two bytes in UTF-8 (E9 becomes C3 A9), so twice the length is always
  // enough.
  AConverted.reserve(ABytes.size() * 2);
  for (char c : ABytes) AppendUtf8(AConverted, static_cast<unsigned char>(c));
  return AConverted;
}

// Lock guards both other fields. The pointers are not owned, and the order of List matters: among
// serializers that match only by the end of the type, the later one wins.
struct TRegistry {
  std::mutex Lock;
  std::vector<TQASContentSerializerClass> List;
  TQASContentSerializerClass Default = nullptr;
};

TRegistry& Registry() {
  // Built on first use, so a serializer can register itself during static initialization, whatever
  // the order of the source files.
  static TRegistry registry;
  return registry;
}

}  // namespace csjson_detail

using namespace csjson_detail;

// ---------------------------------------------------------------------------
// Serializers

const TQASContentSerializer& TQASContentSerializer::StaticClassType() {
  // One instance per class. Its address serves as the class reference, which is what the registry
  // compares.
  static const TQASContentSerializer info("TQASContentSerializer", nullptr);
  return info;
}

std::string TQASContentSerializer::SupportedTypeType() const { throw EAbstractError("Abstract Error"); }

void TQASContentSerializer::ContentDataToStream(const TQASContentData*, TStream&) const {
  throw EAbstractError("Abstract Error");
}

std::unique_ptr<TQASContentData> TQASContentSerializer::CreateContentDataFromStream(TStream&) const {
  throw EAbstractError("Abstract Error");
}

std::unique_ptr<TQASContentData> TQASContentSerializer::CreateContentDataFromFile(const std::string& AFileName) const {
  // Only opens the source; the virtual stream operation does the reading, so a derived serializer
  // gets this and the next two methods by overriding that one.
  TFileStream stream(AFileName, fmOpenRead | fmShareDenyWrite);
  return CreateContentDataFromStream(stream);
}

std::unique_ptr<TQASContentData> TQASContentSerializer::CreateContentDataFromString(const std::string& AText) const {
  TMemoryStream stream;
  if (!AText.empty()) stream.WriteBuffer(AText.data(), static_cast<std::int64_t>(AText.size()));
  // Writing leaves the position at the end, and TCSJSON reads from the current position on;
  // without the rewind it would find no bytes.
  stream.SetPosition(0);
  return CreateContentDataFromStream(stream);
}

std::unique_ptr<TQASContentData> TQASContentSerializer::CreateContentDataFromStringList(
    const std::vector<std::string>& ALines) const {
  std::string text;
  // Breaks stand between lines only: "[1," and "2]" give "[1,", a CR LF and "2]", with none at the
  // end.
  for (std::size_t i = 0; i < ALines.size(); ++i) text += (i > 0 ? "\r\n" : "") + ALines[i];
  return CreateContentDataFromString(text);
}

std::string TQASContentSerializer::SupportedType() const {
  const std::string category = SupportedTypeCategory();
  return category + (category.empty() ? "" : "/") + SupportedTypeType();
}

std::string TQASContentSerializer::ContentDataToString(const TQASContentData* AContent) const {
  TMemoryStream stream;
  ContentDataToStream(AContent, stream);
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

void TQASContentSerializer::ContentDataToFile(const std::string& AFileName, const TQASContentData* AContent) const {
  TFileStream stream(AFileName, fmCreate);
  ContentDataToStream(AContent, stream);
}

void TQASContentSerializer::RegisterSelf() const { TQASContentSerializerRegistry::Add(this); }
void TQASContentSerializer::UnregisterSelf() const { TQASContentSerializerRegistry::Remove(this); }

const TCSJSON& TCSJSON::StaticClassType() {
  static const TCSJSON info("TCSJSON", &TQASContentSerializer::StaticClassType());
  return info;
}

void TCSJSON::ContentDataToStream(const TQASContentData* AContent, TStream& AStream) const {
  std::string text;
  // The text is complete before anything is written, so a value that cannot be serialized throws
  // while the stream is still untouched.
  AppendValue(text, AContent, 0);
  if (!text.empty()) AStream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

std::unique_ptr<TQASContentData> TCSJSON::CreateContentDataFromStream(TStream& AStream) const {
  // Reads from the current position to the end, not the whole stream; a position beyond the end
  // counts as no bytes.
  std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(AStream.Size() - AStream.Position(), 0)), '\0');
  if (!bytes.empty()) AStream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return CreateContentDataFromText(bytes, static_cast<std::size_t>(-1));
}

std::unique_ptr<TQASContentData> TCSJSON::CreateContentDataFromText(std::string_view AText,
                                                                    std::size_t AMaxValues) const {
  TContentBuilder builder(AMaxValues);
  // Must live as long as text, which may point into it.
  std::string converted;
  const std::string_view text = TextOfBytes(AText, converted);
  const bool parsed = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder);
  // Tested first because hitting the limit also makes the parse fail; the general test below would
  // throw the base exception, and callers could not tell the two cases apart.
  if (builder.TooManyValues()) throw ECSJSONTooManyValues(builder.Error());
  if (!parsed || !builder.Error().empty())
    throw ECSJSONError("The text is no JSON: " +
                       (builder.Error().empty() ? std::string("unreadable") : builder.Error()));
  // Null when the text was the literal null; failures are reported by exception only, so a null
  // result is no error.
  return builder.TakeRoot();
}

// ---------------------------------------------------------------------------
// Registry

void TQASContentSerializerRegistry::Add(TQASContentSerializerClass AClass) {
  std::lock_guard guard(Registry().Lock);
  auto& list = Registry().List;
  if (AClass && std::find(list.begin(), list.end(), AClass) == list.end()) list.push_back(AClass);
}

void TQASContentSerializerRegistry::Remove(TQASContentSerializerClass AClass) {
  std::lock_guard guard(Registry().Lock);
  auto& list = Registry().List;
  // Does nothing for a serializer that is not listed, and leaves the default as it is even if it
  // is the one removed.
  list.erase(std::remove(list.begin(), list.end(), AClass), list.end());
}

void TQASContentSerializerRegistry::SetDefaultSerializer(TQASContentSerializerClass AClass) {
  std::lock_guard guard(Registry().Lock);
  // Replacing the default takes a Clear first, which also empties the list.
  if (Registry().Default) throw Exception("Cannot reassign default serializer");
  Registry().Default = AClass;
}

TQASContentSerializerClass TQASContentSerializerRegistry::GetDefaultSerializer() {
  std::lock_guard guard(Registry().Lock);
  return Registry().Default;
}

TQASContentSerializerClass TQASContentSerializerRegistry::GetSerializerFor(const std::string& AContentType,
                                                                           bool AAllowDefault) {
  std::lock_guard guard(Registry().Lock);
  // Reads the field directly: GetDefaultSerializer would lock the mutex this method already holds.
  // For the same reason, the type methods of a serializer called in the loop must not use the
  // registry.
  TQASContentSerializerClass result = AAllowDefault ? Registry().Default : nullptr;
  const std::string type = AsciiLowerCase(Trim(AContentType));
  for (TQASContentSerializerClass serializer : Registry().List) {
    // Returns at once, so an exact match beats an ending match found earlier. An ending match is
    // only noted and the search goes on.
    if (SameTextAscii(type, serializer->SupportedType())) return serializer;
    const std::string name = AsciiLowerCase(serializer->SupportedTypeType());
    // For "text/x-json" the name "json" is found at 7, and 7 + 4 equals the length 11, so it ends
    // the type.
    const std::size_t at = type.find(name);
    if (!name.empty() && at != std::string::npos && at + name.size() == type.size()) result = serializer;
  }
  return result;
}

TQASContentSerializerClass TQASContentSerializerRegistry::GetBestSerializerFor(
    const std::vector<std::string>& AContentTypes) {
  // The default is not allowed inside the loop; otherwise the first unknown type would return it
  // and later types would never be tried.
  for (const std::string& type : AContentTypes)
    if (TQASContentSerializerClass serializer = GetSerializerFor(type, false)) return serializer;
  return GetDefaultSerializer();
}

void TQASContentSerializerRegistry::Clear() {
  std::lock_guard guard(Registry().Lock);
  Registry().List.clear();
  Registry().Default = nullptr;
}

void InitializeCSJSON() {
  // The test makes a repeated call harmless, and keeps a default set earlier, where
  // SetDefaultSerializer alone would throw.
  if (!TQASContentSerializerRegistry::GetDefaultSerializer())
    TQASContentSerializerRegistry::SetDefaultSerializer(&TCSJSON::StaticClassType());
}

void FinalizeCSJSON() { TQASContentSerializerRegistry::Clear(); }

}  // namespace qvx
