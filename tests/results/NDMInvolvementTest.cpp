#include "results/NDMInvolvement.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/NumberFormat.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "tests/support/FakeDataProviders.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace ndm_involvement_test {

using test::TRecordingDataProvider;
constexpr TContourType ctUx = TContourType::ctUx;

struct TTrackerFixture : ::testing::Test {
  test::ScopedNDMInvolvement involvement;
  std::unique_ptr<TResultData> data = CreateResultData({});
  TRootDataProvider root;
  TRecordingDataProvider* reader = root.AddDataProvider<TRecordingDataProvider>("TReader");
  TDataQueryContext Context(TContourType AContourType) {
    TDataQueryContext context;
    context.InitializeRecord(data.get(), AContourType);
    context.FErrorReportingMode = ermReturnDefault;
    return context;
  }
  double Ask(TContourType AContourType) {
    double value = 0.0;
    root.GetScalarData(Context(AContourType), value);
    return value;
  }
  TNDMInvolvement::TQueryResult Entry(TContourType AContourType, TNDMDataSize ASize = szScalar) {
    TNDMInvolvement::TGetQuery key;
    key.DataSource = srcLegacy;
    key.ContourType = AContourType;
    key.DataSize = ASize;
    const auto results = TNDMInvolvement::QueryResults();
    const auto it = results.find(key);
    return it == results.end() ? TNDMInvolvement::TQueryResult{} : it->second;
  }
};

using NDMInvolvement = TTrackerFixture;

TEST_F(NDMInvolvement, NothingIsRecordedWhileTrackingIsOff) {
  reader->Scalars = {{ctUx, 1.0}};
  const std::int64_t before = TNDMInvolvement::ChangeCounter();
  Ask(ctUx);
  EXPECT_EQ(TNDMInvolvement::ChangeCounter(), before);
  EXPECT_TRUE(TNDMInvolvement::Queries().empty());
  TNDMInvolvement::Clear();
  EXPECT_EQ(TNDMInvolvement::ChangeCounter(), before + 1);
}

// One entry per key, whatever the location; it holds the latest outcome.
TEST_F(NDMInvolvement, RepeatedRequestsShareOneEntryStampedByTheLastReport) {
  TNDMInvolvement::SetQueryTrackingEnabled(true);
  reader->Scalars = {{ctUx, 1.0}};
  for (int i = 0; i < 1000; ++i) Ask(ctUx);
  ASSERT_EQ(TNDMInvolvement::Queries().size(), 1u);
  const auto entry = Entry(ctUx);
  EXPECT_EQ(entry.Timestamp, TNDMInvolvement::ChangeCounter());
  EXPECT_TRUE(entry.IsCompleted);
  EXPECT_EQ(entry.ResultCode, rcSuccess);
  EXPECT_EQ(entry.ResultData, std::vector<double>{1.0});
  Ask(TContourType::ctUy);  // a declined try ends as a generic failure
  EXPECT_EQ(Entry(TContourType::ctUy).ResultCode, rcFailure_Generic);
  EXPECT_TRUE(Entry(TContourType::ctUy).IsCompleted);
}

// A reason given during the try survives the Boolean outcome; a new try resets
// the code and the state but keeps the earlier explanation.
TEST_F(NDMInvolvement, AReasonGivenDuringTheTrySurvivesTheOutcome) {
  TNDMInvolvement::SetQueryTrackingEnabled(true);
  reader->OnScalar = [](TRecordingDataProvider&, const TDataQueryContext& ADQC, double&) {
    if (ADQC.FStateParameterIndex == 1) {
      TNDMInvolvement::UpdateCurrentTry(rcFailure_NoMappedVariable, "Variable rvUx");
      TNDMInvolvement::AnnotateCurrentTry("probe");
    }
    return false;
  };
  TDataQueryContext explained = Context(ctUx);
  explained.FStateParameterIndex = 1;
  double value = 0.0;
  root.GetScalarData(explained, value);
  EXPECT_EQ(Entry(ctUx).ResultCode, rcFailure_NoMappedVariable);
  EXPECT_EQ(Entry(ctUx).Info, "Variable rvUx");
  EXPECT_EQ(Entry(ctUx).AnnotationOrEmpty(), "[probe]");
  // After the result the try is over: a late explanation changes nothing.
  TNDMInvolvement::UpdateCurrentTry(rcFailure_NoMeshEntityFound, "late");
  EXPECT_EQ(Entry(ctUx).ResultCode, rcFailure_NoMappedVariable);

  TNDMInvolvement::NotifyTryGet(srcLegacy, szScalar, Context(ctUx));
  EXPECT_FALSE(Entry(ctUx).IsCompleted);
  EXPECT_EQ(Entry(ctUx).ResultCode, rcFailure_Generic);
  EXPECT_EQ(Entry(ctUx).Info, "Variable rvUx");
  TNDMInvolvement::NotifyGetResult(srcLegacy, szScalar, Context(ctUx), 0.0, false);
  EXPECT_EQ(Entry(ctUx).ResultCode, rcFailure_Generic);

  // A result reported after Clear for a try begun before it is not recorded.
  TNDMInvolvement::NotifyTryGet(srcLegacy, szScalar, Context(ctUx));
  TNDMInvolvement::Clear();
  TNDMInvolvement::NotifyGetResult(srcLegacy, szScalar, Context(ctUx), 1.0, true);
  EXPECT_TRUE(TNDMInvolvement::QueryResults().empty());
  EXPECT_TRUE(TNDMInvolvement::CreateQuerySummary().empty());
}

TEST_F(NDMInvolvement, VectorsStoreTwoComponentsIn2DAndThreeIn3D) {
  TNDMInvolvement::SetQueryTrackingEnabled(true);
  auto model = test::CreateDataModel();
  for (const bool is3D : {false, true}) {
    model->GenInfo()->SetIs3D(is3D);
    TDataQueryContext context;
    context.InitializeRecord(model->ResultData(), TContourType::ctUtot);
    TNDMInvolvement::NotifyTryGet(srcLegacy, szVector, context);
    TNDMInvolvement::NotifyGetResult(srcLegacy, szVector, context, TQvxPointRec(1, 2, 3), true);
    EXPECT_EQ(Entry(TContourType::ctUtot, szVector).ResultData.size(), is3D ? 3u : 2u);
  }
}

// Contour types print under their declared names; a value without one as "(unknown)".
TEST_F(NDMInvolvement, TheSummaryHasOneLinePerKeyInTheOrderOfTheirLastReport) {
  TNDMInvolvement::SetQueryTrackingEnabled(true);
  TNDMInvolvement::SetChangeCounter(10);
  auto* database = root.AddDataProvider<TRecordingDataProvider>("TDatabase", srcSQLite);
  database->Scalars = {{ctUx, 1.0}};
  Ask(static_cast<TContourType>(660));  // both decline: stamps 11 to 14
  Ask(ctUx);                            // the reader declines (15, 16), the database answers (17, 18)
  const std::vector<std::string> expected = {"12: {srcLegacy, fsSoil, (unknown), szScalar} -> {Complete, Failure}   ",
                                             "14: {srcSQLite, fsSoil, (unknown), szScalar} -> {Complete, Failure}   ",
                                             "16: {srcLegacy, fsSoil, ctUx, szScalar} -> {Complete, Failure}   ",
                                             "18: {srcSQLite, fsSoil, ctUx, szScalar} -> {Complete, Success}   "};
  EXPECT_EQ(TNDMInvolvement::CreateQuerySummary(), expected);
}

// The comparison of the two sources runs with every summary, unless legacy
// storage is disabled (then there is nothing to compare with).
TEST_F(NDMInvolvement, TheSummaryComparesSourcesOnlyWhileLegacyStorageIsOn) {
  TNDMInvolvement::SetQueryTrackingEnabled(true);
  reader->Scalars = {{ctUx, 1.0}};
  Ask(ctUx);
  int comparisons = 0;
  const auto previous = TNDMInvolvement::SetQueryResultComparison([&](TNDMInvolvement::TQueryResults& AResults) {
    ++comparisons;
    for (auto& [key, entry] : AResults) entry.ResultCode = rcSuccess_InconsistentResultData;
  });
  TNDMInvolvement::SetLegacyStorageDisabled(true);
  EXPECT_EQ(TNDMInvolvement::CreateQuerySummary().size(), 1u);
  EXPECT_EQ(comparisons, 0);
  EXPECT_EQ(Entry(ctUx).ResultCode, rcSuccess);
  TNDMInvolvement::SetLegacyStorageDisabled(false);
  TNDMInvolvement::CreateQuerySummary();
  EXPECT_EQ(comparisons, 1);
  EXPECT_EQ(Entry(ctUx).ResultCode, rcSuccess_InconsistentResultData);
  TNDMInvolvement::SetQueryResultComparison(previous);
}

// Both sources answered one kind of request with different values: the
// summary marks the database's line and lists the differing component.
TEST_F(NDMInvolvement, TheSummaryShowsWhereTheSourcesDisagree) {
  TNDMInvolvement::SetQueryTrackingEnabled(true);
  auto* database = root.AddDataProvider<TRecordingDataProvider>("TDatabase", srcSQLite);
  database->Scalars = {{ctUx, 2.0}};
  Ask(ctUx);  // the reader declines, the database answers
  reader->Scalars = {{ctUx, 1.0}};
  Ask(ctUx);  // the reader answers
  const std::vector<std::string> summary = TNDMInvolvement::CreateQuerySummary();
  ASSERT_EQ(summary.size(), 2u);
  EXPECT_TRUE(
      summary[0].ends_with("{srcSQLite, fsSoil, ctUx, szScalar} -> {Complete, Success (Inconsistent result "
                           "data)}   \r\nctUx[0]: {srcSQLite = " +
                           FloatToTextDefault(2.0) + ", srcLegacy = " + FloatToTextDefault(1.0) + "}"))
      << summary[0];
  EXPECT_TRUE(summary[1].ends_with("{srcLegacy, fsSoil, ctUx, szScalar} -> {Complete, Success}   ")) << summary[1];
}

}  // namespace ndm_involvement_test
}  // namespace qvx
