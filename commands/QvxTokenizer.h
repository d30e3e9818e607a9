// The tokenizer of the text command language: one line split into tokens, each
// with its value (a token-data object that also says what kind of token it is)
// and the range of the line it came from.
//
// The line is UTF-8 and is scanned byte by byte: every byte from 128 up is an
// identifier character, which gives the same tokens as scanning characters.
// Positions and lengths that leave the program count UTF-16 units, 1-based, as
// the command-line editors and the remote-scripting clients count them; each
// token also keeps its byte range for the program's own use. A sequence that is
// no valid UTF-8 counts as the units its replacement character takes (one), as
// everywhere else in the program (runtime/Utf.h).
//
// A tokenizer is made for one line, tokenizes it in its constructor and is
// read-only afterwards. Bad input never raises: tokenizing stops at the first
// error, keeps the tokens accepted before it and reports the error's position
// and message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/SmallObjectCache.h"
#include "core/QvxOLStringConstants.h"

namespace qvx {

// Assigning a token value of one class to a value of another.
QVX_DECLARE_EXCEPTION(ETokenDataError, Exception);

// The concrete token-data classes, for quick tests of a value's kind. The
// operand kinds come last: every kind from tdkOperand on is an operand.
// clang-format off
#define QVX_TOKEN_DATA_KIND(X)                                                                         \
  X(tdkInteger) X(tdkDouble) X(tdkIdentifier) X(tdkComment) X(tdkText) X(tdkUserVar)                   \
  X(tdkExternalInterpreter) X(tdkOperand) X(tdkSymbolOperand) X(tdkAssign) X(tdkMember) X(tdkBracket) \
  X(tdkComma) X(tdkPlus) X(tdkMinus) X(tdkMultiplier) X(tdkDivider)
// clang-format on
QVX_ENUM(TTokenDataKind, std::uint8_t, QVX_TOKEN_DATA_KIND)
#undef QVX_TOKEN_DATA_KIND
using enum TTokenDataKind;

// clang-format off
#define QVX_BRACKET_TYPE(X) X(btRound) X(btSquare) X(btCurly)
// clang-format on
QVX_ENUM(TBracketType, std::uint8_t, QVX_BRACKET_TYPE)
#undef QVX_BRACKET_TYPE
using enum TBracketType;

// clang-format off
#define QVX_BRACKET_STATE(X) X(bsOpen) X(bsClose)
// clang-format on
QVX_ENUM(TBracketState, std::uint8_t, QVX_BRACKET_STATE)
#undef QVX_BRACKET_STATE
using enum TBracketState;

// ===========================================================================
// Token values

class TTokenData {
public:
  // Lines are tokenized by the thousand: values come from the small-object cache.
  QVX_SMALL_OBJECT_ALLOCATION
  TTokenData() = default;
  TTokenData(const TTokenData&) = delete;
  TTokenData& operator=(const TTokenData&) = delete;
  virtual ~TTokenData() = default;

  static const ClassInfo& StaticClassType();
  virtual const ClassInfo& ClassType() const { return StaticClassType(); }
  virtual std::string ClassName() const { return "TTokenData"; }

  // Copies the value of another instance of the same class.
  virtual void AssignValue(const TTokenData& ASource) = 0;
  // True when another instance of the same class holds an equal value.
  virtual bool SameValue(const TTokenData& AOther) const = 0;
  // The kind's display name ("Integer", "Identifier", "Bracket", ...).
  virtual std::string_view TypeName() const = 0;
  // True when both are of exactly the same class and SameValue holds.
  virtual bool SameAs(const TTokenData& AObject) const;

  virtual TTokenDataKind Kind() const = 0;
  // A reserved word or a symbol.
  bool IsOperand() const { return Kind() >= tdkOperand; }

  // AssignValue after checking the classes: raises ETokenDataError
  // "Cannot assign to a <this class> from a <that class>" when they differ.
  void Assign(const TTokenData& AObject);
  // A new instance of the same class holding the same value.
  std::unique_ptr<TTokenData> CreateCopy() const;

protected:
  // A new instance of the same class with its default value.
  virtual std::unique_ptr<TTokenData> NewInstance() const = 0;
};

// What every concrete token-data class declares: its class reference, type
// name, kind and virtual constructor. ClassTypeName() answers without an instance.
#define QVX_TOKEN_DATA_CLASS(Class, Parent, ATypeName, AKind)                                    \
  QVX_CLASS_REFERENCE(Class, Parent)                                                             \
                                                                                                 \
public:                                                                                          \
  static constexpr std::string_view ClassTypeName() { return ATypeName; }                        \
  std::string_view TypeName() const override { return ATypeName; }                               \
  TTokenDataKind Kind() const override { return AKind; }                                         \
                                                                                                 \
protected:                                                                                       \
  std::unique_ptr<TTokenData> NewInstance() const override { return std::make_unique<Class>(); } \
                                                                                                 \
private:

class TTokenDataInteger : public TTokenData {
  QVX_TOKEN_DATA_CLASS(TTokenDataInteger, TTokenData, "Integer", tdkInteger)
public:
  explicit TTokenDataInteger(std::int32_t AValue = 0) : FValue(AValue) {}
  std::int32_t Value() const { return FValue; }
  void AssignValue(const TTokenData& ASource) override;
  bool SameValue(const TTokenData& AOther) const override;

private:
  std::int32_t FValue = 0;
};

class TTokenDataDouble : public TTokenData {
  QVX_TOKEN_DATA_CLASS(TTokenDataDouble, TTokenData, "Float", tdkDouble)
public:
  explicit TTokenDataDouble(double AValue = 0) : FValue(AValue) {}
  double Value() const { return FValue; }
  void AssignValue(const TTokenData& ASource) override;
  // Equal within one part in a thousand: |a - b| < max((|a| + |b|) / 1000, 1e-14).
  bool SameValue(const TTokenData& AOther) const override;

private:
  double FValue = 0;
};

// Values that are a text.
class TTokenDataWideString_Virtual : public TTokenData {
  QVX_CLASS_REFERENCE(TTokenDataWideString_Virtual, TTokenData)
public:
  explicit TTokenDataWideString_Virtual(std::string AValue = {}) : FValue(std::move(AValue)) {}
  void AssignValue(const TTokenData& ASource) override;
  // The texts compared exactly (with case).
  bool SameValue(const TTokenData& AOther) const override;
  virtual const std::string& GetValueText() const { return FValue; }

protected:
  std::string FValue;
};

class TTokenDataIdentifier : public TTokenDataWideString_Virtual {
  QVX_TOKEN_DATA_CLASS(TTokenDataIdentifier, TTokenDataWideString_Virtual, "Identifier", tdkIdentifier)
public:
  using TTokenDataWideString_Virtual::TTokenDataWideString_Virtual;
  // As written.
  const std::string& Identifier() const { return FValue; }
};

class TTokenDataComment : public TTokenDataWideString_Virtual {
  QVX_TOKEN_DATA_CLASS(TTokenDataComment, TTokenDataWideString_Virtual, "Comment", tdkComment)
public:
  using TTokenDataWideString_Virtual::TTokenDataWideString_Virtual;
  // The text after "#".
  const std::string& Comment() const { return FValue; }
};

class TTokenDataText : public TTokenDataWideString_Virtual {
  QVX_TOKEN_DATA_CLASS(TTokenDataText, TTokenDataWideString_Virtual, "Text", tdkText)
public:
  using TTokenDataWideString_Virtual::TTokenDataWideString_Virtual;
  // The text between the quotes.
  const std::string& Text() const { return FValue; }
};

class TTokenDataUserVar : public TTokenDataWideString_Virtual {
  QVX_TOKEN_DATA_CLASS(TTokenDataUserVar, TTokenDataWideString_Virtual, "UserVariable", tdkUserVar)
public:
  using TTokenDataWideString_Virtual::TTokenDataWideString_Virtual;
  // The name without "$".
  const std::string& VariableName() const { return FValue; }
};

// A line for another interpreter: "/name command".
class TTokenDataExternalInterpreter : public TTokenDataWideString_Virtual {
  QVX_TOKEN_DATA_CLASS(TTokenDataExternalInterpreter, TTokenDataWideString_Virtual, "ExternalInterpreter",
                       tdkExternalInterpreter)
public:
  TTokenDataExternalInterpreter() = default;
  TTokenDataExternalInterpreter(std::string AContent, std::string AInterpreterName, std::string AExternalCommand)
      : TTokenDataWideString_Virtual(std::move(AContent)),
        FInterpreterName(std::move(AInterpreterName)),
        FExternalCommand(std::move(AExternalCommand)) {}
  // The whole rest of the line from "/".
  const std::string& Content() const { return FValue; }
  const std::string& InterpreterName() const { return FInterpreterName; }
  // What follows the name and its blanks, trimmed.
  const std::string& ExternalCommand() const { return FExternalCommand; }
  void AssignValue(const TTokenData& ASource) override;

private:
  std::string FInterpreterName;
  std::string FExternalCommand;
};

// A reserved word, lower-cased; the base of the symbols.
class TTokenDataOperand : public TTokenDataWideString_Virtual {
  QVX_TOKEN_DATA_CLASS(TTokenDataOperand, TTokenDataWideString_Virtual, "Operand", tdkOperand)
public:
  using TTokenDataWideString_Virtual::TTokenDataWideString_Virtual;
  const std::string& TextOperand() const { return FValue; }
};

// A one-character operand; its text is the character.
class TTokenDataSymbolOperand : public TTokenDataOperand {
  QVX_TOKEN_DATA_CLASS(TTokenDataSymbolOperand, TTokenDataOperand, "Operand", tdkSymbolOperand)
public:
  using TTokenDataOperand::TTokenDataOperand;
};

class TTokenDataOperandAssign : public TTokenDataSymbolOperand {
  QVX_TOKEN_DATA_CLASS(TTokenDataOperandAssign, TTokenDataSymbolOperand, "Assign", tdkAssign)
public:
  TTokenDataOperandAssign() : TTokenDataSymbolOperand("=") {}
};

// The member operator ".".
class TTokenDataOperandClassifier : public TTokenDataSymbolOperand {
  QVX_TOKEN_DATA_CLASS(TTokenDataOperandClassifier, TTokenDataSymbolOperand, "Member", tdkMember)
public:
  TTokenDataOperandClassifier() : TTokenDataSymbolOperand(".") {}
};

class TTokenDataOperandBracket : public TTokenDataSymbolOperand {
  QVX_TOKEN_DATA_CLASS(TTokenDataOperandBracket, TTokenDataSymbolOperand, "Bracket", tdkBracket)
public:
  TTokenDataOperandBracket() : TTokenDataOperandBracket(btRound, bsOpen) {}
  TTokenDataOperandBracket(TBracketType AType, TBracketState AState);
  TBracketType BracketType() const { return FBracketType; }
  TBracketState BracketState() const { return FBracketState; }
  bool IsOpen() const { return FBracketState == bsOpen; }
  bool IsClosed() const { return FBracketState == bsClose; }
  // "round", "square" or "curly".
  std::string_view BracketTypeInText() const;
  // "open" or "close".
  std::string_view BracketStateInText() const;
  void AssignValue(const TTokenData& ASource) override;

private:
  TBracketType FBracketType = btRound;
  TBracketState FBracketState = bsOpen;
};

class TTokenDataOperandComma : public TTokenDataSymbolOperand {
  QVX_TOKEN_DATA_CLASS(TTokenDataOperandComma, TTokenDataSymbolOperand, "Comma", tdkComma)
public:
  TTokenDataOperandComma() : TTokenDataSymbolOperand(",") {}
};

class TTokenDataOperandPlus : public TTokenDataSymbolOperand {
  QVX_TOKEN_DATA_CLASS(TTokenDataOperandPlus, TTokenDataSymbolOperand, "Plus", tdkPlus)
public:
  TTokenDataOperandPlus() : TTokenDataSymbolOperand("+") {}
};

class TTokenDataOperandMinus : public TTokenDataSymbolOperand {
  QVX_TOKEN_DATA_CLASS(TTokenDataOperandMinus, TTokenDataSymbolOperand, "Minus", tdkMinus)
public:
  TTokenDataOperandMinus() : TTokenDataSymbolOperand("-") {}
};

class TTokenDataOperandMultiplier : public TTokenDataSymbolOperand {
  QVX_TOKEN_DATA_CLASS(TTokenDataOperandMultiplier, TTokenDataSymbolOperand, "Multiplier", tdkMultiplier)
public:
  TTokenDataOperandMultiplier() : TTokenDataSymbolOperand("*") {}
};

class TTokenDataOperandDivider : public TTokenDataSymbolOperand {
  QVX_TOKEN_DATA_CLASS(TTokenDataOperandDivider, TTokenDataSymbolOperand, "Divider", tdkDivider)
public:
  TTokenDataOperandDivider() : TTokenDataSymbolOperand("/") {}
};

// ===========================================================================
// Tokens

class TQvxToken {
public:
  // A token at a 1-based position, with no data and length 0 yet.
  explicit TQvxToken(std::int32_t AOriginalPosition) : FOriginalPosition(AOriginalPosition) {}
  TQvxToken(TQvxToken&&) noexcept = default;
  TQvxToken& operator=(TQvxToken&&) noexcept = default;

  // 1-based position of the first character, and the length, in UTF-16 units.
  std::int32_t OriginalPosition() const { return FOriginalPosition; }
  std::int32_t OriginalLength() const { return FOriginalLength; }
  std::int32_t OriginalEnd() const { return FOriginalPosition + FOriginalLength - 1; }
  // The value; null until SetData.
  const TTokenData* Data() const { return FData.get(); }
  // Replaces the value (freeing the one before) and sets the length.
  void SetData(std::unique_ptr<TTokenData> AData, std::int32_t ALength);

  // Where the token lies in its tokenizer's (UTF-8) text: 0-based byte offset and byte count.
  std::size_t TextOffset() const { return FTextOffset; }
  std::size_t TextLength() const { return FTextLength; }

private:
  friend class TQvxTokenizer;

  std::int32_t FOriginalPosition = 0;
  std::int32_t FOriginalLength = 0;
  std::unique_ptr<TTokenData> FData;
  std::size_t FTextOffset = 0;
  std::size_t FTextLength = 0;
};

// ===========================================================================
// The tokenizer

class TQvxTokenizer {
public:
  // Tokenizes AText at once. ACustomReservedWords (not owned, may be null)
  // replaces the program's keyword list (IsReservedKeyword); an empty list
  // reserves nothing. With AForceEnglishFeedback set, error
  // messages pass through the translation; clear, they stay English (every
  // caller of the program passes it clear).
  explicit TQvxTokenizer(std::string AText, const TReservedWordList* ACustomReservedWords = nullptr,
                         bool AForceEnglishFeedback = false);
  // Tokenizes no more than AMostTokens tokens of AText (what follows them is
  // left unread): a check of a text's length in tokens costs no more than
  // the tokens it allows.
  struct TMostTokens {
    int Count;
  };
  TQvxTokenizer(std::string AText, TMostTokens AMostTokens);
  TQvxTokenizer(const TQvxTokenizer&) = delete;
  TQvxTokenizer& operator=(const TQvxTokenizer&) = delete;

  const std::string& OriginalText() const { return FText; }

  // 1-based UTF-16 position of the first error, -1 when there is none.
  std::int32_t ErrorPos() const { return FErrorPos; }
  bool HasError() const { return FErrorPos != -1; }
  const std::string& ErrorMessage() const { return FErrorMessage; }
  // The same position as a 0-based byte offset into OriginalText() (which may
  // be its size, when the error lies after the text); npos when there is none.
  std::size_t ErrorTextOffset() const { return FErrorTextOffset; }

  // The accepted tokens in text order (0-based); a bad index raises
  // EArgumentOutOfRangeException. They stay where they are while the tokenizer lives.
  int TokenCount() const { return static_cast<int>(FTokens.size()); }
  const TQvxToken& GetToken(int AIndex) const {
    if (static_cast<std::size_t>(AIndex) >= FTokens.size()) RaiseTokenIndexError();
    return FTokens[static_cast<std::size_t>(AIndex)];
  }
  const TQvxToken& Tokens(int AIndex) const { return GetToken(AIndex); }
  // The index of that very token object; -1 when it is not one of these tokens.
  int IndexOf(const TQvxToken* AToken) const;
  // OriginalPosition of the token.
  std::int32_t TokenNrToTextPos(int ATokenNr) const { return GetToken(ATokenNr).OriginalPosition(); }
  // The last token whose OriginalPosition is not above ATextPos (1-based, UTF-16);
  // -1 when ATextPos lies before the first token or there are no tokens.
  int CaretPosToTokenNr(std::int32_t ATextPos) const;

private:
  [[noreturn]] static void RaiseTokenIndexError();
  void Tokenize();
  // Sets the UTF-16 positions and lengths of the tokens and the error.
  void ConvertPositions();

  std::string FText;
  std::int32_t FErrorPos = -1;
  std::string FErrorMessage;
  std::vector<TQvxToken> FTokens;
  bool FForceEnglishFeedback = false;
  const TReservedWordList* FCustomReservedWords = nullptr;
  std::size_t FErrorTextOffset = std::string::npos;
  // -1: all of the text.
  int FMostTokens = -1;
};

}  // namespace qvx
