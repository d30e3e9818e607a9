// The comparison of database answers with legacy answers among tracked
// requests, on entries built by hand.
#include "results/QueryResultTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace query_result_tools_test {

using TQueryResults = TNDMInvolvement::TQueryResults;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Two keys that differ only in their source are the twins the comparison pairs up. The contour
// type defaults to ctUtot, the name the expected texts of Line carry.
TNDMGetQuery Key(TDataSource ASource, TContourType AContourType = TContourType::ctUtot) {
  TNDMGetQuery key;
  key.DataSource = ASource;
  key.ContourType = AContourType;
  key.DataSize = szVector;
  return key;
}

// Only rcFailure_Generic leaves the entry not completed. rcFailure_NoMappedVariable gives one that
// is completed but failed, so the tests cover both ways of having no usable answer.
TNDMQueryResult Result(std::vector<double> AValues, TNDMResultCode ACode = rcSuccess) {
  TNDMQueryResult result;
  result.IsCompleted = ACode != rcFailure_Generic;
  result.ResultCode = ACode;
  result.ResultData = std::move(AValues);
  return result;
}

// A legacy and a database entry of one key, compared; the database entry afterwards.
TNDMQueryResult Compared(const TNDMQueryResult& ALegacy, const TNDMQueryResult& ADatabase) {
  // The comparison works in place on this map, so the outcome is read back from it. The size check
  // shows that no entry is added or dropped on the way.
  TQueryResults results{{Key(srcLegacy), ALegacy}, {Key(srcSQLite), ADatabase}};
  TQueryResultTools::CompareQueryResultsFromSources(results);
  EXPECT_EQ(results.size(), 2u);
  EXPECT_EQ(results.at(Key(srcLegacy)).ResultCode, ALegacy.ResultCode) << "the legacy entry is never changed";
  return results.at(Key(srcSQLite));
}

// The text expected for one differing component, with a zero-based index. The database value comes
// first here, while Compared takes the legacy entry first: legacy 2 against database 2.5 at index
// 1 is Line(1, 2.5, 2). Each piece starts with its own line break, so several differences are
// simply concatenated.
std::string Line(int AIndex, double ADatabase, double ALegacy) {
  return "\r\nctUtot[" + std::to_string(AIndex) + "]: {srcSQLite = " + FloatToTextDefault(ADatabase) +
         ", srcLegacy = " + FloatToTextDefault(ALegacy) + "}";
}

TEST(QueryResultComparison, DifferingComponentsMarkTheDatabaseEntry) {
  // The first case differs by 8e-7 and still counts as equal. NaN agrees only with NaN, and an
  // infinity only with one of the same sign, so neither can be judged by a plain difference: NaN -
  // NaN and Inf - Inf are both NaN.
  const struct {
    const char* Name;
    std::vector<double> Legacy;
    std::vector<double> Database;
    std::string Info;  // empty: the values agree
  } cases[] = {
      {"within the tolerance", {1.0000001}, {1.0000009}, ""},
      {"one component off", {1, 2, 3}, {1, 2.5, 3}, Line(1, 2.5, 2)},
      {"every component listed", {1, 2, 3}, {0, 2, 4}, Line(0, 0, 1) + Line(2, 4, 3)},
      {"both unknown", {NaN, 1}, {NaN, 1}, ""},
      {"unknown against a number", {1}, {NaN}, Line(0, NaN, 1)},
      {"a number against unknown", {NaN}, {1}, Line(0, 1, NaN)},
      {"equal infinities", {Inf, -Inf}, {Inf, -Inf}, ""},
      {"opposite infinities", {Inf}, {-Inf}, Line(0, -Inf, Inf)},
      {"surplus database values are not compared", {1, 2}, {1, 2, 99}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TNDMQueryResult database = Compared(Result(c.Legacy), Result(c.Database));
    EXPECT_EQ(database.ResultCode, c.Info.empty() ? rcSuccess : rcSuccess_InconsistentResultData);
    EXPECT_EQ(database.InconsistentDataInfo, c.Info);
    // The comparison only marks the entry. Its values stay complete, including the surplus 99 of
    // the last case.
    EXPECT_EQ(database.ResultData.size(), c.Database.size());
  }
  // Line formats its numbers with FloatToTextDefault, so the cases above would follow any change
  // of that format. This literal pins the text of an unknown value.
  EXPECT_NE(Line(0, NaN, 1).find("{srcSQLite = N/A, "), std::string::npos);
}

TEST(QueryResultComparison, OnlySucceededPairsAreCompared) {
  // A failed or pending legacy twin, a failed database entry: nothing compared.
  for (const TNDMResultCode code : {rcFailure_Generic, rcFailure_NoMappedVariable}) {
    // The values 1 and 2 differ, so a comparison made by mistake would show up as
    // rcSuccess_InconsistentResultData in either check.
    EXPECT_EQ(Compared(Result({1}, code), Result({2})).ResultCode, rcSuccess);
    EXPECT_EQ(Compared(Result({1}), Result({2}, code)).ResultCode, code);
  }
  // A twin marked inconsistent before still counts as succeeded.
  EXPECT_EQ(Compared(Result({1}, rcSuccess_InconsistentResultData), Result({2})).ResultCode,
            rcSuccess_InconsistentResultData);
  // Agreeing values leave an earlier mark and text as they are.
  TNDMQueryResult marked = Result({1}, rcSuccess_InconsistentResultData);
  marked.InconsistentDataInfo = "earlier";
  EXPECT_EQ(Compared(Result({1}), marked).InconsistentDataInfo, "earlier");

  // Entries without a twin are left alone, whichever source they come from.
  TQueryResults lonely{{Key(srcLegacy, TContourType::ctUx), Result({1})},
                       {Key(srcSQLite, TContourType::ctUy), Result({2})}};
  // The sources differ here, but so do the contour types, so ctUx and ctUy must not be paired.
  TQueryResultTools::CompareQueryResultsFromSources(lonely);
  EXPECT_EQ(lonely.size(), 2u);
  EXPECT_EQ(lonely.at(Key(srcSQLite, TContourType::ctUy)).ResultCode, rcSuccess);
}

// The second run meets a database entry that is already marked inconsistent and compares it again.
// Its text has to be replaced rather than appended to, or the line for component 1 would appear
// twice.
TEST(QueryResultComparison, RunningTwiceGivesTheSameCodesAndTexts) {
  TQueryResults results{{Key(srcLegacy), Result({1, 2, 3})},
                        {Key(srcSQLite), Result({1, 2.5, 3})},
                        {Key(srcLegacy, TContourType::ctUx), Result({4})},
                        {Key(srcSQLite, TContourType::ctUx), Result({4})}};
  TQueryResultTools::CompareQueryResultsFromSources(results);
  // A copy, because the next call changes the map in place.
  const TQueryResults once = results;
  TQueryResultTools::CompareQueryResultsFromSources(results);
  for (const auto& [key, entry] : once) {
    EXPECT_EQ(results.at(key).ResultCode, entry.ResultCode);
    EXPECT_EQ(results.at(key).InconsistentDataInfo, entry.InconsistentDataInfo);
  }
  EXPECT_EQ(results.at(Key(srcSQLite)).InconsistentDataInfo, Line(1, 2.5, 2));
  EXPECT_EQ(results.at(Key(srcSQLite, TContourType::ctUx)).ResultCode, rcSuccess);
}

// Fewer database values than legacy ones cannot be compared; the read never
// goes past the shorter list.
TEST(QueryResultComparison, AShorterDatabaseResultIsAnError) {
  TQueryResults results{{Key(srcLegacy), Result({1, 2, 3})}, {Key(srcSQLite), Result({1, 2})}};
  EXPECT_EQ(test::MessageOf([&] { TQueryResultTools::CompareQueryResultsFromSources(results); }),
            "Could not compare results for contour type: ctUtot");
  // The two values both sides have agree, and the missing third one raises the error without
  // marking the entry.
  EXPECT_EQ(results.at(Key(srcSQLite)).ResultCode, rcSuccess);
}

}  // namespace query_result_tools_test
}  // namespace qvx
