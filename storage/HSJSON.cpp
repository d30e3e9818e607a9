#include "storage/HSJSON.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <vector>

#include "runtime/AsciiText.h"
#include "runtime/NameIndex.h"
#include "runtime/Utf.h"
#include "runtime/Format.h"
#include "runtime/Streams.h"
#include "platform/os/JsonText.h"

namespace qvx {

namespace hs_json_detail {

using TJson = nlohmann::ordered_json;
using TJsonMembers = TJson::object_t;

constexpr const char* kName = "__name";
constexpr const char* kAttr = "__attr";
constexpr const char* kValue = "__value";
// Each level of nodes is two levels of JSON (the node's object and its array of children).
constexpr int kMaxJsonDepth = 2 * kMaxStorageDepth + 8;
// Output is handed to the stream in blocks of about this size.
constexpr std::size_t kFlushSize = 1 << 20;

std::string Dump(const TJson& value) { return value.dump(-1, ' ', true, TJson::error_handler_t::replace); }

void AppendHex4(std::string& out, unsigned unit) {
  static const char digits[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += digits[(unit >> shift) & 15];
}

// The text as a JSON string with every character beyond ASCII escaped; invalid
// UTF-8 becomes U+FFFD.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          if (c < 0x20) AppendHex4(out, c);
          else out += static_cast<char>(c);
      }
      continue;
    }
    const char32_t code = DecodeUtf8At(text, i);
    if (code > 0xFFFF) {
      const char32_t v = code - 0x10000;
      AppendHex4(out, 0xD800 + static_cast<unsigned>(v >> 10));
      AppendHex4(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
    } else {
      AppendHex4(out, static_cast<unsigned>(code));
    }
  }
  out += '"';
}

// Levels past this one are indented no further: a deep tree's lines would otherwise grow with their depth, and
// writing it cost the square of its depth (a tree 2,000 levels deep made 4 MB of blanks alone). Readers of JSON
// skip blanks, so the text reads back the same.
constexpr int kMaxIndentedLevels = 32;

std::size_t PadWidth(int depth) { return static_cast<std::size_t>(2 * std::min(depth, kMaxIndentedLevels)); }

void AppendPad(std::string& out, int depth) { out.append(PadWidth(depth), ' '); }

// The value as nlohmann's indented writer lays it out, starting at `depth` levels (up to kMaxIndentedLevels).
void AppendJson(std::string& out, const TJson& value, int depth) {
  switch (value.type()) {
    case TJson::value_t::string: AppendJsonString(out, value.get_ref<const std::string&>()); return;
    case TJson::value_t::boolean: out += value.get<bool>() ? "true" : "false"; return;
    case TJson::value_t::number_integer: out += IntToStr(value.get<std::int64_t>()); return;
    case TJson::value_t::number_unsigned: out += IntToStr(value.get<std::uint64_t>()); return;
    case TJson::value_t::object: {
      if (value.empty()) {
        out += "{}";
        return;
      }
      out += "{\n";
      bool first = true;
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        AppendPad(out, depth + 1);
        AppendJsonString(out, it.key());
        out += ": ";
        AppendJson(out, it.value(), depth + 1);
      }
      out += '\n';
      AppendPad(out, depth);
      out += '}';
      return;
    }
    case TJson::value_t::array: {
      if (value.empty()) {
        out += "[]";
        return;
      }
      out += "[\n";
      bool first = true;
      for (const TJson& item : value) {
        if (!first) out += ",\n";
        first = false;
        AppendPad(out, depth + 1);
        AppendJson(out, item, depth + 1);
      }
      out += '\n';
      AppendPad(out, depth);
      out += ']';
      return;
    }
    default: out += Dump(value); return;  // null, floating-point numbers, binary
  }
}

std::string AsText(const TJson& value) {
  switch (value.type()) {
    case TJson::value_t::string: return value.get_ref<const std::string&>();
    case TJson::value_t::null: return std::string();
    case TJson::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case TJson::value_t::number_float: return THierarchicStorage::DoubleToStorageString(value.get<double>());
    default: return Dump(value);
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace hs_json_detail

using namespace hs_json_detail;

struct THSJSON::TState {
  // The node's members in order; while the node holds children, "__value" is a
  // null placeholder that stands for the array of the attached children.
  TJson Object = TJson::object();
  bool HasChildArray = false;
  // Whether the node is in its parent's array of children.
  bool Attached = true;
  // Positions of the named values in "__attr" by name, and of the BLOB markers
  // among them, kept beside the members of a node of many named values (a node
  // of few, as nearly every node is, is searched directly and keeps none); both
  // follow appended members lazily and are forgotten when a member goes.
  struct TPositions {
    TNameIndex Index;
    std::vector<std::size_t> Markers;
    std::size_t MarkersScanned = 0;
  };
  std::unique_ptr<TPositions> Positions;

  TJson* Value() {
    if (HasChildArray) return nullptr;
    auto it = Object.find(kValue);
    return it == Object.end() ? nullptr : &*it;
  }
  TJson* Attributes() {
    auto it = Object.find(kAttr);
    return it != Object.end() && it->is_object() ? &*it : nullptr;
  }
  static TJsonMembers& Members(TJson& attributes) { return attributes.get_ref<TJsonMembers&>(); }
  static std::string_view NameAt(TJsonMembers& members, std::size_t k) {
    return (members.begin() + static_cast<std::ptrdiff_t>(k))->first;
  }
  static bool IsMarker(TJsonMembers& members, std::size_t k) {
    return SameTextAscii(NameAt(members, k), kDataTypeBlob);
  }
  // The positions kept for these members, or none while they are few.
  TPositions* PositionsFor(const TJsonMembers& members) {
    if (members.size() <= TNameIndex::kLinearLimit) return nullptr;
    if (!Positions) Positions = std::make_unique<TPositions>();
    return Positions.get();
  }
  // The position of the member of "__attr" whose name equals `name` without regard to case, or npos.
  std::size_t Find(TJsonMembers& members, std::string_view name) {
    const auto nameAt = [&](std::size_t k) { return NameAt(members, k); };
    if (TPositions* positions = PositionsFor(members)) return positions->Index.Find(name, members.size(), nameAt);
    for (std::size_t k = 0; k < members.size(); ++k)
      if (SameTextAscii(nameAt(k), name)) return k;
    return TNameIndex::npos;
  }
  // The member of "__attr" whose name equals `name` without regard to case.
  TJson* Attribute(std::string_view name) {
    TJson* attributes = Attributes();
    if (!attributes) return nullptr;
    TJsonMembers& members = Members(*attributes);
    const std::size_t i = Find(members, name);
    return i == TNameIndex::npos ? nullptr : &(members.begin() + static_cast<std::ptrdiff_t>(i))->second;
  }
  void RemoveAttribute(std::string_view name) {
    TJson* attributes = Attributes();
    if (!attributes) return;
    TJsonMembers& members = Members(*attributes);
    const std::size_t i = Find(members, name);
    if (i == TNameIndex::npos) return;
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(i));
    ForgetAttributePositions();
  }
  void ForgetAttributePositions() { Positions.reset(); }
  // The positions of the BLOB markers among many named values.
  const std::vector<std::size_t>& MarkerPositions(TPositions& positions, TJsonMembers& members) {
    if (positions.MarkersScanned > members.size()) {
      positions.Markers.clear();
      positions.MarkersScanned = 0;
    }
    for (; positions.MarkersScanned < members.size(); ++positions.MarkersScanned)
      if (IsMarker(members, positions.MarkersScanned)) positions.Markers.push_back(positions.MarkersScanned);
    return positions.Markers;
  }
  // How many named values there are: the members of "__attr" but the BLOB markers.
  std::size_t NamedValueCount() {
    TJson* attributes = Attributes();
    if (!attributes) return 0;
    TJsonMembers& members = Members(*attributes);
    if (TPositions* positions = PositionsFor(members))
      return members.size() - MarkerPositions(*positions, members).size();
    std::size_t count = 0;
    for (std::size_t k = 0; k < members.size(); ++k)
      if (!IsMarker(members, k)) ++count;
    return count;
  }
  // The name of the AIndex-th member of "__attr" that is no BLOB marker, or none.
  const std::string* NamedValueName(std::size_t AIndex) {
    TJson* attributes = Attributes();
    if (!attributes) return nullptr;
    TJsonMembers& members = Members(*attributes);
    std::size_t position = AIndex;
    if (TPositions* positions = PositionsFor(members)) {
      for (const std::size_t marker : MarkerPositions(*positions, members))
        if (marker <= position) ++position;
    } else {
      std::size_t seen = 0;
      for (position = 0; position < members.size(); ++position)
        if (!IsMarker(members, position) && seen++ == AIndex) break;
    }
    if (position >= members.size()) return nullptr;
    return &(members.begin() + static_cast<std::ptrdiff_t>(position))->first;
  }
};

const THierarchicStorageClass& THSJSON::StaticClassType() {
  static const THierarchicStorageClassOf<THSJSON> info("THSJSON", nullptr);
  return info;
}

THSJSON::THSJSON(const std::string& AName, THSJSON* AParent)
    : THierarchicStorage(AName, AParent), FState(std::make_unique<TState>()) {
  // Room for the members a node has: its name, its named values and its value (or children), so that the
  // members are not moved twice as they come.
  FState->Object.get_ref<TJsonMembers&>().reserve(3);
  FState->Object[kName] = AsciiLowerCase(Trim(AName));
  if (AParent && !AParent->FState->HasChildArray) {
    // The first child replaces a value by the array; children dropped by an
    // earlier value stay out of it.
    for (const auto& child : AParent->Children()) static_cast<THSJSON*>(child.get())->FState->Attached = false;
    AParent->FState->Object[kValue] = nullptr;
    AParent->FState->HasChildArray = true;
  }
}

THSJSON::THSJSON(TAdoptTag, THSJSON& AParent, std::unique_ptr<TState> AState)
    : THierarchicStorage(AState->Object.contains(kName) && AState->Object[kName].is_string()
                             ? AState->Object[kName].get<std::string>()
                             : std::string(),
                         &AParent),
      FState(std::move(AState)) {}

THSJSON::~THSJSON() = default;

// --- Tree ----------------------------------------------------------------------

void THSJSON::Clear() {
  THierarchicStorage::Clear();
  TJson name = FState->Object.contains(kName) ? FState->Object[kName] : TJson(std::string());
  FState->Object = TJson::object();
  FState->Object[kName] = std::move(name);
  FState->HasChildArray = false;
  FState->ForgetAttributePositions();
}

std::string THSJSON::GetName() {
  auto it = FState->Object.find(kName);
  return it != FState->Object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void THSJSON::SetName(const std::string& AName) {
  if (AName.find('\0') != std::string::npos) throw EInvalidName("Cannot specify a name with a #0 in it!");
  FState->Object[kName] = AName;
}

// --- Named values --------------------------------------------------------------

std::string THSJSON::GetNamedValue(const std::string& AName, const std::string& ADefault) {
  const TJson* value = FState->Attribute(NormalizedNamedValueName(AName));
  if (!value) return ADefault;
  std::string text = AsText(*value);
  return text.empty() ? ADefault : text;
}

void THSJSON::SetNamedValue(const std::string& AName, const std::string& AValue) {
  const std::string name = NormalizedNamedValueName(AName);
  if (name.empty()) throw EEmptyName();
  if (TJson* value = FState->Attribute(name)) {
    *value = AValue;
    return;
  }
  auto it = FState->Object.find(kAttr);
  if (it == FState->Object.end() || !it->is_object()) {
    FState->Object[kAttr] = TJson::object();
    it = FState->Object.find(kAttr);
    FState->ForgetAttributePositions();
  }
  // Not there (the index said so): appended without the map's own search.
  AppendNewMember(*it, name, AValue);
}

int THSJSON::GetNamedValueCount() { return static_cast<int>(FState->NamedValueCount()); }

std::string THSJSON::GetNamedValueName(int AIndex) {
  if (AIndex < 0) return std::string();
  const std::string* name = FState->NamedValueName(static_cast<std::size_t>(AIndex));
  return name ? AsciiLowerCase(*name) : std::string();
}

// --- Values --------------------------------------------------------------------

TStorageValueType THSJSON::GetValueType() {
  return SameTextAscii(GetNamedValue(std::string(kDataTypeBlob), std::string()), "true") ? svtBlob : svtNone;
}

template <class V>
void THSJSON::setValue(V&& AValue) {
  if (FState->HasChildArray) {
    for (const auto& child : Children()) static_cast<THSJSON*>(child.get())->FState->Attached = false;
    FState->HasChildArray = false;
  }
  FState->Object[kValue] = std::forward<V>(AValue);
  FState->RemoveAttribute(kDataTypeBlob);
}

bool THSJSON::GetValueAsBoolean(bool ADefault) {
  const TJson* value = FState->Value();
  if (!value) return ADefault;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_string()) return StringAsBoolean(value->get_ref<const std::string&>(), ADefault);
  return ADefault;
}

void THSJSON::SetValueAsBoolean(bool AValue) { setValue(AValue); }

std::int64_t THSJSON::GetValueAsInt64(std::int64_t ADefault) {
  const TJson* value = FState->Value();
  if (!value) return ADefault;
  switch (value->type()) {
    case TJson::value_t::number_integer: return value->get<std::int64_t>();
    case TJson::value_t::number_unsigned: {
      const std::uint64_t v = value->get<std::uint64_t>();
      return v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? static_cast<std::int64_t>(v)
                                                                                       : ADefault;
    }
    case TJson::value_t::number_float: return RoundedDoubleToInt64(value->get<double>(), ADefault);
    case TJson::value_t::string: {
      std::int64_t v = 0;
      return TryStrToInt64(value->get_ref<const std::string&>(), v) ? v : ADefault;
    }
    default: return ADefault;
  }
}

void THSJSON::SetValueAsInt64(std::int64_t AValue) { setValue(AValue); }

double THSJSON::GetValueAsDouble(double ADefault) {
  const TJson* value = FState->Value();
  if (!value) return ADefault;
  switch (value->type()) {
    case TJson::value_t::number_integer: return static_cast<double>(value->get<std::int64_t>());
    case TJson::value_t::number_unsigned: return static_cast<double>(value->get<std::uint64_t>());
    case TJson::value_t::number_float: return value->get<double>();
    case TJson::value_t::string: return StorageStringToDouble(value->get_ref<const std::string&>(), ADefault);
    default: return ADefault;
  }
}

void THSJSON::SetValueAsDouble(double AValue) { setValue(DoubleToStorageString(AValue)); }

std::string THSJSON::GetValueAsString(const std::string& ADefault) {
  const TJson* value = FState->Value();
  if (!value) return ADefault;
  switch (value->type()) {
    case TJson::value_t::boolean:
    case TJson::value_t::number_integer:
    case TJson::value_t::number_unsigned:
    case TJson::value_t::number_float: return AsText(*value);
    case TJson::value_t::string: {
      const std::string& text = value->get_ref<const std::string&>();
      return text.empty() ? ADefault : text;
    }
    default: return ADefault;
  }
}

void THSJSON::SetValueAsString(const std::string& AValue) { setValue(AValue); }

// --- BLOBs ---------------------------------------------------------------------

std::int64_t THSJSON::GetStoredBlobSize() {
  const TJson* value = FState->Value();
  if (!value || !value->is_string()) return 0;
  return static_cast<std::int64_t>(value->get_ref<const std::string&>().size() / 2);
}

void THSJSON::ReadStoredBlob(void* ABuffer) {
  const TJson* value = FState->Value();
  if (!value || !value->is_string()) return;
  const std::string& text = value->get_ref<const std::string&>();
  auto* out = static_cast<std::uint8_t*>(ABuffer);
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int high = HexValue(text[i]);
    const int low = HexValue(text[i + 1]);
    if (high < 0 || low < 0) throw EConvertError("The BLOB holds text that is not hexadecimal");
    *out++ = static_cast<std::uint8_t>(high * 16 + low);
  }
}

void THSJSON::WriteStoredBlob(const void* ABuffer, std::int32_t ABytesCount) {
  static const char digits[] = "0123456789ABCDEF";
  const auto* bytes = static_cast<const std::uint8_t*>(ABuffer);
  std::string text(static_cast<std::size_t>(ABytesCount) * 2, '0');
  for (std::int32_t i = 0; i < ABytesCount; ++i) {
    text[static_cast<std::size_t>(2 * i)] = digits[bytes[i] >> 4];
    text[static_cast<std::size_t>(2 * i + 1)] = digits[bytes[i] & 15];
  }
  SetValueAsString(text);
  SetNamedValue(std::string(kDataTypeBlob), "true");
}

// --- Files ---------------------------------------------------------------------

void THSJSON::LoadFromStream(TStream& AStream, const std::string&, bool) {
  // The text is handed to the reader in blocks as it reads, so that a file is never held whole beside its tree.
  std::int64_t left = std::max<std::int64_t>(0, AStream.Size() - AStream.Position());
  TJsonReadResult parsed = ReadOrderedJson(
      [&](char* ABuffer, std::size_t ASize) {
        const std::int64_t count = std::min(left, static_cast<std::int64_t>(ASize));
        if (count > 0) AStream.ReadBuffer(ABuffer, count);
        left -= count;
        return static_cast<std::size_t>(count);
      },
      kMaxJsonDepth);
  if (parsed.TooDeep) throw Exception("The JSON document is nested too deeply");
  if (!parsed.Valid || !parsed.Value.is_object()) throw Exception(Format("Could not find node: %s", {GetName()}));
  THierarchicStorage::Clear();
  FState->Object = std::move(parsed.Value);
  FState->HasChildArray = false;
  FState->ForgetAttributePositions();
  if (FState->Object.contains(kName) && FState->Object[kName].is_string() &&
      FState->Object[kName].get_ref<const std::string&>().find('\0') != std::string::npos)
    throw EInvalidName("Cannot specify a name with a #0 in it!");
  buildChildren(Depth());
}

void THSJSON::buildChildren(int ADepth) {
  if (ADepth > kMaxStorageDepth) throw Exception("The JSON document is nested too deeply");
  auto it = FState->Object.find(kValue);
  if (it == FState->Object.end() || !it->is_array()) return;
  TJson items = std::move(*it);
  *it = nullptr;
  FState->HasChildArray = true;
  ReserveChildren(static_cast<int>(items.size()));
  for (TJson& item : items) {
    if (!item.is_object()) throw Exception(Format("Could not find node: %s", {GetName()}));
    auto state = std::make_unique<TState>();
    state->Object = std::move(item);
    auto child = std::unique_ptr<THSJSON>(new THSJSON(TAdoptTag{}, *this, std::move(state)));
    static_cast<THSJSON*>(AdoptChild(std::move(child)))->buildChildren(ADepth + 1);
  }
}

void THSJSON::writeNode(std::string& AOut, int ADepth, TStream* AFlushTo) {
  const std::string pad(PadWidth(ADepth), ' ');
  AOut += '{';
  bool first = true;
  for (auto it = FState->Object.begin(); it != FState->Object.end(); ++it) {
    AOut += first ? "\n" : ",\n";
    first = false;
    AOut += pad;
    AOut += "  ";
    AppendJsonString(AOut, it.key());
    AOut += ": ";
    if (FState->HasChildArray && it.key() == kValue) {
      bool any = false;
      for (const auto& c : Children()) {
        auto* child = static_cast<THSJSON*>(c.get());
        if (!child->FState->Attached) continue;
        AOut += any ? ",\n" : "[\n";
        any = true;
        AOut += pad;
        AOut += "    ";
        child->writeNode(AOut, ADepth + 2, AFlushTo);
      }
      if (any) {
        AOut += '\n';
        AOut += pad;
        AOut += "  ]";
      } else {
        AOut += "[]";
      }
    } else {
      AppendJson(AOut, it.value(), ADepth + 1);
    }
    if (AFlushTo && AOut.size() >= kFlushSize) {
      AFlushTo->WriteBuffer(AOut.data(), static_cast<std::int64_t>(AOut.size()));
      AOut.clear();
    }
  }
  if (!first) {
    AOut += '\n';
    AOut += pad;
  }
  AOut += '}';
}

std::string THSJSON::AsJSONText() {
  std::string out;
  writeNode(out, 0, nullptr);
  return out;
}

void THSJSON::SaveToStream(TStream& AStream) {
  // The whole tree, from the root, as the document holds it.
  auto* root = static_cast<THSJSON*>(HierarchyRoot());
  std::string out;
  out.reserve(kFlushSize + 4096);
  root->writeNode(out, 0, &AStream);
  out += '\n';
  AStream.WriteBuffer(out.data(), static_cast<std::int64_t>(out.size()));
}

}  // namespace qvx
