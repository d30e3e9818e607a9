/*
 * Tests TMaterialXRegistries, the static store that links material classes to root parameter
 * groups, and groups to their dependencies, constructors, organizers, property rules, relations
 * and aliases. Most tests register a small family of test classes and then walk the registries
 * through callbacks, collecting names into vectors so that order and repetition are checked along
 * with content. Lookups by material start from its root group and follow the dependency closure,
 * which is why the closure order tested first reappears in the later expectations. Because the
 * state is static, a ScopedMaterialXFramework encloses the registrations of a test and puts the
 * previous contents back at its end; the last test checks that guard itself.
 */
#include "materials/framework/core/MaterialXRegistries.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "objects/IPAliases.h"
#include "objects/QvxBaseClasses.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/TestChecks.h"

using namespace qvx;
using namespace qvx::test;
using namespace qvx::test::mxfamily;

namespace materialx_registries_test {

using R = TMaterialXRegistries;

// Turns the callback walk into a list of class names, so one comparison covers which groups are
// visited, in which order and how often.
std::vector<std::string> ClosureOf(TMXAPGClassRef ARoot, bool AIncludeDependencies = true) {
  std::vector<std::string> names;
  R::EnumerateAPGDependencies(ARoot, AIncludeDependencies,
                              [&](TMXAPGClassRef AClass) { names.push_back(AClass->ClassName()); });
  return names;
}

// The framework member is built before SetUp runs, so the family is registered into the fresh
// scope and not into the registries of the surrounding program. Tests that must start without the
// family use a different fixture.
struct RegistriesTest : testing::Test {
  ScopedMaterialXFramework framework;
  const TQvxMaterialXClass* material = &TTestMX_Material::StaticClassType();
  void SetUp() override { RegisterTestFamily(); }
  // A null root is allowed and gives a material without parameter groups; several tests use that
  // as their empty case.
  QvxPtr<TTestMX_Material> NewMaterial(TMXAPGClassRef ARoot) {
    auto m = TTestMX_Material::Create(nullptr);
    m->SetRootAPGClass(ARoot);
    return m;
  }
};

TEST_F(RegistriesTest, DependencyClosures) {
  // The root itself belongs to its closure, so a group without dependencies yields one name and
  // not an empty list.
  EXPECT_EQ(ClosureOf(APGClass<TTestMX_APG_Leaf>()), (std::vector<std::string>{"TTestMX_APG_Leaf"}));
  // The diamond lists its bottom once, after both sides.
  EXPECT_EQ(ClosureOf(APGClass<TTestMX_RootAPG_Diamond>()),
            (std::vector<std::string>{"TTestMX_RootAPG_Diamond", "TTestMX_APG_Left", "TTestMX_APG_Right",
                                      "TTestMX_APG_Bottom"}));
  // A cycle ends.
  EXPECT_EQ(ClosureOf(APGClass<TTestMX_APG_CycleA>()),
            (std::vector<std::string>{"TTestMX_APG_CycleA", "TTestMX_APG_CycleB"}));
  // A further relation follows the group's own dependencies, before the next group's.
  EXPECT_EQ(ClosureOf(APGClass<TTestMX_RootAPG_Extra>()),
            (std::vector<std::string>{"TTestMX_RootAPG_Extra", "TTestMX_APG_Left", "TTestMX_APG_Related",
                                      "TTestMX_APG_Bottom"}));
  // Without dependencies the walk stops at the root, although the same root gives four names
  // above.
  EXPECT_EQ(ClosureOf(APGClass<TTestMX_RootAPG_Diamond>(), false),
            (std::vector<std::string>{"TTestMX_RootAPG_Diamond"}));
}

TEST_F(RegistriesTest, AllGroupsOfAllRootsOnceInOrderOfFirstAppearance) {
  std::vector<std::string> names;
  // Groups already seen under an earlier root are skipped. The closure of TTestMX_RootAPG_Extra is
  // Extra, Left, Related, Bottom, but Left and Bottom came with the diamond, so it adds just Extra
  // and Related here.
  R::EnumerateAssociatedParameterGroups([&](TMXAPGClassRef AClass) { names.push_back(AClass->ClassName()); });
  EXPECT_EQ(names, (std::vector<std::string>{"TTestMX_RootAPG_Diamond", "TTestMX_APG_Left", "TTestMX_APG_Right",
                                             "TTestMX_APG_Bottom", "TTestMX_APG_CycleA", "TTestMX_APG_CycleB",
                                             "TTestMX_RootAPG_Extra", "TTestMX_APG_Related", "TTestMX_RootAPG_2DOnly",
                                             "TTestMX_APG_Leaf"}));
}

TEST_F(RegistriesTest, RootsByMaterialClassAndModel) {
  // The key is the pair of material class and model: 1 gives the diamond for TTestMX_Material, as
  // checked below, but the leaf for TTestMX_OtherMaterial.
  EXPECT_EQ(R::GetRootAPGFor(material, TValue::FromInteger(3)), APGClass<TTestMX_RootAPG_Extra>());
  EXPECT_EQ(R::GetRootAPGFor(&TTestMX_OtherMaterial::StaticClassType(), TValue::FromInteger(1)),
            APGClass<TTestMX_APG_Leaf>());
  // Two functions answer true: the first registered wins.
  R::RegisterMXRootParameterGroup([](const TQvxMaterialXClass*, const TValue&) { return true; },
                                  APGClass<TTestMX_APG_Related>());
  // The function just added answers true for 1 as well, but the family's own entry was registered
  // earlier and is found first. For 9 no family entry matches, so the search reaches the new one.
  // A general fallback must therefore be registered after the specific roots.
  EXPECT_EQ(R::GetRootAPGFor(material, TValue::FromInteger(1)), APGClass<TTestMX_RootAPG_Diamond>());
  EXPECT_EQ(R::GetRootAPGFor(material, TValue::FromInteger(9)), APGClass<TTestMX_APG_Related>());
}

TEST_F(RegistriesTest, AMissingRootRaisesWithTheMaterialClass) {
  // No root of the family answers to 16, and a missing root is an error, not a null result.
  EXPECT_EQ(MessageRaisedBy<EMaterialXRegistries>([&] { R::GetRootAPGFor(material, TValue::FromInteger(16)); }),
            "Cannot find the registered root associated parameter group for \"TTestMX_Material\"");
  // Registered by class: a descendant has no root of its own.
  EXPECT_EQ(MessageRaisedBy<EMaterialXRegistries>(
                [&] { R::GetRootAPGFor(&TTestMX_DerivedMaterial::StaticClassType(), TValue::FromInteger(1)); }),
            "Cannot find the registered root associated parameter group for \"TTestMX_DerivedMaterial\"");
}

TEST_F(RegistriesTest, RootsAndCollectionsSitInTheObjectClassRegistryUntilCleared) {
  // The type name is the class name without its leading T: TTestMX_RootAPG_Diamond is found as
  // "TestMX_RootAPG_Diamond".
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("TestMX_RootAPG_Diamond"), APGClass<TTestMX_RootAPG_Diamond>());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("TestMX_Collection_Root"),
            &TTestMX_Collection_Root::StaticClassType());
  // Clearing has to take the classes out of the object class registry too, not just empty the
  // registries' own tables; the checks below cover both, and the constructors as well.
  R::ClearRegistries();
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("TestMX_RootAPG_Diamond"), nullptr);
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("TestMX_Collection_Root"), nullptr);
  EXPECT_EQ(MessageRaisedBy([&] { R::GetRootAPGFor(material, TValue::FromInteger(1)); }),
            "Cannot find the registered root associated parameter group for \"TTestMX_Material\"");
  // The return value tells whether a constructor was found. The last argument limits the search to
  // the group itself, without its dependencies.
  EXPECT_FALSE(R::EnumerateParametersConstructorsFor(
      APGClass<TTestMX_APG_Left>(), mxpctPersistent, [](TMXParametersConstructor*) {}, false));
  // The start may run again.
  RegisterTestFamily();
  // Registering the family again works because the clearing removed the earlier entries; anything
  // left behind could run into the duplicate checks for factories, constructors and organizers.
  EXPECT_EQ(R::GetRootAPGFor(material, TValue::FromInteger(1)), APGClass<TTestMX_RootAPG_Diamond>());
}

// Reports direct children, not deeper descendants: the test below finds GrandChild under Child and
// not under Root.
std::vector<std::string> SubCollectionsOf(const TMXPropertyCollectionClass* AClass) {
  std::vector<std::string> names;
  R::EnumerateRegisteredMXPropertySubCollections(
      AClass, [&](const TMXPropertyCollectionClass* AChild) { names.push_back(AChild->ClassName()); });
  return names;
}

TEST_F(RegistriesTest, CollectionsRegisterTheirParentsFirstAndOnce) {
  // The family registered GrandChild, then Sibling: Root got Child first.
  EXPECT_EQ(SubCollectionsOf(&TTestMX_Collection_Root::StaticClassType()),
            (std::vector<std::string>{"TTestMX_Collection_Child", "TTestMX_Collection_Sibling"}));
  EXPECT_EQ(SubCollectionsOf(&TTestMX_Collection_Child::StaticClassType()),
            (std::vector<std::string>{"TTestMX_Collection_GrandChild"}));
  // Twice, or a parent after its child: nothing changes.
  R::RegisterMXPropertyCollection(&TTestMX_Collection_Sibling::StaticClassType());
  // Root already has its place as the parent of Child, so registering it late must neither move
  // its children nor list them twice.
  R::RegisterMXPropertyCollection(&TTestMX_Collection_Root::StaticClassType());
  EXPECT_EQ(SubCollectionsOf(&TTestMX_Collection_Root::StaticClassType()),
            (std::vector<std::string>{"TTestMX_Collection_Child", "TTestMX_Collection_Sibling"}));
  // A class without children gives an empty walk and no error. That holds for a collection at the
  // end of a chain as well as for one without registered descendants.
  EXPECT_TRUE(SubCollectionsOf(&TTestMX_Collection_GrandChild::StaticClassType()).empty());
  EXPECT_TRUE(SubCollectionsOf(&TTestMX_Collection_Derived::StaticClassType()).empty());

  // The kind comes from the top of the chain.
  EXPECT_EQ(R::GetConstructorTypeFor(&TTestMX_Collection_GrandChild::StaticClassType()), mxpctPersistent);
  EXPECT_EQ(R::GetConstructorTypeFor(&TTestMX_Collection_Derived::StaticClassType()), mxpctDerived);
  // TMXPropertyCollection lies above both the persistent and the derived chain, so no kind can be
  // found for it and the lookup raises.
  EXPECT_EQ(MessageRaisedBy([] { R::GetConstructorTypeFor(&TMXPropertyCollection::StaticClassType()); }),
            "Cannot find constructor type for property collection of class \"TMXPropertyCollection\"");
}

TEST_F(RegistriesTest, FactoryFunctionsByTheMaterialsOwnClass) {
  auto m = NewMaterial(nullptr);
  EXPECT_EQ(R::GetFactoryFunctionsFor(m.get()), &TTestMX_FactoryFunctions::StaticClassType());
  auto other = TTestMX_OtherMaterial::Create(nullptr);
  // Unlike a missing root, missing factory functions are reported as a null pointer, so callers
  // have to test the result.
  EXPECT_EQ(R::GetFactoryFunctionsFor(other.get()), nullptr);
  // The duplicate check looks at the material class alone: a different factory class is refused
  // too, and the first one stays in force, as the next check shows.
  EXPECT_EQ(
      MessageRaisedBy([&] { R::RegisterFactoryFunctions(material, &TMaterialXFactoryFunctions::StaticClassType()); }),
      "Duplicates not allowed");
  EXPECT_EQ(R::GetFactoryFunctionsFor(m.get()), &TTestMX_FactoryFunctions::StaticClassType());
}

TEST_F(RegistriesTest, ConstructorsAndOrganizersOverTheClosure) {
  std::vector<std::string> names;
  const auto collect = [&](TMXParametersConstructor* AConstructor) { names.push_back(AConstructor->ClassName()); };
  // The closure is Diamond, Left, Right, Bottom. Left and Bottom own a persistent constructor, so
  // the names arrive in that order, and groups without one are passed over silently.
  EXPECT_TRUE(
      R::EnumerateParametersConstructorsFor(APGClass<TTestMX_RootAPG_Diamond>(), mxpctPersistent, collect, true));
  EXPECT_EQ(names, (std::vector<std::string>{"LeftPersistent", "BottomPersistent"}));
  names.clear();
  // The diamond has no constructor of its own, so the search without dependencies returns false.
  // It also must not call the callback: names was cleared before and is compared with a single
  // entry after the next call.
  EXPECT_FALSE(
      R::EnumerateParametersConstructorsFor(APGClass<TTestMX_RootAPG_Diamond>(), mxpctPersistent, collect, false));
  EXPECT_TRUE(R::EnumerateParametersConstructorsFor(APGClass<TTestMX_RootAPG_Diamond>(), mxpctDerived, collect, true));
  EXPECT_EQ(names, (std::vector<std::string>{"LeftDerived"}));

  // By material: a root without any raises, a material without root does nothing.
  auto leafMaterial = NewMaterial(APGClass<TTestMX_APG_Leaf>());
  // The messages below quote this name, so it has to be set before the calls that raise.
  leafMaterial->SetName("Sand");
  EXPECT_EQ(MessageRaisedBy<EMaterialXRegistries>(
                [&] { R::EnumerateParametersConstructorsFor(leafMaterial.get(), mxpctPersistent, collect); }),
            "Cannot find parameter constructor for material of class \"Sand\", parameter group \"TTestMX_APG_Leaf\"");
  EXPECT_EQ(MessageRaisedBy<EMaterialXRegistries>([&] {
              R::EnumerateParametersOrganizersFor(leafMaterial.get(), mxpctDerived,
                                                  [](TMXAssociatedParameterGroupOrganizerClass) {});
            }),
            "Cannot find parameter organizer for material of class \"Sand\", parameter group \"TTestMX_APG_Leaf\"");
  // With a null root there is no closure to search, so the missing constructor is no error here,
  // in contrast to the leaf material above.
  auto bare = NewMaterial(nullptr);
  names.clear();
  R::EnumerateParametersConstructorsFor(bare.get(), mxpctPersistent, collect);
  EXPECT_TRUE(names.empty());

  // Duplicates raise; the refused constructor is freed, the registered one stays.
  EXPECT_EQ(MessageRaisedBy([] {
              // Ownership of the new constructor passes into the call through the unique_ptr, so
              // the caller has nothing left to free when the registration raises.
              R::RegisterMXParametersConstructor(APGClass<TTestMX_APG_Left>(), mxpctPersistent,
                                                 std::make_unique<TTestMX_Constructor>("Second"));
            }),
            "Duplicates not allowed");
  EXPECT_EQ(MessageRaisedBy([] {
              // The organizer class offered here belongs to Bottom, but the clash is about the
              // slot: Left already has a derived organizer, and a group holds one per kind.
              R::RegisterMXParametersOrganizer(APGClass<TTestMX_APG_Left>(), mxpctDerived,
                                               &TTestMX_Organizer_BottomDerived::StaticClassType());
            }),
            "Duplicates not allowed");
}

TEST_F(RegistriesTest, ReverseLookups) {
  TMXParametersConstructor* left = nullptr;
  R::EnumerateParametersConstructorsFor(
      APGClass<TTestMX_APG_Left>(), mxpctDerived, [&](TMXParametersConstructor* AConstructor) { left = AConstructor; },
      false);
  // The pointer stays null if the callback never ran. The assertion ends the test at that point,
  // before the lookups and the message that need a constructor.
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(R::GetAssociatedParameterGroupClassOf(mxpctDerived, left), APGClass<TTestMX_APG_Left>());
  // The kind is part of the key. This constructor is registered as derived, so looking it up as
  // persistent raises even though it exists.
  EXPECT_EQ(MessageRaisedBy([&] { R::GetAssociatedParameterGroupClassOf(mxpctPersistent, left); }),
            "APG for constructor \"LeftDerived\" could not be found.");
  EXPECT_EQ(R::GetAssociatedParameterGroupClassOf(mxpctDerived, &TTestMX_Organizer_BottomDerived::StaticClassType()),
            APGClass<TTestMX_APG_Bottom>());
  EXPECT_EQ(MessageRaisedBy([&] {
              R::GetAssociatedParameterGroupClassOf(mxpctPersistent,
                                                    &TTestMX_Organizer_BottomDerived::StaticClassType());
            }),
            "APG for organizer \"TTestMX_Organizer_BottomDerived\" could not be found.");
}

TEST_F(RegistriesTest, StructureChangingPropertiesOfTheDerivedOrganizersInDependencyOrder) {
  auto m = NewMaterial(APGClass<TTestMX_RootAPG_Diamond>());
  // The entry put in beforehand shows that the list version appends and leaves existing content
  // alone.
  std::vector<std::string> list{"Kept"};
  R::PopulateWithStructuralChangingProperties(list, m.get());
  EXPECT_EQ(list, (std::vector<std::string>{"Kept", "SoilModel", "DllFile", "ModelInDll"}));
  std::set<std::string> set;
  R::PopulateWithStructuralChangingProperties(set, m.get());
  // A std::set sorts its strings, so DllFile comes first here, while the list above keeps the
  // dependency order and starts with SoilModel.
  EXPECT_EQ(set, (std::set<std::string>{"DllFile", "ModelInDll", "SoilModel"}));
  auto bare = NewMaterial(nullptr);
  // The list is emptied first, so the check after the call proves that a material without a root
  // adds nothing.
  list.clear();
  R::PopulateWithStructuralChangingProperties(list, bare.get());
  EXPECT_TRUE(list.empty());
}

TEST_F(RegistriesTest, ConfigurationRulesPerGroupAndProperty) {
  // A borrowed pointer to a table that stays owned by the registry. A failed lookup sets it to
  // null, even if it held a table before, as the check for the Right group shows.
  const TDictionary<std::string, std::unique_ptr<TIPConfigurationFunctor>>* rules = nullptr;
  ASSERT_TRUE(R::TryGetMXIPConfigurationRegistryFor(APGClass<TTestMX_APG_Left>(), rules));
  EXPECT_EQ(rules->Keys(), (std::vector<std::string>{"E", "nu", "Model"}));
  // Rules for one property share one functor: E carries a visibility and a mutability rule but no
  // rule for valid enumeration values, so that getter is empty and must be tested before it is
  // called.
  const auto& e = *rules->Items("E");
  EXPECT_EQ(e.IPName(), "E");
  ASSERT_TRUE(e.VisibilityGetter() && e.MutabilityGetter());
  EXPECT_FALSE(e.ValidEnumsGetter());
  EXPECT_EQ(e.VisibilityGetter()(nullptr), mxvHidden);
  // The values come back as 2, 0, unsorted, so the order a rule gives is kept.
  EXPECT_EQ(rules->Items("Model")->ValidEnumsGetter()(nullptr).ValidEnumValues, (std::vector<std::int32_t>{2, 0}));
  EXPECT_FALSE(R::TryGetMXIPConfigurationRegistryFor(APGClass<TTestMX_APG_Right>(), rules));
  EXPECT_EQ(rules, nullptr);

  // A second visibility rule for the same group and property raises at registration.
  EXPECT_EQ(MessageRaisedBy<EConfiguratorException>([] {
              R::RegisterMXIPConfigurationFunctions(APGClass<TTestMX_APG_Left>(),
                                                    &TTestMX_ConfigGroup_MoreOfE::StaticClassType());
            }),
            "Cannot register visibility function for E. Duplicate entries are not allowed in MaterialX IP "
            "Configuration Registry");
  // For another group the same rule is welcome.
  R::RegisterMXIPConfigurationFunctions(APGClass<TTestMX_APG_Bottom>(),
                                        &TTestMX_ConfigGroup_MoreOfE::StaticClassType());

  // A material's rules follow its closure's order.
  auto m = NewMaterial(APGClass<TTestMX_RootAPG_Diamond>());
  std::vector<std::string> seen;
  // Left delivers E, nu and Model, Right has no rules, and Bottom adds the E rule registered just
  // above. E is therefore seen twice, because rules of different groups are not merged. Model
  // shows no suffix because it has just an enumeration rule, which this callback does not mark.
  R::EnumerateMXIPConfigurationFunctionsFor(m.get(), [&](const std::string& AName, TIPConfigurationFunctor* AFunctor) {
    seen.push_back(AName + (AFunctor->VisibilityGetter() ? "+v" : "") + (AFunctor->MutabilityGetter() ? "+m" : ""));
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"E+v+m", "nu+m", "Model", "E+v"}));
}

// Works on a functor alone, without any registry. The name passed to the constructor is what the
// error messages quote.
TEST(ConfigurationFunctor, EachRuleKindIsWrittenOnce) {
  TIPConfigurationFunctor functor("K0");
  functor.SetMutabilityGetter([](TQvxMaterialX*) { return mxmMutable; });
  functor.SetValidEnumsGetter([](TQvxMaterialX*) { return TEnumValuesInfo({1}); });
  EXPECT_EQ(MessageRaisedBy([&] { functor.SetMutabilityGetter([](TQvxMaterialX*) { return mxmReadOnly; }); }),
            "Cannot register mutability function for K0. Duplicate entries are not allowed in MaterialX IP "
            "Configuration Registry");
  EXPECT_EQ(MessageRaisedBy([&] { functor.SetValidEnumsGetter([](TQvxMaterialX*) { return TEnumValuesInfo(); }); }),
            "Cannot register valid enumeration function for K0. Duplicate entries are not allowed in MaterialX IP "
            "Configuration Registry");
  // The first rule stays.
  EXPECT_EQ(functor.MutabilityGetter()(nullptr), mxmMutable);
}

// Registers no family, so the relations listed are exactly the ones a test adds itself and the
// counts can be exact.
struct RelationsTest : testing::Test {
  ScopedMaterialXFramework framework;
  static std::vector<std::string> All() {
    std::vector<std::string> relations;
    R::EnumInterAPGParameterRelations([&](TMXAPGClassRef AClass, const std::string& AMaster, const std::string& ASlave,
                                          TMXParameterRelationType AType) {
      // Twelve characters are the length of "TTestMX_APG_", so TTestMX_APG_Left becomes "Left".
      // This suits the APG classes used here; a RootAPG class would keep part of its prefix.
      relations.push_back(AClass->ClassName().substr(12) + ":" + AMaster + ">" + ASlave + ":" +
                          std::string(EnumName(AType)));
      // False asks for the next relation; returning true would end the walk after the first entry.
      return false;
    });
    return relations;
  }
};

TEST_F(RelationsTest, RelationsInRegistrationOrderByKind) {
  const auto* left = APGClass<TTestMX_APG_Left>();
  // The three lists are the get, set and config slaves of KRef. They unfold into four relations, 2
  // + 1 + 1, in that order, and an entry is stored per master, slave and kind.
  R::RegisterAPGParameterRelations(left, "KRef", {"GRef", "nu"}, {"E"}, {"Drainage"});
  R::RegisterAPGParameterGetAndSetRelation(APGClass<TTestMX_APG_Right>(), "phi", {"c"}, {"psi"});
  EXPECT_EQ(All(), (std::vector<std::string>{"Left:KRef>GRef:mxprtGet", "Left:KRef>nu:mxprtGet", "Left:KRef>E:mxprtSet",
                                             "Left:KRef>Drainage:mxprtConfig", "Right:phi>c:mxprtGet",
                                             "Right:phi>psi:mxprtSet"}));
  // The walk stops at the first true.
  int calls = 0;
  // Six relations are registered at this point, yet a callback that answers true is called once.
  R::EnumInterAPGParameterRelations(
      [&](TMXAPGClassRef, const std::string&, const std::string&, TMXParameterRelationType) {
        ++calls;
        return true;
      });
  EXPECT_EQ(calls, 1);
}

TEST_F(RelationsTest, SelfRelationsAndDuplicatesOfOneKindRaise) {
  const auto* left = APGClass<TTestMX_APG_Left>();
  R::RegisterAPGParameterGetRelation(left, "KRef", {"GRef"});
  EXPECT_EQ(MessageRaisedBy<EMaterialXRegistries>([&] { R::RegisterAPGParameterGetRelation(left, "KRef", {"GRef"}); }),
            "Cannot add relation between parameters \"KRef\" and \"GRef\", is already defined.");
  // Another kind, or another group: accepted.
  R::RegisterAPGParameterSetRelation(left, "KRef", {"GRef"});
  R::RegisterAPGParameterGetRelation(APGClass<TTestMX_APG_Right>(), "KRef", {"GRef"});
  // Names compare exactly.
  R::RegisterAPGParameterGetRelation(left, "kref", {"GRef"});
  EXPECT_EQ(MessageRaisedBy<EMaterialXRegistries>([&] { R::RegisterAPGParameterConfigRelation(left, "E", {"E"}); }),
            "Cannot add self relation for parameter \"E\". Self relation is not allowed.");
  // The four that remain are the get and the set relation of KRef on Left, the get relation on
  // Right, and the one for lower-case kref. The two refused calls left nothing behind.
  EXPECT_EQ(All().size(), 4u);
}

// A name that belongs to no group yields itself, so the result is not empty even for unknown
// names.
std::vector<std::string> AliasesOf(const std::string& AName) {
  std::vector<std::string> names;
  R::EnumerateAliasesOf(AName, [&](const std::string& AAlias) { names.push_back(AAlias); });
  return names;
}

// The context is the base material class, where the transferred aliases are looked up. A lookup
// through a derived material class finds them too, as a test below checks.
struct AliasesTest : testing::Test {
  ScopedMaterialXFramework framework;
  const TQvxObservableObjectClass* context = &TQvxMaterialX::StaticClassType();
};

TEST_F(AliasesTest, GroupsOfMastersAndAliases) {
  R::RegisterAlias("a", "b");
  // b is an alias: refused as a master.
  EXPECT_EQ(MessageRaisedBy([] { R::RegisterAlias("b", "c"); }),
            "Aliasing has too many levels: \"b\" is both an alias and a master.");
  EXPECT_EQ(MessageRaisedBy([] { R::RegisterAlias("x", "a"); }),
            "Aliasing has too many levels: \"a\" is both an alias and a master.");
  // A second master for the alias b joins b's group.
  R::RegisterAlias("c", "b");
  // Masters come first and aliases after them, within each part in order of registration. The
  // result does not depend on which member is asked for: c gives the same list here as b does
  // below.
  EXPECT_EQ(AliasesOf("c"), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(AliasesOf("unknown"), (std::vector<std::string>{"unknown"}));
  // Registering a pair of one group again changes nothing.
  R::RegisterAlias("a", "b");
  EXPECT_EQ(AliasesOf("b"), (std::vector<std::string>{"a", "c", "b"}));

  // Two separate groups, p with q and r with s. Linking p to s would have to join them, which
  // raises, and the group of s is unchanged afterwards.
  R::RegisterAlias("p", "q");
  R::RegisterAlias("r", "s");
  EXPECT_EQ(MessageRaisedBy([] { R::RegisterAlias("p", "s"); }), "NYI: Master/alias group merging");
  EXPECT_EQ(AliasesOf("s"), (std::vector<std::string>{"r", "s"}));
}

TEST_F(AliasesTest, TheTransferTurnsGroupsIntoTheMaterialsAliases) {
  R::RegisterAlias("a", "b");
  R::RegisterAlias("c", "b");
  R::RegisterAlias("KRef", "K");
  R::RegisterAlias("KRef", "Kref2");
  // The pairs are held as groups of masters and aliases until this call; the alias registry needs
  // one master per name, so each group has to be brought into that form.
  R::TransferAliasesToIPRegistry();
  // One alias with two masters: a and c become aliases of b.
  EXPECT_EQ(TIPAliasRegistry::GetAliasesInContext(context, "b"), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(context, "c"), "b");
  // A group that already has one master keeps it, with its aliases in the order they were
  // registered.
  EXPECT_EQ(TIPAliasRegistry::GetAliasesInContext(context, "KRef"), (std::vector<std::string>{"K", "Kref2"}));
  // Every registration marks the context stale: the next lookup brings the new alias.
  R::RegisterAlias("phi", "Phi");
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(&TTestMX_Material::StaticClassType(), "Phi"), "phi");
  // Several masters and several aliases: not reported.
  R::RegisterAlias("m1", "x1");
  R::RegisterAlias("m2", "x1");
  R::RegisterAlias("m2", "x2");
  std::vector<std::string> reported;
  R::PropertyNameAliases().EnumerateAliases(
      [&](const std::string& AName, const std::vector<std::string>&) { reported.push_back(AName); });
  // The first group appears under b, its single alias, and not under a or c. The groups that can
  // be reported follow in registration order.
  EXPECT_EQ(reported, (std::vector<std::string>{"b", "KRef", "phi"}));
}

TEST_F(AliasesTest, RelationsAsAliasesRegisterTheGetSlaves) {
  const auto* left = APGClass<TTestMX_APG_Left>();
  // The two get slaves join the group of E50Ref, while the set slave Eur stays outside it and is
  // found alone.
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(left, "E50Ref", {"E50", "E50RefDirect"}, {"Eur"});
  EXPECT_EQ(AliasesOf("E50"), (std::vector<std::string>{"E50Ref", "E50", "E50RefDirect"}));
  EXPECT_EQ(AliasesOf("Eur"), (std::vector<std::string>{"Eur"}));
  R::RegisterAPGParameterRelations_AsAlias(left, "G", {"GRef"}, {}, {"nu"});
  R::RegisterAPGParameterGetRelation_AsAlias(left, "H", {"HRef"});
  EXPECT_EQ(AliasesOf("GRef"), (std::vector<std::string>{"G", "GRef"}));
  EXPECT_EQ(AliasesOf("HRef"), (std::vector<std::string>{"H", "HRef"}));
}

TEST(StartupRegistration, RegistersAndTransfersOnlyWhileTheFrameworkIsInUse) {
  ScopedMaterialXFramework framework;
  // Registers the family and one alias, so a run can be judged both by its roots and by its
  // aliases.
  const auto registerFamily = [] {
    RegisterTestFamily();
    R::RegisterAlias("KRef", "K");
  };
  {
    ScopedToggles toggles;
    SetHiddenSetting("USE_LEGACY_MATERIALS", true);
    RunMaterialXStartupRegistration(registerFamily);
    EXPECT_EQ(MessageRaisedBy([] { R::GetRootAPGFor(&TTestMX_Material::StaticClassType(), TValue::FromInteger(1)); }),
              "Cannot find the registered root associated parameter group for \"TTestMX_Material\"");
  }
  {
    // With client type mxcgtNone the framework is not in use, so the alias of the callback must be
    // missing and K stands alone.
    ScopedMaterialXClient none(mxcgtNone);
    RunMaterialXStartupRegistration(registerFamily);
    EXPECT_EQ(AliasesOf("K"), (std::vector<std::string>{"K"}));
  }
  ScopedMaterialXClient client(mxcgt3D);
  // Both conditions are met now. It also matters that the two runs above registered nothing: a
  // family already present would make this run hit the duplicate checks.
  RunMaterialXStartupRegistration(registerFamily);
  EXPECT_EQ(R::GetRootAPGFor(&TTestMX_Material::StaticClassType(), TValue::FromInteger(2)),
            APGClass<TTestMX_APG_CycleA>());
  // The alias is visible in the IP registry although the test never calls the transfer itself.
  EXPECT_EQ(TIPAliasRegistry::GetAliasesInContext(&TQvxMaterialX::StaticClassType(), "KRef"),
            (std::vector<std::string>{"K"}));
}

TEST(RegistriesScope, TheGuardPutsTheRegistriesOfBeforeBack) {
  auto* client = TMaterialXClient_Abstract::Instance();
  {
    ScopedMaterialXFramework framework(mxcgt2D);
    EXPECT_TRUE(MaterialXClient().Is2D());
    // Frees the client inside the scope. The guard must still bring back the earlier client at its
    // end, which the comparison with the remembered pointer checks.
    TMaterialXClient_Abstract::FreeInstance();
  }
  EXPECT_EQ(TMaterialXClient_Abstract::Instance(), client);
  ScopedMaterialXFramework outer;
  RegisterTestFamily();
  R::RegisterAlias("a", "b");
  {
    ScopedMaterialXFramework inner;
    // The inner scope starts empty: the root and the alias of the outer scope are hidden while it
    // is open.
    EXPECT_EQ(MessageRaisedBy([] { R::GetRootAPGFor(&TTestMX_Material::StaticClassType(), TValue::FromInteger(1)); }),
              "Cannot find the registered root associated parameter group for \"TTestMX_Material\"");
    EXPECT_EQ(AliasesOf("b"), (std::vector<std::string>{"b"}));
    // The inner scope may register the same family; its classes leave the class registry at its end.
    RegisterTestFamily();
  }
  // From here on the outer registrations are tested after the inner scope has closed: roots,
  // constructors, collections and aliases must be back without registering anything again.
  EXPECT_EQ(R::GetRootAPGFor(&TTestMX_Material::StaticClassType(), TValue::FromInteger(1)),
            APGClass<TTestMX_RootAPG_Diamond>());
  EXPECT_TRUE(R::EnumerateParametersConstructorsFor(
      APGClass<TTestMX_APG_Left>(), mxpctDerived, [](TMXParametersConstructor*) {}, false));
  // The class registry needs its own check, because both scopes registered the same classes: the
  // end of the inner one removes them, so the outer ones have to be entered again.
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("TestMX_Collection_Root"),
            &TTestMX_Collection_Root::StaticClassType());
  EXPECT_EQ(AliasesOf("b"), (std::vector<std::string>{"a", "b"}));
  // The alias of the outer scope must also be known to the IP alias registry again, not just to
  // the groups checked in the line before.
  EXPECT_EQ(TIPAliasRegistry::GetMasterInContext(&TQvxMaterialX::StaticClassType(), "b"), "a");
}

}  // namespace materialx_registries_test
