// The candidates that matched, per kind of search and per typed input, so that
// typing more characters filters a small set instead of the whole vocabulary:
// a search of "Pha" starts from what "Ph" matched. Member searches are not
// cached. Keys are exact ("pha" does not find "Ph"). The thesaurus owns the
// cache and empties it whenever its vocabulary changes.
#pragma once

#include <memory>
#include <string>

#include "runtime/Dictionary.h"
#include "ui/commandline/AutoCompleteResults.h"

namespace qvx {

class TAutoCompleteSearchData;

class TCacheCandidates {
public:
  TCacheCandidates() = default;
  TCacheCandidates(const TCacheCandidates&) = delete;
  TCacheCandidates& operator=(const TCacheCandidates&) = delete;

  // Keeps a copy under the search's input (nothing for an empty input, a member
  // search or an input cached already).
  void AddToCache(const TAutoCompleteSearchData& ASearchData, const TAutoCompleteCandidates& ACandidates) {
    AddToCache(ASearchData, TAutoCompleteCandidates(ACandidates));
  }
  void AddToCache(const TAutoCompleteSearchData& ASearchData, TAutoCompleteCandidates&& ACandidates);
  // Adds the candidates cached under the longest prefix of the input (the input
  // itself first, down to the empty text) to ACashedCandidates; false, and
  // nothing added, when no prefix is cached.
  bool GetCachedCandidates(const TAutoCompleteSearchData& ASearchData,
                           TAutoCompleteCandidates& ACashedCandidates) const;
  // Forgets what is cached under the search's input itself (its prefixes stay); false when nothing was.
  bool Remove(const TAutoCompleteSearchData& ASearchData);
  void Clear();
  int CommandCacheCount() const { return FCommandCache.Count(); }
  int ObjectCacheCount() const { return FObjectCache.Count(); }

private:
  using TCache = TDictionary<std::string, std::shared_ptr<const TAutoCompleteCandidates>>;
  TCache* CacheFor(const TAutoCompleteSearchData& ASearchData);
  const TCache* CacheFor(const TAutoCompleteSearchData& ASearchData) const;

  TCache FCommandCache;
  TCache FObjectCache;
};

}  // namespace qvx
