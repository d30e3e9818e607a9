// The common body of the integer and double lists (TQvxIntegerList, TDoubleListCom):
// values with an optional associated object each, kept sorted on request, with a
// duplicate policy, change notifications and a text form streamed as UTF-16LE.
// `Traits` supplies what differs: value equality and order in searches, the text
// form and the error of Get.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ClassesTypes.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Object.h"
#include "runtime/Streams.h"
#include "runtime/Utf.h"

namespace qvx {

template <class TValue, class Traits>
class TNumberListBase : public TObject {
public:
  struct TItem {
    TValue FValue{};
    TObject* FObject = nullptr;  // not owned
  };

  TNumberListBase() = default;
  TNumberListBase(const TNumberListBase&) = delete;
  TNumberListBase& operator=(const TNumberListBase&) = delete;
  // Clears both events first, so that freeing the items notifies no one.
  ~TNumberListBase() override {
    FOnChange = nullptr;
    FOnChanging = nullptr;
  }

  int Count() const { return GetCount(); }
  int Capacity() const { return GetCapacity(); }
  bool Sorted() const { return FSorted; }
  // true: sorts first (while still unsorted), then sets the flag; false only clears it.
  void SetSorted(bool Value) {
    if (FSorted == Value) return;
    if (Value) Sort();
    FSorted = Value;
  }
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  const TNotifyEvent& OnChanging() const { return FOnChanging; }
  void SetOnChanging(TNotifyEvent Value) { FOnChanging = std::move(Value); }

  TValue Items(int Index) const { return Get(Index); }
  TValue operator[](int Index) const { return Get(Index); }
  TObject* Objects(int Index) const { return GetObject(Index); }

  void BeginUpdate() {
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
  }
  void EndUpdate() {
    --FUpdateCount;
    if (FUpdateCount == 0) SetUpdateState(false);
  }

  virtual TValue Get(int Index) const {
    if (Index < 0 || Index >= FCount) Traits::RaiseGetIndexError(Index);
    return FList[static_cast<std::size_t>(Index)].FValue;
  }
  virtual int GetCapacity() const { return FCapacity; }
  virtual int GetCount() const { return FCount; }
  virtual TObject* GetObject(int Index) const {
    checkIndex(Index);
    return FList[static_cast<std::size_t>(Index)].FObject;
  }
  virtual void Put(int Index, TValue Value) {
    if (FSorted) RaiseSortedError();
    checkIndex(Index);
    Changing();
    FList[static_cast<std::size_t>(Index)].FValue = Value;
    Changed();
  }
  virtual void PutObject(int Index, TObject* AObject) {
    checkIndex(Index);
    Changing();
    FList[static_cast<std::size_t>(Index)].FObject = AObject;
    Changed();
  }
  // A capacity below the count raises EStringListError "List capacity out of bounds (%d)".
  virtual void SetCapacity(int NewCapacity) {
    if (NewCapacity < FCount) throw EStringListError(Format("List capacity out of bounds (%d)", {NewCapacity}));
    FList.resize(static_cast<std::size_t>(NewCapacity));
    FCapacity = NewCapacity;
  }

  virtual int Add(TValue Value) {
    int index;
    if (!FSorted) {
      index = FCount;
    } else if (Find(Value, index)) {
      switch (FDuplicates) {
        case TDuplicates::dupIgnore: return index;
        case TDuplicates::dupError: throw EStringListError("String list does not allow duplicates");
        case TDuplicates::dupAccept: break;
      }
    }
    insertItem(index, Value, nullptr);
    return index;
  }
  virtual int AddObject(TValue Value, TObject* AObject) {
    const int index = Add(Value);
    PutObject(index, AObject);
    return index;
  }
  void Append(TValue Value) { Add(Value); }
  virtual void Clear() {
    if (FCount == 0) return;
    Changing();
    FList.clear();
    FCount = 0;
    FCapacity = 0;
    Changed();
  }
  virtual void Delete(int Index) {
    checkIndex(Index);
    Changing();
    FList.erase(FList.begin() + Index);
    FList.emplace_back();
    --FCount;
    Changed();
  }
  virtual void Exchange(int Index1, int Index2) {
    checkIndex(Index1);
    checkIndex(Index2);
    Changing();
    std::swap(FList[static_cast<std::size_t>(Index1)], FList[static_cast<std::size_t>(Index2)]);
    Changed();
  }
  // Unsorted: a linear search. Sorted: a binary search; Index is then the first
  // equal item (the last found with dupAccept) or the insertion position.
  virtual bool Find(TValue Value, int& Index) const {
    if (!FSorted) {
      Index = IndexOf(Value);
      return Index >= 0;
    }
    bool result = false;
    int L = 0, H = FCount - 1;
    while (L <= H) {
      const int I = (L + H) / 2;
      const TValue item = FList[static_cast<std::size_t>(I)].FValue;
      if (Traits::FindLess(item, Value)) {
        L = I + 1;
      } else {
        H = I - 1;
        if (Traits::Equal(item, Value)) {
          result = true;
          if (FDuplicates != TDuplicates::dupAccept) L = I;
        }
      }
    }
    Index = L;
    return result;
  }
  virtual int IndexOf(TValue Value) const {
    if (!FSorted) {
      for (int i = 0; i < FCount; ++i)
        if (Traits::Equal(FList[static_cast<std::size_t>(i)].FValue, Value)) return i;
      return -1;
    }
    int index;
    return Find(Value, index) ? index : -1;
  }
  int IndexOfObject(const TObject* AObject) const {
    for (int i = 0; i < FCount; ++i)
      if (FList[static_cast<std::size_t>(i)].FObject == AObject) return i;
    return -1;
  }
  virtual void Insert(int Index, TValue Value) { InsertObject(Index, Value, nullptr); }
  void InsertObject(int Index, TValue Value, TObject* AObject) {
    if (FSorted) RaiseSortedError();
    if (Index < 0 || Index > FCount) RaiseIndexError(Index);
    insertItem(Index, Value, AObject);
  }
  // Refused on a sorted list before anything changes.
  virtual void Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    if (FSorted) RaiseSortedError();
    checkIndex(CurIndex);
    if (NewIndex < 0 || NewIndex >= FCount) RaiseIndexError(NewIndex);
    BeginUpdate();
    try {
      const TItem item = FList[static_cast<std::size_t>(CurIndex)];
      Delete(CurIndex);
      InsertObject(NewIndex, item.FValue, item.FObject);
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
  }
  virtual int Remove(TValue Value) {
    const int index = IndexOf(Value);
    if (index >= 0) Delete(index);
    return index;
  }
  // Frees a list made with new.
  virtual void Release() { delete this; }
  virtual void Sort() {
    if (FSorted || FCount < 2) return;
    Changing();
    quickSort(0, FCount - 1);
    Changed();
  }

  virtual std::string GetTextStr() const = 0;
  virtual void SetTextStr(const std::string& AText) = 0;

  // The text form as UTF-16LE code units, without byte-order mark or terminator.
  virtual void SaveToStream(TStream& Stream) const { WriteUtf16Units(Stream, GetTextStr()); }
  // Reads the rest of the stream as UTF-16LE units (an odd last byte is read and dropped).
  virtual void LoadFromStream(TStream& Stream) {
    BeginUpdate();
    try {
      const std::int64_t bytes = Stream.Remaining();
      const std::string text = ReadUtf16Units(Stream, bytes / 2);
      if (bytes % 2 != 0) Stream.ReadUInt8();
      SetTextStr(text);
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
  }
  virtual void SaveToFile(const std::string& Filename) const {
    TFileStream stream(Filename, fmCreate);
    SaveToStream(stream);
  }
  virtual void LoadFromFile(const std::string& Filename) {
    TFileStream stream(Filename, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
  }

  // Same count and the same values in the same order (objects not compared).
  template <class TOther>
  bool EqualsList(const TOther& AList) const {
    if (AList.Count() != FCount) return false;
    for (int i = 0; i < FCount; ++i)
      if (!Traits::Equal(FList[static_cast<std::size_t>(i)].FValue, AList.Items(i))) return false;
    return true;
  }

  // Values in order, for range-for.
  class const_iterator {
  public:
    const_iterator(const TItem* p) : FP(p) {}
    TValue operator*() const { return FP->FValue; }
    const_iterator& operator++() {
      ++FP;
      return *this;
    }
    bool operator!=(const const_iterator& o) const { return FP != o.FP; }
    bool operator==(const const_iterator& o) const { return FP == o.FP; }

  private:
    const TItem* FP;
  };
  const_iterator begin() const { return const_iterator(FList.data()); }
  const_iterator end() const { return const_iterator(FList.data() + FCount); }

protected:
  virtual void Changed() {
    if (FUpdateCount == 0 && FOnChange) FOnChange(this);
  }
  virtual void Changing() {
    if (FUpdateCount == 0 && FOnChanging) FOnChanging(this);
  }
  virtual void SetUpdateState(bool Updating) {
    if (Updating) Changing();
    else Changed();
  }

  // Every value and object of AList, in order, inside an update bracket.
  template <class TOther>
  void AddAllFrom(const TOther& AList) {
    BeginUpdate();
    try {
      for (int i = 0; i < AList.Count(); ++i) AddObject(AList.Items(i), AList.Objects(i));
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
  }

  [[noreturn]] static void RaiseIndexError(int Index) {
    throw EStringListError(Format("List index out of bounds (%d)", {Index}));
  }
  [[noreturn]] static void RaiseSortedError() { throw EStringListError("Operation not allowed on sorted list"); }

  const TItem& ItemAt(int Index) const { return FList[static_cast<std::size_t>(Index)]; }

private:
  void checkIndex(int Index) const {
    if (Index < 0 || Index >= FCount) RaiseIndexError(Index);
  }
  void grow() {
    const int delta = FCapacity > 64 ? FCapacity / 4 : (FCapacity > 8 ? 16 : 4);
    SetCapacity(FCapacity + delta);
  }
  void insertItem(int Index, TValue Value, TObject* AObject) {
    Changing();
    if (FCount == FCapacity) grow();
    // FList holds FCapacity items; shift the tail up by one.
    for (int i = FCount; i > Index; --i) FList[static_cast<std::size_t>(i)] = FList[static_cast<std::size_t>(i - 1)];
    FList[static_cast<std::size_t>(Index)] = TItem{Value, AObject};
    ++FCount;
    Changed();
  }
  // The run-time library's quicksort on the values (not stable). Plain < and > on
  // the values; the scans stop at the pivot value, so they stay inside [L, R].
  void quickSort(int L, int R) {
    int I, J;
    do {
      I = L;
      J = R;
      const TValue pivot = FList[static_cast<std::size_t>((L + R) / 2)].FValue;
      do {
        while (I < R && FList[static_cast<std::size_t>(I)].FValue < pivot) ++I;
        while (J > L && FList[static_cast<std::size_t>(J)].FValue > pivot) --J;
        if (I <= J) {
          if (I != J) std::swap(FList[static_cast<std::size_t>(I)], FList[static_cast<std::size_t>(J)]);
          ++I;
          --J;
        }
      } while (I <= J);
      if (L < J) quickSort(L, J);
      L = I;
    } while (I < R);
  }

  std::vector<TItem> FList;  // FCapacity items, the first FCount in use
  int FCount = 0;
  int FCapacity = 0;
  bool FSorted = false;
  TDuplicates FDuplicates = TDuplicates::dupIgnore;
  int FUpdateCount = 0;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnChanging;
};

}  // namespace qvx
