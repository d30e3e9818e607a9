// The comparison of the two sources' answers among the tracked requests: where
// the database and the legacy buffers both answered the same kind of request,
// their values should agree. A database entry whose values differ from its
// legacy twin's is marked successful but inconsistent, with a text that lists
// every differing component and both values. The tracker's summary runs it
// (unless legacy storage is disabled).
#pragma once

#include <string>

#include "results/NDMInvolvement.h"

namespace qvx {

class TQueryResultTools {
public:
  TQueryResultTools() = delete;

  // Compares every database entry with its legacy twin (the key with the other
  // data source) where both succeeded; a failed, pending or missing twin is not
  // compared. Entries are changed in place; no key is added or removed. A
  // differing entry gets rcSuccess_InconsistentResultData and the text; an
  // agreeing one keeps what it had. Raises Exception "Could not compare results
  // for contour type: %s" when the database entry holds fewer values than its
  // twin (entries compared before keep their changes).
  static void CompareQueryResultsFromSources(TNDMInvolvement::TQueryResults& AQueryResults);

private:
  static TNDMInvolvement::TGetQuery MakeQueryForSource(const TNDMInvolvement::TGetQuery& AQuery,
                                                       TDataSource ADataSource);
  // The entry of the key for that source; without one a failure result
  // (rcFailure_NoResultInSelectedStep) saying so.
  static TNDMInvolvement::TQueryResult FindQueryResult(const TNDMInvolvement::TGetQuery& AQuery,
                                                       TDataSource ADataSource,
                                                       const TNDMInvolvement::TQueryResults& AQueryResults);
  // Whether the database values agree with the legacy ones over the legacy
  // count (within 1e-6; NaN agrees only with NaN); AMessage gets one line per
  // differing component, each after a line break, or stays empty.
  static bool CompareQueryResults(const TNDMInvolvement::TQueryResult& ALegacyResult,
                                  const TNDMInvolvement::TQueryResult& ADatabaseResult, TContourType AContourType,
                                  std::string& AMessage);
};

}  // namespace qvx
