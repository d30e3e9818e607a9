// The program's command line, read once: its words, the words that name
// existing files, and the "--key=value" entries that the rest of the program
// asks for by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Object.h"

namespace qvx {

// One "--key[=value]" word of the command line.
class TParameterKeyValue {
public:
  TParameterKeyValue(std::string key, std::string value) : FKey(std::move(key)), FValue(std::move(value)) {}

  const std::string& Key() const noexcept { return FKey; }
  const std::string& Value() const noexcept { return FValue; }

private:
  std::string FKey;
  std::string FValue;
};

// Splits a raw command-line text into words the way the run time splits a
// process's command line: blanks and control characters separate words, a double
// quote starts or ends a stretch in which blanks belong to the word, the quotes
// themselves are dropped, there is no escape character, and a word that comes out
// empty (two double quotes alone) gives no word.
std::vector<std::string> SplitCommandLine(std::string_view text);

// The process-wide command-line parser. It is created on the first GetParser call
// and never re-reads the command line.
class TParametersParser : public TObject {
public:
  // Always raises: the parser is process-wide, GetParser gives it.
  TParametersParser();
  ~TParametersParser() override;
  TParametersParser(const TParametersParser&) = delete;
  TParametersParser& operator=(const TParametersParser&) = delete;

  std::string ClassName() const override { return "TParametersParser"; }

  // The singleton, created on first call. Safe to call from any thread.
  static TParametersParser& GetParser();
  // Frees the singleton (unit finalisation); the next GetParser reads the command line again.
  static void FreeParser();

  // True when some "--" word has this key (ASCII case-insensitive).
  bool HasKey(std::string_view key) const;
  // The first entry whose key equals `key` (ASCII case-insensitive); nullptr when none.
  const TParameterKeyValue* GetKeyValue(std::string_view key) const;
  const TParameterKeyValue* KeyValue(std::string_view key) const { return GetKeyValue(key); }

  // The entry's value; ADefault when the key is absent or its value is empty.
  std::string GetParamValue(std::string_view key, const std::string& ADefault) const;
  // The value as a 32-bit integer; ADefault when absent or not an integer.
  std::int32_t GetParamIntValue(std::string_view key, std::int32_t ADefault) const;
  // The value as a number with "." as decimal point; ADefault when absent or not a number.
  double GetParamFloatValue(std::string_view key, double ADefault) const;
  // The value as a Boolean word (1/true/yes/on/y/t, 0/false/no/off/n/f, any case,
  // surrounding blanks ignored); ADefault when absent, empty or another word.
  bool GetParamBoolValue(std::string_view key, bool ADefault) const;
  // The first existing file name whose extension equals AExt (with or without its
  // leading dot, ASCII case-insensitive); an empty AExt finds a name without extension.
  std::string GetFileNameByExt(std::string_view AExt) const;

  // Full path of the program's executable (command-line word 0).
  const std::string& ExeName() const noexcept { return FExeName; }
  // Every word that names an existing file, in command-line order.
  const std::vector<std::string>& ExistingFileNames() const noexcept { return FExistingFileNames; }
  // One entry per "--" word, in command-line order.
  const std::vector<TParameterKeyValue>& ParameterKeyValues() const noexcept { return FParameterKeyValues; }
  // The command-line words after the program itself.
  int SourceParametersCount() const noexcept { return static_cast<int>(FSourceParameters.size()); }
  // Source parameter `index` (zero-based); raises EStringListError outside 0..count-1.
  const std::string& GetSourceParameter(int index) const;
  const std::string& SourceParameters(int index) const { return GetSourceParameter(index); }

protected:
  struct TConstructTag {};
  // Empty parser; Construct() then reads and derives (so that an overridden
  // ReadSourceParameters is the one called).
  explicit TParametersParser(TConstructTag) noexcept {}
  // A parser over given words (word 0, the program, not among them); empty words are dropped.
  TParametersParser(std::string exeName, std::vector<std::string> words);

  // Fills FExeName and FSourceParameters; the default reads the process's command line.
  virtual void ReadSourceParameters();
  // ReadSourceParameters, then the derivation of file names and key entries.
  void Construct();

  // Installs `parser` as the singleton and returns the one it replaces (may be
  // null). For tests, which put a parser with chosen words in place for a while.
  static std::unique_ptr<TParametersParser> ExchangeParser(std::unique_ptr<TParametersParser> parser);

  std::string FExeName;
  std::vector<std::string> FSourceParameters;

private:
  void DeriveEntries();

  std::vector<std::string> FExistingFileNames;
  std::vector<TParameterKeyValue> FParameterKeyValues;
};

}  // namespace qvx
