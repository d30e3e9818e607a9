// The names of curve quantities and groups: registered in English, translated
// with a catalogue in force (untranslated texts keep their literal, "#"
// included), and empty for the ordinals without a name.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/GnuGettext.h"
#include "core/Translate.h"
#include "features/curves/GlobalCurveDefinitions.h"
#include "tests/support/MessageCatalogue.h"
#include "tests/support/ScopedProcessState.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace curve_definitions_test {

// Checks two process-wide tables of names, one for project data types and one for curve data
// groups. RegisterCurveDefinitions fills them in the language in force, ClearCurveDefinitions
// empties them, and the lookup functions return the name of a single ordinal. The tests register
// again after each change of the translation, and those that clear or translate the tables leave
// the English names behind for whatever runs next in the process.
TEST(CurveDefinitions, RegistrationFillsBothTablesInEnglish) {
  RegisterCurveDefinitions();
  const TProjectDataTypeNames& names = ProjectDataTypeNames();
  // Lists the named ordinals only; an ordinal that is missing here, such as 0, 4 or 8, is expected
  // to have an empty name.
  const std::map<std::size_t, std::string> expected = {
      {1, "Step"},    {2, "Time"},           {3, "Dynamic time"}, {5, "F_X#"},          {6, "F_Y#"},
      {7, "F_Z#"},    {11, "\u03A3Mweight"}, {15, "\u03A3Marea"}, {16, "\u03A3Mstage"}, {17, "\u03A3Msf"},
      {19, "p_max#"}, {25, "CSP"},           {26, "Global error"}};
  // Runs over the table and not over the expected map, so a name that turns up at an unlisted
  // ordinal fails as well.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto found = expected.find(i);
    EXPECT_EQ(names[i], found == expected.end() ? std::string() : found->second) << "project data type " << i;
  }
  const TCurveDataGroupNames& groups = CurveDataGroupNames();
  // The gaps at 0, 5 to 9 and 19 are part of the expectation.
  const std::map<std::size_t, std::string> expectedGroups = {{1, "Step"},
                                                             {2, "Time"},
                                                             {3, "Multiplier"},
                                                             {4, "Force"},
                                                             {10, "Displacement"},
                                                             {11, "Velocity"},
                                                             {12, "Acceleration"},
                                                             {13, "Strain"},
                                                             {14, "Stress"},
                                                             {15, "State parameters"},
                                                             {16, "User defined state parameters"},
                                                             {17, "Pore pressure"},
                                                             {18, "Flow"},
                                                             {20, "Structure force"},
                                                             {21, "Interface stress"},
                                                             {22, "Calculated results"}};
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto found = expectedGroups.find(i);
    EXPECT_EQ(groups[i], found == expectedGroups.end() ? std::string() : found->second) << "group " << i;
  }
  // A point of project data type 4 is named by the empty text; ordinals out of
  // range read empty too.
  EXPECT_EQ(ProjectDataTypeName(4), "");
  EXPECT_EQ(ProjectDataTypeName(27), "");
  EXPECT_EQ(ProjectDataTypeName(255), "");
  EXPECT_EQ(CurveDataGroupName(23), "");
  // The last named group, next to the first ordinal past it, pins the upper bound from both sides.
  EXPECT_EQ(CurveDataGroupName(22), "Calculated results");
}

TEST(CurveDefinitions, ClearingEmptiesTheTables) {
  // Filled first, so that the emptiness checked below comes from the clearing and not from tables
  // that had not been registered yet.
  RegisterCurveDefinitions();
  ClearCurveDefinitions();
  for (const std::string& name : ProjectDataTypeNames()) EXPECT_EQ(name, "");
  for (const std::string& name : CurveDataGroupNames()) EXPECT_EQ(name, "");
  // Puts the names back for later tests and shows that cleared tables can be filled again.
  RegisterCurveDefinitions();
  EXPECT_EQ(ProjectDataTypeName(1), "Step");
}

TEST(CurveDefinitions, ATranslationCatalogueInForceTranslatesTheNames) {
  test::ScopedProcessState state;
  test::ScopedTempFolder temp;
  // The folder is a global setting and the one set next is temporary, so the old value is kept for
  // the end of the test.
  const std::string previousFolder = GetTranslationFolder();
  SetTranslationFolder(temp.Folder());
  // The path follows gettext's layout of language, LC_MESSAGES and domain file; its "de" must
  // match the language passed to InitializeTranslation. Only three texts are translated, which
  // leaves the others to test the fallback.
  test::WriteMessageCatalogue(std::filesystem::path(temp.Folder()) / "de" / "LC_MESSAGES" / "default.mo",
                              {{"Step", "Schritt"}, {"Displacement", "Verschiebung"}, {"F_Y#", "F_y#"}});
  InitializeTranslation("de");
  ASSERT_TRUE(IsTranslationActive());
  RegisterCurveDefinitions();
  // One catalogue entry for "Step" serves both tables, as type 1 and group 1 share that text.
  EXPECT_EQ(ProjectDataTypeName(1), "Schritt");
  EXPECT_EQ(CurveDataGroupName(1), "Schritt");
  EXPECT_EQ(CurveDataGroupName(10), "Verschiebung");
  // The lookup key includes the "#": the entry is stored under "F_Y#".
  EXPECT_EQ(ProjectDataTypeName(6), "F_y#");
  // Without a translation the literal stays, with its "#".
  EXPECT_EQ(ProjectDataTypeName(5), "F_X#");
  EXPECT_EQ(ProjectDataTypeName(19), "p_max#");
  EXPECT_EQ(CurveDataGroupName(14), "Stress");
  // An ordinal without a name stays empty with a catalogue in force too.
  EXPECT_EQ(ProjectDataTypeName(0), "");

  // The translation has to end before the names are registered again; otherwise the tables would
  // be filled with the German texts once more.
  FinalizeTranslation();
  SetTranslationFolder(previousFolder);
  RegisterCurveDefinitions();
  EXPECT_EQ(ProjectDataTypeName(1), "Step");
}

}  // namespace curve_definitions_test
}  // namespace qvx
