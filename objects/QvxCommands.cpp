#include "objects/QvxCommands.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace qvx_commands_detail {

constexpr const char* kCrLf = "\r\n";
// Lookups beyond this many cache nodes empty the cache first.
constexpr int kMaxNameCacheNodes = 10000;
// From this many parameters on, duplicates are found by grouping texts.
constexpr int kGroupedDuplicateRemovalFrom = 12;

std::mutex& HookLock() {
  static std::mutex lock;
  return lock;
}
TObjectToDisplayTextHook& Hook() {
  static TObjectToDisplayTextHook hook;
  return hook;
}

void CheckDefinitions(const TCommandParameterClassList& AClasses) {
  for (TCommandParameterClassRef parameterClass : AClasses)
    if (parameterClass) parameterClass->CheckDefinition();
}

std::string CleanCommandName(std::string_view AName) { return AsciiLowerCase(Trim(AName)); }

[[noreturn]] void RaiseUnsupportedParameterSet() {
  throw ECommandError("Command Pattern Execute called for an unsupported parameter set!");
}

}  // namespace qvx_commands_detail

// ===========================================================================
// TCommandOutput

void TCommandOutput::clearResults() {
  FResultObjects.Clear();
  FResultValues.Clear();
  FJSONObject.reset();
}

void TCommandOutput::InitializeAsOK() { InitializeAsOK(std::string()); }

void TCommandOutput::InitializeAsOK(const std::string& AAdditionalInfo) {
  ErrorCode = cecNoError;
  AdditionalInfo = AAdditionalInfo;
  FAdditionalComments.clear();
  clearResults();
}

void TCommandOutput::InitializeAsOK(std::string_view AFormatAdditionalInfo, std::span<const TVarRec> AParams) {
  InitializeAsOK(Format(AFormatAdditionalInfo, AParams));
}

void TCommandOutput::InitializeAsError() { InitializeAsError(std::string()); }

void TCommandOutput::InitializeAsError(const std::string& AAdditionalInfo) {
  InitializeAsOK(AAdditionalInfo);
  ErrorCode = cecCouldNotExecute;
}

void TCommandOutput::InitializeAsError(std::string_view AFormatAdditionalInfo, std::span<const TVarRec> AParams) {
  InitializeAsError(Format(AFormatAdditionalInfo, AParams));
}

void TCommandOutput::AddAdditionalInfoLine(const std::string& ALine) {
  if (!AdditionalInfo.empty()) AdditionalInfo += qvx_commands_detail::kCrLf;
  AdditionalInfo += ALine;
}

void TCommandOutput::AddAdditionalInfoLine(std::string_view AFormatLine, std::span<const TVarRec> AArgs) {
  AddAdditionalInfoLine(Format(AFormatLine, AArgs));
}

void TCommandOutput::AddAdditionalCommentLine(const std::string& ALine) {
  if (ALine.empty()) return;
  if (!FAdditionalComments.empty()) FAdditionalComments += qvx_commands_detail::kCrLf;
  FAdditionalComments += "@@";
  std::string_view rest = ALine;
  for (std::size_t pos; (pos = rest.find("\r\n")) != std::string_view::npos;) {
    FAdditionalComments.append(rest.substr(0, pos));
    FAdditionalComments += "\r\n@@";
    rest.remove_prefix(pos + 2);
  }
  FAdditionalComments.append(rest);
}

void TCommandOutput::AddResultObjectsFrom(const TCommandOutput& ASource) {
  // A copy first: the source may be this output.
  const std::vector<TObject*> objects = ASource.FResultObjects.List();
  for (TObject* object : objects) FResultObjects.Add(object);
}

void TCommandOutput::CopyResultObjectsFrom(const TCommandOutput& ASource) {
  if (&ASource == this) {
    // Keep the objects; drop values and content as for any other source.
    FResultValues.Clear();
    FJSONObject.reset();
    return;
  }
  clearResults();
  AddResultObjectsFrom(ASource);
}

void TCommandOutput::Assign(const TCommandOutput& ASource) {
  ErrorCode = ASource.ErrorCode;
  AdditionalInfo = ASource.AdditionalInfo;
  FAdditionalComments = ASource.FAdditionalComments;
  CopyResultObjectsFrom(ASource);
}

void TCommandOutput::UpdateFromFollowupCommand(const TCommandOutput& AFollowupOutput) {
  const std::vector<TObject*> objects = AFollowupOutput.FResultObjects.List();
  for (TObject* object : objects)
    if (FResultObjects.IndexOf(object) < 0) FResultObjects.Add(object);
  if (!AFollowupOutput.AdditionalInfo.empty()) AdditionalInfo = AFollowupOutput.AdditionalInfo;
  ErrorCode = AFollowupOutput.ErrorCode;
}

TObjectToDisplayTextHook SetObjectToDisplayTextHook(TObjectToDisplayTextHook AHook) {
  std::lock_guard lock(qvx_commands_detail::HookLock());
  return std::exchange(qvx_commands_detail::Hook(), std::move(AHook));
}

TObjectToDisplayTextHook ObjectToDisplayTextHook() {
  std::lock_guard lock(qvx_commands_detail::HookLock());
  return qvx_commands_detail::Hook();
}

std::string ObjectToDisplayText(TObject* AObject) {
  if (const TObjectToDisplayTextHook hook = ObjectToDisplayTextHook()) return hook(AObject);
  if (!AObject) return "<nil>";
  return IntToStr(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(AObject)));
}

std::string GetCommandErrorMessage(TCommandErrorCode AErrorCode, TObject* AObject, const std::string& ACommandName) {
  const auto objectText = [AObject] { return ObjectToDisplayText(AObject); };
  switch (AErrorCode) {
    case cecNoError: return "No error?! This indicates incorrect internal state.";
    case cecZeroCommandMatches:
      return Format(TranslateText("Command \"%s\" is not available for object %s"), {ACommandName, objectText()});
    case cecZeroPatternMatches:
    case cecInvalidParameters:
      return TranslateText(
          "Invalid parameters. Make sure that the specified parameters match the ones that are expected.");
    case cecMultipleCommandMatches:
      return Format(
          TranslateText("Command \"%s\" has ambiguous meaning for object %s. Try using its alternative name."),
          {ACommandName, objectText()});
    case cecMultiplePatternMatches:
      return TranslateText(
          "Parameter pattern is ambiguous. Try calling the command with a different configuration of parameters.");
    case cecExecutionFailed: return TranslateText("Tried executing, but failed");
    default: return Format("Unknown error code (%d)", {static_cast<int>(AErrorCode)});
  }
}

// ===========================================================================
// Parameters

std::string ReadableParameterTypeName(std::string_view ATypeName) {
  const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  std::string name;
  for (const char c : ATypeName)
    if (c != '\'' && c != '*') name += c;
  name = std::string(Trim(name));
  if (name.ends_with("_Virtual")) name.resize(name.size() - 8);
  if (name.size() > 1 && name[0] == 'T' && upper(name[1])) name.erase(0, 1);
  if (name == "Any") return "value";
  if (name == "Boolean") return "True|False";
  // Words start at an upper-case letter that follows a lower-case letter or a digit,
  // or that ends a run of capitals followed by a lower-case letter ("XYPlot": "xy plot").
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '_' || c == ' ') {
      if (!word.empty()) words.push_back(std::exchange(word, {}));
      continue;
    }
    const bool afterLower =
        i > 0 &&
        (lower(name[i - 1]) || (name[i - 1] >= '0' && name[i - 1] <= '9' && i + 1 < name.size() && lower(name[i + 1])));
    const bool endsCapitals = i > 0 && upper(name[i - 1]) && i + 1 < name.size() && lower(name[i + 1]);
    if (upper(c) && !word.empty() && (afterLower || endsCapitals)) words.push_back(std::exchange(word, {}));
    word += c;
  }
  if (!word.empty()) words.push_back(std::move(word));
  while (words.size() > 1 && (words.front() == "Qvx" || words.front() == "Observable")) words.erase(words.begin());
  std::string text;
  for (const std::string& item : words) text += (text.empty() ? "" : " ") + AsciiLowerCase(item);
  return text;
}

std::string TCommandParameterClass::GetUserTypeName() const { return ReadableParameterTypeName(GetObjectTypeName()); }

const TCommandParameterClass& TCommandParameter::StaticClassType() {
  static const TCommandParameterClassOf<TCommandParameter> meta("TCommandParameter", nullptr);
  return meta;
}

bool TCommandParameter::SameAs(const TCommandParameter* AParameter) const {
  if (!AParameter) return false;
  const TCommandParameterClass& mine = ClassType();
  const TCommandParameterClass& theirs = AParameter->ClassType();
  if (!mine.InheritsFrom(&theirs) && !theirs.InheritsFrom(&mine)) return false;
  return AsText() == AParameter->AsText();
}

bool TCommandParameter::Matches(const TCommandParameterClass& Self, const TCommandParameterList* AParameters,
                                int& APosition) {
  if (!AParameters || APosition < 0 || APosition >= AParameters->Count()) return false;
  const TCommandParameter* parameter = AParameters->GetItem(APosition);
  if (!parameter || !parameter->ClassType().InheritsFrom(&Self)) return false;
  ++APosition;
  return true;
}

bool TCommandParameterClassList::Matches(const TCommandParameterList* AParameters, int& APosition,
                                         int& ANrParametersMatched) const {
  ANrParametersMatched = 0;
  const int count = AParameters ? AParameters->Count() : 0;
  int p = APosition;
  int i = 0;
  while (p < count && i < Count()) {
    const TCommandParameterClassRef parameterClass = Items(i);
    const bool matched = parameterClass && parameterClass->Matches(AParameters, p);
    ANrParametersMatched = p - APosition;
    if (!matched) return false;
    ++i;
  }
  if (i != Count()) return false;
  APosition = p;
  return true;
}

TCommandParameterWithOwnedFlagList::~TCommandParameterWithOwnedFlagList() {
  for (auto& entry : FItems)
    if (entry.IsOwned) delete entry.CommandParameter;
  FItems.clear();
}

int TCommandParameterWithOwnedFlagList::IndexOf(const TCommandParameter* ACommandParameter) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<std::size_t>(i)].CommandParameter == ACommandParameter) return i;
  return -1;
}

void TCommandParameterWithOwnedFlagList::SetOwnedFlag(int AIndex, bool AValue) {
  Items(AIndex);  // checks the index
  FItems[static_cast<std::size_t>(AIndex)].IsOwned = AValue;
}

void TCommandParameterWithOwnedFlagList::DisposeRemoved(TCommandParameterWithOwnedFlag& AItem) {
  if (AItem.IsOwned) delete AItem.CommandParameter;
  AItem.CommandParameter = nullptr;
}

int TCommandParameterList::Add(TCommandParameter* ACommandParameter, bool AOwned) {
  return FObjects.Add({ACommandParameter, AOwned});
}

void TCommandParameterList::Insert(int AIndex, TCommandParameter* ACommandParameter, bool AOwned) {
  FObjects.Insert(AIndex, {ACommandParameter, AOwned});
}

void TCommandParameterList::SetItem(int AIndex, TCommandParameter* ACommandParameter, bool AOwned) {
  // The same parameter again only takes the new flag: freeing it would leave the
  // entry dangling.
  if (FObjects.Items(AIndex).CommandParameter == ACommandParameter) {
    FObjects.SetOwnedFlag(AIndex, AOwned);
    return;
  }
  FObjects.SetItem(AIndex, {ACommandParameter, AOwned});
}

int TCommandParameterList::Remove(TCommandParameter* ACommandParameter) {
  const int index = IndexOf(ACommandParameter);
  Delete(index);
  return index;
}

TCommandParameter* TCommandParameterList::Extract(TCommandParameter* AItem) {
  const int index = IndexOf(AItem);
  FObjects.SetOwnedFlag(index, false);
  TCommandParameter* result = FObjects.Items(index).CommandParameter;
  FObjects.Delete(index);
  return result;
}

void TCommandParameterList::Assign(const TCommandParameterList& AList, bool ACopyOwnership) {
  if (&AList == this) return;
  Clear();
  for (const auto& entry : AList.FObjects) Add(entry.CommandParameter, ACopyOwnership ? entry.IsOwned : FDefaultOwned);
}

void TCommandParameterList::MoveRangeFrom(TCommandParameterList& ASourceList) {
  if (&ASourceList == this) return;
  for (const auto& entry : ASourceList.FObjects) Add(entry.CommandParameter, entry.IsOwned);
  while (ASourceList.Count() > 0) {
    ASourceList.FObjects.SetOwnedFlag(ASourceList.Count() - 1, false);
    ASourceList.FObjects.Delete(ASourceList.Count() - 1);
  }
}

bool TCommandParameterList::HasSameItem(const TCommandParameter* ACommandParameter) const {
  for (const auto& entry : FObjects)
    if (entry.CommandParameter && entry.CommandParameter->SameAs(ACommandParameter)) return true;
  return false;
}

std::string TCommandParameterList::AsText() const {
  std::string text;
  for (const auto& entry : FObjects)
    if (entry.CommandParameter) text += entry.CommandParameter->AsText();
  return std::string(Trim(text));
}

void TCommandParameterList::RemoveDuplicates() {
  const auto same = [](const TCommandParameter* a, const TCommandParameter* b) { return a && a->SameAs(b); };
  if (Count() < qvx_commands_detail::kGroupedDuplicateRemovalFrom) {
    for (int i = 0; i < Count(); ++i)
      for (int j = Count() - 1; j > i; --j)
        if (same(GetItem(i), GetItem(j))) Delete(j);
    return;
  }
  // Group by text; within a group, entries join the first sub-group whose first
  // entry they are SameAs; every entry of a sub-group but the first is deleted.
  std::map<std::string, std::vector<TCommandParameterInfo>> groups;
  for (int i = 0; i < Count(); ++i) {
    TCommandParameter* parameter = GetItem(i);
    groups[parameter ? parameter->AsText() : std::string()].emplace_back(i, parameter);
  }
  std::vector<int> marked;
  for (const auto& [text, entries] : groups) {
    if (entries.size() < 2) continue;
    std::vector<std::vector<const TCommandParameterInfo*>> subGroups;
    for (const auto& entry : entries) {
      auto it = std::find_if(subGroups.begin(), subGroups.end(), [&](const auto& subGroup) {
        return same(subGroup.front()->CommandParameter(), entry.CommandParameter());
      });
      if (it == subGroups.end()) subGroups.push_back({&entry});
      else it->push_back(&entry);
    }
    for (const auto& subGroup : subGroups) {
      if (subGroup.size() < 2) continue;
      int smallest = subGroup.front()->IndexInParameterList();
      for (const auto* entry : subGroup) smallest = std::min(smallest, entry->IndexInParameterList());
      for (const auto* entry : subGroup)
        if (entry->IndexInParameterList() != smallest) marked.push_back(entry->IndexInParameterList());
    }
  }
  std::sort(marked.begin(), marked.end());
  for (auto it = marked.rbegin(); it != marked.rend(); ++it) Delete(*it);
}

// ===========================================================================
// Patterns

TQvxParameterPattern::TQvxParameterPattern()
    : FExpectedParameterClasses(std::make_unique<TCommandParameterClassList>()) {}

TQvxParameterPattern::TQvxParameterPattern(TCommandParameterClassRef AExpectedParameterClass) : TQvxParameterPattern() {
  if (AExpectedParameterClass) AExpectedParameterClass->CheckDefinition();
  FExpectedParameterClasses->Add(AExpectedParameterClass);
}

TQvxParameterPattern::TQvxParameterPattern(std::unique_ptr<TCommandParameterClassList> AExpectedParameterClasses)
    : FExpectedParameterClasses(AExpectedParameterClasses ? std::move(AExpectedParameterClasses)
                                                          : std::make_unique<TCommandParameterClassList>()) {
  qvx_commands_detail::CheckDefinitions(*FExpectedParameterClasses);
}

TQvxParameterPattern::TQvxParameterPattern(std::initializer_list<TCommandParameterClassRef> AExpectedParameterClasses)
    : TQvxParameterPattern(std::span<const TCommandParameterClassRef>(AExpectedParameterClasses.begin(),
                                                                      AExpectedParameterClasses.size())) {}

TQvxParameterPattern::TQvxParameterPattern(std::span<const TCommandParameterClassRef> AExpectedParameterClasses)
    : TQvxParameterPattern() {
  for (TCommandParameterClassRef parameterClass : AExpectedParameterClasses) {
    if (parameterClass) parameterClass->CheckDefinition();
    FExpectedParameterClasses->Add(parameterClass);
  }
}

void TQvxParameterPattern::CopyExpectedParameterClassesFrom(const TQvxParameterPattern& ASourceParameterPattern) {
  ASourceParameterPattern.CopyExpectedParameterClassesTo(*FExpectedParameterClasses);
}

void TQvxParameterPattern::CopyExpectedParameterClassesTo(TCommandParameterClassList& ATargetList) const {
  if (&ATargetList == FExpectedParameterClasses.get()) return;
  ATargetList.Clear();
  for (TCommandParameterClassRef parameterClass : *FExpectedParameterClasses) ATargetList.Add(parameterClass);
}

void TQvxParameterPattern::InsertParameterClasses(int AIndex, std::span<const TCommandParameterClassRef> AClasses) {
  for (TCommandParameterClassRef parameterClass : AClasses)
    if (parameterClass) parameterClass->CheckDefinition();
  FExpectedParameterClasses->InsertRange(AIndex, AClasses);
}

std::string TQvxParameterPattern::AsUserText() const {
  if (FExpectedParameterClasses->Count() == 0) return TranslateText("no parameters");
  std::string text;
  for (TCommandParameterClassRef parameterClass : *FExpectedParameterClasses)
    if (parameterClass) text += parameterClass->GetUserTypeName() + " ";
  return std::string(Trim(text));
}

std::string TQvxParameterPattern::AsText() const {
  if (FExpectedParameterClasses->Count() == 0) return Format("<%s>", {TranslateText("no parameters")});
  std::string text;
  for (TCommandParameterClassRef parameterClass : *FExpectedParameterClasses)
    text += (parameterClass ? parameterClass->GetObjectTypeName() : std::string()) + " ";
  return std::string(Trim(text));
}

bool TQvxParameterPattern::Matches(const TCommandParameterList* ACommandParameterList,
                                   int& ANrParametersMatched) const {
  ANrParametersMatched = 0;
  if (!ACommandParameterList || ACommandParameterList->Count() == 0) return FExpectedParameterClasses->Count() == 0;
  int position = 0;
  return FExpectedParameterClasses->Matches(ACommandParameterList, position, ANrParametersMatched) &&
         position == ACommandParameterList->Count();
}

bool TQvxParameterPattern::MatchesExactly(const TCommandParameterList* ACommandParameterList) const {
  const int count = ACommandParameterList ? ACommandParameterList->Count() : 0;
  if (count == 0) return FExpectedParameterClasses->Count() == 0;
  if (count != FExpectedParameterClasses->Count()) return false;
  for (int i = 0; i < count; ++i) {
    const TCommandParameter* parameter = ACommandParameterList->GetItem(i);
    if (!parameter || &parameter->ClassType() != FExpectedParameterClasses->Items(i)) return false;
  }
  return true;
}

bool TQvxParameterPattern::Execute(TObject*, TCommandParameterList* AParameters, TCommandOutput& AOutput) {
  if (!Matches(AParameters)) qvx_commands_detail::RaiseUnsupportedParameterSet();
  AOutput.InitializeAsOK();
  return true;
}

bool TQvxParameterPattern::PredictExecuteMaySucceed(TObject*, TCommandParameterList*, TCommandOutput& AOutput) {
  AOutput.InitializeAsOK();
  return true;
}

TPatternClassMethod::TPatternClassMethod(TCommandClassMethod ARunner) { setRunner(std::move(ARunner)); }

TPatternClassMethod::TPatternClassMethod(TCommandClassMethodWithPrediction ARunner) { setRunner(std::move(ARunner)); }

TPatternClassMethod::TPatternClassMethod(TCommandParameterClassRef AExpectedParameterClass, TCommandClassMethod ARunner)
    : TQvxParameterPattern(AExpectedParameterClass) {
  setRunner(std::move(ARunner));
}

TPatternClassMethod::TPatternClassMethod(TCommandParameterClassRef AExpectedParameterClass,
                                         TCommandClassMethodWithPrediction ARunner)
    : TQvxParameterPattern(AExpectedParameterClass) {
  setRunner(std::move(ARunner));
}

TPatternClassMethod::TPatternClassMethod(std::unique_ptr<TCommandParameterClassList> AExpectedParameterClasses,
                                         TCommandClassMethod ARunner)
    : TQvxParameterPattern(std::move(AExpectedParameterClasses)) {
  setRunner(std::move(ARunner));
}

TPatternClassMethod::TPatternClassMethod(std::unique_ptr<TCommandParameterClassList> AExpectedParameterClasses,
                                         TCommandClassMethodWithPrediction ARunner)
    : TQvxParameterPattern(std::move(AExpectedParameterClasses)) {
  setRunner(std::move(ARunner));
}

TPatternClassMethod::TPatternClassMethod(std::span<const TCommandParameterClassRef> AExpectedParameterClasses,
                                         TCommandClassMethod ARunner)
    : TQvxParameterPattern(AExpectedParameterClasses) {
  setRunner(std::move(ARunner));
}

TPatternClassMethod::TPatternClassMethod(std::span<const TCommandParameterClassRef> AExpectedParameterClasses,
                                         TCommandClassMethodWithPrediction ARunner)
    : TQvxParameterPattern(AExpectedParameterClasses) {
  setRunner(std::move(ARunner));
}

void TPatternClassMethod::setRunner(TCommandClassMethodWithPrediction ARunner) {
  FRunnerWithPrediction = std::move(ARunner);
  FRunner = TCommandClassMethod(this, &TPatternClassMethod::RunWithoutPrediction);
}

void TPatternClassMethod::RunWithoutPrediction(TObject* ATarget, TCommandParameterList* AParameters,
                                               TCommandOutput& AOutput) {
  FRunnerWithPrediction(ATarget, AParameters, AOutput, false);
}

bool TPatternClassMethod::Execute(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput) {
  TQvxParameterPattern::Execute(ATarget, AParameters, AOutput);
  FRunner(ATarget, AParameters, AOutput);
  return AOutput.ErrorCode == cecNoError;
}

bool TPatternClassMethod::PredictExecuteMaySucceed(TObject* ATarget, TCommandParameterList* AParameters,
                                                   TCommandOutput& AOutput) {
  AOutput.InitializeAsOK();
  if (FRunnerWithPrediction) FRunnerWithPrediction(ATarget, AParameters, AOutput, true);
  return AOutput.ErrorCode == cecNoError;
}

// ===========================================================================
// Commands

const ClassInfo& TQvxCommand::StaticClassType() {
  static const ClassInfo info("TQvxCommand", nullptr);
  return info;
}

TQvxCommand::TQvxCommand(const TCommandName& ANameStruct)
    : TQvxCommand(ANameStruct.Name, ANameStruct.Caption, ANameStruct.ShortName) {}

TQvxCommand::TQvxCommand(const std::string& AName, const std::string& ACaption, const std::string& AShortName)
    : FCaption(Trim(ACaption).empty() ? std::string() : ACaption), FName(AName), FShortName(Trim(AShortName)) {}

void TQvxCommand::Assign(const TQvxCommand& ASourceCommand) {
  FCaption = ASourceCommand.FCaption;
  FName = ASourceCommand.FName;
  FShortName = ASourceCommand.FShortName;
}

TQvxParameterPattern* TQvxCommand::FindMatchingPattern(const TCommandParameterList* AParameters,
                                                       TCommandErrorCode& AErrorCode) const {
  TQvxParameterPattern* found = nullptr;
  int matches = 0;
  for (int i = 0; i < GetSupportedPatternCount(); ++i) {
    TQvxParameterPattern* pattern = GetSupportedPattern(i);
    if (pattern && pattern->Matches(AParameters)) {
      ++matches;
      found = pattern;
    }
  }
  if (matches == 1) {
    AErrorCode = cecNoError;
    return found;
  }
  AErrorCode = matches == 0 ? cecZeroPatternMatches : cecMultiplePatternMatches;
  return nullptr;
}

TQvxParameterPattern* TQvxCommand::PatternToRun(const TCommandParameterList* AParameters,
                                                TCommandOutput& AOutput) const {
  TCommandErrorCode code = cecNoError;
  TQvxParameterPattern* pattern = FindMatchingPattern(AParameters, code);
  AOutput.InitializeAsError();
  if (!pattern) AOutput.ErrorCode = code;
  return pattern;
}

bool TQvxCommand::Execute(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput) {
  TQvxParameterPattern* pattern = PatternToRun(AParameters, AOutput);
  return pattern && pattern->Execute(ATarget, AParameters, AOutput);
}

bool TQvxCommand::Execute(TObject* ATarget, TCommandParameterList* AParameters,
                          std::unique_ptr<TCommandOutput>& AOutput) {
  if (!AOutput) AOutput = std::make_unique<TCommandOutput>();
  return Execute(ATarget, AParameters, *AOutput);
}

bool TQvxCommand::PredictExecuteMaySucceed(TObject* ATarget, TCommandParameterList* AParameters,
                                           TCommandOutput& AOutput) {
  TQvxParameterPattern* pattern = PatternToRun(AParameters, AOutput);
  return pattern && pattern->PredictExecuteMaySucceed(ATarget, AParameters, AOutput);
}

bool TQvxCommand::PredictExecuteMaySucceed(TObject* ATarget, TCommandParameterList* AParameters,
                                           std::unique_ptr<TCommandOutput>& AOutput) {
  if (!AOutput) AOutput = std::make_unique<TCommandOutput>();
  return PredictExecuteMaySucceed(ATarget, AParameters, *AOutput);
}

bool TQvxCommand::PredictExecuteMaySucceed(TObject* ATarget, TCommandParameterList* AParameters) {
  TCommandOutput output;
  return PredictExecuteMaySucceed(ATarget, AParameters, output);
}

bool TQvxCommand::Matches(const std::string& AName) const {
  const std::string name = qvx_commands_detail::CleanCommandName(AName);
  return name == qvx_commands_detail::CleanCommandName(FName) ||
         name == qvx_commands_detail::CleanCommandName(FShortName);
}

bool TQvxCommand::HasPatternThatMatches(const TCommandParameterList* ACommandParameterList) const {
  for (int i = 0; i < GetSupportedPatternCount(); ++i)
    if (GetSupportedPattern(i)->Matches(ACommandParameterList)) return true;
  return false;
}

bool TQvxCommand::HasPatternThatMatchesExactly(const TCommandParameterList* ACommandParameterList) const {
  for (int i = 0; i < GetSupportedPatternCount(); ++i)
    if (GetSupportedPattern(i)->MatchesExactly(ACommandParameterList)) return true;
  return false;
}

const ClassInfo& TQvxCommandWithInternalPatterns::StaticClassType() {
  static const ClassInfo info("TQvxCommandWithInternalPatterns", &TQvxCommand::StaticClassType());
  return info;
}

TQvxCommandWithInternalPatterns::TQvxCommandWithInternalPatterns(const TCommandName& ANameStruct)
    : TQvxCommandWithInternalPatterns(ANameStruct.Name, ANameStruct.Caption, ANameStruct.ShortName) {}

TQvxCommandWithInternalPatterns::TQvxCommandWithInternalPatterns(const std::string& AName, const std::string& ACaption,
                                                                 const std::string& AShortName)
    : TQvxCommand(AName, ACaption, AShortName), FSupportedPatterns(std::make_unique<TQvxParameterPatternList>(true)) {}

void TQvxCommandWithInternalPatterns::Assign(const TQvxCommand& ASourceCommand) {
  TQvxCommand::Assign(ASourceCommand);
  if (&ASourceCommand == this) return;
  if (!ASourceCommand.ClassType().InheritsFrom(ClassType()))
    throw Exception(Format("Cannot assign %s to %s!", {ASourceCommand.ClassName(), ClassName()}));
  const auto& source = static_cast<const TQvxCommandWithInternalPatterns&>(ASourceCommand);
  FSupportedPatterns.reset();
  if (!source.FSupportedPatterns) return;
  auto patterns = std::make_unique<TQvxParameterPatternList>(true);
  for (TQvxParameterPattern* sourcePattern : *source.FSupportedPatterns) {
    auto copy = std::make_unique<TQvxParameterPattern>();
    copy->CopyExpectedParameterClassesFrom(*sourcePattern);
    patterns->Add(std::move(copy));
  }
  FSupportedPatterns = std::move(patterns);
}

const ClassInfo& TCommandStandalone::StaticClassType() {
  static const ClassInfo info("TCommandStandalone", &TQvxCommandWithInternalPatterns::StaticClassType());
  return info;
}

TCommandStandalone::TCommandStandalone(TConstructKey, const TCommandName& ANameStruct)
    : TQvxCommandWithInternalPatterns(ANameStruct) {}

TCommandStandalone::TCommandStandalone(TConstructKey, const std::string& AName, const std::string& ACaption,
                                       const std::string& AShortName)
    : TQvxCommandWithInternalPatterns(AName, ACaption, AShortName) {}

void TCommandStandalone::AfterConstruction() {
  TQvxCommandWithInternalPatterns::AfterConstruction();
  InitializePatterns();
}

const ClassInfo& TCommandExternal::StaticClassType() {
  static const ClassInfo info("TCommandExternal", &TQvxCommandWithInternalPatterns::StaticClassType());
  return info;
}

int TCommandExternal::AddPattern(std::unique_ptr<TQvxParameterPattern> APattern) {
  if (!FSupportedPatterns) FSupportedPatterns = std::make_unique<TQvxParameterPatternList>(true);
  return FSupportedPatterns->Add(APattern.release());
}

// ===========================================================================
// Command lists

TQvxCommandList::~TQvxCommandList() {
  if (FOwnsObjects)
    for (TQvxCommand* command : FItems) freeCommand(command);
}

void TQvxCommandList::SetAllowDuplicateNames(bool AValue) {
  std::lock_guard lock(FLock);
  FAllowDuplicateNames = AValue;
}

int TQvxCommandList::Count() const {
  std::lock_guard lock(FLock);
  return static_cast<int>(FItems.size());
}

TQvxCommand* TQvxCommandList::GetItem(int AIndex) const {
  std::lock_guard lock(FLock);
  if (AIndex < 0 || AIndex >= static_cast<int>(FItems.size())) lists_detail::RaiseListIndexError(AIndex);
  return FItems[static_cast<std::size_t>(AIndex)];
}

int TQvxCommandList::IndexOf(const TQvxCommand* ACommand) const {
  std::lock_guard lock(FLock);
  const auto it = std::find(FItems.begin(), FItems.end(), ACommand);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

int TQvxCommandList::Add(TQvxCommand* ACommand) {
  std::lock_guard lock(FLock);
  insertLocked(static_cast<int>(FItems.size()), ACommand);
  return static_cast<int>(FItems.size()) - 1;
}

void TQvxCommandList::Insert(int AIndex, TQvxCommand* ACommand) {
  std::lock_guard lock(FLock);
  insertLocked(AIndex, ACommand);
}

void TQvxCommandList::insertLocked(int AIndex, TQvxCommand* ACommand) {
  if (AIndex < 0 || AIndex > static_cast<int>(FItems.size())) lists_detail::RaiseListIndexError(AIndex);
  if (ACommand && !FAllowDuplicateNames) {
    // Refused before it enters the list: a command the list already answers to
    // under the new name would make the name ambiguous.
    TCommandErrorCode code = cecNoError;
    TQvxCommand* existing = getByNameLocked(ACommand->Name(), code);
    if (existing || code == cecMultipleCommandMatches) {
      const std::string name = ACommand->Name();
      // A command listed already stays where it is; any other refused one goes
      // with an owning list.
      if (FOwnsObjects && std::find(FItems.begin(), FItems.end(), ACommand) == FItems.end()) freeCommand(ACommand);
      throw ECommandError(Format("Adding command \"%s\" to command list leads to clash with already existing \"%s\"",
                                 {name, "<UNKNOWN>"}));
    }
  }
  FItems.insert(FItems.begin() + AIndex, ACommand);
  _FNameCache.Clear();
}

TQvxCommand* TQvxCommandList::Extract(TQvxCommand* ACommand) {
  std::lock_guard lock(FLock);
  const auto it = std::find(FItems.begin(), FItems.end(), ACommand);
  if (it == FItems.end()) return nullptr;
  FItems.erase(it);
  _FNameCache.Clear();
  return ACommand;
}

int TQvxCommandList::Remove(TQvxCommand* ACommand) {
  std::lock_guard lock(FLock);
  const int index = IndexOf(ACommand);
  if (index >= 0) Delete(index);
  return index;
}

void TQvxCommandList::Delete(int AIndex) {
  std::lock_guard lock(FLock);
  if (AIndex < 0 || AIndex >= static_cast<int>(FItems.size())) lists_detail::RaiseListIndexError(AIndex);
  TQvxCommand* command = FItems[static_cast<std::size_t>(AIndex)];
  FItems.erase(FItems.begin() + AIndex);
  _FNameCache.Clear();
  if (FOwnsObjects) freeCommand(command);
}

void TQvxCommandList::Clear() {
  std::lock_guard lock(FLock);
  while (!FItems.empty()) Delete(static_cast<int>(FItems.size()) - 1);
}

TQvxCommand* TQvxCommandList::GetByName(const std::string& AName, TCommandErrorCode& AErrorCode) const {
  std::lock_guard lock(FLock);
  return getByNameLocked(AName, AErrorCode);
}

TQvxCommand* TQvxCommandList::getByNameLocked(const std::string& AName, TCommandErrorCode& AErrorCode) const {
  TNameCacheItem cached;
  if (_FNameCache.TryGetValue(AName, cached)) {
    AErrorCode = cached.ErrorCode;
    return cached.Command;
  }
  TQvxCommand* found = nullptr;
  int matches = 0;
  for (TQvxCommand* command : FItems)
    if (command && command->Matches(AName)) {
      ++matches;
      found = command;
    }
  cached.Command = matches == 1 ? found : nullptr;
  cached.ErrorCode = matches == 1 ? cecNoError : matches == 0 ? cecZeroCommandMatches : cecMultipleCommandMatches;
  _FNameCache.AddOrSet(AName, cached);
  if (_FNameCache.NodesCount() > qvx_commands_detail::kMaxNameCacheNodes) _FNameCache.Clear();
  AErrorCode = cached.ErrorCode;
  return cached.Command;
}

int TQvxCommandList::GetIndexOfName(const std::string& AName) const {
  std::lock_guard lock(FLock);
  TCommandErrorCode code = cecNoError;
  TQvxCommand* command = getByNameLocked(AName, code);
  if (!command) return -1;
  const auto it = std::find(FItems.begin(), FItems.end(), command);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

int TQvxCommandList::RemoveByName(const std::string& AName, bool ADoFree) {
  std::lock_guard lock(FLock);
  const int index = GetIndexOfName(AName);
  if (index < 0) return -1;
  TQvxCommand* command = FItems[static_cast<std::size_t>(index)];
  Delete(index);
  if (!FOwnsObjects && ADoFree) freeCommand(command);
  return index;
}

int TQvxCommandList::NameCacheNodesCount() const {
  std::lock_guard lock(FLock);
  return _FNameCache.NodesCount();
}

std::unique_ptr<TCommandParameterList> TQvxCommandUtils::CreateReferenceParameterListFrom(
    const TCommandParameterList& ASourceParameterList) {
  auto list = std::make_unique<TCommandParameterList>(false);
  for (int i = 0; i < ASourceParameterList.Count(); ++i) list->Add(ASourceParameterList.GetItem(i), false);
  return list;
}

}  // namespace qvx
