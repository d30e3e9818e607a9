// The soil element a node's values are mined from: a porous element wins over
// a non-porous one whichever comes first; filtered elements and elements
// without material never serve.
#include <gtest/gtest.h>

#include "core/HiddenSettings.h"
#include "features/curves/CurvesDataMiner.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/SoilElements.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace curves_data_miner_unit_test {

TEST(CurvesDataMiner, ANodeIsReadFromAPorousElement) {
  test::ScopedToggles toggles;
  SetHiddenSetting(UseLegacyMaterialsSetting, true);
  struct TCase {
    double First, Second;  // drainage of the two tetrahedra's materials
    std::int32_t SharedFrom, OwnFrom;
  } cases[] = {
      {0, 0, 0, 0},  // both porous: the first
      {4, 0, 1, 0},  // the first non-porous: the second, though it comes later
      {0, 4, 0, 0},
      {4, 4, 0, 0},  // both non-porous: the first
  };
  for (const TCase& c : cases) {
    test::TSoilMesh mesh;
    test::BuildTwoTetrahedra(mesh);
    ASSERT_EQ(mesh.Elements.Count(), 2);
    static_cast<test::TFakeMaterial*>(mesh.Elements[0]->Material())->Set("ppDrainage", c.First);
    static_cast<test::TFakeMaterial*>(mesh.Elements[1]->Material())->Set("ppDrainage", c.Second);
    EXPECT_EQ(IsSoilNonPorous(mesh.Elements[0]->Material()), c.First == 4);
    // Node 2, the corner (1, 0, 0), lies on the shared face; node 1 only in the first.
    EXPECT_EQ(TCurvesDataMiner::SoilElementOfNode(mesh.Elements, 2), mesh.Elements[c.SharedFrom])
        << c.First << " " << c.Second;
    EXPECT_EQ(TCurvesDataMiner::SoilElementOfNode(mesh.Elements, 1), mesh.Elements[c.OwnFrom]);
  }
  test::TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  EXPECT_EQ(TCurvesDataMiner::SoilElementOfNode(mesh.Elements, 99), nullptr);
  mesh.Elements[0]->SetIsFiltered(true);
  EXPECT_EQ(TCurvesDataMiner::SoilElementOfNode(mesh.Elements, 2), mesh.Elements[1]);
  EXPECT_EQ(TCurvesDataMiner::SoilElementOfNode(mesh.Elements, 1), nullptr);
  mesh.Elements[1]->SetCluster(nullptr);
  EXPECT_EQ(TCurvesDataMiner::SoilElementOfNode(mesh.Elements, 2), nullptr);
  EXPECT_FALSE(IsSoilNonPorous(nullptr));
  EXPECT_FALSE(IsSoilMXNonPorous(nullptr));
}

}  // namespace curves_data_miner_unit_test
}  // namespace qvx
