/*
 * Takes a request from its path to a finished reply. TURIParser cuts the path into parts, the
 * registry asks its list of handler classes how well each answers them, and the chosen class makes
 * a handler for that request. The handler is then stepped through Start and Continue, and leaves
 * either an error or a reply, which TReplyWriter can build as JSON text within a budget and the
 * request's cost. TRHCustom and TRHQuery add access to the project manager, the object representer
 * and the object registry, and turn model objects into reply entries. The list of handler classes
 * is shared between threads under its own lock; a handler's state has no lock, so one thread at a
 * time may step it.
 */
#include "scripting/AppServerInterface.h"

#include <algorithm>
#include <mutex>

#include "commands/QvxObjectToListConverters.h"
#include "core/UniqueID.h"
#include "model/ServerTypeNameRegistry.h"
#include "objects/QvxBaseClasses.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxObservableObject.h"
#include "project/CSJSON.h"
#include "project/QASContentData.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace app_server_interface_detail {

// Strips control characters as well as blanks, since every byte up to 0x20 goes. The cast to
// unsigned matters where char is signed: without it the bytes of non-ASCII UTF-8 letters would
// compare as negative and be cut off. The result points into the caller's text.
std::string_view Trimmed(std::string_view AText) {
  while (!AText.empty() && static_cast<unsigned char>(AText.front()) <= ' ') AText.remove_prefix(1);
  while (!AText.empty() && static_cast<unsigned char>(AText.back()) <= ' ') AText.remove_suffix(1);
  return AText;
}

// The pointers are not owned: a class object must outlive its registration.
struct THandlerClasses {
  std::mutex Lock;
  std::vector<const TQASRequestHandlerClass*> Items;
};
// Built on the first call, so that a class may register itself while other static objects are
// still being initialised.
THandlerClasses& HandlerClasses() {
  static THandlerClasses classes;
  return classes;
}

constexpr const char* kEmptyGuidText = "{00000000-0000-0000-0000-000000000000}";

}  // namespace app_server_interface_detail

using namespace app_server_interface_detail;

// ---------------------------------------------------------------------------
// TURIParser

TURIParser::TURIParser(std::string_view APath) {
  std::size_t start = 0;
  // "/a/b" (size 4) gives an empty part at 0, "a" at 1 and "b" at 3; start then becomes 5 and ends
  // the loop. A path ending in "/" reaches start == size, where substr still gives an empty part,
  // which is dropped.
  while (start <= APath.size()) {
    // The min turns npos into the end of the path. Without it end + 1 would wrap to 0 and the loop
    // would start over for ever.
    const std::size_t end = std::min(APath.find('/', start), APath.size());
    const std::string_view part = Trimmed(APath.substr(start, end - start));
    if (!part.empty()) FPathParts.emplace_back(part);
    start = end + 1;
  }
}

// ---------------------------------------------------------------------------
// Handler classes and their registry

int TQASRequestHandlerClass::GetSupportLevel(const TURIParser& AParser) const {
  return TQASRequestHandler::IsFirstPathPart(AParser, GetHandlerName()) ? 0 : -1;
}

void TQASRequestHandlerClass::RegisterSelf() const { TQASRequestHandlerRegistry::RegisterHandlerClass(this); }
void TQASRequestHandlerClass::UnregisterSelf() const { TQASRequestHandlerRegistry::UnregisterHandlerClass(this); }

void TQASRequestHandlerRegistry::RegisterHandlerClass(const TQASRequestHandlerClass* AClass) {
  // Held over both the search and the insertion, so two threads registering the same class cannot
  // both add it.
  std::lock_guard guard(HandlerClasses().Lock);
  auto& items = HandlerClasses().Items;
  if (AClass && std::find(items.begin(), items.end(), AClass) == items.end()) items.push_back(AClass);
}

void TQASRequestHandlerRegistry::UnregisterHandlerClass(const TQASRequestHandlerClass* AClass) {
  std::lock_guard guard(HandlerClasses().Lock);
  std::erase(HandlerClasses().Items, AClass);
}

int TQASRequestHandlerRegistry::Count() {
  std::lock_guard guard(HandlerClasses().Lock);
  return static_cast<int>(HandlerClasses().Items.size());
}

void TQASRequestHandlerRegistry::Clear() {
  std::lock_guard guard(HandlerClasses().Lock);
  HandlerClasses().Items.clear();
}

const TQASRequestHandlerClass* TQASRequestHandlerRegistry::GetHandlerClassFor(const TURIParser& AParser) {
  // The classes are asked from a copy, outside the lock: GetSupportLevel is virtual, and an
  // override that used the registry would block on the mutex. A class unregistered meanwhile may
  // therefore still be asked and chosen, so its object has to stay alive.
  std::vector<const TQASRequestHandlerClass*> items;
  {
    std::lock_guard guard(HandlerClasses().Lock);
    items = HandlerClasses().Items;
  }
  const TQASRequestHandlerClass* best = nullptr;
  int bestLevel = -1;
  for (const TQASRequestHandlerClass* handlerClass : items) {
    const int level = handlerClass->GetSupportLevel(AParser);
    if (level == 0) return handlerClass;
    // Levels of -1, 3, 2 and 2 choose the third class: -1 is passed over, 2 beats 3, and the
    // strict comparison keeps the earlier of two equals.
    if (level > 0 && (bestLevel < 0 || level < bestLevel)) {
      best = handlerClass;
      bestLevel = level;
    }
  }
  return best;
}

std::unique_ptr<TQASRequestHandler> TQASRequestHandlerRegistry::CreateHandlerFor(
    const TURIParser* AParser, TGetQASInterfaceCallBack AGetServerInterface) {
  // A null result means that no handler answers the path. The handler keeps the parser's address,
  // not a copy, so the parser must outlive it.
  if (!AParser) return nullptr;
  const TQASRequestHandlerClass* handlerClass = GetHandlerClassFor(*AParser);
  if (!handlerClass) return nullptr;
  return handlerClass->Create(AParser, std::move(AGetServerInterface));
}

// ---------------------------------------------------------------------------
// TQASRequestHandler

TQASRequestHandler::TQASRequestHandler(const TURIParser* AURIParser, TGetQASInterfaceCallBack AGetServerInterface)
    : FURIParserRef(AURIParser), FGetServerInterface(std::move(AGetServerInterface)) {}

// Defined here because the owned response content is only a forward-declared type in the header,
// and deleting it needs the full type.
TQASRequestHandler::~TQASRequestHandler() = default;

void TQASRequestHandler::MarkUsed() {
  if (FHasHandledRequestBefore) throw Exception("Handler called more than once but intended for single use only.");
  // Marked first: a handler whose run raised is used up as well.
  FHasHandledRequestBefore = true;
}

void TQASRequestHandler::Handle(TQASContentData* ARequestContent) {
  Start(ARequestContent);
  // With the latest possible time as the limit, Continue does not stop between parts, so its first
  // call does all the work.
  while (!Continue(std::chrono::steady_clock::time_point::max())) {}
}

void TQASRequestHandler::Start(TQASContentData* ARequestContent) {
  MarkUsed();
  FContent = ARequestContent;
  _ReadRequest(ARequestContent);
  // An error found while reading ends the request here: Continue then returns true at once and
  // _Handle is not called.
  if (FFailed) FFinished = true;
}

// The time is looked at only after a step has run, so each call on unfinished work makes progress
// and no part is cut short. With AUntil already past and work of three parts, the first call runs
// _Handle and the next three run one part each, the last returning true.
bool TQASRequestHandler::Continue(std::chrono::steady_clock::time_point AUntil) {
  if (FFinished) return true;
  if (!FHandleCalled) {
    FHandleCalled = true;
    // A part that raises ends the work: the raise is the handler's failure.
    FFinished = true;
    _Handle(FContent);
    // Only a part set through ContinueWith keeps the work going. An error set in _Handle does not
    // cancel such a part, so a handler that fails there should return before setting one.
    FFinished = !FNextPart;
    if (FFinished) return true;
    if (std::chrono::steady_clock::now() >= AUntil) return false;
  }
  for (;;) {
    // Set before the part runs and taken back after it, so that a part that raises is not run
    // again by a later call.
    FFinished = true;
    const bool done = FNextPart();
    if (done) {
      // Frees what the part's function captured as soon as the work is done.
      FNextPart = nullptr;
      return true;
    }
    FFinished = false;
    if (std::chrono::steady_clock::now() >= AUntil) return false;
  }
}

// Without a cost to ask, the refusal is the general 503.
void TQASRequestHandler::SetRefused() {
  const TRequestRefusal refusal = FCost ? FCost->Refusal() : TRequestRefusal{503, kServerBusy};
  SetError(refusal.Status, refusal.Reason);
}

bool TQASRequestHandler::TakeCost(std::size_t ABytes) {
  if (!FCost || FCost->Take(ABytes)) return true;
  SetRefused();
  return false;
}

void TQASRequestHandler::GiveCost(std::size_t ABytes) {
  if (FCost) FCost->Give(ABytes);
}

// Derived from MustRunInMainThread, so a class that overrides only that one also gets the
// exclusive lock. A handler that stays on the worker's thread runs without any lock unless it
// overrides this too.
TRequestHandlerLocking TQASRequestHandler::GetRequiredLocking() const {
  return MustRunInMainThread() ? rhlWrite : rhlNone;
}

bool TQASRequestHandler::IsFirstPathPart(const TURIParser& AParser, std::string_view AText) {
  // The count is tested first because front() of an empty list is undefined; the path "/" has no
  // parts.
  return AParser.PathPartCount() > 0 && SameTextAscii(AParser.PathParts().front(), AText);
}

bool TQASRequestHandler::TryReadRequest(const std::function<void()>& AReadRequest, std::int32_t AStatus,
                                        const std::string& AText) {
  try {
    AReadRequest();
    return true;
  } catch (const EListError&) {
    SetError(AStatus, AText);
  } catch (const EInvalidCast&) {
    SetError(AStatus, AText);
  }
  return false;
}

// Only records the error: the caller must still return. A later call replaces status and text,
// while the failed mark stays.
void TQASRequestHandler::SetError(std::int32_t AStatus, const std::string& AText) {
  FResponseNr = AStatus;
  FResponseText = AText;
  FFailed = true;
}

void TQASRequestHandler::FinishReply(TReplyWriter& AReply) {
  // The flags are tested before Finish, because a failed writer gives an empty text, which would
  // count as no JSON reply at all instead of an error.
  if (AReply.Refused()) SetRefused();
  else if (AReply.Exceeded()) SetError(413, kReplyTooLarge);
  else SetResponseJSON(AReply.Finish());
}

void TQASRequestHandler::SetResponseContent(std::unique_ptr<TQASContentData> AContent) {
  FResponseContent = std::move(AContent);
}

// ---------------------------------------------------------------------------
// TReplyWriter

TReplyWriter::TReplyWriter(const std::string& AMember, TKind AKind, TRequestCost* ACost, std::size_t ABudget)
    : FCost(ACost), FText(ACost, ABudget + 2), FKind(AKind), FBudget(ABudget) {
  // The member's name goes through the JSON writer, which adds its quotes and escapes.
  std::string head = TCSJSON::StaticClassType().ContentDataToString(std::make_unique<TCDSimpleValue>(AMember).get());
  head.insert(0, "{");
  head += AKind == rkArray ? ": [" : ": {";
  // The constructor does not raise here; the writer starts out refused and every later Add returns
  // false.
  if (!FText.Append(head)) FRefused = true;
}

std::size_t TReplyWriter::LeastTextSize(const TQASContentData& AEntry) {
  // Escapes, indents and numbers only add to this: the texts with their
  // quotes, the names with their quotes and colons, the brackets and commas.
  if (const auto* simple = dynamic_cast<const TCDSimpleValue*>(&AEntry)) return simple->GetStringValue().size() + 1;
  std::size_t size = 2;
  if (const auto* object = dynamic_cast<const TCDObject*>(&AEntry)) {
    std::vector<std::string> keys;
    object->GetKeys(keys);
    for (const std::string& key : keys) {
      // Four bytes for the name's two quotes, its colon and a comma. An object with the name
      // "guid" and the text "ab" counts 2 + (4 + 4) + (2 + 1) = 13, the length of {"guid":"ab"}.
      size += key.size() + 4;
      if (const TQASContentData* item = object->GetItem(key)) size += LeastTextSize(*item);
    }
  } else if (const auto* array = dynamic_cast<const TCDArray*>(&AEntry)) {
    for (int i = 0; i < array->Count(); ++i)
      if (const TQASContentData* item = array->GetItem(i)) size += LeastTextSize(*item) + 1;
  }
  return size;
}

bool TReplyWriter::Reserve(std::size_t ABytes) {
  if (FExceeded || FRefused) return false;
  // The 2 keeps room for the closing brackets. With a budget of 100 and 90 bytes written, 8 more
  // fit and 9 do not. Both failures are final: the text is dropped and no method resets the flags.
  if (FText.Size() + ABytes + 2 > FBudget) {
    FExceeded = true;
    FText.Clear();
    return false;
  }
  // The room is taken before the entry is made.
  if (!FText.Reserve(ABytes + 2)) {
    FRefused = true;
    FText.Clear();
    return false;
  }
  return true;
}

bool TReplyWriter::Appended() {
  // The closing brackets count too.
  return Reserve(0);
}

bool TReplyWriter::BeginEntry(const std::string& AName) {
  if (FExceeded || FRefused) return false;
  // The flag is cleared only after this test, so the first entry gets no comma. For an array the
  // name is ignored.
  if (!FFirst && !AddText(",")) return false;
  FFirst = false;
  if (FKind == rkObject) {
    if (!AddText(TCSJSON::StaticClassType().ContentDataToString(std::make_unique<TCDSimpleValue>(AName).get())) ||
        !AddText(": "))
      return false;
  }
  return true;
}

bool TReplyWriter::AddText(std::string_view AText) {
  if (!Reserve(AText.size())) return false;
  if (!FText.Append(AText)) {
    FRefused = true;
    FText.Clear();
    return false;
  }
  return Appended();
}

void TReplyWriter::Rewind(const TMark& AMark) {
  if (FExceeded || FRefused || AMark.Size > FText.Size()) return;
  FText.Truncate(AMark.Size);
  // Restored along with the length: going back to before the first entry must also bring back its
  // missing comma, or the next entry would begin with one.
  FFirst = AMark.First;
}

bool TReplyWriter::Add(const TQASContentData& AEntry) {
  if (FExceeded || !Reserve(LeastTextSize(AEntry))) return false;
  // The check above used only the least size; AddText measures the real text, which may be longer,
  // and can still fail here.
  return BeginEntry() && AddText(TCSJSON::StaticClassType().ContentDataToString(&AEntry));
}

bool TReplyWriter::Add(const std::string& AName, const TQASContentData& AEntry) {
  // The 4 stands for the name's quotes and the colon and blank that BeginEntry writes.
  if (FExceeded || !Reserve(AName.size() + 4 + LeastTextSize(AEntry))) return false;
  return BeginEntry(AName) && AddText(TCSJSON::StaticClassType().ContentDataToString(&AEntry));
}

// Closes the list and the outer object, so a writer without entries gives {"commands": []}. It
// must be the last call, since an entry added later would follow the brackets.
std::string TReplyWriter::Finish() {
  if (FExceeded || FRefused) return {};
  if (!FText.Append(FKind == rkArray ? "]}" : "}}")) {
    FRefused = true;
    FText.Clear();
    return {};
  }
  return FText.Take();
}

// ---------------------------------------------------------------------------
// TRHCustom

TRHCustom::TRHCustom(const TURIParser* AURIParser, TGetQASInterfaceCallBack AGetServerInterface)
    : TQASRequestHandler(AURIParser, std::move(AGetServerInterface)) {
  // Reads the member, not the parameter: the parameter was moved into the base class and can no
  // longer be relied on.
  FQASProjectManager = GetQASInterface<IQASBaseProjectManager>(FGetServerInterface);
  if (!FQASProjectManager)
    throw Exception(
        "A project manager adapter is needed for TRHCustom. Use TQvxAppServer.AddServerInterface to add one.");
  // May stay null; it is needed only once an intrinsic property is described.
  FQASObjectRepresenter = GetQASInterface<IQASObjectRepresenter>(FGetServerInterface);
}

bool TRHCustom::CheckActiveProject() {
  if (FQASProjectManager->HasActiveProject()) return true;
  SetError(404, "No active project");
  return false;
}

void TRHCustom::FillResponseObjectFromQvxObject(TQvxObject* AObject, IQASObjectRepresenter* ARepresenter,
                                                TCDObject* AResponseObject) {
  AResponseObject->AddString("guid", AObject->UniqueID().AsText());
  AResponseObject->AddString("type", TServerTypeNameRegistry::GetServerTypeName(AObject));
  AResponseObject->AddBoolean("islistable", TObjectToListConverters::GetConverterFor(AObject) != nullptr);
  auto* property = dynamic_cast<TQvxIntrinsicProperty*>(AObject);
  if (!property) return;
  AResponseObject->AddBoolean("ispublished", property->IsPublished());
  AResponseObject->AddBoolean("ismutable", !property->ReadOnly());
  AResponseObject->AddString("caption", property->Caption());
  // Raised after some members were added, so a caller that catches it should discard the
  // half-filled object.
  if (!ARepresenter) throw Exception("An object representer adapter is needed to describe property values.");
  TVarRec value;
  ARepresenter->GetPropertyValue(property, value);
  // CreateValueContent calls back into this function when the value is a model object, so
  // descriptions nest. The reply object takes over the released pointer.
  AResponseObject->Add("value", CreateValueContent(value, ARepresenter).release());
  TQvxObservableObject* owner = property->Owner();
  AResponseObject->AddString("ownerguid", owner ? owner->UniqueID().AsText() : std::string(kEmptyGuidText));
}

void TRHCustom::FillResponseObjectFromJSONObject(std::unique_ptr<TQASContentData> AContent,
                                                 TCDObject* AResponseObject) {
  AResponseObject->AddString("guid", kEmptyGuidText);
  AResponseObject->AddString("type", "JSON");
  AResponseObject->AddBoolean("islistable", false);
  AResponseObject->Add("json", AContent.release());
}

std::unique_ptr<TQASContentData> TRHCustom::CreateValueContent(const TVarRec& AValue,
                                                               IQASObjectRepresenter* ARepresenter) {
  switch (AValue.VType()) {
    case TVarRecKind::vkInteger: return std::make_unique<TCDSimpleValue>(std::int64_t{AValue.VInteger()});
    case TVarRecKind::vkInt64: return std::make_unique<TCDSimpleValue>(AValue.VInt64());
    case TVarRecKind::vkBoolean: return std::make_unique<TCDSimpleValue>(AValue.VBoolean());
    case TVarRecKind::vkExtended: return std::make_unique<TCDSimpleValue>(AValue.VExtended());
    case TVarRecKind::vkWideString:
    case TVarRecKind::vkUnicodeString: return std::make_unique<TCDSimpleValue>(AValue.VString());
    case TVarRecKind::vkObject: {
      // A null object fails this cast just as an object of another class does, and both are
      // answered with the empty identifier.
      if (auto* object = dynamic_cast<TQvxObject*>(AValue.VObject())) {
        auto description = std::make_unique<TCDObject>(true);
        FillResponseObjectFromQvxObject(object, ARepresenter, description.get());
        return description;
      }
      return std::make_unique<TCDSimpleValue>(std::string(kEmptyGuidText));
    }
    default:
      // Raises rather than leaving the value out, so a property of an unhandled kind makes the
      // whole description fail.
      throw Exception(Format("Cannot represent intrinsic property type %d in response from Quelto server.",
                             {static_cast<int>(AValue.VType())}));
  }
}

// ---------------------------------------------------------------------------
// TRHQuery

TRHQuery::TRHQuery(const TURIParser* AURIParser, TGetQASInterfaceCallBack AGetServerInterface)
    : TRHCustom(AURIParser, std::move(AGetServerInterface)) {
  FQASObjectRegistry = GetQASInterface<IQASObjectRegistry>(FGetServerInterface);
}

// The checks run from the text to the object's state, and the first that fails names the reason. A
// malformed identifier is thus reported even without a registry, whereas a missing registry
// raises, being a fault of the setup and not of the request. The object is not owned by the
// caller, and work done in parts must look it up again in each part.
TQvxObject* TRHQuery::FindObjectByGuid(const std::string& AGuidText, std::string& AError) {
  AError.clear();
  TUniqueID id;
  if (!TUniqueID::TryFromText(AGuidText, id)) {
    AError = "Supplied string is not a valid GUID: " + AGuidText;
    return nullptr;
  }
  if (!FQASObjectRegistry) throw Exception("An object registry adapter is needed to find objects by GUID.");
  TObject* found = FQASObjectRegistry->GetObjectByID(id);
  if (!found) {
    AError = "GUID does not refer to object in registry: " + AGuidText;
    return nullptr;
  }
  auto* object = dynamic_cast<TQvxObject*>(found);
  if (!object) {
    AError = "GUID " + AGuidText + " refers to a non QvxObject.";
    return nullptr;
  }
  if (object->IsFreedOrBeingDestroyed()) {
    AError = "GUID " + AGuidText + " refers to object that has been freed.";
    return nullptr;
  }
  if (object->CreatedForRevert()) {
    AError = "GUID " + AGuidText + " refers to object that only exists in undo stack.";
    return nullptr;
  }
  return object;
}

TQvxObservableObject* TRHQuery::FindObservableByGuid(const std::string& AGuidText, std::string& AError) {
  TQvxObject* object = FindObjectByGuid(AGuidText, AError);
  if (!object) return nullptr;
  auto* observable = dynamic_cast<TQvxObservableObject*>(object);
  // Set only when the object was found but is of another kind; after a failed lookup AError
  // already holds the more exact reason.
  if (!observable) AError = "GUID is a non-observable: " + AGuidText;
  return observable;
}

}  // namespace qvx
