/*
 * Tests controllers and the lists that own or borrow them, on a fixture with two soils, plates, a
 * plate group and features. Changes go in through setters, properties or list operations, and the
 * results are read as state and as counted notifications on the plain, selection, visibility and
 * structure observables. Selection order comes from a counter shared by the whole process, so
 * tests that depend on its numbers set it and put it back. Several tests look at lifetime: what a
 * list frees, what it merely refers to, and what a controller answers once its model object is
 * freed or destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "core/Observers.h"
#include "objects/QvxIPScalars.h"
#include "storage/QvxSettings.h"
#include "tests/support/ExplorerFixtures.h"
#include "tests/support/MessageOf.h"
#include "ui/explorer/ControllerVisibility.h"

namespace qvx {
namespace controllers_test {

using test::ExplorerModel;
using test::MessageOf;

// Counts the notifications of one observable.
struct Counter {
  int Count = 0;
  // Captures this, so a Counter must not be copied or moved: the callback would keep counting into
  // the old object.
  TObserver Observer{TNotifyEvent([this](TObject*) { ++Count; })};
  explicit Counter(TObservable* AObservable) { AObservable->AttachObserver(&Observer); }
  explicit Counter(TQvxObservableObject* AObject) { AObject->AttachObserver(&Observer); }
};

// Starts the selection counter afresh for one test and puts it back afterwards.
struct ScopedSelectionCounter {
  // Initialised before the constructor body sets the new value, so it holds the one found on
  // entry.
  std::int32_t Saved = SelectionCounterValue();
  explicit ScopedSelectionCounter(std::int32_t AValue = 0) { SetSelectionCounterValue(AValue); }
  ~ScopedSelectionCounter() { SetSelectionCounterValue(Saved); }
};

struct ControllersTest : testing::Test {
  ExplorerModel m;
  TControllerList& list() { return *m.Controllers; }
  TController* soil(int i) { return m.ControllerOf(m.Soil.at(static_cast<std::size_t>(i))); }
  TController* plate(int i) { return m.ControllerOf(m.Plate.at(static_cast<std::size_t>(i))); }
  TController* group() { return m.ControllerOf(m.Plates.get()); }
};

TEST_F(ControllersTest, TheFixtureHasOneControllerPerObjectAndItsStagedFeatureChangesWithThePhases) {
  ASSERT_EQ(list().Count(), 7);
  EXPECT_EQ(soil(0)->ModelObject(), m.Soil[0]);
  EXPECT_EQ(soil(0)->ControlledObjectGroup(), cogSoil);
  EXPECT_EQ(group()->GetName(), "Plates");
  EXPECT_TRUE(m.Staged->GetActive(m.Model.Tree.Initial));
  EXPECT_FALSE(m.Staged->GetActive(m.Phase1));
  EXPECT_TRUE(m.Staged->GetActive(m.Phase2));
  // Names are compared without regard to case, and a name that is not listed gives -1.
  EXPECT_EQ(list().IndexOfName("pLATE_2"), 3);
  EXPECT_EQ(list().IndexOfName("Plate_9"), -1);
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("controller"), &TControllerBasic::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("ControllerListBasic"),
            &TControllerListBasic::StaticClassType());
}

TEST_F(ControllersTest, PropertiesShowTheControllersState) {
  TController* c = soil(0);
  EXPECT_EQ(c->Property<TIPQvxObject>("ControlledObject")->GetValue(), m.Soil[0]);
  EXPECT_EQ(c->Property<TIPEnumeration>("ControlledObjectGroup")->StrValueOriginal(), "Soil");
  auto* state = c->Property<TIPEnumeration>("VisibilityState");
  EXPECT_EQ(state->StrValueOriginal(), "Auto");
  Counter observers(c);
  // Writing through the property has the effect of the setter: the raw state changes and plain
  // observers hear it once.
  state->SetIntValue(static_cast<std::int32_t>(vs70));
  EXPECT_EQ(c->RawVisibilityState(), vs70);
  EXPECT_EQ(observers.Count, 1);
  c->SetVisibilityState(vsWireframe);
  EXPECT_EQ(state->StrValueOriginal(), "Wireframe");
  c->Property<TIPQvxObject>("ControlledObject")->SetValue(m.Soil[1]);
  EXPECT_EQ(c->ModelObject(), m.Soil[1]);
}

TEST_F(ControllersTest, SelectionIndexesGrowAndTheEarliestSelectionComesFirst) {
  ScopedSelectionCounter counter;
  // Selected first although it stands behind soil(0) in the list, so the two orders can be told
  // apart: FirstSelectedItem and the sorted list go by selection index.
  plate(1)->SetSelected(true);
  soil(0)->SetSelected(true);
  EXPECT_EQ(plate(1)->SelectionIndex(), 1);
  EXPECT_EQ(soil(0)->SelectionIndex(), 2);
  EXPECT_EQ(list().FirstSelectedItem(), plate(1));
  EXPECT_EQ(list().SelectedCount(), 2);
  QvxPtr<TControllerList> sorted = list().CreateSelectedControllerList_CorrectlySorted();
  ASSERT_EQ(sorted->Count(), 2);
  EXPECT_EQ(sorted->GetItems(0), plate(1));
  // The sorted list only borrows the controllers, so releasing it leaves them alive in the
  // fixture's list.
  EXPECT_FALSE(sorted->OwnsObjects());
  EXPECT_EQ(&sorted->ClassType(), &TControllerListBasic::StaticClassType());
  soil(0)->SetSelected(false);
  EXPECT_EQ(soil(0)->SelectionIndex(), kNotSelected);
}

TEST(SelectionCounter, WrapsAfterItsLargestValue) {
  // Starts one below the limit: the next index is the limit itself and the one after it is 1, so 0
  // is not handed out on wrapping.
  ScopedSelectionCounter counter(kMaxSelectionIndex - 1);
  EXPECT_EQ(NextSelectionIndex(), kMaxSelectionIndex);
  EXPECT_EQ(NextSelectionIndex(), 1);
}

TEST_F(ControllersTest, SettingAStateToItsValueTellsNobody) {
  TController* c = soil(0);
  // Done before the counters are attached, so they can only hear the repeated call.
  c->SetVisibilityState(vs30);
  Counter own(c->VisibilityStateObservable()), ofList(list().VisibilityStateObservable()), plain(c);
  c->SetVisibilityState(vs30);
  EXPECT_EQ(own.Count + ofList.Count + plain.Count, 0);
  c->SetVisibilityState(vs70);
  EXPECT_EQ(own.Count, 1);
  EXPECT_EQ(ofList.Count, 1);
  EXPECT_EQ(plain.Count, 1);
}

TEST_F(ControllersTest, BecomingInvisibleDeselects) {
  TController* c = soil(1);
  c->SetSelected(true);
  c->SetVisibilityState(vsWireframe);
  EXPECT_TRUE(c->Selected());
  c->SetVisibilityState(vsInvisible);
  EXPECT_FALSE(c->Selected());
}

TEST_F(ControllersTest, DeselectingAMemberDeselectsTheControllersOfItsGroups) {
  group()->SetSelected(true);
  plate(0)->SetSelected(true);
  soil(0)->SetSelected(true);
  // Soil_1 is no member of the Plates group, so the group stays selected; the same step on Plate_1
  // below ends it.
  soil(0)->SetSelected(false);
  EXPECT_TRUE(group()->Selected());
  plate(0)->SetSelected(false);
  EXPECT_FALSE(group()->Selected());
  EXPECT_EQ(list().GroupControllersListing(m.Plate[1]), std::vector<TController*>{group()});
}

TEST_F(ControllersTest, SnappingEndsTheSelectionWithAVisibilityNotification) {
  TController* c = plate(0);
  c->SetSelected(true);
  // Attached after the selection, so only the snapping is counted. The selection ends without a
  // call to the selection observable: code that mirrors the selection must listen to the
  // visibility one as well.
  Counter selection(list().SelectedStateObservable()), visibility(list().VisibilityStateObservable());
  c->SetSnappedTo(true);
  EXPECT_FALSE(c->Selected());
  EXPECT_TRUE(c->SnappedTo());
  EXPECT_EQ(selection.Count, 0);
  EXPECT_EQ(visibility.Count, 1);
  c->SetSnappedTo(true);
  EXPECT_EQ(visibility.Count, 1);
}

TEST_F(ControllersTest, IdenticalAttributesIgnoreModelObjectAndGroup) {
  EXPECT_TRUE(TController::HasIdenticalAttributes(soil(0), soil(0)));
  EXPECT_FALSE(TController::HasIdenticalAttributes(soil(0), nullptr));
  EXPECT_FALSE(TController::HasIdenticalAttributes(nullptr, soil(0)));
  // They differ in model object and group, which are left out of the comparison; null on one side
  // gives false.
  EXPECT_TRUE(TController::HasIdenticalAttributes(soil(0), plate(1)));
  plate(1)->SetHighlighted(true);
  EXPECT_FALSE(TController::HasIdenticalAttributes(soil(0), plate(1)));
  plate(1)->SetHighlighted(false);
  plate(1)->SetVisibilityState(vs30);
  EXPECT_FALSE(TController::HasIdenticalAttributes(soil(0), plate(1)));
}

TEST_F(ControllersTest, AddOrReplaceKeepsOneControllerPerModelObject) {
  // A live controller stays; the owning list frees the newcomer.
  QvxPtr<TControllerBasic> newcomer = TControllerBasic::Create(nullptr);
  newcomer->SetModelObject(m.Soil[0]);
  int destroyed = 0;
  TObserver watcher(TNotifyEvent([&](TObject* Sender) {
    if (auto* object = dynamic_cast<TQvxObject*>(Sender); object && object->IsBeingDestroyed()) ++destroyed;
  }));
  newcomer->AttachObserver(&watcher);
  TController* kept = soil(0);
  // release gives ownership away before the call; the returned pointer, not the one passed in, is
  // the controller to go on with.
  EXPECT_EQ(list().AddOrReplace(newcomer.release()), kept);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(list().Count(), 7);
  // A controller of a new object is appended.
  QvxPtr<TControllerBasic> fresh = TControllerBasic::Create(nullptr);
  TQvxObservableObject* extra = m.Model.AddObject();
  fresh->SetModelObject(extra);
  TController* added = fresh.release();
  EXPECT_EQ(list().AddOrReplace(added), added);
  EXPECT_EQ(list().IndexOf(added), 7);
  EXPECT_EQ(list().AddOrReplace(added), added);
  // A freed controller is replaced in its place.
  soil(1)->MarkFreed();
  QvxPtr<TControllerBasic> replacement = TControllerBasic::Create(nullptr);
  replacement->SetModelObject(m.Soil[1]);
  TController* replacing = replacement.release();
  EXPECT_EQ(list().AddOrReplace(replacing), replacing);
  // The position is kept: the replacement stands at index 1, where the freed one stood.
  EXPECT_EQ(list().IndexOf(replacing), 1);
}

TEST_F(ControllersTest, AddOrReplaceFailsWhileAnotherThreadIsInside) {
  QvxPtr<TControllerBasic> newcomer = TControllerBasic::Create(nullptr);
  newcomer->SetModelObject(m.Model.AddObject());
  std::string message;
  std::thread other([&] {
    std::lock_guard lock(list().CriticalSection());
    // The inner thread runs while the outer one holds the lock, and is joined before the guard
    // lets go. AddOrReplace must fail at once here; if it waited for the lock, the join would
    // never return. message is read after both joins, so it needs no lock of its own.
    std::thread([&] { message = MessageOf([&] { list().AddOrReplace(newcomer.get()); }); }).join();
  });
  other.join();
  EXPECT_EQ(message, "Race condition: TControllerList.AddOrReplace is locked.");
  EXPECT_EQ(list().Count(), 7);
  // A failed call takes no ownership, which is why newcomer was passed with get and is still
  // alive.
  EXPECT_EQ(newcomer->ModelObject(), m.Model.Objects.back().get());
}

TEST_F(ControllersTest, ExpandSelectionDeselectsOthersOnlyForANewSelection) {
  soil(0)->SetSelected(true);
  plate(0)->SetSelected(true);
  // plate(0) is already selected, so this is no new selection and both stay. soil(1) below is new
  // and drops them, leaving 1; dbNoDeselect then brings it to 2, and null with dbDeselectOthers
  // clears everything.
  list().ExpandSelection(plate(0), dbDeselectOthersWhenNew);
  EXPECT_EQ(list().SelectedCount(), 2);
  list().ExpandSelection(soil(1), dbDeselectOthersWhenNew);
  EXPECT_EQ(list().SelectedCount(), 1);
  EXPECT_TRUE(soil(1)->Selected());
  list().ExpandSelection(plate(1), dbNoDeselect);
  EXPECT_EQ(list().SelectedCount(), 2);
  list().ExpandSelection(nullptr, dbDeselectOthers);
  EXPECT_EQ(list().SelectedCount(), 0);
}

TEST_F(ControllersTest, ExpandHighlightingTellsWhetherAnythingChanged) {
  EXPECT_TRUE(list().ExpandHighlighting(soil(0), dbNoDeselect));
  EXPECT_FALSE(list().ExpandHighlighting(soil(0), dbNoDeselect));
  EXPECT_FALSE(list().ExpandHighlighting(nullptr, dbNoDeselect));
  // Moves the highlight: plate(0) gains it and soil(0) loses it. Repeated, it changes nothing and
  // returns false.
  EXPECT_TRUE(list().ExpandHighlighting(plate(0), dbDeselectOthers));
  EXPECT_FALSE(soil(0)->Highlighted());
  EXPECT_FALSE(list().ExpandHighlighting(plate(0), dbDeselectOthers));
}

TEST_F(ControllersTest, ASelectionOperationIsOneBatch) {
  Counter selection(list().SelectedStateObservable());
  list().SelectAll();
  EXPECT_EQ(selection.Count, 1);
  EXPECT_EQ(list().SelectedCount(), 7);
  list().DeselectAll();
  EXPECT_EQ(selection.Count, 2);
  EXPECT_EQ(list().SelectedCount(), 0);
  // The batch ends also when the operation raises.
  EXPECT_THROW(list().PerformSelectionOperation([&] {
    soil(0)->SetSelected(true);
    throw Exception("stop");
  }),
               Exception);
  // The selection made before the exception is still announced.
  EXPECT_EQ(selection.Count, 3);
}

TEST_F(ControllersTest, OnlyAnExactlyNamedActivePropertyTouchesTheAutoParameters) {
  QvxPtr<TQvxSettings> upper = TQvxSettings::Create(nullptr);
  QvxPtr<TQvxSettings> lower = TQvxSettings::Create(nullptr);
  upper->SetBoolean("Active", true);
  lower->SetBoolean("active", true);
  TController* c = plate(0);
  c->SetVisibilityState(vs30);
  Counter structure(list().StructuralStateObservable());
  // The lower-case name still causes a structural notification but leaves the check state and vs30
  // alone.
  c->Changed(lower->GetIntrinsicPropertyByName("active"));
  EXPECT_FALSE(c->AutoParameters().HasCheckState());
  EXPECT_EQ(c->RawVisibilityState(), vs30);
  EXPECT_EQ(structure.Count, 1);
  // The exact name takes over the property's value as check state and turns the explicit vs30 back
  // into vsAuto.
  c->Changed(upper->GetIntrinsicPropertyByName("Active"));
  EXPECT_TRUE(c->AutoParameters().HasCheckState());
  EXPECT_TRUE(c->AutoParameters().CheckState());
  EXPECT_EQ(c->RawVisibilityState(), vsAuto);
}

TEST_F(ControllersTest, ANotificationOfAnUnknownKindFailsAfterThePlainObservers) {
  Counter plain(soil(0));
  EXPECT_EQ(MessageOf([&] { soil(0)->NotifyStateChange(3); }), "Unexpected notification type: 3");
  // The exception comes after the plain observers were served, so a caller that catches it must
  // not assume that nobody was told.
  EXPECT_EQ(plain.Count, 1);
}

TEST_F(ControllersTest, AutoParametersReportOnlyChanges) {
  Counter structure(soil(0)->StructuralStateObservable());
  TAutoParameters& parameters = soil(0)->AutoParameters();
  // Equals the starting values, so nothing is reported; of the two calls below only the first
  // brings a change.
  parameters.SetState(false, false);
  EXPECT_EQ(structure.Count, 0);
  parameters.SetState(true, true);
  parameters.SetCheckState(true);
  EXPECT_EQ(structure.Count, 1);
  TAutoParameters copy;
  copy.Assign(parameters);
  EXPECT_TRUE(copy.HasCheckState() && copy.CheckState());
}

TEST_F(ControllersTest, ControllersOfDestroyedOrFreedObjectsCountAsAbsent) {
  TController* second = soil(1);
  m.Model.Manager()->LockRevert();
  m.Soil[1]->MarkFreed();
  // The controller keeps its link while the object is freed: ModelObject gives null for that time,
  // and the lookup finds the same controller again after MarkUnfreed.
  EXPECT_EQ(second->ModelObject(), nullptr);
  EXPECT_EQ(list().ControllerOfGeometryObject(m.Soil[1]), nullptr);
  m.Soil[1]->MarkUnfreed();
  EXPECT_EQ(list().ControllerOfGeometryObject(m.Soil[1]), second);
  m.Model.Objects.erase(m.Model.Objects.begin());  // Soil_1 goes
  m.Model.Manager()->UnlockRevert();
  TController* former = list().GetItems(0);
  EXPECT_EQ(former->ModelObject(), nullptr);
  // The controller of a destroyed object stays at its index until this call, so a reader of the
  // list has to expect a null ModelObject before it.
  list().RemoveControllersWithoutModelObject();
  EXPECT_EQ(list().Count(), 6);
  EXPECT_EQ(list().GetItems(0)->ModelObject(), m.Soil[1]);
}

TEST_F(ControllersTest, CopyFromAndApplyToCarryStateAndProperties) {
  soil(0)->SetSelected(true);
  soil(0)->SetVisibilityState(vs70);
  plate(1)->SetSnappedTo(true);
  QvxPtr<TControllerListBasic> copy =
      MetaClassAccess::Downcast<TControllerListBasic>(TControllerListBasic::StaticClassType().Create(nullptr, true));
  copy->CopyFrom(&list());
  ASSERT_EQ(copy->Count(), 7);
  TController* copied = copy->ControllerOfGeometryObject(m.Soil[0]);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, soil(0));
  EXPECT_TRUE(copied->Selected());
  // The selected state is carried over, the index is not: the copy has one of its own.
  EXPECT_NE(copied->SelectionIndex(), soil(0)->SelectionIndex());
  EXPECT_EQ(copied->RawVisibilityState(), vs70);
  EXPECT_EQ(copied->ControllerList(), copy.get());
  EXPECT_TRUE(copy->ControllerOfGeometryObject(m.Plate[1])->SnappedTo());
  // Back the other way: the original's state reaches the copy's controllers.
  soil(0)->SetVisibilityState(vsWireframe);
  list().ApplyTo(copy.get());
  EXPECT_EQ(copied->RawVisibilityState(), vsWireframe);
  // Assigning from something that is no controller fails.
  QvxPtr<TQvxObservableObject> stranger = TQvxObservableObject::Create(nullptr);
  EXPECT_THROW(copied->Assign(stranger.get()), EInvalidCast);
}

TEST_F(ControllersTest, TheLookupFollowsTheControllersAndTheirModelObjects) {
  TController* c = soil(0);
  // Now two controllers stand for Soil_2, at index 0 and 1, and none for Soil_1. After the first
  // is deleted the lookup falls back to the second.
  c->SetModelObject(m.Soil[1]);
  // The first controller of an object wins.
  EXPECT_EQ(m.ControllerOf(m.Soil[1]), c);
  EXPECT_EQ(m.ControllerOf(m.Soil[0]), nullptr);
  list().Delete(0);
  EXPECT_EQ(m.ControllerOf(m.Soil[1])->GetName(), "Soil_2");
  EXPECT_EQ(m.ControllerOf(nullptr), nullptr);
}

TEST_F(ControllersTest, ASelectionListLosesAControllerItsOwnerFrees) {
  plate(0)->SetSelected(true);
  soil(1)->SetSelected(true);
  QvxPtr<TControllerList> selection = list().CreateSelectedControllerList_CorrectlySorted();
  ASSERT_EQ(selection->Count(), 2);
  // The owner frees the controller, and the borrowing list drops it by itself; otherwise it would
  // keep a dangling pointer.
  list().Remove(plate(0));
  EXPECT_EQ(selection->Count(), 1);
  EXPECT_EQ(selection->GetItems(0), soil(1));
}

TEST(AbstractController, NamesNoClassesOfItsOwn) {
  QvxPtr<TController> controller = TController::Create(nullptr);
  EXPECT_THROW(controller->GetVisibilityDeterminationClass(), EAbstractError);
  EXPECT_THROW(controller->GetControllerListClass(), EAbstractError);
  // Before a group is set the query for cogSoil is true; once the group is cogSoil, cogNone still
  // matches and cogModel does not.
  EXPECT_TRUE(controller->ConnectedToGroup(cogSoil));
  controller->SetControlledObjectGroup(cogSoil);
  EXPECT_TRUE(controller->ConnectedToGroup(cogNone));
  EXPECT_FALSE(controller->ConnectedToGroup(cogModel));
  EXPECT_EQ(TController::StaticClassType().GetObjectTypeName(), "Controller");
}

}  // namespace controllers_test
}  // namespace qvx
