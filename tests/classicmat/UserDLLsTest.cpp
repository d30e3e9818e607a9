/*
 * Checks how user-defined soil-model libraries are found, described and looked up. A scan has a
 * separate describer program look at each candidate in the folder, parses the text it gives into
 * models with parameters and state variables, and keeps the result in a list that is searched by
 * name. A library that crashes, hangs or gives no usable description costs its own entry and a log
 * line, while the others stay. Scoped helpers replace the folder, the toggles, the code page and
 * the log, and must be in place before a list is built, because its constructor does the scan.
 */
#include "materials/classic/UserDLLs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/CodePage.h"
#include "runtime/Lists.h"
#include "tests/support/ScopedLogger.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/ScopedUserDLLFolder.h"
#include "tests/support/TestChecks.h"

using namespace qvx;
using qvx::test::MessageRaisedBy;
using qvx::test::ScopedLogger;
using qvx::test::ScopedToggles;
using qvx::test::ScopedUserDLLFolder;

namespace user_dlls_test {

// The built stand-in library of a variant (see udsm_module/UserModule.cpp).
std::string Module(const std::string& AVariant) {
  return std::string(QVX_TEST_UDSM_MODULES) + "/libudsm_" + AVariant + ".so";
}

TUserParam Param(std::string AName, std::string AUnit) { return TUserParam{std::move(AName), std::move(AUnit)}; }

// What the complete stand-in describes.
TUserDLL CompleteLibrary(const std::string& AName, const std::string& AUnitOfHs) {
  // The unit of hs is left to the caller, as its text depends on the code page of the scan. The
  // third parameter's name is empty and stays so; numbered default names are for a name that is
  // missing.
  TUserModel hypo{
      0, "Hypoplastic", {Param("phi_c", "-"), Param("hs", AUnitOfHs), Param("", "-")}, {Param("void ratio", "[ - ]")}};
  TUserModel creep{0, "Creep", {Param("lambda", "-")}, {}};
  return TUserDLL{AName, {hypo, creep}};
}

TUserDLLs Libraries() {
  // Built from given entries without a scan, so the lookups can be tested without folder or
  // describer.
  return TUserDLLs(std::vector<TUserDLL>{CompleteLibrary("usermod64.so", "kPa"),
                                         TUserDLL{"UserSand64.so", {TUserModel{0, "Sand", {}, {}}}}});
}

bool Logged(ScopedLogger& ALogger, const std::string& AText) {
  const auto lines = ALogger.Logger().Lines();
  // Looks for a part of a line, so callers need not know how the log puts the rest.
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(AText) != std::string::npos; });
}

// Puts the ANSI code page back on leaving.
struct ScopedAnsiCodePage {
  // The saved name is read before the body sets the new one.
  explicit ScopedAnsiCodePage(const std::string& AName) : FSaved(AnsiCodePage()) { SetAnsiCodePage(AName); }
  ~ScopedAnsiCodePage() { SetAnsiCodePage(FSaved); }
  std::string FSaved;
};

}  // namespace user_dlls_test

using namespace user_dlls_test;

TEST(UserDLLs, StoredNamesMapToTheSixtyFourBitLibraryName) {
  // An ending of ".dll" or ".so" in any letter case is recognized, and "64" is added to a stem
  // that lacks it. So "usermod.dll" becomes "usermod64.so", while "UserMod64.DLL" changes its
  // ending alone. A name already in the 64-bit form keeps its letter case, one without such an
  // ending at its very end stays as it is, and ".dll" with its empty stem gives "64.so".
  const struct {
    const char* Stored;
    const char* Expected;
  } cases[] = {{"usermod.dll", "usermod64.so"},  {"UserMod64.DLL", "UserMod64.so"},
               {"usermod.so", "usermod64.so"},   {"usermod64.so", "usermod64.so"},
               {"USERMOD64.SO", "USERMOD64.SO"}, {"usermod", "usermod"},
               {"my.dll.bak", "my.dll.bak"},     {".dll", "64.so"}};
  for (const auto& c : cases) EXPECT_EQ(To64BitDLLName(c.Stored), c.Expected) << c.Stored;
}

TEST(UserDLLs, LookupsIgnoreLetterCaseAndTheStoredConvention) {
  const TUserDLLs libraries = Libraries();
  EXPECT_EQ(libraries.Count(), 2);
  EXPECT_EQ(libraries.GetUserDLLName(1), "UserSand64.so");
  // The two libraries have the indexes 0 and 1; the one after them raises an error that names it.
  EXPECT_EQ(MessageRaisedBy<EListError>([&] { libraries.GetUserDLLName(2); }), "List index out of bounds (2)");

  EXPECT_EQ(libraries.UserModelCount("USERMOD.DLL"), 2);  // a name lacking "64" finds the loaded library
  EXPECT_EQ(libraries.UserModelCount("other.dll"), 0);
  EXPECT_EQ(libraries.UserModelCaption("usermod64.so", 1), "Creep");
  // Captions are forgiving where library names are not: an index past either end or an unknown
  // library gives an empty text.
  EXPECT_EQ(libraries.UserModelCaption("usermod64.so", 2), "");
  EXPECT_EQ(libraries.UserModelCaption("usermod64.so", -1), "");
  EXPECT_EQ(libraries.UserModelCaption("missing.dll", 0), "");

  PUserModel model = libraries.UserModel("usermod.dll", "HYPOPLASTIC");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Name, "Hypoplastic");
  EXPECT_EQ(model->Parameters.size(), 3u);
  // The model exists, but in the other library; the search stays within the library named.
  EXPECT_EQ(libraries.UserModel("usermod.dll", "Sand"), nullptr);
}

TEST(UserDLLs, ShortNamesUnMangleToTheFirstLibraryThatBeginsAlike) {
  const TUserDLLs libraries = Libraries();
  // The part before the "~" is compared without regard to letter case: "USERMO" begins
  // "usermod64.so" and "USERSA" begins "UserSand64.so".
  EXPECT_EQ(libraries.UnMangleFileName("USERMO~1.DLL"), "usermod64.so");
  EXPECT_EQ(libraries.UnMangleFileName("USERSA~1.DLL"), "UserSand64.so");
  // No library begins with "OTHERS", so the name just gets the 64-bit form: "OTHERS~1" followed by
  // "64.so".
  EXPECT_EQ(libraries.UnMangleFileName("OTHERS~1.DLL"), "OTHERS~164.so");
  EXPECT_EQ(libraries.UnMangleFileName("plain.dll"), "plain64.so");
}

TEST(UserDLLs, DescriptionsAreReadWithTheirDefaults) {
  // A null name gets a default numbered from 1 and a null unit becomes "[ - ]". An empty text is
  // no null and stays empty, as the unit of the state variable shows.
  const TUserDLL library = ParseUserDLLDescription(
      R"({"models": [{"name": null, "parameters": [{"name": null, "unit": null}, {"name": "E", "unit": "kN/m²"}],
                      "stateVariables": [{"name": null, "unit": ""}]},
                     {"name": "Second", "parameters": [], "stateVariables": []}]})",
      "lib64.so");
  const TUserDLL expected{
      "lib64.so",
      {TUserModel{
           0, "<Model 1>", {Param("<Parameter 1>", "[ - ]"), Param("E", "kN/m²")}, {Param("<State variable 1>", "")}},
       TUserModel{0, "Second", {}, {}}}};
  EXPECT_EQ(library, expected);

  // 255 characters are the most a text may have (here two bytes each).
  std::string longest;
  for (int i = 0; i < 255; ++i) longest += "\xC3\xA9";
  // The text takes 510 bytes, so a limit counted in bytes would refuse it.
  EXPECT_EQ(ParseUserDLLDescription(R"({"models": [{"name": ")" + longest + R"(", "parameters": [],
                                        "stateVariables": []}]})",
                                    "lib64.so")
                .Models[0]
                .Name,
            longest);
}

TEST(UserDLLs, NonsenseDescriptionsAreErrorsNamingTheLibrary) {
  std::string manyModels = R"({"models": [)";
  // Runs up to and including the limit, which makes 1001 entries, one too many.
  for (int i = 0; i <= kMaxUserDLLEntries; ++i)
    manyModels += std::string(i ? "," : "") + R"({"name": "m", "parameters": [], "stateVariables": []})";
  manyModels += "]}";
  // One character more than the longest text allowed.
  const std::string tooLong = std::string(R"({"models": [{"name": ")") + std::string(256, 'x') +
                              R"(", "parameters": [], "stateVariables": []}]})";
  // The cases go from text that cannot be parsed, through values of the wrong kind, to the size
  // limits. Lists nested too deeply are refused for that before anyone asks whether a model is an
  // object. The last two are reports of failure in place of a description: the reported text
  // becomes the reason, and a report without a text gets one of its own.
  const struct {
    std::string Text;
    std::string Reason;
  } cases[] = {
      {"", "it is no description"},
      {"[1]", "it is no description"},
      {"{\"models\": [", "it is no description"},
      {R"({"models": 3})", "\"models\" is no list"},
      {R"({"models": [[[[[1]]]]]})", "it is nested too deeply"},
      {R"({"models": [7]})", "a model is no object"},
      {R"({"models": [{"name": 1, "parameters": [], "stateVariables": []}]})", "\"name\" is no text"},
      {R"({"models": [{"name": "m", "stateVariables": []}]})", "\"parameters\" is no list"},
      {R"({"models": [{"name": "m", "parameters": [2], "stateVariables": []}]})",
       "an entry of \"parameters\" is no object"},
      {manyModels, "\"models\" has more than 1000 entries"},
      {tooLong, "a text is longer than 255 characters"},
      {R"({"error": "the library has no function User_Mod"})", "the library has no function User_Mod"},
      {R"({"error": 5})", "it reports an error without a text"},
  };
  // The text is cut for the failure message, as the one with 1001 models is very long.
  for (const auto& c : cases)
    EXPECT_EQ(MessageRaisedBy<EUserDLLDescriptionError>([&] { ParseUserDLLDescription(c.Text, "bad64.so"); }),
              "The user-defined soil-model library \"bad64.so\" gave no usable description: " + c.Reason)
        << c.Text.substr(0, 80);
}

TEST(UserDLLs, TheScanListsWellBehavedLibrariesAndSkipsTheOthers) {
  ScopedLogger logger;
  // The time limit in milliseconds keeps the hanging library from blocking the scan; it comes back
  // in the log text below.
  ScopedUserDLLFolder udsm(QVX_TEST_UDSM_DESCRIBER, 1500);
  udsm.AddLibrary(Module("complete"), "complete64.so");
  udsm.AddLibrary(Module("no_model_count"), "nocount64.so");
  // An ending in capitals still makes a candidate, and the list keeps the name as written.
  udsm.AddLibrary(Module("fortran"), "Fortran64.SO");
  udsm.AddLibrary(Module("no_user_mod"), "nousermod64.so");
  udsm.AddLibrary(Module("crash"), "crash64.so");
  udsm.AddLibrary(Module("hang"), "hang64.so");
  udsm.AddLibrary(Module("too_many_models"), "toomany64.so");
  udsm.AddLibrary(Module("complete"), "complete.so");  // not a candidate: only "...64.so" are
  udsm.AddLibrary(Module("complete"), "readme.txt");

  const TUserDLLs libraries;
  std::vector<std::string> names;
  for (int i = 0; i < libraries.Count(); ++i) names.push_back(libraries.GetUserDLLName(i));
  std::sort(names.begin(), names.end());  // the folder's order
  // Sorting goes by character code, so the capital "F" comes before the small letters.
  EXPECT_EQ(names, (std::vector<std::string>{"Fortran64.SO", "complete64.so", "nocount64.so"}));

  // Texts come in the ANSI code page: 0xB3 is "³" in Windows-1252.
  EXPECT_EQ(*libraries.FindUserDLL("complete64.so"), CompleteLibrary("complete64.so", "kN/m\xC2\xB3"));
  const TUserDLL fortran{"Fortran64.SO", {TUserModel{0, "Fortran model", {Param("K", "[ - ]")}, {}}}};
  EXPECT_EQ(*libraries.FindUserDLL("fortran64.so"), fortran);

  // Without GetModelCount: ten models of fifty parameters, no state variables.
  const TUserDLL* defaults = libraries.FindUserDLL("nocount64.so");
  ASSERT_NE(defaults, nullptr);
  ASSERT_EQ(defaults->Models.size(), 10u);
  for (std::size_t n = 0; n < 10; ++n) {
    const TUserModel& model = defaults->Models[n];
    EXPECT_EQ(model.Name, "<Model " + std::to_string(n + 1) + ">");
    ASSERT_EQ(model.Parameters.size(), 50u);
    // Index 49 is the last of the fifty; the default names count from 1.
    EXPECT_EQ(model.Parameters[49], Param("<Parameter 50>", "[ - ]"));
    EXPECT_TRUE(model.StateVariables.empty());
  }

  // The quotation marks belong to the text looked for, so a longer file name with the same ending
  // would not match.
  for (const char* skipped : {"\"nousermod64.so\"", "\"crash64.so\"", "\"hang64.so\"", "\"toomany64.so\""})
    EXPECT_TRUE(Logged(logger, skipped)) << skipped;
  EXPECT_TRUE(Logged(logger, "no function User_Mod"));
  EXPECT_TRUE(Logged(logger, "took longer than 1500 ms"));
  // A library with too many models is left out as a whole and not cut down to the first 1000.
  EXPECT_TRUE(Logged(logger, "5000 models; at most 1000"));
}

TEST(UserDLLs, TextsAreDecodedFromTheAnsiCodePageSetting) {
  // Set before the list is built, because the texts are decoded during the scan.
  ScopedAnsiCodePage cyrillic("CP1251");
  ScopedUserDLLFolder udsm(QVX_TEST_UDSM_DESCRIBER);
  udsm.AddLibrary(Module("complete"), "complete64.so");
  const TUserDLLs libraries;
  ASSERT_EQ(libraries.Count(), 1);
  // The byte 0xB3, read as a superscript three in Windows-1252, is a Cyrillic letter in CP1251,
  // with D1 96 as its UTF-8 form.
  EXPECT_EQ(libraries.FindUserDLL("complete64.so")->Models[0].Parameters[1].QuantityType, "kN/m\xD1\x96");
}

TEST(UserDLLs, NothingIsScannedWithTheToggleOrWithoutTheFolder) {
  ScopedLogger logger;
  // The describer's path does not exist, so each attempt to run it leaves a log line. That makes
  // visible whether it was tried at all.
  ScopedUserDLLFolder udsm("/nonexistent/UdsmDescriber");
  udsm.AddLibrary(Module("complete"), "complete64.so");
  {
    ScopedToggles toggles;
    toggles.CreateToggleFile("IGNORE_UDSMS");
    EXPECT_EQ(TUserDLLs().Count(), 0);
  }
  // No line in the log: with the toggle the scan ends before the describer is tried, although a
  // candidate lies in the folder.
  EXPECT_TRUE(logger.Logger().Lines().empty());

  // A missing describer costs the library, nothing more.
  EXPECT_EQ(TUserDLLs().Count(), 0);
  EXPECT_TRUE(Logged(logger, "\"complete64.so\""));

  // No folder: no describer is even tried.
  udsm.RemoveFolder();
  // The log still holds the line of the failed describer, so it is the unchanged number of lines
  // that shows nothing was tried.
  const auto before = logger.Logger().Lines().size();
  EXPECT_EQ(TUserDLLs().Count(), 0);
  EXPECT_EQ(logger.Logger().Lines().size(), before);
}

TEST(UserDLLs, TheProcessWideListIsTheOneScannedAtStart) {
  {
    // The folder is gone when this block ends. The list still holds the library afterwards, so it
    // answers from the scan at InitializeUserDLLs and does not look at the folder again.
    ScopedUserDLLFolder udsm(QVX_TEST_UDSM_DESCRIBER);
    udsm.AddLibrary(Module("complete"), "usermod64.so");
    InitializeUserDLLs();
  }
  EXPECT_EQ(UserDLLs().Count(), 1);
  EXPECT_EQ(UserDLLs().UserModelCount("usermod.dll"), 2);
  FinalizeUserDLLs();
  // After the list is given up it can still be asked for and is empty.
  EXPECT_EQ(UserDLLs().Count(), 0);
  InitializeUserDLLs();  // as the start left it: the program's own folder
}
