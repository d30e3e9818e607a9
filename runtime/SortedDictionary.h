// A small dictionary kept sorted by key, for short lists that are read in key
// order (value texts of a property, for example).
//
//   TSimpleSortedDictionary<std::string, std::string> pairs;
//   pairs.Add("b", "2"); pairs.Add("a", "1");
//   pairs.GetKeyByIndex(0)   // "a"
//
// Add of a present key raises EListError "Duplicates not allowed"; GetItem of a
// missing key raises EListError "Item not found"; an index out of range raises
// EListError "List index out of bounds (%d)".
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Dictionary.h"
#include "runtime/Lists.h"

namespace qvx {

template <class K, class V>
class TSimpleSortedDictionary {
public:
  int Count() const { return static_cast<int>(FItems.size()); }

  void Add(const K& AKey, const V& AValue) {
    auto position = lowerBound(AKey);
    if (position != FItems.end() && position->first == AKey) dictionary_detail::RaiseDuplicate();
    FItems.emplace(position, AKey, AValue);
  }
  const V& GetItem(const K& AKey) const {
    auto position = lowerBound(AKey);
    if (position == FItems.end() || !(position->first == AKey)) dictionary_detail::RaiseNotFound();
    return position->second;
  }
  bool TryGetValue(const K& AKey, V& AValue) const {
    auto position = lowerBound(AKey);
    if (position == FItems.end() || !(position->first == AKey)) return false;
    AValue = position->second;
    return true;
  }
  bool ContainsKey(const K& AKey) const {
    auto position = lowerBound(AKey);
    return position != FItems.end() && position->first == AKey;
  }
  const K& GetKeyByIndex(int AIndex) const { return at(AIndex).first; }
  const V& GetValueByIndex(int AIndex) const { return at(AIndex).second; }

private:
  using Item = std::pair<K, V>;
  typename std::vector<Item>::const_iterator lowerBound(const K& AKey) const {
    return std::lower_bound(FItems.begin(), FItems.end(), AKey,
                            [](const Item& AItem, const K& AValue) { return AItem.first < AValue; });
  }
  const Item& at(int AIndex) const {
    if (AIndex < 0 || AIndex >= Count()) lists_detail::RaiseListIndexError(AIndex);
    return FItems[static_cast<std::size_t>(AIndex)];
  }

  std::vector<Item> FItems;
};

using TSimpleSortedDictionaryStrings = TSimpleSortedDictionary<std::string, std::string>;

}  // namespace qvx
