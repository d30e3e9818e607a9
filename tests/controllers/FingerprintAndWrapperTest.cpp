/*
 * Checks how fingerprints are derived from bytes, identifiers and persisted state, and how a list
 * wrapper owns, observes and displays the list it is given. The fingerprint tests build on one
 * another: byte hashing is pinned to known values first, and the list fingerprint is then compared
 * with a hash of identifiers laid out by hand. The wrapper tests hand lists over with release() or
 * lend them with get(), and a Watcher attached to the list or to the wrapper records what happens.
 * Its counters accumulate, so expected values depend on when it was attached.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "core/Observers.h"
#include "objects/QvxObjectManager.h"
#include "storage/HSJSON.h"
#include "storage/HSNativeXML.h"
#include "tests/support/ExplorerFixtures.h"
#include "ui/explorer/ObjectFingerprint.h"
#include "ui/explorer/OAObservableObjectListWrapper.h"
#include "ui/explorer/ObservableObjectListWrapper.h"
#include "objects/ObjectAccessors.h"

namespace qvx {
namespace fingerprint_test {

using test::ExplorerModel;

// A non-owning list (no manager) of the given objects.
QvxPtr<TQvxObservableObjectList> ListOf(std::initializer_list<TQvxObservableObject*> AObjects) {
  QvxPtr<TQvxObservableObjectList> list = TQvxObservableObjectList::Create(nullptr, false);
  // Insertion order is the argument order, which the order-sensitive fingerprint and accessor
  // tests rely on.
  for (TQvxObservableObject* object : AObjects) list->Add(object);
  return list;
}

// Counts notifications, and the ones that announce the sender's destruction.
struct Watcher {
  int Notified = 0;
  int Destroyed = 0;
  // After a destruction notice this pointer may dangle, so compare it but do not dereference it.
  TObject* LastSender = nullptr;
  // The callback captures this, so a Watcher has to stay where it was constructed; a copied
  // callback would still count into the original.
  TObserver Observer{TNotifyEvent([this](TObject* Sender) {
    ++Notified;
    LastSender = Sender;
    // A sender that is not a TQvxObject gives a null cast and counts in Notified alone.
    if (auto* object = dynamic_cast<TQvxObject*>(Sender); object && object->IsBeingDestroyed()) ++Destroyed;
  })};
};

TEST(Fingerprint, HashesBytesWithLookup3) {
  // The published values of hashlittle with initial value 0.
  EXPECT_EQ(static_cast<std::uint32_t>(TObjectFingerprint::HashBytes("", 0)), 0xdeadbeefu);
  const char* text = "Four score and seven years ago";
  // The length is 30 bytes without the terminating zero, so lookup3 mixes two full 12-byte blocks
  // and a tail of 6.
  EXPECT_EQ(static_cast<std::uint32_t>(TObjectFingerprint::HashBytes(text, std::strlen(text))), 0x17770551u);
}

TEST(Fingerprint, CompareFingerprintsIsSigned) {
  // Compared as unsigned numbers, -1 would be 0xffffffff and rank above 1.
  EXPECT_EQ(TObjectFingerprint::CompareFingerprints(-1, 1), -1);
  EXPECT_EQ(TObjectFingerprint::CompareFingerprints(1, -1), 1);
  // The result is exactly -1; returning the plain difference would give INT_MIN here.
  EXPECT_EQ(TObjectFingerprint::CompareFingerprints(INT_MIN, 0), -1);
  EXPECT_EQ(TObjectFingerprint::CompareFingerprints(7, 7), 0);
}

TEST(Fingerprint, ListFingerprintsFollowTheIdentifiersInOrder) {
  ExplorerModel m;
  EXPECT_EQ(TObjectFingerprint::CreateListFingerprintOfGUIDs(nullptr), TObjectFingerprint::EmptyFingerprint());
  QvxPtr<TQvxObservableObjectList> empty = ListOf({});
  const TFingerprint ofEmpty = TObjectFingerprint::CreateListFingerprintOfGUIDs(empty.get());
  // A list without items hashes zero bytes, whereas a null list yields EmptyFingerprint, so the
  // two cases stay distinguishable.
  EXPECT_EQ(ofEmpty, TObjectFingerprint::HashBytes(nullptr, 0));
  EXPECT_NE(ofEmpty, TObjectFingerprint::EmptyFingerprint());

  QvxPtr<TQvxObservableObjectList> forward = ListOf({m.Soil[0], m.Soil[1]});
  QvxPtr<TQvxObservableObjectList> swapped = ListOf({m.Soil[1], m.Soil[0]});
  const TFingerprint before = TObjectFingerprint::CreateListFingerprintOfGUIDs(forward.get());
  EXPECT_NE(before, TObjectFingerprint::CreateListFingerprintOfGUIDs(swapped.get()));
  // The objects' contents do not count.
  m.Model.Manager()->LockRevert();
  m.Soil[0]->SetName("Renamed");
  m.Model.Manager()->UnlockRevert();
  EXPECT_EQ(TObjectFingerprint::CreateListFingerprintOfGUIDs(forward.get()), before);
  // The bytes are the identifiers in their stored layout.
  std::array<std::uint8_t, 32> bytes{};
  // Each identifier gives 16 bytes: the first fills offsets 0 to 15, the second 16 to 31, with no
  // count or separator between them.
  const auto first = m.Soil[0]->UniqueID().Guid.ToBytes();
  const auto second = m.Soil[1]->UniqueID().Guid.ToBytes();
  std::copy(first.begin(), first.end(), bytes.begin());
  std::copy(second.begin(), second.end(), bytes.begin() + 16);
  EXPECT_EQ(before, TObjectFingerprint::HashBytes(bytes.data(), bytes.size()));
}

TEST(Fingerprint, ObjectFingerprintsFollowThePersistedState) {
  ExplorerModel m;
  const TStorageClass xml = &THSNativeXML::StaticClassType();
  const TStorageClass json = &THSJSON::StaticClassType();
  EXPECT_EQ(TObjectFingerprint::CreateFingerprintOf(nullptr, xml), TObjectFingerprint::EmptyFingerprint());
  TQvxObservableObject* soil = m.Soil[0];
  const TFingerprint before = TObjectFingerprint::CreateFingerprintOf(soil, xml);
  EXPECT_EQ(TObjectFingerprint::CreateFingerprintOf(soil, xml), before);
  // The storage class shapes the hashed stream, so fingerprints can be compared only when made
  // with the same one.
  EXPECT_NE(TObjectFingerprint::CreateFingerprintOf(soil, json), before);
  // The lock pair keeps the edit outside undo.
  m.Model.Manager()->LockRevert();
  soil->SetComments("changed");
  m.Model.Manager()->UnlockRevert();
  EXPECT_NE(TObjectFingerprint::CreateFingerprintOf(soil, xml), before);
}

TEST(Fingerprint, AreEqualComparesWholePersistedStreams) {
  ExplorerModel m;
  const TStorageClass xml = &THSNativeXML::StaticClassType();
  const TStorageClass json = &THSJSON::StaticClassType();
  EXPECT_FALSE(TObjectFingerprint::AreEqual(nullptr, m.Soil[0], xml, xml));
  EXPECT_FALSE(TObjectFingerprint::AreEqual(m.Soil[0], nullptr, xml, xml));
  EXPECT_TRUE(TObjectFingerprint::AreEqual(m.Soil[0], m.Soil[0], xml, nullptr));
  // The same object on both sides is not enough: its XML and JSON streams differ.
  EXPECT_FALSE(TObjectFingerprint::AreEqual(m.Soil[0], m.Soil[0], xml, json));
  EXPECT_FALSE(TObjectFingerprint::AreEqual(m.Soil[0], m.Soil[1], xml, xml));
  // An empty stream, or a prefix of the other, is not equal to it.
  TMemoryStream empty, whole, prefix, same;
  whole.Write("abcdef", 6);
  prefix.Write("abc", 3);
  same.Write("abcdef", 6);
  EXPECT_FALSE(TObjectFingerprint::SameStreams(empty, whole));
  // The prefix is tried on both sides, because a comparison bounded by the length of one argument
  // would match "abc" and accept one of the two orders.
  EXPECT_FALSE(TObjectFingerprint::SameStreams(prefix, whole));
  EXPECT_FALSE(TObjectFingerprint::SameStreams(whole, prefix));
  EXPECT_TRUE(TObjectFingerprint::SameStreams(whole, same));
  TMemoryStream otherEmpty;
  EXPECT_TRUE(TObjectFingerprint::SameStreams(empty, otherEmpty));
}

TEST(ListWrapper, OwnsOrBorrowsItsList) {
  ExplorerModel m;
  QvxPtr<TObservableObjectListWrapper> wrapper = TObservableObjectListWrapper::Create(nullptr);
  EXPECT_FALSE(wrapper->OwnsList());
  EXPECT_FALSE(wrapper->IsSubjectToControllers());
  // An owned list is freed when replaced.
  Watcher owned;
  QvxPtr<TQvxObservableObjectList> first = ListOf({m.Soil[0]});
  // Attached before the hand-over, so that the watcher sees the wrapper destroy the list.
  first->AttachObserver(&owned.Observer);
  wrapper->SetOwnsList(true);
  wrapper->SetList(first.release());
  QvxPtr<TQvxObservableObjectList> borrowed = ListOf({m.Soil[1]});
  wrapper->SetList(borrowed.get());
  EXPECT_EQ(owned.Destroyed, 1);
  // Ownership is a setting of the wrapper, not of a particular list, and replacing the list leaves
  // it on.
  EXPECT_TRUE(wrapper->OwnsList());
  // Must come before the next SetList: with the flag still on, the wrapper would free a list that
  // the local pointer also owns.
  wrapper->SetOwnsList(false);
  // A borrowed list survives its replacement.
  wrapper->SetList(nullptr);
  EXPECT_EQ(borrowed->Count(), 1);
}

TEST(ListWrapper, ReportsChangesOfItsListAsItsOwn) {
  ExplorerModel m;
  QvxPtr<TObservableObjectListWrapper> wrapper = TObservableObjectListWrapper::Create(nullptr);
  QvxPtr<TQvxObservableObjectList> list = ListOf({m.Soil[0]});
  wrapper->SetList(list.get());
  Watcher watcher;
  // Attached after SetList, so the first notice counted is the one caused by Add.
  wrapper->AttachObserver(&watcher.Observer);
  list->Add(m.Soil[1]);
  EXPECT_EQ(watcher.Notified, 1);
  EXPECT_EQ(watcher.LastSender, wrapper.get());
  // A borrowed list that goes is forgotten.
  list.reset();
  EXPECT_EQ(wrapper->List(), nullptr);
  // Losing the list is itself reported: one notice for Add plus one for the list's destruction.
  EXPECT_EQ(watcher.Notified, 2);
}

TEST(ListWrapper, AnEmptyCaptionIsACaption) {
  QvxPtr<TObservableObjectListWrapper> wrapper = TObservableObjectListWrapper::Create(nullptr);
  const std::string inherited = wrapper->GetCaption();
  EXPECT_FALSE(inherited.empty());
  // An explicitly set empty string has to be told apart from no caption at all, otherwise the
  // inherited text would come back.
  wrapper->SetCaption("");
  EXPECT_EQ(wrapper->GetCaption(), "");
  wrapper->SetCaption("Boreholes");
  EXPECT_EQ(wrapper->Caption(), "Boreholes");
}

TEST(ListWrapper, FreesAnOwnedListWithItself) {
  ExplorerModel m;
  Watcher watcher;
  QvxPtr<TObservableObjectListWrapper> wrapper = TObservableObjectListWrapper::Create(nullptr);
  QvxPtr<TQvxObservableObjectList> list = ListOf({m.Soil[0]});
  list->AttachObserver(&watcher.Observer);
  wrapper->SetList(list.release());
  // Ownership is switched on after the list is set, the reverse of the earlier test; the flag
  // still applies when the wrapper is destroyed.
  wrapper->SetOwnsList(true);
  wrapper.reset();
  EXPECT_EQ(watcher.Destroyed, 1);
}

TEST(ListWrapper, ItsAccessorShowsTheCaptionTheItemsAsChildrenAndTheListInItsText) {
  ExplorerModel m;
  QvxPtr<TObservableObjectListWrapper> wrapper = TObservableObjectListWrapper::Create(nullptr);
  // The order 1, 0, 2 differs from the model's, so the checks below show that children follow the
  // list.
  QvxPtr<TQvxObservableObjectList> list = ListOf({m.Soil[1], m.Soil[0], m.Soil[2]});
  wrapper->SetList(list.get());
  wrapper->SetCaption("Boreholes");
  auto* accessor = dynamic_cast<TOAObservableObjectListWrapper*>(TObjectAccessors::GetAccessorFor(wrapper.get()));
  ASSERT_NE(accessor, nullptr);
  EXPECT_EQ(accessor->GetCaption(wrapper.get()), "Boreholes");
  ASSERT_EQ(accessor->SubgroupCount(wrapper.get()), 3);
  EXPECT_EQ(accessor->Subgroup(wrapper.get(), 0), m.Soil[1]);
  EXPECT_EQ(accessor->Subgroup(wrapper.get(), 1), m.Soil[0]);
  EXPECT_EQ(accessor->Subgroup(wrapper.get(), 2), m.Soil[2]);
  // One past the last valid index, 2, gives null rather than an exception.
  EXPECT_EQ(accessor->Subgroup(wrapper.get(), 3), nullptr);
  const std::string dump = accessor->ObjectToText(wrapper.get(), odlDebug, 0);
  EXPECT_NE(dump.find("Owns objects"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Count: 3"), std::string::npos) << dump;
  wrapper->SetList(nullptr);
  // A wrapper without a list simply has no children, and the same accessor reflects this at once.
  EXPECT_EQ(accessor->SubgroupCount(wrapper.get()), 0);
}

}  // namespace fingerprint_test
}  // namespace qvx
