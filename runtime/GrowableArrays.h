// Growable arrays of plain values with the older pointer list's growth rule,
// index checks and messages: TIntegerArray (32-bit integers) and TDoubleArray
// (doubles). Clusters keep element connectivity in them, material records keep
// values in them.
//
// The storage is as long as the capacity; Count elements are in use. Growing
// from a full array adds 4 elements up to a capacity of 8, 16 up to 64, and a
// quarter of the capacity beyond (4, 8, 12, 28, 44, 60, 76, 95, ...). Every
// violation raises EArrayError with "Array index out of bounds (%d)", "Array
// capacity out of bounds (%d)" or "Array count out of bounds (%d)" and leaves the
// array unchanged.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Object.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EArrayError, Exception);

namespace growable_arrays_detail {
inline constexpr const char* kIndexError = "Array index out of bounds (%d)";
inline constexpr const char* kCapacityError = "Array capacity out of bounds (%d)";
inline constexpr const char* kCountError = "Array count out of bounds (%d)";

// Raises EArrayError with AMessage formatted with AData.
[[noreturn]] void RaiseArrayError(const char* AMessage, std::int32_t AData);
// The capacity after one growth step from ACapacity.
std::int32_t GrownCapacity(std::int32_t ACapacity);
}  // namespace growable_arrays_detail

// The common body; TIntegerArray and TDoubleArray differ only in the element and
// in how AsText writes it.
template <class T>
class TGrowableArray : public TObject {
public:
  TGrowableArray() = default;
  // A copy of ASource (count, capacity and elements); a missing source raises
  // the index error with -1.
  explicit TGrowableArray(const TGrowableArray* ASource) {
    if (!ASource) Error(growable_arrays_detail::kIndexError, -1);
    FValues = ASource->FValues;
    FCapacity = ASource->FCapacity;
    FCount = ASource->FCount;
  }
  TGrowableArray(const TGrowableArray& ASource) : TGrowableArray(&ASource) {}
  TGrowableArray& operator=(const TGrowableArray& ASource) {
    if (this != &ASource) Assign(ASource);
    return *this;
  }
  ~TGrowableArray() override = default;

  std::int32_t Count() const { return FCount; }
  std::int32_t Capacity() const { return FCapacity; }

  // Appends; the index of the new element.
  std::int32_t Add(T AValue) {
    const std::int32_t result = FCount;
    if (FCount == FCapacity) Grow();
    FValues[static_cast<std::size_t>(FCount)] = AValue;
    ++FCount;
    return result;
  }

  // Count 0; storage, if any, is released.
  virtual void Clear() {
    FCount = 0;
    if (FCapacity > 0) {
      std::vector<T>().swap(FValues);
      FCapacity = 0;
    }
  }

  void Delete(std::int32_t AIndex) {
    CheckIndex(AIndex);
    --FCount;
    if (AIndex < FCount)
      std::copy(FValues.begin() + AIndex + 1, FValues.begin() + FCount + 1, FValues.begin() + AIndex);
  }

  // Raises EArrayError with AMessage formatted with AData.
  [[noreturn]] static void Error(const char* AMessage, std::int32_t AData) {
    growable_arrays_detail::RaiseArrayError(AMessage, AData);
  }

  T First() const { return Get(0); }
  T Last() const { return Get(FCount - 1); }

  void Exchange(std::int32_t AIndex1, std::int32_t AIndex2) {
    CheckIndex(AIndex1);
    CheckIndex(AIndex2);
    std::swap(FValues[static_cast<std::size_t>(AIndex1)], FValues[static_cast<std::size_t>(AIndex2)]);
  }

  // Inserts before AIndex; AIndex may equal Count (append).
  void Insert(std::int32_t AIndex, T AValue) {
    if (AIndex < 0 || AIndex > FCount) Error(growable_arrays_detail::kIndexError, AIndex);
    if (FCount == FCapacity) Grow();
    std::copy_backward(FValues.begin() + AIndex, FValues.begin() + FCount, FValues.begin() + FCount + 1);
    FValues[static_cast<std::size_t>(AIndex)] = AValue;
    ++FCount;
  }

  // Takes the source's count, then copies its elements through its Get.
  void Assign(const TGrowableArray& ASource) {
    SetCount(ASource.Count());
    for (std::int32_t i = 0; i < ASource.Count(); ++i) FValues[static_cast<std::size_t>(i)] = ASource.Get(i);
  }

  // The index of the first element equal to AValue (exact comparison, so a NaN
  // is never found), else -1.
  std::int32_t IsInList(T AValue) const {
    for (std::int32_t i = 0; i < FCount; ++i)
      if (FValues[static_cast<std::size_t>(i)] == AValue) return i;
    return -1;
  }

  // The elements, each followed by a blank, with a line break after the
  // eleventh (index 10) and no further ones.
  std::string AsText() const {
    std::string result;
    for (std::int32_t i = 0; i < FCount; ++i) {
      result += ElementText(FValues[static_cast<std::size_t>(i)]);
      result += ' ';
      if (i == 10) result += "\r\n";
    }
    return result;
  }

  virtual T Get(std::int32_t AIndex) const {
    CheckIndex(AIndex);
    return FValues[static_cast<std::size_t>(AIndex)];
  }
  virtual void Put(std::int32_t AIndex, T AValue) {
    CheckIndex(AIndex);
    FValues[static_cast<std::size_t>(AIndex)] = AValue;
  }
  T operator[](std::int32_t AIndex) const { return Get(AIndex); }

  void SetCapacity(std::int32_t ANewCapacity) {
    if (ANewCapacity < FCount) Error(growable_arrays_detail::kCapacityError, ANewCapacity);
    if (ANewCapacity != FCapacity) {
      FValues.resize(static_cast<std::size_t>(ANewCapacity), T{});
      FCapacity = ANewCapacity;
    }
  }

  // Elements between the old and the new count keep what the storage holds
  // (zero in newly allocated storage).
  void SetCount(std::int32_t ANewCount) {
    if (ANewCount < 0) Error(growable_arrays_detail::kCountError, ANewCount);
    if (FCapacity < ANewCount) SetCapacity(ANewCount);
    FCount = ANewCount;
  }

protected:
  virtual void Grow() { SetCapacity(growable_arrays_detail::GrownCapacity(FCapacity)); }
  virtual std::string ElementText(T AValue) const = 0;

private:
  void CheckIndex(std::int32_t AIndex) const {
    if (AIndex < 0 || AIndex >= FCount) Error(growable_arrays_detail::kIndexError, AIndex);
  }

  std::vector<T> FValues;  // as long as the capacity
  std::int32_t FCount = 0;
  std::int32_t FCapacity = 0;
};

class TIntegerArray : public TGrowableArray<std::int32_t> {
public:
  using TGrowableArray::TGrowableArray;
  std::string ClassName() const override { return "TIntegerArray"; }

protected:
  // Plain decimal.
  std::string ElementText(std::int32_t AValue) const override;
};

class TDoubleArray : public TGrowableArray<double> {
public:
  using TGrowableArray::TGrowableArray;
  std::string ClassName() const override { return "TDoubleArray"; }

protected:
  // The shortest general form in the user's number settings (FloatToStr).
  std::string ElementText(double AValue) const override;
};

}  // namespace qvx
