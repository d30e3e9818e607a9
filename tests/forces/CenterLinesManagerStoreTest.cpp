// The centre-lines manager's store: the layout of an empty manager, a round
// trip of centre lines, their origins and criteria objects into a fresh
// manager, cluster numbers that are no integers, incomplete origin entries,
// and the project's store opened, saved and kept aside when damaged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/CenterLineHelpers.h"
#include "features/forces/CenterLinesManager.h"
#include "features/forces/CenterLinesManagerPersisters.h"
#include "features/sections/CenterLine.h"
#include "features/sections/CenterLinePersisters.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Exceptions.h"
#include "runtime/Streams.h"
#include "storage/HSNativeXML.h"
#include "storage/QvxBinaryXML.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestChecks.h"

namespace qvx {
namespace center_lines_manager_store_test {

using R = TQvxPointRec;

// The round trip adds B before A. As text A sorts before B, so a store that sorted its material
// identifiers would fail the order checks there.
const TUniqueID kMaterialA = TUniqueID::FromText("{11111111-2222-3333-4444-555555555555}");
const TUniqueID kMaterialB = TUniqueID::FromText("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");

// A manager in an object manager of its own, over the pile box's data model;
// lists made before it take the names its object manager would give its own.
struct ManagerInItsObjects {
  // Declaration order matters here. Members are built from top to bottom, so the register exists
  // before the object manager that takes its address, and the unrelated lists exist before the
  // manager. Destruction runs the other way, with the manager first.
  TUniqueIDRegister Ids;
  TQvxObjectManager Objects{&Ids};
  // Held for as long as the manager lives, so that these lists stay in the object manager when the
  // centre-line lists are made.
  std::vector<QvxPtr<TQvxObject>> Unrelated;
  TCenterLinesManager Manager;
  explicit ManagerInItsObjects(TDataModel* AModel, int AUnrelatedLists = 0)
      : Unrelated(MakeLists(Objects, AUnrelatedLists)), Manager(&Objects, nullptr, AModel, nullptr) {}
  // Static because it runs inside the member initialisers, before the object is complete. It uses
  // only the object manager passed in, which is already built by then. A count of 0 gives an empty
  // vector.
  static std::vector<QvxPtr<TQvxObject>> MakeLists(TQvxObjectManager& AObjects, int ACount) {
    std::vector<QvxPtr<TQvxObject>> lists;
    for (int i = 0; i < ACount; ++i)
      lists.push_back(TQvxObservableObjectList::StaticClassType().Create(&AObjects, true));
    return lists;
  }
};

// Gives the names in storage order, so that comparing the result with a vector checks the order of
// the children as well as their presence.
std::vector<std::string> ChildNames(THierarchicStorage& ANode) {
  std::vector<std::string> names;
  for (int i = 0; i < ANode.GetChildCount(); ++i) names.push_back(ANode.GetChildByIndex(i)->GetName());
  return names;
}

// The tests fill Source through AddLine and AddCriteria, then either look at the tree its
// persisters build or save it and load it into a second ManagerInItsObjects. That second one has
// its own object manager, so anything found in it came through the store.
class CenterLinesManagerStore : public ::testing::Test {
protected:
  // Has to stay above Source, whose initialiser asks this box for its data model.
  test::TPileBox Box;
  test::ScopedTempFolder Folder;
  ManagerInItsObjects Source{Box.Project.GetDataModel()};

  // The list owns the line after this call. The returned pointer is for looking only and is good
  // as long as the line stays in Source's list.
  TCenterLine* AddLine(TCenterLineType AType, std::vector<R> APoints) {
    TQvxPointRecList points;
    for (const R& point : APoints) points.Add(point);
    QvxPtr<TCenterLine> line =
        TCenterLine::CreateWith(&Source.Objects, AType, points, TCenterLineHelper::CreateLocalAxes(points, true));
    // Taken before release(), which leaves the smart pointer empty.
    TCenterLine* result = line.get();
    Source.Manager.CenterLines().Add(line.release());
    return result;
  }
  // Hands the criteria object over to the manager under a newly made identifier, so two calls
  // never share one. The returned pointer does not own it.
  TCenterLineCriteriaObject* AddCriteria(std::vector<std::int32_t> AClusters) {
    QvxPtr<TCenterLineCriteriaObject> criteria =
        TCenterLineCriteriaObject::CreateWith(&Source.Objects, Box.Project.GetDataModel());
    criteria->ClustersIDs() = std::move(AClusters);
    TCenterLineCriteriaObject* result = criteria.get();
    Source.Manager.CriteriaObjects().AddCriteriaObject(criteria.release(), TUniqueID::Make());
    return result;
  }
  // The layout as the persisters build it.
  std::unique_ptr<THierarchicStorage> Tree(TCenterLinesManager& AManager) {
    // Builds the tree in memory from XML nodes, so the layout can be checked without a file or a
    // parser in between.
    return THierarchicPersisters::GetPersisterForObject(&AManager)->BuildStorageFor(&AManager,
                                                                                    &THSNativeXML::StaticClassType());
  }
};

TEST_F(CenterLinesManagerStore, AnEmptyManagerWritesItsThreeChildren) {
  // Only runs when the variable is set. It names the folder that receives the empty store, and a
  // normal run writes nothing here.
  if (const char* seeds = std::getenv("QVX_CENTER_LINES_STORE_SEEDS"))
    Source.Manager.SaveStore((std::filesystem::path(seeds) / "empty.qvxml").string());
  std::unique_ptr<THierarchicStorage> root = Tree(Source.Manager);
  // Node names read back in lower case.
  EXPECT_EQ(root->GetName(), "centerlinesmanager");
  EXPECT_EQ(root->GetNamedValueCount(), 0);
  // An assertion rather than an expectation, because the lines below dereference the children they
  // look up by name.
  ASSERT_EQ(ChildNames(*root),
            (std::vector<std::string>{"centerlines", "centerlinecriteriaobjects", "centerlinesinfos"}));
  // The lookup takes the mixed-case name although the node reports itself in lower case.
  THierarchicStorage& lines = *root->GetChildByName("CenterLines");
  EXPECT_EQ(lines.GetChildCount(), 0);
  EXPECT_EQ(lines.GetNamedValue("ID"), Source.Manager.CenterLines().UniqueID().AsText());
  EXPECT_EQ(lines.GetNamedValue("Name"), "CenterLines");
  THierarchicStorage& criteria = *root->GetChildByName("CenterLineCriteriaObjects");
  EXPECT_EQ(criteria.GetNamedValue("ID"), Source.Manager.CriteriaObjects().UniqueID().AsText());
  ASSERT_FALSE(ChildNames(criteria).empty());
  // The list of criteria objects is the last child of its node. Taking it by position from the end
  // leaves open how many children stand before it.
  THierarchicStorage* all = criteria.GetChildByIndex(criteria.GetChildCount() - 1);
  EXPECT_EQ(all->GetName(), "allcriteriaobjects");
  EXPECT_EQ(all->GetChildCount(), 0);
  EXPECT_EQ(root->GetChildByName("CenterLinesInfos")->GetChildCount(), 0);
}

TEST_F(CenterLinesManagerStore, ARoundTripKeepsLinesOriginsAndCriteriaInOrder) {
  // The manual line goes in first and the automatic one second, and the lists are later compared
  // index by index. The two differ in type, number of points and visibility, so swapped lines
  // would show.
  TCenterLine* manual = AddLine(TCenterLineType::cltManual, {{1.5, 1.5, 0}, {1.5, 1.5, 1.5}, {1.5, 1.5, 3}});
  TCenterLine* automatic = AddLine(TCenterLineType::cltAutomatic, {{1.4, 1.6, 0.25}, {1.4, 1.6, 2.75}});
  automatic->SetIsVisible(false);
  // 7, 2, 5 is neither rising nor falling, so sorting in either direction would be noticed when
  // the numbers are read back.
  TCenterLineCriteriaObject* first = AddCriteria({7, 2, 5});
  first->MaterialsIDs().Add(kMaterialB);
  first->MaterialsIDs().Add(kMaterialA);
  first->MaterialsXNames() = {"Pile", "Soil"};
  first->SetXMaxSymmetry(true);
  // Has no clusters, to show that an empty list comes back empty.
  TCenterLineCriteriaObject* second = AddCriteria({});
  // The origins are entered in the opposite order to the lines, automatic first. The check on the
  // first key below can therefore tell the table's own order from that of the lines.
  Source.Manager.CenterLines().CenterLinesInfos().SetCenterLineInfo(automatic->UniqueID(), {3, first->UniqueID()});
  // Phase -1 has to survive as it is. It differs from the 0 that an entry without a phase gets.
  Source.Manager.CenterLines().CenterLinesInfos().SetCenterLineInfo(manual->UniqueID(), {-1, second->UniqueID()});
  const std::string file = Folder.Path("centerlines.qvxml");
  Source.Manager.SaveStore(file);
  EXPECT_FALSE(std::filesystem::exists(file + ".writing"));
  // QVX_CENTER_LINES_STORE_SEEDS=<folder> keeps the store as a seed of the fuzz target.
  if (const char* seeds = std::getenv("QVX_CENTER_LINES_STORE_SEEDS"))
    std::filesystem::copy_file(file, std::filesystem::path(seeds) / "two-lines-two-criteria.qvxml",
                               std::filesystem::copy_options::overwrite_existing);

  // Three lists made beforehand use up names in the target's object manager. The centre-line list
  // must still be called CenterLines after loading.
  ManagerInItsObjects target(Box.Project.GetDataModel(), 3);
  THPReadErrorList errors;
  // Counted after the target is built, so that steps its construction may have recorded do not
  // blur the comparison.
  const int undoSteps = target.Objects.UndoCount();
  target.Manager.LoadStore(file, &errors);
  for (int i = 0; i < errors.Count(); ++i) EXPECT_NE(errors.Items(i).Severity(), hresError) << errors.Items(i).Error();
  // Reading is no edit: nothing to undo, and edits are recorded again afterwards.
  EXPECT_EQ(target.Objects.UndoCount(), undoSteps);
  EXPECT_TRUE(target.Objects.RevertEnabled());

  TObservableCenterLines& lines = target.Manager.CenterLines();
  EXPECT_EQ(lines.GetName(), "CenterLines");
  ASSERT_EQ(lines.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TCenterLine& written = *dynamic_cast<TCenterLine*>(Source.Manager.CenterLines().GetItem(i));
    auto* read = dynamic_cast<TCenterLine*>(lines.GetItem(i));
    ASSERT_NE(read, nullptr) << i;
    // The origins refer to lines by identifier. A line read back under a new one would lose its
    // phase and criteria.
    EXPECT_EQ(read->UniqueID(), written.UniqueID()) << i;
    EXPECT_EQ(read->CenterLineType(), written.CenterLineType()) << i;
    EXPECT_EQ(read->IsVisible(), written.IsVisible()) << i;
    ASSERT_EQ(read->Count(), written.Count()) << i;
    for (int p = 0; p < read->Count(); ++p) EXPECT_EQ(read->GetPoint(p), written.GetPoint(p)) << i << " " << p;
    EXPECT_EQ(read->LocalAxes().size(), written.LocalAxes().size()) << "axes made anew from the points";
  }
  TCenterLinesInfos& infos = lines.CenterLinesInfos();
  ASSERT_EQ(infos.Count(), 2);
  EXPECT_EQ(infos.begin()->Key, automatic->UniqueID()) << "the table's order";
  EXPECT_EQ(infos.GetInfo(automatic->UniqueID()).PhaseID, 3);
  EXPECT_EQ(infos.GetInfo(automatic->UniqueID()).CriteriaUID, first->UniqueID());
  EXPECT_EQ(infos.GetInfo(manual->UniqueID()).PhaseID, -1);

  TQvxObservableObjectList& all = target.Manager.CriteriaObjects().CriteriaObjects();
  ASSERT_EQ(all.Count(), 2);
  auto* readFirst = dynamic_cast<TCenterLineCriteriaObject*>(all.GetItem(0));
  auto* readSecond = dynamic_cast<TCenterLineCriteriaObject*>(all.GetItem(1));
  ASSERT_TRUE(readFirst && readSecond);
  EXPECT_EQ(readFirst->UniqueID(), first->UniqueID());
  EXPECT_EQ(readFirst->ClustersIDs(), (std::vector<std::int32_t>{7, 2, 5}));
  ASSERT_EQ(readFirst->MaterialsIDs().Count(), 2);
  EXPECT_EQ(readFirst->MaterialsIDs().Get(0), kMaterialB);
  EXPECT_EQ(readFirst->MaterialsIDs().Get(1), kMaterialA);
  EXPECT_EQ(readFirst->MaterialsXNames(), (std::vector<std::string>{"Pile", "Soil"}));
  EXPECT_TRUE(readFirst->XMaxSymmetry());
  EXPECT_FALSE(readFirst->XMinSymmetry());
  EXPECT_TRUE(readSecond->ClustersIDs().empty());
  // A pointer cannot come out of a file, so the criteria objects get their data model from the
  // manager that loads them. Both managers here were given the same one.
  for (auto* criteria : {readFirst, readSecond}) EXPECT_EQ(criteria->DataModel(), Box.Project.GetDataModel());
  // A plot asks afresh: no assignment was kept.
  const TUniqueID plot = TUniqueID::Make();
  // Asking with an identifier the manager does not know makes a new criteria object and adds it to
  // the list, which is why the count goes from 2 to 3.
  TCenterLineCriteriaObject* fresh = target.Manager.CriteriaObjects().GetCriteriaObjectByPlotID(plot);
  EXPECT_NE(fresh, readFirst);
  EXPECT_EQ(all.Count(), 3);
}

TEST_F(CenterLinesManagerStore, ClusterNumbersThatAreNoIntegersAreSkipped) {
  THSNativeXML root("ClustersIDsList", nullptr);
  // 4 and 7 are kept and the other three skipped. 99999999999 consists of digits but lies above
  // 2147483647, the largest 32-bit integer, so it counts as no integer too.
  for (const char* text : {"4", "x", "7", "", "99999999999"}) root.AddChild("ClustersID")->SetValueAsString(text);
  // Filled beforehand to show that loading replaces the old numbers: the result is 4, 7 and not 1,
  // 2, 4, 7.
  std::vector<std::int32_t> ids{1, 2};
  // The wrapper works on this vector through a pointer, so loading changes ids itself and ids must
  // outlive the wrapper.
  TSVOClustersIDsList wrapper(&ids);
  THPObject& persister = *THierarchicPersisters::GetPersisterForObject(&wrapper);
  THPReadErrorList errors;
  persister.LoadObjectDirectlyFromStorage(&wrapper, root, &errors);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{4, 7}));
  ASSERT_EQ(errors.Count(), 1) << "one message for the three entries";
  EXPECT_EQ(errors.Items(0).Error(), "Cannot convert string to integer");
  EXPECT_EQ(errors.Items(0).Severity(), hresError);
  EXPECT_EQ(errors.Items(0).TargetObjectNamesCommaSeparated(), "clustersid");
  // Without a list the numbers load all the same.
  ids = {1};
  persister.LoadObjectDirectlyFromStorage(&wrapper, root, nullptr);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{4, 7}));
}

TEST_F(CenterLinesManagerStore, OriginEntriesLackingAnIdentifierAreSkippedAndBadIdentifiersRaise) {
  const TUniqueID line = TUniqueID::Make();
  const TUniqueID criteria = TUniqueID::Make();
  THSNativeXML root("CenterLinesInfos", nullptr);
  // An entry is recognised by its children, not by its own name, so this one loads under any name.
  // It deliberately has no phase.
  THierarchicStorage* complete = root.AddChild("AnyName");
  complete->AddChild("CenterLineUID")->SetValueAsString(line.AsText());
  complete->AddChild("CriteriaUID")->SetValueAsString(criteria.AsText());
  // Has a line but no criteria identifier. It is left out of the table and accounts for the single
  // message expected below.
  root.AddChild("CenterLineInfo")->AddChild("CenterLineUID")->SetValueAsString(TUniqueID::Make().AsText());
  TCenterLinesInfos infos;
  THPObject& persister = *THierarchicPersisters::GetPersisterFor(&TCenterLinesInfos::StaticClassType());
  THPReadErrorList errors;
  persister.LoadObjectDirectlyFromStorage(&infos, root, &errors);
  ASSERT_EQ(infos.Count(), 1);
  EXPECT_EQ(infos.GetInfo(line).PhaseID, 0) << "no phase: 0";
  EXPECT_EQ(infos.GetInfo(line).CriteriaUID, criteria);
  EXPECT_EQ(errors.Count(), 1);
  // Both identifiers are present here, but one is malformed. That stops the load with an
  // exception, where a missing identifier only skips its entry.
  THierarchicStorage* bad = root.AddChild("CenterLineInfo");
  bad->AddChild("CenterLineUID")->SetValueAsString("not a GUID");
  bad->AddChild("CriteriaUID")->SetValueAsString(criteria.AsText());
  EXPECT_TRUE(
      test::RaisedMessage<EConvertError>([&] { persister.LoadObjectDirectlyFromStorage(&infos, root, nullptr); }));
}

TEST_F(CenterLinesManagerStore, TheProjectsStoreIsOpenedSavedAndKeptAsideWhenDamaged) {
  const std::string file = Folder.Path("data/centerlines.qvxml");
  // The file does not exist yet. Opening it is no error and leaves an empty manager that remembers
  // where to save.
  Source.Manager.OpenStore(file);
  EXPECT_EQ(Source.Manager.StoreError(), "");
  AddLine(TCenterLineType::cltManual, {{1.5, 1.5, 0}, {1.5, 1.5, 3}});
  // Takes no path: it writes to the file named in OpenStore, as the reopened manager then shows.
  Source.Manager.Persist();
  {
    ManagerInItsObjects reopened(Box.Project.GetDataModel());
    reopened.Manager.OpenStore(file);
    EXPECT_EQ(reopened.Manager.StoreError(), "");
    EXPECT_EQ(reopened.Manager.CenterLines().Count(), 1);
  }
  // A store cut short: nothing read, the bytes kept aside, the next save a good store.
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Makes sure that at least 20 bytes remain after halving. The start of the file must survive the
  // cut, because bytes without the store's header take the other path, tested further down.
  ASSERT_GT(bytes.size(), 40u);
  bytes.resize(bytes.size() / 2);
  Folder.WriteFile("data/centerlines.qvxml", bytes);
  ManagerInItsObjects reopened(Box.Project.GetDataModel());
  // Opening a damaged store does not raise. The failure is reported through StoreError and the
  // manager stays empty and usable.
  reopened.Manager.OpenStore(file);
  EXPECT_NE(reopened.Manager.StoreError(), "");
  EXPECT_EQ(reopened.Manager.CenterLines().Count(), 0);
  EXPECT_EQ(reopened.Manager.CenterLines().CenterLinesInfos().Count(), 0);
  std::ifstream aside(file + ".damaged", std::ios::binary);
  // The copy must equal the cut file byte for byte, since the next save replaces the file itself.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), bytes);
  reopened.Manager.Persist();
  ManagerInItsObjects again(Box.Project.GetDataModel());
  again.Manager.OpenStore(file);
  EXPECT_EQ(again.Manager.StoreError(), "");
  // Bytes without the store's header read as an empty store.
  Folder.WriteFile("data/centerlines.qvxml", "not a store");
  ManagerInItsObjects plain(Box.Project.GetDataModel());
  plain.Manager.OpenStore(file);
  EXPECT_EQ(plain.Manager.CenterLines().Count(), 0);
  // Without a store nothing is written.
  ManagerInItsObjects none(Box.Project.GetDataModel());
  // This manager never had OpenStore called, so it has no file to write to, and saving must pass
  // quietly.
  EXPECT_NO_THROW(none.Manager.Persist());
}

}  // namespace center_lines_manager_store_test
}  // namespace qvx

namespace qvx {
namespace center_lines_manager_store_test {

TEST_F(CenterLinesManagerStore, ObjectsOfAnotherKindInTheListsAreSkippedWithAWarning) {
  // One proper line beside the foreign object shows that loading skips single entries and keeps
  // the rest of the list.
  AddLine(TCenterLineType::cltManual, {{1.5, 1.5, 0}, {1.5, 1.5, 3}});
  // A criteria object among the centre lines, a centre line among the criteria objects.
  Source.Manager.CenterLines().Add(TCenterLineCriteriaObject::CreateWith(&Source.Objects, nullptr).release());
  // Left empty, as only the kind of the object matters in this test.
  TQvxPointRecList points;
  // Added straight to the inner list rather than through AddCriteriaObject, the way AddCriteria
  // does it.
  Source.Manager.CriteriaObjects().CriteriaObjects().Add(
      TCenterLine::CreateWith(&Source.Objects, TCenterLineType::cltManual, points, {}).release());
  TMemoryStream stream;
  Source.Manager.SaveStore(stream);
  // Saving leaves the position behind the last byte written, and loading reads from the current
  // position, so the stream has to be rewound.
  stream.SetPosition(0);
  ManagerInItsObjects target(Box.Project.GetDataModel());
  THPReadErrorList errors;
  target.Manager.LoadStore(stream, &errors);
  EXPECT_EQ(target.Manager.CenterLines().Count(), 1);
  EXPECT_NE(dynamic_cast<TCenterLine*>(target.Manager.CenterLines().GetItem(0)), nullptr);
  EXPECT_EQ(target.Manager.CriteriaObjects().CriteriaObjects().Count(), 0);
  // Searches the whole list for a warning, so other messages may stand beside it and their order
  // does not matter.
  bool warned = false;
  for (int i = 0; i < errors.Count(); ++i) warned = warned || errors.Items(i).Severity() == hresWarning;
  EXPECT_TRUE(warned);
}

}  // namespace center_lines_manager_store_test
}  // namespace qvx
