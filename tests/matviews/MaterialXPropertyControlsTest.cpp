// The MaterialX side controls: which factory serves a property, when a control
// is made, kept, reused and closed, what it saves and observes; the registry
// state is reset after each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/views/editors/MaterialPropertyControls.h"
#include "materials/views/mx/MaterialXPropertyControls.h"
#include "objects/IntrinsicPropertyTools.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "tests/support/SoilMaterialsX.h"

using namespace qvx;

namespace material_x_property_controls_test {

// What the test controls report. The property system creates the controls itself, so the tests
// cannot hand them a place to write to and read this shared record instead.
struct TRecord {
  int Made = 0;
  int Changed = 0;
  std::vector<std::string> Active;  // the names OnChangeActiveProperty heard ("" for none)
};
// One record for the whole program, created on first use. It outlives each test, which is why the
// fixture's constructor resets it.
TRecord& Record() {
  static TRecord record;
  return record;
}

// A control with a browser for the two elastic values.
class TElasticBrowser : public TMaterialXPropertyControl {
public:
  TElasticBrowser(TQvxMaterialX* AMaterial, TQvxIntrinsicProperty* AProperty, TSetPropertyValuesCommandProc ASet,
                  TEnsureNoEditLinkProc AEnsure, TMaterialXPropertyControlFactory* AFactory,
                  IPropertyControlPanel* AParent, bool AReadOnly)
      : TMaterialXPropertyControl(AMaterial, AProperty, std::move(ASet), std::move(AEnsure), AFactory, AParent,
                                  AReadOnly) {
    // Counted in the constructor, so a reused control leaves the number unchanged and a newly made
    // one raises it.
    ++Record().Made;
    // The callback captures nothing and writes to the shared record, so it does not depend on the
    // lifetime of the test that made the control.
    SetOnChangeActiveProperty([](TQvxIntrinsicProperty* AActive, TQvxMaterialX*, const auto&, const auto&) {
      Record().Active.push_back(AActive ? AActive->GetName() : "");
    });
  }
  // The class descriptor is a function-local static, so its address is the same on each call and
  // can be given to factories as the control's type.
  static const TMaterialXPropertyControlClass& StaticClassType() {
    static const TMaterialXPropertyControlClassOf<TElasticBrowser> info("TElasticBrowser", nullptr);
    return info;
  }
  const TMaterialXPropertyControlClass& ControlClass() const override { return StaticClassType(); }
  // These names decide two things: RegisterControlFor makes a factory for each of them, and a
  // control observes those of them that its material has.
  static std::vector<std::string> GetAllInvolvedIPNames() { return {"ElasticNu", "nuU"}; }
  // Having a browser is what makes the controls registry keep the object after it is closed,
  // instead of making a new one the next time.
  bool GetHasBrowser() const override { return true; }

protected:
  // Counts calls, one for each changed property, so a single update can raise it by more than one.
  void ObservedPropertyChanged(TQvxIntrinsicProperty*) override { ++Record().Changed; }
};

// A plain control for a custom name.
class TPlainControl : public TMaterialXPropertyControl {
public:
  using TMaterialXPropertyControl::TMaterialXPropertyControl;
  static const TMaterialXPropertyControlClass& StaticClassType() {
    static const TMaterialXPropertyControlClassOf<TPlainControl> info("TPlainControl", nullptr);
    return info;
  }
  const TMaterialXPropertyControlClass& ControlClass() const override { return StaticClassType(); }
  // "Chart" is not a property of the material but a custom name, activated without a material.
  static std::vector<std::string> GetAllInvolvedIPNames() { return {"Chart"}; }
};

// Stands in for the side panel. A width of 0 means closed, and the starting width of 300 is what a
// browser control should get back later.
struct TPanel : IPropertyControlPanel {
  int Width = 300;
  int PanelWidth() const override { return Width; }
  void SetPanelWidth(int AWidth) override { Width = AWidth; }
};

// The registry behind TMaterialXPropertyControls is static, so each test starts and ends with it
// in a known state. The soil needs the scope declared before it, so the order of the members
// matters.
struct MaterialXPropertyControlsTest : ::testing::Test {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  TPanel panel;
  std::vector<std::pair<std::string, TSetPropertyDestination>> saved;
  // Records the names and the destination instead of changing the material, so the tests see what
  // would be saved. It captures this, so it must not be called after the fixture is gone.
  TSetPropertyValuesCommandProc proc = [this](TQvxMaterialX*, const TPropertyValues& AValues,
                                              TSetPropertyDestination ADestination) {
    for (const std::string& name : AValues.Keys()) saved.emplace_back(name, ADestination);
  };

  MaterialXPropertyControlsTest() {
    Record() = {};
    TMaterialXPropertyControls::SetParentControl(&panel);
  }
  // The destructor's body runs before the members are destroyed, so the controls are gone while
  // the panel, the soil and the save procedure they refer to still exist.
  ~MaterialXPropertyControlsTest() override { TMaterialXPropertyControls::Finalize(); }
  TQvxIntrinsicProperty* P(const std::string& AName) { return TMaterialXTools::GetUserPropertyFrom(soil.get(), AName); }
  // Activates with the recording save procedure, an edit-link callback that does nothing, and
  // read-only off.
  void Activate(const std::string& AName) {
    TMaterialXPropertyControls::SetActiveMaterialProperty(
        soil.get(), P(AName), proc, [] {}, false);
  }
};

TEST_F(MaterialXPropertyControlsTest, WithoutAFactoryNoControlIsMadeAndThePanelCloses) {
  ASSERT_NE(P("ElasticNu"), nullptr);
  Activate("ElasticNu");
  EXPECT_EQ(TMaterialXPropertyControls::CurrentControl(), nullptr);
  // Activating a property that no control serves still acts on the panel: its width goes from 300
  // to 0.
  EXPECT_EQ(panel.Width, 0);
  // A null property changes nothing.
  panel.Width = 200;
  // A null property is ignored altogether, which differs from a property without a factory: the
  // panel keeps its 200 instead of closing.
  TMaterialXPropertyControls::SetActiveMaterialProperty(soil.get(), nullptr, proc, {}, false);
  EXPECT_EQ(panel.Width, 200);
}

TEST_F(MaterialXPropertyControlsTest, TheFirstRegisteredMatchingFactoryWins) {
  const auto* soilClass = &TQvxSoilMaterialX::StaticClassType();
  const auto* plateClass = &TQvxPlateMaterialX::StaticClassType();
  TMaterialXPropertyControls::RegisterFactory(
      std::make_unique<TMaterialXPropertyControlFactory>(soilClass, "Chart", &TPlainControl::StaticClassType()));
  TMaterialXPropertyControls::RegisterFactory(
      std::make_unique<TMaterialXPropertyControlFactory>(nullptr, "Chart", &TElasticBrowser::StaticClassType()));
  // Both factories fit the soil, and the first registered is returned. The plate does not fit the
  // soil factory, so it falls through to the class-less one.
  EXPECT_EQ(TMaterialXPropertyControls::GetFactoryFor("Chart", soilClass)->MaterialClass(), soilClass);
  EXPECT_EQ(TMaterialXPropertyControls::GetFactoryFor("Chart", plateClass)->MaterialClass(), nullptr);
  // Asking without a class skips the factory bound to the soil and finds only the class-less one.
  EXPECT_EQ(TMaterialXPropertyControls::GetFactoryFor("Chart", nullptr)->MaterialClass(), nullptr);
  EXPECT_EQ(TMaterialXPropertyControls::GetFactoryFor("", soilClass), nullptr);
  EXPECT_EQ(TMaterialXPropertyControls::GetFactoryFor("chart", soilClass), nullptr) << "names compare exactly";
  // The class-less one registered first wins for the soil too.
  TMaterialXPropertyControls::Finalize();
  // Same two factories in reverse order. The more specific class gets no preference, so a
  // class-less factory registered early hides later ones for the same name.
  TMaterialXPropertyControls::RegisterFactory(
      std::make_unique<TMaterialXPropertyControlFactory>(nullptr, "Chart", &TElasticBrowser::StaticClassType()));
  TMaterialXPropertyControls::RegisterFactory(
      std::make_unique<TMaterialXPropertyControlFactory>(soilClass, "Chart", &TPlainControl::StaticClassType()));
  EXPECT_EQ(TMaterialXPropertyControls::GetFactoryFor("Chart", soilClass)->MaterialClass(), nullptr);
  // RegisterControlFor makes one factory per involved name.
  TElasticBrowser::StaticClassType().RegisterControlFor(soilClass);
  // The two registered by hand plus one each for "ElasticNu" and "nuU".
  EXPECT_EQ(TMaterialXPropertyControls::FactoryCount(), 4);
}

// Follows one control through its life: made, switched to another property, told of a change,
// closed with saving, brought back and cancelled. Each step relies on the state left by the one
// before.
TEST_F(MaterialXPropertyControlsTest, ABrowserControlIsKeptSavedOnLeavingAndReusedWithItsWidth) {
  TElasticBrowser::StaticClassType().RegisterControlFor(&TQvxSoilMaterialX::StaticClassType());
  ASSERT_NE(P("nuU"), nullptr);
  ASSERT_NE(P("SkemptonB"), nullptr);
  Activate("ElasticNu");
  TMaterialXPropertyControl* control = TMaterialXPropertyControls::CurrentControl();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(Record().Made, 1);
  EXPECT_EQ(TMaterialXPropertyControls::BrowserControlCount(), 1);
  // The panel's width at the time is stored with the control, to be restored when it comes back.
  EXPECT_EQ(TMaterialXPropertyControls::BrowserControlWidth(control), 300);
  EXPECT_TRUE(TMaterialXPropertyControls::HasBrowserControl());
  EXPECT_FALSE(control->ReadOnly());
  EXPECT_EQ(control->ObservedIPs().size(), 2u) << "both involved values the soil has";

  // Another involved property keeps the control; the same one again changes nothing.
  Activate("nuU");
  Activate("nuU");
  EXPECT_EQ(TMaterialXPropertyControls::CurrentControl(), control);
  // The second activation of "nuU" is not reported, so the record has two entries after three
  // activations.
  EXPECT_EQ(Record().Active, (std::vector<std::string>{"ElasticNu", "nuU"}));

  // A value change reaches the control once (ElasticNu; nuU where it follows it).
  TMaterialXPropertyControls::UpdateCurrentControl();
  // An update without a change before it reports nothing.
  EXPECT_EQ(Record().Changed, 0);
  const TValue before = TIntrinsicPropertyTools::GetValueAsTValue(P("nuU"));
  static_cast<TIPDoubleWithUnit*>(P("ElasticNu"))->SetValue(0.2);
  // Whether "nuU" moves with "ElasticNu" is left to the material, so the test compares it with its
  // earlier value, within 1e-10, and expects two reports or one accordingly.
  const bool nuUFollows = TIntrinsicPropertyTools::CompareIPValue(P("nuU"), before, 1e-10) != 0;
  TMaterialXPropertyControls::UpdateCurrentControl();
  // The second update must add nothing, because the first has already delivered the pending
  // change.
  TMaterialXPropertyControls::UpdateCurrentControl();
  EXPECT_EQ(Record().Changed, nuUFollows ? 2 : 1);

  // A property it does not serve closes it with saving; it stays kept and hears of no property.
  Activate("SkemptonB");
  EXPECT_EQ(TMaterialXPropertyControls::CurrentControl(), nullptr);
  // Only "ElasticNu", the value that was set, is saved, even though "nuU" is observed too and was
  // the active property.
  EXPECT_EQ(saved,
            (std::vector<std::pair<std::string, TSetPropertyDestination>>{{"ElasticNu", spdRemoveFromTemporary}}));
  EXPECT_EQ(Record().Active.back(), "");
  EXPECT_EQ(panel.Width, 0);
  // Closed but still kept: there is no current control, yet the browser control count stays at 1.
  EXPECT_EQ(TMaterialXPropertyControls::BrowserControlCount(), 1);

  // Back on a served property the kept control returns with the panel's width of then.
  Activate("nuU");
  EXPECT_EQ(TMaterialXPropertyControls::CurrentControl(), control);
  EXPECT_EQ(Record().Made, 1);
  // The 300 comes from the width stored with the control, as the panel itself stood at 0.
  EXPECT_EQ(panel.Width, 300);
  // Cancelling saves nothing and closes the panel.
  TMaterialXPropertyControls::CancelCurrentControl();
  // Still the single entry from the earlier close, so cancelling added none.
  EXPECT_EQ(saved.size(), 1u);
  EXPECT_EQ(panel.Width, 0);
  TMaterialXPropertyControls::ClearBrowserControls();
  EXPECT_FALSE(TMaterialXPropertyControls::HasBrowserControl());
}

TEST_F(MaterialXPropertyControlsTest, TheSameCustomNameKeepsItsControlAndReadOnlyNeedsAProcedure) {
  TMaterialXPropertyControls::RegisterFactory(
      std::make_unique<TMaterialXPropertyControlFactory>(nullptr, "Chart", &TPlainControl::StaticClassType()));
  TMaterialXPropertyControls::SetCustomMaterialProperty("Chart");
  TMaterialXPropertyControl* control = TMaterialXPropertyControls::CurrentControl();
  ASSERT_NE(control, nullptr);
  // A control for a custom name is made without a material, so code in such a control has to cope
  // with a null one.
  EXPECT_EQ(control->Material(), nullptr);
  TMaterialXPropertyControls::SetCustomMaterialProperty("Chart");
  EXPECT_EQ(TMaterialXPropertyControls::CurrentControl(), control) << "not made again";
  EXPECT_EQ(TMaterialXPropertyControls::CurrentCustomFactoryName(), "Chart");
  // A name without a factory closes the current control and the panel, as an unserved property
  // does.
  TMaterialXPropertyControls::SetCustomMaterialProperty("Unknown");
  EXPECT_EQ(TMaterialXPropertyControls::CurrentControl(), nullptr);
  EXPECT_EQ(panel.Width, 0);
  // Works with no control open and also clears the remembered custom name, so a later activation
  // of the same name starts afresh.
  TMaterialXPropertyControls::CloseCurrentControlWithSaving();
  EXPECT_TRUE(TMaterialXPropertyControls::CurrentCustomFactoryName().empty());

  // These two are built directly, without the registry or a factory, and differ only in the save
  // procedure.
  TPlainControl withProc(soil.get(), P("ElasticNu"), proc, {}, nullptr, &panel, true);
  TPlainControl withoutProc(soil.get(), P("ElasticNu"), {}, {}, nullptr, &panel, true);
  EXPECT_TRUE(withProc.ReadOnly());
  // Read-only was requested for both, but it takes effect only when there is a procedure to save
  // with.
  EXPECT_FALSE(withoutProc.ReadOnly());
  // A null property is not supported, and neither is "ElasticNu", since this control's only
  // involved name is "Chart".
  EXPECT_FALSE(TPlainControl::StaticClassType().Supports(soil.get(), nullptr));
  EXPECT_FALSE(TPlainControl::StaticClassType().Supports(soil.get(), P("ElasticNu")));
}

}  // namespace material_x_property_controls_test
