/*
 * Runs TMaterialXIPConfigurator over the fixture's tree material and checks what the registered
 * rules do to its properties: published state, read-only state and the enumeration values on
 * offer. An update first walks the rules of the material's root parameter group, then those of its
 * dependencies, with a cache and an update bracket open meanwhile. The tests therefore look at the
 * material and at the brackets, after normal runs and after rules that raise. The small rule
 * groups and root classes in the middle exist to provoke one failure apiece; a test registers a
 * group for a root class, then makes that class the material's root before it updates.
 */
#include <gtest/gtest.h>

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx {
namespace {

using namespace test::mxtree;

// The tree fixture supplies Material, Manager and NewMaterial. User looks a property up afresh by
// name on each call, so an expectation sees the state after the latest update.
struct MaterialXConfiguratorTest : ::testing::Test, TreeMaterialFixture {
  TQvxIntrinsicProperty* User(const std::string& AName) {
    return TMaterialXTools::GetUserPropertyFrom(Material.get(), AName);
  }
  // The cast is unchecked, so it relies on Mode being declared as an enumeration property in the
  // tree material.
  TIPEnumeration* Mode() { return static_cast<TIPEnumeration*>(User("Mode")); }
};

TEST_F(MaterialXConfiguratorTest, RulesSetVisibilityMutabilityAndValidValues) {
  // The flag is an input of the visibility rule. Setting it changes nothing by itself; the
  // property follows at the next update.
  Material->FHidePhi = true;
  TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(Material.get());
  EXPECT_FALSE(User("Phi")->IsPublished());
  EXPECT_TRUE(User("EDerived")->ReadOnly());
  // Mode was First (0), which is no longer offered: it moves to the first valid value.
  EXPECT_TRUE(Mode()->IsDisabledIntValue(0));
  // Value 1 is on offer as well, yet Mode lands on 2 below. The first valid value is thus not the
  // lowest permitted ordinal.
  EXPECT_FALSE(Mode()->IsDisabledIntValue(1));
  EXPECT_EQ(Material->FMode, 2);
  Material->FHidePhi = false;
  TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(Material.get());
  EXPECT_TRUE(User("Phi")->IsPublished());
  // Two updates ran in this test and the visibility rule was evaluated once in each, hence 2. A
  // higher count would mean that an update asks the rule repeatedly.
  EXPECT_EQ(TreeRuleCounts().Visibility, 2);
  // The cache is off again afterwards.
  EXPECT_FALSE(TMaterialXIPCache::IsCachingEnabled());
}

// An update that changes no flag backs nothing up (it follows every edit of a
// value); one that changes a flag is one undo step of the material.
TEST_F(MaterialXConfiguratorTest, OnlyAnUpdateThatChangesAFlagIsAnUndoStep) {
  // The first update may change flags of the fresh material, so the undo count is taken after it.
  // From then on the flags are settled and a repeat has nothing to back up.
  TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(Material.get());
  const int before = Manager.UndoCount();
  TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(Material.get());
  EXPECT_EQ(Manager.UndoCount(), before);
  Material->FHidePhi = true;
  TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(Material.get());
  EXPECT_FALSE(User("Phi")->IsPublished());
  // Hiding Phi is the single flag change here. The update after it finds Phi hidden already, so
  // the count stays at before + 1.
  EXPECT_EQ(Manager.UndoCount(), before + 1);
  TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(Material.get());
  EXPECT_EQ(Manager.UndoCount(), before + 1);
}

TEST_F(MaterialXConfiguratorTest, AValidValueIsKeptAndObserversHearOnce) {
  // Value 1 is permitted by the rules, so the update has no reason to move it, unlike the initial
  // 0 in the first test.
  Material->FMode = 1;
  int notified = 0;
  TObserver observer([&](TObject*) { ++notified; });
  Material->AttachObserver(&observer);
  TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(Material.get());
  // The observer is a local that refers to the local counter, so it is detached before either goes
  // out of scope.
  Material->DetachObserver(&observer);
  EXPECT_EQ(Material->FMode, 1);
  // The bound is one and not exactly one: an update that changes nothing may stay silent, but
  // several changes must not arrive as several notifications.
  EXPECT_LE(notified, 1);
}

TEST_F(MaterialXConfiguratorTest, AMaterialWithoutRulesOrTreeIsLeftAlone) {
  QvxPtr<TTreeMX_Material> bare = NewMaterial("Bare", false);
  EXPECT_NO_THROW(TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(bare.get()));
  // No rule of the tree was evaluated for the bare material. The null material below must be
  // accepted quietly too.
  EXPECT_EQ(TreeRuleCounts().Total(), 0);
  EXPECT_NO_THROW(TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(nullptr));
}

// A rule that raises: what was configured before keeps its state, the cache
// bracket and the update bracket are closed.
class TFailingGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TFailingGroup, TMXIPConfigurationGroup)
public:
  // This rule succeeds and hides Phi, which gives the test a change that must survive the later
  // failure.
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override {
    AEnumProc("Phi", [](TQvxMaterialX*) { return mxvHidden; });
  }
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override {
    AEnumProc("Phi", [](TQvxMaterialX* m) -> TMXMutability {
      // The lookup of the absent property raises, so the return below is not reached and Phi gets
      // no mutability answer.
      TMaterialXTools::GetUserPropertyValueFrom(m, "Missing");
      return mxmMutable;
    });
  }
};
// Offers valid enumeration values for Shared, which is not an enumeration property. The mismatch
// is found when the rule is applied, not when it is registered.
class TNotAnEnumerationGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TNotAnEnumerationGroup, TMXIPConfigurationGroup)
public:
  void EnumValidEnumsFunctions(const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const override {
    AEnumProc("Shared", [](TQvxMaterialX*) { return TEnumValuesInfo({0}); });
  }
};
// Answers with 7, which names no visibility. The cast compiles, so the configurator has to reject
// the number at run time.
class TOddGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TOddGroup, TMXIPConfigurationGroup)
public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override {
    AEnumProc("Phi", [](TQvxMaterialX*) { return static_cast<TMXVisibility>(7); });
  }
};
// Names the normal root as its dependency. That brings the tree's counted rules into the walk
// behind the failing ones, so a total of zero shows that the walk stopped.
class TTreeMX_FailingRoot : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TTreeMX_FailingRoot, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&, const TMX_APG_EnumerationProc& AEnumProc) {
    AEnumProc(APGClass<TTreeMX_RootAPG>());
  }
};
// Adds no dependencies of its own and serves two tests, which register a different rule group for
// it.
class TTreeMX_NotEnumRoot : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TTreeMX_NotEnumRoot, TMXAssociatedParameterGroup)
};

TEST_F(MaterialXConfiguratorTest, AFailingRuleLeavesPartialStateAndClosesTheBrackets) {
  TMaterialXRegistries::RegisterMXIPConfigurationFunctions(APGClass<TTreeMX_FailingRoot>(),
                                                           &TFailingGroup::StaticClassType());
  Material->SetRootAPGClass(APGClass<TTreeMX_FailingRoot>());
  // A try block is used so that the message can be compared; ADD_FAILURE catches the case where
  // nothing is raised.
  try {
    TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(Material.get());
    ADD_FAILURE();
  } catch (const EMaterialXTools& e) {
    EXPECT_STREQ(e.what(), "Property \"Missing\" cannot be found.");
  }
  EXPECT_FALSE(TMaterialXIPCache::IsCachingEnabled());
  EXPECT_FALSE(Material->IsUpdating());
  // Phi's visibility was set before its mutability rule raised and stays; the
  // rules of the dependency (after the root's) never ran.
  EXPECT_FALSE(User("Phi")->IsPublished());
  // The mutability rule raised before it returned an answer, so the flag still has its earlier
  // value.
  EXPECT_FALSE(User("Phi")->ReadOnly());
  EXPECT_EQ(TreeRuleCounts().Total(), 0);
}

TEST_F(MaterialXConfiguratorTest, AnEnumerationRuleOnAnotherKindIsRefused) {
  TMaterialXRegistries::RegisterMXIPConfigurationFunctions(APGClass<TTreeMX_NotEnumRoot>(),
                                                           &TNotAnEnumerationGroup::StaticClassType());
  Material->SetRootAPGClass(APGClass<TTreeMX_NotEnumRoot>());
  try {
    TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(Material.get());
    ADD_FAILURE();
  } catch (const EConfiguratorException& e) {
    EXPECT_STREQ(e.what(), "Cannot retrieve valid enumeration values for Shared, because it is not a TIPEnumeration.");
  }
}

TEST_F(MaterialXConfiguratorTest, DuplicateRulesAreRefused) {
  // The functor holds the rules of one property name. It is used directly here, because the
  // refusal comes from its setter and needs neither a material nor the registry.
  TIPConfigurationFunctor functor("Phi");
  functor.SetVisibilityGetter([](TQvxMaterialX*) { return mxvVisible; });
  try {
    functor.SetVisibilityGetter([](TQvxMaterialX*) { return mxvHidden; });
    ADD_FAILURE();
  } catch (const EConfiguratorException& e) {
    EXPECT_STREQ(e.what(),
                 "Cannot register visibility function for Phi. Duplicate entries are not allowed in MaterialX IP "
                 "Configuration Registry");
  }
}

TEST_F(MaterialXConfiguratorTest, AnAnswerOutsideItsEnumerationIsAnError) {
  TMaterialXRegistries::RegisterMXIPConfigurationFunctions(APGClass<TTreeMX_NotEnumRoot>(),
                                                           &TOddGroup::StaticClassType());
  Material->SetRootAPGClass(APGClass<TTreeMX_NotEnumRoot>());
  try {
    TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(Material.get());
    ADD_FAILURE();
  } catch (const EConfiguratorException& e) {
    // The unknown answer is reported as an error instead of being treated as visible or hidden.
    EXPECT_STREQ(e.what(), "Unknown visibility type received");
  }
}

}  // namespace
}  // namespace qvx
