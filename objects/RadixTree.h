// TRadixTree<T>: a compressed prefix tree from text keys to values, optionally
// without regard to the case of ASCII letters (other characters, also letters
// beyond ASCII, are compared as they are). Keys are UTF-8 and compared byte by
// byte; the first level is a table indexed by the key's first byte, each further
// level compares segments, so a lookup costs about the key's length.
//
// Keys are only added or changed, never removed one by one; Clear removes all.
// Not locked: a tree belongs to one list or cache and one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/AsciiText.h"
#include "runtime/Enum.h"

namespace qvx {

#define QVX_RADIX_TREE_OPTION(X) X(rtoCaseInsensitive)
QVX_ENUM(TRadixTreeOption, std::uint8_t, QVX_RADIX_TREE_OPTION)
#undef QVX_RADIX_TREE_OPTION
using enum TRadixTreeOption;
using TRadixTreeOptions = EnumSet<TRadixTreeOption>;

namespace radix_tree_detail {
// ERangeError "Tree does not contain value for \"%s\"".
[[noreturn]] void RaiseNoValue(std::string_view AKey);
// Exception "Cannot get value for uninitialized node: %s".
[[noreturn]] void RaiseUninitializedNode(std::string_view ASegment);
}  // namespace radix_tree_detail

template <class T>
class TRadixTree {
public:
  class TRadixTreeNode {
  public:
    TRadixTreeNode(const TRadixTreeNode&) = delete;
    TRadixTreeNode& operator=(const TRadixTreeNode&) = delete;

    int GetChildCount() const { return static_cast<int>(FChildren.size()); }
    int ChildCount() const { return GetChildCount(); }
    // The child at a position (no bounds check beyond the vector's).
    const TRadixTreeNode* GetChild(int AIndex) const { return FChildren.at(static_cast<std::size_t>(AIndex)).get(); }
    bool Initialized() const { return FInitialized; }
    // The node's segment of the key, folded.
    const std::string& NodeString() const { return FString; }
    int NodeStringLength() const { return static_cast<int>(FString.size()); }
    // Raises Exception "Cannot get value for uninitialized node: %s" without a value.
    const T& GetValue() const {
      if (!FInitialized) radix_tree_detail::RaiseUninitializedNode(FString);
      return FValue;
    }
    void SetValue(T AValue) {
      FValue = std::move(AValue);
      FInitialized = true;
    }

  private:
    friend class TRadixTree;
    // Made only by the tree (CreateNode), which counts its nodes.
    explicit TRadixTreeNode(std::string ASegment) : FString(std::move(ASegment)) {}

    std::string FString;
    T FValue{};
    bool FInitialized = false;
    std::vector<std::unique_ptr<TRadixTreeNode>> FChildren;
  };

  explicit TRadixTree(TRadixTreeOptions AOptions = {}) : FCaseInsensitive(AOptions.Contains(rtoCaseInsensitive)) {}
  TRadixTree(const TRadixTree&) = delete;
  TRadixTree& operator=(const TRadixTree&) = delete;

  bool CaseInsensitive() const { return FCaseInsensitive; }
  // Nodes made since creation or the last Clear.
  int NodesCount() const { return FNodesCount; }

  // Stores or replaces the value of a key.
  void AddOrSet(std::string_view AString, T AValue) {
    bool found = false;
    TRadixTreeNode* node = findNode(AString, true, found);
    node->SetValue(std::move(AValue));
  }
  // True and the value when the key is stored; false and T{} otherwise.
  bool TryGetValue(std::string_view AString, T& AValue) const {
    AValue = T{};
    bool found = false;
    TRadixTreeNode* node = const_cast<TRadixTree*>(this)->findNode(AString, false, found);
    if (!found || !node || !node->FInitialized) return false;
    AValue = node->FValue;
    return true;
  }
  // Raises ERangeError "Tree does not contain value for \"%s\"" for an absent key.
  T GetValue(std::string_view AString) const {
    T value{};
    if (!TryGetValue(AString, value)) radix_tree_detail::RaiseNoValue(AString);
    return value;
  }
  void Clear() {
    FRootNodes.clear();
    FEmptyStringNode.reset();
    FNodesCount = 0;
  }

  // The diagnostic listing: per first-level node in index order, the node and,
  // four blanks further in per level, its children in order. A line reads
  // "<+ with children, - without> <segment> <key up to here> [<* value, o none>]"
  // followed by " (<n> children)" when there are any. The empty key is not listed.
  void ToStringList(std::vector<std::string>& ATargetStrings) const {
    for (const auto& node : FRootNodes)
      if (node) listNode(*node, std::string(), std::string(), ATargetStrings);
  }
  // The listing's lines, each ended by CR LF.
  std::string AsText() const {
    std::vector<std::string> lines;
    ToStringList(lines);
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }

private:
  char fold(char c) const { return FCaseInsensitive ? AsciiUpperChar(c) : c; }
  std::string folded(std::string_view s) const {
    std::string result(s);
    if (FCaseInsensitive)
      for (char& c : result) c = AsciiUpperChar(c);
    return result;
  }

  std::unique_ptr<TRadixTreeNode> createNode(std::string ASegment) {
    ++FNodesCount;
    return std::unique_ptr<TRadixTreeNode>(new TRadixTreeNode(std::move(ASegment)));
  }

  TRadixTreeNode* findNode(std::string_view AString, bool ACreate, bool& AFound) {
    AFound = false;
    if (AString.empty()) {
      if (ACreate && !FEmptyStringNode) FEmptyStringNode = createNode(std::string());
      AFound = FEmptyStringNode != nullptr;
      return FEmptyStringNode.get();
    }
    const auto c = static_cast<unsigned char>(fold(AString.front()));
    if (c >= FRootNodes.size()) {
      if (!ACreate) return nullptr;
      FRootNodes.resize(static_cast<std::size_t>(c) + 1);
    }
    std::unique_ptr<TRadixTreeNode>& slot = FRootNodes[c];
    if (!slot) {
      if (!ACreate) return nullptr;
      slot = createNode(std::string(1, static_cast<char>(c)));
    }
    TRadixTreeNode* node = nullptr;
    descend(AString, 0, slot.get(), ACreate, node, AFound);
    return node;
  }

  void descend(std::string_view AKey, std::size_t AStart, TRadixTreeNode* ANodeToTry, bool ACreate,
               TRadixTreeNode*& ANode, bool& AFound) {
    const std::string_view rest = AKey.substr(AStart);
    const std::string& segment = ANodeToTry->FString;
    if (rest.size() < segment.size()) return;
    for (std::size_t i = 0; i < segment.size(); ++i)
      if (fold(rest[i]) != segment[i]) return;
    ANode = ANodeToTry;
    if (segment.size() == rest.size()) {
      AFound = true;
      return;
    }
    for (std::size_t i = 0; i < ANodeToTry->FChildren.size(); ++i) {
      TRadixTreeNode* before = ANode;
      descend(AKey, AStart + segment.size(), ANodeToTry->FChildren[i].get(), ACreate, ANode, AFound);
      if (AFound) return;
      if (ANode != before) break;
    }
    if (!ACreate) return;
    ANode = insertChild(ANode, createNode(folded(rest.substr(segment.size()))));
    AFound = true;
  }

  // Puts ANew below AParent, splitting the child that shares a prefix with it;
  // returns ANew.
  TRadixTreeNode* insertChild(TRadixTreeNode* AParent, std::unique_ptr<TRadixTreeNode> ANew) {
    TRadixTreeNode* result = ANew.get();
    auto& children = AParent->FChildren;
    std::size_t shared = 0;
    std::size_t at = children.size();
    for (std::size_t i = children.size(); i-- > 0;) {
      const std::string& s = children[i]->FString;
      std::size_t n = 0;
      while (n < s.size() && n < ANew->FString.size() && s[n] == ANew->FString[n]) ++n;
      if (n > 0) {
        shared = n;
        at = i;
        break;
      }
    }
    if (at == children.size()) {
      children.push_back(std::move(ANew));
      return result;
    }
    std::unique_ptr<TRadixTreeNode> child = std::move(children[at]);
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(at));
    child->FString.erase(0, shared);
    if (shared == ANew->FString.size()) {
      ANew->FChildren.push_back(std::move(child));
      children.push_back(std::move(ANew));
    } else {
      std::unique_ptr<TRadixTreeNode> split = createNode(ANew->FString.substr(0, shared));
      split->FChildren.push_back(std::move(child));
      ANew->FString.erase(0, shared);
      split->FChildren.push_back(std::move(ANew));
      children.push_back(std::move(split));
    }
    return result;
  }

  static void listNode(const TRadixTreeNode& ANode, const std::string& AIndent, const std::string& APrefix,
                       std::vector<std::string>& ALines) {
    const std::string key = APrefix + ANode.FString;
    std::string line = AIndent + (ANode.FChildren.empty() ? "-" : "+") + " " + ANode.FString + " " + key + " [" +
                       (ANode.FInitialized ? "*" : "o") + "]";
    if (!ANode.FChildren.empty()) line += " (" + std::to_string(ANode.FChildren.size()) + " children)";
    ALines.push_back(std::move(line));
    for (const auto& child : ANode.FChildren) listNode(*child, AIndent + "    ", key, ALines);
  }

  bool FCaseInsensitive = false;
  std::vector<std::unique_ptr<TRadixTreeNode>> FRootNodes;
  std::unique_ptr<TRadixTreeNode> FEmptyStringNode;
  int FNodesCount = 0;
};

}  // namespace qvx
