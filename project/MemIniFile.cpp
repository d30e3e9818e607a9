#include "project/MemIniFile.h"

#include <fstream>
#include <iterator>

#include "core/TextHelpers.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"

namespace qvx {

std::string DecodeTextBytes(std::string_view ABytes) {
  if (ABytes.size() >= 3 && ABytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(ABytes.substr(3));
  if (ABytes.size() >= 2 && (ABytes.substr(0, 2) == "\xFF\xFE" || ABytes.substr(0, 2) == "\xFE\xFF")) {
    const bool little = ABytes[0] == '\xFF';
    std::u16string units;
    for (std::size_t i = 2; i + 1 < ABytes.size(); i += 2) {
      const auto lo = static_cast<unsigned char>(ABytes[little ? i : i + 1]);
      const auto hi = static_cast<unsigned char>(ABytes[little ? i + 1 : i]);
      units.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
    return Utf16ToUtf8(units);
  }
  return DecodeUTF8OrAnsi(ABytes);
}

namespace mem_ini_file {

std::string WithoutLineBreaks(std::string_view AText) {
  std::string result(AText);
  for (auto& c : result)
    if (c == '\r' || c == '\n') c = ' ';
  return result;
}

}  // namespace mem_ini_file

using namespace mem_ini_file;

void TMemIniFile::LoadFromFile(const std::string& AFileName) {
  std::ifstream in(AFileName, std::ios::binary);
  if (!in) throw EFOpenError(Format("Cannot open file \"%s\"", {AFileName}));
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EFOpenError(Format("Cannot open file \"%s\"", {AFileName}));
  SetText(DecodeTextBytes(bytes));
}

void TMemIniFile::SetText(std::string_view AText) {
  Clear();
  TSection* current = nullptr;
  std::size_t pos = 0;
  while (pos <= AText.size()) {
    std::size_t end = AText.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = AText.size();
    const std::string_view line = Trim(AText.substr(pos, end - pos));
    pos = end + 1;
    if (end < AText.size() && AText[end] == '\r' && pos < AText.size() && AText[pos] == '\n') ++pos;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      current = &addSection(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    if (!current) continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) current->Values.emplace_back(std::string(line), std::string());
    else current->Values.emplace_back(std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1))));
  }
}

std::string TMemIniFile::GetText() const {
  std::string text;
  for (const auto& section : FSections) {
    text += "[" + section.Name + "]\r\n";
    for (const auto& [key, value] : section.Values) text += key + "=" + value + "\r\n";
    text += "\r\n";
  }
  return text;
}

void TMemIniFile::UpdateFile(const std::string& AFileName) const {
  std::ofstream out(AFileName, std::ios::binary | std::ios::trunc);
  if (!out) throw EFCreateError(Format("Cannot create file \"%s\"", {AFileName}));
  const std::string bytes = "\xEF\xBB\xBF" + GetText();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw EFCreateError(Format("Cannot create file \"%s\"", {AFileName}));
}

std::size_t TMemIniFile::TSection::Find(std::string_view AIdent) const {
  return KeyIndex.Find(AIdent, Values.size(), [&](std::size_t i) -> std::string_view { return Values[i].first; });
}

const TMemIniFile::TSection* TMemIniFile::findSection(std::string_view ASection) const {
  const std::size_t i = FSectionIndex.Find(ASection, FSections.size(),
                                           [&](std::size_t k) -> std::string_view { return FSections[k].Name; });
  return i == TNameIndex::npos ? nullptr : &FSections[i];
}

TMemIniFile::TSection& TMemIniFile::addSection(std::string_view ASection) {
  if (const TSection* section = findSection(ASection)) return const_cast<TSection&>(*section);
  FSections.push_back({std::string(ASection), {}, {}});
  return FSections.back();
}

bool TMemIniFile::SectionExists(std::string_view ASection) const { return findSection(ASection) != nullptr; }

bool TMemIniFile::ValueExists(std::string_view ASection, std::string_view AIdent) const {
  const auto* section = findSection(ASection);
  return section && section->Find(AIdent) != TNameIndex::npos;
}

std::vector<std::string> TMemIniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const auto& section : FSections) names.push_back(section.Name);
  return names;
}

std::vector<std::string> TMemIniFile::ReadSection(std::string_view ASection) const {
  std::vector<std::string> keys;
  if (const auto* section = findSection(ASection))
    for (const auto& [key, value] : section->Values) keys.push_back(key);
  return keys;
}

std::string TMemIniFile::ReadString(std::string_view ASection, std::string_view AIdent,
                                    std::string_view ADefault) const {
  if (const auto* section = findSection(ASection)) {
    const std::size_t i = section->Find(AIdent);
    if (i != TNameIndex::npos) return section->Values[i].second;
  }
  return std::string(ADefault);
}

std::int32_t TMemIniFile::ReadInteger(std::string_view ASection, std::string_view AIdent, std::int32_t ADefault) const {
  return StrToIntDef(ReadString(ASection, AIdent, ""), ADefault);
}

void TMemIniFile::WriteString(std::string_view ASection, std::string_view AIdent, std::string_view AValue) {
  auto& section = addSection(ASection);
  const std::string value = WithoutLineBreaks(AValue);
  const std::size_t i = section.Find(AIdent);
  if (i != TNameIndex::npos) {
    section.Values[i].second = value;
    return;
  }
  section.Values.emplace_back(WithoutLineBreaks(AIdent), value);
}

void TMemIniFile::WriteInteger(std::string_view ASection, std::string_view AIdent, std::int64_t AValue) {
  WriteString(ASection, AIdent, std::to_string(AValue));
}

void TMemIniFile::EraseSection(std::string_view ASection) {
  if (const TSection* section = findSection(ASection)) {
    FSections.erase(FSections.begin() + (section - FSections.data()));
    FSectionIndex.Reset();
  }
}

}  // namespace qvx
