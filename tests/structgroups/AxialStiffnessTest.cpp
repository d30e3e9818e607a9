// The in-plane axial stiffnesses of geogrids and plates in two directions and
// the shear stiffness of geogrids: what isotropy and the model dimension do.
#include <gtest/gtest.h>

#include "tests/structgroups/StructuralRulesFixture.h"

namespace qvx {
namespace {

using test::MakeStructuralMaterialX;
using T = TMaterialXTools;

struct AxialStiffnessTest : test::StructuralRulesTest {};

TEST_P(AxialStiffnessTest, TheSecondDirectionFollowsTheFirstWhileIsotropicAndKeepsItsOwnValue) {
  QvxPtr<TQvxMaterialX> geogrid = Make(TQvxGeogridMaterialX::StaticClassType(), mxsmtElastic);
  Isotropic(geogrid.get(), false);
  Type(geogrid.get(), "EA2", 300.0);
  Type(geogrid.get(), "GA", 120.0);
  Isotropic(geogrid.get(), true);
  Type(geogrid.get(), "EA1", 1000.0);
  EXPECT_EQ(Shown(geogrid.get(), "EA2"), 1000.0);
  EXPECT_EQ(Shown(geogrid.get(), "GA"), 500.0);
  EXPECT_TRUE(Editable(geogrid.get(), "EA1"));
  EXPECT_FALSE(Editable(geogrid.get(), "EA2"));
  EXPECT_FALSE(Editable(geogrid.get(), "GA"));
  // Written while isotropic: stored, not shown.
  Type(geogrid.get(), "EA2", 400.0);
  EXPECT_EQ(Shown(geogrid.get(), "EA2"), 1000.0);
  EXPECT_EQ(Stored(geogrid.get(), "EA2Direct"), 400.0);

  Isotropic(geogrid.get(), false);
  EXPECT_EQ(Shown(geogrid.get(), "EA2"), 400.0);
  EXPECT_EQ(Shown(geogrid.get(), "GA"), 120.0);
  EXPECT_EQ(Stored(geogrid.get(), "EA1Direct"), 1000.0);
  EXPECT_TRUE(Editable(geogrid.get(), "EA2"));
  EXPECT_TRUE(Editable(geogrid.get(), "GA"));
}

TEST_P(AxialStiffnessTest, AChangeOfTheFirstStiffnessWithinAThousandthIsDropped) {
  QvxPtr<TQvxMaterialX> plate = Make(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic);
  Type(plate.get(), "EA1", 1000.0);
  Type(plate.get(), "EA1", 1000.0005);
  EXPECT_EQ(Stored(plate.get(), "EA1Direct"), 1000.0);
  Type(plate.get(), "EA1", 1000.002);
  EXPECT_EQ(Stored(plate.get(), "EA1Direct"), 1000.002);
  // Stored bounds hold at zero from below.
  Type(plate.get(), "EA1", -5.0);
  EXPECT_EQ(Stored(plate.get(), "EA1Direct"), 0.0);
}

TEST_P(AxialStiffnessTest, PlatesHideTheirAxialStiffnessIn3DAndGeogridsShowShearOnlyThere) {
  QvxPtr<TQvxMaterialX> plate = Make(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic);
  QvxPtr<TQvxMaterialX> geogrid = Make(TQvxGeogridMaterialX::StaticClassType(), mxsmtElastoplastic);
  for (const char* name : {"EA1", "EA2"}) {
    EXPECT_EQ(Visible(plate.get(), name), !Is3D()) << name;
    EXPECT_TRUE(Visible(geogrid.get(), name)) << name;
  }
  EXPECT_EQ(Visible(geogrid.get(), "GA"), Is3D());
  // Plates have no shear stiffness of this group.
  EXPECT_EQ(T::GetUserPropertyFrom(plate.get(), "GA"), nullptr);
}

TEST_P(AxialStiffnessTest, TheSecondDirectionOfAnNEpsilonMaterialIsNeverTyped) {
  // A material of another type whose stored type says N-epsilon: the rule
  // reads the stored type, whichever groups declare the stiffnesses.
  QvxPtr<TQvxMaterialX> geogrid = MakeStructuralMaterialX(TQvxGeogridMaterialX::StaticClassType(), mxsmtElastic);
  T::SetInternalEnumValueFrom<TMXStructural_MaterialType>(geogrid.get(), "MaterialType", mxsmtElastoplasticNEps);
  for (bool isotropic : {true, false}) {
    Isotropic(geogrid.get(), isotropic);
    EXPECT_FALSE(Editable(geogrid.get(), "EA2")) << isotropic;
  }
}

INSTANTIATE_TEST_SUITE_P(Dimensions, AxialStiffnessTest, testing::Values(mxcgt2D, mxcgt3D),
                         [](const testing::TestParamInfo<TMaterialXClientGeometryType>& AInfo) {
                           return AInfo.param == mxcgt2D ? std::string("In2D") : std::string("In3D");
                         });

}  // namespace
}  // namespace qvx
