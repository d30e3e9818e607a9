// The search for the curve point at a picked position: the closest point of
// the wanted kind in the cluster, candidates of the search's kind, at most 50
// of them, coincident interface nodes told apart by the view direction, and
// stress points across an interface skipped (the line cut between them); and
// the points of given structures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "features/curves/CurvePoints.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/SoilStructureLink.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureInterface.h"
#include "tests/support/CurvePointFixtures.h"
#include "tests/support/FakeNodeAndStressPointSearch.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace curve_point_search_test {

constexpr auto Pre = TCurvePointCalcOrigin::cpcoPreCalc;
constexpr auto Post = TCurvePointCalcOrigin::cpcoPostCalc;
constexpr auto Node = TCurvePointType::cptNode;
constexpr auto Stress = TCurvePointType::cptStressPoint;
const TQvxPointRec NoDirection{0, 0, 0};

// A model, its curve points and the search installed.
struct TSearchProject {
  explicit TSearchProject(void (*ABuild)(TDataModel&)) {
    ABuild(*Model);
    Manager.LockRevert();
    Points = TCurvePoints::Create(&Manager, Model.get());
  }
  ~TSearchProject() { Points.reset(); }

  std::unique_ptr<TDataModel> Model = test::CreateDataModel();
  TUniqueIDRegister IDs;
  TQvxObjectManager Manager{&IDs};
  QvxPtr<TCurvePoints> Points;
  test::ScopedNodeAndStressPointSearch Search;
};

void BuildLayeredBox(TDataModel& AModel) { test::BuildBoxModel(AModel, {2, 2, 2}, 2); }
// The two tetrahedra with the structures in the lists of their types, as a loaded project has them.
void BuildTwoTetrahedra(TDataModel& AModel) {
  test::BuildTwoTetrahedraModel(AModel);
  AModel.FillStructureTypeList();
}

// The two tetrahedra with the mesh's extent, as the loaders leave it (the
// line cuts start their rays outside the mesh).
void BuildTwoTetrahedraWithExtent(TDataModel& AModel) {
  BuildTwoTetrahedra(AModel);
  AModel.InitializeXZDiagonal();
}

// The stress point closest to AAt among those AAccept takes.
template <class F>
const TStressPoint* ClosestStressPoint(TDataModel& AModel, const TQvxPointRec& AAt, F AAccept) {
  const TStressPoint* best = nullptr;
  double distance = std::numeric_limits<double>::infinity();
  for (std::int32_t i = 0; i < AModel.StressPoints().Count(); ++i) {
    TStressPoint* point = AModel.StressPoints().Items(i);
    if (!point || !AAccept(point)) continue;
    const double d = TQvxPointRec::Distance(point->Coord(), AAt);
    if (d < distance) {
      distance = d;
      best = point;
    }
  }
  return best;
}

TEST(CurvePointSearch, WithoutInterfacesTheClosestPointOfTheKindInTheClusterIsTaken) {
  TSearchProject project(BuildLayeredBox);
  TDataModel& model = *project.Model;
  const TNode corner = model.Nodes().Get(1);
  const TQvxPointRec near = corner.Coord() + TQvxPointRec{0.01, 0.01, 0.01};
  std::unique_ptr<TNodeStressPointList> found = project.Points->FindPoint(Pre, Node, near, NoDirection, -1);
  ASSERT_EQ(found->Count(), 1);
  EXPECT_EQ(found->GetNodeStresspoint(0)->ID(), corner.ID());
  const std::int32_t cluster = model.GetNodeSoil(corner)->ClusterID();
  const std::int32_t other = cluster == 1 ? 2 : 1;
  // The closest node lies outside the other cluster: no farther node is tried.
  EXPECT_EQ(project.Points->FindPoint(Pre, Node, near, NoDirection, other)->Count(), 0);
  // A stress point request takes the closest stress point inside the cluster.
  const TStressPoint* expected = ClosestStressPoint(
      model, near, [&](const TStressPoint* P) { return model.GetStressPointSoil(P, false)->ClusterID() == other; });
  found = project.Points->FindPoint(Pre, Stress, near, NoDirection, other);
  ASSERT_EQ(found->Count(), 1);
  EXPECT_EQ(found->GetNodeStresspoint(0)->StressPoint(), expected);
  EXPECT_EQ(project.Points->FindPoint(Pre, TCurvePointType::cptMaterialPoint, near, NoDirection, -1)->Count(), 0);
  EXPECT_EQ(
      test::MessageOf([&] { project.Points->FindPoint(Pre, static_cast<TCurvePointType>(5), near, NoDirection, -1); }),
      "Invalid TCurvePointType enum value.");
}

TEST(CurvePointSearch, StructureNodesAreCandidatesOnlyAfterTheCalculationInAnyCluster) {
  TSearchProject project(BuildLayeredBox);
  const TQvxPointRec at{0.1, 0.1, 0.1};
  for (const auto& [origin, cluster, kind] :
       {std::tuple{Post, -1, 0}, std::tuple{Post, 1, 1}, std::tuple{Pre, -1, 1}, std::tuple{Pre, 2, 1}}) {
    project.Points->FindPoint(origin, Node, at, NoDirection, cluster);
    EXPECT_EQ(project.Search->LastFilterKind, kind);
  }
}

TEST(CurvePointSearch, OnlyTheFiftyClosestCandidatesCount) {
  TSearchProject project(BuildLayeredBox);
  const TQvxPointRec at{0.5, 0.5, 0.5};
  // Every node ahead of every stress point: 63 nodes leave no stress point among the first 50.
  project.Search->Reorder = [](std::vector<TNodeStressPoint>& APoints) {
    std::stable_partition(APoints.begin(), APoints.end(), [](const TNodeStressPoint& P) { return P.IsNode(); });
  };
  ASSERT_GT(project.Model->Nodes().Count(), 50);
  EXPECT_EQ(project.Points->FindPoint(Pre, Stress, at, NoDirection, -1)->Count(), 0);
  project.Search->Reorder = nullptr;
  EXPECT_EQ(project.Points->FindPoint(Pre, Stress, at, NoDirection, -1)->Count(), 1);
}

// The selection model's interface lies on the second tetrahedron's face
// (1, 1, 1), (1, 0, 0), (0, 1, 0), its normal (-1, -1, 1)/√3; its other-side
// node at (1, 1, 1) coincides with the mesh node there.
TEST(CurvePointSearch, CoincidentInterfaceNodesAreToldApartByTheViewDirection) {
  TSearchProject project(test::BuildSelectionModel);
  TDataModel& model = *project.Model;
  TStructure* interface = model.GetStructureTypeList(TStructureType::fsInterface).Items(0);
  TNode mesh;
  for (const TNode& node : interface->Nodes())
    if (TQvxPointRec::Equal(node.Coord(), {1, 1, 1}, 1e-12)) mesh = node;
  ASSERT_TRUE(mesh);
  const TNode other = interface->GetNodeOtherSide(mesh);
  ASSERT_TRUE(other);
  ASSERT_NE(other.ID(), mesh.ID());
  project.Search->Extra.emplace_back(TPointVariant(other));
  const TQvxPointRec at{1, 1, 1};
  const auto ids = [&](const TQvxPointRec& ADirection) {
    std::vector<std::int32_t> result;
    const std::unique_ptr<TNodeStressPointList> found = project.Points->FindPoint(Pre, Node, at, ADirection, -1);
    for (const TNodeStressPoint* point : *found) result.push_back(point->ID());
    return result;
  };
  // Looking against the normal: the interface's own node faces the viewer.
  EXPECT_EQ(ids({1, 1, -1}), (std::vector<std::int32_t>{mesh.ID()}));
  // Looking along it: that node is on the wrong side, its twin is taken.
  EXPECT_EQ(ids({-1, -1, 1}), (std::vector<std::int32_t>{other.ID()}));
  // Without a direction both are returned.
  const std::vector<std::int32_t> both = ids(NoDirection);
  EXPECT_EQ(both.size(), 2u);
}

// In the two tetrahedra an interface pair lies on the shared face (their
// soil links are not made): the candidates beyond it are cut to, and without
// an interface between consecutive cut elements the closest stays.
TEST(CurvePointSearch, CandidatesBeyondAnInterfaceAreKeptWhenNoLinkedInterfaceSeparatesThem) {
  TSearchProject project(BuildTwoTetrahedraWithExtent);
  TDataModel& model = *project.Model;
  ASSERT_GT(model.GetStructureTypeList(TStructureType::fsInterface).Count(), 0);
  TSoilElem* second = model.SoilElementList().Items(1);
  // 0.05 beyond the shared face, in front of a stress point of the second
  // tetrahedron (the closest); the view direction moves the start 0.037 back
  // into the first.
  TQvxPointRec at;
  const TStressPoint* closest = nullptr;
  for (std::int32_t i = 0; i < model.StressPoints().Count() && !closest; ++i) {
    const TStressPoint* candidate = model.StressPoints().Items(i);
    if (model.GetStressPointSoil(candidate, false) != second) continue;
    const TQvxPointRec c = candidate->Coord();
    const double offset = (c.X + c.Y + c.Z - 1.0) / 3.0 - 0.05 / std::sqrt(3.0);
    at = {c.X - offset, c.Y - offset, c.Z - offset};
    if (ClosestStressPoint(model, at, [](const TStressPoint*) { return true; }) == candidate) closest = candidate;
  }
  ASSERT_NE(closest, nullptr);
  std::unique_ptr<TNodeStressPointList> found =
      project.Points->FindPoint(Pre, Stress, at, TQvxPointRec{-5, -5, -5}, -1);
  ASSERT_EQ(found->Count(), 1);
  EXPECT_EQ(found->GetNodeStresspoint(0)->StressPoint(), closest);
  // The face nodes lie on both interfaces, whose normals are opposite: seen
  // from any side they are behind one of them and drop out.
  found = project.Points->FindPoint(Pre, Node, {1.0 / 3, 1.0 / 3, 1.0 / 3}, TQvxPointRec{-1, -1, -1}, -1);
  ASSERT_EQ(found->Count(), 1);
  EXPECT_GT(TQvxPointRec::Distance(found->GetNodeStresspoint(0)->Coord(), {1.0 / 3, 1.0 / 3, 1.0 / 3}), 0.45);
  found = project.Points->FindPoint(Pre, Node, {1.0 / 3, 1.0 / 3, 1.0 / 3}, NoDirection, -1);
  ASSERT_EQ(found->Count(), 1);
  EXPECT_LT(TQvxPointRec::Distance(found->GetNodeStresspoint(0)->Coord(), {1.0 / 3, 1.0 / 3, 1.0 / 3}), 0.45);
}

// The side of the element whose link nodes lie on the shared face x + y + z = 1.
TModelComponentType SharedFaceSide(const TSoilElem& AElement) {
  std::vector<std::int32_t> indices(static_cast<std::size_t>(AElement.GetNrSideNodesForLinking()));
  for (int s = 0; s < 47; ++s) {
    const auto side = static_cast<TModelComponentType>(s);
    if (!AElement.SupportsSideType(side)) continue;
    AElement.GetLinkSideNodeIndices(side, indices);
    if (std::all_of(indices.begin(), indices.end(), [&](std::int32_t AIndex) {
          const TQvxPointRec c = AElement.Node(AIndex).Coord();
          return std::fabs(c.X + c.Y + c.Z - 1.0) < 1e-12;
        }))
      return side;
  }
  return TModelComponentType::esNone;
}

// The two interfaces of the shared face linked as a loaded project links
// back-to-back interfaces: each on the soil of its own tetrahedron, both on
// the face of either. The stress point closest to a pick lies across them
// from the start that the view direction gives, and is passed over.
TEST(CurvePointSearch, AStressPointAcrossALinkedInterfaceIsSkipped) {
  TSearchProject project(BuildTwoTetrahedraWithExtent);
  TDataModel& model = *project.Model;
  TSoilElem* first = model.SoilElementList().Items(0);
  TSoilElem* second = model.SoilElementList().Items(1);
  const TModelComponentType firstSide = SharedFaceSide(*first);
  const TModelComponentType secondSide = SharedFaceSide(*second);
  ASSERT_NE(firstSide, TModelComponentType::esNone);
  ASSERT_NE(secondSide, TModelComponentType::esNone);
  TStructureList& interfaces = model.GetStructureTypeList(TStructureType::fsInterface);
  ASSERT_EQ(interfaces.Count(), 2);
  auto* own = dynamic_cast<TStructureInterface*>(interfaces.Items(0));
  auto* beyond = dynamic_cast<TStructureInterface*>(interfaces.Items(1));
  ASSERT_TRUE(own && beyond);
  own->SetSoilElem(first);
  beyond->SetSoilElem(second);
  TSoilStructureLink& links = model.SoilStructureLink();
  links.AddLink(first, firstSide, own);
  links.AddLink(second, secondSide, own);
  links.AddLink(second, secondSide, beyond);
  links.AddLink(first, firstSide, beyond);
  // 0.02 in front of the face in the first tetrahedron, before the stress
  // point of the first closest to the pick; the view direction moves the
  // start 0.037 on, through the face into the second.
  TQvxPointRec at;
  const TStressPoint* closest = nullptr;
  for (std::int32_t i = 0; i < model.StressPoints().Count() && !closest; ++i) {
    const TStressPoint* candidate = model.StressPoints().Items(i);
    if (model.GetStressPointSoil(candidate, false) != first) continue;
    const TQvxPointRec c = candidate->Coord();
    const double offset = (c.X + c.Y + c.Z - 1.0) / 3.0 + 0.02 / std::sqrt(3.0);
    at = {c.X - offset, c.Y - offset, c.Z - offset};
    if (ClosestStressPoint(model, at, [](const TStressPoint*) { return true; }) == candidate) closest = candidate;
  }
  ASSERT_NE(closest, nullptr);
  const TQvxPointRec direction{5, 5, 5};
  std::unique_ptr<TNodeStressPointList> found = project.Points->FindPoint(Pre, Stress, at, direction, -1);
  ASSERT_EQ(found->Count(), 1);
  const TStressPoint* taken = found->GetNodeStresspoint(0)->StressPoint();
  EXPECT_NE(taken, closest);
  EXPECT_EQ(model.GetStressPointSoil(taken, false), second);
  // Without the links the same pick takes the closest one.
  TSearchProject unlinked(BuildTwoTetrahedraWithExtent);
  found = unlinked.Points->FindPoint(Pre, Stress, at, direction, -1);
  ASSERT_EQ(found->Count(), 1);
  EXPECT_EQ(found->GetNodeStresspoint(0)->StressPoint()->ID(), closest->ID());
}

TEST(CurvePointSearch, StructurePointsAreListedOncePreCalcAndPerStructurePostCalc) {
  TSearchProject project(test::BuildSelectionModel);
  TDataModel& model = *project.Model;
  // The three plates of chain 1 share the node at (0, 0, 0).
  TStructureList& plates = model.GetStructureTypeList(TStructureType::fsPlate);
  const std::vector<TStructure*> two{plates.Items(0), plates.Items(1)};
  const TQvxPointRec origin{0, 0, 0};
  std::unique_ptr<TNodeStressPointList> pre =
      project.Points->FindStructurePoints(Node, origin, NoDirection, two, TNodeSelectionMode::nsmPreCalc);
  std::unique_ptr<TNodeStressPointList> post =
      project.Points->FindStructurePoints(Node, origin, NoDirection, two, TNodeSelectionMode::nsmPostCalc);
  EXPECT_EQ(pre->Count(), 9);    // six nodes each, three shared
  EXPECT_EQ(post->Count(), 12);  // every node once per plate
  EXPECT_EQ(pre->GetNodeStresspoint(0)->ID(),
            model.GetStructureTypeList(TStructureType::fsPlate).Items(0)->Nodes()[0].ID());
  for (std::int32_t i = 1; i < post->Count(); ++i)
    EXPECT_LE(TQvxPointRec::Distance(post->GetNodeStresspoint(i - 1)->Coord(), origin),
              TQvxPointRec::Distance(post->GetNodeStresspoint(i)->Coord(), origin) + 1e-15);
  EXPECT_EQ(post->GetNodeStresspoint(0)->StructureType(), TStructureType::fsPlate);
  for (const TCurvePointType type : {Node, Stress, TCurvePointType::cptMaterialPoint})
    EXPECT_EQ(
        project.Points->FindStructurePoints(type, origin, NoDirection, {}, TNodeSelectionMode::nsmPreCalc)->Count(), 0);
  EXPECT_EQ(test::MessageOf([&] {
              project.Points->FindStructurePoints(Node, origin, NoDirection, two, TNodeSelectionMode::nsmNone);
            }),
            "Invalid NodeSelectionMode: 0");
  EXPECT_EQ(test::MessageOf([&] {
              project.Points->FindStructurePoints(static_cast<TCurvePointType>(7), origin, NoDirection, two,
                                                  TNodeSelectionMode::nsmPreCalc);
            }),
            "Unknown TCurvePointType encountered: 7");
  // With the database, material points are refused as soon as a structure is given.
  project.Points->SetNDMEnabled(true);
  EXPECT_EQ(test::MessageOf([&] {
              project.Points->FindStructurePoints(TCurvePointType::cptMaterialPoint, origin, NoDirection, two,
                                                  TNodeSelectionMode::nsmPreCalc);
            }),
            "Unknown TCurvePointType encountered: 2");
  // Pre-calc with the database: each node once, as a point of the first structure that has it.
  std::unique_ptr<TNodeStressPointList> ndm =
      project.Points->FindStructurePoints(Node, origin, NoDirection, two, TNodeSelectionMode::nsmPreCalc);
  EXPECT_EQ(ndm->Count(), 9);
  EXPECT_EQ(ndm->GetNodeStresspoint(0)->StructureType(), TStructureType::fsPlate);
}

}  // namespace curve_point_search_test
}  // namespace qvx
