#include "objects/QvxAdvancedTables.h"
#include "core/CachedCast.h"

#include <algorithm>

#include "core/NumberFormat.h"
#include "core/VarRecUtils.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"
#include "objects/IntrinsicPropertyTools.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace qvx_advanced_tables_detail {

// A value as a double cell takes it: integers become doubles.
TVarRec AsCellValue(const TQvxIntrinsicProperty* ACell, const TVarRec& AValue) {
  if (!CachedDynamicCast<const TIPDouble>(ACell)) return AValue;
  switch (AValue.VType()) {
    case TVarRecKind::vkInteger: return TVarRec(static_cast<double>(AValue.VInteger()));
    case TVarRecKind::vkInt64: return TVarRec(static_cast<double>(AValue.VInt64()));
    default: return AValue;
  }
}

double AsDouble(const TVarRec& AValue) {
  switch (AValue.VType()) {
    case TVarRecKind::vkInteger: return AValue.VInteger();
    case TVarRecKind::vkInt64: return static_cast<double>(AValue.VInt64());
    default: return VarRecAsExtended(AValue);
  }
}

// A cell value as text: numbers in the invariant form.
std::string AsText(const TVarRec& AValue) {
  switch (AValue.VType()) {
    case TVarRecKind::vkInteger: return IntToStr(AValue.VInteger());
    case TVarRecKind::vkInt64: return IntToStr(AValue.VInt64());
    case TVarRecKind::vkBoolean: return AValue.VBoolean() ? "True" : "False";
    case TVarRecKind::vkExtended: return FloatToStrInvariant(AValue.VExtended());
    case TVarRecKind::vkObject:
      if (const auto* object = CachedDynamicCast<const TQvxObject>(AValue.VObject())) return object->Name();
      return std::string();
    default: return VarRecAsString(AValue, false);
  }
}

// The comma text of a string list: a name with a character up to the blank, a
// comma or a double quote is quoted (inner quotes doubled).
std::string QuotedItem(const std::string& AName) {
  const bool quote = AName.empty() || std::any_of(AName.begin(), AName.end(), [](char c) {
                       return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"';
                     });
  if (!quote) return AName;
  std::string result = "\"";
  for (char c : AName) {
    if (c == '"') result += '"';
    result += c;
  }
  return result + "\"";
}

std::int32_t MaxRows(const TIPAdvancedTable* ATable) {
  return ATable->GetMaxRowCount().ValueOr(TIPAdvancedTable::NoMaxRowCount);
}

}  // namespace qvx_advanced_tables_detail

// ---------------------------------------------------------------------------
// Rows

QvxPtr<TQvxObject> TAdvancedTableRowClass::Create(TIPAdvancedTable* ATable) const {
  return TQvxObject::Construct(*this,
                               [ATable](TQvxObject& o) { static_cast<TAdvancedTableRow&>(o).ConstructRow(ATable); });
}

void TAdvancedTableRow::ConstructRow(TIPAdvancedTable* ATable) {
  if (ATable) {
    FTableLink = ATable->FLink;
    FColumns = ATable->FColumnDeclarations;
  }
  // Rows are many (a table per material) and are found through their table:
  // the identifier is registered on the first ask.
  FUniqueIDDeferred = true;
  ConstructCreate(ATable ? ATable->GetObjectManager() : nullptr);
}

const TQvxObject* TAdvancedTableRow::UndoCreationOwner() const {
  const TIPAdvancedTable* table = OwnerTable();
  return table ? table->Owner() : nullptr;
}

std::string TAdvancedTableRow::GetColumnNamesAsText() const {
  const TIPAdvancedTable* table = OwnerTable();
  return table ? table->GetColumnNamesAsText() : std::string();
}

TQvxIntrinsicPropertyDeclarationList* TAdvancedTableRow::IntrinsicPropertyDeclarations() const {
  return FColumns ? FColumns.get() : inherited::IntrinsicPropertyDeclarations();
}

void TAdvancedTableRow::Changed() {
  TIPAdvancedTable* table = OwnerTable();
  if (!table) {
    inherited::Changed();
    return;
  }
  table->BeginUpdate();
  TryFinally(
      [&] {
        inherited::Changed();
        table->RowChanged();
        table->NotifyOwnerOfChange();
      },
      [&] { table->EndUpdate(); });
}

bool TAdvancedTableRow::GetRevertEnabled() const {
  const TIPAdvancedTable* table = OwnerTable();
  return inherited::GetRevertEnabled() && (!table || table->RevertEnabled());
}

QvxPtr<TAdvancedTableRows> TAdvancedTableRows::CreateFor(TIPAdvancedTable* AOwner) {
  QvxPtr<TQvxObject> made = TQvxObject::Construct(StaticClassType(), [AOwner](TQvxObject& o) {
    auto& rows = static_cast<TAdvancedTableRows&>(o);
    // The owner first: recording the creation asks for it, so that a list made
    // with a new object joins that object's creation.
    rows.FOwner = AOwner;
    rows.ConstructCreateList(AOwner ? AOwner->GetObjectManager() : nullptr, true);
  });
  return QvxPtr<TAdvancedTableRows>(static_cast<TAdvancedTableRows*>(made.release()));
}

bool TAdvancedTableRows::GetRevertEnabled() const {
  return inherited::GetRevertEnabled() && (!FOwner || FOwner->RevertEnabled());
}

// ---------------------------------------------------------------------------
// The table: lifecycle

void TIPAdvancedTable::ConstructProperty(TQvxObservableObject* AOwner, TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  // 1.
  inherited::ConstructProperty(AOwner, ADeclaration);
  // 2.
  FLink = std::make_shared<TAdvancedTableLink>();
  FLink->Table = this;
  FColumnDeclarations = std::make_shared<TQvxIntrinsicPropertyDeclarationList>();
  // A derived table shows the rows of another table: it keeps no row list of
  // its own, which undo would otherwise hold and free apart from the table.
  if (!GetIsDerived()) {
    FRows = TAdvancedTableRows::CreateFor(this);
    // 3.
    FObserver = std::make_unique<TObserver>(TNotifyEvent([this](TObject* Sender) { rowsChanged(Sender); }));
    FRows->AttachObserver(FObserver.get());
  }
  // 4.
  FShowEmptyUnitCaptions = true;
  // 5.
  InitializeColumnDeclarations();
}

void TIPAdvancedTable::_Destroy() {
  FObserver.reset();
  FRows.reset();  // the field is clear before the rows go
  if (FLink) FLink->Table = nullptr;
  FColumnDeclarations.reset();
  inherited::_Destroy();
}

void TIPAdvancedTable::rowsChanged(TObject*) { NotifyOwnerOfChange(); }

// ---------------------------------------------------------------------------
// The table: rows and columns

std::int32_t TIPAdvancedTable::ColCount() const {
  const TQvxIntrinsicPropertyDeclarationList* columns = GetColumnDeclarations();
  return columns ? columns->Count() : 0;
}

const TAdvancedTableRowClass* TIPAdvancedTable::GetRowClass() const { return &TAdvancedTableRow::StaticClassType(); }

std::int32_t TIPAdvancedTable::GetRowCount() const { return FRows ? FRows->Count() : 0; }

TQvxObservableObject* TIPAdvancedTable::GetRowObject(std::int32_t ARowNr) const {
  if (!FRows) throw EListError(Format("List index out of bounds (%d)", {ARowNr}));
  return FRows->GetItem(ARowNr);
}

TQvxIntrinsicProperty* TIPAdvancedTable::GetCellByIndex(std::int32_t ARowNr, std::int32_t AColNr) const {
  if (ARowNr < 0 || ARowNr >= GetRowCount()) return nullptr;
  const TQvxIntrinsicPropertyDeclarationList* columns = GetColumnDeclarations();
  if (!columns || AColNr < 0 || AColNr >= columns->Count()) return nullptr;
  TQvxObservableObject* row = GetRowObject(ARowNr);
  return row ? row->GetIntrinsicPropertyByName(columns->GetItem(AColNr)->CleanName()) : nullptr;
}

TQvxIntrinsicProperty* TIPAdvancedTable::GetCellByName(std::int32_t ARowNr, const std::string& AColName) const {
  const std::int32_t column = columnIndexOfCleanName(ConvertObjectNameCase(AColName, true));
  return column >= 0 ? GetCellByIndex(ARowNr, column) : nullptr;
}

std::int32_t TIPAdvancedTable::columnIndexOfCleanName(const std::string& ACleanName) const {
  const TQvxIntrinsicPropertyDeclarationList* columns = GetColumnDeclarations();
  if (!columns) return -1;
  for (int i = 0; i < columns->Count(); ++i)
    if (SameTextAscii(columns->GetItem(i)->CleanName(), ACleanName)) return i;
  return -1;
}

std::int32_t TIPAdvancedTable::GetColumnIndexByName(const std::string& AColName) const {
  const TQvxIntrinsicPropertyDeclarationList* columns = GetColumnDeclarations();
  return columns ? columns->GetIndexOfDeclarationFor(ConvertObjectNameCase(AColName, true)) : -1;
}

TQvxIntrinsicPropertyDeclaration* TIPAdvancedTable::GetColumnDeclaration(std::int32_t AColNr) const {
  const TQvxIntrinsicPropertyDeclarationList* columns = GetColumnDeclarations();
  if (!columns) throw EListError(Format("List index out of bounds (%d)", {AColNr}));
  return columns->GetItem(AColNr);
}

std::string TIPAdvancedTable::GetColumnName(std::int32_t AColNr) const {
  return GetColumnDeclaration(AColNr)->OriginalName();
}

const TQvxIntrinsicPropertyClass* TIPAdvancedTable::GetColumnPropertyType(std::int32_t AColNr) const {
  return GetColumnDeclaration(AColNr)->PropClass();
}

const TQvxIntrinsicPropertyClass* TIPAdvancedTable::GetTypeOfNamedColumn(const std::string& AColName) const {
  const TQvxIntrinsicPropertyDeclarationList* columns = GetColumnDeclarations();
  if (!columns) return nullptr;
  for (int i = 0; i < columns->Count(); ++i)
    if (SameTextAscii(columns->GetItem(i)->OriginalName(), AColName)) return columns->GetItem(i)->PropClass();
  return nullptr;
}

std::string TIPAdvancedTable::GetColumnNamesAsText() const {
  const TQvxIntrinsicPropertyDeclarationList* columns = GetColumnDeclarations();
  std::string result;
  if (!columns) return result;
  for (int i = 0; i < columns->Count(); ++i) {
    const TQvxIntrinsicPropertyDeclaration* column = columns->GetItem(i);
    if (!column->GetIsPublished()) continue;
    if (!result.empty()) result += ", ";
    result += qvx_advanced_tables_detail::QuotedItem(column->OriginalName());
  }
  return result;
}

std::int32_t TIPAdvancedTable::GetRowIndex(const TQvxObservableObject* ARowObject) const {
  if (ARowObject) {
    if (FRows) {
      const int index = FRows->IndexOf(ARowObject);
      if (index >= 0) return index;
    }
    for (std::int32_t i = 0; i < GetRowCount(); ++i)
      if (GetRowObject(i) == ARowObject) return i;
  }
  throw Exception("The row was not found in the table.");
}

void TIPAdvancedTable::ClearRows() {
  if (!FRows) return;
  FRows->Clear();
  RowsChanged();
}

bool TIPAdvancedTable::CanAddRows(std::int32_t ARequested) const {
  return static_cast<std::int64_t>(GetRowCount()) + ARequested <= qvx_advanced_tables_detail::MaxRows(this);
}

void TIPAdvancedTable::DoSetRowCount(std::int32_t AValue) {
  if (AValue == GetRowCount()) return;
  AValue = std::max<std::int32_t>(std::min(AValue, qvx_advanced_tables_detail::MaxRows(this)), 0);
  if (AValue == GetRowCount()) return;
  // One undo step, and one change for the owner however many rows move.
  BeginUndoSnapshot("");
  BeginUpdate();
  TryFinally(
      [&] {
        while (GetRowCount() > AValue) DeleteRow(GetRowCount() - 1);
        while (GetRowCount() < AValue)
          if (!AddRow().HasValue()) break;
      },
      [&] {
        EndUpdate();
        EndUndoSnapshot();
      });
}

void TIPAdvancedTable::ReinitializeColumnDeclarations(
    const TQvxIntrinsicPropertyDeclarationList* AIntrinsicPropertyDeclarationList) {
  if (!FColumnDeclarations) return;
  if (FColumnDeclarations->Count() > 0) throw Exception("Instance of TIPAdvancedTable already initialised");
  if (!AIntrinsicPropertyDeclarationList) return;
  for (int i = 0; i < AIntrinsicPropertyDeclarationList->Count(); ++i)
    FColumnDeclarations->Add(AIntrinsicPropertyDeclarationList->GetItem(i)->CreateDuplicate());
}

TOptional<TQvxObservableObject*> TIPAdvancedTable::AddRow() { return InsertRow(GetRowCount()); }

TOptional<TQvxObservableObject*> TIPAdvancedTable::InsertRow(std::int32_t AIndex) {
  // 1.
  if (!FRows || GetRowCount() >= qvx_advanced_tables_detail::MaxRows(this)) return TEmpty{};
  // 2.
  TAdvancedTableRows* rows = FRows.get();
  rows->BeginUndoSnapshot("");
  rows->BeginUpdate();
  TQvxObservableObject* result = nullptr;
  TryFinally(
      [&] {
        // 3. The list owns the row once it is in.
        QvxPtr<TQvxObject> row = GetRowClass()->Create(this);
        result = static_cast<TQvxObservableObject*>(row.get());
        rows->Insert(AIndex, result);
        row.release();
        InitializeNewRow(result);
      },
      [&] {
        // 4.
        rows->EndUpdate();
        RowsChanged();
        rows->EndUndoSnapshot();
      });
  return result;
}

void TIPAdvancedTable::DeleteRow(std::int32_t AIndex) {
  if (!FRows) return;
  BeginUndoSnapshot("");
  BeginUpdate();
  TryFinally([&] { FRows->Delete(AIndex); },
             [&] {
               EndUpdate();
               RowsChanged();
               EndUndoSnapshot();
             });
}

// ---------------------------------------------------------------------------
// The table: overrides

bool TIPAdvancedTable::HasSameValueAs(TQvxIntrinsicProperty* AOtherIntrinsicProperty) const {
  auto* other = CachedDynamicCast<TIPAdvancedTable>(AOtherIntrinsicProperty);
  if (!other || &other->ClassType() != &ClassType()) return false;
  const std::int32_t rowCount = GetRowCount();
  const std::int32_t colCount = ColCount();
  if (other->GetRowCount() != rowCount || other->ColCount() != colCount) return false;
  // Both tables name their columns alike: each cell is found by that name in
  // its row (as GetCellByIndex finds it), the names and rows fetched once.
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(colCount));
  for (std::int32_t c = 0; c < colCount; ++c) {
    const TQvxIntrinsicPropertyDeclaration* mine = GetColumnDeclarations()->GetItem(c);
    const TQvxIntrinsicPropertyDeclaration* theirs = other->GetColumnDeclarations()->GetItem(c);
    if (mine->CleanName() != theirs->CleanName() || mine->PropClass() != theirs->PropClass()) return false;
    names.push_back(mine->CleanName());
  }
  for (std::int32_t r = 0; r < rowCount; ++r) {
    TQvxObservableObject* myRow = GetRowObject(r);
    TQvxObservableObject* theirRow = other->GetRowObject(r);
    for (const std::string& name : names) {
      TQvxIntrinsicProperty* mine = myRow ? myRow->GetIntrinsicPropertyByName(name) : nullptr;
      TQvxIntrinsicProperty* theirs = theirRow ? theirRow->GetIntrinsicPropertyByName(name) : nullptr;
      if (!mine || !theirs) {
        if (mine != theirs) return false;
        continue;
      }
      if (!mine->HasSameValueAs(theirs)) return false;
    }
  }
  return true;
}

void TIPAdvancedTable::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  auto* source = CachedDynamicCast<TIPAdvancedTable>(ASource);
  if (!source || source == this) return;
  // Undo brings rows back through their own records.
  if ((Owner() && Owner()->CreatedForRevert()) || CreatedForRevert() || RevertOperationInProgress()) return;
  if (!FRows || !FColumnDeclarations) return;
  const TQvxIntrinsicPropertyDeclarationList* sourceColumns = source->GetColumnDeclarations();
  if (!sourceColumns) return;
  BeginUpdate();
  TryFinally(
      [&] {
        ClearRows();
        // A new list: the former rows, kept by undo, keep theirs.
        FColumnDeclarations = std::make_shared<TQvxIntrinsicPropertyDeclarationList>();
        ReinitializeColumnDeclarations(sourceColumns);
        const std::int32_t count = source->GetRowCount();
        for (std::int32_t r = 0; r < count; ++r) {
          TOptional<TQvxObservableObject*> row = AddRow();
          if (!row.HasValue()) break;
          if (TQvxObservableObject* sourceRow = source->GetRowObject(r))
            row.GetValue()->CopyIntrinsicPropertiesAndUserFeaturesFrom(sourceRow, TCopyIPOptions{});
        }
      },
      [&] { EndUpdate(); });
}

void TIPAdvancedTable::DoSetReadOnly(bool AValue) {
  inherited::DoSetReadOnly(AValue);
  BeginUpdate();
  TryFinally(
      [&] {
        const std::int32_t count = GetRowCount();
        for (std::int32_t r = 0; r < count; ++r) {
          TQvxObservableObject* row = GetRowObject(r);
          if (!row) continue;
          row->BeginUpdate();
          TryFinally(
              [&] {
                for (int i = 0; i < row->GetIntrinsicPropertiesCount(); ++i)
                  if (TQvxIntrinsicProperty* property = row->GetIntrinsicProperty(i)) property->SetReadOnly(AValue);
              },
              [&] { row->EndUpdate(); });
        }
      },
      [&] { EndUpdate(); });
}

void TIPAdvancedTable::OwnerMigrated() {
  inherited::OwnerMigrated();
  if (FRows) FRows->MigrateWithContentsToOtherManager(GetObjectManager(), true);
}

void TIPAdvancedTable::MarkFreed() {
  inherited::MarkFreed();
  if (FRows) FRows->MarkFreed();
}

bool TIPAdvancedTable::MarkUnfreed() {
  if (FRows) FRows->MarkUnfreed();
  return inherited::MarkUnfreed();
}

bool TIPAdvancedTable::EndResurrection() {
  const bool result = inherited::EndResurrection();
  return FRows ? FRows->EndResurrection() : result;
}

// ---------------------------------------------------------------------------
// Flexible tables

void TIPFlexibleAdvancedTable::SetValue(std::int32_t AColNr, std::int32_t ARowNr, const TVarRec& AValue) {
  CheckOwnerNotReadOnly();
  // An unknown column changes nothing.
  if (AColNr >= 0 && AColNr < ColCount() && ARowNr >= 0) {
    if (GetRowCount() < ARowNr + 1) SetRowCount(ARowNr + 1);
    if (TQvxIntrinsicProperty* cell = GetCellByIndex(ARowNr, AColNr))
      if (cell->LoadValue(qvx_advanced_tables_detail::AsCellValue(cell, AValue))) return;
  }
  throw Exception(Format("Failed setting table item at column %d, row %d", {AColNr, ARowNr}));
}

std::string TIPFlexibleAdvancedTable::GetString(std::int32_t AColNr, std::int32_t ARowNr,
                                                const std::string& ADefault) const {
  const TQvxIntrinsicProperty* cell = GetCellByIndex(ARowNr, AColNr);
  TVarRec value;
  if (!cell || !cell->SaveValue(value)) return ADefault;
  return qvx_advanced_tables_detail::AsText(value);
}

double TIPFlexibleAdvancedTable::GetDouble(std::int32_t AColNr, std::int32_t ARowNr, double ADefault) const {
  const TQvxIntrinsicProperty* cell = GetCellByIndex(ARowNr, AColNr);
  TVarRec value;
  if (!cell || !cell->SaveValue(value)) return ADefault;
  switch (value.VType()) {
    case TVarRecKind::vkExtended:
    case TVarRecKind::vkInteger:
    case TVarRecKind::vkInt64: return qvx_advanced_tables_detail::AsDouble(value);
    default: return ADefault;
  }
}

// ---------------------------------------------------------------------------
// Tables of doubles

void TIPAdvancedTableDoubles::GetDoubleColumnDeclaration(std::int32_t, TDoubleColumnDeclaration&) const {
  throw EAbstractError("Abstract Error");
}

std::int32_t TIPAdvancedTableDoubles::GetColumnCount() const { throw EAbstractError("Abstract Error"); }

void TIPAdvancedTableDoubles::InitializeColumnDeclarations() {
  const std::int32_t count = GetColumnCount();
  for (std::int32_t c = 0; c < count; ++c) {
    TDoubleColumnDeclaration column;
    column.Reset("", "", TQvxIntrinsicPropertyConfig{}, qtDummy, 0.0, 0.0);
    GetDoubleColumnDeclaration(c, column);
    TQvxIntrinsicPropertyDeclarationListHelper::AddDoubleWithUnit(FColumnDeclarations.get(), column.Name, column.Config,
                                                                  column.MinValue, column.MaxValue, column.QuantityType,
                                                                  column.Caption, -1);
  }
}

double TIPAdvancedTableDoubles::GetValue(std::int32_t AColNr, std::int32_t ARowNr) const {
  const auto* cell = CachedDynamicCast<const TIPDouble>(GetCellByIndex(ARowNr, AColNr));
  return cell ? cell->GetValue() : 0.0;
}

void TIPAdvancedTableDoubles::SetValue(std::int32_t AColNr, std::int32_t ARowNr, double AValue) {
  CheckOwnerNotReadOnly();
  BeginUndoSnapshot("");
  TryFinally(
      [&] {
        if (auto* cell = CachedDynamicCast<TIPDouble>(GetCellByIndex(ARowNr, AColNr))) cell->SetValue(AValue);
      },
      [&] { EndUndoSnapshot(); });
}

void TIPAdvancedTableDoubles::SetValues(const std::vector<double>& AValues) {
  BeginUndoSnapshot("");
  BeginUpdate();
  TryFinally(
      [&] {
        ClearRows();
        const std::int32_t colCount = ColCount();
        if (colCount <= 0) return;
        SetRowCount(static_cast<std::int32_t>(AValues.size() / static_cast<std::size_t>(colCount)));
        const std::int32_t rowCount = GetRowCount();
        for (std::int32_t r = 0; r < rowCount; ++r)
          for (std::int32_t c = 0; c < colCount; ++c) {
            const std::size_t index = static_cast<std::size_t>(r) * colCount + c;
            if (index >= AValues.size()) return;
            if (auto* cell = CachedDynamicCast<TIPDouble>(GetCellByIndex(r, c))) cell->SetValue(AValues[index]);
          }
      },
      [&] {
        EndUpdate();
        EndUndoSnapshot();
      });
}

// ---------------------------------------------------------------------------
// Tables and flat arrays

bool TIPAdvancedTableHelper::IsAssignableColumn(const TIPAdvancedTable* ATable, std::int32_t AColumnIdx) {
  const TQvxIntrinsicPropertyDeclaration* column = ATable->GetColumnDeclaration(AColumnIdx);
  return column->GetIsPublished() && !column->GetReadOnly();
}

std::int32_t TIPAdvancedTableHelper::CalculateNrAssignableColumns(const TIPAdvancedTable* ATable) {
  std::int32_t result = 0;
  for (std::int32_t c = 0; c < ATable->ColCount(); ++c)
    if (IsAssignableColumn(ATable, c)) ++result;
  return result;
}

std::int32_t TIPAdvancedTableHelper::CalculateNrPublishedColumns(const TIPAdvancedTable* ATable) {
  std::int32_t result = 0;
  for (std::int32_t c = 0; c < ATable->ColCount(); ++c)
    if (ATable->GetColumnDeclaration(c)->GetIsPublished()) ++result;
  return result;
}

namespace qvx_advanced_tables_detail {
// The column number of the AIdx-th assignable column, -1 when none.
std::int32_t AssignableColumn(const TIPAdvancedTable* ATable, std::int32_t AIdx) {
  if (AIdx < 0) return -1;
  for (std::int32_t c = 0; c < ATable->ColCount(); ++c)
    if (TIPAdvancedTableHelper::IsAssignableColumn(ATable, c) && AIdx-- == 0) return c;
  return -1;
}
}  // namespace qvx_advanced_tables_detail

const TQvxIntrinsicPropertyClass* TIPAdvancedTableHelper::GetAssignableColumnPropertyType(
    const TIPAdvancedTable* ATable, std::int32_t AAssignableColumnIdx) {
  const std::int32_t column = qvx_advanced_tables_detail::AssignableColumn(ATable, AAssignableColumnIdx);
  return column >= 0 ? ATable->GetColumnPropertyType(column) : nullptr;
}

TQvxIntrinsicProperty* TIPAdvancedTableHelper::GetAssignableIntrinsicProperty(TQvxObservableObject* ARow,
                                                                              std::int32_t AIdx) {
  const auto* row = CachedDynamicCast<const TAdvancedTableRow>(ARow);
  const TIPAdvancedTable* table = row ? row->OwnerTable() : nullptr;
  if (!table) return nullptr;
  const std::int32_t column = qvx_advanced_tables_detail::AssignableColumn(table, AIdx);
  if (column < 0) return nullptr;
  return ARow->GetIntrinsicPropertyByName(table->GetColumnDeclaration(column)->CleanName());
}

void TIPAdvancedTableHelper::SetTableValues(TIPAdvancedTable* ATable, const std::vector<TVarRec>& AValues) {
  SetTableSIValues(ATable, AValues, nullptr);
}

void TIPAdvancedTableHelper::SetTableValues(TIPAdvancedTable* ATable, const std::vector<double>& AValues) {
  SetTableSIValues(ATable, AValues, nullptr);
}

void TIPAdvancedTableHelper::SetTableSIValues(TIPAdvancedTable* ATable, const std::vector<double>& AValues,
                                              const TSystemOfUnits* ASourceSystemOfUnits) {
  std::vector<TVarRec> values;
  values.reserve(AValues.size());
  for (double value : AValues) values.emplace_back(value);
  SetTableSIValues(ATable, values, ASourceSystemOfUnits);
}

void TIPAdvancedTableHelper::SetTableSIValues(TIPAdvancedTable* ATable, const std::vector<TVarRec>& AValues,
                                              const TSystemOfUnits* ASourceSystemOfUnits) {
  // 1. (A table without columns takes no values.)
  const std::int32_t colCount = ATable->ColCount();
  const std::size_t count = AValues.size();
  if (colCount <= 0 ? count != 0 : count % static_cast<std::size_t>(colCount) != 0)
    throw Exception(Format("Invalid table, number of values not a multiple of the column count \"%d\"", {colCount}));
  // 2.
  const std::size_t wanted = colCount > 0 ? count / static_cast<std::size_t>(colCount) : 0;
  const auto rowCount = static_cast<std::int32_t>(
      std::min<std::size_t>(wanted, static_cast<std::size_t>(qvx_advanced_tables_detail::MaxRows(ATable))));
  // One undo step and one change for the owner.
  ATable->BeginUndoSnapshot("");
  ATable->BeginUpdate();
  TryFinally(
      [&] {
        ATable->SetRowCount(rowCount);
        // 3.
        const std::int32_t rows = std::min(rowCount, ATable->RowCount());
        for (std::int32_t r = 0; r < rows; ++r)
          for (std::int32_t c = 0; c < colCount; ++c) {
            TQvxIntrinsicProperty* cell = ATable->GetCellByIndex(r, c);
            if (!cell) continue;
            TVarRec value =
                qvx_advanced_tables_detail::AsCellValue(cell, AValues[static_cast<std::size_t>(r) * colCount + c]);
            if (ASourceSystemOfUnits)
              if (const auto* withUnit = CachedDynamicCast<const TIPDoubleWithUnit>(cell))
                value = TVarRec(ASourceSystemOfUnits->GetUnit(withUnit->GetQuantityType())
                                    ->ToSI(qvx_advanced_tables_detail::AsDouble(value)));
            cell->LoadValue(value);
          }
      },
      [&] {
        ATable->EndUpdate();
        ATable->EndUndoSnapshot();
      });
}

std::vector<double> TIPAdvancedTableHelper::GetTableValuesAsDoubleArray(const TIPAdvancedTableDoubles* ATable) {
  const std::int32_t rowCount = ATable->RowCount();
  const std::int32_t colCount = ATable->ColCount();
  std::vector<double> result;
  result.reserve(static_cast<std::size_t>(rowCount) * std::max(colCount, 0));
  for (std::int32_t r = 0; r < rowCount; ++r)
    for (std::int32_t c = 0; c < colCount; ++c) result.push_back(ATable->GetValue(c, r));
  return result;
}

std::vector<TValue> TIPAdvancedTableHelper::GetTableValuesAsTValueArray(const TIPAdvancedTable* ATable) {
  return GetTablePresentationValues(ATable, nullptr);
}

std::vector<TValue> TIPAdvancedTableHelper::GetTablePresentationValues(const TIPAdvancedTable* ATable,
                                                                       const TSystemOfUnits* ASourceSystemOfUnits) {
  const std::int32_t rowCount = ATable->RowCount();
  const std::int32_t colCount = ATable->ColCount();
  std::vector<TValue> result;
  result.reserve(static_cast<std::size_t>(rowCount) * std::max(colCount, 0));
  for (std::int32_t r = 0; r < rowCount; ++r)
    for (std::int32_t c = 0; c < colCount; ++c) {
      TQvxIntrinsicProperty* cell = ATable->GetCellByIndex(r, c);
      const auto* withUnit = ASourceSystemOfUnits ? CachedDynamicCast<const TIPDoubleWithUnit>(cell) : nullptr;
      if (!cell) result.emplace_back();
      else if (withUnit) result.push_back(TValue::FromDouble(withUnit->GetPresentationValue(ASourceSystemOfUnits)));
      else result.push_back(TIntrinsicPropertyTools::GetValueAsTValue(cell));
    }
  return result;
}

// ---------------------------------------------------------------------------
// The derived-external table

TIPAdvancedTable_DerivedExternalDeclaration::TIPAdvancedTable_DerivedExternalDeclaration(
    const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, TGetRowObjectIPAdvancedTable AGetRowObject,
    TGetRowCountIPAdvancedTable AGetRowCount, TGetColumnDeclarationsIPAdvancedTable AGetColumnDeclarations,
    TInsertRowIPAdvancedTable AInsertRow, TDeleteRowIPAdvancedTable ADeleteRow,
    TGetMaxRowCountIPAdvancedTable AGetMaxRowCount, const std::string& ACaption)
    : TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract(
          APropName, &TIPAdvancedTable_DerivedExternal::StaticClassType(), AConfig, ACaption),
      FGetRowObject(std::move(AGetRowObject)),
      FGetRowCount(std::move(AGetRowCount)),
      FGetColumnDeclarations(std::move(AGetColumnDeclarations)),
      FInsertRow(std::move(AInsertRow)),
      FDeleteRow(std::move(ADeleteRow)),
      FGetMaxRowCount(std::move(AGetMaxRowCount)) {}

TQvxObservableObject* TIPAdvancedTable_DerivedExternalDeclaration::GetRowObject(TIPAdvancedTable* AProperty,
                                                                                std::int32_t ARowNr) const {
  return FGetRowObject ? FGetRowObject(AProperty, ARowNr) : nullptr;
}

std::int32_t TIPAdvancedTable_DerivedExternalDeclaration::GetRowCount(TIPAdvancedTable* AProperty) const {
  return FGetRowCount ? FGetRowCount(AProperty) : 0;
}

TQvxIntrinsicPropertyDeclarationList* TIPAdvancedTable_DerivedExternalDeclaration::GetColumnDeclarations(
    TIPAdvancedTable* AProperty) const {
  return FGetColumnDeclarations ? FGetColumnDeclarations(AProperty) : nullptr;
}

TOptional<TQvxObservableObject*> TIPAdvancedTable_DerivedExternalDeclaration::InsertRow(TIPAdvancedTable* AProperty,
                                                                                        std::int32_t AIndex) const {
  if (!FInsertRow) return TEmpty{};
  return FInsertRow(AProperty, AIndex);
}

void TIPAdvancedTable_DerivedExternalDeclaration::DeleteRow(TIPAdvancedTable* AProperty, std::int32_t AIndex) const {
  if (FDeleteRow) FDeleteRow(AProperty, AIndex);
}

TOptional<std::int32_t> TIPAdvancedTable_DerivedExternalDeclaration::GetMaxRowCount(TIPAdvancedTable* AProperty) const {
  if (!FGetMaxRowCount) return TEmpty{};
  return FGetMaxRowCount(AProperty);
}

void TIPAdvancedTable_DerivedExternalDeclaration::Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  inherited::Assign(ASourceDeclaration);
  const auto* source = static_cast<const TIPAdvancedTable_DerivedExternalDeclaration*>(ASourceDeclaration);
  FGetRowObject = source->FGetRowObject;
  FGetRowCount = source->FGetRowCount;
  FGetColumnDeclarations = source->FGetColumnDeclarations;
  FInsertRow = source->FInsertRow;
  FDeleteRow = source->FDeleteRow;
  FGetMaxRowCount = source->FGetMaxRowCount;
}

std::unique_ptr<TQvxIntrinsicPropertyDeclaration>
TIPAdvancedTable_DerivedExternalDeclaration::CreateMultiSelectDeclaration() const {
  return CreatePlainDeclarationOf(&TIPAdvancedTable::StaticClassType());
}

const TIPAdvancedTable_DerivedExternalDeclaration* TIPAdvancedTable_DerivedExternal::externalDeclaration() const {
  return qvx_ip_derived_external_detail::DeclarationAs<TIPAdvancedTable_DerivedExternalDeclaration>(Declaration());
}

std::int32_t TIPAdvancedTable_DerivedExternal::GetRowCount() const {
  const auto* declaration = externalDeclaration();
  return declaration ? declaration->GetRowCount(const_cast<TIPAdvancedTable_DerivedExternal*>(this)) : 0;
}

TQvxObservableObject* TIPAdvancedTable_DerivedExternal::GetRowObject(std::int32_t ARowNr) const {
  const auto* declaration = externalDeclaration();
  return declaration ? declaration->GetRowObject(const_cast<TIPAdvancedTable_DerivedExternal*>(this), ARowNr) : nullptr;
}

TQvxIntrinsicPropertyDeclarationList* TIPAdvancedTable_DerivedExternal::GetColumnDeclarations() const {
  const auto* declaration = externalDeclaration();
  return declaration ? declaration->GetColumnDeclarations(const_cast<TIPAdvancedTable_DerivedExternal*>(this))
                     : nullptr;
}

TOptional<std::int32_t> TIPAdvancedTable_DerivedExternal::GetMaxRowCount() const {
  const auto* declaration = externalDeclaration();
  if (!declaration) return TEmpty{};
  return declaration->GetMaxRowCount(const_cast<TIPAdvancedTable_DerivedExternal*>(this));
}

TOptional<TQvxObservableObject*> TIPAdvancedTable_DerivedExternal::InsertRow(std::int32_t AIndex) {
  const auto* declaration = externalDeclaration();
  if (!declaration) return TEmpty{};
  return declaration->InsertRow(this, AIndex);
}

void TIPAdvancedTable_DerivedExternal::DeleteRow(std::int32_t AIndex) {
  if (const auto* declaration = externalDeclaration()) declaration->DeleteRow(this, AIndex);
}

void TIPAdvancedTable_DerivedExternal::DoAssign(TQvxObject* ASource) { TQvxIntrinsicProperty::DoAssign(ASource); }

// ---------------------------------------------------------------------------

void RegisterIPAdvancedTableClasses() {
  TQvxObjectClassRegistry::RegisterClass(&TIPAdvancedTable::StaticClassType());
  TQvxObjectClassRegistry::RegisterClass(&TIPAdvancedTableLimitedToTwentyRows::StaticClassType());
  TQvxObjectClassRegistry::RegisterClass(&TIPFlexibleAdvancedTable::StaticClassType());
}

void UnregisterIPAdvancedTableClasses() {
  TQvxObjectClassRegistry::UnregisterClass(&TIPFlexibleAdvancedTable::StaticClassType());
  TQvxObjectClassRegistry::UnregisterClass(&TIPAdvancedTableLimitedToTwentyRows::StaticClassType());
  TQvxObjectClassRegistry::UnregisterClass(&TIPAdvancedTable::StaticClassType());
}

}  // namespace qvx
