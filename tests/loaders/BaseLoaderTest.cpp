// The common ground of the legacy loaders: problems collected as messages, the
// block checks every loader makes, and the phase loading record that points at
// the data model's lists.
#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "loaders/BaseLoader.h"
#include "loaders/PhaseLoaderData.h"
#include "model/datamodel/MshGeometry.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/ProjectDBFacade.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::test;

namespace base_loader_test {

// Reads "COUNTER" (two integers) and "GENERAL" (three floats) in two steps, as
// the input loader does; "EXTRA__" is optional. What a step read is kept only
// when the step found no problem.
class TCountsLoader : public TBaseLoader {
public:
  using TBaseLoader::TBaseLoader;
  // Filled only when COUNTER holds exactly two values, so an empty vector tells the tests that the
  // first step was refused.
  std::vector<std::int32_t> Counts;
  std::vector<double> General;
  bool SawExtra = false;
  // Counts entries into DoLoad, which separates a failure before the read (0) from one inside it.
  int Calls = 0;
  // Raised inside DoLoad after the counts were read, when set.
  std::function<void()> Raise;

protected:
  // The steps run unconditionally and return nothing: each one looks at HasErrors itself, so a
  // message from ReadCounts turns ReadGeneral into a no-op. Raise sits between them, so an
  // exception finds Counts filled and General still empty.
  void DoLoad() override {
    ++Calls;
    ReadCounts();
    if (Raise) Raise();
    ReadGeneral();
  }

private:
  void ReadCounts() {
    if (HasErrors()) return;
    auto* block = RequiredIntegerBlock("COUNTER", "INP.COUNTERI");
    // The null test must come first because CheckSize takes the block by reference. Either failure
    // has already recorded its message under the INP name, so returning is enough.
    if (!block || !CheckSize(*block, 2, "INP.COUNTERI")) return;
    Counts = {block->GetValue(0), block->GetValue(1)};
  }
  void ReadGeneral() {
    if (HasErrors()) return;
    auto* block = RequiredFloatBlock("GENERAL", "INP.GENERALR");
    // The size is checked before the first push_back, so General ends up with three values or
    // none, never a part of them.
    if (!block || !CheckSize(*block, 3, "INP.GENERALR")) return;
    for (int i = 0; i < 3; ++i) General.push_back(block->GetDoubleValue(i));
    // A missing optional block adds no message; the flag stays false and the load still succeeds.
    SawExtra = OptionalIntegerBlock("EXTRA__") != nullptr;
  }
};

// The defaults describe a good file, so a case overrides just the member it wants to break. An
// empty optional leaves the block out of the file, while an empty vector writes the block without
// values; the loader answers these with different messages.
struct TSample {
  std::optional<std::vector<std::int32_t>> Counter = std::vector<std::int32_t>{3, 4};
  std::optional<std::vector<double>> General = std::vector<double>{0.5, -1.25, 9.81};
  bool SinglePrecision = false;
};

// The file name is fixed, so a second call with the same folder replaces the earlier sample. Load
// one sample before writing the next.
std::string Write(const ScopedTempFolder& ADir, const TSample& ASample) {
  TBinaryFile file;
  if (ASample.Counter) {
    auto* block = file.AddIntegerBlock("COUNTER");
    for (auto v : *ASample.Counter) block->Add(v);
  }
  if (ASample.General) {
    auto* block = file.AddFloatBlock("GENERAL");
    for (auto v : *ASample.General) block->Add(v);
  }
  // Conversion has to follow the filling of the blocks and precede the save, so that the file on
  // disk holds the single values.
  if (ASample.SinglePrecision) file.ConvertDoubleToSinglePrecision();
  const std::string name = ADir.Path("sample.inp");
  file.SaveAsBinary(name, false);
  return name;
}

}  // namespace base_loader_test

using namespace base_loader_test;

TEST(BaseLoader, ReadsEveryStepOfAGoodFile) {
  ScopedTempFolder dir;
  for (bool single : {false, true}) {
    SCOPED_TRACE(single ? "single precision" : "double precision");
    TCountsLoader loader(Write(dir, {.SinglePrecision = single}), nullptr);
    EXPECT_TRUE(loader.Load());
    EXPECT_FALSE(loader.HasErrors());
    EXPECT_EQ(loader.ErrorText(), "");
    EXPECT_EQ(loader.Counts, (std::vector<std::int32_t>{3, 4}));
    // 0.5 and -1.25 are exact in binary and survive single precision unchanged. 9.81 is not, so it
    // comes back as the nearest float widened to double, and the expected value takes the same
    // detour.
    EXPECT_EQ(loader.General, (std::vector<double>{0.5, -1.25, single ? double(9.81f) : 9.81}));
    EXPECT_FALSE(loader.SawExtra);
  }
}

// The whole error text is compared, so a later step that still ran and added its own message would
// fail the case. With three counts instead of two, for example, only the COUNTER message may
// appear.
TEST(BaseLoader, TheFirstProblemStopsTheLaterSteps) {
  const struct {
    const char* name;
    TSample sample;
    const char* message;
    bool countsRead;
  } cases[] = {
      {"missing counts", {.Counter = std::nullopt}, "Unable to find INP.COUNTERI\r\n", false},
      {"short counts", {.Counter = std::vector<std::int32_t>{3}}, "Wrong size of INP.COUNTERI\r\n", false},
      {"long counts", {.Counter = std::vector<std::int32_t>{3, 4, 5}}, "Wrong size of INP.COUNTERI\r\n", false},
      {"missing general", {.General = std::nullopt}, "Unable to find INP.GENERALR\r\n", true},
      {"empty general", {.General = std::vector<double>{}}, "Wrong size of INP.GENERALR\r\n", true},
  };
  ScopedTempFolder dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCountsLoader loader(Write(dir, c.sample), nullptr);
    EXPECT_FALSE(loader.Load());
    EXPECT_EQ(loader.ErrorText(), c.message);
    EXPECT_EQ(loader.Counts.empty(), !c.countsRead);
    EXPECT_TRUE(loader.General.empty());
  }
}

TEST(BaseLoader, AFileThatCannotBeOpenedIsOneMessageAndNoRead) {
  ScopedTempFolder dir;
  TCountsLoader loader(dir.Path("missing.inp"), nullptr);
  EXPECT_FALSE(loader.Load());
  ASSERT_EQ(loader.Errors().size(), 1u);
  // Only the file name is required in the message; the rest of its wording is left open.
  EXPECT_NE(loader.Errors()[0].find("missing.inp"), std::string::npos) << loader.Errors()[0];
  EXPECT_EQ(loader.Calls, 0);
}

TEST(BaseLoader, AnExceptionInsideTheReadBecomesAMessageAndKeepsWhatWasRead) {
  ScopedTempFolder dir;
  TCountsLoader loader(Write(dir, {}), nullptr);
  loader.Raise = [] { throw EConvertError("'x' is not a valid integer value"); };
  EXPECT_FALSE(loader.Load());
  EXPECT_EQ(loader.ErrorText(), "'x' is not a valid integer value\r\n");
  EXPECT_EQ(loader.Counts, (std::vector<std::int32_t>{3, 4}));
  EXPECT_TRUE(loader.General.empty());
}

// Load turns an EConvertError into a message, but running out of memory is not a problem of the
// file and must reach the caller.
TEST(BaseLoader, OtherKindsOfFailurePassThrough) {
  ScopedTempFolder dir;
  TCountsLoader loader(Write(dir, {}), nullptr);
  loader.Raise = [] { throw std::bad_alloc(); };
  EXPECT_THROW(loader.Load(), std::bad_alloc);
}

TEST(BaseLoader, ErrorTextEndsEveryMessageWithCrLf) {
  TCountsLoader loader("unused", nullptr);
  loader.AddError("first");
  loader.AddError("second");
  EXPECT_TRUE(loader.HasErrors());
  EXPECT_EQ(loader.ErrorText(), "first\r\nsecond\r\n");
}

// Addresses are compared, not contents: the record borrows the model's lists, so the model must
// outlive it. Without a database facade the phase stays null.
TEST(DataLoaderHelper, PointsThePhaseRecordAtTheModelsLists) {
  auto model = CreateDataModel();
  model->SetIs3D(true);
  TPhaseLoaderData data;
  TDataLoaderHelper::InitializePhaseLoaderData(data, *model, nullptr);

  EXPECT_TRUE(data.FIs3D);
  EXPECT_EQ(data.FSoils, &model->Clusters());
  EXPECT_EQ(data.FBoundaryConditions, &model->BoundaryConditions());
  EXPECT_EQ(data.FPhreaticLines, &model->IPhreaticLine());
  EXPECT_EQ(data.FSafetyData, &model->SafetyData());
  EXPECT_EQ(data.FNodes, &model->Nodes());
  EXPECT_EQ(data.FSoilElemList, &model->SoilElementList());
  EXPECT_EQ(data.FAllStructures, &model->StructureList());
  EXPECT_EQ(data.FRotationFixities, &model->RotFix());
  EXPECT_EQ(data.FRigidBodyInfo, &model->RigidBodyInfo());
  EXPECT_EQ(data.FCalcInfo, model->CalcInfo());
  EXPECT_EQ(data.FEmbeddedPileFootDataList, &model->ResultData()->EmbeddedPileFootDataList());
  EXPECT_EQ(data.FPhase, nullptr);

  ASSERT_EQ(data.FStructures.Count(), static_cast<int>(EnumCount<TStructureType>()));
  int ordinal = 0;
  for (const auto& [type, list] : data.FStructures) {
    // Together with the count checked above, ordinals running 0, 1, 2 and so on prove that each
    // structure type occurs exactly once and in enum order.
    EXPECT_EQ(Ord(type), ordinal++);
    EXPECT_EQ(list, &model->GetStructureTypeList(type));
  }
}

TEST(DataLoaderHelper, ThePhaseIsTheDatabasesPhaseOfTheModelsNumber) {
  TProjectDBFacade facade;
  ASSERT_EQ(facade.Connect(TriangleStripDatabase().File, true), TDBFacade::dbsConnected);
  TFMOPhase* main = facade.GetPhase(2, TProjectDB::phtMain);
  TFMOPhase* preview = facade.GetPhase(2, TProjectDB::phtPreview);
  ASSERT_NE(main, nullptr);
  // Were both the same object, the cases below could not tell which kind of phase was picked.
  ASSERT_NE(preview, main) << "the canonical database gives phase 2 a preview phase";
  const struct {
    TCallType callType;
    TFMOPhase* expected;
  } cases[] = {{TCallType::cltCalculationResults, main},
               {TCallType::cltPreview, preview},
               {TCallType::cltWaterPreview, preview},
               {TCallType::cltGeneratedMesh, main}};
  for (const auto& c : cases) {
    SCOPED_TRACE(EnumName(c.callType));
    auto model = CreateDataModel();
    model->SetCallType(c.callType);
    model->SetPhaseNr(2);
    // Each case needs a fresh record, because initializing one whose structure dictionary is
    // already filled throws.
    TPhaseLoaderData data;
    TDataLoaderHelper::InitializePhaseLoaderData(data, *model, &facade);
    EXPECT_EQ(data.FPhase, c.expected);
  }
  auto model = CreateDataModel();
  // A number without a phase in the database gives a null phase, not an exception.
  model->SetPhaseNr(99);
  TPhaseLoaderData data;
  TDataLoaderHelper::InitializePhaseLoaderData(data, *model, &facade);
  EXPECT_EQ(data.FPhase, nullptr);
}

// The one entry already present makes filling the dictionary throw. The pointers still being null
// afterwards pins the order: the dictionary is filled before them.
TEST(DataLoaderHelper, AFilledStructureDictionaryFailsBeforeTheRestIsSet) {
  auto model = CreateDataModel();
  TPhaseLoaderData data;
  data.FStructures.Add(TStructureType::fsBeam, nullptr);
  EXPECT_THROW(TDataLoaderHelper::InitializePhaseLoaderData(data, *model, nullptr), EListError);
  EXPECT_EQ(data.FNodes, nullptr);
  EXPECT_EQ(data.FAllStructures, nullptr);
}

// Array entries 0, 1 and 2 go to X, Y and Z. X changes from 7, 8, 9 to 1, 2, so old values are
// dropped rather than appended to, and Z loses its 1 because the phase's third list is empty.
TEST(DataLoaderHelper, ReplacesTheModelsFixationsByThoseOfThePhase) {
  auto model = CreateDataModel();
  model->FixationsX().AddArray({7, 8, 9});
  model->FixationsZ().AddArray({1});
  TPhaseLoaderData data;
  data.FFixationsArray[0].AddArray({1, 2});
  data.FFixationsArray[1].AddArray({5});
  TDataLoaderHelper::DoAfterLoadingPhaseData(data, *model);

  const auto values = [](const TQvxIntegerList& AList) {
    std::vector<std::int32_t> result;
    for (int i = 0; i < AList.Count(); ++i) result.push_back(AList[i]);
    return result;
  };
  EXPECT_EQ(values(model->FixationsX()), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(values(model->FixationsY()), (std::vector<std::int32_t>{5}));
  EXPECT_TRUE(values(model->FixationsZ()).empty());
}
