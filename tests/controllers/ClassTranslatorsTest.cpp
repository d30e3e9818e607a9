/*
 * Checks translators that run once until invalidated, and the records that track whether each
 * source object is new, ready, changed or deleted. Translator tests count the DoTranslate runs and
 * collect completion events in TSubscriber. List tests edit the source list of TranslatorModel,
 * call Update and compare the resulting record statuses, while record tests let a source notify or
 * die and watch the record react. A record whose source goes away keeps its counterpart pointer
 * until that reference is cleared explicitly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Observers.h"
#include "objects/QvxIPScalars.h"
#include "tests/support/MessageOf.h"
#include "tests/support/StagedFeatures.h"
#include "ui/explorer/ClassTranslators.h"

namespace qvx {
namespace class_translators_test {

using test::MessageOf;
using test::StagedModel;

// A translator that counts its translations and marks every record ready.
class TCountingTranslator : public TClassTranslator_Virtual {
  QVX_TRANSLATOR_CLASS(TCountingTranslator, TClassTranslator_Virtual)

public:
  // Counts real runs, not Translate calls, so a skipped translation leaves it unchanged.
  int Translations = 0;

protected:
  void DoTranslate() override { ++Translations; }
};

// Records the senders it is told of.
class TSubscriber : public TObject {
public:
  // Keeps repeats and order, so a subscriber registered twice shows two entries for one
  // translation.
  std::vector<TObject*> Senders;
  void Completed(TObject* Sender) { Senders.push_back(Sender); }
  // Builds a new method value on each call. Unsubscribing with such a fresh value works, so
  // subscriptions are matched by object and method and not by the identity of the value passed in.
  TNotifyMethod Event() { return TNotifyMethod(this, &TSubscriber::Completed); }
};

// A feature that wants no controller, so neither it nor what lies below it is collected.
class TUncontrolledFeature : public TQvxUserFeature {
  QVX_METACLASS(TUncontrolledFeature, TQvxUserFeature)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "UncontrolledFeature"; }
  // Returning false cuts off the whole branch during collection, including descendants that would
  // accept a controller.
  bool SupportsController() const override { return false; }
};

// A model of objects and a non-owning source list over some of them.
struct TranslatorModel {
  StagedModel Model;
  QvxPtr<TQvxObservableObjectList> Sources;
  // Declared last and so destroyed first, before the model whose objects the records observe.
  TObjectTranslationList Records;

  // The revert lock is held for the lifetime of the struct, so tests can create and change objects
  // without a bracket of their own.
  TranslatorModel() {
    Model.Manager()->LockRevert();
    Sources = TQvxObservableObjectList::Create(Model.Manager(), false);
  }
  // Drops the source list while the lock is still held, then gives the lock back to the manager
  // before the model is destroyed.
  ~TranslatorModel() {
    Sources.reset();
    Model.Manager()->UnlockRevert();
  }
  // The source list does not own the object; taking it out of the list later leaves it alive in
  // the model.
  TQvxObservableObject* Listed() {
    TQvxObservableObject* object = Model.AddObject();
    Sources->Add(object);
    return object;
  }
  // The defaults stand for one list with identifier 1 and no features, and any observable object
  // is accepted as a source.
  void Update(std::int32_t AIdentifier = 1, bool AFeatures = false) {
    Records.UpdateTranslationStatus(AIdentifier, Sources.get(), &TQvxObservableObject::StaticClassType(),
                                    &TObjectTranslation::StaticClassType(), AFeatures);
  }
};

TEST(ClassTranslator, TranslatesOnceUntilInvalidatedAndTellsSubscribersInOrder) {
  TCountingTranslator translator;
  TSubscriber first, second;
  translator.SubscribeToTranslationCompleted(first.Event());
  translator.SubscribeToTranslationCompleted(second.Event());
  translator.Translate();
  translator.Translate();
  // The second call finds the translation valid and does nothing; only invalidating it allows run
  // 2.
  EXPECT_EQ(translator.Translations, 1);
  EXPECT_TRUE(translator.TranslationValid());
  translator.SetTranslationValid(false);
  translator.Translate();
  EXPECT_EQ(translator.Translations, 2);
  // Two entries for three Translate calls: a skipped run sends no completion event.
  EXPECT_EQ(first.Senders, (std::vector<TObject*>{&translator, &translator}));
  EXPECT_EQ(second.Senders.size(), 2u);
  // The base has no translation of its own.
  TClassTranslator_Virtual abstract;
  EXPECT_THROW(abstract.Translate(), EAbstractError);
  EXPECT_EQ(TCountingTranslator::StaticClassType().Create()->ClassName(), "TCountingTranslator");
}

TEST(ClassTranslator, NestedUpdatesTranslateOnceAtTheOutermostEnd) {
  TCountingTranslator translator;
  translator.Translate();
  ASSERT_EQ(translator.Translations, 1);
  translator.BeginUpdate();
  translator.BeginUpdate();
  // The translation is now out of date, but inside the update bracket the explicit Translate below
  // must not run.
  translator.SetTranslationValid(false);
  translator.Translate();
  EXPECT_FALSE(translator.Enabled());
  // Closes the inner level only. The count stays at 1 until the second EndUpdate closes the outer
  // level and raises it to 2.
  translator.EndUpdate();
  EXPECT_EQ(translator.Translations, 1);
  translator.EndUpdate();
  EXPECT_EQ(translator.Translations, 2);
  // Even a valid translator translates at the outermost end.
  translator.BeginUpdate();
  translator.EndUpdate();
  EXPECT_EQ(translator.Translations, 3);
}

TEST(ClassTranslator, ASubscriberSubscribedTwiceIsToldTwiceAndUnsubscribedOnce) {
  TCountingTranslator translator;
  TSubscriber subscriber;
  translator.SubscribeToTranslationCompleted(subscriber.Event());
  translator.SubscribeToTranslationCompleted(subscriber.Event());
  translator.Translate();
  EXPECT_EQ(subscriber.Senders.size(), 2u);
  // Removes one of the two equal subscriptions, leaving one.
  translator.UnsubscribeFromTranslationCompleted(subscriber.Event());
  EXPECT_EQ(translator.SubscriberCount(), 1);
  // Invalidates the translation; without it the next Translate would be skipped. One subscription
  // remains, so the total goes from 2 to 3.
  translator.MarkAllAsChanged();
  translator.Translate();
  EXPECT_EQ(subscriber.Senders.size(), 3u);
}

TEST(ClassTranslator, ClearAndMarkAllAsChangedTouchStatusesOnly) {
  TranslatorModel m;
  m.Listed();
  m.Listed();
  TCountingTranslator translator;
  // Works on the translator's own list, since that is the one Clear and MarkAllAsChanged act on.
  TObjectTranslationList& records = *translator.ObjectTranslationList();
  records.UpdateTranslationStatus(1, m.Sources.get(), &TQvxObservableObject::StaticClassType(),
                                  &TObjectTranslation::StaticClassType(), false);
  ASSERT_EQ(records.Count(), 2);
  // Leaves one ready and one new record, so that both cases of marking are covered.
  records[0]->SetTranslationStatus(tsReady);
  translator.Translate();
  translator.MarkAllAsChanged();
  EXPECT_EQ(records[0]->TranslationStatus(), tsChanged);
  // A new record stays new when everything is marked changed; only the ready one turns to changed.
  EXPECT_EQ(records[1]->TranslationStatus(), tsNew);
  EXPECT_FALSE(translator.TranslationValid());
  translator.Clear();
  // Clear marks the records as deleted but leaves them in the list.
  EXPECT_EQ(records.Count(), 2);
  EXPECT_EQ(records[1]->TranslationStatus(), tsDeleted);
}

TEST(TranslationList, UpdatesAgainstTheSourceList) {
  TranslatorModel m;
  // A nil list changes nothing.
  m.Records.UpdateTranslationStatus(1, nullptr, &TQvxObservableObject::StaticClassType(),
                                    &TObjectTranslation::StaticClassType(), false);
  EXPECT_EQ(m.Records.Count(), 0);
  TQvxObservableObject* a = m.Listed();
  TQvxObservableObject* b = m.Listed();
  m.Sources->Add(a);  // listed twice
  m.Update();
  // Three list entries refer to two objects, and each object gets one record.
  ASSERT_EQ(m.Records.Count(), 2);
  EXPECT_EQ(m.Records[0]->Source(), a);
  EXPECT_EQ(m.Records[0]->SourceIdentifier(), 1);
  EXPECT_EQ(m.Records[0]->TranslationStatus(), tsNew);
  // Nothing new: the records stay as they are.
  m.Update();
  EXPECT_EQ(m.Records.Count(), 2);
  // Records of another list identifier, or of a source of another class, are left alone.
  TObserver counterpart;
  // Created with a counterpart, so this record starts as ready, not new.
  m.Records.Add(TObjectTranslation::Create(m.Model.AddObject(), &counterpart));
  m.Records[2]->SetSourceIdentifier(2);
  m.Sources->Clear();
  // The sources are not of the class passed here, so the now empty list does not delete their
  // records.
  m.Records.UpdateTranslationStatus(1, m.Sources.get(), &TQvxObservableObjectList::StaticClassType(),
                                    &TObjectTranslation::StaticClassType(), false);
  EXPECT_EQ(m.Records[0]->TranslationStatus(), tsNew);
  // An empty list deletes the records of its identifier and class and creates nothing.
  m.Update();
  // The two records had no counterpart and vanish at once; a record with one stays behind as
  // deleted, as the next test shows.
  ASSERT_EQ(m.Records.Count(), 1);
  EXPECT_EQ(m.Records[0]->SourceIdentifier(), 2);
  EXPECT_EQ(m.Records[0]->TranslationStatus(), tsReady);
  static_cast<void>(b);
}

TEST(TranslationList, DeletedRecordsKeepTheirCounterpartUntilCleared) {
  TranslatorModel m;
  TQvxObservableObject* a = m.Listed();
  m.Listed();
  m.Update();
  TObserver counterpart;
  m.Records[0]->SetTranslation(&counterpart);
  // The object is still alive, yet the record lets go of it because it has left the list.
  m.Sources->Remove(a);
  m.Update();
  ASSERT_EQ(m.Records.Count(), 2);
  EXPECT_EQ(m.Records[0]->TranslationStatus(), tsDeleted);
  EXPECT_EQ(m.Records[0]->Source(), nullptr);
  EXPECT_EQ(m.Records[0]->Translation(), &counterpart);
  // Allowed here because the record is already deleted; for a record in use the same call fails.
  m.Records.SeekAndDestroyTranslationReference(&counterpart);
  EXPECT_EQ(m.Records[0]->Translation(), nullptr);
  m.Records.RemoveDeleted();
  EXPECT_EQ(m.Records.Count(), 1);
}

TEST(TranslationList, ARecordInUseRefusesToDropItsCounterpart) {
  TranslatorModel m;
  TObserver counterpart;
  m.Records.Add(TObjectTranslation::Create(m.Listed(), &counterpart));
  EXPECT_EQ(m.Records[0]->TranslationStatus(), tsReady);
  EXPECT_EQ(MessageOf([&] { m.Records.SeekAndDestroyTranslationReference(&counterpart); }),
            "Translation was not deleted before removing the reference.");
  // The refused call has changed nothing: the record can still be found by its counterpart.
  EXPECT_EQ(m.Records.FindByTranslation(&counterpart), m.Records[0]);
}

TEST(TranslationList, UserFeaturesGetRecordsUnderBit30) {
  TranslatorModel m;
  TQvxObservableObject* object = m.Listed();
  auto* plate = m.Model.AddFeature<test::TTestPlate>(object);
  auto* plain = m.Model.AddFeature<test::TTestPlainFeature>(plate);
  auto* hidden = m.Model.AddFeature<TUncontrolledFeature>(object);
  // The tree is now object, plate, plain on one branch and object, hidden, below on the other.
  // Only the first branch may give records.
  auto* below = m.Model.AddFeature<test::TTestPlainFeature>(hidden);
  ASSERT_TRUE(plate && plain && hidden && below);
  m.Update(5, true);
  // One record for the object plus one each for plate and plain.
  ASSERT_EQ(m.Records.Count(), 3);
  EXPECT_EQ(m.Records[1]->Source(), plate);
  // The extra bit keeps feature records apart from the object records of the same list, which
  // carry the bare 5.
  EXPECT_EQ(m.Records[1]->SourceIdentifier(), 5 | kUserFeatureSourceIdentifierBit);
  EXPECT_EQ(m.Records[2]->Source(), plain);
  EXPECT_EQ(m.Records.FindBySource(below), nullptr);
  QvxPtr<TQvxObjectList> collected = TObjectTranslationList::CollectControllableUserFeatures(m.Sources.get());
  EXPECT_EQ(collected->Count(), 2);
  EXPECT_FALSE(collected->OwnsObjects());
}

TEST(TranslationList, AnItemThatIsNoObservableObjectFailsWhereItIsMet) {
  TranslatorModel m;
  m.Listed();
  QvxPtr<TQvxObjectList> mixed =
      MetaClassAccess::Downcast<TQvxObjectList>(TQvxObjectList::StaticClassType().Create(nullptr, false));
  mixed->Add(m.Sources->GetItem(0));
  QvxPtr<TQvxObject> plain = TQvxObject::Create(m.Model.Manager());
  mixed->Add(plain.get());
  EXPECT_THROW(m.Records.UpdateTranslationStatus(1, mixed.get(), &TQvxObservableObject::StaticClassType(),
                                                 &TObjectTranslation::StaticClassType(), false),
               EInvalidCast);
  // The first item was handled before the cast failed on the second, and its record stays: a
  // failed update is not rolled back.
  EXPECT_EQ(m.Records.Count(), 1);
}

TEST(TranslationRecord, ReactsToWhatItsSourceReports) {
  TranslatorModel m;
  TQvxObservableObject* source = m.Listed();
  std::unique_ptr<TObjectTranslation> record = TObjectTranslation::Create(source, nullptr);
  // A property's notification marks even a new record changed.
  record->SourceChanged(source->GetIntrinsicPropertyByName("Name"));
  EXPECT_EQ(record->TranslationStatus(), tsChanged);
  // The source itself: new without counterpart, changed with one.
  source->NotifyObserversOfChange();
  EXPECT_EQ(record->TranslationStatus(), tsNew);
  TObserver counterpart;
  record->SetTranslation(&counterpart);
  source->NotifyObserversOfChange();
  EXPECT_EQ(record->TranslationStatus(), tsChanged);
  // Anything else is refused and leaves the status alone.
  TObservable stranger;
  // The message names the actual class of the sender, which is neither an observable object nor a
  // property.
  EXPECT_EQ(MessageOf([&] { record->SourceChanged(&stranger); }), "Expected observable object, but got: TObservable");
  EXPECT_EQ(record->TranslationStatus(), tsChanged);
}

TEST(TranslationRecord, ADestroyedSourceDeletesTheRecordAndKeepsTheCounterpart) {
  TranslatorModel m;
  TQvxObservableObject* source = m.Listed();
  TObserver counterpart;
  std::unique_ptr<TObjectTranslation> record = TObjectTranslation::Create(source, &counterpart);
  // Destroys the source without any update call; the record learns of it by observing the source.
  m.Model.Objects.clear();
  EXPECT_EQ(record->TranslationStatus(), tsDeleted);
  // The pointer is cleared, so the record does not refer to a destroyed object.
  EXPECT_EQ(record->Source(), nullptr);
  EXPECT_EQ(record->Translation(), &counterpart);
}

}  // namespace class_translators_test
}  // namespace qvx
