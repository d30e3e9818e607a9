/*
 * Checks how result formulas and their variables are read from and written to XML, singly and as a
 * list. Loading is forgiving: unreadable numbers and files give default values or an empty list
 * instead of errors. Saving reports success as a bool and leaves an existing target as it was when
 * it fails. File access depends on the FORMULA_EDITOR toggle, which the fixture switches on, and
 * the fixture also points the configuration folder to a temporary place for the length of a test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <pugixml.hpp>

#include "model/CalculatedResults.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx::calculated_results_test {

using enum TContourType;

// The returned node is only a handle into ADocument, so the caller has to keep the document alive
// for as long as it uses the node.
pugi::xml_node ParseInto(pugi::xml_document& ADocument, const char* AText) {
  EXPECT_TRUE(ADocument.load_string(AText));
  return ADocument.document_element();
}

// A private configuration folder and toggle folder for each test; FORMULA_EDITOR
// on unless a test switches it off.
class CalculatedResultsTest : public testing::Test {
protected:
  void SetUp() override {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) FOldConfig = old;
    ::setenv("XDG_CONFIG_HOME", FConfig.Folder().c_str(), 1);
    FToggles.CreateToggleFile("FORMULA_EDITOR");
  }
  void TearDown() override {
    if (FOldConfig) ::setenv("XDG_CONFIG_HOME", FOldConfig->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }
  void SwitchFormulaEditorOff() {
    FToggles.RemoveToggleFile("FORMULA_EDITOR");
    ResetHiddenSetting("FORMULA_EDITOR");
  }

  test::ScopedToggles FToggles;
  test::ScopedTempFolder FConfig;
  test::ScopedTempFolder FFolder;
  // Empty means the variable was not set before the test; TearDown then unsets it instead of
  // setting it to an empty text.
  std::optional<std::string> FOldConfig;
};

TEST(CalculatedResult, LoadFromXMLReadsFieldsAndVariables) {
  pugi::xml_document document;
  const pugi::xml_node root = ParseInto(document, R"(
    <CalculatedResult>
      <Description>Stress ratio &amp; more</Description>
      <Units>F/L^2</Units>
      <Formula>A/(B+1)</Formula>
      <Variables>
        <Variable><ContourType>4</ContourType><Index>2</Index></Variable>
        <Variable><Index>7</Index></Variable>
        <Other><ContourType>5</ContourType></Other>
        <Variable><ContourType>pi</ContourType><Index> 3 </Index></Variable>
        <Variable><ContourType>9999</ContourType><Index>x</Index></Variable>
        <Variable><ContourType>-1</ContourType></Variable>
      </Variables>
    </CalculatedResult>)");
  TCalculatedResult result;
  result.LoadFromXML(root);
  EXPECT_EQ(result.Description(), "Stress ratio & more");
  EXPECT_EQ(result.QuantityType(), "F/L^2");
  EXPECT_EQ(result.Formula(), "A/(B+1)");
  EXPECT_FALSE(result.Enabled());
  // Six entries for six child elements: element names inside Variables are not checked, and bad
  // content gives an entry with defaults rather than none. Contour type 9999 with index x becomes
  // ctNone and 0, while the blanks around the 3 do no harm.
  const std::pair<TContourType, int> expected[] = {
      {ctUx, 2},    // both values
      {ctNone, 7},  // no contour type
      {ctUy, 0},    // another element name; no index
      {ctNone, 3},  // a contour type that is no number
      {ctNone, 0},  // beyond the contour types; an index that is no number
      {ctNone, 0},  // below them
  };
  ASSERT_EQ(result.Variables().Count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(result.Variables()[i]->ContourType, expected[i].first) << i;
    EXPECT_EQ(result.Variables()[i]->ParamIndex, expected[i].second) << i;
  }
}

TEST(CalculatedResult, AbsentElementsLeaveFieldsAndVariablesAppend) {
  TCalculatedResult result;
  result.SetDescription("kept");
  result.SetQuantityType("L");
  result.Variables().Add(new TExtendedContourType(ctUz, 1));
  pugi::xml_document document;
  // Loads into an object that already has content. The absent Description and Variables stay,
  // whereas the empty Units element overwrites "L" with an empty text.
  result.LoadFromXML(ParseInto(document, "<R><Formula>A</Formula><Units/></R>"));
  EXPECT_EQ(result.Description(), "kept");
  EXPECT_EQ(result.QuantityType(), "");  // present but empty
  EXPECT_EQ(result.Formula(), "A");
  EXPECT_EQ(result.Variables().Count(), 1);
}

TEST(CalculatedResult, CloneIsDeep) {
  TCalculatedResult result;
  result.SetDescription("d");
  result.SetQuantityType("F");
  result.SetFormula("A+B");
  result.SetEnabled(true);
  result.Variables().Add(new TExtendedContourType(ctCalcParameter, 0));
  std::unique_ptr<TCalculatedResult> clone = result.Clone();
  EXPECT_EQ(clone->Description(), "d");
  EXPECT_EQ(clone->QuantityType(), "F");
  EXPECT_EQ(clone->Formula(), "A+B");
  EXPECT_TRUE(clone->Enabled());
  ASSERT_EQ(clone->Variables().Count(), 1);
  EXPECT_NE(clone->Variables()[0], result.Variables()[0]);
  EXPECT_EQ(clone->Variables()[0]->ContourType, ctCalcParameter);
}

TEST_F(CalculatedResultsTest, SaveAndLoadRoundTrip) {
  TCalculatedResults list;
  auto first = std::make_unique<TCalculatedResult>();
  // The text has a non-ASCII letter and angle brackets, and the formula a greater-than sign, so
  // the trip also tests encoding and escaping.
  first->SetDescription("Spannung \u03C3 <ratio>");
  first->SetQuantityType("F/L^2");
  first->SetFormula("A > 0 ? A/B : -A");
  first->SetEnabled(true);
  first->Variables().Add(new TExtendedContourType(ctUx, 0));
  first->Variables().Add(new TExtendedContourType(ctStateParameter, 4));
  list.Add(first.release());
  auto second = std::make_unique<TCalculatedResult>();
  second->SetDescription("empty");
  list.Add(second.release());

  const std::string file = FFolder.Path("GlobalCalcDB.XML");
  ASSERT_TRUE(list.SaveToFile(file));
  // The save goes through a neighbouring .tmp file; after success it must be gone.
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
  const std::string text = test::ScopedTempFolder::ReadPath(file);
  EXPECT_NE(text.find("<CalculatedResults>"), std::string::npos);
  EXPECT_NE(text.find("\n  <CalculatedResult>"), std::string::npos);  // indented
  // Contour types are stored as their enumeration numbers, 210 for ctStateParameter. Renumbering
  // the enumeration would change the meaning of files already saved.
  EXPECT_NE(text.find("<ContourType>210</ContourType>"), std::string::npos);
  // Enabled is not part of the file, which is why the first result, saved as enabled, comes back
  // disabled below.
  EXPECT_EQ(text.find("Enabled"), std::string::npos);

  TCalculatedResults loaded;
  loaded.Add(new TCalculatedResult);  // emptied first
  loaded.LoadFromFile(file);
  ASSERT_EQ(loaded.Count(), 2);
  const TCalculatedResult* result = loaded[0];
  EXPECT_EQ(result->Description(), "Spannung \u03C3 <ratio>");
  EXPECT_EQ(result->QuantityType(), "F/L^2");
  EXPECT_EQ(result->Formula(), "A > 0 ? A/B : -A");
  EXPECT_FALSE(result->Enabled());
  ASSERT_EQ(result->Variables().Count(), 2);
  EXPECT_EQ(result->Variables()[1]->ContourType, ctStateParameter);
  EXPECT_EQ(result->Variables()[1]->ParamIndex, 4);
  EXPECT_EQ(loaded[1]->Description(), "empty");
  EXPECT_EQ(loaded[1]->Variables().Count(), 0);
}

TEST_F(CalculatedResultsTest, RootChildrenOfAnyNameAndBadFiles) {
  const std::string file = FFolder.WriteFile(
      "a.xml", "<?xml version=\"1.0\"?><Results><One><Formula>A</Formula></One><!-- note --><Two/></Results>");
  TCalculatedResults list;
  list.LoadFromFile(file);
  // The comment between the two elements is skipped, and the elements count as results although
  // neither is named CalculatedResult.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0]->Formula(), "A");

  // Not XML, empty, missing, a folder: an empty list and no error.
  for (const std::string& bad :
       {FFolder.WriteFile("bad.xml", "<CalculatedResults><CalculatedResult>"), FFolder.WriteFile("empty.xml", ""),
        FFolder.Path("missing.xml"), FFolder.MakeFolder("folder.xml"), std::string()}) {
    // Fills the list again before each file, so a count of 0 proves that the load emptied it even
    // though nothing could be read.
    list.Add(new TCalculatedResult);
    EXPECT_NO_THROW(list.LoadFromFile(bad)) << bad;
    EXPECT_EQ(list.Count(), 0) << bad;
  }
}

TEST_F(CalculatedResultsTest, WithoutFormulaEditorNothingIsLoadedOrSaved) {
  TCalculatedResults list;
  list.Add(new TCalculatedResult);
  const std::string file = FFolder.Path("db.xml");
  // Written while the setting is still on, so the empty list below is due to the setting and not
  // to a missing file.
  ASSERT_TRUE(list.SaveToFile(file));

  SwitchFormulaEditorOff();
  TCalculatedResults loaded;
  loaded.LoadFromFile(file);
  EXPECT_EQ(loaded.Count(), 0);
  const std::string other = FFolder.Path("other.xml");
  EXPECT_FALSE(list.SaveToFile(other));
  EXPECT_FALSE(std::filesystem::exists(other));
}

TEST_F(CalculatedResultsTest, FailedSaveIsSwallowedAndKeepsTheOldFile) {
  TCalculatedResults list;
  list.Add(new TCalculatedResult);
  // Missing folders are not created for the target; the save answers false and raises nothing.
  EXPECT_FALSE(list.SaveToFile(FFolder.Path("no/such/folder/db.xml")));

  // A file the new one cannot replace (a folder of that name) stays as it was.
  const std::string folder = FFolder.MakeFolder("occupied.xml");
  FFolder.WriteFile("occupied.xml/keep.txt", "x");
  EXPECT_FALSE(list.SaveToFile(folder));
  EXPECT_EQ(FFolder.ReadFile("occupied.xml/keep.txt"), "x");
  EXPECT_FALSE(std::filesystem::exists(folder + ".tmp"));
}

TEST_F(CalculatedResultsTest, GlobalFilenameIsBelowTheConfigurationFolder) {
  const std::string name = TCalculatedResults::GetGlobalFilename();
  // The expected path is joined without a separator, so Folder() has to end in one.
  EXPECT_EQ(name, FConfig.Folder() + "Quelto/Vistar/GlobalCalcDB.XML");
  // Asking for the name also creates the folder, which is why the fixture redirects the
  // configuration folder first.
  EXPECT_TRUE(std::filesystem::is_directory(FConfig.Folder() + "Quelto/Vistar"));
  EXPECT_NE(GlobalCalculatedResults(), nullptr);
}

}  // namespace qvx::calculated_results_test
