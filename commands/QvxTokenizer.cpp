/*
 * Splits one command line into typed tokens and supplies the copying and comparing of their
 * values. Tokenize skips whitespace and offers each token start to a TScanner, whose readers hand
 * back a value and a byte length, or an error that ends the run. During the scan everything is
 * measured in bytes; ConvertPositions must run last, because it turns those offsets into the
 * UTF-16 positions callers see. Reader order matters, since "-", "." and "/" can each begin more
 * than one kind of token.
 */
#include "commands/QvxTokenizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/NumberFormat.h"
#include "core/QvxOLStringConstants.h"
#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"

namespace qvx {

// ===========================================================================
// Token values

const ClassInfo& TTokenData::StaticClassType() {
  // One static object per class: SameAs and Assign compare its address, so the address is the
  // identity of the class.
  static const ClassInfo info("TTokenData", nullptr);
  return info;
}

bool TTokenData::SameAs(const TTokenData& AObject) const {
  // The class test runs first because SameValue casts by reference and would throw std::bad_cast
  // on a foreign class. It also keeps a plain symbol operand holding "," apart from a comma
  // operand, although their texts are equal.
  return &ClassType() == &AObject.ClassType() && SameValue(AObject);
}

void TTokenData::Assign(const TTokenData& AObject) {
  if (&ClassType() != &AObject.ClassType())
    throw ETokenDataError(Format("Cannot assign to a %s from a %s", {ClassName(), AObject.ClassName()}));
  AssignValue(AObject);
}

std::unique_ptr<TTokenData> TTokenData::CreateCopy() const {
  // NewInstance is virtual, so the copy has the dynamic class of this object and AssignValue can
  // be called without the check in Assign.
  auto copy = NewInstance();
  copy->AssignValue(*this);
  return copy;
}

// AssignValue and SameValue are reached through Assign and SameAs, which check
// the classes first; a direct call with another class is a programming error.
void TTokenDataInteger::AssignValue(const TTokenData& ASource) {
  FValue = dynamic_cast<const TTokenDataInteger&>(ASource).FValue;
}

bool TTokenDataInteger::SameValue(const TTokenData& AOther) const {
  return FValue == dynamic_cast<const TTokenDataInteger&>(AOther).FValue;
}

void TTokenDataDouble::AssignValue(const TTokenData& ASource) {
  FValue = dynamic_cast<const TTokenDataDouble&>(ASource).FValue;
}

bool TTokenDataDouble::SameValue(const TTokenData& AOther) const {
  constexpr double relativeTolerance = 1e-3;
  constexpr double absoluteTolerance = 1e-14;
  const double other = dynamic_cast<const TTokenDataDouble&>(AOther).FValue;
  // With 1000 and 1001 the difference 1 is below 2001 * 0.001 = 2.001, so they are equal; 1000 and
  // 1003 are not, as 3 exceeds 2.003. The absolute floor is what makes two zeros equal under the
  // strict "<". NaN equals nothing, itself included. The relation is not transitive, so it cannot
  // serve for keys or sorting.
  return std::fabs(FValue - other) <
         std::max((std::fabs(FValue) + std::fabs(other)) * relativeTolerance, absoluteTolerance);
}

void TTokenDataWideString_Virtual::AssignValue(const TTokenData& ASource) {
  FValue = dynamic_cast<const TTokenDataWideString_Virtual&>(ASource).FValue;
}

bool TTokenDataWideString_Virtual::SameValue(const TTokenData& AOther) const {
  return FValue == dynamic_cast<const TTokenDataWideString_Virtual&>(AOther).FValue;
}

void TTokenDataExternalInterpreter::AssignValue(const TTokenData& ASource) {
  // The inherited part copies the whole content; the two parts cut out of it must follow, or the
  // copy would mix two commands. SameValue is not overridden and compares the content alone.
  inherited::AssignValue(ASource);
  const auto& source = dynamic_cast<const TTokenDataExternalInterpreter&>(ASource);
  FInterpreterName = source.FInterpreterName;
  FExternalCommand = source.FExternalCommand;
}

namespace tokenizer_detail {
// Rows follow the order of TBracketState and columns that of TBracketType, so reordering either
// enumeration means reordering this table. The rows are plain characters without a terminating
// zero.
constexpr char kBracketChars[2][3] = {{'(', '[', '{'}, {')', ']', '}'}};
}  // namespace tokenizer_detail

// The text is derived from type and state, so the three agree from the start: btSquare with
// bsClose picks row 1, column 1, which is "]".
TTokenDataOperandBracket::TTokenDataOperandBracket(TBracketType AType, TBracketState AState)
    : TTokenDataSymbolOperand(std::string(1, tokenizer_detail::kBracketChars[Ord(AState)][Ord(AType)])),
      FBracketType(AType),
      FBracketState(AState) {}

std::string_view TTokenDataOperandBracket::BracketTypeInText() const {
  // Indexed by the ordinal of TBracketType, so the order must match the enumeration.
  constexpr std::string_view texts[] = {"round", "square", "curly"};
  return texts[Ord(FBracketType)];
}

std::string_view TTokenDataOperandBracket::BracketStateInText() const {
  return FBracketState == bsOpen ? "open" : "close";
}

void TTokenDataOperandBracket::AssignValue(const TTokenData& ASource) {
  // All three fields have to be copied together: CreateCopy starts from a default "(", and the
  // inherited SameValue looks only at the text.
  inherited::AssignValue(ASource);
  const auto& source = dynamic_cast<const TTokenDataOperandBracket&>(ASource);
  FBracketType = source.FBracketType;
  FBracketState = source.FBracketState;
}

// ===========================================================================
// Tokens

void TQvxToken::SetData(std::unique_ptr<TTokenData> AData, std::int32_t ALength) {
  // The position and the byte range stay as they were; only the value and the UTF-16 length
  // change.
  FData = std::move(AData);
  FOriginalLength = ALength;
}

// ===========================================================================
// The tokenizer

namespace tokenizer_detail {

// The first digits of a number that must still convert when the whole does not,
// for the number to count as too long rather than as no number.
constexpr std::size_t kTooLongPrefix = 7;
// Room for the tokens of a typical line at once; longer lines grow the list.
constexpr std::size_t kInitialTokenCapacity = 32;

// No byte from 128 up; eight bytes at a time.
bool IsAscii(std::string_view AText) {
  // The top bit of each of the eight bytes. Testing them together gives the same answer in either
  // byte order.
  constexpr std::uint64_t highBits = 0x8080808080808080ull;
  std::size_t i = 0;
  for (; i + 8 <= AText.size(); i += 8) {
    std::uint64_t word;
    // The text may start at any address; memcpy reads the word without needing alignment.
    std::memcpy(&word, AText.data() + i, 8);
    if (word & highBits) return false;
  }
  // The remaining zero to seven bytes: of 20 bytes, two words cover 16 and this loop the last 4.
  for (; i < AText.size(); ++i)
    if (static_cast<unsigned char>(AText[i]) >= 0x80) return false;
  return true;
}

// Rejected lets the next reader try the same position. Stop ends the scan even where a later
// reader would accept the character.
enum class TReadResult { Rejected, Accepted, Stop };

// One run over a line: the readers, each offered the token that starts at a
// byte position. A reader that rejects may leave an error behind; the main loop
// keeps it only when no reader accepts.
class TScanner {
public:
  // Without a list of its own, the program's keywords as this thread sees them now.
  TScanner(std::string_view AText, const TReservedWordList* ACustom)
      : FText(AText), FReserved(ACustom ? *ACustom : CurrentReservedKeywords()) {}

  // Both describe the latest Read only. When they keep their reset values, Tokenize falls back to
  // the token's start and a general message.
  std::size_t ErrorAt = std::string::npos;
  const char* Message = nullptr;

  // Offers the token at `p` to the readers in turn: external interpreter (first
  // token only), identifier, text, comment, integer, double, symbol, reserved
  // word, user variable; on acceptance, `length` and `data` describe the token.
  // Each reader accepts, or leaves a message, only at a token whose first
  // character it can start with, so only those readers are asked, in that order.
  TReadResult Read(std::size_t p, bool first, std::size_t& length, std::unique_ptr<TTokenData>& data) {
    using R = TReadResult;
    // Needed because an accepted token can leave an error behind: in "1.5" ReadInteger rejects at
    // the dot before ReadDouble accepts. Without the reset, a later token rejected without a
    // message would report that stale error.
    ErrorAt = std::string::npos;
    Message = nullptr;
    R r;
    const char c = FText[p];
    // On this branch ReadIdentifier rejects only reserved words, which ReadReservedWord then
    // accepts from the same list, so the branch never ends in an error.
    if (IsIdentifierStart(p)) {
      if ((r = ReadIdentifier(p, length, data)) != R::Rejected) return r;
      return ReadReservedWord(p, length, data);
    }
    switch (c) {
      case '\'':
      case '"': return ReadText(p, length, data);
      case '#': return ReadComment(p, length, data);
      case '$': return ReadUserVariable(p, length, data);
      case '/':
        // Only the first token of a line can address another interpreter; from the second token
        // on, "/" is the divider.
        if (first && (r = ReadExternalInterpreter(p, length, data)) != R::Rejected) return r;
        return ReadSymbolOperand(p, length, data);
      default:
        // Numbers go before symbols, so that "-5" is one integer and ".5" one double. Integer goes
        // before double because ReadDouble would also accept "5".
        if (IsDigitChar(c) || c == '-' || c == '.') {
          if ((r = ReadInteger(p, length, data)) != R::Rejected) return r;
          if ((r = ReadDouble(p, length, data)) != R::Rejected) return r;
        }
        return ReadSymbolOperand(p, length, data);
    }
  }

private:
  // False past the end, so the readers may look ahead without checking bounds themselves.
  bool At(std::size_t p, char c) const { return p < FText.size() && FText[p] == c; }
  bool IsIdentifierStart(std::size_t p) const {
    // A digit may continue an identifier but not begin one: "a1" is one identifier, while "1a"
    // goes to the number readers.
    return p < FText.size() && IsIdentifierChar(FText[p]) && !IsDigitChar(FText[p]);
  }
  bool IsDigit(std::size_t p) const { return p < FText.size() && IsDigitChar(FText[p]); }
  std::size_t IdentifierEnd(std::size_t p) const {
    while (p < FText.size() && IsIdentifierChar(FText[p])) ++p;
    return p;
  }
  std::size_t DigitsEnd(std::size_t p) const {
    while (IsDigit(p)) ++p;
    return p;
  }
  // Past the end, or whitespace, or "#".
  bool IsSeparatorPosition(std::size_t p) const {
    // "#" counts as a separator because a comment may follow a token without a space, as in
    // "5#note".
    return p >= FText.size() || IsWhitespaceChar(FText[p]) || FText[p] == '#';
  }
  // Where ReadSymbolOperand would accept a token.
  bool IsOperandPosition(std::size_t p) const {
    if (p >= FText.size()) return false;
    switch (FText[p]) {
      case '(':
      case ')':
      case '[':
      case ']':
      case '{':
      case '}':
      case '*':
      case '+':
      case ',':
      case '.':
      case '/':
      case '=': return true;
      // Before a digit or "." the minus belongs to a number: "a - 2" has a minus symbol, "a -2" an
      // identifier and the integer -2. Directly before another "-" it is no operand either.
      case '-': return !(IsDigit(p + 1) || At(p + 1, '.') || At(p + 1, '-'));
      default: return false;
    }
  }
  // What may follow a number: a separator, or an operand other than ".".
  bool MayFollowNumber(std::size_t p) const {
    // Excluding "." makes ReadInteger turn down "5.5" at the dot, so ReadDouble gets the whole
    // number. It also makes "1.5.2" an error at the second dot.
    return IsSeparatorPosition(p) || (IsOperandPosition(p) && FText[p] != '.');
  }
  bool IsReserved(std::string_view AWord) const { return FReserved.Contains(AWord); }
  TReadResult Reject(std::size_t AErrorAt, const char* AMessage) {
    ErrorAt = AErrorAt;
    Message = AMessage;
    return TReadResult::Rejected;
  }
  TReadResult ReadExternalInterpreter(std::size_t p, std::size_t& length, std::unique_ptr<TTokenData>& data) {
    // A line holding nothing but "/" is left to ReadSymbolOperand, which makes it a divider.
    if (!At(p, '/') || Trim(FText) == "/") return TReadResult::Rejected;
    if (!IsIdentifierStart(p + 1)) {
      Reject(p + 1, "Invalid external command");
      // Stop rather than Rejected: otherwise a line such as "/ 5" would go on with "/" read as a
      // divider.
      return TReadResult::Stop;
    }
    const std::size_t nameEnd = IdentifierEnd(p + 1);
    std::size_t commandStart = nameEnd;
    while (commandStart < FText.size() && IsWhitespaceChar(FText[commandStart])) ++commandStart;
    // The line "/abc  x = 1 " gives the name "abc" and the command "x = 1", while the content
    // keeps every blank.
    data = std::make_unique<TTokenDataExternalInterpreter>(std::string(FText.substr(p)),
                                                           std::string(FText.substr(p + 1, nameEnd - p - 1)),
                                                           std::string(Trim(FText.substr(commandStart))));
    // The token takes the rest of the line, so quotes, brackets and "#" in it are never tokenized
    // here.
    length = FText.size() - p;
    return TReadResult::Accepted;
  }

  TReadResult ReadIdentifier(std::size_t p, std::size_t& length, std::unique_ptr<TTokenData>& data) {
    if (!IsIdentifierStart(p)) return TReadResult::Rejected;
    const std::size_t end = IdentifierEnd(p);
    const std::string_view word = FText.substr(p, end - p);
    if (IsReserved(word)) return TReadResult::Rejected;
    data = std::make_unique<TTokenDataIdentifier>(std::string(word));
    length = end - p;
    return TReadResult::Accepted;
  }

  TReadResult ReadText(std::size_t p, std::size_t& length, std::unique_ptr<TTokenData>& data) {
    if (!At(p, '\'') && !At(p, '"')) return TReadResult::Rejected;
    const char quote = FText[p];
    // Three equal quotes open a text that only three close, so single ones may stand inside. Two
    // quotes not followed by a third use the one-character delimiter and give an empty text.
    const std::size_t delimiterLength = At(p + 1, quote) && At(p + 2, quote) ? 3 : 1;
    const std::string_view delimiter = FText.substr(p, delimiterLength);
    // There is no escape character: the first delimiter found after the opening one closes the
    // text, and the other kind of quote is ordinary content.
    const std::size_t close = FText.find(delimiter, p + delimiterLength);
    if (close == std::string_view::npos) return Reject(p, "Unbalanced quotes");
    const std::size_t after = close + delimiterLength;
    // A text followed by "+", "." or "," is fine, whereas one running straight into a letter is
    // rejected, with the error placed on the closing quote.
    if (!IsSeparatorPosition(after) && !IsOperandPosition(after))
      return Reject(close, "Text must be followed by space or operand");
    data =
        std::make_unique<TTokenDataText>(std::string(FText.substr(p + delimiterLength, close - p - delimiterLength)));
    // The length covers both delimiters but the value does not: 'ab' has length 4 and a
    // two-character value.
    length = after - p;
    return TReadResult::Accepted;
  }

  TReadResult ReadComment(std::size_t p, std::size_t& length, std::unique_ptr<TTokenData>& data) {
    if (!At(p, '#')) return TReadResult::Rejected;
    data = std::make_unique<TTokenDataComment>(std::string(FText.substr(p + 1)));
    length = FText.size() - p;
    return TReadResult::Accepted;
  }

  TReadResult ReadInteger(std::size_t p, std::size_t& length, std::unique_ptr<TTokenData>& data) {
    const std::size_t digits = At(p, '-') ? p + 1 : p;
    const std::size_t end = DigitsEnd(digits);
    if (end == digits) return TReadResult::Rejected;  // no digits: never an integer
    const std::string_view number = FText.substr(p, end - p);
    std::int32_t value = 0;
    // A value that does not fit 32 bits is only rejected, not stopped, so "3000000000" still
    // becomes a token through ReadDouble.
    if (!TryStrToInt(number, value)) {
      std::int32_t prefix = 0;
      if (TryStrToInt(number.substr(0, kTooLongPrefix), prefix)) return Reject(p, "Number is too long");
      return TReadResult::Rejected;
    }
    // The error stands only if ReadDouble rejects too: "5.5" is rescued by it, "12ab" is not and
    // fails at "a".
    if (!MayFollowNumber(end)) return Reject(end, "Number must be followed by space or operand");
    data = std::make_unique<TTokenDataInteger>(value);
    length = end - p;
    return TReadResult::Accepted;
  }

  // The number's text is converted as it stands: the converter reads a missing
  // integer part or fraction (".5", "5.") as zero, as the reader means it.
  TReadResult ReadDouble(std::size_t p, std::size_t& length, std::unique_ptr<TTokenData>& data) {
    std::size_t q = At(p, '-') ? p + 1 : p;
    std::size_t end = DigitsEnd(q);
    // At least one digit is required on either side of the dot. A lone "." has none and falls
    // through to become the member operator.
    bool digitSeen = end > q;
    q = end;
    if (At(q, '.')) {
      end = DigitsEnd(q + 1);
      digitSeen = digitSeen || end > q + 1;
      q = end;
    }
    if (!digitSeen) return TReadResult::Rejected;
    // The exponent branch needs a character after the "e"; a line ending in "5e" instead fails
    // below because "e" may not follow a number.
    if (q + 1 < FText.size() && (FText[q] == 'e' || FText[q] == 'E')) {
      ++q;
      if (At(q, '+') || At(q, '-')) ++q;
      end = DigitsEnd(q);
      if (end == q) {
        Reject(q, "Exponent value is invalid");
        // With Rejected, the "." of ".5e+" would next be accepted as a member operator and the
        // exponent error would be lost.
        return TReadResult::Stop;
      }
      q = end;
    }
    double value = 0;
    if (!TryStrToFloatInvariant(FText.substr(p, q - p), value)) return Reject(p, "Number is too long");
    if (!MayFollowNumber(q)) return Reject(q, "Number must be followed by space or operand");
    data = std::make_unique<TTokenDataDouble>(value);
    length = q - p;
    return TReadResult::Accepted;
  }

  TReadResult ReadSymbolOperand(std::size_t p, std::size_t& length, std::unique_ptr<TTokenData>& data) {
    // This guard and the switch must list the same characters: one added to IsOperandPosition
    // alone would land in the default case and become "=".
    if (!IsOperandPosition(p)) return TReadResult::Rejected;
    switch (FText[p]) {
      case '(': data = std::make_unique<TTokenDataOperandBracket>(btRound, bsOpen); break;
      case ')': data = std::make_unique<TTokenDataOperandBracket>(btRound, bsClose); break;
      case '[': data = std::make_unique<TTokenDataOperandBracket>(btSquare, bsOpen); break;
      case ']': data = std::make_unique<TTokenDataOperandBracket>(btSquare, bsClose); break;
      case '{': data = std::make_unique<TTokenDataOperandBracket>(btCurly, bsOpen); break;
      case '}': data = std::make_unique<TTokenDataOperandBracket>(btCurly, bsClose); break;
      case '*': data = std::make_unique<TTokenDataOperandMultiplier>(); break;
      case '+': data = std::make_unique<TTokenDataOperandPlus>(); break;
      case ',': data = std::make_unique<TTokenDataOperandComma>(); break;
      case '-': data = std::make_unique<TTokenDataOperandMinus>(); break;
      case '.': data = std::make_unique<TTokenDataOperandClassifier>(); break;
      case '/': data = std::make_unique<TTokenDataOperandDivider>(); break;
      default: data = std::make_unique<TTokenDataOperandAssign>(); break;  // "="
    }
    length = 1;
    return TReadResult::Accepted;
  }

  TReadResult ReadReservedWord(std::size_t p, std::size_t& length, std::unique_ptr<TTokenData>& data) {
    if (!IsIdentifierStart(p)) return TReadResult::Rejected;
    const std::size_t end = IdentifierEnd(p);
    const std::string_view word = FText.substr(p, end - p);
    if (!IsReserved(word)) return TReadResult::Rejected;
    // The value is lower-cased, while the length still measures the word as typed.
    data = std::make_unique<TTokenDataOperand>(AsciiLowerCase(word));
    length = end - p;
    return TReadResult::Accepted;
  }

  TReadResult ReadUserVariable(std::size_t p, std::size_t& length, std::unique_ptr<TTokenData>& data) {
    // No message is left here or for a reserved name, so Tokenize reports an unrecognized token at
    // the "$".
    if (!At(p, '$') || !IsIdentifierStart(p + 1)) return TReadResult::Rejected;
    const std::size_t end = IdentifierEnd(p + 1);
    const std::string_view name = FText.substr(p + 1, end - p - 1);
    if (IsReserved(name)) return TReadResult::Rejected;
    data = std::make_unique<TTokenDataUserVar>(std::string(name));
    length = end - p;
    return TReadResult::Accepted;
  }

  // A view and a reference, neither owned: the scanner is a local of Tokenize and must not outlive
  // the text or the keyword list.
  std::string_view FText;
  const TReservedWordList& FReserved;
};

}  // namespace tokenizer_detail

TQvxTokenizer::TQvxTokenizer(std::string AText, const TReservedWordList* ACustomReservedWords,
                             bool AForceEnglishFeedback)
    : FText(std::move(AText)),
      FForceEnglishFeedback(AForceEnglishFeedback),
      FCustomReservedWords(ACustomReservedWords) {
  // An empty line has no tokens and no error. Tokenize reads FText, not the parameter, which has
  // been moved from.
  if (!FText.empty()) Tokenize();
}

TQvxTokenizer::TQvxTokenizer(std::string AText, TMostTokens AMostTokens)
    : FText(std::move(AText)), FMostTokens(std::max(AMostTokens.Count, 0)) {
  if (!FText.empty()) Tokenize();
}

void TQvxTokenizer::Tokenize() {
  using tokenizer_detail::TReadResult;
  tokenizer_detail::TScanner scanner(FText, FCustomReservedWords);
  // Only a first guess, capped for long lines: "((((" already needs more than size / 2 + 1.
  // Growing the list moves the tokens, so no pointer to one may be kept during the scan.
  FTokens.reserve(std::min<std::size_t>(FText.size() / 2 + 1, tokenizer_detail::kInitialTokenCapacity));
  std::size_t p = 0;
  while (p < FText.size()) {
    // Tested before anything else is read, so an error after the last allowed token goes
    // unreported, and a limit of zero gives neither tokens nor an error.
    if (FMostTokens >= 0 && FTokens.size() >= static_cast<std::size_t>(FMostTokens)) break;
    if (IsWhitespaceChar(FText[p])) {
      ++p;
      continue;
    }
    std::size_t length = 0;
    std::unique_ptr<TTokenData> data;
    const TReadResult result = scanner.Read(p, FTokens.empty(), length, data);
    if (result != TReadResult::Accepted) {
      // Readers can blame a place behind the token's start, such as the character that follows a
      // number.
      FErrorTextOffset = scanner.ErrorAt != std::string::npos ? scanner.ErrorAt : p;
      const char* message = scanner.Message ? scanner.Message : "Unrecognized token";
      FErrorMessage = FForceEnglishFeedback ? TranslateText(message) : std::string(message);
      break;
    }
    // The position 0 is a placeholder until ConvertPositions fills it in.
    TQvxToken& token = FTokens.emplace_back(0);
    token.FData = std::move(data);
    token.FTextOffset = p;
    token.FTextLength = length;
    // Every accepted token is at least one byte long, so the loop always advances.
    p += length;
  }
  // Runs after an error as well: HasError looks at FErrorPos, which is set only there.
  ConvertPositions();
}

void TQvxTokenizer::ConvertPositions() {
  if (tokenizer_detail::IsAscii(FText)) {
    // ASCII: a byte is a unit.
    for (TQvxToken& token : FTokens) {
      token.FOriginalPosition = static_cast<std::int32_t>(token.FTextOffset) + 1;
      token.FOriginalLength = static_cast<std::int32_t>(token.FTextLength);
    }
    if (FErrorTextOffset != std::string::npos) FErrorPos = static_cast<std::int32_t>(FErrorTextOffset) + 1;
    return;
  }
  // Offsets are requested in rising order: each token's start and end, then the error, which never
  // lies before the last token's end.
  TUtf16IndexCursor cursor(FText);
  for (TQvxToken& token : FTokens) {
    const auto start = static_cast<std::int32_t>(cursor.IndexOf(token.FTextOffset));
    const auto end = static_cast<std::int32_t>(cursor.IndexOf(token.FTextOffset + token.FTextLength));
    // In "é=1" the "é" takes two bytes but one unit, so "=" at byte offset 2 has index 1 and
    // position 2.
    token.FOriginalPosition = start + 1;
    token.FOriginalLength = end - start;
  }
  if (FErrorTextOffset != std::string::npos)
    FErrorPos = static_cast<std::int32_t>(cursor.IndexOf(FErrorTextOffset)) + 1;
}

// GetToken casts its index to an unsigned type, so negative indexes end up here too.
void TQvxTokenizer::RaiseTokenIndexError() { throw EArgumentOutOfRangeException("Argument out of range"); }

int TQvxTokenizer::IndexOf(const TQvxToken* AToken) const {
  // The tokens lie in one array, so one of them lies inside it (std::less orders any two pointers).
  const TQvxToken* first = FTokens.data();
  // The range check has to come before the subtraction below, which is defined only for pointers
  // into the same array.
  if (FTokens.empty() || std::less<>{}(AToken, first) || !std::less<>{}(AToken, first + FTokens.size())) return -1;
  return static_cast<int>(AToken - first);
}

int TQvxTokenizer::CaretPosToTokenNr(std::int32_t ATextPos) const {
  // The binary search relies on positions rising with the index, as the left-to-right scan
  // ensures. For "ab = 1" the positions are 1, 4 and 6: caret 5 finds the token at 6 and steps
  // back to index 1, caret 3 gives 0, and caret 0 gives -1.
  const auto it = std::upper_bound(FTokens.begin(), FTokens.end(), ATextPos,
                                   [](std::int32_t pos, const TQvxToken& t) { return pos < t.OriginalPosition(); });
  return static_cast<int>(it - FTokens.begin()) - 1;
}

}  // namespace qvx
