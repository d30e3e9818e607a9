/*
 * Checks how a project file and a step number are derived from names such as "Tunnel.005" or
 * "Tunnel.q3d|5", and how a checker is called through its class pointer. The lookups use the
 * directory class registered through SetProjectDirClass, so the fixture registers a fake before a
 * test body runs and puts the previous one back afterwards. The fake maps extensions to project
 * types and records what is opened and released, for the tests to compare. The files looked up are
 * really written to a temporary folder, because the result depends on what exists on disk.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "project/ProjectDirClass.h"
#include "project/ProjectStatusChecker_Virtual.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;

namespace project_status_checker_test {

// A stand-in for the loaders' project directory: finds types in the tables of
// the project types (first match) and answers the opened file as its project.
class TFakeProjectDirClass : public IProjectDirClass {
public:
  class TDir : public IProjectDir {
  public:
    TDir(const TFakeProjectDirClass& AClass, std::string AFile) : FClass(AClass), FFile(std::move(AFile)) {}
    ~TDir() override { ++FClass.Released; }
    std::string GetProject() override {
      // Fails after Create has handed out the object, so a test can see that it is still released.
      if (FClass.FailOnGetProject) throw Exception("project directory failed");
      return FFile;
    }

  private:
    const TFakeProjectDirClass& FClass;
    std::string FFile;
  };

  // Returns the first match in enum order and ignores ASCII case, so ".Q3D" gives the same type as
  // ".q3d". An extension found in no table gives ptUndefined.
  TProjectType DetermineProjectTypeFromFileExtension(const std::string& AExtension) const override {
    for (std::size_t t = 0; t < EnumCount<TProjectType>(); ++t)
      for (const bool mpm : {false, true})
        if (SameTextAscii(GetProjectFileExtension(static_cast<TProjectType>(t), mpm), AExtension))
          return static_cast<TProjectType>(t);
    return ptUndefined;
  }
  std::unique_ptr<IProjectDir> Create(const std::string& AProjectFile, const std::string& ATempDir,
                                      TOperationMode AOperationMode) const override {
    Opened.push_back(AProjectFile);
    EXPECT_EQ(ATempDir, "");
    EXPECT_EQ(AOperationMode, omNormal);
    return std::make_unique<TDir>(*this, AProjectFile);
  }

  // Mutable because Create is const and TDir holds a const reference, yet both leave their trace
  // here.
  mutable std::vector<std::string> Opened;
  mutable int Released = 0;
  bool FailOnGetProject = false;
};

class ProjectStatusChecker : public ::testing::Test {
protected:
  void SetUp() override { FPrevious = SetProjectDirClass(&FDirClass); }
  // The registration is a raw pointer to a member of this fixture, so it has to be replaced before
  // the fixture is destroyed.
  void TearDown() override { SetProjectDirClass(FPrevious); }

  TFakeProjectDirClass FDirClass;
  const IProjectDirClass* FPrevious = nullptr;
  test::ScopedTempFolder FDir;
};

class TFakeChecker : public TProjectStatusChecker_Virtual {
protected:
  TOptional<TProjectInfo> DoGetProjectInfo(const std::string& AProjectFileName) const override {
    // The callback runs only when a project was found. The step comes from the name passed in,
    // because the found file no longer carries a suffix such as "|12".
    return FindProjectFileName(AProjectFileName).AndThen([&](const std::string& AFile) {
      return TProjectInfo{AFile,
                          GetStepNumberFromFileName(AProjectFileName),
                          TCallType::cltCalculationResults,
                          {psMeshExists},
                          ptQuelto3DComplete};
    });
  }
  std::int32_t DoCheckProjectStatus(const std::string&, std::int32_t AStepNr, TCallType) const override {
    return AStepNr * 2;
  }
};

TEST_F(ProjectStatusChecker, StepExtensionAndNumber) {
  struct TCase {
    const char* Name;
    const char* Extension;
    int Step;
  };
  // Text after the first bar wins over a dot, and a dot in a folder name does not count. The step
  // is the run of digits at the very end: "1a2" gives 2, "12ab" gives -1. A number too large for
  // 32 bits also gives -1, while "000" is the valid step 0.
  const TCase cases[] = {
      {"/d/Tunnel.q3d|5", "5", 5},       {"/d/Tunnel.q3d", ".q3d", -1}, {"/d/Tunnel.Q3D", ".Q3D", -1},
      {"/d/Tunnel.005", ".005", 5},      {"/d/Tunnel.000", ".000", 0},  {"/d/Tunnel.12ab", ".12ab", -1},
      {"/d/Tunnel.ab012", ".ab012", 12}, {"/d/Tunnel.1a2", ".1a2", 2},  {"/d/Tunnel", "", -1},
      {"/d.v2/Tunnel", "", -1},          {"/d/T.x|1|2", "1|2", 2},      {"/d/T.99999999999", ".99999999999", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TProjectStatusChecker_Virtual::GetStepExtension(c.Name), c.Extension) << c.Name;
    EXPECT_EQ(TProjectStatusChecker_Virtual::GetStepNumberFromFileName(c.Name), c.Step) << c.Name;
  }
}

TEST_F(ProjectStatusChecker, FindsTheProjectFileOfAFile) {
  const std::string project = FDir.WriteFile("Tunnel.q3d", "");
  FDir.WriteFile("Tunnel.005", "");
  EXPECT_EQ(TProjectStatusChecker_Virtual::FindProjectFileName(project + "|5").ValueOr(""), project);
  EXPECT_EQ(TProjectStatusChecker_Virtual::FindProjectFileName(FDir.Path("Tunnel.005")).ValueOr(""), project);
  EXPECT_EQ(FDirClass.Opened, (std::vector<std::string>{project, project}));
  EXPECT_EQ(FDirClass.Released, 2);
  EXPECT_FALSE(TProjectStatusChecker_Virtual::FindProjectFileName(FDir.Path("Other.005")).HasValue());
}

// Types are tried in order, the plain variant first; names on disk may differ in case.
TEST_F(ProjectStatusChecker, FirstExistingExtensionWinsWhateverItsCase) {
  FDir.WriteFile("Tunnel.q3d", "");
  const std::string classic = FDir.WriteFile("Tunnel.qvx", "");
  // Both files fit the step file, and the .qvx one is chosen although .q3d was written first.
  EXPECT_EQ(TProjectStatusChecker_Virtual::FindProjectFileName(FDir.Path("Tunnel.007")).ValueOr(""), classic);
  EXPECT_EQ(TProjectStatusChecker_Virtual::FindProjectFileName(FDir.Path("TUNNEL.QVX|3")).ValueOr(""), classic);
}

TEST_F(ProjectStatusChecker, FindsTheProjectFileKeptInADataFolder) {
  // The project file is called DATA, not phase, so swapping the extension of the step file would
  // not find it.
  const std::string inside = FDir.WriteFile("Tunnel.q2dxdat/DATA.Q2DX", "");
  FDir.WriteFile("Tunnel.q2dxdat/phase.ph01", "");
  EXPECT_EQ(TProjectStatusChecker_Virtual::FindProjectFileName(FDir.Path("Tunnel.q2dxdat/phase.ph01")).ValueOr(""),
            inside);
}

TEST_F(ProjectStatusChecker, ProjectDirectoryErrorsPassOnAndItIsReleased) {
  FDir.WriteFile("Tunnel.q3d", "");
  FDirClass.FailOnGetProject = true;
  EXPECT_THROW(TProjectStatusChecker_Virtual::FindProjectFileName(FDir.Path("Tunnel.001")), Exception);
  EXPECT_EQ(FDirClass.Released, 1);

  // Even a plain step name needs a registered class. TearDown restores the previous one, so the
  // null does not reach later tests.
  SetProjectDirClass(nullptr);
  try {
    TProjectStatusChecker_Virtual::GetStepNumberFromFileName("x.001");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "No project directory class is registered");
  }
}

TEST_F(ProjectStatusChecker, CheckerClassOperationsReachTheImplementation) {
  const std::string project = FDir.WriteFile("Tunnel.q3d", "");
  static const TFakeChecker checker;
  const TProjectStatusCheckerClass checkerClass = &checker;
  const auto info = checkerClass->GetProjectInfo(project + "|12");
  ASSERT_TRUE(info.HasValue());
  EXPECT_EQ(info.GetValue().ProjectFileName, project);
  EXPECT_EQ(info.GetValue().StepNr, 12);
  EXPECT_TRUE(info.GetValue().PhaseStatusSet.Contains(psMeshExists));
  EXPECT_FALSE(checkerClass->GetProjectInfo(FDir.Path("none.001")).HasValue());
  // The fake doubles the step, so 8 shows that the 4 arrived and the answer came back.
  EXPECT_EQ(checkerClass->CheckProjectStatus(project, 4, TCallType::cltPreview), 8);
}

}  // namespace project_status_checker_test
