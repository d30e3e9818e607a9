/*
 * Checks the translators that build controller lists from model objects and the ones that take
 * such a list as their source. Two small subclasses supply the virtual hooks: one feeds a source
 * list into the status table and applies it, the other just counts source changes. Translate sets
 * the validity flag, which is then dropped by hand or by a change in the watched list. The fixed
 * entity translator makes its single controller on first use and also serves as the source that
 * the list-reading translator follows.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Observers.h"
#include "tests/support/ExplorerFixtures.h"
#include "tests/support/MessageOf.h"
#include "ui/explorer/ControllerTranslators.h"

namespace qvx {
namespace controller_translators_test {

using test::ExplorerModel;
using test::MessageOf;

// Controllers for the objects of one list; identifier 7 is refused.
class TTestListToControllers : public TCTToControllers_Virtual {
  QVX_TRANSLATOR_CLASS(TTestListToControllers, TCTToControllers_Virtual)

public:
  TQvxObservableObjectList* Source = nullptr;
  // Goes into the status table together with Source and comes back as ASourceIdentifier in
  // InitializeNewController.
  std::int32_t Identifier = 0;
  const TQvxObjectClass* GetControllerClass() const override { return &TControllerBasic::StaticClassType(); }
  const TQvxObjectListClass* GetControllerListClass() const override {
    return &TControllerListBasic::StaticClassType();
  }
  // Returning false does not skip the object: the base raises an exception that names the
  // identifier, so Translate fails.
  bool InitializeNewController(TController*, std::int32_t ASourceIdentifier) override { return ASourceIdentifier != 7; }

protected:
  // Source must be set before Translate is called. The status table is brought in line with Source
  // first and applied second; the other way round, the controllers would reflect the entries of
  // the previous run.
  void DoTranslate() override {
    ObjectTranslationList()->UpdateTranslationStatus(Identifier, Source, &TQvxObservableObject::StaticClassType(),
                                                     &TObjectTranslation::StaticClassType(), false);
    ApplyTranslationStatus();
  }
};

class TTestControllersTo : public TCTControllerTo_Virtual {
  QVX_TRANSLATOR_CLASS(TTestControllersTo, TCTControllerTo_Virtual)

public:
  int SourceChanges = 0;

protected:
  void DoTranslate() override {}
  void SourceControllersChanged() override { ++SourceChanges; }
};

// Ends each name with a semicolon, so an empty list gives an empty text and both order and count
// take part in a comparison.
std::string NamesOf(TControllerList* AList) {
  std::string names;
  for (int i = 0; i < AList->Count(); ++i) names += AList->GetItems(i)->GetName() + ";";
  return names;
}

TEST(ControllerTranslators, RecordsBecomeControllersAndLeaveWithTheirSources) {
  ExplorerModel m;
  QvxPtr<TQvxObservableObjectList> source = TQvxObservableObjectList::Create(nullptr, false);
  source->Add(m.Soil[0]);
  source->Add(m.Plate[0]);
  TTestListToControllers translator;
  translator.Source = source.get();
  translator.Translate();
  TControllerList* controllers = translator.Controllers();
  // Soil_1 was added first, yet Plate_1 leads: the controllers stand in name order here, not in
  // source order.
  EXPECT_EQ(NamesOf(controllers), "Controller_for_Plate_1;Controller_for_Soil_1;");
  EXPECT_EQ(controllers->ControllerOfGeometryObject(m.Soil[0])->ControllerList(), controllers);
  EXPECT_TRUE(controllers->OwnsObjects());

  source->Delete(0);
  translator.SetTranslationValid(false);
  translator.Translate();
  EXPECT_EQ(NamesOf(controllers), "Controller_for_Plate_1;");
  // The table still has an entry at index 1 although one source is left, so entries and
  // controllers must not be matched by index.
  EXPECT_EQ(translator.ObjectTranslationList()->GetItems(1)->TranslationStatus(), tsReady);
}

TEST(ControllerTranslators, ARefusedIdentifierRaisesAndMakesNoController) {
  ExplorerModel m;
  QvxPtr<TQvxObservableObjectList> source = TQvxObservableObjectList::Create(nullptr, false);
  source->Add(m.Soil[0]);
  TTestListToControllers translator;
  translator.Source = source.get();
  translator.Identifier = 7;
  EXPECT_EQ(MessageOf([&] { translator.Translate(); }), "Unknown source identifier: 7");
  EXPECT_EQ(translator.Controllers()->Count(), 0);
}

TEST(FixedEntityTranslator, MakesOneNamedControllerOnceAndFreesItOnce) {
  ExplorerModel m;
  TController* controller = nullptr;
  int destroyed = 0;
  // Lives outside the inner block so that it can still hear the controller's destruction; other
  // notifications of the controller are not counted.
  TObserver watcher(TNotifyEvent([&](TObject* Sender) {
    if (auto* object = dynamic_cast<TQvxObject*>(Sender); object && object->IsBeingDestroyed()) ++destroyed;
  }));
  {
    TCTFixedEntityToControllerBasic translator(m.Soil[0]);
    // This getter makes nothing itself, so it gives null until the controller has been made
    // elsewhere.
    EXPECT_EQ(translator.ControllerForSourceEntity(), nullptr);
    EXPECT_EQ(translator.RootObject(), m.Soil[0]);  // the first read makes the controller
    controller = translator.ControllerForSourceEntity();
    ASSERT_NE(controller, nullptr);
    controller->StructuralStateObservable()->AttachObserver(&watcher);
    translator.Translate();
    translator.Translate();
    TControllerList* list = translator.Controllers();
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetItems(0), controller);
    EXPECT_EQ(controller->GetName(), "FixedController_for_Soil_1");
    EXPECT_EQ(controller->ModelObject(), m.Soil[0]);
    EXPECT_EQ(controller->ControllerList(), list);
    // The list does not free the controller, so the single destruction counted below has to come
    // from the translator when the block ends.
    EXPECT_FALSE(list->OwnsObjects());
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(FixedEntityTranslator, WithoutEntityTheControllerIsPlainAndTheRootIsNull) {
  TCTFixedEntityToControllerBasic translator(nullptr);
  translator.Translate();
  ASSERT_EQ(translator.Controllers()->Count(), 1);
  EXPECT_EQ(translator.Controllers()->GetItems(0)->GetName(), "FixedController");
  EXPECT_EQ(translator.Controllers()->GetItems(0)->ModelObject(), nullptr);
  EXPECT_EQ(translator.RootObject(), nullptr);
}

TEST(ControllersToTranslator, FollowsItsSourceListAndOnlyThatOne) {
  ExplorerModel m;
  TCTFixedEntityToControllerBasic first(m.Soil[0]), second(m.Soil[1]);
  TTestControllersTo translator;
  EXPECT_EQ(translator.Controllers(), nullptr);
  translator.SetSourceControllers(&first);
  EXPECT_EQ(translator.SourceChanges, 1);
  EXPECT_EQ(translator.Controllers(), first.Controllers());
  translator.Translate();
  ASSERT_TRUE(translator.TranslationValid());
  // Setting the same source again counts as no change: the translation stays valid and the hook is
  // not called.
  translator.SetSourceControllers(&first);
  EXPECT_TRUE(translator.TranslationValid());
  EXPECT_EQ(translator.SourceChanges, 1);
  first.Translate();  // the source list changes
  EXPECT_FALSE(translator.TranslationValid());

  translator.SetSourceControllers(&second);
  translator.Translate();
  first.RebuildControllerList();  // the old source is not watched any more
  EXPECT_TRUE(translator.TranslationValid());
  second.RebuildControllerList();
  EXPECT_FALSE(translator.TranslationValid());
  translator.SetSourceControllers(nullptr);
}

TEST(ControllersToTranslator, VisibilityIconsFollowTheTable) {
  // The flag selects between two icons for a state: vs30 gives 8 with true and 3 with false, while
  // vsUnknown has no icon, -1, in either case.
  EXPECT_EQ(TCTControllerTo_Virtual::GetVisibilityIconIndex(vs30, true), 8);
  EXPECT_EQ(TCTControllerTo_Virtual::GetVisibilityIconIndex(vs30, false), 3);
  EXPECT_EQ(TCTControllerTo_Virtual::GetVisibilityIconIndex(vsUnknown, false), -1);
  EXPECT_EQ(TCTControllerTo_Virtual::GetVisibilityIconIndex(vsUnknown, true), -1);
  EXPECT_EQ(TCTControllerTo_Virtual::GetVisibilityIconIndex(vsAuto, false), 6);
  EXPECT_EQ(TCTControllerTo_Virtual::GetVisibilityIconIndex(vsInvisible, true), 10);
  ExplorerModel m;
  TController* soil = m.ControllerOf(m.Soil[0]);
  EXPECT_EQ(TCTControllerTo_Virtual::GetVisibilityIconIndex(soil), 6);  // auto, resolved to opaque
  soil->SetVisibilityState(vsWireframe);
  EXPECT_EQ(TCTControllerTo_Virtual::GetVisibilityIconIndex(soil), 4);
}

}  // namespace controller_translators_test
}  // namespace qvx
