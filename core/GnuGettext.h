// The translation pack: GNU gettext message catalogues. A catalogue of a text
// domain for a language is the file "<translation folder><code>/LC_MESSAGES/<domain>.mo",
// the translation folder being "locale/" beside the executable. English is the
// language of the program's own texts and needs no catalogue.
//
// The pack offers what the program relies on: translate one text, register a
// text domain, switch the language, tell which languages have a catalogue, give a
// language's English name, and a list of class properties a form's translation
// leaves alone. Switching the language changes the process environment: do it at
// start-up, before other threads translate (lookups themselves are thread-safe).
#pragma once

#include <span>
#include <string>
#include <vector>

namespace qvx {

// The text domain of the program's texts.
inline constexpr const char* DefaultTextDomain = "default";

// The catalogue folder with a trailing "/" ("<executable folder>locale/" unless set).
std::string GetTranslationFolder();
// Points the catalogues elsewhere (also for domains registered before).
void SetTranslationFolder(const std::string& AFolder);

// Registers a text domain whose texts are translated from the translation folder.
void AddDomainForResourceString(const std::string& ADomain);

// Switches to a language ("": none, every text stays English).
void UseLanguage(const std::string& ALanguageCode);
std::string GetCurrentLanguage();

// The current language's translation of `AText` in `ADomain`; `AText` itself when
// there is none, when no language is in use, or for an empty text.
std::string DGetText(const std::string& ADomain, const std::string& AText);

// Whether the translation folder holds a catalogue of `ADomain` for the language.
bool HasCatalogue(const std::string& ALanguageCode, const std::string& ADomain = DefaultTextDomain);

// The language codes the pack knows, in the order of its table (ISO 639-1 codes
// alphabetically, a few regional variants after their language).
struct TLanguageCodeName {
  const char* Code;
  const char* EnglishName;
};
std::span<const TLanguageCodeName> KnownLanguageCodes();
// The English name of a language code ("ja": "Japanese"; "pt-BR" and "pt_BR" alike);
// empty for a code the table does not know.
std::string GetLanguageName(const std::string& ALanguageCode);
// The codes with a catalogue of `ADomain`: those of the table in its order, then
// any other folders with a catalogue, sorted.
std::vector<std::string> GetCataloguedLanguages(const std::string& ADomain = DefaultTextDomain);

// Class properties that the translation of a form never touches.
void TP_GlobalIgnoreClassProperty(const std::string& AClassName, const std::string& APropertyName);
bool TP_IsIgnoredClassProperty(const std::string& AClassName, const std::string& APropertyName);
void TP_ClearIgnoredClassProperties();

}  // namespace qvx
