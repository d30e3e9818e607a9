/*
 * Checks how the program settles on a language at its start, and how texts are then translated
 * from the catalogues. The command line comes before the stored choice, and the dialog is the last
 * resort when several languages are on offer. InitializeTranslation switches the translation on
 * and FinalizeTranslation switches it off again; in between, TranslateText looks texts up and
 * otherwise returns them in English. Folder, registry, prompts and dialog are process-wide state,
 * so the fixture replaces them for each test.
 */
#include "core/Translate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/ChooseLanguage.h"
#include "core/GnuGettext.h"
#include "core/RowCountText.h"
#include "core/HiddenSettings.h"
#include "platform/os/Registry.h"
#include "tests/support/MessageCatalogue.h"
#include "tests/support/ScopedCommandLine.h"
#include "tests/support/ScopedProcessState.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace translate_test {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// A catalogue folder of its own, a memory registry, a fixed command line, no
// toggles, headless prompts and no language dialog; everything restored afterwards.
class TranslationTest : public ::testing::Test {
protected:
  TranslationTest() : FPreviousFolder(GetTranslationFolder()) {
    SetTranslationFolder(FFolder.string());
    // Stands in for the user: it counts the showings, keeps the codes on the visible buttons, and
    // clicks the button FClickButton names. At -1 it clicks nothing.
    FPreviousDialog = SetChooseLanguageDialog([this](TFrmChooseLanguage& form) {
      ++FDialogShown;
      FLastOffered.clear();
      for (const auto& b : form.Buttons())
        if (b.Visible) FLastOffered.push_back(b.Hint);
      if (FClickButton >= 0) form.rbLang01Click(FClickButton);
    });
  }
  // The body runs before the members are destroyed, so translation ends while the temporary folder
  // and the replaced registry still exist.
  ~TranslationTest() override {
    FinalizeTranslation();
    SetChooseLanguageDialog(FPreviousDialog);
    SetTranslationFolder(FPreviousFolder);
  }

  // The folder name is the language code. A catalogue without messages is enough to put its
  // language on offer.
  void AddCatalogue(const std::string& code, std::map<std::string, std::string> messages = {}) {
    test::WriteMessageCatalogue(FFolder / code / "LC_MESSAGES" / "default.mo", std::move(messages));
  }
  // Tells a missing value, "none", from an empty one, "stored:". Both occur, and they mean
  // different things: nothing was written, or an empty choice was.
  std::string StoredLanguage() const {
    auto v = FState.Registry.Store().ReadValue(TRegistryRoot::HKEY_CURRENT_USER, TFrmChooseLanguage::LanguageKey(),
                                               TFrmChooseLanguage::LanguageValueName());
    return v ? "stored:" + v->Text : "none";
  }
  void Store(const std::string& code) {
    FState.Registry.Store().WriteValue(TRegistryRoot::HKEY_CURRENT_USER, TFrmChooseLanguage::LanguageKey(),
                                       TFrmChooseLanguage::LanguageValueName(), TRegistryValue::String(code));
  }

  // Members are initialised in the order of their declaration. This one reads the global folder
  // before the constructor's body replaces it, and FFolder needs FTemp to exist already.
  std::string FPreviousFolder;
  test::ScopedTempFolder FTemp;
  fs::path FFolder = FTemp.Folder();
  test::ScopedProcessState FState;
  TChooseLanguageDialog FPreviousDialog;
  int FDialogShown = 0;
  int FClickButton = -1;
  std::vector<std::string> FLastOffered;
};

TEST_F(TranslationTest, AutomatedRunsSeeTheEnglishTexts) {
  AddCatalogue("ja", {{"Hello", "Konnichiwa"}});
  // Must be set before the start: with it on, even a forced language with a catalogue is neither
  // activated nor stored.
  SetHiddenSetting("AUTOMATED_TESTS_RUNNING", true);
  InitializeTranslation("ja");
  EXPECT_FALSE(IsTranslationActive());
  EXPECT_EQ(TranslateText("Hello"), "Hello");
  // The text holds a backslash and an "n", as written in source code. TranslateText turns the pair
  // into CR LF, also while no translation is active.
  EXPECT_EQ(TranslateText("A\\nB"), "A\r\nB");
  EXPECT_EQ(TranslateText("tab\\there\\n\\n"), "tab\there\r\n\r\n");
  EXPECT_EQ(TranslateText(""), "");
  EXPECT_EQ(StoredLanguage(), "none");
}

TEST_F(TranslationTest, AForcedLanguageIsStoredAndTranslates) {
  // The keys keep the escapes as two characters, because the lookup comes before they are
  // expanded. The translation found is expanded in turn.
  AddCatalogue("ja", {{"Hello", "Konnichiwa"}, {"Two\\nlines", "Futatsu\\ngyou"}, {"Path", "C:\\new"}});
  InitializeTranslation("ja");
  EXPECT_TRUE(IsTranslationActive());
  EXPECT_EQ(GetCurrentLanguage(), "ja");
  EXPECT_EQ(StoredLanguage(), "stored:ja");
  EXPECT_EQ(TranslateText("Hello"), "Konnichiwa");
  EXPECT_EQ(TranslateText("Two\\nlines"), "Futatsu\r\ngyou");
  EXPECT_EQ(TranslateText("Untranslated"), "Untranslated");
  EXPECT_EQ(TranslateText(""), "");
  // Texts that are no source literals keep their backslashes.
  EXPECT_EQ(TranslateTextVerbatim("Path"), "C:\\new");
  // Expanding the escapes would turn the "\t" inside this path into a tab.
  EXPECT_EQ(TranslateTextVerbatim("/data/new\\table"), "/data/new\\table");
  // Font names are excluded from the translation of properties, since a translated one would no
  // longer name the font.
  EXPECT_TRUE(TP_IsIgnoredClassProperty("TFont", "Name"));

  FinalizeTranslation();
  EXPECT_FALSE(IsTranslationActive());
  EXPECT_EQ(TranslateText("Hello"), "Hello");
}

TEST_F(TranslationTest, TheLanguageKeyOfTheCommandLineWinsAndWritesNothing) {
  AddCatalogue("ja", {{"Hello", "Konnichiwa"}});
  AddCatalogue("de", {{"Hello", "Hallo"}});
  Store("de");
  // The blanks around the code are trimmed before the catalogue is looked up.
  test::ScopedCommandLine commandLine({"--language= ja "});
  InitializeTranslation("");
  EXPECT_EQ(TranslateText("Hello"), "Konnichiwa");
  // The key holds for this run only, so the stored German choice survives it.
  EXPECT_EQ(StoredLanguage(), "stored:de");
  EXPECT_EQ(FDialogShown, 0);
  EXPECT_EQ(TFrmChooseLanguage::GetExpandedLanguageName(false), "Japanese");
  EXPECT_EQ(TFrmChooseLanguage::GetLanguageDir(false), TFrmChooseLanguage::LanguageValueName() + "ja/");
}

// A language asked for without a shipped catalogue is said once at the start and the texts stay English;
// English needs no catalogue and is not said.
TEST_F(TranslationTest, ALanguageWithoutTranslationsIsSaidAndTheProgramStaysEnglish) {
  AddCatalogue("de", {{"Hello", "Hallo"}});
  {
    // The inner block restores the command line at its end. Otherwise the key would still be there
    // for the starts that follow.
    test::ScopedCommandLine commandLine({"--language=fr"});
    InitializeTranslation("");
    EXPECT_FALSE(IsTranslationActive());
    EXPECT_EQ(TranslateText("Hello"), "Hello");
    const auto& said = FState.Prompts.Service().Requests();
    // An assertion that stops the test here, because the next lines access the first element.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].Caption, "Language");
    EXPECT_EQ(said[0].Text, "The program has no translations into French (\"fr\"): it stays in English.");
    FinalizeTranslation();
  }
  InitializeTranslation("en");
  // Still the one request from the French start: English adds none, and neither does German, which
  // has a catalogue.
  EXPECT_EQ(FState.Prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(TranslateText("Hello"), "Hello");
  FinalizeTranslation();
  InitializeTranslation("de");
  EXPECT_EQ(TranslateText("Hello"), "Hallo");
  EXPECT_EQ(FState.Prompts.Service().Requests().size(), 1u);
}

TEST_F(TranslationTest, TheStoredLanguageIsUsedWithoutAsking) {
  AddCatalogue("ja", {{"Hello", "Konnichiwa"}});
  AddCatalogue("de", {{"Hello", "Hallo"}});
  Store("de");
  InitializeTranslation("");
  EXPECT_EQ(TranslateText("Hello"), "Hallo");
  EXPECT_EQ(FDialogShown, 0);
}

TEST_F(TranslationTest, AnEmptyStoredLanguageWithOneCatalogueChoosesItWithoutADialog) {
  AddCatalogue("ja");
  // An empty value counts as no choice. With a single catalogue there is nothing to ask, and its
  // language is stored in place of the empty value.
  Store("");
  EXPECT_EQ(TFrmChooseLanguage::GetLanguage(false, true), "ja");
  EXPECT_EQ(FDialogShown, 0);
  EXPECT_EQ(StoredLanguage(), "stored:ja");
}

TEST_F(TranslationTest, WithoutCataloguesTheProgramStaysEnglishAndStoresTheEmptyChoice) {
  InitializeTranslation("");
  EXPECT_FALSE(IsTranslationActive());
  // The value now exists but is empty, which differs from "none".
  EXPECT_EQ(StoredLanguage(), "stored:");
  EXPECT_FALSE(TFrmChooseLanguage::SupportsMultipleLanguages());
  EXPECT_EQ(TFrmChooseLanguage::GetExpandedLanguageName(false), "English");
}

TEST_F(TranslationTest, TheDialogOffersTheFirstTenLanguages) {
  // Thirteen catalogues in mixed order, so the result can't simply repeat the order in which the
  // folders were made.
  for (const char* code : {"zh", "ko", "ja", "it", "hu", "fr", "fi", "el", "de", "da", "cs", "bg", "es"})
    AddCatalogue(code);
  fs::create_directories(FFolder / "xx");  // a folder without a catalogue
  const auto available = TFrmChooseLanguage::GetAvailableLanguages();
  // In the table's order, without "es", with English first as none is catalogued.
  EXPECT_THAT(available, ElementsAre("en", "bg", "cs", "da", "de", "el", "fi", "fr", "hu", "it", "ja", "ko", "zh"));
  // The index counts from zero through the languages offered: en, bg, cs, da, de, so 4 is German.
  FClickButton = 4;
  EXPECT_EQ(TFrmChooseLanguage::GetLanguage(false, true), "de");
  EXPECT_EQ(FDialogShown, 1);
  // The dialog has ten buttons, so "ja", "ko" and "zh" are available but not offered.
  EXPECT_THAT(FLastOffered, ElementsAre("en", "bg", "cs", "da", "de", "el", "fi", "fr", "hu", "it"));
  EXPECT_EQ(StoredLanguage(), "stored:de");

  TFrmChooseLanguage form(available, "");
  EXPECT_EQ(form.Buttons()[0].Caption, "English");
  EXPECT_EQ(form.Buttons()[1].Caption, "Bulgarian");
  EXPECT_EQ(form.Buttons()[9].Name, "rbLang09");
  // Without a stored language no button starts checked, so there is no choice to confirm.
  EXPECT_FALSE(form.OKEnabled());
  EXPECT_EQ(form.Choice(), "");
}

TEST_F(TranslationTest, TheStoredLanguageStartsCheckedAndAClickChangesTheChoice) {
  TFrmChooseLanguage form({"en", "de", "ja"}, "de");
  EXPECT_TRUE(form.Buttons()[1].Checked);
  EXPECT_TRUE(form.OKEnabled());
  EXPECT_EQ(form.Choice(), "de");
  // The argument is the index of the clicked button, whatever the number in the method's name.
  // Index 2 is "ja", and checking it unchecks "de".
  form.rbLang01Click(2);
  EXPECT_EQ(form.Choice(), "ja");
  EXPECT_FALSE(form.Buttons()[1].Checked);
  form.rbLang01Click(7);  // an invisible button does nothing
  EXPECT_EQ(form.Choice(), "ja");
  EXPECT_FALSE(form.Buttons()[3].Visible);
  // Three languages fill buttons 0 to 2. The hidden ones keep their default caption.
  EXPECT_EQ(form.Buttons()[3].Caption, "Language");
  form.imgEarthClick();
  EXPECT_EQ(FState.Prompts.Service().Requests().back().Text, "Original image owned by NASA.");

  // Without a GUI the dialog answers with the checked language.
  SetChooseLanguageDialog(nullptr);
  // With the dialog removed ShowModal has nobody to ask and returns the preselected code. The
  // fixture puts the earlier dialog back afterwards.
  TFrmChooseLanguage headless({"en", "de"}, "de");
  EXPECT_EQ(headless.ShowModal(), "de");
}

TEST_F(TranslationTest, AfterAResetTheNextStartAsksAgain) {
  AddCatalogue("ja");
  AddCatalogue("de");
  Store("ja");
  TFrmChooseLanguage::ResetLanguage(false);
  // The value is deleted, not emptied, and with false as argument the user isn't told.
  EXPECT_EQ(StoredLanguage(), "none");
  EXPECT_TRUE(FState.Prompts.Service().Requests().empty());
  // The answer is the first button, English, which is offered although it has no catalogue here.
  FClickButton = 0;
  EXPECT_EQ(TFrmChooseLanguage::GetLanguage(false, true), "en");
  EXPECT_EQ(FDialogShown, 1);

  TFrmChooseLanguage::ResetLanguage(true);
  ASSERT_EQ(FState.Prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(FState.Prompts.Service().Requests()[0].Caption, "Language reset");
  EXPECT_EQ(FState.Prompts.Service().Requests()[0].Text,
            "The language has been reset. Restart the application to apply this change.");
}

TEST_F(TranslationTest, AResetInATranslatedProgramShowsBothTexts) {
  // The catalogue is keyed by the full English text, so a changed wording of the message would no
  // longer find its translation.
  AddCatalogue("de", {{"The language has been reset. Restart the application to apply this change.", "Neu."},
                      {"Language reset", "Sprache"}});
  InitializeTranslation("de");
  TFrmChooseLanguage::ResetLanguage(true);
  ASSERT_EQ(FState.Prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(FState.Prompts.Service().Requests()[0].Caption, "Sprache");
  // The translated text comes first, then a blank line and the English one, so the message can be
  // read in either language. The caption appears in translation only.
  EXPECT_EQ(FState.Prompts.Service().Requests()[0].Text,
            "Neu.\r\n\r\nThe language has been reset. Restart the application to apply this change.");
}

// A minimal component: it passes its caption through the given function and counts the calls,
// which tells "not called" from "called without effect".
class FakeForm : public ITranslatableComponent {
public:
  void TranslateTexts(const std::function<std::string(std::string_view)>& translate) override {
    ++Calls;
    Caption = translate(Caption);
  }
  int Calls = 0;
  std::string Caption = "Hello";
};

TEST_F(TranslationTest, FormsAreTranslatedOnlyWhileTranslationIsActive) {
  AddCatalogue("ja", {{"Hello", "Konnichiwa"}});
  FakeForm form;
  TranslateComponentIfActive(form);
  // While translation is inactive the component isn't called at all.
  EXPECT_EQ(form.Calls, 0);
  InitializeTranslation("ja");
  TranslateComponentIfActive(form);
  EXPECT_EQ(form.Caption, "Konnichiwa");
}

TEST(LanguageNames, TheTableKnowsTheCodes) {
  EXPECT_EQ(GetLanguageName("ja"), "Japanese");
  EXPECT_EQ(GetLanguageName("pt-BR"), "Portuguese (Brazil)");
  // An unknown code gives an empty name and no error.
  EXPECT_EQ(GetLanguageName("xx"), "");
  // A lower bound, so adding codes to the table doesn't break the test.
  EXPECT_GT(KnownLanguageCodes().size(), 180u);
}

// A count of rows reads as a user says it: one row, never "1 rows".
TEST(RowCountText, OneRowIsSingular) {
  // Zero takes the plural.
  EXPECT_EQ(RowCountText(0), "0 rows");
  EXPECT_EQ(RowCountText(1), "1 row");
  EXPECT_EQ(RowCountText(12), "12 rows");
}

}  // namespace translate_test
}  // namespace qvx
