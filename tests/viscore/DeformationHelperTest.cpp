// Where points are drawn: plain coordinates, connectivity offset, deformed mesh
// and updated coordinates, the explosion of clusters (shrinking and moving
// apart), structures left in place when shrunk, the plate normal, and the
// soil-node cache, which must explode a shared node with each element's own
// cluster.
#include "visualization/core/DeformationHelper.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/Box.h"
#include "core/HiddenSettings.h"
#include "model/Nodes.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/PointExpectations.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedToggles.h"
#include "visualization/core/DisplayManagers.h"

namespace qvx {
namespace deformation_helper_test {

using enum TContourType;

// The fixture is itself the source the helper asks for its display manager and data model, so a
// setting changed through FDisplay applies to the positions requested after it.
class DeformationHelperTest : public ::testing::Test, public IDeformationSource {
protected:
  DeformationHelperTest() {
    // Members are initialised before this body runs, so the catalogue and project are ready here.
    // FHelper, however, was given its source while FDisplay was still null, so its constructor
    // must not ask for the display manager.
    FDisplay = TDisplayManager::Create<TDisplayManagerModel>(
        &FCatalogue->DeformedMesh(), nullptr,
        TDisplayManager::FillDisplayManProjectData(FProject, TCrossSectionType::cstNone));
    // Exploded positions are measured from the cluster centres, which therefore have to be
    // computed before a test requests or compares any.
    for (TCluster* cluster : GetDataModel().Clusters()) cluster->CalculateCenterPoint();
  }
  TDisplayManager& GetDisplayManager() const override { return *FDisplay; }
  TDataModel& GetDataModel() const override { return *FProject.GetDataModel(); }

  TSoilElem* Elem(int AIndex) const { return GetDataModel().SoilElementList()[AIndex]; }
  // A node of both tetrahedra (on the shared face).
  TNode SharedNode() const {
    // Nodes are matched by ID, and the first match in the order of element 0 is returned, so
    // repeated calls give the same node.
    for (TNode a : Elem(0)->Nodes())
      for (TNode b : Elem(1)->Nodes())
        if (a.ID() == b.ID()) return a;
    // A fatal assertion can't be used in a function that returns a value, so this records the
    // failure and the caller goes on with a default node.
    ADD_FAILURE() << "no shared node";
    return {};
  }
  TQvxPointRec ModelCenter() const { return GetDataModel().GeometryBounds().CenterPoint().AsQvxPointRec(); }
  static TQvxPointRec ClusterCenter(TSoilElem* AElem) { return AElem->Cluster()->CenterPoint(); }
  // Every soil node displaced by its own coordinate times (0.1, 0.2, 0.3).
  void DisplaceByCoordinate() {
    // Only ctUtot gets a displacement; other types get a zero vector. A node at (1, 0, 0) moves by
    // (0.1, 0, 0), and the three different factors make a mix-up of axes visible.
    FResults.Last().SoilNodeVector = [](TContourType AType, const TSoilElem*, const TNode& ANode) {
      if (AType != ctUtot) return TQvxPointRec{};
      const TQvxPointRec& c = ANode.Coord();
      return TQvxPointRec{0.1 * c.X, 0.2 * c.Y, 0.3 * c.Z};
    };
  }

  // The order of these members matters: they are destroyed from the bottom up, so the helper and
  // the display manager go before the project, results and catalogue they were set up with.
  test::ScopedRegistry FRegistry;
  test::ScopedReportCatalogue FCatalogue;
  test::ScopedFakeResultData FResults;
  test::FakeVisualizationProject FProject;
  std::unique_ptr<TDisplayManagerModel> FDisplay;
  TDeformationHelper FHelper{*this};
};

TEST_F(DeformationHelperTest, PlainViewDrawsModelCoordinates) {
  // Hiding ctCUtot leaves the connectivity offset without a vector. The ctUtot displacements set
  // next are not zero, so a plain view that wrongly used them would fail the comparison.
  FResults.Last().HiddenByType = [](TContourType AType) { return AType == ctCUtot; };
  DisplaceByCoordinate();
  const TNode node = SharedNode();
  test::ExpectNear(FHelper.GetSoilNodePosition(Elem(0), node, false), node.Coord(), 1e-12);
  // No connectivity vector: the offset moves nothing.
  test::ExpectNear(FHelper.GetSoilNodePosition(Elem(0), node, true), node.Coord(), 1e-12);
  for (TStructure* structure : GetDataModel().StructureList()) {
    if (structure->Nodes().Count() == 0) continue;
    if (structure->StructureType() == TStructureType::fsLineLoad ||
        structure->StructureType() == TStructureType::fsPointLoad)
      continue;
    const TNode first = structure->FirstNode();
    test::ExpectNear(FHelper.GetStructureNodePosition(structure, first, false), first.Coord(), 1e-12);
  }
}

TEST_F(DeformationHelperTest, DeformedMeshAddsScaledDisplacementAndUpdatedViewTakesUpdatedCoordinates) {
  DisplaceByCoordinate();
  FDisplay->AllowScaledDeformedMesh(true);
  ASSERT_TRUE(FDisplay->IsDeformedMesh());
  const TNode node = SharedNode();
  const TQvxPointRec& c = node.Coord();
  // The expected position uses the display manager's own scaling, so the test holds whatever scale
  // factor is in force.
  const TQvxPointRec expected =
      c + FDisplay->ScaleDeformationUsingStorageMeshDistance(
              GetDataModel().GetSoilNodeContourTypeVector(ctUtot, Elem(0), node, nullptr, 0, 0, false, nullptr));
  test::ExpectNear(FHelper.GetSoilNodePosition(Elem(0), node, false), expected, 1e-12);
  // If the scaled displacement were almost zero, a helper that ignored the deformation would pass
  // as well.
  EXPECT_GT((expected - c).Length(), 1e-6);

  // The deformed mesh wins over the updated coordinates; without it they replace the position.
  FDisplay->SetDeformedResultView(true);
  test::ExpectNear(FHelper.GetSoilNodePosition(Elem(0), node, false), expected, 1e-12);
  // The updated view is still on from above, so switching off the scaled mesh leaves it alone to
  // decide the position.
  FDisplay->AllowScaledDeformedMesh(false);
  test::ExpectNear(FHelper.GetSoilNodePosition(Elem(0), node, false), node.GetUpdatedCoord(), 1e-12);
}

TEST_F(DeformationHelperTest, ExplodeShrinksClustersOrMovesThemApart) {
  const TNode node = SharedNode();
  const TQvxPointRec p = node.Coord();
  // With coinciding centres both elements would explode alike, and using the wrong cluster would
  // go unnoticed.
  ASSERT_GT((ClusterCenter(Elem(0)) - ClusterCenter(Elem(1))).Length(), 1e-6);
  for (TSoilElem* elem : {Elem(0), Elem(1)}) {
    const TQvxPointRec c = ClusterCenter(elem);
    FDisplay->SetExplodeFactor(0.5);
    // Below 1 the factor pulls the node towards its cluster's centre: with c = 0.25 and p = 1 on
    // one axis it lands at 0.25 + 0.5 * 0.75 = 0.625.
    test::ExpectNear(FHelper.GetSoilNodePosition(elem, node, false), c + 0.5 * (p - c), 1e-12);
    FDisplay->SetExplodeFactor(2);
    // Above 1 the cluster keeps its size and shifts as a whole, away from the model centre. With
    // the centre at 0.5, c = 0.25 and p = 1, the node lands at 1 - 0.25 = 0.75.
    test::ExpectNear(FHelper.GetSoilNodePosition(elem, node, false), p + (c - ModelCenter()), 1e-12);
  }
  // Without a soil element nothing explodes.
  test::ExpectNear(FHelper.GetSoilNodePosition(nullptr, node, false), p, 1e-12);
}

TEST_F(DeformationHelperTest, StructuresStayWhenShrunkAndMoveWithTheirAxesWhenExploded) {
  TStructure* plate = nullptr;
  for (TStructure* structure : GetDataModel().StructureList())
    if (structure->StructureType() == TStructureType::fsPlate) plate = structure;
  ASSERT_NE(plate, nullptr);
  const TNode node = plate->FirstNode();
  FDisplay->SetExplodeFactor(0.5);
  test::ExpectNear(FHelper.GetStructureNodePosition(plate, node, false), node.Coord(), 1e-12);
  // The location of the plate's local axes plays the part that the cluster centre has for soil, so
  // all nodes of a plate shift by the same vector.
  FDisplay->SetExplodeFactor(2);
  test::ExpectNear(FHelper.GetStructureNodePosition(plate, node, false),
                   node.Coord() + (plate->LocalCoords().Location - ModelCenter()), 1e-12);
}

TEST_F(DeformationHelperTest, PlateNormalIsUnitOrZeroWhenNeighboursCoincide) {
  TStructure* plate = nullptr;
  for (TStructure* structure : GetDataModel().StructureList())
    if (structure->StructureType() == TStructureType::fsPlate) plate = structure;
  ASSERT_NE(plate, nullptr);
  // Either direction along the normal is accepted, hence the absolute value below; each component
  // of the unit normal has size 1 / sqrt(3), about 0.577.
  const TQvxPointRec normal = FHelper.GetDeformedPlateNodeNormal(plate, plate->FirstNode());
  EXPECT_NEAR(normal.Length(), 1.0, 1e-12);
  // The plate lies on the face x + y + z = 1.
  EXPECT_NEAR(std::fabs(normal.X), 1 / std::sqrt(3.0), 1e-9);

  // Deformed so that every node lands on one point: the neighbours coincide.
  FResults.Last().SoilNodeVector = [](TContourType AType, const TSoilElem*, const TNode& ANode) {
    // The displacement is the negated coordinate, so a node at (1, 0, 0) is moved to the origin,
    // like all the others.
    return AType == ctUtot ? TQvxPointRec{} - ANode.Coord() : TQvxPointRec{};
  };
  FDisplay->AllowScaledDeformedMesh(true);
  // With a scale factor s a node ends at (1 - s) times its coordinate, so the nodes meet in one
  // point only when s is 1.
  FDisplay->ScaleFactors().SetScalingType(TScaleGroup::sgDeformation, TScalingType::stTrueScaling);
  const TQvxPointRec collapsed = FHelper.GetDeformedPlateNodeNormal(plate, plate->FirstNode());
  // Coinciding neighbours span no plane, so the result has no direction; callers can't rely on
  // unit length.
  EXPECT_LT(collapsed.Length(), 1e-9);

  // A node that is not one of the plate's is an error, not a made-up normal.
  EXPECT_ANY_THROW(FHelper.GetDeformedPlateNodeNormal(plate, SharedNode()));
}

TEST_F(DeformationHelperTest, CacheKeepsOffsetAndPlainPositionsApartAndExplodesPerCluster) {
  FResults.Last().SoilNodeVector = [](TContourType AType, const TSoilElem*, const TNode&) {
    return AType == ctCUtot ? TQvxPointRec{0.25, 0, 0} : TQvxPointRec{};
  };
  // Enabling is a request that the helper may decline, so IsCachingEnabled has to be asked
  // afterwards.
  FHelper.EnableSoilElemPositionCaching();
  EXPECT_FALSE(FHelper.IsCachingEnabled());  // a classic mesh outside material-point mode

  test::ScopedToggles toggles;
  toggles.CreateToggleFile("MPM_MODE");
  // The call above may already have looked the setting up, so it is reset once the toggle file
  // exists and before the helper is asked again.
  ResetHiddenSetting("MPM_MODE");
  FHelper.EnableSoilElemPositionCaching();
  ResetHiddenSetting("MPM_MODE");
  ASSERT_TRUE(FHelper.IsCachingEnabled());
  FDisplay->SetExplodeFactor(0.5);
  const TNode node = SharedNode();
  const TQvxPointRec plain = node.Coord();
  const TQvxPointRec offset = plain + FDisplay->ScaleConnectivityVector({0.25, 0, 0});
  // If both positions were equal, an entry returned for the wrong offset switch would not show.
  ASSERT_GT((offset - plain).Length(), 1e-9);

  // The first pass fills the cache and the second is answered from it; element 1 already meets the
  // entries made for element 0.
  for (int pass = 0; pass < 2; ++pass)
    for (TSoilElem* elem : {Elem(0), Elem(1)}) {
      const TQvxPointRec c = ClusterCenter(elem);
      test::ExpectNear(FHelper.GetSoilNodePosition(elem, node, false), c + 0.5 * (plain - c), 1e-12);
      test::ExpectNear(FHelper.GetSoilNodePosition(elem, node, true), c + 0.5 * (offset - c), 1e-12);
    }
  // One lookup per node and offset switch, not one per request.
  EXPECT_EQ(FHelper.CachedPositionCount(), 2u);
  // Eight requests lead to two entries and one vector query, as the plain position needs none.
  // Four different results come from those two entries, so they hold positions before the
  // explosion, which is applied per request with the element's own cluster.
  EXPECT_EQ(FResults.Last().SoilNodeVectorCalls, 1);

  FHelper.DisableSoilElemPositionCaching();
  // Disabling also empties the cache, so no position survives into a later enabling.
  EXPECT_EQ(FHelper.CachedPositionCount(), 0u);
  EXPECT_FALSE(FHelper.IsCachingEnabled());
}

}  // namespace deformation_helper_test
}  // namespace qvx
