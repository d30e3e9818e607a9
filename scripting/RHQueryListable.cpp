#include <set>

#include "project/QASContentData.h"
#include "runtime/Format.h"
#include "runtime/AsciiText.h"
#include "scripting/ListQueryAdapter.h"
#include "scripting/RequestHandlers.h"

namespace qvx {

namespace rh_query_listable_detail {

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
    if (used != AText.size() || value < INT32_MIN || value > INT32_MAX) return 0;
    return static_cast<std::int32_t>(value);
  } catch (...) {
    return 0;
  }
}

// The text of an item's description at the least (its identifier, type and "islistable").
constexpr std::size_t kLeastItemDescription = 64;

// False, adding nothing, when the items' descriptions, with those of the query added before (APending, the bytes
// their descriptions take at the least, which this adds to), would pass what the reply can still take. The sub-list
// is made only after the room is granted, and holds only the items [AStart, AStop).
bool AddItems(const TListQueryAdapter& AAdapter, std::int32_t AStart, std::int32_t AStop, TCDArray& AArray,
              TReplyWriter& AReply, std::size_t& APending, bool& AComplete) {
  APending += static_cast<std::size_t>(AStop - AStart) * kLeastItemDescription;
  if (!AReply.Reserve(APending)) return false;
  const std::unique_ptr<TListQueryAdapter> sub = AAdapter.CreateSubList(AStart, AStop);
  AComplete = sub->Count() == AStop - AStart;
  if (!AComplete) return true;
  for (std::int32_t i = 0; i < sub->Count(); ++i) AArray.Add(sub->CreateResponseObject(i).release());
  return true;
}

}  // namespace rh_query_listable_detail

using namespace rh_query_listable_detail;

std::int32_t TRHQueryListable::ResolveIndex(std::int32_t AIndex, std::int32_t ACount, std::int32_t AAllowance) {
  if (AIndex >= 0 && AIndex < ACount + AAllowance) return AIndex;
  if (AIndex < 0 && AIndex >= AAllowance - ACount) return AIndex + ACount;
  return AIndex;
}

bool TRHQueryListable::TryGetRange(const TListQuery& AQuery, std::int32_t ACount, std::int32_t& AStart,
                                   std::int32_t& AStop) {
  if (ACount <= 0) return false;
  std::int32_t start = 0;
  if (!AQuery.TryGetStartIndex(start)) start = 0;
  start = ResolveIndex(start, ACount, 0);
  if (start >= ACount) return false;
  if (start < 0) start = 0;
  std::int32_t stop = ACount;
  if (!AQuery.TryGetStopIndex(stop)) stop = ACount;
  stop = ResolveIndex(stop, ACount, 1);
  if (stop < 0) return false;
  if (stop > ACount) stop = ACount;
  AStart = start;
  AStop = stop;
  return start < stop;
}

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
    AError = Format("List index %d is out of range.", {given});
    return false;
  }
  AIndex = index;
  return true;
}

void TRHQueryListable::_Handle(TQASContentData* ARequestContent) {
  std::vector<TListQuery> queries;
  if (!TryReadRequest(
          [&] {
            auto* request = dynamic_cast<TCDObject*>(ARequestContent);
            if (!request) throw EInvalidCast("Invalid class typecast");
            auto* action = dynamic_cast<TCDObject*>(request->GetItem("action"));
            if (!action) throw EInvalidCast("Invalid class typecast");
            auto* list = dynamic_cast<TCDArray*>(action->GetItem("listqueries"));
            if (!list) throw EInvalidCast("Invalid class typecast");
            for (int i = 0; i < list->Count(); ++i) {
              auto* item = dynamic_cast<TCDObject*>(list->GetItem(i));
              if (!item) throw EInvalidCast("Invalid class typecast");
              TListQuery query;
              query.Method = AsSimple(item->GetItem("method"))->StringValue();
              query.Guid = AsSimple(item->GetItem("guid"))->StringValue();
              if (item->HasKey("membernames")) {
                auto* names = dynamic_cast<TCDArray*>(item->GetItem("membernames"));
                if (!names) throw EInvalidCast("Invalid class typecast");
                query.MemberNames = std::make_unique<std::vector<std::string>>();
                for (int j = 0; j < names->Count(); ++j)
                  query.MemberNames->push_back(AsSimple(names->GetItem(j))->StringValue());
              }
              if (item->HasKey("startindex"))
                query.SetStartIndex(IntegerOf(AsSimple(item->GetItem("startindex"))->StringValue()));
              if (item->HasKey("stopindex"))
                query.SetStopIndex(IntegerOf(AsSimple(item->GetItem("stopindex"))->StringValue()));
              queries.push_back(std::move(query));
            }
          },
          400, kRequestSyntaxError))
    return;
  if (queries.empty()) {
    SetError(404, "No GUIDs specified");
    return;
  }
  if (!CheckActiveProject()) return;
  if (!FQASObjectRepresenter) throw Exception("An object representer adapter is needed for list queries.");
  TReplyWriter reply("listqueries", TReplyWriter::rkArray);
  for (const TListQuery& query : queries) {
    const auto answer = std::make_unique<TCDObject>(true);
    if (!AnswerQuery(query, *answer, reply) || !reply.Add(*answer)) break;
  }
  FinishReply(reply);
}

bool TRHQueryListable::AnswerQuery(const TListQuery& AQuery, TCDObject& AAnswer, TReplyWriter& AReply) {
  bool success = false;
  std::string extraInfo;
  std::unique_ptr<TQASContentData> output;
  std::int32_t start = 0, stop = 0;
  const auto finish = [&] {
    AAnswer.AddBoolean("success", success);
    AAnswer.AddString("extrainfo", extraInfo);
    AAnswer.AddString("guid", AQuery.Guid);
    AAnswer.AddString("methodname", AQuery.Method);
    if (AQuery.MemberNames) {
      TCDArray* names = AAnswer.AddCDArray("membernames");
      for (const std::string& name : *AQuery.MemberNames) names->AddSimpleValue(name);
    }
    if (AQuery.TryGetStartIndex(start)) AAnswer.AddInteger("startindex", start);
    if (AQuery.TryGetStopIndex(stop)) AAnswer.AddInteger("stopindex", stop);
    if (output) AAnswer.Add("outputdata", output.release());
  };
  TQvxObject* object = FindObjectByGuid(AQuery.Guid, extraInfo);
  if (!object) {
    finish();
    return true;
  }
  const bool memberSublist = SameTextAscii(AQuery.Method, "membersublist");
  const bool memberIndex = SameTextAscii(AQuery.Method, "memberindex");
  if (memberSublist || memberIndex) {
    if (!AQuery.MemberNames || AQuery.MemberNames->empty()) {
      extraInfo = "No member names specified.";
      finish();
      return true;
    }
    const auto lacksMember = [&](const std::string& AName) {
      extraInfo =
          Format("Guid %s is not listable or its elements do not have the member \"%s\".", {AQuery.Guid, AName});
      finish();
    };
    std::vector<std::pair<std::string, std::unique_ptr<TListQueryAdapter>>> adapters;
    std::set<std::string> handled;
    for (const std::string& name : *AQuery.MemberNames) {
      if (!handled.insert(name).second) continue;
      std::unique_ptr<TListQueryAdapter> adapter = FQASObjectRepresenter->GetMemberListAdapter(object, name);
      if (!adapter || adapter->Count() == 0) {
        lacksMember(name);
        return true;
      }
      adapters.emplace_back(name, std::move(adapter));
    }
    auto data = std::make_unique<TCDObject>(true);
    // The sublists of all members are in the one answer: each counts with those before it.
    std::size_t pending = 0;
    for (const auto& [name, adapter] : adapters) {
      if (memberSublist) {
        std::int32_t from = 0, to = 0;
        if (!TryGetRange(AQuery, adapter->Count(), from, to)) continue;
        // The member is looked up in the items listed only: an item among them without it fails the query.
        bool complete = true;
        if (!AddItems(*adapter, from, to, *data->AddCDArray(name), AReply, pending, complete)) return false;
        if (!complete) {
          lacksMember(name);
          return true;
        }
      } else {
        std::int32_t index = 0;
        std::string ignored;
        if (TryGetIndex(AQuery, adapter->Count(), index, ignored)) {
          const std::unique_ptr<TListQueryAdapter> item = adapter->CreateSubList(index, index + 1);
          if (item->Count() != 1) {
            lacksMember(name);
            return true;
          }
          data->Add(name, item->CreateResponseObject(0).release());
        }
      }
    }
    output = std::move(data);
    success = true;
    finish();
    return true;
  }
  const std::unique_ptr<TListQueryAdapter> adapter = FQASObjectRepresenter->GetListAdapter(object);
  if (!adapter) {
    extraInfo = Format("Guid %s does not refer to a listable object.", {AQuery.Guid});
    finish();
    return true;
  }
  if (SameTextAscii(AQuery.Method, "count")) {
    output = std::make_unique<TCDSimpleValue>(std::int64_t{adapter->Count()});
    success = true;
  } else if (SameTextAscii(AQuery.Method, "sublist")) {
    auto items = std::make_unique<TCDArray>(true);
    std::int32_t from = 0, to = 0;
    std::size_t pending = 0;
    bool complete = true;
    if (TryGetRange(AQuery, adapter->Count(), from, to) &&
        !AddItems(*adapter, from, to, *items, AReply, pending, complete))
      return false;
    output = std::move(items);
    success = true;
  } else if (SameTextAscii(AQuery.Method, "index")) {
    std::int32_t index = 0;
    if (TryGetIndex(AQuery, adapter->Count(), index, extraInfo)) {
      output = adapter->CreateResponseObject(index);
      success = true;
    }
  } else {
    extraInfo = Format("List method named %s is unrecognised.", {AQuery.Method});
  }
  finish();
  return true;
}

}  // namespace qvx
