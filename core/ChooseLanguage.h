// The choice of the user-interface language: the language stored per
// installation folder in the registry, the command-line key "language", and the
// dialog in which the user picks one of the languages that have a catalogue.
//
// TFrmChooseLanguage holds the dialog's state and behaviour; the GUI shows it
// through SetChooseLanguageDialog. Without a GUI the dialog is answered at once
// with its preselected language (the stored one, when it is offered).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace qvx {

class TFrmChooseLanguage {
public:
  static constexpr int kButtonCount = 10;

  // One of the radio buttons rbLang00 ... rbLang09.
  struct TLanguageButton {
    std::string Name;  // "rbLang00"
    std::string Caption = "Language";
    std::string Hint;  // the language code
    bool Visible = false;
    bool Checked = false;
  };

  // `Langs`: the available language codes (the first ten are offered);
  // `ADefault`: the current code, whose button starts checked when offered.
  TFrmChooseLanguage(const std::vector<std::string>& Langs, const std::string& ADefault);

  static constexpr const char* Caption = "Choose language";
  static constexpr const char* LabelText =
      "Your Quelto version supports multiple languages. Select which one you wish to use.";
  static constexpr int ClientWidth = 369;
  static constexpr int ClientHeight = 335;

  const std::array<TLanguageButton, kButtonCount>& Buttons() const { return FButtons; }
  bool OKEnabled() const { return FOKEnabled; }
  // The chosen code; empty when none was chosen.
  const std::string& Choice() const { return FChoice; }

  // A click on language button `AButtonIndex` (0 to 9): enables OK and chooses its code.
  void rbLang01Click(int AButtonIndex);
  // A click on the earth picture: tells where the picture comes from.
  void imgEarthClick();
  // Shows the dialog modally (on the UI thread) and returns the chosen code.
  std::string ShowModal();

  // The language to use: the command-line key "language" when given (nothing is
  // read or written then); else the stored language; when there is none, or with
  // `ForceSelection`, and `ACanUseSelectionForm`: the language chosen from the
  // available ones, which is stored (also when empty).
  static std::string GetLanguage(bool ForceSelection, bool ACanUseSelectionForm);
  // Stores `ForceLanguage` as this installation's language.
  static void SaveLanguage(const std::string& ForceLanguage);
  // Forgets this installation's language; with `NotifyUser` says so in a box.
  static void ResetLanguage(bool NotifyUser);
  static bool SupportsMultipleLanguages();
  // The executable's folder, the language code and "/".
  static std::string GetLanguageDir(bool ForceSelection);
  // The English name of the language, "English" when the table has none.
  static std::string GetExpandedLanguageName(bool ForceSelection);
  // The languages with a catalogue of the default domain, without "es"; "en" first
  // when there are several and no English among them.
  static std::vector<std::string> GetAvailableLanguages();
  // The registry key (from the current user's root) and value name of the stored language.
  static std::string LanguageKey();
  static std::string LanguageValueName();

private:
  std::array<TLanguageButton, kButtonCount> FButtons;
  std::string FChoice;
  bool FOKEnabled = false;
};

// Shows the dialog modally; the GUI installs one. It reports the user's clicks to
// the form (rbLang01Click) before it returns.
using TChooseLanguageDialog = std::function<void(TFrmChooseLanguage&)>;
// Installs a dialog (nullptr: answered at once) and returns the previous one.
TChooseLanguageDialog SetChooseLanguageDialog(TChooseLanguageDialog ADialog);

}  // namespace qvx
