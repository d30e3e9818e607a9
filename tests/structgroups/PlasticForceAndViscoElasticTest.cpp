// The plastic axial forces of geogrids and plates and the time-dependent
// stiffness of visco-elastic geogrids.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/structgroups/StructuralRulesFixture.h"

namespace qvx {
namespace {

using test::MakeStructuralMaterialX;
using T = TMaterialXTools;

// Adds nothing to the shared fixture but gives these tests a suite name of their own, under which
// they are run once in 2D and once in 3D.
struct PlasticForceAndViscoElasticTest : test::StructuralRulesTest {};

TEST_P(PlasticForceAndViscoElasticTest, PlasticForcesStartHighAndTheFirstCarriesOverWhileIsotropic) {
  struct TOwner {
    const TQvxMaterialXClass* Class;
    TMXStructural_MaterialType Type;
  };
  for (const TOwner& owner : {TOwner{&TQvxGeogridMaterialX::StaticClassType(), mxsmtElastoplastic},
                              TOwner{&TQvxGeogridMaterialX::StaticClassType(), mxsmtViscoelastic},
                              TOwner{&TQvxPlateMaterialX::StaticClassType(), mxsmtElastoplastic}}) {
    SCOPED_TRACE(owner.Class->ClassName() + " " + std::to_string(static_cast<int>(owner.Type)));
    QvxPtr<TQvxMaterialX> material = Make(*owner.Class, owner.Type);
    // Nothing has been typed yet: 1e13 is the starting limit in both directions, so high that a
    // new material does not yield at ordinary forces.
    EXPECT_EQ(Stored(material.get(), "Np1Direct"), 1e13);
    EXPECT_EQ(Stored(material.get(), "Np2Direct"), 1e13);
    Type(material.get(), "Np1", 50.0);
    EXPECT_EQ(Stored(material.get(), "Np1Direct"), 50.0);
    // Only Np1 was typed. While the material is isotropic the value is also written into the
    // second direction's store, not merely shown there.
    EXPECT_EQ(Stored(material.get(), "Np2Direct"), 50.0);
    EXPECT_EQ(Shown(material.get(), "Np2"), 50.0);
    EXPECT_FALSE(Editable(material.get(), "Np2"));

    // From here the second force is a value of its own: typing -20 for the first must leave the
    // second free to become -30.
    Isotropic(material.get(), false);
    EXPECT_TRUE(Editable(material.get(), "Np2"));
    // No lower bound: compressive limits are negative.
    Type(material.get(), "Np1", -20.0);
    Type(material.get(), "Np2", -30.0);
    EXPECT_EQ(Stored(material.get(), "Np1Direct"), -20.0);
    EXPECT_EQ(Stored(material.get(), "Np2Direct"), -30.0);
    EXPECT_EQ(Shown(material.get(), "Np2"), -30.0);
  }
}

TEST_P(PlasticForceAndViscoElasticTest, ViscoElasticStiffnessesFollowIsotropyAndScaleTheShear) {
  QvxPtr<TQvxMaterialX> geogrid = Make(TQvxGeogridMaterialX::StaticClassType(), mxsmtViscoelastic);
  Type(geogrid.get(), "EA1Short", 2000.0);
  Type(geogrid.get(), "EA1Long", 1000.0);
  EXPECT_EQ(Shown(geogrid.get(), "EA2Short"), 2000.0);
  EXPECT_EQ(Shown(geogrid.get(), "EA2Long"), 1000.0);
  // While isotropic, each shear stiffness is half of the axial one: 2000 / 2 = 1000 for the short
  // term and 1000 / 2 = 500 for the long term.
  EXPECT_EQ(Shown(geogrid.get(), "GAShort"), 1000.0);
  EXPECT_EQ(Shown(geogrid.get(), "GALong"), 500.0);
  for (const char* name : {"EA2Short", "EA2Long", "GAShort", "GALong"})
    EXPECT_FALSE(Editable(geogrid.get(), name)) << name;
  // The shear rows show only in 3D, although their values are worked out in both dimensions.
  for (const char* name : {"GAShort", "GALong"}) EXPECT_EQ(Visible(geogrid.get(), name), Is3D()) << name;
  for (const char* name : {"EA1Short", "EA2Short", "EA1Long", "EA2Long", "RetardationTime"})
    EXPECT_TRUE(Visible(geogrid.get(), name)) << name;

  Isotropic(geogrid.get(), false);
  Type(geogrid.get(), "EA2Short", 700.0);
  Type(geogrid.get(), "EA2Long", 300.0);
  Type(geogrid.get(), "GAShort", 400.0);
  EXPECT_EQ(Stored(geogrid.get(), "EA2ShortDirect"), 700.0);
  EXPECT_EQ(Stored(geogrid.get(), "EA2LongDirect"), 300.0);
  EXPECT_EQ(Shown(geogrid.get(), "GAShort"), 400.0);
  // The long-term shear stiffness scales the short-term one by the first direction's ratio: 400 ·
  // 1000 / 2000 = 200. The second direction's ratio, 300 / 700, would give about 171.
  EXPECT_EQ(Shown(geogrid.get(), "GALong"), 200.0);
  // It stays derived even when the material is not isotropic, so it can never be typed.
  EXPECT_FALSE(Editable(geogrid.get(), "GALong"));
  Type(geogrid.get(), "RetardationTime", 12.5);
  EXPECT_EQ(Stored(geogrid.get(), "RetardationTime"), 12.5);
}

TEST_P(PlasticForceAndViscoElasticTest, AZeroShortStiffnessGivesNoLongShearStiffness) {
  QvxPtr<TQvxMaterialX> geogrid = Make(TQvxGeogridMaterialX::StaticClassType(), mxsmtViscoelastic);
  Isotropic(geogrid.get(), false);
  Type(geogrid.get(), "GAShort", 400.0);
  Type(geogrid.get(), "EA1Long", 1000.0);
  // Typed last, so that the other factors are already non-zero: 400 · 1000 / 0 would be infinite,
  // and the rule must give 0 instead.
  Type(geogrid.get(), "EA1Short", 0.0);
  EXPECT_EQ(Shown(geogrid.get(), "GALong"), 0.0);
  EXPECT_FALSE(std::isnan(Shown(geogrid.get(), "GALong")));
}

// Each test runs once per dimension. The function names the runs In2D and In3D; such names must be
// unique and may hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Dimensions, PlasticForceAndViscoElasticTest, testing::Values(mxcgt2D, mxcgt3D),
                         [](const testing::TestParamInfo<TMaterialXClientGeometryType>& AInfo) {
                           return AInfo.param == mxcgt2D ? std::string("In2D") : std::string("In3D");
                         });

}  // namespace
}  // namespace qvx
