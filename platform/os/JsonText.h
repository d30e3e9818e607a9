// Reading JSON text into nlohmann's member-order-keeping form in time linear in
// the text. The library's own reader searches an object's members front to back
// for every member it adds, which makes an object of n members cost n^2; this
// reader keeps a hash index of each open object's members instead. Nesting is
// limited, so that no crafted text can exhaust the stack of whoever walks the
// result recursively.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace qvx {

using TOrderedJson = nlohmann::ordered_json;

struct TJsonReadResult {
  TOrderedJson Value;
  // False when the text is no JSON value (then Value is null).
  bool Valid = false;
  // True when reading stopped because arrays and objects nest deeper than allowed.
  bool TooDeep = false;
};

// The value of AText, whose arrays and objects nest at most AMaxDepth deep. A
// member named twice in one object keeps the place of its first occurrence and
// the value of its last, as the library's reader does.
TJsonReadResult ReadOrderedJson(std::string_view AText, int AMaxDepth);

// Gives the next bytes of a text: at most ASize of them into ABuffer, and how
// many it gave; 0 once the text has ended.
using TJsonTextSource = std::function<std::size_t(char* ABuffer, std::size_t ASize)>;

// The value of the text ASource gives, as ReadOrderedJson of the whole text
// would read it. The text is asked for in blocks as the reader goes, so that
// no more than a block of it is held at a time.
TJsonReadResult ReadOrderedJson(const TJsonTextSource& ASource, int AMaxDepth);

// Appends a member to a JSON object without the library's search for a member of
// that name, which costs time in proportion to the members. The caller knows the
// name is not there yet. Returns the new member's value. The members move when
// the object grows; the library's own insertions copy them, subtrees and all.
TOrderedJson& AppendNewMember(TOrderedJson& AObject, std::string AName, TOrderedJson AValue);

// Gives a JSON object's member AName the value AValue, appending the member when
// there is none (growing as AppendNewMember does).
void SetMember(TOrderedJson& AObject, const std::string& AName, TOrderedJson AValue);

}  // namespace qvx
