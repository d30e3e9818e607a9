// The centre lines of a structural-forces scene: new forces reach only the
// evaluators that lack them, lines added through points see only their
// clusters, the import offers and adds what the model knows, the cluster
// filter, and the inspection of the secondary cuts.
#include "features/forces/CenterLineVisualization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "features/forces/CenterLineStore.h"
#include "features/forces/DisplayManagerStructuralForces.h"
#include "features/forces/ImportCenterLinesModel.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "model/datamodel/EntityModel.h"
#include "objects/QvxObjectManager.h"
#include "project/ProjectFiler.h"
#include "tests/support/CenterLineStoreFiles.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedPrompts.h"
#include "visualization/core/VisibilityManager.h"

namespace qvx {
namespace center_line_visualization_test {

using R = TQvxPointRec;

// PileVolume and SoilVolume are the uids that Description() writes into the entity model.
// Elsewhere appears in no description, so a stored line carrying it has a source the model cannot
// resolve.
const TUniqueID PileVolume = TUniqueID::FromText("{0A0A0A0A-0000-4000-8000-000000000001}");
const TUniqueID SoilVolume = TUniqueID::FromText("{0A0A0A0A-0000-4000-8000-000000000002}");
const TUniqueID Elsewhere = TUniqueID::FromText("{0A0A0A0A-0000-4000-8000-000000000003}");

// The pile box's volumes as the entity model sees them: each a volume named by
// its identity holding the soil entity of its cluster.
std::string Description() {
  // The uids must stay equal to the constants above, because the import matches a stored line's
  // SourceID against them. The texts "Pile volume" and "Soil volume" are what the import form is
  // expected to offer, so changing them here breaks that test.
  return std::string(R"({"uid": "{0A0A0A0A-0000-4000-8000-0000000000FF}", "type": "Phase", "description": "Phase",
    "objects": [
      {"uid": ")") +
         PileVolume.AsText() + R"(", "description": "Pile volume", "objects": [
        {"uid": "c2", "type": "Soil", "ref": "2", "description": "Pile_1"}]},
      {"uid": ")" +
         SoilVolume.AsText() + R"(", "description": "Soil volume", "objects": [
        {"uid": "c1", "type": "Soil", "ref": "1", "description": "Soil_1"}]}
    ]})";
}

TDisplayManProjectData ProjectData() {
  TDisplayManProjectData data;
  data.ProjectType = TProjectType::ptQuelto3DComplete;
  data.CallType = TCallType::cltCalculationResults;
  data.MeshDiagonal = 10;
  data.PresentationLengthUnitCoefficient = 1;
  return data;
}

// Member order matters, since members are destroyed in reverse. Scene holds raw pointers to
// Manager, Box.Project, Objects, Visibility and Lines, so it is declared last and goes first;
// Model likewise points into Box and must not outlive it.
struct CenterLineScene : ::testing::Test {
  test::TPileBox Box;
  test::ScopedReportCatalogue Catalogue;
  test::ScopedPrompts Prompts;
  test::TEntityDescriptionFolder Folder;
  std::unique_ptr<TModel> Model;
  TUniqueIDRegister Ids;
  TQvxObjectManager Objects{&Ids};
  // Null until MakeProjectList() is called, which lets a test run the scene against a project that
  // has no list.
  QvxPtr<TObservableCenterLines> ProjectLines;
  std::unique_ptr<TDisplayManagerStructuralForces> Manager;
  TVisibilityManager Visibility;
  TStructuralForcesCenterLines Lines{true};
  std::unique_ptr<TCenterLineVisualization> Scene;

  // Each step feeds the next: the description is written before TModel is given the folder, the
  // project and Visibility then receive that model, and the scene is built last from the finished
  // parts.
  CenterLineScene() {
    Box.Model().SetPhaseNr(1);
    Folder.Write(1, Description());
    Model = std::make_unique<TModel>(&Box.Model(), Folder.ProjectDir());
    Box.Project.SetModel(Model.get());
    Visibility.Initialize(Model.get());
    Manager =
        TDisplayManager::Create<TDisplayManagerStructuralForces>(&Catalogue->StructureForce(), nullptr, ProjectData());
    Scene = std::make_unique<TCenterLineVisualization>(Manager.get(), &Box.Project, &Objects, &Visibility, &Lines);
  }
  // The scene is never handed this list. It gets only Objects, where the list is created, and its
  // error text asks for a list called "CenterLines", so the name set here has to stay that one.
  void MakeProjectList() {
    ProjectLines = TObservableCenterLines::CreateWith(&Objects, true, nullptr, true);
    ProjectLines->SetName("CenterLines");
  }
  TStructuralForcesCenterLine* AddVertical(const std::vector<TCluster*>& AClusters) {
    TQvxPointRecList points;
    points.Add(R{1.4, 1.55, 0});
    points.Add(R{1.4, 1.55, 3});
    TLocalAxes axes{{R{0, 0, 1}, R{1, 0, 0}, R{0, 1, 0}}};
    return Scene->AddCenterLine(points, {axes}, AClusters);
  }
  TCluster* Cluster(int AID) { return Box.Model().Clusters().GetClusterByID(AID); }
};

TEST_F(CenterLineScene, AddingWithoutTheProjectsListIsAClearError) {
  EXPECT_EQ(test::MessageOf([&] { AddVertical({}); }), "No centre-line list \"CenterLines\" in the project");
  // The failure must come before the scene's own list is touched, so no line exists in one list
  // and not in the other.
  EXPECT_EQ(Lines.Count(), 0);
}

TEST_F(CenterLineScene, LinesThroughPointsSeeOnlyTheirClustersAndHideTheModel) {
  MakeProjectList();
  TStructuralForcesCenterLine* line = AddVertical({Cluster(test::TPileBox::PileCluster)});
  ASSERT_EQ(Lines.Count(), 1);
  EXPECT_EQ(ProjectLines->Count(), 1);
  EXPECT_EQ(Visibility.Visibilities().GetState(Model->Root()), false);
  EXPECT_FALSE(Visibility.Visibilities().GetState(Box.Model().SoilElementList().Items(0)));
  // Adding a line does not by itself give the cuts checked below; they are read once the
  // calculation has run.
  Lines.CalculateCenterlines();
  ASSERT_TRUE(line->IsCalculated());
  for (auto& segment : line->Segments())
    for (const TCrossSectionSoilElem* element : segment->CrossSection()->CrossSectionSoilElemList())
      EXPECT_EQ(element->SoilElem()->ClusterID(), test::TPileBox::PileCluster);
}

TEST_F(CenterLineScene, ANewForceInvalidatesOnlyEvaluatorsThatLackIt) {
  MakeProjectList();
  TStructuralForcesCenterLine* line = AddVertical({Cluster(test::TPileBox::PileCluster)});
  Lines.CalculateCenterlines();
  // Taking the type from the evaluator itself makes the first SetContourType a request for what is
  // already there, which must leave the line calculated. The second asks for another type and so
  // must invalidate.
  const TContourType current = line->Segments()[0]->SampleEvaluator().ContourType();
  Scene->SetContourType(current);
  EXPECT_TRUE(line->IsCalculated());
  Scene->SetContourType(TContourType::ctLinearStructureM2);
  for (auto& segment : line->Segments()) {
    EXPECT_EQ(segment->SampleEvaluator().ContourType(), TContourType::ctLinearStructureM2);
    EXPECT_TRUE(segment->IsEvaluationInvalid());
    // Only the evaluation is redone for a new force. The intersection does not depend on the
    // force, so losing it here would mean cutting the mesh again for nothing.
    EXPECT_FALSE(segment->IsIntersectionInvalid());
  }
  double low = 7, high = 7;
  // The new force has just left the evaluations invalid and the test computes nothing in between,
  // yet a range must still be reported.
  EXPECT_TRUE(Scene->CalcMinMax(low, high));
  EXPECT_LE(low, high);
}

TEST_F(CenterLineScene, ClusterFilterSkipsWhatItWasNotGiven) {
  const TSoilElemList& elements = Box.Model().SoilElementList();
  // An empty cluster list means "skip everything", not "no restriction".
  const TClusterSoilElemFilter none({});
  // The filter being cloned is a temporary that dies at the end of this statement, so the clone
  // must own its data and keep no reference to the original.
  auto clone = std::make_unique<TClusterSoilElemFilter>(std::vector<TCluster*>{Cluster(2)})->Clone();
  int pile = 0;
  for (int i = 0; i < elements.Count(); ++i) {
    EXPECT_TRUE(none.ShouldSkip(elements.Items(i)));
    const bool inPile = elements.Items(i)->ClusterID() == 2;
    EXPECT_EQ(clone->ShouldSkip(elements.Items(i)), !inPile);
    pile += inPile;
  }
  // Proves that the loop met pile elements, so the comparisons above covered both outcomes.
  EXPECT_GT(pile, 0);
  // A cut visits only the pile's elements, in element order.
  const std::vector<TSoilElem*>* candidates = clone->CandidateElements();
  ASSERT_NE(candidates, nullptr);
  std::vector<TSoilElem*> expected;
  for (int i = 0; i < elements.Count(); ++i)
    if (elements.Items(i)->ClusterID() == 2) expected.push_back(elements.Items(i));
  // Vector equality also compares positions, so the same elements in another order would fail.
  EXPECT_EQ(*candidates, expected);
  EXPECT_TRUE(none.CandidateElements()->empty());
  // Naming a cluster twice raises an error instead of being merged silently.
  EXPECT_THROW(TClusterSoilElemFilter({Cluster(1), Cluster(1)}), EListError);
}

// Adds an opened project on disk to the scene. The base fixture is built first, so the scene
// already exists when the filer opens its file.
struct CenterLineImport : CenterLineScene {
  test::ScopedTempFolder Project;
  std::unique_ptr<TProjectFiler> Filer;

  CenterLineImport() {
    Project.WriteFile("Pile.q3d", "P");
    Filer = std::make_unique<TProjectFiler>(Project.Path("Pile.q3d"), "dat", ".q3d");
    Filer->OpenProject(Project.Path("Pile.q3d"));
  }
  // The path comes from the filer, so the store lands where the import looks for it. An output
  // stream creates no folders, hence create_directories. The temporary stream closes at the end of
  // the statement, so the text is on disk before anything reads it, and a second call replaces the
  // first store.
  void WriteStore(const std::string& AText) {
    const std::string path = Filer->GetFileWrite("", kCenterLineStoreExtension, -1);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << AText;
  }
  // Pile, an unknown volume, then the soil.
  void WriteThreeLines() {
    auto lines = test::TwoStoredCenterLines(PileVolume, Elsewhere);
    lines[0].Origin = {1.4, 1.55, 0};
    lines[0].EndPoint = {1.4, 1.55, 3};
    // Copied after the coordinates are set, so the soil line runs through the same points as the
    // pile line and keeps its SourceName too. Only Name and SourceID tell them apart, which means
    // a different offer or cut can come only from the identity.
    auto soil = lines[0];
    soil.Name = "CL_3";
    soil.SourceID = SoilVolume;
    lines.push_back(soil);
    WriteStore(test::WriteCenterLineStore(lines));
  }
};

TEST_F(CenterLineImport, WithoutAStoreTheUserIsToldAndNothingIsAdded) {
  MakeProjectList();
  bool shown = false;
  // The callback stands in for the form: it records that it was opened and would confirm. With no
  // store it must not be called at all.
  EXPECT_EQ(Scene->ReadParametricDefinitions(Filer.get(), [&](TImportCenterLinesModel&) { return shown = true; }), 0);
  EXPECT_FALSE(shown);
  const auto requests = Prompts.Service().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Text, "No centerlines could be found for the current project.");
  EXPECT_EQ(requests[0].Caption, "Import centerlines");
  // A store read with a message is no store either.
  WriteStore(test::WriteCenterLineStore(test::TwoStoredCenterLines(PileVolume, SoilVolume),
                                        test::RemoveFromObject(0, "CylAxis2Z")));
  EXPECT_EQ(Scene->ReadParametricDefinitions(Filer.get(), [&](TImportCenterLinesModel&) { return shown = true; }), 0);
  EXPECT_FALSE(shown);
  EXPECT_EQ(Lines.Count(), 0);
}

TEST_F(CenterLineImport, KnownVolumesAreOfferedAndTheCheckedOnesAddedQuietly) {
  MakeProjectList();
  WriteThreeLines();
  int announced = 0;
  // Subscribed before the import, so an announcement for any added line would be counted.
  Lines.StructuralForcesCLAdded().AddHandler(TStructuralForcesCenterLines::TCenterLineEvent::MakeAnonymousHandler(
      [&](TStructuralForcesCenterLine* const&) { ++announced; }));
  std::vector<std::string> offered;
  const int added = Scene->ReadParametricDefinitions(Filer.get(), [&](TImportCenterLinesModel& AForm) {
    for (int i = 0; i < AForm.Count(); ++i) {
      offered.push_back(AForm.Description(i));
      EXPECT_TRUE(AForm.Checked(i));
    }
    return true;
  });
  // Three lines are stored but two are offered, since Elsewhere matches no volume. The texts are
  // the volumes' descriptions from the model, not the stored names.
  EXPECT_EQ(offered, (std::vector<std::string>{"Pile volume", "Soil volume"}));
  EXPECT_EQ(added, 2);
  EXPECT_EQ(Lines.Count(), 2);
  EXPECT_EQ(ProjectLines->Count(), 2);
  EXPECT_EQ(announced, 0);
  // The import adds without announcing, so both events must be enabled again afterwards or later
  // additions and deletions would go unnoticed.
  EXPECT_TRUE(Lines.StructuralForcesCLAdded().Enabled());
  EXPECT_TRUE(Lines.StructuralForcesCLDeleted().Enabled());
  // The pile's line cuts only the pile.
  Lines.CalculateCenterlines();
  // Item 0 is the pile's line because the stored order is kept.
  for (auto& segment : Lines.Items(0)->Segments())
    for (const TCrossSectionSoilElem* element : segment->CrossSection()->CrossSectionSoilElemList())
      EXPECT_EQ(element->SoilElem()->ClusterID(), test::TPileBox::PileCluster);
}

TEST_F(CenterLineImport, UncheckedAndCancelledLinesAreNotAdded) {
  MakeProjectList();
  WriteThreeLines();
  // Lines start out checked, so returning false has to discard the whole selection.
  EXPECT_EQ(Scene->ReadParametricDefinitions(Filer.get(), [](TImportCenterLinesModel&) { return false; }), 0);
  EXPECT_EQ(Lines.Count(), 0);
  EXPECT_EQ(Scene->ReadParametricDefinitions(Filer.get(),
                                             [](TImportCenterLinesModel& AForm) {
                                               AForm.DeselectAll();
                                               // Form indices count offered lines, not stored ones:
                                               // with the unknown volume left out, index 1 is the
                                               // third stored line, the soil.
                                               AForm.SetChecked(1, true);
                                               return true;
                                             }),
            1);
  EXPECT_EQ(Lines.Count(), 1);
  EXPECT_EQ(ProjectLines->Count(), 1);
}

TEST_F(CenterLineScene, InspectionOpensOneViewPerSecondaryCut) {
  MakeProjectList();
  TStructuralForcesCenterLine* line = AddVertical({Cluster(test::TPileBox::PileCluster)});
  Lines.CalculateCenterlines();
  // The views are counted over all segments together; segments with 3 and 4 cuts would have to
  // open 7.
  std::size_t cuts = 0;
  for (auto& segment : line->Segments()) cuts += segment->SecondaryCrossSectionCount();
  ASSERT_GT(cuts, 0u);
  std::size_t opened = 0;
  Scene->InspectSecondaryCrossSections([&](const TCrossSectionPoints&) { ++opened; });
  EXPECT_EQ(opened, cuts);
}

TEST(ImportCenterLinesForm, SelectAllAndDeselectAllReachEveryLine) {
  TImportCenterLinesModel form;
  // These pointers are made-up addresses with no object behind them. They serve purely as keys, so
  // the form may compare them but must never dereference them; that is also why Add takes the text
  // separately.
  auto* a = reinterpret_cast<TSFCenterLineCylindricalObject*>(std::uintptr_t{0x10});
  auto* b = reinterpret_cast<TSFCenterLineCylindricalObject*>(std::uintptr_t{0x20});
  // The last argument is the initial tick. One line starts unticked and one ticked, so SelectAll
  // and DeselectAll are each seen to change a line.
  form.Add("first", a, false);
  form.Add("second", b, true);
  EXPECT_EQ(form.Description(0), "first");
  EXPECT_FALSE(form.IsSelected(a));
  EXPECT_TRUE(form.IsSelected(b));
  form.SelectAll();
  EXPECT_TRUE(form.IsSelected(a) && form.IsSelected(b));
  form.DeselectAll();
  EXPECT_FALSE(form.IsSelected(a) || form.IsSelected(b));
}

}  // namespace center_line_visualization_test
}  // namespace qvx
