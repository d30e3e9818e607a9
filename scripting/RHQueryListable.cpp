/*
 * Answers a batch of list queries (counts, sublists, single items and member values) with one JSON
 * array, an entry for a query. _ReadRequest fills FQueries, and _Handle passes NextPart on as the
 * step to continue with; its true result means the reply is finished. NextPart takes the queries
 * in order: AnswerAtOnce writes a whole entry or, for a sublist, opens one and sets FInQuery,
 * after which WriteItems adds a few items per call. FQuery, FMember, FFrom, FTo and FNextItem keep
 * the position between calls. Brackets opened by AnswerAtOnce are closed by WriteItems, while
 * FailQuery goes back to FMark to replace an entry already begun.
 */
#include <algorithm>
#include <set>

#include "project/CSJSON.h"

#include "project/QASContentData.h"
#include "runtime/Format.h"
#include "runtime/AsciiText.h"
#include "scripting/ListQueryAdapter.h"
#include "scripting/RequestHandlers.h"

namespace qvx {

namespace rh_query_listable_detail {

// A null AValue fails the cast just as an array or object does, so callers use the result without
// a check. The pointer refers into the request's content and passes no ownership.
const TCDSimpleValue* AsSimple(TQASContentData* AValue) {
  auto* simple = dynamic_cast<TCDSimpleValue*>(AValue);
  if (!simple) throw EInvalidCast("Invalid class typecast");
  return simple;
}

// The text as an integer; text that is no integer reads as 0.
std::int32_t IntegerOf(const std::string& AText) {
  try {
    std::size_t used = 0;
    const long long value = std::stoll(AText, &used);
    // std::stoll stops at the first character it cannot use, so the length is compared: "12abc"
    // uses 2 of 5 characters and gives 0. The range test keeps the cast below from changing a
    // value such as 3000000000.
    if (used != AText.size() || value < INT32_MIN || value > INT32_MAX) return 0;
    return static_cast<std::int32_t>(value);
  } catch (...) {
    // Empty text, text without leading digits and numbers beyond long long end here, since
    // std::stoll throws on them.
    return 0;
  }
}

// The text of an item's description at the least (its identifier, type and "islistable").
constexpr std::size_t kLeastItemDescription = 64;
// What a query read out of the request holds besides its texts' share.
constexpr std::size_t kQueryCost = sizeof(TListQuery) + 96;

// The reason of a member query whose list, or an item of it listed, lacks the member.
std::string LacksMember(const TListQuery& AQuery, const std::string& AName) {
  return Format("Guid %s is not listable or its elements do not have the member \"%s\".", {AQuery.Guid, AName});
}

// A value's text in the reply (a JSON string of the serializer's form).
std::string JsonName(const std::string& AText) {
  return TCSJSON::StaticClassType().ContentDataToString(std::make_unique<TCDSimpleValue>(AText).get());
}

// The members of a query's answer but "outputdata".
void FillAnswer(const TListQuery& AQuery, bool ASuccess, const std::string& AExtraInfo, TCDObject& AAnswer) {
  // Shared by whole answers and by AnswerHead, so that both kinds of entry begin with the same
  // members. The caller adds "outputdata" afterwards, as content or as text.
  AAnswer.AddBoolean("success", ASuccess);
  AAnswer.AddString("extrainfo", AExtraInfo);
  AAnswer.AddString("guid", AQuery.Guid);
  AAnswer.AddString("methodname", AQuery.Method);
  if (AQuery.MemberNames) {
    TCDArray* names = AAnswer.AddCDArray("membernames");
    for (const std::string& name : *AQuery.MemberNames) names->AddSimpleValue(name);
  }
  std::int32_t index = 0;
  // The indexes are echoed as they were read, not as resolved: -2 on a list of five goes back as
  // -2, not 3. An index that was not given gets no member.
  if (AQuery.TryGetStartIndex(index)) AAnswer.AddInteger("startindex", index);
  if (AQuery.TryGetStopIndex(index)) AAnswer.AddInteger("stopindex", index);
}

}  // namespace rh_query_listable_detail

using namespace rh_query_listable_detail;

// Turns an index counted from the end into one from the start; an index outside the range comes
// back unchanged for the caller to judge. AAllowance is 0 for an item's position and 1 for an
// exclusive stop, which may equal the count. With five items, -1 gives 4 either way; -5 gives 0
// with allowance 0 but stays -5 with allowance 1.
std::int32_t TRHQueryListable::ResolveIndex(std::int32_t AIndex, std::int32_t ACount, std::int32_t AAllowance) {
  if (AIndex >= 0 && AIndex < ACount + AAllowance) return AIndex;
  if (AIndex < 0 && AIndex >= AAllowance - ACount) return AIndex + ACount;
  return AIndex;
}

// Gives the half-open range [AStart, AStop) of a query. The outputs count only when the result is
// true: start 3 with stop 2 sets both and still returns false.
bool TRHQueryListable::TryGetRange(const TListQuery& AQuery, std::int32_t ACount, std::int32_t& AStart,
                                   std::int32_t& AStop) {
  if (ACount <= 0) return false;
  std::int32_t start = 0;
  if (!AQuery.TryGetStartIndex(start)) start = 0;
  start = ResolveIndex(start, ACount, 0);
  if (start >= ACount) return false;
  // A start still negative here lies before the first item, so the range begins at 0: -7 on five
  // items reads from the first one.
  if (start < 0) start = 0;
  std::int32_t stop = ACount;
  if (!AQuery.TryGetStopIndex(stop)) stop = ACount;
  stop = ResolveIndex(stop, ACount, 1);
  // A stop before the list leaves nothing to list, whereas one past the end is cut to the count
  // below: 9 on five items becomes 5.
  if (stop < 0) return false;
  if (stop > ACount) stop = ACount;
  AStart = start;
  AStop = stop;
  return start < stop;
}

// Unlike TryGetRange, this does not clamp: an index outside the list is an error. AIndex is
// written only on success.
bool TRHQueryListable::TryGetIndex(const TListQuery& AQuery, std::int32_t ACount, std::int32_t& AIndex,
                                   std::string& AError) {
  std::int32_t given = 0;
  if (!AQuery.TryGetStartIndex(given)) {
    AError = "An index query was supplied without a start index value.";
    return false;
  }
  if (ACount <= 0) {
    AError = "The specified list is empty.";
    return false;
  }
  const std::int32_t index = ResolveIndex(given, ACount, 0);
  if (index < 0 || index >= ACount) {
    // The message quotes the index as given, so that the sender recognises a negative one.
    AError = Format("List index %d is out of range.", {given});
    return false;
  }
  AIndex = index;
  return true;
}

void TRHQueryListable::_ReadRequest(TQASContentData* ARequestContent) {
  if (!TryReadRequest(
          [&] {
            auto* request = dynamic_cast<TCDObject*>(ARequestContent);
            if (!request) throw EInvalidCast("Invalid class typecast");
            auto* action = dynamic_cast<TCDObject*>(request->GetItem("action"));
            if (!action) throw EInvalidCast("Invalid class typecast");
            auto* list = dynamic_cast<TCDArray*>(action->GetItem("listqueries"));
            if (!list) throw EInvalidCast("Invalid class typecast");
            // The queries read out of the request (their texts bounded as the request's are).
            if (!TakeCost(static_cast<std::size_t>(list->Count()) * kQueryCost)) return;
            FQueries.reserve(static_cast<std::size_t>(list->Count()));
            for (int i = 0; i < list->Count(); ++i) {
              auto* item = dynamic_cast<TCDObject*>(list->GetItem(i));
              if (!item) throw EInvalidCast("Invalid class typecast");
              TListQuery query;
              query.Method = AsSimple(item->GetItem("method"))->StringValue();
              query.Guid = AsSimple(item->GetItem("guid"))->StringValue();
              if (item->HasKey("membernames")) {
                auto* names = dynamic_cast<TCDArray*>(item->GetItem("membernames"));
                if (!names) throw EInvalidCast("Invalid class typecast");
                // MemberNames stays null when the key is absent, and is an empty list when the
                // array has no names. FillAnswer echoes the latter; the member methods turn down
                // both.
                query.MemberNames = std::make_unique<std::vector<std::string>>();
                for (int j = 0; j < names->Count(); ++j)
                  query.MemberNames->push_back(AsSimple(names->GetItem(j))->StringValue());
              }
              if (item->HasKey("startindex"))
                query.SetStartIndex(IntegerOf(AsSimple(item->GetItem("startindex"))->StringValue()));
              if (item->HasKey("stopindex"))
                query.SetStopIndex(IntegerOf(AsSimple(item->GetItem("stopindex"))->StringValue()));
              FQueries.push_back(std::move(query));
            }
          },
          400, kRequestSyntaxError))
    return;
  // FQueries is also empty when TakeCost declined the queries above, so an error already set is
  // kept instead of being replaced by the 404.
  if (!Failed() && FQueries.empty()) SetError(404, "No GUIDs specified");
}

void TRHQueryListable::_Handle(TQASContentData*) {
  if (!CheckActiveProject()) return;
  if (!FQASObjectRepresenter) throw Exception("An object representer adapter is needed for list queries.");
  // The writer must exist before the first part runs, since NextPart and what it calls use FReply
  // without a check.
  FReply = std::make_unique<TReplyWriter>("listqueries", TReplyWriter::rkArray, Cost());
  ContinueWith([this] { return NextPart(); });
}

bool TRHQueryListable::EndReply() {
  FinishReply(*FReply);
  return true;
}

bool TRHQueryListable::NextPart() {
  // A part writes a few items of the sublist under way; false: the reply ended.
  if (FInQuery) return WriteItems() ? false : EndReply();
  if (FQuery == FQueries.size()) return EndReply();
  // False means that a sublist was opened: FQuery then stays on it, and WriteItems or FailQuery
  // moves it on when the entry ends.
  if (AnswerAtOnce(FQueries[FQuery])) {
    ++FQuery;
    if (FReply->Exceeded() || FReply->Refused()) return EndReply();
  }
  return false;
}

// Drops what the current entry has written since FMark, puts a failure answer in its place and
// goes to the next query. Without the rewind, the reply would hold half an entry that already says
// success.
void TRHQueryListable::FailQuery(const std::string& AReason) {
  FReply->Rewind(FMark);
  TCDObject answer(true);
  FillAnswer(FQueries[FQuery], false, AReason, answer);
  FReply->Add(answer);
  FInQuery = false;
  ++FQuery;
}

std::string TRHQueryListable::AnswerHead(const TListQuery& AQuery) const {
  TCDObject answer(true);
  FillAnswer(AQuery, true, std::string(), answer);
  std::string head = TCSJSON::StaticClassType().ContentDataToString(&answer);
  // The last brace is the object's own, even if a guid or name contains one, so cutting there
  // leaves the object open for "outputdata". Whoever uses the head has to write the closing brace.
  head.erase(head.rfind('}'));
  return head + ", \"outputdata\": ";
}

bool TRHQueryListable::AnswerAtOnce(const TListQuery& AQuery) {
  bool success = false;
  std::string extraInfo;
  std::unique_ptr<TQASContentData> output;
  // Reads success, extraInfo and output by reference, so they must be set before the call. Its
  // true result tells NextPart that the query is done.
  const auto answer = [&] {
    TCDObject entry(true);
    FillAnswer(AQuery, success, extraInfo, entry);
    if (output) entry.Add("outputdata", output.release());
    FReply->Add(entry);
    return true;
  };
  TQvxObject* object = FindObjectByGuid(AQuery.Guid, extraInfo);
  if (!object) return answer();
  const bool memberSublist = SameTextAscii(AQuery.Method, "membersublist");
  const bool memberIndex = SameTextAscii(AQuery.Method, "memberindex");
  if (memberSublist || memberIndex) {
    if (!AQuery.MemberNames || AQuery.MemberNames->empty()) {
      extraInfo = "No member names specified.";
      return answer();
    }
    std::vector<std::string> names;
    std::set<std::string> handled;
    for (const std::string& name : *AQuery.MemberNames) {
      // A repeated name is taken once, in the place of its first mention, because the names become
      // keys of one JSON object. The comparison is exact, so names differing in letter case count
      // as two.
      if (!handled.insert(name).second) continue;
      const std::unique_ptr<TListQueryAdapter> adapter = FQASObjectRepresenter->GetMemberListAdapter(object, name);
      // An empty list is turned down here with the same reason as a missing member, before
      // anything of the entry is written.
      if (!adapter || adapter->Count() == 0) {
        extraInfo = LacksMember(AQuery, name);
        return answer();
      }
      names.push_back(name);
    }
    if (memberSublist) {
      // Written in parts: the members one after the other, a few items a part.
      FMemberList = true;
      FMembers = std::move(names);
      FMember = 0;
      // FNextItem at -1 means that no member is under way, and FFrom at -1 that none has been
      // written yet, so the first one gets no comma.
      FFrom = FTo = FNextItem = -1;
      FInQuery = true;
      FMark = FReply->Mark();
      if (FReply->BeginEntry()) FReply->AddText(AnswerHead(AQuery) + "{");
      return false;
    }
    // The member is looked up in the item of the index only: an item without it fails the query.
    auto data = std::make_unique<TCDObject>(true);
    for (const std::string& name : names) {
      const std::unique_ptr<TListQueryAdapter> adapter = FQASObjectRepresenter->GetMemberListAdapter(object, name);
      std::int32_t index = 0;
      std::string ignored;
      // An index that is absent or out of range leaves the member out without failing the query:
      // index 9 on five items gives success with an empty object. The "index" method reports an
      // error instead.
      if (!TryGetIndex(AQuery, adapter->Count(), index, ignored)) continue;
      const std::unique_ptr<TListQueryAdapter> item = adapter->CreateSubList(index, index + 1);
      if (item->Count() != 1) {
        extraInfo = LacksMember(AQuery, name);
        return answer();
      }
      data->Add(name, item->CreateResponseObject(0).release());
    }
    output = std::move(data);
    success = true;
    return answer();
  }
  const std::unique_ptr<TListQueryAdapter> adapter = FQASObjectRepresenter->GetListAdapter(object);
  if (!adapter) {
    extraInfo = Format("Guid %s does not refer to a listable object.", {AQuery.Guid});
    return answer();
  }
  if (SameTextAscii(AQuery.Method, "count")) {
    output = std::make_unique<TCDSimpleValue>(std::int64_t{adapter->Count()});
    success = true;
  } else if (SameTextAscii(AQuery.Method, "sublist")) {
    std::int32_t from = 0, to = 0;
    // A range without items is still a success and gives an empty array at once, so the parts
    // below start with from less than to.
    success = true;
    if (!TryGetRange(AQuery, adapter->Count(), from, to)) {
      output = std::make_unique<TCDArray>(true);
      return answer();
    }
    // Written in parts, a few items a part; the reply's least size for all of them is taken first.
    FMemberList = false;
    FFrom = FNextItem = from;
    FTo = to;
    FInQuery = true;
    FMark = FReply->Mark();
    // A sublist of 1000 items claims 64000 bytes here, so one too large is stopped before its
    // items are described.
    if (FReply->Reserve(static_cast<std::size_t>(to - from) * kLeastItemDescription) && FReply->BeginEntry())
      FReply->AddText(AnswerHead(AQuery) + "[");
    return false;
  } else if (SameTextAscii(AQuery.Method, "index")) {
    std::int32_t index = 0;
    if (TryGetIndex(AQuery, adapter->Count(), index, extraInfo)) {
      output = adapter->CreateResponseObject(index);
      success = true;
    }
  } else {
    extraInfo = Format("List method named %s is unrecognised.", {AQuery.Method});
  }
  return answer();
}

// Writes the next few items of the query under way. True means there is more to do, in this query
// or after it; false means the reply takes no more and NextPart ends it.
bool TRHQueryListable::WriteItems() {
  const TListQuery& query = FQueries[FQuery];
  if (FReply->Exceeded() || FReply->Refused()) return false;
  // The list is found again in each part: it may have changed or gone since the last.
  std::string error;
  TQvxObject* object = FindObjectByGuid(query.Guid, error);
  if (!object) {
    FailQuery(error);
    return true;
  }
  const TCSJSON& json = TCSJSON::StaticClassType();
  std::unique_ptr<TListQueryAdapter> adapter;
  if (FMemberList) {
    // The next member with a range, begun.
    while (FNextItem < 0 && FMember < FMembers.size()) {
      adapter = FQASObjectRepresenter->GetMemberListAdapter(object, FMembers[FMember]);
      if (!adapter || adapter->Count() == 0) {
        FailQuery(LacksMember(query, FMembers[FMember]));
        return true;
      }
      std::int32_t from = 0, to = 0;
      if (!TryGetRange(query, adapter->Count(), from, to)) {
        // A member without items in the range is skipped, so its key is missing from the answer
        // rather than holding an empty array.
        ++FMember;
        continue;
      }
      // The sublists of all members are in the one answer: each counts with those before it.
      if (!FReply->Reserve(static_cast<std::size_t>(to - from) * kLeastItemDescription) ||
          !FReply->AddText(FFrom >= 0 ? "," : "") || !FReply->AddText(JsonName(FMembers[FMember]) + ": ["))
        return false;
      // Set only after the comma test above, which reads FFrom as left by the member before.
      FFrom = FNextItem = from;
      FTo = to;
    }
    if (FMember == FMembers.size()) {
      // Closes the object of members and then the answer itself. If no member had a range,
      // "outputdata" is an empty object.
      FReply->AddText("}}");
      FInQuery = false;
      ++FQuery;
      return true;
    }
    // The loop above is not entered when a member goes on from an earlier part, so its adapter is
    // fetched here.
    if (!adapter) adapter = FQASObjectRepresenter->GetMemberListAdapter(object, FMembers[FMember]);
    if (!adapter) {
      FailQuery(LacksMember(query, FMembers[FMember]));
      return true;
    }
  } else {
    adapter = FQASObjectRepresenter->GetListAdapter(object);
    if (!adapter) {
      FailQuery(Format("Guid %s does not refer to a listable object.", {query.Guid}));
      return true;
    }
  }
  const std::int32_t count = adapter->Count();
  // The current count is a bound because the list may have shrunk: with range 0 to 10, FNextItem 8
  // and six items left, stop is at most 6, nothing is written and the array closes after the eight
  // items already sent.
  const std::int32_t stop = std::min({FTo, FNextItem + kItemsPerPart, count});
  if (stop > FNextItem) {
    const std::unique_ptr<TListQueryAdapter> sub = adapter->CreateSubList(FNextItem, stop);
    // The member is looked up in the items listed only: an item among them without it fails the query.
    if (FMemberList && sub->Count() != stop - FNextItem) {
      FailQuery(LacksMember(query, FMembers[FMember]));
      return true;
    }
    for (std::int32_t i = 0; i < sub->Count(); ++i) {
      const std::unique_ptr<TQASContentData> item = sub->CreateResponseObject(i);
      // Comparing with FFrom rather than testing i puts a comma before the first item of a later
      // part too; only the sublist's very first item goes without.
      if (!FReply->AddText(FNextItem + i > FFrom ? "," : "") || !FReply->AddText(json.ContentDataToString(item.get())))
        return false;
    }
    FNextItem = stop;
  }
  // The sublist goes on while items of its range remain; a list that became
  // shorter meanwhile ends where it ends now.
  if (FNextItem < std::min(FTo, count)) return true;
  if (FMemberList) {
    if (!FReply->AddText("]")) return false;
    ++FMember;
    // Makes the next call begin the following member, or close the entry when none is left. FFrom
    // keeps its value so that the next member is preceded by a comma.
    FNextItem = -1;
    return true;
  }
  if (!FReply->AddText("]}")) return false;
  FInQuery = false;
  ++FQuery;
  return true;
}

}  // namespace qvx
