/*
 * Stores table cells inside the column itself, either as fixed-size items in a raw byte buffer or
 * as separately owned objects. Add appends a row and GetItems returns the address of a stored item
 * after checking the index. The double and string columns replace the caller's adaptor with the
 * one that matches their item type, so storage and reading agree.
 */
#include "features/tables/base/TableContainerColumns.h"

#include <cstring>
#include <limits>

#include "features/tables/base/TableFormatters.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace container_columns {

[[noreturn]] void RaiseIndexOutOfBounds(int AIndex) {
  throw Exception("Index out of bounds (" + std::to_string(AIndex) + ")");
}

// The classes given, with the adaptor replaced.
template <class TAdaptor>
TColumnClasses WithAdaptor(TColumnClasses AClasses) {
  // AClasses is a copy, so the caller's classes keep their own adaptor.
  AClasses.MakeDataAdaptor = [](TObject* AOwner) -> std::unique_ptr<TColumnDataAdaptor> {
    return std::make_unique<TAdaptor>(AOwner);
  };
  return AClasses;
}

}  // namespace container_columns

using namespace container_columns;

const void* TScalarContainerColumn::GetItems(int AIndex) const {
  if (AIndex < 0 || AIndex >= FCount) RaiseIndexOutOfBounds(AIndex);
  // The buffer is untyped, so the offset is counted in bytes: item 3 of a double column with
  // 8-byte items starts at byte 24.
  return FBuffer.get() + static_cast<std::size_t>(AIndex) * GetItemSize();
}

void TScalarContainerColumn::SetCapacity(int AValue) {
  if (AValue < FCount) throw Exception("Capacity must be at least Count");
  if (AValue == FCapacity) return;
  const std::size_t itemSize = GetItemSize();
  // The new buffer is allocated before the old one is released, so a failed allocation leaves the
  // items and the capacity as they were.
  auto buffer = std::make_unique<std::byte[]>(static_cast<std::size_t>(AValue) * itemSize);
  if (FCount > 0) std::memcpy(buffer.get(), FBuffer.get(), static_cast<std::size_t>(FCount) * itemSize);
  FBuffer = std::move(buffer);
  FCapacity = AValue;
}

void* TScalarContainerColumn::AppendItem() {
  if (FCapacity < 32) SetCapacity(32);
  if (FCapacity < FCount + 1) {
    // Checked before doubling, because twice a larger capacity would overflow int.
    if (FCapacity > std::numeric_limits<int>::max() / 2) throw Exception("Capacity must be at least Count");
    SetCapacity(FCapacity * 2);
  }
  // The item counts as used before its value is written, so the caller fills the returned address
  // at once. The next growth makes that address invalid.
  ++FCount;
  return FBuffer.get() + static_cast<std::size_t>(FCount - 1) * GetItemSize();
}

TDoubleContainerColumn::TDoubleContainerColumn(const TColumnClasses& AClasses)
    : TScalarContainerColumn(WithAdaptor<TColumnDataAdaptorDouble>(AClasses)) {}

void TDoubleContainerColumn::Add(double AValue) {
  void* item = AppendItem();
  std::memcpy(item, &AValue, sizeof(double));
}

const void* TObjectContainerColumn::GetItems(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) RaiseIndexOutOfBounds(AIndex);
  // Growth of the list moves the owning pointers, not the objects, so this address outlives later
  // appends.
  return FObjectList[static_cast<std::size_t>(AIndex)].get();
}

void TObjectContainerColumn::Add(std::unique_ptr<TObject> AObject) { FObjectList.push_back(std::move(AObject)); }

TStringContainerColumn::TStringContainerColumn(const TColumnClasses& AClasses)
    : TObjectContainerColumn(WithAdaptor<TColumnDataAdaptorString>(AClasses)) {}

void TStringContainerColumn::Add(const std::string& AValue) {
  TObjectContainerColumn::Add(std::make_unique<TStringObject>(AValue));
}

}  // namespace qvx
