/*
 * Gives texts in the user's language by looking them up in the gettext catalogues, governed by one
 * atomic flag. While the flag is false, lookups return the text as it came and component
 * translation does nothing. InitializeTranslation settles on a language, puts it in use and only
 * then sets the flag; FinalizeTranslation clears the flag before it takes the language out of use.
 */
#include "core/Translate.h"

#include <atomic>

#include "core/ChooseLanguage.h"
#include "core/GnuGettext.h"
#include "core/HiddenSettings.h"
#include "core/MessageBoxes.h"
#include "runtime/Format.h"

namespace qvx {

namespace translate_detail {

std::atomic<bool> gActive{false};

// The search resumes behind the inserted text, so a replacement is never scanned again, even when
// `to` contains `from`. `from` must not be empty: an empty one is found at every position and the
// loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
}

// English needs no catalogue: its texts are the program's own.
bool IsEnglish(const std::string& ALanguage) {
  // "en", "en-GB" and "en_US" count as English; "eng" does not.
  return ALanguage == "en" || ALanguage.rfind("en-", 0) == 0 || ALanguage.rfind("en_", 0) == 0;
}

}  // namespace translate_detail

std::string TranslateTextVerbatim(std::string_view AText) {
  if (!IsTranslationActive() || AText.empty()) return std::string(AText);
  return DGetText(DefaultTextDomain, std::string(AText));
}

std::string TranslateText(std::string_view AText) {
  std::string result = TranslateTextVerbatim(AText);
  translate_detail::ReplaceAll(result, "\\n", "\r\n");
  translate_detail::ReplaceAll(result, "\\t", "\t");
  return result;
}

bool IsTranslationActive() { return translate_detail::gActive.load(std::memory_order_acquire); }

void TranslateComponentIfActive(ITranslatableComponent& AComponent) {
  if (!IsTranslationActive()) return;
  AComponent.TranslateTexts([](std::string_view text) { return TranslateTextVerbatim(text); });
}

void InitializeTranslation(const std::string& ForceLanguage) {
  if (GetHiddenSetting("AUTOMATED_TESTS_RUNNING")) {
    translate_detail::gActive = false;
    return;
  }
  TP_GlobalIgnoreClassProperty("TMenuItem", "Bitmap");
  TP_GlobalIgnoreClassProperty("TWebBrowser", "StatusText");
  TP_GlobalIgnoreClassProperty("TFont", "Name");
  AddDomainForResourceString(DefaultTextDomain);
  std::string language;
  if (!ForceLanguage.empty()) {
    TFrmChooseLanguage::SaveLanguage(ForceLanguage);
    language = ForceLanguage;
  } else {
    language = TFrmChooseLanguage::GetLanguage(false, true);
  }
  // A language the program ships no translations for is said, and the texts stay English.
  if (!language.empty() && !translate_detail::IsEnglish(language) && !HasCatalogue(language, DefaultTextDomain)) {
    const std::string name = GetLanguageName(language);
    ShowInfoMessage(Format("The program has no translations into %s (\"%s\"): it stays in English.",
                           {name.empty() ? language : name, language}),
                    "Language");
    // From here an empty language means no translation: UseLanguage is skipped and the flag stays
    // false.
    language.clear();
  }
  if (!language.empty()) UseLanguage(language);
  translate_detail::gActive = !language.empty();
}

void FinalizeTranslation() {
  translate_detail::gActive = false;
  if (!GetCurrentLanguage().empty()) UseLanguage("");
  TP_ClearIgnoredClassProperties();
}

}  // namespace qvx
