/*
 * Checks how a query runs through a chain of data providers and how answers, refusals and errors
 * come back. A TDataQueryContext carries the contour type, the location and the error mode; the
 * root passes it to its providers, and a derived provider may ask the root again for another
 * contour type. Recording providers stand in for real ones: their OnScalar hook answers by
 * returning true, declines with false or throws. The tests follow the clamping of answers, the
 * path recorded in errors, the shared error flag, and the exceptions and texts that come from a
 * location.
 */
#include "results/DataProvider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "model/datamodel/ResultData.h"
#include "model/datamodel/StructurePlate.h"
#include "model/datamodel/StructureForces.h"
#include "results/RootDataProvider.h"
#include "tests/support/AtomicProviderFixtures.h"
#include "tests/support/FakeDataProviders.h"

namespace qvx {
namespace data_provider_test {

using test::TRecordingDataProvider;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Members are constructed in the order of declaration and destroyed in reverse: the involvement is
// in place before the result data is created and outlives both the data and the root.
struct TChainFixture : ::testing::Test {
  test::ScopedNDMInvolvement involvement;
  std::unique_ptr<TResultData> data = CreateResultData({});
  TRootDataProvider root;
  // Builds a context without a location. Several tests rely on that to make a getter such as
  // GetStressPoint or GetSoilElem raise.
  TDataQueryContext Context(TContourType AContourType) {
    TDataQueryContext context;
    context.InitializeRecord(data.get(), AContourType);
    return context;
  }
};

using DataProvider = TChainFixture;

TEST_F(DataProvider, AFreshContextRaisesByDefaultAndAnswersNaN) {
  const TDataQueryContext context = Context(TContourType::ctUx);
  EXPECT_EQ(context.FErrorReportingMode, ermRaiseException);
  EXPECT_TRUE(std::isnan(context.FDefaultScalar));
  EXPECT_TRUE(std::isnan(context.FDefaultVector.Z));
  EXPECT_TRUE(std::isnan(context.FDefaultStressTensor.Szx));
  EXPECT_TRUE(std::isnan(context.FDefaultStrainTensor.Gzx));
  EXPECT_EQ(context.FSmoothingType, stNoSmoothing);
  EXPECT_FALSE(context.FReturnDefaultOnAllExceptions);
  EXPECT_EQ(context.GetLocationDescription(), "(Insufficient information)");
}

// Answers are clamped into the contour type's fixed range; NaN stays NaN and a
// getter that declines is not post-processed.
TEST_F(DataProvider, AnswersAreClampedIntoTheFixedRangeAndNaNStaysNaN) {
  auto* provider = root.AddDataProvider<TRecordingDataProvider>("P");
  struct TCase {
    TContourType Type;
    double Stored;
    double Expected;
  };
  // Saturation is limited to 0 to 100, so 104 becomes 100 and -3 becomes 0. The last case shows
  // that ctUx is not limited in this way.
  const TCase cases[] = {{TContourType::ctSaturation, 104.0, 100.0},
                         {TContourType::ctSaturation, -3.0, 0.0},
                         {TContourType::ctSaturation, NaN, NaN},
                         {TContourType::ctUx, -1e9, -1e9}};
  for (const TCase& c : cases) {
    provider->Scalars[c.Type] = c.Stored;
    double value = 0.0;
    ASSERT_TRUE(provider->GetScalarData(Context(c.Type), value));
    if (std::isnan(c.Expected)) EXPECT_TRUE(std::isnan(value));
    else EXPECT_EQ(value, c.Expected);
  }
  // The four answers were post-processed, NaN included. No value is stored for ctUy, so the
  // provider declines: the count stays at 4 and value keeps its 7.0.
  EXPECT_EQ(provider->PostProcessed, 4);
  double value = 7.0;
  EXPECT_FALSE(provider->GetScalarData(Context(TContourType::ctUy), value));
  EXPECT_EQ(provider->PostProcessed, 4);
  EXPECT_EQ(value, 7.0);
}

// A foreign error two provider levels down reaches the caller wrapped, with the
// query path innermost first, the chain and the context in its message.
TEST_F(DataProvider, AForeignErrorIsWrappedWithThePathOfTheQueryInnermostFirst) {
  auto* derived = root.AddDataProvider<TRecordingDataProvider>("TDerivedUtot");
  auto* reader = root.AddDataProvider<TRecordingDataProvider>("TReaderUx");
  derived->OnScalar = [](TRecordingDataProvider& self, const TDataQueryContext& ADQC, double& AResult) {
    // Declining other types is what ends the recursion. The query for ctUx goes through the root
    // and reaches this provider again first; without the check it would ask the root for ctUx
    // endlessly.
    if (ADQC.FContourType != TContourType::ctUtot) return false;
    AResult = self.GetRootScalarData(ADQC.CreateModifiedCopy(TContourType::ctUx));
    return true;
  };
  reader->OnScalar = [](TRecordingDataProvider&, const TDataQueryContext& ADQC, double&) -> bool {
    if (ADQC.FContourType != TContourType::ctUx) return false;
    throw ERangeError("Range check error");
  };
  double value = 0.0;
  try {
    // The root asks the derived provider for ctUtot, which asks the root for ctUx; the derived
    // provider declines that and the reader throws. The path therefore has two lines, the reader's
    // first, and the refusal leaves none.
    root.GetScalarData(Context(TContourType::ctUtot), value);
    FAIL() << "no exception";
  } catch (const EDataProviderExceptionWrapper& e) {
    const std::string expected =
        "Data-query failed for ctUtot\n"
        "\n"
        "Stack-trace:\n"
        "\tFakeDataProviders.TReaderUx.GetData<Double>(ctUx)\n"
        "\tFakeDataProviders.TDerivedUtot.GetData<Double>(ctUtot)\n"
        "\n"
        "Data providers:\n"
        "\tFakeDataProviders.TDerivedUtot\n"
        "\tFakeDataProviders.TReaderUx\n"
        "\n"
        "Data context:\n"
        "\n"
        "Common settings:\n"
        "\tStateParameterIndex=0\n"
        "\tNoStateParameterDefaultResult=0.00\n"
        "\tUseDataSmoothing=No smoothing\n"
        "\n"
        "Wrapped exception class:   ERangeError\n"
        "Wrapped exception message: Range check error\n"
        "\n"
        "Wrapped stack-trace:";
    // The whole text is compared, so a change to a heading, a tab or the order of the sections
    // shows up here.
    EXPECT_EQ(e.Message(), expected);
  }
}

// Asked directly, a provider wraps a foreign error itself and passes its own
// family through, each with its path line.
TEST_F(DataProvider, AProviderAskedDirectlyRecordsItsLevelOfThePath) {
  auto* reader = root.AddDataProvider<TRecordingDataProvider>("TReader");
  reader->OnScalar = [](TRecordingDataProvider&, const TDataQueryContext& ADQC, double&) -> bool {
    if (ADQC.FContourType == TContourType::ctUx) throw EConvertError("'x' is not a valid floating point value");
    // The context has no stress point, so this call raises an error of the data providers' own
    // family. It keeps its class on the way out, while the EConvertError above arrives inside a
    // wrapper.
    ADQC.GetStressPoint();
    return true;
  };
  double value = 0.0;
  try {
    reader->GetScalarData(Context(TContourType::ctUx), value);
    FAIL() << "no exception";
  } catch (const EDataProviderExceptionWrapper& e) {
    EXPECT_EQ(e.QueryPathStackTrace(), std::vector<std::string>{"FakeDataProviders.TReader.GetData<Double>(ctUx)"});
    EXPECT_NE(e.ContextInfo().find("Wrapped exception class:   EConvertError"), std::string::npos);
  }
  try {
    reader->GetScalarData(Context(TContourType::ctUy), value);
    FAIL() << "no exception";
  } catch (const EDataProviderGetStressPoint& e) {
    EXPECT_EQ(e.QueryPathStackTrace(), std::vector<std::string>{"FakeDataProviders.TReader.GetData<Double>(ctUy)"});
  }
}

TEST_F(DataProvider, TheErrorStatusPointerIsResetAndSharedByModifiedCopies) {
  // Starts as true to show that handing over the pointer already sets the flag to false.
  bool status = true;
  TDataQueryContext context = Context(TContourType::ctUtot);
  context.FStateParameterIndex = 3;
  context.FSmoothingType = stNormalSmoothing;
  context.SetErrorStatusPointer(&status);
  EXPECT_FALSE(status);
  // The copy changes the contour type and keeps the state parameter index, the smoothing and the
  // flag pointer. A failure in a secondary query thus reaches the flag of the original caller.
  const TDataQueryContext copy = context.CreateModifiedCopy(TContourType::ctUx);
  EXPECT_EQ(copy.FContourType, TContourType::ctUx);
  EXPECT_EQ(copy.FStateParameterIndex, 3);
  EXPECT_TRUE(copy.UseDataSmoothing());
  copy.SetErrorStatus(true);
  EXPECT_TRUE(status);
  EXPECT_TRUE(context.GetErrorStatus());
}

// A structure location without a node, or with a node that no force list
// holds, lacks what a force needs.
TEST_F(DataProvider, StructureForcesNeedANodeWithARecord) {
  TStructurePlate plate(1);
  TDataQueryContext context;
  context.InitializeRecord(data.get(), TContourType::ctM, &plate);
  // The node is checked before the force: without one the error concerns the node, and with node
  // 5, which has no force record, it concerns the force.
  EXPECT_THROW(context.GetStructureForces(), EDataProviderGetNode);
  TNodeList nodes;
  const TNode node = nodes.AddNode(5, 0, 0, 0);
  context.InitializeRecord(data.get(), TContourType::ctM, &plate, node);
  EXPECT_THROW(context.GetStructureForces(), EDataProviderGetForce);
  EXPECT_EQ(context.GetLocationDescription(), "fsPlate elem Global ID 0, Local ID 1");
  TDataQueryContext empty;
  empty.InitializeRecord(nullptr, TContourType::ctM);
  EXPECT_THROW(empty.GetResultData(), EDataProviderGetResultData);
  EXPECT_THROW(empty.GetSoilElem(), EDataProviderGetSoilElem);
  EXPECT_THROW(empty.GetStressPoint(), EDataProviderGetStressPoint);
}

// A location names its soil element (number and cluster) before anything else
// it holds, then its structure, its node, its stress point.
TEST_F(DataProvider, TheLocationDescriptionNamesTheSoilElementFirst) {
  test::TAtomicProviderModel soil;
  TSoilElem* element = soil.Second;
  TStressPoint* point = element->GetStressPoint(1);
  const TNode node = element->Node(2);
  // A number unlike the cluster's (the element's stress points are found through its number: taken before).
  const TSoilElemGlobalID number = element->GlobalID();
  element->SetGlobalID(TSoilElemGlobalID::CreateFromOneBasedIndex(7));
  TStructurePlate plate(1);
  const std::string elementText = "Soil elem 7 (cluster 2)";
  TDataQueryContext c;
  // The same context is filled again for each case, so the cases also show that InitializeRecord
  // replaces the former location: the plate is named in the fourth case although the third held a
  // soil element.
  const auto described = [&](auto AInitialize) {
    AInitialize();
    return c.GetLocationDescription();
  };
  EXPECT_EQ(
      described([&] { c.InitializeRecord(soil.Data, TContourType::ctUx, element, static_cast<TStructure*>(nullptr)); }),
      elementText);
  EXPECT_EQ(described([&] { c.InitializeRecord(soil.Data, TContourType::ctUx, element, node, &plate); }), elementText);
  EXPECT_EQ(described([&] { c.InitializeRecord(soil.Data, TContourType::ctUx, element, point); }), elementText);
  EXPECT_EQ(described([&] { c.InitializeRecord(soil.Data, TContourType::ctUx, &plate, node); }),
            "fsPlate elem Global ID 0, Local ID 1");
  // With neither a soil element nor a structure, the node is what remains to name the location;
  // the next case does the same for a stress point.
  EXPECT_EQ(described([&] { c.InitializeRecord(soil.Data, TContourType::ctUx, nullptr, node, nullptr); }),
            Format("node ID %d", {node.ID()}));
  EXPECT_EQ(
      described([&] { c.InitializeRecord(soil.Data, TContourType::ctUx, static_cast<TSoilElem*>(nullptr), point); }),
      Format("stresspoint Global ID %d, Local ID %d", {point->GlobalID(), point->ID()}));
  // Gives the element its own number back before the model is destroyed, since its stress points
  // are found through that number.
  element->SetGlobalID(number);
}

// With the start-up toggle on, no data-provider error reaches a caller: it sees
// false and the NaN default.
TEST_F(DataProvider, ReturningTheDefaultOnAllExceptionsKeepsErrorsFromTheCaller) {
  // Set before the context is made, because the context takes the setting over when it is
  // initialized.
  SetReturnDefaultOnAllExceptions(true);
  auto* reader = root.AddDataProvider<TRecordingDataProvider>("P");
  reader->OnScalar = [](TRecordingDataProvider&, const TDataQueryContext& ADQC, double&) -> bool {
    ADQC.GetSoilElem();
    return true;
  };
  const TDataQueryContext context = Context(TContourType::ctUx);
  EXPECT_TRUE(context.FReturnDefaultOnAllExceptions);
  // Starts as a number, so the NaN found afterwards must have been written by the failed query.
  double value = 1.0;
  EXPECT_FALSE(root.GetScalarData(context, value));
  EXPECT_TRUE(std::isnan(value));
  // With no hook and no stored value the provider declines. The root then writes the default,
  // unlike a provider asked directly, which leaves the output alone.
  reader->OnScalar = nullptr;
  EXPECT_FALSE(root.GetScalarData(context, value));  // no answer at all
  EXPECT_TRUE(std::isnan(value));
}

}  // namespace data_provider_test
}  // namespace qvx
