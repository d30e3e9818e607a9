// Advanced tables: an intrinsic property whose value is a list of row objects,
// each an observable object with one intrinsic property per column, all rows
// sharing the table's column declarations. Material parameters given as tables
// (diagrams, multi-linear laws, factor tables) are such properties; other code
// reads and writes them cell by cell or as flat arrays in row-major order (the
// value of row r and column c at r * ColCount + c), with or without unit
// conversion per column (TIPAdvancedTableHelper).
//
// Rows live in the table's object manager and are made only through the table.
// Inserting and deleting rows are undo steps of the row list and the table; a
// change of a row, or of the row list, reaches the table's owner as one change
// of the table property. Inserting beyond the maximum row count is not an error:
// the insert answers an empty optional.
//
// TIPAdvancedTable_DerivedExternal stores no rows of its own: its declaration's
// closures give the rows, the columns and the insert and delete operations.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Observers.h"
#include "core/Optional.h"
#include "runtime/VarRec.h"
#include "objects/DynamicValue.h"
#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxObservableObjectList.h"
#include "objects/SystemOfUnits.h"

namespace qvx {

class TIPAdvancedTable;
class TAdvancedTableRow;

// What a row knows of its table. Rows deleted with undo may outlive the table
// (undo records hold them); the table clears the link when it goes.
struct TAdvancedTableLink {
  TIPAdvancedTable* Table = nullptr;
};

// ---------------------------------------------------------------------------
// Rows

// The metaclass of rows: adds the constructor with the table.
class TAdvancedTableRowClass : public TQvxObservableObjectClass {
public:
  using TQvxObservableObjectClass::Create;
  using TQvxObservableObjectClass::TQvxObservableObjectClass;
  // A new row of this class in the table's object manager.
  virtual QvxPtr<TQvxObject> Create(TIPAdvancedTable* ATable) const;
};

template <class C>
class TAdvancedTableRowClassOf : public TQvxObjectClassOf<C, TAdvancedTableRowClass> {
public:
  using TQvxObjectClassOf<C, TAdvancedTableRowClass>::TQvxObjectClassOf;
  TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations() const override {
    return C::CreateIntrinsicPropertyDeclarations(*this);
  }
  void RegisterLegacyIPNameMappings() const override { C::RegisterLegacyIPNameMappings(*this); }
};

// One row: its properties are made from the table's column declarations.
class TAdvancedTableRow : public TQvxObservableObject {
  QVX_METACLASS_AS(TAdvancedTableRow, TQvxObservableObject, TAdvancedTableRowClassOf<TAdvancedTableRow>)
  friend class TAdvancedTableRowClass;

public:
  template <class C>
  using TMetaClassOf = TAdvancedTableRowClassOf<C>;

  TIPAdvancedTable* OwnerTable() const { return FTableLink ? FTableLink->Table : nullptr; }
  // The table's column names.
  std::string GetColumnNamesAsText() const;

  // The column declarations of the table the row was made for, which the row
  // keeps alive (the class's own list for a row without table, such as an undo
  // backup copy).
  TQvxIntrinsicPropertyDeclarationList* IntrinsicPropertyDeclarations() const override;
  // With the table's notifications held: the base behaviour, then the table's
  // RowChanged and its change to the owner; so a row change reaches the owner once.
  void Changed() override;
  // Also the table's.
  bool GetRevertEnabled() const override;
  // The table's owner: a row made in the undo step that creates it joins its record.
  const TQvxObject* UndoCreationOwner() const override;

protected:
  // The construction chain of Create(ATable).
  virtual void ConstructRow(TIPAdvancedTable* ATable);
  // Rows are many (a table of each material has a few dozen) and are found
  // through their table: the default name is made when read.
  bool DefersDefaultName() const override { return true; }

  std::shared_ptr<TAdvancedTableLink> FTableLink;
  std::shared_ptr<TQvxIntrinsicPropertyDeclarationList> FColumns;
};

// The rows of one table (owning them), in the table's object manager.
class TAdvancedTableRows : public TQvxObservableObjectList {
  QVX_METACLASS(TAdvancedTableRows, TQvxObservableObjectList)

public:
  // An owning list for the table, notifying on item changes.
  static QvxPtr<TAdvancedTableRows> CreateFor(TIPAdvancedTable* AOwner);
  TQvxObject* Owner() const { return FOwner; }
  // Also the table's.
  bool GetRevertEnabled() const override;
  const TQvxObject* UndoCreationOwner() const override { return FOwner; }
  // The rows.
  void EnumerateUndoParts(const std::function<void(TQvxObject*)>& AProc) const override {
    for (int i = 0; i < Count(); ++i)
      if (TQvxObject* row = TQvxObjectList::GetItem(i)) AProc(row);
  }

protected:
  TQvxObject* FOwner = nullptr;
};

// ---------------------------------------------------------------------------
// The table property

class TIPAdvancedTable : public TQvxIntrinsicProperty {
  QVX_METACLASS(TIPAdvancedTable, TQvxIntrinsicProperty)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "AdvancedTable"; }
  static constexpr std::int32_t NoMaxRowCount = 2147483647;

  // ---- published state
  std::int32_t RowCount() const { return GetRowCount(); }
  std::int32_t ColCount() const;
  TQvxIntrinsicPropertyDeclarationList* ColumnDeclarations() const { return GetColumnDeclarations(); }
  bool ShowEmptyUnitCaptions() const { return FShowEmptyUnitCaptions; }
  TOptional<std::int32_t> MaxRowCount() const { return GetMaxRowCount(); }
  // The row list (null for tables whose rows live elsewhere).
  TAdvancedTableRows* Rows() const { return FRows.get(); }

  // ---- cells
  // None when the row or the column is outside the table; else the row's
  // property named after the column.
  TQvxIntrinsicProperty* GetCellByIndex(std::int32_t ARowNr, std::int32_t AColNr) const;
  // The first column whose clean name equals the name trimmed (any letter case).
  TQvxIntrinsicProperty* GetCellByName(std::int32_t ARowNr, const std::string& AColName) const;

  // ---- columns
  // -1 when no column has the name.
  std::int32_t GetColumnIndexByName(const std::string& AColName) const;
  std::string GetColumnName(std::int32_t AColNr) const;
  TQvxIntrinsicPropertyDeclaration* GetColumnDeclaration(std::int32_t AColNr) const;
  const TQvxIntrinsicPropertyClass* GetColumnPropertyType(std::int32_t AColNr) const;
  // The property class of the first column of that original name (any case), or none.
  const TQvxIntrinsicPropertyClass* GetTypeOfNamedColumn(const std::string& AColName) const;
  // The published columns' original names, comma-separated with a blank after
  // each comma; names with blanks, commas or quotes in double quotes.
  std::string GetColumnNamesAsText() const;

  // ---- rows
  // Exception "The row was not found in the table." for a row of another table.
  std::int32_t GetRowIndex(const TQvxObservableObject* ARowObject) const;
  // Clears the row list (one undo step of the list), then RowsChanged.
  void ClearRows();
  // Whether RowCount + ARequested stays within the maximum.
  bool CanAddRows(std::int32_t ARequested) const;
  void SetRowCount(std::int32_t AValue) { DoSetRowCount(AValue); }

  // ---- virtual protocol
  virtual const TAdvancedTableRowClass* GetRowClass() const;
  // Fills the column declarations at construction; nothing here (columns then
  // come from ReinitializeColumnDeclarations).
  virtual void InitializeColumnDeclarations() {}
  virtual std::int32_t GetRowCount() const;
  // Deletes rows from the end, or adds rows, inside one undo step of the table;
  // the value is cut to the maximum row count.
  virtual void DoSetRowCount(std::int32_t AValue);
  // EListError outside the rows.
  virtual TQvxObservableObject* GetRowObject(std::int32_t ARowNr) const;
  virtual TQvxIntrinsicPropertyDeclarationList* GetColumnDeclarations() const { return FColumnDeclarations.get(); }
  // Empty: no limit.
  virtual TOptional<std::int32_t> GetMaxRowCount() const { return TEmpty{}; }
  // Descendants give a new row its default values.
  virtual void InitializeNewRow(TQvxObservableObject* ARow) {}
  virtual void RowChanged() {}
  // After rows were inserted, deleted or cleared.
  virtual void RowsChanged() {}
  // Exception "Instance of TIPAdvancedTable already initialised" when the table
  // has columns; else appends a duplicate of every declaration of the list.
  virtual void ReinitializeColumnDeclarations(
      const TQvxIntrinsicPropertyDeclarationList* AIntrinsicPropertyDeclarationList);
  virtual TOptional<TQvxObservableObject*> AddRow();
  // Empty (and no change) once the maximum row count is reached.
  virtual TOptional<TQvxObservableObject*> InsertRow(std::int32_t AIndex);
  virtual void DeleteRow(std::int32_t AIndex);

  // ---- overrides
  // Same class, same rows and columns (clean names and property classes in
  // order), and every cell the same value as the other's cell of that column.
  bool HasSameValueAs(TQvxIntrinsicProperty* AOtherIntrinsicProperty) const override;
  void OwnerMigrated() override;
  // The row list.
  void EnumerateUndoParts(const std::function<void(TQvxObject*)>& AProc) const override {
    if (FRows) AProc(FRows.get());
  }
  void MarkFreed() override;
  bool MarkUnfreed() override;
  bool EndResurrection() override;

protected:
  void ConstructProperty(TQvxObservableObject* AOwner, TQvxIntrinsicPropertyDeclaration* ADeclaration) override;
  // The configuration; then, unless an undo backup or an undo or redo is
  // involved, the source's columns and a copy of each of its rows.
  void DoAssign(TQvxObject* ASource) override;
  // Also every property of every row.
  void DoSetReadOnly(bool AValue) override;
  void _Destroy() override;

  // The owner hears of every change of the rows.
  void rowsChanged(TObject* Sender);
  // The index of the declaration's column, -1 when none.
  std::int32_t columnIndexOfCleanName(const std::string& ACleanName) const;

  friend class TAdvancedTableRow;

  std::unique_ptr<TObserver> FObserver;
  bool FShowEmptyUnitCaptions = false;
  QvxPtr<TAdvancedTableRows> FRows;
  // Shared with the rows made from it: an assignment replaces the list, while
  // rows that undo keeps still hold properties made from the former one.
  std::shared_ptr<TQvxIntrinsicPropertyDeclarationList> FColumnDeclarations;
  std::shared_ptr<TAdvancedTableLink> FLink;
};

// At most twenty rows.
class TIPAdvancedTableLimitedToTwentyRows : public TIPAdvancedTable {
  QVX_METACLASS(TIPAdvancedTableLimitedToTwentyRows, TIPAdvancedTable)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "AdvancedTableTwentyRows"; }
  TOptional<std::int32_t> GetMaxRowCount() const override { return 20; }
};

// Columns set at run time; cells read and written by number.
class TIPFlexibleAdvancedTable : public TIPAdvancedTable {
  QVX_METACLASS(TIPFlexibleAdvancedTable, TIPAdvancedTable)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "FlexibleAdvancedTable"; }

  // Raises the row count to ARowNr + 1 when needed and loads the value into the
  // cell; Exception "Failed setting table item at column %d, row %d" when there
  // is no such column or the cell refuses the value.
  void SetValue(std::int32_t AColNr, std::int32_t ARowNr, const TVarRec& AValue);
  // The cell's value as text (numbers invariant); ADefault outside the table.
  std::string GetString(std::int32_t AColNr, std::int32_t ARowNr, const std::string& ADefault) const;
  // The cell's value as a double; ADefault outside the table or for a value
  // that is no number.
  double GetDouble(std::int32_t AColNr, std::int32_t ARowNr, double ADefault) const;
};

// A column of a table of doubles with units.
struct TDoubleColumnDeclaration {
  std::string Name;
  std::string Caption;
  TQvxIntrinsicPropertyConfig Config;
  TQuantityType QuantityType = qtDummy;
  double MinValue = 0.0;
  double MaxValue = 0.0;

  void Reset(const std::string& AName, const std::string& ACaption, TQvxIntrinsicPropertyConfig AConfig,
             TQuantityType AQuantityType, double AMinValue, double AMaxValue) {
    Name = AName;
    Caption = ACaption;
    Config = AConfig;
    QuantityType = AQuantityType;
    MinValue = AMinValue;
    MaxValue = AMaxValue;
  }
};

// Every column a double with unit, declared by GetDoubleColumnDeclaration.
class TIPAdvancedTableDoubles : public TIPAdvancedTable {
  QVX_METACLASS(TIPAdvancedTableDoubles, TIPAdvancedTable)

public:
  // Abstract (EAbstractError): the declaration of a column.
  virtual void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const;
  // Abstract (EAbstractError).
  virtual std::int32_t GetColumnCount() const;
  std::int32_t ColumnCount() const { return GetColumnCount(); }

  // The cell's value in storage units; 0 when there is no cell.
  double GetValue(std::int32_t AColNr, std::int32_t ARowNr) const;
  // One undo step; nothing when there is no double cell there.
  void SetValue(std::int32_t AColNr, std::int32_t ARowNr, double AValue);
  // The whole table in row-major order as one undo step and one change: the
  // rows are cleared, RowCount becomes the length divided by ColCount (extra
  // values are ignored), then every cell is set.
  void SetValues(const std::vector<double>& AValues);

  void InitializeColumnDeclarations() override;
};

class TIPAdvancedTableTwoDoubles : public TIPAdvancedTableDoubles {
  QVX_METACLASS(TIPAdvancedTableTwoDoubles, TIPAdvancedTableDoubles)

public:
  std::int32_t GetColumnCount() const override { return 2; }
};

class TIPAdvancedTableThreeDoubles : public TIPAdvancedTableDoubles {
  QVX_METACLASS(TIPAdvancedTableThreeDoubles, TIPAdvancedTableDoubles)

public:
  std::int32_t GetColumnCount() const override { return 3; }
};

// ---------------------------------------------------------------------------
// Tables and flat arrays

class TIPAdvancedTableHelper {
public:
  // The column's declaration is published and not read-only.
  static bool IsAssignableColumn(const TIPAdvancedTable* ATable, std::int32_t AColumnIdx);
  static std::int32_t CalculateNrAssignableColumns(const TIPAdvancedTable* ATable);
  static std::int32_t CalculateNrPublishedColumns(const TIPAdvancedTable* ATable);
  // The property class of the AAssignableColumnIdx-th assignable column (0 the first), or none.
  static const TQvxIntrinsicPropertyClass* GetAssignableColumnPropertyType(const TIPAdvancedTable* ATable,
                                                                           std::int32_t AAssignableColumnIdx);
  // The row's property in the AIdx-th assignable column of its table, or none.
  static TQvxIntrinsicProperty* GetAssignableIntrinsicProperty(TQvxObservableObject* ARow, std::int32_t AIdx);

  static void SetTableValues(TIPAdvancedTable* ATable, const std::vector<TVarRec>& AValues);
  static void SetTableValues(TIPAdvancedTable* ATable, const std::vector<double>& AValues);
  // Exception "Invalid table, number of values not a multiple of the column count
  // \"%d\"". RowCount becomes length / ColCount (cut to the maximum); with a
  // system of units, values of double-with-unit cells are taken in that system's
  // unit of the column's quantity and converted to storage units. One undo step.
  static void SetTableSIValues(TIPAdvancedTable* ATable, const std::vector<TVarRec>& AValues,
                               const TSystemOfUnits* ASourceSystemOfUnits);
  static void SetTableSIValues(TIPAdvancedTable* ATable, const std::vector<double>& AValues,
                               const TSystemOfUnits* ASourceSystemOfUnits);
  static std::vector<double> GetTableValuesAsDoubleArray(const TIPAdvancedTableDoubles* ATable);
  // Every cell's value as a dynamic value (TIntrinsicPropertyTools::GetValueAsTValue,
  // whose error passes on for a kind without getter), row by row; a missing cell
  // gives an empty value.
  static std::vector<TValue> GetTableValuesAsTValueArray(const TIPAdvancedTable* ATable);
  // As above; double-with-unit cells in the presentation unit of the system when one is given.
  static std::vector<TValue> GetTablePresentationValues(const TIPAdvancedTable* ATable,
                                                        const TSystemOfUnits* ASourceSystemOfUnits);
};

// ---------------------------------------------------------------------------
// The derived-external table

using TGetRowObjectIPAdvancedTable =
    std::function<TQvxObservableObject*(TIPAdvancedTable* AIPAdvancedTable, std::int32_t ARowNr)>;
using TGetRowCountIPAdvancedTable = std::function<std::int32_t(TIPAdvancedTable* AIPAdvancedTable)>;
using TGetColumnDeclarationsIPAdvancedTable =
    std::function<TQvxIntrinsicPropertyDeclarationList*(TIPAdvancedTable* AIPAdvancedTable)>;
using TInsertRowIPAdvancedTable =
    std::function<TOptional<TQvxObservableObject*>(TIPAdvancedTable* AIPAdvancedTable, std::int32_t AIndex)>;
using TDeleteRowIPAdvancedTable = std::function<void(TIPAdvancedTable* AIPAdvancedTable, std::int32_t AIndex)>;
using TGetMaxRowCountIPAdvancedTable = std::function<TOptional<std::int32_t>(TIPAdvancedTable* AIPAdvancedTable)>;

class TIPAdvancedTable_DerivedExternalDeclaration : public TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract {
  QVX_IP_DECLARATION(TIPAdvancedTable_DerivedExternalDeclaration,
                     TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract)

public:
  TIPAdvancedTable_DerivedExternalDeclaration() = default;
  TIPAdvancedTable_DerivedExternalDeclaration(
      const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, TGetRowObjectIPAdvancedTable AGetRowObject,
      TGetRowCountIPAdvancedTable AGetRowCount, TGetColumnDeclarationsIPAdvancedTable AGetColumnDeclarations,
      TInsertRowIPAdvancedTable AInsertRow, TDeleteRowIPAdvancedTable ADeleteRow,
      TGetMaxRowCountIPAdvancedTable AGetMaxRowCount, const std::string& ACaption);

  // Each asks its closure; without it: none, 0, none, an empty optional, nothing,
  // an empty optional (no maximum).
  TQvxObservableObject* GetRowObject(TIPAdvancedTable* AProperty, std::int32_t ARowNr) const;
  std::int32_t GetRowCount(TIPAdvancedTable* AProperty) const;
  TQvxIntrinsicPropertyDeclarationList* GetColumnDeclarations(TIPAdvancedTable* AProperty) const;
  TOptional<TQvxObservableObject*> InsertRow(TIPAdvancedTable* AProperty, std::int32_t AIndex) const;
  void DeleteRow(TIPAdvancedTable* AProperty, std::int32_t AIndex) const;
  TOptional<std::int32_t> GetMaxRowCount(TIPAdvancedTable* AProperty) const;

  // Copies all six closures (the test of identity compares none).
  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;

protected:
  // A plain declaration of TIPAdvancedTable.
  std::unique_ptr<TQvxIntrinsicPropertyDeclaration> CreateMultiSelectDeclaration() const override;
  // The insert closure is set.
  bool DoHasSetter() const override { return static_cast<bool>(FInsertRow); }

private:
  TGetRowObjectIPAdvancedTable FGetRowObject;
  TGetRowCountIPAdvancedTable FGetRowCount;
  TGetColumnDeclarationsIPAdvancedTable FGetColumnDeclarations;
  TInsertRowIPAdvancedTable FInsertRow;
  TDeleteRowIPAdvancedTable FDeleteRow;
  TGetMaxRowCountIPAdvancedTable FGetMaxRowCount;
};

class TIPAdvancedTable_DerivedExternal;
using TIPAdvancedTable_DerivedExternalClass =
    TDerivedExternalClassOf<TIPAdvancedTable::TMetaClassOf<TIPAdvancedTable_DerivedExternal>, TQvxIntrinsicProperty>;

// Rows, columns and row operations come from the declaration's closures.
class TIPAdvancedTable_DerivedExternal : public TIPAdvancedTable {
  QVX_METACLASS_AS(TIPAdvancedTable_DerivedExternal, TIPAdvancedTable, TIPAdvancedTable_DerivedExternalClass)

public:
  template <class C>
  using TMetaClassOf = TDerivedExternalClassOf<TIPAdvancedTable::TMetaClassOf<C>, TQvxIntrinsicProperty>;

  bool GetIsDerived() const override { return true; }
  void InitializeColumnDeclarations() override {}
  std::int32_t GetRowCount() const override;
  TQvxObservableObject* GetRowObject(std::int32_t ARowNr) const override;
  TQvxIntrinsicPropertyDeclarationList* GetColumnDeclarations() const override;
  TOptional<std::int32_t> GetMaxRowCount() const override;
  TOptional<TQvxObservableObject*> InsertRow(std::int32_t AIndex) override;
  void DeleteRow(std::int32_t AIndex) override;

protected:
  // The configuration only: the rows belong to the closures.
  void DoAssign(TQvxObject* ASource) override;

private:
  const TIPAdvancedTable_DerivedExternalDeclaration* externalDeclaration() const;
};

// Registers TIPAdvancedTable, TIPAdvancedTableLimitedToTwentyRows and
// TIPFlexibleAdvancedTable, in this order, in the class registry.
void RegisterIPAdvancedTableClasses();
void UnregisterIPAdvancedTableClasses();

}  // namespace qvx
