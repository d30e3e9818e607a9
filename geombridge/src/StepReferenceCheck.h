#pragma once

// A check of the instance references of a STEP file, made on its text before the kernel's reader
// sees it. The kernel's reader keeps what an entity refers to in counted handles and its
// translation follows references by recursion: an entity that refers to itself, directly or
// through others, is never freed and sends the translation into unbounded recursion. A header
// entity that refers to an instance (the header holds none in a valid file) makes such a cycle in
// the reader itself.

#include <string>
#include <string_view>

namespace qvx::step_reference_check {

// Empty when the references are sound; otherwise what is wrong, for the log: "the header refers to
// instance #5" or "instance #20 refers to itself, directly or through others". Strings and comments
// are passed over; references to instances the file does not define are left to the reader.
std::string findReferenceFault(std::string_view text);

}  // namespace qvx::step_reference_check
