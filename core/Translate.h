// Translation of user-visible texts. Every visible text of the program passes
// through TranslateText, which gives the user-interface language's version of an
// English text once InitializeTranslation has chosen and activated a language.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qvx {

// The user-language text of an English text of the program's source. When
// translation is active and the text is not empty, the catalogue's translation;
// otherwise the text. In both cases every backslash-n (the two characters) in the
// result then becomes CR LF and every backslash-t a tab: source texts write their
// line breaks that way. Use it for texts of the source only: a text holding a file
// path, user input or a number formatted into it would have its backslashes
// rewritten. Translate first, then format, or use TranslateTextVerbatim.
std::string TranslateText(std::string_view AText);
// The translation alone, without rewriting backslash sequences: for texts that do
// not come from the program's source.
std::string TranslateTextVerbatim(std::string_view AText);

// False until InitializeTranslation activates a language.
bool IsTranslationActive();

// A form or control whose published texts (captions, hints, titles) can be translated.
class ITranslatableComponent {
public:
  virtual ~ITranslatableComponent() = default;
  // Replaces each published text by translate(text), leaving alone the class
  // properties named with TP_GlobalIgnoreClassProperty (GnuGettext.h).
  virtual void TranslateTexts(const std::function<std::string(std::string_view)>& translate) = 0;
};

// With translation active, translates the component's texts (default domain);
// otherwise does nothing. Forms call it in their constructors.
void TranslateComponentIfActive(ITranslatableComponent& AComponent);

// Chooses and activates the user-interface language, once at start-up:
// nothing when the toggle AUTOMATED_TESTS_RUNNING is on (automated runs always see
// English); otherwise `ForceLanguage` when given (and stored as the chosen
// language), else the stored or chosen language (TFrmChooseLanguage::GetLanguage).
// Translation is active exactly when a language results.
void InitializeTranslation(const std::string& ForceLanguage);
// Unit end: translation inactive, no language in use.
void FinalizeTranslation();

}  // namespace qvx
