/*
 * Checks which status code, or which project info, comes back for a project folder, depending on
 * the files or the database written into it. A table test lists its cases and hands them to
 * ExpectStatusCodes, which builds a folder for each, lets the case fill it and then asks
 * TProjectDir. The fixture first registers the two checker singletons with TProjectDir. Without
 * further setup the answers follow the block files; a test that wants them from the project
 * database calls EnableDatabase before it asks. Two tests call the database checker directly, to
 * see its exceptions and the info it returns.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/HiddenSettings.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/ProjectStatusChecker.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/StatusCheckProjects.h"

namespace qvx {
namespace project_status_checker_test {

using test::MessageOf;
using test::TProjectFolder;
namespace PS = ProjectStatus;

// Write fills the folder, Step and CallType are the question put to it, and Expected is the code
// that must come back. A Step of -1 goes with cltProjectFile and asks about the project as a
// whole; 0 is a real step.
struct TStatusCase {
  const char* Name;
  TProjectType Type;
  std::function<void(const TProjectFolder&)> Write;
  std::int32_t Step;
  TCallType CallType;
  std::uint8_t Expected;
};

// Each case in a project folder of its own, asked through the project directory.
void ExpectStatusCodes(const std::vector<TStatusCase>& ACases) {
  // The table shares one temporary folder, so the running number gives the projects distinct names
  // (p0, p1 and so on) and no case sees files of the one before.
  test::ScopedTempFolder folder;
  int index = 0;
  for (const TStatusCase& c : ACases) {
    const TProjectFolder project(folder.Folder(), Format("p%d", {index++}), c.Type);
    // Has to run before the check, which judges by what is on disk at that moment.
    c.Write(project);
    // EXPECT rather than ASSERT, so a failing case does not hide those after it; the name tells
    // which one failed.
    EXPECT_EQ(TProjectDir::CheckProjectStatus(project.ProjectFile(), c.Step, c.CallType), c.Expected) << c.Name;
  }
}

class ProjectStatusCheckerTest : public ::testing::Test {
protected:
  // The registration is static state of TProjectDir, so it is made again for each test and no test
  // depends on another having run first. The block file checker is the first argument, the
  // database checker the second.
  void SetUp() override {
    TProjectDir::SetProjectStatusCheckerClasses(&TProjectStatusChecker::Instance(),
                                                &TNDMProjectStatusChecker::Instance());
  }
  void EnableDatabase() { SetHiddenSetting("ENABLE_NDM", true); }

  test::ScopedToggles FToggles;
  test::ScopedTempFolder FFolder;
};

// The mesh is judged first: without it even an existing step file gives NoMesh. With a mesh, the
// call type decides whether step files or preview files are looked for.
TEST_F(ProjectStatusCheckerTest, LegacyStatusCodesFollowTheFilesOfTheProject) {
  using C = TCallType;
  // The writer's optional second argument selects plane files. These count only for a plane
  // project: the same files give NoMesh for ptQuelto3DComplete and MeshWithoutResults for
  // ptQuelto2DX.
  const auto mesh = [](const TProjectFolder& p) { test::WriteMeshFiles(p); };
  // Phase 0's previews are the fallback. Asked for the missing step 5 or for the previews of phase
  // 3, the answer is MeshAndPreview in both cases.
  const auto meshAndPhase0 = [](const TProjectFolder& p) {
    test::WriteMeshFiles(p);
    test::WritePhasePreviewFiles(p, 0);
  };
  ExpectStatusCodes({
      {"nothing", ptQuelto3DComplete, [](const TProjectFolder&) {}, 1, C::cltCalculationResults, PS::NoMesh},
      {"mesh", ptQuelto3DComplete, mesh, 1, C::cltCalculationResults, PS::MeshWithoutResults},
      {"half a mesh", ptQuelto3DComplete, [](const TProjectFolder& p) { p.WriteDataFile(".zms"); }, 1,
       C::cltCalculationResults, PS::NoMesh},
      {"plane files of a 3D project", ptQuelto3DComplete,
       [](const TProjectFolder& p) { test::WriteMeshFiles(p, true); }, 1, C::cltCalculationResults, PS::NoMesh},
      {"plane mesh", ptQuelto2DX, [](const TProjectFolder& p) { test::WriteMeshFiles(p, true); }, 1,
       C::cltCalculationResults, PS::MeshWithoutResults},
      {"phase 0 previews, step file missing", ptQuelto3DComplete, meshAndPhase0, 5, C::cltCalculationResults,
       PS::MeshAndPreview},
      {"phase 0 previews, phase 3 asked", ptQuelto3DComplete, meshAndPhase0, 3, C::cltPreview, PS::MeshAndPreview},
      {"phase 3 previews", ptQuelto3DComplete,
       [](const TProjectFolder& p) {
         test::WriteMeshFiles(p);
         test::WritePhasePreviewFiles(p, 0);
         // Phase 3's own previews beside those of phase 0 raise the answer from MeshAndPreview to
         // MeshAndPhasePreview.
         test::WritePhasePreviewFiles(p, 3);
       },
       3, C::cltWaterPreview, PS::MeshAndPhasePreview},
      {"phase 3 previews without phase 0's", ptQuelto3DComplete,
       [](const TProjectFolder& p) {
         test::WriteMeshFiles(p);
         // Previews of a later phase count only on top of phase 0's, so this falls back to the
         // bare mesh.
         test::WritePhasePreviewFiles(p, 3);
       },
       3, C::cltPreview, PS::MeshWithoutResults},
      {"step file", ptQuelto3DComplete,
       [](const TProjectFolder& p) {
         test::WriteMeshFiles(p);
         p.WriteStepFile(5);
       },
       5, C::cltCalculationResults, PS::MeshAndResults},
      {"step 0's file", ptQuelto3DComplete,
       [](const TProjectFolder& p) {
         test::WriteMeshFiles(p);
         p.WriteStepFile(0);
       },
       0, C::cltCalculationResults, PS::MeshAndResults},
      {"step file asked as a preview", ptQuelto3DComplete,
       [](const TProjectFolder& p) {
         test::WriteMeshFiles(p);
         // The same files as in the case "step file", but a preview question ignores step files.
         p.WriteStepFile(5);
       },
       5, C::cltPreview, PS::MeshWithoutResults},
      {"step file without mesh", ptQuelto3DComplete, [](const TProjectFolder& p) { p.WriteStepFile(5); }, 5,
       C::cltCalculationResults, PS::NoMesh},
      {"no step: a phase with results", ptQuelto3DComplete,
       [](const TProjectFolder& p) {
         test::WriteMeshFiles(p);
         // The row of "Dig" ends in 4, and a file for step 4 exists, so this phase counts as
         // having results.
         p.WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Dig", 2, 4}});
         p.WriteStepFile(4);
       },
       -1, C::cltProjectFile, PS::MeshAndResults},
      {"no step: no phase with results", ptQuelto3DComplete,
       [](const TProjectFolder& p) {
         test::WriteMeshFiles(p);
         p.WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Dig", 2, 4}});
         // Step 3 does not reach the 4 at the end of the "Dig" row, so its file does not give the
         // phase results.
         p.WriteStepFile(3);
       },
       -1, C::cltProjectFile, PS::MeshWithoutResults},
  });
  // Stands outside the table because each case there gets a project file. A missing one is
  // answered with a code here, not with an exception.
  EXPECT_EQ(TProjectDir::CheckProjectStatus(FFolder.Path("missing.q3d"), 1, C::cltCalculationResults),
            PS::NoProjectFile);
}

// Steps counts from step 0: with Steps = 3 the database holds 0, 1 and 2, so step 2 gives
// MeshAndResults and step 3 only MeshWithoutResults. A plane mesh without results has a code of
// its own here, Mesh2DWithoutResults, which the block files do not give.
TEST_F(ProjectStatusCheckerTest, DatabaseStatusCodesFollowTheProjectDatabase) {
  EnableDatabase();
  using C = TCallType;
  // The specification is captured by value, since the returned function runs later, inside
  // ExpectStatusCodes.
  const auto database = [](test::TStatusDatabaseSpec ASpec) {
    return [ASpec](const TProjectFolder& p) { test::WriteStatusDatabase(p, ASpec); };
  };
  ExpectStatusCodes({
      {"no mesh", ptQuelto3DComplete, database({.Mesh = false, .Steps = 2}), 2, C::cltCalculationResults, PS::NoMesh},
      {"plane mesh, no step", ptQuelto2DX, database({.Mesh = true}), 1, C::cltCalculationResults,
       PS::Mesh2DWithoutResults},
      {"mesh, no step", ptQuelto3DComplete, database({.Mesh = true}), 1, C::cltCalculationResults,
       PS::MeshWithoutResults},
      {"mesh, other step", ptQuelto3DComplete, database({.Mesh = true, .Steps = 3}), 3, C::cltCalculationResults,
       PS::MeshWithoutResults},
      {"mesh and preview", ptQuelto3DComplete, database({.Mesh = true, .Preview = true}), 0, C::cltPreview,
       PS::MeshAndPreview},
      {"plane mesh and preview", ptQuelto2DX, database({.Mesh = true, .Preview = true}), 0, C::cltWaterPreview,
       PS::MeshAndPreview},
      {"mesh and step", ptQuelto3DComplete, database({.Mesh = true, .Steps = 3}), 2, C::cltCalculationResults,
       PS::MeshAndResults},
      {"mesh and step 0", ptQuelto3DComplete, database({.Mesh = true, .Steps = 1}), 0, C::cltCalculationResults,
       PS::MeshAndResults},
      {"mesh and step, intermediate results", ptQuelto3DComplete, database({.Mesh = true, .Steps = 2}), 1,
       C::cltPreviewIntermediateResults, PS::MeshAndResults},
      // The project file itself, as over the block files: the last phase with results.
      {"no step: a phase with results", ptQuelto3DComplete, database({.Mesh = true, .Steps = 3}), -1, C::cltProjectFile,
       PS::MeshAndResults},
      {"no step: no phase with results", ptQuelto3DComplete, database({.Mesh = true}), -1, C::cltProjectFile,
       PS::MeshWithoutResults},
  });
}

TEST_F(ProjectStatusCheckerTest, TheDatabaseCheckerRaisesForWhatItCannotReach) {
  const TProjectFolder project(FFolder.Folder(), "dam");
  test::WriteStatusDatabase(project, {.Mesh = true, .Steps = 1});
  const TProjectDir dir(project.ProjectFile(), "", omReadonly);
  // Goes straight to the database checker and drops its answer, as only the exception matters
  // here.
  const auto check = [&](const std::string& AFile) {
    TNDMProjectStatusChecker::Instance().CheckProjectStatus(AFile, 1, TCallType::cltCalculationResults);
  };
  // Must come before EnableDatabase: the database is already written, so the refusal rests on the
  // setting alone.
  EXPECT_EQ(MessageOf([&] { TNDMProjectStatusChecker::CreateProjectDBFacade(dir); }),
            "Failed to create DBFacade for a non-NDM project!");
  EnableDatabase();
  EXPECT_EQ(MessageOf([&] { check(FFolder.Path("missing.q3d")); }), "Project file does not exist!");

  // Puts plain text in the database's place, so the file is found but cannot be opened. Removing
  // it afterwards gives the other message, for a file that is not there.
  project.WriteDataFile(".db", "this is no database");
  EXPECT_EQ(MessageOf([&] { check(project.ProjectFile()); }),
            "Cannot connect to file (" + project.DataFile(".db") + ")!");
  std::filesystem::remove(project.DataFile(".db"));
  EXPECT_EQ(MessageOf([&] { check(project.ProjectFile()); }),
            "Failed to find the database file: \"" + project.DataFile(".db") + "\"");
  // MessageOf compares only the text; this pins the exception's type as well. Any other type would
  // escape the handler and fail the test.
  try {
    check(project.ProjectFile());
    ADD_FAILURE() << "no exception";
  } catch (const ENDMProjectStatusException&) {}
}

TEST_F(ProjectStatusCheckerTest, ProjectInfoOfStepPhaseAndMeshFileNames) {
  const TProjectFolder project(FFolder.Folder(), "dam");
  // The project file as the data folder holds it.
  const std::string file = project.DataFile(project.ProjectExtension());
  // Name goes in, the other two are expected back. The extension carries the number: ".005" is
  // step 5, ".l03" and ".W03" are previews of phase 3. Mesh files give 0 and the bare project file
  // -1. After a "|" the same kind of ending follows the project file, so "|l02" asks for phase 2's
  // previews and "|7" for step 7.
  const struct {
    std::string Name;
    std::int32_t Step;
    TCallType CallType;
  } cases[] = {{project.DataFile(".005"), 5, TCallType::cltCalculationResults},
               {project.DataFile(".000"), 0, TCallType::cltCalculationResults},
               {project.DataFile(".l03"), 3, TCallType::cltPreview},
               {project.DataFile(".W03"), 3, TCallType::cltWaterPreview},
               {project.DataFile(".zms"), 0, TCallType::cltGeneratedMesh},
               {project.DataFile(".MSH"), 0, TCallType::cltGeneratedMesh},
               {project.ProjectFile(), -1, TCallType::cltProjectFile},
               {project.ProjectFile() + "|l02", 2, TCallType::cltPreview},
               {project.ProjectFile() + "|7", 7, TCallType::cltCalculationResults}};
  for (const auto& c : cases) {
    // The call overwrites the name with the project file, so it works on a copy.
    std::string name = c.Name;
    // No case expects -9 or cltUndefined, so an output left unset is noticed.
    std::int32_t step = -9;
    TCallType callType = TCallType::cltUndefined;
    ASSERT_TRUE(TProjectDir::CanGetProjectFile(name, step, callType)) << c.Name;
    EXPECT_EQ(name, file) << c.Name;
    EXPECT_EQ(step, c.Step) << c.Name;
    EXPECT_EQ(callType, c.CallType) << c.Name;
  }
  // The folder holds only the project "dam", so this name leads to no project file, and the step
  // keeps its starting value.
  std::string other = FFolder.Path("other.005");
  std::int32_t step = -9;
  TCallType callType = TCallType::cltUndefined;
  EXPECT_FALSE(TProjectDir::CanGetProjectFile(other, step, callType));
  EXPECT_EQ(step, -9);
}

// The step comes from the file name, the call type from what the database holds for it. With steps
// 0 to 2, ".002" gives results, while ".003" finds no step and falls back to the mesh. Without a
// mesh the call type stays undefined.
TEST_F(ProjectStatusCheckerTest, DatabaseProjectInfoTakesTheCallTypeFromTheDatabase) {
  EnableDatabase();
  const TProjectFolder withSteps(FFolder.Folder(), "steps"), withPreview(FFolder.Folder(), "preview"),
      meshless(FFolder.Folder(), "meshless");
  test::WriteStatusDatabase(withSteps, {.Mesh = true, .Steps = 3});
  test::WriteStatusDatabase(withPreview, {.Mesh = true, .Preview = true});
  test::WriteStatusDatabase(meshless, {.Mesh = false, .Steps = 2});
  const struct {
    std::string Name;
    std::int32_t Step;
    TCallType CallType;
  } cases[] = {{withSteps.DataFile(".002"), 2, TCallType::cltCalculationResults},
               {withSteps.DataFile(".000"), 0, TCallType::cltCalculationResults},
               {withSteps.DataFile(".003"), 3, TCallType::cltGeneratedMesh},
               {withPreview.DataFile(".002"), 2, TCallType::cltPreview},
               {meshless.DataFile(".002"), 2, TCallType::cltUndefined},
               {meshless.ProjectFile(), -1, TCallType::cltProjectFile},
               // The project file of results opens them, as over the block files; without results, what there is.
               {withSteps.ProjectFile(), -1, TCallType::cltProjectFile},
               {withPreview.ProjectFile(), -1, TCallType::cltPreview}};
  for (const auto& c : cases) {
    const TOptional<TProjectInfo> info = TNDMProjectStatusChecker::Instance().GetProjectInfo(c.Name);
    // Stops here if there is no info, as the lines below read its value.
    ASSERT_TRUE(info.HasValue()) << c.Name;
    EXPECT_EQ(info.GetValue().StepNr, c.Step) << c.Name;
    EXPECT_EQ(info.GetValue().CallType, c.CallType) << c.Name;
  }
  const TProjectInfo info = TNDMProjectStatusChecker::Instance().GetProjectInfo(withSteps.DataFile(".001")).GetValue();
  // The answer carries file, step and call type only.
  EXPECT_TRUE(info.PhaseStatusSet.Empty());
  EXPECT_EQ(info.ProjectType, ptUndefined);
  EXPECT_EQ(info.ProjectFileName, withSteps.DataFile(withSteps.ProjectExtension()));
}

}  // namespace project_status_checker_test
}  // namespace qvx
