#include "ui/commandline/AutoCompleter.h"

#include <atomic>
#include <utility>
#include <vector>

#include "commands/QvxInterpreter.h"
#include "commands/QvxInterpreterEnvironment.h"
#include "objects/QvxBaseClasses.h"
#include "objects/QvxObjectManager.h"
#include "runtime/AsciiText.h"
#include "ui/commandline/AutoCompleteSearchStrategies.h"

namespace qvx {

namespace auto_completer {

std::atomic<TProductType> ProductType{pt3DVistarViewer};

char FoldAscii(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

// Shortens a text cut after any byte to its last whole UTF-8 character.
void TrimToCharacter(std::string& AText) {
  if (AText.empty()) return;
  std::size_t lead = AText.size() - 1;
  while (lead > 0 && (static_cast<unsigned char>(AText[lead]) & 0xC0) == 0x80) --lead;
  const unsigned char byte = static_cast<unsigned char>(AText[lead]);
  const std::size_t need = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
  if (AText.size() - lead < need) AText.resize(lead);
}

}  // namespace auto_completer

namespace acm = auto_completer;

void TAutoCompleteResults::Clear() {
  LeftText.clear();
  FixedText.clear();
  InlineText.clear();
  RightText.clear();
  Matches.clear();
  Infos.clear();
}

void TAutoCompleteResults::ExtractInlineText(bool APartSelected) {
  InlineText.clear();
  if (APartSelected || IsCaretAtEndOfToken) InlineText = ExtractInline(FixedText, Matches);
}

std::string ExtractInline(const std::string& AInputWord, const std::vector<std::string>& ACandidates) {
  if (ACandidates.empty()) return {};
  const std::string& first = ACandidates.front();
  std::size_t length = 0;
  for (; length < first.size(); ++length) {
    bool shared = true;
    for (const std::string& candidate : ACandidates)
      if (candidate.size() <= length || acm::FoldAscii(candidate[length]) != acm::FoldAscii(first[length])) {
        shared = false;
        break;
      }
    if (!shared) break;
  }
  std::string common = first.substr(0, length);
  acm::TrimToCharacter(common);
  return common.size() > AInputWord.size() ? common.substr(AInputWord.size()) : std::string();
}

void TAutoCompleter::SetEnabled(bool AValue) {
  FEnabled = AValue;
  if (AValue) RebuildThesaurus();
}

TQvxAutoCompleter::TQvxAutoCompleter(std::unique_ptr<TAutoCompleteThesaurus> AThesaurus,
                                     std::unique_ptr<TAutoCompleteInterpreter> AInterpreter)
    : FThesaurus(std::move(AThesaurus)), FACInterpreter(std::move(AInterpreter)) {
  RebuildThesaurus();
}

TQvxAutoCompleter::~TQvxAutoCompleter() { Unsubscribe(); }

void TQvxAutoCompleter::Unsubscribe() {
  if (FObjectRegistry)
    FObjectRegistry->UnsubscribeFromNotifications({this, &TQvxAutoCompleter::ObjectWasRegistered},
                                                  {this, &TQvxAutoCompleter::ObjectWasUnregistered});
  FObjectRegistry = nullptr;
}

void TQvxAutoCompleter::DoGetResults(const std::string& AInputText, std::int32_t ACaretPos, std::int32_t ASelStart,
                                     std::int32_t ASelEnd, TAutoCompleteResults& AResults) {
  if (!FThesaurus) throw Exception("No Thesaurus assigned");
  if (!FACInterpreter) throw Exception("No Interpreter assigned");
  std::string line = AInputText;
  std::int32_t caret = ACaretPos;
  // "_name" completes as "name"; "__name" is a name of its own.
  const bool droppedUnderscore = line.size() >= 1 && line[0] == '_' && !(line.size() >= 2 && line[1] == '_');
  if (droppedUnderscore) {
    line.erase(0, 1);
    --caret;
  }
  const std::unique_ptr<TAutoCompleteSearchData> data = FACInterpreter->CreateAutoCompleteData(line, caret);
  if (!data) return;
  FACInterpreter->UpdateResults(line, data->Input, caret, &AResults);
  TAutoCompleteCandidates candidates;
  FThesaurus->CreateCandidates(*data, candidates);
  std::vector<TAutoCompleteCandidateRef> pool;
  pool.reserve(static_cast<std::size_t>(candidates.Count()));
  for (const auto& [name, info] : candidates) pool.push_back({&name, &info});
  // Each strategy sees what the earlier ones left; what it offered joins the matched set.
  TAutoCompleteCandidates matched(candidates.Count());
  const auto run = [&](const TAutoCompleteSearchStrategy& AStrategy) {
    const std::size_t before = AResults.Matches.size();
    AStrategy.TakeResults(data->Input, pool, AResults);
    for (std::size_t k = before; k < AResults.Matches.size(); ++k)
      matched.AddOrSetValue(AResults.Matches[k], AResults.Infos[k]);
  };
  run(TAutoCompleteSearchStrategyExactPrefix());
  // The inline continuation comes from the exact-prefix matches alone.
  AResults.ExtractInlineText(ASelStart != ASelEnd);
  run(TAutoCompleteSearchStrategyExactPrefix_Info());
  run(TAutoCompleteSearchStrategyFuzzy());
  FThesaurus->CacheResults(*data, std::move(matched));
  // Commands offered from the catalogue show their parameters; the searches above saw no information
  // text for them (a command is found by its name), nor does the cache keep one.
  if (FThesaurus->OffersCommandCatalogue() && dynamic_cast<const TAutoCompleteCommandSearchData*>(data.get()))
    for (std::size_t k = 0; k < AResults.Matches.size(); ++k)
      if (AResults.Infos[k].empty()) AResults.Infos[k] = FThesaurus->CommandParameters(AResults.Matches[k]);
  if (droppedUnderscore) AResults.LeftText = "_" + AResults.LeftText;
}

bool TQvxAutoCompleter::ShouldTrackObject(TQvxObject* AObject) const {
  if (!AObject || AObject->CreatedForRevert()) return false;
  if (FDefaultTargetsTracker.contains(AObject)) return false;
  return FThesaurus->IsObjectAutoCompleted(AObject);
}

void TQvxAutoCompleter::RebuildThesaurus() {
  if (!Enabled() || !FACInterpreter || !FACInterpreter->Environment() || !FThesaurus) return;
  TInterpreterEnvironment& environment = *FACInterpreter->Environment();
  FThesaurus->Clear();
  FDefaultTargetsTracker.clear();
  for (TObject* object : environment.DefaultObjects())
    if (auto* target = dynamic_cast<TQvxObject*>(object)) {
      FDefaultTargetsTracker.insert(target);
      FThesaurus->AddObject(target);
    }
  if (TQvxObjectManager* names = environment.NameSpace()) {
    TQvxObjectRegistry* registry = names->ObjectRegistry();
    if (registry != FObjectRegistry) {
      Unsubscribe();
      FObjectRegistry = registry;
      if (FObjectRegistry)
        FObjectRegistry->SubscribeToNotifications({this, &TQvxAutoCompleter::ObjectWasRegistered},
                                                  {this, &TQvxAutoCompleter::ObjectWasUnregistered});
    }
  }
  if (FObjectRegistry)
    for (const auto& entry : *FObjectRegistry)
      if (ShouldTrackObject(entry.Value)) FThesaurus->AddObject(entry.Value);
}

void TQvxAutoCompleter::ObjectWasRegistered(TQvxObject* AObject) {
  if (FThesaurus && ShouldTrackObject(AObject)) FThesaurus->AddObject(AObject);
}

void TQvxAutoCompleter::ObjectWasUnregistered(TQvxObject* AObject) {
  if (FThesaurus && ShouldTrackObject(AObject)) FThesaurus->RemoveObject(AObject);
}

std::unique_ptr<TAutoCompleter> TAutoCompleterFactory::CreateQvxAutoCompleter(
    TQvxInterpreter_Virtual* AInterpreter, TAutoCompleteObjectRegistry_VirtualClass ARegistryClass,
    TAutoCompleteTypeNameGenerator_VirtualClass ATypeNameGeneratorClass) {
  auto* interpreter = dynamic_cast<TQvxInterpreter*>(AInterpreter);
  if (!interpreter) return nullptr;
  auto thesaurus = std::make_unique<TAutoCompleteThesaurus>(ARegistryClass, ATypeNameGeneratorClass);
  // The program offers every command the interpreter knows, with its parameters.
  thesaurus->SetOffersCommandCatalogue(true);
  auto completer = std::make_unique<TQvxAutoCompleter>(
      std::move(thesaurus), std::make_unique<TAutoCompleteInterpreter>(&interpreter->Environment()));
  completer->SetEnabled(TQueltoRegistry::IsAutocompleteEnabled(AutoCompleteProductType()));
  return completer;
}

void SetAutoCompleteProductType(TProductType AProductType) { acm::ProductType.store(AProductType); }
TProductType AutoCompleteProductType() { return acm::ProductType.load(); }

}  // namespace qvx
