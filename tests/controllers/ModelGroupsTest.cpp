/*
 * Exercises TModelGroup and TModelGroupList without any view. The fixture's Make builds groups on
 * Plate[0] with chosen options and an optional source list, and each test then drives them through
 * observer notifications, parent links or list lookups. A group finds its children through the
 * list it was added to, so the child tests fill the list before they set parents.
 */
#include <gtest/gtest.h>

#include "core/Observers.h"
#include "tests/support/ExplorerFixtures.h"
#include "tests/support/MessageOf.h"
#include "ui/explorer/ModelGroups.h"

namespace qvx {
namespace model_groups_test {

using test::ExplorerModel;

struct ModelGroupsTest : testing::Test {
  ExplorerModel m;
  QvxPtr<TQvxObservableObjectList> soils = TQvxObservableObjectList::Create(nullptr, false);
  QvxPtr<TModelGroupList> groups = TModelGroupList::Create(nullptr, false);

  QvxPtr<TModelGroup> Make(TModelGroupOptions AOptions, TQvxObservableObjectList* ASource = nullptr) {
    QvxPtr<TModelGroup> group = TModelGroup::CreateGroup(nullptr, m.Plate[0], &TQvxObservableObject::StaticClassType(),
                                                         ASource, AOptions, nullptr);
    return group;
  }
};

TEST_F(ModelGroupsTest, OptionsSetTheFlagsAndOnlyHidingGroupsWatchTheModel) {
  QvxPtr<TModelGroup> plain = Make({mgoSupportsControllers}, soils.get());
  plain->SetName("Soils");
  EXPECT_TRUE(plain->SupportsControllers());
  EXPECT_FALSE(plain->HideWhenEmpty());
  EXPECT_FALSE(plain->SearchChildren());
  EXPECT_EQ(plain->SourceList(), soils.get());
  EXPECT_EQ(plain->Model(), m.Plate[0]);
  EXPECT_EQ(plain->GetForwardedTargetObject(), plain.get());
  int plainNotified = 0;
  TObserver plainWatcher(TNotifyEvent([&](TObject*) { ++plainNotified; }));
  plain->AttachObserver(&plainWatcher);
  plain->SetObjectsToHideWhenEmpty({m.Soil[0]});
  m.Soil[0]->NotifyObserversOfChange();
  m.Plate[0]->NotifyObserversOfChange();
  // Without mgoHideWhenEmpty neither the listed soil nor the model reaches the group's observers,
  // so both notifications leave the count at 0.
  EXPECT_EQ(plainNotified, 0);

  QvxPtr<TModelGroup> hiding = Make({mgoHideWhenEmpty, mgoSearchChildren});
  EXPECT_TRUE(hiding->HideWhenEmpty());
  EXPECT_TRUE(hiding->SearchChildren());
  int notified = 0;
  TObserver watcher(TNotifyEvent([&](TObject* Sender) {
    if (Sender == hiding.get()) ++notified;
  }));
  hiding->AttachObserver(&watcher);
  m.Plate[0]->NotifyObserversOfChange();
  EXPECT_EQ(notified, 1);
  // The null entry has to be tolerated. The model's change brought the count to 1, and the listed
  // soil's change brings it to 2.
  hiding->SetObjectsToHideWhenEmpty({m.Soil[0], nullptr});
  m.Soil[0]->NotifyObserversOfChange();
  EXPECT_EQ(notified, 2);

  QvxPtr<TModelGroup> forwarding = TModelGroup::CreateGroup(nullptr, nullptr, nullptr, nullptr, {}, m.Soil[1]);
  EXPECT_EQ(forwarding->GetForwardedTargetObject(), m.Soil[1]);
}

TEST_F(ModelGroupsTest, ChildrenAreTheGroupsOfTheListWithTheGroupAsParent) {
  QvxPtr<TModelGroup> root = Make({}), first = Make({}), second = Make({}), other = Make({});
  EXPECT_EQ(root->ChildModelGroupCount(), 0);
  EXPECT_EQ(root->ChildModelGroup(0), nullptr);
  // The unrelated group sits between the two children, so child positions and list positions
  // differ: second is child 1 of root but item 3 of the list.
  for (TModelGroup* group : {root.get(), first.get(), other.get(), second.get()}) groups->Add(group);
  EXPECT_EQ(first->ModelGroupList(), groups.get());
  first->SetParentGroup(root.get());
  second->SetParentGroup(root.get());
  EXPECT_EQ(root->ChildModelGroupCount(), 2);
  EXPECT_EQ(root->ChildModelGroup(0), first.get());
  EXPECT_EQ(root->ChildModelGroup(1), second.get());
  EXPECT_EQ(root->ChildModelGroup(2), nullptr);
  EXPECT_EQ(groups->GetItems(2), other.get());
}

TEST_F(ModelGroupsTest, CaptionsNamesAndLookupBySourceList) {
  QvxPtr<TModelGroup> group = Make({}, soils.get());
  group->SetName("Initial");
  QvxPtr<TModelGroup> fresh = Make({});
  EXPECT_EQ(fresh->Caption(), fresh->GetName());  // the caption starts as the name
  group->SetCaptionAndName("soil  volumes-of model");
  // Spaces and the hyphen separate words and are dropped, and each word gets a capital, while the
  // caption keeps the text as given, double space included.
  EXPECT_EQ(group->GetName(), "SoilVolumesOfModel");
  EXPECT_EQ(group->Caption(), "soil  volumes-of model");
  group->SetCaption("Soils");
  EXPECT_EQ(group->Caption(), "Soils");

  QvxPtr<TModelGroup> withoutList = Make({});
  groups->Add(withoutList.get());
  groups->Add(group.get());
  EXPECT_EQ(groups->GetItemBySourceList(soils.get()), group.get());
  // A group with a null source list is in the list by now, yet a lookup for null must not return
  // it.
  EXPECT_EQ(groups->GetItemBySourceList(nullptr), nullptr);
  // Calling the base class's Add gets round the typed one and puts a soil at index 2, which the
  // typed getter then refuses with an exception.
  groups->TQvxObservableObjectList::Add(m.Soil[0]);
  EXPECT_EQ(test::MessageOf([&] { groups->GetItems(2); }), "Invalid class typecast");
}

}  // namespace model_groups_test
}  // namespace qvx
