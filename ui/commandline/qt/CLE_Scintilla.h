// The command-line editors on the Scintilla editing component (QScintilla):
// fast with long transcripts, styling only what comes into view, and showing
// the command prefixes in a margin instead of in the text.
//
// Styling is ours, not a Scintilla lexer's: a custom lexer hands every request
// for styling to the editor, which tokenizes each command line and colours its
// tokens from the highlighting table. Positions are byte offsets of the UTF-8
// document. The editors are available unless the hidden toggle
// CLE_NO_SCINTILLA is on; the registry then picks the standard controls.
#pragma once

// QScintilla's headers use Qt's keywords, which our targets switch off.
#include <QtCore/qglobal.h>
#ifdef QT_NO_KEYWORDS
#define slots Q_SLOTS
#define signals Q_SIGNALS
#define QVX_QSCI_KEYWORDS
#endif
#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciscintilla.h>
#ifdef QVX_QSCI_KEYWORDS
#undef slots
#undef signals
#undef QVX_QSCI_KEYWORDS
#endif

#include "ui/commandline/CommandLineEditors_Virtual.h"
#include "ui/commandline/CommandLineHighlighting.h"
#include "ui/commandline/qt/CLE_Widget.h"

namespace qvx {

class TCLE_Scintilla_Virtual;

// Style numbers of the editors.
namespace cle_styles {
inline constexpr int Plain = 0;
inline constexpr int Greeting = 1;
inline constexpr int SuccessFeedback = 10;
inline constexpr int ErrorFeedback = 11;
inline constexpr int CommentFeedback = 12;
inline constexpr int FirstToken = 20;  // 20 to 27: the rows of the highlighting table
inline constexpr int LastToken = 27;
inline constexpr int MarginStyleOffset = 256;
inline constexpr int MarginSuccessful = 1;  // styles 257 and 258
inline constexpr int MarginFailed = 2;
inline constexpr int TokenIndicator = 1;      // squiggle under text the tokenizer did not take
inline constexpr int ExecutionIndicator = 2;  // box under the place execution failed
}  // namespace cle_styles

// The lexer that hands styling to its editor and knows the editor's styles.
class TCLE_ScintillaLexer : public QsciLexerCustom {
public:
  explicit TCLE_ScintillaLexer(TCLE_Scintilla_Virtual& AEditor);
  const char* language() const override { return "QvxCommands"; }
  QString description(int AStyle) const override;
  QColor defaultColor(int AStyle) const override;
  QColor defaultPaper(int AStyle) const override;
  QFont defaultFont(int AStyle) const override;
  void styleText(int AStart, int AEnd) override;

private:
  TCLE_Scintilla_Virtual& FEditor;
};

class TCLE_Scintilla_Virtual : public TCLE_Widget<QsciScintilla> {
public:
  TCLE_Scintilla_Virtual();
  ~TCLE_Scintilla_Virtual() override;
  static TCommandLineEditorFacilities Facilities() {
    return {clefSingleLine, clefMultiLine, clefHighlighting, clefHugeText};
  }
  // False when the hidden toggle CLE_NO_SCINTILLA is on.
  static bool Available();
  TCommandLinePositionUnit PositionUnit() const override { return cpuUtf8Bytes; }

  std::string GetLine(int ALine) const override;
  int LinesCount() const override;
  bool ReadOnly() const override { return FReadOnly; }
  void SetReadOnly(bool AValue) override;
  int XOffset() const override;
  std::int32_t SelLength() const override;
  void SetSelLength(std::int32_t AValue) override;
  std::int32_t SelStart() const override;
  void SetSelStart(std::int32_t AValue) override;
  std::string SelText() const override;
  void SetSelText(const std::string& AValue) override;
  std::int32_t CurrentPos() const override;
  void SetCurrentPos(std::int32_t AValue) override;
  std::int32_t CurrentColumn() const override { return GetColumn(CurrentPos()); }
  std::string Text() const override;
  void SetText(const std::string& AValue) override;
  void SetIsSingleLine(bool AValue) override;
  bool LineWrap() const override { return FLineWrap; }
  void SetLineWrap(bool AValue) override;
  int GetLineFromPosition(std::int32_t APosition) const override;
  void Clear() override;
  void DeleteLine(int ALine) override;
  void SelectAll() override { selectAll(true); }
  std::int32_t GetStartPositionFromLine(int ALine) const override;
  void DeleteRange(std::int32_t AStart, std::int32_t AEnd) override;
  void SetFirstVisibleLine(int ALine) override;
  int GetFirstVisibleLine() const override;
  std::int32_t GetColumn(std::int32_t APosition) const override;
  std::string GetTextRange(std::int32_t AStart, std::int32_t AEnd) const override;

  // Styling on demand up to byte APosition (the component's request).
  void StyleNeeded(std::int32_t APosition);
  virtual void StyleLines(int AFirst, int ALast);
  virtual void StyleLine(int ALine) = 0;
  // The text after the command prefix in the margin.
  virtual std::string GetMarginSuffix() const { return ">"; }
  // Colours one command line and sets its margin text; the line shows unstyled
  // when its text is no valid UTF-8.
  void HighlightCommand(std::int32_t ACommandNr, bool ASuccessful, std::int32_t AErrorPos, int ALine);

  const TTokenDataClassToStyle& TokenDataClassToStyle() const { return FTokenDataClassToStyle; }
  // The default look of a style (colour, paper, font) as the lexer gives it.
  QColor StyleColor(int AStyle) const;
  QFont StyleFont(int AStyle) const;
  // A message with integer arguments to the component.
  long Sci(unsigned int AMessage, long AWParam = 0, long ALParam = 0) const {
    return SendScintilla(AMessage, static_cast<unsigned long>(AWParam), ALParam);
  }

protected:
  void DoCut() override { cut(); }
  void DoPaste() override { paste(); }
  void DoUndo() override { undo(); }
  // Styles, indicators, margins and keys of the component.
  void InitDefaults();
  void ApplySingleLineSettings();
  void StyleBlankRun(std::int32_t APosition);
  void StyleBytes(std::int32_t AStart, std::int32_t ALength, int AStyle);
  std::int32_t EndStyled() const;

private:
  friend class TCLE_ScintillaInstancesRegistry;
  void TextChanged();
  void KeepToOneLine();

  TTokenDataClassToStyle FTokenDataClassToStyle;
  TCLE_ScintillaLexer* FLexer = nullptr;  // owned by the component
  bool FReadOnly = false;
  bool FLineWrap = false;
};

// An editor on Scintilla and the widget that stands for its window.
struct TCLE_ScintillaInstance {
  const QWidget* Handle = nullptr;
  TCLE_Scintilla_Virtual* CLE = nullptr;
};

// Every Scintilla editor from its construction to its destruction, so that
// work put off for an editor's window finds the editor (or finds it gone).
class TCLE_ScintillaInstancesRegistry {
public:
  // Raises ECommandLineEditorError "Cannot add the same %s twice!" (the
  // editor's class name) when the editor is registered already.
  static TCLE_ScintillaInstance& Add(TCLE_Scintilla_Virtual& AEditor);
  static void Remove(const TCLE_ScintillaInstance* AInstance);
  static TCLE_ScintillaInstance* GetByHandle(const QWidget* AHandle);
  static TCLE_ScintillaInstance* GetByCLE(const TCLE_Scintilla_Virtual* AEditor);
  static int Count();
  static void DestroySingleton();
};

class TCLE_Scintilla_CommandHistory : public TCLE_Scintilla_Virtual {
public:
  TCLE_Scintilla_CommandHistory();
  static const TCommandLineEditorClass& Class();
  static TCommandLineEditorFacilities Facilities() {
    return TCLE_Scintilla_Virtual::Facilities().Include(clefMixedHighlighting);
  }
  const TCommandLineEditorClass& EditorClass() const override { return Class(); }
  void AddTextFromEntity(const TCommandLineEntity& AEntity) override;
  void Clear() override;
  const ClassInfo* GetLineAtomClass(int ALine) const override;
  void GetLineCommandInfo(int ALine, std::int32_t& ACommandNr, bool& ASuccessful) const override;
  void StyleLine(int ALine) override;

private:
  TCommandLineEntityList FCommandEntities;
};

class TCLE_Scintilla_Editable : public TCLE_Scintilla_Virtual {
public:
  static const TCommandLineEditorClass& Class();
  static TCommandLineEditorFacilities Facilities() {
    return TCLE_Scintilla_Virtual::Facilities().Include(clefEditable);
  }
  const TCommandLineEditorClass& EditorClass() const override { return Class(); }
  void AddTextFromEntity(const TCommandLineEntity& AEntity) override;
  const ClassInfo* GetLineAtomClass(int) const override { return &TCLA_Command::StaticClassType(); }
  void GetLineCommandInfo(int ALine, std::int32_t& ACommandNr, bool& ASuccessful) const override {
    ACommandNr = ALine;
    ASuccessful = true;
  }
  void StyleLine(int ALine) override { HighlightCommand(ALine, true, -1, ALine); }
  std::string GetMarginSuffix() const override { return {}; }
};

}  // namespace qvx
