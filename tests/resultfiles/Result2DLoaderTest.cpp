// The 2D step-result loader over step, phase, groundwater, flow and H00 files
// written from the triangle strip: which files each call type and operation
// opens, the version test, the step information and calculation figures, the
// result availability, the plastic points, plastic history and material sets,
// the structure status helpers, and what a bad block does (one error line,
// later readers skip).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/DataLoaderClasses.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/Result2DLoader.h"
#include "model/CalcInfo.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/StepResultFiles2D.h"

namespace qvx {
namespace result_2d_loader_test {

using namespace qvx::test;

// Reaches the shared checks and the structure-status readers the element-status readers build on.
class TTestLoader : public TResult2DLoader {
public:
  using TResult2DLoader::TResult2DLoader;
  // Opens the step file without a full load, so a test can run one block helper on its own. The
  // loader owns the file, and opening another one replaces it.
  void OpenStep(const std::string& AFileName) {
    FXXXBinFile = std::make_unique<TBinaryFile>(AFileName, cmCacheOnDemand, imFullIndex);
  }
  // Looks the block up in the file that OpenStep opened, so OpenStep has to come first.
  TIntegerBlock* StepIntegers(const std::string& AName) { return IntegerBlockOf(FXXXBinFile.get(), AName); }
  using TResult2DLoader::CheckBlockSize;
  using TResult2DLoader::GetCheckedBlock;
  using TResult2DLoader::ReadChainStatus;
  using TResult2DLoader::ReadChainStatusAt;
  using TResult2DLoader::ReadStructureStatus;
};

// Holds one model and the contents of its result files in memory. A test changes the contents,
// writes them with WriteAll, loads, and then looks at the model; it can repeat this on the same
// model, where values of the earlier load are still present.
class Result2DLoaderTest : public ::testing::Test {
protected:
  // The order matters: the file contents are computed from the model, so the geometry and the
  // structure lists have to be complete before the three content records are made. Nothing is
  // written to disk here.
  void SetUp() override {
    BuildTriangleStripModel(*FModel);
    FModel->FillStructureTypeList();
    FModel->GenInfo()->SetNrSideNodes(3);
    FModel->SetCallType(TCallType::cltCalculationResults);
    FModel->SetStepNr(Step);
    FStep = StepFile2DOf(*FModel, Step, 1);
    FPhase = PhaseFile2DOf(*FModel, 1);
    FWater = GroundwaterFile2DOf(*FModel, 1);
  }

  // Overwrites the files of an earlier call, so a test can change a block and write again. The
  // flow file is made anew from the model each time and has no member through which a test could
  // change it.
  void WriteAll() {
    WriteBlockFile(StepFileName(FProject, Step), FStep);
    WriteBlockFile(PhaseFileName(FProject, 1), FPhase);
    WriteBlockFile(GroundwaterFileName(FProject, 1), FWater);
    WriteBlockFile(FlowFileName(FProject, 1), FlowFile2DOf(*FModel, 1));
  }
  // A new loader is made for each load because a recorded error makes the later readers of the
  // same loader skip.
  std::unique_ptr<TTestLoader> Loader() { return std::make_unique<TTestLoader>(FModel.get(), &FDir); }
  // Returns the error lines and checks along the way that Load reports success exactly when there
  // are none, so tests need to compare only the list.
  std::vector<std::string> Load() {
    auto loader = Loader();
    const bool loaded = loader->Load();
    EXPECT_EQ(loaded, loader->Errors().empty());
    return loader->Errors();
  }
  // The index operator adds a missing block as an empty one. To take a block out of the file, a
  // test must erase it from the map; assigning {} leaves an empty block behind, which many readers
  // treat differently.
  std::vector<std::int32_t>& Ints(const std::string& AName) { return FStep.Blocks.Ints[AName]; }
  std::vector<double>& Floats(const std::string& AName) { return FStep.Blocks.Floats[AName]; }
  TStressPoint& SoilPoint(std::int32_t AElement, std::int32_t APoint) {
    return *FModel->SoilElementList().Items(AElement)->GetStressPoint(APoint);
  }
  // True when the model does not offer the contour type, which is how most availability checks
  // below are phrased.
  bool NotPresent(TContourType AType) { return !FModel->ResultData()->IsContourTypePresent(AType); }
  std::vector<std::string> Only(const std::string& AMessage) { return {AMessage}; }

  // Also fixes the file name: step 5 is written to and read from data.005.
  static constexpr std::int32_t Step = 5;
  // These members are built in this order: the project needs the folder, and FDir needs the
  // project file to exist.
  ScopedToggles FToggles;
  ScopedTempFolder FFolder;
  TProjectFolder FProject{FFolder.Folder(), "strip", ptQuelto2DX};
  TProjectDir FDir{FProject.ProjectFile(), "", omNormal};
  std::unique_ptr<TDataModel> FModel = CreateDataModel();
  TBlockFile2DContents FStep;
  TBlockFile2DContents FPhase;
  TBlockFile2DContents FWater;
};

// --- a full read -------------------------------------------------------------------------

TEST_F(Result2DLoaderTest, AFullLoadReadsTheStepInformation) {
  WriteAll();
  ASSERT_EQ(Load(), std::vector<std::string>{});
  const TCalcInfo& info = *FModel->CalcInfo();
  const TReached& reached = *FModel->Reached();
  EXPECT_EQ(FModel->LFile(), 1);
  EXPECT_EQ(FModel->WFile(), 1);
  EXPECT_EQ(FModel->NStep(), 1);  // no NXXFILE: the phase file's number
  EXPECT_EQ(info.CalculationType(), TCalculationType::calPlastic);
  EXPECT_EQ(info.KernelVersion(), "24.1.0.512");
  EXPECT_FALSE(FModel->GenInfo()->IsOld2D());
  EXPECT_FALSE(info.Is64Bits());
  EXPECT_EQ(info.CalcMode2D(), TCalculationMode::cmAdvanced);
  EXPECT_DOUBLE_EQ(reached.ExtraPol(), 0.5);
  EXPECT_DOUBLE_EQ(info.FacPre(), 1.25);
  EXPECT_DOUBLE_EQ(reached.RelStiff(), 0.75);
  // The multipliers by their place in the block; the stage multiplier scaled by the pre-factor.
  EXPECT_DOUBLE_EQ(info.MTime(), MultiplierOf(Step, 3));
  EXPECT_DOUBLE_EQ(info.MDynTime(), MultiplierOf(Step, 5));
  // With the pre-factor 1.25 from the calculation figures, the stored value is 1.25 times the one
  // in the block. The other multipliers are stored as they stand, SumMStage included.
  EXPECT_DOUBLE_EQ(reached.MStage(), MultiplierOf(Step, 6) * 1.25);
  EXPECT_DOUBLE_EQ(reached.MSf(), MultiplierOf(Step, 7));
  EXPECT_DOUBLE_EQ(reached.PPMax(), MultiplierOf(Step, 11));
  EXPECT_DOUBLE_EQ(reached.SumMTime(), MultiplierOf(Step, 15));
  EXPECT_DOUBLE_EQ(reached.SumMWeight(), MultiplierOf(Step, 16));
  EXPECT_DOUBLE_EQ(reached.SumMDynTime(), MultiplierOf(Step, 17));
  EXPECT_DOUBLE_EQ(reached.SumMArea(), MultiplierOf(Step, 18));
  EXPECT_DOUBLE_EQ(reached.SumMSf(), MultiplierOf(Step, 19));
  EXPECT_DOUBLE_EQ(reached.SumMStage(), MultiplierOf(Step, 24));
  EXPECT_DOUBLE_EQ(reached.MArea(), MultiplierOf(Step, 25));
  EXPECT_DOUBLE_EQ(reached.ForceX(), ReachedForces2DOf(Step)[0]);
  EXPECT_DOUBLE_EQ(reached.ForceY(), ReachedForces2DOf(Step)[1]);
  EXPECT_EQ(info.IterInfo().Count(), 2);
  // Plastic points of soil, interfaces and discontinuities, and the soil's history.
  EXPECT_EQ(SoilPoint(3, 2).IPL(), SoilPlasticCodeOf(3, 2));
  TStructure* interface = FModel->GetStructureTypeList(TStructureType::fsInterface).Items(1);
  // The codes of the structures follow those of the soil in the same block, so a right value for
  // the second interface also shows that the soil part was counted correctly.
  EXPECT_EQ(interface->GetStressPoints(2)->IPL(), StructurePlasticCodeOf(0, 1, 2));
  TStructureList& discontinuities = FModel->GetStructureTypeList(TStructureType::fsDiscontinuity2D);
  // The check runs only if the strip has discontinuities with stress points, as indexing an empty
  // list would be out of range.
  if (discontinuities.Count() > 0 && discontinuities.Items(0)->NrStressPoints() > 0) {
    EXPECT_EQ(discontinuities.Items(0)->GetStressPoints(0)->IPL(), StructurePlasticCodeOf(10, 0, 0));
  }
  // Each flag of the record switches one state on. The first, third, fourth and fifth flags stand
  // for the states 1, 3, 5 and 6; the second is 0, so its state is missing from the set.
  const TPlasticPointSet history = SoilPoint(3, 2).IPLHistory();  // record (1, 0, 1, 1, 1)
  EXPECT_EQ(history, TPlasticPointSet(
                         {TPlasticPointState{1}, TPlasticPointState{3}, TPlasticPointState{5}, TPlasticPointState{6}}));
  // The soil material sets of the step file.
  EXPECT_EQ(FModel->Clusters().Items(0)->SoilMatNo(), ClusterMaterialOf(0));
  EXPECT_EQ(FModel->Clusters().Items(1)->SoilMatNo(), ClusterMaterialOf(1));
  EXPECT_FALSE(NotPresent(TContourType::ctPlasticPointHistoryCap));
  EXPECT_TRUE(NotPresent(TContourType::ctUtotMin));
  EXPECT_TRUE(NotPresent(TContourType::ctVx));  // no VELACC1
  // No shear across the section in 2D: the out-of-plane components are not offered, nor a cut's shear in its
  // first direction (out of the plane); the in-plane ones are.
  for (const TContourType type :
       {TContourType::ctSigyz, TContourType::ctSigzx, TContourType::ctGamyz, TContourType::ctGamzx,
        TContourType::ctdGamyz, TContourType::ctPGamzx, TContourType::ctVerticalShearStress,
        TContourType::ctTotalVerticalShearStrain, TContourType::ctIncrementalVerticalShearStrain,
        TContourType::ctPhaseVerticalShearStrain})
    EXPECT_TRUE(NotPresent(type)) << static_cast<int>(type);
  for (const TContourType type :
       {TContourType::ctSigxy, TContourType::ctHorizontalShearStress, TContourType::ctTotalHorizontalShearStrain})
    EXPECT_FALSE(NotPresent(type)) << static_cast<int>(type);
}

TEST_F(Result2DLoaderTest, TheStepFileNamesTheFlowAndGroundwaterFiles) {
  // Both numbers differ from the 1 used by the fixture. Only files numbered 1 are on disk, so the
  // clean load also shows that a missing flow file 7 or groundwater file 4 is not an error.
  Ints("NXXFILE") = {7};
  Ints("SITGWNS") = {4};
  WriteAll();
  EXPECT_TRUE(Load().empty());
  EXPECT_EQ(FModel->LFile(), 1);
  EXPECT_EQ(FModel->WFile(), 4);
  EXPECT_EQ(FModel->NStep(), 7);
}

TEST_F(Result2DLoaderTest, PreviewsReadNoStepFileButThePhaseAndGroundwaterFiles) {
  FPhase.Texts["DSGAPPR"] = {"Approach 2"};
  // The number and the name sit in two blocks of the same name, one of integers and one of text.
  FPhase.Blocks.Ints["DSGAPPR"] = {2};
  // Without step file the phase file's material sets stand for the step's.
  FPhase.Blocks.Ints["SMATSET"] = {2, 1};
  // A preview opens no step file that could supply these numbers, so the caller has to set them
  // before the load.
  FModel->SetLFile(1);
  FModel->SetWFile(1);
  for (const TCallType callType : {TCallType::cltWaterPreview, TCallType::cltPreview}) {
    SCOPED_TRACE(static_cast<int>(callType));
    Ints("LXXFILE") = {};  // a step file that would be an error if it were read
    WriteAll();
    FModel->SetCallType(callType);
    // There is no step to show; the call type and this number together describe a preview as the
    // model knows it.
    FModel->SetStepNr(-1);
    EXPECT_TRUE(Load().empty());
    EXPECT_EQ(FModel->CalcInfo()->DesignApproachName(), "Approach 2");
    // The phase file gives one material per cluster, so {2, 1} goes straight to the two clusters,
    // whereas the SOILSET block of the step file has one value per element.
    EXPECT_EQ(FModel->Clusters().Items(0)->SoilMatNo(), 2);
    EXPECT_EQ(FModel->Clusters().Items(1)->SoilMatNo(), 1);
    // Without step file nothing the step file offers is shown.
    EXPECT_TRUE(NotPresent(TContourType::ctVx));
    EXPECT_TRUE(NotPresent(TContourType::ctTemperature));
    EXPECT_TRUE(NotPresent(TContourType::ctPlasticPointHistoryCap));
  }
}

TEST_F(Result2DLoaderTest, GeneratedMeshViewsReadTheH00FileInPlaceOfThePhaseFile) {
  TBlockFile2DContents h00 = H00File2DOf(*FModel);
  // Both files carry the same two blocks with different contents, so the name found in the model
  // tells which file was opened.
  h00.Blocks.Ints["DSGAPPR"] = {3};
  h00.Texts["DSGAPPR"] = {"From H00"};
  FPhase.Blocks.Ints["DSGAPPR"] = {1};
  FPhase.Texts["DSGAPPR"] = {"From phase"};
  WriteAll();
  WriteBlockFile(H00FileName(FProject), h00);
  for (const TCallType callType :
       {TCallType::cltGeneratedMesh, TCallType::cltMeshPointSelection, TCallType::cltGeneratedMeshUnnamed}) {
    SCOPED_TRACE(static_cast<int>(callType));
    // Cleared in each round, or the name from the round before would let a load that reads nothing
    // pass.
    FModel->CalcInfo()->SetDesignApproachName("");
    FModel->SetCallType(callType);
    // The phase file number is valid and its file exists, so the choice of the H00 file depends on
    // the call type alone.
    FModel->SetLFile(1);
    EXPECT_TRUE(Load().empty());
    EXPECT_EQ(FModel->CalcInfo()->DesignApproachName(), "From H00");
    EXPECT_EQ(FModel->CalcInfo()->DesignApproachIndex(), 3);
  }
  // The same files and model with the call type of results lead back to the phase file.
  FModel->SetCallType(TCallType::cltCalculationResults);
  EXPECT_TRUE(Load().empty());
  EXPECT_EQ(FModel->CalcInfo()->DesignApproachName(), "From phase");
}

// --- the version test --------------------------------------------------------------------

TEST_F(Result2DLoaderTest, StepFilesBelowVersion8AreRefusedExceptForTheInitialStep) {
  struct TCase {
    std::string Header;
    std::int32_t Step;
    bool Refused;
  };
  // The character directly behind VERSION decides. A letter or a blank there is refused like a 7,
  // even where a 9.10 follows the blank. Step 0 accepts the same 7.50 header that step 5 refuses.
  const std::vector<TCase> cases = {
      {"VERSION7.50 PLAS", Step, true},  {"VERSION7.50 PLAS", 0, false},    {"VERSIONX.10 PLAS", Step, true},
      {"VERSION 9.10 PLAS", Step, true}, {"VERSION8.00 PLAS", Step, false}, {"VERSION9.10 PLAS", Step, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Header + " step " + std::to_string(c.Step));
    FStep.Blocks.Header = c.Header + "\r\n";
    FModel->SetStepNr(c.Step);
    // The file name follows the step of the case, so the initial step is really read from
    // data.000.
    WriteBlockFile(StepFileName(FProject, c.Step), FStep);
    WriteBlockFile(PhaseFileName(FProject, 1), FPhase);
    // The 9 and calUndefined are marks that no accepted file would leave in place: if they are
    // still there after the load, nothing was stored before the refusal.
    FModel->SetLFile(9);
    FModel->CalcInfo()->SetCalculationType(TCalculationType::calUndefined);
    const std::vector<std::string> errors = Load();
    if (c.Refused) {
      EXPECT_EQ(errors, Only("Unable to load projects older than version 8"));
      // Nothing of the refused file is read.
      EXPECT_EQ(FModel->LFile(), 9);
      EXPECT_EQ(FModel->CalcInfo()->CalculationType(), TCalculationType::calUndefined);
    } else {
      EXPECT_TRUE(errors.empty());
      EXPECT_EQ(FModel->CalcInfo()->CalculationType(), TCalculationType::calPlastic);
    }
  }
  // The phase settings and a step summary refuse it the same way.
  FStep.Blocks.Header = "VERSION7.50 PLAS\r\n";
  FModel->SetStepNr(Step);
  FModel->SetLFile(9);
  WriteBlockFile(StepFileName(FProject, Step), FStep);
  auto loader = Loader();
  // Called directly and judged by the loader's error list; the mark 9 must survive here too.
  loader->LoadPhaseSettings();
  EXPECT_EQ(loader->Errors(), Only("Unable to load projects older than version 8"));
  EXPECT_EQ(FModel->LFile(), 9);
}

// --- call types and toggles --------------------------------------------------------------

TEST_F(Result2DLoaderTest, TheNewKernelToggleReadsTheFileNumbersButNoResults) {
  Ints("PLASGPS") = {1};  // a wrong size no reader meets
  // Differs from the fixture's 1, so a 3 in the model must come from this file.
  Ints("LXXFILE") = {3};
  WriteAll();
  FToggles.CreateToggleFile("USE_NEW_KERNEL");
  // The header would give calPlastic. The undefined type remaining after the load shows that the
  // results part was not run.
  FModel->CalcInfo()->SetCalculationType(TCalculationType::calUndefined);
  EXPECT_TRUE(Load().empty());
  EXPECT_EQ(FModel->LFile(), 3);
  EXPECT_EQ(FModel->CalcInfo()->CalculationType(), TCalculationType::calUndefined);
}

TEST_F(Result2DLoaderTest, ResultsForCurvesReadStraightFromTheFiles) {
  // Names the flow file in the step file itself; without this block the number comes from the
  // phase file.
  Ints("NXXFILE") = {1};
  WriteAll();
  FModel->SetCallType(TCallType::cltCurveResults);
  ASSERT_TRUE(Load().empty());
  EXPECT_EQ(FModel->CalcInfo()->CalculationType(), TCalculationType::calPlastic);
  EXPECT_DOUBLE_EQ(FModel->Reached()->MSf(), MultiplierOf(Step, 7));
  // The curve call type still reads the plastic points of the soil, not only the figures of the
  // step.
  EXPECT_EQ(SoilPoint(3, 2).IPL(), SoilPlasticCodeOf(3, 2));
}

TEST_F(Result2DLoaderTest, PhaseSettingsReadOnlyTheFileNumbers) {
  Ints("LXXFILE") = {6};
  Ints("SITGWNS") = {8};
  // In a full load this size is an error, so the empty error list shows that the plastic points
  // were not read.
  Ints("PLASGPS") = {1};
  WriteAll();
  auto loader = Loader();
  loader->LoadPhaseSettings();
  EXPECT_TRUE(loader->Errors().empty());
  EXPECT_EQ(FModel->LFile(), 6);
  EXPECT_EQ(FModel->WFile(), 8);
}

TEST_F(Result2DLoaderTest, AnEmptyGroupSetRunsOnlyTheRowsThatAlwaysRun) {
  // Collects, in table order, the names of the readers in rows marked Always. Readers without a
  // name are left out, so the expected list changes only when a named reader is added, removed or
  // moved.
  std::vector<std::string_view> always;
  for (const TResult2DLoader::TResultGroupRow& row : TResult2DLoader::ResultGroupOrder())
    if (row.Always)
      for (const TResult2DLoader::TReaderStep& step : row.Readers)
        if (!step.Name.empty()) always.push_back(step.Name);
  EXPECT_EQ(always, (std::vector<std::string_view>{"ReadSpatialVariationResults", "ReadPointLoadNodes",
                                                   "ReadNodeToNodeAnchorNodes"}));
  WriteAll();
  auto loader = Loader();
  // The groups are run directly, without Load before them. With an empty set only the rows
  // collected above take part, and none of them may fail.
  EXPECT_TRUE(loader->LoadResultGroups({}));
}

TEST_F(Result2DLoaderTest, TheStepDataLoaderMakesThe2DLoader) {
  // The argument false selects the 2D loader.
  const TResultLoaderFactory factory = TDataLoaderClasses::GetResultLoaderClass(false);
  ASSERT_TRUE(factory);
  // The loader made here lives only until the end of this statement; just its type is tested.
  EXPECT_NE(dynamic_cast<TResult2DLoader*>(factory(FModel.get(), &FDir).get()), nullptr);
}

// --- shared block checks -----------------------------------------------------------------

TEST_F(Result2DLoaderTest, CheckBlockSizeNamesTheExpectedAndActualCounts) {
  // Seven values are no multiple of 3, six make two records of 3, and the empty block tests the
  // limits. The names are padded to seven characters.
  Floats("SEVEN__") = std::vector<double>(7, 1.0);
  Floats("SIX____") = std::vector<double>(6, 1.0);
  Floats("EMPTY__") = {};
  WriteAll();
  auto loader = Loader();
  TTestLoader& l = *loader;
  TBinaryFile step(StepFileName(FProject, Step), cmCacheOnDemand, imFullIndex);
  // The arguments are the file part of the message, the block, the values per record, the number
  // of records (-1 for any number) and whether an empty block is accepted without an error. A
  // missing block gives false silently.
  EXPECT_FALSE(l.CheckBlockSize("XXX", nullptr, 3, 3, false));
  EXPECT_FALSE(l.CheckBlockSize("XXX", step.GetByName("EMPTY__", btFloat), 3, -1, false));
  // The last argument makes the difference: here the empty block gives false without an error,
  // while the same call with false further down records one.
  EXPECT_FALSE(l.CheckBlockSize("XXX", step.GetByName("EMPTY__", btFloat), 3, 2, true));
  // No records expected and none there: this counts as the right size.
  EXPECT_TRUE(l.CheckBlockSize("XXX", step.GetByName("EMPTY__", btFloat), 3, 0, false));
  EXPECT_TRUE(l.CheckBlockSize("XXX", step.GetByName("SIX____", btFloat), 3, -1, false));
  EXPECT_TRUE(l.CheckBlockSize("XXX", step.GetByName("SIX____", btFloat), 3, 2, false));
  EXPECT_TRUE(l.Errors().empty());
  // A recorded error does not stop this check, so three calls give three lines. The expected count
  // is records times values, as in 3 x 3 = 9 against 6 present; with -1 the line speaks of a
  // multiple.
  EXPECT_FALSE(l.CheckBlockSize("XXX", step.GetByName("SEVEN__", btFloat), 3, -1, false));
  EXPECT_FALSE(l.CheckBlockSize("XXX", step.GetByName("SIX____", btFloat), 3, 3, false));
  EXPECT_FALSE(l.CheckBlockSize("XXX", step.GetByName("EMPTY__", btFloat), 3, 2, false));
  EXPECT_EQ(l.Errors(), (std::vector<std::string>{
                            "Wrong size of XXX.SEVEN__R. (expected: multiple of 3, actual: 7)",
                            "Wrong size of XXX.SIX____R. (expected: 9, actual: 6)",
                            "Wrong size of XXX.EMPTY__R. (expected: 6, actual: 0)",
                        }));
}

TEST_F(Result2DLoaderTest, GetCheckedBlockWantsAnExactCount) {
  Floats("SIX____") = std::vector<double>(6, 1.0);
  Floats("EMPTY__") = {};
  WriteAll();
  auto loader = Loader();
  loader->OpenStep(StepFileName(FProject, Step));
  EXPECT_NE(loader->GetCheckedBlock("SIX____", btFloat, 6), nullptr);
  // An empty block gives no pointer even where a count of 0 is asked for, so a caller may read the
  // first value of any block it receives.
  EXPECT_EQ(loader->GetCheckedBlock("EMPTY__", btFloat, 0), nullptr);
  EXPECT_EQ(loader->GetCheckedBlock("NOTHERE", btFloat, 6), nullptr);
  // The type is part of the lookup: SIX____ exists only as a float block, so asking for integers
  // is a missing block and not an error.
  EXPECT_EQ(loader->GetCheckedBlock("SIX____", btInteger, 6), nullptr);
  EXPECT_TRUE(loader->Errors().empty());
  // The size is wrong for an existing block, which is the one case here that records an error.
  EXPECT_EQ(loader->GetCheckedBlock("SIX____", btFloat, 4), nullptr);
  EXPECT_EQ(loader->Errors(), Only("Invalid block size! XXX.SIX____R"));
  // After an error every checked block is withheld.
  EXPECT_EQ(loader->GetCheckedBlock("SIX____", btFloat, 6), nullptr);
}

// --- step information --------------------------------------------------------------------

TEST_F(Result2DLoaderTest, TheLastHeaderKeywordGivesTheCalculationType) {
  struct TCase {
    std::string Keywords;
    TCalculationType Type;
  };
  // Only the last keyword counts: "CONS MENU" is an initial calculation although CONS comes first.
  // A header without a keyword gives the initial type too.
  const std::vector<TCase> cases = {
      {"PLAS CONS", TCalculationType::calConsolidation},
      {"MENU DYNA", TCalculationType::calDynamic},
      {"CONS MENU", TCalculationType::calInitial},
      {"UPDA", TCalculationType::calUpdatedMesh},
      {"", TCalculationType::calInitial},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Keywords);
    FStep.Blocks.Header = StepFileHeader2D(c.Keywords);
    WriteAll();
    EXPECT_TRUE(Load().empty());
    EXPECT_EQ(FModel->CalcInfo()->CalculationType(), c.Type);
    // The flag is checked for each case on the same model, so the load after UPDA must also switch
    // it off again.
    EXPECT_EQ(FModel->CalcInfo()->UpdatedMesh(), c.Type == TCalculationType::calUpdatedMesh);
  }
}

TEST_F(Result2DLoaderTest, TheVersionTextMarksOld2DFiles) {
  // The limit lies between 9.08 and 9.09, and 10.0 must count as newer although it would sort
  // before 9.09 as text. The number is accepted only directly behind VERSION and set apart from
  // the keyword, so two headers that contain 9.10 are still marked old, as is one with a decimal
  // comma.
  struct TCase {
    std::string Header;
    bool Old;
  };
  // Read from the initial step, which takes any version digit.
  const std::vector<TCase> cases = {
      {StepFileHeader2D("PLAS", "9.08"), true},
      {StepFileHeader2D("PLAS", "9.09"), false},
      {StepFileHeader2D("PLAS", "10.0"), false},
      {"VERSION PLAS 9.10\r\n", true},
      {"VERSION9.10PLAS\r\n", true},
      {StepFileHeader2D("PLAS", "9,5"), true},
  };
  FModel->SetStepNr(0);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Header);
    FStep.Blocks.Header = c.Header;
    WriteBlockFile(StepFileName(FProject, 0), FStep);
    // Reset for each case, since the model is shared and a flag left from the case before would
    // hide a load that does not set it.
    FModel->GenInfo()->SetIsOld2D(false);
    EXPECT_TRUE(Load().empty());
    EXPECT_EQ(FModel->GenInfo()->IsOld2D(), c.Old);
  }
}

TEST_F(Result2DLoaderTest, IterationRecordsAreStoredFigureByFigure) {
  Floats("ITERINF").clear();
  // Thirty values make two records of fifteen figures. All records' values for one figure lie
  // together, so figure k of record r is at 2 * k + r: figure 7 has the values 14 and 15.
  for (int k = 0; k < 30; ++k) Floats("ITERINF").push_back(k);
  WriteAll();
  ASSERT_TRUE(Load().empty());
  const TIterInfoList& records = FModel->CalcInfo()->IterInfo();
  ASSERT_EQ(records.Count(), 2);
  for (int k = 0; k < 15; ++k) {
    EXPECT_DOUBLE_EQ(GetIterInfoValue(*records.Items(0), k), 2 * k);
    EXPECT_DOUBLE_EQ(GetIterInfoValue(*records.Items(1), k), 2 * k + 1);
  }
  // The value 1 is figure 0 of the second record, so the global error is taken from the last
  // iteration.
  EXPECT_DOUBLE_EQ(FModel->Reached()->GlobalError(), 1.0);
}

TEST_F(Result2DLoaderTest, CutOffsNeedExactlyOneValue) {
  // Two values are not accepted as a cut-off, and this is no error either: the cut-off counts as
  // unused.
  Floats("PPTCOPC") = {1.5, 2.5};
  Floats("CAVCUTO") = {-100.0};
  WriteAll();
  // Switched on beforehand, so that the load has to switch it off.
  FModel->CalcInfo()->SetUseTensionCutoff(true);
  ASSERT_TRUE(Load().empty());
  EXPECT_FALSE(FModel->CalcInfo()->UseTensionCutoff());
  EXPECT_TRUE(FModel->CalcInfo()->UseCavitationCutoff());
  EXPECT_DOUBLE_EQ(FModel->CalcInfo()->CavitationCutoffValue(), -100.0);
  Floats("PPTCOPC") = {1.5};
  // The empty block is enough: its presence in the file marks a 64-bit kernel, without any value.
  Ints("64BVERS") = {};
  WriteAll();
  ASSERT_TRUE(Load().empty());
  EXPECT_TRUE(FModel->CalcInfo()->UseTensionCutoff());
  EXPECT_DOUBLE_EQ(FModel->CalcInfo()->TensionCutoffValue(), 1.5);
  EXPECT_TRUE(FModel->CalcInfo()->Is64Bits());
}

// --- calculation information -------------------------------------------------------------

TEST_F(Result2DLoaderTest, CalculationBlocksOfTheWrongSizeAreOneErrorEach) {
  struct TCase {
    std::string Block;
    bool Integer;
    // Integer blocks are given as doubles as well, so one table serves both kinds; they are
    // converted when the block is filled.
    std::vector<double> Values;  // none: the block is dropped
    std::string Message;
  };
  // The multipliers need exactly 26 values, so 25 and 27 both fail. Iteration records must be a
  // multiple of 15, which 16 is not, and CALTYPE needs nine values, one more than given here. A
  // missing block and one of the wrong size have different messages.
  const std::vector<TCase> cases = {
      {"MULTIPN", false, std::vector<double>(25, 1.0), "Wrong size of XXX.MULTIPNR"},
      {"MULTIPN", false, std::vector<double>(27, 1.0), "Wrong size of XXX.MULTIPNR"},
      {"MULTIPN", false, {}, "Unable to find XXX.MULTIPNR"},
      {"CALINFO", false, {1.0, 2.0}, "Wrong size of XXX.CALINFOR"},
      {"PSEUDOA", false, {1.0, 2.0}, "Wrong size of XXX.PSEUDOAR"},
      {"FORCEXY", false, {1.0, 2.0, 3.0}, "Wrong size of XXX.FORCER"},
      {"ITERINF", false, std::vector<double>(16, 1.0), "Wrong size of XXX.ITERINFR"},
      {"CALTYPE", true, {0, 1, 0, 0, 0, 0, 0, 0}, "Wrong size of XXX.CALTYPEI"},
      {"LXXFILE", true, {}, "Unable to find XXX.LXXFILEI"},
      {"PLASGPS", true, {}, "Unable to find XXX.PLASGPSI"},
      {"PLASGPS", true, {1.0, 2.0}, "Wrong size of XXX.PLASGPSI"},
      {"SOILSET", true, {}, "Unable to find XXX.SOILSETI"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Block + " " + c.Message);
    // Each case needs an untouched model. SetUp is called again by hand to build it and to make
    // the file contents anew, which also undoes the block changed by the case before.
    FModel = CreateDataModel();
    SetUp();
    FModel->CalcInfo()->SetMTime(-1.0);
    FModel->CalcInfo()->SetCalcMode2D(TCalculationMode::cmFlow);
    // The block is erased from both maps: an empty block left behind would be a different case
    // from a missing one.
    if (c.Values.empty()) {
      FStep.Blocks.Ints.erase(c.Block);
      FStep.Blocks.Floats.erase(c.Block);
    } else if (c.Integer) {
      Ints(c.Block).assign(c.Values.begin(), c.Values.end());
    } else {
      Floats(c.Block) = c.Values;
    }
    WriteAll();
    // Exactly one line is expected although more readers would follow, because they skip once an
    // error is recorded.
    EXPECT_EQ(Load(), Only(c.Message));
    // The readers after the error skip: the calculation mode stays.
    EXPECT_EQ(FModel->CalcInfo()->CalcMode2D(), TCalculationMode::cmFlow);
    if (c.Block == "MULTIPN") {
      // The size is tested before the first multiplier is stored, so the mark -1 is still there.
      EXPECT_DOUBLE_EQ(FModel->CalcInfo()->MTime(), -1.0);
    }
  }
}

TEST_F(Result2DLoaderTest, CalculationFiguresBeyondTheFirstThreeAreIgnored) {
  // Five and three values are accepted here, while the error table shows that two are too few for
  // either block.
  Floats("CALINFO") = {0.1, 0.2, 0.3, 0.4, 0.5};
  Floats("PSEUDOA") = {0.25, -0.5, 0.75};
  WriteAll();
  ASSERT_TRUE(Load().empty());
  EXPECT_DOUBLE_EQ(FModel->Reached()->ExtraPol(), 0.1);
  EXPECT_DOUBLE_EQ(FModel->CalcInfo()->FacPre(), 0.2);
  EXPECT_DOUBLE_EQ(FModel->Reached()->RelStiff(), 0.3);
  EXPECT_DOUBLE_EQ(FModel->Reached()->PseudoStaticAccelerationY(), -0.5);
  // Two values give no acceleration at all: none, not 0.
  Floats("PSEUDOA") = {0.25, -0.5};
  WriteAll();
  EXPECT_EQ(Load(), Only("Wrong size of XXX.PSEUDOAR"));
  // The model still held the accelerations of the first load. They must be replaced by NaN when
  // the block is refused, or old figures would appear to belong to this step.
  EXPECT_TRUE(std::isnan(FModel->Reached()->PseudoStaticAccelerationX()));
  EXPECT_TRUE(std::isnan(FModel->Reached()->PseudoStaticAccelerationY()));
  EXPECT_TRUE(std::isnan(FModel->Reached()->PseudoStaticAccelerationZ()));
}

TEST_F(Result2DLoaderTest, TheCalculationModeSetsTheUpdatedMeshOnlyForValue1) {
  // The header's calculation type sets the flag first; CALTYPE may only add to it.
  struct TCase {
    std::string Keywords;
    std::int32_t Value1;
    bool After;
  };
  for (const TCase& c :
       std::vector<TCase>{{"PLAS", 1, true}, {"PLAS", 2, false}, {"UPDA", 2, true}, {"UPDA", 0, true}}) {
    SCOPED_TRACE(c.Keywords + std::to_string(c.Value1));
    // Of the nine values, position 1 is the updated-mesh value under test and position 8 the
    // calculation mode, where 2 gives cmFlow.
    Ints("CALTYPE") = {0, c.Value1, 0, 0, 0, 0, 0, 0, 2};
    FStep.Blocks.Header = StepFileHeader2D(c.Keywords);
    WriteAll();
    ASSERT_TRUE(Load().empty());
    // For "UPDA" with 2 or 0 the flag from the header remains; for "PLAS" only the value 1
    // switches it on.
    EXPECT_EQ(FModel->CalcInfo()->UpdatedMesh(), c.After);
    EXPECT_EQ(FModel->CalcInfo()->CalcMode2D(), TCalculationMode::cmFlow);
  }
  // A step file without the block records nothing; an unknown mode keeps the mode.
  FStep.Blocks.Ints.erase("CALTYPE");
  WriteAll();
  EXPECT_TRUE(Load().empty());
  Ints("CALTYPE") = {0, 0, 0, 0, 0, 0, 0, 0, 7};
  WriteAll();
  EXPECT_TRUE(Load().empty());
  // cmFlow was stored by the loads before; neither the missing block nor the unknown mode 7 has
  // replaced it.
  EXPECT_EQ(FModel->CalcInfo()->CalcMode2D(), TCalculationMode::cmFlow);
}

TEST_F(Result2DLoaderTest, TheDesignApproachNeedsOneNumberAndOneName) {
  FPhase.Blocks.Ints["DSGAPPR"] = {4};
  FPhase.Texts["DSGAPPR"] = {"EC7 DA3"};
  WriteAll();
  ASSERT_TRUE(Load().empty());
  // The reference stays valid through all the loads, since they work on the same model; the checks
  // below depend on what the first load left there.
  TCalcInfo& info = *FModel->CalcInfo();
  EXPECT_TRUE(info.HasDesignApproachInfo());
  EXPECT_EQ(info.DesignApproachIndex(), 4);
  EXPECT_EQ(info.DesignApproachName(), "EC7 DA3");
  // Two numbers are not a valid entry: the model says it has no design approach, but the index and
  // name of the earlier load remain stored. Callers have to ask HasDesignApproachInfo before they
  // use them.
  FPhase.Blocks.Ints["DSGAPPR"] = {5, 6};
  WriteAll();
  ASSERT_TRUE(Load().empty());
  EXPECT_FALSE(info.HasDesignApproachInfo());
  EXPECT_EQ(info.DesignApproachIndex(), 4);
  EXPECT_EQ(info.DesignApproachName(), "EC7 DA3");
  // Without the name block nothing changes.
  FPhase.Texts.clear();
  // A single number is valid by itself, but without the name it is not stored, so the index stays
  // 4 and not 7.
  FPhase.Blocks.Ints["DSGAPPR"] = {7};
  WriteAll();
  ASSERT_TRUE(Load().empty());
  EXPECT_FALSE(info.HasDesignApproachInfo());
  EXPECT_EQ(info.DesignApproachIndex(), 4);
}

TEST_F(Result2DLoaderTest, MissingOrEmptyBlocksMarkTheirContourTypesNotPresent) {
  using enum TContourType;
  Floats("VELACC1") = {};
  // One value is far too few for these blocks. That is no error here; it only withdraws contour
  // types.
  Floats("VEXTRCA") = {1.0};
  Floats("AEXTRCA") = {1.0};
  Floats("UEXTRCA") = {1.0};
  // A temperature per soil stress point, then per node of the two interfaces.
  Floats("ACTIVET") = std::vector<double>(static_cast<std::size_t>(3 * FModel->SoilElementList().Count() + 6), 1.0);
  Ints("IPLHIST") = {};
  WriteAll();
  ASSERT_TRUE(Load().empty());
  for (const TContourType type :
       {ctVx, ctVtot, ctAx, ctAgtot, ctVxMin, ctVtotMax, ctAxMax, ctAgtotMax, ctUtotMin, ctPUtotMin, ctSPUx, ctPUxMax,
        ctQEPP, ctQtx, ctVapourFluxTot, ctPlasticPointHistoryMohrCoulomb, ctPlasticPointHistoryLiquefaction})
    EXPECT_TRUE(NotPresent(type)) << static_cast<int>(type);
  // A control group: these types stay available, so the load does not simply withdraw everything.
  for (const TContourType type : {ctUxMin, ctUtotMax, ctTemperature})
    EXPECT_FALSE(NotPresent(type)) << static_cast<int>(type);
}

// The water pressure is the steady pore pressure and the excess one: with the excess pore pressures alone (the
// last run of the soil's stresses) it, its head and its suction are not offered; with the steady ones of the step
// or of the groundwater file they are.
TEST_F(Result2DLoaderTest, WaterPressuresAreOfferedOnlyWithTheSteadyPorePressures) {
  using enum TContourType;
  const auto points = static_cast<std::size_t>(3 * FModel->SoilElementList().Count());
  // Five runs of one value per soil stress point. All are -1, as only the presence of the
  // pressures matters here.
  Floats("SOILSTP") = std::vector<double>(5 * points, -1.0);
  const struct {
    const char* Name;
    bool InStep, InGroundwaterFile;
  } cases[] = {
      {"steady of the step", true, false}, {"steady of the water", false, true}, {"excess alone", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The contents are shared by the cases, so both places are cleared before the block is written
    // to the one under test.
    FStep.Blocks.Floats.erase("WPINIT_");
    FWater.Blocks.Floats.erase("WPINIT_");
    if (c.InStep) Floats("WPINIT_") = std::vector<double>(points, -10.0);
    if (c.InGroundwaterFile) FWater.Blocks.Floats["WPINIT_"] = std::vector<double>(points, -10.0);
    WriteAll();
    // The case with neither block must load without an error as well; it only offers fewer types.
    ASSERT_EQ(Load(), std::vector<std::string>{});
    const bool steady = c.InStep || c.InGroundwaterFile;
    EXPECT_FALSE(NotPresent(ctPExcess));
    for (const TContourType type : {ctPSteady, ctPWater, ctPActive, ctGWHead, ctSuction, ctEffSuction})
      EXPECT_EQ(NotPresent(type), !steady) << ContourTypeCaptions()[type];
  }
}

// Increments and phase displacements, and the strains of them, only where the step holds their block.
TEST_F(Result2DLoaderTest, IncrementsAndPhaseDisplacementsAreOfferedOnlyWhereTheStepHoldsThem) {
  using enum TContourType;
  // Returns one flag per type in the order asked, so a failed comparison shows which of the four
  // types differs.
  const auto absent = [&](std::initializer_list<TContourType> ATypes) {
    std::vector<bool> flags;
    for (const TContourType type : ATypes) flags.push_back(NotPresent(type));
    return flags;
  };
  const std::vector<bool> yes(4, true), no(4, false);
  // Two different fields are used for the increments and the phase displacements, each in its own
  // block.
  Floats("DUTOT__") = step_result_files_2d::NodeDisplacements2D(*FModel, 1);
  Floats("DUTOTPH") = step_result_files_2d::NodeDisplacements2D(*FModel, Step);
  WriteAll();
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(absent({ctdUx, ctdUtot, ctdEpsxx, ctIncrementalVolumetricStrain}), no);
  EXPECT_EQ(absent({ctPUx, ctPUtot, ctPEpsxx, ctPhaseVolumetricStrain}), no);
  // One block is taken out and the other left empty, so both ways of having no data are covered;
  // they must give the same result.
  FStep.Blocks.Floats.erase("DUTOT__");
  Floats("DUTOTPH") = {};
  WriteAll();
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(absent({ctdUx, ctdUtot, ctdEpsxx, ctIncrementalVolumetricStrain}), yes);
  EXPECT_EQ(absent({ctPUx, ctPUtot, ctPEpsxx, ctPhaseVolumetricStrain}), yes);
  // The total displacements come from another block and must not be withdrawn with these.
  EXPECT_EQ(absent({ctUx, ctUtot, ctEpsxx, ctTotalVolumetricStrain}), no);
}

// --- plastic points and history ----------------------------------------------------------

TEST_F(Result2DLoaderTest, PlasticHistoryRecordsOfFourOrFiveValues) {
  const std::int32_t points = 3 * FModel->SoilElementList().Count();
  // The width of a record is found from the size of the block: with 12 stress points, 48 values
  // mean four per point and 60 mean five.
  for (const std::int32_t width : {4, 5}) {
    SCOPED_TRACE(width);
    std::vector<std::int32_t> values(static_cast<std::size_t>(points * width), 1);
    // Element 1, stress point 0 (point 3): (1, 0, 1, 1[, 1]).
    values[static_cast<std::size_t>(3 * width + 1)] = 0;
    Ints("IPLHIST") = values;
    WriteAll();
    ASSERT_TRUE(Load().empty());
    TPlasticPointSet expected({TPlasticPointState{1}, TPlasticPointState{3}, TPlasticPointState{5}});
    // The fifth flag adds the state 6; records of four values cannot express it.
    if (width == 5) expected.Include(TPlasticPointState{6});
    EXPECT_EQ(SoilPoint(1, 0).IPLHistory(), expected);
  }
  // For 12 points these are 49, 36 and 5 values. The last is a multiple of five but far from 60,
  // so the size must match the number of points and not only the width.
  for (const std::int32_t count : {points * 4 + 1, points * 3, 5}) {
    SCOPED_TRACE(count);
    Ints("IPLHIST") = std::vector<std::int32_t>(static_cast<std::size_t>(count), 1);
    WriteAll();
    EXPECT_EQ(Load(), Only("Wrong size of XXX.IPLHISTI"));
  }
  // A missing history empties every soil stress point's.
  FStep.Blocks.Ints.erase("IPLHIST");
  WriteAll();
  ASSERT_TRUE(Load().empty());
  // The loads before filled this history, so the empty set shows that a missing block clears old
  // states.
  EXPECT_TRUE(SoilPoint(1, 0).IPLHistory().Empty());
}

// An empty block states no plastic state: the soil's and the interfaces' points have none (none is elastic), and
// the plastic points are not offered.
TEST_F(Result2DLoaderTest, AnEmptyPlasticPointBlockLeavesEveryPointWithoutAState) {
  WriteAll();
  ASSERT_TRUE(Load().empty());
  // Makes sure the first load did set a state; otherwise the checks after the second load would
  // pass without testing anything.
  ASSERT_NE(SoilPoint(1, 1).IPL(), 0);
  ASSERT_TRUE(FModel->ResultData()->IsContourTypePresent(TContourType::ctPlasticPoint));
  Ints("PLASGPS") = {};
  WriteAll();
  ASSERT_TRUE(Load().empty());
  // HasIPL is asked and not IPL, because a code of 0 would be a state of its own and not the
  // absence of one.
  for (const TSoilElem* element : FModel->SoilElementList())
    for (std::int32_t j = 0; j < 3; ++j) EXPECT_FALSE(element->GetStressPoint(j)->HasIPL());
  // Both structure types whose points have codes in this block must be emptied as well, at every
  // stress point.
  for (const TStructureType type : {TStructureType::fsInterface, TStructureType::fsDiscontinuity2D})
    for (const TStructure* structure : FModel->GetStructureTypeList(type))
      for (std::int32_t k = 0; k < structure->NrStressPoints(); ++k)
        EXPECT_FALSE(structure->GetStressPoints(k)->HasIPL());
  EXPECT_FALSE(FModel->ResultData()->IsContourTypePresent(TContourType::ctPlasticPoint));
}

TEST_F(Result2DLoaderTest, FilteredElementsKeepTheirPlaceInThePlasticPoints) {
  FModel->SoilElementList().Items(0)->SetIsFiltered(true);
  // A mark that must survive, since the values of a filtered element are skipped.
  SoilPoint(0, 1).SetIPL(17);
  WriteAll();
  ASSERT_TRUE(Load().empty());
  EXPECT_EQ(SoilPoint(0, 1).IPL(), 17);
  // The skipped element still uses up its three places in the block. If it did not, element 2
  // would receive the codes of element 1.
  EXPECT_EQ(SoilPoint(2, 1).IPL(), SoilPlasticCodeOf(2, 1));
}

TEST_F(Result2DLoaderTest, PlasticPointsTooShortForTheStructuresAreAnError) {
  std::vector<std::int32_t>& values = Ints("PLASGPS");
  // Leaves all 12 codes of the soil and only four for the structures, so the block ends within
  // their part.
  values.resize(static_cast<std::size_t>(3 * FModel->SoilElementList().Count() + 4));
  WriteAll();
  EXPECT_EQ(Load(), Only("Wrong size of XXX.PLASGPSI"));
  // The soil part was read before the structures ran short.
  EXPECT_EQ(SoilPoint(3, 1).IPL(), SoilPlasticCodeOf(3, 1));
}

// --- material sets and structure status --------------------------------------------------

TEST_F(Result2DLoaderTest, SoilMaterialSetsTakeTheValueAtEachClustersFirstElement) {
  // Clusters of two elements each (materials 1 "Sand" and 2 "Clay"): 2 2 | 1 2.
  Ints("SOILSET") = {2, 2, 1, 2};
  WriteAll();
  ASSERT_TRUE(Load().empty());
  EXPECT_EQ(FModel->Clusters().Items(0)->SoilMatNo(), 2);
  EXPECT_EQ(FModel->Clusters().Items(1)->SoilMatNo(), 1);
  // A filtered first cluster keeps its material; the second still reads position 2.
  FModel->Clusters().Items(0)->SetIsFiltered(true);
  Ints("SOILSET") = {1, 1, 2, 1};
  WriteAll();
  ASSERT_TRUE(Load().empty());
  // The block says 1 for this cluster; the 2 is left from the first load.
  EXPECT_EQ(FModel->Clusters().Items(0)->SoilMatNo(), 2);
  EXPECT_EQ(FModel->Clusters().Items(1)->SoilMatNo(), 2);
  // A block too short for the clusters is an error, not a read past its end.
  Ints("SOILSET") = {1, 1};
  // Two values end before position 2, where the second cluster begins.
  WriteAll();
  EXPECT_EQ(Load(), Only("Wrong size of XXX.SOILSETI"));
}

TEST_F(Result2DLoaderTest, StructureStatusPerStructureCarriesMaterialAndEnabledState) {
  // The sign carries the enabled state and the magnitude the material: -4 is material 4 switched
  // off, and 6 is material 6 switched on.
  Ints("PLATSET") = {-4, 6};
  // The lowest integer cannot be negated within 32 bits, so it needs its own rule.
  Ints("PLATLOW") = {std::numeric_limits<std::int32_t>::min(), 1};
  // One value for the two interfaces, which makes the count wrong.
  Ints("INTFSET") = {2};
  WriteAll();
  auto loader = Loader();
  // The status readers are called directly, so the file has to be opened by hand first.
  loader->OpenStep(StepFileName(FProject, Step));
  TStructureList& plates = FModel->GetStructureTypeList(TStructureType::fsPlate2D);
  ASSERT_EQ(plates.Count(), 2);
  loader->ReadStructureStatus(TStructureType::fsPlate2D, loader->StepIntegers("PLATSET"));
  EXPECT_EQ(plates.Items(0)->MaterialID(), 4);
  EXPECT_FALSE(plates.Items(0)->Enabled());
  EXPECT_EQ(plates.Items(1)->MaterialID(), 6);
  EXPECT_TRUE(plates.Items(1)->Enabled());
  // The least integer has no magnitude: it switches off with the largest material number.
  loader->ReadStructureStatus(TStructureType::fsPlate2D, loader->StepIntegers("PLATLOW"));
  EXPECT_EQ(plates.Items(0)->MaterialID(), std::numeric_limits<std::int32_t>::max());
  EXPECT_FALSE(plates.Items(0)->Enabled());
  EXPECT_TRUE(loader->Errors().empty());
  // A count other than the structures' is recorded; the values there are still read.
  loader->ReadStructureStatus(TStructureType::fsInterface, loader->StepIntegers("INTFSET"));
  EXPECT_EQ(loader->Errors(), Only("Wrong size of INTFSET"));
  EXPECT_EQ(FModel->GetStructureTypeList(TStructureType::fsInterface).Items(0)->MaterialID(), 2);
}

TEST_F(Result2DLoaderTest, ChainStatusReadsOneTypeAfterTheOther) {
  TStructureList& plates = FModel->GetStructureTypeList(TStructureType::fsPlate2D);
  TStructureList& interfaces = FModel->GetStructureTypeList(TStructureType::fsInterface);
  ASSERT_EQ(plates.GetNrChains(), 2);
  // The chain count reaches up to the highest chain number, so the interfaces take four places
  // although only the chains 3 and 4 exist.
  ASSERT_EQ(interfaces.GetNrChains(), 4);  // chains 3 and 4
  // The first two values belong to the plate chains and the other four to the interfaces. The two
  // zeros fill the places of the interface chains 1 and 2, which have no structure.
  Ints("CHAINST") = {5, -6, 0, 0, 7, -8};
  WriteAll();
  auto loader = Loader();
  loader->OpenStep(StepFileName(FProject, Step));
  // Shared by the calls that follow: each one starts at this position and moves it on by the
  // number of chains of its type, from 0 to 2 and then to 6. The types must therefore be read in
  // the order in which the file stores them.
  std::int32_t position = 0;
  loader->ReadChainStatusAt(TStructureType::fsPlate2D, loader->StepIntegers("CHAINST"), position);
  EXPECT_EQ(position, 2);
  loader->ReadChainStatusAt(TStructureType::fsInterface, loader->StepIntegers("CHAINST"), position);
  EXPECT_EQ(position, 6);
  EXPECT_TRUE(loader->Errors().empty());
  EXPECT_EQ(plates.Items(0)->MaterialID(), 5);
  EXPECT_TRUE(plates.Items(0)->Enabled());
  EXPECT_EQ(plates.Items(1)->MaterialID(), 6);
  EXPECT_FALSE(plates.Items(1)->Enabled());
  // The first interface is on chain 3, so it reads position 2 + 2 = 4, the value 7.
  EXPECT_EQ(interfaces.Items(0)->MaterialID(), 7);
  EXPECT_EQ(interfaces.Items(1)->MaterialID(), 8);
  EXPECT_FALSE(interfaces.Items(1)->Enabled());
  // Past the block's end: an error, and the position stays.
  loader->ReadChainStatusAt(TStructureType::fsPlate2D, loader->StepIntegers("CHAINST"), position);
  EXPECT_EQ(loader->Errors(), Only("Wrong size of CHAINST"));
  // The block has six values, so position 6 is just past its end and the failed call must not move
  // it further.
  EXPECT_EQ(position, 6);
}

// --- step summaries ----------------------------------------------------------------------

class Result2DStepResultsTest : public Result2DLoaderTest {
protected:
  // Builds on the base fixture and adds one phase that runs from step 0 to step 5 and is marked as
  // having results.
  void SetUp() override {
    Result2DLoaderTest::SetUp();
    auto* phase = new TPhaseData();
    phase->SetPhaseNr(1);
    phase->SetFirstStepNr(0);
    phase->SetLastStepNr(Step);
    phase->SetHasResults(true);
    FPhases.Add(phase);
  }
  TPhaseDataList FPhases;
};

TEST_F(Result2DStepResultsTest, AStepSummaryFillsTheStepResult) {
  WriteAll();
  // Remembers the figure of the data model, to show later that the summaries are stored in the
  // step results only.
  const double facPre = FModel->CalcInfo()->FacPre();
  // The initial step gets a full copy of the blocks of step 5, with only the header changed.
  // Differences between the two results therefore come from how an initial step is read, not from
  // its data.
  TBlockFile2DContents initial = FStep;
  initial.Blocks.Header = StepFileHeader2D("MENU");
  WriteBlockFile(StepFileName(FProject, 0), initial);
  // With the second plate switched off, the list stored for the phase has only the number 1.
  FModel->GetStructureTypeList(TStructureType::fsPlate2D).Items(1)->SetEnabled(false);
  TPhaseResults results(&FPhases, &FDir, false);
  // The phase covers steps 0 to 5, but only two of them have files. The files must therefore be
  // written before the results object is made.
  ASSERT_EQ(results.Steps().Count(), 2);
  auto loader = Loader();
  // One loader reads both steps in turn, so the figures of the first must not leak into the
  // second.
  for (const std::int32_t step : {0, Step}) EXPECT_TRUE(loader->LoadStepResults(*results.GetStepResults(step)));
  const TStepResult& last = *results.GetStepResults(Step);
  EXPECT_EQ(last.CalcInfo()->CalculationType(), TCalculationType::calPlastic);
  EXPECT_DOUBLE_EQ(last.CalcInfo()->FacPre(), 1.25);
  EXPECT_DOUBLE_EQ(last.Reached()->MSf(), MultiplierOf(Step, 7));
  EXPECT_DOUBLE_EQ(last.Reached()->ForceY(), ReachedForces2DOf(Step)[1]);
  // The initial step has its figures but no step records.
  const TStepResult& first = *results.GetStepResults(0);
  EXPECT_EQ(first.CalcInfo()->CalculationType(), TCalculationType::calInitial);
  EXPECT_DOUBLE_EQ(first.CalcInfo()->FacPre(), 1.25);
  // The multipliers are present in the copied file; the 0 shows that they are not taken for an
  // initial step.
  EXPECT_DOUBLE_EQ(first.Reached()->MSf(), 0.0);
  // The phase's last step stores the enabled structures, one-based per type.
  TPhaseResult& phase = *results.GetPhaseResult(1);
  EXPECT_EQ(phase.GetEnabledStructures(TStructureType::fsPlate2D).Count(), 1);
  EXPECT_EQ(phase.GetEnabledStructures(TStructureType::fsPlate2D).Items(0), 1);
  // The data model's own step is untouched.
  EXPECT_EQ(FModel->CalcInfo()->FacPre(), facPre);
}

TEST_F(Result2DStepResultsTest, AFailedStepFailsEveryLaterStepOfTheSameLoader) {
  // One value fewer than the 26 needed makes step 5 fail.
  Floats("MULTIPN").pop_back();
  WriteAll();
  // The initial step has a sound file, so its failure below can only come from the error recorded
  // before.
  WriteBlockFile(StepFileName(FProject, 0), StepFile2DOf(*FModel, 0, 1));
  TPhaseResults results(&FPhases, &FDir, false);
  auto loader = Loader();
  EXPECT_FALSE(loader->LoadStepResults(*results.GetStepResults(Step)));
  EXPECT_FALSE(loader->LoadStepResults(*results.GetStepResults(0)));
  // The second call adds no line of its own; the list still holds the single cause.
  EXPECT_EQ(loader->Errors(), Only("Wrong size of XXX.MULTIPNR"));
  // Its figures are reset to none before the error gate.
  EXPECT_TRUE(std::isnan(results.GetStepResults(0)->CalcInfo()->FacPre()));
}

TEST_F(Result2DStepResultsTest, ThePhaseSummariesLoadThroughTheStepDataLoader) {
  // Two steps of the phase get files with different forces, so each result can be matched to its
  // own step.
  for (const std::int32_t step : {3, Step}) {
    FStep = StepFile2DOf(*FModel, step, 1);
    WriteBlockFile(StepFileName(FProject, step), FStep);
  }
  TPhaseResults results(&FPhases, &FDir, false);
  // Goes through the general step-data loader, which has to reach the 2D loader by itself.
  auto loader = TDataLoader::GetDataLoader(FModel.get(), &FDir);
  ASSERT_TRUE(loader->LoadPhaseResults(results)) << loader->LoadProblems();
  EXPECT_DOUBLE_EQ(results.GetStepResults(3)->Reached()->ForceX(), ReachedForces2DOf(3)[0]);
  EXPECT_DOUBLE_EQ(results.GetStepResults(Step)->Reached()->ForceX(), ReachedForces2DOf(Step)[0]);
}

TEST_F(Result2DLoaderTest, AnUnreadableStepFileIsOneErrorAndNothingIsRead) {
  WriteAll();
  // Overwrites the step file written just before, so it has to come after WriteAll. The other
  // files stay readable.
  FProject.WriteDataFile(".005", "not a block file");
  const std::vector<std::string> errors = Load();
  ASSERT_EQ(errors.size(), 1u);
  // Only the file name is required in the message, so its wording may change without breaking this
  // test.
  EXPECT_NE(errors[0].find("data.005"), std::string::npos) << errors[0];
  EXPECT_EQ(FModel->CalcInfo()->CalculationType(), TCalculationType::calUndefined);
}

}  // namespace result_2d_loader_test
}  // namespace qvx
