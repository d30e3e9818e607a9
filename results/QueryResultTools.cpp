/*
 * Pairs each database answer in the query map with the legacy answer to the same query and checks
 * their numbers against each other. CompareQueryResultsFromSources drives this: it builds the
 * twin's key by swapping the data source, looks that key up, and compares the two value lists when
 * both sides succeeded. A disagreement is written back into the database entry; legacy entries are
 * only read.
 */
#include "results/QueryResultTools.h"

#include <cmath>
#include <cstdint>

#include "core/ConvenientEnum.h"
#include "core/NumberFormat.h"
#include "runtime/Format.h"

namespace qvx {

namespace query_result_tools {

// An absolute bound, not scaled to the values: 1000000 and 1000000.00001 already count as
// different.
constexpr double Tolerance = 1e-6;

// An entry marked inconsistent still counts as successful, so a second run over the same map
// compares it again.
bool Succeeded(const TNDMQueryResult& AResult) {
  return AResult.ResultCode == rcSuccess || AResult.ResultCode == rcSuccess_InconsistentResultData;
}

// Equal values agree (equal infinities included), and so do two NaN; a NaN
// against a number never does.
bool Agree(double ALegacy, double ADatabase) {
  if (std::isnan(ALegacy) && std::isnan(ADatabase)) return true;
  // The equality test is needed because the difference of two equal infinities is NaN, which would
  // fail the tolerance test.
  return ALegacy == ADatabase || std::fabs(ADatabase - ALegacy) <= Tolerance;
}

}  // namespace query_result_tools

TNDMInvolvement::TGetQuery TQueryResultTools::MakeQueryForSource(const TNDMInvolvement::TGetQuery& AQuery,
                                                                 TDataSource ADataSource) {
  TNDMInvolvement::TGetQuery query = AQuery;
  query.DataSource = ADataSource;
  return query;
}

TNDMInvolvement::TQueryResult TQueryResultTools::FindQueryResult(const TNDMInvolvement::TGetQuery& AQuery,
                                                                 TDataSource ADataSource,
                                                                 const TNDMInvolvement::TQueryResults& AQueryResults) {
  const auto it = AQueryResults.find(MakeQueryForSource(AQuery, ADataSource));
  if (it != AQueryResults.end()) return it->second;
  TNDMInvolvement::TQueryResult missing;
  // With a failure code here, the caller skips a query without a twin through the same Succeeded
  // test as one that failed.
  missing.ResultCode = rcFailure_NoResultInSelectedStep;
  missing.Annotation = Format("Could not find result for contour type: %s",
                              {TConvenientEnum<TContourType>::EnumToString(AQuery.ContourType)});
  return missing;
}

bool TQueryResultTools::CompareQueryResults(const TNDMInvolvement::TQueryResult& ALegacyResult,
                                            const TNDMInvolvement::TQueryResult& ADatabaseResult,
                                            TContourType AContourType, std::string& AMessage) {
  const std::vector<double>& a = ALegacyResult.ResultData;
  const std::vector<double>& b = ADatabaseResult.ResultData;
  const std::string name = TConvenientEnum<TContourType>::EnumToString(AContourType);
  // Keeps b[i] in range in the loop below. An empty legacy list passes and agrees with whatever
  // the database holds.
  if (b.size() < a.size()) throw Exception(Format("Could not compare results for contour type: %s", {name}));
  bool result = true;
  std::string text;
  // Only the legacy count is compared: further database values are not looked at.
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (query_result_tools::Agree(a[i], b[i])) continue;
    // The text so far goes in as the first argument, so lines accumulate: legacy {1, 2} against
    // database {1, 2.5} gives a line break and one line for index 1.
    text = Format(
        "%s\r\n%s[%d]: {%s = %s, %s = %s}",
        {text, name, static_cast<std::int32_t>(i), TConvenientEnum<TDataSource>::EnumToString(srcSQLite),
         FloatToTextDefault(b[i]), TConvenientEnum<TDataSource>::EnumToString(srcLegacy), FloatToTextDefault(a[i])});
    result = false;
  }
  AMessage = result ? std::string() : text;
  return result;
}

void TQueryResultTools::CompareQueryResultsFromSources(TNDMInvolvement::TQueryResults& AQueryResults) {
  // Each database key is visited once and only database keys are compared, so
  // no pair can come up twice.
  for (auto& [key, entry] : AQueryResults) {
    if (key.DataSource != srcSQLite) continue;
    const TNDMInvolvement::TQueryResult legacy = FindQueryResult(key, srcLegacy, AQueryResults);
    if (!query_result_tools::Succeeded(legacy) || !query_result_tools::Succeeded(entry)) continue;
    std::string message;
    if (!CompareQueryResults(legacy, entry, key.ContourType, message)) {
      entry.ResultCode = rcSuccess_InconsistentResultData;
      entry.InconsistentDataInfo = message;
    }
  }
}

}  // namespace qvx
