// The view frame's tabs without widgets: built from the material's controller
// (again only for another controller), the same first material ignored, the
// modified marks of tabs whose values changed unseen, Next and Previous, and
// the tab that holds a property.
#include <gtest/gtest.h>

#include <string>

#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/views/editors/IPEditors.h"
#include "materials/views/lookups/MaterialXListFilter.h"
#include "materials/views/mx/MaterialXEditorControllers.h"
#include "materials/views/mx/MaterialXViewFrameModel.h"
#include "tests/support/MaterialViewFixtures.h"

using namespace qvx;

namespace material_x_view_frame_model_test {

// A controller of soils without tabs.
class TNoTabsController : public TMaterialXEditorController {
public:
  // Soil class, so that this controller stands for the same kind of material as the clay and sand
  // of the fixture.
  const TQvxMaterialXClass* GetMaterialClass() const override { return &TQvxSoilMaterialX::StaticClassType(); }
  bool GetIsThermal() const override { return false; }

protected:
  // With no entry added here the frame gets no tab, which is the case where the page control must
  // hide.
  void InitializeEditorData() override {}
};

// A controller of soils with the Mechanical tab only.
class TOneTabController : public TNoTabsController {
protected:
  void InitializeEditorData() override {
    // The single entry becomes the single tab, so tab 0 is the first and the last at once.
    AddEditorData("Mechanical", TMXPropertyCollection_Soil_Derived_Mechanical::StaticClassType());
  }
};

// Member order matters: the soils' scope is set up before the materials and ends after them, and
// the frame goes before the materials it was given.
struct MaterialXViewFrameModelTest : ::testing::Test {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> clay = test::MakeProjectSoilX(mxsmmHardeningSoil, "Clay", 1);
  QvxPtr<TQvxMaterialX> sand = test::MakeProjectSoilX(mxsmmMohrCoulomb, "Sand", 2);
  TMaterialXViewFrameModel frame;
  int notified = 0;
  TObserver observer{[this](TObject*) { ++notified; }};
  void SetUp() override {
    initializeMaterialViews();
    frame.NextObservable().AttachObserver(&observer);
  }
  // The observer is declared after the frame and so destroyed before it. Detaching here keeps the
  // frame from holding a pointer to a dead observer.
  void TearDown() override { frame.NextObservable().DetachObserver(&observer); }
  // Finds a tab by the address of its class object, so it relies on StaticClassType() giving the
  // same object each time. Gives -1 when no tab shows the class.
  int TabOf(const TMXPropertyCollectionClass& AClass) {
    for (int i = 0; i < frame.TabCount(); ++i)
      if (frame.Tab(i).CollectionClass == &AClass) return i;
    return -1;
  }
};

TEST_F(MaterialXViewFrameModelTest, TabsFollowTheControllerAndTheSameFirstMaterialDoesNothing) {
  const TMaterialXEditorController* controller = GetMaterialEditorController(clay.get());
  ASSERT_NE(controller, nullptr);
  frame.SetMaterial(clay.get(), controller);
  ASSERT_EQ(frame.TabCount(), controller->EditorDataCount());
  EXPECT_TRUE(frame.PageControlVisible());
  EXPECT_EQ(frame.ActiveTab(), 0);
  EXPECT_FALSE(frame.Tab(0).Sheet->Caption().empty());
  EXPECT_EQ(frame.Tab(0).Name.find(' '), std::string::npos);
  // One notification for each change of the first material: 1 after the clay, still 1 after the
  // clay again, 2 after the sand.
  EXPECT_EQ(notified, 1);
  frame.SetMaterial(clay.get(), controller);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(frame.TabBuilds(), 1);
  // Another soil: the same controller, the tabs stay.
  frame.SetMaterial(sand.get(), controller);
  // TabBuilds counts builds of the tab set, not calls of SetMaterial, so a new material under a
  // known controller leaves it at 1.
  EXPECT_EQ(frame.TabBuilds(), 1);
  EXPECT_EQ(frame.Materials()->GetMaterial(0), sand.get());
  EXPECT_EQ(notified, 2);
  // A null material empties the frame even though the controller passed with it is valid.
  frame.SetMaterial(nullptr, controller);
  EXPECT_EQ(frame.TabCount(), 0);
  EXPECT_EQ(frame.Materials(), nullptr);
}

TEST_F(MaterialXViewFrameModelTest, AControllerWithoutTabsHidesThePageControl) {
  std::unique_ptr<TNoTabsController> none(TMaterialXEditorController::Create<TNoTabsController>());
  frame.SetMaterial(clay.get(), none.get());
  EXPECT_FALSE(frame.PageControlVisible());
  EXPECT_EQ(frame.ActiveTab(), -1);
  EXPECT_FALSE(frame.NextVisible());
  frame.Next();  // nothing to step to
  EXPECT_EQ(frame.ActiveTab(), -1);
}

TEST_F(MaterialXViewFrameModelTest, OneTabHidesNextAndAnotherControllerBuildsTheTabsAgain) {
  std::unique_ptr<TOneTabController> one(TMaterialXEditorController::Create<TOneTabController>());
  frame.SetMaterial(clay.get(), one.get());
  ASSERT_EQ(frame.TabCount(), 1);
  EXPECT_TRUE(frame.PageControlVisible());
  EXPECT_FALSE(frame.NextVisible());
  // With one tab the active tab is also the last one, so there is nowhere to go on to.
  EXPECT_FALSE(frame.NextEnabled());
  frame.SetMaterial(sand.get(), GetMaterialEditorController(sand.get()));
  // The first build was for the one-tab controller, the second for the sand's own, because the
  // controller differs from the one before.
  EXPECT_EQ(frame.TabBuilds(), 2);
  EXPECT_GT(frame.TabCount(), 1);
}

TEST_F(MaterialXViewFrameModelTest, ModifiedTwiceGivesOneMark) {
  TTabSheetWithModifiedProperty sheet("Mechanical");
  sheet.SetModified(true);
  sheet.SetModified(true);
  EXPECT_EQ(sheet.Caption(), "Mechanical *");
  sheet.SetModified(false);
  EXPECT_EQ(sheet.Caption(), "Mechanical");
  // The text starts out with a mark and a trailing blank; clearing the flag must take off both,
  // not just a final " *".
  TTabSheetWithModifiedProperty marked("General * ");
  marked.SetModified(false);
  EXPECT_EQ(marked.Caption(), "General");
}

TEST_F(MaterialXViewFrameModelTest, NextWrapsAndIsDisabledOnTheLastTab) {
  frame.SetMaterial(clay.get(), GetMaterialEditorController(clay.get()));
  ASSERT_GT(frame.TabCount(), 1);
  EXPECT_TRUE(frame.NextVisible());
  EXPECT_FALSE(frame.PreviousEnabled());
  // The enabled state does not block the call: Previous on tab 0 wraps to the last tab, and Next
  // from there wraps back to 0.
  frame.Previous();
  EXPECT_EQ(frame.ActiveTab(), frame.TabCount() - 1);
  EXPECT_FALSE(frame.NextEnabled());
  EXPECT_TRUE(frame.PreviousEnabled());
  frame.Next();
  EXPECT_EQ(frame.ActiveTab(), 0);
  EXPECT_TRUE(frame.NextEnabled());
}

TEST_F(MaterialXViewFrameModelTest, ATabWhoseValuesChangedUnseenIsMarkedUntilShown) {
  frame.SetMaterial(clay.get(), GetMaterialEditorController(clay.get()));
  const int mechanical = TabOf(TMXPropertyCollection_Soil_Derived_Mechanical::StaticClassType());
  // Greater than 0, not just found: tab 0 is the active one after SetMaterial, and a tab that is
  // being shown gets no mark.
  ASSERT_GT(mechanical, 0);
  // With nothing changed since SetMaterial, an update must not mark the tab; this rules out a mark
  // that was there before the value changes.
  frame.UpdateTabCaptions();
  EXPECT_FALSE(frame.Tab(mechanical).Sheet->Modified());
  TMaterialXTools::SetUserPropertyValueFrom(clay.get(), "E50Ref", 12345.0);
  frame.UpdateTabCaptions();
  EXPECT_TRUE(frame.Tab(mechanical).Sheet->Modified());
  // Compares the last two characters. The caption must have at least two, otherwise size() - 2
  // wraps around and substr throws.
  EXPECT_EQ(frame.Tab(mechanical).Sheet->Caption().substr(frame.Tab(mechanical).Sheet->Caption().size() - 2), " *");
  EXPECT_FALSE(frame.Tab(0).Sheet->Modified());
  frame.SetActiveTab(mechanical);
  EXPECT_FALSE(frame.Tab(mechanical).Sheet->Modified());
  // A second update after the tab was shown must not bring the mark back: the value seen then is
  // the new one to compare with.
  frame.UpdateTabCaptions();
  EXPECT_FALSE(frame.Tab(mechanical).Sheet->Modified());
  // The tab that holds a property: the Mechanical one for E50Ref; none for a name of no property.
  std::string found;
  EXPECT_EQ(frame.FindTabOfIP("E50Ref", found), mechanical);
  EXPECT_EQ(found, "E50Ref");
  // The -1 is what tells a miss; the content of found is not checked for that case.
  EXPECT_EQ(frame.FindTabOfIP("NoSuchProperty", found), -1);
}

}  // namespace material_x_view_frame_model_test
