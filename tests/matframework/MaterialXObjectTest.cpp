/*
 * Exercises a material as a tree of property collections under internal, user and global roots,
 * together with the list that holds materials and the read-only view on one. The tests write
 * values mostly through TMaterialXTools and then read the effect from the material: its fields,
 * derived values, structure serial, and the counts of hooks and rules that ran. A change in a
 * nested collection raises a depth shared with its root, and the rules are applied when the
 * outermost change ends. Parameter snapshots, by contrast, are copies that later changes do not
 * reach.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "model/AccessStrategyIP_Model.h"
#include "objects/SystemOfUnits.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx {
namespace {

using namespace test::mxtree;

// GoogleTest builds a new fixture object for each test, so values written to Material in one test
// do not reach the next. User returns a plain pointer that stays valid only while the property's
// collection exists.
struct MaterialXObjectTest : ::testing::Test, TreeMaterialFixture {
  TQvxIntrinsicProperty* User(const std::string& AName) {
    return TMaterialXTools::GetUserPropertyFrom(Material.get(), AName);
  }
};

TEST_F(MaterialXObjectTest, BareMaterialHasNoCollectionsAndNoObservedSubject) {
  // The second argument false asks for a material without collections, the starting point for the
  // null and zero answers below.
  QvxPtr<TTreeMX_Material> bare = NewMaterial("Bare", false);
  EXPECT_EQ(bare->GetInternalMXPropertyCollection(), nullptr);
  EXPECT_EQ(bare->GetUserMXPropertyCollection(), nullptr);
  EXPECT_EQ(bare->GetGlobalMXPropertyCollection(), nullptr);
  // Reattaching with no user collection has to be harmless and leave no observed subject behind.
  bare->ReattachUserPropertiesObserver();
  EXPECT_EQ(bare->UsersPropertiesObserverSubjectCount(), 0);
  EXPECT_EQ(bare->RootAPGClass(), nullptr);
  // Nothing to find: the typed reader names the property.
  EXPECT_THROW(
      {
        try {
          bare->GetIdentification();
        } catch (const EMaterialXTools& e) {
          // The text is checked inside, then the exception is thrown again so that EXPECT_THROW
          // can check its type. Without the rethrow the outer check would see no exception and
          // fail.
          EXPECT_STREQ(e.what(), "Property \"Identification\" cannot be found.");
          throw;
        }
      },
      EMaterialXTools);
}

TEST_F(MaterialXObjectTest, TopLevelCollectionsAreFoundByNameInAnyCase) {
  // Comparing the addresses of class objects asks for exactly this class; a descendant would not
  // pass.
  EXPECT_EQ(&Material->GetInternalMXPropertyCollection()->ClassType(), &TTreeMX_Internal::StaticClassType());
  EXPECT_EQ(&Material->GetUserMXPropertyCollection()->ClassType(), &TTreeMX_User::StaticClassType());
  EXPECT_EQ(&Material->GetGlobalMXPropertyCollection()->ClassType(), &TTreeMX_Global::StaticClassType());
  EXPECT_EQ(Material->FindTopLevelCollection("user"), Material->GetUserMXPropertyCollection());
  // Nested collections are not top level.
  EXPECT_EQ(Material->FindTopLevelCollection("Strength"), nullptr);
  // The user collection is the one observed subject; the bare material above has none.
  EXPECT_EQ(Material->UsersPropertiesObserverSubjectCount(), 1);
}

TEST_F(MaterialXObjectTest, IdentificationIsTheDerivedTextAndJoinsTheName) {
  EXPECT_EQ(Material->GetIdentification(), "Sand");
  // The derived text comes first and the object's name follows in brackets: "Sand" and
  // "Material_1" give "Sand [Material_1]".
  EXPECT_EQ(Material->GetIdentificationAndName(), "Sand [Material_1]");
  EXPECT_EQ(Material->GetDescriptiveCaption(), "Sand [Material_1]");
  Material->SetIdentification("Clay");
  // The setter writes through the derived property into the field behind it.
  EXPECT_EQ(Material->FIdentification, "Clay");
  // The own, not published identification is a different property.
  EXPECT_EQ(Material->Property<TIPText>("Identification")->GetValue(), "<NoName>");
}

TEST_F(MaterialXObjectTest, ClassLevelNamesAndTheirDefaults) {
  EXPECT_EQ(TTreeMX_Material::StaticClassType().GetMaterialXTypeName(), "Tree");
  EXPECT_EQ(TTreeMX_Material::StaticClassType().GetDescriptiveMaterialXTypeName(), "Tree");
  EXPECT_EQ(TTreeMX_Material::StaticClassType().GetMaterialXGroupName(), "Trees");
  EXPECT_EQ(TTreeMX_Material::StaticClassType().GetMaterialXClass(), &TTreeMX_Material::StaticClassType());
  const auto& plain = test::mxfamily::TTestMX_Material::StaticClassType();
  try {
    plain.GetMaterialXTypeName();
    // Reached only if the call returns, so a missing exception fails the test instead of passing
    // unseen.
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Implement GetMaterialXTypeName for TTestMX_Material");
  }
  try {
    plain.GetMaterialXGroupName();
    ADD_FAILURE();
  } catch (const Exception& e) {
    // The text names DoGetMaterialGroupName, not the method called above, and is compared
    // literally.
    EXPECT_STREQ(e.what(), "Implement DoGetMaterialGroupName for TTestMX_Material");
  }
  EXPECT_EQ(Material->ClassType().GetObjectTypeName(), "Material");
}

TEST_F(MaterialXObjectTest, SubObjectsPreferDerivedPropertiesOfTheTree) {
  // Phi lives in a nested collection.
  EXPECT_EQ(Material->GetSubObjectByIdentifier("Phi"), User("Phi"));
  // The lookup ignores case and gives the very same object, not a copy.
  EXPECT_EQ(Material->GetSubObjectByIdentifier("phi"), User("Phi"));
  // A persistent name is not a derived one: the inherited lookup answers nothing here.
  EXPECT_EQ(Material->GetSubObjectByIdentifier("Eref"), nullptr);
  TMXPropertyCollection* strength = Strength();
  // Asked of the nested collection, the lookup answers with the same property that a search from
  // the material finds.
  EXPECT_EQ(strength->GetSubObjectByIdentifier("Identification"), User("Identification"));
}

TEST_F(MaterialXObjectTest, AUserPropertyChangeFreesTheConstructionParameters) {
  Material->EnsureConstructionParametersExist();
  TQvxMaterialConstructionParameters* parameters = Material->ConstructionParameters();
  // An ASSERT, because the pointer is dereferenced right below.
  ASSERT_NE(parameters, nullptr);
  EXPECT_EQ(parameters->Property<TIPText>("materialclass")->GetValue(), "TTreeMX_Material");
  // The snapshot's class is known by type name, so that a stored one can be made again.
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName(parameters->ClassType().GetObjectTypeName()),
            &TQvxMaterialConstructionParameters::StaticClassType());
  Material->EnsureConstructionParametersExist();
  // A second call with a snapshot present keeps it; it does not build a fresh one.
  EXPECT_EQ(Material->ConstructionParameters(), parameters);
  // A top-level derived property notifies the "User" collection's observers.
  TMaterialXTools::SetUserPropertyValueFrom(Material.get(), "Shared", 5.0);
  // From here on the local pointer refers to a freed snapshot and must not be used.
  EXPECT_EQ(Material->ConstructionParameters(), nullptr);
  Material->EnsureConstructionParametersExist();
  // The check is against null and not against the old pointer, since a new object may be given the
  // address of the freed one.
  EXPECT_NE(Material->ConstructionParameters(), nullptr);
}

TEST_F(MaterialXObjectTest, TheSnapshotHoldsFrozenCopiesInTheGivenOrder) {
  // The values are given flat, row by row: two values over two columns make one row, with 100.0 in
  // the Stress column.
  TMaterialXTools::SetUserTableValuesFrom(Material.get(), "Curve",
                                          std::vector<TValue>{TValue::FromDouble(0.5), TValue::FromDouble(100.0)});
  Material->FMode = 2;
  QvxPtr<TQvxMaterialConstructionParameters> snapshot =
      TQvxMaterialConstructionParameters::CreateFrom(Material.get(), {"Phi", "Mode", "Curve", "Identification"});
  // After the declared properties ("materialclass" last): the copies, in the
  // order asked, of their stored kinds.
  const int declared = snapshot->IntrinsicPropertyDeclarations()->Count();
  // The copies follow the declared properties, so with four names asked they take the places
  // declared to declared + 3.
  ASSERT_EQ(snapshot->GetIntrinsicPropertiesCount(), declared + 4);
  EXPECT_EQ(snapshot->GetIntrinsicProperty(declared - 1)->Name(), "materialclass");
  std::vector<std::string> names;
  for (int i = declared; i < declared + 4; ++i) {
    names.push_back(snapshot->GetIntrinsicProperty(i)->Name());
    // Phi and Identification are derived in the material, but their copies hold values of their
    // own; a derived copy would follow the material's later changes.
    EXPECT_FALSE(snapshot->GetIntrinsicProperty(i)->IsDerived()) << names.back();
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Phi", "Mode", "Curve", "Identification"}));
  auto* phi = snapshot->Property<TIPDouble>("Phi");
  auto* mode = snapshot->Property<TIPEnumeration>("Mode");
  auto* curve = snapshot->Property<TIPAdvancedTable>("Curve");
  // The typed lookup gives null for a missing name or another kind, so the three pointers are
  // checked before use.
  ASSERT_TRUE(phi && mode && curve);
  EXPECT_EQ(phi->Owner(), snapshot.get());
  // Later changes of the material leave the copies as they were.
  Material->FPhi = 40.0;
  Material->FMode = 0;
  // An empty list of values removes the rows, so the material's table has none while the copy must
  // still have its one.
  TMaterialXTools::SetUserTableValuesFrom(Material.get(), "Curve", std::vector<TValue>{});
  EXPECT_EQ(phi->GetValue(), 30.0);
  EXPECT_EQ(mode->GetIntValue(), 2);
  // The row has to exist before its cell is read in the next step.
  ASSERT_EQ(curve->RowCount(), 1);
  EXPECT_EQ(static_cast<TIPDouble*>(curve->GetCellByName(0, "Stress"))->GetValue(), 100.0);
  EXPECT_EQ(snapshot->Property<TIPText>("Identification")->GetValue(), "Sand");

  // A name the material lacks builds nothing.
  try {
    TQvxMaterialConstructionParameters::CreateFrom(Material.get(), {"Phi", "Nope"});
    ADD_FAILURE() << "no exception";
  } catch (const EMaterialXTools& e) {
    EXPECT_STREQ(e.what(), "Property \"Nope\" cannot be found.");
  }
  // The material's own snapshot asks the installed names source.
  TQvxMaterialConstructionParameters::SetPropertyNamesSource(
      [](TQvxMaterialX*) { return std::vector<std::string>{"Shared"}; });
  Material->EnsureConstructionParametersExist();
  // The source is static and would outlast this test, so it is taken out again once the snapshot
  // is built.
  TQvxMaterialConstructionParameters::SetPropertyNamesSource(nullptr);
  ASSERT_NE(Material->ConstructionParameters()->Property<TIPDouble>("Shared"), nullptr);
  EXPECT_EQ(Material->ConstructionParameters()->Property<TIPDouble>("Shared")->GetValue(), 1.0);
}

TEST_F(MaterialXObjectTest, AutoCompleteShowsThePublishedPropertiesOfAllCollections) {
  std::vector<TQvxObject*> shown = Material->AdditionalObjectsToShow();
  std::vector<std::string> names;
  for (TQvxObject* o : shown) names.push_back(static_cast<TQvxIntrinsicProperty*>(o)->Name());
  EXPECT_TRUE(Material->ShowGlobalNameInAutoComplete());
  // Depth first: each collection's properties before those of its children.
  auto at = [&](const std::string& AName) { return std::find(names.begin(), names.end(), AName) - names.begin(); };
  // For a name that is not shown, at gives names.size(), so a smaller result means the property
  // was found.
  for (const char* name : {"E", "Eref", "Phi", "Mode", "ProjectDepth"}) EXPECT_LT(at(name), names.size()) << name;
  // Eref sits in the nested stiffness collection and therefore comes after the properties of the
  // collection above it.
  EXPECT_LT(at("Label"), at("Eref"));
  // The whole internal tree, nested collections included, comes before the user tree.
  EXPECT_LT(at("Eref"), at("Identification"));
  EXPECT_LT(at("EDerived"), at("Phi"));
  EXPECT_LT(at("Mode"), at("ProjectDepth"));
  // The material's own properties are not among them.
  EXPECT_EQ(std::find(shown.begin(), shown.end(), Material->GetIntrinsicPropertyByName("Colour")), shown.end());
  // A collection without nested collections shows nothing.
  EXPECT_TRUE(Strength()->AdditionalObjectsToShow().empty());
  EXPECT_FALSE(Strength()->ShowGlobalNameInAutoComplete());
}

// ---- the list

struct MaterialXListTest : MaterialXObjectTest {
  QvxPtr<TQvxMaterialXList> List = TQvxMaterialXList::Create(&Manager);
  // The tests keep the materials in QvxPtr variables, so a list that owned its items would free
  // them as well.
  void SetUp() override { List->SetOwnsObjects(false); }
};

TEST_F(MaterialXListTest, IndexOfTypedMaterialCountsExactlyTheClass) {
  QvxPtr<TTreeMX_Material> a = NewMaterial("A", false);
  QvxPtr<test::mxfamily::TTestMX_OtherMaterial> p = test::mxfamily::TTestMX_OtherMaterial::Create(&Manager);
  QvxPtr<TTreeMX_Material> b = NewMaterial("B", false);
  QvxPtr<TTreeMX_Material> outside = NewMaterial("C", false);
  List->Add(a.get());
  List->Add(p.get());
  List->Add(b.get());
  // The result is a position counted from one among items of the same class. With a, p, b in the
  // list, a gives 1 and b gives 2 because p is skipped, while p is the first of its own class.
  EXPECT_EQ(List->IndexOfTypedMaterial(a.get()), 1);
  EXPECT_EQ(List->IndexOfTypedMaterial(b.get()), 2);
  EXPECT_EQ(List->IndexOfTypedMaterial(p.get()), 1);
  // A material outside the list gives the number of items of its class, here 2. That equals the
  // answer for b, so the result alone does not tell whether the material is in the list.
  EXPECT_EQ(List->IndexOfTypedMaterial(outside.get()), 2);
  EXPECT_EQ(List->GetMaterialByUniqueID(b->UniqueID()), b.get());
  EXPECT_EQ(List->GetMaterialByUniqueID(outside->UniqueID()), nullptr);
  // Extract hands the pointer back and takes the item out of the list; the material itself lives
  // on in a.
  EXPECT_EQ(List->Extract(a.get()), a.get());
  EXPECT_EQ(List->Count(), 2);
}

TEST_F(MaterialXListTest, EnumeratorToleratesAShrinkingList) {
  int seen = 0;
  for (TQvxMaterialX* m : List->GetEnumerator()) {
    (void)m;
    ++seen;
  }
  // An empty list gives no step at all.
  EXPECT_EQ(seen, 0);
  std::vector<QvxPtr<TTreeMX_Material>> materials;
  for (const char* name : {"A", "B", "C", "D"}) {
    materials.push_back(NewMaterial(name, false));
    List->Add(materials.back().get());
  }
  std::vector<std::string> names;
  for (TQvxMaterialX* m : List->GetEnumerator()) {
    names.push_back(m->Name());
    // Each step drops the last item.
    List->Delete(List->Count() - 1);
  }
  // Four items at the start: A is visited and D dropped, B is visited and C dropped. Two items are
  // left and the next index is 2, so the loop ends. The enumerator thus has to compare with the
  // current count, not with the count at its start.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
  TQvxMaterialXList::TEnumerator e = List->GetEnumerator();
  while (e.MoveNext()) {}
  // Asking again after the end keeps answering false and does not start over.
  EXPECT_FALSE(e.MoveNext());
}

TEST_F(MaterialXListTest, NonMaterialItemsAreRefusedOnReadAndGroupsEventFires) {
  QvxPtr<TTreeMX_Material> a = NewMaterial("A", false);
  List->Add(a.get());
  // Adding does not check the kind of item; the check comes when the item is read as a material.
  List->Add(Material->GetUserMXPropertyCollection());
  EXPECT_EQ(List->GetMaterialX(0), a.get());
  EXPECT_THROW(List->GetMaterialX(1), EInvalidCast);
  int fired = 0;
  // No handler is set yet, so this call has to pass quietly. It does not count towards the one
  // firing expected below.
  List->NotifyRemoveEmptyGroups();
  List->SetOnNotifyRemoveEmptyGroups([&](TObject* ASender) {
    EXPECT_EQ(ASender, List.get());
    ++fired;
  });
  List->NotifyRemoveEmptyGroups();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(List->ClassType().GetObjectTypeName(), "Materials");
}

// ---- the collections

TEST_F(MaterialXObjectTest, CollectionNamesAliasesAndRoots) {
  TMXPropertyCollection* stiffness =
      TMaterialXTools::GetPropertyCollectionByType(Material.get(), &TTreeMX_Stiffness::StaticClassType());
  ASSERT_NE(stiffness, nullptr);
  // The name is put together: "Tree" is the material's type name, "Persistent" the kind of its
  // constructor, and "Stiffness" its short name.
  EXPECT_EQ(stiffness->ClassType().GetObjectTypeName(), "Tree_Persistent_Stiffness");
  EXPECT_EQ(stiffness->GetRootPropertyCollection(), Material->GetInternalMXPropertyCollection());
  // A top-level collection is its own root, so callers need no special case for it.
  EXPECT_EQ(Material->GetInternalMXPropertyCollection()->GetRootPropertyCollection(),
            Material->GetInternalMXPropertyCollection());
  EXPECT_EQ(stiffness->CollectionClassType().GetConstructorType(), mxpctPersistent);
  EXPECT_EQ(Strength()->CollectionClassType().GetConstructorType(), mxpctDerived);
  EXPECT_TRUE(stiffness->HasAlternativeName("stiffness"));
  // The name has to match in full; a leading part is not enough.
  EXPECT_FALSE(stiffness->HasAlternativeName("stiff"));
  EXPECT_EQ(stiffness->ShortName(), "Stiffness");
  EXPECT_EQ(stiffness->AlternativeCaption(), "Stiffness caption");
  // The strength collection answers with its plain name, where stiffness has a caption of its own.
  EXPECT_EQ(Strength()->AlternativeCaption(), "Strength");
  EXPECT_FALSE(stiffness->CanBeSanelyRemoved());
  EXPECT_FALSE(stiffness->SupportsController());
  // A class without a material class keeps its own type name.
  EXPECT_EQ(test::mxfamily::TTestMX_Collection_Child::StaticClassType().GetObjectTypeName(), "TestMX_Collection_Child");
}

TEST_F(MaterialXObjectTest, AddedPropertiesAreOwnedPhaselessAndChangeTheStructure) {
  TMXPropertyCollection* strength = Strength();
  const std::uint64_t serial = Material->StructureSerial();
  // The property is created with a pointer to its declaration, so the declaration is static and
  // outlives the material that the fixture destroys.
  static TIPDoubleDeclaration declaration("Added", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "Added", -1);
  auto created = TIPDouble::StaticClassType().Create(strength, &declaration);
  // release gives up the ownership held by created, and the new pointer of the base type takes it
  // over into the collection. Exactly one owner remains.
  strength->InsertIntrinsicProperty(
      0, QvxPtr<TQvxIntrinsicProperty>(static_cast<TQvxIntrinsicProperty*>(created.release())));
  EXPECT_GT(Material->StructureSerial(), serial);
  TQvxIntrinsicProperty* added = strength->GetIntrinsicProperty(0);
  EXPECT_EQ(added->Name(), "Added");
  // The declaration is given a default configuration, yet the property ends up with the phaseless
  // strategy.
  EXPECT_EQ(added->AccessStrategyClass(), &TASIP_Model_PhaselessInStaged::StaticClassType());
}

// Properties added at the front, in the middle and at the end, before and after
// the collection gives back its spare room, and some removed again: the places
// keep the order the adds and removals give, the declared ones among them.
TEST_F(MaterialXObjectTest, AddedAndRemovedPropertiesKeepTheirPlacesAcrossCompaction) {
  TMXPropertyCollection* strength = Strength();
  // Lists the names by place, reading declarations instead of properties. A place without a
  // declaration shows as "?", so it appears as a difference in the comparison and not as a null
  // access.
  auto names = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < strength->PropertySlotCount(); ++i) {
      TQvxIntrinsicProperty* made = nullptr;
      bool declaredUnmade = false;
      const TQvxIntrinsicPropertyDeclaration* declaration = strength->PlaceDeclarationAt(i, made, declaredUnmade, true);
      out.push_back(declaration ? declaration->OriginalName() : std::string("?"));
    }
    return out;
  };
  std::vector<std::string> expected = names();
  // The properties point to these declarations. Each one is allocated by itself, so its address
  // stays the same when the vector grows, and static keeps it alive past the collection.
  static std::vector<std::unique_ptr<TIPDoubleDeclaration>> declarations;
  int next = 0;
  auto insert = [&](int AIndex) {
    const std::string name = "Added" + std::to_string(next++);
    declarations.push_back(
        std::make_unique<TIPDoubleDeclaration>(name, TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, name, -1));
    auto created = TIPDouble::StaticClassType().Create(strength, declarations.back().get());
    strength->InsertIntrinsicProperty(
        AIndex, QvxPtr<TQvxIntrinsicProperty>(static_cast<TQvxIntrinsicProperty*>(created.release())));
    // The expected list repeats each insertion after the collection has made it; middle and end
    // take their indices from this list.
    expected.insert(expected.begin() + AIndex, name);
  };
  auto middle = [&] { return static_cast<int>(expected.size()) / 2; };
  auto end = [&] { return static_cast<int>(expected.size()); };
  // Three rounds of four insertions give Added0 to Added11.
  for (int round = 0; round < 3; ++round) {
    insert(0);
    insert(middle());
    insert(end());
    insert(1);
  }
  EXPECT_EQ(names(), expected);
  // Giving back spare room must not move a place; the insertions that follow then have to make
  // room again.
  strength->CompactPropertySlots();
  EXPECT_EQ(names(), expected);
  insert(middle());
  insert(end());
  insert(0);
  EXPECT_EQ(names(), expected);
  // Added3 went in at index 1 of the first round, Added0 at the front before it, and Added13 at
  // the end after the compaction, so the removals touch different regions.
  for (const std::string name : {"Added3", "Added0", "Added13"}) {
    const int place = strength->RemoveIntrinsicPropertyByName(name);
    // A negative place would mean the name was not found; it is ruled out before the place is used
    // as an index.
    ASSERT_GE(place, 0) << name;
    ASSERT_EQ(expected[static_cast<std::size_t>(place)], name);
    expected.erase(expected.begin() + place);
  }
  strength->CompactPropertySlots();
  insert(middle());
  EXPECT_EQ(names(), expected);
  // Finding a property by name still works after the places have shifted.
  EXPECT_EQ(strength->GetIntrinsicPropertyByName("Added14")->Name(), "Added14");
}

// The name cache keeps its record while values change (every derived getter
// looks its inputs up by name), and drops it once a collection comes or goes.
TEST_F(MaterialXObjectTest, ValuesLeaveTheStructureCollectionsChangeIt) {
  // Turns the name cache on for this test; without it the repeated lookups would say nothing about
  // cached records.
  TMaterialXIPCacheScope caching;
  const std::uint64_t serial = Material->StructureSerial();
  TQvxIntrinsicProperty* eref = TMaterialXTools::GetInternalPropertyFromRoot(Material.get(), "Eref");
  ASSERT_NE(eref, nullptr);
  // A stored value in a nested collection, a derived one in another.
  TMaterialXTools::SetInternalPropertyValueFrom(Material.get(), "Eref", 12.0);
  TMaterialXTools::SetUserPropertyValueFrom(Material.get(), "Phi", 33.0);
  EXPECT_EQ(Material->StructureSerial(), serial);
  // The lookup gives the same object as before, so writing values has not replaced the property.
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyFromRoot(Material.get(), "Eref"), eref);
  TMXPropertyCollection* internal = Material->GetInternalMXPropertyCollection();
  // The removal takes Eref along with its collection, so eref must not be used after this step.
  ASSERT_TRUE(internal->RemoveFeatureOfType(&TTreeMX_Stiffness::StaticClassType()));
  EXPECT_GT(Material->StructureSerial(), serial);
  // An outdated cache record would still answer with the removed property; null shows that the
  // record was dropped.
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyFromRoot(Material.get(), "Eref"), nullptr);
  const std::uint64_t removed = Material->StructureSerial();
  AddCollection<TTreeMX_Stiffness>(internal);
  EXPECT_GT(Material->StructureSerial(), removed);
  TQvxIntrinsicProperty* again = TMaterialXTools::GetInternalPropertyFromRoot(Material.get(), "Eref");
  ASSERT_NE(again, nullptr);
  // The new Eref is tied into the tree: the way up from it ends at this material. It is not
  // compared with eref, whose address may have been reused.
  EXPECT_EQ(TMaterialXTools::GetRootMaterialXFrom(again), Material.get());
}

TEST_F(MaterialXObjectTest, NestedChangesReconfigureOnceAfterTheOutermost) {
  // Makes a write to Phi also write Shared, so that a second change starts while the first is
  // still open.
  Material->FPhiWritesShared = true;
  TTreeMX_Strength* strength = Strength();
  TMaterialXTools::SetUserPropertyValueFrom(Material.get(), "Phi", 35.0);
  EXPECT_EQ(Material->FShared, 99.0);
  // Three rules, applied once.
  EXPECT_EQ(TreeRuleCounts().Visibility, 1);
  // Each of the three rules runs once for both changes together. A pass for each change would give
  // 6, and 2 for visibility.
  EXPECT_EQ(TreeRuleCounts().Total(), 3);
  EXPECT_EQ(strength->FHookCalls, 1);
  EXPECT_EQ(strength->FAfterHookCalls, 1);
  EXPECT_FALSE(strength->IsChangeNested());
}

TEST_F(MaterialXObjectTest, NoReconfigurationUnderConstructionOrWithoutRevert) {
  TTreeMX_Strength* strength = Strength();
  Material->SetIsUnderConstruction(true);
  TMaterialXTools::SetUserPropertyValueFrom(Material.get(), "Phi", 31.0);
  Material->SetIsUnderConstruction(false);
  // Under construction the hook still runs, but the rules do not.
  EXPECT_EQ(strength->FHookCalls, 1);
  EXPECT_EQ(TreeRuleCounts().Total(), 0);
  // Revert locked: observers hear, hooks do not run.
  Manager.LockRevert();
  TMaterialXTools::SetUserPropertyValueFrom(Material.get(), "Phi", 32.0);
  Manager.UnlockRevert();
  // The count is still 1 from the first write, so the write under the lock added no hook call.
  EXPECT_EQ(strength->FHookCalls, 1);
  EXPECT_EQ(TreeRuleCounts().Total(), 0);
}

TEST_F(MaterialXObjectTest, ARaisingHookKeepsTheDepthBalancedAndStillReconfigures) {
  Material->FHookRaises = true;
  TTreeMX_Strength* strength = Strength();
  // The exception raised in the hook reaches the caller; the checks below show what was still
  // completed on its way out.
  EXPECT_THROW(TMaterialXTools::SetUserPropertyValueFrom(Material.get(), "Phi", 33.0), Exception);
  EXPECT_FALSE(strength->IsChangeNested());
  EXPECT_EQ(strength->FAfterHookCalls, 1);
  EXPECT_EQ(TreeRuleCounts().Visibility, 1);
  Material->FHookRaises = false;
  TMaterialXTools::SetUserPropertyValueFrom(Material.get(), "Phi", 34.0);
  // A depth left above zero would make this second change count as nested and keep the number at
  // 1.
  EXPECT_EQ(TreeRuleCounts().Visibility, 2);
}

TEST_F(MaterialXObjectTest, ChangeDepthIsSharedByTheWholeTree) {
  TMXPropertyCollection* user = Material->GetUserMXPropertyCollection();
  TTreeMX_Strength* strength = Strength();
  EXPECT_FALSE(user->IsChangeNested());
  // The depth goes 1, 2, 1, 0 over the four calls. Begin and end need not pair up on the same
  // collection, only within the same tree, and the change stays nested until the last end.
  strength->BeginChange();
  EXPECT_TRUE(user->IsChangeNested());
  user->BeginChange();
  strength->EndChange();
  EXPECT_TRUE(strength->IsChangeNested());
  user->EndChange();
  EXPECT_FALSE(strength->IsChangeNested());
  // The internal tree has its own root.
  strength->BeginChange();
  EXPECT_FALSE(Material->GetInternalMXPropertyCollection()->IsChangeNested());
  strength->EndChange();
}

TEST_F(MaterialXObjectTest, AssignCopiesStructureChangingPropertiesAndTheRest) {
  QvxPtr<TTreeMX_Material> copy = NewMaterial("Copy");
  TMaterialXTools::SetInternalPropertyValueFrom(Material.get(), "E", 1234.0);
  Material->SetPropertyQueryFunc([](const std::string&) { return TValue::FromDouble(12.0); });
  copy->Assign(Material.get());
  // Derived values follow the persistent ones copied.
  EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(copy.get(), "EDerived"), 1234.0);
  // The query function was set on the source alone, so 12.0 here shows that Assign makes the
  // answer available to the copy.
  EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(copy.get(), "ProjectDepth"), 12.0);
  // Another root group needs the factory's switch.
  QvxPtr<TTreeMX_Material> bare = NewMaterial("Bare", false);
  // The target has no root class yet, so it can take over that of the source.
  bare->Assign(Material.get());
  EXPECT_EQ(bare->RootAPGClass(), Material->RootAPGClass());
  QvxPtr<test::mxfamily::TTestMX_Material> other = test::mxfamily::TTestMX_Material::Create(&Manager);
  other->SetRootAPGClass(APGClass<test::mxfamily::TTestMX_APG_Leaf>());
  // This target already has a different root class, and Assign raises an exception instead of
  // converting it.
  EXPECT_THROW(other->Assign(Material.get()), Exception);
}

}  // namespace
}  // namespace qvx

namespace qvx {
namespace {

using namespace test::mxtree;

struct MaterialXDataModelViewTest : ::testing::Test, TreeMaterialFixture {};

TEST_F(MaterialXDataModelViewTest, PropertyValuesByKindAndUnits) {
  // Reads through a const reference to the base, so the calls below use only what the view offers.
  const TQvxMaterialX_Virtual& view = *Material;
  Material->FMode = 2;
  Material->FDrained = false;
  EXPECT_EQ(view.GetPropertyValue("Phi", nullptr), 30.0);
  EXPECT_EQ(view.GetPropertyValue("phi", nullptr), 30.0);
  // An enumeration is given as its ordinal, and a boolean as 0.0 or 1.0, since the view returns
  // numbers only.
  EXPECT_EQ(view.GetPropertyValue("Mode", nullptr), 2.0);
  EXPECT_EQ(view.GetPropertyValue("Drained", nullptr), 0.0);
  EXPECT_EQ(view.GetPropertyValue("Identification", nullptr), std::nullopt);
  // An unknown name gives the same empty answer as a text property, so a caller cannot tell the
  // two apart.
  EXPECT_EQ(view.GetPropertyValue("Nope", nullptr), std::nullopt);
  // Persistent parameters are not the view's.
  EXPECT_EQ(view.GetPropertyValue("Eref", nullptr), std::nullopt);
  TSystemOfUnits units;
  // With a system of units passed in, Phi keeps its value of 30.0.
  EXPECT_EQ(view.GetPropertyValue("Phi", &units), 30.0);
  EXPECT_EQ(view.Name(), "Material_1");
  EXPECT_EQ(view.GetMaterialXTypeName(), "Tree");
  EXPECT_EQ(&view.MaterialClass(), &TTreeMX_Material::StaticClassType());
  EXPECT_EQ(view.GetColor(), 0);
}

}  // namespace
}  // namespace qvx
