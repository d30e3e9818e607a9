#include "scripting/RequestHandlers.h"

#include <algorithm>
#include <set>

#include "commands/QvxExtraPropertySuppliers.h"
#include "commands/QvxTokenizer.h"
#include "core/UniqueID.h"
#include "objects/IPAliases.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxObservableObject.h"
#include "project/CSJSON.h"
#include "project/QASContentData.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace request_handlers_detail {

[[noreturn]] void RaiseWrongKind() { throw EInvalidCast("Invalid class typecast"); }

TCDObject* AsObject(TQASContentData* AValue) {
  auto* object = dynamic_cast<TCDObject*>(AValue);
  if (!object) RaiseWrongKind();
  return object;
}

TCDArray* AsArray(TQASContentData* AValue) {
  auto* array = dynamic_cast<TCDArray*>(AValue);
  if (!array) RaiseWrongKind();
  return array;
}

const TCDSimpleValue* AsSimple(TQASContentData* AValue) {
  auto* simple = dynamic_cast<TCDSimpleValue*>(AValue);
  if (!simple) RaiseWrongKind();
  return simple;
}

// The request's "action" object; a missing key raises EListError, another kind EInvalidCast.
TCDObject* ActionOf(TQASContentData* ARequest) { return AsObject(AsObject(ARequest)->GetItem("action")); }

// The texts of an array of simple values, where the request holds them.
std::vector<std::string_view> SimpleTexts(TQASContentData* AValue) {
  TCDArray* array = AsArray(AValue);
  std::vector<std::string_view> texts;
  texts.reserve(static_cast<std::size_t>(array->Count()));
  for (int i = 0; i < array->Count(); ++i) texts.push_back(AsSimple(array->GetItem(i))->StringValue());
  return texts;
}

// A simple value's text, or the first element's of an array; an empty array
// raises EListError (the request is answered with 400).
std::string_view FirstText(TQASContentData* AValue) {
  if (auto* array = dynamic_cast<TCDArray*>(AValue)) {
    if (array->Count() == 0) throw EListError("An empty array holds no value.");
    return AsSimple(array->GetItem(0))->StringValue();
  }
  return AsSimple(AValue)->StringValue();
}

// What checking the texts for twins holds for a moment: their views sorted.
std::size_t DistinctCost(std::size_t ACount) { return ACount * sizeof(std::string_view); }

// Texts that become keys of one reply object must differ.
void RequireDistinct(const std::vector<std::string_view>& ATexts) {
  if (ATexts.size() < 2) return;
  std::vector<std::string_view> sorted = ATexts;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) throw EListError("Duplicates not allowed");
}

// A value's text in the reply (a JSON string of the serializer's form).
std::string JsonText(const std::string& AText) {
  return TCSJSON::StaticClassType().ContentDataToString(std::make_unique<TCDSimpleValue>(AText).get());
}

std::unique_ptr<TCDSimpleValue> Undefined() {
  auto value = std::make_unique<TCDSimpleValue>();
  value->SetValueUndefined("");
  return value;
}

}  // namespace request_handlers_detail

using namespace request_handlers_detail;

void RegisterRequestHandlers() {
  for (const TQASRequestHandlerClass* handlerClass :
       {&TRHCommands::StaticClassType(), &TRHTokenizer::StaticClassType(), &TRHQueryMemberNames::StaticClassType(),
        &TRHQueryPropertyValues::StaticClassType(), &TRHEnumeration::StaticClassType(),
        &TRHEnvironment::StaticClassType(), &TRHQueryObjectByName::StaticClassType(),
        &TRHQueryListable::StaticClassType()})
    handlerClass->RegisterSelf();
}

void UnregisterRequestHandlers() {
  for (const TQASRequestHandlerClass* handlerClass :
       {&TRHCommands::StaticClassType(), &TRHTokenizer::StaticClassType(), &TRHQueryMemberNames::StaticClassType(),
        &TRHQueryPropertyValues::StaticClassType(), &TRHEnumeration::StaticClassType(),
        &TRHEnvironment::StaticClassType(), &TRHQueryObjectByName::StaticClassType(),
        &TRHQueryListable::StaticClassType()})
    handlerClass->UnregisterSelf();
}

// ---------------------------------------------------------------------------
// commands

namespace request_handlers_detail {

// The text of a command's reply entry, at the least (a failed command with
// empty messages and an empty command; with the comma before it).
constexpr std::size_t kLeastCommandEntry = 100;
// What the tokenizer holds at the most for each byte of a text (every byte may
// be a token of its own), and the interpreter for each token of a command.
constexpr std::size_t kTokenizerBytesPerByte = 128;
constexpr std::size_t kInterpreterBytesPerToken = 400;

}  // namespace request_handlers_detail

TRHCommands::TRHCommands(const TURIParser* AURIParser, TGetQASInterfaceCallBack AGetServerInterface)
    : TRHQuery(AURIParser, std::move(AGetServerInterface)) {
  FQASInterpreter = GetQASInterface<IQASInterpreter>(FGetServerInterface);
}

bool TRHCommands::SubstituteIdentifiers(const std::string& ACommand, std::string& AResult, std::string& AError) {
  AResult.clear();
  AError.clear();
  constexpr std::size_t kLength = 38;
  std::size_t p = 0;
  while (p < ACommand.size()) {
    if (ACommand[p] == '{' && p + kLength - 1 < ACommand.size() && ACommand[p + kLength - 1] == '}') {
      const std::string candidate = ACommand.substr(p, kLength);
      TUniqueID id;
      if (TUniqueID::TryFromText(candidate, id)) {
        TQvxObject* object = FindObjectByGuid(candidate, AError);
        if (!object) return false;
        AResult += FQASObjectRepresenter ? FQASObjectRepresenter->GetCommandReference(object) : object->Name();
      } else {
        AResult += candidate;
      }
      p += kLength;
      continue;
    }
    AResult += ACommand[p++];
  }
  return true;
}

std::string TRHCommands::NormalizeWhitespace(const std::string& ACommand) {
  std::string result;
  result.reserve(ACommand.size());
  for (std::size_t i = 0; i < ACommand.size(); ++i) {
    if (ACommand[i] == '\r' && i + 1 < ACommand.size() && ACommand[i + 1] == '\n') {
      result += ' ';
      ++i;
    } else if (static_cast<unsigned char>(ACommand[i]) < 32) {
      result += ' ';
    } else {
      result += ACommand[i];
    }
  }
  return result;
}

namespace request_handlers_detail {

// Whether a token names a diagnostic object every project offers or one of
// their commands (names and short names), or a command of any object that
// writes files where the caller says or dumps the program's internals.
bool NamesDebugToken(const TQvxTokenizer& ATokenizer) {
  static const std::set<std::string> kNames = {"memoryhelper",    "exceptionhelper",
                                               "threadinghelper", "environmenthelper",
                                               "__allocmem",      "__malloc",
                                               "__reportmem",     "__rmem",
                                               "__raise",         "__raisethreaded",
                                               "__raiseasync",    "__sleep",
                                               "__testasync",     "__setphysicalcpucount",
                                               "__spcc",          "__gettoggle",
                                               "__gtgl",          "__settoggle",
                                               "__stgl",          "__delruntimetoggle",
                                               "__delrtgl",       "__exportparaview",
                                               "__epv",           "__dump",
                                               "__observers",     "__obs"};
  for (int i = 0; i < ATokenizer.TokenCount(); ++i)
    if (auto* identifier = dynamic_cast<const TTokenDataIdentifier*>(ATokenizer.Tokens(i).Data()))
      if (kNames.count(AsciiLowerCase(identifier->Identifier())) > 0) return true;
  return false;
}

}  // namespace request_handlers_detail

bool TRHCommands::NamesDebugCommand(const std::string& ACommand) { return NamesDebugToken(TQvxTokenizer(ACommand)); }

int TRHCommands::CheckCommand(const std::string& ACommand, bool ADebugAllowed, std::string& AReason, int* ATokens) {
  // A command of more tokens than allowed is refused at the first one beyond:
  // the check of a long text on the program's thread tokenizes no more.
  const TQvxTokenizer tokenizer(ACommand, TQvxTokenizer::TMostTokens{kMaxCommandTokens + 1});
  if (ATokens) *ATokens = tokenizer.TokenCount();
  if (!ADebugAllowed && NamesDebugToken(tokenizer)) {
    AReason = "Debug commands are not allowed over remote scripting.";
    return 403;
  }
  if (tokenizer.TokenCount() > kMaxCommandTokens) {
    AReason = Format("A command holds more than %d tokens.", {kMaxCommandTokens});
    return 413;
  }
  int depth = 0;
  for (int i = 0; i < tokenizer.TokenCount(); ++i) {
    const auto* bracket = dynamic_cast<const TTokenDataOperandBracket*>(tokenizer.Tokens(i).Data());
    if (!bracket) continue;
    depth = bracket->IsOpen() ? depth + 1 : std::max(0, depth - 1);
    if (depth > kMaxCommandDepth) {
      AReason = Format("A command nests brackets deeper than %d levels.", {kMaxCommandDepth});
      return 413;
    }
  }
  return 0;
}

std::size_t TRHCommands::TokenizingCost(std::size_t ABytes) { return 1024 + ABytes * kTokenizerBytesPerByte; }

std::size_t TRHCommands::InterpretingCost(int ATokens) {
  return 4096 + static_cast<std::size_t>(std::max(0, ATokens)) * kInterpreterBytesPerToken;
}

void TRHCommands::_ReadRequest(TQASContentData* ARequestContent) {
  // The texts are measured where the request holds them and taken only
  // within the budget, so that a long text is not copied before it is refused.
  TryReadRequest(
      [&] {
        FTexts = AsArray(ActionOf(ARequestContent)->GetItem("commands"));
        for (int i = 0; i < FTexts->Count(); ++i)
          FBytes += request_handlers_detail::AsSimple(FTexts->GetItem(i))->StringValue().size();
      },
      400, kRequestSyntaxError);
}

void TRHCommands::_Handle(TQASContentData*) {
  if (FTexts->Count() == 0) {
    SetError(404, "Commands not specified");
    return;
  }
  if (!CheckActiveProject()) return;
  if (!FQASInterpreter) throw Exception("An interpreter adapter is needed to run commands.");
  // Every entry of the reply holds at least its members' names (its command
  // may be shorter than the text sent, an identifier replaced by a name): a
  // request whose reply would pass the budget in any case runs none of its commands.
  if (static_cast<std::size_t>(FTexts->Count()) > kMaxReplyBytes / kLeastCommandEntry) {
    SetError(413, kReplyTooLarge);
    return;
  }
  if (FBytes > kMaxCommandBytes) {
    SetError(413, Format("The commands exceed %d bytes.", {static_cast<int>(kMaxCommandBytes)}));
    return;
  }
  // The commands as checked (identifiers replaced) are kept for their run.
  if (!TakeCost(2 * FBytes + static_cast<std::size_t>(FTexts->Count()) * (sizeof(std::string) + sizeof(int)))) return;
  FChecked.reserve(static_cast<std::size_t>(FTexts->Count()));
  FTokens.reserve(static_cast<std::size_t>(FTexts->Count()));
  FReply = std::make_unique<TReplyWriter>("commands", TReplyWriter::rkArray, Cost());
  // The reply's least size is taken before any command runs.
  if (!FReply->Reserve(static_cast<std::size_t>(FTexts->Count()) * kLeastCommandEntry)) {
    FinishReply(*FReply);
    return;
  }
  ContinueWith([this] { return FChecking ? CheckNext() : RunNext(); });
}

bool TRHCommands::CheckNext() {
  // Diagnostic commands can stall every client or take all memory, and a
  // command of more tokens or deeper brackets than the interpreter may hold
  // takes all memory: every command is checked before any runs, also when an
  // identifier names a diagnostic object.
  if (FNext == static_cast<std::size_t>(FTexts->Count())) {
    FChecking = false;
    FNext = 0;
    return false;
  }
  const std::string& text =
      request_handlers_detail::AsSimple(FTexts->GetItem(static_cast<int>(FNext++)))->StringValue();
  const std::size_t cost = TokenizingCost(text.size());
  if (!TakeCost(cost)) return true;
  std::string substituted, error;
  if (!SubstituteIdentifiers(text, substituted, error)) substituted = text;
  std::string command = NormalizeWhitespace(substituted);
  std::string reason;
  int tokens = 0;
  const int status = CheckCommand(command, DebugCommandsAllowed(), reason, &tokens);
  GiveCost(cost);
  if (status) {
    SetError(status, reason);
    return true;
  }
  FChecked.push_back(std::move(command));
  FTokens.push_back(tokens);
  return false;
}

bool TRHCommands::RunNext() {
  if (FNext == FChecked.size()) {
    FinishReply(*FReply);
    return true;
  }
  const std::size_t index = FNext++;
  const std::string& text = request_handlers_detail::AsSimple(FTexts->GetItem(static_cast<int>(index)))->StringValue();
  std::string substituted, extraInfo, debugInfo;
  std::int32_t errorPos = 0;
  bool success = false;
  std::string command;
  if (SubstituteIdentifiers(text, substituted, extraInfo)) {
    command = NormalizeWhitespace(substituted);
    // The objects the identifiers name may have changed since the check:
    // a command that reads otherwise now is checked again.
    int tokens = FTokens[index];
    if (command != FChecked[index]) {
      const std::size_t cost = TokenizingCost(command.size());
      if (!TakeCost(cost)) return true;
      std::string reason;
      const int status = CheckCommand(command, DebugCommandsAllowed(), reason, &tokens);
      GiveCost(cost);
      if (status) {
        SetError(status, reason);
        return true;
      }
    }
    // What the interpreter holds for the command is taken before it runs.
    const std::size_t cost = InterpretingCost(tokens);
    if (!TakeCost(cost)) return true;
    success = FQASInterpreter->Interpret(command, errorPos, extraInfo, debugInfo);
    GiveCost(cost);
  } else {
    command = substituted;
  }
  auto entry = std::make_unique<TCDObject>(true);
  TCDObject* feedback = entry->AddCDObject("feedback");
  feedback->AddBoolean("success", success);
  feedback->AddInteger("errorpos", errorPos);
  feedback->AddString("extrainfo", success && extraInfo.empty() ? std::string("OK") : extraInfo);
  feedback->AddString("debuginfo", debugInfo);
  entry->AddString("command", command);
  if (!success) {
    FReply->Add(*entry);
    FinishReply(*FReply);
    return true;
  }
  std::vector<TObject*> objects;
  FQASInterpreter->GetReturnedObjects(objects);
  TCDArray* returned = feedback->AddCDArray("returnedobjects");
  for (TObject* object : objects) {
    auto description = std::make_unique<TCDObject>(true);
    if (auto* model = dynamic_cast<TQvxObject*>(object)) {
      FillResponseObjectFromQvxObject(model, FQASObjectRepresenter, description.get());
    } else if (auto* content = dynamic_cast<TQASContentData*>(object)) {
      std::unique_ptr<TQASContentData> moved = FQASInterpreter->ExtractReturnedContent(content);
      // An interpreter that keeps its value gives a copy.
      if (!moved)
        moved = TCSJSON::StaticClassType().CreateContentDataFromString(
            TCSJSON::StaticClassType().ContentDataToString(content));
      FillResponseObjectFromJSONObject(std::move(moved), description.get());
    } else {
      throw Exception(Format("Can't convert output object with type %s", {object ? object->ClassName() : "nil"}));
    }
    returned->Add(description.release());
  }
  std::vector<double> values;
  FQASInterpreter->GetReturnedValues(values);
  TCDArray* numbers = feedback->AddCDArray("returnedvalues");
  for (double value : values) numbers->AddSimpleValue(value);
  // The commands after one whose reply passes the budget (or finds no room)
  // do not run; after the last the reply is done at once (nothing of it is
  // left for a turn that may not come).
  if (!FReply->Add(*entry) || FNext == FChecked.size()) {
    FinishReply(*FReply);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// tokenizer

namespace request_handlers_detail {

// One token's description.
std::unique_ptr<TCDObject> TokenDescription(const std::string& AText, const TQvxToken& AToken) {
  auto item = std::make_unique<TCDObject>(true);
  item->AddInteger("position", AToken.OriginalPosition());
  item->AddInteger("length", AToken.OriginalLength());
  const TTokenData* data = AToken.Data();
  item->AddString("type", data ? AsciiLowerCase(std::string(data->TypeName())) : std::string());
  item->AddString("value", AToken.TextOffset() <= AText.size() ? AText.substr(AToken.TextOffset(), AToken.TextLength())
                                                               : std::string());
  if (auto* external = dynamic_cast<const TTokenDataExternalInterpreter*>(data)) {
    item->AddString("content", external->Content());
    item->AddString("interpretername", external->InterpreterName());
    item->AddString("externalcommand", external->ExternalCommand());
  } else if (auto* text = dynamic_cast<const TTokenDataText*>(data)) {
    item->AddString("content", text->Text());
  } else if (auto* comment = dynamic_cast<const TTokenDataComment*>(data)) {
    item->AddString("content", comment->Comment());
  } else if (auto* bracket = dynamic_cast<const TTokenDataOperandBracket*>(data)) {
    item->AddString("brackettype", std::string(bracket->BracketTypeInText()));
    item->AddString("bracketstate", std::string(bracket->BracketStateInText()));
  }
  return item;
}

// The members of an entry after its tokens.
std::unique_ptr<TCDObject> TokenizeOutcome(const std::string& AText, const TQvxTokenizer& ATokenizer) {
  auto outcome = std::make_unique<TCDObject>(true);
  outcome->AddBoolean("success", !ATokenizer.HasError());
  outcome->AddInteger("errorpos", ATokenizer.ErrorPos());
  outcome->AddString("extrainfo", ATokenizer.ErrorMessage());
  outcome->AddString("tokenize", AText);
  return outcome;
}

}  // namespace request_handlers_detail

std::unique_ptr<TCDObject> TRHTokenizer::TokenizeText(const std::string& AText) {
  const TQvxTokenizer tokenizer(AText);
  auto entry = std::make_unique<TCDObject>(true);
  TCDArray* tokens = entry->AddCDArray("tokens");
  for (int i = 0; i < tokenizer.TokenCount(); ++i) tokens->Add(TokenDescription(AText, tokenizer.Tokens(i)).release());
  entry->AddBoolean("success", !tokenizer.HasError());
  entry->AddInteger("errorpos", tokenizer.ErrorPos());
  entry->AddString("extrainfo", tokenizer.ErrorMessage());
  entry->AddString("tokenize", AText);
  return entry;
}

namespace request_handlers_detail {

std::unique_ptr<TCDObject> TokenizeAll(TCDArray* ATexts) {
  auto reply = std::make_unique<TCDObject>(true);
  TCDArray* entries = reply->AddCDArray("tokenize");
  for (int i = 0; i < ATexts->Count(); ++i)
    if (auto* simple = dynamic_cast<TCDSimpleValue*>(ATexts->GetItem(i)))
      entries->Add(TRHTokenizer::TokenizeText(simple->StringValue()).release());
  return reply;
}

}  // namespace request_handlers_detail

std::string TRHTokenizer::Tokenize(const std::string& ARequestText, const TQASContentSerializer& ASerializer) {
  const std::unique_ptr<TQASContentData> request = ASerializer.CreateContentDataFromString(ARequestText);
  auto* object = dynamic_cast<TCDObject*>(request.get());
  if (!object)
    throw Exception(Format("Expected content type %s, but found %s",
                           {std::string("TCDObject"), request ? request->ClassName() : std::string("nil")}));
  TQASContentData* texts = object->GetItem("tokenize");
  auto* array = dynamic_cast<TCDArray*>(texts);
  if (!array)
    throw Exception(Format("Expected parameter type %s, but found %s",
                           {std::string("TCDArray"), texts ? texts->ClassName() : std::string("nil")}));
  const std::unique_ptr<TCDObject> reply = TokenizeAll(array);
  return ASerializer.ContentDataToString(reply.get());
}

TRHTokenizer::~TRHTokenizer() = default;

void TRHTokenizer::_ReadRequest(TQASContentData* ARequestContent) {
  // A malformed request is the client's fault: 400, not a crash report.
  if (!TryReadRequest([&] { FTexts = AsArray(ActionOf(ARequestContent)->GetItem("tokenize")); }, 400,
                      kRequestSyntaxError))
    return;
  std::size_t size = 0;
  for (int i = 0; i < FTexts->Count(); ++i)
    if (auto* simple = dynamic_cast<TCDSimpleValue*>(FTexts->GetItem(i))) size += simple->StringValue().size();
  // Every byte may be a token of its own, described in some sixty bytes.
  if (size > kMaxTokenizedBytes)
    SetError(413, Format("The texts to tokenize exceed %d bytes.", {static_cast<int>(kMaxTokenizedBytes)}));
}

void TRHTokenizer::_Handle(TQASContentData*) {
  FReply = std::make_unique<TReplyWriter>("tokenize", TReplyWriter::rkArray, Cost());
  ContinueWith([this] { return NextPart(); });
}

bool TRHTokenizer::NextPart() {
  // The reply to the texts as JSON text, each token written as it is
  // described: a token's description costs its text, not a content tree of
  // the whole reply. Every text, the empty one too, is an entry of some
  // seventy bytes.
  constexpr int kTokensPerPart = 256;
  const TCSJSON& json = TCSJSON::StaticClassType();
  if (!FTokenizer) {
    for (++FText; FText < FTexts->Count(); ++FText)
      if (dynamic_cast<TCDSimpleValue*>(FTexts->GetItem(FText))) break;
    if (FText >= FTexts->Count()) {
      FinishReply(*FReply);
      return true;
    }
    const std::string& text = request_handlers_detail::AsSimple(FTexts->GetItem(FText))->StringValue();
    // What the tokenizer holds for the text is taken before it tokenizes.
    FTokenizerCost = TRHCommands::TokenizingCost(text.size());
    if (!TakeCost(FTokenizerCost)) return true;
    FTokenizer = std::make_unique<TQvxTokenizer>(text);
    FToken = 0;
    if (!FReply->BeginEntry() || !FReply->AddText("{\"tokens\": [")) {
      FinishReply(*FReply);
      return true;
    }
    return false;
  }
  const std::string& text = request_handlers_detail::AsSimple(FTexts->GetItem(FText))->StringValue();
  for (int part = 0; part < kTokensPerPart && FToken < FTokenizer->TokenCount(); ++part, ++FToken) {
    if ((FToken > 0 && !FReply->AddText(",")) ||
        !FReply->AddText(json.ContentDataToString(TokenDescription(text, FTokenizer->Tokens(FToken)).get()))) {
      FinishReply(*FReply);
      return true;
    }
  }
  if (FToken < FTokenizer->TokenCount()) return false;
  // The outcome's members follow the tokens in the same object.
  const std::string outcome = json.ContentDataToString(TokenizeOutcome(text, *FTokenizer).get());
  FTokenizer.reset();
  GiveCost(FTokenizerCost);
  if (!FReply->AddText("],") || !FReply->AddText(std::string_view(outcome).substr(outcome.find('{') + 1))) {
    FinishReply(*FReply);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// lists of identifiers or names

bool TRHCustom::ReadDistinctTexts(TQASContentData* ARequestContent, const char* AMember, const char* AEmptyText) {
  TCDArray* array = nullptr;
  if (!TryReadRequest([&] { array = AsArray(ActionOf(ARequestContent)->GetItem(AMember)); }, 400, kRequestSyntaxError))
    return false;
  // The views, and their sorted copy while twins are looked for.
  if (!TakeCost(2 * DistinctCost(static_cast<std::size_t>(array->Count())))) return false;
  if (!TryReadRequest(
          [&] {
            FTexts = SimpleTexts(array);
            RequireDistinct(FTexts);
          },
          400, kRequestSyntaxError))
    return false;
  GiveCost(DistinctCost(FTexts.size()));
  if (FTexts.empty()) {
    SetError(404, AEmptyText);
    return false;
  }
  return true;
}

void TRHCustom::AnswerEachText(const char* AMember, std::function<void(const std::string&, TCDObject&)> AEntry) {
  if (!CheckActiveProject()) return;
  FTextsReply = std::make_unique<TReplyWriter>(AMember, TReplyWriter::rkObject, Cost());
  FTextEntry = std::move(AEntry);
  ContinueWith([this] {
    if (FNextText == FTexts.size()) {
      FinishReply(*FTextsReply);
      return true;
    }
    const std::string_view text = FTexts[FNextText++];
    // The text is the entry's name (and, when it names no object, in its
    // reason): the budget is asked before the entry is made.
    if (!FTextsReply->Reserve(text.size())) {
      FinishReply(*FTextsReply);
      return true;
    }
    const std::string name(text);
    const auto entry = std::make_unique<TCDObject>(true);
    FTextEntry(name, *entry);
    if (!FTextsReply->Add(name, *entry)) {
      FinishReply(*FTextsReply);
      return true;
    }
    return false;
  });
}

// ---------------------------------------------------------------------------
// members

void TRHQueryMemberNames::_ReadRequest(TQASContentData* ARequestContent) {
  ReadDistinctTexts(ARequestContent, "members", "No GUIDs specified");
}

void TRHQueryMemberNames::_Handle(TQASContentData*) {
  AnswerEachText("queries", [this](const std::string& AText, TCDObject& AQuery) { DescribeMembers(AText, AQuery); });
}

void TRHQueryMemberNames::DescribeMembers(const std::string& AText, TCDObject& AQuery) {
  if (AText.empty()) {
    AQuery.Add("extrainfo", Undefined().release());
    AQuery.AddBoolean("success", true);
    std::vector<std::string> names;
    FQASProjectManager->GetGlobalCommandNames(names);
    TCDArray* commands = AQuery.AddCDArray("commands");
    for (const std::string& name : names) commands->AddSimpleValue(name);
    AQuery.AddString("commandlinename", "");
    return;
  }
  std::string error;
  TQvxObject* object = FindObjectByGuid(AText, error);
  AQuery.AddString("extrainfo", error);
  AQuery.AddBoolean("success", object != nullptr);
  if (!object) return;
  AQuery.AddString("commandlinename", object->Name());
  if (auto* observable = dynamic_cast<TQvxObservableObject*>(object)) {
    std::vector<TQvxIntrinsicProperty*> properties;
    for (int i = 0; i < observable->GetIntrinsicPropertiesCount(); ++i)
      properties.push_back(observable->GetIntrinsicProperty(i));
    if (TBaseExtraPropertySupplier* supplier = TExtraPropertySuppliers::GetSupplierFor(observable)) {
      const std::vector<TQvxIntrinsicProperty*> own = properties;
      supplier->EnumerateExtraProperties(
          observable,
          [&](TQvxIntrinsicProperty* AProperty) {
            properties.push_back(AProperty);
            return true;
          },
          &own);
    }
    TCDObject* described = AQuery.AddCDObject("properties");
    for (TQvxIntrinsicProperty* property : properties) {
      if (!property) continue;
      const std::string master = TIPAliases::GetMasterNameOf(property);
      if (described->HasKey(master)) continue;
      TCDObject* description = described->AddCDObject(master);
      FillResponseObjectFromQvxObject(property, FQASObjectRepresenter, description);
    }
  }
  std::vector<std::string> names;
  if (FQASObjectRegistry) FQASObjectRegistry->GetCommandNames(object, names);
  TCDArray* commands = AQuery.AddCDArray("commands");
  for (const std::string& name : names) commands->AddSimpleValue(name);
}

// ---------------------------------------------------------------------------
// propertyvalues

namespace request_handlers_detail {

TRHQueryPropertyValues::TQuery ReadPropertyValueQuery(TCDObject* AQuery) {
  TRHQueryPropertyValues::TQuery query;
  query.Owner = FirstText(AQuery->GetItem("owner"));
  if (AQuery->HasKey("propertynames")) query.Names = SimpleTexts(AQuery->GetItem("propertynames"));
  else query.Names.push_back(FirstText(AQuery->GetItem("propertyname")));
  // Each name becomes a key of the reply's "properties".
  RequireDistinct(query.Names);
  if (AQuery->HasKey("phaseguid")) query.Phase = FirstText(AQuery->GetItem("phaseguid"));
  return query;
}

// The property values a part of a query reads.
constexpr std::size_t kValuesPerPart = 64;

}  // namespace request_handlers_detail

void TRHQueryPropertyValues::_ReadRequest(TQASContentData* ARequestContent) {
  if (!TryReadRequest(
          [&] {
            TQASContentData* value = ActionOf(ARequestContent)->GetItem("propertyvalues");
            if (auto* object = dynamic_cast<TCDObject*>(value)) {
              FIsLastRequestUsingLegacySignature = true;
              FQueries.push_back(ReadPropertyValueQuery(object));
              return;
            }
            TCDArray* array = AsArray(value);
            if (array->Count() == 0) throw EListError("An empty array holds no query.");
            if (auto* simple = dynamic_cast<TCDSimpleValue*>(array->GetItem(0))) {
              FIsLastRequestUsingLegacySignature = true;
              FQueries.push_back({simple->StringValue(), {}, {}});
              return;
            }
            FIsLastRequestUsingLegacySignature = false;
            // The queries and their names' views, as the request's values bound them.
            if (!TakeCost(static_cast<std::size_t>(array->Count()) * sizeof(TQuery))) return;
            FQueries.reserve(static_cast<std::size_t>(array->Count()));
            for (int i = 0; i < array->Count(); ++i) {
              FQueries.push_back(ReadPropertyValueQuery(AsObject(array->GetItem(i))));
              if (!TakeCost(2 * DistinctCost(FQueries.back().Names.size()))) return;
              GiveCost(DistinctCost(FQueries.back().Names.size()));
            }
          },
          400, kRequestSyntaxError))
    return;
  if (Failed()) return;
  for (const TQuery& query : FQueries)
    if (query.Owner.empty()) {
      SetError(404, "No GUIDs specified");
      return;
    }
}

void TRHQueryPropertyValues::_Handle(TQASContentData*) {
  if (!CheckActiveProject()) return;
  if (!FQASObjectRepresenter) throw Exception("An object representer adapter is needed to read property values.");
  // The single forms answer {"queries": {<owner>: ...}}, the array of queries {"queries": [{<owner>: ...}, ...]}.
  FReply = std::make_unique<TReplyWriter>(
      "queries", FIsLastRequestUsingLegacySignature ? TReplyWriter::rkObject : TReplyWriter::rkArray, Cost());
  FValues = std::make_unique<TCountedText>(Cost(), kMaxReplyBytes);
  ContinueWith([this] { return NextPart(); });
}

bool TRHQueryPropertyValues::NextPart() {
  if (!FInQuery) {
    if (FQuery == FQueries.size()) {
      FinishReply(*FReply);
      return true;
    }
    const TQuery& query = FQueries[FQuery];
    // The owner and each name appear in the answer: the reply's room for them
    // is asked before any value is read.
    std::size_t least = 2 * query.Owner.size() + 64;
    for (const std::string_view name : query.Names) least += name.size() + 4;
    if (!FReply->Reserve(least)) {
      FinishReply(*FReply);
      return true;
    }
    FInQuery = true;
    FName = 0;
    FSuccess = false;
    FError.clear();
    FValues->Clear();
  }
  const TQuery& query = FQueries[FQuery];
  const TCSJSON& json = TCSJSON::StaticClassType();
  // The owner and the phase are found again in each part: they may have gone since the last.
  TQvxObservableObject* owner = FindObservableByGuid(std::string(query.Owner), FError);
  FOwnerFound = owner != nullptr;
  if (!owner) return WriteAnswer();
  const auto addValue = [&](const std::string& AName, const TVarRec& AValue) {
    const std::string text = json.ContentDataToString(CreateValueContent(AValue, FQASObjectRepresenter).get());
    return (FValues->Size() == 0 || FValues->Append(",")) && FValues->Append(JsonText(AName)) &&
           FValues->Append(": ") && FValues->Append(text);
  };
  if (query.Names.empty()) {
    TIntrinsicPropertiesMap values;
    FQASObjectRepresenter->GetPropertyValues(owner, values);
    for (const auto& [name, value] : values)
      if (!addValue(name, value)) {
        SetRefused();
        return true;
      }
    FSuccess = true;
    return WriteAnswer();
  }
  TQvxObservableObject* phase = nullptr;
  if (!query.Phase.empty()) {
    phase = FindObservableByGuid(std::string(query.Phase), FError);
    if (!phase) return WriteAnswer();
  }
  for (std::size_t part = 0; part < kValuesPerPart && FName < query.Names.size(); ++part, ++FName) {
    const std::string name(query.Names[FName]);
    TVarRec value;
    std::string readError;
    if (!FQASObjectRepresenter->GetPropertyValueByName(owner, name, phase, readError, value)) {
      // A property that cannot be read stops the query; the values read before stay.
      FError = readError;
      return WriteAnswer();
    }
    if (!addValue(name, value)) {
      SetRefused();
      return true;
    }
  }
  if (FName < query.Names.size()) return false;
  FSuccess = true;
  FError.clear();
  return WriteAnswer();
}

bool TRHQueryPropertyValues::WriteAnswer() {
  const TQuery& query = FQueries[FQuery++];
  FInQuery = false;
  TCDObject outcome(true);
  outcome.AddString("extrainfo", FError);
  outcome.AddBoolean("success", FSuccess);
  std::string head = TCSJSON::StaticClassType().ContentDataToString(&outcome);
  head.erase(head.rfind('}'));
  const std::string owner(query.Owner);
  const bool named = FIsLastRequestUsingLegacySignature;
  bool written = FReply->BeginEntry(named ? owner : std::string()) &&
                 (named || (FReply->AddText("{") && FReply->AddText(JsonText(owner)) && FReply->AddText(": "))) &&
                 FReply->AddText(head);
  // An owner that was found has its "properties", empty when none could be read.
  if (written && FOwnerFound)
    written = FReply->AddText(", \"properties\": {") && FReply->AddText(FValues->Text()) && FReply->AddText("}");
  written = written && FReply->AddText(named ? "}" : "}}");
  FValues->Clear();
  if (!written) {
    FinishReply(*FReply);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// enumeration

void TRHEnumeration::_ReadRequest(TQASContentData* ARequestContent) {
  ReadDistinctTexts(ARequestContent, "enumeration", "No GUIDs specified");
}

void TRHEnumeration::_Handle(TQASContentData*) {
  AnswerEachText("queries", [this](const std::string& AText, TCDObject& AQuery) {
    std::string error;
    TQvxObject* object = FindObjectByGuid(AText, error);
    auto* enumeration = dynamic_cast<TIPEnumeration*>(object);
    if (object && !enumeration)
      error = Format("Guid %s does not refer to an enumeration intrinsic property type.", {AText});
    AQuery.AddString("extrainfo", error);
    AQuery.AddBoolean("success", enumeration != nullptr);
    if (!enumeration) return;
    TCDObject* values = AQuery.AddCDObject("enumvalues");
    const std::vector<std::string>& names = enumeration->EnumerationCompactStrings();
    for (int i = 0; i < enumeration->EnumerationCount(); ++i)
      if (!values->HasKey(names[static_cast<std::size_t>(i)]))
        values->AddInteger(names[static_cast<std::size_t>(i)], i);
  });
}

// ---------------------------------------------------------------------------
// environment

void TRHEnvironment::_Handle(TQASContentData* ARequestContent) {
  std::string name;
  TCDObject* action = nullptr;
  if (!TryReadRequest(
          [&] {
            action = ActionOf(ARequestContent);
            name = FirstText(action->GetItem("name"));
          },
          400, kRequestSyntaxError))
    return;
  auto* extended = dynamic_cast<IQASProjectManager*>(FQASProjectManager);
  if (SameTextAscii(name, "new") && extended) {
    FQASProjectManager->CloseProject();
    extended->NewProject();
  } else if (SameTextAscii(name, "close")) {
    FQASProjectManager->CloseProject();
  } else if (SameTextAscii(name, "open")) {
    if (!TryReadRequest([&] { action->GetItem("filename"); }, 404, "No filename specified in request to open project."))
      return;
    std::string fileName;
    if (!TryReadRequest([&] { fileName = FirstText(action->GetItem("filename")); }, 400, kRequestSyntaxError)) return;
    if (!FQASProjectManager->OpenProject(fileName))
      SetError(404, Format("Incorrect or unspecified file name, or not a valid project: %s", {fileName}));
  } else if (SameTextAscii(name, "recover") && extended) {
    extended->RecoverProject();
  } else {
    SetError(404, Format("Incorrect or unspecified action: %s", {name}));
  }
}

// ---------------------------------------------------------------------------
// namedobjects

void TRHQueryObjectByName::_ReadRequest(TQASContentData* ARequestContent) {
  ReadDistinctTexts(ARequestContent, "namedobjects", "No object names specified");
}

void TRHQueryObjectByName::_Handle(TQASContentData*) {
  if (!FQASObjectRegistry) throw Exception("An object registry adapter is needed to find objects by name.");
  AnswerEachText("namedobjects", [this](const std::string& AName, TCDObject& AEntry) {
    TQvxObject* object = FQASObjectRegistry->GetObjectByName(AName);
    AEntry.AddBoolean("success", object != nullptr);
    if (object) AEntry.Add("extrainfo", Undefined().release());
    else AEntry.AddString("extrainfo", "Named object does not exist in current registry.");
    TCDObject* returned = AEntry.AddCDObject("returnedobject");
    if (object) FillResponseObjectFromQvxObject(object, FQASObjectRepresenter, returned);
  });
}

}  // namespace qvx
