#include "ui/commandline/CommandLineEditors_Virtual.h"

#include <algorithm>
#include <limits>

#include "commands/QvxCommandHistory.h"
#include "core/FileHelpers.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"

namespace qvx {

namespace command_line_editors_virtual {

std::vector<const TCommandLineEditorClass*>& Registry() {
  static std::vector<const TCommandLineEditorClass*> classes;
  return classes;
}

std::string& FontName() {
  static std::string name = "DejaVu Sans Mono";
  return name;
}

// Lines as a string list reads a text: a final line break adds no empty line,
// and an empty text has no lines.
std::vector<std::string> ListLines(std::string_view AText) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < AText.size()) {
    std::size_t end = start;
    while (end < AText.size() && AText[end] != '\r' && AText[end] != '\n') ++end;
    lines.emplace_back(AText.substr(start, end - start));
    if (end < AText.size() && AText[end] == '\r' && end + 1 < AText.size() && AText[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

int MissingCount(const TCommandLineEditorFacilities& AWanted, const TCommandLineEditorFacilities& AOffered) {
  int n = 0;
  for (std::size_t i = 0; i < EnumTraits<TCommandLineEditorFacility>::count; ++i) {
    const auto f = static_cast<TCommandLineEditorFacility>(i);
    if (AWanted.Contains(f) && !AOffered.Contains(f)) ++n;
  }
  return n;
}

}  // namespace command_line_editors_virtual

// ---------------------------------------------------------------------------
// Atoms

const ClassInfo& TCommandLineAtom::StaticClassType() {
  static const ClassInfo info("TCommandLineAtom", nullptr);
  return info;
}

void TCommandLineAtom::Assign(const TCommandLineAtom& ASource) {
  if (&ASource.ClassType() != &ClassType())
    throw ECommandLineEditorError(Format("Assigning only works between objects of same type, not between %s and %s",
                                         {ClassName(), ASource.ClassName()}));
  AssignFields(ASource);
}

std::unique_ptr<TCommandLineAtom> TCommandLineAtom::CreateCopy() const {
  auto copy = NewInstance();
  copy->Assign(*this);
  return copy;
}

void TCLA_SimpleText::AssignFields(const TCommandLineAtom& ASource) {
  FText = static_cast<const TCLA_SimpleText&>(ASource).FText;
}

void TCLA_Command::AssignFields(const TCommandLineAtom& ASource) {
  inherited::AssignFields(ASource);
  const auto& source = static_cast<const TCLA_Command&>(ASource);
  FCommandNr = source.FCommandNr;
  FErrorPos = source.FErrorPos;
  FSuccessful = source.FSuccessful;
}

TCLA_Feedback::TCLA_Feedback(std::string AText, TFeedbackKind AKind)
    : TCLA_SimpleText(NormalizeText(std::move(AText))), FFeedbackKind(AKind) {}

std::string TCLA_Feedback::NormalizeText(std::string AText) {
  static constexpr std::string_view doubleBreak = "\r\n\r\n";
  std::string result;
  result.reserve(AText.size());
  std::size_t i = 0;
  while (i < AText.size()) {
    if (AText.compare(i, doubleBreak.size(), doubleBreak) == 0) {
      result += "\r\n";
      i += doubleBreak.size();
    } else {
      result += AText[i++];
    }
  }
  while (Utf16Length(result) > 2 && result.size() >= 2 && result.ends_with("\r\n")) result.resize(result.size() - 2);
  return result;
}

void TCLA_Feedback::AssignFields(const TCommandLineAtom& ASource) {
  inherited::AssignFields(ASource);
  FFeedbackKind = static_cast<const TCLA_Feedback&>(ASource).FFeedbackKind;
}

const TCommandLineAtom& TCommandLineEntity::Items(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return *FAtoms[static_cast<std::size_t>(AIndex)];
}

std::unique_ptr<TCommandLineEntity> TCommandLineEntity::CreateCopy() const {
  auto copy = std::make_unique<TCommandLineEntity>();
  copy->FAtoms.reserve(FAtoms.size());
  for (const auto& atom : FAtoms) copy->FAtoms.push_back(atom->CreateCopy());
  return copy;
}

std::vector<std::string> SplitCommandLineText(std::string_view AText) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = start;
    while (end < AText.size() && AText[end] != '\r' && AText[end] != '\n') ++end;
    lines.emplace_back(AText.substr(start, end - start));
    if (end >= AText.size()) break;
    if (AText[end] == '\r' && end + 1 < AText.size() && AText[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

// ---------------------------------------------------------------------------
// Editors

const TCommandLineEditorClass& TCommandLineEditor_Virtual::GetEditorClass(
    const TCommandLineEditorFacilities& ARequired, const TCommandLineEditorFacilities& APrimaryPreferred,
    const TCommandLineEditorFacilities& ASecondaryPreferred) {
  using namespace command_line_editors_virtual;
  const TCommandLineEditorClass* best = nullptr;
  int bestPrimary = std::numeric_limits<std::int32_t>::max();
  int bestSecondary = std::numeric_limits<std::int32_t>::max();
  for (const TCommandLineEditorClass* cls : Registry()) {
    if (!cls->IsAvailable()) continue;
    const auto offered = cls->GetFacilities();
    if (MissingCount(ARequired, offered) > 0) continue;
    const int p = MissingCount(APrimaryPreferred, offered);
    const int s = MissingCount(ASecondaryPreferred, offered);
    if (p < bestPrimary || (p == bestPrimary && s < bestSecondary)) {
      best = cls;
      bestPrimary = p;
      bestSecondary = s;
    }
  }
  if (!best)
    throw ECommandLineEditorError(
        "No editor found that matches the required facilities. Check that you did not require too much, and check "
        "that you included the correct units and/or dependencies with the project.");
  return *best;
}

void TCommandLineEditor_Virtual::BeginUpdate() {
  if (FUpdateLockLevel == 0) DoBeginUpdate();
  ++FUpdateLockLevel;
}

void TCommandLineEditor_Virtual::EndUpdate() {
  --FUpdateLockLevel;
  if (FUpdateLockLevel < 0) {
    FUpdateLockLevel = 0;
    throw ECommandLineEditorError("Unbalanced call to EndUpdate!");
  }
  if (FUpdateLockLevel == 0) DoEndUpdate();
}

std::int32_t TCommandLineEditor_Virtual::CurrentCharacterPos() const {
  return CharactersBeforePosition(Text(), CurrentPos(), PositionUnit());
}

void TCommandLineEditor_Virtual::CopySelection() { SetClipboardText(GetTextRangeSmart(SelStart(), SelEnd())); }

void TCommandLineEditor_Virtual::CutSelection() {
  if (!ReadOnly()) DoCut();
}

void TCommandLineEditor_Virtual::Paste() {
  if (!ReadOnly()) DoPaste();
}

void TCommandLineEditor_Virtual::Undo() {
  if (!ReadOnly()) DoUndo();
}

const TCommandLineAtom* TCommandLineEditor_Virtual::LineAtom(int ALine) const {
  if (ALine < 0 || static_cast<std::size_t>(ALine) >= FLinesToCommandLineAtom.size()) return nullptr;
  return FLinesToCommandLineAtom[static_cast<std::size_t>(ALine)];
}

std::string TCommandLineEditor_Virtual::GetTextRangeSmart(std::int32_t AStart, std::int32_t AEnd) const {
  using namespace command_line_editors_virtual;
  const int first = GetLineFromPosition(AStart);
  const int last = GetLineFromPosition(AEnd);
  std::vector<std::string> lines = ListLines(GetTextRange(AStart, AEnd));
  const int count = static_cast<int>(lines.size());
  const ClassInfo& command = TCLA_Command::StaticClassType();

  bool onlyCommands = true;
  for (int i = first; i <= last && onlyCommands; ++i) {
    if (GetLineAtomClass(i) == &command) continue;
    if (i - first >= count) continue;
    if (!lines[static_cast<std::size_t>(i - first)].empty() || (i != first && i != last)) onlyCommands = false;
  }
  if (!onlyCommands) {
    for (int i = first; i <= last; ++i) {
      const ClassInfo* cls = GetLineAtomClass(i);
      if (!cls || !cls->InheritsFrom(command) || i - first >= count) continue;
      std::string& line = lines[static_cast<std::size_t>(i - first)];
      if (!GetLine(i).starts_with(line)) continue;
      std::int32_t nr = 0;
      bool successful = false;
      GetLineCommandInfo(i, nr, successful);
      line = GetCommandPrefix(nr, successful) + "> " + line;
    }
  }
  std::string result;
  for (const auto& line : lines) result += line + "\r\n";
  if (result.ends_with("\r\n")) result.resize(result.size() - 2);
  return result;
}

std::string TCommandLineEditor_Virtual::GetSuccessfulCommandsFromSelection(
    const TCommandHistory& ASuccessfulCommands) const {
  std::string result;
  const int first = GetLineFromPosition(SelStart());
  const int last = GetLineFromPosition(SelEnd());
  for (int i = first; i <= last; ++i) {
    if (GetLineAtomClass(i) != &TCLA_Command::StaticClassType()) continue;
    std::int32_t nr = 0;
    bool successful = false;
    GetLineCommandInfo(i, nr, successful);
    if (successful && nr >= ASuccessfulCommands.FirstIndex() && nr < ASuccessfulCommands.Count())
      result += ASuccessfulCommands.GetCommand(nr) + "\r\n";
  }
  return result;
}

void TCommandLineEditor_Virtual::CopyAllSuccessfulCommandsFromSelection(const TCommandHistory& ASuccessfulCommands) {
  SetClipboardText(GetSuccessfulCommandsFromSelection(ASuccessfulCommands));
}

std::string TCommandLineEditor_Virtual::GetSuccessfulResponsesFromSelection() const {
  std::string result;
  const int first = GetLineFromPosition(SelStart());
  const int last = GetLineFromPosition(SelEnd());
  for (int i = first; i <= last; ++i)
    if (GetLineFeedbackKind(i) == TFeedbackKinds{fkSuccess}) result += GetLine(i) + "\r\n";
  return result;
}

void TCommandLineEditor_Virtual::CopyAllSuccessfulResponsesFromSelection() {
  SetClipboardText(GetSuccessfulResponsesFromSelection());
}

TFeedbackKinds TCommandLineEditor_Virtual::GetLineFeedbackKind(int ALine) const {
  if (GetLineAtomClass(ALine) != &TCLA_Feedback::StaticClassType()) return {};
  const TCommandLineAtom* atom = LineAtom(ALine);
  if (!atom) return {};
  return {static_cast<const TCLA_Feedback*>(atom)->FeedbackKind()};
}

std::string TCommandLineEditor_Virtual::GetCommandPrefix(std::int32_t ACommandNr, bool ASuccessful) {
  std::string prefix = ASuccessful ? Format("%.4d", {static_cast<std::int64_t>(ACommandNr) + 1}) : std::string("!!!!");
  if (prefix.size() < static_cast<std::size_t>(CommandPrefixSize))
    throw ECommandLineEditorError("Ensure that the defined command prefix size is correct!");
  return prefix;
}

std::string TCommandLineEditor_Virtual::GetCommandLineFontName() { return command_line_editors_virtual::FontName(); }

void SetCommandLineFontName(std::string AName) { command_line_editors_virtual::FontName() = std::move(AName); }

void RegisterEditorClass(const TCommandLineEditorClass& AClass) {
  auto& registry = command_line_editors_virtual::Registry();
  if (std::find(registry.begin(), registry.end(), &AClass) == registry.end()) registry.push_back(&AClass);
}

void UnregisterEditorClass(const TCommandLineEditorClass& AClass) {
  auto& registry = command_line_editors_virtual::Registry();
  registry.erase(std::remove(registry.begin(), registry.end(), &AClass), registry.end());
}

const std::vector<const TCommandLineEditorClass*>& RegisteredEditorClasses() {
  return command_line_editors_virtual::Registry();
}

void ClearEditorClassRegistry() { command_line_editors_virtual::Registry().clear(); }

}  // namespace qvx
