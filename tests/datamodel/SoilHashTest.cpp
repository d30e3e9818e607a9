#include "model/datamodel/SoilHash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "runtime/Exceptions.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace soil_hash_test {

using P = TQvxPointRec;

// The box of the elements' node coordinates.
TDoubleAABB MeshBox(const TSoilElemList& AElements) {
  TDoubleAABB box;
  for (std::int32_t i = 0; i < AElements.Count(); ++i) box.Expand(AElements.Items(i)->BoundingBox());
  return box;
}

template <class Hash>
std::unique_ptr<Hash> HashOf(const TSoilElemList& AElements) {
  auto hash = std::make_unique<Hash>(MeshBox(AElements), AElements.Count());
  for (std::int32_t i = 0; i < AElements.Count(); ++i) hash->Add(AElements.Items(i)->BoundingBox(), AElements.Items(i));
  return hash;
}

TEST(SoilHash, CellsFollowTheElementCount) {
  struct TCase {
    std::int64_t Elements;
    std::int32_t Cells2D, Cells3D;
  };
  const TCase cases[] = {{100, 10, 4}, {1, 1, 1}, {7, 2, 1}, {0, 0, 1}, {1000000, 1000, 99}};
  for (const TCase& c : cases) {
    EXPECT_EQ(TSoilHash2D::CellsFor(c.Elements), c.Cells2D) << c.Elements;
    // The power 0.3333333333333333 of 10^6 comes out just below 100.
    EXPECT_EQ(TSoilHash3D::CellsFor(c.Elements), c.Cells3D) << c.Elements;
  }
  const std::int32_t cube = TSoilHash3D::CellsFor(64);
  EXPECT_TRUE(cube == 3 || cube == 4);
}

TEST(SoilHash, EveryPointInsideFindsTheFirstElementAddedThatHoldsIt) {
  test::TSoilMesh mesh;
  test::BuildBoxMesh(mesh, {3, 2, 2});
  auto hash = HashOf<TSoilHash3D>(mesh.Elements);
  EXPECT_EQ(hash->CellsPerAxis(), 4);  // 72 elements
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(0, 3), yz(0, 2);
  for (int i = 0; i < 500; ++i) {
    const P point{x(random), yz(random), yz(random)};
    TSoilElem* expected = nullptr;
    for (std::int32_t e = 0; e < mesh.Elements.Count() && !expected; ++e)
      if (mesh.Elements.Items(e)->ContainsPoint(point, false)) expected = mesh.Elements.Items(e);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(hash->GetSoilElemAt(point, false), expected) << point.X << " " << point.Y << " " << point.Z;
  }
}

// The first element added that holds the point, asking every element.
TSoilElem* FullScan(const TSoilElemList& AElements, const P& APoint, bool AUseUpdatedMesh) {
  for (std::int32_t e = 0; e < AElements.Count(); ++e)
    if (AElements.Items(e)->ContainsPoint(APoint, AUseUpdatedMesh)) return AElements.Items(e);
  return nullptr;
}

TEST(SoilHash, OverlappingSkewedTetrahedraFarFromTheOriginAnswerAsAFullScan) {
  // Map coordinates far from the origin, elements of all shapes overlapping
  // one another: the first one added wins wherever several hold the point,
  // also on their faces and corners.
  const P origin{312000.25, 5812000.5, 143.75};
  test::TSoilMesh mesh;
  std::mt19937 random(11);
  std::uniform_real_distribution<double> corner(0, 4);
  std::vector<P> probes;
  for (int e = 0; e < 40; ++e) {
    std::array<P, 4> c;
    for (P& point : c) point = P{origin.X + corner(random), origin.Y + corner(random), origin.Z + corner(random)};
    test::AddStraightTetra(mesh, c);
    probes.insert(probes.end(), c.begin(), c.end());
    probes.push_back(P{(c[0].X + c[1].X + c[2].X) / 3, (c[0].Y + c[1].Y + c[2].Y) / 3, (c[0].Z + c[1].Z + c[2].Z) / 3});
  }
  for (int i = 0; i < 2000; ++i)
    probes.push_back(P{origin.X + corner(random), origin.Y + corner(random), origin.Z + corner(random)});
  auto hash = HashOf<TSoilHash3D>(mesh.Elements);
  int found = 0;
  for (const P& point : probes) {
    TSoilElem* expected = FullScan(mesh.Elements, point, false);
    found += expected != nullptr;
    EXPECT_EQ(hash->GetSoilElemAt(point, false), expected) << point.X << " " << point.Y << " " << point.Z;
  }
  EXPECT_GT(found, 500);
}

TEST(SoilHash, SearchesTheCoordinatesAskedFor) {
  // The updated coordinates mirror the cube in X, so the two meshes place
  // most points in different elements.
  test::TSoilMesh mesh;
  test::BuildBoxMesh(mesh, {1, 1, 1});
  for (std::int32_t i = 0; i < mesh.Nodes.Count(); ++i) {
    const TNode node = mesh.Nodes.Items(i);
    const P c = node.Coord();
    node.SetUpdatedCoord({1 - c.X, c.Y, c.Z});
  }
  auto hash = HashOf<TSoilHash3D>(mesh.Elements);
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0, 1);
  int differing = 0;
  for (int i = 0; i < 200; ++i) {
    const P point{unit(random), unit(random), unit(random)};
    const bool updated = i % 3 == 0;
    TSoilElem* expected = FullScan(mesh.Elements, point, updated);
    differing += expected != FullScan(mesh.Elements, point, !updated);
    EXPECT_EQ(hash->GetSoilElemAt(point, updated), expected) << i;
  }
  EXPECT_GT(differing, 50);
}

TEST(SoilHash, PointsOutsideTheMeshOrNotFiniteFindNothing) {
  test::TSoilMesh mesh;
  test::BuildBoxMesh(mesh, {1, 1, 1});
  auto hash = HashOf<TSoilHash3D>(mesh.Elements);
  const double nan = std::nan("");
  for (const P& point : {P{-0.05, 0.5, 0.5}, P{1.05, 0.5, 0.5}, P{0.5, 0.5, 7}, P{nan, 0.5, 0.5}, P{0.5, INFINITY, 0.5},
                         P{-1e300, 0, 0}})
    EXPECT_EQ(hash->GetSoilElemAt(point, false), nullptr) << point.X << " " << point.Y << " " << point.Z;
  // The 0.1 margin: a point 0.05 outside the mesh still maps to a cell.
  EXPECT_DOUBLE_EQ(hash->BoundingBox().min[0], -0.1);
  EXPECT_DOUBLE_EQ(hash->BoundingBox().max[2], 1.1);
}

TEST(SoilHash, OnASharedSideTheFirstElementWinsUnlessASelectFunctionChooses) {
  test::TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  auto hash = HashOf<TSoilHash3D>(mesh.Elements);
  const P shared{1.0 / 3, 1.0 / 3, 1.0 / 3};  // the middle of the shared face
  EXPECT_EQ(hash->GetSoilElemAt(shared, false), mesh.Elements.Items(0));
  std::vector<TSoilElem*> offered;
  const TSoilSelectFunc last = [&](TSoilElem* AKept, TSoilElem* ACandidate) {
    offered.push_back(AKept);
    offered.push_back(ACandidate);
    return ACandidate;
  };
  EXPECT_EQ(hash->GetSoilElemAt(shared, last, false), mesh.Elements.Items(1));
  EXPECT_EQ(offered,
            (std::vector<TSoilElem*>{nullptr, mesh.Elements.Items(0), mesh.Elements.Items(0), mesh.Elements.Items(1)}));
}

TEST(SoilHash, ACrowdedCellOffersAllItsElementsInAddingOrder) {
  // Forty tetrahedra around one point, each a little larger than the one
  // before, with a few small ones elsewhere: the point's cell holds more
  // elements than fit beside its count.
  test::TSoilMesh mesh;
  const P centre{2, 2, 2};
  for (int e = 0; e < 40; ++e) {
    const double r = 0.5 + 0.03 * e;
    test::AddStraightTetra(
        mesh, {P{centre.X - r, centre.Y - r, centre.Z - r}, P{centre.X + 2 * r, centre.Y - r, centre.Z - r},
               P{centre.X - r, centre.Y + 2 * r, centre.Z - r}, P{centre.X - r, centre.Y - r, centre.Z + 2 * r}});
  }
  for (int e = 0; e < 24; ++e) {
    const double x = 0.1 * e;
    test::AddStraightTetra(mesh, {P{x, 0, 0}, P{x + 0.1, 0, 0}, P{x, 0.1, 0}, P{x, 0, 0.1}});
  }
  auto hash = HashOf<TSoilHash3D>(mesh.Elements);
  std::vector<TSoilElem*> offered;
  const TSoilSelectFunc all = [&](TSoilElem* AKept, TSoilElem* ACandidate) {
    offered.push_back(ACandidate);
    return AKept ? AKept : ACandidate;
  };
  EXPECT_EQ(hash->GetSoilElemAt(centre, all, false), mesh.Elements.Items(0));
  ASSERT_EQ(offered.size(), 40u);
  for (std::int32_t e = 0; e < 40; ++e) EXPECT_EQ(offered[static_cast<std::size_t>(e)], mesh.Elements.Items(e)) << e;
  // Near the corner of the smallest only the larger ones hold the point.
  EXPECT_EQ(hash->GetSoilElemAt(P{1.45, 1.45, 1.45}, false), mesh.Elements.Items(2));
  for (std::int32_t e = 40; e < mesh.Elements.Count(); ++e)
    EXPECT_EQ(hash->GetSoilElemAt(mesh.Elements.Items(e)->GetCenterPoint(), false),
              FullScan(mesh.Elements, mesh.Elements.Items(e)->GetCenterPoint(), false))
        << e;
}

TEST(SoilHash, ElementsOfMeshesOfTheirOwnAreFoundInOneGrid) {
  // Two meshes, each with its node list: the grid over all their elements
  // finds each one, whichever list its nodes are in.
  test::TSoilMesh first, second;
  for (int e = 0; e < 6; ++e) {
    const double x = e;
    test::AddStraightTetra(e % 2 ? second : first, {P{x, 0, 0}, P{x + 1, 0, 0}, P{x, 1, 0}, P{x, 0, 1}});
  }
  std::vector<TSoilElem*> elements;
  TDoubleAABB box;
  for (const test::TSoilMesh* mesh : {&first, &second})
    for (std::int32_t e = 0; e < mesh->Elements.Count(); ++e) {
      elements.push_back(mesh->Elements.Items(e));
      box.Expand(elements.back()->BoundingBox());
    }
  TSoilHash3D hash(box, static_cast<std::int64_t>(elements.size()));
  for (TSoilElem* element : elements) hash.Add(element->BoundingBox(), element);
  for (TSoilElem* element : elements)
    EXPECT_EQ(hash.GetSoilElemAt(element->GetCenterPoint(), false), element) << element->GetCenterPoint().X;
  EXPECT_EQ(hash.GetSoilElemAt(P{0.9, 0.9, 0.9}, false), nullptr);
}

TEST(SoilHash, PlaneGridsLookInXAndY) {
  test::TSoilMesh mesh;
  test::BuildTriangleStrip(mesh, 7);
  auto hash = HashOf<TSoilHash2D>(mesh.Elements);
  EXPECT_EQ(hash->CellsPerAxis(), 2);
  for (std::int32_t e = 0; e < mesh.Elements.Count(); ++e) {
    const P centre = mesh.Elements.Items(e)->GetCenterPoint();
    EXPECT_EQ(hash->GetSoilElemAt(centre, false), mesh.Elements.Items(e)) << e;
  }
}

TEST(SoilHash, BoxesOutsideTheGridRaise) {
  test::TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  TDoubleAABB unit;
  unit.Expand(TVector3d{0, 0, 0});
  unit.Expand(TVector3d{1, 1, 1});
  TSoilHash3D hash(unit, 2);
  TDoubleAABB outside = unit;
  outside.max[1] = 1.5;
  EXPECT_THROW(hash.Add(outside, mesh.Elements.Items(0)), ERangeError);
  // A grid nothing was added to finds nothing.
  EXPECT_EQ(hash.GetSoilElemAt({0.5, 0.5, 0.5}, false), nullptr);
  // A plane grid without cells finds nothing and takes nothing.
  TSoilHash2D empty(unit, 0);
  EXPECT_EQ(empty.GetSoilElemAt({0.5, 0.5, 0}, false), nullptr);
  EXPECT_THROW(empty.Add(unit, mesh.Elements.Items(0)), ERangeError);
}

}  // namespace soil_hash_test
}  // namespace qvx
