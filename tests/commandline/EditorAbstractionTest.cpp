// The editor abstraction without widgets: choosing an editor class, command
// prefixes, atoms, the update lock, the caret in characters, and the smart
// copy over a transcript kept in memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "commands/QvxCommandHistory.h"
#include "tests/support/CommandEntities.h"
#include "ui/commandline/CommandLineEditors_Virtual.h"
#include "ui/commandline/CommandLinePositions.h"

namespace qvx {
namespace {

// A transcript in memory: one text per line, lines joined by "\n", positions
// in bytes; each line remembers its atom.
class FakeTranscript : public TCommandLineEditor_Virtual {
public:
  // Only declared here: the body needs FakeClass, whose Create in turn needs this class to be
  // complete, so it follows after both.
  static const TCommandLineEditorClass& Class();
  const TCommandLineEditorClass& EditorClass() const override { return Class(); }
  // Positions are plain indexes into the std::string texts, so the methods below add and cut
  // without converting.
  TCommandLinePositionUnit PositionUnit() const override { return cpuUtf8Bytes; }

  // Works on a copy of the entity, so the atom pointers stored per line lead into FEntities and
  // not into the caller's object, which may die after the call.
  void AddTextFromEntity(const TCommandLineEntity& AEntity) override {
    FEntities.push_back(AEntity.CreateCopy());
    const TCommandLineEntity& entity = *FEntities.back();
    for (int i = 0; i < entity.Count(); ++i) {
      // The cast is unchecked: an entity given to this class may hold only atoms derived from
      // TCLA_SimpleText.
      const auto& atom = static_cast<const TCLA_SimpleText&>(entity.Items(i));
      for (const std::string& line : SplitCommandLineText(atom.Text())) {
        FLines.push_back(line);
        // Grows in step with FLines, so the same index finds a line's text and its atom. An atom
        // of several lines is entered once for each of them.
        FLinesToCommandLineAtom.push_back(&atom);
      }
    }
  }
  // The break stands before each line but the first, so the last line has none after it.
  // GetStartPositionFromLine counts on this one-byte break.
  std::string Text() const override {
    std::string text;
    for (std::size_t i = 0; i < FLines.size(); ++i) text += (i ? "\n" : "") + FLines[i];
    return text;
  }
  void SetText(const std::string& AValue) override {
    FLines = SplitCommandLineText(AValue);
    // The new text comes from no entity, so the old line-to-atom links must go; otherwise they
    // would describe lines that are no longer there.
    FLinesToCommandLineAtom.clear();
  }
  std::string GetLine(int ALine) const override { return FLines.at(static_cast<std::size_t>(ALine)); }
  int LinesCount() const override { return static_cast<int>(FLines.size()); }
  std::int32_t GetStartPositionFromLine(int ALine) const override {
    std::int32_t pos = 0;
    for (int i = 0; i < ALine; ++i) pos += static_cast<std::int32_t>(FLines[static_cast<std::size_t>(i)].size()) + 1;
    return pos;
  }
  int GetLineFromPosition(std::int32_t APosition) const override {
    int line = 0;
    while (line + 1 < LinesCount() && GetStartPositionFromLine(line + 1) <= APosition) ++line;
    return line;
  }
  // AEnd is exclusive and must not lie before AStart. An end past the text is cut to it, while a
  // start past it makes substr throw std::out_of_range.
  std::string GetTextRange(std::int32_t AStart, std::int32_t AEnd) const override {
    const std::string text = Text();
    return text.substr(static_cast<std::size_t>(AStart), static_cast<std::size_t>(AEnd - AStart));
  }
  // Null tells the caller that the line belongs to no atom.
  const ClassInfo* GetLineAtomClass(int ALine) const override {
    const TCommandLineAtom* atom = LineAtom(ALine);
    return atom ? &atom->ClassType() : nullptr;
  }
  // Precondition: the line has an atom and it is a TCLA_Command. For an atom of another class the
  // reference cast throws std::bad_cast, so callers check GetLineAtomClass first.
  void GetLineCommandInfo(int ALine, std::int32_t& ANr, bool& ASuccessful) const override {
    const auto& command = dynamic_cast<const TCLA_Command&>(*LineAtom(ALine));
    ANr = command.CommandNr();
    ASuccessful = command.Successful();
  }
  // A shortcut for the tests, not part of the editor interface. It takes an exclusive end but
  // stores a length, as SelStart and SelLength expect.
  void Select(std::int32_t AStart, std::int32_t AEnd) {
    FSelStart = AStart;
    FSelLength = AEnd - AStart;
  }

  // From here on the overrides satisfy the abstract interface. Read-only state, selection and
  // caret are really kept; the other setters and editing calls do nothing, so they leave the
  // transcript as it is.
  bool Enabled() const override { return true; }
  void SetEnabled(bool) override {}
  bool Visible() const override { return true; }
  void SetVisible(bool) override {}
  bool ReadOnly() const override { return FReadOnly; }
  void SetReadOnly(bool AValue) override { FReadOnly = AValue; }
  int XOffset() const override { return 0; }
  std::int32_t SelLength() const override { return FSelLength; }
  void SetSelLength(std::int32_t AValue) override { FSelLength = AValue; }
  std::int32_t SelStart() const override { return FSelStart; }
  void SetSelStart(std::int32_t AValue) override { FSelStart = AValue; }
  std::string SelText() const override { return GetTextRange(FSelStart, SelEnd()); }
  void SetSelText(const std::string&) override {}
  std::int32_t CurrentPos() const override { return FCaret; }
  // Stored without a check against the text, which lets a test put the caret past the end.
  void SetCurrentPos(std::int32_t AValue) override { FCaret = AValue; }
  std::int32_t CurrentColumn() const override { return 0; }
  bool LineWrap() const override { return false; }
  void SetLineWrap(bool) override {}
  void SetFocus() override {}
  bool Focused() const override { return false; }
  void Invalidate() override {}
  void Clear() override {}
  void DeleteLine(int) override {}
  void SelectAll() override {}
  void DeleteRange(std::int32_t, std::int32_t) override {}
  void SetFirstVisibleLine(int) override {}
  int GetFirstVisibleLine() const override { return 0; }
  std::int32_t GetColumn(std::int32_t) const override { return 0; }

  // Count how often the base class reached the hooks below; public so that tests can read them
  // directly.
  int Cuts = 0, Pastes = 0, Undos = 0, Begins = 0, Ends = 0;

protected:
  // The public calls such as CutSelection, Paste and BeginUpdate belong to the base class. These
  // hooks just count, so a test sees whether a call was let through or held back.
  void DoCut() override { ++Cuts; }
  void DoPaste() override { ++Pastes; }
  void DoUndo() override { ++Undos; }
  void DoBeginUpdate() override { ++Begins; }
  void DoEndUpdate() override { ++Ends; }

private:
  std::vector<std::string> FLines;
  // Owns the copies that the atom pointers of the lines lead into, so an entity must stay here as
  // long as its lines are in use.
  TCommandLineEntityList FEntities;
  std::int32_t FSelStart = 0, FSelLength = 0, FCaret = 0;
  bool FReadOnly = false;
};

// An editor class with freely chosen name, facilities and availability, enough to test the choice
// between classes. Create gives a FakeTranscript whatever the facilities say.
class FakeClass : public TCommandLineEditorClass {
public:
  FakeClass(std::string_view AName, TCommandLineEditorFacilities AFacilities, bool AAvailable = true)
      : FName(AName), FFacilities(AFacilities), FAvailable(AAvailable) {}
  std::string_view ClassName() const override { return FName; }
  bool IsAvailable() const override { return FAvailable; }
  TCommandLineEditorFacilities GetFacilities() const override { return FFacilities; }
  std::unique_ptr<TCommandLineEditor_Virtual> Create() const override { return std::make_unique<FakeTranscript>(); }

private:
  // A view, not a copy: the characters must outlive this object. The tests pass string literals,
  // which do.
  std::string_view FName;
  TCommandLineEditorFacilities FFacilities;
  bool FAvailable;
};

const TCommandLineEditorClass& FakeTranscript::Class() {
  // Built on the first call and then shared, so all transcripts report the same class object and
  // it can be compared by address.
  static const FakeClass cls("FakeTranscript", {clefMultiLine});
  return cls;
}

// Keeps the registry of the test's own classes for its life.
class ScopedRegistry {
public:
  // FSaved is a copy of the list, taken before the registry is emptied.
  ScopedRegistry() : FSaved(RegisteredEditorClasses()) { ClearEditorClassRegistry(); }
  // The classes a test registers are its local variables, so their pointers must leave the
  // registry when the test ends.
  ~ScopedRegistry() {
    ClearEditorClassRegistry();
    // Registering in the saved order matters, because the order decides between classes that score
    // the same.
    for (const auto* cls : FSaved) RegisterEditorClass(*cls);
  }

private:
  std::vector<const TCommandLineEditorClass*> FSaved;
};

// Required facilities exclude a class, the other two sets just rank those left: Edit wins the
// first request although it offers neither huge texts nor highlighting.
TEST(CommandLineEditorClasses, ChoosesByRequiredThenPrimaryThenSecondaryFacilitiesFirstRegisteredOnTies) {
  ScopedRegistry registry;
  const FakeClass edit("Edit", {clefSingleLine, clefEditable});
  const FakeClass richEdit("RichEdit", {clefMultiLine, clefHighlighting, clefMixedHighlighting});
  const FakeClass twin("RichEditTwin", {clefMultiLine, clefHighlighting, clefMixedHighlighting});
  const FakeClass scintilla("Scintilla", {clefSingleLine, clefMultiLine, clefHighlighting, clefHugeText, clefEditable},
                            false);
  // RichEdit comes before its twin with equal facilities, so the tie below has a known winner.
  // Edit is in the list twice on purpose.
  for (const auto* cls : {&richEdit, &twin, &edit, &scintilla, &edit}) RegisterEditorClass(*cls);
  EXPECT_EQ(RegisteredEditorClasses().size(), 4u);  // the second Edit is not added

  // The panel's two requests: the unavailable class, which offers everything, is never chosen.
  EXPECT_EQ(
      &TCommandLineEditor_Virtual::GetEditorClass({clefSingleLine, clefEditable}, {clefHugeText}, {clefHighlighting}),
      &edit);
  EXPECT_EQ(&TCommandLineEditor_Virtual::GetEditorClass({clefMultiLine}, {clefHighlighting, clefMixedHighlighting},
                                                        {clefHugeText}),
            &richEdit);
  try {
    // Among these classes just Scintilla offers huge texts, and it is not available, so nothing is
    // left to choose from.
    TCommandLineEditor_Virtual::GetEditorClass({clefHugeText}, {}, {});
    ADD_FAILURE() << "no class offers huge texts";
  } catch (const ECommandLineEditorError& e) {
    EXPECT_THAT(e.Message(), ::testing::StartsWith("No editor found that matches the required facilities."));
  }
}

TEST(CommandLineEditorClasses, SecondaryFacilitiesDecideOnlyBetweenEqualPrimaryScores) {
  ScopedRegistry registry;
  const FakeClass fewerPrimary("A", {clefMultiLine, clefHighlighting});
  const FakeClass moreSecondary("B", {clefMultiLine, clefHugeText});
  // The class that must lose the first request is registered first, so the order of registration
  // cannot explain the result.
  RegisterEditorClass(moreSecondary);
  RegisterEditorClass(fewerPrimary);
  // A scores 1 on primary facilities and B scores 0, so B's huge texts are not looked at.
  EXPECT_EQ(&TCommandLineEditor_Virtual::GetEditorClass({clefMultiLine}, {clefHighlighting}, {clefHugeText}),
            &fewerPrimary);
  // Without primary facilities both score 0 there, and the secondary one decides for B.
  EXPECT_EQ(&TCommandLineEditor_Virtual::GetEditorClass({clefMultiLine}, {}, {clefHugeText}), &moreSecondary);
}

TEST(CommandLineEditor, CommandPrefixesHaveAtLeastFourDigitsAndFailuresShowExclamationMarks) {
  // The number counts from zero and is shown plus one, padded with zeros to four digits. Longer
  // numbers are not cut, as 9999 shows.
  EXPECT_EQ(TCommandLineEditor_Virtual::GetCommandPrefix(0, true), "0001");
  EXPECT_EQ(TCommandLineEditor_Virtual::GetCommandPrefix(41, true), "0042");
  EXPECT_EQ(TCommandLineEditor_Virtual::GetCommandPrefix(9999, true), "10000");
  EXPECT_EQ(TCommandLineEditor_Virtual::GetCommandPrefix(12344, true), "12345");
  EXPECT_EQ(TCommandLineEditor_Virtual::GetCommandPrefix(7, false), "!!!!");
  EXPECT_EQ(TCommandLineEditor_Virtual::GetCommandLineFontName(), "DejaVu Sans Mono");
}

// Both rules meet in "done\r\n\r\n": no break is left, where dropping just the final one would
// leave "done\r\n".
TEST(CommandLineAtoms, FeedbackTextsLoseDoubledAndFinalLineBreaks) {
  const struct {
    const char* Text;
    const char* Shown;
  } cases[] = {
      {"first\r\n\r\nsecond\r\n", "first\r\nsecond"},
      {"a\r\n\r\n\r\n\r\nb", "a\r\n\r\nb"},  // one pass: two pairs become two breaks
      {"done\r\n\r\n", "done"},
      {"\r\n", "\r\n"},  // not longer than two characters
      {"plain", "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(TCLA_Feedback(c.Text, fkSuccess).Text(), c.Shown) << c.Text;
}

TEST(CommandLineAtoms, CopiesKeepEveryFieldAndAssigningAcrossClassesFails) {
  const auto entity = test::FeedbackOfEveryKind();
  const auto copy = entity->CreateCopy();
  ASSERT_EQ(copy->Count(), 4);
  // The reference cast throws if the copied atom lost its class, so this checks the type as well
  // as the fields.
  const auto& command = dynamic_cast<const TCLA_Command&>(copy->Items(0));
  EXPECT_EQ(command.Text(), "echo Phase_1");
  EXPECT_TRUE(command.Successful());
  EXPECT_EQ(dynamic_cast<const TCLA_Feedback&>(copy->Items(2)).FeedbackKind(), fkError);
  // Different addresses show that the atoms themselves were copied, not shared.
  EXPECT_NE(&copy->Items(0), &entity->Items(0));

  TCLA_Command target;
  try {
    target.Assign(TCLA_Feedback("x", fkComment));
    ADD_FAILURE() << "different classes";
  } catch (const ECommandLineEditorError& e) {
    EXPECT_EQ(e.Message(),
              "Assigning only works between objects of same type, not between TCLA_Command and TCLA_Feedback");
  }
}

TEST(CommandLineEditor, UpdateLockNotifiesOnceAndRejectsAnUnbalancedEnd) {
  FakeTranscript editor;
  editor.BeginUpdate();
  editor.BeginUpdate();
  EXPECT_TRUE(editor.IsUpdating());
  editor.EndUpdate();
  editor.EndUpdate();
  EXPECT_FALSE(editor.IsUpdating());
  EXPECT_EQ(editor.Begins, 1);
  EXPECT_EQ(editor.Ends, 1);
  // Both begins are already closed, so a third end has no partner and must throw.
  EXPECT_THROW(editor.EndUpdate(), ECommandLineEditorError);
}

TEST(CommandLineEditor, CutPasteAndUndoDoNothingWhenReadOnly) {
  FakeTranscript editor;
  editor.SetReadOnly(true);
  editor.CutSelection();
  editor.Paste();
  editor.Undo();
  // The counters never go down, so a sum of zero means that none of the three hooks was called.
  EXPECT_EQ(editor.Cuts + editor.Pastes + editor.Undos, 0);
  editor.SetReadOnly(false);
  editor.CutSelection();
  editor.Paste();
  editor.Undo();
  EXPECT_EQ(editor.Cuts + editor.Pastes + editor.Undos, 3);
}

TEST(CommandLinePositions, ConvertsBetweenBytesUtf16UnitsAndCharacters) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E!";  // a, e-acute, euro, G clef, !
  // Each row is one character boundary in three units. After the G clef it is 1 + 2 + 3 + 4 = 10
  // bytes, 1 + 1 + 1 + 2 = 5 UTF-16 units and 4 characters.
  const struct {
    std::int64_t Byte, Unit, Character;
  } positions[] = {{0, 0, 0}, {1, 1, 1}, {3, 2, 2}, {6, 3, 3}, {10, 5, 4}, {11, 6, 5}};
  for (const auto& p : positions) {
    EXPECT_EQ(CharactersBeforePosition(text, p.Byte, cpuUtf8Bytes), p.Character);
    EXPECT_EQ(CharactersBeforePosition(text, p.Unit, cpuUtf16Units), p.Character);
    EXPECT_EQ(ConvertPosition(text, p.Byte, cpuUtf8Bytes, cpuUtf16Units), p.Unit);
    EXPECT_EQ(ConvertPosition(text, p.Unit, cpuUtf16Units, cpuUtf8Bytes), p.Byte);
  }
  // Inside a character counts as its start; past the end is the end.
  EXPECT_EQ(CharactersBeforePosition(text, 2, cpuUtf8Bytes), 1);
  // The clef takes units 3 and 4 as a surrogate pair, so unit 4 lies inside it and counts as unit
  // 3, with three characters before it.
  EXPECT_EQ(CharactersBeforePosition(text, 4, cpuUtf16Units), 3);
  EXPECT_EQ(CharactersBeforePosition(text, 99, cpuUtf8Bytes), 5);
  EXPECT_EQ(TextLengthIn(text, cpuCharacters), 5);
  // Bad bytes count one character each.
  EXPECT_EQ(TextLengthIn("a\xFF\xFE", cpuCharacters), 3);
}

TEST(CommandLineEditor, CaretAfterTheSecondCharacterCountsThreeBytesAndTwoCharacters) {
  FakeTranscript editor;
  editor.SetText("a\xC3\xA9\xE2\x82\xAC");
  // One byte for the a and two for the e-acute put the caret right after the second character.
  editor.SetCurrentPos(3);
  EXPECT_EQ(editor.CurrentCharacterPos(), 2);
  editor.SetCurrentPos(100);
  EXPECT_EQ(editor.CurrentCharacterPos(), 3);
}

// The tests rely on the line numbers of the session: 1 is a command with its response in 2, 3 a
// failed command with its error in 4, and 5 a command with its response in 6.
class SmartCopy : public ::testing::Test {
protected:
  void SetUp() override {
    for (const auto& entity : test::SessionOfThreeCommands()) FEditor.AddTextFromEntity(*entity);
    // The history gets the successful commands alone, while the transcript also shows the failed
    // one.
    for (const auto& command : test::SuccessfulCommandsOfSession()) FHistory.AddCommand(command);
  }
  std::int32_t LineStart(int ALine) const { return FEditor.GetStartPositionFromLine(ALine); }
  // The exclusive end of the line's text, before its break; for any line but the last this is one
  // less than the start of the next.
  std::int32_t LineEnd(int ALine) const {
    return LineStart(ALine) + static_cast<std::int32_t>(FEditor.GetLine(ALine).size());
  }
  FakeTranscript FEditor;
  TCommandHistory FHistory;
};

TEST_F(SmartCopy, CommandLinesAloneAreCopiedBare) {
  EXPECT_EQ(FEditor.GetTextRangeSmart(LineStart(1), LineEnd(1)), "set Plate_1.Thickness 0.5");
  // Up to the start of the next line: its empty text does not count.
  EXPECT_EQ(FEditor.GetTextRangeSmart(LineStart(1), LineStart(2)), "set Plate_1.Thickness 0.5");
}

TEST_F(SmartCopy, WithResponsesCommandsGetTheirPrefixesAndNoFinalBreak) {
  // The copy joins lines with "\r\n" although the transcript uses "\n". The failed command takes
  // no number, so echo is 0002.
  EXPECT_EQ(FEditor.GetTextRangeSmart(LineStart(1), LineEnd(6)),
            "0001> set Plate_1.Thickness 0.5\r\nOK\r\n!!!!> set Plate_1.Colour 'red\r\nMissing quote\r\n"
            "0002> echo Phase_1\r\nPhase_1");
  // A command whose selection starts inside it keeps its text without prefix.
  EXPECT_EQ(FEditor.GetTextRangeSmart(LineStart(1) + 4, LineEnd(2)), "Plate_1.Thickness 0.5\r\nOK");
}

TEST_F(SmartCopy, SuccessfulCommandsSkipFailedOnesAndResponsesTakeSuccessLinesOnly) {
  FEditor.Select(LineStart(0), LineEnd(6));
  // Here the last command also ends with a break, unlike in GetTextRangeSmart.
  EXPECT_EQ(FEditor.GetSuccessfulCommandsFromSelection(FHistory), "set Plate_1.Thickness 0.5\r\necho Phase_1\r\n");
  EXPECT_EQ(FEditor.GetSuccessfulResponsesFromSelection(), "OK\r\nPhase_1\r\n");
  EXPECT_EQ(FEditor.GetLineFeedbackKind(4), TFeedbackKinds{fkError});
  EXPECT_TRUE(FEditor.GetLineFeedbackKind(1).Empty());
  // Covers just the failed command and its error message, so there is nothing to collect and not
  // even a break is returned.
  FEditor.Select(LineStart(3), LineEnd(4));
  EXPECT_EQ(FEditor.GetSuccessfulCommandsFromSelection(FHistory), "");
}

}  // namespace
}  // namespace qvx
