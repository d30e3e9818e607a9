// The input file loader: general information and the structure builder's
// interface and anchor arrays from an input block file, and its checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loaders/INPLoader.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructureBuilder.h"
#include "tests/support/InputFiles.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::test;

namespace inp_loader_test {

// Keeps the model together with the loader's result, so a test can look at both after the loader
// is gone. Info and Builder return references into the model, which are valid as long as this
// object owns it.
struct TLoaded {
  std::unique_ptr<TDataModel> Model = CreateDataModel();
  bool Ok = false;
  std::string Errors;
  TGenInfo& Info() const { return *Model->GenInfo(); }
  TStructureBuilder& Builder() const { return Model->StructureBuilder(); }
};

TLoaded LoadInput(const TInputFileContents& AContents, bool AIs3D = false, bool ACompressed = false) {
  ScopedTempFolder dir;
  const std::string name = dir.Path("project.inp");
  WriteInputFile(name, AContents, ACompressed);
  TLoaded loaded;
  // The dimension has to be set before Load, because values derived while loading depend on it:
  // analysis code 3 gives plane strain in 2D and atUndefined in 3D. The error text is taken over
  // before the loader goes out of scope.
  loaded.Model->SetIs3D(AIs3D);
  TINPLoader loader(name, loaded.Model.get());
  loaded.Ok = loader.Load();
  loaded.Errors = loader.ErrorText();
  return loaded;
}

}  // namespace inp_loader_test

using namespace inp_loader_test;

TEST(INPLoader, FillsTheGeneralInformationAndTheBuilderArrays) {
  for (bool compressed : {false, true}) {
    for (bool single : {false, true}) {
      SCOPED_TRACE(std::string(compressed ? "compressed, " : "") + (single ? "single" : "double"));
      TInputFileContents contents;
      contents.FixedAn = std::vector<double>{0.5, 2.0, 1.5, 4.0};
      contents.SinglePrecision = single;
      const auto loaded = LoadInput(contents, false, compressed);
      ASSERT_TRUE(loaded.Ok) << loaded.Errors;
      const TGenInfo& info = loaded.Info();
      EXPECT_EQ(info.NumSeg(), 1);
      EXPECT_EQ(info.NrSoilElements(), 8);
      EXPECT_EQ(info.NrNodes(), 25);
      EXPECT_EQ(info.NumIntEl(), 2);
      EXPECT_EQ(info.NTot2D(), 25);
      EXPECT_EQ(info.NrNodesPerElement(), 6);
      EXPECT_EQ(info.NrStressPointsPerElement(), 3);
      EXPECT_EQ(info.NrMaterialPointsPerElement(), -1);
      EXPECT_EQ(info.AnalysisType(), TAnalysisType::atPlaneStrain);
      EXPECT_EQ(info.GravityAngle(), -90.0);
      EXPECT_EQ(info.WWater(), 10.0);
      // 9.81 has no exact float, so a single-precision file gives back 9.81f widened to double,
      // which differs from 9.81. The same holds for the thicknesses 0.1 and 0.2. Values such as
      // 0.25, -0.5 and 30.0 are exact in both precisions and need no second expectation.
      EXPECT_EQ(info.Gravity(), single ? double(9.81f) : 9.81);
      EXPECT_EQ(info.AccelerationX(), 0.25);
      EXPECT_EQ(info.AccelerationY(), -0.5);
      EXPECT_EQ(info.Declination(), 30.0);
      EXPECT_EQ(loaded.Builder().InterfaceClusters2D(), (std::vector<std::int32_t>{1, 2}));
      EXPECT_EQ(loaded.Builder().InterfaceVThickness(),
                (std::vector<double>{single ? double(0.1f) : 0.1, single ? double(0.2f) : 0.2}));
      EXPECT_EQ(loaded.Builder().FixedAnchorData(), (std::vector<double>{0.5, 2.0, 1.5, 4.0}));
    }
  }
}

TEST(INPLoader, ElementTypeAndAnalysisTypeGiveTheDerivedValues) {
  const struct {
    std::int32_t nodes;
    std::int32_t code;
    bool is3D;
    std::int32_t sideNodes;
    std::int32_t sideStressPoints;
    TAnalysisType analysis;
  } cases[] = {
      {3, 3, false, 2, 4, TAnalysisType::atPlaneStrain}, {6, 4, false, 3, 4, TAnalysisType::atAxisymmetric},
      {15, 7, false, 5, 8, TAnalysisType::atUndefined},  {10, 3, true, 3, 8, TAnalysisType::atUndefined},
      {10, 4, true, 3, 8, TAnalysisType::atUndefined},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nodes << " nodes, code " << c.code << (c.is3D ? ", 3D" : ""));
    TInputFileContents contents;
    // The first value is the number of nodes per element, which decides the side nodes and side
    // stress points: 6 gives 3 and 4, 15 gives 5 and 8. The second is the analysis code: in 2D, 3
    // is plane strain, 4 is axisymmetric and 7 stays undefined.
    contents.GeneralI = std::vector<std::int32_t>{c.nodes, c.code, 0, 3};
    const auto loaded = LoadInput(contents, c.is3D);
    ASSERT_TRUE(loaded.Ok) << loaded.Errors;
    EXPECT_EQ(loaded.Info().NrSideNodes(), c.sideNodes);
    EXPECT_EQ(loaded.Info().NrSideStressPoints(), c.sideStressPoints);
    EXPECT_EQ(loaded.Info().AnalysisType(), c.analysis);
  }
}

TEST(INPLoader, OptionalBlocksThatAreMissingOrEmptyAreSkipped) {
  TInputFileContents contents;
  contents.Gravity.reset();
  contents.Accel.reset();
  contents.Additio.reset();
  contents.Interfa = std::vector<std::int32_t>{};
  contents.Intface = std::vector<double>{};  // ignored although there are interface elements
  // A model that nothing was loaded into supplies the expected values, so the test shows that
  // skipped blocks leave the defaults alone without repeating those defaults here.
  auto model = CreateDataModel();
  const auto loaded = LoadInput(contents);
  ASSERT_TRUE(loaded.Ok) << loaded.Errors;
  const TGenInfo& fresh = *model->GenInfo();
  EXPECT_EQ(loaded.Info().Gravity(), fresh.Gravity());
  EXPECT_EQ(loaded.Info().AccelerationX(), fresh.AccelerationX());
  EXPECT_EQ(loaded.Info().Declination(), fresh.Declination());
  EXPECT_TRUE(loaded.Builder().InterfaceClusters2D().empty());
  EXPECT_TRUE(loaded.Builder().InterfaceVThickness().empty());
  EXPECT_TRUE(loaded.Builder().FixedAnchorData().empty());
}

TEST(INPLoader, ReportsDamagedBlocksAndStopsThere) {
  // Starts from the default contents and applies one change, so each case below differs from a
  // loadable file just by the fault it names.
  const auto with = [](auto AChange) {
    TInputFileContents contents;
    AChange(contents);
    return contents;
  };
  const struct {
    const char* name;
    TInputFileContents contents;
    // The required blocks are all checked before the loader gives up, so the first two cases list
    // several messages, in the order counters, integers, reals. For the clusters {3, 7, 9} the
    // leading 3 is the count, and only two clusters follow it.
    const char* errors;
  } cases[] = {
      {"no counters, no integer general", with([](auto& c) { c.Counter.reset(), c.GeneralI.reset(); }),
       "Unable to find INP.COUNTERI\r\nUnable to find INP.GENERALI\r\n"},
      {"all three of the wrong size", with([](auto& c) {
         c.Counter = std::vector<std::int32_t>{8};
         c.GeneralI = std::vector<std::int32_t>{6, 3, 0};
         c.GeneralR = std::vector<double>{1, 2, 3};
       }),
       "Wrong size of INP.COUNTERI\r\nWrong size of INP.GENERALI\r\nWrong size of INP.GENERALR\r\n"},
      {"no float general", with([](auto& c) { c.GeneralR.reset(); }), "Unable to find INP.GENERALR\r\n"},
      {"unused values of the wrong size", with([](auto& c) { c.GenValu = std::vector<double>(9, 0.0); }),
       "Wrong size of INP.GENVALUR\r\n"},
      {"short additional data", with([](auto& c) { c.Additio = std::vector<double>{30.0}; }),
       "Wrong size of INP.ADDITIOR\r\n"},
      {"fewer interface clusters than counted", with([](auto& c) {
         c.Interfa = std::vector<std::int32_t>{3, 7, 9};
       }),
       "Wrong size of INP.INTERFAI\r\n"},
      {"a thickness too many", with([](auto& c) {
         c.Intface = std::vector<double>{0.1, 0.2, 0.3};
       }),
       "Wrong size of INP.INTFACER\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto contents = c.contents;
    // Gives the step that fills the anchor data something to store, so an empty array afterwards
    // shows that loading stopped before it.
    contents.FixedAn = std::vector<double>{1.0, 2.0};
    const auto loaded = LoadInput(contents);
    EXPECT_FALSE(loaded.Ok);
    EXPECT_EQ(loaded.Errors, c.errors);
    EXPECT_TRUE(loaded.Builder().FixedAnchorData().empty()) << "a later step ran";
  }
}

TEST(INPLoader, NothingOfTheGeneralDataIsWrittenWhenARequiredBlockIsBad) {
  TInputFileContents contents;
  // Only the real values are bad; the counters and the integer block keep their good defaults. Had
  // the loader stored each block as soon as it was read, the 8 soil elements would already be in
  // the model.
  contents.GeneralR = std::vector<double>{1.0};
  const auto loaded = LoadInput(contents);
  EXPECT_FALSE(loaded.Ok);
  const auto fresh = CreateDataModel();
  EXPECT_EQ(loaded.Info().NrSoilElements(), fresh->GenInfo()->NrSoilElements());
  EXPECT_EQ(loaded.Info().NrNodesPerElement(), fresh->GenInfo()->NrNodesPerElement());
}

TEST(INPLoader, InterfaceElementsTakeTheClustersAfterTheirCount) {
  const struct {
    // The first value is the count and the clusters follow. Too many values are cut to the count,
    // {2, 7, 9, 11} giving 7 and 9, and a count of zero or below gives no clusters. None of this
    // is an error, whereas too few values are.
    std::vector<std::int32_t> block, clusters;
  } cases[] = {
      {{2, 7, 9}, {7, 9}},
      {{2, 7, 9, 11}, {7, 9}},  // values beyond the count are not clusters
      {{0}, {}},
      {{-1, 7}, {}},
  };
  for (const auto& c : cases) {
    TInputFileContents contents;
    contents.Interfa = c.block;
    const auto loaded = LoadInput(contents);
    ASSERT_TRUE(loaded.Ok) << loaded.Errors;
    EXPECT_EQ(loaded.Builder().InterfaceClusters2D(), c.clusters) << c.block.size();
  }
}

TEST(INPLoader, ABlockShorterThanTheValuesUsedIsAMessage) {
  TInputFileContents contents;
  // One value where both an X and a Y acceleration are read. The failure has to come back through
  // Load's result and the error text, not as an exception, and the declination, read in a later
  // step, keeps its default.
  contents.Accel = std::vector<double>{0.25};
  const auto loaded = LoadInput(contents);
  EXPECT_FALSE(loaded.Ok);
  EXPECT_NE(loaded.Errors.find("\r\n"), std::string::npos);
  EXPECT_EQ(loaded.Info().Declination(), CreateDataModel()->GenInfo()->Declination()) << "a later step ran";
}
