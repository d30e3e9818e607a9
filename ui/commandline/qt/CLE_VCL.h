// The command-line editors on standard controls, always available: TCLE_Edit,
// the one-line input over a line edit, and the rich-text transcripts.
//
// The command-history transcript shows each command after its command prefix
// ("0042> ", "!!!!> ") with its tokens coloured, and its feedback lines in
// italics. Display work can be put off: with cleoAllowDelayedUpdate, new
// entities are shown in bursts of at most 250 ms; the rest wait until the next
// entity, the end of an update lock, or ForceHandlingCachedActions (which shows
// them all, with a progress dialog). Positions count UTF-16 units; a line break
// counts one.
#pragma once

#include <QLineEdit>
#include <QTextCharFormat>
#include <QTextEdit>

#include "ui/commandline/CommandLineEditors_Virtual.h"
#include "ui/commandline/qt/CLE_Widget.h"

namespace qvx {

class TCLE_Edit : public TCLE_Widget<QLineEdit> {
public:
  TCLE_Edit();
  static const TCommandLineEditorClass& Class();
  static TCommandLineEditorFacilities Facilities() { return {clefSingleLine, clefEditable}; }
  static bool Available() { return true; }
  const TCommandLineEditorClass& EditorClass() const override { return Class(); }
  TCommandLinePositionUnit PositionUnit() const override { return cpuUtf16Units; }

  std::string GetLine(int ALine) const override;
  int LinesCount() const override { return 1; }
  bool ReadOnly() const override { return isReadOnly(); }
  void SetReadOnly(bool AValue) override { setReadOnly(AValue); }
  // How far the text is scrolled to the left, in pixels.
  int XOffset() const override;
  std::int32_t SelLength() const override;
  void SetSelLength(std::int32_t AValue) override;
  std::int32_t SelStart() const override;
  void SetSelStart(std::int32_t AValue) override;
  std::string SelText() const override;
  void SetSelText(const std::string& AValue) override;
  std::int32_t CurrentPos() const override { return cursorPosition(); }
  void SetCurrentPos(std::int32_t AValue) override { setCursorPosition(AValue); }
  std::int32_t CurrentColumn() const override { return cursorPosition(); }
  std::string Text() const override { return FromQString(text()); }
  void SetText(const std::string& AValue) override { setText(ToQString(AValue)); }
  void SetIsSingleLine(bool) override { FIsSingleLine = true; }
  bool LineWrap() const override { return false; }
  void SetLineWrap(bool) override {}
  int GetLineFromPosition(std::int32_t) const override { return 0; }
  const ClassInfo* GetLineAtomClass(int) const override { return &TCLA_Command::StaticClassType(); }
  void GetLineCommandInfo(int ALine, std::int32_t& ACommandNr, bool& ASuccessful) const override;
  void Clear() override { clear(); }
  void DeleteLine(int ALine) override;
  void SelectAll() override { selectAll(); }
  std::int32_t GetStartPositionFromLine(int) const override { return 0; }
  void DeleteRange(std::int32_t AStart, std::int32_t AEnd) override;
  void SetFirstVisibleLine(int) override {}
  int GetFirstVisibleLine() const override { return 0; }
  std::int32_t GetColumn(std::int32_t APosition) const override { return APosition; }
  std::string GetTextRange(std::int32_t AStart, std::int32_t AEnd) const override;
  void AddTextFromEntity(const TCommandLineEntity& AEntity) override;

protected:
  void DoCut() override { cut(); }
  void DoPaste() override { paste(); }
  void DoUndo() override { undo(); }
};

class TCLE_RichEdit_Virtual : public TCLE_Widget<QTextEdit> {
public:
  // The task that shows the waiting entities of an editor, burst by burst, on
  // the editor's thread while its own thread reports the progress.
  class TPTRichEditHighlighter;

  TCLE_RichEdit_Virtual();
  static bool Available() { return true; }
  TCommandLinePositionUnit PositionUnit() const override { return cpuUtf16Units; }

  std::string GetLine(int ALine) const override;
  int LinesCount() const override;
  bool ReadOnly() const override { return isReadOnly(); }
  void SetReadOnly(bool AValue) override;
  int XOffset() const override;
  std::int32_t SelLength() const override;
  void SetSelLength(std::int32_t AValue) override;
  std::int32_t SelStart() const override;
  void SetSelStart(std::int32_t AValue) override;
  std::string SelText() const override;
  void SetSelText(const std::string& AValue) override;
  std::int32_t CurrentPos() const override { return textCursor().position(); }
  void SetCurrentPos(std::int32_t AValue) override;
  std::int32_t CurrentColumn() const override { return textCursor().positionInBlock(); }
  std::string Text() const override;
  void SetText(const std::string& AValue) override;
  bool LineWrap() const override { return lineWrapMode() != QTextEdit::NoWrap; }
  void SetLineWrap(bool AValue) override;
  int GetLineFromPosition(std::int32_t APosition) const override;
  void Clear() override;
  void DeleteLine(int ALine) override;
  void SelectAll() override { selectAll(); }
  std::int32_t GetStartPositionFromLine(int ALine) const override;
  void DeleteRange(std::int32_t AStart, std::int32_t AEnd) override;
  void SetFirstVisibleLine(int ALine) override;
  int GetFirstVisibleLine() const override;
  std::int32_t GetColumn(std::int32_t APosition) const override;
  std::string GetTextRange(std::int32_t AStart, std::int32_t AEnd) const override;
  void AddTextFromEntity(const TCommandLineEntity& AEntity) override;
  // Shows every waiting entity at once: as the task "Applying syntax
  // highlighting" of the task controller, with a progress dialog while it
  // runs longer than a second; directly when threaded tasks run already.
  void ForceHandlingCachedActions() override;

  // Shows waiting entities for at most ABudgetMs (no limit when negative; at
  // least one when any waits); true when none waits afterwards. Raises
  // "Cannot call BurstDisplayEntities twice!" inside a running burst.
  bool BurstDisplayEntities(int ABudgetMs);
  int WaitingEntityCount() const { return static_cast<int>(FEntities.size()) - FFirstUnprocessedSuccessfulCommandNr; }
  int EntityCount() const { return static_cast<int>(FEntities.size()); }

  // A display line without its command prefix ("0001> ", "!!!!> ").
  static std::string RemoveDisplayPrefix(const std::string& ALine);

protected:
  void DoCut() override { cut(); }
  void DoPaste() override { paste(); }
  void DoUndo() override { undo(); }
  void DoBeginUpdate() override;
  void DoEndUpdate() override;
  virtual void AfterAtomDisplayed(const TCommandLineAtom& AAtom) {}

private:
  void DisplayWaiting();
  void DisplayEntity(const TCommandLineEntity& AEntity);
  void WriteText(const QString& AText, const QTextCharFormat& AFormat);
  void WriteLine(const std::string& AText, const QTextCharFormat& AFormat);
  void WriteHighlightedCommand(const TCLA_Command& ACommand);

  bool FEntitiesChangedDuringUpdate = false;
  int FFirstUnprocessedSuccessfulCommandNr = 0;
  bool FIsBurstDisplaying = false;
  TCommandLineEntityList FEntities;
};

class TCLE_RichEdit_CommandHistory : public TCLE_RichEdit_Virtual {
public:
  TCLE_RichEdit_CommandHistory();
  static const TCommandLineEditorClass& Class();
  static TCommandLineEditorFacilities Facilities() { return {clefMultiLine, clefHighlighting, clefMixedHighlighting}; }
  const TCommandLineEditorClass& EditorClass() const override { return Class(); }
  const ClassInfo* GetLineAtomClass(int ALine) const override;
  void GetLineCommandInfo(int ALine, std::int32_t& ACommandNr, bool& ASuccessful) const override;
  void Clear() override;

protected:
  void AfterAtomDisplayed(const TCommandLineAtom& AAtom) override;
};

class TCLE_RichEdit_Editable : public TCLE_RichEdit_Virtual {
public:
  static const TCommandLineEditorClass& Class();
  static TCommandLineEditorFacilities Facilities() { return {clefMultiLine, clefEditable}; }
  const TCommandLineEditorClass& EditorClass() const override { return Class(); }
  const ClassInfo* GetLineAtomClass(int) const override { return &TCLA_Command::StaticClassType(); }
  void GetLineCommandInfo(int ALine, std::int32_t& ACommandNr, bool& ASuccessful) const override {
    ACommandNr = ALine;
    ASuccessful = true;
  }
};

}  // namespace qvx
