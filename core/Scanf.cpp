/*
 * Matches a character stream against a scanf-like format and collects the converted values by
 * type. The character reader turns bytes or UTF-16 units into characters; Parse hands them one by
 * one to processChar, which matches literal format characters or passes them to startConversion
 * and continueValue. A finished value goes through storeValue into the value list, and the
 * character that ended it is then processed again against the next format item. The format
 * position, reading status and value text are parser fields that Parse resets on each call, while
 * the value list keeps growing across calls.
 */
#include "core/Scanf.h"

#include <deque>
#include <optional>

#include "core/NumberFormat.h"
#include "runtime/Format.h"
#include "runtime/Streams.h"
#include "runtime/Utf.h"

namespace qvx {

namespace scanf_detail {

// A character no input can hold: the current format character once the format is exhausted.
constexpr char32_t kEndOfFormat = 0xFFFFFFFF;

constexpr std::u32string_view kIntegerChars = U"0123456789";
constexpr std::u32string_view kFloatChars = U"0123456789-+.Ee";

char32_t blankIfWhitespace(char32_t c) { return TUnicodeCharArray::IsWhitespace(c) ? U' ' : c; }

// An unknown conversion makes startConversion fail the parse. The end-of-format character lands
// there too, so a format ending in a lone "%" never matches.
TInputValueType conversionType(char32_t c) {
  switch (c) {
    case U'd': return ivtInteger;
    case U'f': return ivtExtended;
    case U's': return ivtString;
    case U'[': return ivtChar;
    default: return ivtUnknown;
  }
}

void setChars(TUnicodeCharArray& target, std::u32string_view chars) {
  target.Clear();
  for (const char32_t c : chars) target.AddChar(c);
}

// Trims a copy, because converts calls this on a value that is still growing.
std::string trimmedText(const TUnicodeCharArray& value) {
  TUnicodeCharArray copy;
  copy.Assign(value);
  copy.Trim();
  return copy.AsString();
}

}  // namespace scanf_detail

// --- TUnicodeCharArray ---------------------------------------------------------

void TUnicodeCharArray::ensureCapacity(int needed) {
  if (needed <= static_cast<int>(FString.size())) return;
  // The size of FString is the capacity and FUsedCharCount the text length. Capacity grows in
  // blocks of 1024 and ends up above the need: 1 gives 1024, 1025 gives 2048.
  FString.resize(static_cast<std::size_t>(needed / 1024 * 1024 + 1024));
}

void TUnicodeCharArray::AddChar(char32_t AChar) {
  ensureCapacity(FUsedCharCount + 1);
  FString[static_cast<std::size_t>(FUsedCharCount++)] = AChar;
}

void TUnicodeCharArray::SetChar(char32_t AChar) {
  Clear();
  AddChar(AChar);
}

void TUnicodeCharArray::SetString(std::string_view AValue) {
  Clear();
  std::size_t pos = 0;
  while (pos < AValue.size()) AddChar(DecodeUtf8At(AValue, pos));
}

void TUnicodeCharArray::Assign(const TUnicodeCharArray& ASource) {
  // Clear runs before the source is read, so assigning an array to itself would lose its text.
  if (&ASource == this) return;
  Clear();
  ensureCapacity(ASource.FUsedCharCount);
  std::copy_n(ASource.FString.begin(), ASource.FUsedCharCount, FString.begin());
  FUsedCharCount = ASource.FUsedCharCount;
}

std::string TUnicodeCharArray::AsString() const {
  std::string result;
  result.reserve(static_cast<std::size_t>(FUsedCharCount));
  for (int i = 0; i < FUsedCharCount; ++i) AppendUtf8(result, FString[static_cast<std::size_t>(i)]);
  return result;
}

char32_t TUnicodeCharArray::GetItems(int AOneBasedIndex) const {
  // The bound is the used count, not the capacity: FString may hold leftover characters beyond it.
  if (AOneBasedIndex < 1 || AOneBasedIndex > FUsedCharCount) throw Exception("LIOB in " + ClassName());
  return FString[static_cast<std::size_t>(AOneBasedIndex - 1)];
}

// Returns a one-based position, or 0 when the character is not found. A start below 1 counts as 1.
int TUnicodeCharArray::OneBasedCharPos(char32_t AChar, int AStartPos) const {
  for (int i = std::max(AStartPos, 1); i <= FUsedCharCount; ++i)
    if (FString[static_cast<std::size_t>(i - 1)] == AChar) return i;
  return 0;
}

void TUnicodeCharArray::OneBasedCopy(const TUnicodeCharArray& ASource, int AStartPosOneBased, int ALength) {
  // Copying part of an array onto itself needs a second array, since Clear would empty the source
  // first.
  if (&ASource == this) {
    TUnicodeCharArray copy;
    copy.Assign(ASource);
    OneBasedCopy(copy, AStartPosOneBased, ALength);
    return;
  }
  Clear();
  // The length counts from the raised start: start -3 with length 2 copies characters 1 and 2.
  const int start = std::max(AStartPosOneBased, 1);
  for (int i = start; i <= ASource.FUsedCharCount && i < start + ALength; ++i)
    AddChar(ASource.FString[static_cast<std::size_t>(i - 1)]);
}

void TUnicodeCharArray::Trim() {
  int first = 0;
  while (first < FUsedCharCount && IsWhitespace(FString[static_cast<std::size_t>(first)])) ++first;
  int last = FUsedCharCount;
  while (last > first && IsWhitespace(FString[static_cast<std::size_t>(last - 1)])) --last;
  // The target lies before the source, so the forward copy is correct although the ranges overlap.
  if (first > 0) std::copy(FString.begin() + first, FString.begin() + last, FString.begin());
  FUsedCharCount = last - first;
}

// --- TInputValueList -----------------------------------------------------------

TInputValueList::TInputValueList(bool AExpectManyDuplicateStrings) {
  // Whether the dictionary exists is also the flag for sharing equal texts; Add and Clear test the
  // pointer.
  if (AExpectManyDuplicateStrings) FStringFlyweight = std::make_unique<TStringIndexDictionary>();
}

// With the dictionary, equal texts share one entry of FStrings: adding "a", "b", "a" gives
// descriptors with indexes 0, 1, 0 and two stored strings. Without it each call stores its own
// copy.
void TInputValueList::Add(const std::string& AValue) {
  std::int32_t index = 0;
  if (FStringFlyweight && FStringFlyweight->TryGetValue(AValue, index)) {
    FDescriptorList.Add(ivtString, index);
    return;
  }
  index = static_cast<std::int32_t>(FStrings.size());
  FStrings.push_back(AValue);
  if (FStringFlyweight) FStringFlyweight->Add(AValue, index);
  FDescriptorList.Add(ivtString, index);
}

void TInputValueList::Add(double AValue) {
  // Each double has its own allocation, so a pointer from GetPValueAsExtended stays valid while
  // the vector grows, until Clear.
  FPExtendeds.push_back(std::make_unique<double>(AValue));
  FDescriptorList.Add(ivtExtended, static_cast<std::int32_t>(FPExtendeds.size() - 1));
}

void TInputValueList::Add(std::int32_t AValue) { FDescriptorList.Add(ivtInteger, AValue); }

void TInputValueList::Add(char32_t AValue) { FDescriptorList.Add(ivtChar, static_cast<std::int32_t>(AValue)); }

void TInputValueList::Clear() {
  FDescriptorList.clear();
  FPExtendeds.clear();
  FStrings.clear();
  if (FStringFlyweight) FStringFlyweight->Clear();
}

void TInputValueList::Delete(int AIndex) {
  if (AIndex < 0 || AIndex >= Count()) throw EArgumentOutOfRangeException("Argument out of range");
  // Only the descriptor goes. The stored string or double stays, because other descriptors and the
  // dictionary refer to entries by index and would shift if one were erased.
  FDescriptorList.erase(FDescriptorList.begin() + AIndex);
}

TInputValueType TInputValueList::GetInputValueType(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EArgumentOutOfRangeException("Argument out of range");
  return FDescriptorList[static_cast<std::size_t>(AIndex)].FType;
}

// The typed getters go through here, so a wrong index or a wrong type raises before FValueOrIndex
// is read. That field holds the value itself for integers and characters, and an index into
// FStrings or FPExtendeds for the other two.
const TInputValueDescriptor& TInputValueList::descriptor(int AIndex, TInputValueType expected) const {
  const TInputValueType found = GetInputValueType(AIndex);
  if (found != expected) {
    // Indexed by the ordinal of the type, so the names must stay in the order of TInputValueType.
    static constexpr const char* kNames[] = {"unknown", "integer", "extended", "string", "char"};
    throw Exception(Format("Expected %s value, but found %d", {kNames[Ord(expected)], static_cast<int>(Ord(found))}));
  }
  return FDescriptorList[static_cast<std::size_t>(AIndex)];
}

std::int32_t TInputValueList::GetValueAsInteger(int AIndex) const {
  return descriptor(AIndex, ivtInteger).FValueOrIndex;
}

double TInputValueList::GetValueAsExtended(int AIndex) const { return *GetPValueAsExtended(AIndex); }

const double* TInputValueList::GetPValueAsExtended(int AIndex) const {
  return FPExtendeds[static_cast<std::size_t>(descriptor(AIndex, ivtExtended).FValueOrIndex)].get();
}

std::string TInputValueList::GetValueAsString(int AIndex) const {
  return FStrings[static_cast<std::size_t>(descriptor(AIndex, ivtString).FValueOrIndex)];
}

char32_t TInputValueList::GetValueAsChar(int AIndex) const {
  return static_cast<char32_t>(descriptor(AIndex, ivtChar).FValueOrIndex);
}

TVarRec TInputValueList::GetValueAsVarRec(int AIndex) const {
  switch (GetInputValueType(AIndex)) {
    case ivtInteger: return GetValueAsInteger(AIndex);
    case ivtExtended: return GetValueAsExtended(AIndex);
    case ivtString: return GetValueAsString(AIndex);
    case ivtChar: {
      // A character record holds one UTF-16 unit; a character beyond it cannot be one.
      const char32_t c = GetValueAsChar(AIndex);
      return static_cast<char16_t>(c <= 0xFFFF ? c : kReplacementChar);
    }
    case ivtUnknown: break;
  }
  throw Exception("Unknown input value type");
}

// --- Reading characters ----------------------------------------------------------

// Reads characters from a stream: UTF-8 bytes in byte mode (an invalid sequence
// gives U+FFFD), UTF-16 little-endian units in word mode (a lone surrogate gives
// U+FFFD). With rsUnknown the first two bytes decide the mode.
class TScanfParser::TCharReader {
public:
  TCharReader(TStream& stream, TReadStyle style) : FStream(stream), FStyle(style) {}

  TReadStyle Style() const { return FStyle; }

  bool Next(char32_t& c) {
    // Detection runs at most once, on the first character asked for, since detect always leaves a
    // definite style.
    if (FStyle == rsUnknown) detect();
    return FStyle == rsWord ? nextWord(c) : nextByte(c);
  }

private:
  void detect() {
    std::uint8_t b[2] = {};
    const auto n = FStream.Read(b, 2);
    // A second byte outside 9..127 is taken as the high byte of a UTF-16 unit: 41 00 selects word
    // mode, 31 32 byte mode. Fewer than two bytes also select byte mode. What was read is kept as
    // pending input, so the first character is not lost.
    if (n == 2 && (b[1] < 9 || b[1] > 127)) {
      FStyle = rsWord;
      FPendingUnit = static_cast<char16_t>(b[0] | (b[1] << 8));
      return;
    }
    FStyle = rsByte;
    for (std::int64_t i = 0; i < n; ++i) FPendingBytes.push_back(b[i]);
  }

  bool readByte(std::uint8_t& b) {
    if (!FPendingBytes.empty()) {
      b = FPendingBytes.front();
      FPendingBytes.pop_front();
      return true;
    }
    return FStream.Read(&b, 1) == 1;
  }

  bool readUnit(char16_t& u) {
    if (FPendingUnit) {
      u = *FPendingUnit;
      FPendingUnit.reset();
      return true;
    }
    std::uint8_t b[2];
    if (FStream.Read(b, 2) != 2) return false;  // a short read is the end of input
    u = static_cast<char16_t>(b[0] | (b[1] << 8));
    return true;
  }

  bool nextByte(char32_t& c) {
    std::uint8_t b = 0;
    if (!readByte(b)) return false;
    if (b < 0x80) {
      c = b;
      return true;
    }
    // The lead byte and the continuation bytes after it (a character has at most
    // four bytes) go to the UTF-8 decoder; the bytes it leaves start the next character.
    std::string bytes(1, static_cast<char>(b));
    std::uint8_t n = 0;
    while (bytes.size() < 4 && readByte(n)) {
      if ((n & 0xC0) != 0x80) {
        // This byte belongs to the next character. It goes to the front because it precedes
        // whatever is still pending.
        FPendingBytes.push_front(n);
        break;
      }
      bytes.push_back(static_cast<char>(n));
    }
    std::size_t used = 0;
    c = DecodeUtf8At(bytes, used);
    // Pushed back from last to first so that they come out in their original order, ahead of the
    // byte put back above. For E2 82 AC 80 the decoder uses three bytes and 80 is returned.
    for (std::size_t i = bytes.size(); i > used; --i) FPendingBytes.push_front(static_cast<std::uint8_t>(bytes[i - 1]));
    return true;
  }

  bool nextWord(char32_t& c) {
    char16_t u = 0;
    if (!readUnit(u)) return false;
    if (u >= 0xD800 && u <= 0xDBFF) {
      char16_t low = 0;
      if (readUnit(low)) {
        if (low >= 0xDC00 && low <= 0xDFFF) {
          // D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600, all in hexadecimal.
          c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00);
          return true;
        }
        // The unit after a lone high surrogate is a character of its own, or the start of one, and
        // is read next time.
        FPendingUnit = low;
      }
      c = kReplacementChar;
      return true;
    }
    c = (u >= 0xDC00 && u <= 0xDFFF) ? kReplacementChar : u;
    return true;
  }

  TStream& FStream;
  TReadStyle FStyle;
  // Input read ahead waits here and not in the stream, so after Parse the stream may stand past
  // the last character processed.
  std::deque<std::uint8_t> FPendingBytes;
  std::optional<char16_t> FPendingUnit;
};

// --- TScanfParser ----------------------------------------------------------------

TScanfParser::TScanfParser(bool AExpectManyDuplicateStrings) : FInputValueList(AExpectManyDuplicateStrings) {}

TScanfParser::~TScanfParser() = default;

// Turns each run of whitespace into one blank and drops it at both ends: "  %d   %s " becomes "%d
// %s". A trailing run stays pending and is never written. The single blanks fit the rule in
// processChar that skips repeated blanks of the input.
void TScanfParser::normalizeFormat(std::string_view AFormat) {
  FFormat.clear();
  std::size_t pos = 0;
  bool pendingBlank = false;
  while (pos < AFormat.size()) {
    const char32_t c = DecodeUtf8At(AFormat, pos);
    if (TUnicodeCharArray::IsWhitespace(c)) {
      pendingBlank = true;
      continue;
    }
    if (pendingBlank && !FFormat.empty()) FFormat += U' ';
    pendingBlank = false;
    FFormat += c;
  }
}

// FFormatIndex is the one-based position of FCurrentFormatChar, which makes it also the zero-based
// index of the character after it; readSet and prepareTerminatorSets rely on that.
void TScanfParser::advanceFormat() {
  ++FFormatIndex;
  if (FFormatIndex > static_cast<int>(FFormat.size())) {
    FEndOfFormat = true;
    FCurrentFormatChar = scanf_detail::kEndOfFormat;
  } else {
    FCurrentFormatChar = FFormat[static_cast<std::size_t>(FFormatIndex - 1)];
  }
}

// Returns the values converted by this call, or an empty array on a mismatch. Input that ends
// early is no mismatch in itself: "12" read with "%d,%d" gives just 12, so a caller has to check
// the count.
TVarArray TScanfParser::Parse(TStream& AStream, std::string_view AFormat, TReadStyle AReadStyle) {
  normalizeFormat(AFormat);
  if (FFormat.empty()) return {};
  // The list may already hold values of earlier calls; the result starts after them.
  const int startCount = FInputValueList.Count();
  FStream = &AStream;
  FReadStyle = AReadStyle;
  FFormatIndex = 1;
  FCurrentFormatChar = FFormat[0];
  FEndOfFormat = false;
  FInputStatus = isReadingGeneral;
  FInputValueType = ivtUnknown;
  // Acts as a preceding blank, so leading blanks of the input are skipped.
  FLastParsedChar = U' ';
  FValueString.Clear();

  TCharReader reader(AStream, AReadStyle);
  bool inputEnded = false;
  // A used-up format is not enough to stop: its last conversion may still be collecting
  // characters.
  while (!(FEndOfFormat && FInputStatus == isReadingGeneral)) {
    char32_t c = 0;
    if (!reader.Next(c)) {
      inputEnded = true;
      break;
    }
    if (!processChar(c)) return {};
  }
  FReadStyle = reader.Style();
  // The end of the input completes a value in progress, as if the next format
  // character had been read.
  if (inputEnded && (!FEndOfFormat || FInputStatus == isReadingValue))
    if (!processChar(FCurrentFormatChar)) return {};

  TVarArray result;
  for (int i = startCount; i < FInputValueList.Count(); ++i) result.push_back(FInputValueList.GetValueAsVarRec(i));
  return result;
}

// Processes one input character; false means the input does not fit the format. ASuspendBlankRule
// is set when a character that ended a value is processed again: it is already in FLastParsedChar,
// so a blank would be skipped as a repeat of itself. In "12 abc" with "%d %s" the blank ends 12
// and must then match the blank of the format.
bool TScanfParser::processChar(char32_t C, bool ASuspendBlankRule) {
  if (!ASuspendBlankRule) {
    if (C == U' ' && FLastParsedChar == U' ') return true;
    FLastParsedChar = C;
  }
  if (FInputStatus == isReadingGeneral) {
    if (FCurrentFormatChar != U'%') {
      // Once the format is used up this equals no input character, so a character left over after
      // the last value fails the parse: "12x" does not match "%d".
      const bool matches = C == FCurrentFormatChar;
      if (!FEndOfFormat) advanceFormat();
      return matches;
    }
    return startConversion(C);
  }
  return continueValue(C);
}

bool TScanfParser::readSet(TUnicodeCharArray& ASet) {
  // The set is every character after "[" up to the first "]".
  ASet.Clear();
  // In "%[abc]" the "[" is at one-based position 2, so the search starts at zero-based index 2,
  // the "a". Characters are taken literally: "a-z" allows only "a", "-" and "z".
  const auto close = FFormat.find(U']', static_cast<std::size_t>(FFormatIndex));
  if (close == std::u32string::npos) throw Exception("Format string containing [ does not contain a ].");
  for (auto i = static_cast<std::size_t>(FFormatIndex); i < close; ++i) ASet.AddChar(FFormat[i]);
  FFormatIndex = static_cast<int>(close) + 1;  // at the "]"
  return true;
}

// C is the first input character of the value, while the current format character is still the
// "%". Both advances happen before the terminator sets are built, because those depend on what
// follows the conversion.
bool TScanfParser::startConversion(char32_t C) {
  if (FEndOfFormat) return false;
  advanceFormat();  // the conversion character
  FInputValueType = scanf_detail::conversionType(FCurrentFormatChar);
  if (FInputValueType == ivtUnknown) return false;
  // Must run before the next advance, which then steps past the "]" instead of into the set.
  if (FInputValueType == ivtChar) readSet(FInputAllowedCharSet);
  advanceFormat();  // past the conversion
  FValueString.Clear();

  if (FInputValueType == ivtChar) {
    // A set conversion takes a single character; whitespace before it only puts the parser into
    // the reading state, and continueValue takes the next other character.
    if (TUnicodeCharArray::IsWhitespace(C)) {
      FInputStatus = isReadingValue;
      return true;
    }
    if (!FInputAllowedCharSet.Contains(C)) return false;
    FValueString.SetChar(C);
    return storeValue();
  }

  prepareTerminatorSets();
  // The value may end before its first character. With "%s,%d" and ",5" the comma ends an empty
  // text, which is stored, and then matches the literal comma. An empty number makes storeValue
  // fail instead.
  if (endsAtOnce(C)) {
    if (!storeValue()) return false;
    return processChar(C, true);
  }
  FValueString.SetChar(scanf_detail::blankIfWhitespace(C));
  FInputStatus = isReadingValue;
  return true;
}

// Adds C to the value or ends it. The value ends at the next format character; otherwise the
// terminator sets decide, or, when nothing follows in the format, whether the text still converts.
bool TScanfParser::continueValue(char32_t C) {
  if (FInputValueType == ivtChar && !TUnicodeCharArray::IsWhitespace(C)) {
    if (!FInputAllowedCharSet.Contains(C)) return false;
    FValueString.SetChar(C);
    return storeValue();
  }
  const char32_t c = scanf_detail::blankIfWhitespace(C);
  bool ends = c == FCurrentFormatChar;
  if (!ends) {
    if (FEndOfFormat) {
      switch (FInputValueType) {
        case ivtInteger:
        case ivtExtended: {
          if (TUnicodeCharArray::IsWhitespace(C)) {
            // Only a text that already converts can be ended by a bad character. After "12" an "x"
            // ends the number, but a lone "-" does not convert yet, so the "5" of "-5" is added.
            ends = true;
          } else if (converts(FValueString)) {
            // Tried on a copy, so FValueString stays unchanged if the character turns out not to
            // belong to it.
            TUnicodeCharArray longer;
            longer.Assign(FValueString);
            longer.AddChar(c);
            ends = !converts(longer);
          }
          break;
        }
        case ivtChar: ends = !FInputAllowedCharSet.Contains(C); break;
        default: break;  // a text takes the rest of the input
      }
    } else {
      ends = endsAtOnce(C);
    }
  }
  if (!ends) {
    FValueString.AddChar(c);
    return true;
  }
  if (!storeValue()) return false;
  // The character was only looked at to end the value; now it must fit the next format item.
  return processChar(C, true);
}

void TScanfParser::allowedSetOf(TInputValueType AType, const TUnicodeCharArray& ASet,
                                TUnicodeCharArray& AResult) const {
  switch (AType) {
    case ivtInteger: scanf_detail::setChars(AResult, scanf_detail::kIntegerChars); break;
    case ivtExtended: scanf_detail::setChars(AResult, scanf_detail::kFloatChars); break;
    case ivtChar: AResult.Assign(ASet); break;
    // Empty means no restriction to endsAtOnce, so a text accepts every character.
    default: AResult.Clear(); break;
  }
}

// Sets up the two sets endsAtOnce reads. For "%s%d" there is no allowed set and the digits force
// the end, so "abc12" gives "abc" and 12.
void TScanfParser::prepareTerminatorSets() {
  allowedSetOf(FInputValueType, FInputAllowedCharSet, FCharactersThatAllowContinuingParsing);
  FCharactersThatForceEndParsing.Clear();
  if (FEndOfFormat) return;
  if (FCurrentFormatChar != U'%') {
    FCharactersThatForceEndParsing.SetChar(FCurrentFormatChar);
    return;
  }
  // The next item is a conversion: its allowed set ends this value, unless it is
  // of the same type.
  const auto next = static_cast<std::size_t>(FFormatIndex);  // the character after "%"
  if (next >= FFormat.size()) return;
  const TInputValueType nextType = scanf_detail::conversionType(FFormat[next]);
  // With the same type on both sides, the first digit for "%d%d" would force the end of a number
  // that has not begun.
  if (nextType == ivtUnknown || nextType == FInputValueType) return;
  TUnicodeCharArray nextSet;
  if (nextType == ivtChar) {
    const auto close = FFormat.find(U']', next + 1);
    // Only looks ahead and leaves FFormatIndex alone; readSet raises for the missing "]" when
    // parsing gets there.
    if (close == std::u32string::npos) return;
    for (auto i = next + 1; i < close; ++i) nextSet.AddChar(FFormat[i]);
  }
  allowedSetOf(nextType, nextSet, FCharactersThatForceEndParsing);
}

bool TScanfParser::endsAtOnce(char32_t C) const {
  // Whitespace is left to continueValue, which compares it as a blank with the next format
  // character.
  if (TUnicodeCharArray::IsWhitespace(C)) return false;
  const auto& allowed = FCharactersThatAllowContinuingParsing;
  const auto& forcing = FCharactersThatForceEndParsing;
  return (!allowed.IsEmpty() && !allowed.Contains(C)) || (!forcing.IsEmpty() && forcing.Contains(C));
}

// Meant for the two number types: anything but ivtInteger is tested as a floating-point number.
bool TScanfParser::converts(const TUnicodeCharArray& AText) const {
  const std::string text = scanf_detail::trimmedText(AText);
  if (text.empty()) return false;
  if (FInputValueType == ivtInteger) {
    std::int32_t value = 0;
    return TryStrToInt(text, value);
  }
  double value = 0;
  return TryStrToFloatInvariant(text, value);
}

bool TScanfParser::storeValue() {
  // Comes first because the callers may process the ending character again, and processChar must
  // then treat it as a new format item, not as part of this value.
  FInputStatus = isReadingGeneral;
  switch (FInputValueType) {
    case ivtInteger: {
      const std::string text = scanf_detail::trimmedText(FValueString);
      if (text.empty()) return false;
      FInputValueList.Add(StrToInt(text));
      return true;
    }
    case ivtExtended: {
      const std::string text = scanf_detail::trimmedText(FValueString);
      if (text.empty()) return false;
      FInputValueList.Add(StrToFloatInvariant(text));
      return true;
    }
    // A text is stored untrimmed and may be empty, unlike the numbers.
    case ivtString: FInputValueList.Add(FValueString.AsString()); return true;
    case ivtChar:
      if (FValueString.IsEmpty()) return false;
      FInputValueList.Add(FValueString.GetItems(1));
      return true;
    case ivtUnknown: break;
  }
  return false;
}

// --- TScanf ------------------------------------------------------------------------

TScanf::TScanf() : FScanfParser(std::make_unique<TScanfParser>(true)) {}

// All calls share one parser, so its value list also keeps the values of earlier calls. The stream
// only views AString, which has to stay valid until Parse returns.
TVarArray TScanf::ParseString(std::string_view AString, std::string_view AFormat) {
  // The text is UTF-8: read it byte-wise, never guessing UTF-16 from its bytes.
  TMemoryViewStream stream(AString.data(), static_cast<std::int64_t>(AString.size()));
  return FScanfParser->Parse(stream, AFormat, rsByte);
}

std::string TScanf::wideCharText(char16_t AChar) { return Utf16ToUtf8(std::u16string(1, AChar)); }

void TScanf::raiseMismatch(const TVarRec& AValue) {
  throw Exception("TScanf.StoreArrayValue: a value of kind " + std::string(EnumName(AValue.VType())) +
                  " cannot be stored in a variable of this type");
}

void TScanf::raiseInvalidVType() { throw Exception("TScanf.StoreArrayValue: invalid VType encountered"); }

}  // namespace qvx
