// The factor table of a design approach: one row per factor label, with the
// label (column "Description") and its factor (column "Factor", -1 while not
// set). The operations are named after load factors, but material factor
// tables use them alike. Rows are numbered from 0.
#pragma once

#include <string>

#include "objects/QvxAdvancedTables.h"

namespace qvx {

class TBaseFactorLabel;
class TBaseFactorLabels;
class TIPBaseFactorLabel;
class TIPDoubleWithNotSet;

class TIPFactorTable : public TIPAdvancedTable {
  QVX_METACLASS(TIPFactorTable, TIPAdvancedTable)

public:
  static constexpr std::int32_t DescriptionColumn = 0;
  static constexpr std::int32_t FactorColumn = 1;

  // The row label's descriptive caption and identification (empty without label).
  std::string GetRowCaption(std::int32_t ARowNr) const;
  std::string GetDescription(std::int32_t ARowNr) const;
  TBaseFactorLabel* GetLoadFactorLabel(std::int32_t ARowNr) const;
  void SetLoadFactorLabel(std::int32_t ARowNr, TBaseFactorLabel* ALabel);
  double GetFactor(std::int32_t ARowNr) const;
  void SetFactor(std::int32_t ARowNr, double AValue);
  bool GetIsSet(std::int32_t ARowNr) const;

  // The factor of the last row of the label (-1 when that row is not set);
  // 1.0 when no row has the label.
  double GetLoadFactor(const TBaseFactorLabel* ALoadFactorLabel) const;
  // Whether the last row of the label is set; false when no row has it.
  bool HasLoadFactor(const TBaseFactorLabel* ALoadFactorLabel) const;

  // Puts the rows in step with the labels of the list: row i keeps its factor
  // while it holds label i (a row without label takes label i); other rows are
  // deleted; labels without a row get new, unset rows at the end. Deleting a
  // label keeps the other factors; inserting or reordering labels re-creates
  // the rows from that position on, unset.
  void Update(TBaseFactorLabels* ALoadFactorLabels);

  // The two columns.
  void InitializeColumnDeclarations() override;
  // Inherited, then the factor is not set.
  void InitializeNewRow(TQvxObservableObject* ARow) override;

private:
  TIPBaseFactorLabel* labelCell(std::int32_t ARowNr) const;
  TIPDoubleWithNotSet* factorCell(std::int32_t ARowNr) const;
  // The last row holding the label, -1 when none.
  std::int32_t lastRowOf(const TBaseFactorLabel* ALabel) const;
};

}  // namespace qvx
