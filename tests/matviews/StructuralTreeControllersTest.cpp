// The structural materials' tree controllers as registered at start-up: which
// controller each class and page gets, the rows each shows, and that every
// row names a property the materials of its class have.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "materials/classic/MaterialsStructural.h"
#include "materials/views/classic/StructuralTreeControllers.h"
#include "materials/views/editors/IPEditors.h"
#include "objects/QvxObjectManager.h"

using namespace qvx;

namespace structural_tree_controllers_test {

// Fixture for the structural pages. It turns a controller's whole definition into flat
// "path:property" strings, so the tests can search, count and compare rows without walking the
// tree themselves.
class StructuralTreeControllersTest : public ::testing::Test {
protected:
  void SetUp() override { initializeMaterialViews(); }
  // Declared before the manager that is given its address, so it is also destroyed after it.
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};

  // Looks up by material class and the common base page of the mechanical controllers. The result
  // can be null, which the first test asserts against before using it.
  static TMaterialTreeController* Mechanical(const ClassInfo& AClass) {
    return TMaterialTreeControllers::GetAssociatedObjectByClass(&AClass, &TNonSoilTreeController::StaticClassType());
  }
  // "Group/Sub group:Row" for every row, depth first.
  static std::vector<std::string> Rows(const TMaterialTreeController* AController) {
    std::vector<std::string> rows;
    // The path is handed down by value of the call, so leaving a group needs no clean-up. A row
    // two groups deep reads "Grout body properties/Axial skin resistance:Tstart".
    std::function<void(const TTreeDefinitionGroup*, const std::string&)> walk = [&](const TTreeDefinitionGroup* AGroup,
                                                                                    const std::string& APath) {
      for (int i = 0; i < AGroup->ItemCount(); ++i) {
        TTreeDefinitionNode* item = AGroup->GetItem(i);
        if (auto* group = dynamic_cast<TTreeDefinitionGroup*>(item))
          walk(group, APath.empty() ? group->Caption() : APath + "/" + group->Caption());
        else
          rows.push_back(APath + ":" + static_cast<TTreeDefinitionIntrinsicProperty*>(item)->IntrinsicPropertyName());
      }
    };
    // The root contributes no caption: the walk starts with an empty path, and top-level groups
    // get no leading slash.
    walk(AController->TreeDefinition(), "");
    return rows;
  }
  // Compares whole strings, so both the path and the name have to match; a row moved to another
  // group is not found.
  static bool Has(const std::vector<std::string>& ARows, const std::string& ARow) {
    return std::find(ARows.begin(), ARows.end(), ARow) != ARows.end();
  }
};

TEST_F(StructuralTreeControllersTest, EachClassGetsItsMechanicalControllerAndRows) {
  struct TCase {
    const ClassInfo* Material;
    std::string Controller;
  };
  // The 3D plate, the wall and the floor share one controller, while the 2D plate has its own.
  const TCase cases[] = {
      {&TMatAnchor2D::StaticClassType(), "TAnchor2DTreeController"},
      {&TMatAnchor3D::StaticClassType(), "TAnchor3DTreeController"},
      {&TMatGeoGrid::StaticClassType(), "TGeoGridTreeController"},  // the thermal one with area fits as well
      {&TMatPlate2D::StaticClassType(), "TPlateTreeController"},
      {&TMatGroundAnchor::StaticClassType(), "TGroundAnchorTreeController"},
      {&TMatEmbeddedPile::StaticClassType(), "TEmbeddedPileTreeController"},
      {&TMatSpring::StaticClassType(), "TSpringTreeController"},
      {&TMatPlate3D::StaticClassType(), "TMatPlate3DTreeController"},
      {&TMatWall::StaticClassType(), "TMatPlate3DTreeController"},
      {&TMatFloor::StaticClassType(), "TMatPlate3DTreeController"},
      {&TMatBeam::StaticClassType(), "TBeamTreeController"},
      {&TMatEmbeddedPile2D::StaticClassType(), "TEmbeddedPile2DTreeController"},
  };
  for (const TCase& c : cases) {
    TMaterialTreeController* controller = Mechanical(*c.Material);
    // Asserted and not just expected, because the next line dereferences the controller.
    ASSERT_NE(controller, nullptr) << c.Material->ClassName();
    EXPECT_EQ(controller->ClassName(), c.Controller) << c.Material->ClassName();
    EXPECT_EQ(controller->RootCaption(), "Mechanical");
  }
  EXPECT_TRUE(Has(Rows(Mechanical(TMatAnchor2D::StaticClassType())), "Properties:Lspacing"));
  // The spacing row belongs to the 2D anchor only. The pair of checks fails both when the row is
  // lost in 2D and when it slips into the 3D controller.
  EXPECT_FALSE(Has(Rows(Mechanical(TMatAnchor3D::StaticClassType())), "Properties:Lspacing"));
  const std::vector<std::string> ground = Rows(Mechanical(TMatGroundAnchor::StaticClassType()));
  // The full list fixes the order and nesting as well: the skin resistance rows sit in a group
  // inside the grout body group.
  EXPECT_EQ(ground,
            (std::vector<std::string>{"Material set:MaterialNumber", "Material set:MaterialName",
                                      "Material set:Comments", "Material set:Colour", "Anchor properties:Elasticity",
                                      "Anchor properties:EA", "Anchor properties:Fmax", "Grout body properties:E",
                                      "Grout body properties:d", "Grout body properties/Axial skin resistance:Tstart",
                                      "Grout body properties/Axial skin resistance:Tend"}));
  const std::vector<std::string> spring = Rows(Mechanical(TMatSpring::StaticClassType()));
  // The colon in the suffix makes the whole property name match, so a longer name that merely ends
  // in Elasticity would not count. A spring must have no such row in any group.
  EXPECT_EQ(std::count_if(spring.begin(), spring.end(),
                          [](const std::string& ARow) { return ARow.ends_with(":Elasticity"); }),
            0);
  const std::vector<std::string> pile2D = Rows(Mechanical(TMatEmbeddedPile2D::StaticClassType()));
  EXPECT_EQ(pile2D.front(), "Material set:MaterialNumber");  // the start-up's row
  EXPECT_EQ(pile2D.back(), "Interface stiffness factor:PileBaseStiffnessFactor");
  // The terms are the numbers of rows per section, 34 in total, with the start-up's single row as
  // the first term.
  EXPECT_EQ(pile2D.size(), 1u + 4u + 15u + 5u + 4u + 1u + 4u);
  // No structural controller has an advanced group.
  for (TMaterialTreeController* controller :
       TMaterialTreeControllers::GetAssociatedObjectList(&TNonSoilTreeController::StaticClassType())) {
    for (int i = 0; i < controller->TreeDefinition()->ItemCount(); ++i) {
      auto* group = dynamic_cast<TTreeDefinitionGroup*>(controller->TreeDefinition()->GetItem(i));
      // The cast gives null for a property, so this also demands that every top-level item is a
      // group. Groups further down are not looked at.
      EXPECT_TRUE(group && !group->IsAdvanced()) << controller->ClassName();
    }
  }
}

TEST_F(StructuralTreeControllersTest, ThermalPages) {
  using TGeoGridThermal = TNonSoilThermalParametersWithAreaTreeController<TMatGeoGrid>;
  // The template argument is part of the class name, which lets the registry and the messages tell
  // the instantiations apart.
  EXPECT_EQ(TGeoGridThermal::StaticClassType().ClassName(),
            "TNonSoilThermalParametersWithAreaTreeController<MaterialsStructures.TMatGeoGrid>");
  // The instantiation itself serves as the page key, so the geogrid's page with area is asked for
  // directly.
  TMaterialTreeController* withArea = TMaterialTreeControllers::GetAssociatedObjectByClass(
      &TMatGeoGrid::StaticClassType(), &TGeoGridThermal::StaticClassType());
  ASSERT_NE(withArea, nullptr);
  // The area is the last row, which the plain thermal page below does not have.
  EXPECT_EQ(Rows(withArea).back(), "Parameters:A");
  // The same material asked for the plain page must get the plain controller, although one with
  // area is registered for it too.
  TMaterialTreeController* plain = TMaterialTreeControllers::GetAssociatedObjectByClass(
      &TMatGeoGrid::StaticClassType(), &TNonSoilThermalParametersTreeController::StaticClassType());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->ClassName(), "TNonSoilThermalParametersTreeController");
  EXPECT_EQ(Rows(plain), (std::vector<std::string>{
                             "Parameters:MaterialNumber", "Parameters:NonSoilSpecificHeatCapacity",
                             "Parameters:ThermalConductivity", "Parameters:Density", "Parameters:ThermalExpansion"}));
  EXPECT_EQ(plain->RootCaption(), "Thermal");
  // The 2D anchor's own instance, not the one of its parent class.
  using TAnchor2DThermal = TNonSoilThermalParametersWithAreaTreeController<TMatAnchor2D>;
  using TAnchorThermal = TNonSoilThermalParametersWithAreaTreeController<TMatAnchor>;
  // Both anchors are checked by the name of the instantiation: the 2D anchor finds the one made
  // for it, the 3D anchor is served by the one made for the common anchor class.
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectByClass(&TMatAnchor2D::StaticClassType(),
                                                                 &TAnchor2DThermal::StaticClassType())
                ->ClassName(),
            TAnchor2DThermal::StaticClassType().ClassName());
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectByClass(&TMatAnchor3D::StaticClassType(),
                                                                 &TAnchorThermal::StaticClassType())
                ->ClassName(),
            TAnchorThermal::StaticClassType().ClassName());
  // SetUp has already registered these controllers, so a second direct call must throw instead of
  // adding duplicates. Code that needs them should go through initializeMaterialViews, which can
  // be repeated.
  EXPECT_THROW(RegisterStructuralTreeControllers(), Exception);
}

// Rows refer to properties by name only, so a misspelt name would compile. This test resolves each
// name against a real material of the class.
TEST_F(StructuralTreeControllersTest, EveryRowNamesAPropertyOfItsMaterials) {
  const std::vector<std::pair<const TQvxMaterialClass*, const ClassInfo*>> materials = {
      {&TMatAnchor2D::StaticClassType(), nullptr},      {&TMatAnchor3D::StaticClassType(), nullptr},
      {&TMatGeoGrid::StaticClassType(), nullptr},       {&TMatPlate2D::StaticClassType(), nullptr},
      {&TMatGroundAnchor::StaticClassType(), nullptr},  {&TMatEmbeddedPile::StaticClassType(), nullptr},
      {&TMatSpring::StaticClassType(), nullptr},        {&TMatPlate3D::StaticClassType(), nullptr},
      {&TMatWall::StaticClassType(), nullptr},          {&TMatBeam::StaticClassType(), nullptr},
      {&TMatEmbeddedPile2D::StaticClassType(), nullptr}};
  for (const auto& [cls, unused] : materials) {
    // The names are looked up on an object, not on its class, so one material per class is created
    // through its metaclass.
    QvxPtr<TQvxMaterial> material = MetaClassAccess::Downcast<TQvxMaterial>(cls->Create(&manager));
    // Both the mechanical and the plain thermal controller must exist for each class listed, since
    // Rows dereferences them without a check.
    for (TMaterialTreeController* controller :
         {Mechanical(material->ClassType()),
          TMaterialTreeControllers::GetAssociatedObjectByClass(
              &material->ClassType(), &TNonSoilThermalParametersTreeController::StaticClassType())})
      for (const std::string& row : Rows(controller)) {
        // Cuts off the path up to the first colon: "Parameters:Density" gives "Density". This
        // relies on group captions containing no colon.
        const std::string name = row.substr(row.find(':') + 1);
        EXPECT_NE(material->GetIntrinsicPropertyByName(name), nullptr)
            << cls->ClassName() << " " << controller->ClassName() << " " << name;
      }
  }
}

}  // namespace structural_tree_controllers_test
