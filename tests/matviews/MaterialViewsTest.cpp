// The classic material views' rules without widgets: the pages each kind of
// material gets in 2D, 3D and material-point projects, the pages' component
// names, and the page state (modified marks, the active page, Next wrapping).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Observers.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/views/classic/MaterialViews.h"
#include "materials/views/editors/IPEditors.h"
#include "tests/support/ClassicMaterials.h"

using namespace qvx;

namespace material_views_test {

// Turns the class pointers into their names in the same order, so each expectation compares both
// the choice of pages and their sequence, and a failure prints readable names.
std::vector<std::string> names(const std::vector<const ClassInfo*>& AClasses) {
  std::vector<std::string> result;
  for (const ClassInfo* type : AClasses) result.push_back(type->ClassName());
  return result;
}

// The second argument picks 2D (false) or 3D (true) and the third picks material-point mode. Page
// order is part of the rule, because whole vectors are compared.
TEST(MaterialViews, EachMaterialGetsThePagesOfItsKindDimensionAndMode) {
  initializeMaterialViews();
  test::ScopedTestSoilStrategies strategies;
  QvxPtr<TMatSoil> soil = test::MakeSoilSet(2);
  using Names = std::vector<std::string>;
  EXPECT_EQ(
      names(TStandardMaterialViewCreators::PageControllerClasses(soil.get(), false, false)),
      (Names{"TSoilGeneralTreeController", "TSoilParametersTreeController", "TSoilFlowParametersTreeController",
             "TSoilThermalParametersTreeController", "TSoilInterfacesTreeController", "TSoilInitialTreeController"}));
  // Going from 2D to 3D drops just the thermal page, so the soil's six pages become five and the
  // others keep their order.
  EXPECT_EQ(names(TStandardMaterialViewCreators::PageControllerClasses(soil.get(), true, false)),
            (Names{"TSoilGeneralTreeController", "TSoilParametersTreeController", "TSoilFlowParametersTreeController",
                   "TSoilInterfacesTreeController", "TSoilInitialTreeController"}));
  // In material-point mode the dimension makes no difference: both passes expect the same four
  // pages, with the flow, thermal and interface pages gone and a contact page at the end.
  for (const bool is3D : {false, true})
    EXPECT_EQ(names(TStandardMaterialViewCreators::PageControllerClasses(soil.get(), is3D, true)),
              (Names{"TSoilGeneralTreeController", "TSoilParametersTreeController", "TSoilInitialTreeController",
                     "TSoilContactTreeController"}));

  // Each row owns its material through a base-class pointer; release() hands the object over from
  // the typed pointer that Create returns, so it has one owner throughout.
  const struct {
    QvxPtr<TQvxMaterial> Material;
    Names In2D;
  } structures[] = {
      {QvxPtr<TQvxMaterial>(TMatGeoGrid::Create(nullptr).release()),
       {"TNonSoilTreeController", "TNonSoilThermalParametersWithAreaTreeController<MaterialsStructures.TMatGeoGrid>"}},
      {QvxPtr<TQvxMaterial>(TMatAnchor2D::Create(nullptr).release()),
       {"TNonSoilTreeController", "TNonSoilThermalParametersWithAreaTreeController<MaterialsStructures.TMatAnchor2D>"}},
      {QvxPtr<TQvxMaterial>(TMatEmbeddedPile::Create(nullptr).release()), {"TNonSoilTreeController"}},
      {QvxPtr<TQvxMaterial>(TMatEmbeddedPile2D::Create(nullptr).release()), {"TNonSoilTreeController"}},
      {QvxPtr<TQvxMaterial>(TMatPlate2D::Create(nullptr).release()),
       {"TNonSoilTreeController", "TNonSoilThermalParametersTreeController"}},
  };
  for (const auto& s : structures) {
    SCOPED_TRACE(s.Material->ClassName());
    // In 2D the second page depends on the class: geogrid and 2D anchor get a thermal page with
    // area, the plate gets the one without, and both embedded piles get none.
    EXPECT_EQ(names(TStandardMaterialViewCreators::PageControllerClasses(s.Material.get(), false, false)), s.In2D);
    // In 3D the same five materials are all left with the general page alone.
    EXPECT_EQ(names(TStandardMaterialViewCreators::PageControllerClasses(s.Material.get(), true, false)),
              Names{"TNonSoilTreeController"});
  }
  // No material gives an empty list of pages rather than an error.
  EXPECT_TRUE(TStandardMaterialViewCreators::PageControllerClasses(nullptr, true, false).empty());
}

TEST(MaterialViews, APagesComponentNameIsItsControllersClassNameMadeValid) {
  // The characters "<" and "." each become an underscore, while the closing ">" at the end leaves
  // nothing behind.
  EXPECT_EQ(TStandardMaterialViewCreators::PageComponentName(
                "TNonSoilThermalParametersWithAreaTreeController<MaterialsStructures.TMatGeoGrid>"),
            "TNonSoilThermalParametersWithAreaTreeController_MaterialsStructures_TMatGeoGrid");
  // A run of invalid characters gives a single underscore: the comma and the space in "A, B"
  // become one, so the result is TPair_A_B and not TPair_A__B.
  EXPECT_EQ(TStandardMaterialViewCreators::PageComponentName("TPair<A, B>"), "TPair_A_B");
  EXPECT_EQ(TStandardMaterialViewCreators::PageComponentName("TSoilGeneralTreeController"),
            "TSoilGeneralTreeController");
}

TEST(MaterialViews, ACaptionsMarkIsATrailingStar) {
  EXPECT_TRUE(CaptionIsModified("Flow *"));
  EXPECT_TRUE(CaptionIsModified("*"));
  EXPECT_FALSE(CaptionIsModified("Flow"));
  EXPECT_FALSE(CaptionIsModified("a*b *"));  // the first "*" is not the last character
  EXPECT_FALSE(CaptionIsModified(""));
  // Setting the mark is idempotent: "Flow" gains " *", and a caption that already ends in it stays
  // as it is. Clearing takes off the space together with the star.
  EXPECT_EQ(CaptionWithModified("Flow", true), "Flow *");
  EXPECT_EQ(CaptionWithModified("Flow *", true), "Flow *");
  EXPECT_EQ(CaptionWithModified("Flow *", false), "Flow");
  EXPECT_EQ(CaptionWithModified("Flow", false), "Flow");
}

// Walks a three-page model through 0, 1, 2, 0 and 2, checking the captions, the button states and
// the number of notifications on the way.
TEST(MaterialViews, InactivePagesAreMarkedAndShowingOneTakesItsMark) {
  const ClassInfo& a = TMatSoil::StaticClassType();
  TMaterialViewModel model({&a, &a, &a});
  int told = 0;
  // Counts notifications. It is attached before the captions are set, so the final count of 4 also
  // proves that neither SetCaption nor MarkModified notifies.
  TObserver observer([&](TObject*) { ++told; });
  model.NextObservable().AttachObserver(&observer);
  for (int i = 0; i < 3; ++i) model.SetCaption(i, "Page " + std::to_string(i));
  EXPECT_TRUE(model.NextVisible());
  EXPECT_TRUE(model.NextEnabled());
  EXPECT_FALSE(model.PreviousEnabled());

  model.MarkModified(0);  // the active page: never marked
  model.MarkModified(2);
  model.MarkModified(2);  // twice: one mark
  EXPECT_EQ(model.Caption(0), "Page 0");
  EXPECT_EQ(model.Caption(2), "Page 2 *");
  model.Next();
  EXPECT_EQ(model.ActivePage(), 1);
  // Page 2 becomes active here, which removes the star it was given while inactive. As the last
  // page it also disables Next, though calling Next still works and wraps.
  model.Next();
  EXPECT_EQ(model.Caption(2), "Page 2");
  EXPECT_FALSE(model.NextEnabled());
  EXPECT_TRUE(model.PreviousEnabled());
  model.Next();  // wraps
  EXPECT_EQ(model.ActivePage(), 0);
  // Previous wraps as well, from page 0 back to page 2.
  model.Previous();
  EXPECT_EQ(model.ActivePage(), 2);
  // One notification for each change of page: three calls of Next and one of Previous.
  EXPECT_EQ(told, 4);
  model.SetActivePage(2);  // the same page: nothing told
  EXPECT_EQ(told, 4);
  // The observer is a local declared after the model, so it would be destroyed first; detaching it
  // keeps the model from holding a pointer to a dead object.
  model.NextObservable().DetachObserver(&observer);

  // With a single page there is nowhere to go, so Next is hidden and disabled, and that page is
  // the active one, which takes no mark.
  TMaterialViewModel one({&a});
  EXPECT_FALSE(one.NextVisible());
  EXPECT_FALSE(one.NextEnabled());
  one.MarkModified(0);
  EXPECT_FALSE(one.Modified(0));
}

}  // namespace material_views_test
