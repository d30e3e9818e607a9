/*
 * Checks how a translator turns a selection into controllers of its own: one for the root group,
 * one for the selection as a whole and one for a staged feature that its objects share. The
 * fixture puts the controllers of the chosen objects into the translator's aggregate list,
 * declares the old translation invalid and translates; the tests then read the translator's list
 * by position, root first. Visibility passes both ways between these controllers and the leading
 * ones of the model. The last test leaves the translator aside and asks the model's controller
 * list for the aggregate it keeps itself.
 */
#include "ui/explorer/AggregateController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ExplorerFixtures.h"
#include "ui/explorer/AggregateList.h"
#include "ui/explorer/ModelGroups.h"

namespace qvx {
namespace aggregate_controller_test {

using namespace test;

struct AggregateControllerTest : ::testing::Test {
  // Declared before the translator and therefore destroyed after it, since the translator is given
  // a plain pointer to this model's controllers.
  ExplorerModel M;
  TCTAggregateListToControllerBasic Translator;

  AggregateControllerTest() { Translator.SetLeadingControllerList(M.Controllers.get()); }

  // The selection of these objects' controllers, translated.
  void SelectAndTranslate(std::initializer_list<TQvxObservableObject*> AObjects) {
    Translator.AggregateList()->Clear();
    for (TQvxObservableObject* object : AObjects) Translator.AggregateList()->Add(M.ControllerOf(object));
    // The flag is dropped explicitly so that Translate has work to do even when the same objects
    // are selected again, as in the reuse tests.
    Translator.SetTranslationValid(false);
    Translator.Translate();
  }
  TControllerList* Own() { return Translator.Controllers(); }
  // A copy of the pointers in list order. Comparing two such copies checks identity and order at
  // once, and the copy stays as it was while the list is translated again.
  std::vector<TController*> OwnControllers() {
    std::vector<TController*> controllers;
    for (int i = 0; i < Own()->Count(); ++i) controllers.push_back(Own()->GetItems(i));
    return controllers;
  }
};

TEST_F(AggregateControllerTest, TheTreeIsTheRootGroupThenTheSelectionNamedAfterThem) {
  SelectAndTranslate({M.Soil[0], M.Soil[1]});
  ASSERT_EQ(Own()->Count(), 2) << "plain features get no controller";
  EXPECT_EQ(Own()->GetItems(0)->ModelObject(), Translator.GetRootObject());
  EXPECT_EQ(Own()->GetItems(1)->ModelObject(), Translator.AggregateList());
  EXPECT_EQ(Own()->GetItems(0)->GetName(), "ALC_for_" + Translator.GetRootObject()->GetName());
  // The name is a prefix plus the name of the model object, and the aggregate's name is its
  // members in parentheses.
  EXPECT_EQ(Own()->GetItems(1)->GetName(), "ALC_for_(Soil_1 Soil_2)");
  for (TController* controller : OwnControllers()) {
    EXPECT_NE(dynamic_cast<TAggregateControllerBasic*>(controller), nullptr);
    EXPECT_EQ(controller->ControllerList(), Own());
  }
  EXPECT_EQ(Translator.ObjectTranslationList()->Count(), 2);

  // The plates with their features: still no controller for a feature that
  // cannot be switched per phase.
  SelectAndTranslate({M.Plate[0], M.Plate[1]});
  EXPECT_EQ(Own()->Count(), 2);
}

TEST_F(AggregateControllerTest, ATranslationOfTheSameSelectionReusesEveryControllerAndRecord) {
  SelectAndTranslate({M.Soil[0], M.Soil[1]});
  const std::vector<TController*> before = OwnControllers();
  std::vector<TObjectTranslation*> records;
  for (int i = 0; i < Translator.ObjectTranslationList()->Count(); ++i)
    records.push_back(Translator.ObjectTranslationList()->GetItems(i));
  SelectAndTranslate({M.Soil[0], M.Soil[1]});
  EXPECT_EQ(OwnControllers(), before);
  for (int i = 0; i < Translator.ObjectTranslationList()->Count(); ++i)
    EXPECT_EQ(Translator.ObjectTranslationList()->GetItems(i), records[static_cast<std::size_t>(i)]);
  // Another selection renames the list: the root's controller stays, the list's is new.
  SelectAndTranslate({M.Soil[0]});
  EXPECT_EQ(Own()->GetItems(0), before[0]);
  EXPECT_EQ(Own()->GetItems(1)->GetName(), "ALC_for_(Soil_1)");
}

TEST_F(AggregateControllerTest, TheSelectionShowsTheCombinedVisibilityOfItsObjects) {
  struct Case {
    TVisibilityState First;
    TVisibilityState Second;
    TVisibilityState Expected;
  };
  for (const Case& c : {Case{vsFullyVisible, vsInvisible, vsMixed}, Case{vsInvisible, vsInvisible, vsInvisible},
                        Case{vsFullyVisible, vsFullyVisible, vsFullyVisible}}) {
    // The selection is the same in all three rounds, so from the second on the controllers are
    // those kept from the round before; a state left over from that round would show up below.
    M.ControllerOf(M.Soil[0])->SetVisibilityState(c.First);
    M.ControllerOf(M.Soil[1])->SetVisibilityState(c.Second);
    SelectAndTranslate({M.Soil[0], M.Soil[1]});
    EXPECT_EQ(Own()->GetItems(1)->GetVisibilityState(false), c.Expected) << static_cast<int>(c.Expected);
    EXPECT_EQ(Own()->GetItems(0)->GetVisibilityState(false), c.Expected);
  }
  // With nothing selected the list still has its controller at index 1, and it reads as fully
  // visible.
  SelectAndTranslate({});
  EXPECT_EQ(Own()->GetItems(1)->GetVisibilityState(false), vsFullyVisible);
}

TEST_F(AggregateControllerTest, SettingTheSelectionsVisibilitySetsItOnEachSelectedObject) {
  M.ControllerOf(M.Soil[0])->SetVisibilityState(vsFullyVisible);
  M.ControllerOf(M.Soil[1])->SetVisibilityState(vsFullyVisible);
  SelectAndTranslate({M.Soil[0], M.Soil[1]});
  Own()->GetItems(1)->SetAndPropagateVisibility(vsInvisible, true, TUniqueID::Make().Guid);
  EXPECT_EQ(M.ControllerOf(M.Soil[0])->GetVisibilityState(false), vsInvisible);
  EXPECT_EQ(M.ControllerOf(M.Soil[1])->GetVisibilityState(false), vsInvisible);
  EXPECT_EQ(M.ControllerOf(M.Plate[0])->GetVisibilityState(false),
            M.ControllerOf(M.Plate[1])->GetVisibilityState(false))
      << "others untouched";
  // Both soils are invisible by now, so bringing the translator's controllers up to date must not
  // undo what was set through the selection.
  Translator.UpdateControllerVisibilities();
  EXPECT_EQ(Own()->GetItems(1)->GetVisibilityState(false), vsInvisible);
}

TEST_F(AggregateControllerTest, StagedFeaturesThatCanBeSwitchedGetControllersAfterTheSelection) {
  std::vector<TQvxObservableObject*> objects;
  for (const char* name : {"Staged_1", "Staged_2"}) {
    TQvxObservableObject* object = M.AddStagedFirstObject(name);
    objects.push_back(object);
    AddController(*M.Controllers, object, cogStructures);
    AddController(*M.Controllers, object->GetUserFeature(0), cogStructures);
    AddController(*M.Controllers, object->GetUserFeature(1), cogStructures);
  }
  SelectAndTranslate({objects[0], objects[1]});
  // Root, selection and the first staged feature. The second feature also has controllers in the
  // model's list but adds none here.
  ASSERT_EQ(Own()->Count(), 3);
  TQvxObservableObject* shared = Own()->GetItems(2)->ModelObject();
  EXPECT_EQ(shared, Translator.AggregateList()->GetAggregateUserFeature(0));
  // Its leading controllers are those of the members' staged features.
  const std::vector<TController*> leading = Translator.CreateLeadingControllerList(shared);
  ASSERT_EQ(leading.size(), 2u);
  EXPECT_EQ(leading[0]->ModelObject(), objects[0]->GetUserFeature(0));
  EXPECT_EQ(leading[1]->ModelObject(), objects[1]->GetUserFeature(0));
  // Its check state in a phase combines the members' activity there.
  M.Model.Manager()->LockRevert();
  // Phase1 gets one active and one inactive member, which combines to mixed; Phase2 gets two
  // active ones, which combines to checked.
  static_cast<TStagedUserFeature*>(objects[0]->GetUserFeature(0))->SetActive(M.Phase1, true);
  static_cast<TStagedUserFeature*>(objects[1]->GetUserFeature(0))->SetActive(M.Phase1, false);
  static_cast<TStagedUserFeature*>(objects[0]->GetUserFeature(0))->SetActive(M.Phase2, true);
  static_cast<TStagedUserFeature*>(objects[1]->GetUserFeature(0))->SetActive(M.Phase2, true);
  M.Model.Manager()->UnlockRevert();
  // CheckState takes no phase: it answers for the one last passed to InitializeForPhase, so this
  // call has to come first.
  Own()->InitializeForPhase(M.Phase1);
  EXPECT_EQ(Own()->CheckState(Own()->GetItems(2)), ccsMixed);
  Own()->InitializeForPhase(M.Phase2);
  EXPECT_EQ(Own()->CheckState(Own()->GetItems(2)), ccsChecked);
  const std::vector<TController*> before = OwnControllers();
  SelectAndTranslate({objects[0], objects[1]});
  EXPECT_EQ(OwnControllers(), before);
}

}  // namespace aggregate_controller_test
}  // namespace qvx

namespace qvx {
namespace aggregate_controller_test {

TEST_F(AggregateControllerTest, TheControllerListKeepsTheAggregateOfItsSelection) {
  TControllerList* list = M.Controllers.get();
  list->PerformSelectionOperation([&] {
    // Soil_2 is selected before Soil_1, so that the aggregate's name tells selection order from
    // model order.
    M.ControllerOf(M.Soil[1])->SetSelected(true);
    M.ControllerOf(M.Soil[0])->SetSelected(true);
  });
  TAggregateList* aggregate = list->AsAggregateList();
  EXPECT_EQ(aggregate->GetName(), "(Soil_2 Soil_1)") << "selection order";
  TController* controller = list->AsAggregateListController();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->GetName(), "ALC_for_(Soil_2 Soil_1)");
  EXPECT_EQ(list->AsAggregateListController(), controller) << "unchanged while the selection is";
  EXPECT_FALSE(list->RefreshAggregateList(aggregate, false, false));
  EXPECT_THROW(list->RefreshAggregateList(M.Soil[0], false, false), EInvalidCast);

  // The group with exactly its members selected stands for them.
  list->PerformSelectionOperation([&] {
    // Without this the two soils would still be selected next to the plates, and the group would
    // no longer be the whole selection.
    list->DeselectAll();
    M.ControllerOf(M.Plates.get())->SetSelected(true);
    M.ControllerOf(M.Plate[0])->SetSelected(true);
    M.ControllerOf(M.Plate[1])->SetSelected(true);
  });
  // Three objects are selected, yet the name shows the group alone while the count of 2 covers its
  // plates.
  EXPECT_EQ(list->AsAggregateList()->GetName(), "(Plates)");
  EXPECT_EQ(list->AsAggregateList()->Count(), 2);
  EXPECT_EQ(list->AsAggregateList(), aggregate) << "one aggregate for the list's life";
}

}  // namespace aggregate_controller_test
}  // namespace qvx
