// The side controls of the classic material trees: which parameter gets a
// control, when a control is kept, reused or made anew, and the panel's width.
#include <gtest/gtest.h>

#include <string>

#include "materials/classic/QvxMaterialList.h"
#include "materials/views/editors/MaterialPropertyControls.h"
#include "tests/support/ClassicMaterials.h"

namespace qvx {
namespace material_property_controls_test {

using test::TTestClassicMaterial;

// The tests move the focus between material parameters and watch which side control becomes
// current and how wide the panel is. Two test controls count how many were made and how many are
// alive, which tells a reused control from one made anew. A plain control is freed when the focus
// leaves it, while one with a browser is kept for its material until released. The registrations
// and the current control are class-level state, so every test starts and ends by emptying it.
struct TLiveCount {
  int Made = 0;
  int Alive = 0;
};

// A plain control for the M-kappa table; it widens the panel to 300 when made.
class TDiagramControl : public TMaterialPropertyControl {
public:
  // The counter is a static shared by all instances and all tests, so it has to be reset between
  // tests.
  static TLiveCount& Count() {
    static TLiveCount count;
    return count;
  }
  TDiagramControl(TQvxMaterial* AMaterial, TQvxIntrinsicProperty* AProperty, TMaterialPropertyControlFactory* AFactory,
                  IPropertyControlPanel* AParent, bool AReadOnly)
      : TMaterialPropertyControl(AMaterial, AProperty, AFactory, AParent, AReadOnly) {
    ++Count().Made;
    ++Count().Alive;
    // The width is set during construction, so an unexpected 300 in the panel reveals that a new
    // control was made. Without a panel the step is skipped.
    if (AParent) AParent->SetPanelWidth(300);
  }
  ~TDiagramControl() override { --Count().Alive; }
  static const TMaterialPropertyControlClass& StaticClassType() {
    // The static gives the class one information object, which lets the tests compare classes by
    // address.
    static const TMaterialPropertyControlClassOf<TDiagramControl> info("TDiagramControl", nullptr);
    return info;
  }
  const TMaterialPropertyControlClass& ControlClass() const override { return StaticClassType(); }
  static TMatPropKinds SupportedMatPropKinds() { return {ppElastoplasticMKTable}; }
};

// A kept control (it has a browser) for the N-epsilon table and the reference stiffness.
class TBrowserControl : public TMaterialPropertyControl {
public:
  static TLiveCount& Count() {
    static TLiveCount count;
    return count;
  }
  TBrowserControl(TQvxMaterial* AMaterial, TQvxIntrinsicProperty* AProperty, TMaterialPropertyControlFactory* AFactory,
                  IPropertyControlPanel* AParent, bool AReadOnly)
      : TMaterialPropertyControl(AMaterial, AProperty, AFactory, AParent, AReadOnly) {
    ++Count().Made;
    ++Count().Alive;
    if (AParent) AParent->SetPanelWidth(450);
  }
  ~TBrowserControl() override { --Count().Alive; }
  // This answer is what makes the control one to be kept; the plain control doesn't override it.
  bool GetHasBrowser() const override { return true; }
  static const TMaterialPropertyControlClass& StaticClassType() {
    static const TMaterialPropertyControlClassOf<TBrowserControl> info("TBrowserControl", nullptr);
    return info;
  }
  const TMaterialPropertyControlClass& ControlClass() const override { return StaticClassType(); }
  // Each kind gets a factory of its own, but one instance can serve both, so moving between these
  // two parameters needs no new control.
  static TMatPropKinds SupportedMatPropKinds() { return {ppN1Eps1Table, ppERef}; }
};

class TFakePanel : public IPropertyControlPanel {
public:
  // The start width of 120 is neither 0 nor a width set by the controls, so a change by either is
  // visible.
  int Width = 120;
  int PanelWidth() const override { return Width; }
  void SetPanelWidth(int AWidth) override { Width = AWidth; }
};

// The controls' class-level state is emptied before and after each test.
struct ScopedPropertyControls {
  ScopedPropertyControls() { reset(); }
  ~ScopedPropertyControls() { reset(); }
  static void reset() {
    // Finalize comes before the counters are cleared: a control destroyed by it still lowers
    // Alive, which would otherwise end up below zero.
    TMaterialPropertyControls::Finalize();
    TDiagramControl::Count() = {};
    TBrowserControl::Count() = {};
  }
};

struct MaterialPropertyControlsTest : testing::Test {
  // Scope comes first so that the shared state is empty before anything else is built. Ids has to
  // precede Manager, which takes its address, and both have to precede the materials.
  ScopedPropertyControls Scope;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TTestClassicMaterial> First = test::MakeTestClassicMaterial(&Manager);
  QvxPtr<TTestClassicMaterial> Second = test::MakeTestClassicMaterial(&Manager);
  TFakePanel Panel;
  std::vector<TQvxIntrinsicProperty*> Changes;

  MaterialPropertyControlsTest() {
    // The panel and the registrations are set up for each test, because the reset empties the
    // class-level state.
    TMaterialPropertyControls::SetParentControl(&Panel);
    TDiagramControl::StaticClassType().RegisterControlFor(TTestClassicMaterial::StaticClassType());
    // Registered for the base class: serves every classic material.
    TBrowserControl::StaticClassType().RegisterControlFor(TQvxMaterial::StaticClassType());
  }
  // The parameter is looked up under the description of its kind, so the result depends on the
  // material having a property of that name.
  static TQvxIntrinsicProperty* Of(TQvxMaterial* AMaterial, TMatPropKind AKind) {
    return AMaterial->GetIntrinsicPropertyByName(std::string(ParameterInfoArray[AKind].Description));
  }
  void Focus(TQvxMaterial* AMaterial, TMatPropKind AKind) {
    TMaterialPropertyControls::SetActiveMaterialProperty(AMaterial, Of(AMaterial, AKind), false);
    // No control is current when the parameter has no factory. The handler is attached after the
    // activation, so the first focus on a new control is not recorded in Changes; only later
    // switches within the same control are.
    if (TMaterialPropertyControl* control = TMaterialPropertyControls::CurrentControl())
      control->SetOnChangeActiveProperty([this](TQvxIntrinsicProperty* AProperty) { Changes.push_back(AProperty); });
  }
};

TEST_F(MaterialPropertyControlsTest, FactoriesAreFoundByNameAndMaterialClassOrAnAncestor) {
  // One kind for the diagram and two for the browser make three factories.
  EXPECT_EQ(TMaterialPropertyControls::FactoryCount(), 3);
  TQvxIntrinsicProperty* table = Of(First.get(), ppElastoplasticMKTable);
  ASSERT_NE(table, nullptr);
  const auto* testClass = &TTestClassicMaterial::StaticClassType();
  ASSERT_NE(TMaterialPropertyControls::GetFactoryFor(table, testClass), nullptr);
  EXPECT_EQ(TMaterialPropertyControls::GetFactoryFor(table, testClass)->MaterialPropertyControlClass(),
            &TDiagramControl::StaticClassType());
  // The diagram's factory is for the test class only; the browser's for every material.
  EXPECT_EQ(TMaterialPropertyControls::GetFactoryFor(table, &TQvxMaterial::StaticClassType()), nullptr);
  EXPECT_NE(TMaterialPropertyControls::GetFactoryFor(Of(First.get(), ppN1Eps1Table), testClass), nullptr);
  // A missing property or class is answered with null and does not raise.
  EXPECT_EQ(TMaterialPropertyControls::GetFactoryFor(nullptr, testClass), nullptr);
  EXPECT_EQ(TMaterialPropertyControls::GetFactoryFor(table, nullptr), nullptr);
}

TEST_F(MaterialPropertyControlsTest, AParameterWithoutFactoryHidesThePanel) {
  Focus(First.get(), ppElastoplasticMKTable);
  EXPECT_EQ(Panel.Width, 300);
  Focus(First.get(), ppPhi);
  EXPECT_EQ(TMaterialPropertyControls::CurrentControl(), nullptr);
  // Leaving for a parameter without a control sets the width to 0, not back to the 120 it had at
  // the start.
  EXPECT_EQ(Panel.Width, 0);
  EXPECT_EQ(TDiagramControl::Count().Alive, 0);
  // A null property changes nothing.
  Focus(First.get(), ppElastoplasticMKTable);
  TMaterialPropertyControls::SetActiveMaterialProperty(First.get(), nullptr, false);
  EXPECT_NE(TMaterialPropertyControls::CurrentControl(), nullptr);
}

TEST_F(MaterialPropertyControlsTest, TheSameParameterTwiceDoesNothingTheSecondTime) {
  Focus(First.get(), ppElastoplasticMKTable);
  TMaterialPropertyControl* control = TMaterialPropertyControls::CurrentControl();
  // The width is changed by hand as a marker. Had the second focus made a new control, its
  // constructor would have set 300 again.
  Panel.Width = 250;
  Focus(First.get(), ppElastoplasticMKTable);
  EXPECT_EQ(TMaterialPropertyControls::CurrentControl(), control);
  EXPECT_EQ(TDiagramControl::Count().Made, 1);
  EXPECT_TRUE(Changes.empty());
  EXPECT_EQ(Panel.Width, 250);
}

// The kind is the same, but a control belongs to its material, so the old one is destroyed and a
// second is made: two made, one alive.
TEST_F(MaterialPropertyControlsTest, APlainControlOfAnotherMaterialIsFreedAndMadeAnew) {
  Focus(First.get(), ppElastoplasticMKTable);
  Focus(Second.get(), ppElastoplasticMKTable);
  EXPECT_EQ(TDiagramControl::Count().Made, 2);
  EXPECT_EQ(TDiagramControl::Count().Alive, 1);
  EXPECT_EQ(TMaterialPropertyControls::CurrentControl()->Material(), Second.get());
}

TEST_F(MaterialPropertyControlsTest, AKeptControlIsReusedWithItsWidthUntilReleased) {
  Focus(First.get(), ppN1Eps1Table);
  TMaterialPropertyControl* kept = TMaterialPropertyControls::CurrentControl();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(Panel.Width, 450);
  // The width is remembered for each kept control, because a reused one doesn't run its
  // constructor again and couldn't restore it otherwise.
  EXPECT_EQ(TMaterialPropertyControls::BrowserControls().GetControlWidthFor(kept), 450);
  // The same control serves another parameter of its kinds (a TIPMatParameter of ppERef): it stays current.
  Focus(First.get(), ppERef);
  EXPECT_EQ(TMaterialPropertyControls::CurrentControl(), kept);
  // The handler attached by the first focus reports this switch, since the control stayed the same
  // and only its property changed.
  ASSERT_EQ(Changes.size(), 1u);
  EXPECT_EQ(Changes[0], Of(First.get(), ppERef));
  // Away to a parameter of the plain control, and back: the kept control returns, its width too.
  Focus(First.get(), ppElastoplasticMKTable);
  // The browser control is no longer current but stays alive, waiting for its material's parameter
  // to return.
  EXPECT_EQ(TBrowserControl::Count().Alive, 1);
  EXPECT_EQ(Panel.Width, 300);
  Focus(First.get(), ppN1Eps1Table);
  EXPECT_EQ(TMaterialPropertyControls::CurrentControl(), kept);
  EXPECT_EQ(TBrowserControl::Count().Made, 1);
  // The plain control was freed on leaving, in contrast to the kept one.
  EXPECT_EQ(TDiagramControl::Count().Alive, 0);
  EXPECT_EQ(Panel.Width, 450);
  // Another material's parameter: a kept control of its own.
  Focus(Second.get(), ppN1Eps1Table);
  EXPECT_EQ(TBrowserControl::Count().Made, 2);
  // Kept controls are held per material: the first material's control remains beside the new one.
  EXPECT_EQ(TMaterialPropertyControls::BrowserControls().Count(), 2);

  TMaterialPropertyControls::ReleaseCurrentControl();
  EXPECT_EQ(TMaterialPropertyControls::CurrentControl(), nullptr);
  // Releasing frees both kept controls, including the first material's, which was not the current
  // one.
  EXPECT_EQ(TBrowserControl::Count().Alive, 0);
  EXPECT_EQ(Panel.Width, 0);
  Focus(First.get(), ppN1Eps1Table);
  // Nothing was left to reuse after the release, so returning to the first material makes a third
  // control.
  EXPECT_EQ(TBrowserControl::Count().Made, 3);
}

TEST_F(MaterialPropertyControlsTest, WithoutAPanelControlsAreStillMadeAndKept) {
  // This replaces the panel set by the fixture. The control's constructor then receives no parent
  // and has to skip the width.
  TMaterialPropertyControls::SetParentControl(nullptr);
  Focus(First.get(), ppN1Eps1Table);
  ASSERT_NE(TMaterialPropertyControls::CurrentControl(), nullptr);
  // Keeping a control depends on its browser and not on a panel, so it is listed here as well and
  // freed by the release below.
  EXPECT_EQ(TMaterialPropertyControls::BrowserControls().Count(), 1);
  TMaterialPropertyControls::ReleaseCurrentControl();
  EXPECT_EQ(TBrowserControl::Count().Alive, 0);
}

}  // namespace material_property_controls_test
}  // namespace qvx
