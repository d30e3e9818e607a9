// A small dictionary that remembers the order in which its keys were added
// (value texts of a property and the table layout of the tabulate tools, for
// example): lookups go through a hash map, positions through the list of keys
// in order of addition. Keys compare exactly (letter case matters; the empty
// string is a key like any other). An entry, once added, stays.
//
//   TSimpleSortedDictionary<std::string, std::string> pairs;
//   pairs.Add("b", "2"); pairs.Add("a", "1");
//   pairs.GetKeyByIndex(0)   // "b"
//
// Add of a present key raises EListError "Duplicates not allowed" and changes
// nothing; GetItem of a missing key raises EListError "Item not found"; a
// position out of range raises EArgumentOutOfRangeException "Argument out of range".
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Dictionary.h"
#include "runtime/Lists.h"

namespace qvx {

template <class K, class V>
class TSimpleSortedDictionary {
public:
  int Count() const { return static_cast<int>(FKeys.size()); }

  void Add(const K& AKey, const V& AValue) {
    if (FDict.contains(AKey)) dictionary_detail::RaiseDuplicate();
    FKeys.push_back(AKey);
    try {
      FDict.emplace(AKey, AValue);
    } catch (...) {
      FKeys.pop_back();
      throw;
    }
  }
  const V& GetItem(const K& AKey) const {
    const auto found = FDict.find(AKey);
    if (found == FDict.end()) dictionary_detail::RaiseNotFound();
    return found->second;
  }
  // False with AValue emptied when the key is missing.
  bool TryGetValue(const K& AKey, V& AValue) const {
    AValue = V();
    const auto found = FDict.find(AKey);
    if (found == FDict.end()) return false;
    AValue = found->second;
    return true;
  }
  bool ContainsKey(const K& AKey) const { return FDict.contains(AKey); }
  const K& GetKeyByIndex(int AIndex) const {
    if (AIndex < 0 || AIndex >= Count()) lists_detail::RaiseArgumentOutOfRange();
    return FKeys[static_cast<std::size_t>(AIndex)];
  }
  const V& GetValueByIndex(int AIndex) const { return GetItem(GetKeyByIndex(AIndex)); }

private:
  std::vector<K> FKeys;
  std::unordered_map<K, V> FDict;
};

class TSimpleSortedDictionaryStrings : public TSimpleSortedDictionary<std::string, std::string> {};

}  // namespace qvx
