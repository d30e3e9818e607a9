/*
 * Writes curve step files with known numbers into a temporary project folder, reads them back
 * through TCXXLoader and compares what arrives in a fake curves store. The fixture's Build makes
 * the model, the store and the loader and picks the nodes and stress points; Contents then turns
 * those lists into file contents, so Build has to run first. The same contents can be written as a
 * single file, a file per phase or a file per step, read by Load, LoadPhase and LoadStep. Later
 * tests damage, shorten or omit the files and look at the answer and the recorded prompts. The
 * last ones cover the atomic provider and the derived values, which depend on a factory set for
 * the whole program.
 */
#include "loaders/resultfiles/CXXLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "loaders/resultfiles/ProjectDir.h"
#include "project/CaseInsensitiveFiles.h"
#include "model/CalcInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/CurveStepFiles.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using enum TContourType;

namespace cxx_loader_test {

using test::TCurveFileArrangement;

// Only the folder, the project and FDir exist after construction. FModel, FCurves and FLoader stay
// null until Build, so a test calls Build before Contents or Store.
class CXXLoaderTest : public ::testing::Test {
protected:
  CXXLoaderTest()
      : FProject(FFolder.Folder(), "curves"),
        FDir(std::make_unique<TProjectDir>(FProject.ProjectFile(), "", omNormal)) {}

  // A loop over cases calls this again for each case: the new loader and store carry over no
  // points, steps or values from the case before.
  void Build(bool AIs3D) {
    FModel = test::CreateDataModel();
    if (AIs3D) test::BuildTwoTetrahedraModel(*FModel);
    else test::BuildTriangleStripModel(*FModel);
    FCurves = std::make_unique<test::TFakeDataForCurves>(*FModel);
    FLoader = std::make_unique<TCXXLoader>(FModel.get(), FDir.get());
    FNodes.clear();
    FStressPoints.clear();
    // Odd node numbers only (1, 3, 5 and so on), so a node's place in the file differs from its
    // number: place 1 holds node 3. A loader that took one for the other would store values under
    // the wrong node.
    for (std::int32_t n = 1; n <= FModel->Nodes().Count(); n += 2) FNodes.push_back(n);
    for (std::int32_t s = 1; s <= FModel->StressPoints().Count(); ++s) FStressPoints.push_back(s);
  }

  // Uses the point lists as they stand at the call. A test that wants other points assigns FNodes
  // or FStressPoints after Build and before this.
  test::TCurveStepFileContents Contents(std::int32_t ASteps, std::int32_t APhase, bool AIs3D, bool ADynamic,
                                        std::int32_t AFirstStep = 0) {
    test::TCurveStepFileContents c;
    c.SoilNodes = FNodes;
    c.SoilStressPoints = FStressPoints;
    // Steps are numbered on from AFirstStep: two steps from 7 give 7 and 8.
    for (std::int32_t i = 0; i < ASteps; ++i)
      c.Steps.push_back(test::CurveStepOf(*FModel, FNodes, FStressPoints, AFirstStep + i, APhase, AIs3D, ADynamic));
    return c;
  }

  // Asked for anew at each use, since Build replaces FCurves.
  test::TFakeCurvesData& Store() { return FCurves->Store(); }

  // The order of these members matters. FProject is built from FFolder and FDir from FProject, and
  // on destruction FLoader goes first, before the FModel and FDir whose raw pointers it was given.
  test::ScopedTempFolder FFolder;
  test::TProjectFolder FProject;
  std::unique_ptr<TProjectDir> FDir;
  // Collects the messages a load asks to show, so a test can count and read them.
  test::ScopedPrompts FPrompts;
  std::unique_ptr<TDataModel> FModel;
  std::unique_ptr<test::TFakeDataForCurves> FCurves;
  std::unique_ptr<TCXXLoader> FLoader;
  std::vector<std::int32_t> FNodes;
  std::vector<std::int32_t> FStressPoints;
};

// Every value of one step as written, against what the store holds.
void ExpectStepStored(const test::TFakeCurvesData& AStore, const test::TCurveStepBlocks& AStep,
                      const std::vector<std::int32_t>& ANodes, const std::vector<std::int32_t>& AStressPoints,
                      std::int32_t AStepNr, bool AIs3D, bool ADynamic) {
  const auto& displ = AStep.Data.at("DISPLAC");
  const std::size_t perNode = AIs3D ? 3 : 2;
  const TContourType u[] = {ctUx, ctUy, ctUz}, v[] = {ctVx, ctVy, ctVz}, a[] = {ctAx, ctAy, ctAz};
  for (std::size_t i = 0; i < ANodes.size(); ++i) {
    // A dynamic step holds displacements, velocities and accelerations in turn for each node. In
    // 3D that is 9 values a node, so the node at place 1 starts at 9: displacements 9 to 11,
    // velocities 12 to 14, accelerations 15 to 17. A static plane step has 2 a node, and the same
    // node starts at 2.
    const std::size_t base = i * perNode * (ADynamic ? 3 : 1);
    for (std::size_t d = 0; d < perNode; ++d) {
      EXPECT_EQ(AStore.Node(ANodes[i], AStepNr, u[d]), displ[base + d]) << ANodes[i];
      if (ADynamic) {
        EXPECT_EQ(AStore.Node(ANodes[i], AStepNr, v[d]), displ[base + perNode + d]);
        EXPECT_EQ(AStore.Node(ANodes[i], AStepNr, a[d]), displ[base + 2 * perNode + d]);
      }
    }
    // The store answers NaN for a value it does not hold; a plane step must leave Uz absent, not
    // zero.
    if (!AIs3D) {
      EXPECT_TRUE(std::isnan(AStore.Node(ANodes[i], AStepNr, ctUz)));
    }
    EXPECT_EQ(AStore.Node(ANodes[i], AStepNr, ctPSteadyWithSuction), AStep.Data.at("WPNDIN_")[i]);
    EXPECT_EQ(AStore.Node(ANodes[i], AStepNr, ctPExcess), AStep.Data.at("WPNODE_")[i]);
    EXPECT_EQ(AStore.Node(ANodes[i], AStepNr, ctEffSaturationAsRatio), AStep.Data.at("SATEFND")[i]);
    EXPECT_EQ(AStore.Node(ANodes[i], AStepNr, ctTemperature), AStep.Data.at("ATEMPER")[i]);
  }
  // Stresses come first and strains after them, 6 and 6 in 3D, 4 and 4 in 2D. The checks below
  // take values at the edges of each half: in 3D index 5 is the last stress and 11 the last
  // strain, in 2D index 4 is the first strain and 7 the last. Index 3 is Sigxy in both.
  const std::size_t perStress = AIs3D ? 12 : 8;
  const std::size_t perFlow = AIs3D ? 4 : 3;
  for (std::size_t i = 0; i < AStressPoints.size(); ++i) {
    const std::int32_t s = AStressPoints[i];
    EXPECT_EQ(AStore.StressPoint(s, AStepNr, ctPSteadyWithSuction), AStep.Data.at("WPINIT_")[i]);
    EXPECT_EQ(AStore.StressPoint(s, AStepNr, ctPExcess), AStep.Data.at("SIG_WP0")[i]);
    const auto& stress = AStep.Data.at("STRESS_");
    EXPECT_EQ(AStore.StressPoint(s, AStepNr, ctSigxxE), stress[i * perStress]);
    EXPECT_EQ(AStore.StressPoint(s, AStepNr, ctSigxy), stress[i * perStress + 3]);
    EXPECT_EQ(AStore.StressPoint(s, AStepNr, AIs3D ? ctGamzx : ctEpszz), stress[i * perStress + perStress - 1]);
    EXPECT_EQ(AStore.StressPoint(s, AStepNr, AIs3D ? ctSigzx : ctEpsxx), stress[i * perStress + (AIs3D ? 5 : 4)]);
    // SUC_SAT holds two values per point; the second is the saturation as a ratio, stored as a
    // percentage.
    EXPECT_EQ(AStore.StressPoint(s, AStepNr, ctSaturation), 100.0 * AStep.Data.at("SUC_SAT")[2 * i + 1]);
    EXPECT_EQ(AStore.StressPoint(s, AStepNr, ctEffSaturationAsRatio), AStep.Data.at("SATEFFE")[i]);
    EXPECT_EQ(AStore.StressPoint(s, AStepNr, ctIceSaturationAsRatio), AStep.Data.at("THFSATI")[i]);
    // The relative permeability closes each point's group: index 3 of 4 in 3D, index 2 of 3 in 2D.
    EXPECT_EQ(AStore.StressPoint(s, AStepNr, ctRelPermeability), AStep.Data.at("FLOWRES")[i * perFlow + perFlow - 1]);
    // Two heat flux values are stepped over per point in 3D as well, unlike the vapour flux below,
    // which has three there.
    EXPECT_EQ(AStore.StressPoint(s, AStepNr, ctQtx), AStep.Data.at("HEATVEL")[2 * i]);
    EXPECT_EQ(AStore.StressPoint(s, AStepNr, ctQty), AStep.Data.at("HEATVEL")[2 * i + 1]);
    EXPECT_EQ(AStore.StressPoint(s, AStepNr, AIs3D ? ctVapourFluxZ : ctVapourFluxY),
              AStep.Data.at("VAPOFLX")[i * (AIs3D ? 3 : 2) + (AIs3D ? 2 : 1)]);
    // One ATEMPER block serves both kinds of point, nodes first. With 3 nodes the first stress
    // point's temperature is at index 3.
    EXPECT_EQ(AStore.StressPoint(s, AStepNr, ctTemperature), AStep.Data.at("ATEMPER")[ANodes.size() + i]);
  }
}

struct TArrangementCase {
  const char* Name;
  TCurveFileArrangement Arrangement;
  bool Is3D;
  bool Dynamic;
};

// The phase and step arrangements are each read once in 3D and once in 2D, with static and dynamic
// swapped between them, so the block sizes are tried in both dimensions.
TEST_F(CXXLoaderTest, EveryArrangementStoresEveryBlock) {
  const TArrangementCase cases[] = {
      {"single 3D dynamic", TCurveFileArrangement::cfaSingle, true, true},
      {"phase 3D static", TCurveFileArrangement::cfaPhase, true, false},
      {"step 3D dynamic", TCurveFileArrangement::cfaStep, true, true},
      {"phase 2D dynamic", TCurveFileArrangement::cfaPhase, false, true},
      {"step 2D static", TCurveFileArrangement::cfaStep, false, false},
  };
  for (const TArrangementCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Build(c.Is3D);
    const std::int32_t phase = 2;
    switch (c.Arrangement) {
      case TCurveFileArrangement::cfaSingle: {
        const auto contents = Contents(2, phase, c.Is3D, c.Dynamic);
        test::WriteCurveStepFile(FDir->CXX(), contents, c.Arrangement);
        // The single file's points are those read before: here from a per-step file.
        test::WriteCurveStepFile(FDir->GetXXXCXX(phase, 0), contents, TCurveFileArrangement::cfaStep);
        TStepData scratch = TStepData::Initialized();
        ASSERT_TRUE(FLoader->LoadStep(FDir->GetXXXCXX(phase, 0), scratch, *FCurves, true));
        // The per-step read above has filled the store too. Emptied here, it can only pass the
        // checks below with what Load itself stores.
        Store().Values.clear();
        ASSERT_TRUE(FLoader->Load(*FCurves));
        ASSERT_EQ(FCurves->GetNumSteps(), 2);
        for (std::int32_t i = 0; i < 2; ++i) {
          const TStepData& step = FCurves->Steps[static_cast<std::size_t>(i)];
          EXPECT_EQ(step.GlobalStepNr, i);
          // The first step has no predecessor and gets -1.
          EXPECT_EQ(step.PrevStepNr, i - 1);
          EXPECT_EQ(step.PhaseNumber, phase);
          ExpectStepStored(Store(), contents.Steps[static_cast<std::size_t>(i)], FNodes, FStressPoints, i, c.Is3D,
                           c.Dynamic);
        }
        break;
      }
      case TCurveFileArrangement::cfaPhase: {
        const auto contents = Contents(2, phase, c.Is3D, c.Dynamic, 7);
        test::WriteCurveStepFile(FDir->GetCNN(phase), contents, c.Arrangement);
        // Three steps are already present, so the phase has to be added behind them: LoadPhase
        // gets 3 as the index of its first step and 7 as that step's number.
        FCurves->SetNumSteps(3);
        ASSERT_TRUE(FLoader->LoadPhase(phase, 3, 7, *FCurves));
        ASSERT_EQ(FCurves->GetNumSteps(), 5);
        for (std::int32_t k = 0; k < 2; ++k) {
          const TStepData& step = FCurves->Steps[static_cast<std::size_t>(3 + k)];
          EXPECT_EQ(step.GlobalStepNr, 7 + k);
          // PrevStepNr is an index into Steps, not a step number: the second step points at 3,
          // where step 7 lies. The phase's first step gets -1 even though other steps stand before
          // it.
          EXPECT_EQ(step.PrevStepNr, k == 0 ? -1 : 3);
          ExpectStepStored(Store(), contents.Steps[static_cast<std::size_t>(k)], FNodes, FStressPoints, 7 + k, c.Is3D,
                           c.Dynamic);
        }
        break;
      }
      case TCurveFileArrangement::cfaStep: {
        const auto contents = Contents(1, phase, c.Is3D, c.Dynamic, 4);
        test::WriteCurveStepFile(FDir->GetXXXCXX(phase, 4), contents, c.Arrangement);
        TStepData step = TStepData::Initialized();
        // Values are stored under the number the caller sets here.
        step.GlobalStepNr = 4;
        ASSERT_TRUE(FLoader->LoadStep(FDir->GetXXXCXX(phase, 4), step, *FCurves, true));
        EXPECT_TRUE(step.ValidData);
        EXPECT_EQ(step.Is3D, c.Is3D);
        EXPECT_EQ(step.IsDynamic, c.Dynamic);
        EXPECT_EQ(step.PhaseNumber, phase);
        EXPECT_FALSE(step.IsResetDisplacementsToZero);
        // Multipliers: value i is 1000 + i + step; 12 only in 3D.
        EXPECT_EQ(step.ProjectData[1], 4.0);
        // Multipliers land at indices of their own. With step 4, 1007 is value 3 (1000 + 3 + 4),
        // 1012 is value 8 and 1021 is value 13.
        EXPECT_EQ(step.ProjectData[11], 1007.0);
        EXPECT_EQ(step.ProjectData[2], 1012.0);
        EXPECT_EQ(step.ProjectData[26], 1021.0);
        EXPECT_EQ(std::isnan(step.ProjectData[7]), !c.Is3D);
        // NaN marks an entry that no multiplier fills.
        EXPECT_TRUE(std::isnan(step.ProjectData[0]));
        ExpectStepStored(Store(), contents.Steps.front(), FNodes, FStressPoints, 4, c.Is3D, c.Dynamic);
        break;
      }
    }
    // A load that succeeds shows nothing; the requests add up over the cases, so this covers the
    // earlier ones too.
    EXPECT_TRUE(FPrompts.Service().Requests().empty());
  }
}

// LoadPhase is told its phase, and that wins over the number in the file. Load has no such
// argument, and there the step's phase is the one written in its GENERAL block.
TEST_F(CXXLoaderTest, PhaseFileStepsTakeThePhaseOfTheCall) {
  Build(true);
  auto contents = Contents(3, 9, true, false);                                           // GENERAL says phase 9
  test::WriteCurveStepFile(FDir->GetCNN(1), contents, TCurveFileArrangement::cfaPhase);  // S000000 to S000003
  ASSERT_TRUE(FLoader->LoadPhase(1, 0, 1, *FCurves));
  ASSERT_EQ(FCurves->GetNumSteps(), 3);
  EXPECT_EQ(FCurves->Steps[0].PrevStepNr, -1);
  EXPECT_EQ(FCurves->Steps[1].PrevStepNr, 0);
  EXPECT_EQ(FCurves->Steps[2].PrevStepNr, 1);
  for (const TStepData& step : FCurves->Steps) EXPECT_EQ(step.PhaseNumber, 1);
  // Numbers run on from the third argument: 1, 2, 3.
  EXPECT_EQ(FCurves->Steps[2].GlobalStepNr, 3);
}

// Load counts container names up from zero and stops at the first one it does not find. Here
// S000001 is absent, so the two steps behind the gap are not read, yet the load still answers true
// with one step.
TEST_F(CXXLoaderTest, SingleFileEndsAtAGap) {
  Build(true);
  auto contents = Contents(3, 0, true, false);
  contents.ContainerNames = {"s000000", "S000002", "S000003"};  // the case of a name does not count
  test::WriteCurveStepFile(FDir->CXX(), contents, TCurveFileArrangement::cfaSingle);
  ASSERT_TRUE(FLoader->Load(*FCurves));
  EXPECT_EQ(FCurves->GetNumSteps(), 1);
  EXPECT_TRUE(FCurves->Steps[0].ValidData);
}

TEST_F(CXXLoaderTest, StepWithoutGeneralReadsAsPlaneAndStatic) {
  // The model is 3D while the file's step is plane, which shows that the values per node follow
  // the step's own GENERAL block and not the model.
  Build(true);
  auto contents = Contents(1, 0, false, false);  // DISPLAC of two values per node
  contents.Steps[0].General.reset();
  test::WriteCurveStepFile(FDir->GetCNN(0), contents, TCurveFileArrangement::cfaPhase);
  ASSERT_TRUE(FLoader->LoadPhase(0, 0, 1, *FCurves));
  const TStepData& step = FCurves->Steps[0];
  // The phase still loads; the absent block shows only in ValidData.
  EXPECT_FALSE(step.ValidData);
  EXPECT_FALSE(step.Is3D);
  EXPECT_FALSE(step.IsDynamic);
  const auto& displ = contents.Steps[0].Data.at("DISPLAC");
  // With two values per node the second node starts at index 2. Read as 3D it would start at 3 and
  // both checks would fail.
  EXPECT_EQ(Store().Node(FNodes[1], 1, ctUx), displ[2]);
  EXPECT_EQ(Store().Node(FNodes[1], 1, ctUy), displ[3]);
  EXPECT_TRUE(std::isnan(Store().Node(FNodes[1], 1, ctUz)));
}

// A node number of zero names no node of the model, but its values are still in every nodal block.
// The loader has to keep an entry for it, or all nodes after it would read values shifted by one
// place.
TEST_F(CXXLoaderTest, NodeNumberZeroTakesItsShare) {
  Build(true);
  FNodes = {0, 3};
  const auto contents = Contents(1, 0, true, false);
  test::WriteCurveStepFile(FDir->GetXXXCXX(0, 1), contents, TCurveFileArrangement::cfaStep);
  TStepData step = TStepData::Initialized();
  step.GlobalStepNr = 1;
  ASSERT_TRUE(FLoader->LoadStep(FDir->GetXXXCXX(0, 1), step, *FCurves, true));
  ASSERT_EQ(FLoader->Nodes().size(), 2u);
  // The entry is there to hold the place, its point unassigned.
  EXPECT_FALSE(FLoader->Nodes()[0]->Point().IsAssigned());
  const auto& displ = contents.Steps[0].Data.at("DISPLAC");
  // Node 3 is second in the list, so its displacements are at 3 to 5 and its temperature at 1.
  EXPECT_EQ(Store().Node(3, 1, ctUx), displ[3]);
  EXPECT_EQ(Store().Node(3, 1, ctUz), displ[5]);
  EXPECT_EQ(Store().Node(3, 1, ctTemperature), contents.Steps[0].Data.at("ATEMPER")[1]);
}

TEST_F(CXXLoaderTest, SuctionBlockStoresTheSaturationInPercent) {
  Build(true);
  FStressPoints = {2};
  auto contents = Contents(1, 0, true, false);
  // Replaces all blocks by this one; the step loads without the others. The first value is passed
  // over and 0.8 becomes 80 percent.
  contents.Steps[0].Data = {{"SUC_SAT", {0.35, 0.8}}};
  test::WriteCurveStepFile(FDir->GetXXXCXX(0, 1), contents, TCurveFileArrangement::cfaStep);
  TStepData step = TStepData::Initialized();
  step.GlobalStepNr = 1;
  ASSERT_TRUE(FLoader->LoadStep(FDir->GetXXXCXX(0, 1), step, *FCurves, true));
  EXPECT_EQ(Store().StressPoint(2, 1, ctSaturation), 80.0);
  EXPECT_EQ(Store().Values.size(), 1u);  // nothing for the first value
}

// Damage spoils an otherwise good step before it is written; Message is the last line of the
// prompt expected for it.
struct TBadCase {
  const char* Name;
  std::function<void(test::TCurveStepBlocks&)> Damage;
  std::string Message;
};

TEST_F(CXXLoaderTest, ShortBlocksEndTheLoadWithAClearMessage) {
  // The least sizes are 20 multipliers, 5 general values and, for the 8 stress points of this
  // model, 8 * 12 = 96 stress values. The messages give a block's name with one letter more than
  // the key used here: STRESS_ appears as STRESS_R.
  const std::vector<TBadCase> cases = {
      {"MULTIPL of 19", [](test::TCurveStepBlocks& s) { s.Multipliers = test::CurveMultipliers(0, 19); },
       "CXXLoader: Block MULTIPLR size mismatch (expected: >= 20, actual: 19)"},
      {"GENERAL of 4",
       [](test::TCurveStepBlocks& s) {
         s.General = std::vector<std::int32_t>{0, 0, 1, 3};
       },
       "CXXLoader: Block GENERALI size mismatch (expected: >= 5, actual: 4)"},
      {"STRESS_ short", [](test::TCurveStepBlocks& s) { s.Data["STRESS_"].resize(13); },
       "CXXLoader: Block STRESS_R size mismatch (expected: >= 96, actual: 13)"},
  };
  for (const TBadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Build(true);
    auto contents = Contents(1, 0, true, false);
    c.Damage(contents.Steps[0]);
    // The single file answers false without a message.
    test::WriteCurveStepFile(FDir->CXX(), contents, TCurveFileArrangement::cfaSingle);
    test::WriteCurveStepFile(FDir->GetXXXCXX(0, 0), contents, TCurveFileArrangement::cfaStep);
    TStepData step = TStepData::Initialized();
    // Clears the count for this case, so that the two requests expected below are its own.
    FPrompts.Service().ClearRequests();
    EXPECT_FALSE(FLoader->LoadStep(FDir->GetXXXCXX(0, 0), step, *FCurves, true));
    EXPECT_FALSE(FLoader->Load(*FCurves));
    // Per-phase and per-step files show it.
    test::WriteCurveStepFile(FDir->GetCNN(0), contents, TCurveFileArrangement::cfaPhase);
    EXPECT_FALSE(FLoader->LoadPhase(0, 0, 1, *FCurves));
    const auto requests = FPrompts.Service().Requests();
    // One from LoadStep and one from LoadPhase. Load failed as well but added none.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Text,
              "Could not read step 0 of " + ExistingFileIgnoringCase(FDir->GetXXXCXX(0, 0)) + "\r\n" + c.Message);
    // The step is named by the number LoadPhase was given for its first step.
    EXPECT_EQ(requests[1].Text,
              "Could not read step 1 of " + ExistingFileIgnoringCase(FDir->GetCNN(0)) + "\r\n" + c.Message);
  }
}

// An absent file is an ordinary answer of false in all three arrangements, without a prompt, in
// contrast to a file that exists but cannot be read.
TEST_F(CXXLoaderTest, MissingFilesAnswerFalseQuietly) {
  Build(true);
  TStepData step = TStepData::Initialized();
  EXPECT_FALSE(FLoader->Load(*FCurves));
  EXPECT_FALSE(FLoader->LoadPhase(0, 0, 1, *FCurves));
  EXPECT_FALSE(FLoader->LoadStep(FDir->GetXXXCXX(0, 1), step, *FCurves, true));
  EXPECT_TRUE(FPrompts.Service().Requests().empty());
  // The failed calls leave no half-made step behind.
  EXPECT_EQ(FCurves->GetNumSteps(), 0);
}

TEST_F(CXXLoaderTest, GarbageIsAReadErrorNotACrash) {
  Build(true);
  // The file exists but has no readable structure, so LoadPhase answers false and, unlike for an
  // absent file, shows one message.
  test::WriteBytesFile(FDir->GetCNN(0), std::string(200, '\x07'));
  EXPECT_FALSE(FLoader->LoadPhase(0, 0, 1, *FCurves));
  EXPECT_EQ(FPrompts.Service().Requests().size(), 1u);
}

// --- the atomic provider and the derivation ---------------------------------------------------

class CXXDerivationTest : public CXXLoaderTest {
protected:
  CXXDerivationTest() { Build(true); }
  // The factory outlives a test, and the one set below captures that test's locals by reference.
  // It is taken away here so that no later load calls it.
  ~CXXDerivationTest() override { SetRootDataProviderForCurvesFactory(nullptr); }
};

TEST_F(CXXDerivationTest, AtomicProviderAnswersFromTheStore) {
  FCurves->AddNode(2);
  const TNodeStressPoint& point = FCurves->CurvePoint(0);
  TStepData step = TStepData::Initialized();
  // The provider looks values up under this step number, the one they are stored with below.
  step.GlobalStepNr = 5;
  auto& store = Store();
  store.SetResultData(point, 5, ctUx, 0, 1.0);
  store.SetResultData(point, 5, ctUy, 0, 2.0);
  // Qx alone, without Qy, for the flow vector that must fail below.
  store.SetResultData(point, 5, ctQx, 0, 4.0);
  store.SetResultData(point, 5, ctSigxxE, 0, -1.0);
  store.SetResultData(point, 5, ctSigyyE, 0, -2.0);
  store.SetResultData(point, 5, ctSigzzE, 0, -3.0);
  store.SetResultData(point, 5, ctSigxy, 0, 0.5);
  store.SetResultData(point, 5, ctSigyz, 0, 0.25);  // zx absent: both shear components become 0
  TAtomicCXXDataProvider atomic(*FCurves, step);
  double scalar = 0;
  EXPECT_FALSE(atomic.GetScalarData(ctUx, scalar));  // no point yet
  atomic.SetPoint(&point);
  EXPECT_TRUE(atomic.GetScalarData(ctUx, scalar));
  EXPECT_EQ(scalar, 1.0);
  EXPECT_FALSE(atomic.GetScalarData(ctUz, scalar));
  TQvxPointRec vector;
  // An absent Uz counts as 0, so plane results still give a displacement vector. The flow vector
  // is stricter: without Qy there is no answer.
  ASSERT_TRUE(atomic.GetVectorData(ctUtot, vector));
  EXPECT_EQ(vector, (TQvxPointRec{1.0, 2.0, 0.0}));
  EXPECT_FALSE(atomic.GetVectorData(ctFlowField, vector));  // Qy absent
  // The pore pressure is a scalar and has no vector form.
  EXPECT_FALSE(atomic.GetVectorData(ctPExcess, vector));
  // Coordinates come from the model and not from the store; node 2 is at index 1.
  ASSERT_TRUE(atomic.GetVectorData(ctXYZ, vector));
  EXPECT_EQ(vector, FModel->Nodes()[1].Coord());
  TStressRec stress;
  ASSERT_TRUE(atomic.GetStressTensorData(ctSig, stress));
  EXPECT_EQ(stress.Sxx, -1.0);
  EXPECT_EQ(stress.Sxy, 0.5);
  EXPECT_EQ(stress.Syz, 0.0);
  EXPECT_EQ(stress.Szx, 0.0);
  TStrainRec strain;
  // No strain component was stored, so there is no tensor to give.
  EXPECT_FALSE(atomic.GetStrainTensorData(ctEps, strain));
}

// A chain that derives |u| from the atomic provider's displacement vector and
// answers NaN for the pore pressure.
class TDisplacementLengthChain : public IRootDataProviderForCurves {
public:
  explicit TDisplacementLengthChain(TAtomicCXXDataProvider& AAtomic) : FAtomic(AAtomic) {}
  bool GetScalarData(TContourType AType, double& AValue) override {
    // Answers true with NaN on purpose: the caller must look at the value too, not just at the
    // result.
    if (AType == ctPExcess) {
      AValue = std::nan("");
      return true;
    }
    if (AType != ctUtot) return FAtomic.GetScalarData(AType, AValue);
    TQvxPointRec u;
    // The same type is asked in two forms: as a scalar it is the length, as a vector the
    // displacement itself.
    if (!FAtomic.GetVectorData(ctUtot, u)) return false;
    AValue = std::sqrt(u.X * u.X + u.Y * u.Y + u.Z * u.Z);
    return true;
  }

private:
  TAtomicCXXDataProvider& FAtomic;
};

TEST_F(CXXDerivationTest, DerivedValuesAreStoredForTheCurvePoints) {
  int chains = 0;
  // Has to be set before the load, which calls it once for each step it reads.
  SetRootDataProviderForCurvesFactory([&](TResultData& AResultData, TAtomicCXXDataProvider& AAtomic) {
    EXPECT_EQ(&AResultData, FModel->ResultData());
    ++chains;
    return std::make_unique<TDisplacementLengthChain>(AAtomic);
  });
  // Node 3, which is also second in the file, so its displacements are at 3 to 5 and its pore
  // pressure at 1.
  FCurves->AddNode(FNodes[1]);
  const auto contents = Contents(2, 0, true, false);
  test::WriteCurveStepFile(FDir->GetCNN(0), contents, TCurveFileArrangement::cfaPhase);
  ASSERT_TRUE(FLoader->LoadPhase(0, 0, 1, *FCurves));
  EXPECT_EQ(chains, 2);  // one per step
  for (std::int32_t step : {1, 2}) {
    const auto& d = contents.Steps[static_cast<std::size_t>(step - 1)].Data.at("DISPLAC");
    EXPECT_DOUBLE_EQ(Store().Node(FNodes[1], step, ctUtot), std::sqrt(d[3] * d[3] + d[4] * d[4] + d[5] * d[5]));
  }
  // Only the curve points get derived values, and an answer of NaN is not stored.
  EXPECT_TRUE(std::isnan(Store().Node(FNodes[0], 1, ctUtot)));
  // The chain's NaN has not replaced the pore pressure read from the file.
  EXPECT_EQ(Store().Node(FNodes[1], 1, ctPExcess), contents.Steps[0].Data.at("WPNODE_")[1]);
}

}  // namespace cxx_loader_test
