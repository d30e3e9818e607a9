// The 3D step-result loader over step, phase, groundwater and H00 files written
// from the two tetrahedra: which files each call type opens, the step's
// calculation information and result availability, the shared readers of the
// result-loader base, the block access of structure readers, and what a bad
// file does (one error line, values read before stay).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/DataLoaderClasses.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/Result3DLoader.h"
#include "loaders/resultfiles/ZinLoader.h"
#include "loaders/resultfiles/ZmsLoader.h"
#include "model/CalcInfo.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StrainBuffer.h"
#include "tests/support/FakeDataLoaderServices.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolderFiles.h"
#include "tests/support/ResultSideFiles.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/StepResultFiles.h"

namespace qvx {
namespace result_3d_loader_test {

using namespace qvx::test;
using TResultType = TStructureForces::TResultType;
using TResultTypeVector = TStructureForces::TResultTypeVector;

// Binary mode keeps the bytes as they are on disk, so offsets found in the string are file
// offsets. A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reaches what the readers of later loaders reach: an open step file, the
// structure-block access and the base's protected readers.
class TTestLoader : public TResult3DLoader {
public:
  using TResult3DLoader::TResult3DLoader;
  // Lets a test run one reader against a step file without going through Load and its whole
  // reading order. A second call replaces the file that was open.
  void OpenStep(const std::string& AFileName) {
    FXXXBinFile = std::make_unique<TBinaryFile>(AFileName, cmCacheOnDemand, imFullIndex);
  }
  void OpenPhase(const std::string& AFileName) { FLXXBinFile = std::make_unique<TBinaryFile>(AFileName, true); }
  // The code is used directly as the table index, so it must be non-negative and lie within the
  // table.
  void MapCode(std::int32_t ACode, TStructureType AType) { FStructureTypes[static_cast<std::size_t>(ACode)] = AType; }
  using TResult3DLoader::FindFloatBlock;
  using TResult3DLoader::ReadCumulativeNodeCoordinates;
  using TResult3DLoader::ReadStructureFloatBlock;
};

// Tests change FStep or the model first and write the files afterwards, since nothing reaches the
// folder until a Write method is called. Every test starts with its own model and folder.
class Result3DLoaderTest : public ::testing::Test {
protected:
  // The model has to be built before FStep, because the block contents are made from it. Both file
  // numbers start at 1, so a test that expects another number knows it came from the step file.
  void SetUp() override {
    BuildTwoTetrahedraModel(*FModel);
    // As the general file gives them: the node blocks are sized from them.
    FModel->GenInfo()->SetNrSoilElements(FModel->SoilElementList().Count());
    FModel->GenInfo()->SetNrNodes(FModel->Nodes().Count());
    FModel->SetCallType(TCallType::cltCalculationResults);
    FModel->SetStepNr(Step);
    FModel->SetLFile(1);
    FModel->SetWFile(1);
    FStep = StepFile3DOf(*FModel, Step, 1);
  }

  // Writes FStep as it stands now. A later change to FStep reaches the loader only after another
  // call.
  void WriteStep() { WriteBlockFile(StepFileName(FProject, Step), FStep); }
  void WritePhaseAndWater(std::int32_t AFile) {
    WriteBlockFile(PhaseFileName(FProject, AFile), PhaseFile3DOf(*FModel, AFile));
    WriteBlockFile(GroundwaterFileName(FProject, AFile), GroundwaterFile3DOf(*FModel, AFile));
  }
  // Rewrites the phase and groundwater files with their standard contents. A test that wants its
  // own phase file 1 must therefore write it after this call.
  void WriteAll() {
    WriteStep();
    WritePhaseAndWater(1);
  }
  // The loader borrows the model and the project folder, so it must not outlive the fixture.
  // Errors are kept per loader, so a fresh one starts with none.
  std::unique_ptr<TTestLoader> Loader() { return std::make_unique<TTestLoader>(FModel.get(), &FDir); }
  // An empty list means the load succeeded. The model is not reset between calls: what an earlier
  // load stored is still there unless the next one replaces it.
  std::vector<std::string> Load() {
    auto loader = Loader();
    loader->Load();
    return loader->Errors();
  }

  static constexpr std::int32_t Step = 5;
  ScopedToggles FToggles;
  // The declaration order matters from here: the project folder is built from the temporary folder
  // and the project directory from the project folder, and members are initialised in the order
  // they are declared.
  ScopedTempFolder FFolder;
  TProjectFolder FProject{FFolder.Folder(), "dam"};
  TProjectDir FDir{FProject.ProjectFile(), "", omNormal};
  std::unique_ptr<TDataModel> FModel = CreateDataModel();
  TBlockFileContents FStep;
};

// --- files by call type --------------------------------------------------------------------

TEST_F(Result3DLoaderTest, AFullLoadReadsTheStepInformation) {
  WriteAll();
  ASSERT_TRUE(Load().empty());
  const TCalcInfo& info = *FModel->CalcInfo();
  const TReached& reached = *FModel->Reached();
  EXPECT_EQ(info.CalculationType(), TCalculationType::calPlastic);
  EXPECT_FALSE(info.UpdatedMesh());
  EXPECT_EQ(info.KernelVersion(), "24.1.0.512");
  EXPECT_DOUBLE_EQ(reached.ExtraPol(), 0.5);
  EXPECT_DOUBLE_EQ(info.FacPre(), 1.25);
  EXPECT_DOUBLE_EQ(reached.RelStiff(), 0.75);
  // The written forces depend on the step number: X is the step, Y twice the step and Z minus
  // three times the step, here -15. Figures of another step would not match.
  EXPECT_DOUBLE_EQ(reached.ForceZ(), -3.0 * Step);
  ASSERT_EQ(info.IterInfo().Count(), 2);
  EXPECT_TRUE(FModel->StressInStressPoints());
  // Every structure is in its type's list, with its force records.
  EXPECT_EQ(FModel->GetStructureTypeList(TStructureType::fsInterface).Count(), 2);
  EXPECT_GT(FModel->GetStructureTypeList(TStructureType::fsPlate).Items(0)->Forces().Count(), 0);
}

TEST_F(Result3DLoaderTest, AMissingPhaseFileIsAnErrorOnlyForTheCallTypesThatNeedOne) {
  WriteStep();
  EXPECT_EQ(Load(), std::vector<std::string>{"Unable To find: " + FDir.GetLXX(1)});
  // The step's figures come after the error: they are not read.
  EXPECT_TRUE(FModel->CalcInfo()->IterInfo().Count() == 0);

  // The folder is unchanged and still has no phase file, so the call type alone decides whether
  // that is an error.
  FModel->SetCallType(TCallType::cltPreviewIntermediateResults);
  EXPECT_TRUE(Load().empty());
  EXPECT_EQ(FModel->CalcInfo()->IterInfo().Count(), 2);
}

TEST_F(Result3DLoaderTest, GeneratedMeshViewsReadTheH00FileAndNoStepFile) {
  WriteAll();
  FModel->SetCallType(TCallType::cltGeneratedMesh);
  // The marker shows whether a step file was read: WriteAll did write one, and reading it would
  // replace the text with the version from its header.
  FModel->CalcInfo()->SetKernelVersion("before");
  // Without H00 file: no error.
  EXPECT_TRUE(Load().empty());
  EXPECT_EQ(FModel->CalcInfo()->KernelVersion(), "before");

  // With one: its safety pairs are read (no step file is open).
  TBlockFileContents h00 = H00FileOf(*FModel);
  // The block holds pairs of a one-based cluster number and a structure code, with 0 for soil. The
  // pair (2, 0) thus means the second cluster, which is Items(1).
  h00.Ints["SAFETYC"] = {2, 0};
  WriteBlockFile(H00FileName(FProject), h00);
  EXPECT_TRUE(Load().empty());
  EXPECT_TRUE(FModel->SafetyData().IsParticipating(FModel->Clusters().Items(1)));
  EXPECT_EQ(FModel->CalcInfo()->KernelVersion(), "before");
}

TEST_F(Result3DLoaderTest, ResultsWithoutStepStillReadThePhaseFile) {
  WriteAll();
  TBlockFileContents phase = PhaseFile3DOf(*FModel, 1);
  // The pair (1, 0) marks the first soil cluster, so participation of Items(0) below can only come
  // from this phase file.
  phase.Ints["SAFETYC"] = {1, 0};
  WriteBlockFile(PhaseFileName(FProject, 1), phase);
  // A negative step number stands for no step. The file of step 5 is in the folder but stays
  // unread, which is why the iteration list is empty below.
  FModel->SetStepNr(-1);
  EXPECT_TRUE(Load().empty());
  EXPECT_TRUE(FModel->SafetyData().IsParticipating(FModel->Clusters().Items(0)));
  EXPECT_EQ(FModel->CalcInfo()->IterInfo().Count(), 0);
  // Without step file every result the step file would tell about is missing.
  EXPECT_FALSE(FModel->ResultData()->IsContourTypePresent(TContourType::ctVtot));
  EXPECT_FALSE(FModel->ResultData()->IsContourTypePresent(TContourType::ctPlasticPointHistoryCap));
}

TEST_F(Result3DLoaderTest, TheStepFileNamesThePhaseAndGroundwaterFilesOpened) {
  // The step file's number wins over the 1 that SetUp gave the model. Without an "SITGWNS" block
  // the groundwater file takes the same number.
  FStep.Ints["LXXFILE"] = {3};
  WriteStep();
  // Only files with number 3 exist in this folder. Had the loader kept to number 1, the missing
  // phase file would have been reported.
  WritePhaseAndWater(3);
  TBlockFileContents phase = PhaseFile3DOf(*FModel, 3);
  phase.Ints["SAFETYC"] = {2, 0};
  WriteBlockFile(PhaseFileName(FProject, 3), phase);
  EXPECT_TRUE(Load().empty());
  EXPECT_EQ(FModel->LFile(), 3);
  EXPECT_EQ(FModel->WFile(), 3);
  EXPECT_TRUE(FModel->SafetyData().IsParticipating(FModel->Clusters().Items(1)));

  // A groundwater file 3 that cannot be read shows that it is opened: one error line.
  FModel->SetLFile(1);
  // The file exists but has no block structure, so opening it fails instead of being passed over
  // as a missing file.
  FProject.WriteDataFile(".w03", "not a block file");
  const std::vector<std::string> errors = Load();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_FALSE(errors[0].empty());

  // "SITGWNS" names another groundwater file than the phase file.
  FStep.Ints["SITGWNS"] = {4};
  WriteStep();
  // This makes groundwater file 3 readable again. No groundwater file 4 is written, yet the load
  // below reports nothing: a missing groundwater file is no error, unlike a missing phase file.
  WritePhaseAndWater(3);
  FModel->SetLFile(1);
  EXPECT_TRUE(Load().empty());
  EXPECT_EQ(FModel->LFile(), 3);
  EXPECT_EQ(FModel->WFile(), 4);
}

TEST_F(Result3DLoaderTest, TheNewKernelRouteReadsOnlyTheFileNumbers) {
  FStep.Ints["LXXFILE"] = {2};
  WriteStep();
  SetHiddenSetting("VISTAR_TESSIK", true);
  // Starts from false, so that the true found after the load must have been set by it.
  FModel->SetStressInStressPoints(false);
  FModel->CalcInfo()->SetKernelVersion("before");
  // Phase file 2 was never written. With this call type the ordinary route would report that, so
  // an empty error list shows that the phase file is not asked for on this route.
  EXPECT_TRUE(Load().empty());
  EXPECT_EQ(FModel->LFile(), 2);
  EXPECT_TRUE(FModel->StressInStressPoints());
  EXPECT_EQ(FModel->CalcInfo()->KernelVersion(), "before");
  EXPECT_EQ(FModel->CalcInfo()->IterInfo().Count(), 0);
}

TEST_F(Result3DLoaderTest, PhaseSettingsReadOnlyTheFileNumbers) {
  FStep.Ints["LXXFILE"] = {7};
  WriteStep();
  FModel->CalcInfo()->SetKernelVersion("before");
  // Neither phase file 7 nor groundwater file 7 exists. Only the numbers are taken over, and the
  // kernel version stays at its marker because the header is not evaluated.
  Loader()->LoadPhaseSettings();
  EXPECT_EQ(FModel->LFile(), 7);
  EXPECT_EQ(FModel->WFile(), 7);
  EXPECT_EQ(FModel->CalcInfo()->KernelVersion(), "before");
}

TEST_F(Result3DLoaderTest, PreviewsDoNotKeepStressesInStressPoints) {
  WriteAll();
  FModel->SetCallType(TCallType::cltPreview);
  EXPECT_TRUE(Load().empty());
  EXPECT_FALSE(FModel->StressInStressPoints());
}

TEST_F(Result3DLoaderTest, AnUnreadableStepFileIsOneErrorAndNothingIsRead) {
  FProject.WriteDataFile(".005", std::string(200, 'x'));
  WritePhaseAndWater(1);
  // The loader is kept instead of using the fixture's Load, because the last check needs its state
  // after the error: a loader that failed refuses to load result groups as well.
  auto loader = Loader();
  EXPECT_FALSE(loader->Load());
  ASSERT_EQ(loader->Errors().size(), 1u);
  EXPECT_EQ(FModel->CalcInfo()->IterInfo().Count(), 0);
  EXPECT_FALSE(loader->LoadResultGroups(ResultGroupSetOf({36})));
}

TEST_F(Result3DLoaderTest, ABlockCutShortInTheFileIsAnErrorAndKeepsWhatWasRead) {
  WriteAll();
  // The step file loses its last data bytes: the blocks read on demand near its end
  // cannot be read. The cut is made before the block that records the writing
  // program (its length follows the folder the writer ran in), into the data.
  const std::string name = StepFileName(FProject, Step);
  std::string bytes = ReadBytes(name);
  // The last occurrence is taken, since the bytes are searched as plain text and the name could
  // also turn up earlier in the file.
  const std::size_t application = bytes.rfind(kApplicationBlockName);
  // Without that block the cut is measured from the end of the file. If the block began at byte
  // 5000, the first 4800 bytes would stay. The file must hold more than 200 bytes before the cut
  // point, or the unsigned subtraction would wrap.
  bytes.resize((application == std::string::npos ? bytes.size() : application) - 200);
  WriteBytesFile(name, bytes);
  auto loader = Loader();
  // These groups take their values from stress point blocks, so the load has to fetch block data
  // and not just the index of the file.
  FModel->SetLoadedResultGroups(ResultGroupSetOf({35, 36, 37}));
  EXPECT_FALSE(loader->Load());
  EXPECT_FALSE(loader->Errors().empty());
}

// --- step information ----------------------------------------------------------------------

TEST_F(Result3DLoaderTest, TheHeaderKeywordsGiveTheCalculationType) {
  struct Case {
    const char* Keywords;
    TCalculationType Type;
    bool Updated;
  };
  for (const Case& c :
       {Case{"", TCalculationType::calInitial, false}, Case{"PLAS DYNA", TCalculationType::calDynamic, false},
        Case{"UPDA CONS", TCalculationType::calConsolidation, false},
        Case{"UPDA", TCalculationType::calUpdatedMesh, true},
        Case{"GWAT MENU", TCalculationType::calGroundwater, false}}) {
    // All cases run on the same model. The one after "UPDA" expects the flag to be false, so it
    // also checks that a load clears what the previous one set.
    SCOPED_TRACE(c.Keywords);
    FStep.Header = StepFileHeader(c.Keywords);
    WriteAll();
    ASSERT_TRUE(Load().empty());
    EXPECT_EQ(FModel->CalcInfo()->CalculationType(), c.Type);
    EXPECT_EQ(FModel->CalcInfo()->UpdatedMesh(), c.Updated);
  }
}

// The version is taken from the first header line only, and only if that line has at least 24
// characters. Otherwise the model keeps the version it had.
TEST_F(Result3DLoaderTest, TheKernelVersionFollowsTheFirstBlankFromColumn23) {
  struct Case {
    std::string FirstLine;
    std::string Version;
  };
  // Fills columns 1 to 22, so the text appended to it starts at column 23. In "KRN 1.2 beta" the
  // first blank is at column 26 and the version runs from column 27 to the end of the line, later
  // blanks included.
  const std::string col22(22, '-');
  for (const Case& c : {Case{col22 + "A", "before"},               // 23 characters: unchanged
                        Case{col22 + "AB", "AB"},                  // 24, no blank: all of it
                        Case{col22 + "KRN 1.2 beta", "1.2 beta"},  // after the first blank
                        Case{"x", "before"}}) {
    SCOPED_TRACE(c.FirstLine);
    // Reset in each pass, as otherwise the version of the case before could pass for the result of
    // this one.
    FModel->CalcInfo()->SetKernelVersion("before");
    // The second line checks that neither the line end nor the text after it gets into the
    // version.
    FStep.Header = c.FirstLine + "\r\nsecond line";
    WriteAll();
    ASSERT_TRUE(Load().empty());
    EXPECT_EQ(FModel->CalcInfo()->KernelVersion(), c.Version);
  }
}

// The block lists the first figure of all iterations, then the second figure of all, and so on.
// With 2 iterations of 15 figures, figure f of iteration i is value 2 * f + i: figure 14 of
// iteration 1 is value 2 * 14 + 1 = 29.
TEST_F(Result3DLoaderTest, IterationFiguresAreStoredFigureByFigure) {
  WriteAll();
  ASSERT_TRUE(Load().empty());
  const TIterInfoList& list = FModel->CalcInfo()->IterInfo();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_DOUBLE_EQ(GetIterInfoValue(*list.Items(1), 0), 1.0);      // value 1
  EXPECT_DOUBLE_EQ(GetIterInfoValue(*list.Items(1), 14), 1401.0);  // value 29
  EXPECT_DOUBLE_EQ(FModel->Reached()->GlobalError(), 1.0);

  // 31 values: a size error, the list as it was.
  FStep.Floats["ITERINF"].push_back(7.0);
  WriteAll();
  EXPECT_EQ(Load(), std::vector<std::string>{"Wrong size of XXX.ITERINFR"});
  EXPECT_EQ(FModel->CalcInfo()->IterInfo().Count(), 2);
}

TEST_F(Result3DLoaderTest, ShortCalculationBlocksAreSizeErrors) {
  for (const char* block : {"CALINFO", "FORCES_"}) {
    SCOPED_TRACE(block);
    // Rebuilds the model and FStep in each pass. Without it the "CALINFO" block shortened in the
    // first pass would still be short in the second, and its error would appear in place of the
    // one for "FORCES_".
    SetUp();
    FStep.Floats[block] = {1.0, 2.0};
    WriteAll();
    // The message is made of the block name and an R for a block of floating-point values, so
    // "CALINFO" is reported as "XXX.CALINFOR".
    EXPECT_EQ(Load(), std::vector<std::string>{std::string("Wrong size of XXX.") + block + "R"});
  }
}

TEST_F(Result3DLoaderTest, MissingBlocksMarkTheirContourTypesNotPresent) {
  // Six values per node: three components for each of the two vectors.
  FStep.Floats["VELACC1"] = std::vector<double>(6 * static_cast<std::size_t>(FModel->Nodes().Count()), 1.0);
  WriteAll();
  ASSERT_TRUE(Load().empty());
  const TResultData& data = *FModel->ResultData();
  // Velocities and accelerations come from "VELACC1" alone.
  EXPECT_TRUE(data.IsContourTypePresent(TContourType::ctVtot));
  EXPECT_TRUE(data.IsContourTypePresent(TContourType::ctAgx));
  EXPECT_TRUE(data.IsContourTypePresent(TContourType::ctSPUtot));
  EXPECT_FALSE(data.IsContourTypePresent(TContourType::ctUxMin));
  EXPECT_FALSE(data.IsContourTypePresent(TContourType::ctUtotMin));
  // A plastic history is there: its types stay present.
  EXPECT_TRUE(data.IsContourTypePresent(TContourType::ctPlasticPointHistoryCap));

  // Clears the marks of the first load, so the answers below come from the second one alone. The
  // reference stays valid because the object is reset in place.
  FModel->ResultData()->Reset();
  FStep.Floats.erase("VELACC1");
  // An empty block counts as a missing one. "VELACC1" is erased while these two are only emptied,
  // and the types of all three end up marked as not present.
  FStep.Floats["UTOTPH_"] = {};
  FStep.Ints["IPLHIST"] = {};
  WriteAll();
  ASSERT_TRUE(Load().empty());
  EXPECT_FALSE(data.IsContourTypePresent(TContourType::ctVtot));
  EXPECT_FALSE(data.IsContourTypePresent(TContourType::ctAgx));
  EXPECT_FALSE(data.IsContourTypePresent(TContourType::ctSPUtot));
  EXPECT_FALSE(data.IsContourTypePresent(TContourType::ctPlasticPointHistoryLiquefaction));
}

// Increments and phase displacements, and the strains of them, only where the step holds their block.
TEST_F(Result3DLoaderTest, IncrementsAndPhaseDisplacementsAreOfferedOnlyWhereTheStepHoldsThem) {
  using enum TContourType;
  const TResultData& data = *FModel->ResultData();
  // Returns one flag per type in the order given, so a failed comparison shows by its position
  // which type differs.
  const auto present = [&](std::initializer_list<TContourType> ATypes) {
    std::vector<bool> flags;
    for (const TContourType type : ATypes) flags.push_back(data.IsContourTypePresent(type));
    return flags;
  };
  // Both have four entries, so each list of types compared with them must have exactly four as
  // well.
  const std::vector<bool> all(4, true), none(4, false);
  WriteAll();
  ASSERT_TRUE(Load().empty());
  EXPECT_EQ(present({ctdUx, ctdUtot, ctdEpsxx, ctIncrementalVolumetricStrain}), all);
  EXPECT_EQ(present({ctPUx, ctPUtot, ctPEpsxx, ctPhaseVolumetricStrain}), all);
  FModel->ResultData()->Reset();
  // Here the block is left out altogether, while "DUTOTPH" further down is written empty. Both
  // ways must hide the types.
  FStep.Floats.erase("DUTOT__");
  WriteAll();
  ASSERT_TRUE(Load().empty());
  EXPECT_EQ(present({ctdUx, ctdUtot, ctdEpsxx, ctIncrementalVolumetricStrain}), none);
  EXPECT_EQ(present({ctPUx, ctPUtot, ctPEpsxx, ctPhaseVolumetricStrain}), all);
  // The total displacements and their strains, and the phase extremes (a block of their own), stay.
  EXPECT_EQ(present({ctUx, ctEpsxx, ctTotalVolumetricStrain, ctUtot}), all);
  FModel->ResultData()->Reset();
  FStep.Floats["DUTOTPH"] = {};
  // Six values per node, a minimum and a maximum for each of the three components. They keep the
  // phase extremes available although the phase displacements themselves are empty.
  FStep.Floats["UEXTRPH"] = std::vector<double>(6 * static_cast<std::size_t>(FModel->Nodes().Count()), 1.0);
  WriteAll();
  ASSERT_TRUE(Load().empty());
  EXPECT_EQ(present({ctPUx, ctPUtot, ctPEpsxx, ctPhaseVolumetricStrain}), none);
  EXPECT_EQ(present({ctPUxMin, ctPUxMax, ctPUtotMax, ctEpsxx}), all);
}

TEST_F(Result3DLoaderTest, AStepSummaryFillsTheStepResult) {
  WriteStep();
  TPhaseDataList phases;
  auto* phase = new TPhaseData();
  phase->SetPhaseNr(1);
  phase->SetFirstStepNr(Step);
  phase->SetLastStepNr(Step);
  phase->SetHasResults(true);
  phases.Add(phase);
  TPhaseResults results(&phases, &FDir, false);
  TStepResult* step = results.GetStepResults(Step);
  ASSERT_NE(step, nullptr);
  // The model still has file number 1. If the summary stored the number from the step file in the
  // model, the last check would find 9.
  FStep.Ints["LXXFILE"] = {9};
  WriteStep();
  auto loader = Loader();
  // No phase file exists in this folder. A step summary needs nothing but the step file.
  EXPECT_TRUE(loader->LoadStepResults(*step));
  EXPECT_EQ(step->CalcInfo()->CalculationType(), TCalculationType::calPlastic);
  EXPECT_EQ(step->CalcInfo()->IterInfo().Count(), 2);
  EXPECT_DOUBLE_EQ(step->Reached()->ForceY(), 2.0 * Step);
  EXPECT_DOUBLE_EQ(step->Reached()->RelStiff(), 0.75);
  // The data model is not touched: neither its figures nor its file numbers.
  EXPECT_EQ(FModel->CalcInfo()->IterInfo().Count(), 0);
  EXPECT_EQ(FModel->LFile(), 1);
}

// --- result groups and the shared readers --------------------------------------------------

TEST_F(Result3DLoaderTest, AnEmptyGroupSetStillRunsTheRowsThatAlwaysRun) {
  WriteAll();
  // Load is not called in this test, so the flag can only be turned on by a row that runs whatever
  // groups are asked for.
  FModel->SetStressInStressPoints(false);
  EXPECT_TRUE(Loader()->LoadResultGroups({}));
  EXPECT_TRUE(FModel->StressInStressPoints());
}

// Pins the order in which readers run, because later readers work on what earlier ones have set
// up. Whoever moves, renames or adds a reader or a group row has to keep these positions and the
// row count in step.
TEST_F(Result3DLoaderTest, TheReadingOrderKeepsEveryReaderInPlace) {
  const auto order = TResult3DLoader::LoadOrder();
  // Gives the place of the reader in the order, or -1 for a name that is not in it.
  const auto position = [&](std::string_view AName) {
    for (std::size_t i = 0; i < order.size(); ++i)
      if (order[i].Step.Name == AName) return static_cast<std::ptrdiff_t>(i);
    return std::ptrdiff_t{-1};
  };
  EXPECT_EQ(position("ReadCalculationType"), 0);
  EXPECT_LT(position("FillStructureTypeList"), position("ReadResultGroups"));
  EXPECT_LT(position("ReadResultGroups"), position("CreateForces"));
  EXPECT_LT(position("ReadCablePrestress"), position("ReadRigidBodies"));
  EXPECT_EQ(order.back().Step.Name, "ReadSafetyData");
  const auto groups = TResult3DLoader::ResultGroupOrder();
  EXPECT_EQ(groups.size(), 28u);
  EXPECT_EQ(groups.front().Groups[0], 1);
  EXPECT_EQ(groups.back().Readers[0].Name, "ReadContinuousNodePairs");
}

// The box of 2 × 1 × 1 cells (12 tetrahedra, 4 stress points each).
class BoxResultsTest : public Result3DLoaderTest {
protected:
  // Replaces the base SetUp and does not call it, so the model holds only the box. That is why the
  // general figures, the step and the file numbers are set here again. The box has 12 elements and
  // thus 48 stress points.
  void SetUp() override {
    BuildBoxModel(*FModel, {2, 1, 1}, 1);
    // As the general file gives them: the result buffers are sized from them.
    FModel->GenInfo()->SetNrSoilElements(FModel->SoilElementList().Count());
    FModel->GenInfo()->SetNrNodes(FModel->Nodes().Count());
    FModel->SetCallType(TCallType::cltCalculationResults);
    FModel->SetStepNr(Step);
    FModel->SetLFile(1);
    FModel->SetWFile(1);
    FStep = StepFile3DOf(*FModel, Step, 1);
  }
  // Looks the value up by the ID of the stress point, not by its place in the file. The buffer is
  // used without a null check, so the group must have been loaded before.
  double BufferValue(std::int32_t AGroup, const TStressPoint& APoint) {
    return FModel->ResultData()->SPValueBuffer(static_cast<TResultGroup>(AGroup))->StressPointValue(APoint.ID());
  }
};

TEST_F(BoxResultsTest, TheStressPointWalkSkipsFilteredElementsWithoutShiftingTheOthers) {
  // An element in the middle is chosen because a shift would only show in the elements after it.
  // FStep was made in SetUp, before the filter was set, so the blocks still hold values 12 to 15
  // for this element and element 5 starts at value 16.
  TSoilElem* filtered = FModel->SoilElementList().Items(3);
  filtered->SetIsFiltered(true);
  WriteAll();
  FModel->SetLoadedResultGroups(ResultGroupSetOf({34, 35, 36}));
  auto loader = Loader();
  ASSERT_TRUE(loader->LoadResultGroups(ResultGroupSetOf({34, 35, 36}))) << loader->ErrorText();
  const TSoilElemList& elements = FModel->SoilElementList();
  for (std::int32_t e = 0; e < elements.Count(); ++e) {
    // The expected values are functions of the one-based element number, whereas the loop index
    // starts at 0.
    const std::uint64_t number = static_cast<std::uint64_t>(e) + 1;
    for (std::int32_t j = 0; j < 4; ++j) {
      const TStressPoint* point = elements.Items(e)->GetStressPoint(j);
      ASSERT_NE(point, nullptr);
      const bool skipped = elements.Items(e) == filtered;
      // The points of the filtered element keep the 0 of an unfilled buffer, although the file has
      // values for them.
      EXPECT_EQ(BufferValue(36, *point), skipped ? 0.0 : ReachedSigma1Of(number)) << e;
      EXPECT_EQ(BufferValue(35, *point), skipped ? 0.0 : PreconsolidationOf(number)) << e;
      EXPECT_EQ(BufferValue(34, *point), skipped ? 0.0 : InitialSigma1Of(number)) << e;
    }
  }
}

TEST_F(BoxResultsTest, StressPointBlocksOfTheWrongSizeOrEmpty) {
  // Leaves 47 values for 48 stress points.
  FStep.Floats["SIG1MAX"].pop_back();
  WriteAll();
  FModel->SetLoadedResultGroups(ResultGroupSetOf({36}));
  auto loader = Loader();
  EXPECT_FALSE(loader->LoadResultGroups(ResultGroupSetOf({36})));
  EXPECT_EQ(loader->Errors(), std::vector<std::string>{"Wrong size of XXX.SIG1MAXR"});
  // A second call after the error adds nothing.
  EXPECT_FALSE(loader->LoadResultGroups(ResultGroupSetOf({36})));
  EXPECT_EQ(loader->Errors().size(), 1u);

  // An empty block: skipped with loSkipEmpty, a size error without it.
  FStep.Floats["SIG1MAX"] = {};
  WriteAll();
  auto again = Loader();
  EXPECT_TRUE(again->LoadResultGroups(ResultGroupSetOf({36})));
  // Calling a reader directly needs an open step file, which the loader otherwise arranges itself.
  again->OpenStep(StepFileName(FProject, Step));
  std::int32_t calls = 0;
  // Counts how often the reader hands over values. It must stay at 0, since none of the calls
  // below has a usable block.
  const auto count = [&](std::span<const double>, TSoilElem&, std::int32_t, TStressPoint&, std::int32_t) { ++calls; };
  // The reader returns false both for a skipped block and for an error, and only the error list
  // tells the two apart.
  EXPECT_FALSE(again->ReadSoilStress("SIG1MAX", 1, {loSkipEmpty}, count));
  EXPECT_TRUE(again->Errors().empty());
  EXPECT_FALSE(again->ReadSoilStress("NOBLOCK", 1, {loOptional}, count));
  EXPECT_TRUE(again->Errors().empty());
  // This call comes last on this loader because it leaves an error behind, after which the loader
  // reports nothing more.
  EXPECT_FALSE(again->ReadSoilStress("SIG1MAX", 1, {}, count));
  EXPECT_EQ(again->Errors(), std::vector<std::string>{"Wrong size of XXX.SIG1MAXR"});
  EXPECT_EQ(calls, 0);

  // A new loader is needed here, as the one before has already failed and would keep the second
  // message back.
  auto missing = Loader();
  missing->OpenStep(StepFileName(FProject, Step));
  EXPECT_FALSE(missing->ReadSoilStress("NOBLOCK", 1, {}, count));
  EXPECT_EQ(missing->Errors(), std::vector<std::string>{"Unable to find XXX.NOBLOCKR"});
}

// The OCR is the largest compression reached divided by the current one, where the current one is
// at least p_min and the reached one at least the current one. Compression is negative in the
// stresses and in the block.
TEST_F(BoxResultsTest, TheOCRComparesTheLargestReachedWithTheCurrentMajorStress) {
  WriteAll();
  const TResultGroupSet groups = ResultGroupSetOf({36, 37});
  FModel->SetLoadedResultGroups(groups);
  TBufStressData& stresses = FModel->ResultData()->StressData();
  // The buffer must be sized for all stress points before single stresses are stored. They are set
  // by hand because only two result groups are loaded here, not the step's stresses.
  stresses.PrepareStressPointFilling(FModel->StressPoints().Count());
  const TSoilElemList& elements = FModel->SoilElementList();
  // Element 1 under compression, element 2 without stress (both terms at p_min).
  for (std::int32_t j = 0; j < 4; ++j) {
    stresses.SetStress(elements.Items(0)->GetStressPoint(j)->ID(), -10, -20, -30, 0, 0, 0);
    stresses.SetStress(elements.Items(1)->GetStressPoint(j)->ID(), 0, 0, 0, 0, 0, 0);
  }
  FStep.Floats["SIG1MAX"] = std::vector<double>(FStep.Floats["SIG1MAX"].size(), -90.0);
  // With four points per element, index 4 is the first point of element 2. A positive value is no
  // compression, so both terms fall back to p_min and the ratio is 1.
  FStep.Floats["SIG1MAX"][4] = 5.0;  // element 2's first point: positive
  // Element 1's second point: a maximum below the stress now, as where none was stored (0).
  FStep.Floats["SIG1MAX"][1] = -5.0;
  FStep.Floats["SIG1MAX"][2] = 0.0;
  WriteAll();
  ASSERT_TRUE(Loader()->LoadResultGroups(groups));
  // The limit is 1000 in base force units, converted to the unit of the model: a factor of 1000
  // would give 1.
  const double pMin = 1000.0 / FModel->GenInfo()->StorageSystemOfUnits()->Force->Factor();
  // The expected 90 / 30 holds only while p_min is below the current stress of 30. Above it, p_min
  // would become the divisor.
  ASSERT_LT(pMin, 30.0);
  // Stored -90 and current -30 give 90 / 30 = 3. At the next two points the stored 5 and 0 are
  // below the current 30 and are raised to it, which gives 30 / 30 = 1.
  EXPECT_DOUBLE_EQ(BufferValue(37, *elements.Items(0)->GetStressPoint(0)), 90.0 / 30.0);
  // The largest compression reached is at least the one now: never an OCR below 1.
  EXPECT_DOUBLE_EQ(BufferValue(37, *elements.Items(0)->GetStressPoint(1)), 1.0);
  EXPECT_DOUBLE_EQ(BufferValue(37, *elements.Items(0)->GetStressPoint(2)), 1.0);
  EXPECT_DOUBLE_EQ(BufferValue(37, *elements.Items(1)->GetStressPoint(0)), 1.0);
  // There is no stress at this point now, so p_min replaces the zero that would otherwise be the
  // divisor.
  EXPECT_DOUBLE_EQ(BufferValue(37, *elements.Items(1)->GetStressPoint(1)), 90.0 / pMin);
}

TEST_F(Result3DLoaderTest, SafetyPairsWithUnknownCodesOrClustersArePassedOver) {
  auto loader = Loader();
  // Redirects a code to no type at all, so the pair that uses it must be passed over just like a
  // code outside the table.
  loader->MapCode(2, TStructureType::fsNone);
  TBlockFileContents phase = PhaseFile3DOf(*FModel, 1);
  // (cluster 1, soil), (9, code 9), (3, code -1), (1, code 2 -> none), (5, plate),
  // (99, soil: no such cluster), (1, interface).
  phase.Ints["SAFETYC"] = {1, 0, 9, 9, 3, -1, 1, 2, 5, 5, 99, 0, 1, 7};
  WriteBlockFile(PhaseFileName(FProject, 1), phase);
  loader->OpenPhase(PhaseFileName(FProject, 1));
  loader->ReadSafetyData();
  const TSafetyData& safety = FModel->SafetyData();
  EXPECT_TRUE(safety.IsInitialized());
  ASSERT_EQ(safety.GetSoilClusters().size(), 1u);
  EXPECT_EQ(safety.GetSoilClusters()[0], FModel->Clusters().Items(0));
  // The structure chains keep the order of the pairs in the file.
  EXPECT_EQ(safety.GetStructureChains(),
            (std::vector<TStructureChain>{{TStructureType::fsPlate, 5}, {TStructureType::fsInterface, 1}}));
  EXPECT_TRUE(loader->Errors().empty());
}

TEST_F(Result3DLoaderTest, TunnelContractionReachesThePlateNodesItNames) {
  FModel->SetShouldReadStructures(true);
  const TStructure* plate = nullptr;
  for (const TStructure* s : FModel->StructureList())
    if (s->StructureType() == TStructureType::fsPlate) plate = s;
  ASSERT_NE(plate, nullptr);
  const std::int32_t first = plate->Nodes().Items(0).ID();
  const std::int32_t second = plate->Nodes().Items(1).ID();
  // This list and the "CONTRRV" block run in parallel, one value per entry. The first node gets
  // 0.1 and then 0.3, the second gets 0.2.
  FModel->ContractionNodes() = {first, second, first};
  FStep.Floats["CONTRRV"] = {0.1, 0.2, 0.3};  // a repeated node keeps the later value
  WriteAll();
  ASSERT_TRUE(Load().empty());
  // The force record is fetched by node ID, not by its position in the structure.
  EXPECT_DOUBLE_EQ(plate->Forces().Get(first)->GetResult(TResultType::rtTunnelContraction), 0.3);
  EXPECT_DOUBLE_EQ(plate->Forces().Get(second)->GetResult(TResultType::rtTunnelContraction), 0.2);

  // One value for three listed nodes does not fit.
  FStep.Floats["CONTRRV"] = {0.1};
  WriteAll();
  EXPECT_EQ(Load(), std::vector<std::string>{"Wrong size of XXX.CONTRRVR"});
}

TEST_F(Result3DLoaderTest, StructureNodeVectors) {
  WriteAll();
  ASSERT_TRUE(Load().empty());  // force records made
  TStructure* plate = FModel->GetStructureTypeList(TStructureType::fsPlate).Items(0);
  const std::int32_t nodes = plate->Forces().Count();
  TBinaryFile file;
  auto* block = file.AddFloatBlock("PLROTAT");
  // Each force record takes three consecutive values, X, Y and Z. Record 1 thus gets 3, 4 and 5,
  // which is why its Z is expected to be 5.
  for (std::int32_t i = 0; i < 3 * nodes; ++i) block->Add(static_cast<double>(i));
  file.AddFloatBlock("EMPTYBL");
  auto loader = Loader();
  loader->ReadStructureNodeVectorForceResult(&file, "PLROTAT", TStructureType::fsPlate, TResultTypeVector::rtvRot);
  EXPECT_EQ(plate->Forces().Items(1)->GetResultVector(TResultTypeVector::rtvRot).Z, 5.0);
  // An empty block changes nothing; a missing one gives NaN vectors.
  loader->ReadStructureNodeVectorForceResult(&file, "EMPTYBL", TStructureType::fsPlate, TResultTypeVector::rtvRot);
  EXPECT_EQ(plate->Forces().Items(1)->GetResultVector(TResultTypeVector::rtvRot).Z, 5.0);
  // The records held valid values up to here, so the NaN shows that a missing block overwrites
  // them, while an empty one leaves them alone.
  loader->ReadStructureNodeVectorForceResult(&file, "MISSING", TStructureType::fsPlate, TResultTypeVector::rtvRot);
  EXPECT_TRUE(std::isnan(plate->Forces().Items(1)->GetResultVector(TResultTypeVector::rtvRot).X));
  // The block belongs to the file and is extended in place. With 3 * nodes + 1 values it no longer
  // divides into one vector per record.
  block->Add(1.0);
  loader->ReadStructureNodeVectorForceResult(&file, "PLROTAT", TStructureType::fsPlate, TResultTypeVector::rtvRot);
  EXPECT_EQ(loader->Errors(), std::vector<std::string>{"Wrong size of block PLROTAT"});
}

TEST_F(Result3DLoaderTest, CumulativeNodeCoordinatesNeedOneVectorPerNode) {
  const std::int32_t nodes = FModel->Nodes().Count();
  std::vector<double> moved(3 * static_cast<std::size_t>(nodes));
  for (std::size_t i = 0; i < moved.size(); ++i) moved[i] = static_cast<double>(i);
  FStep.Floats["PHICUMS"] = moved;
  WriteAll();
  {
    // The scope ends this loader, and with it the step file it holds open, before the same file is
    // written again below.
    auto loader = Loader();
    loader->OpenStep(StepFileName(FProject, Step));
    loader->ReadCumulativeNodeCoordinates();
    ASSERT_TRUE(loader->Errors().empty());
    const TNode node = FModel->Nodes().Items(2);
    // The vectors are stored in the order of the node index, so the Y of a node is value 3 * index
    // + 1: for index 2 that is 7.
    EXPECT_EQ(node.UpdatedCoord().Y, 3.0 * node.Idx() + 1);
  }

  // One component short of three per node, so the block is refused.
  FStep.Floats["PHICUMS"].pop_back();
  WriteAll();
  auto shorter = Loader();
  shorter->OpenStep(StepFileName(FProject, Step));
  shorter->ReadCumulativeNodeCoordinates();
  EXPECT_EQ(shorter->Errors(), std::vector<std::string>{"The XXX.PHICUMSR block contains invalid number of elements."});
}

// --- block access --------------------------------------------------------------------------

TEST_F(Result3DLoaderTest, StructureBlocksFillForceRecordsUntilTheyRunShort) {
  // The first load creates the force records which the block readers below fill, and their number
  // fixes the block sizes.
  WriteAll();
  ASSERT_TRUE(Load().empty());
  TStructureList& interfaces = FModel->GetStructureTypeList(TStructureType::fsInterface);
  std::int32_t records = 0;
  for (TStructure* s : interfaces) records += s->Forces().Count();
  const std::vector<TStructureType> types{TStructureType::fsInterface};
  auto loader = Loader();
  // Reads N and Qy alternately, two values per record. With the values 1, 2, 3 and so on, record k
  // gets N = 2k + 1 and Qy = 2k + 2.
  const TResultReaderFunc scalar = loader->GetFloatScalarReaderFunc({TResultType::rtN, TResultType::rtQy});
  std::vector<double> values(2 * static_cast<std::size_t>(records));
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = 1.0 + static_cast<double>(i);

  // One value short for the last record: the records before it are filled, the last is not.
  FStep.Floats["IFNODFR"] = std::vector<double>(values.begin(), values.end() - 1);
  // More values than needed: the rest is ignored.
  FStep.Floats["IFLONGR"] = values;
  FStep.Floats["IFLONGR"].push_back(99.0);
  WriteAll();
  loader->OpenStep(StepFileName(FProject, Step));
  EXPECT_TRUE(loader->ReadStructureFloatBlock("IFLONGR", types, scalar));
  // Clears Qy after the first block has filled it, so that the values found after the short block
  // can be told from older ones.
  for (TStructure* s : interfaces)
    for (TStructureForces* f : s->Forces()) f->SetResult(TResultType::rtQy, 0.0);
  EXPECT_FALSE(loader->ReadStructureFloatBlock("IFNODFR", types, scalar));
  // The message of this reader gives the block name as it is, without the "XXX." in front and
  // without an added letter.
  EXPECT_EQ(loader->Errors(), std::vector<std::string>{"Wrong size of IFNODFR"});
  TStructureForces* last = interfaces.Items(interfaces.Count() - 1)->Forces().Last();
  EXPECT_EQ(last->GetResult(TResultType::rtQy), 0.0);
  // Only Qy was cleared above, so the last record still has the N from the full block.
  EXPECT_EQ(last->GetResult(TResultType::rtN), values[values.size() - 2]);
  // The first record lies before the shortage, so it was filled again: its Qy is the second value,
  // 2.
  EXPECT_EQ(interfaces.Items(0)->Forces().Items(0)->GetResult(TResultType::rtQy), 2.0);
  // After the error, blocks are not found any more, and nothing more is reported.
  EXPECT_EQ(loader->FindFloatBlock("IFLONGR"), nullptr);
  EXPECT_FALSE(loader->ReadStructureFloatBlock("IFLONGR", types, scalar));
  EXPECT_EQ(loader->Errors().size(), 1u);

  const TResultReaderFunc vector = loader->GetFloatVectorReaderFunc(TResultTypeVector::rtvLoad);
  // A vector takes three values per record, but there are only two per record here. With 6 records
  // that is 12 values where 18 are needed, so the reader returns false. It can be called on plain
  // values, without a file.
  EXPECT_TRUE(vector(values, types) == (values.size() >= 3 * static_cast<std::size_t>(records)));
}

TEST(BlockLoaderTest, EveryStrideValueAsAList) {
  TBinaryFile file;
  file.AddIntegerBlock("PAIRS__")->Add(std::vector<std::int32_t>{10, 11, 12, 13, 14});
  file.AddIntegerBlock("EMPTY__");
  auto* floats = file.AddFloatBlock("FLOATS_");
  for (const double v : {0.5, 1.5, 2.5}) floats->Add(v);
  // A stride of 2 takes the first value of each complete pair: 10 from (10, 11) and 12 from (12,
  // 13). The 14 has no partner and is dropped.
  const auto pairs = TBlockLoader::LoadIntegers("PAIRS__", &file, 2);
  ASSERT_NE(pairs, nullptr);
  EXPECT_EQ(*pairs, (std::vector<std::int32_t>{10, 12}));
  EXPECT_EQ(TBlockLoader::LoadIntegers("MISSING", &file, 1), nullptr);
  EXPECT_EQ(TBlockLoader::LoadIntegers("FLOATS_", &file, 1), nullptr);  // another kind
  EXPECT_EQ(TBlockLoader::LoadIntegers("PAIRS__", nullptr, 1), nullptr);
  // An empty block gives an empty list and not a null pointer, so callers can tell it from a
  // missing block.
  EXPECT_TRUE(TBlockLoader::LoadIntegers("EMPTY__", &file, 1)->empty());
  EXPECT_EQ(*TBlockLoader::LoadDoubles("FLOATS_", &file, 1), (std::vector<double>{0.5, 1.5, 2.5}));
}

TEST_F(Result3DLoaderTest, InterfacesAndDiscontinuitiesAsOneList) {
  // Nothing is loaded in this test, so the lists by structure type have to be filled before the
  // combined list is created.
  FModel->FillStructureTypeList();
  const auto list = TInterfaceAndDiscontinuityList::Create(*FModel);
  EXPECT_EQ(list.InterfaceCount, 2);
  EXPECT_EQ(list.DiscontinuityCount, 1);
  EXPECT_EQ(list.Count, 3);
  // The nodes of an interface count twice and those of a discontinuity once. The sum uses the
  // first interface for both, so it relies on the two having equally many nodes.
  EXPECT_EQ(list.NodeCount, 2 * list.Interfaces[0]->Nodes().Count() + list.Discontinuities[0]->Nodes().Count());
  // Interfaces come first in the combined numbering and discontinuities follow, so indexes 0 and 1
  // are interfaces and 2 is the discontinuity. Any index outside gives a null pointer.
  EXPECT_EQ(list.Get(1), list.Interfaces[1]);
  EXPECT_EQ(list.Get(2), list.Discontinuities[0]);
  EXPECT_EQ(list.Get(3), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
}

TEST(Result3DLoaderClassTest, TheStepDataLoaderMakesThe3DLoader) {
  const TResultLoaderFactory factory = TDataLoaderClasses::GetResultLoaderClass(true);
  ASSERT_TRUE(factory);
  auto model = CreateDataModel();
  // The project need not exist, because making a loader does not open a file.
  TProjectDir dir("/nonexistent/dam.q3d", "", omNormal);
  EXPECT_NE(dynamic_cast<TResult3DLoader*>(factory(model.get(), &dir).get()), nullptr);
}

// The step data loader with the real general, mesh and step-result loaders (materials faked).
TEST(Result3DDataLoaderTest, ACalculatedStepAndItsPhaseSummariesLoadThroughTheStepDataLoader) {
  ScopedToggles toggles;
  ScopedDataLoaderFakes fakes;
  // The fakes are in place for all loaders first, then the general, mesh and 3D result loaders are
  // replaced by the real ones. The previous classes are kept so they can be put back at the end.
  TBaseLoaderClass savedZin = TDataLoaderClasses::SetLoaderClass(dlfZIN, LoaderClassOf<TZinLoader>("TZinLoader"));
  TBaseLoaderClass savedZms = TDataLoaderClasses::SetLoaderClass(dlfZMS, LoaderClassOf<TZmsLoader>("TZmsLoader"));
  TResultLoaderFactory saved3D =
      TDataLoaderClasses::SetResultLoaderClass(true, [](TDataModel* AModel, TProjectDir* ADir) {
        return std::unique_ptr<TBaseResultLoader>(std::make_unique<TResult3DLoader>(AModel, ADir));
      });
  ScopedTempFolder folder;
  auto source = CreateDataModel();
  BuildTwoTetrahedraModel(*source);
  TProjectFolder project(folder.Folder(), "dam", ptQuelto3DComplete);
  // The first call creates the file and returns its path, which is then filled with the real block
  // contents.
  WriteBlockFile(project.WriteDataFile(".zin"), ZinFileOf(*source));
  WriteBlockFile(project.DataFile(".zms"), ZmsFileOf(*source));
  WriteMaterialFileOf(project, ".qvxml", {"Sand", "Clay"});
  for (const std::int32_t step : {4, 5}) WriteStepFiles3D(project, *source, step, 1);
  TProjectDir dir(project.ProjectFile(), "", omNormal);

  TPhaseDataList phases;
  auto* phase = new TPhaseData();
  phase->SetPhaseNr(1);
  phase->SetFirstStepNr(4);
  phase->SetLastStepNr(5);
  phase->SetHasResults(true);
  phases.Add(phase);
  // A second, empty model receives the load. The source model only served to write the files, so
  // whatever is found here was read from them.
  auto model = CreateDataModel();
  model->SetIs3D(true);
  model->SetCallType(TCallType::cltCalculationResults);
  auto loader = TDataLoader::GetDataLoader(model.get(), &dir);
  // The step's results are read, the clusters get their materials from the soil state.
  ASSERT_TRUE(loader->Load(5, 1)) << loader->LoadProblems();
  EXPECT_EQ(model->CalcInfo()->KernelVersion(), "24.1.0.512");
  EXPECT_DOUBLE_EQ(model->Reached()->ForceX(), 5.0);
  // The displacements of step 5 are the analytic field at every node.
  const TBufNodeVectorData& displacements = model->ResultData()->GetVectorContourBuffer(TContourType::ctUtot);
  ASSERT_GT(model->Nodes().Count(), 0);
  for (const TNode node : model->Nodes()) {
    // The expected value is calculated from the coordinates the loader read, so mesh and
    // displacements have to agree with each other, not just each with the file.
    const canonical::TPoint expected = canonical::Displacement(step_result_files::PointOf(node.Coord()), 5);
    const TQvxPointRec u = displacements.GetVector(node.ID());
    EXPECT_DOUBLE_EQ(u.X, expected.X) << node.ID();
    EXPECT_DOUBLE_EQ(u.Y, expected.Y) << node.ID();
    EXPECT_DOUBLE_EQ(u.Z, expected.Z) << node.ID();
  }

  TPhaseResults results(&phases, &dir, false);
  auto summaries = TDataLoader::GetDataLoader(model.get(), &dir);
  ASSERT_TRUE(summaries->LoadPhaseResults(results)) << summaries->LoadProblems();
  // The X force equals the step number, so each summary shows that it was read from the file of
  // its own step.
  EXPECT_DOUBLE_EQ(results.GetStepResults(4)->Reached()->ForceX(), 4.0);
  EXPECT_DOUBLE_EQ(results.GetStepResults(5)->Reached()->ForceX(), 5.0);

  // The earlier classes go back while the fakes object is still alive, so it finds the
  // registration as it left it when it is destroyed.
  TDataLoaderClasses::SetLoaderClass(dlfZIN, std::move(savedZin));
  TDataLoaderClasses::SetLoaderClass(dlfZMS, std::move(savedZms));
  TDataLoaderClasses::SetResultLoaderClass(true, std::move(saved3D));
}

}  // namespace result_3d_loader_test
}  // namespace qvx
