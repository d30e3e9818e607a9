// What the program and its loaded libraries keep resident of their files,
// given back to the system where it is not needed any more. Both kinds of
// pages lie in parts of the files that are never written, so a page dropped
// reads back from the file as it was should it be needed again.
//
// - The relocation tables: the loader reads a library's table of relative
//   and symbol relocations once, while it loads the library, and never again;
//   its pages then stay in the process's resident memory for nothing (some
//   13 MB for the libraries a picture loads, 9 MB of them the software
//   renderer's LLVM).
// - The code: a start-up that registers every part of the program and a GL
//   driver that initialises its compiler touch much code that a picture
//   never runs again (some 25 MB); what it does run comes back as it runs it.
#pragma once

#include <cstddef>

namespace qvx {

// Drops the resident pages that lie wholly within the relocation table
// (DT_RELA) of each library loaded so far (never those of its lazily bound
// calls, DT_JMPREL, nor of a library that relocates its text); the bytes of
// those ranges (a later call counts them again, having nothing more to drop).
// Libraries loaded later keep theirs until the next call. Never fails.
std::size_t ReleaseRelocationTables() noexcept;

// Drops the resident pages of the executable segments of the program and of
// each library loaded so far, but for a library that relocates its text and
// for any page written in the process (a debugger's breakpoint): for a
// process about to run a narrow part of its code after a wide start-up. The
// bytes dropped; nothing when the process cannot read its page map. Never fails.
std::size_t ReleaseCodePages() noexcept;

}  // namespace qvx
