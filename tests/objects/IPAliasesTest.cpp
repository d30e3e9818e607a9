/*
 * Checks the static registry that maps alternative property names to a master name, one set per
 * class, and the lookups built on it. Registrations enter through TIPAliasRegistry under a class,
 * called the context. They are read back directly by class or through TIPAliases, which starts
 * from a property or object and tries its class, that class's ancestors and then its parent
 * objects. Because the registry is shared static state, the fixture clears it around each test. A
 * context can also be marked as outdated, in which case a callback rebuilds it at the next lookup.
 */
#include "objects/IPAliases.h"

#include <gtest/gtest.h>

#include "objects/QvxObjectManager.h"
#include "tests/objects/UserFeatureTestClasses.h"
#include "tests/support/ObjectFactories.h"

namespace qvx {
namespace ip_aliases_test {

using feature_test::ClassA;
using feature_test::TTestFeatureA;

// A material with a master parameter "Phi" and a property named like its alias
// "FrictionAngle"; a subclass; and an unrelated class with the same names.
class TTestMaterial : public TQvxObservableObject {
  QVX_METACLASS(TTestMaterial, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    // The list returned by the base class is extended and passed on; starting from a new one would
    // drop the inherited declarations.
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Phi", &TIPDouble::StaticClassType(), {}, "");
    // Declared as a real property so that GetIntrinsicPropertyByName can hand out an object
    // bearing the alias name. Nothing here links it to Phi; only a registration does.
    list->Add("FrictionAngle", &TIPDouble::StaticClassType(), {}, "");
    return list;
  }
};

// Declares nothing itself, so both properties come from the base class and a lookup has to climb
// to the context registered there.
class TTestSoilMaterial : public TTestMaterial {
  QVX_METACLASS(TTestSoilMaterial, TTestMaterial)
};

class TTestUnrelated : public TQvxObservableObject {
  QVX_METACLASS(TTestUnrelated, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    // Same name as in the material, but the only shared ancestry is TQvxObservableObject; a match
    // here would mean that the lookup ignores the class.
    list->Add("FrictionAngle", &TIPDouble::StaticClassType(), {}, "");
    return list;
  }
};

const TQvxObservableObjectClass* Material() { return &TTestMaterial::StaticClassType(); }
const TQvxObservableObjectClass* SoilMaterial() { return &TTestSoilMaterial::StaticClassType(); }

// The manager receives the address of ids, so ids has to be declared first: members are destroyed
// in reverse order and the register then outlives the manager.
struct IPAliasesTest : ::testing::Test {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};

  // Clearing beforehand guards against entries left by code that ran earlier in the process;
  // clearing afterwards keeps these entries from later tests.
  void SetUp() override { TIPAliasRegistry::Clear(); }
  void TearDown() override { TIPAliasRegistry::Clear(); }

  template <class C>
  QvxPtr<C> make() {
    return test::CreateOutsideUndo<C>(manager);
  }
};

TEST_F(IPAliasesTest, AnAliasResolvesToItsMasterFromObjectsOfTheContextAndItsDescendants) {
  TIPAliasRegistry::RegisterAlias(Material(), "Phi", "FrictionAngle");
  auto material = make<TTestMaterial>();
  auto soil = make<TTestSoilMaterial>();
  auto unrelated = make<TTestUnrelated>();

  TQvxIntrinsicProperty* alias = material->GetIntrinsicPropertyByName("FrictionAngle");
  TQvxIntrinsicProperty* master = material->GetIntrinsicPropertyByName("Phi");
  EXPECT_EQ(TIPAliases::GetMasterNameOf(alias), "Phi");
  // GetMasterNameOf falls back to the name it was asked about, so a master yields itself.
  // GetMaster has no such fallback and yields an empty string, as checked below.
  EXPECT_EQ(TIPAliases::GetMasterNameOf(master), "Phi");
  EXPECT_TRUE(TIPAliases::HasMaster(alias));
  EXPECT_FALSE(TIPAliases::HasMaster(master));
  EXPECT_EQ(TIPAliases::GetMaster(master), "");
  EXPECT_TRUE(TIPAliases::HasAliases(master));
  EXPECT_EQ(TIPAliases::GetAliases(master), std::vector<std::string>{"FrictionAngle"});

  EXPECT_EQ(TIPAliases::GetMasterNameOf(soil->GetIntrinsicPropertyByName("FrictionAngle")), "Phi");
  // This overload takes a bare name, so the object need not own a property called that.
  EXPECT_EQ(TIPAliases::GetMasterNameOf(soil.get(), "FrictionAngle"), "Phi");
  // Outside the context the name is nobody's alias.
  EXPECT_EQ(TIPAliases::GetMasterNameOf(unrelated->GetIntrinsicPropertyByName("FrictionAngle")), "FrictionAngle");
  EXPECT_FALSE(TIPAliases::HasMaster(unrelated.get(), "FrictionAngle"));
  EXPECT_FALSE(TIPAliasRegistry::HasContext(&TTestUnrelated::StaticClassType()));
  // HasContext counts inherited contexts too: only Material() was registered, yet the subclass
  // answers true.
  EXPECT_TRUE(TIPAliasRegistry::HasContext(SoilMaterial()));
}

TEST_F(IPAliasesTest, AliasesAreCaseSensitiveAndQueriesWithoutContextAnswerEmpty) {
  TIPAliasRegistry::RegisterAlias(Material(), "Phi", "FrictionAngle");
  auto material = make<TTestMaterial>();
  // The fallback returns the spelling it was given, not a normalised one.
  EXPECT_EQ(TIPAliases::GetMasterNameOf(material.get(), "frictionangle"), "frictionangle");
  EXPECT_EQ(TIPAliases::GetMaster(material.get(), "frictionangle"), "");
  EXPECT_FALSE(TIPAliasRegistry::HasMasterInContext(Material(), "FRICTIONANGLE"));
  // Master names are matched by case as well: "phi" does not reach the list kept for "Phi".
  EXPECT_TRUE(TIPAliasRegistry::GetAliasesInContext(Material(), "phi").empty());
  // A master without aliases, a class without context, no class at all.
  EXPECT_TRUE(TIPAliasRegistry::GetAliasesInContext(Material(), "Cohesion").empty());
  EXPECT_FALSE(TIPAliasRegistry::HasAliasesInContext(Material(), "Cohesion"));
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(&TTestUnrelated::StaticClassType(), "FrictionAngle"), "");
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(nullptr, "FrictionAngle"), "");
  EXPECT_FALSE(TIPAliasRegistry::HasContext(nullptr));
  EXPECT_EQ(TIPAliases::GetMasterNameOf(nullptr, "X"), "X");
  EXPECT_TRUE(TIPAliases::GetAliases(nullptr).empty());
  // Queries accept a null class and report nothing found, but a registration would have no context
  // to go under and throws.
  EXPECT_THROW(TIPAliasRegistry::RegisterAlias(nullptr, "Phi", "FrictionAngle"), EArgumentNilException);
}

TEST_F(IPAliasesTest, ALaterRegistrationMovesTheAliasButTheEarlierMasterKeepsItInItsList) {
  // The store of a single context, used here without the registry. It keeps two directions: one
  // master for each alias, and a list of aliases for each master.
  TIPAliasRegistry::TAliasesForContext context;
  context.Add("Phi", "Angle");
  context.Add("Phi", "Angle");
  // Overwrites the master of Angle but leaves the old list alone. After the three calls Angle
  // leads to Psi, Phi still lists Angle twice (repeats are not filtered) and Psi lists it once. A
  // name found in GetAliases may therefore belong to another master by now.
  context.Add("Psi", "Angle");
  EXPECT_EQ(context.GetMaster("Angle"), "Psi");
  EXPECT_EQ(context.GetAliases("Phi"), (std::vector<std::string>{"Angle", "Angle"}));
  EXPECT_EQ(context.GetAliases("Psi"), std::vector<std::string>{"Angle"});
  EXPECT_TRUE(context.GetAliases("Angle").empty());
  EXPECT_FALSE(context.HasMaster("Phi"));
  // At this level a missing alias raises an error, while the registry's GetMasterInContext returns
  // an empty string; ask HasMaster first.
  try {
    (void)context.GetMaster("Phi");
    FAIL() << "a name that is no alias has no master";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "Item not found");
  }
}

TEST_F(IPAliasesTest, AFeatureFindsItsParentsContextAndNearerContextsComeFirst) {
  feature_test::FeatureClassesRegistered registered;
  TIPAliasRegistry::RegisterAlias(Material(), "Depth", "MaterialDepth");
  TIPAliasRegistry::RegisterAlias(Material(), "Phi", "FrictionAngle");
  TIPAliasRegistry::RegisterAlias(&TTestFeatureA::StaticClassType(), "Depth", "FeatureDepth");
  auto material = make<TTestMaterial>();
  TQvxUserFeature* feature = nullptr;
  // Must be an ASSERT, since feature is dereferenced right afterwards and would still be null on
  // failure.
  ASSERT_TRUE(material->AddFeatureOfType(ClassA(), feature));
  TQvxIntrinsicProperty* depth = feature->GetIntrinsicPropertyByName("Depth");

  // Alias lists are joined along the way instead of stopping at the first context: the feature's
  // own entry comes first, then the one from its parent material.
  EXPECT_EQ(TIPAliases::GetAliases(depth), (std::vector<std::string>{"FeatureDepth", "MaterialDepth"}));
  EXPECT_EQ(TIPAliases::GetMasterNameOf(feature, "FrictionAngle"), "Phi");
  EXPECT_EQ(TIPAliases::GetMasterNameOf(feature, "MaterialDepth"), "Depth");
  EXPECT_TRUE(TIPAliases::HasMaster(feature, "FeatureDepth"));

  // The feature's context answers first; the parent's is not asked then.
  TIPAliasRegistry::RegisterAlias(Material(), "Thickness", "Shared");
  TIPAliasRegistry::RegisterAlias(&TTestFeatureA::StaticClassType(), "Depth", "Shared");
  EXPECT_EQ(TIPAliases::GetMaster(feature, "Shared"), "Depth");
  // Lookups go from an object to its parents, never down to its features, so the feature's context
  // plays no part here.
  EXPECT_EQ(TIPAliases::GetMaster(material.get(), "Shared"), "Thickness");
}

TEST_F(IPAliasesTest, TheNearestOfTwoNestedContextsApplies) {
  // The subclass is registered first. If the latest registration won instead of the nearest
  // context, the first check below would get "Phi".
  TIPAliasRegistry::RegisterAlias(SoilMaterial(), "Phi'", "Angle");
  TIPAliasRegistry::RegisterAlias(Material(), "Phi", "Angle");
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(SoilMaterial(), "Angle"), "Phi'");
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(Material(), "Angle"), "Phi");
  TIPAliasRegistry::UnregisterAliases(SoilMaterial());
  // Removing the nearer context uncovers the one of the base class; the subclass is not left
  // without aliases.
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(SoilMaterial(), "Angle"), "Phi");
}

TEST_F(IPAliasesTest, APendingRevalidationRunsOnceBeforeTheFirstLookupAndMayRebuildItsContext) {
  int runs = 0;
  TIPAliasRegistry::RegisterAlias(Material(), "Phi", "OldName");
  // The name table changed: the revalidation replaces all aliases of the context.
  TIPAliasRegistry::InvalidateContext(Material(), [&runs] {
    ++runs;
    // Removes the very context being revalidated, so the registry must not go on using the old
    // entry once the callback has returned.
    TIPAliasRegistry::UnregisterAliases(Material());
    TIPAliasRegistry::RegisterAlias(Material(), "Phi", "NewName");
    // A lookup from inside the revalidation does not run it again.
    EXPECT_TRUE(TIPAliasRegistry::HasMasterInContext(Material(), "NewName"));
  });
  // InvalidateContext only stores the callback. It captures runs by reference, so that variable
  // has to live until the first lookup.
  EXPECT_EQ(runs, 0);
  // The lookup that triggers the rebuild already sees its result. The next one finds nothing
  // pending, which keeps runs at 1.
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(Material(), "NewName"), "Phi");
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(Material(), "OldName"), "");
  EXPECT_EQ(runs, 1);

  // A context whose aliases are not registered yet is revalidated as well.
  const TQvxObservableObjectClass* unrelated = &TTestUnrelated::StaticClassType();
  TIPAliasRegistry::InvalidateContext(unrelated, [&runs, unrelated] {
    ++runs;
    TIPAliasRegistry::RegisterAlias(unrelated, "Phi", "FrictionAngle");
  });
  // One run for each invalidated context gives a total of 2.
  EXPECT_TRUE(TIPAliasRegistry::HasMasterInContext(unrelated, "FrictionAngle"));
  EXPECT_EQ(runs, 2);
}

TEST_F(IPAliasesTest, AParentChainThatComesBackToItselfEndsTheWalk) {
  auto first = make<TQvxParentableObject>();
  auto second = make<TQvxParentableObject>();
  first->SetParent(second.get());
  // Closes the loop first, second, first. Without a stop for objects already visited, the lookups
  // below would never return.
  second->SetParent(first.get());
  // Neither object is a material, so this entry cannot match; it only keeps the registry from
  // being empty, where a lookup could end before walking at all.
  TIPAliasRegistry::RegisterAlias(Material(), "Phi", "FrictionAngle");
  EXPECT_EQ(TIPAliases::GetMasterNameOf(first.get(), "FrictionAngle"), "FrictionAngle");
  EXPECT_FALSE(TIPAliases::HasMaster(second.get(), "FrictionAngle"));
}

}  // namespace ip_aliases_test
}  // namespace qvx
