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

std::vector<std::string> SimpleTexts(TQASContentData* AValue) {
  TCDArray* array = AsArray(AValue);
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(array->Count()));
  for (int i = 0; i < array->Count(); ++i) texts.push_back(AsSimple(array->GetItem(i))->StringValue());
  return texts;
}

// A simple value's text, or the first element's of an array; an empty array
// raises EListError (the request is answered with 400).
std::string FirstText(TQASContentData* AValue) {
  if (auto* array = dynamic_cast<TCDArray*>(AValue)) {
    if (array->Count() == 0) throw EListError("An empty array holds no value.");
    return AsSimple(array->GetItem(0))->StringValue();
  }
  return AsSimple(AValue)->StringValue();
}

// Texts that become keys of one reply object must differ.
void RequireDistinct(const std::vector<std::string>& ATexts) {
  std::set<std::string_view> seen;
  for (const std::string& text : ATexts)
    if (!seen.insert(text).second) throw EListError("Duplicates not allowed");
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

int TRHCommands::CheckCommand(const std::string& ACommand, bool ADebugAllowed, std::string& AReason) {
  const TQvxTokenizer tokenizer(ACommand);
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

void TRHCommands::_Handle(TQASContentData* ARequestContent) {
  // The texts are measured where the request holds them and taken only
  // within the budget, so that a long text is not copied before it is refused.
  TCDArray* texts = nullptr;
  std::size_t bytes = 0;
  if (!TryReadRequest(
          [&] {
            texts = AsArray(ActionOf(ARequestContent)->GetItem("commands"));
            for (int i = 0; i < texts->Count(); ++i)
              bytes += request_handlers_detail::AsSimple(texts->GetItem(i))->StringValue().size();
          },
          400, kRequestSyntaxError))
    return;
  if (texts->Count() == 0) {
    SetError(404, "Commands not specified");
    return;
  }
  if (!CheckActiveProject()) return;
  if (!FQASInterpreter) throw Exception("An interpreter adapter is needed to run commands.");
  // Every entry of the reply holds at least its members' names (its command
  // may be shorter than the text sent, an identifier replaced by a name): a
  // request whose reply would pass the budget in any case runs none of its commands.
  if (static_cast<std::size_t>(texts->Count()) > kMaxReplyBytes / kLeastCommandEntry) {
    SetError(413, kReplyTooLarge);
    return;
  }
  if (bytes > kMaxCommandBytes) {
    SetError(413, Format("The commands exceed %d bytes.", {static_cast<int>(kMaxCommandBytes)}));
    return;
  }
  FCommands = SimpleTexts(texts);
  // Diagnostic commands can stall every client or take all memory, and a
  // command of more tokens or deeper brackets than the interpreter may hold
  // takes all memory: refused before any command runs, also when an
  // identifier names a diagnostic object.
  for (const std::string& text : FCommands) {
    std::string substituted, error;
    if (!SubstituteIdentifiers(text, substituted, error)) substituted = text;
    std::string reason;
    if (const int status = CheckCommand(NormalizeWhitespace(substituted), DebugCommandsAllowed(), reason)) {
      SetError(status, reason);
      return;
    }
  }
  TReplyWriter reply("commands", TReplyWriter::rkArray);
  for (const std::string& text : FCommands) {
    std::string substituted, extraInfo, debugInfo;
    std::int32_t errorPos = 0;
    bool success = false;
    std::string command;
    if (SubstituteIdentifiers(text, substituted, extraInfo)) {
      command = NormalizeWhitespace(substituted);
      success = FQASInterpreter->Interpret(command, errorPos, extraInfo, debugInfo);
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
      reply.Add(*entry);
      break;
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
    // The commands after one whose reply passes the budget do not run.
    if (!reply.Add(*entry)) break;
  }
  FinishReply(reply);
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

// The reply to the texts as JSON text, each token written as it is described:
// a token's description costs its text, not a content tree of the whole reply.
// False (and no text) once the text passes the reply budget: every byte of a
// text may be a token of its own, described in some sixty bytes, and every
// text, the empty one too, an entry of some seventy.
bool TokenizeAllText(TCDArray* ATexts, std::string& out) {
  const TCSJSON& json = TCSJSON::StaticClassType();
  out = "{\"tokenize\": [";
  const auto exceeded = [&] {
    if (out.size() + 2 <= kMaxReplyBytes) return false;
    out = std::string();
    return true;
  };
  bool firstEntry = true;
  for (int i = 0; i < ATexts->Count(); ++i) {
    auto* simple = dynamic_cast<TCDSimpleValue*>(ATexts->GetItem(i));
    if (!simple) continue;
    const std::string& text = simple->StringValue();
    if (!firstEntry) out += ',';
    firstEntry = false;
    out += "{\"tokens\": [";
    {
      const TQvxTokenizer tokenizer(text);
      for (int t = 0; t < tokenizer.TokenCount(); ++t) {
        if (t > 0) out += ',';
        out += json.ContentDataToString(TokenDescription(text, tokenizer.Tokens(t)).get());
        if (exceeded()) return false;
      }
      out += "],";
      // The outcome's members follow the tokens in the same object.
      const std::string outcome = json.ContentDataToString(TokenizeOutcome(text, tokenizer).get());
      out.append(outcome, outcome.find('{') + 1, std::string::npos);
      if (exceeded()) return false;
    }
  }
  out += "]}";
  return true;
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

void TRHTokenizer::_Handle(TQASContentData* ARequestContent) {
  TCDArray* texts = nullptr;
  // A malformed request is the client's fault: 400, not a crash report.
  if (!TryReadRequest([&] { texts = AsArray(ActionOf(ARequestContent)->GetItem("tokenize")); }, 400,
                      kRequestSyntaxError))
    return;
  std::size_t size = 0;
  for (int i = 0; i < texts->Count(); ++i)
    if (auto* simple = dynamic_cast<TCDSimpleValue*>(texts->GetItem(i))) size += simple->StringValue().size();
  // Every byte may be a token of its own, described in some sixty bytes.
  if (size > kMaxTokenizedBytes) {
    SetError(413, Format("The texts to tokenize exceed %d bytes.", {static_cast<int>(kMaxTokenizedBytes)}));
    return;
  }
  std::string reply;
  if (!TokenizeAllText(texts, reply)) {
    SetError(413, kReplyTooLarge);
    return;
  }
  SetResponseJSON(std::move(reply));
}

// ---------------------------------------------------------------------------
// lists of identifiers or names

bool TRHCustom::ReadDistinctTexts(TQASContentData* ARequestContent, const char* AMember, const char* AEmptyText,
                                  std::vector<std::string>& ATexts) {
  if (!TryReadRequest(
          [&] {
            ATexts = SimpleTexts(ActionOf(ARequestContent)->GetItem(AMember));
            RequireDistinct(ATexts);
          },
          400, kRequestSyntaxError))
    return false;
  if (ATexts.empty()) {
    SetError(404, AEmptyText);
    return false;
  }
  return CheckActiveProject();
}

// ---------------------------------------------------------------------------
// members

void TRHQueryMemberNames::_Handle(TQASContentData* ARequestContent) {
  std::vector<std::string> texts;
  if (!ReadDistinctTexts(ARequestContent, "members", "No GUIDs specified", texts)) return;
  TReplyWriter reply("queries", TReplyWriter::rkObject);
  for (const std::string& text : texts) {
    // The text is the entry's name (and, when it names no object, in its
    // reason): the budget is asked before the entry is made.
    if (!reply.Reserve(text.size())) break;
    const auto query = std::make_unique<TCDObject>(true);
    DescribeMembers(text, *query);
    if (!reply.Add(text, *query)) break;
  }
  FinishReply(reply);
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

struct TPropertyValueQuery {
  std::string OwnerGuid;
  std::vector<std::string> PropertyNames;
  std::string PhaseGuid;
};

TPropertyValueQuery ReadPropertyValueQuery(TCDObject* AQuery) {
  TPropertyValueQuery query;
  query.OwnerGuid = FirstText(AQuery->GetItem("owner"));
  if (AQuery->HasKey("propertynames")) query.PropertyNames = SimpleTexts(AQuery->GetItem("propertynames"));
  else query.PropertyNames.push_back(FirstText(AQuery->GetItem("propertyname")));
  // Each name becomes a key of the reply's "properties".
  RequireDistinct(query.PropertyNames);
  if (AQuery->HasKey("phaseguid")) query.PhaseGuid = FirstText(AQuery->GetItem("phaseguid"));
  return query;
}

}  // namespace request_handlers_detail

void TRHQueryPropertyValues::_Handle(TQASContentData* ARequestContent) {
  std::vector<TPropertyValueQuery> queries;
  if (!TryReadRequest(
          [&] {
            TQASContentData* value = ActionOf(ARequestContent)->GetItem("propertyvalues");
            if (auto* object = dynamic_cast<TCDObject*>(value)) {
              FIsLastRequestUsingLegacySignature = true;
              queries.push_back(ReadPropertyValueQuery(object));
              return;
            }
            TCDArray* array = AsArray(value);
            if (array->Count() == 0) throw EListError("An empty array holds no query.");
            if (auto* simple = dynamic_cast<TCDSimpleValue*>(array->GetItem(0))) {
              FIsLastRequestUsingLegacySignature = true;
              queries.push_back({simple->StringValue(), {}, {}});
              return;
            }
            FIsLastRequestUsingLegacySignature = false;
            for (int i = 0; i < array->Count(); ++i)
              queries.push_back(ReadPropertyValueQuery(AsObject(array->GetItem(i))));
          },
          400, kRequestSyntaxError))
    return;
  for (const TPropertyValueQuery& query : queries)
    if (query.OwnerGuid.empty()) {
      SetError(404, "No GUIDs specified");
      return;
    }
  if (!CheckActiveProject()) return;
  if (!FQASObjectRepresenter) throw Exception("An object representer adapter is needed to read property values.");
  // The single forms answer {"queries": {<owner>: ...}}, the array of queries {"queries": [{<owner>: ...}, ...]}.
  TReplyWriter reply("queries", FIsLastRequestUsingLegacySignature ? TReplyWriter::rkObject : TReplyWriter::rkArray);
  for (const TPropertyValueQuery& query : queries) {
    auto wrapper = std::make_unique<TCDObject>(true);
    TCDObject* result = wrapper->AddCDObject(query.OwnerGuid);
    std::string error;
    TQvxObservableObject* owner = FindObservableByGuid(query.OwnerGuid, error);
    bool success = false;
    std::unique_ptr<TCDObject> properties;
    if (owner) {
      properties = std::make_unique<TCDObject>(true);
      if (query.PropertyNames.empty()) {
        TIntrinsicPropertiesMap values;
        FQASObjectRepresenter->GetPropertyValues(owner, values);
        for (const auto& [name, value] : values)
          properties->Add(name, CreateValueContent(value, FQASObjectRepresenter).release());
        success = true;
      } else {
        TQvxObservableObject* phase = nullptr;
        if (!query.PhaseGuid.empty()) phase = FindObservableByGuid(query.PhaseGuid, error);
        if (query.PhaseGuid.empty() || phase) {
          success = true;
          for (const std::string& name : query.PropertyNames) {
            TVarRec value;
            std::string readError;
            if (!FQASObjectRepresenter->GetPropertyValueByName(owner, name, phase, readError, value)) {
              success = false;
              error = readError;
              break;
            }
            properties->Add(name, CreateValueContent(value, FQASObjectRepresenter).release());
          }
          if (success) error.clear();
        }
      }
    }
    result->AddString("extrainfo", error);
    result->AddBoolean("success", success);
    if (properties) result->Add("properties", properties.release());
    const bool taken = FIsLastRequestUsingLegacySignature
                           ? reply.Add(query.OwnerGuid, *wrapper->GetItem(query.OwnerGuid))
                           : reply.Add(*wrapper);
    if (!taken) break;
  }
  FinishReply(reply);
}

// ---------------------------------------------------------------------------
// enumeration

void TRHEnumeration::_Handle(TQASContentData* ARequestContent) {
  std::vector<std::string> texts;
  if (!ReadDistinctTexts(ARequestContent, "enumeration", "No GUIDs specified", texts)) return;
  TReplyWriter reply("queries", TReplyWriter::rkObject);
  for (const std::string& text : texts) {
    if (!reply.Reserve(text.size())) break;
    const auto entry = std::make_unique<TCDObject>(true);
    TCDObject* query = entry.get();
    std::string error;
    TQvxObject* object = FindObjectByGuid(text, error);
    auto* enumeration = dynamic_cast<TIPEnumeration*>(object);
    if (object && !enumeration)
      error = Format("Guid %s does not refer to an enumeration intrinsic property type.", {text});
    query->AddString("extrainfo", error);
    query->AddBoolean("success", enumeration != nullptr);
    if (enumeration) {
      TCDObject* values = query->AddCDObject("enumvalues");
      const std::vector<std::string>& names = enumeration->EnumerationCompactStrings();
      for (int i = 0; i < enumeration->EnumerationCount(); ++i)
        if (!values->HasKey(names[static_cast<std::size_t>(i)]))
          values->AddInteger(names[static_cast<std::size_t>(i)], i);
    }
    if (!reply.Add(text, *entry)) break;
  }
  FinishReply(reply);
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

void TRHQueryObjectByName::_Handle(TQASContentData* ARequestContent) {
  std::vector<std::string> names;
  if (!ReadDistinctTexts(ARequestContent, "namedobjects", "No object names specified", names)) return;
  if (!FQASObjectRegistry) throw Exception("An object registry adapter is needed to find objects by name.");
  TReplyWriter reply("namedobjects", TReplyWriter::rkObject);
  for (const std::string& name : names) {
    if (!reply.Reserve(name.size())) break;
    const auto described = std::make_unique<TCDObject>(true);
    TCDObject* entry = described.get();
    TQvxObject* object = FQASObjectRegistry->GetObjectByName(name);
    entry->AddBoolean("success", object != nullptr);
    if (object) entry->Add("extrainfo", Undefined().release());
    else entry->AddString("extrainfo", "Named object does not exist in current registry.");
    TCDObject* returned = entry->AddCDObject("returnedobject");
    if (object) FillResponseObjectFromQvxObject(object, FQASObjectRepresenter, returned);
    if (!reply.Add(name, *entry)) break;
  }
  FinishReply(reply);
}

}  // namespace qvx
