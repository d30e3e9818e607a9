/*
 * Exercises the building, switching, copying, merging and assigning of materials against a small
 * family of parameter groups registered by the fixture. A root parameter group decides which
 * parameters exist. The factory turns it into an internal tree of stored values and a user tree of
 * derived ones, which the tests read through Stored and Shown. Marks on properties tell whether an
 * object was kept or made anew, and the fixture's manager supplies the undo steps, names and
 * identifiers that are compared. Organizers, constructors and factory functions have to be
 * registered before a material that needs them is built.
 */
#include "materials/framework/core/MaterialXFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/QvxSoilMaterialXPersistentPropertyCollections.h"
#include "materials/framework/core/MaterialXInternalBuilder.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxRevertStacks.h"
#include "objects/QvxUserFeatures.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/TestChecks.h"

using namespace qvx;
using namespace qvx::test;
using namespace qvx::test::mxbuild;

// The message of the E the statement raises ("(nothing raised)" for none).
#define EXPECT_THROW_MSG(Statement, E, Message) EXPECT_EQ(MessageRaisedBy<E>([&] { Statement; }), Message)

namespace materialx_factory_test {

using T = TMaterialXTools;
using F = TMaterialXFactory;

// Finds a collection by its class anywhere in the material's trees, nested ones included. The
// result is null when the material holds none, which some tests check for, so callers that go on
// to use it rely on the class being present.
template <class C>
TMXPropertyCollection* Collection(TQvxMaterialX* AMaterial) {
  return T::GetPropertyCollectionByType(AMaterial, &C::StaticClassType());
}

// The names of a collection's parameters (its own base properties left out), in order.
std::vector<std::string> ParameterNames(TMXPropertyCollection* ACollection) {
  std::vector<std::string> names;
  // Each collection carries base properties of its own besides the parameters. Leaving them out by
  // name lets the tests list just what the organizers placed; the collection itself must not be
  // null.
  const auto& base = TMaterialXFactoryFunctions::BaseFeaturePropertyNames();
  for (int i = 0; i < ACollection->GetIntrinsicPropertiesCount(); ++i)
    if (TQvxIntrinsicProperty* property = ACollection->GetIntrinsicProperty(i))
      if (!base.count(property->Name())) names.push_back(property->Name());
  return names;
}

// Lists the collections directly below the material in their stored order. Features that are not
// property collections are passed over.
std::vector<std::string> TopLevelNames(TQvxMaterialX* AMaterial) {
  std::vector<std::string> names;
  for (int i = 0; i < AMaterial->GetUserFeaturesCount(); ++i)
    if (auto* collection = dynamic_cast<TMXPropertyCollection*>(AMaterial->GetUserFeature(i)))
      names.push_back(collection->CollectionClassType().GetPropertyCollectionName());
  return names;
}

// Marks a property; a property made anew in its place carries no mark.
TQvxIntrinsicProperty* Mark(TQvxIntrinsicProperty* AProperty) {
  // The caption is used because it belongs to the property object and not to its value: a rebuilt
  // property may get its old value back, but it gets the caption of its declaration.
  AProperty->SetCaption("marked");
  return AProperty;
}
// A missing property counts as unmarked, so expecting false here does not by itself prove that the
// property exists; the tests read its value as well.
bool IsMarked(TQvxIntrinsicProperty* AProperty) { return AProperty && AProperty->Caption() == "marked"; }

// Reads the persistent value from the internal tree, whereas Shown below reads the user tree.
// Comparing the two tells whether a derived property follows what is stored.
double Stored(TQvxMaterialX* AMaterial, const std::string& AName) {
  return T::GetInternalPropertyValueFrom(AMaterial, AName);
}
double Shown(TQvxMaterialX* AMaterial, const std::string& AName) {
  return T::GetUserPropertyValueFrom(AMaterial, AName);
}

struct MaterialXFactoryTest : ::testing::Test, BuildFamilyFixture {
  // The backups of AObject the newest undo step keeps.
  int BackupsKeptOf(TQvxObject* AObject) const {
    // Snapshot 0 is the newest step, so this has to be asked before another step is recorded.
    TQvxBaseRevertObjectMapList* step = Manager.RevertStacksManager()->UndoStack()->Snapshot(0);
    int backups = 0;
    for (int i = 0; i < step->Count(); ++i) {
      const auto* record = static_cast<TQvxRevertObjectMap_Memento*>(step->Items(i));
      // A record with an old object holds an earlier state of the new one. A record without one
      // stands for a creation and is not counted, which is how a test tells that a new material
      // was not backed up as well.
      if (record->NewObject() == AObject && record->OldObject()) ++backups;
    }
    return backups;
  }
};

TEST_F(MaterialXFactoryTest, CreatesTheThreeTreesWithTheReportedParametersInOrder) {
  // Model 1 is registered with root A and model 2 with root B, so the number passed to Soil
  // decides which parameters the material has.
  QvxPtr<TQvxMaterialX> soil = Soil(1, "loose sand");
  EXPECT_EQ(TopLevelNames(soil.get()), (std::vector<std::string>{"Internal", "Global", "User"}));
  EXPECT_EQ(soil->RootAPGClass(), APGClass<TBuildMX_SoilRoot_A>());
  // The root's organizer reports first, then the groups in dependency order.
  EXPECT_EQ(ParameterNames(Collection<TMXPropertyCollection_Soil_Persistent_MaterialSet>(soil.get())),
            (std::vector<std::string>{"SoilModel", "DrainageType"}));
  // The user tree can hold more than the internal one: Identification here and G in the stiffness
  // collection are derived and have no stored counterpart.
  EXPECT_EQ(ParameterNames(Collection<TMXPropertyCollection_Soil_Derived_MaterialSet>(soil.get())),
            (std::vector<std::string>{"Identification", "SoilModel", "DrainageType"}));
  EXPECT_EQ(ParameterNames(Collection<TMXPropertyCollection_Soil_Persistent_Stiffness>(soil.get())),
            (std::vector<std::string>{"E", "nu", "Curve"}));
  EXPECT_EQ(ParameterNames(Collection<TMXPropertyCollection_Soil_Derived_Stiffness>(soil.get())),
            (std::vector<std::string>{"E", "nu", "G", "Curve"}));
  // Root A places no shear parameters, yet the collection exists. Collections come from the
  // registered hierarchy and parameters from the groups, so an empty collection is a normal
  // result.
  EXPECT_TRUE(ParameterNames(Collection<TMXPropertyCollection_Soil_Persistent_Strength_Shear>(soil.get())).empty());
  // Defaults from the organizers' initialisers; derived values computed.
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(soil.get(), "SoilModel"),
            TMXSoil_MaterialModel::mxsmmLinearElastic);
  EXPECT_EQ(Stored(soil.get(), "E"), 1000.0);
  EXPECT_EQ(Stored(soil.get(), "psi"), 1.0);
  EXPECT_EQ(Stored(soil.get(), "gammaUnsat"), 17.0);
  // G is E / (2 (1 + nu)). With the defaults E = 1000 and nu = 0.3 the divisor is 2.6, which gives
  // about 384.6.
  EXPECT_NEAR(Shown(soil.get(), "G"), 1000.0 / 2.6, 1e-9);
  EXPECT_EQ(dynamic_cast<TIPAdvancedTable*>(T::GetUserPropertyFrom(soil.get(), "Curve"))->GetRowCount(), 2);
  // The name gives the object name and the identification; the user tree is observed.
  EXPECT_EQ(soil->GetIdentification(), "loose sand");
  // The identification keeps the text as given, while the object name is made from it without the
  // space and with capitals: "loose sand" becomes "LooseSand".
  EXPECT_EQ(soil->Name(), "LooseSand");
  // One subject is the user tree. A count of two after a rebuild would mean that the old tree was
  // still observed, so later tests repeat this check.
  EXPECT_EQ(soil->UsersPropertiesObserverSubjectCount(), 1);
  EXPECT_FALSE(soil->IsUnderConstruction());
  // One undo step named after the class and the root.
  ASSERT_GE(Manager.UndoCount(), 1);
  EXPECT_EQ(Manager.GetUndoName(0), "Create SoilMat based on APG TBuildMX_SoilRoot_A");
}

TEST_F(MaterialXFactoryTest, AnEmptyNameLeavesNameAndIdentificationAlone) {
  QvxPtr<TQvxMaterialX> soil = Soil(1, "");
  // Without a name, the identification stays at its placeholder text and the object name is the
  // generated one, built from the class part "SoilMat" and a number.
  EXPECT_EQ(soil->GetIdentification(), "<NoName>");
  EXPECT_EQ(soil->Name(), "SoilMat_1");
}

TEST_F(MaterialXFactoryTest, AGuidTextGivesThatUniqueIDAndABadOneMakesNothing) {
  const std::string guid = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
  QvxPtr<TQvxMaterialX> soil = F::CreateMaterialXOfClass(&Manager, "Clay", &TQvxSoilMaterialX::StaticClassType(),
                                                         APGClass<TBuildMX_SoilRoot_A>(), nullptr, guid);
  // The identifier in the text is taken over as it is, so a material can be made again under a
  // known identity. Without a text, as for the next soil, a different one is assigned.
  EXPECT_EQ(soil->UniqueID(), TUniqueID::FromText(guid));
  QvxPtr<TQvxMaterialX> plain = Soil(1, "Peat");
  EXPECT_NE(plain->UniqueID(), soil->UniqueID());
  const int undo = Manager.UndoCount();
  EXPECT_THROW(F::CreateMaterialXOfClass(&Manager, "Silt", &TQvxSoilMaterialX::StaticClassType(),
                                         APGClass<TBuildMX_SoilRoot_A>(), nullptr, "not a guid"),
               Exception);
  // The failed creation must not leave a step behind, or the user would meet an undo entry that
  // does nothing.
  EXPECT_EQ(Manager.UndoCount(), undo);
  // The eight kinds have their own creation operations.
  QvxPtr<TQvxMaterialX> beam = F::CreateBeamMaterialX(nullptr, "Pile", APGClass<TBuildMX_BeamRoot_Elastic>());
  // Class types are compared by address: each class has one static class type object, so equal
  // addresses mean the same class.
  EXPECT_EQ(&beam->ClassType(), &TQvxBeamMaterialX::StaticClassType());
  EXPECT_EQ(Stored(beam.get(), "EA"), 5e6);
}

TEST_F(MaterialXFactoryTest, SwitchingKeepsIdenticallyDeclaredValuesAndDefaultsTheRest) {
  QvxPtr<TQvxMaterialX> soil = Soil(1);
  // The values differ from the defaults of both roots, so a value found after the switch was
  // either carried over or reset, with no chance of confusing the two.
  T::SetInternalPropertyValueFrom(soil.get(), "E", 2000.0);
  T::SetInternalPropertyValueFrom(soil.get(), "nu", 0.25);
  T::SetInternalPropertyValueFrom(soil.get(), "gammaUnsat", 18.0);
  T::SetInternalPropertyValueFrom(soil.get(), "psi", 10.0);
  Mark(T::GetInternalPropertyFrom(soil.get(), "E"));
  Mark(T::GetUserPropertyFrom(soil.get(), "E"));
  // Counted after the edits above, so that the difference at the end belongs to the switch alone.
  const int undo = Manager.UndoCount();
  F::ApplyRootAPGTo(soil.get(), APGClass<TBuildMX_SoilRoot_B>());
  EXPECT_EQ(soil->RootAPGClass(), APGClass<TBuildMX_SoilRoot_B>());
  EXPECT_EQ(Stored(soil.get(), "E"), 2000.0);
  EXPECT_EQ(Stored(soil.get(), "nu"), 0.25);
  EXPECT_EQ(Stored(soil.get(), "gammaUnsat"), 18.0);
  // Declared otherwise in the new model: its default; new parameters: theirs.
  EXPECT_EQ(Stored(soil.get(), "psi"), 2.0);
  EXPECT_EQ(Stored(soil.get(), "c"), 5.0);
  EXPECT_EQ(Stored(soil.get(), "phi"), 30.0);
  EXPECT_EQ(Shown(soil.get(), "phi"), 30.0);
  // The derived value is computed from the carried-over ones: 2000 / (2 (1 + 0.25)) = 2000 / 2.5 =
  // 800.
  EXPECT_NEAR(Shown(soil.get(), "G"), 2000.0 / 2.5, 1e-9);
  EXPECT_EQ(Shown(soil.get(), "GravityAcceleration"), 9.81);
  // The unchanged persistent collection stays; the derived ones are new.
  EXPECT_TRUE(IsMarked(T::GetInternalPropertyFrom(soil.get(), "E")));
  EXPECT_FALSE(IsMarked(T::GetUserPropertyFrom(soil.get(), "E")));
  EXPECT_EQ(ParameterNames(Collection<TMXPropertyCollection_Soil_Persistent_Strength_Shear>(soil.get())),
            (std::vector<std::string>{"c", "phi"}));
  EXPECT_EQ(TopLevelNames(soil.get()), (std::vector<std::string>{"Internal", "Global", "User"}));
  EXPECT_EQ(soil->UsersPropertiesObserverSubjectCount(), 1);
  EXPECT_FALSE(soil->IsUnderConstruction());
  // One undo step, named after both roots; the template left none.
  ASSERT_EQ(Manager.UndoCount(), undo + 1);
  EXPECT_EQ(Manager.GetUndoName(0), "Switch root APG from TBuildMX_SoilRoot_A to TBuildMX_SoilRoot_B");
  // And back: the parameters B alone has are gone, A's psi has its default.
  F::ApplyRootAPGTo(soil.get(), APGClass<TBuildMX_SoilRoot_A>());
  // Both trees are checked for leftovers: c had a stored value, whereas GravityAcceleration is
  // looked up in the user tree.
  EXPECT_EQ(T::GetInternalPropertyFrom(soil.get(), "c"), nullptr);
  EXPECT_EQ(T::GetUserPropertyFrom(soil.get(), "GravityAcceleration"), nullptr);
  EXPECT_EQ(Stored(soil.get(), "psi"), 1.0);
  // E is declared alike in both roots, so its value outlives two switches in a row.
  EXPECT_EQ(Stored(soil.get(), "E"), 2000.0);
}

// A soil switched within the undo step that made it is rebuilt where it stands:
// the values and defaults of a switch, and one step of one record, its
// creation, that undo frees it by and redo brings it back by.
TEST_F(MaterialXFactoryTest, ASoilSwitchedInTheStepThatMadeItTakesTheValuesOfASwitch) {
  const int undo = Manager.UndoCount();
  // The outer snapshot gathers what the creation, the edits and the switch record into one step;
  // without it they would be undone separately.
  Manager.UndoBeginSnapshot("Soil");
  QvxPtr<TQvxMaterialX> soil = Soil(1);
  T::SetInternalPropertyValueFrom(soil.get(), "E", 2000.0);
  T::SetInternalPropertyValueFrom(soil.get(), "nu", 0.25);
  T::SetInternalPropertyValueFrom(soil.get(), "psi", 10.0);
  F::ApplyRootAPGTo(soil.get(), APGClass<TBuildMX_SoilRoot_B>());
  Manager.UndoEndSnapshot();
  ASSERT_EQ(Manager.UndoCount(), undo + 1);
  // One record for everything: the switch of an object made in the same step adds no backup,
  // because undoing the creation removes the object whatever its state was.
  EXPECT_EQ(Manager.RevertStacksManager()->UndoStack()->Snapshot(0)->Count(), 1);
  // The first round checks the state straight after the switch, the second the state that undo and
  // redo brought back, with the same expectations.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(soil->RootAPGClass(), APGClass<TBuildMX_SoilRoot_B>());
    EXPECT_EQ(Stored(soil.get(), "E"), 2000.0);
    EXPECT_EQ(Stored(soil.get(), "nu"), 0.25);
    EXPECT_EQ(Stored(soil.get(), "psi"), 2.0);
    EXPECT_EQ(Stored(soil.get(), "c"), 5.0);
    EXPECT_NEAR(Shown(soil.get(), "G"), 2000.0 / 2.5, 1e-9);
    EXPECT_EQ(ParameterNames(Collection<TMXPropertyCollection_Soil_Persistent_Strength_Shear>(soil.get())),
              (std::vector<std::string>{"c", "phi"}));
    EXPECT_EQ(TopLevelNames(soil.get()), (std::vector<std::string>{"Internal", "Global", "User"}));
    EXPECT_EQ(soil->UsersPropertiesObserverSubjectCount(), 1);
    EXPECT_FALSE(soil->IsUnderConstruction());
    Manager.Undo();
    // The pointer still refers to the object after the undo, which marks it as freed; the redo
    // revives this same object and does not make a new one.
    EXPECT_TRUE(soil->IsFreed());
    Manager.Redo();
    // This has to stop the test on failure, since the next round would read the trees of a freed
    // material.
    ASSERT_FALSE(soil->IsFreed());
  }
}

TEST_F(MaterialXFactoryTest, SwitchingToTheSameRootRebuildsOnlyDerivedCollections) {
  QvxPtr<TQvxMaterialX> soil = Soil(2);
  T::SetInternalPropertyValueFrom(soil.get(), "phi", 35.0);
  Mark(T::GetInternalPropertyFrom(soil.get(), "phi"));
  Mark(T::GetUserPropertyFrom(soil.get(), "phi"));
  // The material already has root B, so nothing stored can change; what is left to see is the
  // renewal of the derived collections.
  F::ApplyRootAPGTo(soil.get(), APGClass<TBuildMX_SoilRoot_B>());
  EXPECT_TRUE(IsMarked(T::GetInternalPropertyFrom(soil.get(), "phi")));
  EXPECT_EQ(Stored(soil.get(), "phi"), 35.0);
  EXPECT_FALSE(IsMarked(T::GetUserPropertyFrom(soil.get(), "phi")));
  EXPECT_EQ(Shown(soil.get(), "phi"), 35.0);
}

TEST_F(MaterialXFactoryTest, ACreationInAManagerIsOneStepThatComesBackWithItsNameAndTree) {
  const int undo = Manager.UndoCount();
  QvxPtr<TQvxMaterialX> soil = Soil(2, "Clay");
  EXPECT_EQ(soil->Name(), "Clay");
  EXPECT_EQ(T::GetUserTextValueFrom(soil.get(), "Identification"), "Clay");
  EXPECT_EQ(Manager.UndoCount(), undo + 1);
  // The step holds the creation, not a copy of the material made for its name.
  EXPECT_EQ(BackupsKeptOf(soil.get()), 0);
  Manager.Undo();
  EXPECT_TRUE(soil->IsFreed());
  // The undo must also release the name in the registry, otherwise the redo would find it taken
  // and come back under another one.
  EXPECT_EQ(Manager.ObjectRegistry()->GetObject("Clay"), nullptr);
  Manager.Redo();
  EXPECT_FALSE(soil->IsFreed());
  EXPECT_EQ(Manager.ObjectRegistry()->GetObject("Clay"), soil.get());
  EXPECT_EQ(soil->Name(), "Clay");
  EXPECT_EQ(T::GetUserTextValueFrom(soil.get(), "Identification"), "Clay");
  EXPECT_EQ(Stored(soil.get(), "phi"), 30.0);
}

// One undo step of several name changes: a material renamed away from a name, a
// new material taking it, an existing name made unique for another new one and
// a new material renamed again. Undo and redo give every name back in turn.
TEST_F(MaterialXFactoryTest, NamesOfMaterialsMadeInOneStepComeBackWithUndoAndRedo) {
  QvxPtr<TQvxMaterialX> old = Soil(1, "Sand");
  QvxPtr<TQvxMaterialX> clay = Soil(1, "Clay");
  const int undo = Manager.UndoCount();
  Manager.UndoBeginSnapshot("Several");
  // Frees the name "Sand" within the step, so that the new material below can take it. Undo
  // therefore has to remove the new one before the old one can have its name back.
  old->SetName("Gravel");
  QvxPtr<TQvxMaterialX> sand = Soil(2, "Sand");
  // "Clay" is still held by the earlier material, so this one receives a name made unique.
  QvxPtr<TQvxMaterialX> twin = Soil(1, "Clay");
  QvxPtr<TQvxMaterialX> renamed = Soil(1, "Silt");
  renamed->SetName("Loam");
  // Written through the user tree and read back from the stored one after the redo, so the derived
  // phi passes its value on to the persistent phi.
  T::SetUserPropertyValueFrom(sand.get(), "phi", 33.0);
  Manager.UndoEndSnapshot();
  ASSERT_EQ(Manager.UndoCount(), undo + 1);
  EXPECT_EQ(BackupsKeptOf(sand.get()), 0);
  EXPECT_NE(twin->Name(), "Clay");
  // The unique name is generated, so it is kept here for the checks made while the material is
  // freed.
  const std::string twinName = twin->Name();
  // A rename after the creation is recorded as any other.
  EXPECT_EQ(BackupsKeptOf(renamed.get()), 1);

  for (int round = 0; round < 2; ++round) {
    Manager.Undo();
    EXPECT_EQ(old->Name(), "Sand");
    EXPECT_EQ(Manager.ObjectRegistry()->GetObject("Sand"), old.get());
    EXPECT_EQ(Manager.ObjectRegistry()->GetObject("Clay"), clay.get());
    for (TQvxMaterialX* made : {sand.get(), twin.get(), renamed.get()}) EXPECT_TRUE(made->IsFreed());
    // None of the names given during the step may resolve after the undo, including "Silt", which
    // was held for a moment between the creation and the rename.
    for (const std::string& name : {twinName, std::string("Silt"), std::string("Loam"), std::string("Gravel")})
      EXPECT_EQ(Manager.ObjectRegistry()->GetObject(name), nullptr) << name;

    Manager.Redo();
    EXPECT_EQ(old->Name(), "Gravel");
    EXPECT_EQ(Manager.ObjectRegistry()->GetObject("Sand"), sand.get());
    EXPECT_EQ(Manager.ObjectRegistry()->GetObject(twinName), twin.get());
    EXPECT_EQ(Manager.ObjectRegistry()->GetObject("Loam"), renamed.get());
    // The redo restores the final name "Loam" and must not leave the intermediate one registered.
    EXPECT_EQ(Manager.ObjectRegistry()->GetObject("Silt"), nullptr);
    EXPECT_EQ(Manager.ObjectRegistry()->GetObject("Clay"), clay.get());
    EXPECT_EQ(Stored(sand.get(), "phi"), 33.0);
    EXPECT_EQ(T::GetUserTextValueFrom(sand.get(), "Identification"), "Sand");
  }
}

// The parent a collection remembers is the one its identifier names: after the
// identifier changes, the parent takes another identifier or is destroyed, the
// collection and the material of its properties follow.
TEST_F(MaterialXFactoryTest, ACollectionFollowsItsParentIdentifier) {
  QvxPtr<TQvxMaterialX> soil = Soil(2);
  QvxPtr<TQvxMaterialX> other = Soil(2, "Clay");
  TQvxIntrinsicProperty* phi = T::GetInternalPropertyFrom(soil.get(), "phi");
  ASSERT_NE(phi, nullptr);
  // The property's owner is a nested collection. The link to the material is held by the topmost
  // one, which is why the identifier is changed there and the effect is read from phi.
  auto* owner = dynamic_cast<TMXPropertyCollection*>(phi->Owner());
  ASSERT_NE(owner, nullptr);
  TMXPropertyCollection* top = owner->GetRootPropertyCollection();
  ASSERT_EQ(top->LinkedParent(), soil.get());
  EXPECT_EQ(T::GetRootMaterialXFrom(phi), soil.get());

  top->SetParentID(other->UniqueID());
  EXPECT_EQ(top->LinkedParent(), other.get());
  EXPECT_EQ(T::GetRootMaterialXFrom(phi), other.get());

  // The collection does not keep its parent alive. After the other material is gone, the
  // identifier names nothing and a remembered pointer would dangle, so each lookup has to answer
  // null.
  other.reset();
  EXPECT_EQ(top->GetParent(), nullptr);
  EXPECT_EQ(top->LinkedParent(), nullptr);
  EXPECT_EQ(T::GetRootMaterialXFrom(phi), nullptr);

  top->SetParentID(soil->UniqueID());
  EXPECT_EQ(T::GetRootMaterialXFrom(phi), soil.get());
  // The collection still names the old identifier, which no object has any more. The link is lost
  // although the material exists, until the new identifier is set below.
  soil->ChangeUniqueID(TUniqueID::Make());
  EXPECT_EQ(top->LinkedParent(), nullptr);
  EXPECT_EQ(T::GetRootMaterialXFrom(phi), nullptr);
  top->SetParentID(soil->UniqueID());
  EXPECT_EQ(top->LinkedParent(), soil.get());
  EXPECT_EQ(owner->GetRootPropertyCollection(), top);
}

// Collections and their feature lists take their identifiers when first asked:
// each answers one of its own, under which the manager's register finds it, and
// every collection still finds its parent (the material at the top).
TEST_F(MaterialXFactoryTest, EveryPartOfTheTreeIsFoundUnderTheIdentifierItGives) {
  QvxPtr<TQvxMaterialX> soil = Soil(2);
  TUniqueIDRegister* ids = Manager.DefaultUIDRegister();
  // Gathers the identifiers met so far. An insertion that reports false means that two parts of
  // the tree gave the same one.
  std::set<TUniqueID> seen;
  int collections = 0;
  // The lambda calls itself, which needs a named std::function captured by reference; a variable
  // declared with auto could not be used in its own initialiser.
  std::function<void(TQvxObservableObject*)> walk = [&](TQvxObservableObject* AParent) {
    // A parent without features may have no list at all. This accessor can answer null and the
    // walk then skips the list checks.
    if (TQvxUserFeatureList* list = AParent->UserFeatureListIfAny()) {
      EXPECT_TRUE(seen.insert(list->UniqueID()).second);
      EXPECT_EQ(ids->Get(list->UniqueID()), list);
    }
    for (int i = 0; i < AParent->GetUserFeaturesCount(); ++i) {
      auto* collection = dynamic_cast<TMXPropertyCollection*>(AParent->GetUserFeature(i));
      // Inside a lambda this leaves the current call and not the whole test. It keeps the lines
      // below from using a null collection, while the walk goes on with the parent's siblings.
      ASSERT_NE(collection, nullptr);
      ++collections;
      EXPECT_EQ(collection->GetParent(), AParent);
      EXPECT_TRUE(seen.insert(collection->UniqueID()).second);
      EXPECT_EQ(ids->Get(collection->UniqueID()), collection);
      EXPECT_EQ(collection->GetRootPropertyCollection()->LinkedParent(), soil.get());
      walk(collection);
    }
  };
  walk(soil.get());
  // Guards against a walk that passes because it met next to nothing; the soil hierarchy has well
  // over ten collections, counting nested ones.
  EXPECT_GT(collections, 10);
}

TEST_F(MaterialXFactoryTest, AMaterialUnderConstructionIsLeftAlone) {
  QvxPtr<TQvxMaterialX> soil = Soil(1);
  const int undo = Manager.UndoCount();
  // Imitates a rebuild in progress. A switch asked for at that moment returns without an error, a
  // change or an undo step.
  soil->SetIsUnderConstruction(true);
  F::ApplyRootAPGTo(soil.get(), APGClass<TBuildMX_SoilRoot_B>());
  // Cleared before the checks, so that the material is left in its ordinary state.
  soil->SetIsUnderConstruction(false);
  EXPECT_EQ(soil->RootAPGClass(), APGClass<TBuildMX_SoilRoot_A>());
  EXPECT_EQ(T::GetInternalPropertyFrom(soil.get(), "c"), nullptr);
  EXPECT_EQ(Manager.UndoCount(), undo);
}

TEST_F(MaterialXFactoryTest, ARegistryErrorLeavesTheMaterialOutOfConstruction) {
  // A material class nobody registered factory functions for cannot be built.
  EXPECT_THROW_MSG(F::CreateCableMaterialX(nullptr, "Cable", APGClass<TBuildMX_BeamRoot_Elastic>()), EMaterialXFactory,
                   "No factory functions are registered for TQvxCableMaterialX");
  // A root without organizers: the registries' error, then the material is whole again.
  QvxPtr<TQvxMaterialX> soil = Soil(1);
  EXPECT_THROW_MSG(F::ApplyRootAPGTo(soil.get(), APGClass<mxfamily::TTestMX_APG_Leaf>()), EMaterialXRegistries,
                   "Cannot find parameter organizer for material of class \"Sand\", parameter group "
                   "\"TTestMX_APG_Leaf\"");
  // The failure comes in the middle of the switch, after the material was put under construction.
  // The flag, the observation of the user tree and the open snapshot all have to be undone on the
  // way out, or later edits would be ignored or recorded in the wrong step.
  EXPECT_FALSE(soil->IsUnderConstruction());
  EXPECT_EQ(soil->UsersPropertiesObserverSubjectCount(), 1);
  EXPECT_FALSE(Manager.IsUndoRedoSnapshotOpened());
}

TEST_F(MaterialXFactoryTest, ACopyEqualsItsReferenceAndATemplateHasDefaults) {
  QvxPtr<TQvxMaterialX> soil = Soil(2, "Dense sand");
  T::SetInternalPropertyValueFrom(soil.get(), "E", 3000.0);
  T::SetInternalPropertyValueFrom(soil.get(), "c", 7.0);
  T::SetUserTextValueFrom(soil.get(), "Identification", "Dense sand, layer 2");
  // A template takes the class and the root from its reference but none of its values, hence E =
  // 1000 and c = 5 below and not 3000 and 7.
  QvxPtr<TQvxMaterialX> templ = F::CreateTemplateMaterialX(nullptr, "Template", soil.get());
  EXPECT_EQ(&templ->ClassType(), &soil->ClassType());
  EXPECT_EQ(templ->RootAPGClass(), soil->RootAPGClass());
  EXPECT_EQ(Stored(templ.get(), "E"), 1000.0);
  EXPECT_EQ(Stored(templ.get(), "c"), 5.0);
  QvxPtr<TQvxMaterialX> copy = F::CreateCopy(&Manager, soil.get());
  EXPECT_EQ(&copy->ClassType(), &soil->ClassType());
  EXPECT_EQ(copy->RootAPGClass(), soil->RootAPGClass());
  // The identification was edited after the creation and no longer matches the name given then, so
  // the copy must have taken the current text.
  EXPECT_EQ(copy->GetIdentification(), "Dense sand, layer 2");
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(copy.get(), "SoilModel"),
            TMXSoil_MaterialModel::mxsmmMohrCoulomb);
  std::vector<std::string> reference;
  std::vector<std::string> copied;
  T::EnumerateInternalProperties(
      soil.get(),
      [&](TQvxIntrinsicProperty* AProperty) {
        // The name is recorded before base properties are filtered out, so the order check covers
        // them too, while the value check leaves them aside.
        reference.push_back(AProperty->Name());
        if (TMaterialXFactoryFunctions::BaseFeaturePropertyNames().count(AProperty->Name())) return false;
        TQvxIntrinsicProperty* other = T::GetInternalPropertyFrom(copy.get(), AProperty->Name());
        EXPECT_TRUE(other && AProperty->HasSameValueAs(other)) << AProperty->Name();
        return false;
      },
      nullptr, false);
  T::EnumerateInternalProperties(
      copy.get(), [&](TQvxIntrinsicProperty* AProperty) { return copied.push_back(AProperty->Name()), false; }, nullptr,
      false);
  // Equal lists mean the same properties in the same order, with none added. The loop above could
  // not see a surplus property in the copy.
  EXPECT_EQ(copied, reference);
  EXPECT_EQ(Shown(copy.get(), "c"), 7.0);
}

TEST_F(MaterialXFactoryTest, AStaticCopyIsFrozenButItsTablesStayLive) {
  QvxPtr<TQvxMaterialX> soil = Soil(1);
  T::SetInternalPropertyValueFrom(soil.get(), "E", 2600.0);
  QvxPtr<TQvxMaterialX> copy = F::CreateStaticCopy(&Manager, soil.get());
  // 2600 / 2.6 = 1000, the value held at the moment of copying.
  EXPECT_NEAR(Shown(copy.get(), "G"), 1000.0, 1e-9);
  T::SetInternalPropertyValueFrom(copy.get(), "E", 5200.0);
  // A live G would now be 5200 / 2.6 = 2000. It stays at 1000 because the copy has plain
  // properties in place of derived ones, as the next check confirms.
  EXPECT_NEAR(Shown(copy.get(), "G"), 1000.0, 1e-9);
  EXPECT_FALSE(T::GetUserPropertyFrom(copy.get(), "G")->IsDerived());
  // The derived table still shows the rows of the copy's own stored table.
  auto* stored = dynamic_cast<TIPAdvancedTable*>(T::GetInternalPropertyFrom(copy.get(), "Curve"));
  // The curve starts with two rows. The added one has to appear in the user tree, so tables are
  // left out of the freezing.
  stored->InsertRow(0);
  EXPECT_EQ(dynamic_cast<TIPAdvancedTable*>(T::GetUserPropertyFrom(copy.get(), "Curve"))->GetRowCount(), 3);
  // The reference is untouched and live.
  T::SetInternalPropertyValueFrom(soil.get(), "E", 5200.0);
  EXPECT_NEAR(Shown(soil.get(), "G"), 2000.0, 1e-9);
}

TEST_F(MaterialXFactoryTest, MergingCopiesDerivedCollectionsOnly) {
  QvxPtr<TQvxMaterialX> soil = Soil(1);
  T::SetInternalPropertyValueFrom(soil.get(), "E", 2600.0);
  // The cast picks the overload that takes an object manager, for which a plain nullptr would not
  // say enough. The receiver is bare: it has no root and no trees.
  QvxPtr<TQvxMaterialX> receiver = TQvxSoilMaterialX::Create(static_cast<TQvxObjectManager*>(nullptr));
  EXPECT_THROW_MSG(F::MergeDerivedCollectionCopy(receiver.get(), nullptr, true), EMaterialXFactory,
                   "Cannot make a copy of unassigned reference collection!");
  EXPECT_THROW_MSG(F::MergeDerivedCollectionCopy(nullptr, soil->GetUserMXPropertyCollection(), true), EMaterialXFactory,
                   "Cannot add a collection copy to unassigned parent!");
  // An internal collection is refused by a null result and not by an exception, and the receiver
  // stays as it was.
  EXPECT_EQ(F::MergeDerivedCollectionCopy(receiver.get(), soil->GetInternalMXPropertyCollection(), true), nullptr);
  EXPECT_EQ(receiver->GetUserFeaturesCount(), 0);

  TMXPropertyCollection* merged =
      F::MergeDerivedCollectionCopy(receiver.get(), soil->GetUserMXPropertyCollection(), true);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(&merged->ClassType(), &TMXPropertyCollection_Soil_User::StaticClassType());
  // Frozen values; empty derived collections (no thermal parameters) left out.
  TQvxIntrinsicProperty* g = T::GetUserPropertyFrom(merged, "G");
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->IsDerived());
  // 2600 / 2.6 = 1000, now held as a plain number: the receiver has no stored E from which it
  // could be computed.
  EXPECT_NEAR(T::GetUserPropertyValueFrom(merged, "G"), 1000.0, 1e-9);
  EXPECT_EQ(Collection<TMXPropertyCollection_Soil_Derived_Thermal>(receiver.get()), nullptr);
  EXPECT_NE(Collection<TMXPropertyCollection_Soil_Derived_Stiffness>(receiver.get()), nullptr);
  // The advanced table is not copied.
  EXPECT_EQ(T::GetUserPropertyFrom(merged, "Curve"), nullptr);

  // Without skipping at the top, its own empty children come along, theirs do not.
  QvxPtr<TQvxMaterialX> second = TQvxSoilMaterialX::Create(static_cast<TQvxObjectManager*>(nullptr));
  // The last argument of the merge decides whether empty children of the copied collection itself
  // are skipped. Deeper levels are skipped in either case, so the counts below agree at the top
  // while the empty wave velocities collection is missing.
  TMXPropertyCollection* mechanical = Collection<TMXPropertyCollection_Soil_Derived_Mechanical>(soil.get());
  TMXPropertyCollection* copy = F::MergeDerivedCollectionCopy(second.get(), mechanical, false);
  EXPECT_EQ(copy->GetUserFeaturesCount(), mechanical->GetUserFeaturesCount());
  EXPECT_NE(Collection<TMXPropertyCollection_Soil_Derived_Stiffness>(second.get()), nullptr);
  EXPECT_EQ(Collection<TMXPropertyCollection_Soil_Derived_Stiffness_WaveVelocities>(second.get()), nullptr);
  // Inserted at a position.
  TMXPropertyCollection* first = F::MergeDerivedCollectionCopy(
      second.get(), Collection<TMXPropertyCollection_Soil_Derived_General>(soil.get()), true, 0);
  // Position 0 puts the new collection before the mechanical copy that was already there.
  EXPECT_EQ(second->GetUserFeature(0), first);
}

TEST_F(MaterialXFactoryTest, AssignAcrossRootsSwitchesFirst) {
  QvxPtr<TQvxMaterialX> source = Soil(2, "Source");
  T::SetInternalPropertyValueFrom(source.get(), "c", 9.0);
  T::SetInternalPropertyValueFrom(source.get(), "psi", 20.0);
  QvxPtr<TQvxMaterialX> target = Soil(1, "Target");
  // The target was built for root A, which has no c. Copying values alone would lose it, so the
  // root has to be switched before the values are assigned.
  target->Assign(source.get());
  EXPECT_EQ(target->RootAPGClass(), APGClass<TBuildMX_SoilRoot_B>());
  EXPECT_EQ(Stored(target.get(), "c"), 9.0);
  // The switch gives psi its default of 2 and the assignment then replaces it by the source's 20;
  // in the reverse order the value would be lost.
  EXPECT_EQ(Stored(target.get(), "psi"), 20.0);
  EXPECT_EQ(Shown(target.get(), "c"), 9.0);
  // A bare material is built for the source's root.
  QvxPtr<TQvxMaterialX> bare = TQvxSoilMaterialX::Create(static_cast<TQvxObjectManager*>(nullptr));
  bare->Assign(source.get());
  EXPECT_EQ(bare->RootAPGClass(), APGClass<TBuildMX_SoilRoot_B>());
  // The bare material had no property to receive a value, so the trees must exist before the
  // assignment reaches c.
  EXPECT_EQ(Stored(bare.get(), "c"), 9.0);
  EXPECT_EQ(TopLevelNames(bare.get()), (std::vector<std::string>{"Internal", "Global", "User"}));
}

// ---------------------------------------------------------------------------
// The builder

TEST_F(MaterialXFactoryTest, DeclarationsByCollectionAloneNeedExactlyOneGroup) {
  using B = TMaterialXInternalBuilder;
  QvxPtr<TQvxMaterialX> soil = Soil(1);
  TMXPropertyCollection* stiffness = Collection<TMXPropertyCollection_Soil_Persistent_Stiffness>(soil.get());
  // The name is given as "e" and finds the parameter "E", so the lookup does not depend on case.
  TQvxIntrinsicPropertyDeclaration* e = B::GetParameterDeclarationInPropertyCollection(stiffness, mxpctPersistent, "e");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->IsIdentical(T::GetInternalPropertyFrom(soil.get(), "E")->Declaration()));
  // A name that no group places in the collection gives null. More than one group is an error
  // instead, since a collection alone cannot tell which declaration is meant.
  EXPECT_EQ(B::GetParameterDeclarationInPropertyCollection(stiffness, mxpctPersistent, "c"), nullptr);
  // Both dilatancy groups place "psi" in "Dilatancy".
  EXPECT_THROW_MSG(
      B::GetParameterDeclarationInPropertyCollection(
          Collection<TMXPropertyCollection_Soil_Persistent_Strength_Dilatancy>(soil.get()), mxpctPersistent, "psi"),
      Exception, "Too many APGs found that associate with IP named \"psi\"");
  // By material: the first constructor that has it, or the builder's error.
  EXPECT_TRUE(B::GetRegisteredParameterDeclaration(soil.get(), mxpctDerived, "G") != nullptr);
  EXPECT_THROW_MSG(B::GetRegisteredParameterDeclaration(soil.get(), mxpctPersistent, "c"), EMaterialXInternalBuilder,
                   "Cannot find parameters constructor for \"c\"");
  // The same search answers null here where the declaration lookup above raises, so a caller that
  // can do without the constructor uses this one.
  EXPECT_EQ(F::FindParametersConstructorFor(soil.get(), mxpctPersistent, "c"), nullptr);
}

TEST_F(MaterialXFactoryTest, APlacedNameNoGroupOfTheMaterialDeclaresIsLeftOut) {
  // A group may place a name only some of the materials holding it declare.
  RegisterOrganizer(APGClass<TBuildMX_SoilRoot_A>(), mxpctDerived,
                    {{"MaterialSet", "Undeclared", mxpctDerived, nullptr}});
  // Built after the extra registration, because the organizers are read while the material is
  // made.
  QvxPtr<TQvxMaterialX> soil = Soil(1);
  // A placed name without a declaration in the material's groups is skipped without an error, and
  // the rest of the collection is unaffected.
  EXPECT_EQ(T::GetUserPropertyFrom(soil.get(), "Undeclared"), nullptr);
  EXPECT_EQ(ParameterNames(Collection<TMXPropertyCollection_Soil_Derived_MaterialSet>(soil.get())),
            (std::vector<std::string>{"Identification", "SoilModel", "DrainageType"}));
}

TEST_F(MaterialXFactoryTest, ANameReportedTwiceForACollectionIsMadeOnce) {
  // The root reports G and, in another case, nu before the stiffness group
  // reports E, nu, G and Curve: each is made once, where the group places it
  // (a derived one reported again is made anew).
  RegisterOrganizer(APGClass<TBuildMX_SoilRoot_A>(), mxpctDerived,
                    {{"Stiffness", "G", mxpctDerived, nullptr}, {"Stiffness", "NU", mxpctDerived, nullptr}});
  QvxPtr<TQvxMaterialX> soil = Soil(1);
  // The order is that of the stiffness group, although the root reported G and nu first. "NU" and
  // "nu" count as one name, and the spelling kept is that of the group.
  EXPECT_EQ(ParameterNames(Collection<TMXPropertyCollection_Soil_Derived_Stiffness>(soil.get())),
            (std::vector<std::string>{"E", "nu", "G", "Curve"}));
  EXPECT_NEAR(Shown(soil.get(), "G"), 1000.0 / 2.6, 1e-9);
  // Setting the derived nu has to reach the stored one, which shows that the property made on the
  // second report is properly connected.
  T::SetUserPropertyValueFrom(soil.get(), "nu", 0.25);
  EXPECT_EQ(Stored(soil.get(), "nu"), 0.25);
}

TEST_F(MaterialXFactoryTest, RegisteringAfterFirstUseMakesTheTablesAgain) {
  using B = TMaterialXInternalBuilder;
  QvxPtr<TQvxMaterialX> soil = Soil(1);
  TMXPropertyCollection* shear = Collection<TMXPropertyCollection_Soil_Persistent_Strength_Shear>(soil.get());
  // This first lookup fills the table of groups per collection. At this point one group places c
  // among the shear parameters, so the answer is unambiguous.
  EXPECT_NE(B::GetParameterDeclarationInPropertyCollection(shear, mxpctPersistent, "c"), nullptr);
  // A root registered now brings its groups into the table.
  const auto* other = APGClass<mxfamily::TTestMX_RootAPG_Diamond>();
  TMaterialXRegistries::RegisterMXRootParameterGroup(
      mxfamily::MaterialAndModel(&TQvxSoilMaterialX::StaticClassType(), 7), other);
  RegisterOrganizer(APGClass<mxfamily::TTestMX_APG_Bottom>(), mxpctPersistent,
                    {{"Shear", "c", mxpctPersistent, nullptr}});
  RegisterConstructors(
      APGClass<mxfamily::TTestMX_APG_Bottom>(),
      [](mxcons::TScriptedConstructor& c) {
        // A second declaration of c, in a group unrelated to the first. Together with the
        // organizer above it makes the collection and the name ambiguous.
        TQvxIntrinsicPropertyDeclarationListHelper::AddDoubleWithUnit(c.GetDeclarations(), "c", {}, 0, 1, qtDummy, "c");
      },
      nullptr);
  // The very lookup that succeeded before must now fail. If the table from the first use were
  // still served, it would return the old declaration and hide the new group.
  EXPECT_THROW_MSG(B::GetParameterDeclarationInPropertyCollection(shear, mxpctPersistent, "c"), Exception,
                   "Too many APGs found that associate with IP named \"c\"");
}

// ---------------------------------------------------------------------------
// The factory functions

struct MaterialXFactoryFunctionsTest : MaterialXFactoryTest {
  using FF = TMaterialXFactoryFunctions;
  // Built by a member initialiser, which runs after the base fixture has set up the manager and
  // the registrations, and destroyed before them.
  QvxPtr<TQvxMaterialX> Material = Soil(1);
  // Looks the collection up on each call and does not keep a pointer, so it stays right after the
  // material has been rebuilt.
  TMXPropertyCollection* Stiffness() {
    return Collection<TMXPropertyCollection_Soil_Persistent_Stiffness>(Material.get());
  }
  TMXPropertyCollection* MaterialSet() {
    return Collection<TMXPropertyCollection_Soil_Persistent_MaterialSet>(Material.get());
  }
};

TEST_F(MaterialXFactoryFunctionsTest, NameConflictsAreResolvedAsAsked) {
  // A value away from the default of 1000 makes it visible whether E was kept or made anew.
  T::SetInternalPropertyValueFrom(Material.get(), "E", 2000.0);
  Mark(T::GetInternalPropertyFrom(Material.get(), "E"));
  Mark(T::GetInternalPropertyFrom(Material.get(), "SoilModel"));
  EXPECT_THROW_MSG(FF::PopulatePropertyCollection(Stiffness(), FF::ncrRaiseError), EMaterialXFactoryFunctions,
                   "Cannot create property named \"E\" in \"Stiffness\", because it already exists!");
  // A structure-changing name is protected only while overwriting.
  EXPECT_THROW_MSG(FF::PopulatePropertyCollection(MaterialSet(), FF::ncrRaiseError), EMaterialXFactoryFunctions,
                   "Cannot create property named \"SoilModel\" in \"MaterialSet\", because it already exists!");
  FF::PopulatePropertyCollection(MaterialSet(), FF::ncrOverwriteAll);
  // SoilModel survives even the mode that overwrites everything. It decides the structure of the
  // material, and replacing it by its default while a collection is filled would contradict the
  // model the tree is built for.
  EXPECT_TRUE(IsMarked(T::GetInternalPropertyFrom(Material.get(), "SoilModel")));
  FF::PopulatePropertyCollection(Stiffness(), FF::ncrIgnore);
  EXPECT_TRUE(IsMarked(T::GetInternalPropertyFrom(Material.get(), "E")));
  // Stiffness() is a persistent collection, so this mode leaves E alone; the same mode renews G in
  // the derived collection below.
  FF::PopulatePropertyCollection(Stiffness(), FF::ncrOverwriteDerived);
  EXPECT_TRUE(IsMarked(T::GetInternalPropertyFrom(Material.get(), "E")));
  EXPECT_EQ(Stored(Material.get(), "E"), 2000.0);
  TMXPropertyCollection* shown = Collection<TMXPropertyCollection_Soil_Derived_Stiffness>(Material.get());
  Mark(T::GetUserPropertyFrom(Material.get(), "G"));
  FF::PopulatePropertyCollection(shown, FF::ncrOverwriteDerived);
  EXPECT_FALSE(IsMarked(T::GetUserPropertyFrom(Material.get(), "G")));
  // G was removed and made again, yet it stands at its old place and not at the end.
  EXPECT_EQ(ParameterNames(shown), (std::vector<std::string>{"E", "nu", "G", "Curve"}));
  // Overwriting everything recreates E with its default, in its place.
  FF::PopulatePropertyCollection(Stiffness(), FF::ncrOverwriteAll);
  EXPECT_FALSE(IsMarked(T::GetInternalPropertyFrom(Material.get(), "E")));
  EXPECT_EQ(Stored(Material.get(), "E"), 1000.0);
  EXPECT_EQ(ParameterNames(Stiffness()), (std::vector<std::string>{"E", "nu", "Curve"}));
  // 7 lies outside the known modes. The error text carries the number, as there is no name to show
  // for it.
  EXPECT_THROW_MSG(FF::PopulatePropertyCollection(Stiffness(), static_cast<FF::TNameConflictResolution>(7)),
                   EMaterialXFactoryFunctions, "Unexpected NameConflictResolution enumeration encountered: 7");
}

TEST_F(MaterialXFactoryFunctionsTest, RepairRemovesWhatNoLongerBelongs) {
  TMXPropertyCollection* stiffness = Stiffness();
  // An extra property, E of another declaration with a value, and a sub-collection not registered here.
  TIPDoubleWithUnitDeclaration extra("Extra", {}, 0.0, 1.0, qtDummy, "Extra", -1);
  // The declaration is a local object that makes one instance, which is then added by hand to a
  // collection whose groups know nothing of it.
  stiffness->AddIntrinsicProperty(extra.CreateInstanceOfProperty(stiffness));
  TIPDoubleWithUnitDeclaration otherE("E", {}, 0.0, 5.0, qtDummy, "E", -1);
  stiffness->GetIntrinsicPropertyList()->RemoveByName("E");
  // The replacement has the right name and the right position, so the repair can recognise it as
  // foreign by its declaration alone.
  stiffness->InsertIntrinsicProperty(0, otherE.CreateInstanceOfProperty(stiffness));
  // The 4.0 goes into the foreign E and must not survive the repair, while the 0.2 goes into the
  // genuine nu and must.
  T::SetInternalPropertyValueFrom(Material.get(), "E", 4.0);
  T::SetInternalPropertyValueFrom(Material.get(), "nu", 0.2);
  TQvxUserFeature* stray = nullptr;
  // The class is a valid collection, but it is not registered below the stiffness collection,
  // which makes it a stray in this place.
  ASSERT_TRUE(stiffness->AddFeatureOfType(&TMXPropertyCollection_Soil_Persistent_Thermal::StaticClassType(), stray));

  TMXPropertyCollection* repaired =
      FF::CreatePropertyCollectionRecursively(stiffness->GetParent(), &stiffness->CollectionClassType());
  // The existing collection is mended where it stands, so pointers to it stay valid.
  EXPECT_EQ(repaired, stiffness);
  EXPECT_EQ(ParameterNames(stiffness), (std::vector<std::string>{"E", "nu", "Curve"}));
  EXPECT_TRUE(T::GetInternalPropertyFrom(Material.get(), "E")
                  ->Declaration()
                  ->IsIdentical(TMaterialXInternalBuilder::GetRegisteredParameterDeclaration(Material.get(),
                                                                                             mxpctPersistent, "E")));
  // The foreign value is discarded and E has its default, the same rule by which a switch treats a
  // parameter declared otherwise.
  EXPECT_EQ(Stored(Material.get(), "E"), 1000.0);
  EXPECT_EQ(Stored(Material.get(), "nu"), 0.2);
  EXPECT_EQ(stiffness->CountFeaturesOfType(&TMXPropertyCollection_Soil_Persistent_Thermal::StaticClassType(), false),
            0);
  // The registered sub-collections are all there.
  EXPECT_EQ(stiffness->GetUserFeaturesCount(), 5);
}

TEST_F(MaterialXFactoryFunctionsTest, TheTopLevelOverridesRepairInsteadOfAdding) {
  const TMaterialXFactoryFunctions& soil = TSoilMaterialXFactoryFunctions::StaticClassType();
  TMXPropertyCollection* internal = Material->GetInternalMXPropertyCollection();
  // With the collection already there, the creation answers the existing one and does not add a
  // second.
  EXPECT_EQ(soil.CreateInternalMXPropertyCollection(Material.get()), internal);
  // Running the whole initialisation on a finished material must not double its trees, so the list
  // below still has three entries.
  soil.InitializeHierarchy(Material.get());
  EXPECT_EQ(TopLevelNames(Material.get()), (std::vector<std::string>{"Internal", "Global", "User"}));
  EXPECT_EQ(&soil.CreateUserMXPropertyCollection(Material.get())->ClassType(),
            &TMXPropertyCollection_Soil_User::StaticClassType());
  // The base factory functions do not know which user collection a material class needs; a
  // registered class has to bring its own override.
  EXPECT_THROW_MSG(TMaterialXFactoryFunctions::StaticClassType().CreateUserMXPropertyCollection(Material.get()),
                   EMaterialXFactoryFunctions, "Abstract error");
}

// A root whose derived organizer gives an initialiser.
class TBadMX_Root : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TBadMX_Root, TMXAssociatedParameterGroup)
};

TEST(MaterialXFactoryFunctions, ADerivedInitialiserRaises) {
  // This test has no fixture, so it opens the framework itself and makes the few registrations it
  // needs. The scope has to outlive the material building below.
  ScopedMaterialXFramework framework;
  TMaterialXRegistries::RegisterFactoryFunctions(&TQvxSoilMaterialX::StaticClassType(),
                                                 &TSoilMaterialXFactoryFunctions::StaticClassType());
  RegisterSoilMXPropertyCollections();
  const auto* root = APGClass<TBadMX_Root>();
  TMaterialXRegistries::RegisterMXRootParameterGroup(
      mxfamily::MaterialAndModel(&TQvxSoilMaterialX::StaticClassType(), 1), root);
  RegisterConstructors(
      root,
      [](mxcons::TScriptedConstructor& c) {
        TQvxIntrinsicPropertyDeclarationListHelper::AddDoubleWithUnit(c.GetDeclarations(), "E", {}, 0, 1, qtDummy, "E");
      },
      [](mxcons::TScriptedConstructor& c) { c.AddInterfaceTo("E", {}, {}); });
  // The persistent entry gives no initialiser and is valid; the derived one on the next line is
  // identical but for its initialiser, so the error can come from nothing else.
  RegisterOrganizer(root, mxpctPersistent, {{"Stiffness", "E", mxpctPersistent, nullptr}});
  RegisterOrganizer(root, mxpctDerived, {{"Stiffness", "E", mxpctDerived, Default(1.0)}});
  // Registering the organizer went through without complaint. The rule is applied while the
  // properties are made, because a derived value comes from stored ones and a default of its own
  // would compete with them.
  EXPECT_THROW_MSG(MakeTestMaterialX(nullptr, &TQvxSoilMaterialX::StaticClassType(), 1), EMaterialXFactoryFunctions,
                   "Default initialization procedures are not allowed for derived properties");
}

}  // namespace materialx_factory_test
