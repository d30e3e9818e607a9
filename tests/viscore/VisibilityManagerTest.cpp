/*
 * Checks that the visibility of a model's entities survives saving to XML, loading and cloning.
 * States are set by entity on a TVisibilityManager, written below a parent node by SaveToXML and
 * applied by LoadFromXML, which finds its element below the node it is given. Two layouts are
 * read: entries keyed by uid, and an older one that goes by position in the model's lists. The
 * tests also count change notifications, since a load is bracketed as a single update.
 */
#include "visualization/core/VisibilityManager.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "runtime/Exceptions.h"
#include "tests/support/VisualizationDataFixtures.h"

namespace qvx {
namespace visibility_manager_test {

class VisibilityManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    FStates.Initialize(&FSetting.EntityModel());
    // Attached after Initialize, so the count covers only what the tests themselves do.
    FStates.OnStateChanged().AddHandler(FStates.OnStateChanged().MakeAnonymousHandler([this] { ++FNotifications; }));
  }
  // Takes the manager as a parameter so that a second one can be compared with the fixture's under
  // the same entity names.
  TTriState Visibility(TVisibilityManager& AStates, const char* AName) {
    return AStates.Visibilities().GetTriState(FSetting.Named(AName));
  }
  // The states saved into a document whose root is "View".
  void Save(pugi::xml_document& ADocument) {
    pugi::xml_node root = ADocument.append_child("View");
    FStates.SaveToXML(root);
  }

  // Declared before FStates and therefore destroyed after it: the entity model whose address
  // FStates was given outlives the manager.
  test::ViewSetting FSetting;
  TVisibilityManager FStates;
  int FNotifications = 0;
};

TEST_F(VisibilityManagerTest, HiddenLeavesAndMixedGroupsAreRestored) {
  FStates.Visibilities().SetState(FSetting.Named("l1"), true, true);
  FStates.Visibilities().SetState(FSetting.Named("l2"), false, true);
  ASSERT_EQ(Visibility(FStates, "g"), TTriState::sMixed);
  pugi::xml_document document;
  Save(document);
  const pugi::xml_node saved = document.child("View").child("VisibilityManager");
  ASSERT_TRUE(saved);
  // One entry is written per registered entity, whether visible or hidden.
  EXPECT_EQ(static_cast<std::int32_t>(std::distance(saved.begin(), saved.end())),
            FSetting.EntityModel().EntityRegistry().EntityCount());

  TVisibilityManager other;
  other.Initialize(&FSetting.EntityModel());
  // The second manager starts out opposite to the saved states, l2 shown and l3 hidden, so the
  // load has to both hide and show. Entities left at their initial state would prove nothing.
  other.Visibilities().SetState(FSetting.Named("l2"), true, true);
  other.Visibilities().SetState(FSetting.Named("l3"), false, true);
  int notifications = 0;
  other.OnStateChanged().AddHandler(other.OnStateChanged().MakeAnonymousHandler([&] { ++notifications; }));
  other.LoadFromXML(document, &FSetting.Model());
  EXPECT_EQ(notifications, 1);  // one bracket
  for (const char* name : {"l1", "l2", "l3", "l4", "g", "h"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Visibility(other, name), Visibility(FStates, name));
  }
  EXPECT_EQ(Visibility(other, "g"), TTriState::sMixed);
}

TEST_F(VisibilityManagerTest, UnknownNamesAndMissingElementsChangeNothing) {
  FStates.Visibilities().SetState(FSetting.Named("l4"), false, true);
  const int before = FNotifications;
  pugi::xml_document document;
  // Without a VisibilityManager element the load returns quietly, and not even an empty update is
  // notified.
  ASSERT_TRUE(document.load_string("<View><DisplayManager/></View>"));
  FStates.LoadFromXML(document, &FSetting.Model());
  EXPECT_EQ(FNotifications, before);
  // The uid "gone" names no entity and is skipped without stopping the entries after it. State 2
  // reads as sTrue, so l4, hidden above, is shown again.
  ASSERT_TRUE(
      document.load_string("<View><VisibilityManager><Entity uid=\"gone\" state=\"0\"/>"
                           "<Entity uid=\"h\" state=\"2\"/><Entity uid=\"l4\" state=\"2\"/>"
                           "</VisibilityManager></View>"));
  FStates.LoadFromXML(document, &FSetting.Model());
  EXPECT_EQ(Visibility(FStates, "l4"), TTriState::sTrue);
  EXPECT_EQ(Visibility(FStates, "l1"), TTriState::sTrue);  // a group's saved state is not applied
}

TEST_F(VisibilityManagerTest, AMalformedStateRaisesAndClosesTheBracket) {
  pugi::xml_document document;
  // Entries are applied in document order, so l1 is already hidden when the text "hidden" fails to
  // convert to a number. Here the element is the document's root, with no View around it.
  ASSERT_TRUE(
      document.load_string("<VisibilityManager><Entity uid=\"l1\" state=\"0\"/>"
                           "<Entity uid=\"l2\" state=\"hidden\"/></VisibilityManager>"));
  EXPECT_THROW(FStates.LoadFromXML(document, &FSetting.Model()), EConvertError);
  EXPECT_EQ(Visibility(FStates, "l1"), TTriState::sFalse);  // what was set so far stays
  FStates.Visibilities().SetState(FSetting.Named("l3"), false, true);
  EXPECT_EQ(Visibility(FStates, "l3"), TTriState::sFalse);
  // The count is taken after l3 was hidden, so the increase can only come from showing it again.
  // An update left open by the exception would hold that notification back.
  const int before = FNotifications;
  FStates.Visibilities().SetState(FSetting.Named("l3"), true, true);
  EXPECT_GT(FNotifications, before);  // not stuck in an update
}

TEST_F(VisibilityManagerTest, TheOlderLayoutKeepsHiddenSoilElementsAndStructures) {
  TDataModel& model = FSetting.Model();
  ASSERT_EQ(model.SoilElementList().Count(), 2);
  ASSERT_GT(model.StructureList().Count(), 0);
  pugi::xml_document document;
  // Entries carry no uid and are matched by position: the first E shows soil element 0, the second
  // hides element 1. The third E lies beyond both the Count and the list, and the load still goes
  // through. Structures are read without a Count, and their flags may be words as well as digits.
  ASSERT_TRUE(
      document.load_string("<View><VisibilityManager><SoilElements><Count>2</Count><E>1</E><E>0</E><E>0</E>"
                           "</SoilElements><Structures><S>false</S></Structures></VisibilityManager></View>"));
  FStates.LoadFromXML(document, &model);
  EXPECT_TRUE(FStates.Visibilities().GetState(model.SoilElementList().Items(0)));
  EXPECT_FALSE(FStates.Visibilities().GetState(model.SoilElementList().Items(1)));
  EXPECT_FALSE(FStates.Visibilities().GetState(model.StructureList().Items(0)));
}

// The group's mixed state is there in the copy too, without any state being set on it.
TEST_F(VisibilityManagerTest, CloneKeepsTheStatesAndDestructionIsTold) {
  FStates.Visibilities().SetState(FSetting.Named("l2"), false, true);
  std::unique_ptr<TVisibilityManager> copy = FStates.Clone();
  EXPECT_EQ(Visibility(*copy, "l2"), TTriState::sFalse);
  EXPECT_EQ(Visibility(*copy, "g"), TTriState::sMixed);
  bool told = false;
  copy->OnDestroyed().AddHandler(copy->OnDestroyed().MakeAnonymousHandler([&] { told = true; }));
  // Destroyed explicitly while told still exists: told is declared after copy, so at the end of
  // the scope it would be gone before the handler wrote to it.
  copy.reset();
  EXPECT_TRUE(told);
}

}  // namespace visibility_manager_test
}  // namespace qvx
