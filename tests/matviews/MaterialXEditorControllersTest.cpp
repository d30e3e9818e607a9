// The MaterialX editors' tabs by material class and thermal flag, the
// registry's choice, and the ordered property-value map the views hand on.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/QvxStructuralMaterialXDerivedPropertyCollections.h"
#include "materials/views/editors/IPEditors.h"
#include "materials/views/mx/MaterialXEditorControllers.h"
#include "materials/views/mx/MaterialXGUITypes.h"
#include "runtime/Exceptions.h"
#include "tests/support/MaterialViewFixtures.h"

using namespace qvx;

namespace material_x_editor_controllers_test {

// Fills the controller registry before each test. Repeating this is harmless, because registering
// again adds no controllers.
struct MaterialXEditorControllersTest : ::testing::Test {
  void SetUp() override { initializeMaterialViews(); }
  // Collects the captions in tab order. A null controller gives an empty vector, so a class
  // without a controller shows up as a failed comparison and not as a crash.
  static std::vector<std::string> Tabs(const TMaterialXEditorController* AController) {
    std::vector<std::string> tabs;
    for (int i = 0; AController && i < AController->EditorDataCount(); ++i)
      tabs.push_back(AController->EditorData(i).TabCaption);
    return tabs;
  }
  // Asks the registry directly with an explicit thermal flag, leaving out the decision
  // GetMaterialEditorController makes from the material itself.
  static const TMaterialXEditorController* For(const TQvxMaterialXClass& AClass, bool AThermal) {
    return TMaterialXEditorControllerRegistry::GetControllerFor(&AClass, AThermal);
  }
};

// The thermal flag inserts a tab rather than appending one for soil: "Thermal" lands at index 3,
// before "Interfaces" and "Initial". The index checks after the loop rely on these positions.
TEST_F(MaterialXEditorControllersTest, EachClassAndFlagGetsItsTabsInOrder) {
  using V = std::vector<std::string>;
  const V soil{"General", "Mechanical", "Groundwater", "Interfaces", "Initial"};
  const V soilThermal{"General", "Mechanical", "Groundwater", "Thermal", "Interfaces", "Initial"};
  const V two{"General", "Mechanical"};
  const V structuralThermal{"General", "Mechanical", "Thermal"};
  struct TCase {
    const TQvxMaterialXClass* Class;
    bool Thermal;
    V Tabs;
  };
  // The registry prefers the lowest non-negative support level. The embedded beam and the cable
  // keep two tabs even with the thermal flag, since their own controllers answer 1 and so beat the
  // thermal structural controller.
  const TCase cases[] = {
      {&TQvxSoilMaterialX::StaticClassType(), false, soil},
      {&TQvxSoilMaterialX::StaticClassType(), true, soilThermal},
      {&TQvxPlateMaterialX::StaticClassType(), false, two},
      {&TQvxPlateMaterialX::StaticClassType(), true, structuralThermal},
      {&TQvxGeogridMaterialX::StaticClassType(), true, structuralThermal},
      // Their own controllers answer 0 or 1, before the structural ones (3 and up).
      {&TQvxEmbeddedBeamMaterialX::StaticClassType(), false, two},
      {&TQvxEmbeddedBeamMaterialX::StaticClassType(), true, two},
      {&TQvxCableMaterialX::StaticClassType(), true, two},
      {&TQvxCableMaterialX::StaticClassType(), false, two},
      {&TQvxDiscontinuityMaterialX::StaticClassType(), false, V{"General", "Mechanical", "Groundwater"}},
      {&TQvxDiscontinuityMaterialX::StaticClassType(), true, V{"General", "Mechanical", "Groundwater", "Thermal"}},
  };
  // The class name and flag are streamed into the message because all rows share this one
  // expectation.
  for (const TCase& c : cases)
    EXPECT_EQ(Tabs(For(*c.Class, c.Thermal)), c.Tabs) << c.Class->ClassName() << " thermal " << c.Thermal;

  // Each tab names the derived collection it shows.
  const TMaterialXEditorController* thermalSoil = For(TQvxSoilMaterialX::StaticClassType(), true);
  // Index 3 exists as "Thermal" only in the six-tab soil set; without the flag the same index is
  // "Interfaces".
  EXPECT_EQ(thermalSoil->EditorData(3).RootPropertyCollectionClass,
            &TMXPropertyCollection_Soil_Derived_Thermal::StaticClassType());
  EXPECT_EQ(thermalSoil->EditorData(5).RootPropertyCollectionClass,
            &TMXPropertyCollection_Soil_Derived_InitialProperties::StaticClassType());
  // The discontinuity's groundwater tab shows a structural collection, not a soil one, although
  // its caption matches the soil tab's.
  EXPECT_EQ(For(TQvxDiscontinuityMaterialX::StaticClassType(), false)->EditorData(2).RootPropertyCollectionClass,
            &TMXPropertyCollection_Structural_Derived_Groundwater::StaticClassType());
  // Confirms that the cable is served by a controller registered for its own class and not by one
  // of the structural base class.
  EXPECT_EQ(For(TQvxCableMaterialX::StaticClassType(), true)->GetMaterialClass(),
            &TQvxCableMaterialX::StaticClassType());
}

TEST_F(MaterialXEditorControllersTest, SupportLevelsRangeAndUnknownClasses) {
  // Picked without the flag, so this is the non-thermal structural controller. The levels below
  // are its answers alone, not the registry's best ones.
  const TMaterialXEditorController* structural = For(TQvxStructuralMaterialX::StaticClassType(), false);
  ASSERT_NE(structural, nullptr);
  // An exact class and flag is the best match at 0, and the other flag costs 1 on the exact class.
  EXPECT_EQ(structural->GetSupportLevel(&TQvxStructuralMaterialX::StaticClassType(), false), 0);
  EXPECT_EQ(structural->GetSupportLevel(&TQvxStructuralMaterialX::StaticClassType(), true), 1);
  // For a class one level below the controller's own, the level rises to 3, and a differing
  // thermal flag adds 100. A plate with the flag therefore gets 103 here, which leaves the thermal
  // controller to win.
  EXPECT_EQ(structural->GetSupportLevel(&TQvxPlateMaterialX::StaticClassType(), false), 3) << "one step down";
  EXPECT_EQ(structural->GetSupportLevel(&TQvxPlateMaterialX::StaticClassType(), true), 103);
  // A level of -1 means not supported. It must be kept apart from the ranking, since as a plain
  // number it is lower than a perfect 0.
  EXPECT_EQ(structural->GetSupportLevel(&TQvxSoilMaterialX::StaticClassType(), false), -1);
  EXPECT_EQ(structural->GetSupportLevel(nullptr, false), -1);
  // The base class of all materials is known to no controller.
  EXPECT_EQ(For(TQvxMaterialX::StaticClassType(), false), nullptr);
  // A null class finds no controller, whatever the flag.
  EXPECT_EQ(TMaterialXEditorControllerRegistry::GetControllerFor(nullptr, true), nullptr);

  // Valid indexes run from 0 to EditorDataCount() - 1, so the count itself is the first one
  // refused.
  EXPECT_THROW((void)structural->EditorData(structural->EditorDataCount()), ERangeError);
  EXPECT_THROW((void)structural->EditorData(-1), ERangeError);
  // Registering again adds nothing.
  const int count = TMaterialXEditorControllerRegistry::Count();
  TMaterialXEditorControllerRegistry::RegisterControllers();
  EXPECT_EQ(TMaterialXEditorControllerRegistry::Count(), count);
  // Pins the size of the registry: adding or dropping a controller means changing this number.
  EXPECT_EQ(count, 8);
}

// Here the flag is not passed in but follows from the project's geometry: the same kind of soil
// gets six tabs in 2D and five in 3D, the difference being "Thermal".
TEST_F(MaterialXEditorControllersTest, AMaterialGetsThermalTabsOnlyWhereTheClientOffersThem) {
  for (const auto& [geometry, tabs] : {std::pair{mxcgt2D, 6}, std::pair{mxcgt3D, 5}}) {
    // Declared before the material so that it outlives it: locals are destroyed in reverse order.
    // Each pass sets up its own geometry.
    test::ScopedSoilMaterialsX soils(geometry);
    QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
    const TMaterialXEditorController* controller = GetMaterialEditorController(soil.get());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->EditorDataCount(), tabs);
  }
  EXPECT_EQ(GetMaterialEditorController(nullptr), nullptr);
}

// Add is for new names and throws on a known one, while the two-argument Values adds or replaces.
// Order belongs to the names, so replacing a value does not move its name.
TEST(PropertyValues, KeepTheOrderOfFirstAdditionAndRefuseDuplicates) {
  TPropertyValues values;
  values.Add("Eref", TValue::FromDouble(12000.0));
  values.Add("nu", TValue::FromDouble(0.3));
  values.Add("Name", TValue::FromString("Clay"));
  EXPECT_THROW(values.Add("nu", TValue::FromDouble(0.2)), EListError);
  values.Values("Eref", TValue::FromDouble(15000.0));  // replaced in place
  values.Values("phi", TValue::FromDouble(30.0));      // added at the end
  // Removing an unknown name is silently accepted, unlike reading one with Values, which throws.
  values.Remove("absent");
  // "Eref" stays first despite its new value, "nu" appears once after the refused second Add, and
  // "phi" comes last.
  EXPECT_EQ(values.Keys(), (std::vector<std::string>{"Eref", "nu", "Name", "phi"}));
  std::vector<std::string> walked;
  // Iteration yields name and value pairs in the same order as Keys().
  for (const auto& [name, value] : values) walked.push_back(name);
  EXPECT_EQ(walked, values.Keys());
  EXPECT_DOUBLE_EQ(values.Values("Eref").AsDouble(), 15000.0);
  TValue found;
  // Two ways to read a name that may be missing: TryGetValue reports false, Values throws.
  EXPECT_FALSE(values.TryGetValue("absent", found));
  EXPECT_THROW((void)values.Values("absent"), EListError);

  values.Remove("nu");
  // Cloned after "nu" is gone, so the clone has three names. Clearing the source afterwards must
  // leave those three in place.
  const TPropertyValues clone = TPropertyValues::CreateClone(values);
  EXPECT_EQ(clone.Keys(), (std::vector<std::string>{"Eref", "Name", "phi"}));
  ASSERT_TRUE(clone.TryGetValue("Name", found));
  EXPECT_EQ(found.AsString(), "Clay");
  values.Clear();
  EXPECT_EQ(values.Count(), 0);
  EXPECT_EQ(clone.Count(), 3);
  // A name removed and added again goes to the end.
  TPropertyValues again = clone;
  // Unlike replacing, removing and adding loses the old place: "Eref" moves from first to last.
  again.Remove("Eref");
  again.Add("Eref", TValue::FromDouble(1.0));
  EXPECT_EQ(again.Keys(), (std::vector<std::string>{"Name", "phi", "Eref"}));
}

}  // namespace material_x_editor_controllers_test

namespace material_x_project_tabs_test {

// Every material of a project gets its tabs; Thermal ones in 2D only, never for the cable or the pile.
TEST(MaterialXProjectTabs, TwoDimensionalProjectsShowThermalTabsWhereTheClassHasThem) {
  initializeMaterialViews();
  // Each row gives the geometry, the tab count for soils and the count for the other materials
  // that can have a thermal tab. Both counts drop by one in 3D.
  for (const auto& [geometry, soilTabs, plateTabs] : {std::tuple{mxcgt2D, 6, 3}, std::tuple{mxcgt3D, 5, 2}}) {
    // Created before the list and therefore destroyed after it, so the materials go first.
    test::ScopedStructuralMaterialsX materials(geometry);
    QvxPtr<TQvxMaterialXList> list = test::MakeProjectMaterialsX();
    ASSERT_EQ(list->Count(), 10);
    for (int i = 0; i < list->Count(); ++i) {
      TQvxMaterialX* material = list->GetMaterialX(i);
      const TMaterialXEditorController* controller = GetMaterialEditorController(material);
      ASSERT_NE(controller, nullptr) << material->GetName();
      // The fixture's list starts with its four soils, so the position tells the kinds apart.
      // Changing the order or number of soils there breaks this test.
      const bool soil = i < 4;
      // The cable and the pile are recognised by name, because they expect two tabs in both
      // geometries.
      const bool twoTabsAlways = material->GetName() == "Cable" || material->GetName() == "Pile";
      // In 2D a soil expects 6, the cable 2 and a plate 3; in 3D the same materials expect 5, 2
      // and 2.
      EXPECT_EQ(controller->EditorDataCount(), soil            ? soilTabs
                                               : twoTabsAlways ? 2
                                                               : plateTabs)
          << material->GetName() << (geometry == mxcgt2D ? " 2D" : " 3D");
    }
  }
}

}  // namespace material_x_project_tabs_test
