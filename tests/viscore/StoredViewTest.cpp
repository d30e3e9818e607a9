// Stored views: what their element holds and defaults to, the view data rebuilt
// through the registry of view-data kinds (or left out), and the texts and
// icons under which the list shows them.
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "runtime/Exceptions.h"
#include "tests/support/SavedXml.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "visualization/core/StoredView.h"
#include "visualization/core/VisualizationDataManager.h"

namespace qvx {
namespace stored_view_test {

// A view-data kind of a chosen dimension that keeps the "Tag" it loads and
// fails to load an element holding "Fail".
class TFakeViewData final : public TVisualizationDataBase {
public:
  TFakeViewData(TVisualizationProject_Abstract* AProject, bool AIs3D) : TVisualizationDataBase(AProject), F3D(AIs3D) {}
  // The same text is used to register and unregister the kind, which ties an object to its
  // registry entry.
  std::string ClassName() const override { return "TFakeViewData"; }
  bool GetIs3D() const override { return F3D; }
  void SaveToXML(pugi::xml_node& ARoot) const override { ARoot.append_child("Tag").text().set(Tag.c_str()); }
  void LoadFromXML(const pugi::xml_node& ARoot) override {
    // The mere presence of the child is enough, even an empty one, and the throw comes before Tag
    // is touched.
    if (ARoot.child("Fail")) throw EConvertError("cannot load");
    Tag = ARoot.child("Tag").text().get();
  }
  // The copy constructor carries over Tag and the dimension along with the base part.
  std::unique_ptr<TVisualizationDataBase> Clone() const override { return std::make_unique<TFakeViewData>(*this); }
  std::string Tag;

private:
  bool F3D;
};

// Registers the fake kind under the structure view's identifier and the test
// plot kind under the model view's, for the life of the test.
class StoredViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The factory captures the fixture and reads FIs3D only when a view is loaded, so a test can
    // change the dimension between two loads.
    TVisualizationDataManager::Register(2, "TFakeViewData", [this](TVisualizationProject_Abstract* AProject) {
      return std::unique_ptr<TVisualizationDataBase>(std::make_unique<TFakeViewData>(AProject, FIs3D));
    });
    TVisualizationDataManager::Register(1, "TTestVisualizationData", [](TVisualizationProject_Abstract* AProject) {
      return std::unique_ptr<TVisualizationDataBase>(
          TVisualizationData::Create<test::TTestVisualizationData>(AProject, nullptr, nullptr));
    });
  }
  // The registry is reached through static calls and outlives the fixture, so a factory left in it
  // would keep a dangling pointer to this test. In the save test TFakeViewData is already gone by
  // now, and unregistering it again must do no harm.
  void TearDown() override {
    TVisualizationDataManager::Unregister("TFakeViewData");
    TVisualizationDataManager::Unregister("TTestVisualizationData");
  }

  // The stored view read from AText (one element).
  std::unique_ptr<TStoredView> Load(const std::string& AText) {
    pugi::xml_document document;
    // EXPECT rather than ASSERT, since ASSERT needs a function that returns void. The document
    // ends with this method, so the tests see just what the view took from it.
    EXPECT_TRUE(document.load_string(AText.c_str()));
    auto view = std::make_unique<TStoredView>();
    view->LoadFromXML(document.document_element(), &FSetting.Project());
    return view;
  }

  test::ViewSetting FSetting;
  bool FIs3D = false;
};

TEST_F(StoredViewTest, AnElementGivesItsStepPhaseDescriptionAndViewDataOrTheirDefaults) {
  const auto full = Load(R"(<V Step="12" Phase="3"><Description>Settlement</Description>
      <VisualizationData ID="2"><Tag>t</Tag></VisualizationData></V>)");
  EXPECT_EQ(full->StepNr(), 12);
  EXPECT_EQ(full->PhaseNr(), 3);
  EXPECT_EQ(full->Description(), "Settlement");
  EXPECT_EQ(full->StepPhaseDescription(), "Step 12 (phase 3)");
  ASSERT_NE(full->VisualizationDataBase(), nullptr);
  // The static cast relies on identifier 2 being registered for the fake kind; the ASSERT above
  // rules out null.
  EXPECT_EQ(static_cast<TFakeViewData*>(full->VisualizationDataBase())->Tag, "t");
  EXPECT_EQ(full->TypeDescription(), "Structure view");

  const auto bare = Load("<V/>");
  EXPECT_EQ(bare->StepNr(), 0);
  EXPECT_EQ(bare->PhaseNr(), 0);
  EXPECT_EQ(bare->Description(), "");
  EXPECT_EQ(bare->VisualizationDataBase(), nullptr);
  EXPECT_EQ(bare->TypeDescription(), "Unknown");
  EXPECT_EQ(bare->IconID(), 0);
}

// In the first three cases no factory can be found; in the last two one is found, but loading its
// data fails. All must end the same way: no view data, no exception, and step and description
// still read.
TEST_F(StoredViewTest, ViewDataThatCannotBeRebuiltIsLeftOutAndTheRestIsRead) {
  struct TCase {
    const char* Name;
    const char* Data;
  };
  const TCase cases[] = {
      {"no kind registers identifier 43", R"(<VisualizationData ID="43"/>)"},
      {"an unknown identifier", R"(<VisualizationData ID="99"/>)"},
      {"no identifier", R"(<VisualizationData><Tag>t</Tag></VisualizationData>)"},
      {"the view data fails to load", R"(<VisualizationData ID="2"><Fail/></VisualizationData>)"},
      {"the plot's display manager is malformed",
       R"(<VisualizationData ID="1"><DisplayManager><PlotType>x</PlotType></DisplayManager></VisualizationData>)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto view = Load(std::string(R"(<V Step="4"><Description>d</Description>)") + c.Data + "</V>");
    EXPECT_EQ(view->VisualizationDataBase(), nullptr);
    EXPECT_EQ(view->StepNr(), 4);
    EXPECT_EQ(view->Description(), "d");
  }
}

// Unlike an unknown identifier, a malformed number is an error for the caller.
TEST_F(StoredViewTest, AnAttributeThatIsNoNumberRaisesAClearErrorAndChangesNothing) {
  auto view = Load(R"(<V Step="5" Phase="1"><VisualizationData ID="2"/></V>)");
  // The same view goes through all three failing loads, so everything must be converted before
  // anything is stored. The second text has no Step, for example: a load that stored as it went
  // would leave the default 0 where 5 is expected.
  for (const char* text : {R"(<V Step="five"/>)", R"(<V Phase="1.5"/>)", R"(<V><VisualizationData ID="x"/></V>)"}) {
    SCOPED_TRACE(text);
    pugi::xml_document document;
    document.load_string(text);
    EXPECT_THROW(view->LoadFromXML(document.document_element(), &FSetting.Project()), EConvertError);
    EXPECT_EQ(view->StepNr(), 5);
    EXPECT_NE(view->VisualizationDataBase(), nullptr);
  }
  pugi::xml_document document;
  // The element is called View here, not V, to show that the message takes the name from the
  // document.
  document.load_string(R"(<View Step="five"/>)");
  try {
    view->LoadFromXML(document.document_element(), &FSetting.Project());
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& error) {
    EXPECT_NE(std::string(error.what()).find("attribute Step of element View"), std::string::npos) << error.what();
  }
}

// Both loads read the same text, so the icon can only differ through the dimension the view data
// reports: 5 for 2D, 6 for 3D.
TEST_F(StoredViewTest, TheIconFollowsTheDimensionOfTheProjectTheViewWasStoredIn) {
  const char* text = R"(<V><VisualizationData ID="2"/></V>)";
  FIs3D = false;
  EXPECT_EQ(Load(text)->IconID(), 5);
  FIs3D = true;
  EXPECT_EQ(Load(text)->IconID(), 6);
}

TEST_F(StoredViewTest, WhatAViewSavesLoadsBackTheSame) {
  TStoredView view;
  view.SetStepNr(7);
  view.SetPhaseNr(2);
  // Angle brackets and quotes have a meaning in XML, so this text survives only if it is escaped
  // on saving and restored on loading.
  view.SetDescription("Heave <at> \"pit\"");
  view.SetVisualizationDataBase(FSetting.MakeView(&FSetting.Catalogue()->TotalDisplacements()));
  const std::string saved = test::SavedXml(view, "StoredView");

  const auto again = Load(saved);
  EXPECT_EQ(again->StepNr(), 7);
  EXPECT_EQ(again->PhaseNr(), 2);
  EXPECT_EQ(again->Description(), "Heave <at> \"pit\"");
  auto* plot = dynamic_cast<test::TTestVisualizationData*>(again->VisualizationDataBase());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->DisplayManager()->DisplayType().FID, test::TTestReportCatalogue::kTotalDisplacementsID);
  // Saving the loaded view again must give the identical text, which also covers values not
  // compared one by one above.
  EXPECT_EQ(test::SavedXml(*again, "StoredView"), saved);

  // View data of a kind nobody registered is not saved, so it cannot come back as another kind.
  TStoredView unregistered;
  // Built directly and not by a factory, so the object exists independently of the registry. Its
  // kind is unregistered before the save, which then has no identifier to write for it.
  unregistered.SetVisualizationDataBase(std::make_unique<TFakeViewData>(&FSetting.Project(), true));
  TVisualizationDataManager::Unregister("TFakeViewData");
  EXPECT_EQ(test::SavedXml(unregistered, "StoredView").find("VisualizationData"), std::string::npos);
}

}  // namespace stored_view_test
}  // namespace qvx
