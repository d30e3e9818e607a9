#include "platform/os/JsonText.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/NameIndex.h"

namespace qvx {

namespace json_text_detail {

using TMembers = TOrderedJson::object_t;
// The ordered map is a vector of pairs underneath: appending to it directly
// skips the map's own search for the key.
using TMemberVector = std::vector<std::pair<const std::string, TOrderedJson>>;
static_assert(std::is_base_of_v<TMemberVector, TMembers>);

// Objects of more members than this get a hash index while they are read.
constexpr std::size_t kIndexFrom = 16;

class TBuilder final : public nlohmann::json_sax<TOrderedJson> {
public:
  explicit TBuilder(int AMaxDepth) : FMaxDepth(AMaxDepth) {}

  bool null() override { return put(TOrderedJson(nullptr)) != nullptr; }
  bool boolean(bool AValue) override { return put(TOrderedJson(AValue)) != nullptr; }
  bool number_integer(number_integer_t AValue) override { return put(TOrderedJson(AValue)) != nullptr; }
  bool number_unsigned(number_unsigned_t AValue) override { return put(TOrderedJson(AValue)) != nullptr; }
  bool number_float(number_float_t AValue, const string_t&) override { return put(TOrderedJson(AValue)) != nullptr; }
  bool string(string_t& AValue) override { return put(TOrderedJson(std::move(AValue))) != nullptr; }
  bool binary(binary_t& AValue) override { return put(TOrderedJson::binary(std::move(AValue))) != nullptr; }

  bool start_object(std::size_t) override { return open(TOrderedJson::object()); }
  bool key(string_t& AName) override {
    FOpen.back().Key = std::move(AName);
    return true;
  }
  bool end_object() override {
    TFrame& frame = FOpen.back();
    // The index of a long object's members is done with: it goes before the members are moved into the object.
    frame.Index.Clear();
    auto& members = static_cast<TMemberVector&>(frame.Value->get_ref<TMembers&>());
    members.reserve(frame.Members.size());
    for (auto& [name, value] : frame.Members) members.emplace_back(std::move(name), std::move(value));
    FOpen.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return open(TOrderedJson::array()); }
  bool end_array() override {
    FOpen.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  TOrderedJson& Root() { return FRoot; }
  bool TooDeep() const { return FTooDeep; }

private:
  struct TFrame {
    TOrderedJson* Value = nullptr;
    std::string Key;
    // An object's members while it is read. The library's object grows by
    // copying its members, subtrees and all (their keys are const, so they
    // cannot be moved), which costs time and, for a deep subtree, a stack frame
    // per level; these pairs move, and join the object once it is complete.
    std::vector<std::pair<std::string, TOrderedJson>> Members;
    // Positions of the members by name, once the object has grown long (the
    // names stay in Members).
    TPositionTable<KeyedHash, std::equal_to<std::string_view>> Index;
    bool Indexed = false;
  };

  bool open(TOrderedJson&& AContainer) {
    if (static_cast<int>(FOpen.size()) >= FMaxDepth) {
      FTooDeep = true;
      return false;
    }
    TOrderedJson* placed = put(std::move(AContainer));
    FOpen.push_back({placed, std::string(), {}, {}, false});
    return true;
  }

  // Puts the value where the reader stands and returns where it now lives. A
  // container's address stays valid while it is open: nothing is added to its
  // parent until it is closed.
  TOrderedJson* put(TOrderedJson&& AValue) {
    if (FOpen.empty()) {
      FRoot = std::move(AValue);
      return &FRoot;
    }
    TFrame& frame = FOpen.back();
    if (frame.Value->is_array()) {
      auto& items = frame.Value->get_ref<TOrderedJson::array_t&>();
      items.push_back(std::move(AValue));
      return &items.back();
    }
    auto& members = frame.Members;
    const auto nameAt = [&](std::size_t i) -> std::string_view { return members[i].first; };
    const std::size_t existing = find(frame, nameAt);
    if (existing < members.size()) {
      members[existing].second = std::move(AValue);
      return &members[existing].second;
    }
    members.emplace_back(std::move(frame.Key), std::move(AValue));
    if (frame.Indexed || members.size() > kIndexFrom) {
      for (std::size_t i = frame.Indexed ? members.size() - 1 : 0; i < members.size(); ++i) frame.Index.Add(i, nameAt);
      frame.Indexed = true;
    }
    return &members.back().second;
  }

  template <class NameAt>
  static std::size_t find(const TFrame& AFrame, NameAt&& ANameAt) {
    const std::size_t count = AFrame.Members.size();
    if (AFrame.Indexed) {
      const std::size_t at = AFrame.Index.Find(AFrame.Key, ANameAt);
      return at == decltype(AFrame.Index)::npos ? count : at;
    }
    for (std::size_t i = 0; i < count; ++i)
      if (ANameAt(i) == AFrame.Key) return i;
    return count;
  }

  // The open frames move when their stack grows, members and all.
  static_assert(std::is_nothrow_move_constructible_v<TFrame>);

  int FMaxDepth;
  bool FTooDeep = false;
  TOrderedJson FRoot;
  std::vector<TFrame> FOpen;
};

// A text taken from its source a block at a time.
class TBlocks {
public:
  static constexpr std::size_t kBlockSize = 64 * 1024;

  explicit TBlocks(const TJsonTextSource& ASource) : FSource(ASource), FBlock(kBlockSize) {}

  // Whether the text has ended; takes the next block when this one is used up.
  bool AtEnd() {
    if (FAt < FSize) return false;
    if (FEnded) return true;
    FAt = 0;
    FSize = std::min(FSource(FBlock.data(), FBlock.size()), FBlock.size());
    FEnded = FSize == 0;
    return FEnded;
  }
  const char& Current() const { return FBlock[FAt]; }
  void Next() { ++FAt; }

private:
  const TJsonTextSource& FSource;
  std::vector<char> FBlock;
  std::size_t FAt = 0;
  std::size_t FSize = 0;
  bool FEnded = false;
};

// The library's reader walks its input with a pair of iterators; these walk
// the blocks, and any two at the end of the text compare equal.
class TBlockIterator {
public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TBlockIterator() = default;  // the end
  explicit TBlockIterator(TBlocks& ABlocks) : FBlocks(&ABlocks) {}

  reference operator*() const { return FBlocks->Current(); }
  TBlockIterator& operator++() {
    FBlocks->Next();
    return *this;
  }
  TBlockIterator operator++(int) {
    TBlockIterator before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const TBlockIterator& A, const TBlockIterator& B) { return A.atEnd() == B.atEnd(); }

private:
  bool atEnd() const { return !FBlocks || FBlocks->AtEnd(); }

  TBlocks* FBlocks = nullptr;
};

template <class Iterator>
TJsonReadResult Read(Iterator AFirst, Iterator ALast, int AMaxDepth) {
  TBuilder builder(AMaxDepth);
  TJsonReadResult result;
  result.Valid = TOrderedJson::sax_parse(std::move(AFirst), std::move(ALast), &builder);
  result.TooDeep = builder.TooDeep();
  if (result.Valid) result.Value = std::move(builder.Root());
  return result;
}

}  // namespace json_text_detail

TJsonReadResult ReadOrderedJson(std::string_view AText, int AMaxDepth) {
  return json_text_detail::Read(AText.begin(), AText.end(), AMaxDepth);
}

TJsonReadResult ReadOrderedJson(const TJsonTextSource& ASource, int AMaxDepth) {
  json_text_detail::TBlocks blocks(ASource);
  return json_text_detail::Read(json_text_detail::TBlockIterator(blocks), json_text_detail::TBlockIterator(),
                                AMaxDepth);
}

TOrderedJson& AppendNewMember(TOrderedJson& AObject, std::string AName, TOrderedJson AValue) {
  auto& members = static_cast<json_text_detail::TMemberVector&>(AObject.get_ref<json_text_detail::TMembers&>());
  if (members.size() == members.capacity()) {
    // Grown by hand: the vector itself would copy every member's value.
    json_text_detail::TMemberVector grown;
    grown.reserve(std::max<std::size_t>(2 * members.size(), 2));
    for (auto& member : members) grown.emplace_back(member.first, std::move(member.second));
    members.swap(grown);
  }
  members.emplace_back(std::move(AName), std::move(AValue));
  return members.back().second;
}

void SetMember(TOrderedJson& AObject, const std::string& AName, TOrderedJson AValue) {
  auto& members = AObject.get_ref<json_text_detail::TMembers&>();
  if (const auto it = members.find(AName); it != members.end()) it->second = std::move(AValue);
  else AppendNewMember(AObject, AName, std::move(AValue));
}

}  // namespace qvx
