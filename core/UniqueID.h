// Unique identifiers (GUIDs) of model objects, and the register that maps them to
// their objects.
//
// TUniqueID is a 16-byte GUID in the stored layout; its text is
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case. Identifiers are ordered
// by D1, D2, D3 and the bytes of D4, each unsigned.
//
// TUniqueIDRegister maps identifiers to objects (not owned) from any thread. Its
// table has 2^20 buckets (the low 20 bits of D1 choose one), in blocks of 32
// consecutive buckets; each block is guarded by one of 256 lock stripes (bucket
// b by stripe (b / 32) mod 256): lookups take the stripe's read lock, changes
// its write lock, so work on different stripes runs in parallel. A block is
// allocated when a bucket of it takes its first entry and freed when its last
// entry goes, so an empty register costs about a quarter of a MiB and not the
// full table, and identifiers made one after another (consecutive buckets) fill
// a block each 32 of them, wherever the others of the table lie. A bucket holds
// its first entry in place; only further entries take an allocation of their
// own.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/MultiReadLocks.h"
#include "runtime/Dictionary.h"
#include "runtime/Exceptions.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"
#include "platform/os/Guid.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EUniqueIDError, Exception);

struct TUniqueID {
  TGUID Guid;

  // A new identifier; raises Exception "CoCreateGuid failed!" when the system
  // cannot make one.
  static TUniqueID Make();
  // The identifier of a text with or without braces (braces are added when the
  // text holds no "{"); raises EConvertError "'%s' is not a valid GUID value".
  static TUniqueID FromText(std::string_view AText);
  // The same without raising: false (AID untouched) when the text is no identifier.
  // For texts that are often not identifiers (names), where a raise costs a call stack.
  static bool TryFromText(std::string_view AText, TUniqueID& AID) noexcept;
  // -1, 0 or 1.
  static int Compare(const TUniqueID* AFirst, const TUniqueID* ASecond);
  static int Compare(const TUniqueID& AFirst, const TUniqueID& ASecond) { return Compare(&AFirst, &ASecond); }
  static bool SameIDs(const TUniqueID& AFirst, const TUniqueID& ASecond) { return AFirst.Guid == ASecond.Guid; }

  std::string AsText() const;
  std::string AsTextNoBraces() const;
  bool SameAs(const TUniqueID& AOther) const { return SameIDs(*this, AOther); }
  bool IsEmpty() const { return Guid == TGUID{}; }

  bool operator==(const TUniqueID&) const = default;
  bool operator<(const TUniqueID& o) const { return Compare(*this, o) < 0; }
};
static_assert(sizeof(TUniqueID) == 16);
using PUniqueID = TUniqueID*;

// All 16 bytes zero: the identifier of an object that has none yet.
inline constexpr TUniqueID EmptyUniqueID{};

// Equality and hash of identifiers (hash: D1 as a signed integer).
class TUniqueIDComparer {
public:
  bool Equals(const TUniqueID& ALeft, const TUniqueID& ARight) const { return TUniqueID::Compare(ALeft, ARight) == 0; }
  std::int32_t GetHashCode(const TUniqueID& AValue) const { return static_cast<std::int32_t>(AValue.Guid.D1); }
};
// The one process-wide comparer.
const TUniqueIDComparer& GetUniqueIDComparer();

struct TUniqueIDHash {
  std::size_t operator()(const TUniqueID& id) const noexcept {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(GetUniqueIDComparer().GetHashCode(id)));
  }
};
struct TUniqueIDEqual {
  bool operator()(const TUniqueID& a, const TUniqueID& b) const noexcept { return GetUniqueIDComparer().Equals(a, b); }
};

// A dictionary keyed by identifier, with the identifier comparer.
template <class T>
class TDictionaryUniqueIDKey : public TDictionary<TUniqueID, T, TUniqueIDHash, TUniqueIDEqual> {
  using Base = TDictionary<TUniqueID, T, TUniqueIDHash, TUniqueIDEqual>;

public:
  explicit TDictionaryUniqueIDKey(int ACapacity = 0) : Base(ACapacity) {}
  template <class Collection>
  explicit TDictionaryUniqueIDKey(const Collection& APairs) {
    for (const auto& pair : APairs) this->Add(pair.Key, pair.Value);
  }
};

// ---------------------------------------------------------------------------

class TUniqueIDRegister : public TObject {
public:
  static constexpr std::uint32_t kBucketCount = 1u << 20;
  static constexpr std::uint32_t kLockCount = 256;

  TUniqueIDRegister();
  // Frees the table (not the objects).
  ~TUniqueIDRegister() override;
  TUniqueIDRegister(const TUniqueIDRegister&) = delete;
  TUniqueIDRegister& operator=(const TUniqueIDRegister&) = delete;

  std::string ClassName() const override { return "TUniqueIDRegister"; }

  // The bucket of an identifier: the low 20 bits of D1.
  static std::uint32_t BucketIndex(const TUniqueID& AID) { return AID.Guid.D1 & (kBucketCount - 1); }

  // Registers the object under a new identifier and returns it.
  TUniqueID Add(TObject* AObject);
  // Registers the object under the identifier. Without DebugMode an identifier
  // added twice keeps both entries (Get answers the first); with DebugMode it
  // raises EUniqueIDError "Cannot add the same object twice at table index %d: %s".
  void Add(TObject* AObject, const TUniqueID& AID);
  // The object of the identifier, or null (at once, without locking, for the empty one).
  TObject* Get(const TUniqueID& AID) const;
  bool HasID(const TUniqueID& AID) const;
  bool HasID(std::string_view AText) const;
  // Removes the entry of the identifier (nothing when absent).
  void Delete(const TUniqueID& AID);
  // Removes every entry (holding all 256 locks at once).
  void Clear();
  int Count() const;
  // The bytes the table's allocated blocks take (not the entries beyond a bucket's first).
  std::size_t TableBytes() const;

  // Per non-empty bucket in index order: "Table entry %.5d: %d items" and each
  // identifier on its own line, indented by four blanks; lines end in CR LF.
  std::string AsText() const;
  // Writes AsText into the file (in the ANSI code page), replacing it; nothing for
  // an empty name.
  void SaveToFile(const std::string& AFileName) const;

  bool DebugMode() const { return FDebugMode.load(std::memory_order_relaxed); }
  void SetDebugMode(bool AValue) { FDebugMode.store(AValue, std::memory_order_relaxed); }

private:
  struct TEntry {
    TUniqueID ID;
    TObject* Object;
  };
  // The entries of a bucket after its first, in insertion order, in one allocation.
  struct TUniqueIDMapArray;
  struct TMapArrayFree {
    void operator()(TUniqueIDMapArray* array) const noexcept;
  };
  using TMapArrayPtr = std::unique_ptr<TUniqueIDMapArray, TMapArrayFree>;
  // A bucket: its entries in insertion order, the first in place, the others in
  // More. 32 bytes, so that a bucket never straddles two cache lines. Bit 0 of
  // FirstObject tells that the first entry is in use (objects are aligned, so
  // the bit is free; a null object is stored as 1).
  struct TBucket {
    TUniqueID FirstID{};
    std::uintptr_t FirstObject = 0;
    TMapArrayPtr More;
  };
  static constexpr std::uint32_t kSlotsPerBlock = 32;
  static constexpr std::uint32_t kBucketsPerStripe = kBucketCount / kLockCount;          // 4096
  static constexpr std::uint32_t kBlocksPerStripe = kBucketsPerStripe / kSlotsPerBlock;  // 128
  struct alignas(64) TBlock {
    TBucket Buckets[kSlotsPerBlock] = {};
  };
  // The locks lie apart from the tables they guard, packed, so that they stay in
  // the cache while the buckets do not.
  // A stripe's lock: many readers or one writer, one atomic word (bit 0 the
  // writer, the rest twice the readers inside). A read costs one atomic add on
  // the way in and one on the way out; a writer keeps new readers out and waits
  // for those inside (the sections are a few probes of a bucket).
  class TStripeRWLock {
  public:
    void AcquireRead() {
      for (;;) {
        if (!(FState.fetch_add(2, std::memory_order_acquire) & 1u)) return;
        FState.fetch_sub(2, std::memory_order_relaxed);
        while (FState.load(std::memory_order_relaxed) & 1u) pause();
      }
    }
    void ReleaseRead() { FState.fetch_sub(2, std::memory_order_release); }
    void AcquireWrite() {
      while (!TryAcquireWrite()) pause();
    }
    // False at once when another writer holds the lock; otherwise waits for the
    // readers inside and returns true.
    bool TryAcquireWrite() {
      if (FState.fetch_or(1u, std::memory_order_acquire) & 1u) return false;
      while (FState.load(std::memory_order_acquire) != 1u) pause();
      return true;
    }
    void ReleaseWrite() { FState.fetch_and(~1u, std::memory_order_release); }

  private:
    static void pause();
    std::atomic<std::uint32_t> FState{0};
  };
  struct TStripeLock {
    mutable TStripeRWLock Lock;
    int Count = 0;
  };
  // A stripe's blocks, and the buckets in use in each (a block without any is not allocated).
  struct TStripeBlocks {
    std::unique_ptr<TBlock> Blocks[kBlocksPerStripe];
    std::uint8_t Used[kBlocksPerStripe] = {};
  };

  // The stripe of a bucket, and the place of its block among the stripe's.
  static std::uint32_t stripeOf(std::uint32_t bucket) { return (bucket / kSlotsPerBlock) % kLockCount; }
  static std::uint32_t blockOf(std::uint32_t bucket) { return bucket / (kSlotsPerBlock * kLockCount); }
  static std::uint32_t bucketCount(const TBucket& bucket);
  static TObject* firstObject(const TBucket& bucket) {
    return reinterpret_cast<TObject*>(bucket.FirstObject & ~std::uintptr_t{1});
  }
  // The bucket; null when its block is not allocated and `create` is false.
  static TBucket* slotOf(TStripeBlocks& blocks, std::uint32_t bucket, bool create);
  // Notes that the bucket (of that stripe's blocks) took its first entry, or lost its last (freeing a
  // block left without entries).
  static void bucketFilled(TStripeBlocks& blocks, std::uint32_t bucket) { ++blocks.Used[blockOf(bucket)]; }
  static void bucketEmptied(TStripeBlocks& blocks, std::uint32_t bucket);
  static TEntry entryAt(const TBucket& bucket, std::uint32_t index);
  // The index of the identifier's first entry in the bucket, or -1.
  static int find(const TBucket* bucket, const TUniqueID& AID);
  static void freeStripe(TStripeBlocks& blocks);
  void checkBucket(std::uint32_t bucketIndex, const TBucket* bucket) const;

  std::unique_ptr<TStripeLock[]> FLocks;
  std::unique_ptr<TStripeBlocks[]> FBlocks;
  std::atomic<bool> FDebugMode{false};
};

// The register of objects that belong to no object manager (and of managers made
// without a register of their own). Exists between the core's initialisation and
// finalisation.
TUniqueIDRegister* GlobalUIDRegister();
void InitializeUniqueIDs();
void FinalizeUniqueIDs();

// ---------------------------------------------------------------------------

// A list of identifiers (copies).
class TUniqueIDList : public TClassicList<TUniqueID> {
public:
  int Add(const TUniqueID& AID) { return TClassicList<TUniqueID>::Add(AID); }
  void Insert(int AIndex, const TUniqueID& AID) { TClassicList<TUniqueID>::Insert(AIndex, AID); }
  // Replaces the item; raises EListError "List index out of bounds (%d)" for a bad index.
  void Put(int AIndex, const TUniqueID& AID) { SetItem(AIndex, AID); }
  // Copies; EListError for a bad index or an empty list.
  TUniqueID Get(int AIndex) const { return Items(AIndex); }
  TUniqueID First() const { return Items(0); }
  TUniqueID Last() const { return Items(Count() - 1); }
  // The index of the first equal identifier, -1 when none.
  int IndexOf(const TUniqueID& AID) const { return TClassicList<TUniqueID>::IndexOf(AID); }
  // Deletes the first equal identifier; its former index, or -1.
  int Remove(const TUniqueID& AID) { return TClassicList<TUniqueID>::Remove(AID); }
  // Ascending by Compare.
  void Sort() {
    TClassicList<TUniqueID>::Sort([](const TUniqueID& a, const TUniqueID& b) { return TUniqueID::Compare(a, b); });
  }
  void Assign(const TUniqueIDList& AList) {
    if (&AList == this) return;
    Clear();
    for (const TUniqueID& id : AList) Add(id);
  }
};

}  // namespace qvx
