// The highlighting of commands that both editor families share: the ranges of a
// command's text built from its tokens, and the table that gives each kind of
// token its colour and font style.
//
//   THighlightOptionsList list = BuildRichEditHighlights("set a 5", true, 0);
//   list.Optimize();   // gaps take the format of the token before them
//
// The rich-edit ranges count 0-based UTF-16 units (start included, end
// excluded), as the standard controls count. The Scintilla ranges count 1-based
// UTF-16 units, both ends included (the tokenizer's positions); ScintillaStyleRuns
// turns them into byte runs of the line's UTF-8 text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/CanvasRestorer.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"

namespace qvx {

class TTokenData;

// clang-format off
#define QVX_HL_ERROR_TYPE(X) X(hleNone) X(hleToken) X(hleExecution)
// clang-format on
QVX_ENUM(THighlightErrorType, std::uint8_t, QVX_HL_ERROR_TYPE)
#undef QVX_HL_ERROR_TYPE
using enum THighlightErrorType;

// One highlighted range of a command's text.
class THighlightOptions_Virtual {
public:
  THighlightOptions_Virtual() = default;
  THighlightOptions_Virtual(const THighlightOptions_Virtual&) = delete;
  THighlightOptions_Virtual& operator=(const THighlightOptions_Virtual&) = delete;
  virtual ~THighlightOptions_Virtual() = default;

  static const ClassInfo& StaticClassType();
  virtual const ClassInfo& ClassType() const { return StaticClassType(); }
  virtual std::string ClassName() const { return "THighlightOptions_Virtual"; }

  std::int32_t StartPos() const { return FStartPos; }
  void SetStartPos(std::int32_t AValue) { FStartPos = AValue; }
  std::int32_t EndPos() const { return FEndPos; }
  void SetEndPos(std::int32_t AValue) { FEndPos = AValue; }
  THighlightErrorType ErrorType() const { return FErrorType; }
  void SetErrorType(THighlightErrorType AValue) { FErrorType = AValue; }
  bool HasError() const { return FErrorType != hleNone; }

  // Same error type.
  virtual bool SameSettingsAs(const THighlightOptions_Virtual& AOther) const;
  // "Start=%d End=%d ErrorType=%d".
  virtual std::string AsText() const;

protected:
  std::int32_t FStartPos = 0;
  std::int32_t FEndPos = 0;
  THighlightErrorType FErrorType = hleNone;
};

// A range of the rich-edit transcript: colour (blue-green-red) and font styles.
class THighlightOptionsRTF : public THighlightOptions_Virtual {
  QVX_CLASS_REFERENCE(THighlightOptionsRTF, THighlightOptions_Virtual)
public:
  TFontStyles Styles() const { return FStyles; }
  void SetStyles(TFontStyles AValue) { FStyles = AValue; }
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor AValue) { FFontColor = AValue; }
  bool SameSettingsAs(const THighlightOptions_Virtual& AOther) const override;

private:
  TFontStyles FStyles;
  TColor FFontColor = 0;
};

// A range of the Scintilla editors: a style number.
class THighlightOptionsScintilla : public THighlightOptions_Virtual {
  QVX_CLASS_REFERENCE(THighlightOptionsScintilla, THighlightOptions_Virtual)
public:
  std::int32_t Style() const { return FStyle; }
  void SetStyle(std::int32_t AValue) { FStyle = AValue; }
  bool SameSettingsAs(const THighlightOptions_Virtual& AOther) const override;

private:
  std::int32_t FStyle = 0;
};

class THighlightOptionsList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  THighlightOptions_Virtual& Items(int AIndex) const { return *FItems.at(static_cast<std::size_t>(AIndex)); }
  template <class T>
  T& Add() {
    auto item = std::make_unique<T>();
    T& result = *item;
    FItems.push_back(std::move(item));
    return result;
  }
  void Delete(int AIndex) { FItems.erase(FItems.begin() + AIndex); }
  // One line "%d. %s" per item, numbered from 0.
  std::string AsText() const;
  // The EndPos of the last item; -1 for an empty list.
  std::int32_t LastTokenEndPos() const { return FItems.empty() ? -1 : FItems.back()->EndPos(); }
  // Gaps between ranges take the format of the range before them; neighbours
  // of the same settings, and empty ranges, merge into the range before them.
  void Optimize();

private:
  std::vector<std::unique_ptr<THighlightOptions_Virtual>> FItems;
};

struct THLSettings {
  const ClassInfo* DataClass = nullptr;
  TColor FontColor = 0;
  TFontStyles FontStyles;
};

// The highlighting table: the first row whose class is the token data's class
// or one of its ancestors wins.
class THLSettingsManager {
public:
  static const std::vector<THLSettings>& Table();
  // Black without styles when no row fits.
  static THLSettings GetForClass(const ClassInfo& AClass);
  static THLSettings GetForObject(const TTokenData& AData);
};

// Transcript colours of the rich-edit editor (blue-green-red).
namespace cle_colors {
inline constexpr TColor Greeting = 0x800000;
inline constexpr TColor Prefix = 0xC0C0C0;
inline constexpr TColor ErrorFeedback = 0x0000FF;
inline constexpr TColor SuccessFeedback = 0x808000;
inline constexpr TColor CommentFeedback = 0xC0C0C0;
inline constexpr TColor ErrorBackground = 0xC8C8FF;
inline constexpr TColor Black = 0x000000;
}  // namespace cle_colors

// The ranges of one command for the rich-edit transcript (the command's
// success and 1-based execution error position decide the error marks).
THighlightOptionsList BuildRichEditHighlights(const std::string& ACommand, bool ASuccessful, std::int32_t AErrorPos);

// Styles of the Scintilla editors by exact token-data class.
using TTokenDataClassToStyle = std::unordered_map<const ClassInfo*, std::int32_t>;
// The token styles 20 to 27 in table order.
const TTokenDataClassToStyle& ScintillaTokenStyles();

// The ranges of one command line for the Scintilla editors (error position
// 1-based; 0 or less: none).
THighlightOptionsList BuildScintillaHighlights(const std::string& ALine, std::int32_t AErrorPos,
                                               const TTokenDataClassToStyle& AClassToStyle);

// A run of bytes of a line with one style.
struct TScintillaStyleRun {
  std::size_t Start = 0;   // byte offset in the line
  std::size_t Length = 0;  // bytes
  std::int32_t Style = 0;
  THighlightErrorType ErrorType = hleNone;
};

// The byte runs of a line's ranges, in order and without overlap, gaps styled 0.
// Raises EEncodingError on malformed UTF-8 met while backing up to a lead byte.
std::vector<TScintillaStyleRun> ScintillaStyleRuns(std::string_view ALine, const THighlightOptionsList& AList);

}  // namespace qvx
