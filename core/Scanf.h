// Formatted text input: reads values out of a text or a stream according to a
// small scanf-like format and stores them into the caller's variables.
//
//   int major = 0, minor = 0, pack = 0, build = 0;
//   int n = TScanf::ScanString("2023.2.0.1234", "%d.%d.%d.%d", major, minor, pack, build);  // 4
//
// Format language (runs of blanks and control characters in the format count as
// one blank; the format is trimmed):
//   %d       an integer of the digits 0-9 (no sign)
//   %f       a number of the characters 0-9 - + . E e, in the invariant format
//   %s       a text
//   %[abc]   exactly one character of the set (every character up to the first "]")
//   other    a literal that the next input character must equal; a blank in the
//            format matches one blank, and runs of blanks in the input count as one
// A "%" followed by anything else makes the scan fail. A scan that fails, or that
// leaves input unread after its last value (even a blank), reads no values at
// all; input after a final literal is not read. Numbers that cannot be converted
// (a minus sign between two digits for %f) raise EConvertError.
//
// Input: a text is read as UTF-8. A stream is read as UTF-8 bytes (rsByte) or
// UTF-16 little-endian units (rsWord); with rsUnknown the mode is guessed from the
// first two bytes (a second byte below 9 or above 127 means UTF-16), which suits
// UTF-16 files and plain ASCII but can mistake UTF-8 text with a non-ASCII second
// character for UTF-16, so callers that know the encoding say so.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/Dictionary.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"
#include "runtime/VarRec.h"

namespace qvx {

class TStream;

#define QVX_INPUT_VALUE_TYPE(X) X(ivtUnknown) X(ivtInteger) X(ivtExtended) X(ivtString) X(ivtChar)
QVX_ENUM(TInputValueType, std::uint8_t, QVX_INPUT_VALUE_TYPE)
#undef QVX_INPUT_VALUE_TYPE
using enum TInputValueType;

#define QVX_INPUT_STATUS(X) X(isReadingGeneral) X(isReadingValue)
QVX_ENUM(TInputStatus, std::uint8_t, QVX_INPUT_STATUS)
#undef QVX_INPUT_STATUS
using enum TInputStatus;

#define QVX_READ_STYLE(X) X(rsUnknown) X(rsByte) X(rsWord)
QVX_ENUM(TReadStyle, std::uint8_t, QVX_READ_STYLE)
#undef QVX_READ_STYLE
using enum TReadStyle;

using TVarArray = std::vector<TVarRec>;

// A growable buffer of characters (Unicode code points). The storage only grows:
// when more than its length is needed it becomes the needed count rounded down to
// a multiple of 1024, plus 1024.
class TUnicodeCharArray : public TObject {
public:
  std::string ClassName() const override { return "TUnicodeCharArray"; }

  void Clear() { FUsedCharCount = 0; }
  void AddChar(char32_t AChar);
  // The content becomes that one character.
  void SetChar(char32_t AChar);
  // The content becomes the characters of the UTF-8 text.
  void SetString(std::string_view AValue);
  void Assign(const TUnicodeCharArray& ASource);
  // The content as UTF-8.
  std::string AsString() const;
  // Raises Exception "LIOB in TUnicodeCharArray" for an index below 1 or beyond the count.
  char32_t GetItems(int AOneBasedIndex) const;
  // 1-based position of the first occurrence at or after AStartPos; 0 when absent.
  int OneBasedCharPos(char32_t AChar, int AStartPos = 1) const;
  bool Contains(char32_t AChar) const { return OneBasedCharPos(AChar) > 0; }
  // The content becomes the part of ASource from that position, at most ALength
  // characters (empty when the position lies beyond ASource).
  void OneBasedCopy(const TUnicodeCharArray& ASource, int AStartPosOneBased, int ALength);
  // Drops characters with codes up to 32 at both ends.
  void Trim();
  static bool IsWhitespace(char32_t AChar) { return AChar <= 32; }

  int Count() const { return FUsedCharCount; }
  bool IsEmpty() const { return FUsedCharCount == 0; }
  int Capacity() const { return static_cast<int>(FString.size()); }

private:
  void ensureCapacity(int needed);

  std::vector<char32_t> FString;
  int FUsedCharCount = 0;
};

struct TInputValueDescriptor {
  TInputValueType FType = ivtUnknown;
  // The integer itself, the character code, or an index into the double or text list.
  std::int32_t FValueOrIndex = 0;
};

class TInputValueDescriptorList : public std::vector<TInputValueDescriptor> {
public:
  void Add(TInputValueType AType, std::int32_t AIndex) { push_back({AType, AIndex}); }
};

using TStringIndexDictionary = TDictionary<std::string, std::int32_t>;

// The values read, in order.
class TInputValueList : public TObject {
public:
  // With AExpectManyDuplicateStrings an identical text is stored once.
  explicit TInputValueList(bool AExpectManyDuplicateStrings = false);
  std::string ClassName() const override { return "TInputValueList"; }

  void Add(const std::string& AValue);
  void Add(double AValue);
  void Add(std::int32_t AValue);
  void Add(char32_t AValue);
  void Clear();
  // Removes the descriptor only.
  void Delete(int AIndex);
  int Count() const { return static_cast<int>(FDescriptorList.size()); }

  TInputValueType GetInputValueType(int AIndex) const;
  // Each raises Exception "Expected <kind> value, but found %d" (the found type's
  // ordinal) for a value of another type.
  std::int32_t GetValueAsInteger(int AIndex) const;
  double GetValueAsExtended(int AIndex) const;
  const double* GetPValueAsExtended(int AIndex) const;
  std::string GetValueAsString(int AIndex) const;
  char32_t GetValueAsChar(int AIndex) const;

  // The value as a variant record: vkInteger, vkExtended, vkUnicodeString or vkWideChar.
  TVarRec GetValueAsVarRec(int AIndex) const;

private:
  const TInputValueDescriptor& descriptor(int AIndex, TInputValueType expected) const;

  TInputValueDescriptorList FDescriptorList;
  std::vector<std::unique_ptr<double>> FPExtendeds;
  std::vector<std::string> FStrings;
  std::unique_ptr<TStringIndexDictionary> FStringFlyweight;
};

class TScanfParser : public TObject {
public:
  explicit TScanfParser(bool AExpectManyDuplicateStrings = false);
  ~TScanfParser() override;
  std::string ClassName() const override { return "TScanfParser"; }

  // Parses the stream from its position; returns the values this call read (an
  // empty result when the scan fails). Raises Exception "Format string containing
  // [ does not contain a ]." and the conversion errors of numbers.
  TVarArray Parse(TStream& AStream, std::string_view AFormat, TReadStyle AReadStyle = rsUnknown);
  // Values in the list (of all calls).
  int Count() const { return FInputValueList.Count(); }
  const TInputValueList& InputValueList() const { return FInputValueList; }

private:
  class TCharReader;

  void normalizeFormat(std::string_view AFormat);
  void advanceFormat();
  bool processChar(char32_t C, bool ASuspendBlankRule = false);
  bool startConversion(char32_t C);
  bool continueValue(char32_t C);
  void prepareTerminatorSets();
  void allowedSetOf(TInputValueType AType, const TUnicodeCharArray& ASet, TUnicodeCharArray& AResult) const;
  bool endsAtOnce(char32_t C) const;
  bool converts(const TUnicodeCharArray& AText) const;
  bool storeValue();
  bool readSet(TUnicodeCharArray& ASet);

  TStream* FStream = nullptr;
  std::u32string FFormat;
  bool FEndOfFormat = false;
  TReadStyle FReadStyle = rsUnknown;
  int FFormatIndex = 1;
  char32_t FCurrentFormatChar = 0;
  TInputStatus FInputStatus = isReadingGeneral;
  TInputValueType FInputValueType = ivtUnknown;
  TUnicodeCharArray FInputAllowedCharSet;
  char32_t FLastParsedChar = ' ';
  TUnicodeCharArray FCharactersThatAllowContinuingParsing;
  TUnicodeCharArray FCharactersThatForceEndParsing;
  TUnicodeCharArray FValueString;
  TInputValueList FInputValueList;
};

// Stores values read by a parser into the caller's variables.
//
// Variables may be integers (for %d), floating-point numbers (%d or %f),
// characters char16_t or char32_t (%[...]) and std::string (%s or %[...]). A
// value that does not fit its variable's type raises Exception
// "TScanf.StoreArrayValue: ..." instead of writing anything.
class TScanf : public TObject {
public:
  TScanf();
  std::string ClassName() const override { return "TScanf"; }

  // Scans a UTF-8 text; returns the number of values read. Variable i receives
  // the i-th value when there is one and is left untouched otherwise.
  template <class... Ts>
  static int ScanString(std::string_view AString, std::string_view AFormat, Ts&... AValues) {
    TScanf scanf;
    return scanf.InstanceScanString(AString, AFormat, AValues...);
  }
  // Scans a stream from its position (the mode guessed from its first two bytes).
  template <class... Ts>
  static int ScanStream(TStream& AStream, std::string_view AFormat, Ts&... AValues) {
    return ScanStream(AStream, rsUnknown, AFormat, AValues...);
  }
  template <class... Ts>
  static int ScanStream(TStream& AStream, TReadStyle AReadStyle, std::string_view AFormat, Ts&... AValues) {
    TScanf scanf;
    return scanf.InstanceScanStream(AStream, AReadStyle, AFormat, AValues...);
  }

  // The same on this object's parser; its value list keeps the values of earlier
  // calls, and each call returns and stores only the values it read itself.
  template <class... Ts>
  int InstanceScanString(std::string_view AString, std::string_view AFormat, Ts&... AValues) {
    return store(ParseString(AString, AFormat), AValues...);
  }
  template <class... Ts>
  int InstanceScanStream(TStream& AStream, std::string_view AFormat, Ts&... AValues) {
    return InstanceScanStream(AStream, rsUnknown, AFormat, AValues...);
  }
  template <class... Ts>
  int InstanceScanStream(TStream& AStream, TReadStyle AReadStyle, std::string_view AFormat, Ts&... AValues) {
    return store(FScanfParser->Parse(AStream, AFormat, AReadStyle), AValues...);
  }

  // The values of a text as variant records (read as UTF-8).
  TVarArray ParseString(std::string_view AString, std::string_view AFormat);

  TScanfParser& Parser() { return *FScanfParser; }

  // Writes one value into a variable (see the class comment).
  template <class T>
  static void StoreArrayValue(const TVarRec& AValue, T& ATarget);

private:
  template <class... Ts>
  static int store(const TVarArray& values, Ts&... targets) {
    std::size_t i = 0;
    (storeAt(values, i++, targets), ...);
    return static_cast<int>(values.size());
  }
  template <class T>
  static void storeAt(const TVarArray& values, std::size_t index, T& target) {
    if (index < values.size()) StoreArrayValue(values[index], target);
  }
  static std::string wideCharText(char16_t AChar);
  [[noreturn]] static void raiseMismatch(const TVarRec& AValue);
  [[noreturn]] static void raiseInvalidVType();

  std::unique_ptr<TScanfParser> FScanfParser;
};

template <class T>
void TScanf::StoreArrayValue(const TVarRec& AValue, T& ATarget) {
  switch (AValue.VType()) {
    case TVarRecKind::vkInteger:
      if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t> &&
                    !std::is_same_v<T, char32_t> && !std::is_same_v<T, char>) {
        if constexpr (std::is_integral_v<T>) {
          const std::int32_t v = AValue.VInteger();
          if (v < std::numeric_limits<T>::min() ||
              static_cast<std::int64_t>(v) > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
            raiseMismatch(AValue);
        }
        ATarget = static_cast<T>(AValue.VInteger());
        return;
      }
      raiseMismatch(AValue);
    case TVarRecKind::vkExtended:
      if constexpr (std::is_floating_point_v<T>) {
        ATarget = static_cast<T>(AValue.VExtended());
        return;
      }
      raiseMismatch(AValue);
    case TVarRecKind::vkWideChar:
      if constexpr (std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>) {
        ATarget = static_cast<T>(AValue.VWideChar());
        return;
      } else if constexpr (std::is_same_v<T, std::string>) {
        ATarget = wideCharText(AValue.VWideChar());
        return;
      }
      raiseMismatch(AValue);
    case TVarRecKind::vkUnicodeString:
      if constexpr (std::is_same_v<T, std::string>) {
        ATarget = AValue.VString();
        return;
      }
      raiseMismatch(AValue);
    default: raiseInvalidVType();
  }
}

}  // namespace qvx
