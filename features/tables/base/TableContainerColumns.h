// Columns that store their own items, for tables whose cells are computed while
// the table is built: the table code appends a value per row. Doubles live in
// one contiguous buffer that grows by doubling (32, 64, 128, ... items), so an
// append is amortised constant time and an item's address is computed; strings
// are owned TStringObject items.
//
//   TDoubleContainerColumn column(ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface,
//                                               TColumnDataAdaptorDouble>());
//   column.Add(1.5);
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "features/tables/base/TableColumn.h"

namespace qvx {

class TContainerColumn : public TColumn {
public:
  using TColumn::TColumn;
  std::string ClassName() const override { return "TContainerColumn"; }
};

// Fixed-size items in one owned buffer of Capacity items, Count of them in use.
class TScalarContainerColumn : public TContainerColumn {
public:
  using TContainerColumn::TContainerColumn;
  std::string ClassName() const override { return "TScalarContainerColumn"; }

  int GetCount() const override { return FCount; }
  // The address of item AIndex; Exception "Index out of bounds (<index>)"
  // outside 0 .. Count - 1.
  const void* GetItems(int AIndex) const override;
  int Capacity() const { return FCapacity; }
  // Exception "Capacity must be at least Count" below Count; the items in use are kept.
  void SetCapacity(int AValue);
  virtual std::size_t GetItemSize() const = 0;

protected:
  // Room for one more item (growing the buffer first when it is full); its address.
  void* AppendItem();

private:
  int FCount = 0;
  int FCapacity = 0;
  std::unique_ptr<std::byte[]> FBuffer;
};

// Items are doubles; the adaptor is always TColumnDataAdaptorDouble.
class TDoubleContainerColumn : public TScalarContainerColumn {
public:
  // The formatter and user interface of the classes given.
  explicit TDoubleContainerColumn(const TColumnClasses& AClasses);
  std::string ClassName() const override { return "TDoubleContainerColumn"; }
  std::size_t GetItemSize() const override { return sizeof(double); }
  void Add(double AValue);
  double Value(int AIndex) const { return *static_cast<const double*>(GetItems(AIndex)); }
};

// Items are objects the column owns.
class TObjectContainerColumn : public TContainerColumn {
public:
  using TContainerColumn::TContainerColumn;
  std::string ClassName() const override { return "TObjectContainerColumn"; }
  int GetCount() const override { return static_cast<int>(FObjectList.size()); }
  // Exception "Index out of bounds (<index>)" outside 0 .. Count - 1.
  const void* GetItems(int AIndex) const override;
  void Add(std::unique_ptr<TObject> AObject);

private:
  std::vector<std::unique_ptr<TObject>> FObjectList;
};

// Items are TStringObject; the adaptor is always TColumnDataAdaptorString.
class TStringContainerColumn : public TObjectContainerColumn {
public:
  explicit TStringContainerColumn(const TColumnClasses& AClasses);
  std::string ClassName() const override { return "TStringContainerColumn"; }
  void Add(const std::string& AValue);
};

}  // namespace qvx
