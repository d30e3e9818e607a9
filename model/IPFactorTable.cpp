/*
 * Keeps one row per factor label and reads or writes its two cells by row number. The accessors go
 * through labelCell and factorCell, which give null for a missing or differently typed cell, and
 * each accessor then falls back on a neutral answer. Lookups by label search the rows, and Update
 * brings the rows in line with a label list.
 */
#include "model/IPFactorTable.h"

#include <memory>

#include "runtime/TryFinally.h"
#include "model/BaseFactorLabels.h"
#include "model/IPBaseFactorLabels.h"
#include "model/IPDoubleWithNotSet.h"

namespace qvx {

// The order has to match DescriptionColumn 0 and FactorColumn 1, because cells are fetched by
// index. InitializeNewRow finds the factor by the name "Factor", so the name has to stay the same
// in both places.
void TIPFactorTable::InitializeColumnDeclarations() {
  FColumnDeclarations->Add("Description", &TIPBaseFactorLabel::StaticClassType(), &TBaseFactorLabel::StaticClassType(),
                           true, {}, "Description");
  FColumnDeclarations->Add(std::make_unique<TIPDoubleDeclaration>(
      "Factor", &TIPDoubleWithNotSet::StaticClassType(), TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "Factor", -1));
}

void TIPFactorTable::InitializeNewRow(TQvxObservableObject* ARow) {
  inherited::InitializeNewRow(ARow);
  if (auto* factor = dynamic_cast<TIPDoubleWithNotSet*>(ARow->GetIntrinsicPropertyByName("Factor")))
    factor->SetValue(TIPDoubleWithNotSet::NotSetValue);
}

TIPBaseFactorLabel* TIPFactorTable::labelCell(std::int32_t ARowNr) const {
  return dynamic_cast<TIPBaseFactorLabel*>(GetCellByIndex(ARowNr, DescriptionColumn));
}

TIPDoubleWithNotSet* TIPFactorTable::factorCell(std::int32_t ARowNr) const {
  return dynamic_cast<TIPDoubleWithNotSet*>(GetCellByIndex(ARowNr, FactorColumn));
}

std::string TIPFactorTable::GetRowCaption(std::int32_t ARowNr) const {
  const TBaseFactorLabel* label = GetLoadFactorLabel(ARowNr);
  return label ? label->DescriptiveCaption() : std::string();
}

std::string TIPFactorTable::GetDescription(std::int32_t ARowNr) const {
  const TBaseFactorLabel* label = GetLoadFactorLabel(ARowNr);
  return label ? label->Identification() : std::string();
}

TBaseFactorLabel* TIPFactorTable::GetLoadFactorLabel(std::int32_t ARowNr) const {
  const TIPBaseFactorLabel* cell = labelCell(ARowNr);
  return cell ? cell->FactorLabel() : nullptr;
}

void TIPFactorTable::SetLoadFactorLabel(std::int32_t ARowNr, TBaseFactorLabel* ALabel) {
  if (TIPBaseFactorLabel* cell = labelCell(ARowNr)) cell->SetFactorLabel(ALabel);
}

double TIPFactorTable::GetFactor(std::int32_t ARowNr) const {
  const TIPDoubleWithNotSet* cell = factorCell(ARowNr);
  return cell ? cell->GetValue() : TIPDoubleWithNotSet::NotSetValue;
}

void TIPFactorTable::SetFactor(std::int32_t ARowNr, double AValue) {
  if (TIPDoubleWithNotSet* cell = factorCell(ARowNr)) cell->SetValue(AValue);
}

bool TIPFactorTable::GetIsSet(std::int32_t ARowNr) const {
  const TIPDoubleWithNotSet* cell = factorCell(ARowNr);
  return cell && !cell->IsNotSet();
}

// Searches from the end, so the last of several rows with the same label wins. A null label
// matches the last row whose label is missing.
std::int32_t TIPFactorTable::lastRowOf(const TBaseFactorLabel* ALabel) const {
  for (std::int32_t row = GetRowCount() - 1; row >= 0; --row)
    if (GetLoadFactorLabel(row) == ALabel) return row;
  return -1;
}

// Labels at 1.2 and -1 give 1.2 and -1, and a label without a row gives 1.0. A caller that
// multiplies by the result has to ask HasLoadFactor first, since -1 comes back as it is.
double TIPFactorTable::GetLoadFactor(const TBaseFactorLabel* ALoadFactorLabel) const {
  const std::int32_t row = lastRowOf(ALoadFactorLabel);
  return row < 0 ? 1.0 : GetFactor(row);
}

bool TIPFactorTable::HasLoadFactor(const TBaseFactorLabel* ALoadFactorLabel) const {
  const std::int32_t row = lastRowOf(ALoadFactorLabel);
  return row >= 0 && GetIsSet(row);
}

// Rows with labels A, B, C and factors 1.2, 1.5, 1.3 against the list A, C: row 0 matches, row 1
// holds B and is deleted, C moves up to row 1 and matches, so 1.2 and 1.3 survive.
void TIPFactorTable::Update(TBaseFactorLabels* ALoadFactorLabels) {
  const std::int32_t labelCount = ALoadFactorLabels ? ALoadFactorLabels->Count() : 0;
  BeginUndoSnapshot("");
  TryFinally(
      [&] {
        std::int32_t i = 0;
        while (i < GetRowCount()) {
          // Past the end of the list the label is null, so surplus rows go; a null or empty list
          // clears the table.
          TBaseFactorLabel* label = i < labelCount ? ALoadFactorLabels->GetBaseFactorLabel(i) : nullptr;
          if (!label) {
            // The index stays put after a deletion, because the next row has moved into this
            // position.
            DeleteRow(i);
            continue;
          }
          // A row that never had a label takes this one; a row whose label was
          // deleted (its reference no longer resolves) is another label's row.
          const TIPBaseFactorLabel* cell = labelCell(i);
          if (!cell || cell->IsEmpty()) {
            SetLoadFactorLabel(i, label);
            ++i;
          } else if (cell->FactorLabel() == label) {
            ++i;
          } else {
            DeleteRow(i);
          }
        }
        // The first loop leaves no more rows than labels, so only the missing tail is added here.
        for (std::int32_t next = GetRowCount(); next < labelCount; ++next) {
          TOptional<TQvxObservableObject*> row = AddRow();
          // Without a new row, next would not be the index of an existing row, so filling stops.
          if (!row.HasValue()) break;
          SetLoadFactorLabel(next, ALoadFactorLabels->GetBaseFactorLabel(next));
          SetFactor(next, TIPDoubleWithNotSet::NotSetValue);
        }
      },
      [&] { EndUndoSnapshot(); });
}

}  // namespace qvx
