/*
 * Splits a command into highlight ranges and, for Scintilla, turns those ranges into byte runs.
 * Both builders add one range per token, then may add one for text left behind the last token.
 * Colours and font styles come from one table, and the Scintilla token styles are numbered by its
 * rows. Rich-edit ranges can then be closed up with Optimize, while Scintilla ranges go to
 * ScintillaStyleRuns together with the line they were built from, because their positions are
 * converted against that text.
 */
#include "ui/commandline/CommandLineHighlighting.h"

#include <algorithm>

#include "commands/QvxTokenizer.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"

namespace qvx {

namespace command_line_highlighting {

// Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass as blanks without the
// cast. Control characters do count as blank.
bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The UTF-16 length of a line, as the tokenizer counts it.
std::int32_t Utf16Size(std::string_view AText) { return static_cast<std::int32_t>(Utf16Length(AText)); }

}  // namespace command_line_highlighting

const ClassInfo& THighlightOptions_Virtual::StaticClassType() {
  static const ClassInfo info("THighlightOptions_Virtual", nullptr);
  return info;
}

bool THighlightOptions_Virtual::SameSettingsAs(const THighlightOptions_Virtual& AOther) const {
  return FErrorType == AOther.FErrorType;
}

std::string THighlightOptions_Virtual::AsText() const {
  return Format("Start=%d End=%d ErrorType=%d", {FStartPos, FEndPos, static_cast<int>(FErrorType)});
}

// The class test must precede the static_cast, because the inherited test compares only error
// types.
bool THighlightOptionsRTF::SameSettingsAs(const THighlightOptions_Virtual& AOther) const {
  if (!inherited::SameSettingsAs(AOther) || !AOther.ClassType().InheritsFrom(ClassType())) return false;
  const auto& other = static_cast<const THighlightOptionsRTF&>(AOther);
  return FFontColor == other.FFontColor && FStyles == other.FStyles;
}

bool THighlightOptionsScintilla::SameSettingsAs(const THighlightOptions_Virtual& AOther) const {
  if (!inherited::SameSettingsAs(AOther) || !AOther.ClassType().InheritsFrom(ClassType())) return false;
  return FStyle == static_cast<const THighlightOptionsScintilla&>(AOther).FStyle;
}

std::string THighlightOptionsList::AsText() const {
  std::string text;
  for (std::size_t i = 0; i < FItems.size(); ++i)
    text += Format("%d. %s", {static_cast<int>(i), FItems[i]->AsText()}) + "\r\n";
  return text;
}

// The first pass relies on excluded ends: 0-3, 4-5 and 6-7 become 0-4, 4-6 and 6-7. A range with
// an error keeps its end, so the pass does not spread its mark over the gap behind it.
void THighlightOptionsList::Optimize() {
  for (std::size_t i = 0; i + 1 < FItems.size(); ++i)
    if (!FItems[i]->HasError()) FItems[i]->SetEndPos(FItems[i + 1]->StartPos());
  // Going backwards keeps the remaining indexes valid after an erase and folds a series of equal
  // ranges step by step into its first. Index 0 is not visited, so a lone empty range stays.
  for (std::size_t i = FItems.size(); i-- > 1;) {
    THighlightOptions_Virtual& item = *FItems[i];
    if (item.SameSettingsAs(*FItems[i - 1]) || item.StartPos() == item.EndPos()) {
      FItems[i - 1]->SetEndPos(item.EndPos());
      FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Row order also sets the numbers in ScintillaTokenStyles, so inserting a row renumbers those
// after it. With blue in the high byte, 0xFF0000 is blue and 0x000080 a dark red.
const std::vector<THLSettings>& THLSettingsManager::Table() {
  static const std::vector<THLSettings> table{
      {&TTokenDataOperand::StaticClassType(), 0x000000, {TFontStyle::fsBold}},
      {&TTokenDataIdentifier::StaticClassType(), 0x800000, {}},
      {&TTokenDataUserVar::StaticClassType(), 0x000000, {}},
      {&TTokenDataInteger::StaticClassType(), 0x008000, {}},
      {&TTokenDataDouble::StaticClassType(), 0x000080, {}},
      {&TTokenDataText::StaticClassType(), 0xFF0000, {TFontStyle::fsItalic}},
      {&TTokenDataComment::StaticClassType(), 0x808080, {TFontStyle::fsItalic}},
      {&TTokenDataExternalInterpreter::StaticClassType(), 0x000000, {TFontStyle::fsBold, TFontStyle::fsItalic}},
  };
  return table;
}

THLSettings THLSettingsManager::GetForClass(const ClassInfo& AClass) {
  for (const THLSettings& row : Table())
    if (AClass.InheritsFrom(*row.DataClass)) return row;
  return {&AClass, cle_colors::Black, {}};
}

THLSettings THLSettingsManager::GetForObject(const TTokenData& AData) { return GetForClass(AData.ClassType()); }

THighlightOptionsList BuildRichEditHighlights(const std::string& ACommand, bool ASuccessful, std::int32_t AErrorPos) {
  THighlightOptionsList list;
  TQvxTokenizer tokenizer(ACommand);
  for (int i = 0; i < tokenizer.TokenCount(); ++i) {
    const TQvxToken& token = tokenizer.GetToken(i);
    auto& range = list.Add<THighlightOptionsRTF>();
    range.SetStartPos(token.OriginalPosition() - 1);
    range.SetEndPos(token.OriginalEnd());
    // The error position is 1-based and the start 0-based, hence the strict test on the left:
    // position 5 hits the range 4-5 but not 5-6.
    range.SetErrorType(AErrorPos > range.StartPos() && AErrorPos <= range.EndPos() ? hleExecution : hleNone);
    const THLSettings settings = THLSettingsManager::GetForObject(*token.Data());
    range.SetFontColor(settings.FontColor);
    range.SetStyles(settings.FontStyles);
  }
  const std::int32_t length = command_line_highlighting::Utf16Size(ACommand);
  // Without tokens the last end is -1, so even an empty command passes this test and yields the
  // empty range 0-0.
  if (length != list.LastTokenEndPos()) {
    const std::int32_t start = list.LastTokenEndPos() + 1;
    auto& rest = list.Add<THighlightOptionsRTF>();
    rest.SetStartPos(std::min(start, length));
    rest.SetEndPos(length);
    rest.SetErrorType(ASuccessful ? hleToken : hleExecution);
    rest.SetFontColor(cle_colors::Black);
  }
  return list;
}

const TTokenDataClassToStyle& ScintillaTokenStyles() {
  static const TTokenDataClassToStyle styles = [] {
    TTokenDataClassToStyle map;
    std::int32_t style = 20;
    for (const THLSettings& row : THLSettingsManager::Table()) map.emplace(row.DataClass, style++);
    return map;
  }();
  return styles;
}

THighlightOptionsList BuildScintillaHighlights(const std::string& ALine, std::int32_t AErrorPos,
                                               const TTokenDataClassToStyle& AClassToStyle) {
  using namespace command_line_highlighting;
  THighlightOptionsList list;
  TQvxTokenizer tokenizer(ALine);
  for (int i = 0; i < tokenizer.TokenCount(); ++i) {
    const TQvxToken& token = tokenizer.GetToken(i);
    auto& range = list.Add<THighlightOptionsScintilla>();
    range.SetStartPos(token.OriginalPosition());
    range.SetEndPos(token.OriginalEnd());
    range.SetErrorType(range.StartPos() <= AErrorPos && AErrorPos <= range.EndPos() ? hleExecution : hleNone);
    // The lookup is by exact class, so a descendant of a listed class gets style 0 here, although
    // GetForClass would find its ancestor's row.
    const auto style = AClassToStyle.find(&token.Data()->ClassType());
    range.SetStyle(style == AClassToStyle.end() ? 0 : style->second);
  }
  const std::int32_t length = Utf16Size(ALine);
  if (length != list.LastTokenEndPos()) {
    // The text the tokenizer did not take, without its blanks at either end.
    std::int32_t start = list.Count() == 0 ? 1 : list.LastTokenEndPos() + 1;
    std::int32_t end = length;
    auto charAt = [&](std::int32_t APos) {  // 1-based UTF-16 position -> its first byte
      return ALine[Utf16IndexToByteOffset(ALine, static_cast<std::size_t>(APos - 1))];
    };
    while (start <= end && IsBlankByte(charAt(start))) ++start;
    while (end >= start && IsBlankByte(charAt(end))) --end;
    if (start <= end) {
      auto& rest = list.Add<THighlightOptionsScintilla>();
      rest.SetStartPos(start);
      rest.SetEndPos(end);
      rest.SetErrorType(AErrorPos <= 0 ? hleToken : hleExecution);
    }
  }
  return list;
}

// Runs are issued up to styledEnd and the next one begins there, so overlapping ranges cannot
// style a byte twice. For "é 5" with the single range 3-3, bytes 0 to 2 form a gap run and byte 3
// the styled run. Bytes behind the last range get no run.
std::vector<TScintillaStyleRun> ScintillaStyleRuns(std::string_view ALine, const THighlightOptionsList& AList) {
  std::vector<TScintillaStyleRun> runs;
  std::size_t styledEnd = 0;
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(ALine[i]); };
  for (int i = 0; i < AList.Count(); ++i) {
    const THighlightOptions_Virtual& range = AList.Items(i);
    const std::int32_t style = range.ClassType().InheritsFrom(THighlightOptionsScintilla::StaticClassType())
                                   ? static_cast<const THighlightOptionsScintilla&>(range).Style()
                                   : 0;
    const std::size_t first =
        Utf16IndexToByteOffset(ALine, static_cast<std::size_t>(std::max<std::int32_t>(range.StartPos() - 1, 0)));
    if (first > styledEnd) {
      runs.push_back({styledEnd, first - styledEnd, 0, hleNone});
      styledEnd = first;
    }
    // Step back from a continuation byte to its lead byte.
    std::size_t pos = styledEnd;
    // Characters must be counted from a lead byte. Only pos moves back, by at most three bytes,
    // while the run still starts at styledEnd.
    if (pos < ALine.size() && (byteAt(pos) & 0xC0) == 0x80) {
      int steps = 0;
      for (;;) {
        if (steps == 3)
          throw EEncodingError(
              "Malformed UTF-8 input: backed down from a multibyte character for more than three bytes");
        if (pos == 0 || byteAt(pos - 1) < 0x80)
          throw EEncodingError(
              "Malformed UTF-8 input: backed down from a multibyte character to a singlebyte one rather than a "
              "leading byte");
        --pos;
        ++steps;
        if ((byteAt(pos) & 0xC0) == 0xC0) break;
      }
    }
    // Step over the range's characters; a four-byte character counts two units.
    std::int64_t units = static_cast<std::int64_t>(range.EndPos()) - range.StartPos() + 1;
    // A range ending inside a surrogate pair takes the whole character and leaves units at -1, so
    // the test is for more than zero.
    while (units > 0 && pos < ALine.size()) {
      const unsigned char lead = byteAt(pos);
      const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      pos = std::min(pos + length, ALine.size());
      units -= length == 4 ? 2 : 1;
    }
    if (pos > styledEnd) {
      runs.push_back({styledEnd, pos - styledEnd, style, range.ErrorType()});
      styledEnd = pos;
    }
  }
  return runs;
}

}  // namespace qvx
