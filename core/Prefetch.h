// Asking the processor to load memory ahead of a read, for loops that read
// records lying apart (the nodes of an element, their values): the loads of
// one record after another then overlap instead of following one another.
#pragma once

namespace qvx {

// Loads the cache line of AAddress for reading; changes nothing and never
// faults. g++ 12 removes a bare __builtin_prefetch behind a condition as dead
// code; the empty statement that takes the address keeps it.
inline void PrefetchForRead(const void* AAddress) {
  __builtin_prefetch(AAddress);
  asm volatile("" : : "r"(AAddress));
}

}  // namespace qvx
