/*
 * Maps object names to objects without regard to ASCII letter case and picks free numbered names
 * such as Plate_3. TObjectNameIndex is an open-addressed hash table over a list of entries.
 * TQvxObjectRegistry puts it beside per-type tables of deferred names, whose objects sit at their
 * number with no text stored. Registering and unregistering keep three things in step: the holder
 * of a name, the runs of numbers used per root, and a cached number where the search for a free
 * one starts. Observers are told last. TQvxObjectManager owns a registry, and handles its
 * teardown, the high performance lock and the global states.
 */
#include "objects/QvxObjectManager.h"

#include <algorithm>
#include <limits>

#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"

namespace qvx {

namespace qvx_object_manager_detail {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The trailing decimal digits of a name as a 32-bit integer; false when there are
// none or they do not fit.
bool TrailingNumber(std::string_view AName, std::size_t& ARootLength, std::int32_t& ANumber) {
  // Plate_12 gives root length 6 and number 12.
  std::size_t i = AName.size();
  while (i > 0 && IsDigit(AName[i - 1])) --i;
  // Set before either failure return: the full length when there are no digits, the start of the
  // digits when they do not fit. ANumber keeps the caller's value on failure, which is why callers
  // preset it to -1 or 0.
  ARootLength = i;
  if (i == AName.size()) return false;
  std::int64_t value = 0;
  for (std::size_t k = i; k < AName.size(); ++k) {
    // The limit is tested after each digit, so the 64-bit value stays below 2^35 however long the
    // digit string is.
    value = value * 10 + (AName[k] - '0');
    if (value > std::numeric_limits<std::int32_t>::max()) return false;
  }
  ANumber = static_cast<std::int32_t>(value);
  return true;
}

bool IsNameTrailingBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// The text ConvertObjectNameCase would make the key of, before letter case is
// folded: trimmed when it starts or ends in a blank or control character.
std::string_view KeyText(std::string_view AName) {
  // The result is a view into AName, whose text must outlive it. The empty test comes first
  // because front and back need at least one character.
  if (!AName.empty() && (IsBlankOrControl(AName.front()) || IsBlankOrControl(AName.back()))) return Trim(AName);
  return AName;
}

// The trailing number of a key when the key ends in it as GetUniqueName writes
// numbers (no leading zero but in "0"), after a root of at least one character.
bool CanonicalTrailingNumber(std::string_view AKey, std::size_t& ARootLength, std::int32_t& ANumber) {
  // Plate_0 and Plate_10 pass; Plate_01 fails for its leading zero, and 12 alone fails because its
  // root is empty.
  if (!TrailingNumber(AKey, ARootLength, ANumber) || ARootLength == 0) return false;
  return AKey[ARootLength] != '0' || ARootLength + 1 == AKey.size();
}

// The decimal text of a non-negative number.
void AppendNumber(std::string& AText, std::int64_t ANumber) {
  // Digits are written from the end of the buffer backwards; 24 places are enough for the 19
  // digits of the largest 64-bit number. The loop body runs once even for 0, which gives "0".
  char digits[24];
  char* first = digits + sizeof digits;
  do {
    *--first = static_cast<char>('0' + ANumber % 10);
    ANumber /= 10;
  } while (ANumber > 0);
  AText.append(first, digits + sizeof digits);
}

}  // namespace qvx_object_manager_detail

// ---------------------------------------------------------------------------

std::uint32_t TObjectNameIndex::hashOf(std::string_view AKey) {
  // Names mostly end in a running number (Plate_1, Plate_2, ...). The root and the
  // number without its last three bits are hashed; those bits go into the hash
  // as they are, so that eight names in a row take neighbouring slots and
  // objects made or freed one after another probe the same cache lines.
  std::size_t rootLength = AKey.size();
  std::int32_t number = 0;
  std::uint64_t low = 0;
  if (qvx_object_manager_detail::TrailingNumber(AKey, rootLength, number)) {
    low = static_cast<std::uint64_t>(number) & 7;
    // Plate_10 to Plate_15 all leave 1 here, with low bits 2 to 7, and so share the upper hash.
    // Plate_8 and Plate_9 also leave 1 but hash apart, because the key length is part of the seed.
    number >>= 3;
  } else {
    // Digits that do not fit have shortened rootLength; it is set back so that they are hashed as
    // text. The -1 cannot equal a real number shifted right by three.
    rootLength = AKey.size();
    number = -1;
  }
  // FNV-1a over the lower-cased bytes of the root, eight at a time, then a final mix.
  std::uint64_t h =
      0xCBF29CE484222325ull ^ (static_cast<std::uint64_t>(AKey.size()) << 32) ^ static_cast<std::uint32_t>(number);
  for (std::size_t i = 0; i < rootLength;) {
    std::uint64_t word = 0;
    const std::size_t n = std::min<std::size_t>(8, rootLength - i);
    for (std::size_t k = 0; k < n; ++k)
      word |= static_cast<std::uint64_t>(static_cast<unsigned char>(AsciiLowerChar(AKey[i + k]))) << (8 * k);
    h = (h ^ word) * 0x100000001B3ull;
    h ^= h >> 29;
    i += n;
  }
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  const auto result = static_cast<std::uint32_t>((h << 3) | low);
  // Hash 0 marks an empty slot, so a key may not have it. The replacement 8 keeps the low three
  // bits at zero.
  return result ? result : 8;
}

// Linear probing: the result is the slot that holds AKey or the empty slot where it would go. The
// table must exist and have an empty slot, or the loop would not end; callers return early at
// FCount 0 or grow first.
std::size_t TObjectNameIndex::probe(std::string_view AKey, std::uint32_t AHash) const {
  // The mask works as a modulo because slot counts are powers of two: 16 at first, then doubled or
  // quartered.
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t i = AHash & mask;; i = (i + 1) & mask) {
    const TSlot& slot = FSlots[i];
    if (slot.Hash == 0) return i;
    // The full hashes are compared first, so the key text is read only for a likely match.
    if (slot.Hash == AHash && SameTextAscii(entryOf(slot).Key.View(), AKey)) return i;
  }
}

TQvxObject* TObjectNameIndex::Find(std::string_view AKey) const {
  if (FCount == 0) return nullptr;
  const TSlot& slot = FSlots[probe(AKey, hashOf(AKey))];
  return slot.Hash ? entryOf(slot).Value : nullptr;
}

// Copies the key in lower case into one block: a length word, then the characters. A key of 6
// characters takes 1 + (6 + 3) / 4 = 3 words.
TObjectNameIndex::TKeyText TObjectNameIndex::TKeyText::Owned(std::string_view AKey) {
  // Aligned as the length, so bit 0 is free for the tag.
  auto* block = new std::uint32_t[1 + (AKey.size() + sizeof(std::uint32_t) - 1) / sizeof(std::uint32_t)];
  block[0] = static_cast<std::uint32_t>(AKey.size());
  char* text = reinterpret_cast<char*>(block + 1);
  for (std::size_t i = 0; i < AKey.size(); ++i) text[i] = AsciiLowerChar(AKey[i]);
  // The set low bit tells an owned block from the address of a std::string, which is even; View
  // and release both branch on it.
  return TKeyText(reinterpret_cast<std::uintptr_t>(block) | 1u);
}

std::string_view TObjectNameIndex::TKeyText::View() const {
  if (FBits == 0) return {};
  if (FBits & 1u) {
    const auto* block = reinterpret_cast<const std::uint32_t*>(FBits & ~std::uintptr_t{1});
    return {reinterpret_cast<const char*>(block + 1), block[0]};
  }
  // An aliased key is read from the object's own string at each call. That string must keep its
  // address and its key text while the entry exists, or probes would no longer find it.
  return qvx_object_manager_detail::KeyText(*reinterpret_cast<const std::string*>(FBits));
}

// Frees an owned block but leaves an aliased string to its owner. Zeroed bits make a second call
// do nothing.
void TObjectNameIndex::TKeyText::release() noexcept {
  if (FBits & 1u) delete[] reinterpret_cast<std::uint32_t*>(FBits & ~std::uintptr_t{1});
  FBits = 0;
}

// Returns null when the object was added and the present holder when the key is taken. A null
// AObject also gives null, with nothing added.
TQvxObject* TObjectNameIndex::TryAdd(std::string_view AKey, TQvxObject* AObject) {
  return tryAdd(AKey, AObject, nullptr);
}

TQvxObject* TObjectNameIndex::TryAddOwnName(const std::string* AName, TQvxObject* AObject) {
  return AName ? tryAdd(qvx_object_manager_detail::KeyText(*AName), AObject, AName) : nullptr;
}

TQvxObject* TObjectNameIndex::tryAdd(std::string_view AKey, TQvxObject* AObject, const std::string* AName) {
  if (!AObject) return nullptr;
  // Positions stay below 2^31 (the base moves back when the front is dropped).
  if (FBase + FEntries.size() >= (1u << 31)) squeeze();
  // Growing comes before the probe because a rebuild would invalidate the slot reference, and the
  // first add needs a table. It keeps the table at most half full: 16 slots take 8 keys, and the
  // ninth gives 18 > 16 and doubles it.
  if ((FCount + 1) * 2 > FSlots.size()) grow();
  const std::uint32_t h = hashOf(AKey);
  TSlot& slot = FSlots[probe(AKey, h)];
  if (slot.Hash) return entryOf(slot).Value;
  // The entry is appended before the slot is filled, so a failed allocation leaves the slot empty.
  FEntries.push_back(value_type{AName ? TKeyText::Aliased(AName) : TKeyText::Owned(AKey), AObject});
  slot.Hash = h;
  slot.Entry = FBase + static_cast<std::uint32_t>(FEntries.size() - 1);
  ++FCount;
  return nullptr;
}

// Removes the key if AObject holds it, or whoever holds it when AObject is null. The return value
// is the holder found, so a result other than a non-null AObject means that nothing was removed.
TQvxObject* TObjectNameIndex::Remove(std::string_view AKey, TQvxObject* AObject) {
  if (FCount == 0) return nullptr;
  const std::size_t i = probe(AKey, hashOf(AKey));
  if (FSlots[i].Hash == 0) return nullptr;
  const std::size_t position = FSlots[i].Entry - FBase;
  value_type& entry = FEntries[position];
  TQvxObject* holder = entry.Value;
  if (AObject && holder != AObject) return holder;
  // The entry becomes a hole, marked by its null Value, so the positions stored in other slots
  // remain right.
  entry.Value = nullptr;
  entry.Key = TKeyText();
  eraseSlot(i);
  // When the last key goes, all storage is released. Past this point at least one live entry
  // remains, which is what stops the two loops over holes below without a bounds test.
  if (--FCount == 0) {
    Clear();
    return holder;
  }
  if (position + 1 == FEntries.size()) {
    // Holes at the end (objects freed last made first) go at once.
    while (!FEntries.back().Value) FEntries.pop_back();
  } else if (position == FFrontHoles) {
    while (!FEntries[FFrontHoles].Value) ++FFrontHoles;
  }
  const std::size_t holes = FEntries.size() - FCount;
  // Space is reclaimed only once there are 64 holes, so that small lists are not moved about. With
  // 128 entries, 64 holes at the front are enough; holes elsewhere must outnumber the live entries
  // by more than two to one.
  if (FFrontHoles >= 64 && FFrontHoles * 2 >= FEntries.size()) dropFrontHoles();
  else if (holes >= 64 && holes > 2 * FCount) squeeze();
  // The index shrinks to half full when it is less than an eighth full.
  if (FSlots.size() > 64 && FCount * 8 < FSlots.size()) rebuild(FSlots.size() / 4);
  return holder;
}

// Raising FBase by the number of erased entries keeps Entry - FBase correct for the slots, so none
// is rewritten. After 64 are dropped from base 0, Entry 70 means position 6.
void TObjectNameIndex::dropFrontHoles() {
  FEntries.erase(FEntries.begin(), FEntries.begin() + static_cast<std::ptrdiff_t>(FFrontHoles));
  FBase += static_cast<std::uint32_t>(FFrontHoles);
  FFrontHoles = 0;
}

// No deleted marker is left behind. Simply emptying the slot would cut the run, and probe, which
// stops at an empty slot, would miss the keys after it.
void TObjectNameIndex::eraseSlot(std::size_t ASlot) {
  // Backward-shift deletion: a later slot of the run moves into the gap when its
  // home lies at or before the gap (cyclically).
  const std::size_t mask = FSlots.size() - 1;
  std::size_t gap = ASlot;
  for (std::size_t i = (gap + 1) & mask; FSlots[i].Hash != 0; i = (i + 1) & mask) {
    const std::size_t home = FSlots[i].Hash & mask;
    // Both distances are taken modulo the table size. With 16 slots, gap 14 and i = 1, a key with
    // home 13 is 4 from home against 3 from the gap and moves; one with home 15 is 2 from home and
    // stays, as the gap lies before its home.
    if (((i - home) & mask) >= ((i - gap) & mask)) {
      FSlots[gap] = FSlots[i];
      gap = i;
    }
  }
  FSlots[gap] = TSlot{};
}

void TObjectNameIndex::grow() { rebuild(FSlots.empty() ? 16 : FSlots.size() * 2); }

// ASlotCount must be a power of two with room to spare for the present keys. Stored hashes place
// the slots again, so no key text is read and Entry values stay as they are.
void TObjectNameIndex::rebuild(std::size_t ASlotCount) {
  std::vector<TSlot> old(ASlotCount);
  // The new table is allocated before the swap, so a failed allocation leaves the index as it was.
  old.swap(FSlots);
  const std::size_t mask = FSlots.size() - 1;
  for (const TSlot& slot : old) {
    if (slot.Hash == 0) continue;
    std::size_t i = slot.Hash & mask;
    while (FSlots[i].Hash != 0) i = (i + 1) & mask;
    FSlots[i] = slot;
  }
}

void TObjectNameIndex::squeeze() {
  // Entries move up over the holes; the slots learn the new positions, counted from 0.
  std::vector<std::uint32_t> moved(FEntries.size());
  std::size_t to = 0;
  for (std::size_t from = 0; from < FEntries.size(); ++from) {
    if (!FEntries[from].Value) continue;
    moved[from] = static_cast<std::uint32_t>(to);
    // The test avoids moving an entry onto itself while no hole has been met yet.
    if (to != from) FEntries[to] = std::move(FEntries[from]);
    ++to;
  }
  FEntries.resize(to);
  FEntries.shrink_to_fit();
  for (TSlot& slot : FSlots)
    if (slot.Hash) slot.Entry = moved[slot.Entry - FBase];
  // The base is reset after the slots are translated, since the old base is needed to turn Entry
  // into a position.
  FBase = 0;
  FFrontHoles = 0;
}

void TObjectNameIndex::Clear() {
  // Swapping with an empty vector gives the memory back, which clear() would keep.
  std::vector<value_type>().swap(FEntries);
  std::vector<TSlot>().swap(FSlots);
  FCount = 0;
  FFrontHoles = 0;
  FBase = 0;
}

// ---------------------------------------------------------------------------

bool TNameNumbersInUse::Contains(std::int32_t ANumber) const {
  // FRuns maps the first number of each run to its last. Only the last run starting at or before
  // ANumber can hold it: with runs 1-5 and 8-9, 4 is found in 1-5, while 6 lies past its end.
  auto it = FRuns.upper_bound(ANumber);
  return it != FRuns.begin() && std::prev(it)->second >= ANumber;
}

// Keeps the runs disjoint and apart by at least one free number, which FirstFreeFrom relies on.
// Adding 4 to runs 1-3 and 5-7 leaves the single run 1-7; adding a number twice changes nothing.
void TNameNumbersInUse::Add(std::int32_t ANumber) {
  auto next = FRuns.upper_bound(ANumber);
  if (next != FRuns.begin()) {
    const auto before = std::prev(next);
    if (before->second >= ANumber) return;
    if (before->second == ANumber - 1) {
      // Joins the run before, and the run after when the number closes the gap.
      before->second = ANumber;
      if (next != FRuns.end() && next->first == ANumber + 1) {
        before->second = next->second;
        FRuns.erase(next);
      }
      return;
    }
  }
  // The start of a run is its map key and cannot be changed, so the run is erased and entered
  // again: 4 added to 5-7 gives 4-7. ANumber + 1 cannot overflow, because a run starts above
  // ANumber.
  if (next != FRuns.end() && next->first == ANumber + 1) {
    const std::int32_t last = next->second;
    FRuns.erase(next);
    FRuns.emplace(ANumber, last);
    return;
  }
  FRuns.emplace_hint(next, ANumber, ANumber);
}

void TNameNumbersInUse::Remove(std::int32_t ANumber) {
  auto it = FRuns.upper_bound(ANumber);
  if (it == FRuns.begin()) return;
  --it;
  // Both ends are copied because the erase below invalidates the iterator. Removing 3 from 1-5
  // leaves 1-2 and 4-5; removing 1 leaves 2-5, and removing 5 leaves 1-4.
  const std::int32_t first = it->first;
  const std::int32_t last = it->second;
  if (last < ANumber) return;
  if (first == ANumber) {
    FRuns.erase(it);
    if (last > ANumber) FRuns.emplace(ANumber + 1, last);
    return;
  }
  it->second = ANumber - 1;
  if (last > ANumber) FRuns.emplace(ANumber + 1, last);
}

std::int64_t TNameNumbersInUse::FirstFreeFrom(std::int64_t AFrom) const {
  // Numbers outside the 32-bit range are not recorded and so count as free. The 64-bit result lets
  // a run ending at 2147483647 answer 2147483648 instead of overflowing.
  if (AFrom > std::numeric_limits<std::int32_t>::max() || AFrom < std::numeric_limits<std::int32_t>::min())
    return AFrom;
  auto it = FRuns.upper_bound(static_cast<std::int32_t>(AFrom));
  if (it == FRuns.begin()) return AFrom;
  --it;
  // Runs never touch, so the number after a run is free.
  return it->second >= AFrom ? static_cast<std::int64_t>(it->second) + 1 : AFrom;
}

// ---------------------------------------------------------------------------

void TObjectNamesContainer::AddObject(const std::string& AName, TQvxObject* AObject) {
  if (FDictionary.TryAdd(AName, AObject)) dictionary_detail::RaiseDuplicate();
}

TQvxObject* TObjectNamesContainer::TryAddObject(std::string_view AName, TQvxObject* AObject) {
  return FDictionary.TryAdd(AName, AObject);
}

// The null object means that the name is removed whoever holds it.
void TObjectNamesContainer::DeleteObjectByName(const std::string& AName) { FDictionary.Remove(AName, nullptr); }

// The name is gone only if the result is AObject; another result is the holder that keeps it, and
// null means that the name was unknown.
TQvxObject* TObjectNamesContainer::DeleteObjectByNameIfHeldBy(std::string_view AName, TQvxObject* AObject) {
  return FDictionary.Remove(AName, AObject);
}

void TObjectNamesContainer::Clear() { FDictionary.Clear(); }

// ---------------------------------------------------------------------------

TQvxObjectRegistry::~TQvxObjectRegistry() {
  FObservers.clear();
  FObjectNames.reset();
  // This pointer and FLastNumbers point into the maps cleared beside them, so they are reset
  // together.
  FLastRootIndex = nullptr;
  FLastKnownUnusedRootIndices.clear();
  FLastNumbers = nullptr;
  FNumbersInUse.clear();
  forgetDeferredNames();
}

void TQvxObjectRegistry::noteNumberInUse(std::string_view AKey, bool AInUse) {
  std::size_t rootLength = 0;
  std::int32_t number = -1;
  // Plate_007 is not recorded: counting it as 7 would make the free name Plate_7 look taken.
  if (!qvx_object_manager_detail::CanonicalTrailingNumber(AKey, rootLength, number)) return;
  const std::string_view root = AKey.substr(0, rootLength);
  if (AInUse) {
    TNameNumbersInUse* numbers = numbersOf(root);
    if (!numbers) {
      // FLastNumbers and the type records keep the address of this element, so it has to stay in
      // place while the map grows.
      FLastNumbers = &*FNumbersInUse.try_emplace(AsciiLowerCase(root)).first;
      numbers = &FLastNumbers->second;
    }
    numbers->Add(number);
    return;
  }
  TNameNumbersInUse* numbers = numbersOf(root);
  if (!numbers) return;
  numbers->Remove(number);
  // dropNumbers is used rather than a plain erase because other pointers to this set may exist.
  if (numbers->Empty()) dropNumbers(root);
}

TNameNumbersInUse* TQvxObjectRegistry::numbersOf(std::string_view AKeyRoot) const {
  // Remembers the last root found, as successive calls often concern the same one. A root not
  // found leaves the remembered one alone.
  if (FLastNumbers && SameTextAscii(FLastNumbers->first, AKeyRoot)) return &FLastNumbers->second;
  const auto it = FNumbersInUse.find(AKeyRoot);
  if (it == FNumbersInUse.end()) return nullptr;
  FLastNumbers = &*it;
  return &it->second;
}

std::int64_t TQvxObjectRegistry::firstFreeNumber(std::string_view AKeyRoot, std::int64_t AFrom) const {
  const TNameNumbersInUse* numbers = numbersOf(AKeyRoot);
  return numbers ? numbers->FirstFreeFrom(AFrom) : AFrom;
}

// A registered name is in one of two places: written names in FObjectNames, deferred ones in the
// table of their type. Both are asked with the same trimmed key.
TQvxObject* TQvxObjectRegistry::GetObject(std::string_view AName) const {
  if (!FObjectNames) return nullptr;
  const std::string_view key = qvx_object_manager_detail::KeyText(AName);
  if (TQvxObject* object = FObjectNames->GetObjectByName(key)) return object;
  return deferredHolder(key);
}

// Plate_12 gives the root Plate_ and 12. A name without digits, made of digits alone, or with a
// number too large gives the whole name, -1 and false.
bool TQvxObjectRegistry::SplitInRootAndIndex(std::string_view ASourceName, std::string& ANameRoot,
                                             std::int32_t& ANameIndex) {
  std::size_t rootLength = 0;
  std::int32_t number = -1;
  if (!qvx_object_manager_detail::TrailingNumber(ASourceName, rootLength, number) || rootLength == 0) {
    ANameRoot = std::string(ASourceName);
    ANameIndex = -1;
    return false;
  }
  ANameRoot = std::string(ASourceName.substr(0, rootLength));
  ANameIndex = number;
  return true;
}

std::int32_t* TQvxObjectRegistry::rootIndexOf(std::string_view ARoot) {
  if (FLastRootIndex && SameTextAscii(FLastRootIndex->first, ARoot)) return &FLastRootIndex->second;
  const auto it = FLastKnownUnusedRootIndices.find(ARoot);
  if (it == FLastKnownUnusedRootIndices.end()) return nullptr;
  // The address is also kept in type records, so entries of this map must not be erased one by
  // one; here they go together in the destructor.
  FLastRootIndex = &*it;
  return &it->second;
}

// With Plate_4 taken and ABaseNr -1, the root becomes Plate_ and the search starts at 5. If the
// digits at the end do not fit 32 bits they are dropped all the same, and the search starts at 1.
std::string TQvxObjectRegistry::GetUniqueName(const std::string& ABaseName, std::int32_t ABaseNr) {
  // 1.
  if (ABaseNr == -1 && !GetObject(ABaseName)) return ABaseName;
  // 2., 3.
  std::size_t rootLength = 0;
  std::int32_t digits = 0;
  const bool hasNumber = qvx_object_manager_detail::TrailingNumber(ABaseName, rootLength, digits);
  // Digits in the name win over ABaseNr: Plate_7 with ABaseNr 3 starts at 7, Plate with 3 starts
  // at 3. The sum is made in 64 bits because the digits may already be 2147483647.
  std::int64_t start;
  if (ABaseNr < 0) start = static_cast<std::int64_t>(hasNumber ? digits : 0) + 1;
  else start = hasNumber ? digits : ABaseNr;
  // 4. Blanks and separators at the end go (in any mix), then one separator follows.
  std::string candidate = ABaseName.substr(0, rootLength);
  while (!candidate.empty() && (qvx_object_manager_detail::IsNameTrailingBlank(candidate.back()) ||
                                candidate.back() == QvxObjectNameSeparator))
    candidate.pop_back();
  candidate += QvxObjectNameSeparator;
  const std::size_t rootSize = candidate.size();
  // Room for any number, so that views of the root stay valid while candidates are written.
  candidate.reserve(rootSize + 24);
  // Used for number 0 alone. A new cache entry starts at 1, so takeFreeNumber would pass over a
  // free 0.
  const auto tryNumber = [&](std::int64_t n) {
    candidate.resize(rootSize);
    qvx_object_manager_detail::AppendNumber(candidate, n);
    return !GetObject(candidate);
  };
  // 5.
  if (start == 0 && tryNumber(0)) return candidate;
  takeFreeNumber(candidate, rootSize, start);
  return candidate;
}

// Leaves the first free name in ACandidate, whose first ARootSize characters must be the root, and
// returns its number.
std::int64_t TQvxObjectRegistry::takeFreeNumber(std::string& ACandidate, std::size_t ARootSize, std::int64_t AStart) {
  // Room for any number, so that views of the root stay valid while candidates are written.
  ACandidate.reserve(ARootSize + 24);
  const auto tryNumber = [&](std::int64_t n) {
    ACandidate.resize(ARootSize);
    qvx_object_manager_detail::AppendNumber(ACandidate, n);
    return !GetObject(ACandidate);
  };
  // 6. The cache is keyed by the root without regard to letter case.
  const std::string_view root(ACandidate.data(), ARootSize);
  std::int32_t* cache = rootIndexOf(root);
  if (!cache) {
    FLastRootIndex = &*FLastKnownUnusedRootIndices.emplace(AsciiLowerCase(root), 1).first;
    cache = &FLastRootIndex->second;
  }
  // With 1-3 and 5 in use, cached 1 and AStart 1, the result is 4 and the cache moves to 4. With
  // cached 4 and AStart 10 the result may be 10, but the cache stays, because 4 to 9 were not
  // looked at.
  const std::int64_t cached = *cache;
  // 7. The numbers in use skip every taken ACandidate; each one found is still
  // tested against the names.
  const std::string_view keyRoot = qvx_object_manager_detail::KeyText(root);
  std::int64_t n = firstFreeNumber(keyRoot, std::max(cached, AStart));
  while (!tryNumber(n)) n = firstFreeNumber(keyRoot, n + 1);
  // 8.
  if (cached >= AStart && n <= std::numeric_limits<std::int32_t>::max()) *cache = static_cast<std::int32_t>(n);
  return n;
}

// Finds the number of a default name without building any text. The result -1 means that the type
// name does not allow it or that no 32-bit number is left.
std::int64_t TQvxObjectRegistry::DefaultNameNumber(const TQvxObjectClass& AClass) {
  TDeferredNames* names = deferredNamesOfClass(&AClass);
  if (!names) return -1;
  // GetUniqueName(<type name>_1, -1): the numbers in use are those of every
  // registered name of the root, so they alone tell whether a candidate is
  // free. The name itself when 1 is free, else steps 6 to 8 from 2.
  const TNameNumbersInUse* numbers = numbersOfRecord(*names);
  if (!numbers || !numbers->Contains(1)) return 1;
  std::int32_t* cache = rootIndexOfRecord(*names);
  if (!cache) {
    cache = &FLastKnownUnusedRootIndices.emplace(AsciiLowerCase(names->Root), 1).first->second;
    names->RootIndex = cache;
  }
  // The search starts at 2, so the cache moves only if it was there already. With 1-4 in use,
  // cached 2 gives 5 and becomes 5; cached 1 also gives 5 but stays 1.
  const std::int64_t cached = *cache;
  const std::int64_t n = numbers->FirstFreeFrom(std::max<std::int64_t>(cached, 2));
  if (n > std::numeric_limits<std::int32_t>::max()) return -1;
  if (cached >= 2) *cache = static_cast<std::int32_t>(n);
  return n;
}

// Returns the record for the class, or null when its names cannot be deferred. The null is
// remembered too, so the type name is tested once per class until forgetDeferredNames. AClass must
// not be null.
TQvxObjectRegistry::TDeferredNames* TQvxObjectRegistry::deferredNamesOfClass(const TQvxObjectClass* AClass) const {
  using namespace qvx_object_manager_detail;
  if (FLastDeferredClass == AClass) return FLastDeferredClassNames;
  TDeferredNames* names = nullptr;
  if (const auto it = FDeferredNamesByClass.find(AClass); it != FDeferredNamesByClass.end()) {
    names = it->second;
  } else {
    // GetUniqueName numbers the root <type name>_ when the type name ends in
    // neither a blank nor a separator (which its step 4 would drop), and the
    // key is the name itself when it starts with no blank.
    const std::string& type = AClass->GetObjectTypeName();
    if (!type.empty() && !IsBlankOrControl(type.front()) && !IsBlankOrControl(type.back()) &&
        !IsNameTrailingBlank(type.back()) && type.back() != QvxObjectNameSeparator) {
      // Classes whose type names differ only in letter case share one record, since their names
      // would collide as keys. The root keeps the spelling that came first.
      names = &FDeferredNames.try_emplace(AsciiLowerCase(type)).first->second;
      if (names->Root.empty()) names->Root = type + QvxObjectNameSeparator;
    }
    FDeferredNamesByClass.emplace(AClass, names);
  }
  FLastDeferredClass = AClass;
  FLastDeferredClassNames = names;
  return names;
}

TNameNumbersInUse* TQvxObjectRegistry::numbersOfRecord(TDeferredNames& ANames) const {
  // A found set is remembered in the record; a missing one is looked up again next time, as it may
  // have been created since.
  if (!ANames.Numbers) ANames.Numbers = numbersOf(ANames.Root);
  return ANames.Numbers;
}

std::int32_t* TQvxObjectRegistry::rootIndexOfRecord(TDeferredNames& ANames) {
  if (!ANames.RootIndex) ANames.RootIndex = rootIndexOf(ANames.Root);
  return ANames.RootIndex;
}

void TQvxObjectRegistry::dropNumbers(std::string_view AKeyRoot) {
  const auto it = FNumbersInUse.find(AKeyRoot);
  if (it == FNumbersInUse.end()) return;
  const TNameNumbersInUse* numbers = &it->second;
  // Remembered pointers are reset before the erase, or numbersOf and numbersOfRecord would return
  // a destroyed set.
  if (FLastNumbers == &*it) FLastNumbers = nullptr;
  // Only the record of the type name the root is made of (the root less its
  // separator) can hold these numbers: records are keyed by that type name and
  // find their numbers under their root.
  if (AKeyRoot.size() > 1 && AKeyRoot.back() == QvxObjectNameSeparator) {
    const auto record = FDeferredNames.find(AKeyRoot.substr(0, AKeyRoot.size() - 1));
    if (record != FDeferredNames.end() && record->second.Numbers == numbers) record->second.Numbers = nullptr;
  }
  FNumbersInUse.erase(it);
}

TQvxObject* TQvxObjectRegistry::deferredHolder(std::string_view AKey) const {
  if (FDeferredCount == 0) return nullptr;
  std::size_t rootLength = 0;
  std::int32_t number = -1;
  // For plate_12 the root length is 6, so the record of plate is asked for place 12. The root
  // needs at least two characters: one of the type name and the separator.
  if (!qvx_object_manager_detail::CanonicalTrailingNumber(AKey, rootLength, number) || rootLength < 2 ||
      AKey[rootLength - 1] != QvxObjectNameSeparator)
    return nullptr;
  const auto it = FDeferredNames.find(AKey.substr(0, rootLength - 1));
  if (it == FDeferredNames.end() || static_cast<std::size_t>(number) >= it->second.ByNumber.size()) return nullptr;
  return it->second.ByNumber[static_cast<std::size_t>(number)];
}

// The number is either held as a number or written as digits in the name field. The result -1
// means that there is none fitting 32 bits; addDeferred and removeDeferred refuse it.
std::int32_t TQvxObjectRegistry::deferredNumberOf(const TQvxObject* AObject) {
  if (const std::int64_t held = AObject->heldDefaultNameNumber(); held >= 0)
    return held <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(held) : -1;
  std::size_t rootLength = 0;
  std::int32_t number = -1;
  qvx_object_manager_detail::TrailingNumber(AObject->NameField(), rootLength, number);
  return number;
}

// The key is built in the shared buffer FKeyText, so the view lasts only until the next call.
std::string_view TQvxObjectRegistry::deferredKeyOf(const TQvxObject* AObject) {
  FKeyText.assign(AObject->FClassType->GetObjectTypeName()).append(1, QvxObjectNameSeparator);
  if (const std::int64_t held = AObject->heldDefaultNameNumber(); held >= 0) {
    qvx_object_manager_detail::AppendNumber(FKeyText, held);
  } else {
    FKeyText.append(AObject->NameField());
  }
  return FKeyText;
}

// The place must be empty, which registerDeferred establishes through the numbers in use;
// otherwise Count would exceed the objects held.
bool TQvxObjectRegistry::addDeferred(TDeferredNames& ANames, TQvxObject* AObject, std::int32_t ANumber) {
  if (ANumber < 0) return false;
  const auto place = static_cast<std::size_t>(ANumber);
  // The table grows in step with its objects; a number far beyond them is written instead.
  if (place >= ANames.ByNumber.size()) {
    // An empty table takes numbers up to 1023, one with 100 objects up to 1223. This keeps a
    // single huge number from allocating a huge table.
    if (place >= 2 * ANames.Count + 1024) return false;
    ANames.ByNumber.resize(place + 1);
  }
  ANames.ByNumber[place] = AObject;
  ++ANames.Count;
  ++FDeferredCount;
  return true;
}

bool TQvxObjectRegistry::removeDeferred(TDeferredNames& ANames, const TQvxObject* AObject, std::int32_t ANumber) {
  const auto place = static_cast<std::size_t>(ANumber);
  // False means that AObject is not at this place and nothing was changed, so callers can use the
  // call as a test of registration.
  if (ANumber < 0 || place >= ANames.ByNumber.size() || ANames.ByNumber[place] != AObject) return false;
  ANames.ByNumber[place] = nullptr;
  --FDeferredCount;
  // The table is freed with its last object. Otherwise a live place remains, which ends the loop
  // that trims the tail.
  if (--ANames.Count == 0) {
    std::vector<TQvxObject*>().swap(ANames.ByNumber);
    return true;
  }
  // Places at the end go at once (objects freed last made first); a table
  // mostly of holes gives its room back.
  while (!ANames.ByNumber.back()) ANames.ByNumber.pop_back();
  if (ANames.ByNumber.capacity() > 64 && ANames.Count * 4 < ANames.ByNumber.capacity()) ANames.ByNumber.shrink_to_fit();
  return true;
}

void TQvxObjectRegistry::writeDeferredNames() const {
  if (FDeferredCount == 0 || !FObjectNames) return;
  for (auto& [type, names] : FDeferredNames)
    for (TQvxObject* object : names.ByNumber) {
      if (!object) continue;
      // The name is written before the object is added, because the index entry reads its key from
      // the name field. The numbers in use stay as they are: the same names remain registered.
      object->SetNameField(object->OwnName());
      FObjectNames->TryAddObjectUnderOwnName(&object->identity().Name, object);
    }
  forgetDeferredNames();
}

void TQvxObjectRegistry::forgetDeferredNames() const {
  // The remembered class and record are reset with the records they refer to. The sets of numbers
  // belong to FNumbersInUse and stay.
  FLastDeferredClass = nullptr;
  FLastDeferredClassNames = nullptr;
  FDeferredNamesByClass.clear();
  FDeferredNames.clear();
  FDeferredCount = 0;
}

void TQvxObjectRegistry::WriteDeferredName(TQvxObject* AObject) {
  if (!AObject || !AObject->FNameDeferred) return;
  TDeferredNames* names = deferredNamesOfClass(AObject->FClassType);
  // Removal comes before the name is written, since the number is read from the deferred form.
  // Observers are not told: a held object stays registered under the same name.
  const bool held = names && removeDeferred(*names, AObject, deferredNumberOf(AObject));
  AObject->SetNameField(AObject->OwnName());
  if (held && FObjectNames) FObjectNames->TryAddObjectUnderOwnName(&AObject->identity().Name, AObject);
}

// The return value tells whether the deferred tables settled the matter; ARegistered tells whether
// AObject holds its name. On false nothing was registered, and the caller goes on with a written
// name.
bool TQvxObjectRegistry::registerDeferred(TQvxObject* AObject, bool& ARegistered) {
  TDeferredNames* names = deferredNamesOfClass(AObject->FClassType);
  if (!names) return false;
  const std::int32_t number = deferredNumberOf(AObject);
  TNameNumbersInUse* numbers = numbersOfRecord(*names);
  // 1., 2. A name in use is held by the object in its place or by another.
  if (numbers && numbers->Contains(number)) {
    TQvxObject* holder = static_cast<std::size_t>(number) < names->ByNumber.size()
                             ? names->ByNumber[static_cast<std::size_t>(number)]
                             : nullptr;
    // The number is in use but its place is empty, so the holder has a written name. Registering
    // the same object again counts as success, with no second notification.
    if (!holder) holder = FObjectNames->GetObjectByName(deferredKeyOf(AObject));
    ARegistered = holder == AObject;
    return true;
  }
  // The place is taken before the numbers are touched, so that a refusal leaves nothing to undo.
  if (!addDeferred(*names, AObject, number)) return false;
  if (!numbers) {
    FLastNumbers = &*FNumbersInUse.try_emplace(AsciiLowerCase(names->Root)).first;
    numbers = names->Numbers = &FLastNumbers->second;
  }
  numbers->Add(number);
  // 3.
  if (std::int32_t* cache = rootIndexOfRecord(*names)) {
    // A cache of 4 moves to 5 when 4 is taken. It may then stand on a used number, which
    // FirstFreeFrom skips.
    if (*cache == number && number < std::numeric_limits<std::int32_t>::max()) *cache = number + 1;
  } else if (number == 1) {
    names->RootIndex = &FLastKnownUnusedRootIndices.emplace(AsciiLowerCase(names->Root), 2).first->second;
  }
  // Observers come last, so a handler that looks up the name finds it registered.
  notifyRegistered(AObject);
  ARegistered = true;
  return true;
}

// Returns false, with nothing changed, when AObject is not in its type's table. Freeing 2 while
// the cache stands at 7 lowers it to 2, so the gap is considered by later searches.
bool TQvxObjectRegistry::unregisterDeferred(TQvxObject* AObject) {
  TDeferredNames* names = deferredNamesOfClass(AObject->FClassType);
  const std::int32_t number = deferredNumberOf(AObject);
  if (!names || !removeDeferred(*names, AObject, number)) return false;
  // The numbers of a type's root stay with its record when the last goes
  // (records stay too): they answer as no numbers do, and the next object of
  // the type finds them without a lookup.
  if (TNameNumbersInUse* numbers = numbersOfRecord(*names)) numbers->Remove(number);
  // 3.
  if (std::int32_t* cache = rootIndexOfRecord(*names); cache && *cache > number) *cache = number;
  notifyUnregistered(AObject);
  return true;
}

void TQvxObjectRegistry::notifyRegistered(TQvxObject* AObject) {
  // Observers may subscribe or unsubscribe meanwhile: the handlers are copied first.
  if (FObservers.empty()) return;
  std::vector<TOnObjectWasRegistered> handlers;
  for (const auto& o : FObservers)
    if (o->OnObjectWasRegistered) handlers.push_back(o->OnObjectWasRegistered);
  // A handler that an earlier one unsubscribes in this round is still called, as the copy holds
  // it.
  for (const auto& h : handlers) h(AObject);
}

// By now the name has been released, so a handler can register another object under it.
void TQvxObjectRegistry::notifyUnregistered(TQvxObject* AObject) {
  if (FObservers.empty()) return;
  std::vector<TOnObjectWasUnregistered> handlers;
  for (const auto& o : FObservers)
    if (o->OnObjectWasUnregistered) handlers.push_back(o->OnObjectWasUnregistered);
  for (const auto& h : handlers) h(AObject);
}

// Returns true when AObject holds its name afterwards, also if it did before; observers hear only
// of a new registration. False means a null object, no name table, or another holder.
bool TQvxObjectRegistry::RegisterObject(TQvxObject* AObject) {
  if (!AObject || !FObjectNames) return false;
  if (AObject->FNameDeferred) {
    bool registered = false;
    if (registerDeferred(AObject, registered)) return registered;
    // Kept in no place: the name is written and registered as any other.
    AObject->SetNameField(AObject->OwnName());
  }
  // The key is a view into this local copy, which therefore has to live to the end of the method.
  const std::string name = AObject->GetName();
  const std::string_view key = qvx_object_manager_detail::KeyText(name);
  // FObjectNames does not know deferred holders, so they are asked first; otherwise one name could
  // get two holders.
  if (TQvxObject* holder = deferredHolder(key)) return holder == AObject;
  // 1., 2. Under the name field itself when that is the name (no copy of it).
  TQvxObject* holder = key == qvx_object_manager_detail::KeyText(AObject->NameField())
                           ? FObjectNames->TryAddObjectUnderOwnName(&AObject->identity().Name, AObject)
                           : FObjectNames->TryAddObject(key, AObject);
  if (holder) return holder == AObject;
  noteNumberInUse(key, true);
  // 3.
  std::size_t rootLength = 0;
  std::int32_t index = -1;
  if (qvx_object_manager_detail::TrailingNumber(key, rootLength, index) && rootLength > 0) {
    const std::string_view root = key.substr(0, rootLength);
    if (std::int32_t* cache = rootIndexOf(root)) {
      if (*cache == index && index < std::numeric_limits<std::int32_t>::max()) *cache = index + 1;
    } else if (index == 1) {
      // The first Plate_1 sets the cache to 2. Other numbers create no entry, because a search
      // would start from 1 for them anyway.
      FLastKnownUnusedRootIndices.emplace(AsciiLowerCase(root), 2);
    }
  }
  // 4.
  notifyRegistered(AObject);
  return true;
}

// An object whose name nobody holds is passed over silently, but a name held by another object
// raises an exception, with that holder left registered.
void TQvxObjectRegistry::UnregisterObject(TQvxObject* AObject) {
  // 1.
  if (!AObject || !FObjectNames) return;
  if (AObject->FNameDeferred && unregisterDeferred(AObject)) return;
  const std::string name = AObject->GetName();
  const std::string_view key = qvx_object_manager_detail::KeyText(name);
  TQvxObject* holder = FObjectNames->DeleteObjectByNameIfHeldBy(key, AObject);
  // The name may belong to an object whose name is still deferred; without this look the conflict
  // would go unnoticed.
  if (!holder) holder = deferredHolder(key);
  if (!holder) return;
  // 2.
  if (holder != AObject)
    throw Exception(Format("Expected to find \"%s\" of type \"%s\" at position \"%d\" but found one of type \"%s\"",
                           {AObject->GetName(), AObject->ClassName(), 0, holder->ClassName()}));
  removeRegistered(AObject, key);
}

// Unlike UnregisterObject, this does not throw when the name belongs to another object; it then
// does nothing.
void TQvxObjectRegistry::UnregisterObjectIfRegistered(TQvxObject* AObject) {
  if (!AObject || !FObjectNames) return;
  if (AObject->FNameDeferred) {
    unregisterDeferred(AObject);
    return;
  }
  const std::string name = AObject->GetName();
  const std::string_view key = qvx_object_manager_detail::KeyText(name);
  if (FObjectNames->DeleteObjectByNameIfHeldBy(key, AObject) == AObject) removeRegistered(AObject, key);
}

// Second half of removing a written name, called once the entry has left FObjectNames. It frees
// the number and lowers the cache to it if the cache was higher. AKey views the caller's copy of
// the name, not the name field.
void TQvxObjectRegistry::removeRegistered(TQvxObject* AObject, std::string_view AKey) {
  noteNumberInUse(AKey, false);
  // 3.
  std::size_t rootLength = 0;
  std::int32_t index = -1;
  if (qvx_object_manager_detail::TrailingNumber(AKey, rootLength, index) && rootLength > 0)
    if (std::int32_t* cache = rootIndexOf(AKey.substr(0, rootLength)); cache && *cache > index) *cache = index;
  // 4.
  notifyUnregistered(AObject);
}

// A subscription is identified by its two handlers together; the same first handler with a
// different second one is another observer.
int TQvxObjectRegistry::indexOfObserver(const TOnObjectWasRegistered& ARegistered,
                                        const TOnObjectWasUnregistered& AUnregistered) const {
  for (std::size_t i = 0; i < FObservers.size(); ++i)
    if (FObservers[i]->OnObjectWasRegistered == ARegistered && FObservers[i]->OnObjectWasUnregistered == AUnregistered)
      return static_cast<int>(i);
  return -1;
}

void TQvxObjectRegistry::SubscribeToNotifications(const TOnObjectWasRegistered& AOnObjectWasRegistered,
                                                  const TOnObjectWasUnregistered& AOnObjectWasUnregistered) {
  // Subscribing the same pair twice keeps one entry, so a single unsubscribe ends it.
  if (indexOfObserver(AOnObjectWasRegistered, AOnObjectWasUnregistered) >= 0) return;
  auto observer = std::make_unique<TQvxObjectRegistryObserver>();
  observer->OnObjectWasRegistered = AOnObjectWasRegistered;
  observer->OnObjectWasUnregistered = AOnObjectWasUnregistered;
  FObservers.push_back(std::move(observer));
}

void TQvxObjectRegistry::UnsubscribeFromNotifications(const TOnObjectWasRegistered& AOnObjectWasRegistered,
                                                      const TOnObjectWasUnregistered& AOnObjectWasUnregistered) {
  if (const int i = indexOfObserver(AOnObjectWasRegistered, AOnObjectWasUnregistered); i >= 0)
    FObservers.erase(FObservers.begin() + i);
}

// ---------------------------------------------------------------------------

TQvxObjectManager::TQvxObjectManager(TUniqueIDRegister* AUIDRegister)
    : FRegistry(std::make_unique<TQvxObjectRegistry>()),
      FUIDRegister(AUIDRegister ? AUIDRegister : GlobalUIDRegister()),
      FRevertStacksManager(std::make_unique<TQvxRevertStacksManager_Memento>()) {}

TQvxObjectManager::~TQvxObjectManager() {
  // A destructor must not let an exception out. If LockRevert throws, the reset after the block
  // still frees the registry, ahead of the undo records.
  try {
    LockRevert();
    FRegistry.reset();
    UnlockRevert();
  } catch (...) {}
  FRegistry.reset();
  // Frees every undo record, and with them the freed objects and backups they hold.
  FRevertStacksManager.reset();
  // The list holds plain pointers, so clearing it does not delete the state objects.
  FGlobalStates.clear();
}

void TQvxObjectManager::UndoBeginSnapshot(std::string_view AFormat, std::initializer_list<TVarRec> AArgs) {
  UndoBeginSnapshot(Format(AFormat, AArgs));
}

// The mutex stays locked on return, and each successful call needs one EndHighPerformanceMode. If
// LockRevert throws, the mutex is released here and no matching end call is due.
void TQvxObjectManager::BeginHighPerformanceMode() {
  FMutex.lock();
  try {
    LockRevert();
  } catch (...) {
    FMutex.unlock();
    throw;
  }
}

void TQvxObjectManager::EndHighPerformanceMode() {
  // Releasing the mutex is the final step, so it happens even when UnlockRevert throws.
  TryFinally([&] { UnlockRevert(); }, [&] { FMutex.unlock(); });
}

void TQvxObjectManager::AddGlobalState(TObject* AObject) {
  if (!AObject) return;
  // The runtime class of the object is compared, so at most one state per exact class is accepted.
  if (GetGlobalState(typeid(*AObject)))
    throw Exception(Format("Cannot add two global state objects of the same class: %s", {AObject->ClassName()}));
  FGlobalStates.push_back(AObject);
}

// The match is on the exact class: a state of a derived class is not found under its base.
TObject* TQvxObjectManager::GetGlobalState(const std::type_info& AClass) const {
  for (TObject* state : FGlobalStates)
    if (typeid(*state) == AClass) return state;
  return nullptr;
}

// Takes the state off the list without deleting it and hands the pointer to the caller; null when
// there is none of that class.
TObject* TQvxObjectManager::ExtractGlobalState(const std::type_info& AClass) {
  for (auto it = FGlobalStates.begin(); it != FGlobalStates.end(); ++it) {
    TObject* state = *it;
    if (typeid(*state) == AClass) {
      FGlobalStates.erase(it);
      return state;
    }
  }
  return nullptr;
}

void TQvxObjectManager::CopyGlobalStatesFrom(const TQvxObjectManager* AOther) {
  if (!AOther || AOther == this) return;
  // Pointers are copied, so both managers then refer to the same objects. If a class is already
  // present AddGlobalState throws, and the states added before it stay.
  for (TObject* state : AOther->FGlobalStates) AddGlobalState(state);
}

}  // namespace qvx
