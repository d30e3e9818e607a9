/*
 * Checks what subscribers of a multicast event hear when publisher and subscriber are model
 * objects under an undo manager. SetValue records a step and then notifies, while DoAssign
 * notifies again when undo or redo copies a state back, and that second notification must stay
 * silent. The fixture makes its objects with undo locked, so making them leaves no undo step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MulticastEvent.h"
#include "objects/QvxObjectManager.h"
#include "tests/objects/ObjectTestClasses.h"

namespace qvx {
namespace multicast_model_object_test {

using objects_test::TTestObject;

// A model object that publishes its value changes, also while undo assigns it.
class TPublishingObject : public TQvxObject {
  QVX_METACLASS(TPublishingObject, TQvxObject)

public:
  TMulticastEvent<int> OnValue{this};
  int Value = 0;
  std::vector<std::string>* Log = nullptr;

  void SetValue(int AValue) {
    // The snapshot opens before the write so that it can keep the old value, and closes before
    // Notify so that handlers run outside the step.
    BeginUndoSnapshot("Set value");
    Value = AValue;
    EndUndoSnapshot();
    OnValue.Notify(Value);
  }
  // A subscriber's handler.
  void Heard(const int& AValue) {
    if (Log) Log->push_back(GetName() + " heard " + std::to_string(AValue));
  }

protected:
  void DoAssign(TQvxObject* ASource) override {
    Value = static_cast<TPublishingObject*>(ASource)->Value;
    OnValue.Notify(Value);
  }
};

struct MulticastModelObjectTest : ::testing::Test {
  TQvxObjectManager manager;
  std::vector<std::string> log;
  QvxPtr<TQvxObjectList> items;

  void SetUp() override {
    manager.LockRevert();
    items = TQvxObjectList::Create(&manager, true);
    manager.UnlockRevert();
  }
  // The owning list takes over the pointer given up by release(), so the tests must not delete it.
  TPublishingObject* make(const std::string& name) {
    manager.LockRevert();
    auto* o = TPublishingObject::Create(&manager).release();
    o->SetName(name);
    o->Log = &log;
    items->Add(o);
    manager.UnlockRevert();
    return o;
  }
};

TEST_F(MulticastModelObjectTest, NothingIsHeardDuringUndoOrRedo) {
  TPublishingObject* publisher = make("P");
  TPublishingObject* listener = make("L");
  publisher->OnValue.AddHandler({listener, &TPublishingObject::Heard});
  publisher->SetValue(1);
  EXPECT_EQ(log, (std::vector<std::string>{"L heard 1"}));
  log.clear();
  manager.Undo();  // assigns the publisher back to 0: its event is silent
  EXPECT_EQ(publisher->Value, 0);
  manager.Redo();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(publisher->OnValue.CanProc());
}

TEST_F(MulticastModelObjectTest, FreedPublishersAndSubscribersAreSkippedUntilRestored) {
  TPublishingObject* publisher = make("P");
  TPublishingObject* listener = make("L");
  publisher->OnValue.AddHandler({listener, &TPublishingObject::Heard});
  // Empties the stacks, so that the two undos below meet just SetValue(1) and the removal, last
  // first.
  manager.ClearRevertStacks();

  items->Remove(listener);  // freed with undo
  EXPECT_TRUE(listener->IsFreed());
  EXPECT_FALSE(TMulticastEventManager::IsPublisherEnabled(listener));
  publisher->SetValue(1);
  EXPECT_TRUE(log.empty());

  manager.Undo();  // the value (silently)
  manager.Undo();  // the removal: the listener is back
  EXPECT_FALSE(listener->IsFreed());
  // The handler stayed in the event while the listener was freed, so it is heard again without a
  // new AddHandler.
  publisher->SetValue(2);
  EXPECT_EQ(log, (std::vector<std::string>{"L heard 2"}));

  items->Remove(publisher);
  EXPECT_FALSE(publisher->OnValue.CanProc());
  manager.Undo();
  EXPECT_TRUE(publisher->OnValue.CanProc());
}

TEST_F(MulticastModelObjectTest, APermanentlyDestroyedSubscriberLeavesTheEvent) {
  TPublishingObject* publisher = make("P");
  TPublishingObject* listener = make("L");
  publisher->OnValue.AddHandler({listener, &TPublishingObject::Heard});
  manager.LockRevert();
  items->Remove(listener);  // undo off: destroyed at once
  manager.UnlockRevert();
  // Here the handler itself is gone, unlike after a removal with undo; listener now dangles and
  // must not be read.
  EXPECT_EQ(publisher->OnValue.ObjectHandlerCount(), 0);
  publisher->SetValue(3);
  EXPECT_TRUE(log.empty());
}

}  // namespace multicast_model_object_test
}  // namespace qvx
