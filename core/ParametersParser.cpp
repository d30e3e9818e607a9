/*
 * Turns the words of the command line into two lookup lists, existing file names and key/value
 * entries, and answers typed queries from them. GetParser builds the shared instance under a
 * mutex: Construct first fills the source words, then DeriveEntries computes both lists from them.
 * The queries only read those lists, and the typed ones go through GetKeyValue, so the first entry
 * with a matching key decides. The lists are not refreshed by themselves; whatever changes the
 * source words must run DeriveEntries again.
 */
#include "core/ParametersParser.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <fmt/format.h>

#include "core/NumberFormat.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "platform/os/ProcessInfo.h"

namespace qvx {

namespace parameters_parser {

// True for an existing file system entry that is not a folder (links followed).
bool FileExists(const std::string& name) {
  // With the error code form a name the system cannot look up gives false instead of an exception,
  // which matters because DeriveEntries passes every word here, whether it looks like a path or
  // not.
  std::error_code ec;
  const auto status = std::filesystem::status(name, ec);
  return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// The extension of a file name: from its last "." (included) when that dot stands
// after the last path delimiter; empty otherwise.
std::string_view ExtractFileExt(std::string_view name) {
  // Searching for either character at once finds whichever comes last: "a/b.tar.gz" gives ".gz",
  // while "v1.2/readme" stops at the slash and gives an empty result.
  const auto pos = name.find_last_of("./");
  if (pos == std::string_view::npos || name[pos] != '.') return {};
  return name.substr(pos);
}

struct TParserHolder {
  std::mutex lock;
  std::atomic<TParametersParser*> current{nullptr};
  std::unique_ptr<TParametersParser> owner;
};

TParserHolder& Holder() {
  static TParserHolder holder;
  return holder;
}

}  // namespace parameters_parser

std::vector<std::string> SplitCommandLine(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlankOrControl(text[i])) ++i;
    if (i >= text.size()) break;
    std::string word;
    bool inQuote = false;
    // A quote only toggles the state, so it may stand inside a word: --f="a b"c becomes the single
    // word --f=a bc. A quote left open runs to the end of the text.
    for (; i < text.size() && (inQuote || !IsBlankOrControl(text[i])); ++i) {
      if (text[i] == '"') inQuote = !inQuote;
      else word += text[i];
    }
    if (!word.empty()) words.push_back(std::move(word));
  }
  return words;
}

TParametersParser::TParametersParser() {
  throw Exception("The parametes parser is supposed to behave like a singleton");
}

TParametersParser::TParametersParser(std::string exeName, std::vector<std::string> words)
    : FExeName(std::move(exeName)) {
  for (auto& word : words)
    if (!word.empty()) FSourceParameters.push_back(std::move(word));
  DeriveEntries();
}

TParametersParser::~TParametersParser() = default;

TParametersParser& TParametersParser::GetParser() {
  auto& holder = parameters_parser::Holder();
  // The acquire load pairs with the release store below, so a thread that sees the pointer also
  // sees the finished lists without taking the mutex.
  if (auto* parser = holder.current.load(std::memory_order_acquire)) return *parser;
  std::lock_guard lock(holder.lock);
  if (!holder.owner) {
    // Built in a local first: if Construct raises, the holder stays empty and the next call tries
    // again. The mutex is held and not recursive, so a ReadSourceParameters override must not call
    // GetParser.
    std::unique_ptr<TParametersParser> parser(new TParametersParser(TConstructTag{}));
    parser->Construct();
    holder.owner = std::move(parser);
    holder.current.store(holder.owner.get(), std::memory_order_release);
  }
  return *holder.owner;
}

void TParametersParser::FreeParser() {
  auto& holder = parameters_parser::Holder();
  // Declared outside the locked block so that the parser is destroyed after the mutex is released.
  // References obtained earlier from GetParser end here.
  std::unique_ptr<TParametersParser> old;
  {
    std::lock_guard lock(holder.lock);
    holder.current.store(nullptr, std::memory_order_release);
    old = std::move(holder.owner);
  }
}

std::unique_ptr<TParametersParser> TParametersParser::ExchangeParser(std::unique_ptr<TParametersParser> parser) {
  auto& holder = parameters_parser::Holder();
  std::lock_guard lock(holder.lock);
  std::swap(holder.owner, parser);
  // Exchanging in a null parser clears the pointer too, so the next GetParser creates a new one.
  holder.current.store(holder.owner.get(), std::memory_order_release);
  return parser;
}

void TParametersParser::ReadSourceParameters() {
  FExeName = GetExecutableFileName();
  auto words = GetProcessCommandLineWords();
  // Word 0 is the program itself; the words come already split, and an empty
  // word (an empty quoted argument) gives no source parameter.
  for (std::size_t i = 1; i < words.size(); ++i)
    if (!words[i].empty()) FSourceParameters.push_back(std::move(words[i]));
}

void TParametersParser::Construct() {
  ReadSourceParameters();
  DeriveEntries();
}

void TParametersParser::DeriveEntries() {
  FExistingFileNames.clear();
  FParameterKeyValues.clear();
  for (const auto& word : FSourceParameters) {
    // No else here: a word that starts with "--" and also names an existing file lands in both
    // lists.
    if (parameters_parser::FileExists(word)) FExistingFileNames.push_back(word);
    if (word.size() < 2 || word[0] != '-' || word[1] != '-') continue;
    const std::string_view rest = std::string_view(word).substr(2);
    // Only the first "=" splits: "--a=b=c" gives key "a" and value "b=c". A bare "--" gives an
    // entry with an empty key and value.
    const auto eq = rest.find('=');
    // An "=" right at the start belongs to the key ("--=x" has the key "=x").
    if (eq != std::string_view::npos && eq >= 1)
      FParameterKeyValues.emplace_back(std::string(rest.substr(0, eq)), std::string(rest.substr(eq + 1)));
    else FParameterKeyValues.emplace_back(std::string(rest), std::string());
  }
}

bool TParametersParser::HasKey(std::string_view key) const { return GetKeyValue(key) != nullptr; }

const TParameterKeyValue* TParametersParser::GetKeyValue(std::string_view key) const {
  for (const auto& entry : FParameterKeyValues)
    if (SameTextAscii(entry.Key(), key)) return &entry;
  return nullptr;
}

std::string TParametersParser::GetParamValue(std::string_view key, const std::string& ADefault) const {
  const auto* entry = GetKeyValue(key);
  if (!entry || entry->Value().empty()) return ADefault;
  return entry->Value();
}

std::int32_t TParametersParser::GetParamIntValue(std::string_view key, std::int32_t ADefault) const {
  const auto* entry = GetKeyValue(key);
  if (!entry) return ADefault;
  return StrToIntDef(entry->Value(), ADefault);
}

double TParametersParser::GetParamFloatValue(std::string_view key, double ADefault) const {
  const auto* entry = GetKeyValue(key);
  if (!entry) return ADefault;
  return StrToFloatDefInvariant(entry->Value(), ADefault);
}

bool TParametersParser::GetParamBoolValue(std::string_view key, bool ADefault) const {
  const auto* entry = GetKeyValue(key);
  if (!entry) return ADefault;
  const auto value = Trim(entry->Value());
  for (const char* word : {"1", "true", "yes", "on", "y", "t"})
    if (SameTextAscii(value, word)) return true;
  for (const char* word : {"0", "false", "no", "off", "n", "f"})
    if (SameTextAscii(value, word)) return false;
  // A bare "--key" has an empty value and ends here too, so its presence alone does not mean true;
  // HasKey tells that.
  return ADefault;
}

std::string TParametersParser::GetFileNameByExt(std::string_view AExt) const {
  std::string ext(AExt);
  // An empty extension gets no dot, so it equals the empty result of ExtractFileExt.
  if (!ext.empty() && ext.front() != '.') ext.insert(ext.begin(), '.');
  for (const auto& name : FExistingFileNames)
    if (SameTextAscii(parameters_parser::ExtractFileExt(name), ext)) return name;
  return {};
}

const std::string& TParametersParser::GetSourceParameter(int index) const {
  if (index < 0 || index >= SourceParametersCount())
    throw EStringListError(fmt::format("List index out of bounds ({})", index));
  return FSourceParameters[static_cast<std::size_t>(index)];
}

}  // namespace qvx
