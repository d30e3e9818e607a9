// The mesh file loader: the mesh block file and the new kernel's mesh into the
// data model, compared with the in-memory models they were written from, and
// the loader's checks and special cases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "loaders/INPLoader.h"
#include "loaders/MshLoader.h"
#include "model/datamodel/StructureDiscontinuity.h"
#include "model/datamodel/StructureInterface2D.h"
#include "model/datamodel/StructurePlate2D.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::test;

namespace msh_loader_test {

// The strip of four triangles with its structures, and its mesh file.
struct TStrip {
  std::unique_ptr<TDataModel> Model = CreateDataModel();
  TMeshFileContents File;
  TStrip() {
    // The model must be complete before MeshFileOf runs, because the contents are taken from it
    // once. A later change to Model does not reach File.
    BuildTriangleStripModel(*Model);
    File = MeshFileOf(*Model);
  }
};

// What a load leaves behind, kept after the loader and the temporary folder are gone: the model,
// the result of Load and the messages. The unique_ptr makes it movable but not copyable.
struct TLoaded {
  std::unique_ptr<TDataModel> Model = CreateDataModel();
  bool Ok = false;
  std::vector<std::string> Errors;
  std::string ErrorText;
  std::int32_t Count(TStructureType AType) const {
    return static_cast<std::int32_t>(mesh_files::OfType(*Model, AType).size());
  }
};

// Loads the mesh file into a new model whose counts are those of the file;
// AConfigure prepares the model first.
template <class F>
TLoaded LoadMesh(const TMeshFileContents& AContents, F AConfigure, bool ACompressed = false) {
  ScopedTempFolder dir;
  const std::string name = dir.Path("project.msh");
  WriteMeshFile(name, AContents, ACompressed);
  TLoaded loaded;
  // The counts are set before AConfigure runs, so a test can still change them there, and both
  // come before Load, which reads the model's settings.
  SetMeshCounts(*loaded.Model, AContents);
  AConfigure(*loaded.Model);
  TMshLoader loader(name, loaded.Model.get());
  loaded.Ok = loader.Load();
  // The messages are copied out because the loader is destroyed when this function returns. The
  // model lives on the heap, so moving the result does not move it.
  loaded.Errors = loader.Errors();
  loaded.ErrorText = loader.ErrorText();
  return loaded;
}

// A plain bool as second argument picks this overload, since a non-template wins over an equally
// good template. A lambda picks the template, as it would need a conversion to become a bool.
TLoaded LoadMesh(const TMeshFileContents& AContents, bool ACompressed = false) {
  return LoadMesh(
      AContents, [](TDataModel&) {}, ACompressed);
}

// A plain vector lets EXPECT_EQ compare a whole list at once and print both sides when they
// differ.
std::vector<std::int32_t> Values(const TQvxIntegerList& AList) {
  std::vector<std::int32_t> values;
  for (int i = 0; i < AList.Count(); ++i) values.push_back(AList[i]);
  return values;
}

// Keeps the structure's own node order, so comparing two results checks the order of the nodes as
// well as their numbers.
std::vector<std::int32_t> NodeIDs(const TStructure& AStructure) {
  std::vector<std::int32_t> ids;
  for (int i = 0; i < AStructure.Nodes().Count(); ++i) ids.push_back(AStructure.Nodes().Items(i).ID());
  return ids;
}

// Compares nodes, clusters and soil elements in that order. The ASSERTs on counts guard the
// indexing after them, and a failing one leaves only this function, so the calling test goes on.
// AWithZ is false where the z coordinate is not to be compared.
void ExpectSameSoil(TDataModel& ALoaded, TDataModel& AExpected, bool AWithZ) {
  ASSERT_EQ(ALoaded.Nodes().Count(), AExpected.Nodes().Count());
  // Nodes are fetched by their one-based number, unlike the clusters and elements below, which are
  // indexed from 0.
  for (int i = 1; i <= AExpected.Nodes().Count(); ++i) {
    const TQvxPointRec a = ALoaded.Nodes().Get(i).Coord(), e = AExpected.Nodes().Get(i).Coord();
    EXPECT_TRUE(a.X == e.X && a.Y == e.Y && (!AWithZ || a.Z == e.Z)) << "node " << i;
    EXPECT_TRUE(ALoaded.Nodes().Get(i).IsSoilNode());
  }
  // The index points one past the last soil node: with 9 nodes it is 10.
  EXPECT_EQ(ALoaded.LastMeshNodeIndex(), AExpected.Nodes().Count() + 1);
  ASSERT_EQ(ALoaded.Clusters().Count(), AExpected.Clusters().Count());
  for (int c = 0; c < AExpected.Clusters().Count(); ++c) {
    TCluster* a = ALoaded.Clusters()[c];
    TCluster* e = AExpected.Clusters()[c];
    EXPECT_EQ(a->ID(), e->ID());
    ASSERT_EQ(a->SoilElemList().Count(), e->SoilElemList().Count());
    for (int k = 0; k < e->SoilElemList().Count(); ++k)
      EXPECT_EQ(a->SoilElemList()[k]->GlobalID(), e->SoilElemList()[k]->GlobalID());
  }
  ASSERT_EQ(ALoaded.SoilElementList().Count(), AExpected.SoilElementList().Count());
  EXPECT_EQ(ALoaded.SoilElementCount(), AExpected.SoilElementList().Count());
  for (int i = 0; i < AExpected.SoilElementList().Count(); ++i) {
    SCOPED_TRACE("element " + std::to_string(i + 1));
    const TSoilElem* a = ALoaded.SoilElementList()[i];
    const TSoilElem* e = AExpected.SoilElementList()[i];
    EXPECT_EQ(a->GlobalID(), e->GlobalID());
    EXPECT_EQ(a->ClusterID(), e->ClusterID());
    EXPECT_EQ(a->SoilElemType(), e->SoilElemType());
    EXPECT_DOUBLE_EQ(a->Det(), e->Det());
    ASSERT_EQ(a->NodeCount(), e->NodeCount());
    for (int k = 0; k < e->NodeCount(); ++k) EXPECT_EQ(a->Node(k).ID(), e->Node(k).ID());
    ASSERT_EQ(a->NrStressPoints(), e->NrStressPoints());
    for (int k = 0; k < e->NrStressPoints(); ++k) {
      const TQvxPointRec pa = a->GetStressPoint(k)->Coord(), pe = e->GetStressPoint(k)->Coord();
      // Stress points may differ by rounding, so their distance is held to 1e-12, while the node
      // coordinates above must match exactly.
      EXPECT_NEAR(TQvxPointRec::Distance(pa, pe), 0.0, 1e-12) << "stress point " << k;
    }
  }
}

// The structures of one kind, in list order.
void ExpectSameStructures(TDataModel& ALoaded, TDataModel& AExpected, TStructureType AType) {
  SCOPED_TRACE(std::string(EnumName(AType)));
  // Both lists are filtered in model order and paired by position, so a structure loaded in
  // another order fails even if the set is the same.
  const auto loaded = mesh_files::OfType(ALoaded, AType);
  const auto expected = mesh_files::OfType(AExpected, AType);
  ASSERT_EQ(loaded.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TStructure& a = *loaded[i];
    const TStructure& e = *expected[i];
    EXPECT_EQ(a.ID(), e.ID());
    EXPECT_EQ(a.LocalNumber(), e.LocalNumber());
    EXPECT_EQ(a.ChainNo(), e.ChainNo());
    EXPECT_EQ(NodeIDs(a), NodeIDs(e));
    ASSERT_EQ(a.NrStressPoints(), e.NrStressPoints());
    for (int k = 0; k < e.NrStressPoints(); ++k)
      EXPECT_EQ(a.GetStressPoints(k)->Coord(), e.GetStressPoints(k)->Coord());
    // The second row of nodes is compared for these two kinds only.
    if (AType == TStructureType::fsInterface || AType == TStructureType::fsDiscontinuity2D) {
      for (int k = 0; k < e.Nodes().Count(); ++k) EXPECT_EQ(a.GetNodesW(k).ID(), e.GetNodesW(k).ID());
    }
    if (AType == TStructureType::fsInterface) {
      // A cast to a reference throws std::bad_cast when the object is of another class, so a
      // structure with the right type value but the wrong class fails the test too.
      const auto& ai = dynamic_cast<const TStructureInterface2D&>(a);
      const auto& ei = dynamic_cast<const TStructureInterface2D&>(e);
      EXPECT_EQ(ai.InterfVThickness(), ei.InterfVThickness());
      EXPECT_EQ(ai.ClusterID(), ei.ClusterID());
    }
    if (AType == TStructureType::fsDiscontinuity2D) {
      EXPECT_EQ(dynamic_cast<const TStructureDiscontinuity2D&>(a).IsNegativeDiscontinuity(),
                dynamic_cast<const TStructureDiscontinuity2D&>(e).IsNegativeDiscontinuity());
    }
  }
}

// The temporary lives until the end of the return statement and its File is moved out. Each caller
// gets contents of its own and can damage them freely.
TMeshFileContents StripFile() { return TStrip().File; }

}  // namespace msh_loader_test

using namespace msh_loader_test;

// --- the canonical models ------------------------------------------------------------------

TEST(MshLoader, TheStripsFilesLoadIntoTheModelTheyWereWrittenFrom) {
  TStrip strip;
  for (const bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "uncompressed");
    ScopedTempFolder dir;
    WriteInputFile(dir.Path("strip.inp"), InputFileFor(strip.File), compressed);
    WriteMeshFile(dir.Path("strip.msh"), strip.File, compressed);
    auto model = CreateDataModel();
    // SetMeshCounts is not called here, unlike in LoadMesh: the input file goes into the same
    // model first and has to supply what the mesh loader needs. Swapping the two loads would take
    // that away.
    TINPLoader input(dir.Path("strip.inp"), model.get());
    ASSERT_TRUE(input.Load()) << input.ErrorText();
    TMshLoader mesh(dir.Path("strip.msh"), model.get());
    ASSERT_TRUE(mesh.Load()) << mesh.ErrorText();

    ExpectSameSoil(*model, *strip.Model, false);
    for (const TStructureType type :
         {TStructureType::fsPlate2D, TStructureType::fsInterface, TStructureType::fsDiscontinuity2D})
      ExpectSameStructures(*model, *strip.Model, type);
    // The stored count and the length of the list are kept separately, so they are checked against
    // each other.
    EXPECT_EQ(model->StressPointCount(), model->StressPoints().Count());
    // The smallest element: half the root of the smallest |determinant|.
    double smallest = 1e200;
    for (const TSoilElem* e : strip.Model->SoilElementList()) smallest = std::min(smallest, std::fabs(e->Det()));
    // The absolute value is taken first, because a triangle numbered clockwise has a negative
    // determinant. With determinants -0.25 and 1 the smallest is 0.25 and the expected size 0.5 *
    // 0.5 = 0.25.
    EXPECT_DOUBLE_EQ(model->GenInfo()->SmallestElem(), 0.5 * std::sqrt(smallest));
  }
}

TEST(MshLoader, TheKernelMeshOfTheTetrahedraLoadsIntoTheirModel) {
  auto expected = CreateDataModel();
  BuildTwoTetrahedraModel(*expected);
  auto model = CreateDataModel();
  // The dimension and the mesh are both set on the model before the load, which gets its input
  // from the model alone.
  model->SetIs3D(true);
  model->SetTessikMesh(AdoptVistarObject<IMesh>(KernelMeshOf(*expected)));
  // The file name stays empty because LoadTessikMesh takes the mesh from the model and not from
  // disk.
  TMshLoader loader("", model.get());
  loader.LoadTessikMesh();

  EXPECT_FALSE(loader.HasErrors());
  ExpectSameSoil(*model, *expected, true);
  const TGenInfo& info = *model->GenInfo();
  EXPECT_EQ(info.NrNodes(), expected->Nodes().Count());
  EXPECT_EQ(info.NrSoilElements(), 2);
  EXPECT_EQ(info.NrNodesPerElement(), 10);
  EXPECT_EQ(info.NrStressPointsPerElement(), 4);
  // Two elements with four stress points each give 8.
  EXPECT_EQ(model->StressPointCount(), 8);
  EXPECT_EQ(model->MaterialPointCount(), 0);
  EXPECT_EQ(info.NrMaterialPointsPerElement(), 0);
  for (const TSoilElem* e : model->SoilElementList()) {
    EXPECT_TRUE(e->IsActive());
    EXPECT_GT(e->Det(), 0.0);
  }
  EXPECT_TRUE(model->StructureList().IsEmpty()) << "the kernel route builds no structures";

  // Linked after loading, the tetrahedra are neighbours across their shared face, as in the fixture.
  model->InitializeSoilAdjacencies(false);
  const auto side = TModelComponentType::esSoil_TSide_3;
  TSoilElem* first = model->SoilElementList()[0];
  TSoilElem* second = model->SoilElementList()[1];
  EXPECT_EQ(first->GetAdjacentElement(side), second);
  EXPECT_EQ(second->GetAdjacentElement(side), first);
  // This checks the fixture and not the loader: if the shared face had another side number there,
  // the two expectations above would test the wrong side.
  ASSERT_EQ(expected->SoilElementList()[0]->GetAdjacentElement(side), expected->SoilElementList()[1]);
}

// --- the kernel route ----------------------------------------------------------------------

TEST(MshLoader, TheKernelRouteNeedsAMeshAndReportsFailuresByRaising) {
  auto model = CreateDataModel();
  TMshLoader loader("", model.get());
  // With no mesh in the model the call returns without filling anything and without an error. The
  // same loader is used again below, which works because the mesh is looked up at the call and not
  // in the constructor.
  loader.LoadTessikMesh();
  EXPECT_EQ(model->Nodes().Count(), 0);
  EXPECT_EQ(model->Clusters().Count(), 0);
  EXPECT_FALSE(loader.HasErrors());

  // A cluster naming an element the mesh does not have: the interface fails.
  TVistarMemoryMesh* mesh = TVistarMemoryMesh::Create();
  // One node and one element whose ten corners and mid-points all name node 0. Kernel indices
  // start at 0, so of the cluster's elements 0 and 5 only the first exists.
  mesh->Nodes = {{0, 0, 0}};
  mesh->Elements.resize(1);
  mesh->Elements[0].Nodes.assign(10, 0);
  mesh->Clusters = {{{0, 5}}};
  model->SetTessikMesh(AdoptVistarObject<IMesh>(mesh));
  // This route throws, where Load returns false and collects messages. A caller has to catch the
  // exception.
  EXPECT_THROW(loader.LoadTessikMesh(), ESafecallException);
  // Nothing is rolled back: the cluster was added before its second element failed, so after an
  // exception the model is partly filled.
  EXPECT_EQ(model->Clusters().Count(), 1) << "what the earlier steps filled stays";
}

// The number is the material points of that cluster divided by its elements. The box has two
// clusters of six elements: points in elements 6 to 11 give 18 / 6 = 3, and points in elements 0
// and 1 alone give 6 / 6 = 1, although those two hold three each.
TEST(MshLoader, MaterialPointsPerElementComeFromTheFirstClusterWithMaterialPoints) {
  auto box = CreateDataModel();
  BuildBoxModel(*box, {1, 1, 2}, 2);
  const struct {
    std::vector<std::size_t> ElementsWithPoints;  // three material points each
    std::int32_t PerElement;
  } cases[] = {{{}, 0}, {{6, 7, 8, 9, 10, 11}, 3}, {{0, 1}, 1}};
  for (const auto& c : cases) {
    // A new mesh for each case, because the one before was handed to that case's model and carries
    // its points.
    TVistarMemoryMesh* mesh = KernelMeshOf(*box);
    for (const std::size_t e : c.ElementsWithPoints) mesh->Elements[e].MaterialPoints = {1, 2, 3};
    auto model = CreateDataModel();
    model->SetIs3D(true);
    model->SetTessikMesh(AdoptVistarObject<IMesh>(mesh));
    TMshLoader loader("", model.get());
    loader.LoadTessikMesh();
    EXPECT_EQ(model->MaterialPointCount(), 3 * static_cast<std::int32_t>(c.ElementsWithPoints.size()));
    EXPECT_EQ(model->GenInfo()->NrMaterialPointsPerElement(), c.PerElement);
    // Without this check the first case would take element 0 of an empty vector.
    if (!c.ElementsWithPoints.empty()) {
      EXPECT_TRUE(model->SoilElementList()[static_cast<int>(c.ElementsWithPoints[0])]->IsMPM());
    }
  }
}

// --- the file route's cases ----------------------------------------------------------------

TEST(MshLoader, AHeaderWithASeventhCharacter7ReadsOnlyNodesClustersElementsAndInterfaces) {
  TMeshFileContents file = StripFile();
  // The character at index 6 decides. The blocks added below are valid and present, so the empty
  // lists further down show that they were skipped and not that they were missing.
  file.Header = "QVXMSH7 short layout";
  file.Ints["FIXATIO"] = {1, 2, -1, 3};
  file.Ints["CONTOUR"] = {1, 2, 3};
  const auto loaded = LoadMesh(file);
  ASSERT_TRUE(loaded.Ok) << loaded.ErrorText;
  EXPECT_EQ(loaded.Model->Nodes().Count(), file.NodeCount);
  EXPECT_EQ(loaded.Model->SoilElementList().Count(), 4);
  EXPECT_EQ(loaded.Count(TStructureType::fsInterface), 2);
  EXPECT_EQ(loaded.Model->FixationsX().Count(), 0);
  EXPECT_EQ(loaded.Model->Contour().Count(), 0);
  EXPECT_EQ(loaded.Model->StressPoints().Count(), 0);
  EXPECT_EQ(loaded.Count(TStructureType::fsPlate2D), 0);
  EXPECT_EQ(loaded.Count(TStructureType::fsDiscontinuity2D), 0);
}

TEST(MshLoader, FixitiesToggleBetweenTheDirectionsAndCurvesReadNone) {
  TMeshFileContents file = StripFile();
  // Reading starts in x and each -1 switches the direction: 3 and 5 go to x, 7 and 9 to y, and
  // after the second -1 the 11 goes to x again.
  file.Ints["FIXATIO"] = {3, 5, -1, 7, 9, -1, 11};
  file.Ints["FIXROTA"] = {4};
  const auto loaded = LoadMesh(file);
  ASSERT_TRUE(loaded.Ok) << loaded.ErrorText;
  EXPECT_EQ(Values(loaded.Model->FixationsX()), (std::vector<std::int32_t>{3, 5, 11}));
  EXPECT_EQ(Values(loaded.Model->FixationsY()), (std::vector<std::int32_t>{7, 9}));
  EXPECT_EQ(Values(loaded.Model->RotFix()), (std::vector<std::int32_t>{4}));

  // All four sources are filled now, so the zero counts below prove that the call type suppresses
  // them. It has to be set through AConfigure, before Load.
  file.Floats["DISPLA2"] = {12, 0, 0};
  file.Ints["SIGNODE"] = {0, 1, 2};
  const auto curves = LoadMesh(file, [](TDataModel& M) { M.SetCallType(TCallType::cltCurveResults); });
  ASSERT_TRUE(curves.Ok) << curves.ErrorText;
  EXPECT_EQ(curves.Model->FixationsX().Count() + curves.Model->FixationsY().Count(), 0);
  EXPECT_EQ(curves.Model->RotFix().Count() + curves.Model->InputNodes().Count(), 0);
}

TEST(MshLoader, PrescribedDisplacementsReplaceTheFixities) {
  // A 0 fixes its direction and 1e12 leaves it free. The last case is the exception: with 0.5 in x
  // the node gets no fixity at all, not even in y, where its value is 0.
  const struct {
    double Ux, Uy;
    bool FixedX, FixedY;
  } cases[] = {{0, 1e12, true, false}, {0, 0, true, true}, {1e12, 0, false, true}, {0.5, 0, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Ux) + ", " + std::to_string(c.Uy));
    TMeshFileContents file = StripFile();
    // Nodes 1 and 2 must not show up in any case. With 0.5 and 0 both lists end empty, so the old
    // fixities go even when nothing takes their place.
    file.Ints["FIXATIO"] = {1, -1, 2};
    // A triple of node number, x and y. The number is stored as a real, and 12.4 ends as node 12.
    file.Floats["DISPLA2"] = {12.4, c.Ux, c.Uy};
    const auto loaded = LoadMesh(file);
    ASSERT_TRUE(loaded.Ok) << loaded.ErrorText;
    EXPECT_EQ(Values(loaded.Model->FixationsX()),
              c.FixedX ? std::vector<std::int32_t>{12} : std::vector<std::int32_t>{});
    EXPECT_EQ(Values(loaded.Model->FixationsY()),
              c.FixedY ? std::vector<std::int32_t>{12} : std::vector<std::int32_t>{});
  }
}

TEST(MshLoader, InputNodesSkipTheFirstValueAndKeepOneOfCoincidentNodes) {
  TStrip strip;
  TMeshFileContents file = strip.File;
  // The second plate has nodes of its own; its first lies at (1, 0), on mesh node 3.
  const TNode plateNode = strip.Model->StructureList()[1]->Nodes().Items(0);
  ASSERT_EQ(plateNode.Coord(), TQvxPointRec(1, 0, 0));
  // Traced: 99 is skipped as the first value, 3 and 1 are kept, the plate's node is dropped
  // because it lies on node 3, 0 is kept although it is no mesh node, the second 3 is dropped and
  // 7 is kept.
  file.Ints["SIGNODE"] = {99, 3, 1, plateNode.ID(), 0, 3, 7};
  const auto loaded = LoadMesh(file);
  ASSERT_TRUE(loaded.Ok) << loaded.ErrorText;
  EXPECT_EQ(Values(loaded.Model->InputNodes()), (std::vector<std::int32_t>{3, 1, 0, 7}));
}

TEST(MshLoader, ClusterPairsEndAtTheSeparatorOrTwoBeforeTheEnd) {
  TMeshFileContents file = StripFile();
  // Without a separator the pairs end at count - 2: (0, 2) and (0, 2); the 5 is no pair.
  file.Ints["CLUSTER"] = {0, 2, 0, 2, 5};
  auto loaded = LoadMesh(file);
  ASSERT_TRUE(loaded.Ok) << loaded.ErrorText;
  ASSERT_EQ(loaded.Model->Clusters().Count(), 2);
  EXPECT_EQ(loaded.Model->Clusters()[1]->Nel(), 2);

  // A pair holds the number of border nodes and of elements, and the border nodes follow the -1.
  // The first cluster takes its two, 1 and 2. The second wants three but only 3 and 4 are left, so
  // the read runs past the end.
  file.Ints["CLUSTER"] = {2, 2, 3, 2, -1, 1, 2, 3, 4};
  loaded = LoadMesh(file);
  EXPECT_FALSE(loaded.Ok);
  EXPECT_EQ(loaded.Errors, (std::vector<std::string>{"Read past end of MSH.CLUSTERI"}));
  EXPECT_EQ(loaded.Model->Clusters()[0]->GetConnectivity(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(loaded.Model->SoilElementList().Count(), 0) << "a problem stops the later steps";
  EXPECT_EQ(loaded.Model->Nodes().Count(), file.NodeCount) << "what was read before stays";
}

TEST(MshLoader, FilteredElementsLeaveTheOthersNumberedWithoutGaps) {
  TStrip strip;
  TMeshFileContents file = strip.File;
  // The second triangle collapses onto its first corner; its stress points are not in the file.
  auto& soil = file.Ints["SOILELM"];
  // The block starts with one leading value, followed by six nodes per triangle. The second
  // triangle therefore starts at index 7, and its second corner at index 8 now repeats the first.
  soil[1 + 6 + 1] = soil[1 + 6];
  // The dropped triangle's determinant gets a value no other has. If the loader skipped the
  // element but not its determinant, the 99 would turn up in the next element and the comparison
  // of Det would fail.
  file.Floats["SOILELM"][1] = 99;
  std::vector<double>& gpoints = file.Floats["GPOINTS"];
  // The block holds all x values and then all y values, three per triangle. The second triangle's
  // are at 3 to 5 in each half, so both halves have to lose them or x and y would no longer pair
  // up.
  const std::size_t half = gpoints.size() / 2;
  std::vector<double> xs(gpoints.begin(), gpoints.begin() + half), ys(gpoints.begin() + half, gpoints.end());
  xs.erase(xs.begin() + 3, xs.begin() + 6);
  ys.erase(ys.begin() + 3, ys.begin() + 6);
  gpoints = xs;
  gpoints.insert(gpoints.end(), ys.begin(), ys.end());

  const auto loaded = LoadMesh(file);
  ASSERT_TRUE(loaded.Ok) << loaded.ErrorText;
  const TSoilElemList& elements = loaded.Model->SoilElementList();
  ASSERT_EQ(elements.Count(), 3);
  // The position is the new element's, the value its place in the file: new element 2 is the
  // file's third triangle.
  const int fromFile[] = {0, 2, 3};
  for (int i = 0; i < 3; ++i) {
    const TSoilElem* e = elements[i];
    const TSoilElem* original = strip.Model->SoilElementList()[fromFile[i]];
    EXPECT_EQ(e->GlobalID().AsOneBasedIndex(), i + 1);
    EXPECT_EQ(e->Det(), original->Det());
    EXPECT_EQ(e->Node(2).ID(), original->Node(2).ID());
    EXPECT_EQ(e->GetStressPoint(0)->Coord(), original->GetStressPoint(0)->Coord());
  }
  EXPECT_EQ(loaded.Model->Clusters()[0]->SoilElemList().Count(), 1);
}

TEST(MshLoader, WithoutStructuresOnlyLoadsContractionNodesAndTunnelsAreRead) {
  // One file serves both loads, so the differences below come from ShouldReadStructures alone. In
  // CONTRAC the 0 and the -2 are left out, and the -2 does not end the list, as the 6 after it is
  // still read.
  TMeshFileContents file = StripFile();
  file.Ints["CONTRAC"] = {0, 4, -2, 6};
  file.Ints["CIRBEAM"] = {7, 2};
  file.Ints["NFORCES"] = {1, 0, 5};
  file.Floats["NFORCES"] = {10, -20};
  const auto without = LoadMesh(file, [](TDataModel& M) { M.SetShouldReadStructures(false); });
  ASSERT_TRUE(without.Ok) << without.ErrorText;
  EXPECT_EQ(without.Model->ContractionNodes(), (std::vector<std::int32_t>{4, 6}));
  EXPECT_EQ(without.Count(TStructureType::fsPointLoad), 1);
  // The point load is the only structure, although the file also describes plates, interfaces and
  // discontinuities.
  EXPECT_EQ(without.Model->StructureList().Count(), 1);

  const auto with = LoadMesh(file);
  ASSERT_TRUE(with.Ok) << with.ErrorText;
  const auto plates = mesh_files::OfType(*with.Model, TStructureType::fsPlate2D);
  ASSERT_EQ(plates.size(), 2u);
  // A tunnel's number is the one-based place of the plate's chain in CIRBEAM. Chain 1 is not among
  // 7 and 2, which gives 0.
  EXPECT_EQ(dynamic_cast<TStructurePlate2D&>(*plates[0]).TunnelID(), 0);
  EXPECT_EQ(dynamic_cast<TStructurePlate2D&>(*plates[1]).TunnelID(), 2) << "chain 2 is the second tunnel";
}

TEST(MshLoader, InterfaceStressPointsMustFitOrNoInterfaceIsBuilt) {
  TMeshFileContents file = StripFile();
  // One value short is an error and leaves no interface behind, not even those whose points were
  // complete. A block that is absent altogether, tried below, is allowed and gives interfaces
  // without stress points.
  file.Floats["INTFGPO"].pop_back();
  auto loaded = LoadMesh(file);
  EXPECT_EQ(loaded.Errors, (std::vector<std::string>{"Wrong size of MSH.INTFGPOR"}));
  EXPECT_EQ(loaded.Count(TStructureType::fsInterface), 0);

  file.Floats.erase("INTFGPO");
  loaded = LoadMesh(file);
  ASSERT_TRUE(loaded.Ok) << loaded.ErrorText;
  const auto interfaces = mesh_files::OfType(*loaded.Model, TStructureType::fsInterface);
  ASSERT_EQ(interfaces.size(), 2u);
  EXPECT_EQ(interfaces[0]->NrStressPoints(), 0);
}

TEST(MshLoader, LineLoadsOfEachSystemNeedTheirSeparator) {
  // Nodes 1 .. 3 along the bottom; S = 3, two values per node.
  const std::vector<double> values(6, 1.0);
  // A system is its number, a -1 and its nodes, and a 0 stands between two systems. Three nodes
  // with two values each need 6 values, so two systems need 12. In the last case only the first
  // system counts, and 6 values are enough.
  const struct {
    const char* Name;
    std::vector<std::int32_t> Traload;
    std::vector<double> Values;
    std::int32_t LineLoads;
  } cases[] = {
      {"both systems", {1, -1, 1, 2, 3, 0, 2, -1, 1, 2, 3}, std::vector<double>(12, 1.0), 2},
      {"no separator", {1, 1, 2, 3, 0, 2, 1, 2, 3}, {}, 0},
      {"no second separator", {1, -1, 1, 2, 3, 0, 2, 1, 2, 3}, values, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMeshFileContents file = StripFile();
    file.Ints["TRALOAD"] = c.Traload;
    file.Floats["TRALOAD"] = c.Values;
    const auto loaded = LoadMesh(file);
    // A system without its separator is passed over without a message, so the load still succeeds.
    ASSERT_TRUE(loaded.Ok) << loaded.ErrorText;
    EXPECT_EQ(loaded.Count(TStructureType::fsLineLoad), c.LineLoads);
  }
}

TEST(MshLoader, DiscontinuitiesNeedTheirNodesAndDirections) {
  TMeshFileContents file = StripFile();
  file.Ints.erase("DISCONT");
  auto loaded = LoadMesh(file);
  ASSERT_TRUE(loaded.Ok) << "a missing DISCONT ends the step silently";
  EXPECT_EQ(loaded.Count(TStructureType::fsDiscontinuity2D), 0);

  // Each case starts from fresh contents, or the block erased before would still be missing. An
  // absent DISCDIR is reported as a wrong size and not as not found, because by then the
  // discontinuities have been read and need their directions.
  file = StripFile();
  file.Ints.erase("DISCDIR");
  loaded = LoadMesh(file);
  EXPECT_EQ(loaded.Errors, (std::vector<std::string>{"Wrong size of MSH.DISCDIR"}));
  file = StripFile();
  file.Ints["DISCONT"].pop_back();
  loaded = LoadMesh(file);
  EXPECT_EQ(loaded.Errors, (std::vector<std::string>{"Wrong size of MSH.DISCONT"}));
}

TEST(MshLoader, NewFormDrainsAndWellsReplaceTheOldForm) {
  TMeshFileContents file = StripFile();
  // These two blocks alone build nothing and raise no error.
  file.Ints["NDRAINS"] = {1, 1, 2, 3};
  file.Ints["NODWELL"] = {1, 2, 3};
  auto loaded = LoadMesh(file);
  ASSERT_TRUE(loaded.Ok) << loaded.ErrorText;
  EXPECT_EQ(loaded.Count(TStructureType::fsDrain), 0);
  EXPECT_EQ(loaded.Count(TStructureType::fsWell), 0);

  // The first block of each pair gives the nodes per structure, the second all their nodes in a
  // row. Lengths 2 and 3 split the five numbers into 1, 2 and 1, 2, 3. The chain number is the
  // drain's place, counted from 1.
  file.Ints["BCDRAII"] = {2, 3};
  file.Ints["BCDRAIC"] = {1, 2, 1, 2, 3};
  file.Ints["BCWELLI"] = {1};
  file.Ints["BCWELLC"] = {5};
  loaded = LoadMesh(file);
  ASSERT_TRUE(loaded.Ok) << loaded.ErrorText;
  const auto drains = mesh_files::OfType(*loaded.Model, TStructureType::fsDrain);
  ASSERT_EQ(drains.size(), 2u);
  EXPECT_EQ(NodeIDs(*drains[1]), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(drains[1]->ChainNo(), 2);
  EXPECT_EQ(loaded.Count(TStructureType::fsWell), 1);

  // The lengths now ask for 2 + 9 = 11 nodes where five are given. The message names the node
  // list, though it was the lengths that changed.
  file.Ints["BCDRAII"] = {2, 9};
  loaded = LoadMesh(file);
  EXPECT_EQ(loaded.Errors, (std::vector<std::string>{"Wrong size of MSH.BCDRAICI"}));
}

TEST(MshLoader, MissingAndWrongSizedBlocksAreReportedByLabel) {
  const struct {
    const char* Block;
    bool Integer;
    bool Remove;  // else one value too many
    std::vector<std::string> Errors;
  } cases[] = {
      {"NODECOO", false, true, {"Unable to find MSH.NODECOOR"}},
      {"NODECOO", false, false, {"Wrong size of MSH.NODECOOR"}},
      {"CLUSTER", true, true, {"Unable to find MSH.CLUSTERI"}},
      {"CONTOUR", true, true, {"Unable to find MSH.CONTOURI"}},
      {"SOILELM", true, true, {"Unable to find MSH.SOILELMI"}},
      {"SOILELM", true, false, {"Wrong size of MSH.SOILELMI"}},
      {"SOILELM", false, false, {"Wrong size of MSH.SOILELMR"}},
      {"GPOINTS", false, false, {"Wrong size of MSH.GPOINTSR"}},
      {"INTCHAI", true, false, {"Wrong size of MSH.INTCHAII"}},
      {"INTFACE", true, true, {"Unable to find MSH.INTFACEI"}},
      {"MINBEAM", true, false, {"Wrong size of MSH.MINBEAMI"}},
      {"TEXTILE", true, true, {"Unable to find MSH.TEXTILEI"}},
      {"NODANCH", true, true, {"Unable to find MSH.NODANCHI"}},
      {"TRALOAD", false, true, {"Unable to find MSH.TRALOADR"}},
      {"NFORCES", true, true, {"Unable to find MSH.NFORCESI"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Block) + (c.Integer ? "I" : "R") + (c.Remove ? " missing" : " too long"));
    TMeshFileContents file = StripFile();
    if (c.Integer) {
      if (c.Remove) file.Ints.erase(c.Block);
      else file.Ints[c.Block].push_back(1);
    } else {
      if (c.Remove) file.Floats.erase(c.Block);
      else file.Floats[c.Block].push_back(1.0);
    }
    const auto loaded = LoadMesh(file);
    EXPECT_FALSE(loaded.Ok);
    // The whole list is compared, so a follow-up message from a later step would fail the case
    // too.
    EXPECT_EQ(loaded.Errors, c.Errors);
  }
  // Both soil element blocks wrong: one message each, in one step.
  TMeshFileContents file = StripFile();
  file.Ints["SOILELM"].push_back(1);
  file.Floats.erase("SOILELM");
  EXPECT_EQ(LoadMesh(file).Errors,
            (std::vector<std::string>{"Wrong size of MSH.SOILELMI", "Unable to find MSH.SOILELMR"}));
}

TEST(MshLoader, DamagedFilesAndBadNodeNumbersEndInOneMessage) {
  ScopedTempFolder dir;
  auto model = CreateDataModel();
  TMshLoader missing(dir.Path("none.msh"), model.get());
  // A file that does not exist gives false and a message. Neither the constructor nor Load lets an
  // exception out.
  EXPECT_FALSE(missing.Load());
  ASSERT_EQ(missing.Errors().size(), 1u);
  // Only the file's name is looked for, so the rest of the wording is free to change.
  EXPECT_NE(missing.Errors()[0].find("none.msh"), std::string::npos) << missing.Errors()[0];

  TMeshFileContents file = StripFile();
  // Index 1 is the first corner of the first triangle. The block keeps its size, so the size check
  // passes and the failure comes when the node is looked up.
  file.Ints["SOILELM"][1] = 999;  // no such node
  const auto loaded = LoadMesh(file);
  EXPECT_FALSE(loaded.Ok);
  ASSERT_EQ(loaded.Errors.size(), 1u);
  EXPECT_NE(loaded.Errors[0].find("not assigned"), std::string::npos) << loaded.Errors[0];

  // Clusters asking for more elements than the file holds.
  file = StripFile();
  // Two clusters without border nodes ask for 5 + 5 = 10 elements where the strip has four. The
  // cluster block itself is well formed, so the mismatch is reported for the element block.
  file.Ints["CLUSTER"] = {0, 5, 0, 5, -1};
  EXPECT_EQ(LoadMesh(file).Errors, (std::vector<std::string>{"Wrong size of MSH.SOILELMI"}));
}
