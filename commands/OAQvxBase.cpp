/*
 * Builds and runs the commands an object answers by name, such as echo, rename, set and multiply,
 * and renders objects and object lists as text. Each accessor class builds its own commands and
 * joins them with the inherited ones through MergeCommandLists, where a derived command takes the
 * place of its namesake. For a prediction, the changing commands stop before they touch the
 * target; otherwise set and multiply open an undo snapshot and hand the work to DoSet or
 * DoMultiply. Results travel back in TCommandOutput, text in AdditionalInfo and refusals in
 * ErrorCode. The command lists are created without ownership, so code that drops a command or
 * abandons a list has to free the commands itself.
 */
#include "commands/OAQvxBase.h"

#include <charconv>
#include <optional>
#include <vector>

#include "commands/QvxComplexCommandParameters.h"
#include "core/ScopeActions.h"
#include "core/Translate.h"
#include "objects/QvxObjectList.h"
#include "objects/QvxObjectManager.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace oa_qvx_base_detail {

// Two blanks per indent level, appended.
void AppendIndent(std::string& AText, int ALevel) {
  // Level 3 adds six blanks. The test also keeps a negative level from becoming a huge count in
  // the unsigned cast.
  if (ALevel > 0) AText.append(static_cast<std::size_t>(ALevel) * 2, ' ');
}

// Appends the decimal digits without a temporary string. The longest value, -9223372036854775808,
// takes 20 characters, so the 24-byte buffer cannot overflow and the result needs no error check.
// to_chars writes no terminating zero, hence the append up to result.ptr.
void AppendInt(std::string& AText, long long AValue) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), AValue);
  AText.append(buffer, result.ptr);
}

const char* BoolText(bool AValue) { return AValue ? "True" : "False"; }

// Frees every command of the list, whatever its ownership flag says.
void FreeCommandsOf(TQvxCommandList* AList) {
  if (!AList) return;
  // The pointers are copied before Clear drops them, and ownership is switched off first so that
  // Clear cannot free what the loop below deletes.
  std::vector<TQvxCommand*> commands(AList->begin(), AList->end());
  AList->SetOwnsObjects(false);
  AList->Clear();
  for (TQvxCommand* command : commands) delete command;
}

// The commands' order as a vector, and the list emptied without freeing them.
std::vector<TQvxCommand*> TakeCommands(TQvxCommandList& AList) {
  std::vector<TQvxCommand*> commands(AList.begin(), AList.end());
  AList.SetOwnsObjects(false);
  AList.Clear();
  return commands;
}

}  // namespace oa_qvx_base_detail

namespace oa_command_names {
const TCommandName& Echo() {
  // A local static is built on the first call, so the name is ready even when another unit asks
  // for it during its own static initialisation. The other names here work the same way.
  static const TCommandName name{"echo", "", ""};
  return name;
}
const TCommandName& Dump() {
  static const TCommandName name{"__dump", "", ""};
  return name;
}
const TCommandName& Commands() {
  static const TCommandName name{"commands", "", "cms"};
  return name;
}
const TCommandName& Rename() {
  static const TCommandName name{"rename", "Re&name", "rn"};
  return name;
}
const TCommandName& Set() {
  static const TCommandName name{"set", "", ""};
  return name;
}
const TCommandName& Multiply() {
  static const TCommandName name{"multiply", "", "mul"};
  return name;
}
const TCommandName& Info() {
  static const TCommandName name{"info", "", ""};
  return name;
}
}  // namespace oa_command_names

// Two leading underscores mark a command that stays in the command list but is left out of the
// "commands" and "info" texts: "__dump" is secret, "_dump" would not be.
bool IsSecretCommandName(const std::string& AName) { return AName.starts_with("__"); }

// Takes both lists over; either may be null. An own command replaces the inherited one of the same
// name at the inherited position, and the remaining own commands follow in their order. Inherited
// echo, set with own set, info gives echo, own set, info. Names are compared exactly, including
// case.
std::unique_ptr<TQvxCommandList> MergeCommandLists(std::unique_ptr<TQvxCommandList> AInherited,
                                                   std::unique_ptr<TQvxCommandList> AOwn) {
  using namespace oa_qvx_base_detail;
  std::vector<TQvxCommand*> inherited = AInherited ? TakeCommands(*AInherited) : std::vector<TQvxCommand*>();
  std::vector<TQvxCommand*> own = AOwn ? TakeCommands(*AOwn) : std::vector<TQvxCommand*>();
  auto result = std::make_unique<TQvxCommandList>(false);
  // Everything not yet in the result, freed when the merge raises.
  std::vector<TQvxCommand*> pending;
  // From here the raw pointers have no owner. Each one is set to null in its vector once it is
  // deleted or moved on, so the handler below can delete what is left without freeing anything
  // twice.
  try {
    std::vector<bool> used(own.size(), false);
    for (TQvxCommand*& command : inherited) {
      TQvxCommand* chosen = command;
      for (std::size_t i = 0; i < own.size(); ++i)
        if (!used[i] && own[i]->Name() == command->Name()) {
          // The used flag is tested before own[i] is read, because a taken entry is null from here
          // on. It also means that one own command replaces at most one inherited command.
          used[i] = true;
          chosen = own[i];
          own[i] = nullptr;
          delete command;
          break;
        }
      command = nullptr;
      // The command is parked here while Add runs: if Add raises, neither vector holds the pointer
      // any more and only pending lets the handler free it.
      pending = {chosen};
      result->Add(chosen);
      pending.clear();
    }
    for (TQvxCommand*& command : own) {
      if (!command) continue;
      pending = {command};
      command = nullptr;
      result->Add(pending.front());
      pending.clear();
    }
  } catch (...) {
    for (TQvxCommand* command : pending) delete command;
    for (TQvxCommand* command : inherited) delete command;
    for (TQvxCommand* command : own) delete command;
    // Frees the commands that had already reached the result, which does not own them and would
    // otherwise drop only the pointers.
    FreeCommandsOf(result.get());
    throw;
  }
  // The result is still non-owning: whoever receives it becomes responsible for freeing its
  // commands.
  return result;
}

// ---------------------------------------------------------------------------
// TCustomObjectAccessor

std::unique_ptr<TQvxCommandList> TCustomObjectAccessor::CreateCommands() {
  auto list = std::make_unique<TEasyCommandList>(false);
  try {
    list->AddExternal(oa_command_names::Echo(), {}, TCommandClassMethod(this, &TCustomObjectAccessor::ComEcho));
    list->AddExternal(oa_command_names::Dump(), {}, TCommandClassMethod(this, &TCustomObjectAccessor::ComDump));
    TCommandExternal* commands = list->AddExternal(oa_command_names::Commands(), {},
                                                   TCommandClassMethod(this, &TCustomObjectAccessor::ComCommands));
    // A second pattern on the same command: "commands" alone lists everything that is not secret,
    // and "commands" with one text filters the list. Both end in ComCommands, which tells them
    // apart by the parameter count.
    commands->AddPattern(std::make_unique<TPatternClassMethod>(
        &TComParOrIPText::StaticClassType(), TCommandClassMethod(this, &TCustomObjectAccessor::ComCommands)));
  } catch (...) {
    // The unique_ptr frees only the list object, so the commands added before the failure are
    // freed here.
    oa_qvx_base_detail::FreeCommandsOf(list.get());
    throw;
  }
  return list;
}

void TCustomObjectAccessor::ComEcho(TObject* ATarget, TCommandParameterList*, TCommandOutput& AOutput) {
  AOutput.AdditionalInfo = ObjectToText(ATarget, odlFull, 0);
}

void TCustomObjectAccessor::ComDump(TObject* ATarget, TCommandParameterList*, TCommandOutput& AOutput) {
  // Differs from echo only in the detail level; for a TQvxObject the debug level adds the unique
  // ID and the freed state.
  AOutput.AdditionalInfo = ObjectToText(ATarget, odlDebug, 0);
}

void TCustomObjectAccessor::FillCommandPatternMapper(TObject*, TCommandPatternMapper& AMapper,
                                                     bool AIncludeSecretComs) const {
  for (int i = 0; i < CommandCount(); ++i) {
    const TQvxCommand* command = GetCommand(i);
    if (AIncludeSecretComs || !IsSecretCommandName(command->Name())) AMapper.AddCommand(command);
  }
}

// Writes one line per command, with the short name in brackets if it has one, and its patterns one
// level deeper. At indent level 0 the rename command starts a line "rename (rn)", and its patterns
// follow with two blanks in front. Every line ends in CR LF, the last one included.
std::string TCustomObjectAccessor::CommandPatternsToText(const TCommandPatternMapper& AMapper, int AIndentLevel) {
  using namespace oa_qvx_base_detail;
  std::string text;
  for (int i = 0; i < AMapper.Count(); ++i) {
    const TCommandPatternMapping* mapping = AMapper.GetMapping(i);
    AppendIndent(text, AIndentLevel);
    if (mapping->CommandShortName().empty()) text += mapping->CommandName();
    else text += Format("%s (%s)", {mapping->CommandName(), mapping->CommandShortName()});
    text += "\r\n";
    for (int j = 0; j < mapping->PatternsCount(); ++j) {
      AppendIndent(text, AIndentLevel + 1);
      text += mapping->GetPattern(j)->AsText();
      text += "\r\n";
    }
  }
  return text;
}

void TCustomObjectAccessor::ComCommands(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput) {
  TCommandPatternMapper mapper;
  FillCommandPatternMapper(ATarget, mapper, false);
  if (AParameters && AParameters->Count() == 1) {
    // The filter matches anywhere in the name or the short name, ignoring ASCII case and outer
    // blanks: "NAM" keeps rename, and "cm" keeps commands through its short name cms. A filter of
    // blanks only is found in every name and so removes nothing.
    const std::string filter = AsciiLowerCase(Trim(TComParOrIPText::GetValue(AParameters->GetItem(0))));
    // Runs backwards because Delete moves the later mappings down; going forwards would skip the
    // one after each deletion.
    for (int i = mapper.Count() - 1; i >= 0; --i) {
      const TCommandPatternMapping* mapping = mapper.GetMapping(i);
      if (AsciiLowerCase(mapping->CommandName()).find(filter) == std::string::npos &&
          AsciiLowerCase(mapping->CommandShortName()).find(filter) == std::string::npos)
        mapper.Delete(i);
    }
  }
  AOutput.AdditionalInfo = CommandPatternsToText(mapper, 0);
}

// ---------------------------------------------------------------------------
// TOAQvxObject

const TQvxObjectClass& TOAQvxObject::AccessedClass() const { return TQvxObject::StaticClassType(); }

// Measures how far the target class is from the class this accessor serves, with -1 for a null
// class. A derived accessor changes what it supports by overriding AccessedClass, which
// GetTypeName follows too.
int TOAQvxObject::GetSupportLevel(const ClassInfo* ATargetClass) const {
  return ATargetClass ? ATargetClass->InheritanceDistance(AccessedClass()) : -1;
}

std::string TOAQvxObject::GetTypeName() const { return AccessedClass().GetObjectTypeName() + "Accessor"; }

// Raises for a null object as well as for one of another type, since dynamic_cast gives null in
// both cases. Callers can therefore use the result without a null test.
TQvxObject* TOAQvxObject::AsQvxObject(TObject* AObject) {
  auto* object = dynamic_cast<TQvxObject*>(AObject);
  if (!object) throw EInvalidCast("Invalid class typecast");
  return object;
}

std::string TOAQvxObject::GetCommandsCompatibleObjectName(TObject* AObject) const {
  return DoGetCommandsCompatibleObjectName(AsQvxObject(AObject));
}

std::string TOAQvxObject::GetCommandsCompatibleObjectCaption(TObject* AObject, int AMaxSeparatorCount) const {
  const std::string name = GetCommandsCompatibleObjectName(AObject);
  // Counts dots from the end and cuts at the one after the allowed number. For "A.B.C.D" with one
  // separator the limit starts at 2: the last dot lowers it to 1, the dot before C stops the scan,
  // and "C.D" is returned. A count of 0 gives "D", and a name with too few dots comes back whole.
  int limit = AMaxSeparatorCount + 1;
  // The index is compared before it is decremented, so the unsigned counter ends cleanly at 0 and
  // an empty name skips the loop.
  for (std::size_t i = name.size(); i-- > 0;) {
    if (name[i] != '.') continue;
    if (limit <= 1) return name.substr(i + 1);
    --limit;
  }
  return name;
}

void AppendCommandTextIndent(std::string& AText, int ALevel) { oa_qvx_base_detail::AppendIndent(AText, ALevel); }

std::string TOAQvxObject::UniqueIDToText(const TUniqueID& AUniqueID) { return Format("UID=%s", {AUniqueID.AsText()}); }

std::string TOAQvxObject::ObjectToText(TObject* AObject, TObjectDetailLevel ADetail, int ADepth) const {
  TQvxObject* object = AsQvxObject(AObject);
  std::string text;
  oa_qvx_base_detail::AppendIndent(text, ADepth);
  // Lists show thousands of these lines: without a translation the head is put
  // together directly, as Format would.
  static constexpr std::string_view kNamedFormat = "%s named \"%s\"";
  const std::string pattern = TranslateText(kNamedFormat);
  // TranslateText giving the pattern back unchanged means there is no translation. Both branches
  // have to yield the same text for the English pattern, so a change to kNamedFormat must be made
  // in the pieces below as well.
  if (pattern == kNamedFormat) {
    text += object->ClassType().GetObjectTypeName();
    text += " named \"";
    text += GetObjectDisplayName(object);
    text += '"';
  } else {
    text += Format(pattern, {object->ClassType().GetObjectTypeName(), GetObjectDisplayName(object)});
  }
  const std::string suffix = GetObjectTextSuffix(object);
  if (!suffix.empty()) {
    text += ' ';
    text += suffix;
  }
  // The debug data goes behind the finished line, indent and suffix included, so a dumped line
  // begins exactly like its echo: ... named "Plate_1", UID=..., IsFreed=False.
  if (ADetail == odlDebug)
    text = Format("%s, %s, IsFreed=%s",
                  {text, UniqueIDToText(object->UniqueID()), oa_qvx_base_detail::BoolText(object->IsFreed())});
  return text;
}

// Compares the addresses of the class descriptors, so source and target must have exactly the same
// class; an object of a derived class is refused, and so is a null on either side.
bool TOAQvxObject::IsCompatibleSource(TQvxObject* ASource, TQvxObject* ATarget) const {
  return ASource && ATarget && &ASource->ClassType() == &ATarget->ClassType();
}

std::unique_ptr<TQvxCommandList> TOAQvxObject::CreateCommands() {
  auto own = std::make_unique<TEasyCommandList>(false);
  try {
    // The commands bound with prediction receive a flag that asks them only to report whether they
    // would work. Info changes nothing and is bound without it.
    own->AddExternal(oa_command_names::Rename(), {&TComParOrIPText::StaticClassType()},
                     TCommandClassMethodWithPrediction(this, &TOAQvxObject::ComRename));
    own->AddExternal(oa_command_names::Set(), {&TComParOrIPQvxObject::StaticClassType()},
                     TCommandClassMethodWithPrediction(this, &TOAQvxObject::ComSet));
    TCommandExternal* multiply = own->AddExternal(oa_command_names::Multiply(), {&TComParNumber::StaticClassType()},
                                                  TCommandClassMethodWithPrediction(this, &TOAQvxObject::ComMultiply));
    // Multiply takes either a number alone or a sequence of texts followed by a number. Both
    // patterns run ComMultiply, which passes the parameters on unread, so DoMultiply has to tell
    // the two forms apart.
    const TCommandParameterClassRef byNames[] = {&TComParOrIPTextSequence::StaticClassType(),
                                                 &TComParNumber::StaticClassType()};
    multiply->AddPattern(
        std::make_unique<TPatternClassMethod>(std::span<const TCommandParameterClassRef>(byNames),
                                              TCommandClassMethodWithPrediction(this, &TOAQvxObject::ComMultiply)));
    own->AddExternal(oa_command_names::Info(), {}, TCommandClassMethod(this, &TOAQvxObject::ComInspect));
  } catch (...) {
    oa_qvx_base_detail::FreeCommandsOf(own.get());
    throw;
  }
  // The inherited commands come first, so the merged order is echo, __dump, commands, rename, set,
  // multiply, info. A derived accessor that adds a command under one of these names replaces it in
  // place.
  return MergeCommandLists(TCustomObjectAccessor::CreateCommands(), std::move(own));
}

void TOAQvxObject::ComInspect(TObject* ATarget, TCommandParameterList*, TCommandOutput& AOutput) {
  // Appends instead of assigning, so text already in the output stays in front. The result reads
  // like "Plate_1", then an indented line "Commands: echo, commands, rename, ..." without the
  // secret names.
  AOutput.AdditionalInfo += DoGetCommandsCompatibleObjectName(AsQvxObject(ATarget));
  std::string names;
  for (int i = 0; i < CommandCount(); ++i) {
    const std::string& name = GetCommand(i)->Name();
    if (IsSecretCommandName(name)) continue;
    if (!names.empty()) names += ", ";
    names += name;
  }
  if (names.empty()) return;
  AOutput.AdditionalInfo += "\r\n";
  oa_qvx_base_detail::AppendIndent(AOutput.AdditionalInfo, 1);
  AOutput.AdditionalInfo += "Commands: ";
  AOutput.AdditionalInfo += names;
}

void TOAQvxObject::ComSet(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                          bool APredictionOnly) {
  TQvxObject* target = AsQvxObject(ATarget);
  // The parameters are checked again although the pattern asks for one object, so a direct call
  // with a null list or a parameter of another kind ends in an error text instead of a bad access.
  if (!AParameters || AParameters->Count() != 1 ||
      !TComParOrIPQvxObject::StaticClassType().Matches(AParameters->GetItem(0))) {
    AOutput.ErrorCode = cecInvalidParameters;
    AOutput.AdditionalInfo = TranslateText("Expected source object as parameter");
    return;
  }
  // A parameter of the right kind can still refer to no object; that case gets its own message
  // below and must be caught before the class comparison reads the source.
  TQvxObject* source = TComParOrIPQvxObject::GetObject(AParameters->GetItem(0), false);
  if (!source) {
    AOutput.ErrorCode = cecInvalidParameters;
    AOutput.AdditionalInfo =
        Format(TranslateText("Cannot copy properties of %s from unassigned source"), {target->GetName()});
    return;
  }
  if (!IsCompatibleSource(source, target)) {
    AOutput.ErrorCode = cecInvalidParameters;
    AOutput.AdditionalInfo = Format(TranslateText("Cannot apply the properties of a %s to a %s"),
                                    {source->ClassType().GetObjectTypeName(), target->ClassType().GetObjectTypeName()});
    return;
  }
  // All refusals lie above this line, so a prediction reports the same errors as a real run yet
  // opens no undo snapshot.
  if (APredictionOnly) return;
  target->BeginUndoSnapshot(TranslateText(oa_command_names::Set().Name));
  // Closes the snapshot on every way out, also when DoSet raises. It is set up after the begin
  // call, so an end never runs without its begin.
  auto snapshot = OnScopeExit([target] { target->EndUndoSnapshot(); });
  DoSet(target, source, AOutput, false);
}

void TOAQvxObject::ComMultiply(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                               bool APredictionOnly) {
  // A prediction leaves before the target is even cast, so it reports no error; problems with the
  // factor or the names show up only when DoMultiply runs.
  if (APredictionOnly) return;
  TQvxObject* target = AsQvxObject(ATarget);
  target->BeginUndoSnapshot(TranslateText(oa_command_names::Multiply().Name));
  auto snapshot = OnScopeExit([target] { target->EndUndoSnapshot(); });
  DoMultiply(target, AParameters, AOutput, false);
}

void TOAQvxObject::ComRename(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                             bool APredictionOnly) {
  TQvxObject* target = AsQvxObject(ATarget);
  const std::string oldName = target->GetName();
  // Reads the first parameter without a test, so a caller must pass a list with at least one item,
  // as the registered rename pattern does.
  const std::string newName = TComParOrIPText::GetValue(AParameters->GetItem(0));
  const auto fail = [&AOutput](const std::string& AMessage) {
    AOutput.ErrorCode = cecCouldNotExecute;
    AOutput.AdditionalInfo = AMessage;
  };
  // The form of the name is checked before the registry is asked, so the lookup below only sees
  // well-formed names. The default branch refuses any error value without a text of its own.
  switch (GetObjectNameError(newName)) {
    case neNone: break;
    case neInvalidStartChar:
      return fail(TranslateText("Could not set the name because it starts with an invalid character"));
    case neReservedWord: return fail(TranslateText("Could not set the name to a reserved word"));
    case neNoName: return fail(TranslateText("Could not set the name because it is unspecified"));
    case neInvalidChar:
      return fail(TranslateText("Could not set the name because it contains one or more invalid characters"));
    default: return fail(TranslateText("Could not set the name because it is invalid"));
  }
  TQvxObjectManager* manager = target->ObjectManager();
  // Without a manager or a registry there is nothing to compare against, and the name is accepted
  // as far as uniqueness goes.
  if (manager && manager->ObjectRegistry())
    if (TQvxObject* holder = manager->ObjectRegistry()->GetObject(newName))
      return fail(Format(TranslateText("This name is already used by an object (%s)"), {holder->GetName()}));
  if (APredictionOnly) return;
  {
    // An object outside any manager has no undo to record into.
    std::optional<TScopeExitAction> snapshot;
    if (manager) {
      manager->UndoBeginSnapshot(TranslateText(oa_command_names::Rename().Name));
      // Filled in only after the snapshot has begun, so the end call runs only for a snapshot that
      // was opened. The enclosing block ends it before the result is examined.
      snapshot.emplace([manager] { manager->UndoEndSnapshot(); });
    }
    target->SetName(newName);
  }
  // Success is judged by the name the object now has, not by the call returning. If the name is
  // still the old one, the command fails with an error code and no text.
  if (target->GetName() != oldName)
    AOutput.AdditionalInfo = Format(TranslateText("%s renamed to %s"), {oldName, newName});
  else AOutput.ErrorCode = cecCouldNotExecute;
}

// ---------------------------------------------------------------------------
// TOAQvxObjectList

const TQvxObjectClass& TOAQvxObjectList::AccessedClass() const { return TQvxObjectList::StaticClassType(); }

std::unique_ptr<TQvxCommandList> TOAQvxObjectList::CreateCommands() {
  std::unique_ptr<TQvxCommandList> list = TOAQvxObject::CreateCommands();
  const int index = list->GetIndexOfName(oa_command_names::Set().Name);
  // Lists do not offer the copy from a source object, so the inherited set is taken out again
  // after the merge.
  if (index >= 0) {
    TQvxCommand* set = list->GetItem(index);
    // Fetch, remove, then delete: the list does not own its commands, so Delete only drops the
    // entry and the command is freed by hand. With an owning list this would free it twice.
    list->Delete(index);
    delete set;
  }
  return list;
}

void TOAQvxObjectList::AppendListBody(std::string& AText, TQvxObjectList* AList, TObjectDetailLevel ADetail,
                                      int ADepth) const {
  using namespace oa_qvx_base_detail;
  // Read once; the reserve, the count line and the negative positions all rest on this value, so
  // the list must not change while its text is built.
  const int count = AList->Count();
  // About one short line per item.
  AText.reserve(AText.size() + static_cast<std::size_t>(count) * 48 + 64);
  const auto newLine = [&AText, ADepth] {
    AText += "\r\n";
    AppendIndent(AText, ADepth + 1);
  };
  if (ADetail == odlDebug) {
    newLine();
    AText += Format("%s: %s", {TranslateText("Owns objects"), BoolText(AList->OwnsObjects())});
  }
  // Written for an empty list too, which then shows a count of 0 and no items.
  newLine();
  AText += Format("%s: %d", {TranslateText("Count"), count});
  const std::string notAssigned = TranslateText("<not assigned>");
  // The accessor of the previous item, reused while items share a class.
  const ClassInfo* lastClass = nullptr;
  const TBaseObjectAccessor* lastAccessor = nullptr;
  for (int i = 0; i < count; ++i) {
    newLine();
    TQvxObject* item = AList->GetItem(i);
    // An empty slot shows the placeholder without a position, yet it still takes up its index, so
    // the numbers of the following items are right.
    if (!item) {
      AText += notAssigned;
      continue;
    }
    if (&item->ClassType() != lastClass) {
      lastClass = &item->ClassType();
      lastAccessor = TObjectAccessors::GetAccessorFor(item);
    }
    // Each item shows its position from the start and from the end. In a list of three the heads
    // are "0/-3. ", "1/-2. " and "2/-1. ".
    AppendInt(AText, i);
    AText += '/';
    AppendInt(AText, static_cast<long long>(i) - count);
    AText += ". ";
    // Falls back to this accessor when the item's class has none. The depth is 0 because newLine
    // has already written the indent; passing the real depth would put blanks after the position.
    AText += (lastAccessor ? lastAccessor : this)->ObjectToText(item, odlShallow, 0);
  }
}

std::string TOAQvxObjectList::ObjectToText(TObject* AObject, TObjectDetailLevel ADetail, int ADepth) const {
  // The inherited call writes the head line and has already refused null and anything that is not
  // a TQvxObject; the cast below additionally insists on a list.
  std::string text = TOAQvxObject::ObjectToText(AObject, ADetail, ADepth);
  auto* list = dynamic_cast<TQvxObjectList*>(AObject);
  if (!list) throw EInvalidCast("Invalid class typecast");
  AppendListBody(text, list, ADetail, ADepth);
  return text;
}

void TOAQvxObjectList::DoMultiply(TQvxObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                                  bool) {
  auto* list = dynamic_cast<TQvxObjectList*>(ATarget);
  if (!list) throw EInvalidCast("Invalid class typecast");
  // Nothing to scale is not an error: the output stays untouched and no snapshot is opened here.
  if (list->Count() == 0) return;
  // When called through ComMultiply, a snapshot on this list is already open, and each item's
  // ComMultiply opens another one inside, so begin and end calls have to stay strictly nested.
  list->BeginUndoSnapshot(TranslateText(oa_command_names::Multiply().Name));
  auto snapshot = OnScopeExit([list] { list->EndUndoSnapshot(); });
  for (int i = 0; i < list->Count(); ++i) {
    TQvxObject* item = list->GetItem(i);
    if (!item) continue;
    // The cast also gives null for an accessor that does not derive from TOAQvxObject, so such an
    // item raises just like one without an accessor. Items handled before that keep their new
    // values, and the scope action still ends the snapshot.
    auto* accessor = dynamic_cast<TOAQvxObject*>(TObjectAccessors::GetAccessorFor(item));
    if (!accessor) throw Exception(Format("No object accessor found for %s", {item->ClassName()}));
    // All items share one output, and an error code written by one item does not stop the loop;
    // only an exception does.
    accessor->ComMultiply(item, AParameters, AOutput, false);
  }
}

// ---------------------------------------------------------------------------
// Registration

void RegisterBaseObjectAccessors() {
  // Registered from the general class to the special one and removed below in the reverse order.
  // An accessor added here needs its counterpart in UnregisterBaseObjectAccessors, which finds it
  // by its class.
  TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TCustomObjectAccessor>());
  TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAQvxObject>());
  TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAQvxObjectList>());
}

void UnregisterBaseObjectAccessors() {
  TObjectAccessors::UnregisterAccessor(&TOAQvxObjectList::StaticClassType());
  TObjectAccessors::UnregisterAccessor(&TOAQvxObject::StaticClassType());
  TObjectAccessors::UnregisterAccessor(&TCustomObjectAccessor::StaticClassType());
}

}  // namespace qvx
