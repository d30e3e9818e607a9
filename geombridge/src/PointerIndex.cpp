#include "geombridge/PointerIndex.h"

#include <algorithm>
#include <bit>

namespace qvx {

namespace pointer_index_detail {

constexpr std::size_t SmallestCapacity = 16;
// Kept at most half full, so that probe runs stay short.
constexpr std::size_t LoadDivisor = 2;
constexpr std::uint64_t Golden = 0x9E3779B97F4A7C15ull;

}  // namespace pointer_index_detail

std::size_t PointerIndex::slotOf(const void* key) const {
  // Fibonacci hashing of the address: its top bits select the slot.
  return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key) * pointer_index_detail::Golden) >> FShift);
}

const std::size_t* PointerIndex::find(const void* key) const {
  if (key == nullptr || FCount == 0) return nullptr;
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t slot = slotOf(key);; slot = (slot + 1) & mask) {
    const Slot& entry = FSlots[slot];
    if (entry.key == key) return &entry.position;
    if (entry.key == nullptr) return nullptr;
  }
}

std::size_t* PointerIndex::find(const void* key) {
  return const_cast<std::size_t*>(static_cast<const PointerIndex*>(this)->find(key));
}

bool PointerIndex::insert(const void* key, std::size_t position) {
  if (key == nullptr) return false;
  if ((FCount + 1) * pointer_index_detail::LoadDivisor > FSlots.size())
    rehash(std::max(pointer_index_detail::SmallestCapacity, FSlots.size() * 2));
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t slot = slotOf(key);; slot = (slot + 1) & mask) {
    Slot& entry = FSlots[slot];
    if (entry.key == key) return false;
    if (entry.key == nullptr) {
      entry.key = key;
      entry.position = position;
      ++FCount;
      return true;
    }
  }
}

bool PointerIndex::erase(const void* key) {
  if (key == nullptr || FCount == 0) return false;
  const std::size_t mask = FSlots.size() - 1;
  std::size_t hole = slotOf(key);
  while (FSlots[hole].key != key) {
    if (FSlots[hole].key == nullptr) return false;
    hole = (hole + 1) & mask;
  }
  // Shifts back the entries of the probe run behind the hole that may not stay behind it.
  for (std::size_t next = (hole + 1) & mask; FSlots[next].key != nullptr; next = (next + 1) & mask) {
    const std::size_t home = slotOf(FSlots[next].key);
    // The entry may move into the hole when its home does not lie cyclically in (hole, next].
    const bool homeAfterHole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
    if (homeAfterHole) continue;
    FSlots[hole] = FSlots[next];
    hole = next;
  }
  FSlots[hole] = Slot();
  --FCount;
  return true;
}

void PointerIndex::clear() {
  FSlots.clear();
  FCount = 0;
  FShift = 64;
}

void PointerIndex::reserve(std::size_t count) {
  const std::size_t needed =
      std::bit_ceil(std::max(pointer_index_detail::SmallestCapacity, count * pointer_index_detail::LoadDivisor));
  if (needed > FSlots.size()) rehash(needed);
}

void PointerIndex::rehash(std::size_t capacity) {
  std::vector<Slot> old;
  old.swap(FSlots);
  FSlots.assign(capacity, Slot());
  FShift = 64u - static_cast<unsigned>(std::countr_zero(capacity));
  FCount = 0;
  for (const Slot& entry : old)
    if (entry.key != nullptr) insert(entry.key, entry.position);
}

}  // namespace qvx
