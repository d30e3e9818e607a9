// The three ways a typed input picks candidates, in the order their groups are
// shown: names that begin with the input, information texts that begin with
// it, and names that hold its characters in order (fuzzy). Each filters and
// sorts what it found (ordinal, upper case first); none scores or ranks.
// Case is ignored by folding ASCII letters.
//
//   TAutoCompleteSearchStrategyExactPrefix().PopulateResults("ph", candidates, results);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/commandline/AutoCompleteResults.h"

namespace qvx {

// A candidate's name and information text where the candidates dictionary keeps them.
struct TAutoCompleteCandidateRef {
  const std::string* Name = nullptr;
  const std::string* Info = nullptr;
};

class TAutoCompleteSearchStrategy {
public:
  virtual ~TAutoCompleteSearchStrategy() = default;
  // Appends the matching names, sorted, to Matches and their information texts
  // to Infos; never removes what is there.
  void PopulateResults(const std::string& AInput, const TAutoCompleteCandidates& ACandidates,
                       TAutoCompleteResults& AResults) const;
  // The same over a pool of candidates, which keeps only those not taken: the
  // next search sees what this one left without copying or removing entries.
  void TakeResults(std::string_view AInput, std::vector<TAutoCompleteCandidateRef>& APool,
                   TAutoCompleteResults& AResults) const;

protected:
  virtual bool Matches(std::string_view AInput, const std::string& AName, const std::string& AInfo) const = 0;
};

class TAutoCompleteSearchStrategyExactPrefix : public TAutoCompleteSearchStrategy {
protected:
  bool Matches(std::string_view AInput, const std::string& AName, const std::string& AInfo) const override;
};

class TAutoCompleteSearchStrategyExactPrefix_Info : public TAutoCompleteSearchStrategy {
protected:
  bool Matches(std::string_view AInput, const std::string& AName, const std::string& AInfo) const override;
};

class TAutoCompleteSearchStrategyFuzzy : public TAutoCompleteSearchStrategy {
public:
  // The characters of the input occur in the name in the same order, ignoring case.
  static bool IsFuzzyMatch(std::string_view AName, std::string_view AInput);

protected:
  bool Matches(std::string_view AInput, const std::string& AName, const std::string& AInfo) const override {
    return IsFuzzyMatch(AName, AInput);
  }
};

// The text begins with the prefix, ignoring case (an empty prefix always does).
bool StartsWithIgnoringCase(std::string_view AText, std::string_view APrefix);

}  // namespace qvx
