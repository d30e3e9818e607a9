/*
 * Determines the user-interface language code, taking the first answer from the command line, then
 * the registry, then a selection form. GetLanguage drives that path, and GetLanguageDir and
 * GetExpandedLanguageName go through it, so they can open the form too. The form itself draws
 * nothing: ShowModal hands it to an installed callback, which reports clicks back through
 * rbLang01Click, and the answer is read from FChoice. That callback is the one piece of state
 * shared between threads and is reached under DialogMutex. Registry exceptions are swallowed, so a
 * failed read or write leaves the program running.
 */
#include "core/ChooseLanguage.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "core/GnuGettext.h"
#include "core/MessageBoxes.h"
#include "core/ParametersParser.h"
#include "core/RegistryLocator.h"
#include "core/Translate.h"
#include "platform/os/ProcessInfo.h"
#include "platform/os/Prompts.h"
#include "platform/os/Registry.h"

namespace qvx {

namespace choose_language_detail {

std::mutex& DialogMutex() {
  static std::mutex m;
  return m;
}

TChooseLanguageDialog& DialogSlot() {
  static TChooseLanguageDialog dialog;
  return dialog;
}

// Strips spaces only, so tabs stay. For "  en " first is 2 and the last kept index is 3, which
// gives "en".
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The language name with its first letter in upper case.
std::string CaptionOf(const std::string& code) {
  std::string name = GetLanguageName(code);
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = char(name[0] - 'a' + 'A');
  return name;
}

// Chooses from the available languages, showing the dialog only when there is a choice.
std::string ChooseFromAvailable(const std::string& ADefault) {
  const auto langs = TFrmChooseLanguage::GetAvailableLanguages();
  if (langs.empty()) return {};
  if (langs.size() == 1) return langs.front();
  TFrmChooseLanguage form(langs, ADefault);
  return form.ShowModal();
}

}  // namespace choose_language_detail

TFrmChooseLanguage::TFrmChooseLanguage(const std::vector<std::string>& Langs, const std::string& ADefault) {
  FOKEnabled = false;
  FChoice.clear();
  // Names end in a single digit, so kButtonCount cannot exceed 10. Languages past the last button
  // are not offered, and buttons past the last language stay hidden.
  for (int i = 0; i < kButtonCount; ++i) {
    FButtons[i].Name = std::string("rbLang0") + char('0' + i);
    if (static_cast<std::size_t>(i) >= Langs.size()) continue;
    FButtons[i].Caption = choose_language_detail::CaptionOf(Langs[i]);
    FButtons[i].Visible = true;
    FButtons[i].Hint = Langs[i];
  }
  // The stored language starts checked, so that OK alone keeps it.
  for (int i = 0; i < kButtonCount; ++i)
    if (FButtons[i].Visible && !ADefault.empty() && FButtons[i].Hint == ADefault) {
      FButtons[i].Checked = true;
      // Going through the click handler keeps Checked, FOKEnabled and FChoice in step. Without a
      // match no button is checked and the choice stays empty.
      rbLang01Click(i);
      break;
    }
}

void TFrmChooseLanguage::rbLang01Click(int AButtonIndex) {
  if (AButtonIndex < 0 || AButtonIndex >= kButtonCount || !FButtons[AButtonIndex].Visible) return;
  for (auto& b : FButtons) b.Checked = false;
  FButtons[AButtonIndex].Checked = true;
  FOKEnabled = true;
  FChoice = FButtons[AButtonIndex].Hint;
}

void TFrmChooseLanguage::imgEarthClick() { ShowAMessage(TranslateText("Original image owned by NASA."), "", MB_OK); }

std::string TFrmChooseLanguage::ShowModal() {
  TChooseLanguageDialog dialog;
  {
    std::lock_guard lock(choose_language_detail::DialogMutex());
    // The callback is copied under the lock and run after its release, because it may stay open
    // for long and may itself call SetChooseLanguageDialog, which takes the same non-recursive
    // mutex.
    dialog = choose_language_detail::DialogSlot();
  }
  if (dialog) {
    RunPrompt([&] {
      dialog(*this);
      return 0;
    });
  }
  return FChoice;
}

std::string TFrmChooseLanguage::LanguageKey() { return TRegistryLocator::GetVersionlessQueltoRoot() + "\\Language"; }

std::string TFrmChooseLanguage::LanguageValueName() { return GetExecutableFolder(); }

std::string TFrmChooseLanguage::GetLanguage(bool ForceSelection, bool ACanUseSelectionForm) {
  const auto* key = TParametersParser::GetParser().GetKeyValue("language");
  if (key) {
    const std::string value = choose_language_detail::Trim(key->Value());
    if (!value.empty()) return value;
  }
  bool force = ForceSelection;
  std::string result, stored;
  // Registry problems are not reported: a language that cannot be read is chosen again.
  std::optional<TRegistry> reg;
  try {
    reg.emplace();
    if (reg->OpenKey(LanguageKey(), true)) {
      stored = reg->ReadString(LanguageValueName());
    } else {
      // An empty reg marks that there is no open key, so the write further down is skipped.
      reg.reset();
    }
  } catch (const Exception&) {
    stored.clear();
  }
  // Having nothing stored counts as a forced selection, but when the form may not be used the
  // result stays empty.
  if (!stored.empty()) result = stored;
  else force = true;
  if (ACanUseSelectionForm && force) {
    result = choose_language_detail::ChooseFromAvailable(stored);
    if (reg) {
      try {
        reg->WriteString(LanguageValueName(), result);
      } catch (const Exception&) {}
    }
  }
  return result;
}

void TFrmChooseLanguage::SaveLanguage(const std::string& ForceLanguage) {
  try {
    TRegistry reg;
    if (reg.OpenKey(LanguageKey(), true)) reg.WriteString(LanguageValueName(), ForceLanguage);
  } catch (const Exception&) {}
}

void TFrmChooseLanguage::ResetLanguage(bool NotifyUser) {
  try {
    TRegistry reg;
    if (reg.OpenKey(LanguageKey(), false)) reg.DeleteValue(LanguageValueName());
  } catch (const Exception&) {}
  if (!NotifyUser) return;
  const std::string english = "The language has been reset. Restart the application to apply this change.";
  const std::string translated = TranslateText(english);
  const std::string text = translated != english ? translated + "\r\n\r\n" + english : english;
  ShowInfoMessage(text, TranslateText("Language reset"));
}

std::vector<std::string> TFrmChooseLanguage::GetAvailableLanguages() {
  auto langs = GetCataloguedLanguages(DefaultTextDomain);
  // "es" goes before the size is tested: {"es", "de"} becomes {"de"} and gets no "en", while
  // {"de", "fr"} becomes {"en", "de", "fr"}.
  langs.erase(std::remove(langs.begin(), langs.end(), "es"), langs.end());
  const bool hasEnglish = std::any_of(langs.begin(), langs.end(),
                                      [](const std::string& c) { return c == "en" || c == "en-US" || c == "en_US"; });
  if (langs.size() > 1 && !hasEnglish) langs.insert(langs.begin(), "en");
  return langs;
}

bool TFrmChooseLanguage::SupportsMultipleLanguages() { return !GetAvailableLanguages().empty(); }

std::string TFrmChooseLanguage::GetLanguageDir(bool ForceSelection) {
  return GetExecutableFolder() + GetLanguage(ForceSelection, true) + "/";
}

std::string TFrmChooseLanguage::GetExpandedLanguageName(bool ForceSelection) {
  const std::string name = GetLanguageName(GetLanguage(ForceSelection, true));
  return name.empty() ? "English" : name;
}

TChooseLanguageDialog SetChooseLanguageDialog(TChooseLanguageDialog ADialog) {
  std::lock_guard lock(choose_language_detail::DialogMutex());
  // Taking the old callback and storing the new one happen under one lock, so ShowModal cannot
  // copy the moved-from slot in between.
  auto previous = std::move(choose_language_detail::DialogSlot());
  choose_language_detail::DialogSlot() = std::move(ADialog);
  return previous;
}

}  // namespace qvx
