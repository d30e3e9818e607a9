// The request handlers of the scripting server, each chosen by the first path
// segment of the request (any letter case):
//
//   "commands"      runs command texts through the interpreter (write lock)
//   "tokenizer"     splits command texts into the tokens of the command language
//   "members"       an object's command-line name, properties and commands
//   "propertyvalues" values of named (or all) properties, optionally in a phase
//   "enumeration"   the values of enumeration properties
//   "environment"   opens and closes projects (write lock)
//   "namedobjects"  model objects by name
//   "list"          counts, items and ranges of listable objects
//
// All but "tokenizer" need an active project; all but "tokenizer" run on the
// user-interface thread. Each reads its request first without the program
// (_ReadRequest), then answers in parts (a command, an entry, a few items of a
// list), so that between two parts the other requests have their turn; the
// memory its work makes (its reply as it grows, the texts it gathers, what
// the tokenizer and the interpreter hold) is taken from the request's cost
// before it is made. Request and reply forms: scripting/WireForm.md.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/AppServerInterface.h"

namespace qvx {

class TQASContentSerializer;
class TListQueryAdapter;
class TQvxTokenizer;
class TCDArray;

// Adds the handlers to the registry / removes them.
void RegisterRequestHandlers();
void UnregisterRequestHandlers();

class TRHCommands : public TRHQuery {
  QVX_REQUEST_HANDLER(TRHCommands, TRHQuery)

public:
  TRHCommands(const TURIParser* AURIParser, TGetQASInterfaceCallBack AGetServerInterface);
  static std::string GetHandlerName() { return "commands"; }
  TRequestHandlerLocking GetRequiredLocking() const override { return rhlWrite; }

  // The command with every braced identifier of an object replaced by the
  // object's command reference; false with the lookup's error text (and the
  // text built so far) when one names no object.
  bool SubstituteIdentifiers(const std::string& ACommand, std::string& AResult, std::string& AError);
  // CR LF pairs become one space, every other control character a space.
  static std::string NormalizeWhitespace(const std::string& ACommand);
  // Whether the command names a diagnostic command or a diagnostic object, or
  // a command that writes files or dumps internals (any identifier of it, in
  // any letter case).
  static bool NamesDebugCommand(const std::string& ACommand);
  // What one request's commands may hold before any of them runs: the
  // interpreter holds some two hundred bytes for each token of a command and
  // a node of its expression for each bracket level, so that a text of a few
  // megabytes would take gigabytes and hold every other client for seconds.
  // The texts together (more: 413, as for the tokenizer), the tokens of one
  // command and its brackets' depth.
  static constexpr std::size_t kMaxCommandBytes = 1024 * 1024;
  static constexpr int kMaxCommandTokens = 100000;
  static constexpr int kMaxCommandDepth = 256;
  // Whether the command (identifiers replaced, whitespace normalised) may run:
  // 403 for a debug command unless they are allowed, 413 for more tokens or
  // deeper brackets than a command may hold, with the reason; 0 when it may.
  // ATokens, when given, receives the command's token count.
  static int CheckCommand(const std::string& ACommand, bool ADebugAllowed, std::string& AReason,
                          int* ATokens = nullptr);
  // What the tokenizer holds for a text of that many bytes at the most (every
  // byte may be a token of its own), and the interpreter for a command of
  // that many tokens.
  static std::size_t TokenizingCost(std::size_t ABytes);
  static std::size_t InterpretingCost(int ATokens);

protected:
  void _ReadRequest(TQASContentData* ARequestContent) override;
  void _Handle(TQASContentData* ARequestContent) override;

private:
  // The check of command FNext (all are checked before any runs), then its run.
  bool CheckNext();
  bool RunNext();

  IQASInterpreter* FQASInterpreter = nullptr;
  TCDArray* FTexts = nullptr;
  std::size_t FBytes = 0;
  // The commands as checked, identifiers replaced, and their tokens.
  std::vector<std::string> FChecked;
  std::vector<int> FTokens;
  std::size_t FNext = 0;
  bool FChecking = true;
  std::unique_ptr<TReplyWriter> FReply;
};

class TRHTokenizer : public TRHQuery {
  QVX_REQUEST_HANDLER(TRHTokenizer, TRHQuery)

public:
  using TRHQuery::TRHQuery;
  static std::string GetHandlerName() { return "tokenizer"; }
  // Splitting texts reads nothing of the program: it runs on the request's
  // own thread, so that big texts to tokenize never hold the user-interface
  // thread that the other routes wait for.
  bool MustRunInMainThread() const override { return false; }
  TRequestHandlerLocking GetRequiredLocking() const override { return rhlNone; }

  // The reply text for a request text {"tokenize": [...]} in the serializer's
  // form. Raises Exception "Expected content type %s, but found %s" for
  // another top level than an object, "Expected parameter type %s, but found
  // %s" for a "tokenize" that is no array.
  static std::string Tokenize(const std::string& ARequestText, const TQASContentSerializer& ASerializer);
  // The reply entry of one command text.
  static std::unique_ptr<TCDObject> TokenizeText(const std::string& AText);
  // The texts of one request together, at most (more: 413).
  static constexpr std::size_t kMaxTokenizedBytes = 1024 * 1024;

  ~TRHTokenizer() override;

protected:
  void _ReadRequest(TQASContentData* ARequestContent) override;
  void _Handle(TQASContentData* ARequestContent) override;

private:
  // A few tokens of the text being tokenized, or the next text.
  bool NextPart();

  TCDArray* FTexts = nullptr;
  int FText = -1, FToken = 0;
  std::unique_ptr<TQvxTokenizer> FTokenizer;
  std::size_t FTokenizerCost = 0;
  std::unique_ptr<TReplyWriter> FReply;
};

class TRHQueryMemberNames : public TRHQuery {
  QVX_REQUEST_HANDLER(TRHQueryMemberNames, TRHQuery)

public:
  using TRHQuery::TRHQuery;
  static std::string GetHandlerName() { return "members"; }
  TRequestHandlerLocking GetRequiredLocking() const override { return rhlRead; }

protected:
  void _ReadRequest(TQASContentData* ARequestContent) override;
  void _Handle(TQASContentData* ARequestContent) override;

private:
  // The reply entry of one identifier ("" for the global commands).
  void DescribeMembers(const std::string& AText, TCDObject& AQuery);
};

class TRHQueryPropertyValues : public TRHQuery {
  QVX_REQUEST_HANDLER(TRHQueryPropertyValues, TRHQuery)

public:
  using TRHQuery::TRHQuery;
  static std::string GetHandlerName() { return "propertyvalues"; }
  TRequestHandlerLocking GetRequiredLocking() const override { return rhlRead; }
  bool IsLastRequestUsingLegacySignature() const { return FIsLastRequestUsingLegacySignature; }

  // One query: the owner, the names (none: all properties) and the phase.
  struct TQuery {
    std::string_view Owner;
    std::vector<std::string_view> Names;
    std::string_view Phase;
  };

protected:
  void _ReadRequest(TQASContentData* ARequestContent) override;
  void _Handle(TQASContentData* ARequestContent) override;

private:
  // A few values of the query under way, or the next query.
  bool NextPart();
  // Writes the answer of the query under way with the values read.
  bool WriteAnswer();

  bool FIsLastRequestUsingLegacySignature = false;
  std::vector<TQuery> FQueries;
  std::size_t FQuery = 0, FName = 0;
  bool FInQuery = false, FSuccess = false, FOwnerFound = false;
  std::string FError;
  // The values read so far of the query under way, as the text of its "properties".
  std::unique_ptr<TCountedText> FValues;
  std::unique_ptr<TReplyWriter> FReply;
};

class TRHEnumeration : public TRHQuery {
  QVX_REQUEST_HANDLER(TRHEnumeration, TRHQuery)

public:
  using TRHQuery::TRHQuery;
  static std::string GetHandlerName() { return "enumeration"; }
  TRequestHandlerLocking GetRequiredLocking() const override { return rhlRead; }

protected:
  void _ReadRequest(TQASContentData* ARequestContent) override;
  void _Handle(TQASContentData* ARequestContent) override;
};

class TRHEnvironment : public TRHCustom {
  QVX_REQUEST_HANDLER(TRHEnvironment, TRHCustom)

public:
  using TRHCustom::TRHCustom;
  static std::string GetHandlerName() { return "environment"; }
  TRequestHandlerLocking GetRequiredLocking() const override { return rhlWrite; }

protected:
  void _Handle(TQASContentData* ARequestContent) override;
};

class TRHQueryObjectByName : public TRHQuery {
  QVX_REQUEST_HANDLER(TRHQueryObjectByName, TRHQuery)

public:
  using TRHQuery::TRHQuery;
  static std::string GetHandlerName() { return "namedobjects"; }
  TRequestHandlerLocking GetRequiredLocking() const override { return rhlRead; }

protected:
  void _ReadRequest(TQASContentData* ARequestContent) override;
  void _Handle(TQASContentData* ARequestContent) override;
};

// One list query.
class TListQuery {
public:
  std::string Method;
  std::string Guid;
  // Only when the query gives them.
  std::unique_ptr<std::vector<std::string>> MemberNames;
  void SetStartIndex(std::int32_t AValue) {
    FStartIndex = AValue;
    FStartIndexWasSet = true;
  }
  void SetStopIndex(std::int32_t AValue) {
    FStopIndex = AValue;
    FStopIndexWasSet = true;
  }
  bool TryGetStartIndex(std::int32_t& AValue) const {
    AValue = FStartIndex;
    return FStartIndexWasSet;
  }
  bool TryGetStopIndex(std::int32_t& AValue) const {
    AValue = FStopIndex;
    return FStopIndexWasSet;
  }

private:
  std::int32_t FStartIndex = 0, FStopIndex = 0;
  bool FStartIndexWasSet = false, FStopIndexWasSet = false;
};

class TRHQueryListable : public TRHQuery {
  QVX_REQUEST_HANDLER(TRHQueryListable, TRHQuery)

public:
  using TRHQuery::TRHQuery;
  static std::string GetHandlerName() { return "list"; }
  TRequestHandlerLocking GetRequiredLocking() const override { return rhlRead; }

  // An index against n items with the allowance (0 for start and single
  // indexes, 1 for a stop index): negative ones count from the end.
  static std::int32_t ResolveIndex(std::int32_t AIndex, std::int32_t ACount, std::int32_t AAllowance);
  // The query's range [start, stop) over n items; false when there is none.
  static bool TryGetRange(const TListQuery& AQuery, std::int32_t ACount, std::int32_t& AStart, std::int32_t& AStop);
  // The query's single index; false with the reason.
  static bool TryGetIndex(const TListQuery& AQuery, std::int32_t ACount, std::int32_t& AIndex, std::string& AError);

  // The items of a sublist one part of the work describes.
  static constexpr std::int32_t kItemsPerPart = 64;

protected:
  void _ReadRequest(TQASContentData* ARequestContent) override;
  void _Handle(TQASContentData* ARequestContent) override;

private:
  // A part of the query under way, or the next query.
  bool NextPart();
  // Answers a query of one part (a count, an index, a failure) at once;
  // false when it is one whose items are written in parts (then begun).
  bool AnswerAtOnce(const TListQuery& AQuery);
  // The answer's members but "outputdata", as the text of an object left open.
  std::string AnswerHead(const TListQuery& AQuery) const;
  // Writes a few more items of the sublist under way; false when the query failed or the reply ended.
  bool WriteItems();
  // The query under way answered with its failure instead of what was written of it.
  void FailQuery(const std::string& AReason);
  // Ends the reply: false from a part then.
  bool EndReply();

  std::vector<TListQuery> FQueries;
  std::size_t FQuery = 0;
  // The sublist under way: its items [FFrom, FTo), the next one, the member
  // (for member sublists: FMember of FMembers) and where its answer began.
  bool FInQuery = false, FMemberList = false;
  std::int32_t FFrom = 0, FTo = 0, FNextItem = 0;
  std::size_t FMember = 0;
  std::vector<std::string> FMembers;
  TReplyWriter::TMark FMark;
  std::unique_ptr<TReplyWriter> FReply;
};

}  // namespace qvx
