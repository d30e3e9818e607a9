/*
 * Keeps candidate tables in two separate dictionaries, one for command searches and one for object
 * searches, keyed by the typed input. A lookup walks from the full input towards shorter prefixes
 * and hands out a copy of the first table it meets, so callers can change their copy while the
 * cached one stays as it was.
 */
#include "ui/commandline/AutoCompleteResultCache.h"

#include "ui/commandline/AutoCompleteInterpreter.h"

namespace qvx {

TCacheCandidates::TCache* TCacheCandidates::CacheFor(const TAutoCompleteSearchData& ASearchData) {
  return const_cast<TCache*>(static_cast<const TCacheCandidates*>(this)->CacheFor(ASearchData));
}

// The dynamic type of the search picks the dictionary; for any other kind the result is null,
// which callers treat as not cached.
const TCacheCandidates::TCache* TCacheCandidates::CacheFor(const TAutoCompleteSearchData& ASearchData) const {
  if (dynamic_cast<const TAutoCompleteCommandSearchData*>(&ASearchData)) return &FCommandCache;
  if (dynamic_cast<const TAutoCompleteObjectSearchData*>(&ASearchData)) return &FObjectCache;
  return nullptr;
}

void TCacheCandidates::AddToCache(const TAutoCompleteSearchData& ASearchData, TAutoCompleteCandidates&& ACandidates) {
  if (ASearchData.Input.empty()) return;
  TCache* cache = CacheFor(ASearchData);
  // The first table stored under an input stays until Remove or Clear.
  if (!cache || cache->ContainsKey(ASearchData.Input)) return;
  cache->Add(ASearchData.Input, std::make_shared<const TAutoCompleteCandidates>(std::move(ACandidates)));
}

bool TCacheCandidates::GetCachedCandidates(const TAutoCompleteSearchData& ASearchData,
                                           TAutoCompleteCandidates& ACashedCandidates) const {
  const TCache* cache = CacheFor(ASearchData);
  if (!cache || cache->IsEmpty()) return false;
  // For "Pha" the keys tried are "Pha", "Ph", "P" and the empty text.
  std::string prefix = ASearchData.Input;
  for (;;) {
    std::shared_ptr<const TAutoCompleteCandidates> found;
    if (cache->TryGetValue(prefix, found)) {
      if (ACashedCandidates.IsEmpty()) ACashedCandidates = *found;  // one copy of the table, no rehashing
      else
        for (const auto& [name, info] : *found) ACashedCandidates.AddOrSetValue(name, info);
      return true;
    }
    if (prefix.empty()) return false;
    // One character less (a whole UTF-8 sequence).
    std::size_t end = prefix.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(prefix[end]) & 0xC0) == 0x80) --end;
    prefix.resize(end);
  }
}

bool TCacheCandidates::Remove(const TAutoCompleteSearchData& ASearchData) {
  TCache* cache = CacheFor(ASearchData);
  return cache && cache->Remove(ASearchData.Input);
}

void TCacheCandidates::Clear() {
  FCommandCache.Clear();
  FObjectCache.Clear();
}

}  // namespace qvx
