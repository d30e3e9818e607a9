/*
 * Checks which projects and requests TCompatibilityChecker accepts, and the exact text it gives
 * for a refusal. For projects, each case writes a small project folder with its information file,
 * sets the edition and the hidden settings, and compares both the answer and the message of Check.
 * Requests from the input programs go through a second form of Check that answers without a text.
 * The remaining tests cover how an edition is found from the setting, from an executable's name
 * and from the files in a folder. Edition, toggles and MPM mode are shared by the whole program,
 * so they are changed through scoped objects.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/HiddenSettings.h"
#include "project/IOCommunicationData.h"
#include "loaders/resultfiles/CompatibilityChecker.h"
#include "loaders/resultfiles/CompatibilityTools.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedExecutableProductType.h"
#include "tests/support/ScopedMPMMode.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace compatibility_checker_test {

using test::ScopedExecutableProductType;
using test::ScopedTempFolder;
using test::ScopedToggles;
using test::TProjectFolder;
using VersionCompatibility::TProductType;

// The placeholder takes the key of the refusal, such as "OLD_PROJECT; CODE=5".
constexpr const char* KeyLine =
    "For more information, please check the Quelto knowledge base article about Vistar project compatibility (%s).";

// The refusal text of a reason line and a key.
std::string Refusal(const std::string& AReason, const std::string& AKey) {
  // The message is compared as a whole, so the blank lines and the closing line break count.
  return "Compatibility error.\r\n\r\n" + AReason + "\r\n\r\n" + Format(KeyLine, {AKey}) + "\r\n";
}

std::string Older(const std::string& AProduct) {
  return "This project has been created using an older version of " + AProduct +
         " and is not supported by this version of Vistar.";
}

// The defaults describe a project that passes: 3D, version 80, no edition set. A case names just
// what differs from that.
struct TCheckCase {
  const char* Name;
  TProjectType Type = ptQuelto3DComplete;
  std::int32_t Version = 80;
  std::int32_t UnitSystemVersion = 0;
  TProductType Executable = ptUnsupported;
  const char* ExtraFile = nullptr;  // a file in the data folder
  const char* Toggle = nullptr;
  bool AlsoAlwaysFail = false;
  // Empty: the project passes.
  std::string Expected = {};
};

// For 3D, versions 6 to 80 pass, with 5 and 81 refused on either side, while a 2D project passes
// even with version 1. Without an edition both kinds are accepted; with one, a project of the
// other kind is refused. The .his case has version 999 but expects the curve point text, so old
// curve points are reported ahead of a version that is too new.
TEST(CompatibilityCheckerTest, ProjectsAreRefusedByEditionVersionOldCurvePointsAndToggles) {
  const std::string newer3D =
      "This project has been created using a newer version of QUELTO 3D and is not supported by this version of "
      "Vistar.";
  const TCheckCase cases[] = {
      {.Name = "3D version 80"},
      {.Name = "3D version 6, the oldest", .Version = 6},
      {.Name = "3D version 5", .Version = 5, .Expected = Refusal(Older("QUELTO 3D"), "OLD_PROJECT; CODE=5")},
      {.Name = "3D version 81", .Version = 81, .Expected = Refusal(newer3D, "NEW_PROJECT; CODE=81")},
      {.Name = "2D version 1", .Type = ptQuelto2DX, .Version = 1},
      {.Name = "2D opened by the 3D edition",
       .Type = ptQuelto2DX,
       .Executable = pt3D,
       .Expected = Refusal("This project has been created using QUELTO 2D and is not supported by this version of "
                           "Vistar.",
                           "OTHER_PRODUCT")},
      {.Name = "2D opened by the 2D edition", .Type = ptQuelto2DX, .Executable = pt2DX},
      {.Name = "old 2D kind", .Type = ptQuelto2DVanilla, .Expected = Refusal(Older("QUELTO 2D Legata"), "LEGACY")},
      {.Name = "no project type",
       .Type = ptQuelto3DCalora,
       .Expected = Refusal("This project is not supported by this version of Vistar.", "UNSUPPORTED")},
      {.Name = "old curve points (.his)",
       .Version = 999,
       .ExtraFile = ".his",
       .Expected = Refusal(Older("QUELTO 3D"), "OLD_PROJECT; CODE=CPS")},
      {.Name = "old curve points (.SIS)",
       .ExtraFile = ".SIS",
       .Expected = Refusal(Older("QUELTO 3D"), "OLD_PROJECT; CODE=CPS")},
      {.Name = "always fail",
       .Toggle = "VISTAR_VERSION_COMPATIBILITY_CHECK_ALWAYS_FAIL",
       .Expected = Refusal("This project is not supported by this version of Vistar.", "TOGGLE")},
      {.Name = "always pass wins",
       .Version = 5,
       .Toggle = "VISTAR_VERSION_COMPATIBILITY_CHECK_ALWAYS_PASS",
       .AlsoAlwaysFail = true},
      {.Name = "unit system too old",
       .UnitSystemVersion = -1,
       .Expected = "Compatibility error.\r\n\r\n" + Older("QUELTO 3D") +
                   "\r\n\r\nThis project can be converted to a compatible version through the accompanying QUELTO 3D "
                   "Input executable.\r\n"},
  };
  for (const TCheckCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ScopedTempFolder folder;
    // Stands before the settings are made and lasts for one case. A toggle left on would decide
    // the cases after it: the pass toggle would let the old unit system through.
    ScopedToggles toggles;
    if (c.Toggle) SetHiddenSetting(c.Toggle, true);
    if (c.AlsoAlwaysFail) SetHiddenSetting("VISTAR_VERSION_COMPATIBILITY_CHECK_ALWAYS_FAIL", true);
    ScopedExecutableProductType edition(c.Executable);
    TProjectFolder project(folder.Folder(), "dam", c.Type);
    project.WriteVPI({}, [&](TVPIProjectInformation& AInfo) {
      AInfo.SetVersion(c.Version);
      AInfo.SetUnitSystemVersion(c.UnitSystemVersion);
    });
    // The mere presence of a file with this extension makes the curve points old.
    if (c.ExtraFile) project.WriteDataFile(c.ExtraFile);
    const TProjectDir dir(project.ProjectFile(), "", omNormal);
    // Starts with text in it, so a project that passes shows that Check empties the message.
    std::string message = "not cleared";
    EXPECT_EQ(TCompatibilityChecker::Check(dir, message), c.Expected.empty());
    EXPECT_EQ(message, c.Expected);
  }
}

TEST(CompatibilityCheckerTest, AProjectWithoutInformationFileIsRefusedNamingTheFile) {
  ScopedTempFolder folder;
  // The folder is made without WriteVPI, so there is no information file to load.
  TProjectFolder project(folder.Folder(), "dam");
  const TProjectDir dir(project.ProjectFile(), "", omNormal);
  const std::string refusal =
      "Compatibility error.\r\n\r\nThis project is not supported by this version of Vistar.\r\n\r\n" + dir.VPI() +
      " could not be loaded.\r\n\r\n" + Format(KeyLine, {"VPI"}) + "\r\n";
  std::string message;
  EXPECT_FALSE(TCompatibilityChecker::Check(dir, message));
  EXPECT_EQ(message, refusal);
  // Bytes that hold no "Project" section are no information file either, not a project of version 0.
  project.WriteDataFile(".vpi", std::string(40, '\x7f') + "\r\nVersion=80\r\n");
  // The stray "Version=80" line is not enough: the refusal is the same, word for word, as for an
  // absent file.
  EXPECT_FALSE(TCompatibilityChecker::Check(dir, message));
  EXPECT_EQ(message, refusal);
}

// Stricter than the check of a project: 79 is refused here, although a 3D project of version 6 may
// be opened. The unit system version counts as well, and product 5 is refused even with the
// current numbers.
TEST(CompatibilityCheckerTest, TheInputProgramsRequestsPassOnlyWithTheCurrentVersion) {
  struct Case {
    std::int8_t Product;
    std::int32_t Version;
    std::int32_t UnitSystemVersion;
    bool Passes;
  };
  for (const Case& c : {Case{7, 80, 0, true}, Case{7, 79, 0, false}, Case{7, 81, 0, false}, Case{13, 80, 0, true},
                        Case{13, 80, -1, false}, Case{5, 80, 0, false}}) {
    // Cast to int because a std::int8_t would be streamed as a character.
    SCOPED_TRACE(testing::Message() << int(c.Product) << " " << c.Version);
    TIOCommunicationData request;
    request.InputProductType = c.Product;
    request.InputCompatibilityVersion = c.Version;
    request.InputCompatibilityUnitSystemVersion = c.UnitSystemVersion;
    EXPECT_EQ(TCompatibilityChecker::Check(request), c.Passes);
  }
}

TEST(CompatibilityCheckerTest, TheEditionIsASettingAndTheNameRuleStaysAHelper) {
  // Without a setting the edition is ptUnsupported, whatever the test program is called. The same
  // line after the block shows that the scoped edition is undone.
  EXPECT_EQ(TCompatibilityChecker::DetermineExecutableProductType(), ptUnsupported);
  {
    ScopedExecutableProductType edition(pt2DX);
    EXPECT_EQ(TCompatibilityChecker::DetermineExecutableProductType(), pt2DX);
  }
  EXPECT_EQ(TCompatibilityChecker::DetermineExecutableProductType(), ptUnsupported);

  struct Case {
    const char* Name;
    TProductType Type;
  };
  // The rule looks for "2D" or "3D" in the whole path and with this case: "/opt/2D/3D" has both
  // and 2D wins, while "viewer3d" matches neither.
  for (const Case& c : {Case{"Quelto2DVistar.exe", pt2DX}, Case{"ResultViewer3D", pt3D}, Case{"/opt/2D/3D", pt2DX},
                        Case{"viewer3d", ptUnsupported}, Case{"Viewer", ptUnsupported}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TCompatibilityTools::DetermineProductTypeFromExecutable(c.Name), c.Type);
  }
}

TEST(CompatibilityCheckerTest, AFolderHoldingAViewerExecutableTellsItsEdition) {
  ScopedTempFolder folder;
  EXPECT_EQ(TCompatibilityTools::DetermineProductTypeFromDirectory(folder.Folder()), ptUnsupported);
  // File names in a folder are matched without regard to case, unlike the name rule above.
  folder.WriteFile("quelto2dvistar.EXE", "");
  EXPECT_EQ(TCompatibilityTools::DetermineProductTypeFromDirectory(folder.Folder()), pt2DX);
  // Files pile up in the folder from here on, so each answer also shows which one wins. The MPM
  // executable changes nothing while MPM mode is off.
  folder.WriteFile("QueltoMPMVistar.exe", "");
  EXPECT_EQ(TCompatibilityTools::DetermineProductTypeFromDirectory(folder.Folder()), pt2DX);
  {
    test::ScopedMPMMode mpm(true);
    // In MPM mode the same two files give 3D.
    EXPECT_EQ(TCompatibilityTools::DetermineProductTypeFromDirectory(folder.Folder()), pt3D);
  }
  // With both editions present 3D wins, the reverse of the name rule, where 2D does.
  folder.WriteFile("Quelto3DVistar.exe", "");
  EXPECT_EQ(TCompatibilityTools::DetermineProductTypeFromDirectory(folder.Folder()), pt3D);
  // An empty path gives no edition rather than an error.
  EXPECT_EQ(TCompatibilityTools::DetermineProductTypeFromDirectory(""), ptUnsupported);
}

}  // namespace compatibility_checker_test
}  // namespace qvx
