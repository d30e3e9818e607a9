// The request handlers of the scripting server and their registry. The server
// splits the request's path into parts (TURIParser), asks the registry for the
// handler class that answers the first part best, makes one handler for the
// request, runs Handle once with the request content and sends the reply the
// handler left (status, reason text, content). TRHCustom and TRHQuery are the
// bases of the handlers that reach the program through its adapters
// (ServerInterfaces.h); they also describe model objects for replies.
//
//   class TRHEcho : public TRHCustom {
//     QVX_REQUEST_HANDLER(TRHEcho, TRHCustom)
//   public:
//     static std::string GetHandlerName() { return "echo"; }
//     using TRHCustom::TRHCustom;
//   protected:
//     void _Handle(TQASContentData* ARequestContent) override;
//   };
//   TRHEcho::StaticClassType().RegisterSelf();
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/VarRec.h"
#include "scripting/RequestCost.h"
#include "scripting/ServerInterfaces.h"

namespace qvx {

class TCDObject;
class TQASContentData;
class TQvxObservableObject;
class TQASRequestHandler;

// The reason of a request whose content is not of the handler's shape (status 400).
inline const std::string kRequestSyntaxError = "Syntax of request could not be understood by the server.";

// The longest reply body a handler writes (its JSON text before encryption):
// a request whose reply would be longer is answered 413 with kReplyTooLarge.
inline constexpr std::size_t kMaxReplyBytes = 32u * 1024u * 1024u;
inline const std::string kReplyTooLarge = "The reply would exceed 33554432 bytes.";

// A reply written as JSON text one entry at a time within a budget, so that a
// request of many entries holds its reply's text and one entry's content tree,
// never a tree of the whole reply (some hundred times its text). The text's
// memory is taken from the request's cost as it grows: what the cost cannot
// take refuses the request (Refused), before the entry is made when its size
// is asked for first (Reserve).
//
//   TReplyWriter writer("commands", TReplyWriter::rkArray, Cost());   // {"commands": [...]}
//   for (...) if (!writer.Add(*entry)) break;                        // false: over the budget or refused
//   FinishReply(writer);                                             // 413 beyond the limit, the refusal, or the text
class TReplyWriter {
public:
  // The one member of the reply holds an array of entries or an object of named entries.
  enum TKind : std::uint8_t { rkArray, rkObject };
  TReplyWriter(const std::string& AMember, TKind AKind, TRequestCost* ACost = nullptr,
               std::size_t ABudget = kMaxReplyBytes);

  // Appends an entry of the array; false (and nothing more is taken) once the
  // text would pass the budget or the cost cannot take it.
  bool Add(const TQASContentData& AEntry);
  // Appends a named entry of the object; as Add.
  bool Add(const std::string& AName, const TQASContentData& AEntry);
  // An entry written in parts: BeginEntry (its comma, and its name in an
  // object), then its text piece by piece with AddText.
  bool BeginEntry(const std::string& AName = std::string());
  bool AddText(std::string_view AText);
  // Whether the text can still take ABytes more (for a caller that knows an
  // entry's least size before making it), the room taken from the cost;
  // false marks the reply exceeded or refused.
  bool Reserve(std::size_t ABytes);
  bool Exceeded() const { return FExceeded; }
  bool Refused() const { return FRefused; }
  // Where the text stands, and back to there (an entry written in parts that
  // turns out otherwise midway).
  struct TMark {
    std::size_t Size = 0;
    bool First = true;
  };
  TMark Mark() const { return {FText.Size(), FFirst}; }
  void Rewind(const TMark& AMark);
  // The fewest bytes the entry's text takes (its texts and names with their
  // quotes, brackets and commas), found without writing it: an entry that
  // passes the budget in any case is refused before its text is made.
  static std::size_t LeastTextSize(const TQASContentData& AEntry);
  // The reply's text (empty once exceeded or refused).
  std::string Finish();

private:
  bool Appended();

  TRequestCost* FCost;
  TCountedText FText;
  TKind FKind;
  std::size_t FBudget;
  bool FFirst = true, FExceeded = false, FRefused = false;
};

// The path of a request URI in parts: split at "/", each part trimmed, empty
// parts dropped ("/commands//x/" gives commands and x).
class TURIParser {
public:
  explicit TURIParser(std::string_view APath);
  const std::vector<std::string>& PathParts() const { return FPathParts; }
  int PathPartCount() const { return static_cast<int>(FPathParts.size()); }

private:
  std::vector<std::string> FPathParts;
};

#define QVX_REQUEST_HANDLER_LOCKING(X) X(rhlNone) X(rhlRead) X(rhlWrite)
QVX_ENUM(TRequestHandlerLocking, std::uint8_t, QVX_REQUEST_HANDLER_LOCKING)
#undef QVX_REQUEST_HANDLER_LOCKING
using enum TRequestHandlerLocking;

// The class reference of a handler class: its class-level operations and its
// virtual constructor.
class TQASRequestHandlerClass {
public:
  virtual ~TQASRequestHandlerClass() = default;
  virtual std::string ClassName() const = 0;
  // The first path segment the handler answers.
  virtual std::string GetHandlerName() const = 0;
  // 0 when the first path part is the handler's name (any letter case), else -1;
  // lower is better, -1 is "not this handler".
  virtual int GetSupportLevel(const TURIParser& AParser) const;
  virtual std::unique_ptr<TQASRequestHandler> Create(const TURIParser* AParser,
                                                     TGetQASInterfaceCallBack AGetServerInterface) const = 0;
  // Adds the class to the handler registry unless it is there / removes it.
  void RegisterSelf() const;
  void UnregisterSelf() const;
};

// The class reference of handler class C: C has static GetHandlerName() and may
// have static SupportLevel(const TURIParser&) in place of the default rule.
template <class C>
class TQASRequestHandlerClassOf : public TQASRequestHandlerClass {
public:
  explicit TQASRequestHandlerClassOf(std::string AName) : FName(std::move(AName)) {}
  std::string ClassName() const override { return FName; }
  std::string GetHandlerName() const override { return C::GetHandlerName(); }
  int GetSupportLevel(const TURIParser& AParser) const override {
    if constexpr (requires { C::SupportLevel(AParser); }) return C::SupportLevel(AParser);
    else return TQASRequestHandlerClass::GetSupportLevel(AParser);
  }
  std::unique_ptr<TQASRequestHandler> Create(const TURIParser* AParser,
                                             TGetQASInterfaceCallBack AGetServerInterface) const override {
    return std::make_unique<C>(AParser, std::move(AGetServerInterface));
  }

private:
  std::string FName;
};

#define QVX_REQUEST_HANDLER(Class, Parent)                                                       \
public:                                                                                          \
  using inherited = Parent;                                                                      \
  static const ::qvx::TQASRequestHandlerClass& StaticClassType() {                               \
    static_assert(std::is_base_of_v<Parent, Class>, #Class " must derive from " #Parent);        \
    static const ::qvx::TQASRequestHandlerClassOf<Class> meta(#Class);                           \
    return meta;                                                                                 \
  }                                                                                              \
  const ::qvx::TQASRequestHandlerClass& ClassType() const override { return StaticClassType(); } \
                                                                                                 \
private:

// One request's handler: made for the request, handles it once, freed with it.
class TQASRequestHandler {
public:
  TQASRequestHandler(const TURIParser* AURIParser, TGetQASInterfaceCallBack AGetServerInterface);
  virtual ~TQASRequestHandler();
  TQASRequestHandler(const TQASRequestHandler&) = delete;
  TQASRequestHandler& operator=(const TQASRequestHandler&) = delete;

  virtual const TQASRequestHandlerClass& ClassType() const = 0;

  // Runs the whole of the handler's work on the request content. A second
  // call (or one after Start) raises Exception "Handler called more than once
  // but intended for single use only." and leaves the first reply as it was.
  void Handle(TQASContentData* ARequestContent);
  // The same in parts: Start reads the request (on any thread: it reads
  // nothing of the program), Continue does the rest on the handler's thread
  // until it is done (true) or AUntil has passed (false: call again). The
  // content must live until the work is done; between two calls of Continue
  // other requests may run and change the program's objects.
  void Start(TQASContentData* ARequestContent);
  bool Continue(std::chrono::steady_clock::time_point AUntil);
  // Whether the reply is set and nothing is left to do.
  bool Finished() const { return FFinished; }

  // What the request holds of the server's budget: the handler takes from it
  // what its work makes (none: nothing is counted).
  void SetCost(TRequestCost* ACost) { FCost = ACost; }
  TRequestCost* Cost() const { return FCost; }

  // False: the handler runs on the connection's thread.
  virtual bool MustRunInMainThread() const { return false; }
  // rhlWrite for handlers on the user-interface thread, else rhlNone.
  virtual TRequestHandlerLocking GetRequiredLocking() const;

  // The status to send; 0 keeps the transport's 200.
  std::int32_t ResponseNr() const { return FResponseNr; }
  // The reason text to send; empty keeps the standard one.
  const std::string& ResponseText() const { return FResponseText; }
  // The reply body, owned by the handler (none for no body).
  TQASContentData* ResponseContent() const { return FResponseContent.get(); }
  // The reply body as JSON text of an object, for replies written as they are
  // made instead of as a content tree (empty: none, ResponseContent holds).
  std::string& ResponseJSON() { return FResponseJSON; }
  bool HasHandledRequestBefore() const { return FHasHandledRequestBefore; }

  // The parser has at least one path part and the first equals the text, ignoring case.
  static bool IsFirstPathPart(const TURIParser& AParser, std::string_view AText);

  // Whether the request may run the program's diagnostic commands (those of
  // memoryhelper, exceptionhelper, threadinghelper and environmenthelper);
  // remote clients may not unless the user allows it (the server sets it).
  void SetDebugCommandsAllowed(bool AValue) { FDebugCommandsAllowed = AValue; }
  bool DebugCommandsAllowed() const { return FDebugCommandsAllowed; }

protected:
  // Reads the request without the program: what is not of the handler's shape
  // is answered here (SetError), before any of the program's time is used.
  virtual void _ReadRequest(TQASContentData*) {}
  // Answers the request and sets the reply, or sets the parts that answer it (ContinueWith).
  virtual void _Handle(TQASContentData* ARequestContent) = 0;
  // The work that goes on after _Handle, one part a call, until the part
  // answers true (the reply then set). A part is small (an entry, a few
  // items), and finds again the objects it works on: those an earlier part
  // found may have changed or gone in between.
  void ContinueWith(std::function<bool()> ANextPart) { FNextPart = std::move(ANextPart); }
  // The request refused as its cost says (when a take failed).
  void SetRefused();
  // Whether an error is set.
  bool Failed() const { return FFailed; }
  // Takes ABytes from the cost (true without one); false with the refusal set.
  bool TakeCost(std::size_t ABytes);
  void GiveCost(std::size_t ABytes);

  // Runs the reading; a missing member (EListError) or a member of the wrong
  // kind (EInvalidCast) sets the error and gives false; other exceptions pass.
  bool TryReadRequest(const std::function<void()>& AReadRequest, std::int32_t AStatus, const std::string& AText);
  void SetError(std::int32_t AStatus, const std::string& AText);
  // The handler owns the content from then on.
  void SetResponseContent(std::unique_ptr<TQASContentData> AContent);
  // The reply as the JSON text of an object.
  void SetResponseJSON(std::string AText) { FResponseJSON = std::move(AText); }
  // The writer's text as the reply, or 413 kReplyTooLarge when it passed its budget.
  void FinishReply(TReplyWriter& AReply);

  const TURIParser* FURIParserRef = nullptr;
  TGetQASInterfaceCallBack FGetServerInterface;

private:
  void MarkUsed();

  TRequestCost* FCost = nullptr;
  TQASContentData* FContent = nullptr;
  std::function<bool()> FNextPart;
  bool FHandleCalled = false, FFinished = false, FFailed = false;
  bool FDebugCommandsAllowed = false;
  bool FHasHandledRequestBefore = false;
  std::int32_t FResponseNr = 0;
  std::string FResponseText;
  std::unique_ptr<TQASContentData> FResponseContent;
  std::string FResponseJSON;
};

// The registered handler classes, in registration order.
class TQASRequestHandlerRegistry {
public:
  static void RegisterHandlerClass(const TQASRequestHandlerClass* AClass);
  static void UnregisterHandlerClass(const TQASRequestHandlerClass* AClass);
  static int Count();
  // A class of level 0 at once; otherwise the lowest non-negative level, the
  // first registered winning a tie; none when every class answers -1.
  static const TQASRequestHandlerClass* GetHandlerClassFor(const TURIParser& AParser);
  // A new handler of the chosen class, or none.
  static std::unique_ptr<TQASRequestHandler> CreateHandlerFor(const TURIParser* AParser,
                                                              TGetQASInterfaceCallBack AGetServerInterface);
  static void Clear();
};

// Handlers that reach the project manager (required) and the object
// representer (optional). They run on the user-interface thread.
class TRHCustom : public TQASRequestHandler {
public:
  // Raises Exception "A project manager adapter is needed for TRHCustom. Use
  // TQvxAppServer.AddServerInterface to add one." when the server has none.
  TRHCustom(const TURIParser* AURIParser, TGetQASInterfaceCallBack AGetServerInterface);

  bool MustRunInMainThread() const override { return true; }

  // The description of a model object in replies: "guid", "type", "islistable"
  // and, for an intrinsic property, "ispublished", "ismutable", "caption",
  // "value" (through the representer) and "ownerguid".
  static void FillResponseObjectFromQvxObject(TQvxObject* AObject, IQASObjectRepresenter* ARepresenter,
                                              TCDObject* AResponseObject);
  // A content value returned by a command: the empty identifier, type "JSON",
  // not listable, and the content under "json" (the reply object takes it).
  static void FillResponseObjectFromJSONObject(std::unique_ptr<TQASContentData> AContent, TCDObject* AResponseObject);
  // The reply value of a property value: integers, Booleans, numbers and texts
  // as simple values, model objects as their description, other objects as the
  // text of the empty identifier. Other kinds raise Exception "Cannot represent
  // intrinsic property type %d in response from Quelto server.".
  static std::unique_ptr<TQASContentData> CreateValueContent(const TVarRec& AValue,
                                                             IQASObjectRepresenter* ARepresenter);

protected:
  // False, with 404 "No active project", when the program has no project open.
  bool CheckActiveProject();
  // Reads the action's member `AMember` as distinct texts (the request's own,
  // not copied) into FTexts: 400 when malformed, 404 `AEmptyText` when none;
  // false once a reply is set.
  bool ReadDistinctTexts(TQASContentData* ARequestContent, const char* AMember, const char* AEmptyText);
  // Answers each of FTexts with an entry of the reply's object `AMember`, one
  // text a part, after the project check: AEntry fills the entry of a text.
  void AnswerEachText(const char* AMember, std::function<void(const std::string&, TCDObject&)> AEntry);

  std::vector<std::string_view> FTexts;
  std::size_t FNextText = 0;
  std::unique_ptr<TReplyWriter> FTextsReply;
  std::function<void(const std::string&, TCDObject&)> FTextEntry;

  IQASBaseProjectManager* FQASProjectManager = nullptr;
  IQASObjectRepresenter* FQASObjectRepresenter = nullptr;
};

// Handlers that also look objects up in the object registry (optional).
class TRHQuery : public TRHCustom {
public:
  TRHQuery(const TURIParser* AURIParser, TGetQASInterfaceCallBack AGetServerInterface);

  // The live model object of the identifier (with or without braces), or none
  // with the reason in AError.
  TQvxObject* FindObjectByGuid(const std::string& AGuidText, std::string& AError);
  // The same, and it must be an observable object.
  TQvxObservableObject* FindObservableByGuid(const std::string& AGuidText, std::string& AError);

protected:
  IQASObjectRegistry* FQASObjectRegistry = nullptr;
};

}  // namespace qvx
