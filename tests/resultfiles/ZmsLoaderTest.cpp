/*
 * Writes block files from a source model, often with one block changed, loads them into a fresh
 * model and compares both the model and the exact error messages with what is expected. The
 * general file goes into a model before the mesh file, because the mesh is read with the counts
 * the general file sets. Most tests share a fixture that keeps the file contents in memory, where
 * a test edits them before they are written. Frame files are read by a loader of their own. The
 * last two tests build larger boxes, to cover loading over several threads and in several parts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "core/Poly.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructureForces.h"
#include "loaders/resultfiles/ZinLoader.h"
#include "loaders/resultfiles/ResultBlockParts.h"
#include "loaders/resultfiles/ZmsLoader.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ResultSideFiles.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace zms_loader_test {

using test::TBlockFileContents;

// Returns a copy, so the messages outlive the loader they came from, which is a local variable in
// the load helpers.
std::vector<std::string> ErrorsOf(TBaseLoader& ALoader) { return ALoader.Errors(); }
// The texts are copied into strings within the call, so passing c_str() of a temporary is allowed.
// An empty list means that no message is expected.
std::vector<std::string> Errors(std::initializer_list<const char*> ATexts) { return {ATexts.begin(), ATexts.end()}; }

// Keeps the structure's own node order, so a comparison also fails when the right nodes come in
// the wrong order.
std::vector<std::int32_t> NodeNumbers(const TStructure& AStructure) {
  std::vector<std::int32_t> numbers;
  for (int i = 0; i < AStructure.Nodes().Count(); ++i) numbers.push_back(AStructure.Nodes().Items(i).ID());
  return numbers;
}

// The structures of a kind in list order: their chains and node numbers.
std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> StructuresOf(TDataModel& AModel, TStructureType AType) {
  // A list of pairs and not a map, because a chain number can repeat: two beam elements of one
  // chain become two structures.
  std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> result;
  for (const TStructure* s : AModel.StructureList())
    if (s->StructureType() == AType) result.emplace_back(s->ChainNo(), NodeNumbers(*s));
  return result;
}

// The two tetrahedra with their structures, their general and mesh files, and a fresh model to load them into.
class ZmsLoaderTest : public ::testing::Test {
protected:
  // Some tests call this again between cases to get undamaged contents back, so it has to assign
  // every member that a test edits. The source model is replaced as well, so pointers into the old
  // one do not survive the call.
  void SetUp() override {
    FSource = test::CreateDataModel();
    test::BuildTwoTetrahedraModel(*FSource);
    FZin = test::ZinFileOf(*FSource);
    FZms = test::ZmsFileOf(*FSource);
  }
  // The call type has to be set before loading, since it decides whether the displacement rows
  // become fixities.
  std::unique_ptr<TDataModel> NewModel(TCallType ACallType = TCallType::cltCalculationResults) {
    auto model = test::CreateDataModel();
    model->SetIs3D(true);
    model->SetCallType(ACallType);
    return model;
  }
  // Writes the files and loads ZIN, then ZMS (when ZIN loaded); the ZMS loader's messages.
  std::vector<std::string> Load(TDataModel& AModel) {
    // The files are written anew on each call, so edits to FZin and FZms count up to this moment
    // and stay in force for the next call unless SetUp runs again.
    test::WriteBlockFile(FFolder.Path("data.zin"), FZin);
    test::WriteBlockFile(FFolder.Path("data.zms"), FZms);
    TZinLoader zin(FFolder.Path("data.zin"), &AModel);
    // ASSERT_TRUE needs a function returning void, so a failed general file is only recorded here.
    EXPECT_TRUE(zin.Load()) << zin.ErrorText();
    TZmsLoader zms(FFolder.Path("data.zms"), &AModel);
    const bool loaded = zms.Load();
    // Ties the return value to the messages: a load succeeds exactly when it leaves no error.
    EXPECT_EQ(loaded, !zms.HasErrors());
    return ErrorsOf(zms);
  }

  test::ScopedTempFolder FFolder;
  std::unique_ptr<TDataModel> FSource;
  // Integer and float blocks are kept apart, so GENERAL can exist as both. The messages tell the
  // two apart by a last letter: ZIN.GENERALI and ZIN.GENERALR.
  TBlockFileContents FZin;
  TBlockFileContents FZms;
};

// The mesh file's loader, telling whether the blocks the mesh is built from were held whole in memory.
class TZmsLoaderProbe : public TZmsLoader {
public:
  using TZmsLoader::TZmsLoader;
  // Both flags start as true, so a load that never reaches the check below cannot pass as "not
  // held".
  bool HeldCoordinates = true;
  bool HeldConnectivity = true;

protected:
  // Looks at the blocks right after the real load, from inside the loader, where the file's blocks
  // can be reached.
  void DoLoad() override {
    TZmsLoader::DoLoad();
    // dynamic_cast of a null pointer gives null, so a block that is not there counts as not held.
    const auto held = [this](const char* AName, TBlockType AType) {
      const auto* block = dynamic_cast<const TNumericalBlock*>(BinFile().GetByName(AName, AType));
      return block && block->BlockIsInMemory();
    };
    HeldCoordinates = held("NODECOO", btFloat);
    // The connectivity can come from either block, so both have to be out of memory.
    HeldConnectivity = held("FSSOILC", btInteger) || held("SOILELM", btInteger);
  }
};

// --- general file --------------------------------------------------------------------------

TEST_F(ZmsLoaderTest, TheGeneralFileSetsTheCountsOnlyWhenItsThreeBlocksAreRight) {
  // Every case changes one thing in a good file and lists all messages that follow. Where two
  // blocks are wrong, both are named: the loader collects its findings and does not stop at the
  // first.
  struct Case {
    const char* Name;
    std::function<void(TBlockFileContents&)> Change;
    std::vector<std::string> Errors;
  };
  const std::vector<Case> cases = {
      {"right", [](TBlockFileContents&) {}, {}},
      {"COUNTER of 8", [](TBlockFileContents& C) { C.Ints["COUNTER"].push_back(0); },
       Errors({"Wrong size of ZIN.COUNTERI"})},
      {"no COUNTER", [](TBlockFileContents& C) { C.Ints.erase("COUNTER"); }, Errors({"Unable to find ZIN.COUNTERI"})},
      {"no GENERAL at all",
       [](TBlockFileContents& C) {
         C.Ints.erase("GENERAL");
         C.Floats.erase("GENERAL");
       },
       Errors({"Unable to find ZIN.GENERALI", "Unable to find ZIN.GENERALR"})},
      {"GENERAL of 3 and 1",
       [](TBlockFileContents& C) {
         // Leaves GENERAL one value short in both forms, 3 integers and 1 real.
         C.Ints["GENERAL"].pop_back();
         C.Floats["GENERAL"].pop_back();
       },
       Errors({"Wrong size of ZIN.GENERALI", "Wrong size of ZIN.GENERALR"})},
      {"short COUNT3D",
       [](TBlockFileContents& C) {
         // Two values are too few. The next test gives seven, and the last of them becomes
         // NumClus2D.
         C.Ints["COUNT3D"] = {1, 2};
       },
       Errors({"Wrong size of ZIN.COUNT3DI"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case changes a copy, so the contents in FZin stay good for the next one.
    TBlockFileContents zin = FZin;
    c.Change(zin);
    test::WriteBlockFile(FFolder.Path("data.zin"), zin);
    auto model = NewModel();
    // No file holds -7 as a count, so finding it after a failed load shows that the count was left
    // alone.
    model->GenInfo()->SetNrSoilElements(-7);
    TZinLoader loader(FFolder.Path("data.zin"), model.get());
    EXPECT_EQ(loader.Load(), c.Errors.empty());
    EXPECT_EQ(loader.Errors(), c.Errors);
    const TGenInfo& info = *model->GenInfo();
    if (!c.Errors.empty()) {
      EXPECT_EQ(info.NrSoilElements(), -7);
      continue;
    }
    EXPECT_EQ(info.NrSoilElements(), 2);
    EXPECT_EQ(info.NrNodes(), FSource->Nodes().Count());
    EXPECT_EQ(info.NTot2D(), FSource->Nodes().Count());
    EXPECT_EQ(info.NumIntEl(), 2);
    EXPECT_EQ(info.NrNodesPerElement(), 10);
    EXPECT_EQ(info.NrStressPointsPerElement(), 4);
    EXPECT_EQ(info.NrSideNodes(), 3);
    EXPECT_EQ(info.WWater(), 10.0);
    EXPECT_EQ(info.Gravity(), 9.81);
    // The model is 3D, where the analysis type stays undefined whatever GENERAL says.
    EXPECT_EQ(info.AnalysisType(), TAnalysisType::atUndefined);
  }
}

TEST_F(ZmsLoaderTest, TheGeneralFileReadsSideNodesSegmentsGravityAndThicknessByItsRules) {
  struct Case {
    bool Is3D;
    // Written to GENERAL[1], which feeds two results. The value 4 gives 4 side nodes and, in 2D,
    // an axisymmetric analysis. The value 0 gives 3 side nodes but an undefined analysis, so the
    // analysis follows the value in the file and not the 3 that replaces it.
    std::int32_t General1;
    std::int32_t SideNodes;
    TAnalysisType Analysis;
  };
  // Axisymmetric only in 2D; no side nodes give three.
  for (const Case& c :
       {Case{false, 4, 4, TAnalysisType::atAxisymmetric}, Case{true, 4, 4, TAnalysisType::atUndefined},
        Case{false, 3, 3, TAnalysisType::atPlaneStrain}, Case{false, 0, 3, TAnalysisType::atUndefined}}) {
    // Gives each case its own number in the trace: 4, 14, 3 and 0.
    SCOPED_TRACE(c.General1 + 10 * c.Is3D);
    TBlockFileContents zin = FZin;
    zin.Ints["GENERAL"][1] = c.General1;
    // Nine values are expected to give 4 segments below.
    zin.Floats["ZCOOR3D"] = std::vector<double>(9, 0.0);
    // A block of two values is neither used nor reported, so the 5.0 set on the model before the
    // load has to remain.
    zin.Floats["GRAVITY"] = {1.0, 2.0};
    zin.Floats["FSINTFA"] = {0.25, 0.5};
    zin.Ints["COUNT3D"] = {0, 0, 0, 0, 0, 0, 6};
    test::WriteBlockFile(FFolder.Path("data.zin"), zin);
    auto model = NewModel();
    model->SetIs3D(c.Is3D);
    model->GenInfo()->SetGravity(5.0);
    TZinLoader loader(FFolder.Path("data.zin"), model.get());
    ASSERT_TRUE(loader.Load()) << loader.ErrorText();
    EXPECT_EQ(model->GenInfo()->NrSideNodes(), c.SideNodes);
    EXPECT_EQ(model->GenInfo()->AnalysisType(), c.Analysis);
    // Interface elements: COUNTER's fifth value in 3D, its third in 2D.
    EXPECT_EQ(model->GenInfo()->NumIntEl(), c.Is3D ? 2 : 0);
    EXPECT_EQ(model->RedundantNumberOfSegments(), 4);
    EXPECT_EQ(model->GenInfo()->Gravity(), 5.0);
    EXPECT_EQ(model->GenInfo()->NumClus2D(), 6);
    EXPECT_EQ(model->StructureBuilder().InterfaceVThickness(), (std::vector<double>{0.25, 0.5}));
  }
}

// --- mesh file -----------------------------------------------------------------------------

TEST_F(ZmsLoaderTest, LoadedTheMeshFileGivesTheModelItWasWrittenFrom) {
  // A round trip: the files come from the source model, so the loaded model must match it in
  // nodes, clusters, elements and structures.
  auto model = NewModel();
  EXPECT_EQ(Load(*model), Errors({}));
  model->InitializeStructuralElements();

  // Asserted, because the loop indexes the source by the loaded model's count.
  ASSERT_EQ(model->Nodes().Count(), FSource->Nodes().Count());
  for (int i = 0; i < model->Nodes().Count(); ++i) {
    EXPECT_EQ(model->Nodes()[i].Coord().X, FSource->Nodes()[i].Coord().X);
    EXPECT_EQ(model->Nodes()[i].Coord().Z, FSource->Nodes()[i].Coord().Z);
  }
  // One more than the number of nodes: a mesh of 10 nodes would give 11.
  EXPECT_EQ(model->LastMeshNodeIndex(), model->Nodes().Count() + 1);
  ASSERT_EQ(model->Clusters().Count(), 2);
  ASSERT_EQ(model->SoilElementList().Count(), FSource->SoilElementList().Count());
  for (int i = 0; i < model->SoilElementList().Count(); ++i) {
    const TSoilElem* loaded = model->SoilElementList()[i];
    const TSoilElem* source = FSource->SoilElementList()[i];
    // Global numbers start at one and follow the list, so the element at index 0 has number 1.
    EXPECT_EQ(loaded->GlobalID().AsOneBasedIndex(), i + 1);
    EXPECT_EQ(loaded->Cluster()->ID(), source->Cluster()->ID());
    // Compared within a few units in the last place, whereas the coordinates above must match
    // exactly.
    EXPECT_DOUBLE_EQ(loaded->Det(), source->Det());
    for (int k = 0; k < 10; ++k) EXPECT_EQ(loaded->Node(k).ID(), source->Node(k).ID());
  }
  // Starts above any determinant of this mesh. The expected size is half the square root of the
  // smallest one: a determinant of 4 would give 0.5 * 2 = 1.
  double smallest = 1e200;
  for (const TSoilElem* e : FSource->SoilElementList()) smallest = std::min(smallest, e->Det());
  EXPECT_DOUBLE_EQ(model->GenInfo()->SmallestElem(), 0.5 * std::sqrt(smallest));

  using enum TStructureType;
  for (const TStructureType type :
       {fsPlate, fsInterface, fsNodeToNodeAnchor, fsDiscontinuity3D, fsPointLoad, fsLineLoad}) {
    SCOPED_TRACE(EnumName(type));
    // Without this, two empty lists would compare equal and the type would go untested.
    EXPECT_FALSE(StructuresOf(*FSource, type).empty());
    EXPECT_EQ(StructuresOf(*model, type), StructuresOf(*FSource, type));
  }
  EXPECT_TRUE(model->GetStructureExists(fsPointLoad));
  EXPECT_TRUE(model->GetStructureExists(fsLineLoad));
}

// Memory use is the point here: the two largest inputs should be gone from memory once the mesh is
// built. The values are compared as well, so that saving memory cannot lose or shift any. The
// fixture's Load is not used because the probe has to take the place of the plain loader.
TEST_F(ZmsLoaderTest, TheCoordinatesAndConnectivityGoFromTheFileIntoTheMeshWithoutTheirBlocksHeldWhole) {
  auto model = NewModel();
  test::WriteBlockFile(FFolder.Path("data.zin"), FZin);
  test::WriteBlockFile(FFolder.Path("data.zms"), FZms);
  TZinLoader zin(FFolder.Path("data.zin"), model.get());
  ASSERT_TRUE(zin.Load()) << zin.ErrorText();
  TZmsLoaderProbe zms(FFolder.Path("data.zms"), model.get());
  ASSERT_TRUE(zms.Load()) << zms.ErrorText();
  EXPECT_FALSE(zms.HeldCoordinates);
  EXPECT_FALSE(zms.HeldConnectivity);
  ASSERT_EQ(model->Nodes().Count(), FSource->Nodes().Count());
  for (int i = 0; i < model->Nodes().Count(); ++i) {
    EXPECT_EQ(model->Nodes()[i].Coord().X, FSource->Nodes()[i].Coord().X);
    EXPECT_EQ(model->Nodes()[i].Coord().Y, FSource->Nodes()[i].Coord().Y);
  }
  ASSERT_EQ(model->SoilElementList().Count(), FSource->SoilElementList().Count());
  for (int i = 0; i < model->SoilElementList().Count(); ++i)
    for (int k = 0; k < 10; ++k)
      EXPECT_EQ(model->SoilElementList()[i]->Node(k).ID(), FSource->SoilElementList()[i]->Node(k).ID());
  // The structures read after the soil still find their nodes.
  model->InitializeStructuralElements();
  EXPECT_EQ(StructuresOf(*model, TStructureType::fsPlate), StructuresOf(*FSource, TStructureType::fsPlate));
}

TEST_F(ZmsLoaderTest, AFileWithoutClustersCreatesNothing) {
  // The message calls this block CLUSTERI. The node count of 0 below shows that the missing block
  // is noticed before any node is made, although the coordinates are in the file.
  FZms.Ints.erase("CLUSTEL");
  auto model = NewModel();
  EXPECT_EQ(Load(*model), Errors({"Unable to find ZMS.CLUSTERI"}));
  EXPECT_EQ(model->Clusters().Count(), 0);
  EXPECT_EQ(model->Nodes().Count(), 0);
  EXPECT_EQ(model->SoilElementList().Count(), 0);
}

TEST_F(ZmsLoaderTest, TetrahedraTakeTheirConnectivityFromFSSOILCBeforeSOILELM) {
  // Three values cannot describe two tetrahedra, so a load without errors shows that this block
  // was not consulted while FSSOILC exists.
  FZms.Ints["SOILELM"] = {1, 2, 3};
  auto model = NewModel();
  EXPECT_EQ(Load(*model), Errors({}));
  EXPECT_EQ(model->SoilElementList().Count(), 2);
  // Without FSSOILC the short SOILELM is read, and is the wrong size.
  FZms.Ints.erase("FSSOILC");
  model = NewModel();
  EXPECT_EQ(Load(*model), Errors({"Wrong size of soil element connectivity block(ZMS)"}));
  // The edits add up, as SetUp is not called in between: now both connectivity blocks are gone,
  // and the message changes from a wrong size to a missing block.
  FZms.Ints.erase("SOILELM");
  model = NewModel();
  EXPECT_EQ(Load(*model), Errors({"Unable to find soil element connectivity block(ZMS)"}));
}

TEST_F(ZmsLoaderTest, WithoutAnElementCountTheConnectivityCountsAndTheClusterPlacesEndTheLoad) {
  // With a count of 0 the number of elements comes from the connectivity: 20 node numbers at 10
  // for each tetrahedron make 2.
  FZin.Ints["COUNTER"][0] = 0;
  auto model = NewModel();
  const std::vector<std::string> errors = Load(*model);
  ASSERT_EQ(errors.size(), 1u);
  // The element number in this message counts from zero: it means the second element, and the
  // first one is kept.
  EXPECT_EQ(errors[0], "Soil element 1 lies beyond the 1 places of ZMS.CLUSTERI");
  EXPECT_EQ(model->GenInfo()->NrSoilElements(), 2);
  // The element before the problem stays.
  EXPECT_EQ(model->SoilElementList().Count(), 1);
}

TEST_F(ZmsLoaderTest, APlaceNoClusterFillsAndANodeOutsideTheListEndTheLoad) {
  auto model = NewModel();
  // Two clusters of 1 and 0 elements leave the second element without a cluster. It is again named
  // by its index, 1.
  FZms.Ints["CLUSTEL"] = {1, 0};
  EXPECT_EQ(Load(*model), Errors({"No cluster found for soil element 1"}));
  // Clusters that claim more than the mesh's elements would clamp the last runs and move elements into other
  // clusters (the soil layers of the first picture).
  for (const std::vector<std::int32_t>& counts :
       {std::vector<std::int32_t>{2, 1}, std::vector<std::int32_t>{1, 1, 1}, std::vector<std::int32_t>{3}}) {
    // Brings the undamaged blocks back before the next change.
    SetUp();
    FZms.Ints["CLUSTEL"] = counts;
    model = NewModel();
    // Each list adds up to 3 (2 + 1, 1 + 1 + 1, 3) against the mesh's 2, so only the number of
    // clusters in the message varies.
    EXPECT_EQ(Load(*model), Errors({Format("The %d clusters of ZMS.CLUSTERI hold 3 soil elements, the mesh 2",
                                           {static_cast<std::int32_t>(counts.size())})
                                        .c_str()}));
    // The totals are compared before the first element is made, so nothing is left behind.
    EXPECT_EQ(model->SoilElementList().Count(), 0);
  }

  const std::int32_t nodes = FSource->Nodes().Count();
  // Valid numbers run from 1 to the node count. 0 and nodes + 1 lie just outside, and the lowest
  // integer would overflow if one were subtracted before the range is tested.
  for (const std::int32_t bad : {0, nodes + 1, std::numeric_limits<std::int32_t>::min()}) {
    SetUp();
    // Index 13 is 10 * 1 + 3, the fourth node of the second element. This message counts elements
    // from one and so says 2.
    FZms.Ints["FSSOILC"][13] = bad;
    model = NewModel();
    EXPECT_EQ(Load(*model), Errors({Format("Soil element 2 refers to node %d, which is not one of the %d nodes of "
                                           "ZMS.NODECOOR",
                                           {bad, nodes})
                                        .c_str()}));
    // Unlike the cluster errors, a bad node number is found when both elements already exist.
    EXPECT_EQ(model->SoilElementList().Count(), 2);
  }
}

TEST_F(ZmsLoaderTest, AGeneratedMeshTakesItsFixitiesFromTheDisplacementRows) {
  // DISPLAC rows of the first three nodes; DISPLA2 records of node, x, y, z.
  FZms.Floats["DISPLAC"] = {0, 100000, 5, 0, 0, 5, 3, 0, 0};
  // Six records of four values. Those with NaN, 1e12 and -1 as node have zeros in all directions,
  // so they would show up in all three lists if they were not skipped. NaN and 1e12 must be turned
  // away before the conversion, because casting them to a 32-bit integer is undefined.
  FZms.Floats["DISPLA2"] = {7,
                            0,
                            2e10,
                            0,  // x and z
                            8.5,
                            1,
                            0,
                            1,  // 8.5 rounds to 8: y is not fixed (others not free)
                            std::numeric_limits<double>::quiet_NaN(),
                            0,
                            0,
                            0,
                            1e12,
                            0,
                            0,
                            0,
                            -1,
                            0,
                            0,
                            0,
                            9,
                            0,
                            0,
                            0};
  auto model = NewModel(TCallType::cltGeneratedMesh);
  EXPECT_EQ(Load(*model), Errors({}));
  const auto list = [](const TQvxIntegerList& AList) {
    std::vector<std::int32_t> v;
    for (int i = 0; i < AList.Count(); ++i) v.push_back(AList[i]);
    return v;
  };
  // A zero in y alone does not fix y. Node 2 with (0, 0, 5) is fixed in x and y, but node 3 with
  // (3, 0, 0) only in z and node 8 with (1, 0, 1) not at all.
  EXPECT_EQ(list(model->FixationsX()), (std::vector<std::int32_t>{1, 2, 7, 9}));
  EXPECT_EQ(list(model->FixationsY()), (std::vector<std::int32_t>{2, 9}));
  EXPECT_EQ(list(model->FixationsZ()), (std::vector<std::int32_t>{3, 7, 9}));

  // Not for the results of a calculation.
  model = NewModel();
  // The 42 shows that the list is neither filled nor cleared for calculation results.
  model->FixationsX().Add(42);
  Load(*model);
  EXPECT_EQ(list(model->FixationsX()), (std::vector<std::int32_t>{42}));
}

TEST_F(ZmsLoaderTest, LoadValuesOfAGeneratedMeshMustMatchTheLoadNodes) {
  // One point load: three values.
  FZms.Floats["FSLOAD1"] = {1, -2, 3};
  auto model = NewModel(TCallType::cltGeneratedMesh);
  EXPECT_EQ(Load(*model), Errors({}));
  std::vector<TStructure*> loads;
  for (TStructure* s : model->StructureList())
    if (s->StructureType() == TStructureType::fsPointLoad) loads.push_back(s);
  ASSERT_EQ(loads.size(), 1u);
  // Asserted before the force is indexed.
  ASSERT_EQ(loads[0]->Forces().Count(), 1);
  const TQvxPointRec load = loads[0]->Forces()[0]->GetResultVector(TStructureForcesResultTypeVector::rtvLoad);
  // The second of the three values becomes Y, with its sign kept.
  EXPECT_EQ(load.Y, -2.0);
  EXPECT_TRUE(loads[0]->Enabled());

  // One value too many for a single point load. None of the four is used, so the load ends up
  // without forces and not with a partly right one.
  FZms.Floats["FSLOAD1"] = {1, -2, 3, 4};
  model = NewModel(TCallType::cltGeneratedMesh);
  EXPECT_EQ(Load(*model), Errors({"The number of loads differs from the number of expected loads."}));
  for (TStructure* s : model->StructureList()) {
    if (s->StructureType() == TStructureType::fsPointLoad) {
      EXPECT_EQ(s->Forces().Count(), 0);
    }
  }
}

TEST_F(ZmsLoaderTest, EachBeamElementTakesTheMiddleOfItsThreeAxisMatrices) {
  // Two beam elements of one chain along the first tetrahedron's edges.
  FZms.Ints["FSBEAMC"] = {-2, 1, 5, 2, 1, 8, 4};
  // Two elements with three matrices of nine values: 2 * 3 * 9 = 54. The filler 7 would show up in
  // the axes if the first or third matrix were taken.
  std::vector<double> axes(54, 7.0);
  // The second matrix has its axes permuted, so beams that swapped or shared a matrix would be
  // noticed.
  const double middles[2][9] = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1, 1, 0, 0}};
  // The middle matrix starts 9 values into each element's 27: indexes 9 to 17 for the first
  // element and 36 to 44 for the second.
  for (int e = 0; e < 2; ++e)
    for (int j = 0; j < 9; ++j) axes[static_cast<std::size_t>(27 * e + 9 + j)] = middles[e][j];
  FZms.Floats["LOCAXPN"] = axes;
  // One matrix of threes for each element. The ones expected below show that LOCAXPN is used
  // instead when both blocks are there.
  FZms.Floats["LOCALCB"] = std::vector<double>(18, 3.0);
  auto model = NewModel();
  EXPECT_EQ(Load(*model), Errors({}));
  model->InitializeStructuralElements();
  std::vector<const TStructure*> beams;
  for (const TStructure* s : model->StructureList())
    if (s->StructureType() == TStructureType::fsBeam) beams.push_back(s);
  ASSERT_EQ(beams.size(), 2u);
  EXPECT_EQ(beams[0]->LocalCoords().Axis1.X, 1.0);
  EXPECT_EQ(beams[1]->LocalCoords().Axis1.Y, 1.0);
}

// Each record claims more than its block holds, or lacks its last value. One message naming the
// block is expected, with no reading past its end.
TEST_F(ZmsLoaderTest, DamagedStructureRecordsNameTheirBlock) {
  struct Case {
    const char* Name;
    std::function<void(TBlockFileContents&)> Change;
    const char* Error;
  };
  const std::vector<Case> cases = {
      {"pile past the end", [](TBlockFileContents& C) { C.Ints["FSEPILC"] = {0, 0, 2, 1, 2, 3, 1}; },
       "Wrong size of ZMS.FSEPILCI"},
      {"pile count of the lowest integer",
       [](TBlockFileContents& C) {
         // The lowest integer has no positive counterpart in 32 bits, so the count has to be
         // refused before anything is calculated with it.
         C.Ints["FSEPILC"] = {0, 0, std::numeric_limits<std::int32_t>::min()};
       },
       "Wrong size of ZMS.FSEPILCI"},
      {"more cables than records", [](TBlockFileContents& C) { C.Ints["CABLCON"] = {0, 2, 1, 1, 5, 2, 1}; },
       "Wrong size of ZMS.CABLCON"},
      {"discontinuity without its axes", [](TBlockFileContents& C) { C.Floats["LOCALCD"].pop_back(); },
       "Wrong size of MSH.LOCALCD"},
      {"discontinuity nodes short", [](TBlockFileContents& C) { C.Ints["DISCONT"].pop_back(); },
       "Wrong size of MSH.DISCONT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    c.Change(FZms);
    auto model = NewModel();
    EXPECT_EQ(Load(*model), Errors({c.Error}));
  }
  // A right cable record is handed over whole.
  SetUp();
  // Differs from the damaged record above only in its second value, the number of cables: the five
  // values behind it are enough for one cable but not for two.
  FZms.Ints["CABLCON"] = {0, 1, 1, 1, 5, 2, 1};
  auto model = NewModel();
  EXPECT_EQ(Load(*model), Errors({}));
}

// --- frame file ----------------------------------------------------------------------------

TEST_F(ZmsLoaderTest, FramesEndAtANumberOfZeroOrLessAndABadNumberKeepsTheFramesBefore) {
  struct Case {
    const char* Name;
    std::vector<std::int32_t> Numbers;
    // The number of points of each frame expected in the model, also when the load fails: frames
    // closed before the bad number stay.
    std::vector<int> FramePoints;
    std::vector<std::string> Errors;
  };
  // The first node number without coordinates. The largest integer in the last case would overflow
  // if it were multiplied into an index before the test.
  const std::int32_t past = FSource->Nodes().Count() + 1;
  const std::vector<Case> cases = {
      {"unclosed last frame", {1, 2, 0, 3, 4}, {2}, {}},
      {"two frames", {1, 2, 3, -1, 4, 0}, {3, 1}, {}},
      {"node past the coordinates", {1, 2, 0, 3, past, 0}, {2}, Errors({"Wrong size of FSD.NODECOOR"})},
      {"largest number", {1, 0, std::numeric_limits<std::int32_t>::max()}, {1}, Errors({"Wrong size of FSD.NODECOOR"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Supplies the coordinates with no frames. The numbers of the case then replace GENERAL.
    TBlockFileContents fsd = test::FsdFileOf(*FSource, {});
    fsd.Ints["GENERAL"] = c.Numbers;
    test::WriteBlockFile(FFolder.Path("data.fsd"), fsd);
    auto model = NewModel();
    TFsdLoader loader(FFolder.Path("data.fsd"), model.get());
    EXPECT_EQ(loader.Load(), c.Errors.empty());
    EXPECT_EQ(loader.Errors(), c.Errors);
    // Asserted before the frames are indexed. The cast below is to a reference, so a frame of
    // another class would throw and not be read wrongly.
    ASSERT_EQ(model->Frames().size(), c.FramePoints.size());
    for (std::size_t f = 0; f < c.FramePoints.size(); ++f)
      EXPECT_EQ(dynamic_cast<TPoly&>(*model->Frames()[f]).Count(), c.FramePoints[f]);
  }
  // The points are the nodes' coordinates.
  test::WriteBlockFile(FFolder.Path("data.fsd"), test::FsdFileOf(*FSource, {{5, 1}}));
  auto model = NewModel();
  TFsdLoader loader(FFolder.Path("data.fsd"), model.get());
  ASSERT_TRUE(loader.Load());
  auto& frame = dynamic_cast<TPoly&>(*model->Frames()[0]);
  // The frame was written as nodes 5 and 1, so its first point is node number 5, which Get finds
  // by number and not by position.
  EXPECT_EQ(frame.Items(0)->X(), FSource->Nodes().Get(5).Coord().X);
  EXPECT_EQ(frame.Items(0)->Z(), FSource->Nodes().Get(5).Coord().Z);
}

TEST_F(ZmsLoaderTest, AFrameFileWithoutItsBlocksNamesThem) {
  // Nothing at all is in the file, and both missing blocks are reported in one load.
  TBlockFileContents fsd;
  test::WriteBlockFile(FFolder.Path("data.fsd"), fsd);
  auto model = NewModel();
  TFsdLoader loader(FFolder.Path("data.fsd"), model.get());
  EXPECT_FALSE(loader.Load());
  EXPECT_EQ(loader.Errors(), Errors({"Unable to find FSD.GENERALI", "Unable to find FSD.NODECOOR"}));
}

}  // namespace zms_loader_test
}  // namespace qvx

namespace qvx {
namespace zms_loader_test {

// The elements are connected over the task controller's threads; on one thread the model is the same.
TEST(ZmsLoaderBoxTest, TheBoxLoadsWithItsElementsInTheirClustersOnAnyNumberOfThreads) {
  // Stands before the loop that changes the hidden setting and so outlives every load made under
  // it.
  test::ScopedToggles toggles;
  test::ScopedTempFolder folder;
  auto source = test::CreateDataModel();
  // A box of 2 * 2 * 3 = 12 cells with six tetrahedra each gives the 72 elements expected below,
  // and three clusters of 24.
  test::BuildBoxModel(*source, {2, 2, 3}, 3);
  test::WriteBlockFile(folder.Path("data.zin"), test::ZinFileOf(*source));
  test::WriteBlockFile(folder.Path("data.zms"), test::ZmsFileOf(*source));
  for (const bool singleThread : {false, true}) {
    SCOPED_TRACE(singleThread);
    SetHiddenSetting("TASKS_FORCE_SINGLE_THREAD", singleThread);
    auto model = test::CreateDataModel();
    model->SetIs3D(true);
    TZinLoader zin(folder.Path("data.zin"), model.get());
    TZmsLoader zms(folder.Path("data.zms"), model.get());
    // The mesh file is loaded only if the general file succeeded, as && stops at the first false.
    ASSERT_TRUE(zin.Load() && zms.Load()) << zin.ErrorText() << zms.ErrorText();
    ASSERT_EQ(model->SoilElementList().Count(), 72);
    for (std::int32_t c = 0; c < 3; ++c) EXPECT_EQ(model->Clusters()[c]->SoilElemList().Count(), 24);
    for (int i = 0; i < 72; ++i) {
      const TSoilElem* loaded = model->SoilElementList()[i];
      const TSoilElem* expected = source->SoilElementList()[i];
      ASSERT_EQ(loaded->Cluster()->ID(), expected->Cluster()->ID()) << i;
      // Exact equality without a tolerance: the number of threads must not change even the last
      // bit.
      ASSERT_EQ(loaded->Det(), expected->Det()) << i;
      for (int k = 0; k < 10; ++k) ASSERT_EQ(loaded->Node(k).ID(), expected->Node(k).ID()) << i;
    }
  }
}

TEST(ZmsLoaderBoxTest, ABoxReadInManyPartsKeepsEveryNodeAndElementInPlaceAndFindsABadNumberInALaterPart) {
  // 131,712 elements on 185,193 nodes: the coordinates and the connectivity each take several parts.
  test::ScopedTempFolder folder;
  auto source = test::CreateDataModel();
  test::BuildBoxModel(*source, {28, 28, 28}, 1);
  // Checks that the box is large enough for its purpose: 3 * 185,193 = 555,579 coordinates and 10
  // * 131,712 = 1,317,120 node numbers. If the part size grew beyond these limits the test would
  // fail here, and not quietly read everything in one part.
  ASSERT_GT(3 * std::int64_t{source->Nodes().Count()}, BlockPartValues);
  ASSERT_GT(10 * std::int64_t{source->SoilElementList().Count()}, 2 * BlockPartValues);
  TBlockFileContents zms = test::ZmsFileOf(*source);
  test::WriteBlockFile(folder.Path("data.zin"), test::ZinFileOf(*source));
  test::WriteBlockFile(folder.Path("data.zms"), zms);
  const auto load = [&](TDataModel& AModel) {
    TZinLoader zin(folder.Path("data.zin"), &AModel);
    EXPECT_TRUE(zin.Load()) << zin.ErrorText();
    TZmsLoader loader(folder.Path("data.zms"), &AModel);
    // The result is left unused because the messages returned below tell the same.
    loader.Load();
    return ErrorsOf(loader);
  };
  auto model = test::CreateDataModel();
  model->SetIs3D(true);
  ASSERT_EQ(load(*model), Errors({}));
  ASSERT_EQ(model->Nodes().Count(), source->Nodes().Count());
  // ASSERT stops at the first difference. One shifted part would otherwise print hundreds of
  // thousands of failures.
  for (int i = 0; i < model->Nodes().Count(); ++i) {
    ASSERT_EQ(model->Nodes()[i].Coord().X, source->Nodes()[i].Coord().X) << i;
    ASSERT_EQ(model->Nodes()[i].Coord().Y, source->Nodes()[i].Coord().Y) << i;
    ASSERT_EQ(model->Nodes()[i].Coord().Z, source->Nodes()[i].Coord().Z) << i;
  }
  ASSERT_EQ(model->SoilElementList().Count(), source->SoilElementList().Count());
  for (int i = 0; i < model->SoilElementList().Count(); ++i)
    for (int k = 0; k < 10; ++k)
      ASSERT_EQ(model->SoilElementList()[i]->Node(k).ID(), source->SoilElementList()[i]->Node(k).ID()) << i;

  // Element 120,001 (in the third part) and element 130,001 name nodes the list does not have: the first is named.
  std::vector<std::int32_t>& connectivity = zms.Ints.at("FSSOILC");
  // Index 10 * 120,000 + 3 is the fourth node of element 120,001, counted from one as in the
  // message.
  connectivity[10 * 120000 + 3] = source->Nodes().Count() + 5;
  // A second bad number further on. A single message is expected, and it must name the lower
  // element even if the later one is met first.
  connectivity[10 * 130000] = source->Nodes().Count() + 9;
  test::WriteBlockFile(folder.Path("data.zms"), zms);
  // A new model, so that nothing from the good load is left in it. The general file on disk is
  // still right and is read again.
  auto damaged = test::CreateDataModel();
  damaged->SetIs3D(true);
  const std::vector<std::string> errors = load(*damaged);
  ASSERT_EQ(errors.size(), 1u);
  // Only the start of the message is compared. Its full text is checked on the two tetrahedra.
  EXPECT_NE(errors[0].find("Soil element 120001 refers to node " + std::to_string(source->Nodes().Count() + 5)),
            std::string::npos)
      << errors[0];
}

}  // namespace zms_loader_test
}  // namespace qvx
