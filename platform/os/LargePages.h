// Large blocks of memory backed by huge pages. Touching memory for the first
// time costs a page fault per 4 KiB page; for the arrays of a large mesh
// (hundreds of megabytes filled once while a project loads) that is much of
// the loading time, and a 2 MiB page takes one fault for 512 small ones.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace qvx {

// The size of a huge page.
inline constexpr std::size_t LargePageSize = std::size_t{2} << 20;

// Blocks of at least this size are worth huge pages.
inline constexpr std::size_t LargePageBlockThreshold = std::size_t{4} << 20;

// Asks the kernel to back the 2 MiB-aligned part of the block with huge pages
// (where the system allows it); blocks below the threshold are left alone.
// Never fails: the advice only changes how fast the block is first touched.
void AdviseLargePages(void* ABlock, std::size_t ASize) noexcept;

// A private anonymous mapping of at least ASize bytes (rounded up to whole
// huge pages) aligned to AAlignment (a power of two, at least LargePageSize),
// zero-filled, with huge pages requested; raises std::bad_alloc when the
// system has no memory left (or ASize cannot be rounded). Such blocks go back
// to the system with UnmapBlock and the same ASize, not with free or delete.
// Without ALargePages the block is left in small pages: a page is resident
// once touched, so that a block whose parts are touched sparsely stays small.
void* MapAlignedBlock(std::size_t ASize, std::size_t AAlignment, bool ALargePages = true);
void UnmapBlock(void* ABlock, std::size_t ASize) noexcept;

// The many small objects of a loaded model (structures, records, lists) come
// from the C library's heap; with that heap in huge pages their first touch
// costs one fault per 2 MiB instead of one per 4 KiB, which on a large model is
// most of the loading time. The C library takes that choice from its tunables
// (the environment variable GLIBC_TUNABLES) only when a program starts, so a
// program calls this first thing in main: it starts the same program again,
// with the same arguments and the tunable added. It returns, having done
// nothing, when the environment already chooses (GLIBC_TUNABLES names
// glibc.malloc.hugetlb, so also in the restarted program) or when the restart
// cannot be made.
void UseLargePagesForTheHeap() noexcept;

// The same restart made while the program is being loaded, before the
// initializers of its libraries run (they would run twice otherwise): a
// program lists it in its .preinit_array with QVX_RESTART_WITH_LARGE_PAGE_HEAP_AT_LOAD
// and still calls UseLargePagesForTheHeap first thing in main, which then finds
// the tunable set. It uses the C library only, as nothing else is set up yet.
void RestartWithLargePageHeapAtLoad(int AArgc, char** AArgv, char** AEnvironment) noexcept;

// Blocks of this size and more that the heap hands out are mappings of their own.
inline constexpr std::size_t HeapMappedBlockThreshold = std::size_t{1} << 20;

// The C library's heap serves a block of HeapMappedBlockThreshold bytes or more
// from a mapping of its own, always, so that freeing it gives its memory back
// to the system at once. By default the threshold rises with every mapped
// block freed (up to 32 MiB), after which the arrays a load fills and drops
// come from the heap's arena, where their pages stay resident beside what the
// model keeps and add to the process's peak. It also keeps the heap in at most
// HeapArenas arenas: by default every thread that allocates gets one of its
// own (up to eight a processor), and the blocks the loading tasks free in theirs
// stay resident beside the model (some 8 MB at the open of a model of 10^3
// materials) while two arenas serve the tasks as fast. A program calls this
// early in main.
void MapLargeHeapBlocksAlways() noexcept;

// The most arenas the heap keeps once MapLargeHeapBlocksAlways has run.
inline constexpr int HeapArenas = 2;

// The value GLIBC_TUNABLES is given for the restart (ACurrent: its value now,
// null when unset); none when the environment already chooses.
std::optional<std::string> HeapTunablesWithLargePages(const char* ACurrent);

}  // namespace qvx

// Lists RestartWithLargePageHeapAtLoad among the functions the loader runs before the
// libraries' initializers; for a program's own source file (it has effect in executables only).
#define QVX_RESTART_WITH_LARGE_PAGE_HEAP_AT_LOAD                                                             \
  [[gnu::section(".preinit_array"), gnu::used]] static void (*const QvxRestartAtLoad)(int, char**, char**) = \
      &qvx::RestartWithLargePageHeapAtLoad
