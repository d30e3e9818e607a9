// Flyweight factories: caches that hand out one shared value per key. The
// first request for a key makes the value (through the factory's own
// CreateFlyweight, or a function the caller gives); every later request gets the
// same value. TObjectFlyweightFactory owns what it caches (keys, values or both)
// and frees it when a pair is removed or the factory goes.
//
// A factory made thread-safe guards its dictionary with a many-readers lock:
// lookups that find their key run side by side; a miss takes the write lock and
// looks again before it creates, so a value is made at most once per key even
// when several threads miss together. The read lock is released before the
// write lock is asked for (the lock is not re-entrant across the two). Without
// thread safety no lock is taken.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/MultiReadLocks.h"
#include "runtime/Dictionary.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

class TQvxObject;

#define QVX_DICTIONARY_OWNERSHIP(X) X(doOwnsKeys) X(doOwnsValues)
QVX_ENUM(TDictionaryOwnership, std::uint8_t, QVX_DICTIONARY_OWNERSHIP)
#undef QVX_DICTIONARY_OWNERSHIP
using enum TDictionaryOwnership;
using TDictionaryOwnerships = EnumSet<TDictionaryOwnership>;

namespace flyweight_factory_detail {

// Scoped read and write holds of an optional lock (none: nothing is locked).
class TReadHold {
public:
  explicit TReadHold(TSimpleMultiReadExclusiveWriteLock* ALock) : FLock(ALock) {
    if (FLock) FLock->AcquireRead();
  }
  ~TReadHold() {
    if (FLock) FLock->ReleaseRead();
  }
  TReadHold(const TReadHold&) = delete;
  TReadHold& operator=(const TReadHold&) = delete;

private:
  TSimpleMultiReadExclusiveWriteLock* FLock;
};

class TWriteHold {
public:
  explicit TWriteHold(TSimpleMultiReadExclusiveWriteLock* ALock) : FLock(ALock) {
    if (FLock) FLock->AcquireWrite();
  }
  ~TWriteHold() {
    if (FLock) FLock->ReleaseWrite();
  }
  TWriteHold(const TWriteHold&) = delete;
  TWriteHold& operator=(const TWriteHold&) = delete;

private:
  TSimpleMultiReadExclusiveWriteLock* FLock;
};

// Frees an owned object: a model object through Free(), anything else with delete.
template <class T>
void FreeOwned(T* AObject) {
  if (!AObject) return;
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_base_of_v<TQvxObject, U>) const_cast<U*>(AObject)->Free();
  else delete AObject;
}

}  // namespace flyweight_factory_detail

template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class TFlyweightFactory : public TObject {
public:
  using TCreateFlyweight = std::function<V(const K& AKey)>;

  explicit TFlyweightFactory(bool AThreadSafe, Hash AHash = Hash(), Eq AEq = Eq())
      : FHash(AHash),
        FEq(AEq),
        FDict(AHash, AEq),
        FLock(AThreadSafe ? std::make_unique<TSimpleMultiReadExclusiveWriteLock>() : nullptr) {}
  // Takes the dictionary out under the write lock (descendants that own what
  // they cache have freed it by then).
  ~TFlyweightFactory() override {
    flyweight_factory_detail::TWriteHold hold(FLock.get());
    FDict.Clear();
  }
  TFlyweightFactory(const TFlyweightFactory&) = delete;
  TFlyweightFactory& operator=(const TFlyweightFactory&) = delete;

  std::string ClassName() const override { return "TFlyweightFactory"; }

  // The value cached for the key; on a miss, the value of ACustomCreateFlyweightFunc
  // (when given) or of CreateFlyweight, which is cached first.
  V Get(const K& AKey, const TCreateFlyweight& ACustomCreateFlyweightFunc = nullptr) {
    {
      flyweight_factory_detail::TReadHold hold(FLock.get());
      if (const V* found = FDict.Find(AKey)) return *found;
    }
    flyweight_factory_detail::TWriteHold hold(FLock.get());
    // Another thread may have made it in between.
    if (const V* found = FDict.Find(AKey)) return *found;
    V value = ACustomCreateFlyweightFunc ? ACustomCreateFlyweightFunc(AKey) : CreateFlyweight(AKey);
    try {
      AddFlyweight(AKey, value);
    } catch (...) {
      DiscardFlyweight(AKey, value);
      throw;
    }
    return value;
  }

  int GetCount() const {
    flyweight_factory_detail::TReadHold hold(FLock.get());
    return FDict.Count();
  }

  // Removes every cached pair whose key is not among the live keys (compared as
  // the dictionary compares keys).
  void RemovedOrphanedFlyweights(const std::vector<K>& AAllLiveKeys) {
    const std::unordered_set<K, Hash, Eq> live(AAllLiveKeys.begin(), AAllLiveKeys.end(), AAllLiveKeys.size(), FHash,
                                               FEq);
    flyweight_factory_detail::TWriteHold hold(FLock.get());
    std::vector<K> orphans;
    for (const auto& pair : FDict)
      if (!live.contains(pair.Key)) orphans.push_back(pair.Key);
    for (const K& key : orphans) {
      TPair<K, V> pair = FDict.ExtractPair(key);
      DisposePair(pair.Key, pair.Value);
    }
  }

  bool IsThreadSafe() const { return FLock != nullptr; }

protected:
  // Stores the pair; a key present already is the dictionary's duplicate error.
  virtual void AddFlyweight(const K& AKey, V AValue) { FDict.Add(AKey, std::move(AValue)); }
  // The value of a new key: none here, so a descendant or a custom function
  // must supply values.
  virtual V CreateFlyweight(const K& AKey) { return V{}; }
  // A pair leaves the cache (nothing here; owning descendants free it).
  virtual void DisposePair(const K& AKey, const V& AValue) {}
  // A value made for a key could not be cached (nothing here).
  virtual void DiscardFlyweight(const K& AKey, const V& AValue) {}

  // Every pair leaves the cache, under the write lock.
  void DisposeAll() {
    flyweight_factory_detail::TWriteHold hold(FLock.get());
    const auto pairs = FDict.ToArray();
    FDict.Clear();
    for (const auto& pair : pairs) DisposePair(pair.Key, pair.Value);
  }

  Hash FHash;
  Eq FEq;
  TDictionary<K, V, Hash, Eq> FDict;
  std::unique_ptr<TSimpleMultiReadExclusiveWriteLock> FLock;
};

// A flyweight factory over pointers that frees what it owns: the keys, the
// values or both (a pair whose key and value are one object is freed once).
template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class TObjectFlyweightFactory : public TFlyweightFactory<K, V, Hash, Eq> {
  static_assert(std::is_pointer_v<K> && std::is_pointer_v<V>, "an object factory caches pointers");
  using TBase = TFlyweightFactory<K, V, Hash, Eq>;

public:
  TObjectFlyweightFactory(TDictionaryOwnerships AOwnerships, bool AThreadSafe, Hash AHash = Hash(), Eq AEq = Eq())
      : TBase(AThreadSafe, AHash, AEq), FOwnerships(AOwnerships) {}
  ~TObjectFlyweightFactory() override { this->DisposeAll(); }

  std::string ClassName() const override { return "TObjectFlyweightFactory"; }
  TDictionaryOwnerships Ownerships() const { return FOwnerships; }

protected:
  void DisposePair(const K& AKey, const V& AValue) override {
    const bool same = static_cast<const void*>(AKey) == static_cast<const void*>(AValue);
    if (FOwnerships.Contains(doOwnsKeys)) flyweight_factory_detail::FreeOwned(AKey);
    if (FOwnerships.Contains(doOwnsValues) && !(same && FOwnerships.Contains(doOwnsKeys)))
      flyweight_factory_detail::FreeOwned(AValue);
  }
  void DiscardFlyweight(const K& AKey, const V& AValue) override {
    if (FOwnerships.Contains(doOwnsValues) && static_cast<const void*>(AKey) != static_cast<const void*>(AValue))
      flyweight_factory_detail::FreeOwned(AValue);
  }

private:
  TDictionaryOwnerships FOwnerships;
};

}  // namespace qvx
