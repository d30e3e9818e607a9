#include "results/RootDataProvider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <thread>

#include "model/datamodel/ResultData.h"
#include "tests/support/FakeDataProviders.h"

namespace qvx {
namespace root_data_provider_test {

using test::TRecordingDataProvider;
constexpr TContourType ctUx = TContourType::ctUx;
constexpr TContourType ctUy = TContourType::ctUy;
constexpr TContourType ctUtot = TContourType::ctUtot;

struct TRootFixture : ::testing::Test {
  test::ScopedNDMInvolvement involvement;
  std::unique_ptr<TResultData> data = CreateResultData({});
  TRootDataProvider root;
  bool status = false;
  TDataQueryContext Context(TContourType AContourType, TErrorReportingMode AMode = ermRaiseException) {
    TDataQueryContext context;
    context.InitializeRecord(data.get(), AContourType);
    context.FErrorReportingMode = AMode;
    if (AMode == ermSetErrorStatus) context.SetErrorStatusPointer(&status);
    return context;
  }
};

using RootDataProvider = TRootFixture;

// A database provider (ctUx = 1) before a legacy reader (ctUx = 2, ctUy = 3):
// which one answers under the switches and the presence flags.
TEST_F(RootDataProvider, TheSwitchesAndPresenceFlagsDecideWhichProviderAnswers) {
  auto chain = test::BuildChain(root, {{"TDatabase", srcSQLite}, {"TLegacy", srcLegacy}});
  chain[0]->Scalars = {{ctUx, 1.0}};
  chain[1]->Scalars = {{ctUx, 2.0}, {ctUy, 3.0}};
  struct TCase {
    const char* Name;
    bool UseDatabase;
    bool LegacyDisabled;
    bool UyPresent;
    bool CheckPresence;
    TContourType Type;
    std::optional<double> Expected;  // empty: nobody answers
  };
  const TCase cases[] = {
      {"database first", true, false, true, true, ctUx, 1.0},
      {"database switched off", false, false, true, true, ctUx, 2.0},
      {"legacy reader behind a declining database", true, false, true, true, ctUy, 3.0},
      {"legacy storage disabled", true, true, true, true, ctUy, std::nullopt},
      {"legacy storage disabled, database answers", true, true, true, true, ctUx, 1.0},
      {"not present: legacy reader skipped", true, false, false, true, ctUy, std::nullopt},
      {"presence not checked", true, false, false, false, ctUy, 3.0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TNDMInvolvement::SetUseNDMDatabaseForResults(c.UseDatabase);
    TNDMInvolvement::SetLegacyStorageDisabled(c.LegacyDisabled);
    data->Reset();
    if (!c.UyPresent) {
      const TContourType missing[] = {ctUy};
      data->SetContourTypeNotPresent(missing);
    }
    root.SetShouldCheckContourTypePresence(c.CheckPresence);
    double value = 0.0;
    const bool answered = root.GetScalarData(Context(c.Type, ermReturnDefault), value);
    EXPECT_EQ(answered, c.Expected.has_value());
    if (c.Expected) EXPECT_EQ(value, *c.Expected);
    else EXPECT_TRUE(std::isnan(value));
    EXPECT_FALSE(TNDMInvolvement::LegacyProviderActive());
  }
}

// The database is asked whatever the legacy presence flags say.
TEST_F(RootDataProvider, DatabaseProvidersAreAskedForContourTypesMarkedNotPresent) {
  auto chain = test::BuildChain(root, {{"TDatabase", srcSQLite}});
  chain[0]->Scalars = {{ctUx, 1.0}};
  const TContourType missing[] = {ctUx};
  data->SetContourTypeNotPresent(missing);
  double value = 0.0;
  EXPECT_TRUE(root.GetScalarData(Context(ctUx), value));
  EXPECT_EQ(value, 1.0);
}

// An empty chain fails every request as the mode says; the raised message lists no provider.
TEST_F(RootDataProvider, AnEmptyChainFailsByTheMode) {
  double value = 0.0;
  try {
    root.GetScalarData(Context(ctUx), value);
    FAIL() << "no exception";
  } catch (const EDataProviderResultNotAvailable& e) {
    EXPECT_NE(e.Message().find("Data-query failed for ctUx\n\nStack-trace:\n\nData providers:\n\nData context:\n"),
              std::string::npos)
        << e.Message();
  }
  TQvxPointRec vector;
  EXPECT_FALSE(root.GetVectorData(Context(ctUtot, ermReturnDefault), vector));
  EXPECT_TRUE(std::isnan(vector.X));
  EXPECT_FALSE(status);
  TStressRec stress;
  EXPECT_FALSE(root.GetStressTensorData(Context(TContourType::ctSig, ermSetErrorStatus), stress));
  EXPECT_TRUE(status);
  EXPECT_TRUE(std::isnan(stress.Sxx));
  TDataQueryContext invalid = Context(ctUx);
  invalid.FErrorReportingMode = static_cast<TErrorReportingMode>(7);
  try {
    root.GetScalarData(invalid, value);
    FAIL() << "no exception";
  } catch (const EDataProvider&) {
    FAIL() << "a data-provider exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Invalid error reporting mode: 7");
  }
}

// A legacy derived provider asking for its input never gets the database's
// answer, even where the database could give it.
TEST_F(RootDataProvider, ALegacyDerivedProviderGetsItsInputsFromLegacyProviders) {
  auto chain = test::BuildChain(root, {{"TDatabase", srcSQLite}, {"TDerived"}, {"TLegacyUx"}});
  chain[0]->Scalars = {{ctUx, 1.0}};
  chain[2]->Scalars = {{ctUx, 2.0}};
  chain[1]->OnScalar = [](TRecordingDataProvider& self, const TDataQueryContext& ADQC, double& AResult) {
    if (ADQC.FContourType != ctUtot) return false;
    AResult = 10 * self.GetRootScalarData(ADQC.CreateModifiedCopy(ctUx));
    return true;
  };
  double value = 0.0;
  EXPECT_TRUE(root.GetScalarData(Context(ctUtot), value));
  EXPECT_EQ(value, 20.0);
  EXPECT_EQ(chain[0]->Asked, (std::vector<TContourType>{ctUtot}));  // only the outer walk asked it
  EXPECT_EQ(chain[2]->LegacyActiveWhenAsked, (std::vector<bool>{true}));
  EXPECT_FALSE(TNDMInvolvement::LegacyProviderActive());
  chain[2]->Scalars.clear();  // nothing legacy has the input: the derived value fails
  EXPECT_THROW(root.GetScalarData(Context(ctUtot), value), EDataProviderResultNotAvailable);
  EXPECT_FALSE(TNDMInvolvement::LegacyProviderActive());  // restored on the way out
}

// A derived provider (one that stores nothing) computes from whichever store
// holds its inputs: from the database where the block files hold nothing (a
// project written with its database alone), from the block files where only
// they do; a reader of the block files that asks for an input still gets the
// block files' value.
class TTenTimesUx final : public TDerivedDataProvider {
public:
  using TDerivedDataProvider::TDerivedDataProvider;
  std::vector<bool> LegacyActiveWhenAsked;

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override {
    if (ADQC.FContourType != ctUtot) return false;
    LegacyActiveWhenAsked.push_back(TNDMInvolvement::LegacyProviderActive());
    AResult = 10 * GetRootScalarData(ADQC.CreateModifiedCopy(ctUx));
    return true;
  }
};

TEST_F(RootDataProvider, ADerivedProviderTakesItsInputsFromTheStoreThatHoldsThem) {
  auto chain = test::BuildChain(root, {{"TDatabase", srcSQLite}, {"TLegacy"}});
  auto* derived = root.AddDataProvider<TTenTimesUx>();
  EXPECT_FALSE(derived->ReadsStoredValues());
  chain[0]->Scalars = {{ctUx, 1.0}};
  double value = 0.0;
  EXPECT_TRUE(root.GetScalarData(Context(ctUtot), value));
  EXPECT_EQ(value, 10.0);
  EXPECT_EQ(derived->LegacyActiveWhenAsked, (std::vector<bool>{false}));
  // Only the block files hold the input.
  chain[0]->Scalars.clear();
  chain[1]->Scalars = {{ctUx, 2.0}};
  EXPECT_TRUE(root.GetScalarData(Context(ctUtot), value));
  EXPECT_EQ(value, 20.0);
  // Asked from within a reader of the block files, the derived value is of the block files' input.
  chain[0]->Scalars = {{ctUx, 1.0}};
  chain[1]->OnScalar = [](TRecordingDataProvider& self, const TDataQueryContext& ADQC, double& AResult) {
    if (ADQC.FContourType == ctUx) return (AResult = 2.0), true;
    if (ADQC.FContourType != ctUy) return false;
    AResult = self.GetRootScalarData(ADQC.CreateModifiedCopy(ctUtot));
    return true;
  };
  EXPECT_TRUE(root.GetScalarData(Context(ctUy), value));
  EXPECT_EQ(value, 20.0);
  EXPECT_EQ(derived->LegacyActiveWhenAsked.back(), true);
  EXPECT_FALSE(TNDMInvolvement::LegacyProviderActive());
}

// The legacy-provider switch belongs to the walking thread: a walk on another
// thread, started while a legacy provider runs here, still asks the database.
TEST_F(RootDataProvider, ALegacyProviderOnOneThreadDoesNotHideTheDatabaseFromAnother) {
  TRootDataProvider other;
  auto database = test::BuildChain(other, {{"TDatabase", srcSQLite}});
  database[0]->Scalars = {{ctUx, 1.0}};
  auto chain = test::BuildChain(root, {{"TLegacy"}});
  double otherValue = 0.0;
  bool otherAnswered = false;
  chain[0]->OnScalar = [&](TRecordingDataProvider&, const TDataQueryContext& ADQC, double& AResult) {
    std::thread([&] {
      TDataQueryContext context = Context(ctUx, ermReturnDefault);
      otherAnswered = other.GetScalarData(context, otherValue);
    }).join();
    AResult = 2.0;
    return true;
  };
  double value = 0.0;
  EXPECT_TRUE(root.GetScalarData(Context(ctUx), value));
  EXPECT_EQ(chain[0]->LegacyActiveWhenAsked, (std::vector<bool>{true}));
  EXPECT_TRUE(otherAnswered);
  EXPECT_EQ(otherValue, 1.0);
}

// In mode ermSetErrorStatus a missing dependency met while computing an input
// marks the outer request's status; nothing is raised.
TEST_F(RootDataProvider, AMissingDependencyOfAnInputSetsTheOuterStatus) {
  auto chain = test::BuildChain(root, {{"TDerived"}, {"TNeedsNode"}});
  chain[0]->OnScalar = [](TRecordingDataProvider& self, const TDataQueryContext& ADQC, double& AResult) {
    if (ADQC.FContourType != ctUtot) return false;
    AResult = self.GetRootScalarData(ADQC.CreateModifiedCopy(ctUx));
    return true;
  };
  chain[1]->OnScalar = [](TRecordingDataProvider&, const TDataQueryContext& ADQC, double& AResult) {
    AResult = ADQC.GetNode().ID();
    return true;
  };
  double value = 0.0;
  EXPECT_NO_THROW(root.GetScalarData(Context(ctUtot, ermSetErrorStatus), value));
  EXPECT_TRUE(status);
  EXPECT_TRUE(std::isnan(value));
}

// The hint cache: a contour type answered by two providers gets no hint again,
// and only the thread that set the cache up uses it.
TEST_F(RootDataProvider, TheHintCacheForgetsAmbiguousContourTypes) {
  auto chain = test::BuildChain(root, {{"TP"}, {"TQ"}});
  // The state-parameter index stands for the location: P has ctUx at location 1, Q everywhere.
  chain[0]->OnScalar = [](TRecordingDataProvider&, const TDataQueryContext& ADQC, double& AResult) {
    if (ADQC.FContourType != ctUx || ADQC.FStateParameterIndex != 1) return false;
    AResult = 1.0;
    return true;
  };
  chain[1]->Scalars = {{ctUx, 2.0}, {ctUy, 5.0}};
  root.SetupLocalCaching();
  auto ask = [&](TContourType AType, std::int32_t ALocation) {
    TDataQueryContext context = Context(AType);
    context.FStateParameterIndex = ALocation;
    double value = 0.0;
    root.GetScalarData(context, value);
    return value;
  };
  EXPECT_EQ(ask(ctUy, 0), 5.0);
  EXPECT_EQ(root.HintCache()->GetDataProviderFor(Context(ctUy)), chain[1]);
  chain[0]->Asked.clear();
  EXPECT_EQ(ask(ctUy, 0), 5.0);
  EXPECT_TRUE(chain[0]->Asked.empty());  // straight to the hinted provider

  EXPECT_EQ(ask(ctUx, 1), 1.0);
  EXPECT_EQ(ask(ctUx, 2), 2.0);
  EXPECT_EQ(root.HintCache()->GetDataProviderFor(Context(ctUx)), nullptr);
  EXPECT_EQ(ask(ctUx, 1), 1.0);
  EXPECT_EQ(root.HintCache()->GetDataProviderFor(Context(ctUx)), nullptr);

  // Another thread walks the chain from its head: the cache serves only the thread that set it up.
  chain[0]->Asked.clear();
  std::thread([&] {
    TDataQueryContext context = Context(ctUy, ermReturnDefault);
    double value = 0.0;
    root.GetScalarData(context, value);
    EXPECT_EQ(value, 5.0);
  }).join();
  EXPECT_EQ(chain[0]->Asked, (std::vector<TContourType>{ctUy}));
}

}  // namespace root_data_provider_test
}  // namespace qvx
