/*
 * Keeps the report item, display type, table manager and constructor that result tables share, and
 * writes a filled table out as text. SetTableType picks the related table item, Initialize is the
 * hook through which a derived class fills the table, and the export methods read whichever
 * manager FTable points to. That manager may belong to a caller or to this object, and its columns
 * depend on the rows held by the constructor, so it is emptied before the constructor is released.
 */
#include "features/tables/TableDataBase.h"

#include <algorithm>
#include <fstream>

#include "features/reports/VistarReportInfoManager.h"
#include "features/tables/base/TableConstructor.h"
#include "features/tables/base/TableManager.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ReportResultData.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

bool WriteTableTextFile(const std::string& AFileName, const std::vector<std::string>& ALines) {
  // Binary mode keeps the written CR LF as it is; text mode on Windows would turn it into CR CR
  // LF.
  std::ofstream out(AFileName, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << "\xEF\xBB\xBF";
  for (const std::string& line : ALines) out << line << "\r\n";
  // Closing flushes the buffer, so a late write error, such as a full disk, shows in the state
  // tested next.
  out.close();
  return static_cast<bool>(out);
}

TTableDataBase::TTableDataBase(TVisualizationProject_Abstract* AProjectManager)
    : TVisualizationDataBase(AProjectManager), FTableType(std::make_unique<TReportInformation>()) {}

TTableDataBase::~TTableDataBase() {
  // The columns refer to the constructor's rows: the table goes first.
  if (FTable) FTable->Reset();
  FTableConstructor.reset();
}

bool TTableDataBase::GetIs3D() const { return ProjectManager() && ProjectManager()->GetIs3D(); }

TDataModel* TTableDataBase::DataModel() const { return ProjectManager() ? ProjectManager()->GetDataModel() : nullptr; }

// The result can be AItem itself, even when it is no table item, so the reference must not be kept
// longer than the argument.
const TReportInformation& TTableDataBase::GetRelatedTableType(const TReportInformation& AItem) const {
  if (AItem.OutputType() == TReportOutputType::otTable) return AItem;
  const auto* catalogue = dynamic_cast<const TVistarReportInfoManager*>(GetReportInfoManager());
  if (!catalogue || !ProjectManager()) return AItem;
  const TReportInformation* related =
      catalogue->FindRelatedInformation(TReportOutputType::otTable, &AItem, ProjectManager()->GetProjectType(),
                                        ProjectManager()->GetCallType(), GetTableStructureTypes());
  return related ? *related : AItem;
}

void TTableDataBase::SetTableType(const TReportInformation& AItem) {
  const TReportInformation& related = GetRelatedTableType(AItem);
  // The display type first: an item of a kind without table here changes nothing.
  const TTableDataType display = GetDisplayTypeOf(related.FDefaultNSPMPType);
  // The related item can be the stored one, for instance when a caller passes TableType() back in;
  // assigning it to itself is skipped.
  if (&related != FTableType.get()) FTableType->Assign(related);
  FDisplayType = display;
}

bool TTableDataBase::CanShow(const TReportInformation& AItem) const {
  const TReportInformation& related = GetRelatedTableType(AItem);
  // GetDisplayTypeOf reports a kind without a table by throwing, which here simply means no.
  try {
    (void)GetDisplayTypeOf(related.FDefaultNSPMPType);
  } catch (const Exception&) {
    return false;
  }
  // A cut's table shows the picture's result; a table of locations its rows' places.
  if (related.OutputType() != TReportOutputType::otTable) return RowsHold(related.GetLeadingContourType());
  const std::vector<TContourType> values = related.ValueColumns();
  return values.empty() || std::any_of(values.begin(), values.end(), [this](TContourType A) { return RowsHold(A); });
}

void TTableDataBase::AssignTableType(const TReportInformation& AItem) {
  if (&AItem != FTableType.get()) FTableType->Assign(AItem);
}

// Moves FTable without emptying the manager used before. ResetTableConstructor therefore has to
// run first, while FTable still points to the old one. The object's own manager is made once and
// reused.
TTableManager* TTableDataBase::UseTable(TTableManager* AOuter) {
  if (AOuter) {
    FTable = AOuter;
  } else {
    if (!FOwnTable) FOwnTable = std::make_unique<TTableManager>(nullptr);
    FTable = FOwnTable.get();
  }
  return FTable;
}

void TTableDataBase::SetTableConstructor(std::unique_ptr<TTableConstructor> AValue) {
  // Destroys the previous constructor and its rows, so the table must already have been emptied.
  FTableConstructor = std::move(AValue);
}

void TTableDataBase::ResetTableConstructor() {
  if (FTable) FTable->Reset();
  FTableConstructor.reset();
}

int TTableDataBase::GetRowHint() {
  Initialize(nullptr, nullptr);
  return FTable ? FTable->RowCount() : 0;
}

bool TTableDataBase::SaveToFile(const std::string& AFileName) const {
  if (!FTable || FTable->ColumnList().Count() == 0) return false;
  // Both ranges include their last index: 4 columns and 10 rows ask for 0 to 3 and 0 to 9.
  return WriteTableTextFile(AFileName, FTable->GetContentAsText(0, FTable->ColumnList().Count() - 1, 0,
                                                                FTable->RowCount() - 1, FormattedTextToPlainText));
}

void TTableDataBase::AddTableToReport(TReportResultData& AReportResultData, const std::string& AChapterNr,
                                      bool AConvertText) {
  Initialize(nullptr, nullptr);
  if (!FTable) return;
  const std::string name = Format("%s %s", {AChapterNr, FTable->Caption()});
  // Just the file name is made valid; the folder is put in front afterwards, so its separators
  // stay intact.
  const std::string file = AReportResultData.WorkingDirectory() + ToValidFileName(name + ".TXT");
  const int columns = FTable->ColumnList().Count();
  const int rows = FTable->RowCount();
  const std::vector<std::string> lines =
      AConvertText ? FTable->GetContentAsFormattedText(0, columns - 1, 0, rows - 1, FormattedTextToReportText)
                   : FTable->GetContentAsText(0, columns - 1, 0, rows - 1, FormattedTextToPlainText);
  WriteTableTextFile(file, lines);
  AReportResultData.Add(AChapterNr, FormattedTextToReportText(name), file);
}

}  // namespace qvx
