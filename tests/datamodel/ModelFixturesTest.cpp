// The shared models must be what every test takes them for: conforming,
// positively oriented meshes of the promised size.
#include "tests/support/ModelFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace qvx {
namespace model_fixtures_test {

using test::TSoilMesh;

// Each face (as its three sorted corner numbers) belongs to at most two elements.
std::map<std::set<std::int32_t>, int> FaceUse(const TSoilMesh& AMesh) {
  std::map<std::set<std::int32_t>, int> use;
  for (const TSoilElem* e : AMesh.Elements)
    for (int side = 9; side <= 12; ++side) {
      const TShapeData* face = e->GetSideShapeData(static_cast<TModelComponentType>(side));
      std::set<std::int32_t> corners;
      for (int i = 0; i < 3; ++i) corners.insert(e->GetConnectivity(face->GetNodeIndices(i)));
      ++use[corners];
    }
  return use;
}

TEST(ModelFixtures, TheBoxIsAConformingMeshOfPositiveElementsFillingItsVolume) {
  TSoilMesh mesh;
  const test::TBoxSize size{3, 2, 2};
  test::BuildBoxMesh(mesh, size);
  ASSERT_EQ(mesh.Elements.Count(), size.ElementCount());
  ASSERT_EQ(mesh.Nodes.Count(), size.NodeCount());
  EXPECT_EQ(mesh.StressPoints.Count(), 4 * size.ElementCount());
  double volume = 0;
  for (const TSoilElem* e : mesh.Elements) {
    EXPECT_FALSE(e->IsCurved());
    EXPECT_FALSE(e->IsFiltered());
    EXPECT_FALSE(e->IsInsideOut());
    volume += e->Det();
  }
  EXPECT_NEAR(volume, 3 * 2 * 2, 1e-9);
  // Inner faces are shared by exactly two elements, the boundary (2 triangles
  // per cell face) by one.
  int boundary = 0;
  for (const auto& [face, count] : FaceUse(mesh)) {
    EXPECT_LE(count, 2);
    boundary += count == 1;
  }
  EXPECT_EQ(boundary, 2 * 2 * (3 * 2 + 2 * 2 + 3 * 2));
}

TEST(ModelFixtures, TwoTetrahedraShareAFace) {
  TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  EXPECT_EQ(mesh.Nodes.Count(), 14);
  EXPECT_EQ(mesh.Elements.Count(), 2);
  EXPECT_EQ(mesh.Clusters.size(), 2u);
  int shared = 0;
  for (const auto& [face, count] : FaceUse(mesh)) shared += count == 2;
  EXPECT_EQ(shared, 1);
  EXPECT_NEAR(mesh.Elements[0]->Det(), 1.0 / 6, 1e-15);
  EXPECT_NEAR(mesh.Elements[1]->Det(), 2.0 / 6, 1e-15);
  EXPECT_FALSE(mesh.Elements[1]->IsInsideOut());
}

}  // namespace model_fixtures_test
}  // namespace qvx
