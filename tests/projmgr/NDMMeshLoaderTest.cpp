/*
 * Writes small feature databases into a temporary folder, opens them read-only, loads them with
 * TNDMMeshLoader into an empty TDataModel and compares the resulting soil elements, stress points
 * and structures with hand-derived values. The fixture's Write has to come first, because it sets
 * the facade, the mesh and the model that the loader calls and the checks share. Load adds the
 * complete LoadMesh to Write, while the first test runs the node and soil steps itself to look at
 * the state between them. The two tetrahedra supply the 3D soil, repeated as often as a test
 * needs, and a strip of triangles supplies a 2D one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "model/GenInfo.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructureDiscontinuity.h"
#include "model/datamodel/StructureInterface.h"
#include "model/datamodel/StructureInterface2D.h"
#include "model/datamodel/StructurePiles.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/ProjectDBFacade.h"
#include "project/manager/NDMMeshLoader.h"
#include "tests/support/CanonicalGeometry.h"
#include "tests/support/FeatureDatabaseWriter.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectDatabaseWriter.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace ndm_mesh_loader_test {

using namespace TProjectDB;
using test::MessageOf;
using test::TFeatureSpec;

// The nodes of the two canonical tetrahedra, element 1 (nodes 1 to 4 and its
// mid-edge nodes) and element 2.
struct TTetrahedra {
  test::canonical::TMesh Mesh = test::canonical::TwoTetrahedra();
  // AIndex counts from 0, so Element(0) is element 1. With ten nodes per element, Element(1)
  // copies connectivity entries 10 to 19. Only 0 and 1 are valid, since the iterators are not
  // checked against the end.
  std::vector<std::uint64_t> Element(int AIndex) const {
    const auto first = Mesh.Connectivity.begin() + 10 * AIndex;
    return {first, first + 10};
  }
  // AElements copies of element 1, then element 2 when ASecond.
  std::vector<std::uint64_t> Soil(int AElements) const {
    std::vector<std::uint64_t> nodes;
    for (int e = 0; e < AElements; ++e) {
      // The two tetrahedra alternate: Soil(5) gives elements 1, 2, 1, 2, 1. The copies reuse the
      // same node numbers, so the number of elements can grow without adding nodes to the mesh.
      const std::vector<std::uint64_t> element = Element(e % 2);
      nodes.insert(nodes.end(), element.begin(), element.end());
    }
    return nodes;
  }
};

TFeatureSpec Soil3D(std::string AName, std::vector<std::uint64_t> ANodes) {
  TFeatureSpec spec(std::move(AName), mstSoil, metTetrahedronOrder2, std::move(ANodes));
  // With this integration the tests expect four stress points per tetrahedron, and the stress
  // point numbers checked below rest on that.
  spec.IntegrationMethod = imtGaussOrder2;
  return spec;
}

// A feature database loaded into an empty data model.
class NDMMeshLoaderTest : public ::testing::Test {
protected:
  // Builds everything a load needs but loads nothing itself. A later call in the same test
  // replaces the model, so its counts start from zero again.
  void Write(std::int32_t ADimension, std::vector<double> ACoordinates, std::vector<TFeatureSpec> AFeatures) {
    FModel = std::make_unique<TDataModel>(nullptr, GetDefaultStorageSystemOfUnits(), nullptr);
    // The model and the written plan get their dimension from the same argument, so the two agree.
    FModel->SetIs3D(ADimension == 3);
    test::TFeatureDatabasePlan plan;
    plan.Dimension = ADimension;
    plan.Coordinates = std::move(ACoordinates);
    plan.Features = std::move(AFeatures);
    FWritten = test::WriteFeatureDatabase(FFolder.Path("mesh.db"), plan);
    FFacade = test::OpenDatabaseReadOnly(FFolder.Path("mesh.db"));
    // The mesh is fetched again after each opening because the pointer belongs to the facade just
    // opened. The project must hold at least one mesh, as front() on an empty array is undefined.
    FMesh = FFacade->EnumerateMeshesOfProject(FFacade->GetProject()).ToArray().front();
  }
  void Load(std::int32_t ADimension, std::vector<double> ACoordinates, std::vector<TFeatureSpec> AFeatures) {
    Write(ADimension, std::move(ACoordinates), std::move(AFeatures));
    // An exception from the loader passes through here to the test, and FModel stays in place with
    // whatever was added up to then.
    TNDMMeshLoader::LoadMesh(*FFacade, *FMesh, *FModel);
  }
  void Load3D(std::vector<TFeatureSpec> AFeatures) { Load(3, FTetra.Mesh.Coordinates(), std::move(AFeatures)); }

  TStructure& Structure(std::int32_t AIndex) { return *FModel->StructureList().Items(AIndex); }
  // Counts the loaded structures by class name, so one map comparison finds missing, surplus and
  // wrongly typed structures alike.
  std::map<std::string, int> StructureClasses() {
    std::map<std::string, int> classes;
    for (std::int32_t i = 0; i < FModel->StructureList().Count(); ++i) ++classes[Structure(i).ClassName()];
    return classes;
  }

  // Declared first and therefore destroyed last: the model and the facade are gone before the
  // folder that holds the database file.
  test::ScopedTempFolder FFolder;
  TTetrahedra FTetra;
  test::TWrittenFeatureDatabase FWritten;
  std::unique_ptr<TProjectDBFacade> FFacade;
  // Not owned here; null until Write has run, and to be used only together with the current
  // FFacade.
  TFMOMesh* FMesh = nullptr;
  std::unique_ptr<TDataModel> FModel;
};

TEST_F(NDMMeshLoaderTest, SoilFeaturesBecomeNumberedClustersWithPositionedStressPoints) {
  Write(3, FTetra.Mesh.Coordinates(), {Soil3D("Soil_1", FTetra.Soil(10)), Soil3D("Soil_2", FTetra.Soil(5))});
  TGlobalElementNumbering numbering;
  TNDMMeshLoader::LoadMeshNodes(*FFacade, *FMesh, *FModel);
  // One past the highest node number: the mesh has 14 nodes, so 15 here. The 2D test below gives 6
  // for five nodes.
  EXPECT_EQ(FModel->LastMeshNodeIndex(), 15);
  // Loading nodes alone does not mark them as soil nodes. The same node is checked again once
  // LoadSoils has run.
  EXPECT_FALSE(FModel->Nodes().Get(1).IsSoilNode());
  TNDMMeshLoader::LoadSoils(*FFacade, *FMesh, *FModel, numbering);

  // The numbering stores, for each soil entity, how many elements come before it: 0 for the first,
  // and 10 for the second because Soil_1 has ten.
  EXPECT_EQ(numbering, (TGlobalElementNumbering{{FWritten.Entities[0], 0}, {FWritten.Entities[1], 10}}));
  ASSERT_EQ(FModel->Clusters().Count(), 2);
  EXPECT_EQ(FModel->Clusters().Items(1)->ID(), 2);
  EXPECT_EQ(FModel->Clusters().Items(1)->NDM_GUID(), test::CanonicalGuid(101));
  EXPECT_EQ(FModel->Clusters().Items(1)->SoilElemList().Count(), 5);
  ASSERT_EQ(FModel->SoilElementList().Count(), 15);
  for (std::int32_t e = 0; e < 15; ++e) {
    const TSoilElem& element = *FModel->SoilElementList().Items(e);
    EXPECT_EQ(element.GlobalID(), TSoilElemGlobalID::CreateFromOneBasedIndex(e + 1));
    // Global numbers run on through the clusters, while local numbers restart in each. Index 9 is
    // the last of Soil_1 with local number 10, index 10 the first of Soil_2 with local number 1,
    // and index 14 has local number 5.
    EXPECT_EQ(element.LocalID(), TSoilElemGlobalID::CreateFromOneBasedIndex(e < 10 ? e + 1 : e - 9));
  }
  EXPECT_TRUE(FModel->Nodes().Get(1).IsSoilNode());
  // Stress points are numbered per element and lie inside it: the mean of a
  // tetrahedron's Gauss points is its centroid.
  const TSoilElem& second = *FModel->SoilElementList().Items(1);
  ASSERT_EQ(second.NrStressPoints(), 4);
  TQvxPointRec mean;
  for (std::int32_t p = 0; p < 4; ++p) {
    const TStressPoint* point = second.GetStressPoint(p);
    ASSERT_NE(point, nullptr);
    // The first element uses numbers 1 to 4, so the second one has 5 to 8.
    EXPECT_EQ(point->ID(), 4 + p + 1);
    mean.X += point->Coord().X / 4;
    mean.Y += point->Coord().Y / 4;
    mean.Z += point->Coord().Z / 4;
  }
  EXPECT_NEAR(mean.X, 0.5, 1e-12);  // corners (1,1,1), (0,1,0), (1,0,0), (0,0,1)
  EXPECT_NEAR(mean.Y, 0.5, 1e-12);
  EXPECT_NEAR(mean.Z, 0.5, 1e-12);
  const TGenInfo& info = *FModel->GenInfo();
  EXPECT_EQ(info.NrSoilElements(), 15);
  // Two tetrahedra of ten nodes share a face of six: 10 + 10 - 6 = 14. The repeated elements add
  // none.
  EXPECT_EQ(info.NrNodes(), 14);
  EXPECT_EQ(info.NrNodesPerElement(), 10);
  EXPECT_EQ(info.NrStressPointsPerElement(), 4);
  EXPECT_EQ(info.NrSideNodes(), 3);
  EXPECT_EQ(info.NrSideStressPoints(), 8);
  double smallest = std::numeric_limits<double>::max();
  // The absolute value is taken because the sign of a determinant depends on the node order,
  // whereas the size does not.
  for (const TSoilElem* element : FModel->SoilElementList()) smallest = std::min(smallest, std::fabs(element->Det()));
  EXPECT_GT(smallest, 0.0);
  EXPECT_DOUBLE_EQ(info.SmallestElem(), 0.5 * std::sqrt(smallest));
  EXPECT_EQ(FModel->StressPointCount(), 15 * 4);
}

TEST_F(NDMMeshLoaderTest, ACollapsedThirdElementGivesItsNumberToTheNextAndIsDropped) {
  // Rows of ten nodes: the third element occupies entries 20 to 29, and the offsets added below
  // are its local node positions.
  std::vector<std::uint64_t> nodes = FTetra.Soil(4);
  // Element 3 collapsed: its edge 0-1 shrunk to a point (corners and the mid-edge nodes beside them merged).
  nodes[20 + 1] = nodes[20];
  nodes[20 + 6] = nodes[20 + 5];
  nodes[20 + 7] = nodes[20 + 8];
  Load3D({Soil3D("Soil_1", nodes)});
  ASSERT_EQ(FModel->SoilElementList().Count(), 3);
  const TSoilElem& fourth = *FModel->SoilElementList().Items(2);
  // The two kinds of number part here: the global number closes the gap and becomes 3, while the
  // local number still tells the row in the feature, 4.
  EXPECT_EQ(fourth.GlobalID(), TSoilElemGlobalID::CreateFromOneBasedIndex(3));
  EXPECT_EQ(fourth.LocalID(), TSoilElemGlobalID::CreateFromOneBasedIndex(4));
  EXPECT_EQ(FModel->Clusters().Items(0)->SoilElemList().Count(), 3);
  // The fourth element (a copy of the second) placed the stress points numbered 9 to 12 itself.
  for (std::int32_t p = 0; p < 4; ++p) {
    const TStressPoint* own = fourth.GetStressPoint(p);
    const TStressPoint* twin = FModel->SoilElementList().Items(1)->GetStressPoint(p);
    ASSERT_NE(own, nullptr);
    // Stress point numbers follow the global number, not the row: element 3 has 9 to 12, and the
    // collapsed row uses up none.
    EXPECT_EQ(own->ID(), 8 + p + 1);
    // Exact equality is justified because rows 2 and 4 list the same nodes, so both positions come
    // from the same input.
    EXPECT_EQ(own->Coord().X, twin->Coord().X);
    EXPECT_EQ(own->Coord().Z, twin->Coord().Z);
  }
  // The collapsed element measured too: its determinant is 0, and so is the smallest element.
  EXPECT_EQ(FModel->GenInfo()->SmallestElem(), 0.0);
}

// Adds nothing to the fixture; it only gives the test below its own suite name, by which it can be
// selected or left out.
class NDMMeshLoaderConcurrency : public NDMMeshLoaderTest {};

// A feature of several thousand elements is built in ranges on many threads: the numbers still run on in
// element order past the collapsed ones, in every range, and both lists find each element by its number.
TEST_F(NDMMeshLoaderConcurrency, ALargeFeatureKeepsItsOrderAndNumbersPastCollapsedElementsAcrossItsRanges) {
  constexpr int Count = 5000;
  // Merges the same local nodes as the small test above, for the zero-based row AElement.
  const auto collapse = [](std::vector<std::uint64_t>& ANodes, int AElement) {
    const std::size_t e = static_cast<std::size_t>(AElement) * 10;
    ANodes[e + 1] = ANodes[e];
    ANodes[e + 6] = ANodes[e + 5];
    ANodes[e + 7] = ANodes[e + 8];
  };
  std::vector<std::uint64_t> nodes = FTetra.Soil(Count);
  // One collapsed row near the start, one in the middle and the very last one. The last has no
  // successor to renumber, so only the element counts reveal whether it was dropped.
  const std::vector<int> collapsed{2, 2500, Count - 1};
  for (const int e : collapsed) collapse(nodes, e);
  Load3D({Soil3D("Soil_1", nodes)});
  const TSoilElemList& elements = FModel->SoilElementList();
  ASSERT_EQ(elements.Count(), Count - 3);
  const TSoilElemList& ofCluster = FModel->Clusters().Items(0)->SoilElemList();
  ASSERT_EQ(ofCluster.Count(), Count - 3);
  for (std::int32_t e = 0; e < elements.Count(); ++e) {
    TSoilElem* element = elements.Items(e);
    // Turns the position in the list back into the row of the connectivity by stepping over the
    // dropped rows 2 and 2500. Position 1 is row 1, position 2 is row 3, 2498 is row 2499 and 2499
    // is row 2501. The last collapsed row lies behind all the others and shifts nothing.
    const std::int32_t row = e + (e >= 2) + (e >= 2499);
    ASSERT_EQ(element->GlobalID(), TSoilElemGlobalID::CreateFromOneBasedIndex(e + 1)) << e;
    ASSERT_EQ(element->LocalID(), TSoilElemGlobalID::CreateFromOneBasedIndex(row + 1)) << e;
    // Items goes by position and Get by number. Comparing pointers shows that both ways, in the
    // model's list and in the cluster's, lead to the same object.
    ASSERT_EQ(elements.Get(element->GlobalID()), element) << e;
    ASSERT_EQ(ofCluster.Get(element->GlobalID()), element) << e;
    ASSERT_EQ(element->Node(3).ID(), static_cast<std::int32_t>(nodes[static_cast<std::size_t>(row) * 10 + 3])) << e;
    // Its stress points follow those of the elements before it.
    const TStressPoint* point = element->GetStressPoint(3);
    ASSERT_NE(point, nullptr) << e;
    // The last of the element's four points: 4 for the first element and 12 for the third,
    // although a collapsed row lies before that one.
    ASSERT_EQ(point->ID(), 4 * e + 4) << e;
  }
}

TEST_F(NDMMeshLoaderTest, AMeshWithoutSoilKeepsTheStressPointCountAndHasNoSmallestElement) {
  Load(2, test::NodesAlongX(5, 2), {});
  ASSERT_EQ(FModel->Nodes().Count(), 5);
  // The 2D nodes end up with Z equal to 0.
  EXPECT_EQ(FModel->Nodes().Get(5).Coord().Z, 0.0);
  EXPECT_EQ(FModel->LastMeshNodeIndex(), 6);
  // Without soil elements the value is huge, not 0. Zero is the result for a mesh with a collapsed
  // element, so the two cases can be told apart.
  EXPECT_DOUBLE_EQ(FModel->GenInfo()->SmallestElem(), 5e99);
  EXPECT_EQ(FModel->GenInfo()->NrMaterialPointsPerElement(), -1);
}

// Every structure kind of a 3D model, the features without loader, a feature listed twice and contractions.
TEST_F(NDMMeshLoaderTest, EveryStructureKindOfA3DModel) {
  const auto face = test::canonical::TwoTetrahedraSharedFace();
  const std::vector<std::uint64_t> triangle(face.begin(), face.end());
  std::vector<std::uint64_t> paired;  // soil side, other side
  // Both sides of a pair name the same node, so the interface has no opening of its own and its
  // six pairs make twelve entries.
  for (const std::uint64_t n : triangle) paired.insert(paired.end(), {n, n});
  // Ends first, middle last: the edge between nodes 2 and 3 of element 1, followed by its mid-edge
  // node.
  const std::vector<std::uint64_t> line{2, 3, FTetra.Element(0)[5]};
  std::vector<TFeatureSpec> features{Soil3D("Soil_1", FTetra.Soil(2))};
  features.emplace_back("Beam", mstBeam, metLineOrder2, line);
  features.emplace_back("Plate", mstPlate, metTriangleOrder2, triangle);
  features.emplace_back("Geogrid", mstGeogrid, metTriangleOrder2, triangle);
  // Both drains have the same structure type; the component type decides the class. Triangles
  // become TStructureSurfaceDrain and lines TStructureDrain.
  features.emplace_back("Surface drain", mstDrain, metTriangleOrder2, triangle);
  features.emplace_back("Line drain", mstDrain, metLineOrder2, line);
  features.emplace_back("Well", mstWell, metLineOrder2, line);
  features.emplace_back("Added mass", mstAddedMass, metTriangleOrder2, triangle);
  features.emplace_back("Interface", mstInterface, metTriangleInterfaceOrder2, paired);
  features.back().IntegrationMethod = imtGaussOrder2;
  features.emplace_back("Discontinuity", mstDiscontinuity, metTriangleInterfaceOrder2, paired);
  features.back().IntegrationMethod = imtGaussOrder2;
  features.emplace_back("Embedded beam", mstEmbeddedBeam, metLineOrder2, line);
  // A pair of soil entity and element within it, both counted from 0: the second element of
  // Soil_1, which is global number 2 in the check below.
  features.back().EmbeddingReferences = {0, 1};
  features.emplace_back("Contraction", mstContraction, metNodeOrder0, std::vector<std::uint64_t>{8, 13});
  // No structure comes from this feature, so its class is absent from the expected map.
  features.emplace_back("Rigid body", mstRigidBody, metNodeOrder0, std::vector<std::uint64_t>{1});
  features.emplace_back("Beam again", mstBeam, metLineOrder2, line);
  // The beam is the feature at position 1 and has index 101, just as the second soil feature has
  // in the first test. The repeated identification is what keeps the count of TStructureBeam at 1.
  features.back().GuidIndex = 101;  // the first beam's identification: passed over
  Load3D(features);

  EXPECT_EQ(StructureClasses(), (std::map<std::string, int>{{"TStructureAddedMass3D", 1},
                                                            {"TStructureBeam", 1},
                                                            {"TStructureDiscontinuity3D", 1},
                                                            {"TStructureDrain", 1},
                                                            {"TStructureEmbeddedPile", 1},
                                                            {"TStructureGeoGrid", 1},
                                                            {"TStructurePlate", 1},
                                                            {"TStructureSurfaceDrain", 1},
                                                            {"TStructureWallInterface6", 1},
                                                            {"TStructureWell", 1}}));
  // Contraction nodes are node numbers, as the block-file loader stores them.
  EXPECT_EQ(FModel->ContractionNodes(), (std::vector<std::int32_t>{8, 13}));
  for (std::int32_t i = 0; i < FModel->StructureList().Count(); ++i) {
    TStructure& structure = Structure(i);
    SCOPED_TRACE(structure.ClassName());
    for (const TNode& node : structure.Nodes()) EXPECT_TRUE(node);
    if (auto* interface = dynamic_cast<TStructureWallInterface6*>(&structure)) {
      // The feature was written without a thickness parameter, so the loader's default applies.
      // The 2D test covers thicknesses that are given.
      EXPECT_EQ(interface->InterfVThickness(), TInterfaceLoader::DefaultThickness);
      EXPECT_EQ(interface->Nodes().Items(2).ID(), static_cast<std::int32_t>(triangle[2]));
    }
    if (auto* pile = dynamic_cast<TStructureEmbeddedPile*>(&structure)) {
      EXPECT_EQ(pile->SoilElem(), TSoilElemGlobalID::CreateFromOneBasedIndex(2));
    }
  }
}

TEST_F(NDMMeshLoaderTest, TheEmbeddingReferenceCountsFromTheEntitysFirstElement) {
  const std::vector<std::uint64_t> line{2, 3, FTetra.Element(0)[5]};
  // Soil_1 takes global numbers 1 to 120 and E takes 121 to 126, so a reference into E is only
  // right when the 120 elements before it are added.
  std::vector<TFeatureSpec> features{Soil3D("Soil_1", FTetra.Soil(120)), Soil3D("E", FTetra.Soil(6))};
  features.emplace_back("Embedded beam", mstEmbeddedBeam, metLineOrder2, std::vector<std::uint64_t>{});
  // Three beam elements on the same edge. They differ only in their reference pair, which makes a
  // wrongly chosen pair visible.
  for (int e = 0; e < 3; ++e) features.back().Nodes.insert(features.back().Nodes.end(), line.begin(), line.end());
  // Element k reads pair k: per element, not the feature's first pair for all.
  features.back().EmbeddingReferences = {1, 4, 1, 5, 0, 0};
  Load3D(features);
  ASSERT_EQ(FModel->StructureList().Count(), 3);
  // Pair (1, 4): 120 elements precede E, and zero-based element 4 is its fifth, so 120 + 4 + 1 =
  // 125. Pair (1, 5) gives 126 and pair (0, 0) gives 1.
  EXPECT_EQ(static_cast<TStructureEmbeddedPile&>(Structure(0)).SoilElem().AsZeroBasedIndex() + 1, 125);
  EXPECT_EQ(static_cast<TStructureEmbeddedPile&>(Structure(1)).SoilElem().AsZeroBasedIndex() + 1, 126);
  EXPECT_EQ(static_cast<TStructureEmbeddedPile&>(Structure(2)).SoilElem().AsZeroBasedIndex() + 1, 1);
}

// The strip of two triangles with a 2D interface and discontinuity along its top edge.
TEST_F(NDMMeshLoaderTest, PlaneInterfacesPairTheirNodesAndReadTheirThicknessPerElement) {
  const test::canonical::TMesh strip = test::canonical::TriangleStrip(2);
  // The index i goes in half steps along the edge: 0 and 2 are its ends and 1 is the middle node.
  const auto top = [](std::int32_t i) { return test::canonical::TriangleStripNode(2, i, 2); };
  const auto bottom = [](std::int32_t i) { return test::canonical::TriangleStripNode(2, i, 0); };
  // Pairs (a, b): a on the top edge, b on the bottom edge; stored ends first,
  // the middle pair last, and handed to the loader along the line.
  std::vector<std::uint64_t> rows{top(0), bottom(0), top(2), bottom(2), top(1), bottom(1)};
  // The second element covers the same line in the opposite direction, so a loader that ignored
  // the stored direction would fail on it.
  rows.insert(rows.end(), {top(2), bottom(2), top(0), bottom(0), top(1), bottom(1)});
  // Expected order along the line: stored as end, end, middle, the nodes come back as end, middle,
  // end. GetNodesW returns the first node of each pair, on the top edge, and Nodes() the second,
  // on the bottom edge.
  const std::uint64_t alongW[2][3] = {{top(0), top(1), top(2)}, {top(2), top(1), top(0)}};
  const std::uint64_t along[2][3] = {{bottom(0), bottom(1), bottom(2)}, {bottom(2), bottom(1), bottom(0)}};
  TFeatureSpec soil("Soil", mstSoil, metTriangleOrder2, strip.Connectivity);
  soil.IntegrationMethod = imtGaussOrder2;
  TFeatureSpec interface("Interface", mstInterface, metLineInterfaceOrder2, rows,
                         {test::DoubleFeatureParameter(ptInterfaceThickness, {0.3, 0.7}, 1, dlElement)});
  interface.IntegrationMethod = imtNewtonCotesOrder2;
  TFeatureSpec discontinuity("Discontinuity", mstDiscontinuity, metLineInterfaceOrder2, rows,
                             {{ptIsPositiveDirection, dlMeshEntity, 1, diBoolean, {1}}});
  discontinuity.IntegrationMethod = imtNewtonCotesOrder2;
  Load(2, strip.Coordinates(), {soil, interface, discontinuity});

  // Two features with two elements each. They keep the order of the features: interfaces at 0 and
  // 1, discontinuities at 2 and 3.
  ASSERT_EQ(FModel->StructureList().Count(), 4);
  for (std::int32_t e = 0; e < 2; ++e) {
    // A cast to a reference throws when the class does not match, so a structure of the wrong type
    // fails the test at this point.
    auto& element = dynamic_cast<TStructureInterface2D&>(Structure(e));
    SCOPED_TRACE(e);
    ASSERT_EQ(element.Nodes().Count(), 3);
    for (std::int32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(element.GetNodesW(k).ID(), static_cast<std::int32_t>(alongW[e][k]));
      EXPECT_EQ(element.Nodes().Items(k).ID(), static_cast<std::int32_t>(along[e][k]));
    }
    EXPECT_DOUBLE_EQ(element.InterfVThickness(), e == 0 ? 0.3 : 0.7);
    // Newton-Cotes points on the nodes: each stress point halfway between the pair's nodes.
    const TQvxPointRec p0 = element.GetStressPoints(0)->Coord();
    EXPECT_NEAR(p0.Y, 0.5, 1e-12);
    // The first stress point follows the direction of the element: the first element starts at X =
    // 0, the reversed one at X = 1.
    EXPECT_NEAR(p0.X, e == 0 ? 0.0 : 1.0, 1e-12);
  }
  auto& discontinuityElement = dynamic_cast<TStructureDiscontinuity2D&>(Structure(2));
  EXPECT_FALSE(discontinuityElement.IsNegativeDiscontinuity());
}

TEST_F(NDMMeshLoaderTest, TheShared3DFixtureOfEveryKindLoadsWithoutItsCollapsedElement) {
  const test::TFeatureDatabasePlan plan = test::EveryKindFeaturePlan(3);
  Load(3, plan.Coordinates, plan.Features);
  EXPECT_EQ(FModel->SoilElementList().Count(), 2);
  // Nine structure kinds and the point load; the contraction's two nodes.
  EXPECT_EQ(FModel->StructureList().Count(), 10);
  EXPECT_EQ(FModel->ContractionNodes().size(), 2u);
}

// Bad data ends in a clear error naming what is wrong; what was added before stays.
TEST_F(NDMMeshLoaderTest, DamagedMeshesFailWithAClearMessageAndKeepWhatWasAdded) {
  // One damaged database: how to build its features, the complete error text, and the number of
  // soil elements still in the model after the failure.
  struct TCase {
    std::string Name;
    std::function<std::vector<TFeatureSpec>(const TTetrahedra&)> Features;
    std::string Message;
    std::int32_t ElementsKept;
  };
  const std::vector<TCase> cases{
      // The database library refuses a BLOB that does not fit its entity before the loader sees it.
      {"connectivity of the wrong size",
       [](const TTetrahedra& T) {
         std::vector<std::uint64_t> nodes = T.Soil(2);
         nodes.push_back(1);  // a partial third element: the entity still says 2
         return std::vector<TFeatureSpec>{Soil3D("Soil_1", nodes)};
       },
       "Unexpected failure in function: -4", 0},
      {"a second soil feature on one entity",
       [](const TTetrahedra& T) {
         // The second feature has no nodes of its own, because it refers to the entity of the
         // feature at position 0. Its error comes after the two elements of Soil_1 were added,
         // hence the 2 kept.
         TFeatureSpec second = Soil3D("Soil_2", {});
         second.SharesEntityOf = 0;
         return std::vector<TFeatureSpec>{Soil3D("Soil_1", T.Soil(2)), second};
       },
       "Mesh entity \"Soil_1\" holds a second soil feature (\"Soil_2\").", 2},
      {"soil of a component type that is no soil element",
       [](const TTetrahedra&) {
         // A line component type with three nodes fails while its first soil element is being
         // created, so no element is kept.
         return std::vector<TFeatureSpec>{TFeatureSpec("Soil_1", mstSoil, metLineOrder2, {1, 2, 3})};
       },
       "Can't create soil element with 3 nodes.", 0},
      {"an embedding entity that is not soil",
       [](const TTetrahedra& T) {
         TFeatureSpec beam("Embedded beam", mstEmbeddedBeam, metLineOrder2, {2, 3, 6});
         beam.EmbeddingReferences = {-1, 0};
         return std::vector<TFeatureSpec>{Soil3D("Soil_1", T.Soil(2)), beam};
       },
       "Could not find the given embedding mesh entity", 2},
      {"an embedded beam without references",
       [](const TTetrahedra& T) {
         return std::vector<TFeatureSpec>{Soil3D("Soil_1", T.Soil(2)),
                                          TFeatureSpec("Embedded beam", mstEmbeddedBeam, metLineOrder2, {2, 3, 6})};
       },
       "Found no embedding element references for embedded beam", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each pass writes a new database and a new model, so the counts below belong to this case
    // alone.
    EXPECT_EQ(MessageOf([&] { Load3D(c.Features(FTetra)); }), c.Message);
    EXPECT_EQ(FModel->SoilElementList().Count(), c.ElementsKept);
    // Holds for every case: a beam that fails on its references leaves no partly built structure
    // in the list.
    EXPECT_EQ(FModel->StructureList().Count(), 0);
  }
}

}  // namespace ndm_mesh_loader_test
}  // namespace qvx
