/*
 * Tests the list of stored view settings and the XML file behind it. A text or file is loaded into
 * the list, views are added or removed, and SaveToFile writes the list back only if it has changes
 * to keep. Temporary snapshots live in the same list but are left out of the file. Error boxes are
 * caught by a scoped prompt service, so a test can tell a silent failure from a reported one.
 */
#include "ui/views/StoredViews.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/StoredViewFiles.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "runtime/Exceptions.h"
#include "visualization/core/StoredView.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/scene/SceneInit.h"

namespace qvx {
namespace stored_views_test {

class StoredViewsTest : public ::testing::Test {
protected:
  // The scene library is started once for the whole suite, before the first fixture makes views,
  // and ended after the last.
  static void SetUpTestSuite() { initializeScene(); }
  static void TearDownTestSuite() { finalizeScene(); }

  void Load(const std::string& AText) { List.LoadFromBuffer(AText.data(), AText.size(), &Setting.Project()); }
  std::vector<std::string> Descriptions() const {
    std::vector<std::string> result;
    for (std::int32_t i = 0; i < List.Count(); ++i) result.push_back(List.Strings(i));
    return result;
  }
  // Reads the fixture's own prompt service. Requests caught by a ScopedPrompts that a test opens
  // inside a block do not show up here.
  std::vector<std::string> Errors() const {
    std::vector<std::string> result;
    for (const auto& request : Prompts.Service().Requests()) result.push_back(request.Caption + ": " + request.Text);
    return result;
  }

  test::ScopedPrompts Prompts;
  test::ViewSetting Setting;
  // Declared after Setting so that it is destroyed first: the data of the loaded views points to
  // the setting's project.
  TStoredViewList List;
};

TEST_F(StoredViewsTest, AFileKeepsItsViewsInFileOrderAndSkipsKindsNobodyMakes) {
  Load(test::StoredViewsFileText(Setting));
  // The kind 43 and the unknown kind are skipped; equal descriptions both stay, in file order.
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Settlement", "Plates", "Settlement"}));
  EXPECT_TRUE(Errors().empty());
  const TStoredView& first = *List.StoredViews(0);
  EXPECT_EQ(first.StepPhaseDescription(), "Step 12 (phase 3)");
  EXPECT_EQ(first.TypeDescription(), "Model view");
  EXPECT_EQ(List.StoredViews(1)->TypeDescription(), "Structure view");
  // Step and phase absent: both 0.
  EXPECT_EQ(List.StoredViews(2)->StepPhaseDescription(), "Step 0 (phase 0)");
  // Loading also makes the view data and ties it to the project passed in, which is why a list
  // must not outlive that project.
  ASSERT_NE(first.VisualizationDataBase(), nullptr);
  EXPECT_EQ(first.VisualizationDataBase()->ProjectManager(), &Setting.Project());
}

// Three depths of damage are told apart. Text that is not well-formed gives an error and no views;
// a bad step number gives an error but keeps the views before it and drops those after; unreadable
// view data costs only its own view and is not reported.
TEST_F(StoredViewsTest, BadFilesShowTheErrorBoxAndKeepWhatWasRead) {
  const std::string good = test::StoredViewsFileText(Setting);
  struct Case {
    const char* Name;
    std::string Text;
    std::vector<std::string> Views;
    bool Error;
  };
  const std::string head = "<StoredViews>";
  // Cuts the first view out of the good file. The blank in the search text keeps it from matching
  // the root element StoredViews, and 13 is the length of the closing tag, which has to be
  // included.
  const std::string first =
      good.substr(good.find("<StoredView "), good.find("</StoredView>") + 13 - good.find("<StoredView "));
  const std::vector<Case> cases{
      {"root without children", "<StoredViews/>", {}, false},
      {"any root name", "<Whatever>" + first + "</Whatever>", {"Settlement"}, false},
      {"no XML", "not a stored view file", {}, true},
      {"empty bytes", "", {}, true},
      {"truncated", good.substr(0, good.size() / 2), {}, true},
      {"a step that is no number after a good view",
       head + first + "<StoredView Step=\"x\"><Description>Bad</Description></StoredView>" + first + "</StoredViews>",
       {"Settlement"},
       true},
      {"view data that fails to read is skipped",
       head +
           "<StoredView><Description>Broken</Description><VisualizationData ID=\"1\"><DisplayManager>"
           "<PlotType>ptNoSuchType</PlotType></DisplayManager><PlotWorld>x</PlotWorld></VisualizationData>"
           "</StoredView>" +
           first + "</StoredViews>",
       {"Settlement"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Hides the fixture's service for this case, so the number of requests starts at zero each
    // time.
    test::ScopedPrompts prompts;
    // The list is shared by all cases and the expected views are exact, so each load has to empty
    // it first, even when it fails.
    Load(c.Text);
    EXPECT_EQ(Descriptions(), c.Views);
    ASSERT_EQ(prompts.Service().Requests().size(), c.Error ? 1u : 0u);
    if (c.Error) {
      EXPECT_EQ(prompts.Service().Requests()[0].Text, "Unable to load the view setting");
      EXPECT_EQ(prompts.Service().Requests()[0].Caption, "View settings");
    }
  }
}

TEST_F(StoredViewsTest, AMissingFileEmptiesTheListWithoutAMessageAndLoadingNeverWrites) {
  test::ScopedTempFolder folder;
  // The blocks around the output streams in these tests close the file before anything reads or
  // measures it.
  const std::string name = folder.Folder() + "/Project.SVS";
  {
    std::ofstream out(name, std::ios::binary);
    out << test::StoredViewsFileText(Setting);
  }
  const auto written = std::filesystem::last_write_time(name);
  const auto size = std::filesystem::file_size(name);
  List.LoadFromFile(name, &Setting.Project());
  EXPECT_EQ(List.Count(), 3);
  // Nothing changed since the load, so this must not touch the file; the time and size below would
  // tell.
  List.SaveToFile(name);
  List.DeleteAll();
  EXPECT_EQ(std::filesystem::last_write_time(name), written);
  EXPECT_EQ(std::filesystem::file_size(name), size);
  // Fills the list again, as the missing file in the next load needs something to empty.
  List.LoadFromFile(name, &Setting.Project());
  List.LoadFromFile(folder.Folder() + "/Other.SVS", &Setting.Project());
  EXPECT_EQ(List.Count(), 0);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(StoredViewsTest, TemporarySnapshotsCopyTheViewAndLeaveTheListWithoutThem) {
  auto view = Setting.MakeShadedView();
  std::unique_ptr<TStoredView> snapshot = TViewStorer::GetStoredView(nullptr, *view);
  ASSERT_TRUE(snapshot->Temporary());
  EXPECT_EQ(snapshot->Description(), "");
  ASSERT_NE(snapshot->VisualizationDataBase(), nullptr);
  // The snapshot owns a copy of the view's data, so later changes to the view do not reach it.
  EXPECT_NE(snapshot->VisualizationDataBase(), view.get());
  Load(test::StoredViewsFileText(Setting));
  List.Add(std::move(snapshot));
  List.Add(TViewStorer::GetStoredView(nullptr, *view));
  // Three views from the file and two snapshots.
  ASSERT_EQ(List.Count(), 5);
  List.RemoveTemporaryViews();
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Settlement", "Plates", "Settlement"}));
  List.Delete(1);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Settlement", "Settlement"}));
  // Two views are left, so the valid indexes are 0 and 1.
  EXPECT_THROW(List.Delete(2), EListError);
}

// A stored model view (total displacements) under ADescription, at step 4 of phase 1.
std::unique_ptr<TStoredView> StoredShadedView(test::ViewSetting& ASetting, const std::string& ADescription) {
  // Built by hand and not through TViewStorer, whose snapshots are temporary and would never be
  // written.
  auto view = std::make_unique<TStoredView>();
  view->SetDescription(ADescription);
  view->SetStepNr(4);
  view->SetPhaseNr(1);
  view->SetVisualizationDataBase(TVisualizationData::Create<TVisualizationDataModel>(
      &ASetting.Project(), nullptr, &ASetting.Catalogue()->TotalDisplacements()));
  return view;
}

std::string ReadText(const std::string& AName) {
  // Binary mode hands over the bytes unchanged, which the exact text comparisons need. A file that
  // cannot be opened gives an empty string.
  std::ifstream in(AName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(StoredViewsTest, AStoredViewIsWrittenWithTheFileAndReadBackInItsPlace) {
  test::ScopedTempFolder folder;
  const std::string name = folder.Folder() + "/Project.SVS";
  {
    std::ofstream out(name, std::ios::binary);
    out << test::StoredViewsFileText(Setting);
  }
  List.LoadFromFile(name, &Setting.Project());
  ASSERT_EQ(List.Count(), 3);
  EXPECT_FALSE(List.Changed());
  // The letters outside ASCII check that the description survives writing and reading. Store,
  // unlike loading, marks the list as changed.
  List.Store(StoredShadedView(Setting, "Heave, Grüße"));
  List.Add(TViewStorer::GetStoredView(nullptr, *Setting.MakeShadedView()));  // temporary: never written
  EXPECT_TRUE(List.Changed());
  List.SaveToFile(name);
  EXPECT_FALSE(List.Changed());
  const std::string written = ReadText(name);
  List.DeleteAll();
  List.LoadFromFile(name, &Setting.Project());
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Settlement", "Plates", "Settlement", "Heave, Grüße"}));
  const TStoredView& stored = *List.StoredViews(3);
  EXPECT_EQ(stored.StepPhaseDescription(), "Step 4 (phase 1)");
  EXPECT_EQ(stored.TypeDescription(), "Model view");
  ASSERT_NE(stored.VisualizationDataBase(), nullptr);
  EXPECT_FALSE(stored.Temporary());
  // The elements nobody reads (kind 43, an unknown kind) stay in the file where they stood: after "Plates".
  const std::size_t plates = written.find("<Description>Plates</Description>");
  const std::size_t forces = written.find("<Description>Forces in volumes</Description>");
  const std::size_t unknown = written.find("<Description>Unknown kind</Description>");
  // Two views are called Settlement; searching from the end finds the one that stands after the
  // skipped elements.
  const std::size_t last = written.rfind("<Description>Settlement</Description>");
  // These come before the order checks because npos is the largest value: a missing element would
  // otherwise pass as standing after "Plates".
  ASSERT_NE(forces, std::string::npos);
  ASSERT_NE(unknown, std::string::npos);
  EXPECT_LT(plates, forces);
  EXPECT_LT(forces, unknown);
  EXPECT_LT(unknown, last);
  // Read and written again without a change: the same text.
  List.Store(StoredShadedView(Setting, "again"));
  // Index 4 is the view just stored, behind the four that were read. Its removal brings back the
  // old content, so the text has to match byte for byte.
  List.Delete(4);
  EXPECT_EQ(List.SaveToText(), written);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(StoredViewsTest, AFileThatCouldNotBeReadIsKeptBesideTheNewOneAndAFailedWriteIsTold) {
  test::ScopedTempFolder folder;
  const std::string name = folder.Folder() + "/Project.SVS";
  {
    std::ofstream out(name, std::ios::binary);
    out << "<StoredViews><StoredView";
  }
  {
    // Takes the error box of this load, which is expected, so that Errors stays empty for the
    // checks further down.
    test::ScopedPrompts prompts;
    List.LoadFromFile(name, &Setting.Project());
  }
  // Nothing stored: closing leaves the unreadable file as it is.
  List.SaveToFile(name);
  EXPECT_EQ(ReadText(name), "<StoredViews><StoredView");
  List.Store(StoredShadedView(Setting, "Heave"));
  List.SaveToFile(name);
  // The first real write would destroy the unreadable content, so it is moved aside under the full
  // file name with .bak added.
  EXPECT_EQ(ReadText(name + ".bak"), "<StoredViews><StoredView");
  List.LoadFromFile(name, &Setting.Project());
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Heave"}));
  EXPECT_TRUE(Errors().empty());
  // A folder that is not there: the error box, an exception, and the view is still to be written.
  List.Store(StoredShadedView(Setting, "Lost?"));
  EXPECT_THROW(List.SaveToFile(folder.Folder() + "/missing/Project.SVS"), EInOutError);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"View settings: Unable to save the view settings"}));
  // The mark is cleared only by a successful write. Were it cleared here, the next SaveToFile
  // would do nothing and the view "Lost?" would be gone.
  EXPECT_TRUE(List.Changed());
  List.SaveToFile(name);
  List.LoadFromFile(name, &Setting.Project());
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Heave", "Lost?"}));
}

}  // namespace stored_views_test
}  // namespace qvx
