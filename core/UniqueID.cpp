#include "core/UniqueID.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#include "runtime/CodePage.h"
#include "runtime/Format.h"
#include "runtime/Streams.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TUniqueID

namespace unique_id_detail {
// The low 20 bits of D1 choose an identifier's bucket in the register. A thread
// gives its identifiers consecutive values there (from a random start), so that
// objects made one after another, and loaded again in that order, sit side by
// side in the register's table instead of one cache miss apart. The other 102
// random bits keep identifiers unique across threads, processes and machines.
constexpr std::uint32_t kSequenceMask = (1u << 20) - 1;
thread_local std::uint32_t nextSequence = 0;
thread_local bool sequenceStarted = false;
}  // namespace unique_id_detail

TUniqueID TUniqueID::Make() {
  using namespace unique_id_detail;
  TUniqueID id;
  if (!CreateGuid(id.Guid)) throw Exception("CoCreateGuid failed!");
  if (!sequenceStarted) {
    nextSequence = id.Guid.D1;
    sequenceStarted = true;
  }
  id.Guid.D1 = (id.Guid.D1 & ~kSequenceMask) | (nextSequence++ & kSequenceMask);
  return id;
}

TUniqueID TUniqueID::FromText(std::string_view AText) {
  TUniqueID id;
  if (AText.find('{') == std::string_view::npos) {
    id.Guid = StringToGUID("{" + std::string(AText) + "}");
  } else {
    id.Guid = StringToGUID(AText);
  }
  return id;
}

bool TUniqueID::TryFromText(std::string_view AText, TUniqueID& AID) noexcept {
  TGUID guid;
  // An identifier's text has 36 characters without its braces; longer texts are none.
  if (AText.find('{') == std::string_view::npos) {
    if (AText.size() != 36) return false;
    char braced[38];
    braced[0] = '{';
    std::copy(AText.begin(), AText.end(), braced + 1);
    braced[37] = '}';
    if (!TryStringToGUID(std::string_view(braced, sizeof braced), guid)) return false;
  } else if (!TryStringToGUID(AText, guid)) {
    return false;
  }
  AID.Guid = guid;
  return true;
}

int TUniqueID::Compare(const TUniqueID* AFirst, const TUniqueID* ASecond) {
  const TGUID& a = AFirst->Guid;
  const TGUID& b = ASecond->Guid;
  if (a.D1 != b.D1) return a.D1 < b.D1 ? -1 : 1;
  if (a.D2 != b.D2) return a.D2 < b.D2 ? -1 : 1;
  if (a.D3 != b.D3) return a.D3 < b.D3 ? -1 : 1;
  for (std::size_t i = 0; i < 8; ++i)
    if (a.D4[i] != b.D4[i]) return a.D4[i] < b.D4[i] ? -1 : 1;
  return 0;
}

std::string TUniqueID::AsText() const { return GUIDToString(Guid); }

std::string TUniqueID::AsTextNoBraces() const {
  const std::string text = AsText();
  return text.substr(1, text.size() - 2);
}

const TUniqueIDComparer& GetUniqueIDComparer() {
  static const TUniqueIDComparer comparer;
  return comparer;
}

// ---------------------------------------------------------------------------
// TUniqueIDRegister

// The entries of one bucket, in one allocation: a header and the entries after it.
struct TUniqueIDRegister::TUniqueIDMapArray {
  std::uint32_t Count = 0;
  std::uint32_t Capacity = 0;

  TEntry* Items() { return reinterpret_cast<TEntry*>(this + 1); }
  const TEntry* Items() const { return reinterpret_cast<const TEntry*>(this + 1); }

  static TMapArrayPtr Allocate(std::uint32_t capacity) {
    void* memory = ::operator new(sizeof(TUniqueIDMapArray) + capacity * sizeof(TEntry));
    TMapArrayPtr array(new (memory) TUniqueIDMapArray);
    array->Capacity = capacity;
    return array;
  }
  // Appends, growing the allocation when full (the array may move).
  static void Append(TMapArrayPtr& array, const TEntry& entry) {
    if (!array || array->Count == array->Capacity) {
      TMapArrayPtr grown = Allocate(array ? array->Capacity * 2 : 1);
      if (array) {
        std::memcpy(static_cast<void*>(grown->Items()), array->Items(), array->Count * sizeof(TEntry));
        grown->Count = array->Count;
      }
      array = std::move(grown);
    }
    array->Items()[array->Count++] = entry;
  }
};

void TUniqueIDRegister::TStripeRWLock::pause() { std::this_thread::yield(); }

void TUniqueIDRegister::TMapArrayFree::operator()(TUniqueIDMapArray* array) const noexcept {
  array->~TUniqueIDMapArray();
  ::operator delete(static_cast<void*>(array));
}
static_assert(sizeof(TUniqueIDRegister::kBucketCount) == 4);

TUniqueIDRegister::TUniqueIDRegister()
    : FLocks(std::make_unique<TStripeLock[]>(kLockCount)), FBlocks(std::make_unique<TStripeBlocks[]>(kLockCount)) {
  static_assert(sizeof(TBucket) == 32);
}

TUniqueIDRegister::~TUniqueIDRegister() = default;

void TUniqueIDRegister::freeStripe(TStripeBlocks& blocks) {
  for (std::unique_ptr<TBlock>& block : blocks.Blocks) block.reset();
  std::fill(std::begin(blocks.Used), std::end(blocks.Used), std::uint8_t{0});
}

void TUniqueIDRegister::bucketEmptied(TStripeBlocks& blocks, std::uint32_t bucket) {
  const std::uint32_t block = blockOf(bucket);
  if (--blocks.Used[block] == 0) blocks.Blocks[block].reset();
}

std::uint32_t TUniqueIDRegister::bucketCount(const TBucket& bucket) {
  if (!bucket.FirstObject) return 0;
  return 1 + (bucket.More ? bucket.More->Count : 0);
}

TUniqueIDRegister::TBucket* TUniqueIDRegister::slotOf(TStripeBlocks& blocks, std::uint32_t bucket, bool create) {
  std::unique_ptr<TBlock>& block = blocks.Blocks[blockOf(bucket)];
  if (!block) {
    if (!create) return nullptr;
    block = std::make_unique<TBlock>();
  }
  return &block->Buckets[bucket % kSlotsPerBlock];
}

TUniqueIDRegister::TEntry TUniqueIDRegister::entryAt(const TBucket& bucket, std::uint32_t index) {
  return index == 0 ? TEntry{bucket.FirstID, firstObject(bucket)} : bucket.More->Items()[index - 1];
}

int TUniqueIDRegister::find(const TBucket* bucket, const TUniqueID& AID) {
  if (!bucket || !bucket->FirstObject) return -1;
  if (bucket->FirstID == AID) return 0;
  if (const TUniqueIDMapArray* more = bucket->More.get())
    for (std::uint32_t i = 0; i < more->Count; ++i)
      if (more->Items()[i].ID == AID) return static_cast<int>(i + 1);
  return -1;
}

void TUniqueIDRegister::checkBucket(std::uint32_t bucketIndex, const TBucket* bucket) const {
  if (!bucket) return;
  const std::uint32_t count = bucketCount(*bucket);
  for (std::uint32_t i = 0; i < count; ++i)
    for (std::uint32_t j = i + 1; j < count; ++j)
      if (entryAt(*bucket, i).ID == entryAt(*bucket, j).ID)
        throw EUniqueIDError(Format("Found duplicate UniqueID at table index %d, positions %d and %d",
                                    {static_cast<int>(bucketIndex), static_cast<int>(i), static_cast<int>(j)}));
}

TUniqueID TUniqueIDRegister::Add(TObject* AObject) {
  const TUniqueID id = TUniqueID::Make();
  Add(AObject, id);
  return id;
}

void TUniqueIDRegister::Add(TObject* AObject, const TUniqueID& AID) {
  const std::uint32_t b = BucketIndex(AID);
  TStripeLock& stripe = FLocks[stripeOf(b)];
  stripe.Lock.AcquireWrite();
  try {
    TStripeBlocks& blocks = FBlocks[stripeOf(b)];
    TBucket* bucket = slotOf(blocks, b, true);
    const bool debug = DebugMode();
    if (debug && find(bucket, AID) >= 0)
      throw EUniqueIDError(
          Format("Cannot add the same object twice at table index %d: %s", {static_cast<int>(b), AID.AsText()}));
    if (!bucket->FirstObject) {
      bucketFilled(blocks, b);
      bucket->FirstID = AID;
      bucket->FirstObject = reinterpret_cast<std::uintptr_t>(AObject) | 1;
    } else {
      TUniqueIDMapArray::Append(bucket->More, TEntry{AID, AObject});
    }
    ++stripe.Count;
    if (debug) {
      const int found = find(bucket, AID);
      if (found < 0 || entryAt(*bucket, static_cast<std::uint32_t>(found)).Object != AObject)
        throw Exception("Did not find just added object: " + AID.AsText());
      checkBucket(b, bucket);
    }
  } catch (...) {
    stripe.Lock.ReleaseWrite();
    throw;
  }
  stripe.Lock.ReleaseWrite();
}

TObject* TUniqueIDRegister::Get(const TUniqueID& AID) const {
  if (AID.IsEmpty()) return nullptr;
  const std::uint32_t b = BucketIndex(AID);
  TStripeLock& stripe = FLocks[stripeOf(b)];
  stripe.Lock.AcquireRead();
  const TBucket* bucket = slotOf(FBlocks[stripeOf(b)], b, false);
  const int found = find(bucket, AID);
  TObject* result = found >= 0 ? entryAt(*bucket, static_cast<std::uint32_t>(found)).Object : nullptr;
  stripe.Lock.ReleaseRead();
  return result;
}

bool TUniqueIDRegister::HasID(const TUniqueID& AID) const {
  const std::uint32_t b = BucketIndex(AID);
  TStripeLock& stripe = FLocks[stripeOf(b)];
  stripe.Lock.AcquireRead();
  const bool result = find(slotOf(FBlocks[stripeOf(b)], b, false), AID) >= 0;
  stripe.Lock.ReleaseRead();
  return result;
}

bool TUniqueIDRegister::HasID(std::string_view AText) const { return HasID(TUniqueID::FromText(AText)); }

void TUniqueIDRegister::Delete(const TUniqueID& AID) {
  const std::uint32_t b = BucketIndex(AID);
  TStripeLock& stripe = FLocks[stripeOf(b)];
  stripe.Lock.AcquireWrite();
  try {
    TStripeBlocks& blocks = FBlocks[stripeOf(b)];
    TBucket* bucket = slotOf(blocks, b, false);
    if (const int found = find(bucket, AID); found >= 0) {
      // The entries after it move up one place; the first of More moves in place.
      TUniqueIDMapArray* more = bucket->More.get();
      if (!more) {
        *bucket = TBucket{};
        --stripe.Count;
        bucketEmptied(blocks, b);
        bucket = nullptr;
      } else {
        if (found == 0) {
          bucket->FirstID = more->Items()[0].ID;
          bucket->FirstObject = reinterpret_cast<std::uintptr_t>(more->Items()[0].Object) | 1;
        }
        const std::uint32_t from =
            found == 0 ? 0 : static_cast<std::uint32_t>(found) - 1;  // the index in More that goes
        TEntry* items = more->Items();
        std::memmove(static_cast<void*>(items + from), items + from + 1, (more->Count - from - 1) * sizeof(TEntry));
        if (--more->Count == 0) bucket->More.reset();
        --stripe.Count;
      }
    }
    if (DebugMode()) {
      // A bucket emptied may have gone with its block.
      bucket = slotOf(blocks, b, false);
      if (find(bucket, AID) >= 0) throw Exception("Should have deleted " + AID.AsText());
      checkBucket(b, bucket);
    }
  } catch (...) {
    stripe.Lock.ReleaseWrite();
    throw;
  }
  stripe.Lock.ReleaseWrite();
}

void TUniqueIDRegister::Clear() {
  // Take all locks; when one is busy, give back those taken (last first) and start again.
  for (;;) {
    std::uint32_t taken = 0;
    while (taken < kLockCount && FLocks[taken].Lock.TryAcquireWrite()) ++taken;
    if (taken == kLockCount) break;
    while (taken > 0) FLocks[--taken].Lock.ReleaseWrite();
    std::this_thread::yield();
  }
  for (std::uint32_t s = 0; s < kLockCount; ++s) {
    freeStripe(FBlocks[s]);
    FLocks[s].Count = 0;
  }
  for (std::uint32_t s = kLockCount; s > 0; --s) FLocks[s - 1].Lock.ReleaseWrite();
}

int TUniqueIDRegister::Count() const {
  int count = 0;
  for (std::uint32_t s = 0; s < kLockCount; ++s) {
    TStripeLock& stripe = FLocks[s];
    stripe.Lock.AcquireRead();
    count += stripe.Count;
    stripe.Lock.ReleaseRead();
  }
  return count;
}

std::size_t TUniqueIDRegister::TableBytes() const {
  std::size_t blocks = 0;
  for (std::uint32_t s = 0; s < kLockCount; ++s) {
    TStripeLock& stripe = FLocks[s];
    stripe.Lock.AcquireRead();
    for (const std::unique_ptr<TBlock>& block : FBlocks[s].Blocks) blocks += block ? 1 : 0;
    stripe.Lock.ReleaseRead();
  }
  return blocks * sizeof(TBlock);
}

std::string TUniqueIDRegister::AsText() const {
  std::string text;
  // A block's 32 buckets under one lock, the blocks in index order.
  for (std::uint32_t first = 0; first < kBucketCount; first += kSlotsPerBlock) {
    const std::uint32_t s = stripeOf(first);
    TStripeLock& stripe = FLocks[s];
    stripe.Lock.AcquireRead();
    for (std::uint32_t b = first; b < first + kSlotsPerBlock; ++b) {
      const TBucket* bucket = slotOf(FBlocks[s], b, false);
      if (!bucket) break;
      const std::uint32_t count = bucketCount(*bucket);
      if (count == 0) continue;
      text += "\r\n";
      text += Format("Table entry %.5d: %d items", {static_cast<int>(b), static_cast<int>(count)});
      for (std::uint32_t i = 0; i < count; ++i) {
        text += "\r\n    ";
        text += entryAt(*bucket, i).ID.AsText();
      }
    }
    stripe.Lock.ReleaseRead();
  }
  std::size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}

void TUniqueIDRegister::SaveToFile(const std::string& AFileName) const {
  if (AFileName.empty()) return;
  const std::string bytes = Utf8ToAnsi(AsText());
  TFileStream stream(AFileName, fmCreate);
  stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

// ---------------------------------------------------------------------------

namespace unique_id_detail {
std::mutex globalMutex;
std::atomic<TUniqueIDRegister*> globalRegister{nullptr};
}  // namespace unique_id_detail

TUniqueIDRegister* GlobalUIDRegister() {
  using namespace unique_id_detail;
  TUniqueIDRegister* r = globalRegister.load(std::memory_order_acquire);
  if (r) return r;
  std::lock_guard lock(globalMutex);
  r = globalRegister.load(std::memory_order_relaxed);
  if (!r) {
    r = new TUniqueIDRegister;
    globalRegister.store(r, std::memory_order_release);
  }
  return r;
}

void InitializeUniqueIDs() {
  GetUniqueIDComparer();
  GlobalUIDRegister();
}

void FinalizeUniqueIDs() {
  using namespace unique_id_detail;
  std::lock_guard lock(globalMutex);
  delete globalRegister.exchange(nullptr, std::memory_order_acq_rel);
}

}  // namespace qvx
