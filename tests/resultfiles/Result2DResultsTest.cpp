// The 2D step-result loader's readers of the element, cluster and structure
// status, the node results and extremes, the soil stress points, the
// groundwater side and the phreatic lines, over step, phase and groundwater
// files of the triangle strip (4 six-node triangles, 3 stress points each, two
// clusters of two elements) written with every block they take: what each
// block fills, what a missing, short or empty block does, and that the
// threaded copies give the same buffers on one thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/DataLoaderClasses.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/Result2DLoader.h"
#include "model/BoundaryConditions.h"
#include "model/CalcInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/StructureDrain.h"
#include "model/datamodel/StructureWell.h"
#include "tests/support/CalculatedStripProject2D.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolderFiles.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedLoopThreads.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/StepResultFiles2D.h"

namespace qvx {
namespace result_2d_results_test {

using namespace qvx::test;
using enum TContourType;
using enum TStructureType;
using enum TContourExtremeGroup;

// The fixture puts this number into the model and also into the name of the step file it writes.
// The two must agree, or the loader would look for a file that was never written.
constexpr std::int32_t Step = 5;
// Number of stress points per soil element, used by Position to find a point's record. It has to
// match the element type that the strip builder makes.
constexpr std::int32_t Points = 3;

// Holds the model and the contents of four result files in memory. A test edits the blocks, then
// Load writes the files and reads them back into the same model. The model is not renewed between
// loads, so a second Load in one test starts from what the first one left, and several tests rely
// on that to tell kept values from overwritten ones.
class Result2DResultsTest : public ::testing::Test {
protected:
  void SetUp() override { Build(4); }

  // Replaces the model and the file contents together. The contents are derived from the model, so
  // the mesh, the structure lists and the counts in the general info have to be complete before
  // the first file is made. Any edit a test made to a block before this call is gone afterwards,
  // as is any reference into the old model.
  void Build(std::int32_t ATriangles) {
    FModel = CreateDataModel();
    BuildTriangleStripModel(*FModel, ATriangles);
    FModel->FillStructureTypeList();
    FModel->GenInfo()->SetNrSideNodes(3);
    FModel->GenInfo()->SetNrSoilElements(FModel->SoilElementList().Count());
    FModel->GenInfo()->SetNrNodes(FModel->Nodes().Count());
    // Clears the counts per material, so that the ones a test sees later come from the cluster
    // table of the step file.
    FModel->ResetStateParameterCounts();
    FModel->SetCallType(TCallType::cltCalculationResults);
    FModel->SetStepNr(Step);
    FStep = StepFile2DOf(*FModel, Step, 1);
    AddResultBlocks2D(FStep, *FModel);
    FPhase = PhaseFile2DOf(*FModel, 1);
    FWater = GroundwaterFile2DOf(*FModel, 1);
    AddGroundwaterBlocks2D(FWater, *FModel);
    FFlow = FlowFile2DOf(*FModel, 1);
  }

  // Without the phase file the writing is merely skipped and nothing is deleted. A phase file from
  // an earlier load of the same test would therefore still be in the folder.
  void WriteAll(bool AWithPhaseFile = true) {
    WriteBlockFile(StepFileName(FProject, Step), FStep);
    if (AWithPhaseFile) WriteBlockFile(PhaseFileName(FProject, 1), FPhase);
    WriteBlockFile(GroundwaterFileName(FProject, 1), FWater);
    WriteBlockFile(FlowFileName(FProject, 1), FFlow);
  }
  // A full load with the groups loaded first; its error lines.
  std::vector<std::string> Load(std::initializer_list<int> AGroups = {}, bool AWithPhaseFile = true) {
    WriteAll(AWithPhaseFile);
    // The loaded groups decide which result blocks are read, so they have to be in the model
    // before the loader runs.
    FModel->SetLoadedResultGroups(ResultGroupSetOf(AGroups));
    TResult2DLoader loader(FModel.get(), &FDir);
    const bool loaded = loader.Load();
    // Ties the return value to the error list on every load of this fixture: true goes with no
    // errors, false with at least one. Tests can then compare the error lines alone.
    EXPECT_EQ(loaded, loader.Errors().empty());
    // The loader ends with this call, so the format it found is kept in the fixture for tests that
    // check it.
    F2DXFormat = loader.Is2DXFormat();
    return loader.Errors();
  }
  // Reads the given groups through LoadResultGroups, without the full load that Load performs. The
  // phase file is written each time and F2DXFormat is left as it was.
  std::vector<std::string> LoadGroups(std::initializer_list<int> AGroups) {
    WriteAll();
    FModel->SetLoadedResultGroups(ResultGroupSetOf(AGroups));
    TResult2DLoader loader(FModel.get(), &FDir);
    loader.LoadResultGroups(ResultGroupSetOf(AGroups));
    return loader.Errors();
  }

  // Looking up a name that is not there adds an empty block under it. That matters because an
  // empty block and a missing one are read differently: assign {} to get an empty block and erase
  // the name to get a missing one.
  std::vector<std::int32_t>& Ints(const std::string& AName) { return FStep.Blocks.Ints[AName]; }
  std::vector<double>& Floats(const std::string& AName) { return FStep.Blocks.Floats[AName]; }
  TCluster& Cluster(std::int32_t AIndex) { return *FModel->Clusters().Items(AIndex); }
  TSoilElem& Element(std::int32_t AIndex) { return *FModel->SoilElementList().Items(AIndex); }
  TStressPoint& Point(std::int32_t AElement, std::int32_t AIndex) { return *Element(AElement).GetStressPoint(AIndex); }
  TResultData& Data() { return *FModel->ResultData(); }
  // Reads one scalar of a result group. The buffer is addressed by the ID of the stress point, not
  // by its position in the file, so a wrong mapping between the two shows up as a wrong value.
  double Value(int AGroup, std::int32_t AElement, std::int32_t AIndex) {
    return Data().SPValueBuffer(static_cast<TResultGroup>(AGroup))->StressPointValue(Point(AElement, AIndex).ID());
  }
  // Record number of a stress point in a block that runs element after element. Point 1 of element
  // 2 is record 2 * 3 + 1 = 7. Both indices count from 0.
  static std::uint64_t Position(std::int32_t AElement, std::int32_t AIndex) {
    return static_cast<std::uint64_t>(AElement) * Points + static_cast<std::uint64_t>(AIndex);
  }
  std::int32_t NodeCount() { return FModel->Nodes().Count(); }
  TNode NodeAt(std::int32_t AIndex) { return FModel->Nodes().Items(AIndex); }
  std::vector<std::int32_t> List(const TQvxIntegerList& AList) {
    std::vector<std::int32_t> values;
    for (std::int32_t i = 0; i < AList.Count(); ++i) values.push_back(AList[i]);
    return values;
  }
  TStructureList& Structures(TStructureType AType) { return FModel->GetStructureTypeList(AType); }

  ScopedToggles FToggles;
  ScopedTempFolder FFolder;
  // The members from the folder to the project directory are initialised from one another, in the
  // order they are declared. Moving one above the member it uses would read an object that is not
  // yet constructed.
  TProjectFolder FProject{FFolder.Folder(), "strip", ptQuelto2DX};
  TProjectDir FDir{FProject.ProjectFile(), "", omNormal};
  // This first model is replaced by the Build call in SetUp before a test body runs.
  std::unique_ptr<TDataModel> FModel = CreateDataModel();
  TBlockFile2DContents FStep;
  TBlockFile2DContents FPhase;
  TBlockFile2DContents FWater;
  TBlockFile2DContents FFlow;
  bool F2DXFormat = false;
};

// --- element, cluster and structure status -----------------------------------------------

TEST_F(Result2DResultsTest, ElementSwitchesTakeEachClustersFirstValueAndKeepThePositionsOfFilteredClusters) {
  // Cluster 0: elements 0 (0) and 1 (1); cluster 1: elements 2, 3 (1, 0); then
  // the two interfaces and the two plate chains.
  Ints("ELEMSWT") = {0, 1, 1, 0, 1, 0, 0, 1};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_FALSE(F2DXFormat);
  // The first value of cluster 0 is 0, so the whole cluster is off, although its second element
  // holds 1. Cluster 1 starts with 1 and is on, although its last element holds 0.
  EXPECT_FALSE(Cluster(0).HasSoil());
  EXPECT_TRUE(Cluster(1).HasSoil());
  EXPECT_EQ(
      std::vector<bool>({Element(0).IsActive(), Element(1).IsActive(), Element(2).IsActive(), Element(3).IsActive()}),
      std::vector<bool>({false, false, true, true}));
  // Values 4 and 5 (1, 0) belong to the two interfaces, after the four element values.
  EXPECT_TRUE(Structures(fsInterface).Items(0)->Enabled());
  EXPECT_FALSE(Structures(fsInterface).Items(1)->Enabled());
  // Values 6 and 7 (0, 1) are for plate chains 1 and 2. One value switches a whole chain, so the
  // plates of chain 2 are on and the others off.
  for (TStructure* plate : Structures(fsPlate2D)) EXPECT_EQ(plate->Enabled(), plate->ChainNo() == 2);

  // A filtered cluster keeps its status; the interfaces are found where they were.
  Cluster(0).SetIsFiltered(true);
  // Set by hand against the 0 in the switches below. If the filter were ignored, the load would
  // turn this back to false.
  Cluster(0).SetHasSoil(true);
  Ints("ELEMSWT") = {0, 0, 0, 0, 0, 1, 1, 0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_TRUE(Cluster(0).HasSoil());
  EXPECT_FALSE(Cluster(1).HasSoil());
  // The interface values are still at positions 4 and 5 (0, 1). A reader that did not step over
  // the two values of the filtered cluster would take positions 2 and 3 (0, 0) and leave the
  // second interface off.
  EXPECT_FALSE(Structures(fsInterface).Items(0)->Enabled());
  EXPECT_TRUE(Structures(fsInterface).Items(1)->Enabled());
}

TEST_F(Result2DResultsTest, ShortElementSwitchesAreASizeError) {
  // A complete block has 8 values: 4 elements, 2 interfaces and 2 plate chains. The counts stop it
  // at nothing, inside the second cluster, after one interface and after one plate chain, so each
  // part of the reading meets the end once.
  for (const std::size_t count : {std::size_t{0}, std::size_t{3}, std::size_t{5}, std::size_t{7}}) {
    SCOPED_TRACE(count);
    Ints("ELEMSWT").assign(count, 1);
    EXPECT_EQ(Load(), std::vector<std::string>{"Wrong size of ELEMSWTI"});
  }
}

TEST_F(Result2DResultsTest, MaterialSetsGiveMaterialAndActivityBySign) {
  // While the element switches are present they decide the activity. Without them the loader turns
  // to the material sets.
  FStep.Blocks.Ints.erase("ELEMSWT");
  Ints("SMATSET") = {-2, 0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_TRUE(F2DXFormat);
  // The value -2 gives material number 2 and, by its sign, no soil. The value 0 gives material 0,
  // which also counts as no soil, so both clusters and all their elements end up inactive.
  EXPECT_EQ(Cluster(0).SoilMatNo(), 2);
  EXPECT_FALSE(Cluster(0).HasSoil());
  EXPECT_EQ(Cluster(1).SoilMatNo(), 0);
  EXPECT_FALSE(Cluster(1).HasSoil());
  for (TSoilElem* element : FModel->SoilElementList()) EXPECT_FALSE(element->IsActive());
  // The step's soil material sets are not read in this form.
  EXPECT_EQ(Cluster(0).SoilMatNo(), 2);
}

TEST_F(Result2DResultsTest, StepMaterialSetsWithoutPhaseFileChangeNothing) {
  FStep.Blocks.Ints.erase("ELEMSWT");
  Ints("SMATSET") = {-2, -1};
  // Nothing has been loaded before in this test, so the folder has no phase file. The step's
  // negative sets would switch both clusters off if they were used, but the clusters keep the
  // state they were built with.
  ASSERT_EQ(Load({}, false), std::vector<std::string>{});
  EXPECT_FALSE(F2DXFormat);
  EXPECT_TRUE(Cluster(0).HasSoil());
  EXPECT_TRUE(Element(0).IsActive());
}

TEST_F(Result2DResultsTest, OnlyTheStepFileUpdatesFilteredClustersForTheStateVariablesAlone) {
  FStep.Blocks.Ints.erase("ELEMSWT");
  Ints("SMATSET") = {-2, 1};
  FPhase.Blocks.Ints["SMATSET"] = {-2, 1};
  Cluster(0).SetIsFiltered(true);
  // Group 8 is the one the state variables are loaded with. With it as the only initial group, the
  // step's sets do reach the filtered cluster, which takes material 2 and loses its soil.
  FModel->SetInitialResultGroups(ResultGroupSetOf({8}));
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Cluster(0).SoilMatNo(), 2);
  EXPECT_FALSE(Cluster(0).HasSoil());

  // Without step file (a preview) the phase file's sets pass the filtered cluster by.
  Cluster(0).SetSoilMatNo(1);
  // Material 1 with soil differs from what -2 in the phase file would give, so a write to the
  // filtered cluster could not go unnoticed.
  Cluster(0).SetHasSoil(true);
  FModel->SetCallType(TCallType::cltPreview);
  // The phase number must be the one in the name of the phase file that WriteAll makes, since a
  // preview takes its data from there.
  FModel->SetLFile(1);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Cluster(0).SoilMatNo(), 1);
  EXPECT_TRUE(Cluster(0).HasSoil());
}

TEST_F(Result2DResultsTest, APhaseFileWithoutMaterialSetsIsAnErrorForAPreview) {
  // In a calculation the step file can supply the activity, but a preview depends on the phase
  // file, so its missing sets are reported under the LXX prefix.
  FPhase.Blocks.Ints.erase("SMATSET");
  FModel->SetCallType(TCallType::cltPreview);
  FModel->SetLFile(1);
  EXPECT_EQ(Load(), std::vector<std::string>{"Unable to find LXX.SMATSETI"});
}

TEST_F(Result2DResultsTest, FixationRecordsOfThreeValues) {
  struct TCase {
    std::vector<double> Values;
    std::vector<std::int32_t> X, Y;
  };
  // A record is node, X, Y, and a direction is fixed when its displacement is practically zero,
  // with 1e-10 itself already too large. Node 4 (5e-11, 1e-10) is fixed in X only; node 6 (1.0,
  // -5e-11) is fixed in Y only, so small negative values count as zero too.
  const std::vector<TCase> cases = {
      {{4, 5e-11, 1e-10, 6, 1.0, -5e-11, 9}, {4}, {6}},  // the seventh value is no record
      {{7.4, 0, 0}, {7}, {7}},                           // node numbers are rounded
      {{-1, 0, 0, 0, 0, 0}, {}, {}},                     // no node
  };
  for (const TCase& c : cases) {
    // The cases have 7, 3 and 6 values, so the size is enough to name the one that failed.
    SCOPED_TRACE(c.Values.size());
    Floats("DISPLA2") = c.Values;
    ASSERT_EQ(Load(), std::vector<std::string>{});
    EXPECT_EQ(List(FModel->FixationsX()), c.X);
    EXPECT_EQ(List(FModel->FixationsY()), c.Y);
    EXPECT_EQ(FModel->FixationsZ().Count(), 0);
  }
  // Without the step's records, the phase file's.
  FStep.Blocks.Floats.erase("DISPLA2");
  // Node 3 with 0 in X and 1 in Y is fixed in X alone. The lists also have to lose what the
  // earlier cases put there.
  FPhase.Blocks.Floats["DISPLA2"] = {3, 0, 1};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(List(FModel->FixationsX()), std::vector<std::int32_t>{3});
  EXPECT_EQ(FModel->FixationsY().Count(), 0);
}

TEST_F(Result2DResultsTest, DryClustersHaveNoElementMarkedWet) {
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // With the groundwater blocks as the fixture makes them, cluster 0 is dry and cluster 1 is not.
  // The next load reverses both, so neither result can be a leftover.
  EXPECT_TRUE(Cluster(0).IsDry());
  EXPECT_FALSE(Cluster(1).IsDry());
  // Only the second element of the cluster holds 1; values 0 and 2 are dry.
  FWater.Blocks.Ints["ELEMDRY"] = {0, 1, 2, 0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // The values fall as 0, 1 for cluster 0 and 2, 0 for cluster 1. A single 1 is enough to make a
  // cluster wet, wherever it stands in the cluster.
  EXPECT_FALSE(Cluster(0).IsDry());
  EXPECT_TRUE(Cluster(1).IsDry());
  // Two values cover cluster 0 only, while the four elements need four.
  FWater.Blocks.Ints["ELEMDRY"] = {1, 1};
  EXPECT_EQ(Load(), std::vector<std::string>{"Wrong size of WXX.ELEMDRYI"});
}

TEST_F(Result2DResultsTest, ClusterFiguresAndTheirSizes) {
  ASSERT_EQ(Load(), std::vector<std::string>{});
  for (std::int32_t i = 0; i < 2; ++i) {
    // Expected values are computed again from the block name and the record number, the same way
    // the file contents were made, so no copy of the block is needed here.
    EXPECT_EQ(Cluster(i).Volume(), ResultValueOf("V0CLUST", static_cast<std::uint64_t>(i)));
    EXPECT_EQ(Cluster(i).PhaseVolumeChange(), ResultValueOf("DVOLCLU", static_cast<std::uint64_t>(i)));
    // The block has all phase changes first and all total changes after them. With two clusters
    // the total change of cluster i is at i + 2, for example at 3 for cluster 1.
    EXPECT_EQ(Cluster(i).TotalVolumeChange(), ResultValueOf("DVOLCLU", static_cast<std::uint64_t>(i + 2)));
    EXPECT_EQ(Cluster(i).Deconfinement(), ResultValueOf("DECONFA", static_cast<std::uint64_t>(i)));
  }
  // The count comes from the cluster table but is kept per material, so it is looked up through
  // the material number of the cluster.
  EXPECT_EQ(FModel->GetStateParameterCount(Cluster(0).SoilMatNo()), StateParametersPerMaterial);
  // The table takes three values per cluster, so three values describe one cluster where the model
  // has two.
  Ints("CLUSINF") = {0, 2, 0};
  EXPECT_EQ(Load(), std::vector<std::string>{"Invalid block size! XXX.CLUSINFI"});
  // Brings back a whole cluster table. Otherwise its error would still be reported in the next
  // load, which is about the deconfinement block.
  SetUp();
  // One value more than there are clusters: a block that is too long is refused, not cut off.
  Floats("DECONFA") = {1.0, 2.0, 3.0};
  EXPECT_EQ(Load(), std::vector<std::string>{"Invalid block size! XXX.DECONFAR"});
}

// A figure the step file does not hold is none (NaN) for every cluster, never 0 nor the figure of the step read
// before; a held one, 0 included, keeps its value. The volumes and their changes come together.
TEST_F(Result2DResultsTest, ClusterFiguresTheStepDoesNotHoldAreNone) {
  using TFigure = double (TCluster::*)() const;
  // The volume block and the block of changes count as one unit. Dropping either of them makes the
  // volume and both changes NaN, while the deconfinement depends on its own block alone.
  const struct {
    const char* Name;
    std::vector<const char*> Erased;
    bool Volumes, Deconfinement;  // held after the load
  } cases[] = {
      {"every block", {}, true, true},
      {"no volumes", {"V0CLUST"}, false, true},
      {"no changes", {"DVOLCLU"}, false, true},
      {"no deconfinement", {"DECONFA"}, true, false},
      {"none", {"V0CLUST", "DVOLCLU", "DECONFA"}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    // A real 0 in the file must come back as 0 and not be taken for a missing figure. This has to
    // happen before the blocks are erased, because Floats would add an erased block again as an
    // empty one, with no element 0 to write to.
    Floats("V0CLUST")[0] = 0.0;
    Floats("DECONFA")[0] = 0.0;
    for (const char* block : c.Erased) FStep.Blocks.Floats.erase(block);
    const std::int32_t n = FModel->Clusters().Count();
    ASSERT_EQ(n, 2);
    for (std::int32_t i = 0; i < n; ++i) {
      // Stands for the figures of a step read before. A loader that just skipped a missing block
      // would leave -1 here instead of NaN.
      Cluster(i).SetVolume(-1.0);
      Cluster(i).SetPhaseVolumeChange(-1.0);
      Cluster(i).SetTotalVolumeChange(-1.0);
      Cluster(i).SetDeconfinement(-1.0);
    }
    ASSERT_EQ(Load(), std::vector<std::string>{});
    for (std::int32_t i = 0; i < n; ++i) {
      SCOPED_TRACE(i);
      const auto at = static_cast<std::uint64_t>(i);
      const struct {
        TFigure Figure;
        bool Held;
        const char* Block;
        std::uint64_t Index;
      } figures[] = {{&TCluster::Volume, c.Volumes, "V0CLUST", at},
                     {&TCluster::PhaseVolumeChange, c.Volumes, "DVOLCLU", at},
                     {&TCluster::TotalVolumeChange, c.Volumes, "DVOLCLU", at + 2},
                     {&TCluster::Deconfinement, c.Deconfinement, "DECONFA", at}};
      for (const auto& f : figures) {
        const double value = (Cluster(i).*f.Figure)();
        // NaN compares unequal to everything, itself included, so a missing figure has to be
        // tested with isnan. The block is looked up only for a held figure, where it is certain to
        // have its values.
        if (f.Held) EXPECT_EQ(value, Floats(f.Block)[f.Index]) << f.Block;
        else EXPECT_TRUE(std::isnan(value)) << f.Block << ": " << value;
      }
    }
  }
}

// --- node results ------------------------------------------------------------------------

TEST_F(Result2DResultsTest, NodeBlocksFillTheNodeVectorsWithZeroZ) {
  ASSERT_EQ(Load({1, 2, 10, 11, 12, 32}), std::vector<std::string>{});
  const std::vector<double> displacements = step_result_files_2d::NodeDisplacements2D(*FModel, Step);
  const auto n = static_cast<std::uint64_t>(NodeCount());
  for (std::int32_t i = 0; i < NodeCount(); ++i) {
    SCOPED_TRACE(i);
    // Two numberings meet in this loop: the buffers are addressed by node ID, the file blocks by
    // position in the node list.
    const std::int32_t id = NodeAt(i).ID();
    const auto u = static_cast<std::uint64_t>(i);
    const TQvxPointRec total = Data().GetVectorContourBuffer(ctUtot).GetVector(id);
    // The file holds two values per node, X then Y, so node 3 has its pair at 6 and 7. Z has no
    // value in the file and must be 0.
    EXPECT_EQ(total.X, displacements[2 * u]);
    EXPECT_EQ(total.Y, displacements[2 * u + 1]);
    EXPECT_EQ(total.Z, 0.0);
    const std::pair<TContourType, std::string_view> vectors[] = {
        {ctdUtot, "DUTOT__"}, {ctPUtot, "DUTOTPH"}, {ctSPUtot, "UTOTPH_"}};
    for (const auto& [type, block] : vectors) {
      const TQvxPointRec v = Data().GetVectorContourBuffer(type).GetVector(id);
      EXPECT_EQ(v.X, ResultValueOf(block, u, 0)) << block;
      EXPECT_EQ(v.Y, ResultValueOf(block, u, 1)) << block;
      EXPECT_EQ(v.Z, 0.0) << block;
    }
    EXPECT_EQ(Data().GetVectorContourBuffer(ctVtot).GetVector(id).X, ResultValueOf("VELACC1", u, 0));
    // The block has two runs over all nodes, velocities first and accelerations after them. The
    // acceleration of node u is therefore record n + u, and reading record u instead would return
    // its velocity.
    EXPECT_EQ(Data().GetVectorContourBuffer(ctAtot).GetVector(id).Y, ResultValueOf("VELACC1", n + u, 1));
    EXPECT_EQ(Data().GetVectorContourBuffer(ctAtot).GetVector(id).Z, 0.0);
    const std::pair<TContourExtremeGroup, std::string_view> extremes[] = {
        {cegTotalDisplacement, "UEXTRCA"}, {cegPhaseDisplacement, "UEXTRPH"}, {cegTotalVelocity, "VEXTRCA"},
        {cegPhaseVelocity, "VEXTRPH"},     {cegTotalAcceleration, "AEXTRCA"}, {cegPhaseAcceleration, "AEXTRPH"}};
    for (const auto& [group, block] : extremes) {
      const TBufExtremeData& buffer = Data().GetExtremeContourBuffer(group);
      // An extremes record has five values per node: smallest X, largest X, smallest Y, largest Y
      // and the largest total.
      EXPECT_EQ(buffer.GetMin(id).X, ResultValueOf(block, u, 0)) << block;
      EXPECT_EQ(buffer.GetMax(id).X, ResultValueOf(block, u, 1)) << block;
      EXPECT_EQ(buffer.GetMin(id).Y, ResultValueOf(block, u, 2)) << block;
      EXPECT_EQ(buffer.GetMax(id).Y, ResultValueOf(block, u, 3)) << block;
      EXPECT_EQ(buffer.Get(id, extreme_component::MaxTotal), ResultValueOf(block, u, 4)) << block;
      EXPECT_EQ(buffer.GetMin(id).Z, 0.0) << block;
      EXPECT_EQ(buffer.GetMax(id).Z, 0.0) << block;
    }
  }
}

TEST_F(Result2DResultsTest, TotalDisplacementsOfAWrongSizeOrEmptyLeaveTheBufferUnchanged) {
  const std::int32_t id = NodeAt(3).ID();
  // One node too many. The length has to fit the node count exactly, and the check comes before
  // anything is written, so the buffer still holds 0.
  Floats("UTOT___").insert(Floats("UTOT___").end(), {1.0, 2.0});
  EXPECT_EQ(Load({1}), std::vector<std::string>{"Wrong size of XXX.UTOT___R"});
  EXPECT_EQ(Data().GetVectorContourBuffer(ctUtot).GetVector(id).X, 0.0);
  // Restores the block, so that the buffer has a non-zero value before the empty block is tried.
  // Only then can unchanged be told from zeroed.
  Floats("UTOT___") = step_result_files_2d::NodeDisplacements2D(*FModel, Step);
  ASSERT_EQ(Load({1}), std::vector<std::string>{});
  const double x = Data().GetVectorContourBuffer(ctUtot).GetVector(id).X;
  EXPECT_NE(x, 0.0);
  // The block is present but has no values: the load succeeds and the totals of the load before
  // stay. Phase displacements behave differently and are zeroed by an empty block.
  Floats("UTOT___") = {};
  ASSERT_EQ(Load({1}), std::vector<std::string>{});
  EXPECT_EQ(Data().GetVectorContourBuffer(ctUtot).GetVector(id).X, x);
}

TEST_F(Result2DResultsTest, EmptyPhaseDisplacementsZeroTheirBuffer) {
  const std::int32_t id = NodeAt(3).ID();
  ASSERT_EQ(Load({10}), std::vector<std::string>{});
  // Proves that there was something to clear, so the zero after the next load is the effect of the
  // empty block.
  EXPECT_NE(Data().GetVectorContourBuffer(ctPUtot).GetVector(id).X, 0.0);
  Floats("DUTOTPH") = {};
  ASSERT_EQ(Load({10}), std::vector<std::string>{});
  EXPECT_EQ(Data().GetVectorContourBuffer(ctPUtot).GetVector(id).X, 0.0);
  // A block too short for the nodes is a size error, not a read past its end.
  Floats("DUTOTPH") = {1.0, 2.0};
  EXPECT_EQ(Load({10}), std::vector<std::string>{"Wrong size of XXX.DUTOTPHR"});
}

TEST_F(Result2DResultsTest, TheThirdRunOfDisplacementRunsStandsBeforeTheTotalDisplacements) {
  const auto n = static_cast<std::uint64_t>(NodeCount());
  // Three runs of n records with two values each. The third run starts at record 2n, so node
  // position 4 is read from record 2n + 4.
  Floats("DISPE0T") = ResultValues("DISPE0T", 3 * n, 2);
  Floats("UTOT___") = {1.0};  // would be an error if it were read
  ASSERT_EQ(Load({1}), std::vector<std::string>{});
  const TQvxPointRec u = Data().GetVectorContourBuffer(ctUtot).GetVector(NodeAt(4).ID());
  EXPECT_EQ(u.X, ResultValueOf("DISPE0T", 2 * n + 4, 0));
  EXPECT_EQ(u.Y, ResultValueOf("DISPE0T", 2 * n + 4, 1));
  EXPECT_EQ(u.Z, 0.0);
  // An empty run block still takes precedence. The buffer becomes zero, and the one-value total
  // displacement block, which would give a size error, is again not read.
  Floats("DISPE0T") = {};
  ASSERT_EQ(Load({1}), std::vector<std::string>{});
  EXPECT_EQ(Data().GetVectorContourBuffer(ctUtot).GetVector(NodeAt(4).ID()).X, 0.0);
}

TEST_F(Result2DResultsTest, ANodeFilterWritesOnlyTheFilteredNodesAtTheirBlockPositions) {
  // The curves of the last element: its six nodes only.
  FModel->SoilUsedForCurves() = {Element(3).GlobalID()};
  // The filter is built from the element list set just above, and the node reading then consults
  // the filtered nodes of the model.
  FModel->EnableSoilUsedforCurves();
  ASSERT_EQ(Load({1, 2}), std::vector<std::string>{});
  const std::vector<double> displacements = step_result_files_2d::NodeDisplacements2D(*FModel, Step);
  std::int32_t written = 0;
  for (std::int32_t i = 0; i < NodeCount(); ++i) {
    const TNode node = NodeAt(i);
    const bool filtered = std::ranges::find(*FModel->FilteredNodes(), node) != FModel->FilteredNodes()->end();
    const TQvxPointRec u = Data().GetVectorContourBuffer(ctUtot).GetVector(node.ID());
    const TQvxPointRec v = Data().GetVectorContourBuffer(ctVtot).GetVector(node.ID());
    const auto p = static_cast<std::size_t>(i);
    // The block keeps the values of all nodes, so a filtered node is read at its position in the
    // full list, not at its rank among the filtered ones. Nodes outside the filter stay at 0.
    EXPECT_EQ(u.Y, filtered ? displacements[2 * p + 1] : 0.0) << i;
    EXPECT_EQ(v.X, filtered ? ResultValueOf("VELACC1", p, 0) : 0.0) << i;
    written += filtered ? 1 : 0;
  }
  // An empty filter would satisfy the checks in the loop with zeros on both sides. The count makes
  // sure that the six nodes of the element were really compared with file values.
  EXPECT_EQ(written, 6);
}

TEST_F(Result2DResultsTest, EmptyVelocitiesAreAnErrorButEmptyExtremesAreIgnored) {
  Floats("UEXTRCA") = {};
  EXPECT_EQ(Load({1}), std::vector<std::string>{});
  Floats("VELACC1") = {};
  // Groups 12 and 2 both draw on the velocity and acceleration block, so each must report the
  // empty block.
  EXPECT_EQ(Load({12}), std::vector<std::string>{"Wrong size of XXX.VELACC1R"});
  EXPECT_EQ(Load({2}), std::vector<std::string>{"Wrong size of XXX.VELACC1R"});
}

TEST_F(Result2DResultsTest, TotalDisplacementExtremesTakeMemoryOnlyWhenTheStepHoldsThem) {
  const std::int32_t id = NodeAt(3).ID();
  const auto maxTotal = [this] {
    // Starts as true, so the getter has to clear it. A getter that left the flag alone would fail
    // the check.
    bool error = true;
    const double value = Data().GetSoilNodeScalarData(ctUtotMax, &Element(0), NodeAt(3), 0, 0.0, false, &error);
    EXPECT_FALSE(error);
    return value;
  };
  // Refers into the result data of the current model and is valid only until the next Build.
  const TBufExtremeData& total = Data().GetExtremeContourBuffer(cegTotalDisplacement);
  // Without the extremes block the prepared buffer holds nothing in memory and answers zeros.
  Floats("UEXTRCA") = {};
  ASSERT_EQ(Load({1}), std::vector<std::string>{});
  EXPECT_TRUE(total.Available());
  EXPECT_FALSE(total.HasValueStorage());
  EXPECT_EQ(maxTotal(), 0.0);
  EXPECT_EQ(total.GetMax(id).X, 0.0);
  EXPECT_FALSE(Data().GetExtremeContourBuffer(cegTotalVelocity).HasValueStorage());
  // With the block the values come from it.
  Build(4);
  ASSERT_EQ(Load({1}), std::vector<std::string>{});
  // Build has replaced the model, so the buffer is fetched anew; the earlier reference belongs to
  // a model that no longer exists.
  const TBufExtremeData& loaded = Data().GetExtremeContourBuffer(cegTotalDisplacement);
  EXPECT_TRUE(loaded.HasValueStorage());
  // Component 4 of the record is the largest total and component 2 the smallest Y, both for node
  // position 3.
  EXPECT_EQ(maxTotal(), ResultValueOf("UEXTRCA", 3, 4));
  EXPECT_EQ(loaded.GetMin(NodeAt(3).ID()).Y, ResultValueOf("UEXTRCA", 3, 2));
  EXPECT_EQ(loaded.GetMin(NodeAt(3).ID()).Z, 0.0);
}

// --- soil stress points ------------------------------------------------------------------

TEST_F(Result2DResultsTest, SoilStressRunsFillStressesAndExcessPorePressures) {
  ASSERT_EQ(Load({6, 28}), std::vector<std::string>{});
  for (std::int32_t e = 0; e < 4; ++e)
    for (std::int32_t j = 0; j < Points; ++j) {
      const std::int32_t id = Point(e, j).ID();
      // The stress function counts elements from 1, while the loop counts from 0.
      const auto element = static_cast<std::uint64_t>(e) + 1;
      const TStressRec s = Data().StressData().StressPointStress(id);
      // The expected stresses depend on the element alone, so its three points share them. The
      // pore pressures further down differ per point and check the order of the points.
      EXPECT_EQ(s.Sxx, canonical::Stress(element, 0));
      EXPECT_EQ(s.Syy, canonical::Stress(element, 1));
      EXPECT_EQ(s.Szz, canonical::Stress(element, 2));
      EXPECT_EQ(s.Sxy, canonical::Stress(element, 3));
      // The step block gives four stress components for 2D; the two shear components out of the
      // plane have to be 0.
      EXPECT_EQ(s.Syz, 0.0);
      EXPECT_EQ(s.Szx, 0.0);
      EXPECT_EQ(Data().PExcess().StressPointValue(id), ResultValueOf("SOILSTP", Position(e, j)));
      // These extremes have two values per point, the smallest first and the largest second.
      EXPECT_EQ(Data().PExcessTotalMax().StressPointValue(id), ResultValueOf("EPPEXTR", Position(e, j), 1));
      EXPECT_EQ(Data().PExcessPhaseMin().StressPointValue(id), ResultValueOf("EPPEXTP", Position(e, j), 0));
    }
  EXPECT_TRUE(Data().PExcess().HasValueInStressPoints());
}

TEST_F(Result2DResultsTest, FilteredElementsKeepTheirPlaceInStressPointBlocks) {
  // Element 0 is not written, but its three records remain in the blocks. Element 1 must start at
  // record 3; a reader that left out filtered elements would give it record 0.
  Element(0).SetIsFiltered(true);
  ASSERT_EQ(Load({28, 18}), std::vector<std::string>{});
  EXPECT_EQ(Data().PExcessTotalMin().StressPointValue(Point(0, 0).ID()), 0.0);
  EXPECT_EQ(Data().PExcessTotalMin().StressPointValue(Point(1, 0).ID()), ResultValueOf("EPPEXTR", Position(1, 0)));
  EXPECT_EQ(Data().PExcessPhaseMax().StressPointValue(Point(3, 2).ID()), ResultValueOf("EPPEXTP", Position(3, 2), 1));
  EXPECT_EQ(Value(18, 0, 1), 0.0);
  EXPECT_EQ(Value(18, 2, 1), ResultValueOf("RELPERM", Position(2, 1)));
}

TEST_F(Result2DResultsTest, OneAndTwoValueBlocksReachTheirBuffers) {
  ASSERT_EQ(Load({13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 29, 30, 31, 33, 38}),
            std::vector<std::string>{});
  // One point stands for the whole block: point 1 of element 2, which is record 7. It is neither
  // the first of its element nor in the first element, so mistakes in either index show.
  const std::uint64_t p = Position(2, 1);
  const std::pair<int, std::string_view> values[] = {{15, "DSATURA"}, {16, "ACTIVET"}, {17, "SATEFFE"},
                                                     {18, "RELPERM"}, {20, "CAMDPMD"}, {23, "DUNCANH"},
                                                     {26, "PHWPACT"}, {33, "THFSATI"}};
  for (const auto& [group, block] : values) EXPECT_EQ(Value(group, 2, 1), ResultValueOf(block, p)) << block;
  // The two values of this record go to the groups in reverse order, the first to 22 and the
  // second to 21. The block after it fills 24 and 25 in rising order.
  EXPECT_EQ(Value(22, 2, 1), ResultValueOf("E__C___", p, 0));
  EXPECT_EQ(Value(21, 2, 1), ResultValueOf("E__C___", p, 1));
  EXPECT_EQ(Value(24, 2, 1), ResultValueOf("ADPSTVA", p, 0));
  EXPECT_EQ(Value(25, 2, 1), ResultValueOf("ADPSTVA", p, 1));
  EXPECT_TRUE(FModel->GenInfo()->HasEffectiveSaturation());
  const std::int32_t id = Point(2, 1).ID();
  EXPECT_EQ(Data().PSteadyWithSuction().StressPointValue(id), ResultValueOf("WPINIT_", p));
  const std::pair<TBufSPVectorData*, std::string_view> vectors[] = {
      {&Data().HeatFlowVectorData(), "FOURIER"},    {&Data().FlowVectorData(), "DARCYFL"},
      {&Data().FlowEPPVectorData(), "FLOWEPP"},     {&Data().VapourFluxData(), "VAPOFLX"},
      {&Data().HydraulicGradientData(), "HYDRGRD"}, {&Data().ActualPermeabilityData(), "KXKYRES"}};
  // All of these have two values per point, and the vector buffers must show 0 for Z.
  for (const auto& [buffer, block] : vectors) {
    const TQvxPointRec v = buffer->StressPointVector(id);
    EXPECT_EQ(v.X, ResultValueOf(block, p, 0)) << block;
    EXPECT_EQ(v.Y, ResultValueOf(block, p, 1)) << block;
    EXPECT_EQ(v.Z, 0.0) << block;
  }
}

TEST_F(Result2DResultsTest, MissingEmptyAndShortStressPointBlocks) {
  struct TCase {
    std::string Block;
    std::vector<double> Values;  // none with Drop: the block is dropped
    bool Drop;
    std::vector<int> Groups;
    std::vector<std::string> Errors;
  };
  // The blocks differ in what they tolerate. An empty SOILSTP passes quietly while a missing one
  // is an error, a missing ADPSTVA is accepted while a missing E__C___ is not, and a block that
  // has values, but too few for the points, is a size error in each case listed.
  const std::vector<TCase> cases = {
      {"SOILSTP", {}, false, {6, 28}, {}},
      {"SOILSTP", {}, true, {6}, {"Unable to find XXX.SOILSTPR"}},
      {"SOILSTP", {1.0}, false, {28}, {"Wrong size of XXX.SOILSTPR"}},
      {"E__C___", {}, true, {21}, {"Unable to find XXX.E__C___R"}},
      {"E__C___", {}, false, {22}, {"Wrong size of XXX.E__C___R"}},
      {"ADPSTVA", {}, true, {24}, {}},
      {"VAPOFLX", {}, false, {31}, {"Wrong size of XXX.VAPOFLXR"}},
      {"FOURIER", {}, false, {13}, {}},
      {"KXKYRES", {}, false, {30}, {"Wrong size of XXX.KXKYRESR"}},
      {"THFSATI", {}, false, {33}, {}},
      {"DSATURA", {1.0, 2.0}, false, {15}, {"Wrong size of XXX.DSATURAR"}},
      {"SATEFFE", {1.0}, false, {17}, {"Wrong size of XXX.SATEFFER"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Block);
    // Gives every case a fresh model and complete blocks, so that only the block of that case is
    // changed.
    SetUp();
    if (c.Drop) FStep.Blocks.Floats.erase(c.Block);
    else Floats(c.Block) = c.Values;
    WriteAll();
    TResultGroupSet groups;
    // LoadGroups takes an initializer list, which cannot be made from the vector of a case, so the
    // set is filled one group at a time and the loading steps are repeated below.
    for (const int g : c.Groups) groups.Include(static_cast<TResultGroup>(g));
    FModel->SetLoadedResultGroups(groups);
    TResult2DLoader loader(FModel.get(), &FDir);
    loader.LoadResultGroups(groups);
    EXPECT_EQ(loader.Errors(), c.Errors);
  }
  // An empty "SOILSTP" leaves the excess pore pressures unmarked.
  EXPECT_FALSE(Data().PExcess().HasValueInStressPoints());
}

TEST_F(Result2DResultsTest, SaturationForTheEffectiveSaturationAloneWritesNothing) {
  ASSERT_EQ(LoadGroups({17}), std::vector<std::string>{});
  // The saturation group itself was not asked for, so its buffer must have no entries, even though
  // the effective saturation was read.
  EXPECT_EQ(Data().SPValueBuffer(TResultGroup{15})->StressPointEntries(), 0u);
  EXPECT_EQ(Value(17, 1, 1), ResultValueOf("SATEFFE", Position(1, 1)));
}

TEST_F(Result2DResultsTest, SteadyPorePressuresOnlyInTheGroundwaterFileNameIt) {
  // The values are generated under the name WXX, not the block's own name, so that they can be
  // told from the step's. Position(4, 0) is 12, the number of points of four elements.
  FWater.Blocks.Floats["WPINIT_"] = ResultValues("WXX", Position(4, 0), 1);
  FStep.Blocks.Floats.erase("WPINIT_");
  ASSERT_EQ(LoadGroups({27}), std::vector<std::string>{});
  EXPECT_EQ(Data().PSteadyWithSuction().StressPointValue(Point(3, 2).ID()), ResultValueOf("WXX", Position(3, 2)));
  FWater.Blocks.Floats["WPINIT_"] = {1.0, 2.0, 3.0};
  // This message also gives the sizes: 4 elements of 3 points need 12 values, and the block has 3.
  EXPECT_EQ(LoadGroups({27}), std::vector<std::string>{"Wrong size of WXX.WPINIT_R. (expected: 12, actual: 3)"});
}

TEST_F(Result2DResultsTest, StateVariablesFollowTheMaterialsStateParameterCounts) {
  ASSERT_EQ(Load({8}), std::vector<std::string>{});
  const std::int32_t id = Point(3, 2).ID();
  // Every material has StateParametersPerMaterial values per point, element after element.
  EXPECT_EQ(Data().StateParamData().StressPointValue(id, 1), ResultValueOf("STVARAL", Position(3, 2), 1));
  // With no state parameters the block gives nothing, whatever its length.
  Ints("CLUSINF") = {0, 0, 0, 0, 0, 0};
  // No parameters means no values expected, so even an empty block is accepted. With the normal
  // counts it would be too short.
  Floats("STVARAL") = {};
  EXPECT_EQ(Load({8}), std::vector<std::string>{});
  // A block shorter than the materials declare is a size error.
  SetUp();
  Floats("STVARAL") = {1.0, 2.0};
  EXPECT_EQ(Load({8}), std::vector<std::string>{"Wrong size of XXX.STVARALR"});
  // A damaged cluster table declaring far more than the block holds is the same
  // error, and the buffer keeps no more per point than the whole block could give.
  SetUp();
  // For the six points of one cluster this declares over six thousand million values, beyond the
  // range of a 32-bit integer. The size check must still recognise it as too much, without
  // wrapping round to a small number.
  Ints("CLUSINF")[ClusterInfoStateParameters] = 1 << 30;
  EXPECT_EQ(Load({8}), std::vector<std::string>{"Wrong size of XXX.STVARALR"});
  // The declared count must not set the size of the buffer. The number of values in the block is
  // an upper limit for what a single point can have.
  EXPECT_LE(Data().StateParamData().MaxNrStateParam(), static_cast<std::int32_t>(Floats("STVARAL").size()));
}

// The stress points and nodes are copied over the task controller's threads: on one thread the buffers are the same.
TEST_F(Result2DResultsTest, TheThreadedCopiesGiveTheSameBuffersOnOneThread) {
  // Asks for four threads, so the first run is divided even where fewer would be chosen. The
  // second run is then forced onto one thread by the hidden setting.
  ScopedLoopThreads threads(4);
  std::vector<std::vector<double>> runs;
  for (const bool single : {false, true}) {
    SetHiddenSetting("TASKS_FORCE_SINGLE_THREAD", single);
    // 600 triangles give 1800 stress points, enough to share out between threads. A new model in
    // each run keeps the second from passing on buffers the first had filled.
    Build(600);
    ASSERT_EQ(Load({1, 2, 6, 17, 28, 30}), std::vector<std::string>{});
    std::vector<double> values;
    for (std::int32_t e = 0; e < FModel->SoilElementList().Count(); ++e)
      for (std::int32_t j = 0; j < Points; ++j) {
        const std::int32_t id = Point(e, j).ID();
        const TStressRec s = Data().StressData().StressPointStress(id);
        // Also compared with the expected value, since two runs could agree with each other and
        // both be wrong.
        EXPECT_EQ(s.Sxy, canonical::Stress(static_cast<std::uint64_t>(e) + 1, 3));
        values.insert(values.end(), {s.Sxx, s.Szz, s.Sxy, Value(17, e, j), Data().PExcess().StressPointValue(id),
                                     Data().ActualPermeabilityData().StressPointVector(id).Y});
      }
    for (std::int32_t i = 0; i < NodeCount(); ++i) {
      const std::int32_t id = NodeAt(i).ID();
      EXPECT_EQ(Data().GetVectorContourBuffer(ctVtot).GetY(id),
                ResultValueOf("VELACC1", static_cast<std::uint64_t>(i), 1));
      values.insert(values.end(),
                    {Data().GetVectorContourBuffer(ctUtot).GetX(id), Data().GetVectorContourBuffer(ctVtot).GetY(id)});
    }
    runs.push_back(std::move(values));
  }
  // Stops here when the sizes differ. The values are copied and not calculated with, so exact
  // equality is right, and a plain true or false avoids printing thousands of numbers on a
  // failure.
  ASSERT_EQ(runs[0].size(), runs[1].size());
  EXPECT_TRUE(runs[0] == runs[1]);
}

// --- groundwater -------------------------------------------------------------------------

TEST_F(Result2DResultsTest, GroundwaterBoundaryRecordsOfFourValues) {
  TBoundaryConditions& conditions = FModel->BoundaryConditions();
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(List(conditions.SeepageNodes()), std::vector<std::int32_t>{1});
  // After the closed chain of the groundwater file.
  EXPECT_EQ(List(conditions.ClosedNodes()), std::vector<std::int32_t>({1, 2, 3, 3, 4, 5, 2}));
  EXPECT_EQ(List(conditions.HeadNodes()), std::vector<std::int32_t>({6, 7, 8, 3}));
  Ints("GWFBC__") = {9, 0, 0, 0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // The list is replaced, not extended: node 1 of the first load is gone.
  EXPECT_EQ(List(conditions.SeepageNodes()), std::vector<std::int32_t>{9});
  // Less than a record is no record; one and a half is a size error.
  Ints("GWFBC__") = {9, 0, 0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(conditions.SeepageNodes().Count(), 0);
  Ints("GWFBC__") = {9, 0, 0, 0, 1, 1};
  EXPECT_EQ(Load(), std::vector<std::string>{"Wrong size of XXX.GWFBC__I"});
}

TEST_F(Result2DResultsTest, ContourSegmentsWithANodeOutsideTheFlowDomainAreFlowBoundaries) {
  // Three segments of three nodes: 1, 2, 3, then 3, 4, 5, then 1, 2, 1. One node outside the flow
  // domain is enough to make a segment a flow boundary, so the first counts because of node 3.
  FModel->Contour().AddArray({1, 2, 3, 3, 4, 5, 1, 2, 1});
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // The last segment lies wholly within nodes 1 and 2.
  EXPECT_EQ(List(FModel->BoundaryConditions().FlowNodes()), std::vector<std::int32_t>({1, 2, 3, 3, 4, 5}));
  EXPECT_EQ(List(FModel->BoundaryConditions().ConsolidationNodes()), std::vector<std::int32_t>({4, 5}));
}

class Result2DWellsTest : public Result2DResultsTest {
protected:
  // Adds the structures after the normal set-up. The type lists must then be filled again, or Well
  // and Drain would not find them, and the step contents are made anew because they depend on the
  // structures in the model.
  void SetUp() override {
    Result2DResultsTest::SetUp();
    TStructureBuilder& builder = FModel->StructureBuilder();
    // Wells of chains 1, 2 and 3; drains of chains 1 and 2, and one of chain 0.
    for (std::int32_t chain = 1; chain <= 3; ++chain)
      builder.BuildNewWells(3, chain, std::vector<std::int32_t>{1, 2, 3}, 0.0, 0.0);
    for (std::int32_t chain = 0; chain <= 2; ++chain)
      builder.BuildNewDrains(3, chain, std::vector<std::int32_t>{4, 5, 6}, 0.0);
    FModel->FillStructureTypeList();
    FStep = StepFile2DOf(*FModel, Step, 1);
    AddResultBlocks2D(FStep, *FModel);
  }
  // Finds a well by its chain number, independent of its place in the list, and throws when there
  // is none, so a wrong set-up does not end in a null pointer.
  TStructureWell& Well(std::int32_t AChain) {
    for (TStructure* s : Structures(fsWell))
      if (s->ChainNo() == AChain) return dynamic_cast<TStructureWell&>(*s);
    throw std::runtime_error("no well");
  }
  TStructureDrain& Drain(std::int32_t AChain) {
    for (TStructure* s : Structures(fsDrain))
      if (s->ChainNo() == AChain) return dynamic_cast<TStructureDrain&>(*s);
    throw std::runtime_error("no drain");
  }
};

TEST_F(Result2DWellsTest, WellRecordsOfThreeForExactlyThreeValuesPerChainElseOfTwo) {
  // Nine values for three chains make records of three: discharge, head and a third value. A
  // discharge of 1e-9 is too small and leaves well 1 off, 2e-8 switches well 2 on, and the
  // negative -0.5 switches well 3 on, so size matters and not sign.
  FWater.Blocks.Floats["WELLSPR"] = {1e-9, 1.0, 9.0, 2e-8, 2.0, 9.0, -0.5, 3.0, 9.0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_FALSE(Well(1).Enabled());
  EXPECT_EQ(Well(1).Head(), 1.0);
  EXPECT_TRUE(Well(2).Enabled());
  EXPECT_EQ(Well(2).QWell(), 2e-8);
  EXPECT_TRUE(Well(3).Enabled());
  EXPECT_EQ(Well(3).Head(), 3.0);
  // Records of two; the third well's lies beyond the block.
  FWater.Blocks.Floats["WELLSPR"] = {1.0, 10.0, 2.0, 20.0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // Four values are not three per chain, so the records are 1.0, 10.0 and 2.0, 20.0. Well 3 would
  // begin at value 4, past the end, and is switched off, although the load before had it on.
  EXPECT_EQ(Well(2).QWell(), 2.0);
  EXPECT_EQ(Well(2).Head(), 20.0);
  EXPECT_FALSE(Well(3).Enabled());
}

TEST_F(Result2DWellsTest, DrainHeadsActivityAndDischarges) {
  // Drain records follow the chain numbers from 1: the first value is for chain 1 and the second
  // for chain 2.
  FWater.Blocks.Ints["DRAINLA"] = {0, 1};
  FWater.Blocks.Floats["DRAINLH"] = {1.5, 2.5};
  Floats("DRN_DIS") = {7.0};
  // Switched on by hand, so that a loader that wrongly gave chain 0 a record could be seen to turn
  // it off.
  Drain(0).SetEnabled(true);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_FALSE(Drain(1).Enabled());
  EXPECT_EQ(Drain(1).Head(), 1.5);
  EXPECT_TRUE(Drain(2).Enabled());
  EXPECT_EQ(Drain(2).Head(), 2.5);
  EXPECT_EQ(Drain(1).TotalDischarge(), 7.0);
  EXPECT_EQ(Drain(2).TotalDischarge(), 0.0);  // beyond the short block
  // A drain outside the chains has no record and stays as it was.
  EXPECT_TRUE(Drain(0).Enabled());
  EXPECT_EQ(Drain(0).TotalDischarge(), 0.0);
}

class Result2DCablesTest : public Result2DResultsTest {
protected:
  // The step contents are not made again after the cable and the pile row are added, so the files
  // have no material sets for them until a test adds some.
  void SetUp() override {
    Result2DResultsTest::SetUp();
    // A cable and an embedded pile row of chain 1 along the bottom of the first cell.
    const std::vector<std::int32_t> chains = {1};
    const std::vector<std::int32_t> nodes = {1, 1, 2, 2, 3, 3};
    FModel->StructureBuilder().BuildCables2D(3, chains, nodes);
    FModel->StructureBuilder().BuildEmbeddedBeams(3, chains, nodes);
    FModel->FillStructureTypeList();
    // Both start switched on, so that being switched off by a load is visible.
    Cable().SetEnabled(true);
    Pile().SetEnabled(true);
  }
  TStructure& Cable() { return *Structures(fsCable2D).Items(0); }
  TStructure& Pile() { return *Structures(fsEmbeddedPileRow).Items(0); }
};

TEST_F(Result2DCablesTest, MissingPileAndCableSetsSwitchThemOffExceptCablesOfAPhaseFile) {
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_FALSE(Cable().Enabled());
  EXPECT_FALSE(Pile().Enabled());
  Ints("EPILSET") = {3};
  Ints("CABLSET") = {2};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_TRUE(Cable().Enabled());
  EXPECT_TRUE(Pile().Enabled());
  // The set value is the material number, and a positive one also switches the structure on.
  EXPECT_EQ(Pile().MaterialID(), 3);
  // A preview reads the phase file's sets: without cables they stay as they are.
  FModel->SetCallType(TCallType::cltPreview);
  FModel->SetLFile(1);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // The step load above left the cable on, and the phase file has no cable sets, so nothing
  // touches it. The missing pile sets, in contrast, switch the pile row off.
  EXPECT_TRUE(Cable().Enabled());
  EXPECT_FALSE(Pile().Enabled());
}

// --- flow boundaries and phreatic lines --------------------------------------------------

TEST_F(Result2DResultsTest, BoundaryChainsRepeatTheirInnerCornerNodes) {
  TBoundaryConditions& conditions = FModel->BoundaryConditions();
  // These records add closed nodes of their own behind the chain, which would hide what the chain
  // alone gives.
  FStep.Blocks.Ints.erase("GWFBC__");
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // With three nodes per side the five nodes form the segments 1, 2, 3 and 3, 4, 5. The corner
  // node 3 ends one and begins the next, so it is there twice.
  EXPECT_EQ(List(conditions.ClosedNodes()), std::vector<std::int32_t>({1, 2, 3, 3, 4, 5}));
  EXPECT_EQ(List(conditions.InfiltrationNodes()), std::vector<std::int32_t>({9, 10, 11}));
  EXPECT_EQ(List(conditions.FluxNodes()), std::vector<std::int32_t>({12, 13, 14}));
  // Linear elements: every inner node twice; a chain of one node once.
  FModel->GenInfo()->SetNrSideNodes(2);
  FWater.Blocks.Ints["BCCLOSC"] = {1, 2, 3, 4};
  // The lengths divide the four nodes into a chain of three and a chain of one. The first becomes
  // 1, 2, 2, 3 and the second stays 4.
  FWater.Blocks.Ints["BCCLOSI"] = {3, 1};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(List(conditions.ClosedNodes()), std::vector<std::int32_t>({1, 2, 2, 3, 4}));
  // An infiltration information block of fewer than four values has no chain.
  FWater.Blocks.Ints["BCINFII"] = {3, 0, 0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(conditions.InfiltrationNodes().Count(), 0);
  // A chain running past the node block.
  FWater.Blocks.Ints["BCCLOSI"] = {9};
  // The chain claims nine nodes and the block has four. The message names the node block, not the
  // one with the lengths.
  EXPECT_EQ(Load(), std::vector<std::string>{"Wrong size of WXX.BCCLOSCI"});
}

TEST_F(Result2DResultsTest, PhreaticLinesAreSegmentsOfRepeatedPoints) {
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // Flattens a line to x, y pairs for comparison and checks on the way that each point lies at z =
  // 0.
  const auto points = [](TNodeList& ALine) {
    std::vector<double> xy;
    for (std::int32_t i = 0; i < ALine.Count(); ++i) {
      const TQvxPointRec p = ALine.Items(i).Coord();
      xy.insert(xy.end(), {p.X, p.Y});
      EXPECT_EQ(p.Z, 0.0);
    }
    return xy;
  };
  // The points (0, 0.5), (1, 0.6) and (2, 0.7) become two segments, so the middle one is stored
  // twice.
  EXPECT_EQ(points(FModel->IPhreaticLine()), std::vector<double>({0.0, 0.5, 1.0, 0.6, 1.0, 0.6, 2.0, 0.7}));
  EXPECT_EQ(Cluster(0).PhreaticLine().Count(), 0);
  EXPECT_EQ(points(Cluster(1).PhreaticLine()), std::vector<double>({3.0, 0.25, 4.0, 0.25}));
  // One general point adds nothing but takes its two values.
  FWater.Blocks.Ints["PHREAT_"] = {1, 0, 0, 1, 2};
  // A single point makes no segment, yet its 9.0, 9.0 must be stepped over. Otherwise the line of
  // cluster 1 would start at (9, 9) instead of (3, 0.25).
  FWater.Blocks.Floats["PHREAT_"] = {9.0, 9.0, 3.0, 0.25, 4.0, 0.25};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(FModel->IPhreaticLine().Count(), 0);
  EXPECT_EQ(points(Cluster(1).PhreaticLine()), std::vector<double>({3.0, 0.25, 4.0, 0.25}));
  // A line of its own replaces the general line, even when of a wrong size.
  FWater.Blocks.Floats["PHREATF"] = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0};
  EXPECT_EQ(Load(), std::vector<std::string>{"Wrong size of WXX.PHREATFR"});
  // The points are in the model although the load reports an error, and they are taken as they
  // stand, without repeating the middle one.
  EXPECT_EQ(points(FModel->IPhreaticLine()), std::vector<double>({0.0, 1.0, 2.0, 3.0, 4.0, 5.0}));
  // While this block exists it takes the place of the general line, so it is removed to test the
  // other one alone.
  FWater.Blocks.Floats.erase("PHREATF");
  // Two clusters need five numbers, as in the block used above; this one ends after three.
  FWater.Blocks.Ints["PHREAT_"] = {1, 0, 0};
  EXPECT_EQ(Load(), std::vector<std::string>{"Wrong size of WXX.PHREAT_I"});
}

TEST_F(Result2DResultsTest, RotationFixitiesAndViscousBoundariesFromThePhaseFile) {
  FPhase.Blocks.Ints["FIXROTA"] = {3, 1};
  FPhase.Blocks.Ints["VISCOUS"] = {5, 6, 7};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // The nodes keep the order of the file and are not sorted.
  EXPECT_EQ(List(FModel->RotFix()), std::vector<std::int32_t>({3, 1}));
  EXPECT_EQ(List(FModel->BoundaryConditions().ViscousNodes()), std::vector<std::int32_t>({5, 6, 7}));
  // Missing blocks leave the lists as they are.
  FPhase.Blocks.Ints.erase("FIXROTA");
  FPhase.Blocks.Ints.erase("VISCOUS");
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(FModel->RotFix().Count(), 2);
}

// --- a 2D project on the file route ------------------------------------------------------

TEST(Result2DProjectTest, ACalculatedStepOpensWithTheAnalyticDisplacements) {
  // The mesh, input and step files of the strip, the step loader of the real
  // 2D loader; materials through the fakes of the material readers.
  ScopedToggles toggles;
  ScopedDataLoaderFakes fakes;
  // The loader class is a program-wide setting. The previous one is kept so that it can be put
  // back after the load.
  const TResultLoaderFactory real = TDataLoaderClasses::SetResultLoaderClass(
      false, [](TDataModel* AModel, TProjectDir* ADir) -> std::unique_ptr<TBaseResultLoader> {
        return std::make_unique<TResult2DLoader>(AModel, ADir);
      });
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "strip", ptQuelto2DX);
  // Writes the project files and returns the model they were made from, which later serves as the
  // reference for node count and displacements.
  const auto strip = WriteCalculatedStripProject2D(project, Step, 1);

  TProjectDir dir(project.ProjectFile(), "", omNormal);
  auto model = CreateDataModel();
  model->SetIs3D(false);
  model->SetCallType(TCallType::cltCalculationResults);
  model->SetInitialResultGroups(ResultGroupSetOf({1}));
  auto loader = TDataLoader::GetDataLoader(model.get(), &dir);
  const bool loaded = loader->Load(Step, 1);
  // Put back before the first ASSERT, because a failed ASSERT leaves the function at once and
  // later tests would then run with the replaced class.
  TDataLoaderClasses::SetResultLoaderClass(false, real);
  ASSERT_TRUE(loaded) << loader->LoadProblems();
  // The loop below uses the loaded node positions as indices into the expected values, so the
  // counts must agree before it starts.
  ASSERT_EQ(model->Nodes().Count(), strip->Nodes().Count());
  EXPECT_EQ(model->Clusters().Items(1)->SoilMatNo(), ClusterMaterialOf(1));
  EXPECT_TRUE(model->SoilElementList().Items(0)->IsActive());
  const std::vector<double> expected = step_result_files_2d::NodeDisplacements2D(*strip, Step);
  const TBufNodeVectorData& displacements = model->ResultData()->GetVectorContourBuffer(ctUtot);
  for (std::int32_t i = 0; i < model->Nodes().Count(); ++i) {
    const TQvxPointRec u = displacements.GetVector(model->Nodes().Items(i).ID());
    // Loaded and reference nodes are matched by their position in the list, with two expected
    // values per node, while the buffer is asked by node ID.
    EXPECT_EQ(u.X, expected[2 * static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(u.Y, expected[2 * static_cast<std::size_t>(i) + 1]) << i;
    EXPECT_EQ(u.Z, 0.0) << i;
  }
}

}  // namespace result_2d_results_test
}  // namespace qvx
