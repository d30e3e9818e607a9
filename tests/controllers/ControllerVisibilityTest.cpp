/*
 * Pins down which visibility states a controller accepts, how two states are compared and
 * combined, and how an auto mapping picks the state for an object. The controller tests share a
 * fixture: they store a state without notification and read it back, once as it stands and once
 * with auto resolved. The mapping tests use two kinds of data: states per situation, which belong
 * to one mapping, and a class registry shared by all mappings. A test that registers a class
 * therefore has to reset the registry at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/ExplorerFixtures.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedTempFolder.h"
#include "ui/explorer/ControllerVisibility.h"

namespace qvx {
namespace controller_visibility_test {

using test::ExplorerModel;
using test::TTestPlate;

// A model feature that changes what its parent means: shown, never hidden.
class TMeaningfulPlate : public TTestPlate {
  QVX_METACLASS(TMeaningfulPlate, TTestPlate)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MeaningfulPlate"; }
  // With true, a state the feature cannot take, such as vs30, reads back as vsFullyVisible; the
  // fixture's plate feature falls back to vsInvisible instead.
  static bool UserFeatureChangesMeaningOfParent(const TModelUserFeatureClass&) { return true; }
};

// A mapping that puts every soil object in the wrong working mode.
class TSoilIsWrongMapping : public TAutoMapping_Virtual {
  QVX_METACLASS(TSoilIsWrongMapping, TAutoMapping_Virtual)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "SoilIsWrongMapping"; }

protected:
  // Looks at the group alone, so the object is not touched and the answer follows the group the
  // controller carries.
  bool DoIsInWrongWorkingMode(TQvxObservableObject*, TControlledObjectGroup AGroup) override {
    return AGroup == cogSoil;
  }
};

// Puts the class registry of default states back after each test.
struct ScopedMappingRegistry {
  // Runs in a destructor so that a failed ASSERT or an exception cannot leave registered states
  // behind for the tests that follow.
  ~ScopedMappingRegistry() { TAutoMapping_Virtual::ResetClassRegistry(); }
};

struct VisibilityTest : testing::Test {
  ExplorerModel m;
  TController* of(const TQvxObservableObject* AObject) { return m.ControllerOf(AObject); }
  // Hands the controller back so that a state can be set and read in one expression; observers
  // hear nothing.
  TController* withState(const TQvxObservableObject* AObject, TVisibilityState AState) {
    TController* controller = of(AObject);
    controller->SetWithoutNotification(false, AState);
    return controller;
  }
};

TEST_F(VisibilityTest, OrdinaryObjectsTakeEveryState) {
  for (TVisibilityState state : {vs70, vsMixed, vsWireframe, vsUnknown}) {
    TController* soil = withState(m.Soil[0], state);
    // Neither reading alters these states, because none of them is vsAuto, the value that the true
    // argument resolves.
    EXPECT_EQ(soil->GetVisibilityState(false), state);
    EXPECT_EQ(soil->GetVisibilityState(true), state);
  }
}

TEST_F(VisibilityTest, UserFeaturesAreShownFullyOrHidden) {
  // The staged feature stands for its parent, a model feature that keeps its parent's meaning.
  TController* staged = withState(m.Staged, vsWireframe);
  // A feature cannot take the wireframe state, so reading gives a replacement for the stored
  // value.
  EXPECT_EQ(staged->GetVisibilityState(false), vsInvisible);
  withState(m.Staged, vsAuto);
  EXPECT_EQ(staged->GetVisibilityState(false), vsAuto);
  // With false, vsAuto is passed on as it is; with true it becomes a concrete state.
  EXPECT_EQ(staged->GetVisibilityState(true), vsFullyVisible);
  EXPECT_EQ(withState(m.PlateFeature, vs70)->GetVisibilityState(true), vsInvisible);

  TQvxObservableObject* object = m.Model.AddObject();
  auto* meaningful = m.Model.AddFeature<TMeaningfulPlate>(object);
  auto* plain = m.Model.AddFeature<test::TTestPlainFeature>(object);
  // The fixture has no controllers for objects added later, so they are made by hand.
  TController* meaningfulController = test::AddController(*m.Controllers, meaningful);
  TController* plainController = test::AddController(*m.Controllers, plain);
  for (TController* controller : {meaningfulController, plainController}) {
    controller->SetWithoutNotification(false, vs30);
    EXPECT_EQ(controller->GetVisibilityState(true), vsFullyVisible);
  }
}

TEST_F(VisibilityTest, ValidStatesDependOnTheModelObject) {
  auto determination = TControllerVisibilityDeterminationBasic::StaticClassType().Create(of(m.Staged));
  EXPECT_TRUE(determination->IsValidStateForController(vsInvisible));
  EXPECT_FALSE(determination->IsValidStateForController(vs30));
  EXPECT_TRUE(determination->IsApplicable());
  auto soil = TControllerVisibilityDeterminationBasic::StaticClassType().Create(of(m.Soil[0]));
  EXPECT_TRUE(soil->IsValidStateForController(vs30));
  // Only controllers can be asked about.
  TControllerVisibilityDeterminationBasic stranger(m.Soil[0]);
  // Building the determination on a model object succeeds; the cast to a controller fails only
  // when a state is asked for.
  EXPECT_THROW(stranger.GetValidVisibilityState(), EInvalidCast);
}

TEST(VisibilityStates, MaxMinAndCombine) {
  using D = TControllerVisibilityDetermination;
  struct Case {
    TVisibilityState A, B, Max, Min, Combined;
  };
  // vsUnknown ranks above vs30 for the maximum but gives way when combined: vsUnknown with vs30
  // combines to vs30. Two different known states combine to vsMixed, even when one is vsInvisible.
  // The mirrored rows show that the order of the arguments does not matter.
  const Case cases[] = {
      {vs70, vsWireframe, vs70, vsWireframe, vsMixed},
      {vsWireframe, vs70, vs70, vsWireframe, vsMixed},
      {vs30, vs30, vs30, vs30, vs30},
      {vsUnknown, vs30, vsUnknown, vs30, vs30},
      {vs30, vsUnknown, vsUnknown, vs30, vs30},
      {vs30, vsInvisible, vs30, vsInvisible, vsMixed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(D::MaxVisibilityState(c.A, c.B), c.Max) << EnumName(c.A) << " " << EnumName(c.B);
    EXPECT_EQ(D::MinVisibilityState(c.A, c.B), c.Min) << EnumName(c.A) << " " << EnumName(c.B);
    EXPECT_EQ(CombineVisibilityStates(c.A, c.B), c.Combined) << EnumName(c.A) << " " << EnumName(c.B);
  }
}

TEST(AutoMapping, StartsWithTheInitialStatesAndNotifiesChanges) {
  QvxPtr<TAutoMapping_Virtual> mapping = TAutoMapping_Virtual::Create(nullptr);
  const std::pair<TMappingForVisibilityState, TVisibilityState> initial[] = {{mvsPhaseCheckStateActive, vsFullyVisible},
                                                                             {mvsPhaseCheckStateInactive, vsWireframe},
                                                                             {mvsObjectInWrongWorkingMode, vs30},
                                                                             {mvsObjectInMeshMode, vsFullyVisible},
                                                                             {mvsSurfaceInWaterMode, vsWireframe}};
  for (const auto& [situation, state] : initial) EXPECT_EQ(mapping->RetrieveMappingFor(situation), state);
  EXPECT_EQ(mapping->GetIntrinsicPropertyByName("VisibilityForWrongWorkingMode")->ClassName(),
            "TIPEnumerationTyped<TVisibilityState>");
  int notified = 0;
  TObserver observer(TNotifyEvent([&](TObject*) { ++notified; }));
  mapping->AttachObserver(&observer);
  mapping->SetMappingFor(mvsObjectInMeshMode, vsInvisible);
  EXPECT_EQ(mapping->RetrieveMappingFor(mvsObjectInMeshMode), vsInvisible);
  EXPECT_EQ(notified, 1);
}

TEST(AutoMapping, TheClassRegistryAnswersForAClassAndItsDescendants) {
  ScopedMappingRegistry restore;
  ExplorerModel m;
  QvxPtr<TAutoMapping_Virtual> mapping = TAutoMapping_Virtual::Create(nullptr);
  EXPECT_EQ(mapping->RetrieveMappingForModelObject(nullptr, cogNone, false), vsFullyVisible);
  EXPECT_EQ(mapping->RetrieveMappingForModelObject(m.Soil[0], cogSoil, true), vsFullyVisible);
  // An entry for a base class answers for its descendants until a nearer class has its own: soil
  // then gives vs70 while the plate stays at vsInvisible.
  TAutoMapping_Virtual::RegisterMapping(&TQvxObservableObject::StaticClassType(), vsInvisible);
  EXPECT_EQ(mapping->RetrieveMappingForModelObject(m.Soil[0], cogSoil, true), vsInvisible);
  TAutoMapping_Virtual::RegisterMapping(&test::TExplorerSoilVolume::StaticClassType(), vs70);
  EXPECT_EQ(mapping->RetrieveMappingForModelObject(m.Soil[1], cogNone, false), vs70);
  EXPECT_EQ(mapping->RetrieveMappingForModelObject(m.Plate[0], cogNone, false), vsInvisible);
  // The root of all classes can be re-registered too.
  TAutoMapping_Virtual::UnregisterMapping(&TQvxObservableObject::StaticClassType());
  // Null is accepted as the class. The plate has no nearer entry after the unregistration, so it
  // takes this state.
  TAutoMapping_Virtual::RegisterMapping(nullptr, vsWireframe);
  EXPECT_EQ(mapping->RetrieveMappingForModelObject(m.Plate[0], cogNone, false), vsWireframe);
}

TEST(AutoMapping, IsKeptInThePerUserDefaultSettings) {
  test::ScopedTempFolder config;
  // Sends the settings into the temporary folder instead of the user's own. Declared after the
  // folder, it is undone before the folder goes.
  test::ScopedEnv home("XDG_CONFIG_HOME", config.Folder());
  QvxPtr<TAutoMapping_Virtual> saved = TAutoMapping_Virtual::Create(nullptr);
  saved->SetMappingFor(mvsSurfaceInWaterMode, vs70);
  saved->SaveToDefault("ExplorerTest", true);
  EXPECT_EQ(std::filesystem::path(saved->CachedFileName()).filename(), "AutoMappings.settings.xml");
  QvxPtr<TAutoMapping_Virtual> loaded = TAutoMapping_Virtual::Create(nullptr);
  loaded->LoadFromDefault("ExplorerTest", true);
  EXPECT_EQ(loaded->RetrieveMappingFor(mvsSurfaceInWaterMode), vs70);
  // A value that was not changed before saving comes back as its initial state.
  EXPECT_EQ(loaded->RetrieveMappingFor(mvsPhaseCheckStateInactive), vsWireframe);
}

TEST(AutoMapping, AssignedToAListItDecidesTheWorkingMode) {
  ExplorerModel m;
  TController* soil = m.ControllerOf(m.Soil[0]);
  TController* plate = m.ControllerOf(m.Plate[0]);
  EXPECT_FALSE(soil->IsInWrongWorkingMode());
  QvxPtr<TSoilIsWrongMapping> mapping = TSoilIsWrongMapping::Create(nullptr);
  m.Controllers->SetAutoMapping(mapping.get());
  EXPECT_TRUE(soil->IsInWrongWorkingMode());
  EXPECT_FALSE(plate->IsInWrongWorkingMode());
  // The working mode counts as an attribute: soil and plate differ only while the mapping calls
  // one of them wrong.
  EXPECT_FALSE(TController::HasIdenticalAttributes(soil, plate));
  m.Controllers->SetAutoMapping(nullptr);
  EXPECT_TRUE(TController::HasIdenticalAttributes(soil, plate));
}

}  // namespace controller_visibility_test
}  // namespace qvx
