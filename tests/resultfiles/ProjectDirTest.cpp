/*
 * Builds small project folders on disk and checks how TProjectDir turns a path into a project
 * type, a data folder and the names of the files in it. Many names depend on which files exist, so
 * tests write files between calls and expect the answers to change. Hidden settings and the
 * registered status checkers are shared by the whole process: a test that changes a setting holds
 * a ScopedToggles object, and the checker test registers the real checkers again at its end. The
 * other tests cover work on a temporary copy, the database name, the storage units and the status
 * questions.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "core/HiddenSettings.h"
#include "loaders/BlockFile.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/ProjectStatusChecker.h"
#include "objects/SystemOfUnits.h"
#include "project/ProjectFiler.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace project_dir_test {

using test::MessageOf;
using test::ScopedTempFolder;
using test::ScopedToggles;
using test::TProjectFolder;

TEST(ProjectDirTest, ProjectFileExtensionsGiveTypeMaterialPointFlagAndMode) {
  // Found is kept apart from Type because the two can disagree: "Undefined" is a known entry whose
  // type is ptUndefined, whereas ".txt" gives the same type without being found.
  struct Case {
    const char* Extension;
    TProjectType Type;
    bool MPM;
    bool Found;
  };
  for (const Case& c : {Case{".Q3D", ptQuelto3DComplete, false, true}, Case{".q3d", ptQuelto3DComplete, false, true},
                        Case{".qm3d", ptQuelto3DComplete, true, true}, Case{".QVX", ptQuelto2DVanilla, false, true},
                        // The types that share an extension are never found but the first of them.
                        Case{".TVP", ptQuelto3DTOVAN, false, true}, Case{".q2dx", ptQuelto2DX, false, true},
                        Case{".QX3", ptQuelto3DCompleteOld, false, true}, Case{".txt", ptUndefined, false, false},
                        Case{"", ptUndefined, false, false}, Case{"Undefined", ptUndefined, false, true}}) {
    SCOPED_TRACE(c.Extension);
    // These two only receive the results; the type and the flag are checked through the
    // single-value functions that follow.
    TProjectType type = ptQuelto2DX;
    bool mpm = true;
    EXPECT_EQ(TProjectDir::DetermineProjectPropertiesFromFileExtension(c.Extension, type, mpm), c.Found);
    EXPECT_EQ(TProjectDir::DetermineProjectTypeFromFileExtension(c.Extension), c.Type);
    EXPECT_EQ(TProjectDir::DetermineIsProjectMPMFromFileExtension(c.Extension), c.MPM);
    EXPECT_EQ(TProjectDir::DetermineProjectModeFromFileExtension(c.Extension), c.Found ? pmBeta : pmUnknown);
  }
  // Made after the table has run, since the table expects pmBeta for known extensions. With the
  // setting on, the same ".q3d" gives pmFull, while an unknown extension stays pmUnknown.
  ScopedToggles toggles;
  SetHiddenSetting("HIDE_BETA_DETAILS", true);
  EXPECT_EQ(TProjectDir::DetermineProjectModeFromFileExtension(".q3d"), pmFull);
  EXPECT_EQ(TProjectDir::DetermineProjectModeFromFileExtension(".txt"), pmUnknown);
}

TEST(ProjectDirTest, DataFoldersGiveTypeAndMaterialPointFlag) {
  struct Case {
    const char* Folder;
    TProjectType Type;
    bool MPM;
  };
  // The type must not depend on a closing slash, on upper or lower case, or on a path in front of
  // the folder name.
  for (const Case& c : {Case{"/p/x.q3dat", ptQuelto3DComplete, false}, Case{"/p/x.q3dat/", ptQuelto3DComplete, false},
                        Case{"/p/x.qm3dat/", ptQuelto3DComplete, true}, Case{"x.Q2DXDAT", ptQuelto2DX, false},
                        Case{"/p/x", ptUndefined, false}}) {
    SCOPED_TRACE(c.Folder);
    EXPECT_EQ(TProjectDir::DetermineProjectTypeFromDirectory(c.Folder), c.Type);
    EXPECT_EQ(TProjectDir::DetermineIsProjectMPMFromDirectory(c.Folder), c.MPM);
  }
}

TEST(ProjectDirTest, TheProjectFileBesideItsDataFolderStandsForTheCopyInside) {
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  // The file given is dam.q3d, which lies beside the data folder, but the names that follow are
  // those of data.q3d inside it.
  const TProjectDir dir(project.ProjectFile(), "", omNormal);
  EXPECT_EQ(dir.Dir(), project.DataFolder());
  EXPECT_EQ(dir.FileName(), "data.q3d");
  EXPECT_EQ(dir.Project(), project.DataFile(".q3d"));
  EXPECT_EQ(dir.ProjectType(), ptQuelto3DComplete);
  ASSERT_NE(dir.ProjectFiler(), nullptr);
  EXPECT_EQ(dir.HomeProject(), "dam");
  EXPECT_EQ(dir.HomeProjectDir(), project.DataFolder());
  // The user's name of the project, not its copy's.
  EXPECT_EQ(dir.UserProjectFileName(), "dam.q3d");
  // Names carry no long-path prefix; one given is removed.
  EXPECT_EQ(StripLongPathPrefix("\\\\?\\" + project.ProjectFile()), project.ProjectFile());
  // The prefix must vanish before the names are built, so both spellings of the path lead to the
  // same project file.
  EXPECT_EQ(TProjectDir("\\\\?\\" + project.ProjectFile(), "", omNormal).Project(), dir.Project());
}

// Files of the data folder and the names the getters build for them.
class ProjectDirNamesTest : public ::testing::Test {
protected:
  // Cuts off the data folder so that the tables can list short names. A path from anywhere else is
  // returned whole and then shows up in the failed comparison.
  std::string Name(const std::string& APath) const {
    return APath.starts_with(FProject.DataFolder()) ? APath.substr(FProject.DataFolder().size()) : APath;
  }
  std::string Write(const std::string& AExtension) { return FProject.WriteDataFile(AExtension); }

  // The order of these members matters: they are built from top to bottom and destroyed in
  // reverse. FProject needs the path of FFolder, and FDir needs the project file of FProject.
  ScopedToggles FToggles;
  ScopedTempFolder FFolder;
  TProjectFolder FProject{FFolder.Folder(), "dam"};
  // Built before a test body writes its files, so names found later come from looking at the disk
  // during the call.
  TProjectDir FDir{FProject.ProjectFile(), "", omNormal};
};

// The three files written first decide some rows. GetMATX finds data.mx3 for 3, but for 4 there is
// no such file and it gives data.qvxml. GetXXXCXX(2, 15) finds data.015.c02, while phase 3 has no
// file and gets the placeholder name data.015.cxx.
TEST_F(ProjectDirNamesTest, NumberedNamesTakeThreeDigitsForStepsTwoForPhasesAndOneForMaterialX) {
  Write(".mx3");
  Write(".015.c02");
  Write(".001.c-01");
  struct Case {
    std::function<std::string()> Get;
    const char* Expected;
  };
  // The digit counts are minimum widths: 5 becomes "005", but 1234 keeps its four digits. A step
  // of -1 gives the letters XXX in place of a number.
  const Case cases[] = {
      {[&] { return FDir.GetXXX(-1); }, "data.XXX"},
      {[&] { return FDir.GetXXX(5); }, "data.005"},
      {[&] { return FDir.GetXXX(1234); }, "data.1234"},
      {[&] { return FDir.GetStepFile(7); }, "data.007"},
      {[&] { return FDir.GetNXX(5); }, "data.N05"},
      {[&] { return FDir.GetLXX(3); }, "data.l03"},
      {[&] { return FDir.GetWXX(3); }, "data.w03"},
      {[&] { return FDir.GetCNN(3); }, "data.c03"},
      {[&] { return FDir.GetEXX(4); }, "data.e04"},
      {[&] { return FDir.GetSNN(2); }, "data.SF4"},
      {[&] { return FDir.GetMAT(3); }, "data.MAT"},
      {[&] { return FDir.GetMATX(3); }, "data.mx3"},
      {[&] { return FDir.GetMATX(4); }, "data.qvxml"},
      {[&] { return FDir.GetXXXCXX(2, 15); }, "data.015.c02"},
      {[&] { return FDir.GetXXXCXX(3, 15); }, "data.015.cxx"},
      {[&] { return FDir.GetXXXCXX(-1, 1); }, "data.001.c-01"},
      {[&] { return FDir.VPI(); }, "data.vpi"},
      {[&] { return FDir.OTNL(); }, "data.tnl"},
      {[&] { return FDir.DAT(); }, "data.dat"},
      {[&] { return FDir.CPS(); }, "data.cps"},
      {[&] { return FDir.GetCenterLines(".ctl"); }, "centerlines.ctl"},
  };
  for (const Case& c : cases) EXPECT_EQ(Name(c.Get()), c.Expected);

  // The setting changes which spelling is looked for: data.mx3 still exists but is passed over,
  // and only the two-digit data.mx03 is accepted.
  SetHiddenSetting("USE_LEGACY_MATERIALS", true);
  EXPECT_EQ(Name(FDir.GetMATX(3)), "data.qvxml");
  Write(".mx03");
  EXPECT_EQ(Name(FDir.GetMATX(3)), "data.mx03");
}

TEST_F(ProjectDirNamesTest, AfterACalculationTheCalcVariantsWinWhereTheyExist) {
  for (const char* extension : {".calc.l03", ".calc.w03", ".calc.e04", ".calc.s02", ".calc.m03", ".calc.mx3"})
    Write(extension);
  // With a plain .m03 beside .calc.m03, the same call can show both answers, before and after the
  // switch.
  Write(".m03");
  // The calc files already exist here and are still ignored, so their presence alone does not
  // select them.
  EXPECT_EQ(Name(FDir.GetLXX(3)), "data.l03");
  EXPECT_EQ(Name(FDir.GetMAT(3)), "data.m03");
  // This switches the state of FDir for the calls that follow, so the checks of the plain names
  // have to come before it.
  FDir.ReadAfterCalculation();
  EXPECT_EQ(Name(FDir.GetLXX(3)), "data.calc.l03");
  EXPECT_EQ(Name(FDir.GetWXX(3)), "data.calc.w03");
  EXPECT_EQ(Name(FDir.GetEXX(4)), "data.calc.e04");
  EXPECT_EQ(Name(FDir.GetSNN(2)), "data.calc.s02");
  EXPECT_EQ(Name(FDir.GetMAT(3)), "data.calc.m03");
  EXPECT_EQ(Name(FDir.GetMATX(3)), "data.calc.mx3");
  // No variant: the plain names.
  EXPECT_EQ(Name(FDir.GetLXX(4)), "data.l04");
  // Phase 5 has no .calc.s05, so the name falls back to the common data.SF4 although the switch is
  // on.
  EXPECT_EQ(Name(FDir.GetSNN(5)), "data.SF4");
}

// The getters build names such as data.SF4 and data.l03, but must return the spelling found on
// disk. On a file system that tells case apart, the built spelling could not be opened.
TEST_F(ProjectDirNamesTest, NamesAreFoundWithoutRegardToCaseAndGivenAsOnDisk) {
  Write(".sf4");
  Write(".L03");
  Write(".otnl");
  Write(".QVXMAT");
  EXPECT_EQ(Name(FDir.GetSNN(1)), "data.sf4");
  EXPECT_EQ(Name(FDir.GetLXX(3)), "data.L03");
  // Without such a file the name is data.tnl; an existing data.otnl is taken in its place.
  EXPECT_EQ(Name(FDir.OTNL()), "data.otnl");
  EXPECT_EQ(Name(FDir.GetMAT(3)), "data.QVXMAT");
  EXPECT_TRUE(FDir.PreviewDataExists(3));
}

TEST_F(ProjectDirNamesTest, ExistenceOfStepsPreviewsAndMeshes) {
  Write(".005");
  Write(".l02");
  Write(".zms");
  Write(".msh");
  EXPECT_TRUE(FDir.StepDataExists(5));
  EXPECT_FALSE(FDir.StepDataExists(6));
  // The preview answer depends on the phase number: .l02 exists and .l03 does not, so 2 is true
  // and 3 is false.
  EXPECT_TRUE(FDir.PreviewDataExists(2));
  EXPECT_FALSE(FDir.PreviewDataExists(3));
  EXPECT_FALSE(FDir.MeshExists(false));  // no ZIN
  EXPECT_FALSE(FDir.MeshExists(true));   // no INP
  Write(".zin");
  Write(".inp");
  EXPECT_TRUE(FDir.MeshExists(false));
  EXPECT_TRUE(FDir.MeshExists(true));

  // The new kernel: its data file stands for every step and mesh; previews need its meshes.
  SetHiddenSetting("VISTAR_TESSIK", true);
  Write(".vms");
  // The .vms file alone does not count as step data. Once data.dat exists, step 6 is reported
  // although there is no data.006.
  EXPECT_FALSE(FDir.StepDataExists(6));
  Write(".dat");
  EXPECT_TRUE(FDir.StepDataExists(6));
  // The .l02 file still exists, but with this setting it no longer counts; the .SoilMesh file
  // decides.
  EXPECT_FALSE(FDir.PreviewDataExists(2));
  Write(".SoilMesh");
  EXPECT_TRUE(FDir.PreviewDataExists(2));
}

TEST_F(ProjectDirNamesTest, OlderProjectsKeepTheirFilesUnderTheProjectName) {
  // The getter gives data.vpi when neither file exists; a file under the project's own name is
  // preferred to that default.
  FFolder.WriteFile("dam.q3dat/dam.vpi", "");
  EXPECT_EQ(Name(FDir.VPI()), "dam.vpi");
}

TEST(ProjectDirTest, ModifiedCopiesOfAProjectNamedAfterItselfKeepThatNameButNotInItsFolders) {
  ScopedTempFolder folder;
  // An older project: the data folder holds dam.q3d, not data.q3d; it lies in a folder named "data.store".
  folder.WriteFile("data.store/dam.q3d", "project");
  folder.WriteFile("data.store/dam.q3dat/dam.q3d", "project");
  const TProjectDir dir(folder.Path("data.store/dam.q3d"), "", omNormal);
  EXPECT_EQ(dir.FileName(), "dam.q3d");
  EXPECT_EQ(dir.UserProjectFileName(), "dam.q3d");
  EXPECT_EQ(TProjectDir(folder.Path("data.store/dam.q3dat/dam.q3d"), "", omNormal).UserProjectFileName(), "dam.q3d");
  // Neither file exists, so the names are built: from dam, the name of the file in the data
  // folder, and not from data.
  EXPECT_EQ(dir.CPS(), folder.Path("data.store/dam.q3dat/dam.cps"));
  EXPECT_EQ(dir.ANT(), folder.Path("data.store/dam.q3dat/dam.ant"));
}

TEST(ProjectDirTest, AProjectOfNoKnownTypeKeepsItsFilesBesideIt) {
  ScopedTempFolder folder;
  folder.WriteFile("notes.txt", "");
  const TProjectDir dir(folder.Path("notes.txt"), "", omNormal);
  EXPECT_EQ(dir.ProjectType(), ptUndefined);
  EXPECT_EQ(dir.ProjectMode(), pmUnknown);
  EXPECT_EQ(dir.ProjectFiler(), nullptr);
  EXPECT_EQ(dir.Project(), folder.Path("notes.txt"));
  // The name is made by replacing the extension of the opened file, so it lands in the same folder
  // and not in a data folder.
  EXPECT_EQ(dir.GetLXX(1), folder.Path("notes.l01"));
  EXPECT_EQ(dir.HomeProject(), "");
  EXPECT_EQ(dir.UserProjectFileName(), "notes.txt");
}

TEST(ProjectDirTest, TheReferenceFileMakesTheFilerWorkInTheOpenedFilesFolder) {
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  // Written before the TProjectDir is made, as the filer is expected to use the opened file's
  // folder from the start.
  folder.WriteFile("dam.q3dat/" + std::string(TProjectDir::ReferenceProjectFileName), "");
  const TProjectDir dir(project.DataFile(".q3d"), "", omNormal);
  ASSERT_NE(dir.ProjectFiler(), nullptr);
  EXPECT_EQ(dir.ProjectFiler()->TempDir(), project.DataFolder());
  EXPECT_EQ(dir.GetXXX(1), project.DataFile(".001"));
}

TEST(ProjectDirTest, SyncToTempCopiesWhatIsReadAndRemovesTheFolderWithoutFollowingLinks) {
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  const std::string source = project.WriteDataFile(".l03", "phase");
  // The test does not create this folder. The closing slash matters to the expected names, which
  // are made by appending the file name directly.
  const std::string temp = folder.Path("temp/");
  const std::string outside = folder.WriteFile("outside/keep.txt", "keep");
  {
    // The inner block bounds the life of this object: its destructor removes the temporary folder,
    // which is checked after the block.
    TProjectDir dir(project.ProjectFile(), temp, omSyncToTemp);
    EXPECT_EQ(dir.ProjectFiler(), nullptr);
    // In this mode the home project is named after the copy, "data", while normal mode gives "dam"
    // for the same file.
    EXPECT_EQ(dir.HomeProject(), "data");
    EXPECT_EQ(dir.HomeProjectDir(), project.DataFolder());
    // A file that exists: copied with its time stamp.
    const std::string copy = dir.GetLXX(3);
    EXPECT_EQ(copy, temp + "data.l03");
    EXPECT_EQ(ScopedTempFolder::ReadPath(copy), "phase");
    // Without the file anywhere: no name for reading, the copy's name for modifying.
    EXPECT_EQ(dir.GetXXX(7), "");
    EXPECT_EQ(dir.CPS(), temp + "data.cps");
    // A changed source is copied again; the copy of a vanished source stays.
    test::WriteBytesFile(source, "changed");
    // The copy carries the time stamp of its source, so a source five seconds newer than the copy
    // counts as changed. The wide step keeps the check independent of how finely the file system
    // stores times.
    const auto later = std::filesystem::last_write_time(copy) + std::chrono::seconds(5);
    std::filesystem::last_write_time(source, later);
    EXPECT_EQ(ScopedTempFolder::ReadPath(dir.GetLXX(3)), "changed");
    std::filesystem::remove(source);
    EXPECT_EQ(dir.GetLXX(3), temp + "data.l03");
    // Nothing is deleted in this mode.
    dir.DeleteFile(copy);
    // The file is in the temporary folder and still survives DeleteFile; it goes away only with
    // the folder.
    EXPECT_TRUE(std::filesystem::exists(copy));
    // Plants a link inside the temporary folder that leads out of it. Removing the folder must
    // remove the link and leave keep.txt behind it alone.
    std::filesystem::create_directory_symlink(folder.Path("outside"), temp + "link");
  }
  EXPECT_FALSE(std::filesystem::exists(temp));
  EXPECT_EQ(ScopedTempFolder::ReadPath(outside), "keep");
}

TEST(ProjectDirTest, TheDatabaseFileIsThePlainNameTheProjectInformationGives) {
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  const TProjectDir dir(project.ProjectFile(), "", omNormal);
  // There is no project information file yet, so the call ends in an exception whose message is
  // compared.
  EXPECT_EQ(MessageOf([&] { dir.DatabaseFile(); }), "Error in reading the database file name from VPI.");

  // Writes the project information anew and asks the same dir object again, so the database name
  // has to be read at each call.
  const auto withDatabase = [&](const std::string& AName) {
    project.WriteVPI({}, [&](TVPIProjectInformation& AInfo) { AInfo.SetDatabaseFileName(AName); });
    return dir.DatabaseFile();
  };
  project.WriteDataFile(".DB");
  project.WriteDataFile("-other.db");
  EXPECT_EQ(withDatabase("data-other.db"), project.DataFile("-other.db"));
  // The named file does not exist, so the answer falls back to data.DB, which does.
  EXPECT_EQ(withDatabase("missing.db"), project.DataFile(".DB"));
  // A name that reaches out of the project's folder is not followed.
  folder.WriteFile("elsewhere.db", "");
  EXPECT_EQ(withDatabase("../elsewhere.db"), project.DataFile(".DB"));
  EXPECT_EQ(withDatabase(folder.Path("elsewhere.db")), project.DataFile(".DB"));
}

TEST(ProjectDirTest, PreviewIntermediateResultsPhaseComesFromTheGeneralBlockOfThePhaseLessStepFile) {
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  const TProjectDir dir(project.ProjectFile(), "", omNormal);
  EXPECT_EQ(dir.PreviewIntermediateResultsPhaseID(), -1);
  // Writes the step file in three forms: with values, with an empty GENERAL block, or, for a null
  // pointer, with no GENERAL block. The OTHER__ block keeps the file from being empty in the last
  // form.
  const auto write = [&](const std::vector<std::int32_t>* AGeneral) {
    TBinaryFile file;
    file.AddFloatBlock("OTHER__")->Add(1.0);
    if (AGeneral) file.AddIntegerBlock("GENERAL")->Add(*AGeneral);
    file.SaveAsBinary(project.DataFile(".001.c-01"), false);
  };
  const std::vector<std::int32_t> general{4, 9}, empty;
  write(&general);
  // The phase is the first value of the block: 4, not 9. Without a first value the answer is -1,
  // as it is without the file.
  EXPECT_EQ(dir.PreviewIntermediateResultsPhaseID(), 4);
  write(&empty);
  EXPECT_EQ(dir.PreviewIntermediateResultsPhaseID(), -1);
  write(nullptr);
  EXPECT_EQ(dir.PreviewIntermediateResultsPhaseID(), -1);
  // A file that is no block file at all: the error of opening it reaches the caller.
  project.WriteDataFile(".001.c-01", "not a block file");
  EXPECT_THROW(dir.PreviewIntermediateResultsPhaseID(), Exception);
}

// The storage units come from the classic material file the material reader
// reads (GetMAT), under each of its names: per phase, read-built or ".MAT".
TEST(ProjectDirTest, StorageUnitsComeFromTheClassicMaterialFileWithLegacyMaterials) {
  for (const char* extension : {".qvxmat", ".MAT", ".m00", ".QVXMAT", ".mat"}) {
    SCOPED_TRACE(extension);
    // The toggles and the folder are made inside the loop, so each extension is tested alone and
    // the setting is off when plain is made.
    ScopedToggles toggles;
    ScopedTempFolder folder;
    TProjectFolder project(folder.Folder(), "dam");
    TBinaryFile file;
    auto* units = file.AddTextBlock("UNITS__");
    for (const char* unit : {"mm", "N", "day"}) units->Add(std::string(unit));
    file.SaveAsBinary(project.DataFile(extension), false);

    const TProjectDir plain(project.ProjectFile(), "", omNormal);
    // Without the setting the file's "mm" is not used and the length unit stays "m".
    EXPECT_EQ(plain.StorageSystemOfUnits()->Length->GetPresentationUnit(), "m");
    // Compares pointers: repeated calls return the same object, so the units are built once per
    // TProjectDir.
    EXPECT_EQ(plain.StorageSystemOfUnits(), plain.StorageSystemOfUnits());

    SetHiddenSetting("USE_LEGACY_MATERIALS", true);
    // A new object is needed after the setting has changed, because plain keeps the units it has
    // already given.
    const TProjectDir legacy(project.ProjectFile(), "", omNormal);
    EXPECT_EQ(legacy.GetMAT(0), project.DataFile(extension));
    TSystemOfUnits* storage = legacy.StorageSystemOfUnits();
    EXPECT_EQ(storage->Length->GetPresentationUnit(), "mm");
    EXPECT_EQ(storage->Force->GetPresentationUnit(), "N");
    EXPECT_EQ(storage->Time->GetPresentationUnit(), "day");
    // The file lists only length, force and time; the angle is radian without an entry for it.
    EXPECT_EQ(storage->AtomicAngle->GetPresentationUnit(), "radian");
  }
}

// Of several material files the one the reader takes first gives the units.
TEST(ProjectDirTest, StorageUnitsComeFromTheFirstMaterialFileTheReaderWouldTake) {
  ScopedToggles toggles;
  SetHiddenSetting("USE_LEGACY_MATERIALS", true);
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  // Only the length unit differs between the files, so it tells which one was read.
  const auto write = [&](const char* AExtension, const char* ALength) {
    TBinaryFile file;
    auto* units = file.AddTextBlock("UNITS__");
    for (const char* unit : {ALength, "kN", "day"}) units->Add(std::string(unit));
    file.SaveAsBinary(project.DataFile(AExtension), false);
  };
  // The files are added from the lowest rank to the highest: .qvxmat beats .MAT, and .m00 beats
  // both. Each check makes a new TProjectDir, since one object keeps its units.
  write(".MAT", "ft");
  write(".qvxmat", "cm");
  EXPECT_EQ(TProjectDir(project.ProjectFile(), "", omNormal).StorageSystemOfUnits()->Length->GetPresentationUnit(),
            "cm");
  write(".m00", "mm");
  EXPECT_EQ(TProjectDir(project.ProjectFile(), "", omNormal).StorageSystemOfUnits()->Length->GetPresentationUnit(),
            "mm");
  // A damaged one leaves the program's units (its reader reports it by name).
  project.WriteDataFile(".m00", "not a block file");
  // The intact .qvxmat with "cm" is still there, so "m" also shows that the search does not move
  // on to the next file.
  EXPECT_EQ(TProjectDir(project.ProjectFile(), "", omNormal).StorageSystemOfUnits()->Length->GetPresentationUnit(),
            "m");
}

TEST(ProjectDirTest, DeleteFileRemovesTheFileThroughTheFiler) {
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  const std::string curvePoints = project.WriteDataFile(".cps", "points");
  TProjectDir dir(project.ProjectFile(), "", omNormal);
  // In normal mode the file is really removed; the sync mode above leaves it in place.
  dir.DeleteFile(dir.CPS());
  EXPECT_FALSE(std::filesystem::exists(curvePoints));
}

// --- Status checks -------------------------------------------------------------------------

class TFakeChecker : public TProjectStatusChecker_Virtual {
public:
  explicit TFakeChecker(std::int32_t AStatus) : FStatus(AStatus) {}

protected:
  // Recognises only names that end in ".005" and returns an empty optional for others, so one fake
  // serves both the found and the not-found path.
  TOptional<TProjectInfo> DoGetProjectInfo(const std::string& AProjectFileName) const override {
    if (!AProjectFileName.ends_with(".005")) return TEmpty{};
    TProjectInfo info;
    info.ProjectFileName = "found.q3d";
    info.StepNr = 5;
    info.CallType = TCallType::cltCalculationResults;
    return info;
  }
  // Ignores its arguments: the status that comes back shows which of the two fakes was asked.
  std::int32_t DoCheckProjectStatus(const std::string&, std::int32_t, TCallType) const override { return FStatus; }

private:
  std::int32_t FStatus;
};

TEST(ProjectDirTest, StatusQuestionsGoToTheCheckerOfTheRoute) {
  // Needed for ENABLE_NDM, which is set halfway through and changes the route for the whole
  // process.
  ScopedToggles toggles;
  // The unit's start registered the two checkers; withdrawn here, registered again at the end.
  TProjectDir::SetProjectStatusCheckerClasses(nullptr, nullptr);
  EXPECT_EQ(MessageOf([] { TProjectDir::GetProjectStatusCheckerClass(); }),
            "No project status checker class is registered");
  // The registration holds pointers to these locals, so they must stay alive until the real
  // checkers are registered at the end of the test.
  const TFakeChecker files(3), database(6);
  TProjectDir::SetProjectStatusCheckerClasses(&files, &database);
  EXPECT_EQ(TProjectDir::CheckProjectStatus("x.q3d", 1, TCallType::cltCalculationResults), 3);
  SetHiddenSetting("ENABLE_NDM", true);
  // The call is the same as before; only the setting moves it from the first registered checker
  // (3) to the second (6).
  EXPECT_EQ(TProjectDir::CheckProjectStatus("x.q3d", 1, TCallType::cltCalculationResults), 6);

  // The name is both input and output: a successful call replaces it with the project file, and a
  // failed one leaves it as it was.
  std::string name = "x.005";
  std::int32_t step = 0;
  TCallType callType = TCallType::cltUndefined;
  EXPECT_TRUE(TProjectDir::CanGetProjectFile(name, step, callType));
  EXPECT_EQ(name, "found.q3d");
  EXPECT_EQ(step, 5);
  EXPECT_EQ(callType, TCallType::cltCalculationResults);
  name = "x.txt";
  EXPECT_FALSE(TProjectDir::CanGetProjectFile(name, step, callType));
  EXPECT_EQ(name, "x.txt");
  // The checks before this are EXPECT, not ASSERT, so a failed one does not leave the test early
  // and the pointers to the two fakes are replaced before the fakes are destroyed.
  TProjectDir::SetProjectStatusCheckerClasses(&TProjectStatusChecker::Instance(),
                                              &TNDMProjectStatusChecker::Instance());
}

TEST(ProjectDirTest, TheLowerLayersOpenProjectDirectoriesThroughTheRegisteredClass) {
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  project.WriteStepFile(5);
  const TOptional<std::string> found = TProjectStatusChecker_Virtual::FindProjectFileName(project.DataFile(".005"));
  ASSERT_TRUE(found.HasValue());
  EXPECT_EQ(found.GetValue(), project.DataFile(".q3d"));
  // Binding the temporary to a const reference keeps the whole TProjectDir alive to the end of the
  // test, though it is used through its interface.
  const IProjectDirFileNames& names = TProjectDir(project.ProjectFile(), "", omNormal);
  EXPECT_EQ(names.GetEXX(2), project.DataFile(".e02"));
  EXPECT_EQ(names.NSL(), project.DataFile(".nsl"));
}

}  // namespace project_dir_test
}  // namespace qvx
