// The classic materials the result subsystem's stub model is made with.
#include "materials/classic/ClassicStubMaterials.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/datamodel/Materials.h"

namespace qvx {
namespace classic_stub_materials_test {

TEST(ClassicStubMaterials, OneMaterialOfEachClassTheStubUses) {
  const std::unique_ptr<TQvxMaterialList_Virtual> list = CreateStubMaterialList();
  ASSERT_EQ(list->Count(), 10);
  std::vector<std::string> classes;
  for (std::int32_t i = 0; i < list->Count(); ++i) classes.push_back(list->GetMaterial(i)->MaterialClass().ClassName());
  EXPECT_EQ(classes,
            (std::vector<std::string>{"TMatSoil", "TMatPlate3D", "TMatPlate2D", "TMatBeam", "TMatGeoGrid", "TMatSpring",
                                      "TMatEmbeddedPile", "TMatAnchor", "TMatGroundAnchor", "TMatEmbeddedPile2D"}));
  // The soil is linear elastic.
  EXPECT_EQ(list->GetMaterial(0)->GetParameterValue("ppSoilModel"), 1.0);
  // Taken away, the list is empty again.
  InstallClassicStubMaterialFactory(false);
  EXPECT_EQ(CreateStubMaterialList()->Count(), 0);
  InstallClassicStubMaterialFactory(true);
}

}  // namespace classic_stub_materials_test
}  // namespace qvx
