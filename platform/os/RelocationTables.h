// The relocation tables of the loaded libraries, given back to the system once
// they are read. The loader reads a library's table of relative and symbol
// relocations once, while it loads the library, and never again; its pages
// then stay in the process's resident memory for nothing (some 13 MB for the
// libraries a picture loads, 9 MB of them the software renderer's LLVM). The
// tables lie in read-only parts of the libraries' files, so the pages dropped
// read back as they were should anything read them again.
#pragma once

#include <cstddef>

namespace qvx {

// Drops the resident pages that lie wholly within the relocation table
// (DT_RELA) of each library loaded so far (never those of its lazily bound
// calls, DT_JMPREL, nor of a library that relocates its text); the bytes of
// those ranges (a later call counts them again, having nothing more to drop).
// Libraries loaded later keep theirs until the next call. Never fails.
std::size_t ReleaseRelocationTables() noexcept;

}  // namespace qvx
