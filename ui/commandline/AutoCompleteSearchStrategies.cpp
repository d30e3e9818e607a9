/*
 * Decides which candidates match a typed input and moves them, sorted by name, into the results.
 * The base class does the selecting, sorting and copying, and each strategy supplies only the
 * Matches test. Run over one shared pool, the strategies form groups without duplicates, because a
 * candidate taken by one is gone for the next; the order of the calls is therefore the order of
 * the groups.
 */
#include "ui/commandline/AutoCompleteSearchStrategies.h"

#include <algorithm>
#include <vector>

#include "runtime/Utf.h"

namespace qvx {

namespace auto_complete_search_strategies {

constexpr char32_t Folded(char32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }
inline unsigned char FoldedByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + ('a' - 'A')) : b;
}

// One element per character rather than per byte, so that the matching below counts and compares
// whole characters. Only A to Z are folded: "É" and "é" stay different.
std::u32string FoldedCharacters(std::string_view AText) {
  std::u32string characters;
  characters.reserve(AText.size());
  std::size_t pos = 0;
  while (pos < AText.size()) characters.push_back(Folded(DecodeUtf8At(AText, pos)));
  return characters;
}

bool IsAscii(std::string_view AText) {
  return std::all_of(AText.begin(), AText.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace auto_complete_search_strategies

bool StartsWithIgnoringCase(std::string_view AText, std::string_view APrefix) {
  using namespace auto_complete_search_strategies;
  if (APrefix.empty()) return true;
  // An ASCII prefix compares bytes: no byte of a longer character equals an ASCII one.
  if (IsAscii(APrefix)) {
    if (APrefix.size() > AText.size()) return false;
    for (std::size_t i = 0; i < APrefix.size(); ++i)
      if (FoldedByte(AText[i]) != FoldedByte(APrefix[i])) return false;
    return true;
  }
  const std::u32string text = FoldedCharacters(AText);
  const std::u32string prefix = FoldedCharacters(APrefix);
  return prefix.size() <= text.size() && std::equal(prefix.begin(), prefix.end(), text.begin());
}

// The pool holds pointers into ACandidates, so the dictionary must not change while it is in use.
// The pool is local, and ACandidates itself loses nothing.
void TAutoCompleteSearchStrategy::PopulateResults(const std::string& AInput, const TAutoCompleteCandidates& ACandidates,
                                                  TAutoCompleteResults& AResults) const {
  std::vector<TAutoCompleteCandidateRef> pool;
  pool.reserve(static_cast<std::size_t>(ACandidates.Count()));
  for (const auto& [name, info] : ACandidates) pool.push_back({&name, &info});
  TakeResults(AInput, pool, AResults);
}

void TAutoCompleteSearchStrategy::TakeResults(std::string_view AInput, std::vector<TAutoCompleteCandidateRef>& APool,
                                              TAutoCompleteResults& AResults) const {
  // Matches first, each part in its old order: a pool from the cache of a
  // shorter input mostly holds its matches sorted already, so sorting is skipped.
  const auto rest = std::stable_partition(APool.begin(), APool.end(), [&](const TAutoCompleteCandidateRef& c) {
    return Matches(AInput, *c.Name, *c.Info);
  });
  // Compares bytes, so upper case sorts before lower case: "Plate" comes before "alpha".
  const auto byName = [](const TAutoCompleteCandidateRef& a, const TAutoCompleteCandidateRef& b) {
    return *a.Name < *b.Name;
  };
  // Only the matches are sorted; the candidates behind rest keep their order for the next search.
  if (!std::is_sorted(APool.begin(), rest, byName)) std::sort(APool.begin(), rest, byName);
  const auto found = static_cast<std::size_t>(rest - APool.begin());
  AResults.Matches.reserve(AResults.Matches.size() + found);
  AResults.Infos.reserve(AResults.Infos.size() + found);
  // Name and information are appended in pairs, so that Matches[i] and Infos[i] belong together.
  for (auto c = APool.begin(); c != rest; ++c) {
    AResults.Matches.push_back(*c->Name);
    AResults.Infos.push_back(*c->Info);
  }
  APool.erase(APool.begin(), rest);
}

bool TAutoCompleteSearchStrategyExactPrefix::Matches(std::string_view AInput, const std::string& AName,
                                                     const std::string&) const {
  return StartsWithIgnoringCase(AName, AInput);
}

bool TAutoCompleteSearchStrategyExactPrefix_Info::Matches(std::string_view AInput, const std::string&,
                                                          const std::string& AInfo) const {
  return StartsWithIgnoringCase(AInfo, AInput);
}

// Takes the earliest place for each input character, which is enough to decide whether the order
// can be met. "pse" in "Phase" finds P, passes h and a, then finds s and e.
bool TAutoCompleteSearchStrategyFuzzy::IsFuzzyMatch(std::string_view AName, std::string_view AInput) {
  using namespace auto_complete_search_strategies;
  if (AInput.empty()) return true;
  if (IsAscii(AInput)) {
    // The same walk over bytes: an ASCII input matches no byte of a longer
    // character, and counting bytes left only stops the walk later.
    const std::size_t n = AInput.size();
    const std::size_t m = AName.size();
    std::size_t i = 0;
    for (std::size_t j = 0; j < m; ++j) {
      // Stops when fewer characters remain after this one than the input would still need after
      // it. The subtraction cannot wrap, because i stays below n: the last match returns at once.
      if (m - j - 1 < n - i - 1) return false;
      if (FoldedByte(AName[j]) == FoldedByte(AInput[i])) {
        if (i + 1 == n) return true;
        ++i;
      }
    }
    return false;
  }
  const std::u32string name = FoldedCharacters(AName);
  const std::u32string input = FoldedCharacters(AInput);
  const std::size_t n = input.size();
  const std::size_t m = name.size();
  // The input holds at least one character here, since the empty one returned above.
  std::size_t i = 1;  // the next character of the input to find, 1-based
  for (std::size_t j = 1; j <= m; ++j) {
    if (m - j < n - i) return false;
    if (name[j - 1] == input[i - 1]) {
      if (i == n) return true;
      ++i;
    }
  }
  return false;
}

}  // namespace qvx
