/*
 * Checks how a project loader reads project data, phases, previews and the presence of mesh and
 * step data, on a route over files in the project folder and on a route over a SQLite project
 * database. The fixtures write a small project into a temporary folder, describe it with a
 * TProjectDir and hand that to a loader, whose answers the tests compare with what was written.
 * Between the two routes stand tests of the dispenser, which picks the loader class by a toggle
 * and the strategy by project type. Loaders get plain pointers to the directory object and the
 * database facade, so both must outlive them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/VersionInfo.h"
#include "model/PhaseDataList.h"
#include "projectdb/ProjectDBFacade.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/PhaseLoader.h"
#include "project/manager/ProjectLoader.h"
#include "project/manager/ProjectLoaderDispencer.h"
#include "project/manager/ProjectLoaderStrategy.h"
#include "project/manager/ProjectPreviews.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace project_loader_test {

using test::MessageOf;
using test::TProjectFolder;

// Members initialise from top to bottom and each uses the one above: the project needs the folder,
// the directory object needs the project file, and the loader keeps the address of FDir.
// Reordering them would hand out objects that are not yet built. Destruction runs the other way,
// so the loader goes first and the folder last.
class FileBasedProjectLoaderTest : public ::testing::Test {
protected:
  test::ScopedTempFolder FFolder;
  TProjectFolder FProject{FFolder.Folder(), "dam"};
  TProjectDir FDir{FProject.ProjectFile(), "", omNormal};
  std::unique_ptr<TProjectLoader_Abstract> FLoader = TProjectLoader_FileBased::CreateProjectLoader(&FDir);
};

TEST_F(FileBasedProjectLoaderTest, TheProjectInformationGivesUnitsTitleAndDatabase) {
  ASSERT_NE(FLoader, nullptr);
  EXPECT_EQ(FLoader->ProjectDir(), &FDir);
  // Neither the project information nor the project file: nothing is read.
  std::filesystem::remove(FProject.DataFile(".q3d"));
  EXPECT_FALSE(FLoader->Load());
  // A failed load leaves the data equal to a default-constructed record, not half filled.
  EXPECT_EQ(FLoader->ProjectData(), TProjectData{});
  FProject.WriteVPI({}, [](TVPIProjectInformation& AInfo) {
    AInfo.SetTitle("Dam");
    AInfo.SetComment("first try");
    AInfo.SetUnitLength("mm");
    AInfo.SetUnitForce("N");
    AInfo.SetAssociatedProjectID("{A}");
    AInfo.SetDatabaseFileName("dam.db");
  });
  ASSERT_TRUE(FLoader->Load());
  const TProjectData& data = FLoader->ProjectData();
  EXPECT_EQ(data.Title, "Dam");
  // The callback sets no company, so this value comes from the file the project helper writes.
  // When the key is absent, the loader falls back to the user name of the operating system
  // instead.
  EXPECT_EQ(data.Company, "Tests");
  EXPECT_EQ(data.Comment, "first try");
  EXPECT_EQ(data.UnitL, "mm");
  EXPECT_EQ(data.UnitF, "N");
  EXPECT_EQ(data.UnitT, "s");
  EXPECT_EQ(data.UnitPower, "W");
  EXPECT_EQ(data.AssociatedProjectID, "{A}");
  EXPECT_EQ(data.DatabaseFileName, "dam.db");
  // The same loader failed earlier in this test, so an empty message here also shows that nothing
  // of that failure is left after a success.
  EXPECT_EQ(FLoader->ErrorMessage(), "");
}

TEST_F(FileBasedProjectLoaderTest, KeysOfTheProjectSectionHaveTheirDefaultsAndTheConnectedProjectStandsIn) {
  // Raw bytes are written in place of the helper's file so that the section holds a single key and
  // the other values must come from the loader's defaults.
  test::WriteBytesFile(FProject.DataFile(".vpi"), "[Project]\r\nConnectedProjectID={C}\r\n");
  ASSERT_TRUE(FLoader->Load());
  EXPECT_EQ(FLoader->ProjectData().AssociatedProjectID, "{C}");
  EXPECT_EQ(FLoader->ProjectData().Company, GetOSUserName());
  EXPECT_EQ(FLoader->ProjectData().DatabaseFileName, "data.db");
  EXPECT_EQ(FLoader->ProjectData().UnitTemp, "K");
  // With both keys present the associated project wins: {A} is reported and {C} is ignored. The
  // connected project counts only when the other key is missing, as in the first load.
  test::WriteBytesFile(FProject.DataFile(".vpi"), "[Project]\r\nAssociatedProjectID={A}\r\nConnectedProjectID={C}\r\n");
  ASSERT_TRUE(FLoader->Load());
  EXPECT_EQ(FLoader->ProjectData().AssociatedProjectID, "{A}");
}

TEST_F(FileBasedProjectLoaderTest, WithoutTheProjectInformationFileTheProjectFileIsReadTheSameWay) {
  // No .vpi exists at this point, since the fixture does not write one. With both files present
  // this test would not show which of them was read.
  test::WriteVPIFile(FProject.DataFile(".q3d"), {}, [](TVPIProjectInformation& AInfo) { AInfo.SetTitle("Old"); });
  ASSERT_TRUE(FLoader->Load());
  EXPECT_EQ(FLoader->ProjectData().Title, "Old");
}

TEST_F(FileBasedProjectLoaderTest, LoadingPhasesLinksThemToTheirStartPhases) {
  // Each row gives phase number, start phase number and name, with -1 for no start phase. Row {2,
  // 1, "Fill"} therefore makes phases[1] the parent of phases[2].
  FProject.WriteVPI({{0, -1, "Initial"}, {1, 0, "Dig"}, {2, 1, "Fill"}});
  TPhaseDataList phases;
  ASSERT_TRUE(FLoader->LoadPhases(phases));
  ASSERT_EQ(phases.Count(), 3);
  EXPECT_EQ(phases[0]->Parent(), nullptr);
  EXPECT_EQ(phases[2]->Parent(), phases[1]);

  // Phase 1 names start phase 7, which is not in the list. Loading throws rather than leaving the
  // phase without a parent, and MessageOf returns the text of the exception.
  FProject.WriteVPI({{0, -1, "Initial"}, {1, 7, "Dig"}});
  TPhaseDataList broken;
  EXPECT_EQ(MessageOf([&] { FLoader->LoadPhases(broken); }), "Invalid start phase 7.");
  // Without a phase loader: nothing is listed, false.
  FLoader->SetPhaseLoader(nullptr);
  TPhaseDataList none;
  // The file on disk still names start phase 7, so reading it would throw. A plain false shows
  // that the phases were not read.
  EXPECT_FALSE(FLoader->LoadPhases(none));
}

TEST_F(FileBasedProjectLoaderTest, ThePreviewIsTheGeometryPngBeforeItsMetafile) {
  EXPECT_FALSE(FLoader->LoadPreview());
  EXPECT_EQ(FLoader->Preview(), nullptr);
  // The string is built from an iterator pair, which keeps zero bytes in the image data; building
  // it from a character pointer would stop at the first one.
  const auto write = [&](const char* AExtension, const std::vector<std::uint8_t>& ABytes) {
    FProject.WriteDataFile(AExtension, std::string(ABytes.begin(), ABytes.end()));
  };
  write(".geometry.emf", test::EmfBytes(0, 0, 9, 9));
  ASSERT_TRUE(FLoader->LoadPreview());
  EXPECT_EQ(dynamic_cast<TEncodedGraphic&>(*FLoader->Preview()).FormatName(), "EMF");
  // The metafile written above stays in the folder, so from here on both pictures exist and the
  // result shows which one is preferred.
  write(".geometry.png", test::PngBytes(8, 6));
  ASSERT_TRUE(FLoader->LoadPreview());
  EXPECT_EQ(dynamic_cast<TEncodedGraphic&>(*FLoader->Preview()).FormatName(), "PNG");
  EXPECT_EQ(FLoader->Preview()->Width(), 8);
  // A damaged PNG gives way to the metafile.
  FProject.WriteDataFile(".geometry.png", "damaged");
  ASSERT_TRUE(FLoader->LoadPreview());
  EXPECT_EQ(dynamic_cast<TEncodedGraphic&>(*FLoader->Preview()).FormatName(), "EMF");
}

TEST(ProjectLoaderTest, MeshDataIsTheInputAndMeshFilesOf2DAndTheZinAndZmsOf3D) {
  test::ScopedTempFolder folder;
  TProjectFolder plane(folder.Folder(), "strip", ptQuelto2DX), solid(folder.Folder(), "box");
  TProjectDir planeDir(plane.ProjectFile(), "", omNormal), solidDir(solid.ProjectFile(), "", omNormal);
  const auto planeLoader = TProjectLoader_FileBased::CreateProjectLoader(&planeDir);
  const auto solidLoader = TProjectLoader_FileBased::CreateProjectLoader(&solidDir);
  // Each project first gets the files of the other kind. Both answers must stay false, which
  // proves that the extensions looked for depend on the project type.
  for (const char* extension : {".zin", ".zms"}) plane.WriteDataFile(extension);
  for (const char* extension : {".inp", ".msh"}) solid.WriteDataFile(extension);
  EXPECT_FALSE(planeLoader->MeshDataExists());
  EXPECT_FALSE(solidLoader->MeshDataExists());
  for (const char* extension : {".inp", ".msh"}) plane.WriteDataFile(extension);
  for (const char* extension : {".zin", ".zms"}) solid.WriteDataFile(extension);
  EXPECT_TRUE(planeLoader->MeshDataExists());
  EXPECT_TRUE(solidLoader->MeshDataExists());
  plane.WriteStepFile(3);
  EXPECT_TRUE(planeLoader->StepDataExists(3));
  EXPECT_FALSE(planeLoader->StepDataExists(4));
}

// --- Loader choice -------------------------------------------------------------------------------

TEST(ProjectLoaderDispencerTest, TheDatabaseToggleAndTheProjectTypeChooseLoaderAndStrategy) {
  test::ScopedTempFolder folder;
  // One row pairs a project type and the database toggle with the expected class names. Strategy
  // is compared only when a loader is expected.
  struct Case {
    TProjectType Type;
    bool NDM;
    const char* Loader;  // null: none
    const char* Strategy;
  };
  for (const Case& c :
       {Case{ptQuelto3DComplete, false, "TProjectLoader_FileBased", "TProjectLoaderStrategy_3DX"},
        Case{ptQuelto3DComplete, true, "TProjectLoader_SQLiteBased", "TProjectLoaderStrategy_3DX"},
        Case{ptQuelto3DCompleteOld, false, "TProjectLoader_FileBased", "TProjectLoaderStrategy_3DX"},
        Case{ptQuelto2DX, true, "TProjectLoader_SQLiteBased", "TProjectLoaderStrategy_2DX"},
        Case{ptQuelto2DX, false, "TProjectLoader_FileBased", "TProjectLoaderStrategy_2DX"},
        Case{ptQuelto2DVanilla, false, nullptr, nullptr}, Case{ptQuelto2DVanilla, true, nullptr, nullptr}}) {
    SCOPED_TRACE(std::string(GetProjectFileExtension(c.Type, false)) + (c.NDM ? " NDM" : ""));
    // The project file is never created; only its name exists. The choice therefore rests on the
    // extension and the toggle, not on file contents.
    TProjectDir dir(folder.Path("p") + std::string(GetProjectFileExtension(c.Type, false)), "", omNormal);
    // The facade is null even in the rows that expect the database loader, so creating one needs
    // no connection.
    const auto loader = TProjectLoaderDispencer::CreateProjectLoader(&dir, nullptr, c.NDM);
    if (!c.Loader) {
      EXPECT_EQ(loader, nullptr);
      continue;
    }
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->ClassName(), c.Loader);
    EXPECT_EQ(loader->ProjectLoaderStrategy().ClassName(), c.Strategy);
    EXPECT_EQ(loader->PhaseLoader()->ClassName(), c.NDM ? "TPhaseLoader_SQLite" : "TPhaseLoader_FileBased");
    // On the database route ProjectDir() returns null although &dir was passed in, so code that
    // works with either loader must not dereference it unchecked.
    EXPECT_EQ(loader->ProjectDir(), c.NDM ? nullptr : &dir);
  }
}

TEST(ProjectLoaderStrategyTest, OnlyThe2DXStrategyFindsDynamicPhases) {
  const auto strategy2D = TProjectLoaderStrategy_2DX::StaticClass().Create();
  const auto strategy3D = TProjectLoaderStrategy_3DX::StaticClass().Create();
  TPhaseDataList phases;
  EXPECT_FALSE(strategy2D->HasDynamics(phases));
  auto* plastic = new TPhaseData();
  plastic->Parameters().CalcType = 301;
  phases.Add(plastic);
  // A phase of calculation type 301 does not count as dynamic. Adding one of type 4 below turns
  // the answer for the whole list to true, so a single such phase is enough.
  EXPECT_FALSE(strategy2D->HasDynamics(phases));
  auto* dynamic = new TPhaseData();
  dynamic->Parameters().CalcType = 4;
  phases.Add(dynamic);
  EXPECT_TRUE(strategy2D->HasDynamics(phases));
  EXPECT_FALSE(strategy3D->HasDynamics(phases));
}

// --- Over the project database --------------------------------------------------------------------

class DatabaseProjectLoaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::TPhaseDatabasePlan plan;
    // The fourth value is the number of steps: phase 0 gets step 1, phase 1 gets steps 2 and 3.
    plan.Phases = {{0, -1, "Initial", 1}, {1, 0, "Dig", 2}};
    test::WritePhaseDatabase(FProject.DataFile(".db"), plan);
    // The database must be written before it is opened, because this connection is read-only.
    FFacade = test::OpenDatabaseReadOnly(FProject.DataFile(".db"));
    FLoader = TProjectLoader_SQLiteBased::CreateProjectLoader(&FDir, FFacade.get());
  }

  test::ScopedTempFolder FFolder;
  TProjectFolder FProject{FFolder.Folder(), "strip", ptQuelto2DX};
  TProjectDir FDir{FProject.ProjectFile(), "", omNormal};
  // Declared before FLoader so that the loader, which was given this object's plain pointer, is
  // destroyed first.
  std::unique_ptr<TProjectDBFacade> FFacade;
  std::unique_ptr<TProjectLoader_Abstract> FLoader;
};

TEST_F(DatabaseProjectLoaderTest, TitleUnitsAndDatabaseNameComeFromTheProjectInformationTheRestIsFixed) {
  // No .vpi has been written yet, and still the load succeeds with fixed values. The file route
  // returns false when it finds no project information.
  ASSERT_TRUE(FLoader->Load());
  TProjectData expected;
  expected.UnitL = "m";
  expected.UnitF = "kN";
  expected.UnitT = "s";
  expected.UnitTemp = "K";
  expected.UnitMass = "kg";
  expected.UnitEnergy = "J";
  expected.UnitPower = "W";
  expected.Company = "SQLite: #company#";
  expected.Comment = "SQLite: #commment#";
  expected.AssociatedProjectID = "{50F1171C-45B4-4F50-80BC-76897FB806F2}";
  EXPECT_EQ(FLoader->ProjectData(), expected);

  FProject.WriteVPI({}, [](TVPIProjectInformation& AInfo) {
    AInfo.SetUnitLength("mm");
    AInfo.SetUnitForce("N");
    AInfo.SetDatabaseFileName("strip.db");
    AInfo.SetTitle("Dam");
    // This company name must not show up: the expected record keeps its fixed company after the
    // second load, while title, length unit, force unit and database name change.
    AInfo.SetCompany("Builders");
  });
  ASSERT_TRUE(FLoader->Load());
  // The project's description is the same on either route.
  expected.Title = "Dam";
  expected.UnitL = "mm";
  expected.UnitF = "N";
  expected.DatabaseFileName = "strip.db";
  EXPECT_EQ(FLoader->ProjectData(), expected);
}

TEST_F(DatabaseProjectLoaderTest, MeshAndStepsAreThoseOfTheStatusCheckProject) {
  EXPECT_TRUE(FLoader->MeshDataExists());
  TPhaseDataList phases;
  ASSERT_TRUE(FLoader->LoadPhases(phases));
  ASSERT_EQ(phases.Count(), 2);
  EXPECT_EQ(phases[1]->Parent(), phases[0]);
  // Walks steps 1 to 3 across both phases; step 4, just past the last one, must be reported as
  // absent.
  for (std::int32_t step = phases[0]->FirstStepNr(); step <= phases[1]->LastStepNr(); ++step)
    EXPECT_TRUE(FLoader->StepDataExists(step));
  EXPECT_FALSE(FLoader->StepDataExists(phases[1]->LastStepNr() + 1));

  test::TPhaseDatabasePlan meshless;
  meshless.WithMesh = false;
  meshless.Phases = {{0, -1, "Initial"}};
  test::WritePhaseDatabase(FFolder.Path("meshless.db"), meshless);
  // The second loader shares FDir with the fixture and differs in its database, so the missing
  // mesh is the database's answer and not the folder's.
  const auto facade = test::OpenDatabaseReadOnly(FFolder.Path("meshless.db"));
  EXPECT_FALSE(
      TProjectLoader_SQLiteBased(&FDir, facade.get(), TProjectLoaderStrategy_2DX::StaticClass()).MeshDataExists());
}

TEST_F(DatabaseProjectLoaderTest, ThePreviewIsTheDatabasePictureAndNothingLoadsWithoutAConnection) {
  ASSERT_TRUE(FLoader->LoadPreview());
  const TGraphic* preview = FLoader->Preview();
  ASSERT_NE(dynamic_cast<const TDatabasePreviewGraphic*>(preview), nullptr);
  EXPECT_EQ(preview->Width(), 256);
  EXPECT_FALSE(preview->Empty());

  // This facade is never opened. The loader answers false to each question instead of throwing,
  // and a null facade below gives the same result for Load.
  TProjectDBFacade unconnected;
  TProjectLoader_SQLiteBased loader(&FDir, &unconnected, TProjectLoaderStrategy_2DX::StaticClass());
  EXPECT_FALSE(loader.Load());
  EXPECT_FALSE(loader.MeshDataExists());
  EXPECT_FALSE(loader.StepDataExists(1));
  TProjectLoader_SQLiteBased without(&FDir, nullptr, TProjectLoaderStrategy_2DX::StaticClass());
  EXPECT_FALSE(without.Load());
}

TEST(CanonicalDatabaseProjectTest, TheStripOpensOnTheDatabaseRouteWithItsPhaseTree) {
  TProjectDir dir(test::CanonicalDatabaseProject(test::TriangleStripDatabase(), ptQuelto2DX), "", omNormal);
  // Confirms that the directory object resolves to the canonical database before that path is used
  // to open the connection.
  EXPECT_EQ(dir.DatabaseFile(), test::TriangleStripDatabase().File);
  const auto facade = test::OpenDatabaseReadOnly(dir.DatabaseFile());
  const auto loader = TProjectLoaderDispencer::CreateProjectLoader(&dir, facade.get(), true);
  ASSERT_NE(loader, nullptr);
  ASSERT_TRUE(loader->Load());
  EXPECT_EQ(loader->ProjectData().DatabaseFileName, "strip.db");
  TPhaseDataList phases;
  ASSERT_TRUE(loader->LoadPhases(phases));
  ASSERT_EQ(phases.Count(), 4);
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(phases[i]->PhaseNr(), i);
  // Phase 3 starts from the root and not from phase 2, so the phases form a branching tree, and a
  // parent cannot be taken as the previous entry in the list.
  EXPECT_EQ(phases[3]->Parent(), phases[0]);
  // The root's deformation data holds no calculation type: the default.
  EXPECT_EQ(phases[0]->Parameters().CalcType, 7);
  EXPECT_TRUE(phases[1]->HasPreviewData());
  EXPECT_TRUE(phases[2]->HasPreviewData());
  EXPECT_FALSE(phases[3]->HasPreviewData());
  // Phase 3 has results but no preview data, so neither may be inferred from the other.
  EXPECT_TRUE(phases[3]->HasResults());
  EXPECT_TRUE(loader->MeshDataExists());
}

}  // namespace project_loader_test
}  // namespace qvx
