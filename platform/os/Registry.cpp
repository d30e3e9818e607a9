#include "platform/os/Registry.h"

#include <bit>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "runtime/AsciiText.h"
#include "runtime/NameIndex.h"

namespace qvx {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Values, names and paths

TRegistryValue TRegistryValue::String(std::string text) {
  TRegistryValue v;
  v.DataType = TRegDataType::rdString;
  v.Text = std::move(text);
  return v;
}

TRegistryValue TRegistryValue::ExpandString(std::string text) {
  TRegistryValue v;
  v.DataType = TRegDataType::rdExpandString;
  v.Text = std::move(text);
  return v;
}

TRegistryValue TRegistryValue::Int(std::int32_t value) {
  TRegistryValue v;
  v.DataType = TRegDataType::rdInteger;
  v.Integer = value;
  return v;
}

TRegistryValue TRegistryValue::Binary(std::vector<std::uint8_t> bytes) {
  TRegistryValue v;
  v.DataType = TRegDataType::rdBinary;
  v.Bytes = std::move(bytes);
  return v;
}

std::vector<std::string> SplitRegistryPath(const std::string& path) {
  std::vector<std::string> names;
  std::string current;
  for (char c : path) {
    if (c == '\\') {
      if (!current.empty()) names.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) names.push_back(std::move(current));
  return names;
}

std::string JoinRegistryPath(const std::vector<std::string>& names) {
  std::string path;
  for (const auto& n : names) {
    if (!path.empty()) path += '\\';
    path += n;
  }
  return path;
}

namespace registry_detail {

// Sorts key names as the system registry enumerates them: without regard to case.
void SortKeyNames(std::vector<std::string>& names) {
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return CompareTextAscii(a, b) < 0; });
}

}  // namespace registry_detail

bool SameRegistryName(const std::string& a, const std::string& b) { return SameTextAscii(a, b); }

// ---------------------------------------------------------------------------
// Key trees, shared by the memory store and the files of the file store

namespace registry_detail {

struct TKeyNode {
  std::string Name;
  std::vector<std::pair<std::string, TRegistryValue>> Values;
  std::vector<std::unique_ptr<TKeyNode>> Keys;
  // Positions of the values and sub-keys by name, beside the ordered lists.
  TNameIndex ValueIndex;
  TNameIndex KeyIndex;

  TKeyNode* Child(const std::string& name) const {
    const std::size_t i =
        KeyIndex.Find(name, Keys.size(), [&](std::size_t k) -> std::string_view { return Keys[k]->Name; });
    return i == TNameIndex::npos ? nullptr : Keys[i].get();
  }
  TKeyNode& ChildOrNew(const std::string& name) {
    if (auto* k = Child(name)) return *k;
    Keys.push_back(std::make_unique<TKeyNode>());
    Keys.back()->Name = name;
    return *Keys.back();
  }
  bool RemoveChild(const std::string& name) {
    auto it = std::find_if(Keys.begin(), Keys.end(), [&](const auto& k) { return SameRegistryName(k->Name, name); });
    if (it == Keys.end()) return false;
    Keys.erase(it);
    KeyIndex.Reset();
    return true;
  }
  std::size_t ValuePosition(const std::string& name) const {
    return ValueIndex.Find(name, Values.size(), [&](std::size_t i) -> std::string_view { return Values[i].first; });
  }
  const TRegistryValue* Value(const std::string& name) const {
    const std::size_t i = ValuePosition(name);
    return i == TNameIndex::npos ? nullptr : &Values[i].second;
  }
  void SetValue(const std::string& name, const TRegistryValue& value) {
    const std::size_t i = ValuePosition(name);
    if (i != TNameIndex::npos) {
      Values[i].second = value;  // the first spelling stays
      return;
    }
    Values.emplace_back(name, value);
  }
  void SetValue(std::string&& name, TRegistryValue&& value) {
    const std::size_t i = ValuePosition(name);
    if (i != TNameIndex::npos) {
      Values[i].second = std::move(value);  // the first spelling stays
      return;
    }
    Values.emplace_back(std::move(name), std::move(value));
  }
  void ClearValues() {
    Values.clear();
    ValueIndex.Reset();
  }
  void ClearKeys() {
    Keys.clear();
    KeyIndex.Reset();
  }
  bool RemoveValue(const std::string& name) {
    const std::size_t i = ValuePosition(name);
    if (i == TNameIndex::npos) return false;
    Values.erase(Values.begin() + static_cast<std::ptrdiff_t>(i));
    ValueIndex.Reset();
    return true;
  }
  // Exactly these values, in their order, and no sub-keys.
  void ReplaceContent(const TRegistryValueList& values) {
    ClearValues();
    ClearKeys();
    Values.reserve(values.size());
    for (const auto& [name, value] : values) SetValue(name, value);
  }
  // Indexes the whole tree, so that lookups change nothing afterwards and a
  // tree shared between threads may be read by all of them at once.
  void PrepareForReading() const {
    ValueIndex.Prepare(Values.size(), [&](std::size_t i) -> std::string_view { return Values[i].first; });
    KeyIndex.Prepare(Keys.size(), [&](std::size_t k) -> std::string_view { return Keys[k]->Name; });
    for (const auto& k : Keys) k->PrepareForReading();
  }
  std::vector<std::string> KeyNames() const {
    std::vector<std::string> names;
    names.reserve(Keys.size());
    for (const auto& k : Keys) names.push_back(k->Name);
    SortKeyNames(names);
    return names;
  }
  std::vector<std::string> ValueNames() const {
    std::vector<std::string> names;
    names.reserve(Values.size());
    for (const auto& v : Values) names.push_back(v.first);
    return names;
  }
};

// The node at names[from..], or nullptr.
TKeyNode* Walk(const TKeyNode* node, const std::vector<std::string>& names, std::size_t from) {
  TKeyNode* found = const_cast<TKeyNode*>(node);
  for (std::size_t i = from; found && i < names.size(); ++i) found = found->Child(names[i]);
  return found;
}

// Whether a key path has more names than a key may be deep.
bool TooDeep(const std::vector<std::string>& names) {
  return names.size() > static_cast<std::size_t>(kMaxRegistryKeyDepth);
}

TKeyNode& WalkCreate(TKeyNode& node, const std::vector<std::string>& names, std::size_t from) {
  TKeyNode* n = &node;
  for (std::size_t i = from; i < names.size(); ++i) n = &n->ChildOrNew(names[i]);
  return *n;
}

// ----- JSON form of a key: {"values": {name: {"type": ..., "data": ...}}, "keys": {name: key}}

using json = nlohmann::ordered_json;

const char* TypeTag(TRegDataType t) {
  switch (t) {
    case TRegDataType::rdString: return "string";
    case TRegDataType::rdExpandString: return "expandString";
    case TRegDataType::rdInteger: return "integer";
    case TRegDataType::rdBinary: return "binary";
    default: return "unknown";
  }
}

std::string ToHex(const std::vector<std::uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  s.reserve(bytes.size() * 2);
  for (auto b : bytes) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

std::optional<std::vector<std::uint8_t>> FromHex(const std::string& s) {
  if (s.size() % 2) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<std::uint8_t> bytes;
  bytes.reserve(s.size() / 2);
  for (std::size_t i = 0; i < s.size(); i += 2) {
    int hi = digit(s[i]), lo = digit(s[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return bytes;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Text written to a file as it is made, in pieces of some kilobytes, so that
// the text of a key of many values is never held whole.
class TFileText {
public:
  explicit TFileText(int fd) : FFd(fd) {}
  TFileText& operator+=(std::string_view text) {
    FText += text;
    return *this;
  }
  TFileText& operator+=(char c) {
    FText += c;
    return *this;
  }
  void append(std::size_t count, char c) { FText.append(count, c); }
  // Writes what is made so far once it makes a piece.
  void Spill() {
    if (FText.size() >= kPiece) write();
  }
  // Writes the rest; false when any write failed.
  bool Finish() {
    write();
    return FOk;
  }

private:
  static constexpr std::size_t kPiece = 64 * 1024;
  void write() {
    if (FOk) FOk = WriteAll(FFd, FText);
    FText.clear();
  }
  int FFd;
  bool FOk = true;
  std::string FText;
};

// The text of a key file, written without a JSON tree between the key and
// the text: the tree took several times the text for a key of many values.
// The text is what the JSON library writes for that tree (indented by two,
// texts as UTF-8 with bytes that are no UTF-8 replaced), so files written
// before and after, and by other programs of the family, read the same.
void AppendJsonString(TFileText& out, const std::string& text) {
  out += json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

void AppendMemberName(TFileText& out, const std::string& name, int indent) {
  out.append(static_cast<std::size_t>(indent), ' ');
  AppendJsonString(out, name);
  out += ": ";
}

void AppendValueText(TFileText& out, const TRegistryValue& v, int indent) {
  out += "{\n";
  AppendMemberName(out, "type", indent + 2);
  AppendJsonString(out, TypeTag(v.DataType));
  const bool hasData = v.DataType == TRegDataType::rdString || v.DataType == TRegDataType::rdExpandString ||
                       v.DataType == TRegDataType::rdInteger || v.DataType == TRegDataType::rdBinary;
  if (hasData) {
    out += ",\n";
    AppendMemberName(out, "data", indent + 2);
    if (v.DataType == TRegDataType::rdInteger) out += std::to_string(v.Integer);
    else AppendJsonString(out, v.DataType == TRegDataType::rdBinary ? ToHex(v.Bytes) : v.Text);
  }
  out += '\n';
  out.append(static_cast<std::size_t>(indent), ' ');
  out += '}';
}

// Members of an object, each written by `appendItem(out, item, indent)`; "{}" when there are none.
template <class Items, class NameOf, class AppendItem>
void AppendObjectText(TFileText& out, const Items& items, int indent, NameOf&& nameOf, AppendItem&& appendItem) {
  if (items.empty()) {
    out += "{}";
    return;
  }
  out += "{\n";
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += ",\n";
    first = false;
    AppendMemberName(out, nameOf(item), indent + 2);
    appendItem(out, item, indent + 2);
    out.Spill();
  }
  out += '\n';
  out.append(static_cast<std::size_t>(indent), ' ');
  out += '}';
}

void AppendKeyText(TFileText& out, const TKeyNode& node, int indent) {
  out += "{\n";
  AppendMemberName(out, "values", indent + 2);
  AppendObjectText(
      out, node.Values, indent + 2, [](const auto& v) -> const std::string& { return v.first; },
      [](TFileText& o, const auto& v, int i) { AppendValueText(o, v.second, i); });
  out += ",\n";
  AppendMemberName(out, "keys", indent + 2);
  AppendObjectText(
      out, node.Keys, indent + 2, [](const auto& k) -> const std::string& { return k->Name; },
      [](TFileText& o, const auto& k, int i) { AppendKeyText(o, *k, i); });
  out += '\n';
  out.append(static_cast<std::size_t>(indent), ' ');
  out += '}';
}

// Reads a key file's JSON straight into its key tree, as the JSON library's
// reader events come, without a JSON tree between: values and keys are kept
// once, as the key holds them. Members that are not part of a key, a value or
// their lists are passed over. A member named twice in one object counts with
// its last value, as the library's reader would read it: "values" and "keys"
// start their lists again, and a sub-key named again starts again empty. A
// value of a type or form this store does not know reads as rdUnknown.
class TKeyFileReader final : public nlohmann::json_sax<json> {
public:
  TKeyFileReader(TKeyNode& root, int maxDepth) : FRoot(root), FMaxDepth(maxDepth) {}

  bool null() override { return scalar(TData::Other); }
  bool boolean(bool) override { return scalar(TData::Other); }
  bool number_integer(number_integer_t value) override {
    FInteger = value;
    return scalar(TData::Integer);
  }
  bool number_unsigned(number_unsigned_t value) override {
    // As the library gives an unsigned number as a signed one: its bits.
    FInteger = static_cast<std::int64_t>(value);
    return scalar(TData::Integer);
  }
  bool number_float(number_float_t, const string_t&) override { return scalar(TData::Other); }
  bool string(string_t& value) override {
    FText = &value;
    const bool ok = scalar(TData::String);
    FText = nullptr;
    return ok;
  }
  bool binary(binary_t&) override { return scalar(TData::Other); }
  bool key(string_t& name) override {
    FOpen.back().Member = std::move(name);
    return true;
  }
  bool start_object(std::size_t) override { return open(true); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  // Whether the text's value was an object (a key).
  bool ReadAKey() const { return FRootIsKey; }

private:
  enum class TKind : std::uint8_t { Key, Values, Keys, Value, Skip };
  enum class TData : std::uint8_t { None, String, Integer, Other };

  struct TFrame {
    TKind Kind = TKind::Skip;
    TKeyNode* Node = nullptr;
    std::string Member;  // the member being read
    std::string Name;    // Value: the value's name
    // Keys: the spellings met so far. Value: its "type" and "data".
    std::unordered_set<std::string> Seen;
    TData Type = TData::None;
    std::string TypeText;
    TData Data = TData::None;
    std::string DataText;
    std::int64_t DataInteger = 0;
  };

  // The sub-key named by the member read in a list of keys.
  TKeyNode& child(TFrame& keys) {
    TKeyNode& node = keys.Node->ChildOrNew(keys.Member);
    if (!keys.Seen.insert(keys.Member).second) {
      node.ClearValues();
      node.ClearKeys();
    }
    return node;
  }

  // A member of a key that is no object: "values" or "keys" without a list.
  static void memberOfKey(TFrame& key) {
    if (key.Member == "values") key.Node->ClearValues();
    else if (key.Member == "keys") key.Node->ClearKeys();
  }

  static void dataOfValue(TFrame& value, TData data, std::string* text, std::int64_t integer) {
    if (value.Member == "type") {
      value.Type = data;
      value.TypeText = text ? std::move(*text) : std::string();
    } else if (value.Member == "data") {
      value.Data = data;
      value.DataText = text ? std::move(*text) : std::string();
      value.DataInteger = integer;
    }
  }

  bool scalar(TData data) {
    if (FOpen.empty()) return true;  // no key: the text reads as unreadable
    TFrame& top = FOpen.back();
    switch (top.Kind) {
      case TKind::Key: memberOfKey(top); break;
      case TKind::Values: top.Node->SetValue(std::move(top.Member), TRegistryValue{}); break;
      case TKind::Keys: child(top); break;
      case TKind::Value: dataOfValue(top, data, FText, FInteger); break;
      case TKind::Skip: break;
    }
    return true;
  }

  bool open(bool object) {
    if (static_cast<int>(FOpen.size()) >= FMaxDepth) return false;
    TFrame frame;
    if (FOpen.empty()) {
      FRootIsKey = object;
      if (object) {
        frame.Kind = TKind::Key;
        frame.Node = &FRoot;
      }
    } else {
      TFrame& top = FOpen.back();
      switch (top.Kind) {
        case TKind::Key:
          memberOfKey(top);
          if (object && (top.Member == "values" || top.Member == "keys")) {
            frame.Kind = top.Member == "values" ? TKind::Values : TKind::Keys;
            frame.Node = top.Node;
          }
          break;
        case TKind::Values:
          if (object) {
            frame.Kind = TKind::Value;
            frame.Node = top.Node;
            frame.Name = std::move(top.Member);
          } else {
            top.Node->SetValue(std::move(top.Member), TRegistryValue{});
          }
          break;
        case TKind::Keys: {
          TKeyNode& node = child(top);
          if (object) {
            frame.Kind = TKind::Key;
            frame.Node = &node;
          }
          break;
        }
        case TKind::Value: dataOfValue(top, TData::Other, nullptr, 0); break;
        case TKind::Skip: break;
      }
    }
    FOpen.push_back(std::move(frame));
    return true;
  }

  bool close() {
    TFrame& top = FOpen.back();
    if (top.Kind == TKind::Value) top.Node->SetValue(std::move(top.Name), value(top));
    FOpen.pop_back();
    return true;
  }

  static TRegistryValue value(TFrame& frame) {
    TRegistryValue v;
    if (frame.Type != TData::String || frame.Data == TData::None) return v;
    const std::string& type = frame.TypeText;
    if ((type == "string" || type == "expandString") && frame.Data == TData::String) {
      v.DataType = type == "string" ? TRegDataType::rdString : TRegDataType::rdExpandString;
      v.Text = std::move(frame.DataText);
    } else if (type == "integer" && frame.Data == TData::Integer) {
      const std::int64_t i = frame.DataInteger;
      // A 32-bit value also stored unsigned (0 to 0xFFFFFFFF) keeps its bits.
      if (i >= INT32_MIN && i <= static_cast<std::int64_t>(UINT32_MAX)) {
        v.DataType = TRegDataType::rdInteger;
        v.Integer = static_cast<std::int32_t>(static_cast<std::uint32_t>(i));
      }
    } else if (type == "binary" && frame.Data == TData::String) {
      if (auto bytes = FromHex(frame.DataText)) {
        v.DataType = TRegDataType::rdBinary;
        v.Bytes = std::move(*bytes);
      }
    }
    return v;
  }

  TKeyNode& FRoot;
  int FMaxDepth;
  bool FRootIsKey = false;
  std::vector<TFrame> FOpen;
  std::string* FText = nullptr;
  std::int64_t FInteger = 0;
};

// ----- Files and folders of the file store

// Key names become file names: "%", "/" and a leading "." are written as %XX, so a
// name never clashes with the lock file or temporary files (which begin with ".").
std::string EncodeFileName(const std::string& name) {
  static const char digits[] = "0123456789ABCDEF";
  std::string r;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == '%' || c == '/' || c == 0 || (i == 0 && c == '.')) {
      r += '%';
      r += digits[c >> 4];
      r += digits[c & 15];
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

std::string DecodeFileName(const std::string& fileName) {
  std::string r;
  for (std::size_t i = 0; i < fileName.size(); ++i) {
    if (fileName[i] == '%' && i + 2 < fileName.size()) {
      if (auto b = FromHex(fileName.substr(i + 1, 2))) {
        r += static_cast<char>((*b)[0]);
        i += 2;
        continue;
      }
    }
    r += fileName[i];
  }
  return r;
}

constexpr const char* kJsonExt = ".json";

bool EndsWithJson(const std::string& s) { return s.size() > 5 && s.compare(s.size() - 5, 5, kJsonExt) == 0; }

// The entry of `dir` for the key `name` (a folder, or a file "<name>.json"), found
// without regard to case; the first in name order when several differ only in case.
std::optional<fs::path> FindEntry(const fs::path& dir, const std::string& name, bool folder) {
  std::error_code ec;
  std::optional<fs::path> found;
  std::string foundName;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string fileName = it->path().filename().string();
    if (fileName.empty() || fileName[0] == '.') continue;
    std::error_code tec;
    if (folder) {
      if (!it->is_directory(tec)) continue;
    } else {
      if (!EndsWithJson(fileName) || !it->is_regular_file(tec)) continue;
      fileName.resize(fileName.size() - 5);
    }
    if (!SameRegistryName(DecodeFileName(fileName), name)) continue;
    if (!found || fileName < foundName) {
      found = it->path();
      foundName = fileName;
    }
  }
  return found;
}

// Names of the keys kept as files and folders in `dir`.
std::vector<std::string> ListKeyEntries(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string fileName = it->path().filename().string();
    if (fileName.empty() || fileName[0] == '.') continue;
    std::error_code tec;
    if (it->is_directory(tec)) {
      // a folder
    } else if (EndsWithJson(fileName) && it->is_regular_file(tec)) {
      fileName.resize(fileName.size() - 5);
    } else {
      continue;
    }
    auto name = DecodeFileName(fileName);
    if (std::none_of(names.begin(), names.end(), [&](const auto& n) { return SameRegistryName(n, name); }))
      names.push_back(std::move(name));
  }
  SortKeyNames(names);
  return names;
}

// Reads the whole file; `info` receives the status of the file read (not of
// whatever may stand under its name by the time reading ends).
bool ReadWholeFile(const fs::path& path, std::string& text, struct stat* info = nullptr) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  if (info && ::fstat(fd, info) != 0) {
    ::close(fd);
    return false;
  }
  text.clear();
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return n == 0;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

// Each key level is two levels of JSON ({"keys": {name: key}}), its values three.
constexpr int kMaxKeyFileJsonDepth = 2 * kMaxRegistryKeyDepth + 8;

// The key of a file's text. False when the text is not valid JSON or nests too
// deeply (the node stays empty).
bool KeyFromText(std::string_view text, TKeyNode& node) {
  TKeyFileReader reader(node, kMaxKeyFileJsonDepth);
  if (json::sax_parse(text.begin(), text.end(), &reader) && reader.ReadAKey()) return true;
  node.ReplaceContent({});
  return false;
}

// Loads the key of a file. Returns false when the file is not valid JSON (the node stays empty).
bool LoadKeyFile(const fs::path& path, TKeyNode& node) {
  std::string text;
  if (!ReadWholeFile(path, text)) return true;  // missing: an empty key
  return KeyFromText(text, node);
}

std::atomic<unsigned> gTempCounter{0};

// Writes the key to a temporary file beside `path`, flushes it and renames it over `path`.
bool SaveKeyFile(const fs::path& path, const TKeyNode& node) {
  const fs::path temp = path.parent_path() / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                                              "-" + std::to_string(++gTempCounter));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  TFileText text(fd);
  AppendKeyText(text, node, 0);
  text += '\n';
  const bool ok = text.Finish() && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const int dirFd = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

// An exclusive flock on the root folder's lock file, held for one change. flock
// locks belong to the open file, so two threads of one process exclude each other
// as two processes do.
class TRootLock {
public:
  explicit TRootLock(const fs::path& rootFolder) {
    std::error_code ec;
    fs::create_directories(rootFolder, ec);
    FFd = ::open((rootFolder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (FFd < 0) return;
    while (::flock(FFd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(FFd);
        FFd = -1;
        return;
      }
    }
  }
  ~TRootLock() {
    if (FFd >= 0) {
      ::flock(FFd, LOCK_UN);
      ::close(FFd);
    }
  }
  TRootLock(const TRootLock&) = delete;
  TRootLock& operator=(const TRootLock&) = delete;
  bool Locked() const { return FFd >= 0; }

private:
  int FFd = -1;
};

std::size_t RootIndex(TRegistryRoot root) { return static_cast<std::size_t>(root); }

// The keys of the files read lately, so that a series of reads does not parse a
// file again and again. An entry is used while the file's status (device, inode,
// size, modification and change times) is unchanged. A file changed again within
// the resolution of its time stamps could show the same status, so an entry read
// that soon after the file's last modification keeps the text too and is used
// only while the file still holds that text (git's "racily clean"). The
// resolution is taken as 2 s for time stamps in whole seconds (file systems that
// keep no more) and as 100 ms otherwise (the kernel's clock tick, with room for
// the clock of a file server).
struct TKeyFileCache {
  static constexpr std::int64_t kCoarseRacyWindowNs = 2'000'000'000;
  static constexpr std::int64_t kFineRacyWindowNs = 100'000'000;
  static constexpr std::size_t kMaxFiles = 64;

  struct TEntry {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    timespec Changed{};
    std::string Text;  // while the entry is racy
    bool Racy = true;
    std::shared_ptr<const TKeyNode> Node;

    bool SameStatus(const struct stat& info) const {
      return Device == info.st_dev && Inode == info.st_ino && Size == info.st_size &&
             Modified.tv_sec == info.st_mtim.tv_sec && Modified.tv_nsec == info.st_mtim.tv_nsec &&
             Changed.tv_sec == info.st_ctim.tv_sec && Changed.tv_nsec == info.st_ctim.tv_nsec;
    }
  };

  std::mutex Lock;
  std::unordered_map<std::string, TEntry> Files;

  static std::int64_t Nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
  }
  static bool IsRacy(const struct stat& info) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t window = info.st_mtim.tv_nsec == 0 ? kCoarseRacyWindowNs : kFineRacyWindowNs;
    return Nanoseconds(now) - Nanoseconds(info.st_mtim) < window;
  }

  // Forgets the key read from the file, which is about to change: while the
  // change reads the file again, the old key is not kept beside it.
  void Forget(const fs::path& path) {
    std::shared_ptr<const TKeyNode> node;
    std::lock_guard guard(Lock);
    auto it = Files.find(path.string());
    if (it == Files.end()) return;
    node = std::move(it->second.Node);
    Files.erase(it);
  }

  // The key the file holds (empty when it is missing or no valid key file).
  std::shared_ptr<const TKeyNode> Read(const fs::path& path) {
    const std::string name = path.string();
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) return std::make_shared<const TKeyNode>();
    {
      std::lock_guard guard(Lock);
      auto it = Files.find(name);
      if (it != Files.end() && it->second.SameStatus(info) && !it->second.Racy) return it->second.Node;
    }
    std::string text;
    if (!ReadWholeFile(path, text, &info)) return std::make_shared<const TKeyNode>();
    std::lock_guard guard(Lock);
    auto it = Files.find(name);
    if (it != Files.end() && it->second.SameStatus(info) && it->second.Text == text) {
      if (!IsRacy(info)) {
        it->second.Racy = false;
        std::string().swap(it->second.Text);
      }
      return it->second.Node;
    }
    auto node = std::make_shared<TKeyNode>();
    if (!KeyFromText(text, *node)) node = std::make_shared<TKeyNode>();
    node->PrepareForReading();
    if (Files.size() >= kMaxFiles && it == Files.end()) Files.clear();
    TEntry& entry = Files[name];
    entry.Device = info.st_dev;
    entry.Inode = info.st_ino;
    entry.Size = info.st_size;
    entry.Modified = info.st_mtim;
    entry.Changed = info.st_ctim;
    entry.Racy = IsRacy(info);
    entry.Text = entry.Racy ? std::move(text) : std::string();
    entry.Node = node;
    return node;
  }
};

}  // namespace registry_detail

using registry_detail::TKeyNode;

// ---------------------------------------------------------------------------
// IRegistryStore

bool IRegistryStore::ReplaceKey(TRegistryRoot root, const std::string& path, const TRegistryValueList& values) {
  if (SplitRegistryPath(path).empty() || IsReadOnly(root)) return false;
  DeleteKey(root, path);
  if (!CreateKey(root, path)) return false;
  for (const auto& [name, value] : values)
    if (!WriteValue(root, path, name, value)) return false;
  return true;
}

bool IRegistryStore::WriteValues(TRegistryRoot root, const std::string& path, const TRegistryValueList& values) {
  for (const auto& [name, value] : values)
    if (!WriteValue(root, path, name, value)) return false;
  return true;
}

// ---------------------------------------------------------------------------
// TMemoryRegistryStore

TMemoryRegistryStore::TMemoryRegistryStore() {
  for (auto& r : FRoots) r = std::make_unique<TKeyNode>();
}

TMemoryRegistryStore::~TMemoryRegistryStore() = default;

void TMemoryRegistryStore::SetReadOnly(TRegistryRoot root, bool readOnly) {
  std::lock_guard lock(FMutex);
  FReadOnly[registry_detail::RootIndex(root)] = readOnly;
}

bool TMemoryRegistryStore::IsReadOnly(TRegistryRoot root) const {
  std::lock_guard lock(FMutex);
  return FReadOnly[registry_detail::RootIndex(root)];
}

bool TMemoryRegistryStore::KeyExists(TRegistryRoot root, const std::string& path) const {
  std::lock_guard lock(FMutex);
  return registry_detail::Walk(FRoots[registry_detail::RootIndex(root)].get(), SplitRegistryPath(path), 0) != nullptr;
}

bool TMemoryRegistryStore::CreateKey(TRegistryRoot root, const std::string& path) {
  std::lock_guard lock(FMutex);
  const auto names = SplitRegistryPath(path);
  if (registry_detail::TooDeep(names)) return false;
  auto* node = FRoots[registry_detail::RootIndex(root)].get();
  if (registry_detail::Walk(node, names, 0)) return true;
  if (FReadOnly[registry_detail::RootIndex(root)]) return false;
  registry_detail::WalkCreate(*node, names, 0);
  return true;
}

bool TMemoryRegistryStore::DeleteKey(TRegistryRoot root, const std::string& path) {
  std::lock_guard lock(FMutex);
  auto names = SplitRegistryPath(path);
  if (names.empty() || FReadOnly[registry_detail::RootIndex(root)]) return false;
  const std::string last = names.back();
  names.pop_back();
  auto* parent = registry_detail::Walk(FRoots[registry_detail::RootIndex(root)].get(), names, 0);
  return parent && parent->RemoveChild(last);
}

std::vector<std::string> TMemoryRegistryStore::GetKeyNames(TRegistryRoot root, const std::string& path) const {
  std::lock_guard lock(FMutex);
  auto* node = registry_detail::Walk(FRoots[registry_detail::RootIndex(root)].get(), SplitRegistryPath(path), 0);
  return node ? node->KeyNames() : std::vector<std::string>{};
}

std::vector<std::string> TMemoryRegistryStore::GetValueNames(TRegistryRoot root, const std::string& path) const {
  std::lock_guard lock(FMutex);
  auto* node = registry_detail::Walk(FRoots[registry_detail::RootIndex(root)].get(), SplitRegistryPath(path), 0);
  return node ? node->ValueNames() : std::vector<std::string>{};
}

std::optional<TRegistryValue> TMemoryRegistryStore::ReadValue(TRegistryRoot root, const std::string& path,
                                                              const std::string& name) const {
  std::lock_guard lock(FMutex);
  auto* node = registry_detail::Walk(FRoots[registry_detail::RootIndex(root)].get(), SplitRegistryPath(path), 0);
  if (!node) return std::nullopt;
  if (auto* v = node->Value(name)) return *v;
  return std::nullopt;
}

bool TMemoryRegistryStore::WriteValue(TRegistryRoot root, const std::string& path, const std::string& name,
                                      const TRegistryValue& value) {
  std::lock_guard lock(FMutex);
  const auto names = SplitRegistryPath(path);
  if (FReadOnly[registry_detail::RootIndex(root)] || registry_detail::TooDeep(names)) return false;
  registry_detail::WalkCreate(*FRoots[registry_detail::RootIndex(root)], names, 0).SetValue(name, value);
  return true;
}

bool TMemoryRegistryStore::WriteValues(TRegistryRoot root, const std::string& path, const TRegistryValueList& values) {
  std::lock_guard lock(FMutex);
  const auto names = SplitRegistryPath(path);
  if (FReadOnly[registry_detail::RootIndex(root)] || registry_detail::TooDeep(names)) return false;
  TKeyNode& node = registry_detail::WalkCreate(*FRoots[registry_detail::RootIndex(root)], names, 0);
  for (const auto& [name, value] : values) node.SetValue(name, value);
  return true;
}

bool TMemoryRegistryStore::DeleteValue(TRegistryRoot root, const std::string& path, const std::string& name) {
  std::lock_guard lock(FMutex);
  if (FReadOnly[registry_detail::RootIndex(root)]) return false;
  auto* node = registry_detail::Walk(FRoots[registry_detail::RootIndex(root)].get(), SplitRegistryPath(path), 0);
  return node && node->RemoveValue(name);
}

bool TMemoryRegistryStore::ReplaceKey(TRegistryRoot root, const std::string& path, const TRegistryValueList& values) {
  std::lock_guard lock(FMutex);
  const auto names = SplitRegistryPath(path);
  if (names.empty() || FReadOnly[registry_detail::RootIndex(root)] || registry_detail::TooDeep(names)) return false;
  registry_detail::WalkCreate(*FRoots[registry_detail::RootIndex(root)], names, 0).ReplaceContent(values);
  return true;
}

// ---------------------------------------------------------------------------
// TFileRegistryStore

namespace registry_detail {

// Where a key lives in the file store: `Folder` holds the entries of its
// file-level key `FileKeyName`; `Inner` are the names below that key inside its file.
struct TKeyLocation {
  bool Found = false;                 // the folders down to `Folder` exist
  fs::path Folder;                    // folder holding the file-level key's file
  std::string FileKeyName;            // name of the file-level key
  std::optional<fs::path> File;       // its file, when it exists
  std::optional<fs::path> SubFolder;  // its folder of sub-keys, when it exists
  std::vector<std::string> Inner;     // names below the file-level key
};

TKeyLocation Locate(const fs::path& rootFolder, const std::vector<std::string>& names, int depth) {
  TKeyLocation loc;
  const std::size_t k = std::min<std::size_t>(names.size(), static_cast<std::size_t>(depth));
  fs::path dir = rootFolder;
  for (std::size_t i = 0; i + 1 < k; ++i) {
    auto sub = FindEntry(dir, names[i], true);
    if (!sub) return loc;
    dir = *sub;
  }
  loc.Found = true;
  loc.Folder = dir;
  loc.FileKeyName = names[k - 1];
  loc.File = FindEntry(dir, names[k - 1], false);
  loc.SubFolder = FindEntry(dir, names[k - 1], true);
  loc.Inner.assign(names.begin() + static_cast<std::ptrdiff_t>(k), names.end());
  return loc;
}

// The folder for names[0..k-1), created where missing (with the spelling given).
std::optional<fs::path> MakeFolders(const fs::path& rootFolder, const std::vector<std::string>& names, std::size_t k) {
  fs::path dir = rootFolder;
  for (std::size_t i = 0; i + 1 < k; ++i) {
    if (auto sub = FindEntry(dir, names[i], true)) {
      dir = *sub;
      continue;
    }
    dir /= EncodeFileName(names[i]);
    std::error_code ec;
    fs::create_directory(dir, ec);
    if (ec) return std::nullopt;
  }
  return dir;
}

// Runs `change` on the loaded key of the file-level key of `names` under the root's
// lock and saves the file when `change` returns true. Returns what `change` returned,
// or false when the file could not be written.
template <class Change>
bool ModifyKeyFile(TKeyFileCache& cache, const fs::path& rootFolder, const std::vector<std::string>& names, int depth,
                   Change&& change) {
  TRootLock lock(rootFolder);
  if (!lock.Locked()) return false;
  const std::size_t k = std::min<std::size_t>(names.size(), static_cast<std::size_t>(depth));
  auto dir = MakeFolders(rootFolder, names, k);
  if (!dir) return false;
  fs::path file = FindEntry(*dir, names[k - 1], false).value_or(*dir / (EncodeFileName(names[k - 1]) + kJsonExt));
  cache.Forget(file);
  TKeyNode node;
  const bool valid = LoadKeyFile(file, node);
  const std::vector<std::string> inner(names.begin() + static_cast<std::ptrdiff_t>(k), names.end());
  std::error_code ec;
  const bool existed = fs::exists(file, ec);
  if (!change(node, inner, existed)) return false;
  if (!valid) {
    // Keep the unreadable file for inspection instead of silently overwriting it.
    fs::rename(file, fs::path(file.string() + ".corrupt"), ec);
  }
  return SaveKeyFile(file, node);
}

}  // namespace registry_detail

TFileRegistryStore::TFileRegistryStore(std::array<std::filesystem::path, 3> rootFolders, int fileDepth)
    : FRootFolders(std::move(rootFolders)),
      FFileDepth(std::max(1, fileDepth)),
      FCache(std::make_unique<registry_detail::TKeyFileCache>()) {}

TFileRegistryStore::~TFileRegistryStore() = default;

std::array<std::filesystem::path, 3> TFileRegistryStore::DefaultRootFolders() {
  auto absoluteEnv = [](const char* name) -> std::optional<fs::path> {
    const char* v = std::getenv(name);
    if (v && v[0] == '/') return fs::path(v);
    return std::nullopt;
  };
  fs::path config;
  if (auto c = absoluteEnv("XDG_CONFIG_HOME")) {
    config = *c;
  } else if (auto h = absoluteEnv("HOME")) {
    config = *h / ".config";
  } else {
    config = fs::path("/tmp") / ("qvx-" + std::to_string(::getuid())) / ".config";
  }
  fs::path system = "/etc/xdg";
  if (const char* dirs = std::getenv("XDG_CONFIG_DIRS"); dirs && dirs[0] == '/') {
    std::string first(dirs);
    first = first.substr(0, first.find(':'));
    system = first;
  }
  const fs::path user = config / "qvx-registry";
  const fs::path machine = system / "qvx-registry";
  std::array<fs::path, 3> folders;
  folders[registry_detail::RootIndex(TRegistryRoot::HKEY_CLASSES_ROOT)] = machine / "HKEY_CLASSES_ROOT";
  folders[registry_detail::RootIndex(TRegistryRoot::HKEY_CURRENT_USER)] = user / "HKEY_CURRENT_USER";
  folders[registry_detail::RootIndex(TRegistryRoot::HKEY_LOCAL_MACHINE)] = machine / "HKEY_LOCAL_MACHINE";
  return folders;
}

const std::filesystem::path& TFileRegistryStore::RootFolder(TRegistryRoot root) const {
  return FRootFolders[registry_detail::RootIndex(root)];
}

bool TFileRegistryStore::IsReadOnly(TRegistryRoot root) const { return root != TRegistryRoot::HKEY_CURRENT_USER; }

bool TFileRegistryStore::KeyExists(TRegistryRoot root, const std::string& path) const {
  const auto names = SplitRegistryPath(path);
  if (names.empty()) return true;
  const auto loc = registry_detail::Locate(RootFolder(root), names, FFileDepth);
  if (!loc.Found) return false;
  if (loc.Inner.empty()) return loc.File || loc.SubFolder;
  if (!loc.File) return false;
  return registry_detail::Walk(FCache->Read(*loc.File).get(), loc.Inner, 0) != nullptr;
}

bool TFileRegistryStore::CreateKey(TRegistryRoot root, const std::string& path) {
  const auto names = SplitRegistryPath(path);
  if (registry_detail::TooDeep(names)) return false;
  if (KeyExists(root, path)) return true;
  if (IsReadOnly(root)) return false;
  return registry_detail::ModifyKeyFile(*FCache, RootFolder(root), names, FFileDepth,
                                        [](TKeyNode& node, const std::vector<std::string>& inner, bool existed) {
                                          const bool had = registry_detail::Walk(&node, inner, 0) != nullptr;
                                          registry_detail::WalkCreate(node, inner, 0);
                                          return !(had && existed);
                                        }) ||
         KeyExists(root, path);
}

bool TFileRegistryStore::DeleteKey(TRegistryRoot root, const std::string& path) {
  auto names = SplitRegistryPath(path);
  if (names.empty() || IsReadOnly(root)) return false;
  if (names.size() > static_cast<std::size_t>(FFileDepth)) {
    if (!KeyExists(root, path)) return false;
    const std::string last = names.back();
    names.pop_back();
    return registry_detail::ModifyKeyFile(*FCache, RootFolder(root), names, FFileDepth,
                                          [&](TKeyNode& node, const std::vector<std::string>& inner, bool) {
                                            auto* parent = registry_detail::Walk(&node, inner, 0);
                                            return parent && parent->RemoveChild(last);
                                          });
  }
  registry_detail::TRootLock lock(RootFolder(root));
  if (!lock.Locked()) return false;
  const auto loc = registry_detail::Locate(RootFolder(root), names, FFileDepth);
  if (!loc.Found || (!loc.File && !loc.SubFolder)) return false;
  std::error_code ec;
  bool ok = true;
  if (loc.File) ok = fs::remove(*loc.File, ec) && ok;
  if (loc.SubFolder) {
    fs::remove_all(*loc.SubFolder, ec);
    ok = ok && !ec;
  }
  return ok;
}

std::vector<std::string> TFileRegistryStore::GetKeyNames(TRegistryRoot root, const std::string& path) const {
  const auto names = SplitRegistryPath(path);
  if (names.empty()) return registry_detail::ListKeyEntries(RootFolder(root));
  const auto loc = registry_detail::Locate(RootFolder(root), names, FFileDepth);
  if (!loc.Found) return {};
  std::vector<std::string> result;
  if (loc.File) {
    if (auto* n = registry_detail::Walk(FCache->Read(*loc.File).get(), loc.Inner, 0)) result = n->KeyNames();
    else return {};
  }
  if (loc.Inner.empty() && loc.SubFolder) {
    for (auto& name : registry_detail::ListKeyEntries(*loc.SubFolder))
      if (std::none_of(result.begin(), result.end(), [&](const auto& n) { return SameRegistryName(n, name); }))
        result.push_back(std::move(name));
    registry_detail::SortKeyNames(result);
  }
  return result;
}

std::vector<std::string> TFileRegistryStore::GetValueNames(TRegistryRoot root, const std::string& path) const {
  const auto names = SplitRegistryPath(path);
  if (names.empty()) return {};
  const auto loc = registry_detail::Locate(RootFolder(root), names, FFileDepth);
  if (!loc.Found || !loc.File) return {};
  const auto node = FCache->Read(*loc.File);
  auto* n = registry_detail::Walk(node.get(), loc.Inner, 0);
  return n ? n->ValueNames() : std::vector<std::string>{};
}

std::optional<TRegistryValue> TFileRegistryStore::ReadValue(TRegistryRoot root, const std::string& path,
                                                            const std::string& name) const {
  const auto names = SplitRegistryPath(path);
  if (names.empty()) return std::nullopt;
  const auto loc = registry_detail::Locate(RootFolder(root), names, FFileDepth);
  if (!loc.Found || !loc.File) return std::nullopt;
  const auto node = FCache->Read(*loc.File);
  auto* n = registry_detail::Walk(node.get(), loc.Inner, 0);
  if (!n) return std::nullopt;
  if (auto* v = n->Value(name)) return *v;
  return std::nullopt;
}

bool TFileRegistryStore::WriteValue(TRegistryRoot root, const std::string& path, const std::string& name,
                                    const TRegistryValue& value) {
  const auto names = SplitRegistryPath(path);
  // The root itself holds no values in this store.
  if (names.empty() || IsReadOnly(root) || registry_detail::TooDeep(names)) return false;
  return registry_detail::ModifyKeyFile(*FCache, RootFolder(root), names, FFileDepth,
                                        [&](TKeyNode& node, const std::vector<std::string>& inner, bool) {
                                          registry_detail::WalkCreate(node, inner, 0).SetValue(name, value);
                                          return true;
                                        });
}

bool TFileRegistryStore::WriteValues(TRegistryRoot root, const std::string& path, const TRegistryValueList& values) {
  const auto names = SplitRegistryPath(path);
  if (names.empty() || IsReadOnly(root) || registry_detail::TooDeep(names)) return false;
  return registry_detail::ModifyKeyFile(*FCache, RootFolder(root), names, FFileDepth,
                                        [&](TKeyNode& node, const std::vector<std::string>& inner, bool) {
                                          TKeyNode& key = registry_detail::WalkCreate(node, inner, 0);
                                          for (const auto& [name, value] : values) key.SetValue(name, value);
                                          return true;
                                        });
}

bool TFileRegistryStore::DeleteValue(TRegistryRoot root, const std::string& path, const std::string& name) {
  const auto names = SplitRegistryPath(path);
  if (names.empty() || IsReadOnly(root)) return false;
  if (!ReadValue(root, path, name)) return false;
  return registry_detail::ModifyKeyFile(*FCache, RootFolder(root), names, FFileDepth,
                                        [&](TKeyNode& node, const std::vector<std::string>& inner, bool) {
                                          auto* n = registry_detail::Walk(&node, inner, 0);
                                          return n && n->RemoveValue(name);
                                        });
}

bool TFileRegistryStore::ReplaceKey(TRegistryRoot root, const std::string& path, const TRegistryValueList& values) {
  const auto names = SplitRegistryPath(path);
  if (names.empty() || IsReadOnly(root) || registry_detail::TooDeep(names)) return false;
  return registry_detail::ModifyKeyFile(
      *FCache, RootFolder(root), names, FFileDepth, [&](TKeyNode& node, const std::vector<std::string>& inner, bool) {
        if (inner.empty() && names.size() < static_cast<std::size_t>(FFileDepth)) {
          // A shallow key keeps its sub-keys as files beside its own (the lock is held).
          const auto loc = registry_detail::Locate(RootFolder(root), names, FFileDepth);
          std::error_code ec;
          if (loc.SubFolder) fs::remove_all(*loc.SubFolder, ec);
        }
        registry_detail::WalkCreate(node, inner, 0).ReplaceContent(values);
        return true;
      });
}

// ---------------------------------------------------------------------------
// The process's store

namespace registry_detail {

std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<IRegistryStore>& StoreSlot() {
  static std::shared_ptr<IRegistryStore> store;
  return store;
}

}  // namespace registry_detail

std::shared_ptr<IRegistryStore> GetRegistryStore() {
  std::lock_guard lock(registry_detail::StoreMutex());
  auto& slot = registry_detail::StoreSlot();
  if (!slot) slot = std::make_shared<TFileRegistryStore>(TFileRegistryStore::DefaultRootFolders());
  return slot;
}

std::shared_ptr<IRegistryStore> SetRegistryStore(std::shared_ptr<IRegistryStore> store) {
  std::lock_guard lock(registry_detail::StoreMutex());
  auto& slot = registry_detail::StoreSlot();
  auto previous = std::move(slot);
  slot = std::move(store);
  return previous;
}

// ---------------------------------------------------------------------------
// TRegistry

TRegistry::TRegistry(bool readOnly) : TRegistry(GetRegistryStore(), readOnly) {}

TRegistry::TRegistry(std::shared_ptr<IRegistryStore> store, bool readOnly)
    : FStore(std::move(store)), FReadOnly(readOnly) {}

void TRegistry::SetRootKey(TRegistryRoot root) {
  CloseKey();
  FRoot = root;
}

std::string TRegistry::resolve(const std::string& key) const {
  const bool absolute = !key.empty() && key[0] == '\\';
  auto names = SplitRegistryPath(key);
  if (!absolute && FOpen) {
    auto base = SplitRegistryPath(FCurrentPath);
    base.insert(base.end(), names.begin(), names.end());
    names = std::move(base);
  }
  return JoinRegistryPath(names);
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  const std::string path = resolve(key);
  bool ok = FStore->KeyExists(FRoot, path);
  if (!ok && canCreate && !FReadOnly) ok = FStore->CreateKey(FRoot, path);
  if (!ok) return false;
  FOpen = true;
  FOpenReadOnly = FReadOnly;
  FCurrentPath = path;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  const std::string path = resolve(key);
  if (!FStore->KeyExists(FRoot, path)) return false;
  FOpen = true;
  FOpenReadOnly = true;
  FCurrentPath = path;
  return true;
}

void TRegistry::CloseKey() {
  FOpen = false;
  FOpenReadOnly = false;
  FCurrentPath.clear();
}

bool TRegistry::KeyExists(const std::string& key) const { return FStore->KeyExists(FRoot, resolve(key)); }

bool TRegistry::CreateKey(const std::string& key) {
  if (FReadOnly) return false;
  return FStore->CreateKey(FRoot, resolve(key));
}

bool TRegistry::DeleteKey(const std::string& key) {
  if (FReadOnly) return false;
  const auto path = resolve(key);
  const bool ok = FStore->DeleteKey(FRoot, path);
  // The open key may have gone with it.
  if (ok && FOpen && !FStore->KeyExists(FRoot, FCurrentPath)) CloseKey();
  return ok;
}

std::vector<std::string> TRegistry::GetKeyNames() const {
  return FOpen ? FStore->GetKeyNames(FRoot, FCurrentPath) : std::vector<std::string>{};
}

std::vector<std::string> TRegistry::GetValueNames() const {
  return FOpen ? FStore->GetValueNames(FRoot, FCurrentPath) : std::vector<std::string>{};
}

bool TRegistry::HasSubKeys() const { return !GetKeyNames().empty(); }

std::optional<TRegistryValue> TRegistry::read(const std::string& name) const {
  if (!FOpen) return std::nullopt;
  return FStore->ReadValue(FRoot, FCurrentPath, name);
}

bool TRegistry::ValueExists(const std::string& name) const { return read(name).has_value(); }

TRegDataType TRegistry::GetDataType(const std::string& name) const {
  auto v = read(name);
  return v ? v->DataType : TRegDataType::rdUnknown;
}

bool TRegistry::DeleteValue(const std::string& name) {
  if (!FOpen || FOpenReadOnly) return false;
  return FStore->DeleteValue(FRoot, FCurrentPath, name);
}

namespace registry_detail {
[[noreturn]] void RaiseInvalidType(const std::string& name) {
  throw ERegistryException("Invalid data type for '" + name + "'");
}
[[noreturn]] void RaiseGetFailed(const std::string& name) {
  throw ERegistryException("Failed to get data for '" + name + "'");
}
}  // namespace registry_detail

std::string TRegistry::ReadString(const std::string& name) const {
  auto v = read(name);
  if (!v) return {};
  if (v->DataType != TRegDataType::rdString && v->DataType != TRegDataType::rdExpandString)
    registry_detail::RaiseInvalidType(name);
  return v->Text;
}

std::int32_t TRegistry::ReadInteger(const std::string& name) const {
  auto v = read(name);
  if (!v) registry_detail::RaiseGetFailed(name);
  if (v->DataType != TRegDataType::rdInteger) registry_detail::RaiseInvalidType(name);
  return v->Integer;
}

bool TRegistry::ReadBool(const std::string& name) const { return ReadInteger(name) != 0; }

std::vector<std::uint8_t> TRegistry::ReadBinaryData(const std::string& name) const {
  auto v = read(name);
  if (!v) registry_detail::RaiseGetFailed(name);
  if (v->DataType != TRegDataType::rdBinary) registry_detail::RaiseInvalidType(name);
  return v->Bytes;
}

void TRegistry::write(const std::string& name, const TRegistryValue& value) {
  if (!FOpen || FOpenReadOnly || !FStore->WriteValue(FRoot, FCurrentPath, name, value))
    throw ERegistryException("Failed to set data for '" + name + "'");
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  write(name, TRegistryValue::String(value));
}

void TRegistry::WriteExpandString(const std::string& name, const std::string& value) {
  write(name, TRegistryValue::ExpandString(value));
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) { write(name, TRegistryValue::Int(value)); }

void TRegistry::WriteBool(const std::string& name, bool value) { write(name, TRegistryValue::Int(value ? 1 : 0)); }

void TRegistry::WriteBinaryData(const std::string& name, const std::vector<std::uint8_t>& value) {
  write(name, TRegistryValue::Binary(value));
}

void TRegistry::ReplaceKey(const std::string& key, const TRegistryValueList& values) {
  const std::string path = resolve(key);
  if (FReadOnly || !FStore->ReplaceKey(FRoot, path, values))
    throw ERegistryException("Failed to set data for '" + path + "'");
}

void TRegistry::WriteValues(const TRegistryValueList& values) {
  if (!FOpen || FOpenReadOnly || !FStore->WriteValues(FRoot, FCurrentPath, values))
    throw ERegistryException("Failed to set data for '" + FCurrentPath + "'");
}

double TRegistry::ReadFloat(const std::string& name) const {
  const std::vector<std::uint8_t> bytes = ReadBinaryData(name);
  if (bytes.size() != sizeof(double)) registry_detail::RaiseInvalidType(name);
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < sizeof(double); ++i) bits |= std::uint64_t{bytes[i]} << (8 * i);
  return std::bit_cast<double>(bits);
}

void TRegistry::WriteFloat(const std::string& name, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  std::vector<std::uint8_t> bytes(sizeof(double));
  for (std::size_t i = 0; i < sizeof(double); ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  WriteBinaryData(name, bytes);
}

}  // namespace qvx
