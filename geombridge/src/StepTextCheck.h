#pragma once

// A check of the text of a STEP file before the kernel's reader sees it.
//
// The kernel's reader repairs what its grammar cannot parse (it skips broken parameters, records
// and header entities) and keeps what entities refer to in counted handles. Both go wrong on
// corrupt files: a repaired record can refer to itself, a header entity that names an instance
// refers to a header record, and an entity that refers to itself, directly or through others, is
// never freed and sends the translation into unbounded recursion. So the text must be one that the
// kernel's grammar takes without repair: its tokens as the kernel's scanner reads them (a string
// ends at an apostrophe followed by a comma or closing parenthesis, keywords such as DATA; are
// read with their semicolon), its structure that of the grammar without error rules, no header
// entity naming an instance, every instance named once, no reference to an instance the file does
// not define (the kernel's reader takes such a number for the place of a record), no cycle of
// references, and lists nested no deeper than real files do. Scopes (&SCOPE), which no exporter of
// ours writes, are refused.

#include <string>
#include <string_view>

namespace qvx::step_text_check {

// Lists nested deeper than this are refused (real files nest a few levels).
constexpr int MaxListDepth = 64;

// Empty when the kernel's reader takes the text without repair and its references are sound;
// otherwise what is wrong, for the log: "line 12: a parameter list does not close", "line 3: the
// header refers to instance #5", "instance #3 refers to #10, which the file does not define",
// "instance #20 refers to itself, directly or through others".
std::string findTextFault(std::string_view text);

}  // namespace qvx::step_text_check
