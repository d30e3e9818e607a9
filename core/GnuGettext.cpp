/*
 * Translates texts through glibc's gettext, steering it with the LANGUAGE environment variable.
 * One process-wide state, guarded by a shared mutex, holds the catalogue folder, the language in
 * use and the registered domains; readers share the lock, changes take it alone. A change of
 * folder or language binds the registered domains anew and then raises glibc's catalogue counter,
 * so that later lookups do not answer from old translations. Which languages are available is
 * answered from the disk, by looking for .mo files, and does not depend on the language in use.
 */
#include "core/GnuGettext.h"

#include <libintl.h>
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>

#include "platform/os/ProcessInfo.h"

// glibc's counter of catalogue changes: raising it makes gettext drop the
// translations it has cached, which a change of LANGUAGE alone does not.
extern "C" int _nl_msg_cat_cntr;

namespace qvx {

namespace gnu_gettext_detail {

// GetCataloguedLanguages returns codes in this order, so the place of a row is visible to callers.
// Regional codes need an underscore: GetLanguageName turns hyphens into underscores before it
// compares, and would never match a row spelled with a hyphen.
const TLanguageCodeName kLanguages[] = {
    {"aa", "Afar"},
    {"ab", "Abkhazian"},
    {"ae", "Avestan"},
    {"af", "Afrikaans"},
    {"ak", "Akan"},
    {"am", "Amharic"},
    {"an", "Aragonese"},
    {"ar", "Arabic"},
    {"as", "Assamese"},
    {"av", "Avaric"},
    {"ay", "Aymara"},
    {"az", "Azerbaijani"},
    {"ba", "Bashkir"},
    {"be", "Belarusian"},
    {"bg", "Bulgarian"},
    {"bh", "Bihari"},
    {"bi", "Bislama"},
    {"bm", "Bambara"},
    {"bn", "Bengali"},
    {"bo", "Tibetan"},
    {"br", "Breton"},
    {"bs", "Bosnian"},
    {"ca", "Catalan"},
    {"ce", "Chechen"},
    {"ch", "Chamorro"},
    {"co", "Corsican"},
    {"cr", "Cree"},
    {"cs", "Czech"},
    {"cu", "Church Slavic"},
    {"cv", "Chuvash"},
    {"cy", "Welsh"},
    {"da", "Danish"},
    {"de", "German"},
    {"dv", "Divehi"},
    {"dz", "Dzongkha"},
    {"ee", "Ewe"},
    {"el", "Greek"},
    {"en", "English"},
    {"en_US", "English (United States)"},
    {"eo", "Esperanto"},
    {"es", "Spanish"},
    {"et", "Estonian"},
    {"eu", "Basque"},
    {"fa", "Persian"},
    {"ff", "Fulah"},
    {"fi", "Finnish"},
    {"fj", "Fijian"},
    {"fo", "Faroese"},
    {"fr", "French"},
    {"fy", "Western Frisian"},
    {"ga", "Irish"},
    {"gd", "Scottish Gaelic"},
    {"gl", "Galician"},
    {"gn", "Guarani"},
    {"gu", "Gujarati"},
    {"gv", "Manx"},
    {"ha", "Hausa"},
    {"he", "Hebrew"},
    {"hi", "Hindi"},
    {"ho", "Hiri Motu"},
    {"hr", "Croatian"},
    {"ht", "Haitian"},
    {"hu", "Hungarian"},
    {"hy", "Armenian"},
    {"hz", "Herero"},
    {"ia", "Interlingua"},
    {"id", "Indonesian"},
    {"ie", "Interlingue"},
    {"ig", "Igbo"},
    {"ii", "Sichuan Yi"},
    {"ik", "Inupiaq"},
    {"io", "Ido"},
    {"is", "Icelandic"},
    {"it", "Italian"},
    {"iu", "Inuktitut"},
    {"ja", "Japanese"},
    {"jv", "Javanese"},
    {"ka", "Georgian"},
    {"kg", "Kongo"},
    {"ki", "Kikuyu"},
    {"kj", "Kuanyama"},
    {"kk", "Kazakh"},
    {"kl", "Kalaallisut"},
    {"km", "Khmer"},
    {"kn", "Kannada"},
    {"ko", "Korean"},
    {"kr", "Kanuri"},
    {"ks", "Kashmiri"},
    {"ku", "Kurdish"},
    {"kv", "Komi"},
    {"kw", "Cornish"},
    {"ky", "Kirghiz"},
    {"la", "Latin"},
    {"lb", "Luxembourgish"},
    {"lg", "Ganda"},
    {"li", "Limburgan"},
    {"ln", "Lingala"},
    {"lo", "Lao"},
    {"lt", "Lithuanian"},
    {"lu", "Luba-Katanga"},
    {"lv", "Latvian"},
    {"mg", "Malagasy"},
    {"mh", "Marshallese"},
    {"mi", "Maori"},
    {"mk", "Macedonian"},
    {"ml", "Malayalam"},
    {"mn", "Mongolian"},
    {"mr", "Marathi"},
    {"ms", "Malay"},
    {"mt", "Maltese"},
    {"my", "Burmese"},
    {"na", "Nauru"},
    {"nb", "Norwegian Bokmal"},
    {"nd", "North Ndebele"},
    {"ne", "Nepali"},
    {"ng", "Ndonga"},
    {"nl", "Dutch"},
    {"nn", "Norwegian Nynorsk"},
    {"no", "Norwegian"},
    {"nr", "South Ndebele"},
    {"nv", "Navajo"},
    {"ny", "Chichewa"},
    {"oc", "Occitan"},
    {"oj", "Ojibwa"},
    {"om", "Oromo"},
    {"or", "Oriya"},
    {"os", "Ossetian"},
    {"pa", "Panjabi"},
    {"pi", "Pali"},
    {"pl", "Polish"},
    {"ps", "Pushto"},
    {"pt", "Portuguese"},
    {"pt_BR", "Portuguese (Brazil)"},
    {"qu", "Quechua"},
    {"rm", "Romansh"},
    {"rn", "Rundi"},
    {"ro", "Romanian"},
    {"ru", "Russian"},
    {"rw", "Kinyarwanda"},
    {"sa", "Sanskrit"},
    {"sc", "Sardinian"},
    {"sd", "Sindhi"},
    {"se", "Northern Sami"},
    {"sg", "Sango"},
    {"si", "Sinhala"},
    {"sk", "Slovak"},
    {"sl", "Slovenian"},
    {"sm", "Samoan"},
    {"sn", "Shona"},
    {"so", "Somali"},
    {"sq", "Albanian"},
    {"sr", "Serbian"},
    {"ss", "Swati"},
    {"st", "Southern Sotho"},
    {"su", "Sundanese"},
    {"sv", "Swedish"},
    {"sw", "Swahili"},
    {"ta", "Tamil"},
    {"te", "Telugu"},
    {"tg", "Tajik"},
    {"th", "Thai"},
    {"ti", "Tigrinya"},
    {"tk", "Turkmen"},
    {"tl", "Tagalog"},
    {"tn", "Tswana"},
    {"to", "Tonga"},
    {"tr", "Turkish"},
    {"ts", "Tsonga"},
    {"tt", "Tatar"},
    {"tw", "Twi"},
    {"ty", "Tahitian"},
    {"ug", "Uighur"},
    {"uk", "Ukrainian"},
    {"ur", "Urdu"},
    {"uz", "Uzbek"},
    {"ve", "Venda"},
    {"vi", "Vietnamese"},
    {"vo", "Volapuk"},
    {"wa", "Walloon"},
    {"wo", "Wolof"},
    {"xh", "Xhosa"},
    {"yi", "Yiddish"},
    {"yo", "Yoruba"},
    {"za", "Zhuang"},
    {"zh", "Chinese"},
    {"zh_CN", "Chinese (Simplified)"},
    {"zh_TW", "Chinese (Traditional)"},
    {"zu", "Zulu"},
};

struct TPackState {
  // Not recursive: code that already holds it must call FolderLocked, not GetTranslationFolder,
  // which would lock it a second time.
  std::shared_mutex Lock;
  std::optional<std::string> Folder;  // unset: beside the executable
  // The code exactly as given to UseLanguage; empty means that no language is in use.
  std::string Language;
  // Remembered so that a new folder or language can bind each registered domain again. Registering
  // a domain twice leaves one entry.
  std::set<std::string> Domains;
  std::set<std::pair<std::string, std::string>> IgnoredProperties;
  // Set by the first UseLanguage call and not cleared afterwards, so LANGUAGE is saved before the
  // pack overwrites it.
  bool SavedEnvironment = false;
  // Unset when LANGUAGE did not exist at that first call; going back to no language then removes
  // the variable instead of leaving it empty.
  std::optional<std::string> OriginalLanguageVariable;
};

// Built on the first call, and only once even when threads race for it, so a static initialiser in
// another source can already register a domain.
TPackState& State() {
  static TPackState state;
  return state;
}

// The caller holds the lock. Without a folder set, the result is "locale/" beside the executable,
// or "./locale/" when the executable's folder is unknown. A folder set to "" counts as set and is
// returned as "".
std::string FolderLocked(const TPackState& s) {
  if (s.Folder) return *s.Folder;
  const std::string exe = GetExecutableFolder();
  return (exe.empty() ? std::string("./") : exe) + "locale/";
}

// The caller holds the lock, shared or not. The codeset call makes gettext deliver UTF-8 whatever
// the locale's own character set is.
void BindLocked(const TPackState& s, const std::string& domain) {
  const std::string folder = FolderLocked(s);
  ::bindtextdomain(domain.c_str(), folder.c_str());
  ::bind_textdomain_codeset(domain.c_str(), "UTF-8");
}

std::string NormalizeCode(std::string code) {
  std::replace(code.begin(), code.end(), '-', '_');
  return code;
}

}  // namespace gnu_gettext_detail

std::string GetTranslationFolder() {
  auto& s = gnu_gettext_detail::State();
  std::shared_lock lock(s.Lock);
  return gnu_gettext_detail::FolderLocked(s);
}

// Takes effect for registered domains at once, because gettext keeps its own folder for each
// domain and would go on using the old one until it is bound again.
void SetTranslationFolder(const std::string& AFolder) {
  auto& s = gnu_gettext_detail::State();
  std::unique_lock lock(s.Lock);
  std::string folder = AFolder;
  // Language codes are appended straight to the folder: "lang" becomes "lang/", giving
  // "lang/de/LC_MESSAGES/...". An empty folder stays empty, since a lone "/" would mean the root.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  s.Folder = folder;
  for (const auto& d : s.Domains) gnu_gettext_detail::BindLocked(s, d);
  ++_nl_msg_cat_cntr;
}

// Inserting and binding under one lock keeps a simultaneous SetTranslationFolder from missing the
// domain: it either finds it in the set or has already stored the folder used here.
void AddDomainForResourceString(const std::string& ADomain) {
  auto& s = gnu_gettext_detail::State();
  std::unique_lock lock(s.Lock);
  s.Domains.insert(ADomain);
  gnu_gettext_detail::BindLocked(s, ADomain);
}

// Does not check that a catalogue exists; for a language without one, lookups just return their
// input. The exclusive lock keeps DGetText out while the environment changes.
void UseLanguage(const std::string& ALanguageCode) {
  auto& s = gnu_gettext_detail::State();
  std::unique_lock lock(s.Lock);
  // Saving again on a later switch would store the pack's own value. With LANGUAGE "fr" at the
  // start, switching to "de", then "ja", then "" brings back "fr".
  if (!s.SavedEnvironment) {
    if (const char* v = ::getenv("LANGUAGE")) s.OriginalLanguageVariable = v;
    s.SavedEnvironment = true;
  }
  s.Language = ALanguageCode;
  if (ALanguageCode.empty()) {
    if (s.OriginalLanguageVariable) ::setenv("LANGUAGE", s.OriginalLanguageVariable->c_str(), 1);
    else ::unsetenv("LANGUAGE");
  } else {
    // gettext ignores LANGUAGE while the messages locale is "C"; the built-in
    // C.UTF-8 locale changes nothing else and lets it through.
    const char* current = ::setlocale(LC_MESSAGES, nullptr);
    // A null second argument only asks for the locale's name. Any other locale the program has
    // chosen is left as it is.
    if (!current || std::string(current) == "C" || std::string(current) == "POSIX") ::setlocale(LC_MESSAGES, "C.UTF-8");
    ::setenv("LANGUAGE", ALanguageCode.c_str(), 1);
    // DefaultTextDomain is in the set only if someone registered it, so it is bound here by name.
    gnu_gettext_detail::BindLocked(s, DefaultTextDomain);
    for (const auto& d : s.Domains) gnu_gettext_detail::BindLocked(s, d);
  }
  // Comes after the environment and the bindings are in place, so the translations loaded next are
  // already those of the new language.
  ++_nl_msg_cat_cntr;
}

std::string GetCurrentLanguage() {
  auto& s = gnu_gettext_detail::State();
  std::shared_lock lock(s.Lock);
  return s.Language;
}

std::string DGetText(const std::string& ADomain, const std::string& AText) {
  if (AText.empty()) return AText;  // the empty text's "translation" is the catalogue's header
  auto& s = gnu_gettext_detail::State();
  std::shared_lock lock(s.Lock);
  // Without this test gettext would still follow the user's restored LANGUAGE or locale and could
  // translate although no language is in use.
  if (s.Language.empty()) return AText;
  // For a text without translation dgettext hands back its argument, which gives the caller the
  // original. The result is copied into a string before the lock is released.
  return ::dgettext(ADomain.c_str(), AText.c_str());
}

bool HasCatalogue(const std::string& ALanguageCode, const std::string& ADomain) {
  // The code has to be a single folder name in the path built below, so an empty one or one with a
  // slash never has a catalogue.
  if (ALanguageCode.empty() || ALanguageCode.find('/') != std::string::npos) return false;
  std::error_code ec;
  // The error code overload makes a missing folder or a failed access read as false instead of
  // throwing. GetTranslationFolder takes the lock itself, so callers must not hold it.
  return std::filesystem::is_regular_file(GetTranslationFolder() + ALanguageCode + "/LC_MESSAGES/" + ADomain + ".mo",
                                          ec);
}

std::span<const TLanguageCodeName> KnownLanguageCodes() { return gnu_gettext_detail::kLanguages; }

// "pt-BR" becomes "pt_BR" and yields "Portuguese (Brazil)". Letter case counts: "PT_BR" finds
// nothing.
std::string GetLanguageName(const std::string& ALanguageCode) {
  const std::string code = gnu_gettext_detail::NormalizeCode(ALanguageCode);
  for (const auto& l : gnu_gettext_detail::kLanguages)
    if (code == l.Code) return l.EnglishName;
  return {};
}

std::vector<std::string> GetCataloguedLanguages(const std::string& ADomain) {
  std::vector<std::string> codes;
  // Probes the disk once for each row of the table and keeps the table's order.
  for (const auto& l : gnu_gettext_detail::kLanguages)
    if (HasCatalogue(l.Code, ADomain)) codes.emplace_back(l.Code);
  // Folders the table does not know (or spelled "pt-BR") come after, sorted.
  std::vector<std::string> others;
  std::error_code ec;
  // A missing or unreadable folder sets the error code, so the loop does not start, or stops, and
  // what was found so far is returned.
  for (std::filesystem::directory_iterator it(GetTranslationFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string code = it->path().filename().string();
    // Skips what the table pass already listed. A folder "pt-BR" gets through, because only the
    // exact spelling "pt_BR" was probed above.
    if (std::find(codes.begin(), codes.end(), code) == codes.end() && HasCatalogue(code, ADomain))
      others.push_back(code);
  }
  // Directories are read in no particular order; sorting makes the result repeatable.
  std::sort(others.begin(), others.end());
  codes.insert(codes.end(), others.begin(), others.end());
  return codes;
}

void TP_GlobalIgnoreClassProperty(const std::string& AClassName, const std::string& APropertyName) {
  auto& s = gnu_gettext_detail::State();
  std::unique_lock lock(s.Lock);
  s.IgnoredProperties.emplace(AClassName, APropertyName);
}

// Matches both names exactly, letter case included. A property ignored for a parent class is not
// found under the name of a derived one.
bool TP_IsIgnoredClassProperty(const std::string& AClassName, const std::string& APropertyName) {
  auto& s = gnu_gettext_detail::State();
  std::shared_lock lock(s.Lock);
  return s.IgnoredProperties.count({AClassName, APropertyName}) > 0;
}

void TP_ClearIgnoredClassProperties() {
  auto& s = gnu_gettext_detail::State();
  std::unique_lock lock(s.Lock);
  s.IgnoredProperties.clear();
}

}  // namespace qvx
