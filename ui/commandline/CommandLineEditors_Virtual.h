// The command-line editors as the command-line panel sees them: an abstract
// editor with two families behind it (standard controls, and Scintilla), the
// entities they show (a command with its feedback, or a greeting) and a
// process-wide registry that picks the editor class that best offers a set of
// facilities. The panel never names a concrete class:
//
//   const auto& cls = TCommandLineEditor_Virtual::GetEditorClass(
//       {clefSingleLine, clefEditable}, {clefHugeText}, {clefHighlighting});
//   std::unique_ptr<TCommandLineEditor_Virtual> input = cls.Create();
//
// Transcript editors keep, per displayed line, the atom that produced it (the
// line map), so that copying can tell commands from responses and put the
// command numbers back in front of commands.
//
// Positions are 0-based offsets in the unit of the editor's control
// (PositionUnit(): UTF-8 bytes for Scintilla, UTF-16 units for the standard
// controls); lines are 0-based. Placement (parent, bounds, menus, tab order)
// belongs to the concrete editors, which are widgets of the user interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "ui/commandline/CommandLinePositions.h"

namespace qvx {

class TCommandHistory;

// clang-format off
#define QVX_CLE_FACILITY(X) \
  X(clefSingleLine) X(clefMultiLine) X(clefEditable) X(clefHighlighting) X(clefHugeText) X(clefMixedHighlighting)
// clang-format on
QVX_ENUM(TCommandLineEditorFacility, std::uint8_t, QVX_CLE_FACILITY)
#undef QVX_CLE_FACILITY
using enum TCommandLineEditorFacility;
using TCommandLineEditorFacilities = EnumSet<TCommandLineEditorFacility>;

// clang-format off
#define QVX_CLE_OPTION(X) X(cleoAllowDelayedUpdate)
// clang-format on
QVX_ENUM(TCommandLineEditorOption, std::uint8_t, QVX_CLE_OPTION)
#undef QVX_CLE_OPTION
using enum TCommandLineEditorOption;
using TCommandLineEditorOptions = EnumSet<TCommandLineEditorOption>;

// clang-format off
#define QVX_FEEDBACK_KIND(X) X(fkError) X(fkSuccess) X(fkComment)
// clang-format on
QVX_ENUM(TFeedbackKind, std::uint8_t, QVX_FEEDBACK_KIND)
#undef QVX_FEEDBACK_KIND
using enum TFeedbackKind;
using TFeedbackKinds = EnumSet<TFeedbackKind>;

QVX_DECLARE_EXCEPTION(ECommandLineEditorError, Exception);

// ===========================================================================
// Atoms and entities

// A part of an entity. Copying requires the same class on both sides.
class TCommandLineAtom {
public:
  TCommandLineAtom() = default;
  TCommandLineAtom(const TCommandLineAtom&) = delete;
  TCommandLineAtom& operator=(const TCommandLineAtom&) = delete;
  virtual ~TCommandLineAtom() = default;

  static const ClassInfo& StaticClassType();
  virtual const ClassInfo& ClassType() const { return StaticClassType(); }
  virtual std::string ClassName() const { return "TCommandLineAtom"; }

  // Copies the fields of every level; raises ECommandLineEditorError "Assigning
  // only works between objects of same type, not between %s and %s" (target
  // first) when the classes differ.
  void Assign(const TCommandLineAtom& ASource);
  std::unique_ptr<TCommandLineAtom> CreateCopy() const;

protected:
  virtual void AssignFields(const TCommandLineAtom& ASource) {}
  virtual std::unique_ptr<TCommandLineAtom> NewInstance() const = 0;
};

// A text of one or more lines.
class TCLA_SimpleText : public TCommandLineAtom {
  QVX_CLASS_REFERENCE(TCLA_SimpleText, TCommandLineAtom)
public:
  explicit TCLA_SimpleText(std::string AText = {}) : FText(std::move(AText)) {}
  const std::string& Text() const { return FText; }
  void SetText(std::string AText) { FText = std::move(AText); }

protected:
  void AssignFields(const TCommandLineAtom& ASource) override;
  std::unique_ptr<TCommandLineAtom> NewInstance() const override { return std::make_unique<TCLA_SimpleText>(); }
  std::string FText;
};

// A greeting line shown once above the transcript.
class TCLA_Billboard : public TCLA_SimpleText {
  QVX_CLASS_REFERENCE(TCLA_Billboard, TCLA_SimpleText)
public:
  using TCLA_SimpleText::TCLA_SimpleText;

protected:
  std::unique_ptr<TCommandLineAtom> NewInstance() const override { return std::make_unique<TCLA_Billboard>(); }
};

// A command: its index in the interpreter's successful commands, the 1-based
// character position of an execution error (0 or less: none), and its success.
class TCLA_Command : public TCLA_SimpleText {
  QVX_CLASS_REFERENCE(TCLA_Command, TCLA_SimpleText)
public:
  TCLA_Command() = default;
  TCLA_Command(std::string AText, std::int32_t ACommandNr, bool ASuccessful, std::int32_t AErrorPos = 0)
      : TCLA_SimpleText(std::move(AText)), FCommandNr(ACommandNr), FErrorPos(AErrorPos), FSuccessful(ASuccessful) {}
  std::int32_t CommandNr() const { return FCommandNr; }
  std::int32_t ErrorPos() const { return FErrorPos; }
  bool Successful() const { return FSuccessful; }

protected:
  void AssignFields(const TCommandLineAtom& ASource) override;
  std::unique_ptr<TCommandLineAtom> NewInstance() const override { return std::make_unique<TCLA_Command>(); }

private:
  std::int32_t FCommandNr = 0;
  std::int32_t FErrorPos = 0;
  bool FSuccessful = false;
};

// One response, error or comment. The text is normalised when the atom is made:
// every CR LF CR LF becomes one CR LF (one pass, left to right), then final line
// breaks go while the text is longer than 2 characters.
class TCLA_Feedback : public TCLA_SimpleText {
  QVX_CLASS_REFERENCE(TCLA_Feedback, TCLA_SimpleText)
public:
  TCLA_Feedback() = default;
  TCLA_Feedback(std::string AText, TFeedbackKind AKind);
  TFeedbackKind FeedbackKind() const { return FFeedbackKind; }
  static std::string NormalizeText(std::string AText);

protected:
  void AssignFields(const TCommandLineAtom& ASource) override;
  std::unique_ptr<TCommandLineAtom> NewInstance() const override { return std::make_unique<TCLA_Feedback>(); }

private:
  TFeedbackKind FFeedbackKind = fkError;
};

// One command with its feedback, or one greeting: an owning list of atoms.
class TCommandLineEntity {
public:
  TCommandLineEntity() = default;
  TCommandLineEntity(const TCommandLineEntity&) = delete;
  TCommandLineEntity& operator=(const TCommandLineEntity&) = delete;

  void Add(std::unique_ptr<TCommandLineAtom> AAtom) { FAtoms.push_back(std::move(AAtom)); }
  template <class T, class... Args>
  T& Add(Args&&... AArgs) {
    auto atom = std::make_unique<T>(std::forward<Args>(AArgs)...);
    T& result = *atom;
    FAtoms.push_back(std::move(atom));
    return result;
  }
  int Count() const { return static_cast<int>(FAtoms.size()); }
  const TCommandLineAtom& Items(int AIndex) const;
  // A copy of every atom, in order.
  std::unique_ptr<TCommandLineEntity> CreateCopy() const;

private:
  std::vector<std::unique_ptr<TCommandLineAtom>> FAtoms;
};

using TCommandLineEntityList = std::vector<std::unique_ptr<TCommandLineEntity>>;
// Not owning: the line map of an editor (entry i: the atom shown on line i).
using TCommandLineAtomList = std::vector<const TCommandLineAtom*>;

// The text split at CR LF, CR or LF; an empty text is one empty line.
std::vector<std::string> SplitCommandLineText(std::string_view AText);

// ===========================================================================
// Editors

class TCommandLineEditor_Virtual;

// A class of editors: what it offers, whether it works here, and how to make one.
class TCommandLineEditorClass {
public:
  virtual ~TCommandLineEditorClass() = default;
  virtual std::string_view ClassName() const = 0;
  virtual bool IsAvailable() const = 0;
  virtual TCommandLineEditorFacilities GetFacilities() const = 0;
  // A new editor without owner; the caller frees it.
  virtual std::unique_ptr<TCommandLineEditor_Virtual> Create() const = 0;
};

// Modifier keys of key events.
enum TCLEShift : std::uint32_t { clesShift = 1, clesAlt = 2, clesCtrl = 4 };

using TCLENotifyEvent = std::function<void(TCommandLineEditor_Virtual& ASender)>;
// The key code (the user interface's) may be set to 0 to swallow the key.
using TCLEKeyEvent = std::function<void(TCommandLineEditor_Virtual& ASender, int& AKey, std::uint32_t AShift)>;
using TCLEKeyPressEvent = std::function<void(TCommandLineEditor_Virtual& ASender, char32_t& AKey)>;

class TCommandLineEditor_Virtual {
public:
  static constexpr int CommandPrefixSize = 4;

  TCommandLineEditor_Virtual() = default;
  TCommandLineEditor_Virtual(const TCommandLineEditor_Virtual&) = delete;
  TCommandLineEditor_Virtual& operator=(const TCommandLineEditor_Virtual&) = delete;
  virtual ~TCommandLineEditor_Virtual() = default;

  virtual const TCommandLineEditorClass& EditorClass() const = 0;
  // The unit of positions of this editor.
  virtual TCommandLinePositionUnit PositionUnit() const = 0;

  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool AValue) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool AValue) = 0;
  // The text of one line without any display prefix.
  virtual std::string GetLine(int ALine) const = 0;
  virtual int LinesCount() const = 0;
  virtual bool ReadOnly() const = 0;
  virtual void SetReadOnly(bool AValue) = 0;
  // Horizontal scroll offset in pixels.
  virtual int XOffset() const = 0;
  virtual std::int32_t SelLength() const = 0;
  virtual void SetSelLength(std::int32_t AValue) = 0;
  virtual std::int32_t SelStart() const = 0;
  virtual void SetSelStart(std::int32_t AValue) = 0;
  virtual std::string SelText() const = 0;
  virtual void SetSelText(const std::string& AValue) = 0;
  virtual std::int32_t CurrentPos() const = 0;
  virtual void SetCurrentPos(std::int32_t AValue) = 0;
  virtual std::int32_t CurrentColumn() const = 0;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& AValue) = 0;
  bool IsSingleLine() const { return FIsSingleLine; }
  virtual void SetIsSingleLine(bool AValue) { FIsSingleLine = AValue; }
  virtual bool LineWrap() const = 0;
  virtual void SetLineWrap(bool AValue) = 0;
  virtual int GetLineFromPosition(std::int32_t APosition) const = 0;
  // The class of the atom shown on the line; null when there is none.
  virtual const ClassInfo* GetLineAtomClass(int ALine) const = 0;
  virtual void GetLineCommandInfo(int ALine, std::int32_t& ACommandNr, bool& ASuccessful) const = 0;
  const TCommandLineEditorOptions& Options() const { return FOptions; }
  virtual void SetOptions(const TCommandLineEditorOptions& AValue) { FOptions = AValue; }

  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;
  virtual void Invalidate() = 0;
  // Empties the editor, its entities and its line map.
  virtual void Clear() = 0;
  virtual void DeleteLine(int ALine) = 0;
  virtual void SelectAll() = 0;
  virtual std::int32_t GetStartPositionFromLine(int ALine) const = 0;
  virtual void DeleteRange(std::int32_t AStart, std::int32_t AEnd) = 0;
  virtual void SetFirstVisibleLine(int ALine) = 0;
  virtual int GetFirstVisibleLine() const = 0;
  virtual std::int32_t GetColumn(std::int32_t APosition) const = 0;
  // The text from AStart (included) to AEnd (excluded), without display prefixes.
  virtual std::string GetTextRange(std::int32_t AStart, std::int32_t AEnd) const = 0;
  // Appends an entity; the editor keeps a copy of its own.
  virtual void AddTextFromEntity(const TCommandLineEntity& AEntity) = 0;
  // Finishes at once any display work that was put off.
  virtual void ForceHandlingCachedActions() {}

  // Events.
  TCLENotifyEvent OnChange, OnEnter, OnExit, OnClick;
  TCLEKeyEvent OnKeyDown, OnKeyUp;
  TCLEKeyPressEvent OnKeyPress;

  // Implemented once.
  static const TCommandLineEditorClass& GetEditorClass(const TCommandLineEditorFacilities& ARequired,
                                                       const TCommandLineEditorFacilities& APrimaryPreferred,
                                                       const TCommandLineEditorFacilities& ASecondaryPreferred);
  void BeginUpdate();
  void EndUpdate();
  bool IsUpdating() const { return FUpdateLockLevel > 0; }
  std::int32_t SelEnd() const { return SelStart() + SelLength(); }
  // The number of characters of Text in front of the caret.
  std::int32_t CurrentCharacterPos() const;
  void CopySelection();
  void CutSelection();
  void Paste();
  void Undo();
  std::string GetTextRangeSmart(std::int32_t AStart, std::int32_t AEnd) const;
  std::string GetSuccessfulCommandsFromSelection(const TCommandHistory& ASuccessfulCommands) const;
  void CopyAllSuccessfulCommandsFromSelection(const TCommandHistory& ASuccessfulCommands);
  std::string GetSuccessfulResponsesFromSelection() const;
  void CopyAllSuccessfulResponsesFromSelection();
  TFeedbackKinds GetLineFeedbackKind(int ALine) const;
  static std::string GetCommandPrefix(std::int32_t ACommandNr, bool ASuccessful);
  static std::string GetCommandLineFontName();

protected:
  virtual void DoBeginUpdate() {}
  virtual void DoEndUpdate() {}
  virtual void DoCut() = 0;
  virtual void DoPaste() = 0;
  virtual void DoUndo() = 0;
  void NotifyChange() {
    if (OnChange) OnChange(*this);
  }
  // The atom of a line; null beyond the map.
  const TCommandLineAtom* LineAtom(int ALine) const;

  std::int32_t FUpdateLockLevel = 0;
  TCommandLineEditorOptions FOptions;
  bool FIsSingleLine = false;
  TCommandLineAtomList FLinesToCommandLineAtom;
};

// Appends the class to the registry unless it is there already; the registry
// does not own it (classes are function-local statics of their units).
void RegisterEditorClass(const TCommandLineEditorClass& AClass);
void UnregisterEditorClass(const TCommandLineEditorClass& AClass);
const std::vector<const TCommandLineEditorClass*>& RegisteredEditorClasses();
// Empties the registry (start-up and shut-down of the unit).
void ClearEditorClassRegistry();

// The process-wide command-line font (set at start-up; see CommandLineInit.h).
void SetCommandLineFontName(std::string AName);

}  // namespace qvx
