// TMemIniFile: an INI text held in memory. Sections and keys keep their order
// and are found without regard to ASCII letter case; lines are trimmed, blanks
// around "=" are dropped and lines starting with ";" are comments. A file is
// read in the encoding its byte-order mark names (UTF-8, UTF-16 in either byte
// order); without one as UTF-8, or in the ANSI code page when the bytes are no
// UTF-8. It is written in UTF-8 with a byte-order mark, lines ended by CR LF and
// a blank line after each section. Finding a section or a key costs O(1)
// whatever their number: indexes by name are kept beside the ordered lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/NameIndex.h"
#include "runtime/Object.h"

namespace qvx {

// Text bytes decoded by their byte-order mark (UTF-8, UTF-16 in either byte
// order); without one as UTF-8, or in the ANSI code page when they are no UTF-8.
std::string DecodeTextBytes(std::string_view ABytes);

class TMemIniFile : public TObject {
public:
  TMemIniFile() = default;
  std::string ClassName() const override { return "TMemIniFile"; }

  // Replaces the content by the file's. Raises EFOpenError when the file cannot be read.
  void LoadFromFile(const std::string& AFileName);
  // Replaces the content by the text's.
  void SetText(std::string_view AText);
  // The content as text (UTF-8, CR LF).
  std::string GetText() const;
  // Writes the content to the file (UTF-8 with byte-order mark), replacing it.
  // Raises EFCreateError when the file cannot be written.
  void UpdateFile(const std::string& AFileName) const;

  bool SectionExists(std::string_view ASection) const;
  bool ValueExists(std::string_view ASection, std::string_view AIdent) const;
  std::vector<std::string> ReadSections() const;
  std::vector<std::string> ReadSection(std::string_view ASection) const;
  std::string ReadString(std::string_view ASection, std::string_view AIdent, std::string_view ADefault) const;
  // The value as an integer (decimal, or hexadecimal written "$FF" or "0xFF");
  // ADefault when it is missing or no integer.
  std::int32_t ReadInteger(std::string_view ASection, std::string_view AIdent, std::int32_t ADefault) const;
  // Line breaks in the value become blanks, so that a value never spills into
  // keys or sections of its own.
  void WriteString(std::string_view ASection, std::string_view AIdent, std::string_view AValue);
  void WriteInteger(std::string_view ASection, std::string_view AIdent, std::int64_t AValue);
  void EraseSection(std::string_view ASection);
  // Erases every section whose name AErase(name) answers true for, in one pass
  // (erasing them one by one costs a pass over the sections each).
  template <class F>
  void EraseSections(F&& AErase) {
    std::erase_if(FSections, [&](const TSection& ASection) { return AErase(std::as_const(ASection.Name)); });
    FSectionIndex.Reset();
  }
  void Clear() {
    FSections.clear();
    FSectionIndex.Reset();
  }

private:
  struct TSection {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Values;
    TNameIndex KeyIndex;
    // The position of the first key named AIdent, or TNameIndex::npos.
    std::size_t Find(std::string_view AIdent) const;
  };
  const TSection* findSection(std::string_view ASection) const;
  TSection& addSection(std::string_view ASection);

  std::vector<TSection> FSections;
  TNameIndex FSectionIndex;
};

}  // namespace qvx
