/*
 * Writes small feature databases, runs user feature loaders over them and compares the resulting
 * structures with values worked out by hand. Write creates the database, opens it and fills a
 * matching node list; Append then sends one feature through a loader into the shared element list,
 * which Element and Load read back. A test therefore calls Write before it constructs a loader,
 * and keeps that loader for several features when numbering has to run on across them. Refusals
 * are checked by their exact message and, in several tests, by the element count, which shows what
 * a refused feature leaves behind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureCable2D.h"
#include "model/datamodel/StructureEmbeddedBeam.h"
#include "model/datamodel/StructureLoads.h"
#include "model/datamodel/StructurePointSupport.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "projectdb/ProjectDBFacade.h"
#include "project/manager/NDMUserFeatureLoader.h"
#include "tests/support/FeatureDatabaseWriter.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace ndm_user_feature_loader_test {

using namespace TProjectDB;
using test::MessageOf;
using test::TFeatureSpec;

// A feature database and the data model's node list of its mesh; features are
// appended by their plan position.
class UserFeatureLoaderTest : public ::testing::Test {
protected:
  // Can be called again within a test: facade, node list and features are then replaced, but
  // FElements keeps its contents. A loader built before the second call still holds the earlier
  // facade's pointer and must not be used afterwards.
  void Write(std::int32_t ADimension, std::vector<double> ACoordinates, std::vector<TFeatureSpec> AFeatures) {
    test::TFeatureDatabasePlan plan;
    plan.Dimension = ADimension;
    plan.Coordinates = std::move(ACoordinates);
    plan.Features = std::move(AFeatures);
    const std::string file = FFolder.Path("features.db");
    test::WriteFeatureDatabase(file, plan);
    FFacade = test::OpenDatabaseReadOnly(file);
    FFacade->GetProject();
    FNodes.Clear();
    // Steps through the flat coordinate array one node at a time. With dimension 2 and 10 numbers,
    // n runs 0, 2, 4, 6, 8 and gives five nodes; numbers left over that do not fill a node are
    // skipped. Plane nodes get Z = 0.
    for (std::size_t n = 0; n + ADimension <= plan.Coordinates.size(); n += ADimension)
      FNodes.Add(plan.Coordinates[n], plan.Coordinates[n + 1], ADimension == 3 ? plan.Coordinates[n + 2] : 0.0);
    // Features are taken from the project's first mesh, so the index given to Append is the
    // feature's position in the plan.
    FFeatures =
        FFacade->EnumerateStagedUserFeatures(FFacade->EnumerateMeshesOfProject(FFacade->GetProject()).ToArray().front())
            .ToArray();
  }

  // The loader comes from the caller because it carries the running identifiers and chain numbers
  // from one feature to the next; a new loader for each call would restart them. The node
  // component object lives just for this call. An index past the last feature throws through at().
  void Append(TUserFeatureLoader& ALoader, std::size_t AFeature) {
    TFMOStagedUserFeature* feature = FFeatures.at(AFeature);
    const auto nodes = TMeshEntityComponentDataHelper::CreateNodes(*FFacade, feature->MeshEntity());
    ALoader.AppendElements(feature, nodes.get(), FElements);
  }

  // The pointer form of dynamic_cast yields null for another class, so a wrong structure type ends
  // the test with the actual class name rather than with a null dereference.
  template <class T>
  T& Element(std::int32_t AIndex) {
    auto* element = dynamic_cast<T*>(FElements.Items(AIndex));
    if (!element) throw std::runtime_error("element of another class: " + FElements.Items(AIndex)->ClassName());
    return *element;
  }

  // ANode is the position within the element, counted from 0, and not a node number: position 2 of
  // an element with nodes 3 4 5 is node 5.
  static TQvxPointRec Load(const TStructure& AElement, std::int32_t ANode) {
    return AElement.Forces().Items(ANode)->GetResultVector(TStructureForcesResultTypeVector::rtvLoad);
  }

  // Declared first and so destroyed last: the facade is released before the folder that holds its
  // database file.
  test::ScopedTempFolder FFolder;
  std::unique_ptr<TProjectDBFacade> FFacade;
  // Plain pointers obtained from FFacade, so they have to be renewed whenever the facade is; Write
  // does both together.
  std::vector<TFMOStagedUserFeature*> FFeatures;
  TNodeList FNodes;
  TStructureList FElements;
};

// Compares each component with the few-ulp tolerance of EXPECT_DOUBLE_EQ. A failure is reported at
// a line in this helper, so AWhat tells which case it was when several are checked in a row.
void ExpectPoint(const TQvxPointRec& AActual, double AX, double AY, double AZ, const std::string& AWhat = "") {
  EXPECT_DOUBLE_EQ(AActual.X, AX) << AWhat;
  EXPECT_DOUBLE_EQ(AActual.Y, AY) << AWhat;
  EXPECT_DOUBLE_EQ(AActual.Z, AZ) << AWhat;
}

// Load rows are counted through the elements in model node order: row = 3 * element + position,
// from 0. Node 3 is shared, yet it has two rows: row 2 (-3) as the end of the first element and
// row 3 (-4) as the start of the second.
TEST_F(UserFeatureLoaderTest, ALineLoadBecomesOneStructurePerElementWithChainNodesAndNodalLoads) {
  // Two 3-node line elements stored as 1 3 2 and 3 5 4 (ends first, middle last), in the model 1 2 3 and 3 4 5;
  // load rows per element node, one short.
  Write(2, test::NodesAlongX(5, 2),
        {{"Line load",
          mstLoad,
          metLineOrder2,
          {1, 3, 2, 3, 5, 4},
          {test::LoadValuesParameter(dlNodal, {0, -1, 0, 0, -2, 0, 0, -3, 0, 0, -4, 0, 0, -5, 0})}}});
  TLoadLoader loader(FFacade.get(), &FNodes);
  Append(loader, 0);
  ASSERT_EQ(FElements.Count(), 2);
  for (std::int32_t e = 0; e < 2; ++e) {
    auto& load = Element<TStructureLineLoad>(e);
    EXPECT_EQ(load.ID(), e + 1);
    EXPECT_EQ(load.LocalNumber(), e + 1);
    EXPECT_EQ(load.ChainNo(), 1);
    // The chain is the whole feature, so both elements report its outer nodes 1 and 5 and not
    // their own ends.
    EXPECT_EQ(load.FirstChainNode().ID(), 1);
    EXPECT_EQ(load.LastChainNode().ID(), 5);
    EXPECT_EQ(load.NDM_GUID(), FFeatures[0]->Identification());
    ASSERT_EQ(load.Forces().Count(), 3);
  }
  auto& first = Element<TStructureLineLoad>(0);
  // Node 2 is stored last in the connectivity 1 3 2 but is the middle node in the model. The
  // forces have to follow the same reordering, or loads would land on the wrong nodes.
  EXPECT_EQ(first.Nodes().Items(1).ID(), 2);
  EXPECT_EQ(first.Forces().Items(1)->NodeID(), 2);
  ExpectPoint(Load(first, 0), 0, -1, 0);
  ExpectPoint(Load(first, 2), 0, -3, 0);
  // The second element's third node has no row left: no load there.
  auto& second = Element<TStructureLineLoad>(1);
  ExpectPoint(Load(second, 0), 0, -4, 0);
  ExpectPoint(Load(second, 1), 0, -5, 0);
  ExpectPoint(Load(second, 2), 0, 0, 0);
  ExpectPoint(first.MPChain(), second.MPChain().X, second.MPChain().Y, second.MPChain().Z);
}

// The layout decides which row an element reads: dlMeshEntity gives its single row to every
// element, dlElement gives row e to element e. A missing row, a missing parameter and a layout
// without rows all lead to a zero load and not to an error. Of two parameters of one type the
// second, {9, 9, 9}, has no effect.
TEST_F(UserFeatureLoaderTest, LoadValuesPerEntityPerElementOrNoneAndOnlyTheFirstParameterOfAType) {
  Write(3, test::NodesAlongX(3, 3),
        {{"Entity",
          mstLoad,
          metNodeOrder0,
          {1, 2},
          {test::LoadValuesParameter(dlMeshEntity, {1, 2, 3}), test::LoadValuesParameter(dlMeshEntity, {9, 9, 9})}},
         {"Element", mstLoad, metNodeOrder0, {1, 2, 3}, {test::LoadValuesParameter(dlElement, {1, 0, 0, 2, 0, 0})}},
         {"None", mstLoad, metNodeOrder0, {3}},
         {"Other layout", mstLoad, metNodeOrder0, {3}, {test::LoadValuesParameter(dlStressPoint, {5, 5, 5})}}});
  TLoadLoader loader(FFacade.get(), &FNodes);
  for (std::size_t f = 0; f < 4; ++f) Append(loader, f);
  // Two, three, one and one point elements from the four features; the indices below follow that
  // order.
  ASSERT_EQ(FElements.Count(), 7);
  ExpectPoint(Load(Element<TStructurePointLoad>(0), 0), 1, 2, 3, "entity, first element");
  ExpectPoint(Load(Element<TStructurePointLoad>(1), 0), 1, 2, 3, "entity, second element");
  ExpectPoint(Load(Element<TStructurePointLoad>(2), 0), 1, 0, 0, "element 1");
  ExpectPoint(Load(Element<TStructurePointLoad>(3), 0), 2, 0, 0, "element 2");
  ExpectPoint(Load(Element<TStructurePointLoad>(4), 0), 0, 0, 0, "element 3, no row");
  ExpectPoint(Load(Element<TStructurePointLoad>(5), 0), 0, 0, 0, "no parameter");
  ExpectPoint(Load(Element<TStructurePointLoad>(6), 0), 0, 0, 0, "layout without rows");
}

// A chain number counts the features of one dimension, a local number the elements within a
// feature, and the ID all elements of the loader. Point B is thus chain 2 with local numbers 1 and
// 2, while the line and the surface both start again at chain 1, although their IDs go on with 4
// and 5.
TEST_F(UserFeatureLoaderTest, ChainNumbersCountPerDimensionAndIdentifiersOverAllFeatures) {
  Write(3, test::NodesAlongX(6, 3),
        {{"Point A", mstLoad, metNodeOrder0, {1}},
         {"Point B", mstLoad, metNodeOrder0, {2, 3}},
         {"Line", mstLoad, metLineOrder2, {4, 6, 5}},
         {"Surface", mstLoad, metTriangleOrder2, {1, 2, 3, 4, 5, 6}}});
  TLoadLoader loader(FFacade.get(), &FNodes);
  for (std::size_t f = 0; f < 4; ++f) Append(loader, f);
  ASSERT_EQ(FElements.Count(), 5);
  const struct {
    std::int32_t Chain;
    std::int32_t Local;
    const char* Class;
  } expected[] = {{1, 1, "TStructurePointLoad"},
                  {2, 1, "TStructurePointLoad"},
                  {2, 2, "TStructurePointLoad"},
                  {1, 1, "TStructureLineLoad"},
                  {1, 1, "TStructureDistLoad6"}};
  for (std::int32_t e = 0; e < 5; ++e) {
    const TStructure* element = FElements.Items(e);
    EXPECT_EQ(element->ID(), e + 1);
    EXPECT_EQ(element->ChainNo(), expected[e].Chain) << e;
    EXPECT_EQ(element->LocalNumber(), expected[e].Local) << e;
    EXPECT_EQ(element->ClassName(), expected[e].Class) << e;
  }
}

// The last argument of DoubleFeatureParameter is the component size: load values need 3 and local
// axes 9, three numbers for each of three axes. The check happens while the feature is appended,
// not when the loader is built.
TEST_F(UserFeatureLoaderTest, AParameterOfTheWrongComponentSizeIsRefusedByItsCaption) {
  Write(3, test::NodesAlongX(2, 3),
        {{"Load", mstLoad, metNodeOrder0, {1}, {test::DoubleFeatureParameter(ptLoadValues, {1, 2}, 2)}},
         {"Axes", mstLoad, metNodeOrder0, {1}, {test::DoubleFeatureParameter(ptLocalAxis, {1, 0, 0}, 3)}},
         {"Unread", mstLoad, metNodeOrder0, {2}, {test::DoubleFeatureParameter(ptPrestressForce, {1, 2}, 2)}}});
  TLoadLoader loads(FFacade.get(), &FNodes);
  EXPECT_EQ(MessageOf([&] { Append(loads, 0); }),
            "Wrong component size 2 for parameter type Load Values, expected size is 3.");
  EXPECT_EQ(MessageOf([&] { Append(loads, 1); }),
            "Wrong component size 3 for parameter type Local Axis, expected size is 9.");
  // A parameter the loader does not ask for is not checked.
  Append(loads, 2);
  // The one element is that of the third feature; the two refused ones added nothing.
  EXPECT_EQ(FElements.Count(), 1);
}

// Nine numbers hold three axes in turn. The first feature stores (0, 2, 0), (0, 0, 3) and (4, 0,
// 0), which come back with length 1. The second has a first axis of length zero, which cannot be
// normalised, so its axes are computed as if none were stored, even though its other two are valid
// unit vectors.
TEST_F(UserFeatureLoaderTest, LocalAxesAreReadNormalisedOrComputedWhenDegenerate) {
  Write(3, test::NodesAlongX(3, 3),
        {{"Read", mstNodeToNodeAnchor, metLineOrder1, {1, 2}, {test::LocalAxisParameter({0, 2, 0, 0, 0, 3, 4, 0, 0})}},
         {"Degenerate",
          mstNodeToNodeAnchor,
          metLineOrder1,
          {2, 3},
          {test::LocalAxisParameter({0, 0, 0, 0, 1, 0, 0, 0, 1})}},
         {"None", mstNodeToNodeAnchor, metLineOrder1, {2, 3}}});
  TNodeToNodeAnchorLoader loader(FFacade.get(), &FNodes);
  for (std::size_t f = 0; f < 3; ++f) Append(loader, f);
  ASSERT_EQ(FElements.Count(), 3);
  const TStructureCoordSystem& read = FElements.Items(0)->LocalCoords();
  ExpectPoint(read.Axis1, 0, 1, 0);
  ExpectPoint(read.Axis2, 0, 0, 1);
  ExpectPoint(read.Axis3, 1, 0, 0);
  // Computed from the geometry: axis 1 along the anchor, as for an anchor without axes.
  const TStructureCoordSystem& degenerate = FElements.Items(1)->LocalCoords();
  const TStructureCoordSystem& computed = FElements.Items(2)->LocalCoords();
  ExpectPoint(degenerate.Axis1, 1, 0, 0);
  ExpectPoint(degenerate.Axis2, computed.Axis2.X, computed.Axis2.Y, computed.Axis2.Z);
  for (const TStructure* anchor : FElements) {
    ASSERT_EQ(anchor->Forces().Count(), 2);
    EXPECT_EQ(anchor->Forces().Items(0)->NodeID(), anchor->Nodes().Items(0).ID());
    EXPECT_EQ(anchor->Forces().Items(1)->NodeID(), anchor->Nodes().Items(1).ID());
  }
}

TEST_F(UserFeatureLoaderTest, FixedEndAnchorsTakeAngleAndLengthIn2DAndKeepTheirDefaultsIn3D) {
  const std::vector<test::TFeatureParameterSpec> parameters{
      test::DoubleFeatureParameter(ptFixedEndAnchorDirection, {30}),
      test::DoubleFeatureParameter(ptFixedEndAnchorEquivalentLength, {12.5})};
  Write(2, {0, 0, 4, -2},
        {{"With", mstFixedEndAnchor, metNodeOrder0, {2}, parameters},
         {"Without", mstFixedEndAnchor, metNodeOrder0, {1}}});
  // The flag chooses between the plane and the 3D anchor class. The mesh does not: further down,
  // the same plane feature goes through a loader with true and becomes a TStructureFixedAnchor3D.
  TFixedAnchorLoader plane(FFacade.get(), &FNodes, false);
  Append(plane, 0);
  Append(plane, 1);
  auto& with = Element<TStructureFixedAnchor>(0);
  EXPECT_DOUBLE_EQ(with.Angle(), 30);
  EXPECT_DOUBLE_EQ(with.Length(), 12.5);
  ExpectPoint(with.MP(), 4, -2, 0);
  ASSERT_EQ(with.Forces().Count(), 1);
  EXPECT_EQ(with.Forces().Items(0)->NodeID(), 2);
  auto& without = Element<TStructureFixedAnchor>(1);
  // Absent parameters are no error; angle and length are then 0.
  EXPECT_DOUBLE_EQ(without.Angle(), 0);
  EXPECT_DOUBLE_EQ(without.Length(), 0);

  TFixedAnchorLoader solid(FFacade.get(), &FNodes, true);
  Append(solid, 0);
  auto& support = Element<TStructureFixedAnchor3D>(2);
  // The element is third in the list but has ID 1, because identifiers are counted per loader and
  // this loader is new.
  EXPECT_EQ(support.ID(), 1);
  ExpectPoint(support.MP(), 4, -2, 0);
  EXPECT_EQ(support.Forces().Count(), 1);
}

// The trailing 0 of a feature is the plan position of the entity it is embedded in, here the wall.
// Elements are paired by order: the beam's second element 3 8 9 takes 6 7 8 from the wall's
// second, and the cable's 1 2 3 takes 4 5 6 from the first. The wall is never appended, so its
// nodes come from the database and not from the element list.
TEST_F(UserFeatureLoaderTest, PlaneEmbeddedStructuresTakeTheirSoilSideNodesFromTheEntityTheyAreEmbeddedIn) {
  // The wall: elements 4 5 6 and 6 7 8 (stored ends first); the beam (1 2 3, 3 8 9) and the cable (1 2 3) are
  // embedded in it, node by node in element order.
  Write(2, test::NodesAlongX(9, 2),
        {{"Wall", mstPlate, metLineOrder2, {4, 6, 5, 6, 8, 7}},
         {"Beam", mstEmbeddedBeam, metLineOrder2, {1, 3, 2, 3, 9, 8}, {}, 0},
         {"Cable", mstCable, metLineOrder2, {1, 3, 2}, {}, 0},
         {"Loose", mstEmbeddedBeam, metLineOrder2, {1, 3, 2}}});
  TEmbeddedBeamLoader2d beams(FFacade.get(), &FNodes);
  Append(beams, 1);
  ASSERT_EQ(FElements.Count(), 2);
  auto& second = Element<TStructureEmbeddedBeam>(1);
  EXPECT_EQ(second.Nodes().Items(1).ID(), 8);
  EXPECT_EQ(second.GetNodesW(0).ID(), 6);
  EXPECT_EQ(second.GetNodesW(1).ID(), 7);
  EXPECT_EQ(second.GetNodesW(2).ID(), 8);
  EXPECT_EQ(Element<TStructureEmbeddedBeam>(0).GetNodesW(1).ID(), 5);

  TCableLoader2d cables(FFacade.get(), &FNodes);
  Append(cables, 2);
  EXPECT_EQ(Element<TStructureCable2D>(2).GetNodesW(2).ID(), 6);
  EXPECT_EQ(MessageOf([&] { Append(beams, 3); }), "Found no wall node indices for embedded beam");
  // Two beam elements and one cable; the loose beam was refused without leaving an element.
  EXPECT_EQ(FElements.Count(), 3);
}

TEST_F(UserFeatureLoaderTest, WaterLoadBoundariesFollowTheMeshDimension) {
  Write(3, test::NodesAlongX(6, 3),
        {{"Boundary", mstExternalWaterLoadBoundary, metTriangleOrder2, {1, 2, 3, 4, 5, 6}}});
  TWaterLoadBoundaryLoader solid(FFacade.get(), &FNodes);
  Append(solid, 0);
  EXPECT_EQ(Element<TStructureWDistLoad6>(0).Nodes().Items(5).ID(), 6);

  Write(2, test::NodesAlongX(3, 2), {{"Boundary", mstExternalWaterLoadBoundary, metLineOrder2, {1, 3, 2}}});
  // Write does not empty the element list, and the triangle load would otherwise still be at index
  // 0.
  FElements.Clear();
  TWaterLoadBoundaryLoader plane(FFacade.get(), &FNodes);
  Append(plane, 0);
  auto& load = Element<TStructureWDistLoad2dNDM>(0);
  EXPECT_EQ(load.Nodes().Count(), 3);
  EXPECT_EQ(load.Nodes().Items(2).ID(), 3);

  test::TPhaseDatabasePlan meshless;
  meshless.WithMesh = false;
  meshless.Phases.push_back({0, -1, "Initial"});
  test::WritePhaseDatabase(FFolder.Path("meshless.db"), meshless);
  const auto facade = test::OpenDatabaseReadOnly(FFolder.Path("meshless.db"));
  // The mesh dimension is needed to choose the structure class, so the constructor itself already
  // fails when there is no mesh.
  EXPECT_EQ(MessageOf([&] { TWaterLoadBoundaryLoader(facade.get(), &FNodes); }),
            "Unable to find a mesh in the project.");
}

// The second feature has elements 1 2 and 3 4. When node 4 is missing, its first element would be
// complete, yet it is not added either: a refused feature adds nothing, and just the element of
// the earlier feature stays.
TEST_F(UserFeatureLoaderTest, ANodeOutsideTheModelsNodeListIsRefusedAndTheElementsBeforeStay) {
  Write(3, test::NodesAlongX(4, 3),
        {{"Good", mstNodeToNodeAnchor, metLineOrder1, {2, 3}},
         {"Anchors", mstNodeToNodeAnchor, metLineOrder1, {1, 2, 3, 4}}});
  // The data model holds fewer nodes than the database's mesh.
  while (FNodes.Count() > 3) FNodes.Delete(FNodes.Count() - 1);
  TNodeToNodeAnchorLoader loader(FFacade.get(), &FNodes);
  Append(loader, 0);
  EXPECT_EQ(MessageOf([&] { Append(loader, 1); }),
            "User feature \"Anchors\" refers to node 4, which the mesh does not have.");
  // The new node gets number 4. After node 1 is deleted the list again has three nodes, but
  // position and number no longer agree, so the check has to look for the number: a comparison of
  // 1 with the node count would pass.
  FNodes.Add(3, 0, 0);
  FNodes.Delete(0);  // node 1 is gone now, numbers 2 3 4 remain
  EXPECT_EQ(MessageOf([&] { Append(loader, 1); }),
            "User feature \"Anchors\" refers to node 1, which the mesh does not have.");
  ASSERT_EQ(FElements.Count(), 1);
  EXPECT_EQ(FElements.Items(0)->Nodes().Items(1).ID(), 3);
}

// Points, lines and surfaces become loads, as in the chain number test; elements of dimension 3
// are refused before any structure is made.
TEST_F(UserFeatureLoaderTest, AFeatureOfVolumeElementsIsRefusedForItsDimension) {
  Write(3, test::NodesAlongX(10, 3), {{"Volume load", mstLoad, metTetrahedronOrder2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}});
  TLoadLoader loader(FFacade.get(), &FNodes);
  EXPECT_EQ(MessageOf([&] { Append(loader, 0); }), "User feature \"Volume load\" has elements of dimension 3.");
  EXPECT_EQ(FElements.Count(), 0);
}

TEST_F(UserFeatureLoaderTest, ConnectivityOfTheWrongSizeIsRefused) {
  Write(3, test::NodesAlongX(2, 3), {{"Anchor", mstNodeToNodeAnchor, metLineOrder1, {1, 2}}});
  // Node numbers are stored as 8-byte integers, so one 2-node line needs 2 * 8 = 16 bytes; this
  // blob has 3 * 8 = 24. A null blob counts as 0 bytes and gives the same kind of message.
  TDataOwningStrategy_OwnedUntyped blob(3 * sizeof(std::uint64_t), true);
  EXPECT_EQ(MessageOf([&] { CheckConnectivityBlobSize(*FFeatures[0]->MeshEntity(), &blob); }),
            "Expected a blob size of 16, instead found 24.");
  EXPECT_EQ(MessageOf([&] { CheckConnectivityBlobSize(*FFeatures[0]->MeshEntity(), nullptr); }),
            "Expected a blob size of 16, instead found 0.");
}

}  // namespace ndm_user_feature_loader_test
}  // namespace qvx
